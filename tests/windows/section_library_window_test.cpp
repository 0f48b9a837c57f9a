// The section library window through its controller, on copies of the
// shipped data folder.
#include "Headless.h"
#include "QELPUU_data.h"
#include "TProfiilitFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

struct SectionWindow : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
    }
    std::string Data(const std::string& name) const { return dir.file("EC5_EN/" + name); }
    void Write(const std::string& name, const std::vector<std::string>& rows) const
    {
        std::ofstream out(Data(name));
        for (const auto& r : rows)
            out << r << "\n";
    }
    // A fresh window of the mode, shown.
    std::unique_ptr<TProfiilitFRM> Open(int mode = 1)
    {
        auto w = std::make_unique<TProfiilitFRM>(*p, mode, &dialogs);
        w->FormShow();
        return w;
    }
    static std::vector<std::string> Names(const TProfiilitFRM& w)
    {
        std::vector<std::string> names;
        for (const auto& i : w.items)
            names.push_back(i.name);
        return names;
    }
    static int Find(const TProfiilitFRM& w, const std::string& name)
    {
        for (std::size_t i = 0; i < w.items.size(); ++i)
            if (w.items[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    std::string LastMessage() const { return dialogs.messages.empty() ? "" : dialogs.messages.back().text; }
    std::string Vocabulary(int g, int r) const { return p->vocabulary.GetText(g, r); }
    static void Edit(TProfiilitFRM& w, const std::string& name, const std::string& b, const std::string& h)
    {
        w.nameText = name;
        w.infoText.clear();
        w.shapeIndex = 0;
        w.paramTexts[0] = b;
        w.paramTexts[1] = h;
    }
};

TEST_F(SectionWindow, OpensTheMaterialsLibraryWithItsLimitsAndCaptions)
{
    auto w = Open();
    EXPECT_EQ(w->LibraryPath(), p->profiles.FileName());
    EXPECT_EQ(std::filesystem::path(w->LibraryPath()).filename(), "sawn_timber.p04");
    EXPECT_EQ(w->items.front().name, "45x95");
    // Group 19, row of the first material: 22;300;22;300.
    EXPECT_DOUBLE_EQ(w->leastWidth, 22.0);
    EXPECT_DOUBLE_EQ(w->greatestHeight, 300.0);
    EXPECT_EQ(w->caption, "Section library");
    EXPECT_TRUE(w->restoreVisible);
    EXPECT_EQ(w->paramTexts[0], "45.0");
    EXPECT_EQ(w->paramTexts[1], "95.0");
}

TEST_F(SectionWindow, NameRulesOfAddAndChange)
{
    auto w = Open();
    const std::size_t rows = w->items.size();
    struct Case { std::string name; std::string message; };
    // A name is shown without the blanks and tabs at either end: one shown
    // as another row's is refused.
    for (const Case& c : {Case{"", Vocabulary(492, 1)}, Case{" ", Vocabulary(492, 1)}, Case{" \t", Vocabulary(492, 1)},
                          Case{"45x95", Vocabulary(492, 2)}, Case{"45x95 ", Vocabulary(492, 2)},
                          Case{" 45x95", Vocabulary(492, 2)}, Case{"45x95\t", Vocabulary(492, 2)}}) {
        Edit(*w, c.name, "45", "240");
        EXPECT_FALSE(w->LisaaNappiClick()) << c.name;
        EXPECT_EQ(LastMessage(), c.message) << c.name;
        EXPECT_EQ(w->items.size(), rows);
    }
    // A ';' would split the row: it becomes a blank. Blanks and tabs at
    // either end are not stored.
    Edit(*w, "\t45x240;a ", "45", "240");
    ASSERT_TRUE(w->LisaaNappiClick());
    const int added = Find(*w, "45x240 a");
    ASSERT_GE(added, 0);
    EXPECT_STREQ(w->rectangles.GetText(added, 0), "45x240 a");
    EXPECT_TRUE(w->items[static_cast<std::size_t>(added)].checked);
    EXPECT_EQ(w->selectedPosition, added);

    // Change to its own name: allowed, an unticked row stays unticked.
    w->CheckRow(added, false);
    Edit(*w, "45x240 a", "45", "245");
    ASSERT_TRUE(w->MuutaNappiClick());
    const int changed = Find(*w, "45x240 a");
    EXPECT_FALSE(w->items[static_cast<std::size_t>(changed)].checked);
    EXPECT_DOUBLE_EQ(w->rectangles.GetReal(changed, 1), 245.0);
    // Changing it to another row's name is refused.
    Edit(*w, "45x95", "45", "95");
    EXPECT_FALSE(w->MuutaNappiClick());
    EXPECT_EQ(LastMessage(), Vocabulary(492, 2));
    // So is a name that is shown as another row's is: the list and the
    // design page show a name without its note after '&'.
    Edit(*w, "45x95", "45", "96");
    w->infoText = "a note";
    EXPECT_FALSE(w->LisaaNappiClick());
    EXPECT_EQ(LastMessage(), Vocabulary(492, 2));
    EXPECT_EQ(w->items.size(), rows + 1);
    // A width outside the library's limits (22 - 300) names the field and the range.
    Edit(*w, "x", "301", "95");
    EXPECT_FALSE(w->LisaaNappiClick());
    EXPECT_EQ(LastMessage(), "B [mm]: 301 is above the largest allowed value, 300.");
}

TEST_F(SectionWindow, TheLastRowIsNeverDeletedAndANewLibraryHoldsOneRow)
{
    auto w = Open();
    ASSERT_TRUE(w->OpenLibrary(Data("new_library.p04")));
    EXPECT_EQ(Names(*w), (std::vector<std::string>{"45*95"}));
    EXPECT_TRUE(std::filesystem::exists(Data("new_library.p04")));
    EXPECT_FALSE(w->PoistaNappiClick());
    EXPECT_EQ(LastMessage(), Vocabulary(491, 1));
    EXPECT_EQ(w->items.size(), 1u);
}

TEST_F(SectionWindow, MergeAddsOnlyNewNamesWithinTheLimitsAndCountsBoth)
{
    auto w = Open();
    const std::size_t rows = w->items.size();
    Write("other.p04", {"45*95;1;1;45;95;0;0;0;0;0;0;0;0",      // the library holds 45x95
                        "60*60;1;0;60;60;0;0;0;0;0;0;0;0",      // new: added as 60x60, unticked
                        "10x100;1;1;10;100;0;0;0;0;0;0;0;0",    // width below 22
                        "45x400;1;1;45;400;0;0;0;0;0;0;0;0"});  // height above 300
    dialogs.files.push_back(Data("other.p04"));
    w->TuoToinenKantaClick();
    EXPECT_EQ(w->items.size(), rows + 1);
    const int added = Find(*w, "60x60");
    ASSERT_GE(added, 0);
    EXPECT_FALSE(w->items[static_cast<std::size_t>(added)].checked);
    EXPECT_EQ(LastMessage(), "1" + Vocabulary(656, 3) + "\n3" + Vocabulary(656, 4));
    EXPECT_TRUE(w->changed);
}

// A library the user picks to add from or to open that is there but is not
// read (a named pipe, a folder, a link to a device, too large, not
// permitted) is told by its name and why, and the library being edited
// stays as it is; nothing at the name adds nothing without a word, and
// opening it begins a new library there.
TEST_F(SectionWindow, APickedLibraryThatIsNotReadIsToldAndChangesNothing)
{
    auto w = Open();
    const std::vector<std::string> before = Names(*w);
    const std::string path = w->LibraryPath();
    for (const testutil::UnreadEntry& e : testutil::MakeUnreadEntries(dir.path(), "library", ".p04")) {
        SCOPED_TRACE(e.name);
        const std::string picked = dir.file(e.name);
        dialogs.messages.clear();
        EXPECT_EQ(w->MergeLibrary(picked).added, 0);
        const bool nothingThere = e.name == "missing.p04" || e.name == "dangling.p04";
        if (nothingThere) {
            EXPECT_TRUE(dialogs.messages.empty());
            continue;
        }
        const std::string told = "the library \"" + picked + "\" was not read: " + e.why;
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Nothing is added: " + told);
        EXPECT_FALSE(w->OpenLibrary(picked));
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].text, "The library cannot be opened: " + told + " The library stays as it is.");
        EXPECT_EQ(Names(*w), before);
        EXPECT_EQ(w->LibraryPath(), path);
    }
}

