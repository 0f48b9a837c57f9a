// The loads and combinations window, the load-case and combination dialogs,
// the load-model choice, the combination defaults and the working-set
// editor, driven through their controllers on a copy of the shipped data
// folder, with scripted answers to every question.
#include "CombinationDefaults.h"
#include "CombinationTerms.h"
#include "DataFolderCheck.h"
#include "Headless.h"
#include "KuormaVektori.h"
#include "QELPUU_data.h"
#include "Qelkryptaus.h"
#include "TKTjaKYFRM.h"
#include "TKYuusiFRM.h"
#include "TLoadCaseFRM.h"
#include "TLoadCombFRM.h"
#include "TLoadValintaFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

namespace {

struct LoadWindows : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        KuormaVektori& loads = p->projectLoads;
        loads.loadCases.Clear();
        loads.combinations.Clear();
        loads.Clear();
        loads.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
        loads.AddLoadCase("Imposed", 2, 0.7, 0.5, 0.3);
        loads.AddLoadCase("Snow", 3, 0.5, 0.2, 0.0);
        p->structureType = 4;
    }

    KuormaVektori& Loads() { return p->projectLoads; }
    KuormaYhdVektori& Table() { return p->projectLoads.combinations; }
    std::string T(int g, int r) const { return p->vocabulary.GetText(g, r); }

    // Reliability class RC3 with K on: K = 1.1 (line 3 of material group 3),
    // T = 1.0, E = -1.0.
    void ReliabilityOn()
    {
        p->settings.SetOrAdd(423, 1.0);
        p->settings.SetOrAdd(424, 1.0);
        p->settings.SetOrAdd(425, -1.0);
        p->settings.SetOrAdd(6, 1.0);
        p->materials.gammaColumn = 3;
    }

    // Combinations of the given types, each with factor 1.0 on G.
    void Combinations(const std::vector<int>& types)
    {
        for (std::size_t i = 0; i < types.size(); ++i) {
            Table().AddCombination(static_cast<int>(i), types[i], 1);
            Table().AddFactor(static_cast<int>(i), 0, 1.0 + 0.1 * static_cast<double>(i), 0);
        }
    }

    // Every row of the combination table as its line.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        const KuormaYhdVektori& t = p->projectLoads.combinations;
        for (int r = 0; r < t.rowCount; ++r) {
            std::string line;
            t.FormatRow(r, &line);
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> CaseLines() const
    {
        std::vector<std::string> out;
        const Qelvektori& t = p->projectLoads.loadCases;
        for (int r = 0; r < t.rowCount; ++r) {
            std::string line;
            t.FormatRow(r, &line);
            out.push_back(line);
        }
        return out;
    }
};

// ---------------------------------------------------------------------------
// Formula terms and type texts

TEST_F(LoadWindows, FormulaTermsShowKPsiAndSigns)
{
    ReliabilityOn();
    const ReliabilityFactor k = ReliabilityFactor::Of(*p);
    ASSERT_TRUE(k.on);
    ASSERT_DOUBLE_EQ(k.K, 1.1);
    struct Case {
        int type;
        std::vector<std::tuple<int, double, int>> rows;  // load case, stored factor, psi selector
        const char* formula;
    } cases[] = {
        // 1.65 / 1.1 = 1.50 > T: K in front, psi0 of Imposed 0.70
        {1, {{1, 1.65, 1}}, "1.10*1.50*0.70*Imposed"},
        // 0.90 / 1.1 < T = 1.0: shown as stored
        {1, {{0, 0.90, 0}}, "0.90*G"},
        // serviceability and fire combinations are never scaled
        {2, {{1, 1.65, 1}}, "1.65*0.70*Imposed"},
        {11, {{1, 1.65, 0}}, "1.65*Imposed"},
        // negative first factor keeps its sign; a later negative one shows " - "
        {2, {{0, -1.0, 0}, {1, 1.0, 2}, {2, -0.5, 3}}, "-1.00*G + 1.00*0.50*Imposed - 0.50*0.00*Snow"},
        // a zero factor and a load case out of range drop out
        {2, {{0, 0.0, 0}, {7, 1.0, 0}}, ""},
    };
    for (const auto& c : cases) {
        Table().Clear();
        Table().AddCombination(0, c.type, 1);
        for (const auto& [a, f, s] : c.rows)
            Table().AddFactor(0, a, f, s);
        EXPECT_EQ(editing::CombinationFormula(Loads(), 0, k), c.formula) << c.formula;
    }
    // Setting 6 = 2 (the reliability class hidden) and a K of 0 from the
    // material file each switch the factor off.
    p->settings.SetOrAdd(6, 2.0);
    EXPECT_FALSE(ReliabilityFactor::Of(*p).on);
    p->settings.SetOrAdd(6, 1.0);
    p->settings.SetOrAdd(423, 0.5);
    EXPECT_FALSE(ReliabilityFactor::Of(*p).on);
    p->settings.SetOrAdd(423, 1.0);
    p->materials.Table().SetRow(3, 3, "0");
    EXPECT_FALSE(ReliabilityFactor::Of(*p).on);
    Table().Clear();
    Table().AddCombination(0, 1, 1);
    Table().AddFactor(0, 1, 1.65, 0);
    EXPECT_EQ(editing::CombinationFormula(Loads(), 0, ReliabilityFactor::Of(*p)), "1.65*Imposed");
}

