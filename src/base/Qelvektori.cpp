/*
 * Keeps a table of rows whose text, real and integer cells lie in three flat vectors, row after
 * row, and reads and writes it as a text file. Rows are handed out as Qelalkio views that point
 * into those vectors, so whatever reallocates a vector or replaces the view array must relink the
 * views. SetColumns comes first and resets the field order, which then steers how a line is split
 * and formatted. Reading turns lines into rows through AddRowFromText and AddRow, and can keep the
 * result to put it back when the same lines come again. What a read leaves unfinished makes
 * WriteFile refuse that path.
 */
#include "Qelvektori.h"

#include <memory>

#include "TextParsing.h"
#include "Qelkryptaus.h"
#include "numbers.h"
#include "textfile.h"
#include "heldfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

// Cells of a row that stands alone, outside a table. The members texts, reals and ints point into
// these vectors, so the vectors are sized in the constructors and must not be resized afterwards.
struct Qelalkio::Own {
    std::vector<std::optional<std::string>> texts;
    std::vector<double> reals;
    std::vector<int> ints;
};

namespace {

// A column count below zero counts as none, so the width products used throughout never wrap round
// to a huge size.
std::size_t count(int n)
{
    return static_cast<std::size_t>(n > 0 ? n : 0);
}

// Values that were not given leave the cells as they are, which is how one kind of cell is set
// without touching the others. With three cells and the values 5 and 7 the result is 5, 7, 0;
// values beyond the last cell are dropped.
template <class T>
void fill(RowCells<T>& cells, const CellValues<T>& values)
{
    if (!values.Given())
        return;
    // The values passed, then zeros.
    const std::size_t given = std::min(cells.size(), values.Size());
    std::copy_n(values.Data(), given, cells.data());
    std::fill(cells.data() + given, cells.data() + cells.size(), T{});
}

} // namespace

// The vectors get their final size before the spans are aimed at them. Cells for which nothing is
// given stay absent (texts) or zero (numbers).
Qelalkio::Qelalkio(int textCount, int realCount, int intCount, CellValues<const char*> t,
                   CellValues<double> r, CellValues<int> i)
    : own_(std::make_unique<Own>())
{
    own_->texts.resize(count(textCount));
    own_->reals.assign(count(realCount), 0.0);
    own_->ints.assign(count(intCount), 0);
    texts = {own_->texts.data(), own_->texts.size()};
    reals = {own_->reals.data(), own_->reals.size()};
    ints = {own_->ints.data(), own_->ints.size()};
    SetCells(t, r, i);
}

// Copies the cells themselves into storage of its own, so a copy taken from a table row stays
// valid when the table moves or drops that row.
Qelalkio::Qelalkio(const Qelalkio& other)
    : own_(std::make_unique<Own>())
{
    own_->texts.assign(other.texts.begin(), other.texts.end());
    own_->reals.assign(other.reals.begin(), other.reals.end());
    own_->ints.assign(other.ints.begin(), other.ints.end());
    texts = {own_->texts.data(), own_->texts.size()};
    reals = {own_->reals.data(), own_->reals.size()};
    ints = {own_->ints.data(), own_->ints.size()};
}

// Writes into the cells this row already has and never changes their number; on a table's view it
// therefore changes the table. Surplus source cells are dropped, and cells the source lacks keep
// their old value: three reals assigned from two keep the third.
Qelalkio& Qelalkio::operator=(const Qelalkio& other)
{
    if (this != &other) {
        std::copy_n(other.texts.begin(), std::min(texts.size(), other.texts.size()), texts.begin());
        std::copy_n(other.reals.begin(), std::min(reals.size(), other.reals.size()), reals.begin());
        std::copy_n(other.ints.begin(), std::min(ints.size(), other.ints.size()), ints.begin());
    }
    return *this;
}

Qelalkio::~Qelalkio() = default;

// A null pointer makes a text cell absent, which FormatRow writes as "?"; an empty string is a
// text that is present. The return value is 0 in every case.
int Qelalkio::SetCells(CellValues<const char*> t, CellValues<double> r, CellValues<int> i)
{
    if (t.Given())
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const char* text = t.At(k);
            if (text)
                texts[k] = text;
            else
                texts[k].reset();
        }
    fill(reals, r);
    fill(ints, i);
    return 0;
}

// Replaces the whole view array by count blank views. Nothing is carried over, so the caller has
// to link the views again, and pointers to the old views are dead after the call.
void QelalkioSlots::Reset(std::size_t count)
{
    // The new views first: when there is no memory for them the old stay.
    Qelalkio* views = nullptr;
    if (count > 0) {
        views = static_cast<Qelalkio*>(keptmemory::Take(count * sizeof(Qelalkio)));
        for (std::size_t k = 0; k < count; ++k)
            new (views + k) Qelalkio();
    }
    // The views were built by placement new in raw memory, so each is destroyed by hand before the
    // block goes back with the same byte size it was taken with.
    for (std::size_t k = count_; k > 0; --k)
        views_[k - 1].~Qelalkio();
    if (views_)
        keptmemory::Give(views_, count_ * sizeof(Qelalkio));
    views_ = views;
    count_ = count;
}

Qelvektori::Qelvektori(int capacity, int growthStep)
    : capacity_(capacity)
    , growthStep_(growthStep)
{
}

Qelvektori::~Qelvektori() = default;

