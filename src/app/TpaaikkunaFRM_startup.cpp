// The main window's start-up and close: the first showing, which turns the
// window into the configured program, and the close query and close.
#include "TpaaikkunaFRM.h"
#include "filewriter.h"

#include "ButtonPanelLayout.h"
#include "CommandLine.h"
#include "DataFolderCheck.h"
#include "FirstCall.h"
#include "ModelReset.h"
#include "InstanceFile.h"
#include "NumberedSettings.h"
#include "Platform.h"
#include "StartupCheck.h"
#include "textfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

// ---- Data folder -------------------------------------------------------

bool TpaaikkunaFRM::CheckDataFolderAtStart()
{
    const std::vector<DataFolderProblem>& problems = dataFolderProblems_;
    if (problems.empty())
        return true;
    const std::string text = DataFolderProblemText(problems);
    std::fprintf(stderr, "%s\n", text.c_str());
    if (automationMode == 0) {
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(DataFolderCaption, text, platform::Icon::Error);
        return false;
    }
    // Automation: the first call is answered with the error lines, so that
    // the caller learns why nothing runs.
    std::vector<std::string> messages;
    for (const auto& p : problems)
        messages.push_back(p.file + ": " + p.problem);
    PrepareTransport();
    std::vector<std::string> call;
    if (ReadFirstCall(call) <= 0 && transport.fileCallNumber >= 1) {
        // Another copy on the same folder has taken the call and answers it.
        if (transport.takenElsewhere)
            return false;
        ++transport.fileCallNumber;  // the answer keeps the number the caller waits for
    }
    if (transport.SendAutomationAnswer(startupcheck::ErrorAnswer(call, messages), 0) != 0)
        std::fprintf(stderr, "%s\n", transport.lastError.c_str());
    return false;
}

// ---- First showing -----------------------------------------------------

void TpaaikkunaFRM::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!firstShowingStarted_) {
        firstShowingStarted_ = true;
        // Run inside the event loop, so that a call that closes the program
        // ends the loop.
        QTimer::singleShot(0, this, [this] { FormShow(); });
    } else if (welcomeLayoutPending_) {
        // The first showing ran before the window was shown: the welcome
        // page takes the size the page area has now.
        welcomeLayoutPending_ = false;
        QTimer::singleShot(0, this, [this] { PlaceWelcomeImages(); });
    }
}

bool TpaaikkunaFRM::FirstShowingBeforeShow()
{
    // Every start builds the window whole before it shows: an automation
    // start answers its first call, an interactive start asks for the terms
    // of use (no half-built window behind them). The event loop does not run
    // yet, so closing the terms box, the last window on screen, does not end
    // the program.
    if (firstShowingStarted_)
        return true;
    firstShowingStarted_ = true;
    earlyShowing_ = true;
    FormShow();
    earlyShowing_ = false;
    return !closing_;
}

void TpaaikkunaFRM::TakeInstanceNumber()
{
    if (deleteInstanceFile != 1)
        return;
    const int n = handedInstance_ > 0 ? std::exchange(handedInstance_, 0)
                                      : instancefile::TakeInstanceNumber(transport.programFolder);
    if (n > 0) {
        projectData->instanceNumber = n;
        instanceFileWritten = true;
    }
}

void TpaaikkunaFRM::SetUpProjectForFirstShowing()
{
    TakeInstanceNumber();
    projectListNotRead_ = firstcall::SetUpProject(*projectData, *createdProjects, *modelGenerator,
                                                  projectFile->FileName().size() > 3 ? projectFile.get() : nullptr);
    shownInputFileName.clear();
}

