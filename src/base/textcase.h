// Case-insensitive comparison of texts. Only the ASCII letters A-Z fold to
// a-z; every other byte compares as it is, whatever the user's locale, so a
// keyword or a file name matches the same on every machine.
#pragma once

#include <string>
#include <string_view>

namespace textcase {

// The byte with A-Z folded to a-z.
char lower(char c);
// The text with A-Z folded to a-z.
std::string lower(std::string_view text);
// The text with its first byte, where that is a-z, made A-Z: a clause made
// the start of a sentence.
std::string sentenceStart(std::string text);

bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool endsWithIgnoreCase(std::string_view text, std::string_view suffix);

} // namespace textcase
