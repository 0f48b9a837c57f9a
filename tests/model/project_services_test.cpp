// Load-case and geometry services, design variables, material rules, the
// automation's derived parameters and the printout header of the project
// object, on a copy of the shipped data folder.
#include "ProjectServices.h"
#include "QELPUU_data.h"

#include <gtest/gtest.h>

#include "testutil.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <memory>

namespace {

// Each test gets its own folder and project, so it can change settings, tables and scripts freely.
// Members are destroyed in reverse order, so the project goes before the folder it was built on;
// keep dir declared first.
struct ServicesProject : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;

    void SetUp() override
    {
        // The data has to be in place before the project object is constructed with a path in this
        // folder.
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
    }
};

TEST_F(ServicesProject, DurationClassIsThatOfTheShortestAction)
{
    // Classes 1 permanent .. 5 instantaneous; load cases with 0-based classes.
    KuormaVektori& w = p->workingLoads;
    w.AddLoadCase("G", 0, 1, 1, 1);
    w.AddLoadCase("L", 1, 1, 1, 1);
    w.AddLoadCase("M", 2, 1, 1, 1);
    w.AddLoadCase("S", 3, 1, 1, 1);
    w.AddLoadCase("E", 4, 1, 1, 1);  // no loads
    // Loads go to cases 0 to 3 only. Case 4, the shortest action of all, stays empty and must not
    // count even with a factor of 1.5.
    for (int c = 0; c < 4; ++c)
        w.AddLoad("", c, 2, -2, 1, 0, 1.0, 1.0, 0.0, -1.0);
    const struct {
        std::vector<std::pair<int, double>> factors;
        int expected;
    } cases[] = {
        {{{0, 1.35}, {2, 1.5}}, 3},            // permanent + medium-term: medium-term
        {{{0, 1.35}, {1, 1.5}, {2, 1.5}}, 3},
        {{{0, 1.0}, {2, 1.0}, {3, 1.0}}, 4},
        {{{0, 1.35}}, 1},
        {{{0, 1.35}, {3, 0.0}}, 1},             // a zero factor does not count
        {{{0, 1.35}, {4, 1.5}}, 1},             // a case without loads does not count
    };
    int index = 0;
    for (const auto& c : cases) {
        // Each case gets its own combination number, so the earlier ones stay in the table and
        // must not affect the result.
        w.combinations.AddCombination(index, 1, 0);
        for (const auto& [loadCase, factor] : c.factors)
            w.combinations.AddFactor(index, loadCase, factor);
        // The last argument is a load case; -1 means the combination decides. The highest class
        // with a non-zero factor and a load wins: factors on cases 0, 2 and 3 have stored classes
        // 0, 2 and 3, and 3 + 1 gives 4.
        EXPECT_EQ(p->DurationClassOfCase(4, index, -1), c.expected) << "combination " << index;
        ++index;
    }
    // An unknown combination falls back to class 1, permanent.
    EXPECT_EQ(p->DurationClassOfCase(4, 99, -1), 1);
    EXPECT_EQ(p->DurationClassOfCase(4, -1, 3), 4) << "the load case's own class";
    // DurationClassOfCase reads workingLoads, which this test filled, and
    // DurationClassOfCombination reads projectLoads, which has no combinations, so combination 0
    // exists only for the first.
    EXPECT_EQ(p->DurationClassOfCombination(4, 0, -1), 1) << "the project set has no combinations";
}

