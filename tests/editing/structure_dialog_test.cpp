// The structure dialog driven through its controller with scripted answers,
// on a copy of the shipped data folder: what each tab opens with, what OK
// refuses (leaving the project as it was) and what it writes, including a
// changed member length carried through supports, items and loads.
#include "StructureDialog.h"

#include "Headless.h"
#include "CallKeys.h"
#include "CSVTiedosto.h"
#include "DesignCheckServices.h"
#include "DocumentOpener.h"
#include "Qelkaava.h"
#include "KuormaVektori.h"
#include "figurefixture.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using figuretest::FigureProject;
using platform::AnswerNo;
using platform::AnswerYes;

// Everything the dialog may change, as text.
std::string Snapshot(QELPUU_data& p)
{
    std::ostringstream out;
    const RakenneVektori& g = p.geometry;
    out << g.memberName << '|' << g.spanLength << '|' << g.pitchAngle << '|' << g.ridgeX << '|' << g.spacing << '|'
        << p.materials.systemFactorNormal << '|' << p.materials.systemFactorFire << '|' << p.pitchLimitFlag << '\n';
    const Qelvektori* tables[] = {&p.geometry, &p.lateralSupports, &p.holes, &p.notches, &p.userPoints, &p.projectLoads};
    for (const Qelvektori* t : tables) {
        for (int r = 0; r < t->rowCount; ++r) {
            std::string line;
            t->FormatRow(r, &line);
            out << line << '\n';
        }
        out << "--\n";
    }
    return out.str();
}

struct StructureDialogTest : ::testing::Test {
    FigureProject fixture;
    QELPUU_data& p = *fixture.project;
    platform::ScriptedDialogs dialogs;

