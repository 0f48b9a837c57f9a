// The recovery copies of unsaved models: where they lie, that copies of
// several copies of the program never replace one another, and that two
// starts at once never offer the same copy.
#include "RecoveryCopy.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::vector<std::string> Model = {"[ ==== 1 ==== ]", "VELTRANO", "INPUTFILE", "[ ==== 999 ==== ]"};

// The model with its spacing row, to tell copies apart.
std::vector<std::string> ModelWith(const std::string& spacing)
{
    std::vector<std::string> lines = Model;
    lines.insert(lines.end() - 1, {"[ ==== 201 ==== ]", spacing});
    return lines;
}

std::string Spacing(const std::string& path)
{
    std::vector<std::string> lines;
    if (textfile::readLines(path, lines) != 0)
        return "?";
    const auto at = std::find(lines.begin(), lines.end(), "[ ==== 201 ==== ]");
    return at != lines.end() && at + 1 != lines.end() ? at[1] : std::string("?");
}

} // namespace

// The folder is "veltrano" in XDG_STATE_HOME where that is an absolute
// path, else in ~/.local/state; where neither names one there is none, and
// a copy is not kept but told why.
TEST(RecoveryCopy, TheCopiesLieInTheUsersStateFolder)
{
    const struct {
        const char* what;
        std::optional<std::string> state;
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"XDG_STATE_HOME", "/s/state", "/home/me", "/s/state/veltrano"},
        {"XDG_STATE_HOME with a final slash", "/s/state/", "/home/me", "/s/state/veltrano"},
        {"a relative XDG_STATE_HOME is passed over", "state", "/home/me", "/home/me/.local/state/veltrano"},
        {"HOME alone", std::nullopt, "/home/me", "/home/me/.local/state/veltrano"},
        {"neither", std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testutil::Environment environment{{"XDG_STATE_HOME", c.state}, {"HOME", c.home}};
        EXPECT_EQ(recovery::UserFolder(), c.folder);
    }
    const recovery::Kept kept = recovery::Keep("", "/opt/veltrano", Model);
    EXPECT_EQ(kept.path, "");
    EXPECT_NE(kept.problem.find("there is no folder for it"), std::string::npos) << kept.problem;
}

// Each copy is a file of its own, made in a folder closed to others: copies
// kept one after the other for one program folder (several instances, a
// worker copy) all stay. A start sees only its own program folder's copies,
// the newest first; a copy another start holds is passed over, so two
// starts at once take different copies; a removed copy is gone, and a
// copy given up is there for the next start.
TEST(RecoveryCopy, EveryCopyStaysUntilOneStartTakesIt)
{
    testutil::TempDir state;
    const std::string folder = state.file("deep/state/veltrano");
    const std::string program = "/opt/veltrano", other = "/home/me/veltrano";
    std::vector<std::string> paths;
    for (const char* spacing : {"600.00", "725.00", "800.00"}) {
        const recovery::Kept kept = recovery::Keep(folder, program, ModelWith(spacing));
        ASSERT_EQ(kept.problem, "");
        paths.push_back(kept.path);
        // Newer by its time, as copies kept later are.
        timespec times[2] = {{static_cast<time_t>(1000000000 + paths.size()), 0},
                             {static_cast<time_t>(1000000000 + paths.size()), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, kept.path.c_str(), times, 0), 0);
    }
    ASSERT_EQ(recovery::Keep(folder, other, ModelWith("900.00")).problem, "");
    EXPECT_EQ(paths[0] == paths[1] || paths[1] == paths[2], false);
    for (const std::string& path : paths) {
        EXPECT_EQ(textfile::folderOf(path), folder);
        EXPECT_EQ(textfile::fileNameOf(path).rfind("recovery-" + recovery::FolderKey(program) + "-", 0), 0u);
    }
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    recovery::Offer first = recovery::Offer::TakeNewest(folder, program);
    ASSERT_TRUE(first.Valid());
    EXPECT_EQ(Spacing(first.Path()), "800.00");
    recovery::Offer second = recovery::Offer::TakeNewest(folder, program);
    ASSERT_TRUE(second.Valid());
    EXPECT_EQ(Spacing(second.Path()), "725.00");
    EXPECT_TRUE(second.Discard());
    EXPECT_FALSE(textfile::exists(paths[1]));
    {
        recovery::Offer third = recovery::Offer::TakeNewest(folder, program);
        ASSERT_TRUE(third.Valid());
        EXPECT_EQ(Spacing(third.Path()), "600.00");
    }
    // Given up without an answer: the next start takes it.
    recovery::Offer again = recovery::Offer::TakeNewest(folder, program);
    ASSERT_TRUE(again.Valid());
    EXPECT_EQ(Spacing(again.Path()), "600.00");
    // Both held: no copy of this folder is left for a third start, while
    // the other folder's copy is its own.
    EXPECT_FALSE(recovery::Offer::TakeNewest(folder, program).Valid());
    recovery::Offer others = recovery::Offer::TakeNewest(folder, other);
    ASSERT_TRUE(others.Valid());
    EXPECT_EQ(Spacing(others.Path()), "900.00");
}

