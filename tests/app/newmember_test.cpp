// A new member starts as in a fresh program, whatever came before it.
//
// Automation: one call designs every pair (a previous job, then a new member
// of key 1) in one process; each new member's answer, result file and saved
// input file are compared field by field with the same job alone in a
// freshly started program. The window: New model, the structure-type
// buttons and the material box after every kind of earlier work, compared
// with the same action in a fresh window. And the result file of a member
// against its answer.
#include "CSVTiedosto.h"
#include "ModelReset.h"
#include "QELPUU_data.h"
#include "TpaaikkunaFRM.h"
#include "testapp.h"
#include "testutil.h"
#include "textfile.h"

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- Automation ---------------------------------------------------------------

// The example floor beam changed by `change`, saved as path; returns path.
std::string ChangedFloorBeam(const std::string& path, const std::function<void(CSVTiedosto&)>& change)
{
    CSVTiedosto file;
    file.LoadFromFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01");
    change(file);
    file.SaveToFile(path.c_str());
    return path;
}

// The example floor beam with its normal and fire design switched as asked
// (the sixth row of groups 606 and 626 of an input file).
std::string SituationFile(const std::string& folder, bool normal, bool fire)
{
    return ChangedFloorBeam(folder + "/normal" + (normal ? "-on" : "-off") + "-fire" + (fire ? "-on" : "-off") + ".s01",
                            [&](CSVTiedosto& file) {
                                file.SetRow(606, 6, normal ? "1" : "0");
                                file.SetRow(626, 6, fire ? "1" : "0");
                            });
}

// The example floor beam whose supports may also take the hangers of a
// second library (group 809 names two library files).
std::string TwoHangerLibrariesFile(const std::string& folder)
{
    return ChangedFloorBeam(folder + "/two-hanger-libraries.s01",
                            [](CSVTiedosto& file) { file.SetRow(809, 2, "User_Hangers.h04"); });
}

// The example floor beam with what a file may carry beyond its member
// changed: the vibration and functions sheets' variables, the settings it
// restores (group 603), the material factors, the fire resistance, a note,
// a group of the calling program's own and the caller's mark (group 3).
std::string EverySettingChangedFile(const std::string& folder)
{
    return ChangedFloorBeam(folder + "/every-setting-changed.s01", [](CSVTiedosto& file) {
        file.SetRow(604, 1, "a_limit;2.1");
        file.SetRow(604, 3, "zeta;0.02");
        file.SetRow(604, 4, "f1_limit;12");
        file.SetRow(604, 24, "DeadLoad;1.7");
        file.SetRow(604, 25, "PartLoad;1.1");
        file.SetRow(604, 26, "LiveLoad;3.5");
        file.SetRow(612, 3, "angle;5");
        file.SetRow(610, 4, "1.100");
        file.SetRow(106, 2, "60.000");
        for (int r = 1; r <= file.GetRowCount(603); ++r)
            if (file.GetRow(603, r).rfind("91;", 0) == 0)
                file.SetRow(603, r, "91;60.000");
        file.AddGroup(110);
        file.AddRow(110, "A note of the opened file");
        file.AddGroup(901);
        file.AddRow(901, "A line of the caller's own");
        file.AddGroup(3);
        file.AddRow(3, "Earlier caller");
    });
}

// The example floor beam enciphered, as a file the program saves again
// enciphered.
std::string EncipheredFile(const std::string& folder)
{
    return ChangedFloorBeam(folder + "/enciphered.s01", [](CSVTiedosto& file) { file.cipherFlag = 1; });
}

// A calculation job: the rows of its data group, the keyed model lines (when
// any) and the jobs that follow it.
struct CallJob {
    const char* what;
    std::string keys;
    std::string keyed;
    std::vector<std::string> after;
    // A further calculation job on the member as this one left it.
    std::vector<CallJob> then;
};

// The items a new member is asked for: section, sizes, spacing, name, total
// and every list of results.
constexpr const char* Items = "1\n2\n3\n4\n5\n6\n7\n8\n11\n20\n40\n50\n60\n70\n100\n140\n141\n";

// Builds one call of job groups: add() appends a calculation job whose data
// group is numbered from 1001 on (its keyed lines from 2001 on, named by key
// 61) and the jobs after it; query() a query group from 4001 on.
class CallText {
public:
    void Add(const CallJob& job, const std::string& extraKeys = "")
    {
        const int group = 1001 + static_cast<int>(groups_.size());
        std::string keys = job.keys + extraKeys;
        if (!job.keyed.empty()) {
            const int keyed = group + 1000;
            keys += "61=" + std::to_string(keyed) + "\n";
            keyedGroups_ += Group(keyed, job.keyed);
        }
        groups_.push_back(Group(group, keys));
        jobs_ += "100=" + std::to_string(group) + "\n";
        for (const auto& code : job.after)
            jobs_ += code + "\n";
        for (const auto& further : job.then)
            Add(further);
    }
    // A query of the items; returns its group.
    int Query()
    {
        const int group = 4001 + queries_++;
        jobs_ += "300=" + std::to_string(group) + "\n";
        queryGroups_ += Group(group, Items);
        return group;
    }
    std::string Text() const
    {
        std::string text = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Pairs\n[ ==== 21 ==== ]\n" + jobs_ +
                           "501\n999\n";
        for (const auto& g : groups_)
            text += g;
        return text + keyedGroups_ + queryGroups_ + "[ ==== 999 ==== ]\n";
    }

private:
    static std::string Group(int n, const std::string& rows)
    {
        return "[ ==== " + std::to_string(n) + " ==== ]\n" + rows;
    }
    std::vector<std::string> groups_;
    std::string jobs_, keyedGroups_, queryGroups_;
    int queries_ = 0;
};

// The built program on a copy of the shipped data, answering one first
// call; several run at once.
class ProgramRun {
public:
    explicit ProgramRun(const std::string& call)
    {
        testutil::copyShippedData(home_.path());
        std::filesystem::create_directories(home_.file("fileautomation"));
        std::filesystem::rename(home_.write("fileautomation/call.tmp", call), home_.file("fileautomation/call1.dat"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELTRANO_HOME", QString::fromStdString(home_.path()));
        environment.insert("XDG_CACHE_HOME", QString::fromStdString(home_.file("cache")));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(VELTRANO_PROGRAM, {"fileautom"});
    }
    ~ProgramRun()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(Scaled(5000));
        }
    }
    // The answer once the program has closed (its call ends with job 999);
    // empty when it does not within the time.
    std::vector<std::string> Answer()
    {
        if (!process_.waitForFinished(Scaled(300000)))
            return {};
        std::vector<std::string> lines;
        textfile::readLines(home_.file("fileautomation/answer1.dat"), lines);
        return lines;
    }

private:
    testutil::TempDir home_;
    QProcess process_;
};

std::vector<std::string> GroupRows(const std::vector<std::string>& answer, int group)
{
    CSVTiedosto file;
    file.LoadFromStrings(answer);
    std::vector<std::string> rows;
    for (int r = 1; r <= file.GetRowCount(group); ++r)
        rows.push_back(file.GetRow(group, r));
    return rows;
}

std::string Lines(const std::vector<std::string>& rows)
{
    std::string text;
    for (const auto& r : rows)
        text += r + "\n";
    return text;
}


// A pair of an earlier job (before) and a new member in one call: the query
// that answers the member and the stem of its result and input files.
struct Pair {
    std::size_t before, member;
    int query;
    std::string stem;
};

// Runs the pairs' call and each member alone in a fresh program of its own
// (all at once), and compares each pair with its member alone: the answer
// (every item and error line), the result file and the input file.
void ExpectAsAlone(const std::string& in, const std::vector<Pair>& pairs, const std::string& pairsCall,
                   const std::vector<std::string>& aloneCalls, const std::function<std::string(const Pair&)>& label)
{
    std::vector<std::unique_ptr<ProgramRun>> runs;
    for (const std::string& call : aloneCalls)
        runs.push_back(std::make_unique<ProgramRun>(call));
    const std::vector<std::string> answer = ProgramRun(pairsCall).Answer();
    std::vector<std::vector<std::string>> alone;
    for (auto& run : runs)
        alone.push_back(run->Answer());
    ASSERT_FALSE(answer.empty());

    for (const Pair& pair : pairs) {
        const std::string what = label(pair);
        ASSERT_FALSE(alone[pair.member].empty()) << what;
        const auto expected = GroupRows(alone[pair.member], 4001);
        ASSERT_GT(expected.size(), 10u) << what;
        EXPECT_EQ(Lines(GroupRows(answer, pair.query)), Lines(expected)) << what;
        const std::string stem = in + "/" + pair.stem, fresh = in + "/alone-" + std::to_string(pair.member);
        // A refused member writes neither file, alone or after another job,
        // and its jobs 31 and 41 say why.
        const std::string told = Lines(GroupRows(alone[pair.member], 3900));
        const bool refused = told.find("31\t=No result file is written") != std::string::npos;
        EXPECT_EQ(refused, told.find("41\t=No input file is written") != std::string::npos) << what;
        const std::string result = testutil::readAll(stem + ".txt");
        EXPECT_EQ(result.empty(), refused) << what;
        EXPECT_EQ(textfile::exists(stem + ".txt"), !refused) << what;
        EXPECT_EQ(FirstDifference(result, testutil::readAll(fresh + ".txt")), "") << what << ": result file";
        const std::string model = testutil::readAll(stem + ".s01");
        EXPECT_EQ(model.empty(), refused) << what;
        EXPECT_EQ(textfile::exists(stem + ".s01"), !refused) << what;
        EXPECT_EQ(FirstDifference(model, testutil::readAll(fresh + ".s01")), "") << what << ": input file";
    }
}

