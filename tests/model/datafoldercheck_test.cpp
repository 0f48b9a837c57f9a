// The start-up check of the data folder on damaged copies of the shipped
// program folder: each damage gives one problem naming the file and saying
// what is wrong.
#include "DataFolderCheck.h"
#include "CSVTiedosto.h"
#include "ConnectorVektori.h"
#include "ProjectServices.h"
#include "QELPUU_data.h"
#include "Qelkryptaus.h"
#include "SectionLibraries.h"
#include "TextParsing.h"
#include "VarahtelyLaskenta.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// The file's text without group g (its header and rows).
void RemoveGroup(const std::string& path, int g)
{
    const std::string text = testutil::readAll(path);
    const std::string header = "[ ==== " + std::to_string(g) + " ==== ]";
    const auto start = text.find(header);
    ASSERT_NE(start, std::string::npos) << path << " group " << g;
    const auto end = text.find("[ ====", start + header.size());
    Write(path, text.substr(0, start) + (end == std::string::npos ? "" : text.substr(end)));
}

// Where row r of group g of the text begins (where a row after its last
// one would go when r is one past it); comment lines are no rows.
std::size_t RowStart(const std::string& text, int g, int r)
{
    const std::string header = "[ ==== " + std::to_string(g) + " ==== ]\n";
    auto at = text.find(header);
    if (at == std::string::npos)
        return at;
    at += header.size();
    for (int i = 1; i < r; ++i) {
        while (text.compare(at, 2, "//") == 0)
            at = text.find('\n', at) + 1;
        at = text.find('\n', at) + 1;
    }
    while (text.compare(at, 2, "//") == 0)
        at = text.find('\n', at) + 1;
    return at;
}

// Replaces row r of group g.
void ReplaceRow(const std::string& path, int g, int r, const std::string& row)
{
    std::string text = testutil::readAll(path);
    const auto at = RowStart(text, g, r);
    ASSERT_NE(at, std::string::npos);
    const auto end = text.find('\n', at);
    text.replace(at, end - at, row);
    Write(path, text);
}

// Puts a row before row r of group g (after its last row where r is one
// past it).
void InsertRow(const std::string& path, int g, int r, const std::string& row)
{
    std::string text = testutil::readAll(path);
    const auto at = RowStart(text, g, r);
    ASSERT_NE(at, std::string::npos);
    text.insert(at, row + "\n");
    Write(path, text);
}

struct Damage {
    const char* what;
    std::function<void(const std::string& program)> apply;
    const char* file;     // expected file, relative to the program folder
    const char* problem;  // expected part of the problem
};

std::vector<DataFolderProblem> CheckCopy(const std::function<void(const std::string&)>& damage)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    if (damage)
        damage(dir.path());
    QELPUU_data project(dir.file("veltrano"), 0);
    return CheckDataFolder(project);
}

TEST(DataFolderCheck, ShippedFolderIsSound)
{
    const auto problems = CheckCopy(nullptr);
    EXPECT_TRUE(problems.empty()) << DataFolderProblemText(problems);
}

