// The one power function of the system: every power goes through SafePow
// instead of std::pow.
//
// The design program answers a failing power with fixed values rather than
// an infinity or a not-a-number, and its formula sheets, scripts and checks
// rely on that: with the power-error policy on, a power of finite numbers
// that overflows gives 2.0037642052068966e17 and one with a domain error (a
// negative base with a non-integral exponent) gives 1.0. The design program
// switches the policy on at start; everything else (the report generator,
// the tests unless they ask for it) gets plain std::pow.
#pragma once

constexpr double PowOverflowValue = 2.0037642052068966e17;
constexpr double PowDomainErrorValue = 1.0;

double SafePow(double base, double exponent);

// Program-wide switch of the power-error policy; off until switched on.
void SetPowerErrorPolicy(bool on);
bool PowerErrorPolicy();