TEST_F(LoadWindows, TypeTextsFollowTypeAndGroup)
{
    const struct {
        int type, group, textGroup, textRow;
    } cases[] = {
        {1, 0, 843, 1}, {-1, 1, 843, 1}, {2, 1, 843, 2}, {2, 4, 843, 5}, {2, 5, 843, 7},
        {3, 1, 843, 7}, {11, 1, 846, 1}, {-12, 3, 846, 4}, {12, 0, 843, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editing::CombinationTypeText(p->vocabulary, c.type, c.group), T(c.textGroup, c.textRow))
            << c.type << " " << c.group;
        EXPECT_NE(T(c.textGroup, c.textRow), KieliSanasto::NoText);
    }
}

// ---------------------------------------------------------------------------
// The combination dialog

TEST_F(LoadWindows, UltimateFactorsCarryKAndReopenAsEntered)
{
    ReliabilityOn();
    struct Case {
        int entry;      // type entry of the dialog (1 ULS, 2 SLS group 1, 6 fire ULS)
        const char* entered;
        double stored;
    } cases[] = {
        {1, "1.50", 1.65},  // 1.50 > T = 1.0: 1.50 x 1.1 = 1.65
        {1, "0.90", 0.90},  // 0.90 <= T: unchanged
        {2, "1.50", 1.50},
        {6, "1.50", 1.50},
    };
    p->settings.SetOrAdd(581, 1.0);
    for (const auto& c : cases) {
        Table().Clear();
        TLoadCombFRM d(*p, -1, -1, &dialogs);
        d.FormShow();
        d.typeIndex = d.entryItem[static_cast<std::size_t>(c.entry)];
        ASSERT_GE(d.typeIndex, 0);
        d.StringGrid1Click(2);  // Imposed
        d.ComboBox2Change(c.entered);
        d.ComboBox3Change(1);   // psi0
        ASSERT_TRUE(d.OKbuttonClick());
        EXPECT_DOUBLE_EQ(Table().GetFactor(0, 1), c.stored) << c.entry << " " << c.entered;
        EXPECT_EQ(Table().GetPsiSelector(0, 1), 1);

        TLoadCombFRM again(*p, -1, 0, &dialogs);
        again.FormShow();
        again.StringGrid1Click(2);
        EXPECT_EQ(again.factorText, c.entered);
        EXPECT_EQ(again.grid[2][1], c.entered);
    }
    // The window shows the ultimate 1.65 as K times 1.50 with psi0.
    Table().Clear();
    Table().AddCombination(0, 1, 1);
    Table().AddFactor(0, 1, 1.65, 1);
    TKYuusiFRM w(*p, &dialogs);
    w.FormShow();
    EXPECT_EQ(w.combinationRows[0][2], "1.10*1.50*0.70*Imposed");
    EXPECT_EQ(w.memo.at(1), "1.10*1.50*0.70*Imposed");
}

TEST_F(LoadWindows, FactorBoxRefusalsLeaveTheFactorAsItWas)
{
    TLoadCombFRM d(*p, -1, -1, &dialogs);
    d.FormShow();
    EXPECT_EQ(d.factorItems, (std::vector<std::string>{"--", "0.90", "1.00", "1.10", "1.15", "1.35", "1.50"}));
    d.StringGrid1Click(1);
    d.factorText = "100";
    d.ComboBox2Exit();
    EXPECT_DOUBLE_EQ(d.factors[0], 100.0);
    EXPECT_TRUE(dialogs.messages.empty());
    const std::pair<const char*, const char*> refusals[] = {
        {"100.01", ": 100.01 is above the largest allowed value, 100."},
        {"-1", ": -1 is below the smallest allowed value, 0."},
        {"abc", ": \"abc\" is not a number; allowed are numbers from 0 to 100."},
        {"nan", ": \"nan\" is not a number; allowed are numbers from 0 to 100."},
    };
    for (const auto& [bad, says] : refusals) {
        d.factorText = bad;
        d.ComboBox2Exit();
        EXPECT_DOUBLE_EQ(d.factors[0], 100.0) << bad;
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().text, T(881, 7) + says);
        EXPECT_EQ(dialogs.messages.back().caption, T(400, 1));
    }
    d.factorText = "1,35";
    d.ComboBox2Exit();
    EXPECT_DOUBLE_EQ(d.factors[0], 1.35);

    // "--" hides the psi box and clears the selector.
    d.ComboBox3Change(2);
    EXPECT_TRUE(d.psiVisible);
    EXPECT_EQ(d.psiSelectors[0], 2.0);
    EXPECT_EQ(d.grid[1][2], "1.00" + T(884, 2));
    d.ComboBox2Change("--");
    EXPECT_FALSE(d.psiVisible);
    EXPECT_EQ(d.psiSelectors[0], 0.0);
    EXPECT_EQ(d.grid[1][2], "--");
    // The psi box offers exactly psi0..psi2.
    d.ComboBox2Change("1.0");
    ASSERT_EQ(d.psiItems.size(), 4u);
    EXPECT_EQ(d.psiItems[1], "1.00" + T(884, 1));
}

TEST_F(LoadWindows, AllFactorsZeroWritesNothing)
{
    Combinations({1, 2});
    const auto before = Lines();
    TLoadCombFRM d(*p, -1, -1, &dialogs);
    d.FormShow();
    EXPECT_FALSE(d.OKbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, T(883, 1));
    EXPECT_NE(T(883, 1), KieliSanasto::NoText);
    EXPECT_EQ(Lines(), before);
}

