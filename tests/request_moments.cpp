// Preloaded into a program under test (LD_PRELOAD) to ask it to end at one
// chosen moment of its run, the same moment at every run. The moments are
// those at which a request to end may change hands: each change of the
// disposition of SIGTERM or SIGINT (whichever library makes it: the
// program, a window platform plugin putting a handler of its own in place
// or taking it down) and each replacement of the program by exec. At the
// moment numbered REQUEST_MOMENT_AT (counted from 1 over the whole run,
// across the replacements: the count so far travels in the environment as
// REQUEST_MOMENT_SEEN) the process sends itself the signal whose
// disposition just changed (SIGTERM before an exec), as another program
// would send it. Each moment up to then is noted in the file
// REQUEST_MOMENT_LOG, the chosen one with "(request sent)".
#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Counts one moment and notes it (its number and what it is); true where
// it is the chosen one, which the note says.
bool ChosenMoment(const char* what)
{
    const char* at = std::getenv("REQUEST_MOMENT_AT");
    if (!at)
        return false;
    const char* seenText = std::getenv("REQUEST_MOMENT_SEEN");
    const long seen = (seenText ? std::strtol(seenText, nullptr, 10) : 0) + 1;
    ::setenv("REQUEST_MOMENT_SEEN", std::to_string(seen).c_str(), 1);
    const bool chosen = seen == std::strtol(at, nullptr, 10);
    if (const char* log = std::getenv("REQUEST_MOMENT_LOG")) {
        const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            char line[200];
            const int n = std::snprintf(line, sizeof line, "moment %ld in %d: %s%s\n", seen,
                                        static_cast<int>(::getpid()), what, chosen ? " (request sent)" : "");
            if (n > 0)
                [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<size_t>(n));
            ::close(fd);
        }
    }
    return chosen;
}

} // namespace

extern "C" int sigaction(int signal, const struct sigaction* action, struct sigaction* before)
{
    using Real = int (*)(int, const struct sigaction*, struct sigaction*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "sigaction"));
    const int result = real(signal, action, before);
    if (result == 0 && action && (signal == SIGTERM || signal == SIGINT)) {
        const bool handler = (action->sa_flags & SA_SIGINFO) != 0 || action->sa_handler != SIG_DFL;
        if (ChosenMoment(signal == SIGTERM ? (handler ? "SIGTERM handled" : "SIGTERM by default")
                                           : (handler ? "SIGINT handled" : "SIGINT by default")))
            ::kill(::getpid(), signal);
    }
    return result;
}

extern "C" int execv(const char* path, char* const argv[])
{
    using Real = int (*)(const char*, char* const[]);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "execv"));
    if (ChosenMoment("exec"))
        ::kill(::getpid(), SIGTERM);
    return real(path, argv);
}
