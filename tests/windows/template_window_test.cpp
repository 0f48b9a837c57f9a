// The model templates window through its controller, on copies of the
// shipped data folder.
#include "CSVTiedosto.h"
#include "DocumentOpener.h"
#include "Headless.h"
#include "QELPUU_data.h"
#include "THangerFRM.h"
#include "TValmismallitFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

struct TemplateWindow : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
    }
    std::string Data(const std::string& name) const { return dir.file("EC5_EN/" + name); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Data(name)) << text; }
    CSVTiedosto OwnFile() const
    {
        CSVTiedosto f;
        f.stripFlag = 1;
        f.LoadFromFile(Data("TemplateFiles.dat"));
        return f;
    }
    static std::vector<std::string> Names(const TValmismallitFRM& w)
    {
        std::vector<std::string> names;
        for (const auto& n : w.nodes)
            names.push_back(n.name);
        return names;
    }
};

// The save window offers the member's name as the template's and an empty
// description; a template without a name, or with the name of one there
// is, is refused with a message that says what to do.
TEST_F(TemplateWindow, SaveWindowStartsFromTheMembersNameAndTellsARefusedName)
{
    struct Case {
        const char* memberName;
        const char* shown;
    };
    for (const Case& c : {Case{"Floor joist J1", "Floor joist J1"}, Case{" ", ""}, Case{"a;b", "a b"}}) {
        SCOPED_TRACE(c.memberName);
        p->geometry.memberName = c.memberName;
        TValmismallitFRM w(*p, nullptr, 0, &dialogs);
        w.FormShow();
        EXPECT_EQ(w.edit1, c.shown);
        EXPECT_TRUE(w.memo.empty());
    }
    TValmismallitFRM w(*p, nullptr, 0, &dialogs);
    w.FormShow();
    dialogs.messages.clear();
    w.edit1 = "  ";
    EXPECT_FALSE(w.LisaaNappiClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Give the new template a name.");
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Warning);
    w.edit1 = "Beam";
    ASSERT_TRUE(w.LisaaNappiClick());
    w.edit1 = "BEAM";
    EXPECT_FALSE(w.LisaaNappiClick());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text,
              "An own template named \"Beam\" exists already. Give the new template another name.");
}

TEST_F(TemplateWindow, FirstOwnTemplateWritesTheModelAndItsRows)
{
    p->structureType = 1;
    const std::string before = testutil::readAll(Data("TemplateFiles.dat"));
    {
        // Cancel after Add: the model file stays, the list is unchanged.
        TValmismallitFRM w(*p, nullptr, 0, &dialogs);
        w.FormShow();
        EXPECT_EQ(w.caption, "Save the model as an own template");
        w.edit1 = "Beam";
        ASSERT_TRUE(w.LisaaNappiClick());
    }
    EXPECT_EQ(testutil::readAll(Data("TemplateFiles.dat")), before);
    ASSERT_TRUE(std::filesystem::exists(Data("templates/ownmodel1.dat")));

    // The model file is no number's any more, so the next one is 2.
    TValmismallitFRM w(*p, nullptr, 0, &dialogs);
    w.FormShow();
    w.edit1 = "My; \"best\" beam";
    w.memo = {"A beam over 4 m", "[ ==== 12 ==== ]", "see a//b"};
    ASSERT_TRUE(w.LisaaNappiClick());
    EXPECT_FALSE(w.LisaaNappiClick());  // the same name again: nothing
    ASSERT_TRUE(w.OKbuttonClick());
    const CSVTiedosto f = OwnFile();
    EXPECT_EQ(f.GetRow(99, 1), "2");
    ASSERT_EQ(f.GetRowCount(100), 2);
    EXPECT_EQ(f.GetRow(100, 2), "2;\"My  'best' beam\";1002;templates\\ownpict2.bmp;templates\\ownmodel2.dat;1");
    ASSERT_EQ(f.GetRowCount(1002), 3);
    EXPECT_EQ(f.GetRow(1002, 2), " [ ==== 12 ==== ]");
    EXPECT_EQ(f.GetRow(1002, 3), "see a/ /b");
    EXPECT_FALSE(f.HasGroup(1001));
    // The list keeps its comment lines, at its head.
    const auto comments = [](const std::string& text) {
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
            if (text.compare(at, 2, "//") == 0)
                lines.push_back(text.substr(at, text.find('\n', at) - at));
        return lines;
    };
    const std::string saved = testutil::readAll(Data("TemplateFiles.dat"));
    ASSERT_FALSE(comments(before).empty());
    EXPECT_EQ(comments(saved), comments(before));
    EXPECT_EQ(saved.rfind(comments(before).front(), 0), 0u);

    // The model opens again through the project's reader and writes the same file.
    QELPUU_data q(dir.file("veltrano"), 0);
    std::string message;
    ASSERT_GE(q.LoadInputFile(Data("templates/ownmodel2.dat"), &message), 0) << message;
    ASSERT_EQ(q.SaveInputFile(Data("templates/again.dat"), 0), 0);
    EXPECT_EQ(testutil::readAll(Data("templates/again.dat")), testutil::readAll(Data("templates/ownmodel2.dat")));

    // The new template is listed in a new-model window of its type.
    std::string buffer;
    TValmismallitFRM pick(*p, &buffer, 1, &dialogs);
    pick.FormShow();
    const auto names = Names(pick);
    const auto own = std::find(names.begin(), names.end(), "My  'best' beam");
    ASSERT_NE(own, names.end());
    // Its description as typed: the header look-alike without its blank.
    pick.TreeView1Change(static_cast<int>(own - names.begin()));
    EXPECT_EQ(pick.memo, (std::vector<std::string>{"A beam over 4 m", "[ ==== 12 ==== ]", "see a/ /b"}));
}

