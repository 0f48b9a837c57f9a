/*
 * Runs the hanger window on a working copy, hangers, that holds either a whole hanger library or
 * the project's single hanger at hangerIndex_. The constructor fills the copy, FormShow sets the
 * texts, and Refresh rebuilds the list, the property rows and the picture from it. List positions
 * reach library rows through listToRow, and tick marks live in items until StoreCheckMarks moves
 * them into the rows, so filtering, adding, changing and deleting call it before the list is
 * rebuilt. Edited properties come back through ReadEditedHanger, which refuses bad values before
 * anything is stored. The library file is written at closing or before another library is loaded;
 * a single hanger goes back to the project at closing.
 */
#include "THangerFRM.h"

#include "DataFolderCheck.h"
#include "NumberRefusal.h"

#include "QELPUU_data.h"
#include "TextParsing.h"
#include "WindowText.h"
#include "numbers.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

using windows::RowEdit;
using windows::Text;

namespace {

// Property codes 100 to 111 stand for integers 0 to 11 and codes 200 to 216 for reals 0 to 16.
// Slots without a property row are still read and written back, so a change to a hanger keeps
// them.
constexpr int kInts = 15;
constexpr int kReals = 20;
// The vocabulary entry shown when property 216 has no value. FillProperties shows it and
// ReadEditedHanger recognises it, so both must use the same entry.
constexpr int NotGivenGroup = 925, NotGivenRow = 18;

// Both texts are decoded from UTF-8 first, so that letters outside ASCII, such as Ä and ä, also
// match; a comparison byte by byte would miss them.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// A text a person typed, made safe as a cell or row of the library file:
// ';' would split the row, "//" would be stripped as a comment on reading.
std::string LibraryText(std::string text)
{
    std::replace(text.begin(), text.end(), ';', ' ');
    // The search resumes at the same place after each insertion, so runs of slashes are split too:
    // "///" becomes "/ //" and then "/ / /".
    for (std::size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at))
        text.insert(at + 1, " ");
    return windows::GroupFileRow(text);
}

bool FileExists(const std::string& path)
{
    // The error_code form answers false where the other form would throw, for example on a folder
    // that may not be read. Paths of three characters or fewer count as missing.
    std::error_code ec;
    return path.size() > 3 && std::filesystem::exists(path, ec);
}

} // namespace

THangerFRM::THangerFRM(QELPUU_data& project, int index, platform::Dialogs* dialogs, platform::Launcher* launcher)
    : project_(project), dialogs_(windows::DialogsOr(dialogs)),
      launcher_(launcher ? launcher : platform::Current().launcher), hangerIndex_(index)
{
    if (LibraryMode()) {
        const ConnectorVektori* current = project_.CurrentConnectorLibrary();
        // The library is read again from its file, so edits here do not touch the project's own
        // copy. The project's row number is carried over only when the file was found.
        if (current && current->LibraryFile().FileName().size() > 3 && hangers.LoadLibrary(current->LibraryFile().FileName()) != ConnectorVektori::FileMissing)
            hangers.currentRow = current->currentRow;
        if (!hangers.NotTaken().empty())
            notTaken_.push_back(hangers.NotTaken());
    } else {
        // The hanger travels as a text row from the project into the working copy. If FormatRow
        // gives nothing, the copy stays empty, and FormCloseQuery, which wants exactly one row,
        // then writes nothing back.
        std::string line;
        if (project_.connectors.FormatRow(index, &line) > 0)
            hangers.AddRowFromText(line);
        hangers.currentRow = 0;
    }
    BuildPropertyRows(2);
    listToRow.resize(static_cast<std::size_t>(hangers.rowCount + 1));
    for (std::size_t i = 0; i < listToRow.size(); ++i)
        listToRow[i] = static_cast<int>(i);
}

// Rows in group 2 of the library file decide this. FillHangerList then leaves adding, changing and
// deleting to superuser mode.
bool THangerFRM::MakerDatabase() const
{
    return hangers.LibraryFile().GetRowCount(2) > 0;
}

