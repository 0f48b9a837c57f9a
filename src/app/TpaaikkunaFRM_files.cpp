// The File menu's model commands, the window caption, the model reset, the
// projects and the new model from a template. The decisions without a
// window are projectfiles' and ModelReset's; this file asks and shows.
#include "TpaaikkunaFRM.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "AutomationFiles.h"
#include "DesignTree.h"
#include "InputFileMessage.h"
#include "ModelReset.h"
#include "NumberedSettings.h"
#include "Platform.h"
#include "ProjectFiles.h"
#include "RecoveryCopy.h"
#include "TextParsing.h"
#include "VarahtelyLaskenta.h"
#include "filewriter.h"
#include "textfile.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr int ProgramStartFolderGroup = 10;
// Groups and rows of the input file that ModelLines leaves out in part.
constexpr int InputFileOptionsGroup = 101;
constexpr int FirstResultsPageRow = 3, LastResultsPageRow = 5;  // the results page's choice
constexpr int VibrationVariablesGroup = 604, FunctionsVariablesGroup = 612;

// The extension "s0N" of the design-code version, added to a name without one.
std::string WithDefaultExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path;
    return path + "." + extension;
}

} // namespace

// ---- Caption, memo and start folder ---------------------------------------

void TpaaikkunaFRM::UpdateCaption(const std::string* name)
{
    if (name) {
        shownInputFileName = projectfiles::ShownPath(*name);
        setWindowTitle(Qs(projectfiles::CaptionText(Text(403, 1), *name)));
    } else {
        setWindowTitle(Qs(Text(403, 1)));
    }
}

void TpaaikkunaFRM::ShowOnMemo(const std::vector<std::string>& lines, std::size_t moreLines)
{
    QString text;
    const std::size_t shown = std::min(lines.size(), MemoLinesShown);
    for (std::size_t i = 0; i < shown; ++i)
        text += Qs(lines[i]) + '\n';
    if (const std::size_t more = lines.size() - shown + moreLines; more > 0)
        text += Qs("(" + std::to_string(more) + " more lines are not shown here.)\n");
    LahtotiedostoMEMO->setPlainText(text);
}

void TpaaikkunaFRM::ShowInputFileMemo()
{
    ShowOnMemo(projectData->inputFile.Lines());
}

std::string TpaaikkunaFRM::DialogStartFolder(bool withInputFile) const
{
    projectfiles::StartFolderCandidates c;
    c.dataPath = projectData->dataPath;
    if (projectData->vocabulary.GetRowCount(ProgramStartFolderGroup) > 0)
        c.programStartFolder =
            textfile::join(transport.programFolder, projectData->vocabulary.GetText(ProgramStartFolderGroup, 1));
    if (withInputFile)
        c.inputFile = projectData->inputFile.FileName();
    c.projectFile = projectFile->FileName();
    c.lastFolder = lastDialogFolder;
    if (const char* home = std::getenv("HOME"))
        c.homeFolder = home;
    return projectfiles::DialogStartFolder(c);
}

std::string TpaaikkunaFRM::InputFileExtension() const
{
    return Format("s0%d", projectData->designCodeVersion);
}

void TpaaikkunaFRM::ShowMember(bool startPage)
{
    // The family box of the model's structure type.
    FillSectionShapeBox();
    // The spacing box and the status bar tell the member before the page
    // turns: the box that loses the focus then would give the text it held
    // for the member before to this one.
    UpdateProfileStatusText();
    if (startPage)
        ShowPage(StartPage);
    UpdateMenusForStructureType();
    RefreshStructurePage();
    RefreshStartPage();
    UpdateResultTabVisibility();
}

// After a model came in (a file, a template): the start page and the texts.
void TpaaikkunaFRM::ShowNewModel(const std::string* caption)
{
    ShowMember(true);
    UpdateCaption(caption);
    ShowInputFileMemo();
    MarkModelUnchanged();
}

// ---- Changes since the model was opened, saved or made ----------------------

