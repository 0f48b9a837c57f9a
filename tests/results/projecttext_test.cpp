// The project-information and design-basis sections: the lines each
// project state gives, the formulas the vocabulary holds beside its
// sentences, and goldens on tagged texts.
#include "ResultSections.h"
#include "TextSection.h"
#include "goldentext.h"
#include "resultsfixture.h"
#include "taggedvocabulary.h"

#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

using namespace resultstest;

namespace {

std::vector<std::pair<int, int>> InfoGroups()
{
    return {{2, 2}, {101, 2}, {111, 6}, {121, 6}, {341, 4}};
}

// Tagged texts of the design basis with the given formula groups: each
// entry is a group and its rows as written.
void BasisTexts(QELPUU_data& p, const std::vector<std::pair<int, std::vector<std::string>>>& formulas,
                std::vector<std::pair<int, int>> tagged)
{
    std::vector<std::string> lines = TaggedPrintLines(tagged);
    for (const auto& [group, rows] : formulas) {
        lines.push_back("[ ==== " + std::to_string(group) + " ==== ]");
        lines.insert(lines.end(), rows.begin(), rows.end());
    }
    p.vocabulary.LoadPrintTextsFromLines(lines);
}

} // namespace

TEST(ProjectInfoSection, LinesByProjectState)
{
    struct Case {
        const char* name;
        int situation;
        double minutes;
        const char* author;
        const char* caller;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::string version = QELPUU_data::ProgramVersion;
    const Case cases[] = {
        {"blank author", 1, 30.0, " ", "", {"«P2.1» (" + version + ")", "«P341.1»"}, {"«P111.2»\t "}},
        {"named author", 1, 30.0, "A. Builder", "", {"«P111.2»\tA. Builder"}, {}},
        {"fire 30 min", 2, 30.0, "", "", {"«P341.2» («P341.3»=30 min)"}, {"«P341.4»", "«P341.1»"}},
        {"fire, no time", 2, 0.0, "", "", {"«P341.4»"}, {"«P341.2» («P341.3»=0 min)"}},
        {"calling program", 1, 30.0, "", "Planner", {"Planner («P2.1» [" + version + "])"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        UseTaggedPrintTexts(p->vocabulary, InfoGroups());
        p->resultTextSituation = c.situation;
        p->fire.fireReals[1] = c.minutes;
        p->projectTexts[0] = c.author;
        p->automation.callingProgram = c.caller;
        TextSection s;
        WriteProjectInfoSection(s, *p);
        for (const std::string& line : c.present)
            EXPECT_TRUE(HasLine(s, line)) << line << "\n" << Visible(s.Text());
        for (const std::string& line : c.absent)
            EXPECT_FALSE(HasLine(s, line)) << line;
        const std::string author = c.author;
        if (author.empty() || author == " ") {
            for (const std::string& line : s.Lines())
                EXPECT_NE(line.rfind("«P111.2»", 0), 0u) << "no author given: " << line;
        }
    }
}

TEST(ProjectInfoSection, GoldenWithNotesAndTexts)
{
    Project p;
    UseTaggedPrintTexts(p->vocabulary, InfoGroups());
    p->projectTexts = {"A. Builder", "builder@example.org", "Mill Lane 4", " ", "Second floor joists"};
    p->notes.AddGroup(500);
    p->notes.AddRow(500, "Joists at 600 mm centres.");
    p->notes.AddRow(500, "Checked against the architect's plans.");
    p->geometry.memberName = "Joist J1";
    TextSection s;
    WriteProjectInfoSection(s, *p);
    ExpectGolden("project-info.txt", s);
    // The placeholder name of a new member gives no member line.
    p->geometry.memberName = " ?";
    WriteProjectInfoSection(s, *p);
    EXPECT_FALSE(HasLine(s, "«P121.6»\t ?"));
    // An own structure leaves the further project text out.
    p->structureType = 4;
    WriteProjectInfoSection(s, *p);
    EXPECT_FALSE(HasLine(s, "«P111.6»\tSecond floor joists"));
    // A note that looks like a group header, kept by the text-row rule,
    // shows as typed.
    p->notes.AddRow(500, CSVTiedosto::TextRow("[ ==== 5 ==== ] Hall"));
    WriteProjectInfoSection(s, *p);
    EXPECT_TRUE(HasLine(s, "[ ==== 5 ==== ] Hall"));
}

// A family sentence without a formula row is always written, one with a
// formula only when the formula gives more than 0 (a formula that does not
// evaluate counts as no); a further sentence (group 11) needs a formula row
// of group 10, so rows beyond group 10's are never written.
TEST(DesignBasisSection, SentencesFollowTheirFormulas)
{
    Project p;
    p->sectionFamily = 1;
    p->materials.serviceClass = 2;
    p->holes.Clear();
    BasisTexts(*p,
               {{91, {"(SC=2)", "(SC=1)", "undefined+", "IF(mat21=4;1;0)"}},
                {10, {"(Proftype=1)", "(holes>0)"}},
                {11, {"further 1", "further 2", "further 3"}},
                {114, {"class 2", "class 1", "bad formula", "C24", "no formula", "?"}}},
               {{101, 2}, {112, 20}, {110, 1}, {120, 2}});
    p->materials.materialRow = 4;
    TextSection s;
    WriteDesignBasisSection(s, *p);
    EXPECT_TRUE(HasLine(s, "class 2"));
    EXPECT_FALSE(HasLine(s, "class 1"));
    EXPECT_FALSE(HasLine(s, "bad formula"));
    EXPECT_TRUE(HasLine(s, "C24"));
    EXPECT_TRUE(HasLine(s, "no formula"));
    EXPECT_FALSE(HasLine(s, "?"));
    EXPECT_TRUE(HasLine(s, "further 1"));
    EXPECT_FALSE(HasLine(s, "further 2"));  // no holes
    EXPECT_FALSE(HasLine(s, "further 3"));  // beyond the formulas
}

// The numbered blocks by the model's state; block a is group 49 + a, or
// row a of group 112 when that group is missing. The rule on shear near
// supports (blocks 14 to 20) is stated only where a support has a zone:
// the shipped zone of a rectangle is its bearing width / 2 + h
// (IF(L>0;L/2+H;0)), none without bearing width; the test gives the other
// families the same formula to see their blocks.
TEST(DesignBasisSection, NumberedBlocksByModelState)
{
    struct Case {
        const char* name;
        int family;
        int structureType;
        double P308;
        double pitch;
        double width;  // bearing width of every support [mm]
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"beam, reduction on", 1, 1, 1.0, 0.0, 100.0, {"«P63.1»", "«P64.1»", "«P56.1»", "«P57.1»"},
         {"«P67.1»", "«P60.1»"}},
        {"beam, linear reduction", 1, 1, 2.0, 0.0, 100.0, {"«P63.1»", "«P64.1»"}, {}},
        {"beam, no bearing length", 1, 1, 1.0, 0.0, 0.0, {"«P56.1»"}, {"«P63.1»", "«P64.1»"}},
        {"beam, reduction off", 1, 1, -1.0, 0.0, 100.0, {"«P56.1»"}, {"«P63.1»", "«P64.1»"}},
        {"beam, no zone mode", 1, 1, 3.0, 0.0, 100.0, {"«P56.1»"}, {"«P63.1»", "«P64.1»"}},
        // A column stands on its supports: no zone along its axis.
        {"column", 1, 3, 1.0, 90.0, 100.0, {}, {"«P67.1»", "«P68.1»", "«P63.1»"}},
        {"glued", 4, 1, 1.0, 0.0, 100.0, {"«P69.1»"}, {"«P63.1»"}},
        {"slab", 2, 1, 1.0, 0.0, 100.0, {"«P65.1»", "«P66.1»"}, {"«P63.1»"}},
        {"pitched", 1, 1, 1.0, 5.0, 100.0, {"«P60.1»", "«P61.1»"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        std::vector<std::pair<int, int>> groups = {{101, 2}, {112, 20}, {110, 1}, {120, 2}};
        for (int g = 51; g <= 69; ++g)
            groups.push_back({g, 1});
        UseTaggedPrintTexts(p->vocabulary, groups);
        // Three supports: a slab has no zone at its end supports.
        p.Member(8000.0, {{0.0, c.width}, {4000.0, c.width}, {8000.0, c.width}});
        for (int row = 1; row <= p->modelFile.GetRowCount(8); ++row)
            p->modelFile.SetRow(8, row, "IF(L>0;L/2+H;0)");
        p->sectionFamily = c.family;
        p->structureType = c.structureType;
        p->settings.Set(308, c.P308);
        p->geometry.pitchAngle = c.pitch;
        TextSection s;
        WriteDesignBasisSection(s, *p);
        for (const std::string& line : c.present)
            EXPECT_TRUE(HasLine(s, line)) << line << "\n" << Visible(s.Text());
        for (const std::string& line : c.absent)
            EXPECT_FALSE(HasLine(s, line)) << line;
    }
    // Without group 49 + a the block falls back to row a of group 112.
    Project p;
    UseTaggedPrintTexts(p->vocabulary, {{101, 2}, {112, 20}});
    TextSection s;
    AddVocabularyGroupLines(s, *p, 7);
    AddVocabularyGroupLines(s, *p, 21);  // beyond group 112's rows: nothing
    EXPECT_EQ(s.Lines(), std::vector<std::string>{"«P112.7»"});
}

TEST(DesignBasisSection, GoldenRectangleWithHolesAndHanger)
{
    Project p;
    std::vector<std::pair<int, int>> groups = {{101, 2}, {110, 2}, {112, 20}, {114, 3}, {117, 1},
                                               {118, 1}, {119, 2}, {120, 3}};
    for (int g = 51; g <= 69; ++g)
        groups.push_back({g, 1});
    BasisTexts(*p, {{91, {"(SC=1)", "(SC=2)"}}, {10, {"holes"}}, {11, {"holes sentence"}}}, groups);
    p.Member(6000.0, {{0.0, 100.0}, {3000.0, 100.0}, {6000.0, 0.0}});
    p->sectionFamily = 1;
    p->materials.serviceClass = 1;
    p->coldSettings.vibrationCheckOn = 1;
    p->coldSettings.slsDesign = 1;
    const double hole[] = {1500.0, 50.0, 0.0, 0.0, 0.0};
    const int holeInts[] = {1, 0, 0, 0, 0};
    p->holes.AddRow(nullptr, hole, holeInts);
    const int chosen = p->connectors.AddCandidate(3, "hanger", 0.0, 0.0, 90.0, 0, 0, 0);
    ASSERT_GE(chosen, 0);
    TextSection s;
    WriteDesignBasisSection(s, *p);
    ExpectGolden("design-basis.txt", s);
}

// The shipped design basis of the two-span rectangle: every formula
// evaluates and no text is missing.
TEST(DesignBasisSection, ShippedTextsHaveNoGaps)
{
    Project p;
    p.Member(8000.0, {{0.0, 100.0}, {4000.0, 100.0}, {8000.0, 100.0}});
    for (int family : {0, 1, 2, 3, 4, 5, 6}) {
        p->sectionFamily = family;
        TextSection basis, info;
        WriteDesignBasisSection(basis, *p);
        WriteProjectInfoSection(info, *p);
        EXPECT_EQ(basis.Text().find("NO TEXT"), std::string::npos) << family << "\n" << basis.Text();
        EXPECT_EQ(info.Text().find("NO TEXT"), std::string::npos) << info.Text();
        EXPECT_GT(basis.LineCount(), 8) << family;
        if (family == 1)  // what the user reads, for a look when run by hand
            std::cout << info.Text() << basis.Text();
    }
}
