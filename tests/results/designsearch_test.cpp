// The searches of the design page on the headless design run: bisection
// trials, the largest span of the example floor beam against beam formulas,
// the spacing search's bounds and restore, the profile search.
#include "CSVTiedosto.h"
#include "DesignSearch.h"
#include "HeadlessRun.h"
#include "MallinLuonti.h"
#include "Qellukuvektori.h"
#include "SectionLibrary.h"
#include "StopRequest.h"
#include "resultsfixture.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif

using namespace resultstest;
using namespace designsearch;

namespace {

void OpenFloorBeam(Project& p)
{
    std::string message;
    ASSERT_GE(p->LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message), 0) << message;
    p->profiles.activeRow = p->profiles.FindByName("45x245");
    ASSERT_TRUE(p->profiles.HasSection());
}

// The floor beam generated anew as three equal spans of 3 m.
void MakeThreeSpans(Project& p, MallinLuonti& generator)
{
    Qellukuparivektori threeSpans(2, 2);
    threeSpans.Add(101, 3.0);
    for (int code : {111, 112, 113})
        threeSpans.Add(code, 3000.0);
    generator.ApplyParameterList(1, &threeSpans);
    ASSERT_EQ(generator.BuildGeometry(1), MallinLuonti::Done);
    generator.GenerateLoads(1, 0, 0);
    ASSERT_EQ(p->geometry.SpanCount(), 3);
}

// Two doubles with the same bits (a NaN equals a NaN of its own bits).
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int HeadlessPass(QELPUU_data& p)
{
    return RunDesignCalculation(p, ProjectDesignRequest(p)).pass;
}

} // namespace

TEST(DesignSearch, BisectionTrialsAndAnswers)
{
    struct Case {
        const char* what;
        Bounds bounds;
        double passUpTo;  // a trial passes when at most this
        std::vector<double> firstTrials;
        double answer;
        std::size_t trials;
    };
    const Case cases[] = {
        // floor(3012.5 / 25) x 25 = 3000; then 4500, 5250, 5625, 5800 (floor(5812.5/25)=232), ...
        {"search defaults", {25.0, 6000.0, 25.0}, 1e9, {3000.0, 4500.0, 5250.0}, 5975.0, 8},
        // floor(750 / 50) x 50 = 750
        // 750 passes, 950 and 850 fail, 800 passes; 800 .. 850 is one step
        {"shipped floor values", {300.0, 1200.0, 50.0}, 800.0, {750.0, 950.0, 850.0, 800.0}, 800.0, 4},
        {"upper - lower equal to the step", {300.0, 325.0, 25.0}, 1e9, {}, 300.0, 0},
        // mid = floor(22.5 / 25) x 25 = 0, not above lower: no run at all
        {"bounds off the step grid", {5.0, 40.0, 25.0}, 1e9, {}, 5.0, 0},
        // 10500, 5700, 3300, 2100, 1500, 1200, 1100 fail
        {"nothing passes", {1000.0, 20000.0, 100.0}, 0.0, {10500.0, 5700.0, 3300.0}, 1000.0, 7},
    };
    for (const Case& c : cases) {
        std::vector<double> tried;
        const double answer = Bisect(c.bounds, 1.0, [&](double v) { return v <= c.passUpTo ? 1 : 0; }, &tried);
        EXPECT_DOUBLE_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(tried.size(), c.trials) << c.what;
        for (std::size_t i = 0; i < c.firstTrials.size() && i < tried.size(); ++i)
            EXPECT_DOUBLE_EQ(tried[i], c.firstTrials[i]) << c.what << " trial " << i;
        for (double v : tried) {
            EXPECT_GT(v, c.bounds.lower) << c.what;
            EXPECT_LT(v, c.bounds.upper) << c.what;
            EXPECT_DOUBLE_EQ(std::fmod(v, c.bounds.step), 0.0) << c.what;
        }
    }
}

