// The solver's messages in English: every message the model check and the
// solution write has its row in the shipped vocabulary, and the numbers it
// carries are put into the English text.
#include "FEM_messages.h"
#include "KieliSanasto.h"
#include "femtest.h"

#include <gtest/gtest.h>

#include <set>

using femtest::ModelText;

namespace {

const KieliSanasto& shippedTexts()
{
    static const KieliSanasto texts = [] {
        KieliSanasto v;
        EXPECT_EQ(v.LoadTexts(std::string(VELTRANO_SOURCE_DATA) + "/EC5_EN/lang001.dat"), 0);
        return v;
    }();
    return texts;
}

TEST(FemMessages, EnglishTextsComeFromTheVocabularyWithTheirNumbers)
{
    const struct {
        const char* line;
        const char* english;
    } cases[] = {
        {"Kuormia liian vähän (<1)", "The frame model has no loads: give the member at least one load in a load case."},
        {"Sauvan jäykkyystiedot virheelliset (E, G, I, It ja A oltava > 0)",
         "A member of the frame model has unusable stiffness data: E, G, I, It and A must all be above 0 (check "
         "the section and the material)."},
        {"Virheellinen rivi ohitettu (ryhmä 401, rivi 3)",
         "A row of the frame model that could not be read was left out (group 401, row 3), so the model was not "
         "analysed."},
        {"Gaussin eliminoinnissa virhe (-1)",
         "The member cannot carry its loads: it can move without resistance (a mechanism). Check its supports and "
         "hinges (solver code -1)."},
        {"Mallin tarkistuksessa virhe (-207)",
         "The frame model check failed (code -207): the findings are listed above, and nothing was analysed."},
        // Not one of the solver's messages: given as it stands.
        {"Mallin tarkistuksessa virhe (x)", "Mallin tarkistuksessa virhe (x)"},
        {"Frame model 2 was not solved:", "Frame model 2 was not solved:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fem::EnglishMessage(c.line, shippedTexts()), c.english) << c.line;
    // Without its vocabulary row the solver's own line is shown, never "NO TEXT".
    EXPECT_EQ(fem::EnglishMessage("Tuentoja liian vähän", KieliSanasto()), "Tuentoja liian vähän");
}

// A sound cantilever spoilt one row at a time, so that every message of the
// model check and of the solution is written by some case.
ModelText base()
{
    ModelText t;
    t.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2).support(1, 1, "6111111");
    t.load(1, 1, 1, 1, 2, 2, -1000.0);
    return t;
}

TEST(FemMessages, EveryMessageTheSolverWritesHasItsEnglishRow)
{
    const struct {
        int group;
        const char* row;
        int group2 = 0;
        const char* row2 = "";
    } spoilt[] = {
        {101, "1;5;0;0"}, {101, "0;0;500;0"}, {101, "x;y"},
        {201, "1;1;2;1;1;6111111;6111111;0;0;0"}, {201, "2000000;1;2;1;1;6111111;6111111;0;0;0"},
        {201, "2;9;2;1;1;6111111;6111111;0;0;0"}, {201, "2;1;9;1;1;6111111;6111111;0;0;0"},
        {201, "2;1;2;4;1;6111111;6111111;0;0;0"}, {201, "2;1;2;1;4;6111112;6111111;0;0;0"},
        {201, "2;1;1;1;1;6111111;6111111;0;0;0"},
        {301, "1;2;6111111;0;0;0;0;0;0"}, {301, "0;9;7111111;0;0;0;0;0;0"},
        {401, "2;1;3;4;2;2;-1;0;0;0"}, {401, "2;1;1;1;9;-2;-1;0;0;0"}, {401, "2;1;2;2;9;7;-1;0;0;0"},
        {501, "1;2;0;690;1;1;1;1;1;1;1;1", 201, "2;1;2;2;1;6111111;6111111;0;0;0"},
        {701, "2100000000;9;1;5999999"},
        // Couplings and releases the node numbering cannot follow.
        {201, "2;2;1;1;1;6111110;6111111;0;0;0", 701, "1;2;1;6111111"},
        {701, "1;2;2;6000001"},
        {701, "1;2;1;6111111", 701, "2;1;2;6111111"},
    };
    std::vector<FEM_kaikki> models(sizeof spoilt / sizeof spoilt[0] + 4);
    std::size_t m = 0;
    for (const auto& s : spoilt) {
        ModelText t = base();
        t.raw(s.group, s.row);
        if (s.group2 != 0)
            t.raw(s.group2, s.row2);
        femtest::solve(models[m++], t);
    }
    FEM_kaikki& empty = models[m++];
    empty.Solve();
    ModelText mechanism;
    mechanism.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2).support(1, 1, "6000000");
    mechanism.load(1, 1, 1, 1, 2, 2, -1000.0);
    femtest::solve(models[m++], mechanism);
    ModelText noLoads;
    noLoads.node(1, 0, 0).node(2, 1000, 0).member(1, 1, 2).support(1, 1, "6111111");
    femtest::solve(models[m++], noLoads);
    // Past the check, a member and a node left without equations.
    ModelText selfCoupled = base();
    selfCoupled.raw(701, "1;2;2;6000001");
    const auto selfCoupledText = selfCoupled.lines();
    models[m].LoadText("", &selfCoupledText, 1);
    models[m++].SolveChecked();

    std::set<int> rows;
    for (const auto& model : models) {
        for (const auto& line : model.messageText.Lines()) {
            int group = 0;
            if (CSVTiedosto::ParseHeader(line, group))
                continue;
            const int row = fem::MessageTextRow(line);
            EXPECT_GT(row, 0) << "no English row for \"" << line << "\"";
            rows.insert(row);
        }
        for (const auto& english : fem::EnglishMessages(model.messageText, shippedTexts())) {
            EXPECT_EQ(english.find("NO TEXT"), std::string::npos);
            EXPECT_EQ(english.find('#'), std::string::npos) << english;
        }
    }
    // Not provoked here: a system too large for the memory (33), nothing
    // to solve once the check passed (34), displacements that are not
    // finite (36).
    for (int r = 1; r <= fem::MessageTextRows; ++r)
        if (r != 33 && r != 34 && r != 36) {
            EXPECT_EQ(rows.count(r), 1u) << "no case writes message " << r;
        }
}

} // namespace
