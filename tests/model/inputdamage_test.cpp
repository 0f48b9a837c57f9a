// Every field of every group of a saved file, damaged one at a time (a
// negative value, a value far too large, the neighbouring field's value),
// is read in one of three ways: refused naming the group and the line;
// taken as another value and told, naming the group and the line; or read
// as written, so that the file saved again holds the value as it was read.
// Nothing is read as another value without a word.
#include "QELPUU_data.h"
#include "inputfile_project.h"

#include <gtest/gtest.h>

#include "numbers.h"
#include "testutil.h"
#include "textfile.h"

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

struct InputDamage : ::testing::Test {
    testutil::TempDir dir;

    void SetUp() override { testutil::copyShippedData(dir.path()); }
    std::unique_ptr<QELPUU_data> NewProject()
    {
        auto p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        // Lateral supports are read back only where the table is in use.
        p->settings.SetOrAdd(351, 1.0);
        return p;
    }
    // The lines read as an input file into a new project (p): the reader's
    // code, and its explanation in explanation.
    int Read(const std::vector<std::string>& lines, std::unique_ptr<QELPUU_data>& p, std::string& explanation)
    {
        p = NewProject();
        p->automation.callingProgram = "Caller";
        p->extraInputGroups.AddRow(1, "kept");
        CSVTiedosto file;
        file.LoadFromStrings(lines);
        std::string message;
        return p->ReadInputFrom(file, &message, &explanation);
    }
    // The lines of a saved floor beam that uses every group the program
    // writes (inputtest::Populate, a part, a hanger and the program that
    // called).
    std::vector<std::string> RichLines();
};

std::vector<std::string> InputDamage::RichLines()
{
    auto owner = NewProject();
    QELPUU_data& p = *owner;
    inputtest::Populate(p, 1, 1, 1);
    p.additionalParts.AddRowFromText("t;screw;part;2;0;0;0;0;500;650;6;80;2;0;0;0;0;0");
    // The hanger chosen at the first support, from the first library.
    const ConnectorVektori& library = *p.connectorLibraries[0];
    EXPECT_GT(library.rowCount, 0);
    std::vector<int> ints = library.Row(0)->ints;
    std::vector<double> reals = library.Row(0)->reals;
    ints[ConnectorInt::Support] = 1;
    ints[ConnectorInt::Selected] = 1;
    reals[ConnectorReal::Utilisation] = 40.0;
    const char* name[] = {library.GetText(0, ConnectorText::Name)};
    p.connectors.AddRow(name, reals, ints);
    p.automation.callingProgram = "Caller";
    p.SaveInputFile(dir.file("rich.s01"), 1);
    std::vector<std::string> lines;
    textfile::readLines(dir.file("rich.s01"), lines);
    return lines;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(';', start)) != std::string::npos; start = at + 1)
        fields.push_back(line.substr(start, at - start));
    fields.push_back(line.substr(start));
    return fields;
}

std::string Joined(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k)
        line += (k ? ";" : "") + fields[k];
    return line;
}

// The lines of a file with field `field` (from 1) of line `line` of group
// `group` given a value; the field as it was goes to `was`.
std::vector<std::string> WithField(std::vector<std::string> lines, int group, int line, std::size_t field,
                                   const std::string& value, std::string* was = nullptr)
{
    int g = 0, r = 0;
    for (std::string& text : lines) {
        if (CSVTiedosto::ParseHeader(text, g)) {
            r = 0;
            continue;
        }
        if (g != group || ++r != line)
            continue;
        std::vector<std::string> fields = Fields(text);
        if (was)
            *was = fields.at(field - 1);
        fields.at(field - 1) = value;
        text = Joined(fields);
    }
    return lines;
}

// The lines of group g.
std::vector<std::string> GroupOf(const CSVTiedosto& file, int group)
{
    std::vector<std::string> rows;
    for (int r = 1; r <= file.GetRowCount(group); ++r)
        rows.push_back(file.GetRow(group, r));
    return rows;
}

