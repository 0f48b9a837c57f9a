// What the load-case and combination controllers share: the dialogs they
// speak through and small vocabulary helpers.
#pragma once

#include "NumberRefusal.h"
#include "Platform.h"

#include <map>
#include <optional>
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

// The values the boxes of a dialog showed of the item it edits. A box keeps
// the value it stands for while its text is the one it was given: only an
// edited box writes back, so that a value shown worked out from the one
// held (a position along the horizontal projection, a load in kN) comes
// back as it was, not as its text reads.
class HeldValues {
public:
    struct Held {
        double value;  // the value the item holds
        double shown;  // the value the box shows: the same, or worked out from it
    };
    // The text for box `box` of a value held: num::boxText, which reads
    // back as the value.
    std::string Show(const std::string& box, double value, int decimals);
    // The text `text` for box `box` of `shown`, a value worked out from the
    // one held.
    std::string Show(const std::string& box, double value, double shown, const std::string& text);
    // What the box stands for while its text is the one Show gave it
    // (num::boxEdited); nothing for an edited box or one never shown.
    std::optional<Held> Unedited(const std::string& box, const std::string& text) const;
    // Reads box `box` as ReadNumberField does; one left as it was gives the
    // value it shows, within low..high all the same.
    bool ReadField(platform::Dialogs& dialogs, const QELPUU_data& project, const std::string& box,
                   const std::string& label, const std::string& typed, double low, double high, double& value) const;

private:
    struct Entry {
        Held held;
        std::string text;
    };
    std::map<std::string, Entry> entries_;
};

} // namespace editing
