// The text of one command file, held as it was read: one block of its bytes
// and where each line begins, in about two bytes a line. (A string a line
// costs 32 bytes and more even for an empty line, so a file at the
// generator's bound of 64 MiB of short lines would take gigabytes.)
//
// Lines are those textfile::readLines gives for the file: split at '\n',
// every '\r' that ends a line dropped, a last line without a newline kept
// when it is not empty. A text whose first line is a cipher header is
// deciphered in place and begins at its second line (Qelkryptaus). Groups
// are those CSVTiedosto reads: "[ ==== n ==== ]" lines divide the lines,
// the last header of a group is the one that counts, and a group of
// negative number has no rows.
#pragma once

#include "KeptMemory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folivex {

// Where each line of a text begins: the lines in blocks of BlockLines, each
// block's first start whole and the others as 16-bit steps from it; a block
// whose lines reach further than that (lines of 1 kB on the average) keeps
// its starts whole in a list of its own.
class LineStarts {
public:
    static constexpr std::size_t BlockLines = 64;

    void Clear();
    // Room for this many lines, taken at once.
    void Reserve(std::size_t lines);
    // The next line's start: never before the one added last.
    void Add(std::uint32_t start);
    std::size_t Count() const { return steps_.size(); }
    std::uint32_t operator[](std::size_t line) const
    {
        const Block& b = blocks_[line / BlockLines];
        return b.whole == Narrow ? b.base + steps_[line] : whole_[b.whole + line % BlockLines];
    }

private:
    static constexpr std::uint32_t Narrow = 0xFFFFFFFFu;
    struct Block {
        std::uint32_t base;   // the start of its first line
        std::uint32_t whole;  // its first line's place in whole_, or Narrow
    };
    std::vector<Block, keptmemory::Allocator<Block>> blocks_;
    std::vector<std::uint16_t, keptmemory::Allocator<std::uint16_t>> steps_;
    std::vector<std::uint32_t> whole_;
};

class CommandText {
public:
    // Replaces the text with the file's. Returns 0, or -1 when the file
    // cannot be read, as textfile::readLines refuses it (no regular file,
    // larger than textfile::mostFileBytes(), stopped on request;
    // textfile::lastReadFailure tells why); the text is then empty. The
    // text has no lines until it is split.
    int Read(const std::string& path);
    void Clear();

    // Finds the lines and groups. With dropComments the lines that begin
    // with "//" are left out (as CSVTiedosto::StripComments leaves them).
    void Split(bool dropComments);
    // Ends every line at its first "//" (in place), as
    // CSVTiedosto::StripComments does; after Split(true).
    void CutComments();
    // What CutComments leaves of a line: the text before its first "//",
    // without the '\r's that end it (Line drops them).
    static std::string_view WithoutComment(std::string_view line);

    int LineCount() const { return static_cast<int>(starts_.Count()); }
    // Line index (0-based) in range.
    std::string_view Line(int index) const;

    struct Group {
        int line;  // its (last) header's line index; -1: no such group
        int rows;
    };
    // The group's last header, or null when the text has none.
    const Group* FindGroup(int group) const;

private:
    using Bytes = std::vector<char, keptmemory::UninitializedAllocator<char>>;
    // Notes a header of the group at the line, with its rows.
    void NoteGroup(int group, Group header);

    Bytes bytes_;
    std::size_t begin_ = 0;  // where the lines begin (after a cipher header)
    LineStarts starts_;
    // Groups 0 to SmallGroups - 1 by their number; the others sorted by it.
    static constexpr int SmallGroups = 4096;
    std::vector<Group> small_;
    std::vector<std::pair<int, Group>> large_;
};

} // namespace folivex
