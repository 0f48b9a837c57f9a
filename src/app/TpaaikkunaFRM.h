// The main window of the design program: it owns the project object and
// the project lists for the whole run, interprets the command line, turns
// itself into the configured program when first shown (texts, instance
// number, agreement, settings, a file from the command line or the first
// automation call) and ends the program when it closes.
//
// The pages are a tab widget in the fixed page order of the program (the
// index that setting P661 names); the pages themselves are filled in by
// the page code as it joins.
//
// The handlers are split by topic: TpaaikkunaFRM.cpp builds the window,
// TpaaikkunaFRM_startup.cpp holds the first showing and the close,
// TpaaikkunaFRM_automation.cpp the automation calls and the timer,
// TpaaikkunaFRM_pages.cpp the pages and their texts, TpaaikkunaFRM_menus.cpp
// the menus. The window's state is private; pages and dialogs get classes
// of their own.
#pragma once

#include "AutomationJobs.h"
#include "AutomationRun.h"
#include "AutomationTransport.h"
#include "CommandLine.h"
#include "DataFolderCheck.h"
#include "FirstCall.h"
#include "filewriter.h"
#include "MallinLuonti.h"
#include "LoadPage.h"
#include "PageTree.h"
#include "ProjektiVektori.h"
#include "QELPUU_data.h"
#include "WorkerCopies.h"
#include "ResultFile.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Canvas;
struct CalculationTexts;
struct DesignOutcome;
class QAction;
class QCheckBox;
class QDialog;
class QFont;
class QPdfDocument;
class PdfPreview;
class QTextBrowser;
class QComboBox;
class QListWidget;
class QTextEdit;
class QTreeWidget;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QRadioButton;
class ResultChart;
struct ResultDiagram;
class QTabWidget;
class QTimer;
class QToolButton;

namespace platform {
class Timer;
}

namespace platform {
class PaintBox;
}

class TpaaikkunaFRM : public QMainWindow {
public:
    // Page indexes of PageControl1 (the values of setting P661).
    enum Page {
        WelcomePage = 0,
        StartPage = 1,
        LoadsPage = 2,
        DesignPage = 3,
        StructurePage = 4,
        DiagramsPage = 5,
        ModelPage = 6,
        InputFilePage = 7,
        AccessoriesPage = 8,
        ResultFilePage = 9,
        PageCount = 10
    };
    // The save question before a new model replaces an edited one.
    static constexpr const char* NewModelQuestion = "Save the changes to the model before starting a new model?";

    // arguments: the command line without the program name. The project
    // object is built on the program folder (ProgramFolder(), so
    // VELTRANO_HOME moves it).
    explicit TpaaikkunaFRM(const std::vector<std::string>& arguments, QWidget* parent = nullptr);
    using StartingProject = firstcall::StartingProject;
    // Reads the starting project of these arguments on a thread of its own,
    // in the C locale whatever the program's locale is meanwhile; the
    // program starts it before anything else, the window takes it.
    static std::future<StartingProject> ReadProjectAhead(const std::vector<std::string>& arguments);
    TpaaikkunaFRM(const std::vector<std::string>& arguments, std::future<StartingProject> reading,
                  QWidget* parent = nullptr);
    ~TpaaikkunaFRM() override;
    // An automation start answers a first call that needs no page before it
    // builds its controls (on by default; off, the call runs at the first
    // showing as every other first call does).
    static inline bool answerFirstCallBeforeControls = true;
    // Whether the first call was answered before the controls were built.
    bool FirstCallAnsweredBeforeControls() const { return firstCallEarly_; }

    // ---- Start-up and close (TpaaikkunaFRM_startup.cpp) -------------------
    // The first showing; runs once, from the event loop's first turn after
    // the window was shown.
    void FormShow();
    bool FirstShowingDone() const { return firstShowingDone_; }
    // The first showing runs before the window is shown: an automation
    // start answers its first call (the calling program waits for the
    // answer, and a call that closes the program never lays out or paints
    // a page); an interactive start asks for the terms of use before any
    // of the window is on screen. False when the window closed meanwhile
    // (a closing call, declined terms: it is then not to be shown); true
    // when it is to be shown now.
    bool FirstShowingBeforeShow();
    // Closes the window without questions (a close job, an answer that
    // cannot be written).
    void CloseWithoutQuestions();
    // A request to end the program (SIGTERM, SIGINT, SIGHUP): the window
    // closes without questions, also where a caller keeps it minimised or
    // a box or dialog is open, and a model with changes that no one saved
    // is kept as a recovery copy (KeepRecoveryCopy). Nothing is done before
    // the first showing began (the data folder's box): the program ends
    // after the box.
    void CloseAtRequestToEnd();
    // The display went (its X server ended first, as at the end of a desktop
    // session, or a forwarded display dropped): the window cannot close, but
    // what its close saves needs no display. A model with changes that no
    // one saved is kept as a recovery copy, and the project list is saved,
    // as at a request to end; nothing once the close has saved.
    void SaveAsTheDisplayGoes();
    // The program's exit code: 0, or 2 when an automation answer could not
    // be written and the program ended for that.
    int ExitCode() const { return exitCode_; }
    // True when this is a clipboard automation start that put an answer on
    // the clipboard: the answer is to outlive the program (ClipboardKeeper.h).
    bool KeepsClipboardAnswer() const { return clipboardAnswerWritten_; }
    // Tells the problems of the data folder, checked when the window was
    // made, before the window is shown. True when it is sound; otherwise
    // the problems were told (a box at an interactive start, the answer to
    // the first call in automation) and the program must end.
    bool CheckDataFolderAtStart();
    static constexpr const char* DataFolderCaption = "Veltrano: damaged data folder";

    // ---- Pages (TpaaikkunaFRM_pages.cpp) ----------------------------------
    // The hint text of the application: "MAT_SELECTION" is the material
    // box's hint and shows no text; any other goes to status panel 2.
    void ApplicationHint(const std::string& hint);
    // Every control's hint (its tooltip) is also its status tip, which the
    // window hands to ApplicationHint while the pointer is over it; a
    // control with a status tip of its own keeps that.
    void ShowHintsInTheStatusBar();
    // Every text of the window from the vocabulary.
    void ApplyLanguageTexts();
    // The start page after a change of model or structure type.
    void RefreshStartPage();
    // The buttons of the structure page's button panel by its width.
    void Panel4Resize();