// Puts a new row last. AddRow and AppendRows also cope with an earlier position, and both ask
// while rowCount counts only the rows before the new one.
int Qelvektori::InsertPosition(const Qelalkio&) const
{
    return rowCount;
}

// The arguments run text, integer, real, unlike the Qelalkio constructor, which takes reals before
// integers. Existing rows keep the columns that fit both layouts, new columns start absent or
// zero. The decimals go back to 3 and the field order to its default, so settings of one's own
// must follow this call.
int Qelvektori::SetColumns(int textCount, int intCount, int realCount)
{
    ++changes_;
    const std::size_t oldT = count(textCount_), oldR = count(realCount_), oldI = count(intCount_);
    const std::size_t newT = count(textCount), newR = count(realCount), newI = count(intCount);
    textCount_ = textCount;
    intCount_ = intCount;
    realCount_ = realCount;
    // Every row starts at row times width, so a new width moves all rows but the first: going from
    // 2 to 3 reals, the first real of row 1 moves from index 2 to index 3.
    if (rowCount > 0 && (oldT != newT || oldR != newR || oldI != newI)) {
        // Lay the rows out again at the new widths.
        const std::size_t rows = static_cast<std::size_t>(rowCount);
        TextCells t(rows * newT);
        RealCells r(rows * newR, 0.0);
        IntCells i(rows * newI, 0);
        for (std::size_t row = 0; row < rows; ++row) {
            for (std::size_t k = 0; k < std::min(oldT, newT); ++k)
                t[row * newT + k] = std::move(texts_[row * oldT + k]);
            for (std::size_t k = 0; k < std::min(oldR, newR); ++k)
                r[row * newR + k] = reals_[row * oldR + k];
            for (std::size_t k = 0; k < std::min(oldI, newI); ++k)
                i[row * newI + k] = ints_[row * oldI + k];
        }
        texts_ = std::move(t);
        reals_ = std::move(r);
        ints_ = std::move(i);
    } else if (rowCount == 0) {
        texts_.clear();
        reals_.clear();
        ints_.clear();
    }
    RelinkAll();
    realDecimals.assign(newR, 3);
    SetFieldOrder(nullptr);
    return 0;
}

// The first element is the number of fields, the kinds follow. Without an order the fields are
// texts, integers, reals and a closing 0: one text, two integers and one real give 4, text, int,
// int, real, 0. A given array must hold order[0] + 1 elements. A count of 0 or less leaves the
// order empty, and then FormatRow writes nothing and lines are not split.
void Qelvektori::SetFieldOrder(const int* order)
{
    fieldOrder_.clear();
    if (!order) {
        fieldOrder_.push_back(textCount_ + intCount_ + realCount_);
        for (int k = 0; k < textCount_; ++k)
            fieldOrder_.push_back(FieldText);
        for (int k = 0; k < intCount_; ++k)
            fieldOrder_.push_back(FieldInt);
        for (int k = 0; k < realCount_; ++k)
            fieldOrder_.push_back(FieldReal);
        fieldOrder_.push_back(0);
        return;
    }
    if (order[0] <= 0)
        return;
    fieldOrder_.assign(order, order + order[0] + 1);
}

// Points the view of a slot at its cells, or makes it empty when the vector does not reach the end
// of the slot. Slot 2 at width 3 covers cells 6 to 8 and needs at least 9 cells.
void Qelvektori::LinkView(std::size_t slot)
{
    Qelalkio& v = rows_.views_[slot];
    auto link = [slot](auto& cells, auto& view, std::size_t width) {
        if ((slot + 1) * width <= cells.size())
            view = {cells.data() + slot * width, width};
        else
            view = {};
    };
    link(texts_, v.texts, count(textCount_));
    link(reals_, v.reals, count(realCount_));
    link(ints_, v.ints, count(intCount_));
}

// Links one slot more than there are rows, because AddRow fills the slot at rowCount before it
// counts the row. The data pointers noted at the end let later calls notice that a vector has
// moved.
void Qelvektori::RelinkAll()
{
    const std::size_t rows = std::min(rows_.count_, static_cast<std::size_t>(rowCount) + 1);
    for (std::size_t k = 0; k < rows; ++k)
        LinkView(k);
    linkedTexts_ = texts_.data();
    linkedReals_ = reals_.data();
    linkedInts_ = ints_.data();
}

// Makes the slot after the last row ready to be filled: cells present and blank, a view for it,
// and all views linked if storage moved. The slot must equal rowCount, as RelinkAll covers no slot
// beyond that.
void Qelvektori::PrepareSlot(int slot)
{
    const std::size_t s = static_cast<std::size_t>(slot);
    const std::size_t nt = count(textCount_), nr = count(realCount_), ni = count(intCount_);
    // The slot's cells start zero and absent (a deleted row may have left
    // values there).
    if (texts_.size() == s * nt && reals_.size() == s * nr && ints_.size() == s * ni) {
        // The usual case: the slot follows the last row's cells.
        if (nt != 0)
            texts_.resize((s + 1) * nt);
        reals_.resize(reals_.size() + nr);
        ints_.resize(ints_.size() + ni);
    } else {
        // Cutting back to the rows first and growing afterwards makes the slot's cells new ones;
        // growing alone would keep leftovers.
        texts_.resize(s * nt);
        reals_.resize(s * nr);
        ints_.resize(s * ni);
        texts_.resize((s + 1) * nt);
        reals_.resize((s + 1) * nr, 0.0);
        ints_.resize((s + 1) * ni, 0);
    }
    if (s >= rows_.count_) {
        // The view count doubles from 16 until the slot fits: slot 40 in a table without views
        // goes 16, 32, 64.
        std::size_t capacity = rows_.count_ ? rows_.count_ : 16;
        while (capacity <= s)
            capacity *= 2;
        // Views are relinked below, so the old ones need not be copied.
        rows_.Reset(capacity);
        // The new views are blank, so the noted pointers are cleared to make the comparison below
        // relink every row.
        linkedTexts_ = linkedReals_ = linkedInts_ = nullptr;
    }
    if (linkedTexts_ != texts_.data() || linkedReals_ != reals_.data() || linkedInts_ != ints_.data())
        RelinkAll();
    LinkView(s);
}

