#include "Headless.h"
#include "QtPlatform.h"
#include "qtapp.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

namespace {

using namespace platform;

TEST(ManualTimer, TickNeverRunsInsideItself)
{
    ManualTimer timer;
    int ticks = 0;
    bool innerRan = true;
    timer.onTick = [&] {
        ++ticks;
        innerRan = timer.Fire();
    };
    EXPECT_FALSE(timer.Fire()) << "not started";
    timer.Start(300);
    EXPECT_TRUE(timer.Fire());
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(innerRan);
    EXPECT_FALSE(timer.InTick());
}

TEST(ManualTimer, GuardIsReleasedWhenTheTickThrows)
{
    ManualTimer timer;
    timer.Start(10);
    timer.onTick = [] { throw 1; };
    EXPECT_THROW(timer.Fire(), int);
    EXPECT_FALSE(timer.InTick());
}

TEST(TimerPause, StopsAndRestartsWithTheSameInterval)
{
    ManualTimer timer;
    timer.onTick = [] {};
    timer.Start(300);
    {
        TimerPause pause(timer);
        EXPECT_FALSE(timer.Active());
        EXPECT_FALSE(timer.Fire());
    }
    EXPECT_TRUE(timer.Active());
    EXPECT_EQ(timer.Interval(), 300);

    ManualTimer idle;
    {
        TimerPause pause(idle);
    }
    EXPECT_FALSE(idle.Active());
}

// A tick that runs a nested event loop (as a modal box does) lets the timer
// fire again underneath; those ticks are dropped.
TEST(QtTimer, TicksRepeatAndDoNotNest)
{
    qtApp();
    QtTimer timer;
    int ticks = 0;
    int depth = 0;
    int deepest = 0;
    timer.onTick = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        ++ticks;
        if (ticks == 1) {
            QEventLoop nested;
            QTimer::singleShot(60, &nested, &QEventLoop::quit);
            nested.exec();
        }
        --depth;
    };
    timer.Start(5);
    EXPECT_TRUE(timer.Active());
    EXPECT_EQ(timer.Interval(), 5);
    struct Context {
        int* ticks;
    } context{&ticks};
    bool done = processEventsUntil([](void* c) { return *static_cast<Context*>(c)->ticks >= 4; }, &context, 5000);
    timer.Stop();
    EXPECT_TRUE(done);
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(timer.Active());
}

} // namespace