TEST(DataFolderCheck, EachDamageIsNamedWithItsFile)
{
    const std::string data = "/EC5_EN/";
    const Damage table[] = {
        {"no subfolder list", [](const std::string& p) { fs::remove(p + "/subfolder.dat"); }, "subfolder.dat",
         "is missing. It names the data subfolder"},
        {"empty subfolder list", [](const std::string& p) { Write(p + "/subfolder.dat", "\n\n"); },
         "subfolder.dat", "is empty"},
        {"no subfolder list inside", [](const std::string& p) { Write(p + "/subfolder.dat", "hello\nworld\n"); },
         "subfolder.dat", "is not a subfolder list"},
        {"subfolder not there", [](const std::string& p) { ReplaceRow(p + "/subfolder.dat", 11, 1, "EC5_XX"); },
         "subfolder.dat", "names the data subfolder \"EC5_XX\", which is not a folder"},
        // A way round to the data folder: the program takes a data folder
        // by its name alone, so the check must not pass what it refuses.
        {"subfolder by a way round",
         [](const std::string& p) { ReplaceRow(p + "/subfolder.dat", 11, 1, "EC5_EN/../EC5_EN"); }, "subfolder.dat",
         "group 11 row 1 names the data subfolder \"EC5_EN/../EC5_EN\", which is not the name of a folder in the "
         "program folder"},
        {"subfolder beside the program folder",
         [](const std::string& p) { ReplaceRow(p + "/subfolder.dat", 11, 1, "../copy-of-EC5_EN"); }, "subfolder.dat",
         "group 11 row 1 names the data subfolder \"../copy-of-EC5_EN\", which is not the name"},
        {"no terms of use", [=](const std::string& p) { fs::remove(p + data + "agreement.txt"); },
         "EC5_EN/agreement.txt", "terms of use"},
        {"no language file", [=](const std::string& p) { fs::remove(p + data + "lang001.dat"); },
         "EC5_EN/lang001.dat", "is missing; it holds the texts of the program's windows"},
        {"empty language file", [=](const std::string& p) { Write(p + data + "lang001.dat", ""); },
         "EC5_EN/lang001.dat", "is empty"},
        {"language file is a folder",
         [=](const std::string& p) {
             fs::remove(p + data + "lang001.dat");
             fs::create_directory(p + data + "lang001.dat");
         },
         "EC5_EN/lang001.dat", "is a folder, not a file"},
        {"not a language file", [=](const std::string& p) { Write(p + data + "lang001.dat", "PK\x03\x04 zip\n"); },
         "EC5_EN/lang001.dat", "holds none of the texts the program needs"},
        {"language group missing", [=](const std::string& p) { RemoveGroup(p + data + "lang001.dat", 407); },
         "EC5_EN/lang001.dat", "lacks 5 of the texts the program needs, the first in group 407 row 1"},
        {"no printout texts", [=](const std::string& p) { fs::remove(p + data + "lang101.dat"); },
         "EC5_EN/lang101.dat", "is missing; it holds the texts of the printout"},
        {"no material database", [=](const std::string& p) { fs::remove(p + data + "Material001.dat"); },
         "EC5_EN/Material001.dat", "is missing; it holds the materials"},
        {"empty material database", [=](const std::string& p) { Write(p + data + "Material001.dat", "\n"); },
         "EC5_EN/Material001.dat", "is empty"},
        {"material names missing", [=](const std::string& p) { RemoveGroup(p + data + "Material001.dat", 21); },
         "EC5_EN/Material001.dat", "lacks group 21, the material names"},
        {"material formula broken",
         [=](const std::string& p) { ReplaceRow(p + data + "Material001.dat", 16, 2, "(SC+2"); },
         "EC5_EN/Material001.dat", "group 16 row 2 (C18) holds a formula that does not evaluate: \"(SC+2\""},
        {"no model file", [=](const std::string& p) { fs::remove(p + data + "model001.dat"); },
         "EC5_EN/model001.dat", "is missing; it holds the structure types"},
        {"structure types missing", [=](const std::string& p) { RemoveGroup(p + data + "model001.dat", 31); },
         "EC5_EN/model001.dat", "lacks group 31, the structure types offered"},
        {"no section library", [=](const std::string& p) { fs::remove(p + data + "sawn_timber.p04"); },
         "EC5_EN/sawn_timber.p04", "is missing; it is the section library that lang001.dat names in group 13 row 1"},
        {"vibration sheet limit a formula naming nothing",
         [=](const std::string& p) { ReplaceRow(p + data + "vibration001.dat", 33, 1, "2*amax"); },
         "EC5_EN/vibration001.dat", "group 33 row 1"},
        {"functions sheet value no number",
         [=](const std::string& p) { ReplaceRow(p + data + "functions001.dat", 13, 2, "one"); },
         "EC5_EN/functions001.dat", "the value of \"SC\" (\"one\") is neither a number nor a text in double quotes"},
        // The groups of a sheet that go together row by row: a blank line
        // or a line added would give every formula after it to another
        // name (every member would answer "no resistance").
        {"bearing formulas begin with a blank line",
         [=](const std::string& p) { InsertRow(p + data + "bearing001.dat", 31, 1, ""); }, "EC5_EN/bearing001.dat",
         "group 31 row 1 is blank, where row 1 of group 21 goes with it row by row; a blank line gives every row "
         "after it to another."},
        {"bearing formulas with a blank line between two",
         [=](const std::string& p) { InsertRow(p + data + "bearing001.dat", 31, 6, "    // my note"); },
         "EC5_EN/bearing001.dat",
         "group 31 row 6 is blank, where row 6 of group 21 goes with it row by row; a blank line gives every row "
         "after it to another."},
        // A blank line past the rows of the other group is told by the
        // counts: it has no row there to go with.
        {"bearing formula added after a blank line",
         [=](const std::string& p) {
             InsertRow(p + data + "bearing001.dat", 31, 15, "");
             InsertRow(p + data + "bearing001.dat", 31, 16, "L");
         },
         "EC5_EN/bearing001.dat",
         "group 31 has 16 rows and group 21 14 rows, which go together row by row: group 31 row 15 goes with no row "
         "of group 21, and a line added or dropped gives every row after it to another."},
        {"material part value after a blank line",
         [=](const std::string& p) {
             const std::string path = p + data + "Material001.dat";
             Write(path, testutil::readAll(path) + "\n1=5\n");
         },
         "EC5_EN/Material001.dat", "group 905 row 23 is not a value of a part material (id=value, the id 1 to 299): \"\"."},
        {"bearing formula added",
         [=](const std::string& p) { InsertRow(p + data + "bearing001.dat", 31, 15, "L"); }, "EC5_EN/bearing001.dat",
         "group 31 has 15 rows and group 21 14 rows, which go together row by row: group 31 row 15 goes with no row "
         "of group 21, and a line added or dropped gives every row after it to another."},
        {"slab bearing name added",
         [=](const std::string& p) { InsertRow(p + data + "bearing001.dat", 221, 1, "x0"); }, "EC5_EN/bearing001.dat",
         "group 231 has 6 rows and group 221 7 rows, which go together row by row: group 221 row 7 goes with no row "
         "of group 231"},
        {"vibration formula blank",
         [=](const std::string& p) { ReplaceRow(p + data + "vibration001.dat", 211, 3, " "); },
         "EC5_EN/vibration001.dat", "group 211 row 3 is blank, where row 3 of group 201 goes with it row by row"},
        {"vibration check limit added",
         [=](const std::string& p) { InsertRow(p + data + "vibration001.dat", 303, 1, "10"); },
         "EC5_EN/vibration001.dat", "group 303 has 4 rows and group 300 3 rows"},
        {"vibration parameter limit added",
         [=](const std::string& p) { InsertRow(p + data + "vibration001.dat", 32, 1, "0.5"); },
         "EC5_EN/vibration001.dat",
         "group 32 has 10 rows, one for each row of group 1, which has 9 rows: group 32 row 10 goes with none (a "
         "line added there gives every row after it to another)."},
        {"holes rule formula added",
         [=](const std::string& p) { InsertRow(p + data + "holes001.dat", 131, 1, "0"); }, "EC5_EN/holes001.dat",
         "group 131 has 19 rows and group 121 18 rows"},
        {"functions formula added",
         [=](const std::string& p) { InsertRow(p + data + "functions001.dat", 211, 2, "1.0"); },
         "EC5_EN/functions001.dat", "group 211 has 2 rows and group 201 1 row"},
        {"broken section library",
         [=](const std::string& p) { Write(p + data + "ribbedslabs.r04", "R1;1;1;not a number\n"); },
         "EC5_EN/ribbedslabs.r04",
         "line 1 (\"R1;1;1;not a number\") is not a section row of the ribbed-slab library: a number field does "
         "not hold a number in range."},
    };
    for (const auto& d : table) {
        const auto problems = CheckCopy(d.apply);
        ASSERT_EQ(problems.size(), 1u) << d.what << "\n" << DataFolderProblemText(problems);
        EXPECT_EQ(problems[0].file, d.file) << d.what;
        EXPECT_NE(problems[0].problem.find(d.problem), std::string::npos) << d.what << ": " << problems[0].problem;
    }
}

