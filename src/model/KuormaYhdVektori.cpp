/*
 * Keeps load combinations as rows of one flat table, where a nonzero design type marks a header
 * and zero marks a factor row. InsertPosition defines the row order, and the Add methods build
 * rows that carry the combination index and its name. The queries scan the rows and match on the
 * stored index. Deleting a combination with its header renumbers and renames the rest by row
 * position, so indexes a caller noted earlier may then mean other combinations. Several methods
 * count on indexes running 0, 1, ... without gaps.
 */
#include "KuormaYhdVektori.h"

#include <cmath>
#include <cstdlib>

namespace {

// Takes the number counted from 1, so callers holding an index pass index + 1; index 0 gives
// "LC1".
std::string combinationName(int number)
{
    return "LC" + std::to_string(number);
}

// The name rows carry when they stand before any header.
const char* const NoCombinationName = "Nimi";

} // namespace

KuormaYhdVektori::KuormaYhdVektori(int capacity, int growthStep, int realCount)
    : Qelvektori(capacity, growthStep)
{
    // Any realCount other than 2 gives a one-real table, which has no psi selector column;
    // GetPsiSelector tests for this.
    SetColumns(1, 3, realCount == 2 ? 2 : 1);
}

int KuormaYhdVektori::InsertPosition(const Qelalkio& row) const
{
    const int index = row.ints[CombinationInt::Index];
    const bool header = row.ints[CombinationInt::DesignType] != 0;
    // Rows are kept in this order, so a row that sorts after the last one
    // goes to the end without a scan (tables are mostly built in order).
    if (rowCount > 0) {
        const int last = rowCount - 1;
        const int lastIndex = GetInt(last, CombinationInt::Index);
        if (index > lastIndex || (header && index == lastIndex))
            return rowCount;
        // An equal load case also goes to the end, so rows with the same combination and load case
        // stay in the order they were added.
        if (!header && index == lastIndex &&
            (IsHeader(last) || GetInt(last, CombinationInt::LoadCase) <= row.ints[CombinationInt::LoadCase]))
            return rowCount;
    }
    for (int r = 0; r < rowCount; ++r) {
        const int rowIndex = GetInt(r, CombinationInt::Index);
        // A header is compared with headers and factor rows alike and lands before the first row
        // of a higher index.
        if (header) {
            if (rowIndex > index)
                return r;
        } else if (IsHeader(r)) {
            // For a factor row, the next higher header bounds its combination. With rows header 0,
            // case 0, case 2, header 1, a factor of combination 0 and case 1 gets row 2, and one
            // of case 3 gets row 3, just before header 1.
            if (rowIndex > index)
                return r;
        } else if (rowIndex == index && GetInt(r, CombinationInt::LoadCase) > row.ints[CombinationInt::LoadCase]) {
            return r;
        }
    }
    return rowCount;
}

int KuormaYhdVektori::Clear()
{
    currentRow = -1;
    return Qelvektori::Clear();
}

RowCheck KuormaYhdVektori::CheckRow(const Qelalkio& row, int loadCaseCount)
{
    const std::string what = "Combination " + combinationName(RowInt(row, CombinationInt::Index) + 1);
    // The design type is checked first because it decides how the rest of the row is read.
    if (RowCheck type = RowCode(what, "design type", RowInt(row, CombinationInt::DesignType),
                                {0, DesignUltimate, DesignServiceability, DesignOther, DesignFireUltimate,
                                 DesignFireServiceability, DesignFireOther},
                                "0 a row of a load factor; 1 ultimate, 2 serviceability and 3 other combinations, "
                                "11, 12 and 13 those of fire design");
        !type.Usable())
        return type;
    // In a header, int 2 is the group, so the load-case test below must not see it.
    if (RowInt(row, CombinationInt::DesignType) != 0)
        return {};
    if (RowCheck psi = RowCode(what, "combination factor selector", RowReal(row, CombinationReal::PsiSelector),
                               {0, 1, 2, 3}, "0 none, 1 to 3 the factors psi0, psi1 and psi2 of the load case");
        !psi.Usable())
        return psi;
    const int loadCase = RowInt(row, CombinationInt::LoadCase);
    if (loadCase >= 0 && loadCase < loadCaseCount)
        return {};
    // Load cases are counted from 1 where the user sees them.
    return RowCheck::Refused(RowUnknownLoadCase,
                             "the load factor row of combination " +
                                 combinationName(RowInt(row, CombinationInt::Index) + 1) + " names load case " +
                                 std::to_string(static_cast<long long>(loadCase) + 1) +
                                 ", which does not exist (the project has " + std::to_string(loadCaseCount) +
                                 " load cases).");
}

int KuormaYhdVektori::AddCombination(int index, int designType, int group)
{
    if (designType == 0 || index < 0)
        return -1;
    const std::string name = combinationName(index + 1);
    const char* texts[] = {name.c_str()};
    const int ints[] = {index, designType, group};
    const double reals[] = {0.0, 0.0};
    return AddRow(texts, reals, ints);
}

