// The answer to a call that a damaged data folder keeps from running.
#include "StartupCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupCheck, ErrorLinesGoIntoTheQueryGroupsOrAGroupOfTheirOwn)
{
    const std::vector<std::string> messages = {"EC5_EN/model001.dat: is missing."};
    const std::string line = "390\t=EC5_EN/model001.dat: is missing.";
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

} // namespace
