// The load dialog, the add-load chooser and the loads page driven through
// their controllers with scripted answers on a copy of the shipped data
// folder: directions offered, units and signs of what OK stores, each
// refusal (which leaves the project as it was), and the page's tree.
#include "TKuormatFRM.h"

#include "EditingDialogs.h"
#include "Headless.h"
#include "KieliSanasto.h"
#include "KuormaVektori.h"
#include "LoadPage.h"
#include "MemberFigure.h"
#include "RecordingCanvas.h"
#include "figurefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using figuretest::FigureProject;

std::string Loads(QELPUU_data& p)
{
    std::ostringstream out;
    for (int r = 0; r < p.projectLoads.rowCount; ++r) {
        std::string line;
        p.projectLoads.FormatRow(r, &line);
        out << line << '\n';
    }
    out << p.projectLoads.currentLoadRow;
    return out.str();
}

struct Opener : LoadDialogOpener {
    std::function<void(TKuormatFRM&)> fill;
    int chooseKind = -1;
    int chooseCase = -1;
    std::vector<std::string> refusals;
    platform::ScriptedDialogs dialogs;
    void OpenLoadDialog(QELPUU_data& project, int loadCase, int row, int kind) override
    {
        TKuormatFRM d(project, loadCase, row, kind, &dialogs);
        d.FormShow();
        if (fill)
            fill(d);
        d.OKbuttonClick();
    }
    void ChooseNewLoad(QELPUU_data& project, int& loadCase, int& kind) override
    {
        TKuormaLisaaFRM chooser(project, loadCase, kind);
        chooser.FormShow();
        if (chooseCase >= 0)
            chooser.caseIndex = chooseCase;
        if (chooseKind == 1)
            chooser.SBpistekuormatONOFFClick();
        else if (chooseKind == 4)
            chooser.SBmomenttikuormatONOFFClick();
        else if (chooseKind == 2)
            chooser.SBviivakuormatONOFFClick();
        else if (chooseKind == 3)
            chooser.SBpintakuormatONOFFClick();
    }
    void Refuse(QELPUU_data&, const std::string& text) override { refusals.push_back(text); }
};

struct LoadDialogTest : ::testing::Test {
    FigureProject fixture;
    QELPUU_data& p = *fixture.project;
    platform::ScriptedDialogs dialogs;

    LoadDialogTest()
    {
        KuormaVektori& loads = p.projectLoads;
        loads.Clear();
        loads.loadCases.Clear();
        for (const char* name : {"G", "Q", "S"})
            loads.AddLoadCase(name, 0, 0.0, 0.0, 0.0);
        loads.currentLoadCase = -1;
        p.structureType = 4;
    }
    std::string T(int group, int row) const { return p.vocabulary.GetText(group, row); }
    TKuormatFRM Open(int kind, int row = -1)
    {
        TKuormatFRM d(p, 0, row, kind, &dialogs);
        d.FormShow();
        return d;
    }
};

