// The project object constructed on a copy of the shipped program folder:
// the program's start-up as it really runs.
#include "QELPUU_data.h"

#include <gtest/gtest.h>

#include "testutil.h"

#include <filesystem>
#include <memory>

namespace {

struct ShippedProject : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;

    // The copy has to be complete before the project is built, because the constructor chooses the
    // data folder and reads the files at once.
    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
    }
};

// dataPath names the language file inside the chosen folder, while DataFolder gives the folder
// alone.
TEST_F(ShippedProject, ChoosesTheDataFolder)
{
    EXPECT_EQ(p->subfolderName, "EC5_EN");
    EXPECT_EQ(p->subfolderIndex, 1);
    EXPECT_EQ(p->dataPath, dir.file("EC5_EN/lang001.dat"));
    EXPECT_EQ(p->DataFolder(), dir.file("EC5_EN"));
}

TEST_F(ShippedProject, StartUpTextsAreThere)
{
    const auto& v = p->vocabulary;
    // A missing row comes back as the marker NoText and not as an error, so the names are compared
    // with that marker.
    for (int row = 1; row <= 7; ++row)
        EXPECT_NE(v.GetText(13, row), KieliSanasto::NoText) << "library name " << row;
    EXPECT_NE(v.GetText(12, 1), KieliSanasto::NoText);
    EXPECT_NE(v.GetText(406, 1), KieliSanasto::NoText);
    EXPECT_GT(v.GetRowCount(359), 0);
    EXPECT_GT(v.GetRowCount(360), 0);
    EXPECT_GT(v.GetPrintRowCount(101), 0);
    std::string name;
    EXPECT_EQ(p->IJoistLibraryName(&name), 1);
    EXPECT_EQ(name, "I-joists.i04");
    // the shipped owner file has blank texts
    p->ReadOwnerFile();
    EXPECT_EQ(p->projectTexts[0], " ");
}

TEST_F(ShippedProject, EveryLibraryHoldsItsFileRows)
{
    const struct {
        const char* what;
        // A reference, so the table looks at the project's own libraries and copies none.
        const SectionLibrary& library;
    } libraries[] = {
        {"profiles", p->profiles}, {"I-joists", p->joists}, {"ribbed", p->ribbedSlabs},
        {"boxed", p->boxedSlabs},  {"semi-boxed", p->semiBoxedSlabs}, {"glued I", p->gluedI},
        {"glued box", p->gluedBox},
    };
    for (const auto& l : libraries) {
        // read from its file and pruned by the filter's size limits
        EXPECT_GE(l.library.rowCount, 1) << l.what;
        // A row count of 1 could also be the built-in row that stands in for a missing file; flag
        // 1 shows that the rows came from the file.
        EXPECT_EQ(l.library.fileFlag, 1) << l.what;
        EXPECT_FALSE(l.library.ReadIncomplete()) << l.what;
        EXPECT_EQ(l.library.activeRow, 0) << l.what;
    }
    EXPECT_GT(p->connectorLibraries[0]->rowCount, 0) << "the hanger library";
}

TEST_F(ShippedProject, ModelFileSettingsInForce)
{
    // A lower bound, so the model file may gain settings without breaking the test.
    EXPECT_GT(p->settings.count, 50);
    double v = 0.0;
    ASSERT_TRUE(p->Setting(31, v));
    EXPECT_DOUBLE_EQ(v, -2.0) << "the floor beam's own value over the general one";
    ASSERT_TRUE(p->Setting(91, v));
    EXPECT_DOUBLE_EQ(v, 40.0);
    p->structureType = 3;
    // Has to follow the change of type, since the values in force were picked for the old one.
    // Setting 31 then goes from -2 to 0.
    p->LoadSettings();
    ASSERT_TRUE(p->Setting(31, v));
    EXPECT_DOUBLE_EQ(v, 0.0) << "the column takes the general value";

    EXPECT_EQ(p->structureTypeList[0], 6);
    EXPECT_GT(p->projectLoads.loadTypes.rowCount, 0);
    EXPECT_GT(p->coldSettings.allowedDeflections.rowCount, 0);
    EXPECT_GT(p->materials.Table().GetRowCount(21), 0);
    EXPECT_GT(p->functionsSheet.VariableCount(), 0);
    EXPECT_GT(p->vibrationSheet.VariableCount(), 0);
    EXPECT_GT(p->vibrationSheet.GetRowCount(200), 0);
    EXPECT_GT(p->holesSheet.LineCount(), 0);
    EXPECT_GT(p->bearingSheet.Evaluator().GetVariableCount(), 0);
    EXPECT_GT(p->bucklingFactors.rowCount, 1);
    EXPECT_EQ(p->profiles.sortMode, 2);
    EXPECT_DOUBLE_EQ(p->additionalParts.mergeDistance, 125.0);
}

} // namespace
