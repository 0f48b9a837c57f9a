// The start-up check's kept pass: a start on a folder that has not changed
// since a check passed skips the check; any change to what the check read,
// to the program or to the note itself runs the whole check again, which
// refuses a damaged file whatever its times say. A failed check is never
// kept.
#include "FirstCall.h"
#include "StartupCheckCache.h"
#include "heldfiles.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A program folder with a copy of the shipped data, a store of its own and
// two files that stand for the builds of the two programs that share it.
struct Start {
    testutil::TempDir root;
    std::string program = root.file("program");
    std::string build = root.file("build");
    std::string windowBuild = root.file("window-build");
    startupcheck::VerdictStore store{
        root.file("cache/veltrano"), "programs", {{"veltrano", build}, {"veltrano-window", windowBuild}}};

    Start()
    {
        fs::create_directory(program);
        testutil::copyShippedData(program);
        root.write("build", "1");
        root.write("window-build", "1");
        Settle();
    }

    std::string Data(const std::string& name) const { return program + "/EC5_EN/" + name; }

    // The single note in the store ("" when there is none).
    std::string Note() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(store.folder, error))
            if (entry.path().filename().string().rfind("check-", 0) == 0)
                return entry.path().string();
        return {};
    }

    // A read after this sees every file's times as older than a clock tick
    // of the file system (a pass is kept only for files that lie still).
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }
};

struct Outcome {
    bool checked = false;
    std::string refused;  // the file of the first problem, "" when the folder passed
};

Outcome StartOn(const Start& start)
{
    const firstcall::StartingProject starting = firstcall::ReadProject(start.program + "/veltrano", 0, start.store);
    return {starting.checked, starting.problems.empty() ? std::string() : starting.problems.front().file};
}

