// Automation services of the project: answer rows of query items, the
// template line, the section-property table, the section-library import and
// the job renumbering.
#include "ProjectServices.h"
#include "QELPUU_data.h"

#include <gtest/gtest.h>

#include "textfile.h"
#include "testutil.h"

#include <filesystem>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Automation : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
    }
    std::string DataFile(const std::string& name) const { return dir.file("EC5_EN/" + name); }
    void Call(int group, const std::vector<std::string>& lines)
    {
        p->automationCalls.DeleteGroup(group, 1);
        for (const auto& l : lines)
            p->automationCalls.AddRow(group, l);
    }
    std::vector<std::string> Group(int group) const
    {
        std::vector<std::string> out;
        for (int r = 1; r <= p->automationCalls.GetRowCount(group); ++r)
            out.push_back(p->automationCalls.GetRow(group, r));
        return out;
    }
};

TEST_F(Automation, CheckResultRows)
{
    std::string row;
    EXPECT_EQ(p->CheckResultRowText(21, row), 0);
    EXPECT_EQ(row, "0.000;0.000;0.000;0;0");
    // check 9 (moment, Nmm -> kNm) and check 11 (a stress, unchanged)
    p->stressResults.AddRowFromText("9;0;0;-1;0;45.5;3.25;0;0;12500000;-2000000;0;0;0;0;0;0;0;0;0");
    p->stressResults.AddRowFromText("11;0;0;-1;0;80;1;0;0;12.5;0;0;0;0;0;0;0;0;0;0");
    EXPECT_EQ(p->CheckResultRowText(21, row), 1);
    EXPECT_EQ(row, "12.500;-2.000;45.50;1;3.2");
    EXPECT_EQ(p->CheckResultRowText(23, row), 1);
    EXPECT_EQ(row.substr(0, 7), "12.500;");
    p->coldSettings.ulsDesign = 0;
    EXPECT_EQ(p->CheckResultRowText(21, row), 0);
    EXPECT_EQ(row, "0.000;0.000;0.000;0;0");
}

TEST_F(Automation, SuppressedResults)
{
    p->automation.automationCounters[2] = 1;
    p->stressResults.AddRowFromText("9;0;0;-1;0;45.5;3.25;0;0;12500000;0;0;0;0;0;0;0;0;0;0");
    p->supportResults.AddRowFromText("1;1;0;0;0;0;5000;0;0;0;0");
    std::string row;
    EXPECT_EQ(p->CheckResultRowText(21, row), 1);
    EXPECT_EQ(row, "0.000;0.000;0.000;0;0");
    EXPECT_EQ(p->SupportBearingRowText(61, row), 1);
    EXPECT_EQ(row, "0.000;0.000");
    ASSERT_GT(p->coldSettings.allowedDeflections.rowCount, 0);
    EXPECT_EQ(p->DeflectionRowText(41, row), 1);
    EXPECT_EQ(row, std::to_string(p->coldSettings.allowedDeflections.GetInt(0, 0)) + ";0.000;0.000;0.000;0.0");
    // reactions are answered all the same
    EXPECT_EQ(p->SupportRowText(71, row), 1);
    EXPECT_EQ(row, "5.000;0.000;0.000;0.000");
}