void THangerFRM::ApplyTexts()
{
    caption = Text(project_, 921, 1);
    okText = Text(project_, 921, 2);
    infoText = Text(project_, 921, 3);
    helpText = Text(project_, 921, 4);
    label1 = Text(project_, 921, 5);
    databaseText = Text(project_, 921, 6);
    pictureTab = Text(project_, 921, 8);
    propertiesTab = Text(project_, 921, 9);
    addText = Text(project_, 921, 10);
    deleteText = Text(project_, 921, 11);
    changeText = Text(project_, 921, 12);
    hintLines.clear();
    for (int r = 1; r <= project_.vocabulary.GetRowCount(922); ++r)
        hintLines.push_back(project_.vocabulary.GetText(922, r));
    filter1Items.clear();
    for (int r = 1; r <= 6; ++r)
        filter1Items.push_back(Text(project_, 927, r));
    filter2Items.clear();
    for (int r = 1; r <= 11; ++r)
        filter2Items.push_back(Text(project_, 928, r));
    // Both filters start at 0, which lets every hanger through. This has to happen before Refresh,
    // which fills the list by them.
    filter1 = filter2 = 0;
}

void THangerFRM::FormShow()
{
    ApplyTexts();
    if (LibraryMode()) {
        // Without a library of the project, the user's own; a library that
        // is there but not read whole is told, and is written nowhere.
        if (hangers.LibraryFile().FileName().size() < 4) {
            if (hangers.LoadLibrary(project_.DataFileToRead(QELPUU_data::UsersHangerLibraryName)) !=
                ConnectorVektori::FileMissing)
                hangers.currentRow = 0;
            if (!hangers.NotTaken().empty())
                notTaken_.push_back(hangers.NotTaken());
        }
        for (const std::string& sentence : notTaken_)
            dialogs_.Inform(Text(project_, 400, 1), sentence, platform::Icon::Warning);
        // Emptied once told, so that showing the window again does not repeat the warnings.
        notTaken_.clear();
    } else {
        libraryRowVisible = false;
        hintLines.clear();
        caption = Text(project_, 921, 1);
    }
    Refresh();
}

// The order matters: FillHangerList settles the current row, the property codes and ready_,
// FillProperties reads the first two, and ShowPicture does nothing while ready_ is false.
void THangerFRM::Refresh()
{
    FillHangerList();
    FillProperties();
    ShowPicture();
}

// Chooses which properties are shown and in what order. ReadEditedHanger pairs propertyRows[n]
// with properties[n], so FillProperties must run after this and before any edit is read. The
// longer list adds codes 106, 107, 206, 207 and 212 to 215; with the shorter one a changed hanger
// keeps its stored values for these, and a new hanger gets 0.
void THangerFRM::BuildPropertyRows(int kind)
{
    if (project_.markers.superuserMode == 1 && kind == 2)
        propertyRows = {0, 103, 211, 210, 209, 216, 208, 106, 107, 109, 100, 101, 102, 111,
                        200, 201, 202, 203, 204, 205, 214, 215, 110, 206, 207, 212, 213};
    else
        propertyRows = {0, 103, 211, 210, 209, 216, 208, 109, 100, 101, 102, 111, 200, 201, 202, 203, 204, 205, 110};
}