// Two fields hold the same value: the same number, or the same text.
bool SameField(const std::string& a, const std::string& b)
{
    double x = 0.0, y = 0.0;
    if (num::parseDouble(a, x) && num::parseDouble(b, y))
        return x == y;
    return a == b;
}

bool SameFields(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!SameField(a[k], b[k]))
            return false;
    return true;
}

struct Entry {
    int group, line;
    std::size_t at;  // its index in the file's lines
};

// The groups whose rows a table keeps sorted, or whose lines name what
// they set (a setting, a sheet variable): a line may come back in another
// place, and is read as written where the group saved again holds it.
bool RowGroup(int group)
{
    return group == 211 || group == 212 || group == 213 || group == 221 || group == 222 || group == 231 ||
           group == 301 || group == 401 || group == 501 || group == 602 || group == 622 || group == 807 ||
           group == 603 || group == 604 || group == 612;
}

TEST_F(InputDamage, EveryDamagedFieldIsRefusedToldOrReadAsWritten)
{
    const std::vector<std::string> rich = RichLines();
    std::vector<Entry> entries;
    int group = 0, line = 0;
    for (std::size_t i = 0; i < rich.size(); ++i) {
        if (CSVTiedosto::ParseHeader(rich[i], group)) {
            line = 0;
            continue;
        }
        entries.push_back({group, ++line, i});
    }
    // The rich file opens without a word and saves as it was.
    {
        std::unique_ptr<QELPUU_data> p;
        std::string explanation;
        ASSERT_GE(Read(rich, p, explanation), 0) << explanation;
        EXPECT_TRUE(p->inputFileNotices.empty()) << testing::PrintToString(p->inputFileNotices);
        CSVTiedosto again;
        p->WriteInputFile(again, 1);
        EXPECT_EQ(again.Lines(), rich);
    }
    std::vector<std::string> faults;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Entry& entry = entries[e];
        // The lines that name the program that wrote the file (its version,
        // its data subfolder and files, the program that called it), which
        // every save writes of its own.
        if ((entry.group == 1 && entry.line == 4) || entry.group == 2 || entry.group == 3)
            continue;
        const std::vector<std::string> fields = Fields(rich[entry.at]);
        // The row of a saved section: its visible flag (field 3), which the
        // library's filter sets anew.
        const bool sectionRow = ((entry.group == 802 || (entry.group >= 811 && entry.group <= 815)) && entry.line == 4) ||
                                (entry.group == 808 && entry.line == 3);
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (sectionRow && k == 2)
                continue;
            // The neighbouring field's value, or the neighbouring line's.
            std::string shifted;
            if (fields.size() > 1)
                shifted = fields[k + 1 < fields.size() ? k + 1 : k - 1];
            else if (e + 1 < entries.size() && entries[e + 1].group == entry.group)
                shifted = rich[entries[e + 1].at];
            else if (e > 0 && entries[e - 1].group == entry.group)
                shifted = rich[entries[e - 1].at];
            for (const std::string& value : {std::string("-5"), std::string("1e12"), shifted}) {
                if (value.empty() || value == fields[k])
                    continue;
                std::vector<std::string> damaged = fields;
                damaged[k] = value;
                std::vector<std::string> lines = rich;
                lines[entry.at] = Joined(damaged);
                const std::string what = std::to_string(entry.group) + " line " + std::to_string(entry.line) +
                                         " field " + std::to_string(k + 1) + " \"" + fields[k] + "\" -> \"" +
                                         value + "\": ";
                std::unique_ptr<QELPUU_data> p;
                std::string explanation;
                const int rc = Read(lines, p, explanation);
                if (rc < 0) {
                    static const std::regex named(R"(Group \d+ \([^)]*\),? lines? \d+|group \d+,? line \d+)");
                    if (!std::regex_search(explanation, named))
                        faults.push_back(what + "refused without the group and the line: " + explanation);
                    continue;
                }
                // Told: a notice names the group and the line.
                const std::regex told("group " + std::to_string(entry.group) + R"(\b.*\bline )" +
                                      std::to_string(entry.line) + R"(\b)");
                bool tellsIt = false;
                for (const auto* notices : {&p->inputFileNotices, &p->dataFolderNotices, &p->sectionNotices})
                    for (const std::string& notice : *notices)
                        tellsIt = tellsIt || std::regex_search(notice, told);
                if (tellsIt)
                    continue;
                CSVTiedosto again;
                p->WriteInputFile(again, 1);
                bool kept = false;
                std::string saved;
                if (RowGroup(entry.group)) {
                    for (int r = 1; r <= again.GetRowCount(entry.group) && !kept; ++r)
                        kept = SameFields(Fields(again.GetRow(entry.group, r)), damaged);
                    saved = "(not among the rows saved)";
                } else if (again.GetRowCount(entry.group) >= entry.line) {
                    saved = again.GetRow(entry.group, entry.line);
                    kept = SameFields(Fields(saved), damaged);
                }
                if (!kept)
                    faults.push_back(what + "opened without a word and saved as \"" + saved + "\"");
            }
        }
    }
    std::string listed;
    for (const auto& f : faults)
        listed += f + "\n";
    EXPECT_TRUE(faults.empty()) << listed;
}

