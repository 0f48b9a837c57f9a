#include "FirstCall.h"

#include "AutomationFiles.h"
#include "AutomationJobs.h"
#include "AutomationMessage.h"
#include "DesignServices.h"
#include "InstanceFile.h"
#include "ModelReset.h"
#include "NumberedSettings.h"
#include "StartupCheck.h"
#include "textfile.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

namespace firstcall {

namespace {

const char* const DescriptorVariable = "VELTRANO_FIRST_CALL_FD";
const char* const TokenVariable = "VELTRANO_FIRST_CALL_TOKEN";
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

// The first line of the memory file: this process and the token.
std::string BindingLine(const std::string& token)
{
    return "VELTRANO FIRST CALL;" + instancefile::OwnerLine() + ";" + token;
}

} // namespace

StartingProject ReadProject(const std::string& path, int dataFolderIndex)
{
    return ReadProject(path, dataFolderIndex, startupcheck::UserVerdictStore());
}

StartingProject ReadProject(const std::string& path, int dataFolderIndex, const startupcheck::VerdictStore& store)
{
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
        return refused.message +
               " Point VELTRANO_HOME at a program folder of your own (a copy of the program folder) to edit its "
               "data.";
    };
    jobs.jobError = [&project](int code, const std::string& message) {
        project.automationCalls.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + message);
    };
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
    int value = 0;
    if (SettingInt(project, setting::StartStructureType.number, value))
        project.structureType = value;
}

void LoadProjectList(const QELPUU_data& project, LuodutProjektitVektori& projects)
{
    const std::string list = textfile::join(project.DataFolder(), LuodutProjektitVektori::ListFileName);
    if (!project.DataFolder().empty() && textfile::exists(list))
        projects.LoadFromFile(list);
}

bool FireDesignOffered(const QELPUU_data& project)
{
    int fireDesign = setting::FireDesign.FallbackInt();
    SettingInt(project, setting::FireDesign.number, fireDesign);
    return fireDesign != 0;
}

void SetUpProject(QELPUU_data& project, LuodutProjektitVektori& projects, MallinLuonti& generator,
                  const ProjektiVektori* projectFile)
{
    ApplyStartStructureType(project);
    LoadProjectList(project, projects);
    if (!FireDesignOffered(project))
        project.fireSettings.situationActive = 0;
    ResetModel(project, generator, projectFile);
}

int PrepareHandOver()
{
    return ::memfd_create("veltrano-first-call", MFD_ALLOW_SEALING | MFD_CLOEXEC);
}

bool HandOver(int fd, const std::vector<std::string>& call)
{
    if (fd < 0)
        return false;
    const std::string token = NewToken();
    // A memory file takes the text whole or not at all.
    const std::string text = BindingLine(token) + "\n" + automation::JoinLines(call);
    const int flags = ::fcntl(fd, F_GETFD);
    if (token.empty() || flags < 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) ||
        ::fcntl(fd, F_ADD_SEALS, Seals) != 0 || ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    ::setenv(DescriptorVariable, std::to_string(fd).c_str(), 1);
    ::setenv(TokenVariable, token.c_str(), 1);
    return true;
}

void ClearHandOverVariables()
{
    ::unsetenv(DescriptorVariable);
    ::unsetenv(TokenVariable);
    ::unsetenv(instancefile::HandOverVariable);
}

bool TakeHandedOver(std::vector<std::string>& call)
{
    const char* descriptor = std::getenv(DescriptorVariable);
    const char* tokenText = std::getenv(TokenVariable);
    const std::string fdText = descriptor ? descriptor : "";
    const std::string token = tokenText ? tokenText : "";
    ::unsetenv(DescriptorVariable);
    ::unsetenv(TokenVariable);
    if (!IsToken(token) || fdText.empty() || fdText.size() > 9 ||
        fdText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int fd = std::atoi(fdText.c_str());
    // Only a sealed memory file is read.
    if (fd < 3 || ::fcntl(fd, F_GET_SEALS) != Seals)
        return false;
    std::string text;
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    // It must be the one this process made before it became the window
    // program, for this token.
    const std::string binding = BindingLine(token) + "\n";
    if (text.compare(0, binding.size(), binding) != 0)
        return false;
    ::close(fd);
    // Split as JoinLines joined: every line exactly as it was read.
    call.clear();
    std::size_t start = binding.size();
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        call.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

} // namespace firstcall
