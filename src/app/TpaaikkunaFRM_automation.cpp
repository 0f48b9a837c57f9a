// The main window's automation: wiring the runner to the window, the start
// with the first call, the job run and the timer that polls for calls.
#include "TpaaikkunaFRM.h"

#include "EndRequest.h"
#include "NumberedSettings.h"
#include "Platform.h"
#include "ProgramFolder.h"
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
    };
    automation->memoChanged = [this] { ShowMemo(); };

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
    transport.clipboard.read = [](bool plainText) {
        const auto* clipboard = platform::Current().clipboard;
        return clipboard ? platform::ReadAutomationText(*clipboard, plainText) : std::string();
    };
    transport.clipboard.write = [](const std::string& text, bool plainText) {
        auto* clipboard = platform::Current().clipboard;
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
