#include "GridLibraryWindow.h"

#include "QELPUU_data.h"
#include "TextParsing.h"
#include "WindowText.h"
#include "textfile.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

} // namespace

GridLibraryWindow::GridLibraryWindow(QELPUU_data& project, int mode, platform::Dialogs* dialogs, Setup setup)
    : LibraryWindow(project, mode, dialogs), setup_(std::move(setup))
{
}

void GridLibraryWindow::Load()
{
    SectionLibrary& copy = Copy();
    SectionLibrary* table = ProjectTable();
    if (table && FileExists(table->FileName())) {
        libraryPath_ = table->FileName();
        copy.ReadFile(libraryPath_, 1);
        copy.activeRow = 0;
        if (project_.sectionFamily == setup_.family && table->HasSection()) {
            const char* name = table->GetText(table->activeRow, SectionText::Name);
            const int found = name ? copy.FindByName(name) : -1;
            copy.activeRow = found >= 0 ? found : 0;
        }
    } else {
        std::string name = setup_.defaultName;
        if (project_.vocabulary.GetRowCount(13) >= setup_.defaultNameRow)
            name = windows::Trimmed(project_.vocabulary.GetText(13, setup_.defaultNameRow));
        if (project_.DataFilePath(name, 1, 1) == 1) {
            copy.ReadFile(name, 1);
            libraryPath_ = name;
            copy.activeRow = 0;
        }
    }
    changed = false;
}

void GridLibraryWindow::ApplyTexts()
{
    const int g = setup_.textGroup;
    caption = Text(g, setup_.captionRow);
    okText = Text(g, 3);
    cancelText = Text(g, 4);
    helpText = Text(g, 5);
    addText = Text(g, 6);
    deleteText = Text(g, 7);
    changeText = Text(g, 8);
    label1 = Text(g, 9);
    label2 = Text(g, 10);
    tab1Text = Text(g, 11);
    libraryButtonText = Text(g, 12);
    infoTabText = Text(setup_.infoGroup, 1);
    tab3Text = Text(setup_.infoGroup, 5);
    tab4Text = Text(setup_.infoGroup, 6);
    mergeText = Text(656, 1);
    restoreText = Text(656, 2);
    hintLines.clear();
    for (int r = 1; r <= project_.vocabulary.GetRowCount(setup_.hintGroup); ++r)
        hintLines.push_back(project_.vocabulary.GetText(setup_.hintGroup, r));
}

void GridLibraryWindow::FormShow()
{
    ApplyTexts();
    FillSectionList();
    libraryButtonEnabled = libraryButtonEnabled && project_.markers.superuserMode == 1;
    SetLibraryButtonReason(libraryButtonEnabled, project_.vocabulary.GetRowCount(ListGroup()), true);
    double hide = 0.0;
    editButtonsVisible = !(project_.Setting(setup_.hideEditSetting, hide) && hide == 2.0);
    restoreVisible = !(libraryPath_.size() > 3 && !DefaultCopyExists());
    // The information page's file; one that is there but no file to read
    // shows the tab all the same, which then tells why (windows::LoadInfoFile).
    const std::string info = windows::Trimmed(Text(setup_.infoGroup, setup_.infoRow));
    infoPath = info.empty() ? std::string() : project_.DataFileToRead(info);
    infoTabVisible = !infoPath.empty() && !textfile::readProblemAt(infoPath).missing();
    if (!infoTabVisible)
        infoPath.clear();
    FillPropertyRows();
}

void GridLibraryWindow::FillSectionList()
{
    std::string shownCaption = "?";
    if (libraryPath_.size() > 3) {
        shownCaption = libraryPath_;
        ShortenPath(shownCaption, 20);
    }
    const int group = ListGroup();
    const int rows = project_.vocabulary.GetRowCount(group);
    for (int r = 1; r <= rows; ++r) {
        const std::string row = project_.vocabulary.GetText(group, r);
        std::string file = GetNthField(';', row, 2);
        if (file.empty() || libraryPath_.empty())
            continue;
        project_.DataFilePath(file, 1, 0);
        if (SameIgnoringCase(file, libraryPath_)) {
            shownCaption = GetNthField(';', row, 1);
            break;
        }
    }
    if (rows == 1)
        libraryButtonEnabled = false;
    else if (rows >= 2)
        libraryButtonEnabled = project_.markers.superuserMode == 1;
    SetLibraryButtonReason(libraryButtonEnabled, rows, true);
    if (!shownCaption.empty())
        libraryButtonText = shownCaption;
    FillList();
}

int GridLibraryWindow::SelectedRow() const
{
    return selectedPosition >= 0 && selectedPosition < Copy().rowCount ? selectedPosition : -1;
}

void GridLibraryWindow::ProfiiliListBoxClick(int position)
{
    SelectRow(position);
    FillPropertyRows();
}