    StructureDialog Open(int mode, int row = -1)
    {
        StructureDialog d(p, row, mode, &dialogs);
        d.FormShow();
        return d;
    }
    std::string T(int group, int row) const { return p.vocabulary.GetText(group, row); }
    // A load of case 0: kind 1 point, 2 line.
    void Load(int kind, double q1, double q2, double x1, double x2)
    {
        const char* texts[] = {"q"};
        const int ints[] = {0, kind, -2, 1, 0};
        const double reals[] = {q1, q2, x1, x2, 0.0};
        p.projectLoads.AddRow(texts, reals, ints);
    }
    std::vector<double> SupportXs() const
    {
        std::vector<double> xs;
        for (int r = 0; r < p.geometry.rowCount; ++r)
            if (p.geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
                xs.push_back(p.geometry.GetReal(r, GeometryReal::X));
        return xs;
    }
};

TEST_F(StructureDialogTest, NewSupportOpensAtTheFirstFreePlace)
{
    const double L = 6000.0;
    const struct {
        std::vector<double> supports;
        const char* shown;
    } cases[] = {
        {{0.0, L}, "3000.00"},
        {{0.0, L, L / 2}, "1500.00"},
        {{0.0, L, L / 2, L / 4}, "4500.00"},
    };
    for (const auto& k : cases) {
        std::vector<FigureProject::Support> s;
        for (double x : k.supports)
            s.push_back({x, FixityPinned});
        fixture.Member(L, 0.0, s);
        StructureDialog d = Open(StructureDialog::Support);
        EXPECT_EQ(d.c("ComboBox13").text, k.shown) << k.supports.size() << " supports";
        EXPECT_EQ(d.caption, T(421, 7));
        EXPECT_EQ(d.c("ComboBox14").text, "100.0");
    }
}

TEST_F(StructureDialogTest, NewSupportIsWrittenAsEntered)
{
    StructureDialog d = Open(StructureDialog::Support);
    // P471 is not set: no spring field; a rectangular section: no stiffener.
    EXPECT_FALSE(d.c("ComboBox16").visible);
    EXPECT_FALSE(d.c("ComboBox15").visible);
    EXPECT_EQ(d.c("ComboBox14").items.front(), d.noWidthText);  // P112 = 1
    d.c("ComboBox14").text = "150";
    ASSERT_TRUE(d.OKbuttonClick());
    EXPECT_TRUE(dialogs.messages.empty());
    const int r = p.geometry.currentRow;
    ASSERT_EQ(p.geometry.FindAt(RakenneVektori::Support, 3000.0, 0.0), r);
    EXPECT_STREQ(p.geometry.GetText(r, GeometryText::Name), " ");
    EXPECT_EQ(p.geometry.GetInt(r, GeometryInt::Type), 1);
    EXPECT_EQ(p.geometry.GetInt(r, GeometryInt::Fixity), 6111000);
    const std::vector<double> reals = p.geometry.Row(r)->reals;
    EXPECT_EQ(reals, (std::vector<double>{3000.0, 150.0, 0.0, 0.0, -1.0}));
    EXPECT_EQ(p.lateralSupports.currentRow, -1);
}

TEST_F(StructureDialogTest, RefusedSupportsLeaveTheProjectAsItWas)
{
    // Supports at 0 and 6000 (width 100) and an inner one at 3000 (width 100);
    // the new one is 150 wide, so the clear distance at 3010.01 is
    // 10.01 - 50 - 75 = -114.99 mm, below P107 = 60.
    fixture.Member(6000.0, 0.0, {{0.0, FixityPinned}, {3000.0, FixityPinned}, {6000.0, FixityFreeAlongAxis}});
    // A field's label as a refusal begins: without its closing ':'.
    const auto field = [&](int group, int row) {
        std::string t = T(group, row);
        while (!t.empty() && (t.back() == ':' || t.back() == ' '))
            t.pop_back();
        return t;
    };
    const struct {
        int type;
        const char *position, *width;
        std::vector<std::string> messages;
    } cases[] = {
        {0, "3010.0", "150", {T(422, 1), T(422, 8)}},
        {0, "3010.01", "150", {T(422, 8)}},
        {0, "3010,5", "150", {T(422, 8)}},  // a decimal comma is read
        {3, "1500", "150", {T(422, 3)}},    // a fixed support only at an end
        {0, "12a", "150", {field(603, 4) + ": \"12a\" is not a number; allowed are numbers from 0 to 6000."}},
        {0, "", "150", {field(603, 4) + ": a number is needed; allowed are numbers from 0 to 6000."}},
        {0, "6000.1", "150", {field(603, 4) + ": 6000.1 is above the largest allowed value, 6000."}},
        {0, "1500", "501", {field(603, 5) + ": 501 is above the largest allowed value, 500."}},
        {0, "1500", "nan", {field(603, 5) + ": \"nan\" is not a number; allowed are numbers from 0 to 500."}},
    };
    for (const auto& k : cases) {
        const std::string before = Snapshot(p);
        dialogs.messages.clear();
        StructureDialog d = Open(StructureDialog::Support);
        d.c("ComboBox12").index = k.type;
        d.c("ComboBox13").text = k.position;
        d.c("ComboBox14").text = k.width;
        EXPECT_FALSE(d.OKbuttonClick()) << k.position;
        ASSERT_EQ(dialogs.messages.size(), k.messages.size()) << k.position;
        for (std::size_t m = 0; m < k.messages.size(); ++m) {
            EXPECT_EQ(dialogs.messages[m].text, k.messages[m]) << k.position;
            EXPECT_EQ(dialogs.messages[m].caption, T(400, 1));
        }
        EXPECT_EQ(Snapshot(p), before) << k.position;
        EXPECT_EQ(d.c("ComboBox13").text, k.position);  // the entries stay as typed
    }
    // A fixed support at 0.01 with no support near the start.
    fixture.Member(6000.0, 0.0, {{6000.0, FixityFreeAlongAxis}});
    dialogs.messages.clear();
    StructureDialog fixed = Open(StructureDialog::Support);
    fixed.c("ComboBox12").index = 3;
    fixed.c("ComboBox13").text = "0.01";
    EXPECT_FALSE(fixed.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, T(422, 3));
    fixed.c("ComboBox13").text = "0";
    EXPECT_TRUE(fixed.OKbuttonClick());
    EXPECT_EQ(p.geometry.GetInt(p.geometry.FindAt(1, 0.0, 0.0), GeometryInt::Fixity), FixityClamped);
}

TEST_F(StructureDialogTest, EditedSupportKeepsWhatTheDialogDoesNotOffer)
{
    // An unknown fixity code and a connector: the type list shows nothing
    // selected, and OK keeps the code; a width above 0 clears the connector,
    // the no-width entry keeps it.
    fixture.Member(6000.0, 0.0, {{0.0, 6555000}, {6000.0, FixityFreeAlongAxis}});
    p.geometry.SetReal(0, GeometryReal::Connector, 3.0);
    StructureDialog d = Open(StructureDialog::Support, 0);
    EXPECT_EQ(d.c("ComboBox12").index, -1);
    EXPECT_EQ(d.caption, T(421, 6));
    d.c("ComboBox14").text = "HANGER";  // the no-width entry, in any letter case
    ASSERT_TRUE(d.OKbuttonClick());
    int r = p.geometry.currentRow;
    EXPECT_EQ(p.geometry.GetInt(r, GeometryInt::Fixity), 6555000);
    EXPECT_EQ(p.geometry.GetReal(r, GeometryReal::Width), 0.0);
    EXPECT_EQ(p.geometry.GetReal(r, GeometryReal::Connector), 3.0);
    StructureDialog again = Open(StructureDialog::Support, r);
    EXPECT_EQ(again.c("ComboBox14").text, again.noWidthText);
    again.c("ComboBox14").text = "100";
    ASSERT_TRUE(again.OKbuttonClick());
    r = p.geometry.currentRow;
    EXPECT_EQ(p.geometry.GetReal(r, GeometryReal::Connector), 0.0);
    EXPECT_EQ(p.geometry.rowCount, 2);
}

TEST_F(StructureDialogTest, ProjectedPositionsAndLengths)
{
    // cos 30 = 0.8660254: the 6000 member is 5196.15 long in projection.
    fixture.Member(6000.0, 30.0, {{0.0, FixityPinned}});
    p.structureDialogOption = 1;
    StructureDialog member = Open(StructureDialog::Member);
    EXPECT_EQ(member.c("ComboBox2").text, "5196.15");
    EXPECT_EQ(member.c("Label2").text, T(602, 6));

    // 5196.15 / 0.8660254 = 5999.998, snapped to the end.
    StructureDialog d = Open(StructureDialog::Support);
    d.c("ComboBox13").text = "5196.15";
    ASSERT_TRUE(d.OKbuttonClick());
    EXPECT_EQ(SupportXs(), (std::vector<double>{0.0, 6000.0}));

    // Pitch 61 is refused in projection, passes along the member.
    member.c("ComboBox3").text = "61";
    const std::string before = Snapshot(p);
    EXPECT_FALSE(member.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, T(602, 4).substr(0, T(602, 4).size() - 1) +
                                            ": 61 is above the largest allowed value, 60.");
    EXPECT_EQ(Snapshot(p), before);
    p.structureDialogOption = 0;
    StructureDialog along = Open(StructureDialog::Member);
    along.c("ComboBox3").text = "61";
    ASSERT_TRUE(along.OKbuttonClick());
    EXPECT_EQ(p.geometry.pitchAngle, 61.0);
    EXPECT_EQ(p.geometry.spanLength, 6000.0);
}

TEST_F(StructureDialogTest, CoordinateChooserWritesAtOnceAndIsOffWhenSteep)
{
    StructureDialog d = Open(StructureDialog::Notch);
    d.c("ComboBox91").index = 1;
    d.ComboBox91Change();  // then cancelled: the choice stays
    EXPECT_EQ(p.structureDialogOption, 1);
    EXPECT_EQ(d.c("Label43").text, T(607, 7));
    EXPECT_EQ(d.c("ComboBox43").items, (std::vector<std::string>{"0", "6000"}));

    fixture.Member(6000.0, 86.0);
    StructureDialog steep = Open(StructureDialog::Member);
    EXPECT_EQ(p.structureDialogOption, 0);
    EXPECT_FALSE(steep.c("ComboBox91").enabled);
    EXPECT_EQ(steep.c("ComboBox91").index, 0);
}

TEST_F(StructureDialogTest, LongerMemberCarriesEndSupportAndFullLengthLoads)
{
    Load(LoadLine, 1.0, 1.0, 0.0, 6000.0);
    StructureDialog d = Open(StructureDialog::Member);
    d.c("ComboBox2").text = "7000";
    dialogs.answers = {AnswerYes, AnswerYes};
    ASSERT_TRUE(d.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, T(422, 6));
    EXPECT_EQ(dialogs.messages[1].text, T(422, 7));
    EXPECT_EQ(dialogs.messages[0].caption, T(400, 2));
    EXPECT_EQ(p.geometry.spanLength, 7000.0);
    EXPECT_EQ(SupportXs(), (std::vector<double>{0.0, 7000.0}));
    EXPECT_EQ(p.projectLoads.GetReal(0, LoadX2), 7000.0);
    EXPECT_EQ(p.geometry.currentRow, -1);

    // No, No: a roller support stays at its place, the load ends where it did.
    StructureDialog e = Open(StructureDialog::Member);
    e.c("ComboBox2").text = "8000";
    dialogs.answers = {AnswerNo, AnswerNo};
    ASSERT_TRUE(e.OKbuttonClick());
    EXPECT_EQ(SupportXs(), (std::vector<double>{0.0, 7000.0}));
    EXPECT_EQ(p.projectLoads.GetReal(0, LoadX2), 7000.0);
}

TEST_F(StructureDialogTest, ShorterMemberAsksOnceAndCutsTheModel)
{
    fixture.Hole(5500.0);
    fixture.Hole(2000.0);
    Load(LoadPoint, 5.0, 5.0, 5800.0, 0.0);
    Load(LoadLine, 1.0, 2.0, 0.0, 6000.0);

    // No: the dialog stays open and nothing is written.
    const std::string before = Snapshot(p);
    StructureDialog d = Open(StructureDialog::Member);
    d.c("ComboBox2").text = "5000";
    dialogs.answers = {AnswerNo};
    EXPECT_FALSE(d.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, T(422, 11));
    EXPECT_EQ(dialogs.messages[0].caption, T(400, 2));
    EXPECT_EQ(Snapshot(p), before);

    // Yes (shorten), Yes (move the end support).
    dialogs.messages.clear();
    dialogs.answers = {AnswerYes, AnswerYes};
    ASSERT_TRUE(d.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, T(422, 6));
    EXPECT_EQ(SupportXs(), (std::vector<double>{0.0, 5000.0}));
    ASSERT_EQ(p.holes.rowCount, 1);
    EXPECT_EQ(p.holes.GetReal(0, HoleReal::X), 2000.0);
    ASSERT_EQ(p.projectLoads.rowCount, 1);  // the point load at 5800 went
    // Q2 at 5000 on the line 1.0 (0) .. 2.0 (6000): 1.0 + 1.0 * 5000 / 6000 = 1.8333
    EXPECT_EQ(p.projectLoads.GetReal(0, LoadX2), 5000.0);
    EXPECT_NEAR(p.projectLoads.GetReal(0, LoadQ2), 1.8333, 1e-4);

    // A support already at the new end: the old end support goes, after
    // the one question.
    fixture.Member(6000.0, 0.0, {{0.0, FixityPinned}, {4995.0, FixityPinned}, {6000.0, FixityFreeAlongAxis}});
    dialogs.messages.clear();
    dialogs.answers = {AnswerNo};
    StructureDialog cut = Open(StructureDialog::Member);
    cut.c("ComboBox2").text = "5000";
    EXPECT_FALSE(cut.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, T(422, 11));
    EXPECT_EQ(SupportXs(), (std::vector<double>{0.0, 4995.0, 6000.0}));
    dialogs.answers = {AnswerYes};
    ASSERT_TRUE(cut.OKbuttonClick());
    EXPECT_EQ(dialogs.messages.size(), 2u);  // no question about the end support
    EXPECT_EQ(SupportXs(), (std::vector<double>{0.0, 4995.0}));

    // Nothing beyond the new end and the same length: no question at all.
    dialogs.messages.clear();
    StructureDialog same = Open(StructureDialog::Member);
    ASSERT_TRUE(same.OKbuttonClick());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StructureDialogTest, LoadWidthAndSystemFactor)
{
    const struct {
        const char* width;
        double factor;
    } cases[] = {{"600", 1.1}, {"601", 1.0}};
    for (const auto& k : cases) {
        p.materials.systemFactorNormal = p.materials.systemFactorFire = 1.1;
        p.geometry.spacing = 600.0;
        StructureDialog d = Open(StructureDialog::Member);
        d.c("ComboBox5").text = k.width;
        ASSERT_TRUE(d.OKbuttonClick());
        EXPECT_EQ(p.materials.systemFactorNormal, k.factor) << k.width;
        EXPECT_EQ(p.materials.systemFactorFire, k.factor) << k.width;
    }
    // A hidden load width is not read: the stored one stays.
    p.geometry.spacing = 0.0;
    StructureDialog hidden = Open(StructureDialog::Member);
    EXPECT_FALSE(hidden.c("ComboBox5").visible);
    hidden.c("ComboBox5").text = "";
    ASSERT_TRUE(hidden.OKbuttonClick());
    EXPECT_EQ(p.geometry.spacing, 0.0);
}

TEST_F(StructureDialogTest, LateralSupportCopiesSkipThoseOfItsCode)
{
    fixture.Lateral(1, 2410.0, LateralUpperEdge);
    fixture.Lateral(1, 3590.0, LateralLowerEdge);  // another code: no effect
    StructureDialog d = Open(StructureDialog::LateralSupport);
    EXPECT_EQ(d.c("ComboBox22").text, "0.00");
    EXPECT_FALSE(d.c("ComboBox24").enabled);
    d.c("KopioiCheck").checked = true;
    d.KopioiCheckClick();
    EXPECT_TRUE(d.c("ComboBox24").enabled);
    ASSERT_TRUE(d.OKbuttonClick());
    std::vector<double> xs;
    for (int r = 0; r < p.lateralSupports.rowCount; ++r)
        if (p.lateralSupports.GetInt(r, LateralInt::Restraint) == LateralUpperEdge)
            xs.push_back(p.lateralSupports.GetReal(r, LateralReal::X));
    EXPECT_EQ(xs, (std::vector<double>{0.0, 1200.0, 2410.0, 3600.0, 4800.0, 6000.0}));
    EXPECT_EQ(p.lateralSupports.GetReal(p.lateralSupports.currentRow, LateralReal::X), 6000.0);

    // Another of the same code within 50 mm (P478) is refused.
    const std::string before = Snapshot(p);
    StructureDialog near = Open(StructureDialog::LateralSupport);
    near.c("ComboBox22").text = "1250";
    EXPECT_FALSE(near.OKbuttonClick());
    EXPECT_EQ(dialogs.messages.back().text, T(422, 1));
    EXPECT_EQ(Snapshot(p), before);
}

TEST_F(StructureDialogTest, ListsFollowTheSettings)
{
    // P592 = 1000: spring constants in kN/mm.
    fixture.SetSetting(471, 1.0);
    fixture.SetSetting(592, 1000.0);
    fixture.Member(6000.0, 0.0, {{0.0, FixityPinned, 100.0, 5000.0}, {6000.0, FixityFreeAlongAxis}});
    StructureDialog s = Open(StructureDialog::Support, 0);
    EXPECT_EQ(s.c("ComboBox16").items,
              (std::vector<std::string>{T(603, 11), "0.01", "0.10", "1.00", "10.00", "100.00"}));
    EXPECT_EQ(s.c("ComboBox16").text, "5.00");
    ASSERT_TRUE(s.OKbuttonClick());
    EXPECT_EQ(p.geometry.GetReal(p.geometry.currentRow, GeometryReal::Spring), 5000.0);

    // P421 = -4: a new hole at L / 4.
    fixture.SetSetting(421, -4.0);
    StructureDialog h = Open(StructureDialog::Hole);
    EXPECT_EQ(h.c("ComboBox33").text, "1500.00");
    EXPECT_FALSE(h.c("ComboBox35").visible);
    EXPECT_EQ(h.c("Label34").text, T(605, 5));

    // A language file whose group 425 has 8 rows: no sloped notches.
    std::ifstream in(fixture.File("EC5_EN/lang001.dat"));
    ASSERT_TRUE(in.good());
    std::vector<std::string> lines;
    std::string line;
    bool in425 = false;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.rfind("[ ====", 0) == 0)
            in425 = line == "[ ==== 425 ==== ]";
        else if (in425 && ++rows > 8)
            continue;
        lines.push_back(line);
    }
    ASSERT_EQ(p.vocabulary.LoadTextsFromLines(lines), 0);
    StructureDialog n = Open(StructureDialog::Notch);
    EXPECT_EQ(n.notchTypeCount, 8);
    EXPECT_EQ(std::vector<int>(n.notchTypeOfItem.begin(), n.notchTypeOfItem.begin() + 8),
              (std::vector<int>{1, 2, 3, 4, 11, 12, 13, 14}));
}

