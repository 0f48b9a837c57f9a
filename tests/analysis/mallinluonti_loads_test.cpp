// The model generator's loads: load cases from the type's list, generated
// loads by structure type, default combinations, and regeneration that
// keeps the user's loads.
#include "mallinluonti_fixture.h"

#include <cmath>

namespace {

using GeneratedLoads = GeneratorTest;

// With one non-zero load in the set, the generator must give exactly one area load, running over
// the whole span of 6000 mm.
TEST_F(GeneratedLoads, FloorBeamAreaLoad)
{
    Select(1);
    SetReal(1, 1, 1, 6000.0);
    SetReal(1, 3, 0, 4.0);
    // A load of zero makes no row. Clearing the other two floor beam loads leaves the 4.0 kN/m2
    // one alone, which the size check below depends on.
    SetReal(1, 3, 1, 0.0);
    SetReal(1, 3, 3, 0.0);
    // Slots in the parameter set count from 1 and stored case indices from 0, so slot 1 comes out
    // as loadCase 0.
    SetInt(1, 3, 0, 1);
    Generate(1);
    const auto l = Loads(1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].name, "4.00 kN/m2");
    EXPECT_EQ(l[0].loadCase, 0);
    EXPECT_EQ(l[0].kind, LoadArea);
    EXPECT_EQ(l[0].direction, 2);
    EXPECT_EQ(l[0].mode, LocationAlongMember);
    // 1 kN/m2 is 0.001 N/mm2, so 4.0 becomes 0.004. The minus sign makes the load press down
    // against direction 2, and equal end values make it uniform.
    EXPECT_DOUBLE_EQ(l[0].q1, -0.004);
    EXPECT_DOUBLE_EQ(l[0].q2, -0.004);
    EXPECT_DOUBLE_EQ(l[0].x1, 0.0);
    EXPECT_DOUBLE_EQ(l[0].x2, 6000.0);
}

TEST_F(GeneratedLoads, FloorBeamCasesComeFromTheListAndTheLoadTypes)
{
    Select(1);
    SetInt(1, 3, 4, 1);  // imposed load from the second line of the variant list: load type 3
    Generate(1);
    const Qelvektori& cases = p->projectLoads.loadCases;
    ASSERT_EQ(cases.rowCount, 3);
    EXPECT_STREQ(cases.GetText(0, 0), "Self weight and permanent load");
    EXPECT_STREQ(cases.GetText(2, 0), "Imposed load");
    EXPECT_EQ(cases.GetInt(0, 1), 0);
    EXPECT_EQ(cases.GetInt(1, 1), 11);  // finishes and partitions
    // The stored type is one less than the load type number: load type 3 from the variant list
    // reads back as 2.
    EXPECT_EQ(cases.GetInt(2, 1), 2);   // category B
    EXPECT_DOUBLE_EQ(cases.GetReal(2, 0), 0.7);
    EXPECT_DOUBLE_EQ(cases.GetReal(2, 3), 100.0);  // movable share of the shipped set
    EXPECT_DOUBLE_EQ(cases.GetReal(1, 3), 0.0);
    // The shipped loads: 0.5 + 0.5 kN/m2 permanent, 2.0 kN/m2 imposed over 4800.
    const auto l = Loads(1);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[2].name, "2.00 kN/m2");
    EXPECT_EQ(l[2].loadCase, 2);
    EXPECT_DOUBLE_EQ(l[2].x2, 4800.0);
}

// The second case takes its type from structureInts[1]. An unknown number drops that case and
// leaves the other two, and a valid number brings it back on the next run.
TEST_F(GeneratedLoads, MissingLoadTypeMakesNoCase)
{
    Select(1);
    p->structureInts[1] = 99;  // no such load type
    Generate(1);
    EXPECT_EQ(p->projectLoads.loadCases.rowCount, 2);
    p->structureInts[1] = 5;  // a load type the user chose
    Generate(1);
    ASSERT_EQ(p->projectLoads.loadCases.rowCount, 3);
    // Load type 5 is stored as 4, the same step of one as in the case list test above.
    EXPECT_EQ(p->projectLoads.loadCases.GetInt(1, 1), 4);
}

