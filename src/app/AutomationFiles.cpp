#include "AutomationFiles.h"

#include "CSVTiedosto.h"
#include "ProgramFolder.h"
#include "filewriter.h"
#include "textfile.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>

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

// Reads "subfolder.dat" of the program folder into list; false when it is
// not read. When it is there but not read (a named pipe, a folder, a link
// to a device, too large, not permitted), the program cannot tell its data
// folders and terms files from it: unread (when given) then tells the file
// and why; nothing at its name lists nothing.
bool LoadFolderList(const fs::path& programFolder, CSVTiedosto& list, std::string* unread)
{
    const std::string path = (programFolder / "subfolder.dat").string();
    list.ReadAsDataFile();
    if (list.LoadFromFile(path) == 0)
        return true;
    const textfile::ReadFailure& failure = textfile::lastReadFailure();
    if (unread && !failure.missing())
        *unread = textfile::notReadText(path, "data-folder list", failure);
    return false;
}

// Why "subfolder.dat" is there and was not read ("" when it was read or is
// not there).
std::string UnreadFolderList(const fs::path& programFolder)
{
    CSVTiedosto list;
    std::string unread;
    LoadFolderList(programFolder, list, &unread);
    return unread;
}

// The data subfolders that "subfolder.dat" lists (group 11).
std::vector<std::string> ListedDataFolders(const fs::path& programFolder)
{
    std::vector<std::string> names;
    CSVTiedosto list;
    if (!LoadFolderList(programFolder, list, nullptr))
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
    if (!LoadFolderList(programFolder, list, nullptr))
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

// The program folder's own files, by name.
constexpr const char* OwnFiles[] = {"subfolder.dat", "veltrano", "veltrano-window", "folivex", "printout.dat",
                                    "README.md", "autosave.tmp"};

WriteTarget Refuse(int code, const std::string& name, const std::string& why)
{
    WriteTarget target;
    target.code = code;
    target.message = "The file \"" + name + "\" is not written: " + why;
    return target;
}

// The refusal of a write while the data folders are not known, or
// TargetAccepted.
WriteTarget RefuseWithoutFolderList(const fs::path& home, const std::string& name)
{
    const std::string unread = UnreadFolderList(home);
    if (unread.empty())
        return WriteTarget();
    return Refuse(TargetFolderListUnread, name,
                  unread + " Without it the program cannot tell its data folders, which no job writes into.");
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

std::mutex addedFoldersLock;
std::vector<std::pair<std::string, bool>> addedFolders;

// Registers the installation with the writer: the folder of the running
// program with everything below it (wherever VELTRANO_HOME puts the
// program folder), the program itself, and the folders added by
// AddInstalledFolder. The libraries the process has loaded, the files it
// has mapped and their folders the writer finds itself.
void ProtectInstallation()
{
    filewriter::protectProgramFolder(TargetInstalled);
    const fs::path exe = RunningExecutable();
    if (!exe.empty())
        filewriter::protect(exe.string(), filewriter::Cover::Item, filewriter::Guard::Named, TargetProgramFile,
                            "it is the program itself.");
    const std::lock_guard<std::mutex> guard(addedFoldersLock);
    for (const auto& [folder, whole] : addedFolders) {
        const std::string path = Resolved(fs::absolute(fs::path(folder))).string();
        filewriter::protect(path, whole ? filewriter::Cover::Tree : filewriter::Cover::Contents,
                            filewriter::Guard::Installation, TargetInstalled,
                            "it lies in \"" + path + "\", " +
                                (whole ? "a folder of the libraries and plug-ins that the program loads"
                                       : "the folder of libraries that the program loads") +
                                ", which no job writes into.");
    }
}

// Registers the program folder's own files with the writer, for names a
// caller gives: its data subfolders, the report generator's folder, the
// terms files and the program folder's own files.
void ProtectProgramFolder(const fs::path& home, const std::vector<fs::path>& dataFolders)
{
    ProtectInstallation();
    for (const auto& folder : dataFolders)
        filewriter::protect(folder.string(), filewriter::Cover::Tree, filewriter::Guard::Named, TargetInDataFolder,
                            "it lies in the data folder " + folder.filename().string() +
                                ", whose files only the program itself changes.");
    filewriter::protect((home / ReportGeneratorFolderName).string(), filewriter::Cover::Tree,
                        filewriter::Guard::Named, TargetProgramFile,
                        std::string("it lies in the report generator's folder ") + ReportGeneratorFolderName +
                            ", whose files belong to the program.");
    for (const auto& terms : ListedTermsFiles(home))
        filewriter::protect(terms.string(), filewriter::Cover::Item, filewriter::Guard::Named, TargetProgramFile,
                            "it is the program's terms of use.");
    for (const char* own : OwnFiles)
        filewriter::protect((home / own).string(), filewriter::Cover::Item, filewriter::Guard::Named,
                            TargetProgramFile, "it is one of the program's own files.");
}

// What the writer's check tells, as a refusal of name, or TargetAccepted.
WriteTarget Decided(const filewriter::Failure& failure, const std::string& name)
{
    switch (failure.outcome) {
    case filewriter::Outcome::Protected:
        return Refuse(failure.tag != 0 ? failure.tag : TargetInstalled, name, failure.why);
    case filewriter::Outcome::Folder:
        return Refuse(TargetIsFolder, name, failure.why);
    case filewriter::Outcome::NotAFile:
        return Refuse(TargetNotAFile, name, failure.why);
    case filewriter::Outcome::ReadOnly:
        return Refuse(TargetReadOnly, name, failure.why);
    default:
        // A write that would fail (a folder that does not exist) is left to
        // fail and say why.
        return WriteTarget();
    }
}

// A refusal of the installation's files, or TargetAccepted, as the writer
// decides it.
WriteTarget RefuseInstalled(const fs::path& target, const std::string& name, filewriter::Guard guard)
{
    ProtectInstallation();
    filewriter::Failure failure;
    filewriter::check(target.string(), guard, failure);
    return Decided(failure, name);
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

    if (WriteTarget unknown = RefuseWithoutFolderList(home, name); unknown.code != TargetAccepted)
        return unknown;
    // The program folder's own files and folders, by identity (wherever the
    // name leads), are the writer's to refuse, after the names below.
    const std::vector<fs::path> dataFolders = DataFolders(home, extraDataFolders);
    ProtectProgramFolder(home, dataFolders);
    const fs::path exe = RunningExecutable();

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
            for (const char* own : OwnFiles)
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

    // Everything else that is the program's or installed, as the writer
    // reaches it from the name (a link the system resolves itself, such
    // as a process's open file, names no path).
    const fs::path given(text);
    return RefuseInstalled(given.is_relative() ? home / given : given, name, filewriter::Guard::Named);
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
    if (WriteTarget unknown = RefuseWithoutFolderList(home, name); unknown.code != TargetAccepted)
        return unknown;

    bool inDataFolder = false;
    for (const auto& folder : DataFolders(home, extraDataFolders))
        if (target.parent_path() == folder)
            inDataFolder = true;
    if (!inDataFolder || !CipherFileName(target.filename().string()) || !fs::is_regular_file(target, error))
        return Refuse(TargetNotCipherFile, name,
                      "only the data files of a data folder (its \".dat\" files and section and hanger "
                      "libraries) are enciphered or deciphered.");
    if (WriteTarget installed = RefuseInstalled(target, name, filewriter::Guard::Installation);
        installed.code != TargetAccepted)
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
    // A name that names no file is refused, never looked up.
    std::error_code error;
    const fs::path given = path.empty() || path.find('\0') != std::string::npos
                               ? fs::path()
                               : fs::absolute(fs::path(ForwardSlashes(path)), error);
    if (given.empty() || error)
        return Refuse(TargetNameUnusable, name.substr(0, name.find('\0')), "the name is empty or unusable.");
    const fs::path target = RealTarget(given);
    if (target.empty())
        return Refuse(TargetNameUnusable, name, "it leads into a loop of symbolic links.");
    WriteTarget decided = RefuseInstalled(given, name, filewriter::Guard::Installation);
    if (decided.code == TargetAccepted)
        decided.path = target.string();
    return decided;
}

namespace {

std::string FailureReason(const std::string& path, int error)
{
    const fs::path folder = fs::path(path).parent_path();
    std::error_code missing;
    if (!folder.empty() && !fs::is_directory(folder, missing)) {
        if (fs::exists(fs::status(folder, missing)))
            return "\"" + folder.string() + "\" is not a folder, so nothing can be written into it.";
        return "the folder \"" + folder.string() + "\" does not exist (folders are not created).";
    }
    // The writer's own words for the failure it met (another process
    // holding its temporary files, say), where it has them.
    const filewriter::Failure& last = filewriter::lastFailure();
    if (error != 0 && last.outcome == filewriter::Outcome::Failed && last.error == error && !last.why.empty())
        return last.why;
    if (error != 0)
        return std::string(std::strerror(error)) + ".";
    return "the write failed.";
}

} // namespace

std::string WriteFailureText(const std::string& name, const std::string& path, int error)
{
    // A write the writer refused (what the name leads to changed since it
    // was checked, or it is no file) says why as a refusal does.
    const filewriter::Failure& last = filewriter::lastFailure();
    if (last.refused)
        return "The file \"" + name + "\" is not written: " + last.why;
    return "The file \"" + name + "\" could not be written: " + FailureReason(path, error);
}

std::string RewriteFailureText(const std::string& name, const std::string& path, int error)
{
    const filewriter::Failure& last = filewriter::lastFailure();
    std::string reason = last.refused ? last.why : FailureReason(path, error);
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    return "The file \"" + name + "\" could not be rewritten: " + reason + "; it is as it was.";
}

} // namespace automationfiles
