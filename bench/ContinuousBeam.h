// The frame-model text of the solver benchmarks: a continuous beam of many
// elements on a support every ElementsPerSpan elements, with load cases of
// pattern loads (a uniform load on every other span, by turns).
#pragma once

#include "FEM_kaikki.h"

#include <string>
#include <vector>

namespace beam {

constexpr int ElementsPerSpan = 20;
constexpr double ElementLength = 100.0;  // mm

inline std::vector<std::string> continuousBeam(int elements, int loadCases)
{
    std::vector<std::string> text;
    text.push_back("[ ==== 101 ==== ]");
    for (int i = 0; i <= elements; ++i)
        text.push_back(std::to_string(i + 1) + ";" + std::to_string(i * ElementLength) + ";0;0");
    text.push_back("[ ==== 201 ==== ]");
    for (int i = 1; i <= elements; ++i)
        text.push_back(std::to_string(i) + ";" + std::to_string(i) + ";" + std::to_string(i + 1) +
                       ";1;1;6111111;6111111;0;0;0");
    text.push_back("[ ==== 301 ==== ]");
    int support = 0;
    for (int i = 0; i <= elements; i += ElementsPerSpan)
        text.push_back(std::to_string(++support) + ";" + std::to_string(i + 1) + ";" +
                       (i == 0 ? "6111100" : "6011100") + ";0;0;0;0;0;0");
    text.push_back("[ ==== 401 ==== ]");
    int load = 0;
    for (int c = 1; c <= loadCases; ++c)
        for (int i = 1; i <= elements; ++i) {
            const int span = (i - 1) / ElementsPerSpan;
            if ((span + c) % 2 == 0)
                text.push_back(std::to_string(++load) + ";" + std::to_string(c) + ";2;2;" +
                               std::to_string(i) + ";2;-" + std::to_string(1.0 + 0.01 * c) +
                               ";0;0;-1");
        }
    text.push_back("[ ==== 501 ==== ]");
    text.push_back("1;1;11000;690;1;1;1;1;1;1;1;1");
    text.push_back("[ ==== 601 ==== ]");
    text.push_back("2;1;66666666.7;16666666.7;45800000;20000;0;16666.7;16666.7;0;0;0");
    text.push_back("[ ==== 999 ==== ]");
    return text;
}

// Every result of the solved beam, as the design checks and the result
// pages read them: the end displacements and end forces of every member
// and the reactions of every support in every load case, written into the
// table (24 values a member and 6 a support for every case).
inline void writeAllResults(const FEM_kaikki& model, int elements, int loadCases, std::vector<double>& results)
{
    const int supports = elements / ElementsPerSpan + 1;
    double* out = results.data();
    for (int c = 1; c <= loadCases; ++c) {
        for (int m = 1; m <= elements; ++m) {
            model.MemberEndDisplacements(m, c, out, nullptr);
            model.MemberEndForces(m, c, out + 12, nullptr);
            out += 24;
        }
        for (int s = 1; s <= supports; ++s) {
            model.SupportReactions(s, c, out);
            out += 6;
        }
    }
}

} // namespace beam
