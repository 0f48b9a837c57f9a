// Models whose nodes the equation numbering cannot reach: refused by the
// model check, and never solved "successfully" with a member left out.
#include "FEM_messages.h"
#include "KieliSanasto.h"
#include "femtest.h"
#include "testutil.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> rowsOf(const FEM_kaikki& model, int group)
{
    std::vector<std::string> out;
    for (int r = 1; r <= model.messageText.GetRowCount(group); ++r)
        out.push_back(model.messageText.GetRow(group, r));
    return out;
}

const KieliSanasto& shippedTexts()
{
    static const KieliSanasto texts = [] {
        KieliSanasto v;
        EXPECT_EQ(v.LoadTexts(std::string(VELTRANO_SOURCE_DATA) + "/EC5_EN/lang001.dat"), 0);
        return v;
    }();
    return texts;
}

// Each fixture: two members in a line, nodes 2 and 3 at the same place and
// tied by a coupling that the numbering cannot follow; member 1 carries a
// point load of 2 kN, so every reaction would be zero without it.
struct Refusal {
    const char* fixture;
    int code;
    int group;
    const char* message;  // the fixed text with the row's numbers
    const char* english;  // its English
    int lostMember;       // the member the numbering would leave out
};

const Refusal refusals[] = {
    {"F1-coupling-chain-member-dropped.fem", -706, 700,
     "Kytkennän isäntäsolmu on toisen kytkennän orjasolmu (kytkentä 1, solmu 2)",
     "Coupling 1 of the frame model has node 2 as its master, which is itself the slave of another "
     "coupling: couplings cannot be chained; couple the node to the final master directly.",
     2},
    {"F1-self-coupling-member-dropped.fem", -705, 700,
     "Kytkennän orja- ja isäntäsolmu ovat sama solmu (kytkentä 1, solmu 2)",
     "Coupling 1 of the frame model couples node 2 to itself: a node cannot be its own master.", 1},
    {"F1-release-at-slave-member-dropped.fem", -211, 200,
     "Sauvan vapautettu pää on kytkennän orjasolmussa (sauva 2, solmu 3)",
     "Member 2 of the frame model has a released end at node 3, which is the slave of a coupling: a "
     "released end must lie at a node that is not coupled to another.",
     2},
};

class FemNumberingRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(FemNumberingRefusal, TheCheckRefusesTheModelWithItsCodeAndMessage)
{
    const Refusal& c = GetParam();
    FEM_kaikki model;
    ASSERT_EQ(model.LoadText(testutil::fixture(std::string("fem/") + c.fixture), nullptr, 1), 0);
    EXPECT_EQ(model.ModelCheck(), c.code);
    const auto rows = rowsOf(model, c.group);
    EXPECT_NE(std::find(rows.begin(), rows.end(), c.message), rows.end()) << c.fixture;
    EXPECT_EQ(fem::EnglishMessage(c.message, shippedTexts()), c.english);

    EXPECT_EQ(model.Solve(), c.code);
    EXPECT_EQ(model.Status(), c.code);
    EXPECT_EQ(model.messageText.GetRow(1001, 1),
              "Mallin tarkistuksessa virhe (" + std::to_string(c.code) + ")");
    double r[6] = {1, 1, 1, 1, 1, 1};
    model.SupportReactions(1, 1, r);
    EXPECT_EQ(r[1], 0.0);
}

// Past the check (as for tables that were checked before they changed),
// the numbering itself refuses a model that would lose a member.
TEST_P(FemNumberingRefusal, TheSolutionFailsRatherThanLeaveAMemberOut)
{
    const Refusal& c = GetParam();
    FEM_kaikki model;
    ASSERT_EQ(model.LoadText(testutil::fixture(std::string("fem/") + c.fixture), nullptr, 1), 0);
    EXPECT_EQ(model.SolveChecked(), -4);
    EXPECT_EQ(model.Status(), -4);
    const std::string lost = "Sauva " + std::to_string(c.lostMember) + " jäi ilman yhtälöitä (-4)";
    EXPECT_EQ(rowsOf(model, 1001).at(0), lost) << c.fixture;
    EXPECT_EQ(fem::EnglishMessage(lost, shippedTexts()),
              "Member " + std::to_string(c.lostMember) +
                  " of the frame model was left without equations (its nodes are coupled in a way "
                  "the numbering cannot follow), so the model was not analysed.");
    double f[12];
    model.MemberEndForces(1, 1, f, nullptr);
    EXPECT_EQ(f[1], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FemNumberingRefusal, ::testing::ValuesIn(refusals));

TEST(FemNumbering, AChainOfCouplingsIsRefusedWhereverItStands)
{
    // The member's nodes are slaves of a slave; the chain is found however
    // the couplings are ordered, and a node coupled twice to one master is
    // no chain.
    femtest::ModelText t;
    t.node(1, 0, 0).node(2, 0, 100).node(3, 1000, 0).node(4, 2000, 0).member(1, 3, 4);
    t.coupling(1, 2, 1, "6111111").coupling(2, 3, 2, "6111111").coupling(3, 4, 2, "6111111");
    t.support(1, 1, "6111111").load(1, 1, 1, 1, 1, 2, -1000.0);
    FEM_kaikki m;
    EXPECT_EQ(femtest::solve(m, t), -706);
    EXPECT_EQ(rowsOf(m, 700).size(), 2u);  // couplings 2 and 3

    femtest::ModelText sound;
    sound.node(1, 0, 0).node(2, 0, 100).node(3, 1000, 0).member(1, 1, 3).member(2, 2, 3);
    sound.coupling(1, 2, 1, "6001000").coupling(2, 2, 1, "6001000");
    sound.support(1, 1, "6111111").load(1, 1, 1, 1, 3, 2, -1000.0);
    EXPECT_EQ(femtest::solve(m, sound), 1);
}

TEST(FemNumbering, AReleaseAtACouplingsMasterIsSolvedAgainAndAgain)
{
    // A hinge at node 2, the master of node 3: the release's own node is
    // coupled to node 2, which is numbered; the check passes again on the
    // expanded tables of the first solution.
    femtest::ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).node(3, 1000, 0).node(4, 2000, 0);
    t.member(1, 1, 2).member(2, 2, 4, "6111110").member(3, 3, 4);
    t.coupling(1, 3, 2, "6111111");
    t.support(1, 1, "6111111").support(2, 4, "6011100").load(1, 1, 1, 1, 4, 1, 100.0);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    EXPECT_EQ(m.ModelCheck(), 0);
    EXPECT_EQ(m.Solve(), 1);
}

} // namespace