// Every earlier job (one with no keys: nothing) before every member job
// (job gives member m's job for the stem of its files) in one call, and
// each member job alone in a fresh program, compared by ExpectAsAlone.
void ExpectEachAfterEachAsAlone(const std::string& in, const std::vector<CallJob>& previous, std::size_t members,
                                const std::function<CallJob(std::size_t, const std::string&)>& job,
                                const std::function<std::string(std::size_t)>& what)
{
    std::vector<Pair> pairs;
    CallText pairsCall;
    for (std::size_t b = 0; b < previous.size(); ++b)
        for (std::size_t m = 0; m < members; ++m) {
            if (!previous[b].keys.empty())
                pairsCall.Add(previous[b]);
            const std::string stem = "pair-" + std::to_string(b) + "-" + std::to_string(m);
            pairsCall.Add(job(m, stem));
            pairs.push_back({b, m, pairsCall.Query(), stem});
        }
    std::vector<std::string> aloneCalls;
    for (std::size_t m = 0; m < members; ++m) {
        CallText call;
        call.Add(job(m, "alone-" + std::to_string(m)));
        call.Query();
        aloneCalls.push_back(call.Text());
    }
    ExpectAsAlone(in, pairs, pairsCall.Text(), aloneCalls, [&](const Pair& pair) {
        return what(pair.member) + " after " + previous[pair.before].what;
    });
}
} // namespace

// Every pair of a previous job and a new member in one process, against
// the new member alone in a fresh program: the answer (every item and
// error line), the result file of job 31 and the input file of job 41.
TEST(NewMember, EveryJobDesignsAsAloneInAFreshProgram)
{
    testutil::TempDir files;
    const std::string in = files.path();
    const std::string normalOnly = SituationFile(in, true, false);
    const std::string fireOnly = SituationFile(in, false, true);
    const std::string both = SituationFile(in, true, true);
    const std::string neither = SituationFile(in, false, false);
    testutil::copyShippedData(in + "/shipped");
    const std::string tapered = in + "/shipped/EC5_EN/template-tapered-roof-beam.s01";
    const std::string floor = "1=1\n50=C24\n51=45x245\n101=1\n111=4200\n131=600\n";
    const std::string hole = "101=H1;1;1500;150;150;0\n";
    const std::string twoLibraries = TwoHangerLibrariesFile(in);
    const std::string everySetting = EverySettingChangedFile(in);
    // A glued column whose sheet variables and design settings are given.
    const std::string column = "1=3\n161=6\n102=1\n103=2\n503=1\n504=1\n511=0\n505=-1\n601=1.3\n602=150\n603=0.05\n"
                               "604=40\n1031=98555.487\n1032=-2\n1034=1\n1041=1.1\n";
    const std::string columnLines = "102=4000.1;90;927.797\n105=N0;11;3999.752388119392;64.10428025533876;14.973;0\n";

    const std::vector<CallJob> previous = {
        {"floor beam", floor, "", {"1"}, {}},
        {"roof beam of glulam", "1=2\n50=GL24h\n51=90x315\n", "", {"1"}, {}},
        {"column", "1=3\n50=C30\n", "", {"1"}, {}},
        {"own structure", "1=4\n", "", {"1"}, {}},
        {"glulam floor beam", "1=1\n50=GL24h\n51=90x315\n", "", {"1"}, {}},
        {"LVL floor beam", "1=1\n50=LVL-P generic\n", "", {"1"}, {}},
        {"I-joist with size limits and options", "1=1\n161=1\n141=300\n142=2\n1101=1\n1091=60\n511=0\n", "",
         {"1"}, {}},
        {"opened file, normal design only", "1=1\n41=" + normalOnly + "\n", "", {"43", "1"}, {}},
        {"opened file, fire design only", "1=1\n41=" + fireOnly + "\n", "", {"43", "1"}, {}},
        {"opened file, both situations", "1=1\n41=" + both + "\n", "", {"43", "1"}, {}},
        {"opened file, no situation", "1=1\n41=" + neither + "\n", "", {"43", "1"}, {}},
        {"opened tapered roof beam", "1=1\n41=" + tapered + "\n", "", {"43", "1"}, {}},
        {"opened file with a second hanger library", "1=1\n41=" + twoLibraries + "\n", "", {"43", "1"}, {}},
        {"library rules and plies", "1=1\n142=2\n144=2\n143=100\n145=150\n146=40\n163=2\n", "", {"1"}, {}},
        {"hangers", floor + "70=Sample hangers\n71=Sample hanger 46x250\n72=Sample hanger 46x250\n", "",
         {"11", "1"}, {}},
        {"vibration and floor loads", floor + "202=1.5\n601=2\n602=120\n603=0.02\n604=9\n", "", {"1"}, {}},
        {"checks switched off", floor + "501=0\n502=0\n503=0\n504=0\n505=0\n512=1\n521=1\n", "", {"1"}, {}},
        {"notches, clips and notes", floor,
         "105=N1;1;1000;40;60;0\n106=A;clip;C1;2000;2000;0;0;0\n106=B;clip;C2;2050;2050;0;0;0\n501=A note\n",
         {"1"}, {}},
        {"a hole that breaks a placement rule", floor, hole, {"1"}, {}},
        // The opened member keeps its fire design (no key 1) and takes a
        // section 45 mm wide, which burns through at R30.
        {"a section that burns through", "1=1\n41=" + both + "\n", "", {"43"},
         {{"", "50=C24\n51=45x220\n", "", {"1"}, {}}}},
        {"a refused value", "1=1\n111=abc\n", "", {"1"}, {}},
        {"a search", floor, "", {"2"}, {}},
        {"result and input files saved", floor + "31=" + in + "/saved.txt\n41=" + in + "/saved.s01\n", "",
         {"1", "31", "41"}, {}},
        // Members saved and opened again, whose sheets keep the loads and
        // variables of their file (a roof beam, a column and an own
        // structure design with the vibration loads they find).
        {"a column saved and opened", column + "41=" + in + "/column.s01\n", columnLines, {"1", "41", "43", "1"},
         {}},
        {"a floor beam with hangers and loads saved and opened",
         floor + "102=2\n103=3\n132=300\n202=1.5\n505=1\n511=0\n512=1\n521=1\n601=2\n602=120\n603=0.02\n"
                 "604=9\n1081=2\n1082=3\n1091=60\n1101=1\n70=Sample hangers\n71=Sample hanger 46x250\n41=" +
             in + "/floor.s01\n",
         "105=N1;1;1000;40;60;0\n106=A;clip;C1;2000;2000;0;0;0\n501=A note\n", {"11", "1", "41", "43", "1"}, {}},
        {"a roof beam saved and opened",
         "1=2\n50=GL24h\n51=90x315\n102=2\n505=1\n601=0.6\n602=90\n1091=50\n41=" + in + "/roof.s01\n", "",
         {"1", "41", "43", "1"}, {}},
        {"opened file with every setting changed", "1=1\n41=" + everySetting + "\n", "", {"43", "1"}, {}},
        {"opened enciphered file", "1=1\n41=" + EncipheredFile(in) + "\n", "", {"43", "1"}, {}},
    };
    const std::vector<CallJob> next = {
        {"floor beam", "1=1\n", "", {}, {}},
        {"roof beam", "1=2\n", "", {}, {}},
        {"column", "1=3\n", "", {}, {}},
        {"own structure", "1=4\n", "", {}, {}},
        {"floor beam of glulam", "1=1\n50=GL24h\n", "", {}, {}},
        {"floor beam of LVL", "1=1\n50=LVL-P generic\n", "", {}, {}},
        {"floor beam 45x220", "1=1\n50=C24\n51=45x220\n101=1\n111=4000\n131=600\n", "", {}, {}},
        // Members that design nothing: the answer holds none of the values of
        // the member before.
        {"floor beam with a hole that breaks a placement rule", floor, hole, {}, {}},
        {"floor beam with a refused value", "1=1\n111=abc\n", "", {}, {}},
        // The vibration check of each type reads the sheet's loads.
        {"floor beam with its vibration check", "1=1\n505=1\n", "", {}, {}},
        {"roof beam with its vibration check", "1=2\n505=1\n", "", {}, {}},
        {"column with its vibration check", "1=3\n505=1\n", "", {}, {}},
        {"own structure with its vibration check", "1=4\n505=1\n", "", {}, {}},
    };
    // The project texts stay with the user (docs/automation.md): a new
    // member names them.
    const std::string texts = "11=Author\n12=Contact\n13=Site\n14=Client\n";
    auto names = [&](const std::string& stem) {
        return texts + "31=" + in + "/" + stem + ".txt\n41=" + in + "/" + stem + ".s01\n";
    };
    const std::vector<std::string> newMemberJobs = {"1", "31", "41"};

    std::vector<Pair> pairs;
    CallText pairsCall;
    for (std::size_t b = 0; b < previous.size(); ++b)
        for (std::size_t m = 0; m < next.size(); ++m) {
            pairsCall.Add(previous[b]);
            const std::string stem = "pair-" + std::to_string(b) + "-" + std::to_string(m);
            CallJob member = next[m];
            member.after = newMemberJobs;
            pairsCall.Add(member, names(stem));
            pairs.push_back({b, m, pairsCall.Query(), stem});
        }

    // The new members alone, each in a program of its own.
    std::vector<std::string> aloneCalls;
    for (std::size_t m = 0; m < next.size(); ++m) {
        CallText call;
        CallJob member = next[m];
        member.after = newMemberJobs;
        call.Add(member, names("alone-" + std::to_string(m)));
        call.Query();
        aloneCalls.push_back(call.Text());
    }
    ExpectAsAlone(in, pairs, pairsCall.Text(), aloneCalls, [&](const Pair& pair) {
        return std::string(next[pair.member].what) + " after " + previous[pair.before].what;
    });
}

