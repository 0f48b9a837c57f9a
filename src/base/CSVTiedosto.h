// The group file: a text file whose header lines "[ ==== %d ==== ]" divide
// its lines into numbered groups. Nearly every data file, template, call and
// answer of the system is one. Lines are held plain in memory in file order;
// a row is addressed by (group number, row number), rows counted from 1.
// Every operation on a group number uses the LAST header with that number;
// while a watch of the data reads lives (DataReads.h), a read of such a
// group is noted as a bad row, since the rows of its first header are lost.
// A group number of 0 or less addresses the lines absolutely (row r is
// line r). An enciphered text is deciphered on load and enciphered on save.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CSVTiedosto {
public:
    static constexpr const char* NoText = "NO TEXT";

    CSVTiedosto();
    virtual ~CSVTiedosto() = default;
    // A move takes the lines without copying them (a file of many lines).
    CSVTiedosto(const CSVTiedosto&) = default;
    CSVTiedosto(CSVTiedosto&&) = default;
    CSVTiedosto& operator=(const CSVTiedosto&) = default;
    CSVTiedosto& operator=(CSVTiedosto&&) = default;

    // Replaces the lines with the file's lines. Returns 0, or -1 when the
    // file cannot be read, as textfile::readLines refuses it (no regular
    // file, larger than textfile::MostFileBytes, stopped on request;
    // textfile::lastReadFailure tells why); the object is then left
    // unchanged.
    int LoadFromFile(const std::string& path);
    // The same from a line list; the file name becomes empty. Returns 0.
    int LoadFromStrings(const std::vector<std::string>& lines);
    // The same, taking the lines without copying them (a call of millions
    // of lines).
    int LoadFromStrings(std::vector<std::string>&& lines);
    // Writes the lines to path (or the file name when null) through a
    // temporary file; enciphered with key 0 while the cipher flag is set,
    // and when the first line would read as a cipher header.
    // A file name of one character or less ("?" marks "do not save") writes
    // nothing and returns 0. Returns -1 when the write fails; the old file
    // is then left whole.
    int SaveToFile(const char* path);
    // The plain lines, never enciphered. Returns 0.
    int SaveToStrings(std::vector<std::string>& lines) const;
    // Removes all lines; file name and flags stay.
    int Clear();

    bool HasGroup(int group) const { return HeaderIndex(group) >= 0; }
    int GetRowCount(int group) const
    {
        const int k = HeaderIndex(group);
        return k < 0 ? 0 : headerRows_[static_cast<std::size_t>(k)];
    }
    // The line at (group, row), or "NO TEXT" when the group is missing or
    // the line lies outside the file (buffer then left unchanged). The row is
    // bounded only by the file: row 0 is the header, rows past the group's
    // end reach the lines that follow.
    const std::string& GetRow(int group, int row, std::string* buffer = nullptr) const;
    // The line at (group, row) as GetRow addresses it; null when the group
    // is missing or the line lies outside the file.
    const std::string* FindRow(int group, int row) const;
    // Appends a row at the end of the group (created at the end of the file
    // when missing). Returns 0.
    int AddRow(int group, const std::string& text);
    // Appends the header of a new group at the end; -1 when it exists.
    int AddGroup(int group);
    // Line index of the first header after the group's header; the line
    // count when none; -1 when the group is missing.
    int FindGroupEnd(int group) const;
    // Overwrites an existing line (addressed as GetRow addresses it);
    // returns the line index or -1. The index is not rebuilt.
    int SetRow(int group, int row, const std::string& text);
    void ReplaceLine(int group, int row, const std::string& text) { SetRow(group, row, text); }
    // removeHeader 0 deletes the rows and keeps the header; 1 deletes both.
    void DeleteGroup(int group, int removeHeader);
    void DeleteRow(int group, int row);
    void StripComments();
    void RebuildIndex();

    // Inserts a line at an absolute index (0..line count) and rebuilds.
    void InsertLine(int index, const std::string& text);

    const std::vector<std::string>& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    int GroupCount() const { return static_cast<int>(headerLine_.size()); }

    // Position of the group's (last) header in the header lists, -1 when
    // missing.
    int HeaderIndex(int group) const
    {
        // The last header of a group is the one that counts.
        if (group >= 0 && static_cast<std::size_t>(group) < smallGroups_.size())
            return smallGroups_[static_cast<std::size_t>(group)];
        return group >= 0 && group < SmallGroupLimit ? -1 : LargeHeaderIndex(group);
    }
    // A group whose header stands twice in the lines: its number and the
    // indexes (from 0) of its first header and of the header that repeats it.
    struct RepeatedHeader {
        int group = 0;
        std::size_t first = 0, second = 0;
    };
    // The first header of the lines that repeats an earlier one (the
    // earliest second header); false when every group has one header.
    static bool FindRepeatedHeader(const std::vector<std::string>& lines, RepeatedHeader& found);
    // The same of the file's lines (looked for only when the index noted a
    // repeat).
    bool FindRepeatedHeader(RepeatedHeader& found) const
    {
        return !repeatedGroups_.empty() && FindRepeatedHeader(lines_, found);
    }

    // Group number of a header line, or false when the line is no header.
    static bool ParseHeader(std::string_view line, int& group);
    // "[ ==== %d ==== ]"
    static std::string HeaderText(int group);

    // The one rule of a text written as a row of a group file (a name, a
    // site, a note, a table row that begins with its name): the row never
    // reads as a group header, and RowText gives the text back byte for
    // byte. A text that reads as a header after the blanks it begins with
    // ("[ ==== 5 ==== ] Hall", " [ ==== x") is written with one blank more
    // before it; RowText takes that blank away again. Every other text is
    // its own row, so that files written before the rule read the same.
    static std::string TextRow(std::string_view text);
    static std::string_view RowText(std::string_view row);

    // Changes with every change of the lines; two files with equal
    // revisions hold the same lines (a copy keeps its original's).
    std::uint64_t Revision() const { return revision_; }

    // A record of the changes of the lines from a moment on, from which the
    // lines as they stood then come back without a copy of them: from
    // BeginRecord on, each change notes only what it replaced (the old text
    // of a line set, the lines removed, where lines were inserted; a load or
    // a clear all the lines, once), so that the record costs what the
    // changes cost, however many lines there are. BeginRecord starts it
    // again from the lines as they stand; EndRecord drops it. A copy of the
    // file takes no record, and a copy or move made over a file that keeps
    // one leaves that record unusable.
    void BeginRecord();
    void EndRecord();
    // Whether the lines may have changed since BeginRecord.
    bool ChangedSinceRecord() const { return revision_ != recordRevision_; }
    // Calls look with the lines as they stood at BeginRecord, then gives the
    // lines back as they stand (the lines are moved, never copied whole).
    // False, look not called, where no usable record is kept.
    template <typename Look>
    bool LookAtRecordedLines(Look&& look)
    {
        if (!record_.active || record_.lost)
            return false;
        SwapRecordedChanges(true);
        look(static_cast<const std::vector<std::string>&>(lines_));
        SwapRecordedChanges(false);
        return true;
    }

    int stripFlag = 0;
    int cipherFlag = 0;
    // Set for the data folder's files: stripping the comments
    // (StripComments, and every load with stripFlag) also passes over the
    // lines that give no value (GivesNoValue: empty, blank, a comment) after
    // each group's last line that does, as a hand edit leaves them, so that
    // a group's rows end at its last value and no reader reads such a line
    // as a row (a group of such lines alone holds no row). Such a line
    // between two values stays a row, which the start-up check refuses where
    // rows go by their place.
    bool passTrailingLines = false;
    // From the next load on, reads the lines as the data folder's files are
    // read, by their readers and the start-up check alike: comments
    // stripped (stripFlag 1) and the lines after each group's last value
    // passed over (passTrailingLines).
    void ReadAsDataFile()
    {
        stripFlag = 1;
        passTrailingLines = true;
    }
    // When set, the comment lines (IsCommentLine) that a load strips are
    // kept in their order, and SaveToFile writes them at the head of the
    // file, before the lines: a file saved again keeps its comments, as a
    // table file does (Qelvektori::WriteFile).
    bool keepComments = false;
    // The comment lines the last load stripped (none without keepComments).
    const std::vector<std::string>& CommentLines() const { return comments_; }