// The largest span of the example floor beam (C24 45 x 245, spacing 600,
// service class 1, imposed 2.0 kN/m2), vibration switched off. By hand:
//   self weight 45 x 245 x 420e-9 x 9.81 = 0.04543 N/mm
//   LC2 w = 1.35 (0.04543 + 0.5 x 0.6) + 1.35 x 0.5 x 0.6 + 1.5 x 2.0 x 0.6 = 2.6713 N/mm
//   bending: M = w L^2 / 8 against W fm,d = 45 x 245^2 / 6 x 0.8 x 24 / 1.3 = 6.6489e6 Nmm
//            100 % at L = sqrt(8 x 6.6489e6 / 2.6713) = 4462 mm (88.6 % at 4200 mm)
//   shear:   V = w L / 2 against kcr b h fv,d / 1.5 = 0.67 x 45 x 245 x 2.4615 / 1.5 = 12122 N
//            100 % at L = 9076 mm.
//   final deflection against L / 250 (the governing allowed deflection of
//   the floor beam; kdef 0.6 in service class 1, psi2 0.3 of the imposed load):
//            w_fin = (0.04543 + 0.3 + 0.3) x 1.6 + 1.2 x (1 + 0.3 x 0.6) = 2.4487 N/mm
//            u = w_fin (5 L^4 / (384 E I) + L^2 / (8 G A 5/6)), E 11000, G 690,
//            I = 45 x 245^3 / 12 = 55.15e6 mm4, A = 45 x 245
//            u = L / 250 at L = 4166 mm (the instantaneous L / 300 check stays near 90 %).
// Without the serviceability checks bending governs: 4400 mm passes, 4500 mm
// fails. With them deflection governs: 4100 mm passes, 4200 mm fails.
TEST(DesignSearch, LargestSpanOfTheFloorBeamLiesWithinOneStepOfTheHandWorkedLimit)
{
    const double E = 11000.0, G = 690.0, b = 45.0, h = 245.0;
    const double selfWeight = b * h * 420e-9 * 9.81;
    const double w = 1.35 * (selfWeight + 0.5 * 0.6) + 1.35 * 0.5 * 0.6 + 1.5 * 2.0 * 0.6;
    const double bendingLimit = std::sqrt(8.0 * b * h * h / 6.0 * 0.8 * 24.0 / 1.3 / w);
    const double shearLimit = 2.0 * 0.67 * b * h * (0.8 * 4.0 / 1.3) / 1.5 / w;
    const double wFinal = (selfWeight + 0.3 + 0.3) * 1.6 + 1.2 * (1.0 + 0.3 * 0.6);
    auto finalRatio = [&](double L) {
        const double u = wFinal * (5.0 * L * L * L * L / (384.0 * E * b * h * h * h / 12.0) +
                                   L * L / (8.0 * G * b * h * 5.0 / 6.0));
        return u / (L / 250.0);
    };
    double lo = 1000.0, hi = 10000.0;
    for (int i = 0; i < 60; ++i)
        (finalRatio((lo + hi) / 2.0) < 1.0 ? lo : hi) = (lo + hi) / 2.0;
    const double deflectionLimit = lo;
    ASSERT_NEAR(deflectionLimit, 4166.0, 1.0);

    struct Case {
        const char* what;
        int sls;
        double handLimit;
        double answer;
    };
    const Case cases[] = {
        {"ultimate checks only", 0, std::min(bendingLimit, shearLimit), 4400.0},
        {"with deflection", 1, std::min({bendingLimit, shearLimit, deflectionLimit}), 4100.0},
    };
    for (const Case& c : cases) {
        Project p;
        OpenFloorBeam(p);
        p->coldSettings.slsDesign = c.sls;
        p->coldSettings.deflectionCheck = c.sls;
        p->coldSettings.vibrationCheckOn = 0;
        p->fireSettings.situationActive = 0;
        p->settings.SetOrAdd(491, 1000.0);
        p->settings.SetOrAdd(492, 20000.0);
        p->settings.SetOrAdd(493, 100.0);
        HeadlessPass(*p);
        ASSERT_GT(p->stressResults.rowCount, 0) << c.what << ": the member checks wrote no rows";

        MallinLuonti generator(p.p.get());
        std::vector<double> lengths;
        const SearchResult r = FindLargestSpan(*p, generator, [&] {
            lengths.push_back(p->geometry.spanLength);
            return HeadlessPass(*p);
        });
        ASSERT_EQ(r.end, SearchEnd::Found) << c.what;
        EXPECT_DOUBLE_EQ(std::fmod(r.value, 100.0), 0.0) << c.what;
        EXPECT_LE(std::fabs(r.value - c.handLimit), 100.0) << c.what << ": " << r.value << " against " << c.handLimit;
        EXPECT_DOUBLE_EQ(r.value, c.answer) << c.what;
        EXPECT_DOUBLE_EQ(p->geometry.spanLength, r.value) << c.what;
        // The answer passes and one step more fails.
        EXPECT_EQ(HeadlessPass(*p), 1) << c.what;
        RebuildForLength(*p, generator, r.value + 100.0);
        EXPECT_EQ(HeadlessPass(*p), 0) << c.what;
        // Every trial, and the final run, stood at the value tried.
        ASSERT_EQ(lengths.size(), r.trials.size() + 1) << c.what;
        for (std::size_t i = 0; i < r.trials.size(); ++i)
            EXPECT_DOUBLE_EQ(lengths[i], r.trials[i]) << c.what;
        EXPECT_LE(r.runs, 9 + 1) << c.what;
    }
}

// A search reads each data file as it was at its first trial: an edit made
// while it runs (here in place, before its second trial) changes none of
// its trials, and the next search sees the edit. The factor of the
// imposed load in the default combination LC2 turns from 1.5 to 1.8; by
// hand (ultimate checks, as in the test above) the largest span in bending
// falls from sqrt(8 W fmd / w) with w = 1.35 (g0 + 0.3) + 1.35 x 0.3 +
// 1.5 x 2 x 0.6 to the same with 1.8 x 2 x 0.6 = 2.16 N/mm.
TEST(DesignSearch, ASearchSeesTheDataFilesAsAtItsFirstTrialAndTheNextSearchSeesAnEdit)
{
    Project p;
    // Copied files are held once their times lie a clock tick behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    OpenFloorBeam(p);
    p->coldSettings.slsDesign = 0;
    p->coldSettings.deflectionCheck = 0;
    p->coldSettings.vibrationCheckOn = 0;
    p->fireSettings.situationActive = 0;
    p->settings.SetOrAdd(491, 1000.0);
    p->settings.SetOrAdd(492, 20000.0);
    p->settings.SetOrAdd(493, 100.0);
    const CSVTiedosto* defaults = p->modelFile.DefaultFile(1);
    ASSERT_NE(defaults, nullptr);
    const std::string file = defaults->FileName();
    ASSERT_EQ(textfile::fileNameOf(file), "default_floor.dat");
    std::string text = testutil::readAll(file);
    const std::size_t at = text.find("LC2;1;0;2;1.500;");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 16, "LC2;1;0;2;1.800;");
    MallinLuonti generator(p.p.get());
    const double start = p->geometry.spanLength;

    const SearchResult unedited = FindLargestSpan(*p, generator, [&] { return HeadlessPass(*p); });
    ASSERT_EQ(unedited.end, SearchEnd::Found);
    EXPECT_DOUBLE_EQ(unedited.value, 4400.0);

    RebuildForLength(*p, generator, start);
    int trial = 0;
    const SearchResult during = FindLargestSpan(*p, generator, [&] {
        // After the first trial has read the file.
        if (++trial == 2) {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << text;
        }
        return HeadlessPass(*p);
    });
    ASSERT_GE(trial, 2);
    EXPECT_EQ(during.end, unedited.end);
    EXPECT_EQ(during.value, unedited.value);
    EXPECT_EQ(during.trials, unedited.trials);

    const double b = 45.0, h = 245.0, g0 = b * h * 420e-9 * 9.81;
    const double w = 1.35 * (g0 + 0.3) + 1.35 * 0.3 + 1.8 * 2.0 * 0.6;
    const double bendingLimit = std::sqrt(8.0 * b * h * h / 6.0 * 0.8 * 24.0 / 1.3 / w);
    RebuildForLength(*p, generator, start);
    const SearchResult after = FindLargestSpan(*p, generator, [&] { return HeadlessPass(*p); });
    ASSERT_EQ(after.end, SearchEnd::Found);
    EXPECT_LT(after.value, unedited.value);
    EXPECT_LE(std::fabs(after.value - bendingLimit), 100.0) << after.value << " against " << bendingLimit;
}

