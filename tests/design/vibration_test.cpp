// The floor vibration check: the span variables handed to the sheet, the
// shipped sheet against a hand calculation, and the report lines.
#include "designfixture.h"

#include "DesignServices.h"
#include "ProjectServices.h"
#include "VibrationCheck.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>

using namespace designtest;

namespace {

// A sheet whose checks read back the variables the check sets: check id i
// has the variable as its value (utilisation 1, so every span keeps one row
// per id).
std::vector<std::string> EchoSheet(const std::vector<std::string>& names, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> lines{"[ ==== 2 ==== ]"};
    const std::vector<std::string> all{"Cantilever", "spannumber", "spans", "L", "s", "DeadLoad",
                                       "Lleft",      "Lright",     "Lmm2",  "PointLoadTerm"};
    lines.insert(lines.end(), all.begin(), all.end());
    lines.push_back("[ ==== 13 ==== ]");
    for (std::size_t i = 0; i < all.size(); ++i)
        lines.push_back("-9");
    lines.insert(lines.end(), {"[ ==== 200 ==== ]", "1"});
    const char* groups[] = {"300", "301", "302", "303", "304", "305"};
    for (const char* g : groups) {
        lines.push_back(std::string("[ ==== ") + g + " ==== ]");
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string id = std::to_string(i + 1);
            const std::string g300 = g;
            lines.push_back(g300 == "300" ? id : g300 == "301" ? "1" : g300 == "302" ? names[i]
                            : g300 == "305" ? "2" : "1");
        }
    }
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

struct Floor : DesignProject {
    Floor()
    {
        QELPUU_data& p = *project;
        p.geometry.spacing = 400.0;
        SetDeadLoad(0.49);
    }
    // The sheet's dead load for a total (self weight included) of d kN/m2.
    void SetDeadLoad(double d)
    {
        double w = 0.0;
        project->SelfWeight(w, 0, nullptr);
        project->vibrationSheet.reals = {d - w * 1000.0 / project->geometry.spacing, 0.0, 0.0, 0.0};
    }
    void UseSheet(const std::vector<std::string>& lines)
    {
        project->vibrationSheet.LoadFromStrings(lines);
        project->vibrationSheet.LoadSheetVariables();
    }
    // The value of check id for span k ("no row": NaN).
    double Value(const VarahtelyTulosVektori& t, int k, int id) const
    {
        for (int r = 0; r < t.rowCount; ++r)
            if (t.GetInt(r, 0) == k && t.GetInt(r, 1) == id)
                return t.GetReal(r, 1);
        return std::nan("");
    }
    double Variable(const std::string& name) const
    {
        return project->vibrationSheet.Evaluator().GetVariableValue(name, std::nan(""));
    }
    std::vector<std::string> Notes(int group) const
    {
        std::vector<std::string> out;
        for (int r = 1; r <= project->notes.GetRowCount(group); ++r)
            out.push_back(project->notes.GetRow(group, r));
        return out;
    }
    VarahtelyTulosVektori table{20, 20};
};

} // namespace

// Supports at 0 and 4000 of a 5000 mm member: one supported span, then a
// cantilever of 1000 mm.
TEST(VibrationCheck, SpanVariablesWithACantileverAtTheEnd)
{
    Floor f;
    f.SetSupports({{0.0}, {4000.0}}, 5000.0);
    f.UseSheet(EchoSheet({"Cantilever", "spannumber", "spans", "L", "Lleft", "Lright", "Lmm2"}));
    VibrationCheck(*f.project, &f.table);
    struct Row { int span; double cantilever, spannumber, spans, L, left, right, lmm2; };
    const Row rows[] = {
        {1, 0.0, 1.0, 1.0, 4000.0, 0.0, -1000.0, -1000.0},
        {2, 1.0, 1.0, 1.0, 1000.0, 4000.0, 0.0, -1000.0},
    };
    for (const Row& r : rows) {
        const double expected[] = {r.cantilever, r.spannumber, r.spans, r.L, r.left, r.right, r.lmm2};
        for (int id = 1; id <= 7; ++id)
            EXPECT_DOUBLE_EQ(f.Value(f.table, r.span, id), expected[id - 1]) << "span " << r.span << " id " << id;
    }
}