// Opening an input file (job 43) after every kind of earlier work, against
// the same open in a fresh program: the opened member starts as a fresh
// start, then takes what the file holds, so nothing the file does not carry
// (library size limits and filters, hangers, the check switches, the result
// file's options, the fire design) stays from the work before. The answer,
// the result file of job 31 and the file saved again by job 41.
TEST(NewMember, OpenedFileDesignsAsInAFreshProgram)
{
    testutil::TempDir files;
    const std::string in = files.path();
    const std::string normalOnly = SituationFile(in, true, false);
    const std::string fireOnly = SituationFile(in, false, true);
    const std::string both = SituationFile(in, true, true);
    const std::string neither = SituationFile(in, false, false);
    testutil::copyShippedData(in + "/shipped");
    const std::string tapered = in + "/shipped/EC5_EN/template-tapered-roof-beam.s01";
    const std::string examples = VELTRANO_EXAMPLES;
    const std::string floor = "1=1\n50=C24\n51=45x245\n101=1\n111=4200\n131=600\n";
    const std::string twoLibraries = TwoHangerLibrariesFile(in);
    // A floor beam with a lateral support, which only a structure type that
    // keeps the lateral-support table (setting 351, the own structure) reads.
    const std::string lateral = in + "/lateral-support.s01";
    {
        CSVTiedosto file;
        file.LoadFromFile(examples + "/floor-beam.s01");
        file.AddGroup(212);
        file.AddRow(212, "LS1;1;6001000;2000.00;0.00;0.00;0.00;-1.00");
        file.SaveToFile(lateral.c_str());
    }

    const std::vector<CallJob> previous = {
        {"nothing", "", "", {}, {}},
        {"floor beam", floor, "", {"1"}, {}},
        {"roof beam of glulam", "1=2\n50=GL24h\n51=90x315\n", "", {"1"}, {}},
        {"column", "1=3\n50=C30\n", "", {"1"}, {}},
        {"own structure", "1=4\n", "", {"1"}, {}},
        {"LVL floor beam", "1=1\n50=LVL-P generic\n", "", {"1"}, {}},
        {"I-joist with size limits and options", "1=1\n161=1\n141=300\n142=2\n147=60\n1101=1\n1091=60\n511=0\n",
         "", {"1"}, {}},
        {"library rules and plies", "1=1\n142=2\n144=2\n143=100\n145=150\n146=40\n163=2\n", "", {"1"}, {}},
        {"hangers", floor + "70=Sample hangers\n71=Sample hanger 46x250\n72=Sample hanger 46x250\n", "",
         {"11", "1"}, {}},
        {"vibration and floor loads", floor + "202=1.5\n601=2\n602=120\n603=0.02\n604=9\n", "", {"1"}, {}},
        {"checks switched off", floor + "501=0\n502=0\n503=0\n504=0\n505=0\n512=1\n521=1\n", "", {"1"}, {}},
        {"buckling and lateral supports", "1=3\n1021=1\n1022=2\n1024=3000\n1031=-2\n1034=2\n1041=1.1\n", "",
         {"1"}, {}},
        {"classes and settings", floor + "102=3\n103=2\n132=300\n1081=2\n1082=3\n", "", {"1"}, {}},
        {"notches, parts and notes", floor,
         "105=N1;1;1000;40;60;0\n106=A;clip;C1;2000;2000;0;0;0\n106=B;screw;S1;1000;3000;5;80;2\n501=A note\n",
         {"1"}, {}},
        {"opened file, normal design only", "1=1\n41=" + normalOnly + "\n", "", {"43", "1"}, {}},
        {"opened file, fire design only", "1=1\n41=" + fireOnly + "\n", "", {"43", "1"}, {}},
        {"opened file, both situations", "1=1\n41=" + both + "\n", "", {"43", "1"}, {}},
        {"opened file, no situation", "1=1\n41=" + neither + "\n", "", {"43", "1"}, {}},
        {"opened tapered roof beam", "1=1\n41=" + tapered + "\n", "", {"43", "1"}, {}},
        {"opened file with a second hanger library", "1=1\n41=" + twoLibraries + "\n", "", {"43", "1"}, {}},
        {"opened enciphered file", "1=1\n41=" + EncipheredFile(in) + "\n", "", {"43", "1"}, {}},
        {"a search", floor, "", {"2"}, {}},
        {"a refused value", "1=1\n111=abc\n", "", {"1"}, {}},
    };
    const struct {
        const char* what;
        std::string file;
    } next[] = {
        {"the column example", examples + "/column.s01"},
        {"the floor-beam example", examples + "/floor-beam.s01"},
        {"the roof-beam example", examples + "/roof-beam.s01"},
        {"a floor beam of fire design alone", fireOnly},
        {"the tapered roof beam", tapered},
        {"a floor beam with a lateral support", lateral},
    };
    // Each open reads a copy of its own, which job 41 then saves again.
    auto open = [&](std::size_t m, const std::string& stem) {
        const std::string copy = in + "/" + stem + ".s01";
        std::filesystem::copy_file(next[m].file, copy);
        return CallJob{"", "41=" + copy + "\n31=" + in + "/" + stem + ".txt\n", "", {"43", "1", "31", "41"}, {}};
    };

    ExpectEachAfterEachAsAlone(in, previous, std::size(next), open, [&](std::size_t m) {
        return std::string(next[m].what) + " opened";
    });
}

namespace {

// The calls of a sequence run one after another by one program (each but
// the last switches polling on with job 601), and their answers. Names
// "@OUT@/..." in a call become files of out. The files the last call wrote
// or changed in out (name and content) are kept in lastFiles.
struct CallSequence {
    std::vector<std::vector<std::string>> answers;
    std::map<std::string, std::string> lastFiles;
    // Every file in out at the end, by name.
    std::map<std::string, std::string> files;
};

std::map<std::string, std::string> FolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = testutil::readAll(entry.path().string());
    return files;
}

// Waits until the program has taken and answered call n (its call file is
// removed once the answer is written), or has ended.
bool Answered(BuiltProgram& program, int n)
{
    const std::string call = program.home.file("fileautomation/call" + std::to_string(n) + ".dat");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
        if (!textfile::exists(call))
            return true;
        if (program.process.state() == QProcess::NotRunning)
            return false;
        program.process.waitForFinished(20);
    }
    return false;
}

CallSequence RunSequence(const std::vector<std::string>& calls)
{
    CallSequence run;
    testutil::TempDir out;
    BuiltProgram program({"fileautom"}, {});
    program.process.setProcessEnvironment([&] {
        QProcessEnvironment environment = program.process.processEnvironment();
        environment.insert("XDG_CACHE_HOME", QString::fromStdString(program.home.file("cache")));
        return environment;
    }());
    auto text = [&](std::string call) {
        for (std::size_t at = 0; (at = call.find("@OUT@", at)) != std::string::npos;)
            call.replace(at, 5, out.path());
        return call;
    };
    program.WriteCall("fileautomation", 1, text(calls[0]));
    if (!program.Start())
        return run;
    std::map<std::string, std::string> before;
    for (std::size_t n = 1; n <= calls.size(); ++n) {
        // Before the last call is put in (the first is in before the start).
        if (n == calls.size() && n > 1)
            before = FolderFiles(out.path());
        if (n > 1)
            program.WriteCall("fileautomation", static_cast<int>(n), text(calls[n - 1]));
        if (!Answered(program, static_cast<int>(n)))
            return run;
        run.answers.push_back(program.WaitForAnswer("fileautomation", static_cast<int>(n)));
    }
    program.process.waitForFinished(60000);
    for (const auto& [name, content] : FolderFiles(out.path())) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != content)
            run.lastFiles[name] = content;
        run.files[name] = content;
    }
    return run;
}

// The groups of an answer from 300 on (queries, section tables, error
// lines), without the end group.
std::string AnsweredGroups(const std::vector<std::string>& answer)
{
    CSVTiedosto file;
    file.LoadFromStrings(answer);
    std::string text;
    int group = 0;
    for (const std::string& line : answer) {
        if (CSVTiedosto::ParseHeader(line, group) && (group < 300 || group == 999))
            continue;
        if (group >= 300 && group != 999)
            text += line + "\n";
    }
    return text;
}

