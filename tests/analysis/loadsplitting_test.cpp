// Load splitting by span and the span-pattern combinations.
#include "analysistest.h"

#include "LoadSplitting.h"

#include "numbers.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace analysistest;

namespace {

// Factor of working case j in working combination c (0 when absent).
double Factor(const QELPUU_data& p, int c, int j)
{
    // GetFactor takes the combination first and the load case second, both from 0. Both indices
    // refer to the working set, where cases may have been split or removed, so they need not match
    // the project's own numbering.
    return p.workingLoads.combinations.GetFactor(c, j);
}

std::string CaseName(const QELPUU_data& p, int j)
{
    return p.workingLoads.loadCases.GetText(j, 0);
}

// Dead load (not movable) and live load, movable 100 % in ultimate and
// `sls` % in serviceability combinations; one uniform load of each.
void DeadAndMovableLive(QELPUU_data& p, double sls = 0.0)
{
    // The three numbers after the type are psi0, psi1 and psi2; the two that may follow are the
    // movable shares in percent, ultimate first and then serviceability. Left out, as for the dead
    // load, they make the case a fixed one.
    p.projectLoads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    p.projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3, 100.0, sls);
    // LoadEndAtMemberEnd stands in for the end coordinate and is replaced by the member length in
    // the split, so the same loads fit whatever length SetMember gave.
    p.projectLoads.AddLoad("g", 0, LoadLine, 2, LocationAlongMember, 0, -1.0, -1.0, 0.0, LoadEndAtMemberEnd);
    p.projectLoads.AddLoad("q", 1, LoadLine, 2, LocationAlongMember, 0, -2.0, -2.0, 0.0, LoadEndAtMemberEnd);
    auto& c = p.projectLoads.combinations;
    // The second number of AddFactor is the case and the last one the psi selector: 0 uses the
    // factor as it is, 1 multiplies it by psi0, 3 by psi2. With 0 here the live load counts with
    // its full 1.5.
    c.AddCombination(0, DesignUltimate, 1);
    c.AddFactor(0, 0, 1.35, 0);
    c.AddFactor(0, 1, 1.5, 0);
    c.AddCombination(1, DesignServiceability, 2);
    c.AddFactor(1, 0, 1.0, 0);
    c.AddFactor(1, 1, 1.0, 0);
}

// n spans need n + 1 supports, hence the inclusive loop: n = 3 and l = 3000 give supports at 0,
// 3000, 6000 and 9000, with no cantilever at either end.
std::vector<SupportAt> EqualSpans(int n, double l)
{
    std::vector<SupportAt> s;
    for (int i = 0; i <= n; ++i)
        s.push_back({i * l, FixityPinned});
    return s;
}

} // namespace

