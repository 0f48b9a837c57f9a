// The model generator and the vibration sheet: parameter codes that set the
// sheet variables named in the sheet's group 3, and the floor beam's area
// loads and live-load psi2 handed to the sheet by the load step.
#include "mallinluonti_fixture.h"

#include <cmath>

namespace {

// A parameter list kept in the order its entries were added; the call
// tables of the automation keep theirs sorted by code.
struct InOrderList : Qellukuparivektori {
    InOrderList() : Qellukuparivektori(20, 20) {}
    int InsertPosition(int key) const override { return Find(key) >= 0 ? -1 : count; }
};

struct VibrationCodes : GeneratorTest {
    // Replaces the data folder's vibration sheet by a fixture sheet and lets
    // the project load it as at start-up.
    void UseSheet(const std::string& fixtureName)
    {
        std::filesystem::copy_file(testutil::fixture("analysis/" + fixtureName),
                                   p->DataFolder() + "/vibration001.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        p->LoadCalculationFiles();
        ASSERT_EQ(p->vibrationSheet.GetRowCount(3), 20);
    }
    std::string Value(const std::string& name) const
    {
        std::string text;
        p->vibrationSheet.VariableValueText(name, text);
        return text;
    }
    std::vector<std::string> AllVariables() const
    {
        std::vector<std::string> all;
        for (int i = 0; i < p->vibrationSheet.VariableCount(); ++i) {
            std::string text;
            p->vibrationSheet.VariableText(i, text);
            all.push_back(text);
        }
        return all;
    }
};

TEST_F(VibrationCodes, ShippedSheetTakesItsCriteriaFromCodes601To604)
{
    Select(1);
    auto list = List({{601, 1.2}, {602, 120}, {603, 0.02}, {604, 9}});
    gen->ApplyParameterList(1, &list);
    EXPECT_EQ(Value("a_limit"), "1.200");
    EXPECT_EQ(Value("b_limit"), "120.000");
    EXPECT_EQ(Value("zeta"), "0.020");
    EXPECT_EQ(Value("f1_limit"), "9.000");
}

TEST_F(VibrationCodes, ShippedSheetLinesMarkedUnusedSetNothing)
{
    // Lines 5..20 of the shipped group 3 are "?": these codes reach no variable.
    Select(1);
    const std::vector<std::string> before = AllVariables();
    auto list = List({{104, 3.5}, {131, 450}, {535, 2}, {540, 3}, {605, 1}, {610, 1}});
    gen->ApplyParameterList(1, &list);
    EXPECT_EQ(AllVariables(), before);
    EXPECT_DOUBLE_EQ(GetReal(1, 2, 0), 450.0);  // the spacing itself is taken
}

TEST_F(VibrationCodes, CodesSetTheVariablesTheirLinesName)
{
    UseSheet("vibration_codes.dat");
    Select(1);
    const std::vector<std::string> spacingNames = {"s", "s_joist", "s14", "s15", "s16", "s17", "s19"};
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> entries;
        std::vector<std::pair<std::string, std::string>> expected;  // the others stay "0"
    };
    auto spacing = [&](const std::string& text, const std::string& except = "") {
        std::vector<std::pair<std::string, std::string>> e;
        for (const std::string& n : spacingNames)
            if (n != except)
                e.emplace_back(n, text);
        return e;
    };
    std::vector<Case> cases = {
        {"104: line 9", {{104, 250.5}}, {{"FloorMass", "250.500"}}},
        {"131: lines 11..19", {{131, 600}}, spacing("600.000")},
        {"131 not above 0", {{131, -600}}, {}},
        {"540: line 20, a whole number", {{540, 7}}, {{"nJoists", "7"}}},
        // A fraction for a whole-number line, a zeta above the sheet's
        // limit 1: not the call's values, left out.
        {"540 not a whole number", {{540, 7.4}}, {}},
        {"603 above the sheet's limit", {{603, 3}}, {}},
        // A value three decimals would change is taken in full.
        {"603 with four decimals", {{603, 0.0125}}, {{"zeta", "0.0125"}}},
        {"601..610: lines 1..10",
         {{601, 1}, {602, 2}, {603, 0.3}, {604, 4}, {605, 5}, {606, 6}, {607, 7}, {608, 8}, {609, 9}, {610, 10}},
         {{"a_limit", "1.000"}, {"b_limit", "2.000"}, {"zeta", "0.300"}, {"f1_limit", "4.000"}, {"v5", "5.000"},
          {"v6", "6.000"}, {"v7", "7.000"}, {"v8", "8.000"}, {"FloorMass", "9.000"}, {"v10", "10.000"}}},
    };
    {
        // 131 before 535: all spacing lines, then line 15 on its own.
        auto e = spacing("600.000", "s15");
        e.emplace_back("s15", "451");
        cases.push_back({"131 then 535", {{131, 600}, {535, 451}}, e});
    }
    // 535 before 131 (a list in its own order): the spacing no longer sets
    // the sheet.
    cases.push_back({"535 then 131", {{535, 451}, {131, 600}}, {{"s15", "451"}}});

