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

// A line of a window that shows the rows of a group file as they stand (a
// library's names), made safe to store as a row: a row it showed stays as
// it is, and a typed text that would read as a group header becomes the
// row that holds it (CSVTiedosto::TextRow), one blank before it. A window
// that shows each row's text (CSVTiedosto::RowText) stores what is typed
// with CSVTiedosto::TextRow.
std::string GroupFileRow(const std::string& line);

// The text with leading and trailing blanks removed.
std::string Trimmed(const std::string& text);

// Why the last write of this thread failed (error: errno as the write left
// it), as a clause for "... could not be written: <why>": the writer's own
// words where it has them (filewriter::lastFailure), else the system's
// error; it ends with a period.
std::string WriteFailureReason(int error);

// One number by a printf format with a single floating-point field ("%.0f").
std::string Format(const char* format, double value);
// Every number of the list by the same format.
std::vector<std::string> Formatted(const std::vector<double>& values, const char* format);

} // namespace windows