TEST_F(StructureDialogTest, NotchTypesAndTheirFields)
{
    StructureDialog d = Open(StructureDialog::Notch);
    ASSERT_EQ(d.notchTypeCount, 12);
    // Type 6 (sloped, at the end): position hidden, angle 45.0, stored at L.
    d.c("ComboBox42").index = 5;
    d.ComboBox42Change();
    EXPECT_FALSE(d.c("ComboBox43").visible);
    EXPECT_EQ(d.c("ComboBox46").text, "45.0");
    EXPECT_EQ(d.c("Label44").text, T(607, 9));
    EXPECT_FALSE(d.c("Panel5").visible);
    d.c("ComboBox43").text = "junk";  // hidden, so not read
    // A new notch's name field is empty: the name typed is stored as typed.
    EXPECT_EQ(d.c("Edit41").text, "");
    d.c("Edit41").text += "N1";
    ASSERT_TRUE(d.OKbuttonClick());
    const int r = p.notches.currentRow;
    EXPECT_STREQ(p.notches.GetText(r, 0), "N1");
    EXPECT_EQ(p.notches.GetInt(r, NotchInt::Type), 6);
    EXPECT_EQ(p.notches.GetReal(r, NotchReal::X), 6000.0);
    EXPECT_EQ(p.notches.GetReal(r, NotchReal::Angle), 45.0);
    // Back to type 1: the position is shown again.
    d.c("ComboBox42").index = 0;
    d.ComboBox42Change();
    EXPECT_TRUE(d.c("ComboBox43").visible);
    EXPECT_FALSE(d.c("ComboBox46").visible);

    // No type offered: OK is refused with a message, nothing is written.
    for (int t = 1; t <= p.holesSheet.GetRowCount(500); ++t)
        p.holesSheet.SetRow(500, t, "0");
    const std::string before = Snapshot(p);
    dialogs.messages.clear();
    StructureDialog none = Open(StructureDialog::Notch);
    EXPECT_TRUE(none.c("ComboBox42").items.empty());
    EXPECT_FALSE(none.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, T(422, 12));
    EXPECT_EQ(Snapshot(p), before);
}

