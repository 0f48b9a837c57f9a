/*
 * Folds single bytes by range tests; the prefix test does the comparing, and equality and suffix
 * tests both reduce to it.
 */
#include "textcase.h"

namespace textcase {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

std::string sentenceStart(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // With equal lengths, a matching prefix is the whole text.
    return a.size() == b.size() && startsWithIgnoreCase(a, b);
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    // Keeps text[i] in range below; an empty prefix matches every text.
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    return true;
}

bool endsWithIgnoreCase(std::string_view text, std::string_view suffix)
{
    // The length test comes first: without it the subtraction could wrap and substr throw.
    return text.size() >= suffix.size() &&
           equalsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace textcase
