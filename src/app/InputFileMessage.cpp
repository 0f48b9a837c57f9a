#include "InputFileMessage.h"

std::string InputFileMessageText(const std::string& path, int code, const std::string& message,
                                 const std::string& explanation)
{
    std::string text = "The input file " + path + (code < 0 ? " was not opened." : " was opened.");
    if (!explanation.empty())
        text += "\n\n" + explanation;
    if (!message.empty() && message != explanation)
        text += "\n\n" + (code < 0 ? "Reader's message (code " + std::to_string(code) + "): " : std::string()) +
                message;
    return text;
}

std::string InputFileMessageLine(const std::string& path, int code, const std::string& message,
                                 const std::string& explanation)
{
    std::string line;
    for (char c : InputFileMessageText(path, code, message, explanation)) {
        const bool breakChar = c == '\n' || c == '\r';
        if (!breakChar)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}
