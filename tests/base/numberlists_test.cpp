/*
 * Pins down two growable lists: one of plain numbers, one of numbers stored under whole-number
 * keys. Add reports the index where an entry landed, or -1 when it is refused, so the tests check
 * position and order together. The keyed tests go on from direct access to the text form
 * "key;value", written by FormatEntry and read by the parameter functions.
 */
#include "Qellukuvektori.h"
#include "TextParsing.h"

#include <gtest/gtest.h>

namespace {

// Copies only the first count entries, so whatever the storage holds beyond them never enters a
// comparison.
std::vector<double> valuesOf(const Qellukuvektori& l)
{
    return std::vector<double>(l.values.begin(), l.values.begin() + l.count);
}

TEST(NumberList, OrderModes)
{
    Qellukuvektori up(4, 4);
    up.Add(1.0);
    up.Add(3.0);
    // 2.0 lands between 1.0 and 3.0, hence index 1; the second 3.0 is a duplicate and is refused.
    EXPECT_EQ(up.Add(2.0), 1);
    EXPECT_EQ(up.Add(3.0), -1);
    EXPECT_EQ(valuesOf(up), (std::vector<double>{1, 2, 3}));

    Qellukuvektori down(4, 4);
    down.orderMode = 2;
    down.Add(3.0);
    down.Add(1.0);
    EXPECT_EQ(down.Add(2.0), 1);
    EXPECT_EQ(down.Add(1.0), -1);

    // Mode 0 keeps arrival order and duplicates; four values in a list made with 2 also force it
    // to grow.
    Qellukuvektori asGiven(2, 2);
    asGiven.orderMode = 0;
    for (double v : {5.0, 1.0, 5.0, 3.0})
        asGiven.Add(v);
    EXPECT_EQ(valuesOf(asGiven), (std::vector<double>{5, 1, 5, 3}));

    Qellukuvektori odd(4, 4);
    odd.orderMode = 7;
    EXPECT_EQ(odd.Add(1.0), -1);
    Qellukuvektori none(0, 4);
    EXPECT_EQ(none.Add(1.0), -1);
}

TEST(NumberList, CountInRangeAndClear)
{
    Qellukuvektori l(10, 10);
    for (double v : {0.0, 1500.0, 3000.0, 4500.0, 6000.0})
        l.Add(v);
    double out = -1.0;
    // 1500, 3000 and 4500 match, the upper bound included; the 2 picks the second match, 3000.
    // With no match, out keeps its old value.
    EXPECT_EQ(l.CountInRange(1000.0, 4500.0, 2, &out), 3);
    EXPECT_EQ(out, 3000.0);
    EXPECT_EQ(l.CountInRange(7000.0, 8000.0, 1, &out), 0);
    EXPECT_EQ(out, 3000.0);
    l.Clear();
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(l.Add(2.0), 0);
}

TEST(NumberedValues, KeysStayAscendingAndUnique)
{
    Qellukuparivektori s(2, 2);
    // Starts nonzero to show that a failed Get writes 0.
    double v = 9.0;
    EXPECT_FALSE(s.Get(502, v));
    EXPECT_EQ(v, 0.0);
    for (int k : {502, 91, 700, 15})
        s.Add(k, k * 2.0);
    EXPECT_EQ(s.Add(91, 1.0), -1);
    EXPECT_EQ(std::vector<int>(s.keys.begin(), s.keys.begin() + s.count), (std::vector<int>{15, 91, 502, 700}));
    EXPECT_TRUE(s.Get(91, v));
    EXPECT_EQ(v, 182.0);
    s.Set(1, 5.0);  // missing: ignored
    EXPECT_EQ(s.count, 4);
    s.SetOrAdd(1, 5.0);
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.keys[0], 1);
    // Halves round upwards: 2.5 gives 3, but -2.5 gives -2.
    s.Set(700, 2.5);
    EXPECT_EQ(s.GetRounded(700), 3);
    s.Set(700, -2.5);
    EXPECT_EQ(s.GetRounded(700), -2);
    EXPECT_EQ(s.GetRounded(4), 0);
}

TEST(NumberedValues, FormatEntry)
{
    Qellukuparivektori s(5, 5);
    s.Add(91, 40.0);
    std::string out = "unchanged";
    // Takes an index, not a key: with one entry, 1 is past the end.
    s.FormatEntry(1, out);
    EXPECT_EQ(out, "unchanged");
    s.FormatEntry(0, out);
    EXPECT_EQ(out, "91;40.000");
}

TEST(NumberedValues, ParameterLines)
{
    struct Case {
        const char* line;
        int mode;
        int rc;
        double expected;  // value of key 502 afterwards (starts at 2.0)
    } cases[] = {
        {"502;3", 1, 1, 2.0},
        {"502;3", 2, 1, 3.0},
        {"502;3", 0, 1, 2.0},
        {"502", 2, -1, 2.0},
        {"x;3", 2, -2, 2.0},
        {"502;nan", 2, -2, 2.0},
        {"", 2, -1, 2.0},
        {"502;4,5", 2, 1, 4.5},
        // The key is a whole number: a fraction is refused, never cut off.
        {"502,9;4,5", 2, FieldNotWhole, 2.0},
    };
    // Key 502 already exists, so a readable line returns 1 in each mode, and only mode 2 replaces
    // the value.
    for (const auto& c : cases) {
        Qellukuparivektori s(5, 5);
        s.Add(502, 2.0);
        EXPECT_EQ(AddParameterFromText(s, c.line, c.mode), c.rc) << c.line;
        double v = 0.0;
        s.Get(502, v);
        EXPECT_EQ(v, c.expected) << c.line << " mode " << c.mode;
    }
    int key = 0;
    double value = 0.0;
    EXPECT_EQ(ParseParameterText("481;1.000", key, value), 0);
    EXPECT_EQ(key, 481);
    EXPECT_EQ(value, 1.0);
}

} // namespace
