#include "FirstCall.h"

#include "AutomationFiles.h"
#include "AutomationJobs.h"
#include "AutomationMessage.h"
#include "AutomationRun.h"
#include "AutomationTransport.h"
#include "ProjectServices.h"
#include "DesignServices.h"
#include "InstanceFile.h"
#include "ModelReset.h"
#include "NumberedSettings.h"
#include "StartupCheck.h"
#include "StopRequest.h"
#include "TextParsing.h"
#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace firstcall {

namespace {

// A kind of hand-over: the variables that name its memory file and token,
// and the head of its binding line.
struct Channel {
    const char* descriptor;
    const char* token;
    const char* kind;
};
// A first call answered here, which the window program runs again.
const Channel CallChannel{"VELTRANO_FIRST_CALL_FD", "VELTRANO_FIRST_CALL_TOKEN", "VELTRANO FIRST CALL"};
// A first call answered here that closed the program: the texts it left for
// the clipboard.
const Channel ClosedChannel{"VELTRANO_CLOSED_CALL_FD", "VELTRANO_CLOSED_CALL_TOKEN", "VELTRANO CLOSED CALL"};
// The sentences that the program a user starts said on the error output
// before it handed a first call over, one a line (a sentence names its
// file as textfile::EscapedText shows it, without a line break). Taken only
// with the call it came with.
constexpr const char* ToldVariable = "VELTRANO_FIRST_CALL_TOLD";
constexpr int Seals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
constexpr std::size_t TokenBytes = 16;

// A new random token in hex; "" when the system gives no random bytes.
std::string NewToken()
{
    unsigned char bytes[TokenBytes];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        got += static_cast<std::size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}

bool IsToken(const std::string& text)
{
    return text.size() == 2 * TokenBytes && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The first line of the memory file: its kind, this process and the token.
std::string BindingLine(const Channel& channel, const std::string& token)
{
    return std::string(channel.kind) + ";" + instancefile::OwnerLine() + ";" + token;
}

// Writes the binding line and the body into the memory file, seals it and
// names it in the environment; false (the descriptor closed, nothing set)
// when that fails.
bool Put(const Channel& channel, int fd, const std::string& body)
{
    if (fd < 0)
        return false;
    const std::string token = NewToken();
    // A memory file takes the text whole or not at all.
    const std::string text = BindingLine(channel, token) + "\n" + body;
    const int flags = ::fcntl(fd, F_GETFD);
    if (token.empty() || flags < 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) ||
        ::fcntl(fd, F_ADD_SEALS, Seals) != 0 || ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    ::setenv(channel.descriptor, std::to_string(fd).c_str(), 1);
    ::setenv(channel.token, token.c_str(), 1);
    return true;
}

// The memory file that the environment names for the channel, where it is
// one this process made for the token the environment holds (sealed, its
// binding line first): its descriptor, with bodyAt the length of its
// binding line; -1 where there is none or it is not one. Only the binding
// line is read, and the environment is left as it is.
int BoundMemoryFile(const Channel& channel, std::size_t& bodyAt)
{
    const char* descriptor = std::getenv(channel.descriptor);
    const char* tokenText = std::getenv(channel.token);
    const std::string fdText = descriptor ? descriptor : "";
    const std::string token = tokenText ? tokenText : "";
    if (!IsToken(token) || fdText.empty() || fdText.size() > 9 ||
        fdText.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int fd = std::atoi(fdText.c_str());
    // Only a sealed memory file is read.
    if (fd < 3 || ::fcntl(fd, F_GET_SEALS) != Seals)
        return -1;
    // It must be the one this process made before it became the window
    // program, for this token.
    const std::string binding = BindingLine(channel, token) + "\n";
    std::string head(binding.size(), '\0');
    if (::pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()) || head != binding)
        return -1;
    bodyAt = binding.size();
    return fd;
}

// Takes the body of the channel's memory file, removing its variables
// from the environment; false when there is none or it is not one.
bool Take(const Channel& channel, std::string& body)
{
    std::size_t bodyAt = 0;
    const int fd = BoundMemoryFile(channel, bodyAt);
    ::unsetenv(channel.descriptor);
    ::unsetenv(channel.token);
    if (fd < 0)
        return false;
    std::string text;
    // Room for the whole text at once (a call of up to 64 MiB).
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > bodyAt &&
        static_cast<std::uint64_t>(st.st_size) <= (std::uint64_t{1} << 30))
        text.reserve(static_cast<std::size_t>(st.st_size) - bodyAt);
    if (::lseek(fd, static_cast<off_t>(bodyAt), SEEK_SET) != static_cast<off_t>(bodyAt) ||
        !textfile::appendAll(fd, text))
        return false;
    ::close(fd);
    body = std::move(text);
    return true;
}

} // namespace