TEST_F(Automation, DeflectionVibrationAndSupportRows)
{
    const int id = p->coldSettings.allowedDeflections.GetInt(0, 0);
    // Rows of span 1, the member's one span; a row of no span of the
    // member (0) is no row of it.
    p->displacementResults.AddRowFromText("1;" + std::to_string(id) + ";0;0;0;40;-5;1;0;0");
    p->displacementResults.AddRowFromText("1;" + std::to_string(id) + ";0;0;0;50;-8;2;0;0");
    p->displacementResults.AddRowFromText("0;" + std::to_string(id) + ";0;0;0;90;-9;3;0;0");
    std::string row;
    EXPECT_EQ(p->DeflectionRowText(41, row), 1);
    EXPECT_EQ(row, std::to_string(id) + ";8.00;16.00;50.00;2.00");
    EXPECT_EQ(p->DeflectionRowText(49, row), 0);

    p->coldSettings.vibrationCheckOn = 1;
    if (p->vibrationSheet.CheckCount() == 0)
        p->vibrationSheet.AddRow(300, "1");
    p->vibrationResults.AddRowFromText("0;1;1;0;0;60;12.345;8;0;0");
    EXPECT_EQ(p->VibrationRowText(51, row), 1);
    EXPECT_NE(row.find(";12.3;8.0;60.00"), std::string::npos) << row;
    EXPECT_EQ(row.find("NO TEXT"), std::string::npos) << row;
    EXPECT_EQ(p->VibrationRowText(51 + p->vibrationSheet.CheckCount(), row), 0);
    EXPECT_EQ(row, "?;?;0.000;0.000;0.000");

    // support 2 of the reset member, no width: only given stresses
    p->supportResults.AddRowFromText("1;2;0;0;0;0;12000;0;0;0;0");
    p->supportResults.AddRowFromText("6;2;0;0;0;1.5;0;0;0;0;0");
    p->supportResults.AddRowFromText("3;2;0;0;0;0;-250;0;0;0;0");
    EXPECT_EQ(p->SupportBearingRowText(62, row), 1);
    EXPECT_EQ(row, "1.500;0.000");
    EXPECT_EQ(p->SupportRowText(72, row), 1);
    EXPECT_EQ(row, "12.000;0.000;-0.250;0.000");
    EXPECT_EQ(p->SupportRowText(73, row), 0);
    // with a support width the bearing stress is R / (b w)
    p->geometry.SetRow(1, nullptr, std::vector<double>{6000.0, 100.0, 0, 0, 0}.data(), nullptr);
    int family = 0, plies = 0;
    double b = 0.0, h = 0.0;
    p->CurrentSectionDimensions(&family, &b, &h, &plies, 1, -1.0, 0);
    ASSERT_GT(b, 0.0);
    EXPECT_EQ(p->SupportBearingRowText(62, row), 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "1.500;%.3f", 12000.0 / (b * 100.0));
    EXPECT_EQ(row, expected);
}

// A notch cut into the member over a support bears over its own length:
// the answer's bearing stress is taken over it, as the bearing check does.
TEST_F(Automation, BearingStressOverANotchedSupportTakesTheNotchsLength)
{
    const int row = 0;
    ASSERT_EQ(p->geometry.GetInt(row, GeometryInt::Type), RakenneVektori::Support);
    std::vector<double> reals = p->geometry.Row(row)->reals;
    reals[GeometryReal::Width] = 100.0;
    p->geometry.SetRow(row, nullptr, reals, nullptr);
    p->supportResults.AddRowFromText("1;1;0;0;0;0;12000;0;0;0;0");
    int family = 0, plies = 0;
    double b = 0.0, h = 0.0;
    p->CurrentSectionDimensions(&family, &b, &h, &plies, 1, -1.0, 0);
    ASSERT_GT(b, 0.0);
    std::string text;
    char expected[64];
    for (const double bearing : {100.0, 30.0}) {
        if (bearing < 100.0) {
            ASSERT_EQ(p->notches.AddRowFromText("n;1;1;0;0;0;0;20;30;0;0"), 1);
        }
        EXPECT_DOUBLE_EQ(p->SupportBearingLength(reals[GeometryReal::X], 100.0), bearing);
        EXPECT_EQ(p->SupportBearingRowText(61, text), 1);
        std::snprintf(expected, sizeof expected, "0.000;%.3f", 12000.0 / (b * bearing));
        EXPECT_EQ(text, expected);
    }
}

TEST_F(Automation, TemplateLines)
{
    p->geometry.AddRowFromText("S;1;6111000;2500;0;0;0;0");
    p->geometry.SetSpanLength(6000.0);
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        // blanks outside quotes are dropped; a quoted text keeps them
        {"Beam #LENGTH# mm", "Beam6000mm"},
        {"\"Beam \"#LENGTH#\" mm\"", "Beam 6000 mm"},
        {"#SPANPCS#\" spans\"", "2 spans"},
        {"a#Lmm1#b#Lmm2#c", "a2500.00b3500.00c"},
        {"#Lmm0#|#Lmm9#", "0.00|0.00"},
        {"s=#SPACING#", "s=1000"},
        {"#UNKNOWN#!", "?!"},
        {"#Btop#", "?"},  // a slab keyword on a rectangular section
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        p->FillTemplateLine(line);
        EXPECT_EQ(line, c.expected) << c.line;
    }
    std::string line = "#B#x#H#/#PLY#/#NAME#";
    p->FillTemplateLine(line);
    EXPECT_EQ(line, "45x95/1/45x95");
}