TEST_F(ServicesProject, DurationClassOfAProjectCombinationCountsOnlyActionsWithANonZeroPsi)
{
    // Fire combinations of a column: an action that enters with a psi of 0
    // (snow at most 1000 m and wind have psi2 = 0) is not in the
    // combination and cannot make its duration shorter.
    KuormaVektori& l = p->projectLoads;
    l.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
    // The numbers after the class are psi0, psi1 and psi2.
    l.AddLoadCase("Q", 2, 0.7, 0.5, 0.3);
    l.AddLoadCase("S", 3, 0.5, 0.2, 0.0);
    l.AddLoadCase("W", 3, 0.6, 0.2, 0.0);
    for (int c = 0; c < 4; ++c)
        l.AddLoad("", c, 2, -2, 1, 0, 1.0, 1.0, 0.0, -1.0);
    struct Factor {
        int loadCase;
        double factor;
        // Selects the psi that multiplies the factor: 0 for none, 1 for psi0, 2 for psi1 and 3 for
        // psi2. An offset by one would change the results: wind with selector 3 has 0.0 and drops
        // out, with selector 2 it has 0.2 and counts.
        int psi;
    };
    const struct {
        std::vector<Factor> factors;
        int expected;
    } cases[] = {
        {{{0, 1.0, 0}, {1, 1.0, 2}, {2, 1.0, 3}, {3, 1.0, 3}}, 3},  // G + psi1 Q: medium-term
        {{{0, 1.0, 0}, {1, 1.0, 3}, {2, 1.0, 2}, {3, 1.0, 3}}, 4},  // G + psi2 Q + psi1 S: short-term
        {{{0, 1.0, 0}, {2, 1.0, 3}}, 1},                            // G + 0 S: permanent
        {{{0, 1.35, 0}, {1, 1.5, 0}, {3, 1.5, 1}}, 4},              // psi0 W = 0.6 counts
    };
    int index = 0;
    for (const auto& c : cases) {
        l.combinations.AddCombination(index, DesignFireUltimate, 2);
        // The factor alone is never 0 in these cases, so an action can only drop out through its
        // psi.
        for (const auto& f : c.factors)
            l.combinations.AddFactor(index, f.loadCase, f.factor, f.psi);
        EXPECT_EQ(p->DurationClassOfCombination(4, index, -1), c.expected) << "combination " << index;
        ++index;
    }
}

TEST_F(ServicesProject, LoadsTrimmedAtSupportsNearTheEnds)
{
    // The supports stand 300 from either end. A limit of 500 reaches them and the load is cut to
    // 300 to 5700; a limit of 200 does not, and the load keeps its full length.
    for (double limit : {500.0, 200.0}) {
        p->geometry.Reset();
        p->geometry.SetSpanLength(6000.0);
        // Supports that are already there go first, so that only the two added below can trim the
        // load.
        p->geometry.DeleteType(RakenneVektori::Support);
        p->geometry.AddRowFromText("S;1;6111000;300;0;0;0;0");
        p->geometry.AddRowFromText("S;1;6111000;5700;0;0;0;0");
        p->projectLoads.Clear();
        // The load goes on case 0, so a case is added if clearing has left none.
        if (p->projectLoads.LoadCaseCount() == 0)
            p->projectLoads.AddLoadCase("G", 0, 1, 1, 1);
        p->projectLoads.AddLoad("q", 0, 2, -2, 1, 0, 1.0, 1.0, 0.0, 6000.0);
        p->TrimLoadsAtSupports(limit);
        // The load is looked up after the trimming by its case and the 2 it was added with, so the
        // test does not depend on its row staying the same.
        const int row = p->projectLoads.FirstLoad(0, 2);
        ASSERT_GE(row, 0);
        if (limit == 500.0) {
            EXPECT_DOUBLE_EQ(p->projectLoads.GetReal(row, LoadX1), 300.0);
            EXPECT_DOUBLE_EQ(p->projectLoads.GetReal(row, LoadX2), 5700.0);
        } else {
            EXPECT_DOUBLE_EQ(p->projectLoads.GetReal(row, LoadX1), 0.0);
            EXPECT_DOUBLE_EQ(p->projectLoads.GetReal(row, LoadX2), 6000.0);
        }
    }
}

