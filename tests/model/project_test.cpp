/*
 * Runs the project object against small folders written for each test, and checks how it finds,
 * reads and rewrites the files around it. The constructor picks a data folder from the list beside
 * the program path, and later look-ups of documents, aliases and the owner file are resolved
 * against that folder. The base fixture writes the texts and the owner file; two more build on it,
 * add automation names or materials, and have the project read them. The remaining tests use a
 * project without a folder, whose trace lines, design check services and formula variables work
 * without data.
 */
#include "QELPUU_data.h"

#include "textfile.h"

#include <gtest/gtest.h>

#include "project_fixture.h"
#include "testutil.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using projecttest::writeLines;
using projecttest::writeSubfolderList;

namespace {

// preset is a row of the subfolder list, counted from 1, that goes before the default; 0 asks for
// no particular folder.
std::unique_ptr<QELPUU_data> projectIn(const testutil::TempDir& dir, int preset = 0)
{
    return std::make_unique<QELPUU_data>(dir.file("veltrano"), preset);
}

// ---- Choosing the data folder ------------------------------------------------

struct SubfolderCase {
    const char* what;
    // Rows of group 1 in the list. A single row gives the number of the default folder, counted
    // from 1; with two rows no folder is chosen.
    std::vector<std::string> group1;
    std::vector<std::string> names;
    std::vector<std::string> foldersWithLanguage;
    // Number of rows written in group 31. If it is smaller than the number of the chosen folder,
    // the folder is still used but the index is reported as 0.
    int group31Rows;
    int preset;
    const char* expectedName;  // "" = no data folder chosen
    // It is 1 also where the list is there but no folder is chosen, so the index alone does not
    // tell that a choice was made; the empty name does.
    int expectedIndex;
};

// A preset within the list goes first, then a default within the list, then the first row. A
// folder without lang001.dat, or with a refused name, gives way to another one: with default 1 and
// texts in b alone, the result is b with index 2.
TEST(ProjectSubfolder, ChoiceTable)
{
    const SubfolderCase cases[] = {
        {"default row", {"2"}, {"a", "b"}, {"a", "b"}, 2, 0, "b", 2},
        {"preset wins", {"1"}, {"a", "b"}, {"a", "b"}, 2, 2, "b", 2},
        {"preset out of range: the default", {"2"}, {"a", "b"}, {"a", "b"}, 2, 3, "b", 2},
        {"default out of range: the first", {"7"}, {"a", "b"}, {"a", "b"}, 2, 0, "a", 1},
        {"two rows in group 1: no choice", {"2", "1"}, {"a", "b"}, {"a", "b"}, 1, 2, "", 1},
        {"chosen folder lacks its texts", {"1"}, {"a", "b"}, {"b"}, 2, 0, "b", 2},
        {"group 31 too short: no index", {"2"}, {"a", "b"}, {"a", "b"}, 1, 0, "b", 0},
        {"no folder has texts", {"1"}, {"a", "b"}, {}, 2, 0, "", 1},
        {"parent folder refused", {"1"}, {"..", "b"}, {"b"}, 2, 0, "b", 2},
        {"folder outside refused", {"1"}, {"../outside", "a/b", "c"}, {"c"}, 3, 0, "c", 3},
        {"absolute path refused", {"1"}, {"/tmp", "c"}, {"c"}, 2, 0, "c", 2},
    };
    for (const auto& c : cases) {
        testutil::TempDir dir;
        const std::string home = dir.file("home");
        writeSubfolderList(home, c.group1, c.names, c.group31Rows);
        for (const auto& folder : c.foldersWithLanguage)
            writeLines(home, folder + "/lang001.dat", {"[ ==== 1 ==== ]", "text"});
        // Folders a refused name would reach.
        writeLines(dir.path(), "outside/lang001.dat", {"[ ==== 1 ==== ]", "outside"});
        // With real language files at "..", "../outside" and "a/b", a test for the file alone
        // would accept these names, so the refusal has to come from the form of the name.
        writeLines(dir.path(), "lang001.dat", {"[ ==== 1 ==== ]", "parent"});
        writeLines(home, "a/b/lang001.dat", {"[ ==== 1 ==== ]", "nested"});

        QELPUU_data p(home + "/veltrano", c.preset);
        EXPECT_EQ(p.subfolderName, c.expectedName) << c.what;
        EXPECT_EQ(p.subfolderIndex, c.expectedIndex) << c.what;
        if (*c.expectedName)
            EXPECT_EQ(p.dataPath, home + "/" + c.expectedName + "/lang001.dat") << c.what;
        else
            EXPECT_EQ(p.dataPath, home + "/veltrano") << c.what;
    }
}

TEST(ProjectSubfolder, WithoutListTheProgramFolderServes)
{
    testutil::TempDir dir;
    writeLines(dir.path(), "model001.dat", {"[ ==== 5 ==== ]", "91;25"});
    auto p = projectIn(dir);
    EXPECT_EQ(p->dataPath, dir.file("veltrano"));
    // 0 here, unlike the 1 that remains when a list is there but yields no folder.
    EXPECT_EQ(p->subfolderIndex, 0);
    EXPECT_TRUE(p->subfolderName.empty());
    // every data file is then looked for in the program folder
    double v = 0.0;
    EXPECT_TRUE(p->Setting(91, v));
    EXPECT_DOUBLE_EQ(v, 25.0);
}

TEST(ProjectSubfolder, ProgramPathWithoutFolderAddressesNothing)
{
    QELPUU_data p("veltrano", 0);
    std::string name = "model001.dat";
    // Without a folder in the program path there is nothing to put before the name, so the buffer
    // stays as it was, even though test 0 would otherwise write a path without looking for the
    // file.
    EXPECT_EQ(p.DataFilePath(name, 1, 0), 0);
    EXPECT_EQ(name, "model001.dat");
    // only the profile library gets its built-in row
    EXPECT_EQ(p.profiles.rowCount, 1);
    EXPECT_EQ(p.joists.rowCount, 0);
    EXPECT_EQ(p.vocabulary.GetText(406, 1), "NO TEXT");
}

// ---- Paths -------------------------------------------------------------------

struct DataFolderProject : ::testing::Test {
    testutil::TempDir dir;
    std::string home, data;
    std::unique_ptr<QELPUU_data> p;
    void SetUp() override
    {
        home = dir.file("home");
        data = home + "/en";
        writeSubfolderList(home, {"1"}, {"en"}, 1);
        // Rows of the three groups belong together by position: document 6 takes its name from
        // group 406, the prefix "--page=" from 411 and the suffix "#3" from 412. The empty rows
        // keep this alignment and cannot be left out.
        writeLines(data, "lang001.dat", {"[ ==== 406 ==== ]", "https://example.org/help", "Manual.txt",
                                         "missing.txt", "x", "/abs/missing.pdf", "Manual.txt",
                                         "[ ==== 411 ==== ]", "", "", "", "", "", "--page=",
                                         "[ ==== 412 ==== ]", "", "", "", "", "", "#3"});
        writeLines(data, "manual.txt", {"help"});
        writeLines(data, "owner.dat", {"Ann Author", "ann@example.org", "third"});
        p = std::make_unique<QELPUU_data>(home + "/veltrano", 0);
    }
};

// Mode 1 addresses the data folder and mode 2 the program folder. The result is 1 when the
// existence test was asked for and the file was found. With test 0 it is 0 although the path was
// written, so it does not mean failure there.
TEST_F(DataFolderProject, DataFilePathModesAndTests)
{
    struct Case {
        const char* name;
        int mode, test, result;
        std::string expected;
    } cases[] = {
        {"x.dat", 1, 0, 0, data + "/x.dat"},
        {"x.dat", 2, 0, 0, home + "/x.dat"},
        {"x.dat", 1, 1, 0, "x.dat"},                     // missing: buffer unchanged
        {"subfolder.dat", 2, 1, 1, home + "/subfolder.dat"},
        {"MANUAL.TXT", 1, 1, 1, data + "/manual.txt"},   // found without regard to case
        {"sub\\x.dat", 1, 0, 0, data + "/sub/x.dat"},    // backslashes read as separators
    };
    for (const auto& c : cases) {
        std::string buffer = c.name;
        EXPECT_EQ(p->DataFilePath(buffer, c.mode, c.test), c.result) << c.name;
        EXPECT_EQ(buffer, c.expected) << c.name;
    }
    // The stored folder is dropped at the last backslash, and the bare name is then looked up in
    // this project's data folder.
    std::string stored = "C:\\Program Files\\Veltrano\\en\\owner.dat";
    EXPECT_EQ(p->StripDirectory(stored, 1, 1), 1);
    EXPECT_EQ(stored, data + "/owner.dat");
}

TEST_F(DataFolderProject, OwnerFileReadAndRewritten)
{
    p->ReadOwnerFile();
    EXPECT_EQ(p->projectTexts[0], "Ann Author");
    EXPECT_EQ(p->projectTexts[1], "ann@example.org");
    // Two lines are written whatever the file held, so its third line is gone. An empty contact
    // becomes one space.
    EXPECT_EQ(p->WriteOwnerFile("Bo", ""), 0);
    EXPECT_EQ(testutil::readAll(data + "/owner.dat"), "Bo\n \n");

    // one line changes nothing
    writeLines(data, "owner.dat", {"only"});
    // The file needs two lines to be taken. The texts still hold the first reading, which also
    // shows that WriteOwnerFile left them alone.
    p->ReadOwnerFile();
    EXPECT_EQ(p->projectTexts[0], "Ann Author");
}

// The owner file and the alias list are read at start besides the data
// the start-up check looks at: one that is there but is not read is told
// by its name and why (nothing is told of one that is not there, nor of
// one that was read), and the owner file is then never written over. The
// jobs that look names up in the alias list are given why it was not read,
// also where it is not there.
TEST_F(DataFolderProject, StartFilesThereButNotReadAreTold)
{
    p->ReadOwnerFile();
    EXPECT_TRUE(p->StartFilesNotRead().empty());
    const std::string kinds = dir.file("kinds");
    std::filesystem::create_directory(kinds);
    for (const char* name : {"owner.dat", "automation001.dat"}) {
        const bool owner = std::string(name) == "owner.dat";
        const std::string kind = owner ? "owner file" : "alias list";
        // The helper makes the entries in a folder of their own, each with the reason expected for
        // it; the loop then moves them one at a time to the real name.
        for (const auto& entry : testutil::MakeUnreadEntries(kinds, kind, "-" + std::string(name))) {
            SCOPED_TRACE(std::string(name) + " " + entry.name);
            const std::string path = data + "/" + name;
            std::filesystem::remove_all(path);
            // symlink_status looks at the link itself, so a link that leads nowhere is moved too;
            // exists() on the path alone would follow it and find nothing. The entry for a missing
            // file has nothing to move.
            if (std::filesystem::exists(std::filesystem::symlink_status(kinds + "/" + entry.name)))
                std::filesystem::rename(kinds + "/" + entry.name, path);
            struct stat before {};
            // lstat does not follow links either: it records the inode and size of the entry
            // itself for the comparison after the write.
            const bool there = ::lstat(path.c_str(), &before) == 0;
            // A new project for each entry, since the alias list is read when the project is
            // built.
            QELPUU_data fresh(home + "/veltrano", 0);
            fresh.ReadOwnerFile();
            const std::vector<std::string> told = fresh.StartFilesNotRead();
            // The jobs that look names up in the alias list tell why it was
            // not read, also where nothing is at its name.
            if (!owner) {
                EXPECT_EQ(fresh.AliasListUnread(), "the alias list \"" + path + "\" was not read: " + entry.why);
            }
            // A missing file and a link that leads to none both count as not there, so nothing is
            // told of them here, while AliasListUnread above still gave the reason.
            if (entry.why == "there is no such file." || entry.why.find("leads to no file") != std::string::npos) {
                EXPECT_TRUE(told.empty()) << told[0];
                continue;
            }
            ASSERT_EQ(told.size(), 1u);
            // rfind from position 0 matches at the very start only, so the message must begin with
            // this text but may go on after it.
            EXPECT_EQ(told[0].rfind("The " + kind + " \"" + path + "\" was not read: " + entry.why, 0), 0u)
                << told[0];
            if (!owner)
                continue;
            std::string why;
            const int written = fresh.WriteOwnerFile("Bo", "", &why);
            struct stat after {};
            ASSERT_TRUE(there);
            ASSERT_EQ(::lstat(path.c_str(), &after), 0);
            // The same inode shows that the entry was not replaced by a new file, and the same
            // size that it was not cut short.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_size, before.st_size);
            if (written == 1)
                continue;  // nothing there that may be written (a folder, a pipe, not permitted)
            EXPECT_EQ(written, -1);
            // The refusal to write has to repeat the reason for which the file was not read.
            EXPECT_NE(why.find(entry.why), std::string::npos) << why;
        }
        // An unreadable owner file left here could add a second message while the alias list is
        // tested, and one is expected.
        std::filesystem::remove_all(data + "/" + name);
        std::filesystem::remove_all(kinds);
        std::filesystem::create_directory(kinds);
    }
}

// Where nothing is at its name no owner file is made, and why is said
// naming it; one the user made read-only keeps what it holds, and why is
// said naming it.
TEST_F(DataFolderProject, OwnerFileNeverMadeAndAReadOnlyOneKept)
{
    const std::string owner = data + "/owner.dat";
    std::filesystem::remove(owner);
    std::string why;
    EXPECT_EQ(p->WriteOwnerFile("Bo", "Contact", &why), -1);
    EXPECT_FALSE(textfile::exists(owner));
    EXPECT_EQ(why, "The author and contact were not saved as defaults: the data folder has no owner file \"" +
                       owner + "\", and this save rewrites only one that is there.");
    writeLines(data, "owner.dat", {"Old", "Contact"});
    EXPECT_EQ(p->WriteOwnerFile("Bo", "Contact", &why), 0) << why;
    EXPECT_EQ(testutil::readAll(owner), "Bo\nContact\n");
    // A text the file cannot keep as its line is not written.
    EXPECT_EQ(p->WriteOwnerFile("Bo", std::string("Con\0tact", 8), &why), -1);
    EXPECT_EQ(why, "The owner file \"" + owner +
                       "\" could not be written (the contact holds a NUL byte (character code 0), which the file "
                       "cannot keep as its line); it is as it was.");
    // A line break in the author would move the contact to the third line, and the next reading
    // would take "Al" for the contact.
    EXPECT_EQ(p->WriteOwnerFile("Bo\nAl", "Contact", &why), -1);
    EXPECT_NE(why.find("(the author holds a line break (character code 10)"), std::string::npos) << why;
    EXPECT_EQ(testutil::readAll(owner), "Bo\nContact\n");
    // Read-only for every user, the superuser too.
    ::chmod(owner.c_str(), 0444);
    // The permission bits decide and not a failed attempt to open, since the superuser can open
    // such a file for writing.
    EXPECT_EQ(p->WriteOwnerFile("Al", "", &why), -1);
    EXPECT_EQ(why, "The owner file \"" + owner +
                       "\" could not be written (it is read-only, with the permissions r--r--r--, and a file made "
                       "read-only is never written over); it is as it was.");
    EXPECT_EQ(testutil::readAll(owner), "Bo\nContact\n");
}

TEST_F(DataFolderProject, DocumentsOpenThroughTheOpener)
{
    projecttest::RecordingOpener opener;
    p->SetDocumentOpener(&opener);
    EXPECT_EQ(p->OpenDocument(nullptr, 1), DocumentOpener::Opened);
    EXPECT_EQ(p->OpenDocument(nullptr, 2), DocumentOpener::Opened);
    EXPECT_EQ(p->OpenDocument(nullptr, 3), DocumentOpener::DocumentNotFound);
    EXPECT_EQ(p->OpenDocument(nullptr, 4), 1) << "a text shorter than 4 characters opens nothing";
    EXPECT_EQ(p->OpenDocument(nullptr, 5), DocumentOpener::DocumentNotFound);
    EXPECT_EQ(p->OpenDocument(nullptr, 6), DocumentOpener::Opened);
    EXPECT_EQ(p->OpenDocument(nullptr, 99), DocumentOpener::Opened) << "out of range opens document 1";
    // Of the seven requests, 1, 2, 6 and 99 reach the opener; a missing file or a short text is
    // turned away before it. So calls[2] is document 6, and calls[3] is the 99 that fell back to
    // document 1.
    ASSERT_EQ(opener.calls.size(), 4u);
    EXPECT_EQ(opener.calls[0].target, "https://example.org/help");
    EXPECT_EQ(opener.calls[1].target, data + "/manual.txt");
    EXPECT_FALSE(opener.calls[1].with);
    // prefix and suffix travel as one argument; nothing goes through a shell
    EXPECT_TRUE(opener.calls[2].with);
    EXPECT_EQ(opener.calls[2].target, data + "/manual.txt");
    EXPECT_EQ(opener.calls[2].arguments, std::vector<std::string>{"--page=" + data + "/manual.txt#3"});
    EXPECT_EQ(opener.calls[3].target, "https://example.org/help");

    // The opener is local to this test and the project outlives it, so its address is taken out
    // before the test ends.
    p->SetDocumentOpener(nullptr);
    EXPECT_EQ(p->OpenDocument(nullptr, 1), DocumentOpener::NotAvailable);
}

TEST_F(DataFolderProject, MarkerFilesSwitchModesOn)
{
    EXPECT_EQ(p->markers.superuserMode, 0);
    EXPECT_EQ(p->markers.traceMode, 0);
    // The marker files are empty: being there is enough to switch a mode on. Reset looks for them,
    // so it has to follow.
    writeLines(data, "TQ_user.dat", {});
    writeLines(data, "record_calls.dat", {});
    p->Reset();
    EXPECT_EQ(p->markers.superuserMode, 0);
    EXPECT_EQ(p->markers.traceMode, 1);
    EXPECT_EQ(p->markers.callRecording, 1);
    std::filesystem::remove(data + "/TQ_user.dat");
    p->Reset();
    EXPECT_EQ(p->markers.traceMode, 1) << "a mode is never switched off during the run";
}

// ---- Automation name tables --------------------------------------------------

struct AutomationTables : DataFolderProject {
    void SetUp() override
    {
        // Must come first, because it makes the folder and the project used below.
        DataFolderProject::SetUp();
        // Group 201 holds the aliases of kind 0 and group 221 those of kind 2. Spaces around the
        // semicolon and text after // are not part of a value, so "lib" leads to Hangers.h04.
        writeLines(data, "automation001.dat",
                   {"// name tables", "[ ==== 2 ==== ]", "3 ; FrameDesigner", "0;Zero", "[ ==== 201 ==== ]",
                    "lib ; Hangers.h04   // the hanger alias", "gone;missing.h04", "other;manual.txt",
                    "[ ==== 221 ==== ]", "kind2;manual.txt", "[ ==== 11 ==== ]", "12;7", "12;8", "5 ; 9",
                    "bad", "[ ==== 312 ==== ]", "30;4"});
        writeLines(data, "hangers.h04", {"[ ==== 21 ==== ]"});
        // The project was built before the automation file existed, so the file has to be read
        // now.
        p->LoadLanguageFiles();
    }
};

TEST_F(AutomationTables, ProgramNumbers)
{
    EXPECT_EQ(p->ProgramName("framedesigner"), 3);
    // Kept as the caller spelled it and not as the table does, although the comparison ignores
    // case.
    EXPECT_EQ(p->automation.callingProgram, "framedesigner");
    EXPECT_EQ(p->ProgramName("Zero"), 1) << "a number below 1 gives 1";
    EXPECT_EQ(p->ProgramName("Unknown"), 1);

    struct Case {
        // For a = 1 the key is looked up in group 11, where the pairs 12;7 and 12;8 give 7. For a
        // = 0, b is itself the group number, and the group 300 above it is tried first: b = 12
        // leads to group 312, where key 30 gives 4.
        int a, key, b, expected;
    } cases[] = {
        {1, 12, 1, 7},   // group 11: the first pair of a number wins
        {1, 5, 1, 9},
        {1, 13, 1, 4},   // not in the table: the default
        {2, 30, 1, 1},   // group 21 is empty too
        {0, 30, 12, 4},  // group 312 is used before group 12
        {4, 12, 4, 3}, {4, 14, 4, 0}, {4, 26, 4, 0}, {4, 22, 4, 2}, {4, 99, 4, 1},
    };
    // The cases with a = 4 have no group in the test file, so they hold built-in answers that
    // depend on the key: 12 gives 3, 22 gives 2, 14 and 26 give 0, and 99 gives 1.
    for (const auto& c : cases)
        EXPECT_EQ(p->MapProgramNumber(c.a, c.key, c.b), c.expected) << c.a << "/" << c.key << "/" << c.b;
}

TEST_F(AutomationTables, AliasesResolveInTheDataFolder)
{
    std::string name = "LIB";
    EXPECT_TRUE(p->AliasName(name, 0, 0));
    EXPECT_EQ(name, data + "/hangers.h04");
    name = "gone";
    EXPECT_FALSE(p->AliasName(name, 0, 0)) << "the named file does not exist";
    // On failure the buffer keeps the alias; on success it holds the full path of the file.
    EXPECT_EQ(name, "gone");
    name = "kind2";
    EXPECT_FALSE(p->AliasName(name, 0, 0));
    EXPECT_TRUE(p->AliasName(name, 2, 0));

    // The folder is dropped for the look-up, which leaves "lib". When nothing is found, as for
    // none.h04 below, the whole path comes back with its folder.
    std::string path = "D:\\projects\\lib";
    EXPECT_EQ(p->ResolveAlias(path), data + "/hangers.h04");
    path = "D:\\projects\\none.h04";
    EXPECT_EQ(p->ResolveAlias(path), "D:\\projects\\none.h04");
}

TEST_F(AutomationTables, DeletedAliasLeavesTheFileWithItsComments)
{
    // Another running copy added an alias after this one read the file.
    const std::string file = data + "/automation001.dat";
    std::string text = testutil::readAll(file);
    // Replacing a length of 0 inserts the row before "other;", so inside group 201. The project
    // has already read the file and does not have this row in memory.
    text.replace(text.find("other;"), 0, "late;manual.txt\n");
    testutil::TempDir scratch;
    // The final newline is cut off because writeLines ends the line itself.
    writeLines(data, "automation001.dat", {text.substr(0, text.size() - 1)});

    std::string name = "lib";
    // The last argument 1 deletes the alias once it is found. Memory goes from lib, gone and other
    // to two rows; "late" is not among them.
    EXPECT_TRUE(p->AliasName(name, 0, 1));
    EXPECT_EQ(p->automationNames.GetRowCount(201), 2);
    name = "lib";
    EXPECT_FALSE(p->AliasName(name, 0, 0)) << "deleted in memory";

    // For "late" to survive, the row must be taken out of the file as it is now. Writing the table
    // in memory over the file would lose that row.
    const std::string saved = testutil::readAll(file);
    EXPECT_EQ(saved.find("lib ;"), std::string::npos);
    EXPECT_NE(saved.find("// name tables"), std::string::npos);
    EXPECT_NE(saved.find("late;manual.txt"), std::string::npos) << "the other copy's alias stays";
    EXPECT_NE(saved.find("other;manual.txt"), std::string::npos);
}

// ---- Trace groups and injected services ---------------------------------------

TEST(ProjectObject, TraceGroupRestartsAtItsLimit)
{
    QELPUU_data p("veltrano", 0);
    std::vector<std::string> lines{"[ ==== 997 ==== ]", "[ ==== 998 ==== ]"};
    // Fills group 998 right up to the limit, so that the next line overflows it.
    lines.insert(lines.end(), QELPUU_data::TraceLineLimit, "x");
    p.notes.LoadFromStrings(lines);
    // The overflowing line itself is lost: the group is emptied and gets the three banner rows,
    // and "next" appears as row 4 with the second call. Group 997 beside it is not touched.
    p.AddTraceLine(998, "next");
    ASSERT_EQ(p.notes.GetRowCount(998), 3);
    EXPECT_EQ(p.notes.GetRow(998, 1), std::string(40, '-'));
    EXPECT_EQ(p.notes.GetRow(998, 2), "MAXIMUM LINES EXCEEDED, RESTARTED");
    EXPECT_EQ(p.notes.GetRow(998, 3), std::string(40, '-'));
    p.AddTraceLine(998, "next");
    EXPECT_EQ(p.notes.GetRow(998, 4), "next");
    EXPECT_EQ(p.notes.GetRowCount(997), 0);
}

TEST(ProjectObject, DesignCheckServicesNeutralUntilInstalled)
{
    QELPUU_data p("veltrano", 0);
    const double in[] = {45.0, 0.0};
    // The three numbers are the counts of texts, reals and integers, followed by their arrays: two
    // reals here, three in the result below.
    Qelalkio bearing(0, 2, 0, nullptr, in, nullptr);
    // Starting from 7, 8 and 9 shows what the neutral service writes: zeros in the first two
    // reals, while the third is left alone.
    const double start[] = {7.0, 8.0, 9.0};
    Qelalkio result(0, 3, 0, nullptr, start, nullptr);
    p.DesignChecks().HangerCapacity(p, bearing, result, -1, 0, 2, nullptr, nullptr);
    EXPECT_EQ(result.reals, (std::vector<double>{0.0, 0.0, 9.0})) << "no capacity is assumed";
    CSVTiedosto messages;
    EXPECT_EQ(p.DesignChecks().HolePlacementRules(p, &messages, 2, nullptr), 0);
    EXPECT_EQ(messages.LineCount(), 0);
    p.DesignChecks().VibrationCheck(p, nullptr);

    int calls = 0;
    DesignCheckServices real;
    real.HolePlacementRules = [&calls](QELPUU_data&, CSVTiedosto* file, int, const Qelalkio*) {
        ++calls;
        file->AddRow(1, "Hole 1: too close to the support");
        return -1;
    };
    // One service is set and the others are left as they were made; these must go on answering
    // neutrally, so that services can be installed one at a time.
    p.SetDesignCheckServices(real);
    EXPECT_EQ(p.DesignChecks().HolePlacementRules(p, &messages, 2, nullptr), -1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.DesignChecks().CuttingPlacementRules(p, &messages, 2, nullptr), 0) << "the rest stay neutral";
}

} // namespace