// A call of the jobs and groups whose group 11 names the caller (none for
// an empty name).
std::string CallNamed(const std::string& caller, const std::string& jobs, const std::string& groups)
{
    return "VELTRANO DATA EXCHANGE\n1\n1\n" + (caller.empty() ? "" : "[ ==== 11 ==== ]\n1=" + caller + "\n") +
           "[ ==== 21 ==== ]\n" + jobs + groups + "[ ==== 999 ==== ]\n";
}

std::string CallOf(const std::string& jobs, const std::string& groups)
{
    return CallNamed("Sequence", jobs, groups);
}

} // namespace

// A call after others in one program answers as the same call alone in a
// fresh program: its answer (every query group and error line), the files
// it writes (none for a refused member: its jobs 31 and 41 say why) and what
// it saves. Nothing of a refused call stays for the next one, a refused key
// 1 reads the other keys for the member of a fresh start, the diagrams
// page's kind stays with its member, a section table is computed from its
// own rows, and a calculation job without its data group is told.
TEST(NewMember, CallsAfterOthersAnswerAsAloneInAFreshProgram)
{
    const std::string floor =
        "[ ==== 101 ==== ]\n1=1\n50=C24\n51=70x245\n111=4200\n31=@OUT@/first.txt\n41=@OUT@/first.s01\n";
    const std::string before = CallOf("101\n1\n31\n41\n301\n502\n601\n", floor + "[ ==== 301 ==== ]\n3\n11\n");
    const std::string query = "[ ==== 301 ==== ]\n1\n3\n5\n6\n7\n11\n20\n";
    const struct {
        const char* what;
        std::vector<std::string> earlier;
        std::string last;
        const char* told;  // a line the last answer holds, or nothing
    } cases[] = {
        {"a refused job value with jobs 31 and 41 after a floor beam",
         {before},
         CallOf("100=150.7\n1\n301\n31\n41\n502\n999\n", "[ ==== 150 ==== ]\n1=2\n" + query),
         "31\t=No result file is written"},
        {"a refused structure type with job 31 after a floor beam",
         {before},
         CallOf("101\n1\n301\n31\n502\n999\n", "[ ==== 101 ==== ]\n1=5\n31=@OUT@/second.txt\n" + query),
         "31\t=No result file is written"},
        {"a refused structure type after a column",
         {CallOf("101\n1\n301\n502\n601\n", "[ ==== 101 ==== ]\n1=3\n" + query)},
         CallOf("101\n1\n301\n502\n999\n", "[ ==== 101 ==== ]\n1=two\n50=GL24h\n51=90x315\n111=4000\n" + query),
         "1\t=Key 1: the value \"two\" is not a number"},
        {"a column saved after the diagrams page of a floor beam",
         {CallOf("101\n5\n502\n601\n", "[ ==== 101 ==== ]\n1=1\n")},
         CallOf("101\n41\n301\n502\n999\n", "[ ==== 101 ==== ]\n1=3\n41=@OUT@/column.s01\n" + query), nullptr},
        {"a section table after the tapered template",
         {CallOf("101\n43\n502\n601\n", "[ ==== 101 ==== ]\n41=EC5_EN/template-tapered-roof-beam.s01\n")},
         CallOf("203=791\n501\n999\n", "[ ==== 791 ==== ]\n2\nGL24h\nheader\n"), nullptr},
        {"a refused span with job 31 after a floor beam",
         {before},
         CallOf("101\n1\n301\n31\n502\n999\n",
                "[ ==== 101 ==== ]\n1=1\n51=45x245\n111=1e9\n31=@OUT@/refused.txt\n" + query),
         "31\t=No result file is written"},
        {"a new own structure after a call refused by an unknown key",
         {CallOf("101\n1\n301\n502\n601\n", "[ ==== 101 ==== ]\n1=1\n50=C24\n51=70x245\n111=4200\n999=1\n" + query)},
         CallOf("12\n1\n301\n502\n999\n", query), nullptr},
        {"a calculation job whose data group header is misspelt after a floor beam",
         {before},
         CallOf("102\n1\n301\n502\n999\n", "[ ==== 1O2 ==== ]\n1=1\n51=45x145\n" + query),
         "102\t=Job 102: the call has no group 102"},
        {"a calculation job without its data group after a floor beam",
         {before},
         CallOf("102\n1\n301\n31\n41\n502\n999\n", query),
         "102\t=Job 102: the call has no group 102"},
        // The caller is the one the call names: a call that names none has
        // no caller, whoever called before.
        {"a floor beam of a call that names no caller after a call that names one",
         {CallNamed("Earlier caller", "502\n601\n", "")},
         CallNamed("", "101\n1\n301\n31\n41\n502\n999\n",
                   "[ ==== 101 ==== ]\n1=1\n51=45x220\n111=4000\n31=@OUT@/second.txt\n41=@OUT@/second.s01\n" +
                       query),
         nullptr},
        // A roof beam with its vibration check designs with the loads of
        // the sheet a fresh start leaves, not those of the column a call
        // before saved and opened (f1 7.41 Hz, the 8 Hz rule failed).
        {"a roof beam after a column saved and opened",
         {CallOf("101\n1\n41\n43\n1\n301\n502\n601\n",
                 "[ ==== 101 ==== ]\n1=3\n161=6\n102=1\n103=2\n503=1\n504=1\n511=0\n505=-1\n601=1.3\n602=150\n"
                 "603=0.05\n604=40\n1031=98555.487\n1032=-2\n1034=1\n1041=1.1\n41=@OUT@/column.s01\n"
                 "[ ==== 201 ==== ]\n102=4000.1;90;927.797\n105=N0;11;3999.752388119392;64.10428025533876;14.973;0\n" +
                     query)},
         CallOf("101\n1\n41\n301\n502\n999\n",
                "[ ==== 101 ==== ]\n1=2\n161=4\n102=3\n103=3\n101=5\n111=6655.457\n112=2201.447\n113=2722.9\n"
                "114=3770.369495734221\n115=2911.9\n122=158.665\n123=52.337\n131=300\n151=18.924428498501236\n"
                "301=0.3\n303=1.4609967162521\n304=3\n305=1.611768085712381\n502=1\n521=1\n505=1\n"
                "601=0.5027569933287597\n602=85.20649164698\n603=0.05\n604=8\n1021=0\n1022=1\n1023=3157.34\n"
                "1024=19175.49908238149\n1025=1\n1026=1\n1027=2557.003\n1028=14624.2\n1031=59231.9\n1032=-2\n"
                "1034=2\n1041=1.0375\n1081=3.330413089336268e+29\n41=@OUT@/roof.s01\n"
                "[ ==== 301 ==== ]\n11\n51\n"),
         "51\t= Fundamental frequency;Hz;7.41;8.00;107.92"},
        // A job refused after its key 1 chose a column: the next call finds
        // the member of a fresh start, not a column.
        {"the member as it stands after a column whose job was refused",
         {CallOf("101\n1\n301\n502\n601\n", "[ ==== 101 ==== ]\n1=3\n301=0.5\n" + query)},
         CallOf("1\n301\n701=302\n502\n999\n", query + "[ ==== 302 ==== ]\n1\n111\n"),
         nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> calls = c.earlier;
        calls.push_back(c.last);
        const CallSequence sequence = RunSequence(calls);
        const CallSequence alone = RunSequence({c.last});
        ASSERT_EQ(sequence.answers.size(), calls.size()) << c.what;
        ASSERT_EQ(alone.answers.size(), 1u) << c.what;
        const std::string answered = AnsweredGroups(sequence.answers.back());
        EXPECT_FALSE(answered.empty()) << c.what;
        EXPECT_EQ(answered, AnsweredGroups(alone.answers.back())) << c.what;
        if (c.told) {
            EXPECT_NE(answered.find(c.told), std::string::npos) << c.what << "\n" << answered;
        }
        // The same files, each the same field by field.
        std::string written, writtenAlone;
        for (const auto& file : sequence.lastFiles)
            written += file.first + ";";
        for (const auto& file : alone.lastFiles)
            writtenAlone += file.first + ";";
        EXPECT_EQ(written, writtenAlone) << c.what;
        for (const auto& [name, content] : sequence.lastFiles) {
            const auto other = alone.lastFiles.find(name);
            if (other != alone.lastFiles.end()) {
                EXPECT_EQ(FirstDifference(content, other->second), "") << c.what << ": " << name;
            }
        }
        // A refused member writes no file.
        if (c.told && std::string(c.told).find("No result file") != std::string::npos) {
            EXPECT_TRUE(sequence.lastFiles.empty()) << c.what << ": " << written;
        }
    }
}

// The one line of a saved file that starts with prefix ("EIbeam;"), or the
// lines of a group (prefix "[ ==== 606 ==== ]"), joined by blanks.
std::string SavedLines(const std::string& saved, const std::string& prefix)
{
    const std::size_t at = saved.find("\n" + prefix);
    if (at == std::string::npos)
        return "";
    if (prefix.rfind("[ ====", 0) != 0)
        return saved.substr(at + 1, saved.find('\n', at + 1) - at - 1);
    std::string lines;
    for (std::size_t from = saved.find('\n', at + 1) + 1; from < saved.size() && saved[from] != '[';) {
        const std::size_t end = std::min(saved.find('\n', from), saved.size());
        lines += (lines.empty() ? "" : " ") + saved.substr(from, end - from);
        from = end + 1;
    }
    return lines;
}

// Job 43 opens a file as the same file opened in a freshly started program,
// whatever calls opened before it: each file of the table is opened,
// designed and saved alone in a program of its own, and in one program
// after each other file of the table (one call each, every ordered pair
// once); the saves are the same byte for byte and the answers alike. Among
// them a ribbed-slab floor saved with the lateral-torsional buckling check
// on and its ultimate-limit-state design off, which keeps the check as
// saved (group 606 line 4 = 1) whatever the window's boxes showed before;
// and a boxed-slab roof whose hole breaks a placement rule, so that it is
// not analysed: its vibration check takes the flange widths of its own
// span, never of the member analysed before it (that of 1000 mm saved
// before it once gave it EIbeam 1.38e12 N mm2, f1 6.49 Hz) nor of a
// placeholder of the start (4.05e12, 11.11 Hz).
TEST(NewMember, OpenedFilesSaveAsAloneAfterEveryOtherFile)
{
    const std::string folder = testutil::fixture("app/opened-after-others");
    // Seven files: a count without divisor lets the steps below visit every
    // ordered pair.
    const std::vector<std::string> files = {
        folder + "/ribbed-floor-ltb-on-uls-off.s01",
        folder + "/boxed-slab-roof-rule-broken.s01",
        folder + "/boxed-slab-own-1000mm.s01",
        folder + "/glued-box-column.s01",
        folder + "/glued-i-no-load.s01",
        std::string(VELTRANO_EXAMPLES) + "/roof-beam.s01",
        testutil::fixture("earlier-saves/54725bc6/s24-0017.s01"),
    };
    const std::size_t n = files.size();
    auto openAndSave = [&](std::size_t file, const std::string& saved, bool last) {
        return CallOf(std::string("101\n43\n1\n301\n102\n41\n502\n") + (last ? "999\n" : "601\n"),
                      "[ ==== 101 ==== ]\n41=" + files[file] + "\n[ ==== 102 ==== ]\n41=@OUT@/" + saved +
                          "\n[ ==== 301 ==== ]\n11\n51\n");
    };
    // Steps of 1 to n-1 files, n steps each, from the first file: each file
    // follows each other one once.
    std::vector<std::size_t> order = {0};
    for (std::size_t step = 1; step < n; ++step)
        for (std::size_t k = 0; k < n; ++k)
            order.push_back((order.back() + step) % n);
    std::vector<std::string> calls;
    for (std::size_t k = 0; k < order.size(); ++k)
        calls.push_back(openAndSave(order[k], std::to_string(k) + ".s01", k + 1 == order.size()));
    const CallSequence chain = RunSequence(calls);
    ASSERT_EQ(chain.answers.size(), calls.size());

    std::vector<CallSequence> alone;
    for (std::size_t f = 0; f < n; ++f) {
        alone.push_back(RunSequence({openAndSave(f, "alone.s01", true)}));
        ASSERT_EQ(alone[f].answers.size(), 1u) << files[f];
        ASSERT_EQ(alone[f].files.count("alone.s01"), 1u) << files[f];
    }
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::size_t f = order[k];
        const std::string what = files[f] + " after " + files[order[k - 1]];
        const auto saved = chain.files.find(std::to_string(k) + ".s01");
        ASSERT_NE(saved, chain.files.end()) << what;
        EXPECT_EQ(saved->second, alone[f].files.at("alone.s01")) << what;
        EXPECT_EQ(FirstDifference(saved->second, alone[f].files.at("alone.s01")), "") << what;
        EXPECT_EQ(AnsweredGroups(chain.answers[k]), AnsweredGroups(alone[f].answers[0])) << what;
    }

    // The ribbed floor keeps the check switches it was saved with: ultimate
    // limit state, deflection and buckling off, lateral-torsional buckling on.
    EXPECT_EQ(SavedLines(alone[0].files.at("alone.s01"), "[ ==== 606 ==== ]"), "0 0 0 1 1 1 1 0");
    // The boxed-slab roof answers no result (its hole breaks a rule). Its
    // middle rib of LVL (E = 13800 N/mm2, 45 x 200) between flanges of
    // cross-ply LVL (E = 10500 N/mm2, 25 mm, centres 112.5 mm from the
    // neutral axis) takes on each side the least of half the clear spacing
    // (266.25 mm) and 0.1 Leff / 2 with Leff its span of 4095.72 mm: a flange
    // width of 45 + 409.572 mm, and
    // EI = 10500 x 454.572 x (2 x 25^3 / 12 + 2 x 25 x 112.5^2) + 13800 x 45 x 200^3 / 12
    //    = 3.4468475625e12 N mm2.
    EXPECT_NE(AnsweredGroups(alone[1].answers[0]).find("11\t= 999.0"), std::string::npos);
    const double width = 45.0 + 0.1 * 4095.72;
    const double EI = 10500.0 * width * (2.0 * 25.0 * 25.0 * 25.0 / 12.0 + 2.0 * 25.0 * 112.5 * 112.5) +
                      13800.0 * 45.0 * 200.0 * 200.0 * 200.0 / 12.0;
    const std::string line = SavedLines(alone[1].files.at("alone.s01"), "EIbeam;");
    ASSERT_EQ(line.rfind("EIbeam;", 0), 0u) << line;
    EXPECT_NEAR(std::stod(line.substr(7)), EI, EI * 1e-12) << line;
}

