#include "AutomationFiles.h"

#include "CSVTiedosto.h"
#include "ProgramFolder.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include <mutex>

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace automationfiles {

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// prefix, then one or more digits (none when digitsOptional), then suffix;
// letters compared without regard to case.
bool NumberedName(const std::string& name, const std::string& prefix, const std::string& suffix,
                  bool digitsOptional = false)
{
    if (name.size() < prefix.size() + suffix.size())
        return false;
    if (!SameName(name.substr(0, prefix.size()), prefix) ||
        !SameName(name.substr(name.size() - suffix.size()), suffix))
        return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.empty())
        return digitsOptional;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The path with symbolic links followed as far as it exists and "." and
// ".." taken out.
fs::path Resolved(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

// path below folder: the relative path, or empty when it is not below it.
fs::path Below(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = path.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return relative;
}

// The data subfolders that "subfolder.dat" lists (group 11).
std::vector<std::string> ListedDataFolders(const fs::path& programFolder)
{
    std::vector<std::string> names;
    CSVTiedosto list;
    if (list.LoadFromFile((programFolder / "subfolder.dat").string()) != 0)
        return names;
    for (int r = 1; r <= list.GetRowCount(11); ++r) {
        std::string name = list.GetRow(11, r);
        while (!name.empty() && (name.back() == ' ' || name.back() == '/' || name.back() == '\\'))
            name.pop_back();
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

// The terms files that "subfolder.dat" names (group 31), resolved.
std::vector<fs::path> ListedTermsFiles(const fs::path& programFolder)
{
    std::vector<fs::path> files;
    CSVTiedosto list;
    if (list.LoadFromFile((programFolder / "subfolder.dat").string()) != 0)
        return files;
    for (int r = 1; r <= list.GetRowCount(31); ++r) {
        std::string name = list.GetRow(31, r);
        for (char& c : name)
            if (c == '\\')
                c = '/';
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty())
            continue;
        fs::path path(name);
        files.push_back(Resolved(path.is_relative() ? programFolder / path : path));
    }
    return files;
}

// Folders of the program folder that hold a data folder's first language
// file "lang001.dat", as the start-up check knows a data folder: data
// subfolders, listed in "subfolder.dat" or not.
std::vector<fs::path> FoldersWithLanguageFile(const fs::path& programFolder)
{
    std::vector<fs::path> folders;
    std::error_code error;
    fs::directory_iterator it(programFolder, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        std::error_code inner;
        if (fs::is_regular_file(it->path() / "lang001.dat", inner))
            folders.push_back(Resolved(it->path()));
    }
    return folders;
}

// Every data subfolder, resolved: those listed in "subfolder.dat", the
// extra ones the caller names and those that hold a language file.
std::vector<fs::path> DataFolders(const fs::path& home, const std::vector<std::string>& extraDataFolders)
{
    std::vector<fs::path> dataFolders;
    for (const auto& folder : ListedDataFolders(home))
        dataFolders.push_back(Resolved(home / folder));
    for (const auto& folder : extraDataFolders)
        if (!folder.empty())
            dataFolders.push_back(Resolved(fs::absolute(fs::path(folder))));
    for (const auto& folder : FoldersWithLanguageFile(home))
        dataFolders.push_back(folder);
    return dataFolders;
}

// The name with '\' read as '/', and the program folder, resolved.
std::string ForwardSlashes(const std::string& name)
{
    std::string text = name;
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

fs::path ResolvedHome(const std::string& programFolder)
{
    return Resolved(fs::absolute(fs::path(programFolder.empty() ? "." : programFolder)));
}

// The data files that the program reads through its deciphering readers
// and that may ship enciphered: the group files ("*.dat": language,
// material, model and rule-sheet files, settings) and the section and
// hanger libraries.
bool CipherFileName(const std::string& name)
{
    static const char* const extensions[] = {".dat", ".p04", ".i04", ".r04", ".b04", ".gi4", ".gb4", ".sb4",
                                             ".bu4", ".h04"};
    for (const char* extension : extensions)
        if (name.size() > std::strlen(extension) &&
            SameName(name.substr(name.size() - std::strlen(extension)), extension))
            return true;
    return false;
}

WriteTarget Refuse(int code, const std::string& name, const std::string& why)
{
    WriteTarget target;
    target.code = code;
    target.message = "The file \"" + name + "\" is not written: " + why;
    return target;
}

// The file a write to path would reach: its folder resolved (links and
// ".." taken out as the system takes them), then its last part followed
// as long as it is a symbolic link, whether what the link names exists or
// not. Empty for a loop of links.
fs::path RealTarget(fs::path path)
{
    for (int hop = 0; hop < 40; ++hop) {
        const fs::path last = path.filename();
        if (last.empty() || last == "." || last == "..")
            return Resolved(path);
        const fs::path folder = Resolved(path.parent_path());
        const fs::path joined = folder / last;
        std::error_code error;
        if (!fs::is_symlink(joined, error))
            return joined;
        const fs::path link = fs::read_symlink(joined, error);
        if (error)
            return joined;
        path = link.is_absolute() ? link : folder / link;
    }
    return {};
}

// A file's identity: its device and inode, the same by whatever path it is
// reached (a link, a hard link, a bind mount).
struct Identity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const Identity&) const = default;
};

struct Status {
    Identity id;
    bool directory = false;
    bool regular = false;
    unsigned long long links = 0;
    // Whether the path may be the root of a mount (a bind mount of a file
    // brings another file's identity to the path): true when the system
    // cannot tell.
    bool mountRoot = true;
};

// The status of path (links followed, or not with noFollow); false when it
// does not exist or cannot be examined.
bool StatusOf(const fs::path& path, Status& status, bool noFollow = false)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT | (noFollow ? AT_SYMLINK_NOFOLLOW : 0),
                STATX_TYPE | STATX_INO | STATX_NLINK, &sx) != 0)
        return false;
    status.id = {static_cast<unsigned long long>(makedev(sx.stx_dev_major, sx.stx_dev_minor)),
                 static_cast<unsigned long long>(sx.stx_ino)};
    status.directory = S_ISDIR(sx.stx_mode);
    status.regular = S_ISREG(sx.stx_mode);
    status.links = sx.stx_nlink;
