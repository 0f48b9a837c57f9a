// The settings window in its three modes on a copy of the shipped data
// folder: what it shows from the project, what OK writes, and the refusals
// that leave the project as it was.
#include "Headless.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TAsetuksetFRM.h"
#include "VarahtelyLaskenta.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct SettingsWindow : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
    }
    std::optional<double> Setting(int number) const
    {
        double value = 0.0;
        if (!p->settings.Get(number, value))
            return std::nullopt;
        return value;
    }
    std::string Variable(const std::string& name) const
    {
        std::string text;
        p->vibrationSheet.VariableValueText(name, text);
        return text;
    }
};

TEST_F(SettingsWindow, ShippedModelFileHoldsTheSettingsTheWindowWrites)
{
    // The store never creates a setting, so the model file ships them.
    EXPECT_EQ(Setting(502), 2.0);
    EXPECT_EQ(Setting(382), 1.0);
    EXPECT_EQ(Setting(308), 1.0);
}

struct PrintCase { double stored; int choose; int shown; double written; };

// The three modes are different windows: each has its own title, and none
// is the design settings window's.
TEST_F(SettingsWindow, EachModeHasItsOwnTitle)
{
    std::vector<std::string> titles;
    for (int mode : {0, 1, 2}) {
        TAsetuksetFRM window(*p, mode, &dialogs);
        window.FormShow();
        EXPECT_FALSE(window.caption.empty()) << mode;
        EXPECT_EQ(window.caption.find("NO TEXT"), std::string::npos) << mode;
        titles.push_back(window.caption);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Calculation model settings", "Floor vibration settings",
                                                "General settings"}));
    EXPECT_EQ(std::count(titles.begin(), titles.end(), p->vocabulary.GetText(631, 1)), 0);
}

