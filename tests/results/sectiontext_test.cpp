// The structure, loads and combinations sections of the result text and the
// design page's property list: hand-valued lines on tagged texts, tables of
// the shared section rules, and goldens of whole sections.
#include "DesignPageBoxes.h"
#include "ResultSections.h"
#include "SectionRules.h"
#include "TextParsing.h"
#include "TextSection.h"
#include "goldentext.h"
#include "resultsfixture.h"
#include "taggedvocabulary.h"

#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

using namespace resultstest;
using namespace sectionrules;

namespace {

std::vector<std::pair<int, int>> SectionGroups() { return SectionTextGroups(); }

std::string LineStarting(const TextSection& s, const std::string& start)
{
    for (const std::string& line : s.Lines())
        if (line.rfind(start, 0) == 0)
            return line;
    return std::string();
}

// A C24 rectangle of the given size on a level member of 6000 mm with
// supports at its ends, on tagged printout texts.
struct Member : Project {
    explicit Member(double B = 45.0, double H = 195.0)
    {
        UseTaggedPrintTexts(p->vocabulary, SectionGroups());
        p->sectionFamily = 1;
        p->materials.materialRow = 4;  // C24
        p->profiles.Clear();
        p->profiles.AddRowFromText(Format("%.1fx%.1f;1;1;%.2f;%.2f;0;0;0;0;0;0;0;0", B, H, B, H));
        p->profiles.activeRow = 0;
        Project::Member(6000.0, {{0.0, 100.0}, {6000.0, 100.0}});
    }
    TextSection Structure()
    {
        TextSection s;
        WriteStructureSection(s, *p, nullptr);
        return s;
    }
};

TEST(StructureSection, CrossSectionLineHoldsTheHandValues)
{
    struct Case {
        double B, H;
        int situation;
        double Bef, Hef;
        const char* line;
    };
    // 45 x 195: A = 8775, Iy = 45 * 195^3 / 12 = 27805781.25, Wy = 45 * 195^2 / 6 = 285187.5.
    // Fire 33 x 171: A = 5643, Iy = 33 * 171^3 / 12 = 13750580.25, Wy = 33 * 171^2 / 6 = 160825.5.
    // 44.5 x 195 stays 44.5: A = 8677.5, Iy = 27496828.1, Wy = 282018.75.
    const Case cases[] = {
        {45.0, 195.0, 1, 0, 0, "(B=45 mm, H=195 mm, A=8775 mm2, Iy=27805781 mm4, Wy=285188 mm3)"},
        {45.0, 195.0, 2, 33.0, 171.0, "(Bef=33.0 mm, Hef=171.0 mm, Aef=5643 mm2, Iy,ef=13750580 mm4, Wy,ef=160826 mm3)"},
        {44.5, 195.0, 1, 0, 0, "(B=44.5 mm, H=195 mm, A=8678 mm2, Iy=27496828 mm4, Wy=282019 mm3)"},
        {44.8, 195.0, 1, 0, 0, "(B=45 mm, H=195 mm, A=8775 mm2, Iy=27805781 mm4, Wy=285188 mm3)"},
    };
    for (const Case& c : cases) {
        Member m(c.B, c.H);
        m->resultTextSituation = c.situation;
        m->fireSectionReals[0] = c.Bef;
        m->fireSectionReals[1] = c.Hef;
        const TextSection s = m.Structure();
        EXPECT_TRUE(HasLine(s, c.line)) << c.B << "\n" << s.Text();
    }
}

TEST(StructureSection, SpanColumnsFollowThePitch)
{
    struct Case {
        double pitch;
        const char* header;
        const char* row;
    };
    // L = 6000: at 30 degrees 6000 cos 30 = 5196.2 and 6000 sin 30 = 3000.0.
    const Case cases[] = {
        {0.0, "«P125.6»\t«P125.7»", "«P125.12» 1\t6000.0"},
        {5.0, "«P125.6»\t«P125.7»\t«P125.9»", "«P125.12» 1\t5977.2\t6000.0"},
        {30.0, "«P125.6»\t«P125.7»\t«P125.8»\t«P125.9»", "«P125.12» 1\t5196.2\t3000.0\t6000.0"},
        {85.0, "«P125.6»\t«P125.8»\t«P125.9»", "«P125.12» 1\t5977.2\t6000.0"},
        {89.95, "«P125.6»\t«P125.8»", "«P125.12» 1\t6000.0"},
        {90.0, "«P125.6»\t«P125.8»", "«P125.12» 1\t6000.0"},
    };
    for (const Case& c : cases) {
        Member m;
        m->geometry.pitchAngle = c.pitch;
        const TextSection s = m.Structure();
        EXPECT_TRUE(HasLine(s, c.header)) << c.pitch << "\n" << s.Text();
        EXPECT_TRUE(HasLine(s, c.row)) << c.pitch << "\n" << s.Text();
    }
}

TEST(StructureSection, WeightDensityRowUsesTheGravityFactor)
{
    Member m;
    m->resultFileFormat = 1;
    const TextSection s = m.Structure();
    // 420 kg/m3 * 0.001 * 9.81 = 4.12 kN/m3
    EXPECT_EQ(LineStarting(s, "«P127.12»"), "«P127.12»\t4.12«P128.6»") << s.Text();
}

// The support's bearing length is the one its bearing check takes, marked
// as notched where a notch stands over the support's centre or the member
// bears on the part of the support a notch covers: a notch 60 mm long over
// support 1 (at the member's start, 100 mm long) bears over 60 mm; one
// beside its centre (from 10 to 70 mm) over the 40 mm it covers; a top
// notch over its centre leaves it 100 mm long.
TEST(StructureSection, SupportRowsTakeTheBearingOverNotches)
{
    const struct {
        const char* notch;
        const char* row;
    } cases[] = {{nullptr, "1:\t0\t100\t"},
                 {"n;1;1;0;0;0;0;20;60;0;0", "1:\t0\t60 «P125.14»"},
                 {"n;1;1;0;0;0;40;20;60;0;0", "1:\t0\t40 «P125.14»"},
                 {"t;11;2;0;0;0;0;20;40;0;0", "1:\t0\t100 «P125.14»"}};
    for (const auto& c : cases) {
        Member m;
        if (c.notch) {
            ASSERT_EQ(m->notches.AddRowFromText(c.notch), 1);
        }
        const TextSection s = m.Structure();
        EXPECT_NE(LineStarting(s, c.row), "") << (c.notch ? c.notch : "no notch") << "\n" << s.Text();
    }
}

TEST(StructureSection, GoldenRectangleWithHangerAndSpring)
{
    Member m;
    m->geometry.Clear();
    m->geometry.spanLength = 6000.0;
    const char* names[] = {"wall"};
    const int pinned[] = {RakenneVektori::Support, FixityPinned};
    const double first[] = {0.0, 100.0, 0.0, 0.0, 0.0};
    m->geometry.AddRow(names, first, pinned);
    const char* hung[] = {"beam"};
    const int elastic[] = {RakenneVektori::Support, FixityElasticY};
    const double second[] = {4500.0, 0.0, 0.0, 0.0, 2500.0};
    m->geometry.AddRow(hung, second, elastic);
    // r2 = 90 is the hanger's bearing width (real 8).
    const int chosen = m->connectors.AddCandidate(2, "hanger 48x180", 0.0, 0.0, 90.0, 0, 0, 0);
    ASSERT_GE(chosen, 0);
    std::vector<int> ints(m->connectors.Row(chosen)->ints);
    ints[ConnectorInt::Selected] = 1;
    m->connectors.SetRow(chosen, nullptr, m->connectors.Row(chosen)->reals, ints);
    m->resultFileFormat = 1;
    const TextSection s = m.Structure();
    std::cout << s.Text();
    ExpectGolden("structure-rectangle.txt", s);
}

TEST(SectionRules, WebLinesByWidths)
{
    struct Case {
        int n;
        double first, last, middle;
        std::vector<WebLine> lines;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {1, 45, 45, 45, {WebLine::Single}, {1}},
        {3, 45, 45, 45, {WebLine::AllEqual}, {3}},
        {2, 45, 45, 66, {WebLine::AllEqual}, {2}},
        {3, 45, 45, 66, {WebLine::First, WebLine::Middle, WebLine::Last}, {1, 1, 1}},
        {5, 45, 48, 66, {WebLine::First, WebLine::Middles, WebLine::Last}, {1, 3, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<WebItem> items = WebItems(c.n, c.first, c.last, c.middle, 39.0);
        ASSERT_EQ(items.size(), c.lines.size()) << c.n;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].line, c.lines[i]) << c.n;
            EXPECT_EQ(items[i].count, c.counts[i]) << c.n;
        }
    }
    EXPECT_EQ(WebItems(1, 45, 45, 45, 39.0)[0].width, 39.0);  // the part width, not the row's
}

