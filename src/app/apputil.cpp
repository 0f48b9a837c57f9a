#include "apputil.h"
#include "filewriter.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <sys/mman.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
        filewriter::remove(destination, filewriter::Guard::Own);
    return ok;
}

std::string ReportNotWrittenText(const std::string& pdf, int status, const std::string& errors)
{
    // The generator's own lines, without its name before each.
    std::string told;
    std::size_t start = 0;
    while (start < errors.size()) {
        std::size_t end = errors.find('\n', start);
        if (end == std::string::npos)
            end = errors.size();
        std::string line = errors.substr(start, end - start);
        start = end + 1;
        if (line.rfind("Folivex: ", 0) == 0)
            line.erase(0, 9);
        // Qt's notes about the session (no runtime folder and the like) are
        // not the generator's reason.
        if (line.empty() || line.rfind("QStandardPaths", 0) == 0 || line.rfind("qt.", 0) == 0)
            continue;
        told += (told.empty() ? "" : "\n") + line;
    }
    std::string text = "The PDF report \"" + pdf + "\" was not written: the report generator ";
    text += status < 0 ? "was stopped by signal " + std::to_string(-status)
                       : "ended with exit status " + std::to_string(status);
    text += told.empty() ? "." : ":\n" + told;
    text += "\n\nThe old file, if there was one, is kept.";
    return text;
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

void ConfigureHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void PrepareHeap(std::size_t bytes)
{
#if defined(MADV_POPULATE_WRITE)
    const int populate = MADV_POPULATE_WRITE;
#else
    const int populate = 23;  // Linux 5.14; an older kernel refuses it, which costs nothing
#endif
    constexpr std::uintptr_t Page = 4096;
    void* block = std::malloc(bytes);
    if (!block)
        return;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + Page - 1) & ~(Page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(Page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, populate);
    std::free(block);
}