std::vector<std::string> TpaaikkunaFRM::ModelLines() const
{
    // The input-file buffer is the memo's and the next save's: the lines
    // are written aside, the buffer neither touched nor copied.
    QELPUU_data& p = *projectData;
    CSVTiedosto aside;
    p.WriteInputFile(aside, 0);
    const std::vector<std::string>& written = aside.Lines();

    // What the user gave, without what the design and the results page
    // keep in the file besides: of the two formula sheets' variables only
    // their parameters (the values a user sets; the rest the design sets
    // from the member), and not the results page's choice of diagram.
    const auto parameters = [](const VarahtelyLaskenta& sheet) {
        std::vector<std::string> names;
        for (int i = 1; i <= sheet.ParameterCount(); ++i)
            names.push_back(Trim(SheetRowText(sheet, 1, i)));
        return names;
    };
    const std::vector<std::string> vibration = parameters(p.vibrationSheet);
    const std::vector<std::string> functions = parameters(p.functionsSheet);
    std::vector<std::string> lines;
    int group = 0, row = 0;
    for (const std::string& line : written) {
        if (CSVTiedosto::ParseHeader(line, group)) {
            row = 0;
            lines.push_back(line);
            continue;
        }
        ++row;
        if (group == InputFileOptionsGroup && row >= FirstResultsPageRow && row <= LastResultsPageRow)
            continue;
        if (group == VibrationVariablesGroup || group == FunctionsVariablesGroup) {
            const std::vector<std::string>& names = group == VibrationVariablesGroup ? vibration : functions;
            const std::string name = Trim(line.substr(0, line.find(';')));
            if (std::find(names.begin(), names.end(), name) == names.end())
                continue;
        }
        lines.push_back(line);
    }
    return lines;
}

void TpaaikkunaFRM::MarkModelUnchanged()
{
    unchangedModel_ = ModelLines();
}

bool TpaaikkunaFRM::ModelChanged() const
{
    return ModelLines() != unchangedModel_;
}

void TpaaikkunaFRM::TakeModelOfCall(bool running)
{
    // A call that changed the model leaves it its caller's, not unsaved work
    // of the user's; one that only asked (queries, answers, a design run
    // that changes nothing the input file holds) leaves it whose it was.
    if (running) {
        modelBeforeCall_ = ModelLines();
        return;
    }
    std::vector<std::string> lines = ModelLines();
    if (lines != modelBeforeCall_)
        modelAfterCall_ = std::move(lines);
    modelBeforeCall_.clear();
}

bool TpaaikkunaFRM::HoldsUnsavedWork() const
{
    // Before the start set the model up there is nothing of anyone's yet;
    // the model a running call works on is its caller's.
    if (unchangedModel_.empty() || projectData->automation.automationJobFlags[0] != 0)
        return false;
    const std::vector<std::string> lines = ModelLines();
    return lines != unchangedModel_ && lines != modelAfterCall_;
}

namespace {

// The texts of the recovery copy's offer, where the language file of an
// older data folder has none (group 407, rows 6 to 12).
const char* const RecoveryTexts[] = {
    "Veltrano ended before the changes to a model were saved, and kept that model as a recovery copy",
    "Restore that model? Yes opens it as an unsaved model and removes the copy, No removes the copy, Cancel keeps "
    "it for a later start.",
    "The copy holds the unsaved changes to the input file",
    "The copy holds an untitled model, never saved under a name.",
    "The copy does not name the input file its model came from; Yes opens it as an untitled model.",
    "That input file was saved again after the copy was kept, on",
    "so the copy is older than the file: Yes opens it as an untitled model, so that saving it never replaces the "
    "newer file.",
};
constexpr int FirstRecoveryRow = 6;

} // namespace

std::string TpaaikkunaFRM::RecoveryText(int row) const
{
    if (projectData->vocabulary.GetRowCount(407) >= row)
        return Text(407, row);
    return RecoveryTexts[row - FirstRecoveryRow];
}

