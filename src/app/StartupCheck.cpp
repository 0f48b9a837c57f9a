#include "StartupCheck.h"

#include "AutomationMessage.h"
#include "CSVTiedosto.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace startupcheck {

std::vector<std::string> ErrorAnswer(const std::vector<std::string>& call, const std::vector<std::string>& messages)
{
    std::vector<std::string> errors;
    for (const auto& m : messages)
        errors.push_back(std::to_string(DataFolderErrorNumber) + "\t=" + m);
    const std::string end = CSVTiedosto::HeaderText(999);

    if (!automation::IsAutomationCall(call)) {
        std::vector<std::string> answer = {automation::CallHead, "0", automation::AnswerMark(1, 1),
                                           CSVTiedosto::HeaderText(301)};
        answer.insert(answer.end(), errors.begin(), errors.end());
        answer.push_back(end);
        return answer;
    }
    const std::vector<std::string> compact =
        automation::BuildAnswer(call, automation::AnswerForm::Compact, nullptr, automation::AnswerMark(1, 1));
    std::vector<std::string> answer;
    int current = 0;
    bool placed = false;
    auto closeGroup = [&] {
        if (current >= 301 && current <= 399) {
            answer.insert(answer.end(), errors.begin(), errors.end());
            placed = true;
        }
    };
    for (const auto& line : compact) {
        int group = 0;
        if (CSVTiedosto::ParseHeader(line, group)) {
            closeGroup();
            current = group;
        }
        answer.push_back(line);
    }
    closeGroup();
    if (!placed) {
        // Before the end group, which the compact answer always ends with.
        std::vector<std::string> own = {CSVTiedosto::HeaderText(301)};
        own.insert(own.end(), errors.begin(), errors.end());
        auto at = answer.end();
        if (!answer.empty() && answer.back() == end)
            --at;
        answer.insert(at, own.begin(), own.end());
    }
    return answer;
}

std::string InputFileProblem(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return "does not exist";
    if (std::filesystem::is_directory(status))
        return "is a folder, not a file";
    if (::access(path.c_str(), R_OK) != 0)
        return "cannot be read (" + std::string(std::strerror(errno)) + ")";
    return {};
}

} // namespace startupcheck
