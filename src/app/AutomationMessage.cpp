#include "AutomationMessage.h"

#include "CSVTiedosto.h"
#include "StopRequest.h"
#include "TextParsing.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <sys/mman.h>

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

// Whether an answer of the form leaves out the group: the full answer the
// end group 999 (its header is appended last), the compact one the groups
// 1-300 and 400-3000.
bool Dropped(AnswerForm form, int group)
{
    if (form == AnswerForm::Full)
        return group == 999;
    return (group > 0 && group < 301) || (group > 399 && group < 3001);
}

} // namespace

bool IsAutomationCall(const std::vector<std::string>& memo)
{
    return CallProblem(memo).empty();
}

std::string CallProblem(const std::vector<std::string>& memo)
{
    if (memo.size() <= 4)
        return "it has " + std::to_string(memo.size()) + (memo.size() == 1 ? " line" : " lines") +
               ", where a call has at least 5 (the head \"" + CallHead +
               "\", the instance number, \"1\" and its groups).";
    if (memo[0].compare(0, CallHeadCompared, CallHead, CallHeadCompared) != 0)
        return std::string("its line 1 does not begin with \"") + CallHead + "\".";
    return "";
}

bool IsPolledCall(const std::vector<std::string>& memo, bool assistantHandshake, int instanceNumber)
{
    return PolledCallProblem(memo, assistantHandshake, instanceNumber).empty();
}

std::string PolledCallProblem(const std::vector<std::string>& memo, bool assistantHandshake, int instanceNumber)
{
    if (std::string problem = CallProblem(memo); !problem.empty())
        return problem;
    if (memo[2].empty() || memo[2][0] != '1')
        return "its line 3 is \"" + memo[2] + "\", where a call has \"1\" (an answer has \"2\" or \"3\").";
    if (assistantHandshake && memo[1] != std::to_string(instanceNumber))
        return "its line 2 addresses instance \"" + memo[1] + "\", but this program is instance " +
               std::to_string(instanceNumber) + ".";
    return "";
}

std::vector<std::string> NotACallAnswer(const std::string& file, const std::string& problem)
{
    return {CallHead,
            "0",
            AnswerMark(1, 1),
            CSVTiedosto::HeaderText(JobErrorGroup),
            std::to_string(NotACallCode) + "\t=The call file \"" + file + "\" is not an automation call, so none of it ran: " +
                problem,
            CSVTiedosto::HeaderText(999)};
}

std::vector<std::string> FullAnswer(const std::vector<std::string>& call)
{
    return withoutGroups(call, [](int group) { return Dropped(AnswerForm::Full, group); });
}