StartingProject ReadProject(const std::string& path, int dataFolderIndex)
{
    return ReadProject(path, dataFolderIndex, startupcheck::UserVerdictStore());
}

namespace {

// Whether a folder directly in the program folder is one the program
// writes into: an automation folder ("fileautomation", "fileautomation<k>"
// of a worker copy), the report generator's folder, or a data folder (it
// holds the first language file).
bool WrittenFolder(const std::filesystem::path& folder)
{
    const std::string name = folder.filename().string();
    const std::string automation = "fileautomation";
    if (name.rfind(automation, 0) == 0 &&
        name.find_first_not_of("0123456789", automation.size()) == std::string::npos)
        return true;
    if (name == automationfiles::ReportGeneratorFolderName)
        return true;
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "lang001.dat", error);
}

} // namespace

void RemoveLeftoverTemporaries(const std::string& programFolder)
{
    const std::string folder = programFolder.empty() ? std::string(".") : programFolder;
    textfile::removeLeftoverTemporaries(folder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kind;
        if (entry.is_directory(kind) && !entry.is_symlink(kind) && WrittenFolder(entry.path()))
            textfile::removeLeftoverTemporaries(entry.path().string());
    }
}

StartingProject ReadProject(const std::string& path, int dataFolderIndex, const startupcheck::VerdictStore& store)
{
    RemoveLeftoverTemporaries(textfile::folderOf(path));
    const std::int64_t readSince = startupcheck::RealTimeNs();
    StartingProject starting;
    starting.project = std::make_unique<QELPUU_data>(path, dataFolderIndex);
    starting.createdProjects = std::make_unique<LuodutProjektitVektori>();
    starting.project->SetDesignCheckServices(MakeDesignCheckServices());
    starting.project->ReadOwnerFile();
    starting.project->AttachProjectList(starting.createdProjects.get());
    startupcheck::CheckOutcome check = startupcheck::CheckDataFolderOnce(*starting.project, store, readSince);
    starting.problems = std::move(check.problems);
    starting.checked = check.checked;
    return starting;
}

bool JobNeedsNoPage(int code)
{
    return code == 0 || code == 1 || code == 2 || code == 13 || code == 14 || (code >= 100 && code <= 203) ||
           (code >= 300 && code <= 399) || (code >= 501 && code <= 503) || code == 998 || code == 999;
}

bool JobRunsBeforeTheWindow(int code)
{
    return code != 503 && JobNeedsNoPage(code);
}

void GuardDataFileEdits(AutomationJobs& jobs, QELPUU_data& project, const std::string& programFolder)
{
    jobs.dataFileRefusal = [programFolder](const std::string& path) {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path relative = fs::absolute(path, error).lexically_normal().lexically_relative(
            fs::absolute(programFolder, error).lexically_normal());
        const std::string name =
            !relative.empty() && *relative.begin() != ".." ? relative.generic_string() : path;
        const automationfiles::WriteTarget refused = automationfiles::RefuseInstalledFile(path, name);
        if (refused.code == automationfiles::TargetAccepted)
            return std::string();
        // A file made read-only stays as it is wherever the program lies.
        if (refused.code == automationfiles::TargetReadOnly)
            return refused.message;
        return refused.message +
               " Point VELTRANO_HOME at a program folder of your own (a copy of the program folder) to edit its "
               "data.";
    };
    jobs.jobError = [&project](int code, const std::string& message) {
        project.automationCalls.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + message);
    };
}

void RenumberAsTheAliasListSays(AutomationRunner& runner, const QELPUU_data& project,
                                const AutomationTransport& transport)
{
    runner.renumber = [&project, &transport](int code) {
        return MapCommandNumber(project, code, transport.fileCallNumber);
    };
    runner.renumberingNotRead = [&project] { return project.AliasListUnread(); };
}

bool SettingInt(const QELPUU_data& project, int number, int& value)
{
    double v = 0.0;
    if (!project.Setting(number, v) || !std::isfinite(v))
        return false;
    value = static_cast<int>(v);
    return true;
}

void ApplyStartStructureType(QELPUU_data& project)
{
    project.SetStructureTypeCode(StartStructureType(project));
}

