#include "ProjektiVektori.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "testutil.h"

namespace {

std::string lines(const std::vector<std::string>& l)
{
    std::string s;
    for (const auto& x : l)
        s += x + "\n";
    return s;
}

TEST(ProjectList, AddProjectOnceExactly)
{
    LuodutProjektitVektori list;
    list.AddProject("/p/a/project.prj", 0);
    list.AddProject("/p/a/project.prj", 0);
    list.AddProject("/p/A/project.prj", 0);
    EXPECT_EQ(list.GetRowCount(11), 2) << "the same path in other letter case is another project";
    EXPECT_EQ(list.ActiveProject(), "?");
    list.AddProject("/p/b/project.prj", 1);
    EXPECT_EQ(list.ActiveProject(), "/p/b/project.prj");
    EXPECT_EQ(list.GetRowCount(1), 1);
    list.SetActiveProject("?");
    EXPECT_EQ(list.ActiveProject(), "?");
    EXPECT_EQ(list.GetRowCount(1), 1);
}

TEST(ProjectList, MissingActiveGroupIsCreatedAtTheEnd)
{
    LuodutProjektitVektori list;
    list.LoadFromStrings({"[ ==== 11 ==== ]", "/p/a/project.prj", "[ ==== 999 ==== ]"});
    list.AddProject("/p/b/project.prj", 1);
    std::vector<std::string> out;
    list.SaveToStrings(out);
    EXPECT_EQ(out, (std::vector<std::string>{"[ ==== 11 ==== ]", "/p/a/project.prj", "/p/b/project.prj",
                                             "[ ==== 999 ==== ]", "[ ==== 1 ==== ]", "/p/b/project.prj"}));
}

TEST(ProjectList, PersonalSettingsAreIntDeclarationsAfterTheEndMarker)
{
    LuodutProjektitVektori list;
    int v = -1;
    EXPECT_FALSE(list.ReadSetting("P382", v));
    list.WriteSetting("P502", 3);
    list.WriteSetting("P382", 2);
    list.WriteSetting("P502", 1);
    std::vector<std::string> out;
    list.SaveToStrings(out);
    EXPECT_EQ(out, (std::vector<std::string>{"[ ==== 1 ==== ]", "[ ==== 11 ==== ]", "[ ==== 999 ==== ]",
                                             "[ ==== 5 ==== ]", "int P502 = 1", "int P382 = 2"}));
    EXPECT_TRUE(list.ReadSetting("P382", v));
    EXPECT_EQ(v, 2);
}

TEST(ProjectList, SavingTakesInWhatAnotherCopySaved)
{
    testutil::TempDir data;
    const std::string path = data.file(LuodutProjektitVektori::ListFileName);

    // two running copies load the same list
    data.write(LuodutProjektitVektori::ListFileName,
               lines({"[ ==== 1 ==== ]", "/p/a/project.prj", "[ ==== 11 ==== ]", "/p/a/project.prj",
                      "/p/gone/project.prj", "[ ==== 999 ==== ]"}));
    LuodutProjektitVektori first, second;
    ASSERT_EQ(first.LoadFromFile(path), 0);
    ASSERT_EQ(second.LoadFromFile(path), 0);

    first.AddProject("/p/b/project.prj", 1);
    first.WriteSetting("P502", 2);
    ASSERT_EQ(first.SaveMerged(path), 0);

    second.AddProject("/p/c/project.prj", 0);
    second.RemoveProject("/p/gone/project.prj");
    second.WriteSetting("P382", 4);
    ASSERT_EQ(second.SaveMerged(path), 0);

    LuodutProjektitVektori result;
    ASSERT_EQ(result.LoadFromFile(path), 0);
    std::vector<std::string> projects;
    for (int r = 1; r <= result.GetRowCount(11); ++r)
        projects.push_back(result.GetRow(11, r));
    EXPECT_EQ(projects, (std::vector<std::string>{"/p/a/project.prj", "/p/c/project.prj", "/p/b/project.prj"}))
        << "the first copy's addition survives the second copy's save; the removed one stays removed";
    EXPECT_EQ(result.ActiveProject(), "/p/a/project.prj") << "the last saver's active project";
    int v = 0;
    EXPECT_TRUE(result.ReadSetting("P502", v));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(result.ReadSetting("P382", v));
    EXPECT_EQ(v, 4);
}

// A list file that is there but cannot be read is never replaced by the
// list of this copy, which lacks what the file holds: the save fails and
// the file stays as it is. Nothing at the name gets the list.
TEST(ProjectList, AListFileThatIsNotReadIsLeftAsItIs)
{
    testutil::TempDir data;
    for (const auto& entry : testutil::MakeUnreadEntries(data.path(), "project list")) {
        SCOPED_TRACE(entry.name);
        const std::string path = data.file(entry.name);
        struct stat before {};
        ::lstat(path.c_str(), &before);
        LuodutProjektitVektori list;
        list.AddProject("/p/new/project.prj", 1);
        if (entry.name == "missing.dat") {
            EXPECT_EQ(list.SaveMerged(path), 0);
            EXPECT_NE(testutil::readAll(path).find("/p/new/project.prj"), std::string::npos);
            continue;
        }
        EXPECT_EQ(list.SaveMerged(path), -1);
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

// A close that changed nothing leaves the file as it is (its inode and
// times too); a change, or a change another copy saved, is written.
TEST(ProjectList, SavingWhatTheFileHoldsLeavesTheFileAlone)
{
    testutil::TempDir data;
    const std::string path = data.file(LuodutProjektitVektori::ListFileName);
    const std::string text = lines({"[ ==== 1 ==== ]", "/p/a/project.prj", "[ ==== 11 ==== ]", "/p/a/project.prj",
                                    "[ ==== 999 ==== ]"});
    const auto stamp = [&] {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return std::to_string(st.st_ino) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_nsec);
    };
    data.write(LuodutProjektitVektori::ListFileName, text);
    LuodutProjektitVektori list;
    ASSERT_EQ(list.LoadFromFile(path), 0);
    const std::string before = stamp();
    ASSERT_EQ(list.SaveMerged(path), 0);
    EXPECT_EQ(stamp(), before);
    EXPECT_EQ(testutil::readAll(path), text);
    EXPECT_EQ(list.FileName(), path);

    // what another copy saved meanwhile is taken in and written
    LuodutProjektitVektori other;
    ASSERT_EQ(other.LoadFromFile(path), 0);
    other.AddProject("/p/b/project.prj", 0);
    ASSERT_EQ(other.SaveMerged(path), 0);
    ASSERT_EQ(list.SaveMerged(path), 0);
    LuodutProjektitVektori result;
    ASSERT_EQ(result.LoadFromFile(path), 0);
    EXPECT_EQ(result.GetRowCount(11), 2);

    list.AddProject("/p/c/project.prj", 1);
    ASSERT_EQ(list.SaveMerged(path), 0);
    ASSERT_EQ(result.LoadFromFile(path), 0);
    EXPECT_EQ(result.ActiveProject(), "/p/c/project.prj");
}

TEST(ProjectList, SaveIntoAMissingFolderIsReported)
{
    testutil::TempDir data;
    const std::string path = data.file("missing-folder/projects.dat");
    LuodutProjektitVektori list;
    EXPECT_EQ(list.SaveMerged(path), -1);
    EXPECT_TRUE(testutil::readAll(path).empty());
}

// A project file that cannot be made leaves the object it was to replace
// as it was: its lines (the site a later save writes) and its file name.
TEST(ProjectFile, AProjectFileThatCannotBeMadeLeavesTheObjectAsItWas)
{
    testutil::TempDir folder;
    const std::string old = lines({"[ ==== 1 ==== ]", "Old site", "[ ==== 2 ==== ]", " ", "[ ==== 999 ==== ]"});
    const std::string held = folder.write("held.prj", old);
    folder.write("plain", "not a folder\n");
    ASSERT_EQ(mkdir(folder.file("folder-named").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.file("folder-named/project.prj").c_str(), 0700), 0);
    for (const std::string& path : {folder.file("missing/project.prj"), folder.file("plain/project.prj"),
                                    folder.file("folder-named/project.prj")}) {
        SCOPED_TRACE(path);
        ProjektiVektori project;
        ASSERT_EQ(project.LoadFromFile(held), 0);
        const std::vector<std::string> before = project.Lines();
        errno = 0;
        EXPECT_EQ(project.Create(path), -1);
        EXPECT_NE(errno, 0) << "errno tells why";
        EXPECT_EQ(project.FileName(), held);
        EXPECT_EQ(project.Lines(), before);
        EXPECT_EQ(project.WriteProjectTexts("Edited site", ""), 0);
        EXPECT_EQ(testutil::readAll(held), lines({"[ ==== 1 ==== ]", "Edited site", "[ ==== 2 ==== ]", " ",
                                                  "[ ==== 999 ==== ]"}));
        folder.write("held.prj", old);
    }
}

TEST(ProjectFile, NewFileAndTexts)
{
    testutil::TempDir folder;
    ProjektiVektori project;
    project.Reset();
    EXPECT_EQ(project.SaveToFile(nullptr), 0);
    EXPECT_EQ(project.WriteProjectTexts("site", "client"), 1) << "after a reset there is no file to write";

    ASSERT_EQ(project.CreateInFolder(folder.path()), 0);
    const std::string path = folder.file("project.prj");
    EXPECT_EQ(testutil::readAll(path), lines({"[ ==== 1 ==== ]", "[ ==== 2 ==== ]", "[ ==== 11 ==== ]",
                                              "[ ==== 999 ==== ]"}));

    ProjektiVektori loaded;
    ASSERT_EQ(loaded.LoadFromFile(path), 0);
    EXPECT_EQ(loaded.WriteProjectTexts("", "Client Ltd"), 0);
    EXPECT_EQ(testutil::readAll(path), lines({"[ ==== 1 ==== ]", " ", "[ ==== 2 ==== ]", "Client Ltd",
                                              "[ ==== 999 ==== ]"}));

    ProjektiVektori reread;
    ASSERT_EQ(reread.LoadFromFile(path), 0);
    std::string site = "old site", client = "old client";
    reread.TextsForNewModel(site, client);
    EXPECT_EQ(site, " ") << "a stored blank is a text";
    EXPECT_EQ(client, "Client Ltd");
}

TEST(ProjectFile, NewModelTakesNothingFromAnEmptyOrMissingFile)
{
    testutil::TempDir folder;
    ProjektiVektori project;
    ASSERT_EQ(project.CreateInFolder(folder.path()), 0);
    std::string site = "s", client = "c";
    project.TextsForNewModel(site, client);
    EXPECT_EQ(site, "s") << "group 1 has no row: the header of group 2 is not taken";
    EXPECT_EQ(client, "c");

    ProjektiVektori none;
    none.Reset();
    none.TextsForNewModel(site, client);
    EXPECT_EQ(site, "s");
}

} // namespace
