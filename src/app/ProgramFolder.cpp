#include "ProgramFolder.h"

#include "textfile.h"

std::string ProgramFolder()
{
    std::string folder = programfolder::ProgramFolder();
    return folder.empty() ? std::string(".") : folder;
}

std::string ProgramFolderPath(const std::string& programFolder, const std::string& relative)
{
    std::string name = relative;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (!name.empty() && name.front() == '/')
        return name;
    return textfile::join(programFolder, name);
}