// Units and signs: a positive entry is +X, -Y, -Z (and a negative moment
// about z); stored = entered x sign x unit.
TEST_F(LoadDialogTest, OkStoresValuesInNewtonsAndMillimetresWithTheDirectionSign)
{
    struct Case {
        int kind;
        int slot;  // direction index chosen
        const char* value;
        int code;
        double q1;
    } cases[] = {
        {TKuormatFRM::Point, 1, "10", 2, -10000.0},    // 10 kN x -1 x 1000
        {TKuormatFRM::Point, 0, "1,5", 1, 1500.0},     // decimal comma, +X
        {TKuormatFRM::Moment, 5, "5", -6, -5.0e6},     // 5 kNm about local z x -1 x 1e6
        {TKuormatFRM::Area, 1, "2", 2, -0.002},        // 2 kN/m2 x -1 x 0.001
        {TKuormatFRM::Line, 1, "1,5", 2, -1.5},        // kN/m = N/mm
    };
    p.geometry.pitchAngle = 10.0;  // offers the local directions too
    for (const Case& k : cases) {
        p.projectLoads.Clear();
        TKuormatFRM d = Open(k.kind);
        d.c(k.kind == TKuormatFRM::Line ? "ComboBox13" : k.kind == TKuormatFRM::Area ? "ComboBox23" : "ComboBox3")
            .index = d.DirectionSlotIndex(k.slot);
        const char* box = k.kind == TKuormatFRM::Line ? "ComboBox17" : k.kind == TKuormatFRM::Area ? "ComboBox27" : "ComboBox5";
        d.c(box).text = k.value;
        if (k.kind == TKuormatFRM::Line)
            d.ComboBox17Change();
        if (k.kind == TKuormatFRM::Area)
            d.ComboBox27Change();
        ASSERT_TRUE(d.OKbuttonClick()) << k.value;
        ASSERT_EQ(p.projectLoads.rowCount, 1);
        EXPECT_EQ(p.projectLoads.GetInt(0, LoadDirectionCol), k.code) << k.value;
        EXPECT_NEAR(p.projectLoads.GetReal(0, LoadQ1), k.q1, 1e-9) << k.value;
        EXPECT_EQ(p.projectLoads.GetInt(0, LoadCopyGroupCol), 0);
        EXPECT_EQ(p.projectLoads.currentLoadRow, 0);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// Each refusal names its field, the value, why it is refused and what is
// allowed (or gives its message row), and writes nothing.
TEST_F(LoadDialogTest, RefusalsLeaveTheProjectUnchanged)
{
    p.projectLoads.AddLoad("keep", 0, 1, 2, 1, 0, -1000.0, 0.0, 100.0, 0.0);
    struct Case {
        int kind;
        const char* box;
        const char* text;
        const char* label;  // "" when a message row is expected
        int message;
        const char* says;   // after "<label>: "
    } cases[] = {
        {TKuormatFRM::Point, "ComboBox5", "0", "", 1, ""},
        {TKuormatFRM::Point, "ComboBox5", "200.5", "Label5", 0, "200.5 is above the largest allowed value, 200."},
        {TKuormatFRM::Point, "ComboBox5", " ", "Label5", 0, "a number is needed; allowed are numbers from -200 to 200."},
        {TKuormatFRM::Point, "ComboBox5", "abc", "Label5", 0, "\"abc\" is not a number; allowed are numbers from -200 to 200."},
        {TKuormatFRM::Point, "ComboBox4", "6000.5", "Label4", 0, "6000.5 is above the largest allowed value, 6000."},
        {TKuormatFRM::Point, "ComboBox4", "-1", "Label4", 0, "-1 is below the smallest allowed value, 0."},
        {TKuormatFRM::Point, "ComboBox6", "99", "", 2, ""},
        {TKuormatFRM::Point, "ComboBox6", "5500", "", 2, ""},  // more than L - x1 = 5400
        {TKuormatFRM::Line, "ComboBox16", "0.5", "", 3, ""},   // 0.5 mm long
        {TKuormatFRM::Line, "ComboBox17", "0", "", 4, ""},     // with Q2 = 0 below
        {TKuormatFRM::Area, "ComboBox27", "200.5", "Label27", 0, "200.5 is above the largest allowed value, 200."},
    };
    const std::string before = Loads(p);
    for (const Case& k : cases) {
        dialogs.messages.clear();
        TKuormatFRM d = Open(k.kind);
        d.c("ComboBox4").text = "600";
        d.c("KopioiPisteKuormatCheck").checked = true;
        d.c("ComboBox18").text = "0";
        d.c(k.box).text = k.text;
        EXPECT_FALSE(d.OKbuttonClick()) << k.box << " " << k.text;
        ASSERT_EQ(dialogs.messages.size(), 1u) << k.box << " " << k.text;
        const std::string expected = *k.label ? d.c(k.label).text + ": " + k.says : T(452, k.message);
        EXPECT_EQ(dialogs.messages[0].text, expected) << k.box << " " << k.text;
        EXPECT_EQ(expected.find(KieliSanasto::NoText), std::string::npos) << k.box << " " << k.text;
        EXPECT_EQ(dialogs.messages[0].caption, T(400, 1));
        EXPECT_EQ(Loads(p), before) << k.box << " " << k.text;
    }
}

TEST_F(LoadDialogTest, PointValueBoundsAndZeroEndOfALineLoad)
{
    for (const char* v : {"200", "-200"}) {
        p.projectLoads.Clear();
        TKuormatFRM d = Open(TKuormatFRM::Point);
        d.c("ComboBox5").text = v;
        EXPECT_TRUE(d.OKbuttonClick()) << v;
    }
    p.projectLoads.Clear();
    TKuormatFRM d = Open(TKuormatFRM::Line);
    d.c("ComboBox17").text = "0";
    d.c("ComboBox18").text = "2";
    EXPECT_TRUE(d.OKbuttonClick());
    EXPECT_NEAR(p.projectLoads.GetReal(0, LoadQ2), -2.0, 1e-12);
    EXPECT_TRUE(dialogs.messages.empty());
}

// x1 = 600, spacing 1200 on 6000: floor(5400 / 1200) = 4 copies.
TEST_F(LoadDialogTest, NewPointLoadIsCopiedAtTheSpacingAndTheLastIsSelected)
{
    TKuormatFRM d = Open(TKuormatFRM::Point);
    d.c("ComboBox4").text = "600";
    d.c("KopioiPisteKuormatCheck").checked = true;
    d.KopioiPisteKuormatCheckClick();
    EXPECT_TRUE(d.c("ComboBox6").enabled);
    d.c("ComboBox6").text = "1200";
    ASSERT_TRUE(d.OKbuttonClick());
    const KuormaVektori& loads = p.projectLoads;
    ASSERT_EQ(loads.rowCount, 5);
    const double xs[] = {600.0, 1800.0, 3000.0, 4200.0, 5400.0};
    for (int r = 0; r < 5; ++r)
        EXPECT_DOUBLE_EQ(loads.GetReal(r, LoadX1), xs[r]);
    EXPECT_DOUBLE_EQ(loads.GetReal(loads.currentLoadRow, LoadX1), 5400.0);
}

TEST_F(LoadDialogTest, LineLoadGivenBackwardsKeepsEachValueAtItsEnd)
{
    TKuormatFRM d = Open(TKuormatFRM::Line);
    d.c("ComboBox15").text = "3000";
    d.c("ComboBox16").text = "1000";
    d.c("ComboBox17").text = "1";  // at 3000
    d.c("ComboBox18").text = "4";  // at 1000
    ASSERT_TRUE(d.OKbuttonClick());
    const KuormaVektori& loads = p.projectLoads;
    EXPECT_DOUBLE_EQ(loads.GetReal(0, LoadX1), 1000.0);
    EXPECT_DOUBLE_EQ(loads.GetReal(0, LoadX2), 3000.0);
    EXPECT_DOUBLE_EQ(loads.GetReal(0, LoadQ1), -4.0);
    EXPECT_DOUBLE_EQ(loads.GetReal(0, LoadQ2), -1.0);
}

// 30 degrees, L = 6000: L cos 30 = 5196.15; 5196.2 / cos 30 = 6000.05, which
// the line tab snaps to 6000 (within 0.5) and the area tab refuses.
TEST_F(LoadDialogTest, ProjectedEndSnapsOnTheLineTabAndIsRefusedOnTheAreaTab)
{
    p.geometry.pitchAngle = 30.0;
    p.loadWindowOption = 1;
    TKuormatFRM line = Open(TKuormatFRM::Line);
    line.c("ComboBox16").text = "5196.2";
    ASSERT_TRUE(line.OKbuttonClick());
    EXPECT_DOUBLE_EQ(p.projectLoads.GetReal(0, LoadX2), 6000.0);
    const std::string before = Loads(p);
    TKuormatFRM area = Open(TKuormatFRM::Area);
    area.c("ComboBox26").text = "5196.2";
    EXPECT_FALSE(area.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // 6000 x cos 30 = 5196.15 is the largest projected end.
    EXPECT_EQ(dialogs.messages[0].text,
              area.c("Label26").text + ": 5196.2 is above the largest allowed value, 5196.15.");
    EXPECT_EQ(Loads(p), before);
}

TEST_F(LoadDialogTest, UprightMemberTurnsTheProjectionOff)
{
    p.geometry.pitchAngle = 90.0;
    p.loadWindowOption = 1;
    TKuormatFRM d = Open(TKuormatFRM::Point);
    EXPECT_EQ(p.loadWindowOption, 0);
    EXPECT_FALSE(d.c("ComboBox91").enabled);
}

// Directions offered: structure type x pitch x P71 x kind -> the list's entries.
TEST_F(LoadDialogTest, AllowedDirectionsByStructureType)
{
    struct Case {
        int type;
        double pitch;
        double p71;
        int kind;
        std::vector<int> offered;
    } cases[] = {
        {1, 0.0, 1.0, TKuormatFRM::Point, {1}},
        {1, 0.0, 1.0, TKuormatFRM::Moment, {5}},
        {3, 0.0, 1.0, TKuormatFRM::Line, {0, 1}},
        {3, 0.0, 1.0, TKuormatFRM::Moment, {4, 5}},
        {4, 0.0, 0.0, TKuormatFRM::Point, {0, 1}},
        {4, 0.0, 1.0, TKuormatFRM::Point, {0, 1, 2}},
        {4, 0.0, 1.0, TKuormatFRM::Area, {0, 1}},
        {4, 20.0, 1.0, TKuormatFRM::Line, {0, 1, 2, 3, 4}},
        {4, 0.0, 0.0, TKuormatFRM::Moment, {5}},
        {2, 15.0, 1.0, TKuormatFRM::Line, {0, 1, 4}},
    };
    for (const Case& k : cases) {
        p.structureType = k.type;
        p.roofVariant = 1;
        p.geometry.pitchAngle = k.pitch;
        fixture.SetSetting(71, k.p71);
        TKuormatFRM d = Open(k.kind);
        std::vector<int> offered;
        for (int a : d.allowedDirections)
            if (a != 999)
                offered.push_back(a);
        EXPECT_EQ(offered, k.offered) << k.type << " " << k.pitch << " " << k.kind;
        const char* box = k.kind == TKuormatFRM::Line ? "ComboBox13" : k.kind == TKuormatFRM::Area ? "ComboBox23" : "ComboBox3";
        EXPECT_EQ(d.c(box).visible, k.offered.size() > 1);
    }
}

// A global-X load kept after the member became a floor beam: its direction
// stays in the list, so OK without a change keeps it.
TEST_F(LoadDialogTest, StoredDirectionNotOfferedIsKept)
{
    p.structureType = 1;
    p.projectLoads.AddLoad("wind", 0, 1, 1, 1, 0, 2000.0, 0.0, 300.0, 0.0, 7.0);
    TKuormatFRM d = Open(TKuormatFRM::Point, 0);
    EXPECT_EQ(d.c("ComboBox5").text, "2.000");
    ASSERT_TRUE(d.OKbuttonClick());
    EXPECT_EQ(p.projectLoads.GetInt(0, LoadDirectionCol), 1);
    EXPECT_DOUBLE_EQ(p.projectLoads.GetReal(0, LoadSpare), 7.0);
    EXPECT_EQ(p.projectLoads.rowCount, 1);
}

// What a stored load opens with: positions shown along the projection
// (1000 x cos 30 = 866.0), the end marker as L, the transverse line load's
// form and value label, and the picture number.
TEST_F(LoadDialogTest, StoredLoadsOpenWithTheirFieldsAndPicture)
{
    KuormaVektori& loads = p.projectLoads;
    const int transverse = loads.AddLoad("t", 0, 1, 2, 11, 0, -2500.0, 0.0, 1000.0, 0.0);
    TKuormatFRM point = Open(TKuormatFRM::Point, transverse);
    EXPECT_EQ(point.c("ComboBox1").index, 1);
    EXPECT_EQ(point.c("Label5").text, T(612, 14));
    EXPECT_EQ(point.c("ComboBox5").text, "2.500");  // -2500 x -1 / 1000
    EXPECT_EQ(point.c("ComboBox4").text, "1000.0");
    EXPECT_EQ(point.pictureNumber, 1);  // force along global Y
    EXPECT_EQ(point.caption, T(451, 4));

    p.geometry.pitchAngle = 30.0;
    p.loadWindowOption = 1;
    const int line = loads.AddLoad("l", 0, 2, 1, 3, 0, 1.0, 2.0, 1000.0, -1.0);
    TKuormatFRM d = Open(TKuormatFRM::Line, line);
    EXPECT_EQ(d.c("ComboBox15").text, "866.0");
    EXPECT_EQ(d.c("ComboBox16").text, "5196.2");  // 6000 x cos 30
    EXPECT_EQ(d.c("Label15").text, T(613, 11));
    EXPECT_EQ(d.c("ComboBox14").index, 1);         // along the Y projection
    EXPECT_EQ(d.pictureNumber, 12 + 21);
    EXPECT_EQ(d.BuiltInPictureName(), "kuormaohje33");
    // The chooser writes the mode at once, and the labels follow.
    d.c("ComboBox91").index = 0;
    d.ComboBox91Change();
    EXPECT_EQ(p.loadWindowOption, 0);
    EXPECT_EQ(d.c("Label15").text, T(613, 6));
}

TEST_F(LoadDialogTest, NameIsCutAtACharacterBoundary)
{
    TKuormatFRM d = Open(TKuormatFRM::Point);
    d.c("Edit1").text = std::string(58, 'a') + "\xc3\xa4" + "bbbbbbbbbb";  // a 2-byte letter at 59..60
    ASSERT_TRUE(d.OKbuttonClick());
    EXPECT_EQ(std::string(p.projectLoads.GetText(0, LoadNameCol)), std::string(58, 'a'));
}

TEST_F(LoadDialogTest, HelpRowByKindAndStructureType)
{
    p.structureType = 2;
    const int rows = p.vocabulary.GetRowCount(406);
    const TKuormatFRM d = Open(TKuormatFRM::Line);
    // line load 24 + 4 x 2 = 32 when group 406 reaches it, else 24, else 18
    EXPECT_EQ(d.HelpRow(), rows >= 32 ? 32 : rows >= 24 ? 24 : 18);
}

TEST_F(LoadDialogTest, PageAddsThroughTheChooserAndShowsTheTree)
{
    Opener opener;
    TreeModel tree;
    RebuildLoadTree(tree, p);
    ASSERT_EQ(tree.selected, 0);
    opener.chooseKind = 1;
    opener.fill = [](TKuormatFRM& d) { d.c("ComboBox5").text = "10"; };
    EXPECT_EQ(AddLoad(opener, tree, p), 101);
    ASSERT_EQ(p.projectLoads.rowCount, 1);
    EXPECT_EQ(p.projectLoads.GetInt(0, LoadDirectionCol), 2);
    EXPECT_EQ(p.projectLoads.GetInt(0, LoadLocationCol), 1);
    EXPECT_DOUBLE_EQ(p.projectLoads.GetReal(0, LoadQ1), -10000.0);
    const std::string dump = tree.Dump();
    EXPECT_NE(dump.find(T(443, 3) + " 10.0 kN"), std::string::npos) << dump;
    // Drawn, the new load is found at its own pick point.
    FigureView view;
    view.width = 800;
    view.height = 400;
    RecordingCanvas canvas;
    DrawLoadFigure(&canvas, &p, view);
    bool picked = false;
    for (int r = 0; r < p.loadFigureHits.rowCount; ++r)
        if (p.loadFigureHits.GetInt(r, 0) == 2 && p.loadFigureHits.GetInt(r, 1) == 0) {
            EXPECT_EQ(FindNearestLoad(p, 0, p.loadFigureHits.GetReal(r, 0), p.loadFigureHits.GetReal(r, 1)), 0);
            picked = true;
        }
    EXPECT_TRUE(picked);
    // Closing the chooser adds nothing.
    opener.chooseKind = -1;
    EXPECT_EQ(AddLoad(opener, tree, p), 0);
    EXPECT_EQ(p.projectLoads.rowCount, 1);
}

// Two pick points at the same distance: the point load's wins over an
// earlier line load's; nothing beyond a fifth of the span (1200 of 6000).
TEST_F(LoadDialogTest, NearestLoadPrefersPointLoadsAtEqualDistance)
{
    Qelvektori& hits = p.loadFigureHits;
    hits.Clear();
    auto hit = [&](int row, int kind, double x, double y) {
        const int ints[] = {2, row, kind, 0, 0};
        const double reals[] = {x, y, 0.0, 0.0, 0.0};
        hits.AddRow(nullptr, reals, ints);
    };
    hit(4, 2, 1000.0, 100.0);
    hit(7, 1, 1000.0, -100.0);
    EXPECT_EQ(FindNearestLoad(p, 0, 1000.0, 0.0), 7);
    EXPECT_EQ(FindNearestLoad(p, 0, 1000.0, 150.0), 4);
    EXPECT_EQ(FindNearestLoad(p, 0, 1000.0, 1400.0), -1);
}

// The chooser lists every case, preselects the caller's (entry 0 when it is
// gone) and writes both choices only from a kind button.
TEST_F(LoadDialogTest, ChooserPreselectsAndWritesOnlyOnAKindButton)
{
    const struct {
        int given, preselected;
    } cases[] = {{2, 2}, {5, 0}, {-1, 0}};
    for (const auto& k : cases) {
        int loadCase = k.given, kind = -1;
        TKuormaLisaaFRM chooser(p, loadCase, kind);
        chooser.FormShow();
        EXPECT_EQ(chooser.caseNames, (std::vector<std::string>{"G", "Q", "S"}));
        EXPECT_EQ(chooser.caseIndex, k.preselected) << k.given;
        EXPECT_EQ(chooser.caption, T(981, 1));
        EXPECT_EQ(loadCase, k.given);
        EXPECT_EQ(kind, -1);
    }
    int loadCase = 0, kind = -1;
    TKuormaLisaaFRM chooser(p, loadCase, kind);
    chooser.FormShow();
    chooser.caseIndex = 1;
    chooser.SBmomenttikuormatONOFFClick();
    EXPECT_EQ(loadCase, 1);
    EXPECT_EQ(kind, 4);
}

TEST_F(LoadDialogTest, TreeDetailsOfStoredLoads)
{
    KuormaVektori& loads = p.projectLoads;
    p.geometry.spanLength = 6000.0;
    loads.AddLoad("t", 0, 1, 1, 11, 0, 2500.0, 0.0, 100.0, 0.0);     // 2.5 kN/m
    loads.AddLoad("l", 0, 2, 2, 1, 0, 1.0, 1.0, 0.0, -1.0);          // to the end
    loads.AddLoad("a", 1, 3, -2, 1, 0, 0.002, 0.002, 0.0, 6000.0);   // -2.00 kN/m2
    TreeModel tree;
    RebuildLoadTree(tree, p);
    const std::string dump = tree.Dump();
    EXPECT_NE(dump.find(T(443, 3) + " 2.5 kN/m"), std::string::npos) << dump;
    EXPECT_NE(dump.find(T(443, 9) + " 6000.0 mm"), std::string::npos) << dump;
    EXPECT_NE(dump.find(T(443, 6) + " -2.00 kN/m2"), std::string::npos) << dump;

    // A load's note (a keyed call line has note 1) shows its text.
    loads.Clear();
    for (int note = PlyNoteShared; note <= PlyNoteLastPly; ++note)
        loads.AddLoad("n", 0, 1, 2, 1, 0, 1000.0, 0.0, 100.0 * note, 0.0, note);
    RebuildLoadTree(tree, p);
    const std::string notes = tree.Dump();
    for (int note = PlyNoteShared; note <= PlyNoteLastPly; ++note)
        EXPECT_NE(notes.find(T(444, note)), std::string::npos) << notes;
    EXPECT_EQ(notes.find("NO TEXT"), std::string::npos) << notes;
}

// The loads of one case are numbered 1, 2, ... through their kinds; each
// case starts again at 1; a load stored with the "no name" blank is called
// by its kind (a point moment by its own word), never left a bare "3:".
TEST_F(LoadDialogTest, TreeNumbersTheLoadsOfACaseThroughAllKinds)
{
    KuormaVektori& loads = p.projectLoads;
    p.geometry.spanLength = 6000.0;
    loads.AddLoad("P", 0, 1, 2, 1, 0, 1000.0, 0.0, 100.0, 0.0);
    loads.AddLoad("L", 0, 2, 2, 1, 0, 1.0, 1.0, 0.0, 6000.0);
    loads.AddLoad(" ", 0, 3, 2, 1, 0, 0.002, 0.002, 0.0, 6000.0);
    loads.AddLoad("Q", 1, 3, 2, 1, 0, 0.002, 0.002, 0.0, 6000.0);
    loads.AddLoad(" ", 1, 1, 6, 1, 0, 1000.0, 0.0, 100.0, 0.0);
    loads.AddLoad(" ", 1, 2, 2, 1, 0, 1.0, 1.0, 0.0, 6000.0);
    TreeModel tree;
    RebuildLoadTree(tree, p);
    std::vector<std::string> items;
    for (const TreeNode& n : tree.nodes)
        if (n.level == 1)
            items.push_back(n.text);
    EXPECT_EQ(items, (std::vector<std::string>{"1: P", "2: L", "3: " + T(614, 1), "1: " + T(612, 10),
                                               "2: " + T(613, 1), "3: Q"}))
        << tree.Dump();
    EXPECT_EQ(T(614, 1), "Area load");
}

// A name is stored as typed: no blank the field showed before it, none
// after it, ';' and line breaks as blanks; an empty name stays the row's
// "no name" blank and opens as an empty field.
TEST(RowName, KeepsTheNameAsTyped)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {" N1", "N1"}, {"N1  ", "N1"}, {"N 1", "N 1"}, {"a;b", "a b"}, {"a\nb", "a b"}, {"", " "}, {"  ", " "},
    };
    for (const auto& k : cases)
        EXPECT_EQ(editing::RowName(k.typed, 40), k.stored) << k.typed;
    EXPECT_EQ(editing::RowName("abcdef", 3), "abc");
    EXPECT_EQ(editing::ShownName(" "), "");
    EXPECT_EQ(editing::ShownName(nullptr), "");
    EXPECT_EQ(editing::ShownName("P1"), "P1");
}

TEST_F(LoadDialogTest, NewLoadOpensWithAnEmptyNameAndStoresTheNameTyped)
{
    TKuormatFRM d = Open(TKuormatFRM::Point);
    EXPECT_EQ(d.c("Edit1").text, "");
    d.c("Edit1").text = d.c("Edit1").text + "P1";
    d.c("ComboBox5").text = "10";
    ASSERT_TRUE(d.OKbuttonClick());
    EXPECT_STREQ(p.projectLoads.GetText(0, LoadNameCol), "P1");
}

TEST_F(LoadDialogTest, GeneratedAndDistributedMomentLoadsAreNotOpened)
{
    KuormaVektori& loads = p.projectLoads;
    loads.AddLoad(" ", 0, 1, 2, 1, 3, -1000.0, 0.0, 100.0, 0.0);
    loads.AddLoad("m", 1, 2, 6, 1, 0, 5.0, 5.0, 0.0, 6000.0);
    Opener opener;
    TreeModel tree;
    RebuildLoadTree(tree, p);
    const std::string before = Loads(p);
    tree.selected = 1;  // the generated load of case 0
    EXPECT_EQ(EditLoad(opener, tree, p), 53);
    EXPECT_EQ(DeleteLoad(tree, p), 53);
    tree.selected = 0;  // a case node
    EXPECT_EQ(EditLoad(opener, tree, p), 0);
    EXPECT_EQ(DeleteLoad(tree, p), 0);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i)
        if (tree.nodes[i].level == 1 && tree.nodes[i].row >= 0 && loads.GetInt(tree.nodes[i].row, LoadKindCol) == 2)
            tree.selected = static_cast<int>(i);
    EXPECT_EQ(EditLoad(opener, tree, p), 0);
    ASSERT_EQ(opener.refusals.size(), 1u);
    EXPECT_EQ(opener.refusals[0], T(452, 5));
    EXPECT_EQ(Loads(p), before);
}

