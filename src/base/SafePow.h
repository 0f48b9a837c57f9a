// The one power function of the system. Every formula, interpreter and check
// raises to a power through SafePow, never through std::pow directly.
//
// The design program switches on the math-error rule at start: a power that
// overflows for finite arguments gives the large finite value
// PowOverflowValue instead of an infinity, and a power without a real result
// (a negative base with a non-integral exponent) gives 1.0 instead of NaN.
// Formula sheets rely on this to keep evaluating. While the rule is off
// (the default, and always in the report generator) SafePow returns what
// std::pow returns. Arguments that are already infinite or NaN, and zero
// raised to a negative power, keep std::pow's result either way.
#pragma once

constexpr double PowOverflowValue = 2.0037642052068966e17;
constexpr double PowDomainValue = 1.0;

double SafePow(double base, double exponent);

// Switches the math-error rule on or off for the whole process.
void SetMathErrorRule(bool on);
bool MathErrorRuleOn();
