// The design page's boxes: which items they offer and which they select.
#include "DesignPageBoxes.h"
#include "resultsfixture.h"

#include <gtest/gtest.h>

using namespace resultstest;

namespace {

// A material file with six materials "M1".."M6" and the given order and
// visibility groups (empty: no group).
void MaterialFile(QELPUU_data& p, const std::vector<std::string>& order, const std::vector<std::string>& visible,
                  const std::vector<std::string>& libraries = {})
{
    // The groups each test needs are always written: the reliability classes in group 2 and the
    // service classes in group 11, which serves section family 1. Family 0 has no such group here,
    // and the class box test relies on that.
    std::vector<std::string> lines{"[ ==== 2 ==== ]", "RC1", "RC2", "RC3", "[ ==== 11 ==== ]", "1", "2", "3"};
    // An empty list leaves out the whole group, header included, so the case tests an absent group
    // and not one without rows.
    if (!order.empty()) {
        lines.push_back("[ ==== 13 ==== ]");
        lines.insert(lines.end(), order.begin(), order.end());
    }
    if (!visible.empty()) {
        lines.push_back("[ ==== 14 ==== ]");
        lines.insert(lines.end(), visible.begin(), visible.end());
    }
    lines.push_back("[ ==== 21 ==== ]");
    for (int i = 1; i <= 6; ++i)
        lines.push_back("M" + std::to_string(i));
    // One library file name for each material, in the order of the material rows.
    if (!libraries.empty()) {
        lines.push_back("[ ==== 24 ==== ]");
        lines.insert(lines.end(), libraries.begin(), libraries.end());
    }
    p.materials.Table().LoadFromStrings(lines);
}

// currentRow and rowAfter count materials from 1, while map and selected count from 0. With the
// order 5, 2 the map is {4, 1}, and a current row of 2 is found at box index 1.
struct MaterialCase {
    const char* what;
    std::vector<std::string> order, visible;
    int currentRow;
    std::vector<std::string> items;
    std::vector<int> map;
    int selected;
    int rowAfter;
};

} // namespace

