/*
 * Turns paths and the rows of a project list into what the main window shows: a start folder, a
 * caption, a filter and a project box. The functions keep no state; the folder and the box also
 * depend on what the disk holds at the moment of the call. For both of these IsFile decides
 * whether a named file counts, and FolderOf then cuts its path to the folder.
 */
#include "ProjectFiles.h"

#include "CSVTiedosto.h"
#include "TextParsing.h"
#include "textfile.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace projectfiles {

namespace {
constexpr int ActiveGroup = 1;
constexpr int ProjectsGroup = 11;

// The length test turns away "" and the "?" of no active project before the disk is asked.
bool IsFile(const std::string& path)
{
    return path.size() > 3 && textfile::exists(path);
}
} // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t at = path.rfind('/');
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

namespace {

// True when folder is the given folder or lies inside it.
bool Inside(const std::string& folder, const std::string& outer)
{
    // Without an outer folder nothing counts as inside, so no candidate is refused for it.
    if (outer.empty())
        return false;
    std::error_code ec;
    const auto a = std::filesystem::weakly_canonical(folder, ec).lexically_normal().string();
    const auto b = std::filesystem::weakly_canonical(outer, ec).lexically_normal().string();
    if (a.empty() || b.empty())
        return false;
    // The closing "/" keeps siblings out: for b "/p/data" the base is "/p/data/", which "/p/data2"
    // does not start with.
    const std::string base = !b.empty() && b.back() == '/' ? b : b + "/";
    return a == b || (a + "/") == base || a.compare(0, base.size(), base) == 0;
}

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

} // namespace

std::string DialogStartFolder(const StartFolderCandidates& c)
{
    const std::string dataFolder = FolderOf(c.dataPath);
    std::vector<std::string> candidates;
    if (IsFile(c.projectFile))
        candidates.push_back(FolderOf(c.projectFile));
    if (IsFile(c.inputFile))
        candidates.push_back(FolderOf(c.inputFile));
    candidates.push_back(c.lastFolder);
    candidates.push_back(c.programStartFolder);
    candidates.push_back(c.homeFolder);
    for (const std::string& folder : candidates)
        if (IsFolder(folder) && !Inside(folder, dataFolder))
            return folder;
    // Reached when no candidate passed, home included, so the caller may get a folder that is
    // missing or empty.
    return c.homeFolder;
}

std::string ShownPath(const std::string& path)
{
    std::string shown = path;
    if (static_cast<int>(shown.size()) > CaptionPathLength)
        ShortenPath(shown, CaptionPathLength);
    return shown;
}

std::string CaptionText(const std::string& title, const std::string& path)
{
    if (path.empty())
        return title;
    return title + " - " + ShownPath(path);
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Equal sizes keep b[i] in range; the casts matter because tolower is undefined for negative
    // char values.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string InputFileFilter(const std::string& name)
{
    // A name without "(" is taken whole, since find then gives npos; "Input files (*.s01)" leaves
    // "Input files ", whose space goes next.
    std::string label = name.substr(0, name.find('('));
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    if (label.empty())
        label = "Input files";
    return label + " (*.s01 *.s04)";
}

bool IsProjectFileName(const std::string& path, const std::string& expectedName)
{
    const std::size_t at = path.rfind('/');
    if (at == std::string::npos)
        return false;
    return SameIgnoringCase(path.substr(at + 1), expectedName);
}

ProjectBox BuildProjectBox(const CSVTiedosto& list, const std::string& noProjectText)
{
    ProjectBox box;
    box.items.push_back(noProjectText);
    box.paths.emplace_back();
    const bool hasActive = list.HasGroup(ActiveGroup) && list.GetRowCount(ActiveGroup) > 0;
    const std::string active = hasActive ? list.GetRow(ActiveGroup, 1) : std::string();
    const int rows = list.HasGroup(ProjectsGroup) ? list.GetRowCount(ProjectsGroup) : 0;
    // Rows count from 1 and missing files are skipped, so a row number is no item index: with row
    // 2 missing, row 3 becomes item 2. Both vectors must grow together.
    for (int r = 1; r <= rows; ++r) {
        const std::string path = list.GetRow(ProjectsGroup, r);
        if (!IsFile(path))
            continue;
        box.items.push_back(FolderOf(path));
        box.paths.push_back(path);
        if (hasActive && SameIgnoringCase(path, active))
            box.selected = static_cast<int>(box.items.size()) - 1;
    }
    return box;
}

} // namespace projectfiles
