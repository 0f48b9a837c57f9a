// Every file of the shipped data folder damaged in each way a copy or a
// disk damages a file: the start-up check either refuses the folder naming
// the damaged file, or the members designed on it come out as on the sound
// folder. A damage the check lets pass must change no design.
#include "StartupCheck.h"

#include "AutomationJobs.h"
#include "CSVTiedosto.h"
#include "DesignServices.h"
#include "HeadlessRun.h"
#include "MallinLuonti.h"
#include "QELPUU_data.h"
#include "Qelkryptaus.h"
#include "TextParsing.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// A member of each structure type the automation generates (floor beam,
// roof beam, column), as the callers of the reproducers set them up, and
// members of glued laminated timber and LVL (sections of their own libraries:
// the libraries and the material's own tables and values are what they read).
// The floor beam is one whose floor passes its vibration check (f1 10.45 Hz
// with its finishes in the mass), so that a damage shows in its result.
const std::vector<std::vector<std::string>> Members = {
    {"1=1", "21=F1", "50=C24", "51=70x245", "101=1", "111=4200", "131=600", "201=0.5", "202=0.5", "204=3.0"},
    {"1=2", "21=R1", "50=C24", "51=95x245"},
    {"1=3", "21=C1", "50=C24", "51=95x245"},
    {"1=1", "21=F3", "50=GL28h", "51=90x270", "111=4800"},
    {"1=2", "21=R2", "50=LVL-P generic", "51=75x300"},
};

struct Design {
    double total = 0.0;
    double parts = 0.0;
    std::string reason;               // why there is no result
    std::vector<std::string> errors;  // the call's error lines
    bool operator==(const Design& o) const
    {
        return std::fabs(total - o.total) < 1e-9 && std::fabs(parts - o.parts) < 1e-9 && reason == o.reason &&
               errors == o.errors;
    }
    // The design was refused with a line that names the file.
    bool RefusedNaming(const std::string& file) const
    {
        if ((total == 999.0 || total == 0.0) && reason.find(file) != std::string::npos)
            return true;
        return total == 0.0 && std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
                   return e.find(file) != std::string::npos;
               });
    }
};

std::string Shown(const std::vector<Design>& designs)
{
    std::string text;
    for (const auto& d : designs) {
        text += " " + std::to_string(d.total) + " %" + (d.reason.empty() ? "" : " (" + d.reason + ")");
        for (const auto& e : d.errors)
            text += " [" + e + "]";
    }
    return text;
}

// The member of keys (its lines, then any groups of its own) set up as a
// calculation job of a call sets it up.
void SetUpMember(AutomationJobs& jobs, const std::vector<std::string>& keys)
{
    std::vector<std::string> lines = {CSVTiedosto::HeaderText(101)};
    lines.insert(lines.end(), keys.begin(), keys.end());
    CSVTiedosto call;
    call.LoadFromStrings(lines);
    jobs.CalculationJob(call, 101, "");
}

// The members designed on the program folder as the automation designs them.
// A member's lines are its keys, then any groups of its own (a hole group).
// With fire, each is designed in fire alone by a design run of the member:
// R30 with every side exposed, as a new member has it.
std::vector<Design> DesignMembers(const std::string& program,
                                  const std::vector<std::vector<std::string>>& members = Members, bool fire = false)
{
    QELPUU_data p(program + "/veltrano", 0);
    p.SetDesignCheckServices(MakeDesignCheckServices());
    MallinLuonti generator(&p);
    std::vector<Design> designs;
    for (const auto& keys : members) {
        AutomationJobs jobs(p, generator);
        SetUpMember(jobs, keys);
        if (fire) {
            DesignRequest request;
            request.normal = false;
            request.fire = true;
            const DesignOutcome out = RunDesignCalculation(p, request);
            designs.push_back({out.totalUtilisation, out.partsUtilisation, out.noResultReason, {}});
            continue;
        }
        jobs.Calculate();
        designs.push_back({p.TotalUtilisation(), p.partsUtilisation, jobs.noResultReason, jobs.errors});
    }
    return designs;
}

std::vector<DataFolderProblem> Check(const std::string& program)
{
    QELPUU_data p(program + "/veltrano", 0);
    return startupcheck::CheckDataFolder(p);
}

