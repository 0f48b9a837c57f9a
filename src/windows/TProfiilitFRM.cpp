#include "TProfiilitFRM.h"

#include "NumberRefusal.h"

#include "QELPUU_data.h"
#include "TextParsing.h"
#include "WindowText.h"
#include "numbers.h"

#include <QString>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

std::string Format1(double value)
{
    return num::boxText(value, 1);
}

// Integer fields of a material-file row ("a;b;c"); missing or unreadable
// fields keep their fallback.
std::vector<int> IntFields(const std::string& row, std::vector<int> values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string field = GetNthField(';', row, static_cast<int>(i) + 1);
        double v = 0.0;
        if (ParseNumberInRange(field, v, -IntFieldLimit, IntFieldLimit) == 0)
            values[i] = static_cast<int>(v);
    }
    return values;
}

} // namespace

TProfiilitFRM::TProfiilitFRM(QELPUU_data& project, int mode, platform::Dialogs* dialogs)
    : LibraryWindow(project, mode < 0 || mode > 2 ? 1 : mode, dialogs)
{
    if (mode_ == 0) {
        joists.sortMode = project_.joists.sortMode;
        const char* active = project_.joists.HasSection() ? project_.joists.GetText(project_.joists.activeRow, 0) : nullptr;
        const std::string remembered = active ? active : "";
        std::string name;
        if (project_.IJoistLibraryName(&name) == 1 && project_.DataFilePath(name, 1, 1) == 1) {
            joists.ReadFile(name, 1);
            libraryPath_ = name;
            const int found = remembered.empty() ? -1 : joists.FindByName(remembered);
            joists.activeRow = found >= 0 ? found : 0;
        }
    } else {
        rectangles.sortMode = project_.profiles.sortMode;
        const char* active =
            project_.profiles.HasSection() ? project_.profiles.GetText(project_.profiles.activeRow, 0) : nullptr;
        const std::string remembered = active ? active : "";
        if (FileExists(project_.profiles.FileName())) {
            libraryPath_ = project_.profiles.FileName();
            rectangles.ReadFile(libraryPath_, 1);
            const int found = remembered.empty() ? -1 : rectangles.FindByName(remembered);
            rectangles.activeRow = found >= 0 ? found : 0;
            libraryCaption = project_.materials.Table().GetRow(21, project_.materials.materialRow);
        } else {
            // The shipped library of the first material (normal or tapered member).
            std::string name;
            project_.LibraryFileName(name, project_.designCodeVersion, 1);
            if (mode_ == 2) {
                const std::string tapered = GetNthField(';', project_.materials.Table().GetRow(24, 1), 2);
                if (!tapered.empty())
                    name = tapered;
            }
            if (!name.empty() && project_.DataFilePath(name, 1, 1) == 1) {
                rectangles.ReadFile(name, 1);
                libraryPath_ = name;
                rectangles.activeRow = 0;
            }
        }
        SetTwoPartFlag();
    }
    changed = false;
}

SectionLibrary& TProfiilitFRM::Copy()
{
    return mode_ == 0 ? static_cast<SectionLibrary&>(joists) : rectangles;
}

SectionLibrary* TProfiilitFRM::ProjectTable()
{
    return mode_ == 0 ? static_cast<SectionLibrary*>(&project_.joists) : &project_.profiles;
}

int TProfiilitFRM::SortOrderOf(const SectionLibrary& table) const
{
    if (auto* j = dynamic_cast<const I_profVektori*>(&table))
        return j->sortMode;
    return static_cast<const ProfiiliVektori&>(table).sortMode;
}

void TProfiilitFRM::SetSortOrder(SectionLibrary& table, int order)
{
    if (auto* j = dynamic_cast<I_profVektori*>(&table))
        j->sortMode = order;
    else
        static_cast<ProfiiliVektori&>(table).sortMode = order;
}