// The notch's boxes refuse what a keyed notch line refuses, at the same
// limit: on a member 6000 mm long pitched 20 degrees, a size of 1 to
// 1000 mm, a remaining height of 0 to 3000 mm, a cut 0 to 6000 mm long and
// an angle from setting 634 (25) to 20 + 90 = 110 degrees.
TEST_F(StructureDialogTest, NotchBoxesRefuseAtTheLimitsOfAKeyedNotch)
{
    fixture.Member(6000.0, 20.0);
    const callkeys::Key* notchKey = callkeys::Find(callkeys::SecondGroupKeys(), 105, p.structureType);
    ASSERT_NE(notchKey, nullptr);
    const struct {
        int item, type;       // the type's entry in the list, the type
        const char* box;      // the box typed into: 44 B (d1), 45 A (d2), 46 the angle
        const char* typed;
        const char* line;     // the keyed notch line of the same value
        const char* bound;    // the limit both name
        bool above;
    } cases[] = {
        {0, 1, "ComboBox45", "0.9", "N;1;100;0.9;120;0", "1", false},
        {0, 1, "ComboBox44", "1000.1", "N;1;100;45;1000.1;0", "1000", true},
        {4, 5, "ComboBox44", "3000.1", "N;5;0;45;3000.1;45", "3000", true},
        {4, 5, "ComboBox45", "6000.1", "N;5;0;6000.1;120;45", "6000", true},
        {5, 6, "ComboBox46", "24.9", "N;6;6000;45;120;24.9", "25", false},
        {5, 6, "ComboBox46", "110.1", "N;6;6000;45;120;110.1", "110", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        const std::string before = Snapshot(p);
        dialogs.messages.clear();
        StructureDialog d = Open(StructureDialog::Notch);
        d.c("ComboBox42").index = k.item;
        d.ComboBox42Change();
        ASSERT_EQ(d.notchTypeOfItem[static_cast<std::size_t>(k.item)], k.type);
        d.c(k.box).text = k.typed;
        EXPECT_FALSE(d.OKbuttonClick());
        const std::string label = d.c(std::string("Label") + (k.box + 8)).text;
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, label.substr(0, label.find_last_not_of(": ") + 1) + ": " + k.typed +
                                                (k.above ? " is above the largest allowed value, "
                                                         : " is below the smallest allowed value, ") +
                                                k.bound + ".");
        EXPECT_EQ(Snapshot(p), before);
        const std::string refused = callkeys::CheckModelLine(p, *notchKey, 105, k.line, p.geometry.spanLength);
        EXPECT_NE(refused.find(std::string("\"") + k.typed + "\" lies " + (k.above ? "above " : "below ") + k.bound +
                               ";"),
                  std::string::npos)
            << refused;
    }
}