TEST(SpanPatternMask, TableOfPatterns)
{
    // In a mask 1 marks a loaded span and 0 an unloaded one. Different patterns can give the same
    // mask for a given span count: 5 and 14 are both {1, 0, 0, 1} over four spans, which is why
    // the split has repeated combinations to remove.
    struct Case {
        int pattern, n;
        std::vector<double> mask;
    };
    const Case cases[] = {
        {1, 3, {1, 1, 1}},       {2, 3, {0, 0, 0}},          {3, 3, {1, 0, 1}},
        {4, 3, {0, 1, 0}},       {5, 4, {1, 0, 0, 1}},       {8, 4, {0, 1, 1, 0}},
        {11, 5, {1, 1, 0, 0, 1}}, {14, 4, {1, 0, 0, 1}},     {15, 6, {1, 0, 1, 0, 0, 1}},
        {20, 6, {0, 1, 0, 1, 1, 0}}, {24, 5, {1, 0, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        // Filled with -1, which no expected mask contains, so a span that SpanPatternMask leaves
        // unwritten shows up as a difference.
        std::vector<double> mask(static_cast<std::size_t>(c.n), -1.0);
        SpanPatternMask(c.pattern, c.n, mask.data());
        EXPECT_EQ(mask, c.mask) << "pattern " << c.pattern;
    }
    // The count stops growing with the spans: seven spans get the same 24 patterns that five and
    // six get in the table of PatternCountsBySpanCount.
    EXPECT_EQ(SpanPatternCount(1), 2);
    EXPECT_EQ(SpanPatternCount(2), 4);
    EXPECT_EQ(SpanPatternCount(3), 10);
    EXPECT_EQ(SpanPatternCount(4), 14);
    EXPECT_EQ(SpanPatternCount(7), 24);
}

TEST(SplitLoadsBySpan, WithoutMovableCasesCopiesCasesAndCombinations)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, EqualSpans(1, 6000.0));
    DeadAndMovableLive(*p);
    p->projectLoads.loadCases.Row(1);
    // Make the live case fixed and use its psi0 in the ultimate combination.
    auto& cases = p->projectLoads.loadCases;
    const char* t[] = {"Live"};
    const int i[] = {2, 0, 0, 0, 0};
    // The fourth and fifth numbers are the movable shares, both 0 here. That turns off the 100 %
    // set by DeadAndMovableLive, so the case must come through whole, under its own name.
    const double r[] = {0.7, 0.5, 0.3, 0.0, 0.0, 0, 0, 0, 0, 0};
    cases.SetRow(1, t, r, i);
    // The helper's two combinations are replaced by a single one, so that the count below shows a
    // plain one-to-one copy and the psi selector can be tested.
    p->projectLoads.combinations.Clear();
    p->projectLoads.combinations.AddCombination(0, DesignUltimate, 1);
    p->projectLoads.combinations.AddFactor(0, 0, 1.35, 0);
    p->projectLoads.combinations.AddFactor(0, 1, 1.5, 1);  // times psi0
    SplitLoadsBySpan(*p, C24());
    ASSERT_EQ(p->workingLoads.LoadCaseCount(), 2);
    EXPECT_EQ(CaseName(*p, 0), "Dead");
    EXPECT_EQ(CaseName(*p, 1), "Live");
    // Integer column 1 of a working case holds the index of the project case it was made from.
    // PatternCountsBySpanCount relies on it to group the parts.
    EXPECT_EQ(p->workingLoads.loadCases.GetInt(1, 1), 1);  // source case
    ASSERT_EQ(p->workingLoads.combinations.CountCombinations(-1), 1);
    EXPECT_STREQ(p->workingLoads.combinations.GetText(0, 0), "LC1");
    EXPECT_NEAR(Factor(*p, 0, 0), 1.35, 1e-12);
    // The selector is resolved during the split: the working factor is the product 1.5 * 0.7 =
    // 1.05, and no psi has to be applied afterwards.
    EXPECT_NEAR(Factor(*p, 0, 1), 1.5 * 0.7, 1e-12);
    // The load running to the member end was taken to the member length.
    EXPECT_EQ(p->workingLoads.GetReal(1, LoadX2), 6000.0);
}

TEST(SplitLoadsBySpan, SelectorWithZeroCombinationFactorDropsTheCase)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, EqualSpans(1, 6000.0));
    p->projectLoads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    p->projectLoads.AddLoadCase("Wind", 3, 0.6, 0.2, 0.0);
    p->projectLoads.AddLoad("g", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, 6000.0);
    p->projectLoads.AddLoad("w", 1, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, 6000.0);
    p->projectLoads.combinations.AddCombination(0, DesignServiceability, 1);
    p->projectLoads.combinations.AddFactor(0, 0, 1.0, 0);
    // Selector 3 picks the last of the three psi values, 0.0 for the wind, so the product is 1.0 *
    // 0.0 = 0.
    p->projectLoads.combinations.AddFactor(0, 1, 1.0, 3);  // psi2 = 0
    SplitLoadsBySpan(*p, C24());
    // A zero product leaves no factor row behind; just the dead load's row remains. Factor then
    // reads 0 because the row is absent.
    EXPECT_EQ(p->workingLoads.combinations.CountFactors(0), 1);
    EXPECT_EQ(Factor(*p, 0, 1), 0.0);
}