    // ---- Design page and design runs (TpaaikkunaFRM_design.cpp) ----------
    // The design run of the open project for the situations ticked on the
    // page: tree, light, total, error and note boxes. Returns 1 when all
    // passed; a call while a run or a page fill is under way is refused and
    // returns 1 with the total zeroed.
    int RunDesignCalculation();
    // Refills the design page from the project and ends in one design run,
    // whose answer it returns.
    int RefreshDesignPage();
    // The page the user turned to (the tab widget's change).
    void PageControl1Change();
    // The structure-type box of the start page: a new type asks before the
    // model starts anew; No selects the type in force again.
    void MitaLasketaanCBChange();
    void FillSectionShapeBox();
    void UpdateMenusForStructureType();
    void UpdateProfileStatusText();
    // Refills the section property list of the current profile; the list
    // and the section picture show when it has lines.
    void ShowSectionProperties();
    void UpdateResultTabVisibility();
    void ApplySpacingInput();
    void Panel17Resize();
    // Design runs started and refused since the window was built.
    struct DesignRunCount {
        int started = 0;
        int refused = 0;
    };
    const DesignRunCount& DesignRuns() const { return designRuns_; }
    // Page handlers (sender false: called by another handler, not by the user).
    void MuotoCB_mitoitusChange();
    void MateriaaliCB_mitoitusChange();
    void KosteusL_mitoitusChange();
    void RCluokka_mitoitusChange();
    void PLlistaCB_mitoitusChange();
    // Chooses another rectangle-section library file; a file that cannot be
    // read leaves the library in use as it was.
    void PLkirjastoBTN_mitoitusClick();
    void KylmaCheckClick(bool sender);
    void FireCheckClick(bool sender);
    void JannitysCheckClick(bool sender);
    void FireJannitysCheckClick(bool sender);
    void NurjahdusCheckClick(bool sender);
    void FireNurjahdusCheckClick(bool sender);
    void KiepahdusCheckClick(bool sender);
    void FireKiepahdusCheckClick(bool sender);
    void SiirtymaCheckClick(bool sender);
    void FireSiirtymaCheckClick(bool sender);
    void VarahtelyCheckClick(bool sender);
    void SlsCheckClick(bool sender);
    void FireSlsCheckClick(bool sender);
    void InfoOnOffBTNClick();
    void KaikkiAukiBTNClick();
    void KaikkiKiinniBTNClick();

    // ---- Searches and steps of the design page (TpaaikkunaFRM_search.cpp) --
    void SeuraavaBTN_mitoitusClick();
    void EdellinenBTN_mitoitusClick();
    void EtsiBTN_mitoitusClick();
    void EtsiBTN_mitoitus2Click();
    void EtsiBTN_mitoitus3Click();
    void SpacingDownClick();
    void SpacingUpClick();
    void EtsiBTN_jannevaliClick();
    void JannevaliDownClick();
    void JannevaliUpClick();
    // Runs designs from row start of the profile list on until one passes.
    void FindNextSuitableProfile(int start);

    // ---- Automation (TpaaikkunaFRM_automation.cpp) -------------------------
    // Runs the job list of the call table (pass 1 or 2).
    void RunAutomationCall(int pass, int answerCode);

    // ---- Input files, projects, templates (TpaaikkunaFRM_files.cpp) -------
    // Menu File: Save (Save as for an untitled model), Save as, Open, New
    // model, Change project.
    void Tallenna1Click();
    void Tallennanimell1Click();
    void Avaa1Click();
    void Uusimalli1Click();
    void Vaihdaprojektia1Click();
    // New project: a project.prj chosen in a save dialog, created empty and
    // made active, then a new model (no menu item shows it).
    void Luouusiprojekti1Click();
    // How a model file comes in at the window (OpenInputFile).
    struct ModelOpening {
        // The name the model takes: none given, the file's own (File > Open,
        // a file named at the start); else the name given, "" for an
        // untitled model (the model kept before an update), or the file a
        // recovery copy came from.
        std::optional<std::string> name;
        // The model is the user's unsaved work (a recovery copy, the model
        // kept before an update): it does not count as unchanged.
        bool unsavedWork = false;
        // What the box of a refused file says first ("" nothing).
        std::string refusedLead;
    };
    // Opens an input file as the model: the one way a model file comes in
    // at the window (File > Open, a file named at the start, the model kept
    // before an update, a recovery copy). A refused file changes nothing
    // and is told (in a box; on the error output where boxes are hidden);
    // one read with a remark is told; the model then shows under its name,
    // and a section its library now gives otherwise than the file saved it
    // is told. Returns the reader's code.
    int OpenInputFile(const std::string& path, const ModelOpening& how);
    int OpenInputFile(const std::string& path);
    // The caption "title - path" (the title alone without a name).
    void UpdateCaption(const std::string* name);
    // Returns the project to the default model of the structure type.
    void ResetModel();
    // The project's part of ResetModel, and the pages and caption after it.
    void ResetProjectModel();
    void ShowResetModel();
    // A new model by the template mode (P501); type for the template
    // window, skip 1: mode 1 takes the default template without the window.
    void NewModelFromTemplate(int type, int skip);
    // The project box from the project list; loads the active project file.
    void RefreshProjectCombo();
    void ProjectFolderCBChange();
    // Rewrites the active project's file from the site and client texts.
    void SaveProjectFile();
    // Makes the folder of path (a saved input file) the active project: ""
    // when it is, else why not (TakeProjectFile), which is also told as
    // TellProjectNotChanged tells it.
    std::string AddFileToProject(const std::string& path);
    const ProjektiVektori& ProjectFile() const { return *projectFile; }
    const LuodutProjektitVektori& ProjectList() const { return *createdProjects; }
    int InputFileSaved() const { return inputFileSaved; }
    // True when the model differs from what it was when it was last opened,
    // saved or made: what its input file would hold, compared line by line.
    bool ModelChanged() const;
    // True when the model holds work that would be lost at an end without
    // questions: it changed (ModelChanged) and, where calls ran, differs
    // from what the last call left too (a call's model is its caller's);
    // never while a call runs.
    bool HoldsUnsavedWork() const;
    // The text of the result-file page for jobs 31, 32 and 1031, in the
    // format the file's extension asks for (".txt" plain, ".rtf" rich
    // text). The result-file page sets it when the window is built.
    std::function<std::vector<std::string>(const std::string& extension)> resultFileText;
    // The template window: the chosen template's path, or "" when none was
    // chosen. The program sets the templates window; a window without
    // one (as in tests) chooses nothing.
    std::function<std::string(int type)> chooseTemplate;
    // Told once the window's own close has saved what it saves (the
    // instance file removed, the project list saved), with ExitCode(): the
    // windows are taken down after it.
    std::function<void(int exitCode)> closeSaved;

    // ---- Result-file page (TpaaikkunaFRM_resultfile.cpp) -----------------
    // Builds the result files of the fire and the normal design and shows
    // them on the result-file page: a situation's tab only when its text
    // was built.
    void BuildResultTexts();
    // What a result file of the member holds: the texts of the situations
    // it is designed for (normal design first, then fire design) as the
    // last BuildResultTexts left them; without either, the design section.
    // Plain lines, or one rich text (without its last line end).
    std::vector<std::string> ResultFileContent(bool richText);
    // The texts of the last build, by situation.
    const ResultEditSet& ColdResultFile() const { return coldResultFile_; }
    const ResultEditSet& FireResultFile() const { return fireResultFile_; }

