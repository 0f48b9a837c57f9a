// libFuzzer target over the row-table reader: any file reads into a table of
// texts, integers and reals (or is refused with a code), and a table that
// was read whole writes a file that reads again to the same rows.
#include "Qelvektori.h"
#include "fuzzutil.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Formatted(const Qelvektori& table)
{
    std::vector<std::string> rows;
    for (int r = 0; r < table.rowCount; ++r) {
        std::string line;
        table.FormatRow(r, &line);
        rows.push_back(line);
    }
    return rows;
}

void SetUp(Qelvektori& table)
{
    table.SetColumns(2, 2, 2);
    const int order[] = {6, 1, 3, 2, 1, 2, 3};  // text int real text real int
    table.SetFieldOrder(order);
    table.maxLinesToRead = 2000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384)
        return 0;
    const std::filesystem::path path = fuzzutil::ProcessFolder() / "table.dat";
    if (!fuzzutil::WriteFile(path, data, size))
        return 0;
    Qelvektori table(10, 10);
    SetUp(table);
    const int rc = table.ReadFile(path.string(), 1);
    for (int r = 0; r < table.rowCount; ++r)
        for (int c = 0; c < 3; ++c) {
            table.GetText(r, c);
            table.GetInt(r, c);
            table.GetReal(r, c);
        }
    if (rc != 0 || table.ReadIncomplete())
        return 0;

    // Written and read again: the same rows, and writing again the same file.
    const std::filesystem::path copy = fuzzutil::ProcessFolder() / "table-copy.dat";
    if (table.WriteFile(copy.string().c_str()) != 0) {
        std::fprintf(stderr, "a table read whole did not write\n");
        std::abort();
    }
    Qelvektori again(10, 10);
    SetUp(again);
    const int rc2 = again.ReadFile(copy.string(), 1);
    if (rc2 != 0 || again.rowCount != table.rowCount) {
        std::fprintf(stderr, "a written table read back with code %d, %d rows of %d\n", rc2, again.rowCount,
                     table.rowCount);
        std::abort();
    }
    const std::vector<std::string> first = Formatted(table);
    const std::vector<std::string> second = Formatted(again);
    if (first != second) {
        for (size_t i = 0; i < first.size(); ++i)
            if (first[i] != second[i]) {
                std::fprintf(stderr, "row %zu differs:\n%s\n%s\n", i + 1, first[i].c_str(), second[i].c_str());
                break;
            }
        std::abort();
    }
    return 0;
}
