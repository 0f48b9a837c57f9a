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

// The members designed on the program folder as the automation designs them.
// A member's lines are its keys, then any groups of its own (a hole group).
std::vector<Design> DesignMembers(const std::string& program,
                                  const std::vector<std::vector<std::string>>& members = Members)
{
    QELPUU_data p(program + "/veltrano", 0);
    p.SetDesignCheckServices(MakeDesignCheckServices());
    MallinLuonti generator(&p);
    std::vector<Design> designs;
    for (const auto& keys : members) {
        std::vector<std::string> lines = {CSVTiedosto::HeaderText(101)};
        lines.insert(lines.end(), keys.begin(), keys.end());
        CSVTiedosto call;
        call.LoadFromStrings(lines);
        AutomationJobs jobs(p, generator);
        jobs.CalculationJob(call, 101, "");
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
        }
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
        testutil::TempDir dir;
        testutil::copyShippedData(dir.path());
        const std::string path = dir.path() + "/" + c.file;
        const std::string sound = testutil::readAll(path);
        const auto at = sound.find(c.sound);
        ASSERT_NE(at, std::string::npos) << c.file;
        const Design before = DesignMembers(dir.path(), {c.member})[0];
        ASSERT_TRUE(before.reason.empty() && before.total > 10.0) << c.file << Shown({before});
        Write(path, sound.substr(0, at) + c.damaged + sound.substr(at + std::strlen(c.sound)));
        const auto problems = Check(dir.path());
        ASSERT_FALSE(problems.empty()) << c.file;
        EXPECT_EQ(problems[0].file, c.file);
        EXPECT_EQ(problems[0].problem, std::string(c.problem) + ".");
        const Design design = DesignMembers(dir.path(), {c.member})[0];
        EXPECT_EQ(design.total, 999.0) << c.file;
        EXPECT_EQ(design.reason, "the data file " + std::string(c.file) + " is damaged: " + c.problem);
    }
}

} // namespace
