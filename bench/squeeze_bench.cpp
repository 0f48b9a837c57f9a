// Runs a command while this program holds all but a given amount of the
// machine's available memory (MemAvailable), every page of it touched, so
// that the command runs as it would beside another program holding most of
// the memory: its fresh pages must then be found and cleared by the system
// under pressure.
//
//   velsqueeze_bench [--free-mb 1024] [--max-seconds 900] -- COMMAND ARGS...
//
// e.g. velsqueeze_bench -- build/bench/velmodel_bench
//          --benchmark_filter=BM_OpenFileWithManyLoads
//
// The memory is held only while the command runs: it goes back when this
// program ends, whichever way it ends (the command's end, a signal, the
// time limit, which kills the command). An out-of-memory kill takes this
// program first (its score is raised to the highest), never the command or
// another program. The memory is taken in steps while more than the given
// amount is still available, so that others allocating meanwhile are left
// their share.
//
// Figures on the development machine (24 GB, 1 GB left free), ms:
//                                        quiet          1 GB free
//   BM_OpenFileWithManyLoads 20k/200k
//     before                             22.2 / 271     30.7 / 1194
//     after                              16.4 / 153     15.2 / 154
//   BM_LoadSolveAndWriteAllResults 10k/20k
//     before                             274 / 323      173 / 902
//     after                              226 / 390      141 / 326
// (Before: the figures of the report that asked for kept memory; the
// machine's load moves them by a third either way.)
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr long long MB = 1024LL * 1024LL;
constexpr std::size_t Step = 64u << 20;

pid_t child = -1;

// MemAvailable in bytes, or -1.
long long Available()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long value = 0;
    std::string unit;
    while (in >> key >> value) {
        std::getline(in, unit);
        if (key == "MemAvailable:")
            return value * 1024LL;
    }
    return -1;
}

void SetOomScore(const char* value)
{
    std::ofstream out("/proc/self/oom_score_adj");
    out << value;
}

void Stop(int)
{
    if (child > 0)
        ::kill(child, SIGKILL);
    ::_exit(124);
}

} // namespace

int main(int argc, char** argv)
{
    long long freeMb = 1024;
    unsigned maxSeconds = 900;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--free-mb") == 0 && i + 1 < argc)
            freeMb = std::atoll(argv[++i]);
        else if (std::strcmp(argv[i], "--max-seconds") == 0 && i + 1 < argc)
            maxSeconds = static_cast<unsigned>(std::atoi(argv[++i]));
        else
            break;
    }
    if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc || freeMb < 256 || maxSeconds == 0) {
        std::fprintf(stderr, "usage: %s [--free-mb N (at least 256)] [--max-seconds S] -- COMMAND ARGS...\n",
                     argv[0]);
        return 2;
    }
    char** command = argv + i + 1;

    SetOomScore("1000");
    std::signal(SIGALRM, Stop);
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::signal(SIGHUP, Stop);
    ::alarm(maxSeconds);

    // Held in steps while more than the amount is available.
    std::vector<void*> held;
    long long total = 0;
    for (;;) {
        const long long available = Available();
        if (available < 0 || available - static_cast<long long>(Step) < freeMb * MB)
            break;
        void* block = ::mmap(nullptr, Step, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            break;
        // Every page written, so that each is memory of its own.
        if (::madvise(block, Step, 23 /* MADV_POPULATE_WRITE */) != 0)
            for (std::size_t k = 0; k < Step; k += 4096)
                static_cast<volatile char*>(block)[k] = 1;
        held.push_back(block);
        total += static_cast<long long>(Step);
    }
    std::fprintf(stderr, "velsqueeze_bench: holding %lld MB; %lld MB available\n", total / MB, Available() / MB);

    child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        // The command ends with this program; it keeps the usual score.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        SetOomScore("0");
        std::signal(SIGALRM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        ::execvp(command[0], command);
        std::perror(command[0]);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return 1;
    for (void* block : held)
        ::munmap(block, Step);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