    // ---- Result-file page: format, sections, saving, printing
    //      (TpaaikkunaFRM_print.cpp) -----------------------------------------
    void TallennaFormatCBChange();
    void TulosPrintCLBClickCheck();
    void TulosFontBTNClick();
    // Saves the result file: rich or plain text (P503 = 1), else a PDF report.
    void TallennaTulosBTNClick();
    // Preview and print by P502: 1 outside previewer, 2 PDF report, 3 the
    // PDF report shown on the page.
    void EsikatseluBTNClick();
    // Hands the result file to the report generator (value 1 print, 0
    // preview) and starts it; false with a message when it could not.
    // openFlag: whether the generator opens the PDF it made (below 0: as value).
    bool StartReportGenerator(const std::string* pdfName, int value, int openFlag = -1);
    // "Make PDF report" waits for the report the generator is making, then
    // opens it with the desktop's program; where the desktop cannot open it,
    // a message names the file and its folder and the page shows the report.
    // True while the tick was its own.
    bool ReportOpenTick();
    // The end of that message: the report is on the result file page, and
    // the general setting (as the settings window names it) that shows
    // every report there.
    std::string ReportShownHereNote() const;
    bool ReportPending() const { return !pendingReport_.empty(); }
    bool StartPreviewer();
    void ShowPreviewPlaceholder();
    // One step of the page's PDF preview; false when the tick is free for
    // polling or the close.
    bool PreviewTick();
    int PreviewState() const { return previewState; }
    std::string PreviewPdfPath() const;
    // The font dialog; true with the chosen font. Tests replace it.
    std::function<bool(QFont& font)> chooseFont;
    // How long the preview waits for the report generator's PDF.
    long long previewTimeoutMs = 120000;
    QLabel* TallennaFormatL = nullptr;
    QComboBox* TallennaFormatCB = nullptr;
    QListWidget* TulosPrintCLB = nullptr;
    QPushButton *EsikatseluBTN = nullptr, *TallennaTulosBTN = nullptr, *ProjektiInfoBTN = nullptr,
                *TulosFontBTN = nullptr;
    QWidget* PDFpreviewTAB = nullptr;
    // The document of the PDF view (nullptr until the page first showed a PDF).
    QPdfDocument* PreviewDocument() const;
    // The results page's listing of every load combination the analysis
    // makes, saved in the program folder and opened.
    void Lisatulos1SBTNClick();
    QPushButton* Lisatulos1SBTN = nullptr;
    // The pictures of the start, structure, loads and results pages, to the
    // clipboard or a file (".bmp" bitmap, ".png", any other name SVG), at
    // the paint box's size fitted to the figure. True when done.
    enum PictureFigure { StartFigure, StructureFigure, LoadsFigure, ResultFigure, AccessoriesFigure };
    bool ExportPicture(PictureFigure figure, bool toFile);
    // The calculation-model page's buttons 2-7 (trace mode): the material
    // script's log and variables, the data files read again, the hole and
    // the bearing traces, the vibration variables, the traces emptied.
    void ModelPageTool(int button);
    QPushButton* modelToolButtons[6] = {};
    // The texts of the last frame analysis: the frame model, the per-ply
    // model and the solver's messages (which the tools and the combination
    // listing replace with their own lines).
    QPlainTextEdit* InputMemo = nullptr;
    QPlainTextEdit* InputMemoClips = nullptr;
    QPlainTextEdit* OutputMemo = nullptr;
    void ShowCalculationTexts(const CalculationTexts& texts);

    // ---- Menus (TpaaikkunaFRM_menus.cpp) ----------------------------------
    // Menu File, Quit: asks the window to close.
    void Lopeta1Click();

    // ---- Page handlers (TpaaikkunaFRM_handlers.cpp) -----------------------
    // Structure page.
    void LisaaNappi_rakenneClick();
    void MuutaNappi_rakenneClick();
    void PoistaNappi_rakenneClick();
    void GeometriaPuuDblClick();
    void GeometriaPuuChange();
    void PaintBox1MouseMove(int x, int y);
    void PaintBox1Click();
    void PaintBox1DblClick();
    void TrackBar1Change(int position);
    // Loads page.
    void LisaaNappi_kuormaClick();
    void MuutaNappi_kuormaClick();
    void PoistaNappi_kuormaClick();
    void KuormaPuuDblClick();
    void KuormaPuuChange();
    void PaintBox2MouseMove(int x, int y);
    void PaintBox2Click();
    void PaintBox2DblClick();
    void CBktapauksetChange(int index);
    void ShowLoadsOfKind(int kind, bool shown);  // 0 point, 1 line, 2 area
    void PikaKuorma1BTNClick();
    void PikaKuorma2BTNClick();
    void PikaKuorma2bBTNClick();
    // Start page: the model tree and figure, the wizard button.
    void LisaaNappi_modelClick();
    void MuutaNappi_modelClick();
    void PoistaNappi_modelClick();
    void ModelPuuDblClick();
    void ModelPuuChange();
    void PaintBox4MouseMove(int x, int y);
    void PaintBox4Click();
    void PaintBox4DblClick();
    void PikaRakenne1BTNClick();
    // The structure-type buttons: code 1..6 of the top bar (Rakenne1BTN ...
    // Rakenne2cBTN); a left-column button sets its twin down and runs it.
    void StructureButtonClick(int code);
    void LeftStructureButtonClick(int code);
    // Opens the quick-structure wizard (kind 1..4 a new member, + 10 the
    // current one) on a page or generator group and rebuilds the member
    // after OK.
    void StartQuickStructureWizard(int kind, int value);
    // Starts the assistant program of vocabulary group 14, 16, 17 or 18.
    void StartAssistantProgram(int group);
    // The window handed over to an assistant program (mode 5, job 605): the
    // page area, its background and the structure buttons hidden, the main
    // menus disabled. What was shown or enabled then is remembered, and
    // taking the window back (job 606) gives back exactly that.
    void HandOverWindow();
    void TakeBackWindow();

    // ---- Accessories page (TpaaikkunaFRM_accessories.cpp) -----------------
    void RefreshAccessoriesPage();
    void LiittimetPuuChange();
    // A click picks a support or chooses a hanger; a double click or Enter
    // on a support asks to turn it into a joist-hanger support or back.
    void LiittimetPuuClick();
    void LiittimetPuuActivate();
    int SupportTurnQuestion(int support, int& row) const;
    const TreeNode* PickedSupportTreeNode();
    void KirjastoBTN_kiinnikeClick();
    void HangerSortingCBChange(int index);
    void HangerInfoBTNClick();
    void LinkToHangerDBClick();
    void Hangers1Click();
    void PaintBox3MouseMove(int x, int y);
    void ShowHangerPicture(int first, int panels, int picture);

    // ---- Menu commands (TpaaikkunaFRM_menus.cpp) ---------------------------
    void LibraryWindowClick(const std::string& item);
    void FEMasetukset1Click();
    void Generalsettings1Click();
    void JannAseBTNClick();
    void ProjektiInfoBTNClick();
    void VeltranohelpClick();
    void Designassistant1Click();
    void Projectmanager1Click();

    // ---- Layout (TpaaikkunaFRM_layout.cpp) ---------------------------------
    void Panel9Resize();
    void Panel46Resize();
    void Panel50Resize();
    void Panel37Resize();
    void Panel52Resize();
    void Panel53Resize();
    void Panel55Resize();
    // The results header of the design page: its axis picture shows only
    // with room beside the total's text (also after that text changed).
    void Panel30Resize();
    void Panel1Resize();
    void StatusBar1Resize();
    void FormResize();
    void ShowMaterialInfoPicture(int show);

