/*
 * Holds a frame model's nodes, members, supports, materials with sections, and couplings in typed
 * tables over Qelvektori. The constructors fix the column counts, the InsertPosition overrides
 * give a new row its place after equal keys, and the FindRow methods bisect the order this
 * produces. For released member ends, CopyNode and AddGenerated append rows under generated
 * numbers and SetEndNode points a member at such a node. RestoreEndNodes and the two
 * PurgeGenerated methods take that back. Node numbers in members, supports and couplings are plain
 * integers that are not checked here against the node table.
 */
#include "FEM_tables.h"

#include <cstring>

#include "RowFilters.h"

#include <climits>

namespace fem {

// Counts are compared first, then the raw bytes of the cells. Byte equality is stricter than ==:
// 0.0 and -0.0 differ, while two NaNs with the same bits match.
bool SameNumberCells(const Qelvektori& a, const Qelvektori& b)
{
    if (a.rowCount != b.rowCount || a.IntCount() != b.IntCount() || a.RealCount() != b.RealCount())
        return false;
    for (int r = 0; r < a.rowCount; ++r) {
        const Qelalkio* x = a.Row(r);
        const Qelalkio* y = b.Row(r);
        // The empty checks keep memcmp from being handed the null pointer that data() may return
        // for an empty vector.
        if (!x || !y || x->ints.size() != y->ints.size() || x->reals.size() != y->reals.size() ||
            (!x->ints.empty() && std::memcmp(x->ints.data(), y->ints.data(), x->ints.size() * sizeof(int)) != 0) ||
            (!x->reals.empty() &&
             std::memcmp(x->reals.data(), y->reals.data(), x->reals.size() * sizeof(double)) != 0))
            return false;
    }
    return true;
}

int NextGeneratedNumber(long long largest)
{
    // The sum is made in long long, so a largest number of INT_MAX does not overflow before the
    // range test below.
    long long next = largest + 1;
    // A largest number of 250 gives 251, which is raised to 1000001; a largest of 1000001 gives
    // 1000002.
    if (next <= GenerationLimit)
        next = GenerationLimit + 1;
    if (next > INT_MAX)
        return -1;
    return static_cast<int>(next);
}

} // namespace fem

namespace {

// Index of the first row whose key is greater than key (upper) or not less
// than key (lower), for a table sorted by keyOf.
template <class KeyOf, class Key>
int bisect(const Qelvektori& t, const KeyOf& keyOf, const Key& key, bool upper)
{
    // The answer stays within lo..hi: rows before lo are known to lie before it, and row hi, when
    // there is one, lies at or after it. For keys 1, 3, 3, 7 and key 3, the lower search ends at 1
    // and the upper at 3; an empty table gives 0.
    int lo = 0;
    int hi = t.rowCount;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const Key k = keyOf(mid);
        // Both searches use just the < operator, so the same code serves int keys and pair keys.
        if (upper ? !(key < k) : (k < key))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int findByInt0(const Qelvektori& t, int number)
{
    auto keyOf = [&t](int row) { return t.GetInt(row, 0); };
    const int row = bisect(t, keyOf, number, false);
    // The search returns rowCount when all keys are smaller, so the range test must come before
    // the key is read. Among equal numbers the first row is found.
    return row < t.rowCount && t.GetInt(row, 0) == number ? row : -1;
}

int insertByInt0(const Qelvektori& t, const Qelalkio& row)
{
    const int key = row.ints.empty() ? 0 : row.ints[0];
    // Rows read in order go at the end.
    if (t.rowCount > 0 && t.GetInt(t.rowCount - 1, 0) <= key)
        return t.rowCount;
    auto keyOf = [&t](int r) { return t.GetInt(r, 0); };
    // The upper search puts a duplicate behind its equals: with keys 1, 3, 3, 7 a new 3 goes to
    // row 3.
    return bisect(t, keyOf, key, true);
}

} // namespace

// ---- nodes ----

FEM_SolmuVektori::FEM_SolmuVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(0, 1, 3);
}

int FEM_SolmuVektori::InsertPosition(const Qelalkio& row) const
{
    return insertByInt0(*this, row);
}

int FEM_SolmuVektori::AddNode(int number, double x, double y, double z)
{
    const int ints[] = {number};
    const double reals[] = {x, y, z};
    // AddRow takes the reals before the integers, the reverse of the counts given to SetColumns.
    return AddRow(nullptr, reals, ints);
}

int FEM_SolmuVektori::FindRow(int number) const
{
    return findByInt0(*this, number);
}

