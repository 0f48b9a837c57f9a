/*
 * Reads and writes the pieces of text rows with functions that keep no state between calls. At the
 * lowest level PlainRunEnd skips printable ASCII and Utf8Length judges what follows; the byte
 * checks are built on both, and the escaping of messages on Utf8Length. SplitFields cuts a row
 * into typed fields, passing numbers through ParseNumberInRange and results to storeAt, while
 * SplitTexts, SplitPlain and GetNthField give plain texts under different rules for quotes, blanks
 * and empty fields. Integer digit codes are turned into text first, so one decoder serves both
 * forms.
 */
#include "TextParsing.h"
#include "TextFields.h"

#include "numbers.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>

namespace {

// Takes the byte unsigned: as a signed char the bytes of UTF-8 letters would be negative and be
// trimmed as blanks.
bool isTrimmed(unsigned char c) { return c <= ' '; }

} // namespace

std::string_view TrimView(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && isTrimmed(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && isTrimmed(static_cast<unsigned char>(text[e - 1])))
        --e;
    return text.substr(b, e - b);
}

// Needs i < text.size(), since the first byte is read without a test.
std::size_t Utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // The narrowed second byte refuses overlong forms (after E0 and F0), surrogates (after ED)
        // and codes above U+10FFFF (after F4). E0 80 80, for example, fails because 80 lies below
        // A0.
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so that a sequence cut short by the end of the text is refused
    // before its second byte is read.
    if (i + n > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return n;
}

namespace {

// Whether each of the eight bytes of the word is printable ASCII (codes
// 0x20 to 0x7E): none has the high bit, none is below 0x20, none is 0x7F.
bool PlainWord(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL, high = 0x8080808080808080ULL;
    // Taking 0x20 from a smaller byte sets its high bit: 0x09 becomes 0xE9, while 0x41 becomes
    // 0x21. ~w leaves out bytes that had the high bit already. A borrow can mark the byte above a
    // hit wrongly, but only where there is a real hit below it, so the answer for the whole word
    // holds.
    const std::uint64_t below20 = (w - ones * 0x20) & ~w & high;
    // The exclusive or makes a byte zero exactly where it was 0x7F, and the next line finds zero
    // bytes by the same borrow.
    const std::uint64_t x = w ^ (ones * 0x7F);
    const std::uint64_t is7F = (x - ones) & ~x & high;
    return ((w & high) | below20 | is7F) == 0;
}

// The first position at or after i whose byte is no printable ASCII, or
// the end of the line.
std::size_t PlainRunEnd(std::string_view line, std::size_t i)
{
    const std::size_t size = line.size();
    for (std::uint64_t w; i + sizeof w <= size; i += sizeof w) {
        // Copied by memcpy because position i need not be aligned for a 64-bit read.
        std::memcpy(&w, line.data() + i, sizeof w);
        if (!PlainWord(w))
            break;
    }
    // Finds the exact byte within the word that stopped the loop above, or goes through the last
    // bytes, fewer than eight.
    while (i < size && static_cast<unsigned char>(line[i]) >= 0x20 && static_cast<unsigned char>(line[i]) < 0x7F)
        ++i;
    return i;
}

} // namespace

std::size_t FirstUnreadableByte(std::string_view line, std::size_t from)
{
    for (std::size_t i = PlainRunEnd(line, from); i < line.size(); i = PlainRunEnd(line, i)) {
        // A run also ends at a tab or a UTF-8 letter; both pass this test and are stepped over
        // whole, a tab as a sequence of length 1.
        if (IsControlByte(line[i]) || Utf8Length(line, i) == 0)
            return i;
        i += Utf8Length(line, i);
    }
    return std::string_view::npos;
}

std::size_t FirstControlByte(std::string_view line)
{
    // One byte further is enough even inside a letter of several bytes: its bytes are all 0x80 or
    // above, so none reads as a control character.
    for (std::size_t i = PlainRunEnd(line, 0); i < line.size(); i = PlainRunEnd(line, i + 1))
        if (IsControlByte(line[i]))
            return i;
    return std::string_view::npos;
}

std::string UnreadableByteText(std::string_view line, std::size_t at)
{
    const unsigned char c = static_cast<unsigned char>(line[at]);
    // NUL goes first, because IsControlByte is true for it as well.
    if (c == 0)
        return "a NUL byte (character code 0)";
    if (IsControlByte(line[at]))
        return "the control character of code " + std::to_string(c);
    return "a byte of code " + std::to_string(c) + " that is no UTF-8 text";
}

