// Row tables: the table class on which almost every table of both programs
// stands. Every row of one table has the same number of text, integer and
// real cells, fixed when the table is set up. Subclasses keep their rows
// sorted by overriding InsertPosition. A table reads and writes itself as a
// table row file: one ';'-separated line per row, optionally enciphered.
#pragma once

#include "KeptMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

// The values a caller hands to a row: nothing (null: the cells of that kind
// are left as they are, or zero / absent in a new row), a C array, a vector,
// a std::array or a span. The row never reads more values than were passed:
// cells past the last value become 0 (0.0 for reals, absent for texts).
// A bare pointer carries no length; it is taken on trust for a whole row and
// kept only for callers that still pass one.
template <class T>
class CellValues {
public:
    static constexpr std::size_t Unsized = static_cast<std::size_t>(-1);

    CellValues(std::nullptr_t) {}
    template <class R>
        requires std::ranges::contiguous_range<R> && std::ranges::sized_range<R> &&
                 std::is_same_v<std::remove_cv_t<std::ranges::range_value_t<R>>, std::remove_cv_t<T>>
    CellValues(const R& values)
        : data_(std::ranges::data(values)), size_(static_cast<std::size_t>(std::ranges::size(values))), given_(true)
    {
    }
    template <class P>
        requires std::is_pointer_v<std::remove_cvref_t<P>> &&
                 std::is_convertible_v<std::remove_cvref_t<P>, const T*>
    CellValues(P&& values) : data_(values), size_(Unsized), given_(values != nullptr)
    {
    }

    bool Given() const { return given_; }
    // Value k, or the kind's zero past the values passed.
    T At(std::size_t k) const { return k < size_ ? data_[k] : T{}; }
    std::size_t Size() const { return size_; }
    // The values passed (Size() of them when sized).
    const T* Data() const { return data_; }
    // Appends the first n values to cells, zeros past the values passed
    // (none at all when no values are given).
    template <class Cells>
    void AppendTo(Cells& cells, std::size_t n) const
    {
        const std::size_t given = given_ ? std::min(size_, n) : 0;
        cells.insert(cells.end(), data_, data_ + given);
        cells.resize(cells.size() + (n - given));
    }

private:
    const T* data_ = nullptr;
    std::size_t size_ = 0;
    bool given_ = false;
};

// The cells of one kind of one row, indexed like the vector they once were
// and convertible to one; read-only through a const row. They stay valid
// until the table changes size.
template <class T>
class RowCells {
public:
    RowCells() = default;
    RowCells(T* data, std::size_t size) : data_(data), size_(size) {}