// The first line at or after the middle of the file that holds a field that
// is a number ("name;1.35;..."), and that field's place; nullopt when the
// file holds none.
struct NumberField {
    std::size_t line;
    std::size_t start, length;
};
std::optional<NumberField> MiddleNumber(const std::vector<std::string>& lines)
{
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::size_t n = (lines.size() / 2 + k) % lines.size();
        const std::string& line = lines[n];
        if (line.compare(0, 2, "//") == 0 || line.compare(0, 6, "[ ====") == 0)
            continue;
        std::size_t start = 0;
        for (;;) {
            const auto end = line.find(';', start);
            const std::string field = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
            double v = 0.0;
            std::size_t used = 0;
            bool number = false;
            try {
                v = std::stod(field, &used);
                number = used == field.size() && std::isfinite(v) && v > 0.0 &&
                         field.find_first_not_of("0123456789.") == std::string::npos;
            } catch (...) {
            }
            if (number)
                return NumberField{n, start, field.size()};
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    return std::nullopt;
}

struct Kind {
    const char* name;
    // The damaged text, or nullopt when the damage has no place in the file.
    std::function<std::optional<std::string>(const std::string& text)> apply;
};

std::optional<std::string> ReplaceNumber(const std::string& text, const std::function<std::string(const std::string&)>& by)
{
    std::vector<std::string> lines = Lines(text);
    const auto at = MiddleNumber(lines);
    if (!at)
        return std::nullopt;
    std::string& line = lines[at->line];
    line.replace(at->start, at->length, by(line.substr(at->start, at->length)));
    return Join(lines);
}

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"empty", [](const std::string&) { return std::optional<std::string>(""); }},
        {"cut after 4 lines",
         [](const std::string& text) -> std::optional<std::string> {
             auto lines = Lines(text);
             if (lines.size() <= 4)
                 return std::nullopt;
             lines.resize(4);
             return Join(lines);
         }},
        {"cut after three quarters of its lines",
         [](const std::string& text) -> std::optional<std::string> {
             auto lines = Lines(text);
             if (lines.size() < 8)
                 return std::nullopt;
             lines.resize(lines.size() * 3 / 4);
             return Join(lines);
         }},
        {"cut at half its bytes", [](const std::string& text) { return std::optional<std::string>(text.substr(0, text.size() / 2)); }},
        {"garbage", [](const std::string&) { return std::optional<std::string>("\x01\x02PK\x03\x04\xff\xfe garbage\x7f\n"); }},
        {"NUL in a row",
         [](const std::string& text) {
             return ReplaceNumber(text, [](const std::string& v) { return std::string(1, '\0') + v; });
         }},
        {"nan", [](const std::string& text) { return ReplaceNumber(text, [](const std::string&) { return "nan"; }); }},
        {"1e308", [](const std::string& text) { return ReplaceNumber(text, [](const std::string&) { return "1e308"; }); }},
        {"negative", [](const std::string& text) { return ReplaceNumber(text, [](const std::string& v) { return "-" + v; }); }},
        {"its first group repeated at its end",
         [](const std::string& text) -> std::optional<std::string> {
             const auto lines = Lines(text);
             int group = 0;
             for (std::size_t k = 0; k < lines.size(); ++k)
                 if (CSVTiedosto::ParseHeader(lines[k], group)) {
                     std::vector<std::string> damaged = lines;
                     damaged.push_back(lines[k]);
                     if (k + 1 < lines.size() && !CSVTiedosto::ParseHeader(lines[k + 1], group))
                         damaged.push_back(lines[k + 1]);
                     return Join(damaged);
                 }
             return std::nullopt;
         }},
    };
    return kinds;
}

// Lines that give no value where a hand edit leaves them: after the last
// row of each group that has one (before the next header or at the end),
// and at the end of the file.
const std::vector<Kind>& NoValueKinds()
{
    const auto afterEachGroup = [](std::string added) {
        return [added](const std::string& text) -> std::optional<std::string> {
            std::vector<std::string> out;
            bool rows = false, any = false;
            int group = 0;
            for (const auto& line : Lines(text)) {
                if (CSVTiedosto::ParseHeader(line, group)) {
                    if (rows)
                        out.push_back(added);
                    rows = false;
                    any = true;
                } else if (any && !GivesNoValue(line)) {
                    rows = true;
                }
                out.push_back(line);
            }
            if (!any)
                return std::nullopt;
            if (rows)
                out.push_back(added);
            return Join(out);
        };
    };
    const auto atEnd = [](std::string added) {
        return [added](const std::string& text) { return std::optional<std::string>(text + added + "\n"); };
    };
    static const std::vector<Kind> kinds = {
        {"an empty line after each group's last row", afterEachGroup("")},
        {"a line of one blank after each group's last row", afterEachGroup(" ")},
        {"a tab after each group's last row", afterEachGroup("\t")},
        {"an indented comment after each group's last row", afterEachGroup("    // my note")},
        {"a comment after each group's last row", afterEachGroup("// my note")},
        {"an empty line at its end", atEnd("")},
        {"an indented comment at its end", atEnd("    // my note")},
    };
    return kinds;
}

