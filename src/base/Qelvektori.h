// Row tables: the table class on which almost every table of both programs
// stands. Every row of one table has the same number of text, integer and
// real cells, fixed when the table is set up. Subclasses keep their rows
// sorted by overriding InsertPosition. A table reads and writes itself as a
// table row file: one ';'-separated line per row, optionally enciphered.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One row of a table. An absent text (std::nullopt) differs from an empty one.
class Qelalkio {
public:
    Qelalkio(int textCount, int realCount, int intCount,
             const char* const* texts, const double* reals, const int* ints);

    // Replaces the cells of every kind whose array is given; a null entry in
    // the texts array makes that text absent. Returns 0.
    int SetCells(const char* const* texts, const double* reals, const int* ints);

    std::vector<std::optional<std::string>> texts;
    std::vector<double> reals;
    std::vector<int> ints;
};

class Qelvektori {
public:
    Qelvektori(int capacity, int growthStep);
    virtual ~Qelvektori();
    Qelvektori(const Qelvektori&) = delete;
    Qelvektori& operator=(const Qelvektori&) = delete;

    // Where a new row goes (0..rowCount). The base appends; subclasses return
    // the position of the first row whose key is greater than the new row's.
    virtual int InsertPosition(const Qelalkio& row) const;

    // Note the order: texts, integers, reals. Resets the real decimals to 3
    // and builds the default field order (texts, integers, reals). Returns 0.
    int SetColumns(int textCount, int intCount, int realCount);
    // Copies an order [n, kind 1, ..., kind n]; null rebuilds the default
    // order; n <= 0 leaves the table without an order.
    void SetFieldOrder(const int* order);

    // The row's text, or null when out of range or absent. Valid until that
    // row is changed or deleted.
    const char* GetText(int row, int column) const;
    double GetReal(int row, int column) const;
    int GetInt(int row, int column) const;
    const Qelalkio* Row(int row) const;

    // Adds a row at InsertPosition; returns its index, or -1 when the table
    // has a capacity of 0 or less.
    int AddRow(const char* const* texts, const double* reals, const int* ints);
    // Replaces the cells of a row in range; out of range nothing happens.
    void SetRow(int row, const char* const* texts, const double* reals, const int* ints);
    int DeleteRow(int row);
    int Clear();

    // Reads a table row file. Returns 0, -1 when the file cannot be opened,
    // or the negative code of the first bad line. Lines are read whole.
    int ReadFile(const std::string& path, int clearFirst);
    // Writes the rows to path (or the current file name when null) through a
    // temporary file. Returns 0, -1 when the file cannot be written, -3 when
    // the table's last read from that same file was incomplete (writing it
    // back would lose the rows that were not read). Clear() lifts the block.
    int WriteFile(const char* path);
    // The row's line; returns its length, 0 for a row out of range or a
    // table without field order (out is then left alone).
    int FormatRow(int row, std::string* out) const;
    // Parses one line with the field order and adds it: 1, or the negative
    // code of the field splitter, or NulInLine for a line holding a NUL
    // byte (a cell cannot hold one: it would be cut there and saved so).
    int AddRowFromText(const std::string& line);
    static constexpr int NulInLine = -5;

    int TextCount() const { return textCount_; }
    int RealCount() const { return realCount_; }
    int IntCount() const { return intCount_; }
    int Capacity() const { return capacity_; }
    const std::string& FileName() const { return fileName_; }
    const std::string& FileDate() const { return fileDate_; }
    // True when the last ReadFile stopped before the end of its file (a bad
    // line, a row that could not be added, or the line limit).
    bool ReadIncomplete() const { return readIncomplete_; }
    // Why the last ReadFile stopped at a bad line, naming the file and the
    // line ("" when it read every line).
    const std::string& ReadError() const { return readError_; }

    // Public state, as the callers use it.
    int rowCount = 0;
    int maxLinesToRead = 1000;
    char separator = ';';
    int cipherFlag = 0;
    std::vector<int> realDecimals;  // per real column, 3; negative = "%E"

protected:
    std::vector<Qelalkio*> rows_;  // capacity slots; slots >= rowCount are null

private:
    void Grow();

    int textCount_ = 0;
    int realCount_ = 0;
    int intCount_ = 0;
    int capacity_ = 0;
    int growthStep_ = 0;
    std::vector<int> fieldOrder_;  // [n, kinds...]; empty = no order
    std::string fileName_ = "?";
    std::string fileDate_ = "?";
    bool readIncomplete_ = false;
    std::string incompleteFile_;  // the file whose read stopped early
    std::string readError_;
};