TEST(SectionRules, DimensionsAndCuts)
{
    EXPECT_EQ(DimensionText(45.0), "45");
    EXPECT_EQ(DimensionText(44.8), "45");
    EXPECT_EQ(DimensionText(44.5), "44.5");
    // "é" is two bytes: a cut inside it drops the whole character.
    EXPECT_EQ(CutUtf8("abé", 3), "ab");
    EXPECT_EQ(CutUtf8("abé", 4), "abé");
}

TEST(SectionPropertyList, RectangleShowsRoundedWidthAndExactValue)
{
    Member m(44.5, 195.0);
    std::vector<std::string> list;
    EXPECT_EQ(FillSectionPropertyList4(list, 0, *m), 0);
    std::ostringstream all;
    for (const auto& item : list)
        all << item << "\n";
    std::cout << all.str();
    const bool width = std::any_of(list.begin(), list.end(), [](const std::string& s) {
        return s.size() > 15 && s.compare(s.size() - 15, 15, "45 mm (44.5 mm)") == 0;
    });
    EXPECT_TRUE(width) << all.str();
    // A = 44.5 * 195 = 8677.5
    EXPECT_NE(all.str().find(" 8678 mm2"), std::string::npos) << all.str();
}

struct Loaded : Member {
    Loaded()
    {
        KuormaVektori& loads = p->projectLoads;
        loads.Clear();
        loads.loadCases.Clear();
        loads.combinations.Clear();
        loads.AddLoadCase("G", 0, 0.0, 0.0, 0.0);
        loads.AddLoadCase("Q", 2, 0.7, 0.5, 0.3);
        loads.AddLoadCase("S", 1, 0.7, 0.2, 0.0);  // no loads
        loads.AddLoad("", 0, LoadLine, 2, LocationAlongMember, 0, -0.5, -0.5, 0.0, LoadEndAtMemberEnd);
        loads.AddLoad("deck", 1, LoadLine, 2, LocationAlongMember, 0, -2.0, -3.5, 0.0, 6000.0);
        loads.AddLoad("", 1, LoadPoint, 2, LocationAlongMember, 0, -10000.0, -10000.0, 1500.0, 1500.0);
    }
};