TEST(DesignSearch, SpanTrialsOfAThreeSpanBeamSetTheMemberLengthToThreeTimesTheTrial)
{
    Project p;
    OpenFloorBeam(p);
    MallinLuonti generator(p.p.get());
    ASSERT_NO_FATAL_FAILURE(MakeThreeSpans(p, generator));

    std::vector<double> lengths;
    std::vector<double> spans;
    const SearchResult r = FindLargestSpan(*p, generator, [&] {
        lengths.push_back(p->geometry.spanLength);
        spans.push_back(p->geometry.SpanLength(1));
        return p->geometry.spanLength <= 3.0 * 3000.0 ? 1 : 0;
    });
    ASSERT_EQ(r.end, SearchEnd::Found);
    EXPECT_DOUBLE_EQ(r.value, 3000.0);
    ASSERT_EQ(lengths.size(), r.trials.size() + 1);
    for (std::size_t i = 0; i < r.trials.size(); ++i) {
        EXPECT_DOUBLE_EQ(lengths[i], 3.0 * r.trials[i]);
        EXPECT_NEAR(spans[i], r.trials[i], 1.0);
    }
    EXPECT_EQ(p->geometry.SpanCount(), 3);
}

TEST(DesignSearch, SpacingSearchBoundsFirstTrialAndRestore)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> settings;
        double passUpTo;
        double firstTrial;  // 0: no bisection trial
        SearchEnd end;
        double value;
        int runs;
    };
    const Case cases[] = {
        {"settings absent", {}, 1e9, 3000.0, SearchEnd::Found, 5975.0, 8 + 1},
        {"shipped floor values", {{451, 300.0}, {452, 1200.0}, {453, 50.0}}, 800.0, 750.0, SearchEnd::Found, 800.0, 4 + 1},
        {"one step apart", {{451, 300.0}, {452, 350.0}, {453, 50.0}}, 1e9, 0.0, SearchEnd::Found, 300.0, 1},
        // Not even the lower bound passes: 750, 500, 400, 350 fail, then mid
        // floor(325 / 50) x 50 = 300 makes no progress; 300 fails; back at
        // the start value, run again.
        {"nothing passes", {{451, 300.0}, {452, 1200.0}, {453, 50.0}}, 0.0, 750.0, SearchEnd::NonePassed, 600.0, 4 + 2},
        {"bounds in the wrong order", {{451, 1200.0}, {452, 300.0}, {453, 50.0}}, 1e9, 0.0, SearchEnd::NotRun, 0.0, 0},
        {"step 0", {{451, 300.0}, {452, 1200.0}, {453, 0.0}}, 1e9, 0.0, SearchEnd::NotRun, 0.0, 0},
    };
    for (const Case& c : cases) {
        Project p;
        OpenFloorBeam(p);
        // Only the case's own spacing settings.
        Qellukuparivektori others(8, 8);
        for (int i = 0; i < p->settings.count; ++i)
            if (p->settings.keys[i] < 451 || p->settings.keys[i] > 453)
                others.Add(p->settings.keys[i], p->settings.values[i]);
        p->settings = others;
        for (const auto& [n, v] : c.settings)
            p->settings.SetOrAdd(n, v);
        ASSERT_DOUBLE_EQ(p->geometry.spacing, 600.0);
        MallinLuonti generator(p.p.get());
        std::vector<double> tried;
        const SearchResult r = FindLargestSpacing(*p, generator, [&] {
            tried.push_back(p->geometry.spacing);
            return p->geometry.spacing <= c.passUpTo ? 1 : 0;
        });
        EXPECT_EQ(r.end, c.end) << c.what;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.what;
        EXPECT_EQ(r.runs, c.runs) << c.what;
        EXPECT_EQ(static_cast<int>(tried.size()), c.runs) << c.what;
        if (c.firstTrial > 0.0 && !tried.empty()) {
            EXPECT_DOUBLE_EQ(tried.front(), c.firstTrial) << c.what;
        }
        EXPECT_DOUBLE_EQ(p->geometry.spacing, c.end != SearchEnd::NotRun ? c.value : 600.0) << c.what;
        // The generator's parameters follow the spacing (first real of set 2 of the floor beam).
        if (c.end != SearchEnd::NotRun) {
            EXPECT_DOUBLE_EQ(p->modelFile.paramReals.Row(1)->reals[0], c.value) << c.what;
        }
    }
}