    // ---- Windows of other parts of the program ------------------------------
    // Each is opened through a hook, so that the window can be built
    // without them and tests can script them. An empty hook does nothing.
    // The quick-structure wizard (TPikarakenneFRM(owner, project, kind,
    // result, load set)): kind 1..4 a new member, + 10 the current one;
    // value the load set to open (the page, or the generator group of a
    // generated load). True for OK. Shows the wizard unless replaced.
    std::function<bool(int kind, int value)> openQuickStructureWizard;
    // The library windows by menu item: TProfiilitFRM (mode 0 I-joists, 2
    // tapered beams), TLaattaPalkkiFRM (1..3), TLiimapalkkiFRM (1, 2).
    std::function<void(const std::string& window, int mode)> openLibraryWindow;
    // The accessories page's tree and figure: the supports with their hanger
    // candidates (filled in by default from the project), the selected
    // support's number (0 none) and candidate row (-999 none).
    std::function<void(TreeModel& tree, QELPUU_data& project)> fillSupportTree;
    std::function<int(const TreeModel& tree)> selectedSupportNumber;
    std::function<int(const TreeModel& tree)> selectedConnectorIndex;
    std::function<void(Canvas& canvas, int width, int height, QELPUU_data& project)> paintSupportPage;
    // The dialogs of the structure, model and loads pages (tests script them).
    std::unique_ptr<PageDialogOpener> pageDialogs;
    std::unique_ptr<LoadDialogOpener> loadDialogs;
    void SetPollState(int state) { pollState = state; }
    int PictureZoom() const { return pictureZoom; }
    // ---- Welcome page, web pages, About, update (TpaaikkunaFRM_welcome.cpp) --
    // Shows the page in the welcome browser: a file of the data folder is
    // shown itself, a web address as a link the user may follow (no web
    // page is fetched by the program). Modes 1 and 2 add the query that
    // names user, computer and software.
    void OpenWebPage(const std::string& address, int mode);
    // The action of a welcome image (group 123 or 133, row).
    void OpenWelcomeLink(int group, int row);
    // Menu Help: About, and the update command (hidden: no updater here).
    void About1Click();
    void Checkupdates1Click();
    // The desktop session ends: the program ends, even when an automation
    // caller keeps it minimised.
    void SessionEnding();
    // The address the welcome browser was last given (with its query).
    const std::string& LastWebAddress() const { return lastWebAddress_; }
    int StayMinimised() const { return stayMinimised; }
    void SetStayMinimised(int on) { stayMinimised = on; }
    int PollState() const { return pollState; }
    // Answer "VELTRANO STARTED" to each call taken by polling (off while an
    // assistant program holds the handshake).
    void SetAnswerStartedOnPoll(int on)
    {
        answerStartedOnPoll = on;
        if (automation)
            automation->answerStartedOnPoll = on == 1;
    }
    // Shows a modal window of the main window (About); tests replace it.
    std::function<void(QDialog&)> showModal;
    // The program's own executable (worker copies and the updater's
    // argument); the running program's file unless set.
    std::string ownExecutable;
    const WorkerCopies& Workers() const { return workers_; }
    WorkerCopies& Workers() { return workers_; }
    // Result-text font size (P591; 0 when not set) and the colours of the
    // splitters and frame panels as red + 256 green + 65536 blue.
    int ResultFontSize() const { return resultFontSize_; }
    unsigned SplitterColour() const { return splitterColour_; }
    unsigned FramePanelColour() const { return framePanelColour_; }
    QWidget* Panel62 = nullptr;  // welcome images
    QLabel* WelcomeImages[15] = {};
    QTextBrowser* CppWebBrowser1 = nullptr;
    QPushButton* WelcomeBackBTN = nullptr;  // back to the page before a followed link
    QWidget* Panel40 = nullptr;  // hanger information
    QWidget* Panel75 = nullptr;  // zoom information
    QWidget* Panel77 = nullptr;  // hole and cutting information
    QTextEdit* HangerInfo2RE = nullptr;
    QTextEdit* ZoomInfoRE = nullptr;
    QTextEdit* CutHoleInfoRE = nullptr;

    // ---- Read access to the window's state ---------------------------------
    QELPUU_data& Project() const { return *projectData; }
    int ForceClose() const { return forceClose; }
    bool FileLoaded() const { return fileLoaded; }
    const std::string& ShownInputFileName() const { return shownInputFileName; }
    const std::string& CommandArg1() const { return commandArg1; }

    // Asked at an interactive start when the data subfolder lists an
    // agreement; true when the user accepts. The default shows TLicenseFRM;
    // tests replace it.
    std::function<bool()> askAgreement;
    // Counts the times the agreement was asked for.
    int agreementShown = 0;