TEST_F(SectionWindow, RestoreThenCloseWritesTheShippedRowsAndRenewsTheProjectTable)
{
    const std::string library = Data("sawn_timber.p04");
    {
        auto w = Open();
        w->SelectRow(0);
        ASSERT_TRUE(w->PoistaNappiClick());  // 45x95 goes
        w->CheckRow(0, false);
        ASSERT_TRUE(w->FormCloseQuery());
    }
    ProfiiliVektori edited(20, 20);
    ASSERT_EQ(edited.ReadFile(library, 1), 0);
    EXPECT_LT(edited.FindByName("45x95"), 0);
    // The project's table was read again and filtered: the unticked row is gone.
    EXPECT_LT(p->profiles.FindByName("45x95"), 0);
    EXPECT_EQ(p->profiles.rowCount, edited.rowCount - 1);

    // The active row is found again by name after the renewal.
    p->profiles.activeRow = p->profiles.FindByName("45x145");
    ASSERT_GE(p->profiles.activeRow, 0);
    auto w = Open();
    ASSERT_TRUE(w->restoreVisible);
    w->PalautaOletusKantaClick();
    EXPECT_EQ(w->items.front().name, "45x95");
    EXPECT_EQ(w->LibraryPath(), library);
    ASSERT_TRUE(w->FormCloseQuery());
    ProfiiliVektori restored(20, 20), shipped(20, 20);
    restored.ReadFile(library, 1);
    shipped.ReadFile(Data("sawn_timber.bu4"), 1);
    ASSERT_EQ(restored.rowCount, shipped.rowCount);
    for (int r = 0; r < shipped.rowCount; ++r) {
        std::string a, b;
        restored.FormatRow(r, &a);
        shipped.FormatRow(r, &b);
        EXPECT_EQ(a, b) << r;
    }
    EXPECT_EQ(p->profiles.rowCount, shipped.rowCount);
    EXPECT_STREQ(p->profiles.GetText(p->profiles.activeRow, 0), "45x145");
}