// 2 Q / L sin^2(pi d / L): 2000 N at mid-span of 4000 mm gives 1.00; a load
// on a support or outside the first load case gives nothing; direction
// code 2 takes the load's shown value (stored downwards as -2000).
TEST(VibrationCheck, PointLoadTerm)
{
    EXPECT_DOUBLE_EQ(PointLoadTerm(2000.0, 2000.0, 0.0, 4000.0), 1.0);
    // at the quarter point: 2 x 2000 / 4000 x sin^2(pi / 4) = 0.5
    EXPECT_NEAR(PointLoadTerm(2000.0, 1000.0, 0.0, 4000.0), 0.5, 1e-12);
    EXPECT_EQ(PointLoadTerm(2000.0, 0.0, 0.0, 4000.0), 0.0);
    EXPECT_EQ(PointLoadTerm(-2000.0, 2000.0, 0.0, 4000.0), 0.0);
    EXPECT_EQ(PointLoadTerm(2000.0, 2000.0, 4000.0, 4000.0), 0.0);

    Floor f;
    const int c0 = f.AddUniformCase("G", 0, 0.0);
    const int c1 = f.AddUniformCase("Q", 2, 0.0);
    KuormaVektori& loads = f.project->projectLoads;
    loads.AddLoad("P", c0, LoadPoint, 1, LocationAlongMember, 0, 2000.0, 2000.0, 2000.0, 2000.0);
    loads.AddLoad("on support", c0, LoadPoint, 1, LocationAlongMember, 0, 5000.0, 5000.0, 0.0, 0.0);
    loads.AddLoad("other case", c1, LoadPoint, 1, LocationAlongMember, 0, 5000.0, 5000.0, 2000.0, 2000.0);
    f.UseSheet(EchoSheet({"PointLoadTerm"}));
    VibrationCheck(*f.project, &f.table);
    EXPECT_DOUBLE_EQ(f.Value(f.table, 1, 1), 1.0);

    loads.AddLoad("downwards", c0, LoadPoint, 2, LocationAlongMember, 0, -2000.0, -2000.0, 2000.0, 2000.0);
    VibrationCheck(*f.project, &f.table);
    EXPECT_DOUBLE_EQ(f.Value(f.table, 1, 1), 2.0);
}

// The dead load handed to the sheet: a negative one becomes 0.10; a member
// without spacing adds no self weight (and no division by zero).
TEST(VibrationCheck, DeadLoadOfTheSheet)
{
    Floor f;
    f.UseSheet(EchoSheet({"DeadLoad"}));
    f.project->vibrationSheet.reals[0] = -0.3;
    VibrationCheck(*f.project, &f.table);
    EXPECT_DOUBLE_EQ(f.Value(f.table, 1, 1), 0.10);

    // With the self weight w [N/mm] of the 45 x 195 member, 400 mm apart:
    // w x 1000 / 400 kN/m2 more.
    double w = 0.0;
    f.project->SelfWeight(w, 0, nullptr);
    ASSERT_GT(w, 0.0);
    f.project->vibrationSheet.reals[0] = 0.5;
    VibrationCheck(*f.project, &f.table);
    EXPECT_NEAR(f.Value(f.table, 1, 1), 0.5 + w * 1000.0 / 400.0, 0.005);
    f.project->geometry.spacing = 0.0;
    VibrationCheck(*f.project, &f.table);
    EXPECT_DOUBLE_EQ(f.Value(f.table, 1, 1), 0.5);
}