// A search tries only members an input file holds: spacings from 10 to
// 100000 mm whatever settings 451 and 452 say, and spans of at most
// 100000 mm whatever setting 492 says (three spans: a member of at most
// 300000 mm).
TEST(DesignSearch, ASearchTriesOnlyMembersTheInputFileHolds)
{
    for (const double passUpTo : {1e9, 0.0}) {
        Project p;
        OpenFloorBeam(p);
        p->settings.SetOrAdd(451, 1.0);
        p->settings.SetOrAdd(452, 200000.0);
        p->settings.SetOrAdd(453, 1.0);
        MallinLuonti generator(p.p.get());
        std::vector<double> tried;
        const SearchResult r = FindLargestSpacing(*p, generator, [&] {
            tried.push_back(p->geometry.spacing);
            return p->geometry.spacing <= passUpTo ? 1 : 0;
        });
        ASSERT_FALSE(tried.empty());
        EXPECT_GE(*std::min_element(tried.begin(), tried.end()), 10.0);
        EXPECT_LE(*std::max_element(tried.begin(), tried.end()), 100000.0);
        if (passUpTo > 0.0) {
            EXPECT_EQ(r.end, SearchEnd::Found);
        } else {
            // The lower bound tried is the least spacing a member holds.
            EXPECT_NE(std::find(tried.begin(), tried.end(), 10.0), tried.end());
        }
    }
    Project p;
    OpenFloorBeam(p);
    MallinLuonti generator(p.p.get());
    ASSERT_NO_FATAL_FAILURE(MakeThreeSpans(p, generator));
    p->settings.SetOrAdd(491, 1000.0);
    p->settings.SetOrAdd(492, 200000.0);
    std::vector<double> lengths;
    const SearchResult r = FindLargestSpan(*p, generator, [&] {
        lengths.push_back(p->geometry.spanLength);
        return 1;
    });
    EXPECT_EQ(r.end, SearchEnd::Found);
    ASSERT_FALSE(lengths.empty());
    EXPECT_LE(*std::max_element(lengths.begin(), lengths.end()), 300000.0);
    EXPECT_LE(p->geometry.spanLength, 300000.0);
    EXPECT_GT(p->geometry.spanLength, 290000.0);
}

TEST(DesignSearch, ProfileSearchFromStartRow)
{
    struct Case {
        const char* what;
        int start;
        int firstPassing;  // -1: none
        int answer;
        int selectedAfter;  // -1: nothing selected
    };
    const int rows = 6;
    // The member stands at row 1 before the search.
    const int original = 1;
    const Case cases[] = {
        {"passes at row 3", 1, 3, 3, 3},
        {"start row passes", 2, 2, 2, 2},
        {"nothing passes: the member's own row selected again", 2, -1, -1, original},
        {"passing row before start is not found", 4, 1, -1, original},
        {"from past the last row nothing happens", rows, 0, -2, -1},
    };
    for (const Case& c : cases) {
        int selected = -1;
        int runs = 0;
        const int answer = FindNextSuitableProfile(
            c.start, rows, original, [&](int i) { selected = i; },
            [&] { return selected == c.firstPassing ? 1 : 0; }, &runs);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(selected, c.selectedAfter) << c.what;
        // Each row tried is one run; a search that found nothing runs the
        // member's own row once more.
        EXPECT_EQ(runs, c.answer == -2 ? 0 : (c.answer >= 0 ? c.answer - c.start + 1 : rows - c.start + 1)) << c.what;
    }
}

// With a search's runs, each row is tried, the row that passes is run in
// full as the answer, and when none passes the member's own row is
// selected again and run in full.
TEST(DesignSearch, ProfileSearchTriesRowsAndRunsTheAnswerInFull)
{
    struct Case {
        const char* what;
        int start;
        int firstPassing;  // -1: none
        int answer;
        std::vector<std::string> runs;  // "t3": trial at row 3, "a3": answer at row 3
    };
    const int rows = 5;
    const Case cases[] = {
        {"passes at row 3", 1, 3, 3, {"t1", "t2", "t3", "a3"}},
        {"start row passes", 2, 2, 2, {"t2", "a2"}},
        {"nothing passes: the member's own row in full", 2, -1, -1, {"t2", "t3", "t4", "a0"}},
        {"from past the last row nothing happens", rows, 0, -2, {}},
    };
    for (const Case& c : cases) {
        int selected = -1;
        int count = 0;
        std::vector<std::string> runs;
        auto run = [&](const char* kind) {
            runs.push_back(kind + std::to_string(selected));
            return selected == c.firstPassing ? 1 : 0;
        };
        const SearchRuns searchRuns{[&] { return run("t"); }, [&] { return run("a"); }};
        const int answer =
            FindNextSuitableProfile(c.start, rows, 0, [&](int i) { selected = i; }, searchRuns, &count);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(runs, c.runs) << c.what;
        EXPECT_EQ(count, static_cast<int>(c.runs.size())) << c.what;
    }
}

namespace {

// A request to end the program that comes while a given run of a search
// runs.
std::atomic<bool> endRequested{false};
bool EndRequested() { return endRequested.load(); }

struct RequestDuringRun {
    explicit RequestDuringRun(int run) : at(run)
    {
        endRequested = false;
        stoprequest::SetCheck(&EndRequested);
    }
    ~RequestDuringRun()
    {
        stoprequest::SetCheck(nullptr);
        endRequested = false;
    }
    // Counts a run; the request comes during run `at`.
    void Ran()
    {
        if (++runs == at)
            endRequested = true;
    }
    int at;
    int runs = 0;
};

} // namespace

