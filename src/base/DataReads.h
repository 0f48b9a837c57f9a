// Rows asked of a data file that the file does not hold.
//
// The readers of the data files give a missing row as an empty value ("NO
// TEXT", a zero, a default), which a calculation would take for a value
// written in the file: a file cut short would then design the member for
// a part of its loads. While a watch lives, every such read of a group file
// that was loaded from a file (CSVTiedosto::GetRow of a missing group, of a
// row past its group's end or of a line past the file's end, and the
// readers that ask a row by its count first and then default) is noted
// with the file, group and row; the design run and the start-up check turn
// the notes into a refusal that names them. Without a watch nothing is
// noted and nothing costs more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSVTiedosto;
class Qelvektori;

namespace datareads {

struct MissedRow {
    std::string file;  // the path the file was loaded from
    int group = 0;     // 0 or less: a file without groups (row is the line)
    int row = 0;
    // What the reader was after ("" for a plain row read); for a row that
    // is there but not what the reader needs, what is wrong with it.
    std::string what;
    bool held = false;  // the row is there but does not read as written
};

// Notes the reads of missing rows on this thread while it lives. Watches
// nest: a read is noted in every live watch of the thread.
class Watch {
public:
    Watch();
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Each missed row once, in the order of the first read.
    const std::vector<MissedRow>& Missed() const { return missed_; }
    // The first missed row of a file inside folder (a path of the folder or
    // below it); null when there is none.
    const MissedRow* FirstIn(const std::string& folder) const;

private:
    friend void Note(const MissedRow& row);
    Watch* outer_;
    std::vector<MissedRow> missed_;
};

// Whether a watch lives on this thread.
bool Watching();

// Notes a read of a row the file does not hold (nothing without a watch).
void NoteMissedRow(const std::string& file, int group, int row, const char* what = "");
// Notes a row that is there but that the reader cannot read as written.
void NoteBadRow(const std::string& file, int group, int row, const char* problem);
void Note(const MissedRow& row);

// Adds row r of group g of the file to the row table as its field order
// reads it (Qelvektori::AddRowFromText), and notes the row when the table
// cannot read it whole: the table would hold a row short of its values, or
// none. what names the row for the note ("a load combination row").
// Returns what AddRowFromText returns (1 added).
int AddFileRow(Qelvektori& table, const CSVTiedosto& file, int group, int row, const char* what);

// Every row of a group of a group file as a table parses them, kept so that
// the rows of the same unchanged file (the same object at the same
// revision) go into a table of the same field order and columns again
// without being parsed: a file read at every step of a search. Adding them
// notes the rows the table cannot read at every add, as AddFileRow does.
class FileRows {
public:
    // Adds rows 1 .. GetRowCount(group) of the group to the table, as
    // AddFileRow adds them one by one (with what).
    void AddTo(Qelvektori& table, const CSVTiedosto& file, int group, const char* what);

private:
    // What the rows were parsed from, and how.
    const CSVTiedosto* file_ = nullptr;
    std::uint64_t revision_ = 0;
    int group_ = 0;
    char separator_ = 0;
    std::vector<int> fieldOrder_;
    int textCount_ = -1, realCount_ = -1, intCount_ = -1;
    // What AddRowFromText returned for each row, and the cells of the rows
    // it added, row by row.
    std::vector<int> added_;
    int rows_ = 0;
    std::vector<std::string> texts_;
    std::vector<double> reals_;
    std::vector<int> ints_;
};

// What is wrong, without the file: "group 211 row 2 (a parameter row of the
// structure type) is missing", "group 401 row 7 is not a combination row".
// A file without groups has lines in place of group and row.
std::string Sentence(const MissedRow& missed);

} // namespace datareads