TEST_F(TemplateWindow, WithoutAListFileTheFirstSaveCreatesIt)
{
    std::filesystem::remove(Data("TemplateFiles.dat"));
    p->structureType = 3;
    TValmismallitFRM w(*p, nullptr, 0, &dialogs);
    w.FormShow();
    w.edit1 = "Post";
    ASSERT_TRUE(w.LisaaNappiClick());
    ASSERT_TRUE(w.OKbuttonClick());
    const CSVTiedosto f = OwnFile();
    EXPECT_EQ(f.GetRow(99, 1), "1");
    EXPECT_EQ(f.GetRowCount(100), 2);
    EXPECT_EQ(f.GetRow(100, 2), "2;\"Post\";1001;templates\\ownpict1.bmp;templates\\ownmodel1.dat;3");
    EXPECT_TRUE(f.HasGroup(9999));
    EXPECT_TRUE(std::filesystem::exists(Data("templates/ownmodel1.dat")));
}

// The template list holds the user's own templates: one that is there but
// is not read (not a file, past the bound, may not be read, content that is
// no group file) is told once by its name and why, shown by the window as
// the reason it lists none of them, and never written over: adding a
// template is refused and OK writes nothing. The start tells it too.
TEST_F(TemplateWindow, AListThatIsNotReadIsToldAndNeverWrittenOver)
{
    const std::string list = Data("TemplateFiles.dat");
    const std::string kinds = dir.file("kinds");
    std::filesystem::create_directory(kinds);
    std::vector<testutil::UnreadEntry> entries = testutil::MakeUnreadEntries(kinds, "template list");
    std::ofstream(kinds + "/nul.dat") << std::string("[ ==== 100 ==== ]\n1;\"Own\0\";0;-;-;0\n", 29);
    entries.push_back({"nul.dat", "its content is no template list: line 2 holds a NUL byte (character code 0), so it "
                                  "was not read."});
    std::ofstream(kinds + "/text.dat") << "Mine\n[ ==== 100 ==== ]\n";
    entries.push_back({"text.dat", "its content is no template list: line 1 \"Mine\" stands before the first group "
                                   "header, where every template list begins with one (after its comment lines), so "
                                   "it was not read."});
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        std::filesystem::remove_all(list);
        if (std::filesystem::exists(std::filesystem::symlink_status(kinds + "/" + entry.name)))
            std::filesystem::rename(kinds + "/" + entry.name, list);
        if (entry.why == "there is no such file." || entry.why.find("leads to no file") != std::string::npos)
            continue;  // nothing there: the first save makes the list
        struct stat before {};
        ASSERT_EQ(::lstat(list.c_str(), &before), 0);
        const std::string told = "The template list \"" + list + "\" was not read: " + entry.why +
                                 " The template window shows none of its templates, and the program does not write "
                                 "over it.";
        EXPECT_EQ(p->StartFilesNotRead(), std::vector<std::string>{told});
        dialogs.messages.clear();
        TValmismallitFRM w(*p, nullptr, 0, &dialogs);
        w.FormShow();
        EXPECT_EQ(w.ownListNotRead, told);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, told);
        EXPECT_TRUE(w.nodes.empty());
        w.edit1 = "New one";
        EXPECT_FALSE(w.LisaaNappiClick());
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].text, told);
        EXPECT_FALSE(std::filesystem::exists(Data("templates/ownmodel1.dat")));
        EXPECT_TRUE(w.OKbuttonClick());
        struct stat after {};
        ASSERT_EQ(::lstat(list.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        // The pick window shows none of it either, and says why.
        std::string buffer;
        dialogs.messages.clear();
        TValmismallitFRM pick(*p, &buffer, 1, &dialogs);
        pick.FormShow();
        EXPECT_EQ(pick.ownListNotRead, told);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, told);
    }
}

