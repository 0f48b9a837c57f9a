#include "Kaikki_data.h"

#include "ReportPaths.h"
#include "filewriter.h"
#include "textfile.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace folivex {

KAIKKI_data::KAIKKI_data(const std::string& path, std::vector<std::string> args)
    : programPath(path), arguments(std::move(args)), interpreter(std::make_unique<Qeltulkki>(path))
{
    // A script may be long (up to the run's bound of PDF commands, some
    // 30 MB): the generator reads its files up to the largest bound.
    textfile::setMostFileBytes(textfile::LargestFileBound);
    FindStartupFiles();
}

KAIKKI_data::~KAIKKI_data() = default;

namespace {

// The program folder the generator's folder lies in (one that holds
// "subfolder.dat"): its own files (the programs, their libraries, the
// folder list) and its data folders (those holding a language file), which
// no document replaces either, however the name
// that the design program checked leads by the time the document is
// written.
void ProtectProgramFolder(const std::string& generatorFolder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path home = fs::path(generatorFolder).lexically_normal().parent_path().parent_path();
    if (home.empty() || !fs::is_regular_file(home / "subfolder.dat", ec))
        return;
    // The program folder as a whole: no document a script names lies in it.
    // The generator's own documents (its previews) are written there under
    // names of its own making.
    filewriter::ownFolder(home.string());
    filewriter::protect(home.string(), filewriter::Cover::Tree, filewriter::Guard::Named, 0,
                        "it lies in the program folder \"" + home.string() +
                            "\", whose files belong to the program; a report is saved outside it.");
    for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code inner;
        static const char* const ownFiles[] = {"subfolder.dat", "veltrano", "veltrano-window", "README.md",
                                               "autosave.tmp"};
        const std::string name = it->path().filename().string();
        bool own = name.find(".so") != std::string::npos;
        for (const char* file : ownFiles)
            own = own || name == file;
        if (own && it->is_regular_file(inner))
            filewriter::protect(it->path().string(), filewriter::Cover::Item, filewriter::Guard::Named, 0,
                                "it is one of the program's own files.");
        else if (it->is_directory(inner) && fs::is_regular_file(it->path() / "lang001.dat", inner))
            filewriter::protect(it->path().string(), filewriter::Cover::Tree, filewriter::Guard::Named, 0,
                                "it lies in the data folder " + it->path().filename().string() +
                                    ", whose files only the design program changes.");
    }
}

} // namespace

void KAIKKI_data::FindStartupFiles()
{
    const std::string folder = NativePath(FolderWithSeparator(programPath));
    if (folder.empty()) {
        // Without its own folder the generator has no script to run: no
        // report is made, and that is told, never taken for a report with
        // nothing in it.
        const std::string why = programPath.empty()
                                    ? "the system named no path for the running program"
                                    : "the path of the running program, \"" + programPath + "\", names none";
        interpreter->loadError = "The report generator could not find the folder it runs from (" + why +
                                 "), so its script " + std::string(MainCommandFile) + " was not read. No report "
                                 "was made.";
        return;
    }
    std::error_code ec;
    const std::string main = folder + MainCommandFile;
    // No document a script names replaces the generator or its script.
    filewriter::protect("/proc/self/exe", filewriter::Cover::Item, filewriter::Guard::Named, 0,
                        "it is the report generator itself.");
    filewriter::protect(programPath, filewriter::Cover::Item, filewriter::Guard::Named, 0,
                        "it is the report generator itself.");
    filewriter::protect(main, filewriter::Cover::Item, filewriter::Guard::Named, 0,
                        "it is the report generator's script.");
    ProtectProgramFolder(folder);
    // A script that is missing or cannot be read is told (loadError) when
    // the report is to be made: no report is made without it.
    interpreter->LoadMain(main);
    const CalcCmdsCSV* script = interpreter->File(0);
    mainFileLoaded = interpreter->loadError.empty() || (script && script->LineCount() > 0);
    if (std::filesystem::exists(folder + DeveloperMarkerFile, ec))
        developerMode = 1;
}

void KAIKKI_data::RunCommands()
{
    // A file of the report that was not read would leave its part out of
    // a report that looks whole.
    if (!interpreter->loadError.empty())
        throw std::runtime_error(interpreter->loadError);
    const RecordingSwitches all{1, 1, 1, 1, 1};
    interpreter->RunGroup(EntryGroup, &all);
    // A run stopped by a bound has made no whole report.
    if (!interpreter->runError.empty())
        throw std::runtime_error(interpreter->runError);
}

} // namespace folivex