// The shipped sheet: C24 45 x 220 at 400 mm, L = 4.0 m, dead load 0.49 kN/m2
// with the self weight.
//   (EI)l = 11000 x 45 x 220^3 / 12 = 4.3923e11 N mm2 = 439,230 N m2, / 0.4 m
//         = 1,098,075 N m2/m;
//   m = 490 / 9.81 = 49.95 kg/m2 (50 kg/m2 to the sheet's two decimals);
//   f1 = pi / (2 x 4.0^2) x sqrt(1,098,075 / 49.95) = 0.098175 x 148.27 = 14.556 Hz
//        (14.55 Hz at m = 50 kg/m2), above 8 Hz: U = 100 x 8 / 14.556 = 55.0 %;
//   v limit = 100^(14.556 x 0.01 - 1) = 0.01945 m/(N s2).
TEST(VibrationCheck, ShippedSheetAgainstTheHandCalculation)
{
    Floor f;
    f.project->profiles.Clear();
    f.project->profiles.AddRowFromText("R;1;1;45.0;220.0;0;0;0;0;0;0;0;0");
    f.project->profiles.activeRow = 0;
    f.SetDeadLoad(0.49);
    VibrationCheck(*f.project, &f.table);
    EXPECT_NEAR(f.Variable("EIl"), 1098075.0, 0.5);
    EXPECT_NEAR(f.Variable("mass"), 490.0 / 9.81, 1e-5);
    EXPECT_NEAR(f.Variable("f1"), 14.55, 0.01);
    EXPECT_NEAR(f.Value(f.table, 1, 1), 14.556, 0.001);
    const double f1 = 3.14159265358979 / 32.0 * std::sqrt(1098075.0 / (490.0 / 9.81));
    EXPECT_NEAR(f.Value(f.table, 1, 1), f1, 1e-5);
    EXPECT_NEAR(f.Variable("vlim"), std::pow(100.0, f1 * 0.01 - 1.0), 1e-6);
    ASSERT_EQ(f.table.rowCount, 3);
    for (int r = 0; r < 3; ++r)
        if (f.table.GetInt(r, 1) == 1) {
            EXPECT_NEAR(f.table.GetReal(r, 0), 100.0 * 8.0 / f1, 0.001);
            EXPECT_EQ(f.table.GetReal(r, 2), 8.0);
            EXPECT_EQ(f.table.GetInt(r, 2), 2);  // decimals of the result line
        }
    // w / F with the load distribution of the UK annex and the deck of the
    // sheet (18 mm, 4930 N/mm2): (EI)b = 4930 x 1000 x 18^3 / 12 = 2.39598e9 N mm2/m,
    // kdist = 0.38 - 0.08 ln(14 x 2.39598e9 / 400^4) = 0.38 - 0.08 x 0.27026 = 0.35838;
    // w = 0.35838 x 1000 x (4000^3 / (48 x 4.3923e11) + 4000 / (4 GA)) mm/kN
    //   = 0.35838 x (3.0356 + 4e6 / (4 GA)).
    const double GA = f.Variable("GAbeam");
    ASSERT_GT(GA, 0.0);
    EXPECT_NEAR(f.Variable("kdist"), 0.35838, 0.00001);
    EXPECT_NEAR(f.Value(f.table, 1, 2), 0.35838 * (3.03563 + 4.0e6 / (4.0 * GA)), 0.0002);
    // v with B = l: n40 = (((40 / 14.556)^2 - 1) x 1,098,075 / 2,395.98)^0.25
    //   = (6.5516 x 458.30)^0.25 = 7.4024;
    // v = 4 (0.4 + 0.6 x 7.4024) / (49.95 x 4 x 4 + 200) = 0.019381 m/(N s2),
    // 99.1 % of 0.019549.
    EXPECT_NEAR(f.Variable("n40"), 7.4024, 0.0005);
    EXPECT_NEAR(f.Value(f.table, 1, 3), 0.019381, 0.000002);
    // The report lines: f1 first, with its marker.
    const auto report = f.Notes(102);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "Fundamental frequency f1 =\t14.56 Hz");
    EXPECT_EQ(f.Notes(104)[0], "1");
    EXPECT_TRUE(f.Notes(105).empty());
}