void TpaaikkunaFRM::KeepRecoveryCopy()
{
    if (!HoldsUnsavedWork())
        return;
    CSVTiedosto aside;
    projectData->WriteInputFile(aside, 0);
    const recovery::Kept kept = recovery::Keep(recovery::UserFolder(), transport.programFolder, aside.Lines(),
                                               projectData->inputFile.FileName());
    if (!kept.path.empty())
        std::fprintf(stderr,
                     "Veltrano: the model had changes that were not saved; it is kept as a recovery copy in \"%s\", "
                     "which the next start of the program offers to restore.\n",
                     kept.path.c_str());
    else
        std::fprintf(stderr,
                     "Veltrano: the model had changes that were not saved, and no recovery copy of it could be "
                     "kept: %s. The changes are lost.\n",
                     kept.problem.c_str());
}

bool TpaaikkunaFRM::OfferRecoveryCopy()
{
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs)
        return false;
    recovery::Offer copy = recovery::Offer::TakeNewest(recovery::UserFolder(), transport.programFolder);
    if (!copy.Valid())
        return false;
    // Which model it is: the input file it came from, an untitled model, or
    // (a copy of an older version) not said. A copy older than a later save
    // of its file is no current state of it: it comes back untitled, so
    // that a save never replaces the newer file.
    const recovery::Origin& origin = copy.From();
    std::string which;
    std::string name;
    if (!origin.named) {
        which = RecoveryText(10);
    } else if (origin.file.empty()) {
        which = RecoveryText(9);
    } else {
        which = RecoveryText(8) + " " + origin.file + ".";
        if (copy.OlderThanItsFile())
            which += " " + RecoveryText(11) + " " + copy.FileSaved() + ", " + RecoveryText(12);
        else
            name = origin.file;
    }
    const std::string text = RecoveryText(6) + " (" + copy.When() + "):\n" + copy.Path() + "\n\n" + which + "\n\n" +
                             RecoveryText(7);
    const int answer = dialogs->AskOrCancel(Text(407, 2), text, platform::AnswerCancel);
    if (answer == platform::AnswerNo) {
        copy.Discard();
        return false;
    }
    if (answer != platform::AnswerYes)
        return false;
    // The model is the user's unsaved work again, under the name of the file
    // it came from (none for an untitled or older one): a save asks for a
    // name where it has none, and the close asks to save it. A copy that
    // cannot be restored stays, and the user is told why.
    ModelOpening restored;
    restored.name = name;
    restored.unsavedWork = true;
    restored.refusedLead = "The recovery copy was not restored; it stays for a later start. ";
    if (OpenInputFile(copy.Path(), restored) < 0)
        return false;
    copy.Discard();
    return true;
}

bool TpaaikkunaFRM::SaveChangesFirst(const std::string& question)
{
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs || dialogs->AutomationMode() || !ModelChanged())
        return true;
    // Enter, like Escape, keeps everything.
    const int answer = dialogs->AskOrCancel(Text(407, 2), question, platform::AnswerCancel);
    if (answer != platform::AnswerYes)
        return answer == platform::AnswerNo;
    inputFileSaved = 0;
    Tallenna1Click();
    return inputFileSaved != 0;
}

// ---- Open, Save, Save as ----------------------------------------------------

void TpaaikkunaFRM::Avaa1Click()
{
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs || !SaveChangesFirst("Save the changes to the model before opening another input file?"))
        return;
    platform::FileRequest request;
    request.caption = Text(402, 2);
    request.folder = DialogStartFolder(true);
    request.fileName = "*.s01";
    request.filter = projectfiles::InputFileFilter(Text(402, 3));
    std::string path;
    if (!dialogs->ChooseOpenFile(request, path))
        return;
    lastDialogFolder = projectfiles::FolderOf(path);
    OpenInputFile(path);
}

int TpaaikkunaFRM::OpenInputFile(const std::string& path)
{
    return OpenInputFile(path, ModelOpening());
}

