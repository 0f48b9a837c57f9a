// The main window's automation: wiring the runner to the window, the start
// with the first call, the job run and the timer that polls for calls.
#include "TpaaikkunaFRM.h"

#include "filewriter.h"
#include "DesignResultText.h"
#include "DocumentLauncher.h"
#include "FirstCall.h"
#include "EndRequest.h"
#include "HeadlessRun.h"
#include "InputFileMessage.h"
#include "ModelReset.h"
#include "Qelkryptaus.h"
#include "TextSection.h"
#include "NumberedSettings.h"
#include "Platform.h"
#include "ProgramFolder.h"
#include "AutomationFiles.h"
#include "AutomationMessage.h"
#include "ProjectServices.h"
#include "TextParsing.h"
#include "textfile.h"

#include <QLabel>
#include <QAction>
#include <QComboBox>
#include <QLibraryInfo>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace {

// Whether two paths name the same file (through any link or spelling).
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code error;
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

} // namespace

void TpaaikkunaFRM::WireAutomation()
{
    automation = std::make_unique<AutomationRunner>(transport, projectData->automationCalls,
                                                    projectData->automation.automationJobFlags[0],
                                                    projectData->automation.automationJobFlags[1], projectData->automationLog);
    automation->assistantHandshake = &projectData->automation.assistantHandshake;
    automation->closeWindow = [this] { close(); };
    automation->stopRequested = [] { return endrequest::Pending(); };
    // The poll indicator in the status bar shows while the window polls
    // for calls.
    automation->startPolling = [this] {
        pollState = 1;
        Timer1->Start(Timer1->Interval() > 0 ? Timer1->Interval() : 300);
        ShowPollIndicator(true);
    };
    automation->stopPolling = [this] {
        pollState = 0;
        Timer1->Stop();
        ShowPollIndicator(false);
    };
    automation->pollAccepted = [this] {
        pollState = 0;
        Timer1->Stop();
        // The call runs with the indicator off; its job 601 shows it again.
        ShowPollIndicator(false);
        // A status text written since the call was read has replaced it.
        if (transport.fileCallNumber == 0 && !clipboardWrittenSinceRead_)
            lastAcceptedClipboard_ = lastReadClipboard_;
    };
    automation->memoChanged = [this] { ShowMemo(); };
    automation->runningChanged = [this](bool running) {
        TakeModelOfCall(running);
        UpdateQuestionMode();
    };
    firstcall::RenumberAsTheAliasListSays(*automation, *projectData, transport);
    automationJobs = std::make_unique<AutomationJobs>(*projectData, *modelGenerator);
    automationJobs->resetModel = [this] { ResetModel(); };
    firstcall::GuardDataFileEdits(*automationJobs, *projectData, transport.programFolder);
    // Qt's modules and plug-ins that the window may load later belong to
    // the installation that no job writes into.
    automationfiles::AddInstalledFolder(QLibraryInfo::path(QLibraryInfo::LibrariesPath).toStdString(), false);
    automationfiles::AddInstalledFolder(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString(), true);
    automation->modelJob = [this](int code, const std::string& value, int pass, int answerCode) {
        RunModelJob(code, value, pass, answerCode);
    };
    automation->answerBody = [this] { return &automationJobs->answerBody; };
    automation->jobCutShort = [this] { return automationJobs->TakeSearchStopped(); };
    // An answer that cannot be written leaves the caller waiting for good:
    // the program says why and ends with a failure code instead.
    automation->answerNotWritten = [this](const std::string& reason) {
        std::fputs(automation::AnswerNotWrittenMessage("Veltrano", reason).c_str(), stderr);
        exitCode_ = 2;
        QTimer::singleShot(0, this, [this] { CloseWithoutQuestions(); });
    };

    const auto& services = platform::Current();
    if (services.makeTimer)
        Timer1 = services.makeTimer();
    if (Timer1) {
        Timer1->onTick = [this] { Timer1Timer(); };
    }
    UpdateQuestionMode();
}

