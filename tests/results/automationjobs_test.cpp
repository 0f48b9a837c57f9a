// The calculation and query jobs of an automation call on a project over a
// copy of the shipped data: the member a call sets up, the items and the
// error lines the queries answer.
#include "AutomationJobs.h"
#include "CheckNames.h"
#include "CheckRecords.h"
#include "CSVTiedosto.h"
#include "DesignSearch.h"
#include "DesignResultText.h"
#include "LisaOsatVektori.h"
#include "MallinLuonti.h"
#include "ModelReset.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "StopRequest.h"
#include "TextSection.h"
#include "resultsfixture.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace resultstest;

namespace {

struct CallRun {
    Project project;
    MallinLuonti generator{project.p.get()};
    AutomationJobs jobs{*project, generator};
    CSVTiedosto call;

    explicit CallRun(const std::string& groups)
    {
        call.LoadFromStrings(Lines("VELTRANO DATA EXCHANGE\n1\n1\n" + groups + "[ ==== 999 ==== ]\n"));
    }
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = text.find('\n', start);
            out.push_back(text.substr(start, end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    }
    std::vector<std::string> Rows(int group) const
    {
        std::vector<std::string> rows;
        for (int r = 1; r <= call.GetRowCount(group); ++r)
            rows.push_back(call.GetRow(group, r));
        return rows;
    }
};

// A floor beam of C24 45 x 245 over 4200 mm, with extra keys of the data group.
std::string FloorBeam(const std::string& extra, int group = 101)
{
    return "[ ==== " + std::to_string(group) + " ==== ]\n1=1\n50=C24\n51=45x245\n101=1\n111=4200\n131=600\n" + extra;
}

std::string Fixed(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

bool HasLine(const std::vector<std::string>& rows, const std::string& prefix)
{
    for (const auto& r : rows)
        if (r.rfind(prefix, 0) == 0)
            return true;
    return false;
}

} // namespace

TEST(AutomationJobs, StructureTypeKeyTakesTheWholeTypesOneToFourOnly)
{
    struct Case {
        const char* value;
        int type;
        bool refused;
    };
    // A fraction, a type outside 1..4 or a text is refused with an error
    // line; the type stays and nothing is designed.
    const Case cases[] = {{"3", 3, false},  {"3.0", 3, false}, {"2.9", 1, true}, {"5", 1, true},
                          {"0.5", 1, true}, {"x", 1, true},    {"", 1, true}};
    for (const Case& c : cases) {
        CallRun run(std::string("[ ==== 101 ==== ]\n1=") + c.value + "\n");
        run.project->structureType = 1;
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        EXPECT_EQ(run.project->structureType, c.type) << c.value;
        EXPECT_EQ(HasLine(run.jobs.errors, "1\t=Key 1: the value \"" + std::string(c.value) + "\""), c.refused)
            << c.value << testing::PrintToString(run.jobs.errors);
        EXPECT_EQ(run.jobs.notGenerated != 0, c.refused) << c.value;
    }
}

TEST(AutomationJobs, JobHundredReadsTheGroupItsValueNames)
{
    CallRun run(FloorBeam("21=From 150\n", 150) + "[ ==== 101 ==== ]\n21=From 101\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 100, "150"));
    EXPECT_EQ(run.project->geometry.memberName, "From 150");
    EXPECT_DOUBLE_EQ(run.project->geometry.spacing, 600.0);
    EXPECT_FALSE(run.jobs.CalculationJob(run.call, 99, ""));
}

// The query group is answered in place; the list items add their rows;
// error lines follow the items, and a second query repeats them.
TEST(AutomationJobs, QueriesAnswerItemsListsAndErrorLines)
{
    {
        CallRun run(FloorBeam("") + "[ ==== 301 ==== ]\n3\n7\n8\n60\n99\n");
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        run.jobs.Calculate();
        ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
        const auto rows = run.Rows(301);
        ASSERT_GE(rows.size(), 7u) << testing::PrintToString(rows);
        EXPECT_EQ(rows[0], "3\t= 45x245");
        EXPECT_EQ(rows[1], "7\t= 600.0");
        EXPECT_EQ(rows[3], "60\t= GENERATED");
        EXPECT_EQ(rows[4], "99");  // not an item: left as it was
        // Item 60 added one row per support (two on a one-span floor beam).
        EXPECT_EQ(rows[5].rfind("61\t= ", 0), 0u) << rows[5];
        EXPECT_EQ(rows[6].rfind("62\t= ", 0), 0u) << rows[6];
    }

    // An unknown material is refused (key 50) and, with 161 = 2, also
    // reported by error line 301; no member is designed.
    CallRun run(FloorBeam("161=2\n") + "[ ==== 301 ==== ]\n3\n7\n8\n60\n99\n");
    run.call.SetRow(101, 2, "50=NoSuchWood");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    run.jobs.Calculate();
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    const auto rows = run.Rows(301);
    ASSERT_GE(rows.size(), 8u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[3], "60\t= NOT GENERATED");
    EXPECT_EQ(rows[4], "99");
    EXPECT_EQ(rows[5], "301\t=Material not found! (NoSuchWood)");
    EXPECT_EQ(rows[6].rfind("50\t=Key 50: the material \"NoSuchWood\" is not in the material table; key 50 is the "
                            "material: one of C16, C18, C22, C24",
                            0),
              0u)
        << rows[6];
    EXPECT_EQ(rows[7].rfind("304\t=", 0), 0u) << rows[7];

    // A second query (group 302 is missing: it takes group 3000) copies the
    // whole list again, the first query's lines with its own.
    run.call.AddGroup(3000);
    run.call.AddRow(3000, "3");
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 302, "", 1));
    const auto second = run.Rows(302);
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0], "3\t= 45x245");
    EXPECT_EQ(second[1], "301\t=Material not found! (NoSuchWood)");
    // The item, the three lines of the first query and the second's own 304.
    EXPECT_EQ(second.size(), 1 + (rows.size() - 5) + 1) << testing::PrintToString(second);
}

// The profile check: keys 141-146 give the wanted height and width with
// their modes, 163 the plies; the section is 45 x 245 with one ply.
TEST(AutomationJobs, ProfileCheckReportsASectionThatMissesTheWantedSize)
{
    struct Case {
        const char* keys;
        bool reported;
    };
    const Case cases[] = {
        {"142=1\n141=245\n", false},  // exact height, met
        {"142=1\n141=300\n", true},   // exact height, missed
        {"142=2\n141=300\n", false},  // at most 300 high, met
        {"142=2\n141=300\n145=250\n", true},  // at least 250 high
        {"144=1\n143=45\n", false},
        {"144=2\n143=40\n", true},
        {"163=1\n", false},  // one ply wanted, met
    };
    for (const Case& c : cases) {
        CallRun run(FloorBeam(c.keys) + "[ ==== 301 ==== ]\n3\n");
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        // The generator's own size filter may choose another row: set the
        // checked section back.
        run.project->sectionFamily = 1;
        run.project->profiles.activeRow = run.project->profiles.FindByName("45x245");
        ASSERT_TRUE(run.project->profiles.HasSection()) << c.keys;
        ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
        EXPECT_EQ(HasLine(run.Rows(301), "302\t="), c.reported) << c.keys << testing::PrintToString(run.Rows(301));
    }
}

TEST(AutomationJobs, NotGeneratedAndBboMaterial)
{
    CallRun notGenerated(FloorBeam("102=3\n161=1\n") + "[ ==== 301 ==== ]\n11\n20\n");
    ASSERT_TRUE(notGenerated.jobs.CalculationJob(notGenerated.call, 101, ""));
    EXPECT_EQ(notGenerated.jobs.Calculate(), 0);
    ASSERT_TRUE(notGenerated.jobs.QueryJob(notGenerated.call, 301, "", 1));
    const auto rows = notGenerated.Rows(301);
    ASSERT_EQ(rows.size(), 3u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "11\t= 999.0");
    EXPECT_EQ(rows[1], "20\t= NOT GENERATED");
    EXPECT_EQ(rows[2].rfind("304\t=", 0), 0u) << rows[2];

    // A "bbo..." material keeps its error lines out of the answer, though
    // the list holds them.
    CallRun bbo(FloorBeam("161=2\n") + "[ ==== 301 ==== ]\n1\n");
    bbo.call.SetRow(101, 2, "50=bboUnknown");
    ASSERT_TRUE(bbo.jobs.CalculationJob(bbo.call, 101, ""));
    ASSERT_TRUE(bbo.jobs.QueryJob(bbo.call, 301, "", 1));
    EXPECT_EQ(bbo.Rows(301).size(), 1u);
    EXPECT_FALSE(bbo.jobs.errors.empty());
}

// A member made by a calculation job but not designed (no job 1) has no
// utilisation: item 11 answers 999.0, never the 0.0 of its cleared results,
// the lists generate no rows of zeros, a result row asked for stays as it was,
// and line 305 says why. Designed, the same query answers the design and
// the line is gone.
TEST(AutomationJobs, AMemberNotDesignedAnswers999AndSaysWhy)
{
    CallRun run(FloorBeam("") + "[ ==== 301 ==== ]\n11\n20\n21\n[ ==== 302 ==== ]\n11\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    ASSERT_EQ(run.jobs.notGenerated, 0);
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    const auto rows = run.Rows(301);
    ASSERT_EQ(rows.size(), 4u) << testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "11\t= 999.0");
    EXPECT_EQ(rows[1], "20\t= NOT GENERATED");
    EXPECT_EQ(rows[2], "21");
    EXPECT_EQ(rows[3], std::string("305\t=") + AutomationJobs::NotDesignedText);

    run.jobs.Calculate();
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 302, "", 1));
    const auto designed = run.Rows(302);
    ASSERT_GE(designed.size(), 1u);
    EXPECT_EQ(designed[0], "11\t= " + Fixed(run.project->TotalUtilisation()));
    EXPECT_GT(run.project->TotalUtilisation(), 0.0);
    EXPECT_FALSE(HasLine(designed, "305\t=")) << testing::PrintToString(designed);
}

// Job 701 on an empty group lists the model items and answers them: the
// one-span floor beam of 4200 mm has no cantilevers and two supports.
TEST(AutomationJobs, ModelItemsOfTheGeneratedFloorBeam)
{
    CallRun run(FloorBeam("21=Beam B1\n") + "[ ==== 700 ==== ]\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    run.jobs.ModelItems(run.call, "");
    const auto rows = run.Rows(700);
    auto answerOf = [&](const std::string& item) {
        for (const auto& r : rows)
            if (r.rfind(item + "\t= ", 0) == 0)
                return r.substr(item.size() + 3);
        return std::string("(none)");
    };
    EXPECT_EQ(answerOf("1"), "1");
    EXPECT_EQ(answerOf("21"), "(none)");  // not in the standard list
    EXPECT_EQ(answerOf("110"), "0.0");
    EXPECT_EQ(answerOf("111"), "4200.0");
    EXPECT_EQ(answerOf("120"), "0.0");
    EXPECT_NE(answerOf("122"), "(none)");
    EXPECT_EQ(answerOf("131"), "600.0");
    EXPECT_EQ(answerOf("161"), "2");
    // A given list is answered as it is.
    run.call.AddGroup(710);
    run.call.AddRow(710, "21");
    run.call.AddRow(710, "999");
    run.jobs.ModelItems(run.call, "710");
    EXPECT_EQ(run.Rows(710), (std::vector<std::string>{"21\t= Beam B1", "999"}));
}

// A line of a query or model-item group holds an item number, a whole
// number as a call writes it, or one answered already ("7\t= 600.0"): a
// line that does not is named with its group and why, and stays as
// written; blank lines are passed over.
TEST(AutomationJobs, ItemLinesThatAreNoWholeNumberAreNamedAndStay)
{
    CallRun run(FloorBeam("21=Beam B1\n") + "[ ==== 301 ==== ]\n3\n11x\n3.5\n\n7\t= 1.0\n21abc\n" +
                "[ ==== 710 ==== ]\nabc\n21\n1e999\n");
    std::vector<std::string> told;
    run.jobs.jobError = [&told](int code, const std::string& message) {
        told.push_back(std::to_string(code) + "\t=" + message);
    };
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    run.jobs.Calculate();
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    const auto rows = run.Rows(301);
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 6),
              (std::vector<std::string>{"3\t= 45x245", "11x", "3.5", "", "7\t= 600.0", "21abc"}));
    run.jobs.ModelItems(run.call, "710");
    EXPECT_EQ(run.Rows(710), (std::vector<std::string>{"abc", "21\t= Beam B1", "1e999"}));
    const std::string notNumber =
        "is not a number (give the number alone, without a unit and without blanks inside it)";
    const std::string tail = "; a line holds an item number, a whole number; the line stays as written.";
    EXPECT_EQ(told, (std::vector<std::string>{
                        "301\t=Job 301 answers no item for line 2 of group 301 of the call: \"11x\" " + notNumber + tail,
                        "301\t=Job 301 answers no item for line 3 of group 301 of the call: \"3.5\" is not a whole "
                        "number" + tail,
                        "301\t=Job 301 answers no item for line 6 of group 301 of the call: \"21abc\" " + notNumber +
                            tail,
                        "701\t=Job 701 answers no item for line 1 of group 710 of the call: \"abc\" " + notNumber + tail,
                        "701\t=Job 701 answers no item for line 3 of group 710 of the call: \"1e999\" " + notNumber +
                            tail}));
}

