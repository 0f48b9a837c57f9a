// The shipped texts and files of the hanger library and model templates
// windows, read through the program's own readers.
#include "CSVTiedosto.h"
#include "ConnectorVektori.h"
#include "KieliSanasto.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kData = std::string(VELTRANO_SOURCE_DATA) + "/EC5_EN/";

TEST(ShippedWindowFiles, EveryTextOfTheHangerAndTemplateWindowsExists)
{
    KieliSanasto v;
    ASSERT_EQ(v.LoadTexts(kData + "lang001.dat"), 0);
    const struct { int group, first, last; } table[] = {
        {921, 1, 12}, {922, 1, 1}, {923, 1, 2}, {924, 1, 1}, {925, 1, 18}, {926, 1, 2}, {927, 1, 6},
        {928, 1, 11}, {931, 1, 4}, {932, 1, 4}, {933, 1, 5}, {934, 1, 7}, {935, 1, 7}, {936, 1, 2},
        {937, 1, 2}, {938, 1, 2}, {939, 1, 3}, {1021, 1, 10}, {406, 20, 20}, {406, 46, 47},
    };
    for (const auto& want : table)
        for (int row = want.first; row <= want.last; ++row) {
            const std::string& text = v.GetText(want.group, row);
            EXPECT_NE(text, KieliSanasto::NoText) << "group " << want.group << " row " << row;
            EXPECT_FALSE(text.empty()) << "group " << want.group << " row " << row;
        }
    for (int row : {20, 46, 47})
        EXPECT_TRUE(textfile::exists(kData + v.GetText(406, row))) << "406 row " << row;
    // The templates window's header pages: choosing a template, saving one.
    for (int row : {9, 10})
        EXPECT_TRUE(textfile::exists(kData + v.GetText(11, row))) << "11 row " << row;
    // Every hanger library named in group 12 loads, and the user library
    // the hanger window opens when no library is chosen.
    std::vector<std::string> libraries = {QELPUU_data::UsersHangerLibraryName};
    for (int row = 1; row <= v.GetRowCount(12); ++row)
        libraries.push_back(v.GetText(12, row));
    for (const std::string& name : libraries) {
        ConnectorVektori library(10, 10);
        EXPECT_GT(library.LoadLibrary(kData + name), 0) << name;
        EXPECT_EQ(library.LibraryFile().GetRowCount(2), 0) << name << " is a user database";
    }
    EXPECT_TRUE(std::filesystem::is_directory(kData + "templates"));
}

// Every template of the shipped list opens without a message.
TEST(ShippedWindowFiles, EveryListedTemplateOpens)
{
    testutil::TempDir dir;
    std::filesystem::copy(VELTRANO_SOURCE_DATA, dir.path(), std::filesystem::copy_options::recursive);
    QELPUU_data p(dir.file("veltrano"), 0);
    CSVTiedosto list;
    list.stripFlag = 1;
    ASSERT_EQ(list.LoadFromFile(kData + "TemplateFiles.dat"), 0);
    ASSERT_TRUE(list.HasGroup(100));
    ASSERT_TRUE(list.HasGroup(9999));
    int templates = 0;
    for (int r = 1; r <= list.GetRowCount(101); ++r) {
        std::vector<std::string> f;
        ASSERT_GE(SplitTexts(';', list.GetRow(101, r), 10, f, true), 5) << list.GetRow(101, r);
        if (f[4].size() <= 3)
            continue;
        ++templates;
        EXPECT_GT(list.GetRowCount(std::stoi(f[2])), 0) << f[1];
        std::string path = f[4];
        ASSERT_EQ(p.DataFilePath(path, 1, 1), 1) << f[4];
        std::string message;
        EXPECT_EQ(p.LoadInputFile(path, &message), 0) << path << ": " << message;
        EXPECT_TRUE(message.empty()) << message;
    }
    EXPECT_EQ(templates, p.modelFile.GetRowCount(4));
}