void TpaaikkunaFRM::UpdateQuestionMode()
{
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs)
        return;
    const bool callRunning = projectData->automation.automationJobFlags[0] == 1;
    dialogs->SetAutomationMode(automationMode == 1 && (callRunning || !automationStartDone_));
}

void TpaaikkunaFRM::ShowPollIndicator(bool shown)
{
    Image7->show();
    Panel59->setVisible(shown);
}

void TpaaikkunaFRM::PrepareTransport()
{
    transport.plainTextClipboard = firstcall::PlainTextClipboard(*projectData);
    // A call stays on the clipboard until something replaces it: the same
    // call is taken again only after the clipboard changed (a different
    // text was read, or the program itself wrote to it).
    transport.clipboard.read = [this](bool plainText) {
        const auto* clipboard = platform::Current().clipboard;
        std::string text = clipboard ? platform::ReadAutomationText(*clipboard, plainText) : std::string();
        if (!lastAcceptedClipboard_.empty() && text == lastAcceptedClipboard_)
            return std::string();
        lastAcceptedClipboard_.clear();
        lastReadClipboard_ = text;
        clipboardWrittenSinceRead_ = false;
        return text;
    };
    transport.clipboard.write = [this](const std::string& text, bool plainText) {
        auto* clipboard = platform::Current().clipboard;
        lastAcceptedClipboard_.clear();
        clipboardWrittenSinceRead_ = true;
        const bool written = clipboard && platform::WriteAutomationText(*clipboard, text, plainText);
        // In clipboard mode the clipboard carries the answers.
        if (written && automationMode == 1 && transport.fileCallNumber == 0)
            clipboardAnswerWritten_ = true;
        return written;
    };
}

void TpaaikkunaFRM::StartAutomation()
{
    QELPUU_data& project = *projectData;
    PrepareTransport();
    automation->recordCalls = project.markers.callRecording == 1;
    automation->logFolder = project.DataFolder();
    automation->answerStartedOnPoll = answerStartedOnPoll == 1;
    // Worker copies are used by a main instance in clipboard mode.
    if (transport.fileCallNumber == 0)
        workers_.ReadSettings(project.automationNames, true);
    automation->silent = firstCallAnsweredBefore_;
    const bool accepted = automation->StartWithFirstCall();
    automation->silent = false;
    firstCallAnsweredBefore_ = false;
    // A first call file that is still empty (its writer has only just
    // created it) is read again at the next tick, as a poll would.
    firstCallPending_ = !accepted && !automation->closed && FirstCallFileWaiting();
    if (firstCallPending_ && Timer1)
        Timer1->Start(Timer1->Interval() > 0 ? Timer1->Interval() : 300);
}

void TpaaikkunaFRM::AnswerFirstCallEarly()
{
    // A damaged data folder answers the call with its error lines instead.
    if (!dataFolderProblems_.empty())
        return;
    std::vector<std::string> call;
    ReadFirstCall(call);
    std::vector<int> codes;
    const bool isCall = automation::IsAutomationCall(call);
    if (isCall)
        codes = automation->JobCodes(call);
    automation->TakeFirstCall(std::move(call));
    if (!isCall || !std::all_of(codes.begin(), codes.end(), firstcall::JobNeedsNoPage))
        return;

    SetUpProjectForFirstShowing();
    firstCallEarly_ = true;
    // Nothing of the run may reach a control: the memo and the pages are
    // shown by the first showing, a close job closes the window there, and
    // a model reset by a job is the project's alone.
    auto memoChanged = std::exchange(automation->memoChanged, nullptr);
    auto closeWindow = std::exchange(automation->closeWindow, nullptr);
    auto resetModel = std::exchange(automationJobs->resetModel, [this] { ResetProjectModel(); });
    WireWorkers();
    StartAutomation();
    automation->memoChanged = std::move(memoChanged);
    automation->closeWindow = std::move(closeWindow);
    automationJobs->resetModel = std::move(resetModel);
}

