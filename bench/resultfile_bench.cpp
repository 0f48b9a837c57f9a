// Building the result files of both design situations and filling the
// printout template with them, as the result-file page and the print
// hand-off do: a three-span member (C24 45 x 220, spans of 4 m) with four
// load cases and twenty combinations, designed once. Target: a few
// milliseconds.
#include "ShippedCopy.h"
#include "HeadlessRun.h"
#include "PrintoutTemplate.h"
#include "BenchLoads.h"
#include "QELPUU_data.h"
#include "ResultFile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void ThreeSpanMember(QELPUU_data& p)
{
    RakenneVektori& g = p.geometry;
    g.Clear();
    g.spanLength = 12000.0;
    g.spacing = 600.0;
    for (double x : {0.0, 4000.0, 8000.0, 12000.0}) {
        const char* name[] = {" "};
        const int ints[] = {RakenneVektori::Support, FixityPinned};
        const double reals[] = {x, 100.0, 0.0, 0.0, 0.0};
        g.AddRow(name, reals, ints);
    }
    p.sectionFamily = 1;
    p.materials.materialRow = 4;  // C24
    p.profiles.activeRow = p.profiles.FindByName("45x220");
    AddBenchmarkLoads(p.projectLoads);
}

void BM_ResultFilesAndPrintoutTemplate(benchmark::State& state)
{
    ShippedCopy copy;
    QELPUU_data project(copy.executable(), 0);
    ThreeSpanMember(project);
    project.resultFileFormat = 1;
    project.fireSettings.situationActive = 1;
    DesignRequest request = ProjectDesignRequest(project);
    RunDesignCalculation(project, request);
    CSVTiedosto templ;
    templ.stripFlag = 1;
    std::string path = "pdf_template.dat";
    project.DataFilePath(path, 1, 1);
    templ.LoadFromFile(path);
    std::vector<std::string> empty;
    templ.SaveToStrings(empty);
    ResultEditSet cold, fire;
    for (auto _ : state) {
        project.resultTextSituation = 2;
        AssembleResultFile(fire, project);
        project.resultTextSituation = 1;
        AssembleResultFile(cold, project);
        CSVTiedosto filled;
        filled.LoadFromStrings(empty);
        FillPrintoutTemplate(&cold, &fire, project, &filled, 2);
        printout::WritePrintoutSections(cold, project, filled, 220);
        printout::WritePrintoutSections(fire, project, filled, 320);
        benchmark::DoNotOptimize(filled.LineCount());
    }
    state.counters["lines"] = cold.Combination().LineCount() + fire.Combination().LineCount();
}
BENCHMARK(BM_ResultFilesAndPrintoutTemplate)->Unit(benchmark::kMillisecond);

} // namespace
