/*
 * Holds a command file as one block of bytes and finds its lines and groups by offset. Read fills
 * the block and deciphers it when its first line is a cipher header; Split then records where each
 * line starts and which line heads each group, and Line and FindGroup answer from those records. A
 * line's end is not recorded: Line looks for the next '\n' on each call, which lets CutComments
 * shorten lines by writing into the block. Split must follow Read, and CutComments comes last,
 * since a later Split would take the cut-off remainders for lines.
 */
#include "CommandText.h"

#include "CSVTiedosto.h"
#include "Qelkryptaus.h"
#include "textfile.h"

#include <algorithm>
#include <cstring>

namespace folivex {

namespace {

// The line without the '\r's that end it.
std::string_view WithoutReturns(std::string_view line)
{
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace

void LineStarts::Clear()
{
    blocks_.clear();
    steps_.clear();
    whole_.clear();
}

void LineStarts::Reserve(std::size_t lines)
{
    steps_.reserve(lines);
    blocks_.reserve((lines + BlockLines - 1) / BlockLines);
}

void LineStarts::Add(std::uint32_t start)
{
    const std::size_t line = steps_.size();
    const std::size_t inBlock = line % BlockLines;
    if (inBlock == 0)
        blocks_.push_back({start, Narrow});
    Block& b = blocks_.back();
    // Starts must not go down, as the unsigned difference would wrap. With a base of 1000, a start
    // of 66535 still fits as step 65535, while 66536 turns the block whole.
    if (b.whole == Narrow && start - b.base > 0xFFFFu) {
        // The block reaches too far for steps: its starts are kept whole.
        b.whole = static_cast<std::uint32_t>(whole_.size());
        // Only the last block grows, so its whole starts lie side by side in whole_, where
        // operator[] reaches them by the line's place in the block.
        for (std::size_t k = line - inBlock; k < line; ++k)
            whole_.push_back(b.base + steps_[k]);
    }
    if (b.whole == Narrow) {
        steps_.push_back(static_cast<std::uint16_t>(start - b.base));
    } else {
        whole_.push_back(start);
        // This 0 is not read as a step; it keeps steps_ at one entry a line, on which Count and
        // the block arithmetic rest.
        steps_.push_back(0);
    }
}

int CommandText::Read(const std::string& path)
{
    static_assert(textfile::LargestFileBound < 0xFFFFFFFFu, "a line's start counts in 32 bits");
    Clear();
    std::size_t size = 0;
    const int fd = textfile::openWhole(path, size);
    if (fd < 0)
        return -1;
    if (!textfile::readWhole(fd, bytes_, size)) {
        Clear();
        return -1;
    }
    if (bytes_.empty())
        return 0;
    // An enciphered text: its header names the key, and the lines after it
    // are deciphered where they stand (the cipher leaves line ends as they
    // are).
    const char* text = bytes_.data();
    const auto* newline = static_cast<const char*>(std::memchr(text, '\n', bytes_.size()));
    const std::size_t firstEnd = newline ? static_cast<std::size_t>(newline - text) : bytes_.size();
    const std::string_view first = WithoutReturns(std::string_view(text, firstEnd));
    if (Qelkryptaus::IsHeader(std::string(first.substr(0, 15)))) {
        Qelkryptaus cipher;
        cipher.TakeHeader(std::string(first));
        // With no newline after the header, begin_ becomes the size of the text and Split finds no
        // line.
        begin_ = newline ? firstEnd + 1 : bytes_.size();
        cipher.DecipherText(bytes_.data() + begin_, bytes_.size() - begin_);
    }
    return 0;
}

void CommandText::Clear()
{
    bytes_.clear();
    begin_ = 0;
    starts_.Clear();
    small_.clear();
    large_.clear();
}

void CommandText::Split(bool dropComments)
{
    starts_.Clear();
    small_.clear();
    large_.clear();
    const char* text = bytes_.data();
    const std::size_t size = bytes_.size();
    // One reservation of the right size: the lines are counted first.
    const auto count = static_cast<std::size_t>(std::count(text + begin_, text + size, '\n'));
    // A last line without its '\n' is missing from the count, hence the 1. Dropped comment lines
    // are counted too, so the room may exceed the need.
    starts_.Reserve(count + (size > begin_ && text[size - 1] != '\n' ? 1 : 0));

    bool inGroup = false;
    int group = 0;
    Group header{-1, 0};
    for (std::size_t at = begin_; at < size;) {
        const auto* newline = static_cast<const char*>(std::memchr(text + at, '\n', size - at));
        const std::size_t end = newline ? static_cast<std::size_t>(newline - text) : size;
        const std::string_view line = WithoutReturns(std::string_view(text + at, end - at));
        const std::size_t start = at;
        // Moved on before the comment test, whose continue would otherwise meet the same line for
        // ever. A dropped line gets no index and adds no row, so indexes can differ between
        // Split(true) and Split(false).
        at = newline ? end + 1 : size;
        if (dropComments && line.substr(0, 2) == "//")
            continue;
        int number = 0;
        if (!line.empty() && line[0] == '[' && CSVTiedosto::ParseHeader(line, number)) {
            if (inGroup)
                NoteGroup(group, header);
            inGroup = true;
            group = number;
            // The header's start is added only further down, so LineCount is still the index this
            // line is about to get.
            header = {LineCount(), 0};
        } else if (inGroup && group >= 0) {
            ++header.rows;
        }
        starts_.Add(static_cast<std::uint32_t>(start));
    }
    if (inGroup)
        NoteGroup(group, header);
    // The last header of each group counts.
    std::stable_sort(large_.begin(), large_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < large_.size(); ++i)
        if (i + 1 == large_.size() || large_[i + 1].first != large_[i].first)
            large_[kept++] = large_[i];
    large_.resize(kept);
}

void CommandText::NoteGroup(int group, Group header)
{
    if (group >= 0 && group < SmallGroups) {
        const auto g = static_cast<std::size_t>(group);
        // Slots made on the way get line -1, which FindGroup reads as no such group; a repeated
        // header overwrites its slot.
        if (small_.size() <= g)
            small_.resize(g + 1, Group{-1, 0});
        small_[g] = header;
    } else {
        large_.emplace_back(group, header);
    }
}

std::string_view CommandText::WithoutComment(std::string_view line)
{
    const std::size_t comment = line.find("//");
    return comment == std::string_view::npos ? line : WithoutReturns(line.substr(0, comment));
}

void CommandText::CutComments()
{
    // A line end written at a "//" ends its line there: the bytes after it
    // up to the next line's start belong to no line any more. (A "//" that
    // begins a line lies in a line that was left out.)
    char* text = bytes_.data();
    const std::size_t size = bytes_.size();
    for (std::size_t at = begin_; at + 1 < size;) {
        auto* slash = static_cast<char*>(std::memchr(text + at, '/', size - 1 - at));
        if (!slash)
            break;
        at = static_cast<std::size_t>(slash - text) + 1;
        // The block keeps its length, so no recorded start moves: "5;1//x" becomes "5;1", a line
        // end and "/x", and Line returns "5;1". A single slash stays.
        if (text[at] == '/') {
            *slash = '\n';
            ++at;
        }
    }
}

std::string_view CommandText::Line(int index) const
{
    const std::size_t start = starts_[static_cast<std::size_t>(index)];
    const char* text = bytes_.data() + start;
    const std::size_t rest = bytes_.size() - start;
    const auto* newline = static_cast<const char*>(std::memchr(text, '\n', rest));
    return WithoutReturns(std::string_view(text, newline ? static_cast<std::size_t>(newline - text) : rest));
}

const CommandText::Group* CommandText::FindGroup(int group) const
{
    if (group >= 0 && group < SmallGroups) {
        const auto g = static_cast<std::size_t>(group);
        return g < small_.size() && small_[g].line >= 0 ? &small_[g] : nullptr;
    }
    // The search needs large_ sorted by group number, as Split leaves it.
    const auto it = std::lower_bound(large_.begin(), large_.end(), group,
                                     [](const auto& entry, int number) { return entry.first < number; });
    return it != large_.end() && it->first == group ? &it->second : nullptr;
}

} // namespace folivex
