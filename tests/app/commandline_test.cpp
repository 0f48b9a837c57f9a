/*
 * Checks, by tables of example command lines, how a program's mode arguments are told apart from
 * the window library's options and turned into start-up fields. One table feeds argument pairs
 * straight to ParseCommandLine. Two more set the display variables, build an argument vector and
 * pass it to ReadWindowOptions, whose result depends on both. The last of these reads its own
 * result again, so the environment has to stay in force across the two reads. LeadingInteger is
 * checked by itself at the end.
 */
#include "CommandLine.h"
#include "WindowDisplay.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One argument pair and the four fields it must give. Rows are brace-initialised by position, so a
// new field or a changed order means going through the whole table.
struct LineCase {
    const char* arg1;
    const char* arg2;
    // 0 stands both for "not given" and for a given zero: "fileautom" and "fileautom0" both expect
    // worker 0.
    int automationMode, fileCallNumber, workerNumber, dataFolderIndex;
};

class CommandLineModes : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineModes, SetTheAutomationFields)
{
    const LineCase& c = GetParam();
    StartupModes m = ParseCommandLine(c.arg1, c.arg2);
    EXPECT_EQ(m.automationMode, c.automationMode);
    EXPECT_EQ(m.fileCallNumber, c.fileCallNumber);
    EXPECT_EQ(m.workerNumber, c.workerNumber);
    EXPECT_EQ(m.dataFolderIndex, c.dataFolderIndex);
}

// The mode word matches without regard to case and may have more text after it, but not be cut
// short: "ClipBoardXYZ" is the clipboard mode, "clip" is none. "fileautom3" with "1" gives
// automation mode 1, file call 1, worker 3 and data folder 1, while the 7 of "clipboard7" sets no
// worker. The second argument counts only beside a mode: "model.s01" with "2" leaves folder 0. It
// is read as a leading integer, so "4x" gives 4 and "x12" gives 0.
INSTANTIATE_TEST_SUITE_P(
    App, CommandLineModes,
    ::testing::Values(LineCase{"", "", 0, 0, 0, 0},
                      LineCase{"CLIPBOARD", "2", 1, 0, 0, 2},
                      LineCase{"ClipBoardXYZ", "", 1, 0, 0, 0},
                      LineCase{"clipboard7", " -3", 1, 0, 0, -3},
                      LineCase{"fileautom3", "1", 1, 1, 3, 1},
                      LineCase{"fileautom", "", 1, 1, 0, 0},
                      LineCase{"fileautom0", "", 1, 1, 0, 0},
                      LineCase{"FileAutomX", "4x", 1, 1, 0, 4},
                      LineCase{"clipboard", "x12", 1, 0, 0, 0},
                      LineCase{"cli", "2", 0, 0, 0, 0},
                      LineCase{"clip", "2", 0, 0, 0, 0},
                      LineCase{"model.s01", "2", 0, 0, 0, 0},
                      LineCase{"directshow", "", 0, 0, 0, 0}));

