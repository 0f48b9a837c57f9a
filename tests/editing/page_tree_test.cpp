// The structure and model pages' trees, their add, change and delete
// results, the pick of the item under a click and the supports' hold on the
// member, on a project of the shipped data folder.
#include "PageTree.h"
#include "StructureDialog.h"

#include "figurefixture.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <tuple>

using figuretest::FigureProject;

namespace {

struct Opened {
    int row;
    int mode;
    bool operator==(const Opened&) const = default;
};

// Records the dialogs the pages open; the dialog is "cancelled" (nothing written).
class RecordingOpener : public PageDialogOpener {
public:
    void OpenStructureDialog(QELPUU_data&, int row, int mode) override { calls.push_back({row, mode}); }
    std::vector<Opened> calls;
};

int Find(const TreeModel& tree, const std::string& text)
{
    for (std::size_t i = 0; i < tree.nodes.size(); ++i)
        if (tree.nodes[i].text == text)
            return static_cast<int>(i);
    ADD_FAILURE() << "no node " << text << "\n" << tree.Dump();
    return -1;
}

// A level floor beam of 6000 mm on a pinned and a roller support with a hinge at mid-span.
struct ModelPage : ::testing::Test {
    FigureProject f;
    QELPUU_data& p = *f.project;
    TreeModel tree;
    RecordingOpener opener;
    ModelPage()
    {
        p.geometry.memberName = "Beam B1";
        p.geometry.spacing = 600.0;
        f.Lateral(2, 3000.0, 0, "J");
        p.geometry.currentRow = -1;
        p.lateralSupports.currentRow = -1;
    }
};

TEST_F(ModelPage, TreeListsMemberSupportsAndHingesWithTheirCounts)
{
    RebuildModelTree(tree, p);
    EXPECT_EQ(tree.Dump(),
              "Member [0]\n"
              "  Beam B1 [1] *\n"
              "    Length: 6000 mm\n"
              "    Load width: 600.0 mm\n"
              "Supports (2 items) [0]\n"
              "  1:   [2]\n"
              "    x = 0 mm\n"
              "    Pinned support\n"
              "  2:   [3]\n"
              "    x = 6000 mm\n"
              "    Roller support, held vertically\n"
              "Hinges (1 item) [0]\n"
              "  1: J [11]\n"
              "    x = 3000 mm\n");
    EXPECT_EQ(p.geometry.treeRefresh, 0);

    // The hinge group: kind 4 (the lateral supports are not shown), and add
    // opens the hinge mode for a new row.
    tree.selected = Find(tree, "Hinges (1 item)");
    EXPECT_EQ(ModelTreeNodeKind(tree, p), 4);
    EXPECT_EQ(AddModelItem(opener, tree, p), 101);
    EXPECT_EQ(opener.calls, (std::vector<Opened>{{-1, StructureDialog::Hinge}}));
}

// The member's name in the tree is cut after 59 letters, never inside one:
// a name of 70 "ä" (two bytes each) shows 59 of them.
TEST_F(ModelPage, TheMemberNameIsCutAfter59Letters)
{
    std::string name;
    for (int i = 0; i < 70; ++i)
        name += "ä";
    p.geometry.memberName = name;
    RebuildModelTree(tree, p);
    std::string shown;
    for (int i = 0; i < 59; ++i)
        shown += "ä";
    EXPECT_GE(Find(tree, shown), 0);
}

TEST_F(ModelPage, LateralSupportsFormTheThirdGroupWhenSwitchedOn)
{
    f.SetSetting(351, 1.0);
    f.Lateral(1, 1500.0, 6001000, "S");
    p.lateralSupports.currentRow = 0;  // the lateral support (kept before the hinge)
    RebuildModelTree(tree, p);
    const std::string dump = tree.Dump();
    EXPECT_NE(dump.find("Lateral supports (1 item) [0]\n"
                        "  3: S [9] *\n"
                        "    x = 1500 mm\n"
                        "    Held at the top edge\n"
                        "Hinges (1 item) [0]\n"),
              std::string::npos)
        << dump;
    EXPECT_EQ(ModelTreeNodeKind(tree, p), 3);
    EXPECT_EQ(ModelTreeItemIndex(tree), 2);  // member -1, supports 0 and 1
    tree.selected = Find(tree, "1: J");
    EXPECT_EQ(ModelTreeNodeKind(tree, p), 4);
    EXPECT_EQ(EditModelItem(opener, tree, p), 102);
    EXPECT_EQ(opener.calls.back(), (Opened{1, StructureDialog::Hinge}));
}

TEST_F(ModelPage, ResultCodesOfAddChangeAndDelete)
{
    // node text, function, result, dialog opened (row, mode) or none
    enum Fn { Add, Edit, Delete };
    const std::vector<std::tuple<std::string, Fn, int, Opened>> cases = {
        {"Length: 6000 mm", Edit, 102, {-1, StructureDialog::Member}},  // a detail line edits its item
        {"Beam B1", Add, 0, {0, 0}},                                   // nothing to add to the member
        {"Member", Delete, -1, {0, 0}},
        {"Beam B1", Delete, -1, {0, 0}},
        {"Supports (2 items)", Add, 101, {-1, StructureDialog::Support}},
        {"Supports (2 items)", Edit, 0, {0, 0}},
        {"Supports (2 items)", Delete, 0, {0, 0}},
        {"x = 6000 mm", Edit, 102, {1, StructureDialog::Support}},
        {"x = 3000 mm", Edit, 102, {0, StructureDialog::Hinge}},
    };
    for (const auto& [text, fn, result, dialog] : cases) {
        SCOPED_TRACE(text);
        RebuildModelTree(tree, p);
        tree.selected = Find(tree, text);
        opener.calls.clear();
        const int got = fn == Add ? AddModelItem(opener, tree, p)
                      : fn == Edit ? EditModelItem(opener, tree, p)
                                   : DeleteModelItem(tree, p);
        EXPECT_EQ(got, result);
        if (dialog.mode != 0)
            EXPECT_EQ(opener.calls, (std::vector<Opened>{dialog}));
        else
            EXPECT_TRUE(opener.calls.empty());
        EXPECT_EQ(p.geometry.rowCount, 2);
        EXPECT_EQ(p.lateralSupports.rowCount, 1);
    }
    // No selection: nothing at all.
    tree.selected = -1;
    EXPECT_EQ(AddModelItem(opener, tree, p), 0);
    EXPECT_EQ(EditModelItem(opener, tree, p), 0);
    EXPECT_EQ(DeleteModelItem(tree, p), 0);
    EXPECT_EQ(ModelTreeItemIndex(tree), -999);
}

TEST_F(ModelPage, DeletingTheFirstSupportSelectsTheMember)
{
    RebuildModelTree(tree, p);
    tree.selected = Find(tree, "x = 0 mm");
    EXPECT_EQ(ModelTreeItemIndex(tree), 0);
    EXPECT_EQ(DeleteModelItem(tree, p), 102);
    ASSERT_EQ(p.geometry.rowCount, 1);
    EXPECT_EQ(p.geometry.GetReal(0, 0), 6000.0);
    EXPECT_EQ(p.geometry.currentRow, -1);
    ASSERT_NE(tree.Selected(), nullptr);
    EXPECT_EQ(tree.Selected()->text, "Beam B1");
    EXPECT_NE(tree.Dump().find("Supports (1 item)"), std::string::npos);

    // The hinge goes from the lateral-support table, the row before it selected.
    tree.selected = Find(tree, "1: J");
    EXPECT_EQ(DeleteModelItem(tree, p), 102);
    EXPECT_EQ(p.lateralSupports.rowCount, 0);
    EXPECT_EQ(p.lateralSupports.currentRow, -1);
}

TEST_F(ModelPage, HingesHeldInTheStructureTableDoNotShiftTheRowsEdited)
{
    // A hinge row in the structure table: the arithmetic "item index minus
    // the structure rows" would miss the hinge of the lateral-support table.
    const char* name[] = {"h"};
    int ints[2] = {RakenneVektori::Hinge, 0};
    double reals[5] = {2000.0, 0.0, 0.0, 0.0, 0.0};
    p.geometry.AddRow(name, reals, ints);
    RebuildModelTree(tree, p);
    tree.selected = Find(tree, "1: J");
    EXPECT_EQ(EditModelItem(opener, tree, p), 102);
    EXPECT_EQ(opener.calls.back(), (Opened{0, StructureDialog::Hinge}));
    tree.selected = Find(tree, "1: J");
    EXPECT_EQ(DeleteModelItem(tree, p), 102);
    EXPECT_EQ(p.lateralSupports.rowCount, 0);
    EXPECT_EQ(p.geometry.rowCount, 3);
}

TEST_F(ModelPage, AClickAtATwentiethOfTheSpanFindsNothing)
{
    // L = 6000: the search radius is 0.05 L = 300 mm, strictly.
    EXPECT_EQ(FindNearestModelItem(p, 300.0, 0.0), -1);
    EXPECT_EQ(FindNearestModelItem(p, 299.0, 0.0), 0);
    EXPECT_EQ(FindNearestModelItem(p, 6000.0, -299.0), 1);
    EXPECT_EQ(FindNearestModelItem(p, 3000.0, 10.0), 2);  // the hinge: 2 structure rows + row 0
}

// The structure page: holes, notches and user points.
struct StructurePage : ::testing::Test {
    FigureProject f;
    QELPUU_data& p = *f.project;
    TreeModel tree;
    RecordingOpener opener;
    StructurePage()
    {
        f.Hole(1000.0, 0, 60.0, 60.0, 0.0, "R1");
        f.Hole(2000.0, 1, 120.0, 50.0, 0.0, "R2");
        f.Notch(12, 4000.0, 300.0, 40.0);
        f.Notch(15, 5800.0, 200.0, 30.0, 30.0);
        f.UserPoint(2500.0, "U1");
        p.holes.currentRow = p.notches.currentRow = p.userPoints.currentRow = -1;
    }
};

TEST_F(StructurePage, TreeListsHolesNotchesAndUserPoints)
{
    RebuildGeometryTree(tree, p);
    const std::string dump = tree.Dump();
    EXPECT_EQ(dump.substr(0, dump.find("Notches")),
              "Holes [0] *\n"
              "  1: R1 [1]\n"
              "    x = 1000 mm\n"
              "    Circular, d = 60 mm\n"
              "  2: R2 [2]\n"
              "    x = 2000 mm\n"
              "    Rectangular, w = 120 mm\n"
              "    Rectangular, h = 50 mm\n");
    // A notch of type 12: picture 6 and two size lines; type 15: picture 9 and the slope line.
    EXPECT_NE(dump.find("  1: N [6]\n    x = 4000 mm\n    w = "), std::string::npos) << dump;
    EXPECT_NE(dump.find("  2: N [9]\n    x = 5800 mm\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    Slope angle = 30.0\nUser points [0]\n  1: U1\n    x = 2500 mm\n"), std::string::npos)
        << dump;
    EXPECT_EQ(dump.find("Slope angle"), dump.rfind("Slope angle"));
}

TEST_F(StructurePage, WithoutNotchesUserPointsAreTheSecondGroup)
{
    f.SetSetting(113, 0.0);
    RebuildGeometryTree(tree, p);
    EXPECT_EQ(tree.Dump().find("Notches"), std::string::npos);
    tree.selected = Find(tree, "User points");
    EXPECT_EQ(tree.GroupPosition(), 2);
    EXPECT_EQ(GeometryTreeNodeKind(tree, p), 6);
    EXPECT_EQ(AddGeometryItem(opener, tree, p), 101);
    EXPECT_EQ(opener.calls, (std::vector<Opened>{{-1, StructureDialog::UserPoint}}));
}

TEST_F(StructurePage, ResultCodesOfAddChangeAndDelete)
{
    RebuildGeometryTree(tree, p);
    tree.selected = Find(tree, "Rectangular, h = 50 mm");
    EXPECT_EQ(GeometryTreeItemIndex(tree), 1);
    EXPECT_EQ(EditGeometryItem(opener, tree, p), 102);
    EXPECT_EQ(opener.calls.back(), (Opened{1, StructureDialog::Hole}));

    tree.selected = Find(tree, "Notches");
    EXPECT_EQ(GeometryTreeItemIndex(tree), -999);
    EXPECT_EQ(EditGeometryItem(opener, tree, p), 0);
    EXPECT_EQ(GeometryTreeDoubleClick(opener, tree, p), 101);  // change does nothing, so add
    EXPECT_EQ(opener.calls.back(), (Opened{-1, StructureDialog::Notch}));

    // Delete on a group node: 102, nothing deleted, no notch selected.
    p.notches.currentRow = 1;
    RebuildGeometryTree(tree, p);
    tree.selected = Find(tree, "Notches");
    EXPECT_EQ(DeleteGeometryItem(tree, p), 102);
    EXPECT_EQ(p.notches.rowCount, 2);
    EXPECT_LT(p.notches.currentRow, 0);

    // Delete the second hole: the first is selected after the rebuild.
    tree.selected = Find(tree, "2: R2");
    EXPECT_EQ(DeleteGeometryItem(tree, p), 102);
    ASSERT_EQ(p.holes.rowCount, 1);
    EXPECT_EQ(p.holes.currentRow, 0);
    ASSERT_NE(tree.Selected(), nullptr);
    EXPECT_EQ(tree.Selected()->text, "1: R1");

    tree.selected = -1;
    EXPECT_EQ(AddGeometryItem(opener, tree, p), 0);
    EXPECT_EQ(DeleteGeometryItem(tree, p), 0);
}

TEST_F(StructurePage, AClickAtATenthOfTheSpanFindsNothing)
{
    p.holes.Clear();
    p.notches.Clear();
    p.userPoints.Clear();
    f.Hole(3000.0);
    int kind = -7;
    // L = 6000: the search radius is 0.1 L = 600 mm, strictly.
    EXPECT_EQ(FindNearestGeometryItem(p, &kind, 3600.0, 0.0), -1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(FindNearestGeometryItem(p, &kind, 3000.0, 599.0), 0);
    EXPECT_EQ(kind, 4);
}

TEST_F(StructurePage, SettingsAndCentreHeights)
{
    // P111 = 0.5 truncates to 0: no holes group; a hole off the centre line
    // by -20 mm shows the offset, one on it shows none.
    p.holes.Clear();
    f.Hole(1000.0, 0, 60.0, 60.0, -20.0, "low");
    f.Hole(2000.0, 0, 60.0, 60.0, 0.0, "mid");
    RebuildGeometryTree(tree, p);
    const std::string dump = tree.Dump();
    EXPECT_NE(dump.find("  1: low [1]\n    x = 1000 mm\n    Circular, d = 60 mm\n    Centre offset = -20 mm\n  2: mid"),
              std::string::npos)
        << dump;
    EXPECT_EQ(dump.find("Centre offset"), dump.rfind("Centre offset"));
    f.SetSetting(111, 0.5);
    RebuildGeometryTree(tree, p);
    EXPECT_EQ(tree.Dump().rfind("Notches [0] *\n", 0), 0u) << tree.Dump();
    tree.selected = Find(tree, "Notches");
    EXPECT_EQ(GeometryTreeNodeKind(tree, p), 5);
}

TEST_F(ModelPage, ALevelMemberWithoutLoadWidthHasOnlyItsLength)
{
    p.geometry.spacing = 0.0;
    RebuildModelTree(tree, p);
    EXPECT_EQ(tree.Dump().rfind("Member [0]\n  Beam B1 [1] *\n    Length: 6000 mm\nSupports", 0), 0u) << tree.Dump();
    p.geometry.pitchAngle = 12.5;
    RebuildModelTree(tree, p);
    EXPECT_NE(tree.Dump().find("    Pitch: 12.5 deg\n"), std::string::npos) << tree.Dump();
}

TEST(TreePictures, EveryPictureIsDrawnInsideItsSquare)
{
    for (bool geometry : {false, true})
        for (int index = 0; index <= 14; ++index) {
            SCOPED_TRACE(::testing::Message() << index << (geometry ? " structure page" : " model page"));
            RecordingCanvas canvas;
            const CanvasPen pen = canvas.Pen();
            DrawTreePicture(canvas, index, 16, geometry);
            ASSERT_FALSE(canvas.records.empty());
            for (const auto& r : canvas.records)
                for (const auto& pt : r.points) {
                    EXPECT_GE(pt.x, 0.0);
                    EXPECT_LE(pt.x, 16.0);
                    EXPECT_GE(pt.y, 0.0);
                    EXPECT_LE(pt.y, 16.0);
                }
            EXPECT_EQ(canvas.Pen(), pen);
        }
}

// ---- The supports' hold on the member ----------------------------------

TEST(SupportStability, EdgeCases)
{
    struct Case {
        const char* what;
        double pitch;
        std::vector<FigureProject::Support> supports;
        std::vector<double> hinges;
        int result;
        int message;  // row of group 432; 0 the text is left as it was
    };
    const std::vector<Case> cases = {
        {"no support", 0.0, {}, {}, -1, 1},
        {"one fixed support (cantilever)", 0.0, {{0.0, 6111111}}, {}, 0, 0},
        {"one pinned support", 0.0, {{0.0, 6111000}}, {}, -1, 1},
        {"pinned + vertical roller, level", 0.0, {{0.0, 6111000}, {6000.0, 6011000}}, {}, 0, 0},
        {"two vertical rollers", 0.0, {{0.0, 6011000}, {6000.0, 6011000}}, {}, -1, 1},
        {"pinned + vertical roller, upright", 90.0, {{0.0, 6111000}, {6000.0, 6011000}}, {}, -1, 1},
        // H = V = 2 after the two supports, S = 1; R by the closing rule.
        {"two supports held across, 45 deg", 45.0, {{0.0, 6021000}, {6000.0, 6021000}}, {}, 0, 0},
        // S = 3 - 1 = 2; positions 0 (fixed end), 3000 (hinge, r = 1), 6000 (pinned end, r = 2).
        {"fixed / hinge / pinned", 0.0, {{0.0, 6111111}, {6000.0, 6111000}}, {3000.0}, 0, 0},
        {"pinned / hinge / pinned", 0.0, {{0.0, 6111000}, {6000.0, 6111000}}, {3000.0}, -1, 1},
        {"hinge at 0 over a fixed support", 0.0, {{0.0, 6111111}, {6000.0, 6111000}}, {0.0}, -1, 2},
        {"hinge at 0 over a pinned support", 0.0, {{0.0, 6111000}, {6000.0, 6111111}}, {0.0}, -1, 1},
        {"hinge at the end over a fixed support", 0.0, {{0.0, 6111000}, {6000.0, 6111111}}, {6000.0}, -1, 3},
        // Within 0.1 mm one place is one node of the frame model: a hinge
        // that near an end stands at the end, two hinges that near each
        // other are one hinge.
        {"hinge 0.05 mm from 0 over a fixed support", 0.0, {{0.0, 6111111}, {6000.0, 6111000}}, {0.05}, -1, 2},
        {"hinge 0.1 mm from the end over a pinned support", 0.0, {{0.0, 6111111}, {6000.0, 6111000}}, {5999.9},
         -1, 1},
        {"two hinges 0.05 mm apart", 0.0, {{0.0, 6111111}, {6000.0, 6111000}}, {3000.0, 3000.05}, 0, 0},
        {"two hinges 0.11 mm apart", 0.0, {{0.0, 6111111}, {6000.0, 6111000}}, {3000.0, 3000.11}, -1, 4},
        // Three pinned supports (S = 2): hinges at 1000 and 2000 next to the
        // free end at 0 make a run of three.
        {"free end and two hinges", 0.0, {{0.0, 6111000}, {4000.0, 6111000}, {6000.0, 6111111}}, {1000.0, 2000.0},
         -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureProject f;
        QELPUU_data& p = *f.project;
        f.Member(6000.0, c.pitch, c.supports);
        if (c.supports.empty())
            p.geometry.Clear();
        for (double x : c.hinges)
            f.Lateral(2, x);
        f.Lateral(1, 1500.0, 6001000);  // lateral supports take no part
        std::string text = "before";
        EXPECT_EQ(CheckSupportStability(text, p), c.result);
        EXPECT_EQ(text, c.message == 0 ? "before" : p.vocabulary.GetText(432, c.message));
        EXPECT_NE(text, "NO TEXT");
    }
}

} // namespace