bool GridLibraryWindow::LisaaNappiClick()
{
    std::string name;
    std::vector<int> ints;
    std::vector<double> reals;
    if (ReadEditedSection(name, ints, reals) != 0)
        return false;
    const bool done = AddSection(name, ints, reals);
    FillPropertyRows();
    return done;
}

bool GridLibraryWindow::MuutaNappiClick()
{
    std::string name;
    std::vector<int> ints;
    std::vector<double> reals;
    if (SelectedRow() < 0 || ReadEditedSection(name, ints, reals) != 0)
        return false;
    const bool done = ChangeSection(name, ints, reals);
    FillPropertyRows();
    return done;
}

bool GridLibraryWindow::PoistaNappiClick()
{
    const bool done = DeleteSection();
    FillPropertyRows();
    return done;
}

void GridLibraryWindow::LibraryReplaced()
{
    restoreVisible = DefaultCopyExists();
    FillSectionList();
    FillPropertyRows();
}

void GridLibraryWindow::Button1Click()
{
    std::string path;
    if (project_.vocabulary.GetRowCount(ListGroup()) < 2) {
        platform::FileRequest request;
        request.caption = Text(setup_.dialogTextGroup, 4);
        request.folder = FileExists(libraryPath_) ? std::filesystem::path(libraryPath_).parent_path().string()
                                                  : std::filesystem::path(project_.dataPath).parent_path().string();
        request.filter = Text(setup_.dialogTextGroup, 3) + " (*." + setup_.suffix + ")";
        request.fileName = "*." + setup_.suffix;
        if (!dialogs_.ChooseOpenFile(request, path))
            path.clear();
    } else if (!chooseDatabase || chooseDatabase(setup_.family, 1, path) < 1) {
        path.clear();
    }
    if (path.size() < 5)
        return;
    OpenLibrary(path);
}

void GridLibraryWindow::TuoToinenKantaClick()
{
    platform::FileRequest request;
    request.caption = Text(setup_.dialogTextGroup, 4);
    request.folder = std::filesystem::path(project_.dataPath).parent_path().string();
    request.filter = Text(setup_.dialogTextGroup, 3) + " (*." + setup_.suffix + ")";
    std::string path;
    if (!dialogs_.ChooseOpenFile(request, path))
        return;
    MergeLibrary(path);
    FillPropertyRows();
}

void GridLibraryWindow::PalautaOletusKantaClick()
{
    RestoreDefault();
}

std::vector<double> GridLibraryWindow::NumberList(int group, double fallback) const
{
    std::set<double> values;
    const CSVTiedosto& table = project_.materials.Table();
    for (int r = 1; r <= table.GetRowCount(group); ++r) {
        std::string text = table.GetRow(group, r);
        double v = 0.0;
        if (ParseNumberInRange(text, v, -RealFieldLimit, RealFieldLimit) == 0)
            values.insert(v);
    }
    if (values.empty())
        values.insert(fallback);
    return {values.begin(), values.end()};
}

std::vector<std::string> GridLibraryWindow::NameList(int group) const
{
    std::vector<std::string> names;
    const CSVTiedosto& table = project_.materials.Table();
    for (int r = 1; r <= table.GetRowCount(group); ++r)
        names.push_back(table.GetRow(group, r));
    if (names.empty())
        names = {"LAMVO-S", "LAMVO-Q"};
    return names;
}

int GridLibraryWindow::PickNumber(const windows::ValueListRow& row)
{
    const int at = row.PickPosition();
    return at > 0 ? at : 1;
}

void GridLibraryWindow::Say(const std::string& text)
{
    dialogs_.Inform(Text(400, 1), text, platform::Icon::Warning);
}

void GridLibraryWindow::PaintWithCopy(const std::function<void(QELPUU_data&)>& paint)
{
    SectionLibrary* table = ProjectTable();
    // A table whose read stopped early is never emptied for a paint: that
    // would lift its guard against being written back over its file.
    if (!paint || !table || table->ReadIncomplete())
        return;
    const int family = project_.sectionFamily;
    const int active = table->activeRow;
    std::vector<std::string> saved;
    for (int r = 0; r < table->rowCount; ++r) {
        std::string line;
        table->FormatRow(r, &line);
        saved.push_back(line);
    }
    project_.sectionFamily = setup_.family;
    table->Clear();
    for (int r = 0; r < Copy().rowCount; ++r) {
        std::string line;
        Copy().FormatRow(r, &line);
        table->AddRowFromText(line);
    }
    table->activeRow = SelectedRow();
    paint(project_);
    table->Clear();
    for (const auto& line : saved)
        table->AddRowFromText(line);
    table->activeRow = active;
    project_.sectionFamily = family;
}