// The programs' own arguments are those the window library leaves them:
// its options are its own wherever they stand (before the mode too), in
// the order of its parts (the platform's first, then the X11 platform's
// where it tries X11, then its own), and the last -platform counts. Each
// line is what the window library of the build leaves (a QApplication made
// on the same command line).
TEST(CommandLine, TheWindowLibrarysOptionsAreNotTheProgramsArguments)
{
    using Arguments = std::vector<std::string>;
    const std::nullopt_t none = std::nullopt;
    // Goes into DISPLAY to make X11 a possible choice. No row expects it back, because the display
    // that is read out is the one named by -display, and stays empty without that option.
    const std::optional<std::string> display = ":85";
    const struct {
        const char* what;
        // An unset variable and an empty one are different inputs here, so these are optionals:
        // one row sets the Wayland display to "" and still has -display taken.
        std::optional<std::string> qpa, display, wayland;
        // Both lists go without the program name, which is added when the argument vector is
        // built. In the row {"-style", "-platform", "minimal", "x"} the platform's part first
        // takes "-platform minimal"; that brings "x" next to "-style", which then takes it as its
        // value, and nothing is left.
        Arguments given, left;
        // The platform is the whole text as given, so "xcb;offscreen" is not cut to its first
        // entry. With no platform named anywhere it is empty, yet QT_QPA_PLATFORM is still told as
        // its source.
        std::string platform, namedBy, xDisplay;
    } cases[] = {
        {"-platform before the mode", "xcb", none, none, {"-platform", "offscreen", "fileautom"}, {"fileautom"},
         "offscreen", "the command line's -platform", ""},
        {"the last -platform counts", "xcb", none, none,
         {"fileautom", "-platform", "minimal", "-platform", "offscreen", "2"}, {"fileautom", "2"}, "offscreen",
         "the command line's -platform", ""},
        {"--platform", "offscreen", none, none, {"--platform", "minimal", "model.s01"}, {"model.s01"}, "minimal",
         "the command line's --platform", ""},
        {"the library's own options", "offscreen", none, none,
         {"-style", "fusion", "-style=windows", "--reverse", "-stylesheet", "a.css", "-session", "s", "-plugin", "p",
          "-qmljsdebugger=port:1", "-widgetcount", "-qdevel", "-testability", "clipboard", "3"},
         {"clipboard", "3"}, "offscreen", "QT_QPA_PLATFORM", ""},
        {"the platform's options", "offscreen", none, none,
         {"-qwindowgeometry", "9x9", "-qwindowtitle", "t", "-qwindowicon", "i", "-platformtheme", "t",
          "-platformpluginpath", "/p", "fileautom"},
         {"fileautom"}, "offscreen", "QT_QPA_PLATFORM", ""},
        {"the X11 platform's options, not on X11", "offscreen", display, none,
         {"-display", ":9", "-geometry", "1x1", "-name", "n", "-nograb", "fileautom"},
         {"-display", ":9", "-geometry", "1x1", "-name", "n", "-nograb", "fileautom"}, "offscreen",
         "QT_QPA_PLATFORM", ""},
        {"last without a value", "offscreen", none, none, {"fileautom", "-style", "-platform"}, {"fileautom", "-style"},
         "offscreen", "QT_QPA_PLATFORM", ""},
        {"the platform's part reads first", "offscreen", none, none, {"-style", "-platform", "minimal", "x"}, {},
         "minimal", "the command line's -platform", ""},
        {"no option of the library's", "offscreen", none, none, {"-PLATFORM", "minimal", "---platform", "-", "--"},
         {"-PLATFORM", "minimal", "---platform", "-", "--"}, "offscreen", "QT_QPA_PLATFORM", ""},
        {"the X11 platform's options on X11", none, display, none,
         {"-display", ":5", "-geometry", "1x1", "-title", "t", "-icon", "i", "-name", "n", "-visual", "1", "-nograb",
          "-dograb", "--display", ":6", "fileautom"},
         {"fileautom"}, "", "QT_QPA_PLATFORM", ":6"},
        {"-geometry before X11 is named", none, display, none,
         {"-platform", "offscreen", "-geometry", "1x1", "-platform", "xcb", "-display", ":7", "x"},
         {"-geometry", "1x1", "x"}, "xcb", "the command line's -platform", ":7"},
        {"-display standing last", none, display, none, {"x", "-display"}, {"x", "-display"}, "", "QT_QPA_PLATFORM",
         ""},
        {"an empty Wayland display", none, display, "", {"-geometry", "1x1", "-display", ":5", "x"},
         {"-geometry", "1x1", "x"}, "", "QT_QPA_PLATFORM", ":5"},
        {"X11 first of a list", "xcb;offscreen", display, none, {"-display", ":5", "x"}, {"x"}, "xcb;offscreen",
         "QT_QPA_PLATFORM", ":5"},
        {"X11 after offscreen", "offscreen;xcb", display, none, {"-display", ":5", "x"}, {"-display", ":5", "x"},
         "offscreen;xcb", "QT_QPA_PLATFORM", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The session type is unset in every row, since one inherited from the desktop running the
        // test could change whether X11 is chosen.
        testutil::Environment environment{
            {"QT_QPA_PLATFORM", c.qpa}, {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}, {"XDG_SESSION_TYPE", none}};
        testutil::Arguments argv("veltrano", c.given);
        const windowdisplay::WindowOptions read = windowdisplay::ReadWindowOptions(argv.Count(), argv.Values());
        EXPECT_EQ(read.arguments, c.left);
        EXPECT_EQ(read.platform, c.platform);
        EXPECT_EQ(read.platformNamedBy, c.namedBy);
        EXPECT_EQ(read.display, c.xDisplay);
    }
}

// A start anew on offscreen reads its command line as the first start read
// the one it was given: the same program's arguments, the platform's
// options that set something, the platform offscreen. An option of the
// platform's left without its value, a -platform given more than once, a
// value that looks like an option or one of a later part's options
// standing where the parts read differently change nothing, and the line
// of a start anew is its own line anew (it never starts anew again).
TEST(CommandLine, AStartAnewOnOffscreenReadsTheCommandLineAsTheFirstStart)
{
    using Arguments = std::vector<std::string>;
    const std::nullopt_t none = std::nullopt;
    const struct {
        const char* what;
        std::optional<std::string> qpa;
        // The line for the new start, again without the program name. In the last row "-title t"
        // stands while xcb is in force and is dropped as an X11 option, but "-title u" follows
        // "-platform linuxfb" and is the program's own.
        Arguments given, anew;
    } cases[] = {
        {"-platform last", "linuxfb", {"fileautom", "-platform"}, {"-platform", "offscreen", "fileautom"}},
        {"--platform last", "eglfs", {"fileautom", "--platform"}, {"-platform", "offscreen", "fileautom"}},
        {"-qwindowtitle last", "linuxfb", {"fileautom", "-qwindowtitle"}, {"-platform", "offscreen", "fileautom"}},
        {"-platformpluginpath last", "linuxfb", {"fileautom", "2", "-platformpluginpath"},
         {"-platform", "offscreen", "fileautom", "2"}},
        {"-platform repeated", none, {"-platform", "eglfs", "fileautom", "--platform", "linuxfb"},
         {"-platform", "offscreen", "fileautom"}},
        {"a value that is an option", "linuxfb", {"-qwindowtitle", "-platform", "fileautom"},
         {"-qwindowtitle", "-platform", "-platform", "offscreen", "fileautom"}},
        {"the platform's options kept", "minimalegl",
         {"fileautom", "-platformpluginpath", "/p", "-qwindowgeometry", "9x9", "--platformtheme", "t"},
         {"-platformpluginpath", "/p", "-qwindowgeometry", "9x9", "--platformtheme", "t", "-platform", "offscreen",
          "fileautom"}},
        {"a later part's option left last", "linuxfb", {"fileautom", "-style", "-platform"},
         {"-platform", "offscreen", "fileautom", "-style"}},
        {"later parts read in their order", "linuxfb", {"-session", "-qmljsdebugger", "fileautom", "-plugin"},
         {"-platform", "offscreen", "-session", "-qmljsdebugger", "fileautom", "-plugin"}},
        {"the X11 platform's options after X11", "xcb", {"-title", "t", "-platform", "linuxfb", "-title", "u", "x"},
         {"-platform", "offscreen", "-title", "u", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives to the end of the loop body, so the second read still meets the first platform
        // name. With xcb still set, "-platform offscreen" has to stand before "-title u", or the
        // X11 part could take that title.
        testutil::Environment environment{
            {"QT_QPA_PLATFORM", c.qpa}, {"DISPLAY", none}, {"WAYLAND_DISPLAY", none}, {"XDG_SESSION_TYPE", none}};
        testutil::Arguments argv("veltrano-window", c.given);
        const windowdisplay::WindowOptions first = windowdisplay::ReadWindowOptions(argv.Count(), argv.Values());
        EXPECT_EQ(first.onOffscreen, c.anew);
        testutil::Arguments again("veltrano-window", first.onOffscreen);
        const windowdisplay::WindowOptions anew = windowdisplay::ReadWindowOptions(again.Count(), again.Values());
        // Compared with the first read instead of a list in the table: {"fileautom", "-platform"}
        // must come down to {"fileautom"} both times.
        EXPECT_EQ(anew.arguments, first.arguments);
        // The command line must win here, as QT_QPA_PLATFORM still names another platform or none.
        EXPECT_EQ(anew.platform, "offscreen");
        EXPECT_EQ(anew.onOffscreen, first.onOffscreen);
    }
}

// Leading blanks and one sign are passed over before the digits. A sign with no digit after it
// gives 0, and a number too large for an int stops at the largest int instead of wrapping round.
TEST(CommandLine, LeadingIntegerStopsAtTheFirstNonDigit)
{
    EXPECT_EQ(LeadingInteger("  +12abc"), 12);
    EXPECT_EQ(LeadingInteger("-"), 0);
    EXPECT_EQ(LeadingInteger("99999999999"), 2147483647);
}

} // namespace
