// The support reactions, project information, design basis and connectors
// sections of the result text and the supports page's tree: hand-valued
// reactions of analysed members, tables of the switches, goldens of whole
// sections on tagged and on shipped texts, and a dump of the tree.
#include "ResultSections.h"
#include "SupportTree.h"
#include "TextSection.h"
#include "goldentext.h"
#include "reactionfixture.h"
#include "resultsfixture.h"
#include "taggedvocabulary.h"

#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

using namespace resultstest;

namespace {

bool HasLineStarting(const TextSection& s, const std::string& start)
{
    for (const std::string& line : s.Lines())
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

std::vector<std::pair<int, int>> SupportGroups()
{
    return {{101, 2},  {160, 6},  {161, 6},  {162, 4},  {163, 6},  {164, 8},  {165, 4}, {166, 4},
            {171, 4},  {172, 4},  {173, 2},  {321, 3},  {1013, 6}, {1014, 6}, {2, 2},   {111, 6},
            {121, 6},  {341, 4}};
}

TextSection Reactions(Beam& b)
{
    TextSection s;
    WriteResultsSection(s, *b);
    return s;
}

void SetSetting(QELPUU_data& p, int number, double value)
{
    double old = 0.0;
    ASSERT_TRUE(p.settings.Get(number, old)) << number << " is shipped";
    p.settings.Set(number, value);
}

} // namespace

// The vertical reactions by hand, on the shipped texts (format 2).
//   Two spans of 4000 under q: ends 3/8 q L, middle 10/8 q L (q L = 8 kN):
//     ULS 1.5 q: 4.50 / 15.00 kN; SLS 1.0 q: 3.00 / 10.00 kN;
//     bearing stress R / (b l) = 4500 / (45 x 100) = 1.00 MPa, 15000 / 4500 = 3.33 MPa.
//   Span 4000 with a cantilever of 2000, P = 10 kN (ULS 1.0 P) at the tip:
//     R1 = -P 2000 / 4000 = -5.00 kN (uplift), R2 = P 6000 / 4000 = 15.00 kN;
//     stress at support 1 from its maximum -5000 / 4500 = -1.11 MPa.
//   Bearing utilisation (rows of the two spans): fc,90,d = kmod fc,90,k / gammaM
//     = 0.8 x 2.5 / 1.3 = 1.538 MPa; kc,90 = 1.5 (solid softwood on discrete
//     supports, l1 = 3900 >= 2h); l_ef = l + 30 mm on each side inside the
//     member: end 100 + 30 = 130 mm, 4500 / (45 x 130) = 0.769 MPa,
//     0.769 / (1.5 x 1.538) = 33.3 %; middle 100 + 60 = 160 mm,
//     15000 / (45 x 160) = 2.083 MPa, 2.083 / 2.308 = 90.3 %.
//   The two spans with a notch 50 mm long over the middle support (type 1):
//     the member bears over the notch, 15000 / (45 x 50) = 6.67 MPa; l_ef =
//     50 + 60 = 110 mm, 15000 / (45 x 110) = 3.030 MPa, 3.030 / 2.308 =
//     131.3 %. The notch 40 mm off the support's centre (from 4015 to
//     4065 mm), a top notch (type 11) over the centre beside it: the member
//     bears over the 35 mm of the support the notch covers, 15000 / (45 x
//     35) = 9.52 MPa; l_ef = 35 + 60 = 95 mm, 3.509 / 2.308 = 152.0 %.
//   A column (structure type 3) of the single span 4000 under q, ULS 1.5 q:
//     R = 1.5 x 2 x 4000 / 2 = 6.00 kN on the section A = 45 x 195 = 8775 mm2:
//     6000 / 8775 = 0.68 MPa in the first row, "--" below.
TEST(ReactionsSection, VerticalRowsHoldTheHandValues)
{
    struct Case {
        const char* name;
        double length;
        std::vector<SupportAt> supports;
        std::vector<Load> loads;
        double uls;
        int structureType;
        std::vector<std::string> rows;  // each a row's beginning
        bool uplift;
        std::vector<const char*> notches = {};  // notch rows added after the analysis
    };
    const Case cases[] = {
        {"two spans", 8000.0, {{0.0, 100.0}, {4000.0, 100.0}, {8000.0, 100.0}}, {{LoadLine, 2.0}}, 1.5, 1,
         {"1:\t4.50 kN\t4.50 kN\t3.00 kN\t3.00 kN\t1.00 MPa\t33.3 %", "2:\t15.00 kN\t15.00 kN\t10.00 kN\t10.00 kN\t3.33 MPa\t90.3 %",
          "3:\t4.50 kN\t4.50 kN\t3.00 kN\t3.00 kN\t1.00 MPa\t33.3 %"},
         false},
        {"two spans, notched over the middle support", 8000.0, {{0.0, 100.0}, {4000.0, 100.0}, {8000.0, 100.0}},
         {{LoadLine, 2.0}}, 1.5, 1,
         {"1:\t4.50 kN\t4.50 kN\t3.00 kN\t3.00 kN\t1.00 MPa\t33.3 %", "2:\t15.00 kN\t15.00 kN\t10.00 kN\t10.00 kN\t6.67 MPa\t131.3 %"},
         false, {"n;1;1;0;0;0;4000;20;50;0;0"}},
        {"two spans, notched beside the middle support's centre", 8000.0,
         {{0.0, 100.0}, {4000.0, 100.0}, {8000.0, 100.0}}, {{LoadLine, 2.0}}, 1.5, 1,
         {"2:\t15.00 kN\t15.00 kN\t10.00 kN\t10.00 kN\t9.52 MPa\t152.0 %"},
         false, {"n;1;1;0;0;0;4040;20;50;0;0", "t;11;2;0;0;0;4000;20;40;0;0"}},
        {"cantilever", 6000.0, {{0.0, 100.0}, {4000.0, 100.0}}, {{LoadPoint, 10000.0, 6000.0}}, 1.0, 1,
         {"1:\t-5.00 kN\t-5.00 kN\t-5.00 kN\t-5.00 kN\t-1.11 MPa\t", "2:\t15.00 kN\t15.00 kN\t15.00 kN\t15.00 kN\t3.33 MPa\t"},
         true},
        {"column", 4000.0, {{0.0, 100.0}, {4000.0, 100.0}}, {{LoadLine, 2.0}}, 1.5, 3,
         {"1:\t6.00 kN\t6.00 kN\t4.00 kN\t4.00 kN\t0.68 MPa", "2:\t6.00 kN\t6.00 kN\t4.00 kN\t4.00 kN\t--"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Beam b(c.length, c.supports, c.loads, c.uls);
        ASSERT_EQ(b.analysed, 0);
        b->structureType = c.structureType;
        for (const char* notch : c.notches)
            ASSERT_EQ(b->notches.AddRowFromText(notch), 1);
        const TextSection s = Reactions(b);
        std::cout << Visible(s.Text());
        EXPECT_EQ(s.Text().find("NO TEXT"), std::string::npos);
        for (const std::string& row : c.rows)
            EXPECT_TRUE(HasLineStarting(s, row)) << Visible(row) << "\n" << Visible(s.Text());
        // Only the vertical component is active: no component-name lines.
        for (int component = 1; component <= 6; ++component)
            EXPECT_FALSE(HasLine(s, b->vocabulary.GetPrintText(161, component))) << component;
        EXPECT_EQ(HasLine(s, b->vocabulary.GetPrintText(165, 1)), c.uplift);
        if (c.uplift) {
            const auto at = std::find(s.Lines().begin(), s.Lines().end(), b->vocabulary.GetPrintText(165, 1));
            ASSERT_NE(at + 1, s.Lines().end());
            EXPECT_EQ(*(at + 1), b->vocabulary.GetPrintText(166, 1));
        }
    }
}

// Setting 209 kept as written: 0 shows the bearing-utilisation column of
// the vertical table, any other value leaves it out; 202 = 0 drops the
// bearing stress; 201 = 1 drops the serviceability columns and its note.
TEST(ReactionsSection, ColumnsFollowTheSettings)
{
    struct Case {
        double P201, P202, P209;
        const char* header;
        const char* row1;
    };
    // End support of two spans: 4.50 kN ULS, 3.00 kN SLS, 1.00 MPa.
    const Case cases[] = {
        {2, 1, 0, "«P164.1»\t«P164.2»\t«P164.3»\t«P164.4»\t«P164.5»\t«P164.7»\t«P164.6»",
         "1:\t4.50 kN\t4.50 kN\t3.00 kN\t3.00 kN\t1.00 «P164.8»\t"},
        {2, 1, 1, "«P164.1»\t«P164.2»\t«P164.3»\t«P164.4»\t«P164.5»\t«P164.7»",
         "1:\t4.50 kN\t4.50 kN\t3.00 kN\t3.00 kN\t1.00 «P164.8»"},
        {2, 0, 1, "«P164.1»\t«P164.2»\t«P164.3»\t«P164.4»\t«P164.5»", "1:\t4.50 kN\t4.50 kN\t3.00 kN\t3.00 kN"},
        {1, 0, 1, "«P164.1»\t«P164.2»\t«P164.3»", "1:\t4.50 kN\t4.50 kN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Beam b(8000.0, {{0.0, 100.0}, {4000.0, 100.0}, {8000.0, 100.0}}, {{LoadLine, 2.0}});
        ASSERT_EQ(b.analysed, 0);
        UseTaggedPrintTexts(b->vocabulary, SupportGroups());
        SetSetting(*b, 201, c.P201);
        SetSetting(*b, 202, c.P202);
        SetSetting(*b, 209, c.P209);
        const TextSection s = Reactions(b);
        EXPECT_TRUE(HasLine(s, c.header)) << Visible(s.Text());
        if (c.P209 == 0.0) {
            EXPECT_TRUE(HasLineStarting(s, c.row1)) << Visible(s.Text());
            EXPECT_EQ(s.Line(4).back(), '%') << s.Line(4);
        } else {
            EXPECT_TRUE(HasLine(s, c.row1)) << Visible(s.Text());
        }
        EXPECT_EQ(HasLine(s, "«P165.2»"), c.P201 == 2.0);
    }
}

// A member pitched at 30 degrees under a vertical and a horizontal line
// load, detailed format with every block switched on: the component names
// appear (two components are active), the blocks per duration class and
// per load case follow, and the member-axes blocks close the section.
TEST(ReactionsSection, GoldenPitchedMemberWithEveryBlock)
{
    Beam b(4000.0, {{0.0, 100.0}, {4000.0, 0.0}}, {{LoadLine, 2.0}, {LoadLine, 0.5, 0.0, 1}}, 1.5, 1.0, 30.0);
    ASSERT_EQ(b.analysed, 0);
    UseTaggedPrintTexts(b->vocabulary, SupportGroups());
    b->resultFileFormat = 1;
    b->pitchLimitFlag = 0;
    for (int n : {355, 356, 357})
        SetSetting(*b, n, 1);
    const TextSection s = Reactions(b);
    std::cout << Visible(s.Text());
    ExpectGolden("reactions-pitched.txt", s);
    EXPECT_TRUE(HasLine(s, "«P161.2»"));
    EXPECT_TRUE(HasLine(s, "«P163.6»"));
}

// Format 2 writes the envelopes alone; a pitch of exactly 0.1 or 89.9
// degrees gets no member-axes blocks.
TEST(ReactionsSection, BlocksByFormatAndPitch)
{
    struct Case {
        int format;
        double pitch;
        bool perClass, perCase, memberAxes;
    };
    const Case cases[] = {
        {1, 0.0, true, true, false}, {2, 0.0, false, false, false}, {2, 10.0, false, false, true},
        {1, 0.1, true, true, false}, {1, 89.9, true, true, false},  {1, 10.0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.pitch);
        Beam b(4000.0, {{0.0, 100.0}, {4000.0, 100.0}}, {{LoadLine, 2.0}}, 1.5, 1.0, c.pitch);
        ASSERT_EQ(b.analysed, 0);
        UseTaggedPrintTexts(b->vocabulary, SupportGroups());
        b->resultFileFormat = c.format;
        const TextSection s = Reactions(b);
        EXPECT_EQ(HasLine(s, "«P321.2»"), c.perClass);
        EXPECT_EQ(HasLine(s, "«P162.1»"), c.perCase);
        EXPECT_EQ(HasLine(s, "«P163.6»"), c.memberAxes);
    }
}

// Without supports only the header and the title; another design-code
// version writes nothing.
TEST(ReactionsSection, NoSupportsAndOtherCodeVersion)
{
    Beam b(4000.0, {{0.0, 100.0}, {4000.0, 100.0}}, {{LoadLine, 2.0}});
    UseTaggedPrintTexts(b->vocabulary, SupportGroups());
    b->geometry.Clear();
    TextSection s;
    s.AddLine("old");
    WriteResultsSection(s, *b);
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"«P101.1»", "«P163.1»"}));
    b->designCodeVersion = 3;
    TextSection other;
    other.AddLine("kept");
    WriteResultsSection(other, *b);
    EXPECT_EQ(other.Lines(), std::vector<std::string>{"kept"});
}

// A member left without analysis results says why in place of the tables
// (the broken placement rules of a hole or notch are named in the printed
// report of a member with them).
TEST(ReactionsSection, WithoutAnalysisResultsTheReasonStandsInPlaceOfTheTables)
{
    Beam b(4000.0, {{0.0, 100.0}, {4000.0, 100.0}}, {{LoadLine, 2.0}});
    UseTaggedPrintTexts(b->vocabulary, SupportGroups());
    b->calculated = 0;
    EXPECT_EQ(Reactions(b).Lines(), (std::vector<std::string>{"«P101.1»", "«P163.1»",
                                                               "No values: the frame analysis of the member gave "
                                                               "no result."}));
}

// The results section of the two-span beam in the shipped texts, detailed.
TEST(ReactionsSection, GoldenTwoSpanBeamOnTheShippedTexts)
{
    Beam b(8000.0, {{0.0, 100.0}, {4000.0, 100.0}, {8000.0, 100.0}}, {{LoadLine, 2.0}});
    ASSERT_EQ(b.analysed, 0);
    b->resultFileFormat = 1;
    const TextSection s = Reactions(b);
    std::cout << Visible(s.Text());
    EXPECT_EQ(s.Text().find("NO TEXT"), std::string::npos);
    ExpectGolden("reactions-shipped.txt", s);
}

// A chosen hanger adds the hanger notes (165/166 rows 3 and 4) after the
// envelope; without one they are left out.
TEST(ReactionsSection, ChosenHangerAddsItsNotes)
{
    for (bool chosen : {false, true}) {
        Beam b(4000.0, {{0.0, 0.0}, {4000.0, 100.0}}, {{LoadLine, 2.0}});
        ASSERT_EQ(b.analysed, 0);
        UseTaggedPrintTexts(b->vocabulary, SupportGroups());
        b->connectors.Clear();
        if (chosen)
            b->connectors.AddCandidate(1, "hanger", 0.0, 0.0, 70.0, 0, 0, 0);
        b->smallResults1.AddRow(nullptr, std::vector<double>(6, 0.0), nullptr);  // the checks ran
        const TextSection s = Reactions(b);
        for (const char* note : {"«P165.3»", "«P166.3»", "«P165.4»", "«P166.4»"})
            EXPECT_EQ(HasLine(s, note), chosen) << note;
        // The hung support has no width: no bearing stress, no utilisation.
        EXPECT_TRUE(HasLine(s, "1:\t6.00 kN\t6.00 kN\t4.00 kN\t4.00 kN\t--\t--")) << Visible(s.Text());
    }
}

// With setting 352 on, the lateral supports follow the supports as rows of
// every component table except the vertical one. Across the member plane
// 1.5 x 0.5 N/mm on 4000 mm gives 1.50 kN at each support; the lateral
// support between them takes no reaction of the frame (row 3: 0.00).
// Vertical: 1.5 x 2.0 x 4000 / 2 = 6.00 kN, bearing 6000 / (45 x 130) =
// 1.026 MPa against kc,90 fc,90,d = 1.5 x 1.538: 44.4 %; the factors follow
// the table (bearing 100 mm at the member's end: lef = 100 + min(30; 100;
// 3900 / 2) = 130 mm, a discrete support of sawn timber: kc,90 = 1.5).
TEST(ReactionsSection, LateralSupportsFollowTheSupports)
{
    Beam b(4000.0, {{0.0, 100.0}, {4000.0, 100.0}}, {}, 1.5, 1.0);
    UseTaggedPrintTexts(b->vocabulary, SupportGroups());
    SetSetting(*b, 352, 1);
    const char* name[] = {" "};
    const int ints[] = {1, LateralBothEdges};
    const double reals[] = {2000.0, 0.0, 0.0, 0.0, 0.0};
    b->lateralSupports.AddRow(name, reals, ints);
    b->projectLoads.AddLoad("q", 0, LoadLine, 3, LocationAlongMember, 0, -0.5, -0.5, 0.0, LoadEndAtMemberEnd);
    b->projectLoads.AddLoad("g", 0, LoadLine, 2, LocationAlongMember, 0, -2.0, -2.0, 0.0, LoadEndAtMemberEnd);
    CalculationTexts texts;
    ASSERT_EQ(RunFrameAnalysis(*b, texts), 0);
    const TextSection s = Reactions(b);
    const std::vector<std::string> expected = {
        "«P101.2»", "«P161.2»", "«P164.1»\t«P164.2»\t«P164.3»\t«P164.4»\t«P164.5»\t«P164.7»\t«P164.6»",
        "1:\t6.00 kN\t6.00 kN\t4.00 kN\t4.00 kN\t1.33 «P164.8»\t44.4 %",
        "2:\t6.00 kN\t6.00 kN\t4.00 kN\t4.00 kN\t1.33 «P164.8»\t44.4 %",
        "«P164.1» 1: kc,90 = 1.50, lef = 130 mm", "«P164.1» 2: kc,90 = 1.50, lef = 130 mm",
        "«P101.2»", "«P161.3»", "«P164.1»\t«P164.2»\t«P164.3»\t«P164.4»\t«P164.5»",
        "1:\t1.50 kN\t1.50 kN\t1.00 kN\t1.00 kN", "2:\t1.50 kN\t1.50 kN\t1.00 kN\t1.00 kN",
        "3:\t0.00 kN\t0.00 kN\t0.00 kN\t0.00 kN"};
    ASSERT_GE(s.LineCount(), 2 + static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(s.Line(static_cast<int>(i) + 2), expected[i]) << i;
}