// A hole's width (and a rectangular hole's height) must be above 0, as the
// input file's reader holds a hole row: the hole dialog and a keyed hole line
// refuse a size of no extent and leave the project as it was; a size above 0
// is taken by both.
TEST_F(StructureDialogTest, HoleSizesOfNoExtentAreRefusedAsAKeyedHoleIs)
{
    fixture.Member(6000.0, 0.0);
    const callkeys::Key* holeKey = callkeys::Find(callkeys::SecondGroupKeys(), 101, p.structureType);
    ASSERT_NE(holeKey, nullptr);
    const struct {
        int shape;           // 0 round, 1 rectangular
        const char* width;
        const char* height;  // a rectangular hole's
        const char* line;    // the keyed hole line of the same sizes
        bool refused;
    } cases[] = {
        {0, "0", "0", "H;1;3000;0;0;0", true},
        {1, "100", "0", "H;2;3000;100;0;0", true},
        {1, "0", "50", "H;2;3000;0;50;0", true},
        {1, "100", "50", "H;2;3000;100;50;0", false},
        {0, "100", "0", "H;1;3000;100;0;0", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        const std::string before = Snapshot(p);
        dialogs.messages.clear();
        StructureDialog d = Open(StructureDialog::Hole);
        d.c("ComboBox32").index = k.shape;
        d.ComboBox32Change();
        d.c("ComboBox33").text = "3000";
        d.c("ComboBox34").text = k.width;
        d.c("ComboBox35").text = k.height;
        d.c("ComboBox36").text = "0";
        EXPECT_EQ(d.OKbuttonClick(), !k.refused);
        const std::string refused = callkeys::CheckModelLine(p, *holeKey, 101, k.line, p.geometry.spanLength);
        if (k.refused) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_NE(dialogs.messages[0].text.find("above 0"), std::string::npos) << dialogs.messages[0].text;
            EXPECT_EQ(Snapshot(p), before);
            EXPECT_NE(refused.find("above 0"), std::string::npos) << refused;
        } else {
            EXPECT_EQ(refused, "");
        }
    }
}