// A code or kind no table holds, in any row group, is refused naming the
// group, the line, the value and the codes there are: another code in its
// place would give the row another meaning (a support that no longer
// carries, a load left out). The project stays as it was.
TEST_F(InputDamage, ACodeNoTableHoldsIsRefusedNamingTheGroupAndTheLine)
{
    const std::vector<std::string> rich = RichLines();
    const struct {
        int group, line;
        std::size_t field;
        const char* was;
        const char* value;
        const char* says;
    } cases[] = {
        {211, 3, 2, "1", "-5", "The row has the type -5, which does not exist (1 a support, 2 a hinge)."},
        {211, 1, 3, "6111000", "-5", "Support 1 has the fixity code -5, which does not exist (6111000 pinned, "},
        {211, 3, 3, "6021000", "60110000", "Support 3 has the fixity code 60110000, which does not exist"},
        {211, 2, 7, "0.000", "7", "Support 2 has the hanger library 7, which does not exist (0 to 4, the hanger "
                                  "libraries of group 809, lines 1 to 5)."},
        {212, 1, 2, "1", "3", "The row has the type 3, which does not exist (1 a lateral support, 2 a marked "
                              "position)."},
        {212, 2, 3, "6003000", "6005000", "Lateral support 2 has the restraint code 6005000, which does not exist"},
        {213, 1, 4, "2", "-5", "Part 1 has the kind -5, which does not exist (1 a clip, 2 a screw, 3 a bolt, 4 a "
                               "nail)."},
        {213, 1, 10, "650.000", "8000", "Part 1 (its end) lies at 8000 mm, outside the member (0 to 7200 mm)."},
        {221, 1, 2, "0", "2", "Hole 1 has the shape 2, which does not exist (0 round, 1 rectangular)."},
        {221, 2, 3, "0", "3", "Hole 2 has the edge reference 3, which does not exist"},
        {222, 1, 2, "0", "-5", "Result point 1 has the kind -5, which does not exist (0 a point of results, 1 a "
                               "point of given forces)."},
        {222, 1, 7, "1800.000", "-5", "Result point 1 lies at -5 mm, outside the member (0 to 7200 mm)."},
        {231, 1, 2, "2", "7", "Notch 1 has the type 7, which does not exist (1 to 6 on the first side, 11 to 16 on "
                              "the second)."},
        {301, 2, 2, "3", "-5", "load case \"Live\" has the load-duration class -5, which the material table does "
                               "not have"},
        {401, 4, 3, "2", "5", "Combination LC2 has the design type 5, which does not exist"},
        {401, 3, 6, "1.000", "4", "Combination LC1 has the combination factor selector 4, which does not exist"},
        {501, 1, 5, "1", "4", "Load 1 has the location mode 4, which does not exist"},
        {501, 2, 6, "0", "-5", "Load 2 has the copy group -5, which does not exist"},
        {501, 3, 11, "0.000", "5", "Load 3 has the ply note 5, which does not exist"},
        {602, 1, 1, "4", "-5", "Allowed deflection 1 has the kind -5, which does not exist"},
        {602, 2, 1, "8", "9", "Allowed deflection 2 has the kind 9, which does not exist"},
        {651, 3, 2, "2", "-5", "Parameter set 3 of structure type 1 has the integer 2 (the load case of the "
                               "finishes and partitions) -5, which does not exist (0 none, 1 to 3 the load cases "
                               "of the type's list in the model file)."},
        {651, 3, 5, "0", "5", "Parameter set 3 of structure type 1 has the integer 5 (the imposed-load category) 5, "
                              "which does not exist (0 to 4, the rows of group 155 of the model file)."},
        {651, 1, 1, "1", "6", "Parameter set 1 of structure type 1 has the integer 1 (the number of spans) 6"},
        {651, 8, 1, "1", "2", "Parameter set 2 of structure type 3 has the integer 1 (the base fixity (1 clamped)) "
                              "2"},
        {807, 1, 6, "1", "4", "Hanger row 1 has the support number 4, which does not exist (1 to 3, the supports "
                              "of group 211)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " line " + std::to_string(c.line) + " field " +
                     std::to_string(c.field) + " = " + c.value);
        std::string was;
        const std::vector<std::string> lines = WithField(rich, c.group, c.line, c.field, c.value, &was);
        ASSERT_EQ(was, c.was);
        std::unique_ptr<QELPUU_data> p;
        std::string explanation;
        EXPECT_EQ(Read(lines, p, explanation), -c.group);
        const std::string where = "Group " + std::to_string(c.group) + " (" + QELPUU_data::InputGroupTopic(c.group) +
                                  "), line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(explanation.rfind(where, 0), 0u) << explanation;
        EXPECT_NE(explanation.find(c.says), std::string::npos) << explanation;
        EXPECT_EQ(p->extraInputGroups.GetRow(1, 1), "kept");
    }
}