// The roof items: a purlin (roof variant 2) lies level with its section
// tilted by the roof pitch, so item 151 answers the generator's pitch and
// item 152 the tilt; a tapered beam adds its shape, items 800-805.
TEST(AutomationJobs, ModelItemsOfRoofMembers)
{
    struct Case {
        const char* what;
        int roofVariant;  // 0: the floor beam as generated
        std::vector<std::pair<std::string, std::string>> answers;  // (item, answer); "(none)" not listed
    };
    const Case cases[] = {
        {"floor beam", 0, {{"151", "0.0"}, {"152", "0.0"}, {"800", "(none)"}}},
        {"purlin on a roof of 20 degrees", 2, {{"1", "5"}, {"151", "20.0"}, {"152", "20.0"}}},
        {"tapered beam", 3,
         {{"1", "6"}, {"800", "2"}, {"801", "75.0"}, {"802", "500.0"}, {"803", "500.0"}, {"804", "1500.0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallRun run(FloorBeam("") + "[ ==== 700 ==== ]\n");
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        QELPUU_data& p = *run.project;
        if (c.roofVariant > 0) {
            // A roof beam whose generator holds a pitch of 20 degrees; a
            // purlin lies level with its section tilted by the pitch.
            p.structureType = 2;
            p.roofVariant = c.roofVariant;
            // The purlin's three parameter sets start at row 12 of the model
            // file's table; the pitch is real 0 of the second set.
            const int set2 = 13;
            ASSERT_GT(p.modelFile.paramReals.rowCount, set2);
            std::vector<double> r(p.modelFile.paramReals.Row(set2)->reals);
            r[0] = 20.0;
            p.modelFile.paramReals.SetRow(set2, nullptr, r, nullptr);
            p.geometry.pitchAngle = c.roofVariant == 2 ? 0.0 : 20.0;
            p.geometry.tilt = c.roofVariant == 2 ? 20.0 : 0.0;
        }
        run.jobs.ModelItems(run.call, "");
        const auto rows = run.Rows(700);
        auto answerOf = [&](const std::string& item) {
            for (const auto& r : rows)
                if (r.rfind(item + "\t= ", 0) == 0)
                    return r.substr(item.size() + 3);
            return std::string("(none)");
        };
        for (const auto& [item, answer] : c.answers)
            EXPECT_EQ(answerOf(item), answer) << item << " " << testing::PrintToString(rows);
        if (run.project->StructureTypeCode() == 6) {
            // No x for H2 given: half the span.
            EXPECT_EQ(answerOf("805"), Fixed(run.project->geometry.spanLength / 2.0)) << testing::PrintToString(rows);
        }
    }
}

// The second data group (code + 100, or the group key 61 names): notes rows
// and the cantilever factors of the design settings.
TEST(AutomationJobs, KeyedLinesOfTheSecondGroup)
{
    struct Case {
        const char* what;
        std::string groups;
        int secondGroup;
    };
    const Case cases[] = {
        {"group code + 100", FloorBeam("") + "[ ==== 201 ==== ]\n", 201},
        {"group named by key 61", FloorBeam("61=250\n") + "[ ==== 250 ==== ]\n", 250},
    };
    for (const Case& c : cases) {
        CallRun run(c.groups);
        run.call.AddRow(c.secondGroup, "153=1.5");
        run.call.AddRow(c.secondGroup, "154=1.8");
        run.call.AddRow(c.secondGroup, "511=A note from the call");
        run.call.AddRow(c.secondGroup, "no key here");
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        const MitoitusAsetukset& s = run.project->coldSettings;
        EXPECT_DOUBLE_EQ(s.cantileverFactor, 1.5) << c.what;
        EXPECT_DOUBLE_EQ(s.cantileverFactor1, 1.8) << c.what;
        EXPECT_DOUBLE_EQ(s.cantileverFactor2, 1.5) << c.what;
        const int notes = run.project->notes.GetRowCount(511);
        ASSERT_GE(notes, 1) << c.what;
        EXPECT_EQ(run.project->notes.GetRow(511, notes), "A note from the call") << c.what;
    }
}

namespace {

// The answer of item in rows ("(none)" when not answered).
std::string AnswerOf(const std::vector<std::string>& rows, const std::string& item)
{
    for (const auto& r : rows)
        if (r.rfind(item + "\t= ", 0) == 0)
            return r.substr(item.size() + 3);
    return "(none)";
}

// The floor beam of FloorBeam with the loads of the end-to-end call: dead
// 0.5, partition 0.5 and imposed 2.0 kN/m2, deflection and vibration checks
// off, so that bending governs.
std::string LoadedFloorBeam(const std::string& extra)
{
    return FloorBeam("201=0.5\n202=0.5\n204=2.0\n504=0\n505=0\n" + extra);
}

} // namespace

// Hangers named by a call hang both supports of the floor beam (the sample
// library through its alias) and job 11 chooses them. The hanger side by
// hand: the sample "46x250" carries 14.00 kN downwards; with kmod 0.8 and
// gamma M 1.3 (Material001.dat group 223) Qd = 0.8 x 14000 / 1.3 = 8615 N;
// the reaction w L / 2 = 2.6713 x 4200 / 2 = 5610 N (w of the end-to-end
// call) gives 65.1 %.
TEST(AutomationJobs, HangersNamedByTheCallAreChosenAndAnswered)
{
    CallRun run(LoadedFloorBeam("70=Sample hangers\n71=Sample hanger 46x250\n72=sample HANGER 46x250\n") +
                "[ ==== 301 ==== ]\n11\n100\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    EXPECT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
    EXPECT_TRUE(run.jobs.hangersRequested);
    // Both supports hang: no bearing width any more.
    const RakenneVektori& g = run.project->geometry;
    for (int r = 0; r < g.rowCount; ++r) {
        if (g.GetInt(r, 0) == RakenneVektori::Support) {
            EXPECT_EQ(g.GetReal(r, 1), 0.0) << "row " << r;
        }
    }

    ASSERT_TRUE(run.jobs.ChooseHangers());
    run.jobs.Calculate();
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    const auto rows = run.Rows(301);
    EXPECT_EQ(AnswerOf(rows, "100"), "GENERATED");
    // Name; partial-factor row; filter; type text.
    EXPECT_EQ(AnswerOf(rows, "101"), "Sample hanger 46x250;1;0;1");
    EXPECT_EQ(AnswerOf(rows, "102"), "Sample hanger 46x250;1;0;1");
    const double Qd = 0.8 * 14000.0 / 1.3;
    const double selfWeight = 45.0 * 245.0 * 420e-9 * 9.81;
    const double w = 1.35 * (selfWeight + 0.5 * 0.6) + 1.35 * 0.5 * 0.6 + 1.5 * 2.0 * 0.6;
    char hangerSide[32];
    std::snprintf(hangerSide, sizeof hangerSide, "%.1f;", 100.0 * w * 4200.0 / 2.0 / Qd);
    ASSERT_STREQ(hangerSide, "65.1;");
    EXPECT_EQ(AnswerOf(rows, "121").rfind(hangerSide, 0), 0u) << AnswerOf(rows, "121");
    // Item 11 is the highest of the member's total and the hangers'.
    const double hanger = std::stod(AnswerOf(rows, "111"));
    EXPECT_GE(hanger, 65.0);
    char total[32];
    std::snprintf(total, sizeof total, "%.1f", std::max(run.project->TotalUtilisation(), hanger));
    EXPECT_EQ(AnswerOf(rows, "11"), total);
}

// Hangers that cannot be found: an unknown library (310), an unknown hanger
// (311 + support), or a hanger given by its values, which is added.
TEST(AutomationJobs, HangerErrorsAndHangersGivenByValues)
{
    struct Case {
        const char* what;
        std::string keys;
        std::string error;  // "" for none
        std::string hanger1;
    };
    const Case cases[] = {
        // An unknown library is also refused by key: no member is designed,
        // so no hanger is answered.
        {"unknown library", "70=No such library\n71=Hanger X\n", "310\t=Hanger database not found! (No such library)",
         "(none)"},
        {"unknown hanger", "70=Sample hangers\n71=Hanger X\n", "311\t=Hanger not found! (Hanger X)", "?"},
        {"hanger by values", "70=Sample hangers\n71=Hanger X\n441=2\n451=12\n461=0\n", "", "Hanger X;-1;-1;-1"},
    };
    for (const Case& c : cases) {
        CallRun run(LoadedFloorBeam(c.keys) + "[ ==== 301 ==== ]\n101\n");
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        run.jobs.ChooseHangers();
        ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
        const auto rows = run.Rows(301);
        EXPECT_EQ(AnswerOf(rows, "101"), c.hanger1) << c.what;
        if (c.error.empty())
            EXPECT_FALSE(HasLine(rows, "31")) << c.what << testing::PrintToString(rows);
        else
            EXPECT_TRUE(HasLine(rows, c.error)) << c.what << testing::PrintToString(rows);
        EXPECT_EQ(HasLine(rows, "70\t=Key 70: the hanger library \"No such library\" is not a library of the data"),
                  c.hanger1 == "(none)")
            << c.what << testing::PrintToString(rows);
    }
}

// A hanger library whose alias names a file that the data folder lacks (a
// file removed after the start) is refused naming the alias's row and that
// file, or what lies at its name where that is no file or no library; the
// aliases the refusal of an unknown name offers are those whose files are
// there.
TEST(AutomationJobs, HangerAliasOfAMissingFileIsRefusedNamingTheFile)
{
    const struct {
        const char* name;
        std::string told;
    } cases[] = {
        {"Gone hangers", "70\t=Key 70: the hanger library \"Gone hangers\" is the alias of group 201 row 2 of "
                         "automation001.dat for the file \"gone_hangers.h04\", which is not in the data folder; the "
                         "member is not calculated."},
        {"Pipe hangers", "70\t=Key 70: the hanger library \"Pipe hangers\" is the alias of group 201 row 3 of "
                         "automation001.dat for the file \"pipe_hangers.h04\", which was not read: it is a named pipe "
                         "(FIFO), not a file, so nothing was read from it; the member is not calculated."},
        {"No such library", "70\t=Key 70: the hanger library \"No such library\" is not a library of the data; key "
                            "70 is a hanger library: one of the aliases of group 201 of automation001.dat (Sample "
                            "hangers, Users); the member is not calculated."},
        {"Users", "70\t=Key 70: the hanger library \"Users\" is the alias of group 201 row 4 of automation001.dat "
                  "for the file \"User_Hangers.h04\", which was not read: its content is no library: line 2 holds a "
                  "NUL byte (character code 0), so it was not read; the member is not calculated."},
    };
    for (const auto& c : cases) {
        CallRun run(LoadedFloorBeam(std::string("70=") + c.name + "\n71=Hanger X\n") + "[ ==== 301 ==== ]\n101\n");
        run.project->automationNames.AddRow(201, "Gone hangers;gone_hangers.h04");
        run.project->automationNames.AddRow(201, "Pipe hangers;pipe_hangers.h04");
        run.project->automationNames.AddRow(201, "Users;User_Hangers.h04");
        ASSERT_EQ(::mkfifo(run.project.dir.file("EC5_EN/pipe_hangers.h04").c_str(), 0600), 0);
        // The user's own library damaged by a NUL byte: a file there, not read.
        const std::string users = run.project.dir.file("EC5_EN/User_Hangers.h04");
        ASSERT_EQ(textfile::writeAtomic(users, "// own\n" + std::string("a\0b\n", 4) + testutil::readAll(users)), 0);
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
        const auto rows = run.Rows(301);
        EXPECT_TRUE(HasLine(rows, c.told)) << c.name << testing::PrintToString(rows);
    }
}

// The searches of jobs 13 and 14 on the loaded floor beam, bending governing
// (W fm,d = 6.6489e6 Nmm, see the hanger test for w):
//   span: w L^2 / 8 <= W fm,d gives L <= 4462 mm; the floor beam's search
//         steps (model001.dat P491-P493: 1000..20000 by 100) -> 4400
//   spacing: w(s) = 1.35 g0 + (1.35 x 0.5 + 1.35 x 0.5 + 1.5 x 2.0) 1e-3 s
//            <= 8 W fm,d / 4200^2 = 3.0154 N/mm gives s <= 679 mm; the
//            steps (P451-P453: 300..1200 by 50) -> 650
TEST(AutomationJobs, SearchesFindTheLargestSpanAndSpacingWorkedByHand)
{
    const double W = 45.0 * 245.0 * 245.0 / 6.0 * 0.8 * 24.0 / 1.3;
    const double g0 = 45.0 * 245.0 * 420e-9 * 9.81;
    const double w = 1.35 * (g0 + 0.5 * 0.6) + 1.35 * 0.5 * 0.6 + 1.5 * 2.0 * 0.6;
    ASSERT_NEAR(std::sqrt(8.0 * W / w), 4462.0, 1.0);
    ASSERT_NEAR((8.0 * W / (4200.0 * 4200.0) - 1.35 * g0) / 4.35e-3, 679.0, 1.0);

    CallRun span(LoadedFloorBeam(""));
    ASSERT_TRUE(span.jobs.CalculationJob(span.call, 101, ""));
    EXPECT_EQ(span.jobs.FindLargestSpan(), 1);
    EXPECT_DOUBLE_EQ(span.project->geometry.SpanLength(1), 4400.0);

    CallRun spacing(LoadedFloorBeam(""));
    ASSERT_TRUE(spacing.jobs.CalculationJob(spacing.call, 101, ""));
    EXPECT_EQ(spacing.jobs.FindLargestSpacing(), 1);
    EXPECT_DOUBLE_EQ(spacing.project->geometry.spacing, 650.0);

    // A member that was not generated is never searched.
    CallRun notGenerated(LoadedFloorBeam("102=3\n161=1\n"));
    ASSERT_TRUE(notGenerated.jobs.CalculationJob(notGenerated.call, 101, ""));
    EXPECT_EQ(notGenerated.jobs.FindLargestSpacing(), 0);
    EXPECT_DOUBLE_EQ(notGenerated.project->geometry.spacing, 600.0);
}

// The span search sets every span to the length it tries, so a member whose
// spans are not all of one length (an overhang counts as a span) is no
// member for it: the window offers no span search, and a call's job 13 (and
// job 401, which searches the span of every profile) is refused with an
// error line that names the spans, the member left as it was, never turned
// into another member. The floor beam of 4,200 mm with an end overhang of
// 1,200 mm: spans 4,200 and 1,200 mm.
TEST(AutomationJobs, SpanSearchRefusesAMemberWhoseSpansDiffer)
{
    CallRun run(LoadedFloorBeam("120=1200\n") + "[ ==== 400 ==== ]\nspan line\n");
    std::vector<std::string> told;
    run.jobs.jobError = [&told](int code, const std::string& message) {
        told.push_back(std::to_string(code) + "\t=" + message);
    };
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    const RakenneVektori& g = run.project->geometry;
    ASSERT_EQ(g.SpanCount(), 2);
    EXPECT_DOUBLE_EQ(g.spanLength, 5400.0);
    EXPECT_NE(designsearch::SpanSearchRefusal(*run.project), "");

    EXPECT_EQ(run.jobs.FindLargestSpan(), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "13\t=Job 13 is not run: the span search sets every span of the member to the one length it "
                       "tries, an overhang too, so it takes only a member whose spans are all of one length, and the "
                       "spans of this member are 4200 and 1200 mm (the window offers no span search for it); the "
                       "member is as it was.");
    EXPECT_DOUBLE_EQ(g.spanLength, 5400.0);
    EXPECT_DOUBLE_EQ(g.SpanLength(1), 4200.0);
    EXPECT_DOUBLE_EQ(g.SpanLength(2), 1200.0);

    told.clear();
    run.jobs.TemplateLine(run.call, 401, "");
    EXPECT_EQ(run.call.GetRowCount(401), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("401\t=Job 401 is not run: the span search sets every span", 0), 0u) << told[0];
    EXPECT_DOUBLE_EQ(g.spanLength, 5400.0);

    // Two spans of one length are searched as before.
    CallRun equal("[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n101=2\n111=3000\n112=3000\n131=600\n");
    ASSERT_TRUE(equal.jobs.CalculationJob(equal.call, 101, ""));
    ASSERT_EQ(equal.project->geometry.SpanCount(), 2);
    EXPECT_EQ(designsearch::SpanSearchRefusal(*equal.project), "");

    // A trial of the user's own structure moves only its end support: the
    // same two spans as such a member are refused, one span is searched.
    equal.project->structureType = 4;  // the user's own structure
    EXPECT_EQ(designsearch::SpanSearchRefusal(*equal.project),
              "the span search moves only the end support of a member of the user's own structure, so it takes "
              "only such a member of one span, and this member has 2 spans (the window offers no span search for "
              "it)");
    CallRun one("[ ==== 101 ==== ]\n1=1\n50=C24\n51=45x245\n111=3000\n131=600\n");
    ASSERT_TRUE(one.jobs.CalculationJob(one.call, 101, ""));
    ASSERT_EQ(one.project->geometry.SpanCount(), 1);
    one.project->structureType = 4;
    EXPECT_EQ(designsearch::SpanSearchRefusal(*one.project), "");
}

// A call's notes rows (keys 501-599 of the keyed model lines) that look like
// group headers stay notes rows of their group, kept as the input file
// writes text rows, and are saved and opened again as given.
TEST(AutomationJobs, ANoteOfACallThatLooksLikeAGroupHeaderStaysANote)
{
    const std::string first = "[ ==== 5 ==== ] Hall", last = "[ ==== 999 ==== ] end";
    CallRun run(LoadedFloorBeam("") + "[ ==== 201 ==== ]\n501=" + first + "\n561=" + last + "\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    const CSVTiedosto& notes = run.project->notes;
    EXPECT_FALSE(notes.HasGroup(5));
    ASSERT_EQ(notes.GetRowCount(501), 1);
    ASSERT_EQ(notes.GetRowCount(561), 1);
    EXPECT_EQ(CSVTiedosto::RowText(notes.GetRow(501, 1)), first);
    EXPECT_EQ(CSVTiedosto::RowText(notes.GetRow(561, 1)), last);
    const std::string file = run.project.dir.file("notes.s01");
    ASSERT_EQ(run.project->SaveInputFile(file, 1), 0);
    QELPUU_data again(run.project.dir.file("veltrano"), 0);
    std::string message;
    ASSERT_EQ(again.LoadInputFile(file, &message), 0) << message;
    ASSERT_EQ(again.notes.GetRowCount(501), 1);
    EXPECT_EQ(CSVTiedosto::RowText(again.notes.GetRow(501, 1)), first);
    ASSERT_EQ(again.notes.GetRowCount(561), 1);
    EXPECT_EQ(CSVTiedosto::RowText(again.notes.GetRow(561, 1)), last);
}

// A search job that a request to end stops (jobs 2, 13, 14 and 401, each
// putting the member back) leaves its job not done, which the job loop asks
// once after the job; a search that runs to its end leaves it done.
TEST(AutomationJobs, ASearchARequestToEndStopsLeavesItsJobNotDone)
{
    for (const int code : {2, 13, 14, 401}) {
        for (const bool request : {false, true}) {
            SCOPED_TRACE(testing::Message() << "job " << code << (request ? ", request to end" : ""));
            CallRun run(LoadedFloorBeam("") + "[ ==== 400 ==== ]\nspan line\n");
            ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
            const double spacing = run.project->geometry.spacing;
            if (request)
                stoprequest::SetCheck([] { return true; });
            switch (code) {
            case 2: run.jobs.FindFirstSuitableProfile(); break;
            case 13: run.jobs.FindLargestSpan(); break;
            case 14: run.jobs.FindLargestSpacing(); break;
            default: run.jobs.TemplateLine(run.call, 401, ""); break;
            }
            stoprequest::SetCheck(nullptr);
            EXPECT_EQ(run.jobs.TakeSearchStopped(), request);
            EXPECT_FALSE(run.jobs.TakeSearchStopped());  // asked once
            if (request) {
                EXPECT_DOUBLE_EQ(run.project->geometry.spacing, spacing);
            }
        }
    }
}

// Load models (jobs 51 and 711): model n of loadmodels.dat gives the load
// cases of group n + 300 and the combinations of group n + 400; job 51 also
// takes a file named by the call (model 1 of it). Job 712 removes the loads.
TEST(AutomationJobs, LoadModelsReplaceTheLoadCasesAndCombinations)
{
    struct Case {
        int code;
        std::string value;
        bool replaced;
        int cases;              // load cases afterwards
        const char* firstCase;  // name of the first
    };
    const Case cases[] = {
        {711, "2", true, 3, "Permanent load"},  // roof: G, snow, wind
        {711, "3", true, 4, "Permanent load"},  // column: G, imposed, snow, wind
        {51, "1", true, 2, "Permanent load"},   // floor: G, imposed
        // A value the job check takes as a whole number is that model, never
        // a file of its name.
        {51, "2.0", true, 3, "Permanent load"},
        {711, " 3 ", true, 4, "Permanent load"},
        {51, "own/models.dat", true, 1, "Own case"},
        {51, "own/missing.dat", false, -1, nullptr},
        {711, "x", false, -1, nullptr},
    };
    for (const Case& c : cases) {
        CallRun run(LoadedFloorBeam(""));
        std::filesystem::create_directories(run.project.dir.file("own"));
        run.project.dir.write("own/models.dat", "[ ==== 301 ==== ]\nOwn case;0;0;-1;-1;0;1;1;1;0;0;0;0;0;0;0\n"
                                                "[ ==== 401 ==== ]\nLC1;0;1;1;0.000;0.000\nLC1;0;0;0;1.350;0.000\n");
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        KuormaVektori& loads = run.project->projectLoads;
        const int casesBefore = loads.loadCases.rowCount;
        EXPECT_EQ(run.jobs.LoadModel(c.code, c.value, run.project.dir.path()), c.replaced) << c.value;
        if (!c.replaced) {
            EXPECT_EQ(loads.loadCases.rowCount, casesBefore) << c.value;
            continue;
        }
        EXPECT_EQ(JobValueProblem(c.code, c.value), "") << c.value;
        ASSERT_EQ(loads.loadCases.rowCount, c.cases) << c.value;
        EXPECT_STREQ(loads.loadCases.GetText(0, 0), c.firstCase) << c.value;
        EXPECT_GT(loads.combinations.rowCount, 0) << c.value;
        // No load is left on a case the new tables do not have.
        for (int r = 0; r < loads.rowCount; ++r)
            EXPECT_LT(loads.GetInt(r, LoadCaseCol), loads.loadCases.rowCount) << c.value;
    }
    CallRun run(LoadedFloorBeam(""));
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    ASSERT_GT(run.project->projectLoads.rowCount, 0);
    run.jobs.RemoveLoads(712);
    EXPECT_EQ(run.project->projectLoads.rowCount, 0);
    EXPECT_GT(run.project->projectLoads.loadCases.rowCount, 0);
}

// A load-model file that is not read changes no table and is told once, by
// its name and in the words of every reader: job 51 for a file of any kind
// it names, job 711 for a data folder's loadmodels.dat that is there but no
// file to read (a missing one empties the tables, as always).
TEST(AutomationJobs, LoadModelTellsAFileItDidNotRead)
{
    CallRun run("");
    std::vector<std::string> told;
    run.jobs.jobError = [&told](int code, const std::string& message) {
        told.push_back(std::to_string(code) + "\t=" + message);
    };
    const std::string own = run.project.dir.file("own");
    std::filesystem::create_directories(own);
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    KuormaVektori& loads = run.project->projectLoads;
    const int casesBefore = loads.loadCases.rowCount;
    const int combinationsBefore = loads.combinations.rowCount;
    ASSERT_GT(casesBefore, 0);
    for (const auto& c : testutil::MakeUnreadEntries(own, "load-model file")) {
        SCOPED_TRACE(c.name);
        told.clear();
        const std::string value = "own/" + c.name;
        EXPECT_FALSE(run.jobs.LoadModel(51, value, run.project.dir.path()));
        EXPECT_EQ(told, std::vector<std::string>{"51\t=Job 51: no load model is loaded: the load-model file \"" +
                                                 value + "\" was not read: " + c.why +
                                                 " The load cases and combinations stay as they were."});
        EXPECT_EQ(loads.loadCases.rowCount, casesBefore);
        EXPECT_EQ(loads.combinations.rowCount, combinationsBefore);
    }

    // The data folder's file, by its path there.
    const std::string shipped = run.project.dir.file("EC5_EN/loadmodels.dat");
    ASSERT_TRUE(std::filesystem::remove(shipped));
    ASSERT_EQ(::mkfifo(shipped.c_str(), 0600), 0);
    for (const int code : {51, 711}) {
        told.clear();
        EXPECT_FALSE(run.jobs.LoadModel(code, "2", run.project.dir.path()));
        const std::string job = std::to_string(code);
        EXPECT_EQ(told, std::vector<std::string>{job + "\t=Job " + job +
                                                 ": no load model is loaded: the load-model file \"" + shipped +
                                                 "\" was not read: it is a named pipe (FIFO), not a file, so nothing "
                                                 "was read from it. The load cases and combinations stay as they "
                                                 "were."});
        EXPECT_EQ(loads.loadCases.rowCount, casesBefore);
    }
    // Nothing there: job 711 empties the tables without a word.
    ASSERT_TRUE(std::filesystem::remove(shipped));
    told.clear();
    EXPECT_FALSE(run.jobs.LoadModel(711, "2", run.project.dir.path()));
    EXPECT_TRUE(told.empty()) << testing::PrintToString(told);
    EXPECT_EQ(loads.loadCases.rowCount, 0);
    EXPECT_EQ(loads.combinations.rowCount, 0);
}

// Jobs 731-740 copy a call group into the wizard-step store, 721-730 back
// into a call group; jobs 211 and 213 answer file aliases of group 221.
TEST(AutomationJobs, WizardStepsAndFileAliases)
{
    CallRun run("[ ==== 710 ==== ]\nstep a\nstep b\n[ ==== 711 ==== ]\nold\n[ ==== 720 ==== ]\nMy models\nnone\n");
    run.jobs.ExchangeWizardSteps(run.call, 733, "710");
    EXPECT_EQ(run.project->extraInputGroups.GetRowCount(3), 2);
    run.jobs.ExchangeWizardSteps(run.call, 723, "711");
    EXPECT_EQ(run.Rows(711), (std::vector<std::string>{"step a", "step b"}));
    run.jobs.ExchangeWizardSteps(run.call, 723, "");  // no group: ignored
    EXPECT_EQ(run.Rows(711).size(), 2u);

    // An alias of group 221 that names an existing data file answers 1.
    run.project->automationNames.AddRow(221, "My models;loadmodels.dat");
    run.jobs.FileAliases(run.call, 211, "720");
    EXPECT_EQ(run.Rows(720), (std::vector<std::string>{"1", "0"}));
    // Job 213 removes a resolving alias and answers 0 for it.
    run.call.SetRow(720, 1, "My models");
    run.call.SetRow(720, 2, "none");
    run.jobs.FileAliases(run.call, 213, "720");
    EXPECT_EQ(run.Rows(720), (std::vector<std::string>{"0", "1"}));
    run.call.SetRow(720, 1, "My models");
    run.jobs.FileAliases(run.call, 211, "720");
    EXPECT_EQ(run.Rows(720)[0], "0");
}

// An alias list that the start could not read (here a named pipe) leaves
// the jobs and keys that look names up in it without them: each says so,
// naming the list and why. Jobs 211 and 213 answer every row as an alias
// that names no file (0; 1, not removed), job 212 loads no body, and a
// hanger library (key 70) or a material (key 50) that only the list could
// name is refused with the reason.
TEST(AutomationJobs, JobsAndKeysOfAnAliasListNotReadSaySo)
{
    const std::string lookups = "[ ==== 720 ==== ]\nMy models\nnone\n";
    CallRun run(LoadedFloorBeam("70=Sample hangers\n71=Hanger X\n") + "[ ==== 102 ==== ]\n1=1\n50=Mine\n" + lookups);
    const std::string list = run.project.dir.file("EC5_EN/automation001.dat");
    ASSERT_TRUE(std::filesystem::remove(list));
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    run.project->LoadLanguageFiles();
    const std::string unread =
        "the alias list \"" + list + "\" was not read: it is a named pipe (FIFO), not a file, so nothing was read "
        "from it.";
    std::vector<std::string> told;
    run.jobs.jobError = [&told](int code, const std::string& message) {
        told.push_back(std::to_string(code) + "\t=" + message);
    };
    const struct {
        int job;
        std::vector<std::string> rows;
        std::string told;
    } cases[] = {
        {211, {"0", "0"}, "211\t=Job 211 finds no alias, so each row answers 0: " + unread},
        {212, {"My models", "none"}, "212\t=Job 212 finds no alias, so the answer holds no file's lines: " + unread},
        {213, {"1", "1"}, "213\t=Job 213 finds no alias, so none is removed and each row answers 1: " + unread},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        told.clear();
        run.call.SetRow(720, 1, "My models");
        run.call.SetRow(720, 2, "none");
        run.jobs.FileAliases(run.call, c.job, "720");
        EXPECT_EQ(run.Rows(720), c.rows);
        EXPECT_EQ(told, std::vector<std::string>{c.told});
        EXPECT_TRUE(run.jobs.answerBody.empty());
    }
    std::string bare = unread;
    bare.pop_back();
    EXPECT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    EXPECT_TRUE(HasLine(run.jobs.errors, "70\t=Key 70: the hanger library \"Sample hangers\" is not a library of the "
                                         "data; key 70 is a hanger library: one of the aliases of group 201 of "
                                         "automation001.dat (none); " + bare + "; the member is not calculated."))
        << testing::PrintToString(run.jobs.errors);
    EXPECT_TRUE(run.jobs.CalculationJob(run.call, 102, ""));
    EXPECT_TRUE(HasLine(run.jobs.errors, "50\t=Key 50: the material \"Mine\" is not in the material table; key 50 "
                                         "is the material: one of "))
        << testing::PrintToString(run.jobs.errors);
    EXPECT_NE(run.jobs.errors.back().find(", or a material name of group 101 of automation001.dat; " + bare +
                                          "; the member is not calculated."),
              std::string::npos)
        << run.jobs.errors.back();
}

// Job 212 takes the lines of the file an alias of group 221 names as the
// answer body. A file that is there but is not read (past the bound, a named
// pipe, a folder, a link to a device) gives no lines and an error line that
// names the file, the alias's row and what the file is; a file that is not
// there gives no lines and no error line, as before. A refused file leaves
// the body an earlier job 212 loaded.
TEST(AutomationJobs, Job212TellsAnAliasFileThatIsNotRead)
{
    CallRun run("[ ==== 720 ==== ]\nSmall\n");
    std::vector<std::string> told;
    run.jobs.jobError = [&told](int code, const std::string& message) {
        told.push_back(std::to_string(code) + "\t=" + message);
    };
    const std::string data = run.project.dir.file("EC5_EN");
    std::string twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += "line " + std::to_string(i) + "\n";
    run.project.dir.write("EC5_EN/small.dat", twelve);
    const std::string big = run.project.dir.write("EC5_EN/big.dat", "");
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(textfile::MostFileBytes) + 1), 0);
    ASSERT_EQ(::mkfifo((data + "/fifo.dat").c_str(), 0600), 0);
    std::filesystem::create_directory(data + "/folder.dat");
    std::filesystem::create_symlink("/dev/zero", data + "/zero.dat");
    const struct {
        const char* alias;
        const char* file;
        std::string why;  // "" when no error line
    } cases[] = {
        {"Small", "small.dat", ""},
        {"Big", "big.dat",
         "it is 8388609 bytes long, more than any answer file can be (at most 8388608 bytes, 8 MiB), so it was not "
         "read."},
        {"Fifo", "fifo.dat", "it is a named pipe (FIFO), not a file, so nothing was read from it."},
        {"Folder", "folder.dat", "it is a folder, not a file, so nothing was read from it."},
        {"Zero", "zero.dat",
         "it is a symbolic link to \"/dev/zero\", a character device, not a file, so nothing was read from it."},
        {"Gone", "gone.dat", ""},
    };
    for (const auto& c : cases)
        run.project->automationNames.AddRow(221, std::string(c.alias) + ";" + c.file);
    const int firstRow = run.project->automationNames.GetRowCount(221) - static_cast<int>(std::size(cases)) + 1;
    int row = firstRow;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        told.clear();
        run.jobs.answerBody = {"earlier body"};
        run.call.SetRow(720, 1, c.alias);
        run.jobs.FileAliases(run.call, 212, "720");
        if (std::string(c.alias) == "Small") {
            EXPECT_EQ(run.jobs.answerBody.size(), 12u);
            EXPECT_EQ(run.jobs.answerBody.back(), "line 12");
        } else {
            EXPECT_EQ(run.jobs.answerBody, std::vector<std::string>{"earlier body"});
        }
        if (c.why.empty())
            EXPECT_TRUE(told.empty()) << testing::PrintToString(told);
        else
            EXPECT_EQ(told, std::vector<std::string>{"212\t=The answer holds no line of the file \"" + data + "/" +
                                                     c.file + "\" that the alias \"" + c.alias +
                                                     "\" names (automation001.dat group 221 row " +
                                                     std::to_string(row) + "): " + c.why});
        ++row;
    }
}

// A keyed member line with a negative angle mirrors the member: the hanger
// and library given for support entry 1 go to the last support. A second
// library takes the next slot, which the support then names.
TEST(AutomationJobs, MirroredImportHangsTheLastSupport)
{
    CallRun run(LoadedFloorBeam("70=Sample hangers\n71=Sample hanger 46x250\n81=Users\n") +
                "[ ==== 201 ==== ]\n102=4200;-5;600\n");
    run.project->automationNames.AddRow(201, "Users;User_Hangers.h04");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    EXPECT_TRUE(run.jobs.mirrored);
    EXPECT_EQ(run.jobs.supportLibrary[0], 1);
    EXPECT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
    const RakenneVektori& g = run.project->geometry;
    std::vector<int> supports;
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, 0) == RakenneVektori::Support)
            supports.push_back(r);
    ASSERT_EQ(supports.size(), 2u);
    EXPECT_GT(g.GetReal(supports.front(), 1), 0.0);  // rests on its bearing
    EXPECT_EQ(g.GetReal(supports.back(), 1), 0.0);   // hangs
    EXPECT_EQ(g.GetReal(supports.back(), 3), 1.0);   // in the second library
}

