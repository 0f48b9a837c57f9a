#include "CSVTiedosto.h"
#include "Commandfiles.h"
#include "Qelkryptaus.h"
#include "ReportInterpreter.h"
#include "textfile.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace {

using folivex::CalcCmdsCSV;
using folivex::Qeltulkki;

// An evaluator's variable list: keeps the first of equal names.
class FakeEvaluator : public folivex::EvaluatorVariables {
public:
    void ClearVariables() override { vars.clear(); }
    int AddVariable(const std::string& name, const std::string& valueText) override
    {
        for (const auto& v : vars)
            if (v.first == name)
                return 0;
        vars.emplace_back(name, valueText);
        return 1;
    }
    std::map<std::string, std::string> AsMap() const { return {vars.begin(), vars.end()}; }
    std::vector<std::pair<std::string, std::string>> vars;
};

std::string treeFile(const std::string& name)
{
    return testutil::fixture("reportgen/tree/" + name);
}

// ---- one command file ----

TEST(CommandFile, WithoutGroupOneHasTheDefaults)
{
    testutil::TempDir dir;
    CalcCmdsCSV file;
    EXPECT_EQ(file.alias, "?");
    EXPECT_EQ(file.fileIndex, -1);
    EXPECT_EQ(file.parentIndex, -1);
    ASSERT_EQ(file.Load(dir.write("a.dat", "[ ==== 201 ==== ]\nx = 1\n"), "X"), 0);
    EXPECT_EQ(file.alias, "X");
    EXPECT_EQ(file.IncludeGroup(), 100);
    EXPECT_EQ(file.DeclarationGroup(), 101);
    EXPECT_EQ(file.GetSettingInt(101), 0);
    EXPECT_EQ(file.GetSettingInt(102), 0);
    EXPECT_EQ(file.GetRowCount(201), 1);
}

TEST(CommandFile, MissingFileGivesAnEmptySlotWithDefaults)
{
    testutil::TempDir dir;
    CalcCmdsCSV file;
    EXPECT_EQ(file.Load(dir.file("none.dat"), "N"), -1);
    EXPECT_EQ(file.LineCount(), 0);
    EXPECT_EQ(file.IncludeGroup(), 100);
    EXPECT_EQ(file.DeclarationGroup(), 101);
}

TEST(CommandFile, SettingRowsAndTheirIntegerValues)
{
    testutil::TempDir dir;
    std::string path = dir.write("s.dat",
        "[ ==== 1 ==== ]\n"
        "  308 ; 55  \n"
        "305;\"77\"\n"     // a text setting reads as 0
        "500;1;2\n"        // three fields: ignored
        "501\n"            // one field: ignored
        "502;3.7\n"
        "502;-2.5\n"       // a later row replaces an earlier one
        "503;1e12\n"       // held to the int range
        "504;\"a;b\"\n"    // the separator inside quotes does not split
        "505;(1;2)\n"      // nor inside brackets
        "506;12abc\n");    // the leading number counts
    CalcCmdsCSV file;
    ASSERT_EQ(file.Load(path, "S"), 0);
    EXPECT_EQ(file.IncludeGroup(), 55);
    EXPECT_EQ(file.DeclarationGroup(), 0);
    EXPECT_EQ(file.GetSettingInt(500), 0);
    EXPECT_EQ(file.GetSettingInt(501), 0);
    EXPECT_EQ(file.GetSettingInt(502), -3);
    EXPECT_EQ(file.GetSettingInt(503), 2147483647);
    EXPECT_EQ(file.GetSettingInt(506), 12);
    const auto& s = file.Settings();
    EXPECT_EQ(s.ValueText(s.Find(0, "504")), "\"a;b\"");
    EXPECT_EQ(s.Kind(s.Find(0, "504")), folivex::KindText);
    EXPECT_EQ(s.ValueText(s.Find(0, "505")), "(1;2)");
    EXPECT_EQ(s.Kind(s.Find(0, "505")), folivex::KindReal);
}

TEST(CommandFile, EncipheredFileIsReadPlain)
{
    testutil::TempDir dir;
    std::vector<std::string> plain = {"[ ==== 1 ==== ]", "308;42", "[ ==== 42 ==== ]", "x.dat;X // note"};
    std::vector<std::string> lines;
    Qelkryptaus().EncipherLines(plain, lines);
    std::string path = dir.file("c.dat");
    ASSERT_EQ(textfile::writeLinesAtomic(path, lines), 0);
    CalcCmdsCSV file;
    ASSERT_EQ(file.Load(path, "C"), 0);
    EXPECT_EQ(file.IncludeGroup(), 42);
    EXPECT_EQ(file.GetRow(42, 1), "x.dat;X ");
}

