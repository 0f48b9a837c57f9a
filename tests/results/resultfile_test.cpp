// The result file of one design situation put together from its sections,
// the printout template filled from it, and the section-row form in which
// the report generator reads the section lines.
#include "PrintoutTemplate.h"
#include "ResultFile.h"
#include "TextSection.h"
#include "goldentext.h"
#include "resultsfixture.h"
#include "taggedvocabulary.h"

#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

using namespace resultstest;

namespace {

// The golden file holds the Visible form of the text, so both sides of the comparison have to go
// through the same conversion.
void ExpectGoldenVisible(const std::string& name, const std::string& text)
{
    ExpectGoldenText(name, Visible(text));
}

// Merges both group lists. A group that stands in both gets the larger row count: 2 rows in one
// and 5 in the other give 5. Groups 2 and 221 are set after the merge, so their counts here win
// over the lists.
std::vector<std::pair<int, int>> TaggedGroups()
{
    std::map<int, int> rows;
    for (const auto& list : {ResultTextGroups(), SectionTextGroups()})
        for (const auto& [group, n] : list)
            rows[group] = std::max(rows[group], n);
    rows[2] = 2;  // printout title and warning
    rows[221] = 1;
    return {rows.begin(), rows.end()};
}

// Sections 1, 6, 7 and 8 written by the test: each line names its section.
struct FakeWriters {
    // Initialised before the constructor body replaces the installed writers, so it holds the ones
    // to put back.
    ResultSectionWriters saved = InstalledResultSectionWriters();
    // Line count by section number. The writers read it when they run, so a test may change a
    // count after construction and before the assembly.
    std::map<int, int> lines{{1, 4}, {6, 2}, {7, 2}, {8, 3}};
    // Called with the section number before that section is cleared. A test can throw from here to
    // break off a build midway.
    std::function<void(int)> onWrite;