TEST_F(StructureDialogTest, HingesAndUserPoints)
{
    fixture.Lateral(2, 3000.0);
    StructureDialog h = Open(StructureDialog::Hinge);
    EXPECT_EQ(h.c("ComboBox52").text, "1500.00");
    h.c("ComboBox52").text = "3000";
    const std::string before = Snapshot(p);
    EXPECT_FALSE(h.OKbuttonClick());
    EXPECT_EQ(dialogs.messages.back().text, T(422, 4));
    EXPECT_EQ(Snapshot(p), before);
    fixture.SetSetting(476, 1.0);
    h.c("ComboBox52").text = "1500";
    EXPECT_FALSE(h.OKbuttonClick());
    EXPECT_EQ(dialogs.messages.back().text, T(422, 9) + "1");
    EXPECT_EQ(Snapshot(p), before);

    // The force boxes keep reals 1 to 5 in order, labelled Mz, Vy, My, Vz, N.
    StructureDialog u = Open(StructureDialog::UserPoint);
    EXPECT_FALSE(u.c("ComboBox64").visible);
    u.c("ComboBox62").index = 1;
    u.ComboBox62Change();
    EXPECT_TRUE(u.c("ComboBox64").visible);
    EXPECT_EQ(u.c("Label64").text, "Mz [kNm]");
    EXPECT_EQ(u.c("Label68").text, "N [kN]");
    for (int k = 0; k < 5; ++k)
        u.c("ComboBox" + std::to_string(64 + k)).text = std::to_string(k + 1);
    u.c("ComboBox69").index = 2;
    ASSERT_TRUE(u.OKbuttonClick());
    const int r = p.userPoints.currentRow;
    EXPECT_EQ(p.userPoints.GetInt(r, UserPointInt::Kind), 1);
    EXPECT_EQ(p.userPoints.GetInt(r, UserPointInt::DurationClass), 2);
    EXPECT_EQ(p.userPoints.GetReal(r, UserPointReal::X), 3000.0);
    EXPECT_EQ(p.userPoints.GetReal(r, UserPointReal::Mz), 1.0);
    EXPECT_EQ(p.userPoints.GetReal(r, UserPointReal::N), 5.0);
    StructureDialog again = Open(StructureDialog::UserPoint);
    again.c("ComboBox63").text = "3010";
    EXPECT_FALSE(again.OKbuttonClick());
    EXPECT_EQ(dialogs.messages.back().text, T(422, 10));
}

} // namespace

