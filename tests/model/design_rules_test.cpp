// Design-rule messages: rule formulas of the language file, the placement
// rules and vibration messages of the design checks, the information file.
#include "ProjectServices.h"
#include "QELPUU_data.h"

#include <gtest/gtest.h>

#include "testutil.h"

#include <filesystem>
#include <memory>

namespace {

// Each test starts with its own copy of the shipped data and a freshly opened project. Settings
// 651 and 652 are set to 0, so no placement rule reports anything until a test turns one on. The
// project is declared after the directory and is therefore destroyed before it.
struct DesignRules : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    MessageLines errors, notes, info;
    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        p->settings.SetOrAdd(651, 0.0);
        p->settings.SetOrAdd(652, 0.0);
    }
    // Pairs formulas with messages by position: formula i under heading 1071 belongs to "message
    // i+1" under heading 1061. The extra lines follow the last formula, so they have to open with
    // a heading of their own or they would continue the formula list.
    void Rules(const std::vector<std::string>& formulas, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> lines{"[ ==== 1061 ==== ]"};
        for (std::size_t i = 0; i < formulas.size(); ++i)
            lines.push_back("message " + std::to_string(i + 1));
        lines.push_back("[ ==== 1071 ==== ]");
        lines.insert(lines.end(), formulas.begin(), formulas.end());
        lines.insert(lines.end(), extra.begin(), extra.end());
        p->vocabulary.LoadTextsFromLines(lines);
    }
};

TEST_F(DesignRules, RuleValuesSortIntoErrorsAndNotes)
{
    // The result of a formula picks the list. 999 and 999.7 give errors, while 998, 1 and L/1000
    // give notes. 0, -5, 1000 and WizardNr*0 give nothing, so the error band ends below 1000.
    Rules({"999", "998", "1", "0", "-5", "1000", "999.7", "L/1000", "WizardNr*0"});
    int errorCount = -1;
    // The return value counts the notes only; the errors are counted through the last pointer,
    // which may be null.
    const int noteCount = CollectDesignRuleMessages(*p, errors, notes, nullptr, &errorCount);
    EXPECT_EQ(errorCount, 2);
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"message 1", "message 7"}));
    EXPECT_EQ(noteCount, 3);
    EXPECT_EQ(notes.lines, (std::vector<std::string>{"message 2", "message 3", "message 8"}));
}

TEST_F(DesignRules, VariablesSeenByTheRules)
{
    p->holes.AddRowFromText("h;0;0;0;0;0;2000;100;100;0;0");
    p->projectLoads.AddLoadCase("Live", 3, 0.7, 0.5, 0.3);
    Rules({"holes", "cuttings+5", "SupportPcs", "Proftype", "coldON", "fireON+7", "profdbl3+9", "B", "LCI1"});
    CollectDesignRuleMessages(*p, errors, notes, nullptr, nullptr);
    // The fallback of -1 keeps a variable that was never set from passing as one that holds 0.
    const auto value = [&](const char* name) { return p->sectionVariables.GetVariableValue(name, -1.0); };
    EXPECT_EQ(value("holes"), 1.0);
    // The variable itself is read back, not the rule's result: "cuttings+5" evaluates to 5, yet
    // cuttings stays 0.
    EXPECT_EQ(value("cuttings"), 0.0);
    EXPECT_EQ(value("SupportPcs"), 2.0);
    EXPECT_EQ(value("Proftype"), 1.0);
    EXPECT_EQ(value("fireON"), 0.0);
    EXPECT_EQ(value("L"), p->geometry.spanLength);
    EXPECT_GT(value("B"), 0.0);
    EXPECT_EQ(value("fireprofdbl1"), 0.0);
    // Every value as the member holds it, never a text rounded for display.
    EXPECT_EQ(value("Ksys"), p->materials.GetSystemFactor());
    EXPECT_EQ(*p->sectionVariables.FindVariableText("Ksys"), "1");
}

