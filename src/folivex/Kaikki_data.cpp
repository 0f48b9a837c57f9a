#include "Kaikki_data.h"

#include "ReportPaths.h"
#include "filewriter.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace folivex {

KAIKKI_data::KAIKKI_data(const std::string& path, std::vector<std::string> args)
    : programPath(path), arguments(std::move(args)), interpreter(std::make_unique<Qeltulkki>(path))
{
    FindStartupFiles();
}

KAIKKI_data::~KAIKKI_data() = default;

void KAIKKI_data::FindStartupFiles()
{
    const std::string folder = NativePath(FolderWithSeparator(programPath));
    if (folder.empty())
        return;
    std::error_code ec;
    const std::string main = folder + MainCommandFile;
    // No document a script names replaces the generator or its script.
    filewriter::protect("/proc/self/exe", filewriter::Cover::Item, filewriter::Guard::Named, 0,
                        "it is the report generator itself.");
    filewriter::protect(programPath, filewriter::Cover::Item, filewriter::Guard::Named, 0,
                        "it is the report generator itself.");
    filewriter::protect(main, filewriter::Cover::Item, filewriter::Guard::Named, 0,
                        "it is the report generator's script.");
    if (std::filesystem::is_regular_file(main, ec)) {
        interpreter->LoadMain(main);
        mainFileLoaded = true;
    }
    if (std::filesystem::exists(folder + DeveloperMarkerFile, ec))
        developerMode = 1;
}

void KAIKKI_data::RunCommands()
{
    const RecordingSwitches all{1, 1, 1, 1, 1};
    interpreter->RunGroup(EntryGroup, &all);
    // A run stopped by a bound has made no whole report.
    if (!interpreter->runError.empty())
        throw std::runtime_error(interpreter->runError);
}

} // namespace folivex
