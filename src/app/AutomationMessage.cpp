#include "AutomationMessage.h"

#include "CSVTiedosto.h"

namespace automation {

namespace {

// The lines of call without the groups for which drop(group) holds.
template <typename Drop>
std::vector<std::string> withoutGroups(const std::vector<std::string>& call, Drop drop)
{
    std::vector<std::string> out;
    out.reserve(call.size() + 1);
    bool dropping = false;
    for (const auto& line : call) {
        int group = 0;
        if (CSVTiedosto::ParseHeader(line, group))
            dropping = drop(group);
        if (!dropping)
            out.push_back(line);
    }
    out.push_back(CSVTiedosto::HeaderText(999));
    return out;
}

} // namespace

bool IsAutomationCall(const std::vector<std::string>& memo)
{
    return memo.size() > 4 && memo[0].compare(0, CallHeadCompared, CallHead, CallHeadCompared) == 0;
}

bool IsPolledCall(const std::vector<std::string>& memo, bool assistantHandshake, int instanceNumber)
{
    if (!IsAutomationCall(memo) || memo[2].empty() || memo[2][0] != '1')
        return false;
    return !assistantHandshake || memo[1] == std::to_string(instanceNumber);
}

std::vector<std::string> FullAnswer(const std::vector<std::string>& call)
{
    return withoutGroups(call, [](int group) { return group == 999; });
}

std::vector<std::string> CompactAnswer(const std::vector<std::string>& call)
{
    return withoutGroups(call, [](int n) { return (n > 0 && n < 301) || (n > 399 && n < 3001); });
}

bool AnswerWithBody(const std::vector<std::string>& head, const std::vector<std::string>& body,
                    std::vector<std::string>& answer)
{
    if (body.size() < 11)
        return false;
    std::vector<std::string> out(head.begin(), head.begin() + (head.size() < 3 ? head.size() : 3));
    out.insert(out.end(), body.begin(), body.end());
    answer = std::move(out);
    return true;
}

std::vector<std::string> BuildAnswer(const std::vector<std::string>& call, AnswerForm form,
                                     const std::vector<std::string>* body, const std::string& mark)
{
    std::vector<std::string> answer = form == AnswerForm::Full ? FullAnswer(call) : CompactAnswer(call);
    if (body)
        AnswerWithBody(std::vector<std::string>(answer), *body, answer);
    SetAnswerMark(answer, mark);
    return answer;
}

std::string AnswerMark(int pass, int answerCode)
{
    return pass == 2 && answerCode == 2 ? "3" : "2";
}

void SetAnswerMark(std::vector<std::string>& answer, const std::string& mark)
{
    if (answer.size() < 3)
        answer.resize(3);
    answer[2] = mark;
}

std::vector<std::string> SplitText(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t end = text.find('\0');
    if (end == std::string::npos)
        end = text.size();
    std::size_t start = 0;
    while (start < end) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos || nl > end)
            nl = end;
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = nl + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace automation