int TpaaikkunaFRM::ReadFirstCall(std::vector<std::string>& call)
{
    if (!handedOver_)
        return transport.ReadAutomationCall(call);
    // Read by the program that started this one: its call file is gone.
    handedOver_ = false;
    call = std::move(handedCall_);
    handedCall_.clear();
    ++transport.fileCallNumber;
    return call.empty() ? 0 : 1;
}

bool TpaaikkunaFRM::FirstCallFileWaiting() const
{
    if (transport.fileCallNumber < 1)
        return false;
    return textfile::exists(ProgramFolderPath(
        transport.programFolder, AutomationTransport::CallFileName(transport.workerNumber, transport.fileCallNumber)));
}

void TpaaikkunaFRM::RunAutomationCall(int pass, int answerCode)
{
    automation->RunAutomationCall(pass, answerCode);
}

void TpaaikkunaFRM::RunModelJob(int code, const std::string& given, int pass, int answerCode)
{
    static_assert(AutomationJobs::JobErrorGroup == automation::JobErrorGroup);
    AutomationJobs& jobs = *automationJobs;
    CSVTiedosto& call = projectData->automationCalls;
    if (code == 0) {
        jobs.BeginCall(call, pass);
        return;
    }
    if (pass == 2 && answerCode != 1)
        return;
    // A value the job does not read as it stands is refused, never replaced;
    // after a refused job 43 no job works on the member that stands.
    std::string value = given;
    if (jobs.JobRefused(call, code, value, pass))
        return;
    if (pass == 2) {
        if (code >= 100 && code <= 199)
            jobs.ReadFileNames(call, code, value);
        else if (code == 1031)
            SaveResultTextForCall(code);
        else if (code == 1041)
            SaveInputFileForCall(code, pass);
        else if (code >= 1300 && code <= 1399)
            jobs.QueryJob(call, code, value, pass);
        else if (code >= 201 && code <= 203)
            jobs.SectionTableJob(code, value);
        return;
    }
    if (jobs.ModelJob(call, code, value, pass))
        return;
    auto turnTo = [&](int page) {
        QWidget* const before = PageControl1->currentWidget();
        ShowPage(page);
        lastPage = before;
        // The page jobs 3 to 8 turn to stays at the end of the first showing
        // (job 1 designs: its window opens on the start page).
        if (code != 1)
            pageOfCall_ = page;
    };
    const bool pageJob = code == 1 || (code >= 3 && code <= 8);
    // The design runs of jobs 1, 2, 13 and 14 need both guards open: a run
    // refused by a closed guard would answer "pass".
    const bool guardsOpen = analysisFree == 1 && designRunFree == 1;
    switch (code) {
    case 1:
        assert(guardsOpen);
        if (!guardsOpen)
            break;
        // A shown window (or one whose first showing answers the call before
        // it shows) turns to the design page, whose refresh runs the design
        // and shows its result; a hidden one, or a member that was not
        // generated, is calculated without the page.
        if ((isVisible() || earlyShowing_) && jobs.notGenerated == 0) {
            designPageRefreshed = 0;
            turnTo(DesignPage);
            lastPage = pages[StartPage];
            if (designPageRefreshed == 0)
                RefreshDesignPage();
        } else {
            jobs.Calculate();
        }
        break;
    case 2:
        assert(guardsOpen);
        if (guardsOpen)
            jobs.FindFirstSuitableProfile();
        break;
    case 13:
        assert(guardsOpen);
        if (guardsOpen)
            jobs.FindLargestSpan();
        break;
    case 14:
        assert(guardsOpen);
        if (guardsOpen)
            jobs.FindLargestSpacing();
        break;
    case 3: {
        const int active = PageControl1->currentIndex();
        if (active != DesignPage && active != DiagramsPage && active != AccessoriesPage) {
            CalculationTexts texts;
            ::RunFrameAnalysis(*projectData, texts);
            ShowCalculationTexts(texts);
        }
        turnTo(ResultFilePage);
        RefreshResultFilePage();
        break;
    }
    case 4:
        turnTo(AccessoriesPage);
        RefreshAccessoriesPage();
        break;
    case 5:
        turnTo(DiagramsPage);
        RefreshDiagramsPage(1, 1);
        break;
    case 6:
        turnTo(StartPage);
        RefreshStartPage();
        break;
    case 7:
        turnTo(StructurePage);
        RefreshStructurePage();
        break;
    case 8:
        turnTo(LoadsPage);
        RefreshLoadsPage();
        break;
    case 11:
        if (!jobs.hangersRequested)
            break;
        if (PageControl1->currentIndex() != AccessoriesPage) {
            turnTo(AccessoriesPage);
            RefreshAccessoriesPage();
        }
        jobs.ChooseHangers();
        RefreshAccessoriesPage();
        break;
    case 12:
        projectData->structureType = 4;
        projectData->ResetLoadsAndSettings(0);
        jobs.MemberMade();
        turnTo(StartPage);
        UpdateMenusForStructureType();
        RefreshStartPage();
        break;
    case 21:
        Tallenna1->setVisible(false);
        Tallennanimell1->setVisible(false);
        break;
    case 22:
        Avaa1->setVisible(false);
        break;
    case 23:
        Vaihdaprojektia1->setVisible(false);
        ProjectFolderCB->setEnabled(false);
        break;
    case 24:
        Uusimalli1->setVisible(false);
        if (QAction* assistant = menuItems["Designassistant1"])
            assistant->setVisible(false);
        MitaLasketaanCB->setEnabled(false);
        for (QToolButton* button : topButtons)
            if (button)
                button->setEnabled(false);
        for (QToolButton* button : leftButtons)
            if (button)
                button->setEnabled(false);
        break;
    case 31:
    case 32:
        SaveResultTextForCall(code);
        break;
    case 41:
        SaveInputFileForCall(code, pass);
        break;
    case 43:
        OpenInputFileForCall();
        break;
    case 51:
        // A file not read is told by the job itself (jobError).
        jobs.LoadModel(code, value, transport.programFolder);
        break;
    case 211:
    case 212:
    case 213:
        jobs.FileAliases(call, code, value);
        break;
    case 221:
    case 222:
        CipherFilesForCall(code, value);
        break;
    case 400:
    case 401:
        jobs.TemplateLine(call, code, value);
        break;
    case 602:
        stayMinimised = 1;
        showMinimized();
        break;
    case 603:
        stayMinimised = 0;
        showNormal();
        break;
    case 604:
        stayMinimised = 0;
        showMaximized();
        break;
    case 605:
        HandOverWindow();
        break;
    case 606:
        TakeBackWindow();
        break;
    case 701:
        jobs.ModelItems(call, value);
        break;
    case 711:
        jobs.LoadModel(code, value, transport.programFolder);
        RefreshLoadsPage();
        break;
    case 712:
    case 713:
    case 714:
        jobs.RemoveLoads(code);
        break;
    default:
        if (code >= 721 && code <= 740)
            jobs.ExchangeWizardSteps(call, code, value);
        break;
    }
    if (pageJob && stayMinimised == 1 && !isMinimized())
        showMinimized();
}