TEST_F(LoadWindows, InsertedAfterTheSecondOfFiveTakesIndexTwo)
{
    Combinations({1, 1, 2, 2, 2});
    TKYuusiFRM w(*p, &dialogs);
    w.runCombinationDialog = [](TLoadCombFRM& d) {
        d.StringGrid1Click(3);
        d.ComboBox2Change("1.50");
        return d.OKbuttonClick();
    };
    w.FormShow();
    w.YhdistelmatSGClick(2);
    w.KYlisaaClick();
    ASSERT_EQ(Table().CountCombinations(-1), 6);
    // the new one is index 2 (Snow 1.5); the former third to fifth follow
    EXPECT_DOUBLE_EQ(Table().GetFactor(2, 2), 1.5);
    EXPECT_DOUBLE_EQ(Table().GetFactor(3, 0), 1.2);
    EXPECT_DOUBLE_EQ(Table().GetFactor(5, 0), 1.4);
    int h = 0;
    for (int r = 0; r < Table().rowCount; ++r) {
        if (Table().IsHeader(r))
            h = Table().GetInt(r, 0) + 1;
        EXPECT_EQ(std::string(Table().GetText(r, 0)), "LC" + std::to_string(h));
        EXPECT_EQ(Table().GetInt(r, 0), h - 1);
    }
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(w.combinationRows[static_cast<std::size_t>(c)][0], std::to_string(c + 1));
}

TEST_F(LoadWindows, TypeEntriesAndKeptTypes)
{
    // Fire entries come with P581 truncated non-zero, in the filter and the list alike.
    for (double p581 : {0.0, 1.0, 2.7}) {
        p->settings.SetOrAdd(581, p581);
        TLoadCombFRM d(*p, -1, -1, &dialogs);
        d.FormShow();
        TKYuusiFRM w(*p, &dialogs);
        w.FormShow();
        const bool fire = p581 >= 1.0;
        EXPECT_EQ(d.entryItem[6] >= 0, fire) << p581;
        EXPECT_EQ(d.entryItem[7] >= 0, fire) << p581;
        EXPECT_EQ(w.filterItems.size(), fire ? 5u : 3u) << p581;
        EXPECT_GE(d.entryItem[11], 0);
        for (const auto& item : d.typeItems)
            EXPECT_NE(item, KieliSanasto::NoText);
    }
    // A combination whose entry is not offered keeps its type and group;
    // an "other" combination opens on its own entry and stays type 3.
    p->settings.SetOrAdd(581, 0.0);
    p->modelFile.flagTable.SetRow(2, nullptr, nullptr, std::vector<int>(10, 0));
    const struct {
        int type, group;
        bool selected;
    } cases[] = {{12, 2, false}, {11, 1, false}, {2, 3, false}, {2, 7, false}, {3, 1, true}, {-3, 2, true}};
    for (const auto& c : cases) {
        Table().Clear();
        Table().AddCombination(0, c.type, c.group);
        Table().AddFactor(0, 0, 1.0, 0);
        TLoadCombFRM d(*p, -1, 0, &dialogs);
        d.FormShow();
        EXPECT_EQ(d.typeIndex >= 0, c.selected) << c.type;
        ASSERT_TRUE(d.OKbuttonClick());
        EXPECT_EQ(Table().GetInt(0, 1), std::abs(c.type)) << c.type;
        EXPECT_EQ(Table().GetInt(0, 2), c.group) << c.type;
    }
}

// ---------------------------------------------------------------------------
// The window

TEST_F(LoadWindows, FilterAddressesTheNthCombinationOfItsType)
{
    Combinations({2, 1, 3, 1, 1});
    TKYuusiFRM w(*p, &dialogs);
    w.FormShow();
    ASSERT_EQ(w.combinationRows.size(), 5u);
    EXPECT_EQ(w.combinationRows[2][3], T(843, 7));
    w.CombtypeCBChange(1);
    ASSERT_EQ(w.combinationRows.size(), 3u);
    EXPECT_EQ(w.CombinationOfRow(2), 3);
    EXPECT_EQ(w.combinationRows[1][0], "4");
    w.CombtypeCBChange(4 - 2);
    EXPECT_EQ(w.CombinationOfRow(1), 0);
    EXPECT_EQ(w.CombinationOfRow(2), -1);

    // Two double clicks in column 1 switch combination 4 off and on again.
    w.CombtypeCBChange(1);
    const auto before = Lines();
    const std::string typeText = w.combinationRows[1][3];
    w.YhdistelmatSGDblClick(2, 1);
    EXPECT_EQ(Table().GetInt(Table().HeaderRow(3), 1), -1);
    EXPECT_EQ(w.combinationRows[1][1], T(843, 9));
    EXPECT_EQ(w.combinationRows[1][3], typeText);
    w.YhdistelmatSGDblClick(2, 1);
    EXPECT_EQ(w.combinationRows[1][1], T(843, 8));
    EXPECT_EQ(Lines(), before);

    // A filter with no match shows one empty row.
    w.CombtypeCBChange(2 + 1);
    EXPECT_EQ(w.combinationRows.size(), 1u);
}

