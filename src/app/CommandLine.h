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
