#include "apputil.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

std::string AppendBackslash(const std::string& folder)
{
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        return folder;
    return folder + '/';
}

bool CopyFileNoOverwrite(const std::string& source, const std::string& destination)
{
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return false;
    // "x": created here or not at all, so an existing file is never touched.
    std::FILE* out = std::fopen(destination.c_str(), "wbx");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > 0 && std::fwrite(buffer, 1, n, out) != n) {
            ok = false;
            break;
        }
        if (n < sizeof buffer) {
            ok = !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0)
        ok = false;
    if (!ok)
        std::remove(destination.c_str());
    return ok;
}

std::string GetTempFolder()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::temp_directory_path(error);
    if (error || path.empty())
        path = "/tmp";
    return AppendBackslash(path.string());
}

void SleepMilliseconds(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string PercentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool encode = c < 32 || c >= 128;
        switch (c) {
        case ' ': case '*': case '#': case '%': case '<': case '>':
        case '&': case '=': case '?':
            encode = true;
            break;
        default:
            break;
        }
        if (encode) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}