// Level member, all cases shown, four loaded cases: g = 0.125, top margin
// 4 x 0.125 + 0.1 = 0.6 of the larger box size.
TEST_F(LoadDialogTest, LoadFigureTopMarginGrowsWithTheLoadedCases)
{
    KuormaVektori& loads = p.projectLoads;
    loads.AddLoadCase("W", 0, 0.0, 0.0, 0.0);
    for (int c = 0; c < 4; ++c)
        loads.AddLoad("q", c, 2, 2, 1, 0, -1.0, -1.0, 0.0, 6000.0);
    double bare[4], box[4];
    GetLoadDrawingExtents(&p, 0, bare, nullptr, nullptr);
    GetLoadDrawingExtents(&p, 1, box, nullptr, nullptr);
    const double m = std::max(bare[2] - bare[0], bare[3] - bare[1]);
    // Four loaded cases at pitch 0 (units of m: label unit g = 0.02, symbol
    // unit u = 0.01): arrow P = 8.33 u = 0.0833, label room 3 g = 0.06, step
    // P + 0.06 = 0.1433; lowest base line g = 0.02 above the member, three
    // steps to the highest, its arrow and label, 0.1 to spare:
    // 0.02 + 3 x 0.1433 + 0.0833 + 0.06 + 0.1 = 0.6932.
    EXPECT_NEAR(box[3] - bare[3], 0.6932 * m, 1e-9 * m);
}

} // namespace

