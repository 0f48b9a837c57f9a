// Helpers shared by the test binaries.
#pragma once

#include <string>
#include <vector>

namespace testutil {

// A fresh temporary folder, removed with everything in it when the object
// goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path()/name
    std::string file(const std::string& name) const;
    // Writes the text as it stands (no line ends added) and returns the path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

// The whole content of a file ("" when it cannot be read).
std::string readAll(const std::string& path);

// Copies the shipped data folder (subfolder.dat and the data subfolder) into
// folder, so a test can run the program's loaders on it without touching the
// source tree.
void copyShippedData(const std::string& folder);

// Path of a fixture file below tests/fixtures.
std::string fixture(const std::string& relative);

// Runs a shell command line and returns its standard output; status, when
// given, gets its exit status (-1 when it did not exit).
std::string capture(const std::string& command, int* status = nullptr);

} // namespace testutil