// A value of a row beyond the range the dialogs and the keys of a call
// take (one of ValueRanges.h, or the numbered settings' bounds) is taken as
// the nearest value of the range and told, naming the group, the line, the
// field, the value read and the value taken; the file saved then holds the
// value taken and opens without a word.
TEST_F(InputDamage, ARowValueBeyondItsRangeIsTakenAsTheNearestAndTold)
{
    const std::vector<std::string> rich = RichLines();
    const struct {
        int group, line;
        std::size_t field;
        const char* value;
        const char* told;
        double taken;
    } cases[] = {
        {213, 1, 13, "1e12", "the part's value (field 13) is 1000000000000, outside 0 to 1000000", 1e6},
        {213, 1, 11, "-5", "dimension 1 (field 11) is -5 mm, outside 0 to 100000 mm", 0.0},
        {213, 1, 10, "400", "the part's end x2 (field 10) is 400 mm, outside 500 to 7200 mm (from its start x1)",
         500.0},
        {211, 1, 5, "1e12", "the support's width (field 5) is 1000000000000 mm, outside 0 to 500 mm (settings 102 "
                            "and 103)",
         500.0},
        {211, 2, 6, "-5", "the stiffener switch (field 6) is -5, outside 0 to 1", 0.0},
        {211, 3, 8, "1e12", "the spring stiffness (field 8) is 1000000000000 N/mm, outside 0.01 to 10000000000 N/mm "
                            "(or 0 for none)",
         1e10},
        {211, 3, 8, "0.001", "the spring stiffness (field 8) is 0.001 N/mm, outside 0.01 to 10000000000 N/mm (or 0 "
                             "for none)",
         0.0},
        {221, 2, 8, "20000", "the hole's width (field 8) is 20000 mm, outside 0 to 10000 mm", 10000.0},
        {221, 2, 10, "-1e12", "the edge distance (field 10) is -1000000000000 mm, outside -10000 to 10000 mm",
         -10000.0},
        {222, 1, 8, "1e12", "the given moment Mz (field 8) is 1000000000000, outside -10000 to 10000", 10000.0},
        {231, 1, 8, "2000", "dimension B (field 8) is 2000 mm, outside 1 to 1000 mm", 1000.0},
        {231, 2, 10, "150", "the angle (field 10) is 150 degrees, outside 25 to 90 degrees", 90.0},
        {301, 2, 10, "150", "the movable share of the ultimate combinations (field 10) is 150 %, outside 0 to "
                            "100 %",
         100.0},
        {602, 1, 2, "3", "the x of the limit L/x (field 2) is 3, outside 5 to 1000 (or 0 for none)", 5.0},
        {602, 2, 3, "-5", "the limit (field 3) is -5 mm, outside 0.00001 to 10000 mm (or 0 for none)", 0.0},
        {807, 1, 7, "-5", "the chosen switch (field 7) is -5, outside 0 to 1", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + " line " + std::to_string(c.line) + " field " +
                     std::to_string(c.field) + " = " + c.value);
        std::unique_ptr<QELPUU_data> p;
        std::string explanation;
        ASSERT_GE(Read(WithField(rich, c.group, c.line, c.field, c.value), p, explanation), 0) << explanation;
        ASSERT_EQ(p->inputFileNotices.size(), 1u) << testing::PrintToString(p->inputFileNotices);
        const std::string& notice = p->inputFileNotices[0];
        EXPECT_EQ(notice.rfind("group " + std::to_string(c.group) + " (" + QELPUU_data::InputGroupTopic(c.group) +
                                   "), line " + std::to_string(c.line) + ": " + c.told + "; the member takes ",
                               0),
                  0u)
            << notice;
        // Saved with the value taken, which opens without a word.
        CSVTiedosto again;
        p->WriteInputFile(again, 1);
        bool holds = false;
        for (const std::string& row : GroupOf(again, c.group)) {
            const std::vector<std::string> fields = Fields(row);
            double v = 0.0;
            holds = holds || (fields.size() >= c.field && num::parseDouble(fields[c.field - 1], v) && v == c.taken);
        }
        EXPECT_TRUE(holds) << testing::PrintToString(GroupOf(again, c.group));
        std::unique_ptr<QELPUU_data> q;
        ASSERT_GE(Read(again.Lines(), q, explanation), 0) << explanation;
        EXPECT_TRUE(q->inputFileNotices.empty()) << testing::PrintToString(q->inputFileNotices);
    }
}

