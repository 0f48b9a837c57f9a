#include "CSVTiedosto.h"

#include "DataReads.h"
#include "Qelkryptaus.h"
#include "TextParsing.h"
#include "textfile.h"
#include "heldfiles.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <iterator>

CSVTiedosto::CSVTiedosto() = default;

std::uint64_t CSVTiedosto::NewRevision()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool CSVTiedosto::ParseHeader(std::string_view line, int& group)
{
    if (line.compare(0, 7, "[ ==== ") != 0)
        return false;
    // Only the first 78 characters are looked at.
    std::size_t end = line.size() < 78 ? line.size() : 78;
    std::size_t i = 7;
    while (i < end && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < end && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    long long v = 0;
    while (i < end && line[i] >= '0' && line[i] <= '9') {
        v = v * 10 + (line[i] - '0');
        if (v > INT_MAX)
            v = INT_MAX;
        ++i;
    }
    group = static_cast<int>(negative ? -v : v);
    return true;
}

std::string CSVTiedosto::HeaderText(int group)
{
    return "[ ==== " + std::to_string(group) + " ==== ]";
}

namespace {

// Whether the text reads as a group header after the blanks it begins with.
bool HeaderAfterBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    int group = 0;
    return first != std::string_view::npos && CSVTiedosto::ParseHeader(text.substr(first), group);
}

} // namespace

std::string CSVTiedosto::TextRow(std::string_view text)
{
    return HeaderAfterBlanks(text) ? " " + std::string(text) : std::string(text);
}

std::string_view CSVTiedosto::RowText(std::string_view row)
{
    return !row.empty() && row[0] == ' ' && HeaderAfterBlanks(row) ? row.substr(1) : row;
}

void CSVTiedosto::RebuildIndex()
{
    revision_ = NewRevision();
    indexStale_ = false;
    headerRows_.clear();
    headerLine_.clear();
    headerGroup_.clear();
    groupIndex_.clear();
    smallGroups_.clear();
    repeatedGroups_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        int group = 0;
        if (ParseHeader(lines_[i], group)) {
            IndexGroup(group, static_cast<int>(headerGroup_.size()));
            headerLine_.push_back(static_cast<int>(i));
            headerGroup_.push_back(group);
            headerRows_.push_back(0);
        } else if (!headerGroup_.empty() && headerGroup_.back() >= 0) {
            ++headerRows_.back();
        }
    }
    std::sort(repeatedGroups_.begin(), repeatedGroups_.end());
    repeatedGroups_.erase(std::unique(repeatedGroups_.begin(), repeatedGroups_.end()), repeatedGroups_.end());
}

void CSVTiedosto::StripComments()
{
    NoteWholeChange();
    revision_ = NewRevision();
    // The lines kept move up in place: no second list of every line (a
    // file of millions of short lines would hold two at once).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string& line = lines_[i];
        if (IsCommentLine(line)) {
            if (keepComments)
                comments_.push_back(std::move(line));
            continue;
        }
        auto pos = line.find("//");
        // Strip flag 2 (calls): within a line only a "//" after a blank or
        // tab starts a comment, so that a name or address holding "//"
        // ("copies//answer.txt", "http://...") is kept whole.
        if (stripFlag == 2)
            while (pos != std::string::npos && line[pos - 1] != ' ' && line[pos - 1] != '\t')
                pos = line.find("//", pos + 1);
        if (pos != std::string::npos) {
            line.erase(pos);
            // What the comment leaves ends the line: the carriage returns
            // before it go as they go at the end of a line read from a file,
            // so that the line saved and read again is the same line.
            while (!line.empty() && line.back() == '\r')
                line.pop_back();
        }
        if (kept != i)
            lines_[kept] = std::move(line);
        ++kept;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(kept), lines_.end());
    if (passTrailingLines)
        DropTrailingLines();
}

void CSVTiedosto::DropTrailingLines()
{
    // The lines move up in place; the lines after a group's last value are
    // held back (counted) and dropped when the next header or the end shows
    // that no value follows them.
    std::size_t kept = 0, held = 0;
    bool inGroup = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        int group = 0;
        if (ParseHeader(lines_[i], group)) {
            kept -= held;
            held = 0;
            inGroup = true;
        } else if (inGroup) {
            held = GivesNoValue(lines_[i]) ? held + 1 : 0;
        }
        if (kept != i)
            lines_[kept] = std::move(lines_[i]);
        ++kept;
    }
    kept -= held;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(kept), lines_.end());
}

void CSVTiedosto::AfterLoad(std::vector<std::string> lines)
{
    // A header alone is an enciphered file without lines, as an empty file
    // saved with the cipher on is written.
    if (Qelkryptaus::ToPlainLines(lines))
        cipherFlag = 1;
    NoteWholeChange();
    lines_ = std::move(lines);
    StripLoadedLines();
    RebuildIndex();
}

