// Every field of every group of a saved file, damaged one at a time (a
// negative value, a value far too large, the neighbouring field's value),
// is read in one of three ways: refused naming the group and the line;
// taken as another value and told, naming the group and the line; or read
// as written, so that the file saved again holds the value as it was read.
// Nothing is read as another value without a word.
#include "QELPUU_data.h"

#include <gtest/gtest.h>

#include "numbers.h"
#include "testutil.h"
#include "textfile.h"

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

struct InputSweep : ::testing::Test {
    testutil::TempDir dir;

    void SetUp() override { testutil::copyShippedData(dir.path()); }
    std::unique_ptr<QELPUU_data> NewProject()
    {
        auto p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        // Lateral supports are read back only where the table is in use.
        p->settings.SetOrAdd(351, 1.0);
        return p;
    }
    // The lines of a saved floor beam that uses every group the program
    // writes.
    std::vector<std::string> RichLines();
};

std::vector<std::string> InputSweep::RichLines()
{
    auto owner = NewProject();
    QELPUU_data& p = *owner;
    p.structureType = 1;
    p.roofVariant = 1;
    p.LoadSettings();
    p.sectionFamily = 1;
    p.projectTexts = {"Author A", "contact@x", "Site", " ", "other"};
    p.geometry.spacing = 600.0;
    p.geometry.pitchAngle = 0.0;
    p.geometry.spanLength = 6600.0;
    p.geometry.memberName = "Beam B1";
    p.geometry.Clear();
    p.geometry.AddRowFromText("S1;1;6111000;0;90;0;0;0");
    p.geometry.AddRowFromText("S2;1;6011000;3600;120;1;0;0");
    p.geometry.AddRowFromText("S3;1;6021000;6000;90;0;0;5000");
    p.lateralSupports.AddRowFromText("L1;1;6001000;1200;0;0;0;0");
    p.lateralSupports.AddRowFromText("L2;1;6003000;2400;0;0;0;0");
    p.lateralSupports.AddRowFromText("J1;2;6111000;5000;0;0;0;0");
    p.additionalParts.AddRowFromText("t;screw;part;2;0;0;0;0;500;650;6;80;2;0;0;0;0;0");
    p.holes.AddRowFromText("hole 1;0;1;0;0;0;1500;80;80;0;0");
    p.holes.AddRowFromText("hole 2;1;0;0;0;0;2500;150;60;20;0");
    p.userPoints.AddRowFromText("P1;0;0;0;0;0;1800;0;0;0;0;0;0;0;0;0");
    p.notches.AddRowFromText("N1;2;1;0;0;0;0;50;100;0;0");
    p.notches.AddRowFromText("N2;15;2;0;0;0;6600;40;80;30;0");
    auto& loads = p.projectLoads;
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.AddLoadCase("Dead", 1, 0.0, 0.0, 0.0);
    loads.AddLoadCase("Live", 3, 0.7, 0.5, 0.3, 50.0, 25.0);
    loads.AddLoadCase("Snow", 4, 0.7, 0.2, 0.0);
    loads.AddLoad("g", 0, LoadLine, 2, 1, 0, -0.5, -0.5, 0.0, 6600.0);
    loads.AddLoad("F", 1, LoadPoint, 2, 1, 0, -3000.0, 0.0, 1800.0, 0.0);
    loads.AddLoad("M", 1, LoadPoint, 6, 1, 0, 1.5e5, 0.0, 900.0, 0.0);
    loads.AddLoad("area", 2, LoadArea, -2, 2, 0, -0.0012345, -0.002, 0.0, 3600.0);
    loads.combinations.AddCombination(0, DesignUltimate, 1);
    loads.combinations.AddFactor(0, 0, 1.35);
    loads.combinations.AddFactor(0, 1, 1.5, 1);
    loads.combinations.AddCombination(1, DesignServiceability, 1);
    loads.combinations.AddFactor(1, 0, 1.0);
    loads.combinations.AddFactor(1, 2, 1.0, 2);
    p.coldSettings.SetReal(1, 2.5);
    p.coldSettings.SetInt(14, 2);
    p.fireSettings.SetInt(1, 1);
    p.notes.AddRow(500, "project note; with a separator");
    p.notes.AddRow(521, "section note");
    p.extraInputGroups.AddRow(3, "free;text");
    p.vibrationSheet.SetVariableFromLine("Damping;0.02");
    p.functionsSheet.SetVariableFromLine("kfac;1.25");
    p.materials.serviceClass = 2;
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

TEST_F(InputSweep, EveryDamagedFieldIsRefusedToldOrReadAsWritten)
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
        auto p = NewProject();
        p->automation.callingProgram = "Caller";
        CSVTiedosto file;
        file.LoadFromStrings(rich);
        std::string message, explanation;
        ASSERT_GE(p->ReadInputFrom(file, &message, &explanation), 0) << explanation;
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
                auto p = NewProject();
                CSVTiedosto file;
                file.LoadFromStrings(lines);
                std::string message, explanation;
                const int rc = p->ReadInputFrom(file, &message, &explanation);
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

} // namespace