void THangerFRM::FillHangerList()
{
    // While the list and listToRow are being rebuilt, filter changes are ignored; otherwise
    // StoreCheckMarks could write marks through a half-filled table.
    ready_ = false;
    const int f1 = filter1, f2 = filter2;
    listToRow.assign(static_cast<std::size_t>(hangers.rowCount + 1), 0);
    for (std::size_t i = 0; i < listToRow.size(); ++i)
        listToRow[i] = static_cast<int>(i);
    if (LibraryMode()) {
        pagesVisible = hangers.LibraryFile().FileName().size() > 3;
        databaseText = pagesVisible ? hangers.LibraryFile().FileName() : "?";
        // Shortened in the middle: the file's name stays whole.
        ShortenPath(databaseText, 20);
    }
    bool adding, changing;
    const bool rows = hangers.rowCount > 0;
    if (!MakerDatabase()) {
        BuildPropertyRows(1);
        adding = true;
        changing = rows;
    } else {
        BuildPropertyRows(2);
        adding = project_.markers.superuserMode == 1;
        changing = adding && rows;
    }
    // Without a library file there is nowhere to save a new hanger.
    if (LibraryMode() && !pagesVisible)
        adding = false;

    items.clear();
    int currentPosition = -1;
    for (int j = 0; j < hangers.rowCount; ++j) {
        const int family = hangers.GetInt(j, ConnectorInt::Family), type = hangers.GetInt(j, ConnectorInt::Filter);
        if (f1 > 0 && hangers.GetInt(j, ConnectorInt::Type) != f1)
            continue;
        // Choices 1 to 5 pass over family 2 and choices 6 to 10 pass over family 1, each set
        // numbering its types from 1. Choice 7, for example, keeps hangers of type 7 - 5 = 2
        // outside family 1.
        if (f2 >= 1 && f2 <= 5 && (family == 2 || type != f2))
            continue;
        if (f2 >= 6 && f2 <= 10 && (family == 1 || type != f2 - 5))
            continue;
        const char* name = hangers.GetText(j, 0);
        // Stored before the item is added, so items.size() is still the new item's position. If
        // rows 1, 3 and 4 pass the filters, listToRow begins 1, 3, 4.
        listToRow[items.size()] = j;
        if (j == hangers.currentRow)
            currentPosition = static_cast<int>(items.size());
        items.push_back({name ? name : "?", hangers.GetInt(j, ConnectorInt::Selected) == 1});
    }
    // A current hanger hidden by the filters gives way to the first one listed, so the properties
    // shown belong to a hanger in the list.
    if (!items.empty()) {
        selectedPosition = currentPosition >= 0 ? currentPosition : 0;
        hangers.currentRow = listToRow[static_cast<std::size_t>(selectedPosition)];
    } else {
        selectedPosition = -1;
        changing = false;
    }
    addEnabled = adding;
    changeEnabled = deleteEnabled = changing;
    ready_ = true;
}

// The row number alone does not tell: when the filters leave the list empty, currentRow keeps its
// old value, so an empty list also means no current hanger.
bool THangerFRM::HasCurrent() const
{
    return hangers.currentRow >= 0 && hangers.currentRow < hangers.rowCount && !items.empty();
}

std::string THangerFRM::Label(int code) const
{
    if (code == 0)
        return Text(project_, 924, 1);
    if (code >= 200)
        return Text(project_, 925, code - 199);
    // Indexed by code - 100. The -1 places are codes 104, 105 and 108, which BuildPropertyRows
    // never lists.
    static const int groups[] = {931, 932, 933, 934, -1, -1, 936, 937, -1, 938, 935, 939};
    return Text(project_, groups[code - 100], 1);
}