TEST_F(TemplateWindow, FailedListWriteNamesTheFileAndKeepsTheWindowOpen)
{
    TValmismallitFRM w(*p, nullptr, 0, &dialogs);
    w.FormShow();
    w.edit1 = "Beam";
    ASSERT_TRUE(w.LisaaNappiClick());
    std::filesystem::remove(Data("TemplateFiles.dat"));
    std::filesystem::create_directories(Data("TemplateFiles.dat/x"));
    EXPECT_FALSE(w.OKbuttonClick());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, "The template list \"" + Data("TemplateFiles.dat") +
                                                "\" could not be written: it names a folder. It is as it was.");
}

// A template list the user made read-only (for every user, the superuser
// too) is never written over: a template is neither added (no model file is
// made for it) nor deleted (its picture stays), and OK names the list and
// why and keeps the window open; the list stays byte for byte.
TEST_F(TemplateWindow, AReadOnlyListIsNeverWrittenOver)
{
    Write("templates/ownpict7.bmp", "picture");
    Write("TemplateFiles.dat", "[ ==== 99 ==== ]\n7\n[ ==== 100 ==== ]\n1;\"Own\";0;-;-;0\n"
                               "2;\"A\";1007;templates\\ownpict7.bmp;templates\\a.dat;0\n[ ==== 9999 ==== ]\n");
    const std::string list = Data("TemplateFiles.dat");
    const std::string before = testutil::readAll(list);
    TValmismallitFRM w(*p, nullptr, 0, &dialogs);
    w.FormShow();
    ASSERT_EQ(Names(w), (std::vector<std::string>{"Own", "A"}));
    // A template added before the list was made read-only.
    w.edit1 = "Beam";
    ASSERT_TRUE(w.LisaaNappiClick());
    ASSERT_EQ(::chmod(list.c_str(), 0444), 0);
    const std::string why = "the template list \"" + list +
                            "\" cannot be written (it is read-only, with the permissions r--r--r--, and a file made "
                            "read-only is never written over).";
    w.edit1 = "Joist";
    EXPECT_FALSE(w.LisaaNappiClick());
    EXPECT_EQ(dialogs.messages.back().text, "The template is not added: " + why);
    EXPECT_FALSE(std::filesystem::exists(Data("templates/ownmodel9.dat")));
    w.TreeView1Change(1);
    EXPECT_FALSE(w.PoistaNappiClick());
    EXPECT_EQ(dialogs.messages.back().text, "The template is not deleted: " + why);
    EXPECT_TRUE(std::filesystem::exists(Data("templates/ownpict7.bmp")));
    EXPECT_FALSE(w.OKbuttonClick());
    EXPECT_EQ(dialogs.messages.back().text, "The template list \"" + list +
                                                "\" could not be written: it is read-only, with the permissions "
                                                "r--r--r--, and a file made read-only is never written over. It is "
                                                "as it was.");
    EXPECT_EQ(testutil::readAll(list), before);
    ::chmod(list.c_str(), 0644);
}