namespace {

// A project list that is there but is not read, in the words of every
// reader: it is never written over, so the list of this run is not saved.
std::string ProjectListNotReadText(const std::string& path, const textfile::ReadFailure& failure)
{
    return textfile::notReadSentence(path, "project list", failure) +
           " It is left as it is, and the project list of this run is not saved in it.";
}

std::string ProjectListPath(const QELPUU_data& project)
{
    const std::string folder = project.DataFolder();
    return folder.empty() ? std::string() : textfile::join(folder, LuodutProjektitVektori::ListFileName);
}

} // namespace

std::string LoadProjectList(const QELPUU_data& project, LuodutProjektitVektori& projects)
{
    const std::string list = ProjectListPath(project);
    if (list.empty())
        return {};
    // The read opens only a regular file: a named pipe, a folder or a link
    // to a device at the name is told without waiting at it.
    if (projects.LoadFromFile(list) == 0)
        return {};
    const textfile::ReadFailure& failure = textfile::lastReadFailure();
    return failure.missing() ? std::string() : ProjectListNotReadText(list, failure);
}

std::string SaveProjectList(const QELPUU_data& project, LuodutProjektitVektori& projects, int workerNumber,
                            const std::string& toldAtStart)
{
    const std::string list = ProjectListPath(project);
    if (list.empty() || workerNumber != 0)
        return {};
    bool notRead = false;
    errno = 0;
    if (projects.SaveMerged(list, &notRead) == 0)
        return {};
    const int error = errno;
    const std::string why =
        notRead ? ProjectListNotReadText(list, textfile::lastReadFailure())
                : automationfiles::WriteFailureText(list, list, error) + " The project list of this run is not saved.";
    if (why != toldAtStart)
        std::fprintf(stderr, "Veltrano: %s\n", why.c_str());
    return why;
}

bool PlainTextClipboard(const QELPUU_data& project)
{
    double p511 = 0.0;
    const bool present = project.Setting(setting::AutomationClipboardFormat, p511);
    return AutomationTransport::PlainTextSetting(present, p511);
}

bool FireDesignOffered(const QELPUU_data& project)
{
    int fireDesign = setting::FireDesign.FallbackInt();
    SettingInt(project, setting::FireDesign.number, fireDesign);
    return fireDesign != 0;
}

std::string TakeActiveProject(LuodutProjektitVektori& projects, ProjektiVektori& projectFile)
{
    const std::string active = projects.ActiveProject();
    if (active.size() <= 3)
        return {};
    // A project whose file is gone stays named in the list (its folder may
    // come back); the box shows no project, as it does for any name that
    // leads to no file.
    if (projectFile.LoadFromFile(active) == 0)
        return {};
    const textfile::ReadFailure failure = textfile::lastReadFailure();
    if (failure.missing())
        return {};
    projects.SetActiveProject(LuodutProjektitVektori::NoProject);
    projectFile.SetFileName(LuodutProjektitVektori::NoProject);
    return textfile::notReadSentence(active, "project file", failure) +
           " No project is active until one is chosen, so site and client go into no project file.";
}

std::vector<std::string> FilesNotReadAtStart(const QELPUU_data& project, const std::string& projectListNotRead,
                                             LuodutProjektitVektori& projects, ProjektiVektori& projectFile)
{
    std::vector<std::string> notRead = project.StartFilesNotRead();
    for (std::string sentence : {projectListNotRead, TakeActiveProject(projects, projectFile)})
        if (!sentence.empty())
            notRead.push_back(std::move(sentence));
    return notRead;
}

void TellOnce(const std::vector<std::string>& sentences, std::vector<std::string>& told)
{
    for (const std::string& sentence : sentences) {
        if (std::find(told.begin(), told.end(), sentence) != told.end())
            continue;
        std::fprintf(stderr, "Veltrano: %s\n", sentence.c_str());
        told.push_back(sentence);
    }
}

std::string SetUpProject(QELPUU_data& project, LuodutProjektitVektori& projects, MallinLuonti& generator,
                         const ProjektiVektori* projectFile)
{
    ApplyStartStructureType(project);
    std::string listNotRead = LoadProjectList(project, projects);
    if (!FireDesignOffered(project))
        project.fireSettings.situationActive = 0;
    ResetModel(project, generator, projectFile);
    return listNotRead;
}

int PrepareHandOver()
{
    return ::memfd_create("veltrano-first-call", MFD_ALLOW_SEALING | MFD_CLOEXEC);
}