TEST(LoadSection, LinesByKindWithTheirValues)
{
    Loaded m;
    TextSection s;
    WriteLoadSection(s, *m, 1);
    std::cout << s.Text();
    EXPECT_TRUE(HasLine(s, "«P131.2» 1:\t«P131.17» = 2.000 - 3.500 kN/m\tx = 0 - 6000 mm\t(deck)")) << s.Text();
    EXPECT_TRUE(HasLine(s, "«P131.1» 1:\t«P131.5» = 10.00 kN\tx = 1500.0 mm")) << s.Text();
    EXPECT_EQ(LineStarting(s, "S ("), "");  // the case without loads
}

TEST(LoadSection, SelfWeightOnATiltedSectionGivesTwoLines)
{
    Loaded m;
    m->selfWeightAsDeadLoad = 1;
    m->settings.SetOrAdd(152, 1.0);
    m->geometry.tilt = 30.0;
    double g = 0.0;
    const int c = m->SelfWeight(g, 0, nullptr);
    ASSERT_GT(g, 0.0);
    TextSection s;
    WriteLoadSection(s, *m, 1);
    // g cos 30 and g sin 30, local y and local z
    EXPECT_TRUE(HasLine(s, Format("«P133.1»\t«P131.23» = %.3f kN/m\tx = 0 - 6000 mm", g * 0.86602540378443865)))
        << c << "\n" << s.Text();
    EXPECT_TRUE(HasLine(s, Format("«P133.1»\t«P131.24» = %.3f kN/m\tx = 0 - 6000 mm", g * 0.5))) << s.Text();
    ExpectGolden("loads-tilted.txt", s);
}