TEST(SplitLoadsBySpan, OneSpanMovableCaseGivesTwoPartsAndTwoPatterns)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, EqualSpans(1, 6000.0));
    DeadAndMovableLive(*p);
    // A lifting load of the live case (upwards, global Y).
    p->projectLoads.AddLoad("up", 1, LoadLine, 2, 1, 0, 0.5, 0.5, 0.0, 6000.0);
    p->projectLoads.loadCases.Row(1);
    // 60 % movable in the ultimate state.
    const char* t[] = {"Live"};
    const int ints[] = {2, 0, 0, 0, 0};
    // The movable shares are 60 % in ultimate and 0 % in serviceability combinations. The fixed
    // remainder of 40 % acts on a span even when a pattern leaves it unloaded.
    const double reals[] = {0.7, 0.5, 0.3, 60.0, 0.0, 0, 0, 0, 0, 0};
    p->projectLoads.loadCases.SetRow(1, t, reals, ints);
    SplitLoadsBySpan(*p, C24());
    // The dead load stays whole and the live case becomes a pressing and a lifting part. With one
    // span and no cantilever the names carry the direction alone, without a span number.
    ASSERT_EQ(p->workingLoads.LoadCaseCount(), 3);
    EXPECT_EQ(CaseName(*p, 1), "Live (downward)");
    EXPECT_EQ(CaseName(*p, 2), "Live (uplift)");
    // Ultimate: pattern 1 loads the span (full f on the pressing part,
    // 40 % on the lifting part), pattern 2 the reverse. Serviceability: one
    // combination (movable share 0 there).
    ASSERT_EQ(p->workingLoads.combinations.CountCombinations(-1), 3);
    // Traced with f = 1.5 and a movable share of 0.6: a part that the pattern loads gets 1.5, a
    // part that it leaves out gets (1 - 0.6) * 1.5 = 0.6. The lifting part takes the opposite
    // choice to the pressing one, so that the two worst cases are not mixed.
    EXPECT_NEAR(Factor(*p, 0, 1), 1.5, 1e-12);
    EXPECT_NEAR(Factor(*p, 0, 2), 0.4 * 1.5, 1e-12);
    EXPECT_NEAR(Factor(*p, 1, 1), 0.4 * 1.5, 1e-12);
    EXPECT_NEAR(Factor(*p, 1, 2), 1.5, 1e-12);
    EXPECT_NEAR(Factor(*p, 2, 1), 1.0, 1e-12);
    EXPECT_NEAR(Factor(*p, 2, 2), 1.0, 1e-12);
    EXPECT_EQ(p->workingLoads.combinations.GetInt(p->workingLoads.combinations.HeaderRow(2), 1), DesignServiceability);
}

TEST(ExpandCombinationPatterns, PatternCountsBySpanCount)
{
    // A movable case over n spans expands one ultimate combination into
    // 2, 4, 10, 14, 24 patterns (before repeated ones are removed).
    const int expected[] = {0, 2, 4, 10, 14, 24, 24};
    // The expected counts are indexed by the span count itself; entry 0 is a filler that the loop
    // does not read.
    for (int n = 1; n <= 6; ++n) {
        auto p = NewProject();
        SetMember(*p, 3000.0 * n, EqualSpans(n, 3000.0));
        DeadAndMovableLive(*p);
        // The lifting load keeps the lifting parts alive, since parts without loads are removed.
        // Each span thus has two live parts: for n = 3 the working cases are 1 dead + 2 * 3 = 7.
        p->projectLoads.AddLoad("up", 1, LoadLine, 2, 1, 0, 0.5, 0.5, 0.0, LoadEndAtMemberEnd);
        SplitLoadsBySpan(*p, C24());
        EXPECT_EQ(p->workingLoads.LoadCaseCount(), 1 + 2 * n) << n;
        EXPECT_FALSE(p->workingLoads.combinations.HasEmptyCombination());
        // Part arrays of the remaining working cases, by source case.
        std::vector<int> first(4, 0), count(4, 0);
        const Qelvektori& cases = p->workingLoads.loadCases;
        // Going backwards leaves the lowest index of each source case in first, because later
        // writes overwrite earlier ones. For n = 2 the dead load gives first 0 and count 1, the
        // live load first 1 and count 4. This needs the parts of one source to stand next to each
        // other.
        for (int j = cases.rowCount - 1; j >= 0; --j) {
            first[static_cast<std::size_t>(cases.GetInt(j, 1))] = j;
            ++count[static_cast<std::size_t>(cases.GetInt(j, 1))];
        }
        // The split has already written its combinations with the repeated ones removed. They are
        // cleared so that the count below is that of the bare expansion of project combination 0.
        p->workingLoads.combinations.Clear();
        ExpandCombinationPatterns(*p, 0, first, count, n);
        EXPECT_EQ(p->workingLoads.combinations.CountCombinations(-1), expected[n]) << n;
    }
}

