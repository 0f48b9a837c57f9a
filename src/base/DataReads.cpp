#include "DataReads.h"

#include "CSVTiedosto.h"
#include "Qelvektori.h"

namespace datareads {

namespace {

thread_local Watch* innermost = nullptr;

// A damaged file can miss thousands of rows; the first ones tell enough.
constexpr std::size_t MostNoted = 64;

} // namespace

Watch::Watch() : outer_(innermost)
{
    innermost = this;
}

Watch::~Watch()
{
    innermost = outer_;
}

const MissedRow* Watch::FirstIn(const std::string& folder) const
{
    if (folder.empty())
        return nullptr;
    for (const auto& m : missed_)
        if (m.file.size() > folder.size() && m.file.compare(0, folder.size(), folder) == 0 &&
            (m.file[folder.size()] == '/' || m.file[folder.size()] == '\\'))
            return &m;
    return nullptr;
}

bool Watching()
{
    return innermost != nullptr;
}

void Note(const MissedRow& row)
{
    if (row.file.empty())
        return;
    for (Watch* w = innermost; w; w = w->outer_) {
        bool known = w->missed_.size() >= MostNoted;
        for (const auto& m : w->missed_)
            if (known || (m.group == row.group && m.row == row.row && m.file == row.file)) {
                known = true;
                break;
            }
        if (!known)
            w->missed_.push_back(row);
    }
}

void NoteMissedRow(const std::string& file, int group, int row, const char* what)
{
    if (innermost)
        Note({file, group, row, what ? what : "", false});
}

void NoteBadRow(const std::string& file, int group, int row, const char* problem)
{
    if (innermost)
        Note({file, group, row, problem ? problem : "", true});
}

int AddFileRow(Qelvektori& table, const CSVTiedosto& file, int group, int row, const char* what)
{
    if (group > 0 && file.GetRowCount(group) < row) {
        NoteMissedRow(file.FileName(), group, row, what);
        return table.AddRowFromText(file.GetRow(group, row));
    }
    const int added = table.AddRowFromText(file.GetRow(group, row));
    if (added != 1 && innermost) {
        const std::string problem = std::string("not ") + (what && *what ? what : "a row the program can read") +
                                    (added == Qelvektori::NulInLine ? " (it holds a NUL byte)"
                                     : added == -1                  ? " (a field is empty or missing)"
                                     : added == -2                  ? " (a number field holds no number in range)"
                                                                    : "");
        NoteBadRow(file.FileName(), group, row, problem.c_str());
    }
    return added;
}

std::string Sentence(const MissedRow& m)
{
    std::string place = m.group > 0 ? "group " + std::to_string(m.group) + " row " + std::to_string(m.row)
                                    : "line " + std::to_string(m.row);
    if (m.held)
        return place + " is " + (m.what.empty() ? std::string("not what the program reads there") : m.what);
    if (!m.what.empty())
        place += " (" + m.what + ")";
    return place + " is missing";
}

} // namespace datareads
