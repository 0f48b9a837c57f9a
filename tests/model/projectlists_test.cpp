#include "ProjektiVektori.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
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

// A project named by a folder in any bytes a file name may hold (Latin-1,
// control characters, "//", a blank at the end) is read back exactly as it
// was written; a name with a line break or a NUL byte, which a line of the
// list cannot keep, is never added.
TEST(ProjectList, ANameIsReadBackAsWrittenOrNotTakenAtAll)
{
    testutil::TempDir data;
    const std::string path = data.file(LuodutProjektitVektori::ListFileName);
    const std::vector<std::string> kept = {"/p/proj\xe9/project.prj", "/p/a\x01\tb/project.prj",
                                           "//server/x \xff /project.prj", "/p/trailing blank /project.prj"};
    LuodutProjektitVektori list;
    for (const auto& name : kept) {
        EXPECT_EQ(LuodutProjektitVektori::ProjectNameProblem(name), "");
        EXPECT_TRUE(list.AddProject(name, 1));
    }
    ASSERT_EQ(list.SaveMerged(path), 0);
    LuodutProjektitVektori read;
    ASSERT_EQ(read.LoadFromFile(path), 0);
    EXPECT_EQ(read.ActiveProject(), kept.back());
    ASSERT_EQ(read.GetRowCount(11), static_cast<int>(kept.size()));
    for (int r = 1; r <= read.GetRowCount(11); ++r)
        EXPECT_EQ(read.GetRow(11, r), kept[static_cast<std::size_t>(r - 1)]);

    const struct {
        std::string name;
        const char* problem;
    } refused[] = {
        {"/p/two\nlines/project.prj", "holds a line break (character code 10)"},
        {"/p/cr\r/project.prj", "holds a line break (character code 13)"},
        {std::string("/p/nul\0/project.prj", 19), "holds a NUL byte (character code 0)"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(LuodutProjektitVektori::ProjectNameProblem(r.name), r.problem);
        EXPECT_FALSE(read.AddProject(r.name, 1));
        EXPECT_FALSE(read.SetActiveProject(r.name));
    }
    EXPECT_EQ(read.Lines(), list.Lines());
}

// A list whose content is no project list (another program's binary file,
// random bytes, text that is no group file) is not read: the list in memory
// stays as it was, the save leaves the file as it is and says it was not
// read, in words that say why. A list written by an earlier version, blank
// lines before its first group included, reads.
TEST(ProjectList, ContentThatIsNoProjectListIsNotReadNorWrittenOver)
{
    testutil::TempDir data;
    const std::string path = data.file(LuodutProjektitVektori::ListFileName);
    const struct {
        std::string content;
        const char* why;  // "" where it reads
    } cases[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 16), "line 3 holds a NUL byte (character code 0)"},
        {std::string("[ ==== 1 ==== ]\n/p/a/project.prj\n[ ==== 11 ==== ]\n/p/a\0/project.prj\n", 67),
         "line 4 holds a NUL byte (character code 0)"},
        {"\xe9t\xe9 notes\n[ ==== 1 ==== ]\n", "line 1 \"\\xE9t\\xE9 notes\" stands before the first group header"},
        {"\n  \n[ ==== 1 ==== ]\n/p/\xe9/project.prj\n[ ==== 11 ==== ]\n/p/\xe9/project.prj\n[ ==== 999 ==== ]\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.content;
        }
        LuodutProjektitVektori list;
        list.AddProject("/p/new/project.prj", 1);
        const std::vector<std::string> before = list.Lines();
        const int loaded = list.LoadFromFile(path);
        if (!*c.why) {
            EXPECT_EQ(loaded, 0);
            EXPECT_EQ(list.ActiveProject(), "/p/\xe9/project.prj");
            continue;
        }
        EXPECT_EQ(loaded, -1);
        EXPECT_EQ(list.Lines(), before);
        const std::string told = textfile::readFailureText(textfile::lastReadFailure(), "project list");
        EXPECT_EQ(told.find(std::string("its content is no project list: ") + c.why), 0u) << told;
        bool notRead = false;
        EXPECT_EQ(list.SaveMerged(path, &notRead), -1);
        EXPECT_TRUE(notRead);
        EXPECT_EQ(testutil::readAll(path), c.content);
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

// Site and client texts that begin as a group header does are written so
// that no line of the file reads as one, and read back byte for byte; a
// file of earlier versions (no such text) reads as it always did.
TEST(ProjectFile, TextsThatLookLikeGroupHeadersReadBackAsWritten)
{
    testutil::TempDir folder;
    const struct {
        std::string site, client;
    } cases[] = {
        {"[ ==== 2 ==== ] Hall", "Client"},
        {" [ ==== 999 ==== ]", "[ ==== 1 ==== ] Ren\xe9"},
        {"Hall", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        ProjektiVektori project;
        ASSERT_EQ(project.CreateInFolder(folder.path()), 0);
        ASSERT_EQ(project.WriteProjectTexts(c.site, c.client), 0);
        ProjektiVektori reread;
        ASSERT_EQ(reread.LoadFromFile(folder.file("project.prj")), 0);
        EXPECT_EQ(reread.GroupCount(), 3);
        std::string site, client;
        reread.TextsForNewModel(site, client);
        EXPECT_EQ(site, c.site);
        EXPECT_EQ(client, c.client);
    }
    EXPECT_EQ(testutil::readAll(folder.file("project.prj")),
              lines({"[ ==== 1 ==== ]", "Hall", "[ ==== 2 ==== ]", " ", "[ ==== 999 ==== ]"}));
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
