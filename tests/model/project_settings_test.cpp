/*
 * Checks how a project object picks its numbered settings, and what it holds at start-up and after
 * a reset. One fixture parses model lines in memory, so that LoadSettings can run under changing
 * structure types; the other writes a small program folder, builds the project on it and then
 * calls Reset. Values come from a general group 5 and from a group for the structure type, and an
 * attached project list may replace a value but not add one. A change to the type, the model file
 * or the list is followed by LoadSettings or Reset before the tests read a setting.
 */
#include "ProjektiVektori.h"
#include "QELPUU_data.h"

#include <gtest/gtest.h>

#include "project_fixture.h"
#include "testutil.h"

#include <memory>

using projecttest::writeLines;
using projecttest::writeSubfolderList;

namespace {

// A project without a data folder whose model file is set from lines.
struct Settings : ::testing::Test {
    QELPUU_data p{"veltrano", 0};
    LuodutProjektitVektori list;

    // Replaces the model file only; the settings in force follow when the test calls LoadSettings.
    void model(const std::vector<std::string>& lines)
    {
        p.modelFile.LoadFromStrings(lines);
        p.modelFile.ParseTables();
    }
    // Turns the found flag of Setting into an optional, so that an absent setting stays distinct
    // from one whose value is 0.0.
    std::optional<double> get(int n) const
    {
        double v = 0.0;
        if (p.Setting(n, v))
            return v;
        return std::nullopt;
    }
};

// The group for a type is its code times 100 plus 5, so code 1 reads 105 and code 5 reads 505. A
// number found there wins over group 5. Within one group the first row wins: 150 gives 10 and not
// 11, and 151 gives 2 and not 99.
TEST_F(Settings, PerTypeGroupWinsAndFirstValueWins)
{
    model({"[ ==== 5 ==== ]", "150;1", "151;2", "151;99", "bad row", "152", "153;x",
           "[ ==== 105 ==== ]", "150;10", "150;11", "[ ==== 505 ==== ]", "150;50", "[ ==== 405 ==== ]", "150;40"});
    struct Case {
        int type, variant, code;
        std::optional<double> s150, s151;
    } cases[] = {
        {1, 1, 1, 10.0, 2.0},  // group 105 over group 5, first row of 105
        {3, 1, 3, 1.0, 2.0},   // no group 305: the general value
        {2, 1, 2, 1.0, 2.0},
        {2, 2, 5, 50.0, 2.0},  // roof variant 2 reads group 505
        {2, 3, 6, 1.0, 2.0},   // variant 3 reads group 605
        {4, 3, 4, 40.0, 2.0},  // the variant counts only for type 2
    };
    // One object runs through the cases, so LoadSettings must also drop what an earlier type
    // brought in: the 10.0 of the first case may not remain when type 3 expects 1.0.
    for (const auto& c : cases) {
        p.structureType = c.type;
        p.roofVariant = c.variant;
        EXPECT_EQ(p.StructureTypeCode(), c.code) << c.type << "/" << c.variant;
        p.LoadSettings();
        EXPECT_EQ(get(150), c.s150) << c.type << "/" << c.variant;
        EXPECT_EQ(get(151), c.s151) << c.type << "/" << c.variant;
    }
    EXPECT_FALSE(get(152)) << "a row that does not split into two fields is skipped";
    // The row "153;x" does split into two fields, but its value is no number, so the setting stays
    // unknown instead of becoming 0.
    EXPECT_FALSE(get(153));
}

TEST_F(Settings, ProjectListDeclarationsOnlyReplace)
{
    model({"[ ==== 5 ==== ]", "382;1", "[ ==== 105 ==== ]", "150;10"});
    // A declaration is keyed by P and the setting number. P382 meets the model's row 382 and turns
    // 1 into 3, while P502 finds no row to replace.
    list.WriteSetting("P382", 3);
    list.WriteSetting("P502", 2);
    p.AttachProjectList(&list);
    p.LoadSettings();
    EXPECT_EQ(get(382), 3.0);
    EXPECT_FALSE(get(502)) << "a declaration never brings in a setting of its own";
    // The declaration did not alter the model file's own row: once the list is detached,
    // LoadSettings brings 382 back to 1.
    p.AttachProjectList(nullptr);
    p.LoadSettings();
    EXPECT_EQ(get(382), 1.0);
}

TEST_F(Settings, StructureTypeFourRefill)
{
    model({"[ ==== 5 ==== ]", "150;1", "[ ==== 105 ==== ]", "150;10", "[ ==== 405 ==== ]", "150;40"});
    p.LoadSettings();
    p.projectLoads.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
    p.projectLoads.AddLoad(" ", 0, LoadLine, 2, 1, 1, -1.0, -1.0, 0.0, -1.0);
    p.ResetLoadsAndSettings(0);
    EXPECT_EQ(p.projectLoads.GetInt(0, LoadCopyGroupCol), 0) << "generated loads become the user's";
    EXPECT_EQ(get(150), 10.0) << "flag 0 keeps the settings";
    // Flag 1 reads the settings as for type 4 while structureType stays 1, so 150 comes from group
    // 405. A plain LoadSettings after this would go by type 1 and group 105 again, which is why
    // the caller has to set the type.
    p.ResetLoadsAndSettings(1);
    EXPECT_EQ(get(150), 40.0);
    EXPECT_EQ(p.structureType, 1) << "the caller sets the type";
}

TEST_F(Settings, InputFileRestoresOnlyListedSettings)
{
    model({"[ ==== 5 ==== ]", "81;1", "150;5"});
    p.LoadSettings();
    // Place 0 holds the count. The four numbers marked as taken below, 81, 91, 308 and 82, use it
    // up, so 150 is refused although the project has that setting.
    EXPECT_EQ(p.restoredSettings[0], 4);
    struct Case {
        int number;
        double value;
        bool taken;
    } cases[] = {{81, 2.0, true}, {91, 30.0, true}, {150, 7.0, false}, {308, -1.0, true}, {82, 3.0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(p.RestoreSetting(c.number, c.value), c.taken) << c.number;
    EXPECT_EQ(get(81), 2.0);
    EXPECT_EQ(get(91), 30.0) << "inserted when absent";
    EXPECT_EQ(get(150), 5.0);
}

// ---- A new project -------------------------------------------------------------

struct NewProject : ::testing::Test {
    // Declared before the project, so it is destroyed after it: the folder outlives the object
    // that reads from it.
    testutil::TempDir dir;
    std::string data;
    std::unique_ptr<QELPUU_data> p;

    // The files must be on disk before the project is built, because the constructor reads them.
    void SetUp() override
    {
        const std::string home = dir.file("home");
        data = home + "/en";
        writeSubfolderList(home, {"1"}, {"en"}, 1);
        // Position carries the meaning in these groups: hanger library 2 is the second row of
        // group 12. The first row names a file that is not written, so asking for library 1 finds
        // nothing.
        writeLines(data, "lang001.dat",
                   {"[ ==== 12 ==== ]", "first.h04", "hangers.h04", "[ ==== 13 ==== ]", "mine.p04",
                    "[ ==== 360 ==== ]", "0 no headers", "1 results", "0", "[ ==== 359 ==== ]", "1", "0"});
        // In group 104 the row "fire" parts the limits: the row before it goes to the cold
        // settings, the one after it to the fire settings. Group 31 opens with a count, here 12,
        // which is more than the ten rows that follow.
        writeLines(data, "model001.dat",
                   {"[ ==== 5 ==== ]", "481;1", "382;2", "641;140", "521;1", "[ ==== 11 ==== ]",
                    "Permanent;0;1;0;0;0;1.0;1.0;1.0;0;0;0;0;0;0;0",
                    "Snow;2;2;0;0;0;0.7;0.5;0.2;0;0;0;0;0;0;0", "[ ==== 31 ==== ]", "12", "1", "2", "3", "4",
                    "5", "6", "1", "2", "3", "4", "[ ==== 104 ==== ]", "1;300;0", "fire", "2;200;0",
                    "[ ==== 605 ==== ]", "481;0", "[ ==== 62 ==== ]", "vib.dat"});
        writeLines(data, "vib.dat", {"[ ==== 1 ==== ]", "f0", "[ ==== 31 ==== ]", "8.0"});
        // Group 62 of the model file names vib.dat, so this sheet must be passed over; reading it
        // would leave f0 undefined.
        writeLines(data, "vibration001.dat", {"[ ==== 1 ==== ]", "wrong", "[ ==== 31 ==== ]", "1"});
        writeLines(data, "functions001.dat", {"[ ==== 1 ==== ]", "kdef  // creep", "[ ==== 31 ==== ]", "0.6"});
        writeLines(data, "holes001.dat", {"[ ==== 101 ==== ]", "hd", "[ ==== 111 ==== ]", "0.4",
                                          "[ ==== 501 ==== ]", "lt", "[ ==== 511 ==== ]", "2"});
        writeLines(data, "bearing001.dat", {"[ ==== 11 ==== ]", "kc90", "[ ==== 21 ==== ]", "lef",
                                            "[ ==== 31 ==== ]", "l+30"});
        writeLines(data, "mine.p04", {"45*145;1;1;45;145;0;0;0;0;0;0;0;0", "45*95;1;1;45;95;0;0;0;0;0;0;0;0"});
        writeLines(data, "hangers.h04",
                   {"[ ==== 21 ==== ]", "BMF 45;0;0;0;1;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0"});
        p = std::make_unique<QELPUU_data>(home + "/veltrano", 0);
    }
};

TEST_F(NewProject, StartUpFilesInForce)
{
    EXPECT_EQ(p->projectLoads.loadTypes.rowCount, 2);
    EXPECT_EQ(p->coldSettings.allowedDeflections.rowCount, 1);
    EXPECT_EQ(p->fireSettings.allowedDeflections.rowCount, 1);
    EXPECT_EQ(p->fireSettings.situationActive, 0);
    EXPECT_EQ(p->coldSettings.situationActive, 1);
    // a count beyond the nine places is held to them
    EXPECT_EQ(p->structureTypeList[0], 9);
    // The rows after the count are 1 to 6 and then 1, 2, 3, 4, so the ninth is 3 and the tenth is
    // dropped.
    EXPECT_EQ(p->structureTypeList[9], 3);
    EXPECT_DOUBLE_EQ(p->additionalParts.mergeDistance, 140.0);
    EXPECT_EQ(p->profiles.sortMode, 1);
    EXPECT_EQ(p->profiles.rowCount, 2) << "library named by vocabulary group 13";
    EXPECT_EQ(p->joists.rowCount, 1) << "the built-in I-joist row";
    EXPECT_EQ(p->ribbedSlabs.fileFlag, 0);
    // The hanger library is loaded before the settings: at the first start
    // setting 382 is not known yet and library 1 ("first.h04", missing) is
    // asked for; a later reset takes library 2.
    EXPECT_EQ(p->connectorLibraries[0]->rowCount, 0);
    p->Reset();
    EXPECT_EQ(p->connectorLibraries[0]->rowCount, 1) << "hanger library 2 by setting 382";
    EXPECT_EQ(p->CurrentConnectorLibrary(), p->connectorLibraries[0].get());
    // format 2 (maximum values) reads group 360
    EXPECT_EQ(p->sectionSwitches[0], 1);
    // A switch takes the leading digit of its row and ignores the text behind it: rows 1, 2 and 3
    // of group 360 give 0, 1 and 0.
    EXPECT_EQ(p->sectionSwitches[1], 0);
    EXPECT_EQ(p->sectionSwitches[2], 1);
    EXPECT_EQ(p->sectionSwitches[3], 0);
    EXPECT_EQ(p->sectionSwitches[4], 1) << "beyond the group's rows";
    // setting 481 = 1: codes 3 and 6 keep their stored sign
    EXPECT_DOUBLE_EQ(p->signFactors.Factor(3), 1.0);
    EXPECT_DOUBLE_EQ(p->signFactors.Factor(-6), 1.0);
    EXPECT_DOUBLE_EQ(p->signFactors.Factor(5), -1.0);
    std::string name;
    // No file in this folder gives this name, so it is the built-in one.
    EXPECT_EQ(p->IJoistLibraryName(&name), 1);
    EXPECT_EQ(name, "I-joists.i04");
    EXPECT_EQ(p->effectiveLengthSegments.rowCount, 0) << "no segments before the member is analysed";
    EXPECT_EQ(p->bucklingFactors.rowCount, 1);
    EXPECT_DOUBLE_EQ(p->bucklingFactors.GetReal(0, 26), 250.0);
    EXPECT_EQ(p->userPoints.RealCount(), 10);
}

TEST_F(NewProject, PersonalHangerLibraryAndEmptyLibraryFile)
{
    // An empty library file gives an empty library, not the built-in row.
    writeLines(data, "boxedslabs.b04", {});
    writeLines(data, "model001.dat", {"[ ==== 5 ==== ]", "382;1"});
    LuodutProjektitVektori list;
    list.WriteSetting("P382", 2);
    p->AttachProjectList(&list);
    p->Reset();
    EXPECT_EQ(p->connectorLibraries[0]->rowCount, 1) << "library 2 by the user's declaration";
    double v = 0.0;
    EXPECT_TRUE(p->Setting(382, v));
    EXPECT_DOUBLE_EQ(v, 2.0);
    EXPECT_EQ(p->boxedSlabs.rowCount, 0);
    // An empty library has no row to point at. Code that uses activeRow as an index has to test
    // for -1 first.
    EXPECT_EQ(p->boxedSlabs.activeRow, -1);
    EXPECT_EQ(p->ribbedSlabs.rowCount, 1) << "a missing file gives the built-in row";
}

// Names and values sit in paired groups and meet by row: 1 with 31 in the vibration and functions
// files, 101 with 111 and 501 with 511 for the two evaluators of the hole sheet.
TEST_F(NewProject, FormulaSheetsWithTheirVariables)
{
    EXPECT_DOUBLE_EQ(p->vibrationSheet.Evaluator().GetVariableValue("f0", 0.0), 8.0) << "the sheet the model file names";
    EXPECT_DOUBLE_EQ(p->functionsSheet.Evaluator().GetVariableValue("kdef", 0.0), 0.6) << "comments stripped";
    EXPECT_DOUBLE_EQ(p->holesSheet.First().GetVariableValue("hd", 0.0), 0.4);
    EXPECT_DOUBLE_EQ(p->holesSheet.Second().GetVariableValue("lt", 0.0), 2.0);
    EXPECT_EQ(p->bearingSheet.Evaluator().GetVariableCount(), 2);
    EXPECT_NE(p->bearingSheet.Evaluator().FindVariableText("lef"), nullptr);
}

TEST_F(NewProject, ResetKeepsLoadCasesAndClearsTheModel)
{
    // What Reset should change is first moved off its start value, so that an untouched value
    // cannot pass for a reset one: the span is 9000 against 6000, and the profiles are emptied
    // against 2 rows.
    auto& loads = p->projectLoads;
    loads.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
    loads.AddLoad("own", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, -1.0);
    p->workingLoads.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
    p->workingLoads.AddLoad("own", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, -1.0);
    p->geometry.SetSpanLength(9000.0);
    const char* name[] = {"lt"};
    const int ints[] = {1, LateralUpperEdge};
    const double reals[] = {100.0, 0, 0, 0, 0};
    p->lateralSupports.AddRow(name, reals, ints);
    const char* hole[] = {"h"};
    const int holeInts[] = {0, 0, 0, 0, 0};
    const double holeReals[] = {500.0, 50.0, 50.0, 0.0, 0.0};
    p->holes.AddRow(hole, holeReals, holeInts);
    p->inputFile.AddRow(1, "x");
    p->inputFile.SetFileName("/tmp/old.s01");
    p->resetText = "changed";
    p->profiles.Clear();
    // Reset keeps these two and reads the settings for them: type 2 with variant 3 gives code 6,
    // and group 605 turns setting 481 from 1 to 0.
    p->structureType = 2;
    p->roofVariant = 3;

    p->Reset();

    EXPECT_EQ(loads.rowCount, 0);
    EXPECT_EQ(p->workingLoads.rowCount, 0);
    EXPECT_EQ(loads.currentLoadRow, -1);
    EXPECT_EQ(loads.LoadCaseCount(), 1) << "load cases stay";
    EXPECT_EQ(p->workingLoads.LoadCaseCount(), 1);
    EXPECT_DOUBLE_EQ(p->geometry.spanLength, 6000.0);
    EXPECT_EQ(p->geometry.CountType(RakenneVektori::Support), 2);
    EXPECT_EQ(p->lateralSupports.rowCount, 0);
    EXPECT_EQ(p->holes.rowCount, 1) << "holes are the caller's to clear";
    EXPECT_EQ(p->inputFile.LineCount(), 0);
    EXPECT_TRUE(p->inputFile.FileName().empty());
    EXPECT_TRUE(p->resetText.empty());
    EXPECT_EQ(p->profiles.rowCount, 2);
    // the tapered member's own settings are in force now
    double v = 0.0;
    EXPECT_TRUE(p->Setting(481, v));
    EXPECT_DOUBLE_EQ(v, 0.0);
    EXPECT_EQ(p->StructureTypeCode(), 6);
}

// The program path has no folder part, so no data file is found and the values below are the
// built-in ones.
TEST(ProjectDefaults, WithoutData)
{
    QELPUU_data p("veltrano", 0);
    EXPECT_EQ(p.version, "2.4.086");
    EXPECT_EQ(p.structureTypeList[0], 5) << "no group 31: the default list";
    EXPECT_DOUBLE_EQ(p.signFactors.Factor(3), -1.0);
    EXPECT_DOUBLE_EQ(p.taperedValues[6], -1.0);
    EXPECT_EQ(p.fire.fireInts[5], -1);
    EXPECT_EQ(p.fire.fireInts[11], 1);
    EXPECT_EQ(p.fire.fireInts[19], -1);
    EXPECT_EQ(p.restoredSettings[4], 308);
    // The address points into the project itself, so it may not be kept longer than the project.
    EXPECT_EQ(p.CurrentStressResults(), &p.stressResults);
    EXPECT_EQ(p.stressResults.mergeFlag, 1);
    EXPECT_EQ(p.stressResults2.mergeFlag, 0);
    EXPECT_EQ(p.notes.GroupCount(), 16);
    // A blank text is held as one space, so a test with empty() would not recognise it.
    EXPECT_EQ(p.projectTexts[4], " ");
    EXPECT_EQ(p.frameModel1.solver.shearDeformation, 0);
    EXPECT_EQ(p.frameModel2.solver.shearDeformation, 1);
    EXPECT_EQ(p.frameModel3.solver.shearDeformation, 1);
}

} // namespace
