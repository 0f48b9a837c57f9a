// Small free functions of the design program for files, waiting and web
// addresses. None of them keeps state.
#pragma once

#include <cstddef>
#include <string>

// The folder path with a separator at its end: '/' is appended unless the
// last character already is '/' or '\'.
std::string AppendBackslash(const std::string& folder);

// Copies the file. True when copied; false when the destination exists
// (it is never overwritten, not even by a copy racing with this one) or the
// copy fails (a partly written destination is then removed).
bool CopyFileNoOverwrite(const std::string& source, const std::string& destination);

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
