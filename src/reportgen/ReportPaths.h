// File names as the report scripts write them. Scripts come from Windows
// and may separate folders with '\'; names are built with '/' here. A name
// is absolute when it begins with '/' or has a drive letter (second
// character ':'); such a name is never put below another folder.
#pragma once

#include <string>

namespace folivex {

// True for "/x/y.dat" and "C:\x\y.dat".
bool IsAbsoluteName(const std::string& name);

// The name with every '\' turned into '/'.
std::string NativePath(const std::string& name);

// The folder part of a path up to and including its last '/' or '\', ""
// when it has none.
std::string FolderWithSeparator(const std::string& path);

// The existing file that the name means: the name itself (with '/'), or
// else a file in the same folder whose name differs only in letter case.
// "" when there is none.
std::string FindExistingFile(const std::string& name);

// A text that is equal for two names of the same file (the canonical path
// when it can be found, else the absolute normalised path).
std::string FileIdentity(const std::string& name);

} // namespace folivex
