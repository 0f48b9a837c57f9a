/*
 * Keeps script variables as table rows sorted by file index and finds them by name through a
 * lazily built hash index. Set converts the value by kind, asks Find for an existing row, then
 * overwrites it or adds a new one. Find trusts the index only while its recorded row count matches
 * the table, and Indexed checks the row it names against the table. The index is mutable, so even
 * const lookups may rebuild it.
 */
#include "ReportVariables.h"

#include "Qelkaava.h"
#include "ReportText.h"
#include "numbers.h"

#include <cmath>

namespace folivex {

namespace {

// The floor of x as an int, held to the int range.
int floorToInt(double x)
{
    double f = std::floor(x);
    // NaN fails this test too and becomes 0. Both limits are settled before the cast, because
    // casting a double outside the int range is undefined.
    if (!(f > -2147483648.0))
        return f != f ? 0 : -2147483647 - 1;
    if (f > 2147483647.0)
        return 2147483647;
    return static_cast<int>(f);
}

} // namespace

MuuttujaVektori::MuuttujaVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(2, 3, 1);
}

// Binary search for the first row with a larger file index. With rows of files 0, 0, 1 and a new
// row of file 0, lo goes from 0 to 2 and the row lands at 2, after its own file's rows.
int MuuttujaVektori::InsertPosition(const Qelalkio& row) const
{
    int file = row.ints.empty() ? 0 : row.ints[ColFile];
    int lo = 0, hi = rowCount;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (FileIndex(mid) <= file)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void MuuttujaVektori::RebuildIndex() const
{
    for (auto& names : index_)
        names.clear();
    for (int r = 0; r < rowCount; ++r) {
        const int f = FileIndex(r);
        const char* n = GetText(r, ColName);
        if (f < 0 || !n)
            continue;
        if (static_cast<std::size_t>(f) >= index_.size())
            index_.resize(static_cast<std::size_t>(f) + 1);
        // emplace leaves an existing entry alone, so of two rows with the same name the upper one
        // is kept.
        index_[static_cast<std::size_t>(f)].emplace(n, r);
    }
    indexedRows_ = rowCount;
}

int MuuttujaVektori::Indexed(int fileIndex, const std::string& name) const
{
    if (static_cast<std::size_t>(fileIndex) >= index_.size())
        return -1;
    const NameIndex& names = index_[static_cast<std::size_t>(fileIndex)];
    const auto found = names.find(name);
    if (found == names.end())
        return -1;
    // The stored row number may be out of date, so the row must still carry this file index and
    // name before it is returned.
    const int r = found->second;
    const char* n = r < rowCount ? GetText(r, ColName) : nullptr;
    return n && FileIndex(r) == fileIndex && name == n ? r : -1;
}

int MuuttujaVektori::Find(int fileIndex, const std::string& name) const
{
    // Rows ascend by file index, so the walk can stop at the first larger one.
    if (fileIndex < 0) {
        // No row is indexed under a negative file index: walk the rows.
        for (int r = 0; r < rowCount && FileIndex(r) <= fileIndex; ++r) {
            const char* n = GetText(r, ColName);
            if (FileIndex(r) == fileIndex && n && name == n)
                return r;
        }
        return -1;
    }
    if (indexedRows_ != rowCount)
        RebuildIndex();
    int row = Indexed(fileIndex, name);
    // Only a name the index knows but places wrongly is worth a rebuild; a name it lacks is simply
    // absent.
    if (row < 0 && static_cast<std::size_t>(fileIndex) < index_.size() &&
        index_[static_cast<std::size_t>(fileIndex)].count(name) > 0) {
        // The index named a row that has moved since: make it again.
        RebuildIndex();
        row = Indexed(fileIndex, name);
    }
    return row;
}

int MuuttujaVektori::Set(int fileIndex, const std::string& name, const std::string& valueText, int kind)
{
    std::string value = valueText;
    double number = 0.0;
    int integer = 0;
    switch (kind) {
    case KindReal:
        number = num::parseLeadingDouble(valueText);
        break;
    case KindInteger:
        // "-2.5" is stored as -3 in the integer, the number and the value text alike.
        integer = floorToInt(num::parseLeadingDouble(valueText));
        number = integer;
        value = std::to_string(integer);
        break;
    case KindText:
        break;
    default:
        return -1;
    }
    // These pointers refer to name and value, which must stay unchanged until the row is stored.
    const char* texts[2] = {name.c_str(), value.c_str()};
    int ints[3] = {fileIndex, integer, kind};
    double reals[1] = {number};
    int row = Find(fileIndex, name);
    if (row >= 0) {
        // The file index and name stay the same, so the index remains valid.
        SetRow(row, texts, reals, ints);
        return 0;
    }
    row = AddRow(texts, reals, ints);
    // With 4 indexed rows, a row added at 4 makes rowCount 5 and one new entry is enough. A row
    // inserted earlier shifts those below it, so the whole index is marked stale.
    if (row >= 0 && row == rowCount - 1 && indexedRows_ == rowCount - 1 && fileIndex >= 0) {
        // Appended: no other row moved.
        if (static_cast<std::size_t>(fileIndex) >= index_.size())
            index_.resize(static_cast<std::size_t>(fileIndex) + 1);
        index_[static_cast<std::size_t>(fileIndex)].emplace(name, row);
        indexedRows_ = rowCount;
    } else {
        indexedRows_ = -1;
    }
    return 0;
}

bool MuuttujaVektori::JoinText(int row, std::string_view text)
{
    if (row < 0 || row >= rowCount || Kind(row) != KindText)
        return false;
    std::optional<std::string>& value = rows_[static_cast<std::size_t>(row)]->texts[ColValue];
    if (!value)
        return false;
    // The text is edited directly in rows_, not through SetRow, so the change is counted here.
    ++changes_;
    ::QEL_Kaava::JoinTexts(*value, text);
    return true;
}

std::size_t MuuttujaVektori::ValueSize(int row) const
{
    if (row < 0 || row >= rowCount)
        return 0;
    const std::optional<std::string>& value = rows_[static_cast<std::size_t>(row)]->texts[ColValue];
    return value ? value->size() : 0;
}

double MuuttujaVektori::GetReal(int fileIndex, const std::string& name) const
{
    int row = Find(fileIndex, name);
    if (row >= 0)
        return Number(row);
    // A copy, because the reader changes its text: a name "2,5" becomes "2.5" and gives 2.5. The
    // limits 1 and 0 switch off the range test.
    std::string text = name;
    double value = 0.0;
    if (ParseNumberInRange(text, value, 1.0, 0.0) == 0)
        return value;
    return 0.0;
}

int MuuttujaVektori::Format(int row, int precision, std::string& out) const
{
    if (row < 0 || row >= rowCount)
        return 0;
    switch (Kind(row)) {
    case KindText:
        out = ValueText(row);
        return 1;
    case KindReal:
        if (precision >= 0 && precision <= 10) {
            out = num::fixed(Number(row), precision);
            return 1;
        }
        // The sign selects the exponent form: precision -2 writes 1500 as 1.50e+03.
        if (precision >= -9 && precision <= -1) {
            std::string s = num::scientific(Number(row), -precision);
            for (char& c : s)
                if (c == 'E')
                    c = 'e';
            out = s;
            return 1;
        }
        return 0;
    case KindInteger:
        out = std::to_string(IntValue(row));
        return 1;
    default:
        return 0;
    }
}

std::string MuuttujaVektori::Name(int row) const
{
    const char* t = GetText(row, ColName);
    return t ? t : "";
}

std::string MuuttujaVektori::ValueText(int row) const
{
    const char* t = GetText(row, ColValue);
    return t ? t : "";
}

} // namespace folivex