// Two supports within 0.1 mm of each other (valuerange::SamePlace) are one
// support: the later line of the file is not taken, told naming the group
// and the line; each support kept keeps its own row, and the hangers follow
// the supports kept (the hanger of the support not taken is not taken,
// told). Supports 0.11 mm apart are two.
TEST_F(InputDamage, ASupportWithinATenthOfAMillimetreOfAnotherStandsAsOne)
{
    const std::vector<std::string> rich = RichLines();
    CSVTiedosto file;
    file.LoadFromStrings(rich);
    std::vector<std::string> supports = GroupOf(file, 211);
    ASSERT_EQ(supports.size(), 4u);
    auto open = [&](const std::string& twin, int hangerAt, std::unique_ptr<QELPUU_data>& p) {
        std::vector<std::string> lines;
        int g = 0;
        for (const std::string& line : rich) {
            const bool header = CSVTiedosto::ParseHeader(line, g);
            if (!header && g == 211 && line == supports[2])
                lines.push_back(twin);
            if (!header && g == 807) {
                std::vector<std::string> fields = Fields(line);
                fields[5] = std::to_string(hangerAt);
                lines.push_back(Joined(fields));
                continue;
            }
            lines.push_back(line);
        }
        std::string explanation;
        EXPECT_GE(Read(lines, p, explanation), 0) << explanation;
    };
    const std::string twin = "T;1;6111000;3600.050;100.000;0.000;0.000;0.000";
    const std::string told = "group 211 (supports and hinges), line 3: the support at 3600.05 mm stands within 0.1 "
                             "mm of the support at 3600 mm (line 2), and the two are one support: the member takes "
                             "the support of line 2 and not this line";
    // The hanger of the support at the end (support 4 in the file, 3 of the
    // member) follows it.
    std::unique_ptr<QELPUU_data> p;
    open(twin, 4, p);
    EXPECT_EQ(p->inputFileNotices, std::vector<std::string>{told});
    ASSERT_EQ(p->geometry.CountType(RakenneVektori::Support), 3);
    EXPECT_EQ(p->geometry.GetText(1, GeometryText::Name), std::string("S2"));
    EXPECT_EQ(p->geometry.GetReal(1, GeometryReal::Width), 120.0);
    EXPECT_EQ(p->geometry.GetReal(2, GeometryReal::Spring), 5000.0);
    ASSERT_EQ(p->connectors.rowCount, 1);
    EXPECT_EQ(p->connectors.GetInt(0, ConnectorInt::Support), 3);
    // The hanger of the support not taken.
    open(twin, 3, p);
    EXPECT_EQ(p->inputFileNotices,
              (std::vector<std::string>{told, "group 807 (hangers), line 1: the hanger of support 3 is not taken: "
                                              "that support stands as one with another, whose line of group 211 "
                                              "the member takes"}));
    EXPECT_EQ(p->connectors.rowCount, 0);
    // 0.1 mm apart: one support; 0.11 mm apart: two.
    open("T;1;6111000;3600.100;100.000;0.000;0.000;0.000", 1, p);
    EXPECT_EQ(p->geometry.CountType(RakenneVektori::Support), 3);
    open("T;1;6111000;3600.110;100.000;0.000;0.000;0.000", 1, p);
    EXPECT_EQ(p->geometry.CountType(RakenneVektori::Support), 4);
    EXPECT_TRUE(p->inputFileNotices.empty()) << testing::PrintToString(p->inputFileNotices);
}

