// Loads a help or information file of the data folder into a text box:
// HTML when the name ends ".htm" or ".html" (without regard to case), plain
// text otherwise. Nothing in the file is run or fetched: HTML images and
// links stay local to the file's folder.
#pragma once

#include <string>

class QTextEdit;

// Empties the box, then loads the file when it exists. A file that is there
// but is not read (a folder, a named pipe, a file too large, one that may
// not be opened) is told in the box instead: "The help file "<path>" was not
// read: " and why (textfile::notReadSentence). True when the box shows
// something (the file or why it was not read); false, the box empty, when
// there is no name or nothing at it.
bool LoadTextBoxFile(QTextEdit* box, const std::string& path);
