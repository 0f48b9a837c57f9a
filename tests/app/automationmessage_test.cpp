/*
 * Pins down the text rules of automation calls and answers on plain lists of lines, without files
 * or a runner. One sample call feeds most tests of acceptance and of the full, compact and body
 * answers; the others cover splitting and joining text, job rows and the wording of refusals. A
 * call's text becomes lines through SplitText, and its answer becomes text through BuildAnswer and
 * JoinLines or directly through AnswerText. The tests share no state but the stop check, which the
 * test that sets it has to clear.
 */
#include "AutomationMessage.h"
#include "StopRequest.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;
using namespace automation;

// A call with a parameter group, a job list, the query group of job 300, a
// query group, the default queries, an answer group above 3000 and the end
// group with a stray row.
Lines sampleCall()
{
    // Tests address these 17 lines by index and count: 0 to 2 are the head, 11 is the end group's
    // header and 12 its stray row. A line added here shifts their expectations.
    return {"VELTRANO DATA EXCHANGE",
            "1",
            "1",
            "[ ==== 11 ==== ]",
            "1=tester",
            "[ ==== 21 ==== ]",
            "501",
            "[ ==== 300 ==== ]",
            "5",
            "[ ==== 301 ==== ]",
            "7\t= 12.5",
            "[ ==== 999 ==== ]",
            "end row",
            "[ ==== 3000 ==== ]",
            "9",
            "[ ==== 3001 ==== ]",
            "10\t= 1"};
}

TEST(AutomationMessage, CallAcceptance)
{
    EXPECT_TRUE(IsAutomationCall(sampleCall()));
    Lines changedLate = sampleCall();
    // Agrees with the head for 20 characters and differs from the 21st on, which is accepted;
    // "EXCHAGE" below goes wrong at the 20th and is refused.
    changedLate[0] = "VELTRANO DATA EXCHAN--anything";
    EXPECT_TRUE(IsAutomationCall(changedLate));
    Lines changedEarly = sampleCall();
    changedEarly[0] = "VELTRANO DATA EXCHAGE";
    EXPECT_FALSE(IsAutomationCall(changedEarly));
    // A right head but four lines where five are needed; the next call has five lines but a head
    // cut short.
    EXPECT_FALSE(IsAutomationCall({"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 21 ==== ]"}));
    EXPECT_FALSE(IsAutomationCall({"VELTRANO", "1", "1", "[ ==== 21 ==== ]", "501"}));
    EXPECT_FALSE(IsAutomationCall({}));
}

TEST(AutomationMessage, PolledCallsNeedACallMarkAndTheRightInstance)
{
    Lines call = sampleCall();
    EXPECT_TRUE(IsPolledCall(call, false, 7));
    call[1] = "7";
    EXPECT_TRUE(IsPolledCall(call, true, 7));
    EXPECT_FALSE(IsPolledCall(call, true, 8));
    // The number is compared whole, so "17" does not pass for 7 by its last digit.
    call[1] = "17";
    EXPECT_FALSE(IsPolledCall(call, true, 7));
    Lines answer = sampleCall();
    answer[2] = "2";
    EXPECT_FALSE(IsPolledCall(answer, false, 1));
    answer[2] = "";
    EXPECT_FALSE(IsPolledCall(answer, false, 1));
}

TEST(AutomationMessage, FullAnswerMovesTheEndGroupLast)
{
    Lines full = FullAnswer(sampleCall());
    Lines expected = sampleCall();
    // Indexes 11 and 12 are the end group's header and stray row; the header alone comes back, at
    // the end, which leaves 16 lines.
    expected.erase(expected.begin() + 11, expected.begin() + 13);
    expected.push_back("[ ==== 999 ==== ]");
    EXPECT_EQ(full, expected);
}

TEST(AutomationMessage, CompactAnswerKeepsHeadQueriesAndHighGroups)
{
    Lines compact = CompactAnswer(sampleCall());
    // Groups 300 and 3000 are themselves dropped, while 301 and 3001 stay: both limits are
    // exclusive. The end group keeps its header but loses its row.
    Lines expected = {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 301 ==== ]", "7\t= 12.5",
                      "[ ==== 3001 ==== ]", "10\t= 1", "[ ==== 999 ==== ]"};
    EXPECT_EQ(compact, expected);
}