TEST_F(ServicesProject, LateralSupportsFromTheSpacings)
{
    p->geometry.SetSpanLength(6000.0);
    // A spacing of 1000 over 6000 gives 6000 / 1000 + 1 = 7 rows above. A spacing of 50 would give
    // more than 100 positions and falls back to one row. With both edges it is 7 above and 5
    // below, 12 in all.
    const struct {
        double above, below;
        int rows;
    } cases[] = {
        {1000.0, 0.0, 7},     // 0, 1000, ..., 6000
        {0.0, 0.0, 1},        // spacing 0: the single row at 0 ... (below: skipped at the support at 0)
        {50.0, 0.0, 1},       // more than 100 positions: only the row at 0
        {1000.0, 1000.0, 12}, // below: 1000 .. 5000, none at the supports at 0 and 6000
    };
    for (const auto& c : cases) {
        p->coldSettings.ltbDistanceAbove = c.above;
        p->coldSettings.ltbDistanceBelow = c.below;
        EXPECT_EQ(GenerateLateralSupports(*p), c.rows) << c.above << " / " << c.below;
        // The table holds only the rows of the latest call: they replace those of the case before
        // and do not add to them.
        EXPECT_EQ(p->lateralSupports.rowCount, c.rows);
    }
    EXPECT_EQ(p->lateralSupports.GetInt(0, 1), LateralUpperEdge);
    // Still the rows of the last case, where the lower edge is held every 1000, so one must be
    // found at 3000.
    EXPECT_GE(p->lateralSupports.FindAt(1, 3000.0, 0.1, LateralLowerEdge), 0);

    // A support below is skipped within 10 mm of a support of the member.
    p->geometry.AddRowFromText("S;1;6111000;3005;0;0;0;0");
    p->coldSettings.ltbDistanceAbove = 0.0;
    // The lower positions are 0, 3000 and 6000. The new support at 3005 is 5 mm from the middle
    // one, and the other two fall on the end supports, so no lower row is left.
    p->coldSettings.ltbDistanceBelow = 3000.0;
    EXPECT_EQ(GenerateLateralSupports(*p), 1) << "only the upper row at 0";
}

TEST_F(ServicesProject, CombinationFactorsRescaledByReliabilityClass)
{
    p->settings.SetOrAdd(424, 1.0);
    p->settings.SetOrAdd(425, 1.0);
    KuormaYhdVektori& c = p->projectLoads.combinations;
    c.Clear();
    c.AddCombination(0, 1, 0);
    c.AddFactor(0, 0, 1.35, 1);
    c.AddFactor(0, 1, 1.5, 1);
    c.AddFactor(0, 2, 1.0, 1);
    // Design type 2 is serviceability; the same 1.35 as above shows that the type decides, not the
    // size of the factor.
    c.AddCombination(1, 2, 0);
    c.AddFactor(1, 0, 1.35, 1);
    // Class 2 (KFI 1.0) to class 3 (KFI 1.1).
    EXPECT_EQ(RescaleCombinationFactors(*p, 2, 3), 0);
    // 1.35 * 1.1 / 1.0 = 1.485 and 1.5 * 1.1 / 1.0 = 1.65, while the factor of 1.0 is left alone.
    EXPECT_NEAR(c.GetFactor(0, 0), 1.485, 1e-12);
    EXPECT_NEAR(c.GetFactor(0, 1), 1.65, 1e-12);
    EXPECT_DOUBLE_EQ(c.GetFactor(0, 2), 1.0);
    EXPECT_DOUBLE_EQ(c.GetFactor(1, 0), 1.35) << "serviceability stays";
    // A class without a factor changes nothing.
    RescaleCombinationFactors(*p, 2, 9);
    EXPECT_NEAR(c.GetFactor(0, 0), 1.485, 1e-12);
}

