// Locale-independent reading and writing of numbers.
//
// Every number that goes into or comes out of a data file passes through
// here, so a user's comma-decimal locale can never change what is read or
// written. Only finite decimal numbers are accepted: "nan", "inf" and hex
// floats are refused, because a non-finite length or load passes every range
// test and poisons a design silently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace num {

// Reads the whole text as one decimal number in the C syntax (optional
// leading blanks, optional sign, digits, optional fraction and exponent).
// Nothing may follow the number. Returns false for anything else.
bool parseDouble(std::string_view text, double& value);

// Reads the longest leading decimal number of the text (after leading
// blanks), as strtod does; 0.0 when the text does not start with one.
// Sets *used to the number of characters consumed (0 when none).
double parseLeadingDouble(std::string_view text, std::size_t* used = nullptr);

// Like parseDouble for a whole integer text ("-12", " 7"); refuses fractions.
bool parseInt(std::string_view text, long long& value);

// "%.*f": fixed notation with the given number of decimals (a negative
// count gives scientific()).
std::string fixed(double value, int decimals);
// The same text appended to out, without a string of its own.
void appendFixed(std::string& out, double value, int decimals);
// The same text written to first .. last as std::to_chars writes: returns
// the end of the text, or null (and nothing written) when it does not fit.
char* fixedTo(char* first, char* last, double value, int decimals);
// The digits of fixed(value, decimals) as one whole number, without the
// point and the sign ("-12.50" gives 1250): false when only the general
// conversion can be sure of them.
bool fixedDigits(double value, int decimals, std::uint64_t& digits);
// fixed() always through the general conversion, without the shortcut
// that fixed() takes for most values: the reference the shortcut is
// compared with.
std::string fixedGeneral(double value, int decimals);
// "%.*E": scientific notation with an upper-case E and a signed two-digit
// (or longer) exponent, as printf writes it.
std::string scientific(double value, int decimals = 6);
// "%.*e": the same with a lower-case e.
std::string scientificLower(double value, int decimals = 6);
// "%.*g": shortest of fixed or scientific with the given significant digits.
std::string general(double value, int precision = 6);
// Shortest text that reads back to exactly the same double.
std::string roundTrip(double value);

} // namespace num
