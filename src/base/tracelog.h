// Traces and logs kept as line texts in a group of an in-memory group file.
// A log never grows without bound: once its group holds MaxLines rows it is
// emptied and restarted with RestartText before the next line is added.
#pragma once

#include <string>
#include <vector>

class CSVTiedosto;

namespace tracelog {

constexpr int MaxLines = 20000;
constexpr const char* RestartText = "MAXIMUM LINES EXCEEDED, RESTARTED";

// Appends line to the group (created when missing), restarting the group
// first when it already holds maxLines rows.
void append(CSVTiedosto& file, int group, const std::string& line, int maxLines = MaxLines);
// The same for a log kept as a plain line list (cheaper for long traces).
void append(std::vector<std::string>& lines, const std::string& line, int maxLines = MaxLines);
// Loads file with the line list as the only group, number group.
void loadGroup(CSVTiedosto& file, int group, const std::vector<std::string>& lines);

} // namespace tracelog