    FakeWriters()
    {
        ResultSectionWriters& w = InstalledResultSectionWriters();
        w.projectInfo = writer(1);
        w.results = writer(6);
        w.connectors = writer(7);
        w.designBasis = writer(8);
    }
    // The installed writers are shared by the whole program and the closures point into this
    // object, so they must be taken out before it goes.
    ~FakeWriters() { InstalledResultSectionWriters() = saved; }
    // The closure keeps a pointer to this object, not a copy, which is how later changes to lines
    // and onWrite reach it. The object must therefore stay where it is while its writers are
    // installed.
    ResultSectionWriters::Writer writer(int s)
    {
        return [this, s](TextSection& section, QELPUU_data&) {
            if (onWrite)
                onWrite(s);
            section.Clear();
            for (int i = 1; i <= lines[s]; ++i)
                section.AddLine("section " + std::to_string(s) + " line " + std::to_string(i) + "\tvalue");
        };
    }
};

// C24 45 x 195 on supports 4000 mm apart under a design line load of 2.0
// N/mm (one ultimate combination): bending 4.00 kNm against 4.21 kNm, 95.0 %.
struct Beam : Project {
    // As a member it installs the fake writers before the constructor body runs and restores the
    // former ones when the beam goes. Two beams in one scope unwind in reverse order, so the first
    // saved set ends up installed again.
    FakeWriters writers;
    // With tagged false the print texts stay as Project loaded them, for the checks that need the
    // real wording.
    explicit Beam(bool tagged = true)
    {
        if (tagged)
            UseTaggedPrintTexts(p->vocabulary, TaggedGroups());
        Member(4000.0, {{0.0}, {4000.0}});
        p->sectionFamily = 1;
        p->materials.materialRow = 4;  // C24
        p->profiles.activeRow = p->profiles.FindByName("45x195");
        p->resultFileFormat = 1;
        p->coldSettings.slsDesign = 0;
        p->coldSettings.bucklingCheck = 0;
        p->coldSettings.lateralBucklingCheck = 0;
        p->fireSettings.situationActive = 0;
        p->geometry.memberName = "Beam 3";
        p->projectTexts = {"A. Engineer", "Timber Works Ltd", "Hall B", " ", " "};
        KuormaVektori& loads = p->projectLoads;
        loads.Clear();
        loads.loadCases.Clear();
        loads.combinations.Clear();
        loads.AddLoadCase("Imposed", 2, 0.7, 0.5, 0.3);
        // Negative values act downwards in direction 2. The load runs from 0 to the member end,
        // and with the factor 1.0 below the design load stays 2.0 N/mm: M = 2.0 x 4000^2 / 8 =
        // 4.0e6 Nmm.
        loads.AddLoad("q", 0, LoadLine, 2, LocationAlongMember, 0, -2.0, -2.0, 0.0, LoadEndAtMemberEnd);
        loads.combinations.AddCombination(0, DesignUltimate, 1);
        loads.combinations.AddFactor(0, 0, 1.0);
        CalculationTexts texts;
        // EXPECT and not ASSERT, because the fatal assertions return from the function and cannot
        // be used in a constructor.
        EXPECT_EQ(RunFrameAnalysis(*p, texts), 0);
        // Everything is switched on here, so a test names only the sections it leaves out.
        p->sectionSwitches.fill(1);
    }
};

// Compares whole lines, tabs included; a line that merely contains the text does not count.
bool Holds(const TextSection& s, const std::string& line)
{
    return std::find(s.Lines().begin(), s.Lines().end(), line) != s.Lines().end();
}

// Zero-based index of the first equal line, or -1 when there is none.
int IndexOf(const TextSection& s, const std::string& line)
{
    const auto it = std::find(s.Lines().begin(), s.Lines().end(), line);
    return it == s.Lines().end() ? -1 : static_cast<int>(it - s.Lines().begin());
}

// std::tm counts months from 0 and years from 1900: Day(5, 3, 2024) gives tm_mon 2 and tm_year
// 124.
std::tm Day(int d, int m, int y)
{
    std::tm t{};
    t.tm_mday = d;
    t.tm_mon = m - 1;
    t.tm_year = y - 1900;
    return t;
}

// Loads a fresh copy for each caller, so rows written by one test do not reach another.
// DataFilePath turns the bare file name into the full path in place, which is why it comes before
// the load.
CSVTiedosto ShippedTemplate(const QELPUU_data& p)
{
    CSVTiedosto t;
    t.stripFlag = 1;
    std::string path = "pdf_template.dat";
    p.DataFilePath(path, 1, 1);
    EXPECT_EQ(t.LoadFromFile(path), 0) << path;
    return t;
}

// ---------------------------------------------------------------------------
// Assembly

TEST(ResultFile, CombinedTextKeepsSectionsNotesAndColumns)
{
    Beam b;
    b->sectionSwitches[4] = 0;  // the combinations are left out
    // Each section has its own note group: 501 follows section 1, 511 section 2, 551 the
    // connectors and 561 the design basis.
    b->notes.AddRow(501, "Note on the project");
    b->notes.AddRow(501, "Second project note");
    b->notes.AddRow(511, "Note on the structure");
    ResultEditSet set;
    // Text put in beforehand shows that the assembly leaves the spare edit alone.
    set.edits[ResultEditSet::Spare].AddLine("spare text");
    EXPECT_EQ(AssembleResultFile(set, *b), 1);  // 95.0 %: the design passes
    EXPECT_EQ(b->resultBuildIdle, 1);

    const TextSection& all = set.Combination();
    // Every section was written, the left-out one too; the spare is untouched.
    for (int s = 1; s <= 8; ++s)
        EXPECT_GE(set.Section(s).LineCount(), 1) << s;
    // This placeholder is what a section holds until its writer has run, so a different first line
    // proves that section 4 was written even though it is switched off.
    EXPECT_NE(set.Section(4).Line(0), "varmistus\tvarmistus\tvarmistus");
    ASSERT_GE(set.Section(4).LineCount(), 2);
    EXPECT_EQ(set.Section(4).Line(1), "«P132.2»");  // the combinations' title
    EXPECT_FALSE(Holds(all, "«P132.2»"));
    EXPECT_EQ(set.edits[ResultEditSet::Spare].Text(), "spare text\n");
    // Section 1, its notes under the notes heading, then section 2 with its note.
    const int first = IndexOf(all, "section 1 line 1\tvalue");
    ASSERT_EQ(first, 0);
    EXPECT_EQ(all.Line(4), "«P101.2»");
    EXPECT_EQ(all.Line(5), "Note on the project");
    EXPECT_EQ(all.Line(6), "Second project note");
    EXPECT_EQ(all.Line(7), set.Section(2).Line(0));
    // First index after section 2. The notes heading stands here and the single note at + 1, so
    // section 3 starts at + 2.
    const int structureEnd = 7 + set.Section(2).LineCount();
    EXPECT_EQ(all.Line(structureEnd), "«P101.2»");
    EXPECT_EQ(all.Line(structureEnd + 1), "Note on the structure");
    // Each section keeps its columns: A, D, B, A, then A in the detailed format.
    EXPECT_EQ(all.TabStopsOfLine(0), resultfile::TabsA);
    EXPECT_EQ(all.TabStopsOfLine(7), resultfile::TabsD);
    EXPECT_EQ(all.TabStopsOfLine(structureEnd + 2), resultfile::TabsB);
    EXPECT_EQ(all.TabStopsOfLine(IndexOf(all, "section 6 line 1\tvalue")), resultfile::TabsA);
    // The design section, the connectors and the design basis follow; the
    // document heading (the printout header line) stands once, where the
    // first section that has it begins, not before every section.
    EXPECT_GT(IndexOf(all, set.Section(5).Line(4)), structureEnd);
    EXPECT_LT(IndexOf(all, "section 7 line 2\tvalue"), IndexOf(all, "section 8 line 1\tvalue"));
    int headings = 0;
    for (int i = 0; i < all.LineCount(); ++i)
        headings += all.Line(i) == "«P101.1»";
    EXPECT_EQ(headings, 1);
    // The fake section 1 has no heading line, so the first one comes with section 2.
    EXPECT_EQ(all.Line(7), "«P101.1»");
    ExpectGoldenVisible("resultfile-combined.txt", all.Text());
}

// Which sections, notes and lines reach the combined text.
TEST(ResultFile, WhatIsCopied)
{
    // setUp changes the beam before the assembly; check then reads the finished set.
    struct Case {
        const char* what;
        std::function<void(Beam&, FakeWriters&)> setUp;
        std::function<void(const ResultEditSet&, QELPUU_data&)> check;
    };
    const Case cases[] = {
        {"a project information of two lines is left out with its notes",
         [](Beam& b, FakeWriters& w) {
             // Two lines are too few for section 1 to be copied, while the four lines of the
             // default are enough. Its notes go with it.
             w.lines[1] = 2;
             b->notes.AddRow(501, "Project note");
         },
         [](const ResultEditSet& set, QELPUU_data&) {
             EXPECT_FALSE(Holds(set.Combination(), "section 1 line 1\tvalue"));
             EXPECT_FALSE(Holds(set.Combination(), "Project note"));
             EXPECT_EQ(set.Combination().Line(0), set.Section(2).Line(0));
         }},
        {"every section off leaves the text empty, without the header line",
         [](Beam& b, FakeWriters&) { b->sectionSwitches.fill(0); },
         [](const ResultEditSet& set, QELPUU_data&) { EXPECT_EQ(set.Combination().LineCount(), 0); }},
        {"the maximum-values format writes no combinations; its entry 4 is the design",
         [](Beam& b, FakeWriters&) {
             b->resultFileFormat = 2;
             // In this format switch 4 governs the design section, which the combinations have in
             // the detailed format. Section 5 is therefore missing from the combined text although
             // switch 5 is still on.
             b->sectionSwitches[4] = 0;
         },
         [](const ResultEditSet& set, QELPUU_data&) {
             // The placeholder is still there, so no writer ran for the combinations.
             EXPECT_EQ(set.Section(4).Text(), "varmistus\tvarmistus\tvarmistus\n");
             EXPECT_FALSE(Holds(set.Combination(), set.Section(5).Line(4)));
             EXPECT_TRUE(Holds(set.Combination(), "section 6 line 1\tvalue"));
             // Section 6 has the columns C here, against A in the detailed format.
             EXPECT_EQ(set.Combination().TabStopsOfLine(IndexOf(set.Combination(), "section 6 line 1\tvalue")),
                       resultfile::TabsC);
         }},
        {"connector notes need more than one connector line",
         [](Beam& b, FakeWriters& w) {
             // One line still gets the connector section copied, but not its notes; the notes of
             // the next section are not affected.
             w.lines[7] = 1;
             b->notes.AddRow(551, "Connector note");
             b->notes.AddRow(561, "Basis note");
         },
         [](const ResultEditSet& set, QELPUU_data&) {
             EXPECT_TRUE(Holds(set.Combination(), "section 7 line 1\tvalue"));
             EXPECT_FALSE(Holds(set.Combination(), "Connector note"));
             EXPECT_TRUE(Holds(set.Combination(), "Basis note"));
         }},
        {"connector notes follow two connector lines",
         [](Beam& b, FakeWriters&) { b->notes.AddRow(551, "Connector note"); },
         [](const ResultEditSet& set, QELPUU_data&) {
             // The offset is 2 because the notes heading stands between the last connector line
             // and the note.
             EXPECT_EQ(IndexOf(set.Combination(), "Connector note"),
                       IndexOf(set.Combination(), "section 7 line 2\tvalue") + 2);
         }},
        {"another design-code version builds nothing",
         [](Beam& b, FakeWriters&) { b->designCodeVersion = 3; },
         [](const ResultEditSet& set, QELPUU_data&) { EXPECT_EQ(set.Combination().LineCount(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new beam for each case, so that switches, notes and line counts do not carry over.
        Beam b;
        c.setUp(b, b.writers);
        ResultEditSet set;
        AssembleResultFile(set, *b);
        c.check(set, *b);
        // The flag must be back at 1 in every case, including the one that builds nothing;
        // otherwise the next build would be refused.
        EXPECT_EQ(b->resultBuildIdle, 1);
    }
}

TEST(ResultFile, BuildFlagComesBackWhenAWriterThrowsAndBlocksASecondBuild)
{
    Beam b;
    // Section 6 fails after earlier sections have been written, so the exception leaves the
    // assembly while the build flag is taken.
    b.writers.onWrite = [](int s) {
        if (s == 6)
            throw std::runtime_error("writer failed");
    };
    ResultEditSet set;
    EXPECT_THROW(AssembleResultFile(set, *b), std::runtime_error);
    EXPECT_EQ(b->resultBuildIdle, 1);

    // A build started while another runs clears and seeds the texts, builds
    // nothing and answers 0.
    b.writers.onWrite = nullptr;
    // Stands for a build already under way.
    b->resultBuildIdle = 0;
    EXPECT_EQ(AssembleResultFile(set, *b), 0);
    EXPECT_EQ(set.Combination().LineCount(), 0);
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(set.Section(s).Text(), "varmistus\tvarmistus\tvarmistus\n") << s;
    // The refused call must not release the flag, which belongs to the build that is still
    // running.
    EXPECT_EQ(b->resultBuildIdle, 0);
}

// ---------------------------------------------------------------------------
// Section rows and line removal

TEST(PrintoutRows, SectionLinesBecomeRows)
{
    // 100 characters is the longest line that is never cut. The other long samples have at least
    // 101.
    const std::string hundred(100, 'a');
    std::string twelvePlus;  // 101 characters, a '+' every eighth
    for (int i = 0; i < 101; ++i)
        twelvePlus += (i % 8 == 7) ? '+' : 'x';
    const std::string fiveSigns = std::string(96, 'y') + "+-+-+";  // 101, the fifth sign last
    const std::string noSign(101, 'z');
    // 1500 + 5 + 3 characters: the fifth sign is at index 1504, so the first row takes 1505
    // characters and "end" is left over.
    const std::string veryLong = std::string(1500, 'w') + "-----" + "end";
    struct Case {
        std::string line;
        std::vector<std::string> rows;
    };
    // A row is the number of cells followed by the cells, joined with ';'. A line over 100
    // characters is cut after every fifth '+' or '-', even when the rest is already short: after
    // the first 40 of 101 characters the remaining 61 are cut again. Without five signs it stays
    // whole, and a fifth sign at the very end leaves an empty last row. If a cell holds a ';', the
    // count is negative and the number of fields of each cell follows: "a", "b;c;d", "e" give
    // -3;1;3;1.
    const Case cases[] = {
        {"a\tb\tc", {"3;a;b;c"}},
        {"", {"1;"}},
        {hundred, {"1;" + hundred}},
        {twelvePlus, {"1;" + twelvePlus.substr(0, 40), "1;" + twelvePlus.substr(40, 40), "1;" + twelvePlus.substr(80)}},
        {fiveSigns, {"1;" + fiveSigns, "1;"}},
        {noSign, {"1;" + noSign}},
        // A ';' of a cell is kept; the counted row tells each cell's fields.
        {"Span 1; Span 2\t4.00 kNm", {"-2;2;1;Span 1; Span 2;4.00 kNm"}},
        {"a\tb;c;d\te", {"-3;1;3;1;a;b;c;d;e"}},
        {"a\tb\tc;", {"-3;1;1;2;a;b;c;"}},
        {"x;y", {"-1;2;x;y"}},
        {veryLong, {"1;" + veryLong.substr(0, 1505), "1;end"}},
        {"\t", {"2;;"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printout::SectionRows(c.line), c.rows) << c.line;
    // 40 = the fifth '+' at index 39; the third row holds the last 21 characters.
    EXPECT_EQ(twelvePlus.substr(80).size(), 21u);
}

TEST(PrintoutRows, MatchingLinesAreDeletedAtTheEndsAndBlankedInside)
{
    struct Case {
        std::vector<std::string> lines;
        int deleteAlways;
        std::vector<std::string> expected;
    };
    // Only the outermost line at each end is deleted when deleteAlways is 0: of "a", "H", "H" the
    // last goes and the one before it turns into a blank line, which keeps the spacing between the
    // parts. The match is exact, so case and a trailing blank both count.
    const Case cases[] = {
        {{"H", "a", "H", "b", "H"}, 0, {"a", " ", "b"}},
        {{"H", "a", "H", "b", "H"}, 1, {"a", "b"}},
        {{"a", "H", "H"}, 0, {"a", " "}},
        {{"h", "H "}, 0, {"h", "H "}},
        {{"H"}, 0, {}},
    };
    for (const Case& c : cases) {
        TextSection s;
        for (const auto& line : c.lines)
            s.AddLine(line);
        RemoveMatchingLines(s, nullptr, "H", c.deleteAlways);
        EXPECT_EQ(s.Lines(), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Template

TEST(PrintoutTemplate, HeaderRowsAndSectionFlags)
{
    Beam b;
    b->sectionSwitches[4] = 0;
    ResultEditSet cold;
    AssembleResultFile(cold, *b);
    CSVTiedosto t = ShippedTemplate(*b);
    const std::tm day = Day(5, 3, 2024);
    FillPrintoutTemplate(&cold, nullptr, *b, &t, 2, &day);
    EXPECT_EQ(b->resultBuildIdle, 1);
    // Group 12 in row order. The company, the second project text, comes before the author, the
    // first. Row 5 is the warning, blank at 95.0 %, and the date has no leading zeros.
    const std::vector<std::string> header{"«P2.1» (" + std::string(QELPUU_data::ProgramVersion) + ")",
                                          "Timber Works Ltd", "A. Engineer", " ", " ", " ", "Hall B", "Beam 3",
                                          "5.3.2024"};
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(t.GetRow(12, r), header[static_cast<std::size_t>(r - 1)]) << "12/" << r;
    EXPECT_EQ(t.GetRow(13, 1), "«P221.1»");
    // Cold flags 1-8 (the combinations left out), fire flags 9-16 (fire off).
    const char* flags[] = {"1", "1", "1", "0", "1", "1", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0"};
    // A fire section has its flag 8 rows below the cold one of the same number.
    for (int r = 1; r <= 16; ++r)
        EXPECT_EQ(t.GetRow(11, r), flags[r - 1]) << "11/" << r;
    EXPECT_EQ(t.GetRowCount(11), 16);

    // A one-line section prints as off although it is included.
    b.writers.lines[7] = 1;
    b->fireSettings.situationActive = 1;
    ResultEditSet fire;
    // Situation 2 makes the next assembly a fire one, so it has to be set before the call.
    b->resultTextSituation = 2;
    AssembleResultFile(fire, *b);
    FillPrintoutTemplate(&cold, &fire, *b, &t, 2, &day);
    // The cold set was assembled while the connectors still had two lines and keeps its 1. The
    // fire set has one line, so row 8 + 7 = 15 is 0, while section 6 in row 14 is included.
    EXPECT_EQ(t.GetRow(11, 7), "1");
    EXPECT_EQ(t.GetRow(11, 15), "0");
    EXPECT_EQ(t.GetRow(11, 14), "1");
}

TEST(PrintoutTemplate, WarningSiteRowAndPageWord)
{
    struct Case {
        const char* what;
        int holes;
        int cuttings;
        double total;
        bool warning;
    };
    // A placement rule answers -1 when it fails, and this alone brings the warning at 50 %. The
    // limit for the utilisation is 100.05 %, that value included.
    const Case cases[] = {
        {"all sound", 0, 0, 95.0, false},
        {"100.05 % still passes", 0, 0, 100.05, false},
        {"100.06 % fails", 0, 0, 100.06, true},
        {"a hole rule fails", -1, 0, 50.0, true},
        {"a notch rule fails", 0, -1, 50.0, true},
    };
    const std::tm day = Day(12, 11, 2026);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Beam b;
        // Takes the beam's own services and replaces just the two placement rules, so the
        // remaining checks stay as they were.
        DesignCheckServices services = b->DesignChecks();
        services.HolePlacementRules = [&c](QELPUU_data&, CSVTiedosto* f, int mode, const Qelalkio*) {
            EXPECT_EQ(f, nullptr);
            EXPECT_EQ(mode, 2);
            return c.holes;
        };
        services.CuttingPlacementRules = [&c](QELPUU_data&, CSVTiedosto*, int, const Qelalkio*) { return c.cuttings; };
        b->SetDesignCheckServices(services);
        b->SetTotalUtilisation(c.total);
        CSVTiedosto t = ShippedTemplate(*b);
        // Without result sets the header rows are still filled, which is all this check needs.
        FillPrintoutTemplate(nullptr, nullptr, *b, &t, 2, &day);
        EXPECT_EQ(t.GetRow(12, 5), c.warning ? "«P2.2»" : " ");
        EXPECT_EQ(t.GetRow(12, 9), "12.11.2026");
    }

    // Row 8 joins site and member only when both are given.
    struct Join {
        const char* site;
        const char* member;
        const char* row8;
    };
    // A single blank counts as not given. The two texts are then joined without the comma, and the
    // blank itself stays: " " and "Beam 3" give " Beam 3".
    for (const Join& j : {Join{"Hall B", "Beam 3", "Hall B, Beam 3"}, Join{" ", "Beam 3", " Beam 3"},
                          Join{"Hall B", " ", "Hall B "}, Join{"", "Beam 3", "Beam 3"}})
        EXPECT_EQ(printout::SiteAndMember(j.site, j.member), j.row8);

    // The shipped printout texts have a group 3 (the site label in row 7)
    // and a page word; a vocabulary without them leaves the site alone in 7,
    // the member alone in 8 and "Page".
    Beam shipped(false);
    CSVTiedosto t = ShippedTemplate(*shipped);
    FillPrintoutTemplate(nullptr, nullptr, *shipped, &t, 2, &day);
    EXPECT_EQ(t.GetRow(12, 7), shipped->vocabulary.GetPrintText(3, 1));
    EXPECT_EQ(t.GetRow(12, 8), "Hall B, Beam 3");
    EXPECT_EQ(t.GetRow(13, 1), "Page");
    EXPECT_EQ(t.GetRow(12, 1).find("NO TEXT"), std::string::npos);
    Beam bare;
    bare->vocabulary.LoadPrintTextsFromLines({"[ ==== 2 ==== ]", "Title", "Warning"});
    CSVTiedosto t2 = ShippedTemplate(*bare);
    // A value that is neither the template's nor the expected one, so "Page" can only come from
    // the fill.
    t2.SetRow(13, 1, "x");
    FillPrintoutTemplate(nullptr, nullptr, *bare, &t2, 2, &day);
    EXPECT_EQ(t2.GetRow(12, 7), "Hall B");
    EXPECT_EQ(t2.GetRow(12, 8), "Beam 3");
    EXPECT_EQ(t2.GetRow(13, 1), "Page");
}

TEST(PrintoutTemplate, NothingIsWrittenWhileBusyOrWithoutFlagRows)
{
    Beam b;
    const std::tm day = Day(1, 1, 2025);
    CSVTiedosto t = ShippedTemplate(*b);
    // The whole template is compared, so a change in any group would show.
    const std::vector<std::string> before = t.Lines();
    b->resultBuildIdle = 0;
    FillPrintoutTemplate(nullptr, nullptr, *b, &t, 2, &day);
    EXPECT_EQ(t.Lines(), before);
    // Idle again, so that in the second half only the missing group 11 can stop the fill.
    b->resultBuildIdle = 1;
    t.DeleteGroup(11, 0);
    const std::vector<std::string> withoutFlags = t.Lines();
    FillPrintoutTemplate(nullptr, nullptr, *b, &t, 2, &day);
    EXPECT_EQ(t.Lines(), withoutFlags);
}

// The previewer's template: a slab family repeats the structure flag, and
// each block has a "1" row after it; the fire block follows the cold one.
TEST(PrintoutTemplate, PreviewerBlocks)
{
    for (int family : {1, 3}) {
        Beam b;
        b->sectionFamily = family;
        CSVTiedosto t;
        std::vector<std::string> lines{"[ ==== 11 ==== ]"};
        // The dashes mark rows that the fill did not reach.
        for (int i = 0; i < 20; ++i)
            lines.push_back("-");
        lines.insert(lines.end(), {"[ ==== 12 ==== ]", " ", " ", " ", " ", " ", " ", " ", " ", " "});
        t.LoadFromStrings(lines);
        // Mode 1 is the previewer's form. With no result sets the flags come from the switches
        // alone, as there are no line counts to turn a section off.
        FillPrintoutTemplate(nullptr, nullptr, *b, &t, 1, nullptr);
        std::string rows;
        for (int r = 1; r <= 20; ++r)
            rows += t.GetRow(11, r);
        // The fire design is off, but the fixed "1" row is written in both blocks.
        EXPECT_EQ(rows, family == 3 ? "11111111110001000000" : "111111111001000000--") << family;
    }
}

TEST(PrintoutTemplate, GoldenResultsFile)
{
    Beam b;
    b->sectionSwitches[4] = 0;
    b->notes.AddRow(501, "Note on the project");
    b->notes.AddRow(511, "Note on the structure");
    ResultEditSet cold, fire;
    // The fire set stays unassembled, as the fire design is off.
    AssembleResultFile(cold, *b);
    CSVTiedosto t = ShippedTemplate(*b);
    const std::tm day = Day(5, 3, 2024);
    FillPrintoutTemplate(&cold, &fire, *b, &t, 2, &day);
    // The second number is the base of the section groups: section s goes to group 220 + s for the
    // cold set and 320 + s for the fire set.
    printout::WritePrintoutSections(cold, *b, t, 220);
    printout::WritePrintoutSections(fire, *b, t, 320);
    // The header lines went; the section groups hold the rows.
    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE(Holds(cold.Section(s), "«P101.1»")) << s;
    // The tab of the section line has become the ';' between two counted cells. Each of the
    // section's four lines gives one row.
    EXPECT_EQ(t.GetRow(221, 1), "2;section 1 line 1;value");
    EXPECT_EQ(t.GetRowCount(221), 4);
    std::vector<std::string> lines;
    t.SaveToStrings(lines);
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    ExpectGoldenVisible("results-dat.txt", text);
}

TEST(PrintoutTemplate, PreparedSectionsLoseHeadersAndSituationIsBackToNormal)
{
    Beam b;
    b->resultFileFormat = 2;
    b->notes.AddRow(531, "Design note");
    b.writers.onWrite = nullptr;
    ResultEditSet cold, fire;
    CSVTiedosto t = ShippedTemplate(*b);
    // Both sets are passed in empty: this call assembles them itself and then fills the template.
    PreparePrintoutSections(&cold, &fire, *b, &t, 2);
    // The fire texts need situation 2; afterwards the data must be back at 1, or later texts would
    // be written for fire.
    EXPECT_EQ(b->resultTextSituation, 1);
    EXPECT_EQ(b->resultBuildIdle, 1);
    for (int s = 1; s <= 8; ++s) {
        // The notes heading goes as well as the document heading, although section 5 has a note
        // here.
        EXPECT_FALSE(Holds(cold.Section(s), "«P101.1»")) << s;
        EXPECT_FALSE(Holds(cold.Section(s), "«P101.2»")) << s;
    }
    EXPECT_EQ(t.GetRow(11, 1), "1");
    // The call takes no date, so the test asks only that the date row has been filled.
    EXPECT_NE(t.GetRow(12, 9), " ");
}

} // namespace
