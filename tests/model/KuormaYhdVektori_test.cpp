/*
 * Checks the combination table, which keeps a header row and its factor rows together in a single
 * sorted list. A header has a nonzero design type, a factor row has 0, and both carry the
 * combination's index, which ties them together. Inserting sorts by that index and then by load
 * case, and the renumbering methods rewrite index and name from the order of the headers. The
 * tests fill a table, change it and compare the rows that are left.
 */
#include "KuormaYhdVektori.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row as (name, index, design type, group or load case, factor).
struct Row {
    std::string name;
    int index;
    // Zero marks a factor row; any other value makes the row a header of that design type.
    int type;
    // The meaning depends on type: the group in a header, the load case index in a factor row.
    int third;
    double factor;
};

// Copies the first real column only. The psi selector is left out, so tests that depend on it have
// to read it through GetPsiSelector.
std::vector<Row> rowsOf(const KuormaYhdVektori& t)
{
    std::vector<Row> rows;
    for (int r = 0; r < t.rowCount; ++r)
        rows.push_back({t.GetText(r, 0), t.GetInt(r, 0), t.GetInt(r, 1), t.GetInt(r, 2), t.GetReal(r, 0)});
    return rows;
}

void expectRows(const KuormaYhdVektori& t, const std::vector<Row>& want)
{
    auto have = rowsOf(t);
    // Fatal, because the loop below indexes both lists by the size of want.
    ASSERT_EQ(have.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(have[i].name, want[i].name);
        EXPECT_EQ(have[i].index, want[i].index);
        EXPECT_EQ(have[i].type, want[i].type);
        EXPECT_EQ(have[i].third, want[i].third);
        EXPECT_DOUBLE_EQ(have[i].factor, want[i].factor);
    }
}

// Three combinations: 0 (ULS) with cases 0 and 1, 1 (SLS) with case 1,
// 2 (ULS) with cases 0, 1 and 2.
void fillThree(KuormaYhdVektori& t)
{
    // Gives nine rows: three headers and six factor rows. Combination 1 has its only factor on
    // case 1, which the removal test uses to empty it.
    t.AddCombination(0, DesignUltimate, 0);
    t.AddFactor(0, 0, 1.35, 1);
    t.AddFactor(0, 1, 1.5, 1);
    t.AddCombination(1, DesignServiceability, 0);
    t.AddFactor(1, 1, 1.0, 2);
    t.AddCombination(2, DesignUltimate, 0);
    t.AddFactor(2, 0, 1.15, 1);
    t.AddFactor(2, 1, 1.5, 3);
    t.AddFactor(2, 2, 0.9, 1);
}

TEST(Combinations, RowsKeepHeaderThenFactorsInCaseOrder)
{
    KuormaYhdVektori t(20, 20, 2);
    // Added out of order: cases unsorted, combinations unsorted.
    t.AddCombination(1, DesignUltimate, 0);
    t.AddFactor(1, 3, 1.5);
    t.AddCombination(0, DesignServiceability, 0);
    t.AddFactor(1, 1, 1.35);
    t.AddFactor(0, 0, 1.0);
    t.AddFactor(1, 2, 0.7);  // between cases 1 and 3
    // The name follows from the index, LC plus index + 1. The factor for case 2 was added last and
    // still lands between cases 1 and 3.
    expectRows(t, {
        {"LC1", 0, 2, 0, 0.0},
        {"LC1", 0, 0, 0, 1.0},
        {"LC2", 1, 1, 0, 0.0},
        {"LC2", 1, 0, 1, 1.35},
        {"LC2", 1, 0, 2, 0.7},
        {"LC2", 1, 0, 3, 1.5},
    });
}

TEST(Combinations, HeaderWithoutDesignTypeIsRefused)
{
    KuormaYhdVektori t(20, 20, 2);
    // A header of type 0 could not be told from a factor row, so it is refused with -1 and nothing
    // is stored.
    EXPECT_EQ(t.AddCombination(0, 0, 0), -1);
    EXPECT_EQ(t.rowCount, 0);
}

TEST(Combinations, DeleteCombinationRenumbersTheRest)
{
    KuormaYhdVektori t(20, 20, 2);
    fillThree(t);
    // With 0 as the second argument the header goes too, and the numbers close up: combination 2
    // becomes 1 and LC3 becomes LC2.
    t.DeleteCombination(1, 0);
    expectRows(t, {
        {"LC1", 0, 1, 0, 0.0},
        {"LC1", 0, 0, 0, 1.35},
        {"LC1", 0, 0, 1, 1.5},
        {"LC2", 1, 1, 0, 0.0},
        {"LC2", 1, 0, 0, 1.15},
        {"LC2", 1, 0, 1, 1.5},
        {"LC2", 1, 0, 2, 0.9},
    });
    EXPECT_EQ(t.CountCombinations(-1), 2);
}

