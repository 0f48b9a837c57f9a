/*
 * Holds a group text in one block and indexes it, so that lines and groups are read without
 * searching the text again. The bytes of a file are split where they lie, while line lists and
 * deciphered lines are copied in by TakeStrings; either way spans_ is filled first and
 * IndexHeaders then builds headers_ from it. The group lookups read only headers_, so a change of
 * the text has to be followed by IndexHeaders. Views given by Line last until the next load or
 * Clear.
 */
#include "GroupBuffer.h"

#include "CSVTiedosto.h"
#include "Qelkryptaus.h"
#include "textfile.h"

#include <cstring>

int GroupBuffer::LoadFromFile(const std::string& path)
{
    Clear();
    if (ReadFile(path) != 0) {
        Clear();
        return -1;
    }
    fileName_ = path;
    // The size leaves out the closing NUL that ReadFile appended, which would otherwise count as
    // text of the last line.
    SplitBytes(own_.data(), own_.size() - 1);
    if (!spans_.empty() && Qelkryptaus::IsHeader(std::string(Line(0)))) {
        // The lines are copied to strings first, because TakeStrings empties the block the views
        // point into.
        std::vector<std::string> plain = Lines();
        Qelkryptaus::ToPlainLines(plain);
        if (TakeStrings(plain) != 0)
            return -1;
        cipherFlag = 1;
    }
    IndexHeaders();
    return 0;
}

int GroupBuffer::ReadFile(const std::string& path)
{
    // The file's bytes straight into the block, sized once, by the rule of
    // every file the program reads whole (textfile::openWhole): no named
    // pipe or device, nothing past textfile::mostFileBytes(), and a request
    // to end stops the read.
    static_assert(textfile::LargestFileBound < MaxBytes, "the spans count a whole file");
    std::size_t size = 0;
    const int fd = textfile::openWhole(path, size);
    if (fd < 0)
        return -1;
    // Drops the lone NUL that Clear left, so the read starts from an empty block.
    own_.clear();
    if (!textfile::readWhole(fd, own_, size))
        return -1;
    own_.push_back('\0');
    return 0;
}

int GroupBuffer::LoadFromStrings(const std::vector<std::string>& lines)
{
    Clear();
    fileName_.clear();
    int result = 0;
    if (!lines.empty() && Qelkryptaus::IsHeader(lines.front())) {
        std::vector<std::string> plain = lines;
        Qelkryptaus::ToPlainLines(plain);
        result = TakeStrings(plain);
        // When the lines did not fit, the text is empty and does not count as enciphered.
        cipherFlag = result == 0 ? 1 : 0;
    } else {
        result = TakeStrings(lines);
    }
    IndexHeaders();
    return result;
}

void GroupBuffer::Clear()
{
    own_.clear();
    // Even an empty text has its closing NUL, as after construction.
    own_.push_back('\0');
    spans_.clear();
    headers_.clear();
    cipherFlag = 0;
}

void GroupBuffer::SplitBytes(const char* bytes, std::size_t size)
{
    spans_.clear();
    // One reservation of the right size: the lines are counted first.
    std::size_t count = 0;
    // Counts the newlines, and the check below adds an unfinished last line: "a\nb" gives 2, "a\n"
    // gives 1.
    for (const char* p = bytes; (p = static_cast<const char*>(std::memchr(p, '\n', size - static_cast<std::size_t>(p - bytes)))); ++p)
        ++count;
    if (size > 0 && bytes[size - 1] != '\n')
        ++count;
    spans_.reserve(count);
    keptmemory::Populate(spans_.data(), spans_.capacity() * sizeof(Span));
    std::size_t start = 0;
    while (start < size) {
        const char* newline = static_cast<const char*>(std::memchr(bytes + start, '\n', size - start));
        const std::size_t end = newline ? static_cast<std::size_t>(newline - bytes) : size;
        std::size_t last = end;
        // Only '\r's at the end of the line are dropped; "ab\r\n" becomes a span of size 2, and a
        // '\r' inside a line stays.
        while (last > start && bytes[last - 1] == '\r')
            --last;
        // The offsets fit in 32 bits because ReadFile asserts that the largest file is below
        // MaxBytes.
        spans_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(last - start)});
        start = newline ? end + 1 : size;
    }
}

int GroupBuffer::TakeStrings(const std::vector<std::string>& lines)
{
    // Starts at 1 for the closing NUL and adds a newline per line: "ab" and "c" need 1 + 3 + 2 = 6
    // bytes. The check against MaxBytes comes before any offset is narrowed to 32 bits.
    std::size_t total = 1;
    for (const std::string& line : lines)
        total += line.size() + 1;
    if (total > MaxBytes) {
        Clear();
        return -1;
    }
    own_.clear();
    own_.reserve(total);
    keptmemory::Populate(own_.data(), own_.capacity());
    spans_.clear();
    spans_.reserve(lines.size());
    keptmemory::Populate(spans_.data(), spans_.capacity() * sizeof(Span));
    for (const std::string& line : lines) {
        // The begin is taken before the line's bytes go in. The block is not searched for
        // newlines, so a given line that holds one stays a single line.
        spans_.push_back({static_cast<std::uint32_t>(own_.size()), static_cast<std::uint32_t>(line.size())});
        own_.insert(own_.end(), line.begin(), line.end());
        own_.push_back('\n');
    }
    own_.push_back('\0');
    return 0;
}

void GroupBuffer::IndexHeaders()
{
    headers_.clear();
    const int count = LineCount();
    for (int i = 0; i < count; ++i) {
        const std::string_view line = Line(i);
        int group = 0;
        if (!line.empty() && line[0] == '[' && CSVTiedosto::ParseHeader(line, group)) {
            headers_.push_back({i, group, 0});
            continue;
        }
        // Lines before the first header belong to no group, and those after a header of negative
        // number are not counted, so its rows stay 0.
        if (!headers_.empty() && headers_.back().group >= 0)
            ++headers_.back().rows;
    }
}

const GroupBuffer::Header* GroupBuffer::HeaderOf(int group) const
{
    // The last header of a group is the one that counts.
    for (auto h = headers_.rbegin(); h != headers_.rend(); ++h)
        if (h->group == group)
            return &*h;
    return nullptr;
}

int GroupBuffer::GetRowCount(int group) const
{
    const Header* h = HeaderOf(group);
    return h ? h->rows : 0;
}

int GroupBuffer::FirstRowLine(int group) const
{
    const Header* h = HeaderOf(group);
    return h ? h->line + 1 : -1;
}

std::vector<std::string> GroupBuffer::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(spans_.size());
    for (int i = 0; i < LineCount(); ++i)
        lines.emplace_back(Line(i));
    return lines;
}
