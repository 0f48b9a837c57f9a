// The project information, database choice and superuser commands windows
// through their controllers, on copies of the shipped data folder.
#include "DocumentOpener.h"
#include "Headless.h"
#include "TAsetuksetFRM.h"
#include "QELPUU_data.h"
#include "Qelkryptaus.h"
#include "TMAtDBvalintaFRM.h"
#include "TProjektiTiedotFRM.h"
#include "TSuperUserFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SmallWindows : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;

    void SetUp() override { testutil::copyShippedData(dir.path()); }
    void Open() { p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0); }
    std::string Data(const std::string& name) const { return dir.file("EC5_EN/" + name); }
    std::vector<std::string> Notes() const
    {
        std::vector<std::string> rows;
        for (int r = 1; r <= p->notes.GetRowCount(500); ++r)
            rows.push_back(p->notes.GetRow(500, r));
        return rows;
    }
};

// ---------------------------------------------------------------- project information

TEST_F(SmallWindows, ProjectInformationStoresTheTextsAndTheNotes)
{
    Open();
    p->projectTexts = {"A. Author", "a@example.org", "Site", "Client", " "};
    TProjektiTiedotFRM window(*p, &dialogs);
    window.FormShow();
    EXPECT_EQ(window.caption, "Project information");
    EXPECT_EQ(window.labels[5], "Name or position of the member");
    EXPECT_EQ(window.edits[0], "A. Author");
    EXPECT_TRUE(window.memo.empty());

    window.edits[2] = "Harbour hall";
    // A line that looks like a group header is stored with a leading blank.
    window.memo = {"first", "[ ==== 12 ==== ]", "third"};
    EXPECT_TRUE(window.OKbuttonClick());
    EXPECT_EQ(p->projectTexts[2], "Harbour hall");
    EXPECT_EQ(Notes(), (std::vector<std::string>{"first", " [ ==== 12 ==== ]", "third"}));
    EXPECT_FALSE(p->notes.HasGroup(12));

    // An empty memo leaves the header only.
    TProjektiTiedotFRM again(*p, &dialogs);
    again.FormShow();
    ASSERT_EQ(again.memo.size(), 3u);
    EXPECT_EQ(again.memo[1], "[ ==== 12 ==== ]") << "a note is shown as it was typed";
    again.memo.clear();
    again.OKbuttonClick();
    EXPECT_TRUE(p->notes.HasGroup(500));
    EXPECT_EQ(p->notes.GetRowCount(500), 0);
}

TEST_F(SmallWindows, OtherInformationHeadsTheNotesOnce)
{
    Open();
    p->projectTexts[4] = "Snow zone II";
    for (int round = 0; round < 3; ++round) {
        TProjektiTiedotFRM window(*p, &dialogs);
        window.FormShow();
        ASSERT_FALSE(window.memo.empty());
        EXPECT_EQ(window.memo[0], "Snow zone II");
        window.OKbuttonClick();
    }
    EXPECT_EQ(Notes(), std::vector<std::string>{"Snow zone II"});
    EXPECT_EQ(p->projectTexts[4], "Snow zone II");
}

struct NameCase { std::string stored; std::string shown; const char* typed; std::string written; };

TEST_F(SmallWindows, MemberNameIsShownCutAndKeptWhole)
{
    const std::string sixty(60, 'x');
    // 39 ASCII characters, then a two-byte 'ä' and more: the cut keeps whole characters.
    const std::string umlaut = std::string(39, 'a') + "\xC3\xA4" + "bc";
    const NameCase cases[] = {
        {sixty, std::string(40, 'x'), nullptr, sixty},                  // untouched: the full name stays
        {sixty, std::string(40, 'x'), "Beam B2", "Beam B2"},
        {"Beam B1", "Beam B1", "", " "},                                // empty: a single blank
        {umlaut, std::string(39, 'a') + "\xC3\xA4", nullptr, umlaut},
    };
    Open();
    for (const auto& c : cases) {
        p->geometry.memberName = c.stored;
        TProjektiTiedotFRM window(*p, &dialogs);
        window.FormShow();
        EXPECT_EQ(window.edits[5], c.shown);
        if (c.typed)
            window.edits[5] = c.typed;
        window.OKbuttonClick();
        EXPECT_EQ(p->geometry.memberName, c.written);
    }
}

