#include "numbers.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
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
    ParseCase{"12 ", true, 12.0},
    ParseCase{" 12\t", true, 12.0},
    ParseCase{"1 2", false, 0},
    ParseCase{"12 x", false, 0},
    ParseCase{"12\v", false, 0},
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

// A value a file keeps: its format's text where that reads back as the same
// number, else the fewest more decimals that do.
TEST(Numbers, ExactFixedKeepsTheFormatAndEveryValue)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.0, 2, "2.00"},
        {1.3, 3, "1.300"},
        {-0.0, 3, "-0.000"},
        {4200.0, 2, "4200.00"},
        {1.236, 2, "1.236"},
        {0.004, 2, "0.004"},
        {1.0375, 3, "1.0375"},
        {-0.0005, 3, "-0.0005"},
        {0.1 + 0.2, 3, "0.30000000000000004"},
        {6000.0 / 0.9659258262890683, 2, "6211.657082460498"},
        {1e30, 3, "1000000000000000019884624838656.000"},
        {1e-30, 3, "0.000000000000000000000000000001"},
        {1e-50, 3, "1e-50"},
        {1234.5, -1, "1.234500E+03"},
        {0.1 + 0.2, -1, "3.0000000000000004E-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(num::exactFixed(c.value, c.decimals), c.text) << c.value;
        double back = 0.0;
        ASSERT_TRUE(num::parseDouble(c.text, back));
        EXPECT_EQ(back, c.value);
    }
}

// A box shows its own decimals, and more where a value needs them to read
// back as itself; a value worked out for the box hides the last bit's noise
// of the working; a box is edited when its text is other than the one given,
// blanks at either end aside.
TEST(Numbers, BoxTextReadsBackAndTellsAnEditedBox)
{
    const struct {
        double value;
        int decimals;
        const char* text;
        const char* workedOut;
    } cases[] = {
        {600.0, 0, "600", "600"},
        {562.5, 0, "562.5", "562.5"},
        {600.1234567, 0, "600.1234567", "600.1234567"},
        {45.1234567, 0, "45.1234567", "45.1234567"},
        {100.123, 0, "100.123", "100.123"},
        {4799.8765433, 0, "4799.8765433", "4799.8765433"},
        {2.0, 2, "2.00", "2.00"},
        {-0.0, 1, "0.0", "0.0"},
        {-1.5, 3, "-1.500", "-1.500"},
        {0.1 + 0.2, 2, "0.30000000000000004", "0.30"},
        {1732.0508075688772, 2, "1732.0508075688772", "1732.05080756888"},
        {1.4999999999999998, 3, "1.4999999999999998", "1.500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(num::boxText(c.value, c.decimals), c.text);
        EXPECT_EQ(num::boxTextWorkedOut(c.value, c.decimals), c.workedOut);
        double back = 0.0;
        ASSERT_TRUE(num::parseDouble(num::boxText(c.value, c.decimals), back));
        EXPECT_EQ(back, c.value);
        EXPECT_FALSE(num::boxEdited(c.text, c.value, c.decimals));
        EXPECT_FALSE(num::boxEdited(std::string(" ") + c.text + "\t", c.value, c.decimals));
    }
    // Another text of the same number is an edit all the same: it is read.
    EXPECT_TRUE(num::boxEdited("600.0", 600.0, 0));
    EXPECT_TRUE(num::boxEdited("562", 562.5, 0));
    EXPECT_TRUE(num::boxEdited("", 0.0, 0));
    EXPECT_FALSE(num::boxEdited(" 1732.05 ", "1732.05"));
    EXPECT_TRUE(num::boxEdited("1732.06", "1732.05"));
}

// fixed() takes a shortcut for most values; its text must be the general
// conversion's to the byte, at the ties and edges where a shortcut could
// round the other way.
TEST(Numbers, FixedShortcutWritesWhatTheGeneralConversionWrites)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.125, 2, "0.12"},        // an exact tie in binary: to the even digit
        {0.375, 2, "0.38"},
        {-0.125, 2, "-0.12"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.5, 0, "0"},
        {1.005, 2, "1.00"},        // stored as 1.00499999999999989...
        {0.005, 2, "0.01"},        // stored as 0.00500000000000000010...
        {9.995, 2, "9.99"},        // stored as 9.99499999999999921...
        {1e15, 2, "1000000000000000.00"},
        {1e15 + 0.25, 1, "1000000000000000.2"},  // the tie 2.5 at the tenth: to the even 2
        {4503599627370495.5, 0, "4503599627370496"},
        {9007199254740993.0, 0, "9007199254740992"},
        {1e22, 0, "10000000000000000000000"},
        {1e300, 0, nullptr},       // only compared with the general conversion
        {0.0, 3, "0.000"},
        {-0.0, 2, "-0.00"},        // the sign of a negative zero stays
        {-0.001, 2, "-0.00"},      // as does that of a value rounding to zero
        {-0.0049, 2, "-0.00"},
        {-0.0051, 2, "-0.01"},
        {1e-10, 20, "0.00000000010000000000"},
        {0.1, 20, "0.10000000000000000555"},
        {0.1, 25, nullptr},
        {5e-324, 3, "0.000"},
        {-1500.0, 1, "-1500.0"},
        {123456.789, 0, "123457"},
        {0.9999996, 6, "1.000000"},
        {99.95, 1, "100.0"},       // stored as 99.9500000000000028...
        {nan, 2, "nan"},
        {-nan, 2, "nan"},
        {inf, 1, "inf"},
        {-inf, 1, "-inf"},
        {1234.5, -1, "1.234500E+03"},  // no decimals: scientific
    };
    for (const Case& c : cases) {
        const std::string text = num::fixed(c.value, c.decimals);
        EXPECT_EQ(text, num::fixedGeneral(c.value, c.decimals)) << c.value << " with " << c.decimals;
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.value << " with " << c.decimals;
        }
        std::string appended = "x=";
        num::appendFixed(appended, c.value, c.decimals);
        EXPECT_EQ(appended, "x=" + text);
        // Into a buffer: the same text, or nothing when it is one short.
        char buf[400];
        char* end = num::fixedTo(buf, buf + sizeof buf, c.value, c.decimals);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(std::string(buf, end), text);
        EXPECT_EQ(num::fixedTo(buf, buf + text.size() - 1, c.value, c.decimals), nullptr);
    }
}

