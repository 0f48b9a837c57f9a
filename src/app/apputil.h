// Small free functions of the design program for files, waiting and web
// addresses. None of them keeps state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The folder path with a separator at its end: '/' is appended unless the
// last character already is '/' or '\'.
std::string AppendBackslash(const std::string& folder);

// How CopyFileNoOverwrite takes its file and makes the copy.
struct CopyOptions {
    // What the source is to the person told ("owner file").
    std::string kind = "file";
    // False for a name the program makes itself: a symbolic link at it is
    // not followed but refused.
    bool followSourceLink = true;
    // A file at the destination is removed first (once the source is known
    // to be a file to copy; a link there goes as a link, anything else but
    // a file, and a file made read-only, stays and the copy is not made).
    bool removeOld = false;
    // The copy gets its owner's execute permission.
    bool executable = false;
};

// Copies the file. The source is opened without waiting for anything:
// only a regular file is copied, a named pipe, a device, a folder or a file
// that cannot be opened is refused before a byte is read. The copy is made
// by the one writer (filewriter, Guard::Own: its folder reached without
// following a link by its name) beside the destination and given its name
// only where nothing lies there, so that an existing destination is never
// overwritten, not even by a copy racing with this one; a copy that fails
// leaves nothing behind. True when copied; else false, and why (when
// given) gets the reason in a sentence: the source's in the words of every
// reader (textfile::notReadSentence), or "The copy "<destination>" was not
// made: <reason>".
bool CopyFileNoOverwrite(const std::string& source, const std::string& destination,
                         const CopyOptions& options = {}, std::string* why = nullptr);

// Why a report was not written, for a box: the file, the report
// generator's exit status (minus a signal's number) and what it wrote to
// its error output; the old file, if any, is kept.
std::string ReportNotWrittenText(const std::string& pdf, int status, const std::string& errors);

// The system's temporary folder (TMPDIR, else /tmp), ending in a separator.
std::string GetTempFolder();

// The calling thread waits that many milliseconds (none for 0 or less).
void SleepMilliseconds(int milliseconds);

// Percent-encodes one key or value of a web query: the bytes blank, '*',
// '#', '%', '<', '>', '&', '=', '?', control bytes below 32 and bytes of 128
// or more become "%" and two upper-case hexadecimal digits; every other byte
// passes unchanged ('+', '/', ':' among them).
std::string PercentEncode(const std::string& text);

// The allocator's settings of the program (glibc; elsewhere nothing): blocks
// up to 32 MB come from the heap, which keeps up to 64 MB of freed memory
// for the next allocations instead of handing it back at once - where the
// allocator's own adjustment would arrive after the first large block.
void ConfigureHeap();

// Makes `bytes` of the calling thread's heap ready for the work that
// follows: one block is allocated, its pages are populated in one step
// (where a page fault is dear, as on a virtual machine, that is paid once
// instead of once a page) and it is freed again, which the heap keeps
// (ConfigureHeap).
void PrepareHeap(std::size_t bytes);

// A 64-bit hash of the bytes (mixed eight at a time): the same bytes give
// the same hash in every run and every build, so it may name what is kept
// between runs (a changed content behind unchanged sizes and times, a
// folder's notes and copies).
std::uint64_t Hash64(const char* bytes, std::size_t size);

// The value as 16 lower-case hexadecimal digits.
std::string Hex16(std::uint64_t value);
