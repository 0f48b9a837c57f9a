// The first frame model of a process against the steady ones: reading the
// model text of a continuous beam (2,000 elements, 30 load cases by
// default), and reading, solving and writing every result of it, timed in
// a fresh process and then again for new models in the same process. The
// first model pays for every page of fresh memory it touches; the aim is a
// first read within twice the steady one.
//
//   velfirstread_bench [--runs N] [--elements E] [--cases C]
//
// Each run starts this program afresh (--child MODE FILE E C); it prints
// the first time and the median of the steady ones, and the medians of all
// runs are reported with their ratio. Modes: "file" reads the model file,
// "lines" the model as a line list (as the analysis hands it over; the
// list is made before the timing), "all" reads the file, solves and writes
// every result.
//
// Not a test: the machine's load decides the figures. Run it on a quiet
// machine, side by side with the build it is compared with.
//
// Figures on the development machine (a virtual machine whose first touch
// of a small page costs 10-25 us, of a huge page far less per byte), first
// vs steady in ms, 2,000 elements and 30 load cases:
//   before one-block reading and kept memory (a program of its own, one
//   process): file 42.6 vs 2.0, lines 27.2 vs 7.9, all 117 vs 12.7
//   after (this benchmark, median of 5): file 4.80 vs 2.42 (1.98), lines
//   4.11 vs 2.17 (1.90), all 57.4 vs 25.3 (2.27; the first solve still
//   takes fresh memory of its own)
//   with every large list of the solver in kept memory too: all 27-37 vs
//   18.6-19.4 (1.4-1.9; the steady solve 7 ms instead of 14, as it no
//   longer maps fresh memory for every model)
#include "ChildRuns.h"
#include "ContinuousBeam.h"
#include "FEM_kaikki.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int SteadyModels = 5;

int Child(const std::string& mode, const std::string& file, int elements, int cases)
{
    std::vector<std::string> lines;
    if (mode == "lines")
        lines = beam::continuousBeam(elements, cases);
    std::vector<double> results;
    if (mode == "all")
        results.assign(static_cast<std::size_t>(cases) *
                           (static_cast<std::size_t>(elements) * 24 +
                            static_cast<std::size_t>(elements / beam::ElementsPerSpan + 1) * 6),
                       0.0);
    std::vector<double> times;
    for (int k = 0; k <= SteadyModels; ++k) {
        const auto start = Clock::now();
        FEM_kaikki model;
        if (mode == "lines")
            model.LoadText("", &lines, 1);
        else
            model.LoadText(file, nullptr, 1);
        if (model.nodes.rowCount != elements + 1) {
            std::fprintf(stderr, "the model was not read\n");
            return 1;
        }
        if (mode == "all") {
            if (model.Solve() != 1) {
                std::fprintf(stderr, "the model did not solve\n");
                return 1;
            }
            beam::writeAllResults(model, elements, cases, results);
        }
        times.push_back(Ms(Clock::now() - start));
    }
    std::printf("%.3f %.3f\n", times[0], childruns::Median(std::vector<double>(times.begin() + 1, times.end())));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--child") == 0)
        return Child(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    int runs = 5, elements = 2000, cases = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--runs")
            runs = std::max(1, value);
        else if (option == "--elements")
            elements = std::max(20, value);
        else if (option == "--cases")
            cases = std::max(1, value);
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--elements E] [--cases C]\n", argv[0]);
            return 2;
        }
    }
    const std::string self = childruns::SelfPath();
    if (self.empty()) {
        std::fprintf(stderr, "cannot find this program\n");
        return 1;
    }
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("velfirstread." + std::to_string(::getpid())))
                                   .string();
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/beam.dat";
    {
        FILE* out = std::fopen(file.c_str(), "w");
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        for (const std::string& line : beam::continuousBeam(elements, cases))
            std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
    std::printf("continuous beam of %d elements, %d load cases; median of %d fresh processes\n", elements, cases,
                runs);
    int status = 0;
    for (const char* mode : {"file", "lines", "all"}) {
        std::vector<std::vector<double>> figures(2);  // first, steady
        for (int r = 0; r < runs; ++r) {
            const std::string command = "'" + self + "' --child " + mode + " '" + file + "' " +
                                        std::to_string(elements) + " " + std::to_string(cases);
            if (!childruns::AddFigures(command, figures))
                status = 1;
        }
        const double f = childruns::Median(figures[0]), s = childruns::Median(figures[1]);
        std::printf("%-6s first %8.2f ms  steady %8.2f ms  ratio %5.2f\n",
                    std::strcmp(mode, "all") == 0 ? "all" : mode, f, s, s > 0.0 ? f / s : 0.0);
    }
    std::filesystem::remove_all(folder);
    return status;
}
