#include "CombinationDefaults.h"

#include "CSVTiedosto.h"
#include "DataFolderCheck.h"
#include "KuormaVektori.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "filewriter.h"
#include "textfile.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace editing {

namespace {

// The structure type code of the defaults file, 0 when the type has none.
int defaultsType(const QELPUU_data& project)
{
    switch (project.structureType) {
    case 1:
        return 1;
    case 2:
        if (project.roofVariant == 1)
            return 2;
        if (project.roofVariant == 2)
            return 5;
        if (project.roofVariant == 3)
            return 6;
        return 0;
    case 3:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}

// The model-file group that names the file of type t (5 and 6 fall back to 203).
int nameGroup(const QELPUU_data& project, int t)
{
    const int g = t * 100 + 3;
    if ((t == 5 || t == 6) && project.modelFile.GetRowCount(g) == 0)
        return 203;
    return g;
}

bool plainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find(':') == std::string::npos;
}

} // namespace

CSVTiedosto* DefaultsFileOfProject(QELPUU_data& project)
{
    const int t = defaultsType(project);
    return t == 0 ? nullptr : project.modelFile.DefaultFile(t);
}

DefaultsWrite WriteCombinationDefaults(QELPUU_data& project, std::string* why)
{
    const int t = defaultsType(project);
    CSVTiedosto* file = t == 0 ? nullptr : project.modelFile.DefaultFile(t);
    if (!file)
        return DefaultsWrite::NoFileForType;
    const std::string path = file->FileName();
    if (path.empty() || !textfile::exists(path))
        return DefaultsWrite::NotLoaded;
    const int g = nameGroup(project, t);
    const std::string named = project.modelFile.GetRowCount(g) > 0 ? Trim(project.modelFile.GetRow(g, 1)) : "";
    const std::string folder = project.DataFolder();
    if (!plainName(named) || folder.empty())
        return DefaultsWrite::UnsafeName;
    std::error_code error;
    const auto fileFolder = std::filesystem::weakly_canonical(std::filesystem::path(path), error).parent_path();
    const auto dataFolder = std::filesystem::weakly_canonical(std::filesystem::path(folder), error);
    if (error || fileFolder != dataFolder)
        return DefaultsWrite::UnsafeName;
    const KuormaYhdVektori& table = project.projectLoads.combinations;
    if (table.rowCount == 0)
        return DefaultsWrite::NoCombinations;

    CSVTiedosto out;
    out.SetFileName(path);
    out.cipherFlag = file->cipherFlag;
    out.AddGroup(401);
    for (int r = 0; r < table.rowCount; ++r) {
        std::string line;
        table.FormatRow(r, &line);
        out.AddRow(401, line);
    }
    out.AddGroup(999);
    // Only what the start-up check takes: a defaults file it refuses would
    // keep the program from starting.
    std::vector<std::string> lines;
    out.SaveToStrings(lines);
    std::string problem = DataFileTextProblem(lines);
    if (problem.empty())
        problem = DefaultsFileProblem(project.modelFile, named, out);
    if (!problem.empty()) {
        if (why)
            *why = "The combinations were not saved as the defaults: the defaults file " + EscapedText(path, 240) +
                   " would hold what the program does not start with (" +
                   (problem.back() == '.' ? problem.substr(0, problem.size() - 1) : problem) + "). It is as it was.";
        return DefaultsWrite::Refused;
    }
    // A file the user made read-only is refused by the writer, which says
    // why.
    if (out.SaveToFile(nullptr) != 0) {
        const int errorNumber = errno;
        const bool readOnly = filewriter::lastFailure().outcome == filewriter::Outcome::ReadOnly;
        if (why)
            *why = "The combination defaults file " + EscapedText(path, 240) + " could not be written (" +
                   filewriter::failureReason(errorNumber) + "); it is as it was.";
        return readOnly ? DefaultsWrite::ReadOnly : DefaultsWrite::WriteFailed;
    }
    file->LoadFromStrings(lines);
    file->SetFileName(path);
    return DefaultsWrite::Written;
}

} // namespace editing
