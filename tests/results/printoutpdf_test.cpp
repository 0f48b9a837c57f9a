// End to end from the design to the PDF report: a designed beam's result
// file is filled into the shipped printout template as results.dat, and the
// report generator (copied into a temporary program folder beside its
// shipped script) turns it into the report. The PDF is read back with the
// poppler tools; pages 1 and 2 are kept as PNGs in the build folder to look at.
#include "PrintoutTemplate.h"
#include "ResultFile.h"
#include "resultsfixture.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using namespace resultstest;

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Sections 1, 6, 7 and 8 as their writers would give them: a title, the
// printout header line and a few rows of columns.
void InstallWriters()
{
    const auto writer = [](const char* title, int rows) {
        return [title, rows](TextSection& s, QELPUU_data& p) {
            s.Clear();
            std::string header;
            p.PrintoutHeaderText(2, 1, &header);
            s.AddLine(header);
            s.AddLine(title);
            for (int i = 1; i <= rows; ++i)
                s.AddLine("Row " + std::to_string(i) + "\t" + std::to_string(i * 10) + "\tkN");
        };
    };
    ResultSectionWriters& w = InstalledResultSectionWriters();
    w.projectInfo = writer("PROJECT INFORMATION", 3);
    w.results = writer("RESULTS", 30);
    w.connectors = writer("CONNECTORS", 2);
    w.designBasis = writer("DESIGN BASIS", 4);
}

TEST(PrintoutReport, DesignedBeamBecomesTheReport)
{
    const ResultSectionWriters saved = InstalledResultSectionWriters();
    InstallWriters();
    Project b;
    b.Member(4000.0, {{0.0}, {4000.0}});
    b->sectionFamily = 1;
    b->materials.materialRow = 4;  // C24
    b->profiles.activeRow = b->profiles.FindByName("45x195");
    b->resultFileFormat = 1;
    b->coldSettings.slsDesign = 0;
    b->coldSettings.bucklingCheck = 0;
    b->coldSettings.lateralBucklingCheck = 0;
    b->fireSettings.situationActive = 0;
    b->geometry.memberName = "Beam 3";
    b->projectTexts = {"A. Engineer", "Timber Works Ltd", "Hall B", " ", " "};
    b->sectionSwitches.fill(1);
    b->sectionSwitches[4] = 0;  // no combinations
    KuormaVektori& loads = b->projectLoads;
    loads.Clear();
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.AddLoadCase("Imposed", 2, 0.7, 0.5, 0.3);
    loads.AddLoad("q", 0, LoadLine, 2, LocationAlongMember, 0, -2.0, -2.0, 0.0, LoadEndAtMemberEnd);
    loads.combinations.AddCombination(0, DesignUltimate, 1);
    loads.combinations.AddFactor(0, 0, 1.0);
    CalculationTexts texts;
    ASSERT_EQ(RunFrameAnalysis(*b, texts), 0);

    ResultEditSet cold, fire;
    EXPECT_EQ(AssembleResultFile(cold, *b), 1);
    CSVTiedosto t;
    t.stripFlag = 1;
    std::string path = "pdf_template.dat";
    ASSERT_EQ(b->DataFilePath(path, 1, 1), 1);
    ASSERT_EQ(t.LoadFromFile(path), 0);
    std::tm day{};
    day.tm_mday = 5, day.tm_mon = 2, day.tm_year = 124;
    FillPrintoutTemplate(&cold, &fire, *b, &t, 2, &day);
    testutil::TempDir dir;
    const std::string pdf = dir.file("Printout1.pdf");
    t.SetRow(8, 1, "1");
    t.SetRow(8, 2, "1");
    t.SetRow(8, 3, "0");
    t.SetRow(9, 1, pdf);
    printout::WritePrintoutSections(cold, *b, t, 220);
    printout::WritePrintoutSections(fire, *b, t, 320);
    ASSERT_EQ(t.SaveToFile(dir.file("results.dat").c_str()), 0);
    InstalledResultSectionWriters() = saved;

    fs::copy_file(FOLIVEX_BINARY, dir.file("folivex"));
    fs::copy_file(std::string(VELTRANO_SOURCE_DATA) + "/Folivex/printout.dat", dir.file("printout.dat"));
    fs::copy_file(std::string(VELTRANO_SOURCE_DATA) + "/Folivex/layout.dat", dir.file("layout.dat"));
    int status = -1;
    const std::string errors = testutil::capture(
        "cd " + quoted(dir.path()) + " && QT_QPA_PLATFORM=offscreen timeout 120 ./folivex parametri1 2>&1 >/dev/null",
        &status);
    ASSERT_EQ(status, 0) << errors;
    ASSERT_TRUE(fs::exists(pdf));

    // Sections 1, 2, 3, 5, 6, 7 and 8 (about 130 rows at 4.4 mm, the first
    // page 80 mm shorter for the pictures) take three pages.
    const std::string info = testutil::capture("pdfinfo " + quoted(pdf));
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +3\n"))) << info;
    const std::string text = testutil::capture("pdftotext -layout " + quoted(pdf) + " -");
    for (const char* expected :
         {"Timber Works Ltd", "A. Engineer", "Hall B, Beam 3", "5.3.2024", "Page 1/3", "Page 3/3", "PROJECT INFORMATION",
          "45x195", "DESIGN BASIS", "CONNECTORS"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The bending line of the design section with its hand values
    // (M = 2.0 x 4000^2 / 8 = 4.00 kNm against 4.21 kNm, 95.0 %), cells in order.
    EXPECT_TRUE(std::regex_search(text, std::regex("4\\.00 kNm +4\\.21 kNm +95\\.0 % +2000 mm"))) << text;
    // The closing header line and the combinations are not printed; no
    // design warning (95 %).
    EXPECT_EQ(text.find("NO TEXT"), std::string::npos);
    EXPECT_EQ(text.find("WARNING"), std::string::npos);

    fs::create_directories(VELTRANO_ARTEFACTS);
    for (int page : {1, 2}) {
        const std::string png = std::string(VELTRANO_ARTEFACTS) + "/result_report_page" + std::to_string(page);
        const std::string n = std::to_string(page);
        testutil::capture("pdftoppm -png -r 80 -f " + n + " -l " + n + " -singlefile " + quoted(pdf) + " " + quoted(png), &status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(fs::exists(png + ".png"));
    }
}

} // namespace
