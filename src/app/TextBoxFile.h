// Loads a help or information file of the data folder into a text box:
// HTML when the name ends ".htm" or ".html" (without regard to case), plain
// text otherwise. Nothing in the file is run or fetched: HTML images and
// links stay local to the file's folder.
#pragma once

#include <string>

class QTextEdit;

// Empties the box, then loads the file when it exists. False when there is
// no such file or it cannot be read (the box stays empty).
bool LoadTextBoxFile(QTextEdit* box, const std::string& path);