    T& operator[](std::size_t k) { return data_[k]; }
    const T& operator[](std::size_t k) const { return data_[k]; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }
    friend bool operator==(const RowCells& a, const std::vector<T>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

// One row of a table: its cells live in the table's storage (a row of a
// table is a view of them), or, for a row made on its own, in the row. A
// copy is always a row of its own. An absent text (std::nullopt) differs
// from an empty one.
class Qelalkio {
public:
    Qelalkio(int textCount, int realCount, int intCount, CellValues<const char*> texts,
             CellValues<double> reals, CellValues<int> ints);
    Qelalkio(const Qelalkio& other);
    // Copies the cell values (as many as both rows have).
    Qelalkio& operator=(const Qelalkio& other);
    ~Qelalkio();

    // Replaces the cells of every kind whose values are given; a null entry
    // among the texts makes that text absent; cells past the values given
    // become zero or absent. Returns 0.
    int SetCells(CellValues<const char*> texts, CellValues<double> reals, CellValues<int> ints);

    RowCells<std::optional<std::string>> texts;
    RowCells<double> reals;
    RowCells<int> ints;

private:
    friend class Qelvektori;
    friend class QelalkioSlots;
    Qelalkio() = default;  // a view, linked by its table
    struct Own;
    std::unique_ptr<Own> own_;
};

// Row i of a table as a subclass reaches it: rows_[i] is a pointer to it.
// The views of a large table lie in kept memory (see KeptMemory.h).
class QelalkioSlots {
public:
    QelalkioSlots() = default;
    ~QelalkioSlots() { Reset(0); }
    QelalkioSlots(const QelalkioSlots&) = delete;
    QelalkioSlots& operator=(const QelalkioSlots&) = delete;
    Qelalkio* operator[](std::size_t i) const { return &views_[i]; }

private:
    friend class Qelvektori;
    // Replaces the views by count new (unlinked) ones.
    void Reset(std::size_t count);
    Qelalkio* views_ = nullptr;
    std::size_t count_ = 0;
};

class Qelvektori {
public:
    Qelvektori(int capacity, int growthStep);
    virtual ~Qelvektori();
    Qelvektori(const Qelvektori&) = delete;
    Qelvektori& operator=(const Qelvektori&) = delete;

    // Where a new row goes (0..rowCount). The base appends; subclasses return
    // the position of the first row whose key is greater than the new row's.
    // The new row is not yet one of rows 0..rowCount-1.
    virtual int InsertPosition(const Qelalkio& row) const;
    // The setting InsertPosition orders by (a sort order), 0 when it orders
    // by the rows alone: rows kept from an earlier read of a file are put
    // back only while it is the same.
    virtual int InsertOrder() const { return 0; }

    // Note the order: texts, integers, reals. Resets the real decimals to 3
    // and builds the default field order (texts, integers, reals). Rows the
    // table holds keep their cells as far as the new counts reach (new cells
    // are zero or absent). Returns 0.
    int SetColumns(int textCount, int intCount, int realCount);
    // Copies an order [n, kind 1, ..., kind n]; null rebuilds the default
    // order; n <= 0 leaves the table without an order.
    void SetFieldOrder(const int* order);

    // The row's text, or null when out of range or absent. Valid until that
    // row is changed or a row is added or deleted.
    const char* GetText(int row, int column) const
    {
        if (row < 0 || row >= rowCount || column < 0 || column >= textCount_)
            return nullptr;
        const auto& t = texts_[Cell(row, textCount_, column)];
        return t ? t->c_str() : nullptr;
    }
    double GetReal(int row, int column) const
    {
        if (row < 0 || row >= rowCount || column < 0 || column >= realCount_)
            return 0.0;
        return reals_[Cell(row, realCount_, column)];
    }
    int GetInt(int row, int column) const
    {
        if (row < 0 || row >= rowCount || column < 0 || column >= intCount_)
            return 0;
        return ints_[Cell(row, intCount_, column)];
    }
    // Sets one real cell; out of range nothing happens.
    void SetReal(int row, int column, double value)
    {
        if (row < 0 || row >= rowCount || column < 0 || column >= realCount_)
            return;
        ++changes_;
        reals_[Cell(row, realCount_, column)] = value;
    }
    // The row, or null when out of range. Valid until a row is added or
    // deleted (rows share the table's storage).
    const Qelalkio* Row(int row) const;

    // Adds a row at InsertPosition; returns its index, or -1 when the table
    // has a capacity of 0 or less. Each kind of values may be null (zero or
    // absent cells) or shorter than the table's columns: the cells past the
    // values passed are zero (texts absent); values beyond the columns are
    // not read.
    int AddRow(CellValues<const char*> texts, CellValues<double> reals, CellValues<int> ints);
    // Adds `rows` rows of numbers to a table without text cells: reals and
    // ints hold their cells row by row, as many per row as the table has
    // columns of each kind. Only while AddRow would put each of them after
    // the rows before it (as its InsertPosition says): then the table ends
    // as AddRow one by one leaves it, and true; otherwise nothing is added
    // and false.
    bool AppendRows(const double* reals, const int* ints, int rows);
    // The same for a table with text cells: texts holds the rows' text cells
    // row by row (each present).
    bool AppendRows(const std::string* texts, const double* reals, const int* ints, int rows);
    // The same with every row of a table of the same layout, in its order.
    bool AppendRowsOf(const Qelvektori& from);
    // Replaces the cells of a row in range, as Qelalkio::SetCells does; out
    // of range nothing happens.
    void SetRow(int row, CellValues<const char*> texts, CellValues<double> reals, CellValues<int> ints);
    int DeleteRow(int row);
    // Deletes every row r with marked[r] true in one pass (rows past the
    // list stay); the others keep their order. Returns how many went.
    int DeleteMarkedRows(const std::vector<bool>& marked);
    // Deletes every row and lifts the block of an incomplete read.
    // Subclasses that keep state about their rows (a current row, caches)
    // reset it here, so that every clear (ReadFile's too) resets it.
    virtual int Clear();
    // Where the last row that AddRow added went.
    int LastAddedRow() const { return lastAddedRow_; }
    // Makes room for this many rows in all, so that adding rows up to that
    // count moves no storage (storage that must grow takes at least twice
    // its size, so that reserving row after row moves little). The rows and
    // their cells stay; rows reached through Row() must be looked up again.
    void ReserveRows(int rows);

    // Reads a table row file. Returns 0, -1 when the file cannot be opened,
    // or the negative code of the first bad line (RefusedLine for a line
    // that splits but that LineProblem refuses). Lines are read whole. The
    // file's comment lines ("//") are kept, in their order, for WriteFile.
    int ReadFile(const std::string& path, int clearFirst);
    static constexpr int RefusedLine = -6;
    // Writes the rows to path (or the current file name when null) through a
    // temporary file: the cipher header when enciphered, the comment lines
    // of the file the table was read from, then one line per row. Returns 0,
    // -1 when the file cannot be written, -3 when the table's last read from
    // that same file was incomplete (writing it back would lose the rows
    // that were not read; Clear() lifts the block) or read nothing of it
    // (UnreadReason, also WriteError then), -4 when LineProblem
    // refuses the line of a row (WriteError() names it), -5 when
    // ContentProblem refuses the rows as a whole (WriteError() says why, as
    // a clause: "it would be left as a library that holds no section, ...");
    // the file is then not touched.
    int WriteFile(const char* path);
    // Why the last WriteFile refused (naming the row), "" otherwise.
    const std::string& WriteError() const { return writeError_; }
    // Why the rows as a whole cannot be this table's file ("" when they
    // can), as a clause after the file ("holds no section"): a library
    // whose file must hold something says so. WriteFile writes no file it
    // refuses, and the start-up check holds the file read to the same rule.
    virtual std::string ContentProblem() const;
    // Why a line of this table's file cannot be one of its rows ("" when it
    // can), asked of every line that splits, with the row it gave (not in
    // the table): a table whose rows have limits of their own says so. The
    // read stops at a refused line as at one that does not split, and
    // WriteFile writes no row whose line it refuses, so that what one writes
    // the other reads.
    virtual std::string LineProblem(const std::string& line, const Qelalkio& row) const;
    // Why the line cannot be a row of this table: the splitter's reason, a
    // NUL byte, or LineProblem; "" when it would be read as a row.
    std::string TextLineProblem(const std::string& line) const;
    // How a row's reals are written: with their columns' decimals
    // (realDecimals), or as a file that must give back every value writes
    // them, with more decimals where a value needs them to read back as the
    // same number (num::exactFixed).
    enum class Digits { Declared, ReadBack };
    // The row's line; returns its length, 0 for a row out of range or a
    // table without field order (out is then left alone).
    int FormatRow(int row, std::string* out, Digits digits = Digits::Declared) const;
    // Parses one line with the field order and adds it: 1, or the negative
    // code of the field splitter (an empty line, a fraction in an integer
    // field: SplitFields), or NulInLine for a line holding a NUL byte (a
    // cell cannot hold one: it would be cut there and saved so).
    int AddRowFromText(const std::string& line);
    static constexpr int NulInLine = -5;

    int TextCount() const { return textCount_; }
    int RealCount() const { return realCount_; }
    int IntCount() const { return intCount_; }
    int Capacity() const { return capacity_; }
    // Grows at every change of the table through its own functions (its
    // columns, rows or cells): a reader that kept the figure knows whether
    // the table is still as it read it. (A subclass that writes its rows'
    // cells itself counts the change itself.)
    std::uint64_t Changes() const { return changes_; }

    const std::string& FileName() const { return fileName_; }
    const std::string& FileDate() const { return fileDate_; }
    // True when the last ReadFile stopped before the end of its file (a bad
    // line, a row that could not be added, or the line limit).
    bool ReadIncomplete() const { return readIncomplete_; }
    // Why the last ReadFile stopped at a bad line, naming the file and the
    // line ("" when it read every line).
    const std::string& ReadError() const { return readError_; }
    // Why the last ReadFile read nothing of a file that is there (larger
    // than textfile::MostFileBytes, no regular file, not readable, stopped
    // on request), naming the file; "" when it read its file or found none.
    // The table then never replaces that file: WriteFile gives -3 with
    // this reason as WriteError.
    const std::string& UnreadReason() const { return unreadReason_; }
    // Where and why the last ReadFile stopped early: the line (from 1; 0
    // when it read every line), the line as read, and the reason (the
    // splitter's, LineProblem's, or the line limit).
    struct ReadStop {
        int line = 0;
        std::string text;
        std::string reason;
    };
    const ReadStop& ReadStopped() const { return readStop_; }

    // Public state, as the callers use it.
    int rowCount = 0;
    int maxLinesToRead = 1000;
    char separator = ';';
    int cipherFlag = 0;
    std::vector<int> realDecimals;  // per real column, 3; negative = "%E"
    // Keeps the lines and rows of the last whole read (ReadFile with
    // clearFirst 1 of a file of at most LastReadLineLimit lines), so that
    // reading the same unchanged file again puts the rows back without
    // parsing them: for tables read again and again, as the libraries are
    // at every rebuild of the model.
    bool keepLastRead = false;
    static constexpr std::size_t LastReadLineLimit = 20000;

    // The field order [n, kinds...] (empty: none).
    const std::vector<int>& FieldOrder() const { return fieldOrder_; }

protected:
    QelalkioSlots rows_;  // rows_[i] for i < rowCount
    std::uint64_t changes_ = 0;

    // For a table read again and again from one file and pruned after each
    // read (a library at every rebuild of the model): ReadFile(path, 1), then
    // prune(). Both are skipped when they would give what an earlier kept
    // read and prune of the same file gave: mayKeep, that read (this file's
    // last kept read, keepLastRead) was of the file's present held lines,
    // and pruneKey (every setting prune reads) is the key of its prune. The
    // table then takes the rows that prune left (unless it holds them
    // already) and the read state as the read leaves it (file name and
    // date, incomplete read, cipher flag). Clear() is not called then: only
    // for tables whose Clear keeps nothing but the rows. Returns what
    // ReadFile returns.
    int RereadPruned(const std::string& path, const std::vector<double>& pruneKey, bool mayKeep,
                     const std::function<void()>& prune);

private:
    static std::size_t Cell(int row, int width, int column)
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
    }
    void Grow();
    // Makes room for row slot `slot` (cells zero / absent) and links its view.
    void PrepareSlot(int slot);
    void LinkView(std::size_t slot);
    void RelinkAll();
    // LinkView of the slots first .. last - 1 whose cells all lie in the
    // table's storage.
    void LinkFullViews(std::size_t first, std::size_t last);
    // Moves the cells of row `from` to row `to` (to < from), shifting the
    // rows between down by one.
    void MoveRow(int from, int to);

    // Cells of row r: texts_[r * textCount_ ...], reals_[r * realCount_ ...], ints_[...].
    // Those of a large table lie in kept memory (see KeptMemory.h).
    using TextCells = std::vector<std::optional<std::string>, keptmemory::Allocator<std::optional<std::string>>>;
    using RealCells = std::vector<double, keptmemory::Allocator<double>>;
    using IntCells = std::vector<int, keptmemory::Allocator<int>>;
    TextCells texts_;
    RealCells reals_;
    IntCells ints_;
    const void* linkedTexts_ = nullptr;
    const void* linkedReals_ = nullptr;
    const void* linkedInts_ = nullptr;
    int lastAddedRow_ = -1;
    std::vector<std::string> scratchTexts_;  // AddRowFromText's fields
    std::vector<double> scratchReals_;
    std::vector<int> scratchInts_;
    std::vector<const char*> scratchTextPointers_;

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
    std::string unreadFile_;      // a file there that the last read could not read
    std::string unreadReason_;
    std::string readError_;
    ReadStop readStop_;
    std::string writeError_;
    std::vector<std::string> comments_;  // the comment lines of the file read

    // Sets the read state of a read of path that stopped at a line.
    void StopRead(const std::string& path, int line, const std::string& text, const std::string& reason);

    struct LastRead {
        std::string path;
        std::shared_ptr<const std::vector<std::string>> lines;  // the held content read
        char separator = ';';
        int maxLinesToRead = 0;
        std::vector<int> fieldOrder;
        int textCount = 0, realCount = 0, intCount = 0;
        int order = 0;  // InsertOrder() of the read
        int rows = 0;
        TextCells texts;
        RealCells reals;
        IntCells ints;
        int capacity = 0;
        int lastAddedRow = -1;
        bool readIncomplete = false;
        std::string readError;
        ReadStop readStop;
        std::vector<std::string> comments;
        int cipherFlag = 0;
        int result = 0;
        std::time_t modified = 0;  // the file's time and its date text
        std::string fileDate;
        // The rows RereadPruned left after this read, and its prune key.
        struct Pruned {
            std::vector<double> key;
            int rows = 0;
            TextCells texts;
            RealCells reals;
            IntCells ints;
        };
        std::unique_ptr<Pruned> pruned;
    };
    // Whether lastRead_ read these lines of path as the table reads now.
    bool LastReadMatches(const std::string& path, const std::vector<std::string>& lines,
                         const std::shared_ptr<const std::vector<std::string>>& held) const;
    // The date text of a file time (that of lastRead_ when it is the same).
    std::string DateText(std::time_t modified) const;
    // Whether the table holds exactly these rows, cell by cell (reals bit by
    // bit).
    bool HoldsRows(const LastRead::Pruned& rows) const;
    // Puts back the rows and read state of lastRead_; returns its result.
    int RestoreLastRead();
    // Makes these cells the table's rows.
    void PutRows(const TextCells& texts, const RealCells& reals, const IntCells& ints, int rows);
    // Puts back the read state of lastRead_ but not its rows.
    void RestoreReadState();
    // Makes the kept read of path lastRead_ (none when there is none); a
    // kept read of another file goes to the earlier reads.
    void TakeKeptRead(const std::string& path);
    std::unique_ptr<LastRead> lastRead_;
    // Kept reads of other files, the latest first: a table that goes back
    // to a file it read before (the library of another material, then its
    // own again) puts that file's rows back without parsing them while the
    // file is unchanged.
    std::vector<std::unique_ptr<LastRead>> earlierReads_;
    static constexpr std::size_t EarlierReadLimit = 4;
};