int KuormaYhdVektori::AddFactor(int index, int loadCase, double factor, int psiSelector)
{
    if (index < 0 || loadCase < 0)
        return -1;
    const std::string name = combinationName(index + 1);
    const char* texts[] = {name.c_str()};
    // The 0 in the design type column is what makes this a factor row; int 2 then holds the load
    // case.
    const int ints[] = {index, 0, loadCase};
    const double reals[] = {factor, static_cast<double>(psiSelector)};
    return AddRow(texts, reals, ints);
}

void KuormaYhdVektori::SetIndexAndName(int row, int index, const std::string& name)
{
    // Counted on each call, even when index and name stay the same.
    ++changes_;
    Qelalkio* r = rows_[static_cast<std::size_t>(row)];
    r->ints[CombinationInt::Index] = index;
    auto& text = r->texts[CombinationText::Name];
    // The text is replaced only when it is absent or differs, so renumbering leaves unchanged
    // names alone.
    if (!text || *text != name)
        text = name;
}

void KuormaYhdVektori::DeleteCombination(int a, int factorsOnly)
{
    // Runs from the end, so a deletion moves only rows that have already been visited.
    for (int r = rowCount - 1; r >= 0; --r)
        if ((a == -1 || GetInt(r, CombinationInt::Index) == a) && (!IsHeader(r) || factorsOnly == 0))
            DeleteRow(r);
    // With the headers kept, the numbering still holds and no renumbering is needed.
    if (factorsOnly != 0)
        return;
    RenumberLeavingGap(-1);
}

void KuormaYhdVektori::DeleteCombinations(const std::vector<int>& indexes)
{
    if (indexes.empty())
        return;
    // A lookup table by combination index, as long as the largest index requires. Negative indexes
    // are skipped and duplicates just set the same flag again.
    std::vector<bool> doomedIndex;
    for (int a : indexes)
        if (a >= 0) {
            if (static_cast<std::size_t>(a) >= doomedIndex.size())
                doomedIndex.resize(static_cast<std::size_t>(a) + 1, false);
            doomedIndex[static_cast<std::size_t>(a)] = true;
        }
    // All rows are marked by their old indexes before anything is deleted or renumbered. Deleting
    // {1, 3} from combinations 0 to 4 leaves 0, 2 and 4, which then become 0, 1 and 2.
    std::vector<bool> marked(static_cast<std::size_t>(rowCount), false);
    for (int r = 0; r < rowCount; ++r) {
        const int a = GetInt(r, CombinationInt::Index);
        marked[static_cast<std::size_t>(r)] = a >= 0 && static_cast<std::size_t>(a) < doomedIndex.size() &&
                                             doomedIndex[static_cast<std::size_t>(a)];
    }
    DeleteMarkedRows(marked);
    RenumberLeavingGap(-1);
}

void KuormaYhdVektori::RenumberLeavingGap(int k)
{
    // p is the number of the latest header counted from 1, so its index is p - 1. Factor rows take
    // the number of the header above them, whatever index they had. Rows before any header get
    // index -1.
    int p = 0;
    std::string name = NoCombinationName;
    for (int r = 0; r < rowCount; ++r) {
        if (IsHeader(r)) {
            // Before the step, p equals the index the next header would get, so a match with k
            // skips one number. With k = 1, three headers get 0, 2 and 3. With k = -1 nothing
            // matches, since p starts at 0.
            p = (p == k) ? p + 2 : p + 1;
            name = combinationName(p);
        }
        SetIndexAndName(r, p - 1, name);
    }
}

int KuormaYhdVektori::CountFactors(int a) const
{
    int count = 0;
    for (int r = 0; r < rowCount; ++r)
        if (!IsHeader(r) && (a == -1 || GetInt(r, CombinationInt::Index) == a))
            ++count;
    return count;
}

int KuormaYhdVektori::HeaderRow(int a) const
{
    for (int r = 0; r < rowCount; ++r)
        if (IsHeader(r) && (a == -1 || GetInt(r, CombinationInt::Index) == a))
            return r;
    return -1;
}

void KuormaYhdVektori::RemoveLoadCase(int a)
{
    for (int r = rowCount - 1; r >= 0; --r) {
        // Headers keep their group in the same column, so they must be skipped or their group
        // would be changed as if it were a load case.
        if (IsHeader(r))
            continue;
        const int loadCase = GetInt(r, CombinationInt::LoadCase);
        if (loadCase == a)
            DeleteRow(r);
        else if (loadCase > a) {
            ++changes_;
            rows_[static_cast<std::size_t>(r)]->ints[CombinationInt::LoadCase] = loadCase - 1;
        }
    }
}