    // ---- Controls, named as the form names them -------------------------
    QTabWidget* PageControl1 = nullptr;
    QWidget* pages[PageCount] = {};
    QPlainTextEdit* LahtotiedostoMEMO = nullptr;
    // The most lines the memo shows of an input file or a call (a real one
    // has some hundreds): a text of millions of lines never holds the
    // window for minutes while it is laid out.
    static constexpr std::size_t MemoLinesShown = 10000;
    QLabel* statusPanels[3] = {};
    QLabel* Label1 = nullptr;
    QComboBox* MitaLasketaanCB = nullptr;
    QWidget* Panel1 = nullptr;   // top bar
    QWidget* Panel41 = nullptr;  // logo
    QLabel* Image1 = nullptr;
    QWidget* Panel20 = nullptr;  // structure-type buttons of the top bar
    QComboBox* ProjectFolderCB = nullptr;  // project box of the top bar
    QLabel* ProjectL = nullptr;            // its label
    QLabel* NormiL = nullptr;              // the design code in force
    // The titles of the structure, loads and design pages, and the caption
    // of the diagrams page's member picture.
    QLabel* MainTitles[3] = {};
    QLabel* TuloskuvaTabSheet = nullptr;
    // The axis pictures of the start, result-file, structure and loads
    // pages and of the design page's results header (Image2 to Image6),
    // and the background pictures TaustaKuva1 to TaustaKuva8 of the top
    // bar, the button panels, the page area, the left column and the
    // structure buttons' bar; all shown only when the data folder has them.
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Image5 = nullptr;
    QLabel* Image6 = nullptr;
    QLabel* TaustaKuva[8] = {};
    QWidget* Panel61 = nullptr;  // left column with its structure-type buttons
    // Structure-type buttons by code (0 the design assistant, 1..6 the
    // codes): top bar Rakenne0BTN, Rakenne1BTN, Rakenne2BTN, Rakenne3BTN,
    // Rakenne4BTN, Rakenne2bBTN, Rakenne2cBTN; left column Rakenne100BTN ...
    QToolButton* topButtons[7] = {};
    QToolButton* leftButtons[7] = {};
    QWidget* Panel4 = nullptr;
    QPushButton* LisaaNappi_rakenne = nullptr;
    QPushButton* PoistaNappi_rakenne = nullptr;
    QPushButton* MuutaNappi_rakenne = nullptr;
    // Start page: the model tree (member, supports, lateral supports,
    // hinges) and the member figure.
    QTreeWidget* MalliPuu = nullptr;
    platform::PaintBox* MalliKuva = nullptr;
    // Structure page: the tree of holes, notches and user points, the
    // member figure and its zoom view.
    QTreeWidget* GeometriaPuu = nullptr;
    platform::PaintBox* GeometriaKuva = nullptr;
    platform::PaintBox* ZoomKuva = nullptr;
    // The trees the page functions fill; the widgets above mirror them.
    TreeModel modelTree;
    TreeModel geometryTree;
    // A page tree in its widget, with the skin's pictures when the data
    // folder has them: the structure page's from the hole icons, the model
    // and supports trees' from the structure icons; else the drawn ones.
    void MirrorPageTree(const TreeModel& tree, QTreeWidget* widget, bool geometry);
    std::vector<QIcon> holeSkin;
    std::vector<QIcon> structureSkin;
    // Loads page: the load case shown, the tree of the shown cases' loads
    // and the member with its loads.
    QComboBox* KuormaCB = nullptr;
    QTreeWidget* KuormaPuu = nullptr;
    platform::PaintBox* KuormaKuva = nullptr;
    TreeModel loadTree;
    // Loads page: buttons, show switches, quick-load buttons, pointer text.
    QWidget* Panel9 = nullptr;
    QPushButton *LisaaNappi_kuorma = nullptr, *PoistaNappi_kuorma = nullptr, *MuutaNappi_kuorma = nullptr;
    QToolButton *SBpistekuormatONOFF = nullptr, *SBviivakuormatONOFF = nullptr, *SBpintakuormatONOFF = nullptr;
    QWidget* Panel50 = nullptr;
    QPushButton *PikaKuorma1BTN = nullptr, *PikaKuorma2BTN = nullptr, *PikaKuorma2bBTN = nullptr;
    QLabel* Panel14 = nullptr;
    // Structure page: zoom of the detail view and pointer text.
    QSlider* TrackBar1 = nullptr;
    QLabel* Panel13 = nullptr;
    // Start page: the model tree's buttons and the wizard button.
    QWidget* Panel45 = nullptr;
    QWidget* Panel46 = nullptr;
    // Start page: the pointer's position over the member figure.
    QLabel* MalliKoordinaatit = nullptr;
    QPushButton *LisaaNappi_model = nullptr, *PoistaNappi_model = nullptr, *MuutaNappi_model = nullptr;
    QPushButton* PikaRakenne1BTN = nullptr;
    // Accessories page.
    QWidget* Panel37 = nullptr;
    QPushButton* KirjastoBTN_kiinnike = nullptr;
    QComboBox* HangerSortingCB = nullptr;
    QTreeWidget* LiittimetPuu = nullptr;
    TreeModel supportTree;
    QWidget* Panel52 = nullptr;
    QPushButton* HangerInfoBTN = nullptr;
    QWidget* Panel53 = nullptr;
    QPushButton* LinkToHangerDB = nullptr;
    QWidget* Panel42 = nullptr;
    platform::PaintBox* PaintBox3 = nullptr;
    QLabel* KuvaImage = nullptr;
    // The polling indicator of the top bar (its picture Image7 blinks while
    // the window polls) and the page area's panels.
    QLabel* Panel59 = nullptr;
    QLabel* Image7 = nullptr;
    QWidget* Panel55 = nullptr;
    QWidget* Panel60 = nullptr;
    // The page area's own caption, in its middle: seen only while the pages
    // (Panel60) are handed over to an assistant program.
    QLabel* Panel55Caption = nullptr;
    // Design page: the material picture under the material box.
    QWidget* MaterialInfoPanel = nullptr;
    QLabel* MaterialInfoImage = nullptr;
    QMenu* Tietokannat1 = nullptr;
    QMenu* Asetukset1 = nullptr;
    // Diagrams page: the result kind and its item, the chart (Panel24) with
    // the value-table switch (Panel29), the picture (Panel23) and the value
    // table beside them (Panel25).
    QLabel* TuloksenlajiL = nullptr;
    QLabel* KYorKTnL = nullptr;
    QComboBox* TuloslajiCB = nullptr;
    QComboBox* KTorKYCB = nullptr;
    QWidget* Panel23 = nullptr;
    QWidget* Panel24 = nullptr;
    QWidget* Panel25 = nullptr;
    QWidget* Panel29 = nullptr;
    // The chart, made the first time the page shows a diagram (its library
    // is loaded then); nullptr before, or when the library is missing.
    ResultChart* KayratChart = nullptr;
    platform::PaintBox* TuloskuvaPB = nullptr;
    QTextEdit* TulosTaulukkoRE = nullptr;
    QRadioButton* TulosMaksimiRB = nullptr;
    QRadioButton* TulosAllRB = nullptr;
    QMenu* Tiedosto1 = nullptr;
    QMenu* Ohje1 = nullptr;
    QAction* Vaihdaprojektia1 = nullptr;
    QAction* Uusimalli1 = nullptr;
    QAction* Avaa1 = nullptr;
    QAction* Tallenna1 = nullptr;
    QAction* Tallennanimell1 = nullptr;
    QAction* Lopeta1 = nullptr;
    QAction* Veltranohelp = nullptr;
    QAction* About = nullptr;
    // Design page.
    QWidget* Panel17 = nullptr;  // section panel
    QWidget* Panel30 = nullptr;  // results header
    QWidget* Panel33 = nullptr;  // results body
    QWidget* Panel64 = nullptr;  // fire design block
    QComboBox* MuotoCB_mitoitus = nullptr;
    QComboBox* MateriaaliCB_mitoitus = nullptr;
    QComboBox* KosteusL_mitoitus = nullptr;
    QComboBox* RCluokka_mitoitus = nullptr;
    QComboBox* PLlistaCB_mitoitus = nullptr;
    QComboBox* KjakoCB_mitoitus = nullptr;
    QLabel* Label1_mitoitus = nullptr;
    QLabel* Label2_mitoitus = nullptr;
    QLabel* Label3_mitoitus = nullptr;
    QLabel* Label4_mitoitus = nullptr;
    QLabel* Label5_mitoitus = nullptr;
    QLabel* Label6_mitoitus = nullptr;
    QLabel* Label3 = nullptr;  // spacing label
    QPushButton* PLkirjastoBTN_mitoitus = nullptr;
    QPushButton* PLbtn_mitoitus = nullptr;
    QListWidget* PLtiedot_mitoitus = nullptr;
    QWidget* ProfKuvaPanel2 = nullptr;
    QCheckBox *KylmaCheck = nullptr, *JannitysCheck = nullptr, *NurjahdusCheck = nullptr, *KiepahdusCheck = nullptr,
              *SiirtymaCheck = nullptr, *VarahtelyCheck = nullptr, *SlsCheck = nullptr;
    QCheckBox *FireCheck = nullptr, *FireJannitysCheck = nullptr, *FireNurjahdusCheck = nullptr,
              *FireKiepahdusCheck = nullptr, *FireSiirtymaCheck = nullptr, *FireSlsCheck = nullptr;
    QPushButton *KylmaAseBTN = nullptr, *JannAseBTN = nullptr, *NurjAseBTN = nullptr, *KiepAseBTN = nullptr,
                *SiirAseBTN = nullptr, *VarahtelyAseBTN = nullptr;
    QPushButton *PaloAseBTN = nullptr, *FireJannAseBTN = nullptr, *FireNurjAseBTN = nullptr,
                *FireKiepAseBTN = nullptr, *FireSiirAseBTN = nullptr;
    QPushButton *EtsiBTN_mitoitus = nullptr, *EtsiBTN_mitoitus2 = nullptr, *EdellinenBTN_mitoitus = nullptr,
                *SeuraavaBTN_mitoitus = nullptr, *EtsiBTN_mitoitus3 = nullptr, *SpacingDown = nullptr,
                *SpacingUp = nullptr, *JannevaliDown = nullptr, *EtsiBTN_jannevali = nullptr,
                *JannevaliUp = nullptr;
    QToolButton *InfoOnOffBTN = nullptr, *KaikkiAukiBTN = nullptr, *KaikkiKiinniBTN = nullptr;
    QLabel* TotalKALabel = nullptr;
    QLabel* TotalValoImage = nullptr;
    QTreeWidget* MitoitusTulokset = nullptr;
    QTextEdit* REodota = nullptr;
    QTextEdit* MitoitusErrorsRE = nullptr;
    QTextEdit* MitoitusHuomiotRE = nullptr;
    QTextEdit* DesignInfo2RE = nullptr;
    // Result-file page: the normal and fire design's texts on their tabs.
    QTabWidget* PageControl3 = nullptr;
    QWidget* ColdPrintoutTAB = nullptr;
    QWidget* FirePrintoutTAB = nullptr;
    QTextEdit* TulosRichEditAll = nullptr;
    QTextEdit* FireTulosRichEditAll = nullptr;
    // Every menu item and separator by its name.
    std::map<std::string, QAction*> menuItems;
    std::unique_ptr<platform::Timer> Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TpaaikkunaFRM.cpp
    void BuildControls();
    std::string Text(int group, int row) const;
    bool SettingInt(int number, int& value) const;
    static QString Qs(const std::string& text);