// Builds one row for each code in propertyRows, in the same order. With no current hanger the rows
// hold starting values for a new one, taken from the filters or the defaults table.
void THangerFRM::FillProperties()
{
    const bool current = HasCurrent();
    const int row = hangers.currentRow;
    const CSVTiedosto& lib = hangers.LibraryFile();
    const int doc = current ? hangers.GetInt(row, ConnectorInt::Document) : 0;
    infoVisible = current && doc >= 1 && doc <= lib.GetRowCount(11);
    properties.clear();
    auto pick = [&](int group, int first, int last) {
        std::vector<std::string> list;
        for (int r = first; r <= last; ++r)
            list.push_back(Text(project_, group, r));
        return list;
    };
    for (int code : propertyRows) {
        windows::ValueListRow p;
        p.key = Label(code);
        if (code == 0) {
            const char* name = current ? hangers.GetText(row, 0) : nullptr;
            p.value = name ? name : "?";
        } else if (code >= 100 && code < 200) {
            const int k = code - 100;
            int group = 0, count = 0, libGroup = 0;
            switch (code) {
            case 100: group = 931; count = 3; break;
            case 101: group = 932; count = 3; break;
            case 102: group = 933; count = 4; break;
            case 103: group = 934; count = 6; break;
            case 110: group = 935; count = 6; break;
            case 111: group = 939; count = 2; break;
            case 106: group = 936; libGroup = 11; break;
            case 107: group = 937; libGroup = 12; break;
            case 109: group = 938; libGroup = 14; break;
            default: break;
            }
            // These lists come from the library file and accept typed text. The stored number is
            // the position in the list: 0 is the vocabulary's own first choice, and 1 onwards are
            // the rows of the library group, so the order must not change.
            if (libGroup) {
                p.edit = RowEdit::PickList;
                p.pickList = {Text(project_, group, 2)};
                for (int r = 1; r <= lib.GetRowCount(libGroup); ++r)
                    p.pickList.push_back(lib.GetRow(libGroup, r));
                const int v = current ? hangers.GetInt(row, k) : 0;
                p.value = (v >= 1 && v < static_cast<int>(p.pickList.size())) ? p.pickList[static_cast<std::size_t>(v)]
                                                                              : p.pickList[0];
            } else {
                p.edit = RowEdit::PickOnly;
                // Row 1 of the vocabulary group is the label, so the choices start at row 2 while
                // the stored value starts at 0. For code 103 with six choices, value 2 shows row
                // 4. Stored values outside the choices are shown as the first one.
                p.pickList = pick(group, 2, 1 + count);
                int v = 0;
                if (current) {
                    v = hangers.GetInt(row, k);
                    if (v < 0 || v >= count)
                        v = 0;
                } else if (code == 100) {
                    // A new hanger starts as the kind being looked at, so that it passes the
                    // filters once added. Filter 2 at choice 7 gives 2 here and 7 - 5 = 2 for code
                    // 110.
                    v = filter2 == 0 ? 0 : (filter2 <= 5 ? 1 : 2);
                } else if (code == 103) {
                    v = (filter1 >= 0 && filter1 <= 5) ? filter1 : 0;
                } else if (code == 110) {
                    v = filter2 == 0 ? 0 : (filter2 <= 5 ? filter2 : filter2 - 5);
                }
                p.value = p.pickList[static_cast<std::size_t>(v)];
            }
        } else {
            // Starting values for codes 200 to 216, indexed by code - 200. A new code needs its
            // own entry here, or the read goes past the end.
            static const double defaults[] = {45, 45, 195, 205, 0, 60, 45, 200, 50, 2, 10, 0, 195, 205, 0, 1, 1};
            const int k = code - 200;
            const int decimals = (k >= 9 && k <= 11) || k == 16 ? 2 : 1;
            const double v = current ? hangers.GetReal(row, k) : defaults[k];
            if (code == 216) {
                p.edit = RowEdit::PickList;
                p.pickList = {Text(project_, NotGivenGroup, NotGivenRow), "0.00", "10.00"};
                // A negative value means not given and is shown as the first choice.
                // ReadEditedHanger stores -1 for that same text.
                p.value = v >= 0 ? num::boxText(v, 2) : p.pickList[0];
            } else {
                p.value = num::boxText(v, decimals);
            }
        }
        properties.push_back(std::move(p));
    }
}

std::string THangerFRM::GroupItem(int group, int index) const
{
    // Group rows are numbered from 1, so 0, meaning nothing chosen, and numbers past the end give
    // an empty text.
    const CSVTiedosto& lib = hangers.LibraryFile();
    return (index >= 1 && index <= lib.GetRowCount(group)) ? lib.GetRow(group, index) : std::string();
}

void THangerFRM::ShowPicture()
{
    if (!ready_)
        return;
    pictureName.clear();
    picturePath.clear();
    if (HasCurrent())
        pictureName = GroupItem(12, hangers.GetInt(hangers.currentRow, ConnectorInt::Picture));
    // The lookup works on a copy, so pictureName keeps the text of the library file. Without a
    // usable picture the tab is hidden and made inactive, which also stops zooming and panning.
    std::string path = pictureName;
    if (pictureName.size() > 3 && project_.DataFilePath(path, 1, 1) == 1) {
        picturePath = path;
        pictureTabVisible = true;
    } else {
        pictureTabVisible = false;
        pictureActive = false;
    }
}