// Job 2 searches the library from its first row (the single sections by
// height, then width: ... 45 x 195, 70 x 195, 95 x 195, 45 x 220 ...). With
// 3.0 kN/m2 imposed load, by hand (C24, kmod 0.8, gamma M 1.3: fm,d = 14.77
// N/mm2; w = 1.35 (g0 + 0.3) + 1.35 x 0.3 + 1.5 x 3.0 x 0.6, g0 the self
// weight b h 420e-9 x 9.81; M = w 4200^2 / 8):
//   70 x 195: M = 7.907e6 Nmm against W fm,d = 6.552e6 Nmm, fails
//   95 x 195: g0 = 0.0763 N/mm, w = 3.6130 N/mm, M = 7.967e6 Nmm against
//             W fm,d = 95 x 195^2 / 6 x 14.77 = 8.892e6 Nmm: 89.6 %, passes
TEST(AutomationJobs, FirstSuitableProfileWorkedByHand)
{
    const double fmd = 0.8 * 24.0 / 1.3;
    auto utilisation = [&](double b, double h) {
        const double g0 = b * h * 420e-9 * 9.81;
        const double w = 1.35 * (g0 + 0.3) + 1.35 * 0.3 + 1.5 * 3.0 * 0.6;
        return 100.0 * (w * 4200.0 * 4200.0 / 8.0) / (b * h * h / 6.0 * fmd);
    };
    ASSERT_GT(utilisation(45.0, 195.0), 100.0);
    ASSERT_GT(utilisation(70.0, 195.0), 100.0);
    const double total = utilisation(95.0, 195.0);
    ASSERT_NEAR(total, 89.6, 0.05);

    CallRun run(FloorBeam("201=0.5\n202=0.5\n204=3.0\n504=0\n505=0\n") + "[ ==== 301 ==== ]\n3\n11\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    EXPECT_EQ(run.jobs.FindFirstSuitableProfile(), 1);
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    const auto rows = run.Rows(301);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "3\t= 95x195");
    char expected[32];
    std::snprintf(expected, sizeof expected, "11\t= %.1f", total);
    EXPECT_EQ(rows[1], expected);
}

