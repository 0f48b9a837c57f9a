#include "AutomationMessage.h"
#include "AutomationTransport.h"

#include "CSVTiedosto.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

// What a calling program does: writes the call whole under a temporary name
// and renames it into place.
void writeCall(const std::string& programFolder, const std::string& name, const Lines& call)
{
    std::string path = programFolder + "/" + name;
    std::filesystem::create_directories(textfile::folderOf(path));
    ASSERT_EQ(textfile::writeLinesAtomic(path, call), 0);
}

Lines callWithQuery(const std::string& query)
{
    return {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 21 ==== ]", "502", "[ ==== 301 ==== ]", query,
            "[ ==== 999 ==== ]"};
}

// A clipboard with both formats, as the platform layer keeps it.
struct FakeClipboard {
    std::string plain;
    std::string registered;
    bool failWrites = false;
    AutomationClipboard Wire()
    {
        return {[this](bool p) { return p ? plain : registered; },
                [this](const std::string& text, bool p) {
                    if (failWrites)
                        return false;
                    (p ? plain : registered) = text;
                    return true;
                }};
    }
};

TEST(FileAutomation, CallerAndInstanceStayInStepByNumber)
{
    testutil::TempDir home;
    AutomationTransport transport(home.path());
    transport.fileCallNumber = 1;
    FakeClipboard clip;
    transport.clipboard = clip.Wire();

    for (int k = 1; k <= 3; ++k) {
        Lines memo = {"stale"};
        EXPECT_EQ(transport.ReadAutomationCall(memo), 0) << "no call yet";
        EXPECT_TRUE(memo.empty());
        writeCall(home.path(), "fileautomation/call" + std::to_string(k) + ".dat", callWithQuery(std::to_string(k)));

        ASSERT_EQ(transport.ReadAutomationCall(memo), 1);
        EXPECT_TRUE(automation::IsAutomationCall(memo));
        // The call stays until its answer is written.
        EXPECT_TRUE(textfile::exists(home.file("fileautomation/call" + std::to_string(k) + ".dat")));
        EXPECT_EQ(transport.fileCallNumber, k + 1);

        Lines answer = automation::CompactAnswer(memo);
        automation::SetAnswerMark(answer, "2");
        ASSERT_EQ(transport.SendAutomationAnswer(answer, 0), 0) << transport.lastError;
        EXPECT_FALSE(textfile::exists(home.file("fileautomation/call" + std::to_string(k) + ".dat")));
        Lines got;
        ASSERT_EQ(textfile::readLines(home.file("fileautomation/answer" + std::to_string(k) + ".dat"), got), 0);
        EXPECT_EQ(got, answer);
        EXPECT_EQ(got[2], "2");
    }
    EXPECT_EQ(transport.answerFilesWritten, 4);
    EXPECT_TRUE(clip.plain.empty());
}

// A caller that creates the call file and only then writes into it: the
// poll that finds it still empty leaves it and its number alone, so the
// call is read whole by a later poll instead of being deleted half made.
TEST(FileAutomation, AnEmptyCallFileIsLeftForTheNextPoll)
{
    testutil::TempDir home;
    AutomationTransport transport(home.path());
    transport.fileCallNumber = 1;
    std::filesystem::create_directories(home.file("fileautomation"));
    home.write("fileautomation/call1.dat", "");
    Lines memo = {"stale"};
    EXPECT_EQ(transport.ReadAutomationCall(memo), 0);
    EXPECT_TRUE(memo.empty());
    EXPECT_EQ(transport.fileCallNumber, 1);
    EXPECT_TRUE(textfile::exists(home.file("fileautomation/call1.dat")));

    home.write("fileautomation/call1.dat", automation::JoinLines(callWithQuery("late")));
    ASSERT_EQ(transport.ReadAutomationCall(memo), 1);
    EXPECT_EQ(memo[6], "late");
    EXPECT_EQ(transport.fileCallNumber, 2);
    transport.FinishCall();
    EXPECT_FALSE(textfile::exists(home.file("fileautomation/call1.dat")));
}

