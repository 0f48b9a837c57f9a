// A clipboard answer that outlives the program. On X11 (and Wayland) the
// clipboard is only a promise of the program that put something there: when
// that program ends, what it put there is gone, unless a clipboard manager
// took it over. An automation caller in clipboard mode may read the last
// answer ("VELTRANO CLOSED" after job 998) only once the program has ended,
// so at the end the program hands its clipboard to a keeper: a copy of the
// window program started as "veltrano-window --keep-clipboard", which reads
// the clipboard's formats from its standard input and serves them until
// another program has read them, until something else is put on the
// clipboard, or for KeepSeconds, whichever comes first.
//
// The keeper's input: for each format its MIME type on a line, the number
// of bytes on the next line, then the bytes. Only the plain text and the
// automation format are taken.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace clipboardkeeper {

// The argument that makes the window program a keeper.
constexpr const char* KeeperArgument = "--keep-clipboard";
// The longest time a keeper serves.
constexpr int KeepSeconds = 60;
// After a read the keeper waits this long for further reads (a caller that
// reads the text in several formats, a transfer in parts) before it ends.
constexpr int ReadGraceMilliseconds = 1000;
// The most a keeper takes in.
constexpr std::size_t MostBytes = 64u << 20;

using Formats = std::vector<std::pair<std::string, std::string>>;  // MIME type, bytes

// The keeper's input for these formats, and the formats read back from it
// (false for input that is not whole, names another format or is too big).
std::string Encode(const Formats& formats);
bool Decode(const std::string& input, Formats& formats);

// At the end of the program (with the application still there): when this
// program owns the clipboard, starts a keeper with its plain text and
// automation-format data and waits (at most 5 s) until the keeper owns the
// clipboard. False when there was nothing to hand over or no keeper took it.
bool HandOver();

// The keeper itself: run by main when its one own argument (besides the
// window library's options) is KeeperArgument.
// Returns the program's exit code (0 when it served).
int Keep(int& argc, char** argv);

} // namespace clipboardkeeper