// Job 400 fills a template line with the member's values; job 401 fills it
// once for every section of the library, each at the largest span found for
// it (45 x 245: 4400 mm, see the search test).
TEST(AutomationJobs, TemplateLinesForTheMemberAndForEverySection)
{
    CallRun run(LoadedFloorBeam("") + "[ ==== 400 ==== ]\n#NAME#;#LENGTH\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    run.jobs.TemplateLine(run.call, 400, "");
    EXPECT_EQ(run.Rows(401), (std::vector<std::string>{"45x245;4200"}));
    run.jobs.TemplateLine(run.call, 401, "1");
    const auto rows = run.Rows(401);
    ASSERT_EQ(static_cast<int>(rows.size()), 1 + run.project->profiles.rowCount);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "45x245;4400"), rows.end()) << testing::PrintToString(rows);
}

// The placement rules of holes and notches give error lines 341 and 342: a
// large rectangular hole 50 mm from the support breaks them, a small round
// one at mid span does not.
TEST(AutomationJobs, HoleThatBreaksThePlacementRulesGivesErrorLine341)
{
    struct Case {
        const char* hole;
        bool reported;
    };
    const Case cases[] = {{"101=H1;2;50;150;150;122", true}, {"101=H1;1;2100;20;20;122", false}};
    for (const Case& c : cases) {
        CallRun run(LoadedFloorBeam("") + "[ ==== 201 ==== ]\n" + c.hole + "\n[ ==== 301 ==== ]\n3\n");
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        ASSERT_EQ(run.project->holes.rowCount, 1) << c.hole;
        ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
        EXPECT_EQ(HasLine(run.Rows(301), "341\t="), c.reported) << c.hole << testing::PrintToString(run.Rows(301));
        EXPECT_FALSE(HasLine(run.Rows(301), "342\t=")) << c.hole;
    }
}

