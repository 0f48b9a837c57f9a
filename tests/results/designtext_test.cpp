// The design section of the result text: check lines by code, family and
// table, hand-valued lines of fixture projects whose result tables are
// filled by the test (so no check runs), goldens of whole sections, and a
// floor beam designed end to end on the shipped texts.
#include "CheckNames.h"
#include "DesignResultText.h"
#include "TextSection.h"
#include "resultsfixture.h"
#include "taggedvocabulary.h"

#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

using namespace resultstest;

namespace {

// Tabs shown as "<TAB>", so that a golden file and a failure message show
// the columns.
std::string Visible(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\t')
            out += "<TAB>";
        else
            out += ch;
    }
    return out;
}

// Compares the section with the golden file below tests/fixtures/results;
// VELTRANO_WRITE_GOLDEN=1 rewrites the file instead (review the diff).
void ExpectGolden(const std::string& name, const TextSection& section)
{
    const std::string path = testutil::fixture("results/" + name);
    const std::string text = Visible(section.Text());
    if (std::getenv("VELTRANO_WRITE_GOLDEN"))
        textfile::writeAtomic(path, text);
    const std::string golden = testutil::readAll(path);
    ASSERT_FALSE(golden.empty()) << "missing golden " << path;
    std::istringstream a(text), b(golden);
    std::string got, want;
    int line = 1;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, got));
        const bool moreB = static_cast<bool>(std::getline(b, want));
        if (!moreA && !moreB)
            break;
        ASSERT_EQ(got, want) << name << " line " << line << "\nwhole text:\n" << text;
        ++line;
    }
}

// The line of the section that starts with start ("" when none).
std::string LineStarting(const TextSection& section, const std::string& start)
{
    for (const std::string& line : section.Lines())
        if (line.rfind(start, 0) == 0)
            return line;
    return std::string();
}

int CountLinesStarting(const TextSection& section, const std::string& start)
{
    int n = 0;
    for (const std::string& line : section.Lines())
        if (line.rfind(start, 0) == 0)
            ++n;
    return n;
}

// A bearing result row: support (1-based), combination, and reals 0.. .
void BearingResult(QELPUU_data& p, int support, int combination, std::initializer_list<double> reals)
{
    std::vector<double> r(reals);
    r.resize(10);
    p.bearingResults.StoreIfGreater(support, combination, r.data());
}

// A deflection row of the serviceability combination 2 of the fixture.
void DeflectionOf(QELPUU_data& p, int span, int limit, double u, double w, double x)
{
    const double r[5] = {u, w, x};
    const int ints[5] = {span, limit, 0, 2, 2};
    p.displacementResults.StoreIfGreater(r, ints);
}

void AllowedDeflection(QELPUU_data& p, int id, double relative, double absolute)
{
    const int ints[] = {id};
    const double reals[] = {relative, absolute};
    p.coldSettings.allowedDeflections.AddRow(nullptr, reals, ints);
}

// A member row with its combination and the combination's group.
void MemberRowOf(Project& p, int code, double u, double x, int combination,
                 std::initializer_list<std::pair<int, double>> values)
{
    double r[15] = {u, x};
    for (const auto& [k, value] : values)
        r[k] = value;
    const int ints[5] = {code, combination, 0, combination, 0};
    p->stressResults.StoreIfGreater(r, ints);
}