// Lifts row from up to place to, which must not lie after it, and shifts the rows between down by
// one: moving row 4 to 1 gives 0, 4, 1, 2, 3. Only cell contents move; the views stay with their
// slots and need no relinking.
void Qelvektori::MoveRow(int from, int to)
{
    ++changes_;
    auto rotate = [from, to](auto& cells, std::size_t width) {
        if (width == 0)
            return;
        auto first = cells.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(to) * width);
        auto middle = cells.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(from) * width);
        std::rotate(first, middle, middle + static_cast<std::ptrdiff_t>(width));
    };
    rotate(texts_, count(textCount_));
    rotate(reals_, count(realCount_));
    rotate(ints_, count(intCount_));
}

// Null outside the rows. The view belongs to the position, so after an insertion or deletion
// before it the same pointer shows another row, and it dies when the view array is replaced.
const Qelalkio* Qelvektori::Row(int row) const
{
    if (row < 0 || row >= rowCount)
        return nullptr;
    return rows_[static_cast<std::size_t>(row)];
}

// Raises only the number that stands for the capacity; no storage is reserved here. A step of 0 or
// less counts as 1, so the capacity always rises.
void Qelvektori::Grow()
{
    capacity_ += growthStep_ > 0 ? growthStep_ : 1;
}

// Fills the slot after the last row, asks InsertPosition where the row belongs, and rotates it
// there. Gives the row's final position, or -1 when the capacity is 0 or less. The change count
// goes up even then.
int Qelvektori::AddRow(CellValues<const char*> texts, CellValues<double> reals, CellValues<int> ints)
{
    ++changes_;
    if (capacity_ <= 0)
        return -1;
    // One place is kept spare: with capacity 10 the ninth row still fits, and the tenth, added at
    // rowCount 9, makes it grow.
    if (rowCount > capacity_ - 2)
        Grow();
    const std::size_t s = static_cast<std::size_t>(rowCount);
    const std::size_t nr = count(realCount_), ni = count(intCount_);
    // The short way holds only without text cells, with the number vectors ending exactly at the
    // last row and a view already there for the slot. Leftover cells would make the appended ones
    // land in the wrong row.
    if (textCount_ <= 0 && texts_.empty() && reals_.size() == s * nr && ints_.size() == s * ni &&
        s < rows_.count_) {
        // The usual row of numbers after the last row: its cells are
        // appended as they are given (zero past the values passed).
        reals.AppendTo(reals_, nr);
        ints.AppendTo(ints_, ni);
        if (linkedReals_ != reals_.data() || linkedInts_ != ints_.data() ||
            linkedTexts_ != texts_.data())
            RelinkAll();
        else
            LinkView(s);
    } else {
        PrepareSlot(rowCount);
        rows_[s]->SetCells(texts, reals, ints);
    }
    Qelalkio& row = *rows_[s];
    // rowCount is still the old count here, so a position equal to it means last; a position out
    // of range is taken as last too.
    int pos = InsertPosition(row);
    if (pos < 0 || pos > rowCount)
        pos = rowCount;
    if (pos < rowCount)
        MoveRow(rowCount, pos);
    ++rowCount;
    lastAddedRow_ = pos;
    return pos;
}

// Links without the size check of LinkView, so the vectors must already hold all rows before last.
void Qelvektori::LinkFullViews(std::size_t first, std::size_t last)
{
    const std::size_t nt = count(textCount_), nr = count(realCount_), ni = count(intCount_);
    for (std::size_t k = first; k < last; ++k) {
        Qelalkio& v = rows_.views_[k];
        v.texts = {texts_.data() + k * nt, nt};
        v.reals = {reals_.data() + k * nr, nr};
        v.ints = {ints_.data() + k * ni, ni};
    }
}

// For tables without text columns. With texts it appends nothing and gives true only when there
// was nothing to append.
bool Qelvektori::AppendRows(const double* reals, const int* ints, int rows)
{
    if (textCount_ > 0 || !texts_.empty())
        return rows <= 0;
    return AppendRows(nullptr, reals, ints, rows);
}

