/*
 * Checks the load table together with its load cases and combinations, and the import of keyed
 * legacy load lines. The tests start from a fresh table, fill it, run an operation and read the
 * rows back. Rows are sorted as they go in, so row numbers in the expectations are sorted
 * positions, not the order of adding. Loads refer to load cases by zero-based index, so the cases
 * have to exist before AddLoad is called. The import tests also prepare a LegacyLoadImportState
 * first, because mirroring, support codes and the upper limit of positions depend on it.
 */
#include "KuormaVektori.h"

#include <gtest/gtest.h>

#include "testutil.h"

#include <string>
#include <vector>

namespace {

// A load as the tests write and compare it.
struct Load {
    int loadCase;
    int kind;
    // Values at the two ends and their positions along the member. An x2 of -1.0 is a marker for
    // the member's end, not a position.
    double q1, q2, x1, x2;
    // The defaults let a row be written with six numbers. Neither this field nor copyGroup is
    // compared by expectLoads, so a test that depends on them must read them itself.
    int direction = 2;
    int copyGroup = 0;
};

// A project load set with three load cases G, Q, S.
struct LoadSet {
    // The last argument gives combination rows two real columns, the factor and the psi selector.
    // With 1 there the selector tests below would have nothing to read.
    KuormaVektori loads{20, 20, 2};
    LoadSet()
    {
        // The indexes follow the order of adding: G is 0, Q is 1 and S is 2. The last number is
        // what LoadCaseCreepMultiplier returns, 0.3 for Q.
        loads.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
        loads.AddLoadCase("Q", 2, 0.7, 0.5, 0.3);
        loads.AddLoadCase("S", 3, 0.5, 0.2, 0.0);
    }
    // AddLoad returns a row number from 0 up on success. A failed ASSERT leaves only this method,
    // so the calling test goes on with the loads added so far.
    void add(const std::vector<Load>& list)
    {
        for (const auto& l : list)
            ASSERT_GE(loads.AddLoad("n", l.loadCase, l.kind, l.direction, 1, l.copyGroup, l.q1, l.q2,
                                    l.x1, l.x2, 1.0),
                      0);
    }
};

void expectLoads(const KuormaVektori& t, const std::vector<Load>& want)
{
    // Has to be a fatal check: the loop indexes want by the table's row count and would read past
    // its end if the table held more rows.
    ASSERT_EQ(t.rowCount, static_cast<int>(want.size()));
    for (int r = 0; r < t.rowCount; ++r) {
        const auto& w = want[static_cast<std::size_t>(r)];
        // Adds the row number to a failure message, since the checks below are shared by many
        // tests.
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(t.GetInt(r, LoadCaseCol), w.loadCase);
        EXPECT_EQ(t.GetInt(r, LoadKindCol), w.kind);
        EXPECT_NEAR(t.GetReal(r, LoadQ1), w.q1, 1e-9);
        EXPECT_NEAR(t.GetReal(r, LoadQ2), w.q2, 1e-9);
        EXPECT_NEAR(t.GetReal(r, LoadX1), w.x1, 1e-9);
        EXPECT_NEAR(t.GetReal(r, LoadX2), w.x2, 1e-9);
    }
}

TEST(Loads, RowsSortByCaseKindAndCopyGroup)
{
    LoadSet s;
    s.add({
        {1, 2, 1, 1, 0, 100},
        {0, 2, 2, 2, 0, 200, 2, 1},
        {0, 1, 3, 3, 10, 10},
        {0, 2, 4, 4, 0, 400},   // after the other line load of case 0, group 0
        {1, 1, 5, 5, 20, 20},
        {0, 2, 6, 6, 0, 600},
    });
    // Case 0 comes first with its point (3), then its lines of copy group 0 (4, 6), then the line
    // of group 1 (2). Case 1 follows with its point (5) and its line (1). Loads 4 and 6 tie on all
    // three keys and stay in the order they were added.
    const double order[] = {3, 4, 6, 2, 5, 1};  // by Q1
    for (int r = 0; r < 6; ++r)
        EXPECT_DOUBLE_EQ(s.loads.GetReal(r, LoadQ1), order[r]) << r;
}

TEST(Loads, LoadOfMissingCaseIsRefused)
{
    LoadSet s;
    // The cases are 0 to 2, so 3 is the first index past the end, and -1 is no wildcard here as it
    // is in the counting methods.
    EXPECT_EQ(s.loads.AddLoad("n", 3, 1, 2, 1, 0, 1, 1, 0, 0), LoadImportNoLoadCase);
    EXPECT_EQ(s.loads.AddLoad("n", -1, 1, 2, 1, 0, 1, 1, 0, 0), LoadImportNoLoadCase);
    EXPECT_EQ(s.loads.rowCount, 0);
    // Rows read from a file are counted when their case is missing.
    s.loads.AddRowFromText("x;5;1;2;1;0;1;1;0;0;0");
    // Text rows skip the check that AddLoad makes. Row x names case 5 and is stored all the same,
    // while row y names case 0, so the count is 1.
    s.loads.AddRowFromText("y;0;1;2;1;0;1;1;0;0;0");
    EXPECT_EQ(s.loads.CountLoadsWithoutCase(), 1);
}

TEST(Loads, FileFormKeepsSixDecimalsForValues)
{
    LoadSet s;
    // An area load can be this small: at three decimals -0.0025 would lose its last digit on the
    // way through a file. Positions and the spare value are written with three.
    s.add({{0, 3, -0.0025, -0.0025, 0, 6000}});
    std::string line;
    s.loads.FormatRow(0, &line);
    EXPECT_EQ(line, "n;0;3;2;1;0;-0.002500;-0.002500;0.000;6000.000;1.000");
}

TEST(Loads, CombinationFormula)
{
    struct Case {
        // A factor of 0.0 is not added as a row at all, so it adds no term to the formula or to
        // the count.
        std::vector<double> factors;  // of G, Q, S
        std::string text;
        int terms;
    };
    // A minus on the first term is written tight against the number, as in "-0.90*Q". Between
    // terms the sign stands alone with a space on both sides and the factor is written without its
    // sign.
    const Case cases[] = {
        {{1.35, -1.5, 0.0}, "1.35*G - 1.50*Q", 2},
        {{1.35, 1.5, 0.75}, "1.35*G + 1.50*Q + 0.75*S", 3},
        {{0.0, -0.9, 1.5}, "-0.90*Q + 1.50*S", 2},
        {{0.0, 0.0, 1.0}, "1.00*S", 1},
        {{0.0, 0.0, 0.0}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LoadSet s;
        // Adding the header even when no factors follow makes the last case an existing but empty
        // combination, a different situation from the missing one tested further down.
        s.loads.combinations.AddCombination(0, DesignUltimate, 0);
        for (int j = 0; j < 3; ++j)
            if (c.factors[static_cast<std::size_t>(j)] != 0.0)
                s.loads.combinations.AddFactor(0, j, c.factors[static_cast<std::size_t>(j)], 1);
        // Starting from other text shows that the formula replaces the string and is not appended
        // to it, also when the result is empty.
        std::string text = "old";
        EXPECT_EQ(s.loads.CombinationFormula(0, &text, 0), c.terms);
        EXPECT_EQ(text, c.text);
        // With a null string the method still counts the terms, so a caller can ask for the number
        // alone.
        EXPECT_EQ(s.loads.CombinationFormula(0, nullptr, 0), c.terms);
    }
}

TEST(Loads, CombinationFormulaSingleTermAndMissingCombination)
{
    LoadSet s;
    s.loads.combinations.AddCombination(0, DesignUltimate, 0);
    s.loads.combinations.AddFactor(0, 0, 1.35);
    s.loads.combinations.AddFactor(0, 1, -1.5);
    s.loads.combinations.AddFactor(0, 2, 0.75);
    std::string term;
    // The last argument picks one term, counted from 1, and the call returns that number. With 0
    // the whole formula is built and the number of terms is returned.
    EXPECT_EQ(s.loads.CombinationFormula(0, &term, 1), 1);
    EXPECT_EQ(term, "1.35*G");
    EXPECT_EQ(s.loads.CombinationFormula(0, &term, 2), 2);
    // A later term brings its separator along, so terms fetched one at a time can be joined into
    // the full formula as they are.
    EXPECT_EQ(term, " - 1.50*Q");
    EXPECT_EQ(s.loads.CombinationFormula(0, &term, 3), 3);
    EXPECT_EQ(term, " + 0.75*S");
    term = "kept";
    // Asking for term 4 of 3 returns 3 and leaves the string untouched. A loop over terms can stop
    // when the result is smaller than the number asked for.
    EXPECT_EQ(s.loads.CombinationFormula(0, &term, 4), 3);
    EXPECT_EQ(term, "kept");

    term = "old";
    // For a missing combination the whole formula is empty, so the old text is cleared, unlike the
    // request for a term past the last.
    EXPECT_EQ(s.loads.CombinationFormula(1, &term, 0), 0);
    EXPECT_EQ(term, "");
    EXPECT_EQ(s.loads.CombinationFormula(-1, &term, 0), 0);
}

// One cut: the loads before, the operation, and the loads after.
struct CutCase {
    const char* what;
    // Chooses the method: true runs CutAtEnd, which drops what lies beyond x, and false runs
    // CutAtStart, which drops what lies before it.
    bool atEnd;
    double x;
    // With 1, a single point load outside the cut cancels the whole operation, for loads of other
    // cases too. With 0, points outside are deleted.
    int keep;
    // Tells where a -1.0 end lies. With 0 the length is unknown, and a full-length load is then
    // left as it is.
    double memberLength;
    std::vector<Load> before;
    std::vector<Load> after;
};

// The limits differ by kind. A line that only touches the cut, such as 3000 to 4000 cut at an end
// of 3000, has no length left and is deleted, while a point exactly on the cut stays.
TEST(Loads, Cutting)
{
    // Values at a cut are interpolated. A line from 1 to 3 over 4000 cut at 3000 ends at 1 + 2 *
    // 3000 / 4000 = 2.5. The line from -50 counts as starting at 0 with its value 1, so at 100 of
    // 200 it has 2; measuring from -50 would give 2.2. The full-length trapezoid from 0 to 6 over
    // 6000 has 1.5 at 1500.
    const CutCase cases[] = {
        {"line cut at a new end", true, 3000, 0, 4000,
         {{0, 2, 1, 3, 0, 4000}}, {{0, 2, 1, 2.5, 0, 3000}}},
        {"line from before the start cut at a new start", false, 100, 0, 4000,
         {{0, 2, 1, 3, -50, 200}}, {{0, 2, 2, 3, 100, 200}}},
        {"line beyond the new end deleted", true, 3000, 0, 4000,
         {{0, 2, 1, 1, 3000, 4000}, {0, 3, 1, 1, 0, 2000}}, {{0, 3, 1, 1, 0, 2000}}},
        {"line before the new start deleted", false, 500, 0, 4000,
         {{0, 2, 1, 1, 0, 500}, {0, 2, 1, 1, 400, 800}}, {{0, 2, 1, 1, 500, 800}}},
        {"point beyond the new end deleted", true, 3000, 0, 4000,
         {{0, 1, 5, 5, 3500, 3500}, {0, 1, 6, 6, 3000, 3000}}, {{0, 1, 6, 6, 3000, 3000}}},
        {"point before the new start deleted", false, 100, 0, 4000,
         {{0, 1, 5, 5, 50, 50}, {0, 1, 6, 6, 100, 100}}, {{0, 1, 6, 6, 100, 100}}},
        {"keep: a point outside stops every cut", true, 3000, 1, 4000,
         {{0, 1, 5, 5, 3500, 3500}, {0, 2, 1, 3, 0, 4000}, {1, 2, 1, 1, 3200, 4000}},
         {{0, 1, 5, 5, 3500, 3500}, {0, 2, 1, 3, 0, 4000}, {1, 2, 1, 1, 3200, 4000}}},
        {"keep: no point outside, lines are cut", true, 3000, 1, 4000,
         {{0, 1, 5, 5, 2500, 2500}, {0, 2, 1, 3, 0, 4000}, {1, 2, 1, 1, 3200, 4000}},
         {{0, 1, 5, 5, 2500, 2500}, {0, 2, 1, 2.5, 0, 3000}}},
        {"keep at the start", false, 200, 1, 4000,
         {{0, 1, 5, 5, 100, 100}, {0, 2, 1, 1, 0, 4000}},
         {{0, 1, 5, 5, 100, 100}, {0, 2, 1, 1, 0, 4000}}},
        {"full-length load cut at the first support", false, 500, 1, 6000,
         {{0, 2, 2, 2, 0, -1.0}}, {{0, 2, 2, 2, 500, 6000}}},
        {"full-length trapezoid cut at the first support", false, 1500, 0, 6000,
         {{0, 2, 0, 6, 0, -1.0}}, {{0, 2, 1.5, 6, 1500, 6000}}},
        {"full-length load cut at the last support", true, 5000, 1, 6000,
         {{0, 2, 2, 2, 0, -1.0}}, {{0, 2, 2, 2, 0, 5000}}},
        {"full-length load behind a longer end stays full length", true, 7000, 0, 6000,
         {{0, 2, 2, 2, 0, -1.0}}, {{0, 2, 2, 2, 0, -1.0}}},
        {"full-length load of an unknown member length is kept", false, 500, 0, 0,
         {{0, 2, 2, 2, 0, -1.0}}, {{0, 2, 2, 2, 0, -1.0}}},
        {"positions are not shifted", false, 1000, 0, 4000,
         {{0, 2, 1, 1, 2000, 3000}}, {{0, 2, 1, 1, 2000, 3000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set for each case, since a cut changes the rows and would leak into the next one.
        LoadSet s;
        s.add(c.before);
        if (c.atEnd)
            s.loads.CutAtEnd(c.x, c.keep, c.memberLength);
        else
            s.loads.CutAtStart(c.x, c.keep, c.memberLength);
        expectLoads(s.loads, c.after);
    }
}

TEST(Loads, TrimmingAtBothSupportsKeepsFullLengthLoads)
{
    // Overhangs of 500 mm at both ends; supports at 500 and 5500.
    LoadSet s;
    // The third load runs from 5600 to the member's end at 6000, wholly inside the end overhang,
    // so it is gone after the second cut.
    s.add({{0, 2, 2, 2, 0, -1.0}, {1, 3, 0.001, 0.001, 0, -1.0}, {2, 2, 1, 1, 5600, -1.0}});
    // The first cut has to turn the -1.0 end into a real 6000. If it stayed a marker or were lost,
    // the second cut could not bring the load to 5500.
    s.loads.CutAtStart(500, 1, 6000);
    // Cutting the start does not shift positions, so the end is still given as 5500 from the
    // original start, with the same member length.
    s.loads.CutAtEnd(5500, 1, 6000);
    expectLoads(s.loads, {{0, 2, 2, 2, 500, 5500}, {1, 3, 0.001, 0.001, 500, 5500}});
}

TEST(Loads, CutResetsSpareRealOfCutRowsOnly)
{
    LoadSet s;
    // Both loads are added with a spare value of 1.0. Only the first reaches past 3000, so only
    // its spare value falls to 0; the second ends at 2000 and keeps it.
    s.add({{0, 2, 1, 1, 0, 4000}, {0, 2, 1, 1, 0, 2000}});
    s.loads.CutAtEnd(3000, 0, 4000);
    EXPECT_DOUBLE_EQ(s.loads.GetReal(0, LoadSpare), 0.0);
    EXPECT_DOUBLE_EQ(s.loads.GetReal(1, LoadSpare), 1.0);
}

TEST(Loads, FullLengthLoadsFollowTheLength)
{
    LoadSet s;
    // A load is full length when it starts at or before 0 and ends at the given length or at the
    // -1.0 marker. The second load qualifies although it starts at -10.
    s.add({
        {0, 2, 1, 1, 0, -1.0},
        {0, 3, 1, 1, -10, 6000},
        {0, 2, 1, 1, 100, 6000},  // does not start at the start
        {0, 1, 1, 1, 0, 0},       // a point is never full length
    });
    // Two loads count here: the one with the marker and the one that ends at 6000.
    EXPECT_TRUE(s.loads.HasFullLengthLoads(6000));
    EXPECT_TRUE(s.loads.HasFullLengthLoads(1234));  // the -1.0 end counts for any length
    s.loads.ExtendFullLengthLoads(6000, 7500);
    // Rows by kind: the point, the two line loads, the area load.
    EXPECT_DOUBLE_EQ(s.loads.GetReal(0, LoadX2), 0);
    // The marker is replaced by the new length as a plain number, and the spare value is reset as
    // in a cut.
    EXPECT_DOUBLE_EQ(s.loads.GetReal(1, LoadX2), 7500);
    EXPECT_DOUBLE_EQ(s.loads.GetReal(1, LoadSpare), 0.0);
    // Reaching 6000 is not enough: this line starts at 100, so it keeps its end and its spare
    // value.
    EXPECT_DOUBLE_EQ(s.loads.GetReal(2, LoadX2), 6000);
    EXPECT_DOUBLE_EQ(s.loads.GetReal(2, LoadSpare), 1.0);
    EXPECT_DOUBLE_EQ(s.loads.GetReal(3, LoadX2), 7500);

    LoadSet none;
    none.add({{0, 2, 1, 1, 100, 6000}});
    EXPECT_FALSE(none.loads.HasFullLengthLoads(6000));
}

TEST(Loads, ResolveMemberEnds)
{
    LoadSet s;
    s.add({{0, 2, 1, 1, 0, -1.0}, {0, 3, 1, 1, 0, -1.0}, {0, 2, 1, 1, 0, 3000}});
    // The result is the number of loads whose marker was replaced. The third load has a real end
    // at 3000 and is not counted.
    EXPECT_EQ(s.loads.ResolveMemberEnds(6000), 2);
    // The area load was added second but sorts after both line loads.
    expectLoads(s.loads, {{0, 2, 1, 1, 0, 6000}, {0, 2, 1, 1, 0, 3000}, {0, 3, 1, 1, 0, 6000}});
}

TEST(Loads, DeleteLoadCaseRenumbersLoadsAndCombinations)
{
    LoadSet s;
    s.add({{0, 2, 1, 1, 0, 100}, {1, 2, 2, 2, 0, 100}, {2, 2, 3, 3, 0, 100}});
    auto& comb = s.loads.combinations;
    comb.AddCombination(0, DesignUltimate, 0);
    comb.AddFactor(0, 0, 1.35, 1);
    comb.AddFactor(0, 1, 1.5, 1);
    comb.AddFactor(0, 2, 1.5, 2);
    // Loads and factors of case 1 are removed, and those of case 2 move down to 1 so that they
    // still belong to S once its row has moved up.
    s.loads.DeleteLoadCase(1);
    expectLoads(s.loads, {{0, 2, 1, 1, 0, 100}, {1, 2, 3, 3, 0, 100}});
    EXPECT_EQ(comb.CountFactors(0), 2);
    EXPECT_DOUBLE_EQ(comb.GetFactor(0, 1), 1.5);
    // The factors of cases 1 and 2 were both 1.5, so only the selector tells which one survived: 2
    // came from the old case 2, while the deleted factor had 1.
    EXPECT_EQ(comb.GetPsiSelector(0, 1), 2);
    EXPECT_EQ(s.loads.loadCases.rowCount, 3);  // the caller deletes the case row
}

TEST(Loads, CountsAndFirstLoad)
{
    LoadSet s;
    s.add({{0, 1, 1, 1, 0, 0}, {0, 2, 1, 1, 0, 1}, {2, 2, 1, 1, 0, 1}, {2, 3, 1, 1, 0, 1}});
    // An argument of -1 leaves that filter open: first the load case, then the kind.
    EXPECT_EQ(s.loads.CountLoads(-1, -1), 4);
    EXPECT_EQ(s.loads.CountLoads(2, -1), 2);
    EXPECT_EQ(s.loads.CountLoads(-1, 2), 2);
    EXPECT_EQ(s.loads.CountLoads(1, -1), 0);
    // The result is a row number in sorted order. Rows 0 and 1 belong to case 0, so case 2 begins
    // at row 2, and -1 means nothing was found.
    EXPECT_EQ(s.loads.FirstLoad(2, -1), 2);
    EXPECT_EQ(s.loads.FirstLoad(2, 3), 3);
    EXPECT_EQ(s.loads.FirstLoad(1, -1), -1);
}

TEST(Loads, MaxLoadValue)
{
    LoadSet s;
    s.add({
        {0, 2, -2, -5, 0, 100},
        {0, 2, -1, -3, 0, 100, 5},   // a distributed moment
        {1, 2, 4, 1, 0, 100},
        {0, 1, 7, 9, 0, 0},          // a point: its Q2 is not looked at
    });
    // Set to 1 so that a bound left unwritten would show up in the zero checks.
    double lo = 1, hi = 1;
    // The result is the largest magnitude. The bounds start from 0, so hi is 0 although the values
    // counted are -2 and -5.
    EXPECT_DOUBLE_EQ(s.loads.MaxLoadValue(0, 2, 1, &lo, &hi), 5.0);
    EXPECT_DOUBLE_EQ(lo, -5.0);
    EXPECT_DOUBLE_EQ(hi, 0.0);
    // With 2 as the third argument the direction 5 load is looked at instead, whose values are -1
    // and -3.
    EXPECT_DOUBLE_EQ(s.loads.MaxLoadValue(0, 2, 2, &lo, &hi), 3.0);
    // Over all cases the values run from -5 to 4. The result is 5 from the low side while hi
    // becomes 4 from case 1.
    EXPECT_DOUBLE_EQ(s.loads.MaxLoadValue(-1, 2, 1, &lo, &hi), 5.0);
    EXPECT_DOUBLE_EQ(hi, 4.0);
    // The point has 7 and 9, but only its first value counts. A null bound is skipped.
    EXPECT_DOUBLE_EQ(s.loads.MaxLoadValue(0, 1, 1, nullptr, &hi), 7.0);
    EXPECT_DOUBLE_EQ(s.loads.MaxLoadValue(2, 2, 1, &lo, &hi), 0.0);
    EXPECT_DOUBLE_EQ(lo, 0.0);
}

TEST(Loads, CopyGroups)
{
    LoadSet s;
    s.add({{0, 2, 1, 1, 0, 1}, {0, 2, 2, 2, 0, 1, 2, 1}, {0, 2, 3, 3, 0, 1, 2, 2}, {0, 2, 4, 4, 0, 1, 2, 1}});
    // Removes the loads with Q1 of 2 and 4. Those of groups 0 and 2 are left, in rows 0 and 1.
    s.loads.DeleteCopyGroup(1);
    ASSERT_EQ(s.loads.rowCount, 2);
    // The former copy becomes an ordinary load in group 0 with its name blanked to a single space,
    // and its values stay.
    s.loads.ResetCopyGroups();
    EXPECT_EQ(s.loads.GetInt(1, LoadCopyGroupCol), 0);
    EXPECT_EQ(std::string(s.loads.GetText(1, 0)), " ");
    EXPECT_EQ(std::string(s.loads.GetText(0, 0)), "n");  // a user load keeps its name
    EXPECT_DOUBLE_EQ(s.loads.GetReal(1, LoadQ1), 3.0);
}

TEST(Loads, DirectionQueries)
{
    LoadSet s;
    EXPECT_FALSE(s.loads.HasGlobalXLoads());
    s.loads.AddLoad("a", 1, 1, -2, 2, 0, 1, 1, 0, 0);
    s.loads.AddLoad("b", 0, 1, -1, 3, 0, 1, 1, 0, 0);
    EXPECT_TRUE(s.loads.HasGlobalXLoads());
    // The argument is a load case: the -2 load is in case 1, so case 1 and the wildcard -1 find it
    // and case 0 does not.
    EXPECT_TRUE(s.loads.HasDirectionMinus2Loads(1));
    EXPECT_TRUE(s.loads.HasDirectionMinus2Loads(-1));
    EXPECT_FALSE(s.loads.HasDirectionMinus2Loads(0));
    EXPECT_FALSE(s.loads.HasDirection3Or5Loads());
    s.loads.AddLoad("c", 0, 1, -5, 1, 0, 1, 1, 0, 0);
    // Direction -5 is enough, so the sign of the code does not matter for this query.
    EXPECT_TRUE(s.loads.HasDirection3Or5Loads());
    EXPECT_TRUE(s.loads.HasProjectedLoads(1));
    EXPECT_TRUE(s.loads.HasProjectedLoads(2));
    // The argument is a direction without its sign, not a location: load b has location 3, yet 3
    // finds nothing because no load has direction -3.
    EXPECT_FALSE(s.loads.HasProjectedLoads(3));
}

TEST(Loads, CreepMultiplierOfLoadCase)
{
    LoadSet s;
    EXPECT_DOUBLE_EQ(s.loads.LoadCaseCreepMultiplier(1), 0.3);
    // A case that does not exist gives 1.0, which leaves a product unchanged.
    EXPECT_DOUBLE_EQ(s.loads.LoadCaseCreepMultiplier(3), 1.0);
    EXPECT_DOUBLE_EQ(s.loads.LoadCaseCreepMultiplier(-1), 1.0);
}

TEST(Loads, ShownValuesUseTheSignFactors)
{
    LoadSet s;
    s.loads.AddLoad("a", 0, 1, 2, 1, 0, -3000, -3000, 1000, 1000);
    s.loads.AddLoad("b", 0, 1, 3, 1, 0, 500, 500, 1000, 1000);
    s.loads.AddLoad("c", 0, 1, -3, 1, 0, 500, 500, 1000, 1000);
    LoadSignFactors signs;
    // Direction 2 has the factor -1, so a stored -3000 is shown as 3000. Only load values are
    // turned; positions pass through.
    EXPECT_DOUBLE_EQ(s.loads.ShownValue(0, LoadQ1, signs), 3000);   // downward shown positive
    EXPECT_DOUBLE_EQ(s.loads.ShownValue(0, LoadX1, signs), 1000);   // positions as stored
    EXPECT_DOUBLE_EQ(s.loads.ShownValue(1, LoadQ1, signs), -500);
    EXPECT_DOUBLE_EQ(s.loads.ShownValue(2, LoadQ2, signs), -500);
    // Switches codes 3 and -3 from factor -1 to 1. Code 5 keeps its -1, as checked below.
    signs.ShowZStoredSign();
    EXPECT_DOUBLE_EQ(s.loads.ShownValue(1, LoadQ1, signs), 500);
    EXPECT_DOUBLE_EQ(s.loads.ShownValue(2, LoadQ2, signs), 500);
    EXPECT_DOUBLE_EQ(signs.Factor(-6), 1.0);
    EXPECT_DOUBLE_EQ(signs.Factor(5), -1.0);
    // A code outside the known directions gets the factor 1.0.
    EXPECT_DOUBLE_EQ(signs.Factor(9), 1.0);
    // Shown and Stored undo one another: -7.5 is shown as 7.5 and goes back to -7.5, so an edited
    // value returns with the right sign.
    EXPECT_DOUBLE_EQ(signs.Stored(2, signs.Shown(2, -7.5)), -7.5);
}

TEST(Loads, ClearKeepsCasesAndCombinations)
{
    LoadSet s;
    s.add({{0, 2, 1, 1, 0, 1}});
    s.loads.combinations.AddCombination(0, DesignUltimate, 0);
    // Clear has to reset these two as well: a row number or lock kept from before would refer to
    // loads that are gone.
    s.loads.currentLoadRow = 0;
    s.loads.treeLock = 1;
    s.loads.Clear();
    EXPECT_EQ(s.loads.rowCount, 0);
    EXPECT_EQ(s.loads.currentLoadRow, -1);
    EXPECT_EQ(s.loads.treeLock, 0);
    EXPECT_EQ(s.loads.loadCases.rowCount, 3);
    EXPECT_EQ(s.loads.combinations.rowCount, 1);
}

TEST(Loads, ConstructionByMode)
{
    KuormaVektori project(20, 20, 2), working(20, 20, 1);
    // The last constructor argument sets the number of real columns in a combination row: 2 keeps
    // a psi selector beside the factor, 1 has room for the factor alone.
    EXPECT_EQ(project.combinations.RealCount(), 2);
    EXPECT_EQ(working.combinations.RealCount(), 1);
    EXPECT_EQ(project.currentLoadCase, -1);
    EXPECT_EQ(project.displayOptions[2], 1);
    EXPECT_EQ(project.displayOptions[3], 0);
    EXPECT_EQ(project.loadCases.RealCount(), 10);
    EXPECT_EQ(project.loadTypes.IntCount(), 5);
}

// Import of keyed legacy load lines.
struct ImportCase {
    const char* what;
    // The hundreds give the kind of load: 2 a point force, 3 a line load, 4 an area load, 6 a
    // point moment. The rest is the load case counted from 1, so 302 is a line load of case index
    // 1.
    int key;
    // A point line holds name, direction, x and value, then optionally a note, an unused field and
    // a copy group. A line or area load holds name, direction, location, x1, x2, q1 and q2, then
    // optionally a note and a copy group.
    const char* line;
    int mirror;
    // expected load
    int loadCase, kind, direction, location, copyGroup;
    // The note ends up in the spare column; a line without one gets 1.
    double q1, q2, x1, x2, spare;
};

TEST(LegacyLoads, ImportedRows)
{
    // Forces are multiplied by 1000 and area loads divided by 1000, while line loads keep their
    // size. Directions 2 and -2 also turn the sign, so 3.5 becomes -3500 and an area load of 2.5
    // becomes -0.0025. Mirroring takes x to 7000 - x and swaps the ends: 1000 to 3000 with 1 and 2
    // becomes 4000 to 6000 with -2 and -1. Ends given the other way round are swapped with their
    // values, so each value stays at its position.
    const ImportCase cases[] = {
        {"point force", 201, "P1;2;1500;3.5", 0, 0, 1, 2, 0, 0, -3500, -3500, 1500, 1500, 1},
        {"point force along X keeps its sign", 202, "H;1;1000;2", 0, 1, 1, 1, 0, 0, 2000, 2000, 1000, 1000, 1},
        {"point moment", 601, "M;4;1000;2", 0, 0, 1, 4, 10, 0, 2000, 2000, 1000, 1000, 1},
        {"point with note, unused and copy group", 203, "P;-2;500;1;3;9;2", 0, 2, 1, -2, 0, 2, -1000, -1000, 500, 500, 3},
        {"line to the end of the first span", 302, "q;2;1;0;-102;1.5;2.0", 0, 1, 2, 2, 1, 0, -1.5, -2.0, 0, 3000, 1},
        {"line from the inner support", 301, "q;2;2;-102;7000;1;1", 0, 0, 2, 2, 2, 0, -1, -1, 3000, 7000, 1},
        {"coded support 3 is the member's end", 301, "q;2;1;-101;-103;1;1", 0, 0, 2, 2, 1, 0, -1, -1, 0, 7000, 1},
        {"area load", 401, "a;2;1;0;7000;2.5;2.5", 0, 0, 3, 2, 1, 0, -0.0025, -0.0025, 0, 7000, 1},
        {"line with spare and copy group", 303, "q;2;1;0;1000;1;1;0;1", 0, 2, 2, 2, 1, 1, -1, -1, 0, 1000, 0},
        {"line keeps the end marker", 301, "q;2;1;0;-1;1;1", 0, 0, 2, 2, 1, 0, -1, -1, 0, -1, 1},
        {"mirrored point", 201, "P;2;1500;1", 1, 0, 1, 2, 0, 0, -1000, -1000, 5500, 5500, 1},
        {"mirrored line swaps its values", 301, "q;2;1;1000;3000;1;2", 1, 0, 2, 2, 1, 0, -2, -1, 4000, 6000, 1},
        {"mirrored coded position lands on its support", 301, "q;2;1;0;-102;1;1", 1, 0, 2, 2, 1, 0, -1, -1, 4000, 7000, 1},
        {"mirrored end marker runs from the start", 301, "q;2;1;1000;-1;1;1", 1, 0, 2, 2, 1, 0, -1, -1, 0, 6000, 1},
        {"ends the other way round keep their values", 301, "q;2;1;3000;1000;1;2", 0, 0, 2, 2, 1, 0, -2, -1, 1000, 3000, 1},
        {"the largest values either way", 302, "q;-2;1;0;7000;-200;200", 0, 1, 2, -2, 1, 0, 200, -200, 0, 7000, 1},
        {"values and positions as given", 201, "P;2;1500.04;0.00012", 0, 0, 1, 2, 0, 0, -0.12, -0.12, 1500.04, 1500.04, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadSet s;
        LegacyLoadImportState state;
        state.mirror = c.mirror;
        state.spanLength = 7000;
        // Two spans make three supports at 0, 3000 and 7000, which the codes -101, -102 and -103
        // name.
        state.SetSpans({3000, 4000});
        state.memberLength = 7000;
        std::string message = "none";
        const int row = ImportLegacyLoadLine(s.loads, c.key, c.line, state, &message);
        ASSERT_EQ(row, 0) << message;
        // On success the message is left as it was, so a caller must go by the result and not by
        // the text.
        EXPECT_EQ(message, "none");
        EXPECT_EQ(s.loads.GetInt(0, LoadCaseCol), c.loadCase);
        EXPECT_EQ(s.loads.GetInt(0, LoadKindCol), c.kind);
        EXPECT_EQ(s.loads.GetInt(0, LoadDirectionCol), c.direction);
        EXPECT_EQ(s.loads.GetInt(0, LoadLocationCol), c.location);
        EXPECT_EQ(s.loads.GetInt(0, LoadCopyGroupCol), c.copyGroup);
        // The tight tolerance shows that values are not rounded on the way in: 0.00012 has to
        // arrive as -0.12.
        EXPECT_NEAR(s.loads.GetReal(0, LoadQ1), c.q1, 1e-12);
        EXPECT_NEAR(s.loads.GetReal(0, LoadQ2), c.q2, 1e-12);
        EXPECT_NEAR(s.loads.GetReal(0, LoadX1), c.x1, 1e-9);
        EXPECT_NEAR(s.loads.GetReal(0, LoadX2), c.x2, 1e-9);
        EXPECT_NEAR(s.loads.GetReal(0, LoadSpare), c.spare, 1e-12);
    }
}

TEST(LegacyLoads, RefusedLinesSaySoAndAddNothing)
{
    // Nothing is moved onto the member, cut or left out: a field beyond its
    // range refuses the line and the message names the field, its value and
    // what it takes.
    struct Case {
        const char* what;
        int key;
        const char* line;
        // The number of load cases created before the import, so that a key can point past the
        // last one.
        int caseCount;
        int code;
        // Only a part of the message is compared. Fields and load cases are counted from 1 in it,
        // so key 204 with three cases reports load case 4.
        const char* inMessage;
    };
    const Case cases[] = {
        {"no load cases at all", 201, "P;2;1500;3.5", 0, LoadImportNoLoadCase, "load case 1 does not exist"},
        {"a case beyond the last", 204, "P;2;1500;3.5", 3, LoadImportNoLoadCase, "load case 4 does not exist"},
        {"a line load of a missing case", 399, "q;2;1;0;100;1;1", 3, LoadImportNoLoadCase, "load case 99"},
        {"too few point fields", 201, "P;2;1500", 3, LoadImportBadLine, "it has 3 fields; a point line takes 4 to 7"},
        {"too many line fields", 301, "q;2;1;0;100;1;1;0;0;0", 3, LoadImportBadLine, "it has 10 fields"},
        {"an empty name", 201, ";2;1500;1", 3, LoadImportBadLine, "field 1 (the name) \"\" is empty"},
        {"a value that is no number", 201, "P;2;1500;lots", 3, LoadImportBadValue,
         "field 4 (the force) \"lots\" is not a number"},
        {"an empty field", 301, "q;2;1;0;;1;1", 3, LoadImportBadValue, "field 5 (x2) \"\" is not a number"},
        {"a direction that means nothing", 201, "P;7;1500;1", 3, LoadImportBadValue,
         "field 2 (the direction) \"7\" lies above 6"},
        {"direction 0", 301, "q;0;1;0;100;1;1", 3, LoadImportBadValue, "field 2 (the direction) \"0\" is no direction code"},
        {"a point before the start", 201, "P;2;-50;1", 3, LoadImportBadValue,
         "field 3 (x) \"-50\" lies below 0; it takes a number from 0 to 6000 mm, or -101 to -102 for support 1 to 2"},
        {"a point beyond the end", 601, "M;4;6000.1;1", 3, LoadImportBadValue, "field 3 (x) \"6000.1\" lies above 6000"},
        {"a line beyond the end", 301, "q;2;1;5000;9000;1;1", 3, LoadImportBadValue, "field 5 (x2) \"9000\" lies above 6000"},
        {"a support the member does not have", 301, "q;2;1;-101;-109;1;1", 3, LoadImportBadValue,
         "field 5 (x2) \"-109\" names support 9, which the member does not have"},
        {"a support code of no support", 201, "P;2;-100.5;1", 3, LoadImportBadValue, "names support 0"},
        {"a force beyond the largest", 201, "P;2;100;200.1", 3, LoadImportBadValue,
         "field 4 (the force) \"200.1\" lies above 200; it takes a number from -200 to 200 kN"},
        {"a line load beyond the largest", 401, "a;2;1;0;100;1;-1e30", 3, LoadImportBadValue,
         "field 7 (q2) \"-1e30\" lies below -200; it takes a number from -200 to 200 kN/m2"},
        {"a location that is none", 301, "q;2;4;0;100;1;1", 3, LoadImportBadValue, "field 3 (the location) \"4\" lies above 3"},
        {"a copy group beyond 9", 201, "P;2;100;1;1;0;10", 3, LoadImportBadValue, "field 7 (the copy group) \"10\" lies above 9"},
        {"a note that is no whole number", 301, "q;2;1;0;100;1;1;1.5", 3, LoadImportBadValue,
         "field 8 (the note) \"1.5\" is not a whole number"},
        {"a note that is none", 201, "P;2;100;1;4", 3, LoadImportBadValue,
         "field 5 (the note) \"4\" lies above 3; it takes a whole number from 0 to 3"},
        {"a line of no length", 301, "q;2;1;100;100.5;1;1", 3, LoadImportBadValue, "lie less than 1 mm apart"},
        {"not a load key", 500, "P;2;1500;1", 3, LoadImportNotALoadKey, "key 500 is not a load key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A bare table is used here instead of LoadSet, because that one brings three cases and
        // the first line needs none.
        KuormaVektori loads(20, 20, 2);
        for (int i = 0; i < c.caseCount; ++i)
            loads.AddLoadCase("C" + std::to_string(i), 0, 1, 1, 1);
        LegacyLoadImportState state;
        // A single span has supports at 0 and 6000 only, so -101 and -102 are the valid codes and
        // -109 names a support 9 that is not there.
        state.SetSpans({6000});
        state.spanLength = state.memberLength = 6000;
        std::string message;
        EXPECT_EQ(ImportLegacyLoadLine(loads, c.key, c.line, state, &message), c.code);
        EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
        // A refused line must leave no partial row behind, whichever field was at fault.
        EXPECT_EQ(loads.rowCount, 0);
    }
}

TEST(LegacyLoads, CodedPositionWithoutSupportsIsRefused)
{
    LoadSet s;
    LegacyLoadImportState state;  // no support positions
    state.memberLength = 6000;
    std::string message;
    // Knowing the member length does not help here: the code -102 can only be turned into a
    // position through SetSpans.
    EXPECT_EQ(ImportLegacyLoadLine(s.loads, 301, "q;2;1;0;-102;1;1", state, &message),
              LoadImportBadValue);
    EXPECT_EQ(s.loads.rowCount, 0);
    EXPECT_NE(message.find("is a support position but no supports are known"), std::string::npos) << message;
}

TEST(LegacyLoads, UnknownMemberLengthLimitsNothing)
{
    LoadSet s;
    LegacyLoadImportState state;
    // With a default state there is no length to compare with, so 2500 passes without an upper
    // limit. The message argument may be left out.
    ASSERT_EQ(ImportLegacyLoadLine(s.loads, 301, "q;2;1;500;2500;1;1", state), 0);
    EXPECT_DOUBLE_EQ(s.loads.GetReal(0, LoadX1), 500);
    EXPECT_DOUBLE_EQ(s.loads.GetReal(0, LoadX2), 2500);
}

} // namespace
