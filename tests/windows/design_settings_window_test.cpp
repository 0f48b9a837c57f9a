// The design settings window and the fire and tapered-beam window driven
// through their handlers on a copy of the shipped data folder, with a
// generated floor beam: what they show from the project, what OK writes,
// and the refusals that leave the project as it was.
#include "DocumentOpener.h"
#include "Headless.h"
#include "MallinLuonti.h"
#include "QELPUU_data.h"
#include "TFireFRM.h"
#include "TMitAseFRM.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Common ground of the tests below. A test builds a window on the project and the scripted
// dialogs, sets its controls as a user would, calls the handler, and then reads the project and
// the recorded messages. The members are destroyed in reverse order, so the project is gone before
// the temporary folder it was opened on is removed; keep dir declared first.
struct DesignSettings : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;

    // The data has to be copied before Open, which constructs the project on that folder. The
    // derived fixtures repeat both steps instead of calling this one, because they must change a
    // data file between them.
    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        Open();
    }
    // A project on the data folder copy with a generated two-span-free floor
    // beam (one span on two end supports).
    void Open()
    {
        // Replaces any project held so far. The structure type is set before the generator applies
        // its parameters, and the geometry is built last, since several tests compare with the
        // member length it yields (4800 mm).
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        p->structureType = 1;
        MallinLuonti generator(p.get());
        generator.ApplyParameters(1);
        // A fatal assertion here returns from this helper, not from SetUp. GoogleTest still sees
        // the fatal failure after SetUp and skips the test body, so no test runs on a half-built
        // geometry.
        ASSERT_EQ(generator.BuildGeometry(1), MallinLuonti::Done);
    }
    // Expected labels are looked up in the project's own vocabulary by group and row, so these
    // comparisons follow the wording of the data folder.
    std::string Text(int group, int row) const { return p->vocabulary.GetText(group, row); }
    // The empty case is caught because back() on an empty vector is undefined; a missing message
    // then shows up as a plain mismatch with the empty string. Messages pile up until a test
    // clears them.
    std::string LastMessage() const { return dialogs.messages.empty() ? std::string() : dialogs.messages.back().text; }
};

// The entry of the type list that holds deflection type id.
int EntryOf(const TMitAseFRM& w, int id)
{
    const auto& ids = w.DeflectionTypeIds();
    // Starts at 1 because entry 0 is the not-used choice and carries no type. The index found
    // serves the id list and the items of the type box alike; -1 tells that the list lacks the id.
    for (std::size_t k = 1; k < ids.size(); ++k)
        if (ids[k] == id)
            return static_cast<int>(k);
    return -1;
}

TEST_F(DesignSettings, DeflectionRowsAreStoredInRowOrderAndAnEmptyPageIsRefused)
{
    // The second argument picks page and record: 1 to 4 edit the settings for normal design, 11 to
    // 14 the same pages for the fire record. Page 3 therefore opens the deflections tab.
    TMitAseFRM w(*p, 3, &dialogs);
    w.FormShow();
    EXPECT_TRUE(w.tabShown[TMitAseFRM::Deflections]);
    EXPECT_EQ(w.activeTab, TMitAseFRM::Deflections);
    // Shipped flags: limit kinds 1-8 of each of the four combination groups.
    ASSERT_EQ(w.DeflectionTypeIds().size(), 1u + 32u);
    EXPECT_EQ(w.ylaji[0].items[0], Text(481, 2));
    // Id 14 = 10 (2 - 1) + 4: limit kind 4 of combination group 2.
    EXPECT_EQ(w.ylaji[0].items[EntryOf(w, 14)], "w,inst (frequent)");
    // L/x entries from model-file group 22 after the not-used entry.
    EXPECT_EQ(w.ylper[0].items.size(), 8u);
    EXPECT_EQ(w.ylper[0].items[4], "300");
    EXPECT_EQ(w.ymm[0].items[1], "5.0");

    // FormShow has filled the five rows from the project, so each of the three lists in a row is
    // put back to entry 0, not used, to get a truly empty page.
    for (int i = 0; i < 5; ++i) {
        w.ylaji[i].Select(0);
        w.ylper[i].Select(0);
        w.ymm[i].Select(0);
    }
    // The table need not be empty at the start, so the refusal is judged against the count before
    // OK and not against zero.
    const int before = p->coldSettings.allowedDeflections.rowCount;
    EXPECT_FALSE(w.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(LastMessage(), Text(634, 7));
    EXPECT_EQ(dialogs.messages[0].caption, Text(400, 1));
    EXPECT_EQ(p->coldSettings.allowedDeflections.rowCount, before);

    // Rows 2 and 4 used: (id 3, L/250, no mm), (id 12, not used, 15 mm).
    w.ylaji[1].Select(EntryOf(w, 3));
    // Assigning text stands for typing a value instead of picking an entry. The mm list of this
    // row stays at not used, which is stored as 0.0.
    w.ylper[1].text = "250";
    w.ylaji[3].Select(EntryOf(w, 12));
    // A decimal comma is accepted: "15,5" must arrive in the table as 15.5.
    w.ymm[3].text = "15,5";
    ASSERT_TRUE(w.OKbuttonClick());
    // Integer column 0 holds the type id, real column 0 the L/x limit and real column 1 the limit
    // in mm. Page rows 2 and 4 become table rows 0 and 1: unused rows leave no gap, but the order
    // is kept.
    const Qelvektori& t = p->coldSettings.allowedDeflections;
    ASSERT_EQ(t.rowCount, 2);
    EXPECT_EQ(t.GetInt(0, 0), 3);
    EXPECT_EQ(t.GetReal(0, 0), 250.0);
    EXPECT_EQ(t.GetReal(0, 1), 0.0);
    EXPECT_EQ(t.GetInt(1, 0), 12);
    EXPECT_EQ(t.GetReal(1, 0), 0.0);
    EXPECT_EQ(t.GetReal(1, 1), 15.5);
    // Still the one message of the refused attempt; an accepted OK adds none.
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // Shown again: the stored rows come back.
    TMitAseFRM again(*p, 3, &dialogs);
    // The closed-up table fills the page from the top, so what was entered in rows 2 and 4 now
    // stands in rows 1 and 2. A stored 0.0 selects the not-used entry, and 15.5 is shown with two
    // decimals.
    again.FormShow();
    EXPECT_EQ(again.ylaji[0].selected, EntryOf(again, 3));
    EXPECT_EQ(again.ylper[0].text, "250");
    EXPECT_EQ(again.ymm[0].selected, 0);
    EXPECT_EQ(again.ymm[1].text, "15.50");
}

TEST_F(DesignSettings, DeflectionFieldsAreCheckedWithOneMessagePerOk)
{
    struct Case {
        const char* factor1;
        const char* factor2;
        const char* lx;
        int usedType;  // 0: no row used
        std::string message;
    };
    // The second case uses no deflection row and also has a bad factor, yet expects the factor
    // message alone: the factors are checked first and the first refusal ends the OK. The last two
    // cases lie one step outside the L/x range, 4 and 1001 against 5 to 1000, and their messages
    // start with the name of the chosen type.
    const Case cases[] = {
        // Refused before the empty table is told.
        {"1,5x", "2.00", "300", 3,
         "Factor of the limit on the start cantilever: \"1,5x\" is not a number; allowed are numbers from 0.00001 "
         "to 10000."},
        {"2.00", "0", "300", 0, "Factor of the limit on the end cantilever: 0 is below the smallest allowed value, 0.00001."},
        {"2.00", "2.00", "4", 3,
         "w,fin (characteristic), Relative limit L/x: 4 is below the smallest allowed value, 5."},
        {"2.00", "2.00", "1001", 3,
         "w,fin (characteristic), Relative limit L/x: 1001 is above the largest allowed value, 1000."},
    };
    // The cases share one project, so the messages are cleared and a new window is filled from the
    // project for each of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor1 + std::string(" ") + c.lx);
        dialogs.messages.clear();
        TMitAseFRM w(*p, 3, &dialogs);
        w.FormShow();
        for (int i = 0; i < 5; ++i)
            w.ylaji[i].Select(0);
        // Just the first row is put to use, or none when usedType is 0, after the loop has emptied
        // the five rows that FormShow filled.
        w.ylaji[0].Select(c.usedType ? EntryOf(w, c.usedType) : 0);
        w.ylper[0].text = c.lx;
        w.UlokeKerroinCB.text = c.factor1;
        w.UlokeKerroinCB2.text = c.factor2;
        const double before = p->coldSettings.cantileverFactor1;
        EXPECT_FALSE(w.OKbuttonClick());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(p->coldSettings.cantileverFactor1, before);
    }
}