// Random values over the whole range of magnitudes, and values placed on
// and next to the halves of the last decimal, against the general
// conversion.
TEST(Numbers, FixedShortcutAgreesWithTheGeneralConversionOnRandomValues)
{
    // 10^e by multiplication (exact up to 10^22 and for e <= 0 near enough).
    auto tenTo = [](int e) {
        double p = 1.0;
        for (int i = 0; i < e; ++i)
            p *= 10.0;
        for (int i = 0; i > e; --i)
            p /= 10.0;
        return p;
    };
    std::mt19937_64 random(48);
    std::uniform_int_distribution<int> decimalsOf(0, 24);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponentOf(-30, 30);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<long long> wholeOf(-99999999, 99999999);
    int mismatches = 0;
    auto check = [&](double v, int d) {
        if (num::fixed(v, d) != num::fixedGeneral(v, d) && ++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << v << " with " << d << ": " << num::fixed(v, d) << " against "
                          << num::fixedGeneral(v, d);
    };
    for (int k = 0; k < 50000; ++k) {
        const int d = decimalsOf(random);
        // Any magnitude.
        check(unit(random) * tenTo(exponentOf(random)), d);
        // Any bit pattern (NaNs and infinities among them).
        double any = 0.0;
        const std::uint64_t b = bits(random);
        std::memcpy(&any, &b, sizeof any);
        check(any, d);
        // A half of the last decimal and its neighbours.
        const int dd = d % 9;
        const double tie = (static_cast<double>(wholeOf(random)) + 0.5) / tenTo(dd);
        check(tie, dd);
        check(std::nextafter(tie, 0.0), dd);
        check(std::nextafter(tie, 1e300), dd);
        // Whole numbers of hundredths and halves, as lengths and loads are.
        check(static_cast<double>(wholeOf(random)) / 100.0, dd);
        check(static_cast<double>(wholeOf(random)) / 8.0, dd);
    }
    EXPECT_EQ(mismatches, 0);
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

// A plain decimal is read where it stands and valued as the general
// conversion reads its text; what follows it is left unread.
TEST(Numbers, PlainDecimalsAreValuedAsTheirText)
{
    struct Case {
        const char* text;
        std::size_t read;  // characters taken
        bool plain;
    };
    const Case cases[] = {
        {"0", 1, true},          {"-12", 3, true},         {"0.25", 4, true},
        {"66666666.67", 11, true}, {"12.", 3, true},       {"-.5", 3, true},
        {"-0", 2, true},         {"123456789012345", 15, true},
        {"1234567890123456", 16, false},                   {"", 0, false},
        {"-", 1, false},         {".", 1, false},          {"1,5", 1, true},
        {"2;3", 1, true},        {"1e5", 1, true},         {"4.5.6", 3, true},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        num::PlainDecimal d;
        const char* stop = num::scanPlainDecimal(text.data(), text.data() + text.size(), d);
        EXPECT_EQ(static_cast<std::size_t>(stop - text.data()), c.read) << c.text;
        EXPECT_EQ(d.Plain(), c.plain) << c.text;
        if (!d.Plain())
            continue;
        double general = 0.0;
        ASSERT_TRUE(num::parseDouble(text.substr(0, c.read), general)) << c.text;
        const double value = d.Value();
        EXPECT_EQ(std::memcmp(&value, &general, sizeof value), 0) << c.text << ": " << value << " against " << general;
    }
}