// A restore copy that the start-up check would refuse (a line that is not a
// section row, a section of no height, no section at all) restores nothing:
// the window says why, naming the copy and the line or section, and its
// rows stay.
TEST_F(SectionWindow, ARestoreCopyThatDoesNotReadWholeRestoresNothing)
{
    const struct {
        std::vector<std::string> copy;
        const char* told;  // in the message
    } cases[] = {
        {{"45x95;1;1;45.0;95.0;0;0;0;0;0;0;0;0", "45x120;1;1;45.0"}, "sawn_timber.bu4, line 2: "},
        {{"45x95;1;1;45.0;95.0;0;0;0;0;0;0;0;0", "45x0;1;1;45.0;0;0;0;0;0;0;0;0;0"},
         "Section \"45x0\" has a height of 0 mm"},
        {{"// no rows"}, "sawn_timber.bu4 holds no section."},
    };
    for (const auto& c : cases) {
        Write("sawn_timber.bu4", c.copy);
        auto w = Open();
        w->SelectRow(0);
        ASSERT_TRUE(w->PoistaNappiClick());  // 45x95 goes
        const std::vector<std::string> before = Names(*w);
        w->PalautaOletusKantaClick();
        EXPECT_NE(LastMessage().find(c.told), std::string::npos) << LastMessage();
        EXPECT_NE(LastMessage().find("The library stays as it is."), std::string::npos) << LastMessage();
        EXPECT_EQ(Names(*w), before);
    }
}

