#include "numbers.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "testutil.h"

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    double value;
};

class ParseDouble : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDouble, AcceptsOnlyFiniteDecimals)
{
    const auto& c = GetParam();
    double v = -777.0;
    EXPECT_EQ(num::parseDouble(c.text, v), c.ok) << c.text;
    if (c.ok) {
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    } else {
        EXPECT_EQ(v, -777.0) << "value must stay untouched on failure: " << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseDouble, ::testing::Values(
    ParseCase{"12.5", true, 12.5},
    ParseCase{"  -3", true, -3.0},
    ParseCase{"+4.25e2", true, 425.0},
    ParseCase{".5", true, 0.5},
    ParseCase{"5.", true, 5.0},
    ParseCase{"1e-400", true, 0.0},
    ParseCase{"", false, 0},
    ParseCase{" ", false, 0},
    ParseCase{"12 ", false, 0},
    ParseCase{"12,5", false, 0},
    ParseCase{"nan", false, 0},
    ParseCase{"inf", false, 0},
    ParseCase{"-Infinity", false, 0},
    ParseCase{"0x10", false, 0},
    ParseCase{"1e999", false, 0},
    ParseCase{"e5", false, 0},
    ParseCase{"--1", false, 0}));

TEST(Numbers, LeadingNumberAsStrtodReadsIt)
{
    std::size_t used = 99;
    EXPECT_DOUBLE_EQ(num::parseLeadingDouble(" 2.5kN", &used), 2.5);
    EXPECT_EQ(used, 4u);
    EXPECT_DOUBLE_EQ(num::parseLeadingDouble("abc", &used), 0.0);
    EXPECT_EQ(used, 0u);
    EXPECT_DOUBLE_EQ(num::parseLeadingDouble("3e", &used), 3.0);
    EXPECT_DOUBLE_EQ(num::parseLeadingDouble("inf"), 0.0);
}

TEST(Numbers, FormatsAsPrintfDoes)
{
    EXPECT_EQ(num::fixed(45.0, 3), "45.000");
    EXPECT_EQ(num::fixed(-0.0005, 3), "-0.001");
    EXPECT_EQ(num::fixed(2.5, 0), "2");
    EXPECT_EQ(num::scientific(1234.5), "1.234500E+03");
    EXPECT_EQ(num::scientific(0.0), "0.000000E+00");
    EXPECT_EQ(num::scientificLower(1234.5, 12), "1.234500000000e+03");
    EXPECT_EQ(num::scientificLower(-2.5e-120, 2), "-2.50e-120");
    EXPECT_EQ(num::general(0.1, 6), "0.1");
    double back = 0.0;
    ASSERT_TRUE(num::parseDouble(num::roundTrip(0.1 + 0.2), back));
    EXPECT_EQ(back, 0.1 + 0.2);
}

// Makes a German locale available even where none is installed, by compiling
// one into a temporary folder (glibc's setlocale honours LOCPATH).
bool selectCommaLocale(testutil::TempDir& dir)
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fi_FI.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            return true;
    std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir.path() + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        return false;
    ::setenv("LOCPATH", dir.path().c_str(), 1);
    bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    return ok;
}

TEST(Numbers, IndependentOfACommaDecimalLocale)
{
    testutil::TempDir dir;
    if (!selectCommaLocale(dir))
        GTEST_SKIP() << "no comma-decimal locale can be made on this machine";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale in force should use a decimal comma";

    double v = 0.0;
    EXPECT_TRUE(num::parseDouble("1.5", v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(num::parseDouble("1,5", v));
    EXPECT_EQ(num::fixed(1234.5678, 3), "1234.568");
    EXPECT_EQ(num::scientific(0.5), "5.000000E-01");
    std::setlocale(LC_ALL, "C");
}

} // namespace