TEST_F(ServicesProject, ReliabilityClassChangesKeepTheFavourablePermanentFactor)
{
    // 1.35 G + 1.5 Q and the uplift combination 1.0 G + 1.5 W; KFI 0.9, 1.0,
    // 1.1 for classes 1, 2, 3 scale the unfavourable factors only, from
    // whatever class the factors were in.
    p->settings.SetOrAdd(424, 1.0);
    p->settings.SetOrAdd(425, -1.0);
    KuormaYhdVektori& c = p->projectLoads.combinations;
    c.Clear();
    c.AddCombination(0, DesignUltimate, 0);
    c.AddFactor(0, 0, 1.35, 0);
    c.AddFactor(0, 1, 1.5, 0);
    c.AddCombination(1, DesignUltimate, 0);
    // The same load case as the 1.35 above, but favourable here. It must stay at 1.0 through every
    // step, also when other factors go down.
    c.AddFactor(1, 0, 1.0, 0);
    c.AddFactor(1, 2, 1.5, 0);
    // The steps form a chain: each starts from the class and the factors the one before left, so
    // their order matters. A step multiplies by the new KFI over the old: from 3 to 1, 1.485 * 0.9
    // / 1.1 = 1.215. The last step returns to the starting values.
    const struct {
        int from, to;
        double g, q, favourable;
    } steps[] = {
        {2, 1, 1.215, 1.35, 1.0}, {1, 2, 1.35, 1.5, 1.0}, {2, 3, 1.485, 1.65, 1.0},
        {3, 1, 1.215, 1.35, 1.0}, {1, 3, 1.485, 1.65, 1.0}, {3, 2, 1.35, 1.5, 1.0},
    };
    for (const auto& s : steps) {
        RescaleCombinationFactors(*p, s.from, s.to);
        // Repeated scaling rounds, hence the tolerance; the favourable factor is compared without
        // one because it is never multiplied.
        EXPECT_NEAR(c.GetFactor(0, 0), s.g, 1e-9) << s.from << " -> " << s.to;
        EXPECT_NEAR(c.GetFactor(0, 1), s.q, 1e-9) << s.from << " -> " << s.to;
        EXPECT_NEAR(c.GetFactor(1, 2), s.q, 1e-9) << s.from << " -> " << s.to;
        EXPECT_DOUBLE_EQ(c.GetFactor(1, 0), s.favourable) << s.from << " -> " << s.to;
    }
}

TEST_F(ServicesProject, RatioAlongATaperedMember)
{
    p->geometry.SetSpanLength(6000.0);
    // With -1 as the last value the return is 1 at 3000, the middle of the span. Setting that
    // value to 0 further down moves the apex to the start of the member.
    p->taperedValues = {19.0, 1.0, 100.0, 300.0, 400.0, 900.0, -1.0};
    double ratio = 0.0, volume = -1.0;
    EXPECT_EQ(p->RatioAlongMember(3000.0, nullptr, &ratio, &volume), 1);
    EXPECT_DOUBLE_EQ(ratio, 3000.0 / 500.0);
    EXPECT_GT(volume, 0.0);
    // The outputs are optional: null is passed for the volume here and for the second argument
    // throughout. Away from the apex the return is 0, though the ratio is still given.
    EXPECT_EQ(p->RatioAlongMember(3000.0 + 900.0, nullptr, &ratio, nullptr), 0);
    EXPECT_DOUBLE_EQ(ratio, 3000.0 / 500.0) << "|e|";
    EXPECT_EQ(p->RatioAlongMember(1000.0, nullptr, &ratio, nullptr), 0);
    EXPECT_DOUBLE_EQ(ratio, 3000.0 / 600.0);

    // The apex at the start of the member: no division by zero.
    p->taperedValues[6] = 0.0;
    volume = -1.0;
    EXPECT_EQ(p->RatioAlongMember(0.0, nullptr, &ratio, &volume), 1);
    EXPECT_TRUE(std::isfinite(volume));
    EXPECT_TRUE(std::isfinite(ratio));
}

TEST_F(ServicesProject, NotchAtAPosition)
{
    p->sectionFamily = 1;
    p->profiles.Clear();
    p->profiles.AddRowFromText("R;1;1;45;200;0;0;0;0;0;0;0;0");
    // The section is read through the active row, so it has to be set after the table is cleared
    // and refilled.
    p->profiles.activeRow = 0;
    double left = 0.0, s = 0.0, e = 0.0, cs = 0.0, ce = 0.0, reduced = 0.0;
    // Without a notch the return is -1, the height left is the full 200, the depth is 0 and the
    // slope is a marker value, not a real slope.
    EXPECT_EQ(p->SectionValuesAt(3000.0, 0.1, &left, &s, &e, &cs, &ce, &reduced), -1);
    EXPECT_DOUBLE_EQ(left, 200.0);
    EXPECT_DOUBLE_EQ(s, QELPUU_data::NoNotchSlope);
    EXPECT_DOUBLE_EQ(cs, 0.0);

    // Notches of depth 40 on side 1 and 30 on side 2, 200 long, at 3000;
    // the shorter one governs.
    p->notches.AddRowFromText("a;1;1;0;0;0;3000;40;200;0;0");
    p->notches.AddRowFromText("b;11;2;0;0;0;3000;30;100;0;0");
    // At 3000 both notches cut the section: 200 - 40 - 30 = 130. The return is the row of the
    // governing notch, 1, which is the one 100 long.
    EXPECT_EQ(p->SectionValuesAt(3000.0, 0.1, &left, &s, &e, &cs, &ce, &reduced), 1);
    EXPECT_DOUBLE_EQ(cs, 40.0);
    EXPECT_DOUBLE_EQ(ce, 30.0);
    EXPECT_DOUBLE_EQ(left, 130.0);
    // At 80 from the centre only the longer notch still reaches, so row 0 is returned and 200 - 40
    // = 160 is left.
    EXPECT_EQ(p->SectionValuesAt(2920.0, 0.1, &left, &s, &e, &cs, &ce, &reduced), 0);
    EXPECT_DOUBLE_EQ(left, 160.0);
    // The stiffness at the notches takes the height left there.
    p->materials.materialRow = 4;
    // E * b * h^3 / 12 with E = 11000, b = 45 and the remaining h = 130. The full height of 200
    // would give about 3.6 times as much, so using the wrong height cannot pass.
    EXPECT_NEAR(p->SectionProperty(-1, -1, 2, nullptr, 1, 3000.0), 11000.0 * 45.0 * 130.0 * 130.0 * 130.0 / 12.0,
                1e-3);
}

