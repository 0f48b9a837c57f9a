// The program a user starts. It links no window library, so it runs at
// once; an automation start in file mode whose first call works on the
// model alone is answered here, before the window's libraries are loaded.
// Then the window program (veltrano-window, beside this one) takes this
// program's place with the same arguments, and with the first call handed
// over when one was read: it runs the call again without answering it, so
// that it shows the model the call left, and goes on as it always does.
//   veltrano [FILE.s01 | directshow | clipboard [index] | fileautom[N] [index]]
#include "AutomationJobs.h"
#include "AutomationMessage.h"
#include "AutomationRun.h"
#include "AutomationTransport.h"
#include "CommandLine.h"
#include "FirstCall.h"
#include "InstanceFile.h"
#include "MallinLuonti.h"
#include "ProgramFolder.h"
#include "ProjectServices.h"
#include "SafePow.h"
#include "apputil.h"
#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <unistd.h>

namespace {

// Reads the project and the first call and, when the call needs no window,
// answers it; a call read is handed over to the window program.
void AnswerFirstCall(const StartupModes& modes)
{
    const firstcall::StartingProject starting = firstcall::ReadProject(ProgramPath(), modes.dataFolderIndex);
    // A damaged data folder is told by the window program.
    if (!starting.problems.empty())
        return;
    QELPUU_data& project = *starting.project;
    LuodutProjektitVektori& projects = *starting.createdProjects;
    AutomationTransport transport;
    transport.fileCallNumber = modes.fileCallNumber;
    transport.workerNumber = modes.workerNumber;
    transport.programFolder = ProgramFolder();
    std::vector<std::string> call;
    if (transport.ReadAutomationCall(call) <= 0)
        return;  // no call yet: the window program waits for it
    AutomationRunner runner(transport, project.automationCalls, project.automation.automationJobFlags[0],
                            project.automation.automationJobFlags[1], project.automationLog);
    runner.renumber = [&project, &transport](int code) {
        return MapCommandNumber(project, code, transport.fileCallNumber);
    };
    bool answer = automation::IsAutomationCall(call);
    if (answer) {
        const std::vector<int> codes = runner.JobCodes(call);
        answer = std::all_of(codes.begin(), codes.end(), firstcall::JobRunsBeforeTheWindow);
    }
    int instance = 0;
    if (answer) {
        // As the window's first showing: the instance number first (handed
        // on to the window program), then the project.
        instance = instancefile::TakeInstanceNumber(transport.programFolder);
        MallinLuonti generator(&project);
        firstcall::SetUpProject(project, projects, generator, nullptr);
        AutomationJobs jobs(project, generator);
        // The jobs as a window not yet shown runs them (TpaaikkunaFRM::RunModelJob).
        runner.modelJob = [&](int code, const std::string& value, int pass, int) {
            if (code == 0)
                jobs.BeginCall(project.automationCalls);
            else if (jobs.ModelJob(project.automationCalls, code, value, pass))
                return;
            else if (code == 1)
                jobs.Calculate();
            else if (code == 2)
                jobs.FindFirstSuitableProfile();
            else if (code == 13)
                jobs.FindLargestSpan();
            else if (code == 14)
                jobs.FindLargestSpacing();
        };
        runner.answerBody = [&jobs] { return &jobs.answerBody; };
        runner.TakeFirstCall(call);
        runner.StartWithFirstCall();
    }
    if (!firstcall::HandOver(call, answer) && !answer) {
        // The window program must still find the call it has to answer.
        const std::string path = ProgramFolderPath(
            transport.programFolder, AutomationTransport::CallFileName(modes.workerNumber, modes.fileCallNumber));
        textfile::writeLinesAtomic(path, call);
    }
    if (instance > 0)
        instancefile::HandOverInstanceNumber(transport.programFolder, instance);
}

} // namespace

int main(int argc, char** argv)
{
    // A request to end (SIGTERM, SIGINT, SIGHUP) is held back until the
    // window program has its handlers: it is then noted as always, whether
    // it came before or after the first answer.
    sigset_t requests;
    sigemptyset(&requests);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&requests, signal);
    ::sigprocmask(SIG_BLOCK, &requests, nullptr);
    SetMathErrorRule(true);
    ConfigureHeap();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    const std::string arg1 = arguments.size() >= 1 ? arguments[0] : std::string();
    const std::string arg2 = arguments.size() >= 2 ? arguments[1] : std::string();
    const StartupModes modes = ParseCommandLine(arg1, arg2);
    if (modes.automationMode == 1 && StartsAutomation(arg1) && modes.fileCallNumber >= 1 && modes.workerNumber == 0) {
        try {
            PrepareHeap(2 << 20);
            AnswerFirstCall(modes);
        } catch (const std::exception& error) {
            // The window program reads the call, runs it and tells.
            std::fprintf(stderr, "Veltrano: %s\n", error.what());
        }
    }
    // The window program lies beside this one (wherever VELTRANO_HOME puts
    // the program folder).
    const std::filesystem::path self = RunningExecutable();
    const std::filesystem::path window =
        (self.empty() ? std::filesystem::path(argv[0]) : self).parent_path() / WindowProgramName;
    std::vector<char*> args;
    std::string program = window.string();
    args.push_back(program.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execv(program.c_str(), args.data());
    std::fprintf(stderr, "Veltrano: the window program %s could not be started: %s\n", program.c_str(),
                 std::strerror(errno));
    return 1;
}