int TpaaikkunaFRM::OpenInputFile(const std::string& path, const ModelOpening& how)
{
    auto* dialogs = platform::Current().dialogs;
    std::string message, explanation;
    const int r = OpenModelFile(*projectData, *modelGenerator, path, &message, &explanation);
    if (r < 0) {
        // A refused file changes nothing: the open model keeps its name.
        if (dialogs && !dialogs->AutomationMode())
            dialogs->Inform(Text(401, 1), how.refusedLead + InputFileMessageText(path, r, message, explanation),
                            platform::Icon::Warning);
        else
            std::fprintf(stderr, "Veltrano: %s%s\n", how.refusedLead.c_str(),
                         InputFileMessageLine(path, r, message, explanation).c_str());
        return r;
    }
    if (r > 0 && dialogs)
        dialogs->Inform(Text(400, 2), InputFileMessageText(path, r, message, explanation));
    const std::string name = how.name.value_or(path);
    projectData->inputFile.SetFileName(name);
    shownInputFileName.clear();
    ShowMember(true);
    UpdateCaption(name.empty() ? nullptr : &name);
    ShowInputFileMemo();
    if (!how.unsavedWork)
        MarkModelUnchanged();
    // A section the library now gives otherwise than the file saved it.
    TellSectionNotices();
    return r;
}

bool TpaaikkunaFRM::WriteInputFile(const std::string& path)
{
    auto* dialogs = platform::Current().dialogs;
    // The name the user gives is checked as every name the user chooses
    // (a result file's too): never a file of the installation or one of
    // the program's own.
    std::error_code absoluteError;
    const std::string absolute = std::filesystem::absolute(path, absoluteError).string();
    const automationfiles::WriteTarget target = automationfiles::ResolveWriteTarget(
        transport.programFolder, absoluteError ? path : absolute, {projectData->DataFolder()});
    if (target.code != automationfiles::TargetAccepted) {
        if (dialogs)
            dialogs->Inform(Text(401, 1), target.message + " The file on the disk was not changed.",
                            platform::Icon::Warning);
        return false;
    }
    const std::string openName = projectData->inputFile.FileName();
    int saved = 0;
    int error = 0;
    {
        const filewriter::AtLeast guard(filewriter::Guard::Named);
        saved = projectData->SaveInputFile(target.path, 0);
        error = errno;
    }
    if (saved != 0) {
        // The model stays under the name it had.
        projectData->inputFile.SetFileName(openName);
        if (dialogs)
            dialogs->Inform(Text(401, 1),
                            automationfiles::WriteFailureText(path, target.path, error) +
                                " The file on the disk was not changed.",
                            platform::Icon::Error);
        return false;
    }
    // Saved under the name the user gave (a link to the file stays a link).
    projectData->inputFile.SetFileName(path);
    return true;
}

void TpaaikkunaFRM::Tallenna1Click()
{
    const std::string name = projectData->inputFile.FileName();
    if (name.size() > 3 && textfile::exists(name)) {
        if (!WriteInputFile(name))
            return;
        SaveProjectFile();
        ShowInputFileMemo();
        inputFileSaved = 1;
        MarkModelUnchanged();
        return;
    }
    Tallennanimell1Click();
}

void TpaaikkunaFRM::Tallennanimell1Click()
{
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs)
        return;
    platform::FileRequest request;
    request.caption = Text(402, 1);
    request.folder = DialogStartFolder(true);
    request.fileName = "*.s01";
    request.filter = Text(402, 3);
    request.defaultSuffix = InputFileExtension();
    std::string path;
    if (!dialogs->ChooseSaveFile(request, path))
        return;
    lastDialogFolder = projectfiles::FolderOf(path);
    path = WithDefaultExtension(path, InputFileExtension());
    if (!WriteInputFile(path))
        return;
    UpdateCaption(&path);
    ShowInputFileMemo();
    inputFileSaved = 1;
    MarkModelUnchanged();
    SaveProjectFile();
}

// ---- Model reset and templates -------------------------------------------------

void TpaaikkunaFRM::ResetModel()
{
    ResetProjectModel();
    ShowResetModel();
}