TEST_F(ServicesProject, PitchedBoundingBox)
{
    p->geometry.SetSpanLength(6000.0);
    p->geometry.pitchAngle = 0.0;
    double box[4];
    p->PitchedGeometry(box);
    EXPECT_DOUBLE_EQ(box[0], 0.0);
    EXPECT_DOUBLE_EQ(box[2], 6000.0);
    double H = 0.0;
    // Null is passed for the dimensions not wanted. H is read once and used again for the pitched
    // case, since the pitch does not change the section.
    p->CurrentSectionDimensions(nullptr, nullptr, &H, nullptr, 0, -1.0, 0);
    // A flat member has a box at least 100 high, even when the section is lower.
    EXPECT_DOUBLE_EQ(box[3], std::max(100.0, H));

    // At 30 degrees: the section's depth reaches back behind the start.
    p->geometry.pitchAngle = 30.0;
    p->PitchedGeometry(box);
    // The sine of 30 degrees is 0.5 and the cosine sqrt(3) / 2. The depth leans back by H * 0.5,
    // the length covers 6000 * 0.866 = 5196 across and rises 6000 * 0.5 = 3000, and the depth adds
    // H * 0.866 on top.
    EXPECT_NEAR(box[0], -H * 0.5, 1e-9);
    EXPECT_NEAR(box[2], 6000.0 * std::sqrt(3.0) / 2.0, 1e-9);
    EXPECT_NEAR(box[3], 3000.0 + H * std::sqrt(3.0) / 2.0, 1e-9);
}

TEST_F(ServicesProject, DesignVariablesOnlyOrFullRun)
{
    p->sectionFamily = 0;
    p->joists.Clear();
    p->joists.AddRowFromText(I_profVektori::BuiltInRow);
    p->joists.activeRow = 0;
    // Set to 0 as a marker: a full run in the normal situation sets this switch to 1, so a 0 after
    // the call shows that no run took place.
    p->fireCheckSwitches[1] = 0;
    p->writeBack = 1;
    p->SetDesignVariables(1);
    EXPECT_EQ(p->fireCheckSwitches[1], 0) << "variables only: nothing run or read back";
    QEL_Kaava& v = p->materials.Interpreter().Evaluator();
    // 38 is the width in the built-in joist row. Proftype carries the section family, 0 here, so
    // the fallback is -1 to tell a stored 0 from a missing variable.
    EXPECT_DOUBLE_EQ(v.GetVariableValue("profdbl1", 0.0), 38.0);
    EXPECT_DOUBLE_EQ(v.GetVariableValue("Proftype", -1.0), 0.0);
    // The text form matters too: a whole number is written without decimals.
    EXPECT_EQ(*v.FindVariableText("B"), "38");

    // A full run writes the section values back at full precision.
    p->SetDesignVariables(0);
    EXPECT_EQ(p->fireCheckSwitches[1], 1);
    // Small and large values must both come back unrounded, since with writeBack set the run
    // overwrites the joist's own row.
    EXPECT_DOUBLE_EQ(p->joists.GetReal(0, 17), 0.096);
    EXPECT_DOUBLE_EQ(p->joists.GetReal(0, 5), 2.40808E+11);

    // A rectangle after the joist: no joist value lingers.
    p->sectionFamily = 1;
    p->profiles.Clear();
    p->profiles.AddRowFromText("R;1;1;45;200;0;0;0;0;0;0;0;0");
    p->profiles.activeRow = 0;
    p->SetDesignVariables(1);
    // Real 17 held 0.096 for the joist. The rectangle has no such value, so it must be cleared,
    // not left over.
    EXPECT_DOUBLE_EQ(p->sectionReals[17], 0.0);
    EXPECT_DOUBLE_EQ(p->sectionReals[1], 200.0);

    // Inactive: nothing happens.
    p->designVariablesActive = 0;
    // The row now says 90 by 300, but sectionReals keeps the height of 200 from the last active
    // call.
    p->profiles.SetRow(0, nullptr, std::array<double, 10>{90, 300}.data(), nullptr);
    p->SetDesignVariables(1);
    EXPECT_DOUBLE_EQ(p->sectionReals[1], 200.0);
}