// Every file of the shipped folder, relative to it.
std::vector<std::string> ShippedFiles()
{
    std::vector<std::string> files;
    const fs::path root = VELTRANO_SOURCE_DATA;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

class DamagedDataFile : public testing::TestWithParam<std::string> {};

TEST_P(DamagedDataFile, IsRefusedNamingItOrChangesNoDesign)
{
    const std::string file = GetParam();
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    const std::string path = dir.path() + "/" + file;
    const std::string sound = testutil::readAll(path);
    // The sound folder designs each member, and its check finds nothing.
    const auto soundProblems = Check(dir.path());
    ASSERT_TRUE(soundProblems.empty()) << DataFolderProblemText(soundProblems);
    const std::vector<Design> soundDesigns = DesignMembers(dir.path());
    for (const auto& d : soundDesigns)
        ASSERT_TRUE(d.total > 10.0 && d.total < 500.0 && d.reason.empty()) << "sound:" << Shown(soundDesigns);
    for (const auto& kind : Kinds()) {
        const auto damaged = kind.apply(sound);
        if (!damaged || *damaged == sound)
            continue;
        Write(path, *damaged);
        const auto problems = Check(dir.path());
        if (problems.empty()) {
            // What the check lets pass designs each member as before, or
            // the design refuses it naming the file.
            const auto designs = DesignMembers(dir.path());
            for (std::size_t m = 0; m < designs.size(); ++m)
                EXPECT_TRUE(designs[m] == soundDesigns[m] || designs[m].RefusedNaming(file))
                    << file << " " << kind.name << ": passes the check and changes a design:" << Shown(designs)
                    << " against" << Shown(soundDesigns);
        } else {
            EXPECT_EQ(problems[0].file, file) << file << " " << kind.name << ":\n" << DataFolderProblemText(problems);
            // What a damaged row holds is shown escaped: no raw control
            // byte or byte that is no UTF-8 text reaches a message.
            for (const auto& p : problems)
                EXPECT_EQ(EscapedBytes(p.file + p.problem), p.file + p.problem) << file << " " << kind.name;
        }
        Write(path, sound);
    }
}

// A line that gives no value to any name or row (an empty line, blanks, a
// comment) after a group's last row or at the end of a file, as a hand edit
// leaves it, is passed over by the start-up check and by every reader of
// the file alike: the start goes on and every member designs as on the
// sound folder.
TEST_P(DamagedDataFile, ALineThatGivesNoValueAfterTheLastRowChangesNothing)
{
    const std::string file = GetParam();
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    const std::string path = dir.path() + "/" + file;
    const std::string sound = testutil::readAll(path);
    const std::vector<Design> soundDesigns = DesignMembers(dir.path());
    for (const auto& kind : NoValueKinds()) {
        const auto edited = kind.apply(sound);
        if (!edited)
            continue;
        Write(path, *edited);
        const auto problems = Check(dir.path());
        EXPECT_TRUE(problems.empty()) << file << " " << kind.name << ":\n" << DataFolderProblemText(problems);
        const auto designs = DesignMembers(dir.path());
        EXPECT_EQ(designs, soundDesigns) << file << " " << kind.name << ":" << Shown(designs) << " against"
                                         << Shown(soundDesigns);
        Write(path, sound);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShippedFile, DamagedDataFile, testing::ValuesIn(ShippedFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The files of the data folder that are the user's (the project list, the
// owner file, the alias list, the own templates the template window
// writes) are never a reason to refuse the start, whatever they hold: names
// in Latin-1, control characters, a NUL byte, a group header twice. The
// start reads them on its own terms and tells what it cannot read. The same
// bytes in a file of the installation are refused as before, naming the
// file.
TEST(DamagedDataFolder, TheUsersOwnFilesAreNoReasonToRefuseTheStart)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    const std::string data = dir.path() + "/EC5_EN";
    const std::string latin1 = "/home/user/proj\xe9/project.prj";
    Write(data + "/projects.dat", "[ ==== 1 ==== ]\n" + latin1 + "\n[ ==== 11 ==== ]\n" + latin1 +
                                      "\n[ ==== 11 ==== ]\n[ ==== 999 ==== ]\n");
    Write(data + "/owner.dat", std::string("Ren\xe9 \x01\nM\xfcller\0\n", 15));
    Write(data + "/automation001.dat", testutil::readAll(data + "/automation001.dat") +
                                           "[ ==== 111 ==== ]\nalias\xe9;/home/user/proj\xe9/a.txt\n");
    // An own template of a member named in Latin-1, as an input file gives it.
    Write(data + "/templates/ownmodel1.dat", "[ ==== 1 ==== ]\nVELTRANO\n[ ==== 201 ==== ]\nJoist J\xe9\n"
                                             "[ ==== 1 ==== ]\n");
    const auto problems = Check(dir.path());
    EXPECT_TRUE(problems.empty()) << DataFolderProblemText(problems);
    for (const char* own : {"projects.dat", "owner.dat", "automation001.dat", "PROJECTS.DAT", "User_Hangers.h04",
                            "templates/ownmodel1.dat", "Templates/ownpict1.bmp"})
        EXPECT_TRUE(IsUsersDataFile(data + "/" + own, data)) << own;
    for (const char* installed : {"lang001.dat", "sample_hangers.h04", "sub/projects.dat", "sub/User_Hangers.h04",
                                  "templates/sub/ownmodel1.dat", "sub/templates/ownmodel1.dat"})
        EXPECT_FALSE(IsUsersDataFile(data + "/" + installed, data)) << installed;

    const std::string language = data + "/lang101.dat";
    Write(language, testutil::readAll(language) + "// Ren\xe9\n");
    const auto refused = Check(dir.path());
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused[0].file, "EC5_EN/lang101.dat");
    EXPECT_NE(refused[0].problem.find("a byte of code 233 that is no UTF-8 text"), std::string::npos)
        << refused[0].problem;
}

// The reproducers: model001.dat cut at half its bytes turned a failing roof
// beam into a passing one; one NUL byte in a combination row of
// default_floor.dat left that row out of the floor beam's combinations. Both
// are refused naming the file, group and row, and the design run on such a
// folder (a file damaged after the start) gives no result naming them.
TEST(DamagedDataFolder, CutModelFileAndNulInACombinationRowAreRefusedAtStartAndInTheDesign)
{
    struct Case {
        const char* file;
        std::function<std::string(const std::string&)> damage;
        const char* problem;  // what the check says
        int member;           // the member whose design reads the damage
        const char* reason;   // what the design says
    };
    const Case cases[] = {
        {"EC5_EN/model001.dat", [](const std::string& t) { return t.substr(0, t.size() / 2); }, "is missing", 1,
         "the data file EC5_EN/model001.dat is damaged: group 211 row 1 (a whole-number parameter row of the "
         "structure type) is missing"},
        {"EC5_EN/default_floor.dat",
         [](const std::string& t) {
             std::string d = t;
             d.insert(d.find("LC2;1;0;2;") + 10, 1, '\0');
             return d;
         },
         "line 8 (group 401 row 7) holds a NUL byte", 0,
         "the data file EC5_EN/default_floor.dat is damaged: group 401 row 7 is not a load combination row (it "
         "holds a NUL byte)"},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        testutil::copyShippedData(dir.path());
        const std::string path = dir.path() + "/" + c.file;
        Write(path, c.damage(testutil::readAll(path)));
        const auto problems = Check(dir.path());
        ASSERT_FALSE(problems.empty()) << c.file;
        EXPECT_EQ(problems[0].file, c.file);
        EXPECT_NE(problems[0].problem.find(c.problem), std::string::npos) << problems[0].problem;
        const Design design = DesignMembers(dir.path())[static_cast<std::size_t>(c.member)];
        EXPECT_EQ(design.total, 999.0) << c.file;
        EXPECT_EQ(design.reason, c.reason);
    }
}

// What the check says of a copy of the shipped folder whose file is
// damaged, and (for a member of keys) the member's design on the sound
// folder and on the damaged one (in fire alone with fire). A file damaged
// after the start designs so.
struct DamagedFile {
    std::vector<DataFolderProblem> problems;
    std::optional<Design> before, after;
};
using Damage = std::function<std::string(const std::string&)>;
DamagedFile DamageAndDesign(const std::string& file, const Damage& damage, const std::vector<std::string>& keys,
                            bool fire = false)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    const std::string path = dir.path() + "/" + file;
    DamagedFile out;
    if (!keys.empty())
        out.before = DesignMembers(dir.path(), {keys}, fire)[0];
    Write(path, damage(testutil::readAll(path)));
    out.problems = Check(dir.path());
    if (!keys.empty())
        out.after = DesignMembers(dir.path(), {keys}, fire)[0];
    return out;
}
// The first text sound of a file replaced by damaged.
Damage Replaced(const std::string& sound, const std::string& damaged)
{
    return [sound, damaged](const std::string& text) {
        const auto at = text.find(sound);
        EXPECT_NE(at, std::string::npos) << sound.substr(0, 60);
        return at == std::string::npos ? text : text.substr(0, at) + damaged + text.substr(at + sound.size());
    };
}

// One name of one formula of a rule sheet mistyped: the bearing of a C24
// 70 x 245 floor beam once came out 20.1 % in place of 30.9 %, the check of
// a 40 mm hole 0 in place of 59.9 %, and the frequency of a floor
// 148,439,209.80 Hz in place of 9.28 Hz. Each is refused at start naming
// the file, group, row and name, and a design run on such a folder (the
// file damaged after the start) gives no result naming them.
TEST(DamagedDataFolder, RuleSheetFormulaNamingAnUnknownNameIsRefusedAtStartAndInTheDesign)
{
    struct Case {
        const char* file;
        const char* sound;
        const char* damaged;
        const char* problem;  // the check's and the design's sentence
        std::vector<std::string> member;
    };
    const Case cases[] = {
        {"EC5_EN/bearing001.dat", "\nL+min(c_end;L)+min(c_span;L)\n", "\nL+min(c_end;L)+min(c_spam;L)\n",
         "group 31 row 5 is a formula naming \"c_spam\", which is neither a name of the sheet nor one the design sets",
         {"1=1", "50=C24", "51=70x245"}},
        {"EC5_EN/holes001.dat", "\nif((hsize>=", "\nif((hsizeq>=",
         "group 131 row 4 is a formula naming \"hsizeq\", which is neither a name of the sheet nor one the design sets",
         {"1=1", "50=C24", "51=70x245", "61=900", CSVTiedosto::HeaderText(900), "101=H1;5;1500;40;40;122"}},
        {"EC5_EN/vibration001.dat", "\nmax(L;1)/1000\n", "\nmax(Lq;1)/1000\n",
         "group 211 row 1 is a formula naming \"Lq\", which is neither a name of the sheet nor one the design sets",
         {"1=1", "50=C24", "51=70x245", "111=4000"}},
    };
    for (const auto& c : cases) {
        const DamagedFile r = DamageAndDesign(c.file, Replaced(c.sound, c.damaged), c.member);
        ASSERT_TRUE(r.before && r.after) << c.file;
        const Design& before = *r.before;
        ASSERT_TRUE(before.reason.empty() && before.total > 10.0) << c.file << Shown({before});
        const auto& problems = r.problems;
        ASSERT_FALSE(problems.empty()) << c.file;
        EXPECT_EQ(problems[0].file, c.file);
        EXPECT_EQ(problems[0].problem, std::string(c.problem) + ".");
        const Design& design = *r.after;
        EXPECT_EQ(design.total, 999.0) << c.file;
        EXPECT_EQ(design.reason, "the data file " + std::string(c.file) + " is damaged: " + c.problem);
    }
}

std::string Wrapped(const std::string& formula, int pairs)
{
    return std::string(static_cast<std::size_t>(pairs), '(') + formula + std::string(static_cast<std::size_t>(pairs), ')');
}

// A formula of a rule sheet, of the material rules, of the fire data, of
// the model file or of the material table that names what the design does
// not set, stores its value under such a name, or has more tokens than the
// evaluator takes (it would fail whatever the variables hold and count as
// 0: the 0.35 h rule of holes switched off, 999.0 % became 98.7 %; a
// misspelt charring formula took C24 95x195 R30 from 132.7 % to 29.9 %). Each is refused at start
// naming the file, group and row; where a member's design evaluates it, the
// design run on such a folder (the file damaged after the start) gives no
// result naming the same. Just under the limit the formula is sound.
TEST(DamagedDataFolder, DamagedFormulaIsRefusedAtStartAndInTheDesign)
{
    const std::vector<std::string> holeMember = {"1=1", "50=C24", "51=70x245", "61=900", CSVTiedosto::HeaderText(900),
                                                 "101=H1;5;1500;40;40;122"};
    const std::vector<std::string> fireMember = {"1=2", "50=C24", "51=95x195"};
    const char* const holeRule = "if((hsize>=holeSmall)|(hsize>=holeRel*profH);1;0)";
    struct Case {
        const char* file;
        std::string sound;
        std::string damaged;
        // The start of the check's and the design's sentence; "" for a
        // formula that is sound.
        std::string problem;
        std::vector<std::string> member;  // none: no member reads it
        bool fire = false;
    };
    const std::string overLimit = " tokens, more than the 10000 a formula may have";
    const Case cases[] = {
        {"EC5_EN/holes001.dat", holeRule, Wrapped(holeRule, 5000), "group 131 row 4 is a formula of ", holeMember},
        {"EC5_EN/holes001.dat", holeRule, Wrapped(holeRule, 4980), "", holeMember},
        {"EC5_EN/bearing001.dat", "\nL+min(c_end;L)+min(c_span;L)\n",
         "\n" + Wrapped("L+min(c_end;L)+min(c_span;L)", 5000) + "\n", "group 31 row 5 is a formula of ",
         {"1=1", "50=C24", "51=70x245"}},
        {"EC5_EN/vibration001.dat", "\nmax(L;1)/1000\n", "\n" + Wrapped("max(L;1)/1000", 5000) + "\n",
         "group 211 row 1 is a formula of ", {"1=1", "50=C24", "51=70x245", "111=4000"}},
        {"EC5_EN/functions001.dat", "\n[ ==== 211 ==== ]\n", "\n[ ==== 211 ==== ]\n" + Wrapped("1", 5000) + "+",
         "group 211 row 1 is a formula of ", {}},
        {"EC5_EN/Material002.dat", "\ndchar = betan*firemin\n", "\ndchar = " + Wrapped("betan*firemin", 5000) + "\n",
         "group 300 row 9 is a formula of ", fireMember, true},
        {"EC5_EN/Material002.dat", "\ndchar = betan*firemin\n", "\ndchar = betanzq*firemin\n",
         "group 300 row 9 is a formula naming \"betanzq\", which is neither a name of the sheet nor one the design sets",
         fireMember, true},
        {"EC5_EN/Material002.dat", "\ndef = dchar+k0*7\n", "\ndeff = dchar+k0*7\n",
         "group 300 row 10 is a statement storing a value as \"deff\", which is neither a name of the script nor one "
         "the design sets",
         fireMember, true},
        {"EC5_EN/Material002.dat", "\nvaluesok = 0\nif(", "\nvaluesok = 0\nSetValue(valuesok;1)\nif(",
         "group 300 row 2 is a statement calling \"SetValue\", which is no statement of the script", fireMember, true},
        {"EC5_EN/lang001.dat", "\nIF(SupportPcs<2;", "\nIF(SupportPcz<2;",
         "group 1071 row 1 is a formula naming \"SupportPcz\", which is neither a name of the sheet nor one the "
         "design sets",
         {"1=1", "50=C24", "51=70x245"}},
        {"EC5_EN/model001.dat", "\nIF(L>0;L/2+H;0)\n", "\nIF(L>0;L/2+Hq;0)\n",
         "group 8 row 2 is a formula naming \"Hq\", which is neither a name of the sheet nor one the design sets",
         {"1=1", "50=C24", "51=70x245"}},
        {"EC5_EN/Material001.dat", "[ ==== 82 ==== ]\n0.7\n", "[ ==== 82 ==== ]\n0.7*kmq\n",
         "group 82 row 1 holds a formula that does not evaluate: \"0.7*kmq\"", {}},
        {"EC5_EN/fire001.dat", "\n[ ==== 24 ==== ]\n0\n1\n", "\n[ ==== 24 ==== ]\n0\nmatgroupp\n",
         "group 24 row 2 is a formula naming \"matgroupp\"", {}},
        {"EC5_EN/fire001.dat", "\n[ ==== 24 ==== ]\n0\n1\n", "\n[ ==== 24 ==== ]\n0\n" + Wrapped("1", 5000) + "\n",
         "group 24 row 2 is a formula of ", {}},
    };
    for (const auto& c : cases) {
        const DamagedFile r = DamageAndDesign(c.file, Replaced(c.sound, c.damaged), c.member, c.fire);
        if (r.before) {
            ASSERT_TRUE(r.before->reason.empty() && r.before->total > 10.0) << c.file << Shown({*r.before});
        }
        const auto& problems = r.problems;
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << c.file << ": " << DataFolderProblemText(problems);
            if (r.before) {
                EXPECT_EQ(*r.after, *r.before) << c.file;
            }
            continue;
        }
        ASSERT_FALSE(problems.empty()) << c.file << " " << c.problem;
        EXPECT_EQ(problems[0].file, c.file);
        EXPECT_EQ(problems[0].problem.rfind(c.problem, 0), 0u) << problems[0].problem;
        if (c.problem.find(" is a formula of ") != std::string::npos) {
            EXPECT_NE(problems[0].problem.find(overLimit), std::string::npos) << problems[0].problem;
        }
        if (!r.after)
            continue;
        EXPECT_EQ(r.after->total, 999.0) << c.file << " " << c.problem;
        EXPECT_EQ(r.after->reason.rfind("the data file " + std::string(c.file) + " is damaged: " + c.problem, 0), 0u)
            << r.after->reason;
    }
}

