// Section-library import and job renumbering of automation calls.
#include "ProjectServices.h"

#include "QELPUU_data.h"
#include "TextParsing.h"
#include "numbers.h"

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

int ImportSectionLibraryFromCall(QELPUU_data& project, int group)
{
    const CSVTiedosto& call = project.automationCalls;
    const int lines = call.GetRowCount(group);
    if (lines < 4)
        return -4;
    std::string text = call.GetRow(group, 1);
    double value = 0.0;
    const int kind = ParseNumberInRange(text, value, -1e9, 1e9) == 0 ? static_cast<int>(value) : 0;
    if (kind != 1 && kind != 2)
        return -1;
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
    if (kind == 1) {
        auto joists = std::make_unique<I_profVektori>(20, 20);
        if (!readWhole(*joists, DataFolderLibraryPath(folder, project.joists.FileName())))
            return -1;
        if (hideFlag != 0)
            joists->HideType(type);
        library = std::move(joists);
    } else {
        const int material = project.MaterialIndexByName(call.GetRow(group, 2), 2);
        std::string name;
        project.LibraryFileName(name, project.designCodeVersion, material);
        auto profiles = std::make_unique<ProfiiliVektori>(20, 20);
        if (name.empty() || !readWhole(*profiles, DataFolderLibraryPath(folder, name)))
            return -1;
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
    if (library->WriteFile(nullptr) != 0)
        return -1;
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
