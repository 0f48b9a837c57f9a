#include "textfile.h"

#include "textcase.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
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

int writeAtomic(const std::string& path, const std::string& content)
{
    if (path.empty())
        return -1;
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return -1;
    bool ok = content.empty() || std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        // Keep the permissions of the file being replaced.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            ::chmod(tmp.c_str(), st.st_mode & 07777);
        ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        std::remove(tmp.c_str());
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
