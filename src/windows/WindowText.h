// What the small windows share: vocabulary texts, the installed dialogs and
// the guards for texts written into group files.
#pragma once

#include "Platform.h"

#include <string>
#include <vector>

class QELPUU_data;

namespace windows {

// Text (group, row) of the user-interface vocabulary.
std::string Text(const QELPUU_data& project, int group, int row);

// The given dialogs, or the installed ones when none is given.
platform::Dialogs& DialogsOr(platform::Dialogs* dialogs);

// At most n characters of a UTF-8 text, never splitting a character.
std::string CutCharacters(const std::string& text, std::size_t n);

// A line a person typed, made safe to store as a row of a group file: a
// line that would read as a group header ("[ ==== ") gets a leading blank.
std::string GroupFileRow(const std::string& line);

// The text with leading and trailing blanks removed.
std::string Trimmed(const std::string& text);

// One number by a printf format with a single floating-point field ("%.0f").
std::string Format(const char* format, double value);
// Every number of the list by the same format.
std::vector<std::string> Formatted(const std::vector<double>& values, const char* format);

} // namespace windows