std::string LineKeepProblem(std::string_view text)
{
    // The length 3 is given because a plain C string would end at its leading NUL and search for
    // nothing.
    const std::size_t at = text.find_first_of(std::string_view("\0\n\r", 3));
    if (at == std::string_view::npos)
        return "";
    const unsigned char c = static_cast<unsigned char>(text[at]);
    return c == 0 ? "holds a NUL byte (character code 0)"
                  : "holds a line break (character code " + std::to_string(c) + ")";
}

std::string LinesNotText(const std::vector<std::string>& lines)
{
    for (std::size_t n = 0; n < lines.size(); ++n)
        if (lines[n].find('\0') != std::string::npos)
            return "line " + std::to_string(n + 1) + " holds a NUL byte (character code 0)";
    return "";
}

bool IsCommentLine(std::string_view line)
{
    return line.compare(0, 2, "//") == 0;
}

bool GivesNoValue(std::string_view line)
{
    // Blanks are spaces and tabs: a control character is no blank but a
    // damaged byte, which the readers tell as such.
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || IsCommentLine(line.substr(first));
}

bool ReadNumberLiteral(std::string_view text, double& v)
{
    std::string_view t = TrimView(text);
    // std::from_chars accepts no leading plus sign, so it is taken off here.
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    if (t.empty())
        return false;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars leaves v untouched when the number is out of range, so a value is set here; the
    // text must still be used up to its end, or "1e400x" would pass as a number.
    if (error == std::errc::result_out_of_range) {
        v = HUGE_VAL;
        return end == t.data() + t.size();
    }
    return error == std::errc() && end == t.data() + t.size();
}

namespace {

// Appends the character at text[i] as a message shows it and returns the
// number of bytes it takes: a byte that is no UTF-8 text, a control
// character or DEL as "\xNN"; in a quoted text also a tab, and a backslash
// or double quote after a backslash.
std::size_t AppendShown(std::string& out, std::string_view text, std::size_t i, bool quoted)
{
    static const char hex[] = "0123456789ABCDEF";
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t n = Utf8Length(text, i);
    // Only one byte is taken here, so the rest of a broken sequence is judged byte by byte. A lone
    // 0xE9 shows as \xE9, its two hex digits being the upper and lower four bits.
    if (n == 0 || (c < 0x20 && (quoted || c != '\t')) || c == 0x7F) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
        return 1;
    }
    if (quoted && (c == '\\' || c == '"'))
        out += '\\';
    out.append(text.substr(i, n));
    return n;
}

}  // namespace

std::string EscapedBytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        i += AppendShown(out, text, i, false);
    return out;
}

std::string EscapedText(std::string_view text, std::size_t most)
{
    std::string shown = "\"";
    std::size_t i = 0;
    // Counts characters of the source, so an escaped byte counts once although it shows as four
    // characters.
    for (std::size_t characters = 0; i < text.size() && characters < most; ++characters)
        i += AppendShown(shown, text, i, true);
    shown += '"';
    // The dots go before the closing quote and the length after it: abcdef with most = 3 shows as
    // "abc..." (6 bytes).
    if (i < text.size())
        shown.insert(shown.size() - 1, "...").append(" (" + std::to_string(text.size()) + " bytes)");
    return shown;
}

std::string Trim(const std::string& text)
{
    return std::string(TrimView(text));
}

int ParseNumberInRange(std::string& text, double& value, double low, double high)
{
    // Allows a decimal comma: "3,5" is read as 3.5. The caller's text keeps this change even when
    // the parse then fails, whereas value is written only on success.
    auto comma = text.find(',');
    if (comma != std::string::npos)
        text[comma] = '.';
    auto nl = text.find('\n');
    if (nl != std::string::npos)
        text.erase(nl);
    double v = 0.0;
    if (!num::parseDouble(text, v))
        return -1;
    if (v < low || v > high)
        return -2;
    value = v;
    return 0;
}

namespace {

template <typename T>
void storeAt(std::vector<T>* v, std::size_t index, T value)
{
    // A null vector means the caller does not want this kind of field; the field has been checked
    // all the same.
    if (!v)
        return;
    // Grows but never shrinks, so a vector used again keeps its older values beyond the indexes
    // written now.
    if (v->size() <= index)
        v->resize(index + 1);
    (*v)[index] = std::move(value);
}

} // namespace

