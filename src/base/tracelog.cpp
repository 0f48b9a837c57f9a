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

} // namespace tracelog