TEST_F(GeneratedLoads, RegenerationKeepsUserLoadsAndIsRepeatable)
{
    Select(1);
    Generate(1);
    // The load is entered under number 0, while the generator files its own loads under 1 and up.
    // That number is how regeneration can tell which rows to replace.
    ASSERT_GE(p->projectLoads.AddLoad("user", 2, LoadPoint, 2, 1, 0, -2000.0, -2000.0, 1000.0, 1000.0), 0);
    // The snapshots are taken after this run, not after the first one, so that the baseline
    // already holds the user's load. The following run must then reproduce it line for line.
    Generate(1);
    const auto loads1 = Lines(p->projectLoads);
    const auto cases1 = Lines(p->projectLoads.loadCases);
    const auto comb1 = Lines(p->projectLoads.combinations);
    const auto geometry1 = Lines(p->geometry);
    Generate(1);
    EXPECT_EQ(Lines(p->projectLoads), loads1);
    EXPECT_EQ(Lines(p->projectLoads.loadCases), cases1);
    EXPECT_EQ(Lines(p->projectLoads.combinations), comb1);
    EXPECT_EQ(Lines(p->geometry), geometry1);
    const auto user = Loads(0);
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].name, "user");
    // Still three after three runs: the generated loads are replaced, not added to the earlier
    // ones.
    EXPECT_EQ(Loads(1).size(), 3u);
}

TEST_F(GeneratedLoads, RoofVariantOneWithoutOverhangs)
{
    Select(2, 1);
    SetReal(2, 2, 0, 30.0);
    // 5196.15 is the horizontal length. Divided by cos 30 it gives 5999.997, so the 6000 expected
    // below within 1e-9 holds only if the generator rounds the sloping length.
    SetReal(2, 1, 1, 5196.15);
    Generate(2);
    const auto l = Loads(1);
    // vertical, pressing and lifting on the main part, and the projected snow
    ASSERT_EQ(l.size(), 4u);
    for (const auto& load : l) {
        EXPECT_EQ(load.kind, LoadArea);
        EXPECT_DOUBLE_EQ(load.x1, 0.0);
        EXPECT_NEAR(load.x2, 6000.0, 1e-9);
    }
    // Snow is picked out by its mode, since it acts on the horizontal projection while the other
    // loads follow the member. The check against end() must come before the iterator is read.
    const auto snow = std::find_if(l.begin(), l.end(), [](const auto& x) { return x.mode == LocationProjectionX; });
    ASSERT_NE(snow, l.end());
    EXPECT_EQ(snow->name, "1.60 kN/m2");  // 2.0 kN/m2 times the shape factor 0.8
    EXPECT_DOUBLE_EQ(snow->q1, -0.0016);
    EXPECT_EQ(snow->loadCase, 1);
    EXPECT_DOUBLE_EQ(p->projectLoads.loadCases.GetReal(1, 3), 0.0);  // movable share s3r 5
}

TEST_F(GeneratedLoads, RoofVariantOneOverhangsMakeTheirOwnSegments)
{
    Select(2, 1);
    // At pitch 0 the horizontal lengths are also the member lengths, so the segments end at 600,
    // 600 + 5000 = 5600 and 5600 + 400 = 6000.
    SetReal(2, 2, 0, 0.0);
    SetReal(2, 1, 0, 600.0);
    SetReal(2, 1, 1, 5000.0);
    SetReal(2, 1, 10, 400.0);
    SetReal(2, 3, 0, 0.5);
    // The overhangs carry 0.3 kN/m2 of their own and the main part 0.5, which shows in the q1
    // values of the three segments.
    SetReal(2, 3, 1, 0.3);
    Generate(2);
    // Snow and wind are split at the overhangs too, so the rows of case 0 are filtered out first.
    // Their order along the member is part of what is checked.
    std::vector<GeneratorTest::Load> dead;
    for (const auto& l : Loads(1))
        if (l.loadCase == 0)
            dead.push_back(l);
    ASSERT_EQ(dead.size(), 3u);
    const double expected[3][3] = {{0.0, 600.0, -0.0003}, {600.0, 5600.0, -0.0005}, {5600.0, 6000.0, -0.0003}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(dead[static_cast<std::size_t>(i)].x1, expected[i][0]);
        EXPECT_DOUBLE_EQ(dead[static_cast<std::size_t>(i)].x2, expected[i][1]);
        EXPECT_DOUBLE_EQ(dead[static_cast<std::size_t>(i)].q1, expected[i][2]);
    }
}