namespace {

TEST_F(StructureDialogTest, PlacementRulesSeeTheCandidateAndTheirMessageRefuses)
{
    // The rules get the hole or notch as entered in place of the edited row.
    std::vector<double> seen;
    DesignCheckServices services = DesignCheckServices::Neutral();
    services.HolePlacementRules = [&seen](QELPUU_data&, CSVTiedosto* file, int textList, const Qelalkio* record) {
        EXPECT_EQ(textList, 1);
        seen = record->reals;
        file->AddRow(1, "Hole 1: too close to the support");
        return -1;
    };
    services.CuttingPlacementRules = [&seen](QELPUU_data&, CSVTiedosto* file, int, const Qelalkio* record) {
        seen = record->reals;
        file->AddRow(11, "Notch 1: too deep");
        return -1;
    };
    p.SetDesignCheckServices(services);
    fixture.Hole(2000.0, 0, 80.0, 80.0, 0.0, "H1");
    const std::string before = Snapshot(p);

    StructureDialog h = Open(StructureDialog::Hole, 0);
    h.c("ComboBox32").index = 1;
    h.ComboBox32Change();
    h.c("ComboBox33").text = "150";
    h.c("ComboBox34").text = "120";
    h.c("ComboBox35").text = "60";
    h.c("ComboBox36").text = "-20";
    EXPECT_FALSE(h.OKbuttonClick());
    EXPECT_EQ(seen, (std::vector<double>{1.0, 150.0, 120.0, 60.0, -20.0, 0.0}));
    EXPECT_EQ(dialogs.messages.back().text, "Hole 1: too close to the support");
    EXPECT_EQ(Snapshot(p), before);
    // A hole must lie whole on the member: x from w/2 to L - w/2.
    h.c("ComboBox33").text = "59";
    EXPECT_FALSE(h.OKbuttonClick());
    // w = 120: x from 60 to 6000 - 60.
    EXPECT_EQ(dialogs.messages.back().text, T(605, 4).substr(0, T(605, 4).size() - 1) +
                                                ": 59 is below the smallest allowed value, 60.");

    StructureDialog n = Open(StructureDialog::Notch);
    EXPECT_FALSE(n.OKbuttonClick());
    // New notch of type 1: x 22.5, H 120, W 45, angle not shown (0).
    EXPECT_EQ(seen, (std::vector<double>{1.0, 22.5, 120.0, 45.0, 0.0, -1.0}));
    EXPECT_EQ(dialogs.messages.back().text, "Notch 1: too deep");
    EXPECT_EQ(Snapshot(p), before);
}

} // namespace

namespace {

TEST_F(StructureDialogTest, HelpPictureFromTheDataFolderElseBuiltIn)
{
    std::filesystem::create_directories(fixture.File("EC5_EN/modules"));
    for (const char* name : {"structural_3a.bmp", "structural_3.bmp", "structural_3b.bmp", "structural_6_2.bmp"})
        ASSERT_EQ(textfile::writeAtomic(fixture.File(std::string("EC5_EN/modules/") + name), "BM"), 0);
    const struct {
        int mode;
        double pitch;
        int entry;  // of the type or shape list
        const char* file;  // "" = the built-in picture
        int number;
    } cases[] = {
        {2, 0.0, 1, "structural_3a.bmp", 2},   // roller support, level member
        {2, 10.0, 1, "structural_3.bmp", 2},   // pitched: no letter
        {2, 90.0, 1, "structural_3b.bmp", 2},  // upright
        {2, 10.0, 4, "", 9},                   // any type past the fourth: number 9, file 10
        {3, 10.0, 1, "structural_6_2.bmp", 5}, // lateral support type 2
        {4, 10.0, 1, "", 7},                   // rectangular hole
        {1, 10.0, 0, "", 0},
    };
    for (const auto& k : cases) {
        p.geometry.pitchAngle = k.pitch;
        StructureDialog d = Open(k.mode);
        const char* list = k.mode == 2 ? "ComboBox12" : k.mode == 3 ? "ComboBox23" : "ComboBox32";
        d.c(list).index = k.entry;
        if (k.mode == 2)
            d.ComboBox12Change();
        else if (k.mode == 3)
            d.ComboBox23Change();
        else if (k.mode == 4)
            d.ComboBox32Change();
        EXPECT_EQ(d.pictureNumber, k.number) << k.mode << " " << k.entry;
        if (*k.file) {
            EXPECT_EQ(std::filesystem::path(d.pictureFile).filename().string(), k.file) << k.mode;
            EXPECT_EQ(std::filesystem::path(d.pictureFile).parent_path(),
                      std::filesystem::path(fixture.File("EC5_EN/modules")));
            EXPECT_FALSE(d.pictureBuiltIn);
        } else {
            EXPECT_TRUE(d.pictureFile.empty()) << k.mode << " " << d.pictureFile;
            EXPECT_TRUE(d.pictureBuiltIn);
        }
    }
}

TEST_F(StructureDialogTest, UserPointWithoutDurationClassesStoresTheFirst)
{
    p.materials.Table().LoadFromStrings({});
    StructureDialog u = Open(StructureDialog::UserPoint);
    EXPECT_TRUE(u.c("ComboBox69").items.empty());
    EXPECT_EQ(u.c("ComboBox69").index, -1);
    u.c("ComboBox62").index = 1;
    ASSERT_TRUE(u.OKbuttonClick());
    EXPECT_EQ(p.userPoints.GetInt(p.userPoints.currentRow, UserPointInt::DurationClass), 0);
}

} // namespace

