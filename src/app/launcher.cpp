// The program a user starts. It links no window library, so it runs at
// once; an automation start in file mode whose first call works on the
// model alone is answered here, before the window's libraries are loaded.
// Then the window program (veltrano-window, beside this one) takes this
// program's place with the same arguments, and with the first call handed
// over when it was answered here: it runs the call again without answering
// it, so that it shows the model the call left, and goes on as it always
// does. A call that is not answered here stays in its file, which the
// window program reads as at any start: a call file is removed only once
// its answer is written, so a request to end at any moment leaves either
// the answer or the call. A call answered here that closes the program is
// closed here as the window program would close it (the project list
// saved, the instance file removed); the texts that the call left for the
// clipboard are handed to the X11 clipboard manager from here (where none
// runs they have no reader), and only on other platforms (Wayland) does the
// window program start to put them there and end at once. The program's
// close is then over: whatever keeps those texts from the clipboard (the
// window program or its platform cannot start) is said, and the program
// ends with status 0 all the same, the call being done. Every other end
// after a call says what became of it: left in its file, or answered and
// the program not able to stay open after it. A request to end
// (SIGTERM, SIGINT, SIGHUP) while the call runs here is honoured as the
// window program honours it: before the next job the call stops, its file
// stays when its answer was not written, and the program ends without
// starting the window program.
//   veltrano [FILE.s01 | directshow | clipboard [index] | fileautom[N] [index]]
#include "AutomationJobs.h"
#include "AutomationMessage.h"
#include "AutomationRun.h"
#include "AutomationTransport.h"
#include "ClipboardManager.h"
#include "CommandLine.h"
#include "EndRequest.h"
#include "FirstCall.h"
#include "InstanceFile.h"
#include "MallinLuonti.h"
#include "ProgramFolder.h"
#include "ProjectServices.h"
#include "SafePow.h"
#include "StopRequest.h"
#include "WindowDisplay.h"
#include "apputil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <unistd.h>

