// Start-up speed of the whole program, as a calling program sees it: the
// time from starting veltrano for file automation to the moment its first
// answer file is there, and to the end of the process. Each run writes the
// first call into a fresh program folder (a copy of the shipped data, named
// by VELTRANO_HOME), starts the program offscreen, waits for the answer and
// the close, and the medians of all runs are reported.
//
//   velstartup_bench [--runs N] [--call plain|design] [--cache cold|warm|both] [--program PATH] [--display]
//   velstartup_bench --window [--runs N]      (needs DISPLAY, best an Xvfb)
//
// "plain" answers the call without any job but the answer and the close;
// "design" sets up a C24 floor beam, designs it (job 1) and queries its
// utilisation first. The cache is the user's cache folder, where the
// start-up check keeps its pass: "cold" starts without it (the data folder
// is checked at every start), "warm" with the pass of earlier starts;
// "both" (the default) measures the one series and then the other. The
// processor time of the run is also told in two parts: up to the moment the
// answer is there, and after it (the close). The program runs offscreen,
// or with --display on the display that DISPLAY names (where the status
// text of a call that closes the program goes to the clipboard manager, when
// one runs; give the display a window manager, so that the X server does
// not reset between runs when its last client leaves).
// --window measures an interactive start instead: the
// time until the main window is mapped on the display (the first window
// mapped; with no window manager, as on an Xvfb of its own); the program
// is then ended.
//
// Not a test: the machine's load decides the figures. Run it on a quiet
// machine, side by side with the build it is compared with.
#include "ShippedCopy.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef VELTRANO_BENCH_XCB
#include <xcb/xcb.h>
#endif

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* const PlainCall = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Start-up bench\n"
                              "[ ==== 21 ==== ]\n501\n999\n[ ==== 301 ==== ]\n1\n[ ==== 999 ==== ]\n";

const char* const DesignCall = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Start-up bench\n"
                               "[ ==== 21 ==== ]\n101\n1\n301\n502\n999\n"
                               "[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n"
                               "[ ==== 301 ==== ]\n3\n11\n[ ==== 999 ==== ]\n";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void Report(const char* what, const std::vector<double>& v)
{
    if (v.empty()) {
        std::printf("%-28s no result\n", what);
        return;
    }
    std::printf("%-28s median %7.1f ms   min %7.1f   max %7.1f   (%zu runs)\n", what, Median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), v.size());
}

// Starts the program with the given extra environment; -1 when it could not.
pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& set : environment)
            if (entry.compare(0, set.find('=') + 1, set, 0, set.find('=') + 1) == 0)
                replaced = true;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The program's own messages on standard error would only mix with the
    // figures.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed != 0 ? -1 : pid;
}

// Waits for the process to end; false after the timeout (it is then
// killed). cpuMs, when given, receives the processor time the process used
// (user and system), which a busy machine changes less than the wall time.
bool WaitForExit(pid_t pid, Clock::time_point deadline, double* cpuMs = nullptr)
{
    while (Clock::now() < deadline) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            if (cpuMs)
                *cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// The processor time that the running process has used so far, in ms; -1
// when it cannot be read. Two readings that both fall short of it are
// taken, and the larger: the time of the whole process (every thread, those
// ended included) in clock ticks, cut to a whole tick, and the time of its
// threads still running, to the nanosecond. The time after the answer, the
// rest of the run's time, is thus never told short.
double CpuSoFar(pid_t pid)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream in(proc + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    // After the command's name: state (field 3) ... utime (14), stime (15).
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size() && fields.size() < 13) {
        const auto end = text.find(' ', at);
        fields.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    if (fields.size() < 13)
        return -1.0;
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    const double whole = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * 1e3 / ticks;
    double threads = 0.0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task", ec)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ns = 0.0;
        if (schedstat >> ns)
            threads += ns * 1e-6;
    }
    return std::max(whole, threads);
}

