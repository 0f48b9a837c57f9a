// The hanger library window through its controller, on copies of the
// shipped data folder and small library fixtures.
#include "Headless.h"
#include "QELPUU_data.h"
#include "ActiveHanger.h"
#include "THangerFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// name;i0..i14;r0..r19 with the family (i0), type (i10) and mark (i5) given.
std::string Hanger(const std::string& name, int family, int type, int mark)
{
    std::string line = name + ";" + std::to_string(family);
    for (int i = 1; i < 15; ++i)
        line += ";" + std::to_string(i == 10 ? type : (i == 5 ? mark : 0));
    for (int r = 0; r < 20; ++r)
        line += ";1";
    return line;
}

struct HangerWindow : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;

    void SetUp() override { testutil::copyShippedData(dir.path()); }
    std::string Data(const std::string& name) const { return dir.file("EC5_EN/" + name); }
    void Open(bool superuser = false)
    {
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        p->markers.superuserMode = superuser ? 1 : 0;
    }
    // Writes a library file and makes it the project's current library.
    std::string Library(const std::string& name, bool maker, const std::vector<std::string>& rows)
    {
        std::ofstream out(Data(name));
        if (maker)
            out << "[ ==== 2 ==== ]\nmaker\n";
        out << "[ ==== 21 ==== ]\n";
        for (const auto& r : rows)
            out << r << "\n";
        out.close();
        p->CurrentConnectorLibrary()->LoadLibrary(Data(name));
        p->CurrentConnectorLibrary()->currentRow = 0;
        return Data(name);
    }
    static std::vector<std::string> Names(const THangerFRM& w)
    {
        std::vector<std::string> names;
        for (const auto& i : w.items)
            names.push_back(i.name);
        return names;
    }
    static int Mark(const std::string& path, int row)
    {
        ConnectorVektori again(10, 10);
        again.LoadLibrary(path);
        return again.GetInt(row, ConnectorInt::Selected);
    }
    static int RowOf(const THangerFRM& w, int code)
    {
        for (std::size_t i = 0; i < w.propertyRows.size(); ++i)
            if (w.propertyRows[i] == code)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(HangerWindow, FiltersNarrowTheListAndMarksSurviveAndAreSaved)
{
    Open();
    const std::string path = Library("filters.h04", false,
                                     {Hanger("A", 0, 2, 0), Hanger("B", 1, 2, 0), Hanger("C", 2, 2, 0),
                                      Hanger("D", 0, 3, 0), Hanger("E", 2, 1, 0)});
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    EXPECT_EQ(Names(w), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    struct Case { int filter; std::vector<std::string> listed; };
    // Items 1-5 take type = item without family 2; items 6-10 type = item - 5
    // without family 1.
    for (const Case& c : {Case{7, {"A", "C"}}, Case{2, {"A", "B"}}, Case{6, {"E"}}, Case{0, {"A", "B", "C", "D", "E"}}}) {
        w.Filtter2CBChange(c.filter);
        EXPECT_EQ(Names(w), c.listed) << "filter item " << c.filter;
    }
    w.HangerListBoxClickCheck(2, true);  // C
    w.Filtter2CBChange(7);
    ASSERT_EQ(Names(w), (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(w.items[1].checked);
    w.Filtter2CBChange(0);
    EXPECT_TRUE(w.items[2].checked);
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_EQ(Mark(path, 2), 1);
    EXPECT_EQ(Mark(path, 0), 0);
}

// The library button names the library's file whole: a long path is
// shortened in the middle, to its first three characters, "..." and the
// file's name.
TEST_F(HangerWindow, LibraryButtonKeepsTheFilesName)
{
    Open();
    const std::string path = Library("sample_hangers_copy.h04", false, {Hanger("A", 0, 2, 0)});
    ASSERT_GT(path.size(), 20u);
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    EXPECT_EQ(w.databaseText, path.substr(0, 3) + ".../sample_hangers_copy.h04");
}

TEST_F(HangerWindow, MakerDatabaseIsLockedWithoutSuperuserButKeepsItsMarks)
{
    struct Case { bool superuser; bool maker; std::size_t rows; bool editable; };
    for (const Case& c : {Case{false, true, 19, false}, Case{true, false, 19, true}, Case{true, true, 27, true},
                          Case{false, false, 19, true}}) {
        Open(c.superuser);
        const std::string path = Library("lib.h04", c.maker, {Hanger("A", 0, 1, 0), Hanger("B", 0, 1, 0)});
        THangerFRM w(*p, -1, &dialogs);
        w.FormShow();
        EXPECT_EQ(w.propertyRows.size(), c.rows) << c.superuser << c.maker;
        EXPECT_EQ(w.properties.size(), c.rows);
        EXPECT_EQ(w.addEnabled, c.editable);
        EXPECT_EQ(w.changeEnabled, c.editable);
        EXPECT_EQ(w.deleteEnabled, c.editable);
        EXPECT_FALSE(w.LisaaNappiClick() && !c.editable);
        w.HangerListBoxClickCheck(1, true);
        EXPECT_TRUE(w.FormCloseQuery());
        EXPECT_EQ(Mark(path, 1), 1);
    }
}

TEST_F(HangerWindow, EditorLimitsAndTheNotGivenWord)
{
    Open();
    const std::string path = Library("lib.h04", false, {Hanger("A", 0, 1, 1)});
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    const std::string before = testutil::readAll(path);
    // A refused number is named with its value, the reason and the range.
    struct Case { int code; std::string typed; bool accepted; std::string says; };
    for (const Case& c : {Case{204, "90", true, ""}, Case{204, "-90", true, ""},
                          Case{204, "90.1", false, ": 90.1 is above the largest allowed value, 90."},
                          Case{200, "-1", false, ": -1 is below the smallest allowed value, 0."},
                          Case{200, "1000000", true, ""}, Case{0, " ", false, ""}, Case{0, "", false, ""},
                          Case{200, "abc", false, ": \"abc\" is not a number; allowed are numbers from 0 to 1000000."}}) {
        w.FillProperties();
        const std::size_t messages = dialogs.messages.size();
        w.properties[static_cast<std::size_t>(RowOf(w, c.code))].value = c.typed;
        const double old = w.hangers.GetReal(0, 0);
        EXPECT_EQ(w.MuutaNappiClick(), c.accepted) << c.code << " " << c.typed;
        EXPECT_EQ(dialogs.messages.size(), messages + (c.accepted ? 0 : 1));
        if (!c.accepted) {
            EXPECT_EQ(w.hangers.GetReal(0, 0), old);
        }
        if (!c.says.empty()) {
            ASSERT_FALSE(dialogs.messages.empty());
            EXPECT_EQ(dialogs.messages.back().text, w.properties[static_cast<std::size_t>(RowOf(w, c.code))].key + c.says);
        }
    }
    EXPECT_EQ(w.hangers.GetReal(0, 4), -90.0);
    // A refused edit never wrote the file.
    EXPECT_EQ(testutil::readAll(path), before);

    w.FillProperties();
    const int row216 = RowOf(w, 216);
    w.properties[static_cast<std::size_t>(row216)].value = w.properties[static_cast<std::size_t>(row216)].pickList[0];
    EXPECT_EQ(w.properties[static_cast<std::size_t>(row216)].value, "not given");
    ASSERT_TRUE(w.MuutaNappiClick());
    EXPECT_EQ(w.hangers.GetReal(0, 16), -1.0);
    EXPECT_EQ(w.properties[static_cast<std::size_t>(row216)].value, "not given");

    // A name with ';' and "//" and a half millimetre survive the file.
    w.properties[0].value = "Hanger; a//b";
    w.properties[static_cast<std::size_t>(RowOf(w, 200))].value = "45.5";
    ASSERT_TRUE(w.MuutaNappiClick());
    ASSERT_TRUE(w.FormCloseQuery());
    ConnectorVektori again(10, 10);
    ASSERT_EQ(again.LoadLibrary(path), 1);
    ASSERT_EQ(again.rowCount, 1);
    EXPECT_STREQ(again.GetText(0, 0), "Hanger  a/ /b");
    EXPECT_EQ(again.GetReal(0, 0), 45.5);
    EXPECT_EQ(again.GetReal(0, 16), -1.0);
}

TEST_F(HangerWindow, DeletingTheOnlyRowShowsTheDefaultsAndTheSameFileReloadsNothing)
{
    Open();
    const std::string path = Library("lib.h04", false, {Hanger("A", 0, 1, 1)});
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    ASSERT_TRUE(w.PoistaNappiClick());
    EXPECT_EQ(w.hangers.rowCount, 0);
    EXPECT_EQ(w.hangers.currentRow, -1);
    EXPECT_EQ(w.properties[0].value, "?");
    EXPECT_EQ(w.properties[static_cast<std::size_t>(RowOf(w, 200))].value, "45.0");
    EXPECT_FALSE(w.changeEnabled);
    // Choosing the same file again: the deletion is saved, nothing reloads.
    dialogs.files.push_back(path);
    w.DatabaseBTNClick();
    EXPECT_EQ(w.hangers.rowCount, 0);
    EXPECT_FALSE(w.modified);
    ConnectorVektori again(10, 10);
    EXPECT_EQ(again.LoadLibrary(path), 0);
}

TEST_F(HangerWindow, FailedWriteNamesTheFileAndKeepsTheWindowOpen)
{
    Open();
    const std::string path = Library("lib.h04", false, {Hanger("A", 0, 1, 0)});
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    w.HangerListBoxClickCheck(0, true);
    // The library's name now points into a folder that cannot be written.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(path + "/x");
    EXPECT_FALSE(w.FormCloseQuery());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.messages.back().text.find("lib.h04"), std::string::npos);
    EXPECT_TRUE(w.modified);
    // The message asks whether to close all the same (the window has no
    // Cancel): no keeps it open, as above; yes closes it, nothing written.
    EXPECT_EQ(dialogs.messages.back().buttons, platform::Buttons::YesNo);
    dialogs.answers = {platform::AnswerYes};
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// A library the user made read-only is never written over: closing names
// the file and why and asks whether to close all the same; the file stays
// as it was.
TEST_F(HangerWindow, AReadOnlyLibraryIsNeverWrittenOver)
{
    Open();
    const std::string path = Library("lib.h04", false, {Hanger("A", 0, 1, 0), Hanger("B", 0, 1, 0)});
    const std::string before = testutil::readAll(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    ASSERT_TRUE(w.PoistaNappiClick());
    EXPECT_FALSE(w.FormCloseQuery());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text.rfind("The hanger library " + path +
                                                     " could not be written: it is read-only, with the permissions "
                                                     "r--r--r--, and a file made read-only is never written over. "
                                                     "Close the window all the same?",
                                                 0),
              0u)
        << dialogs.messages.back().text;
    dialogs.answers = {platform::AnswerYes};
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_EQ(testutil::readAll(path), before);
    ::chmod(path.c_str(), 0644);
}

// A hanger library that the data folder's files name (lang001.dat group 12,
// an alias of automation001.dat) keeps a hanger: the program does not
// start with one that holds none. Its last hanger is not deleted, and the
// window says why; a library no file names may be left empty.
TEST_F(HangerWindow, TheLastHangerOfANamedLibraryStays)
{
    Open();
    const std::string path = Library("sample_hangers.h04", false, {Hanger("A", 0, 1, 0)});
    const std::string before = testutil::readAll(path);
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    EXPECT_FALSE(w.PoistaNappiClick());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text,
              "The last hanger of the hanger library " + path +
                  " is not deleted: the data folder's files name this library, and the program does not start "
                  "with a hanger library they name that holds no hanger.");
    EXPECT_EQ(w.hangers.rowCount, 1);
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_EQ(testutil::readAll(path), before);
    // The writer holds to the same rule.
    ConnectorVektori empty(10, 10);
    ASSERT_EQ(empty.LoadLibrary(path), 1);
    empty.DeleteRow(0);
    EXPECT_EQ(empty.SaveLibrary(path, true), -1);
    EXPECT_EQ(empty.SaveError(), "it would be left as a library that holds no hanger in group 21, and the program "
                                 "does not start with a hanger library that its data files name and that holds none");
    EXPECT_EQ(testutil::readAll(path), before);
}

// A library with a row the reader leaves out (a file cut short) is never
// written over: the window says which row and why, and closing all the same
// leaves the file as it was.
TEST_F(HangerWindow, ALibraryWithARowLeftOutIsNotWrittenOver)
{
    Open();
    const std::string path = Library("lib.h04", false, {Hanger("A", 0, 1, 0), "B;0;0;1"});
    const std::string before = testutil::readAll(path);
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    ASSERT_EQ(Names(w), (std::vector<std::string>{"A"}));
    w.HangerListBoxClickCheck(0, true);
    EXPECT_FALSE(w.FormCloseQuery());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.messages.back().text.find("The hanger library " + path +
                                                " could not be written: group 21 row 2 (\"B;0;0;1\") was not read, "
                                                "as it has 4 of the 36 fields"),
              std::string::npos)
        << dialogs.messages.back().text;
    dialogs.answers = {platform::AnswerYes};
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_EQ(testutil::readAll(path), before);
}

// A call chooses a hanger by its name in any case: the window adds no
// hanger, and renames none, to a name another hanger of the library has,
// and says so naming it; a hanger keeps its own name.
TEST_F(HangerWindow, ANameAnotherHangerHasIsRefused)
{
    Open();
    const std::string path = Library("lib.h04", false, {Hanger("Alpha", 0, 1, 0), Hanger("Beta", 0, 1, 0)});
    const std::string before = testutil::readAll(path);
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    const std::string refused = ": A hanger of this name is already in the library. Give another name.";
    struct Case {
        bool add;
        int row;  // the hanger changed (add: the one shown)
        std::string name;
        bool accepted;
        std::string told;  // the name as the refusal names it: blanks and tabs at either end aside
    } cases[] = {{true, 0, "ALPHA", false, "ALPHA"},     {true, 0, "Beta", false, "Beta"},
                 {true, 0, " Beta\t", false, "Beta"},    {true, 0, "\t", false, ""},
                 {false, 1, "alpha", false, "alpha"},    {false, 1, "alpha ", false, "alpha"},
                 {false, 0, "Alpha", true, "Alpha"},     {false, 0, " alpha ", true, "alpha"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.HangerListBoxClick(c.row);
        w.properties[0].value = c.name;
        const std::size_t messages = dialogs.messages.size();
        EXPECT_EQ(c.add ? w.LisaaNappiClick() : w.MuutaNappiClick(), c.accepted);
        EXPECT_EQ(w.hangers.rowCount, 2);
        if (!c.accepted) {
            ASSERT_EQ(dialogs.messages.size(), messages + 1);
            EXPECT_EQ(dialogs.messages.back().text,
                      c.told.empty() ? "Give the hanger a name." : "\"" + c.told + "\"" + refused);
        }
    }
    EXPECT_EQ(Names(w), (std::vector<std::string>{"alpha", "Beta"}));
    EXPECT_EQ(testutil::readAll(path), before) << "nothing written before the window closes";
}

// The user's own hanger library, which the window opens where the project
// has none, and any library chosen: one that is there but is not read (no
// hanger library: a NUL byte, empty; not a file) is told by its name and
// why, offers no hanger and is never written over.
TEST_F(HangerWindow, ALibraryThatIsNotReadIsToldAndNeverWrittenOver)
{
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string why;
    } cases[] = {
        {"a NUL byte", [](const std::string& f) { std::ofstream(f) << std::string("// a\0b\n[ ==== 21 ==== ]\n", 24); },
         "its content is no hanger library: line 1 holds a NUL byte (character code 0), so it was not read."},
        {"empty", [](const std::string& f) { std::ofstream{f}; },
         "its content is no hanger library: it is empty, where a hanger library is a group file whose group 21 "
         "holds the hangers, so it was not read."},
        {"a folder", [](const std::string& f) { fs::create_directory(f); },
         "it is a folder, not a file, so nothing was read from it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        const std::string users = Data(QELPUU_data::UsersHangerLibraryName);
        fs::remove(users);
        c.make(users);
        const std::string before = fs::is_regular_file(users) ? testutil::readAll(users) : "";
        const std::string told = "The hanger library \"" + users + "\" was not read: " + c.why +
                                 " Its hangers are not offered, and the program does not write over it.";
        // Opened where the project has no library.
        p->CurrentConnectorLibrary()->Unload();
        {
            THangerFRM w(*p, -1, &dialogs);
            dialogs.messages.clear();
            w.FormShow();
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, told);
            EXPECT_TRUE(w.items.empty());
            EXPECT_FALSE(w.addEnabled);
            EXPECT_TRUE(w.FormCloseQuery());
        }
        // Chosen with the library button: the library shown stays.
        const std::string shown = Library("lib.h04", false, {Hanger("A", 0, 1, 0)});
        THangerFRM w(*p, -1, &dialogs);
        w.FormShow();
        dialogs.messages.clear();
        dialogs.files.push_back(users);
        w.DatabaseBTNClick();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, told);
        EXPECT_EQ(Names(w), (std::vector<std::string>{"A"}));
        EXPECT_EQ(w.hangers.LibraryFile().FileName(), shown);
        w.HangerListBoxClickCheck(0, true);
        EXPECT_TRUE(w.FormCloseQuery());
        EXPECT_EQ(Mark(shown, 0), 1);
        if (fs::is_regular_file(users))
            EXPECT_EQ(testutil::readAll(users), before);
        else
            EXPECT_TRUE(fs::is_directory(users));
    }
}

TEST_F(HangerWindow, OneHangerModeWritesTheCandidateBack)
{
    Open();
    const std::vector<int> ints = {0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    std::vector<double> reals(20, 2.0);
    const char* texts[] = {"Candidate"};
    p->connectors.AddRow(texts, reals, ints);
    THangerFRM w(*p, 0, &dialogs);
    w.FormShow();
    EXPECT_FALSE(w.libraryRowVisible);
    EXPECT_FALSE(w.pictureTabVisible);
    EXPECT_FALSE(w.infoVisible);
    EXPECT_EQ(w.properties[static_cast<std::size_t>(RowOf(w, 109))].pickList.size(), 1u);
    w.HangerListBoxClickCheck(0, false);
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_EQ(p->connectors.GetInt(0, ConnectorInt::Selected), 1);
    EXPECT_STREQ(p->connectors.GetText(0, 0), "Candidate");
}

TEST_F(HangerWindow, ZoomAndPanKeepTheAspectRatio)
{
    Open();
    Library("lib.h04", false, {Hanger("A", 0, 1, 0)});
    THangerFRM w(*p, -1, &dialogs);
    w.FormShow();
    w.pictureTabVisible = w.pictureActive = true;
    // A 200 x 100 picture in a 402 x 402 panel: scale 2, 400 x 200; top
    // (402 - 2 - 200) / 2 = 100; the width fills the panel, so left 1.
    w.PlacePicture(402, 402, 200, 100);
    EXPECT_EQ(w.picWidth, 400);
    EXPECT_EQ(w.picHeight, 200);
    EXPECT_EQ(w.picTop, 100);
    w.MouseMove(100, 100);
    w.ZoomPicture(1.1);  // height 220, width 2 x 220, left (1-100) x 1.1 + 100 = -8.9
    EXPECT_EQ(w.picHeight, 220);
    EXPECT_EQ(w.picWidth, 440);
    EXPECT_EQ(w.picLeft, -8);
    w.ZoomPicture(0.9);  // height 198, width 396
    EXPECT_EQ(w.picWidth / w.picHeight, 2.0);
    w.MouseDown();
    w.MouseMove(130, 80);  // drag by (30, -20)
    w.MouseUp();
    // After the zoom left = (-8 - 100) x 0.9 + 100 = 2.8 -> 2, then 30 further.
    EXPECT_EQ(w.picLeft, 32);
}

struct RecordingLauncher : platform::Launcher {
    std::vector<std::string> opened;
    bool Open(const std::string& target, bool) override
    {
        opened.push_back(target);
        return true;
    }
    bool Start(const std::string&, const std::vector<std::string>&, const std::string&) override { return false; }
};

TEST_F(HangerWindow, TheDocumentOpensOnlyFromInsideTheDataFolder)
{
    Open();
    std::ofstream(dir.file("outside.txt")) << "not a data file";
    struct Case { std::string document; bool opens; };
    for (const Case& c : {Case{"hanger_info.txt", true}, Case{"../outside.txt", false}, Case{"missing.txt", false}}) {
        std::ofstream(Data("docs.h04")) << "[ ==== 11 ==== ]\n" << c.document << "\n[ ==== 21 ==== ]\n"
                                        << Hanger("A", 0, 1, 1) << "\n";
        p->CurrentConnectorLibrary()->LoadLibrary(Data("docs.h04"));
        RecordingLauncher launcher;
        THangerFRM w(*p, -1, &dialogs, &launcher);
        w.FormShow();
        w.hangers.SetRow(0, nullptr, nullptr, std::vector<int>{0, 0, 0, 1, 0, 1, 1});
        EXPECT_EQ(w.InfoPdfBTNClick(), c.opens) << c.document;
        EXPECT_EQ(launcher.opened.size(), c.opens ? 1u : 0u) << c.document;
    }
}

} // namespace

namespace {

// The active hanger: the window opens on its library row when the
// candidate's library holds the same hanger, on the candidate alone
// otherwise; the libraries are read again afterwards.
TEST_F(HangerWindow, ActiveHangerOpensItsLibraryRowOrTheCandidateAlone)
{
    Open();
    const std::string first = Library("first.h04", false, {Hanger("A", 0, 1, 0), Hanger("B", 0, 2, 0)});
    auto second = std::make_unique<ConnectorVektori>(100, 1000);
    std::ofstream(Data("second.h04")) << "[ ==== 21 ==== ]\n" << Hanger("B", 0, 2, 0) << "\n";
    ASSERT_GT(second->LoadLibrary(Data("second.h04")), 0);
    p->connectorLibraries[1] = std::move(second);
    ConnectorVektori* firstLibrary = p->connectorLibraries[0].get();
    firstLibrary->LoadLibrary(first);

    // Candidate "B" of support 2 (int 4 = 2, selected): the support numbers
    // and marks differ from the library's, the rest is equal.
    auto candidate = [&](int type) {
        p->connectors.Clear();
        std::vector<int> ints(15, 0);
        ints[10] = type;
        ints[ConnectorInt::Support] = 2;
        ints[ConnectorInt::Selected] = 1;
        const char* texts[] = {"B"};
        p->connectors.AddRow(texts, std::vector<double>(20, 1.0), ints);
    };
    const struct {
        int type;             // the candidate's int 10
        double library;       // support 2's library index
        int currentCandidate; // the candidates' current row
        int index;            // the window's index
        int active;           // the library made active (0 or 1)
        int row;              // its current row
    } cases[] = {
        {2, 0.0, 0, -1, 0, 1},   // B of the first library
        {2, 1.0, 0, -1, 1, 0},   // B of the second library
        {3, 0.0, 0, 0, 0, -1},   // no row matches: the candidate alone
        {2, 7.0, 0, -1, 0, 1},   // an index outside 0..4 means library 0
        {2, 0.0, -1, -1, 0, 0},  // no active hanger: library 0 from its first row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.library * 10 + c.currentCandidate);
        candidate(c.type);
        p->connectors.currentRow = c.currentCandidate;
        p->geometry.SetSupportConnector(2, c.library);
        EXPECT_EQ(windows::PrepareActiveHanger(*p), c.index);
        EXPECT_EQ(p->CurrentConnectorLibrary(), p->connectorLibraries[static_cast<std::size_t>(c.active)].get());
        EXPECT_EQ(p->CurrentConnectorLibrary()->currentRow, c.row);
    }

    // A library changed on disk is read again.
    std::ofstream(Data("second.h04")) << "[ ==== 21 ==== ]\n" << Hanger("B", 0, 2, 1) << "\n" << Hanger("C", 0, 2, 0) << "\n";
    EXPECT_TRUE(windows::ReloadHangerLibraries(*p));
    EXPECT_EQ(p->connectorLibraries[1]->rowCount, 2);
}

} // namespace
