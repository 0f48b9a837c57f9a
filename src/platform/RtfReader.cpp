#include "RtfReader.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace platform {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the rest of the upper half is Latin-1.
const std::uint16_t kCp1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::uint32_t fromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kCp1252High[byte - 0x80];
    return byte;
}

enum class Destination { Text, FontTable, ColorTable, Skip };

struct State {
    Destination destination = Destination::Text;
    RichRun format;
    int fontIndex = -1;
    int unicodeSkip = 1;
};

} // namespace

std::string RichText::PlainText() const
{
    std::string out;
    for (const auto& p : paragraphs) {
        for (const auto& r : p.runs)
            out += r.text;
        out += '\n';
    }
    return out;
}

RichText ReadRtf(const std::string& rtf)
{
    RichText doc;
    doc.paragraphs.emplace_back();
    std::map<int, std::string> fonts;
    std::vector<std::uint32_t> colors;
    int red = 0, green = 0, blue = 0;
    std::string fontName;
    int fontNumber = -1;

    std::vector<State> stack{State{}};
    int droppedDepth = 0;  // groups opened past the depth cap
    int pendingSkip = 0;   // characters still to pass over after \uN
    long highSurrogate = 0;  // the first half of a pair read by \u
    bool firstInGroup = false;

    const auto emit = [&](const std::string& text) {
        State& s = stack.back();
        if (droppedDepth > 0 || text.empty())
            return;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (s.destination == Destination::FontTable) {
            for (char c : text) {
                if (c == ';') {
                    if (fontNumber >= 0)
                        fonts[fontNumber] = fontName;
                    fontName.clear();
                } else {
                    fontName += c;
                }
            }
            return;
        }
        if (s.destination == Destination::ColorTable) {
            for (char c : text)
                if (c == ';') {
                    colors.push_back(static_cast<std::uint32_t>(red + 256 * green + 65536 * blue));
                    red = green = blue = 0;
                }
            return;
        }
        if (s.destination != Destination::Text)
            return;
        RichRun format = s.format;
        format.text.clear();
        auto& runs = doc.paragraphs.back().runs;
        if (runs.empty() || runs.back().font != format.font || runs.back().points != format.points ||
            runs.back().color != format.color || runs.back().bold != format.bold ||
            runs.back().italic != format.italic || runs.back().underline != format.underline)
            runs.push_back(format);
        runs.back().text += text;
    };

    std::size_t i = 0;
    const std::size_t n = rtf.size();
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            ++i;
            if (droppedDepth > 0 || static_cast<int>(stack.size()) >= RtfMaxDepth) {
                ++droppedDepth;
                continue;
            }
            stack.push_back(stack.back());
            firstInGroup = true;
            continue;
        }
        if (c == '}') {
            ++i;
            if (droppedDepth > 0) {
                --droppedDepth;
                continue;
            }
            if (stack.size() > 1) {
                if (stack.back().destination == Destination::FontTable && fontNumber >= 0 && !fontName.empty())
                    fonts[fontNumber] = fontName;
                stack.pop_back();
            }
            firstInGroup = false;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            std::string text;
            while (i < n && rtf[i] != '\\' && rtf[i] != '{' && rtf[i] != '}' && rtf[i] != '\r' && rtf[i] != '\n') {
                if (pendingSkip > 0) {
                    --pendingSkip;
                } else {
                    text += rtf[i];
                }
                ++i;
            }
            emit(text);
            firstInGroup = false;
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n)
            break;
        const char d = rtf[i];
        if (d == '\\' || d == '{' || d == '}') {
            ++i;
            emit(std::string(1, d));
            continue;
        }
        if (d == '*') {
            ++i;
            if (droppedDepth == 0)
                stack.back().destination = Destination::Skip;
            continue;
        }
        if (d == '~') {
            ++i;
            std::string nbsp;
            appendUtf8(nbsp, 0xA0);
            emit(nbsp);
            continue;
        }
        if (d == '\'') {
            ++i;
            if (i + 2 <= n && std::isxdigit(static_cast<unsigned char>(rtf[i])) &&
                std::isxdigit(static_cast<unsigned char>(rtf[i + 1]))) {
                const auto byte = static_cast<unsigned char>(std::strtol(rtf.substr(i, 2).c_str(), nullptr, 16));
                i += 2;
                std::string text;
                if (stack.back().destination == Destination::FontTable)
                    text += static_cast<char>(byte);
                else
                    appendUtf8(text, fromCp1252(byte));
                emit(text);
            }
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d))) {
            ++i;  // another control symbol: passed over
            continue;
        }
        std::string word;
        while (i < n && std::isalpha(static_cast<unsigned char>(rtf[i])))
            word += rtf[i++];
        bool hasNumber = false;
        long number = 0;
        {
            std::size_t start = i;
            if (i < n && rtf[i] == '-')
                ++i;
            while (i < n && std::isdigit(static_cast<unsigned char>(rtf[i])) && i - start < 10)
                ++i;
            if (i > start && !(i == start + 1 && rtf[start] == '-')) {
                hasNumber = true;
                number = std::strtol(rtf.substr(start, i - start).c_str(), nullptr, 10);
            } else {
                i = start;
            }
        }
        if (i < n && rtf[i] == ' ')
            ++i;  // the delimiter belongs to the control word
        const bool wasFirst = firstInGroup;
        firstInGroup = false;
        if (droppedDepth > 0)
            continue;
        State& s = stack.back();
        if (pendingSkip > 0 && word != "u") {
            // A control word counts as one replacement character.
            --pendingSkip;
            continue;
        }
        if (word == "fonttbl") {
            s.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            s.destination = Destination::ColorTable;
            red = green = blue = 0;
        } else if (wasFirst && (word == "stylesheet" || word == "info" || word == "pict" || word == "header" ||
                                word == "footer" || word == "object" || word == "listtable" ||
                                word == "listoverridetable")) {
            s.destination = Destination::Skip;
        } else if (s.destination == Destination::ColorTable) {
            const int v = static_cast<int>(number) & 0xFF;
            if (word == "red")
                red = v;
            else if (word == "green")
                green = v;
            else if (word == "blue")
                blue = v;
        } else if (s.destination == Destination::FontTable) {
            if (word == "f" && hasNumber) {
                fontNumber = static_cast<int>(number);
                fontName.clear();
            }
        } else if (word == "par" || word == "line") {
            if (s.destination == Destination::Text)
                doc.paragraphs.emplace_back();
        } else if (word == "tab") {
            emit("\t");
        } else if (word == "b") {
            s.format.bold = !hasNumber || number != 0;
        } else if (word == "i") {
            s.format.italic = !hasNumber || number != 0;
        } else if (word == "ul") {
            s.format.underline = !hasNumber || number != 0;
        } else if (word == "ulnone") {
            s.format.underline = false;
        } else if (word == "plain") {
            s.format.bold = s.format.italic = s.format.underline = false;
            s.format.points = 12.0;
        } else if (word == "fs" && hasNumber && number > 0 && number < 4000) {
            s.format.points = static_cast<double>(number) / 2.0;
        } else if (word == "f" && hasNumber) {
            auto found = fonts.find(static_cast<int>(number));
            s.format.font = found == fonts.end() ? std::string() : found->second;
        } else if (word == "cf" && hasNumber) {
            s.format.color = number >= 0 && static_cast<std::size_t>(number) < colors.size() ? colors[number] : 0;
        } else if (word == "uc" && hasNumber && number >= 0 && number < 10) {
            s.unicodeSkip = static_cast<int>(number);
        } else if (word == "u" && hasNumber) {
            std::string text;
            long code = number < 0 ? number + 65536 : number;
            // A character outside the basic plane comes as a surrogate pair.
            if (code >= 0xD800 && code <= 0xDBFF) {
                highSurrogate = code;
                pendingSkip = s.unicodeSkip;
                continue;
            }
            if (code >= 0xDC00 && code <= 0xDFFF && highSurrogate != 0)
                code = 0x10000 + ((highSurrogate - 0xD800) << 10) + (code - 0xDC00);
            highSurrogate = 0;
            appendUtf8(text, static_cast<std::uint32_t>(code));
            pendingSkip = 0;
            emit(text);
            pendingSkip = s.unicodeSkip;
        }
    }
    // A trailing empty paragraph (after a final \par) is not kept.
    if (doc.paragraphs.size() > 1 && doc.paragraphs.back().runs.empty())
        doc.paragraphs.pop_back();
    return doc;
}

} // namespace platform
