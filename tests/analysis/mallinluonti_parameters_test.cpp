// The model generator's parameter sets: loading, the model reset's numbered
// settings, parameter lists as the automation sends them, the write-back
// into the model file's tables and the mapping of imported load keys.
#include "mallinluonti_fixture.h"

namespace {

using Parameters = GeneratorTest;

TEST_F(Parameters, SetsComeFromTheTypesRows)
{
    Select(2, 3);
    gen->LoadParameterSet(2);
    EXPECT_DOUBLE_EQ(gen->reals[0][1], 12000.0);  // the tapered beam's own rows
    EXPECT_DOUBLE_EQ(gen->reals[1][1], 4800.0);
    Select(3);
    gen->LoadParameterSet(3);
    EXPECT_EQ(gen->ints[1][0], 1);
    EXPECT_DOUBLE_EQ(gen->reals[2][0], 20.0);
    gen->LoadParameterSet(9);  // no such type: all zero
    EXPECT_EQ(gen->ints[1][0], 0);
    EXPECT_DOUBLE_EQ(gen->reals[2][0], 0.0);
}

TEST_F(Parameters, ModelResetAppliesNumberedSettings)
{
    Select(2, 3);
    p->settings.SetOrAdd(91, 300);   // out of 4..200: ignored
    p->settings.SetOrAdd(207, 3);    // out of 1..2: ignored
    p->settings.SetOrAdd(4, 999);    // beyond the materials: the first
    p->settings.SetOrAdd(15, 0.5);
    p->requestedResultPoints = 40;
    p->resultFileFormat = 2;
    gen->ApplyParameters(2);
    EXPECT_EQ(p->requestedResultPoints, 40);
    EXPECT_EQ(p->resultFileFormat, 2);
    EXPECT_EQ(p->materials.materialRow, 1);
    EXPECT_EQ(p->coldSettings.vibrationCheckOn, 1);
    EXPECT_EQ(p->structureDialogOption, 1);
    EXPECT_DOUBLE_EQ(p->taperedValues[2], 140.0);  // TB_B of the tapered set
    EXPECT_DOUBLE_EQ(p->taperedValues[6], -1.0);
    EXPECT_EQ(p->coldSettings.lateralBucklingCheck, 1);  // per-type setting 13
}

TEST_F(Parameters, AutomationListIsAppliedAndWrittenBack)
{
    Select(1);
    p->resultFileFormat = 1;
    auto list = List({{101, 3}, {111, 2500}, {112, 3000}, {113, 3500}, {131, 400}, {141, 300},
                      {162, 2}, {201, 0.7}, {203, 50}, {204, 3.0}, {205, 2}, {1101, 1}, {1091, 60},
                      {102, 2}, {1023, 0.8}});
    gen->ApplyParameterList(1, &list);
    EXPECT_EQ(GetInt(1, 1, 0), 3);
    EXPECT_DOUBLE_EQ(GetReal(1, 1, 3), 3500.0);
    EXPECT_DOUBLE_EQ(GetReal(1, 2, 0), 400.0);
    EXPECT_DOUBLE_EQ(GetReal(1, 2, 1), 300.0);
    EXPECT_EQ(GetInt(1, 2, 3), 1);
    EXPECT_DOUBLE_EQ(GetReal(1, 3, 0), 0.7);
    EXPECT_DOUBLE_EQ(GetReal(1, 3, 2), 50.0);
    EXPECT_DOUBLE_EQ(GetReal(1, 3, 3), 3.0);
    EXPECT_EQ(GetInt(1, 3, 4), 1);
    EXPECT_EQ(p->resultFileFormat, 2);
    EXPECT_EQ(p->requestedResultPoints, 60);
    EXPECT_EQ(p->materials.serviceClass, 2);
    EXPECT_DOUBLE_EQ(p->coldSettings.yBucklingFactor, 0.8);
    EXPECT_DOUBLE_EQ(p->fireSettings.yBucklingFactor, 1.0);  // the normal record only
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    EXPECT_DOUBLE_EQ(p->geometry.spanLength, 9000.0);
    EXPECT_DOUBLE_EQ(p->geometry.spacing, 400.0);
}

TEST_F(Parameters, EntriesOutOfRangeAreSkipped)
{
    Select(1);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    const double span = GetReal(1, 1, 1);
    const int family = p->sectionFamily;
    const struct {
        int code;
        double value;
    } cases[] = {{101, 0}, {101, 6}, {101, 1e12}, {111, -5}, {111, 0}, {203, 101}, {206, -1},
                 {161, 99}, {1091, 3}, {1091, 1e9}, {1101, 3}, {102, 4}, {164, 1000}, {211, 99}};
    for (const auto& c : cases) {
        auto list = List({{c.code, c.value}});
        gen->ApplyParameterList(1, &list);
        EXPECT_EQ(GetInt(1, 1, 0), 1) << c.code;
        EXPECT_DOUBLE_EQ(GetReal(1, 1, 1), span) << c.code;
        EXPECT_EQ(GetInt(1, 2, 2), family) << c.code;
    }
    EXPECT_EQ(p->requestedResultPoints, 40);
    EXPECT_EQ(p->resultFileFormat, 2);
}

TEST_F(Parameters, SpanSearchSharesTheLengthOverTheSections)
{
    Select(1);
    auto list = List({{101, 2}, {111, 3000}, {112, 3000}, {120, 1000}});
    gen->ApplyParameterList(1, &list);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    ASSERT_TRUE(p->geometry.SetSpanLength(9300.0) == 0);
    p->spanSearchValue = 1;
    gen->ApplyParameterList(1, nullptr);
    EXPECT_DOUBLE_EQ(GetReal(1, 1, 1), 3100.0);
    EXPECT_DOUBLE_EQ(GetReal(1, 1, 2), 3100.0);
    EXPECT_DOUBLE_EQ(GetReal(1, 1, 10), 3100.0);
    EXPECT_DOUBLE_EQ(GetReal(1, 1, 0), 0.0);
}

TEST_F(Parameters, SectionFamilyOnlyFromTheFamilyOrder)
{
    Select(4);
    p->familyOrder = {1, 4};
    auto taken = List({{161, 5}});
    gen->ApplyParameterList(4, &taken);
    EXPECT_EQ(p->sectionFamily, 4);
    auto refused = List({{161, 3}});
    gen->ApplyParameterList(4, &refused);
    EXPECT_EQ(p->sectionFamily, 4);
}

TEST_F(Parameters, ImportedLoadKeysMapToLoadCaseSlots)
{
    // The shipped name tables have no number maps: the key's number names a
    // role, replaced by that role's load-case slot of set 3.
    ASSERT_EQ(p->automationNames.GetRowCount(401), 0);
    ASSERT_EQ(p->automationNames.GetRowCount(11), 0);
    Select(1);
    SetInt(1, 3, 1, 3);
    EXPECT_EQ(gen->ImportCodeToParameter(1, 302, 1), 303);  // role 2: set 3 int 1
    Select(2);
    SetInt(2, 3, 6, 5);
    EXPECT_EQ(gen->ImportCodeToParameter(2, 403, 1), 405);  // role 3 of a roof: set 3 int 6
    Select(3);
    SetInt(3, 3, 5, 2);
    EXPECT_EQ(gen->ImportCodeToParameter(3, 204, 1), 202);  // role 4 of a column: set 3 int 5
    EXPECT_EQ(gen->ImportCodeToParameter(3, 605, 1), 605);  // no fifth role
}

TEST_F(Parameters, LoadTypeOfACaseFromTheList)
{
    Select(1);
    Generate(1);
    auto list = List({{212, 6}});
    gen->ApplyParameterList(1, &list);
    EXPECT_EQ(p->structureInts[1], 6);
    EXPECT_EQ(p->projectLoads.loadCases.GetInt(1, 1), 5);
    // The chosen load type survives the next generation (a case whose role
    // takes its type from a variant list follows that list instead).
    ASSERT_EQ(gen->GenerateLoads(1, 0, 1), MallinLuonti::Done);
    EXPECT_EQ(p->projectLoads.loadCases.GetInt(1, 1), 5);
    EXPECT_DOUBLE_EQ(p->projectLoads.loadCases.GetReal(1, 0), 1.0);  // category E: psi0 1.0
}

TEST_F(Parameters, TaperedBeamValuesFromTheList)
{
    Select(2, 3);
    auto list = List({{800, 2}, {801, 160}, {802, 450}, {805, 7000}, {803, -1}});
    gen->ApplyParameterList(2, &list);
    EXPECT_DOUBLE_EQ(p->taperedValues[1], 1.0);
    EXPECT_DOUBLE_EQ(p->taperedValues[2], 160.0);
    EXPECT_DOUBLE_EQ(p->taperedValues[3], 450.0);
    EXPECT_DOUBLE_EQ(p->taperedValues[4], 500.0);  // a negative height is skipped
    EXPECT_DOUBLE_EQ(p->taperedValues[6], 7000.0);
    EXPECT_EQ(GetInt(2, 2, 7), 1);  // written back as the set's tapered type
}

} // namespace
