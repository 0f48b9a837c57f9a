// The main window's automation: wiring the runner to the window, the start
// with the first call, the job run and the timer that polls for calls.
#include "TpaaikkunaFRM.h"

#include "EndRequest.h"
#include "NumberedSettings.h"
#include "Platform.h"
#include "ProgramFolder.h"
#include "AutomationFiles.h"
#include "ProjectServices.h"
#include "TextParsing.h"
#include "textfile.h"

void TpaaikkunaFRM::WireAutomation()
{
    automation = std::make_unique<AutomationRunner>(transport, projectData->automationCalls,
                                                    projectData->automation.automationJobFlags[0],
                                                    projectData->automation.automationJobFlags[1], projectData->automationLog);
    automation->assistantHandshake = &projectData->automation.assistantHandshake;
    automation->closeWindow = [this] { close(); };
    automation->stopRequested = [] { return endrequest::Pending(); };
    automation->startPolling = [this] {
        pollState = 1;
        Timer1->Start(Timer1->Interval() > 0 ? Timer1->Interval() : 300);
    };
    automation->stopPolling = [this] {
        pollState = 0;
        Timer1->Stop();
    };
    automation->pollAccepted = [this] {
        pollState = 0;
        Timer1->Stop();
        // A status text written since the call was read has replaced it.
        if (transport.fileCallNumber == 0 && !clipboardWrittenSinceRead_)
            lastAcceptedClipboard_ = lastReadClipboard_;
    };
    automation->memoChanged = [this] { ShowMemo(); };
    automation->renumber = [this](int code) {
        return MapCommandNumber(*projectData, code, transport.fileCallNumber);
    };
    automationJobs = std::make_unique<AutomationJobs>(*projectData, *modelGenerator);
    automationJobs->resetModel = [this] { ResetModel(); };
    automation->modelJob = [this](int code, const std::string& value, int pass, int answerCode) {
        RunModelJob(code, value, pass, answerCode);
    };

    const auto& services = platform::Current();
    if (services.makeTimer)
        Timer1 = services.makeTimer();
    if (Timer1) {
        Timer1->onTick = [this] { Timer1Timer(); };
    }
    if (services.dialogs)
        services.dialogs->SetAutomationMode(automationMode == 1);
}

void TpaaikkunaFRM::PrepareTransport()
{
    QELPUU_data& project = *projectData;
    double p511 = 0.0;
    const bool present = project.Setting(setting::AutomationClipboardFormat, p511);
    transport.plainTextClipboard = AutomationTransport::PlainTextSetting(present, p511);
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
        return clipboard && platform::WriteAutomationText(*clipboard, text, plainText);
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
    const bool accepted = automation->StartWithFirstCall();
    // A first call file that is still empty (its writer has only just
    // created it) is read again at the next tick, as a poll would.
    firstCallPending_ = !accepted && !automation->closed && FirstCallFileWaiting();
    if (firstCallPending_ && Timer1)
        Timer1->Start(Timer1->Interval() > 0 ? Timer1->Interval() : 300);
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

void TpaaikkunaFRM::RunModelJob(int code, const std::string& value, int pass, int answerCode)
{
    AutomationJobs& jobs = *automationJobs;
    CSVTiedosto& call = projectData->automationCalls;
    if (code == 0) {
        // A new run: the calling program named by group 11 (key 1).
        jobs.programNumber = 1;
        const int rows = call.GetRowCount(11);
        for (int r = 1; r <= rows; ++r) {
            int key = 0;
            std::string name;
            if (SplitKeyValue(call.GetRow(11, r), key, name) && key == 1) {
                jobs.programNumber = projectData->ProgramName(name);
                break;
            }
        }
        return;
    }
    if (pass == 2 && answerCode == 1 && code >= 100 && code <= 199) {
        jobs.ReadFileNames(call, code, value);
        return;
    }
    if (code >= 201 && code <= 203) {
        // Without a group number the job is ignored.
        std::string number = value;
        double n = 0.0;
        if (ParseNumberInRange(number, n, 1.0, 2000000000.0) != 0)
            return;
        const int group = static_cast<int>(n);
        if (code == 201)
            ImportSectionLibraryFromCall(*projectData, group);
        else
            AnswerSectionPropertyTable(*projectData, group, code == 203 ? 1 : 0);
        return;
    }
    if ((pass == 1 && code == 41) || (pass == 2 && answerCode == 1 && code == 1041)) {
        SaveInputFileForCall(code, pass);
        return;
    }
    if (pass == 1 && code == 701) {
        jobs.ModelItems(call, value);
        return;
    }
    if (pass == 1 && code == 43) {
        OpenInputFileForCall();
        return;
    }
    if (pass == 1 && code >= 100 && code <= 200) {
        jobs.CalculationJob(call, code, value);
        return;
    }
    if (pass == 1 && code == 1) {
        jobs.Calculate();
        return;
    }
    if ((pass == 1 && code >= 300 && code <= 399) || (pass == 2 && answerCode == 1 && code >= 1300 && code <= 1399))
        jobs.QueryJob(call, code, value, pass);
}

void TpaaikkunaFRM::SaveInputFileForCall(int code, int pass)
{
    const std::string& name = automationJobs->inputFileName;
    if (name.size() <= 3)
        return;
    const automationfiles::WriteTarget target =
        automationfiles::ResolveWriteTarget(transport.programFolder, name, {projectData->DataFolder()});
    CSVTiedosto& call = projectData->automationCalls;
    if (target.code != automationfiles::TargetAccepted) {
        call.AddRow(automation::JobErrorGroup, std::to_string(code) + "\t=" + target.message);
        return;
    }
    if (projectData->SaveInputFile(target.path, 1) < 0) {
        call.AddRow(automation::JobErrorGroup,
                    std::to_string(code) + "\t=The input file \"" + name + "\" could not be written.");
        return;
    }
    if (pass == 1)
        UpdateCaption(&target.path);
}

void TpaaikkunaFRM::OpenInputFileForCall()
{
    const std::string& name = automationJobs->inputFileName;
    if (name.size() <= 3)
        return;
    const std::string path = ProgramFolderPath(transport.programFolder, name);
    if (!textfile::exists(path))
        return;
    std::string message;
    if (projectData->LoadInputFile(path, &message) < 0) {
        projectData->automationCalls.AddRow(automation::JobErrorGroup, "43\t=The input file \"" + name +
                                                                            "\" could not be read: " + message);
        return;
    }
    if (!automationJobs->modelName.empty())
        projectData->geometry.memberName = automationJobs->modelName;
    ShowPage(StartPage);
    RefreshStructurePage();
    RefreshStartPage();
    UpdateCaption(&path);
    UpdateMenusForStructureType();
}

// ---- Timer -------------------------------------------------------------

void TpaaikkunaFRM::Timer1Timer()
{
    // A request to end is honoured by the close; no further call is read.
    if (endrequest::Pending())
        return;
    if (firstCallPending_) {
        firstCallPending_ = false;
        if (pollState == 0)
            Timer1->Stop();
        if (FirstCallFileWaiting())
            StartAutomation();
        return;
    }
    if (pollState == 1) {
        pollState = 0;
        automation->PollOnce(projectData->instanceNumber);
        if (automation->closed)
            return;
        if (Timer1->Active())
            pollState = 1;
        if (stayMinimised == 1)
            showMinimized();
    } else if (pollState == 999) {
        forceClose = 1;
        pollState = 0;
        Timer1->Stop();
        close();
    }
}
