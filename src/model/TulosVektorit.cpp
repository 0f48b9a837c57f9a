/*
 * Keeps one governing row per key in each result table and counts what no longer fits. An offer
 * enters through a table's StoreIfGreater or Store, which hands OfferUnderKey two rules: how a
 * stored row stands to the offered key, and whether the offer beats that row. OfferUnderKey then
 * replaces the row, keeps it, or passes a new key on to AddOrDrop, where the row limit applies.
 * The InsertPosition overrides define the display order through rank and column comparisons. The
 * search in the per-location table relies on that order to stop early.
 */
#include "TulosVektorit.h"

#include "RowFilters.h"

#include <cmath>
#include <iterator>

int TulosVektoriPohja::Clear()
{
    droppedCount_ = 0;
    droppedMaximum_ = 0.0;
    return Qelvektori::Clear();
}

int TulosVektoriPohja::AddOrDrop(const double* reals, const int* ints)
{
    // A negative answer from AddRow is counted as a refusal just as a full table is.
    if (rowCount < RowLimit && AddRow(nullptr, reals, ints) >= 0)
        return Added;
    const double u = reals ? reals[UtilisationColumn] : 0.0;
    // The first refusal sets the maximum whatever its sign, so refused values -5 and then -2 leave
    // -2 rather than the initial 0. The test needs the count from before this refusal, hence the
    // increment below it.
    if (droppedCount_ == 0 || u > droppedMaximum_)
        droppedMaximum_ = u;
    ++droppedCount_;
    return Dropped;
}

template <typename KeyOrder, typename Governs>
int TulosVektoriPohja::OfferUnderKey(const double* reals, const int* ints, const int* setInts,
                                     KeyOrder keyOrder, Governs governs)
{
    for (int i = 0; i < rowCount; ++i) {
        const int order = keyOrder(i);
        if (order > 0)
            break;
        if (order < 0)
            continue;
        if (governs(i)) {
            SetRow(i, nullptr, reals, setInts);
            return Replaced;
        }
        return Kept;
    }
    // Reached only when the search found no row with the key, so a full table still replaces rows
    // of known keys and counts no refusal for them.
    return AddOrDrop(reals, ints);
}

namespace {

struct RankEntry {
    int code;
    int rank;
};

// Entries must stay in ascending code order, because the static_assert below looks at the last one
// only. Code 4, for example, has rank 20 and so stands between code 19 (rank 19) and code 20 (rank
// 21).
constexpr RankEntry kRanks[] = {
    {1, 1},   {2, 2},   {3, 3},   {4, 20},  {5, 5},   {6, 6},   {9, 9},   {10, 11}, {11, 13}, {12, 15},
    {13, 16}, {14, 10}, {15, 12}, {16, 14}, {17, 17}, {18, 18}, {19, 19}, {20, 21}, {21, 22}, {22, 23},
    {23, 24}, {31, 31}, {34, 32}, {37, 33}, {41, 52}, {42, 43}, {43, 58}, {44, 54}, {45, 46}, {46, 62},
    {47, 56}, {48, 49}, {49, 66}, {51, 51}, {52, 42}, {53, 57}, {54, 53}, {55, 45}, {56, 61}, {57, 55},
    {58, 48}, {59, 65}, {61, 41}, {62, 60}, {63, 59}, {64, 44}, {65, 64}, {66, 63}, {67, 47}, {68, 68},
    {69, 67}, {81, 34}, {82, 35},
};

using rowfilter::compare;
using rowfilter::firstAfter;

// Display order of the check tables: by the integer in keyColumn (unless
// merged), then by the display rank of the check code, then by utilisation.
int checkOrder(const Qelalkio& r, const Qelalkio& n, bool merged, int keyColumn, int (*rank)(int))
{
    const std::size_t k = static_cast<std::size_t>(keyColumn);
    int c = merged ? 0 : compare(r.ints[k], n.ints[k]);
    if (c == 0)
        c = compare(rank(r.ints[CheckInt::Code]), rank(n.ints[CheckInt::Code]));
    if (c == 0)
        c = compare(r.reals[CheckReal::Utilisation], n.reals[CheckReal::Utilisation]);
    return c;
}

// A check result governs the stored one with the higher utilisation (real 0),
// or on equal utilisation with the greater real 2.
bool checkGoverns(const double* reals, double storedUtilisation, double storedReal2)
{
    // With 85 % and a real 2 of 12 stored, an offer of 85 % and 14 governs, while an exact repeat
    // does not and the stored row stays.
    return reals[CheckReal::Utilisation] > storedUtilisation ||
           (reals[CheckReal::Utilisation] == storedUtilisation && reals[CheckReal::StressAction] > storedReal2);
}

// Key order of the tables keyed by integers 0 and 1 (no early stop).
auto twoKeyOrder(const Qelvektori& t, const int* ints)
{
    // The lambda holds a reference to the table and the bare ints pointer, so both must outlive
    // the search it is used in.
    return [&t, ints](int i) {
        constexpr int k0 = TulosVektoriPohja::FirstKeyColumn, k1 = TulosVektoriPohja::SecondKeyColumn;
        return t.GetInt(i, k0) == ints[k0] && t.GetInt(i, k1) == ints[k1] ? 0 : -1;
    };
}

} // namespace