TEST_F(LoadWindows, RemovingALoadCaseAsksAndDropsEmptiedCombinations)
{
    // LC1: G + Imposed, LC2: Imposed only, LC3: G
    Table().AddCombination(0, 1, 1);
    Table().AddFactor(0, 0, 1.35, 0);
    Table().AddFactor(0, 1, 1.5, 1);
    Table().AddCombination(1, 2, 1);
    Table().AddFactor(1, 1, 1.0, 0);
    Table().AddCombination(2, 2, 1);
    Table().AddFactor(2, 0, 1.0, 0);
    Loads().AddLoad("q", 1, LoadLine, 2, LocationAlongMember, 0, -1.0, -1.0, 0.0, LoadEndAtMemberEnd);
    Loads().AddLoad("s", 2, LoadLine, 2, LocationAlongMember, 0, -1.0, -1.0, 0.0, LoadEndAtMemberEnd);
    TKYuusiFRM w(*p, &dialogs);
    w.FormShow();
    w.currentCaseRow = 2;  // Imposed

    const auto before = Lines();
    dialogs.answers = {platform::AnswerNo};
    w.KTpoistaClick();
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(Loads().loadCases.rowCount, 3);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, T(844, 4));
    EXPECT_EQ(dialogs.messages[0].caption, T(844, 1));

    dialogs.answers = {platform::AnswerYes};
    w.KTpoistaClick();
    EXPECT_EQ(Loads().loadCases.rowCount, 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"LC1;0;1;1;0.000;0.000", "LC1;0;0;0;1.350;0.000",
                                                 "LC2;1;2;1;0.000;0.000", "LC2;1;0;0;1.000;0.000"}));
    // the snow load moved down to case 1
    ASSERT_EQ(Loads().rowCount, 1);
    EXPECT_EQ(Loads().GetInt(0, LoadCaseCol), 1);
    EXPECT_EQ(w.caseRows.size(), 2u);
    EXPECT_EQ(w.caseRows[1][0], "Snow");
}

TEST_F(LoadWindows, RemovingACombinationAsksFirst)
{
    Combinations({1, 2, 2});
    TKYuusiFRM w(*p, &dialogs);
    w.FormShow();
    w.YhdistelmatSGClick(1);
    const auto before = Lines();
    dialogs.answers = {platform::AnswerNo};
    w.KYpoistaClick();
    EXPECT_EQ(Lines(), before);
    dialogs.answers = {platform::AnswerYes};
    w.KYpoistaClick();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"LC1;0;2;1;0.000;0.000", "LC1;0;0;0;1.100;0.000",
                                                 "LC2;1;2;1;0.000;0.000", "LC2;1;0;0;1.200;0.000"}));
    EXPECT_EQ(dialogs.messages[0].text, T(844, 2));
}

TEST_F(LoadWindows, ButtonsFollowStructureTypeAndRights)
{
    const struct {
        int structureType, superuser;
        double p361;
        bool caseButtons, combinationButtons, instruction, save;
    } cases[] = {
        {4, 0, 1.0, true, true, false, false},
        {4, 1, 1.0, true, true, false, true},
        {4, 0, 0.0, false, false, true, false},
        {1, 0, 1.0, false, false, true, false},
        {1, 1, 1.0, false, true, false, true},
    };
    for (const auto& c : cases) {
        p->structureType = c.structureType;
        p->markers.superuserMode = c.superuser;
        p->settings.SetOrAdd(361, c.p361);
        TKYuusiFRM w(*p, &dialogs);
        w.FormShow();
        EXPECT_EQ(w.caseButtonsVisible, c.caseButtons) << c.structureType << c.superuser;
        EXPECT_EQ(w.combinationButtonsVisible, c.combinationButtons) << c.structureType << c.superuser;
        EXPECT_EQ(w.instructionVisible, c.instruction) << c.structureType << c.superuser;
        EXPECT_EQ(w.saveDefaultsVisible, c.save) << c.structureType << c.superuser;
        EXPECT_EQ(w.loadModelVisible, c.caseButtons);
    }
    // Without rights double clicks do nothing.
    Combinations({1});
    p->structureType = 1;
    p->markers.superuserMode = 0;
    TKYuusiFRM w(*p, &dialogs);
    w.FormShow();
    const auto before = Lines();
    w.YhdistelmatSGDblClick(1, 1);
    EXPECT_EQ(Lines(), before);
}

// ---------------------------------------------------------------------------
// The load-case dialog