TEST_F(Automation, SectionPropertyTableOfJoists)
{
    ASSERT_GT(p->joists.rowCount, 0);
    const Qelalkio& row = *p->joists.Row(0);
    char query[80];
    std::snprintf(query, sizeof query, "%d;%.1f;%.1f", row.ints[0], row.reals[0], row.reals[1]);
    Call(5, {"1", "", "header", query, "1;1;1"});
    EXPECT_EQ(AnswerSectionPropertyTable(*p, 5, 0), 1);
    const auto g = Group(5);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[2].rfind("ply;B;H;used;E;", 0), 0u);
    // the shipped joists have 47 mm flanges, so the default 39 mm does not match
    EXPECT_EQ(g[3], query);
    EXPECT_EQ(g[4], "1;1;1");

    std::snprintf(query, sizeof query, "%d;%.1f;%.1f;%.1f", row.ints[0], row.reals[0], row.reals[1], row.reals[2]);
    Call(5, {"1", "", "header", query});
    AnswerSectionPropertyTable(*p, 5, 0);
    const auto h = Group(5);
    EXPECT_EQ(h[2].substr(h[2].size() - 4), ";Hfl");
    // E = 11000 and G = 690 of the material table; neutral hanger capacities 0
    char head[120];
    std::snprintf(head, sizeof head, "%d;%.1f;%.1f;%d;11000.0;%.1f", row.ints[0], row.reals[0], row.reals[1],
                  row.ints[1], row.reals[5] / 11000.0);
    EXPECT_EQ(h[3].rfind(head, 0), 0u) << h[3];
    EXPECT_NE(h[3].find(";0;0;0;0;0;0;0;0;"), std::string::npos);
    EXPECT_EQ(h[3].substr(h[3].size() - 7), ";47.000");

    Call(6, {"1", "", "", "x"});
    AnswerSectionPropertyTable(*p, 6, 1);
    EXPECT_EQ(static_cast<int>(Group(6).size()), 3 + p->joists.rowCount);
}

TEST_F(Automation, SectionPropertyTableOfProfiles)
{
    const int before = p->profiles.activeRow;
    const std::string file = p->profiles.FileName();
    Call(7, {"2", "C24", "", "1;45;195", "1;45;999"});
    EXPECT_EQ(AnswerSectionPropertyTable(*p, 7, 0), 1);
    const auto g = Group(7);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[3].rfind("1;45.0;195.0;1;", 0), 0u) << g[3];
    EXPECT_EQ(g[3].substr(g[3].size() - 22), ";0;0;0;0;0;0;0;0;0;0;0");
    EXPECT_EQ(g[4], "1;45;999");
    EXPECT_EQ(p->profiles.activeRow, before);
    EXPECT_EQ(p->profiles.FileName(), file);
    EXPECT_EQ(p->sectionFamily, 1);
    // an unknown material leaves the lines after the header unchanged
    Call(8, {"2", "no such wood", "", "1;45;195"});
    AnswerSectionPropertyTable(*p, 8, 1);
    EXPECT_EQ(Group(8)[3], "1;45;195");
}

