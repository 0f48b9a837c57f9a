// Section-library import and job renumbering of automation calls.
#include "ProjectServices.h"

#include "QELPUU_data.h"
#include "TextParsing.h"
#include "numbers.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Reads the library file into table; false when the file is missing or the
// read stopped early (writing such a table back would lose rows).
bool readWhole(Qelvektori& table, const std::string& path)
{
    if (path.empty())
        return false;
    return table.ReadFile(path, 1) == 0 && !table.ReadIncomplete();
}

} // namespace

int ImportSectionLibraryFromCall(QELPUU_data& project, int group, std::string* problem,
                                 const std::function<std::string(const std::string& path)>& refuseWrite)
{
    std::string unused;
    std::string& why = problem ? *problem : unused;
    why.clear();
    const std::string where = " of group " + std::to_string(group) + " of the call";
    const CSVTiedosto& call = project.automationCalls;
    const int lines = call.GetRowCount(group);
    if (lines < 4) {
        why = "No section library is changed: group " + std::to_string(group) + " of the call has " +
              std::to_string(lines) + (lines == 1 ? " line" : " lines") +
              ", where the import needs at least 4 (the kind, the material, the type number and "
              "\"delete;hide;add\").";
        return -4;
    }
    std::string text = call.GetRow(group, 1);
    double value = 0.0;
    const int kind = ParseNumberInRange(text, value, -1e9, 1e9) == 0 ? static_cast<int>(value) : 0;
    if (kind != 1 && kind != 2) {
        why = "No section library is changed: line 1" + where + " is \"" + call.GetRow(group, 1) +
              "\", where the kind is 1 (the I-joist library) or 2 (the profile library of a material).";
        return -1;
    }
    text = call.GetRow(group, 3);
    const int type = ParseNumberInRange(text, value, -1e9, 1e9) == 0 ? static_cast<int>(value) : 0;

    int result = 1;
    std::vector<int> flags(3, 0);
    {
        const int order[] = {3, 3, 3, 3};
        std::vector<int> read;
        if (SplitFields(';', call.GetRow(group, 4), order, nullptr, nullptr, &read, 0) != 0)
            result = -2;
        for (std::size_t i = 0; i < read.size() && i < 3; ++i)
            flags[i] = read[i];
    }
    const int deleteFlag = flags[0], hideFlag = flags[1], addFlag = flags[2];

    const std::string folder = project.DataFolder();
    std::unique_ptr<SectionLibrary> library;
    std::string path;
    if (kind == 1) {
        path = DataFolderLibraryPath(folder, project.joists.FileName());
    } else {
        const int material = project.MaterialIndexByName(call.GetRow(group, 2), 2);
        std::string name;
        project.LibraryFileName(name, project.designCodeVersion, material);
        if (name.empty()) {
            why = "No section library is changed: the material \"" + call.GetRow(group, 2) + "\" (line 2" + where +
                  ") has no profile library in the material file.";
            return -1;
        }
        path = DataFolderLibraryPath(folder, name);
    }
    // A library that the program may not change (one of the installation)
    // is left as it is, before anything is read.
    if (refuseWrite) {
        why = refuseWrite(path);
        if (!why.empty())
            return -5;
    }
    if (kind == 1) {
        auto joists = std::make_unique<I_profVektori>(20, 20);
        if (!readWhole(*joists, path)) {
            why = "The section library \"" + path + "\" is not changed: it could not be read whole.";
            return -1;
        }
        if (hideFlag != 0)
            joists->HideType(type);
        library = std::move(joists);
    } else {
        auto profiles = std::make_unique<ProfiiliVektori>(20, 20);
        if (!readWhole(*profiles, path)) {
            why = "The section library \"" + path + "\" is not changed: it could not be read whole.";
            return -1;
        }
        if (deleteFlag != 0)
            profiles->DeleteType(type);
        else if (hideFlag != 0)
            profiles->HideType(type);
        library = std::move(profiles);
    }

    // Rows: visible; type; B; H (and H3 for I-joists when line 5 has it).
    const bool withThird = kind == 1 && CountFields(';', call.GetRow(group, 5)) > 4;
    const int order4[] = {4, 3, 3, 2, 2};
    const int order5[] = {5, 3, 3, 2, 2, 2};
    for (int r = 5; r <= lines; ++r) {
        std::vector<int> ints;
        std::vector<double> reals;
        if (SplitFields(';', call.GetRow(group, r), withThird ? order5 : order4, nullptr, &reals, &ints, 0) != 0)
            continue;
        const int visible = ints[0], t = ints[1];
        if (type != 0 && t != type)
            continue;
        if (kind == 1)
            static_cast<I_profVektori&>(*library).ShowMatching(visible, t, reals[0], reals[1],
                                                               withThird ? reals[2] : 0.0);
        else
            static_cast<ProfiiliVektori&>(*library).ShowOrAdd(visible, t, reals[0], reals[1], addFlag);
    }
    errno = 0;
    if (library->WriteFile(nullptr) != 0) {
        const int error = errno;
        why = "The section library \"" + path + "\" could not be written (" +
              (error != 0 ? std::string(std::strerror(error)) : std::string("the write failed")) +
              "); the old file is as it was.";
        return -1;
    }
    if (result == -2)
        why = "Line 4" + where + " is \"" + call.GetRow(group, 4) +
              "\", not the three whole numbers \"delete;hide;add\": the flags that could not be read were taken "
              "as 0, and the library \"" + path + "\" was written so.";
    return result;
}

int MapCommandNumber(const QELPUU_data& project, int command, int fileCallNumber)
{
    const int group = fileCallNumber > 0 ? 1022 : 1021;
    const CSVTiedosto& table = project.automationNames;
    for (int r = 1; r <= table.GetRowCount(group); ++r) {
        const std::string& line = table.GetRow(group, r);
        std::string oldText = Trim(GetNthField(';', line, 1));
        std::string newText = Trim(GetNthField(';', line, 2));
        double oldNumber = 0.0, newNumber = 0.0;
        if (ParseNumberInRange(oldText, oldNumber, -2.14e9, 2.14e9) != 0 ||
            ParseNumberInRange(newText, newNumber, -2.14e9, 2.14e9) != 0)
            continue;
        if (static_cast<long long>(oldNumber) != oldNumber)
            continue;
        // The first line for a number wins.
        if (static_cast<int>(oldNumber) == command)
            return static_cast<int>(newNumber);
    }
    return command;
}