// The texts, files and settings of the design settings window and the fire
// and tapered-beam window.
TEST(ShippedWindowFiles, EveryTextAndFileOfTheDesignSettingsWindowsExists)
{
    KieliSanasto v;
    ASSERT_EQ(v.LoadTexts(kData + "lang001.dat"), 0);
    const struct { int group, first, last; } table[] = {
        {471, 1, 10}, {472, 1, 8}, {473, 9, 9}, {481, 1, 2}, {482, 1, 6}, {631, 1, 6}, {632, 1, 13},
        {633, 1, 13}, {634, 1, 7}, {635, 1, 2}, {636, 1, 4}, {637, 1, 5}, {1201, 1, 9}, {1202, 1, 1},
        {1211, 1, 10}, {1241, 1, 3}, {845, 2, 4}, {803, 2, 2}, {400, 1, 1},
    };
    for (const auto& want : table)
        for (int row = want.first; row <= want.last; ++row) {
            const std::string& text = v.GetText(want.group, row);
            EXPECT_NE(text, KieliSanasto::NoText) << "group " << want.group << " row " << row;
            EXPECT_FALSE(text.empty()) << "group " << want.group << " row " << row;
        }
    // Limit kinds 9 and 10 are not offered; the buckling-length factors are numbers.
    EXPECT_EQ(v.GetText(471, 9), "--");
    EXPECT_EQ(v.GetText(471, 10), "--");
    for (int row = 1; row <= v.GetRowCount(482); ++row)
        EXPECT_GT(std::stod(v.GetText(482, row)), 0.0) << row;
    for (const auto& [group, row] : std::vector<std::pair<int, int>>{
             {11, 2}, {11, 4}, {11, 5}, {11, 6}, {11, 7}, {406, 8}, {406, 9}, {406, 10}, {406, 11}, {406, 49}, {406, 50}})
        EXPECT_TRUE(textfile::exists(kData + v.GetText(group, row))) << group << "/" << row;

    CSVTiedosto model;
    model.stripFlag = 1;
    ASSERT_EQ(model.LoadFromFile(kData + "model001.dat"), 0);
    EXPECT_EQ(model.GetRowCount(22), 7);
    EXPECT_GT(model.GetRowCount(23), 0);
    std::vector<std::string> settings;
    for (int row = 1; row <= model.GetRowCount(5); ++row)
        settings.push_back(model.GetRow(5, row));
    for (const char* wanted : {"42;1.0", "43;1.1", "44;1", "472;1", "581;1"})
        EXPECT_NE(std::find(settings.begin(), settings.end(), wanted), settings.end()) << wanted;

    CSVTiedosto fire;
    fire.stripFlag = 1;
    ASSERT_EQ(fire.LoadFromFile(kData + "fire001.dat"), 0);
    for (int group : {21, 22, 23, 24, 25, 26, 31, 32, 33, 100, 300, 301})
        EXPECT_GT(fire.GetRowCount(group), 0) << "fire001.dat group " << group;
    for (int group : {22, 23, 25, 26})
        EXPECT_EQ(fire.GetRowCount(group), 4) << "fire001.dat group " << group;
    for (int group : {24, 32, 33, 100})
        EXPECT_EQ(fire.GetRowCount(group), 7) << "fire001.dat group " << group;
    // No protection rows: the material script models none yet.
    for (int group = 101; group <= 107; ++group)
        EXPECT_EQ(fire.GetRowCount(group), 0) << group;

    CSVTiedosto functions;
    functions.stripFlag = 1;
    ASSERT_EQ(functions.LoadFromFile(kData + "functions001.dat"), 0);
    EXPECT_EQ(functions.GetRowCount(401), 1);
}

} // namespace

namespace {

// The assistant programs and the project manager are outside programs that
// do not come with the system: their groups stay empty, so that no menu
// item or button starts them.
TEST(ShippedWindowFiles, TheAssistantProgramGroupsAreEmpty)
{
    KieliSanasto v;
    ASSERT_EQ(v.LoadTexts(kData + "lang001.dat"), 0);
    for (int group = 14; group <= 18; ++group)
        EXPECT_LT(v.GetRowCount(group), 2) << "group " << group;
    ASSERT_GE(v.GetRowCount(12), 1);
    for (int row = 1; row <= v.GetRowCount(12); ++row)
        EXPECT_TRUE(textfile::exists(kData + v.GetText(12, row))) << "12 row " << row;
}

// The info and help texts of the pages and settings windows are shown in
// boxes that wrap words themselves, so a paragraph is one line: a line
// broken inside a sentence shows as a ragged break in the middle of the box.
// A line that another line follows ends a sentence, a heading or a list item.
TEST(ShippedWindowFiles, InfoTextsHoldEachParagraphOnOneLine)
{
    const char* const texts[] = {
        "design_info.txt",  "cut_hole_info.txt",   "hanger_info.txt",          "zoom_info.txt",
        "slab_info.txt",    "glued_info.txt",      "ksys_info.txt",            "settings_buckling.txt",
        "settings_ltb.txt", "settings_stress.txt", "settings_deflections.txt", "fire_help.txt",
        "tapered_help.txt", "vibration_help.txt",
    };
    for (const char* name : texts) {
        std::vector<std::string> lines;
        ASSERT_EQ(textfile::readLines(kData + name, lines), 0) << name;
        for (std::string& line : lines)
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (!lines[i].empty() && !lines[i + 1].empty()) {
                EXPECT_NE(std::string(".:!?").find(lines[i].back()), std::string::npos)
                    << name << " line " << i + 1 << " breaks inside a sentence: \"" << lines[i] << "\"";
            }
    }
}

} // namespace