namespace {

// The texts for the clipboard of a call that closed the program, where
// this program can do for them what the window program would: true when
// nothing is left for the window program. Whoever puts them there ends at
// once, so they are read only from a clipboard manager, which keeps the
// last of them (the content the window program would leave). On every
// platform but X11 and Wayland (offscreen, minimal, the platforms of the
// machine's own devices) the clipboard is the window program's own, and no
// other program could ever read it. On X11 the text goes to the
// clipboard manager straight from here, and where none runs it has no
// reader. Elsewhere (Wayland), and where no X server or no xcb library is
// there to be reached, the window program puts them there as at any close.
// windowPlatform: the platform the window program would start on.
bool TextsPutHere(const std::string& last, bool plainText, clipboardmanager::WindowPlatform windowPlatform)
{
    using namespace clipboardmanager;
    switch (windowPlatform) {
    case WindowPlatform::OwnClipboard:
        return true;
    case WindowPlatform::X11:
        switch (HandToClipboardManager(last, plainText)) {
        case Outcome::NoDisplay:
            return false;
        case Outcome::NotKept: {
            const std::string line = last.substr(0, last.find_last_not_of("\r\n") + 1);
            std::fprintf(stderr,
                         "Veltrano: the clipboard manager of the display did not take the status text \"%s\" in "
                         "time, so it is not on the clipboard.\n",
                         line.c_str());
            return true;
        }
        case Outcome::NoManager:
        case Outcome::Kept:
        case Outcome::EndRequested:  // the program ends as it would have
            return true;
        }
        return true;
    case WindowPlatform::Other:
        break;
    }
    return false;
}

// What became of the first call.
enum class FirstCallOutcome {
    LeftToTheWindow,  // not read, not answered, or not to be answered here: its file stays
    Answered,         // answered here (its file removed) and handed over
    Closed,           // answered here and the call closed the program: its clipboard texts are handed over
    ClosedHere,       // the same, with its clipboard texts done here (or no reader for them): nothing to hand over
    AnswerNotWritten, // the answer could not be written: the call file stays, the program ends
    NotHandedOver,    // answered, but the window program could not be given it: the program ends (status 1)
    EndRequested,     // a request to end came: the program ends, a call not answered stays in its file
};

// Holds back every request to end from here on, so that one that comes
// while the window program takes this program's place is not lost with
// this program's handler: it waits for the window program, whose first
// step takes it (so nothing is held past the replacement itself, which
// waits on nothing). True when one came before.
bool HoldRequestsToEnd()
{
    const sigset_t requests = stoprequest::EndSignalSet();
    ::sigprocmask(SIG_BLOCK, &requests, nullptr);
    return endrequest::Pending();
}

// Reads the project and the first call and, when the call needs no window
// and can be handed over, answers it and hands it over to the window
// program; a call that needs a window stays in its file for the window
// program to read. windowPlatform: the platform the window program would
// start on. answered: what became of the call, once it ran here.
FirstCallOutcome AnswerFirstCall(const StartupModes& modes, clipboardmanager::WindowPlatform windowPlatform,
                                 firstcall::CallOutcome& answered)
{
    const firstcall::StartingProject starting = firstcall::ReadProject(ProgramPath(), modes.dataFolderIndex);
    if (endrequest::Pending())
        return FirstCallOutcome::EndRequested;
    // A damaged data folder is told by the window program.
    if (!starting.problems.empty())
        return FirstCallOutcome::LeftToTheWindow;
    QELPUU_data& project = *starting.project;
    LuodutProjektitVektori& projects = *starting.createdProjects;
    AutomationTransport transport;
    transport.fileCallNumber = modes.fileCallNumber;
    transport.workerNumber = modes.workerNumber;
    transport.programFolder = ProgramFolder();
    // Without a window there is no clipboard: the texts meant for it (the
    // status lines) are noted, for the window program to put there.
    transport.plainTextClipboard = firstcall::PlainTextClipboard(project);
    std::vector<std::string> clipboardTexts;
    transport.clipboard.write = [&clipboardTexts](const std::string& text, bool) {
        clipboardTexts.push_back(text);
        return false;
    };
    std::vector<std::string> call;
    if (transport.ReadAutomationCall(call) <= 0)
        return FirstCallOutcome::LeftToTheWindow;  // no call yet: the window program waits for it
    AutomationRunner runner(transport, project.automationCalls, project.automation.automationJobFlags[0],
                            project.automation.automationJobFlags[1], project.automationLog);
    firstcall::RenumberAsTheAliasListSays(runner, project, transport);
    if (!automation::IsAutomationCall(call))
        return FirstCallOutcome::LeftToTheWindow;
    const std::vector<int> codes = runner.JobCodes(call);
    if (!std::all_of(codes.begin(), codes.end(), firstcall::JobRunsBeforeTheWindow))
        return FirstCallOutcome::LeftToTheWindow;
    if (endrequest::Pending())
        return FirstCallOutcome::EndRequested;
    // The memory file of the hand-over is made first: a call that could
    // not be handed over is left to the window program.
    const int handOver = firstcall::PrepareHandOver();
    if (handOver < 0)
        return FirstCallOutcome::LeftToTheWindow;

    // As the window's first showing: the instance number first (handed on
    // to the window program), then the project.
    const int instance = instancefile::TakeInstanceNumber(transport.programFolder);
    MallinLuonti generator(&project);
    const std::string listNotRead = firstcall::SetUpProject(project, projects, generator, nullptr);
    // The files of the start that are there but were not read are told as
    // the window program tells them, once: it does not tell again what was
    // told here (HandOverText).
    ProjektiVektori activeProject;
    std::vector<std::string> told;
    firstcall::TellOnce(firstcall::FilesNotReadAtStart(project, listNotRead, projects, activeProject), told);
    AutomationJobs jobs(project, generator);
    firstcall::GuardDataFileEdits(jobs, project, transport.programFolder);
    // The jobs as a window not yet shown runs them (TpaaikkunaFRM::RunModelJob).
    runner.modelJob = [&](int code, const std::string& given, int pass, int) {
        std::string value = given;
        if (code == 0)
            jobs.BeginCall(project.automationCalls, pass);
        else if (jobs.JobRefused(project.automationCalls, code, value, pass))
            return;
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
    runner.jobCutShort = [&jobs] { return jobs.TakeSearchStopped(); };
    std::string notWritten;
    runner.answerNotWritten = [&notWritten](const std::string& reason) { notWritten = reason; };
    // A request to end stops the call before its next job.
    runner.stopRequested = [] { return endrequest::Pending(); };
    // The call's text for the window program is made now, so that the
    // lines themselves go to the run (and to its call table) uncopied.
    const std::string callText = automation::JoinLines(call);
    runner.TakeFirstCall(std::move(call));
    runner.StartWithFirstCall();
    if (!notWritten.empty()) {
        // As the window program does: the caller would wait in vain.
        std::fputs(automation::AnswerNotWrittenMessage("Veltrano", notWritten).c_str(), stderr);
        ::close(handOver);
        if (instance > 0)
            instancefile::RemoveInstanceFile(transport.programFolder, instance);
        return FirstCallOutcome::AnswerNotWritten;
    }
    if (!runner.closed && HoldRequestsToEnd()) {
        // As the window program closes at a request to end: nothing is
        // asked, the project list is saved and the instance file removed.
        // A call stopped before its answer was written stays in its file.
        firstcall::SaveProjectList(project, projects, transport.workerNumber, listNotRead);
        if (instance > 0)
            instancefile::RemoveInstanceFile(transport.programFolder, instance);
        ::close(handOver);
        return FirstCallOutcome::EndRequested;
    }
    if (runner.closed) {
        answered = firstcall::CallOutcome::AnsweredAndClosed;
        // As the window program closes after this call (TpaaikkunaFRM's
        // close): nothing is asked, the project list is saved and the
        // instance file removed.
        firstcall::SaveProjectList(project, projects, transport.workerNumber, listNotRead);
        if (instance > 0)
            instancefile::RemoveInstanceFile(transport.programFolder, instance);
        // The close is over, with status 0: what keeps the call's texts from
        // the clipboard from here on is said, and changes no status.
        windowdisplay::CloseIsOver(0);
        // Nothing is left to finish: a request to end that comes while the
        // texts are handed to the clipboard manager (whose server may stop
        // reading what is written to it) ends the program at once; one that
        // came before ends the hand-over at its first wait.
        endrequest::EndAtOnce();
        if (clipboardTexts.empty() || TextsPutHere(clipboardTexts.back(), transport.plainTextClipboard, windowPlatform)) {
            ::close(handOver);
            return FirstCallOutcome::ClosedHere;
        }
        if (!firstcall::HandOverClosed(handOver, clipboardTexts, transport.plainTextClipboard)) {
            std::fprintf(stderr, "Veltrano: the texts of the call for the clipboard could not be passed to the window "
                                 "program: %s.\n",
                         firstcall::WhatBecameOfTheCall(answered).c_str());
            return FirstCallOutcome::ClosedHere;
        }
        return FirstCallOutcome::Closed;
    }
    answered = firstcall::CallOutcome::AnsweredToStay;
    if (!firstcall::HandOverText(handOver, callText, told)) {
        // The caller has its answer; a window that knew nothing of the call
        // would neither show its model nor close for its close job.
        std::fprintf(stderr, "Veltrano: the call could not be passed to the window program, so the program ends: %s.\n",
                     firstcall::WhatBecameOfTheCall(answered).c_str());
        if (instance > 0)
            instancefile::RemoveInstanceFile(transport.programFolder, instance);
        return FirstCallOutcome::NotHandedOver;
    }
    if (instance > 0)
        instancefile::HandOverInstanceNumber(transport.programFolder, instance);
    return FirstCallOutcome::Answered;
}

int Run(int argc, char** argv)
{
    // A request to end (SIGTERM, SIGINT, SIGHUP) is noted from here on and
    // honoured at the next safe point of the first call; from the moment
    // the window program is about to take this program's place it is held
    // back until the window program's first step (HoldRequestsToEnd).
    endrequest::Install();
    // Without a display the window program could not follow: nothing is
    // read or answered, a call stays in its file for the next start. The
    // same at a request to end while the check waits for the X server.
    windowdisplay::EndWithoutWindow(argc, argv, "Veltrano", firstcall::WithoutAWindow());
    // Only this program hands over: nothing of a hand-over is taken from
    // the caller's environment.
    firstcall::ClearHandOverVariables();
    SetMathErrorRule(true);
    ConfigureHeap();
    // The program's own arguments are those the window library leaves the
    // window program (its options, wherever they stand, are its own).
    std::vector<std::string> arguments = windowdisplay::ReadWindowOptions(argc, argv).arguments;
    // The tests' own argument is the window program's, which gets it with
    // the rest (a start for a person is the window program's to judge).
    TakeWindowForTests(arguments);
    const std::string arg1 = arguments.size() >= 1 ? arguments[0] : std::string();
    const std::string arg2 = arguments.size() >= 2 ? arguments[1] : std::string();
    const StartupModes modes = ParseCommandLine(arg1, arg2);
    // Whether the window program takes over a call answered here (it then
    // honours a request to end that came since).
    bool handedOver = false;
    // What became of the first call, for an end that comes without the
    // window program.
    const bool fileAutomation = modes.automationMode == 1 && StartsAutomation(arg1) && modes.fileCallNumber >= 1;
    firstcall::CallOutcome answered = firstcall::CallOutcome::NotAnswered;
    if (fileAutomation && modes.workerNumber == 0) {
        try {
            PrepareHeap(2 << 20);
            switch (AnswerFirstCall(modes, clipboardmanager::PlatformOfTheWindowProgram(argc, argv), answered)) {
            case FirstCallOutcome::ClosedHere:
            case FirstCallOutcome::EndRequested:
                return 0;
            case FirstCallOutcome::AnswerNotWritten:
                return 2;
            case FirstCallOutcome::NotHandedOver:
                return 1;
            case FirstCallOutcome::Answered:
            case FirstCallOutcome::Closed:
                handedOver = true;
                break;
            case FirstCallOutcome::LeftToTheWindow:
                break;
            }
        } catch (const std::exception& error) {
            // A call not answered yet: the window program reads it, runs it
            // and tells.
            if (answered == firstcall::CallOutcome::NotAnswered) {
                std::fprintf(stderr, "Veltrano: %s\n", error.what());
            } else {
                // The call was answered here, and the window program would
                // not know it: the program ends as after an unexpected error.
                std::fprintf(stderr, "Veltrano: the program ends after an error: %s; %s.\n", error.what(),
                             firstcall::WhatBecameOfTheCall(answered).c_str());
                return windowdisplay::StatusWithoutAWindow(1);
            }
        }
    }
    // A request that came before the window program was to start ends the
    // program here, unless the window program takes over a call; one that
    // comes later waits for the window program's first step.
    if (HoldRequestsToEnd() && !handedOver)
        return 0;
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
    const int error = errno;
    // A start in file mode says what became of its call; one that closed the
    // program is done, and ends with its close's status.
    std::fprintf(stderr, "Veltrano: the window program %s could not be started: %s%s%s.\n", program.c_str(),
                 std::strerror(error), fileAutomation ? "; " : "",
                 fileAutomation ? firstcall::WhatBecameOfTheCall(answered).c_str() : "");
    return windowdisplay::StatusWithoutAWindow(1);
}

} // namespace

int main(int argc, char** argv)
{
    // The clipboard manager's hand-over may leave a connection to a server
    // that does not answer on its thread.
    windowdisplay::End(Run(argc, argv));
}
