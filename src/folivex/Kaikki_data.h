// The report generator's state for one run: its program path, its report
// interpreter with the main command file loaded, and the developer-mode
// flag.
#pragma once

#include "ReportInterpreter.h"

#include <memory>
#include <string>
#include <vector>

namespace folivex {

constexpr const char* MainCommandFile = "printout.dat";
constexpr const char* DeveloperMarkerFile = "TQ_user.dat";
constexpr int EntryGroup = 201;

class KAIKKI_data {
public:
    // Keeps the path, makes the interpreter and looks for the start-up
    // files beside the program. The arguments are kept as they came; the
    // program does not act on them.
    explicit KAIKKI_data(const std::string& programPath, std::vector<std::string> arguments = {});
    ~KAIKKI_data();
    KAIKKI_data(const KAIKKI_data&) = delete;
    KAIKKI_data& operator=(const KAIKKI_data&) = delete;

    // In the program's folder (the path up to its last separator; nothing
    // for a path without one): loads "printout.dat" as the main command
    // file (one that is missing or cannot be read is told by the run, as
    // interpreter->loadError), and turns developer mode on when
    // "TQ_user.dat" exists (its content is not read).
    void FindStartupFiles();

    // Runs the entry group with every recording switch on; the tables are
    // not emptied first, so a second run adds to the first. Throws
    // std::runtime_error with the interpreter's words when a file of the
    // report was not read (nothing is run) or the run was stopped by one
    // of its bounds.
    void RunCommands();

    std::string programPath;
    std::vector<std::string> arguments;
    std::unique_ptr<Qeltulkki> interpreter;
    int developerMode = 0;
    bool mainFileLoaded = false;
};

} // namespace folivex