#ifdef STATX_ATTR_MOUNT_ROOT
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        status.mountRoot = (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
#endif
    return true;
}

// A place of the installation: a folder (with everything below it when
// whole) or a library file, by its path as found and its identity.
struct Place {
    fs::path path;
    Identity id;
    bool whole = false;
};

std::mutex addedFoldersLock;
std::vector<std::pair<std::string, bool>> addedFolders;

// Everything installed, found from the running process: the folder of the
// running program (the program a user starts and the window program lie
// together) with everything below it; every shared library loaded into the
// process and the folder it lies in, where the libraries it loads later
// lie beside it (the Qt modules of libvelviews.so beside Qt's core); and
// the folders added by AddInstalledFolder.
struct Installation {
    fs::path folder;             // the program's own folder ("" when unknown)
    std::vector<Place> folders;  // the program's folder first
    std::vector<Place> libraries;
};

Installation Installed()
{
    Installation installation;
    auto addFolder = [&](const fs::path& path, bool whole) {
        Status status;
        if (path.empty() || !StatusOf(path, status) || !status.directory)
            return;
        for (Place& known : installation.folders)
            if (known.id == status.id) {
                known.whole = known.whole || whole;
                return;
            }
        installation.folders.push_back({path, status.id, whole});
    };
    const fs::path exe = RunningExecutable();
    if (!exe.empty()) {
        installation.folder = Resolved(exe.parent_path());
        addFolder(installation.folder, true);
    }
    std::vector<fs::path> loaded;
    ::dl_iterate_phdr(
        [](struct dl_phdr_info* info, std::size_t, void* data) {
            const char* name = info->dlpi_name;
            // The program itself has no name here, the kernel's own object
            // no path.
            if (name && std::strchr(name, '/'))
                static_cast<std::vector<fs::path>*>(data)->emplace_back(name);
            return 0;
        },
        &loaded);
    for (const auto& name : loaded) {
        const fs::path library = Resolved(fs::absolute(name));
        Status status;
        if (!StatusOf(library, status))
            continue;
        installation.libraries.push_back({library, status.id, false});
        addFolder(library.parent_path(), false);
    }
    const std::lock_guard<std::mutex> guard(addedFoldersLock);
    for (const auto& [folder, whole] : addedFolders)
        addFolder(Resolved(fs::absolute(fs::path(folder))), whole);
    return installation;
}

