/*
 * Checks how message boxes and file dialogs get their answers, with the scripted dialogs and the
 * real Qt ones. An answer comes from the script or a click, from the box's default in automation
 * mode, or from the way out that changes nothing once the program is asked to end. The last test
 * covers the current services, which outlive a single test and so must be put back after use.
 */
#include "Headless.h"
#include "QtPlatform.h"
#include "qtapp.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

using namespace platform;

// A set of buttons, the default asked for and the answer that must come back. The test of the
// request to end uses it too; there the expected answer is that of the closed box, not the
// default.
struct DefaultCase {
    Buttons buttons;
    int requested;
    int expected;
};

class DefaultAnswers : public ::testing::TestWithParam<DefaultCase> {};

// The requested default counts only if the box has that button; otherwise OK or Yes is taken.
// Cancel asked for on a Yes/No box thus gives Yes.
TEST_P(DefaultAnswers, AreOneOfTheButtons)
{
    MessageRequest request{"c", "t", Icon::Question, GetParam().buttons, GetParam().requested};
    EXPECT_EQ(Dialogs::DefaultAnswer(request), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Platform, DefaultAnswers,
                         ::testing::Values(DefaultCase{Buttons::Ok, AnswerNo, AnswerOk},
                                           DefaultCase{Buttons::OkCancel, 0, AnswerOk},
                                           DefaultCase{Buttons::OkCancel, AnswerCancel, AnswerCancel},
                                           DefaultCase{Buttons::YesNo, 0, AnswerYes},
                                           DefaultCase{Buttons::YesNo, AnswerNo, AnswerNo},
                                           DefaultCase{Buttons::YesNo, AnswerCancel, AnswerYes},
                                           DefaultCase{Buttons::YesNoCancel, AnswerCancel, AnswerCancel}));

TEST(ScriptedDialogs, AnswerInOrderThenByDefault)
{
    ScriptedDialogs dialogs;
    // Two answers for three boxes: the first two are used up in order, even Cancel against a
    // default of Yes, and the third box falls back to its default.
    dialogs.answers = {AnswerNo, AnswerCancel};
    dialogs.files = {"/tmp/a.s01", ""};
    EXPECT_FALSE(dialogs.Ask("Save", "Save the changes?"));
    EXPECT_EQ(dialogs.Message({"Close", "Really?", Icon::Warning, Buttons::YesNoCancel, AnswerYes}), AnswerCancel);
    EXPECT_TRUE(dialogs.Ask("Again", "Once more?"));
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text, "Save the changes?");
    EXPECT_EQ(dialogs.messages[1].icon, Icon::Warning);

    std::string path = "unchanged";
    EXPECT_TRUE(dialogs.ChooseOpenFile({"Open", "/tmp", "", "Input files (*.s01)", ""}, path));
    EXPECT_EQ(path, "/tmp/a.s01");
    // Neither this dialog nor the next yields a file, so path keeps the value from the first; the
    // requests are recorded all the same.
    EXPECT_FALSE(dialogs.ChooseSaveFile({"Save", "", "", "", "s01"}, path));
    EXPECT_FALSE(dialogs.ChooseOpenFile({"Open", "", "", "", ""}, path));
    EXPECT_EQ(path, "/tmp/a.s01");
    EXPECT_EQ(dialogs.fileRequests.size(), 3u);
}

TEST(ScriptedDialogs, AutomationModeShowsNothingAndGivesDefaults)
{
    ScriptedDialogs dialogs;
    dialogs.answers = {AnswerNo};
    dialogs.files = {"/tmp/x"};
    // From here on the calls neither use up the script nor enter messages or fileRequests. They
    // are noted in suppressed, a box as its caption, a colon and its text.
    dialogs.SetAutomationMode(true);
    EXPECT_TRUE(dialogs.Ask("Q", "Go on?"));
    EXPECT_FALSE(dialogs.Ask("Q", "Delete?", false));
    std::string path;
    EXPECT_FALSE(dialogs.ChooseSaveFile({"Save", "", "", "", ""}, path));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(dialogs.answers.size(), 1u) << "the script is kept for later";
    ASSERT_EQ(dialogs.suppressed.size(), 3u);
    EXPECT_EQ(dialogs.suppressed[0], "Q: Go on?");
}