// A copy is removed only while its name names the file the start holds:
// one put at its name meanwhile stays.
TEST(RecoveryCopy, ADiscardRemovesOnlyTheCopyHeld)
{
    testutil::TempDir state;
    const std::string folder = state.file("veltrano");
    const recovery::Kept kept = recovery::Keep(folder, "/opt/veltrano", ModelWith("725.00"));
    ASSERT_EQ(kept.problem, "");
    recovery::Offer offer = recovery::Offer::TakeNewest(folder, "/opt/veltrano");
    ASSERT_TRUE(offer.Valid());
    ASSERT_EQ(::unlink(kept.path.c_str()), 0);
    ASSERT_EQ(textfile::writeLinesAtomic(kept.path, ModelWith("999.00")), 0);
    EXPECT_FALSE(offer.Discard());
    EXPECT_EQ(Spacing(kept.path), "999.00");
}

// A copy names the input file its model came from, as an absolute path read
// back as written (a per cent sign and line breaks in the name too), or
// that it had none; a copy kept before copies named their file (no such
// group) names none. The name lies in a group the input file's reader does
// not read, ahead of the model's own groups.
TEST(RecoveryCopy, ACopyNamesTheFileItsModelCameFrom)
{
    testutil::TempDir state;
    const std::string folder = state.file("veltrano");
    const struct {
        const char* what;
        std::string origin;
        recovery::Origin named;
    } cases[] = {
        {"an untitled model", "", {true, ""}},
        {"a file", "/home/me/beams/a.s01", {true, "/home/me/beams/a.s01"}},
        {"a relative name, made absolute", "beams/../a.s01", {true, (std::filesystem::current_path() / "a.s01").string()}},
        {"a per cent sign and line breaks", "/home/me/100%\n0A\r.s01", {true, "/home/me/100%\n0A\r.s01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const recovery::Kept kept = recovery::Keep(folder, "/opt/veltrano", ModelWith("725.00"), c.origin);
        ASSERT_EQ(kept.problem, "");
        std::vector<std::string> lines;
        ASSERT_EQ(textfile::readLines(kept.path, lines), 0);
        const recovery::Origin origin = recovery::OriginOf(lines);
        EXPECT_TRUE(origin.named);
        EXPECT_EQ(origin.file, c.named.file);
        // The model's lines are all there, in their order, after the origin.
        std::vector<std::string> model = lines;
        const auto header = std::find(model.begin(), model.end(), "[ ==== 4 ==== ]");
        ASSERT_NE(header, model.end());
        EXPECT_LT(header - model.begin(), std::find(model.begin(), model.end(), "[ ==== 201 ==== ]") - model.begin());
        model.erase(header, header + (c.origin.empty() ? 1 : 2));
        EXPECT_EQ(model, ModelWith("725.00"));
        recovery::Offer offer = recovery::Offer::TakeNewest(folder, "/opt/veltrano");
        ASSERT_TRUE(offer.Valid());
        EXPECT_EQ(offer.From().named, true);
        EXPECT_EQ(offer.From().file, c.named.file);
        EXPECT_TRUE(offer.Discard());
    }
    const recovery::Origin old = recovery::OriginOf(ModelWith("725.00"));
    EXPECT_FALSE(old.named);
    EXPECT_EQ(old.file, "");
}

// A copy older than a later save of its file (the file's time is later
// than the copy's) says so, with when the file was saved; one newer than
// its file, or whose file is gone, does not.
TEST(RecoveryCopy, ACopyOlderThanALaterSaveOfItsFileSaysSo)
{
    testutil::TempDir state, work;
    const std::string folder = state.file("veltrano");
    const std::string file = work.write("a.s01", "model\n");
    const struct {
        const char* what;
        int fileSavedAfter;  // seconds after the copy; 0: the file is gone
        bool older;
    } cases[] = {{"saved after the copy", 60, true}, {"saved before the copy", -60, false}, {"gone", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const recovery::Kept kept = recovery::Keep(folder, "/opt/veltrano", ModelWith("725.00"), file);
        ASSERT_EQ(kept.problem, "");
        const timespec copyTime[2] = {{1700000000, 0}, {1700000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, kept.path.c_str(), copyTime, 0), 0);
        if (c.fileSavedAfter != 0) {
            ASSERT_EQ(textfile::writeLinesAtomic(file, {"model"}), 0);
            const timespec fileTime[2] = {{1700000000 + c.fileSavedAfter, 0}, {1700000000 + c.fileSavedAfter, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), fileTime, 0), 0);
        } else {
            ::unlink(file.c_str());
        }
        recovery::Offer offer = recovery::Offer::TakeNewest(folder, "/opt/veltrano");
        ASSERT_TRUE(offer.Valid());
        EXPECT_EQ(offer.From().file, file);
        EXPECT_EQ(offer.OlderThanItsFile(), c.older);
        if (c.older) {
            const std::time_t saved = 1700000000 + c.fileSavedAfter;
            std::tm tm {};
            ASSERT_NE(::localtime_r(&saved, &tm), nullptr);
            char clock[8];
            std::strftime(clock, sizeof clock, "%H:%M", &tm);
            EXPECT_NE(offer.FileSaved().find(clock), std::string::npos) << offer.FileSaved();
        }
        EXPECT_TRUE(offer.Discard());
    }
}