// Jobs 202 and 203 read line 1 and each query line as a call's numbers are
// read: a kind that is not 1 or 2, or a group too short for the table,
// answers nothing; a query line that is no query stays as written; each is
// named with its line and why, and the lines that read are answered.
TEST_F(Automation, SectionPropertyTableNamesTheLinesItDoesNotRead)
{
    struct Case {
        std::vector<std::string> lines;
        int mode;
        std::vector<bool> answered;  // from line 4 on
        std::string problem;
    } cases[] = {
        {{"abc", "C24", "", "1;45;195"}, 0, {false},
         "Job 202 answers nothing: line 1 of group 7 of the call is \"abc\", where the kind is 1 (the I-joist "
         "library) or 2 (the profile library of a material)."},
        {{"2.0001", "C24", "", "1;45;195"}, 1, {false}, "Job 203 answers nothing: line 1 of group 7"},
        {{"2", "C24"}, 0, {}, "Job 202 answers nothing: group 7 of the call has 2 lines, where the table needs at "
                              "least 3 (the kind, the material and the header line)."},
        {{"2", "C24", "", "1;45mm;195", "1.5;45;195", "1;45;195;3", "", "1;45;195"}, 0,
         {false, false, false, false, true},
         "Job 202 leaves the lines of group 7 of the call that are no query as written: line 4 (\"1;45mm;195\"): "
         "field 2 (width) \"45mm\" is not a number (give the number alone, without a unit and without blanks "
         "inside it); a query is \"plies;width;height\" in numbers, the plies whole; line 5 (\"1.5;45;195\"): field 1 (plies) \"1.5\" is "
         "not a whole number; a query is \"plies;width;height\" in numbers, the plies whole; line 6 "
         "(\"1;45;195;3\"): it has 4 fields, where a query has 3; a query is \"plies;width;height\" in numbers, the "
         "plies whole."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        Call(7, c.lines);
        std::string problem;
        EXPECT_EQ(AnswerSectionPropertyTable(*p, 7, c.mode, &problem), 1);
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        const auto g = Group(7);
        ASSERT_EQ(g.size(), c.lines.size());
        for (std::size_t i = 0; i < c.answered.size(); ++i) {
            if (c.answered[i])
                EXPECT_EQ(g[3 + i].rfind("1;45.0;195.0;1;", 0), 0u) << g[3 + i];
            else
                EXPECT_EQ(g[3 + i], c.lines[3 + i]);
        }
    }
}

// A profile library that is there but is not read (a named pipe, a folder,
// a link to a device, too large, not permitted) answers no size of jobs 202
// and 203 and is not changed by an import (job 201): each tells the library
// and why in the words of every reader. One that is not there at all
// answers nothing, as before, and the import says there is no such file.
TEST_F(Automation, AProfileLibraryThatIsNotReadIsTold)
{
    const std::string library = DataFile("sawn_timber.p04");
    const std::string kept = dir.file("kept.p04");
    std::filesystem::rename(library, kept);
    std::filesystem::create_directory(dir.file("entries"));
    for (const testutil::UnreadEntry& e : testutil::MakeUnreadEntries(dir.file("entries"), "profile library", ".p04")) {
        SCOPED_TRACE(e.name);
        if (e.name != "missing.p04")
            std::filesystem::rename(dir.file("entries/" + e.name), library);
        const bool nothingThere = e.name == "missing.p04" || e.name == "dangling.p04";
        for (const int mode : {0, 1}) {
            Call(7, {"2", "C24", "", "1;45;195"});
            std::string problem = "stale";
            EXPECT_EQ(AnswerSectionPropertyTable(*p, 7, mode, &problem), 1);
            EXPECT_EQ(problem, nothingThere ? ""
                                            : "Job " + std::to_string(mode == 1 ? 203 : 202) +
                                                  " answers no section of the material \"C24\": the profile library \"" +
                                                  library + "\" was not read: " + e.why);
            EXPECT_EQ(Group(7).size(), mode == 1 ? 3u : 4u);
        }
        Call(9, {"2", "C24", "2", "0;1;1", "1;1;45;95"});
        std::string problem;
        EXPECT_EQ(ImportSectionLibraryFromCall(*p, 9, &problem), -1);
        std::string why = e.why;
        if (e.name == "large.p04")
            why.replace(why.find("profile library"), 15, "section library");
        EXPECT_EQ(problem, "The section library \"" + library + "\" was not read: " + why + " It is not changed.");
        std::error_code ec;
        std::filesystem::remove_all(library, ec);
    }
    std::filesystem::rename(kept, library);
}

TEST_F(Automation, LibraryImport)
{
    const std::string library = DataFile("sawn_timber.p04");
    const std::string before = testutil::readAll(library);
    // type 2: hide all two-ply sizes, show one, add a missing one
    Call(9, {"2", "C24", "2", "0;1;1", "1;2;90;195", "1;2;90;333"});
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 9), 1);
    ProfiiliVektori check(20, 20);
    ASSERT_EQ(check.ReadFile(library, 1), 0);
    int found = -1;
    for (int r = 0; r < check.rowCount; ++r)
        if (check.GetInt(r, 0) == 2 && check.GetReal(r, 1) == 333.0)
            found = r;
    ASSERT_GE(found, 0);
    EXPECT_EQ(check.GetInt(found, 1), 1);
    EXPECT_NE(testutil::readAll(library), before);

    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 99), -4);
    Call(10, {"3", "", "0", "0;0;0"});
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 10), -1);
    Call(11, {"2", "C24", "0", "x;y"});
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 11), -2);
}