// A project on the tagged printout texts: a 6 m rectangle on two supports,
// ultimate combinations 0 and 1 and a serviceability combination 2, and
// result tables filled so that no check runs.
void TaggedFixture(Project& p, int format)
{
    UseTaggedPrintTexts(p->vocabulary);
    p.Member(6000.0, {{0.0, 100.0}, {6000.0, 100.0}});
    // Working-set combinations 0, 1, 2, each the only one of its group,
    // the group being the 0-based project combination.
    // One medium-term imposed load case.
    KuormaVektori& loads = p->workingLoads;
    loads.loadCases.Clear();
    loads.AddLoadCase("Imposed", 2, 0.7, 0.5, 0.3);
    loads.AddLoad("q", 0, LoadLine, 2, LocationAlongMember, 0, -1.0, -1.0, 0.0, LoadEndAtMemberEnd);
    const int types[] = {DesignUltimate, DesignUltimate, DesignServiceability};
    const double factors[] = {1.5, 1.35, 1.0};
    for (int c = 0; c < 3; ++c) {
        loads.combinations.AddCombination(c, types[c], c);
        loads.combinations.AddFactor(c, 0, factors[c]);
    }
    p->sectionFamily = 1;
    p->resultFileFormat = format;
    p->settings.SetOrAdd(204, 1.0);
    p->settings.SetOrAdd(209, 1.0);
    p->settings.SetOrAdd(15, -1.0);
    MitoitusAsetukset& s = p->coldSettings;
    // Buckling about y by the span factor, not about z; the top edge held
    // laterally every 1500 mm, the bottom edge along its whole length.
    s.bucklingCheck = 1;
    s.yBucklingOn = 1;
    s.yBucklingLengthMode = 1;
    s.yBucklingFactor = 1.0;
    s.zBucklingOn = 0;
    s.lateralBucklingCheck = 1;
    s.ltbDistanceAbove = 1500.0;
    s.ltbDistanceBelow = LtbDistanceFullySupported;
    s.loadPosition = 0;
    s.vibrationCheckOn = 0;
    s.allowedDeflections.Clear();
    AllowedDeflection(*p, 1, 300.0, 0.0);
    AllowedDeflection(*p, 15, 300.0, 20.0);
    // The hand-valued bending row, and a shear row of the same combination.
    MemberRowOf(p, 4, 62.5, 3000.0, 0, {{4, 12.5e6}, {5, 20e6}});
    MemberRowOf(p, 2, 40.0, 0.0, 0, {{4, 6000.0}, {5, 15000.0}});
    // Combination 1: biaxial bending with its moments.
    MemberRowOf(p, 11, 30.0, 2500.0, 1, {{4, 0.3}, {5, 1.0}, {6, -2.0e6}, {7, 0.5e6}});
    // Tension with bending, hidden: no tension row above 0.
    MemberRowOf(p, 12, 80.0, 3000.0, 1, {{4, 0.8}, {5, 1.0}});
    // The largest bending moment of the internal forces.
    MemberRowOf(p, 205, 0.0, 3000.0, 0, {{2, 12.5e6}});
    p.LocationRow(1, 1, 20.0, 1500.0, {{4, 3000.0}, {5, 15000.0}, {6, 0.5}, {7, 0.25}});
    p.LocationRow(17, 3002, 45.0, 2500.0, {{2, 5.4}, {3, 12.0}});
    DeflectionOf(*p, 1, 1, 60.0, -12.0, 3000.0);
    DeflectionOf(*p, 1, 15, 75.0, -15.0, 3000.0);
    DeflectionOf(*p, 1, 15, 60.0, -12.0, 2900.0);
    // Bearing: capacity 25 kN at 80 %, and a bearing length of 40 mm at 50 %.
    p.BearingRow(0, {80.0, 25000.0});
    p.BearingRow(1, {50.0, 0.0, 40.0});
    BearingResult(*p, 1, 0, {80.0, 25000.0, 0.0, 0.0});
    BearingResult(*p, 2, 1, {50.0, 0.0, 40.0});
    p->smallResults1.AddRow(nullptr, std::vector<double>{100.0, 0.0}, nullptr);
}

} // namespace

