// A writer for the small subset of RTF that RtfReader reads back: a font
// table of one font, the size, and one paragraph per line with its tab
// stops; tabs become \tab, the characters \ { } are escaped and any
// character outside ASCII is written as \uN with a '?' for old readers.
//
// This header includes no Qt header.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct RtfLine {
    std::string text;              // UTF-8; '\t' for tabs
    std::vector<double> tabStops;  // in points, from the left margin
};

// The whole document. points: the font size (half points are kept).
std::string WriteRtf(const std::vector<RtfLine>& lines, const std::string& font, double points);

} // namespace platform
