// What a large automation call costs to read and answer: time and peak
// memory of reading a call file and running it to its written answer (file
// mode, no model jobs), each case in a fresh process of its own (getrusage,
// ru_maxrss: the process's peak resident memory; its peak before the read
// is taken off).
//
//   velcallread_bench [--runs N] [--case empty-8|empty-64|jobs-64|long-64]
//
// Cases: the call head, then empty lines up to 8 MiB and up to the bound of
// a call (automation::MaxCallBytes, 64 MiB): the worst case per byte, every
// line answered back in the full answer; a job list of 64 MiB of short rows
// ("501", each asking for the full answer); 64 MiB of rows of 1000
// characters in an answer group, sent back by a compact answer. Each case
// (or the one named) runs N times (3 by default); the medians are printed,
// with the memory a byte of the call costs.
//
// Not a test: the machine decides the figures. Run it on a quiet machine.
//
// Figures on the development machine (8 cores, shared with other builds
// and test runs while measured, so read them as rough), one run:
//   this program (read ms, answer ms, peak above the start, bytes a byte of
//   the call): empty-8 692, 191, 266 MB (33.3); empty-64 4362, 1181,
//   2114 MB (33.0); jobs-64 919, 1440, 580 MB (9.1); long-64 1026, 633,
//   142 MB (2.2). Most of the read of short lines is the first touch of
//   the list of lines (32 bytes a line, however short the line).
//   The whole program (veltrano fileautom offscreen, /usr/bin/time; seconds
//   to the answer file, seconds from SIGTERM to the end, peak of the whole
//   process): 8 MiB of empty lines before 26.5 s, 12.4 s, 1362 MB; after
//   0.7-3.7 s, 0.5-3.1 s, 312-321 MB. 64 MiB of empty lines before some
//   minutes (not run whole); after 5.4-15.8 s (load), 1.8-4.0 s, 2365 MB;
//   a SIGTERM at any moment before the answer ends it within 0.25 s, the
//   call kept. 8 MiB of "501" rows before 5.6 s, 4.6 s, 321 MB; after
//   2.0 s, 1.5 s, 128 MB. The answers are the same bytes.
#include "AutomationRun.h"
#include "ChildRuns.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long PeakKb()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr const char* Head = "VELTRANO DATA EXCHANGE\n1\n1\n";

// The case's call text, at most `bytes` long.
std::string MakeCall(const std::string& name)
{
    const std::size_t bound = name.find("-8") != std::string::npos ? std::size_t{8} << 20 : automation::MaxCallBytes;
    std::string call = Head;
    call.reserve(bound);
    if (name.rfind("empty", 0) == 0) {
        call.append(bound - call.size(), '\n');
        return call;
    }
    const std::string end = "[ ==== 999 ==== ]\n";
    if (name == "jobs-64") {
        call += "[ ==== 21 ==== ]\n";
        const std::string row = "501\n";
        while (call.size() + row.size() + end.size() <= bound)
            call += row;
    } else {
        call += "[ ==== 21 ==== ]\n502\n[ ==== 3001 ==== ]\n";
        const std::string row = std::string(999, 'x') + "\n";
        while (call.size() + row.size() + end.size() <= bound)
            call += row;
    }
    return call + end;
}

// Reads fileautomation/call1.dat of the folder and answers it; prints read
// ms, answer ms, peak kB above the start.
int Child(const std::string& folder)
{
    const long before = PeakKb();
    AutomationTransport transport(folder);
    transport.fileCallNumber = 1;
    CSVTiedosto callTable, log;
    callTable.stripFlag = 2;  // as the program's call table
    int jobRunning = 0, pass2Pending = 0;
    AutomationRunner runner(transport, callTable, jobRunning, pass2Pending, log);
    const auto start = Clock::now();
    std::vector<std::string> call;
    if (transport.ReadAutomationCall(call) != 1) {
        std::fprintf(stderr, "the call was not read\n");
        return 1;
    }
    const auto read = Clock::now();
    runner.TakeFirstCall(std::move(call));
    runner.StartWithFirstCall();
    const auto answered = Clock::now();
    if (!fs::exists(fs::path(folder) / "fileautomation" / "answer1.dat")) {
        std::fprintf(stderr, "no answer was written\n");
        return 1;
    }
    std::printf("%.3f %.3f %ld\n", Ms(read - start), Ms(answered - read), PeakKb() - before);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return Child(argv[2]);
    int runs = 3;
    std::vector<std::string> cases = {"empty-8", "empty-64", "jobs-64", "long-64"};
    if (!childruns::ReadOptions(argc, argv, runs, cases))
        return 2;
    const std::string self = childruns::SelfPath();
    if (self.empty()) {
        std::fprintf(stderr, "cannot find this program\n");
        return 1;
    }
    const fs::path root = fs::temp_directory_path() / ("velcallread." + std::to_string(::getpid()));
    std::printf("median of %d fresh processes\n", runs);
    int status = 0;
    for (const std::string& name : cases) {
        const fs::path folder = root / name;
        const std::string call = MakeCall(name);
        std::vector<std::vector<double>> figures(3);  // read ms, answer ms, peak kB
        for (int r = 0; r < runs; ++r) {
            // Each run answers (and removes) its call: it is written anew.
            fs::create_directories(folder / "fileautomation");
            fs::remove(folder / "fileautomation" / "answer1.dat");
            std::ofstream(folder / "fileautomation" / "call1.dat", std::ios::binary) << call;
            if (!childruns::AddFigures("'" + self + "' --child '" + folder.string() + "'", figures))
                break;
        }
        if (figures[0].size() != static_cast<std::size_t>(runs)) {
            std::printf("%-9s failed\n", name.c_str());
            status = 1;
            continue;
        }
        const double peakMb = childruns::Median(figures[2]) / 1024.0;
        std::printf("%-9s %6.1f MiB call: read %8.1f ms, answer %8.1f ms, peak %7.1f MB (%.1f bytes a byte)\n",
                    name.c_str(), static_cast<double>(call.size()) / (1 << 20), childruns::Median(figures[0]),
                    childruns::Median(figures[1]), peakMb,
                    childruns::Median(figures[2]) * 1024.0 / static_cast<double>(call.size()));
    }
    std::error_code error;
    fs::remove_all(root, error);
    return status;
}