TEST_F(TemplateWindow, OwnTemplatesAreListedByStructureType)
{
    Write("TemplateFiles.dat", "[ ==== 100 ==== ]\n1;\"Own\";0;-;-;0\n2;\"T1\";0;-;m1.dat;1\n2;\"T0\";0;-;m0.dat;0\n"
                               "2;\"T3\";0;-;m3.dat;3\n2;\"T2\";0;-;m2.dat;2\n[ ==== 9999 ==== ]\n");
    Write("TemplateFiles6.dat", "[ ==== 101 ==== ]\n1;\"Tapered\";0;-;-\n");
    struct Case { int type; int roofVariant; std::string listFile; std::vector<std::string> names; };
    const std::vector<Case> cases = {
        {1, 1, "TemplateFiles.dat", {"Own", "T1", "T0"}},
        {3, 1, "TemplateFiles.dat", {"Own", "T0", "T3"}},
        // Roof variant 3 takes its own list; roof templates (type 2) are listed there.
        {2, 3, "TemplateFiles6.dat", {"Tapered", "Own", "T0", "T2"}},
        // Variant 2 without a list of its own falls back to type 2.
        {2, 2, "TemplateFiles.dat", {"Own", "T0", "T2"}},
    };
    for (const Case& c : cases) {
        p->roofVariant = c.roofVariant;
        std::string buffer = "?";
        TValmismallitFRM w(*p, &buffer, c.type, &dialogs);
        w.FormShow();
        EXPECT_EQ(std::filesystem::path(w.ListFile()).filename().string(), c.listFile) << c.type << "/" << c.roofVariant;
        EXPECT_EQ(Names(w), c.names) << c.type << "/" << c.roofVariant;
    }
    Write("TemplateFiles2.dat", "[ ==== 101 ==== ]\n1;\"Roofs\";0;-;-\n");
    p->roofVariant = 2;
    std::string buffer;
    TValmismallitFRM w(*p, &buffer, 2, &dialogs);
    w.FormShow();
    EXPECT_EQ(std::filesystem::path(w.ListFile()).filename().string(), "TemplateFiles2.dat");
}

TEST_F(TemplateWindow, FoldersAndTheChosenPath)
{
    Write("TemplateFiles1.dat", "[ ==== 101 ==== ]\n1;\"Open\";0;-;-\n2;\"Floor\";201;-;template-floor-beam.s01\n"
                                "1;\"Closed\";0;-;-;0\n2;\"Missing\";0;-;no-such-model.s01\n1;\"Empty\";0;-;-\n"
                                "[ ==== 201 ==== ]\nA floor beam.\n");
    std::string buffer = "untouched";
    TValmismallitFRM w(*p, &buffer, 1, &dialogs);
    w.FormShow();
    ASSERT_GE(w.nodes.size(), 5u);
    EXPECT_TRUE(w.nodes[0].expanded);
    EXPECT_FALSE(w.nodes[2].expanded);  // field 6 = 0
    EXPECT_FALSE(w.nodes[4].expanded);  // no children
    EXPECT_EQ(w.nodes[1].parent, 0);
    EXPECT_EQ(w.nodes[3].parent, 2);

    w.TreeView1Change(1);
    EXPECT_EQ(w.memo, std::vector<std::string>{"A floor beam."});
    EXPECT_TRUE(w.okEnabled);
    ASSERT_TRUE(w.OKbuttonClick());
    EXPECT_EQ(buffer, Data("template-floor-beam.s01"));

    w.TreeView1Change(3);
    ASSERT_TRUE(w.OKbuttonClick());
    EXPECT_EQ(buffer, "?");
}

TEST_F(TemplateWindow, DeletingAnOwnTemplateRemovesOnlyItsPictureInsideTheTemplatesFolder)
{
    Write("templates/ownpict7.bmp", "picture");
    Write("TemplateFiles.dat", "[ ==== 99 ==== ]\n8\n[ ==== 100 ==== ]\n1;\"Own\";0;-;-;0\n"
                               "2;\"A\";1007;templates\\ownpict7.bmp;templates\\a.dat;0\n"
                               "2;\"B\";1008;lang001.dat;templates\\b.dat;0\n"
                               "[ ==== 1007 ==== ]\nabout A\n[ ==== 9999 ==== ]\n");
    Write("templates/a.dat", "model");
    TValmismallitFRM w(*p, nullptr, 0, &dialogs);
    w.FormShow();
    ASSERT_EQ(Names(w), (std::vector<std::string>{"Own", "A", "B"}));
    w.TreeView1Change(0);
    EXPECT_FALSE(w.PoistaNappiClick());  // the own folder stays
    w.TreeView1Change(2);
    ASSERT_TRUE(w.PoistaNappiClick());
    w.TreeView1Change(1);
    ASSERT_TRUE(w.PoistaNappiClick());
    EXPECT_FALSE(std::filesystem::exists(Data("templates/ownpict7.bmp")));
    EXPECT_TRUE(std::filesystem::exists(Data("templates/a.dat")));
    EXPECT_TRUE(std::filesystem::exists(Data("lang001.dat")));
    ASSERT_TRUE(w.OKbuttonClick());
    const CSVTiedosto f = OwnFile();
    EXPECT_EQ(f.GetRowCount(100), 1);
    EXPECT_FALSE(f.HasGroup(1007));
}

} // namespace