double Mean(const std::vector<double>& v)
{
    double sum = 0.0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

// The figures of a series of runs.
struct Series {
    std::vector<double> answered, ended, cpu, cpuBefore, cpuAfter;
    std::string firstAnswer;
};

// Whether the program runs on the display of DISPLAY instead of offscreen.
bool onDisplay = false;

// One start for file automation in the program folder; false when the
// program could not be started at all.
bool AutomationRun(const std::string& program, const std::filesystem::path& folder, const std::string& call,
                   const std::string& cache, int run, Series& series)
{
    const std::filesystem::path calls = folder / "fileautomation";
    std::error_code ec;
    std::filesystem::remove_all(calls, ec);
    std::filesystem::create_directories(calls);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("VeltranoRunning", 0) == 0)
            std::filesystem::remove(entry.path(), ec);
    {
        std::ofstream out(calls / "call.tmp", std::ios::binary);
        out << call;
    }
    std::filesystem::rename(calls / "call.tmp", calls / "call1.dat");
    const std::filesystem::path answer = calls / "answer1.dat";

    const Clock::time_point start = Clock::now();
    std::vector<std::string> environment{"VELTRANO_HOME=" + folder.string(), "XDG_CACHE_HOME=" + cache};
    if (!onDisplay)
        environment.push_back("QT_QPA_PLATFORM=offscreen");
    const pid_t pid = Start(program, {"fileautom"}, environment);
    if (pid < 0) {
        std::fprintf(stderr, "The program %s could not be started: %s\n", program.c_str(), std::strerror(errno));
        return false;
    }
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    bool found = false;
    double cpuAtAnswer = -1.0;
    while (Clock::now() < deadline) {
        if (std::filesystem::exists(answer, ec)) {
            found = true;
            cpuAtAnswer = CpuSoFar(pid);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const Clock::time_point answerTime = Clock::now();
    double cpuMs = 0.0;
    const bool exited = WaitForExit(pid, deadline, &cpuMs);
    const Clock::time_point endTime = Clock::now();
    if (!found) {
        std::fprintf(stderr, "Run %d: no answer within 30 s\n", run + 1);
        return true;
    }
    series.answered.push_back(Ms(answerTime - start));
    if (exited) {
        series.ended.push_back(Ms(endTime - start));
        series.cpu.push_back(cpuMs);
        if (cpuAtAnswer >= 0.0) {
            series.cpuBefore.push_back(cpuAtAnswer);
            series.cpuAfter.push_back(std::max(0.0, cpuMs - cpuAtAnswer));
        }
    }
    if (series.firstAnswer.empty()) {
        std::ifstream in(answer, std::ios::binary);
        series.firstAnswer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return true;
}

// The runs with the start-up check's kept pass (the user's cache folder, a
// temporary one here): "cold" empties it before each run, so that every
// start checks the data folder; "warm" fills it first with starts that are
// not measured, so that every measured start takes the pass.
int AutomationRuns(const std::string& program, int runs, const std::string& callKind, const std::string& cacheKind)
{
    ShippedCopy home;
    const std::filesystem::path folder = std::filesystem::path(home.executable()).parent_path();
    std::string cache = (std::filesystem::temp_directory_path() / "velbench-cache-XXXXXX").string();
    if (::mkdtemp(cache.data()) == nullptr) {
        std::fprintf(stderr, "No temporary folder for the cache: %s\n", std::strerror(errno));
        return 1;
    }
    struct Remove {
        std::string folder;
        ~Remove()
        {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } removeCache{cache};
    const std::string call = callKind == "design" ? DesignCall : PlainCall;
    int status = 0;
    for (const std::string kind : {"cold", "warm"}) {
        if (cacheKind != "both" && cacheKind != kind)
            continue;
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
        Series series;
        if (kind == "warm") {
            // The data folder's files must lie still for a moment before a
            // pass is kept, and the first close adds the project list.
            Series warmUp;
            for (int run = 0; run < 2; ++run) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (!AutomationRun(program, folder, call, cache, run, warmUp))
                    return 1;
            }
        }
        for (int run = 0; run < runs; ++run) {
            if (kind == "cold")
                std::filesystem::remove_all(cache, ec);
            if (!AutomationRun(program, folder, call, cache, run, series))
                return 1;
        }
        std::printf("%s call, %s cache of the start-up check, program %s\n", callKind.c_str(), kind.c_str(),
                    program.c_str());
        Report("first answer after start", series.answered);
        Report("process ended after start", series.ended);
        Report("processor time of the run", series.cpu);
        if (!series.cpuBefore.empty())
            std::printf("%-28s mean %7.1f ms before the answer, %7.1f ms after it\n", "processor time",
                        Mean(series.cpuBefore), Mean(series.cpuAfter));
        if (series.answered.empty())
            status = 1;
        if (kind == cacheKind || kind == "warm")
            std::printf("-- first answer --\n%s", series.firstAnswer.c_str());
    }
    return status;
}

#ifdef VELTRANO_BENCH_XCB
// Watches the display for the first top-level window mapped after Watch();
// with no window manager on the display (Xvfb) every top-level window is a
// child of the root.
class MapWatch {
public:
    MapWatch()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        ok_ = true;
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    bool ok() const { return ok_; }
    // Drops the events so far.
    void Clear()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_))
            std::free(e);
    }
    // Waits for a window to be mapped; false at the deadline.
    bool WaitForMap(Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                std::free(e);
                if (mapped)
                    return true;
            }
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, 5);
        }
        return false;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    bool ok_ = false;
};