// A request to end the program during a search stops it before its next
// design run: no run follows the request, and the member is left as it was
// before the search (its spacing, span or profile), so that a program that
// ends keeps the member its user had.
TEST(DesignSearch, ARequestToEndStopsTheSearchAndLeavesTheMemberAsItWas)
{
    {
        SCOPED_TRACE("largest spacing");
        Project p;
        OpenFloorBeam(p);
        ASSERT_DOUBLE_EQ(p->geometry.spacing, 600.0);
        MallinLuonti generator(p.p.get());
        RequestDuringRun request(2);
        const SearchResult r = FindLargestSpacing(*p, generator, [&] {
            request.Ran();
            return 1;
        });
        EXPECT_EQ(r.end, SearchEnd::Stopped);
        EXPECT_EQ(request.runs, 2);
        EXPECT_EQ(r.runs, 2);
        EXPECT_DOUBLE_EQ(r.value, 600.0);
        EXPECT_DOUBLE_EQ(p->geometry.spacing, 600.0);
        EXPECT_DOUBLE_EQ(p->modelFile.paramReals.Row(1)->reals[0], 600.0);
    }
    {
        SCOPED_TRACE("largest span");
        Project p;
        OpenFloorBeam(p);
        const double length = p->geometry.spanLength;
        MallinLuonti generator(p.p.get());
        RequestDuringRun request(3);
        const SearchResult r = FindLargestSpan(*p, generator, [&] {
            request.Ran();
            return 1;
        });
        EXPECT_EQ(r.end, SearchEnd::Stopped);
        EXPECT_EQ(request.runs, 3);
        EXPECT_DOUBLE_EQ(p->geometry.spanLength, length);
        EXPECT_DOUBLE_EQ(r.value, length);
    }
    {
        SCOPED_TRACE("next profile");
        int selected = 1;
        RequestDuringRun request(2);
        int runs = 0;
        const int found = FindNextSuitableProfile(
            2, 6, 1, [&](int i) { selected = i; },
            [&] {
                request.Ran();
                return 0;
            },
            &runs);
        EXPECT_EQ(found, ProfileSearchStopped);
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(selected, 1);
    }
}

namespace {

std::vector<std::string> InputLines(QELPUU_data& p)
{
    CSVTiedosto file;
    p.WriteInputFile(file, 0);
    return file.Lines();
}

enum class SearchKind { Spacing, Span, Profile };

// One search of the kind on the designed floor beam with full design runs
// (each counted by ran); true when it ended stopped by a request to end.
bool SearchStopped(SearchKind kind, Project& p, MallinLuonti& generator, const std::function<void()>& ran)
{
    const DesignRunFn run = [&] {
        ran();
        return HeadlessPass(*p);
    };
    switch (kind) {
    case SearchKind::Spacing:
        return FindLargestSpacing(*p, generator, run).end == SearchEnd::Stopped;
    case SearchKind::Span:
        return FindLargestSpan(*p, generator, run).end == SearchEnd::Stopped;
    case SearchKind::Profile: {
        // From the first row, as job 2 searches: the small sections fail.
        SectionLibrary& library = p->profiles;
        const int own = library.activeRow;
        return FindNextSuitableProfile(
                   0, library.rowCount, own, [&](int row) { library.activeRow = row; }, SearchRuns{run, run},
                   nullptr, p.p.get()) == ProfileSearchStopped;
    }
    }
    return false;
}

} // namespace