TEST(SplitLoadsBySpan, ThreeSpansUltimatePatternsAndPlainServiceability)
{
    auto p = NewProject();
    SetMember(*p, 9000.0, EqualSpans(3, 3000.0));
    DeadAndMovableLive(*p);
    SplitLoadsBySpan(*p, C24());
    // Pressing parts 1..3 remain; lifting parts had no loads.
    ASSERT_EQ(p->workingLoads.LoadCaseCount(), 4);
    EXPECT_EQ(CaseName(*p, 1), "Live, span 1");
    EXPECT_EQ(CaseName(*p, 3), "Live, span 3");
    // Ten patterns, of which 6 (span 2 alone) repeats 4 and 9 (spans 1
    // and 3) repeats 3.
    const auto& c = p->workingLoads.combinations;
    // Ten patterns less the two repeated ones leave eight. The serviceability combination is not
    // expanded, because DeadAndMovableLive was called with its default movable share of 0 there.
    ASSERT_EQ(c.CountCombinations(DesignUltimate), 8);
    ASSERT_EQ(c.CountCombinations(DesignServiceability), 1);
    // Pattern 3 loads spans 1 and 3.
    EXPECT_NEAR(Factor(*p, 2, 1), 1.5, 1e-12);
    // The live load is fully movable, so an unloaded span keeps nothing of it: (1 - 1) * 1.5 = 0.
    EXPECT_EQ(Factor(*p, 2, 2), 0.0);
    EXPECT_NEAR(Factor(*p, 2, 3), 1.5, 1e-12);
    // The serviceability combination has every part at factor 1.
    const int sls = c.FindNthOfType(DesignServiceability, 0);
    for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(Factor(*p, sls, j), 1.0, 1e-12);
    // Names run LC1.. in order after the renumbering.
    EXPECT_STREQ(c.GetText(c.HeaderRow(8), 0), "LC9");
}

TEST(SplitLoadsBySpan, CutLoadsKeepTheirLinearCourse)
{
    auto p = NewProject();
    SetMember(*p, 8000.0, EqualSpans(2, 4000.0));
    p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3, 100.0, 100.0);
    p->projectLoads.AddLoad("uniform", 0, LoadLine, 2, 1, 0, -2.0, -2.0, 0.0, 8000.0);
    // The ramp goes from -1 at 2000 to -3 at 6000, so at the inner support it is -1 - 2 * (4000 -
    // 2000) / 4000 = -2. Both pieces must have that value at the cut, or the total load would
    // change.
    p->projectLoads.AddLoad("ramp", 0, LoadLine, 2, 1, 0, -1.0, -3.0, 2000.0, 6000.0);
    // A point load exactly on the support between two spans belongs to both by position. It must
    // go to one of them, here the first, or it would be counted twice.
    p->projectLoads.AddLoad("P on support", 0, LoadPoint, 2, 1, 0, -5.0, -5.0, 4000.0, 0.0);
    UnitCombination(*p);
    SplitLoadsBySpan(*p, C24());
    const KuormaVektori& w = p->workingLoads;
    ASSERT_EQ(w.LoadCaseCount(), 2);
    struct Row {
        int part, kind;
        double q1, q2, x1, x2;
    };
    std::vector<Row> rows;
    for (int r = 0; r < w.rowCount; ++r)
        rows.push_back({w.GetInt(r, 0), w.GetInt(r, 1), w.GetReal(r, 0), w.GetReal(r, 1), w.GetReal(r, 2),
                        w.GetReal(r, 3)});
    // Two line loads cut in two give four rows, and the undivided point load the fifth. The checks
    // below also fix the order: rows are grouped by span, and the point load leads span 1 although
    // it was added last.
    ASSERT_EQ(rows.size(), 5u);
    // Span 1: the point load on the inner support, the uniform piece, the ramp piece.
    EXPECT_EQ(rows[0].kind, LoadPoint);
    EXPECT_EQ(rows[0].part, 0);
    EXPECT_EQ(rows[0].x1, 4000.0);
    EXPECT_EQ(rows[1].x1, 0.0);
    EXPECT_EQ(rows[1].x2, 4000.0);
    EXPECT_EQ(rows[1].q1, -2.0);
    EXPECT_NEAR(rows[2].q1, -1.0, 1e-12);
    EXPECT_NEAR(rows[2].q2, -2.0, 1e-12);
    EXPECT_EQ(rows[2].x2, 4000.0);
    // Span 2.
    EXPECT_EQ(rows[3].part, 1);
    EXPECT_EQ(rows[3].q1, -2.0);
    EXPECT_NEAR(rows[4].q1, -2.0, 1e-12);
    EXPECT_NEAR(rows[4].q2, -3.0, 1e-12);
    EXPECT_EQ(rows[4].x1, 4000.0);
}