// A calculation job that names only the file to save (key 41), after job
// 43 opened a floor beam whose first support hangs, saves the opened member
// as it stands: the same file, its chosen hanger (group 807) and its
// support's quick-structure width of 100 mm (group 652) among it.
TEST(NewMember, AJobNamingOnlyTheFileSavesTheOpenedMemberAsItStands)
{
    const CallSequence run = RunSequence({CallOf(
        "101\n11\n41\n43\n100=400\n41\n502\n999\n",
        "[ ==== 101 ==== ]\n1=1\n51=45x220\n101=2\n111=3600\n112=2400\n70=Sample hangers\n"
        "71=Sample hanger 46x200\n41=@OUT@/opened.s01\n[ ==== 400 ==== ]\n41=@OUT@/saved.s01\n")});
    ASSERT_EQ(run.answers.size(), 1u);
    ASSERT_EQ(run.lastFiles.count("opened.s01"), 1u);
    ASSERT_EQ(run.lastFiles.count("saved.s01"), 1u) << AnsweredGroups(run.answers[0]);
    const std::string& opened = run.lastFiles.at("opened.s01");
    EXPECT_NE(opened.find("[ ==== 807 ==== ]\nSample hanger 46x200;"), std::string::npos);
    EXPECT_EQ(FirstDifference(run.lastFiles.at("saved.s01"), opened), "");
}

// The project texts author, contact, site and client are the project's: a
// new member of a later call keeps them in its result and input files; the
// text "other" is the member's and goes with it.
TEST(NewMember, ProjectTextsStayForTheNextMemberButTheOtherText)
{
    const CallSequence run = RunSequence(
        {CallOf("101\n502\n601\n", "[ ==== 101 ==== ]\n1=1\n11=Author A\n12=Contact A\n13=Site A\n14=Client A\n"
                                      "15=Other A\n"),
         CallOf("101\n1\n301\n31\n41\n502\n999\n",
                "[ ==== 101 ==== ]\n1=3\n31=@OUT@/column.txt\n41=@OUT@/column.s01\n[ ==== 301 ==== ]\n3\n11\n")});
    ASSERT_EQ(run.answers.size(), 2u);
    ASSERT_EQ(run.lastFiles.count("column.s01"), 1u);
    ASSERT_EQ(run.lastFiles.count("column.txt"), 1u);
    std::vector<std::string> lines;
    const std::string& input = run.lastFiles.at("column.s01");
    for (std::size_t at = 0, end; at < input.size(); at = end + 1) {
        end = std::min(input.find('\n', at), input.size());
        lines.push_back(input.substr(at, end - at));
    }
    CSVTiedosto saved;
    saved.LoadFromStrings(lines);
    std::vector<std::string> texts;
    for (int r = 1; r <= saved.GetRowCount(102); ++r)
        texts.push_back(saved.GetRow(102, r));
    EXPECT_EQ(texts, (std::vector<std::string>{"Author A", "Contact A", "Site A", "Client A", " "}));
    const std::string& result = run.lastFiles.at("column.txt");
    for (const char* kept : {"Author A", "Contact A", "Site A", "Client A"})
        EXPECT_NE(result.find(kept), std::string::npos) << kept;
    EXPECT_EQ(result.find("Other A"), std::string::npos);
}