void THangerFRM::PlacePicture(int panelWidth, int panelHeight, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    aspectRatio = w / h;
    // The smaller scale makes the whole picture fit with a 2 pixel allowance, and the spare room
    // is halved to centre it. A 400 by 100 picture in a 202 by 102 panel gets s = min(0.5, 1) =
    // 0.5, so it becomes 200 by 50 with top 25 and left 1.
    const double s = std::min((panelWidth - 2) / w, (panelHeight - 2) / h);
    picWidth = std::trunc(s * w);
    picHeight = std::trunc(s * h);
    picTop = picHeight < panelHeight - 3 ? std::trunc((panelHeight - 2 - picHeight) * 0.5) : 1;
    picLeft = picWidth < panelWidth - 3 ? std::trunc((panelWidth - 2 - picWidth) * 0.5) : 1;
}

void THangerFRM::ZoomPicture(double factor)
{
    if (!pictureTabVisible || !pictureActive)
        return;
    // The point under the mouse stays in place. With left at 10, the mouse at 110 and factor 2,
    // the new left is (10 - 110) * 2 + 110 = -90.
    const double left = (picLeft - lastMouseX) * factor + lastMouseX;
    const double top = (picTop - lastMouseY) * factor + lastMouseY;
    const double height = picHeight * factor;
    // Taken from the proportions PlacePicture stored, not from picWidth, so that cutting to whole
    // pixels does not distort the picture over repeated zooms.
    const double width = aspectRatio * height;
    // A step that would pass a limit is dropped whole, leaving the last good place and size.
    if (std::fabs(width) < 30 || std::fabs(width) > 30000 || std::fabs(height) < 30 || std::fabs(height) > 30000 ||
        std::fabs(left) > 15000 || std::fabs(top) > 15000)
        return;
    picLeft = std::trunc(left);
    picTop = std::trunc(top);
    picWidth = std::trunc(width);
    picHeight = std::trunc(height);
}

// The vertical move comes first in the arguments. A move that would take either edge beyond 15000
// pixels is dropped in both directions.
void THangerFRM::PanPicture(double dy, double dx)
{
    if (!pictureTabVisible || !pictureActive)
        return;
    panning_ = true;
    const double left = picLeft + dx, top = picTop + dy;
    if (left >= -15000 && left <= 15000 && top >= -15000 && top <= 15000) {
        picLeft = left;
        picTop = top;
    }
    panning_ = false;
}

void THangerFRM::MouseMove(double x, double y)
{
    if (panning_)
        return;
    if (dragging)
        PanPicture(y - lastMouseY, x - lastMouseX);
    // Kept up to date without dragging as well, because ZoomPicture zooms about this point and the
    // next drag measures its step from it.
    lastMouseX = x;
    lastMouseY = y;
}

// Copies the ticks of the listed hangers into their rows; hangers hidden by the filters keep the
// mark they have. It must run while items and listToRow still match the rows, that is, before a
// filter changes, a row is added or deleted, or Refresh runs.
void THangerFRM::StoreCheckMarks()
{
    for (std::size_t p = 0; p < items.size(); ++p) {
        const int row = listToRow[p];
        std::vector<int> ints(kInts);
        for (int k = 0; k < kInts; ++k)
            ints[static_cast<std::size_t>(k)] = hangers.GetInt(row, k);
        ints[ConnectorInt::Selected] = items[p].checked ? 1 : 0;
        hangers.SetRow(row, nullptr, nullptr, ints);
    }
}