// Every import that changes nothing says so, naming the group or the file,
// and leaves the library byte for byte; a library that the guard refuses
// (one of the installation) is neither read nor written.
TEST_F(Automation, LibraryImportSaysWhatWentWrong)
{
    const std::string library = DataFile("sawn_timber.p04");
    const std::string before = testutil::readAll(library);
    Call(20, {"2", "C24"});
    Call(21, {"3", "C24", "0", "0;0;0"});
    Call(22, {"2", "no such wood", "0", "1;0;0"});
    Call(23, {"2", "C24", "1", "1;0;0"});
    Call(24, {"2", "C24", "0", "x;y"});
    // Every section of every type deleted, none added.
    Call(25, {"2", "C24", "0", "1;0;0"});
    struct Case {
        int group;
        bool refused;  // the guard refuses the library
        int result;
        std::string problem;
    } cases[] = {
        {20, false, -4, "No section library is changed: group 20 of the call has 2 lines, where the import needs at "
                        "least 4 (the kind, the material, the type number and \"delete;hide;add\")."},
        {21, false, -1, "No section library is changed: line 1 of group 21 of the call is \"3\", where the kind is 1 "
                        "(the I-joist library) or 2 (the profile library of a material)."},
        {22, false, -1, "No section library is changed: the material \"no such wood\" (line 2 of group 22 of the "
                        "call) has no profile library in the material file."},
        {23, true, -5, "refused: " + library},
        {24, false, -2, "No section library is changed: line 4 of group 24 of the call is \"x;y\", not the three "
                        "flags \"delete;hide;add\", each 1 or 0: it has 2 fields."},
        {25, false, -1, "The section library \"" + library + "\" is not written, and stays as it was: it would be "
                        "left as a library that holds no section, which the program does not start with."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        std::string problem = "stale";
        std::string asked;
        auto guard = [&](const std::string& path) {
            asked = path;
            return c.refused ? "refused: " + path : std::string();
        };
        EXPECT_EQ(ImportSectionLibraryFromCall(*p, c.group, &problem, guard), c.result);
        EXPECT_EQ(problem, c.problem);
        if (c.refused) {
            EXPECT_EQ(asked, library);
        }
        EXPECT_EQ(testutil::readAll(library), before);
    }
}

// A library the user made read-only (for every user, the superuser too)
// is not written over: the import says so naming it, and it stays byte for
// byte with its permissions.
TEST_F(Automation, LibraryImportLeavesAReadOnlyLibraryAsItIs)
{
    const std::string library = DataFile("sawn_timber.p04");
    const std::string before = testutil::readAll(library);
    ASSERT_EQ(::chmod(library.c_str(), 0444), 0);
    Call(9, {"2", "C24", "2", "0;1;1", "1;2;90;195", "1;2;90;333"});
    std::string problem;
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 9, &problem), -1);
    EXPECT_EQ(problem, "The section library \"" + library +
                           "\" could not be written (it is read-only, with the permissions r--r--r--, and a file made "
                           "read-only is never written over); the old file is as it was.");
    EXPECT_EQ(testutil::readAll(library), before);
    struct stat st {};
    ASSERT_EQ(::stat(library.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ::chmod(library.c_str(), 0644);
}

// Every number of an import's group reads as written or the import changes
// nothing: lines 1, 3 and 4 and each field of a row are read as a call's
// numbers are (the number alone, whole where it is whole, in its range),
// and a row of another type than line 3 gives, or one that finds no section
// to show and adds none, is named with why, as are the delete and add
// flags of the I-joist library, which only shows or hides. The library stays
// byte for byte, and the message names the line.
TEST_F(Automation, LibraryImportReadsEveryNumberOrChangesNothing)
{
    const std::string library = DataFile("sawn_timber.p04");
    const std::string before = testutil::readAll(library);
    const std::string row = "1;1;50.6;250";
    auto typeLine = [](const std::string& shown, const std::string& why) {
        return "No section library is changed: line 3 of group 40 of the call, the type number, is \"" + shown +
               "\", which " + why;
    };
    auto flagLine = [](const std::string& shown, const std::string& why) {
        return "No section library is changed: line 4 of group 40 of the call is \"" + shown +
               "\", not the three flags \"delete;hide;add\", each 1 or 0: " + why + ".";
    };
    const std::string rowHead = "The section library \"" + library + "\" is not changed: of group 40 of the call, ";
    struct Case {
        std::vector<std::string> lines;
        int result;
        std::string problem;  // the start of the message
    } cases[] = {
        {{"2", "C24", "abc", "1;0;1", row}, -2, typeLine("abc", "is not a number (give the number alone")},
        {{"2", "C24", "", "1;0;1", row}, -2, typeLine("", "is not a number")},
        {{"2", "C24", "1e999", "1;0;1", row}, -2, typeLine("1e999", "")},
        {{"2", "C24", "nan", "1;0;1", row}, -2, typeLine("nan", "is not a number")},
        {{"2", "C24", "x2", "1;0;1", row}, -2, typeLine("x2", "is not a number")},
        {{"2", "C24", "1.5", "1;0;1", row}, -2,
         typeLine("1.5", "is not a whole number; it is a whole number from 0 to 2140000000 (0: every type).")},
        {{"2", "C24", "-1", "1;0;1", row}, -2, typeLine("-1", "lies below 0")},
        {{"2.5", "C24", "1", "0;0;1", row}, -1,
         "No section library is changed: line 1 of group 40 of the call is \"2.5\", where the kind is 1"},
        {{"2x", "C24", "1", "0;0;1", row}, -1, "No section library is changed: line 1 of group 40 of the call is \"2x\""},
        {{"2", "C24", "1", "1;0", row}, -2, flagLine("1;0", "it has 2 fields")},
        {{"2", "C24", "1", "1;0;1;0", row}, -2, flagLine("1;0;1;0", "it has 4 fields")},
        {{"2", "C24", "1", "1;x;1", row}, -2,
         flagLine("1;x;1", "field 2 (hide) \"x\" is not a number (give the number alone, without a unit and "
                           "without blanks inside it); it takes 1 or 0")},
        {{"2", "C24", "1", "0;0;0.5", row}, -2,
         flagLine("0;0;0.5", "field 3 (add) \"0.5\" is not a whole number; it takes 1 or 0")},
        {{"2", "C24", "1", "2;0;0", row}, -2, flagLine("2;0;0", "field 1 (delete) \"2\" lies above 1; it takes 1 or 0")},
        {{"1", "", "1", "1;0;0", row}, -2,
         "No section library is changed: line 4 of group 40 of the call is \"1;0;0\", where the I-joist library's "
         "sections are only shown or hidden: its delete and add flags are 0."},
        {{"2", "C24", "1", "0;0;1", "1;1.5;45;95"}, -3,
         rowHead + "line 5 (\"1;1.5;45;95\"): field 2 (type) \"1.5\" is not a whole number; a row is "
                   "\"visible;type;width;height\" in whole numbers and millimetres."},
        {{"2", "C24", "1", "0;0;1", "1;1;45mm;95"}, -3,
         rowHead + "line 5 (\"1;1;45mm;95\"): field 3 (width) \"45mm\" is not a number"},
        {{"2", "C24", "1", "0;0;1", "1;1;45;95;7"}, -3,
         rowHead + "line 5 (\"1;1;45;95;7\"): it has 5 fields, where a row has 4;"},
        {{"2", "C24", "2", "1;0;1", "1;2;90;195", row}, -3,
         rowHead + "line 6 (\"1;1;50.6;250\"): its type is 1, where line 3 gives the type 2; the rows of a job with "
                   "a type (not 0) are of that type."},
        {{"2", "C24", "1", "0;0;0", "1;1;47;123"}, -3,
         rowHead + "line 5 (\"1;1;47;123\"): the library holds no section of type 1 and 47 x 123 mm to show, and "
                   "line 4 adds none (its add flag is 0)."},
        {{"2", "C24", "1", "1;0;0", "0;1;45;95"}, -3,
         rowHead + "line 5 (\"0;1;45;95\"): the library holds no section of type 1 and 45 x 95 mm to show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        Call(40, c.lines);
        std::string problem;
        EXPECT_EQ(ImportSectionLibraryFromCall(*p, 40, &problem), c.result);
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        EXPECT_EQ(testutil::readAll(library), before);
    }
    // The same rows with numbers as they are written: the library changes.
    Call(40, {"2", "C24", "2", "1;0;1", "1;2;90;195", "1;2;50.6;250"});
    std::string problem;
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 40, &problem), 1) << problem;
    ProfiiliVektori check(20, 20);
    ASSERT_EQ(check.ReadFile(library, 1), 0);
    EXPECT_GE(check.FindByName("2x25.3x250"), 0);
}

