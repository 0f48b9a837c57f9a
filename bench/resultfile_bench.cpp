// Building the result files of both design situations and filling the
// printout template with them, as the result-file page and the print
// hand-off do: a three-span member (C24 45 x 220, spans of 4 m) with four
// load cases and twenty combinations, designed once. Target: a few
// milliseconds.
#include "ShippedCopy.h"
#include "HeadlessRun.h"
#include "PrintoutTemplate.h"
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
    KuormaVektori& loads = p.projectLoads;
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.Clear();
    loads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    loads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3, 100.0, 100.0);
    loads.AddLoadCase("Snow", 3, 0.7, 0.5, 0.2);
    loads.AddLoadCase("Wind", 4, 0.6, 0.2, 0.0);
    loads.AddLoad("floor", 0, LoadArea, 2, 1, 0, -0.0005, -0.0005, 0.0, LoadEndAtMemberEnd);
    loads.AddLoad("live", 1, LoadArea, 2, 1, 0, -0.002, -0.002, 0.0, LoadEndAtMemberEnd);
    loads.AddLoad("partition", 1, LoadPoint, 2, 1, 0, -1500.0, -1500.0, 6000.0, 0.0);
    loads.AddLoad("snow", 2, LoadLine, 2, 1, 0, -0.5, -0.8, 2000.0, 10000.0);
    loads.AddLoad("uplift", 3, LoadLine, 2, 1, 0, 0.3, 0.3, 0.0, LoadEndAtMemberEnd);
    KuormaYhdVektori& c = loads.combinations;
    for (int k = 0; k < 20; ++k) {
        const bool ultimate = k < 10;
        c.AddCombination(k, ultimate ? DesignUltimate : DesignServiceability, k + 1);
        c.AddFactor(k, 0, ultimate ? (k % 2 ? 1.15 : 1.35) : 1.0, 0);
        const int lead = 1 + k % 3;
        for (int e = 1; e <= 3; ++e)
            c.AddFactor(k, e, ultimate ? 1.5 : 1.0, e == lead ? 0 : 1 + k % 3);
    }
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