// A tapered member's self weight follows its height as the analysis loads
// it, not the ridge section's weight over the whole length. C24 (420 kg/m3),
// B = 140 mm, heights 500 at the start, 1500 at the ridge (x = 3000 mm),
// 600 at the end: g = 9.81 x 420 x 0.140 x H [kN/m] = 0.288, 0.865 and
// 0.346 kN/m.
TEST(LoadSection, TaperedSelfWeightFollowsTheHeight)
{
    Loaded m;
    m->profiles.Clear();
    m->profiles.AddRowFromText("140x500;1;1;140.0;500.0;0;0;0;0;0;0;0;0");
    m->profiles.activeRow = 0;
    m->structureType = 2;
    m->roofVariant = 3;
    m->taperedValues[1] = 1;
    m->taperedValues[2] = 140.0;
    m->taperedValues[3] = 500.0;
    m->taperedValues[4] = 600.0;
    m->taperedValues[5] = 1500.0;
    m->selfWeightAsDeadLoad = 1;
    m->settings.SetOrAdd(152, 1.0);
    ASSERT_EQ(m->StructureTypeCode(), 6);
    TextSection s;
    WriteLoadSection(s, *m, 1);
    EXPECT_TRUE(HasLine(s, "«P133.1»\t«P131.17» = 0.288 - 0.865 kN/m\tx = 0 - 3000 mm")) << s.Text();
    EXPECT_TRUE(HasLine(s, "«P133.1»\t«P131.17» = 0.865 - 0.346 kN/m\tx = 3000 - 6000 mm")) << s.Text();
}

TEST(CombinationSection, DuplicatesOnceAndReliabilityFactor)
{
    Loaded m;
    KuormaYhdVektori& k = m->projectLoads.combinations;
    m->settings.SetOrAdd(423, 1.0);
    m->settings.SetOrAdd(424, 1.0);
    m->settings.SetOrAdd(425, 0.9);
    m->materials.gammaColumn = 3;  // K = 1.1
    // 1.65 = 1.10 * 1.50 carries K; 0.90 is the exempt value.
    k.AddCombination(0, DesignUltimate, 1);
    k.AddFactor(0, 0, 0.90, 0);
    k.AddFactor(0, 1, 1.65, 1);
    k.AddCombination(1, DesignUltimate, 1);
    k.AddFactor(1, 0, 0.90, 0);
    k.AddFactor(1, 1, 1.65, 1);
    k.AddCombination(2, DesignServiceability, 1);
    k.AddFactor(2, 1, 1.65, 0);
    k.AddCombination(3, DesignFireUltimate, 1);
    k.AddFactor(3, 1, 1.65, 0);
    TextSection s;
    WriteCombinationSection(s, *m, 1);
    std::cout << s.Text();
    EXPECT_TRUE(HasLine(s, "0.90*G + 1.10*1.50*0.70*Q")) << s.Text();
    EXPECT_TRUE(HasLine(s, "«P132.8»1 «P132.3»"));
    EXPECT_FALSE(HasLine(s, "«P132.8»2 «P132.3»"));
    EXPECT_TRUE(HasLine(s, "1.65*Q"));  // serviceability: never divided
    EXPECT_FALSE(HasLine(s, "«P132.8»4«P132.9» «P132.10»"));  // the fire combination
    ExpectGolden("combinations-k.txt", s);
    m->designSituation = 2;
    WriteCombinationSection(s, *m, 1);
    // Fire is an accidental design situation (EN 1990 6.4.3.3): its label is
    // not that of the ultimate limit states of 6.4.3.2, nor a load duration's.
    EXPECT_TRUE(HasLine(s, "«P132.8»4«P132.9» «P132.10»")) << s.Text();
    m->settings.SetOrAdd(461, 1.0);
    WriteCombinationSection(s, *m, 1);
    EXPECT_TRUE(HasLine(s, "«P132.8»4«P132.9» «P132.10»")) << s.Text();
    EXPECT_EQ(std::count(s.Lines().begin(), s.Lines().end(), std::string("1.65*Q")), 1);  // K never in fire
}

} // namespace

namespace {

// The family's library holds one row; the section of that family chosen.
void ChooseFamily(Project& m, int family)
{
    m->sectionFamily = family;
    switch (family) {
    case 0:
        m->joists.activeRow = 0;
        break;
    case 3:
        m->boxedSlabs.Clear();
        m->boxedSlabs.AddRowFromText(LaattaPalkkiVektori::BoxedBuiltInRow);
        m->boxedSlabs.activeRow = 0;
        break;
    case 4:
        m->gluedI.activeRow = 0;
        break;
    default:
        break;
    }
}

TEST(StructureSection, GoldenBoxedSlabInFire)
{
    Member m;
    ChooseFamily(m, 3);
    double g = 0.0;
    m->SelfWeight(g, -1, nullptr);  // the normal situation stores the self weight the fire one shows
    m->resultTextSituation = 2;
    m->designSituation = 2;
    m->fireSectionReals[4] = 12.0;  // residual bottom flange
    m->resultFileFormat = 1;
    const TextSection s = m.Structure();
    std::cout << s.Text();
    // Bottom flange 200 x 12 over a 200 mm top flange: 0.2 * 0.012 / 0.2 = 0.012 m3/m2.
    EXPECT_EQ(LineStarting(s, "«P261.9»").rfind("«P261.9»\t200x12\t0.012 m3/m2\t", 0), 0u) << s.Text();
    ExpectGolden("structure-boxed-fire.txt", s);
}

TEST(SectionPropertyList, GoldenFamilies)
{
    std::string all;
    for (int family : {0, 1, 3, 4}) {
        Member m;
        ChooseFamily(m, family);
        std::vector<std::string> list;
        FillSectionPropertyList4(list, 0, *m);
        all += Format("family %d\n", family);
        for (const auto& item : list)
            all += "  " + item + "\n";
    }
    std::cout << all;
    TextSection s;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);)
        s.AddLine(line);
    ExpectGolden("property-list.txt", s);
}

