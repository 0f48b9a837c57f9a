// The main window's decisions without a window: the way to the wizard or
// an assistant program, the start of an assistant program, the support
// click, the hanger library slot, the hanger picture's place and the sizes
// of the panels laid out in code.
#include "KieliSanasto.h"
#include "MainWindowRules.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

using namespace mainwindow;

namespace {

TEST(MainWindowRules, GeneratedLoadsAndButtonsLeadToTheWizardOrAProgram)
{
    struct Case {
        const char* what;
        NextStep step;
        NextStep expected;
    };
    const NextStep nothing{};
    const Case cases[] = {
        {"group 3, P622 1: wizard on group 3", GeneratedLoadStep(53, 1, 0), {NextStep::Wizard, 3}},
        {"group 9, P622 1", GeneratedLoadStep(59, 1, 1), {NextStep::Wizard, 9}},
        {"P622 2: quick-load program", GeneratedLoadStep(53, 2, 0), {NextStep::Assistant, 18}},
        {"P622 2 while polling: nothing", GeneratedLoadStep(53, 2, 1), nothing},
        {"P622 0: nothing", GeneratedLoadStep(53, 0, 0), nothing},
        {"a changed row is no refusal", GeneratedLoadStep(102, 1, 0), nothing},
        {"50 is no group", GeneratedLoadStep(50, 1, 0), nothing},
        {"quick loads 1, P622 1", QuickLoadStep(1, 1, 0), {NextStep::Wizard, 1}},
        {"quick loads 2, P622 1", QuickLoadStep(2, 1, 0), {NextStep::Wizard, 2}},
        {"quick loads 1, P622 2", QuickLoadStep(1, 2, 0), {NextStep::Assistant, 18}},
        {"quick loads 2, P622 2", QuickLoadStep(2, 2, 0), {NextStep::Assistant, 17}},
        {"quick loads 2, P622 2, polling", QuickLoadStep(2, 2, 1), nothing},
        {"wizard button P621 1", WizardButtonStep(1, 0), {NextStep::Wizard, 1}},
        {"wizard button P621 11", WizardButtonStep(11, 1), {NextStep::Wizard, 1}},
        {"wizard button P621 2", WizardButtonStep(2, 0), {NextStep::Assistant, 16}},
        {"wizard button P621 2, polling", WizardButtonStep(2, 1), nothing},
        {"wizard button P621 3", WizardButtonStep(3, 0), nothing},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.step == c.expected) << c.what;
}

KieliSanasto Words(const std::vector<std::string>& lines)
{
    KieliSanasto words;
    words.LoadTextsFromLines(lines);
    return words;
}

TEST(MainWindowRules, AnAssistantProgramStartsInItsFolderWithTheCallNumbersAppended)
{
    const std::set<std::string> files = {"/opt/v/assistant/helper", "/opt/v/pm/manager"};
    auto exists = [&](const std::string& path) { return files.count(path) > 0; };

    // Row 3 ends in a blank, so the numbers become an argument of their own.
    const KieliSanasto three = Words({"[ ==== 14 ==== ]", "assistant\\helper.exe", "assistant", "--from veltrano "});
    const AssistantLaunch a = PlanAssistantProgram(three, 14, "/opt/v", 1, 4, 1, exists);
    ASSERT_TRUE(a.start);
    EXPECT_EQ(a.program, "/opt/v/assistant/helper.exe");
    EXPECT_EQ(a.workingFolder, "/opt/v/assistant");
    EXPECT_EQ(a.parameters, "--from veltrano 1,4,1");
    EXPECT_FALSE(a.hasCaption);

    // A fourth row is the caption; without a blank the numbers join row 3.
    const KieliSanasto four = Words({"[ ==== 16 ==== ]", "assistant/helper", "assistant", "-n", "Structure wizard"});
    const AssistantLaunch b = PlanAssistantProgram(four, 16, "/opt/v", 5, 0, 2, exists);
    ASSERT_TRUE(b.start);
    EXPECT_EQ(b.parameters, "-n5,0,2");
    EXPECT_TRUE(b.hasCaption);
    EXPECT_EQ(b.caption, "Structure wizard");

    // Fewer than two rows, or a program that is not there: nothing starts.
    EXPECT_FALSE(PlanAssistantProgram(Words({"[ ==== 14 ==== ]", "assistant/helper"}), 14, "/opt/v", 1, 0, 1, exists)
                     .start);
    EXPECT_FALSE(PlanAssistantProgram(three, 17, "/opt/v", 1, 0, 1, exists).start);
    EXPECT_FALSE(PlanAssistantProgram(Words({"[ ==== 14 ==== ]", "gone", "x", "y"}), 14, "/opt/v", 1, 0, 1, exists)
                     .start);

    const AssistantLaunch pm = PlanProjectManager(Words({"[ ==== 15 ==== ]", "pm/manager", "pm"}), "/opt/v", exists);
    ASSERT_TRUE(pm.start);
    EXPECT_EQ(pm.program, "/opt/v/pm/manager");
    EXPECT_EQ(pm.workingFolder, "/opt/v/pm");
    EXPECT_TRUE(pm.parameters.empty());
}

TEST(MainWindowRules, ASupportClickAsksOnlyAtTheEndsOfALeaningMember)
{
    struct Case {
        int support, count;
        double width;
        bool everySupport;
        double pitch;
        int question;
    };
    const Case cases[] = {
        {1, 3, 0.0, false, 0.0, 8},     // hanger support: give it a bearing
        {1, 3, 45.0, false, 0.0, 3},    // bearing: make it a hanger support
        {3, 3, 100.0, false, 30.0, 3},  // the last support too
        {2, 3, 0.0, false, 0.0, 0},     // an inner support asks nothing
        {2, 3, 0.0, true, 0.0, 8},      // unless every support may hang (P381 > 0)
        {1, 3, 0.0, false, 90.0, 0},    // a vertical member
        {0, 3, 0.0, false, 0.0, 0},     // no support chosen
        {4, 3, 0.0, true, 0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SupportClickQuestion(c.support, c.count, c.width, c.everySupport, c.pitch), c.question)
            << "support " << c.support << " width " << c.width << " pitch " << c.pitch;
}

TEST(MainWindowRules, AChosenHangerFileTakesItsOwnSlotAFreeOneOrTheFirst)
{
    const std::array<std::string, 5> files = {"/d/a.h04", "", "/d/c.h04", "", ""};
    auto used = [](std::set<int> slots) { return [slots](int e) { return slots.count(e) > 0; }; };
    EXPECT_EQ(ChooseHangerSlot(files, "/d/c.h04", true, used({0, 1, 2, 3, 4})), 2);  // already loaded
    EXPECT_EQ(ChooseHangerSlot(files, "/d/new.h04", true, used({0, 2})), 1);         // first unused
    EXPECT_EQ(ChooseHangerSlot(files, "/d/new.h04", true, used({0, 1, 2, 3, 4})), 0);  // all in use
    EXPECT_EQ(ChooseHangerSlot(files, "/d/c.h04", false, used({})), 0);  // no support: always slot 0
}

TEST(MainWindowRules, AHangerPictureFillsItsFrameCentred)
{
    struct Case {
        int w, h, frameW, frameH;
        PicturePlace expected;
    };
    const Case cases[] = {
        // f = min(400 / 100, 400 / 50) = 4: 400 x 200; top (402 - 202) / 2 = 100;
        // the width fills the frame, so left 1.
        {100, 50, 402, 402, {true, 1, 100, 400, 200}},
        // A small picture grows: f = min(100 / 10, 50 / 10) = 5: 50 x 50, left (102 - 52) / 2.
        {10, 10, 102, 52, {true, 25, 1, 50, 50}},
        // A broken file has no size: hidden.
        {0, 0, 402, 402, {false, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PicturePlace p = FitHangerPicture(c.w, c.h, c.frameW, c.frameH);
        EXPECT_EQ(p.shown, c.expected.shown) << c.w << "x" << c.h;
        if (!c.expected.shown)
            continue;
        EXPECT_EQ(p.left, c.expected.left);
        EXPECT_EQ(p.top, c.expected.top);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.height, c.expected.height);
    }
}

TEST(MainWindowRules, PanelSizes)
{
    // Status bar: v = W - 450, at most 600, taken above 350.
    EXPECT_EQ(StatusPanelWidth(1000), 550);
    EXPECT_EQ(StatusPanelWidth(1200), 600);
    EXPECT_EQ(StatusPanelWidth(780), -1);  // v = 330
    // Material picture: its height + 5, at least 100; none: 1.
    EXPECT_EQ(MaterialPanelHeight(60), 100);
    EXPECT_EQ(MaterialPanelHeight(150), 155);
    EXPECT_EQ(MaterialPanelHeight(-1), 1);
    // Quick-load buttons: (200 - 2 x 4 - 4) / 2 = 94 each side by side, the
    // second at 4 + 94 + 4 = 102; the loads button below spans 200 - 8 = 192.
    QuickLoadButtons q;
    ASSERT_TRUE(LayOutQuickLoadButtons(200, 4, q));
    EXPECT_EQ(q.halfWidth, 94);
    EXPECT_EQ(q.secondLeft, 102);
    EXPECT_EQ(q.fullWidth, 192);
    EXPECT_FALSE(LayOutQuickLoadButtons(50, 4, q));
    // The logo needs 300 pixels, and room beside the buttons with 40 to
    // spare: 300 + 190 + 40 = 530.
    EXPECT_TRUE(TopBarShowsLogo(600, 300, 190));
    EXPECT_TRUE(TopBarShowsLogo(530, 300, 190));
    EXPECT_FALSE(TopBarShowsLogo(529, 300, 190));
    EXPECT_FALSE(TopBarShowsLogo(299, 10, 10));
    // The default window: a 1,000 pixel bar, the 188 pixel logo and seven
    // buttons of 68 pixels with their gaps (about 600): 600 + 188 + 40 = 828.
    EXPECT_TRUE(TopBarShowsLogo(1000, 600, 188));
}

} // namespace

// A text too wide for its room ends at the last whole word that fits with
// the mark; here every character is 10 pixels wide and the mark 1 character.
TEST(MainWindowRules, LongTextEndsAtAWholeWord)
{
    const auto width = [](const std::string& piece) { return static_cast<int>(piece.size()) * 10; };
    struct Case {
        const char* text;
        int room;
        std::size_t shown;
    };
    const Case cases[] = {
        {"Find the largest span", 210, 21},  // fits whole
        {"Find the largest span", 200, 16},  // "Find the largest" + mark = 170
        {"Find the largest span", 169, 8},   // "Find the" + mark = 90
        {"Find  the largest", 60, 4},        // two blanks end one word
        {"Unbreakable", 50, 0},              // not even the first word
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeWordsThatFit(c.text, c.room, "~", width), c.shown) << c.text << " in " << c.room;
}

// The results header keeps its axis picture only with room for the total's
// text, the picture, 44 pixels and its buttons: 300 + 60 + 44 + 80 = 484.
TEST(MainWindowRules, ResultsHeaderShowsItsAxisPictureOnlyWithRoom)
{
    struct Case {
        int header, text, picture, others;
        bool shown;
    };
    const Case cases[] = {
        {484, 300, 60, 80, true}, {483, 300, 60, 80, false}, {1000, 300, 60, 80, true}, {404, 300, 60, 0, true},
        {403, 300, 60, 0, false}, {0, 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainwindow::ResultsHeaderShowsAxes(c.header, c.text, c.picture, c.others), c.shown)
            << c.header << " " << c.text << " " << c.picture << " " << c.others;
}