int FEM_SolmuVektori::CopyNode(int number)
{
    const int row = FindRow(number);
    if (row < 0)
        return -1;
    // The rows are sorted, so the last one holds the largest number and no scan is needed.
    const long long largest = rowCount > 0 ? GetInt(rowCount - 1, 0) : -1;
    const int next = fem::NextGeneratedNumber(largest);
    if (next < 0)
        return -1;
    AddNode(next, GetReal(row, 0), GetReal(row, 1), GetReal(row, 2));
    return next;
}

// Numbers are generated from the constant fem::GenerationLimit, but the purge compares with the
// member generationLimit, which starts equal to it. Raising the member would leave generated rows
// in the table.
void FEM_SolmuVektori::PurgeGenerated()
{
    // Sorted: the generated rows are the last ones.
    while (rowCount > 0 && GetInt(rowCount - 1, 0) > generationLimit)
        DeleteRow(rowCount - 1);
}

// ---- members ----

FEM_SauvaVektori::FEM_SauvaVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(0, 9, 1);
}

int FEM_SauvaVektori::InsertPosition(const Qelalkio& row) const
{
    return insertByInt0(*this, row);
}

int FEM_SauvaVektori::AddMember(int number, int startNode, int endNode, int material,
                                int section, int startCode, int endCode, double roll)
{
    const int ints[] = {number, startNode, endNode, material, section, startCode, endCode, 0, 0};
    const double reals[] = {roll};
    return AddRow(nullptr, reals, ints);
}

int FEM_SauvaVektori::FindRow(int number) const
{
    return findByInt0(*this, number);
}

int FEM_SauvaVektori::EndReleaseCode(int row, int end, int& code) const
{
    if (row < 0 || row >= rowCount || end < 0 || end > 1)
        return 0;
    // Integers 5 and 6 hold the codes of the start and the end. For a rigid end the caller's code
    // is left untouched.
    const int c = GetInt(row, 5 + end);
    if (c == fem::RigidCode)
        return 0;
    code = c;
    return 1;
}

void FEM_SauvaVektori::SetEndNode(int row, int end, int node)
{
    if (row < 0 || row >= rowCount || end < 0 || end > 1)
        return;
    std::vector<int> ints = Row(row)->ints;
    // The old node must be saved before it is overwritten. A second call for the same end would
    // save the generated node over the original one, so an end is redirected once between two
    // restores. The key in integer 0 is unchanged, which makes SetRow allowed here.
    ints[static_cast<std::size_t>(7 + end)] = ints[static_cast<std::size_t>(1 + end)];
    ints[static_cast<std::size_t>(1 + end)] = node;
    SetRow(row, nullptr, nullptr, ints);
}

void FEM_SauvaVektori::RestoreEndNodes(int limit)
{
    for (int row = 0; row < rowCount; ++row) {
        // Only a row with a generated end node changes (and is copied).
        if (GetInt(row, 1) <= limit && GetInt(row, 2) <= limit)
            continue;
        // With limit 1000000, a row with ends 1000001 and 8 and saved nodes 12 and 0 becomes ends
        // 12 and 8 with both saved columns 0.
        std::vector<int> ints = Row(row)->ints;
        if (ints[1] > limit)
            ints[1] = ints[7];
        if (ints[2] > limit)
            ints[2] = ints[8];
        ints[7] = 0;
        ints[8] = 0;
        SetRow(row, nullptr, nullptr, ints);
    }
}

// ---- supports ----

FEM_TuetVektori::FEM_TuetVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(0, 3, 6);
}

int FEM_TuetVektori::InsertPosition(const Qelalkio& row) const
{
    return insertByInt0(*this, row);
}

int FEM_TuetVektori::AddSupport(int number, int node, int code, const double* springs)
{
    const int ints[] = {number, node, code};
    // Without springs six zeros are stored, which NodeFixity does not count as springs.
    const double none[6] = {0, 0, 0, 0, 0, 0};
    return AddRow(nullptr, springs ? springs : none, ints);
}

int FEM_TuetVektori::FindRow(int number) const
{
    return findByInt0(*this, number);
}

int FEM_TuetVektori::FirstRowOfNode(int node) const
{
    // Rows are sorted by support number, not by node, so this has to scan; of several supports on
    // a node, the lowest numbered is found.
    for (int row = 0; row < rowCount; ++row)
        if (GetInt(row, 1) == node)
            return row;
    return -1;
}

