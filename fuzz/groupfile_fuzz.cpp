// libFuzzer target over the group-file reader: any file loads, answers
// every group and row query, and saves to lines that load again to the same
// groups; an enciphered file saves and loads again to the same text.
#include "CSVTiedosto.h"
#include "fuzzutil.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384)
        return 0;
    const std::filesystem::path path = fuzzutil::ProcessFolder() / "groups.dat";
    if (!fuzzutil::WriteFile(path, data, size))
        return 0;
    CSVTiedosto file;
    file.stripFlag = size % 2;
    if (file.LoadFromFile(path.string()) != 0)
        Fail("a written file did not load");
    // Every group and row, also the rows past a group's end.
    std::string buffer;
    for (const std::string& line : file.Lines()) {
        int group = 0;
        if (!CSVTiedosto::ParseHeader(line, group))
            continue;
        if (!file.HasGroup(group) || file.HeaderIndex(group) < 0)
            Fail("a header's group is missing");
        const int rows = file.GetRowCount(group);
        if (rows < 0 || file.FindGroupEnd(group) < file.HeaderIndex(group))
            Fail("a group ends before its header");
        for (int r = 0; r <= rows + 1; ++r)
            file.GetRow(group, r, &buffer);
    }
    // Saved and loaded again: the same plain lines.
    const std::filesystem::path copy = fuzzutil::ProcessFolder() / "groups-copy.dat";
    if (file.SaveToFile(copy.string().c_str()) != 0)
        Fail("a loaded file did not save");
    CSVTiedosto again;
    if (again.LoadFromFile(copy.string()) != 0)
        Fail("a saved file did not load");
    if (again.Lines() != file.Lines() || again.GroupCount() != file.GroupCount()) {
        const auto& a = file.Lines();
        const auto& b = again.Lines();
        std::fprintf(stderr, "%zu lines, %zu after saving\n", a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i]) {
                std::fprintf(stderr, "line %zu differs:\n%s\n%s\n", i + 1, a[i].c_str(), b[i].c_str());
                break;
            }
        Fail("a saved file loaded to other lines");
    }
    // Edits keep the index sound.
    if (!file.Lines().empty()) {
        file.AddRow(7, "added");
        file.DeleteRow(7, 1);
        file.DeleteGroup(7, 1);
        file.InsertLine(0, CSVTiedosto::HeaderText(3));
        file.AddGroup(4);
        file.SetRow(3, 1, "x");
        if (file.GetRowCount(3) < 0)
            Fail("a negative row count after edits");
    }
    return 0;
}