void TProfiilitFRM::FilterProjectTable(SectionLibrary& table)
{
    if (auto* j = dynamic_cast<I_profVektori*>(&table))
        j->ApplyFilter(j->memberAngle);
    else
        table.ApplyFilter();
}

std::unique_ptr<SectionLibrary> TProfiilitFRM::NewTable() const
{
    if (mode_ == 0)
        return std::make_unique<I_profVektori>(20, 20);
    return std::make_unique<ProfiiliVektori>(20, 20);
}

bool TProfiilitFRM::AcceptsMergedRow(const SectionLibrary& from, int row) const
{
    const double b = from.GetReal(row, ProfileReal::Width), h = from.GetReal(row, ProfileReal::Height);
    return b >= leastWidth && b <= greatestWidth && h >= leastHeight && h <= greatestHeight;
}

std::string TProfiilitFRM::NewLibraryRow() const
{
    return "45*95;1;1;45;95;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0";
}

void TProfiilitFRM::SetTwoPartFlag()
{
    twoPart = rectangles.rowCount > 0 && rectangles.GetReal(0, ProfileReal::PlyGap) > 0.0 &&
              rectangles.GetInt(0, ProfileInt::Plies) == 2;
}

void TProfiilitFRM::LibraryReplaced()
{
    if (mode_ != 0)
        SetTwoPartFlag();
    addEnabled = changeEnabled = deleteEnabled = mode_ != 0;
    restoreVisible = DefaultCopyExists();
    ApplyLibraryRules();
    ShowSelectedSection();
}

void TProfiilitFRM::ApplyTexts()
{
    caption = Text(651, 1);
    okText = Text(651, 2);
    cancelText = Text(651, 3);
    helpText = Text(651, 4);
    label5 = Text(651, 5);
    sortWidthText = Text(651, 6);
    sortHeightText = Text(651, 7);
    checkAllText = Text(651, 8);
    tab1Text = Text(650, 6);
    tab2Text = Text(650, 7);
    label1 = Text(652, 1);
    libraryButtonText = Text(652, 2);
    label2 = Text(652, 3);
    groupBox1 = Text(652, 4);
    label3 = Text(652, 5);
    label4 = Text(652, 6);
    for (int i = 0; i < 5; ++i)
        paramLabels[static_cast<std::size_t>(i)] = Text(652, 7 + i);
    addText = Text(652, 12);
    deleteText = Text(652, 13);
    changeText = Text(652, 14);
    label3b = Text(652, 15);
    // The I-joists are the maker's products: the window says why their
    // values cannot be changed here.
    editNote = mode_ == 0 ? Text(652, 16) : "";
    mergeText = Text(656, 1);
    restoreText = Text(656, 2);
    shapeItems.clear();
    for (int r : mode_ == 0 ? std::vector<int>{3, 4, 6} : std::vector<int>{1, 2, 5})
        shapeItems.push_back(Text(653, r));
    hintLines.clear();
    for (int r = 1; r <= project_.vocabulary.GetRowCount(655); ++r)
        hintLines.push_back(project_.vocabulary.GetText(655, r));
}

void TProfiilitFRM::FormShow()
{
    ApplyTexts();
    const int order = mode_ == 0 ? project_.joists.sortMode : project_.profiles.sortMode;
    sortByWidth = order == 1;
    sortPanelVisible = mode_ != 2;
    FillSectionList();
    ShowSelectedSection();
    if (mode_ != 0) {
        const bool rows = rectangles.rowCount > 0;
        addEnabled = changeEnabled = deleteEnabled = rows;
        mergeVisible = rows;
        restoreVisible = rows && DefaultCopyExists();
    } else {
        editEnabled = false;
        addEnabled = changeEnabled = deleteEnabled = false;
        mergeVisible = restoreVisible = false;
    }
    ApplyLibraryRules();
    shown_ = true;
}

