/*
 * Takes the executable's path from the environment variable's folder or the /proc link, and gets
 * the program folder by cutting that path at its last separator.
 */
#include "programfolder.h"

#include "textfile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace programfolder {

namespace {

std::string runningExecutable()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

} // namespace

std::string ExecutablePath(const std::string& programName)
{
    const std::string exe = runningExecutable();
    const char* home = std::getenv(HomeVariable);
    if (home && *home) {
        std::string folder = home;
        // "/opt/data//" becomes "/opt/data"; the size test keeps a lone "/", since join would make
        // a relative name of an empty folder.
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
            folder.pop_back();
        const std::string name = exe.empty() ? programName : textfile::fileNameOf(exe);
        return textfile::join(folder, name);
    }
    return exe;
}

std::string ProgramFolder(const std::string& programName)
{
    return textfile::folderOf(ExecutablePath(programName));
}

} // namespace programfolder