namespace {

struct RecordingOpener : DocumentOpener {
    std::vector<std::string> opened;
    int Open(void*, const std::string& target) override
    {
        opened.push_back(std::filesystem::path(target).filename().string());
        return Opened;
    }
    int OpenWith(void*, const std::string& document, const std::vector<std::string>&) override
    {
        return Open(nullptr, document);
    }
};

// Help opens the shipped page of each use, and the header above the tree is
// the shipped page of the use; the hanger window has its own help page.
TEST_F(TemplateWindow, HelpAndHeaderFollowTheUse)
{
    RecordingOpener opener;
    p->SetDocumentOpener(&opener);
    std::string buffer = "?";
    TValmismallitFRM pick(*p, &buffer, 1, &dialogs);
    pick.FormShow();
    EXPECT_EQ(std::filesystem::path(pick.headerFile).filename(), "template_header_new.html");
    pick.HELPbuttonClick();
    TValmismallitFRM save(*p, nullptr, 0, &dialogs);
    save.FormShow();
    EXPECT_EQ(std::filesystem::path(save.headerFile).filename(), "template_header_own.html");
    save.HELPbuttonClick();
    THangerFRM hangers(*p, -1, &dialogs);
    hangers.FormShow();
    hangers.HELPbuttonClick();
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{"templates_help.html", "templates_help.html", "hangers_help.html"}));
    p->SetDocumentOpener(nullptr);
    // A header page that is missing shows no header.
    std::filesystem::remove(Data("template_header_new.html"));
    TValmismallitFRM again(*p, &buffer, 1, &dialogs);
    again.FormShow();
    EXPECT_EQ(again.headerFile, "");
}

// Splitter colour: the low byte of each rounded setting, yellow without them.
TEST_F(TemplateWindow, SplitterColourFromTheSettings)
{
    {
        // The shipped grey.
        TValmismallitFRM w(*p, nullptr, 0, &dialogs);
        w.FormShow();
        EXPECT_EQ(std::vector<int>({w.splitterRed, w.splitterGreen, w.splitterBlue}), std::vector<int>({192, 192, 192}));
    }
    {
        // A data folder without the settings.
        std::vector<std::string> lines, kept;
        ASSERT_EQ(textfile::readLines(Data("model001.dat"), lines), 0);
        for (const auto& line : lines)
            if (line.rfind("571;", 0) != 0 && line.rfind("572;", 0) != 0 && line.rfind("573;", 0) != 0)
                kept.push_back(line);
        ASSERT_EQ(textfile::writeLinesAtomic(Data("model001.dat"), kept), 0);
        QELPUU_data bare(dir.file("veltrano"), 0);
        double unused = 0.0;
        ASSERT_FALSE(bare.Setting(571, unused));
        TValmismallitFRM w(bare, nullptr, 0, &dialogs);
        w.FormShow();
        EXPECT_EQ(std::vector<int>({w.splitterRed, w.splitterGreen, w.splitterBlue}), std::vector<int>({255, 255, 0}));
    }
    const struct {
        double red, green, blue;
        int r, g, b;
    } cases[] = {
        {12.0, 128.4, 200.6, 12, 128, 201},
        // 300 = 256 + 44; 511.5 rounds to 512 = 2 x 256 + 0; -1 is 0x...FF.
        {300.0, 511.5, -1.0, 44, 0, 255},
        // Not a usable number: the default of the channel.
        {std::nan(""), 1e300, 0.0, 255, 255, 0},
    };
    for (const auto& c : cases) {
        p->settings.SetOrAdd(571, c.red);
        p->settings.SetOrAdd(572, c.green);
        p->settings.SetOrAdd(573, c.blue);
        TValmismallitFRM w(*p, nullptr, 0, &dialogs);
        w.FormShow();
        EXPECT_EQ(std::vector<int>({w.splitterRed, w.splitterGreen, w.splitterBlue}), std::vector<int>({c.r, c.g, c.b}))
            << c.red << " " << c.green << " " << c.blue;
    }
}

} // namespace
