/*
 * Turns the texts typed in dialog boxes into numbers and row names, and answers a bad number with
 * an input-error box. ReadNumberField parses and refuses; HeldValues sits in front of it and
 * passes a text to the parser only when it differs from the one Show stored for that box. Show
 * must therefore have filled the entries before the fields are read, or a box counts as edited.
 */
#include "EditingDialogs.h"

#include "QELPUU_data.h"
#include "TextFields.h"
#include "TextParsing.h"
#include "numbers.h"

#include <cmath>

namespace editing {

platform::Dialogs& DialogsOr(platform::Dialogs* dialogs)
{
    return dialogs ? *dialogs : *platform::Current().dialogs;
}

std::string Text(const QELPUU_data& project, int group, int row)
{
    return project.vocabulary.GetText(group, row);
}

std::string TextOr(const QELPUU_data& project, int group, int row, const std::string& fallback)
{
    std::string buffer = fallback;
    // The buffer already holds the fallback, so a lookup that writes nothing leaves it in place.
    project.vocabulary.GetText(group, row, &buffer);
    return buffer;
}

void Refuse(platform::Dialogs& dialogs, const QELPUU_data& project, const std::string& text, platform::Icon icon)
{
    platform::MessageRequest request;
    request.caption = Text(project, 400, 1);
    request.text = text;
    request.icon = icon;
    request.buttons = platform::Buttons::Ok;
    dialogs.Message(request);
}

bool ReadNumberField(platform::Dialogs& dialogs, const QELPUU_data& project, const std::string& label,
                     const std::string& typed, double low, double high, double& value)
{
    std::string text = typed;
    if (ParseNumberInRange(text, value, low, high) == 0)
        return true;
    Refuse(dialogs, project, NumberRefusal(label, typed, low, high));
    return false;
}

bool FitsInRow(const std::string& text)
{
    // Read as unsigned, the bytes of a UTF-8 character (0x80 and up) stay above 0x20; as a signed
    // char they would be negative and refused as control characters.
    for (unsigned char ch : text)
        if (ch == ';' || ch < 0x20 || ch == 0x7F)
            return false;
    return true;
}

std::string RowName(const std::string& typed, std::size_t maxLength)
{
    std::string name = typed;
    for (char& ch : name)
        if (ch == ';' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            ch = ' ';
    name = CutUtf8(TrimmedText(name), maxLength);
    // The cut comes after the trimming and can end on a blank again: "Beam one" cut to 5 bytes is
    // "Beam ", which is stored as "Beam".
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name.empty() ? " " : name;
}

std::string ShownName(const char* stored)
{
    return stored ? ShownTextField(stored) : std::string();
}

std::string CutUtf8(const std::string& text, std::size_t n)
{
    // Without the leading :: this would call itself.
    return ::CutUtf8(text, n);
}

std::string HeldValues::Show(const std::string& box, double value, int decimals)
{
    return Show(box, value, value, num::boxText(value, decimals));
}

std::string HeldValues::Show(const std::string& box, double value, double shown, const std::string& text)
{
    entries_[box] = {{value, shown}, text};
    return text;
}

std::optional<HeldValues::Held> HeldValues::Unedited(const std::string& box, const std::string& text) const
{
    const auto it = entries_.find(box);
    if (it == entries_.end() || num::boxEdited(text, it->second.text))
        return std::nullopt;
    return it->second.held;
}

bool HeldValues::ReadField(platform::Dialogs& dialogs, const QELPUU_data& project, const std::string& box,
                           const std::string& label, const std::string& typed, double low, double high,
                           double& value) const
{
    const auto kept = Unedited(box, typed);
    if (!kept)
        return ReadNumberField(dialogs, project, label, typed, low, high, value);
    // An untouched box is judged and returned by the value shown; a caller that wants the value
    // held asks Unedited itself.
    if (kept->shown >= low && kept->shown <= high) {
        value = kept->shown;
        return true;
    }
    Refuse(dialogs, project, NumberRefusal(label, typed, low, high));
    return false;
}

} // namespace editing