TEST(SplitLoadsBySpan, OverhangNamesAndNumbering)
{
    auto p = NewProject();
    // The first support stands at 1000, so the stretch from 0 to 1000 is a cantilever. The last
    // one stands at the member end, so there is none there: one cantilever and two spans make
    // three fields.
    SetMember(*p, 7000.0, {{1000.0, FixityPinned}, {4000.0, FixityPinned}, {7000.0, FixityPinned}});
    p->projectLoads.AddLoadCase("Snow", 3, 0.7, 0.5, 0.2, 100.0, 0.0);
    p->projectLoads.AddLoad("s", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, 7000.0);
    p->projectLoads.AddLoad("lift", 0, LoadLine, 2, 1, 0, 0.3, 0.3, 0.0, 7000.0);
    UnitCombination(*p);
    SplitLoadsBySpan(*p, C24());
    // Three fields times two directions. All pressing parts come first and then the lifting parts
    // in the same field order, so the lifting part of field k is case 3 + k. The cantilever does
    // not take a span number: the field after it is span 1.
    ASSERT_EQ(p->workingLoads.LoadCaseCount(), 6);
    EXPECT_EQ(CaseName(*p, 0), "Snow, cantilever at the start (downward)");
    EXPECT_EQ(CaseName(*p, 1), "Snow, span 1 (downward)");
    EXPECT_EQ(CaseName(*p, 2), "Snow, span 2 (downward)");
    EXPECT_EQ(CaseName(*p, 3), "Snow, cantilever at the start (uplift)");
}

TEST(SplitLoadsBySpan, EmptyCasesGoAndLaterIndicesMoveDown)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, EqualSpans(1, 6000.0));
    p->projectLoads.AddLoadCase("Empty", 0, 1.0, 1.0, 1.0);
    p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
    p->projectLoads.AddLoad("q", 1, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, 6000.0);
    UnitCombination(*p);
    SplitLoadsBySpan(*p, C24());
    ASSERT_EQ(p->workingLoads.LoadCaseCount(), 1);
    EXPECT_EQ(CaseName(*p, 0), "Live");
    // Removing the empty case 0 moves the live case from 1 to 0. The case index in the load rows
    // and in the factor rows has to move with it, or the load would point at a case that is gone.
    EXPECT_EQ(p->workingLoads.GetInt(0, LoadCaseCol), 0);
    EXPECT_NEAR(Factor(*p, 0, 0), 1.0, 1e-12);
    EXPECT_EQ(p->workingLoads.combinations.CountFactors(0), 1);
}

TEST(SplitLoadsBySpan, RepeatedCombinationsCollapseAndAreRenamed)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, EqualSpans(1, 6000.0));
    p->projectLoads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    p->projectLoads.AddLoad("g", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, 6000.0);
    auto& c = p->projectLoads.combinations;
    for (int k = 0; k < 3; ++k) {
        // The three are (group 1, 1.35), (group 1, 1.355) and (group 2, 1.35). The first two
        // differ by 0.005 and count as equal; the third has the first one's factor but not its
        // group.
        c.AddCombination(k, DesignUltimate, k == 2 ? 2 : 1);
        c.AddFactor(k, 0, k == 1 ? 1.355 : 1.35, 0);
    }
    SplitLoadsBySpan(*p, C24());
    // Combinations 1 and 2 are the same group and factor (within 0.01);
    // the third has another group.
    const auto& w = p->workingLoads.combinations;
    ASSERT_EQ(w.CountCombinations(-1), 2);
    EXPECT_STREQ(w.GetText(w.HeaderRow(1), 0), "LC2");
    // Integer column 2 of a working header is the index of the source combination. It still says 2
    // after the combination itself has moved to place 1.
    EXPECT_EQ(w.GetInt(w.HeaderRow(1), 2), 2);
}