// With the section tilted by 20 degrees, the vertical load has a component along both section
// axes. The area load is turned into line loads with the spacing: 0.5 x 1200 / 1000 = 0.6 kN/m
// before the split.
TEST_F(GeneratedLoads, RoofVariantTwoTiltedSectionSplitsTheLoad)
{
    Select(2, 2);
    SetReal(2, 2, 0, 20.0);
    SetReal(2, 2, 1, 1200.0);
    SetInt(2, 2, 5, 0);
    SetReal(2, 3, 0, 0.5);
    Generate(2);
    std::vector<GeneratorTest::Load> dead;
    for (const auto& l : Loads(1))
        if (l.loadCase == 0)
            dead.push_back(l);
    ASSERT_EQ(dead.size(), 2u);
    // Either component may come first, so they are told apart by direction. If one were missing,
    // the fallback to the other row would fail the value checks.
    const auto y = dead[0].direction == -2 ? dead[0] : dead[1];
    const auto z = dead[0].direction == -3 ? dead[0] : dead[1];
    EXPECT_EQ(y.kind, LoadLine);
    EXPECT_EQ(y.name, "0.56 kN/m");
    EXPECT_NEAR(y.q1, -0.5638, 5e-5);  // -cos 20 x 0.5 x 1200 / 1000
    EXPECT_EQ(z.name, "0.21 kN/m");
    EXPECT_NEAR(z.q1, 0.2052, 5e-5);   // sin 20 x 0.5 x 1200 / 1000
}

TEST_F(GeneratedLoads, TaperedBeamParts)
{
    Select(2, 3);
    SetReal(2, 2, 0, 0.0);
    SetReal(2, 1, 1, 12000.0);
    // type 0: no ridge, one part over the whole length
    SetInt(2, 2, 7, 0);
    // The steps are called one by one here because the load step is repeated alone further down,
    // with tapered values written straight into the project.
    gen->ApplyParameters(2);
    ASSERT_EQ(gen->BuildGeometry(2), MallinLuonti::Done);
    ASSERT_EQ(gen->GenerateLoads(2, 0, 1), MallinLuonti::Done);
    EXPECT_TRUE(Loads(2).empty());
    for (const auto& l : Loads(1)) {
        EXPECT_DOUBLE_EQ(l.x1, 0.0);
        EXPECT_DOUBLE_EQ(l.x2, 12000.0);
    }
    // type 1 with the ridge at mid-span: the second part beyond it
    p->taperedValues[1] = 1.0;
    // A ridge position of -1 stands for mid-span, so the parts meet at 12000 / 2 = 6000.
    p->taperedValues[6] = -1.0;
    ASSERT_EQ(gen->GenerateLoads(2, 0, 1), MallinLuonti::Done);
    const auto first = Loads(1), second = Loads(2);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // An end at 6000 on all rows also shows that the 12000 mm loads of the previous call were
    // removed.
    for (const auto& l : first)
        EXPECT_DOUBLE_EQ(l.x2, 6000.0);
    for (const auto& l : second) {
        EXPECT_DOUBLE_EQ(l.x1, 6000.0);
        EXPECT_DOUBLE_EQ(l.x2, 12000.0);
    }
}

// An eccentric force at the column top becomes a force and two moments. 10 kN at 50 mm gives 10000
// x 50 = 500000 Nmm, and at 20 mm 200000 Nmm.
TEST_F(GeneratedLoads, ColumnPointLoadsAtTheTop)
{
    Select(3);
    SetInt(3, 1, 0, 1);
    SetReal(3, 1, 0, 3000.0);
    SetReal(3, 3, 0, 10.0);
    // The remaining loads are cleared so that the three rows all come from the one 10 kN force.
    SetReal(3, 3, 1, 0.0);
    SetReal(3, 3, 3, 0.0);
    SetReal(3, 3, 5, 0.0);
    SetReal(3, 3, 6, 0.0);
    SetReal(3, 3, 7, 50.0);
    SetReal(3, 3, 8, 20.0);
    Generate(3);
    const auto l = Loads(1);
    ASSERT_EQ(l.size(), 3u);
    // The flags show that each of the three directions turned up; the row count alone would also
    // accept the same one three times.
    bool force = false, mz = false, my = false;
    for (const auto& load : l) {
        EXPECT_EQ(load.kind, LoadPoint);
        EXPECT_DOUBLE_EQ(load.x1, 3000.0);
        EXPECT_DOUBLE_EQ(load.x2, 3000.0);
        EXPECT_EQ(load.loadCase, 0);
        if (load.direction == 2) {
            force = true;
            EXPECT_EQ(load.name, "10.00 kN");
            EXPECT_DOUBLE_EQ(load.q1, -10000.0);
        } else if (load.direction == -6) {
            mz = true;
            EXPECT_DOUBLE_EQ(load.q1, -500000.0);
        } else if (load.direction == -5) {
            my = true;
            EXPECT_DOUBLE_EQ(load.q1, 200000.0);  // default sign factors: not negated
        }
    }
    EXPECT_TRUE(force && mz && my);
}

