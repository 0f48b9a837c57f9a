/*
 * Table-driven checks of the report text helpers: picking a field from a line, quoting, replacing
 * tokens and reading numbers. Most tests run a list of cases through one function in a loop and
 * add the input to the failure message, so a broken row can be told from its neighbours.
 * ReplaceAll and ParseNumberInRange hand results back through an argument, so each case starts
 * from fresh variables.
 */
#include "ReportText.h"

#include <gtest/gtest.h>

namespace {

using folivex::GetLineField;

TEST(ReportText, GetLineFieldGivesBlankForEmptyAndMissingFields)
{
    // Fields count from 1 and stop at the first line break, so field 3 of "a;b\nc;d" is missing,
    // not "c". A missing or empty field gives one blank, but n below 1 gives an empty string.
    // Quotes do not shield a separator.
    struct Case {
        char separator;
        const char* line;
        int n;
        const char* field;
    } cases[] = {
        {';', "a;;c", 1, "a"},
        {';', "a;;c", 2, " "},
        {';', "a;;c", 3, "c"},
        {';', "a;;c", 4, " "},
        {';', "a;;c", 0, ""},
        {';', "a;;c", -1, ""},
        {';', "", 1, " "},
        {';', "a;", 2, " "},
        {';', "a;b\nc;d", 2, "b"},
        {';', "a;b\nc;d", 3, " "},
        {';', "\"x;y\";z", 2, "y\""},
        {',', "1,2;3,4", 2, "2;3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLineField(c.separator, c.line, c.n), c.field) << c.line << " n=" << c.n;
}

TEST(ReportText, QuoteText)
{
    EXPECT_EQ(folivex::QuoteText("abc"), "\"abc\"");
    // A closing quote already present is not doubled.
    EXPECT_EQ(folivex::QuoteText("abc\""), "\"abc\"");
    EXPECT_EQ(folivex::QuoteText(""), "\"\"");
    EXPECT_EQ(folivex::QuoteText("x", '\''), "'x'");
    std::string longText(2000, 'a');
    EXPECT_EQ(folivex::QuoteText(longText).size(), 2002u);
}

TEST(ReportText, ReplaceAllScansOnceWithoutOverlap)
{
    struct Case {
        const char* text;
        const char* token;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"<PAGE> of <PAGES>", "<PAGE>", "<%Pg%>", "<%Pg%> of <PAGES>"},
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "b", "bb", "abbc"},  // replacements are not searched again
        {"abc", "", "x", "abc"},
        {"abc", "x", "y", "abc"},
        {"", "a", "b", ""},
        {"xax", "x", "", "a"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        folivex::ReplaceAll(text, c.token, c.replacement);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.token;
    }
    std::string longText(1000, 'a');
    folivex::ReplaceAll(longText, "a", "bc");
    EXPECT_EQ(longText.size(), 2000u);
}

TEST(ReportText, ParseNumberWithoutRange)
{
    // Bounds with low not below high, such as 1 and 0, switch the range test off. Result -1 means
    // no number, -2 out of range.
    struct Case {
        const char* text;
        double low, high;
        int result;
        double value;
    } cases[] = {
        {"2,5", 1, 0, 0, 2.5},
        {"-1e9", 1, 0, 0, -1e9},
        {"7\nrest", 1, 0, 0, 7.0},
        {" ", 1, 0, -1, 0},
        {"", 1, 0, -1, 0},
        {"3x", 1, 0, -1, 0},
        {"abc", 1, 0, -1, 0},
        {"inf", 1, 0, -1, 0},
        {"5", 0, 4, -2, 0},
        {"4", 0, 4, 0, 4},
        {"5", 4, 4, 0, 5},  // equal bounds: no range test either
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // The preset -99 shows that a refused text leaves the caller's value untouched.
        double value = -99.0;
        EXPECT_EQ(folivex::ParseNumberInRange(text, value, c.low, c.high), c.result) << c.text;
        EXPECT_DOUBLE_EQ(value, c.result == 0 ? c.value : -99.0) << c.text;
    }
}

} // namespace