TEST_F(DesignRules, PlacementAndVibrationMessagesThroughTheDesignChecks)
{
    // With no formulas loaded, each message below has to come from the stubbed checks.
    Rules({});
    DesignCheckServices services;
    int holeCalls = 0;
    // The stubs write their rows into the table they are given and return -1, and the rows are
    // still shown. The counter is captured by reference, so the stub may run only while this test
    // body is active.
    services.HolePlacementRules = [&](QELPUU_data&, CSVTiedosto* file, int textList, const Qelalkio*) {
        ++holeCalls;
        EXPECT_EQ(textList, 2);
        file->AddRow(1, "Hole 1: too close to the support");
        return -1;
    };
    services.CuttingPlacementRules = [&](QELPUU_data&, CSVTiedosto* file, int, const Qelalkio*) {
        file->AddRow(11, "Notch 1: too deep");
        return -1;
    };
    // The group number decides where a vibration row ends up: 105 goes to the errors and 106 to
    // the notes.
    services.VibrationCheck = [&](QELPUU_data& project, VarahtelyTulosVektori*) {
        project.notes.AddRow(105, "frequency below 8 Hz");
        project.notes.AddRow(106, "check the floor's damping");
    };
    p->SetDesignCheckServices(services);
    p->coldSettings.vibrationCheckOn = 0;
    p->coldSettings.slsDesign = 1;
    int errorCount = 0;
    EXPECT_EQ(CollectDesignRuleMessages(*p, errors, notes, nullptr, &errorCount), 0);
    EXPECT_EQ(errorCount, 0);
    EXPECT_EQ(holeCalls, 0) << "setting 651 is 0";

    // The notch switch brings the notch rules, not the vibration lines.
    p->settings.SetOrAdd(652, 1.0);
    EXPECT_EQ(CollectDesignRuleMessages(*p, errors, notes, nullptr, &errorCount), 0);
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"Notch 1: too deep"}));

    p->settings.SetOrAdd(651, 1.0);
    p->coldSettings.vibrationCheckOn = 1;
    EXPECT_EQ(CollectDesignRuleMessages(*p, errors, notes, nullptr, &errorCount), 1);
    // The lists are rebuilt on each call, so the notch message from the previous call appears
    // once, not twice. Hole messages come first, then notch messages, then vibration.
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"Hole 1: too close to the support", "Notch 1: too deep",
                                                      "frequency below 8 Hz"}));
    EXPECT_EQ(errorCount, 3);
    EXPECT_EQ(notes.lines, (std::vector<std::string>{"check the floor's damping"}));

    // Without serviceability design the design run checks no vibration,
    // and the messages show none.
    p->coldSettings.slsDesign = 0;
    EXPECT_EQ(CollectDesignRuleMessages(*p, errors, notes, nullptr, &errorCount), 0);
    // The hole and notch errors remain; only the vibration line has dropped out of the three.
    EXPECT_EQ(errorCount, 2);

    // Setting 651 runs the hole rules only; setting 652 the notch rules.
    services.VibrationCheck = [](QELPUU_data&, VarahtelyTulosVektori*) {};
    p->SetDesignCheckServices(services);
    // Rows written by the earlier vibration stub stay in the project's notes until deleted, so
    // both groups are emptied before the placement switches are tried one at a time.
    p->notes.DeleteGroup(105, 0);
    p->notes.DeleteGroup(106, 0);
    p->settings.SetOrAdd(652, 0.0);
    CollectDesignRuleMessages(*p, errors, notes, nullptr, &errorCount);
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"Hole 1: too close to the support"}));
    p->settings.SetOrAdd(651, 0.0);
    p->settings.SetOrAdd(652, 1.0);
    CollectDesignRuleMessages(*p, errors, notes, nullptr, &errorCount);
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"Notch 1: too deep"}));
}

TEST_F(DesignRules, InformationFileShownOnceForTheSameChoice)
{
    // The formula under 1082 picks a file from the list under 1081, counting from 1: 1+1 = 2 gives
    // design_info.txt.
    Rules({"0"}, {"[ ==== 1081 ==== ]", "about.txt", "design_info.txt", "missing.txt", "[ ==== 1082 ==== ]", "1+1"});
    CollectDesignRuleMessages(*p, errors, notes, &info, nullptr);
    EXPECT_EQ(info.loadCount, 1);
    EXPECT_EQ(info.loadedFile, dir.file("EC5_EN/design_info.txt"));
    CollectDesignRuleMessages(*p, errors, notes, &info, nullptr);
    // The second call makes the same choice, so the file is not loaded again and the count stays
    // at 1.
    EXPECT_EQ(info.loadCount, 1);
    // a missing file leaves the box as it is
    Rules({"0"}, {"[ ==== 1081 ==== ]", "about.txt", "design_info.txt", "missing.txt", "[ ==== 1082 ==== ]", "3"});
    CollectDesignRuleMessages(*p, errors, notes, &info, nullptr);
    EXPECT_EQ(info.loadCount, 1);
}

} // namespace