int WindowRuns(const std::string& program, int runs)
{
    MapWatch watch;
    if (!std::getenv("DISPLAY") || !watch.ok()) {
        std::fprintf(stderr, "--window needs a display (DISPLAY), best an Xvfb of its own\n");
        return 1;
    }
    ShippedCopy home;
    const std::string folder = std::filesystem::path(home.executable()).parent_path().string();
    std::vector<double> mapped;
    for (int run = 0; run < runs; ++run) {
        watch.Clear();
        const Clock::time_point start = Clock::now();
        const pid_t pid = Start(program, {}, {"VELTRANO_HOME=" + folder});
        if (pid < 0) {
            std::fprintf(stderr, "The program %s could not be started: %s\n", program.c_str(), std::strerror(errno));
            return 1;
        }
        const bool found = watch.WaitForMap(start + std::chrono::seconds(30));
        const Clock::time_point mapTime = Clock::now();
        kill(pid, SIGTERM);
        if (!WaitForExit(pid, Clock::now() + std::chrono::seconds(10)))
            std::fprintf(stderr, "Run %d: the program did not end on SIGTERM and was killed\n", run + 1);
        if (found)
            mapped.push_back(Ms(mapTime - start));
    }
    std::printf("interactive start, program %s\n", program.c_str());
    Report("main window mapped after start", mapped);
    return mapped.empty() ? 1 : 0;
}
#else
int WindowRuns(const std::string&, int)
{
    std::fprintf(stderr, "--window needs the benchmark built with the xcb library\n");
    return 1;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    std::string program = VELTRANO_PROGRAM;
    std::string callKind = "plain";
    std::string cacheKind = "both";
    int runs = 20;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--call" && i + 1 < argc)
            callKind = argv[++i];
        else if (a == "--cache" && i + 1 < argc)
            cacheKind = argv[++i];
        else if (a == "--program" && i + 1 < argc)
            program = std::filesystem::absolute(argv[++i]).string();
        else if (a == "--window")
            window = true;
        else if (a == "--display")
            onDisplay = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--call plain|design] [--cache cold|warm|both] [--program PATH] "
                         "[--display] [--window]\n",
                         argv[0]);
            return 2;
        }
    }
    if (callKind != "plain" && callKind != "design") {
        std::fprintf(stderr, "--call is plain or design\n");
        return 2;
    }
    if (cacheKind != "cold" && cacheKind != "warm" && cacheKind != "both") {
        std::fprintf(stderr, "--cache is cold, warm or both\n");
        return 2;
    }
    return window ? WindowRuns(program, runs) : AutomationRuns(program, runs, callKind, cacheKind);
}