// The refusal of a target in an installed folder, reached by the path
// reachedAs (when that is not the folder's own path).
WriteTarget RefuseInstalledPlace(const Installation& installation, const Place& place, const std::string& name,
                                 const fs::path& reachedAs = {})
{
    const std::string by = reachedAs.empty() || reachedAs == place.path
                               ? std::string()
                               : "\"" + reachedAs.string() + "\" is another path to ";
    if (place.path == installation.folder)
        return Refuse(TargetInstalled, name,
                      "it lies in the program's installation (\"" + place.path.string() +
                          "\" and everything below it" + (by.empty() ? "" : "; " + by + "it") +
                          "), which no job writes into.");
    const std::string what = place.whole ? "a folder of the libraries and plug-ins that the program loads"
                                         : "the folder of libraries that the program loads";
    return Refuse(TargetInstalled, name,
                  "it lies in \"" + place.path.string() + "\", " + what +
                      (by.empty() ? "" : " (" + by + "it)") + ", which no job writes into.");
}

// A refusal of the installation's files, or TargetAccepted. The target
// and its folders are compared by identity, so that no other path (a link,
// a hard link, a bind mount) reaches an installed file: a target in an
// installed folder (or, for a whole one, below it), a loaded library, and
// a target that is another name of a file or folder of the installation.
WriteTarget RefuseInstalled(const fs::path& target, const std::string& name)
{
    const Installation installation = Installed();
    // The folders the target lies in, nearest first, as they exist.
    std::vector<std::pair<fs::path, Status>> folders;
    for (fs::path folder = target.parent_path();; folder = folder.parent_path()) {
        Status status;
        if (StatusOf(folder, status))
            folders.emplace_back(folder, status);
        if (folder == folder.parent_path() || folder.empty())
            break;
    }
    for (std::size_t i = 0; i < folders.size(); ++i)
        for (const Place& place : installation.folders)
            if (folders[i].second.id == place.id && (place.whole || i == 0))
                return RefuseInstalledPlace(installation, place, name, folders[i].first);
    Status self;
    const bool exists = StatusOf(target, self);
    if (exists)
        for (const Place& library : installation.libraries)
            if (library.id == self.id)
                return Refuse(TargetInstalled, name,
                              "it is a library that the running program has loaded (\"" + library.path.string() +
                                  "\").");

    // Another path into the installation: a folder below a whole folder
    // reached through a bind mount, or the target a hard link to (or a bind
    // mount of) an installed file. Folders are looked at only when one of
    // the target's folders is the root of a mount on the device of the
    // installed folder (a bind mount keeps its source's device; the root
    // folder of the process is left out), files only when the target can be
    // another name of one.
    const bool sameFileElsewhere = exists && self.regular && (self.links > 1 || self.mountRoot);
    auto mountedFrom = [&](const Place& place) {
        for (const auto& [folder, status] : folders)
            if (status.mountRoot && status.id.device == place.id.device && folder != folder.root_path())
                return true;
        return false;
    };
    for (const Place& place : installation.folders) {
        const bool folderWalk = place.whole && mountedFrom(place);
        if (!folderWalk && !sameFileElsewhere)
            continue;
        std::error_code error;
        fs::recursive_directory_iterator it(place.path, fs::directory_options::skip_permission_denied, error), end;
        for (; !error && it != end; it.increment(error)) {
            std::error_code typeError;
            const fs::file_status type = it->symlink_status(typeError);
            if (typeError)
                continue;
            if (!place.whole)
                it.disable_recursion_pending();
            Status status;
            if (fs::is_directory(type) && folderWalk) {
                if (!StatusOf(it->path(), status, true))
                    continue;
                for (const auto& [folder, folderStatus] : folders)
                    if (folderStatus.id == status.id)
                        return Refuse(TargetInstalled, name,
                                      "it lies in \"" + it->path().string() + "\" of the program's installation (\"" +
                                          folder.string() + "\" is another path to it), which no job writes into.");
            } else if (fs::is_regular_file(type) && sameFileElsewhere) {
                if (StatusOf(it->path(), status, true) && status.id == self.id)
                    return Refuse(TargetInstalled, name,
                                  "it is another name (a hard link or a mount) of the installed file \"" +
                                      it->path().string() + "\", which no job writes into.");
            }
        }
    }
    return WriteTarget();
}

