#include "RtfWriter.h"

#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// The next code point of UTF-8 text from i on; a broken sequence gives
// U+FFFD for its first byte.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void AppendUnicode(std::string& out, std::uint32_t cp)
{
    if (cp > 0xFFFF) {
        // Outside the basic plane: a surrogate pair, as RTF readers expect.
        cp -= 0x10000;
        AppendUnicode(out, 0xD800 + (cp >> 10));
        AppendUnicode(out, 0xDC00 + (cp & 0x3FF));
        return;
    }
    const int n = cp > 32767 ? static_cast<int>(cp) - 65536 : static_cast<int>(cp);
    out += "\\u" + std::to_string(n) + "?";
}

std::string FontName(const std::string& font)
{
    std::string name;
    for (const char c : font.empty() ? std::string("Courier New") : font)
        if (c != '\\' && c != '{' && c != '}' && c != ';')
            name += c;
    return name;
}

} // namespace

std::string WriteRtf(const std::vector<RtfLine>& lines, const std::string& font, double points)
{
    const double size = std::isfinite(points) && points >= 1.0 && points <= 1638.0 ? points : 10.0;
    const long halfPoints = std::lround(size * 2.0);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern " + FontName(font) + ";}}\n";
    for (const RtfLine& line : lines) {
        out += "\\pard\\plain\\f0\\fs" + std::to_string(halfPoints);
        for (const double stop : line.tabStops)
            if (std::isfinite(stop) && stop > 0.0 && stop < 1.0e5)
                out += "\\tx" + std::to_string(std::lround(stop * 20.0));
        out += ' ';
        for (std::size_t i = 0; i < line.text.size();) {
            const char c = line.text[i];
            if (c == '\t') {
                out += "\\tab ";
                ++i;
            } else if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += c;
                ++i;
            } else if (c == '\r' || c == '\n') {
                ++i;
            } else {
                const std::uint32_t cp = NextCodePoint(line.text, i);
                if (cp < 0x80)
                    out += static_cast<char>(cp);
                else
                    AppendUnicode(out, cp);
            }
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

} // namespace platform