// Job 201 keeps an added section's sizes to 0.1 mm and names it by them:
// 50.6 and 51.4 x 250 are two sections of two names, 51.123 x 251.777 is
// kept as 51.1 x 251.8 and named so, two plies of 91 mm are 2 x 45.5 mm; a
// size that rounds to a row there adds none. A row whose name the library
// already gives a section of other sizes (45x220 of 45 x 221 mm, given by
// hand) changes nothing, and the error names both.
TEST_F(Automation, LibraryImportNamesEverySectionApart)
{
    const std::string library = DataFile("sawn_timber.p04");
    Call(30, {"2", "C24", "0", "0;0;1", "1;1;50.6;250", "1;1;51.4;250", "1;1;51.123;251.777", "1;2;91;220",
              "1;1;50.64;250.04"});
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 30), 1);
    ProfiiliVektori check(20, 20);
    ASSERT_EQ(check.ReadFile(library, 1), 0);
    const struct {
        const char* name;
        int plies;
        double width, height;
    } added[] = {{"50.6x250", 1, 50.6, 250.0}, {"51.4x250", 1, 51.4, 250.0}, {"51.1x251.8", 1, 51.1, 251.8},
                 {"2x45.5x220", 2, 91.0, 220.0}};
    for (const auto& a : added) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(check.CountByName(a.name), 1);
        const int row = check.FindByName(a.name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(check.GetInt(row, ProfileInt::Plies), a.plies);
        EXPECT_EQ(check.GetReal(row, ProfileReal::Width), a.width);
        EXPECT_EQ(check.GetReal(row, ProfileReal::Height), a.height);
    }
    const int rows = check.rowCount;
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 30), 1) << "the same call again";
    ASSERT_EQ(check.ReadFile(library, 1), 0);
    EXPECT_EQ(check.rowCount, rows) << "adds no row a second time";

    std::string text = testutil::readAll(library);
    // The library as job 201 wrote it, its sizes to 0.001 mm.
    const std::size_t at = text.find("\n45x220;1;1;45.000;220.000;");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 28, "\n45x220;1;1;45.000;221.000;");
    textfile::writeAtomic(library, text);
    Call(31, {"2", "C24", "0", "0;0;1", "1;1;45;220"});
    std::string problem;
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 31, &problem), -3);
    EXPECT_EQ(problem, "The section library \"" + library + "\" is not changed: of group 31 of the call, line 5 "
                       "(\"1;1;45;220\"): the library holds a section \"45x220\" of 45 x 221 mm (1 ply), and the "
                       "section this row adds, of 45 x 220 mm (1 ply), would have the same name; a library holds "
                       "one section of a name.");
    EXPECT_EQ(testutil::readAll(library), text);
}

