#include "WindowStart.h"

#include "WindowDisplay.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace windowstart {

namespace {

using Clock = std::chrono::steady_clock;

// At a request to end while the window library starts, the server is
// asked, for at most RequestAsk: one that does not answer is what the
// start waits on, and the program ends at once. Where it answers, the start
// is left RequestGrace to be over (the program then closes as at any
// request), and the program ends in the middle of it after that.
constexpr std::chrono::milliseconds RequestAsk{750};
constexpr std::chrono::milliseconds RequestGrace{std::chrono::seconds(windowdisplay::AnswerSeconds)};

// A message of the window library held back while it starts.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

// The guard in force (there is one at a time) as its message handler sees
// it.
std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;
bool onX11 = false;
std::string failureText;  // the whole message of a start that failed

// Puts the text whole on the error output, as a signal handler or a
// thread that ends the program in the middle of anything may.
void WriteError(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + at, text.size() - at);
        if (n <= 0)
            break;
        at += static_cast<std::size_t>(n);
    }
}

void PassOn(const HeldMessage& message)
{
    const QMessageLogContext context(message.file.empty() ? nullptr : message.file.c_str(), message.line,
                                     message.function.empty() ? nullptr : message.function.c_str(),
                                     message.category.empty() ? nullptr : message.category.c_str());
    previousHandler(message.type, context, message.text);
}

// The start failed: the program says so and ends, without its ordinary
// end (the window library is in the middle of its start).
[[noreturn]] void Fail()
{
    if (!onX11) {
        // Elsewhere the library's own messages tell the reason.
        std::lock_guard<std::mutex> lock(heldMutex);
        for (const HeldMessage& message : held)
            PassOn(message);
        held.clear();
    }
    WriteError(failureText);
    ::_exit(windowdisplay::NoDisplayExitCode);
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        Fail();
    std::lock_guard<std::mutex> lock(heldMutex);
    held.push_back({type, context.file ? context.file : "", context.line, context.function ? context.function : "",
                    context.category ? context.category : "", text});
}

} // namespace

struct Guard::Watch {
    explicit Watch(Phase p) : phase(p) {}
    const Phase phase;
    std::mutex mutex;
    std::condition_variable wake;
    bool started = false;
    std::atomic<bool> over{false};  // started, for an ask of the server under way
    std::thread thread;

    // Asks the server as the check does, giving up once the start is over;
    // the lock is let go meanwhile. False where the start is over by then.
    bool Ask(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds bound, bool heedRequests,
             windowdisplay::Reach& reach)
    {
        lock.unlock();
        reach = windowdisplay::Answers(Clock::now() + bound, &over, heedRequests);
        lock.lock();
        return !started;
    }

    // On X11: asks the server again while the start takes long, and ends
    // the program at a request to end that the start cannot honour.
    void Run()
    {
        using windowdisplay::Reach;
        const std::chrono::milliseconds answerTime = std::chrono::seconds(windowdisplay::AnswerSeconds);
        // Later on a request is looked for less often: a second at most
        // passes with the ask.
        const std::chrono::milliseconds look{phase == Phase::Connect ? 100 : 250};
        std::unique_lock<std::mutex> lock(mutex);
        Clock::time_point askAt = phase == Phase::Connect ? Clock::now() + answerTime : Clock::time_point::max();
        bool requestSeen = false;
        Clock::time_point endAt = Clock::time_point::max();  // set at a request to end
        while (!started) {
            Reach reach = Reach::Connected;
            if (!requestSeen && windowdisplay::EndRequested()) {
                // Whether the program waits on a server that no longer
                // answers is asked at once: then the program ends now.
                // Else the start is left RequestGrace to be over, and the
                // program honours the request as always; later on, the
                // program honours it in its own time while the server
                // answers, which is asked again now and then.
                requestSeen = true;
                if (!Ask(lock, RequestAsk, false, reach))
                    break;
                if (reach != Reach::Connected)
                    ::_exit(0);
                if (phase == Phase::Connect)
                    endAt = Clock::now() + RequestGrace;
                else
                    askAt = Clock::now() + answerTime;
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (now >= endAt)
                ::_exit(0);
            if (endAt == Clock::time_point::max() && now >= askAt) {
                if (!Ask(lock, answerTime, phase == Phase::Connect, reach))
                    break;
                if (phase == Phase::Connect && (reach == Reach::NoServer || reach == Reach::NoAnswer))
                    Fail();
                if (phase == Phase::Running && reach != Reach::Connected)
                    ::_exit(0);
                // A request to end that came meanwhile is seen above.
                askAt = Clock::now() + answerTime;
                continue;
            }
            wake.wait_until(lock, std::min({askAt, endAt, now + look}));
        }
    }
};

Guard::Guard(int argc, char** argv, const std::string& program, const std::string& withoutWindow, Phase phase)
    : watch_(std::make_unique<Watch>(phase))
{
    onX11 = windowdisplay::StartsOnX11(argc, argv);
    if (onX11) {
        const char* display = std::getenv("DISPLAY");
        failureText =
            windowdisplay::Message(program, windowdisplay::NoServerProblem(display ? display : ""), withoutWindow);
    } else {
        const std::string platform = windowdisplay::ChosenPlatform(argc, argv);
        failureText = windowdisplay::Message(
            program,
            platform.empty() ? "the window library could not start on this desktop"
                             : "the window library could not start the window platform \"" + platform + "\"",
            withoutWindow);
    }
    if (phase == Phase::Connect) {
        {
            std::lock_guard<std::mutex> lock(heldMutex);
            held.clear();
        }
        previousHandler = qInstallMessageHandler(OnMessage);
    }
    if (onX11)
        watch_->thread = std::thread(&Watch::Run, watch_.get());
}

Guard::~Guard()
{
    Started();
}

void Guard::Started()
{
    {
        std::lock_guard<std::mutex> lock(watch_->mutex);
        if (watch_->started)
            return;
        watch_->started = true;
    }
    watch_->over.store(true);
    watch_->wake.notify_all();
    if (watch_->thread.joinable())
        watch_->thread.join();
    if (watch_->phase != Phase::Connect)
        return;
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> messages;
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages)
        PassOn(message);
    previousHandler = nullptr;
}

} // namespace windowstart
