#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* arg1;
    const char* arg2;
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

TEST(CommandLine, LeadingIntegerStopsAtTheFirstNonDigit)
{
    EXPECT_EQ(LeadingInteger("  +12abc"), 12);
    EXPECT_EQ(LeadingInteger("-"), 0);
    EXPECT_EQ(LeadingInteger("99999999999"), 2147483647);
}

} // namespace
