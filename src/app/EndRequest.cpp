#include "EndRequest.h"

#include "OwnedFiles.h"
#include "StopRequest.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace endrequest {

namespace {

std::atomic<int> requested{0};
int wakeRead = -1;
int wakeWrite = -1;

void OnSignal(int)
{
    const int saved = errno;
    requested.store(1);
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
    }
    errno = saved;
}

void EndNow(int)
{
    ownedfiles::RemoveAll();
    ::_exit(0);
}

void Handle(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : stoprequest::EndSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

int Install()
{
    if (wakeRead < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead = fds[0];
            wakeWrite = fds[1];
        }
    }
    Handle(OnSignal);
    // The long reads and walks below the program ask it too.
    stoprequest::SetCheck(&Pending);
    // The program that this one replaced may have held them back (a request
    // made while it handed this program its place): from here on they are
    // noted.
    stoprequest::TakeHeld();
    return wakeRead;
}

bool Pending()
{
    return requested.load() != 0;
}

bool EndAtOnce()
{
    Handle(EndNow);
    return Pending();
}

void Drain()
{
    if (wakeRead < 0)
        return;
    char buffer[64];
    while (::read(wakeRead, buffer, sizeof buffer) > 0) {
    }
}

} // namespace endrequest
