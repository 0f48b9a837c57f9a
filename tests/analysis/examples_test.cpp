// The example projects of examples/: each is made by the model generator
// as the program makes a new member, with a realistic member, and saved by
// the program's own writer. The test opens every shipped example, checks
// the member against its description, and checks that it is still what the
// program writes: opening and saving it gives the same file, and generating
// it again gives the same file.
//
// After a change of the input-file format, write them again with
//     VELTRANO_WRITE_EXAMPLES=1 build/velanalysis_tests --gtest_filter='Examples.*'
#include "MallinLuonti.h"
#include "QELPUU_data.h"
#include "Qellukuvektori.h"
#include "SectionLibrary.h"

#include <gtest/gtest.h>

#include "testutil.h"
#include "textfile.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif

namespace {

struct Example {
    const char* file;
    int structureType;                            // 1 floor beam, 2 roof beam, 3 column
    std::vector<std::pair<int, double>> params;   // generator parameter codes
    const char* material;
    const char* section;
    const char* name;
    double length;   // member length [mm]
    double spacing;  // member spacing [mm]; 0: the type's default
};

// Generator codes: 101 span count, 111 first span [mm], 131 spacing [mm],
// 151 roof pitch [degrees], 164 material row (set from the material name),
// 505 the floor-vibration check (0 off: a roof carries no floor vibration).
// A column takes its height from the member as it stands.
const Example examples[] = {
    {"floor-beam.s01", 1, {{101, 1}, {111, 4200}, {131, 600}}, "C24", "70x245", "Floor joist J1", 4200.0, 600.0},
    {"roof-beam.s01", 2, {{101, 1}, {111, 7200}, {131, 1200}, {151, 0}, {505, 0}}, "GL24h", "115x405", "Roof beam R1",
     7200.0, 1200.0},
    {"column.s01", 3, {}, "GL24h", "140x270", "Column C1", 2700.0, 0.0},
};

struct Examples : ::testing::Test {
    testutil::TempDir dir;
    void SetUp() override { testutil::copyShippedData(dir.path()); }

    std::unique_ptr<QELPUU_data> NewProject()
    {
        return std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
    }

    // The member as a new model of its type, with the example's values.
    std::vector<std::string> Generate(const Example& e)
    {
        auto p = NewProject();
        MallinLuonti generator(p.get());
        p->structureType = e.structureType;
        p->roofVariant = 1;
        // As a new model of the type: its design settings and numbered
        // settings first (the column's buckling lengths among them).
        p->LoadDesignSettings();
        generator.ApplyParameters(e.structureType);
        const int material = p->MaterialIndexByName(e.material, 1);
        EXPECT_GE(material, 1) << e.material;
        Qellukuparivektori list(20, 20);
        for (const auto& [code, value] : e.params)
            list.Add(code, value);
        list.Add(164, material);
        if (e.structureType == 3)
            p->geometry.SetSpanLength(e.length);
        generator.ApplyParameterList(e.structureType, &list);
        std::string library;
        p->LibraryFileName(library, p->designCodeVersion, material);
        if (!library.empty())
            p->profiles.ReadFile(DataFolderLibraryPath(p->DataFolder(), library), 1);
        EXPECT_EQ(generator.BuildGeometry(e.structureType), MallinLuonti::Done) << e.file;
        EXPECT_EQ(generator.GenerateLoads(e.structureType, 1, 1), MallinLuonti::Done) << e.file;
        p->geometry.memberName = e.name;
        p->profiles.ApplyFilter();
        p->profiles.activeRow = p->profiles.FindByName(e.section);
        EXPECT_GE(p->profiles.activeRow, 0) << e.section;
        EXPECT_EQ(p->SaveInputFile(dir.file("generated.s01"), 0), 0);
        // The file as the program writes it once it has opened it: opening
        // takes the settings of the structure type from the data folder and
        // only the project's own from the file.
        auto opened = NewProject();
        std::string message;
        EXPECT_GE(opened->LoadInputFile(dir.file("generated.s01"), &message), 0) << message;
        EXPECT_EQ(opened->SaveInputFile(dir.file("generated.s01"), 0), 0);
        std::vector<std::string> lines;
        textfile::readLines(dir.file("generated.s01"), lines);
        return lines;
    }
};

std::string Shipped(const Example& e)
{
    return std::string(VELTRANO_EXAMPLES) + "/" + e.file;
}

TEST_F(Examples, AreWhatTheProgramWritesAndOpenAsDescribed)
{
    const bool write = std::getenv("VELTRANO_WRITE_EXAMPLES") != nullptr;
    for (const auto& e : examples) {
        SCOPED_TRACE(e.file);
        const std::vector<std::string> generated = Generate(e);
        if (write) {
            ASSERT_EQ(textfile::writeLinesAtomic(Shipped(e), generated), 0);
        }
        std::vector<std::string> shipped;
        ASSERT_EQ(textfile::readLines(Shipped(e), shipped), 0);
        EXPECT_EQ(shipped, generated) << "write the examples again (see the top of this file)";

        auto p = NewProject();
        std::string message;
        ASSERT_GE(p->LoadInputFile(Shipped(e), &message), 0) << message;
        EXPECT_EQ(p->structureType, e.structureType);
        ASSERT_TRUE(p->profiles.HasSection());
        EXPECT_STREQ(p->profiles.GetText(p->profiles.activeRow, 0), e.section);
        EXPECT_EQ(p->MaterialIndexByName(e.material, 1), p->materials.materialRow);
        EXPECT_EQ(p->geometry.memberName, e.name);
        EXPECT_DOUBLE_EQ(p->geometry.spanLength, e.length);
        if (e.spacing > 0.0) {
            EXPECT_DOUBLE_EQ(p->geometry.spacing, e.spacing);
        }
        EXPECT_GT(p->projectLoads.rowCount, 0) << "the generated loads";

        ASSERT_EQ(p->SaveInputFile(dir.file("again.s01"), 0), 0);
        std::vector<std::string> again;
        textfile::readLines(dir.file("again.s01"), again);
        EXPECT_EQ(again, shipped) << "open and save changed the example";
    }
}

} // namespace