// The material rule script is checked against the names its declarations
// and the design give it: after a design in fire of a rectangular and of a
// slab member, every variable of the script is one of them.
TEST(DamagedDataFolder, TheMaterialScriptHoldsOnlyTheNamesItsCheckKnows)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    QELPUU_data p(dir.path() + "/veltrano", 0);
    p.SetDesignCheckServices(MakeDesignCheckServices());
    MallinLuonti generator(&p);
    for (const auto& keys : std::vector<std::vector<std::string>>{{"1=2", "50=C24", "51=95x195"},
                                                                  {"1=1", "161=3", "51=Ribbed 200x45-25"}}) {
        AutomationJobs jobs(p, generator);
        SetUpMember(jobs, keys);
        DesignRequest request;
        request.fire = true;
        RunDesignCalculation(p, request);
        const std::vector<std::string> known = p.materials.Interpreter().KnownNames();
        const QEL_Kaava& k = p.materials.Interpreter().Evaluator();
        ASSERT_GT(k.GetVariableCount(), 40) << keys[1];
        for (int i = 0; i < k.GetVariableCount(); ++i)
            EXPECT_NE(std::find(known.begin(), known.end(), *k.GetVariableName(i)), known.end())
                << keys[1] << ": " << *k.GetVariableName(i);
    }
}