// A user's vibration sheet whose own value of a parameter lies outside the
// limits it gives it (a_limit 0.3 with limits 0.5 to 2.5, as earlier versions
// started with) is no damage: the check passes it, the start tells it once
// naming the file, the group, the row and the value, and the rule of the
// variable (the input file's reader, the keys, the settings window) takes
// the sheet's own value. Limit rows are read as the sheet computes them: a
// formula's value, and an empty row sets no limit.
TEST(DataFolderCheck, ASheetsOwnValueOutsideItsLimitsIsToldAndTaken)
{
    const struct {
        const char* what;
        int group, row;
        const char* text;
        double low, high;  // the rule of a_limit then
        const char* told;  // "" none
    } cases[] = {
        {"own value below", 31, 1, "0.3", 0.3, 2.5,
         "The sheet vibration001.dat gives its parameter \"a_limit\" the value 0.3 (group 31 row 1), outside the "
         "limits 0.5 to 2.5 it gives it (groups 32 and 33 row 1): the program takes 0.3 as the parameter's own "
         "value, and a value from 0.3 to 2.5 for it."},
        {"own value above", 31, 1, "2.6", 0.5, 2.6, "\"a_limit\" the value 2.6 (group 31 row 1)"},
        {"own value a formula", 31, 1, "2*0.75", 0.5, 2.5,
         "The sheet vibration001.dat gives its parameter \"a_limit\" the value \"2*0.75\" (group 31 row 1), which "
         "is no number: the program reads it as its leading number, 2, as the sheet's own value, and saves that "
         "number."},
        {"limit a formula", 33, 1, "2*1.25", 0.5, 2.5, ""},
        {"limit a formula of another parameter", 33, 1, "b_limit/40", 0.5, 2.5, ""},
        {"no upper limit", 33, 1, "", 0.5, 1e36, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        testutil::copyShippedData(dir.path());
        ReplaceRow(dir.path() + "/EC5_EN/vibration001.dat", c.group, c.row, c.text);
        QELPUU_data project(dir.file("veltrano"), 0);
        const auto problems = CheckDataFolder(project);
        EXPECT_TRUE(problems.empty()) << DataFolderProblemText(problems);
        const VarahtelyLaskenta::ValueRule rule = project.vibrationSheet.RuleOf("a_limit");
        EXPECT_DOUBLE_EQ(rule.low, c.low);
        EXPECT_DOUBLE_EQ(rule.high, c.high);
        const std::vector<std::string> told = project.StartFilesNotRead();
        if (*c.told == '\0') {
            EXPECT_TRUE(told.empty()) << testing::PrintToString(told);
            continue;
        }
        ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    }
}

// Field f (from 0, split at ';') of row r of group g replaced by value; group
// 0 counts the rows of a file without groups. Comment lines are no rows.
void ReplaceField(const std::string& path, int g, int r, int f, const std::string& value)
{
    std::vector<std::string> lines;
    {
        std::string text = testutil::readAll(path);
        std::size_t at = 0;
        while (at < text.size()) {
            const auto end = text.find('\n', at);
            lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
    }
    bool inGroup = g == 0;
    int row = 0;
    for (auto& line : lines) {
        if (line.compare(0, 6, "[ ====") == 0) {
            inGroup = line == "[ ==== " + std::to_string(g) + " ==== ]";
            continue;
        }
        if (!inGroup || line.compare(0, 2, "//") == 0 || line.empty() || ++row != r)
            continue;
        std::size_t start = 0;
        for (int i = 0; i < f; ++i)
            start = line.find(';', start) + 1;
        const auto end = line.find(';', start);
        line.replace(start, end == std::string::npos ? std::string::npos : end - start, value);
        std::string text;
        for (const auto& l : lines)
            text += l + "\n";
        Write(path, text);
        return;
    }
    FAIL() << path << ": no group " << g << " row " << r;
}

// The first n lines of the file.
void Cut(const std::string& path, int n)
{
    const std::string text = testutil::readAll(path);
    std::size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i)
        at = text.find('\n', at) == std::string::npos ? std::string::npos : text.find('\n', at) + 1;
    Write(path, text.substr(0, at));
}

// Every file the design reads, damaged in each way a copy gets damaged:
// emptied, cut short after four lines (as a broken copy leaves it), filled
// with bytes that are no text, and one value made "nan", 1e308 or negative
// where a negative value has no meaning. Each damaged folder is refused at
// start-up with the damaged file named; a damaged value also names its group
// and row (or line), so that no design runs on it.
TEST(DataFolderCheck, EveryDamagedFileTheDesignReadsIsRefused)
{
    struct Target {
        const char* file;
        int group, row, field;  // the value damaged; group 0: rows of a file without groups
        bool negativeMeaningless;
        const char* where;      // how the problem names the place
    };
    const Target targets[] = {
        {"default_floor.dat", 401, 2, 4, true, "group 401 row 2"},
        {"default_roof.dat", 401, 2, 4, true, "group 401 row 2"},
        {"default_column.dat", 401, 2, 4, true, "group 401 row 2"},
        {"default_own.dat", 401, 2, 4, true, "group 401 row 2"},
        {"Material001.dat", 23, 1, 0, true, "group 23 row 1"},
        {"Material002.dat", 201, 5, 0, false, "group 201 row 5"},
        {"fire001.dat", 10, 1, 0, false, "group 10 row 1"},
        {"bearing001.dat", 31, 1, 0, false, "group 31 row 1"},
        {"holes001.dat", 111, 1, 0, false, "group 111 row 1"},
        {"vibration001.dat", 31, 1, 0, false, "group 31 row 1"},
        {"functions001.dat", 13, 1, 0, false, "group 13 row 1"},
        {"loadmodels.dat", 301, 2, 6, true, "group 301 row 2"},
        {"model001.dat", 11, 2, 6, true, "group 11 row 2"},
        {"sawn_timber.p04", 0, 1, 5, true, ""},
        {"lvl.p04", 0, 1, 5, true, ""},
        {"sample_hangers.h04", 21, 1, 25, true, "group 21 row 1"},
    };
    for (const auto& t : targets) {
        const std::string file = std::string("EC5_EN/") + t.file;
        struct Kind {
            const char* name;
            std::function<void(const std::string&)> apply;
            bool located;
        };
        std::vector<Kind> kinds = {
            {"empty", [](const std::string& path) { Write(path, ""); }, false},
            {"garbage", [](const std::string& path) { Write(path, "\x01\x02PK\x03\x04\xff\xfe garbage\x7f\n"); },
             false},
            {"nan", [&](const std::string& path) { ReplaceField(path, t.group, t.row, t.field, "nan"); }, true},
            {"1e308", [&](const std::string& path) { ReplaceField(path, t.group, t.row, t.field, "1e308"); }, true},
        };
        // A library cut short is a shorter library: it holds whole rows.
        if (t.group != 0)
            kinds.push_back({"cut", [](const std::string& path) { Cut(path, 4); }, false});
        if (t.negativeMeaningless)
            kinds.push_back(
                {"negative", [&](const std::string& path) { ReplaceField(path, t.group, t.row, t.field, "-1.5"); },
                 true});
        for (const auto& kind : kinds) {
            const auto problems = CheckCopy([&](const std::string& p) { kind.apply(p + "/" + file); });
            ASSERT_FALSE(problems.empty()) << file << " " << kind.name << ": not refused";
            EXPECT_EQ(problems[0].file, file) << kind.name << ": " << DataFolderProblemText(problems);
            if (kind.located && *t.where) {
                EXPECT_NE(problems[0].problem.find(t.where), std::string::npos)
                    << file << " " << kind.name << ": " << problems[0].problem;
            }
        }
    }
}

// A default file cut after four lines still reads: the floor beam would be
// designed for its first combination only (self weight and finishes) and the
// imposed load would be left out, so a failing member would pass.
TEST(DataFolderCheck, DefaultFileCutShortIsRefused)
{
    // The copy found damaged, and the same cut made here.
    const auto found = CheckCopy([](const std::string& p) {
        fs::copy_file(testutil::fixture("model/default_floor-cut-after-4-lines.dat"), p + "/EC5_EN/default_floor.dat",
                      fs::copy_options::overwrite_existing);
    });
    const auto problems = CheckCopy([](const std::string& p) { Cut(p + "/EC5_EN/default_floor.dat", 4); });
    ASSERT_EQ(found.size(), 1u) << DataFolderProblemText(found);
    EXPECT_EQ(found[0].problem, problems.empty() ? "" : problems[0].problem);
    ASSERT_EQ(problems.size(), 1u) << DataFolderProblemText(problems);
    EXPECT_EQ(problems[0].file, "EC5_EN/default_floor.dat");
    EXPECT_EQ(problems[0].problem, "group 401: load case 2 (\"Imposed load\") is in no ultimate combination; the "
                                   "file may have been cut short.");
    // Cut in the middle of a combination: its header stays without factors.
    const auto header = CheckCopy([](const std::string& p) { Cut(p + "/EC5_EN/default_floor.dat", 5); });
    ASSERT_EQ(header.size(), 1u) << DataFolderProblemText(header);
    EXPECT_EQ(header[0].problem, "group 401 row 4 starts the combination \"LC2\", which has no load factor rows.");
}

// A switched-off combination (its type below 0), as the superuser's save
// of the defaults writes it, is kept and counts for no load case: a file
// with one passes; a type no combination has, switched off or not, is
// refused; a load case whose only ultimate combination is switched off is
// in none.
TEST(DataFolderCheck, ASwitchedOffDefaultCombinationIsKept)
{
    // default_floor.dat ends in group 401 (its combinations LC1 to LC4, 15
    // rows): one more is appended.
    const auto appended = [](const std::string& type) {
        return [type](const std::string& p) {
            const std::string file = p + "/EC5_EN/default_floor.dat";
            Write(file, testutil::readAll(file) + "LC5;4;" + type + ";1;0.000;0.000\nLC5;4;0;0;1.000;0.000\n");
        };
    };
    const auto passed = CheckCopy(appended("-12"));
    EXPECT_TRUE(passed.empty()) << DataFolderProblemText(passed);
    for (const char* type : {"5", "-4"}) {
        const auto refused = CheckCopy(appended(type));
        ASSERT_EQ(refused.size(), 1u) << DataFolderProblemText(refused);
        EXPECT_EQ(refused[0].problem, std::string("group 401 row 16 has the design type \"") + type +
                                          "\"; the types are 1, 2, 3 and, in fire, 11, 12, 13 (below 0 when switched "
                                          "off).");
    }
    const auto offUltimate = CheckCopy([](const std::string& p) {
        const std::string file = p + "/EC5_EN/default_floor.dat";
        std::string text = testutil::readAll(file);
        text.replace(text.find("LC1;0;1;"), 8, "LC1;0;-1;");
        text.replace(text.find("LC2;1;1;"), 8, "LC2;1;-1;");
        Write(file, text);
    });
    ASSERT_EQ(offUltimate.size(), 1u) << DataFolderProblemText(offUltimate);
    EXPECT_EQ(offUltimate[0].problem, "group 401: load case 0 (\"Self weight and permanent load\") is in no ultimate "
                                      "combination; the file may have been cut short.");
}

// The names a formula reads as variables, with their places: runs of
// letters, digits and '_' that start with a letter or '_', outside quotes and
// before a comment, that no bracket follows and that are not PII.
std::vector<std::pair<std::size_t, std::string>> FormulaNames(const std::string& formula)
{
    std::vector<std::pair<std::size_t, std::string>> names;
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    bool quoted = false;
    for (std::size_t i = 0; i < formula.size();) {
        const char c = formula[i];
        if (c == '"')
            quoted = !quoted;
        if (quoted || !word(c)) {
            if (!quoted && formula.compare(i, 2, "//") == 0)
                break;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < formula.size() && word(formula[end]))
            ++end;
        const std::string name = formula.substr(i, end - i);
        std::size_t next = end;
        while (next < formula.size() && formula[next] == ' ')
            ++next;
        const bool function = next < formula.size() && formula[next] == '(';
        if (!std::isdigit(static_cast<unsigned char>(c)) && !function && name != "PII")
            names.emplace_back(i, name);
        i = end;
    }
    return names;
}

// Every formula of the shipped rule sheets with one name changed (a letter
// added, as a slip of the keyboard adds it), a function's name changed, and
// a name for the automation keys to set: the start-up check refuses each,
// naming the file, the group and row, and the name. (Unchecked, such a
// name read as nothing: the bearing of a floor beam came out 20.1 % in
// place of 30.9 %, the check of a 40 mm hole 0, the floor's frequency
// 148,439,209.80 Hz in place of 9.28 Hz.)
TEST(DataFolderCheck, EveryRuleSheetFormulaNamingAnUnknownNameIsRefused)
{
    struct Formulas {
        const char* file;
        int group;
        int rows = 0;  // 0: every row
    };
    // The groups the design, its result texts and the settings window read
    // as formulas.
    const Formulas formulas[] = {
        {"bearing001.dat", 31},    {"bearing001.dat", 101},   {"bearing001.dat", 102},   {"bearing001.dat", 103},
        {"bearing001.dat", 104},   {"bearing001.dat", 121},   {"holes001.dat", 131},     {"holes001.dat", 132},
        {"holes001.dat", 211},     {"holes001.dat", 301},     {"holes001.dat", 311},     {"holes001.dat", 320},
        {"holes001.dat", 321},     {"holes001.dat", 322},     {"holes001.dat", 330, 2},  {"holes001.dat", 531},
        {"holes001.dat", 611},     {"holes001.dat", 701},     {"vibration001.dat", 211}, {"vibration001.dat", 301},
        {"vibration001.dat", 302}, {"vibration001.dat", 303}, {"vibration001.dat", 304}, {"vibration001.dat", 222},
        {"vibration001.dat", 232}, {"vibration001.dat", 234}, {"vibration001.dat", 242}, {"vibration001.dat", 244},
        {"vibration001.dat", 262}, {"vibration001.dat", 264}, {"vibration001.dat", 40},  {"functions001.dat", 301},
        {"functions001.dat", 302},
    };
    struct Change {
        std::string file;
        int group, row;
        std::string row_text;  // the row changed
        std::string named;     // what the problem names
    };
    std::vector<Change> changes;
    for (const auto& f : formulas) {
        CSVTiedosto sheet;
        sheet.stripFlag = 1;
        ASSERT_EQ(sheet.LoadFromFile(std::string(VELTRANO_SOURCE_DATA) + "/EC5_EN/" + f.file), 0) << f.file;
        const int rows = f.rows > 0 ? f.rows : sheet.GetRowCount(f.group);
        ASSERT_GT(rows, 0) << f.file << " group " << f.group;
        for (int r = 1; r <= rows; ++r) {
            std::string row = sheet.GetRow(f.group, r);
            const auto names = FormulaNames(row);
            if (names.empty())
                continue;  // a number
            const auto& [at, name] = names.front();
            row.insert(at + name.size(), "q");
            changes.push_back({f.file, f.group, r, row, name + "q"});
        }
    }
    changes.push_back({"bearing001.dat", 31, 3, "mn(30;a_end;l1/2)", "mn"});
    changes.push_back({"holes001.dat", 131, 3, "if(holeType1>1.5;sqr(hole1W^2+hole1H^2);hole1W)", "sqr"});
    changes.push_back({"vibration001.dat", 211, 7, "PII/(2*Lm^2)*SQRT(EIl/mass)", ""});  // sound: both cases count
    changes.push_back({"vibration001.dat", 211, 7, "PII/(2*Lm^2)*Sqrt(EIl/mass)", "Sqrt"});
    changes.push_back({"vibration001.dat", 3, 1, "a_limitq", "a_limitq"});
    // A structure variable the check sets, its name changed where it is
    // declared: the formulas naming it read a name no one sets.
    changes.push_back({"vibration001.dat", 2, 15, "DeadLoadq", "DeadLoad"});

    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    for (const auto& c : changes) {
        const std::string path = dir.path() + "/EC5_EN/" + c.file;
        const std::string sound = testutil::readAll(path);
        ReplaceRow(path, c.group, c.row, c.row_text);
        QELPUU_data project(dir.file("veltrano"), 0);
        const auto problems = CheckDataFolder(project);
        Write(path, sound);
        const std::string what = c.file + " group " + std::to_string(c.group) + " row " + std::to_string(c.row) +
                                 " \"" + c.row_text + "\"";
        if (c.named.empty()) {
            EXPECT_TRUE(problems.empty()) << what << ": " << DataFolderProblemText(problems);
            continue;
        }
        ASSERT_FALSE(problems.empty()) << what << ": not refused";
        EXPECT_EQ(problems[0].file, "EC5_EN/" + c.file) << what;
        EXPECT_NE(problems[0].problem.find("\"" + c.named + "\""), std::string::npos) << what << ": " << problems[0].problem;
        if (c.group != 2) {
            EXPECT_EQ(problems[0].problem.rfind("group " + std::to_string(c.group) + " row " + std::to_string(c.row) + " ", 0), 0u)
                << what << ": " << problems[0].problem;
        }
    }
}

TEST(DataFolderCheck, UnreadableFileIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const auto problems = CheckCopy([](const std::string& p) { fs::permissions(p + "/EC5_EN/model001.dat", fs::perms::none); });
    ASSERT_EQ(problems.size(), 1u) << DataFolderProblemText(problems);
    EXPECT_EQ(problems[0].file, "EC5_EN/model001.dat");
    EXPECT_EQ(problems[0].problem, "cannot be read: it cannot be opened (Permission denied).");
}

TEST(DataFolderCheck, TextForAPersonNamesEveryFile)
{
    const std::string text = DataFolderProblemText({{"EC5_EN/lang001.dat", "is empty."},
                                                    {"EC5_EN/model001.dat", "is missing."}});
    EXPECT_EQ(text, "The program cannot start: its data folder is damaged.\n\n"
                    "- EC5_EN/lang001.dat: is empty.\n"
                    "- EC5_EN/model001.dat: is missing.\n\n"
                    "Put right what is named in these files and start the program again; a file you have not "
                    "changed yourself can also be restored from the installation (or by installing the program "
                    "again).");
}

} // namespace

