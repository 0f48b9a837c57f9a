// Small text helpers of the report generator's script language: the number
// reader without a range, quoting, token replacement and the field picker
// that the group functions and the PDF replay use.
#pragma once

#include <string>

namespace folivex {

// Reads the whole text as one finite decimal number. The text is changed in
// place: its first ',' becomes '.', and its first line feed ends it. Returns
// 0 and the value, -1 when the text is empty, a single blank or not wholly a
// number, -2 when the number lies outside low..high. When low is not below
// high no range test is made (the script readers call it with 1 and 0).
// The value is written only on 0.
int ParseNumberInRange(std::string& text, double& value, double low, double high);

// Puts the quote character in front of the text and, unless the text already
// ends with it, at its end: abc -> "abc", abc" -> "abc", "" -> "". Meant for
// texts that do not begin with the quote character.
std::string QuoteText(const std::string& text, char quote = '"');

// Replaces every occurrence of token, scanned from left to right without
// overlap; the inserted replacements are not searched again. An empty token
// changes nothing.
void ReplaceAll(std::string& text, const std::string& token, const std::string& replacement);

// Field n (counted from 1) of the line. Fields end at the separator, a line
// feed or the end of the text. An empty field, and a field beyond the end of
// the line, is " " (one blank); n below 1 gives "". Double quotes have no
// special meaning.
std::string GetLineField(char separator, const std::string& line, int n);

} // namespace folivex