// A vibration method's sheet is checked whatever row of model file group
// 62 names it: a sheet named on row 2 whose formula names what the design
// does not set is refused as the sheet of row 1 is.
TEST(DamagedDataFolder, VibrationSheetOfEveryMethodIsChecked)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    const std::string data = dir.path() + "/EC5_EN/";
    std::string model = testutil::readAll(data + "model001.dat");
    const std::string rows = "[ ==== 62 ==== ]\nvibration001.dat\nvibration001.dat\n";
    const auto at = model.find(rows);
    ASSERT_NE(at, std::string::npos);
    model.replace(at, rows.size(), "[ ==== 62 ==== ]\nvibration001.dat\nvibration002.dat\n");
    Write(data + "model001.dat", model);
    std::string sheet = testutil::readAll(data + "vibration001.dat");
    Write(data + "vibration002.dat", sheet);
    EXPECT_TRUE(Check(dir.path()).empty()) << DataFolderProblemText(Check(dir.path()));
    sheet.replace(sheet.find("\nmax(L;1)/1000\n"), 15, "\nmax(Lq;1)/1000\n");
    Write(data + "vibration002.dat", sheet);
    auto problems = Check(dir.path());
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].file, "EC5_EN/vibration002.dat");
    EXPECT_EQ(problems[0].problem, "group 211 row 1 is a formula naming \"Lq\", which is neither a name of the sheet "
                                   "nor one the design sets.");
    fs::remove(data + "vibration002.dat");
    problems = Check(dir.path());
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].file, "EC5_EN/vibration002.dat");
    EXPECT_EQ(problems[0].problem.rfind("is missing", 0), 0u) << problems[0].problem;
}