namespace {

// The shipped section library with a line put in after its first row (line
// 4: two comment lines come first).
const int DamagedLine = 4;
void InsertLibraryLine(const std::string& path, const std::string& line)
{
    const std::string text = testutil::readAll(path);
    std::size_t at = 0;
    for (int i = 1; i < DamagedLine; ++i)
        at = text.find('\n', at) + 1;
    ASSERT_EQ(textfile::writeAtomic(path, text.substr(0, at) + line + "\n" + text.substr(at)), 0);
}

} // namespace

// A section library row is one rule for the start-up check and the reader:
// a damaged line (cut short, with a huge tail, with sizes no section has,
// not a number, no row at all, holding bytes that are no text) is refused by
// the check naming the file, the line and the line's bytes escaped, and the
// reader stops at the same line for the same reason; a row with a short
// tail of fields beyond the library's columns is read by both.
TEST(DataFolderCheck, SectionLibraryLinesAreJudgedAsTheReaderReadsThem)
{
    const std::string zeros = ";0;0;0;0;0;0;0;0";
    // A tail of megabytes, in a library within the bound of every file the
    // program reads (textfile::MostFileBytes).
    const std::string tail = "45x96;1;1;45.0;96.0" + zeros + ";" + std::string(5u << 20, '7');
    struct Case {
        const char* what;
        std::string line;
        std::string reason;  // empty: the line is a row
    } cases[] = {
        {"cut short", "45x95;1;1;45.0", "a field is empty or missing"},
        {"huge tail", tail,
         "the line is " + std::to_string(tail.size()) + " bytes long, longer than any section row (at most 4096 "
         "bytes)"},
        {"negative width", "-5x0;1;1;-5;0" + zeros, "field 4 holds \"-5\", which is negative; no value of a section "
                                                     "row is below 0"},
        {"zero height", "45x0;1;1;45;0" + zeros,
         "Section \"45x0\" has a height of 0 mm; a section's width and height must be above 0 and at most 100000 mm"},
        {"far beyond", "45x95;1;1;45;95;1e20;0;0;0;0;0;0;0",
         "field 6 holds \"1e20\", which is far beyond any value of a section"},
        {"not a number", "45x95;1;1;nan;1e308" + zeros, "a number field does not hold a number in range"},
        {"no row", "x", "a field is empty or missing"},
        {"NUL byte", std::string("45x95\0;1;1;45;95", 16) + zeros, "a field holds a NUL byte (character code 0)"},
        {"bytes that are no text", "45x95\xff\x01;1;1;45;95;-1;0;0;0;0;0;0;0",
         "field 6 holds \"-1\", which is negative; no value of a section row is below 0"},
        {"short tail", "45x96;1;1;45;96" + zeros + ";surplus;fields", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        testutil::copyShippedData(dir.path());
        const std::string library = dir.file("EC5_EN/sawn_timber.p04");
        InsertLibraryLine(library, c.line);
        const auto problems = CheckDataFolder(QELPUU_data(dir.file("veltrano"), 0));
        ProfiiliVektori reader(20, 20);
        reader.ReadFile(library, 1);
        if (c.reason.empty()) {
            EXPECT_TRUE(problems.empty()) << DataFolderProblemText(problems);
            EXPECT_FALSE(reader.ReadIncomplete()) << reader.ReadError();
            EXPECT_GE(reader.FindByName("45x96"), 0);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << DataFolderProblemText(problems);
        EXPECT_EQ(problems[0].file, "EC5_EN/sawn_timber.p04");
        EXPECT_EQ(problems[0].problem.substr(0, 1000),
                  ("line 4 (" + EscapedText(c.line) + ") is not a section row of the section library: " + c.reason +
                   ".").substr(0, 1000));
        // Shown escaped and cut: never a raw byte of the line.
        for (char b : problems[0].problem)
            EXPECT_TRUE(static_cast<unsigned char>(b) >= 0x20 && static_cast<unsigned char>(b) < 0x7F)
                << problems[0].problem;
        EXPECT_LT(problems[0].problem.size(), 400u);
        EXPECT_TRUE(reader.ReadIncomplete());
        EXPECT_EQ(reader.ReadStopped().line, DamagedLine);
        EXPECT_EQ(reader.ReadStopped().reason, c.reason);
    }
}

// The same rule for the libraries of the other materials, the other kinds
// of section and the restore copies (*.bu4) the library windows restore
// from: each damaged line is told with its file and line.
TEST(DataFolderCheck, EveryLibraryAndRestoreCopyIsReadByTheRowRule)
{
    const char* files[] = {"glulam.p04",     "lvl.p04",           "sawn_timber.bu4",      "glulam.bu4",
                           "ribbedslabs.r04", "semiboxedslabs.sb4", "glued_I_profiles.gi4", "boxedslabs.bu4"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const auto problems =
            CheckCopy([&](const std::string& p) { InsertLibraryLine(p + "/EC5_EN/" + file, "cut;1;1;45"); });
        ASSERT_EQ(problems.size(), 1u) << DataFolderProblemText(problems);
        EXPECT_EQ(problems[0].file, std::string("EC5_EN/") + file);
        EXPECT_EQ(problems[0].problem.rfind("line 4 (\"cut;1;1;45\") is not a section row of ", 0), 0u)
            << problems[0].problem;
    }
}

// One rule for every library the program reads, wherever a data file names
// it (lang001.dat, a material's row of Material001.dat group 24, an alias of
// automation001.dat group 201) and for the restore copy beside a section
// library: a library that is missing, or holds no section or hanger, is
// refused naming the missing or empty file.
TEST(DataFolderCheck, EveryLibraryIsMissingOrEmptyByOneRule)
{
    const std::string data = "/EC5_EN/";
    const auto empty = [=](const char* file) { return [=](const std::string& p) { Write(p + data + file, ""); }; };
    const auto gone = [=](const char* file) { return [=](const std::string& p) { fs::remove(p + data + file); }; };
    const auto alias = [=](const std::string& row) {
        return [=](const std::string& p) { ReplaceRow(p + data + "automation001.dat", 201, 1, row); };
    };
    const Damage table[] = {
        {"empty library of the start material", empty("sawn_timber.p04"), "EC5_EN/sawn_timber.p04",
         "holds no section; it is the section library."},
        {"empty library of glulam", empty("glulam.p04"), "EC5_EN/glulam.p04",
         "holds no section; it is the section library of the material \"GL24h\" (Material001.dat group 24 row 7)."},
        {"empty library of LVL", empty("lvl.p04"), "EC5_EN/lvl.p04",
         "holds no section; it is the section library of the material \"LVL-P generic\""},
        {"empty I-joist library", empty("I-joists.i04"), "EC5_EN/I-joists.i04",
         "holds no section; it is the I-joist library."},
        {"empty restore copy of glulam", empty("glulam.bu4"), "EC5_EN/glulam.bu4",
         "holds no section; it is the restore copy of the section library of the material \"GL24h\""},
        {"empty restore copy of LVL", empty("lvl.bu4"), "EC5_EN/lvl.bu4", "holds no section; it is the restore copy"},
        {"empty restore copy of the I-joists", empty("I-joists.bu4"), "EC5_EN/I-joists.bu4",
         "holds no section; it is the restore copy of the I-joist library."},
        {"empty restore copy of the ribbed slabs", empty("ribbedslabs.bu4"), "EC5_EN/ribbedslabs.bu4",
         "holds no section; it is the restore copy of the ribbed-slab library."},
        {"library of glulam missing", gone("glulam.p04"), "EC5_EN/glulam.p04",
         "is missing; it is the section library of the material \"GL24h\" (Material001.dat group 24 row 7)."},
        {"hanger alias naming a missing file", alias("Sample hangers;sample_hangers.h0x"), "EC5_EN/sample_hangers.h0x",
         "is missing; it is the hanger library that automation001.dat names in group 201 row 1 (the alias "
         "\"Sample hangers\")."},
        {"hanger alias naming an empty file",
         [=](const std::string& p) {
             Write(p + data + "empty_hangers.h04", "");
             ReplaceRow(p + data + "automation001.dat", 201, 1, "Empty hangers;empty_hangers.h04");
         },
         "EC5_EN/empty_hangers.h04", "is empty."},
        {"hanger alias naming a file without hangers",
         [=](const std::string& p) {
             Write(p + data + "no_hangers.h04", "[ ==== 1 ==== ]\nnothing\n");
             ReplaceRow(p + data + "automation001.dat", 201, 1, "No hangers;no_hangers.h04");
         },
         "EC5_EN/no_hangers.h04", "lacks group 21, the hanger rows."},
        {"the hanger library of lang001.dat holding no hanger",
         [=](const std::string& p) { Write(p + data + "sample_hangers.h04", "[ ==== 21 ==== ]\n\n"); },
         "EC5_EN/sample_hangers.h04", "holds no hanger in group 21."},
    };
    for (const auto& d : table) {
        const auto problems = CheckCopy(d.apply);
        ASSERT_FALSE(problems.empty()) << d.what << ": not refused";
        EXPECT_EQ(problems[0].file, d.file) << d.what << ": " << DataFolderProblemText(problems);
        EXPECT_EQ(problems[0].problem.rfind(d.problem, 0), 0u) << d.what << ": " << problems[0].problem;
    }
    // A second alias of the same file is judged by the same rule, and passes.
    const auto twice = CheckCopy([=](const std::string& p) {
        ReplaceRow(p + data + "automation001.dat", 201, 1, "Sample hangers;sample_hangers.h04\nSame;sample_hangers.h04");
    });
    EXPECT_TRUE(twice.empty()) << DataFolderProblemText(twice);
}

// A hanger library that is there but is no file the program reads (a named
// pipe, a folder, a link to a device, a file past the bound) is told as what
// it is, with what the library is; only one that is not there at all is
// missing. A regular file under the name passes.
TEST(DataFolderCheck, AHangerLibraryThatIsNoFileIsToldAsWhatItIs)
{
    const std::string data = "/EC5_EN/";
    const std::string byAlias = " It is the hanger library that automation001.dat names in group 201 row 1 (the alias "
                                "\"Other hangers\").";
    // The alias of group 201 row 1 names other_hangers.h04, which make puts
    // at its path; lang001.dat names sample_hangers.h04 in group 12 row 1.
    const auto other = [=](std::function<void(const std::string&)> make) {
        return [=](const std::string& p) {
            ReplaceRow(p + data + "automation001.dat", 201, 1, "Other hangers;other_hangers.h04");
            make(p + data + "other_hangers.h04");
        };
    };
    const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const struct {
        const char* what;
        std::function<void(const std::string& program)> apply;
        std::string file;
        std::string problem;
    } table[] = {
        {"a named pipe", other(fifo), "EC5_EN/other_hangers.h04",
         "cannot be read: it is a named pipe (FIFO), not a file, so nothing was read from it." + byAlias},
        {"a folder", other([](const std::string& path) { fs::create_directory(path); }), "EC5_EN/other_hangers.h04",
         "cannot be read: it is a folder, not a file, so nothing was read from it." + byAlias},
        {"a link to a device", other([](const std::string& path) { fs::create_symlink("/dev/zero", path); }),
         "EC5_EN/other_hangers.h04",
         "cannot be read: it is a symbolic link to \"/dev/zero\", a character device, not a file, so nothing was "
         "read from it." + byAlias},
        {"past the bound",
         other([](const std::string& path) {
             Write(path, "");
             ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(textfile::MostFileBytes) + 1), 0);
         }),
         "EC5_EN/other_hangers.h04",
         "cannot be read: it is 8388609 bytes long, more than any data file can be (at most 8388608 bytes, 8 MiB), "
         "so it was not read."},
        {"not there", other([](const std::string&) {}), "EC5_EN/other_hangers.h04",
         "is missing; it is the hanger library that automation001.dat names in group 201 row 1 (the alias \"Other "
         "hangers\")."},
        {"the library lang001.dat names a named pipe",
         [=](const std::string& p) {
             fs::remove(p + data + "sample_hangers.h04");
             fifo(p + data + "sample_hangers.h04");
         },
         "EC5_EN/sample_hangers.h04",
         "cannot be read: it is a named pipe (FIFO), not a file, so nothing was read from it. It is the hanger "
         "library that lang001.dat names in group 12 row 1."},
    };
    for (const auto& d : table) {
        const auto problems = CheckCopy(d.apply);
        ASSERT_FALSE(problems.empty()) << d.what << ": not refused";
        EXPECT_EQ(problems[0].file, d.file) << d.what << ": " << DataFolderProblemText(problems);
        EXPECT_EQ(problems[0].problem, d.problem) << d.what;
    }
    const auto file = CheckCopy(other([](const std::string& path) {
        fs::copy_file(fs::path(path).parent_path() / "sample_hangers.h04", path);
    }));
    EXPECT_TRUE(file.empty()) << DataFolderProblemText(file);
}

