/*
 * Runs pairs of texts through case-blind equality, prefix and suffix tests, then checks lowering,
 * with ASCII letters alone folded.
 */
#include "textcase.h"

#include <gtest/gtest.h>

namespace {

struct CaseCase {
    const char* text;
    const char* other;
    // Expected answers with other sought in text, so swapping the two strings can change them.
    bool equals;
    bool startsWith;
    bool endsWith;
};

TEST(TextCase, ComparesWithAsciiLettersFolded)
{
    // "\xC4" and "a" are separate literals because a hex escape would otherwise take the a as a
    // further digit.
    const CaseCase cases[] = {
        {"Execute", "execute", true, true, true},
        {"GETGROUPSIZE", "GetGroupSize", true, true, true},
        {"else if(x)", "ELSE IF(", false, true, false},
        {"int", "int ", false, false, false},
        {"", "", true, true, true},
        {"abc", "", false, true, true},
        {"2xZLT-36", "-36", false, false, true},
        {"\xC4" "a", "\xE4" "A", false, false, false},  // bytes beyond ASCII compare as they are
    };
    for (const CaseCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.other);
        EXPECT_EQ(textcase::equalsIgnoreCase(c.text, c.other), c.equals);
        EXPECT_EQ(textcase::startsWithIgnoreCase(c.text, c.other), c.startsWith);
        EXPECT_EQ(textcase::endsWithIgnoreCase(c.text, c.other), c.endsWith);
    }
}

TEST(TextCase, LowerFoldsOnlyAsciiLetters)
{
    EXPECT_EQ(textcase::lower("Fire COLD 1;\xC4"), "fire cold 1;\xC4");
    EXPECT_EQ(textcase::lower('Q'), 'q');
    // '[' (0x5B) directly follows 'Z', so a range one too wide would give '{'.
    EXPECT_EQ(textcase::lower('['), '[');
}

} // namespace