TEST(StructureSection, GoldenShippedTexts)
{
    Project m;
    m->sectionFamily = 1;
    m->materials.materialRow = 4;  // C24
    m->profiles.Clear();
    m->profiles.AddRowFromText("45x195;1;1;45.0;195.0;0;0;0;0;0;0;0;0");
    m->profiles.activeRow = 0;
    m.Member(6000.0, {{0.0, 100.0}, {6000.0, 100.0}});
    m->geometry.pitchAngle = 30.0;
    m->resultFileFormat = 1;
    TextSection s;
    WriteStructureSection(s, *m, nullptr);
    s.ReplaceLine(0, "(header)");  // the header carries today's date
    std::cout << s.Text();
    ExpectGolden("structure-shipped.txt", s);
}

} // namespace

namespace {

TEST(StructureSection, GoldenIJoistShortTablesWithHoleAndUserPoint)
{
    Member m;
    ChooseFamily(m, 0);
    m->settings.SetOrAdd(212, 1.0);
    m->resultFileFormat = 1;
    const char* hole[] = {"duct"};
    const int round[] = {0, 0};
    const double at[] = {1500.0, 80.0, 0.0, 0.0};
    m->holes.AddRow(hole, at, round);
    const char* point[] = {"?"};
    const double px[] = {3000.0};
    m->userPoints.AddRow(point, px, nullptr);
    const TextSection s = m.Structure();
    std::cout << s.Text();
    // Only rows 1, 3, 7 and 9 of the I-joist values.
    for (int row : {2, 4, 5, 6, 8, 10, 11})
        EXPECT_EQ(LineStarting(s, Format("«P130.%d»", row)), "") << row;
    EXPECT_NE(LineStarting(s, "«P130.9»"), "");
    EXPECT_TRUE(HasLine(s, "1:\t3000"));  // a user point named "?" has no name column
    ExpectGolden("structure-ijoist.txt", s);
}

} // namespace