// Appends many rows at once, all or none: on false the rows and the capacity are as before. The
// arrays hold the cells row after row, rows times width of each kind, and must not lie in this
// table's own vectors, which may move while they grow.
bool Qelvektori::AppendRows(const std::string* texts, const double* reals, const int* ints, int rows)
{
    ++changes_;
    if (rows <= 0)
        return true;
    const std::size_t s = static_cast<std::size_t>(rowCount);
    const std::size_t nt = count(textCount_), nr = count(realCount_), ni = count(intCount_);
    const std::size_t r = static_cast<std::size_t>(rows);
    if (capacity_ <= 0 || texts_.size() != s * nt || reals_.size() != s * nr || ints_.size() != s * ni ||
        (nt > 0 && !texts))
        return false;
    // The capacity as AddRow grows it row by row.
    int capacity = capacity_;
    // With capacity 10, step 5 and 8 rows, three more rows go: 8 fits, 9 raises it to 15, 10 fits.
    // The sum stays in a local variable until the rows are accepted.
    for (int k = 0; k < rows; ++k)
        if (rowCount + k > capacity - 2)
            capacity += growthStep_ > 0 ? growthStep_ : 1;
    if (rows_.count_ < s + r + 1)
        ReserveRows(rowCount + rows);
    const void* const oldTexts = texts_.data();
    const void* const oldReals = reals_.data();
    const void* const oldInts = ints_.data();
    if (nt > 0)
        texts_.insert(texts_.end(), texts, texts + r * nt);
    reals_.insert(reals_.end(), reals, reals + r * nr);
    ints_.insert(ints_.end(), ints, ints + r * ni);
    // If the storage stayed put and the old views were linked to it, only the new rows need views;
    // otherwise all are linked again.
    if (oldTexts != texts_.data() || oldReals != reals_.data() || oldInts != ints_.data() ||
        linkedTexts_ != oldTexts || linkedReals_ != oldReals || linkedInts_ != oldInts) {
        LinkFullViews(0, s + r);
        linkedTexts_ = texts_.data();
        linkedReals_ = reals_.data();
        linkedInts_ = ints_.data();
    } else {
        LinkFullViews(s, s + r);
    }
    LinkView(s + r);  // the slot of the next row
    // Each row where AddRow would put it: after the rows before it.
    for (std::size_t k = 0; k < r; ++k) {
        // InsertPosition must see the table as it would be when this row is added alone, so
        // rowCount is set to the rows before it for each question.
        rowCount = static_cast<int>(s + k);
        const int pos = InsertPosition(*rows_[s + k]);
        // A row that belongs earlier cannot simply be appended. The cells are cut back to the old
        // rows and the old count is restored before giving up.
        if (pos >= 0 && pos < rowCount) {
            texts_.resize(s * nt);
            reals_.resize(s * nr);
            ints_.resize(s * ni);
            rowCount = static_cast<int>(s);
            RelinkAll();
            return false;
        }
    }
    rowCount = static_cast<int>(s + r);
    capacity_ = capacity;
    lastAddedRow_ = rowCount - 1;
    return true;
}

// Takes over the rows of another table of the same number columns and no texts. The size checks
// refuse a source with cells left over after its last row, and the table itself is refused because
// it would be copying from vectors that grow.
bool Qelvektori::AppendRowsOf(const Qelvektori& from)
{
    const std::size_t rows = count(from.rowCount);
    if (&from == this || from.textCount_ > 0 || !from.texts_.empty() || from.realCount_ != realCount_ ||
        from.intCount_ != intCount_ || from.reals_.size() != rows * count(realCount_) ||
        from.ints_.size() != rows * count(intCount_))
        return false;
    return AppendRows(from.reals_.data(), from.ints_.data(), from.rowCount);
}

// The argument is the total number of rows wanted, not the number to add. rowCount stays, but
// storage and view array may move, so the views are relinked.
void Qelvektori::ReserveRows(int rows)
{
    if (rows <= 0)
        return;
    const std::size_t r = static_cast<std::size_t>(rows);
    // Storage that must grow grows at least to twice its size, so that
    // reserving row after row moves the rows only a few times.
    auto reserve = [r](auto& cells, std::size_t width) {
        const std::size_t need = r * width;
        // With room for 100 cells a need of 120 reserves 200, a need of 300 reserves 300.
        if (need > cells.capacity())
            cells.reserve(std::max(need, cells.capacity() == 0 ? need : 2 * cells.capacity()));
    };
    reserve(texts_, count(textCount_));
    reserve(reals_, count(realCount_));
    reserve(ints_, count(intCount_));
    // A view for every row and for the slot of the next one.
    if (r + 1 > rows_.count_)
        rows_.Reset(std::max(r + 1, rows_.count_ == 0 ? r + 1 : 2 * rows_.count_));
    RelinkAll();
}

// Kinds of values not given keep their cells. The row stays where it is: InsertPosition is not
// asked again, even if the new values would place it elsewhere.
void Qelvektori::SetRow(int row, CellValues<const char*> texts, CellValues<double> reals, CellValues<int> ints)
{
    if (row < 0 || row >= rowCount)
        return;
    ++changes_;
    rows_[static_cast<std::size_t>(row)]->SetCells(texts, reals, ints);
}

// Erasing does not reallocate, and view k keeps showing slot k, so the following rows move up
// under their views without relinking. Gives -1 for a row that does not exist.
int Qelvektori::DeleteRow(int row)
{
    if (row < 0 || row >= rowCount)
        return -1;
    ++changes_;
    auto erase = [row](auto& cells, std::size_t width) {
        auto first = cells.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * width);
        cells.erase(first, first + static_cast<std::ptrdiff_t>(width));
    };
    erase(texts_, count(textCount_));
    erase(reals_, count(realCount_));
    erase(ints_, count(intCount_));
    --rowCount;
    return 0;
}