namespace {

struct OpenedDocuments : DocumentOpener {
    std::vector<std::string> targets;
    int Open(void*, const std::string& target) override
    {
        targets.push_back(target);
        return Opened;
    }
    int OpenWith(void*, const std::string& document, const std::vector<std::string>&) override
    {
        targets.push_back(document);
        return Opened;
    }
};

TEST_F(StructureDialogTest, HelpDocumentsAndCardParameters)
{
    OpenedDocuments opener;
    p.SetDocumentOpener(&opener);
    // Support 41, hole 39, notch 40, every other item 17.
    const struct {
        int mode;
        const char* document;
    } cases[] = {{2, "help.html"}, {4, "cut_hole_info.txt"}, {5, "cut_hole_info.txt"}, {6, "help.html"}};
    for (const auto& k : cases) {
        opener.targets.clear();
        StructureDialog d = Open(k.mode);
        d.HELPbuttonClick();
        ASSERT_EQ(opener.targets.size(), 1u) << k.mode;
        EXPECT_EQ(std::filesystem::path(opener.targets[0]).filename().string(), k.document) << k.mode;
    }
    p.SetDocumentOpener(nullptr);

    // The card-parameters tab only in trace mode; one line per variable.
    StructureDialog plain = Open(StructureDialog::Hinge);
    EXPECT_FALSE(plain.tabShown[7]);
    EXPECT_TRUE(plain.tabShown[5]);
    p.markers.traceMode = 1;
    StructureDialog traced = Open(StructureDialog::Hinge);
    EXPECT_TRUE(traced.tabShown[7]);
    traced.Button1Click();
    const QEL_Kaava& evaluator = p.holesSheet.First();
    ASSERT_EQ(static_cast<int>(traced.cardParameterLines.size()), evaluator.GetVariableCount());
    if (!traced.cardParameterLines.empty()) {
        EXPECT_EQ(traced.cardParameterLines[0].rfind(*evaluator.GetVariableName(0) + " =", 0), 0u);
    }
}

} // namespace

// A box left as it was keeps what the item holds, to the last bit, also
// where it shows a value worked out from it: a position or length along the
// projection (under a new pitch the length keeps the horizontal length it
// showed), a spring in the units of setting 592; a hole's centre left as it
// was keeps the edge it is measured from, and a value whose box the dialog
// hides (a round hole's height, a spring the data folder offers no box for)
// stays. An edited box is read as typed.
TEST_F(StructureDialogTest, BoxesLeftAsTheyWereKeepWhatTheItemHolds)
{
    const double L = 6000.1234567;
    fixture.SetSetting(471, 1.0);
    fixture.SetSetting(592, 1000.0);
    fixture.Member(L, 30.0, {{0.0, FixityPinned, 100.123, 4321.987654}, {L, FixityFreeAlongAxis}});
    p.geometry.memberName = "Beam";
    p.structureDialogOption = 1;
    {
        const char* texts[] = {"H"};
        const int ints[] = {0, 1};  // measured from an edge
        const double reals[] = {1234.5678901, 80.25, 80.25, -12.345678};
        p.holes.AddRow(texts, reals, ints);
    }
    const std::string held = Snapshot(p);
    struct Case {
        int mode;
        int row;
    };
    for (const Case c : {Case{StructureDialog::Member, -1}, Case{StructureDialog::Support, 0},
                         Case{StructureDialog::Support, 1}, Case{StructureDialog::Hole, 0}}) {
        SCOPED_TRACE(c.mode);
        StructureDialog d = Open(c.mode, c.row);
        ASSERT_TRUE(d.OKbuttonClick()) << (dialogs.messages.empty() ? "" : dialogs.messages.back().text);
        EXPECT_EQ(Snapshot(p), held);
    }

    // Where the data folder offers no springs, a support keeps its own.
    fixture.SetSetting(471, 0.0);
    ASSERT_TRUE(Open(StructureDialog::Support, 0).OKbuttonClick());
    EXPECT_EQ(Snapshot(p), held);
    fixture.SetSetting(471, 1.0);

    // Shown along the projection to two decimals; OK under another pitch
    // keeps the horizontal length: 6000.1234567 cos 30 / cos 20, to 0.01 mm.
    StructureDialog member = Open(StructureDialog::Member);
    EXPECT_EQ(member.c("ComboBox2").text, "5196.26");
    member.c("ComboBox3").text = "20";
    ASSERT_TRUE(member.OKbuttonClick());
    EXPECT_DOUBLE_EQ(p.geometry.spanLength, 5529.74);

    // Typed boxes are read as typed: the spring in kN/mm, the centre from
    // the axis.
    StructureDialog support = Open(StructureDialog::Support, 0);
    EXPECT_EQ(support.c("ComboBox16").text, "4.321987654");
    support.c("ComboBox16").text = "2.5";
    ASSERT_TRUE(support.OKbuttonClick());
    EXPECT_EQ(p.geometry.GetReal(p.geometry.currentRow, GeometryReal::Spring), 2500.0);
    StructureDialog hole = Open(StructureDialog::Hole, 0);
    hole.c("ComboBox36").text = "-7.25";
    ASSERT_TRUE(hole.OKbuttonClick());
    EXPECT_EQ(p.holes.GetInt(p.holes.currentRow, HoleInt::EdgeReference), 0);
    EXPECT_EQ(p.holes.GetReal(p.holes.currentRow, HoleReal::EdgeDistance), -7.25);
}
