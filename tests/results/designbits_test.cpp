// Every number a design gives, to the last bit, against the values stored
// in tests/fixtures/results/design-result-bits.txt: the shipped examples and
// templates in normal and fire design (total, parts, the design tree's text
// and every cell of the result tables the checks fill), a sweep of floor-beam
// spans rebuilt and designed step by step as a search steps, and the largest
// span and spacing searches. A change that is only meant to make the program
// faster must leave every line as it is.
//
// When a change is meant to alter results, run the test with
// VELTRANO_WRITE_RESULT_FIXTURE set to write the file anew, and review the
// difference.
#include "DesignSearch.h"
#include "DesignServices.h"
#include "HeadlessRun.h"
#include "MallinLuonti.h"
#include "resultsfixture.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif

using namespace resultstest;

namespace {

// A result table's cells, row by row, into the hash.
void AddTable(testutil::BitHash& hash, const Qelvektori& table)
{
    hash.Add(table.rowCount);
    for (int r = 0; r < table.rowCount; ++r) {
        for (int c = 0; c < table.IntCount(); ++c)
            hash.Add(table.GetInt(r, c));
        for (int c = 0; c < table.RealCount(); ++c)
            hash.Add(table.GetReal(r, c));
        for (int c = 0; c < table.TextCount(); ++c) {
            const char* text = table.GetText(r, c);
            hash.Add(std::string(text ? text : ""));
        }
    }
}

// One line for a design's outcome: its pass and the hashes of its totals,
// of its tree's text and of the result tables the checks left.
std::string OutcomeLine(const std::string& name, const QELPUU_data& p, const DesignOutcome& out)
{
    testutil::BitHash totals;
    totals.Add(out.pass);
    totals.Add(out.totalUtilisation);
    totals.Add(out.partsUtilisation);
    totals.Add(out.burntThrough ? 1 : 0);
    testutil::BitHash tree;
    tree.Add(DumpDesignTree(out.tree));
    testutil::BitHash tables;
    for (const Qelvektori* t :
         {static_cast<const Qelvektori*>(&p.stressResults), static_cast<const Qelvektori*>(&p.holeStressResults),
          static_cast<const Qelvektori*>(&p.displacementResults), static_cast<const Qelvektori*>(&p.stressResults2),
          static_cast<const Qelvektori*>(&p.holeStressResults2), static_cast<const Qelvektori*>(&p.displacementResults2),
          static_cast<const Qelvektori*>(&p.vibrationResults), &p.smallResults1, &p.smallResults2,
          static_cast<const Qelvektori*>(&p.bearingResults), static_cast<const Qelvektori*>(&p.supportResults)})
        AddTable(tables, *t);
    char total[64];
    std::snprintf(total, sizeof total, "%.6f", out.totalUtilisation);
    return name + " pass " + std::to_string(out.pass) + " total " + total + " " + totals.Hex() + " tree " +
           tree.Hex() + " tables " + tables.Hex();
}

void Open(Project& p, const std::string& file)
{
    std::string message;
    ASSERT_GE(p->LoadInputFile(file, &message), 0) << message;
    ASSERT_TRUE(p->profiles.HasSection());
    p->SetDesignCheckServices(MakeDesignCheckServices());
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

} // namespace

TEST(DesignBits, EveryNumberOfTheExamplesSweepsAndSearchesStaysAsStored)
{
    std::vector<std::string> lines;
    Project folder;
    const std::string examples = std::string(VELTRANO_EXAMPLES) + "/";
    const std::string data = folder.dir.file("EC5_EN") + "/";
    const std::string files[] = {
        examples + "floor-beam.s01",
        examples + "roof-beam.s01",
        examples + "column.s01",
        data + "template-floor-beam.s01",
        data + "template-roof-beam.s01",
        data + "template-roof-beam-2.s01",
        data + "template-tapered-roof-beam.s01",
        data + "template-column.s01",
        data + "template-own-structure.s01",
    };
    // Each file as it is, and in normal and fire design together.
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        for (const bool fire : {false, true}) {
            Project p;
            Open(p, file);
            DesignRequest request = ProjectDesignRequest(*p);
            if (fire) {
                request.normal = true;
                request.fire = FireDesignAvailable(*p) == 1;
            }
            const DesignOutcome out = RunDesignCalculation(*p, request);
            lines.push_back(OutcomeLine(FileNameOf(file) + (fire ? " fire" : " normal"), *p, out));
        }
    }
    // The floor beam and the roof beam rebuilt span by span, as a search
    // steps, in one project each.
    for (const std::string& file : {examples + "floor-beam.s01", examples + "roof-beam.s01"}) {
        Project p;
        Open(p, file);
        const DesignRequest request = ProjectDesignRequest(*p);
        MallinLuonti generator(p.p.get());
        for (int i = 0; i < 40; ++i) {
            const double length = 1000.0 + 250.0 * i;
            designsearch::RebuildForLength(*p, generator, length);
            const DesignOutcome out = RunDesignCalculation(*p, request);
            lines.push_back(OutcomeLine(FileNameOf(file) + " span " + std::to_string(static_cast<int>(length)), *p,
                                        out));
        }
    }
    // The searches: where they end, their trials and the design they leave.
    for (const bool spacing : {false, true}) {
        Project p;
        Open(p, examples + "floor-beam.s01");
        const DesignRequest request = ProjectDesignRequest(*p);
        MallinLuonti generator(p.p.get());
        const auto run = [&] { return RunDesignCalculation(*p, request).pass; };
        const designsearch::SearchResult r = spacing ? designsearch::FindLargestSpacing(*p, generator, run)
                                                     : designsearch::FindLargestSpan(*p, generator, run);
        testutil::BitHash trials;
        trials.Add(static_cast<int>(r.end));
        trials.Add(r.value);
        trials.Add(r.runs);
        for (double t : r.trials)
            trials.Add(t);
        char value[64];
        std::snprintf(value, sizeof value, "%.6f", r.value);
        lines.push_back(std::string(spacing ? "largest spacing " : "largest span ") + value + " runs " +
                        std::to_string(r.runs) + " " + trials.Hex());
        const DesignOutcome out = RunDesignCalculation(*p, request);
        lines.push_back(OutcomeLine(spacing ? "after the spacing search" : "after the span search", *p, out));
    }

    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    const std::string path = testutil::fixture("results/design-result-bits.txt");
    if (std::getenv("VELTRANO_WRITE_RESULT_FIXTURE")) {
        std::ofstream(path, std::ios::binary) << text;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream stored;
    stored << in.rdbuf();
    std::istringstream want(stored.str()), got(text);
    std::string w, g;
    int line = 0;
    while (true) {
        const bool moreWant = static_cast<bool>(std::getline(want, w));
        const bool moreGot = static_cast<bool>(std::getline(got, g));
        ++line;
        if (!moreWant && !moreGot)
            break;
        EXPECT_EQ(g, w) << "line " << line << " of " << path;
    }
}

// A project rebuilt span after span answers at every span as a project
// opened afresh and rebuilt once to that span: nothing a run leaves behind
// (the placement rules' verdict, a hole's check, the result tables) reaches
// the next run. Floor beams with a hole that passes the placement rules and
// one that fails them, and the roof beam.
TEST(DesignBits, ASweptProjectAnswersAsAFreshOneAtEverySpan)
{
    struct Case {
        const char* file;
        double holeDiameter;  // a round hole at x = 1200; 0: none
    };
    const Case cases[] = {{"floor-beam.s01", 60.0}, {"floor-beam.s01", 75.0}, {"roof-beam.s01", 0.0}};
    const auto open = [](Project& p, const Case& c) {
        Open(p, std::string(VELTRANO_EXAMPLES) + "/" + c.file);
        if (c.holeDiameter > 0.0) {
            const double hole[] = {1200.0, c.holeDiameter, c.holeDiameter, 0.0, 0.0};
            p->holes.AddRow(nullptr, hole, nullptr);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " hole " + std::to_string(c.holeDiameter));
        Project swept;
        open(swept, c);
        MallinLuonti sweptGenerator(swept.p.get());
        const DesignRequest request = ProjectDesignRequest(*swept);
        // A run on the file's own span first, as a user designs before searching.
        RunDesignCalculation(*swept, request);
        for (int i = 0; i < 8; ++i) {
            const double length = 3600.0 + 300.0 * i;
            SCOPED_TRACE(length);
            designsearch::RebuildForLength(*swept, sweptGenerator, length);
            const DesignOutcome a = RunDesignCalculation(*swept, request);
            Project fresh;
            open(fresh, c);
            MallinLuonti freshGenerator(fresh.p.get());
            designsearch::RebuildForLength(*fresh, freshGenerator, length);
            const DesignOutcome b = RunDesignCalculation(*fresh, ProjectDesignRequest(*fresh));
            EXPECT_EQ(a.pass, b.pass);
            EXPECT_EQ(a.placementFailed, b.placementFailed);
            EXPECT_EQ(a.ruleErrors, b.ruleErrors);
            EXPECT_EQ(OutcomeLine("", *swept, a), OutcomeLine("", *fresh, b));
        }
    }
}