// Of equal combinations the first stays, with its own factors; the ones
// kept keep their order and are numbered and named again without gaps.
TEST(SplitLoadsBySpan, RepeatedCombinationsKeepTheFirstAndTheOrder)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, EqualSpans(1, 6000.0));
    p->projectLoads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    p->projectLoads.AddLoad("g", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, 6000.0);
    struct Source {
        int type, group;
        double factor;
    };
    const Source sources[] = {
        {DesignUltimate, 1, 1.35},         // kept: LC1
        {DesignServiceability, 2, 1.0},    // kept: LC2
        {DesignUltimate, 1, 1.355},        // as the first: goes
        {DesignUltimate, 1, 1.20},         // kept: LC3
        {DesignServiceability, 2, 1.005},  // as the second: goes
        {DesignUltimate, 1, 1.205},        // as the fourth: goes
        {DesignUltimate, 3, 1.35},         // another group: kept, LC4
    };
    auto& c = p->projectLoads.combinations;
    for (int k = 0; k < static_cast<int>(std::size(sources)); ++k) {
        c.AddCombination(k, sources[k].type, sources[k].group);
        c.AddFactor(k, 0, sources[k].factor, 0);
    }
    SplitLoadsBySpan(*p, C24());
    const auto& w = p->workingLoads.combinations;
    // Indices into sources of the rows expected to stay, in their original order.
    const int kept[] = {0, 1, 3, 6};
    ASSERT_EQ(w.CountCombinations(-1), static_cast<int>(std::size(kept)));
    // With a single load case a combination takes one header row and one factor row, so
    // combination k has its header at row 2 * k and its factor just below.
    ASSERT_EQ(w.rowCount, 2 * static_cast<int>(std::size(kept)));
    for (int k = 0; k < static_cast<int>(std::size(kept)); ++k) {
        const Source& source = sources[kept[k]];
        const int h = 2 * k;
        ASSERT_TRUE(w.IsHeader(h)) << k;
        EXPECT_EQ(w.GetInt(h, 0), k);
        EXPECT_EQ(w.GetInt(h, 1), source.type) << k;
        EXPECT_EQ(w.GetInt(h, 2), kept[k]) << "the source combination";
        EXPECT_EQ(w.GetText(h, 0), "LC" + std::to_string(k + 1));
        EXPECT_EQ(w.GetInt(h + 1, 0), k);
        EXPECT_EQ(w.GetText(h + 1, 0), "LC" + std::to_string(k + 1));
        // The near-equal ones must not be averaged or replace the first: combination 0 keeps 1.35,
        // not 1.355, and the third keeps 1.20, not 1.205.
        EXPECT_DOUBLE_EQ(w.GetReal(h + 1, 0), source.factor) << k;
    }
}

namespace {

// Every cell of the working load set: load cases, loads, combinations.
std::string WorkingSet(const QELPUU_data& p)
{
    std::string text;
    auto table = [&text](const Qelvektori& t, const char* title) {
        text += title;
        text += '\n';
        for (int r = 0; r < t.rowCount; ++r) {
            for (int k = 0; k < t.TextCount(); ++k) {
                // A missing text is written as "(none)", so that it does not compare equal to an
                // empty one.
                const char* cell = t.GetText(r, k);
                text += cell ? cell : "(none)";
                text += ';';
            }
            for (int k = 0; k < t.IntCount(); ++k)
                text += std::to_string(t.GetInt(r, k)) + ';';
            // The reals go through num::roundTrip because the six decimals usual for
            // std::to_string would hide small differences between two working sets.
            for (int k = 0; k < t.RealCount(); ++k)
                text += num::roundTrip(t.GetReal(r, k)) + ';';
            text += '\n';
        }
    };
    table(p.workingLoads.loadCases, "cases");
    table(p.workingLoads, "loads");
    table(p.workingLoads.combinations, "combinations");
    return text;
}

// Keeping of the working combinations on or off for one test.
class CombinationReuse {
public:
    // SetCombinationReuse returns the setting it replaces, and the destructor puts that back.
    // Guards can therefore be nested, and a failed ASSERT that leaves the test early does not
    // change the setting for the tests after it.
    explicit CombinationReuse(bool on) : was_(SetCombinationReuse(on)) {}
    ~CombinationReuse() { SetCombinationReuse(was_); }

private:
    bool was_;
};

} // namespace