TEST(DesignText, CheckLinesByCodeFamilyAndTable)
{
    KieliSanasto v;
    UseTaggedPrintTexts(v);
    struct Case {
        int code;
        int family;
        bool location;
        bool tensionMark;
        std::vector<std::pair<int, double>> reals;
        const char* line;    // "" when the row gives no line
        const char* detail;  // "" when none
    };
    const Case cases[] = {
        // 12.5e6 / 20e6 Nmm are 12.50 / 20.00 kNm.
        {4, 1, false, false, {{0, 62.5}, {1, 3000.0}, {4, 12.5e6}, {5, 20e6}},
         "«P154.10»\t12.50 kNm\t20.00 kNm\t62.5 %\t3000 mm", ""},
        {4, 1, true, false, {{0, 62.5}, {1, 3000.0}, {4, 12.5e6}, {5, 20e6}},
         "«P154.10»\t12.50 kNm\t20.00 kNm\t62.5 %\tLOC", ""},
        // The table names a check without a colon, the shear Vz of every family.
        {2, 1, false, false, {{0, 40.0}, {4, 6000.0}, {5, 15000.0}}, "«P154.2»\t6.00 kN\t15.00 kN\t40.0 %\t0 mm", ""},
        {2, 0, false, false, {{0, 40.0}, {4, 6000.0}, {5, 15000.0}}, "«P154.2»\t6.00 kN\t15.00 kN\t40.0 %\t0 mm", ""},
        // The stresses of the tapered beam's apex and edge checks in the
        // report's stress unit, as those of the section parts.
        {21, 1, false, false, {{0, 310.9}, {1, 3600.0}, {2, 64.74}, {3, 20.83}},
         "«P154.26»\t64.74 «P250.1»\t20.83 «P250.1»\t310.9 %\t3600 mm", ""},
        {22, 1, false, false, {{0, 265.5}, {1, 6000.0}, {2, 57.35}, {3, 21.6}},
         "«P154.27»\t57.35 «P250.1»\t21.60 «P250.1»\t265.5 %\t6000 mm", ""},
        {18, 1, false, false, {{0, 132.5}, {1, 6000.0}, {2, 0.53}, {3, 0.4}},
         "«P154.20»\t0.53 «P250.1»\t0.40 «P250.1»\t132.5 %\t6000 mm", ""},
        {19, 1, false, false, {{0, 191.8}, {1, 3300.0}, {4, 3.24}, {5, 1.69}},
         "«P154.23»\t3.24 «P250.1»\t1.69 «P250.1»\t191.8 %\t3300 mm", "  («P154.24»)"},
        // Codes 1 and 9 of a slab keep the I-joist and rectangle format.
        {1, 3, false, false, {{0, 10.0}, {4, 1000.0}, {5, 10000.0}}, "«P154.1»\t1.00 kN\t10.00 kN\t10.0 %\t0 mm", ""},
        {9, 2, false, false, {{0, 50.0}, {4, 1e6}, {5, 2e6}}, "«P154.5»\t1.00 kNm\t2.00 kNm\t50.0 %\t0 mm", ""},
        // Lateral-torsional buckling names kcrit (real 7) and lef (real 9).
        {9, 1, false, false, {{0, 57.5}, {4, 1e6}, {5, 2e6}, {7, 0.831}, {9, 8010.0}},
         "«P154.5»\t1.00 kNm\t2.00 kNm\t57.5 %\t0 mm", "  («P154.28» = 0.831, «P154.29» = 8010 mm)"},
        // The check at a hole only for rectangles.
        {17, 0, false, false, {{0, 45.0}, {2, 5.4}, {3, 12.0}}, "", ""},
        {17, 1, false, false, {{0, 45.0}, {2, 5.4}, {3, 12.0}}, "«P154.17»\t5.40 N\t12.00 N\t45.0 %\t0 mm", ""},
        // Tension with bending only beside a tension row.
        {12, 1, false, false, {{0, 80.0}, {4, 0.8}, {5, 1.0}}, "", ""},
        {12, 1, false, true, {{0, 80.0}, {4, 0.8}, {5, 1.0}, {6, -2e6}, {7, 1e6}, {8, 3000.0}},
         "«P154.8»\t0.80\t1.00\t80.0 %\t0 mm", "  («P1012.6»=2.00 kNm, «P1012.5»=1.00 kNm, «P1012.1»=3.00 kN)"},
        {12, 1, true, true, {{0, 80.0}, {4, 0.8}, {5, 1.0}, {6, -2e6}, {7, 1e6}, {8, 3000.0}},
         "«P154.8»\t0.80\t1.00\t80.0 %\tLOC", "  (Mz=2.00 kNm, My=1.00 kNm, Nx=3.00 kN)"},
        // Bending without lateral-torsional buckling of code 15 only at locations.
        {15, 1, false, false, {{0, 20.0}, {4, 1e6}, {5, 5e6}}, "", ""},
        {15, 1, true, false, {{0, 20.0}, {4, 1e6}, {5, 5e6}}, "«P154.11»\t1.00 kNm\t5.00 kNm\t20.0 %\tLOC", ""},
        // Shear of a rectangle at a location, with its hole factors.
        {1, 1, true, false, {{0, 20.0}, {4, 3000.0}, {5, 15000.0}, {6, 0.5}, {7, 0.25}},
         "«P154.1»\t3.00 kN\t15.00 kN\t20.0 %\tLOC", "  («P154.18»=0.500 , «P154.19»=0.250)"},
        // Section parts: a glued family names code 63 from its own group with MPa.
        {63, 4, false, false, {{0, 70.0}, {1, 100.0}, {2, 7.0}, {3, 10.0}},
         "«P254.1»\t7.00 «P250.1»\t10.00 «P250.1»\t70.0 %\t100 mm", ""},
        {63, 1, false, false, {{0, 70.0}, {1, 100.0}, {2, 0.7}, {3, 1.0}}, "«P252.3»\t0.70\t1.00\t70.0 %\t100 mm", ""},
        {31, 2, true, false, {{0, 30.0}, {1, 100.0}, {2, 0.3}, {3, 1.0}},
         "«P251.1»\t0.30 «P250.1»\t1.00 «P250.1»\t30.0 %\t100 mm", ""},
        {81, 1, false, false, {{0, 30.0}, {1, 0.0}, {2, 3.0}, {3, 10.0}}, "«P253.1»\t3.00 kN\t10.00 kN\t30.0 %\t0 mm", ""},
        {82, 1, false, false, {{0, 150.0}, {2, 60.0}, {3, 40.0}},
         "«P253.2»\t--\t--\t150.0 %\t--\t«P253.3» (60.0 mm > 40.0 mm)", ""},
        // No utilisation, no line; an unknown code neither.
        {4, 1, false, false, {{0, 0.0}, {4, 1e6}, {5, 2e6}}, "", ""},
        {3, 1, false, false, {{0, 50.0}}, "", ""},
    };
    for (const Case& c : cases) {
        PrintCheckContext context;
        context.vocabulary = &v;
        context.family = c.family;
        context.tensionMark = c.tensionMark;
        for (int i = 0; i < 6; ++i)
            context.forceNames[i] = v.GetPrintText(1012, i + 1);
        int ints[5] = {c.code, 0, 0, 0, 1};
        double reals[15] = {};
        for (const auto& [k, value] : c.reals)
            reals[k] = value;
        const PrintCheckLine line = PrintCheckRowLine(context, ints, reals, c.location, "LOC");
        const std::string label = "code " + std::to_string(c.code) + " family " + std::to_string(c.family) +
                                  (c.location ? " location" : " member");
        EXPECT_EQ(line.shown, c.line[0] != '\0') << label;
        EXPECT_EQ(line.text, c.line) << label;
        EXPECT_EQ(line.detail, c.detail) << label;
        EXPECT_EQ(line.combinationColumns, c.code != 82) << label;
    }
}

