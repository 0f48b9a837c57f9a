#include "textfile.h"

#include "textcase.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

int readLines(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        line.clear();
    }
    if (in.bad()) {
        lines.clear();
        return -1;
    }
    return 0;
}

bool readBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    bytes = text.str();
    return true;
}

namespace {

// Six random letters and digits for a temporary name.
std::string RandomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), static_cast<unsigned>(::getpid()),
                           static_cast<unsigned>(std::time(nullptr))};
        return std::mt19937_64(seed);
    }();
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += letters[generator() % (sizeof letters - 1)];
    return suffix;
}

} // namespace

int createExclusive(const std::string& path, std::string& tmp)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path + ".tmp" + RandomSuffix();
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    tmp.clear();
    return -1;
}

int writeAtomic(const std::string& path, const std::string& content)
{
    if (path.empty())
        return -1;
    std::string tmp;
    const int fd = createExclusive(path, tmp);
    if (fd < 0)
        return -1;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        // Keep the permissions of the file being replaced.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            ::chmod(tmp.c_str(), st.st_mode & 07777);
        ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        const int error = errno;
        std::remove(tmp.c_str());
        errno = error;
        return -1;
    }
    return 0;
}

int writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines)
{
    std::string content;
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 1;
    content.reserve(size);
    for (const auto& l : lines) {
        content += l;
        content += '\n';
    }
    return writeAtomic(path, content);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lastWriteDate(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "?";
    std::tm tm {};
    time_t t = st.st_mtime;
    if (!::localtime_r(&t, &tm))
        return "?";
    return std::to_string(tm.tm_mday) + "." + std::to_string(tm.tm_mon + 1) + "." + std::to_string(tm.tm_year + 1900);
}

std::string folderOf(const std::string& path)
{
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

std::string fileNameOf(const std::string& path)
{
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string findInFolder(const std::string& folder, const std::string& name)
{
    std::string exact = join(folder, name);
    if (exists(exact))
        return exact;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (textcase::equalsIgnoreCase(candidate, name) && it->is_regular_file(ec))
            return join(folder, candidate);
    }
    return {};
}

} // namespace textfile