// A split that keeps the combinations of the one before gives the working
// set a split making them anew gives; a change of the member alone keeps
// them, a change of what they are made from does not.
TEST(SplitLoadsBySpan, KeptCombinationsAreThoseMadeAnew)
{
    // Three spans; a movable live load over the whole member and a movable
    // snow load at one point of the middle span (its parts on the other
    // spans carry nothing and go).
    auto member = [](QELPUU_data& p, double span) { SetMember(p, 3 * span, EqualSpans(3, span)); };
    auto setUp = [&member](QELPUU_data& p) {
        member(p, 4000.0);
        // With 50 % movable in serviceability too, that combination is expanded into patterns like
        // the ultimate ones.
        DeadAndMovableLive(p, 50.0);
        p.projectLoads.AddLoadCase("Snow", 3, 0.7, 0.5, 0.2, 100.0, 100.0);
        // At x = 6000 the load lies in the middle span both for spans of 4000 (4000 to 8000) and
        // for the later change to 3500 (3500 to 7000). The same snow parts therefore survive, and
        // the change of length can keep the combinations.
        p.projectLoads.AddLoad("s", 2, LoadPoint, 2, LocationAlongMember, 0, -3.0, -3.0, 6000.0, 0.0);
        auto& c = p.projectLoads.combinations;
        c.AddFactor(0, 2, 1.5, 1);
        c.AddCombination(2, DesignUltimate, 3);
        c.AddFactor(2, 0, 1.15, 0);
        c.AddFactor(2, 1, 1.5, 1);
        c.AddFactor(2, 2, 1.5, 0);
    };
    struct Change {
        const char* what;
        std::function<void(QELPUU_data&)> apply;
        bool kept;
    };
    // Each change is applied between two splits of the same project. The load moved to x = 1000
    // leaves the combination input alone but changes which snow part carries load, and so the
    // numbering of the working cases. The last entry alters the result itself: an edited 9.9 must
    // not be carried over.
    const Change changes[] = {
        {"nothing", [](QELPUU_data&) {}, true},
        {"the span lengths", [&](QELPUU_data& p) { member(p, 3500.0); }, true},
        {"the span count", [](QELPUU_data& p) { SetMember(p, 12000.0, EqualSpans(2, 6000.0)); }, false},
        {"a partial factor",
         [](QELPUU_data& p) { p.projectLoads.combinations.SetReal(1, CombinationReal::Factor, 1.2); }, false},
        {"a psi selector",
         [](QELPUU_data& p) { p.projectLoads.combinations.SetReal(3, CombinationReal::PsiSelector, 2.0); }, false},
        {"a combination factor of a case",
         [](QELPUU_data& p) { p.projectLoads.loadCases.SetReal(2, LoadCaseReal::Psi0, 0.6); }, false},
        {"a movable share",
         [](QELPUU_data& p) { p.projectLoads.loadCases.SetReal(1, LoadCaseReal::MovableUltimate, 40.0); }, false},
        {"a new combination", [](QELPUU_data& p) { UnitCombination(p, DesignServiceability); }, false},
        {"the design situation", [](QELPUU_data& p) { p.designSituation = 2; }, false},
        {"a load moved to another span",
         [](QELPUU_data& p) { p.projectLoads.SetReal(2, LoadX1, 1000.0); }, false},
        {"the working combinations edited",
         [](QELPUU_data& p) { p.workingLoads.combinations.SetReal(1, CombinationReal::Factor, 9.9); }, false},
    };
    for (const Change& change : changes) {
        auto p = NewProject();
        setUp(*p);
        CombinationReuse on(true);
        SplitLoadsBySpan(*p, C24());
        // The project has three combinations, so more than three here proves that patterns were
        // expanded and that there is something worth keeping.
        ASSERT_GT(p->workingLoads.combinations.CountCombinations(-1), 3) << "the patterns are made";
        change.apply(*p);
        // The counter runs on across splits and iterations, so the difference around the second
        // split is what tells whether that split kept the combinations.
        const int before = CombinationReuseCount();
        SplitLoadsBySpan(*p, C24());
        EXPECT_EQ(CombinationReuseCount() - before, change.kept ? 1 : 0) << change.what;
        // Taken before the third split, which overwrites the same working set.
        const std::string split = WorkingSet(*p);
        {
            // The inner guard turns keeping off for this split alone, which gives the reference
            // made from the changed project.
            CombinationReuse off(false);
            SplitLoadsBySpan(*p, C24());
        }
        EXPECT_EQ(split, WorkingSet(*p)) << change.what;
    }
}