// The sheet's own results are saved as it computed them and read back, of
// whatever size: a stiff short floor, C24 45 x 245 at 400 mm, l = 0.25 m,
// dead load 0.49 kN/m2:
//   (EI)l = 11000 x 45 x 245^3 / 12 N mm2 / 0.4 m = 1,516,569 N m2/m;
//   m = 490 / 9.81 = 49.949 kg/m2;
//   f1 = pi / (2 x 0.25^2) x sqrt(1,516,569 / 49.949) = 4,379.33 Hz;
//   vlim = 100^(4,379.33 x 0.01 - 1) = 10^85.587, saved with its 86 digits.
// A file of such a floor was once refused on opening ("lies outside the
// numbers the program works with").
TEST(VibrationCheck, AComputedValueOfAnySizeIsSavedAndOpensAgain)
{
    Floor f;
    f.project->profiles.Clear();
    f.project->profiles.AddRowFromText("R;1;1;45.0;245.0;0;0;0;0;0;0;0;0");
    f.project->profiles.activeRow = 0;
    f.SetSupports({{0.0}, {250.0}}, 250.0);
    f.SetDeadLoad(0.49);
    VibrationCheck(*f.project, &f.table);
    const double f1 = f.Variable("f1");
    EXPECT_NEAR(f1, 4379.33, 0.01);
    const double vlim = f.Variable("vlim");
    EXPECT_NEAR(std::log10(vlim), 2.0 * (f1 * 0.01 - 1.0), 1e-9);
    EXPECT_GT(vlim, 1e85);

    testutil::TempDir dir;
    ASSERT_EQ(f.project->SaveInputFile(dir.file("floor.s01"), 0), 0);
    std::string message;
    ASSERT_EQ(f.project->LoadInputFile(dir.file("floor.s01"), &message), 0) << message;
    EXPECT_EQ(f.Variable("vlim"), vlim);
    ASSERT_EQ(f.project->SaveInputFile(dir.file("again.s01"), 0), 0);
    // The sheet's variables (group 604) are saved again as they were.
    const auto variables = [](const std::string& text) {
        const std::size_t from = text.find("[ ==== 604 ==== ]");
        return from == std::string::npos ? std::string() : text.substr(from, text.find("[ ====", from + 1) - from);
    };
    const std::string saved = variables(testutil::readAll(dir.file("floor.s01")));
    EXPECT_NE(saved.find("\nvlim;" + num::fixed(vlim, 6) + "\n"), std::string::npos) << saved;
    EXPECT_EQ(variables(testutil::readAll(dir.file("again.s01"))), saved);
}

// The sheet computes with the values the member holds: a spacing of many
// digits, loads of three decimals. Saved, opened and designed again, the
// member gives the same frequency to the bit, and its second save writes
// the same bytes. The sheet was once handed s with one decimal and the
// loads with two, and the file's rounded dead load was taken back as the
// member's: 72.81 Hz became 72.76 Hz and "DeadLoad;7.98" became 7.99.
TEST(VibrationCheck, ASavedMemberOpensToTheSameFrequencyAndSavesTheSameBytes)
{
    Floor f;
    f.project->profiles.Clear();
    f.project->profiles.AddRowFromText("R;1;1;70.0;245.0;0;0;0;0;0;0;0;0");
    f.project->profiles.activeRow = 0;
    const double spacing = 49.76035513205952;
    f.project->geometry.spacing = spacing;
    f.SetSupports({{0.0}, {4500.0}}, 4500.0);
    f.project->vibrationSheet.reals = {0.387, 0.125, 1.875, 0.3};
    double w = 0.0;
    f.project->SelfWeight(w, 0, nullptr);
    ASSERT_GT(w, 0.0);
    VibrationCheck(*f.project, &f.table);
    // As held: s, the loads, and the dead load with the self weight spread
    // over the spacing.
    EXPECT_EQ(f.Variable("s"), spacing);
    EXPECT_EQ(f.Variable("DeadLoad"), 0.387 + w * 1000.0 / spacing);
    EXPECT_EQ(f.Variable("PartLoad"), 0.125);
    EXPECT_EQ(f.Variable("LiveLoad"), 1.875);
    EXPECT_EQ(f.Variable("L"), 4500.0);
    const double f1 = f.Value(f.table, 1, 1);
    // m = (0.387 + 0.125 + w / s) x 1000 / 9.81 kg/m2
    EXPECT_NEAR(f.Variable("mass"), (0.387 + 0.125 + w * 1000.0 / spacing) * 1000.0 / 9.81, 1e-6);

    testutil::TempDir dir;
    ASSERT_EQ(f.project->SaveInputFile(dir.file("first.s01"), 0), 0);
    std::string message;
    ASSERT_EQ(f.project->LoadInputFile(dir.file("first.s01"), &message), 0) << message;
    EXPECT_EQ(f.project->vibrationSheet.reals[1], 0.125);
    EXPECT_EQ(f.project->vibrationSheet.reals[2], 1.875);
    VibrationCheck(*f.project, &f.table);
    EXPECT_EQ(f.Value(f.table, 1, 1), f1);
    EXPECT_EQ(f.Variable("DeadLoad"), 0.387 + w * 1000.0 / spacing);
    ASSERT_EQ(f.project->SaveInputFile(dir.file("second.s01"), 0), 0);
    // (The section's row number, group 802, is that of the library file the
    // opening reads, where the fixture's library holds the section alone.)
    const auto withoutSectionRow = [](std::string text) {
        const std::size_t from = text.find("[ ==== 802 ==== ]");
        return from == std::string::npos ? text : text.erase(from, text.find("[ ====", from + 1) - from);
    };
    EXPECT_EQ(withoutSectionRow(testutil::readAll(dir.file("second.s01"))),
              withoutSectionRow(testutil::readAll(dir.file("first.s01"))));
}