void TProfiilitFRM::FillSectionList()
{
    const std::string path = libraryPath_;
    std::string shownCaption = "?";
    if (path.size() > 3) {
        shownCaption = path;
        ShortenPath(shownCaption, 20);
    }
    const int group = ListGroup();
    const int rows = project_.vocabulary.GetRowCount(group);
    for (int r = 1; r <= rows; ++r) {
        const std::string row = project_.vocabulary.GetText(group, r);
        std::string file = GetNthField(';', row, ListFileField());
        if (file.empty() || project_.DataFilePath(file, 1, 0) != 0 || path.empty())
            continue;
        if (SameIgnoringCase(file, path)) {
            shownCaption = GetNthField(';', row, 1);
            break;
        }
    }
    if (rows > 0)
        libraryButtonEnabled = rows != 1;
    SetLibraryButtonReason(libraryButtonEnabled, rows, false);
    libraryButtonText = libraryCaption.size() > 1 ? libraryCaption : shownCaption;
    FillList();
}

void TProfiilitFRM::ProfiiliListBoxClick(int position)
{
    SelectRow(position);
    ShowSelectedSection();
}

void TProfiilitFRM::ShowSelectedSection()
{
    const SectionLibrary& copy = Copy();
    const int row = selectedPosition;
    if (row < 0 || row >= copy.rowCount) {
        UpdateParameterFields();
        return;
    }
    const char* text = copy.GetText(row, SectionText::Name);
    const std::string full = text ? text : "";
    const std::size_t amp = full.find('&');
    nameText = SectionLibrary::ShownName(full);
    infoText = amp == std::string::npos ? "" : full.substr(amp + 1);
    shapeIndex = copy.GetInt(row, SectionInt::Type) - 1;
    if (mode_ != 0) {
        shownWidth = copy.GetReal(row, ProfileReal::Width) / (twoPart ? 2.0 : 1.0);
        shownHeight = copy.GetReal(row, ProfileReal::Height);
        paramTexts[0] = Format1(shownWidth);
        paramTexts[1] = Format1(shownHeight);
        if (twoPart) {
            paramTexts[2] = Format1(copy.GetReal(row, ProfileReal::PlyGap));
            paramTexts[3] = Format1(copy.GetReal(row, ProfileReal::BlockHeight));
        }
    } else {
        for (int i = 0; i < 4; ++i)
            paramTexts[static_cast<std::size_t>(i)] = Format1(copy.GetReal(row, i));
    }
    UpdateParameterFields();
}

void TProfiilitFRM::ComboBox1Change(int index)
{
    shapeIndex = index;
    UpdateParameterFields();
}

void TProfiilitFRM::UpdateParameterFields()
{
    paramVisible.assign(5, false);
    if (mode_ != 0) {
        paramVisible[0] = true;
        paramLabels[0] = "B [mm]:";
        if (mode_ == 1) {
            paramVisible[1] = true;
            paramLabels[1] = "H [mm]:";
        }
        shapeVisible = !twoPart;
        if (twoPart) {
            paramVisible[2] = paramVisible[3] = true;
            paramLabels[2] = "B2 [mm]:";
            paramLabels[3] = "H2 [mm]:";
        }
    } else {
        const char* labels[] = {"B [mm]:", "H [mm]:", "H1 [mm]:", "T [mm]:"};
        for (int i = 0; i < 4; ++i) {
            paramVisible[static_cast<std::size_t>(i)] = true;
            paramLabels[static_cast<std::size_t>(i)] = labels[i];
        }
    }
    int number;
    if (mode_ == 0)
        number = 1 + std::max(shapeIndex, 0);
    else
        number = (twoPart ? 21 : 11 + std::max(shapeIndex, 0)) + (mode_ == 2 ? 20 : 0);
    if (number != pictureNumber) {
        pictureNumber = number;
        std::string path = "modules/profile_" + std::to_string(number) + ".bmp";
        if (project_.DataFilePath(path, 1, 1) == 1)
            picturePath = path;
    }
}

