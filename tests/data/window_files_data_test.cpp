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
        {921, 1, 12}, {922, 1, 1}, {923, 1, 2}, {924, 1, 1}, {925, 1, 18}, {926, 1, 1}, {927, 1, 6},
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
    std::vector<std::string> libraries = {"User_Hangers.h04"};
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

} // namespace