TEST_F(LoadWindows, LoadCaseDialogChecksNameMovabilityAndType)
{
    const auto& types = Loads().loadTypes;
    ASSERT_GE(types.rowCount, 2);
    {
        TLoadCaseFRM d(*p, -1, &dialogs);
        d.FormShow();
        // Three cases: a new one is offered as the fourth.
        EXPECT_EQ(d.name, T(861, 2) + " 4");
        EXPECT_EQ(T(861, 2), "Load case");
        EXPECT_EQ(d.caption, T(861, 1));
        d.loadTypeIndex = 1;
        d.movability1 = "50,5";
        ASSERT_TRUE(d.OKbuttonClick());
    }
    ASSERT_EQ(Loads().loadCases.rowCount, 4);
    // 50,5 is read as 50.5; the type brings its duration class and psi values
    EXPECT_DOUBLE_EQ(Loads().loadCases.GetReal(3, LoadCaseReal::MovableUltimate), 50.5);
    EXPECT_DOUBLE_EQ(Loads().loadCases.GetReal(3, LoadCaseReal::MovableServiceability), 100.0);
    EXPECT_EQ(Loads().loadCases.GetInt(3, LoadCaseInt::Source), 1);
    EXPECT_EQ(Loads().loadCases.GetInt(3, LoadCaseInt::DurationClass), types.GetInt(1, 0));
    EXPECT_DOUBLE_EQ(Loads().loadCases.GetReal(3, LoadCaseReal::Psi0), types.GetReal(1, 0));
    EXPECT_DOUBLE_EQ(Loads().loadCases.GetReal(3, LoadCaseReal::Psi2), types.GetReal(1, 2));

    const auto before = CaseLines();
    const struct {
        const char* name;
        const char* m1;
        const char* m2;
        int type;
        int textGroup, textRow;
        const char* says = "";  // after the field's label, for a refused number
    } refused[] = {
        {"Load case 4", "100.0", "100.0", 0, 461, 1},  // the name just given
        {" ", "100.0", "100.0", 0, 861, 6},
        {"", "100.0", "100.0", 0, 861, 6},
        {"A;B", "100.0", "100.0", 0, 861, 10},  // a field separator of the input file
        {"A\nB", "100.0", "100.0", 0, 861, 10},
        {"New", "100.5", "0.0", 0, 861, 8, ": 100.5 is above the largest allowed value, 100."},
        {"New", "-1", "0.0", 0, 861, 8, ": -1 is below the smallest allowed value, 0."},
        {"New", "0.0", "inf", 0, 861, 9, ": \"inf\" is not a number; allowed are numbers from 0 to 100."},
        {"New", "0.0", "100.0", -1, 861, 7},    // no load type
    };
    for (const auto& r : refused) {
        dialogs.messages.clear();
        TLoadCaseFRM d(*p, -1, &dialogs);
        d.FormShow();
        d.name = r.name;
        d.movability1 = r.m1;
        d.movability2 = r.m2;
        d.loadTypeIndex = r.type;
        EXPECT_FALSE(d.OKbuttonClick()) << r.name << r.m1 << r.m2;
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // A name another case has is named with its field.
        const std::string named = r.textGroup == 461 ? "\n" + T(861, 6) + ": " + r.name : std::string(r.says);
        EXPECT_EQ(dialogs.messages[0].text, T(r.textGroup, r.textRow) + named);
        EXPECT_NE(T(r.textGroup, r.textRow), KieliSanasto::NoText);
        EXPECT_EQ(CaseLines(), before);
    }
    // Changing a case keeps its own name; names differing in case are different.
    TLoadCaseFRM d(*p, 1, &dialogs);
    d.FormShow();
    EXPECT_EQ(d.caption, T(861, 2));
    EXPECT_EQ(d.name, "Imposed");
    EXPECT_TRUE(d.OKbuttonClick());
    d.name = "g";
    EXPECT_TRUE(d.OKbuttonClick());
    // The offered name skips a number that a case is already called by.
    d.name = "Load case 5";
    EXPECT_TRUE(d.OKbuttonClick());
    TLoadCaseFRM next(*p, -1, &dialogs);
    next.FormShow();
    EXPECT_EQ(next.name, "Load case 6");
    EXPECT_TRUE(next.OKbuttonClick());
}

// ---------------------------------------------------------------------------
// The load-model choice

struct LoadModels : LoadWindows {
    void WriteModels(const std::vector<std::string>& extraLines = {})
    {
        std::string text =
            "[ ==== 11 ==== ]\nFirst model\nSecond model\n"
            "[ ==== 301 ==== ]\nA;0;-1;-1;-1;0;1;1;1;0;0;0;0;0;0;0\n"
            "[ ==== 401 ==== ]\nLC1;0;1;1;0.000;0.000\nLC1;0;0;0;1.000;0.000\n"
            "[ ==== 302 ==== ]\nD;0;0;-1;-1;0;1;1;1;0;0;0;0;0;0;0\nL;2;1;-1;-1;0;0.7;0.5;0.3;100;100;0;0;0;0;0\n";
        for (const auto& line : extraLines)
            text += line + "\n";
        text += "[ ==== 402 ==== ]\nLC1;0;1;1;0.000;0.000\nLC1;0;0;0;1.350;0.000\nLC1;0;0;1;1.500;1.000\n"
                "LC1;0;0;5;1.500;1.000\nLC2;1;2;1;0.000;0.000\nLC2;1;0;1;1.000;2.000\n";
        dir.write("EC5_EN/loadmodels.dat", text);
    }
};