// A call file is removed only when its call is done: its answer written, or
// the call finished without one. A call stopped before (nothing done), or
// whose answer could not be written, stays, also when the call is finished
// later; a file written anew under the same name since the call was read
// is another call and stays too.
TEST(FileAutomation, ACallFileStaysUntilItsCallIsDone)
{
    struct Case {
        const char* what;
        bool answer;          // an answer is sent
        bool answerFails;     // a folder stands where the answer goes
        bool finish;          // the call is finished afterwards
        bool replaced;        // the caller writes call1.dat anew after the read
        bool callStays;
    } cases[] = {
        {"answered", true, false, false, false, false},
        {"finished without an answer", false, false, true, false, false},
        {"stopped before its answer", false, false, false, false, true},
        {"its answer could not be written", true, true, true, false, true},
        {"written anew after the read, then answered", true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir home;
        AutomationTransport transport(home.path());
        transport.fileCallNumber = 1;
        writeCall(home.path(), "fileautomation/call1.dat", callWithQuery("1"));
        Lines memo;
        ASSERT_EQ(transport.ReadAutomationCall(memo), 1);
        if (c.replaced)
            writeCall(home.path(), "fileautomation/call1.dat", callWithQuery("again"));
        if (c.answerFails)
            std::filesystem::create_directories(home.file("fileautomation/answer1.dat"));
        if (c.answer) {
            EXPECT_EQ(transport.SendAutomationAnswer(automation::CompactAnswer(memo), 0), c.answerFails ? -1 : 0);
        }
        if (c.finish)
            transport.FinishCall();
        EXPECT_EQ(textfile::exists(home.file("fileautomation/call1.dat")), c.callStays);
        if (c.replaced) {
            EXPECT_EQ(testutil::readAll(home.file("fileautomation/call1.dat")),
                      automation::JoinLines(callWithQuery("again")));
        }
    }
}

// Two copies of the program on one folder: the copy that read a call holds
// it until it is done; the other leaves it (told, not run) and, once the
// first has answered and removed it, finds nothing. A call that the first
// let go without an answer (it ended before) is taken by the other.
TEST(FileAutomation, ACallIsTakenByOneCopyOnly)
{
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "the first copy answers" : "the first copy ends before its answer");
        testutil::TempDir home;
        AutomationTransport first(home.path()), second(home.path());
        first.fileCallNumber = second.fileCallNumber = 1;
        writeCall(home.path(), "fileautomation/call1.dat", callWithQuery("1"));
        Lines memo;
        ASSERT_EQ(first.ReadAutomationCall(memo), 1);
        Lines other = {"stale"};
        EXPECT_EQ(second.ReadAutomationCall(other), 0);
        EXPECT_TRUE(other.empty());
        EXPECT_TRUE(second.takenElsewhere);
        EXPECT_EQ(second.fileCallNumber, 1);
        if (answered)
            ASSERT_EQ(first.SendAutomationAnswer(automation::CompactAnswer(memo), 0), 0);
        else
            first.KeepCall();
        EXPECT_EQ(second.ReadAutomationCall(other), answered ? 0 : 1);
        EXPECT_FALSE(second.takenElsewhere);
        EXPECT_EQ(second.fileCallNumber, answered ? 1 : 2);
        EXPECT_EQ(textfile::exists(home.file("fileautomation/call1.dat")), !answered);
    }
}

