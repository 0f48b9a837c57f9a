// What the load-case and combination controllers share: the dialogs they
// speak through and small vocabulary helpers.
#pragma once

#include "NumberRefusal.h"
#include "Platform.h"

#include <string>

class QELPUU_data;

namespace editing {

// The installed message dialogs when none is given.
platform::Dialogs& DialogsOr(platform::Dialogs* dialogs);

// Vocabulary text (group, row) of the user-interface file.
std::string Text(const QELPUU_data& project, int group, int row);
// The same, with a literal for a row the file lacks.
std::string TextOr(const QELPUU_data& project, int group, int row, const std::string& fallback);

// An input-error box: caption 400/1, the text, OK.
void Refuse(platform::Dialogs& dialogs, const QELPUU_data& project, const std::string& text,
            platform::Icon icon = platform::Icon::Question);

// The refusal of a number field (the one the settings windows give too).
using ::NumberRefusal;

// Reads a number field within low..high into value; when it is empty, no
// number or out of range, refuses it with NumberRefusal and returns false
// (value untouched).
bool ReadNumberField(platform::Dialogs& dialogs, const QELPUU_data& project, const std::string& label,
                     const std::string& typed, double low, double high, double& value);

// True when the text can be a text field of a row line: no ';' and no
// control character (a line break would end the row).
bool FitsInRow(const std::string& text);

// The name typed in a dialog as a row stores it: ';' and control characters
// become blanks, blanks at either end go (a field that showed a blank keeps
// none before the name typed after it), cut to maxLength bytes; an empty
// name is stored as one blank, which the row reader takes for "no name".
std::string RowName(const std::string& typed, std::size_t maxLength);
// A stored name as its dialog field shows it (ShownTextField): without
// blanks at either end, the "no name" blank as an empty field; null shows
// empty.
std::string ShownName(const char* stored);

// Cuts a text to at most n bytes without splitting a UTF-8 character.
std::string CutUtf8(const std::string& text, std::size_t n);

} // namespace editing