// The section table of a material lists each section of its library with
// the values of its own rectangle, after any member: GL24h 66x135 has
// I1 = 66 x 135^3 / 12 = 13,532,062.5 mm4 and A = 66 x 135 = 8,910 mm2, also
// after the tapered roof beam of 600 to 1000 mm.
TEST(NewMember, SectionTableRowsAreTheirOwnRectangles)
{
    const CallSequence run = RunSequence(
        {CallOf("101\n43\n502\n601\n", "[ ==== 101 ==== ]\n41=EC5_EN/template-tapered-roof-beam.s01\n"),
         CallOf("203=791\n501\n999\n", "[ ==== 791 ==== ]\n2\nGL24h\nheader\n")});
    ASSERT_EQ(run.answers.size(), 2u);
    const std::vector<std::string> rows = GroupRows(run.answers.back(), 791);
    ASSERT_GT(rows.size(), 4u);
    EXPECT_EQ(rows[2].rfind("ply;B;H;used;E;I1;I2;I3;G;A1;A2;A3;", 0), 0u) << rows[2];
    // ply;B;H;used;E;I1;I2;...;A3: 66 x 135: I2 = 135 x 66^3 / 12 = 3,234,330.
    EXPECT_EQ(rows[3].rfind("1;66.0;135.0;1;11500.0;13532062.5;3234330.0;", 0), 0u) << rows[3];
    EXPECT_NE(rows[3].find(";7425.0;7425.0;8910.0;"), std::string::npos) << rows[3];
}

// Jobs that rebuild or write an opened member, and a structure type with a
// family key, after every kind of earlier work, against the same jobs alone
// in a fresh program (answer, result file and saved file): the column
// template, whose section its library file lacks, opened and renamed keeps
// its section; a roof beam opened with its fire design on writes its
// result file without a design as it does after one, its fire loads with
// the self weight (GL24h 115 x 405 at 420 kg/m3: 420 x 0.115 x 0.405 x
// 9.81 = 191.9 N/m = 0.192 kN/m); a column takes a family it offers.
TEST(NewMember, OpenedMembersKeepSectionAndSelfWeightAsAlone)
{
    testutil::TempDir files;
    const std::string in = files.path();
    testutil::copyShippedData(in + "/shipped");
    const std::string columnTemplate = in + "/shipped/EC5_EN/template-column.s01";
    const std::string tapered = in + "/shipped/EC5_EN/template-tapered-roof-beam.s01";
    const std::string fireRoof = in + "/roof-beam-fire.s01";
    {
        CSVTiedosto file;
        file.LoadFromFile(std::string(VELTRANO_EXAMPLES) + "/roof-beam.s01");
        file.SetRow(626, 6, "1");
        file.SaveToFile(fireRoof.c_str());
    }
    const std::string both = SituationFile(in, true, true);
    const std::string floor = "1=1\n50=C24\n51=45x245\n101=1\n111=4200\n131=600\n";

    const std::vector<CallJob> previous = {
        {"nothing", "", "", {}, {}},
        {"floor beam", floor, "", {"1"}, {}},
        {"roof beam of glulam", "1=2\n50=GL24h\n51=90x315\n", "", {"1"}, {}},
        {"column", "1=3\n50=C30\n", "", {"1"}, {}},
        {"I-joist floor beam", "1=1\n161=1\n", "", {"1"}, {}},
        {"opened file, both situations", "1=1\n41=" + both + "\n", "", {"43", "1"}, {}},
        {"opened tapered roof beam", "1=1\n41=" + tapered + "\n", "", {"43", "1"}, {}},
        {"opened column template", "1=1\n41=" + columnTemplate + "\n", "", {"43", "1"}, {}},
        {"a search", floor, "", {"2"}, {}},
    };
    const char* const what[] = {"the column template opened and renamed",
                                "the fire roof beam opened, its result file without a design",
                                "the fire roof beam opened and designed", "a column of glued I sections"};
    auto job = [&](std::size_t m, const std::string& stem) {
        const std::string copy = in + "/" + stem + ".s01", result = in + "/" + stem + ".txt";
        const std::string names = "31=" + result + "\n41=" + copy + "\n";
        switch (m) {
        case 0:
            std::filesystem::copy_file(columnTemplate, copy);
            return CallJob{"", "41=" + copy + "\n", "", {"43", "1"},
                           {{"", "21=Renamed\n" + names, "", {"1", "31", "41"}, {}}}};
        case 1:
            std::filesystem::copy_file(fireRoof, copy);
            return CallJob{"", names, "", {"43", "31", "41"}, {}};
        case 2:
            std::filesystem::copy_file(fireRoof, copy);
            return CallJob{"", names, "", {"43", "1", "31", "41"}, {}};
        default:
            return CallJob{"", "1=3\n161=5\n" + names, "", {"1", "31", "41"}, {}};
        }
    };

    ExpectEachAfterEachAsAlone(in, previous, std::size(what), job, [&](std::size_t m) { return what[m]; });

    // The renamed template keeps its section (GL24h 140 x 225, not in
    // glulam.p04); the fire result file is the same with or without a
    // design before it, and its fire loads hold the self weight.
    const std::string renamed = testutil::readAll(in + "/alone-0.txt");
    EXPECT_NE(renamed.find("140x225"), std::string::npos) << renamed;
    EXPECT_EQ(renamed.find("66x270"), std::string::npos);
    auto figures = [](const std::string& text) {
        std::string kept;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            if (line.find("tilisation") != std::string::npos || line.find(" kN/m\tx = 0 - ") != std::string::npos)
                kept += line + "\n";
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return kept;
    };
    const std::string withoutDesign = figures(testutil::readAll(in + "/alone-1.txt"));
    EXPECT_EQ(withoutDesign, figures(testutil::readAll(in + "/alone-2.txt")));
    std::size_t selfWeightLines = 0;
    for (std::size_t at = withoutDesign.find(" = 0.192 kN/m"); at != std::string::npos;
         at = withoutDesign.find(" = 0.192 kN/m", at + 1))
        ++selfWeightLines;
    EXPECT_GE(selfWeightLines, 2u) << "the self weight in the loads of both situations:\n" << withoutDesign;
}

// ---- The window -----------------------------------------------------------------