void TpaaikkunaFRM::ResetProjectModel()
{
    ::ResetModel(*projectData, *modelGenerator, projectFile->FileName().size() > 3 ? projectFile.get() : nullptr);
    shownInputFileName.clear();
}

void TpaaikkunaFRM::ShowResetModel()
{
    ShowMember(true);
    UpdateCaption(nullptr);
    LahtotiedostoMEMO->clear();
    MarkModelUnchanged();
}

void TpaaikkunaFRM::LoadTemplateModel(const std::string& path)
{
    std::string message, explanation;
    const int r = ::LoadTemplate(*projectData, *modelGenerator, path, &message, &explanation);
    if (r < 0) {
        // The open model, its name and the caption stay as they were.
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(Text(401, 1), InputFileMessageText(path, r, message, explanation));
        return;
    }
    shownInputFileName.clear();
    ShowNewModel(nullptr);
    TellSectionNotices();
}

void TpaaikkunaFRM::NewModelFromTemplate(int type, int skip)
{
    int mode = setting::TemplateMode.FallbackInt();
    SettingInt(setting::TemplateMode, mode);
    if (projectData->structureType == 4 && topButtons[4]->isHidden())
        projectData->structureType = 1;
    bool fallback = false;
    if (mode == 1 && skip == 0) {
        std::string chosen;
        if (chooseTemplate)
            chosen = chooseTemplate(type);
        if (chosen.size() > 3) {
            LoadTemplateModel(chosen);
            return;
        }
        fallback = true;
    }
    if (mode == 1 && skip == 1)
        fallback = true;
    if (mode == 2 || fallback) {
        const std::string path = DefaultTemplatePath(*projectData);
        if (!path.empty()) {
            if (textfile::exists(path))
                LoadTemplateModel(path);
            else
                ResetModel();
        }
        return;
    }
    ResetModel();
}

void TpaaikkunaFRM::Uusimalli1Click()
{
    if (SaveChangesFirst(NewModelQuestion))
        NewModelFromTemplate(0, 0);
}

// ---- Projects -----------------------------------------------------------------

void TpaaikkunaFRM::RefreshProjectCombo()
{
    const projectfiles::ProjectBox box = projectfiles::BuildProjectBox(*createdProjects, Text(203, 1));
    {
        const QSignalBlocker blocker(ProjectFolderCB);
        ProjectFolderCB->clear();
        // Each item holds its project file as the list names it: a folder
        // whose name is no UTF-8 text (Latin-1) is shown with those bytes
        // escaped and still chosen by its very name.
        for (std::size_t i = 0; i < box.items.size(); ++i)
            ProjectFolderCB->addItem(Qs(EscapedBytes(box.items[i])),
                                     QByteArray::fromStdString(box.paths[i]));
        ProjectFolderCB->setCurrentIndex(box.selected);
    }
    if (box.selected == 0) {
        projectFile->SetFileName(LuodutProjektitVektori::NoProject);
        return;
    }
    const std::string& active = box.paths[static_cast<std::size_t>(box.selected)];
    if (!projectfiles::SameIgnoringCase(projectFile->FileName(), active))
        projectFile->LoadFromFile(active);
}

void TpaaikkunaFRM::AskForNewModelAfterProjectChange(const std::string& previousProject)
{
    auto* dialogs = platform::Current().dialogs;
    platform::MessageRequest question;
    question.caption = Text(408, 2);
    question.text = Text(408, 4);
    question.icon = platform::Icon::Question;
    question.buttons = platform::Buttons::YesNo;
    if (!dialogs || dialogs->Message(question) != platform::AnswerYes)
        return;
    // The changes of the model are saved as any other new model saves them
    // first; its site and client go to the project it was made under, not
    // to the one just made active, whose texts the new model takes.
    ProjektiVektori madeUnder;
    madeUnder.SetFileName(previousProject);
    projectOfSave_ = &madeUnder;
    const bool goOn = SaveChangesFirst(NewModelQuestion);
    projectOfSave_ = nullptr;
    if (!goOn)
        return;
    ResetModel();
    RefreshProjectCombo();
}