// A value the member cannot take is refused, never replaced by a default:
// each gives an error line naming the key and the value, item 11 answers
// 999.0 as for a model not generated, and no result row of another member
// (the default span) is answered.
TEST(AutomationJobs, ValuesThatAreNoNumberOrOutOfRangeAreRefusedNeverReplaced)
{
    struct Case {
        int row;  // row of group 101 replaced: 3 profile, 5 span, 6 spacing
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {5, "111=5400mm", "111\t=Key 111: the value \"5400mm\" is not a number"},
        {5, "111=4,200", "111\t=Key 111: the value \"4,200\" is ambiguous"},
        {5, "111=4 200", "111\t=Key 111: the value \"4 200\" is not a number"},
        {5, "111=nan", "111\t=Key 111: the value \"nan\" is not a number"},
        {5, "111=1e308", "111\t=Key 111: the value \"1e308\" lies outside"},
        {5, "111=-4200", "111\t=Key 111: the value \"-4200\" lies below 100"},
        {5, "111=0", "111\t=Key 111: the value \"0\" lies below 100"},
        {5, "111=1e9", "111\t=Key 111: the value \"1e9\" lies above 100000"},
        {5, "111=", "111\t=Key 111: the value \"\" is not a number"},
        {6, "131=-600", "131\t=Key 131: the value \"-600\" lies below 10"},
        {6, "131=NaN", "131\t=Key 131: the value \"NaN\" is not a number"},
        {3, "51=70x999", "51\t=Key 51: the profile \"70x999\" is not in the section library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CallRun run(FloorBeam("") + "[ ==== 301 ==== ]\n3\n11\n21\n20\n");
        run.call.SetRow(101, c.row, c.line);
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        EXPECT_EQ(run.jobs.Calculate(), 0);
        ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
        const auto rows = run.Rows(301);
        ASSERT_GE(rows.size(), 5u) << testing::PrintToString(rows);
        EXPECT_EQ(rows[1], "11\t= 999.0");
        EXPECT_EQ(rows[2], "21");  // no result of the default member
        EXPECT_EQ(rows[3], "20\t= NOT GENERATED");
        EXPECT_TRUE(HasLine(rows, c.error)) << testing::PrintToString(rows);
    }

    // The same member with good values is designed; a decimal comma is read
    // as a decimal point.
    for (const char* good : {"111=5400", "111=5400.0", "111=5400,0"}) {
        CallRun run(FloorBeam("") + "[ ==== 301 ==== ]\n11\n321\n");
        run.call.SetRow(101, 5, good);
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        run.jobs.Calculate();
        ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
        EXPECT_DOUBLE_EQ(run.project->geometry.spanLength, 5400.0) << good;
        // Designed (at 5400 mm the 45x245 joist's floor is below 8 Hz, so
        // the vibration rule ends the design with its reason, not a default).
        EXPECT_TRUE(HasLine(run.Rows(301), "321\t=45x245: utilisation =")) << good
                                                                            << testing::PrintToString(run.Rows(301));
        EXPECT_FALSE(HasLine(run.jobs.errors, "111\t=")) << good << testing::PrintToString(run.jobs.errors);
    }
}

TEST(AutomationJobs, TotalWithoutResultSaysWhy)
{
    // A hole as large as in the test above breaks the hole placement rules:
    // the total is 999 % and the line says why, naming the first rule broken.
    CallRun run(LoadedFloorBeam("") + "[ ==== 201 ==== ]\n101=H1;2;50;150;150;122\n[ ==== 301 ==== ]\n11\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    EXPECT_EQ(run.jobs.Calculate(), 0);
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    const auto rows = run.Rows(301);
    const bool told = std::any_of(rows.begin(), rows.end(), [](const std::string& r) {
        return r.rfind("321\t=", 0) == 0 && r.find("999.0") != std::string::npos &&
               r.find("No result: a placement rule of a hole or notch is broken (Hole 1: The hole is closer to "
                      "the support face than the section height (lv >= h)).") != std::string::npos;
    });
    EXPECT_TRUE(told) << ::testing::PrintToString(rows);
}

// A member that designs nothing (its hole breaks a placement rule), or is
// not designed yet, answers none of the forces, checks and reactions of the
// member designed before it: the rows of a member not designed stay as asked
// (line 305 says why), those of a member that designed nothing are zeros.
TEST(AutomationJobs, MemberWithoutDesignAnswersNoResultOfTheMemberBefore)
{
    const std::string loads = "201=0.5\n202=0.5\n204=2.0\n504=0\n505=0\n";
    CallRun run(FloorBeam(loads) + FloorBeam(loads, 102) + "[ ==== 202 ==== ]\n101=H1;2;50;150;150;122\n" +
                "[ ==== 301 ==== ]\n21\n61\n71\n[ ==== 302 ==== ]\n21\n61\n71\n[ ==== 303 ==== ]\n21\n61\n71\n");
    const std::vector<std::string> none = {"21\t= 0.000;0.000;0.000;0;0", "61\t= 0.000;0.000",
                                           "71\t= 0.000;0.000;0.000;0.000"};
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    run.jobs.Calculate();
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    EXPECT_NE(run.Rows(301)[0], none[0]);
    // The next member, not designed yet.
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 102, ""));
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 302, "", 1));
    const auto before = run.Rows(302);
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(before.begin(), before.begin() + 3),
              (std::vector<std::string>{"21", "61", "71"}));
    EXPECT_TRUE(HasLine(before, "305\t=")) << testing::PrintToString(before);
    // Designed: the hole breaks a placement rule, nothing is checked.
    EXPECT_EQ(run.jobs.Calculate(), 0);
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 303, "", 1));
    const auto rows = run.Rows(303);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3), none) << testing::PrintToString(rows);
}

