// The recovery copies of unsaved models: where they lie, that copies of
// several copies of the program never replace one another, and that two
// starts at once never offer the same copy.
#include "RecoveryCopy.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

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
    return textfile::readLines(path, lines) == 0 && lines.size() >= 6 ? lines[4] : std::string("?");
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
