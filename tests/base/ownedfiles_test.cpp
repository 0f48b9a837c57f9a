#include "OwnedFiles.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int OpenNew(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << path;
    return fd;
}

} // namespace

// What a process owns is removed at its end however it ends, but only
// while the name still leads to the very file it holds and only by the
// process itself: a file another copy put at the name, one reached through
// a link, and the end of a forked child leave it.
TEST(OwnedFiles, AnEndRemovesOnlyTheFilesTheProcessStillHolds)
{
    testutil::TempDir folder;
    const struct {
        const char* what;
        bool disowned;
        bool replaced;  // another file put at the name
        bool removed;
    } cases[] = {
        {"held", false, false, true},
        {"disowned (removed by the ordinary close)", true, false, false},
        {"another file at the name", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("Running-") + std::to_string(&c - cases) + ".tmp";
        const std::string path = folder.file(name);
        const int fd = OpenNew(path);
        ASSERT_TRUE(ownedfiles::Own(folder.path(), name, fd));
        if (c.disowned)
            ownedfiles::Disown(fd);
        if (c.replaced) {
            const std::string other = folder.file("other.tmp");
            ::close(OpenNew(other));
            ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
        }
        ownedfiles::RemoveAll();
        EXPECT_EQ(textfile::exists(path), !c.removed);
        if (!c.disowned && !c.replaced)
            ownedfiles::Disown(fd);  // forgotten already: nothing happens
        ::close(fd);
    }
    // A child forked from the owner (which may end by exit() and so run
    // the owner's end) removes nothing of the owner's.
    {
        const std::string path = folder.file("forked.tmp");
        const int fd = OpenNew(path);
        ASSERT_TRUE(ownedfiles::Own(folder.path(), "forked.tmp", fd));
        const pid_t child = ::fork();
        if (child == 0) {
            ownedfiles::RemoveAll();
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(textfile::exists(path));
        ownedfiles::Disown(fd);
        ::close(fd);
    }
    // A link at the name is never followed.
    const std::string target = folder.file("target.tmp");
    const int fd = OpenNew(target);
    ASSERT_EQ(::symlink(target.c_str(), folder.file("link.tmp").c_str()), 0);
    ASSERT_TRUE(ownedfiles::Own(folder.path(), "link.tmp", fd));
    ownedfiles::RemoveAll();
    EXPECT_TRUE(textfile::exists(target));
    ::close(fd);
}