void TpaaikkunaFRM::ProjectFolderCBChange()
{
    const std::string previousProject = projectFile->FileName();
    const int index = ProjectFolderCB->currentIndex();
    if (index <= 0) {
        createdProjects->SetActiveProject(LuodutProjektitVektori::NoProject);
        projectFile->SetFileName(LuodutProjektitVektori::NoProject);
    } else {
        const std::string path = ProjectFolderCB->itemData(index).toByteArray().toStdString();
        if (projectFile->LoadFromFile(path) == 0) {
            createdProjects->SetActiveProject(path);
        } else {
            // A project file that stands there and cannot be read is
            // refused; one deleted since the box was made changes nothing,
            // yet the question comes. Either way the box shows the project
            // still active.
            const bool deleted = textfile::lastReadFailure().missing();
            if (!deleted)
                TellProjectNotChanged(ProjectFileNotReadText(path));
            RefreshProjectCombo();
            if (!deleted)
                return;
        }
    }
    AskForNewModelAfterProjectChange(previousProject);
}

std::string TpaaikkunaFRM::ProjectNotChangedText(std::string why)
{
    // The reason's own sentence, then what the refusal left as it was.
    if (!why.empty() && why.back() == '.')
        why.pop_back();
    return why + "; the active project did not change.";
}

void TpaaikkunaFRM::TellProjectNotChanged(const std::string& why)
{
    if (auto* dialogs = platform::Current().dialogs)
        dialogs->Inform(Text(401, 1), ProjectNotChangedText(why), platform::Icon::Error);
}

std::string TpaaikkunaFRM::ProjectNameProblemText(const std::string& path)
{
    const std::string problem = LuodutProjektitVektori::ProjectNameProblem(path);
    if (problem.empty())
        return problem;
    return "The project file " + EscapedText(path, 240) + " cannot be named in the project list: its name " +
           problem + ", which a line of the list cannot keep";
}

std::string TpaaikkunaFRM::ProjectFileNotReadText(const std::string& path)
{
    return "The project file " + path + " cannot be read: " +
           textfile::readFailureText(textfile::lastReadFailure(), "project file");
}

void TpaaikkunaFRM::TellFilesNotReadAtStart(const std::vector<std::string>& sentences)
{
    if (sentences.empty())
        return;
    auto* dialogs = platform::Current().dialogs;
    if (automationMode == 0 && dialogs) {
        std::string text;
        for (const std::string& sentence : sentences)
            text += (text.empty() ? "" : "\n\n") + sentence;
        // The start goes on: a notice, not an error.
        dialogs->Inform(Text(400, 1), text, platform::Icon::Warning);
        return;
    }
    firstcall::TellOnce(sentences, toldAtStart_);
}

std::string TpaaikkunaFRM::MakeProjectFile(const std::string& path, filewriter::Guard guard)
{
    int made = 0;
    int error = 0;
    {
        const filewriter::AtLeast raised(guard);
        made = projectFile->Create(path);
        error = errno;
    }
    return made != 0 ? automationfiles::WriteFailureText(path, path, error) : std::string();
}

std::string TpaaikkunaFRM::TakeProjectFile(const std::string& path)
{
    if (std::string why = ProjectNameProblemText(path); !why.empty())
        return why;
    // A project file is read where anything stands at its name, and made
    // only where nothing does.
    if (projectFile->LoadFromFile(path) != 0) {
        if (!textfile::lastReadFailure().missing())
            return ProjectFileNotReadText(path);
        // The file name is the program's own (project.prj in the chosen
        // folder): never made through a link found at it.
        if (std::string why = MakeProjectFile(path, filewriter::Guard::Own); !why.empty())
            return why;
    }
    createdProjects->AddProject(path, 1);
    return {};
}