TEST(DesignText, HandValuedLinesOfTheDetailedFormat)
{
    Project p;
    TaggedFixture(p, 1);
    TextSection text;
    EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), 1);
    const std::string mediumTerm = p->materials.Table().GetRow(1, 3);
    EXPECT_EQ(LineStarting(text, "«P154.10»"),
              "«P154.10»\t12.50 kNm\t20.00 kNm\t62.5 %\t3000 mm\t«P156.1» 1/1, " + mediumTerm);
    // Combination 0 is cited by two check rows and a bearing row: listed once.
    EXPECT_EQ(CountLinesStarting(text, "«P156.2» 1/1 "), 1);
    // 80 % of 25 000 N is 20 kN; 50 % with 40 mm needs 80 mm.
    EXPECT_EQ(LineStarting(text, "«P154.12» 1\t"),
              "«P154.12» 1\t20.00 kN\t25.00 kN\t80.0 %\t0 mm\t«P156.1» 1/1, " + mediumTerm);
    EXPECT_EQ(LineStarting(text, "«P154.12» 2\t"), "«P154.12» 2\t80.00 mm\t40.00 mm\t50.0 %\t6000 mm");
    // -12 mm at 60 % is shown 12.0 mm against 12 / 0.6 = 20.0 mm.
    EXPECT_EQ(LineStarting(text, "«P156.4» 1, «P148.1»"),
              "«P156.4» 1, «P148.1»\t12.0 mm\t20.0 mm\t60.0 %\t3000 mm\t«P156.1» 3/1 «P149.1»");
    EXPECT_EQ(LineStarting(text, "«P146.5»"), "«P146.5»\tL/300 «P141.5» 20.00 mm\t«P147.2»");
    EXPECT_EQ(LineStarting(text, "«P142.2»"), "«P142.2»\t80.0 %");
}

TEST(DesignText, MaximumValuesFormatGivesOneDeflectionLinePerLimit)
{
    Project p;
    TaggedFixture(p, 2);
    TextSection text;
    EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), 1);
    // Rows of limit 15 at 60 % and 75 %: the 75 % row, -15 mm against 20 mm.
    EXPECT_EQ(CountLinesStarting(text, "«P148.5»"), 1);
    EXPECT_EQ(LineStarting(text, "«P148.5»"), "«P148.5»\t15.0 mm\t20.0 mm\t75.0 %\t3000 mm\t«P149.2»");
    // The duration class alone, no appendix.
    const std::string mediumTerm = p->materials.Table().GetRow(1, 3);
    EXPECT_EQ(LineStarting(text, "«P154.10»"), "«P154.10»\t12.50 kNm\t20.00 kNm\t62.5 %\t3000 mm\t" + mediumTerm);
    EXPECT_EQ(CountLinesStarting(text, "«P156.3»"), 0);
}

TEST(DesignText, TotalLineAndPassAtTheLimit)
{
    struct Case {
        double utilisation;
        int result;
        const char* line;
    };
    const Case cases[] = {{100.0, 1, "«P142.2»\t100.0 %"}, {100.05, 0, "«P142.2»\t100.0 %"}, {100.2, 0, "«P142.2»\t100.2 %"}};
    for (const Case& c : cases) {
        Project p;
        TaggedFixture(p, 2);
        p->stressResults.Clear();
        MemberRowOf(p, 4, c.utilisation, 3000.0, 0, {{4, 1e6}, {5, 1e6}});
        TextSection text;
        EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), c.result) << c.utilisation;
        EXPECT_EQ(text.Line(4), c.line) << c.utilisation;
    }
}

