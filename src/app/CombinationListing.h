// The listing of every load combination that the analysis makes from the
// project's combinations: movable load cases split over the spans and each
// combination expanded into its span patterns, written as formulas, for
// the normal design and, when the fire design is offered and on, the fire
// design's own combinations. The project's own loads and combinations are
// not changed.
#pragma once

#include <string>
#include <vector>

class QELPUU_data;

std::vector<std::string> LoadCombinationListing(QELPUU_data& project);

// The listing's file in the program folder.
constexpr const char* CombinationListingFile = "Load_combinations_all.txt";
