// What the report generator's files cost to read: time and peak memory of
// loading a script and running its entry group, each case in a fresh
// process of its own (getrusage, ru_maxrss: the process's peak resident
// memory; its peak before the load is taken off).
//
//   velscriptread_bench [--runs N] [--case empty-x1|empty-x3|shipped]
//
// Cases: a script that includes one file at the generator's bound
// (textfile::LargestFileBound, 64 MiB) of empty lines, the worst case per
// byte; the same with three such includes; the shipped script over the
// report data of a floor beam design (the test fixture results.dat). Each
// case (or the one named) runs N times (3 by default); the medians are
// printed, with the memory a byte of the files read costs (for files of a
// megabyte and more; below, the run's own tables make the most of it).
//
// Not a test: the machine decides the figures. Run it on a quiet machine.
//
// Figures on the development machine (8 cores shared with other builds),
// median of 3 (before: one run of the large case), peak above the start:
//   lines held as a string each (before): one include of empty lines:
//   load 22.9 s, 4296 MB (64.0 bytes a byte); three includes not run (some
//   13 GB); the shipped script: load 1.5 ms, run 4.9 ms, 1.4 MB
//   one block of text a file (after): one include of empty lines: load
//   0.5 s, 213 MB (3.2 bytes a byte); three: load 1.9 s, 636 MB (3.2); the
//   shipped script: load 1.4 ms, run 4.7 ms, 1.4 MB
//   The generator itself (folivex under /usr/bin/time, whole process): one
//   include of empty lines 25.7 s and 4.21 GB before, 0.9-2.5 s and 235 MB
//   after; a floor beam's design report 0.3-0.6 s and 31 MB both.
#include "ChildRuns.h"
#include "ReportInterpreter.h"
#include "textfile.h"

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

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The case's folder: its printout.dat and the files it includes; the bytes
// of them all.
std::uintmax_t MakeCase(const std::string& name, const fs::path& folder)
{
    fs::create_directories(folder);
    std::string script = "[ ==== 1 ==== ]\n101;0\n[ ==== 100 ==== ]\n";
    if (name == "shipped") {
        for (const char* file : {"printout.dat", "layout.dat"})
            fs::copy_file(fs::path(VELTRANO_SOURCE_DATA) / "Folivex" / file, folder / file,
                          fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(VELTRANO_FIXTURES) / "folivex" / "results.dat", folder / "results.dat",
                      fs::copy_options::overwrite_existing);
    } else {
        const int includes = name == "empty-x3" ? 3 : 1;
        const std::string empty(textfile::LargestFileBound, '\n');
        for (int i = 1; i <= includes; ++i) {
            const std::string file = "empty" + std::to_string(i) + ".dat";
            Write(folder / file, empty);
            script += file + ";E" + std::to_string(i) + "\n";
        }
        Write(folder / "printout.dat", script + "[ ==== 201 ==== ]\nn = 1\n");
    }
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        bytes += entry.file_size();
    return bytes;
}

// Loads and runs the case's script; prints load ms, run ms, peak kB above
// the start.
int Child(const std::string& folder)
{
    textfile::setMostFileBytes(textfile::LargestFileBound);
    const long before = PeakKb();
    const auto start = Clock::now();
    folivex::Qeltulkki interp(folder + "/folivex");
    interp.LoadMain(folder + "/printout.dat");
    const auto loaded = Clock::now();
    const folivex::RecordingSwitches all{1, 1, 1, 1, 1};
    interp.RunGroup(201, &all);
    const auto ran = Clock::now();
    if (!interp.loadError.empty() || !interp.runError.empty()) {
        std::fprintf(stderr, "%s%s\n", interp.loadError.c_str(), interp.runError.c_str());
        return 1;
    }
    std::printf("%.3f %.3f %ld\n", Ms(loaded - start), Ms(ran - loaded), PeakKb() - before);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return Child(argv[2]);
    int runs = 3;
    std::vector<std::string> cases = {"empty-x1", "empty-x3", "shipped"};
    if (!childruns::ReadOptions(argc, argv, runs, cases))
        return 2;
    const std::string self = childruns::SelfPath();
    if (self.empty()) {
        std::fprintf(stderr, "cannot find this program\n");
        return 1;
    }
    const fs::path root = fs::temp_directory_path() / ("velscriptread." + std::to_string(::getpid()));
    std::printf("median of %d fresh processes\n", runs);
    int status = 0;
    for (const std::string& name : cases) {
        const fs::path folder = root / name;
        const std::uintmax_t bytes = MakeCase(name, folder);
        std::vector<std::vector<double>> figures(3);  // load ms, run ms, peak kB
        for (int r = 0; r < runs; ++r)
            if (!childruns::AddFigures("'" + self + "' --child '" + folder.string() + "'", figures))
                status = 1;
        using childruns::Median;
        const double peak = Median(figures[2]) * 1024.0;
        std::printf("%-9s files %10ju bytes  load %9.1f ms  run %7.1f ms  peak %8.1f MB", name.c_str(), bytes,
                    Median(figures[0]), Median(figures[1]), peak / 1e6);
        if (bytes >= (std::uintmax_t{1} << 20))
            std::printf("  %5.1f bytes a byte", peak / static_cast<double>(bytes));
        std::printf("\n");
        fs::remove_all(folder);
    }
    fs::remove_all(root);
    return status;
}
