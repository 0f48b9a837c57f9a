// The shipped texts, lists and files of the section, slab-element and
// glued-profile library windows, read through the program's own readers.
#include "CSVTiedosto.h"
#include "KieliSanasto.h"
#include "TextParsing.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kData = std::string(VELTRANO_SOURCE_DATA) + "/EC5_EN/";

TEST(ShippedLibraryWindowFiles, TextsListsAndDefaultCopies)
{
    KieliSanasto v;
    ASSERT_EQ(v.LoadTexts(kData + "lang001.dat"), 0);
    const struct { int group, first, last; } texts[] = {
        {491, 1, 1}, {492, 1, 2}, {650, 6, 7}, {651, 1, 9}, {652, 1, 15}, {653, 1, 6}, {654, 1, 2},
        {655, 1, 1}, {656, 1, 4}, {950, 1, 6}, {951, 1, 13}, {952, 1, 1}, {953, 1, 21}, {954, 1, 6},
        {955, 1, 7}, {970, 1, 3}, {970, 5, 6}, {971, 1, 12}, {972, 1, 1}, {973, 1, 8}, {974, 1, 1},
        {974, 3, 5}, {406, 12, 12}, {406, 21, 21}, {406, 42, 45}, {406, 48, 48},
    };
    for (const auto& want : texts)
        for (int row = want.first; row <= want.last; ++row) {
            const std::string& text = v.GetText(want.group, row);
            EXPECT_NE(text, KieliSanasto::NoText) << "group " << want.group << " row " << row;
            EXPECT_FALSE(text.empty() || text == "-") << "group " << want.group << " row " << row;
        }
    // The information files of the slab and glued windows.
    for (const auto& [group, row] : {std::pair{950, 2}, std::pair{950, 3}, std::pair{950, 4}, std::pair{970, 2},
                                     std::pair{970, 3}})
        EXPECT_TRUE(textfile::exists(kData + v.GetText(group, row))) << group << "/" << row;
    // Every listed library (groups 41-47, "name;file[;tapered file]") ships
    // with its default copy.
    for (int group = 41; group <= 47; ++group) {
        ASSERT_GE(v.GetRowCount(group), 1) << group;
        for (int row = 1; row <= v.GetRowCount(group); ++row) {
            const std::string line = v.GetText(group, row);
            for (int field = 2; field <= CountFields(';', line); ++field) {
                const std::string file = GetNthField(';', line, field);
                EXPECT_TRUE(textfile::exists(kData + file)) << line;
                EXPECT_TRUE(textfile::exists(kData + file.substr(0, file.size() - 3) + "bu4")) << line;
            }
        }
    }
}

TEST(ShippedLibraryWindowFiles, MaterialRulesAndSizeLists)
{
    CSVTiedosto m;
    m.stripFlag = 1;  // as the program reads it: comment lines are no rows
    ASSERT_EQ(m.LoadFromFile(kData + "Material001.dat"), 0);
    // One limit and one field-state row per library row of group 24.
    const int libraries = m.GetRowCount(24);
    ASSERT_GT(libraries, 0);
    EXPECT_EQ(m.GetRowCount(19), libraries);
    EXPECT_EQ(m.GetRowCount(20), libraries);
    for (int row = 1; row <= libraries; ++row) {
        EXPECT_EQ(CountFields(';', m.GetRow(19, row)), 4) << row;
        EXPECT_EQ(CountFields(';', m.GetRow(20, row)), 3) << row;
    }
    // The size lists are numbers; the rib widths start at 27 mm.
    for (int group : {361, 362, 363, 364, 365, 561, 562, 563, 564, 565, 566}) {
        ASSERT_GT(m.GetRowCount(group), 0) << group;
        for (int row = 1; row <= m.GetRowCount(group); ++row) {
            std::string text = m.GetRow(group, row);
            double value = 0.0;
            EXPECT_EQ(ParseNumberInRange(text, value, 1.0, 10000.0), 0) << group << "/" << row;
        }
    }
    EXPECT_EQ(m.GetRow(362, 1), "27");
    for (int group : {321, 322, 324, 521, 522})
        EXPECT_GT(m.GetRowCount(group), 0) << group;
}

} // namespace