TEST(DesignText, OtherFormatsWriteTheHeaderAndTheTotalOnly)
{
    Project p;
    TaggedFixture(p, 0);
    TextSection text;
    text.AddLine("left from before");
    EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), 1);
    ASSERT_EQ(text.LineCount(), 6);
    EXPECT_EQ(text.Line(1), "«P141.1»");
    EXPECT_EQ(text.Line(2), "«P101.2»");
    EXPECT_EQ(text.Line(3), "«P142.1»\t«P141.2»");
    EXPECT_EQ(text.Line(4), "«P142.2»\t80.0 %");
}

TEST(DesignText, AnotherDesignCodeVersionWritesNothing)
{
    Project p;
    TaggedFixture(p, 1);
    p->designCodeVersion = 3;
    TextSection text;
    text.AddLine("kept");
    EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), 0);
    ASSERT_EQ(text.LineCount(), 1);
    EXPECT_EQ(text.Line(0), "kept");
}

TEST(DesignText, BearingLinesFollowTheBearingSwitch)
{
    for (double p209 : {0.0, 1.0}) {
        Project p;
        TaggedFixture(p, 1);
        p->settings.SetOrAdd(209, p209);
        TextSection text;
        WriteDesignResultText(text, *p, nullptr);
        EXPECT_EQ(CountLinesStarting(text, "«P154.12»"), p209 != 0.0 ? 2 : 0) << p209;
    }
}

TEST(DesignText, GoldenDetailedFormatWithCombinations)
{
    Project p;
    TaggedFixture(p, 1);
    TextSection text;
    EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), 1);
    ExpectGolden("design-detailed.txt", text);
}

TEST(DesignText, GoldenMaximumValuesFormat)
{
    Project p;
    TaggedFixture(p, 2);
    TextSection text;
    EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), 1);
    ExpectGolden("design-maximum.txt", text);
}

TEST(DesignText, GoldenIJoistWithABrokenHoleRule)
{
    Project p;
    TaggedFixture(p, 1);
    p->sectionFamily = 0;
    p->stressResults.Clear();
    MemberRowOf(p, 2, 50.0, 0.0, 0, {{4, 5000.0}, {5, 10000.0}});
    MemberRowOf(p, 9, 50.0, 3000.0, 0, {{4, 2e6}, {5, 4e6}});
    CSVTiedosto messages;
    messages.AddRow(1, "Hole 1: closer to the support than the rule allows");
    TextSection text;
    EXPECT_EQ(WriteDesignResultText(text, *p, &messages), 0);
    EXPECT_EQ(text.Line(4), "«P142.2»\t999.0 %");
    EXPECT_EQ(LineStarting(text, "- "), "- Hole 1: closer to the support than the rule allows «P181.12»");
    EXPECT_EQ(CountLinesStarting(text, "«P158.2»"), 0);
    ExpectGolden("design-ijoist-rule.txt", text);
}

TEST(DesignText, GoldenDetailedFormatWithTheShippedTexts)
{
    Project p;
    TaggedFixture(p, 1);
    std::string message;
    ASSERT_EQ(p->vocabulary.LoadPrintTexts(p->dataPath.substr(0, p->dataPath.rfind('/') + 1) + "lang101.dat"), 0);
    TextSection text;
    EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), 1);
    EXPECT_EQ(text.Text().find("NO TEXT"), std::string::npos) << text.Text();
    ExpectGolden("design-shipped.txt", text);
}