void TProfiilitFRM::ApplyLibraryRules()
{
    std::vector<int> states{1, 1, 1};
    const CSVTiedosto& table = project_.materials.Table();
    for (int r = 1; r <= table.GetRowCount(24); ++r) {
        std::string file = GetNthField(';', table.GetRow(24, r), 1);
        if (file.empty() || project_.DataFilePath(file, 1, 0) != 0 || !SameIgnoringCase(file, rectangles.FileName()))
            continue;
        if (r <= table.GetRowCount(20))
            states = IntFields(table.GetRow(20, r), states);
        if (r <= table.GetRowCount(19)) {
            const std::vector<int> limits = IntFields(table.GetRow(19, r), {1, 10000, 1, 10000});
            leastWidth = limits[0];
            greatestWidth = limits[1];
            leastHeight = limits[2];
            greatestHeight = limits[3];
        } else {
            leastWidth = leastHeight = 1.0;
            greatestWidth = greatestHeight = 10000.0;
        }
        break;
    }
    if (mode_ == 1) {
        paramVisible[0] = states[0] >= 0;
        paramEnabled[0] = states[0] > 0;
        paramVisible[1] = states[1] >= 0;
        paramEnabled[1] = states[1] > 0;
        if (!twoPart) {
            shapeVisible = states[2] >= 0;
            shapeEnabled = states[2] > 0;
        } else {
            shapeVisible = false;
        }
    }
}

int TProfiilitFRM::ReadEditedSection(std::string& name, std::vector<int>& ints, std::vector<double>& reals)
{
    if (nameText.empty() || nameText == " ") {
        dialogs_.Inform(Text(400, 1), Text(Texts().emptyName.group, Texts().emptyName.row), platform::Icon::Warning);
        return -1;
    }
    if (shapeIndex < 0 && !twoPart)
        return -1;
    const int type = twoPart && shapeIndex < 0 ? 2 : shapeIndex + 1;
    reals.assign(10, 0.0);
    const int selected = selectedPosition;
    if (selected >= 0 && selected < rectangles.rowCount)
        for (int i = 0; i < 10; ++i)
            reals[static_cast<std::size_t>(i)] = rectangles.GetReal(selected, i);
    auto field = [this](int i, double low, double high, double& out) {
        std::string text = paramTexts[static_cast<std::size_t>(i)];
        if (ParseNumberInRange(text, out, low, high) == 0)
            return true;
        dialogs_.Inform(Text(400, 1),
                        NumberRefusal(paramLabels[static_cast<std::size_t>(i)], paramTexts[static_cast<std::size_t>(i)],
                                      low, high),
                        platform::Icon::Warning);
        return false;
    };
    double width = shownWidth, height = shownHeight;
    if (paramEnabled[0] && paramVisible[0] && !field(0, leastWidth, greatestWidth, width))
        return -1;
    if (twoPart)
        width *= 2.0;
    if (mode_ == 1 && paramEnabled[1] && paramVisible[1] && !field(1, leastHeight, greatestHeight, height))
        return -1;
    reals[0] = width;
    reals[1] = height;
    if (twoPart) {
        if (!field(2, 1.0, 500.0, reals[2]) || !field(3, 1.0, height / 2.0, reals[3]))
            return -1;
    }
    name = windows::CutCharacters(nameText, 79);
    if (infoText.size() >= 2)
        name += "&" + windows::CutCharacters(infoText, 79);
    ints = {type, 1};
    return 0;
}

bool TProfiilitFRM::LisaaNappiClick()
{
    std::string name;
    std::vector<int> ints;
    std::vector<double> reals;
    if (mode_ == 0 || ReadEditedSection(name, ints, reals) != 0)
        return false;
    const bool done = AddSection(name, ints, reals);
    ShowSelectedSection();
    return done;
}

bool TProfiilitFRM::MuutaNappiClick()
{
    std::string name;
    std::vector<int> ints;
    std::vector<double> reals;
    if (mode_ == 0 || selectedPosition < 0 || ReadEditedSection(name, ints, reals) != 0)
        return false;
    const bool done = ChangeSection(name, ints, reals);
    ShowSelectedSection();
    return done;
}