void Append(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// The file's first 'e' turned into the byte given, its modification time
// put back: size and modification time are those of the sound file, only
// the change time (and the content) tell.
void ReplaceKeepingTimes(const std::string& path, char byte)
{
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    std::string text = testutil::readAll(path);
    const auto at = text.find('e', text.size() / 2);
    ASSERT_NE(at, std::string::npos);
    text[at] = byte;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void Touch(const std::string& path)
{
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
}

TEST(StartupCheckCache, APassIsTakenOnlyWhileNothingTheCheckReadHasChanged)
{
    const struct {
        const char* what;
        std::function<void(Start&)> change;
        bool checked;         // the start after the change runs the whole check
        const char* refused;  // and refuses this file ("" passes)
        bool checkedAgain;    // the next start checks again (no pass was kept)
    } cases[] = {
        {"nothing changed", [](Start&) {}, false, "", false},
        {"a data file grew by a damaged line", [](Start& s) { Append(s.Data("model001.dat"), std::string("x\0y\n", 4)); },
         true, "EC5_EN/model001.dat", true},
        {"a NUL in place of a letter, size and modification time kept",
         [](Start& s) { ReplaceKeepingTimes(s.Data("lang001.dat"), '\0'); }, true, "EC5_EN/lang001.dat", true},
        {"a sound change of a letter, size and modification time kept",
         [](Start& s) { ReplaceKeepingTimes(s.Data("about.txt"), 'E'); }, true, "", false},
        {"a data file's modification time touched", [](Start& s) { Touch(s.Data("Material001.dat")); }, true, "",
         false},
        {"the subfolder list touched", [](Start& s) { Touch(s.program + "/subfolder.dat"); }, true, "", false},
        {"a shipped hanger library cut inside a row",
         [](Start& s) {
             fs::resize_file(s.Data("sample_hangers.h04"), fs::file_size(s.Data("sample_hangers.h04")) - 40);
         },
         true, "EC5_EN/sample_hangers.h04", true},
        {"a data file removed", [](Start& s) { fs::remove(s.Data("model001.dat")); }, true, "EC5_EN/model001.dat",
         true},
        {"a damaged file added", [](Start& s) { s.root.write("program/EC5_EN/extra.txt", std::string("a\0b\n", 4)); },
         true, "EC5_EN/extra.txt", true},
        {"the program built anew", [](Start& s) { Append(s.build, "2"); }, true, "", false},
        {"the window program built anew", [](Start& s) { Append(s.windowBuild, "2"); }, true, "", false},
        {"the window program removed", [](Start& s) { fs::remove(s.windowBuild); }, true, "", false},
        {"the note damaged",
         [](Start& s) {
             std::string note = testutil::readAll(s.Note());
             note[note.size() / 2] ^= 1;
             std::ofstream(s.Note(), std::ios::binary | std::ios::trunc) << note;
         },
         true, "", false},
        {"the note cut short",
         [](Start& s) { fs::resize_file(s.Note(), fs::file_size(s.Note()) - 1); }, true, "", false},
        {"the note a link to a copy of itself",
         [](Start& s) {
             const std::string note = s.Note();
             fs::copy_file(note, s.root.file("copy"));
             fs::remove(note);
             fs::create_symlink(s.root.file("copy"), note);
         },
         true, "", false},
        {"the notes' folder a link to a folder holding the note",
         [](Start& s) {
             fs::rename(s.store.folder, s.root.file("elsewhere"));
             fs::create_directory_symlink(s.root.file("elsewhere"), s.store.folder);
         },
         true, "", true},
        {"the notes' folder open to others",
         [](Start& s) { fs::permissions(s.store.folder, fs::perms::all); }, true, "", true},
        {"the notes' folder cannot be made (a file in its place)",
         [](Start& s) {
             fs::remove_all(s.store.folder);
             s.root.write("cache/veltrano", "");
         },
         true, "", true},
        {"no folder for notes", [](Start& s) { s.store.folder.clear(); }, true, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start start;
        const Outcome first = StartOn(start);
        EXPECT_TRUE(first.checked);
        EXPECT_EQ(first.refused, "");
        const Outcome second = StartOn(start);
        EXPECT_FALSE(second.checked) << "the pass of the first start is taken";
        EXPECT_EQ(second.refused, "");

        c.change(start);
        Start::Settle();
        const Outcome changed = StartOn(start);
        EXPECT_EQ(changed.checked, c.checked);
        EXPECT_EQ(changed.refused, c.refused);

        const Outcome again = StartOn(start);
        EXPECT_EQ(again.checked, c.checkedAgain);
        EXPECT_EQ(again.refused, c.refused);
    }
}

// A check that a request to end the program stopped is no verdict, at
// whatever step it came (between the design runs of the check, or at its
// end): nothing is refused for what it left undone, no pass is noted, and
// the next start checks the folder.
TEST(StartupCheckCache, ACheckThatARequestToEndStoppedIsNoVerdict)
{
    Start start;
    // How many times a whole check asks whether to stop.
    int asks = 0;
    {
        textfile::forgetAllHeld();
        const testutil::StopRequestAt never(1 << 30);
        ASSERT_EQ(StartOn(start).refused, "");
        asks = never.Asked();
    }
    ASSERT_GE(asks, 3);
    std::error_code removed;
    fs::remove(start.Note(), removed);
    for (const int at : {1, asks / 3, 2 * asks / 3, asks}) {
        SCOPED_TRACE("request at ask " + std::to_string(at) + " of " + std::to_string(asks));
        textfile::forgetAllHeld();
        const testutil::StopRequestAt request(at);
        const firstcall::StartingProject starting =
            firstcall::ReadProject(start.program + "/veltrano", 0, start.store);
        EXPECT_TRUE(starting.problems.empty()) << starting.problems.front().file << ": "
                                               << starting.problems.front().problem;
        EXPECT_EQ(start.Note(), "");
    }
    EXPECT_TRUE(StartOn(start).checked);
    EXPECT_NE(start.Note(), "");
}

// The program a user starts and the window program that takes its place
// share one note: whichever checks first spares the other the check. A
// program of another folder, or another executable, keeps notes of its own.
TEST(StartupCheckCache, BothProgramsOfAFolderShareOneNote)
{
    const std::string cache = "/cache/veltrano";
    const auto launcher = startupcheck::ProgramVerdictStore(cache, "/opt/v/veltrano");
    const auto window = startupcheck::ProgramVerdictStore(cache, "/opt/v/veltrano-window");
    const auto elsewhere = startupcheck::ProgramVerdictStore(cache, "/opt/w/veltrano-window");
    const auto other = startupcheck::ProgramVerdictStore(cache, "/opt/v/velapp_tests");
    EXPECT_EQ(launcher.folder, cache);
    EXPECT_EQ(launcher.program, "/opt/v");
    EXPECT_EQ(window.program, launcher.program);
    EXPECT_EQ(elsewhere.program, "/opt/w");
    EXPECT_EQ(other.program, "/opt/v/velapp_tests");
    // Each reads its own build through /proc/self/exe and the other's at
    // its path; the names, which the note holds, are the same in both.
    const auto files = [](const startupcheck::VerdictStore& store) {
        std::vector<std::pair<std::string, std::string>> list;
        for (const auto& file : store.programFiles)
            list.emplace_back(file.name, file.path);
        return list;
    };
    using List = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(files(launcher), (List{{"veltrano", "/proc/self/exe"}, {"veltrano-window", "/opt/v/veltrano-window"}}));
    EXPECT_EQ(files(window), (List{{"veltrano", "/opt/v/veltrano"}, {"veltrano-window", "/proc/self/exe"}}));
    EXPECT_EQ(files(other), (List{{"velapp_tests", "/proc/self/exe"}}));

    // The other program, which reads the first one's build through a link
    // (as /proc/self/exe is one), takes the pass that the first noted: one
    // check, one note.
    Start start;
    EXPECT_TRUE(StartOn(start).checked);
    const std::string note = start.Note();
    fs::create_symlink(start.build, start.root.file("self"));
    start.store.programFiles[0].path = start.root.file("self");
    EXPECT_FALSE(StartOn(start).checked);
    EXPECT_EQ(start.Note(), note);
    std::size_t notes = 0;
    for (const auto& entry : fs::directory_iterator(start.store.folder))
        notes += entry.path().filename().string().rfind("check-", 0) == 0;
    EXPECT_EQ(notes, 1u);
}

// A note is written beside the folder of notes' other files and renamed into
// place: a link where the note lies is replaced, the file it pointed to is
// left as it was.
TEST(StartupCheckCache, ANoteIsNeverWrittenThroughALink)
{
    Start start;
    StartOn(start);
    const std::string note = start.Note();
    ASSERT_FALSE(note.empty());
    start.root.write("target", "not a note");
    fs::remove(note);
    fs::create_symlink(start.root.file("target"), note);

    EXPECT_TRUE(StartOn(start).checked);
    EXPECT_EQ(testutil::readAll(start.root.file("target")), "not a note");
    EXPECT_FALSE(fs::is_symlink(note));
    EXPECT_FALSE(StartOn(start).checked) << "the note written in the link's place is taken";
}

} // namespace