    // TpaaikkunaFRM_startup.cpp
    // Shows and places the structure-type buttons by the offered types;
    // shortSide is the buttons' size along the bar (P563).
    void LayOutStructureButtons(bool assistant, int shortSide);
    // The close query: whether the window may close now.
    bool FormCloseQuery();
    // Saves the project list and lets the window go.
    void FormClose();
    // What the close saves (a recovery copy where keepCopy and the model
    // holds unsaved work, the project list), with no display needed.
    void SaveWhatTheCloseSaves(bool keepCopy);

    // TpaaikkunaFRM_automation.cpp
    void WireAutomation();
    // Boxes and file dialogs stay hidden (answered by their defaults) while
    // an automation call runs and while an automation start is under way;
    // the rest of the time the window is the user's and asks.
    void UpdateQuestionMode();
    // Shows the poll indicator lit, or hides it.
    void ShowPollIndicator(bool shown);
    // The clipboard of the automation transport and its format (P511).
    void PrepareTransport();
    void StartAutomation();
    // Takes the project read ahead and makes the model generator.
    void TakeStartingProject(StartingProject starting);
    // An automation start in file mode: reads the first call and, when every
    // job of it works on the model alone (no page, window or polling job),
    // sets the project up as the first showing does and runs the call, so
    // that the caller has its answer before the controls are built. Any
    // other call is left to the first showing.
    void AnswerFirstCallEarly();
    // The project's part of the first showing: instance number, start
    // structure type, project list, fire design switched off by P581, and
    // the default model.
    void SetUpProjectForFirstShowing();
    // The first call: the one handed over by the program that started this
    // one, else read from the transport (ReadAutomationCall's result).
    int ReadFirstCall(std::vector<std::string>& call);
    // Takes an instance number and writes its instance file (unless the
    // instance file is not to be managed).
    void TakeInstanceNumber();
    // Whether the call file of the next call is there (file mode only).
    bool FirstCallFileWaiting() const;
    void Timer1Timer();

    // TpaaikkunaFRM_skin.cpp
    void BuildTitlesAndPictures();
    void ApplyTitleTexts();
    // P561 = 0 hides the project box and its label.
    void ApplyProjectSelectorSetting();
    void LoadAxisAndBackgroundPictures();

    // TpaaikkunaFRM_welcome.cpp
    void BuildWelcomePage();
    void ApplyResultFontSize();
    void ApplyFrameColours();
    // The structure buttons' glyphs and the page tabs' images of the data
    // folder's "modules" folder.
    void ApplySkinPictures();
    void LayOutWelcomePage(bool automationStart);
    // Opens the start page named by the vocabulary (123/1) in the welcome page.
    void OpenStartPage();
    // Places the welcome images by the size of the page area; true when the
    // data folder has a welcome page, so that its tab is shown.
    bool PlaceWelcomeImages();
    void LoadInformationBoxes();
    void WireWorkers();
    // The close query's exit web page: true when it was opened (the close
    // then waits 2 s for the timer).
    bool OpenExitPage();
    void ShowLocalPage(const std::string& path);
    void WelcomeLinkClicked(const std::string& link);
    std::string lastWebAddress_;
    int resultFontSize_ = 0;
    unsigned splitterColour_ = 0;
    unsigned framePanelColour_ = 0;
    WorkerCopies workers_;
    // The clipboard text of the last accepted call, and of the last read:
    // a call is taken from the clipboard only when it changed since.
    std::string lastAcceptedClipboard_;
    std::string lastReadClipboard_;
    bool clipboardWrittenSinceRead_ = false;
    bool clipboardAnswerWritten_ = false;

    // TpaaikkunaFRM_pages.cpp
    void ShowPage(int index);
    void ShowMemo();

    // TpaaikkunaFRM_results.cpp
    void BuildDiagramsPage();
    // The diagrams page's chart, made (and its library loaded) at the first
    // call; nullptr when the library is missing, which the page then tells.
    ResultChart* DiagramChart();
    // Shows the diagram on the chart and its value table.
    void ShowDiagram(const ResultDiagram& diagram);
    void ApplyDiagramsPageTexts();

