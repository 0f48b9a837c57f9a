/*
 * Reads the link /proc/self/exe and takes the system's deletion mark off the path it names.
 */
#include "RunningExecutable.h"

#include <string>
#include <system_error>

std::filesystem::path RunningExecutable()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::string named = exe.string();
    const std::string mark = " (deleted)";
    // symlink_status does not follow links, so even a dangling link of that full name keeps the
    // ending.
    if (named.size() > mark.size() && named.compare(named.size() - mark.size(), mark.size(), mark) == 0 &&
        !fs::exists(fs::symlink_status(exe, error)))
        return named.substr(0, named.size() - mark.size());
    return exe;
}