TEST(CommandFile, CommentsAreStrippedUnlessTheFileKeepsThem)
{
    testutil::TempDir dir;
    const std::string body =
        "[ ==== 5 ==== ]\n"
        "// a comment line\n"
        "see https://example.org/x\n";
    CalcCmdsCSV stripped;
    ASSERT_EQ(stripped.Load(dir.write("a.dat", "[ ==== 1 ==== ]\n309;1\n" + body), "A"), 0);
    ASSERT_EQ(stripped.GetRowCount(5), 1);
    EXPECT_EQ(stripped.GetRow(5, 1), "see https:");

    CalcCmdsCSV kept;
    ASSERT_EQ(kept.Load(dir.write("b.dat", "[ ==== 1 ==== ]\n309;0 // keep user texts\n" + body), "B"), 0);
    ASSERT_EQ(kept.GetRowCount(5), 2);
    EXPECT_EQ(kept.GetRow(5, 2), "see https://example.org/x");
    EXPECT_EQ(kept.GetSettingInt(309), 0);
}

// A command file reads its lines, groups and rows as the group file reader
// reads the same file (comments stripped, or kept by 309 = 0), whatever its
// lines: empty, CR LF or lone CRs, without a last newline, a NUL, lines
// long enough that a block of them reaches past 64 kB, enciphered; a group
// headed twice, groups of 0, of negative and of large numbers, rows
// addressed past their group and lines addressed by their number.
TEST(CommandFile, ReadsItsLinesAsTheGroupFileReaderDoes)
{
    const std::string longLine(70000, 'x');
    std::string rows;
    for (int i = 0; i < 200; ++i)
        rows += "row " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    const std::string comments =
        "// top\n[ ==== 5 ==== ] // group\n//\nx = 1 // one\r\n y\r//z\r\nhttp://a//b\n  //\n///\n/\n";
    std::vector<std::string> enciphered;
    Qelkryptaus().EncipherLines({"[ ==== 5 ==== ]", "a // b", "// c", "d;e\r"}, enciphered);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"line ends only", "\n\n\r\n\n"},
        {"CR LF and lone CRs", "[ ==== 5 ==== ]\r\na\r\r\nb\rc\r\n\r\n\r"},
        {"no last newline", "[ ==== 5 ==== ]\na\nlast"},
        {"comments", comments},
        {"long lines", "[ ==== 5 ==== ]\n" + longLine + "\nshort\n" + longLine + "//c\n" + rows + longLine},
        {"groups", "[ ==== 5 ==== ]\na\n[ ==== -2 ==== ]\nn\n[ ==== 5000 ==== ]\nb\n[ ==== 5 ==== ]\nc\nd\n"
                   "[ ==== 0 ==== ]\nz\n[ ==== 5000 ==== ]\n[ ==== 7 ==== ]"},
        {"a NUL", std::string("[ ==== 5 ==== ]\na\0b // c\n", 25)},
        {"enciphered", enciphered[0] + "\r\n" + enciphered[1] + "\n" + enciphered[2] + "\r\n" + enciphered[3] + "\n" +
                           enciphered[4]},
        {"a cipher header alone", enciphered[0] + "\n"},
    };
    testutil::TempDir dir;
    for (const auto& c : cases) {
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", comments kept" : ""));
            // The setting that keeps the comments comes last: group 1 of a
            // text that begins with a cipher header is enciphered too.
            const std::string path =
                dir.write("case.dat", c.text + (keep ? "\n[ ==== 1 ==== ]\n309;0 // as written\n" : ""));
            CalcCmdsCSV file;
            ASSERT_EQ(file.Load(path, "X"), 0);
            const bool kept = keep && !Qelkryptaus::IsHeader(c.text);
            EXPECT_EQ(file.Settings().Find(0, "309") >= 0, kept);
            CSVTiedosto reference;
            reference.stripFlag = kept ? 0 : 1;
            ASSERT_EQ(reference.LoadFromFile(path), 0);
            ASSERT_EQ(file.LineCount(), reference.LineCount());
            for (int i = 0; i < reference.LineCount(); ++i)
                EXPECT_EQ(file.Line(i), reference.Lines()[static_cast<std::size_t>(i)]) << "line " << i;
            for (const int group : {-2, 0, 1, 5, 6, 7, 5000}) {
                EXPECT_EQ(file.HasGroup(group), reference.HasGroup(group)) << "group " << group;
                EXPECT_EQ(file.GetRowCount(group), reference.GetRowCount(group)) << "group " << group;
                for (int row = -1; row <= reference.GetRowCount(group) + 2; ++row)
                    EXPECT_EQ(file.Row(group, row), reference.GetRow(group, row)) << group << "/" << row;
            }
        }
    }
}