TEST_F(ServicesProject, NormalRunKeepsTheFireSwitches)
{
    p->sectionFamily = 1;
    p->profiles.Clear();
    p->profiles.AddRowFromText("R;1;1;90;300;0;0;0;0;0;0;0;0");
    p->profiles.activeRow = 0;
    // The script sets both values in either situation. The normal run must ignore them and keep 1
    // and 1.0; only situation 2, fire, takes 0 and 2.0 from the script.
    p->materials.Interpreter().CommandFile().AddRow(300, "Shear_OnOff = 0");
    p->materials.Interpreter().CommandFile().AddRow(300, "Shear_Kmod = 2");
    p->SetDesignVariables(0);
    EXPECT_EQ(p->fireCheckSwitches[1], 1);
    EXPECT_DOUBLE_EQ(p->checkFactors[1], 1.0);
    p->designSituation = 2;
    p->SetDesignVariables(0);
    EXPECT_EQ(p->fireCheckSwitches[1], 0);
    EXPECT_DOUBLE_EQ(p->checkFactors[1], 2.0);
}

// A second design-variables call from the same inputs onto the variables
// the last run left stands in for the script's run: what it leaves (the
// variables, the section row, the factors and the log) is what a run
// leaves, and any change in between makes it run again.
TEST_F(ServicesProject, RepeatedDesignVariablesLeaveWhatARunLeaves)
{
    p->sectionFamily = 1;
    p->profiles.Clear();
    p->profiles.AddRowFromText("R;1;1;90;300;0;0;0;0;0;0;0;0");
    p->profiles.activeRow = 0;
    p->geometry.spanLength = 4000.0;
    p->writeBack = 1;
    Qeltulkki& script = p->materials.Interpreter();
    QEL_Kaava& v = script.Evaluator();
    script.CommandFile().AddRow(300, "twiceL = L * 2");

    // Everything a run may leave behind. The defaulted comparison covers each member, so a new
    // field is compared as soon as state fills it.
    struct State {
        std::vector<std::string> variables;
        std::vector<std::string> log;
        std::array<double, 25> row{};
        std::array<double, 20> factors{};
        bool operator==(const State&) const = default;
    };
    auto state = [&] {
        State s;
        for (int i = 0; i < v.GetVariableCount(); ++i)
            s.variables.push_back(*v.GetVariableName(i) + "=" + *v.GetVariableText(i));
        s.log = script.LogLines();
        p->GetCurrentSectionRow(nullptr, s.row.data());
        s.factors = p->checkFactors;
        return s;
    };
    // The cases build on each other: the span of 5000 set by the third still holds for the script
    // change, so 5000 * 3 = 15000, and for the log case after it.
    const struct {
        const char* what;
        std::function<void()> change;
        double twiceL;
    } cases[] = {
        {"nothing", [] {}, 8000.0},
        {"a variable, by another user of the evaluator", [&] { v.SetVariable("twiceL", "1"); }, 8000.0},
        {"the span", [&] { p->geometry.spanLength = 5000.0; }, 10000.0},
        {"the script", [&] { script.CommandFile().SetRow(300, script.CommandFile().GetRowCount(300), "twiceL = L * 3"); },
         15000.0},
        {"the log, with the debugger on", [&] { script.AppendLog("another line"); }, 15000.0},
    };
    for (int debug : {1, 0}) {
        script.debug = debug;
        for (const auto& c : cases) {
            // Leaves the variables of a complete call, so that the second call can stand in for a
            // run unless the change in between prevents it.
            p->SetDesignVariables(0);
            c.change();
            // Counted after the change, because the last case itself appends a line.
            const std::uint64_t lines = script.LogLineCount();
            p->SetDesignVariables(0);
            const State repeated = state();
            EXPECT_DOUBLE_EQ(v.GetVariableValue("twiceL", 0.0), c.twiceL) << c.what;
            if (debug == 0) {
                // A call that stands in for a run must still add the closing line, exactly one, so
                // the log does not show which of the two happened.
                EXPECT_EQ(script.LogLineCount(), lines + 1) << c.what << ": the closing line of a run";
            }
            // A variable nobody declared makes the next call run the script.
            v.SetVariable("unrelated", "1");
            p->SetDesignVariables(0);
            State run = state();
            if (debug == 0)
                run.log.pop_back();  // without the debugger each run adds its line
            EXPECT_TRUE(run == repeated) << c.what << ", debugger " << debug;
        }
        // Puts back the script line and, below, the span, so that the pass without the debugger
        // starts from the same inputs. The row count gives the last row of group 300, which is the
        // twiceL line.
        script.CommandFile().SetRow(300, script.CommandFile().GetRowCount(300), "twiceL = L * 2");
        p->geometry.spanLength = 4000.0;
    }

    // A run that writes a file is never stood in for: each call moves the
    // counter on.
    script.DataFile().AddRow(900, "0");
    // The script reads the counter in row 1 of group 900 and writes it back one higher. The inputs
    // are the same in all three calls, so a call that stood in for a run would leave the number
    // standing.
    script.CommandFile().AddRow(300, "GetDBGroupValue(n; 900; 1)");
    script.CommandFile().AddRow(300, "SetDBGroupValue(n + 1; 900; 1; 0)");
    for (int i = 1; i <= 3; ++i) {
        p->SetDesignVariables(0);
        EXPECT_EQ(script.DataFile().GetRow(900, 1), std::to_string(i));
    }
}

