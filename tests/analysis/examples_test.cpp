// The example projects of examples/: each is made by the model generator
// as the program makes a new member, with a realistic member, and saved by
// the program's own writer. The test opens every shipped example, checks
// the member against its description, and checks that it is still what the
// program writes: opening and saving it gives the same file, and generating
// it again gives the same file.
//
// The templates of new models in the data folder are kept the same way:
// opening and saving one gives the same file, and each holds the numbered
// settings of the model file for its structure type.
//
// After a change of the input-file format or of the model file's settings,
// write them again with
//     VELTRANO_WRITE_EXAMPLES=1 build/velanalysis_tests --gtest_filter='Examples.*'
#include "CSVTiedosto.h"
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

// Generator codes: 101 span count, 111 first span [mm], 121-122 the bearing
// widths of the supports [mm] (a support without one hangs in a joist
// hanger), 131 spacing [mm], 151 roof pitch [degrees], 164 material row (set
// from the material name), 505 the floor-vibration check (0 off: a roof
// carries no floor vibration), 1031 the distance between the lateral
// supports of the upper edge (0: the span, held at the supports only).
// A column takes its height from the member as it stands.
//
// The floor joist bears 100 mm on its walls. The roof beam bears 140 mm on
// its columns, and the roof sheeting is not counted on to hold its top
// edge, which is held at the supports only: lateral-torsional buckling
// lowers its bending resistance.
const Example examples[] = {
    {"floor-beam.s01", 1, {{101, 1}, {111, 4200}, {121, 100}, {122, 100}, {131, 600}}, "C24", "70x245",
     "Floor joist J1", 4200.0, 600.0},
    {"roof-beam.s01", 2, {{101, 1}, {111, 7200}, {121, 140}, {122, 140}, {131, 1200}, {151, 0}, {505, 0}, {1031, 0}},
     "GL24h", "115x405", "Roof beam R1", 7200.0, 1200.0},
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

// The templates of new models in the shipped data folder.
const char* const templateFiles[] = {
    "template-floor-beam.s01",  "template-roof-beam.s01",   "template-column.s01",
    "template-own-structure.s01", "template-roof-beam-2.s01", "template-tapered-roof-beam.s01",
};

std::string ShippedTemplate(const char* file)
{
    return std::string(VELTRANO_EXAMPLES) + "/../data/EC5_EN/" + file;
}

// The templates are what the program writes once it has opened them: the
// settings of their structure type from the data folder, their own member.
TEST_F(Examples, TemplatesAreWhatTheProgramWrites)
{
    const bool write = std::getenv("VELTRANO_WRITE_EXAMPLES") != nullptr;
    for (const char* file : templateFiles) {
        SCOPED_TRACE(file);
        auto p = NewProject();
        std::string message;
        ASSERT_GE(p->LoadInputFile(ShippedTemplate(file), &message), 0) << message;
        ASSERT_EQ(p->SaveInputFile(dir.file("again.s01"), 0), 0);
        std::vector<std::string> again, shipped;
        textfile::readLines(dir.file("again.s01"), again);
        if (write) {
            ASSERT_EQ(textfile::writeLinesAtomic(ShippedTemplate(file), again), 0);
        }
        ASSERT_EQ(textfile::readLines(ShippedTemplate(file), shipped), 0);
        EXPECT_EQ(again, shipped) << "write the templates again (see the top of this file)";
    }
}

// Every shipped template and example holds the numbered settings that the
// data folder's model file gives its structure type (group t*100+5, then
// group 5), value for value: a member started from one is designed with the
// settings a new member of its type has (the rectangle's own torsion
// constant of setting 681 among them).
TEST_F(Examples, TemplatesAndExamplesHoldTheModelFilesSettings)
{
    std::vector<std::string> files;
    for (const char* file : templateFiles)
        files.push_back(ShippedTemplate(file));
    for (const auto& e : examples)
        files.push_back(Shipped(e));
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        auto p = NewProject();
        std::string message;
        ASSERT_GE(p->LoadInputFile(path, &message), 0) << message;
        Qellukuparivektori expected(100, 100);
        ASSERT_GT(p->modelFile.LoadSettingsInto(expected, p->StructureTypeCode()), 0);
        CSVTiedosto stored;
        ASSERT_EQ(stored.LoadFromFile(path), 0);
        ASSERT_GT(stored.GetRowCount(603), 0);
        int held = 0;
        for (int r = 1; r <= stored.GetRowCount(603); ++r) {
            const std::string row = stored.GetRow(603, r);
            const auto sep = row.find(';');
            ASSERT_NE(sep, std::string::npos) << row;
            const int number = std::stoi(row.substr(0, sep));
            const double value = std::stod(row.substr(sep + 1));
            double wanted = 0.0;
            EXPECT_TRUE(expected.Get(number, wanted)) << "setting " << number << " is not in model001.dat";
            EXPECT_DOUBLE_EQ(value, wanted) << "setting " << number;
            ++held;
        }
        EXPECT_EQ(held, expected.count) << "a setting of model001.dat is missing";
        double torsion = 0.0;
        ASSERT_TRUE(expected.Get(681, torsion));
        EXPECT_EQ(torsion, 1.0);
    }
}

} // namespace