TEST_F(Automation, LibraryImportRefusesMissingOrIncompleteLibrary)
{
    const std::string library = DataFile("sawn_timber.p04");
    // a library that cannot be read whole is not written back with fewer rows
    std::string text = testutil::readAll(library) + "broken;x;y\n45x999;1;1;45;999;0;0;0;0;0;0;0;0\n";
    textfile::writeAtomic(library, text);
    Call(12, {"2", "C24", "1", "0;0;1", "1;1;45;444"});
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 12), -1);
    EXPECT_EQ(testutil::readAll(library), text);
    std::filesystem::remove(library);
    EXPECT_EQ(ImportSectionLibraryFromCall(*p, 12), -1);
    EXPECT_FALSE(std::filesystem::exists(library));
}

TEST_F(Automation, CommandRenumbering)
{
    CSVTiedosto& names = p->automationNames;
    names.AddRow(1021, "101;151");
    names.AddRow(1021, "101;160");
    names.AddRow(1021, " 7 ; 8.9 ");
    names.AddRow(1022, "101;170");
    EXPECT_EQ(MapCommandNumber(*p, 101, 0), 151);
    EXPECT_EQ(MapCommandNumber(*p, 101, 3), 170);
    EXPECT_EQ(MapCommandNumber(*p, 7, 0), 8);
    EXPECT_EQ(MapCommandNumber(*p, 55, 0), 55);
}

} // namespace

namespace {

// A copy of the shipped data in dir whose alias list names the file alias
// "Mine" (group 221); the list's text ("" when it could not be written).
std::string DataWithTheAliasMine(const testutil::TempDir& dir)
{
    testutil::copyShippedData(dir.path());
    const std::string list = dir.file("EC5_EN/automation001.dat");
    std::string text = testutil::readAll(list);
    text.replace(text.find("[ ==== 221 ==== ]\n"), 18, "[ ==== 221 ==== ]\nMine;sample_hangers.h04\n");
    return textfile::writeAtomic(list, text) == 0 ? text : std::string();
}

} // namespace