// The floor's mass is its permanent load over g: the dead load with the
// member's self weight, and the finishes and partitions (EN 1995-1-1 7.3.3
// takes the floor unloaded, with its self weight and the other permanent
// actions). The mass once left the finishes out: f1 stayed 14.05 Hz for 0,
// 0.5 and 1.5 kN/m2, and a floor below 8 Hz passed.
// C24 70 x 245 at 600 mm, l = 4.2 m, dead load 0.5 kN/m2 besides the self
// weight w = 420 kg/m3 x 9.81 m/s2 x 0.07 m x 0.245 m = 0.070661 kN/m,
// w / 0.6 m = 0.117769 kN/m2: the sheet's dead load 0.617769 kN/m2.
//   (EI)l = 11000 x 70 x 245^3 / 12 N mm2 / 0.6 m = 943,643 N m2 / 0.6 m
//         = 1,572,738 N m2/m;  pi / (2 l^2) = pi / 35.28 = 0.0890474;
//   f1 = pi / (2 l^2) sqrt((EI)l / m), m = (0.617769 + finishes) x 1000 / 9.81:
//   finishes 0:   m =  62.973 kg/m2, f1 = 0.0890474 x sqrt(24,974.6) = 14.072 Hz;
//   finishes 0.5: m = 113.942 kg/m2, f1 = 0.0890474 x sqrt(13,803.0) = 10.462 Hz;
//   finishes 1.5: m = 215.879 kg/m2, f1 = 0.0890474 x sqrt( 7,285.3) =  7.601 Hz,
//                 below 8 Hz: the floor needs a special investigation.
TEST(VibrationCheck, MassHoldsTheFinishesAndPartitions)
{
    struct Case {
        double finishes;  // kN/m2
        double mass;      // kg/m2, by hand
        double f1;        // Hz, by hand
        bool below8;
    };
    const Case cases[] = {{0.0, 62.973, 14.072, false}, {0.5, 113.942, 10.462, false}, {1.5, 215.879, 7.601, true}};
    for (const auto& c : cases) {
        Floor f;
        f.project->profiles.Clear();
        f.project->profiles.AddRowFromText("R;1;1;70.0;245.0;0;0;0;0;0;0;0;0");
        f.project->profiles.activeRow = 0;
        f.project->geometry.spacing = 600.0;
        f.SetSupports({{0.0}, {4200.0}}, 4200.0);
        double w = 0.0;
        f.project->SelfWeight(w, 0, nullptr);
        EXPECT_NEAR(w, 0.070661, 0.000001) << "N/mm";
        f.project->vibrationSheet.reals = {0.5, c.finishes, 2.0, 0.3};
        VibrationCheck(*f.project, &f.table);
        EXPECT_NEAR(f.Variable("EIl"), 1572738.0, 1.0);
        EXPECT_NEAR(f.Variable("mass"), c.mass, 0.001) << c.finishes;
        EXPECT_NEAR(f.Value(f.table, 1, 1), c.f1, 0.001) << c.finishes;
        EXPECT_EQ(!f.Notes(105).empty(), c.below8) << c.finishes;
    }
}