// C24 45 x 195 on two supports 4000 mm apart, one ultimate combination of
// a medium-term line load of design value 2.0 N/mm, on the shipped texts;
// the member checks run in the writer because their table is empty.
//   M = qd L^2 / 8 = 2.0 x 4000^2 / 8 = 4.00e6 Nmm = 4.00 kNm at x = 2000 mm
//   W = 45 x 195^2 / 6 = 285 187.5 mm3; kh = 1 (h >= 150 mm)
//   fm,d = kmod fm,k / gammaM = 0.8 x 24 / 1.3 = 14.77 N/mm2
//   MRd = fm,d W = 4.21e6 Nmm = 4.21 kNm; utilisation 4.00 / 4.212 = 95.0 %
//   V = qd L / 2 = 4.00 kN at the support; fv,d = 0.8 x 4.0 / 1.3 = 2.462 N/mm2
//   VRd = fv,d kcr b h / 1.5 = 2.462 x 0.67 x 45 x 195 / 1.5 = 9.65 kN; 4.00 / 9.648 = 41.5 %
TEST(DesignText, FloorBeamEndToEndOnTheShippedTexts)
{
    Project p;
    p.Member(4000.0, {{0.0}, {4000.0}});
    p->sectionFamily = 1;
    p->materials.materialRow = 4;  // C24
    p->profiles.activeRow = p->profiles.FindByName("45x195");
    ASSERT_TRUE(p->profiles.HasSection());
    p->resultFileFormat = 1;
    p->coldSettings.slsDesign = 0;
    p->coldSettings.bucklingCheck = 0;
    p->coldSettings.lateralBucklingCheck = 0;
    KuormaVektori& loads = p->projectLoads;
    loads.Clear();
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.AddLoadCase("Imposed", 2, 0.7, 0.5, 0.3);
    loads.AddLoad("q", 0, LoadLine, 2, LocationAlongMember, 0, -2.0, -2.0, 0.0, LoadEndAtMemberEnd);
    loads.combinations.AddCombination(0, DesignUltimate, 1);
    loads.combinations.AddFactor(0, 0, 1.0);  // the design value itself, no psi
    CalculationTexts texts;
    ASSERT_EQ(RunFrameAnalysis(*p, texts), 0);
    ASSERT_EQ(p->stressResults.rowCount, 0);

    TextSection text;
    const int result = WriteDesignResultText(text, *p, nullptr);
    // What the user reads, for a look when the test is run by hand.
    std::cout << Visible(text.Text());
    EXPECT_EQ(text.Text().find("NO TEXT"), std::string::npos);
    const std::string bending = LineStarting(text, p->vocabulary.GetPrintText(154, 5));
    EXPECT_NE(bending.find("\t4.00 kNm\t4.21 kNm\t95.0 %\t2000 mm"), std::string::npos) << bending;
    const std::string shear = LineStarting(text, p->vocabulary.GetPrintText(154, 1));
    EXPECT_NE(shear.find("\t4.00 kN\t9.65 kN\t41.5 %\t"), std::string::npos) << shear;
    const std::string totalLine = text.Line(4);
    EXPECT_EQ(totalLine.substr(totalLine.size() - 7), "\t95.0 %") << totalLine;
    EXPECT_EQ(result, 1);
}

// The vibration block: the parameters of the sheet with the report lines of
// the check placed after the parameter they name, and one line per check of
// the sheet from its governing row.
TEST(DesignText, VibrationParametersAndLines)
{
    Project p;
    TaggedFixture(p, 2);
    p->settings.SetOrAdd(15, 1.0);  // a member type with the vibration check (a floor joist)
    MitoitusAsetukset& s = p->coldSettings;
    s.vibrationCheckOn = 1;
    s.slsDesign = 1;
    VarahtelyLaskenta& sheet = p->vibrationSheet;
    // The test's own captions in place of the shipped ones.
    sheet.DeleteGroup(41, 0);
    for (const char* label : {"Limit a [mm/kN]", "Limit b", "Modal damping ratio", "Lowest frequency [Hz]",
                              "Acceleration of gravity [m/s2]", "Deck modulus across the joists [N/mm2]",
                              "Deck thickness [mm]", "Floor width [m] (0: the span)", "Strutting factor kstrut"})
        sheet.AddRow(41, label);
    sheet.LoadSheetVariables();
    sheet.AddRow(300, "1");
    sheet.AddRow(300, "2");
    sheet.AddRow(300, "3");
    sheet.AddRow(300, "4");
    // A report line placed before parameter 3, and one after the parameters.
    p->notes.AddRow(102, "Floor width 4.0 m");
    p->notes.AddRow(104, "3");
    p->notes.AddRow(102, "Span 1 evaluated");
    p->notes.AddRow(104, "0");
    p->notes.AddRow(101, "Residential floor");
    // Check 1 not evaluated; check 2 governed by its 55 % row; check 3 asks
    // for 99 decimals and gets 10; check 4 has no row.
    p.VibrationRow(1, 1, 1, -1.0, 7.24, 8.0);
    p.VibrationRow(1, 2, 2, 40.0, 0.6, 1.5);
    p.VibrationRow(2, 2, 2, 55.0, 0.825, 1.5);
    p.VibrationRow(1, 3, 99, 60.0, 0.012, 0.02);
    TextSection text;
    EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), 1);
    const std::vector<std::string> block = {"«P157.1»",
                                            "Limit a [mm/kN]\t1.5",
                                            "Limit b\t100",
                                            "Floor width 4.0 m",
                                            "Modal damping ratio\t0.01",
                                            "Lowest frequency [Hz]\t8",
                                            "Acceleration of gravity [m/s2]\t9.81",
                                            "Deck modulus across the joists [N/mm2]\t4930",
                                            "Deck thickness [mm]\t18",
                                            "Floor width [m] (0: the span)\t0",
                                            "Strutting factor kstrut\t1.0",
                                            "Span 1 evaluated",
                                            "Residential floor",
                                            "«P101.2»"};
    const auto& lines = text.Lines();
    const auto at = std::find(lines.begin(), lines.end(), "«P157.1»");
    ASSERT_NE(at, lines.end()) << text.Text();
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(block.size())), block) << Visible(text.Text());
    EXPECT_EQ(LineStarting(text, "Fundamental frequency"), "Fundamental frequency\t7.2 Hz\t8.0 Hz\t--\t«P152.1»");
    EXPECT_EQ(LineStarting(text, "Deflection under"),
              "Deflection under a 1 kN point load\t0.82 mm/kN\t1.50 mm/kN\t55.0%\t«P152.1»");
    EXPECT_EQ(LineStarting(text, "Unit impulse"),
              "Unit impulse velocity response\t0.0120000000 m/(N s2)\t0.0200000000 m/(N s2)\t60.0%\t«P152.1»");
    EXPECT_EQ(text.Text().find("NO TEXT"), std::string::npos) << text.Text();
    // The vibration utilisation counts: 80 % of the bearing stays the total.
    EXPECT_EQ(text.Line(4), "«P142.2»\t80.0 %");
}

