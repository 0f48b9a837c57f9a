#include "InstanceFile.h"

#include "CSVTiedosto.h"
#include "textfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace instancefile {

std::string FileName(int number)
{
    return "VeltranoRunning" + std::to_string(number) + ".tmp";
}

std::string Content(int number)
{
    return CSVTiedosto::HeaderText(1) + "\n" + "Veltrano " + std::to_string(number)
        + " running, this id is used for printing and automation calls\n" + CSVTiedosto::HeaderText(999) + "\n";
}

int TakeInstanceNumber(const std::string& programFolder)
{
    for (int n = 1; n <= MaxInstances; ++n) {
        const std::string path = textfile::join(programFolder, FileName(n));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return 0;  // the folder cannot be written: no number can be announced
        }
        const std::string text = Content(n);
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (!written) {
            ::unlink(path.c_str());
            return 0;
        }
        return n;
    }
    return 0;
}

void RemoveInstanceFile(const std::string& programFolder, int number)
{
    std::error_code error;
    std::filesystem::remove(textfile::join(programFolder, FileName(number)), error);
}

} // namespace instancefile