// The support items of the generated C24 floor beam 45 x 245 over 4200 mm
// after job 1: ULS max;ULS min;... in kN (the serviceability pair follows
// only when the call's job flag asks for it). By hand (R = w L / 2):
//   self weight 45 x 245 x 420e-9 x 9.81 = 0.045425 N/mm, g = 0.045425 + 0.3 + 0.3
//   = 0.645425, Q = 2.0 x 0.6 = 1.2 N/mm
//   LC2 1.35 g + 1.5 Q = 2.671324: 5.610 kN; LC1 1.35 g = 0.871324: 1.830 kN
TEST(AutomationJobs, SupportItemsAreTheHandWorkedReactions)
{
    CallRun run(FloorBeam("") + "[ ==== 301 ==== ]\n70\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    run.jobs.Calculate();
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    const auto rows = run.Rows(301);
    ASSERT_GE(rows.size(), 3u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "70\t= GENERATED");
    EXPECT_EQ(rows[1].rfind("71\t= 5.610;1.830;", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("72\t= 5.610;1.830;", 0), 0u) << rows[2];
}

// The families a structure type offers are the first places of its order
// list in the model file, without a family whose library is missing (never
// the I-joist in its place). Key 161 of a call and the input-file reader
// take them from there: a column takes no I-joist.
TEST(AutomationJobs, OnlyTheFamiliesATypeOffersAreTaken)
{
    struct Case {
        const char* what;
        bool ribbedMissing;
        int code;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {"floor beam", false, 1, {1, 0, 2, 3, 6, 4, 5}},
        {"floor beam without the ribbed-slab library", true, 1, {1, 0, 3, 6, 4, 5}},
        {"roof beam", false, 2, {1, 0, 4, 5, 2, 3, 6}},
        {"column", false, 3, {1, 4, 5}},
        {"own structure", false, 4, {1, 0, 4, 5, 2, 3, 6}},
        {"roof beam of the second variant", false, 5, {1, 0}},
        {"tapered roof beam", false, 6, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        testutil::copyShippedData(dir.path());
        if (c.ribbedMissing)
            std::filesystem::remove(dir.file("EC5_EN/ribbedslabs.r04"));
        QELPUU_data p(dir.file("veltrano"), 0);
        EXPECT_EQ(p.OfferedFamilies(c.code), c.offered);
    }

    // Key 161 names a family by its number + 1: the column's refusal lists
    // what it offers, and nothing is designed.
    {
        CallRun run("[ ==== 101 ==== ]\n1=3\n161=1\n");
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        ASSERT_TRUE(HasLine(run.jobs.errors, "161\t=Key 161: the value \"1\"")) << testing::PrintToString(run.jobs.errors);
        for (const auto& line : run.jobs.errors) {
            if (line.rfind("161\t=", 0) == 0) {
                EXPECT_NE(line.find("a section family of the project: 2, 5, 6;"), std::string::npos) << line;
            }
        }
        EXPECT_NE(run.jobs.notGenerated, 0);
        EXPECT_NE(run.project->sectionFamily, 0);
    }
    {
        CallRun run("[ ==== 101 ==== ]\n1=3\n161=5\n");
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        EXPECT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
        EXPECT_EQ(run.project->sectionFamily, 4);
    }

    // A column file of the I-joist family (earlier versions let a call
    // make one) opens as a column of the type's first family, told naming
    // what the column offers.
    Project project;
    // Group 101 holds the family as group 801 does.
    const std::string path = project.ChangedCopy(
        project.ChangedCopy(std::string(VELTRANO_EXAMPLES) + "/column.s01", 801, 1, "0", "ijoist-column.s01"), 101,
        17, "0", "ijoist-column.s01");
    ASSERT_FALSE(path.empty());
    std::string message, explanation;
    EXPECT_EQ(project->LoadInputFile(path, &message, &explanation), 0) << explanation;
    EXPECT_EQ(project->sectionFamily, 1);
    ASSERT_EQ(project->inputFileNotices.size(), 1u) << testing::PrintToString(project->inputFileNotices);
    const std::string& told = project->inputFileNotices[0];
    EXPECT_NE(told.find("the section family is 0 ("), std::string::npos) << told;
    EXPECT_NE(told.find("which the file's structure type does not offer"), std::string::npos) << told;
    EXPECT_NE(told.find("(it offers 1 ("), std::string::npos) << told;
}

// Every shipped template and example keeps its section, and so its
// utilisation, through all that rebuilds the member in a session: a call
// that only renames it, a rebuild of the model (the wizard's OK, a span
// search) and a reload of the libraries. (The column template's section is
// not in its library file: the open keeps it for the session.)
TEST(AutomationJobs, ShippedMembersKeepTheirSectionThroughRenameRebuildAndReload)
{
    const std::string examples = std::string(VELTRANO_EXAMPLES) + "/";
    const std::vector<std::string> files = {
        examples + "floor-beam.s01",        examples + "roof-beam.s01",           examples + "column.s01",
        "template-floor-beam.s01",          "template-roof-beam.s01",             "template-roof-beam-2.s01",
        "template-tapered-roof-beam.s01",   "template-column.s01",                "template-own-structure.s01",
    };
    struct Design {
        std::string section;
        std::array<int, 10> ints{};
        std::array<double, 25> reals{};
        double total = 0.0;
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        CallRun run("[ ==== 102 ==== ]\n21=Renamed\n");
        QELPUU_data& p = *run.project;
        const std::string path = file.find('/') == std::string::npos ? run.project.dir.file("EC5_EN/" + file) : file;
        std::string message, explanation;
        ASSERT_GE(OpenModelFile(p, run.generator, path, &message, &explanation), 0) << explanation;
        auto design = [&] {
            Design d;
            run.jobs.Calculate();
            const SectionLibrary* library = sectionfamily::Library(p, p.sectionFamily);
            const char* name = library && library->HasSection() ? library->GetText(library->activeRow, 0) : nullptr;
            d.section = name ? name : "(none)";
            p.GetCurrentSectionRow(d.ints.data(), d.reals.data());
            d.total = p.TotalUtilisation();
            return d;
        };
        const Design opened = design();
        ASSERT_GT(opened.total, 10.0);
        ASSERT_LE(opened.total, 100.0);
        const int type = p.structureType;
        const struct {
            const char* what;
            std::function<void()> step;
        } steps[] = {
            {"renamed by a call",
             [&] {
                 ASSERT_TRUE(run.jobs.CalculationJob(run.call, 102, ""));
                 EXPECT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
                 EXPECT_EQ(p.geometry.memberName, "Renamed");
             }},
            {"rebuilt",
             [&] {
                 run.generator.ApplyParameterList(type, nullptr);
                 run.generator.BuildGeometry(type);
                 run.generator.GenerateLoads(type, 0, 0);
             }},
            {"libraries reloaded", [&] { run.generator.ReloadLibraries(); }},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            s.step();
            const Design again = design();
            EXPECT_EQ(again.section, opened.section);
            EXPECT_EQ(again.ints, opened.ints);
            EXPECT_EQ(again.reals, opened.reals);
            EXPECT_DOUBLE_EQ(again.total, opened.total);
            EXPECT_TRUE(p.sectionNotices.empty()) << testing::PrintToString(p.sectionNotices);
        }
    }
}

// A call that rebuilds the member while its library file no longer holds
// the member's section says so in an error line 302 of its answer, naming
// the section the member has then; a rebuild that keeps it says nothing.
TEST(AutomationJobs, ARebuildThatCannotKeepTheSectionSaysSo)
{
    CallRun run(FloorBeam("") + "[ ==== 102 ==== ]\n21=Renamed\n[ ==== 301 ==== ]\n3\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    QELPUU_data& p = *run.project;
    ASSERT_STREQ(p.profiles.GetText(p.profiles.activeRow, 0), "45x245");
    auto errors302 = [&] {
        std::vector<std::string> lines;
        for (const auto& line : run.jobs.errors)
            if (line.rfind("302\t=", 0) == 0)
                lines.push_back(line);
        return lines;
    };
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 102, ""));
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    EXPECT_TRUE(errors302().empty()) << testing::PrintToString(run.jobs.errors);
    EXPECT_STREQ(p.profiles.GetText(p.profiles.activeRow, 0), "45x245");

    // The library file without the section.
    ASSERT_EQ(testutil::dropLines(p.profiles.FileName(), "45x245;"), 1);
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 102, ""));
    ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    ASSERT_TRUE(p.profiles.HasSection());
    const std::string now = p.profiles.GetText(p.profiles.activeRow, 0);
    const std::vector<std::string> told = errors302();
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(run.jobs.errors);
    const std::string why = " (the section 45x245 of the member is no longer in the library file sawn_timber.p04 as "
                            "it was: the member now has the section " + now + ")";
    EXPECT_EQ(told[0].substr(told[0].size() - std::min(told[0].size(), why.size())), why) << told[0];
    EXPECT_TRUE(p.sectionNotices.empty());
}

namespace {

// Opens the file as job 43 does, designs and answers the query of the run's
// call: the error lines 302 of the answer.
std::vector<std::string> OpenedFileLines302(CallRun& run, const std::string& file)
{
    std::string message, explanation;
    EXPECT_GE(OpenModelFile(*run.project, run.generator, file, &message, &explanation), 0) << explanation;
    run.jobs.MemberMade();
    run.jobs.Calculate();
    EXPECT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
    std::vector<std::string> lines;
    for (const auto& line : run.jobs.errors)
        if (line.rfind("302\t=", 0) == 0)
            lines.push_back(line);
    return lines;
}

} // namespace

// A call that opens a file (job 43) whose member's section the library
// now gives otherwise than the file saved it says so in an error line 302
// of its answer, naming the section as saved and as the member now has it;
// the member takes the library's row of that name. The floor beam's 70x245
// made 290 mm deep in the library.
TEST(AutomationJobs, AnOpenedFileWhoseSectionTheLibraryGivesOtherwiseSaysSo)
{
    CallRun run("[ ==== 301 ==== ]\n3\n6\n");
    QELPUU_data& p = *run.project;
    const std::string file = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";
    auto openAndAsk = [&] { return OpenedFileLines302(run, file); };
    EXPECT_TRUE(openAndAsk().empty()) << testing::PrintToString(run.jobs.errors);

    const std::string library = p.profiles.FileName();
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(library, lines), 0);
    for (std::string& line : lines)
        if (line.rfind("70x245;1;1;70.0;245.0;", 0) == 0)
            line.replace(0, 22, "70x245;1;1;70.0;290.0;");
    ASSERT_EQ(textfile::writeLinesAtomic(library, lines), 0);
    const std::vector<std::string> told = openAndAsk();
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(run.jobs.errors);
    const std::string why = " (the section 70x245 (70 x 245 mm) that the file saved (group 802 line 4) is not in the "
                            "library file " +
                            textfile::fileNameOf(library) +
                            " as it was saved: the member now has the library's section 70x245 (70 x 290 mm))";
    EXPECT_EQ(told[0].substr(told[0].size() - std::min(told[0].size(), why.size())), why) << told[0];
    EXPECT_EQ(p.profiles.GetReal(p.profiles.activeRow, 1), 290.0);
    EXPECT_TRUE(p.sectionNotices.empty());
}

// A call that opens a file (job 43) naming a hanger library the data
// folder does not have says so in an error line 302 of its own words,
// naming the library as saved, where the file names it and what the
// project keeps; the file opens.
TEST(AutomationJobs, AnOpenedFileWhoseHangerLibraryTheDataFolderLacksSaysSo)
{
    CallRun run("[ ==== 301 ==== ]\n3\n6\n");
    testutil::TempDir dir;
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", lines), 0);
    const auto header = std::find(lines.begin(), lines.end(), "[ ==== 804 ==== ]");
    ASSERT_NE(header, lines.end());
    ASSERT_EQ(*(header + 1), "sample_hangers.h04");
    *(header + 1) = "gone.h04";
    ASSERT_EQ(textfile::writeLinesAtomic(dir.file("gone.s01"), lines), 0);

    const std::vector<std::string> told = OpenedFileLines302(run, dir.file("gone.s01"));
    EXPECT_EQ(told, std::vector<std::string>{
                        "302\t=The data folder does not give what the input file saved! (the hanger library "
                        "\"gone.h04\" that the file saved (group 804 line 1) is not in the data folder: the project "
                        "keeps the hanger library \"sample_hangers.h04\" in its place)"});
    EXPECT_TRUE(run.project->dataFolderNotices.empty());
}

