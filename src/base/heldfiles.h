// Contents of the files read by textfile::readLines and textfile::readBytes
// are held in memory, so that a file read again while it has not changed is
// not opened again (a design search reads the same data files at every
// step). A held content is taken only while the file's device, inode, size,
// modification and change times (to the nanosecond where the file system
// keeps them) are those it was read with: an edit by hand is seen at the
// next read, and a write through textfile::writeAtomic forgets the old
// content at once. A content is held only once the file's times lie more
// than a clock tick of the file system before its read, so that an edit in
// the same tick as the read cannot hide behind equal times. Files over 8 MB
// are never held, and the held contents stay under 64 MB together (the
// least recently used go first). Safe to use from several threads.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace textfile {

// The file's lines as readLines reads them, shared with the held content
// instead of copied: two calls that give the same pointer gave the same
// unchanged content. modified, when given, gets the file's modification
// time. Null when the file cannot be read (as readLines;
// textfile::lastReadFailure tells why).
std::shared_ptr<const std::vector<std::string>> heldLines(const std::string& path,
                                                          std::time_t* modified = nullptr);

// The lines for a caller that keeps them: moved out of the list when
// nothing else (no held content) shares it, else copied.
std::vector<std::string> takeLines(std::shared_ptr<const std::vector<std::string>> lines);

// The date text of lastWriteDate for a modification time.
std::string writeDateText(std::time_t modified);

// How many times a file was opened for reading by readLines or readBytes
// since the program started (reads served from memory do not count).
std::uint64_t readOpenCount();

// Forgets the held content of the file at path (nothing when none is held).
void forgetHeld(const std::string& path);
// Forgets every held content.
void forgetAllHeld();

// While an object of this class lives, the reads of the thread that made it
// check a held file once: a later read of the same path (or textfile::exists
// of it) takes the content found at that check without looking at the file
// again, so that one design run or one search sees one version of each data
// file and does not ask the file system for it at every step. An edit made meanwhile is seen by the
// first read after the outermost object ends; a write through
// textfile::writeAtomic (or forgetHeld) of this thread is seen at once.
// Objects nest; files that are not held are read as always.
class SteadyReads {
public:
    SteadyReads();
    ~SteadyReads();
    SteadyReads(const SteadyReads&) = delete;
    SteadyReads& operator=(const SteadyReads&) = delete;
};

} // namespace textfile