// The program writes the end group 999 after every other group: a file cut
// before it is refused naming the line it ends with, wherever it was cut.
// A file an earlier version wrote without hangers (no group 807) opens.
TEST_F(InputDamage, AFileCutBeforeItsEndIsRefusedNamingWhereItEnds)
{
    const std::vector<std::string> rich = RichLines();
    int group = 0, line = 0;
    for (std::size_t cut = 1; cut < rich.size(); ++cut) {
        // The group and the line of the last line kept.
        if (CSVTiedosto::ParseHeader(rich[cut - 1], group))
            line = 0;
        else
            ++line;
        int next = 0;
        if (!CSVTiedosto::ParseHeader(rich[cut], next))
            continue;
        SCOPED_TRACE("cut before group " + std::to_string(next));
        std::unique_ptr<QELPUU_data> p;
        std::string explanation;
        EXPECT_EQ(Read(std::vector<std::string>(rich.begin(), rich.begin() + static_cast<long>(cut)), p, explanation),
                  -999);
        const std::string where =
            line > 0 ? "Group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) + "), line " +
                           std::to_string(line) + " is the file's last line"
                     : "The header of group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) +
                           ") is the file's last line";
        EXPECT_EQ(explanation, where + ", and the file lacks its end group 999, which the program writes after "
                                       "every other group: the file was cut there, and the groups that followed "
                                       "are missing.");
    }
    // Without hangers.
    std::vector<std::string> lines;
    int g = 0;
    for (const std::string& text : rich)
        if (CSVTiedosto::ParseHeader(text, g) ? g != 807 : g != 807)
            lines.push_back(text);
    std::unique_ptr<QELPUU_data> p;
    std::string explanation;
    ASSERT_EQ(Read(lines, p, explanation), 0) << explanation;
    EXPECT_EQ(p->connectors.rowCount, 0);
}

} // namespace