// ---- the file set of the fixture tree ----

class IncludeTree : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(interp.LoadMain(treeFile("printout.dat")), 0); }
    std::map<std::string, std::string> Visible(int file)
    {
        FakeEvaluator e;
        e.AddVariable("stale", "1");
        interp.CopyVariablesTo(file, e);
        return e.AsMap();
    }
    Qeltulkki interp{"/nonexistent/folivex"};
};

TEST_F(IncludeTree, SlotsAreLoadedBreadthFirstAndEachFileOnce)
{
    EXPECT_EQ(interp.LoadedCount(), 4);
    EXPECT_EQ(interp.SlotCount(), 10);
    EXPECT_EQ(interp.mainPath, treeFile("printout.dat"));
    struct Slot {
        const char* alias;
        int parent;
        const char* file;
    } slots[] = {
        {"MAIN", 0, "printout.dat"},
        {"LA", 0, "level1a.dat"},
        {"LB", 0, "level1b.dat"},
        {"DEEP", 1, "deep.dat"},
    };
    for (int i = 0; i < 4; ++i) {
        const CalcCmdsCSV* f = interp.File(i);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->alias, slots[i].alias) << i;
        EXPECT_EQ(f->fileIndex, i);
        EXPECT_EQ(f->parentIndex, slots[i].parent) << i;
        EXPECT_EQ(textfile::fileNameOf(f->FileName()), slots[i].file) << i;
    }
    EXPECT_EQ(interp.File(4)->alias, "?");
    EXPECT_EQ(interp.File(10), nullptr);

    // The repeated rows: twice from the main file, from the other first-level
    // file (in another letter case), the cycle back to the main file and the
    // file that includes itself.
    struct Link {
        int parent;
        const char* alias;
        int file;
    } links[] = {{0, "AGAIN", 1}, {2, "A", 1}, {3, "TOP", 0}, {3, "SELF", 3}};
    ASSERT_EQ(interp.IncludeLinks().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(interp.IncludeLinks()[i].parentIndex, links[i].parent);
        EXPECT_EQ(interp.IncludeLinks()[i].alias, links[i].alias);
        EXPECT_EQ(interp.IncludeLinks()[i].fileIndex, links[i].file);
    }
}

TEST_F(IncludeTree, MainSettingsAndFileSettings)
{
    EXPECT_EQ(interp.debugFlag, 1);
    EXPECT_EQ(interp.stepLimit, 2500);
    EXPECT_EQ(interp.File(1)->IncludeGroup(), 50);
    EXPECT_EQ(interp.File(1)->DeclarationGroup(), 60);
    EXPECT_EQ(interp.File(2)->IncludeGroup(), 100);
}