namespace {

// The refusal of a number field names the field, the value as typed, the
// reason and what the field takes; bounds are shown rounded inwards to two
// decimals, and a bound of 1e30 or more is no bound.
TEST(NumberRefusal, SaysTheValueTheReasonAndTheAllowedRange)
{
    // A label ending in ':' gets no second one.
    EXPECT_EQ(editing::NumberRefusal("x [mm]:", "7", 0.0, 5.0), "x [mm]: 7 is above the largest allowed value, 5.");
    const struct {
        const char* typed;
        double low, high;
        const char* says;
    } cases[] = {
        {"200.5", -200.0, 200.0, "F: 200.5 is above the largest allowed value, 200."},
        {"12 mm", 0.0, 20.0, "F: \"12 mm\" is not a number; allowed are numbers from 0 to 20."},
        {" -0,5", 0.0, 10.0, "F: -0,5 is below the smallest allowed value, 0."},
        {"abc", 0.0, 10.0, "F: \"abc\" is not a number; allowed are numbers from 0 to 10."},
        {"", 1.5, 7.25, "F: a number is needed; allowed are numbers from 1.5 to 7.25."},
        {"inf", 0.0, 1e36, "F: \"inf\" is not a number; allowed are numbers from 0 upwards."},
        {"x", -1e36, 5.0, "F: \"x\" is not a number; allowed are numbers up to 5."},
        // 4200 x cos 30 + 0.05 = 3637.35..., shown 3637.35 (not rounded up).
        {"4000", 0.0, 4200.0 * std::cos(30.0 * 3.14159265358979 / 180.0) + 0.05,
         "F: 4000 is above the largest allowed value, 3637.35."},
        {"0.001", 0.013, 1.0, "F: 0.001 is below the smallest allowed value, 0.02."},
        // A bound nearer zero than 0.01 is shown as it is, not as 0.01.
        {"0", 0.00001, 10000.0, "F: 0 is below the smallest allowed value, 0.00001."},
    };
    for (const auto& k : cases)
        EXPECT_EQ(editing::NumberRefusal("F", k.typed, k.low, k.high), k.says) << k.typed;
}

} // namespace

