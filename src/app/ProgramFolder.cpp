/*
 * Finds the folder the program works in and builds paths below it. The environment override is
 * tried first, then the executable's own folder, then ".". The lookup is repeated on each call,
 * and ProgramFolder registers the result with filewriter before returning it.
 */
#include "ProgramFolder.h"

#include "filewriter.h"
#include "textfile.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string FolderOfThisRun()
{
    const char* home = std::getenv(ProgramFolderVariable);
    if (home && *home) {
        std::string folder = home;
        // The size test keeps the root "/" itself, while "/data//" becomes "/data".
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    const std::filesystem::path exe = RunningExecutable();
    if (exe.empty() || !exe.has_parent_path())
        return ".";
    return exe.parent_path().string();
}

} // namespace

std::string ProgramFolder()
{
    // The program writes its own files (answers, instance files, listings,
    // its data) here, also where the folder is the installation itself;
    // nowhere else in the installation.
    const std::string folder = FolderOfThisRun();
    filewriter::ownFolder(folder);
    filewriter::protectProgramFolder();
    return folder;
}

std::string ProgramPath(const std::string& programName)
{
    const std::filesystem::path exe = RunningExecutable();
    // Started as the window program, the path still carries programName, so both programs yield
    // the same one.
    const std::string name =
        exe.empty() || exe.filename() == WindowProgramName ? programName : exe.filename().string();
    return textfile::join(ProgramFolder(), name);
}

std::string ProgramFolderPath(const std::string& programFolder, const std::string& relative)
{
    std::string name = relative;
    // On systems where '\' is an ordinary file name character, "data\a.dat" would otherwise name a
    // single file.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (!name.empty() && name.front() == '/')
        return name;
    return textfile::join(programFolder, name);
}