// An alias list that can no longer be read as the alias is removed (a NUL
// byte written into it, a named pipe put at its name since the start) is
// not written over: the alias stays, and the reason names the list and
// what it is.
TEST(AliasRemoval, AListThatCannotBeReadAgainIsNotWrittenOver)
{
    const struct {
        const char* what;
        std::string why;
    } cases[] = {
        {"nul", "its content is no alias list: line 1 holds a NUL byte (character code 0), so it was not read"},
        {"fifo", "it is a named pipe (FIFO), not a file, so nothing was read from it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const std::string list = dir.file("EC5_EN/automation001.dat");
        const std::string text = DataWithTheAliasMine(dir);
        ASSERT_FALSE(text.empty());
        QELPUU_data project(dir.file("veltrano"), 0);
        ASSERT_EQ(project.AliasListUnread(), "");
        std::string changed = text;
        if (std::string(c.what) == "nul") {
            changed.insert(changed.find('\n'), 1, '\0');
            ASSERT_EQ(textfile::writeAtomic(list, changed), 0);
        } else {
            ASSERT_TRUE(std::filesystem::remove(list));
            ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
        }
        std::string alias = "Mine", notRemoved;
        EXPECT_TRUE(project.AliasName(alias, 2, 1, &notRemoved));
        EXPECT_EQ(notRemoved, "The alias \"Mine\" was not removed: the alias list \"automation001.dat\" was not "
                              "read: " + c.why + "; the file is as it was.");
        if (std::string(c.what) == "nul")
            EXPECT_EQ(testutil::readAll(list), changed);
        else
            EXPECT_EQ(std::filesystem::status(list).type(), std::filesystem::file_type::fifo);
        std::string again = "Mine";
        EXPECT_TRUE(project.AliasName(again, 2, 0)) << "the alias left the program but not the file";
    }
}

// Removing an alias (job 213) rewrites automation001.dat under its lock file
// beside it. The lock file is never opened through a link nor taken when it
// is no file, and another copy's lock is waited for only a few seconds:
// each such alias stays, in the file and in the program, and the reason is
// told with the file's name; once the program is asked to end, not at all.
// A free lock removes the alias from both.
TEST(AliasRemoval, NeedsItsLockFileAndSaysWhyNot)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<int(const std::string& lock, const std::string& outside)> make;  // a descriptor to close, or -1
        const char* reason;  // null: removed
        int stopAt = 0;      // the ask at which a request to end comes; 0: none
    } cases[] = {
        {"lock file a link",
         [](const std::string& lock, const std::string& outside) {
             fs::create_symlink(outside, lock);
             return -1;
         },
         "cannot be opened (Too many levels of symbolic links)"},
        {"lock file a pipe",
         [](const std::string& lock, const std::string&) {
             ::mkfifo(lock.c_str(), 0600);
             return -1;
         },
         "is not a regular file"},
        {"lock held by another copy",
         [](const std::string& lock, const std::string&) {
             const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             ::flock(fd, LOCK_EX);
             return fd;
         },
         "was held by another copy of the program for more than 5 seconds"},
        {"lock held as the program is asked to end",
         [](const std::string& lock, const std::string&) {
             const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             ::flock(fd, LOCK_EX);
             return fd;
         },
         "was still held by another copy of the program when this program was asked to end", 1},
        {"free", [](const std::string&, const std::string&) { return -1; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const std::string list = dir.file("EC5_EN/automation001.dat");
        const std::string text = DataWithTheAliasMine(dir);
        ASSERT_FALSE(text.empty());
        const std::string outside = dir.write("outside.txt", "keep\n");
        const int held = c.make(list + ".lock", outside);
        QELPUU_data project(dir.file("veltrano"), 0);
        std::string alias = "Mine";
        std::string notRemoved;
        {
            std::unique_ptr<testutil::StopRequestAt> request;
            if (c.stopAt > 0)
                request = std::make_unique<testutil::StopRequestAt>(c.stopAt);
            EXPECT_TRUE(project.AliasName(alias, 2, 1, &notRemoved));
        }
        if (held >= 0)
            ::close(held);
        std::string again = "Mine";
        if (!c.reason) {
            EXPECT_EQ(notRemoved, "");
            EXPECT_EQ(testutil::readAll(list).find("Mine;"), std::string::npos);
            EXPECT_FALSE(project.AliasName(again, 2, 0));
            continue;
        }
        EXPECT_EQ(notRemoved.rfind("The alias \"Mine\" was not removed: the alias list \"automation001.dat\" is not "
                                   "rewritten: its lock file \"" + list + ".lock\" ", 0),
                  0u)
            << notRemoved;
        EXPECT_NE(notRemoved.find(c.reason), std::string::npos) << notRemoved;
        EXPECT_EQ(testutil::readAll(list), text);
        EXPECT_EQ(testutil::readAll(outside), "keep\n");
        EXPECT_TRUE(project.AliasName(again, 2, 0)) << "the alias left the program but not the file";
    }
}
