// The self weight along the member as the analysis loads it.
#pragma once

#include <utility>
#include <vector>

class QELPUU_data;

// The self weight along the member as (x [mm], weight) corners, from w and
// the tapered values QELPUU_data::SelfWeight gave: uniform w from 0 to L,
// or for a tapered member straight from the weight at the start to that at
// the ridge and on to that at the end, as the section's height runs. The
// analysis loads the member with this line and the load text shows it.
std::vector<std::pair<double, double>> SelfWeightLine(const QELPUU_data& project, double w,
                                                      const double taperedValues4[4]);