// Job 201 writes only rows that the library's reader and the start-up check
// take: a row it cannot write is refused with its line and text and the
// library stays byte for byte; what it writes, the check passes, and the
// library keeps its comment lines.
TEST(DataFolderCheck, ImportedRowsPassTheCheckOrAreRefusedWithTheLibraryUnchanged)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;  // from line 5 of the call's group
        const char* problem;            // null: written
    } cases[] = {
        {"sizes no section has, not numbers, no row",
         {"1;1;-5;0", "1;1;nan;1e308", "x"},
         "of group 9 of the call, line 5 (\"1;1;-5;0\"): a section's width and height are above 0 and at most 100000 "
         "mm, this row has -5 x 0 mm; line 6 (\"1;1;nan;1e308\"): field 3 (width) \"nan\" is not a number (give the number alone, without a "
         "unit and without blanks inside it); a row is "
         "\"visible;type;width;height\" in whole numbers and millimetres; line 7 (\"x\"): it has 1 field, where a "
         "row has 4; a row is \"visible;type;width;height\" in whole numbers and millimetres."},
        {"cut short", {"1;1;47;123", "1;1;47"}, "line 6 (\"1;1;47\"): it has 3 fields, where a row has 4;"},
        {"flag neither 0 nor 1", {"7;1;47;123"}, "line 5 (\"7;1;47;123\"): the visible flag is 7; it is 1 (offered) "
                                                 "or 0 (hidden)"},
        {"no plies", {"1;0;47;123"}, "line 5 (\"1;0;47;123\"): the number of plies is 0; a section added has 1 or "
                                     "more"},
        {"far beyond", {"1;1;47;1e9"}, "this row has 47 x 1000000000 mm"},
        {"huge tail", {"1;1;47;123;" + std::string(10u << 20, '0')},
         "line 5 (\"1;1;47;123;00000000000000000000000000000...\" (10485771 bytes)): the row is 10485771 bytes "
         "long, longer than any section row (at most 4096 bytes)"},
        {"sound rows", {"1;1;47;123", "1;2;94;150", "", "0;1;45;95"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        testutil::copyShippedData(dir.path());
        const std::string library = dir.file("EC5_EN/sawn_timber.p04");
        const std::string before = testutil::readAll(library);
        QELPUU_data project(dir.file("veltrano"), 0);
        project.automationCalls.AddRow(9, "2");
        project.automationCalls.AddRow(9, "C24");
        project.automationCalls.AddRow(9, "0");
        project.automationCalls.AddRow(9, "0;0;1");
        for (const auto& row : c.rows)
            project.automationCalls.AddRow(9, row);
        std::string problem;
        const int result = ImportSectionLibraryFromCall(project, 9, &problem);
        if (c.problem) {
            EXPECT_EQ(result, -3);
            EXPECT_EQ(problem.rfind("The section library \"" + library + "\" is not changed: ", 0), 0u) << problem;
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            EXPECT_EQ(testutil::readAll(library), before);
            continue;
        }
        EXPECT_EQ(result, 1) << problem;
        const std::string after = testutil::readAll(library);
        EXPECT_NE(after, before);
        // The comment lines stay at the head of the file.
        const std::string head = before.substr(0, before.find("\n45x95"));
        EXPECT_EQ(after.rfind(head + "\n", 0), 0u) << after.substr(0, 300);
        EXPECT_TRUE(CheckDataFolder(project).empty()) << DataFolderProblemText(CheckDataFolder(project));
        ProfiiliVektori reader(20, 20);
        EXPECT_EQ(reader.ReadFile(library, 1), 0) << reader.ReadError();
        EXPECT_GE(reader.FindByName("47x123"), 0);
        EXPECT_GE(reader.FindByName("2x47x150"), 0);
    }
}

// A hanger row is one rule for the start-up check and the hanger reader, in
// the shipped sample library and in the user's own hanger file alike: a row
// the reader would leave out (cut short, a number cut short or no number, a
// value no hanger has) is named with the file, the line, the row and its
// hanger and what is wrong (a shipped library's refuses the start, the
// user's own is told by the start, which goes on), and the reader leaves
// out exactly that row; line ends, blank lines and values the reader takes
// pass.
TEST(DataFolderCheck, HangerRowsAreJudgedAsTheReaderReadsThem)
{
    const std::string sample = "sample_hangers.h04", user = "User_Hangers.h04";
    const std::string name72 = "Sample hanger 72x200";
    const std::string row72 = name72 + ";0;0;0;1;0;1;1;0;0;1;0;0;0;0;0;69;76;170;240;-5;5;0;0;70;3.50;13.00;4.00;"
                                       "0.00;0.00;0.00;0.00;1.50;0.00;0.00;0.00";
    const std::string fields = " of the 36 fields of a hanger row (a name, 15 whole numbers and 20 numbers)";
    // The 72x200 row with fields first to first + n - 1 (from 1) given as text.
    const auto field = [&](int first, const std::string& text, int n = 1) {
        std::size_t start = 0;
        for (int i = 1; i < first; ++i)
            start = row72.find(';', start) + 1;
        std::size_t end = start;
        for (int i = 0; i < n && end != std::string::npos; ++i)
            end = row72.find(';', end + (i > 0 ? 1 : 0));
        return row72.substr(0, start) + text + (end == std::string::npos ? "" : row72.substr(end));
    };
    // The shipped text with the 72x200 row replaced; with cut, the text ends
    // after it (no line end: a file cut short).
    const auto replace = [&](const std::string& row, bool cut = false) {
        return [=](const std::string& text) {
            const std::size_t at = text.find("\n" + name72) + 1;
            return text.substr(0, at) + row + (cut ? "" : text.substr(text.find('\n', at)));
        };
    };
    struct Case {
        const char* what;
        std::string file;
        std::function<std::string(const std::string&)> damage;  // the library's text from the shipped one
        std::string row;      // how the damaged row begins
        std::string name;     // its hanger's name as the problem gives it
        std::string problem;  // after "is not a hanger row the program can read: "; empty: the folder is sound
    };
    const Case cases[] = {
        {"cut at half the row", sample, replace(row72.substr(0, row72.size() / 2), true), name72, name72,
         "it has 21" + fields},
        {"a number cut short at the end of the file", sample,
         replace(row72.substr(0, row72.find(";13.00") + 2), true), name72, name72, "it has 27" + fields},
        {"too few fields inside the file", sample, replace(row72.substr(0, row72.find(";0.00;0.00;0.00;0.00;1.50"))),
         name72, name72, "it has 28" + fields},
        {"a number cut to its sign", sample, replace(field(21, "-")), name72, name72,
         "field 21 holds \"-\", which is not a number"},
        {"not a number", sample, replace(field(27, "13.0O")), name72, name72,
         "field 27 holds \"13.0O\", which is not a number"},
        {"not finite", sample, replace(field(26, "inf")), name72, name72, "field 26 holds \"inf\", which is not a number"},
        {"an empty field", sample, replace(field(10, "")), name72, name72, "field 10 is empty"},
        {"far beyond", sample, replace(field(27, "1e20")), name72, name72,
         "field 27 holds \"1e20\", which is far beyond any value of a hanger"},
        {"a negative capacity", sample, replace(field(27, "-13.00")), name72, name72,
         "field 27 holds \"-13.00\", which is negative; only the angles (fields 21, 22, 31 and 32) and the "
         "horizontal capacity (field 33, below 0 when not given) of a hanger may be below 0"},
        {"no name", sample, replace(field(1, "")), ";0;0;0;1;0;1;1;0;0;1;0;0;0;0;0;69;76", "",
         "its name (field 1) is empty"},
        {"the user's file cut inside a row", user,
         [](const std::string& text) { return text.substr(0, text.size() - 40); }, "Own hanger 46x150",
         "Own hanger 46x150", "it has 29" + fields},
        {"an empty trailing line", sample, [](const std::string& text) { return text + "\n\n"; }, "", "", ""},
        {"CRLF line ends", sample,
         [](const std::string& text) {
             std::string crlf;
             for (char c : text)
                 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         },
         "", "", ""},
        {"no line end after the last row", sample,
         [](const std::string& text) { return text.substr(0, text.size() - 1); }, "", "", ""},
        {"angles and a horizontal capacity not given, as the hanger window writes them", sample,
         replace(field(31, "-45;-45;-1.00", 3)), "", "", ""},
        {"the user's file without hangers", user,
         [](const std::string& text) { return text.substr(0, text.find("Own hanger")); }, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        testutil::copyShippedData(dir.path());
        const std::string path = dir.file("EC5_EN/" + c.file);
        const std::string shipped = testutil::readAll(path);
        const std::string text = c.damage(shipped);
        ASSERT_NE(text, shipped);
        ASSERT_EQ(textfile::writeAtomic(path, text), 0);
        const QELPUU_data project(dir.file("veltrano"), 0);
        const auto problems = CheckDataFolder(project);
        ConnectorVektori reader(100, 500);
        ASSERT_NE(reader.LoadLibrary(path), ConnectorVektori::FileMissing);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << DataFolderProblemText(problems);
            EXPECT_TRUE(reader.SkippedRows().empty()) << reader.SkippedRows().front().problem;
            EXPECT_EQ(project.UsersHangerLibraryNotTaken(), "");
            continue;
        }
        // The damaged row's line, and its row in group 21 (rows follow the
        // group's header line).
        const std::size_t at = text.find("\n" + c.row) + 1;
        ASSERT_NE(at, 0u);
        const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
        const std::size_t group = text.find("[ ==== 21 ==== ]");
        const auto row = std::count(text.begin() + static_cast<std::ptrdiff_t>(group),
                                    text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        const std::string name = c.name.empty() ? "" : ", hanger \"" + c.name + "\"";
        const std::string where = "line " + std::to_string(line) + " (group 21 row " + std::to_string(row) + name +
                                  ") is not a hanger row the program can read: " + c.problem;
        if (c.file == user) {
            // The user's own file is no reason to refuse the start: the
            // start tells it.
            EXPECT_TRUE(problems.empty()) << DataFolderProblemText(problems);
            EXPECT_EQ(project.UsersHangerLibraryNotTaken(),
                      "In the hanger library \"" + path + "\", " + where +
                          "; the program leaves this hanger out, and does not write the library until the row is "
                          "mended, so that the row is not lost.");
        } else {
            ASSERT_EQ(problems.size(), 1u) << DataFolderProblemText(problems);
            EXPECT_EQ(problems[0].file, "EC5_EN/" + c.file);
            EXPECT_EQ(problems[0].problem, where + "; the program would leave this hanger out.");
        }
        // The reader leaves out that row, and only that row.
        ASSERT_EQ(reader.SkippedRows().size(), 1u);
        EXPECT_EQ(reader.SkippedRows()[0].row, row);
        EXPECT_EQ(reader.SkippedRows()[0].problem, c.problem);
        EXPECT_EQ(reader.rowCount, reader.LibraryFile().GetRowCount(21) - 1);
    }

    // An enciphered library (job 221) is named by its line in the file: the
    // cipher header is line 1.
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    const std::string path = dir.file("EC5_EN/" + sample);
    const std::string text = replace(field(27, "13.0O"))(testutil::readAll(path));
    ASSERT_EQ(textfile::writeAtomic(path, text), 0);
    Qelkryptaus key0;
    ASSERT_EQ(EncipherFile(key0, path), 0);
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find(name72)), '\n') + 2;
    const auto problems = CheckDataFolder(QELPUU_data(dir.file("veltrano"), 0));
    ASSERT_EQ(problems.size(), 1u) << DataFolderProblemText(problems);
    EXPECT_EQ(problems[0].problem.rfind("line " + std::to_string(line) + " (group 21 row 4, hanger \"" + name72 +
                                            "\") is not a hanger row the program can read: field 27 holds \"13.0O\"",
                                        0),
              0u)
        << problems[0].problem;
}
