// The layout of automation calls and answers.
//
// A call is a group file text: line 1 begins with "VELTRANO DATA EXCHANGE",
// line 2 is the addressed instance number, line 3 is "1", then the groups
// (11 call parameters, 21 job list, 100-299 job data, 300-399 queries,
// 400/401 templates, 700-799 lists, 3000 default queries, 999 end group).
// The answer is the call changed in place by its jobs and sent back whole
// (full), reduced to its head lines, query groups and answer groups above
// 3000 (compact), or as an answer body file behind the call's head lines.
// Line 3 of an answer is "2", or "3" when the user declined pending jobs.
#pragma once

#include <string>
#include <vector>

namespace automation {

constexpr const char* CallHead = "VELTRANO DATA EXCHANGE";
constexpr std::size_t CallHeadCompared = 20;

// The answer group of error lines of jobs that refused their value:
// "<job code>\t=<message>", kept in full and compact answers (above 3000).
constexpr int JobErrorGroup = 3900;

// The largest call file that is read (64 MiB): far beyond any call's model,
// loads and queries, and as much as the clipboard keeper takes in. A larger
// file is answered as not a call without being read.
constexpr std::size_t MaxCallBytes = std::size_t{64} << 20;

// One-line status answers that replace the whole answer text.
constexpr const char* StatusStarted = "VELTRANO STARTED";
constexpr const char* StatusClosed = "VELTRANO CLOSED";
constexpr const char* StatusWizardClosed = "WIZARD AUTOMATION CLOSED";
constexpr const char* StatusWizardStarted = "WIZARD STARTED";

// A call: more than 4 lines and line 1 matching the call head in its first
// 20 characters. The first call read at start-up is tested only so.
bool IsAutomationCall(const std::vector<std::string>& memo);
// Why the memo is not a call, as IsAutomationCall tests it, in plain words
// (for the answer to a call file that is none); "" when it is one.
std::string CallProblem(const std::vector<std::string>& memo);

// A call found by polling: as IsAutomationCall, line 3 beginning with "1",
// and with the assistant handshake on, line 2 naming this instance number.
bool IsPolledCall(const std::vector<std::string>& memo, bool assistantHandshake, int instanceNumber);
// Why the memo is not a polled call; "" when it is one.
std::string PolledCallProblem(const std::vector<std::string>& memo, bool assistantHandshake, int instanceNumber);

// The code of the error line that answers a call file that is not a call:
// "0<tab>=<message>" in group JobErrorGroup (no job of it ran).
constexpr int NotACallCode = 0;
// The answer to a call file that is not a call: the call head, instance
// "0", "2", the error line naming the file and what is wrong, the end group.
std::vector<std::string> NotACallAnswer(const std::string& file, const std::string& problem);

// The error line (code NotACallCode) of a call whose job numbers ran as
// written because the tables that renumber them could not be read: why
// names the file and what is wrong with it.
std::string NotRenumberedLine(const std::string& why);

// Every line of the call; the end group 999 is taken out with its rows and
// its header is appended as the last line.
std::vector<std::string> FullAnswer(const std::vector<std::string>& call);

// The lines before the first header, the groups 301-399, those above 3000
// and those numbered 0 or less, in their order; then the header of 999.
std::vector<std::string> CompactAnswer(const std::vector<std::string>& call);

// An answer body file of 11 lines or more behind the first three lines of
// head (the call or its compact copy). Returns false, answer untouched, for
// a shorter body.
bool AnswerWithBody(const std::vector<std::string>& head, const std::vector<std::string>& body,
                    std::vector<std::string>& answer);

enum class AnswerForm { Full, Compact };

// The answer to send for a call: its full or compact form, or, when body
// (an answer body file loaded by a job) has 11 lines or more, that body
// behind the form's head lines; line 3 then set to mark.
std::vector<std::string> BuildAnswer(const std::vector<std::string>& call, AnswerForm form,
                                     const std::vector<std::string>* body, const std::string& mark);

// The text of BuildAnswer(call, form, nullptr, mark), each line ended by
// "\n" (as JoinLines joins it), made straight from the call's lines: no
// list of the answer's lines is made. With stoppable, a request to end
// (stoprequest) stops a long one: false then, text empty.
bool AnswerText(const std::vector<std::string>& call, AnswerForm form, const std::string& mark, std::string& text,
                bool stoppable = false);

// Line 3 of an answer: "2" in pass 1; in pass 2 "3" when the user declined
// the pending jobs (answer code 2), else "2".
std::string AnswerMark(int pass, int answerCode);
// Overwrites line 3 with the mark (blank lines are added to a shorter text).
void SetAnswerMark(std::vector<std::string>& answer, const std::string& mark);

// The lines of a call's text, from the clipboard or a call file: a UTF-8
// byte-order mark before line 1 is skipped; a line ends at LF, at CR
// wherever it stands (so a stray CR in a file of LF line ends ends its line
// as well), or at CRs followed by LF (one line end); a final line end adds
// no empty line. A text with a NUL ends there. With stopped given, a
// request to end (stoprequest) stops a long split: no lines then, and
// *stopped set.
std::vector<std::string> SplitText(const std::string& text, bool* stopped = nullptr);
// Room for n lines at once. Where that is much (a call of millions of
// lines), the room is asked to come in large pages: where a page fault is
// dear, as on a virtual machine, a list of tens of millions of lines would
// otherwise cost more in faults than in its work.
void ReserveLines(std::vector<std::string>& lines, std::size_t n);
// A row of the job list (group 21): the job's number, alone or followed by
// "=" and its value, blanks around both allowed. code gets the number and
// value the text after the first "=" without the blanks around it; false
// (code 0) when the part before "=" is not a whole number of digits ("1x",
// "999 please", "=5"): such a row is no job and never runs.
bool ReadJobRow(const std::string& row, int& code, std::string& value);
// The error line (group JobErrorGroup, code NotACallCode) that tells the
// caller that row `row` of the job list, text, is not a job.
std::string JobRowRefusal(int row, const std::string& text);

// The error line (group JobErrorGroup) of a call that a request to end
// stopped before its job `code` in row `row` of the job list: that job and
// the jobs after it (notRun of them in all) did not run, and the answer is
// that of the answer job answerCode in row answerRow, the call as it stood
// at it. during: the request stopped job `code` itself part way (a search,
// which put the member back as it was before the job).
std::string CallStoppedLine(int code, int row, int notRun, int answerCode, int answerRow, bool during = false);
// Adds an error line to the answer's text (lines each ended by "\n"): at the
// end of the rows of its last error group, else in a new error group
// before the end group that closes the answer, else at its end.
void AddErrorLine(std::string& answer, const std::string& line);

// What the program says on its error output as it ends because the answer
// of a call in file mode could not be written (reason: which file, and
// why): the call stays in its file, for the caller to send again. One
// line, with its line end.
std::string AnswerNotWrittenMessage(const std::string& program, const std::string& reason);

// Why the bytes of a call file cannot be a call's text: written in UTF-16
// or UTF-32 (a byte-order mark FF FE or FE FF, or a NUL among the first
// two bytes), or holding a NUL byte elsewhere; "" when they are text.
std::string CallTextProblem(const std::string& bytes);
// The lines, each ended by "\n".
std::string JoinLines(const std::vector<std::string>& lines);
// The first `most` lines of a text of lines each ended by "\n" (a last
// line without one counts as well), and how many lines follow them.
std::vector<std::string> FirstLines(const std::string& text, std::size_t most, std::size_t& more);

} // namespace automation