// The bytes of a call file as a caller's editor may save them: a UTF-8
// byte-order mark and CR-only line ends are read as the call; UTF-16 and
// a NUL byte are taken (the call's number is used) with no lines and the
// reason, to be answered.
TEST(FileAutomation, CallFileBytesAreReadAsText)
{
    const std::string call = automation::JoinLines(callWithQuery("7"));
    struct Case {
        const char* what;
        std::string bytes;
        bool text;
    } cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + call, true},
        {"CR-only line ends", testutil::withCrLineEnds(call), true},
        {"CRLF line ends", "VELTRANO DATA EXCHANGE\r\n1\r\n1\r\n[ ==== 21 ==== ]\r\n502\r\n[ ==== 301 ==== ]\r\n7\r\n"
                           "[ ==== 999 ==== ]\r\n",
         true},
        {"UTF-16", testutil::asUtf16(call), false},
        {"a NUL byte", call.substr(0, 30) + std::string(1, '\0') + call.substr(30), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir home;
        std::filesystem::create_directories(home.file("fileautomation"));
        home.write("fileautomation/call1.dat", c.bytes);
        AutomationTransport transport(home.path());
        transport.fileCallNumber = 1;
        Lines memo;
        ASSERT_EQ(transport.ReadAutomationCall(memo), 1);
        EXPECT_EQ(transport.fileCallNumber, 2);
        EXPECT_EQ(transport.HeldCallName(), "fileautomation/call1.dat");
        if (c.text) {
            EXPECT_EQ(memo, callWithQuery("7"));
            EXPECT_TRUE(transport.callTextProblem.empty());
        } else {
            EXPECT_TRUE(memo.empty());
            EXPECT_FALSE(transport.callTextProblem.empty());
        }
    }
}

TEST(FileAutomation, StatusTextsGoToTheClipboardAndCountNoFile)
{
    testutil::TempDir home;
    AutomationTransport transport(home.path());
    transport.fileCallNumber = 2;
    FakeClipboard clip;
    transport.clipboard = clip.Wire();
    ASSERT_EQ(transport.SendAutomationAnswer({automation::StatusStarted}, 1), 0);
    EXPECT_EQ(clip.plain, "VELTRANO STARTED\n");
    EXPECT_EQ(transport.answerFilesWritten, 1);
    EXPECT_FALSE(std::filesystem::exists(home.file("fileautomation")));
}

TEST(FileAutomation, EveryAnswerGoesToItsFileBeyondTheTwentyNinth)
{
    testutil::TempDir home;
    AutomationTransport transport(home.path());
    FakeClipboard clip;
    transport.clipboard = clip.Wire();
    for (int k = 1; k <= 31; ++k) {
        transport.fileCallNumber = k + 1;
        ASSERT_EQ(transport.SendAutomationAnswer({"answer " + std::to_string(k)}, 0), 0);
    }
    EXPECT_EQ(testutil::readAll(home.file("fileautomation/answer29.dat")), "answer 29\n");
    EXPECT_EQ(testutil::readAll(home.file("fileautomation/answer30.dat")), "answer 30\n");
    EXPECT_EQ(testutil::readAll(home.file("fileautomation/answer31.dat")), "answer 31\n");
    EXPECT_TRUE(clip.plain.empty());
    EXPECT_EQ(transport.answerFilesWritten, 32);
}

TEST(FileAutomation, WorkerUsesItsOwnFolder)
{
    testutil::TempDir home;
    AutomationTransport transport(home.path());
    transport.fileCallNumber = 1;
    transport.workerNumber = 3;
    writeCall(home.path(), "fileautomation/call1.dat", callWithQuery("main"));
    writeCall(home.path(), "fileautomation3/call1.dat", callWithQuery("worker"));
    Lines memo;
    ASSERT_EQ(transport.ReadAutomationCall(memo), 1);
    EXPECT_EQ(memo[6], "worker");
    EXPECT_TRUE(textfile::exists(home.file("fileautomation/call1.dat")));
    ASSERT_EQ(transport.SendAutomationAnswer(memo, 0), 0);
    EXPECT_TRUE(textfile::exists(home.file("fileautomation3/answer1.dat")));
    EXPECT_EQ(AutomationTransport::CallFileName(0, 4), "fileautomation/call4.dat");
    EXPECT_EQ(AutomationTransport::AnswerFileName(2, 5), "fileautomation2/answer5.dat");
}

TEST(FileAutomation, AnUnwritableAnswerIsReportedNotThrown)
{
    testutil::TempDir home;
    home.write("fileautomation", "a file where the folder should be");
    AutomationTransport transport(home.path());
    transport.fileCallNumber = 2;
    EXPECT_EQ(transport.SendAutomationAnswer({"x"}, 0), -1);
    EXPECT_FALSE(transport.lastError.empty());
    EXPECT_EQ(transport.answerFilesWritten, 1);
}

