// The number of result points along the member that the program works
// with: the input file, numbered setting 91 and the call key all take it in
// this range. Fewer points can miss the governing section (with one point
// midspan is never checked).
#pragma once

#include "ValueRanges.h"

namespace valuerange {

inline constexpr ValueRange ResultPoints{4.0, 200.0};

} // namespace valuerange
