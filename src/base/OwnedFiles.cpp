#include "OwnedFiles.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ownedfiles {

namespace {

// A process owns a file or two: a fixed table, so that a signal handler
// reads it without a lock and without the heap.
enum State : int { Free, Writing, Noted, Removing };

struct Slot {
    std::atomic<int> state{Free};
    pid_t owner = 0;  // a child forked from the owner (which may end by exit()) removes nothing
    int folder = -1;  // the folder, opened as a path
    int fd = -1;
    char name[256] = {};
};

Slot slots[8];

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool Own(const std::string& folder, const std::string& name, int fd)
{
    if (fd < 0 || name.empty() || name.size() >= sizeof Slot::name || name.find('/') != std::string::npos)
        return false;
    // An end by exit() from anywhere (a library's own) removes them too.
    static const bool atExit = std::atexit([] { RemoveAll(); }) == 0;
    (void)atExit;
    for (Slot& slot : slots) {
        int expected = Free;
        if (!slot.state.compare_exchange_strong(expected, Writing))
            continue;
        slot.folder = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (slot.folder < 0) {
            slot.state.store(Free);
            return false;
        }
        slot.fd = fd;
        slot.owner = ::getpid();
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.state.store(Noted, std::memory_order_release);
        return true;
    }
    return false;
}

void Disown(int fd)
{
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != Noted || slot.fd != fd)
            continue;
        int expected = Noted;
        // A removal under way (the process is ending) keeps its slot.
        if (!slot.state.compare_exchange_strong(expected, Writing))
            continue;
        ::close(slot.folder);
        slot.folder = -1;
        slot.fd = -1;
        slot.state.store(Free, std::memory_order_release);
    }
}

void RemoveAll() noexcept
{
    const pid_t self = ::getpid();
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != Noted || slot.owner != self)
            continue;
        int expected = Noted;
        if (!slot.state.compare_exchange_strong(expected, Removing, std::memory_order_acq_rel))
            continue;
        struct stat byName {}, held {};
        if (::fstatat(slot.folder, slot.name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(slot.fd, &held) == 0 &&
            SameFile(byName, held))
            ::unlinkat(slot.folder, slot.name, 0);
        ::close(slot.folder);
        slot.folder = -1;
        slot.fd = -1;
        slot.state.store(Free, std::memory_order_release);
    }
}

} // namespace ownedfiles