namespace {

// ---- Materials by name and their libraries -------------------------------------

struct MaterialNames : DataFolderProject {
    void SetUp() override
    {
        DataFolderProject::SetUp();
        // Groups 21 and 24 meet by row: C24 is row 2, and its library row holds two file names.
        // Groups 91 and 191 each hold one row of 27 values for the buckling table.
        writeLines(data, "Material001.dat",
                   {"[ ==== 21 ==== ]", "C16", "C24", "GL24h", "C30", "Special", "[ ==== 24 ==== ]", "c16.p04",
                    "sawn.p04;tapered.p04", "glulam.p04", "[ ==== 91 ==== ]",
                    "1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0.5", "[ ==== 191 ==== ]",
                    "2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;0.25"});
        writeLines(data, "automation001.dat",
                   {"[ ==== 101 ==== ]", "Sawn ; 2", "Big;9", "special;3", "[ ==== 121 ==== ]", "Sawn;4"});
        // Built anew, because the project from the base set-up was made before these files
        // existed.
        p = std::make_unique<QELPUU_data>(home + "/veltrano", 0);
    }
};

// The kind picks the name list: 1 reads group 101 and 3 reads group 121, so "Sawn" is material 2
// or 4. The result 0 means that no material was found.
TEST_F(MaterialNames, IndexByName)
{
    struct Case {
        const char* name;
        int kind, expected;
    } cases[] = {
        {"sawn", 1, 2},
        {"Sawn", 2, 2},     // group 111 is empty: group 101 serves
        {"Sawn", 3, 4},
        {"big", 1, 0},      // row 9 is not a material
        {"gl24h", 1, 3},    // found in the material group
        {"Special", 1, 5},  // listed as 3, but the material group's row 5 wins
        {"none", 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p->MaterialIndexByName(c.name, c.kind), c.expected) << c.name << "/" << c.kind;
}

TEST_F(MaterialNames, LibraryFileAndBucklingRows)
{
    std::string name = "keep";
    p->LibraryFileName(name, 4, 2);
    EXPECT_EQ(name, "sawn.p04");
    p->structureType = 2;
    // The second name in a library row is for type 2 with variant 3, so the same material 2 now
    // gives tapered.p04.
    p->roofVariant = 3;
    p->LibraryFileName(name, 4, 2);
    EXPECT_EQ(name, "tapered.p04");
    name = "keep";
    // With 3 in place of 4, or with a material past the five rows, the buffer is left alone, so
    // the caller must have a usable name in it beforehand.
    p->LibraryFileName(name, 3, 2);
    EXPECT_EQ(name, "keep");
    p->LibraryFileName(name, 4, 9);
    EXPECT_EQ(name, "keep");

    // One row stands before the two from the file, which are therefore rows 1 and 2. Index 26 is
    // the last of their 27 values, so the rows were read to the end.
    ASSERT_EQ(p->bucklingFactors.rowCount, 3);
    EXPECT_DOUBLE_EQ(p->bucklingFactors.GetReal(1, 26), 0.5);
    EXPECT_DOUBLE_EQ(p->bucklingFactors.GetReal(2, 26), 0.25);
}

TEST(ProjectObject, FormulaVariablesAtConstruction)
{
    QELPUU_data p("veltrano", 0);
    EXPECT_EQ(p.sectionVariables.GetVariableCount(), 15);
    EXPECT_EQ(p.profileVariables.GetVariableCount(), 10);
    // L is 3000 in one set and 100 in the other, so a formula has to be calculated with the set it
    // was written for.
    EXPECT_DOUBLE_EQ(p.sectionVariables.GetVariableValue("L", 0.0), 3000.0);
    EXPECT_DOUBLE_EQ(p.profileVariables.GetVariableValue("L", 0.0), 100.0);
    EXPECT_EQ(*p.sectionVariables.GetVariableName(14), "spacing");
    EXPECT_DOUBLE_EQ(p.sectionVariables.Calculate("B*H/Ksys"), 10000.0);
}

} // namespace
