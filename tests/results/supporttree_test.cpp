// The supports page's tree (its nodes, images and selection) and the
// connectors section of the result text.
#include "ResultSections.h"
#include "SupportTree.h"
#include "TextSection.h"
#include "goldentext.h"
#include "reactionfixture.h"
#include "taggedvocabulary.h"

#include "textfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

using namespace resultstest;

namespace {

// A hanger library row for a 45 mm wide member of 181..240 mm height:
// downward capacity Qk [kN], seat length 70 mm, type text 1.
std::string HangerRow(const std::string& name, double Qk)
{
    return name + ";0;0;0;1;0;1;0;0;0;1;0;0;0;0;0;44;48;181;240;-5;5;0;0;70;3.00;" + Format("%.2f", Qk) +
           ";2.00;0;0;0;0;1.50;0;0;0";
}

// A 4000 mm span hung at both ends (no support width), under 2.0 N/mm
// (ULS 1.5 x, R = 6.00 kN at each end): support 1 uses library 0 with two
// hangers, support 2 library 1 with one.
struct HungBeam : Beam {
    HungBeam() : Beam(4000.0, {{0.0, 0.0}, {4000.0, 0.0}}, {{LoadLine, 2.0}})
    {
        WriteLibrary(0, "first_hangers.h04", {HangerRow("Hanger A", 11.0), HangerRow("Hanger B", 7.0)});
        WriteLibrary(1, "second_hangers.h04", {HangerRow("Hanger C", 15.0)});
        p->geometry.SetReal(1, GeometryReal::Connector, 1.0);
    }
    void WriteLibrary(int k, const std::string& name, const std::vector<std::string>& rows)
    {
        std::vector<std::string> lines = {"[ ==== 14 ==== ]", "face-fixed hanger", "[ ==== 21 ==== ]"};
        lines.insert(lines.end(), rows.begin(), rows.end());
        const std::string path = dir.file(name);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        textfile::writeAtomic(path, text);
        ASSERT_GT(p->connectorLibraries[static_cast<std::size_t>(k)]->LoadLibrary(path), 0);
    }
};

} // namespace

// Two supports, three candidates: the labels carry the library's short
// file name (the supports have no width), the candidates their utilisation
// and type text, the images follow the fixity and the chosen flag, and the
// table's current candidate is selected again.
// Utilisation by hand: R = 1.5 x 2.0 x 4000 / 2 = 6000 N at each end;
// Qd = kmod Qk / gammaM = 0.8 Qk / 1.3: Hanger A (Qk 11 kN) 6769 N, 88.6 %;
// Hanger B (7 kN) 4308 N, 139.3 %; Hanger C (15 kN) 9231 N, 65.0 %.
TEST(SupportTree, DumpOfTwoSupportsAndThreeCandidates)
{
    HungBeam b;
    ASSERT_EQ(b.analysed, 0);
    b->connectors.currentRow = 2;
    SupportTree tree;
    EXPECT_EQ(FillSupportTree(tree, &*b), 0);
    std::cout << tree.Dump();
    ExpectGoldenText("support-tree.txt", tree.Dump());
    EXPECT_EQ(b->connectors.busyFlag, 0);
    ASSERT_EQ(tree.nodes.size(), 6u);
    EXPECT_EQ(tree.nodes[2].text, "Hanger A (88.6 %), face-fixed hanger");
    EXPECT_EQ(tree.nodes[3].text, "Hanger B (139.3 %), face-fixed hanger");
    EXPECT_EQ(tree.nodes[5].text, "Hanger C (65.0 %), face-fixed hanger");
    ASSERT_EQ(tree.selected, 5);
    EXPECT_EQ(tree.nodes[5].payload, 2);
    EXPECT_EQ(SelectedSupportNumber(tree), 2);
    EXPECT_EQ(SelectedConnectorIndex(tree), 2);

    // A current candidate that is gone: the root, and the index becomes 0.
    b->connectors.currentRow = 7;
    FillSupportTree(tree, &*b);
    EXPECT_EQ(tree.selected, 0);
    EXPECT_EQ(b->connectors.currentRow, 0);
}

TEST(SupportTree, SupportLabelSaysWhatTheSupportIs)
{
    // A bearing with its width and no library name; a hanger support with
    // its library's short name, and a word when none of its hangers fits.
    HungBeam b;
    b->geometry.SetReal(0, GeometryReal::Width, 100.0);
    SupportTree tree;
    FillSupportTree(tree, &*b);
    ASSERT_GE(tree.nodes.size(), 2u);
    const KieliSanasto& v = b->vocabulary;
    EXPECT_EQ(tree.nodes[1].text, v.GetText(381, 2) + " 1: " + v.GetText(381, 7) + " 100 mm");
    EXPECT_EQ(tree.nodes[2].text, v.GetText(381, 2) + " 2: " + v.GetText(381, 8) + " (second_hangers.h04)")
        << tree.Dump();
    EXPECT_EQ(tree.nodes[1].text, "Support 1: bearing 100 mm");

    // Support 2's library holds only a hanger for members 94-98 mm wide.
    std::string wide = HangerRow("Hanger W", 15.0);
    wide.replace(wide.find(";44;48;"), 7, ";94;98;");
    b.WriteLibrary(1, "second_hangers.h04", {wide});
    FillSupportTree(tree, &*b);
    EXPECT_EQ(tree.nodes[2].text, v.GetText(381, 2) + " 2: " + v.GetText(381, 8) + " (second_hangers.h04), " +
                                      v.GetText(381, 9))
        << tree.Dump();
}