namespace {

// The ranks by code, for the codes of the table: the tables are sorted on
// every row they take, so the rank is read, not searched.
struct RankByCode {
    // One more than the highest listed code, 82; a higher code added to kRanks needs a larger
    // Size.
    static constexpr int Size = 83;
    int rank[Size] = {};
    constexpr RankByCode()
    {
        // Every code first ranks as itself, so that unlisted ones such as 7 keep their own number
        // once the listed ones are overwritten.
        for (int c = 0; c < Size; ++c)
            rank[c] = c;
        for (const RankEntry& e : kRanks)
            rank[e.code] = e.rank;
    }
};
constexpr RankByCode kRankByCode{};
static_assert(kRanks[std::size(kRanks) - 1].code < RankByCode::Size, "every ranked code has its place");

} // namespace

int CheckDisplayRank(int code)
{
    // The range test guards the array index; negative codes and those from 83 up come back
    // unchanged.
    return code >= 0 && code < RankByCode::Size ? kRankByCode.rank[code] : code;
}

int LocationCheckDisplayRank(int code)
{
    // In the member table code 82 has rank 35, next to code 81 at 34; here it goes past every
    // other listed rank, the highest of which is 68.
    return code == 82 ? 82 : CheckDisplayRank(code);
}

// ---- member checks ----

JannitysTulosVektori::JannitysTulosVektori(int capacity, int growthStep)
    : TulosVektoriPohja(capacity, growthStep)
{
    SetColumns(0, 5, 15);
}

int JannitysTulosVektori::InsertPosition(const Qelalkio& row) const
{
    return firstAfter(*this, row, [this](const Qelalkio& r, const Qelalkio& n) {
        return checkOrder(r, n, mergeFlag == 1, CheckInt::Group, CheckDisplayRank);
    });
}

int JannitysTulosVektori::StoreIfGreater(const double* reals, const int* ints)
{
    // A null array leaves both the rows and the refusal count untouched.
    if (!reals || !ints)
        return Kept;
    return OfferUnderKey(
        reals, ints, ints,
        [&](int i) {
            // Rows are ordered by rank, not by code, so a differing row says nothing about those
            // after it and the search never stops early. When merged, a stronger result from
            // another group takes over the row along with its group number.
            return GetInt(i, CheckInt::Code) == ints[CheckInt::Code] &&
                           (mergeFlag == 1 || GetInt(i, CheckInt::Group) == ints[CheckInt::Group])
                       ? 0
                       : -1;
        },
        [&](int i) {
            return checkGoverns(reals, GetReal(i, CheckReal::Utilisation), GetReal(i, CheckReal::StressAction));
        });
}

// ---- checks at locations ----

ReikaJanTulosVektori::ReikaJanTulosVektori(int capacity, int growthStep)
    : TulosVektoriPohja(capacity, growthStep)
{
    SetColumns(0, 5, 15);
}

int ReikaJanTulosVektori::InsertPosition(const Qelalkio& row) const
{
    return firstAfter(*this, row, [this](const Qelalkio& r, const Qelalkio& n) {
        return checkOrder(r, n, mergeFlag == 1, CheckInt::Location, LocationCheckDisplayRank);
    });
}

int ReikaJanTulosVektori::StoreIfGreater(const double* reals, const int* ints)
{
    if (!reals || !ints)
        return Kept;
    return OfferUnderKey(
        reals, ints, ints,
        [&](int i) {
            if (mergeFlag != 1) {
                const int tag = GetInt(i, CheckInt::Location);
                // This stop holds only while the rows are sorted by location. Rows stored with
                // mergeFlag 1 are sorted without it, so the flag must not return to 0 before the
                // table is cleared.
                if (tag > ints[CheckInt::Location])
                    return 1;  // rows are ordered by tag
                if (tag != ints[CheckInt::Location])
                    return -1;
            }
            return GetInt(i, CheckInt::Code) == ints[CheckInt::Code] ? 0 : -1;
        },
        [&](int i) {
            return checkGoverns(reals, GetReal(i, CheckReal::Utilisation), GetReal(i, CheckReal::StressAction));
        });
}

// ---- deflection and vibration ----

