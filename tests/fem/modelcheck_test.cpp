// The model check: its findings, their groups and codes.
#include "femtest.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using femtest::ModelText;

namespace {

// A sound two-node cantilever that the cases below spoil one row at a time.
ModelText base()
{
    // No material or section is given here, yet SoundModelPasses expects no finding, so the text
    // built by ModelText brings number 1 of both by itself.
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2).support(1, 1, "6111111");
    t.load(1, 1, 1, 1, 2, 2, -1000.0);
    return t;
}

// Clear flag 1 makes the text define the whole model, so one model can be checked with several
// texts in turn. The result is 0 for a sound model, otherwise a negative finding code.
int check(FEM_kaikki& model, const ModelText& t)
{
    const auto l = t.lines();
    model.LoadText("", &l, 1);
    return model.ModelCheck();
}

// Message rows count from 1, unlike the rows of the tables, which count from 0. Findings on input
// group 201 stand in message group 200, and so on for the other tables.
std::vector<std::string> rowsOf(const FEM_kaikki& model, int group)
{
    std::vector<std::string> out;
    for (int r = 1; r <= model.messageText.GetRowCount(group); ++r)
        out.push_back(model.messageText.GetRow(group, r));
    return out;
}

TEST(FemModelCheck, SoundModelPasses)
{
    FEM_kaikki model;
    EXPECT_EQ(check(model, base()), 0);
    EXPECT_EQ(model.messageText.LineCount(), 0);
}

TEST(FemModelCheck, EmptyModelReportsEveryMissingTable)
{
    FEM_kaikki model;
    // A missing table does not end the check: six groups get their message, and the result is the
    // code belonging to the highest of them, 600.
    EXPECT_EQ(model.ModelCheck(), -601);
    EXPECT_EQ(rowsOf(model, 100), std::vector<std::string>{"Solmuja liian vähän (< 2)"});
    EXPECT_EQ(rowsOf(model, 200), std::vector<std::string>{"Sauvoja liian vähän (<1)"});
    EXPECT_EQ(rowsOf(model, 300), std::vector<std::string>{"Tuentoja liian vähän"});
    EXPECT_EQ(rowsOf(model, 400), std::vector<std::string>{"Kuormia liian vähän (<1)"});
    EXPECT_EQ(rowsOf(model, 500), std::vector<std::string>{"Materiaaleja ei ole määritelty"});
    EXPECT_EQ(rowsOf(model, 600),
              std::vector<std::string>{"Sauvojen profiileja ei ole määritelty"});
}

struct Case {
    const char* name;
    int group;      // text group to add a row to
    const char* row;
    int code;       // expected result
    int msgGroup;
    const char* message;  // expected last message of msgGroup
};

class FemModelCheckCase : public ::testing::TestWithParam<Case> {};

TEST_P(FemModelCheckCase, GivesItsCodeAndMessage)
{
    const Case& c = GetParam();
    ModelText t = base();
    t.raw(c.group, c.row);
    FEM_kaikki model;
    EXPECT_EQ(check(model, t), c.code) << c.name;
    const auto rows = rowsOf(model, c.msgGroup);
    // The message may stand anywhere in its group. With start node 9 missing, the group holds the
    // start node message and the zero length one; the code -206 comes from the latter, while the
    // row looked for is the former.
    EXPECT_NE(std::find(rows.begin(), rows.end(), c.message), rows.end()) << c.name;
}