// Reads the property rows over the given values and returns 0, or -1 after telling why a value is
// refused. All work is done on copies, so a refusal leaves the caller's values and the library's
// lists untouched. exceptRow is the row being changed, whose own name is not a duplicate.
int THangerFRM::ReadEditedHanger(std::string& name, std::vector<int>& ints, std::vector<double>& reals,
                                 int exceptRow)
{
    std::string newName;
    std::vector<int> i2 = ints;
    std::vector<double> r2 = reals;
    i2.resize(kInts);
    r2.resize(kReals);
    std::vector<std::pair<int, std::string>> newTexts;
    const std::string notGiven = Text(project_, NotGivenGroup, NotGivenRow);
    for (std::size_t n = 0; n < propertyRows.size() && n < properties.size(); ++n) {
        const int code = propertyRows[n];
        const windows::ValueListRow& p = properties[n];
        auto refuse = [&](const std::string& text) {
            dialogs_.Inform(Text(project_, 400, 1), text, platform::Icon::Warning);
            return -1;
        };
        if (code == 0) {
            // Blanks and tabs at either end are shown by no list: a name
            // is stored as it is shown.
            newName = LibraryText(windows::Trimmed(windows::CutCharacters(windows::Trimmed(p.value), 79)));
            if (newName.empty())
                return refuse(Text(project_, 926, 1));
            // A call chooses a hanger by its name, in any case: one name,
            // one hanger.
            if (hangers.RowOfName(newName, exceptRow) >= 0)
                return refuse("\"" + newName + "\": " + Text(project_, 926, 2));
        } else if (code == 106 || code == 107 || code == 109) {
            const int k = code - 100;
            if (p.value.empty() || p.value == " ") {
                i2[static_cast<std::size_t>(k)] = 0;
                continue;
            }
            int found = -1;
            for (std::size_t j = 0; j < p.pickList.size(); ++j)
                if (SameIgnoringCase(p.pickList[j], p.value)) {
                    found = static_cast<int>(j);
                    break;
                }
            if (found < 0) {
                const int group = code == 106 ? 11 : (code == 107 ? 12 : 14);
                // A text not in the list becomes a new row of its group, and its number is known
                // before it is added: with 4 rows there, it will be 5. This holds because a group
                // occurs once at most in propertyRows.
                found = hangers.LibraryFile().GetRowCount(group) + 1;
                newTexts.emplace_back(group, LibraryText(p.value));
            }
            i2[static_cast<std::size_t>(k)] = found;
        } else if (code >= 100 && code < 200) {
            int found = -1;
            for (std::size_t j = 0; j < p.pickList.size(); ++j)
                if (SameIgnoringCase(p.pickList[j], p.value)) {
                    found = static_cast<int>(j);
                    break;
                }
            i2[static_cast<std::size_t>(code - 100)] = found;
        } else if (code == 216 && SameIgnoringCase(p.value, notGiven)) {
            // Typed numbers for this property start at 0, so -1 cannot be mistaken for a given
            // value.
            r2[16] = -1.0;
        } else {
            const int k = code - 200;
            const bool angle = code == 204 || code == 205 || code == 214 || code == 215;
            std::string text = p.value;
            double v = 0.0;
            // Codes 204, 205, 214 and 215 take -90 to 90, the other numbers 0 to 1000000.
            const double low = angle ? -90.0 : 0.0, high = angle ? 90.0 : 1000000.0;
            if (ParseNumberInRange(text, v, low, high) != 0)
                return refuse(NumberRefusal(p.key, p.value, low, high));
            r2[static_cast<std::size_t>(k)] = v;
        }
    }
    name = newName;
    ints = i2;
    reals = r2;
    // Added last, when nothing can be refused any more; otherwise a failed edit would leave unused
    // texts in the library.
    for (const auto& [group, text] : newTexts)
        hangers.LibraryFile().AddRow(group, text);
    return 0;
}

bool THangerFRM::LisaaNappiClick()
{
    if (!addEnabled)
        return false;
    std::string name;
    // Values without a property row stay at 0, and the new hanger starts ticked.
    std::vector<int> ints(kInts, 0);
    ints[ConnectorInt::Selected] = 1;
    std::vector<double> reals(kReals, 0.0);
    if (ReadEditedHanger(name, ints, reals) != 0)
        return false;
    StoreCheckMarks();
    const char* texts[] = {name.c_str()};
    const int at = hangers.AddRow(texts, reals, ints);
    hangers.currentRow = at >= 0 ? at : hangers.rowCount - 1;
    // If the new hanger does not pass the filters, this selects the first one that does.
    Refresh();
    modified = true;
    return true;
}

bool THangerFRM::MuutaNappiClick()
{
    const int row = hangers.currentRow;
    if (!changeEnabled || row < 0 || row >= hangers.rowCount)
        return false;
    // Done before the row is read: ints must hold the tick as it is now, or SetRow below would put
    // the old one back.
    StoreCheckMarks();
    std::vector<int> ints(kInts);
    std::vector<double> reals(kReals);
    for (int k = 0; k < kInts; ++k)
        ints[static_cast<std::size_t>(k)] = hangers.GetInt(row, k);
    for (int k = 0; k < kReals; ++k)
        reals[static_cast<std::size_t>(k)] = hangers.GetReal(row, k);
    std::string name;
    if (ReadEditedHanger(name, ints, reals, row) != 0)
        return false;
    const char* texts[] = {name.c_str()};
    hangers.SetRow(row, texts, reals, ints);
    Refresh();
    modified = true;
    return true;
}