// The file a name stands for: a relative name below the program folder,
// links and ".." resolved. A name that is empty, holds a NUL, climbs out
// of the folder (by ".." or through a link) or runs into a loop of links
// sets refused (a code other than TargetAccepted) instead.
fs::path TargetOfName(const fs::path& home, const std::string& name, const std::string& text,
                      const std::string& outsideWhy, WriteTarget& refused)
{
    if (text.empty() || text.find('\0') != std::string::npos) {
        refused = Refuse(TargetNameUnusable, name.substr(0, name.find('\0')), "the name is empty or unusable.");
        return {};
    }
    fs::path given(text);
    const bool relative = given.is_relative();
    if (relative) {
        const fs::path inside = given.lexically_normal();
        if (!inside.empty() && *inside.begin() == "..") {
            refused = Refuse(TargetOutsideFolder, name, outsideWhy);
            return {};
        }
        given = home / given;
    }
    const fs::path target = RealTarget(given);
    if (target.empty()) {
        refused = Refuse(TargetNameUnusable, name, "it leads into a loop of symbolic links.");
        return {};
    }
    if (relative && target != home && Below(target, home).empty()) {
        refused = Refuse(TargetOutsideFolder, name,
                         "it leads to \"" + target.string() + "\", outside the program folder; " + outsideWhy);
        return {};
    }
    return target;
}

// The refusal's message names the file the name leads to, when that is
// not what the name says (a link, or ".." after a link).
WriteTarget NamingTarget(WriteTarget refused, const fs::path& home, const std::string& text, const fs::path& target)
{
    const fs::path given(text);
    const fs::path plain = (given.is_relative() ? home / given : given).lexically_normal();
    const std::string prefix = "is not written: ";
    const auto at = refused.message.find(prefix);
    if (plain != target && at != std::string::npos && refused.message.find(target.string()) == std::string::npos)
        refused.message.insert(at, "(it leads to \"" + target.string() + "\") ");
    return refused;
}

// Whether the program may write the resolved target of a name: a refusal,
// or TargetAccepted.
WriteTarget WriteProtection(const fs::path& home, const std::string& name, const std::string& text,
                            const fs::path& target, const std::vector<std::string>& extraDataFolders)
{
    std::error_code error;
    if (fs::is_directory(target, error) || text.back() == '/')
        return Refuse(TargetIsFolder, name, "it names a folder.");

    // Data subfolders, wherever they are reached from.
    const std::vector<fs::path> dataFolders = DataFolders(home, extraDataFolders);
    for (const auto& folder : dataFolders)
        if (!Below(target, folder).empty())
            return Refuse(TargetInDataFolder, name,
                          "it lies in the data folder " + folder.filename().string() +
                              ", whose files only the program itself changes.");

    const fs::path exe = RunningExecutable();
    if (!exe.empty() && Resolved(exe) == target)
        return Refuse(TargetProgramFile, name, "it is the program itself.");

    // The report generator's folder: its program, scripts and layouts.
    const fs::path reportFolder = Resolved(home / ReportGeneratorFolderName);
    if (!Below(target, reportFolder).empty())
        return Refuse(TargetProgramFile, name,
                      std::string("it lies in the report generator's folder ") + ReportGeneratorFolderName +
                          ", whose files belong to the program.");

    for (const auto& terms : ListedTermsFiles(home))
        if (terms == target)
            return Refuse(TargetProgramFile, name, "it is the program's terms of use.");

    const fs::path relative = Below(target, home);
    if (!relative.empty()) {
        std::vector<std::string> parts;
        for (const auto& part : relative)
            parts.push_back(part.string());
        const std::string& first = parts.front();
        // A data subfolder name in another case is found by the program's
        // case-insensitive look-up of data files.
        for (const auto& folder : dataFolders)
            if (parts.size() > 1 && SameName(first, folder.filename().string()))
                return Refuse(TargetInDataFolder, name,
                              "it lies in the data folder " + folder.filename().string() +
                                  ", whose files only the program itself changes.");
        if (parts.size() > 1 && SameName(first, ReportGeneratorFolderName))
            return Refuse(TargetProgramFile, name,
                          std::string("it lies in the report generator's folder ") + ReportGeneratorFolderName +
                              ", whose files belong to the program.");
        if (parts.size() == 1) {
            static const char* const ownFiles[] = {"subfolder.dat", "veltrano", "veltrano-window", "folivex", "printout.dat",
                                                   "README.md", "autosave.tmp"};
            for (const char* own : ownFiles)
                if (SameName(first, own))
                    return Refuse(TargetProgramFile, name, "it is one of the program's own files.");
            if (!exe.empty() && SameName(first, exe.filename().string()))
                return Refuse(TargetProgramFile, name, "it is one of the program's own files.");
            if (NumberedName(first, "VeltranoRunning", ".tmp"))
                return Refuse(TargetProgramFile, name, "it is the instance file of a running copy of the program.");
        }
        if (parts.size() == 2 && NumberedName(first, "fileautomation", "", true) &&
            (NumberedName(parts[1], "call", ".dat") || NumberedName(parts[1], "answer", ".dat")))
            return Refuse(TargetProgramFile, name, "it is a call or answer file of file automation.");
    }

    // Everything else that is installed.
    return RefuseInstalled(target, name);
}

} // namespace

