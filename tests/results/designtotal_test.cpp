// The total utilisation against the rows it lists: places along the member
// within 0.1 mm of each other are one point in every part, a distance of
// exactly 0.1 mm included, and the total is never below a check row of the
// answer; a member that nothing judges has no result.
#include "callerfixture.h"

#include "DesignResultText.h"
#include "TextSection.h"
#include "ValueRanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace resultstest;

namespace {

// Field i (0-based) of an answered row "a;b;c...".
double Field(const std::string& row, int i)
{
    std::size_t start = 0;
    for (int k = 0; k < i; ++k) {
        start = row.find(';', start);
        if (start == std::string::npos)
            return 0.0;
        ++start;
    }
    return std::strtod(row.c_str() + start, nullptr);
}

const std::vector<int> Items = {11, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 41, 42, 43};

struct Design {
    std::vector<std::string> rows;
    double total = 0.0;
    double largestRow = 0.0;  // the largest utilisation of the check rows
};

Design DesignOf(Caller& c, const std::string& keys, const std::string& lines = "")
{
    Design d;
    d.rows = c.Run(keys, lines, Items);
    d.total = std::strtod(AnswerOf(d.rows, 11).c_str(), nullptr);
    for (int item = 21; item <= 31; ++item)
        d.largestRow = std::max(d.largestRow, Field(AnswerOf(d.rows, item), 2));
    for (int item = 41; item <= 43; ++item)
        d.largestRow = std::max(d.largestRow, Field(AnswerOf(d.rows, item), 3));
    return d;
}

// The error line of that number, or "(none)".
std::string ErrorLine(const std::vector<std::string>& rows, int number)
{
    const std::string head = std::to_string(number) + "\t=";
    for (const auto& r : rows)
        if (r.rfind(head, 0) == 0)
            return r.substr(head.size());
    return "(none)";
}

} // namespace