TEST(SupportTree, SelectionToSupportAndCandidate)
{
    // root, support 1 (candidates rows 0, 1), support 2 (none), support 3 (row 2)
    SupportTree tree;
    tree.nodes = {{"root", 0, 0, 0}, {"S1", 1, 2, 1}, {"A", 2, 8, 0}, {"B", 2, 7, 1},
                  {"S2", 1, 2, 2},   {"S3", 1, 5, 3}, {"C", 2, 8, 2}};
    struct Case {
        int selected;
        int support;
        int candidate;
    };
    const Case cases[] = {
        {-1, 0, NoConnectorIndex}, {0, 0, NoConnectorIndex}, {1, 1, NoConnectorIndex}, {2, 1, 0},
        {3, 1, 1},                 {4, 2, 1},                {5, 3, 1},                {6, 3, 2},
    };
    for (const Case& c : cases) {
        tree.selected = c.selected;
        EXPECT_EQ(SelectedSupportNumber(tree), c.support) << c.selected;
        EXPECT_EQ(SelectedConnectorIndex(tree), c.candidate) << c.selected;
    }
}

// A support that has just become a joist-hanger support gets the hanger
// that is clear: the one chosen already, the first that passes, or its only
// one; of several that all fail, none. Utilisations by hand as above:
// Hanger A 88.6 %, B 139.3 %, C 65.0 %; with Qk 5 kN Hanger A takes
// 6000 / (0.8 x 5000 / 1.3) = 195.0 %.
TEST(SupportTree, NewHangerSupportGetsTheHangerThatIsClear)
{
    struct Case {
        const char* what;
        int support;
        const char* chosenBefore;  // nullptr: none
        double qkOfHangerA;
        const char* chosen;  // nullptr: none
    };
    const Case cases[] = {
        {"the first that passes", 1, nullptr, 11.0, "Hanger A"},
        {"the only one", 2, nullptr, 11.0, "Hanger C"},
        {"a choice made stays, though it fails", 1, "Hanger B", 11.0, "Hanger B"},
        {"several that all fail: none", 1, nullptr, 5.0, nullptr},
    };
    for (const Case& c : cases) {
        HungBeam b;
        b.WriteLibrary(0, "first_hangers.h04", {HangerRow("Hanger A", c.qkOfHangerA), HangerRow("Hanger B", 7.0)});
        SupportTree tree;
        FillSupportTree(tree, &*b);
        ConnectorVektori& candidates = b->connectors;
        if (c.chosenBefore)
            candidates.SelectCandidate(c.support, c.chosenBefore, -1, -1, 0);
        const int row = ChooseHangerOfNewHangerSupport(*b, c.support);
        EXPECT_EQ(candidates.SelectedForSupport(c.support), row) << c.what;
        if (c.chosen) {
            ASSERT_GE(row, 0) << c.what;
            EXPECT_STREQ(candidates.GetText(row, ConnectorText::Name), c.chosen) << c.what;
        } else {
            EXPECT_EQ(row, -1) << c.what;
        }
        EXPECT_EQ(candidates.SelectedForSupport(3 - c.support), -1) << c.what << ": the other support is left alone";
        // The tree built again keeps the choice and marks it.
        FillSupportTree(tree, &*b);
        EXPECT_EQ(candidates.SelectedForSupport(c.support) >= 0, c.chosen != nullptr) << c.what;
    }
}

TEST(SupportTree, WithoutProjectOnlyTheRoot)
{
    SupportTree tree;
    tree.nodes.push_back({"old", 1, 2, 1});
    FillSupportTree(tree, nullptr);
    ASSERT_EQ(tree.nodes.size(), 1u);
    EXPECT_EQ(tree.selected, 0);
}

// The connectors section: the chosen candidate of each support; a second
// utilisation of 0 beside a first that is not 0 prints "--".
TEST(ConnectorSection, ChosenCandidatesWithTheirUtilisations)
{
    Project p;
    UseTaggedPrintTexts(p->vocabulary, {{101, 2}, {171, 4}, {172, 4}, {173, 2}});
    p.Member(4000.0, {{0.0, 0.0}, {4000.0, 0.0}});
    p->smallResults1.AddRow(nullptr, std::vector<double>(6, 0.0), nullptr);  // checks done
    TextSection s;
    WriteConnectorSection(s, &*p);
    EXPECT_EQ(s.LineCount(), 0);  // nothing chosen

    struct Row {
        int support;
        const char* name;
        double u1, u2;
        int stiffener;
    };
    const Row rows[] = {{1, "Hanger A", 62.5, 0.0, 0}, {2, "Hanger C", 0.0, 0.0, 1}, {2, "Hanger D", 40.0, 0.0, 0}};
    for (const Row& r : rows) {
        const int row = p->connectors.AddCandidate(r.support, r.name, 0.0, 0.0, 70.0, 0, 0, 0);
        p->connectors.SetReal(row, ConnectorReal::HangerUtilisation, r.u1);
        p->connectors.SetReal(row, ConnectorReal::SeatUtilisation, r.u2);
        std::vector<int> ints = p->connectors.Row(row)->ints;
        ints[ConnectorInt::Stiffener] = r.stiffener;
        ints[ConnectorInt::Selected] = r.u1 == 40.0 ? 0 : 1;  // Hanger D is offered but not chosen
        p->connectors.SetRow(row, nullptr, p->connectors.Row(row)->reals, ints);
    }
    WriteConnectorSection(s, &*p);
    std::cout << Visible(s.Text());
    ExpectGoldenText("connectors.txt", Visible(s.Text()));
    EXPECT_EQ(s.Line(4), "1\t62.5 %\t--\tHanger A");
    EXPECT_EQ(s.Line(5), "2\t0.0 %\t0.0 %\tHanger C«P172.4»");
    WriteConnectorSection(s, nullptr);
    EXPECT_EQ(s.LineCount(), 0);
}
