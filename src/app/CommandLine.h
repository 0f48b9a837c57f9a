// The design program's command line: the automation modes it selects.
//
//   veltrano                          interactive
//   veltrano FILE.s01 | directshow    interactive (argument 1 is read later)
//   veltrano clipboard [index]        automation by the clipboard
//   veltrano fileautom[N] [index]     automation by call and answer files;
//                                     N = 1..9 makes this instance worker N
//
// index is the data-subfolder index (0 = none given). Only the first nine
// characters of argument 1 are compared, without regard to case, and only
// when argument 1 is longer than three characters; anything else selects no
// automation and is not reported.
#pragma once

#include <string>
#include <vector>

struct StartupModes {
    int automationMode = 0;   // 1 with "clipboard" or "fileautom"
    int fileCallNumber = 0;   // 1 with "fileautom": call files; 0: clipboard
    int workerNumber = 0;     // 1..9 for a worker copy
    int dataFolderIndex = 0;  // from argument 2
};

StartupModes ParseCommandLine(const std::string& commandArg1, const std::string& commandArg2);

// The integer at the start of the text (leading blanks and a sign allowed),
// 0 when the text does not start with one; held within the range of int.
int LeadingInteger(const std::string& text);

// "directshow" as argument 1 (longer than three characters, its first ten
// characters without regard to case): the program restores a model saved
// before an update and shows no agreement.
bool IsDirectShow(const std::string& commandArg1);

// Argument 1 starts an automation run ("clipboard" or "fileautom"): the
// first call is read at the first showing instead of opening a file.
bool StartsAutomation(const std::string& commandArg1);

// The argument with which the project's own tests start the program for a
// person on a window platform that shows no window (offscreen), whose
// window they then drive from outside: the program starts as on a display.
// Without it such a start ends at once, saying why (no one could see or
// answer its window). Only the command line gives it, never the
// environment, so that no setting a machine passes on to every program
// brings back the wait for a person who is not there. It may stand
// anywhere among the arguments.
constexpr const char* WindowForTestsArgument = "--window-for-tests";

// Takes WindowForTestsArgument out of arguments (the program's arguments
// after its name); true when it was there.
bool TakeWindowForTests(std::vector<std::string>& arguments);
