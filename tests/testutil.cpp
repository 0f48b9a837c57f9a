#include "testutil.h"
#include "textfile.h"
#include "StopRequest.h"

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace testutil {

namespace {

std::atomic<int> stopAsks{0};
std::atomic<int> stopFrom{0};

bool StopAsked()
{
    return ++stopAsks >= stopFrom.load();
}

} // namespace

StopRequestAt::StopRequestAt(int ask)
{
    stopAsks = 0;
    stopFrom = ask;
    stoprequest::SetCheck(&StopAsked);
}

StopRequestAt::~StopRequestAt()
{
    stoprequest::SetCheck(nullptr);
}

int StopRequestAt::Asked() const
{
    return stopAsks.load();
}

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "veltest-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const
{
    return path_ + "/" + name;
}

std::string TempDir::write(const std::string& name, const std::string& content) const
{
    std::string p = file(name);
    std::ofstream out(p, std::ios::binary);
    out << content;
    return p;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int dropLines(const std::string& path, const std::string& prefix)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    std::string line, kept;
    int dropped = 0;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0)
            ++dropped;
        else
            kept += line + "\n";
    }
    in.close();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kept;
    return out.good() ? dropped : -1;
}

void copyShippedData(const std::string& folder)
{
    std::filesystem::copy(VELTRANO_SOURCE_DATA, folder, std::filesystem::copy_options::recursive);
}

std::string fixture(const std::string& relative)
{
    return std::string(VELTRANO_FIXTURES) + "/" + relative;
}

std::string capture(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int rc = pclose(pipe);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::string BitHash::Hex() const
{
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
    return out;
}

std::string withCrLineEnds(std::string text)
{
    for (char& c : text)
        if (c == '\n')
            c = '\r';
    return text;
}

std::string asUtf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

long EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

std::string MappedFile(const std::string& part)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(part) != std::string::npos && line.find('/') != std::string::npos)
            return line.substr(line.find('/'));
    return "";
}

std::string TemporaryNameOf(const std::string& target, long pid, unsigned long long start)
{
    const std::string name = textfile::temporaryName(target);
    long ownPid = 0;
    unsigned long long ownStart = 0;
    if (!textfile::isTemporaryName(name, ownPid, ownStart))
        return "";
    const std::string own = "-" + std::to_string(ownPid) + "-" + std::to_string(ownStart) + "-";
    const std::string stem = name.substr(0, name.rfind(own)) + "-" + std::to_string(pid) + "-" +
                             std::to_string(start) + "-" + name.substr(name.size() - 6, 4);
    static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char a : letters)
        for (char b : letters) {
            long p = 0;
            unsigned long long t = 0;
            const std::string candidate = stem + a + b;
            if (textfile::isTemporaryName(candidate, p, t))
                return candidate;
        }
    return "";
}

} // namespace testutil
