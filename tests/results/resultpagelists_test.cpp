// The results page's two lists: the kinds on offer for the loads, and the
// envelope, deflection limits, combinations or load cases of a kind.
#include "ResultPageLists.h"
#include "resultsfixture.h"

#include <gtest/gtest.h>

using namespace resultstest;

namespace {

// A member with one load in the given direction code.
struct Page : Project {
    // Builds on the base fixture, which has already emptied the working-set combinations, so a
    // test that needs some adds its own.
    explicit Page(int direction = 2, double pitch = 0.0)
    {
        Member(4000.0, {{0.0}, {4000.0}});
        // Has to follow Member, which sets the pitch back to 0.
        p->geometry.pitchAngle = pitch;
        KuormaVektori& loads = p->workingLoads;
        loads.Clear();
        loads.loadCases.Clear();
        // The order matters: kind 201 lists the cases by name in this order, so Dead is entry 0
        // and Snow entry 1.
        loads.AddLoadCase("Dead", 0, 0.0, 0.0, 0.0);
        loads.AddLoadCase("Snow", 2, 0.7, 0.5, 0.2);
        loads.AddLoad("q", 0, LoadLine, direction, LocationAlongMember, 0, -2.0, -2.0, 0.0, LoadEndAtMemberEnd);
    }
    std::vector<double> Codes() const
    {
        const auto& v = p->resultPage.resultPageValues;
        return {v.begin(), v.end()};
    }
};

// Codes returns the whole table behind the list, so the expected codes are filled up to its 20
// places with zeros. Five kinds become five codes and fifteen zeros, and a stale code left behind
// the last kind fails the comparison.
std::vector<double> Padded(std::vector<double> codes)
{
    codes.resize(20, 0.0);
    return codes;
}

TEST(ResultPageLists, KindsOnOfferFollowTheLoads)
{
    struct Case {
        const char* what;
        int direction;
        double pitch;
        std::vector<double> codes;
    };
    const Case cases[] = {
        {"loads in the plane", 2, 0.0, {3, 5, 8, 101, 201}},
        {"a load along the member", 1, 0.0, {3, 5, 4, 8, 101, 201}},
        {"a pitched member", 2, 10.0, {3, 5, 4, 8, 101, 201}},
        {"a load across the plane", -3, 0.0, {3, 5, 8, 2, 6, 9, 101, 201}},
        {"a moment across the plane", 5, 0.0, {3, 5, 8, 2, 6, 9, 101, 201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(c.direction, c.pitch);
        ResultList list;
        EXPECT_EQ(FillResultKindCombo(list, *page), 0);
        EXPECT_EQ(page.Codes(), Padded(c.codes));
        // Stops the test here on a mismatch, because items[0] and back() need a list that is not
        // empty.
        ASSERT_EQ(list.items.size(), c.codes.size());
        EXPECT_EQ(list.items[0], page->vocabulary.GetText(361, 1));
        EXPECT_EQ(list.items.back(), page->vocabulary.GetText(361, 9));
        EXPECT_EQ(list.selected, 0);  // none chosen yet: the first, Mz
        EXPECT_EQ(page->resultPage.resultsPageCombination, 3);
    }
}

TEST(ResultPageLists, StoredKindIsChosenOrFallsBackToMz)
{
    struct Case {
        int direction;
        int stored;
        int kind;
        int selected;
    };
    // The expected selection is the position of the kind among those on offer. Direction -3 offers
    // 3, 5, 8, 2, 6, 9, 101, 201, so 9 is at 5 and 2 at 3; direction 2 offers 3, 5, 8, 101, 201,
    // so 201 is at 4 while 2, 4, 6 and 9 are absent and fall back to 3 at 0. A stored 0 must fall
    // back too, although the unused places of the table hold zeros.
    const Case cases[] = {
        {-3, 9, 9, 5},  {-3, 2, 2, 3},  {2, 2, 3, 0},    {2, 6, 3, 0}, {2, 9, 3, 0},
        {2, 201, 201, 4}, {2, 0, 3, 0}, {2, 4, 3, 0},    {2, -1, 3, 0},
    };
    for (const Case& c : cases) {
        // A new page for each case, since filling the list writes the chosen kind back into the
        // page.
        Page page(c.direction);
        page->resultPage.resultsPageCombination = c.stored;
        ResultList list;
        FillResultKindCombo(list, *page);
        EXPECT_EQ(page->resultPage.resultsPageCombination, c.kind) << c.stored;
        EXPECT_EQ(list.selected, c.selected) << c.stored;
    }
}

// Combinations 1, 2, 3 in group 0 and 4 in group 1, a serviceability one
// between 1 and 2 taking its number though force kinds do not list it.
TEST(ResultPageLists, CombinationsAreNumberedWithinTheirGroup)
{
    Page page;
    KuormaYhdVektori& c = page->workingLoads.combinations;
    c.Clear();
    const int types[] = {DesignUltimate, DesignServiceability, DesignUltimate, DesignUltimate, DesignUltimate};
    // The label shows the stored group plus one, then the place within that group counted over
    // both design types. Index 2 is third in group 0 and reads 1/3; index 4 is first in group 1
    // and reads 2/1.
    const int groups[] = {0, 0, 0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        c.AddCombination(i, types[i], groups[i]);
        c.AddFactor(i, 0, 1.0);
    }
    ResultList list;
    page->resultPage.resultsPageCombination = 3;
    FillResultCaseCombo(list, *page);
    EXPECT_EQ(list.items, (std::vector<std::string>{"Envelope of the ULS combinations", "Combination 1/1 (ULS)",
                                                     "Combination 1/3 (ULS)", "Combination 1/4 (ULS)",
                                                     "Combination 2/1 (ULS)"}));
    // Kind 101 lists both design types, so 1/2 appears here. The list object is reused, so each
    // fill has to replace the earlier entries.
    page->resultPage.resultsPageCombination = 101;
    FillResultCaseCombo(list, *page);
    EXPECT_EQ(list.items, (std::vector<std::string>{"Reactions: envelope of the ULS combinations",
                                                     "Reactions: envelope of the SLS combinations",
                                                     "Combination 1/1 (ULS)", "Combination 1/2 (SLS)",
                                                     "Combination 1/3 (ULS)", "Combination 1/4 (ULS)",
                                                     "Combination 2/1 (ULS)"}));
    // Without the summary entries only the combinations are listed.
    page->resultPage.resultsPageFlag = 0;
    page->resultPage.resultsPageCombination = 5;
    // Entry 3 is the last of the four ultimate combinations, 2/1, and is kept because it is in
    // range. With the envelope in front, the same entry would be 1/4.
    page->resultPage.resultsPageInteger = 3;
    FillResultCaseCombo(list, *page);
    EXPECT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0], "Combination 1/1 (ULS)");
    EXPECT_EQ(list.selected, 3);
}

TEST(ResultPageLists, DeflectionLimitsLoadCasesAndEmptyLists)
{
    Page page;
    Qelvektori& limits = page->coldSettings.allowedDeflections;
    limits.Clear();
    limits.AddRowFromText("15;300;20");
    limits.AddRowFromText("2;250;0");
    page->resultPage.resultsPageCombination = 8;
    page->resultPage.resultsPageInteger = 7;  // beyond the list: the first
    ResultList list;
    FillResultCaseCombo(list, *page);
    // Id 15: group 2 (frequent), quantity 5 (c4 - c1, the instantaneous
    // deflection of the permanent loads); id 2: group 1, quantity 2 (c2, the
    // final deflection of the variable loads).
    EXPECT_EQ(list.items,
              (std::vector<std::string>{"Deflection: instantaneous deflection of the permanent loads in y (frequent)",
                                        "Deflection: final deflection of the variable loads in y (characteristic)"}));
    EXPECT_EQ(list.selected, 0);
    // The corrected entry is stored as well, so page and list agree after the fill.
    EXPECT_EQ(page->resultPage.resultsPageInteger, 0);

    page->resultPage.resultsPageCombination = 201;
    page->resultPage.resultsPageInteger = 1;
    FillResultCaseCombo(list, *page);
    EXPECT_EQ(list.items, (std::vector<std::string>{"Dead", "Snow"}));
    EXPECT_EQ(list.selected, 1);

    // No ultimate combination and no summary entries: nothing to choose.
    page->workingLoads.combinations.Clear();
    page->resultPage.resultsPageFlag = 0;
    // Both limits are still in the settings, yet kind 8 comes out empty: with the summary entries
    // off they are not listed.
    for (int kind : {3, 8}) {
        page->resultPage.resultsPageCombination = kind;
        FillResultCaseCombo(list, *page);
        EXPECT_TRUE(list.items.empty()) << kind;
        EXPECT_EQ(list.selected, -1);
        // An empty list replaces the stored entry, 1 from the load cases above, with -1, so no old
        // index stays behind.
        EXPECT_EQ(page->resultPage.resultsPageInteger, -1);
    }
}

TEST(ResultPageLists, DiagramOrPictureAndOtherCodeVersions)
{
    Page page;
    for (int kind : {3, 8, 9, 101, 201}) {
        page->resultPage.resultsPageCombination = kind;
        EXPECT_EQ(IsDiagramResultKind(*page), kind < 100 ? 1 : 0) << kind;
    }
    page->designCodeVersion = 3;
    // The loop left kind 201, which is no diagram under either version. Kind 3 gave 1 above, so
    // the 0 expected below comes from the code version.
    page->resultPage.resultsPageCombination = 3;
    ResultList list;
    // A marker entry: it survives only if neither fill clears or adds to the list, which the
    // return value 0 alone would not show.
    list.items = {"kept"};
    EXPECT_EQ(FillResultKindCombo(list, *page), 0);
    EXPECT_EQ(FillResultCaseCombo(list, *page), 0);
    EXPECT_EQ(IsDiagramResultKind(*page), 0);
    EXPECT_EQ(list.items, std::vector<std::string>{"kept"});
}

} // namespace