void TpaaikkunaFRM::FormShow()
{
    QELPUU_data& project = *projectData;
    // Closed before its first turn (a request to end): nothing to set up.
    if (closing_) {
        firstShowingDone_ = true;
        return;
    }

    // 1. Texts.
    ApplyLanguageTexts();

    // 2. Instance number (5, 10, 11 and 13 below set the project up too;
    // a first call answered before the controls were built found it set up).
    if (!firstCallEarly_)
        TakeInstanceNumber();

    // 3. Directshow.
    bool directShow = false;
    if (IsDirectShow(commandArg1)) {
        directShow = true;
        commandArg1 = " ";
    }

    // 4. Agreement, only at an interactive start.
    if (automationMode == 0 && project.subfolderIndex >= 1 && !directShow && askAgreement) {
        ++agreementShown;
        forceClose = askAgreement() ? 0 : 1;
    }
    // A request to end closed the window while the terms were asked: the
    // rest is not set up.
    if (closing_) {
        firstShowingDone_ = true;
        return;
    }

    // 5. Settings.
    if (!firstCallEarly_)
        firstcall::ApplyStartStructureType(project);
    int startPage = setting::StartPage.FallbackInt();
    SettingInt(setting::StartPage, startPage);
    int logoWidth = setting::LogoWidth.FallbackInt(), longSide = setting::TopBarHeight.FallbackInt();
    int shortSide = setting::ButtonShortSide.FallbackInt(), topBar = setting::TopBarButtons.FallbackInt();
    int assistant = setting::DesignAssistant.FallbackInt();
    SettingInt(setting::LogoWidth, logoWidth);
    SettingInt(setting::TopBarHeight, longSide);
    SettingInt(setting::ButtonShortSide, shortSide);
    SettingInt(setting::TopBarButtons, topBar);
    SettingInt(setting::DesignAssistant, assistant);

    // 6. Result-text font.
    ApplyResultFontSize();

    // 7. Menus by settings.
    int templateMode = setting::TemplateMode.FallbackInt(), projectManager = setting::ProjectManager.FallbackInt();
    SettingInt(setting::TemplateMode, templateMode);
    SettingInt(setting::ProjectManager, projectManager);
    // An item whose text is "?" has none and stays hidden (ApplyMenuTexts).
    if (templateMode == 1 && HasMenuText(menuItems["Tallennaomaksimallipohjaksi1"])) {
        menuItems["Tallennaomaksimallipohjaksi1"]->setVisible(true);
        menuItems["N5"]->setVisible(true);
    }
    if (assistant > 0) {
        menuItems["Designassistant1"]->setVisible(true);
        menuItems["N1"]->setVisible(true);
    }
    if (projectManager > 0) {
        menuItems["Projectmanager1"]->setVisible(true);
        menuItems["N1"]->setVisible(true);
    }
    // The result file's save button can be taken away (exactly 0).
    int saveResult = 1;
    if (SettingInt(setting::SaveResultButton, saveResult) && saveResult == 0)
        TallennaTulosBTN->hide();

    // 8. Frame: the top bar's height and the left column's width; one of
    // the two button rows is used.
    Panel1->setFixedHeight(std::max(longSide, 0));
    Panel61->setFixedWidth(std::max(longSide, 0));
    Panel41->setMaximumWidth(std::max(logoWidth, 0));
    Panel41->updateGeometry();
    Panel61->setVisible(topBar != 1);
    Panel20->setVisible(topBar == 1);

    // 9. Pages: the start page first; the model page only for tracing, the
    // input-file page never.
    ShowPage(StartPage);
    PageControl1->setTabVisible(ModelPage, project.markers.traceMode == 1);
    PageControl1->setTabVisible(InputFilePage, false);
    PageControl1->setTabVisible(WelcomePage, false);
    RefreshStartPage();

    // 12. Structure-type buttons.
    for (int code = 0; code < 7; ++code) {
        topButtons[code]->hide();
        leftButtons[code]->hide();
        topButtons[code]->setFixedSize(std::max(shortSide, 1), std::max(longSide - 11, 1));
        leftButtons[code]->setFixedSize(std::max(longSide - 11, 1), std::max(shortSide, 1));
    }
    LayOutStructureButtons(assistant > 0, std::max(shortSide, 1));
    RefreshStartPage();

    // 10. Projects. A list or an active project's file that is there but
    // is not read is told.
    if (!firstCallEarly_)
        projectListNotRead_ = firstcall::LoadProjectList(project, *createdProjects);
    const std::vector<std::string> notRead =
        firstcall::FilesNotReadAtStart(project, projectListNotRead_, *createdProjects, *projectFile);
    RefreshProjectCombo();
    ApplyProjectSelectorSetting();
    TellFilesNotReadAtStart(notRead);

    // 11. Fire design is offered only with P581 (off when missing).
    if (!firstcall::FireDesignOffered(project)) {
        Panel64->hide();
        if (!firstCallEarly_)
            project.fireSettings.situationActive = 0;
    }

    // 13. The default model of the structure type (the model the first
    // call left, when it ran before the controls were built).
    if (firstCallEarly_)
        ShowResetModel();
    else
        ResetModel();

    // 14. Superuser commands only with the superuser marker.
    menuItems["Superusercommands1"]->setVisible(project.markers.superuserMode == 1);

    // 15. Argument 1: an input file.
    bool automationStart = false;
    if (commandArg1.size() > 3) {
        if (StartsAutomation(commandArg1)) {
            automationStart = true;
        } else if (const std::string problem = startupcheck::InputFileProblem(commandArg1); !problem.empty()) {
            // A name that is no readable file is told, not passed over.
            if (auto* dialogs = platform::Current().dialogs)
                dialogs->Inform(Text(401, 1), "The input file " + commandArg1 + " was not opened: " + problem,
                                platform::Icon::Warning);
        } else {
            OpenInputFile(commandArg1);
            fileLoaded = true;
        }
    }

    // 16. Automation start.
    if (automationStart) {
        if (firstCallEarly_) {
            // The call ran; a close job of it closes the window now, as it
            // would have while the job ran: the close asks nothing.
            if (automation->closed) {
                int& jobRunning = project.automation.automationJobFlags[0];
                const int was = std::exchange(jobRunning, 1);
                close();
                jobRunning = was;
            }
        } else {
            StartAutomation();
        }
        if (automation->closed) {
            firstShowingDone_ = true;
            return;
        }
    }

    // 17. Forced close (the agreement was declined).
    if (forceClose == 1) {
        firstShowingDone_ = true;
        close();
        return;
    }

    // 18. Skin pictures of the data folder that the window shows so far:
    // the logo of the top bar and the program's icon.
    std::string picture = "modules/logo.bmp";
    if (project.DataFilePath(picture, 1, 1) == 1) {
        Image1->setPixmap(QPixmap(Qs(picture)));
        Image1->show();
    }
    std::string icon = "modules/veltrano.ico";
    if (project.DataFilePath(icon, 1, 1) == 1) {
        setWindowIcon(QIcon(Qs(icon)));
        QApplication::setWindowIcon(QIcon(Qs(icon)));
    }
    ApplySkinPictures();

    // 19. Colours of the splitters and frame panels.
    ApplyFrameColours();

    // 20. Welcome page; its start page is shown only at an interactive start.
    // Before the window is shown its page area has no size yet: the images
    // are placed again when it shows.
    LayOutWelcomePage(automationStart);
    welcomeLayoutPending_ = earlyShowing_;

    // 21. Information boxes.
    LoadInformationBoxes();

    // The model as it starts; a model restored after an update is the
    // user's unsaved work.
    MarkModelUnchanged();

    // 22. Restore after an update.
    const std::string autosave = textfile::join(transport.programFolder, "autosave.tmp");
    bool restoredAfterUpdate = false;
    if (directShow && textfile::exists(autosave)) {
        // The model is the user's unsaved work, untitled. The saved model is
        // removed only once it was taken over; a failed restore keeps it for
        // the next try, and says why.
        ModelOpening update;
        update.name = "";
        update.unsavedWork = true;
        update.refusedLead = "The model saved before the update was not restored. ";
        if (OpenInputFile(autosave, update) >= 0) {
            filewriter::remove(autosave, filewriter::Guard::Own);
            fileLoaded = true;
            restoredAfterUpdate = true;
        }
        if (startPage >= 0)
            ShowPage(startPage);
    }

    // 22b. A model that a request to end kept is offered back, at an
    // interactive start that restored no model of an update (that one is
    // offered at the next start).
    if (automationMode == 0 && !automationStart && !restoredAfterUpdate && forceClose != 1 && !closing_ &&
        OfferRecoveryCopy())
        fileLoaded = true;

    // 23. Start of work. Without a file (and without an automation start,
    // which built its own model) a new model may start from a template.
    if (forceClose != 1 && !fileLoaded && !automationStart && !closing_) {
        int templates = setting::TemplateMode.FallbackInt();
        SettingInt(setting::TemplateMode, templates);
        if (templates == 1 || templates == 2)
            NewModelFromTemplate(project.structureType, templates == 1 ? 1 : 0);
    }
    // The page a page job of the first call turned to stays.
    if (forceClose != 1 && !fileLoaded && startPage >= 0 && !(automationStart && pageOfCall_ >= 0))
        ShowPage(startPage);
    firstShowingDone_ = true;
    // From here on the window is the user's whenever no call runs.
    automationStartDone_ = true;
    UpdateQuestionMode();
}

