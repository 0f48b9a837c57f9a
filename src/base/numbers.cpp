#include "numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <stdlib.h>
#include <string>

namespace num {
namespace {

// A blank: a space, a tab or a line end (TrimmedText's blanks).
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Length of the decimal number at the start of s (sign, digits, fraction,
// exponent), 0 when s does not start with one. Hex, inf and nan never match.
std::size_t scanDecimal(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // A hex prefix ("0x") is not decimal: refuse it outright.
    if (i < s.size() && (s[i] == 'x' || s[i] == 'X'))
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    return i;
}

bool convert(std::string_view s, double& value)
{
    // from_chars does not take a leading '+'.
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    double v = 0.0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: let the C library decide in
        // the C locale (overflow gives infinity and is refused below,
        // underflow gives zero or a denormal).
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        std::string copy(s);
        v = strtod_l(copy.c_str(), nullptr, cLocale);
        if (!std::isfinite(v))
            return false;
        value = v;
        return true;
    }
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// The text without the blanks before and after it: the one rule of blanks
// of every number the program reads.
std::string_view withoutBlanks(std::string_view text)
{
    std::size_t start = 0, end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

} // namespace

bool parseDouble(std::string_view text, double& value)
{
    std::string_view s = withoutBlanks(text);
    std::size_t len = scanDecimal(s);
    if (len == 0 || len != s.size())
        return false;
    return convert(s, value);
}

double parseLeadingDouble(std::string_view text, std::size_t* used)
{
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    std::string_view s = text.substr(start);
    std::size_t len = scanDecimal(s);
    double v = 0.0;
    if (len == 0 || !convert(s.substr(0, len), v)) {
        if (used)
            *used = 0;
        return 0.0;
    }
    if (used)
        *used = start + len;
    return v;
}

bool parseInt(std::string_view text, long long& value)
{
    std::string_view s = withoutBlanks(text);
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    long long v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size())
        return false;
    value = v;
    return true;
}

namespace {

std::string toChars(double value, std::chars_format fmt, int precision)
{
    std::array<char, 512> buf{};
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    auto res = precision < 0 ? std::to_chars(buf.data(), buf.data() + buf.size(), value, fmt)
                             : std::to_chars(buf.data(), buf.data() + buf.size(), value, fmt, precision);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf.data(), res.ptr);
}

} // namespace

namespace {

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MaxShortDecimals = 22;  // 10^22 is the largest power of ten a double holds exactly

// "%.*f" of value without the general conversion, when that is sure to
// give the same text: |value| * 10^decimals is below 2^53, so that the
// rounded number is a whole number a double holds exactly, and the scaled
// value is not so near a half that the rounding of the product could
// decide which way it rounds. Writes the text to end of the buffer that
// ends at `end` (room for 48 characters) and returns where it starts;
// null when the value is left to the general conversion.
// The digits of that text as one whole number (|value| * 10^decimals
// rounded), when the shortcut is sure of them.
bool shortDigits(double value, int decimals, std::uint64_t& n)
{
    if (decimals < 0 || decimals > MaxShortDecimals)
        return false;
    const double scaled = std::fabs(value) * PowersOfTen[decimals];
    if (!(scaled < 0x1p53))  // also NaN and infinity
        return false;
    // Truncation is the floor here (0 <= scaled < 2^53).
    const std::int64_t truncated = static_cast<std::int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(truncated);  // exact
    // The product is within half a unit in the last place of the exact
    // scaled value, which is at most scaled * 2^-53; the margin is eight
    // times that.
    const double margin = scaled * 0x1p-50 + 0x1p-1000;
    if (std::fabs(fraction - 0.5) <= margin)
        return false;
    n = static_cast<std::uint64_t>(truncated) + (fraction > 0.5 ? 1 : 0);
    return true;
}

char* shortFixed(double value, int decimals, char* end)
{
    std::uint64_t n = 0;
    if (!shortDigits(value, decimals, n))
        return nullptr;
    // From the last decimal backwards: the decimals (zeros once n runs
    // out), the point, the whole part (at least one digit), the sign.
    char* p = end;
    for (int k = 0; k < decimals; ++k) {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (std::signbit(value))
        *--p = '-';
    return p;
}

} // namespace

void appendFixed(std::string& out, double value, int decimals)
{
    if (decimals < 0) {
        out += scientific(value);
        return;
    }
    char buf[48];
    char* const end = buf + sizeof buf;
    if (const char* start = shortFixed(value, decimals, end))
        out.append(start, static_cast<std::size_t>(end - start));
    else
        out += toChars(value, std::chars_format::fixed, decimals);
}

bool fixedDigits(double value, int decimals, std::uint64_t& digits)
{
    return shortDigits(value, decimals, digits);
}

char* fixedTo(char* first, char* last, double value, int decimals)
{
    char buf[48];
    char* const end = buf + sizeof buf;
    const char* start = decimals >= 0 ? shortFixed(value, decimals, end) : nullptr;
    if (start) {
        const std::size_t length = static_cast<std::size_t>(end - start);
        if (static_cast<std::size_t>(last - first) < length)
            return nullptr;
        std::memcpy(first, start, length);
        return first + length;
    }
    const std::string text = decimals < 0 ? scientific(value) : toChars(value, std::chars_format::fixed, decimals);
    if (static_cast<std::size_t>(last - first) < text.size())
        return nullptr;
    std::memcpy(first, text.data(), text.size());
    return first + text.size();
}

std::string fixed(double value, int decimals)
{
    std::string s;
    appendFixed(s, value, decimals);
    return s;
}

std::string fixedGeneral(double value, int decimals)
{
    if (decimals < 0)
        return scientific(value);
    return toChars(value, std::chars_format::fixed, decimals);
}

std::string scientific(double value, int decimals)
{
    std::string s = toChars(value, std::chars_format::scientific, decimals < 0 ? 6 : decimals);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

std::string scientificLower(double value, int decimals)
{
    return toChars(value, std::chars_format::scientific, decimals < 0 ? 6 : decimals);
}

std::string general(double value, int precision)
{
    return toChars(value, std::chars_format::general, precision <= 0 ? 1 : precision);
}

std::string roundTrip(double value)
{
    return toChars(value, std::chars_format::general, -1);
}

void appendExactFixed(std::string& out, double value, int decimals)
{
    const std::size_t start = out.size();
    appendFixed(out, value, decimals);
    double back = 0.0;
    if (!std::isfinite(value) ||
        (parseDouble(std::string_view(out).substr(start), back) && back == value &&
         std::signbit(back) == std::signbit(value)))
        return;
    out.resize(start);
    // The shortest fixed text that reads back has the fewest decimals that
    // do, and of the texts with that many decimals it is the nearest, which
    // is fixed() with that many decimals.
    // A scientific format (decimals below 0) keeps its notation.
    std::string text = toChars(value, std::chars_format::fixed, -1);
    if (decimals < 0 || text.size() > 40) {
        text = toChars(value, std::chars_format::scientific, -1);
        if (decimals < 0)
            for (char& c : text)
                if (c == 'e')
                    c = 'E';
    }
    out += text;
}

std::string exactFixed(double value, int decimals)
{
    std::string s;
    appendExactFixed(s, value, decimals);
    return s;
}

std::string boxText(double value, int decimals)
{
    return exactFixed(value == 0.0 ? 0.0 : value, decimals);
}

std::string boxTextWorkedOut(double value, int decimals)
{
    double rounded = value;
    if (std::isfinite(value) && !parseDouble(general(value, 15), rounded))
        rounded = value;
    return boxText(rounded, decimals);
}

bool boxEdited(std::string_view text, std::string_view given)
{
    return withoutBlanks(text) != withoutBlanks(given);
}

bool boxEdited(std::string_view text, double value, int decimals)
{
    return boxEdited(text, boxText(value, decimals));
}

} // namespace num

namespace num {

double PlainDecimal::Value() const
{
    double v = static_cast<double>(digits);
    if (decimals > 0)
        v /= PowersOfTen[decimals];
    return minus ? -v : v;
}

const char* scanPlainDecimal(const char* p, const char* end, PlainDecimal& d)
{
    d = PlainDecimal{};
    auto digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    d.minus = p < end && *p == '-';
    if (d.minus)
        ++p;
    for (; p < end && digit(*p); ++p, ++d.count)
        d.digits = d.digits * 10 + static_cast<unsigned>(*p - '0');
    d.point = p < end && *p == '.';
    if (d.point)
        for (++p; p < end && digit(*p); ++p, ++d.count, ++d.decimals)
            d.digits = d.digits * 10 + static_cast<unsigned>(*p - '0');
    return p;
}

} // namespace num