TEST_F(DesignSettings, CantileverFactorIsTheSmallerAndPreCamberFollowsTheSpan)
{
    struct Case {
        const char* f1;
        const char* f2;
        double smaller;
        bool singleSpan;
        const char* camber;
        double stored;
    };
    // The pre-camber box is offered (P472 = 1) on a simple single span only;
    // a hidden box stores 0.0 whatever it holds.
    const Case cases[] = {
        {"2.00", "1.50", 1.5, true, "12,5", 12.5},
        {"1.25", "2.00", 1.25, true, "0", 0.0},
        {"1.00", "1.00", 1.0, false, "20", 0.0},
    };
    // The project is shared by the cases and the added support stays in it, so the case with two
    // spans has to come last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f1);
        if (!c.singleSpan) {
            // A third support makes a two-span member.
            ASSERT_GE(p->geometry.rowCount, 2);
            // The new support goes to the middle of the member: 4800 / 2 = 2400 mm from the start.
            // The assertion after it makes sure that the geometry really stopped being a simple
            // single span before the window is judged.
            const char* names[] = {" "};
            const double reals[] = {p->geometry.spanLength / 2.0, 100.0, 0.0, 0.0, 0.0};
            const int ints[] = {RakenneVektori::Support, FixityPinned};
            p->geometry.AddRow(names, reals, ints);
            ASSERT_FALSE(p->geometry.IsSimpleSingleSpan());
        }
        // Set anew before each window, so that the 0.0 expected by the second and third case can
        // come only from OK and not from an earlier case.
        p->coldSettings.preCamber = 7.0;
        TMitAseFRM w(*p, 3, &dialogs);
        w.FormShow();
        EXPECT_EQ(w.EsikorotusCB.visible, c.singleSpan);
        EXPECT_EQ(w.Label38.visible, c.singleSpan);
        // The box is filled even when it is hidden, so its text does not tell whether the
        // pre-camber applies; OK has to go by the visibility.
        EXPECT_EQ(w.EsikorotusCB.text, "7.00");
        // One deflection row must be in use, or OK would be refused for an empty table before
        // anything is stored.
        w.ylaji[0].Select(1);
        w.UlokeKerroinCB.text = c.f1;
        w.UlokeKerroinCB2.text = c.f2;
        w.EsikorotusCB.text = c.camber;
        ASSERT_TRUE(w.OKbuttonClick()) << LastMessage();
        // The smaller of the two boxes is what is kept as the common factor: of 2.00 and 1.50 it
        // is 1.5, of 1.25 and 2.00 it is 1.25, whichever box holds it.
        EXPECT_EQ(p->coldSettings.cantileverFactor, c.smaller);
        EXPECT_EQ(p->coldSettings.preCamber, c.stored);
    }
}