bool THangerFRM::PoistaNappiClick()
{
    const int row = hangers.currentRow;
    if (!deleteEnabled || row < 0 || row >= hangers.rowCount)
        return false;
    // The last hanger of a library that the data folder's files name stays:
    // the program does not start with such a library holding none.
    const std::string file = hangers.LibraryFile().FileName();
    if (hangers.rowCount == 1 && IsNamedHangerLibrary(project_, file)) {
        dialogs_.Inform(Text(project_, 400, 1),
                        "The last hanger of the hanger library " + file +
                            " is not deleted: the data folder's files name this library, and the program does not "
                            "start with a hanger library they name that holds no hanger.",
                        platform::Icon::Warning);
        return false;
    }
    // Must come before the deletion, since listToRow still holds the row numbers from before it.
    StoreCheckMarks();
    hangers.DeleteRow(row);
    // The next hanger moves into the deleted row's place. After the last of five, row 4, the
    // current row becomes 3; after the only one it becomes -1.
    if (row >= hangers.rowCount)
        hangers.currentRow = row - 1;
    else
        hangers.currentRow = row;
    Refresh();
    modified = true;
    return true;
}

void THangerFRM::HangerListBoxClick(int position)
{
    if (!LibraryMode() || position < 0 || position >= static_cast<int>(items.size()))
        return;
    selectedPosition = position;
    hangers.currentRow = listToRow[static_cast<std::size_t>(position)];
    // Refresh is not used here, because rebuilding the list from the rows would lose ticks not yet
    // stored.
    FillProperties();
    ShowPicture();
}

void THangerFRM::HangerListBoxClickCheck(int position, bool checked)
{
    // Only the list item changes here; the row gets the mark from the next StoreCheckMarks.
    if (position >= 0 && position < static_cast<int>(items.size()))
        items[static_cast<std::size_t>(position)].checked = checked;
    modified = true;
}

void THangerFRM::Filtter1CBChange(int index)
{
    if (!ready_)
        return;
    // The ticks are saved while the list is still the one made with the old filter, because
    // Refresh discards it.
    StoreCheckMarks();
    filter1 = index;
    Refresh();
}

void THangerFRM::Filtter2CBChange(int index)
{
    if (!ready_)
        return;
    StoreCheckMarks();
    filter2 = index;
    Refresh();
}

// Writes the library to its own file and returns 0, or -1 on failure. After a failure modified
// stays true, so closing the window tries again; quiet leaves the telling to the caller, which can
// use SaveErrorText.
int THangerFRM::SaveLibraryOrSay(bool quiet)
{
    StoreCheckMarks();
    const std::string file = hangers.LibraryFile().FileName();
    // A library that the data folder's files name keeps a hanger: the
    // program does not start with one that holds none.
    errno = 0;
    if (hangers.SaveLibrary(file, IsNamedHangerLibrary(project_, file)) != 0) {
        // The library's own reason goes first. The system's is used only without one, and errno
        // was cleared before the call so that an older error is not reported.
        saveFailure_ = hangers.SaveError().empty() ? windows::WriteFailureReason(errno) : std::string();
        if (!quiet)
            dialogs_.Inform(Text(project_, 400, 1), "The hanger library " + file + " could not be written" +
                                                        SaveErrorText() + ".",
                            platform::Icon::Warning);
        return -1;
    }
    modified = false;
    return 0;
}

std::string THangerFRM::SaveErrorText() const
{
    // The row or the hanger the library refuses, else the writer's reason
    // (a file made read-only, the system's refusal).
    if (!hangers.SaveError().empty())
        return ": " + hangers.SaveError();
    std::string why = saveFailure_;
    // The callers end the sentence themselves, so a full stop here would be doubled.
    if (!why.empty() && why.back() == '.')
        why.pop_back();
    return why.empty() ? std::string() : ": " + why;
}

int THangerFRM::HELPbuttonClick()
{
    return project_.OpenDocument(nullptr, 20);
}

