/*
 * Exercises the variable table of a report, where a row is found by file index and case-sensitive
 * name. Set adds or overwrites a row, Find turns the key into a row number, and the readers and
 * Format then work on that number. The tests pin down row order, how each kind stores its text and
 * number, the fallback of GetReal and the limits of Format.
 */
#include "ReportVariables.h"

#include <gtest/gtest.h>

namespace {

using folivex::MuuttujaVektori;

TEST(ReportVariables, RowsStayInFileOrderAndDeclarationOrder)
{
    MuuttujaVektori table(2, 2);
    table.Set(2, "c", "1", folivex::KindReal);
    table.Set(0, "a", "1", folivex::KindReal);
    table.Set(2, "d", "1", folivex::KindReal);
    table.Set(1, "b", "1", folivex::KindReal);
    table.Set(0, "e", "1", folivex::KindReal);
    ASSERT_EQ(table.rowCount, 5);
    // Rows are grouped by file index and keep insertion order within a file. "e", set last for
    // file 0, lands in row 1 and pushes "b", "c" and "d" down, so a row number from Find can go
    // stale after a later Set.
    const char* order[] = {"a", "e", "b", "c", "d"};
    const int files[] = {0, 0, 1, 2, 2};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(table.Name(r), order[r]);
        EXPECT_EQ(table.FileIndex(r), files[r]);
    }
    EXPECT_EQ(table.Find(2, "d"), 4);
    EXPECT_EQ(table.Find(1, "d"), -1);
    EXPECT_EQ(table.Find(0, "A"), -1);  // names keep their case
}

TEST(ReportVariables, SetReadsValueByKindAndOverwritesKind)
{
    MuuttujaVektori table(10, 10);
    table.Set(0, "i", "2.9", folivex::KindInteger);
    table.Set(0, "n", "-2.5", folivex::KindInteger);
    table.Set(0, "r", "1e3 mm", folivex::KindReal);
    table.Set(0, "s", "\"text\"", folivex::KindText);
    // An unknown kind is refused before a row is made, which is why the count below is 4.
    EXPECT_EQ(table.Set(0, "bad", "1", 4), -1);

    int i = table.Find(0, "i");
    // Integers are rounded down and their text is rewritten: 2.9 becomes "2" and -2.5 becomes
    // "-3", where truncation would give "-2".
    EXPECT_EQ(table.ValueText(i), "2");
    EXPECT_EQ(table.IntValue(i), 2);
    EXPECT_DOUBLE_EQ(table.Number(i), 2.0);
    EXPECT_EQ(table.Kind(i), folivex::KindInteger);
    EXPECT_EQ(table.ValueText(table.Find(0, "n")), "-3");

    int r = table.Find(0, "r");
    // A real keeps its text as given and takes the leading number, while IntValue stays 0 for
    // kinds other than integer.
    EXPECT_EQ(table.ValueText(r), "1e3 mm");
    EXPECT_DOUBLE_EQ(table.Number(r), 1000.0);
    EXPECT_EQ(table.IntValue(r), 0);

    int s = table.Find(0, "s");
    EXPECT_EQ(table.ValueText(s), "\"text\"");
    EXPECT_DOUBLE_EQ(table.Number(s), 0.0);
    EXPECT_EQ(table.Find(0, "bad"), -1);

    // Overwriting keeps the row and takes the new kind.
    table.Set(0, "i", "\"now text\"", folivex::KindText);
    EXPECT_EQ(table.rowCount, 4);
    EXPECT_EQ(table.Find(0, "i"), i);
    EXPECT_EQ(table.Kind(i), folivex::KindText);
    EXPECT_EQ(table.ValueText(i), "\"now text\"");
    EXPECT_EQ(table.IntValue(i), 0);

    // An integer beyond the int range is held at its end.
    table.Set(0, "big", "1e12", folivex::KindInteger);
    EXPECT_EQ(table.IntValue(table.Find(0, "big")), 2147483647);
}

TEST(ReportVariables, GetRealFallsBackToTheNameAsNumber)
{
    MuuttujaVektori table(10, 10);
    table.Set(1, "x", "4.5", folivex::KindReal);
    EXPECT_DOUBLE_EQ(table.GetReal(1, "x"), 4.5);
    EXPECT_DOUBLE_EQ(table.GetReal(0, "x"), 0.0);
    EXPECT_DOUBLE_EQ(table.GetReal(0, "2,5"), 2.5);
    EXPECT_DOUBLE_EQ(table.GetReal(0, "-7"), -7.0);
    // The fallback needs the whole name to be a number, unlike Set, which reads "1e3 mm" as 1000.
    EXPECT_DOUBLE_EQ(table.GetReal(0, "7 kN"), 0.0);
}

TEST(ReportVariables, FormatByKindAndPrecision)
{
    MuuttujaVektori table(10, 10);
    table.Set(0, "r", "1234.5678", folivex::KindReal);
    table.Set(0, "i", "42", folivex::KindInteger);
    table.Set(0, "s", "\"a b\"", folivex::KindText);
    const int r = table.Find(0, "r"), i = table.Find(0, "i"), s = table.Find(0, "s");
    // Precision 0 to 10 gives fixed decimals and -1 to -9 gives exponent form with that many
    // decimals, so -1 turns 1234.5678 into "1.2e+03". Integers and texts ignore it. Row 3 is just
    // past the three rows set.
    struct Case {
        int row;
        int precision;
        int result;
        const char* text;
    } cases[] = {
        {r, 0, 1, "1235"},
        {r, 2, 1, "1234.57"},
        {r, 10, 1, "1234.5678000000"},
        {r, -1, 1, "1.2e+03"},
        {r, -9, 1, "1.234567800e+03"},
        {r, 11, 0, "-"},
        {r, -10, 0, "-"},
        {i, 3, 1, "42"},
        {i, 99, 1, "42"},
        {s, -9, 1, "\"a b\""},
        {-1, 2, 0, "-"},
        {3, 2, 0, "-"},
    };
    for (const auto& c : cases) {
        // The dash must survive a refused call, proving that Format writes nothing when it returns
        // 0.
        std::string out = "-";
        EXPECT_EQ(table.Format(c.row, c.precision, out), c.result) << c.row << " " << c.precision;
        EXPECT_EQ(out, c.text) << c.row << " " << c.precision;
    }
}

} // namespace