TEST_F(GeneratedLoads, ColumnShippedSetGivesEveryPointLoadAndTheWind)
{
    Select(3);
    Generate(3);
    const auto l = Loads(1);
    // Only direction 2 is counted, which leaves out moment rows that the eccentricities may add.
    int forces = 0;
    for (const auto& load : l)
        forces += load.kind == LoadPoint && load.direction == 2 ? 1 : 0;
    EXPECT_EQ(forces, 3);  // 20, 15 and 10 kN
    const auto wind = std::find_if(l.begin(), l.end(), [](const auto& x) { return x.kind == LoadArea; });
    ASSERT_NE(wind, l.end());
    EXPECT_EQ(wind->name, "0.50 kN/m2");
    EXPECT_EQ(wind->loadCase, 3);
    EXPECT_EQ(wind->direction, -2);
}

TEST_F(GeneratedLoads, DefaultCombinationsRescaledForTheReliabilityClass)
{
    Select(1);
    auto rc3 = List({{103, 3}});
    // The reliability class has to be in place before the load step, which scales the ultimate
    // limit state factors while it fills in the default combinations.
    gen->ApplyParameterList(1, &rc3);
    ASSERT_EQ(gen->BuildGeometry(1), MallinLuonti::Done);
    ASSERT_EQ(gen->GenerateLoads(1, 0, 1), MallinLuonti::Done);
    const KuormaYhdVektori& comb = p->projectLoads.combinations;
    const CSVTiedosto* defaults = p->modelFile.DefaultFile(1);
    ASSERT_NE(defaults, nullptr);
    ASSERT_EQ(comb.rowCount, defaults->GetRowCount(401));
    EXPECT_NEAR(comb.GetFactor(0, 0), 1.485, 1e-12);  // 1.35 x 1.1
    EXPECT_NEAR(comb.GetFactor(1, 2), 1.65, 1e-12);   // 1.5 x 1.1
    EXPECT_NEAR(comb.GetFactor(2, 0), 1.0, 1e-12);    // serviceability stays
    // Without the flag the combinations stay as they are.
    p->projectLoads.combinations.Clear();
    // The third argument is the flag for default combinations. With 0 the cleared table must stay
    // empty although the loads are generated again.
    ASSERT_EQ(gen->GenerateLoads(1, 0, 0), MallinLuonti::Done);
    EXPECT_EQ(p->projectLoads.combinations.rowCount, 0);
}

// Every structure type of the shipped model file gives a whole member.
TEST_F(GeneratedLoads, EveryShippedTypeGivesACompleteMember)
{
    // The file column is the number of the default file whose group 401 holds the combinations for
    // that type and variant; it does not follow the type number.
    const struct {
        int type, variant, file;
    } types[] = {{1, 1, 1}, {2, 1, 2}, {2, 2, 5}, {2, 3, 6}, {3, 1, 3}, {4, 1, 4}};
    for (const auto& t : types) {
        SCOPED_TRACE(testing::Message() << "type " << t.type << " variant " << t.variant);
        Select(t.type, t.variant);
        ASSERT_EQ(p->StructureTypeCode(), gen->TypeCode(t.type));
        Generate(t.type);
        // A second run gives the same project.
        const auto loads = Lines(p->projectLoads), cases = Lines(p->projectLoads.loadCases),
                   combinations = Lines(p->projectLoads.combinations), geometry = Lines(p->geometry);
        Generate(t.type);
        EXPECT_EQ(Lines(p->projectLoads), loads);
        EXPECT_EQ(Lines(p->projectLoads.loadCases), cases);
        EXPECT_EQ(Lines(p->projectLoads.combinations), combinations);
        EXPECT_EQ(Lines(p->geometry), geometry);
        EXPECT_GT(p->geometry.spanLength, 0.0);
        EXPECT_GE(Supports().size(), 1u);
        EXPECT_GT(p->projectLoads.loadCases.rowCount, 0);
        // Type 4 may come without generated loads, but it must still have load cases and
        // combinations.
        if (t.type != 4) {
            EXPECT_FALSE(Loads(1).empty());
        }
        EXPECT_GT(p->projectLoads.combinations.rowCount, 0);
        EXPECT_EQ(p->projectLoads.CountLoadsWithoutCase(), 0);
        // The small allowance at the far end absorbs rounding in the span length; the start gets
        // none.
        for (const auto& l : Loads())
            EXPECT_TRUE(std::isfinite(l.q1) && l.x1 >= 0.0 && l.x2 <= p->geometry.spanLength + 1e-6);
        const CSVTiedosto* defaults = p->modelFile.DefaultFile(t.file);
        ASSERT_NE(defaults, nullptr);
        EXPECT_EQ(p->projectLoads.combinations.rowCount, defaults->GetRowCount(401));
    }
}

} // namespace
