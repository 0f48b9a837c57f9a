// The project object's data folder: choosing it, addressing files in it,
// loading the start-up files, the owner file, opening documents and the
// automation name tables.
#include "NumberedSettings.h"
#include "DataReads.h"
#include "QELPUU_data.h"
#include "SheetInputs.h"

#include "DocumentOpener.h"
#include "ProjektiVektori.h"
#include "textcase.h"

#include "TextParsing.h"
#include "SectionLibraries.h"
#include "StopRequest.h"
#include "numbers.h"
#include "filewriter.h"
#include "textfile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* FirstLanguageFile = "lang001.dat";
constexpr const char* PrintLanguageFile = "lang101.dat";
constexpr const char* AutomationFile = QELPUU_data::AliasListFileName;

using textcase::equalsIgnoreCase;

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The whole number at the start of a text ("3 maximum" gives 3), 0 when none.
int leadingInt(const std::string& text)
{
    const double v = num::parseLeadingDouble(text);
    return std::fabs(v) < 2.0e9 ? static_cast<int>(v) : 0;
}

// Splits an automation table row into its first two ';' fields, trimmed.
bool namePair(const std::string& line, std::string& first, std::string& second)
{
    const auto sep = line.find(';');
    if (sep == std::string::npos)
        return false;
    const auto end = line.find(';', sep + 1);
    first = Trim(line.substr(0, sep));
    second = Trim(line.substr(sep + 1, end == std::string::npos ? std::string::npos : end - sep - 1));
    return true;
}

// Holds an advisory lock on a lock file beside a data file while it lives.
// The lock file is never opened through a link nor taken when it is no
// regular file, and the lock is waited for at most LockWaitMilliseconds
// (a copy of the program holds it only while it rewrites the file), and
// not at all once the program is asked to end.
class FileLock {
public:
    static constexpr int LockWaitMilliseconds = 5000;

    explicit FileLock(const std::string& path)
    {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        struct stat st {};
        if (fd_ < 0) {
            problem_ = "its lock file \"" + path + "\" cannot be opened (" + std::strerror(errno) + ")";
            return;
        }
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            problem_ = "its lock file \"" + path + "\" is not a regular file";
            Release();
            return;
        }
        for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += StepMilliseconds) {
            if (stoprequest::Requested()) {
                problem_ = "its lock file \"" + path + "\" was still held by another copy of the program when "
                           "this program was asked to end";
                Release();
                return;
            }
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= LockWaitMilliseconds) {
                problem_ = errno == EWOULDBLOCK
                               ? "its lock file \"" + path + "\" was held by another copy of the program for more "
                                 "than " + std::to_string(LockWaitMilliseconds / 1000) + " seconds"
                               : "its lock file \"" + path + "\" cannot be locked (" + std::strerror(errno) + ")";
                Release();
                return;
            }
            ::usleep(StepMilliseconds * 1000);
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_UN);
        Release();
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // Why the lock is not held ("" when it is).
    const std::string& problem() const { return problem_; }

private:
    static constexpr int StepMilliseconds = 20;
    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    std::string problem_;
};

} // namespace

// ---- Choosing the data folder ----------------------------------------------

