// Speed of the report generator on a ten-page report: the shipped script
// runs over a results.dat with three sections of check rows, as many as
// make ten pages with the shipped layout, and the recorded commands are
// replayed into a PDF file. Target: well under one second for the whole.
#include "Kaikki_data.h"
#include "PdfReplay.h"
#include "QtPdfBackend.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string results(const std::string& pdf, int rowsPerSection)
{
    std::string t = "[ ==== 1 ==== ]\n309;0\n[ ==== 8 ==== ]\n0\n1\n0\n[ ==== 9 ==== ]\n" + pdf +
                    "\n[ ==== 10 ==== ]\n \n \n \nArial\n1\n1\n10\n[ ==== 11 ==== ]\n";
    for (int s = 1; s <= 16; ++s)
        t += s <= 3 ? "1\n" : "0\n";
    t += "[ ==== 12 ==== ]\nVeltrano\nContact\nAuthor\n \n \n \nSite\nMember\n1.1.2027\n[ ==== 13 ==== ]\nPage\n";
    for (int g = 221; g <= 223; ++g) {
        t += "[ ==== " + std::to_string(g) + " ==== ]\n";
        for (int r = 0; r < rowsPerSection; ++r)
            t += "5;Check " + std::to_string(r) + ";12.50;24.00;52.1 %;yes\n";
    }
    return t;
}

// The report generator's run: the script, then the replay into the PDF.
std::size_t RunReport(const fs::path& folder)
{
    folivex::KAIKKI_data data((folder / "folivex").string());
    data.RunCommands();
    platform::QtPdfBackend engine;
    folivex::ReplayPdfCommands(*data.interpreter, engine);
    return engine.Written().size();
}

// Writes the report once; its page count (the page objects of the PDF).
int WriteReport(const fs::path& folder)
{
    RunReport(folder);
    std::ifstream in(folder / "Printout.pdf", std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    return pages;
}

void BM_TenPageReport(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "velfolivex_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);

    const fs::path folder = fs::temp_directory_path() / ("veltrano_folivex_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char* file : {"printout.dat", "layout.dat"})
        fs::copy_file(fs::path(VELTRANO_SOURCE_DATA) / "Folivex" / file, folder / file,
                      fs::copy_options::overwrite_existing);
    const std::string pdf = (folder / "Printout.pdf").string();
    // As many rows as make ten pages: a page holds the same number of rows
    // whatever their count, so a few tries find it.
    int rows = 150, pages = 0;
    for (int tries = 0; tries < 40; ++tries) {
        std::ofstream(folder / "results.dat") << results(pdf, rows);
        pages = WriteReport(folder);
        if (pages == 10 || pages <= 0)
            break;
        rows += pages < 10 ? 5 : -3;
    }
    if (pages != 10) {
        state.SkipWithError(("the report has " + std::to_string(pages) + " pages, not ten").c_str());
        fs::remove_all(folder);
        return;
    }
    state.counters["rows"] = 3 * rows;

    for (auto _ : state)
        benchmark::DoNotOptimize(RunReport(folder));
    fs::remove_all(folder);
}
BENCHMARK(BM_TenPageReport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