namespace {

TEST(StructureSection, GoldenHingeLateralSupportNotchAndFireExposure)
{
    Member m;
    m->settings.SetOrAdd(353, 1.0);
    const char* hinge[] = {"joint"};
    const int hingeInts[] = {2, 0};
    const double hingeAt[] = {2000.0, 0, 0, 0, 0};
    m->lateralSupports.AddRow(hinge, hingeAt, hingeInts);
    const char* lateral[] = {"purlin"};
    const int lateralInts[] = {1, LateralUpperEdge};
    const double lateralAt[] = {3000.0, 0, 0, 0, 0};
    m->lateralSupports.AddRow(lateral, lateralAt, lateralInts);
    const char* notch[] = {"?"};
    const int notchInts[] = {1, 1};
    const double notchAt[] = {0.0, 150.0, 40.0, 0.0};
    m->notches.AddRow(notch, notchAt, notchInts);
    m->fire.fireReals[1] = 60.0;
    m->fire.fireInts[11] = 1;  // sides listed one by one
    m->fire.fireInts[4] = 0;   // bottom not exposed
    m->fireSettings.situationActive = 1;
    m->resultTextSituation = 2;
    m->fireSectionReals[0] = 33.0;
    m->fireSectionReals[1] = 171.0;
    const TextSection s = m.Structure();
    std::cout << s.Text();
    EXPECT_TRUE(HasLine(s, "1:\t2000\tjoint")) << s.Text();
    EXPECT_TRUE(HasLine(s, "3:\t3000\t--\t«P124.13»\tpurlin")) << s.Text();
    EXPECT_TRUE(HasLine(s, "«P331.2»\t60")) << s.Text();
    EXPECT_TRUE(HasLine(s, "«P331.9»\t«P331.11»\t«P331.12»")) << s.Text();
    ExpectGolden("structure-fire-items.txt", s);
    // The normal result text has no fire block.
    m->resultTextSituation = 1;
    EXPECT_EQ(LineStarting(m.Structure(), "«P331.1»"), "");
}

TEST(ResultSections, ShippedLoadsAndCombinationsReadRight)
{
    Project m;
    KuormaVektori& loads = m->projectLoads;
    loads.Clear();
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.AddLoadCase("Dead", 0, 0.0, 0.0, 0.0);
    loads.AddLoadCase("Imposed", 2, 0.7, 0.5, 0.3, 50.0, 50.0);
    loads.AddLoad("", 0, LoadLine, 2, LocationAlongMember, 0, -0.5, -0.5, 0.0, LoadEndAtMemberEnd);
    loads.AddLoad("floor", 1, LoadLine, 2, LocationAlongMember, 0, -2.0, -3.5, 0.0, 6000.0);
    loads.AddLoad("", 1, LoadPoint, 2, LocationAlongMember, 0, -10000.0, -10000.0, 1500.0, 1500.0);
    loads.combinations.AddCombination(0, DesignUltimate, 1);
    loads.combinations.AddFactor(0, 0, 1.35, 0);
    loads.combinations.AddFactor(0, 1, 1.5, 1);
    loads.combinations.AddCombination(1, DesignServiceability, 1);
    loads.combinations.AddFactor(1, 0, 1.0, 0);
    loads.combinations.AddFactor(1, 1, 1.0, 0);
    m.Member(6000.0, {{0.0, 100.0}, {6000.0, 100.0}});
    TextSection s;
    WriteLoadSection(s, *m, 1);
    TextSection c;
    WriteCombinationSection(c, *m, 1);
    for (const std::string& line : c.Lines())
        s.AddLine(line);
    s.ReplaceLine(0, "(header)");
    std::cout << s.Text();
    EXPECT_EQ(s.Text().find("NO TEXT"), std::string::npos) << s.Text();
    ExpectGolden("loads-combinations-shipped.txt", s);
}

} // namespace