void TProfiilitFRM::RadioButton1Click(int order)
{
    if (!shown_ || mode_ == 2)
        return;
    sortByWidth = order == 1;
    ChangeSortOrder(order == 2 ? 2 : 1);
    ShowSelectedSection();
}

void TProfiilitFRM::Button1Click()
{
    std::string path;
    const int listKind = mode_ == 2 ? -1 : mode_;
    const int group = ListGroup();
    if (project_.vocabulary.GetRowCount(group) >= 2) {
        int preselected = 1;
        for (int r = 1; r <= project_.vocabulary.GetRowCount(group); ++r)
            if (GetNthField(';', project_.vocabulary.GetText(group, r), 1) == libraryButtonText)
                preselected = r;
        const int chosen = chooseDatabase ? chooseDatabase(listKind, preselected, path) : 0;
        if (chosen > 0) {
            libraryCaption = GetNthField(';', project_.vocabulary.GetText(group, chosen), 1);
            libraryButtonText = libraryCaption;
        } else {
            path.clear();
        }
    } else {
        platform::FileRequest request;
        request.caption = Text(654, 2);
        std::error_code ec;
        request.folder = FileExists(libraryPath_) ? std::filesystem::path(libraryPath_).parent_path().string()
                                                  : std::filesystem::path(project_.dataPath).parent_path().string();
        const std::string suffix = (mode_ == 0 ? "i0" : "p0") + std::to_string(project_.designCodeVersion);
        request.filter = Text(654, 1) + " (*." + suffix + ")";
        request.fileName = "*." + suffix;
        if (!dialogs_.ChooseOpenFile(request, path))
            path.clear();
    }
    if (path.size() < 5)
        return;
    OpenLibrary(path);
    FillSectionList();
    ShowSelectedSection();
}

void TProfiilitFRM::TuoToinenKantaClick()
{
    platform::FileRequest request;
    request.caption = Text(654, 2);
    request.folder = std::filesystem::path(project_.dataPath).parent_path().string();
    const std::string suffix = "p0" + std::to_string(project_.designCodeVersion);
    request.filter = Text(654, 1) + " (*." + suffix + ")";
    std::string path;
    if (!dialogs_.ChooseOpenFile(request, path))
        return;
    MergeLibrary(path);
    ShowSelectedSection();
}

void TProfiilitFRM::PalautaOletusKantaClick()
{
    RestoreDefault();
}

void TProfiilitFRM::PaintWithCopy(const std::function<void(QELPUU_data&)>& paint)
{
    // A table whose read stopped early is never emptied for a paint: that
    // would lift its guard against being written back over its file.
    if (!paint || ProjectTable()->ReadIncomplete())
        return;
    const int family = project_.sectionFamily, type = project_.structureType, variant = project_.roofVariant;
    SectionLibrary& table = *ProjectTable();
    const int active = table.activeRow;
    std::vector<std::string> saved;
    for (int r = 0; r < table.rowCount; ++r) {
        std::string line;
        table.FormatRow(r, &line);
        saved.push_back(line);
    }
    const std::string file = table.FileName();
    if (project_.StructureTypeCode() == 6 && mode_ < 2)
        project_.structureType = 1;
    else if (project_.StructureTypeCode() != 6 && mode_ == 2) {
        project_.structureType = 2;
        project_.roofVariant = 3;
    }
    project_.sectionFamily = mode_ == 0 ? 0 : 1;
    table.Clear();
    for (int r = 0; r < Copy().rowCount; ++r) {
        std::string line;
        Copy().FormatRow(r, &line);
        table.AddRowFromText(line);
    }
    table.activeRow = selectedPosition;
    paint(project_);
    table.Clear();
    for (const auto& line : saved)
        table.AddRowFromText(line);
    table.activeRow = active;
    project_.sectionFamily = family;
    project_.structureType = type;
    project_.roofVariant = variant;
    (void)file;
}