// A library the user made read-only is never written over: closing the
// window, with a row unticked, names the file and why and asks whether to
// close all the same; the file and the project's table stay as they were.
// The superuser is refused alike.
TEST_F(SectionWindow, AReadOnlyLibraryIsNeverWrittenOver)
{
    const std::string library = Data("sawn_timber.p04");
    const std::string before = testutil::readAll(library);
    auto w = Open();
    w->CheckRow(1, false);
    ASSERT_EQ(::chmod(library.c_str(), 0444), 0);
    const int rows = p->profiles.rowCount;
    const std::string why = "The library " + library +
                            " could not be written: it is read-only, with the permissions r--r--r--, and a file made "
                            "read-only is never written over.";
    EXPECT_FALSE(w->FormCloseQuery());
    EXPECT_EQ(dialogs.messages.back().buttons, platform::Buttons::YesNo);
    EXPECT_EQ(LastMessage().rfind(why + " Close the window all the same?", 0), 0u) << LastMessage();
    // Picking another library writes the edits first: the reason is told.
    EXPECT_FALSE(w->OpenLibrary(Data("glulam.p04")));
    EXPECT_EQ(LastMessage(), why + " The file is as it was.");
    dialogs.answers = {platform::AnswerYes};
    EXPECT_TRUE(w->FormCloseQuery());
    EXPECT_EQ(testutil::readAll(library), before);
    EXPECT_EQ(p->profiles.rowCount, rows);
    ::chmod(library.c_str(), 0644);
}

TEST_F(SectionWindow, ATwoPartRowShowsHalfItsWidthAndIsSavedWhole)
{
    // Two plies of 45 x 195: stored width 90, gap 12, H2 30.
    Write("twopart.p04", {"2x45x195;2;1;90;195;12;30;0;0;0;0;0;0", "2x45x220;2;1;90;220;12;30;0;0;0;0;0;0"});
    auto w = Open();
    ASSERT_TRUE(w->OpenLibrary(Data("twopart.p04")));
    EXPECT_TRUE(w->twoPart);
    w->SelectRow(0);
    w->ShowSelectedSection();
    EXPECT_EQ(w->paramTexts[0], "45.0");
    EXPECT_FALSE(w->shapeVisible);
    w->shapeIndex = -1;
    ASSERT_TRUE(w->MuutaNappiClick());  // the fields as shown
    ASSERT_TRUE(w->FormCloseQuery());
    ProfiiliVektori again(20, 20);
    again.ReadFile(Data("twopart.p04"), 1);
    const int row = again.FindByName("2x45x195");
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(again.GetReal(row, 0), 90.0);
    EXPECT_DOUBLE_EQ(again.GetReal(row, 2), 12.0);
}

TEST_F(SectionWindow, ChangingTheSortOrderWritesPendingEditsAndKeepsTheSelection)
{
    auto w = Open();
    Edit(*w, "50x70", "50", "70");
    ASSERT_TRUE(w->LisaaNappiClick());
    w->SelectRow(Find(*w, "45x145"));
    w->RadioButton1Click(p->profiles.sortMode == 1 ? 2 : 1);
    EXPECT_FALSE(w->changed);
    EXPECT_EQ(w->items[static_cast<std::size_t>(w->selectedPosition)].name, "45x145");
    ProfiiliVektori again(20, 20);
    again.ReadFile(w->LibraryPath(), 1);
    EXPECT_GE(again.FindByName("50x70"), 0);
    EXPECT_EQ(p->profiles.sortMode, w->rectangles.sortMode);
}