TEST_F(ServicesProject, FireRunReadsBackTheScriptFactors)
{
    p->sectionFamily = 1;
    p->profiles.Clear();
    p->profiles.AddRowFromText("R;1;1;90;300;0;0;0;0;0;0;0;0");
    p->profiles.activeRow = 0;
    p->materials.materialRow = 4;  // C24: kfi 1.25
    // The situation is kept both in the project and in the materials, and this test sets both to
    // fire before the run.
    p->designSituation = 2;
    p->materials.situation = 2;
    p->SetDesignVariables(0);
    EXPECT_DOUBLE_EQ(p->checkFactors[3], 1.25);
    EXPECT_GT(p->checkFactors[11], 0.0) << "charring depth";
}

TEST_F(ServicesProject, MaterialRules)
{
    EXPECT_EQ(MaterialServiceClassRule(*p, 0, 3), 1);
    // The rule is a formula on SC. It is evaluated with the service class asked about, 3, not with
    // the current class, 1, and so gives -2.
    p->materials.Table().SetRow(16, 2, "IF(SC=3;-2;1)");
    p->materials.serviceClass = 1;
    EXPECT_EQ(MaterialServiceClassRule(*p, 2, 2), 1);
    EXPECT_EQ(MaterialServiceClassRule(*p, 2, 3), -2);
    // The evaluation puts another class into SC for a moment; later formulas would use the wrong
    // class if it stayed there.
    EXPECT_DOUBLE_EQ(p->sectionVariables.GetVariableValue("SC", 0.0), 1.0) << "back to the current class";

    p->materials.systemFactorNormal = 1.1;
    p->sectionFamily = 0;
    // Family 0 passes the rule and keeps the factor of 1.1. Family 2 fails it, and then the factor
    // is also reset to 1.0.
    EXPECT_EQ(EvaluateMaterialRule(*p, 1), 1);
    EXPECT_DOUBLE_EQ(p->materials.systemFactorNormal, 1.1);
    p->sectionFamily = 2;
    EXPECT_EQ(EvaluateMaterialRule(*p, 1), 0);
    EXPECT_DOUBLE_EQ(p->materials.systemFactorNormal, 1.0);
    p->sectionFamily = 1;
    // Family 1 fails the rule once setting 44 is 2.
    p->settings.SetOrAdd(44, 2.0);
    EXPECT_EQ(EvaluateMaterialRule(*p, 1), 0);
}