// Closes the gaps in one pass, keeping the order, and gives the number of rows removed. With rows
// 0 to 4 and 1 and 3 marked, row 2 goes to 1 and row 4 to 2, so 3 stay and 2 is returned. Rows
// beyond the end of the marks are kept.
int Qelvektori::DeleteMarkedRows(const std::vector<bool>& marked)
{
    ++changes_;
    const std::size_t rows = static_cast<std::size_t>(rowCount);
    auto compact = [&](auto& cells, std::size_t width) {
        std::size_t to = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            if (r < marked.size() && marked[r])
                continue;
            // A row already in its place is skipped, since moving a string onto itself may lose
            // its text.
            if (to != r)
                std::move(cells.begin() + static_cast<std::ptrdiff_t>(r * width),
                          cells.begin() + static_cast<std::ptrdiff_t>((r + 1) * width),
                          cells.begin() + static_cast<std::ptrdiff_t>(to * width));
            ++to;
        }
        cells.resize(to * width);
        // The count grows for each kept row whatever the width, so it is right even for a table
        // without integer columns.
        return to;
    };
    compact(texts_, count(textCount_));
    compact(reals_, count(realCount_));
    const std::size_t kept = compact(ints_, count(intCount_));
    const int deleted = rowCount - static_cast<int>(kept);
    rowCount = static_cast<int>(kept);
    return deleted;
}

// Empties the rows, the comments and the notes on unfinished reads, so WriteFile no longer refuses
// a path because of them. Columns, field order, capacity, file name and kept reads stay.
int Qelvektori::Clear()
{
    ++changes_;
    // The storage is kept for the next rows.
    texts_.clear();
    reals_.clear();
    ints_.clear();
    rowCount = 0;
    readIncomplete_ = false;
    incompleteFile_.clear();
    unreadFile_.clear();
    unreadReason_.clear();
    comments_.clear();
    return 0;
}

// Gives the length of the line and stores it when out is given. For a missing row or an empty
// field order it gives 0 and leaves out untouched.
int Qelvektori::FormatRow(int row, std::string* out, Digits digits) const
{
    const Qelalkio* r = Row(row);
    if (!r || fieldOrder_.empty() || fieldOrder_[0] <= 0)
        return 0;
    std::string line;
    // Each kind has its own counter, so the order says only which kind comes next: text, real,
    // text takes texts 0, reals 0, texts 1. A field beyond the row's cells is written as "?" or
    // zero.
    std::size_t nt = 0, nr = 0, ni = 0;
    const int n = fieldOrder_[0];
    for (int k = 1; k <= n; ++k) {
        const int kind = fieldOrder_[static_cast<std::size_t>(k)];
        if (k > 1)
            line += separator;
        if (kind == FieldText) {
            const auto* t = nt < r->texts.size() ? &r->texts[nt] : nullptr;
            ++nt;
            line += (t && *t) ? **t : std::string("?");
        } else if (kind == FieldReal) {
            double v = nr < r->reals.size() ? r->reals[nr] : 0.0;
            // A column without a setting gets 3 decimals; in the usual mode a negative number of
            // decimals means scientific notation.
            int decimals = nr < realDecimals.size() ? realDecimals[nr] : 3;
            ++nr;
            if (digits == Digits::ReadBack)
                num::appendExactFixed(line, v, decimals);
            else
                line += decimals < 0 ? num::scientific(v) : num::fixed(v, decimals);
        } else if (kind == FieldInt) {
            line += std::to_string(ni < r->ints.size() ? r->ints[ni] : 0);
            ++ni;
        }
    }
    if (out)
        *out = line;
    return static_cast<int>(line.size());
}

// Gives 1 for an added row, 0 when AddRow takes none, or the code of the fault in the line.
// lastAddedRow_ then tells where the row went.
int Qelvektori::AddRowFromText(const std::string& line)
{
    // The texts go on as C strings, which end at the first NUL, so a text holding one would be cut
    // short without notice.
    if (line.find('\0') != std::string::npos)
        return NulInLine;
    // The parsed fields go through buffers kept for the next line.
    std::vector<std::string>& texts = scratchTexts_;
    std::vector<double>& reals = scratchReals_;
    std::vector<int>& ints = scratchInts_;
    texts.assign(count(textCount_), std::string());
    reals.assign(count(realCount_), 0.0);
    ints.assign(count(intCount_), 0);
    if (!fieldOrder_.empty()) {
        int rc = SplitFields(separator, line, fieldOrder_.data(), &texts, &reals, &ints, 0);
        if (rc != 0)
            return rc;
    }
    std::vector<const char*>& tp = scratchTextPointers_;
    // The pointers lead into the strings of texts, which must stay unchanged until AddRow has
    // copied them.
    tp.clear();
    for (int k = 0; k < textCount_; ++k)
        tp.push_back(texts[static_cast<std::size_t>(k)].c_str());
    if (AddRow(tp, reals, ints) < 0)
        return 0;
    return 1;
}