TEST_F(DesignSettings, SystemFactorIsRefusedOutsideItsBounds)
{
    // P42 = 1.0 and P43 = 1.1 shipped; P44 = 1 enables the list.
    struct Case {
        double current;
        int page;
        bool accepted;
        const char* message;
    };
    // Page 4 works on the factor of normal design and page 14 on that of the fire record. Each is
    // tried once outside the range 1.0 to 1.1 and once within it; 1.10 shows that the upper bound
    // itself is allowed.
    const Case cases[] = {{1.15, 4, false, "System strength factor ksys: 1.15 is above the largest allowed value, 1.1."},
                          {1.05, 4, true, ""},
                          {0.95, 14, false, "System strength factor ksys: 0.95 is below the smallest allowed value, 1."},
                          {1.10, 14, true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        dialogs.messages.clear();
        // The factor that is not under test is set to 1.0, so an out-of-range value left by the
        // previous case cannot influence this one.
        p->materials.systemFactorNormal = c.page == 4 ? c.current : 1.0;
        p->materials.systemFactorFire = c.page == 14 ? c.current : 1.0;
        TMitAseFRM w(*p, c.page, &dialogs);
        w.FormShow();
        EXPECT_TRUE(w.OsaVarmuusCB.enabled);
        EXPECT_EQ(w.OsaVarmuusLabel.text, Text(473, 9));
        // Entries 1 and 2 are the two bounds. Entry 0 carries the project's current value, which
        // is how a value that is neither bound can be shown and kept.
        ASSERT_EQ(w.OsaVarmuusCB.items.size(), 3u);
        EXPECT_EQ(w.OsaVarmuusCB.items[1], "1.00");
        EXPECT_EQ(w.OsaVarmuusCB.items[2], "1.10");
        EXPECT_TRUE(w.KsysInfoREShown);
        // OK is pressed without touching the list: a stored value outside the bounds is refused
        // too, not just one newly chosen.
        EXPECT_EQ(w.OKbuttonClick(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_DOUBLE_EQ(c.page == 4 ? p->materials.systemFactorNormal : p->materials.systemFactorFire, c.current);
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(LastMessage(), c.message);
        }
    }
    // P44 at 0 (or below) disables the list.
    p->settings.Set(44, 0.0);
    TMitAseFRM w(*p, 4, &dialogs);
    w.FormShow();
    EXPECT_FALSE(w.OsaVarmuusCB.enabled);
}

TEST_F(DesignSettings, LateralTorsionalPageCopiesIntoTheFireRecord)
{
    // Fire design has to be available, or the copy box would not be offered. The fire record then
    // starts with values unlike those of the normal record, so equal values after OK prove the
    // copy.
    p->settings.Set(581, 1.0);
    p->coldSettings.ltbDistanceAbove = 2400.0;
    p->coldSettings.ltbDistanceBelow = 0.0;
    p->fireSettings.ltbDistanceAbove = -2.0;
    p->fireSettings.loadPosition = 1;
    TMitAseFRM w(*p, 2, &dialogs);
    w.FormShow();
    EXPECT_TRUE(w.Panel10.visible);
    EXPECT_TRUE(w.CopyToFreCheck.checked);
    // The numbers name the chosen support option. Above, 1 is a given distance, 5 a stored -1.0
    // and 7 support along the whole edge; below, 3 is a given distance, 4 a stored 0.0 and 8 a
    // stored -2.0. The distance box of a side is visible just for its given-distance option.
    EXPECT_EQ(w.ltbAbove, 1);
    EXPECT_EQ(w.Lk1CB.text, "2400");
    EXPECT_TRUE(w.Lk1CB.visible);
    EXPECT_EQ(w.ltbBelow, 4);
    EXPECT_FALSE(w.Lk2CB.visible);
    ASSERT_EQ(w.ComboBox1.items.size(), 4u);
    EXPECT_EQ(w.ComboBox1.items[1], Text(637, 3));
    EXPECT_EQ(w.ComboBox1.selected, 1);

    // Below: a given distance (the box shows the member length); load on
    // the bottom surface.
    w.ltbBelow = 3;
    // The handler reads the choice from ltbBelow, so the field must be set before the call. It
    // shows the box and fills it with the member length as a whole number, "4800".
    w.KiepahdusTuentaVali3RBClick();
    EXPECT_TRUE(w.Lk2CB.visible);
    EXPECT_EQ(w.Lk2CB.text, std::to_string(static_cast<int>(p->geometry.spanLength)));
    w.Lk2CB.text = "1800";
    w.ComboBox1.Select(2);
    // P701 absent (as shipped): no ply-beam choice, both records keep theirs.
    EXPECT_FALSE(w.ComboBox2.visible);
    ASSERT_TRUE(w.OKbuttonClick()) << LastMessage();
    // Both records are held against the same three values. The distance above was not edited, yet
    // it replaces the -2.0 of the fire record, so the copy takes the whole page and not just the
    // changed fields.
    for (const MitoitusAsetukset* s : {&p->coldSettings, &p->fireSettings}) {
        EXPECT_EQ(s->ltbDistanceAbove, 2400.0);
        EXPECT_EQ(s->ltbDistanceBelow, 1800.0);
        EXPECT_EQ(s->loadPosition, 2);
    }

    // P701 = 1 offers the ply-beam choice, also copied into the fire record.
    p->settings.SetOrAdd(701, 1.0);
    // Both records start at 1, so the 0 found in the fire record afterwards can have come only
    // through the copy.
    p->coldSettings.plyBeamMode = 1;
    p->fireSettings.plyBeamMode = 1;
    TMitAseFRM ply(*p, 2, &dialogs);
    ply.FormShow();
    ASSERT_TRUE(ply.ComboBox2.visible);
    EXPECT_EQ(ply.ComboBox2.selected, 1);
    ply.ComboBox2.Select(0);
    ASSERT_TRUE(ply.OKbuttonClick());
    EXPECT_EQ(p->coldSettings.plyBeamMode, 0);
    EXPECT_EQ(p->fireSettings.plyBeamMode, 0);

    // A distance below P33 (100 mm) is refused naming its field, value and
    // range; nothing is written.
    TMitAseFRM refused(*p, 2, &dialogs);
    refused.FormShow();
    refused.Lk1CB.text = "99";
    EXPECT_FALSE(refused.OKbuttonClick());
    EXPECT_EQ(LastMessage(), "Distance Lk1 [mm]: 99 is below the smallest allowed value, 100.");
    // The distance is still the 2400 stored by the first window: the refused 99 did not reach the
    // record.
    EXPECT_EQ(p->coldSettings.ltbDistanceAbove, 2400.0);
}

TEST_F(DesignSettings, HiddenSpacingOptionKeepsItsStoredValue)
{
    // P351 = 0: the lateral-support spacing options are hidden, yet a stored
    // -1.0 chooses the option above and OK stores -1.0 again.
    p->coldSettings.ltbDistanceAbove = -1.0;
    // Negative values are codes and not lengths: -1.0 stands for the spacing option and -2.0 for
    // an edge held along its whole length. They must come through OK exactly, without a range
    // check as for a distance.
    p->coldSettings.ltbDistanceBelow = -2.0;
    TMitAseFRM w(*p, 2, &dialogs);
    w.FormShow();
    EXPECT_FALSE(w.tuentaRB[5].visible);
    EXPECT_FALSE(w.tuentaRB[6].visible);
    // The choice lives in ltbAbove and not in the radio buttons, so it can point to option 5
    // although that button is hidden.
    EXPECT_EQ(w.ltbAbove, 5);
    EXPECT_EQ(w.ltbBelow, 8);
    EXPECT_FALSE(w.Lk1CB.visible);
    EXPECT_FALSE(w.Label1.visible);
    ASSERT_TRUE(w.OKbuttonClick());
    EXPECT_EQ(p->coldSettings.ltbDistanceAbove, -1.0);
    EXPECT_EQ(p->coldSettings.ltbDistanceBelow, -2.0);
    // Both edges held along their whole length: no load position to choose.
    w.ltbAbove = 7;
    w.KiepahdusTuentaVali1RBClick();
    EXPECT_FALSE(w.ComboBox1.visible);
    w.ltbBelow = 4;
    w.KiepahdusTuentaVali3RBClick();
    EXPECT_TRUE(w.ComboBox1.visible);
}

TEST_F(DesignSettings, CopyBoxFollowsFireDesignAvailability)
{
    // P581 truncated 0 hides the box; the fire record's pages never offer it;
    // the fire data file offers it per section family (row family + 1).
    struct Case {
        double p581;
        int page;
        int family;
        bool offered;
    };
    // The first case is the one in which the box is offered; each of the others changes a single
    // value of it. 0.9 truncates to 0, page 11 belongs to the fire record, and family 0 looks at
    // row 1 of the fire data file instead of row 2.
    const Case cases[] = {{1.0, 1, 1, true}, {0.9, 1, 1, false}, {1.0, 11, 1, false}, {1.0, 1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        p->settings.Set(581, c.p581);
        p->sectionFamily = c.family;
        TMitAseFRM w(*p, c.page, &dialogs);
        w.FormShow();
        EXPECT_EQ(w.Panel10.visible, c.offered);
        EXPECT_FALSE(w.CopyToFreCheck.checked);  // ticked on page 2 only
    }
}

TEST_F(DesignSettings, FireDeflectionPageUsesTheFireRecordAndTexts)
{
    p->settings.Set(581, 1.0);
    // The fire table is emptied and given one row in the order type id, L/x, mm. Id 11 = 10 (2 -
    // 1) + 1 is limit kind 1 of combination group 2, with L/200 and no limit in mm.
    p->fireSettings.allowedDeflections.Clear();
    p->fireSettings.AddAllowedDeflection("11;200;0");
    TMitAseFRM w(*p, 13, &dialogs);
    w.FormShow();
    // Page 13 is taken apart into page 3 and situation 2, fire. The page decides the tab, the
    // situation decides which record is read and written and that the type names get the fire
    // wording.
    EXPECT_EQ(w.Page(), 3);
    EXPECT_EQ(w.Situation(), 2);
    EXPECT_FALSE(w.Panel10.visible);
    const int entry = EntryOf(w, 11);
    EXPECT_EQ(w.ylaji[0].selected, entry);
    EXPECT_EQ(w.ylaji[0].items[entry], "w,inst,Q " + Text(472, 6));
    EXPECT_EQ(w.ylper[0].text, "200");
    // Kept to show that OK on a fire page leaves the table of normal design alone.
    const int coldRows = p->coldSettings.allowedDeflections.rowCount;
    w.ylper[0].text = "300";
    ASSERT_TRUE(w.OKbuttonClick());
    EXPECT_EQ(p->fireSettings.allowedDeflections.GetReal(0, 0), 300.0);
    EXPECT_EQ(p->coldSettings.allowedDeflections.rowCount, coldRows);
}

TEST_F(DesignSettings, BucklingPageReadsFactorsAndKeepsAnEmptyEccentricity)
{
    // The two axes are set up differently on purpose: y has no eccentricity and uses a buckling
    // factor, z has L/300 and a given length. A mix-up of the axes would show in the checks below.
    p->coldSettings.yEccentricity = 0.0;
    p->coldSettings.zEccentricity = 300.0;
    p->coldSettings.zBucklingLengthMode = 2;
    p->coldSettings.zBucklingLength = 3600.0;
    TMitAseFRM w(*p, 1, &dialogs);
    w.FormShow();
    // Design-code version 4: the eccentricity lists are hidden but carry the value.
    EXPECT_FALSE(w.epak[0].visible);
    // No entry stands for an eccentricity of 0.0, so nothing is selected. OK has to turn that -1
    // back into 0.0.
    EXPECT_EQ(w.epak[0].selected, -1);
    EXPECT_EQ(w.epak[1].selected, 5);  // L/300
    EXPECT_EQ(w.nurjKerr[0].items.front(), "0.7");
    // Of the two boxes of an axis one can be edited at a time: the length box for mode 2, the
    // given length, and otherwise the factor box. Hence lc[1] is enabled and nurjKerr[1] is not.
    EXPECT_FALSE(w.lc[0].enabled);
    EXPECT_TRUE(w.lc[1].enabled);
    EXPECT_FALSE(w.nurjKerr[1].enabled);
    EXPECT_EQ(w.lc[1].text, "3600.0");

    struct Case {
        const char* factor;
        bool accepted;
        double stored;
        const char* message;
    };
    // The lower bound is 0.00001, so 0 is refused, while 10000 is accepted as the upper bound
    // itself. The text "0,85" again uses a decimal comma.
    const Case cases[] = {
        {"0,85", true, 0.85, ""},
        {"0.85x", false, 0.0,
         "Buckling-length factor: \"0.85x\" is not a number; allowed are numbers from 0.00001 to 10000."},
        {"0", false, 0.0, "Buckling-length factor: 0 is below the smallest allowed value, 0.00001."},
        {"10000", true, 10000.0, ""},
    };
    // One window serves the four cases: after a refusal its boxes can be corrected and OK pressed
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        dialogs.messages.clear();
        w.nurjKerr[0].text = c.factor;
        EXPECT_EQ(w.OKbuttonClick(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(p->coldSettings.yBucklingFactor, c.stored);
            // Values this case did not touch must survive OK, among them the eccentricities whose
            // lists are hidden: selection -1 gives 0.0 and entry 5 gives 300.0.
            EXPECT_EQ(p->coldSettings.yEccentricity, 0.0);
            EXPECT_EQ(p->coldSettings.zEccentricity, 300.0);
            EXPECT_EQ(p->coldSettings.zBucklingLength, 3600.0);
            EXPECT_EQ(p->coldSettings.zBucklingLengthMode, 2);
        } else {
            EXPECT_EQ(LastMessage(), c.message);
        }
    }
    // The given-length button puts the member length into the box.
    w.YnurjPituusRBClick();
    EXPECT_EQ(w.lc[0].text, std::to_string(static_cast<int>(p->geometry.spanLength)));
    w.lc[0].text = "99";
    EXPECT_FALSE(w.OKbuttonClick());
    EXPECT_EQ(LastMessage(), "Buckling length Lc [mm]: 99 is below the smallest allowed value, 100.");
}

// A value with more decimals than its box shows by default (as a call or
// an input file gives it) is shown whole, so that OK on the unchanged page
// keeps it as it was; values of the box's decimals show as before.
TEST_F(DesignSettings, UnchangedBoxesKeepValuesOfMoreDecimals)
{
    // A reference to the project's own record, so the comparisons at the end see what the four
    // windows wrote.
    MitoitusAsetukset& s = p->coldSettings;
    s.yBucklingFactor = 1.236;
    s.zBucklingLengthMode = 2;
    s.zBucklingLength = 3333.335;
    s.ltbDistanceAbove = 1234.5;
    s.cantileverFactor1 = 1.2345;
    s.cantileverFactor2 = 2.0;
    p->materials.systemFactorNormal = 1.0375;
    // The boxes are named by pointers to members, which cannot reach an element of an array member
    // such as nurjKerr[0]. Pages 1 and 4 therefore have empty lists here and are checked by hand
    // in the loop.
    const struct {
        int page;
        std::vector<std::pair<windows::Control TMitAseFRM::*, const char*>> boxes;
    } pages[] = {
        {1, {}},
        {2, {{&TMitAseFRM::Lk1CB, "1234.5"}}},
        {3, {{&TMitAseFRM::UlokeKerroinCB, "1.2345"}, {&TMitAseFRM::UlokeKerroinCB2, "2.00"}}},
        {4, {}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        TMitAseFRM w(*p, page.page, &dialogs);
        w.FormShow();
        for (const auto& [box, text] : page.boxes)
            EXPECT_EQ((w.*box).text, text);
        if (page.page == 1) {
            EXPECT_EQ(w.nurjKerr[0].text, "1.236");
            EXPECT_EQ(w.lc[1].text, "3333.335");
        }
        if (page.page == 4) {
            ASSERT_FALSE(w.OsaVarmuusCB.items.empty());
            EXPECT_EQ(w.OsaVarmuusCB.items[0], "1.0375");
        }
        dialogs.messages.clear();
        // Nothing was edited, so OK writes back what it reads from the shown texts. On page 3 this
        // also relies on the project's table holding at least one used row.
        EXPECT_TRUE(w.OKbuttonClick()) << LastMessage();
    }
    // Compared exactly and not within a tolerance: the shown text has to read back as the very
    // same number. A factor box rounded to two decimals would give 1.24 here.
    EXPECT_EQ(s.yBucklingFactor, 1.236);
    EXPECT_EQ(s.zBucklingLength, 3333.335);
    EXPECT_EQ(s.ltbDistanceAbove, 1234.5);
    EXPECT_EQ(s.cantileverFactor1, 1.2345);
    EXPECT_EQ(s.cantileverFactor, 1.2345);
    EXPECT_EQ(p->materials.systemFactorNormal, 1.0375);
}

// A functions sheet with two creep parameters: a number (limits 0 to 1) and
// a choice from a pick list.
struct CreepSheet : DesignSettings {
    // Does not call the base SetUp, since the functions sheet has to be written after the copy and
    // before the project is opened.
    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        // Row n of groups 1, 31, 32, 33 and 41 belongs to parameter n: variable name, starting
        // value, smallest value, largest value and label. So kc starts at 0.5 within 0 to 1, and
        // method at 2 within 1 to 3, with group 102 as its pick list. The stream is a temporary
        // that is closed at the end of the statement, so the file is complete when Open reads it.
        std::ofstream(dir.file("EC5_EN/functions001.dat")) << "[ ==== 1 ==== ]\nkc\nmethod\n"
                                                              "[ ==== 31 ==== ]\n0.5\n2\n"
                                                              "[ ==== 21 ==== ]\n1\n21\n"
                                                              "[ ==== 32 ==== ]\n0\n1\n"
                                                              "[ ==== 33 ==== ]\n1\n3\n"
                                                              "[ ==== 41 ==== ]\nCreep share\nMethod\n"
                                                              "[ ==== 102 ==== ]\nPsi 2\nPsi 1\nOwn\n"
                                                              "[ ==== 401 ==== ]\nCreep parameters\n";
        Open();
        p->settings.SetOrAdd(62, 1.0);
    }
    // Reads a variable as the text held by the sheet, so the tests see the written form of a
    // number as well as its value.
    std::string Variable(const std::string& name) const
    {
        std::string text;
        p->functionsSheet.VariableValueText(name, text);
        return text;
    }
};

TEST_F(CreepSheet, ParametersAreCheckedAndWrittenAsFormulaVariables)
{
    TMitAseFRM w(*p, 3, &dialogs);
    w.FormShow();
    ASSERT_TRUE(w.Panel8Shown);
    EXPECT_EQ(w.Label12.text, "Creep parameters");
    ASSERT_EQ(w.creepRows.size(), 2u);
    EXPECT_EQ(w.creepRows[0].key, "Creep share");
    EXPECT_EQ(w.creepRows[0].value, "0.5");
    EXPECT_EQ(w.creepRows[1].value, "Psi 1");  // pick number 2 shown as its row
    EXPECT_EQ(w.creepRows[1].edit, windows::RowEdit::PickOnly);
    // A deflection type is chosen so that OK cannot be stopped by the empty-table refusal and the
    // creep rows decide the result.
    w.ylaji[0].Select(1);

    w.creepRows[0].value = "1,5";
    EXPECT_FALSE(w.OKbuttonClick());
    EXPECT_EQ(LastMessage(), "Creep share: 1,5 is above the largest allowed value, 1.");
    // The refused value stayed in the window; the sheet still has the starting value of the file.
    EXPECT_EQ(Variable("kc"), "0.5");

    // The comma is turned into a point on the way to the sheet, and the picked text into its row
    // number: "Own" is the third row of the pick list, so the variable method becomes 3.
    w.creepRows[0].value = "0,8";
    w.creepRows[1].value = "Own";
    ASSERT_TRUE(w.OKbuttonClick()) << LastMessage();
    EXPECT_EQ(Variable("kc"), "0.8");
    EXPECT_EQ(Variable("method"), "3");
}

// Stands in for the program that would open a document: it notes the file name and reports
// success, so nothing is launched. The folder is dropped from the path because it is a different
// temporary one in each run.
struct HelpOpener : DocumentOpener {
    std::vector<std::string> opened;
    int Open(void*, const std::string& target) override
    {
        opened.push_back(std::filesystem::path(target).filename().string());
        return Opened;
    }
    int OpenWith(void*, const std::string& document, const std::vector<std::string>&) override
    {
        opened.push_back(std::filesystem::path(document).filename().string());
        return Opened;
    }
};

TEST_F(DesignSettings, HelpOpensTheDocumentOfThePageOrMode)
{
    // Documents 8-11 for pages 1-4 of either record, 50 tapered, 49 fire.
    HelpOpener opener;
    // The project keeps a pointer to this local object and outlives it, as the fixture is
    // destroyed after the test body. That is why the opener is taken out again once the windows
    // are done.
    p->SetDocumentOpener(&opener);
    // The help button works from the page number given to the constructor, so the windows need not
    // be shown first.
    for (int page : {1, 2, 3, 4, 11, 12, 13, 14}) {
        TMitAseFRM w(*p, page, &dialogs);
        w.HELPbuttonClick();
    }
    for (int mode : {1, 2}) {
        TFireFRM w(*p, mode, &dialogs);
        w.HELPbuttonClick();
    }
    p->SetDocumentOpener(nullptr);
    const std::vector<std::string> pages = {"settings_buckling.txt", "settings_ltb.txt", "settings_deflections.txt",
                                            "settings_stress.txt"};
    std::vector<std::string> expected = pages;
    // The four names come twice because pages 11 to 14 open the same documents as 1 to 4. The
    // order of the list is the order of the clicks, with mode 1, the tapered beam, before mode 2,
    // fire.
    expected.insert(expected.end(), pages.begin(), pages.end());
    expected.push_back("tapered_help.txt");
    expected.push_back("fire_help.txt");
    EXPECT_EQ(opener.opened, expected);
}

// ---------------------------------------------------------------------------
// The fire and tapered-beam window.

TEST_F(DesignSettings, TaperedShapeChecksOnlyTheFieldsOfTheShape)
{
    // A reference to the live values. Of those used here, [1] is the shape, [2] the width, [3] the
    // height H1, [5] the height H3 and [6] its position x. An x of -1.0 means the middle and is
    // shown as a word instead of a number.
    auto& t = p->taperedValues;
    t = {19.0, 1.0, 90.0, 400.0, 300.0, 900.0, -1.0};
    TFireFRM w(*p, 1, &dialogs);
    w.FormShow();
    EXPECT_EQ(w.caption, Text(1201, 1));
    EXPECT_EQ(w.ComboBox1.selected, 1);
    EXPECT_EQ(w.ComboBox6.text, Text(1202, 1));
    EXPECT_TRUE(w.ComboBox5.visible);

    // A sloped beam: H3 and x are neither checked nor changed.
    w.ComboBox1.Select(0);
    // The fields offered for a shape are set in the change handler, so it is called after the
    // selection and before the visibility is looked at.
    w.ComboBox1Change();
    EXPECT_FALSE(w.ComboBox5.visible);
    EXPECT_FALSE(w.label[6].visible);
    // Both texts would be refused if these fields were checked. The OK goes through, and H3 and x
    // keep their 900 and -1.0.
    w.ComboBox5.text = "oops";
    w.ComboBox6.text = "0";
    w.ComboBox2.text = "115";
    ASSERT_EQ(w.CheckAndStore(), 0);
    EXPECT_EQ(t[1], 0.0);
    EXPECT_EQ(t[2], 115.0);
    EXPECT_EQ(t[5], 900.0);
    EXPECT_EQ(t[6], -1.0);

    struct Case {
        const char* h1;
        const char* x;
        int result;  // 0 stored, < 0 refused
        double storedX;
        const char* message;
    };
    const std::string mid = Text(1202, 1);
    std::string shouted;
    // Builds the word for the middle in capitals, to show that it is recognised whatever its case.
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char ch : mid)
        shouted += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The sizes and the ridge take the ranges of the wizard and a call: 1 to
    // 6000 mm, the ridge at least 100 mm from either end of the 4800 mm member.
    ASSERT_EQ(p->geometry.spanLength, 4800.0);
    // The result is -1 for a text that is no number and -2 for a number out of range. The ridge
    // may lie between 100 and 4800 - 100 = 4700 mm, so 4700 passes and 4701 does not. The last
    // text ends in the letter O, not in a zero.
    const Case cases[] = {
        {"500", shouted.c_str(), 0, -1.0, ""},
        {"500", "4500", 0, 4500.0, ""},
        {"500", "4700", 0, 4700.0, ""},
        {"500", "4701", -2, 0.0, "Position x of H3 from the start [mm]: 4701 is above the largest allowed value, 4700."},
        {"500", "99", -2, 0.0, "Position x of H3 from the start [mm]: 99 is below the smallest allowed value, 100."},
        {"0.5", "4500", -2, 0.0, "Height H1 at the start [mm]: 0.5 is below the smallest allowed value, 1."},
        {"6000", "4500", 0, 4500.0, ""},
        {"6001", "4500", -2, 0.0, "Height H1 at the start [mm]: 6001 is above the largest allowed value, 6000."},
        {"50O", "4500", -1, 0.0,
         "Height H1 at the start [mm]: \"50O\" is not a number; allowed are numbers from 1 to 6000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h1 + std::string(" ") + c.x);
        dialogs.messages.clear();
        // Accepted cases write to these values, so they are set anew each time; an x of 1234.0
        // occurs in no case and marks that nothing was stored.
        t = {19.0, 1.0, 90.0, 400.0, 300.0, 900.0, 1234.0};
        TFireFRM tapered(*p, 1, &dialogs);
        tapered.FormShow();
        tapered.ComboBox3.text = c.h1;
        tapered.ComboBox6.text = c.x;
        EXPECT_EQ(tapered.CheckAndStore(), c.result);
        if (c.result == 0) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(t[6], c.storedX);
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(LastMessage(), c.message);
            // In the cases refused for x the new H1 of 500 was valid, yet H1 is still 400: the
            // fields are checked before any of them is stored.
            EXPECT_EQ(t[3], 400.0);
            EXPECT_EQ(t[6], 1234.0);
        }
    }
}

// A tapered beam takes its width from its section in the library: the
// width box shows that section's width and offers the library's widths; a
// width of the library chooses its section, one the library lacks is
// refused with the widths it holds, and nothing is stored.
TEST_F(DesignSettings, TaperedWidthChoosesASectionOfTheLibrary)
{
    // Turns the generated floor beam into the roof beam with structure type code 6, for which the
    // width comes from a section of the library and not from a free number.
    p->structureType = 2;
    p->roofVariant = 3;
    ASSERT_EQ(p->StructureTypeCode(), 6);
    ASSERT_EQ(p->sectionFamily, 1);
    const std::vector<double> widths = p->TaperedWidths();
    ASSERT_GE(widths.size(), 2u);
    // Starts from the section of the first width, so that choosing the second one has to change
    // the active row. A negative row would mean that no section has the width, which the next
    // assertion rules out.
    p->profiles.activeRow = p->TaperedWidthRow(widths[0]);
    ASSERT_GE(p->profiles.activeRow, 0);
    const auto shown = [](double w) { return std::to_string(static_cast<int>(w)); };

    TFireFRM w(*p, 1, &dialogs);
    w.FormShow();
    EXPECT_EQ(w.ComboBox2.text, shown(widths[0]));
    ASSERT_EQ(w.ComboBox2.items.size(), widths.size());
    EXPECT_EQ(w.ComboBox2.items[1], shown(widths[1]));
    w.ComboBox2.text = shown(widths[1]);
    ASSERT_EQ(w.CheckAndStore(), 0);
    EXPECT_DOUBLE_EQ(p->profiles.GetReal(p->profiles.activeRow, 0), widths[1]);
    double B = 0.0;
    // Outputs that are not needed are passed as null. Asking for the section this way shows that
    // the new row is what the project itself now uses, and not just a number kept by the window.
    p->CurrentSectionDimensions(nullptr, &B, nullptr, nullptr, 1, -1.0, 0);
    EXPECT_DOUBLE_EQ(B, widths[1]);
    EXPECT_DOUBLE_EQ(p->taperedValues[2], widths[1]);

    const int row = p->profiles.activeRow;
    const auto before = p->taperedValues;
    TFireFRM again(*p, 1, &dialogs);
    again.FormShow();
    // The library has no width of 161. The height of 800 typed with it is a valid one, so the
    // comparison of the whole value set below shows that it was not stored by itself.
    again.ComboBox2.text = "161";
    again.ComboBox3.text = "800";
    dialogs.messages.clear();
    EXPECT_LT(again.CheckAndStore(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    std::string listed;
    // Builds the expected list of widths, joined by ", ". The message is searched for its two
    // known parts, since the text between them depends on the library.
    for (double width : widths)
        listed += (listed.empty() ? "" : ", ") + shown(width);
    EXPECT_NE(LastMessage().find(Text(1201, 3) + ": 161 is not a width of the sections of "), std::string::npos)
        << LastMessage();
    EXPECT_NE(LastMessage().find("its widths are " + listed + " mm."), std::string::npos) << LastMessage();
    EXPECT_EQ(p->profiles.activeRow, row);
    EXPECT_EQ(p->taperedValues, before);
}

TEST_F(DesignSettings, AccidentalDesignStoresOnlyTheZeroTime)
{
    auto& fire = p->fire;
    fire.fireReals[1] = 60.0;
    // A copy and not a reference, so it keeps the integers as they were before the window was
    // shown.
    const auto intsBefore = fire.fireInts;
    TFireFRM w(*p, 2, &dialogs);
    w.FormShow();
    // The choice follows the stored time: 60 minutes selects entry 0, fire design, while a time of
    // 0 would select entry 1, accidental design.
    EXPECT_EQ(w.ComboBox7.selected, 0);
    EXPECT_TRUE(w.TabSheet4Shown);
    EXPECT_EQ(w.ComboBox11.text, "60");
    w.ComboBox7.Select(1);
    w.ComboBox7Change();
    EXPECT_TRUE(w.TabSheet5Shown);
    EXPECT_FALSE(w.TabSheet4Shown);
    // These two edits belong to fire design and are left behind on purpose: with accidental design
    // chosen, neither the unticked side nor the 90 minutes may reach the project.
    w.fireCheck[TFireFRM::Top].checked = false;
    w.ComboBox11.text = "90";
    ASSERT_EQ(w.CheckAndStore(), 0);
    EXPECT_EQ(fire.fireReals[1], 0.0);
    // Only the normalisation at showing touched the integers (protnr -1 -> 0).
    auto expected = intsBefore;
    expected[5] = 0;
    EXPECT_EQ(fire.fireInts, expected);
}

TEST_F(DesignSettings, ChoosingFireDesignSetsThirtyMinutesAtOnce)
{
    p->fire.fireReals[1] = 0.0;
    TFireFRM w(*p, 2, &dialogs);
    w.FormShow();
    EXPECT_EQ(w.ComboBox7.selected, 1);
    EXPECT_TRUE(w.TabSheet5Shown);
    EXPECT_TRUE(w.RichEdit2Shown);
    w.ComboBox7.Select(0);
    w.ComboBox7Change();
    EXPECT_EQ(w.ComboBox11.text, "30");
    // The change handler writes the 30 minutes to the project itself, before any OK. Cancel does
    // not take them back, unlike the design type, which it restores.
    EXPECT_EQ(p->fire.fireReals[1], 30.0);
    w.CANCELbuttonClick();
    EXPECT_EQ(p->fire.fireReals[1], 30.0);
}

TEST_F(DesignSettings, FireTimeIsBoundedByTheFireDataFile)
{
    // Shipped bounds for a rectangular section: 15 to 120 minutes.
    struct Case {
        const char* time;
        int result;
        const char* message;
    };
    // 15 and 120 pass as the bounds themselves, 14 and 121 do not. An empty box counts as no
    // number and gives -1, like "R60", but with a wording of its own.
    const Case cases[] = {
        {"14", -2, "Required fire resistance: 14 is below the smallest allowed value, 15."},
        {"15", 0, ""},
        {"120", 0, ""},
        {"121", -2, "Required fire resistance: 121 is above the largest allowed value, 120."},
        {"45,0", 0, ""},
        {"", -1, "Required fire resistance: a number is needed; allowed are numbers from 15 to 120."},
        {"R60", -1, "Required fire resistance: \"R60\" is not a number; allowed are numbers from 15 to 120."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        dialogs.messages.clear();
        // Set anew for each case, because an accepted one stores its time; the refused ones must
        // leave exactly these 30 minutes.
        p->fire.fireReals[1] = 30.0;
        TFireFRM w(*p, 2, &dialogs);
        w.FormShow();
        w.ComboBox11.text = c.time;
        EXPECT_EQ(w.CheckAndStore(), c.result);
        if (c.result < 0) {
            EXPECT_EQ(LastMessage(), c.message);
            EXPECT_EQ(p->fire.fireReals[1], 30.0);
        }
    }
}

TEST_F(DesignSettings, ShippedFireFileOffersNoProtection)
{
    // protnr -1 (the project default) shows no protection; OK stores 0 and
    // the no-protection name.
    ASSERT_EQ(p->fire.fireInts[5], -1);
    TFireFRM w(*p, 2, &dialogs);
    w.FormShow();
    // The one entry is no protection. Entry 0 corresponds to the stored number 0, so protection n
    // of the file stands at entry n.
    ASSERT_EQ(w.ComboBox12.items.size(), 1u);
    EXPECT_EQ(w.ComboBox12.selected, 0);
    EXPECT_EQ(w.ProtectionGroup(), 102);
    EXPECT_FALSE(w.Panel3Shown);
    EXPECT_FALSE(w.RichEdit1Shown);
    for (int s = 0; s < 4; ++s) {
        EXPECT_TRUE(w.fireCheck[s].visible);
        EXPECT_FALSE(w.protCheck[s].visible);
    }
    EXPECT_TRUE(w.Panel8Shown);
    EXPECT_TRUE(w.PaintBox1Shown);
    EXPECT_TRUE(w.tabShown[TFireFRM::Information]);
    // The flame mark of a side shows while its side is ticked; no board
    // mark without a protection.
    for (int s = 0; s < 4; ++s) {
        EXPECT_TRUE(w.ExposureMarkShown(s));
        EXPECT_FALSE(w.ProtectionMarkShown(s));
    }
    // Unticking alone is not enough: the click handler carries the change on, and a side without
    // exposure cannot keep its protection tick.
    w.fireCheck[TFireFRM::Left].checked = false;
    w.FireCheckClick(TFireFRM::Left);
    EXPECT_FALSE(w.protCheck[TFireFRM::Left].checked);
    EXPECT_FALSE(w.ExposureMarkShown(TFireFRM::Left));
    EXPECT_TRUE(w.ExposureMarkShown(TFireFRM::Top));
    ASSERT_EQ(w.CheckAndStore(), 0);
    EXPECT_EQ(p->fire.fireInts[5], 0);
    EXPECT_EQ(p->fire.fireInts[1], 0);
    EXPECT_EQ(p->fire.fireInts[6], 0);
    // The group of the protection list is stored along with the number, the same 102 that
    // ProtectionGroup gave above.
    EXPECT_EQ(p->fire.fireInts[10], 102);
    EXPECT_EQ(p->fire.protectionName, Text(1211, 4));
}

// A fire data file with three design types (the first no longer offered),
// protections with a picture and an information text, and no group 10.
struct FireFixture : DesignSettings {
    // As in the creep fixture, the base SetUp is not called: both files have to be in place before
    // the project is opened.
    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        // Two bytes are enough, since the window keeps a picture as a file path and the tests look
        // just at that path.
        std::ofstream(dir.file("EC5_EN/gypsum.bmp")) << "BM";
        // The fourth row of group 22 is 0, so the bottom side is not offered. In group 102 the
        // last two fields name the text group and the picture number: type A has picture 1, type F
        // picture 7, while group 13 lists one picture. Group 301 tells for each design type of
        // group 300 whether it is offered: the first is not, the other two are.
        std::ofstream(dir.file("EC5_EN/fire001.dat")) << "[ ==== 13 ==== ]\n"
                                                          "gypsum.bmp\n"
                                                          "[ ==== 11 ==== ]\n"
                                                          "gypsum.bmp\n"
                                                          "[ ==== 21 ==== ]\n"
                                                          "1\n"
                                                          "[ ==== 22 ==== ]\n1\n1\n1\n0\n"
                                                          "[ ==== 23 ==== ]\n1\n1\n1\n0\n"
                                                          "[ ==== 31 ==== ]\n30\n60\n"
                                                          "[ ==== 102 ==== ]\n"
                                                          "Gypsum board type A;0;0;0;0;0;0;0;201;1\n"
                                                          "Gypsum board type F;0;0;0;0;0;0;0;201;7\n"
                                                          "[ ==== 201 ==== ]\n"
                                                          "Two layers of 12.5 mm boards.\n"
                                                          "[ ==== 300 ==== ]\n"
                                                          "Old member type\nSingle member\nFloor structure\n"
                                                          "[ ==== 301 ==== ]\n0\n1\n1\n";
        Open();
    }
};

TEST_F(FireFixture, ProtectionRowsShowTheListPictureAndText)
{
    p->fire.fireInts[5] = 1;
    TFireFRM w(*p, 2, &dialogs);
    w.FormShow();
    // The no-protection entry and the two boards of the file. The stored number 1 therefore
    // selects entry 1, board type A.
    ASSERT_EQ(w.ComboBox12.items.size(), 3u);
    EXPECT_EQ(w.ComboBox12.items[1], "Gypsum board type A");
    EXPECT_EQ(w.ComboBox12.selected, 1);
    EXPECT_TRUE(w.Panel3Shown);
    EXPECT_NE(w.Image2.find("gypsum.bmp"), std::string::npos);
    ASSERT_EQ(w.RichEdit1.size(), 1u);
    EXPECT_TRUE(w.RichEdit1Shown);
    EXPECT_TRUE(w.protCheck[TFireFRM::Top].visible);
    EXPECT_FALSE(w.fireCheck[TFireFRM::Bottom].visible);
    // Without group 10 the section is painted, not the protection's picture.
    EXPECT_TRUE(w.PaintBox1Shown);
    EXPECT_TRUE(w.Image7.empty());

    // A picture number beyond group 13 hides the picture panel.
    w.ComboBox12.Select(2);
    w.ComboBox12Change();
    EXPECT_FALSE(w.Panel3Shown);
    // Ticking a protection ticks the exposure of that side; both marks of a
    // side follow its checks, and a side not offered shows none.
    w.fireCheck[TFireFRM::Right].checked = false;
    // Both ticks are cleared first, so that the exposure tick seen below can have come only from
    // ticking the protection.
    w.protCheck[TFireFRM::Right].checked = false;
    w.FireCheckClick(TFireFRM::Right);
    EXPECT_FALSE(w.ExposureMarkShown(TFireFRM::Right));
    EXPECT_FALSE(w.ProtectionMarkShown(TFireFRM::Right));
    w.protCheck[TFireFRM::Right].checked = true;
    w.ProtCheckClick(TFireFRM::Right);
    EXPECT_TRUE(w.fireCheck[TFireFRM::Right].checked);
    EXPECT_TRUE(w.ExposureMarkShown(TFireFRM::Right));
    EXPECT_TRUE(w.ProtectionMarkShown(TFireFRM::Right));
    // Ticked directly although the side is not offered: a mark needs a visible check box as well
    // as a tick.
    w.fireCheck[TFireFRM::Bottom].checked = true;
    EXPECT_FALSE(w.ExposureMarkShown(TFireFRM::Bottom));
    ASSERT_EQ(w.CheckAndStore(), 0);
    EXPECT_EQ(p->fire.fireInts[5], 2);
    EXPECT_EQ(p->fire.protectionName, "Gypsum board type F");
}

TEST_F(FireFixture, DesignTypeIsNormalisedAtShowingAndPutBackByCancel)
{
    // Stored type 1 is no longer offered: the first offered (row 2) is
    // chosen and written at once; Cancel puts the stored one back.
    p->fire.fireInts[11] = 1;
    TFireFRM w(*p, 2, &dialogs);
    w.FormShow();
    ASSERT_EQ(w.ComboBox13.items.size(), 2u);
    EXPECT_EQ(w.ComboBox13.selected, 0);
    // Showing the window already writes the replacement to the project. The list leaves out row 1,
    // so its entry 0 stands for design type 2.
    EXPECT_EQ(p->fire.fireInts[11], 2);
    w.CANCELbuttonClick();
    EXPECT_EQ(p->fire.fireInts[11], 1);
}

TEST_F(FireFixture, DesignTypeChangeTicksTheVisibleSidesAndResetsProtection)
{
    p->fire.fireInts[5] = 1;
    TFireFRM w(*p, 2, &dialogs);
    w.FormShow();
    // The sides start without a tick, so the ticks found later are the work of the change handler.
    // It passes over the bottom side, which is not offered.
    for (auto& c : w.fireCheck)
        c.checked = false;
    for (auto& c : w.protCheck)
        c.checked = false;
    w.ComboBox13.Select(1);
    w.ComboBox13Change();
    // Entry 1 of the shortened list is row 3 of group 300; the row number is stored and not the
    // list position. The protection falls back to none at the same time, and its text disappears
    // with it.
    EXPECT_EQ(p->fire.fireInts[11], 3);
    EXPECT_EQ(w.ComboBox12.selected, 0);
    EXPECT_FALSE(w.RichEdit1Shown);
    for (int s : {TFireFRM::Left, TFireFRM::Top, TFireFRM::Right}) {
        EXPECT_TRUE(w.fireCheck[s].checked) << s;
        EXPECT_TRUE(w.protCheck[s].checked) << s;
    }
    EXPECT_FALSE(w.fireCheck[TFireFRM::Bottom].checked);  // not offered
    ASSERT_EQ(w.CheckAndStore(), 0);
    EXPECT_EQ(p->fire.fireInts[5], 0);
    EXPECT_EQ(p->fire.fireInts[11], 3);
}

TEST_F(DesignSettings, SectionAreaKeepsTheSectionsProportions)
{
    // A 100 x 400 section in a 200 px high area: 200 x 100 / 400 = 50 px.
    struct Case {
        double b, h;
        int width;
    };
    // The area offered is 300 px wide and 200 px high. The 200 x 100 section would need 200 x 200
    // / 100 = 400 px, more than the 300 there are, and gives -1. The square one needs 200 px and
    // fits.
    const Case cases[] = {{100, 400, 50}, {200, 100, -1}, {150, 150, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        int ints[10] = {};
        double reals[25] = {};
        // The whole row is read first and then written back with just width and height replaced,
        // so its other columns keep their values.
        p->GetCurrentSectionRow(ints, reals);
        reals[0] = c.b;
        reals[1] = c.h;
        p->SetCurrentSectionRow(ints, reals);
        TFireFRM w(*p, 2, &dialogs);
        w.FormShow();
        EXPECT_EQ(w.SectionAreaWidth(300, 200), c.width);
    }
}

} // namespace