private:
    static std::uint64_t NewRevision();

    // One change of the lines: at index, `inserted` lines took the place of
    // the lines `removed`; a whole change replaced every line, `removed`
    // then holding them all.
    struct LineChange {
        std::size_t index = 0;
        std::size_t inserted = 0;
        std::vector<std::string> removed;
        bool whole = false;
    };
    // A record belongs to the lines it was kept for: a copy of a file takes
    // none, and a copy or move over a file that keeps one leaves it lost.
    struct ChangeRecord {
        ChangeRecord() = default;
        ChangeRecord(const ChangeRecord&) {}
        ChangeRecord(ChangeRecord&& other) noexcept { other.lost = other.active; }
        ChangeRecord& operator=(const ChangeRecord&)
        {
            Lose();
            return *this;
        }
        ChangeRecord& operator=(ChangeRecord&& other) noexcept
        {
            Lose();
            other.lost = other.active;
            return *this;
        }
        void Lose()
        {
            lost = active;
            changes.clear();
        }
        bool active = false;
        bool lost = false;
        // A whole change is noted: it gives every line back, so nothing
        // after it needs a note.
        bool whole = false;
        std::vector<LineChange> changes;
    };
    bool Noting() const { return record_.active && !record_.whole; }
    // Notes, before the change is made: every line is replaced; at index,
    // the `removed` lines there give way to `inserted` new ones (a line set
    // is one for one).
    void NoteWholeChange();
    void NoteChange(std::size_t index, std::size_t inserted, std::size_t removed);
    // Undoes the recorded changes, last first (back), or does them again,
    // first first: each change swaps the lines it put in with those it
    // replaced, so that the same step serves both ways.
    void SwapRecordedChanges(bool back);

    int LineIndex(int group, int row) const;
    int LargeHeaderIndex(int group) const;
    // Notes the group's last header at position k of the header lists.
    void IndexGroup(int group, int k);
    void AfterLoad(std::vector<std::string> lines);
    // What every load does after the lines are taken: the comments of the
    // last load dropped, the lines stripped by stripFlag.
    void StripLoadedLines();
    // Drops the lines that passTrailingLines passes over.
    void DropTrailingLines();

    std::vector<std::string> lines_;
    std::vector<std::string> comments_;  // keepComments
    std::string fileName_;
    std::vector<int> headerRows_;
    std::vector<int> headerLine_;
    std::vector<int> headerGroup_;
    // Group -> its last header in the lists above: the group numbers below
    // SmallGroupLimit (nearly all of them) straight by number, -1 for a
    // missing group; the others in the map.
    static constexpr int SmallGroupLimit = 4096;
    std::vector<int> smallGroups_;
    std::unordered_map<int, int> groupIndex_;
    // The groups whose header the lines hold more than once.
    std::vector<int> repeatedGroups_;
    bool indexStale_ = false;  // SetRow changed a header line
    std::string noText_ = NoText;
    std::uint64_t revision_ = NewRevision();
    ChangeRecord record_;
    std::uint64_t recordRevision_ = 0;
    // The held file content the lines were last loaded from, and the state
    // that load left (a load of the same content over it changes nothing).
    std::shared_ptr<const std::vector<std::string>> loaded_;
    std::uint64_t loadedRevision_ = 0;
    int loadedStrip_ = 0;
    bool loadedPass_ = false;
    bool loadedKeep_ = false;
    bool loadedEnciphered_ = false;
};