void CSVTiedosto::StripLoadedLines()
{
    comments_.clear();
    if (stripFlag)
        StripComments();
}

int CSVTiedosto::LoadFromFile(const std::string& path)
{
    auto held = textfile::heldLines(path);
    if (!held)
        return -1;
    // Loading the same unchanged file over the lines it gave, untouched
    // since, would give the same lines again.
    if (held == loaded_ && revision_ == loadedRevision_ && fileName_ == path && stripFlag == loadedStrip_ &&
        keepComments == loadedKeep_ && passTrailingLines == loadedPass_) {
        if (loadedEnciphered_)
            cipherFlag = 1;
        return 0;
    }
    fileName_ = path;
    const int cipherBefore = cipherFlag;
    cipherFlag = 0;
    // Lines that the held contents share are copied, and their list kept to
    // know the unchanged file again; others (a file too large to be held,
    // or read just after a change) are moved in, never copied.
    std::shared_ptr<const std::vector<std::string>> shared;
    if (held.use_count() > 1)
        shared = held;
    AfterLoad(textfile::takeLines(std::move(held)));
    loadedEnciphered_ = cipherFlag == 1;
    if (!loadedEnciphered_)
        cipherFlag = cipherBefore;
    loaded_ = std::move(shared);
    loadedRevision_ = revision_;
    loadedStrip_ = stripFlag;
    loadedPass_ = passTrailingLines;
    loadedKeep_ = keepComments;
    return 0;
}

int CSVTiedosto::LoadFromStrings(const std::vector<std::string>& lines)
{
    fileName_.clear();
    if (!lines.empty() && Qelkryptaus::IsHeader(lines.front())) {
        AfterLoad(lines);
        return 0;
    }
    // A plain text is copied over the lines held: their storage serves
    // again when the same kind of text is loaded over and over.
    NoteWholeChange();
    lines_ = lines;
    StripLoadedLines();
    RebuildIndex();
    return 0;
}

int CSVTiedosto::LoadFromStrings(std::vector<std::string>&& lines)
{
    fileName_.clear();
    if (!lines.empty() && Qelkryptaus::IsHeader(lines.front())) {
        AfterLoad(std::move(lines));
        return 0;
    }
    NoteWholeChange();
    lines_ = std::move(lines);
    lines.clear();
    StripLoadedLines();
    RebuildIndex();
    return 0;
}

int CSVTiedosto::SaveToFile(const char* path)
{
    if (path)
        fileName_ = path;
    if (fileName_.size() < 2)
        return 0;
    // The comment lines of the file read, at its head.
    std::vector<std::string> withComments;
    if (keepComments && !comments_.empty()) {
        withComments.reserve(comments_.size() + lines_.size());
        withComments = comments_;
        withComments.insert(withComments.end(), lines_.begin(), lines_.end());
    }
    const std::vector<std::string>& lines = withComments.empty() ? lines_ : withComments;
    // A plain file cannot begin with a line that reads as the cipher's
    // header (a reader would decipher the lines after it): such lines are
    // written enciphered, the one form that reads back as the same lines.
    if (cipherFlag || (!lines.empty() && Qelkryptaus::IsHeader(lines.front()))) {
        Qelkryptaus cipher;
        std::vector<std::string> out;
        cipher.EncipherLines(lines, out);
        return textfile::writeLinesAtomic(fileName_, out) == 0 ? 0 : -1;
    }
    return textfile::writeLinesAtomic(fileName_, lines) == 0 ? 0 : -1;
}

int CSVTiedosto::SaveToStrings(std::vector<std::string>& lines) const
{
    lines = lines_;
    return 0;
}

int CSVTiedosto::Clear()
{
    NoteWholeChange();
    lines_.clear();
    RebuildIndex();
    return 0;
}

int CSVTiedosto::LargeHeaderIndex(int group) const
{
    const auto it = groupIndex_.find(group);
    return it == groupIndex_.end() ? -1 : it->second;
}

bool CSVTiedosto::FindRepeatedHeader(const std::vector<std::string>& lines, RepeatedHeader& found)
{
    std::unordered_map<int, std::size_t> first;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        int group = 0;
        if (!ParseHeader(lines[n], group))
            continue;
        const auto [at, added] = first.emplace(group, n);
        if (!added) {
            found = {group, at->second, n};
            return true;
        }
    }
    return false;
}