void TpaaikkunaFRM::LayOutStructureButtons(bool assistant, int shortSide)
{
    std::vector<int> codes;
    const auto& list = projectData->structureTypeList;
    const int count = std::min<int>(list[0], static_cast<int>(list.size()) - 1);
    for (int i = 1; i <= count; ++i)
        codes.push_back(list[i]);
    const StructureButtonLayout layout = ::LayOutStructureButtons(codes, assistant, shortSide);
    for (const auto& place : layout.places) {
        QToolButton* top = topButtons[place.code];
        QToolButton* left = leftButtons[place.code];
        top->move(place.offset, 5);
        left->move(5, place.offset);
        top->show();
        left->show();
    }
    Panel20->setFixedWidth(layout.barWidth);
}

// ---- Closing -----------------------------------------------------------

void TpaaikkunaFRM::CloseWithoutQuestions()
{
    forceClose = 1;
    pollState = 0;
    close();
}

void TpaaikkunaFRM::CloseAtRequestToEnd()
{
    if (closing_ || !firstShowingStarted_)
        return;
    keepRecoveryCopy_ = true;
    // No caller's wish keeps the window: the request is not the user's close.
    stayMinimised = 0;
    // Also where a question of the close itself is open (the window is in
    // the middle of its close, which then runs without questions once the
    // question is closed): the close goes on as forced.
    CloseWithoutQuestions();
}