TEST_F(LoadModels, SecondModelReadsGroups302And402)
{
    WriteModels();
    Loads().AddLoad("q", 1, LoadLine, 2, LocationAlongMember, 0, -1.0, -1.0, 0.0, LoadEndAtMemberEnd);
    TLoadValintaFRM d(*p, &dialogs);
    d.FormShow();
    ASSERT_EQ(d.modelNames, (std::vector<std::string>{"First model", "Second model"}));
    d.selected = 1;
    ASSERT_TRUE(d.OKbuttonClick());
    EXPECT_EQ(CaseLines(), (std::vector<std::string>{
                               "D;0;0;-1;-1;0;1.000;1.000;1.000;0.000;0.000;0.000;0.000;0.000;0.000;0.000",
                               "L;2;1;-1;-1;0;0.700;0.500;0.300;100.000;100.000;0.000;0.000;0.000;0.000;0.000"}));
    // the factor row of the missing case 5 is dropped and reported
    EXPECT_EQ(Lines(), (std::vector<std::string>{"LC1;0;1;1;0.000;0.000", "LC1;0;0;0;1.350;0.000",
                                                 "LC1;0;0;1;1.500;1.000", "LC2;1;2;1;0.000;0.000",
                                                 "LC2;1;0;1;1.000;2.000"}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("group 402 line 4"), std::string::npos);
    EXPECT_EQ(Loads().rowCount, 1);
}

TEST_F(LoadModels, LoadsBeyondTheNewCasesAreDeletedOnlyOnYes)
{
    WriteModels({"X;abc;0;-1;-1;0;1;1;1;0;0;0;0;0;0;0"});
    Table().AddCombination(0, 1, 1);
    Table().AddFactor(0, 2, 1.5, 0);
    Loads().AddLoad("g", 0, LoadLine, 2, LocationAlongMember, 0, -1.0, -1.0, 0.0, LoadEndAtMemberEnd);
    Loads().AddLoad("s", 2, LoadLine, 2, LocationAlongMember, 0, -2.0, -2.0, 0.0, LoadEndAtMemberEnd);
    const auto cases = CaseLines();
    const auto combinations = Lines();
    TLoadValintaFRM d(*p, &dialogs);
    d.FormShow();
    d.selected = 1;
    dialogs.answers = {platform::AnswerNo};
    EXPECT_FALSE(d.OKbuttonClick());
    EXPECT_EQ(CaseLines(), cases);
    EXPECT_EQ(Lines(), combinations);
    EXPECT_EQ(Loads().rowCount, 2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find(T(845, 6)), std::string::npos);

    dialogs.answers = {platform::AnswerYes};
    EXPECT_TRUE(d.OKbuttonClick());
    ASSERT_EQ(Loads().rowCount, 1);
    EXPECT_EQ(std::string(Loads().GetText(0, 0)), "g");
    EXPECT_EQ(Loads().loadCases.rowCount, 2);
    // the unparsed line is named in the report
    EXPECT_NE(dialogs.messages.back().text.find(T(845, 7)), std::string::npos);
    EXPECT_NE(dialogs.messages.back().text.find("group 302 line 3"), std::string::npos);

    // Cancel (no OK) and a missing file leave everything.
    std::filesystem::remove(dir.file("EC5_EN/loadmodels.dat"));
    TLoadValintaFRM none(*p, &dialogs);
    none.FormShow();
    EXPECT_TRUE(none.modelNames.empty());
    const auto kept = Lines();
    EXPECT_TRUE(none.OKbuttonClick());
    EXPECT_EQ(Lines(), kept);
}

// ---------------------------------------------------------------------------
// The combination defaults file

TEST_F(LoadWindows, SuperuserStoresTheDefaultsOfTheStructureType)
{
    p->structureType = 1;
    p->markers.superuserMode = 1;
    const std::string path = dir.file("EC5_EN/default_floor.dat");
    ASSERT_TRUE(textfile::exists(path));
    // The floor's load cases 0 to 2 in an ultimate and a serviceability
    // combination, a fire combination, and one switched off; leave(c)
    // leaves combination c out.
    const auto fill = [this](int leave) {
        struct Factor {
            int loadCase;
            double factor;
            int psi;
        };
        const std::vector<std::pair<int, std::vector<Factor>>> combinations = {
            {1, {{0, 1.35, 0}, {1, 1.35, 0}, {2, 1.5, 1}}},
            {2, {{0, 1.0, 0}, {1, 1.0, 0}, {2, 1.0, 0}}},
            {11, {{2, 1.0, 2}}},
            {-2, {{0, 1.0, 0}}},
        };
        Table().Clear();
        int n = 0;
        for (std::size_t c = 0; c < combinations.size(); ++c) {
            if (static_cast<int>(c) == leave)
                continue;
            Table().AddCombination(n, combinations[c].first, 1);
            for (const Factor& f : combinations[c].second)
                Table().AddFactor(n, f.loadCase, f.factor, f.psi);
            ++n;
        }
    };
    fill(-1);
    TKYuusiFRM w(*p, &dialogs);
    w.FormShow();
    EXPECT_TRUE(w.saveDefaultsVisible);
    w.tallennaKYClick();
    const std::string stored = "[ ==== 401 ==== ]\n"
                               "LC1;0;1;1;0.000;0.000\n"
                               "LC1;0;0;0;1.350;0.000\n"
                               "LC1;0;0;1;1.350;0.000\n"
                               "LC1;0;0;2;1.500;1.000\n"
                               "LC2;1;2;1;0.000;0.000\n"
                               "LC2;1;0;0;1.000;0.000\n"
                               "LC2;1;0;1;1.000;0.000\n"
                               "LC2;1;0;2;1.000;0.000\n"
                               "LC3;2;11;1;0.000;0.000\n"
                               "LC3;2;0;2;1.000;2.000\n"
                               "LC4;3;-2;1;0.000;0.000\n"
                               "LC4;3;0;0;1.000;0.000\n"
                               "[ ==== 999 ==== ]\n";
    EXPECT_EQ(testutil::readAll(path), stored);
    EXPECT_EQ(p->modelFile.DefaultFile(1)->GetRow(401, 4), "LC1;0;0;2;1.500;1.000");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
    // The start-up check takes the file written.
    EXPECT_TRUE(CheckDataFolder(*p).empty()) << CheckDataFolder(*p).front().problem;

    // Combinations that the start-up check would refuse in the defaults
    // file (the program would not start) are not saved as the defaults:
    // the superuser is told which file and why, and it stays.
    const struct {
        int leave;
        std::string why;
    } refused[] = {
        {2, "has no fire combination (design type 11); the file may have been cut short"},
        {0, "group 401: load case 0 (\"Self weight and permanent load\") is in no ultimate combination; the file may "
            "have been cut short"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.why);
        fill(r.leave);
        dialogs.messages.clear();
        w.tallennaKYClick();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "The combinations were not saved as the defaults: the defaults file \"" +
                                                path + "\" would hold what the program does not start with (" + r.why +
                                                "). It is as it was.");
        EXPECT_EQ(testutil::readAll(path), stored);
    }
    fill(-1);
    dialogs.messages.clear();

    // A roof of variant 4 has no defaults file; nothing is written.
    p->structureType = 2;
    p->roofVariant = 4;
    EXPECT_EQ(editing::WriteCombinationDefaults(*p), editing::DefaultsWrite::NoFileForType);
    // A name with a folder part is refused, and the file stays.
    p->structureType = 1;
    const std::string written = testutil::readAll(path);
    p->modelFile.SetRow(103, 1, "../default_floor.dat");
    EXPECT_EQ(editing::WriteCombinationDefaults(*p), editing::DefaultsWrite::UnsafeName);
    EXPECT_EQ(testutil::readAll(path), written);
    p->modelFile.SetRow(103, 1, "default_floor.dat");

    // A read-only file stays as it is, and the superuser is told which and
    // why.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    w.tallennaKYClick();
    EXPECT_EQ(testutil::readAll(path), written);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(dialogs.messages[0].text, "The combination defaults file \"" + path +
                                            "\" could not be written (it is read-only, with the permissions "
                                            "r--r--r--, and a file made read-only is never written over); it is as "
                                            "it was.");
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    // A file read enciphered is written enciphered.
    p->modelFile.DefaultFile(1)->cipherFlag = 1;
    EXPECT_EQ(editing::WriteCombinationDefaults(*p), editing::DefaultsWrite::Written);
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(path, lines), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(Qelkryptaus::IsHeader(lines.front()));
    CSVTiedosto back;
    ASSERT_EQ(back.LoadFromFile(path), 0);
    EXPECT_EQ(back.cipherFlag, 1);
    EXPECT_EQ(back.GetRow(401, 4), "LC1;0;0;2;1.500;1.000");
    EXPECT_EQ(back.GetRowCount(999), 0);
    EXPECT_TRUE(back.HasGroup(999));
}