void CSVTiedosto::IndexGroup(int group, int k)
{
    // Noted at every repeat, made unique once the index is built (a file of
    // a million groups each headed twice is not looked through a million
    // times).
    if (HeaderIndex(group) >= 0)
        repeatedGroups_.push_back(group);
    if (group >= 0 && group < SmallGroupLimit) {
        const auto g = static_cast<std::size_t>(group);
        if (smallGroups_.size() <= g)
            smallGroups_.resize(g + 1, -1);
        smallGroups_[g] = k;
    } else {
        groupIndex_[group] = k;
    }
}

int CSVTiedosto::LineIndex(int group, int row) const
{
    long long index;
    if (group > 0) {
        int k = HeaderIndex(group);
        if (k < 0)
            return -1;
        index = static_cast<long long>(headerLine_[static_cast<std::size_t>(k)]) + row;
    } else {
        index = static_cast<long long>(row) - 1;
    }
    if (index < 0 || index >= static_cast<long long>(lines_.size()))
        return -1;
    return static_cast<int>(index);
}

const std::string& CSVTiedosto::GetRow(int group, int row, std::string* buffer) const
{
    int index = LineIndex(group, row);
    if (index < 0) {
        if (!fileName_.empty() && datareads::Watching())
            datareads::NoteMissedRow(fileName_, group, row);
        return noText_;
    }
    if (group > 0 && row > 0 && !fileName_.empty() && datareads::Watching()) {
        // A row past its group's end reads the lines that follow: the group
        // does not hold it.
        const int k = HeaderIndex(group);
        if (k >= 0 && row > headerRows_[static_cast<std::size_t>(k)])
            datareads::NoteMissedRow(fileName_, group, row);
        // A group headed twice is read from its last header: the rows of
        // the first are lost, so the file is damaged.
        if (!repeatedGroups_.empty() && std::binary_search(repeatedGroups_.begin(), repeatedGroups_.end(), group))
            datareads::NoteBadRow(fileName_, group, row,
                                  "in a group whose header the file repeats (the rows under its first header are "
                                  "not read)");
    }
    const std::string& line = lines_[static_cast<std::size_t>(index)];
    if (buffer)
        *buffer = line;
    return line;
}

const std::string* CSVTiedosto::FindRow(int group, int row) const
{
    const int index = LineIndex(group, row);
    return index < 0 ? nullptr : &lines_[static_cast<std::size_t>(index)];
}

int CSVTiedosto::AddGroup(int group)
{
    if (indexStale_)
        RebuildIndex();
    if (HasGroup(group))
        return -1;
    revision_ = NewRevision();
    NoteChange(lines_.size(), 1, 0);
    lines_.push_back(HeaderText(group));
    // The index grows by the new header instead of being rebuilt.
    IndexGroup(group, static_cast<int>(headerGroup_.size()));
    headerLine_.push_back(static_cast<int>(lines_.size()) - 1);
    headerGroup_.push_back(group);
    headerRows_.push_back(0);
    return 0;
}

int CSVTiedosto::FindGroupEnd(int group) const
{
    int k = HeaderIndex(group);
    if (k < 0)
        return -1;
    if (static_cast<std::size_t>(k) + 1 < headerLine_.size())
        return headerLine_[static_cast<std::size_t>(k) + 1];
    return static_cast<int>(lines_.size());
}

int CSVTiedosto::AddRow(int group, const std::string& text)
{
    if (indexStale_)
        RebuildIndex();
    if (!HasGroup(group))
        AddGroup(group);
    revision_ = NewRevision();
    const int k = HeaderIndex(group);
    int end = FindGroupEnd(group);
    if (end < 0 || end >= static_cast<int>(lines_.size())) {
        NoteChange(lines_.size(), 1, 0);
        lines_.push_back(text);
    } else {
        NoteChange(static_cast<std::size_t>(end), 1, 0);
        lines_.insert(lines_.begin() + end, text);
    }
    // The index follows the new line (a row of header k; the headers after
    // it move down by one) instead of being rebuilt for every row.
    int textGroup = 0;
    if (k < 0 || ParseHeader(text, textGroup)) {
        RebuildIndex();
        return 0;
    }
    const std::size_t h = static_cast<std::size_t>(k);
    if (headerGroup_[h] >= 0)
        ++headerRows_[h];
    for (std::size_t j = h + 1; j < headerLine_.size(); ++j)
        ++headerLine_[j];
    return 0;
}

void CSVTiedosto::InsertLine(int index, const std::string& text)
{
    if (index < 0 || index > static_cast<int>(lines_.size()))
        index = static_cast<int>(lines_.size());
    NoteChange(static_cast<std::size_t>(index), 1, 0);
    lines_.insert(lines_.begin() + index, text);
    RebuildIndex();
}

