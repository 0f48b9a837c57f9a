// Every input file an earlier version of the program saved opens and is
// designed. The fixtures in tests/fixtures/earlier-saves/<version>/ were
// written by builds of earlier commits of the project (scripts/earlier-saves.py:
// random members made by calls, some opened from the example projects with
// fire design and each vibration method, keys at the ends of the ranges
// those versions took) and by hand at their windows; saved.tsv names each
// file with the total utilisation the earlier version designed the member
// at, the total it gave when it opened the file again ("-" for the few it
// saved but refused to open itself: a member longer than its reader took,
// a value its writer cut to 0), the total the previous version gives when
// it opens the file ("-" where not known), and,
// where the program now designs the member otherwise for a fault since
// mended, that total and a note of the fault.
//
// A file opens; a value outside the range today's boxes and keys take is
// taken as the nearest value of the range and told, naming the group and
// the line; the member designs, where nothing was taken, to the total the
// previous version opened it at (or, where the earlier version reopened it
// otherwise than it designed it, to the total it designed it at); and the
// file the program then saves opens without a word, designs alike and is
// saved again byte for byte.
#include "ModelReset.h"
#include "callerfixture.h"
#include "numbers.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace resultstest;

namespace {

struct Saved {
    // now: the total where the program now designs the member otherwise
    // than the previous version opened it, for a mended fault of its (the
    // note after it in saved.tsv says which); "" where it designs alike.
    std::string name, designed, reopened, previous, now;
};

std::string Folder(const std::string& version)
{
    return testutil::fixture("earlier-saves/" + version);
}

std::vector<Saved> SavedFiles(const std::string& version)
{
    std::vector<Saved> files;
    std::ifstream in(Folder(version) + "/saved.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Saved s;
        std::getline(fields, s.name, '\t');
        std::getline(fields, s.designed, '\t');
        std::getline(fields, s.reopened, '\t');
        std::getline(fields, s.previous, '\t');
        std::getline(fields, s.now, '\t');
        files.push_back(s);
    }
    return files;
}

std::vector<std::string> Versions()
{
    std::vector<std::string> versions;
    for (const auto& entry : std::filesystem::directory_iterator(testutil::fixture("earlier-saves")))
        if (entry.is_directory())
            versions.push_back(entry.path().filename().string());
    std::sort(versions.begin(), versions.end());
    return versions;
}

// Job 1 and the answer of items 11 (the total), 20 (the design checks),
// 40 (deflections), 50 (vibration) and 60 (bearing).
std::vector<std::string> DesignAndAnswer(Caller& c)
{
    std::vector<std::string> lines = {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 301 ==== ]"};
    for (const char* item : {"11", "20", "40", "50", "60"})
        lines.push_back(item);
    lines.push_back("[ ==== 999 ==== ]");
    CSVTiedosto query;
    query.LoadFromStrings(lines);
    c.jobs.Calculate();
    EXPECT_TRUE(c.jobs.QueryJob(query, 301, "", 1));
    // The answer without the lines that tell what an opening took (the
    // first design after it tells them).
    std::vector<std::string> rows;
    for (int r = 1; r <= query.GetRowCount(301); ++r)
        if (query.GetRow(301, r).rfind("302\t", 0) != 0)
            rows.push_back(query.GetRow(301, r));
    return rows;
}

class EarlierSaves : public testing::TestWithParam<std::string> {};

TEST_P(EarlierSaves, EveryFileOpensAndDesignsWithWhatItsRangesTakeToldAndSavesAsItThenReads)
{
    const std::vector<Saved> files = SavedFiles(GetParam());
    ASSERT_FALSE(files.empty()) << Folder(GetParam());
    testutil::TempDir dir;
    for (const Saved& saved : files) {
        SCOPED_TRACE(GetParam() + "/" + saved.name);
        Caller opened;
        std::string message, explanation;
        const int rc =
            OpenModelFile(*opened.project, opened.generator, Folder(GetParam()) + "/" + saved.name, &message, &explanation);
        ASSERT_GE(rc, 0) << explanation;
        // What was taken for a value outside today's ranges, and the
        // numbered settings the file saved otherwise than the data folder
        // gives them, are told, naming the group.
        const std::vector<std::string> told = opened.project->inputFileNotices;
        bool taken = false;
        for (const std::string& notice : told) {
            EXPECT_NE(notice.find("group "), std::string::npos) << notice;
            taken = taken || notice.find("; the member takes ") != std::string::npos;
        }
        opened.jobs.MemberMade();
        const std::vector<std::string> first = DesignAndAnswer(opened);
        const std::string total = AnswerOf(first, 11);
        if (!saved.now.empty())
            EXPECT_EQ(total, saved.now);
        else if (!taken && saved.previous != "-")
            EXPECT_TRUE(total == saved.previous || (saved.designed != saved.reopened && total == saved.designed))
                << "total " << total << ", designed at " << saved.designed << ", reopened at " << saved.reopened
                << ", by the previous version at " << saved.previous;

        // Saved as it was taken: the file opens without a word and designs
        // alike, and a second save writes the same bytes.
        const std::string again = dir.file("again.s01"), twice = dir.file("twice.s01");
        ASSERT_EQ(opened.project->SaveInputFile(again, 1), 0);
        Caller reopened;
        ASSERT_GE(OpenModelFile(*reopened.project, reopened.generator, again, &message, &explanation), 0)
            << explanation;
        EXPECT_TRUE(reopened.project->inputFileNotices.empty())
            << testing::PrintToString(reopened.project->inputFileNotices);
        reopened.jobs.MemberMade();
        EXPECT_EQ(DesignAndAnswer(reopened), first);
        ASSERT_EQ(reopened.project->SaveInputFile(twice, 1), 0);
        EXPECT_EQ(testutil::readAll(twice), testutil::readAll(again));
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, EarlierSaves, testing::ValuesIn(Versions()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = "v" + info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