TEST(AutomationMessage, AnswerBodyNeedsElevenLines)
{
    Lines body(10, "x");
    Lines answer = {"unchanged"};
    EXPECT_FALSE(AnswerWithBody(sampleCall(), body, answer));
    // A refused body leaves the caller's answer untouched. With an eleventh line the result is 3
    // head lines plus 11 body lines, 14 in all.
    EXPECT_EQ(answer, Lines{"unchanged"});
    body.push_back("last");
    ASSERT_TRUE(AnswerWithBody(sampleCall(), body, answer));
    ASSERT_EQ(answer.size(), 14u);
    EXPECT_EQ(answer[0], "VELTRANO DATA EXCHANGE");
    EXPECT_EQ(answer[3], "x");
    EXPECT_EQ(answer[13], "last");
}

TEST(AutomationMessage, BuildAnswerChoosesTheFormAndMarksLineThree)
{
    Lines full = BuildAnswer(sampleCall(), AnswerForm::Full, nullptr, AnswerMark(2, 2));
    EXPECT_EQ(full.size(), sampleCall().size() - 1);
    EXPECT_EQ(full[2], "3");
    EXPECT_EQ(full.back(), "[ ==== 999 ==== ]");

    Lines shortBody(5, "b");
    Lines compact = BuildAnswer(sampleCall(), AnswerForm::Compact, &shortBody, AnswerMark(1, 0));
    EXPECT_EQ(compact.size(), 8u) << "a body of fewer than 11 lines is not used";
    EXPECT_EQ(compact[2], "2");

    Lines body(11, "body");
    Lines fromFile = BuildAnswer(sampleCall(), AnswerForm::Compact, &body, "2");
    ASSERT_EQ(fromFile.size(), 14u);
    EXPECT_EQ(fromFile[0], "VELTRANO DATA EXCHANGE");
    EXPECT_EQ(fromFile[2], "2");
    EXPECT_EQ(fromFile[3], "body");
}

TEST(AutomationMessage, AnswerMarks)
{
    EXPECT_EQ(AnswerMark(1, 2), "2");
    EXPECT_EQ(AnswerMark(2, 1), "2");
    // "3" takes a 2 in both arguments; a 2 in just one of them gives "2".
    EXPECT_EQ(AnswerMark(2, 2), "3");
    Lines answer = sampleCall();
    SetAnswerMark(answer, "3");
    EXPECT_EQ(answer[2], "3");
    Lines status = {StatusStarted};
    SetAnswerMark(status, "2");
    EXPECT_EQ(status, (Lines{StatusStarted, "", "2"}));
}

