/*
 * Both append forms test the count before adding, so the newest line survives a restart; loadGroup
 * turns a plain list into a group file.
 */
#include "tracelog.h"

#include "CSVTiedosto.h"

namespace tracelog {

void append(CSVTiedosto& file, int group, const std::string& line, int maxLines)
{
    if (file.GetRowCount(group) >= maxLines) {
        file.DeleteGroup(group, 0);
        file.AddRow(group, RestartText);
    }
    file.AddRow(group, line);
}

void append(std::vector<std::string>& lines, const std::string& line, int maxLines)
{
    // With maxLines 3, the fourth call leaves two entries: RestartText and line.
    if (static_cast<int>(lines.size()) >= maxLines) {
        lines.clear();
        lines.push_back(RestartText);
    }
    lines.push_back(line);
}

void loadGroup(CSVTiedosto& file, int group, const std::vector<std::string>& lines)
{
    std::vector<std::string> all;
    all.reserve(lines.size() + 1);
    // The header must precede the lines, as it carries their group number.
    all.push_back(CSVTiedosto::HeaderText(group));
    all.insert(all.end(), lines.begin(), lines.end());
    file.LoadFromStrings(all);
}

} // namespace tracelog
