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
// sign, digits, optional fraction and exponent). Blanks (spaces, tabs and
// line ends) may stand before and after the number, nothing
// else: this is the one rule of blanks of every number the program reads,
// from a file, a call or a typed box. Returns false for anything else.
bool parseDouble(std::string_view text, double& value);

// Reads the longest leading decimal number of the text (after leading
// blanks), as strtod does; 0.0 when the text does not start with one.
// Sets *used to the number of characters consumed (0 when none).
double parseLeadingDouble(std::string_view text, std::size_t* used = nullptr);

// Like parseDouble for a whole integer text ("-12", " 7 "); refuses fractions.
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
// A plain decimal as the model readers take it: an optional minus sign,
// digits, and perhaps a point and more digits. Its digits (all of them,
// without the point) form one whole number; with at most 15 of them the
// value is that number divided once by an exact power of ten, which rounds
// correctly, as the general conversion gives it.
struct PlainDecimal {
    unsigned long long digits = 0;  // wraps past 19 digits; then not plain
    int count = 0;                  // digits before and after the point
    int decimals = 0;               // digits after the point
    bool minus = false;
    bool point = false;
    // At least one digit and at most fifteen.
    bool Plain() const { return count >= 1 && count <= 15; }
    // The value; only for a Plain() decimal.
    double Value() const;
};
// Reads a plain decimal from p on (never past end) and returns where it
// stopped: at end or at the first character that does not belong to it.
const char* scanPlainDecimal(const char* p, const char* end, PlainDecimal& d);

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
// The text of a value that a file keeps and reads back: fixed(value,
// decimals) where that text reads back as the same double, else the fewest
// more decimals that do (the shortest fixed text that reads back), so that
// an ordinary value keeps its format's text and every value reads back
// exactly. A value so small that its fixed text would pass 40 characters
// is given in the shortest scientific text instead, which reads back too;
// so is a value of a scientific format (decimals below 0, as fixed()).
std::string exactFixed(double value, int decimals);
void appendExactFixed(std::string& out, double value, int decimals);

// A value in a box a person may edit, as every window shows it: the box's
// own decimals where that text reads back as the value, else the fewest
// more that do (exactFixed, the text the input file keeps), with no minus
// sign before a zero; so that leaving the box, or OK on a window left as
// it was, takes back the very value the box showed.
std::string boxText(double value, int decimals);
// A value a box shows worked out from the one the window holds (a position
// along the horizontal projection, a load in kN): boxText of the value to
// 15 significant digits, so that the last bit the working leaves
// (1732.0508075688772 where 1732.05 was meant) shows no digits of its own.
// Reading it back need not give the value held, so the window keeps that
// value while the box is not edited (boxEdited).
std::string boxTextWorkedOut(double value, int decimals);
// Whether a box's text is other than the text the window gave it, blanks
// at either end aside: only an edited box writes its value back, one left
// as it was keeps the value it stands for.
bool boxEdited(std::string_view text, std::string_view given);
// The same for a box given boxText(value, decimals).
bool boxEdited(std::string_view text, double value, int decimals);

} // namespace num
