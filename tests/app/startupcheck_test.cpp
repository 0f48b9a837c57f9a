// The answer to a call that a damaged data folder keeps from running.
#include "StartupCheck.h"

#include <gtest/gtest.h>

namespace {

// The answer keeps the header and the row after it, sets the next row to 2 whatever the call held,
// and leaves out group 21. Each message becomes one row, written at the end of every query group
// the call has.
TEST(StartupCheck, ErrorLinesGoIntoTheQueryGroupsOrAGroupOfTheirOwn)
{
    const std::vector<std::string> messages = {"EC5_EN/model001.dat: is missing."};
    const std::string line = "390\t=EC5_EN/model001.dat: is missing.";
    // In the first case, the row "1" that group 301 already holds stays ahead of the error row,
    // and 302 gets the same row. Without a query group, a 301 is made before 999; an empty call
    // gets the header too, with "0" below it.
    const struct {
        const char* what;
        std::vector<std::string> call;
        std::vector<std::string> answer;
    } cases[] = {
        {"two query groups",
         {"VELTRANO DATA EXCHANGE", "3", "1", "[ ==== 21 ==== ]", "501", "[ ==== 301 ==== ]", "1",
          "[ ==== 302 ==== ]", "[ ==== 999 ==== ]"},
         {"VELTRANO DATA EXCHANGE", "3", "2", "[ ==== 301 ==== ]", "1", line, "[ ==== 302 ==== ]", line,
          "[ ==== 999 ==== ]"}},
        {"no query group",
         {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 21 ==== ]", "501", "[ ==== 999 ==== ]"},
         {"VELTRANO DATA EXCHANGE", "1", "2", "[ ==== 301 ==== ]", line, "[ ==== 999 ==== ]"}},
        {"no call at all",
         {},
         {"VELTRANO DATA EXCHANGE", "0", "2", "[ ==== 301 ==== ]", line, "[ ==== 999 ==== ]"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(startupcheck::ErrorAnswer(c.call, messages), c.answer) << c.what;
}

// Bytes a reader takes as written pass; any other byte is named with its
// line, group and row.
TEST(StartupCheck, UnreadableBytesAreNamedWithLineGroupAndRow)
{
    const struct {
        std::vector<std::string> lines;
        const char* problem;  // "" for sound lines
    } cases[] = {
        {{"[ ==== 401 ==== ]", "LC1;0;1;0;0.000;0.000", "\tname \xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80;1"}, ""},
        {{"[ ==== 401 ==== ]", "// note", "LC1;0;1;0;0.000;0.000", std::string("LC2;1;0;2;\0" "1.5;0", 16)},
         "line 4 (group 401 row 2) holds a NUL byte (character code 0) at character 11"},
        {{"text", "a\rb"}, "line 2 holds the control character of code 13 at character 2"},
        {{"\x7f"}, "line 1 holds the control character of code 127 at character 1"},
        {{"[ ==== 5 ==== ]", "1;\xff"}, "line 2 (group 5 row 1) holds a byte of code 255 that is no UTF-8 text"},
        {{"x\xc3"}, "line 1 holds a byte of code 195 that is no UTF-8 text at character 2"},
        {{"\xed\xa0\x80"}, "line 1 holds a byte of code 237 that is no UTF-8 text"},
    };
    // A problem need only begin the finding, so more text may follow it; sound lines must give
    // exactly "".
    for (const auto& c : cases) {
        const std::string found = startupcheck::UnreadableBytes(c.lines);
        if (!*c.problem)
            EXPECT_EQ(found, "");
        else
            EXPECT_EQ(found.find(c.problem), 0u) << found;
    }
}

} // namespace