// Once the program is asked to end, no box or file dialog opens and nobody
// is waited for: each box gets the answer of the box closed by its frame,
// the way out that changes nothing (OK, No, Cancel), whatever its default,
// and no file is chosen.
TEST(ScriptedDialogs, ARequestToEndShowsNothingAndAnswersAsTheBoxClosed)
{
    ScriptedDialogs dialogs;
    // Yes is the expected answer in none of the four cases, so a box answered from the script
    // would show.
    dialogs.answers = {AnswerYes, AnswerYes, AnswerYes, AnswerYes};
    dialogs.files = {"/tmp/x", "/tmp/y"};
    // A named object, so that it lives to the end of the test and covers the file dialogs as well.
    const testutil::StopRequestAt request(1);
    const DefaultCase cases[] = {{Buttons::Ok, AnswerOk, AnswerOk},
                                 {Buttons::OkCancel, AnswerOk, AnswerCancel},
                                 {Buttons::YesNo, AnswerYes, AnswerNo},
                                 {Buttons::YesNoCancel, AnswerYes, AnswerCancel}};
    for (const auto& c : cases)
        EXPECT_EQ(dialogs.Message({"Q", "Go on?", Icon::Question, c.buttons, c.requested}), c.expected);
    std::string path = "unchanged";
    EXPECT_FALSE(dialogs.ChooseOpenFile({"Open", "", "", "", ""}, path));
    EXPECT_FALSE(dialogs.ChooseSaveFile({"Save", "", "", "", ""}, path));
    EXPECT_EQ(path, "unchanged");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(dialogs.answers.size(), 4u);
}

TEST(QtDialogs, AutomationModeNeverOpensABox)
{
    qtApp();
    QtDialogs dialogs;
    dialogs.SetAutomationMode(true);
    std::vector<std::string> log;
    dialogs.onSuppressed = [&](const std::string& t) { log.push_back(t); };
    // A shown box would block this test: it must come back at once.
    EXPECT_EQ(dialogs.Message({"File", "Cannot write", Icon::Error, Buttons::OkCancel, AnswerCancel}), AnswerCancel);
    std::string path;
    EXPECT_FALSE(dialogs.ChooseOpenFile({"Open", "", "", "", ""}, path));
    // One entry for the box and one for the file dialog.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || QApplication::activeModalWidget() == nullptr);
}

TEST(QtDialogs, AnInteractiveBoxReturnsTheClickedButton)
{
    qtApp();
    QtDialogs dialogs;
    // Plays the user: clicks "No" on the box once it is open.
    QTimer clicker;
    QString seenText;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seenText = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    // Started before the box is shown, because Message returns only once the box is closed. The
    // timer repeats, so a tick that finds no box yet is simply followed by another.
    clicker.start(10);
    // Should the click never come, the box is closed anyway after 5 s.
    QTimer::singleShot(5000, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    // The default is Yes, so the answer No shows that the default did not decide.
    EXPECT_EQ(dialogs.Message({"Question", "Save the model?", Icon::Question, Buttons::YesNo, AnswerYes}), AnswerNo);
    EXPECT_EQ(seenText, QString("Save the model?"));
}

TEST(Services, HeadlessUntilInstalled)
{
    // Expects that no services are installed at this point, so a test that installs some has to
    // take them back.
    const Services& headless = Current();
    ASSERT_NE(headless.dialogs, nullptr);
    ASSERT_NE(headless.clipboard, nullptr);
    ASSERT_NE(headless.launcher, nullptr);
    EXPECT_TRUE(headless.dialogs->Ask("Q", "Default?"));
    auto timer = headless.makeTimer();
    EXPECT_NE(dynamic_cast<ManualTimer*>(timer.get()), nullptr);

    qtApp();
    {
        QtServices qt;
        qt.Install();
        EXPECT_EQ(Current().dialogs, &qt.dialogs);
        EXPECT_EQ(Current().clipboard, &qt.clipboard);
        auto qtTimer = Current().makeTimer();
        EXPECT_NE(dynamic_cast<QtTimer*>(qtTimer.get()), nullptr);
        // Done while qt still exists, since the current services point at its dialogs and
        // clipboard. An empty set brings the headless ones back.
        Install(Services{});
    }
    EXPECT_NE(dynamic_cast<ScriptedDialogs*>(Current().dialogs), nullptr);
}

} // namespace
