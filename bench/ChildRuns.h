// Benchmarks that time each run in a fresh process of their own: they start
// themselves again as a child, which prints its figures on one line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace childruns {

// This program's path, for starting it again; "" when it cannot be found.
inline std::string SelfPath()
{
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
}

// Runs the command and adds the numbers it prints, one to each column (as
// many as there are columns); false, and nothing added, when it printed
// fewer.
inline bool AddFigures(const std::string& command, std::vector<std::vector<double>>& columns)
{
    std::vector<double> figures(columns.size());
    FILE* child = ::popen(command.c_str(), "r");
    bool read = child != nullptr;
    for (std::size_t i = 0; read && i < figures.size(); ++i)
        read = std::fscanf(child, "%lf", &figures[i]) == 1;
    if (child)
        ::pclose(child);
    if (!read)
        return false;
    for (std::size_t i = 0; i < figures.size(); ++i)
        columns[i].push_back(figures[i]);
    return true;
}

// Reads the options every such benchmark takes: "--runs N" (how many fresh
// processes a case is run in; the median is shown) and "--case NAME" (one
// of cases, which then holds it alone). False, with the usage said on the
// error output, for anything else.
inline bool ReadOptions(int argc, char** argv, int& runs, std::vector<std::string>& cases)
{
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        const bool known = option == "--runs" || (option == "--case" && i + 1 < argc &&
                                                   std::find(cases.begin(), cases.end(), argv[i + 1]) != cases.end());
        if (!known || i + 1 >= argc) {
            std::string names;
            for (const std::string& name : cases)
                names += (names.empty() ? "" : "|") + name;
            std::fprintf(stderr, "usage: %s [--runs N] [--case %s]\n", argv[0], names.c_str());
            return false;
        }
        if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else
            cases = {argv[i + 1]};
    }
    return true;
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace childruns
