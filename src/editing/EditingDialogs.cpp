#include "EditingDialogs.h"

#include "QELPUU_data.h"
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

namespace {

constexpr double NoBound = 1e30;

// A bound as the user reads it: at most two decimals, rounded inwards so
// that the value shown is itself allowed, no trailing zeros.
std::string BoundText(double bound, bool upper)
{
    const double scaled = bound * 100.0;
    double shown = (upper ? std::floor(scaled + 1e-6) : std::ceil(scaled - 1e-6)) / 100.0;
    if (shown == 0.0)
        shown = 0.0;  // no "-0"
    std::string text = num::fixed(shown, 2);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string AllowedRange(double low, double high)
{
    const bool hasLow = low > -NoBound, hasHigh = high < NoBound;
    if (hasLow && hasHigh)
        return "from " + BoundText(low, false) + " to " + BoundText(high, true);
    if (hasLow)
        return "from " + BoundText(low, false) + " upwards";
    if (hasHigh)
        return "up to " + BoundText(high, true);
    return "any number";
}

} // namespace

std::string NumberRefusal(const std::string& label, const std::string& typed, double low, double high)
{
    // A label of the form "Position x [mm]:" is not followed by a second ':'.
    std::string head = label;
    while (!head.empty() && (head.back() == ':' || head.back() == ' '))
        head.pop_back();
    if (head.empty())
        head = "This field";
    std::string text = typed;
    double value = 0.0;
    const int result = ParseNumberInRange(text, value, -RealFieldLimit, RealFieldLimit);
    const std::string shown = Trimmed(typed);
    if (shown.empty())
        return head + ": a number is needed; allowed are numbers " + AllowedRange(low, high) + ".";
    if (result != 0)
        return head + ": \"" + shown + "\" is not a number; allowed are numbers " + AllowedRange(low, high) + ".";
    if (value > high)
        return head + ": " + shown + " is above the largest allowed value, " + BoundText(high, true) + ".";
    if (value < low)
        return head + ": " + shown + " is below the smallest allowed value, " + BoundText(low, false) + ".";
    return head + ": " + shown + " is not allowed here; allowed are numbers " + AllowedRange(low, high) + ".";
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
    name = CutUtf8(Trimmed(name), maxLength);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name.empty() ? " " : name;
}

std::string ShownName(const char* stored)
{
    return stored ? Trimmed(stored) : std::string();
}

std::string CutUtf8(const std::string& text, std::size_t n)
{
    if (text.size() <= n)
        return text;
    std::size_t end = n;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace editing
