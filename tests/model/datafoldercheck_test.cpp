// The start-up check of the data folder on damaged copies of the shipped
// program folder: each damage gives one problem naming the file and saying
// what is wrong.
#include "DataFolderCheck.h"
#include "QELPUU_data.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// The file's text without group g (its header and rows).
void RemoveGroup(const std::string& path, int g)
{
    const std::string text = testutil::readAll(path);
    const std::string header = "[ ==== " + std::to_string(g) + " ==== ]";
    const auto start = text.find(header);
    ASSERT_NE(start, std::string::npos) << path << " group " << g;
    const auto end = text.find("[ ====", start + header.size());
    Write(path, text.substr(0, start) + (end == std::string::npos ? "" : text.substr(end)));
}

// Replaces row r of group g.
void ReplaceRow(const std::string& path, int g, int r, const std::string& row)
{
    std::string text = testutil::readAll(path);
    const std::string header = "[ ==== " + std::to_string(g) + " ==== ]\n";
    auto at = text.find(header);
    ASSERT_NE(at, std::string::npos);
    at += header.size();
    for (int i = 1; i < r; ++i) {
        // comment lines are no rows
        while (text.compare(at, 2, "//") == 0)
            at = text.find('\n', at) + 1;
        at = text.find('\n', at) + 1;
    }
    while (text.compare(at, 2, "//") == 0)
        at = text.find('\n', at) + 1;
    const auto end = text.find('\n', at);
    text.replace(at, end - at, row);
    Write(path, text);
}

struct Damage {
    const char* what;
    std::function<void(const std::string& program)> apply;
    const char* file;     // expected file, relative to the program folder
    const char* problem;  // expected part of the problem
};

std::vector<DataFolderProblem> CheckCopy(const std::function<void(const std::string&)>& damage)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    if (damage)
        damage(dir.path());
    QELPUU_data project(dir.file("veltrano"), 0);
    return CheckDataFolder(project);
}

TEST(DataFolderCheck, ShippedFolderIsSound)
{
    const auto problems = CheckCopy(nullptr);
    EXPECT_TRUE(problems.empty()) << DataFolderProblemText(problems);
}

TEST(DataFolderCheck, EachDamageIsNamedWithItsFile)
{
    const std::string data = "/EC5_EN/";
    const Damage table[] = {
        {"no subfolder list", [](const std::string& p) { fs::remove(p + "/subfolder.dat"); }, "subfolder.dat",
         "is missing. It names the data subfolder"},
        {"empty subfolder list", [](const std::string& p) { Write(p + "/subfolder.dat", "\n\n"); },
         "subfolder.dat", "is empty"},
        {"no subfolder list inside", [](const std::string& p) { Write(p + "/subfolder.dat", "hello\nworld\n"); },
         "subfolder.dat", "is not a subfolder list"},
        {"subfolder not there", [](const std::string& p) { ReplaceRow(p + "/subfolder.dat", 11, 1, "EC5_XX"); },
         "subfolder.dat", "names the data subfolder \"EC5_XX\", which is not a folder"},
        {"no terms of use", [=](const std::string& p) { fs::remove(p + data + "agreement.txt"); },
         "EC5_EN/agreement.txt", "terms of use"},
        {"no language file", [=](const std::string& p) { fs::remove(p + data + "lang001.dat"); },
         "EC5_EN/lang001.dat", "is missing; it holds the texts of the program's windows"},
        {"empty language file", [=](const std::string& p) { Write(p + data + "lang001.dat", ""); },
         "EC5_EN/lang001.dat", "is empty"},
        {"language file is a folder",
         [=](const std::string& p) {
             fs::remove(p + data + "lang001.dat");
             fs::create_directory(p + data + "lang001.dat");
         },
         "EC5_EN/lang001.dat", "is a folder, not a file"},
        {"not a language file", [=](const std::string& p) { Write(p + data + "lang001.dat", "PK\x03\x04 zip\n"); },
         "EC5_EN/lang001.dat", "holds none of the texts the program needs"},
        {"language group missing", [=](const std::string& p) { RemoveGroup(p + data + "lang001.dat", 407); },
         "EC5_EN/lang001.dat", "lacks 5 of the texts the program needs, the first in group 407 row 1"},
        {"no printout texts", [=](const std::string& p) { fs::remove(p + data + "lang101.dat"); },
         "EC5_EN/lang101.dat", "is missing; it holds the texts of the printout"},
        {"no material database", [=](const std::string& p) { fs::remove(p + data + "Material001.dat"); },
         "EC5_EN/Material001.dat", "is missing; it holds the materials"},
        {"empty material database", [=](const std::string& p) { Write(p + data + "Material001.dat", "\n"); },
         "EC5_EN/Material001.dat", "is empty"},
        {"material names missing", [=](const std::string& p) { RemoveGroup(p + data + "Material001.dat", 21); },
         "EC5_EN/Material001.dat", "lacks group 21, the material names"},
        {"material formula broken",
         [=](const std::string& p) { ReplaceRow(p + data + "Material001.dat", 16, 2, "(SC+2"); },
         "EC5_EN/Material001.dat", "group 16 row 2 (C18) holds a formula that does not evaluate: \"(SC+2\""},
        {"no model file", [=](const std::string& p) { fs::remove(p + data + "model001.dat"); },
         "EC5_EN/model001.dat", "is missing; it holds the structure types"},
        {"structure types missing", [=](const std::string& p) { RemoveGroup(p + data + "model001.dat", 31); },
         "EC5_EN/model001.dat", "lacks group 31, the structure types offered"},
        {"no section library", [=](const std::string& p) { fs::remove(p + data + "sawn_timber.p04"); },
         "EC5_EN/sawn_timber.p04", "is missing; it is the section library that lang001.dat names in group 13 row 1"},
        {"broken section library",
         [=](const std::string& p) {
             Write(p + data + "glulam.p04", "");
             Write(p + data + "ribbedslabs.r04", "R1;1;1;not a number\n");
         },
         "EC5_EN/ribbedslabs.r04", "holds a line that is not a section row of the ribbed-slab library"},
    };
    for (const auto& d : table) {
        const auto problems = CheckCopy(d.apply);
        ASSERT_EQ(problems.size(), 1u) << d.what << "\n" << DataFolderProblemText(problems);
        EXPECT_EQ(problems[0].file, d.file) << d.what;
        EXPECT_NE(problems[0].problem.find(d.problem), std::string::npos) << d.what << ": " << problems[0].problem;
    }
}

TEST(DataFolderCheck, UnreadableFileIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const auto problems = CheckCopy([](const std::string& p) { fs::permissions(p + "/EC5_EN/model001.dat", fs::perms::none); });
    ASSERT_EQ(problems.size(), 1u) << DataFolderProblemText(problems);
    EXPECT_EQ(problems[0].file, "EC5_EN/model001.dat");
    EXPECT_EQ(problems[0].problem, "cannot be read (Permission denied).");
}

TEST(DataFolderCheck, TextForAPersonNamesEveryFile)
{
    const std::string text = DataFolderProblemText({{"EC5_EN/lang001.dat", "is empty."},
                                                    {"EC5_EN/model001.dat", "is missing."}});
    EXPECT_EQ(text, "The program cannot start: its data folder is damaged.\n\n"
                    "- EC5_EN/lang001.dat: is empty.\n"
                    "- EC5_EN/model001.dat: is missing.\n\n"
                    "Restore these files from the installation (or install the program again) and start it again.");
}

} // namespace