// A call that opens a file (job 43) holding a group in the shorter layout
// of files of earlier versions, or a section name that is not that of the
// row saved with it, says so in an error line 302 of its own words, naming
// the group and the values taken; the file opens.
TEST(AutomationJobs, AnOpenedFileNotAsTheProgramWritesItSaysSo)
{
    CallRun run("[ ==== 301 ==== ]\n3\n6\n");
    testutil::TempDir dir;
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", lines), 0);
    // Group 101 cut to its first 20 lines, and group 802 line 3 "abc".
    const auto general = std::find(lines.begin(), lines.end(), "[ ==== 101 ==== ]");
    ASSERT_GE(lines.end() - general, 23);
    lines.erase(general + 21, general + 23);
    const auto profile = std::find(lines.begin(), lines.end(), "[ ==== 802 ==== ]");
    ASSERT_GE(lines.end() - profile, 5);
    ASSERT_EQ(*(profile + 3), "70x245");
    *(profile + 3) = "abc";
    ASSERT_EQ(textfile::writeLinesAtomic(dir.file("old.s01"), lines), 0);

    const std::vector<std::string> told = OpenedFileLines302(run, dir.file("old.s01"));
    EXPECT_EQ(told, (std::vector<std::string>{
                        "302\t=The input file is not as the program writes it! (the section name \"abc\" that the "
                        "file saved (group 802 line 3) is not the name of the section row it saved with it (line 4): "
                        "the member keeps the section of that row, 70x245 (70 x 245 mm))",
                        "302\t=The input file is not as the program writes it! (group 101 (general settings) holds 20 "
                        "lines, the shorter layout of files of earlier versions: lines 21 and 22, which it lacks, are "
                        "taken as 1 (the roof variant) and 1 (the vibration method))"}));
    EXPECT_EQ(run.project->profiles.GetReal(run.project->profiles.activeRow, 1), 245.0);
    EXPECT_TRUE(run.project->inputFileNotices.empty());
}

// A library given by hand two rows named 70x245, the first 200 mm deep (it
// sorts first): a file that saved the floor beam's 70x245 (70 x 245 mm)
// opens with the row it saved, and says nothing; where neither row is the
// saved one, the member has the first of the name and line 302 says that
// the section has changed, that the library holds two of the name, and
// which one the member has.
TEST(AutomationJobs, AnOpenedFileTakesTheSavedRowOfSeveralOfItsName)
{
    const struct {
        const char* second;  // the library's second row of the name
        double height;       // the member's height after the open [mm]
        std::string told;    // line 302, "" for none
    } cases[] = {
        {"70x245;1;1;70.0;245.0;", 245.0, ""},
        {"70x245;1;1;70.0;290.0;", 200.0,
         "302\t=The member's section has changed! (the section 70x245 (70 x 245 mm) that the file saved (group 802 "
         "line 4) is not in the library file sawn_timber.p04 as it was saved: the member now has the library's "
         "section 70x245 (70 x 200 mm) (the first of the 2 sections of that name the library file holds))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        CallRun run("[ ==== 301 ==== ]\n3\n6\n");
        QELPUU_data& p = *run.project;
        const std::string file = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";
        std::string message, explanation;
        ASSERT_GE(OpenModelFile(p, run.generator, file, &message, &explanation), 0) << explanation;
        const std::string library = p.profiles.FileName();
        std::vector<std::string> lines, given;
        ASSERT_EQ(textfile::readLines(library, lines), 0);
        for (const std::string& line : lines) {
            if (line.rfind("70x245;1;1;70.0;245.0;", 0) == 0) {
                given.push_back("70x245;1;1;70.0;200.0;" + line.substr(22));
                given.push_back(c.second + line.substr(22));
                continue;
            }
            given.push_back(line);
        }
        ASSERT_EQ(given.size(), lines.size() + 1);
        ASSERT_EQ(textfile::writeLinesAtomic(library, given), 0);

        EXPECT_EQ(OpenedFileLines302(run, file),
                  c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
        EXPECT_EQ(p.profiles.GetReal(p.profiles.activeRow, 1), c.height);
        ASSERT_EQ(textfile::writeLinesAtomic(library, lines), 0);
    }
}

namespace {

// The groups of the member as an input file holds them: its span, spacing
// and pitch (group 201 without the name), supports, lateral supports,
// additional parts, holes, result points, notches, load cases, combinations
// and loads.
std::vector<std::string> MemberGroups(QELPUU_data& p)
{
    CSVTiedosto file;
    p.WriteInputFile(file, 0);
    std::vector<std::string> lines;
    for (int group : {201, 211, 212, 213, 221, 222, 231, 301, 401, 501})
        for (int r = 1; r <= file.GetRowCount(group); ++r)
            if (group != 201 || r <= 3)
                lines.push_back(std::to_string(group) + ": " + file.GetRow(group, r));
    return lines;
}

} // namespace

// A calculation job without key 1 works on the member as it stands: a key
// that needs no rebuild keeps the opened or keyed member whole (supports,
// holes, parts, loads); a key the quick structure builds the member from
// rebuilds a member its quick-structure values give back, and is refused by
// line 303 on any other, which stays as it was. The floor example with an
// inner support at 2100 mm designs at 27.5 % over its two spans, after a
// rename as after the open (over one 4200 mm span it would be 76.5 %).
TEST(AutomationJobs, AJobWithoutKeyOneKeepsTheMemberAsItStands)
{
    const std::string example = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";
    enum Outcome { Kept, Rebuilt, Refused };
    struct Member {
        const char* what;
        std::function<void(CallRun&)> make;
    };
    const Member members[] = {
        {"opened floor example",
         [&](CallRun& run) {
             std::string message;
             ASSERT_GE(OpenModelFile(*run.project, run.generator, example, &message), 0) << message;
         }},
        {"opened floor example with an inner support",
         [&](CallRun& run) {
             std::string message;
             ASSERT_GE(OpenModelFile(*run.project, run.generator, example, &message), 0) << message;
             ASSERT_EQ(run.project->geometry.AddRowFromText(" ;1;6011000;2100.000;100.000;0.000;0.000;0.000"), 1);
         }},
        {"member of keyed lines: two 3000 mm spans, a hole, a clip",
         [&](CallRun& run) {
             ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
             ASSERT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
             ASSERT_EQ(run.project->geometry.SpanCount(), 2);
         }},
    };
    struct Case {
        const char* keys;
        Outcome outcome[3];  // for each member above
        bool sameDesign;     // a kept member designs as before
    };
    const Case cases[] = {
        {"21=Renamed\n", {Kept, Kept, Kept}, true},
        {"21=Renamed\n1091=60\n102=2\n", {Kept, Kept, Kept}, false},
        {"131=500\n", {Rebuilt, Refused, Refused}, false},
        {"111=4500\n", {Rebuilt, Refused, Refused}, false},
    };
    const std::string keyed = "[ ==== 201 ==== ]\n102=6000;0;600\n103=\n104=0;1;100;0\n104=3000;1;100;0\n"
                              "104=6000;1;100;0\n101=H1;1;1500;20;0;0\n106=c;iclip;C1;4500;4500;0;0;1\n";
    for (const Case& c : cases) {
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(std::string(members[m].what) + ", keys " + c.keys);
            CallRun run(FloorBeam("") + keyed + "[ ==== 102 ==== ]\n" + c.keys);
            QELPUU_data& p = *run.project;
            members[m].make(run);
            run.jobs.Calculate();
            const double before = p.TotalUtilisation();
            const std::vector<std::string> member = MemberGroups(p);
            ASSERT_TRUE(run.jobs.CalculationJob(run.call, 102, ""));
            std::vector<std::string> lines303;
            for (const auto& line : run.jobs.errors)
                if (line.rfind("303\t=", 0) == 0)
                    lines303.push_back(line);
            const Outcome outcome = c.outcome[m];
            if (outcome == Refused) {
                ASSERT_EQ(lines303.size(), 1u) << testing::PrintToString(run.jobs.errors);
                EXPECT_NE(lines303[0].find("supports and hinges"), std::string::npos) << lines303[0];
                EXPECT_EQ(run.jobs.notGenerated, 1);
                EXPECT_EQ(MemberGroups(p), member) << "the member stays as it was";
                continue;
            }
            EXPECT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
            if (outcome == Kept) {
                EXPECT_EQ(MemberGroups(p), member);
                run.jobs.Calculate();
                if (c.sameDesign) {
                    EXPECT_DOUBLE_EQ(p.TotalUtilisation(), before);
                }
            } else {
                EXPECT_NE(MemberGroups(p), member) << "the key changed the member";
            }
            if (m == 1 && c.sameDesign) {
                EXPECT_EQ(p.geometry.SpanCount(), 2);
                EXPECT_NEAR(p.TotalUtilisation(), 27.5, 0.05);
            }
        }
    }
}

namespace {

// The lines of the input file of the member as it stands that differ from
// before, as "group g line n: before -> now" (a line added or dropped reads
// as "-").
std::vector<std::string> ChangedLines(const CSVTiedosto& before, QELPUU_data& p)
{
    CSVTiedosto now;
    p.WriteInputFile(now, 0);
    std::set<int> groups;
    for (const CSVTiedosto* file : std::initializer_list<const CSVTiedosto*>{&before, &now})
        for (const std::string& line : file->Lines())
            if (int g = 0; CSVTiedosto::ParseHeader(line, g))
                groups.insert(g);
    std::vector<std::string> changed;
    for (int g : groups) {
        const int rows = std::max(before.GetRowCount(g), now.GetRowCount(g));
        for (int r = 1; r <= rows; ++r) {
            const std::string was = r <= before.GetRowCount(g) ? before.GetRow(g, r) : "-";
            const std::string is = r <= now.GetRowCount(g) ? now.GetRow(g, r) : "-";
            if (was != is)
                changed.push_back("group " + std::to_string(g) + " line " + std::to_string(r) + ": " + was + " -> " + is);
        }
    }
    return changed;
}

} // namespace

// A calculation job changes only what its keys name. On an opened floor
// beam whose first support hangs (its chosen hanger in group 807, its
// quick-structure width of 100 mm kept in group 652), a job of keys that
// name no part of the member (the project texts, the member name, the file
// names, the values job 11 reads) leaves the member's input file as it was
// but for the line the key names; keys of the member (the service class, a
// switch, a size limit, result points, a sheet variable) and keyed lines (a
// note) change their lines alone.
TEST(AutomationJobs, AJobChangesOnlyWhatItsKeysName)
{
    const struct {
        const char* keys;
        std::vector<std::string> changed;
    } cases[] = {
        {"41=other.s01\n", {}},
        {"31=other.txt\n", {}},
        {"31=other.txt\n41=other.s01\n", {}},
        {"11=Author\n", {"group 102 line 1:   -> Author"}},
        {"12=Contact\n13=Site\n", {"group 102 line 2:   -> Contact", "group 102 line 3:   -> Site"}},
        {"14=Client\n15=Other\n", {"group 102 line 4:   -> Client", "group 102 line 5:   -> Other"}},
        {"21=Renamed\n", {"group 201 line 4: Member -> Renamed"}},
        {"411=1\n421=1\n431=1\n441=20\n451=5\n461=90\n", {}},
        {"102=2\n",
         {"group 701 line 1: 1 -> 2", "group 701 line 2: 1 -> 2", "group 701 line 3: 1 -> 2",
          "group 701 line 4: 1 -> 2"}},
        {"511=0\n", {"group 101 line 14: 1 -> 0"}},
        {"141=300\n",
         {"group 652 line 2: 600.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;"
          "0.000;0.000;0.000;0.000;0.000;0.000 -> 600.000;300.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;"
          "0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000"}},
        {"1091=60\n", {"group 101 line 16: 40 -> 60", "group 603 line 38: 91;40.000 -> 91;60.000"}},
        {"604=9\n", {"group 604 line 4: f1_limit;8 -> f1_limit;9.000"}},
        {"61=103\n", {"group 111 line 1: - -> A note"}},
    };
    const std::string member = "[ ==== 101 ==== ]\n1=1\n21=Member\n51=45x220\n101=2\n111=3600\n112=2400\n"
                               "70=Sample hangers\n71=Sample hanger 46x200\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        CallRun run(member + "[ ==== 102 ==== ]\n" + c.keys + "[ ==== 103 ==== ]\n501=A note\n");
        QELPUU_data& p = *run.project;
        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
        ASSERT_TRUE(run.jobs.ChooseHangers());
        ASSERT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
        const std::string path = run.project.dir.file("hanging.s01");
        ASSERT_EQ(p.SaveInputFile(path, 0), 0);
        std::string message;
        ASSERT_GE(OpenModelFile(p, run.generator, path, &message), 0) << message;
        CSVTiedosto opened;
        p.WriteInputFile(opened, 0);
        ASSERT_EQ(opened.GetRow(807, 1).rfind("Sample hanger 46x200;", 0), 0u) << "the chosen hanger";
        ASSERT_EQ(opened.GetRow(652, 1).substr(0, 80),
                  "0.000;3600.000;2400.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000;100.000;");

        ASSERT_TRUE(run.jobs.CalculationJob(run.call, 102, ""));
        EXPECT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
        EXPECT_EQ(ChangedLines(opened, p), c.changed);
    }
}

