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

#include <cstddef>
#include <memory>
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
    // Deciphers the bytes where they stand: a whole text at once, whose line
    // ends stay as they are.
    void DecipherText(char* text, std::size_t size) const;

    // target = header line for the current key, then every source line
    // enciphered.
    void EncipherLines(const std::vector<std::string>& source, std::vector<std::string>& target) const;
    // When source starts with a header line: the key is taken from it and
    // target becomes the deciphered lines 2..n. An empty source clears
    // target; a source without header leaves target unchanged.
    void DecipherLines(std::vector<std::string>& target, const std::vector<std::string>& source);

    // The header line for the current key.
    std::string HeaderLine() const;

    // When the line is a cipher header: takes the key it names (a key out of
    // range leaves the key as it is) and returns true.
    bool TakeHeader(const std::string& line);

    // The one rule by which the program reads its text files, the data
    // readers (group files, row tables, language files) and the start-up
    // check alike: a text whose first line is a cipher header is read as
    // the lines after it, deciphered with the key the header names; any
    // other text as it is (a language file alone takes a cipher header
    // without lines after it as a plain line). Replaces enciphered lines by
    // their plain lines and returns true; leaves other lines and returns
    // false.
    static bool ToPlainLines(std::vector<std::string>& lines);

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
// A missing file is skipped. Both return 0, -1 when the file existed but
// could not be rewritten (the old file is then left whole), or CipherFileNotRead when
// something is at the name that was not read (a folder, a named pipe, a
// file too large or not permitted: textfile::lastReadFailure tells why, and
// it is left as it is). The body keeps
// its bytes' places: line ends (LF or CR LF), a missing last newline and
// bytes outside the alphabets stay, so deciphering an enciphered file gives
// it back byte for byte.
constexpr int CipherFileNotRead = -2;
int EncipherFile(Qelkryptaus& cipher, const std::string& path);
int DecipherFile(Qelkryptaus& cipher, const std::string& path, int key);

// The file's lines as the data readers take them (Qelkryptaus::ToPlainLines
// on the lines textfile::heldLines reads): a plain file's lines are those
// held, shared rather than copied. Null when the file cannot be read.
std::shared_ptr<const std::vector<std::string>> PlainLines(const std::string& path);
// The same for lines read already: the lines themselves when they are plain.
std::shared_ptr<const std::vector<std::string>> PlainLines(std::shared_ptr<const std::vector<std::string>> lines);