// A request to end during any design run of a search but its last (the
// answer's own, which comes after the search) stops it: no run follows the
// request, and the member is put back whole, its input file as it was before
// the search to the line (spacing, length, section, the generated loads and
// the values the design sets), so that its unsaved state is as before. The
// design of the trial is dropped with the analysis: nothing reads it as the
// member's.
TEST(DesignSearch, AStopDuringAnyRunPutsTheMemberBackWholeAndRunsNothingMore)
{
    const struct {
        const char* what;
        SearchKind kind;
    } cases[] = {{"largest spacing", SearchKind::Spacing},
                 {"largest span", SearchKind::Span},
                 {"first profile that passes", SearchKind::Profile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int total = 0;
        {
            Project p;
            OpenFloorBeam(p);
            MallinLuonti generator(p.p.get());
            ASSERT_FALSE(SearchStopped(c.kind, p, generator, [&] { ++total; }));
        }
        ASSERT_GT(total, 2);
        for (int at = 1; at < total; ++at) {
            SCOPED_TRACE("the request during run " + std::to_string(at) + " of " + std::to_string(total));
            Project p;
            OpenFloorBeam(p);
            MallinLuonti generator(p.p.get());
            // Designed as its user left it.
            HeadlessPass(*p);
            ASSERT_EQ(p->calculated, 1);
            const std::vector<std::string> before = InputLines(*p);
            RequestDuringRun request(at);
            EXPECT_TRUE(SearchStopped(c.kind, p, generator, [&] { request.Ran(); }));
            EXPECT_EQ(request.runs, at) << "a design run after the request";
            EXPECT_EQ(InputLines(*p), before);
            EXPECT_EQ(p->calculated, 0);
            EXPECT_EQ(p->stressResults.rowCount, 0);
            EXPECT_TRUE(p->sectionNotices.empty());
        }
    }
}

namespace {

// The cells of two result tables agree to the bit.
void ExpectSameTable(const Qelvektori& a, const Qelvektori& b, const std::string& what)
{
    ASSERT_EQ(a.rowCount, b.rowCount) << what;
    ASSERT_EQ(a.IntCount(), b.IntCount()) << what;
    ASSERT_EQ(a.RealCount(), b.RealCount()) << what;
    for (int r = 0; r < a.rowCount; ++r) {
        for (int i = 0; i < a.IntCount(); ++i)
            EXPECT_EQ(a.GetInt(r, i), b.GetInt(r, i)) << what << " row " << r << " int " << i;
        for (int i = 0; i < a.RealCount(); ++i)
            EXPECT_TRUE(SameBits(a.GetReal(r, i), b.GetReal(r, i)))
                << what << " row " << r << " real " << i << ": " << a.GetReal(r, i) << " against " << b.GetReal(r, i);
    }
}

struct TrialCase {
    const char* what;
    const char* model;    // example file
    const char* profile;  // "": the file's own
    bool fire;            // the fire situation too
    double holeAt;        // x of a round hole of 60 mm; 0: none
    double first, step;   // member length of step i: first + i step
    int steps;
    // How many steps pass: -1 some but not all.
    int passing;
    bool threeSpans = false;  // the floor beam made three equal spans
    bool automation = false;  // during an automation call (more support results)
    double fireMinutes = 15.0;  // the fire resistance asked for, with fire
};

const TrialCase trialCases[] = {
    {"floor beam, passing then failing", "floor-beam.s01", "45x245", false, 0.0, 1000.0, 500.0, 16, -1},
    {"floor beam in fire", "floor-beam.s01", "95x245", true, 0.0, 1000.0, 500.0, 12, -1},
    {"roof beam", "roof-beam.s01", "", false, 0.0, 2000.0, 1000.0, 10, -1},
    {"failing from the first step", "floor-beam.s01", "45x95", false, 0.0, 3000.0, 500.0, 6, 0},
    {"passing every step", "floor-beam.s01", "95x245", false, 0.0, 1000.0, 200.0, 8, 8},
    {"with a hole", "floor-beam.s01", "45x245", false, 1200.0, 3600.0, 200.0, 8, -1},
    {"three spans", "floor-beam.s01", "45x245", false, 0.0, 9000.0, 1500.0, 8, -1, true},
    {"during an automation call", "floor-beam.s01", "45x245", false, 0.0, 3000.0, 500.0, 6, -1, false, true},
    {"failing in fire first", "floor-beam.s01", "", true, 0.0, 1000.0, 500.0, 10, -1, false, false, 30.0},
};

void OpenCase(Project& p, const TrialCase& c)
{
    std::string message;
    ASSERT_GE(p->LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/" + c.model, &message), 0) << message;
    if (*c.profile) {
        p->profiles.activeRow = p->profiles.FindByName(c.profile);
        ASSERT_TRUE(p->profiles.HasSection()) << c.what;
    }
    if (c.holeAt > 0.0) {
        const double hole[] = {c.holeAt, 60.0, 60.0, 0.0, 0.0};
        p->holes.AddRow(nullptr, hole, nullptr);
    }
    if (c.threeSpans) {
        MallinLuonti generator(p.p.get());
        ASSERT_NO_FATAL_FAILURE(MakeThreeSpans(p, generator));
    }
    p->automation.automationJobFlags[0] = c.automation ? 1 : 0;
    if (c.fire) {
        // Exposed on both sides and below.
        p->fire.fireReals[1] = c.fireMinutes;
        for (int side = 1; side <= 3; ++side)
            p->fire.fireInts[static_cast<std::size_t>(side)] = 1;
    }
}

enum class RunKind { Full, VerdictOnly, Trial };

// A full run; a verdict-only one; a search's trial (verdict-only, and no
// situation after one that failed).
DesignRequest CaseRequest(QELPUU_data& p, const TrialCase& c, RunKind kind)
{
    DesignRequest request = ProjectDesignRequest(p);
    request.fire = c.fire;
    request.options.verdictOnly = kind != RunKind::Full;
    request.options.stopAtFailure = kind == RunKind::Trial;
    return request;
}

// Two projects of the case step through its lengths together, one run as
// kind, the other in full, so that nothing one kind of run leaves behind
// can make a later step differ; check sees each step's two outcomes.
void StepTogether(const TrialCase& c, RunKind kind,
                  const std::function<void(const std::string& what, QELPUU_data& lean, QELPUU_data& full,
                                           const DesignOutcome& a, const DesignOutcome& b)>& check)
{
    Project lean, full;
    OpenCase(lean, c);
    OpenCase(full, c);
    MallinLuonti leanGenerator(lean.p.get()), fullGenerator(full.p.get());
    const DesignRequest leanRequest = CaseRequest(*lean, c, kind);
    const DesignRequest fullRequest = CaseRequest(*full, c, RunKind::Full);
    for (int i = 0; i < c.steps; ++i) {
        const double length = c.first + i * c.step;
        const std::string what = std::string(c.what) + " at " + std::to_string(length);
        RebuildForLength(*lean, leanGenerator, length);
        RebuildForLength(*full, fullGenerator, length);
        ASSERT_EQ(full->geometry.SpanCount(), c.threeSpans ? 3 : 1) << what;
        const DesignOutcome a = RunDesignCalculation(*lean, leanRequest);
        const DesignOutcome b = RunDesignCalculation(*full, fullRequest);
        check(what, *lean, *full, a, b);
    }
}

} // namespace

// A search's trial is a verdict-only run: it builds no tree, and its answer,
// total and result tables are the full run's to the bit at every step of a
// span search. Two projects step together, one always verdict-only, the
// other always in full, so that nothing one kind of run leaves behind can
// make a later step differ.
TEST(DesignSearch, AVerdictOnlyRunAnswersAsTheFullRunAtEveryStep)
{
    for (const TrialCase& c : trialCases) {
        int passing = 0;
        StepTogether(c, RunKind::VerdictOnly, [&](const std::string& what, QELPUU_data& lean, QELPUU_data& full,
                                                  const DesignOutcome& a, const DesignOutcome& b) {
            passing += b.pass;
            EXPECT_EQ(a.pass, b.pass) << what;
            EXPECT_TRUE(SameBits(a.totalUtilisation, b.totalUtilisation))
                << what << ": " << a.totalUtilisation << " against " << b.totalUtilisation;
            EXPECT_TRUE(SameBits(a.partsUtilisation, b.partsUtilisation)) << what;
            EXPECT_TRUE(SameBits(lean.TotalUtilisation(), full.TotalUtilisation())) << what;
            EXPECT_EQ(a.noResultReason, b.noResultReason) << what;
            EXPECT_EQ(a.ruleErrors, b.ruleErrors) << what;
            EXPECT_EQ(a.burntThrough, b.burntThrough) << what;
            ExpectSameTable(lean.stressResults, full.stressResults, what + ": member checks");
            ExpectSameTable(lean.holeStressResults, full.holeStressResults, what + ": hole checks");
            ExpectSameTable(lean.displacementResults, full.displacementResults, what + ": deflections");
            ExpectSameTable(lean.vibrationResults, full.vibrationResults, what + ": vibration");
            ExpectSameTable(lean.smallResults1, full.smallResults1, what + ": support lengths");
            ExpectSameTable(lean.smallResults2, full.smallResults2, what + ": bearings");
            ExpectSameTable(lean.bearingResults, full.bearingResults, what + ": bearing results");
            ExpectSameTable(lean.supportResults, full.supportResults, what + ": support results");
            // The situations' nodes with their totals, and nothing below them.
            ASSERT_EQ(a.tree.children.size(), b.tree.children.size()) << what;
            ASSERT_EQ(a.tree.children.size(), b.placementFailed ? 0u : c.fire ? 2u : 1u) << what;
            for (std::size_t s = 0; s < a.tree.children.size(); ++s) {
                EXPECT_EQ(a.tree.children[s]->text, b.tree.children[s]->text) << what;
                EXPECT_EQ(a.tree.children[s]->picture, b.tree.children[s]->picture) << what;
                EXPECT_TRUE(a.tree.children[s]->children.empty()) << what;
                EXPECT_FALSE(b.tree.children[s]->children.empty()) << what;
            }
        });
        // The case covers what it is named for.
        if (c.passing < 0) {
            EXPECT_GT(passing, 0) << c.what;
            EXPECT_LT(passing, c.steps) << c.what;
        } else {
            EXPECT_EQ(passing, c.passing) << c.what;
        }
    }
}

// A search's trial stops once it is known to fail: the normal situation
// does not run after a failed fire one (fire runs first), nor any check
// after failed member checks, nor the design rules' messages after a
// failure. Its answer is the full
// run's at every step, and where everything ran, so are its total and
// tables. The last case fails in fire before it fails in normal design;
// the longer members of the others fail their ultimate checks.
TEST(DesignSearch, ATrialStopsOnceItFailsAndAnswersAsTheFullRun)
{
    int stoppedChecks = 0;
    for (const TrialCase& c : trialCases) {
        int stoppedSituations = 0;
        StepTogether(c, RunKind::Trial, [&](const std::string& what, QELPUU_data& trial, QELPUU_data& full,
                                            const DesignOutcome& a, const DesignOutcome& b) {
            EXPECT_EQ(a.pass, b.pass) << what;
            if (a.tree.children.size() < b.tree.children.size()) {
                // Only the normal situation after a failed fire one is left out.
                ++stoppedSituations;
                ASSERT_EQ(a.tree.children.size(), 1u) << what;
                EXPECT_EQ(a.tree.children[0]->text, b.tree.children[1]->text) << what;
                EXPECT_EQ(a.tree.children[0]->picture, PictureFailed) << what;
                EXPECT_EQ(a.pass, 0) << what;
                return;
            }
            ASSERT_EQ(a.tree.children.size(), b.tree.children.size()) << what;
            if (trial.displacementResults.rowCount == 0 && full.displacementResults.rowCount > 0) {
                // The checks after failed member checks were left out.
                ++stoppedChecks;
                EXPECT_EQ(a.pass, 0) << what;
                EXPECT_GT(a.totalUtilisation, 100.0) << what;
                EXPECT_EQ(trial.smallResults1.rowCount, 0) << what;
                return;
            }
            ExpectSameTable(trial.stressResults, full.stressResults, what + ": member checks");
            ExpectSameTable(trial.displacementResults, full.displacementResults, what + ": deflections");
            ExpectSameTable(trial.vibrationResults, full.vibrationResults, what + ": vibration");
            // A failed trial goes without the design rules' messages, which
            // may turn the full run's total into "no result".
            if (b.pass == 1) {
                EXPECT_TRUE(SameBits(a.totalUtilisation, b.totalUtilisation)) << what;
                EXPECT_TRUE(SameBits(a.partsUtilisation, b.partsUtilisation)) << what;
                EXPECT_EQ(a.noResultReason, b.noResultReason) << what;
                EXPECT_EQ(a.ruleNotes, b.ruleNotes) << what;
            } else {
                EXPECT_TRUE(a.ruleErrors.empty()) << what;
            }
        });
        if (c.fireMinutes > 15.0) {
            EXPECT_GT(stoppedSituations, 0) << c.what;
        }
        if (!c.fire) {
            EXPECT_EQ(stoppedSituations, 0) << c.what;
        }
    }
    EXPECT_GT(stoppedChecks, 0);
}

// The searches with verdict-only trials and a full run at the answer end as
// the searches with a full run at every trial: the same trials, answer and
// runs, and the answer's tree and total.
TEST(DesignSearch, VerdictOnlyTrialsEndAtTheAnswerAndTreeOfFullTrials)
{
    struct Case {
        const TrialCase* member;
        bool spacing;  // the spacing search, else the span search
        SearchEnd end;
    };
    const Case cases[] = {
        {&trialCases[0], false, SearchEnd::Found},
        {&trialCases[1], false, SearchEnd::Found},
        {&trialCases[2], false, SearchEnd::Found},
        {&trialCases[3], false, SearchEnd::NonePassed},
        {&trialCases[0], true, SearchEnd::Found},
        {&trialCases[5], true, SearchEnd::Found},
        {&trialCases[8], false, SearchEnd::Found},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.member->what) + (c.spacing ? ", spacing" : ", span");
        struct Searched {
            SearchResult result;
            std::string tree;
            double total = 0.0;
            int fullRuns = 0;
        };
        auto search = [&](bool verdictOnlyTrials) {
            Project p;
            OpenCase(p, *c.member);
            // The span search from the case's first length.
            p->settings.SetOrAdd(491, c.member->first);
            p->settings.SetOrAdd(492, 20000.0);
            p->settings.SetOrAdd(493, 100.0);
            MallinLuonti generator(p.p.get());
            Searched s;
            const DesignRequest trialRequest =
                CaseRequest(*p, *c.member, verdictOnlyTrials ? RunKind::Trial : RunKind::Full);
            const DesignRequest answerRequest = CaseRequest(*p, *c.member, RunKind::Full);
            const SearchRuns runs{[&] {
                                      const DesignOutcome out = RunDesignCalculation(*p, trialRequest);
                                      if (!verdictOnlyTrials)
                                          s.tree = DumpDesignTree(out.tree);
                                      return out.pass;
                                  },
                                  [&] {
                                      const DesignOutcome out = RunDesignCalculation(*p, answerRequest);
                                      s.tree = DumpDesignTree(out.tree);
                                      ++s.fullRuns;
                                      return out.pass;
                                  }};
            s.result = c.spacing ? FindLargestSpacing(*p, generator, runs) : FindLargestSpan(*p, generator, runs);
            s.total = p->TotalUtilisation();
            return s;
        };
        const Searched lean = search(true);
        const Searched full = search(false);
        EXPECT_EQ(lean.result.end, c.end) << what;
        EXPECT_EQ(lean.result.end, full.result.end) << what;
        EXPECT_TRUE(SameBits(lean.result.value, full.result.value)) << what;
        EXPECT_EQ(lean.result.trials, full.result.trials) << what;
        EXPECT_EQ(lean.result.runs, full.result.runs) << what;
        EXPECT_TRUE(SameBits(lean.total, full.total)) << what;
        EXPECT_EQ(lean.tree, full.tree) << what;
        EXPECT_FALSE(lean.tree.empty()) << what;
        // The tree was built at the answer alone (twice when nothing passed:
        // at the lower bound and back at the start).
        EXPECT_EQ(lean.fullRuns, c.end == SearchEnd::Found ? 1 : 2) << what;
    }
}

// The profile search with trials and a full run at the answer ends at the
// row, total and tree of the search with a full run at every row.
TEST(DesignSearch, ProfileSearchWithTrialsEndsAsWithFullRuns)
{
    struct Case {
        const TrialCase* member;
        double length;  // member length searched at
        bool found;
    };
    const Case cases[] = {
        {&trialCases[0], 4000.0, true},
        {&trialCases[8], 3500.0, true},
        {&trialCases[0], 30000.0, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.member->what) + " at " + std::to_string(c.length);
        struct Searched {
            int row = -3;
            int runs = 0;
            int fullRuns = 0;
            std::string tree;
            double total = 0.0;
        };
        auto search = [&](bool trials) {
            Project p;
            OpenCase(p, *c.member);
            MallinLuonti generator(p.p.get());
            RebuildForLength(*p, generator, c.length);
            SectionLibrary* library = CurrentFamilyLibrary(*p);
            Searched s;
            if (!library)
                return s;
            const DesignRequest trialRequest = CaseRequest(*p, *c.member, RunKind::Trial);
            const DesignRequest fullRequest = CaseRequest(*p, *c.member, RunKind::Full);
            auto fullRun = [&] {
                const DesignOutcome out = RunDesignCalculation(*p, fullRequest);
                s.tree = DumpDesignTree(out.tree);
                ++s.fullRuns;
                return out.pass;
            };
            auto select = [&](int row) { library->activeRow = row; };
            const int own = library->activeRow;
            if (trials)
                s.row = FindNextSuitableProfile(
                    0, library->rowCount, own, select,
                    SearchRuns{[&] { return RunDesignCalculation(*p, trialRequest).pass; }, fullRun}, &s.runs);
            else
                s.row = FindNextSuitableProfile(0, library->rowCount, own, select, fullRun, &s.runs);
            if (s.row < 0) {
                EXPECT_EQ(library->activeRow, own) << "the member's own row again";
            }
            s.total = p->TotalUtilisation();
            return s;
        };
        const Searched lean = search(true);
        const Searched full = search(false);
        EXPECT_EQ(lean.row >= 0, c.found) << what;
        EXPECT_EQ(lean.row, full.row) << what;
        EXPECT_TRUE(SameBits(lean.total, full.total)) << what;
        EXPECT_EQ(lean.tree, full.tree) << what;
        EXPECT_FALSE(lean.tree.empty()) << what;
        // Only the answer (or the member's own row again) was run in full;
        // the search without trials ran every row in full, and its own row
        // again when none passed.
        EXPECT_EQ(lean.fullRuns, 1) << what;
        EXPECT_EQ(lean.runs, full.runs + (c.found ? 1 : 0)) << what;
        if (c.found) {
            EXPECT_GT(full.runs, 1) << what << ": the first row passed; the case shows no trial";
        }
    }
}