std::vector<std::string> CompactAnswer(const std::vector<std::string>& call)
{
    return withoutGroups(call, [](int group) { return Dropped(AnswerForm::Compact, group); });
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

bool AnswerText(const std::vector<std::string>& call, AnswerForm form, const std::string& mark, std::string& text,
                bool stoppable)
{
    text.clear();
    std::size_t bytes = 0;
    for (const auto& line : call)
        bytes += line.size() + 1;
    const std::string end = CSVTiedosto::HeaderText(999);
    text.reserve(bytes + end.size() + mark.size() + 3);
    // Line 3 is the mark, as SetAnswerMark sets it (an answer of fewer
    // lines is first given blank ones).
    std::size_t n = 0;
    const auto put = [&](const std::string& line) {
        text += n == 2 ? mark : line;
        text += '\n';
        ++n;
    };
    bool dropping = false;
    std::size_t looked = 0;
    for (const auto& line : call) {
        if (stoppable && (++looked & 0xFFFFu) == 0 && stoprequest::Requested()) {
            text.clear();
            text.shrink_to_fit();
            return false;
        }
        int group = 0;
        if (CSVTiedosto::ParseHeader(line, group))
            dropping = Dropped(form, group);
        if (!dropping)
            put(line);
    }
    put(end);
    while (n < 3)
        put(std::string());
    return true;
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

void ReserveLines(std::vector<std::string>& lines, std::size_t n)
{
    lines.reserve(n);
    constexpr std::uintptr_t Large = std::uintptr_t{2} << 20;  // a large page
    const auto begin = reinterpret_cast<std::uintptr_t>(lines.data() + lines.size());
    const auto end = reinterpret_cast<std::uintptr_t>(lines.data() + lines.capacity());
    const std::uintptr_t from = (begin + Large - 1) & ~(Large - 1);
    const std::uintptr_t to = end & ~(Large - 1);
    if (to <= from || to - from < 16 * Large)
        return;
    // Advice only: a system that takes none of it faults the pages in one
    // by one, as without it. (The pages are not made ready ahead: a list of
    // gigabytes would take seconds in one step that no request to end can
    // stop; they come as the lines are written, a large page at a time.)
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

std::vector<std::string> SplitText(const std::string& text, bool* stopped)
{
    std::vector<std::string> lines;
    if (stopped)
        *stopped = false;
    std::size_t end = text.find('\0');
    if (end == std::string::npos)
        end = text.size();
    static constexpr char bom[] = "\xEF\xBB\xBF";
    std::size_t start = text.compare(0, 3, bom) == 0 && end >= 3 ? 3 : 0;
    // Room for every line at once: a list grown line by line would hold up
    // to twice the room it needs (a call of millions of short lines).
    const char* const data = text.data();
    ReserveLines(lines, 1 + static_cast<std::size_t>(std::count_if(data + start, data + end, [](char c) {
                            return c == '\n' || c == '\r';
                        })));
    while (start < end) {
        // A call of millions of lines takes a while: a request to end
        // stops it (the caller keeps its call).
        if (stopped && (lines.size() & 0xFFFFu) == 0xFFFFu && stoprequest::Requested()) {
            *stopped = true;
            lines.clear();
            lines.shrink_to_fit();
            return lines;
        }
        std::size_t nl = start;
        while (nl < end && data[nl] != '\n' && data[nl] != '\r')
            ++nl;
        lines.emplace_back(data + start, nl - start);
        // CRs directly before an LF belong to that one line end.
        std::size_t after = nl;
        while (after < end && text[after] == '\r')
            ++after;
        start = after < end && text[after] == '\n' ? after + 1 : nl + 1;
    }
    return lines;
}

bool ReadJobRow(const std::string& row, int& code, std::string& value)
{
    // One pass over the row in place, without a copy: a call of many jobs
    // reads every row a few times. Blanks are what Trim takes away (any
    // byte up to ' ').
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const char* p = row.data();
    const char* const end = p + row.size();
    while (p != end && blank(*p))
        ++p;
    const char* const digits = p;
    unsigned number = 0;  // (wraps past 9 digits, and is then not taken)
    while (p != end && *p >= '0' && *p <= '9')
        number = number * 10 + static_cast<unsigned>(*p++ - '0');
    const auto length = p - digits;
    while (p != end && blank(*p))
        ++p;
    // The number is all there is before the first "=" (p stands at it, or
    // before it where the row is no job).
    const bool job = length > 0 && length <= 9 && (p == end || *p == '=');
    code = job ? static_cast<int>(number) : 0;
    while (p != end && *p != '=')
        ++p;
    if (p == end) {
        value.clear();
    } else {
        const char* from = p + 1;
        const char* to = end;
        while (from != to && blank(*from))
            ++from;
        while (to != from && blank(to[-1]))
            --to;
        value.assign(from, to);
    }
    return job;
}

std::string JobRowRefusal(int row, const std::string& text)
{
    return std::to_string(NotACallCode) + "\t=Row " + std::to_string(row) + " of group 21 (" + EscapedText(text, 40) +
           ") is not a job, so nothing of it ran: a job row is the job's number alone, or the number, \"=\" and "
           "the job's value.";
}

std::string NotRenumberedLine(const std::string& why)
{
    return std::to_string(NotACallCode) +
           "\t=The job numbers of this call ran as written, none renumbered by groups 1021 and 1022: " +
           why;
}

std::string CallStoppedLine(int code, int row, int notRun, int answerCode, int answerRow, bool during)
{
    const std::string job = "job " + std::to_string(code) + " (row " + std::to_string(row) + " of group 21)";
    const std::string rest = notRun <= 1   ? std::string()
                             : notRun == 2 ? std::string(" the job after it")
                                           : " the " + std::to_string(notRun - 1) + " jobs after it";
    const std::string after =
        during ? "it was not done (the member is as before it)" + (rest.empty() ? "" : " and" + rest + " did not run")
               : "it" + (rest.empty() ? "" : " and" + rest) + " did not run";
    return std::to_string(code) + "\t=The call was stopped by a request to end " + (during ? "during " : "before ") +
           job + (during ? "" : " ran") + ": " + after +
           ", so the call is not done; this answer is the call as it stood at job " + std::to_string(answerCode) +
           " (row " + std::to_string(answerRow) + ").";
}

void AddErrorLine(std::string& answer, const std::string& line)
{
    // The end of the rows of the last error group, and where the last line
    // begins.
    const std::string errorHeader = CSVTiedosto::HeaderText(JobErrorGroup);
    std::size_t errorEnd = std::string::npos, lastLine = 0;
    bool inErrors = false;
    for (std::size_t at = 0; at < answer.size();) {
        std::size_t end = answer.find('\n', at);
        end = end == std::string::npos ? answer.size() : end + 1;
        int group = 0;
        if (answer[at] == '[' && CSVTiedosto::ParseHeader(std::string_view(answer).substr(at, end - at), group)) {
            if (inErrors)
                errorEnd = at;
            inErrors = group == JobErrorGroup;
        }
        lastLine = at;
        at = end;
    }
    if (inErrors)
        errorEnd = answer.size();
    if (!answer.empty() && answer.back() != '\n')
        answer += '\n';
    if (errorEnd != std::string::npos) {
        answer.insert(errorEnd, line + "\n");
        return;
    }
    // A new error group before the end group, where the answer ends with it.
    int group = 0;
    const bool endsWithEndGroup =
        CSVTiedosto::ParseHeader(std::string_view(answer).substr(lastLine), group) && group == 999;
    answer.insert(endsWithEndGroup ? lastLine : answer.size(), errorHeader + "\n" + line + "\n");
}

std::string CallTextProblem(const std::string& bytes)
{
    const auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 256u; };
    if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF) || byte(0) == 0 || byte(1) == 0)
        return "it is written in UTF-16 (or another encoding of two or more bytes a character); a call is a text in "
               "UTF-8 or ASCII.";
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string::npos)
        return "";
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + nul, '\n'));
    return "its line " + std::to_string(line) + " holds a NUL byte (character code 0); a call is plain text.";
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

std::vector<std::string> FirstLines(const std::string& text, std::size_t most, std::size_t& more)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size() && lines.size() < most) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        lines.emplace_back(text, start, nl - start);
        start = nl + 1;
    }
    more = 0;
    if (start < text.size()) {
        more = static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\n'));
        if (text.back() != '\n')
            ++more;
    }
    return lines;
}

std::string AnswerNotWrittenMessage(const std::string& program, const std::string& reason)
{
    return program + ": the automation answer could not be written, so the program ends; the call stays in its "
                     "file, to be sent again. " +
           reason + "\n";
}

} // namespace automation
