// Reading the frame-model text into the tables.
#include "femtest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>

#include "testutil.h"

using femtest::ModelText;

namespace {

// Carries groups 101 and 201 alone, so what becomes of the supports, loads, couplings and
// materials depends on the clear flag it is loaded with.
std::vector<std::string> nodesAndMembers()
{
    return {"[ ==== 101 ==== ]", "1;0;0;0", "2;1000;0;0", "[ ==== 201 ==== ]",
            "1;1;2;1;1;6111111;6111111;0;0;0", "[ ==== 999 ==== ]"};
}

ModelText fullModel()
{
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2).support(1, 1, "6111111");
    t.load(1, 1, 1, 1, 2, 2, -1000.0).coupling(1, 2, 1, "6001000");
    return t;
}

TEST(FemModelText, ClearFlagZeroKeepsTheTablesOfMissingGroups)
{
    FEM_kaikki model;
    const auto full = fullModel().lines();
    model.LoadText("", &full, 1);
    // Without a support in place first, the unchanged count after the second load would prove
    // nothing.
    ASSERT_EQ(model.supports.rowCount, 1);
    const auto part = nodesAndMembers();
    model.LoadText("", &part, 0);
    EXPECT_EQ(model.supports.rowCount, 1);
    EXPECT_EQ(model.loads.rowCount, 1);
    EXPECT_EQ(model.couplings.rowCount, 1);
    // Materials and sections share this table, told apart by type 1 and type 2, so one of each
    // makes two rows.
    EXPECT_EQ(model.materials.rowCount, 2);
}

TEST(FemModelText, ClearFlagOneDefinesTheWholeModel)
{
    FEM_kaikki model;
    const auto full = fullModel().lines();
    model.LoadText("", &full, 1);
    const auto part = nodesAndMembers();
    // The same partial text as in the test above, now with flag 1: groups it does not name end up
    // empty instead of keeping their rows.
    model.LoadText("", &part, 1);
    EXPECT_EQ(model.nodes.rowCount, 2);
    EXPECT_EQ(model.members.rowCount, 1);
    EXPECT_EQ(model.supports.rowCount, 0);
    EXPECT_EQ(model.loads.rowCount, 0);
    EXPECT_EQ(model.materials.rowCount, 0);
    EXPECT_EQ(model.couplings.rowCount, 0);
}

TEST(FemModelText, SectionGroupReplacesSectionRowsOfTheMaterialGroup)
{
    FEM_kaikki model;
    const std::vector<std::string> onlyMaterials = {
        "[ ==== 501 ==== ]", "1;1;11000;690;1;1;1;1;1;1;1;1", "2;7;1;1;1;1;0;0;0;0;0;0"};
    // With clear flag 1 the section step would empty the type 2 rows anyway.
    model.LoadText("", &onlyMaterials, 0);
    // Row indexes count from 0: material 1 is row 0 and section 7 is row 1.
    EXPECT_EQ(model.materials.FindRow(2, 7), 1);  // a type 2 row is a section
    std::vector<std::string> both = onlyMaterials;
    both.push_back("[ ==== 601 ==== ]");
    both.push_back("2;1;5;5;5;5;0;0;0;0;0;0");
    model.LoadText("", &both, 0);
    // Section 7 is still in group 501 of this text, but group 601 replaces the type 2 rows, so it
    // is gone and FindRow gives -1. The type 1 row survives that step, and reading group 501 again
    // does not double it.
    EXPECT_EQ(model.materials.FindRow(2, 7), -1);
    EXPECT_GE(model.materials.FindRow(2, 1), 0);
    EXPECT_EQ(model.materials.CountType(1), 1);
}

TEST(FemModelText, ShortAndBadRowsAreSkippedAndReadingGoesOn)
{
    FEM_kaikki model;
    const std::vector<std::string> text = {"[ ==== 101 ==== ]", "3;30;0;0", "", "x", "4;1",
                                           "1;10;0;0", "2;20;0;0"};
    model.LoadText("", &text, 1);
    ASSERT_EQ(model.nodes.rowCount, 3);
    EXPECT_EQ(model.nodes.GetInt(0, 0), 1);  // stored in number order
    EXPECT_EQ(model.nodes.GetInt(1, 0), 2);
    EXPECT_EQ(model.nodes.GetInt(2, 0), 3);
    // The unreadable row is reported by the model check with its place;
    // the empty and one-character lines are not.
    model.ModelCheck();
    ASSERT_EQ(model.messageText.GetRowCount(100), 1);
    EXPECT_EQ(model.messageText.GetRow(100, 1), "Virheellinen rivi ohitettu (ryhmä 101, rivi 4)");
}