int SplitFields(char separator, const std::string& line, const int* fieldOrder,
                std::vector<std::string>* texts, std::vector<double>* reals,
                std::vector<int>* ints, int quoteMode)
{
    if (!fieldOrder || fieldOrder[0] <= 0)
        return 0;
    const int n = fieldOrder[0];
    std::size_t pos = 0;
    std::size_t nt = 0, nr = 0, ni = 0;
    bool ended = false;  // the line has run out (newline or end reached)
    for (int k = 1; k <= n; ++k) {
        std::string field;
        bool quoted = false;
        if (!ended) {
            std::size_t start = pos;
            bool inQuote = false;
            // A quote opens a quoted field only as its very first character; one after a blank is
            // ordinary text.
            if (quoteMode != 0 && pos < line.size() && line[pos] == '"') {
                inQuote = true;
                quoted = true;
                ++pos;
            }
            while (pos < line.size()) {
                char c = line[pos];
                if (c == '\n' || c == '\r')
                    break;
                if (inQuote) {
                    // After the closing quote the field still runs on to the next separator, and a
                    // further quote does not open it again.
                    if (c == '"')
                        inQuote = false;
                } else if (c == separator) {
                    break;
                }
                ++pos;
            }
            field = line.substr(start, pos - start);
            // A line break or the end of the line leaves the remaining fields of the order empty,
            // so they end in FieldMissing.
            if (pos < line.size() && line[pos] == separator)
                ++pos;  // step over the separator
            else
                ended = true;
            // The unclosed quote has already taken in the separators after it: "a;b without a
            // closing quote is one field and keeps its quote.
            if (quoted && inQuote)
                quoted = false;  // never closed: an ordinary field
        }
        // Trimmed first, since a blank after the closing quote would otherwise keep that quote
        // from being the last character.
        if (quoted && quoteMode == 1) {
            field = Trim(field);
            StripEnclosingChar(field, '"');
        }
        // Tested after the unquoting of mode 1, so a bare pair of quotes is missing there but
        // passes in mode 2. Mode 2 trims later, so a field of blanks passes and is stored as an
        // empty text.
        if (field.empty())
            return FieldMissing;
        // A kind outside FieldKind uses up its field and stores nothing.
        const int kind = fieldOrder[k];
        if (kind == FieldText) {
            if (quoteMode == 2)
                field = Trim(field);
            storeAt(texts, nt++, std::move(field));
        } else if (kind == FieldReal) {
            double v = 0.0;
            if (ParseNumberInRange(field, v, -RealFieldLimit, RealFieldLimit) != 0)
                return FieldNotNumber;
            storeAt(reals, nr++, v);
        } else if (kind == FieldInt) {
            double v = 0.0;
            if (ParseNumberInRange(field, v, -IntFieldLimit, IntFieldLimit) != 0)
                return FieldNotNumber;
            // "2.0" passes as 2 and "2.5" is refused. The range test above has already kept v
            // within what an int holds, so the cast below is defined.
            if (v != std::floor(v))
                return FieldNotWhole;
            storeAt(ints, ni++, static_cast<int>(v));
        }
    }
    return 0;
}

std::string FieldCodeText(int code)
{
    switch (code) {
    case FieldMissing:
        return "a field is empty or missing";
    case FieldNotNumber:
        return "a number field does not hold a number in range";
    case FieldNotWhole:
        return "a whole-number field holds a fraction";
    default:
        return "";
    }
}

void StripEnclosingChar(std::string& text, char c)
{
    if (!text.empty() && text.front() == c)
        text.erase(0, 1);
    // Tested for empty again, because a text of just one c is used up by the first removal.
    if (!text.empty() && text.back() == c)
        text.pop_back();
}

namespace {
bool ReadsAsQuoted(const std::string& field)
{
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    return field.size() >= 2 && field.front() == '"' && field.back() == '"';
}
} // namespace

std::string QuoteField(const std::string& text)
{
    // A text with a quote at one end only goes out unchanged, as UnquoteField would not touch it
    // either.
    return ReadsAsQuoted(text) ? "\"" + text + "\"" : text;
}

std::string UnquoteField(const std::string& field)
{
    return ReadsAsQuoted(field) ? field.substr(1, field.size() - 2) : field;
}

std::string CutUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // The byte at end is the first one dropped. Cutting "aé" (61 C3 A9) to 2 bytes finds A9 there,
    // steps back to C3 and keeps "a".
    std::size_t end = maxBytes;
    // Back over continuation bytes (10xxxxxx) to the start of the character
    // that would be split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string CutCharacters(const std::string& text, std::size_t n)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;  // a continuation byte belongs to the character before
        // The cut waits for the start of the character after the nth, so that all bytes of the nth
        // are kept.
        if (count == n)
            return text.substr(0, i);
        ++count;
    }
    return text;
}

