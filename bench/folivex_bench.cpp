// Speed of the report generator on a ten-page report: the shipped script
// runs over a results.dat with three sections of check rows, as many as
// make ten pages with the shipped layout, and the recorded commands are
// replayed into a PDF file. Target: well under one second for the whole.
// And on one long text (a pasted path or address) of N characters, with
// and without blanks: the replay wraps it at the right margin. Target: the
// time within 1.5 times linear in N (compare N = 8000 with N = 1000).
// And on a script of 16,000 variables that calls a group of its own N
// times (Execute): a call costs the same whatever the number of variables.
// Target: the calls' time within 1.5 times linear in N (compare N = 8000
// with N = 1000), and a call well under 0.1 ms.
#include "Kaikki_data.h"
#include "PdfReplay.h"
#include "QtPdfBackend.h"
#include "ReportInterpreter.h"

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

// The application the PDF engine's fonts need, made once.
void NeedApplication()
{
    static int argc = 1;
    static char name[] = "velfolivex_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
}

void BM_TenPageReport(benchmark::State& state)
{
    NeedApplication();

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

// A script that writes one text of n characters at x 20: letters only, or
// words of six letters and a blank; in a paragraph (as the shipped script
// writes its sections), or placed.
std::string LongTextScript(int n, bool blanks, bool paragraph)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += blanks && i % 7 == 6 ? ' ' : 'X';
    const std::string out = "PDFTextOut(20; 40; \"" + text + "\")\n";
    return "[ ==== 1 ==== ]\n101;0\n[ ==== 201 ==== ]\nPDFBeginDoc(\"long.pdf\"; 1)\n" +
           (paragraph ? "PDFBeginPara()\n" + out + "PDFEndPara()\n" : out) + "PDFEndDoc()\n";
}

void LongText(benchmark::State& state, bool blanks, bool paragraph)
{
    NeedApplication();
    const int n = static_cast<int>(state.range(0));
    const fs::path folder =
        fs::temp_directory_path() / ("veltrano_folivex_long_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    fs::create_directories(folder);
    std::ofstream(folder / "printout.dat") << LongTextScript(n, blanks, paragraph);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunReport(folder));
    state.SetComplexityN(n);
    fs::remove_all(folder);
}

void BM_LongWord(benchmark::State& state) { LongText(state, false, false); }
void BM_LongTextWithBlanks(benchmark::State& state) { LongText(state, true, false); }
void BM_LongWordInParagraph(benchmark::State& state) { LongText(state, false, true); }
void BM_LongTextWithBlanksInParagraph(benchmark::State& state) { LongText(state, true, true); }
// N = 1000, 2000, 4000 and 8000 characters, fitted to a line.
void Lengths(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LongWord)->Apply(Lengths);
BENCHMARK(BM_LongTextWithBlanks)->Apply(Lengths);
BENCHMARK(BM_LongWordInParagraph)->Apply(Lengths);
BENCHMARK(BM_LongTextWithBlanksInParagraph)->Apply(Lengths);

// 16,000 variables, then a loop that calls group 5 (one assignment) n
// times; the step limit lets it run to its end.
std::string ManyVariablesScript(int variables, int calls)
{
    std::string t = "[ ==== 1 ==== ]\n102;" + std::to_string(variables + 5 * calls + 100) +
                    "\n[ ==== 5 ==== ]\nk = k+1\n[ ==== 201 ==== ]\nk = 0\n";
    for (int v = 0; v < variables; ++v)
        t += "v" + std::to_string(v) + " = " + std::to_string(v) + "\n";
    t += "while(k<" + std::to_string(calls) + ")\n{\nExecute(5)\n}\n";
    return t;
}

void BM_ExecuteWithManyVariables(benchmark::State& state)
{
    const int calls = static_cast<int>(state.range(0));
    const fs::path script = fs::temp_directory_path() / ("veltrano_folivex_calls_" + std::to_string(::getpid()) +
                                                         "_" + std::to_string(calls) + ".dat");
    std::ofstream(script) << ManyVariablesScript(16000, calls);
    for (auto _ : state) {
        folivex::Qeltulkki interpreter{"folivex"};
        interpreter.LoadMain(script.string());
        interpreter.RunGroup(201);
        benchmark::DoNotOptimize(interpreter.Variables().rowCount);
    }
    state.SetComplexityN(calls);
    fs::remove(script);
}
BENCHMARK(BM_ExecuteWithManyVariables)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