int CSVTiedosto::SetRow(int group, int row, const std::string& text)
{
    int index = LineIndex(group, row);
    if (index < 0)
        return -1;
    int g = 0;
    if (ParseHeader(lines_[static_cast<std::size_t>(index)], g) || ParseHeader(text, g))
        indexStale_ = true;  // rebuilt by the next operation that rebuilt it before
    revision_ = NewRevision();
    NoteChange(static_cast<std::size_t>(index), 1, 1);
    lines_[static_cast<std::size_t>(index)] = text;
    return index;
}

void CSVTiedosto::DeleteGroup(int group, int removeHeader)
{
    int k = HeaderIndex(group);
    if (k < 0)
        return;
    int header = headerLine_[static_cast<std::size_t>(k)];
    int rows = headerRows_[static_cast<std::size_t>(k)];
    int first = removeHeader == 1 ? header : header + 1;
    int count = removeHeader == 1 ? rows + 1 : rows;
    if (removeHeader != 1 && !indexStale_ && first + count <= static_cast<int>(lines_.size())) {
        // The rows of a group go and its header stays: the index follows
        // (the group has no rows, the headers after it move up) instead of
        // being rebuilt; a group without rows leaves the file as it was.
        if (count <= 0)
            return;
        revision_ = NewRevision();
        NoteChange(static_cast<std::size_t>(first), 0, static_cast<std::size_t>(count));
        lines_.erase(lines_.begin() + first, lines_.begin() + first + count);
        const std::size_t h = static_cast<std::size_t>(k);
        headerRows_[h] = 0;
        for (std::size_t j = h + 1; j < headerLine_.size(); ++j)
            headerLine_[j] -= count;
        return;
    }
    if (first + count > static_cast<int>(lines_.size()))
        count = static_cast<int>(lines_.size()) - first;
    if (count > 0) {
        NoteChange(static_cast<std::size_t>(first), 0, static_cast<std::size_t>(count));
        lines_.erase(lines_.begin() + first, lines_.begin() + first + count);
    }
    RebuildIndex();
}

void CSVTiedosto::DeleteRow(int group, int row)
{
    int index = LineIndex(group, row);
    if (index < 0)
        return;
    NoteChange(static_cast<std::size_t>(index), 0, 1);
    lines_.erase(lines_.begin() + index);
    RebuildIndex();
}

void CSVTiedosto::BeginRecord()
{
    record_.active = true;
    record_.lost = false;
    record_.whole = false;
    record_.changes.clear();
    recordRevision_ = revision_;
}

void CSVTiedosto::EndRecord()
{
    record_.active = false;
    record_.lost = false;
    record_.whole = false;
    // The room of a record that grew large goes with it.
    std::vector<LineChange>().swap(record_.changes);
}

void CSVTiedosto::NoteWholeChange()
{
    if (!Noting())
        return;
    record_.whole = true;
    LineChange change;
    change.whole = true;
    change.removed = lines_;
    record_.changes.push_back(std::move(change));
}

void CSVTiedosto::NoteChange(std::size_t index, std::size_t inserted, std::size_t removed)
{
    if (!Noting())
        return;
    LineChange change;
    change.index = index;
    change.inserted = inserted;
    const auto from = lines_.begin() + static_cast<std::ptrdiff_t>(index);
    change.removed.assign(from, from + static_cast<std::ptrdiff_t>(removed));
    record_.changes.push_back(std::move(change));
}

void CSVTiedosto::SwapRecordedChanges(bool back)
{
    const auto swap = [this](LineChange& change) {
        if (change.whole) {
            lines_.swap(change.removed);
            return;
        }
        // The lines the change put in (`inserted` of them from index) and
        // the lines it replaced change places: the record then holds the
        // change the other way round.
        const std::size_t in = change.inserted;
        const std::size_t out = change.removed.size();
        const std::size_t both = std::min(in, out);
        const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(change.index);
        for (std::size_t i = 0; i < both; ++i)
            lines_[change.index + i].swap(change.removed[i]);
        if (in > both) {
            const auto from = at + static_cast<std::ptrdiff_t>(both);
            const auto to = at + static_cast<std::ptrdiff_t>(in);
            change.removed.insert(change.removed.end(), std::make_move_iterator(from), std::make_move_iterator(to));
            lines_.erase(from, to);
        } else if (out > both) {
            const auto from = change.removed.begin() + static_cast<std::ptrdiff_t>(both);
            lines_.insert(at + static_cast<std::ptrdiff_t>(both), std::make_move_iterator(from),
                          std::make_move_iterator(change.removed.end()));
            change.removed.erase(from, change.removed.end());
        }
        change.inserted = out;
    };
    auto& changes = record_.changes;
    if (back)
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            swap(*it);
    else
        for (auto& change : changes)
            swap(change);
}