TEST_F(SectionWindow, ClosingRules)
{
    {
        auto w = Open();
        w->BitBtn1Click();  // the first is ticked: all unticked
        EXPECT_FALSE(w->FormCloseQuery());
        EXPECT_EQ(LastMessage(), Vocabulary(651, 9));
    }
    {
        // A library that cannot be written back (its read stopped at a bad
        // line: writing would lose the rest) names its file and keeps the
        // window open.
        Write("broken.p04", {"45x95;1;1;45;95;0;0;0;0;0;0;0;0", "bad;row", "45x120;1;1;45;120;0;0;0;0;0;0;0;0"});
        auto w = Open();
        ASSERT_TRUE(w->OpenLibrary(Data("broken.p04")));
        w->CheckRow(0, true);
        EXPECT_FALSE(w->FormCloseQuery());
        EXPECT_NE(LastMessage().find("broken.p04"), std::string::npos);
        std::vector<std::string> lines;
        ASSERT_EQ(textfile::readLines(Data("broken.p04"), lines), 0);
        EXPECT_EQ(lines.size(), 3u);
        // The message asks whether to close all the same (the window has
        // no Cancel): no keeps it open, as above; yes closes it with the
        // file and the project's table as they were.
        const int rows = p->profiles.rowCount;
        dialogs.answers = {platform::AnswerYes};
        EXPECT_TRUE(w->FormCloseQuery());
        ASSERT_EQ(textfile::readLines(Data("broken.p04"), lines), 0);
        EXPECT_EQ(lines.size(), 3u);
        EXPECT_EQ(p->profiles.rowCount, rows);
    }
    {
        // A library file that vanished while the window was open is written
        // again; a folder that vanished names the file and keeps the window
        // open, the edits kept in the window.
        std::filesystem::create_directory(Data("sub"));
        Write("sub/lib.p04", {"45x95;1;1;45;95;0;0;0;0;0;0;0;0", "45x120;1;1;45;120;0;0;0;0;0;0;0;0"});
        auto w = Open();
        ASSERT_TRUE(w->OpenLibrary(Data("sub/lib.p04")));
        w->CheckRow(1, false);
        std::filesystem::remove(Data("sub/lib.p04"));
        ASSERT_TRUE(w->FormCloseQuery());
        ProfiiliVektori again(20, 20);
        ASSERT_EQ(again.ReadFile(Data("sub/lib.p04"), 1), 0);
        EXPECT_EQ(again.GetInt(1, ProfileInt::Visible), 0);
        w->CheckRow(1, true);
        std::filesystem::remove_all(Data("sub"));
        EXPECT_FALSE(w->FormCloseQuery());
        EXPECT_NE(LastMessage().find("lib.p04"), std::string::npos);
    }
    {
        // An empty library may be closed; the project's table keeps what it had.
        Write("empty.p04", {});
        auto w = Open();
        const int rows = p->profiles.rowCount;
        ASSERT_TRUE(w->OpenLibrary(Data("empty.p04")));
        EXPECT_TRUE(w->items.empty());
        EXPECT_TRUE(w->FormCloseQuery());
        EXPECT_EQ(p->profiles.rowCount, rows);
    }
}

TEST_F(SectionWindow, IJoistModeOnlyTicksAndSorts)
{
    auto w = Open(0);
    EXPECT_EQ(std::filesystem::path(w->LibraryPath()).filename(), "I-joists.i04");
    EXPECT_FALSE(w->items.empty());
    EXPECT_FALSE(w->addEnabled);
    EXPECT_FALSE(w->editEnabled);
    EXPECT_FALSE(w->mergeVisible);
    EXPECT_EQ(w->paramLabels[3], "T [mm]:");
    EXPECT_FALSE(w->LisaaNappiClick());
    // The library button loads the chosen I-joist file into the I-joist list.
    Write("two.i04", {"one;1;1;38;195;39;10;15;2.4E+11;4.8E+09;4.0E+07;3.8E+08;1539000;1482000;6.31;0.90;"
                      "10.06;7.90;1.12;1.12;0.096;7.43;7.46;45;14.76;14.77;89;0"});
    dialogs.files.push_back(Data("two.i04"));
    w->Button1Click();
    EXPECT_EQ(Names(*w), (std::vector<std::string>{"one"}));
    EXPECT_EQ(w->LibraryPath(), Data("two.i04"));
}

} // namespace