// With clearFirst 1 the table is emptied before the file is tried, so a failed read leaves it
// empty; otherwise the rows are added to those there. Gives -1 when the lines cannot be had, else
// the code of the line that stopped the read, with the rows before it kept. Stopping at
// maxLinesToRead leaves the result at 0; readIncomplete_ and readError_ tell of it.
int Qelvektori::ReadFile(const std::string& path, int clearFirst)
{
    if (clearFirst == 1)
        Clear();
    if (keepLastRead && clearFirst == 1)
        TakeKeptRead(path);
    // Rows kept after a pruning of the last read no longer tell what the
    // table holds (see RereadPruned).
    if (lastRead_)
        lastRead_->pruned.reset();
    std::time_t modified = 0;
    const std::shared_ptr<const std::vector<std::string>> held = textfile::heldLines(path, &modified);
    if (!held) {
        // Saved at once because the calls and string work below may change errno, and put back for
        // the caller before returning.
        const int error = errno;
        const textfile::ReadFailure& failure = textfile::lastReadFailure();
        cipherFlag = 0;
        lastRead_.reset();
        // A file that is there but was not read (too large, no regular
        // file, not readable, stopped on request) is never replaced by
        // what this table holds without it.
        if (!failure.missing()) {
            unreadFile_ = path;
            unreadReason_ = textfile::notReadText(path, "library", failure);
        }
        errno = error;
        return -1;
    }
    unreadFile_.clear();
    unreadReason_.clear();
    const std::vector<std::string>& lines = *held;
    fileName_ = path;
    fileDate_ = DateText(modified);
    readIncomplete_ = false;
    readError_.clear();
    readStop_ = ReadStop{};
    // The same lines read the same way give the same rows: they are put back
    // as the last read left them instead of being parsed again.
    const bool keep = keepLastRead && clearFirst == 1 && rowCount == 0 &&
                      lines.size() <= LastReadLineLimit;
    // Only a read into an empty table qualifies, as the stored rows would otherwise mix with
    // earlier ones. The lines may match although the file's time is new, so time and date are
    // brought up to date.
    if (keep && LastReadMatches(path, lines, held)) {
        lastRead_->modified = modified;
        lastRead_->fileDate = fileDate_;
        return RestoreLastRead();
    }
    if (!keep)
        lastRead_.reset();
    bool enciphered = false;
    Qelkryptaus cipher;  // deciphered line by line by the rule of ToPlainLines
    int result = 0;
    std::string plain;
    // The lines after the last line that gives a value (GivesNoValue: an
    // empty line, blanks, an indented comment), which a hand edit leaves at
    // the end of a file, are no rows; a comment line there is kept as every
    // comment line is. A file without a line that gives a value is read
    // line by line as it stands.
    std::size_t values = lines.size();
    {
        // A second cipher object, so that looking ahead does not touch the one the main loop uses.
        // The lines are deciphered from the end upwards, which needs each line to decipher the
        // same whatever came before it.
        Qelkryptaus look;
        const std::size_t first = !lines.empty() && look.TakeHeader(lines.front()) ? 1 : 0;
        for (; values > first; --values) {
            plain = lines[values - 1];
            if (first == 1)
                look.DecipherLine(plain);
            if (!GivesNoValue(plain))
                break;
        }
        // With rows at indexes 0 and 1 and blank lines at 2 and 3, values ends at 2 and the blanks
        // are passed over. If no line gives a value, all of them are read.
        if (values == first)
            values = lines.size();
    }
    std::size_t k = 0;
    for (; k < lines.size(); ++k) {
        if (k >= values && !IsCommentLine(lines[k]))
            continue;
        if (static_cast<int>(k) >= maxLinesToRead) {
            StopRead(path, static_cast<int>(k) + 1, "",
                     "the file has more than " + std::to_string(maxLinesToRead) +
                         " lines, the most this table reads");
            break;
        }
        const std::string* line = &lines[k];
        // A header is recognised only as the very first line, and it becomes neither a row nor a
        // comment.
        if (k == 0 && cipher.TakeHeader(*line)) {
            enciphered = true;
            continue;
        }
        // Tested before deciphering, because comments stand in plain text even in an enciphered
        // file; WriteFile writes them that way.
        if (IsCommentLine(*line)) {
            comments_.push_back(*line);
            continue;
        }
        if (enciphered) {
            plain = *line;
            cipher.DecipherLine(plain);
            line = &plain;
        }
        int rc = AddRowFromText(line->empty() ? std::string("\n") : *line);
        std::string refused;
        if (rc > 0) {
            // The row is checked as it was stored, at the place InsertPosition gave it, and taken
            // out again if refused.
            refused = LineProblem(*line, *Row(lastAddedRow_));
            if (!refused.empty()) {
                DeleteRow(lastAddedRow_);
                rc = RefusedLine;
            }
        }
        if (rc <= 0) {
            result = rc;
            StopRead(path, static_cast<int>(k) + 1, *line,
                     rc == RefusedLine             ? refused
                     : rc == NulInLine             ? "a field holds a NUL byte (character code 0)"
                     : !FieldCodeText(rc).empty() ? FieldCodeText(rc)
                                                   : "the row cannot be added");
            break;
        }
    }
    if (readIncomplete_)
        incompleteFile_ = path;
    cipherFlag = enciphered ? 1 : 0;
    // A read that stopped early is kept too, together with its stop and result, so repeating it
    // reports the same problem.
    if (keep) {
        auto read = std::make_unique<LastRead>();
        read->path = path;
        read->lines = held;
        read->separator = separator;
        read->maxLinesToRead = maxLinesToRead;
        read->fieldOrder = fieldOrder_;
        read->textCount = textCount_;
        read->realCount = realCount_;
        read->intCount = intCount_;
        read->order = InsertOrder();
        read->rows = rowCount;
        read->texts = texts_;
        read->reals = reals_;
        read->ints = ints_;
        read->capacity = capacity_;
        read->lastAddedRow = lastAddedRow_;
        read->readIncomplete = readIncomplete_;
        read->readError = readError_;
        read->readStop = readStop_;
        read->comments = comments_;
        read->cipherFlag = cipherFlag;
        read->result = result;
        read->modified = modified;
        read->fileDate = fileDate_;
        lastRead_ = std::move(read);
    }
    return result;
}