TEST_F(SmallWindows, SaveAsDefaultsWritesTheOwnerFileEvenBeforeCancel)
{
    Open();
    p->projectTexts[0] = "Old author";
    TProjektiTiedotFRM window(*p, &dialogs);
    window.FormShow();
    window.edits[0] = "New author";
    window.edits[1] = "";
    EXPECT_EQ(window.Button1Click(), 0);
    // Cancel: the window is dropped without OK.
    EXPECT_EQ(p->projectTexts[0], "Old author");
    EXPECT_EQ(testutil::readAll(Data("owner.dat")), "New author\n \n");

    // An owner file that is there but is not read is never written over:
    // a box says which file and why.
    std::filesystem::resize_file(Data("owner.dat"), textfile::MostFileBytes + 1);
    EXPECT_EQ(window.Button1Click(), -1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The owner file \"" + Data("owner.dat") +
                                            "\" was not read: it is 8388609 bytes long, more than any owner file "
                                            "can be (at most 8388608 bytes, 8 MiB), so it was not read. It is left "
                                            "as it is.");
    EXPECT_EQ(std::filesystem::file_size(Data("owner.dat")), textfile::MostFileBytes + 1);

    // Without an owner file none is made: a box says so, naming it.
    std::filesystem::remove(Data("owner.dat"));
    window.edits[1] = "New contact";
    EXPECT_EQ(window.Button1Click(), -1);
    EXPECT_FALSE(textfile::exists(Data("owner.dat")));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "The author and contact were not saved as defaults: the data folder has no "
                                        "owner file \"" +
                                            Data("owner.dat") + "\", and this save rewrites only one that is there.");

    // A name that leads to no file is no file to make: a box names it and why.
    std::filesystem::create_symlink("gone.dat", Data("owner.dat"));
    EXPECT_EQ(window.Button1Click(), -1);
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text, "The owner file \"" + Data("owner.dat") +
                                            "\" was not read: it is a symbolic link to \"gone.dat\", which leads to "
                                            "no file. It is left as it is.");
    EXPECT_TRUE(std::filesystem::is_symlink(Data("owner.dat")));
}

struct RecordingOpener : DocumentOpener {
    std::vector<std::string> opened;
    int Open(void*, const std::string& target) override
    {
        opened.push_back(target);
        return Opened;
    }
    int OpenWith(void*, const std::string& document, const std::vector<std::string>&) override
    {
        opened.push_back(document);
        return Opened;
    }
};

TEST_F(SmallWindows, HelpOpensTheProgramHelpOfTheDataFolder)
{
    Open();
    RecordingOpener opener;
    p->SetDocumentOpener(&opener);
    TProjektiTiedotFRM information(*p, &dialogs);
    information.FormShow();
    information.HELPbuttonClick();
    for (int mode : {0, 1, 2}) {
        TAsetuksetFRM settings(*p, mode, &dialogs);
        settings.FormShow();
        settings.HELPbuttonClick();
    }
    // Documents 19, 38, 13 and 1 are the program help.
    ASSERT_EQ(opener.opened.size(), 4u);
    for (const auto& target : opener.opened)
        EXPECT_EQ(target, Data("help.html"));
    p->SetDocumentOpener(nullptr);
}

// ---------------------------------------------------------------- database choice

// The shipped vocabulary with two library lists: group 41 (single file) and
// group 42 (two files).
void AddLibraryLists(const std::string& langFile)
{
    std::ofstream out(langFile, std::ios::app);
    out << "[ ==== 41 ==== ]\nSawn timber;sawn_timber.p04\nGlulam;glulam.p04\nMissing;nothing_here.p04\n"
           "Outside;../owner.dat\n"
           "[ ==== 42 ==== ]\nGlulam;glulam.p04;GLULAM.P04\nLVL;lvl.p04;sawn_timber.p04\nOne file;lvl.p04\n";
}

struct ChoiceCase { int kind; int preselected; int selectedShown; int choose; int result; const char* file; bool refused; };

