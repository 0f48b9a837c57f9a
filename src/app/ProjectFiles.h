// What the main window decides about input files and projects without a
// window: the folder its file dialogs open in, the window caption, the
// project box and the test of a chosen project file's name. Paths are the
// platform's, with "/" between folders.
#pragma once

#include <string>
#include <vector>

class CSVTiedosto;

namespace projectfiles {

// The folder part of a path (cut at its last "/"); "" when there is none.
std::string FolderOf(const std::string& path);

// The file dialogs start where the user's files are: in the active
// project's folder (when its project file exists), even when a file from
// elsewhere is open; else beside the open input file (when the file
// exists); else in the last folder a file dialog chose in; else in the
// program folder's start folder (when named); else in the user's home.
// A candidate inside the data folder (where saving is refused) is passed
// over; so is a folder that does not exist.
struct StartFolderCandidates {
    std::string dataPath;           // a file inside the data folder
    std::string programStartFolder; // "" when none is named
    std::string inputFile;          // "" when untitled
    std::string projectFile;        // "?" when no project is active
    std::string lastFolder;         // "" before the first choice
    std::string homeFolder;         // the user's home
};
std::string DialogStartFolder(const StartFolderCandidates& c);

// Longest path shown in the caption.
constexpr int CaptionPathLength = 120;
// The path as the caption shows it (shortened to CaptionPathLength).
std::string ShownPath(const std::string& path);
// "title - shortened path"; the title alone for an empty path.
std::string CaptionText(const std::string& title, const std::string& path);

// True when the path's last part is expectedName, without regard to case.
bool IsProjectFileName(const std::string& path, const std::string& expectedName);

// The Open dialog's filter from the vocabulary's name of input files
// ("Input files (*.s01)"): the name with the patterns of every input file
// the program reads, "Input files (*.s01 *.s04)", whatever patterns the
// name gave.
std::string InputFileFilter(const std::string& name);

// The project box: item 0 is the "no project" text, then the folder of
// every listed project file (group 11) whose path is longer than 3
// characters and which exists, in list order; selected is the (last) item
// whose path equals the active path (group 1 row 1) without regard to case,
// else 0.
struct ProjectBox {
    std::vector<std::string> items;
    std::vector<std::string> paths;  // the project file of each item ("" for item 0)
    int selected = 0;
};
ProjectBox BuildProjectBox(const CSVTiedosto& list, const std::string& noProjectText);

// Equal without regard to (ASCII) case.
bool SameIgnoringCase(const std::string& a, const std::string& b);

} // namespace projectfiles