TEST(FemModelText, AnUnreadableLoadRowFailsTheCheckInsteadOfVanishing)
{
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2).support(1, 1, "6111111");
    t.load(1, 1, 1, 1, 2, 2, -1000.0).raw(401, "2;1;2;2;1;-2;abc;0;0;-1");
    FEM_kaikki model;
    // One unreadable row is enough to refuse the model, even though load 1 is good; otherwise the
    // frame would be solved with too little load.
    EXPECT_EQ(femtest::solve(model, t), -408);
    EXPECT_EQ(model.messageText.GetRow(400, 1), "Virheellinen rivi ohitettu (ryhmä 401, rivi 2)");
    // Reading the group again without the bad row clears the finding.
    const std::vector<std::string> fixedLoads = {"[ ==== 401 ==== ]", "1;1;1;1;2;2;-1000;0;0;0"};
    // Flag 0 keeps the nodes, members and supports, so group 401 is the one group that has to be
    // given again. Solve then returns 1 for success, where ModelCheck returns 0.
    model.LoadText("", &fixedLoads, 0);
    EXPECT_EQ(model.Solve(), 1);
}

TEST(FemModelText, ReadsAFileAndReportsAnUnreadableOne)
{
    testutil::TempDir dir;
    std::string content;
    for (const auto& line : fullModel().lines())
        content += line + "\r\n";
    const std::string path = dir.write("frame.dat", content);
    FEM_kaikki model;
    EXPECT_EQ(model.LoadText(path, nullptr, 1), 0);
    EXPECT_EQ(model.nodes.rowCount, 2);
    EXPECT_EQ(model.Solve(), 1);
    // With flag 1 a failed read still clears the model: the nodes read before are gone and the
    // status is back to 0, so no earlier solution is left to be taken for a result.
    EXPECT_EQ(model.LoadText(dir.file("missing.dat"), nullptr, 1), -1);
    EXPECT_EQ(model.nodes.rowCount, 0);
    EXPECT_EQ(model.Status(), 0);
}

} // namespace

namespace {

// Node rows (one integer, three reals) in every form a number may take; the
// model reads each exactly as a row table reads it from its text.
const char* const nodeRowForms[] = {
    "1;0;0;0",
    "2;1000;-0;66666666.67",
    "3;0.1;-.5;5.",
    "4;123456789012345;1234567890123456;0.000000000000001",
    "5;1e3;-2.5E-3;1.7976931348623157e308",
    "6; 7;+3;1,5",
    "7.9;-0.0;12.340;9",
    "-2.5;1;2;3",
    "2140000000;1;2;3",
    "2140000001;1;2;3",
    "8;1e37;0;0",
    "9;1;2;3;4;5",
    "10;1;2",
    "11;1;;3",
    "12;1;2;3\r",
    "13;0x10;0;0",
    "14;1.2.3;0;0",
    "15;-;0;0",
    "16;.;0;0",
    "17;99999999999999999999;0;0",
    "18;1 ;0;0",
    "19;4.94e-324;1e-400;0",
};

TEST(FemModelText, EveryNumberFormReadsAsTheRowTableReadsIt)
{
    std::vector<std::string> text = {"[ ==== 101 ==== ]"};
    text.insert(text.end(), std::begin(nodeRowForms), std::end(nodeRowForms));
    FEM_kaikki model;
    model.LoadText("", &text, 1);
    FEM_SolmuVektori expected(20, 20);
    int read = 0;
    // Counts the rows the table accepts, so the model must refuse the same forms and not just
    // agree on the values of good ones.
    for (const char* row : nodeRowForms)
        read += expected.AddRowFromText(row) == 1 ? 1 : 0;
    ASSERT_EQ(model.nodes.rowCount, read);
    // Guards against both readers agreeing merely because they refuse nearly everything.
    EXPECT_GT(read, 10);
    for (int r = 0; r < read; ++r) {
        EXPECT_EQ(model.nodes.GetInt(r, 0), expected.GetInt(r, 0)) << r;
        for (int c = 0; c < 3; ++c) {
            const double a = model.nodes.GetReal(r, c);
            const double b = expected.GetReal(r, c);
            // -0 equals 0 in the comparison below, so the sign is compared by itself; the forms
            // "-0" and "-0.0" depend on it.
            EXPECT_EQ(std::signbit(a), std::signbit(b)) << r << "," << c;
            EXPECT_EQ(a, b) << r << "," << c;
        }
    }
}

} // namespace