    // TpaaikkunaFRM_design.cpp
    void BuildDesignPage();
    void WireDesignPage();
    void ApplyDesignPageTexts();
    void SetFamilyControls(int family);
    void ShowMemberFamily();
    void ShowLight(bool passed);
    // TpaaikkunaFRM_search.cpp
    void WireSearchButtons();
    // One design run of a search or step; the guards must be open. A
    // search's trial (verdictOnly) only answers pass or fail: it builds and
    // shows no tree, the search's last run shows the answer.
    int SearchRun(bool verdictOnly = false);
    // The verdict-only run of the page's situations (SearchRun's trial),
    // which stops at the first situation that fails.
    int SearchTrialRun();
    // The headless design run of the situations ticked on the page;
    // analysisFailed tells a situation whose frame analysis failed.
    DesignOutcome PageDesignRun(bool verdictOnly, bool& analysisFailed);
    // A search's runs: verdict-only trials, a full run at its answer. When
    // blocking is given it receives what failed (FailingSituations) in the
    // last trial that failed (lastTrial) or in the first full run that
    // failed (the run at a search's bound).
    designsearch::SearchRuns SearchRuns(std::string* blocking = nullptr, bool lastTrial = false);
    void BeginSearchDisplay(const std::string& text);
    void EndSearchDisplay();
    // A search's message box, outside automation only; why (when not empty)
    // follows the text.
    void SearchMessage(int group, int textRow, int captionRow, const std::string& why = "");
    void RefreshSectionList();
    // Selects a profile row with the guards closed.
    void SelectProfileRow(int row);
    void StepAndRun(bool changed);
    // Tells in a box what a rebuild of the model could not keep of the
    // member's section (QELPUU_data::sectionNotices), what an opened file
    // named that the data folder does not give (dataFolderNotices) and
    // what it holds otherwise than the program writes it
    // (inputFileNotices), and empties the lists.
    void TellSectionNotices();
    // A settings window's button: enabled exactly when its rule holds.
    void EnableSettingsButton(QPushButton* button, bool rule);
    // The check boxes and settings buttons of one design situation on the
    // design page (the normal one has the vibration box, the fire one not),
    // and what a click on each of its boxes does.
    struct SituationBoxes {
        MitoitusAsetukset& settings;
        QCheckBox *situation, *uls, *buckling, *lateralBuckling, *sls, *deflection, *vibration;
        QPushButton *situationButton, *ulsButton, *bucklingButton, *lateralBucklingButton, *deflectionButton,
            *vibrationButton;
    };
    SituationBoxes NormalBoxes();
    SituationBoxes FireBoxes();
    void SituationBoxClick(const SituationBoxes& b);
    void UlsBoxClick(const SituationBoxes& b, bool sender);
    void SlsBoxClick(const SituationBoxes& b, bool sender);
    void BucklingBoxClick(const SituationBoxes& b);
    void LateralBucklingBoxClick(const SituationBoxes& b);
    void DeflectionBoxClick(const SituationBoxes& b);
    // The loads page: case box, tree and figure from the project.
    void RefreshLoadsPage();
    // The structure page: tree, figure and zoom view from the project.
    void RefreshStructurePage();
    // The diagrams page: refills the kind box (first flag non-zero) and the
    // item box (second), then shows the chart or the picture of the kind.
    void RefreshDiagramsPage(int kinds, int items);
    // The result-file page: the texts built again.
    void RefreshResultFilePage();
    void BuildResultFilePage();
    // TpaaikkunaFRM_print.cpp
    QWidget* BuildResultFileLeftPanel(QWidget* page);
    void BuildPdfPreviewTab();
    void BuildCombinationListingButton();
    void WirePictureMenus();
    // The picture's context menu (copy, save) on a page's figure or chart.
    void WirePictureMenu(QWidget* widget, PictureFigure figure);
    void BuildModelPageTools();
    void ApplyResultFilePageTexts();
    // The section list of the result-file format; resetInclusion gives
    // every section its default inclusion.
    void FillSectionList(bool resetInclusion);
    void RebuildAfterSectionChange();
    std::string ReportGeneratorFolder() const;
    void PrintMessage(int row, const std::string& detail);
    // Writes the report's pictures into folder: "" or what is wrong (naming
    // the file).
    std::string WriteReportPictures(const std::string& folder);
    void ShowPlaceholderPdf();
    void ShowPdfTabOnly();
    // shown: the report is on the page; else the texts come back.
    void EndPreview(bool shown);
    int sectionListGuard_ = 1;
    int sectionCount_ = 0;
    bool plainTextSave_ = false;
    std::string lastSavedResultFile_;
    QElapsedTimer previewWait_;
    std::string pendingReport_;
    long long pendingReportSize_ = -1;
    QElapsedTimer reportWait_;
    // The PDF view of the page, made the first time a PDF is shown there
    // (its library is loaded then); nullptr before.
    PdfPreview* pdfPreview_ = nullptr;
    // Shows the PDF at path on the page's PDF tab ("" empties it); a
    // missing view library is told on the tab instead.
    void ShowPdfOnPage(const std::string& path);

    // TpaaikkunaFRM_handlers.cpp
    void WirePageHandlers();
    // A refused edit of a generated load (50 + n): the wizard or a program.
    void GeneratedLoadRefused(int result);
    // The I-joist reselection around an edit of an own structure's member.
    int EditModelWithJoistReselection(bool fromTree);
    void AskStructureType(int code);
    // Yes/No question of the structure-type texts (group 408, caption row 2).
    bool AskStructureQuestion(int row);
    // After the lateral-torsional settings of an own structure: offers to
    // place lateral supports at the cold settings' spacing. 1 when placed.
    int AskLateralSupports();
    void SetTopButtonDown(int code);
    int SettingOr(int number, int fallback) const;
    // TpaaikkunaFRM_accessories.cpp
    void BuildAccessoriesPage();
    void ReloadHangerLibraries();
    int SupportCount() const;
    // TpaaikkunaFRM_layout.cpp
    void WireLayout();
    // TpaaikkunaFRM_menus.cpp: the frame analysis of the open model.
    void RunFrameAnalysis();

    // TpaaikkunaFRM_files.cpp
    void WireFileCommands();
    // Shows the lines on the input-file page's memo: at most
    // MemoLinesShown of them, then a line that says how many more the text
    // holds (with moreLines: lines the text holds beyond those given).
    void ShowOnMemo(const std::vector<std::string>& lines, std::size_t moreLines = 0);
    void ShowInputFileMemo();
    void ShowNewModel(const std::string* caption);
    // The member the project holds on every control that tells of it: the
    // family box, the spacing box and the status bar's section text, the
    // menus of its type, the structure and start pages and the result tabs
    // (startPage: turned to the start page first). A reset, a file, a
    // template, a call's open and a restore show their member so.
    void ShowMember(bool startPage);
    std::string DialogStartFolder(bool withInputFile) const;
    // The folder of the last file chosen in Open or Save as ("" before).
    std::string lastDialogFolder;
    std::string InputFileExtension() const;
    // Writes the input file; false (with a message) when it cannot be written.
    bool WriteInputFile(const std::string& path);
    void LoadTemplateModel(const std::string& path);
    // After the active project changed from previousProject: asks whether a
    // new model starts, and before it replaces a changed model, whether the
    // changes are saved (into the project the model was made under).
    void AskForNewModelAfterProjectChange(const std::string& previousProject);
    // Loads the project file at path, or makes it where nothing stands at
    // that name, and makes it the active project: "" when done, else why it
    // can be neither read nor made, for the caller to tell
    // (TellProjectNotChanged, or a call's error line). A refusal changes
    // neither the project object nor the project list.
    std::string TakeProjectFile(const std::string& path);
    // Makes the empty project file path (written under at least the guard)
    // and only then takes it into the project object: "" when made, else
    // why it cannot be written (the object as it was).
    std::string MakeProjectFile(const std::string& path, filewriter::Guard guard);
    // Why the project file at path was not read (the last read's failure).
    static std::string ProjectFileNotReadText(const std::string& path);
    // Why the project list cannot name the project file at path as it is
    // (LuodutProjektitVektori::ProjectNameProblem); "" when it can.
    static std::string ProjectNameProblemText(const std::string& path);
    // Tells the files of the start that are there but were not read (each
    // a sentence, firstcall::FilesNotReadAtStart): in one box at an
    // interactive start, on the error output at an automation start, each
    // once a run (not again what the program a user starts told before it
    // handed its first call over).
    void TellFilesNotReadAtStart(const std::vector<std::string>& sentences);
    // A refused project change: why, then that the active project did not
    // change. Tell... shows it in a box.
    static std::string ProjectNotChangedText(std::string why);
    void TellProjectNotChanged(const std::string& why);
    // The lines the model's input file would hold now.
    std::vector<std::string> ModelLines() const;
    // The model as it stands counts as unchanged from here on.
    void MarkModelUnchanged();
    // The one rule of whose the model is after a call (called as a call
    // starts to run and when it has run): a call that changed the model
    // takes it (it is the caller's, no unsaved work of the user's); one
    // that changed nothing of it leaves a user's unsaved change the user's.
    void TakeModelOfCall(bool running);
    // At the close of a request to end: a model that holds unsaved work is
    // kept as a recovery copy (RecoveryCopy.h), and the error output says
    // where (or why it could not be kept).
    void KeepRecoveryCopy();
    // At an interactive start: the newest recovery copy of the program
    // folder is offered back, saying which model it is. Yes opens it as
    // unsaved work under the name of the input file it came from (untitled
    // where it had none, or where that file was saved after the copy was
    // kept) and removes the copy; No removes the copy; Cancel (Escape, the
    // box's close button) keeps it for a later start. True when the model
    // was restored.
    bool OfferRecoveryCopy();
    // Row `row` of the recovery copy's texts (group 407), also where the
    // language file of an older data folder has none.
    std::string RecoveryText(int row) const;
    // Before a user's command replaces a model that has changes: Yes saves
    // them (Save, or Save as for an untitled model), No goes on without,
    // Cancel keeps everything. False when the command is not to go on.
    bool SaveChangesFirst(const std::string& question);