TEST(AutomationMessage, ClipboardTextsSplitAndJoin)
{
    // A line end closes a line and opens none: the last one adds no empty line, two in a row do.
    EXPECT_EQ(SplitText("a\r\nb\n\nc\n"), (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(SplitText("a\nb"), (Lines{"a", "b"}));
    // The text ends at its first NUL. The explicit length is needed because a string built from
    // the bare literal would itself stop there.
    EXPECT_EQ(SplitText(std::string("a\nb\0junk\nmore", 14)), (Lines{"a", "b"}));
    EXPECT_TRUE(SplitText("").empty());
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\n\nb\n");
    EXPECT_EQ(SplitText(JoinLines(sampleCall())), sampleCall());
    // A byte-order mark, CR-only line ends, CRs before an LF as one line
    // end, and a stray CR in a text of LF line ends: a line end as well.
    EXPECT_EQ(SplitText("\xEF\xBB\xBF" "a\nb\n"), (Lines{"a", "b"}));
    // Two CRs before "c" are two line ends, with an empty line between them; in the next text the
    // same two CRs precede an LF and count as one.
    EXPECT_EQ(SplitText("a\rb\r\rc\r"), (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(SplitText("a\r\r\nb\rc\n"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(SplitText("101\n301\r502\n999\n"), (Lines{"101", "301", "502", "999"}));
    EXPECT_TRUE(SplitText("\xEF\xBB\xBF").empty());
}

// The answer's text, made without a list of its lines, is the answer's
// lines joined, byte for byte: whatever the form, the mark and the call
// (one of fewer than three lines too, whose line 3 the mark adds).
TEST(AutomationMessage, AnswerTextIsTheAnswersLinesJoined)
{
    const std::vector<Lines> calls = {
        sampleCall(),
        {},
        {"VELTRANO DATA EXCHANGE"},
        {"VELTRANO DATA EXCHANGE", "1"},
        {"VELTRANO DATA EXCHANGE", "1", "1"},
        {"[ ==== 999 ==== ]", "a", "[ ==== 301 ==== ]", "", "b\r", "[ ==== 200 ==== ]", "c"},
        {"h", "", "", "[ ==== -4 ==== ]", "x", "[ ==== 3001 ==== ]", "", "[ ==== 400 ==== ]", "y"},
    };
    for (const Lines& call : calls)
        for (const AnswerForm form : {AnswerForm::Full, AnswerForm::Compact})
            for (const char* mark : {"2", "3"}) {
                SCOPED_TRACE(JoinLines(call) + (form == AnswerForm::Full ? "full " : "compact ") + mark);
                // Old content that has to be replaced, not appended to.
                std::string text = "old";
                ASSERT_TRUE(AnswerText(call, form, mark, text));
                EXPECT_EQ(text, JoinLines(BuildAnswer(call, form, nullptr, mark)));
            }
}

TEST(AutomationMessage, FirstLinesOfAnAnswersText)
{
    struct Case {
        std::string text;
        std::size_t most;
        Lines lines;
        std::size_t more;
    };
    const Case cases[] = {
        {"", 3, {}, 0},
        {"a\nb\n", 3, {"a", "b"}, 0},
        {"a\nb\n", 2, {"a", "b"}, 0},
        {"a\n\nc\nd\n", 2, {"a", ""}, 2},
        {"a\nb\nc", 1, {"a"}, 2},
        {"\n\n\n", 0, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A preset that shows the count is written even when it is 0. In "a\nb\nc" the last line
        // lacks a line end and still counts, so 2 remain after the first.
        std::size_t more = 99;
        EXPECT_EQ(FirstLines(c.text, c.most, more), c.lines);
        EXPECT_EQ(more, c.more);
    }
}

// A request to end stops the split of a long call text and the making of a
// long answer (each asked for it): nothing is left of either. Asked for no
// stop, both run whole.
TEST(AutomationMessage, ARequestToEndStopsTheSplitAndTheAnswerOfALongCall)
{
    const std::string text = "VELTRANO DATA EXCHANGE\n1\n1\n" + std::string(200000, '\n');
    stoprequest::SetCheck([] { return true; });
    bool stopped = false;
    const Lines none = SplitText(text, &stopped);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(none.empty());
    // Without a flag to report a stop, the split runs whole although the request still stands: 3
    // head lines plus 200000 empty ones.
    const Lines call = SplitText(text);
    EXPECT_EQ(call.size(), 200003u);
    std::string answer;
    EXPECT_FALSE(AnswerText(call, AnswerForm::Full, "2", answer, true));
    EXPECT_TRUE(answer.empty());
    EXPECT_TRUE(AnswerText(call, AnswerForm::Full, "2", answer));
    // The call has no end group, so the answer gains that header; mark "2" replaces "1" at equal
    // length.
    EXPECT_EQ(answer.size(), text.size() + std::string("[ ==== 999 ==== ]\n").size());
    // A short text is split whole even then: only a long split asks.
    EXPECT_EQ(SplitText("a\nb\n", &stopped), (Lines{"a", "b"}));
    // The flag was still true from the first split, so the short split resets it.
    EXPECT_FALSE(stopped);
    // The check would outlast this test. The tests above are EXPECTs, which continue after a
    // failure, so this line is reached.
    stoprequest::SetCheck(nullptr);

    EXPECT_EQ(SplitText(text, &stopped).size(), 200003u);
    EXPECT_FALSE(stopped);
}

// A job row reads whole as a job's number, or it is no job: never the
// number its leading digits make.
TEST(AutomationMessage, JobRowsReadWholeOrNotAtAll)
{
    // The first "=" parts number from value, and blanks around both are trimmed. Nine digits are
    // read ("000000007" is 7), ten are refused. A refused row gives code 0 but still hands back
    // the text after "=", as "x=1=2" gives "1=2".
    struct Case {
        const char* row;
        bool job;
        int code;
        const char* value;
    } cases[] = {
        {"301", true, 301, ""},          {" 502 ", true, 502, ""},       {"201=400", true, 201, "400"},
        {"503 = my answer.dat", true, 503, "my answer.dat"},             {"1x", false, 0, ""},
        {"999 please", false, 0, ""},    {"=5", false, 0, "5"},          {"-1", false, 0, ""},
        {"1.5", false, 0, ""},           {"1234567890", false, 0, ""},   {"301\r502", false, 0, ""},
        {"1 2", false, 0, ""},           {"\t42\t=\t\t", true, 42, ""},  {"7==8", true, 7, "=8"},
        {"x=1=2", false, 0, "1=2"},      {"99999999999999999999", false, 0, ""},
        {"000000007 = a b", true, 7, "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Neither preset is an expected result, so an output left unwritten on a refused row fails
        // the test.
        int code = -7;
        std::string value = "stale";
        EXPECT_EQ(ReadJobRow(c.row, code, value), c.job);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(value, c.value);
    }
    // The unprintable byte is spelled out as \x01, which keeps the answer's row plain text.
    EXPECT_EQ(JobRowRefusal(3, "1x\x01"),
              "0\t=Row 3 of group 21 (\"1x\\x01\") is not a job, so nothing of it ran: a job row is the job's number "
              "alone, or the number, \"=\" and the job's value.");
}

// Why a call file is not a call, in the words its answer carries.
TEST(AutomationMessage, ProblemsOfCallsThatAreNone)
{
    EXPECT_EQ(CallProblem(sampleCall()), "");
    EXPECT_EQ(CallProblem({"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 21 ==== ]"}),
              "it has 4 lines, where a call has at least 5 (the head \"VELTRANO DATA EXCHANGE\", the instance "
              "number, \"1\" and its groups).");
    // Five lines, so the count passes and the head is what gets reported.
    EXPECT_EQ(CallProblem({"VELTRANO", "1", "1", "[ ==== 21 ==== ]", "501"}),
              "its line 1 does not begin with \"VELTRANO DATA EXCHANGE\".");
    Lines answer = sampleCall();
    answer[2] = "2";
    EXPECT_EQ(PolledCallProblem(answer, false, 1),
              "its line 3 is \"2\", where a call has \"1\" (an answer has \"2\" or \"3\").");
    EXPECT_EQ(PolledCallProblem(sampleCall(), true, 4),
              "its line 2 addresses instance \"1\", but this program is instance 4.");

    // Two lines are too few for a call, yet nothing is reported: this check concerns the
    // characters, CallProblem the line count.
    EXPECT_EQ(CallTextProblem("VELTRANO DATA EXCHANGE\n1\n"), "");
    // Both byte orders, each with and without a byte-order mark; the length 4 keeps the NULs in
    // the strings.
    for (const std::string& utf16 : {std::string("\xFF\xFEV\0", 4), std::string("\xFE\xFF\0V", 4),
                                     std::string("V\0E\0", 4), std::string("\0V\0E", 4)})
        EXPECT_EQ(CallTextProblem(utf16).rfind("it is written in UTF-16", 0), 0u);
    EXPECT_EQ(CallTextProblem(std::string("VE\nline 2\nli\0ne 3\n", 18)),
              "its line 3 holds a NUL byte (character code 0); a call is plain text.");

    // The refusal has an answer's shape, with mark "2" and the end group last, and its reason is a
    // row of code 0 in group 3900.
    const Lines expected = {"VELTRANO DATA EXCHANGE", "0", "2", "[ ==== 3900 ==== ]",
                            "0\t=The call file \"fileautomation/call3.dat\" is not an automation call, so none of it "
                            "ran: why.",
                            "[ ==== 999 ==== ]"};
    EXPECT_EQ(NotACallAnswer("fileautomation/call3.dat", "why."), expected);
}

} // namespace