// Groups a file must hold and rows a library must hold as the design reads
// them: Material001.dat without the values group of a part material that
// its index groups name (the ribbed slab took another material's values:
// 88.3 % became 84.7 %), a group headed twice (the rows of the first header
// were lost without a word), a section of no height, the restore copies of
// the libraries. Each is refused at start naming the file and the row or line;
// a design on a folder damaged after the start gives no result naming it.
TEST(DamagedDataFolder, MissingGroupAndUnusableSectionAreRefused)
{
    const auto withoutGroup = [](int group) {
        return [group](const std::string& text) {
            const std::string header = CSVTiedosto::HeaderText(group) + "\n";
            const auto from = text.find(header);
            const auto to = text.find("[ ====", from + header.size());
            return text.substr(0, from) + text.substr(to);
        };
    };
    const auto joistHeight = [](const std::string& text) {
        std::string d = text;
        d.replace(d.find("GJ 200-47;1;1;47.0;200.0;"), 25, "GJ 200-47;1;1;47.0;0;");
        return d;
    };
    struct Case {
        const char* file;
        Damage damage;
        const char* problem;  // the check's sentence starts so
        std::vector<std::string> member;
        const char* reason;  // the design's, after "is damaged: "
    };
    const std::vector<std::string> ribbed = {"1=1", "161=3", "51=Ribbed 200x45-25"};
    const Case cases[] = {
        {"EC5_EN/Material001.dat", withoutGroup(902),
         "group 331 row 2 names group 902 for the values of a part material, which the file lacks", ribbed,
         "group 902 row 1 (the values of a part material) is missing"},
        {"EC5_EN/Material001.dat", withoutGroup(903),
         "group 331 row 3 names group 903 for the values of a part material, which the file lacks", {}, ""},
        {"EC5_EN/default_floor.dat", [](const std::string& t) { return t + t; },
         "line 17 repeats the header of group 401 (first on line 1)", {"1=1", "50=C24", "51=70x245"},
         "group 401 row 1 is in a group whose header the file repeats (the rows under its first header are not read)"},
        {"EC5_EN/I-joists.i04", joistHeight, "line 9 (\"GJ 200-47;1;1;47.0;0;47.0;", {}, ""},
        {"EC5_EN/I-joists.bu4", joistHeight, "line 9 (\"GJ 200-47;1;1;47.0;0;47.0;", {}, ""},
        {"EC5_EN/sawn_timber.bu4", [](const std::string& t) { return t.substr(0, t.find("\n70x145") + 4); },
         "line 10 (\"70x\") is not a section row of the restore copy of the section library: ", {}, ""},
    };
    for (const auto& c : cases) {
        const DamagedFile r = DamageAndDesign(c.file, c.damage, c.member);
        if (r.before) {
            ASSERT_TRUE(r.before->reason.empty() && r.before->total > 10.0) << c.file << Shown({*r.before});
        }
        ASSERT_FALSE(r.problems.empty()) << c.file << " " << c.problem;
        EXPECT_EQ(r.problems[0].file, c.file);
        EXPECT_EQ(r.problems[0].problem.rfind(c.problem, 0), 0u) << r.problems[0].problem;
        if (!r.after)
            continue;
        EXPECT_EQ(r.after->total, 999.0) << c.file;
        EXPECT_EQ(r.after->reason, "the data file " + std::string(c.file) + " is damaged: " + c.reason);
    }
}

