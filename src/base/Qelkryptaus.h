// The data-file cipher.
//
// Enciphered data files are ordinary text files whose first line is a cipher
// header ("QUARNEX-KRYPTING, ...") and whose other lines are the plain lines
// with each character substituted. This is obfuscation that keeps shipped
// data from being edited by accident; it is not security and protects
// nothing from anyone who has the program.
//
// The alphabets hold printable ASCII only and leave out ';', '/', '[', '='
// and the blank, so an enciphered line keeps its field separators' places
// free of look-alikes: it can never start like a comment ("//") or a group
// header ("[ ==== "). Bytes outside the alphabets (blanks, UTF-8 bytes of
// non-ASCII text) pass unchanged.
#pragma once

#include <string>
#include <vector>

class Qelkryptaus {
public:
    static constexpr const char* HeaderMark = "QUARNEX-KRYPTIN";  // first 15 characters of a header
    static constexpr const char* HeaderKey0 = "QUARNEX-KRYPTING, VERSION 1.0.1";

    Qelkryptaus();

    int Key() const { return key_; }
    int Version() const { return version_; }

    // Selects the key: 0 <= key < length of the base alphabet; any other key
    // changes nothing.
    void SetKey(int key);

    void EncipherLine(std::string& text) const;
    void DecipherLine(std::string& text) const;

    // target = header line for the current key, then every source line
    // enciphered.
    void EncipherLines(const std::vector<std::string>& source, std::vector<std::string>& target) const;
    // When source starts with a header line: the key is taken from it and
    // target becomes the deciphered lines 2..n. An empty source clears
    // target; a source without header leaves target unchanged.
    void DecipherLines(std::vector<std::string>& target, const std::vector<std::string>& source);

    // The header line for the current key.
    std::string HeaderLine() const;

    // True when the line begins with the 15 characters of a cipher header.
    static bool IsHeader(const std::string& line);
    // Key named by a header line: the integer after the last '=' among its
    // first 255 characters, 0 when there is no '='.
    static int KeyOfHeader(const std::string& line);

    int AlphabetLength() const { return static_cast<int>(base_.size()); }

private:
    void BuildWorking();

    int key_ = 0;
    int version_ = 1;
    std::string base_;
    std::string working_;
    std::string target_;
};

// In-place operations on whole files (superuser commands, automation jobs).
// A missing file is skipped. Both return 0, or -1 when the file existed but
// could not be rewritten (the old file is then left whole). The body keeps
// its bytes' places: line ends (LF or CR LF), a missing last newline and
// bytes outside the alphabets stay, so deciphering an enciphered file gives
// it back byte for byte.
int EncipherFile(Qelkryptaus& cipher, const std::string& path);
int DecipherFile(Qelkryptaus& cipher, const std::string& path, int key);