TEST_F(SettingsWindow, GeneralPageWritesThePrintMethod)
{
    // Item 0 is the PDF report in the viewer (2), item 1 the report in the
    // program window (3); any stored value but 3 shows item 0.
    const PrintCase cases[] = {{1, -1, 0, 2}, {2, -1, 0, 2}, {3, -1, 1, 3}, {2, 1, 0, 3}, {3, 0, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        p->settings.Set(502, c.stored);
        TAsetuksetFRM window(*p, 2, &dialogs);
        window.FormShow();
        EXPECT_TRUE(window.pageShown[TAsetuksetFRM::General]);
        EXPECT_FALSE(window.pageShown[TAsetuksetFRM::Analysis]);
        EXPECT_EQ(window.printSelected, c.shown);
        ASSERT_EQ(window.printItems.size(), 2u);
        EXPECT_EQ(window.printItems[0], "PDF report in the PDF viewer");
        // One hanger database on offer: no choice, 382 left alone.
        EXPECT_FALSE(window.hangerShown);
        if (c.choose >= 0)
            window.printSelected = c.choose;
        EXPECT_TRUE(window.OKbuttonClick());
        EXPECT_EQ(Setting(502), c.written);
        EXPECT_EQ(Setting(382), 1.0);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SettingsWindow, GeneralPageNeverCreatesAMissingSetting)
{
    p->settings.Clear();
    TAsetuksetFRM window(*p, 2, &dialogs);
    window.FormShow();
    EXPECT_EQ(window.printSelected, -1);
    window.printSelected = 1;
    window.OKbuttonClick();
    EXPECT_EQ(Setting(502), std::nullopt);
}

struct ShearCase { std::optional<double> s310; double stored; bool shown; bool ticked; bool tick; double written; };

TEST_F(SettingsWindow, AnalysisPageSwitchesTheShearReductionByItsSign)
{
    const ShearCase cases[] = {
        {std::nullopt, -2, false, false, true, -2},  // 310 absent (as shipped): box hidden, left alone
        {1, -2, true, false, true, 2},       // cleared, ticked: the magnitude stays
        {1, 2, true, true, false, -2},       // ticked, cleared
        {1, 0, true, false, true, 0},        // 0 stays 0 whatever the box says
        {0, 1, false, true, false, 1},       // 310 at 0: hidden, left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.s310)
            p->settings.SetOrAdd(310, *c.s310);
        p->settings.Set(308, c.stored);
        TAsetuksetFRM window(*p, 0, &dialogs);
        window.FormShow();
        EXPECT_EQ(window.shearReductionShown, c.shown);
        EXPECT_EQ(window.shearReduction, c.ticked);
        window.shearReduction = c.tick;
        EXPECT_TRUE(window.OKbuttonClick());
        EXPECT_EQ(Setting(308), c.written);
    }
}

TEST_F(SettingsWindow, AnalysisPageWritesTheOptionsAndTheBearingMethod)
{
    p->shearInDeflections = 1;
    p->shearInForces = 0;
    p->selfWeightAsDeadLoad = 0;
    // Two methods of the test's own in place of the shipped sheet's.
    p->bearingSheet.DeleteGroup(20, 0);
    p->bearingSheet.AddRow(20, "kc,90 = 1.0");
    p->bearingSheet.AddRow(20, "kc,90 by the support length");
    p->bearingMethod = 0;
    p->coldSettings.taperedEdgeShearCheck = 2;
    p->fireSettings.taperedEdgeShearCheck = 0;
    TAsetuksetFRM window(*p, 0, &dialogs);
    window.FormShow();
    EXPECT_TRUE(window.shearDeflection);
    EXPECT_FALSE(window.shearForces);
    // A bearing method of 0 shows no selection and OK stores 0 again.
    ASSERT_TRUE(window.bearingShown);
    EXPECT_EQ(window.bearingItems.size(), 2u);
    EXPECT_EQ(window.bearingSelected, -1);
    // Rectangular sections with 702 missing (counts as 1): the tapered-edge
    // check is offered with the stored value selected.
    ASSERT_TRUE(window.taperedShown);
    ASSERT_EQ(window.taperedItems.size(), 4u);
    EXPECT_EQ(window.taperedItems[3], "Never");
    EXPECT_EQ(window.taperedSelected, 2);
    window.shearDeflection = false;
    window.shearForces = true;
    window.selfWeight = true;
    window.taperedSelected = 3;
    window.OKbuttonClick();
    EXPECT_EQ(p->shearInDeflections, 0);
    EXPECT_EQ(p->shearInForces, 1);
    EXPECT_EQ(p->selfWeightAsDeadLoad, 1);
    EXPECT_EQ(p->bearingMethod, 0);
    EXPECT_EQ(p->coldSettings.taperedEdgeShearCheck, 3);
    EXPECT_EQ(p->fireSettings.taperedEdgeShearCheck, 3);

    // Another family hides the check; OK copies the cold value to the fire
    // settings.
    p->sectionFamily = 0;
    p->fireSettings.taperedEdgeShearCheck = 0;
    TAsetuksetFRM other(*p, 0, &dialogs);
    p->bearingMethod = 5;  // beyond the methods: the first is shown
    other.FormShow();
    EXPECT_FALSE(other.taperedShown);
    EXPECT_EQ(other.bearingSelected, 0);
    other.OKbuttonClick();
    EXPECT_EQ(p->fireSettings.taperedEdgeShearCheck, 3);
    EXPECT_EQ(p->bearingMethod, 1);

    // A stored value outside the items selects nothing; OK without a choice
    // keeps the stored value (no -1 is made up) and copies it to the fire
    // settings.
    p->sectionFamily = 1;
    p->coldSettings.taperedEdgeShearCheck = 7;
    TAsetuksetFRM outside(*p, 0, &dialogs);
    outside.FormShow();
    ASSERT_TRUE(outside.taperedShown);
    EXPECT_EQ(outside.taperedSelected, -1);
    outside.OKbuttonClick();
    EXPECT_EQ(p->coldSettings.taperedEdgeShearCheck, 7);
    EXPECT_EQ(p->fireSettings.taperedEdgeShearCheck, 7);
}

TEST_F(SettingsWindow, VibrationPageListsTheShippedSheetsParameters)
{
    TAsetuksetFRM window(*p, 1, &dialogs);
    window.FormShow();
    EXPECT_TRUE(window.pageShown[TAsetuksetFRM::Vibration]);
    // One method: no method choice.
    EXPECT_FALSE(window.methodPanelShown);
    EXPECT_EQ(p->vibrationMethod, 1);
    const auto& sheet = p->vibrationSheet;
    ASSERT_GE(sheet.ParameterCount(), 4);
    ASSERT_EQ(static_cast<int>(window.rows.size()), sheet.ParameterCount());
    for (int i = 1; i <= sheet.ParameterCount(); ++i) {
        const auto& row = window.rows[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(row.key, SheetRowText(sheet, 41, i));
        EXPECT_EQ(row.value, Variable(SheetRowText(sheet, 1, i)));
        EXPECT_FALSE(row.hidden);
    }
    EXPECT_EQ(window.rows[0].key, "Limit a of the deflection under a 1 kN point load [mm/kN]");
    EXPECT_EQ(window.rows[0].value, "1.5");
    // The sheet's help text is on the help page.
    EXPECT_TRUE(window.pageShown[TAsetuksetFRM::Help]);
    EXPECT_NE(window.help.PlainText().find("EN 1995-1-1 7.3.3"), std::string::npos);
}

TEST_F(SettingsWindow, VibrationValuesAreCheckedBeforeAnyIsWritten)
{
    TAsetuksetFRM window(*p, 1, &dialogs);
    window.FormShow();
    // a: 0.5 - 2.5 mm/kN; zeta: 0.005 - 0.05.
    window.rows[2].value = "0,02";
    window.rows[0].value = "3";
    EXPECT_FALSE(window.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, p->vocabulary.GetText(400, 1));
    EXPECT_EQ(dialogs.messages[0].text, window.rows[0].key + ": 3 is above the largest allowed value, 2.5.");
    EXPECT_EQ(Variable("a_limit"), "1.5");
    EXPECT_EQ(Variable("zeta"), "0.01");

    // Not a number: refused the same way.
    window.rows[0].value = "two";
    EXPECT_FALSE(window.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text,
              window.rows[0].key + ": \"two\" is not a number; allowed are numbers from 0.5 to 2.5.");
    EXPECT_EQ(Variable("a_limit"), "1.5");

    // A decimal comma is stored as a point.
    window.rows[0].value = "2,5";
    EXPECT_TRUE(window.OKbuttonClick());
    EXPECT_EQ(window.rows[0].value, "2.5");
    EXPECT_EQ(Variable("a_limit"), "2.5");
    EXPECT_EQ(Variable("zeta"), "0.02");
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

// A second method whose sheet has a choice row (kind 21) and a row shown
// only for one of its items.
const char* const kSecondSheet =
    "[ ==== 1 ==== ]\nfloor\nspan_limit\nnote\n"
    "[ ==== 31 ==== ]\n2\n6\n7\n"
    "[ ==== 21 ==== ]\n21\n1\n-1\n"
    "[ ==== 32 ==== ]\n0\n1\n0\n"
    "[ ==== 33 ==== ]\n0\n12\n0\n"
    "[ ==== 40 ==== ]\n1\nfloor>1\n1\n"
    "[ ==== 41 ==== ]\nKind of floor\nLongest span [m]\nSheet edition\n"
    "[ ==== 101 ==== ]\nResidential\nOffice\nGym\n";

TEST_F(SettingsWindow, ChangingTheMethodReloadsTheSheetAndRunsTheCheckEvenWhenCancelled)
{
    {
        std::ofstream(dir.file("EC5_EN/vibration_second.dat")) << kSecondSheet;
    }
    p->modelFile.DeleteGroup(61, 0);
    p->modelFile.AddRow(61, "Residential floors");
    p->modelFile.AddRow(61, "Other floors");
    p->modelFile.DeleteGroup(62, 0);
    p->modelFile.AddRow(62, "vibration001.dat");
    p->modelFile.AddRow(62, "vibration_second.dat");
    int checks = 0;
    DesignCheckServices services = DesignCheckServices::Neutral();
    services.VibrationCheck = [&checks](QELPUU_data&, VarahtelyTulosVektori* table) {
        ++checks;
        EXPECT_NE(table, nullptr);
    };
    p->SetDesignCheckServices(services);

    {
        TAsetuksetFRM window(*p, 1, &dialogs);
        window.FormShow();
        ASSERT_TRUE(window.methodPanelShown);
        EXPECT_EQ(window.methodSelected, 0);
        window.ComboBox1Change(0);  // the same method: nothing happens
        EXPECT_EQ(checks, 0);
        window.ComboBox1Change(1);
        EXPECT_EQ(checks, 1);
        EXPECT_EQ(p->vibrationMethod, 2);
        EXPECT_EQ(window.methodSelected, 1);
        ASSERT_EQ(window.rows.size(), 3u);
        // The stored choice 2 shows its item; the choice row takes only items.
        EXPECT_EQ(window.rows[0].value, "Office");
        EXPECT_EQ(window.rows[0].edit, windows::RowEdit::PickOnly);
        EXPECT_FALSE(window.rows[0].Accepts("Garage"));
        EXPECT_EQ(window.rows[2].edit, windows::RowEdit::ReadOnly);
        // Every row shows until a cell changes; then "floor>1" decides.
        EXPECT_FALSE(window.rows[1].hidden);
        window.rows[0].value = "Residential";
        window.ValueListEditor1StringsChange();
        EXPECT_TRUE(window.rows[1].hidden);
        EXPECT_FALSE(window.rows[0].hidden);
        window.rows[0].value = "Gym";
        window.ValueListEditor1StringsChange();
        EXPECT_FALSE(window.rows[1].hidden);
        window.CANCELbuttonClick();
    }
    // The change of method stays after Cancel; the entered choice does not.
    EXPECT_EQ(p->vibrationMethod, 2);
    EXPECT_EQ(Variable("floor"), "2");
    EXPECT_EQ(p->vibrationSheet.ParameterCount(), 3);

    // OK stores the choice as its position; the information row is not
    // written back and does not block OK.
    TAsetuksetFRM window(*p, 1, &dialogs);
    window.FormShow();
    EXPECT_EQ(window.methodSelected, 1);
    window.rows[0].value = "Gym";
    window.rows[1].value = "8,5";
    EXPECT_TRUE(window.OKbuttonClick());
    EXPECT_EQ(Variable("floor"), "3");
    EXPECT_EQ(Variable("span_limit"), "8.5");
    EXPECT_EQ(checks, 1);
}

TEST_F(SettingsWindow, AMethodWithoutItsSheetChangesOnlyTheNumber)
{
    p->modelFile.DeleteGroup(61, 0);
    p->modelFile.AddRow(61, "Residential floors");
    p->modelFile.AddRow(61, "Other floors");
    p->modelFile.DeleteGroup(62, 0);
    p->modelFile.AddRow(62, "vibration001.dat");
    p->modelFile.AddRow(62, "no_such_sheet.dat");
    TAsetuksetFRM window(*p, 1, &dialogs);
    window.FormShow();
    const auto before = window.rows.size();
    window.ComboBox1Change(1);
    EXPECT_EQ(p->vibrationMethod, 2);
    EXPECT_EQ(window.rows.size(), before);
    EXPECT_EQ(Variable("a_limit"), "1.5");
}

// A method whose sheet is there but is not read is not taken: the engineer
// is told which file and why, and the method and its sheet stay as they
// were. Nothing at the name changes only the number, as above.
TEST_F(SettingsWindow, AMethodWhoseSheetIsNotReadIsToldAndNotTaken)
{
    for (const auto& entry : testutil::MakeUnreadEntries(dir.file("EC5_EN"), "vibration sheet")) {
        if (entry.name == "missing.dat" || entry.name == "dangling.dat")
            continue;  // nothing there: the case above
        SCOPED_TRACE(entry.name);
        p->vibrationMethod = 1;
        p->modelFile.DeleteGroup(61, 0);
        p->modelFile.AddRow(61, "Residential floors");
        p->modelFile.AddRow(61, "Other floors");
        p->modelFile.DeleteGroup(62, 0);
        p->modelFile.AddRow(62, "vibration001.dat");
        p->modelFile.AddRow(62, entry.name);
        TAsetuksetFRM window(*p, 1, &dialogs);
        window.FormShow();
        const auto before = window.rows.size();
        const std::size_t told = dialogs.messages.size();
        window.ComboBox1Change(1);
        EXPECT_EQ(p->vibrationMethod, 1);
        EXPECT_EQ(window.methodSelected, 0);
        EXPECT_EQ(window.rows.size(), before);
        ASSERT_EQ(dialogs.messages.size(), told + 1);
        EXPECT_EQ(dialogs.messages.back().text, "The vibration sheet \"" + dir.file("EC5_EN/" + entry.name) +
                                                    "\" was not read: " + entry.why +
                                                    " The vibration method stays as it was.");
    }
}

} // namespace