// The shared line list is compared by pointer first, and by content only if it is another list.
// Every setting compared here shapes the rows; a new setting that changes how lines become rows
// has to be stored in LastRead and compared here as well.
bool Qelvektori::LastReadMatches(const std::string& path, const std::vector<std::string>& lines,
                                 const std::shared_ptr<const std::vector<std::string>>& held) const
{
    return lastRead_ && (lastRead_->lines == held || *lastRead_->lines == lines) && lastRead_->path == path &&
           lastRead_->separator == separator && lastRead_->maxLinesToRead == maxLinesToRead &&
           lastRead_->fieldOrder == fieldOrder_ && lastRead_->textCount == textCount_ &&
           lastRead_->realCount == realCount_ && lastRead_->intCount == intCount_ &&
           lastRead_->order == InsertOrder();
}

// Takes the finished text from the kept read when the time is the same, and writes it anew
// otherwise.
std::string Qelvektori::DateText(std::time_t modified) const
{
    if (lastRead_ && lastRead_->modified == modified && !lastRead_->fileDate.empty())
        return lastRead_->fileDate;
    return textfile::writeDateText(modified);
}

// Reals are compared by their bytes, so a NaN equals the same NaN and 0.0 differs from -0.0. The
// check for empty keeps null pointers away from memcmp.
bool Qelvektori::HoldsRows(const LastRead::Pruned& rows) const
{
    return rowCount == rows.rows && texts_ == rows.texts && ints_ == rows.ints &&
           reals_.size() == rows.reals.size() &&
           (reals_.empty() || std::memcmp(reals_.data(), rows.reals.data(), reals_.size() * sizeof(double)) == 0);
}

// Reads a file and prunes it, or puts back the rows an earlier read and prune left when path, key,
// lines and settings are the same. prune is then not called, so its effect must follow from the
// lines and the key alone. If the table still holds those rows they are not touched and the change
// count stays.
int Qelvektori::RereadPruned(const std::string& path, const std::vector<double>& pruneKey, bool mayKeep,
                             const std::function<void()>& prune)
{
    if (keepLastRead)
        TakeKeptRead(path);
    if (mayKeep && keepLastRead && lastRead_ && lastRead_->pruned && lastRead_->path == path) {
        const LastRead::Pruned& kept = *lastRead_->pruned;
        // The key bit by bit: a setting that is no number never matches.
        const bool sameKey = kept.key.size() == pruneKey.size() &&
                             (pruneKey.empty() || std::memcmp(kept.key.data(), pruneKey.data(),
                                                              pruneKey.size() * sizeof(double)) == 0);
        if (sameKey) {
            std::time_t modified = 0;
            const auto held = textfile::heldLines(path, &modified);
            if (held && held->size() <= LastReadLineLimit && LastReadMatches(path, *held, held)) {
                if (lastRead_->modified != modified) {
                    lastRead_->modified = modified;
                    lastRead_->fileDate = textfile::writeDateText(modified);
                }
                // Back from another file: the rows the same read and prune left.
                if (!HoldsRows(kept))
                    PutRows(kept.texts, kept.reals, kept.ints, kept.rows);
                fileName_ = path;
                fileDate_ = lastRead_->fileDate;
                RestoreReadState();
                return lastRead_->result;
            }
        }
    }
    // ReadFile drops the pruned rows kept so far, so the ones stored below belong to this read and
    // this key.
    const int result = ReadFile(path, 1);
    prune();
    // lastRead_ is left only by a kept read.
    if (lastRead_) {
        auto rows = std::make_unique<LastRead::Pruned>();
        rows->key = pruneKey;
        rows->rows = rowCount;
        rows->texts = texts_;
        rows->reals = reals_;
        rows->ints = ints_;
        lastRead_->pruned = std::move(rows);
    }
    return result;
}

// Needs lastRead_ to be set. File name and date are not restored here; ReadFile has set them by
// then.
int Qelvektori::RestoreLastRead()
{
    const LastRead& r = *lastRead_;
    PutRows(r.texts, r.reals, r.ints, r.rows);
    RestoreReadState();
    return r.result;
}

// Makes the kept read of this path the current one. With A current and B, C behind it, asking for
// C leaves C current and A, B behind. For a path not kept, lastRead_ ends up null and the next
// read parses the file.
void Qelvektori::TakeKeptRead(const std::string& path)
{
    if (lastRead_ && lastRead_->path == path)
        return;
    std::unique_ptr<LastRead> kept;
    for (auto it = earlierReads_.begin(); it != earlierReads_.end(); ++it)
        if ((*it)->path == path) {
            kept = std::move(*it);
            earlierReads_.erase(it);
            break;
        }
    if (lastRead_) {
        // The read just replaced goes to the front, so the one dropped at the limit is the one set
        // aside longest ago.
        earlierReads_.insert(earlierReads_.begin(), std::move(lastRead_));
        if (earlierReads_.size() > EarlierReadLimit)
            earlierReads_.pop_back();
    }
    lastRead_ = std::move(kept);
}