// Job 221 enciphers data files in place, and every reader deciphers them;
// the start-up check reads each file by the same rule. A data folder whose
// group files and libraries are all enciphered (most under key 0, as job 221
// writes them, the glulam libraries under key 17) passes the check and
// designs each member as the plain folder does; a damage inside an
// enciphered file is still found, named by its line in the file (the cipher
// header is line 1).
TEST(DamagedDataFolder, EncipheredFilesAreCheckedAsTheReadersReadThem)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    const std::vector<Design> plain = DesignMembers(dir.path());
    Qelkryptaus key0, key17;
    key17.SetKey(17);
    int enciphered = 0;
    for (const auto& entry : fs::directory_iterator(dir.file("EC5_EN"))) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (!startupcheck::ReadAsGroups(name) || extension == ".s01")
            continue;
        ASSERT_EQ(EncipherFile(name.rfind("glulam", 0) == 0 ? key17 : key0, entry.path().string()), 0) << name;
        ASSERT_TRUE(Qelkryptaus::IsHeader(Lines(testutil::readAll(entry.path().string())).at(0))) << name;
        ++enciphered;
    }
    ASSERT_GT(enciphered, 20);
    const auto problems = Check(dir.path());
    EXPECT_TRUE(problems.empty()) << DataFolderProblemText(problems);
    EXPECT_EQ(Shown(DesignMembers(dir.path())), Shown(plain));

    // default_floor.dat with its text twice: its plain line 17 repeats the
    // header of group 401, which is line 18 of the enciphered file.
    const std::string floor = dir.file("EC5_EN/default_floor.dat");
    std::vector<std::string> lines = Lines(testutil::readAll(floor));
    ASSERT_TRUE(Qelkryptaus::ToPlainLines(lines));
    std::vector<std::string> twice = lines;
    twice.insert(twice.end(), lines.begin(), lines.end());
    std::vector<std::string> damaged;
    key0.EncipherLines(twice, damaged);
    Write(floor, Join(damaged));
    const auto refused = Check(dir.path());
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused[0].file, "EC5_EN/default_floor.dat");
    EXPECT_EQ(refused[0].problem.rfind("line 18 repeats the header of group 401 (first on line 2)", 0), 0u)
        << refused[0].problem;

    // An enciphered file of no lines is its cipher header alone: empty.
    Write(floor, key0.HeaderLine() + "\n");
    const auto empty = Check(dir.path());
    ASSERT_FALSE(empty.empty());
    EXPECT_EQ(empty[0].file, "EC5_EN/default_floor.dat");
    EXPECT_EQ(empty[0].problem, "is empty.");
}

} // namespace