bool TpaaikkunaFRM::FormCloseQuery()
{
    QELPUU_data& project = *projectData;
    int& jobRunning = project.automation.automationJobFlags[0];
    int& pass2Pending = project.automation.automationJobFlags[1];
    auto* dialogs = platform::Current().dialogs;
    bool canClose = true;
    bool pass2Asked = false;

    if (jobRunning == 0 && forceClose == 0 && stayMinimised == 0 && dialogs) {
        // Each question that could lose work has Cancel: it, Escape and the
        // box's close button keep the program and the model open.
        // Whichever the answer, the waiting jobs do not save the user's
        // model: the save question follows, as at a close without them.
        bool saveQuestion = true;
        if (pass2Pending == 1) {
            std::string question = Text(407, 3);
            if (project.automationCalls.GetRowCount(11) > 0)
                question += " (" + Text(407, 4) + " " + project.automationCalls.GetRow(11, 1) + ")";
            const int answer = dialogs->AskOrCancel(Text(407, 2), question, platform::AnswerYes);
            if (answer == platform::AnswerCancel) {
                canClose = false;
                saveQuestion = false;
            } else {
                pass2Pending = 0;
                pass2Asked = true;
                RunAutomationCall(2, answer == platform::AnswerYes ? 1 : 2);
                saveQuestion = project.vocabulary.GetRowCount(407) >= 5;
            }
        }
        if (saveQuestion && project.vocabulary.GetRowCount(407) < 5) {
            if (!dialogs->Ask(Text(407, 2), Text(407, 1)))
                canClose = false;
        } else if (saveQuestion) {
            const int answer = dialogs->AskOrCancel(Text(407, 2), Text(407, 5), platform::AnswerYes);
            if (answer == platform::AnswerYes) {
                inputFileSaved = 0;
                Tallenna1Click();
                canClose = inputFileSaved != 0;
            } else {
                canClose = answer == platform::AnswerNo;
            }
        }
        // The exit web page: the close waits 2 s for the timer.
        if (!pass2Asked && canClose && OpenExitPage()) {
            pollState = 999;
            canClose = false;
            if (Timer1)
                Timer1->Start(2000);
        }
    }
    if (forceClose == 1 && pollState != 999)
        canClose = true;
    // A caller's wish to stay minimised keeps the window from a user's
    // close, never from a close without questions.
    if (jobRunning == 0 && stayMinimised == 1 && forceClose == 0)
        canClose = false;
    if (canClose && deleteInstanceFile == 1 && instanceFileWritten) {
        instancefile::RemoveInstanceFile(transport.programFolder, project.instanceNumber);
        instanceFileWritten = false;
    }
    return canClose;
}

void TpaaikkunaFRM::SaveWhatTheCloseSaves(bool keepCopy)
{
    if (keepCopy)
        KeepRecoveryCopy();
    firstcall::SaveProjectList(*projectData, *createdProjects, transport.workerNumber, projectListNotRead_);
}

void TpaaikkunaFRM::FormClose()
{
    SaveWhatTheCloseSaves(keepRecoveryCopy_);
    if (Timer1)
        Timer1->Stop();
}

void TpaaikkunaFRM::SaveAsTheDisplayGoes()
{
    if (closing_ || !firstShowingStarted_)
        return;
    closing_ = true;
    SaveWhatTheCloseSaves(true);
}

void TpaaikkunaFRM::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    FormClose();
    if (closeSaved)
        closeSaved(exitCode_);
    event->accept();
}