bool QELPUU_data::IsDataSubfolderName(const std::string& name)
{
    // A name with a separator or a "." or ".." of its own could lead out of
    // the program folder, or to the data folder by a way round that other
    // paths built from the name would not take.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void QELPUU_data::ChooseSubfolder(int presetIndex)
{
    int c = 1;
    const std::string programFolder = ProgramFolder();
    if (programFolder.empty())
        return;
    const std::string listPath = textfile::findInFolder(programFolder, SubfolderFileName);
    if (listPath.empty())
        return;
    CSVTiedosto list;
    list.ReadAsDataFile();
    if (list.LoadFromFile(listPath) != 0)
        return;

    if (list.GetRowCount(1) == 1) {
        const int n = list.GetRowCount(11);
        c = leadingInt(list.GetRow(1, 1));
        if (presetIndex > 0 && presetIndex <= n)
            c = presetIndex;
        if (c < 1 || c > n)
            c = 1;
        if (c >= 1 && c <= n) {
            auto languageFileOf = [&](int row) -> std::string {
                const std::string name = Trim(list.GetRow(11, row));
                if (!IsDataSubfolderName(name))
                    return {};
                return textfile::findInFolder(textfile::join(programFolder, name), FirstLanguageFile);
            };
            std::string candidate = languageFileOf(c);
            if (!candidate.empty()) {
                subfolderName = Trim(list.GetRow(11, c));
                dataPath = candidate;
            } else {
                for (int row = 1; row <= n; ++row) {
                    candidate = languageFileOf(row);
                    if (!candidate.empty()) {
                        subfolderName = Trim(list.GetRow(11, row));
                        dataPath = candidate;
                        c = row;
                        break;
                    }
                }
            }
        }
    }
    if (c > 0 && list.GetRowCount(31) >= c)
        subfolderIndex = c;
}

// ---- Paths -----------------------------------------------------------------

int QELPUU_data::DataFilePath(std::string& buffer, int mode, int testFlag) const
{
    const std::string folder = mode == 2 ? ProgramFolder() : DataFolder();
    if (folder.empty())
        return 0;
    std::string name = buffer;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (testFlag != 1) {
        buffer = textfile::join(folder, name);
        return 0;
    }
    // A name with a folder part is looked up in that folder below the base.
    const std::string found = textfile::findInFolder(textfile::join(folder, textfile::folderOf(name)),
                                                     textfile::fileNameOf(name));
    if (found.empty())
        return 0;
    buffer = found;
    return 1;
}

std::string QELPUU_data::DataFileToRead(const std::string& name, int mode) const
{
    std::string path = name;
    if (name.empty() || DataFilePath(path, mode, 1) == 1)
        return path;
    if ((mode == 2 ? ProgramFolder() : DataFolder()).empty())
        return std::string();
    path = name;
    DataFilePath(path, mode, 0);
    return path;
}

int QELPUU_data::StripDirectory(std::string& buffer, int mode, int testFlag) const
{
    buffer = textfile::fileNameOf(buffer);
    return DataFilePath(buffer, mode, testFlag);
}

std::string& QELPUU_data::ResolveAlias(std::string& buffer)
{
    const std::string entry = buffer;
    std::string name = textfile::fileNameOf(buffer);
    if (AliasName(name, 0, 0))
        buffer = name;
    else
        buffer = entry;
    return buffer;
}

// ---- Loading the start-up files --------------------------------------------

namespace {

// Why a data-folder file of the start was not read. path is the file the
// start read (readFailed: its read failed, as lastReadFailure tells) or,
// where no file was found, the name in the data folder, looked at without
// reading; None when it would be read.
textfile::ReadFailure StartFileFailure(const std::string& path, bool readFailed)
{
    if (path.empty())
        return {};
    return readFailed ? textfile::lastReadFailure() : textfile::readProblemAt(path);
}

// A data-folder file of the start that is there but was not read: the
// sentence in the words of every reader and what goes without it ("" when
// it was read, or nothing is at its name).
std::string StartFileNotRead(const std::string& path, const textfile::ReadFailure& failure, const char* kind,
                             const char* without)
{
    if (failure.problem == textfile::ReadProblem::None || failure.missing())
        return {};
    return textfile::notReadSentence(path, kind, failure) + " " + without;
}

// Whether lines read from a file of the user's are text (LinesNotText);
// else notes why as the read's failure (textfile::refuseContent).
bool TextLines(const std::vector<std::string>& lines)
{
    const std::string problem = LinesNotText(lines);
    return problem.empty() || textfile::refuseContent(problem) == 0;
}

constexpr const char* OwnerFileKind = "owner file";
constexpr const char* AliasListKind = "alias list";
constexpr const char* WithoutOwnerFile = "The reports name no author or contact from it.";
constexpr const char* TemplateListKind = "template list";

} // namespace

void QELPUU_data::LoadLanguageFiles()
{
    std::string path = FirstLanguageFile;
    if (DataFilePath(path, 1, 1) == 1)
        vocabulary.LoadTexts(path);
    if (!DataFolder().empty())
        LoadSectionSwitches();
    path = PrintLanguageFile;
    if (DataFilePath(path, 1, 1) == 1)
        vocabulary.LoadPrintTexts(path);
    path = AutomationFile;
    const bool found = DataFilePath(path, 1, 1) == 1;
    // A list whose content is no text (a NUL byte) is not taken: the run
    // goes on without it, as without one that is not read at all.
    // Its comments are stripped once its lines are looked at, so that a
    // line is told by its place in the file.
    CSVTiedosto names;
    const bool read = found && names.LoadFromFile(path) == 0 && TextLines(names.Lines());
    if (read) {
        names.stripFlag = automationNames.stripFlag;
        if (names.stripFlag) {
            names.StripComments();
            names.RebuildIndex();
        }
        automationNames = std::move(names);
    }
    aliasListNotRead_.clear();
    aliasListUnread_.clear();
    if (read)
        return;
    const std::string named = found ? path : DataFileToRead(AutomationFile);
    const textfile::ReadFailure failure = StartFileFailure(named, found);
    // Nothing of a list read before stays: every look-up finds what the
    // jobs are told, no name.
    names = CSVTiedosto();
    names.stripFlag = automationNames.stripFlag;
    automationNames = std::move(names);
    if (named.empty() || failure.problem == textfile::ReadProblem::None)
        return;
    aliasListUnread_ = textfile::notReadText(named, AliasListKind, failure);
    aliasListNotRead_ = StartFileNotRead(named, failure, AliasListKind,
                                         "Automation calls find none of the names, file aliases and worker "
                                         "settings it holds.");
}

const std::string& QELPUU_data::AliasListUnread() const
{
    return aliasListUnread_;
}

std::vector<std::string> QELPUU_data::StartFilesNotRead() const
{
    std::vector<std::string> sentences;
    for (const std::string* sentence : {&ownerFileNotRead_, &aliasListNotRead_})
        if (!sentence->empty())
            sentences.push_back(*sentence);
    if (std::string hangers = UsersHangerLibraryNotTaken(); !hangers.empty())
        sentences.push_back(std::move(hangers));
    CSVTiedosto templates;
    templates.stripFlag = 1;
    if (std::string notRead; ReadTemplateList(templates, &notRead) < 0)
        sentences.push_back(std::move(notRead));
    // A sheet's own value outside the limits it gives: the start goes on.
    for (std::string& sentence : sheetinputs::OwnValueNotices(*this))
        sentences.push_back(std::move(sentence));
    return sentences;
}

int QELPUU_data::ReadTemplateList(CSVTiedosto& list, std::string* notRead) const
{
    const std::string path = DataFileToRead(TemplateListFileName);
    if (path.empty())
        return 1;
    CSVTiedosto read;
    read.stripFlag = list.stripFlag;
    read.keepComments = list.keepComments;
    if (read.LoadFromFile(path) == 0) {
        // The shipped list begins with comment lines; the user's templates
        // follow as groups the template window writes.
        const std::string problem = UsersGroupFileProblem(read.Lines(), TemplateListKind, true);
        if (problem.empty()) {
            list = std::move(read);
            return 0;
        }
        textfile::refuseContent(problem);
    }
    const textfile::ReadFailure& failure = textfile::lastReadFailure();
    if (failure.missing())
        return 1;
    if (notRead)
        *notRead = textfile::notReadSentence(path, TemplateListKind, failure) +
                   " The template window shows none of its templates, and the program does not write over it.";
    return -1;
}

std::string QELPUU_data::UsersHangerLibraryNotTaken() const
{
    const std::string path = DataFileToRead(UsersHangerLibraryName);
    if (path.empty())
        return {};
    ConnectorVektori reader(100, 500);
    reader.LoadLibrary(path);
    return reader.NotTaken();
}

void QELPUU_data::LoadSectionSwitches()
{
    const int group = 358 + resultFileFormat;
    const int n = vocabulary.GetRowCount(group);
    for (int i = 1; i <= n; ++i) {
        int p = 1;
        for (int e = 1; e <= n && e < static_cast<int>(switchOrder.size()); ++e) {
            if (switchOrder[static_cast<std::size_t>(e)] == i) {
                p = e;
                break;
            }
        }
        if (p <= n && p < static_cast<int>(sectionSwitches.size()))
            sectionSwitches[static_cast<std::size_t>(p)] = leadingInt(vocabulary.GetText(group, p));
    }
}

void QELPUU_data::LoadCalculationFiles()
{
    std::string path = "model00" + std::to_string(modelFileNumber) + ".dat";
    if (DataFilePath(path, 1, 1) == 1)
        modelFile.LoadModelFile(path);

    const std::string n = std::to_string(modelFileNumber);
    path = modelFile.VibrationSheetName(modelFileNumber);
    if (DataFilePath(path, 1, 1) == 1 && vibrationSheet.LoadFromFile(path) == 0)
        vibrationSheet.LoadSheetVariables();
    path = "functions001.dat";
    if (DataFilePath(path, 1, 1) == 1 && functionsSheet.LoadFromFile(path) == 0)
        functionsSheet.LoadSheetVariables();
    path = "holes00" + n + ".dat";
    if (DataFilePath(path, 1, 1) == 1 && holesSheet.LoadFromFile(path) == 0)
        holesSheet.LoadHoleSheet();
    path = "bearing00" + n + ".dat";
    if (DataFilePath(path, 1, 1) == 1 && bearingSheet.LoadFromFile(path) == 0)
        bearingSheet.LoadBearingVariables(11, 21, 31);

    std::optional<double> setting382;
    double value = 0.0;
    if (settings.Get(setting::HangerLibrary, value))
        setting382 = value;
    const int m = ConnectorVektori::LibraryNumber(setting382, PersonalSetting("P382"));
    const std::string dataFolder = DataFolder();
    if (m >= 1 && m <= vocabulary.GetRowCount(12) && !dataFolder.empty()) {
        const std::string name = Trim(vocabulary.GetText(12, m));
        connectorLibraries[0]->LoadFromDataFolder(dataFolder, name);
    }
}

void QELPUU_data::LoadDesignSettings()
{
    const int t = StructureTypeCode();
    modelFile.ParseTables();

    projectLoads.loadTypes.Clear();
    for (int r = 1; r <= modelFile.GetRowCount(11); ++r)
        datareads::AddFileRow(projectLoads.loadTypes, modelFile, 11, r, "a load type row");

    std::vector<std::string> cold, fire;
    modelFile.DeflectionRows(t, cold, fire);
    coldSettings.ResetDeflectionSettings();
    fireSettings.ResetDeflectionSettings();
    for (const auto& row : cold)
        coldSettings.AddAllowedDeflection(row);
    for (const auto& row : fire)
        fireSettings.AddAllowedDeflection(row);

    if (modelFile.GetRowCount(31) > 0) {
        structureTypeList = modelFile.StructureTypeList();
        // The list holds nine types; a longer count would reach past them.
        structureTypeList[0] = std::clamp(structureTypeList[0], 0, static_cast<int>(structureTypeList.size()) - 1);
    }

    LoadSettings();
}

void QELPUU_data::LoadSectionLibrariesFromDataFolder()
{
    SectionLibraryLoad load;
    load.dataFolder = DataFolder();
    const int names = vocabulary.GetRowCount(13);
    for (int r = 1; r <= names; ++r)
        load.libraryNames.push_back(Trim(vocabulary.GetText(13, r)));
    load.memberAngle = geometry.pitchAngle;
    load.designCodeVersion = designCodeVersion;
    double value = 0.0;
    if (settings.Get(setting::ProfileSortMode, value))
        load.profileSortMode = value;
    if (settings.Get(setting::JoistSortMode, value))
        load.joistSortMode = value;
    LoadSectionLibraries(load, SectionLibrarySet{profiles, joists, ribbedSlabs, boxedSlabs, semiBoxedSlabs,
                                                 gluedI, gluedBox});
}

void QELPUU_data::TestMarkerFiles()
{
    const struct {
        const char* name;
        int* member;
    } markerFiles[] = {{SuperuserMarker, &markers.superuserMode},
                       {TraceMarker, &markers.traceMode},
                       {RecordCallsMarker, &markers.callRecording}};
    for (const auto& marker : markerFiles) {
        std::string path = marker.name;
        if (DataFilePath(path, 1, 1) == 1)
            *marker.member = 1;
    }
}

int QELPUU_data::IJoistLibraryName(std::string* buffer) const
{
    if (designCodeVersion != 4)
        return 0;
    if (buffer)
        *buffer = vocabulary.GetRowCount(13) > 1 ? Trim(vocabulary.GetText(13, 2)) : I_profVektori::DefaultFileName;
    return 1;
}

// ---- Owner file ------------------------------------------------------------

void QELPUU_data::ReadOwnerFile()
{
    std::string path = OwnerFileName;
    const bool found = DataFilePath(path, 1, 1) == 1;
    std::vector<std::string> lines;
    if (!found || textfile::readLines(path, lines) != 0 || !TextLines(lines)) {
        const std::string named = found ? path : DataFileToRead(OwnerFileName);
        ownerFileNotRead_ = StartFileNotRead(named, StartFileFailure(named, found), OwnerFileKind, WithoutOwnerFile);
        return;
    }
    ownerFileNotRead_.clear();
    if (lines.size() < 2)
        return;
    projectTexts[0] = lines[0];
    projectTexts[1] = lines[1];
}

int QELPUU_data::WriteOwnerFile(const std::string& author, const std::string& contact, std::string* why)
{
    const std::string path = DataFileToRead(OwnerFileName);
    const auto notWritten = [&](const std::string& reason) {
        if (why)
            *why = "The owner file " + EscapedText(path.empty() ? OwnerFileName : path, 240) +
                   " could not be written (" + reason + "); it is as it was.";
        return -1;
    };
    if (path.empty())
        return notWritten("the data folder is not known");
    // Only an owner file the data folder has is rewritten: its being there
    // is the installation's choice (an update hands it on), so the save
    // makes none and says so. A file that is there is written only where
    // it was read: what it holds is not known otherwise, and it is never
    // written over.
    struct stat at {};
    if (::lstat(path.c_str(), &at) != 0) {
        if (why)
            *why = "The author and contact were not saved as defaults: the data folder has no owner file " +
                   EscapedText(path, 240) + ", and this save rewrites only one that is there.";
        return -1;
    }
    std::vector<std::string> held;
    if (textfile::readLines(path, held) != 0 || !TextLines(held)) {
        if (why)
            *why = textfile::notReadSentence(path, OwnerFileKind, textfile::lastReadFailure()) +
                   " It is left as it is.";
        return -1;
    }
    // One line each, as the start reads them back.
    for (const auto& [what, text] :
         {std::pair<const char*, const std::string*>{"author", &author}, {"contact", &contact}})
        if (const std::string problem = LineKeepProblem(*text); !problem.empty())
            return notWritten(std::string("the ") + what + " " + problem + ", which the file cannot keep as its line");
    // A file the user made read-only keeps what it holds: the writer
    // refuses it and says why.
    const std::vector<std::string> lines{author.empty() ? " " : author, contact.empty() ? " " : contact};
    if (textfile::writeLinesAtomic(path, lines) == 0)
        return 0;
    return notWritten(filewriter::failureReason(errno));
}

// ---- Documents -------------------------------------------------------------

int QELPUU_data::OpenDocument(void* window, int n)
{
    if (n < 1 || vocabulary.GetRowCount(406) < n)
        n = 1;
    const std::string text = Trim(vocabulary.GetText(406, n));
    if (text.size() < 4)
        return static_cast<int>(text.size());

    const bool web = startsWith(text, "www") || startsWith(text, "http");
    if (web)
        return opener_->Open(window, text);

    std::string target = text;
    const bool absolute = text[1] == ':' || text[0] == '/';
    if (absolute) {
        if (!textfile::exists(target))
            return DocumentOpener::DocumentNotFound;
    } else if (DataFilePath(target, 1, 1) != 1) {
        return DocumentOpener::DocumentNotFound;
    }

    std::string prefix, suffix;
    if (vocabulary.GetRowCount(411) >= n)
        prefix = vocabulary.GetText(411, n);
    if (vocabulary.GetRowCount(412) >= n)
        suffix = vocabulary.GetText(412, n);
    if (!prefix.empty() || !suffix.empty())
        return opener_->OpenWith(window, target, {prefix + target + suffix});
    return opener_->Open(window, target);
}

// ---- Automation name tables ------------------------------------------------

template <typename F>
void QELPUU_data::ForEachNamePair(int group, F&& visit) const
{
    const int rows = automationNames.GetRowCount(group);
    std::string first, second;
    for (int r = 1; r <= rows; ++r) {
        if (!namePair(automationNames.GetRow(group, r), first, second))
            continue;
        if (visit(r, first, second))
            return;
    }
}

int QELPUU_data::ProgramName(const std::string& name)
{
    automation.callingProgram = name;
    int result = 1;
    if (automationNames.LineCount() > 0) {
        ForEachNamePair(2, [&](int, const std::string& number, const std::string& program) {
            if (!equalsIgnoreCase(program, name))
                return false;
            result = leadingInt(number);
            return true;
        });
    }
    return result < 1 ? 1 : result;
}

int QELPUU_data::MapProgramNumber(int a, int key, int b) const
{
    int group = 300 + 100 * a + b;
    if (automationNames.GetRowCount(group) == 0)
        group = 10 * a + b;
    Qellukuparivektori pairs(20, 20);
    ForEachNamePair(group, [&](int, const std::string& sibling, const std::string& own) {
        double k = 0.0, v = 0.0;
        if (num::parseDouble(sibling, k) && num::parseDouble(own, v) && std::fabs(k) < 2.0e9)
            pairs.Add(static_cast<int>(std::floor(k)), v);
        return false;
    });
    double value = 0.0;
    if (pairs.Get(key, value) && std::fabs(value) < 2.0e9)
        return static_cast<int>(value);
    switch (key) {
    case 1: case 21: return 1;
    case 2: case 11: case 22: return 2;
    case 3: case 12: case 23: return 3;
    case 4: case 13: return 4;
    case 5: return 5;
    case 14: case 15: case 24: case 25: case 26: return 0;
    default: return 1;
    }
}

std::vector<QELPUU_data::FileAlias> QELPUU_data::FileAliases(int kind) const
{
    const int group = kind == 1 ? 211 : (kind == 2 ? 221 : 201);
    std::vector<FileAlias> aliases;
    if (automationNames.LineCount() == 0)
        return aliases;
    ForEachNamePair(group, [&](int r, const std::string& a, const std::string& f) {
        FileAlias alias{group, r, a, f, f, f};
        if (f.empty() || DataFilePath(alias.path, 1, 1) != 1)
            alias.path.clear();
        if (f.empty() || DataFolder().empty())
            alias.named.clear();
        else
            DataFilePath(alias.named, 1, 0);
        aliases.push_back(std::move(alias));
        return false;
    });
    return aliases;
}

std::optional<QELPUU_data::FileAlias> QELPUU_data::FindAlias(const std::string& alias, int kind) const
{
    for (FileAlias& a : FileAliases(kind))
        if (equalsIgnoreCase(a.alias, alias))
            return std::move(a);
    return std::nullopt;
}

bool QELPUU_data::AliasName(std::string& buffer, int kind, int deleteFlag, std::string* notRemoved)
{
    const std::optional<FileAlias> named = FindAlias(buffer, kind);
    if (!named || named->path.empty())
        return false;
    buffer = named->path;
    if (deleteFlag) {
        // The row goes from the tables only once it has gone from the file:
        // a file that cannot be replaced keeps the alias in both.
        const std::string why = RemoveAliasFromFile(named->group, named->alias);
        if (why.empty())
            automationNames.DeleteRow(named->group, named->row);
        else if (notRemoved)
            *notRemoved = "The alias \"" + named->alias + "\" was not removed: " + why + "; the file is as it was.";
    }
    return true;
}

std::string QELPUU_data::RemoveAliasFromFile(int group, const std::string& alias)
{
    const std::string& path = automationNames.FileName();
    if (path.size() < 2 || textfile::readProblemAt(path).missing())
        return "the alias list \"" + path + "\" is missing";
    const std::string named = "the alias list \"" + textfile::fileNameOf(path) + "\"";
    FileLock lock(path + ".lock");
    if (!lock.held())
        return named + " is not rewritten: " + lock.problem();
    // The file as it is now, comments and all: another copy of the program
    // may have changed it since this one read it.
    // What cannot be read so is not written over.
    CSVTiedosto current;
    if (current.LoadFromFile(path) != 0 || !TextLines(current.Lines())) {
        std::string why = textfile::notReadText(textfile::fileNameOf(path), AliasListKind, textfile::lastReadFailure());
        if (!why.empty() && why.back() == '.')
            why.pop_back();
        return why;
    }
    const int rows = current.GetRowCount(group);
    for (int r = 1; r <= rows; ++r) {
        std::string line = current.GetRow(group, r);
        const auto comment = line.find("//");
        if (comment != std::string::npos)
            line.erase(comment);
        std::string first, second;
        if (namePair(line, first, second) && equalsIgnoreCase(first, alias)) {
            current.DeleteRow(group, r);
            errno = 0;
            if (current.SaveToFile(nullptr) != 0)
                return named + " cannot be replaced (" + std::strerror(errno != 0 ? errno : EIO) + ")";
            return "";
        }
    }
    return "";
}

// ---- Materials by name -------------------------------------------------------

int QELPUU_data::MaterialIndexByName(const std::string& name, int kind) const
{
    const CSVTiedosto& table = materials.Table();
    const int n = table.GetRowCount(21);
    int group = 101;
    if (kind == 2 && automationNames.GetRowCount(111) > 0)
        group = 111;
    else if (kind == 3 && automationNames.GetRowCount(121) > 0)
        group = 121;
    int result = 0;
    if (automationNames.LineCount() > 0) {
        ForEachNamePair(group, [&](int, const std::string& listed, const std::string& number) {
            if (!equalsIgnoreCase(listed, name))
                return false;
            const int r = leadingInt(number);
            if (r > 0 && r <= n) {
                result = r;
                return true;
            }
            return false;
        });
    }
    for (int i = 1; i <= n; ++i) {
        if (equalsIgnoreCase(table.GetRow(21, i), name)) {
            result = i;
            break;
        }
    }
    return result;
}

void QELPUU_data::LibraryFileName(std::string& buffer, int codeVersion, int material)
{
    std::string name;
    if (materials.GetMaterialText(name, codeVersion, material, StructureTypeCode() == 6 ? 2 : 1) == 1)
        buffer = Trim(name);
}

int QELPUU_data::UseMaterialLibrary(int m, std::string* file)
{
    std::string name;
    LibraryFileName(name, designCodeVersion, m);
    if (file)
        *file = name;
    const std::string path = name.empty() ? std::string() : DataFolderLibraryPath(DataFolder(), name);
    if (path.empty())
        return -1;
    if (path == profiles.FileName())
        return 0;
    profiles.activeRow = -1;
    profiles.Reload(path);
    return 1;
}

// ---- Personal settings of the project list ----------------------------------

std::optional<int> QELPUU_data::PersonalSetting(const char* name) const
{
    int value = 0;
    if (projectList_ && projectList_->ReadSetting(name, value))
        return value;
    return std::nullopt;
}
