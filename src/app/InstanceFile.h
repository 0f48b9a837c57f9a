// The instance file: every running copy of the design program takes the
// lowest free instance number 1..998 and announces it with the file
// "VeltranoRunning<n>.tmp" in the program folder, which it removes when it
// closes. The number addresses automation calls and names the preview PDF.
//
// The file is created exclusively (it must not exist yet), so two copies
// started at the same moment never take the same number: the loser of the
// race moves on to the next number.
#pragma once

#include <string>

namespace instancefile {

constexpr int MaxInstances = 998;

// "VeltranoRunning<n>.tmp"
std::string FileName(int number);

// The three lines of the file: the header of group 1, "Veltrano <n>
// running, this id is used for printing and automation calls", the header
// of group 999.
std::string Content(int number);

// Takes the first free number in the folder and writes its file. Returns
// the number, or 0 when every number is taken or nothing can be written
// (the program then runs as number 1 without a file).
int TakeInstanceNumber(const std::string& programFolder);

// Removes the file of that number; a missing file is no error.
void RemoveInstanceFile(const std::string& programFolder, int number);

} // namespace instancefile