// Codes are tried just outside their range: 6111112 is one above 6111111 and 5999999 one below
// 6000000, and both of those limits pass in other tests here. Directions depend on the load kind:
// a node load refuses -2, while a member load accepts it and refuses 0 and 7.
const Case cases[] = {
    // A missing node also leaves the member without length, the row's last finding.
    {"missing start node", 201, "2;9;2;1;1;6111111;6111111;0;0;0", -206, 200,
     "Sauvan alkusolmun numero virheellinen"},
    {"missing end node", 201, "2;1;9;1;1;6111111;6111111;0;0;0", -206, 200,
     "Sauvan loppusolmun numero virheellinen"},
    {"missing material", 201, "2;1;2;4;1;6111111;6111111;0;0;0", -203, 200,
     "Sauvan materiaalin numero virheellinen"},
    {"missing section", 201, "2;1;2;1;4;6111111;6111111;0;0;0", -204, 200,
     "Sauvan profiilin numero virheellinen"},
    {"start code too large", 201, "2;1;2;1;1;6111112;6111111;0;0;0", -205, 200,
     "Sauvan vapautusmerkintä virheellinen"},
    {"end code too small", 201, "2;1;2;1;1;6111111;5999999;0;0;0", -205, 200,
     "Sauvan vapautusmerkintä virheellinen"},
    {"support on missing node", 301, "2;9;6111111;0;0;0;0;0;0", -302, 300,
     "Tuen solmunumero virheellinen"},
    {"support code", 301, "2;2;7111111;0;0;0;0;0;0", -305, 300,
     "Tuen tuentamerkintä virheellinen"},
    {"load kind", 401, "2;1;3;1;2;2;-1;0;0;0", -401, 400,
     "Tuntematon kuormalaji (ei solmu/elementtikuorma)"},
    {"load type 4", 401, "2;1;2;4;1;2;-1;0;0;0", -402, 400,
     "Tuntematon kuormatyyppi (ei piste,viiva tai trapetsi)"},
    {"node load on missing node", 401, "2;1;1;1;9;2;-1;0;0;0", -403, 400,
     "Kuorman solmunumero väärin"},
    {"member load on missing member", 401, "2;1;2;2;9;2;-1;0;0;0", -404, 400,
     "Kuorman elementtinumero väärin"},
    {"node load direction -2", 401, "2;1;1;1;2;-2;-1;0;0;0", -405, 400,
     "Solmukuorman suunta väärin (oltava 1-6)"},
    {"member load direction 7", 401, "2;1;2;2;1;7;-1;0;0;0", -406, 400,
     "Elementtikuorman suunta väärin (oltava (+-)1-6)"},
    {"member load direction 0", 401, "2;1;2;2;1;0;-1;0;0;0", -406, 400,
     "Elementtikuorman suunta väärin (oltava (+-)1-6)"},
    {"coupling slave missing", 701, "1;9;1;6001000", -701, 700,
     "Kytkennän solmunumero väärin"},
    {"coupling code one below", 701, "1;2;1;5999999", -702, 700,
     "Kytkennän tuentamerkinta virheellinen"},
    // Numbers outside 1..1000000: such a node would be taken for one of the
    // solver's own generated nodes and deleted at the next solution.
    {"node number above the limit", 101, "1000001;0;500;0", -104, 100,
     "Solmunumero ei ole välillä 1-1000000"},
    {"node number 0", 101, "0;0;500;0", -104, 100, "Solmunumero ei ole välillä 1-1000000"},
    {"member number above the limit", 201, "2000000;1;2;1;1;6111111;6111111;0;0;0", -209, 200,
     "Sauvanumero ei ole välillä 1-1000000"},
    {"support number 0", 301, "0;2;6111111;0;0;0;0;0;0", -308, 300,
     "Tuen numero ei ole välillä 1-1000000"},
    {"coupling number near the integer limit", 701, "2100000000;2;1;6001000", -704, 700,
     "Kytkennän numero ei ole välillä 1-1000000"},
};

// Material 2 and section 2 of a second member; one value spoilt per case.
struct StiffnessCase {
    const char* name;
    // Type 1 and number 2, then the reals, of which E and G come first.
    const char* material;
    // Type 2 and number 2, then I1, I2, the torsion constant and the area.
    const char* section;
};

// The first two cases spoil the material row and the other four the section row, so the member is
// refused for a single value.
const StiffnessCase stiffnessCases[] = {
    {"zero E", "1;2;0;690;1;1;1;1;1;1;1;1", "2;2;100;100;100;5;0;0;0;0;0;0"},
    {"negative G", "1;2;11000;-690;1;1;1;1;1;1;1;1", "2;2;100;100;100;5;0;0;0;0;0;0"},
    {"negative area", "1;2;11000;690;1;1;1;1;1;1;1;1", "2;2;100;100;100;-5;0;0;0;0;0;0"},
    {"zero I1", "1;2;11000;690;1;1;1;1;1;1;1;1", "2;2;0;100;100;5;0;0;0;0;0;0"},
    {"zero I2", "1;2;11000;690;1;1;1;1;1;1;1;1", "2;2;100;0;100;5;0;0;0;0;0;0"},
    {"zero torsion constant", "1;2;11000;690;1;1;1;1;1;1;1;1", "2;2;100;100;0;5;0;0;0;0;0;0"},
};

INSTANTIATE_TEST_SUITE_P(Findings, FemModelCheckCase, ::testing::ValuesIn(cases));