namespace {

TEST(LoadSection, ValueTextsByKindAndDirection)
{
    struct Case {
        int kind, direction, location;
        double q1, q2, x1, x2;
        const char* line;
    };
    // Stored N, Nmm, N/mm, N/mm2; a downward Y load is stored negative.
    const Case cases[] = {
        // 2.5e6 Nmm = 2.500 kNm, about global Z (code 6, shown with its sign factor -1)
        {LoadPoint, 6, LocationAlongMember, -2.5e6, -2.5e6, 800.0, 800.0, "«P131.1» 1:\t«P131.9» = 2.500 kNm\tx = 800.0 mm"},
        // a point load given per metre: 3000 N -> 3.00 kN/m
        {LoadPoint, 2, 11, -3000.0, -3000.0, 500.0, 500.0, "«P131.1» 1:\t«P131.5» = 3.00 kN/m\tx = 500.0 mm"},
        // 0.0015 N/mm2 = 1.500 kN/m2 from the start to the member's end
        {LoadArea, 2, LocationAlongMember, -0.0015, -0.0015, -1.0, -1.0, "«P131.3» 1:\t«P131.17» = 1.500 kN/m2\tx = 0.0 - 6000 mm"},
        // a distributed moment 1200 Nmm/mm = 1.200 kNm/m about local z
        {LoadLine, -6, LocationAlongMember, 1200.0, 1200.0, 0.0, 3000.0, "«P131.2» 1:\t«P131.27» = -1.200 kNm/m\tx = 0 - 3000 mm"},
    };
    for (const Case& c : cases) {
        Member m;
        KuormaVektori& loads = m->projectLoads;
        loads.Clear();
        loads.loadCases.Clear();
        loads.combinations.Clear();
        loads.AddLoadCase("Q", 2, 0.7, 0.5, 0.3);
        loads.AddLoad("", 0, c.kind, c.direction, c.location, 0, c.q1, c.q2, c.x1, c.x2);
        TextSection s;
        WriteLoadSection(s, *m, 1);
        EXPECT_TRUE(HasLine(s, c.line)) << c.line << "\n" << s.Text();
    }
}

TEST(CombinationSection, DifferentGroupsOrStatesAreBothWritten)
{
    Loaded m;
    KuormaYhdVektori& k = m->projectLoads.combinations;
    k.AddCombination(0, DesignServiceability, 1);
    k.AddFactor(0, 1, 1.0, 0);
    k.AddCombination(1, DesignServiceability, 2);
    k.AddFactor(1, 1, 1.0, 0);
    k.AddCombination(2, DesignUltimate, 1);
    k.AddFactor(2, 1, 1.0, 0);
    k.AddCombination(3, DesignUltimate, 1);
    k.AddFactor(3, 2, 1.5, 0);  // only a case without loads: no formula
    k.AddCombination(4, -DesignUltimate, 1);
    k.AddFactor(4, 0, 1.35, 0);  // switched off
    TextSection s;
    WriteCombinationSection(s, *m, 1);
    EXPECT_TRUE(HasLine(s, "«P132.8»1 «P132.4»")) << s.Text();
    EXPECT_TRUE(HasLine(s, "«P132.8»2 «P132.5»")) << s.Text();
    EXPECT_TRUE(HasLine(s, "«P132.8»3 «P132.3»")) << s.Text();
    EXPECT_EQ(LineStarting(s, "«P132.8»4"), "") << s.Text();
    EXPECT_EQ(LineStarting(s, "«P132.8»5"), "") << s.Text();
}

TEST(SectionPropertyList, NamesTheMemberLengthByItsSlope)
{
    struct Case {
        double pitch, length;
        std::vector<std::string> lines;  // the list's last lines
    };
    // A sloping member covers length x cos(pitch) horizontally:
    // 6211.66 x cos 15 = 6211.66 x 0.965926 = 6000.0; 7227.5 x cos 5 =
    // 7227.5 x 0.996195 = 7200.0. A level member and an upright one (a
    // column) have their length only; 0.1 degrees still counts as level.
    const Case cases[] = {
        {0.0, 7200.0, {"Self weight 3.7 kg/m", "Length 7200 mm"}},
        {0.1, 7200.0, {"Self weight 3.7 kg/m", "Length 7200 mm"}},
        {15.0, 6211.66, {"Horizontal length 6000 mm", "Along the slope 6212 mm"}},
        {5.0, 7227.5, {"Horizontal length 7200 mm", "Along the slope 7228 mm"}},
        {90.0, 2700.0, {"Self weight 3.7 kg/m", "Length 2700 mm"}},
    };
    for (const Case& c : cases) {
        Member m;
        m.Project::Member(c.length, {{0.0, 100.0}, {c.length, 100.0}});
        m->geometry.pitchAngle = c.pitch;
        std::vector<std::string> list;
        FillSectionPropertyList4(list, 0, *m);
        ASSERT_GE(list.size(), c.lines.size());
        const std::vector<std::string> tail(list.end() - static_cast<long>(c.lines.size()), list.end());
        EXPECT_EQ(tail, c.lines) << "pitch " << c.pitch;
    }
}

TEST(SectionPropertyList, OtherCodeVersionsKeepTheList)
{
    Member m;
    m->designCodeVersion = 3;
    std::vector<std::string> list{"kept"};
    EXPECT_EQ(FillSectionPropertyList(list, 0, *m), 0);
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

} // namespace

namespace {

TEST(StructureSection, TaperedBeamLinesAndList)
{
    struct Case {
        int type;
        double H3;
        const char* name;
        const char* dimensions;
        const char* heights;
    };
    const Case cases[] = {
        {1, 1500.0, "«P122.1»\t«P122.5» (140x500)", "(B=140, H=500-1500-600 mm)", " 500-1500-600 mm"},
        {0, 0.0, "«P122.1»\t«P122.4» (140x500)", "(B=140, H=500-600 mm)", " 500-600 mm"},
    };
    for (const Case& c : cases) {
        Member m(140.0, 500.0);
        m->profiles.Clear();
        m->profiles.AddRowFromText("140x500;1;1;140.0;500.0;0;0;0;0;0;0;0;0");
        m->profiles.activeRow = 0;
        m->structureType = 2;
        m->roofVariant = 3;
        m->taperedValues[1] = c.type;
        m->taperedValues[2] = 140.0;
        m->taperedValues[3] = 500.0;
        m->taperedValues[4] = 600.0;
        m->taperedValues[5] = c.H3;
        const TextSection s = m.Structure();
        EXPECT_TRUE(HasLine(s, c.name)) << s.Text();
        EXPECT_TRUE(HasLine(s, c.dimensions)) << s.Text();
        std::vector<std::string> list;
        FillSectionPropertyList4(list, 0, *m);
        const bool heights = std::any_of(list.begin(), list.end(), [&c](const std::string& item) {
            return item.find(c.heights) != std::string::npos;
        });
        EXPECT_TRUE(heights) << c.heights;
    }
}

} // namespace

namespace {

TEST(CombinationSection, ReliabilityFactorOfZeroIsOff)
{
    Loaded m;
    m->settings.SetOrAdd(423, 1.0);
    m->materials.gammaColumn = 3;
    ASSERT_GE(m->materials.Table().SetRow(3, 3, "0"), 0);  // K = 0 in the material file
    KuormaYhdVektori& k = m->projectLoads.combinations;
    k.AddCombination(0, DesignUltimate, 1);
    k.AddFactor(0, 1, 1.65, 1);
    TextSection s;
    WriteCombinationSection(s, *m, 1);
    EXPECT_TRUE(HasLine(s, "1.65*0.70*Q")) << s.Text();
}

} // namespace

namespace {

TEST(StructureSection, PartialFactorOfLoadModel2)
{
    struct Case {
        const char* divisor;
        const char* line;
    };
    // C24 gamma_M 1.30: divided by 1.1 gives 1.18; a divisor of 0 counts as 1.
    const Case cases[] = {{"1.1", "«P128.1»\t1.18"}, {"0", "«P128.1»\t1.30"}, {"-2", "«P128.1»\t1.30"}};
    for (const Case& c : cases) {
        Member m;
        m->resultFileFormat = 1;
        m->workingLoads.displayOptions[KuormaVektori::DurationClassModeOption] = 2;
        m->materials.gammaColumn = 3;
        ASSERT_GE(m->materials.Table().SetRow(3, 3, c.divisor), 0);
        const TextSection s = m.Structure();
        EXPECT_TRUE(HasLine(s, c.line)) << c.divisor << "\n" << s.Text();
    }
}

} // namespace

namespace {

TEST(StructureSection, RibbedAndSemiBoxedSlabParts)
{
    struct Case {
        int family;
        const char* row;
        const char* partHeader;
        const char* bottom;  // "" when the slab has no bottom flange
    };
    // Semi-boxed, one web: bottom flange p1 = 200 wide, 20 thick over a
    // 200 mm top flange: 0.2 * 0.02 / 0.2 = 0.020 m3/m2.
    const Case cases[] = {
        {2, LaattaPalkkiVektori::RibbedBuiltInRow, "\t«P262.1»\t«P262.2»", ""},
        {6, LaattaPalkkiVektori::SemiBoxedBuiltInRow, "\t«P262.1»\t«P262.2»\t«P262.3»", "«P261.9»\t200/300x20\t0.020 m3/m2\t"},
    };
    for (const Case& c : cases) {
        Member m;
        m->sectionFamily = c.family;
        LaattaPalkkiVektori& slabs = c.family == 2 ? m->ribbedSlabs : m->semiBoxedSlabs;
        slabs.Clear();
        slabs.AddRowFromText(c.row);
        slabs.activeRow = 0;
        m->resultFileFormat = 1;
        const TextSection s = m.Structure();
        EXPECT_TRUE(HasLine(s, c.partHeader)) << s.Text();
        if (*c.bottom)
            EXPECT_EQ(LineStarting(s, "«P261.9»").rfind(c.bottom, 0), 0u) << s.Text();
        else
            EXPECT_EQ(LineStarting(s, "«P261.9»"), "") << s.Text();
        EXPECT_EQ(LineStarting(s, "«P261.10»"), "");  // one web: no governing-web line
    }
}

} // namespace

namespace {

TEST(LoadSection, ACaseWithoutLoadsIsWrittenWhenItCarriesTheSelfWeight)
{
    Loaded m;
    m->selfWeightAsDeadLoad = 1;
    m->settings.SetOrAdd(152, 3.0);  // case S, which has no loads
    TextSection s;
    WriteLoadSection(s, *m, 1);
    const auto at = std::find_if(s.Lines().begin(), s.Lines().end(),
                                 [](const std::string& line) { return line.rfind("S (", 0) == 0; });
    ASSERT_NE(at, s.Lines().end()) << s.Text();
    ASSERT_NE(at + 1, s.Lines().end());
    // Level section: the whole self weight on the global Y line label.
    EXPECT_EQ((at + 1)->rfind("«P133.1»\t«P131.17» = ", 0), 0u) << s.Text();
    TextSection c;
    m->projectLoads.combinations.AddCombination(0, DesignUltimate, 1);
    m->projectLoads.combinations.AddFactor(0, 2, 1.35, 0);
    WriteCombinationSection(c, *m, 1);
    EXPECT_TRUE(HasLine(c, "1.35*S")) << c.Text();  // the self-weight case counts in formulas
}

} // namespace