namespace {

// Model texts with odd lines, as files: each is read the same from the
// file and from the lines a group file gives for it, into the nodes (number
// and x, worked out by hand from the text) and the rows the check reports
// as unread.
struct OddText {
    const char* name;
    std::string bytes;
    // Listed in the order the table stores them, since expectRead compares by index.
    std::vector<std::pair<int, double>> nodes;  // number, x
    std::vector<std::string> unread;            // the check's messages of group 100
};

// The NUL case passes its length because a plain literal would end at the NUL: 18 bytes of header
// line, 9 of the first row and 7 of the last make 34. In the last case the second 101 header
// discards node 1, leaving node 5.
const OddText oddTexts[] = {
    {"crlf", "[ ==== 101 ==== ]\r\n1;0;0;0\r\n2;1000;0;0\r\n", {{1, 0.0}, {2, 1000.0}}, {}},
    {"decimal comma", "[ ==== 101 ==== ]\n1;0,5;0;0\n2;1000,25;0;0\n", {{1, 0.5}, {2, 1000.25}}, {}},
    {"blank lines and a lone carriage return", "\n[ ==== 101 ==== ]\n\n1;0;0;0\n\r\n\n2;5;0;0\n\n",
     {{1, 0.0}, {2, 5.0}}, {}},
    {"a header at the end", "[ ==== 101 ==== ]\n1;0;0;0\n[ ==== 201 ==== ]", {{1, 0.0}}, {}},
    {"no newline after the last line", "[ ==== 101 ==== ]\n1;0;0;0\n2;1000;0;0", {{1, 0.0}, {2, 1000.0}}, {}},
    {"a bad row between good ones", "[ ==== 101 ==== ]\n1;0;0;0\nx;y\n2;7.5;0;0\n", {{1, 0.0}, {2, 7.5}},
     {"Virheellinen rivi ohitettu (ryhmä 101, rivi 2)"}},
    {"a NUL byte in a row", std::string("[ ==== 101 ==== ]\n1;0;0\0;0\n2;3;0;0", 34), {{2, 3.0}},
     {"Virheellinen rivi ohitettu (ryhmä 101, rivi 1)"}},
    {"the last header of a group counts", "[ ==== 101 ==== ]\n1;0;0;0\n[ ==== 101 ==== ]\n5;1;0;0\n", {{5, 1.0}},
     {}},
};

void expectRead(FEM_kaikki& model, const OddText& c, const std::string& how)
{
    // A failed ASSERT leaves this helper before the loop can index past c.nodes, but the calling
    // test carries on.
    ASSERT_EQ(model.nodes.rowCount, static_cast<int>(c.nodes.size())) << c.name << how;
    for (int r = 0; r < model.nodes.rowCount; ++r) {
        EXPECT_EQ(model.nodes.GetInt(r, 0), c.nodes[static_cast<std::size_t>(r)].first) << c.name << how;
        EXPECT_EQ(model.nodes.GetReal(r, 0), c.nodes[static_cast<std::size_t>(r)].second) << c.name << how;
    }
    // Unread rows are written as messages by the check, not by LoadText. Its code is ignored, as
    // these texts have no members or supports and cannot pass.
    model.ModelCheck();
    std::vector<std::string> unread;
    // Group 100 can hold other findings, such as too few nodes in the texts with a single node, so
    // the rows are filtered by their opening words.
    for (int r = 1; r <= model.messageText.GetRowCount(100); ++r)
        if (model.messageText.GetRow(100, r).starts_with("Virheellinen rivi"))
            unread.push_back(model.messageText.GetRow(100, r));
    EXPECT_EQ(unread, c.unread) << c.name << how;
}

TEST(FemModelText, OddLinesReadTheSameFromAFileAndFromItsLines)
{
    testutil::TempDir dir;
    for (const OddText& c : oddTexts) {
        const std::string path = dir.write("frame.dat", c.bytes);
        FEM_kaikki model;
        ASSERT_EQ(model.LoadText(path, nullptr, 1), 0) << c.name;
        expectRead(model, c, " (file)");
        CSVTiedosto file;
        ASSERT_EQ(file.LoadFromFile(path), 0);
        const std::vector<std::string> lines = file.Lines();
        FEM_kaikki fromLines;
        fromLines.LoadText("", &lines, 1);
        expectRead(fromLines, c, " (lines)");
        // The input text is kept line for line, odd lines included.
        EXPECT_EQ(fromLines.inputText.Lines(), lines) << c.name;
        // Loaded again over the model read from the file.
        model.LoadText("", &lines, 1);
        // The model already holds nodes and messages from the file; leftovers from either would
        // show up here as extra rows.
        expectRead(model, c, " (lines over the file)");
    }
}

} // namespace