// A load whose boxes are left as they were keeps its values to the last bit,
// though it shows them worked out (in kN, in kN/m2, along the projection),
// and a line load over the whole member stays so; under another direction
// the value shown is stored with that direction's sign.
TEST_F(LoadDialogTest, BoxesLeftAsTheyWereKeepTheLoadAsItIs)
{
    KuormaVektori& loads = p.projectLoads;
    p.geometry.pitchAngle = 30.0;
    const int point = loads.AddLoad("p", 0, 1, 2, 1, 0, -1234.56789, 0.0, 1000.0123456, 0.0);
    const int line = loads.AddLoad("l", 0, 2, 2, 1, 0, -1.23456789, -2.5, -1.0, LoadEndAtMemberEnd);
    const int area = loads.AddLoad("a", 0, 3, 2, 1, 0, -0.0007, -0.0015, 100.0123456, 5000.0);
    auto row = [&loads](int r) {
        std::string text;
        loads.FormatRow(r, &text, Qelvektori::Digits::ReadBack);
        return text;
    };
    for (const int option : {0, 1}) {
        p.loadWindowOption = option;
        for (const auto& [kind, r] :
             {std::pair{TKuormatFRM::Point, point}, std::pair{TKuormatFRM::Line, line}, std::pair{TKuormatFRM::Area, area}}) {
            SCOPED_TRACE(row(r));
            const std::string before = row(r);
            TKuormatFRM d = Open(kind, r);
            ASSERT_TRUE(d.OKbuttonClick()) << (dialogs.messages.empty() ? "" : dialogs.messages.back().text);
            EXPECT_EQ(row(r), before);
        }
    }
    p.loadWindowOption = 0;
    TKuormatFRM d = Open(TKuormatFRM::Point, point);
    EXPECT_EQ(d.c("ComboBox5").text, "1.23456789");
    EXPECT_EQ(d.c("ComboBox4").text, "1000.0123456");
    // Global X instead of Y: the value shown, with the sign of X.
    d.c("ComboBox3").index = 0;
    ASSERT_TRUE(d.OKbuttonClick());
    ASSERT_EQ(loads.GetInt(point, LoadDirectionCol), 1);
    EXPECT_DOUBLE_EQ(loads.GetReal(point, LoadQ1), 1234.56789);
    TKuormatFRM spread = Open(TKuormatFRM::Line, line);
    EXPECT_EQ(spread.c("ComboBox17").text, "1.23456789");
    spread.c("ComboBox17").text = "-0.5";
    ASSERT_TRUE(spread.OKbuttonClick());
    EXPECT_EQ(loads.GetReal(line, LoadQ1), 0.5);  // -Y
    EXPECT_EQ(loads.GetReal(line, LoadX2), LoadEndAtMemberEnd);
}