bool TpaaikkunaFRM::ParseNumberInRangeInt(const std::string& value, int& n)
{
    int read = 0;
    if (!CallWholeNumberProblem(value, read).empty() || read < 1)
        return false;
    n = read;
    return true;
}


namespace {

// The error line of a file job whose calculation job named no file.
std::string MissingFileNameText(const char* what, int key)
{
    return std::string("No ") + what + " is written or opened: the last calculation job names none (key " +
           std::to_string(key) + ").";
}

} // namespace

void TpaaikkunaFRM::SaveResultTextForCall(int code)
{
    const std::string& name = automationJobs->resultFileName;
    CSVTiedosto& call = projectData->automationCalls;
    if (const std::string why = automationJobs->NothingToWrite(code); !why.empty()) {
        call.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + why);
        return;
    }
    if (name.empty()) {
        call.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + MissingFileNameText("result file", 31));
        return;
    }
    const automationfiles::WriteTarget target =
        automationfiles::ResolveWriteTarget(transport.programFolder, name, {projectData->DataFolder()});
    if (target.code != automationfiles::TargetAccepted) {
        call.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + target.message);
        return;
    }
    // The texts are built again even on the page in view: a page refreshed
    // for an earlier member shows that member.
    if (PageControl1->currentIndex() != ResultFilePage) {
        QWidget* const before = PageControl1->currentWidget();
        ShowPage(ResultFilePage);
        lastPage = before;
    }
    RefreshResultFilePage();
    const auto slash = target.path.rfind('/');
    const auto dot = target.path.rfind('.');
    const std::string extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? target.path.substr(dot) : "";
    const std::vector<std::string> lines = resultFileText ? resultFileText(extension) : ResultFileContent(false);
    if (textfile::writeLinesAtomic(target.path, lines, textfile::Flush::ToDisk, filewriter::Guard::Named) != 0) {
        const int error = errno;
        call.AddRow(automation::JobErrorGroup,
                    std::to_string(code) + "\t=" + automationfiles::WriteFailureText(name, target.path, error));
        return;
    }
    if (code == 32) {
        // Only a document is handed on, never a program or a desktop entry.
        DocumentLauncher launcher;
        launcher.Open(this, target.path);
    }
}