    // TpaaikkunaFRM_menus.cpp
    void BuildMenus();
    void ApplyMenuTexts();
    // False for an item whose vocabulary text is "?": the data folder gives
    // it none, and such an item is never shown.
    static bool HasMenuText(const QAction* item);

    // ---- Owned objects, in creation order -------------------------------
    std::unique_ptr<ProjektiVektori> projectFile;
    // Where a save writes the model's site and client when it is not the
    // active project: during the save question after a project change, the
    // project the model was made under.
    ProjektiVektori* projectOfSave_ = nullptr;
    std::unique_ptr<LuodutProjektitVektori> createdProjects;
    std::unique_ptr<QELPUU_data> projectData;
    // Builds the member from the quick-structure type and its parameters.
    std::unique_ptr<MallinLuonti> modelGenerator;
    QWidget* lastPage = nullptr;

    // ---- State --------------------------------------------------------
    std::string commandArg1;
    std::string commandArg2;
    int dataFolderIndex = 0;
    int analysisFree = 1;
    int designRunFree = 1;
    int inputFileSaved = 0;
    std::vector<std::string> unchangedModel_;  // MarkModelUnchanged's lines
    std::vector<std::string> modelAfterCall_;   // ModelLines as the last call that changed them left them
    std::vector<std::string> modelBeforeCall_;  // ModelLines as the running call found them
    // The close is that of a request to end or of the session's end: it
    // keeps unsaved work as a recovery copy.
    bool keepRecoveryCopy_ = false;
    int pictureZoom = 10;
    int zoomX = 0;
    int zoomY = 0;
    int automationMode = 0;
    int workerCount = 0;
    int workersStarted = 0;
    int workerJobThreshold = 12;
    int pollState = 0;
    int answerStartedOnPoll = 1;
    int previewState = 0;
    int stayMinimised = 0;
    int forceClose = 0;
    int deleteInstanceFile = 1;
    // The call and answer transport; it holds fileCallNumber, workerNumber,
    // answerFilesWritten and workerCallNumber.
    AutomationTransport transport;
    std::unique_ptr<AutomationRunner> automation;
    // The calculation and query jobs of the calls (made with the runner).
    std::unique_ptr<AutomationJobs> automationJobs;
    void RunModelJob(int code, const std::string& value, int pass, int answerCode);
    // Jobs 41/1041 and 43: the input file named by the last calculation job.
    void SaveInputFileForCall(int code, int pass);
    void OpenInputFileForCall();
    // Jobs 31, 32 and 1031: the result text saved under the result-file
    // name of the last calculation job (32 then opens it as a document).
    void SaveResultTextForCall(int code);
    // Jobs 201-203 (a section library from a call group, the section table
    // into one); jobs 221/222 (encipher or decipher the files a call group
    // lists, in place).
    void CipherFilesForCall(int code, const std::string& value);
    // A group number of 1 or more read from a job's value.
    static bool ParseNumberInRangeInt(const std::string& value, int& n);
    // True once the instance file was written (removed at close).
    bool instanceFileWritten = false;
    // The file-loaded flag of the first showing.
    bool fileLoaded = false;
    std::string shownInputFileName;

    std::vector<int> offeredTypes_;
    DesignRunCount designRuns_;
    bool designInfoShown_ = false;  // the design-information box has text to show
    // What failed in the last design run (FailingSituations; "" when it passed).
    std::string lastRunFailing_;
    int designPageRefreshed = 0;
    int resultFilePageRefreshed = 0;
    ResultEditSet coldResultFile_;
    ResultEditSet fireResultFile_;
    int treeInfoSwitch = 1;    // the result tree shows its information branches
    int treeExpandSwitch = 0;  // the result tree opens its groups  // structure-type code of each item of MitaLasketaanCB
    bool firstShowingStarted_ = false;
    // The first showing runs before the window is shown (an automation
    // start); the welcome page is laid out once the window has its size.
    bool earlyShowing_ = false;
    bool welcomeLayoutPending_ = false;
    // The start page of the welcome page, not yet opened (an automation start).
    bool startPagePending_ = false;
    int exitCode_ = 0;
    bool firstShowingDone_ = false;
    // The automation start (its first showing and first call) is over.
    bool automationStartDone_ = false;
    // What the check of the data folder found when the window was made.
    std::vector<DataFolderProblem> dataFolderProblems_;
    // The first call file was found empty: the timer reads it again.
    bool firstCallPending_ = false;
    // The first call ran before the controls were built: the first showing
    // neither sets the project up again nor runs the call.
    bool firstCallEarly_ = false;
    // The page the last page job of an automation call turned to (-1: none).
    int pageOfCall_ = -1;
    // The first call was handed over by the program that started this one,
    // which answered it: running it again writes no answer.
    bool firstCallAnsweredBefore_ = false;
    bool handedOver_ = false;
    // The instance number the program that started this one took and handed on.
    int handedInstance_ = 0;
    // What the start told of a project list that is there but was not read
    // ("" when it was read): the close does not say it again.
    std::string projectListNotRead_;
    // What this run said on the error output of the files of its start,
    // with what the program that handed the first call over said.
    std::vector<std::string> toldAtStart_;
    std::vector<std::string> handedCall_;
    bool closing_ = false;
    // What handing the window over took (see HandOverWindow).
    std::vector<QPointer<QWidget>> handedOverPanels_;
    std::vector<QPointer<QMenu>> handedOverMenus_;
    std::vector<QPointer<QAction>> handedOverMenuActions_;
};