// A member type without the vibration check (setting 15 below 0, as a
// column has it) lists no vibration parameters and no vibration lines, even
// with the switch of its settings left on.
TEST(DesignText, NoVibrationBlockForAMemberWithoutTheVibrationCheck)
{
    Project p;
    TaggedFixture(p, 2);
    p->settings.SetOrAdd(15, -1.0);
    p->coldSettings.vibrationCheckOn = 1;
    p->coldSettings.slsDesign = 1;
    p.VibrationRow(1, 1, 1, -1.0, 7.24, 8.0);
    TextSection text;
    EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), 1);
    EXPECT_EQ(text.Text().find("«P157.1»"), std::string::npos) << Visible(text.Text());
    EXPECT_EQ(text.Text().find("Fundamental frequency"), std::string::npos) << Visible(text.Text());
}

// The location lines follow their switch of the result-file sections
// (entry 8 in the detailed format, 7 in the maximum-values format), and the
// conditional notes of the check block follow the formula of each note.
TEST(DesignText, LocationSwitchAndConditionalNotes)
{
    struct Case {
        int format;
        int entry;
        int value;
        int locationLines;
    };
    const Case cases[] = {{1, 8, 0, 0}, {1, 7, 0, 2}, {2, 7, 0, 0}, {2, 8, 0, 2}, {2, 7, 1, 2}};
    for (const Case& c : cases) {
        Project p;
        TaggedFixture(p, c.format);
        p->sectionSwitches[static_cast<std::size_t>(c.entry)] = c.value;
        TextSection text;
        WriteDesignResultText(text, *p, nullptr);
        EXPECT_EQ(CountLinesStarting(text, "«P158.2»") + CountLinesStarting(text, "«P153.2»\t«P153.3»\t«P153.4»\t«P153.5»\t«P158.2»"),
                  c.locationLines > 0 ? 1 : 0)
            << c.format << " " << c.entry;
        EXPECT_EQ(CountLinesStarting(text, "«P154.1»\t") + CountLinesStarting(text, "«P154.17»"), c.locationLines)
            << c.format << " " << c.entry;
    }

    Project p;
    auto groups = ResultTextGroups();
    std::vector<std::string> lines = TaggedPrintLines(groups);
    // Note 1 after the member checks, note 2 after the location checks,
    // note 3 never (a text of one character), note 4 not for rectangles.
    for (const char* line : {"[ ==== 12 ==== ]", "1", "holes + 1", "1", "Proftype - 1", "[ ==== 13 ==== ]",
                             "Note one", "Note two", "x", "Note four"})
        lines.push_back(line);
    TaggedFixture(p, 1);
    p->vocabulary.LoadPrintTextsFromLines(lines);
    const double hole[] = {1500.0, 80.0, 80.0, 0.0, 0.0};
    p->holes.AddRow(nullptr, hole, nullptr);
    TextSection text;
    WriteDesignResultText(text, *p, nullptr);
    const auto& all = text.Lines();
    const auto one = std::find(all.begin(), all.end(), "Note one");
    const auto two = std::find(all.begin(), all.end(), "Note two");
    const auto locations = std::find(all.begin(), all.end(), "«P158.1»");
    ASSERT_NE(one, all.end()) << text.Text();
    ASSERT_NE(two, all.end()) << text.Text();
    EXPECT_LT(one, locations);
    EXPECT_GT(two, locations);
    EXPECT_EQ(std::find(all.begin(), all.end(), "x"), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), "Note four"), all.end());
}