void TpaaikkunaFRM::CipherFilesForCall(int code, const std::string& value)
{
    int group = 0;
    if (!ParseNumberInRangeInt(value, group))
        return;
    CSVTiedosto& call = projectData->automationCalls;
    Qelkryptaus cipher;
    for (int r = 1; r <= call.GetRowCount(group); ++r) {
        const std::string name = Trim(call.GetRow(group, r));
        if (name.empty())
            continue;
        const automationfiles::WriteTarget target =
            automationfiles::ResolveCipherTarget(transport.programFolder, name, {projectData->DataFolder()});
        if (target.code == automationfiles::TargetMissing)
            continue;
        if (target.code != automationfiles::TargetAccepted) {
            call.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + target.message);
            continue;
        }
        const std::string& path = target.path;
        const filewriter::AtLeast guard(filewriter::Guard::Installation);
        errno = 0;
        const int result = code == 221 ? EncipherFile(cipher, path) : DecipherFile(cipher, path, -1);
        const int error = errno;
        if (result == CipherFileNotRead)
            call.AddRow(automation::JobErrorGroup,
                        std::to_string(code) + "\t=" +
                            textfile::notReadSentence(name, "data file", textfile::lastReadFailure()));
        else if (result != 0)
            call.AddRow(automation::JobErrorGroup,
                        std::to_string(code) + "\t=" + automationfiles::RewriteFailureText(name, path, error));
    }
}

void TpaaikkunaFRM::SaveInputFileForCall(int code, int pass)
{
    const std::string& name = automationJobs->inputFileName;
    CSVTiedosto& call = projectData->automationCalls;
    if (const std::string why = automationJobs->NothingToWrite(code); !why.empty()) {
        call.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + why);
        return;
    }
    if (name.empty()) {
        call.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + MissingFileNameText("input file", 41));
        return;
    }
    const automationfiles::WriteTarget target =
        automationfiles::ResolveWriteTarget(transport.programFolder, name, {projectData->DataFolder()});
    if (target.code != automationfiles::TargetAccepted) {
        call.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + target.message);
        return;
    }
    for (const std::string& refused : automationJobs->refusedInputFiles)
        if (SameFile(refused, target.path)) {
            call.AddRow(automation::JobErrorGroup,
                        std::to_string(code) + "\t=" + AutomationJobs::RefusedFileNotWrittenText(name));
            return;
        }
    if (pass == 1 && automationJobs->addSavedFileToProject == 1) {
        // The file is saved all the same; the caller learns that its folder
        // is not the active project.
        if (const std::string why = AddFileToProject(target.path); !why.empty())
            call.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=The folder of the input file \"" + name +
                                                       "\" did not become the active project (setting 560 = 1). " +
                                                       ProjectNotChangedText(why));
    }
    errno = 0;
    const filewriter::AtLeast guard(filewriter::Guard::Named);
    if (projectData->SaveInputFile(target.path, 1) < 0) {
        const int error = errno;
        call.AddRow(automation::JobErrorGroup,
                    std::to_string(code) + "\t=" + automationfiles::WriteFailureText(name, target.path, error));
        return;
    }
    if (pass == 1)
        UpdateCaption(&target.path);
}