// Two clips of keyed lines on a mirrored member (pitch -5 degrees) merge
// into one "2x" pair as the merge rule says, and the pair stays through
// save and open: C1 at 2500 and C2 at 2600 on the 6000 mm member stand at
// 3500 and 3400, within 125 mm, so the pair is "2xC2" at 3450 with the
// value 1.5 x 4010 = 6015.
TEST(AutomationJobs, MergedClipsOfAMirroredMemberSurviveSaveAndOpen)
{
    CallRun run("[ ==== 101 ==== ]\n1=1\n61=200\n[ ==== 200 ==== ]\n102=6000;-5;600\n103=\n104=0;1;100;1\n"
                "104=3000;2;100;0;0\n104=6000;5;100;0;5000\n106=t;screw;S1;1000;1100;5;80;2.5\n"
                "106=t;iclip;C1;2500;2500;0;0;1\n106=t;iclip;C2;2600;2600;0;0;1\n"
                "106=t;nail;N1;4000;4200;3;60;0.5\n");
    ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
    QELPUU_data& p = *run.project;
    auto parts = [&p] {
        std::vector<std::string> rows;
        for (int i = 0; i < p.additionalParts.rowCount; ++i)
            rows.push_back(std::string(p.additionalParts.GetText(i, PartText::Name)) + " " +
                           Fixed(p.additionalParts.GetReal(i, PartReal::X1)) + " " +
                           Fixed(p.additionalParts.GetReal(i, PartReal::Value)));
        return rows;
    };
    const std::vector<std::string> expected = {"N1 1800.0 500.0", "2xC2 3450.0 6015.0", "S1 4900.0 2500.0"};
    ASSERT_EQ(parts(), expected) << testing::PrintToString(run.jobs.errors);
    const std::string path = run.project.dir.file("mirrored.s01");
    ASSERT_EQ(p.SaveInputFile(path, 0), 0);
    std::string message;
    ASSERT_GE(OpenModelFile(p, run.generator, path, &message), 0) << message;
    EXPECT_EQ(parts(), expected);
}

namespace {

// Designs every section family on every structure type a call names, over
// one, two and three spans and with an overhang (spans and overhangs are keys
// of floor and roof beams only), each with the type's default section and
// loads, and hands each designed member to visit. A family a type does not
// offer is refused by its key.
void DesignEveryFamilyOnEveryStructureType(const std::function<void(QELPUU_data&)>& visit)
{
    const std::string spans[] = {"101=1\n111=4200\n", "101=2\n111=3000\n112=3000\n",
                                 "101=3\n111=3000\n112=3000\n113=3000\n", "101=1\n111=4200\n120=900\n"};
    for (int type = 1; type <= 4; ++type) {
        const bool spanned = type == 1 || type == 2;
        for (int family = 0; family <= 6; ++family) {
            for (const std::string& span : spans) {
                if (!spanned && span != spans[0])
                    continue;
                std::string keys = spanned ? span : std::string("its own length");
                std::replace(keys.begin(), keys.end(), '\n', ' ');
                SCOPED_TRACE("type " + std::to_string(type) + ", family " + std::to_string(family) + ", " + keys);
                CallRun run("[ ==== 101 ==== ]\n1=" + std::to_string(type) + "\n" + (spanned ? span : "") +
                            "161=" + std::to_string(family + 1) + "\n");
                QELPUU_data& p = *run.project;
                ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
                const std::vector<int> offered = p.OfferedFamilies(p.StructureTypeCode());
                if (std::find(offered.begin(), offered.end(), family) == offered.end()) {
                    EXPECT_TRUE(HasLine(run.jobs.errors, "161\t=Key 161: the value"))
                        << testing::PrintToString(run.jobs.errors);
                    continue;
                }
                ASSERT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
                run.jobs.Calculate();
                ASSERT_EQ(p.calculated, 1);
                ASSERT_EQ(p.sectionFamily, family);
                ASSERT_GT(p.stressResults.rowCount, 0);
                visit(p);
            }
        }
    }
}

} // namespace

// Every check of the member and its locations has a resistance to compare
// with (a negative moment over an inner support or at an overhang included),
// so none fails for want of one.
TEST(AutomationJobs, EveryFamilyOnEveryStructureTypeHasAResistanceForEveryCheck)
{
    DesignEveryFamilyOnEveryStructureType([](QELPUU_data& p) {
        for (const Qelvektori* table :
             {static_cast<const Qelvektori*>(&p.stressResults), static_cast<const Qelvektori*>(&p.holeStressResults)})
            for (int r = 0; r < table->rowCount; ++r) {
                const int code = table->GetInt(r, CheckInt::Code);
                const double u = table->GetReal(r, CheckReal::Utilisation);
                if (code > 200)
                    continue;  // internal forces and hole reports
                EXPECT_TRUE(std::isfinite(u)) << "code " << code;
                EXPECT_NE(u, NoResultUtilisation) << "code " << code << " at x = " << table->GetReal(r, CheckReal::X);
                EXPECT_EQ(table->GetInt(r, CheckInt::MissingFactor), MissingFactor::None) << "code " << code;
            }
        EXPECT_TRUE(std::isfinite(p.TotalUtilisation()));
    });
}

// No two checks of one design share a name, in the design tree or in the
// result text (and so the report): a user could not tell which figure is
// which. Glued sections carrying axial force (a roof beam, a column) check
// each flange both at its centroid and at its outer edge.
TEST(AutomationJobs, NoTwoChecksOfADesignShareAName)
{
    DesignEveryFamilyOnEveryStructureType([](QELPUU_data& p) {
        CheckLineContext tree;
        tree.vocabulary = &p.vocabulary;
        tree.family = p.sectionFamily;
        tree.bucklingCheck = tree.lateralBucklingCheck = 1;
        tree.tensionMark = tree.compressionMark = true;
        PrintCheckContext text;
        text.vocabulary = &p.vocabulary;
        text.family = p.sectionFamily;
        text.tensionMark = text.compressionMark = true;
        std::map<std::string, int> treeNames, textNames;
        const JannitysTulosVektori& members = p.stressResults;
        for (int r = 0; r < members.rowCount; ++r) {
            const int code = members.GetInt(r, CheckInt::Code);
            if (code > 200)
                continue;
            int ints[5] = {};
            double reals[15] = {};
            for (int i = 0; i < 5; ++i)
                ints[i] = members.GetInt(r, i);
            for (int i = 0; i < 15; ++i)
                reals[i] = members.GetReal(r, i);
            reals[CheckReal::Utilisation] = 50.0;  // shown whatever the load gave
            const CheckLine line = CheckRowLine(tree, ints, reals, false);
            const PrintCheckLine printed = PrintCheckRowLine(text, ints, reals, false, "");
            if (line.shown) {
                const auto [at, added] = treeNames.emplace(CheckNameWithoutColon(line), code);
                EXPECT_TRUE(added || at->second == code)
                    << "the tree names codes " << at->second << " and " << code << " \"" << at->first << "\"";
            }
            if (printed.shown) {
                const auto [at, added] = textNames.emplace(printed.name, code);
                EXPECT_TRUE(added || at->second == code)
                    << "the result text names codes " << at->second << " and " << code << " \"" << at->first << "\"";
            }
        }
        // The whole check table of the result text as a user reads it: the
        // member checks, bearing, deflection and vibration lines, each a name
        // and its action, resistance and utilisation.
        TextSection resultText;
        WriteDesignResultText(resultText, p, nullptr);
        std::set<std::string> names;
        std::istringstream lines(resultText.Text());
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '\t');)
                fields.push_back(cell);
            if (fields.size() >= 4 && fields[3].find('%') != std::string::npos) {
                EXPECT_TRUE(names.insert(fields[0]).second) << "\"" << fields[0] << "\" twice in\n" << resultText.Text();
            }
        }
    });
}

// A member designed for no situation has no result: with the normal design
// off and the fire design off, or on for a family it is not offered for
// (fire design is offered for rectangular sections alone in the shipped
// data), item 11 answers 999.0, the lists generate nothing, an error line
// says why, and the result text says the same; never a 0.0 a caller would
// take for a pass. A situation that runs gives a real design.
TEST(AutomationJobs, AMemberDesignedForNoSituationAnswersNoResult)
{
    for (int family = 0; family <= 6; ++family)
        for (const bool normal : {true, false})
            for (const bool fire : {true, false}) {
                SCOPED_TRACE("family " + std::to_string(family) + (normal ? ", normal on" : ", normal off") +
                             (fire ? ", fire on" : ", fire off"));
                CallRun run("[ ==== 101 ==== ]\n1=1\n161=" + std::to_string(family + 1) +
                            "\n[ ==== 301 ==== ]\n11\n20\n");
                QELPUU_data& p = *run.project;
                ASSERT_TRUE(run.jobs.CalculationJob(run.call, 101, ""));
                ASSERT_TRUE(run.jobs.errors.empty()) << testing::PrintToString(run.jobs.errors);
                ASSERT_EQ(p.sectionFamily, family);
                p.coldSettings.situationActive = normal ? 1 : 0;
                p.fireSettings.situationActive = fire ? 1 : 0;
                run.jobs.Calculate();
                ASSERT_TRUE(run.jobs.QueryJob(run.call, 301, "", 1));
                const std::vector<std::string> rows = run.Rows(301);
                ASSERT_GE(rows.size(), 2u);
                TextSection text;
                WriteDesignResultText(text, p, nullptr);
                const bool fireOffered = family == 1;
                if (normal || (fire && fireOffered)) {
                    // Designed (the default section may fail, or give no
                    // result for a reason of its own).
                    EXPECT_NE(rows[0], "11\t= 0.0");
                    EXPECT_EQ(rows[1], "20\t= GENERATED");
                    for (const std::string& row : rows)
                        EXPECT_EQ(row.find("nothing was designed"), std::string::npos) << row;
                    EXPECT_EQ(text.Text().find("nothing was designed"), std::string::npos);
                    continue;
                }
                const std::string why =
                    fireOffered ? "nothing was designed: the normal design and the fire design are both switched off"
                                : "nothing was designed: the normal design is switched off, and the fire design is "
                                  "not offered for the section family \"" +
                                      sectionfamily::FamilyName(p.vocabulary, family) + "\"";
                EXPECT_EQ(rows[0], "11\t= 999.0");
                EXPECT_EQ(rows[1], "20\t= NOT GENERATED");
                bool told = false;
                for (const std::string& row : rows)
                    told = told || (row.rfind("321\t=", 0) == 0 && row.find("No result: " + why + ".") != std::string::npos);
                EXPECT_TRUE(told) << testing::PrintToString(rows);
                EXPECT_NE(text.Text().find("\t999.0 %"), std::string::npos) << text.Text();
                EXPECT_NE(text.Text().find("No result: " + why + "."), std::string::npos) << text.Text();
                // The detailed text's internal forces (those the checks
                // found) say the same in place of an empty table, though
                // the member stands analysed.
                EXPECT_EQ(p.calculated, 1);
                if (p.resultFileFormat == 1) {
                    EXPECT_NE(text.Text().find("No values: " + why + "."), std::string::npos) << text.Text();
                }
            }
}