TEST_F(ServicesProject, DerivedProfileParameters)
{
    // Groups 1001 and 1011 are paired row by row: the first names the parameter and the second
    // gives its formula.
    CSVTiedosto& t = p->automationNames;
    t.AddRow(1001, "144");
    t.AddRow(1001, "150");
    t.AddRow(1011, "5");
    t.AddRow(1011, "P144*2");
    Qellukuparivektori params(20, 20);
    params.Add(144, 1.0);
    params.Add(161, 1.0);
    p->DeriveProfileParameters(params, "C24", "2xZLT 45-36");
    double v = 0.0;
    ASSERT_TRUE(params.Get(144, v));
    EXPECT_DOUBLE_EQ(v, 5.0);
    ASSERT_TRUE(params.Get(150, v));
    // P144 is read as 1, its value before the call, so 1 * 2 = 2. Using the 5 just assigned would
    // give 10, and the result would depend on the order of the rows.
    EXPECT_DOUBLE_EQ(v, 2.0) << "formulas see the parameters from before";
    EXPECT_FALSE(params.Get(163, v)) << "setting 405 is not 1";

    p->settings.SetOrAdd(405, 1.0);
    // The formulas are removed so that the next results come from the names passed in: the 2
    // before the x goes to parameter 163 and the last number, 36, to 147.
    t.DeleteGroup(1001, 0);
    t.DeleteGroup(1011, 0);
    params.Set(144, 1.0);
    p->DeriveProfileParameters(params, "C24", "2xZLT 45-36");
    ASSERT_TRUE(params.Get(163, v));
    EXPECT_DOUBLE_EQ(v, 2.0);
    ASSERT_TRUE(params.Get(147, v));
    EXPECT_DOUBLE_EQ(v, 36.0);

    // This store has 161 but not 144. The count still goes to 163, but 147 is not added.
    Qellukuparivektori other(20, 20);
    other.Add(161, 1.0);
    p->DeriveProfileParameters(other, "C24", "2xZLT 45-36");
    EXPECT_TRUE(other.Get(163, v));
    EXPECT_FALSE(other.Get(147, v));
}

TEST_F(ServicesProject, PrintoutHeader)
{
    std::string header;
    p->PrintoutHeaderText(2, 1, &header);
    // Before setting 208 is 1, the header is the fixed print text of the vocabulary.
    EXPECT_EQ(header, p->vocabulary.GetPrintText(101, 1));

    p->settings.SetOrAdd(208, 1.0);
    // The text " ?" counts as not filled in: it is left out together with its dash, and the header
    // begins with the member name.
    p->projectTexts[2] = " ?";
    p->geometry.memberName = "B1";
    p->PrintoutHeaderText(2, 1, &header);
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    // tm_mon counts from 0 and tm_year from 1900, hence the additions. Day and month are written
    // without leading zeros.
    localtime_r(&now, &today);
    const std::string date = std::to_string(today.tm_mday) + "." + std::to_string(today.tm_mon + 1) + "." +
                             std::to_string(today.tm_year + 1900);
    const std::string rule = "=====================";
    EXPECT_EQ(header, rule + " B1 - " + date + " " + rule);

    p->projectTexts[2] = "Site";
    p->PrintoutHeaderText(2, 1, &header);
    EXPECT_EQ(header, rule + " Site - B1 - " + date + " " + rule);

    p->PrintoutHeaderText(3, 1, &header);
    EXPECT_EQ(header, "SPECIAL TEXT NOT FOUND");
}

} // namespace