void THangerFRM::DatabaseBTNClick()
{
    platform::FileRequest request;
    const std::string current = hangers.LibraryFile().FileName();
    request.folder = FileExists(current) ? std::filesystem::path(current).parent_path().string()
                                         : std::filesystem::path(project_.dataPath).parent_path().string();
    const std::string suffix = "h0" + std::to_string(project_.designCodeVersion);
    request.filter = Text(project_, 923, 1) + " (*." + suffix + ")";
    request.fileName = "*." + suffix;
    request.caption = Text(project_, 923, 2);
    std::string chosen;
    if (!dialogs_.ChooseOpenFile(request, chosen))
        return;
    // Loading replaces the working copy, so changes are written first, and a failed write keeps
    // the present library open.
    if (modified && FileExists(current) && SaveLibraryOrSay() != 0)
        return;
    if (!FileExists(chosen)) {
        modified = false;
        return;
    }
    if (chosen == current)
        return;
    const int loaded = hangers.LoadLibrary(chosen);
    if (!hangers.NotTaken().empty())
        dialogs_.Inform(Text(project_, 400, 1), hangers.NotTaken(), platform::Icon::Warning);
    if (loaded == ConnectorVektori::FileMissing)
        return;
    // The filters are reset with ready_ off, so that a change reported by the view meanwhile
    // cannot store marks from the old list into the new library's rows.
    ready_ = false;
    filter1 = filter2 = 0;
    ready_ = true;
    hangers.currentRow = 0;
    Refresh();
    modified = false;
}

bool THangerFRM::InfoPdfBTNClick()
{
    const int row = hangers.currentRow;
    if (row < 0 || row >= hangers.rowCount)
        return false;
    std::string path = GroupItem(11, hangers.GetInt(row, ConnectorInt::Document));
    if (path.size() < 4 || project_.DataFilePath(path, 1, 1) != 1)
        return false;
    // Only a document that really lies inside the data folder is opened.
    std::error_code ec;
    // Canonical paths have links and ".." resolved, so the comparison below is between the real
    // places on disk.
    const auto folder = std::filesystem::canonical(std::filesystem::path(project_.dataPath).parent_path(), ec);
    const auto file = std::filesystem::canonical(path, ec);
    if (ec)
        return false;
    // A file in the folder gives a path such as "info/a.pdf", one elsewhere a path that begins
    // with "..". If the folder could not be resolved it is an empty path, the relative path is
    // then empty too, and the document is refused.
    const auto rel = file.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == ".." || !platform::Launcher::RefusalReason(file.string()).empty())
        return false;
    return launcher_ && launcher_->OpenDocumentOrTell(file.string());
}

// Returns whether the window may close. Changes are kept here: a library goes to its file, a
// single hanger back to its place in the project.
bool THangerFRM::FormCloseQuery()
{
    if (!modified)
        return true;
    if (LibraryMode()) {
        // A library that cannot be written asks, naming the file, whether
        // to close all the same (the window has no Cancel).
        const std::string file = hangers.LibraryFile().FileName();
        if (file.size() > 3 && FileExists(file) && SaveLibraryOrSay(true) != 0)
            return dialogs_.Ask(Text(project_, 400, 1),
                                "The hanger library " + file + " could not be written" + SaveErrorText() +
                                    ". Close the window all the same? The library file and "
                                    "the hangers offered to the design stay as they were; the changes made here "
                                    "are lost.",
                                false);
        return true;
    }
    if (hangers.rowCount == 1) {
        StoreCheckMarks();
        std::vector<int> ints(kInts);
        std::vector<double> reals(kReals);
        for (int k = 0; k < kInts; ++k)
            ints[static_cast<std::size_t>(k)] = hangers.GetInt(0, k);
        for (int k = 0; k < kReals; ++k)
            reals[static_cast<std::size_t>(k)] = hangers.GetReal(0, k);
        // The project's hanger is marked as selected whatever its tick in the list.
        ints[ConnectorInt::Selected] = 1;
        const char* name = hangers.GetText(0, 0);
        const char* texts[] = {name ? name : "?"};
        project_.connectors.SetRow(hangerIndex_, texts, reals, ints);
    }
    return true;
}
