// The display check of the window programs, and the hand-over to the
// clipboard manager, on X displays that take a connection and never answer
// it (or answer its setup and nothing after): every wait ends by its bound,
// and at once when the program is asked to end.
#include "ClipboardManager.h"
#include "WindowDisplay.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <optional>
#include <string>

namespace {

// The display variables as a window program started on display finds them.
testutil::Environment OnDisplay(const std::string& display)
{
    return {{"DISPLAY", display}, {"QT_QPA_PLATFORM", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
}

windowdisplay::Finding CheckOfAProgram()
{
    char name[] = "veltrano";
    char* argv[] = {name, nullptr};
    return windowdisplay::Check(1, argv);
}

// SIGTERM held back in this thread and waiting, as a program started with
// the requests to end blocked finds it; taken away unanswered when the
// object ends.
class HeldBackRequest {
public:
    HeldBackRequest()
    {
        sigemptyset(&term_);
        sigaddset(&term_, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &term_, &before_);
        ::raise(SIGTERM);
    }
    ~HeldBackRequest()
    {
        const timespec none{0, 0};
        ::sigtimedwait(&term_, nullptr, &none);
        ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }

private:
    sigset_t term_;
    sigset_t before_;
};

} // namespace

// Only a display that answers a request passes the check: one that takes
// the connection and never answers, or answers its setup and then no
// request, is told as one where no server answers, once the bound has
// passed; one that refuses the connection, or answers with a setup of a
// status no server sends, at once.
TEST(WindowDisplay, OnlyADisplayThatAnswersARequestPassesTheCheck)
{
    using Answer = testutil::XDisplayDouble::Answer;
    const struct {
        const char* what;
        Answer answer;
        bool passes;
    } cases[] = {
        {"never answers", Answer::Never, false},
        {"answers the setup only", Answer::SetupOnly, false},
        {"refuses", Answer::Refused, false},
        {"answers a status no server sends", Answer::UnknownStatus, false},
        {"answers requests", Answer::Requests, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::XDisplayDouble display(c.answer);
        const auto environment = OnDisplay(display.display());
        const windowdisplay::Finding finding = CheckOfAProgram();
        EXPECT_FALSE(finding.endRequested);
        EXPECT_EQ(finding.problem,
                  c.passes ? "" : "no X display was found: no X server answers on DISPLAY=" + display.display());
        EXPECT_GE(display.Connections(), 1);
    }
}

// A server that trickles its answer keeps the check's connection moving, so
// the check never sees it stand: the clock's bound gives it up all the
// same, long before it could stand.
TEST(WindowDisplay, AServerThatTricklesItsAnswerIsGivenUpByTheClock)
{
    testutil::XDisplayDouble trickle(testutil::XDisplayDouble::Answer::Trickles);
    const auto environment = OnDisplay(trickle.display());
    const auto start = windowdisplay::Clock::now();
    EXPECT_EQ(windowdisplay::Answers(std::chrono::seconds(windowdisplay::AnswerSeconds),
                                     start + std::chrono::seconds(1)),
              windowdisplay::Reach::NoAnswer);
    EXPECT_LT(windowdisplay::Clock::now() - start, std::chrono::seconds(windowdisplay::AnswerSeconds));
    EXPECT_EQ(trickle.Connections(), 1);
}

// A request to end while the check waits ends the wait: one the program's
// handler noted, and one held back (blocked and waiting). Nothing is to be
// said then.
TEST(WindowDisplay, ARequestToEndEndsTheWaitForTheServer)
{
    testutil::XDisplayDouble silent(testutil::XDisplayDouble::Answer::Never);
    const auto environment = OnDisplay(silent.display());
    {
        SCOPED_TRACE("noted by the handler");
        testutil::StopRequestAt stop(3);
        const windowdisplay::Finding finding = CheckOfAProgram();
        EXPECT_TRUE(finding.endRequested);
        EXPECT_EQ(finding.problem, "");
        // Asked in short steps, not once at the bound.
        EXPECT_EQ(stop.Asked(), 3);
    }
    {
        SCOPED_TRACE("held back");
        HeldBackRequest request;
        const windowdisplay::Finding finding = CheckOfAProgram();
        EXPECT_TRUE(finding.endRequested);
        EXPECT_EQ(finding.problem, "");
    }
}

// The clipboard manager's hand-over gives up a display that never answers
// the connection, or answers it and then nothing more, by its deadline (as
// no display reached, and as a text not kept), and at a request to end.
TEST(ClipboardManager, ADisplayThatStopsAnsweringIsLeftByTheDeadline)
{
    using clipboardmanager::Outcome;
    using Answer = testutil::XDisplayDouble::Answer;
    const struct {
        const char* what;
        Answer answer;
        int stopAt;  // the ask of the request to end (0: none)
        Outcome expected;
    } cases[] = {
        {"never answers", Answer::Never, 0, Outcome::NoDisplay},
        {"answers the setup only", Answer::SetupOnly, 0, Outcome::NotKept},
        {"never answers, asked to end", Answer::Never, 3, Outcome::EndRequested},
        {"answers the setup only, asked to end", Answer::SetupOnly, 3, Outcome::EndRequested},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::XDisplayDouble display(c.answer);
        const auto environment = OnDisplay(display.display());
        std::optional<testutil::StopRequestAt> stop;
        if (c.stopAt > 0)
            stop.emplace(c.stopAt);
        EXPECT_EQ(clipboardmanager::HandToClipboardManager("VELTRANO CLOSED\n", true, 1500), c.expected);
        EXPECT_GE(display.Connections(), 1);
    }
}

// How long a wait stood is counted by the watch's own looks, each adding
// the time since the one before but never more than a step: a watch held up
// for seconds (a machine too busy to run it on time) counts one step, so
// that only a wait the watch saw standing look after look reaches its bound;
// a look that saw the program move starts the count anew.
TEST(WindowDisplay, AWaitIsCountedByTheWatchsLooksNotByTheClock)
{
    using windowdisplay::Clock;
    using windowdisplay::Standing;
    using std::chrono::milliseconds;
    const Clock::time_point start = Clock::now();
    Standing held(start);
    held.Stood(start + std::chrono::seconds(10));
    EXPECT_TRUE(held.For(Standing::MostStep));
    EXPECT_FALSE(held.For(Standing::MostStep + milliseconds(1)));

    Standing looked(start);
    Clock::time_point now = start;
    for (int look = 1; look <= 50; ++look) {
        now += milliseconds(100);
        looked.Stood(now);
        EXPECT_EQ(looked.For(std::chrono::seconds(windowdisplay::AnswerSeconds)), look == 50) << look;
    }
    looked.Moved(now);
    EXPECT_FALSE(looked.For(milliseconds(1)));
}
