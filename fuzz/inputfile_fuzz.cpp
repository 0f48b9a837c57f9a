// libFuzzer target over the input-file reader: any bytes read as an input
// file must give a code and a message, never a crash or a hang; a file that
// is accepted must save again, and that saved file must open again and save
// to the same text.
//
// The project is built once on a copy of the shipped data folder, so that
// reading can never touch the source tree's data; the copy is removed when
// the process ends.
#include "QELPUU_data.h"
#include "fuzzutil.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef VELTRANO_SOURCE_DATA
#error "VELTRANO_SOURCE_DATA must name the shipped data folder"
#endif

namespace fs = std::filesystem;

namespace {

QELPUU_data& Project()
{
    static std::unique_ptr<QELPUU_data> project = [] {
        const fs::path folder = fuzzutil::ProcessFolder() / "program";
        fs::create_directories(folder);
        fs::copy(VELTRANO_SOURCE_DATA, folder, fs::copy_options::recursive);
        return std::make_unique<QELPUU_data>((folder / "veltrano").string(), 0);
    }();
    return *project;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000)
        return 0;
    QELPUU_data& p = Project();
    // Lateral supports are read only while their table is in use; reading a
    // file reloads the settings, so the switch is set before every read.
    p.settings.SetOrAdd(351, 1.0);
    p.inputFile.LoadFromStrings(fuzzutil::Lines(data, size));
    std::string message;
    const int code = p.ReadInputFile(&message);
    if (message.size() > 255)
        std::abort();
    if (code < 0)
        return 0;

    // An accepted file saves, opens again and saves to the same text.
    p.inputFile.Clear();
    p.WriteInputFile(0);
    std::vector<std::string> first;
    p.inputFile.SaveToStrings(first);
    p.settings.SetOrAdd(351, 1.0);
    const int again = p.ReadInputFile(&message);
    if (again < 0) {
        std::fprintf(stderr, "a saved file did not open again: %d %s\n", again, message.c_str());
        std::abort();
    }
    p.inputFile.Clear();
    p.WriteInputFile(0);
    std::vector<std::string> second;
    p.inputFile.SaveToStrings(second);
    if (first != second) {
        for (size_t i = 0; i < first.size() && i < second.size(); ++i)
            if (first[i] != second[i]) {
                std::fprintf(stderr, "line %zu differs:\n%s\n%s\n", i + 1, first[i].c_str(), second[i].c_str());
                break;
            }
        std::abort();
    }
    return 0;
}