void TpaaikkunaFRM::OpenInputFileForCall()
{
    const std::string& name = automationJobs->inputFileName;
    CSVTiedosto& call = projectData->automationCalls;
    // A file not opened leaves the member as it stands, which is not the
    // call's: the jobs after it neither design, write nor answer it.
    if (name.empty()) {
        call.AddRow(automation::JobErrorGroup, "43\t=" + MissingFileNameText("input file", 41));
        automationJobs->InputFileRefused(name, "");
        return;
    }
    const std::string path = ProgramFolderPath(transport.programFolder, name);
    // Nothing at the name: no file to keep from a later save either. What is
    // there but is no file the reader refuses below, saying what it is.
    if (const textfile::ReadFailure there = textfile::readProblemAt(path); there.missing()) {
        call.AddRow(automation::JobErrorGroup, "43\t=The input file \"" + name + "\" is not opened: " +
                                                   textfile::readFailureText(there, "input file"));
        automationJobs->InputFileRefused(name, "");
        return;
    }
    std::string message, explanation;
    const int r = OpenModelFile(*projectData, *modelGenerator, path, &message, &explanation);
    if (r < 0) {
        // Nor may a save later in this call replace the refused file by
        // another model.
        projectData->automationCalls.AddRow(automation::JobErrorGroup,
                                            "43\t=" + InputFileMessageLine(name, r, message, explanation));
        automationJobs->InputFileRefused(name, path);
        return;
    }
    automationJobs->MemberMade();
    if (!automationJobs->modelName.empty())
        projectData->geometry.memberName = automationJobs->modelName;
    {
        // The spacing box shows the opened member's spacing; nothing reacts.
        const QSignalBlocker blocker(KjakoCB_mitoitus);
        ShowMember(true);
    }
    UpdateCaption(&path);
    MarkModelUnchanged();
}

// ---- Timer -------------------------------------------------------------

void TpaaikkunaFRM::Timer1Timer()
{
    // A request to end is honoured by the close; no further call is read.
    if (endrequest::Pending())
        return;
    // The page's PDF preview has the tick while it can go on.
    if (PreviewTick())
        return;
    if (ReportOpenTick())
        return;
    if (firstCallPending_) {
        firstCallPending_ = false;
        if (pollState == 0)
            Timer1->Stop();
        if (FirstCallFileWaiting())
            StartAutomation();
        return;
    }
    // A call waits while the user answers a question: it would change the
    // model the question is about.
    if (pollState == 1 && platform::Current().dialogs && platform::Current().dialogs->Showing())
        return;
    if (pollState == 1) {
        pollState = 0;
        const bool called = automation->PollOnce(projectData->instanceNumber);
        if (automation->closed)
            return;
        if (Timer1->Active())
            pollState = 1;
        // The indicator blinks while the window waits for calls; a call
        // that polls on shows it lit.
        if (!called && !Panel59->isHidden())
            Image7->setVisible(Image7->isHidden());
        if (stayMinimised == 1)
            showMinimized();
    } else if (pollState == 999) {
        forceClose = 1;
        pollState = 0;
        Timer1->Stop();
        close();
    }
}
