#include "InputFileMessage.h"

namespace {

// The reader's message as a person reads it: its numbered form ("virhenumero
// = 201", which callers and logs get as the reader gives it) in English.
std::string ShownReaderMessage(const std::string& message)
{
    const std::string numbered = "virhenumero = ";
    if (message.rfind(numbered, 0) == 0)
        return "error number " + message.substr(numbered.size());
    return message;
}

// The text, the reader's message as given (for callers and logs) or as a
// person reads it.
std::string MessageText(const std::string& path, int code, const std::string& message, const std::string& explanation,
                        bool forAPerson)
{
    std::string text = "The input file " + path + (code < 0 ? " was not opened." : " was opened.");
    if (!explanation.empty())
        text += "\n\n" + explanation;
    if (!message.empty() && message != explanation)
        text += "\n\n" + (code < 0 ? "Reader's message (code " + std::to_string(code) + "): " : std::string()) +
                (forAPerson ? ShownReaderMessage(message) : message);
    return text;
}

} // namespace

std::string InputFileMessageText(const std::string& path, int code, const std::string& message,
                                 const std::string& explanation)
{
    return MessageText(path, code, message, explanation, true);
}

std::string InputFileMessageLine(const std::string& path, int code, const std::string& message,
                                 const std::string& explanation)
{
    std::string line;
    for (char c : MessageText(path, code, message, explanation, false)) {
        const bool breakChar = c == '\n' || c == '\r';
        if (!breakChar)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}
