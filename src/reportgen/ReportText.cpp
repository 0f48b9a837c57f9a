/*
 * Stateless text helpers that work through a std::string by position. Number reading and token
 * replacement change the caller's text in place, while quoting and field picking return a new
 * string.
 */
#include "ReportText.h"

#include "TextParsing.h"

#include <cfloat>

namespace folivex {

int ParseNumberInRange(std::string& text, double& value, double low, double high)
{
    // The base reader refuses non-finite numbers, so the widest finite range
    // is the same as no range test at all.
    if (!(low < high)) {
        low = -DBL_MAX;
        high = DBL_MAX;
    }
    return ::ParseNumberInRange(text, value, low, high);
}

std::string QuoteText(const std::string& text, char quote)
{
    if (text.empty())
        return std::string(2, quote);
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    out += text;
    if (text.back() != quote)
        out += quote;
    return out;
}

void ReplaceAll(std::string& text, const std::string& token, const std::string& replacement)
{
    if (token.empty())
        return;
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = text.find(token, pos);
        if (hit == std::string::npos)
            break;
        out.append(text, pos, hit - pos);
        out += replacement;
        pos = hit + token.size();
    }
    // Each hit moves pos on by at least one character, so 0 here can only mean that nothing was
    // found.
    if (pos == 0)
        return;  // no occurrence
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

std::string GetLineField(char separator, const std::string& line, int n)
{
    if (n < 1)
        return {};
    std::size_t pos = 0;
    for (int k = 1;; ++k) {
        std::size_t end = pos;
        while (end < line.size() && line[end] != separator && line[end] != '\n')
            ++end;
        // For "a;;b" and n = 2 the scan starts and ends at position 2, and the empty field comes
        // back as one blank.
        if (k == n)
            return end > pos ? line.substr(pos, end - pos) : std::string(" ");
        if (end >= line.size() || line[end] == '\n')
            return " ";
        pos = end + 1;
    }
}

} // namespace folivex