TEST_F(SmallWindows, DatabaseChoiceReturnsTheRowAndItsFile)
{
    AddLibraryLists(Data("lang001.dat"));
    Open();
    const ChoiceCase cases[] = {
        {0, 2, 1, -2, 2, "glulam.p04", false},        // OK on the preselected row
        {0, 0, -1, -2, 0, nullptr, false},            // nothing preselected: OK returns 0
        {0, -1, -1, -2, 0, nullptr, false},
        {0, 5, -1, -2, 0, nullptr, false},            // beyond the rows
        {0, 1, 0, 2, -1, nullptr, false},             // the file is not in the data folder
        {0, 1, 0, 3, -1, nullptr, false},             // a path leaving the data folder is not taken
        {-1, 1, 0, -2, 0, nullptr, true},             // two files equal but for case: 650/8
        {-1, 1, 0, 2, -1, nullptr, true},             // a row with one file: 650/8
        {-1, 2, 1, -2, 2, "sawn_timber.p04", false},  // the second file is returned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.preselected) + "/" + std::to_string(c.choose));
        dialogs.messages.clear();
        int result = 99;
        std::string path = "unchanged";
        TMAtDBvalintaFRM window(*p, c.kind, c.preselected, result, path, &dialogs);
        window.FormShow();
        EXPECT_EQ(window.caption, "Choose a database");
        ASSERT_EQ(window.items.size(), c.kind == 0 ? 4u : 3u);
        EXPECT_EQ(window.items[0], c.kind == 0 ? "Sawn timber" : "Glulam");
        EXPECT_EQ(window.selected, c.selectedShown);
        if (c.choose != -2)
            window.selected = c.choose;
        const bool closed = window.OKbuttonClick();
        EXPECT_EQ(closed, !c.refused);
        if (c.refused) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].caption, p->vocabulary.GetText(401, 1));
            EXPECT_EQ(dialogs.messages[0].text, p->vocabulary.GetText(650, 8));
            EXPECT_EQ(path, "unchanged");
            continue;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(path, c.file ? Data(c.file) : std::string("unchanged"));
    }

    int result = 99;
    std::string path = "unchanged";
    TMAtDBvalintaFRM window(*p, 0, 1, result, path, &dialogs);
    window.FormShow();
    window.CANCELbuttonClick();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(path, "unchanged");
}

// ---------------------------------------------------------------- superuser commands

TEST_F(SmallWindows, EncipherThenDecipherGivesTheFilesBackByteForByte)
{
    Open();
    TSuperUserFRM window(*p, &dialogs);
    window.FormShow();
    EXPECT_EQ(window.caption, "Superuser commands");
    ASSERT_EQ(window.commands.size(), 2u);
    const auto files = window.SheetFiles();
    ASSERT_EQ(files.size(), 5u);
    std::vector<std::string> plain;
    for (const auto& f : files) {
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f.rfind(dir.path(), 0), 0u) << f << " is not a copy";
        plain.push_back(testutil::readAll(f));
    }
    const std::string lang = testutil::readAll(Data("lang001.dat"));

    window.selected = 0;
    EXPECT_TRUE(window.Button1Click().empty());
    std::vector<std::string> once;
    for (const auto& f : files) {
        once.push_back(testutil::readAll(f));
        EXPECT_TRUE(Qelkryptaus::IsHeader(once.back().substr(0, 15))) << f;
    }
    EXPECT_TRUE(Qelkryptaus::IsHeader(testutil::readAll(Data("lang001.dat")).substr(0, 15)));
    // The program still reads the enciphered folder.
    QELPUU_data reread(dir.file("veltrano"), 0);
    EXPECT_EQ(reread.vocabulary.GetText(901, 1), "Superuser commands");
    EXPECT_EQ(reread.vibrationSheet.ParameterCount(), p->vibrationSheet.ParameterCount());

    // A second encipher changes nothing.
    window.Button1Click();
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(testutil::readAll(files[i]), once[i]) << files[i];

    window.selected = 1;
    EXPECT_TRUE(window.Button1Click().empty());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(testutil::readAll(files[i]), plain[i]) << files[i];
    EXPECT_EQ(testutil::readAll(Data("lang001.dat")), lang);
    // No temporary file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("EC5_EN")))
        EXPECT_EQ(entry.path().filename().string().find("tmp-"), std::string::npos) << entry.path();
}

TEST_F(SmallWindows, DecipherLeavesAModelFileUnderAnotherKey)
{
    Open();
    TSuperUserFRM window(*p, &dialogs);
    window.FormShow();
    const auto files = window.SheetFiles();
    const std::string material = testutil::readAll(files[1]);
    Qelkryptaus key3;
    key3.SetKey(3);
    ASSERT_EQ(EncipherFile(key3, files[0]), 0);
    ASSERT_EQ(EncipherFile(key3, files[1]), 0);
    const std::string model = testutil::readAll(files[0]);
    window.selected = 1;
    window.Button1Click();
    EXPECT_EQ(testutil::readAll(files[0]), model);
    EXPECT_EQ(testutil::readAll(files[1]), material);
}

TEST_F(SmallWindows, ATypedCommandRunsNothingAndNoLanguageFileIsCreated)
{
    std::filesystem::remove(Data("lang101.dat"));
    Open();
    TSuperUserFRM window(*p, &dialogs);
    window.FormShow();
    const std::string model = testutil::readAll(window.SheetFiles()[0]);
    window.typedText = "encipher everything";
    window.Button1Click();
    EXPECT_EQ(testutil::readAll(window.SheetFiles()[0]), model);
    window.typedText.clear();
    window.Button1Click();
    EXPECT_FALSE(textfile::exists(Data("lang101.dat")));
    EXPECT_NE(testutil::readAll(window.SheetFiles()[0]), model);
}

} // namespace