namespace {

// The structure-type button of the top bar for each structure code (1 floor
// beam ... 6 tapered roof beam).
const char* const TypeButtons[] = {"", "Rakenne1BTN", "Rakenne2BTN", "Rakenne3BTN", "Rakenne4BTN", "Rakenne2bBTN",
                                   "Rakenne2cBTN"};

// A user's click on a structure-type button, answering Yes to the question
// of a new model (and not saving the earlier work when asked).
void ClickTypeButton(ProgramHome& home, TpaaikkunaFRM& w, int code)
{
    auto* button = w.findChild<QToolButton*>(TypeButtons[code]);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << TypeButtons[code];
    home.dialogs.answers = {platform::AnswerYes};
    if (w.ModelChanged())
        home.dialogs.answers.push_back(platform::AnswerNo);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCoreApplication::processEvents();
    home.dialogs.answers.clear();
    ASSERT_EQ(w.Project().StructureTypeCode(), code) << TypeButtons[code];
}

// A user's New model, not saving the earlier work when asked.
void NewModel(ProgramHome& home, TpaaikkunaFRM& w)
{
    ASSERT_TRUE(w.Uusimalli1->isVisible() && w.Uusimalli1->isEnabled());
    home.dialogs.answers = {platform::AnswerNo};
    w.Uusimalli1->trigger();
    QCoreApplication::processEvents();
    home.dialogs.answers.clear();
}

// A user's File > Open of the file, not saving the earlier work when asked.
void OpenFile(ProgramHome& home, TpaaikkunaFRM& w, const std::string& file)
{
    home.dialogs.files = {file};
    home.dialogs.answers = {platform::AnswerNo};
    w.menuItems["Avaa1"]->trigger();
    QCoreApplication::processEvents();
    home.dialogs.answers.clear();
}

void TurnTo(TpaaikkunaFRM& w, int page)
{
    QTabBar* tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(w.PageControl1->currentIndex(), page);
}

// Steps through a box with the arrow keys, as a user does, until it shows
// the item.
void Choose(QComboBox* box, const std::string& item)
{
    ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
    const int target = box->findText(QString::fromStdString(item));
    ASSERT_GE(target, 0) << item;
    for (int step = 0; step < box->count() && box->currentIndex() != target; ++step)
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    QCoreApplication::processEvents();
    ASSERT_EQ(box->currentIndex(), target) << item;
}

void Tick(QCheckBox* box)
{
    ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    QCoreApplication::processEvents();
}

// What the user sees of a member and what the program would write for it:
// the design page's boxes and total, the result file and the input file.
struct MemberView {
    std::string page, resultFile, inputFile;
};

MemberView View(TpaaikkunaFRM& w, const std::string& folder)
{
    MemberView v;
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    auto box = [](const QComboBox* b) {
        std::string items;
        for (int i = 0; i < b->count(); ++i)
            items += (i == b->currentIndex() ? "*" : "") + b->itemText(i).toStdString() + ";";
        return items;
    };
    v.page = "family " + box(w.MuotoCB_mitoitus) + "\nmaterial " + box(w.MateriaaliCB_mitoitus) + "\nsections " +
             box(w.PLlistaCB_mitoitus) + "\nnormal " + std::to_string(w.KylmaCheck->isChecked()) + " fire " +
             std::to_string(w.FireCheck->isChecked()) + " offered " +
             std::to_string(w.FireCheck->isVisibleTo(&w)) + "\n" + w.TotalKALabel->text().toStdString() + "\n";
    w.BuildResultTexts();
    v.resultFile = Lines(w.ResultFileContent(false));
    const std::string path = folder + "/model.s01";
    w.Project().SaveInputFile(path, 0);
    v.inputFile = testutil::readAll(path);
    return v;
}

// The design page, the result file and the input file alike.
void ExpectSameView(const MemberView& seen, const MemberView& expected, const std::string& label)
{
    EXPECT_EQ(seen.page, expected.page) << label;
    EXPECT_EQ(FirstDifference(seen.resultFile, expected.resultFile), "") << label << ": result file";
    EXPECT_EQ(FirstDifference(seen.inputFile, expected.inputFile), "") << label << ": input file";
}

// A window of its own on a fresh program folder.
struct FreshWindow {
    ProgramHome home;
    testutil::TempDir out;
    TpaaikkunaFRM w{std::vector<std::string>{}};
    FreshWindow() { EXPECT_TRUE(ShowAndWait(w)); }
};

using Action = std::function<void(FreshWindow&)>;

// Earlier work in a window, by the controls a user works: materials,
// sections, design situations, an opened file, section families and
// structure types.
struct Work {
    const char* what;
    Action act;
};
std::vector<Work> EarlierWork(const std::string& fireOnly, const std::string& everySetting)
{
    return {
        {"glulam and another section",
         [](FreshWindow& f) {
             TurnTo(f.w, TpaaikkunaFRM::DesignPage);
             Choose(f.w.MateriaaliCB_mitoitus, "GL24h");
             QTest::keyClick(f.w.PLlistaCB_mitoitus, Qt::Key_Down);
         }},
        {"fire design on",
         [](FreshWindow& f) {
             TurnTo(f.w, TpaaikkunaFRM::DesignPage);
             Tick(f.w.FireCheck);
             ASSERT_TRUE(f.w.FireCheck->isChecked());
         }},
        {"fire design alone",
         [](FreshWindow& f) {
             TurnTo(f.w, TpaaikkunaFRM::DesignPage);
             Tick(f.w.FireCheck);
             Tick(f.w.KylmaCheck);
             ASSERT_FALSE(f.w.KylmaCheck->isChecked());
         }},
        {"an opened file of fire design alone",
         [fireOnly](FreshWindow& f) {
             OpenFile(f.home, f.w, fireOnly);
             ASSERT_EQ(f.w.Project().coldSettings.situationActive, 0);
         }},
        {"I-joists",
         [](FreshWindow& f) {
             TurnTo(f.w, TpaaikkunaFRM::DesignPage);
             QTest::keyClick(f.w.MuotoCB_mitoitus, Qt::Key_Down);
             QCoreApplication::processEvents();
             ASSERT_EQ(f.w.Project().sectionFamily, 0);
         }},
        {"a roof beam of LVL",
         [](FreshWindow& f) {
             ClickTypeButton(f.home, f.w, 2);
             TurnTo(f.w, TpaaikkunaFRM::DesignPage);
             Choose(f.w.MateriaaliCB_mitoitus, "LVL-P generic");
         }},
        {"an opened file whose sheets, settings, fire and notes are changed",
         [everySetting](FreshWindow& f) {
             OpenFile(f.home, f.w, everySetting);
             ASSERT_EQ(f.w.Project().fire.fireReals[1], 60.0);
         }},
        {"a tapered roof beam", [](FreshWindow& f) { ClickTypeButton(f.home, f.w, 6); }},
        {"a column", [](FreshWindow& f) { ClickTypeButton(f.home, f.w, 3); }},
        // The size limits and ply filter that a quick structure's height
        // restriction leaves on the section libraries.
        {"size limits and a ply filter on the libraries",
         [](FreshWindow& f) {
             QELPUU_data& p = f.w.Project();
             for (SectionLibrary* l :
                  {static_cast<SectionLibrary*>(&p.profiles), static_cast<SectionLibrary*>(&p.joists)}) {
                 l->heightMode = 2;
                 l->heightLimit = 150.0;
                 l->Reload(l->FileName());
             }
             p.profiles.typeFilter = 2;
         }},
    };
}

} // namespace

// New model and the structure-type buttons after every kind of earlier
// work: the design page, the result file and the input file of the new
// member are those of the same action in a fresh window.
TEST(NewMember, NewModelAndTypeButtonsStartAsAFreshWindow)
{
    testutil::TempDir files;
    const std::string fireOnly = SituationFile(files.path(), false, true);
    const std::vector<Work> before = EarlierWork(fireOnly, EverySettingChangedFile(files.path()));
    const struct {
        const char* what;
        int type;  // the button's structure code; 0: New model, on the type the work left
    } actions[] = {{"New model", 0}, {"the floor-beam button", 1}, {"the roof-beam button", 2}, {"the column button", 3}};

    for (const auto& action : actions)
        for (const auto& work : before) {
            const std::string label = std::string(action.what) + " after " + work.what;
            FreshWindow pair;
            work.act(pair);
            // The button of the type in use is no new member: it does nothing.
            if (action.type == pair.w.Project().StructureTypeCode())
                continue;
            const int type = action.type > 0 ? action.type : pair.w.Project().StructureTypeCode();
            if (action.type > 0)
                ClickTypeButton(pair.home, pair.w, type);
            else
                NewModel(pair.home, pair.w);
            const MemberView seen = View(pair.w, pair.out.path());

            FreshWindow alone;
            if (type != 1)
                ClickTypeButton(alone.home, alone.w, type);
            if (action.type == 0)
                NewModel(alone.home, alone.w);
            const MemberView expected = View(alone.w, alone.out.path());
            ExpectSameView(seen, expected, label);
        }
}

// What tells the user which member the window holds: the member's spacing,
// the design page's spacing box and the status bar's section text.
std::string Told(TpaaikkunaFRM& w)
{
    char spacing[32];
    std::snprintf(spacing, sizeof spacing, "%.0f", w.Project().geometry.spacing);
    return std::string("spacing ") + spacing + ", box " + w.KjakoCB_mitoitus->currentText().toStdString() +
           ", status bar " + w.statusPanels[1]->text().toStdString();
}