TEST(Combinations, DeleteFactorsOnlyKeepsHeaderAndNumbers)
{
    KuormaYhdVektori t(20, 20, 2);
    fillThree(t);
    // With 1 only the factors are deleted, so the header and the numbering stay. Three factors
    // remain, two in combination 0 and one in combination 1.
    t.DeleteCombination(2, 1);
    EXPECT_EQ(t.CountCombinations(-1), 3);
    EXPECT_EQ(t.CountFactors(2), 0);
    EXPECT_EQ(t.CountFactors(-1), 3);
    EXPECT_TRUE(t.HasEmptyCombination());
    t.DeleteEmptyCombinations();
    EXPECT_FALSE(t.HasEmptyCombination());
    EXPECT_EQ(t.CountCombinations(-1), 2);
}

TEST(Combinations, DeleteAll)
{
    KuormaYhdVektori t(20, 20, 2);
    fillThree(t);
    // An index of -1 stands for all combinations.
    t.DeleteCombination(-1, 0);
    EXPECT_EQ(t.rowCount, 0);
}

TEST(Combinations, RenumberLeavingGap)
{
    struct Case {
        int k;
        std::vector<int> indexes;  // of the three headers
        std::vector<std::string> names;
    };
    // Headers from position k onwards move up by one: with k = 1 the indexes 0, 1, 2 become 0, 2,
    // 3. A k of 3 lies past the last header and -1 asks for no gap, so both give plain numbering.
    const Case cases[] = {
        {0, {1, 2, 3}, {"LC2", "LC3", "LC4"}},
        {1, {0, 2, 3}, {"LC1", "LC3", "LC4"}},
        {2, {0, 1, 3}, {"LC1", "LC2", "LC4"}},
        {3, {0, 1, 2}, {"LC1", "LC2", "LC3"}},  // a gap after the last
        {-1, {0, 1, 2}, {"LC1", "LC2", "LC3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("k = " + std::to_string(c.k));
        KuormaYhdVektori t(20, 20, 2);
        fillThree(t);
        t.RenumberLeavingGap(c.k);
        // Counts the headers met so far. The first row is a header, so h - 1 is a valid index from
        // the start.
        int h = 0;
        for (int r = 0; r < t.rowCount; ++r) {
            if (t.IsHeader(r))
                ++h;
            // Factor rows follow their header's number and name.
            EXPECT_EQ(t.GetInt(r, 0), c.indexes[static_cast<std::size_t>(h - 1)]);
            EXPECT_EQ(std::string(t.GetText(r, 0)), c.names[static_cast<std::size_t>(h - 1)]);
        }
    }
}

TEST(Combinations, GapThenInsertThenCloseGap)
{
    KuormaYhdVektori t(20, 20, 2);
    t.AddCombination(0, DesignUltimate, 0);
    t.AddCombination(1, DesignServiceability, 0);
    // Moves the second combination to index 2, so that the new one can take index 1. Without the
    // gap two headers would share an index.
    t.RenumberLeavingGap(1);
    t.AddCombination(1, DesignOther, 0);
    // The indexes are 0, 1 and 2 by now. A renumbering with -1 leaves no gap and gives the moved
    // combination the name LC3.
    t.RenumberLeavingGap(-1);
    ASSERT_EQ(t.rowCount, 3);
    EXPECT_EQ(t.GetInt(0, 1), DesignUltimate);
    EXPECT_EQ(t.GetInt(1, 1), DesignOther);
    EXPECT_EQ(t.GetInt(2, 1), DesignServiceability);
    EXPECT_EQ(std::string(t.GetText(2, 0)), "LC3");
}

TEST(Combinations, FactorRowsBeforeAnyHeaderGetNoCombination)
{
    KuormaYhdVektori t(20, 20, 2);
    const char* texts[] = {"x"};
    const int ints[] = {-5, 0, 0};
    const double reals[] = {1.0, 1.0};
    t.AddRow(texts, reals, ints);  // index -5 sorts before every header
    t.AddCombination(0, DesignUltimate, 0);
    t.RenumberLeavingGap(-1);
    // No header has been met when this row is renumbered, so it gets index -1 and a fixed name
    // instead of an LC number.
    EXPECT_EQ(std::string(t.GetText(0, 0)), "Nimi");
    EXPECT_EQ(t.GetInt(0, 0), -1);
}

TEST(Combinations, RemoveLoadCase)
{
    KuormaYhdVektori t(20, 20, 2);
    fillThree(t);
    // Factors of case 1 are deleted and higher case indexes drop by one. Combination 1 loses its
    // only factor but keeps its header, so the combination numbers do not change.
    t.RemoveLoadCase(1);
    expectRows(t, {
        {"LC1", 0, 1, 0, 0.0},
        {"LC1", 0, 0, 0, 1.35},
        {"LC2", 1, 2, 0, 0.0},
        {"LC3", 2, 1, 0, 0.0},
        {"LC3", 2, 0, 0, 1.15},
        {"LC3", 2, 0, 1, 0.9},  // case 2 became case 1
    });
}

TEST(Combinations, FactorsGroupsAndPsiSelectors)
{
    KuormaYhdVektori two(20, 20, 2);
    two.AddCombination(0, DesignUltimate, 4);
    two.AddFactor(0, 1, 1.5, 2);
    const char* texts[] = {"LC1"};
    const int ints[] = {0, 0, 2};
    // The second number is the selector, stored as a real: 3.7 is read as 3, not rounded to 4.
    const double reals[] = {0.9, 3.7};  // selectors are read rounded down
    two.AddRow(texts, reals, ints);
    EXPECT_DOUBLE_EQ(two.GetFactor(0, 1), 1.5);
    // A case without a factor and a missing combination both read as 0.0, so the result does not
    // tell them apart. HeaderRow does, with -1 for a missing combination.
    EXPECT_DOUBLE_EQ(two.GetFactor(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(two.GetFactor(3, 1), 0.0);
    EXPECT_EQ(two.GetPsiSelector(0, 1), 2);
    EXPECT_EQ(two.GetPsiSelector(0, 2), 3);
    EXPECT_EQ(two.GetPsiSelector(0, 0), 0);
    EXPECT_EQ(two.GetGroup(0), 4);
    EXPECT_EQ(two.GetGroup(1), 0);
    EXPECT_EQ(two.HeaderRow(0), 0);
    EXPECT_EQ(two.HeaderRow(1), -1);

    // With one real column there is no place for the selector. The 2 passed to AddFactor is
    // dropped and reads back as 0, while the factor is kept.
    KuormaYhdVektori one(20, 20, 1);
    one.AddCombination(0, DesignUltimate, 0);
    one.AddFactor(0, 1, 1.5, 2);
    EXPECT_EQ(one.RealCount(), 1);
    EXPECT_DOUBLE_EQ(one.GetFactor(0, 1), 1.5);
    EXPECT_EQ(one.GetPsiSelector(0, 1), 0);
}

TEST(Combinations, CountAndFindByDesignType)
{
    KuormaYhdVektori t(20, 20, 2);
    const int types[] = {1, 2, 3, 1, -12};
    for (int i = 0; i < 5; ++i) {
        t.AddCombination(i, types[i], 0);
        t.AddFactor(i, 0, 1.0);
    }
    EXPECT_EQ(t.CountCombinations(-1), 5);
    EXPECT_EQ(t.CountCombinations(1), 2);
    // Finds the combination of type -12, since the sign is ignored in the comparison.
    EXPECT_EQ(t.CountCombinations(12), 1);  // by magnitude

    struct Case { int t, n, want; };
    // The position n counts from 0, and -1 is returned past the last match. Type 1 matches
    // combinations 0 and 3, so n = 1 gives 3. The code 101 covers more than type 1: it reaches
    // combination 3 only at n = 2.
    const Case cases[] = {
        {101, 2, 3}, {1, 1, 3}, {102, 2, 2}, {101, 0, 0}, {101, 3, -1},
        {2, 0, 1}, {3, 1, -1}, {12, 0, 4}, {102, 5, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.FindNthOfType(c.t, c.n), c.want) << "t " << c.t << " n " << c.n;
}

TEST(Combinations, OrdinalInGroup)
{
    KuormaYhdVektori t(20, 20, 2);
    const int groups[] = {5, 5, 7, 5};
    for (int i = 0; i < 4; ++i)
        t.AddCombination(i, DesignUltimate, groups[i]);
    // The count runs over neighbours with the same group and starts again when the group changes.
    // The last 5 follows a 7, so it gets 1 and not 3.
    const int want[] = {1, 2, 1, 1};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(t.OrdinalInGroup(n), want[n]) << n;
    // A combination that does not exist gives 1 as well.
    EXPECT_EQ(t.OrdinalInGroup(9), 1);
}

TEST(Combinations, ReadsTheDefaultFileForm)
{
    KuormaYhdVektori t(20, 20, 2);
    EXPECT_EQ(t.AddRowFromText("LC1;0;1;0;0.000;0.000"), 1);
    // Case 1 is read before case 0, yet the rows end up in case order. The fields are name, index,
    // design type, group or case, factor and selector.
    EXPECT_EQ(t.AddRowFromText("LC1;0;0;1;1.500;2"), 1);
    EXPECT_EQ(t.AddRowFromText("LC1;0;0;0;1.350;1"), 1);
    EXPECT_TRUE(t.IsHeader(0));
    EXPECT_EQ(t.GetInt(1, 2), 0);
    EXPECT_EQ(t.GetInt(2, 2), 1);
    EXPECT_EQ(t.GetPsiSelector(0, 1), 2);
    std::string line;
    t.FormatRow(0, &line);
    EXPECT_EQ(line, "LC1;0;1;0;0.000;0.000");
}

TEST(Combinations, ClearResetsCurrentRow)
{
    KuormaYhdVektori t(20, 20, 2);
    fillThree(t);
    // A row number kept across Clear would point into an empty table, so it has to fall back to
    // -1.
    t.currentRow = 2;
    t.Clear();
    EXPECT_EQ(t.rowCount, 0);
    EXPECT_EQ(t.currentRow, -1);
}

} // namespace