namespace {

// Two rows stored through StoreIfGreater differ in at least one key, so the utilisation does not
// decide between them.
int twoKeyThenUtilisation(const Qelalkio& r, const Qelalkio& n)
{
    int c = compare(r.ints[TulosVektoriPohja::FirstKeyColumn], n.ints[TulosVektoriPohja::FirstKeyColumn]);
    if (c == 0)
        c = compare(r.ints[TulosVektoriPohja::SecondKeyColumn], n.ints[TulosVektoriPohja::SecondKeyColumn]);
    if (c == 0)
        c = compare(r.reals[TulosVektoriPohja::UtilisationColumn], n.reals[TulosVektoriPohja::UtilisationColumn]);
    return c;
}

} // namespace

SiirtymaTulosVektori::SiirtymaTulosVektori(int capacity, int growthStep)
    : TulosVektoriPohja(capacity, growthStep)
{
    SetColumns(0, 5, 5);
}

int SiirtymaTulosVektori::InsertPosition(const Qelalkio& row) const
{
    return firstAfter(*this, row, twoKeyThenUtilisation);
}

int SiirtymaTulosVektori::StoreIfGreater(const double* reals, const int* ints)
{
    if (!reals || !ints)
        return Kept;
    return OfferUnderKey(reals, ints, ints, twoKeyOrder(*this, ints), [&](int i) {
        const double stored = GetReal(i, DeflectionReal::Utilisation);
        // Deflections are signed, so sizes are compared: at equal utilisation -12 mm replaces 10
        // mm.
        return reals[DeflectionReal::Utilisation] > stored ||
               (reals[DeflectionReal::Utilisation] == stored &&
                std::fabs(reals[DeflectionReal::Deflection]) > std::fabs(GetReal(i, DeflectionReal::Deflection)));
    });
}

VarahtelyTulosVektori::VarahtelyTulosVektori(int capacity, int growthStep)
    : TulosVektoriPohja(capacity, growthStep)
{
    SetColumns(0, 5, 5);
}

int VarahtelyTulosVektori::InsertPosition(const Qelalkio& row) const
{
    return firstAfter(*this, row, twoKeyThenUtilisation);
}

int VarahtelyTulosVektori::StoreIfGreater(const double* reals, const int* ints)
{
    if (!reals || !ints)
        return Kept;
    return OfferUnderKey(reals, ints, ints, twoKeyOrder(*this, ints),
                         [&](int i) {
                             // A stored negative utilisation, which stands for no result, gives
                             // way to any offer of 0 or above.
                             return reals[VibrationReal::Utilisation] > GetReal(i, VibrationReal::Utilisation);
                         });
}

// ---- support values ----

SupportTulosVektori::SupportTulosVektori(int capacity, int growthStep)
    : TulosVektoriPohja(capacity, growthStep)
{
    SetColumns(0, 5, 6);
}

int SupportTulosVektori::InsertPosition(const Qelalkio& row) const
{
    return firstAfter(*this, row, [](const Qelalkio& r, const Qelalkio& n) {
        int c = compare(r.ints[SupportResultInt::Kind], n.ints[SupportResultInt::Kind]);
        return c != 0 ? c : compare(r.ints[SupportResultInt::Number], n.ints[SupportResultInt::Number]);
    });
}

int SupportTulosVektori::Store(int kind, int number, const double* reals)
{
    if (!reals)
        return Kept;
    const int ints[5] = {kind, number, 0, 0, 0};
    // The matched row already has this kind and number, so only the reals are handed over, and the
    // constant true makes the latest values win. On a refusal AddOrDrop still reads real 0, so
    // DroppedMaximum is here the greatest first value refused, not necessarily a utilisation.
    return OfferUnderKey(reals, ints, nullptr, twoKeyOrder(*this, ints), [](int) { return true; });
}

// ---- bearing checks ----

BearingTulosVektori::BearingTulosVektori(int capacity, int growthStep)
    : TulosVektoriPohja(capacity, growthStep)
{
    SetColumns(0, 5, 10);
}

int BearingTulosVektori::InsertPosition(const Qelalkio& row) const
{
    return firstAfter(*this, row, [](const Qelalkio& r, const Qelalkio& n) {
        return compare(r.ints[BearingInt::Key], n.ints[BearingInt::Key]);
    });
}

int BearingTulosVektori::StoreIfGreater(int key, int value, const double* reals)
{
    if (!reals)
        return Kept;
    const int ints[5] = {key, value, 0, 0, 0};
    // The key alone identifies the row, and value travels with the winner: with (2, 5) stored at
    // 70 %, an offer of (2, 8) at 90 % turns the row into (2, 8).
    return OfferUnderKey(
        reals, ints, ints, [&](int i) { return GetInt(i, BearingInt::Key) == key ? 0 : -1; },
        [&](int i) { return reals[BearingReal::Utilisation] > GetReal(i, BearingReal::Utilisation); });
}