// Copies the cells, so the kept rows stay whole for the next time. There must be a view for each
// row and one for the slot after them, hence the extra slot before relinking.
void Qelvektori::PutRows(const TextCells& texts, const RealCells& reals, const IntCells& ints, int rows)
{
    ++changes_;
    texts_ = texts;
    reals_ = reals;
    ints_ = ints;
    rowCount = rows;
    const std::size_t slots = static_cast<std::size_t>(rowCount) + 1;
    if (rows_.count_ < slots) {
        std::size_t capacity = rows_.count_ ? rows_.count_ : 16;
        while (capacity < slots)
            capacity *= 2;
        rows_.Reset(capacity);
    }
    RelinkAll();
}

// Brings back what the kept read left besides its rows, including the stop that makes WriteFile
// refuse the path. Needs lastRead_ to be set.
void Qelvektori::RestoreReadState()
{
    const LastRead& r = *lastRead_;
    // The capacity is only ever raised here, so a table that has grown since keeps its larger one.
    if (capacity_ < r.capacity)
        capacity_ = r.capacity;
    lastAddedRow_ = r.lastAddedRow;
    readIncomplete_ = r.readIncomplete;
    if (readIncomplete_)
        incompleteFile_ = r.path;
    else
        incompleteFile_.clear();
    readError_ = r.readError;
    readStop_ = r.readStop;
    comments_ = r.comments;
    cipherFlag = r.cipherFlag;
}

// Line numbers start at 1. Only a stop at the limit has a number above maxLinesToRead, and for
// that one the text of the line is left out of the message.
void Qelvektori::StopRead(const std::string& path, int line, const std::string& text, const std::string& reason)
{
    readIncomplete_ = true;
    readStop_ = ReadStop{line, text, reason};
    readError_ = path + ", line " + std::to_string(line) + ": " + reason +
                 (line > maxLinesToRead ? std::string() : " (the line reads " + EscapedText(text) + ")") +
                 "; the table is read up to the line before.";
}

// An empty answer accepts the line; anything else is the reason it is refused. ReadFile and
// WriteFile both ask, so a rule given here holds for rows coming in and going out.
std::string Qelvektori::LineProblem(const std::string&, const Qelalkio&) const
{
    return {};
}

// An empty answer lets WriteFile go on. A text is set into a sentence after "a library that", so
// it must read on from there.
std::string Qelvektori::ContentProblem() const
{
    return {};
}

// Tries a line as AddRowFromText and ReadFile would, but in local vectors and a row of its own, so
// the table and its change count stay as they are. Empty when the line would be accepted.
std::string Qelvektori::TextLineProblem(const std::string& line) const
{
    if (line.find('\0') != std::string::npos)
        return "a field holds a NUL byte (character code 0)";
    std::vector<std::string> texts(static_cast<std::size_t>(textCount_));
    std::vector<double> reals(static_cast<std::size_t>(realCount_));
    std::vector<int> ints(static_cast<std::size_t>(intCount_));
    if (!fieldOrder_.empty()) {
        const int rc = SplitFields(separator, line, fieldOrder_.data(), &texts, &reals, &ints, 0);
        if (rc != 0)
            return FieldCodeText(rc);
    }
    std::vector<const char*> pointers;
    for (const auto& t : texts)
        pointers.push_back(t.c_str());
    const Qelalkio row(textCount_, realCount_, intCount_, pointers, reals, ints);
    return LineProblem(line, row);
}

// Gives 0 when written, -1 without a usable name or when writing fails, -3 for a file not fully
// read, -4 for a refused row and -5 for refused content. A path given becomes the table's file
// name even if the write is then refused; null uses the name already set.
int Qelvektori::WriteFile(const char* path)
{
    writeError_.clear();
    if (path)
        fileName_ = path;
    if (fileName_.empty() || fileName_ == "?")
        return -1;
    // A table that was not read whole must not replace the file it came
    // from, nor one that was not read at all a file that is there.
    if (readIncomplete_ && fileName_ == incompleteFile_)
        return -3;
    if (!unreadFile_.empty() && fileName_ == unreadFile_) {
        writeError_ = unreadReason_;
        errno = ECANCELED;
        return -3;
    }
    if (const std::string refused = ContentProblem(); !refused.empty()) {
        writeError_ = "it would be left as a library that " + refused + ", which the program does not start with";
        errno = EINVAL;
        return -5;
    }
    // All lines are built and checked in memory first, so a refused row leaves the file on disk
    // untouched.
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(rowCount) + comments_.size() + 1);
    Qelkryptaus cipher;
    // The header has to be the first line, as ReadFile looks for it nowhere else. The comments
    // follow together in plain text, whatever place they had among the rows.
    if (cipherFlag == 1)
        lines.push_back(Qelkryptaus::HeaderKey0);
    lines.insert(lines.end(), comments_.begin(), comments_.end());
    for (int r = 0; r < rowCount; ++r) {
        std::string line;
        FormatRow(r, &line);
        // What is written here must read back as the same row.
        if (std::string refused = LineProblem(line, *Row(r)); !refused.empty()) {
            writeError_ = "row " + std::to_string(r + 1) + " (" + EscapedText(line) + "): " + refused;
            errno = EINVAL;
            return -4;
        }
        // Enciphered only after the check, since LineProblem judges the plain line.
        if (cipherFlag == 1)
            cipher.EncipherLine(line);
        lines.push_back(std::move(line));
    }
    return textfile::writeLinesAtomic(fileName_, lines) == 0 ? 0 : -1;
}
