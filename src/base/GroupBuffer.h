// A group file (see CSVTiedosto.h) held as one block of text and read in
// place: its lines are spans of the block, not strings of their own, so a
// text of many thousands of lines is read with a few allocations instead of
// one per line. The block is kept memory (see KeptMemory.h): the next text
// of the process reuses it.
// Read-only. Lines, groups and row counts are those CSVTiedosto gives for
// the same file or lines: line ends LF or CRLF, an enciphered text
// deciphered, the last header of a group the one that counts, a group of
// negative number without rows.
#pragma once

#include "KeptMemory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GroupBuffer {
public:
    // Texts up to this size can be held (the spans count in 32 bits).
    static constexpr std::size_t MaxBytes = 0xFFFFFFFFu;

    // Replaces the text with the file's lines. Returns 0, or -1 when the
    // file cannot be read, as textfile::readLines refuses it (no regular
    // file, larger than textfile::MostFileBytes, stopped on request;
    // textfile::lastReadFailure tells why); the text is then empty.
    int LoadFromFile(const std::string& path);
    // The same from a line list, each line as given; the file name becomes
    // empty. Returns 0, or -1 when the lines are larger than MaxBytes in
    // all (the text is then empty).
    int LoadFromStrings(const std::vector<std::string>& lines);
    // Removes all lines; the file name stays.
    void Clear();

    int LineCount() const { return static_cast<int>(spans_.size()); }
    // Line index (0-based) in range. Every line is followed in the block by
    // a character that is no digit (its line end, or the closing NUL of the
    // block), so a scan of digits stops at the line's end.
    std::string_view Line(int index) const
    {
        const Span s = spans_[static_cast<std::size_t>(index)];
        return {Base() + s.begin, s.size};
    }
    bool HasGroup(int group) const { return HeaderOf(group) != nullptr; }
    int GetRowCount(int group) const;
    // Line index of the group's row 1 (the line after its header); -1 when
    // the group is missing. (Unlike CSVTiedosto::GetRow, which takes the
    // rows of a group of 0 or below as lines of the whole file, this is the
    // line after the header for every group.)
    int FirstRowLine(int group) const;
    // The lines as strings (a copy).
    std::vector<std::string> Lines() const;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    // 1 when the text was enciphered.
    int cipherFlag = 0;

private:
    struct Span {
        std::uint32_t begin;
        std::uint32_t size;
    };
    struct Header {
        int line;
        int group;
        int rows;
    };
    const char* Base() const { return own_.data(); }
    const Header* HeaderOf(int group) const;
    // Splits bytes (own_) into lines as textfile reads
    // a file: at '\n', each line's trailing '\r's dropped, a last line
    // without newline kept when not empty.
    void SplitBytes(const char* bytes, std::size_t size);
    // Reads the file's bytes into own_, then a NUL; -1 when it cannot be
    // read or is too large.
    int ReadFile(const std::string& path);
    // Copies the lines into own_, each followed by '\n'.
    int TakeStrings(const std::vector<std::string>& lines);
    void IndexHeaders();

    // The text, then a NUL.
    using Bytes = std::vector<char, keptmemory::UninitializedAllocator<char>>;
    Bytes own_ = Bytes(1, '\0');
    std::vector<Span, keptmemory::Allocator<Span>> spans_;
    std::vector<Header> headers_;
    std::string fileName_;
};