    const std::vector<std::string> base = {"a_limit", "b_limit", "zeta", "f1_limit", "v5", "v6", "v7",
                                           "v8", "FloorMass", "v10", "s", "s_joist", "s14", "s15",
                                           "s16", "s17", "s19", "nJoists"};
    for (const Case& c : cases) {
        p->vibrationSheet.LoadSheetVariables();
        const int count = p->vibrationSheet.VariableCount();
        InOrderList list;
        for (const auto& [code, value] : c.entries)
            list.Add(code, value);
        gen->ApplyParameterList(1, &list);
        for (const std::string& name : base) {
            std::string want = name == "a_limit" ? "1.5"
                             : name == "b_limit" ? "100"
                             : name == "zeta"    ? "0.01"
                             : name == "f1_limit" ? "8"
                                                  : "0";
            for (const auto& [n, text] : c.expected)
                if (n == name)
                    want = text;
            EXPECT_EQ(Value(name), want) << c.what << ": " << name;
        }
        // The unused line and the line holding ';' add no variable.
        EXPECT_EQ(p->vibrationSheet.VariableCount(), count) << c.what;
        EXPECT_EQ(Value("bad"), "bad") << c.what;
    }
    // The spacing still reaches the floor beam's parameters after 535.
    EXPECT_DOUBLE_EQ(GetReal(1, 2, 0), 600.0);
}

TEST_F(VibrationCodes, ShortGroupNeverReadsTheNextGroupsLines)
{
    // Group 3 has 12 lines: a line number past it would read the next
    // group's header and lines, which must never become variables.
    Select(1);
    std::vector<std::string> lines = {"[ ==== 3 ==== ]"};
    for (int i = 1; i <= 12; ++i)
        lines.push_back("n" + std::to_string(i));
    lines.insert(lines.end(), {"[ ==== 4 ==== ]", "Trap1", "Trap2", "Trap3", "Trap4", "Trap5", "Trap6", "Trap7",
                               "Trap8", "Trap9"});
    ASSERT_EQ(p->vibrationSheet.LoadFromStrings(lines), 0);
    p->vibrationSheet.LoadSheetVariables();
    ASSERT_EQ(p->vibrationSheet.VariableCount(), 0);
    auto list = List({{131, 600}, {533, 5}, {540, 5}, {104, 2}, {610, 3}, {532, 8}, {611, 4}});
    gen->ApplyParameterList(1, &list);
    // 104 (line 9), 532 (line 12) and 610 (line 10) are within the group,
    // taken in the list's order of codes; 131 needs 19 lines, 533 and 540
    // lines 13 and 20; 611 is no code.
    EXPECT_EQ(AllVariables(), (std::vector<std::string>{"n9;2.000", "n12;8", "n10;3.000"}));

    // A sheet without the group takes nothing.
    p->vibrationSheet.Clear();
    p->vibrationSheet.LoadSheetVariables();
    gen->ApplyParameterList(1, &list);
    EXPECT_EQ(p->vibrationSheet.VariableCount(), 0);
}

struct VibrationLoads : GeneratorTest {
    std::array<double, 4> Handed() const
    {
        const auto& r = p->vibrationSheet.reals;
        return {r[0], r[1], r[2], r[3]};
    }
};

TEST_F(VibrationLoads, FloorBeamHandsItsLoadsAndTheLiveLoadsPsi2)
{
    // The shipped floor beam: dead 0.5, partitions 0.5, live 2.0 kN/m2; the
    // live-load case (slot 3) takes its load type from the variant list by
    // index: EN 1990 Table A1.1 psi2 of categories A, C and E.
    Select(1);
    const struct {
        int variant;
        double psi2;
    } cases[] = {{0, 0.3}, {2, 0.6}, {4, 0.8}};
    for (const auto& c : cases) {
        SetInt(1, 3, 4, c.variant);
        Generate(1);
        const auto r = Handed();
        EXPECT_NEAR(r[0], 0.5, 1e-12) << c.variant;
        EXPECT_NEAR(r[1], 0.5, 1e-12) << c.variant;
        EXPECT_NEAR(r[2], 2.0, 1e-12) << c.variant;
        EXPECT_NEAR(r[3], c.psi2, 1e-12) << c.variant;
    }
}

TEST_F(VibrationLoads, Psi2IsZeroUntilTheLiveLoadCaseIsMade)
{
    Select(1);
    Generate(1);
    ASSERT_NEAR(Handed()[3], 0.3, 1e-12);
    // The live-load slot names no line of the load-case list: no such case.
    SetInt(1, 3, 3, 9);
    ASSERT_EQ(gen->GenerateLoads(1, 0, 0), MallinLuonti::Done);
    EXPECT_EQ(Handed()[3], 0.0);
    EXPECT_NEAR(Handed()[2], 2.0, 1e-12);
    // The live-load line names a load type that does not exist.
    SetInt(1, 3, 3, 3);
    SetInt(1, 3, 4, -1);
    p->structureInts[2] = 99;
    ASSERT_EQ(gen->GenerateLoads(1, 0, 0), MallinLuonti::Done);
    EXPECT_EQ(Handed()[3], 0.0);
}

TEST_F(VibrationLoads, AutomationListReachesTheSheet)
{
    // Dead 0.4, partitions 1.0, live 1.5 kN/m2 of category C (variant 3):
    // psi2 0.6.
    Select(1);
    auto list = List({{201, 0.4}, {202, 1.0}, {204, 1.5}, {205, 3}});
    gen->ApplyParameterList(1, &list);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    ASSERT_EQ(gen->GenerateLoads(1, 0, 1), MallinLuonti::Done);
    const auto r = Handed();
    EXPECT_NEAR(r[0], 0.4, 1e-12);
    EXPECT_NEAR(r[1], 1.0, 1e-12);
    EXPECT_NEAR(r[2], 1.5, 1e-12);
    EXPECT_NEAR(r[3], 0.6, 1e-12);
}

TEST_F(VibrationLoads, OtherTypesLeaveTheSheetAlone)
{
    p->vibrationSheet.reals = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int type : {2, 3, 4}) {
        Select(type);
        Generate(type);
    }
    Select(2, 2);
    Generate(2);
    Select(2, 3);
    Generate(2);
    EXPECT_EQ(p->vibrationSheet.reals, (std::array<double, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

} // namespace
