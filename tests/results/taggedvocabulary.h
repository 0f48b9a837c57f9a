// A printout vocabulary in which every text is its own address: row r of
// group g reads «Pg.r». Result texts written with it show exactly which
// text landed where, and stay the same when the shipped wording changes.
#pragma once

#include "KieliSanasto.h"

#include <string>
#include <utility>
#include <vector>

namespace resultstest {

// (group, rows) of the printout texts the result-text sections read.
inline std::vector<std::pair<int, int>> ResultTextGroups()
{
    return {{101, 2},  {140, 3},  {141, 22}, {142, 2},  {146, 10}, {147, 4},  {148, 20}, {149, 4},
            {150, 9},  {151, 9},  {152, 1},  {153, 6},  {154, 29}, {155, 10}, {156, 6},  {157, 1},
            {158, 6},  {181, 12}, {211, 4},  {242, 4},  {250, 1},  {251, 18}, {252, 12}, {253, 3},
            {254, 6},  {1012, 6}, {1021, 1}};
}

// (group, rows) of the printout texts the structure, loads and combinations
// sections and the design page's property list read.
inline std::vector<std::pair<int, int>> SectionTextGroups()
{
    return {{101, 2},  {121, 14}, {122, 9},  {123, 1},  {124, 17}, {125, 15}, {126, 6},  {127, 15},
            {128, 6},  {129, 7},  {130, 11}, {131, 27}, {132, 10},  {133, 4},  {134, 6},  {135, 15},
            {201, 1},  {202, 10}, {203, 11}, {241, 5},  {261, 13}, {262, 7},  {263, 11}, {271, 11},
            {272, 12}, {273, 2},  {281, 4},  {282, 7},  {291, 2},  {301, 3},  {311, 4},  {331, 12},
            {530, 14}};
}

// The lines of a tagged printout file holding the groups.
inline std::vector<std::string> TaggedPrintLines(const std::vector<std::pair<int, int>>& groups)
{
    std::vector<std::string> lines;
    for (const auto& [group, rows] : groups) {
        lines.push_back("[ ==== " + std::to_string(group) + " ==== ]");
        for (int r = 1; r <= rows; ++r)
            lines.push_back("«P" + std::to_string(group) + "." + std::to_string(r) + "»");
    }
    return lines;
}

// Replaces the printout texts of the vocabulary with the tagged ones.
inline void UseTaggedPrintTexts(KieliSanasto& vocabulary,
                                const std::vector<std::pair<int, int>>& groups = ResultTextGroups())
{
    vocabulary.LoadPrintTextsFromLines(TaggedPrintLines(groups));
}

} // namespace resultstest
