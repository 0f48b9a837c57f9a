/*
 * Turns file names from scripts into paths that can be opened and compared on a file system that
 * uses '/'. FindExistingFile and FileIdentity both convert separators first, so either spelling of
 * a name leads to the same result.
 */
#include "ReportPaths.h"

#include "textfile.h"

#include <filesystem>

namespace folivex {

bool IsAbsoluteName(const std::string& name)
{
    return (!name.empty() && name[0] == '/') || (name.size() >= 2 && name[1] == ':');
}

std::string NativePath(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string FolderWithSeparator(const std::string& path)
{
    auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string FindExistingFile(const std::string& name)
{
    if (name.empty())
        return {};
    std::string path = NativePath(name);
    if (textfile::exists(path))
        return path;
    std::string folder = textfile::folderOf(path);
    std::string file = textfile::fileNameOf(path);
    if (file.empty())
        return {};
    // A bare name such as a.dat is searched for in the current folder.
    if (folder.empty() && !path.empty() && path[0] != '/')
        folder = ".";
    else if (folder.empty())
        folder = "/";
    std::string found = textfile::findInFolder(folder, file);
    if (found.empty())
        return {};
    // Keep the caller's spelling of the folder: only the file name changes.
    return path.substr(0, path.size() - file.size()) + textfile::fileNameOf(found);
}

std::string FileIdentity(const std::string& name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(NativePath(name));
    // Also works for a file that does not exist yet: the existing leading part is resolved and the
    // rest is only normalised.
    fs::path canonical = fs::weakly_canonical(p, ec);
    if (!ec)
        return canonical.string();
    fs::path absolute = fs::absolute(p, ec);
    if (!ec)
        return absolute.lexically_normal().string();
    // Last resort, from the text alone: a/../b.dat becomes b.dat, still relative.
    return p.lexically_normal().string();
}

} // namespace folivex