TEST(SplitLoadsBySpan, FireSituationTakesOnlyFireCombinationsAsPlainTypes)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, EqualSpans(1, 6000.0));
    p->projectLoads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    p->projectLoads.AddLoad("g", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, 6000.0);
    auto& c = p->projectLoads.combinations;
    c.AddCombination(0, DesignUltimate, 1);
    c.AddFactor(0, 0, 1.35, 0);
    c.AddCombination(1, DesignFireUltimate, 2);
    c.AddFactor(1, 0, 1.0, 0);
    // Situation 2 is the fire situation. It must be set before the split, as the choice of
    // combinations is made there.
    p->designSituation = 2;
    SplitLoadsBySpan(*p, C24());
    const auto& w = p->workingLoads.combinations;
    ASSERT_EQ(w.CountCombinations(-1), 1);
    // The fire combination, second in the project, becomes working combination 0 and is stored as
    // plain DesignUltimate. Its factor is 1.0; finding 1.35 below would mean that the ordinary
    // ultimate combination had been taken.
    EXPECT_EQ(w.GetInt(0, 1), DesignUltimate);
    EXPECT_NEAR(Factor(*p, 0, 0), 1.0, 1e-12);
}

TEST(SplitLoadsBySpan, SelfWeightGoesIntoItsCaseAlongTheWholeMember)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, EqualSpans(2, 3000.0));
    p->projectLoads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    UnitCombination(*p);
    SplitLoadsBySpan(*p, C24(45.0, 200.0, 1));
    const KuormaVektori& w = p->workingLoads;
    // No load was added by hand, so the one row is the self-weight. It is not cut at the inner
    // support, because the dead case is not movable and its loads stay whole.
    ASSERT_EQ(w.rowCount, 1);
    // Density times gravity times the section area: 9.81 * 420 * 45 * 200 * 1e-9 is about 0.0371
    // N/mm. The load's text shows it signed and rounded to two decimals, hence "-0.04".
    const double weight = 9.81 * 420.0 * 45.0 * 200.0 * 1e-9;
    EXPECT_NEAR(w.GetReal(0, LoadQ1), -weight, 1e-12);  // downwards
    EXPECT_EQ(w.GetInt(0, LoadDirectionCol), 2);
    EXPECT_EQ(w.GetReal(0, LoadX2), 6000.0);
    EXPECT_STREQ(w.GetText(0, 0), "-0.04");
}

TEST(SplitLoadsBySpan, LoadsOutsideTheMemberOrWithoutCaseAreReported)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, EqualSpans(2, 3000.0));
    p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3, 100.0, 0.0);
    p->projectLoads.AddLoad("before", 0, LoadPoint, 2, 1, 0, -5.0, -5.0, -200.0, 0.0);
    p->projectLoads.AddLoad("beyond", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 5000.0, 9000.0);
    // A row whose case does not exist (as an old file could hold).
    const char* t[] = {"orphan"};
    // The first integer is the case index; 7 is out of range, as the project has just case 0.
    const int ints[] = {7, LoadPoint, 2, 1, 0};
    const double reals[] = {-1.0, -1.0, 1000.0, 0.0, 0.0};
    p->projectLoads.AddRow(t, reals, ints);
    UnitCombination(*p);
    std::vector<std::string> notes;
    // The return value is the number of loads reported, and the notes come in load order. The line
    // load running to 9000 is shortened without a note, so three odd loads give two.
    const int count = SplitLoadsBySpan(*p, C24(), &notes);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("placed at 0.0"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("does not exist"), std::string::npos) << notes[1];
    // The point load moved onto the member start lands in span 1; the line
    // load is cut at the member end.
    const KuormaVektori& w = p->workingLoads;
    bool point = false, line = false;
    for (int r = 0; r < w.rowCount; ++r) {
        // Each point load overwrites its flag, so the last one decides, while one line load ending
        // at 6000 is enough for the other flag.
        if (w.GetInt(r, LoadKindCol) == LoadPoint)
            point = w.GetReal(r, LoadX1) == 0.0 && w.GetInt(r, 0) == 0;
        else
            line = line || w.GetReal(r, LoadX2) == 6000.0;
    }
    EXPECT_TRUE(point);
    EXPECT_TRUE(line);
}