WriteTarget ResolveWriteTarget(const std::string& programFolder, const std::string& name,
                               const std::vector<std::string>& extraDataFolders)
{
    const std::string text = ForwardSlashes(name);
    const fs::path home = ResolvedHome(programFolder);
    WriteTarget refused;
    const fs::path target = TargetOfName(home, name, text,
                                         "a relative name must stay inside the program folder (give a full "
                                         "path to write elsewhere).",
                                         refused);
    if (refused.code != TargetAccepted)
        return refused;
    WriteTarget decided = WriteProtection(home, name, text, target, extraDataFolders);
    if (decided.code != TargetAccepted)
        return NamingTarget(decided, home, text, target);
    decided.path = target.string();
    return decided;
}

WriteTarget ResolveCipherTarget(const std::string& programFolder, const std::string& name,
                                const std::vector<std::string>& extraDataFolders)
{
    const std::string text = ForwardSlashes(name);
    const fs::path home = ResolvedHome(programFolder);
    WriteTarget refused;
    const fs::path target =
        TargetOfName(home, name, text, "a relative name must stay inside the program folder.", refused);
    if (refused.code != TargetAccepted)
        return refused;
    std::error_code error;
    if (fs::is_directory(target, error) || text.back() == '/')
        return Refuse(TargetIsFolder, name, "it names a folder.");
    if (!fs::exists(target, error))
        return Refuse(TargetMissing, name, "it does not exist.");

    bool inDataFolder = false;
    for (const auto& folder : DataFolders(home, extraDataFolders))
        if (target.parent_path() == folder)
            inDataFolder = true;
    if (!inDataFolder || !CipherFileName(target.filename().string()) || !fs::is_regular_file(target, error))
        return Refuse(TargetNotCipherFile, name,
                      "only the data files of a data folder (its \".dat\" files and section and hanger "
                      "libraries) are enciphered or deciphered.");
    if (WriteTarget installed = RefuseInstalled(target, name); installed.code != TargetAccepted)
        return NamingTarget(installed, home, text, target);
    WriteTarget accepted;
    accepted.path = target.string();
    return accepted;
}

void AddInstalledFolder(const std::string& folder, bool withSubfolders)
{
    if (folder.empty())
        return;
    const std::lock_guard<std::mutex> guard(addedFoldersLock);
    for (const auto& added : addedFolders)
        if (added.first == folder && added.second == withSubfolders)
            return;
    addedFolders.emplace_back(folder, withSubfolders);
}

WriteTarget RefuseInstalledFile(const std::string& path, const std::string& name)
{
    const fs::path target = RealTarget(fs::absolute(fs::path(ForwardSlashes(path))));
    if (target.empty())
        return Refuse(TargetNameUnusable, name, "it leads into a loop of symbolic links.");
    WriteTarget decided = RefuseInstalled(target, name);
    if (decided.code == TargetAccepted)
        decided.path = target.string();
    return decided;
}

namespace {

std::string FailureReason(const std::string& path, int error)
{
    const fs::path folder = fs::path(path).parent_path();
    std::error_code missing;
    if (!folder.empty() && !fs::is_directory(folder, missing))
        return "the folder \"" + folder.string() + "\" does not exist (folders are not created).";
    if (error != 0)
        return std::string(std::strerror(error)) + ".";
    return "the write failed.";
}

} // namespace

std::string WriteFailureText(const std::string& name, const std::string& path, int error)
{
    return "The file \"" + name + "\" could not be written: " + FailureReason(path, error);
}

std::string RewriteFailureText(const std::string& name, const std::string& path, int error)
{
    std::string reason = FailureReason(path, error);
    reason.pop_back();
    return "The file \"" + name + "\" could not be rewritten: " + reason + "; it is as it was.";
}

} // namespace automationfiles