TEST(ClipboardAutomation, FormatFollowsTheSetting)
{
    EXPECT_TRUE(AutomationTransport::PlainTextSetting(false, 0));
    EXPECT_TRUE(AutomationTransport::PlainTextSetting(true, 1.0));
    EXPECT_TRUE(AutomationTransport::PlainTextSetting(true, 1.9));
    EXPECT_FALSE(AutomationTransport::PlainTextSetting(true, 0.99));
    EXPECT_FALSE(AutomationTransport::PlainTextSetting(true, 2));
    EXPECT_FALSE(AutomationTransport::PlainTextSetting(true, 0));

    FakeClipboard clip;
    AutomationTransport transport;
    transport.clipboard = clip.Wire();
    clip.plain = automation::JoinLines(callWithQuery("plain"));
    clip.registered = automation::JoinLines(callWithQuery("registered"));
    Lines memo;
    ASSERT_EQ(transport.ReadAutomationCall(memo), 1);
    EXPECT_EQ(memo[6], "plain");
    transport.plainTextClipboard = false;
    ASSERT_EQ(transport.ReadAutomationCall(memo), 1);
    EXPECT_EQ(memo[6], "registered");
    ASSERT_EQ(transport.SendAutomationAnswer({"a", "b"}, 0), 0);
    EXPECT_EQ(clip.registered, "a\nb\n");

    clip.registered.clear();
    EXPECT_EQ(transport.ReadAutomationCall(memo), 0);
    EXPECT_TRUE(memo.empty());
    clip.failWrites = true;
    EXPECT_EQ(transport.SendAutomationAnswer({"a"}, 0), -1);

    AutomationTransport unwired;
    EXPECT_EQ(unwired.ReadAutomationCall(memo), 0);
    EXPECT_EQ(unwired.SendAutomationAnswer({"a"}, 1), -1);
}

TEST(AutomationLog, LogFilesTakeTheCounterAndTheTime)
{
    testutil::TempDir data;
    CSVTiedosto log;
    int counter = 4;
    Lines memo = {"answer line"};
    ASSERT_EQ(automationlog::WriteLogFile(log, counter, "LastAnswer", data.path(), memo, "12.12.2026 10:00:00"), 0);
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(testutil::readAll(data.file("LastAnswer4.txt")), "answer line\n12.12.2026 10:00:00\n");
    EXPECT_EQ(log.GetRow(1, 1), "LastAnswer4.txt");
    EXPECT_EQ(log.GetRow(1, 2), "12.12.2026 10:00:00");

    data.write("CallsAndAnswers1.txt", "old\n");
    EXPECT_EQ(automationlog::FirstFreeNumber(data.path(), "CallsAndAnswers"), 2);
    ASSERT_EQ(automationlog::SaveCallsAndAnswers(log, data.path(), memo), 0);
    EXPECT_EQ(testutil::readAll(data.file("CallsAndAnswers1.txt")), "old\n");
    EXPECT_EQ(testutil::readAll(data.file("CallsAndAnswers2.txt")),
              "[ ==== 1 ==== ]\nLastAnswer4.txt\n12.12.2026 10:00:00\n");
    EXPECT_EQ(memo, log.Lines());
}

TEST(AutomationLog, TheLogRestartsAtTwentyThousandLines)
{
    CSVTiedosto log;
    for (int i = 0; i < 20000; ++i)
        automationlog::AddLine(log, "line");
    EXPECT_EQ(log.GetRowCount(1), 20000);
    automationlog::AddLine(log, "next");
    ASSERT_EQ(log.GetRowCount(1), 4);
    EXPECT_EQ(log.GetRow(1, 1), std::string(40, '-'));
    EXPECT_EQ(log.GetRow(1, 2), "MAXIMUM LINES EXCEEDED, RESTARTED");
    EXPECT_EQ(log.GetRow(1, 4), "next");
}

TEST(AutomationLog, TimeTextHasDateAndTime)
{
    std::string t = automationlog::TimeText();
    EXPECT_EQ(t.size(), 19u) << t;
    EXPECT_EQ(t[2], '.');
    EXPECT_EQ(t[13], ':');
}

} // namespace