// A heavy floor of two spans: f1 below 8 Hz in both. The error note goes
// once to notes 101 and once to 105, not again for the second span; the
// design run's switches bring it to the design-rule messages.
TEST(VibrationCheck, ErrorNoteOncePerCall)
{
    Floor f;
    f.SetSupports({{0.0}, {4000.0}, {8000.0}}, 8000.0);
    f.project->vibrationSheet.reals[0] = 5.0;  // m = 509.7 kg/m2: f1 = 0.098 x 46.4 = 4.6 Hz
    VibrationCheck(*f.project, nullptr);
    EXPECT_EQ(f.table.rowCount, 0);
    const auto errors = f.Notes(105);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("special investigation"), std::string::npos);
    const auto notes = f.Notes(101);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), errors[0]), 1);

    f.project->SetDesignCheckServices(MakeDesignCheckServices());
    f.project->coldSettings.vibrationCheckOn = 1;
    f.project->coldSettings.slsDesign = 1;
    MessageLines errorBox, noteBox;
    int errorCount = 0;
    CollectDesignRuleMessages(*f.project, errorBox, noteBox, nullptr, &errorCount);
    EXPECT_EQ(std::count(errorBox.lines.begin(), errorBox.lines.end(), errors[0]), 1);
}

// A check that would repeat the last one exactly (the same values into the
// same sheet, whose variables read as they read to it) writes that check's
// table rows and notes again without evaluating; a sheet that carries a
// value from one check to the next, or another input, makes it evaluate.
TEST(VibrationCheck, RepeatStandsInOnlyForTheSameValuesAndVariables)
{
    const std::vector<std::string> carry{"[ ==== 1 ==== ]", "count", "[ ==== 31 ==== ]", "0",
                                         "[ ==== 201 ==== ]", "count", "[ ==== 211 ==== ]", "count + 1",
                                         "[ ==== 221 ==== ]", "a note", "[ ==== 222 ==== ]", "1"};
    const struct {
        const char* what;
        std::vector<std::string> checks;
        std::vector<std::string> extra;
        double spacing;  // of the second check
        double first, second;  // check 1 of span 1 in the two checks
        bool standsIn;
    } cases[] = {
        // L = 4000 mm both times
        {"the same values", {"L"}, {"[ ==== 221 ==== ]", "a note", "[ ==== 222 ==== ]", "1"}, 400.0, 4000.0, 4000.0,
         true},
        // s: 400 then 600 mm
        {"another spacing", {"s"}, {}, 600.0, 400.0, 600.0, false},
        // count: 0 + 1, then 1 + 1
        {"a value carried over", {"count"}, carry, 400.0, 1.0, 2.0, false},
    };
    for (const auto& c : cases) {
        Floor f;
        f.SetSupports({{0.0}, {4000.0}}, 4000.0);
        f.UseSheet(EchoSheet(c.checks, c.extra));
        VibrationCheck(*f.project, &f.table);
        EXPECT_DOUBLE_EQ(f.Value(f.table, 1, 1), c.first) << c.what;
        const auto notes = f.Notes(101);
        const auto* first = f.project->lastVibrationCheck.get();
        f.project->geometry.spacing = c.spacing;
        VibrationCheck(*f.project, &f.table);
        EXPECT_DOUBLE_EQ(f.Value(f.table, 1, 1), c.second) << c.what;
        EXPECT_EQ(f.Notes(101), notes) << c.what;
        EXPECT_EQ(f.project->lastVibrationCheck.get() == first, c.standsIn) << c.what;
    }
}

// Report lines with decimals from the sheet: more than 15 are taken as 15,
// a negative count shows no value.
TEST(VibrationCheck, ReportLineDecimals)
{
    EXPECT_EQ(VibrationReportLine("a", 1.0 / 3.0, 40), "a\t0.333333333333333");
    EXPECT_EQ(VibrationReportLine("a", 1.0 / 3.0, -1), "a\t");
    EXPECT_EQ(VibrationReportLine("a", 2.5, 0), "a\t2");

    Floor f;
    f.UseSheet(EchoSheet({"L"}, {"[ ==== 231 ==== ]", "L =", "[ ==== 232 ==== ]", "L/3", "[ ==== 233 ==== ]",
                                 "99", "[ ==== 234 ==== ]", "1"}));
    VibrationCheck(*f.project, &f.table);
    ASSERT_EQ(f.Notes(102).size(), 1u);
    EXPECT_EQ(f.Notes(102)[0], "L =\t1333.333333333333258");
    EXPECT_EQ(f.Notes(104)[0], "0");
}