TEST(SamePlace, ATenthOfAMillimetreIsOnePointWhateverTheRounding)
{
    struct Case {
        double a, b;
        bool same;
    } cases[] = {
        {4300.0, 4300.1, true},  // 0.1000000000004 in binary
        {4100.0, 4100.1, true},  // 0.0999999999999
        {4090.0, 4090.1, true},   {0.0, 0.1, true},          {0.1, 0.0, true},
        {0.0, 0.05, true},        {2250.0, 2250.0, true},    {0.0, 0.1001, false},
        {4300.0, 4300.11, false}, {2250.0, 2251.0, false},   {10000000.0, 10000000.1, true},
        {10000000.0, 10000000.11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        EXPECT_EQ(valuerange::SamePlace(c.a, c.b), c.same);
    }
}

// A C24 45 x 245 floor beam of one span under the quick floor's loads: an
// overhang of 0.1 mm or less at either end leaves the support at the end,
// so the member designs as the simple span. Its w_fin row (kind 8) is
// judged against L / 250 (17.20 mm for 4,300 mm, 16.36 mm for 4,090 mm,
// 16.40 mm for 4,100 mm) and the total is the largest of its rows.
TEST(DesignTotal, AnOverhangOfATenthOfAMillimetreOrLessDesignsAsNone)
{
    Caller c;
    for (const double span : {4090.0, 4100.0, 4300.0}) {
        const std::string member = "1=1\n51=45x245\n101=1\n111=" + std::to_string(span) + "\n";
        const Design none = DesignOf(c, member);
        ASSERT_NEAR(Field(AnswerOf(none.rows, 42), 2), span / 250.0, 0.005) << span;
        EXPECT_NEAR(none.total, none.largestRow, 0.05 + 1e-9) << span;
        for (const char* overhang : {"110=0.05", "110=0.1", "120=0.05", "120=0.1", "110=0.1\n120=0.1"}) {
            SCOPED_TRACE(std::to_string(span) + " with " + overhang);
            const Design d = DesignOf(c, member + overhang + "\n");
            EXPECT_NEAR(d.total, none.total, 0.1 + 1e-9);
            EXPECT_NEAR(Field(AnswerOf(d.rows, 42), 2), span / 250.0, 0.005);
            EXPECT_GE(d.total + 0.05 + 1e-9, d.largestRow);
        }
    }
}

// Whatever the member, its total is never below a check row the answer
// lists, and a total above 100 % is told by line 321.
TEST(DesignTotal, NeverBelowARowItLists)
{
    Caller c;
    const char* members[] = {
        "1=1\n51=45x245\n101=1\n111=4300\n110=0.05\n",
        "1=1\n51=45x245\n101=1\n111=4300\n110=0.3\n",
        "1=1\n51=45x245\n101=2\n111=3600\n112=2400\n120=600\n",
        "1=1\n51=45x195\n101=3\n111=3000\n112=3000\n113=3000\n110=0.1\n",
        "1=1\n51=45x245\n101=2\n111=3600\n112=2400\n110=0.1\n120=0.1\n",
        "1=2\n101=1\n111=5000\n120=800\n",
    };
    for (const char* keys : members) {
        SCOPED_TRACE(keys);
        const Design d = DesignOf(c, keys);
        ASSERT_GT(d.largestRow, 0.0);
        EXPECT_GE(d.total + 0.05 + 1e-9, d.largestRow);
        EXPECT_EQ(HasLine(d.rows, "321\t"), d.total > 100.0);
    }
}

// The deflection rules may waive every deflection check (here the least
// inner span that counts, setting 81, above every span). With the ultimate
// design off too nothing judges the member: no result, never 0 %. With the
// ultimate design on the member is designed as ever. An allowed deflection
// that gives neither a span ratio nor a length judges nothing either.
TEST(DesignTotal, AMemberNothingJudgesHasNoResult)
{
    Caller c;
    const std::string member = "1=1\n51=45x245\n101=1\n111=4300\n";
    const Design waived = DesignOf(c, member + "501=0\n505=0\n1081=1e30\n");
    EXPECT_EQ(AnswerOf(waived.rows, 11), "999.0");
    EXPECT_TRUE(HasLine(waived.rows, "321\t")) << ErrorLine(waived.rows, 321);
    EXPECT_NE(ErrorLine(waived.rows, 321).find("nothing was checked"), std::string::npos) << ErrorLine(waived.rows, 321);

    const Design designed = DesignOf(c, member + "1081=1e30\n");
    EXPECT_LT(designed.total, 999.0);
    EXPECT_GT(designed.total, 0.0);

    const Design judged = DesignOf(c, member + "501=0\n505=0\n");
    EXPECT_GT(judged.total, 100.0);  // w_fin 18.86 mm against 17.20 mm
    EXPECT_LT(judged.total, 999.0);

    const Design unlimited = DesignOf(c, member + "501=0\n505=0\n", "151=\n152=4;0;0\n");
    EXPECT_EQ(AnswerOf(unlimited.rows, 11), "999.0") << ErrorLine(unlimited.rows, 152);
    EXPECT_NE(ErrorLine(unlimited.rows, 321).find("has no limit"), std::string::npos) << ErrorLine(unlimited.rows, 152)
        << ErrorLine(unlimited.rows, 321);
}

// The result text judges the member as the design run does: a floor whose
// fundamental frequency is 8 Hz or less needs a special investigation
// (EN 1995-1-1 7.3.3(1)), an error line of the design rules, and has no
// result in the answer and in the text alike; the text no longer calls the
// floor checked for f1 above 8 Hz. A stiff short floor is checked.
TEST(DesignTotal, TheResultTextTakesTheDesignRulesErrorsAsTheAnswerDoes)
{
    Caller c;
    const struct {
        const char* keys;
        bool low;  // f1 of 8 Hz or less
    } cases[] = {
        {"1=1\n51=45x145\n101=1\n111=5000\n", true},
        {"1=1\n51=45x245\n101=1\n111=3000\n", false},
    };
    for (const auto& m : cases) {
        SCOPED_TRACE(m.keys);
        const Design d = DesignOf(c, m.keys);
        TextSection text;
        WriteDesignResultText(text, *c.project, nullptr);
        const std::string shown = text.Text();
        const bool special = shown.find("8 Hz or less") != std::string::npos;
        const bool checked = shown.find("(residential floors, f1 > 8 Hz)") != std::string::npos;
        EXPECT_EQ(special, m.low) << shown;
        EXPECT_EQ(checked, !m.low) << shown;
        if (m.low) {
            EXPECT_EQ(AnswerOf(d.rows, 11), "999.0");
            EXPECT_NE(shown.find("999.0 %"), std::string::npos) << shown;
            EXPECT_NE(shown.find("No result: a design rule gave an error: Fundamental frequency 8 Hz or less"),
                      std::string::npos)
                << shown;
        } else {
            EXPECT_LT(d.total, 999.0);
            EXPECT_EQ(shown.find("No result"), std::string::npos) << shown;
        }
    }
}