void TpaaikkunaFRM::Vaihdaprojektia1Click()
{
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs)
        return;
    platform::FileRequest request;
    request.caption = Text(402, 6);
    request.folder = DialogStartFolder(false);
    request.fileName = Text(402, 4);
    request.filter = Text(402, 5);
    // A folder without a project file becomes a project: its file is made.
    request.newFileAllowed = true;
    std::string path;
    if (!dialogs->ChooseOpenFile(request, path))
        return;
    if (!projectfiles::IsProjectFileName(path, Text(402, 4))) {
        dialogs->Inform(Text(402, 8), Text(402, 7), platform::Icon::Error);
        return;
    }
    const std::string previousProject = projectFile->FileName();
    if (const std::string why = TakeProjectFile(path); !why.empty()) {
        TellProjectNotChanged(why);
        return;
    }
    // The project box shows the project now active, whether or not the
    // model starts anew.
    RefreshProjectCombo();
    AskForNewModelAfterProjectChange(previousProject);
}

void TpaaikkunaFRM::Luouusiprojekti1Click()
{
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs)
        return;
    platform::FileRequest request;
    request.caption = "Creating the project folder and file (=project.prj)";
    const std::string active = projectFile->FileName();
    request.folder = active.size() > 3 && textfile::exists(active) ? projectfiles::FolderOf(active)
                                                                   : projectData->DataFolder();
    request.fileName = ProjektiVektori::ProjectFileName;
    request.filter = "Project files (*.prj)";
    request.defaultSuffix = "prj";
    std::string path;
    if (!dialogs->ChooseSaveFile(request, path))
        return;
    if (!projectfiles::IsProjectFileName(path, ProjektiVektori::ProjectFileName)) {
        dialogs->Inform("Invalid project file name", "Project file name must be: project.prj", platform::Icon::Error);
        return;
    }
    // The new project starts a new model: a changed model is saved first
    // (into the project it was made under) when the user wants; Cancel
    // makes no project.
    if (!SaveChangesFirst(NewModelQuestion))
        return;
    // A new project starts empty, also where a project file already stands.
    // A name the user chose: links followed as the system follows them,
    // never into the installation.
    std::string why = ProjectNameProblemText(path);
    if (why.empty())
        why = MakeProjectFile(path, filewriter::Guard::Installation);
    if (!why.empty()) {
        TellProjectNotChanged(why);
        return;
    }
    createdProjects->AddProject(path, 1);
    ResetModel();
    RefreshProjectCombo();
}

void TpaaikkunaFRM::SaveProjectFile()
{
    ProjektiVektori& project = projectOfSave_ ? *projectOfSave_ : *projectFile;
    const int r = project.WriteProjectTexts(projectData->projectTexts[2], projectData->projectTexts[3]);
    if (r < 0)
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(Text(401, 1),
                            "The project file " + project.FileName() +
                                " could not be written; it keeps its earlier site and client.",
                            platform::Icon::Warning);
}

std::string TpaaikkunaFRM::AddFileToProject(const std::string& path)
{
    const std::string folder = projectfiles::FolderOf(path);
    if (folder.empty())
        return {};
    if (std::string why = TakeProjectFile(textfile::join(folder, Text(402, 4))); !why.empty()) {
        TellProjectNotChanged(why);
        return why;
    }
    RefreshProjectCombo();
    return {};
}

void TpaaikkunaFRM::WireFileCommands()
{
    for (QAction* a : {Uusimalli1, Avaa1, Tallenna1, Tallennanimell1, Vaihdaprojektia1})
        a->setEnabled(true);
    connect(Uusimalli1, &QAction::triggered, this, [this] { Uusimalli1Click(); });
    connect(Avaa1, &QAction::triggered, this, [this] { Avaa1Click(); });
    connect(Tallennanimell1, &QAction::triggered, this, [this] { Tallennanimell1Click(); });
    connect(Vaihdaprojektia1, &QAction::triggered, this, [this] { Vaihdaprojektia1Click(); });
    connect(ProjectFolderCB, &QComboBox::activated, this, [this](int) { ProjectFolderCBChange(); });
}