// The stiffness rows belong to a second member that uses them.
TEST(FemModelCheck, MemberWithBadSectionDataIsRefused)
{
    for (const StiffnessCase& c : stiffnessCases) {
        ModelText t = base();
        t.node(3, 2000, 0).member(2, 2, 3, "6111111", "6111111", 2, 2);
        // Material 1 and section 1 get good values for member 1, so the single message expected
        // below can come from member 2 alone.
        t.material(1, femtest::E, femtest::G);
        t.section(1, femtest::I1, femtest::I2, femtest::J, femtest::A);
        t.raw(501, c.material).raw(601, c.section);
        FEM_kaikki model;
        EXPECT_EQ(check(model, t), -210) << c.name;
        EXPECT_EQ(rowsOf(model, 200),
                  std::vector<std::string>{
                      "Sauvan jäykkyystiedot virheelliset (E, G, I, It ja A oltava > 0)"})
            << c.name;
        // Solve runs the check itself, hands back its code and adds a line in group 1001. Group
        // 200 still has one row afterwards, so the second check does not pile its findings onto
        // those of the first.
        EXPECT_EQ(model.Solve(), -210) << c.name;
        EXPECT_EQ(model.messageText.GetRow(1001, 1), "Mallin tarkistuksessa virhe (-210)");
        EXPECT_EQ(model.messageText.GetRowCount(200), 1);
    }
}

TEST(FemModelCheck, NonFiniteStiffnessGivenThroughTheTableIsRefused)
{
    FEM_kaikki model;
    check(model, base());
    const int row = model.materials.FindRow(1, 1);
    // A row holds two integers, type and number, and ten reals. The reals are read out first so
    // that SetRow changes E and puts the other nine back as they were.
    double reals[10];
    for (int c = 0; c < 10; ++c)
        reals[c] = model.materials.GetReal(row, c);
    // NaN compares false with every number, so a test written as E <= 0 would let it through.
    reals[0] = std::numeric_limits<double>::quiet_NaN();
    model.materials.SetRow(row, nullptr, reals, nullptr);
    EXPECT_EQ(model.Solve(), -210);
    // Infinity is above 0, so the rule that E must be above 0 does not catch it; finiteness has to
    // be tested as well.
    reals[0] = std::numeric_limits<double>::infinity();
    model.materials.SetRow(row, nullptr, reals, nullptr);
    EXPECT_EQ(model.Solve(), -210);
}

TEST(FemModelCheck, DuplicateNumbersGiveOneMessagePerOrderedPair)
{
    ModelText t = base();
    // Two rows numbered 5 give two messages, one for the pair seen from either side.
    t.node(5, 0, 500).node(5, 0, 600);
    FEM_kaikki model;
    EXPECT_EQ(check(model, t), -101);
    EXPECT_EQ(rowsOf(model, 100).size(), 2u);

    ModelText s = base();
    s.node(3, 3000, 0).node(4, 4000, 0);
    s.support(2, 2, "6111111").support(1, 3, "6111111");  // numbers 1, 2, 1
    EXPECT_EQ(check(model, s), -301);
    EXPECT_EQ(rowsOf(model, 300),
              (std::vector<std::string>{"Päällekkäisiä tukinumeroita",
                                        "Päällekkäisiä tukinumeroita"}));
}

TEST(FemModelCheck, ZeroLengthIsTheLastFindingOfItsRow)
{
    ModelText t = base();
    // Node 3 lies on node 2 at (1000, 0), so the length is 0 although the node numbers differ.
    // Section 9 is missing too: both findings are written, and the result is the later -206, not
    // the -204 of the section.
    t.node(3, 1000, 0).member(2, 2, 3, "6111111", "6111111", 1, 9);
    FEM_kaikki model;
    EXPECT_EQ(check(model, t), -206);
    EXPECT_EQ(rowsOf(model, 200), (std::vector<std::string>{"Sauvan profiilin numero virheellinen",
                                                            "Sauvan pituus = 0"}));
}

TEST(FemModelCheck, PassingCodesAndDirections)
{
    ModelText t = base();
    t.node(3, 0, 1000).coupling(1, 3, 1, "6001000").coupling(2, 3, 2, "6000000");
    t.load(2, 1, 2, 2, 1, -2, -1.0);
    FEM_kaikki model;
    EXPECT_EQ(check(model, t), 0);
}

} // namespace