bool HandOver(int fd, const std::vector<std::string>& call)
{
    return HandOverText(fd, automation::JoinLines(call));
}

bool HandOverText(int fd, const std::string& callText, const std::vector<std::string>& told)
{
    if (!Put(CallChannel, fd, callText))
        return false;
    // Should the variable not be set, the window program only says them again.
    if (told.empty())
        ::unsetenv(ToldVariable);
    else
        ::setenv(ToldVariable, automation::JoinLines(told).c_str(), 1);
    return true;
}

bool HandOverClosed(int fd, const std::vector<std::string>& clipboardTexts, bool plainText)
{
    // The format, then each text as its length and its bytes.
    std::string body = plainText ? "plain\n" : "registered\n";
    for (const auto& text : clipboardTexts)
        body += std::to_string(text.size()) + "\n" + text;
    return Put(ClosedChannel, fd, body);
}

void ClearHandOverVariables()
{
    for (const Channel* channel : {&CallChannel, &ClosedChannel}) {
        ::unsetenv(channel->descriptor);
        ::unsetenv(channel->token);
    }
    ::unsetenv(ToldVariable);
    ::unsetenv(instancefile::HandOverVariable);
}

std::string WhatBecameOfTheCall(CallOutcome outcome)
{
    const char* answered = "(its call file removed, its answer written where it asks for one)";
    switch (outcome) {
    case CallOutcome::AnsweredToStay:
        return std::string("the first automation call was answered ") + answered +
               ", but the program could not stay open after it";
    case CallOutcome::AnsweredAndClosed:
        return std::string("the automation call was answered and closed the program ") + answered +
               "; only its texts for the clipboard are not put there";
    case CallOutcome::NotAnswered:
        break;
    }
    return "an automation call waiting in its file is left there for the next start";
}

std::string WithoutAWindow(CallOutcome outcome)
{
    return "File automation runs without a window with QT_QPA_PLATFORM=offscreen (for example: "
           "QT_QPA_PLATFORM=offscreen veltrano fileautom); " +
           WhatBecameOfTheCall(outcome) + ".";
}

CallOutcome HandedOverCall()
{
    std::size_t bodyAt = 0;
    if (BoundMemoryFile(ClosedChannel, bodyAt) >= 0)
        return CallOutcome::AnsweredAndClosed;
    if (BoundMemoryFile(CallChannel, bodyAt) >= 0)
        return CallOutcome::AnsweredToStay;
    return CallOutcome::NotAnswered;
}

bool TakeHandedOver(std::vector<std::string>& call, std::vector<std::string>* told)
{
    const char* toldText = std::getenv(ToldVariable);
    std::string toldLines = toldText ? toldText : "";
    ::unsetenv(ToldVariable);
    std::string text;
    if (!Take(CallChannel, text))
        return false;
    if (told)
        *told = toldLines.empty() ? std::vector<std::string>{} : SplitPlain('\n', toldLines);
    // Split as JoinLines joined: every line exactly as it was read.
    call.clear();
    automation::ReserveLines(call, 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    std::size_t start = 0;
    while (start < text.size()) {
        // The call was answered already; a request to end that came since
        // leaves the window nothing of it to run (it ends at once).
        if ((call.size() & 0xFFFFu) == 0xFFFFu && stoprequest::Requested()) {
            call.clear();
            call.shrink_to_fit();
            return true;
        }
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        call.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return true;
}

bool TakeClosedCall(std::vector<std::string>& clipboardTexts, bool& plainText)
{
    std::string body;
    if (!Take(ClosedChannel, body))
        return false;
    const std::size_t formatEnd = body.find('\n');
    if (formatEnd == std::string::npos)
        return false;
    const std::string format = body.substr(0, formatEnd);
    if (format != "plain" && format != "registered")
        return false;
    std::vector<std::string> texts;
    std::size_t at = formatEnd + 1;
    while (at < body.size()) {
        const std::size_t lengthEnd = body.find('\n', at);
        const std::string length = body.substr(at, lengthEnd == std::string::npos ? 0 : lengthEnd - at);
        if (length.empty() || length.size() > 9 || length.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const std::size_t n = static_cast<std::size_t>(std::stoul(length));
        if (n > body.size() - lengthEnd - 1)
            return false;
        texts.push_back(body.substr(lengthEnd + 1, n));
        at = lengthEnd + 1 + n;
    }
    clipboardTexts = std::move(texts);
    plainText = format == "plain";
    return true;
}

} // namespace firstcall