int SplitTexts(char separator, const std::string& line, int maxFields,
               std::vector<std::string>& texts, bool stripQuotes)
{
    texts.clear();
    if (line.empty() || maxFields <= 0)
        return 0;
    std::size_t pos = 0;
    // Once maxFields texts are taken, the rest of the line is left unread.
    while (static_cast<int>(texts.size()) < maxFields) {
        std::string field;
        bool inQuote = false;
        int depth = 0;
        bool endOfLine = false;
        while (true) {
            if (pos >= line.size()) {
                endOfLine = true;
                break;
            }
            char c = line[pos];
            if (c == '\n' || c == '\r') {
                endOfLine = true;
                break;
            }
            // Quotes stay in the field, and brackets inside quotes do not count towards depth.
            if (c == '"') {
                inQuote = !inQuote;
            } else if (!inQuote) {
                if (c == '(')
                    ++depth;
                else if (c == ')')
                    --depth;
                else if (c == separator && depth == 0)
                    break;
            }
            ++pos;
            // With a comma as separator, a b,"c d",f(x, y) gives ab, "c d" and f(x, y): the blank
            // in the first field goes, while those inside quotes or brackets stay, as does the
            // bracketed comma.
            if (c == ' ' && !inQuote && depth == 0)
                continue;
            field += c;
        }
        if (stripQuotes)
            StripEnclosingChar(field, '"');
        texts.push_back(std::move(field));
        if (endOfLine)
            break;
        ++pos;  // the separator
        if (pos >= line.size())
            break;  // a separator at the very end: no empty field follows
    }
    return static_cast<int>(texts.size());
}

std::string GetNthField(char separator, const std::string& text, int n)
{
    if (n < 1)
        return {};
    std::size_t pos = 0;
    for (int k = 1;; ++k) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != separator && text[end] != '\n' && text[end] != '\r')
            ++end;
        // For "a;;b" field 3 is therefore "", although b stands there; SplitPlain gives all three.
        if (end == pos)
            return {};  // an empty field ends the search
        if (k == n)
            return text.substr(pos, end - pos);
        if (end >= text.size() || text[end] != separator)
            return {};
        pos = end + 1;
    }
}

int CountFields(char separator, const std::string& text)
{
    int count = 1;
    // Line breaks and quotes have no meaning here: a separator inside quotes counts too, and an
    // empty text has one field.
    for (char c : text)
        if (c == separator)
            ++count;
    return count;
}

std::vector<std::string> SplitPlain(char separator, std::string_view text)
{
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t end = text.find(separator);
        // Without a further separator end is npos and substr takes the whole rest, so "a;" gives
        // "a" and then an empty text.
        fields.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        text.remove_prefix(end + 1);
    }
}

void ShortenPath(std::string& text, int maximumLength)
{
    std::string work = text.substr(0, 255);
    auto last = work.find_last_of("/\\");
    if (maximumLength == -1) {
        if (last != std::string::npos)
            work = work.substr(last + 1);
    } else if (maximumLength >= 1 && maximumLength < static_cast<int>(work.size())) {
        // The separator itself is kept: "/home/user/docs/a.txt" with a maximum of 10 becomes
        // "/ho.../a.txt". The maximum decides whether to shorten, not the length of the result,
        // and a name without a separator stays whole.
        if (last != std::string::npos)
            work = work.substr(0, 3) + "..." + work.substr(last);
    }
    text = work.substr(0, 255);
}

void DecodeDigitText(const std::string& text, DigitCode& digits)
{
    digits.fill(0);
    if (text.empty())
        return;
    // Any character but a digit reads as 0, so a text that starts with a letter has count 0 and no
    // flags.
    auto digit = [](char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; };
    int count = digit(text[0]);
    if (count > 9)
        count = 9;
    digits[0] = count;
    // Missing flags are filled in as 0: "31" gives count 3 and the flags 1, 0, 0.
    for (int i = 1; i <= count; ++i)
        digits[static_cast<std::size_t>(i)] = i < static_cast<int>(text.size()) ? digit(text[static_cast<std::size_t>(i)]) : 0;
}

void DecodeDigitCode(long long code, DigitCode& digits)
{
    digits.fill(0);
    if (code < 0)
        return;
    std::string text = std::to_string(code);
    // Ten characters hold the count and the nine flags at most. 6111000 becomes "6111000000", of
    // which the count 6 lets the decoder read 1, 1, 1, 0, 0, 0.
    text.resize(10, '0');
    DecodeDigitText(text, digits);
}

std::string TrimmedText(const std::string& text)
{
    // Narrower than Trim: other control characters at the ends stay in the text.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string ShownTextField(const std::string& stored)
{
    // Compared before trimming, which would leave "?" of the mark; a stored "?" without the blank
    // is a real text and is shown.
    return stored == " ?" ? std::string() : TrimmedText(stored);
}

std::string StoredTextField(const std::string& typed)
{
    const std::string text = TrimmedText(typed);
    // ShownTextField turns this single blank back into an empty field, so an untouched empty field
    // is stored the same again.
    return text.empty() ? std::string(1, ' ') : text;
}
