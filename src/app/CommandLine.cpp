/*
 * Reads the start modes out of the first two arguments by comparing beginnings, not whole words.
 * The functions keep nothing between calls, and text that fits no mode leaves the defaults
 * standing.
 */
#include "CommandLine.h"

#include "textcase.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

using textcase::startsWithIgnoreCase;

} // namespace

int LeadingInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The limit is applied after every digit, so v stays small enough for the next
        // multiplication however long the text is. "-99999999999" gives -2147483647.
        v = v * 10 + (text[i] - '0');
        if (v > INT_MAX)
            v = INT_MAX;
    }
    return static_cast<int>(negative ? -v : v);
}

StartupModes ParseCommandLine(const std::string& commandArg1, const std::string& commandArg2)
{
    StartupModes modes;
    if (commandArg1.size() <= 3)
        return modes;
    if (startsWithIgnoreCase(commandArg1, "clipboard")) {
        modes.automationMode = 1;
        if (!commandArg2.empty())
            modes.dataFolderIndex = LeadingInteger(commandArg2);
    } else if (startsWithIgnoreCase(commandArg1, "fileautom")) {
        modes.automationMode = 1;
        modes.fileCallNumber = 1;
        if (!commandArg2.empty())
            modes.dataFolderIndex = LeadingInteger(commandArg2);
        // Only the one character after the nine letters counts: "fileautom3" gives worker 3,
        // "fileautom12" worker 1, and "fileautom0" leaves 0.
        if (commandArg1.size() > 9 && commandArg1[9] >= '1' && commandArg1[9] <= '9')
            modes.workerNumber = commandArg1[9] - '0';
    }
    return modes;
}

bool IsDirectShow(const std::string& commandArg1)
{
    return commandArg1.size() > 3 && startsWithIgnoreCase(commandArg1, "directshow");
}

bool StartsAutomation(const std::string& commandArg1)
{
    return commandArg1.size() > 3
        && (startsWithIgnoreCase(commandArg1, "clipboard") || startsWithIgnoreCase(commandArg1, "fileautom"));
}

bool TakeWindowForTests(std::vector<std::string>& arguments)
{
    const auto given = std::remove(arguments.begin(), arguments.end(), std::string(WindowForTestsArgument));
    // Must be settled before erase, which shortens the vector and makes the iterator invalid.
    // Repeated arguments all go at once.
    const bool taken = given != arguments.end();
    arguments.erase(given, arguments.end());
    return taken;
}