// ---------------------------------------------------------------------------
// The working-set editor

TEST_F(LoadWindows, EditorNeedsAnUltimateAndAServiceabilityCombination)
{
    KuormaYhdVektori& working = p->workingLoads.combinations;
    working.Clear();
    working.AddCombination(0, 1, 0);
    working.AddFactor(0, 0, 1.35);
    TKTjaKYFRM e(*p, &dialogs);
    e.FormShow();
    EXPECT_FALSE(e.FormCloseQuery());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, T(466, 1));
    EXPECT_NE(T(466, 1), KieliSanasto::NoText);
    working.AddCombination(1, 2, 0);
    EXPECT_TRUE(e.FormCloseQuery());

    // Items list active combinations only; each maps to its own index.
    working.AddCombination(2, 2, 0);
    working.SetRow(working.HeaderRow(1), nullptr, nullptr, std::vector<int>{1, -2, 0});
    e.ShowCombination(0, false);
    ASSERT_EQ(e.combinationItems.size(), 2u);
    EXPECT_EQ(e.CombinationOfItem(1), 2);
    e.KYnimiCBChange(1);
    EXPECT_EQ(e.combinationItem, 1);
    EXPECT_EQ(e.typeIndex, 1);
}

TEST_F(LoadWindows, EditorSavesFactorsAndOwnDisplacement)
{
    KuormaVektori& working = p->workingLoads;
    working.loadCases.Clear();
    working.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
    working.AddLoadCase("Q", 2, 0.7, 0.5, 0.3);
    working.combinations.Clear();
    working.combinations.AddCombination(0, 1, 0);
    working.combinations.AddFactor(0, 0, 1.35);
    TKTjaKYFRM e(*p, &dialogs);
    e.FormShow();
    EXPECT_EQ(e.presetTexts[6], "<- 1.50");
    e.PageControl1Change();
    e.LisaaNappi_KYClick();  // LC2, ultimate
    ASSERT_EQ(e.combinationItem, 1);
    e.KYmitoitustapaCBChange(1);  // serviceability
    e.RadioButton1Click(true);
    e.factorGrid[0][1] = "1.0";
    e.factorGrid[1][1] = "0";
    e.displacementText = "12";
    e.MuutaNappi_KYClick();
    const KuormaYhdVektori& t = working.combinations;
    const int h = t.HeaderRow(1);
    EXPECT_EQ(t.GetInt(h, CombinationInt::DesignType), 2);
    EXPECT_DOUBLE_EQ(t.GetReal(h, 0), -12.0);  // own allowed displacement 12 mm
    EXPECT_EQ(t.CountFactors(1), 1);
    EXPECT_EQ(e.displacementText, "12.00");

    // Refusals leave the combination as it was.
    const auto before = [&] {
        std::vector<std::string> lines;
        for (int r = 0; r < t.rowCount; ++r) {
            std::string line;
            t.FormatRow(r, &line);
            lines.push_back(line);
        }
        return lines;
    };
    const auto kept = before();
    const struct {
        const char* factor;
        const char* displacement;
        std::string message;
    } refused[] = {
        {"1001", "12", "G (" + p->materials.Table().GetRow(1, 1) + "): 1001 is above the largest allowed value, 1000."},
        {"1.0", "0", T(465, 1) + ": 0 is below the smallest allowed value, 0.001."},
    };
    for (const auto& r : refused) {
        dialogs.messages.clear();
        e.factorGrid[0][1] = r.factor;
        e.ownDisplacement = true;
        e.displacementText = r.displacement;
        e.MuutaNappi_KYClick();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, r.message);
        EXPECT_EQ(before(), kept);
    }
    // With another design-code version the presets are hidden.
    p->designCodeVersion = 5;
    TKTjaKYFRM other(*p, &dialogs);
    other.FormShow();
    for (const auto& text : other.presetTexts)
        EXPECT_EQ(text, "");
}

