/*
 * Checks SafePow against fixed values while the math error rule is on and against std::pow while
 * it is off. The rule is a process-wide switch, so each test must leave it off for the next.
 */
#include "SafePow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Switches the rule for one test and back off afterwards.
struct RuleScope {
    explicit RuleScope(bool on) { SetMathErrorRule(on); }
    // Sets the rule off rather than restoring an earlier state, so nested scopes would end it
    // early.
    ~RuleScope() { SetMathErrorRule(false); }
};

struct PowCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    double base;
    double exponent;
    double withRule;  // NaN: expect NaN
};

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

class SafePowRule : public ::testing::TestWithParam<PowCase> {};

TEST_P(SafePowRule, GivesTheRuleValueWhileOnAndStdPowWhileOff)
{
    const PowCase& c = GetParam();
    double plain = std::pow(c.base, c.exponent);
    {
        // The block ends the scope, so the call below it runs with the rule off.
        RuleScope on(true);
        double got = SafePow(c.base, c.exponent);
        // NaN compares unequal even to itself, so EXPECT_EQ could not check it.
        if (std::isnan(c.withRule))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_EQ(got, c.withRule);
    }
    double off = SafePow(c.base, c.exponent);
    if (std::isnan(plain))
        EXPECT_TRUE(std::isnan(off));
    else
        EXPECT_EQ(off, plain);
}

// With the rule on, overflow gives the same value for either sign, while infinity from a zero or
// infinite base stays infinity.
INSTANTIATE_TEST_SUITE_P(
    Base, SafePowRule,
    ::testing::Values(PowCase{"Ordinary", 2.0, 10.0, 1024.0},
                      PowCase{"Root", 16.0, 0.25, 2.0},
                      PowCase{"NegativeIntegral", -2.0, 3.0, -8.0},
                      PowCase{"Overflow", 10.0, 400.0, PowOverflowValue},
                      PowCase{"NegativeOverflow", -10.0, 401.0, PowOverflowValue},
                      PowCase{"DomainError", -8.0, 0.5, 1.0},
                      PowCase{"Underflow", 10.0, -400.0, 0.0},
                      PowCase{"ZeroToNegative", 0.0, -1.0, inf},
                      PowCase{"ZeroToZero", 0.0, 0.0, 1.0},
                      PowCase{"InfiniteBase", inf, 2.0, inf},
                      PowCase{"NaNArgument", nan, 2.0, nan}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafePow, RuleIsOffByDefaultAndSwitches)
{
    EXPECT_FALSE(MathErrorRuleOn());
    SetMathErrorRule(true);
    EXPECT_TRUE(MathErrorRuleOn());
    SetMathErrorRule(false);
    EXPECT_FALSE(MathErrorRuleOn());
}

} // namespace
