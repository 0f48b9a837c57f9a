// The RTF writer: what it writes reads back through the program's own RTF
// reader with the same text, tabs, font and size.
#include "RtfReader.h"
#include "RtfWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

TEST(RtfWriter, RoundTripsTextTabsAndEscapes)
{
    struct Case {
        const char* text;
    } cases[] = {
        {"Bending\t4.00 kNm\t4.21 kNm\t95.0 %"},
        {"Braces {a} and a backslash \\ stay"},
        {"sigma \xCF\x83 and a degree \xC2\xB0 and \xE2\x82\xAC"},  // non-ASCII as \uN
        {"\xF0\x9F\x98\x80 outside the basic plane"},               // a surrogate pair
        {""},
    };
    std::vector<RtfLine> lines;
    std::string expected;
    for (const auto& c : cases) {
        lines.push_back({c.text, {72.0, 144.5}});
        expected += std::string(c.text) + "\n";
    }
    const std::string rtf = WriteRtf(lines, "Courier New", 9.5);
    // 72 pt = 1440 twips; 144.5 pt = 2890 twips; 9.5 pt = 19 half points.
    EXPECT_NE(rtf.find("\\fs19\\tx1440\\tx2890 "), std::string::npos) << rtf;
    const RichText back = ReadRtf(rtf);
    ASSERT_EQ(back.paragraphs.size(), lines.size());
    EXPECT_EQ(back.PlainText(), expected);
    ASSERT_FALSE(back.paragraphs[0].runs.empty());
    EXPECT_EQ(back.paragraphs[0].runs[0].font, "Courier New");
    EXPECT_DOUBLE_EQ(back.paragraphs[0].runs[0].points, 9.5);
}

TEST(RtfWriter, BrokenUtf8AndBadSizesStayReadable)
{
    // A stray continuation byte and a cut sequence become U+FFFD; a size
    // that is not a number falls back to 10 pt; a font name cannot break
    // out of the font table.
    const std::string rtf = WriteRtf({{"a\x80" "b\xE2\x82", {}}}, "Bad}{;\\Font", std::nan(""));
    const RichText back = ReadRtf(rtf);
    ASSERT_EQ(back.paragraphs.size(), 1u);
    EXPECT_EQ(back.PlainText(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\n");
    EXPECT_DOUBLE_EQ(back.paragraphs[0].runs[0].points, 10.0);
    EXPECT_EQ(back.paragraphs[0].runs[0].font, "BadFont");
}
