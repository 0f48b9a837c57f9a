// A program folder built in a temporary folder for the project-object
// tests: "subfolder.dat" and data subfolders with the files a test names.
#pragma once

#include "DocumentOpener.h"

#include "testutil.h"

#include <filesystem>
#include <string>
#include <vector>

namespace projecttest {

// Writes folder/relative (creating folders) with the lines, each ended by "\n".
inline std::string writeLines(const std::string& folder, const std::string& relative,
                              const std::vector<std::string>& lines)
{
    const std::string path = folder + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

// "subfolder.dat" with the rows of groups 1, 11 and 31.
inline void writeSubfolderList(const std::string& folder, const std::vector<std::string>& group1,
                               const std::vector<std::string>& names, int group31Rows)
{
    std::vector<std::string> lines{"[ ==== 1 ==== ]"};
    lines.insert(lines.end(), group1.begin(), group1.end());
    lines.push_back("[ ==== 11 ==== ]");
    lines.insert(lines.end(), names.begin(), names.end());
    lines.push_back("[ ==== 31 ==== ]");
    for (int i = 0; i < group31Rows; ++i)
        lines.push_back("agreement" + std::to_string(i + 1) + ".txt");
    writeLines(folder, "subfolder.dat", lines);
}

// Records what the project asked to open.
class RecordingOpener : public DocumentOpener {
public:
    struct Call {
        std::string target;
        std::vector<std::string> arguments;
        bool with = false;
    };
    int Open(void*, const std::string& target) override
    {
        calls.push_back({target, {}, false});
        return Opened;
    }
    int OpenWith(void*, const std::string& document, const std::vector<std::string>& arguments) override
    {
        calls.push_back({document, arguments, true});
        return Opened;
    }
    std::vector<Call> calls;
};

} // namespace projecttest