// A spacing typed into the design page's box and taken by Enter.
void TypeSpacing(TpaaikkunaFRM& w, const char* spacing)
{
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    QComboBox* box = w.KjakoCB_mitoitus;
    box->setFocus();
    box->setEditText(spacing);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// New model and another type and back, after a spacing typed on the design
// page, start from the member of a fresh window (the floor beam at the
// model file's 600 mm): the status bar and the spacing box tell it at once
// on the start page, and it stays when the user turns to the design page.
TEST(NewMember, NewModelAndTypeButtonsAfterATypedSpacingStartAsAFreshWindow)
{
    FreshWindow fresh;
    const std::string freshTold = Told(fresh.w);
    EXPECT_EQ(fresh.w.Project().geometry.spacing, 600.0);
    const MemberView expected = View(fresh.w, fresh.out.path());
    const struct {
        const char* what;
        Action act;
    } paths[] = {
        {"New model", [](FreshWindow& f) { NewModel(f.home, f.w); }},
        {"the roof-beam button and the floor-beam button",
         [](FreshWindow& f) {
             ClickTypeButton(f.home, f.w, 2);
             ClickTypeButton(f.home, f.w, 1);
         }},
    };
    for (const auto& path : paths) {
        FreshWindow f;
        TypeSpacing(f.w, "450");
        ASSERT_EQ(f.w.Project().geometry.spacing, 450.0) << path.what;
        ASSERT_NE(Told(f.w).find("450 mm"), std::string::npos) << Told(f.w);
        path.act(f);
        EXPECT_EQ(f.w.PageControl1->currentIndex(), TpaaikkunaFRM::StartPage) << path.what;
        EXPECT_EQ(Told(f.w), freshTold) << path.what;
        ExpectSameView(View(f.w, f.out.path()), expected, path.what);
        EXPECT_EQ(f.w.Project().geometry.spacing, 600.0) << path.what;
    }
}

// File > Open after every kind of earlier work in the window: the opened
// member shows, designs and writes its result and input files as the same
// file opened in a fresh window.
TEST(NewMember, FileOpenStartsAsAFreshWindow)
{
    testutil::TempDir files;
    const std::string fireOnly = SituationFile(files.path(), false, true);
    const std::vector<Work> before = EarlierWork(fireOnly, EverySettingChangedFile(files.path()));
    const std::string examples = VELTRANO_EXAMPLES;
    const struct {
        const char* what;
        std::string file;
    } opened[] = {{"the floor-beam example", examples + "/floor-beam.s01"},
                  {"the column example", examples + "/column.s01"},
                  {"a floor beam of fire design alone", fireOnly}};
    auto open = [](FreshWindow& f, const std::string& file) { OpenFile(f.home, f.w, file); };
    for (const auto& file : opened) {
        FreshWindow alone;
        open(alone, file.file);
        const MemberView expected = View(alone.w, alone.out.path());
        for (const auto& work : before) {
            const std::string label = std::string(file.what) + " opened after " + work.what;
            FreshWindow pair;
            work.act(pair);
            open(pair, file.file);
            const MemberView seen = View(pair.w, pair.out.path());
            ExpectSameView(seen, expected, label);
        }
    }
}

// A new model from a template (setting 501: 1 the template window, 2 the
// type's own template) after every kind of earlier work: the template is
// opened as a file is, so the new member is the one the same template gives
// in a fresh window.
TEST(NewMember, TemplateStartsAsAFreshWindow)
{
    testutil::TempDir files;
    const std::string fireOnly = SituationFile(files.path(), false, true);
    const std::vector<Work> before = EarlierWork(fireOnly, EverySettingChangedFile(files.path()));
    for (const int mode : {1, 2}) {
        // The template a user picks in the template window: the shipped
        // template of the type.
        auto templates = [mode](FreshWindow& f) {
            f.w.Project().settings.SetOrAdd(501, mode);
            f.w.chooseTemplate = [&f](int) { return DefaultTemplatePath(f.w.Project()); };
        };
        for (const auto& work : before) {
            const std::string label = "template mode " + std::to_string(mode) + " after " + work.what;
            FreshWindow pair;
            work.act(pair);
            templates(pair);
            const int type = pair.w.Project().StructureTypeCode();
            NewModel(pair.home, pair.w);
            const MemberView seen = View(pair.w, pair.out.path());

            FreshWindow alone;
            if (type != 1)
                ClickTypeButton(alone.home, alone.w, type);
            templates(alone);
            NewModel(alone.home, alone.w);
            const MemberView expected = View(alone.w, alone.out.path());
            ExpectSameView(seen, expected, label);
        }
    }
}

// The material box after earlier work: each material brings its own
// section library with the section a fresh window starts it with.
TEST(NewMember, MaterialBoxBringsTheMaterialsOwnLibrary)
{
    const struct {
        const char* what;
        Action act;
    } before[] = {
        {"nothing", [](FreshWindow&) {}},
        {"glulam and another section",
         [](FreshWindow& f) {
             TurnTo(f.w, TpaaikkunaFRM::DesignPage);
             Choose(f.w.MateriaaliCB_mitoitus, "GL24h");
             QTest::keyClick(f.w.PLlistaCB_mitoitus, Qt::Key_Down);
         }},
        {"a roof beam after glulam",
         [](FreshWindow& f) {
             TurnTo(f.w, TpaaikkunaFRM::DesignPage);
             Choose(f.w.MateriaaliCB_mitoitus, "GL24h");
             ClickTypeButton(f.home, f.w, 2);
         }},
        {"LVL", [](FreshWindow& f) {
             TurnTo(f.w, TpaaikkunaFRM::DesignPage);
             Choose(f.w.MateriaaliCB_mitoitus, "LVL-P generic");
         }},
    };
    // The list and section of each material in a fresh window.
    std::map<std::string, std::string> fresh;
    auto sections = [](TpaaikkunaFRM& w) {
        std::string items;
        for (int i = 0; i < w.PLlistaCB_mitoitus->count(); ++i)
            items += (i == w.PLlistaCB_mitoitus->currentIndex() ? "*" : "") +
                     w.PLlistaCB_mitoitus->itemText(i).toStdString() + ";";
        return items;
    };
    for (const char* material : {"GL24h", "LVL-P generic"}) {
        FreshWindow f;
        TurnTo(f.w, TpaaikkunaFRM::DesignPage);
        Choose(f.w.MateriaaliCB_mitoitus, material);
        fresh[material] = sections(f.w);
        Choose(f.w.MateriaaliCB_mitoitus, "C24");
        fresh["C24"] = sections(f.w);
    }
    for (const auto& work : before)
        for (const char* material : {"C24", "GL24h", "LVL-P generic"}) {
            FreshWindow f;
            work.act(f);
            TurnTo(f.w, TpaaikkunaFRM::DesignPage);
            // Another material first, so that the one asked for is chosen.
            Choose(f.w.MateriaaliCB_mitoitus, std::string(material) == "C30" ? "C24" : "C30");
            Choose(f.w.MateriaaliCB_mitoitus, material);
            EXPECT_EQ(sections(f.w), fresh[material]) << material << " after " << work.what;
        }
}

namespace {

// The utilisation lines of a result file ("Total utilisation\t8.8 %"), in
// their order: one for each situation it describes.
std::vector<std::string> TotalLines(const std::string& text)
{
    std::vector<std::string> totals;
    std::size_t at = 0;
    while ((at = text.find("Total utilisation\t", at)) != std::string::npos) {
        const std::size_t end = text.find('\n', at);
        totals.push_back(text.substr(at, end - at));
        at = end;
    }
    return totals;
}

} // namespace

// The result file of job 31 describes the member the answer describes:
// the situations it is designed for, item 11 its larger total, never the
// file of the member before; a member without a result says why in line 321.
TEST(NewMember, ResultFileAndAnswerDescribeTheMemberAsked)
{
    testutil::TempDir files;
    const std::string in = files.path();
    const std::string fireOnly = SituationFile(in, false, true);
    const std::string both = SituationFile(in, true, true);
    // The opened member: C24 70x245 over 4200 mm, fire R30 on all four sides.
    const struct {
        const char* what;
        std::string file;   // opened by job 43
        std::string keys;   // a calculation job on the opened member (no key 1), if any
        std::string keyed;  // its keyed lines, if any
        const char* noResult;  // the cause line 321 ends with, or nothing
    } cases[] = {
        {"fire design alone", fireOnly, "", "", nullptr},
        {"both situations", both, "", "", nullptr},
        // 45 mm less two charring depths of 7 + 0.65 x 30 = 26.5 mm leaves nothing.
        {"a section that burns through", both, "50=C24\n51=45x220\n", "",
         "No result: the section burns through at the fire resistance R30."},
        // A hole 60 mm high at mid-height leaves (245 - 60) / 2 = 92.5 mm >=
        // 0.35 x 245 = 85.75 mm above and below it; on the residual section
        // 245 - 2 x 26.5 = 192 mm only (192 - 60) / 2 = 66 mm < 0.35 x 192 = 67.2 mm.
        {"a placement rule broken on the residual section", both, "51=70x245\n", "101=H1;1;1500;60;60;0\n",
         "No result: a placement rule of a hole or notch is broken on the residual section of the fire design "
         "(Hole 1: The timber left above or below the hole is less than 0.35 h)."},
    };
    // Before each member a glulam floor beam with a result file of its own.
    std::string jobs, groups;
    auto group = [&](int number, const std::string& rows) {
        groups += "[ ==== " + std::to_string(number) + " ==== ]\n" + rows;
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string member = "31=" + in + "/member-" + std::to_string(++n) + ".txt\n";
        jobs += "100=" + std::to_string(1000 + n) + "\n1\n31\n100=" + std::to_string(1100 + n) + "\n43\n";
        group(1000 + n, "1=1\n50=GL24h\n51=90x315\n31=" + in + "/before-" + std::to_string(n) + ".txt\n");
        group(1100 + n, "1=1\n41=" + c.file + "\n" + member);
        if (!c.keys.empty()) {
            jobs += "100=" + std::to_string(1200 + n) + "\n";
            group(1200 + n, c.keys + member + (c.keyed.empty() ? "" : "61=" + std::to_string(1300 + n) + "\n"));
            if (!c.keyed.empty())
                group(1300 + n, c.keyed);
        }
        jobs += "1\n31\n300=" + std::to_string(4000 + n) + "\n";
        group(4000 + n, "11\n");
    }
    const std::vector<std::string> answer =
        ProgramRun("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Files\n[ ==== 21 ==== ]\n" + jobs + "501\n999\n" +
                   groups + "[ ==== 999 ==== ]\n")
            .Answer();
    ASSERT_FALSE(answer.empty());
    n = 0;
    for (const auto& c : cases) {
        ++n;
        const auto rows = GroupRows(answer, 4000 + n);
        ASSERT_FALSE(rows.empty()) << c.what;
        const std::string file = testutil::readAll(in + "/member-" + std::to_string(n) + ".txt");
        ASSERT_FALSE(file.empty()) << c.what;
        EXPECT_NE(file, testutil::readAll(in + "/before-" + std::to_string(n) + ".txt")) << c.what;
        // One text for each situation designed, the normal design's first.
        const bool normal = c.file == both;
        const std::size_t fireAt = file.find("Fire design (accidental design situation");
        EXPECT_NE(fireAt, std::string::npos) << c.what;
        EXPECT_EQ(file.find("Normal temperature design") < fireAt, normal) << c.what;
        const std::vector<std::string> totals = TotalLines(file);
        if (c.noResult) {
            EXPECT_EQ(rows[0], "11\t= 999.0") << c.what;
            ASSERT_EQ(rows.size(), 2u) << c.what;
            EXPECT_EQ(rows[1].rfind("321\t=", 0), 0u) << c.what;
            EXPECT_NE(rows[1].find(c.noResult), std::string::npos) << rows[1];
            EXPECT_TRUE(file.find("No result") != std::string::npos || file.find("burns through") != std::string::npos)
                << c.what;
            continue;
        }
        ASSERT_EQ(totals.size(), normal ? 2u : 1u) << c.what;
        double largest = 0.0;
        for (const auto& line : totals)
            largest = std::max(largest, std::stod(line.substr(18)));
        char item[32];
        std::snprintf(item, sizeof item, "11\t= %.1f", largest);
        EXPECT_EQ(rows[0], item) << c.what;
    }
}
