#include "InputFileMessage.h"

std::string InputFileMessageText(const std::string& path, int code, const std::string& message,
                                 const std::string& explanation)
{
    const auto slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string text = code < 0 ? "The file \"" + name + "\" was not opened." : "The file \"" + name + "\" was opened.";
    if (!explanation.empty())
        text += "\n\n" + explanation;
    if (!message.empty() && message != explanation)
        text += "\n\n" + std::string(code < 0 ? "Reader's message (code " + std::to_string(code) + "): " : "") +
                message;
    return text;
}