void KuormaYhdVektori::RemoveLoadCases(const std::vector<bool>& doomed)
{
    // below[c] is the number of doomed cases under c. For doomed {no, yes, no, yes} it is {0, 0,
    // 1, 1, 2}.
    std::vector<int> below(doomed.size() + 1, 0);
    for (std::size_t c = 0; c < doomed.size(); ++c)
        below[c + 1] = below[c] + (doomed[c] ? 1 : 0);
    std::vector<bool> marked(static_cast<std::size_t>(rowCount), false);
    for (int r = 0; r < rowCount; ++r) {
        const int c = GetInt(r, CombinationInt::LoadCase);
        marked[static_cast<std::size_t>(r)] = !IsHeader(r) && c >= 0 && static_cast<std::size_t>(c) < doomed.size() &&
                                             doomed[static_cast<std::size_t>(c)];
    }
    // Rows are deleted while load cases still have their old numbers; lowering them first would
    // make the marks point at the wrong cases.
    DeleteMarkedRows(marked);
    ++changes_;
    for (int r = 0; r < rowCount; ++r) {
        if (IsHeader(r))
            continue;
        int& c = rows_[static_cast<std::size_t>(r)]->ints[CombinationInt::LoadCase];
        // Cases past the end of doomed drop by the full total. In the example above, case 2
        // becomes 1 and case 5 becomes 3. Case 0 has none below it and stays.
        if (c > 0)
            c -= below[std::min(static_cast<std::size_t>(c), doomed.size())];
    }
}

double KuormaYhdVektori::GetFactor(int a, int b) const
{
    for (int r = 0; r < rowCount; ++r)
        if (!IsHeader(r) && GetInt(r, CombinationInt::Index) == a && GetInt(r, CombinationInt::LoadCase) == b)
            return GetReal(r, CombinationReal::Factor);
    return 0.0;
}

int KuormaYhdVektori::GetGroup(int a) const
{
    const int h = HeaderRow(a);
    return h < 0 ? 0 : GetInt(h, CombinationInt::Group);
}

int KuormaYhdVektori::GetPsiSelector(int a, int b) const
{
    // A one-real row has no selector column to read.
    if (RealCount() < 2)
        return 0;
    for (int r = 0; r < rowCount; ++r)
        if (!IsHeader(r) && GetInt(r, CombinationInt::Index) == a && GetInt(r, CombinationInt::LoadCase) == b)
            return static_cast<int>(std::floor(GetReal(r, CombinationReal::PsiSelector)));
    return 0;
}

int KuormaYhdVektori::CountCombinations(int t) const
{
    int count = 0;
    // The absolute value is compared whole, so fire type 11 is not counted for t = 1.
    for (int r = 0; r < rowCount; ++r)
        if (IsHeader(r) && (t == -1 || std::abs(GetInt(r, CombinationInt::DesignType)) == t))
            ++count;
    return count;
}

int KuormaYhdVektori::FindNthOfType(int t, int n) const
{
    // ordinal counts every header, matched only the fitting ones. With types 1, 2, 1, asking for t
    // = 1 and n = 1 returns 2.
    int ordinal = 0;
    int matched = 0;
    for (int r = 0; r < rowCount; ++r) {
        if (!IsHeader(r))
            continue;
        const int type = std::abs(GetInt(r, CombinationInt::DesignType));
        // The combined selector takes types 1 and 2 only; fire types 11 and 12 are above the
        // limit.
        const bool match = type == t
            || (t == CombinationTypeUltimateOrServiceability && type < 3)
            || t == CombinationTypeAny;
        if (match) {
            if (matched == n)
                return ordinal;
            ++matched;
        }
        ++ordinal;
    }
    return -1;
}

bool KuormaYhdVektori::HasEmptyCombination() const
{
    // The header count serves as the index range, so the numbering must have no gaps; a free index
    // would count as an empty combination.
    const int count = CountCombinations(-1);
    for (int s = 0; s < count; ++s)
        if (CountFactors(s) == 0)
            return true;
    return false;
}

void KuormaYhdVektori::DeleteEmptyCombinations()
{
    // Goes from the highest index down because each deletion renumbers: only combinations above s
    // move, and those are already checked.
    for (int s = CountCombinations(-1) - 1; s >= 0; --s)
        if (CountFactors(s) == 0)
            DeleteCombination(s, 0);
}

int KuormaYhdVektori::OrdinalInGroup(int n) const
{
    const int h = HeaderRow(n);
    if (h < 0)
        return 1;
    const int group = GetInt(h, CombinationInt::Group);
    int ordinal = 1;
    // Stops at the first other group, so only an unbroken run counts. For groups 5, 5, 7, 5 the
    // ordinals are 1, 2, 1, 1.
    for (int m = n - 1; m >= 0; --m) {
        const int hm = HeaderRow(m);
        if (hm < 0 || GetInt(hm, CombinationInt::Group) != group)
            break;
        ++ordinal;
    }
    return ordinal;
}