TEST_F(IncludeTree, AliasesNameDirectlyIncludedFilesOnly)
{
    struct Case {
        int parent;
        const char* alias;
        int file;
    } cases[] = {
        {0, "LA", 1}, {0, "LB", 2}, {0, "AGAIN", 1}, {0, "MAIN", 0}, {2, "A", 1},
        {1, "DEEP", 3}, {3, "TOP", 0}, {3, "SELF", 3},
        {0, "DEEP", -1}, {0, "NO", -1}, {0, "la", -1}, {1, "LA", -1}, {1, "WRONG", -1}, {2, "LA", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(interp.FindFile(c.parent, c.alias), c.file) << c.parent << " " << c.alias;
}

TEST_F(IncludeTree, DeclaredVariablesFillTheTableInFileOrder)
{
    const auto& v = interp.Variables();
    ASSERT_EQ(v.rowCount, 11);
    const char* names[] = {"count", "title", "width", "shared", "onlymain", "shared", "a", "b", "shared", "deep", "shared"};
    const int files[] = {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3};
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(v.Name(r), names[r]) << r;
        EXPECT_EQ(v.FileIndex(r), files[r]) << r;
    }
    int count = v.Find(0, "count");
    EXPECT_EQ(v.Kind(count), folivex::KindInteger);
    EXPECT_EQ(v.ValueText(count), "2");
    EXPECT_EQ(v.ValueText(v.Find(0, "title")), "\"Report\"");
    EXPECT_DOUBLE_EQ(v.Number(v.Find(0, "width")), 1000.0);
    // Declared twice in one file: the later value and kind.
    int a = v.Find(1, "a");
    EXPECT_EQ(v.Kind(a), folivex::KindText);
    EXPECT_EQ(v.ValueText(a), "\"later\"");
    // Groups 100 and 101 of a file whose settings name other groups are not read.
    EXPECT_EQ(v.Find(1, "wrong"), -1);
}

TEST_F(IncludeTree, MainFileSeesItsOwnAndItsDirectIncludes)
{
    std::map<std::string, std::string> expected = {
        {"count", "2"},
        {"title", "\"Report\""},
        {"width", "1.000000000e+03"},
        {"shared", "1.000000000e+00"},
        {"onlymain", "5.000000000e+00"},
        {"LA.shared", "2.000000000e+00"},
        {"LA.a", "\"later\""},
        {"AGAIN.shared", "2.000000000e+00"},
        {"AGAIN.a", "\"later\""},
        {"LB.b", "3.000000000e+00"},
        {"LB.shared", "4.000000000e+00"},
    };
    EXPECT_EQ(Visible(0), expected);
}

TEST_F(IncludeTree, IncludedFilesSeeNeitherTheirIncluderNorTwoLevelsDown)
{
    std::map<std::string, std::string> fromLA = {
        {"shared", "2.000000000e+00"},
        {"a", "\"later\""},
        {"DEEP.deep", "4.000000000e+00"},
        {"DEEP.shared", "8.000000000e+00"},
    };
    EXPECT_EQ(Visible(1), fromLA);

    std::map<std::string, std::string> fromLB = {
        {"b", "3.000000000e+00"},
        {"shared", "4.000000000e+00"},
        {"A.shared", "2.000000000e+00"},
        {"A.a", "\"later\""},
    };
    EXPECT_EQ(Visible(2), fromLB);

    // The second level reaches the main file only through its own include
    // row (the cycle), and itself through its self-include.
    std::map<std::string, std::string> fromDeep = {
        {"deep", "4.000000000e+00"},
        {"shared", "8.000000000e+00"},
        {"TOP.count", "2"},
        {"TOP.title", "\"Report\""},
        {"TOP.width", "1.000000000e+03"},
        {"TOP.shared", "1.000000000e+00"},
        {"TOP.onlymain", "5.000000000e+00"},
        {"SELF.deep", "4.000000000e+00"},
        {"SELF.shared", "8.000000000e+00"},
    };
    EXPECT_EQ(Visible(3), fromDeep);
}

TEST_F(IncludeTree, NegativeFileOnlyEmptiesTheEvaluator)
{
    EXPECT_TRUE(Visible(-1).empty());
    EXPECT_TRUE(Visible(7).empty());
}

TEST_F(IncludeTree, VariablesAreOfferedInTableOrderAndTheFirstNameWins)
{
    FakeEvaluator e;
    interp.Variables().Set(0, "LA.shared", "99", folivex::KindReal);  // a name that looks qualified
    interp.CopyVariablesTo(0, e);
    EXPECT_EQ(e.vars.front().first, "count");
    EXPECT_EQ(e.AsMap().at("LA.shared"), "9.900000000e+01");
}

// ---- cycles, repeats and growth ----

TEST(IncludeSet, CycleLoadsEachFileOnceAndStops)
{
    testutil::TempDir dir;
    dir.write("b.dat", "[ ==== 100 ==== ]\na.dat;A\nb.dat;ME\n[ ==== 101 ==== ]\nint y = 2\n");
    std::string a = dir.write("a.dat", "[ ==== 100 ==== ]\nb.dat;B\n[ ==== 101 ==== ]\nint x = 1\n");
    Qeltulkki interp(dir.file("folivex"));
    ASSERT_EQ(interp.LoadMain(a), 0);
    EXPECT_EQ(interp.LoadedCount(), 2);
    EXPECT_EQ(interp.FindFile(0, "B"), 1);
    EXPECT_EQ(interp.FindFile(1, "A"), 0);
    EXPECT_EQ(interp.FindFile(1, "ME"), 1);
    FakeEvaluator e;
    interp.CopyVariablesTo(1, e);
    std::map<std::string, std::string> expected = {{"y", "2"}, {"A.x", "1"}, {"ME.y", "2"}};
    EXPECT_EQ(e.AsMap(), expected);
}

TEST(IncludeSet, ChainOfDoubleIncludesStaysLinear)
{
    // Each file includes the next one twice: loading every row again would
    // double the files at every level.
    testutil::TempDir dir;
    const int depth = 30;
    for (int i = 0; i < depth; ++i) {
        std::string next = "f" + std::to_string(i + 1) + ".dat";
        dir.write("f" + std::to_string(i) + ".dat", "[ ==== 100 ==== ]\n" + next + ";N1\n" + next + ";N2\n");
    }
    dir.write("f" + std::to_string(depth) + ".dat", "[ ==== 201 ==== ]\n");
    Qeltulkki interp(dir.file("folivex"));
    ASSERT_EQ(interp.LoadMain(dir.file("f0.dat")), 0);
    EXPECT_EQ(interp.LoadedCount(), depth + 1);
    EXPECT_EQ(interp.SlotCount(), 40);
    for (int i = 1; i <= depth; ++i) {
        EXPECT_EQ(interp.File(i)->parentIndex, i - 1);
        EXPECT_EQ(interp.FindFile(i - 1, "N2"), i);
    }
}

TEST(IncludeSet, ElevenIncludesGrowTheSlotArray)
{
    testutil::TempDir dir;
    std::string main = "[ ==== 100 ==== ]\n";
    for (int i = 1; i <= 11; ++i) {
        std::string name = "inc" + std::to_string(i) + ".dat";
        dir.write(name, "[ ==== 101 ==== ]\ndouble v = " + std::to_string(i) + "\n");
        main += name + ";I" + std::to_string(i) + "\n";
    }
    Qeltulkki interp(dir.file("folivex"));
    ASSERT_EQ(interp.LoadMain(dir.write("printout.dat", main)), 0);
    EXPECT_EQ(interp.LoadedCount(), 12);
    EXPECT_EQ(interp.SlotCount(), 20);
    EXPECT_EQ(interp.debugFlag, 0);  // no group 1 in the main file
    EXPECT_EQ(interp.stepLimit, 9999);
    EXPECT_EQ(interp.File(11)->alias, "I11");
    EXPECT_EQ(interp.File(11)->parentIndex, 0);
    EXPECT_DOUBLE_EQ(interp.Variables().GetReal(11, "v"), 11.0);
}

TEST(IncludeSet, SetFileGrowsUntilTheIndexFits)
{
    testutil::TempDir dir;
    std::string path = dir.write("x.dat", "[ ==== 5 ==== ]\nrow\n");
    Qeltulkki interp(dir.file("folivex"));
    EXPECT_EQ(interp.SetFile(-1, 0, path, "X"), -1);
    EXPECT_EQ(interp.SlotCount(), 10);
    EXPECT_EQ(interp.SetFile(25, 3, path, "X"), 0);
    EXPECT_EQ(interp.SlotCount(), 30);
    EXPECT_EQ(interp.File(25)->fileIndex, 25);
    EXPECT_EQ(interp.File(25)->parentIndex, 3);
    EXPECT_EQ(interp.File(25)->GetRowCount(5), 1);
}

TEST(IncludeSet, AbsoluteNamesAreTakenAsWritten)
{
    testutil::TempDir dir;
    testutil::TempDir other;
    std::string abs = other.write("abs.dat", "[ ==== 101 ==== ]\nint z = 3\n");
    dir.write("abs.dat", "[ ==== 101 ==== ]\nint z = 4\n");  // same name beside the main file
    Qeltulkki interp(dir.file("folivex"));
    ASSERT_EQ(interp.LoadMain(dir.write("printout.dat", "[ ==== 100 ==== ]\n" + abs + ";ABS\n")), 0);
    ASSERT_EQ(interp.LoadedCount(), 2);
    EXPECT_EQ(interp.File(1)->FileName(), abs);
    EXPECT_EQ(interp.Variables().GetReal(1, "z"), 3.0);
}

TEST(IncludeSet, MissingMainFileLeavesAnEmptySet)
{
    testutil::TempDir dir;
    Qeltulkki interp(dir.file("folivex"));
    EXPECT_EQ(interp.debugFlag, 1);
    EXPECT_EQ(interp.stepLimit, 3000);
    EXPECT_EQ(interp.LoadMain(dir.file("printout.dat")), 0);
    EXPECT_EQ(interp.LoadedCount(), 1);
    EXPECT_EQ(interp.File(0)->LineCount(), 0);
    EXPECT_EQ(interp.File(0)->alias, "MAIN");
    EXPECT_EQ(interp.debugFlag, 0);
    EXPECT_EQ(interp.stepLimit, 9999);
    EXPECT_EQ(interp.Variables().rowCount, 0);
}

TEST(IncludeSet, StepLimitFromTheMainFile)
{
    struct Case {
        const char* value;
        int limit;
    } cases[] = {{"0", 9999}, {"-5", 9999}, {"2500.7", 2500}, {"\"300\"", 9999}, {"1e12", Qeltulkki::MaxStepLimit}, {"abc", 9999}, {"1", 1}};
    for (const auto& c : cases) {
        testutil::TempDir dir;
        Qeltulkki interp(dir.file("folivex"));
        interp.LoadMain(dir.write("printout.dat", std::string("[ ==== 1 ==== ]\n102;") + c.value + "\n"));
        EXPECT_EQ(interp.stepLimit, c.limit) << c.value;
    }
}

// ---- names below folders ----

TEST(ResolvePath, KindsModesAndAbsoluteNames)
{
    testutil::TempDir dir;
    dir.write("data.dat", "x");
    dir.write("Mixed.DAT", "x");
    std::filesystem::create_directories(dir.file("previewer"));
    std::filesystem::create_directories(dir.file("sub"));
    dir.write("previewer/pre.dat", "x");
    dir.write("sub/in.dat", "x");
    testutil::TempDir mainDir;
    mainDir.write("main.dat", "x");
    mainDir.write("side.dat", "x");

    Qeltulkki interp(dir.file("folivex"));
    const std::string p = dir.path() + "/";
    struct Case {
        std::string name;
        int kind;
        int mode;
        int result;
        std::string after;
    } before[] = {
        {"side.dat", 2, 1, 0, "side.dat"},  // no main file yet: no folder
    };
    for (const auto& c : before) {
        std::string name = c.name;
        EXPECT_EQ(interp.ResolvePath(name, c.kind, c.mode), c.result);
        EXPECT_EQ(name, c.after);
    }
    interp.mainPath = mainDir.file("main.dat");
    const std::string m = mainDir.path() + "/";
    std::vector<Case> cases = {
        {"data.dat", 1, 1, 1, p + "data.dat"},
        {"data.dat", 7, 1, 1, p + "data.dat"},  // any other kind is the program folder
        {"nope.dat", 1, 1, 0, "nope.dat"},
        {"nope.dat", 1, 0, 0, p + "nope.dat"},
        {"pre.dat", 3, 1, 1, p + "previewer/pre.dat"},
        {"data.dat", 3, 1, 0, "data.dat"},
        {"mixed.dat", 1, 1, 1, p + "Mixed.DAT"},
        {"sub\\in.dat", 1, 1, 1, p + "sub/in.dat"},
        {"side.dat", 2, 1, 1, m + "side.dat"},
        {"data.dat", 2, 0, 0, m + "data.dat"},
        {"abc", 1, 0, 0, "abc"},  // three characters or fewer stay
        {p + "data.dat", 2, 0, 1, p + "data.dat"},
        {"/nonexistent/x.dat", 1, 0, 0, "/nonexistent/x.dat"},
        {"C:\\x\\y.dat", 1, 1, 0, "C:\\x\\y.dat"},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(interp.ResolvePath(name, c.kind, c.mode), c.result) << c.name << " kind " << c.kind;
        EXPECT_EQ(name, c.after) << c.name << " kind " << c.kind;
    }

    Qeltulkki noFolder("folivex");
    std::string name = "data.dat";
    EXPECT_EQ(noFolder.ResolvePath(name, 1, 0), 0);
    EXPECT_EQ(name, "data.dat");
}

} // namespace