// Checks the box and the project together, since filling the box also writes materialIndexMap and
// may change the current material. In the case with row 3 hidden, material 4 moves up to box index
// 2, and map[2] = 3 leads back to it.
TEST(DesignBoxes, MaterialBoxFollowsOrderAndVisibility)
{
    const MaterialCase cases[] = {
        {"order 5, 2, 9: 9 is not a material", {"5", "2", "9"}, {}, 2, {"M5", "M2"}, {4, 1}, 1, 2},
        {"row 3 hidden", {}, {"1", "1", "0", "1", "1", "1"}, 4, {"M1", "M2", "M4", "M5", "M6"}, {0, 1, 3, 4, 5}, 2,
         4},
        {"no visibility group: all offered", {}, {}, 6, {"M1", "M2", "M3", "M4", "M5", "M6"}, {0, 1, 2, 3, 4, 5}, 5,
         6},
        {"the current material not offered: the first becomes current", {"5", "2"}, {}, 3, {"M5", "M2"}, {4, 1}, 0,
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        MaterialFile(*p, c.order, c.visible);
        p->materials.materialRow = c.currentRow;
        BoxItems box;
        EXPECT_EQ(FillMaterialCombo(box, *p), 0);
        EXPECT_EQ(box.items, c.items);
        EXPECT_EQ(p->materialIndexMap, c.map);
        EXPECT_EQ(box.selected, c.selected);
        EXPECT_EQ(p->materials.materialRow, c.rowAfter);
    }
}

// The material that takes the place of one the box does not offer brings
// its own section library, with its first section.
TEST(DesignBoxes, MaterialThatTakesThePlaceOfAHiddenOneBringsItsLibrary)
{
    Project p;
    // Materials 1 to 4 share one library and 5 and 6 another, so replacing material 3 with
    // material 5 has to change the library file.
    MaterialFile(*p, {"5", "2"}, {}, {"sawn_timber.p04", "sawn_timber.p04", "sawn_timber.p04", "sawn_timber.p04",
                                      "glulam.p04", "glulam.p04"});
    p->materials.materialRow = 3;
    // A row other than 0, so that the return to the first section can be seen.
    p->profiles.activeRow = 5;
    // Makes sure the project starts on the old library; otherwise finding the new one afterwards
    // would prove nothing.
    ASSERT_NE(p->profiles.FileName().find("sawn_timber.p04"), std::string::npos);
    BoxItems box;
    FillMaterialCombo(box, *p);
    EXPECT_EQ(p->materials.materialRow, 5);
    EXPECT_NE(p->profiles.FileName().find("glulam.p04"), std::string::npos);
    EXPECT_EQ(p->profiles.activeRow, 0);
}

TEST(DesignBoxes, ClassBoxesTakeTheirPrefixesAndCorrectOnlyTheServiceClass)
{
    Project p;
    MaterialFile(*p, {}, {});
    p->sectionFamily = 1;
    // Outside the three classes of the group, so filling the box has to select the first item and
    // write class 1 back to the project.
    p->materials.serviceClass = 5;
    // Counts from 1, so column 2 is box index 1.
    p->materials.gammaColumn = 2;
    BoxItems service, reliability;
    FillServiceClassCombo(service, *p);
    FillReliabilityClassCombo(reliability, *p);
    EXPECT_EQ(service.items, (std::vector<std::string>{"Service class 1", "Service class 2", "Service class 3"}));
    EXPECT_EQ(service.selected, 0);
    EXPECT_EQ(p->materials.serviceClass, 1);
    EXPECT_EQ(reliability.items,
              (std::vector<std::string>{"Reliability class RC1", "Reliability class RC2", "Reliability class RC3"}));
    EXPECT_EQ(reliability.selected, 1);
    // A family whose service-class group is missing gives an empty box.
    p->sectionFamily = 0;
    // The box still holds three items from the first call, so this also shows that the old items
    // are removed.
    FillServiceClassCombo(service, *p);
    EXPECT_TRUE(service.items.empty());
    EXPECT_EQ(service.selected, -1);
}

TEST(DesignBoxes, ProfileBoxShowsTheNameBeforeTheAmpersand)
{
    Project p;
    p->sectionFamily = 1;
    // Removes the rows the project came with, so that the box holds just the two added below.
    p->profiles.Clear();
    p->profiles.AddRowFromText("45x195&sawn;1;1;45.0;195.0;0;0;0;0;0;0;0;0");
    p->profiles.AddRowFromText("45x220;1;1;45.0;220.0;0;0;0;0;0;0;0;0");
    // Past the last of the two rows. Filling the box is expected to set it back to row 0, in the
    // project as well as in the box.
    p->profiles.activeRow = 7;
    BoxItems box;
    FillProfileCombo(box, *p);
    EXPECT_EQ(box.items, (std::vector<std::string>{"45x195", "45x220"}));
    EXPECT_EQ(box.selected, 0);
    EXPECT_EQ(p->profiles.activeRow, 0);
}

TEST(DesignBoxes, VersionThreeLeavesEveryBoxAsItWas)
{
    Project p;
    p->designCodeVersion = 3;
    BoxItems box;
    // The box starts with an item and a selection, so a function that cleared it before returning
    // would be caught.
    box.items = {"kept"};
    box.selected = 0;
    // The four functions share one signature, so one loop can call them in turn on the same box.
    for (auto fill : {FillMaterialCombo, FillServiceClassCombo, FillReliabilityClassCombo, FillProfileCombo}) {
        EXPECT_EQ(fill(box, *p), 0);
        EXPECT_EQ(box.items, std::vector<std::string>{"kept"});
        EXPECT_EQ(box.selected, 0);
    }
}