void FEM_TuetVektori::NodeFixity(int node, DigitCode& digits, int springsFree) const
{
    // Digits are cleared first, so a node without a support does not keep values from an earlier
    // call.
    for (int i = 1; i <= 6; ++i)
        digits[static_cast<std::size_t>(i)] = 0;
    const int row = FirstRowOfNode(node);
    if (row < 0)
        return;
    DecodeDigitCode(GetInt(row, 2), digits);
    // Spring reals count from 0 but digits from 1. Code 6111000 with a spring above 0 in real 1
    // gives 1, 0, 1, 0, 0, 0 when springsFree is set.
    if (springsFree)
        for (int i = 1; i <= 6; ++i)
            if (GetReal(row, i - 1) > 0.0)
                digits[static_cast<std::size_t>(i)] = 0;
}

// ---- materials and sections ----

FEM_MateriaaliVektori::FEM_MateriaaliVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(0, 2, 10);
}

int FEM_MateriaaliVektori::InsertPosition(const Qelalkio& row) const
{
    // Pairs compare by type first and then by number, so material (1, 99) comes before section (2,
    // 1). A missing integer counts as 0.
    const std::pair<int, int> key{row.ints.size() > 0 ? row.ints[0] : 0,
                                  row.ints.size() > 1 ? row.ints[1] : 0};
    auto keyOf = [this](int r) { return std::pair<int, int>{GetInt(r, 0), GetInt(r, 1)}; };
    if (rowCount > 0 && !(key < keyOf(rowCount - 1)))
        return rowCount;  // rows read in order go at the end
    return bisect(*this, keyOf, key, true);
}

int FEM_MateriaaliVektori::AddMaterial(int number, double e, double g)
{
    const int ints[] = {1, number};
    const double reals[10] = {e, g, 0, 0, 0, 0, 0, 0, 0, 0};
    return AddRow(nullptr, reals, ints);
}

int FEM_MateriaaliVektori::AddSection(int number, double i1, double i2, double j, double a,
                                      double roll, double as1, double as2)
{
    const int ints[] = {2, number};
    const double reals[10] = {i1, i2, j, a, roll, as1, as2, 0, 0, 0};
    return AddRow(nullptr, reals, ints);
}

int FEM_MateriaaliVektori::FindRow(int type, int number) const
{
    const std::pair<int, int> key{type, number};
    auto keyOf = [this](int r) { return std::pair<int, int>{GetInt(r, 0), GetInt(r, 1)}; };
    const int row = bisect(*this, keyOf, key, false);
    // The whole pair must match: section 5 is not found when the table holds just material 5.
    return row < rowCount && keyOf(row) == key ? row : -1;
}

void FEM_MateriaaliVektori::DeleteType(int type)
{
    rowfilter::deleteWithInt(*this, 0, type);
}

int FEM_MateriaaliVektori::CountType(int type) const
{
    return rowfilter::countWithInt(*this, 0, type);
}

// ---- couplings ----

FEM_KytkennatVektori::FEM_KytkennatVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(0, 4, 0);
}

int FEM_KytkennatVektori::InsertPosition(const Qelalkio& row) const
{
    return insertByInt0(*this, row);
}

int FEM_KytkennatVektori::AddCoupling(int number, int slave, int master, int code)
{
    const int ints[] = {number, slave, master, code};
    return AddRow(nullptr, nullptr, ints);
}

int FEM_KytkennatVektori::FindRow(int number) const
{
    return findByInt0(*this, number);
}

int FEM_KytkennatVektori::AddGenerated(int slave, int master, int code)
{
    // Couplings are numbered from their own last row, independently of the generated node numbers.
    const long long largest = rowCount > 0 ? GetInt(rowCount - 1, 0) : -1;
    const int next = fem::NextGeneratedNumber(largest);
    if (next < 0)
        return -1;
    AddCoupling(next, slave, master, code);
    return next;
}

void FEM_KytkennatVektori::PurgeGenerated()
{
    // Deleting from the end moves no remaining row, and the loop stops at the first number within
    // the limit.
    while (rowCount > 0 && GetInt(rowCount - 1, 0) > generationLimit)
        DeleteRow(rowCount - 1);
}

bool FEM_KytkennatVektori::IsSlave(int node) const
{
    // The slave node is not the sort key, so the rows are scanned.
    for (int row = 0; row < rowCount; ++row)
        if (GetInt(row, 1) == node)
            return true;
    return false;
}

int FEM_KytkennatVektori::SlaveOfRow(int master, int row, DigitCode* digits) const
{
    // A caller can collect a master's slaves by passing the rows in turn and skipping results of
    // -1; digits stays unchanged for those.
    if (row < 0 || row >= rowCount || GetInt(row, 2) != master)
        return -1;
    if (digits)
        DecodeDigitCode(GetInt(row, 3), *digits);
    return GetInt(row, 1);
}