// The report lines of the bearing sheet below a bearing line of the
// detailed format: a suffix "no line feed" joins a line to the next one,
// decimals come from the sheet's formula (kept to 0..10, 998 and above: the
// label alone).
TEST(DesignText, BearingSheetReportLines)
{
    struct Case {
        const char* decimals[3];
        const char* suffixes[3];
        double count;
        std::vector<std::string> report;
    };
    const Case cases[] = {
        {{"2", "1", "0"}, {"No Line Feed", " mm", ""}, 2, {"kc90 = 1.25, l = 40.0 mm"}},
        {{"2", "1", "0"}, {"NO LINE FEED", " mm", ""}, 1, {}},
        {{"998", "1", "0"}, {" (from the sheet)", "", ""}, 1, {"kc90 =  (from the sheet)"}},
        {{"-3", "25", "0"}, {"", "", ""}, 3, {"kc90 = 1", "l = 40.0000000000", "n = 3"}},
    };
    for (const Case& c : cases) {
        Project p;
        TaggedFixture(p, 1);
        p->bearingMethod = 9;
        const char* labels[] = {"kc90 = ", "l = ", "n = "};
        for (int k = 0; k < 3; ++k) {
            p->bearingSheet.AddRow(119, labels[k]);
            p->bearingSheet.AddRow(139, c.decimals[k]);
            p->bearingSheet.AddRow(159, c.suffixes[k]);
        }
        p->bearingResults.Clear();
        BearingResult(*p, 1, 0, {50.0, 10000.0, 0.0, 0.0, c.count, 1.25, 40.0, 3.0});
        TextSection text;
        WriteDesignResultText(text, *p, nullptr);
        const auto& lines = text.Lines();
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("«P154.12» 1\t", 0) == 0; });
        ASSERT_NE(at, lines.end());
        // The report lines stand between the bearing line and the first deflection line.
        const auto end = std::find_if(at + 1, lines.end(),
                                      [](const std::string& l) { return l.rfind("«P156.4»", 0) == 0; });
        EXPECT_EQ(std::vector<std::string>(at + 1, end), c.report) << c.decimals[0] << " " << c.suffixes[0];
    }
}

// The design run and the design section form their total with one
// function: they agree on the total and on pass or fail.
TEST(DesignText, AgreesWithTheDesignRunOnTotalAndAnswer)
{
    struct Case {
        const char* what;
        void (*setup)(Project&);
        int result;
        const char* totalLine;
    };
    const Case cases[] = {
        {"the fixture passes at the bearing's 80 %", [](Project&) {}, 1, "«P142.2»\t80.0 %"},
        {"a chosen hanger counts",
         [](Project& p) {
             const int chosen = p->connectors.AddCandidate(1, "hanger", 0.0, 0.0, 0.0, 0, 0, 0);
             std::vector<double> r(p->connectors.Row(chosen)->reals);
             r[ConnectorReal::Utilisation] = 104.0;
             p->connectors.SetRow(chosen, nullptr, r, nullptr);
         },
         0, "«P142.2»\t104.0 %"},
        {"a clip above 100 counts",
         [](Project& p) {
             const double clip[] = {1000.0, 1000.0, 0.0, 0.0, 0.0, 120.0};
             const int kind[] = {LisaOsatVektori::Clip};
             p->additionalParts.AddRow(nullptr, clip, kind);
         },
         0, "«P142.2»\t120.0 %"},
        {"a location check above 100 fails beside the member total",
         [](Project& p) {
             const double hole[] = {1500.0, 80.0, 80.0, 0.0, 0.0};
             p->holes.AddRow(nullptr, hole, nullptr);
             p.LocationRow(1, 1, 120.0, 1500.0, {{4, 1000.0}});
         },
         0, "«P142.2»\t80.0 %"},
        {"a failed analysis is no result", [](Project& p) { p->calculated = 0; }, 0, "«P142.2»\t999.0 %"},
    };
    for (const Case& c : cases) {
        Project p;
        TaggedFixture(p, 2);
        c.setup(p);
        DesignNode root;
        const int run = p.Run(root);
        const double runTotal = p->TotalUtilisation();
        TextSection text;
        EXPECT_EQ(WriteDesignResultText(text, *p, nullptr), c.result) << c.what;
        EXPECT_EQ(run, c.result) << c.what;
        EXPECT_EQ(text.Line(4), c.totalLine) << c.what;
        EXPECT_EQ(Format("«P142.2»\t%.1f %%", runTotal), c.totalLine) << c.what;
    }
}