// The load-case page's quasi-permanent factor is the case's psi2, the share
// the creep of a deflection takes (EN 1995-1-1 2.3.2.2); editing it leaves
// psi0, psi1, the movable shares, the case's origin and every combination
// factor alone.
TEST_F(LoadWindows, EditorQuasiPermanentFactorIsPsi2)
{
    // A working set as the load splitting leaves it: imposed load of
    // category A (EN 1990 Table A1.1: psi0 0.7, psi1 0.5, psi2 0.3), made
    // from project case 1 as its part 2, movable 100 % / 100 %.
    KuormaVektori& working = p->workingLoads;
    working.loadCases.Clear();
    working.AddLoadCase("G", 0, 1.0, 1.0, 1.0);
    working.AddLoadCase("Q", 2, 0.7, 0.5, 0.3, 100.0, 100.0);
    working.loadCases.SetRow(1, nullptr, nullptr, std::vector<int>{2, 1, 2, 0, 0});
    working.combinations.Clear();
    working.combinations.AddCombination(0, DesignUltimate, 0);
    working.combinations.AddFactor(0, 0, 1.35);
    working.combinations.AddFactor(0, 1, 1.5);
    working.combinations.AddCombination(1, DesignServiceability, 1);
    working.combinations.AddFactor(1, 0, 1.0);
    working.combinations.AddFactor(1, 1, 0.3);
    // C24 (material row 4) in service class 1: kdef = 0.60 (EN 1995-1-1
    // Table 3.2); the creep factor of a case is its psi2 x kdef.
    p->sectionFamily = 1;
    p->materials.materialRow = 4;
    p->materials.serviceClass = 1;
    p->settings.SetOrAdd(61, 1.0);
    const double kdef = 0.6;
    EXPECT_NEAR(p->DurationFactor(-1, 1, 1, 0), 0.3 * kdef, 1e-12);  // 0.18

    TKTjaKYFRM e(*p, &dialogs);
    e.FormShow();
    ASSERT_TRUE(e.quasiPermanentVisible);
    e.KTlistaLBClick(1);
    EXPECT_EQ(e.quasiPermanentText, "0.30");

    const Qelvektori& cases = working.loadCases;
    const auto expectKept = [&](int k, double psi0, double psi1, int source, int part) {
        EXPECT_DOUBLE_EQ(cases.GetReal(k, LoadCaseReal::Psi0), psi0);
        EXPECT_DOUBLE_EQ(cases.GetReal(k, LoadCaseReal::Psi1), psi1);
        EXPECT_DOUBLE_EQ(cases.GetReal(k, LoadCaseReal::MovableUltimate), 100.0);
        EXPECT_DOUBLE_EQ(cases.GetReal(k, LoadCaseReal::MovableServiceability), 100.0);
        EXPECT_EQ(cases.GetInt(k, LoadCaseInt::Source), source);
        EXPECT_EQ(cases.GetInt(k, LoadCaseInt::Part), part);
    };
    // Category C (psi2 0.6) typed over the factor and saved with the class
    // changed to 1 (long term).
    e.quasiPermanentText = "0.6";
    e.durationIndex = 1;
    e.MuutaNappi_KTClick();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_DOUBLE_EQ(cases.GetReal(1, LoadCaseReal::Psi2), 0.6);
    EXPECT_EQ(cases.GetInt(1, LoadCaseInt::DurationClass), 1);
    expectKept(1, 0.7, 0.5, 1, 2);
    EXPECT_EQ(e.quasiPermanentText, "0.60");
    // Creep factor 0.6 x 0.60 = 0.36; the combination factors are the same.
    EXPECT_NEAR(p->DurationFactor(-1, 1, 1, 0), 0.6 * kdef, 1e-12);
    const struct {
        int combination, loadCase;
        double factor;
    } factors[] = {{0, 0, 1.35}, {0, 1, 1.5}, {1, 0, 1.0}, {1, 1, 0.3}};
    for (const auto& f : factors)
        EXPECT_DOUBLE_EQ(working.combinations.GetFactor(f.combination, f.loadCase), f.factor)
            << "LC" << f.combination + 1 << ", case " << f.loadCase;

    // A refused factor changes nothing.
    e.quasiPermanentText = "11";
    e.MuutaNappi_KTClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Quasi-permanent factor: 11 is above the largest allowed value, 10.");
    EXPECT_DOUBLE_EQ(cases.GetReal(1, LoadCaseReal::Psi2), 0.6);

    // A new case takes the typed factor as its psi2 (wind: 0).
    e.nameText = "W";
    e.quasiPermanentText = "0";
    e.durationIndex = 3;
    e.LisaaNappi_KTClick();
    ASSERT_EQ(cases.rowCount, 3);
    EXPECT_DOUBLE_EQ(cases.GetReal(2, LoadCaseReal::Psi2), 0.0);
    EXPECT_DOUBLE_EQ(p->DurationFactor(-1, 2, 1, 0), 0.0);
    EXPECT_EQ(e.quasiPermanentText, "0.00");

    // Saving the serviceability combination keeps the project combination
    // it came from (its group).
    e.PageControl1Change();
    e.KYnimiCBChange(1);
    ASSERT_EQ(e.CombinationOfItem(e.combinationItem), 1);
    e.MuutaNappi_KYClick();
    EXPECT_EQ(working.combinations.GetGroup(1), 1);
    EXPECT_DOUBLE_EQ(working.combinations.GetFactor(1, 1), 0.3);

    // Where the field is hidden (another design-code version) a save keeps
    // psi2 and a new case takes 1.0.
    p->designCodeVersion = 3;
    TKTjaKYFRM older(*p, &dialogs);
    older.FormShow();
    older.KTlistaLBClick(1);
    older.quasiPermanentText = "";
    older.MuutaNappi_KTClick();
    EXPECT_DOUBLE_EQ(cases.GetReal(1, LoadCaseReal::Psi2), 0.6);
    older.nameText = "S";
    older.LisaaNappi_KTClick();
    ASSERT_EQ(cases.rowCount, 4);
    EXPECT_DOUBLE_EQ(cases.GetReal(3, LoadCaseReal::Psi2), 1.0);
}

} // namespace
