/*
 * Runs a two-page wizard that describes a floor, roof or column member and writes it into the
 * project. The constructor copies the stored parameter rows into working arrays, and FormShow
 * turns them into a property table and the length and width fields. Edits pass through
 * SupportsChange and TableStringsChange, which show, hide and prefill fields. OK reads the fields
 * back into the working arrays with ReadAndCheckInputs, and StoreInputs writes them to the project
 * when no check has failed. Roof load rows can also be filled by an external solver over the
 * clipboard: a button click starts it, a timer polls for the answer, and accepted values land in
 * the table, where OK checks them like typed ones.
 */
#include "TPikarakenneFRM.h"
#include "NumberedSettings.h"
#include "RowCheck.h"
#include "ValueRanges.h"

#include "NumberRefusal.h"

#include "DataFolderCheck.h"
#include "Declarations.h"
#include "QELPUU_data.h"
#include "Qelkryptaus.h"
#include "TextFields.h"
#include "TextParsing.h"
#include "WindowText.h"
#include "numbers.h"
#include "textcase.h"
#include "textfile.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>

namespace {

// Taken when the clicked row has no recorded solver group. The number follows the ListGroup rule:
// kind code 2 x 100 + 53, the list of the roof load row with flag 2.
constexpr int FallbackSolverGroup = 253;
// A pick-list group whose first line is this word, in either letter case, is a solver definition
// and not a list of values.
constexpr const char* SolverKeyword = "ZVX_SOLVER";
// Relative to the program folder; TableEditButtonClick puts the folder in front and asks the
// launcher to resolve the result before it starts anything.
constexpr const char* SolverProgram = "zvx_solver/Zvx_Solver";

namespace vr = valuerange;

// Settings of the wizard.
constexpr int NoWidthAnywhere = 381;
// Counts only when above 2, and only for roof variants 2 and 3; FillPage caps it at one support
// more than the largest span count.
constexpr int LargestSupportCount = 108;
// Above 0 it offers the no-width text in the width lists and shows a stored 0 as that text.
// Whether an empty width passes the check is decided apart from it, in ReadAndCheckInputs.
constexpr int WidthsMayBeEmpty = 112;
// A missing setting counts as 1, so Enter moves on unless the settings say otherwise.
constexpr int EnterMovesOn = 311;

std::string Fixed(double value, int decimals)
{
    return num::fixed(value, decimals);
}

// Case-blind comparison of UTF-8 words.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // Both texts are decoded to QString first, so that letters outside ASCII also compare without
    // regard to case, which a byte-by-byte comparison would not do.
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// A number line of a length list: no number counts as 0.
double LineNumber(const std::string& line)
{
    double value = 0.0;
    // Infinity and NaN are turned into 0 too. A NaN would break the ordering of the std::set that
    // FillLengthLists collects these numbers in.
    return num::parseDouble(windows::Trimmed(line), value) && std::isfinite(value) ? value : 0.0;
}

// The whole text as an integer (blanks around allowed).
bool WholeNumber(const std::string& text, long long& value)
{
    return num::parseInt(windows::Trimmed(text), value);
}

// Takes both LF and CRLF line ends. A final line end adds no empty line, so "a\nb\n" gives two
// lines, while an empty line in the middle is kept; Timer1Timer counts from the end of the result
// and depends on this.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// No line end follows the last line, so the call number and the keyword stay the last two lines of
// what is put on the clipboard.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += '\n';
        text += lines[i];
    }
    return text;
}

// The cast matters: where char is signed, the bytes of a UTF-8 letter are negative and would count
// as control characters. Tabs and line breaks do count, since a table cell holds one line.
bool HasControlCharacters(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

} // namespace

// One property-table row of a page: where its texts and pick list come
// from, how it is edited, and which slot of the parameter rows it fills.
struct TPikarakenneFRM::RowDescription {
    // How the cell is edited. SolverOrPick is settled when the table is built: SolverRowState
    // makes it a button, a pick list or a plain field.
    enum Style { Pick, PickOnly, Plain, SolverOrPick, LoadTypes, Ridge };
    // How the value is kept. Restriction stores 0 for the first pick item, Choice stores the
    // zero-based pick position, Family sends that position through familyMap, and Tapered and
    // RidgeX go to taperedValues instead of a parameter row.
    enum Store { Real, Restriction, Choice, Family, Tapered, RidgeX };
    // Where the limits come from. With Fixed they are low and high below; the others ignore those
    // two and take their limits from the load settings in ReadRow.
    enum Bound { Fixed, UpToBeamBound, BeamBound, ColumnBound };

    // Identifies the row within its page and is also its index into rowFlags, which decides
    // whether the row is shown. It is not the table row: rows left out or listed in another order
    // shift that, so go through TableRow.
    int flag;
    int keyGroup, keyRow;
    // Stands in the cell until ShowStoredValues replaces it, and stays there when a stored choice
    // lies outside the pick list.
    const char* defaultText;
    Style style;
    int group;      // pick list; for the roof added to kind code x 100
    int variant;    // roof variant the row belongs to (0 any)
    Store store;
    // Counted from 1, so the arrays are indexed with set - 1. It is 0 for rows kept in
    // taperedValues.
    int set;        // parameter row 2 or 3
    int slot;
    Bound bound;
    double low, high;
    // Used for Real rows alone; ShownValue has its own fixed number of decimals for restrictions
    // and tapered sizes.
    int decimals;   // of the shown value
};

// The order of a list is the order of the table on the screen and also the order in which fields
// are checked, so it decides which bad field is reported first.
const std::vector<TPikarakenneFRM::RowDescription>& TPikarakenneFRM::RowDescriptions() const
{
    using R = RowDescription;
    static const std::vector<R> floor1 = {
        {0, 672, 1, "600", R::Pick, 131, 0, R::Real, 2, 0, R::Fixed, vr::Spacing.low, vr::Spacing.high, 0},
        {1, 672, 2, "No restriction", R::Pick, 132, 0, R::Restriction, 2, 1, R::Fixed, vr::FloorHeightRestriction.low, vr::FloorHeightRestriction.high, 0},
        {2, 672, 3, "Rectangle", R::PickOnly, 133, 0, R::Family, 2, 2, R::Fixed, 0, 0, 0},
        {3, 672, 4, "No", R::PickOnly, 134, 0, R::Choice, 2, 3, R::Fixed, 0, 0, 0},
    };
    // The load type row, flag 4, stands before flag 3, the load it fills in, so table rows and
    // flags differ here: with all rows shown, flag 4 is table row 3.
    static const std::vector<R> floor2 = {
        {0, 673, 1, "0.50", R::Pick, 151, 0, R::Real, 3, 0, R::UpToBeamBound, 0, 0, 2},
        {1, 673, 2, "0.50", R::Pick, 152, 0, R::Real, 3, 1, R::UpToBeamBound, 0, 0, 2},
        {2, 673, 3, "100.0", R::Pick, 153, 0, R::Real, 3, 2, R::Fixed, vr::MovableShare.low, vr::MovableShare.high, 1},
        {4, 673, 5, "?", R::LoadTypes, 155, 0, R::Choice, 3, 4, R::Fixed, 0, 0, 0},
        {3, 673, 4, "2.00", R::Pick, 154, 0, R::Real, 3, 3, R::UpToBeamBound, 0, 0, 2},
        {5, 673, 6, "100.0", R::Pick, 156, 0, R::Real, 3, 5, R::Fixed, vr::MovableShare.low, vr::MovableShare.high, 1},
    };
    // Variants 2 and 3 have rows of their own. The last two rows must stay last:
    // TableStringsChange hides them for variant 3 by counting back from the end of the table, not
    // by flag.
    static const std::vector<R> roof1 = {
        {5, 682, 6, "Inclined", R::PickOnly, 36, 2, R::Choice, 2, 5, R::Fixed, 0, 0, 0},
        {7, 682, 8, "Pulpettipalkki", R::PickOnly, 38, 3, R::Choice, 2, 7, R::Fixed, 0, 0, 0},
        {0, 682, 1, "30.0", R::Pick, 31, 0, R::Real, 2, 0, R::Fixed, vr::RoofPitch.low, vr::RoofPitch.high, 1},
        {1, 682, 2, "900", R::Pick, 32, 0, R::Real, 2, 1, R::Fixed, vr::Spacing.low, vr::Spacing.high, 0},
        {2, 682, 3, "No restriction", R::Pick, 33, 0, R::Restriction, 2, 2, R::Fixed, vr::HeightRestriction.low, vr::HeightRestriction.high, 0},
        {3, 682, 4, "Rectangle", R::PickOnly, 34, 0, R::Family, 2, 3, R::Fixed, 0, 0, 0},
        {4, 682, 5, "No", R::PickOnly, 35, 0, R::Choice, 2, 4, R::Fixed, 0, 0, 0},
        {6, 682, 7, "0", R::PickOnly, 37, 2, R::Choice, 2, 6, R::Fixed, 0, 0, 0},
        {8, 682, 9, "0", R::Plain, 0, 3, R::Tapered, 0, 2, R::Fixed, vr::TaperedSize.low, vr::TaperedSize.high, 1},
        {9, 682, 10, "0", R::Plain, 0, 3, R::Tapered, 0, 3, R::Fixed, vr::TaperedSize.low, vr::TaperedSize.high, 1},
        {10, 682, 11, "0", R::Plain, 0, 3, R::Tapered, 0, 4, R::Fixed, vr::TaperedSize.low, vr::TaperedSize.high, 1},
        {11, 682, 12, "0", R::Plain, 0, 3, R::Tapered, 0, 5, R::Fixed, vr::TaperedSize.low, vr::TaperedSize.high, 1},
        {12, 682, 13, "0", R::Ridge, 0, 3, R::RidgeX, 0, 6, R::Fixed, vr::RidgeEndDistance, 0, 1},
    };
    // The slots are those of the first load set. For the second set ShownValue and ReadRow add 10,
    // so slot 6 becomes slot 16 of the same parameter row.
    static const std::vector<R> roof2 = {
        {0, 683, 1, "0.90", R::SolverOrPick, 51, 0, R::Real, 3, 0, R::UpToBeamBound, 0, 0, 2},
        {1, 683, 2, "0.90", R::SolverOrPick, 52, 0, R::Real, 3, 1, R::UpToBeamBound, 0, 0, 2},
        {2, 683, 3, "2.00", R::SolverOrPick, 53, 0, R::Real, 3, 2, R::UpToBeamBound, 0, 0, 2},
        {3, 683, 4, "?", R::LoadTypes, 54, 0, R::Choice, 3, 3, R::Fixed, 0, 0, 0},
        {4, 683, 5, "1.0", R::Pick, 55, 0, R::Real, 3, 4, R::Fixed, vr::SnowShapeFactor.low, vr::SnowShapeFactor.high, 2},
        {5, 683, 6, "100.0", R::Pick, 56, 0, R::Real, 3, 5, R::Fixed, vr::MovableShare.low, vr::MovableShare.high, 1},
        {6, 683, 7, "0.60", R::SolverOrPick, 57, 0, R::Real, 3, 6, R::BeamBound, 0, 0, 2},
        {7, 683, 8, "0.60", R::SolverOrPick, 58, 0, R::Real, 3, 7, R::BeamBound, 0, 0, 2},
        {8, 683, 9, "0.60", R::SolverOrPick, 59, 0, R::Real, 3, 8, R::BeamBound, 0, 0, 2},
        {9, 683, 10, "0.60", R::SolverOrPick, 60, 0, R::Real, 3, 9, R::BeamBound, 0, 0, 2},
    };
    // The flag 0 row must stay first, because ColumnSupportsChange works on table[0] once it has
    // seen that flag 0 is there.
    static const std::vector<R> column1 = {
        {0, 692, 1, "A", R::PickOnly, 331, 0, R::Choice, 2, 0, R::Fixed, 0, 0, 0},
        {1, 692, 2, "600.0", R::Pick, 332, 0, R::Real, 2, 1, R::Fixed, vr::Spacing.low, vr::Spacing.high, 0},
        {2, 692, 3, "Rectangle", R::PickOnly, 333, 0, R::Family, 2, 2, R::Fixed, 0, 0, 0},
        {3, 692, 4, "No restriction", R::Pick, 334, 0, R::Restriction, 2, 3, R::Fixed, vr::HeightRestriction.low, vr::HeightRestriction.high, 0},
        {4, 692, 5, "No", R::PickOnly, 335, 0, R::Choice, 2, 4, R::Fixed, 0, 0, 0},
    };
    static const std::vector<R> column2 = {
        {0, 693, 1, "0.00", R::Pick, 351, 0, R::Real, 3, 0, R::ColumnBound, 0, 0, 2},
        {1, 693, 2, "0.00", R::Pick, 352, 0, R::Real, 3, 1, R::ColumnBound, 0, 0, 2},
        {2, 693, 3, "A", R::LoadTypes, 353, 0, R::Choice, 3, 2, R::Fixed, 0, 0, 0},
        {3, 693, 4, "0.00", R::Pick, 354, 0, R::Real, 3, 3, R::ColumnBound, 0, 0, 2},
        {4, 693, 5, "?", R::LoadTypes, 355, 0, R::Choice, 3, 4, R::Fixed, 0, 0, 0},
        {5, 693, 6, "0.0", R::Pick, 356, 0, R::Real, 3, 5, R::ColumnBound, 0, 0, 2},
        {6, 693, 7, "0.0", R::Pick, 357, 0, R::Real, 3, 6, R::BeamBound, 0, 0, 2},
        {7, 693, 8, "0.0", R::Pick, 358, 0, R::Real, 3, 7, R::Fixed, vr::ColumnEccentricity.low, vr::ColumnEccentricity.high, 1},
        {8, 693, 9, "0.0", R::Pick, 359, 0, R::Real, 3, 8, R::Fixed, vr::ColumnEccentricity.low, vr::ColumnEccentricity.high, 1},
    };
    // An unknown kind gets an empty list, so the loops over the descriptions do nothing and the
    // table stays empty.
    static const std::vector<R> none;
    switch (kind_) {
    case 1:
        return mode_ == 1 ? floor1 : floor2;
    case 2:
        return mode_ == 1 ? roof1 : roof2;
    case 3:
        return mode_ == 1 ? column1 : column2;
    default:
        return none;
    }
}

TPikarakenneFRM::TPikarakenneFRM(void* owner, QELPUU_data& project, int kind, int& result, int loadSet,
                                 const platform::Services* services)
    : owner_(owner), project_(project), result_(result), loadSet_(loadSet)
{
    // Services are replaced one by one: a pointer or timer maker that is not set in the given
    // services falls back to the current platform's, so a caller may supply just some of them.
    const platform::Services& s = services ? *services : platform::Current();
    const platform::Services& current = platform::Current();
    dialogs_ = s.dialogs ? s.dialogs : current.dialogs;
    clipboard_ = s.clipboard ? s.clipboard : current.clipboard;
    launcher_ = s.launcher ? s.launcher : current.launcher;
    timer_ = s.makeTimer ? s.makeTimer() : current.makeTimer();
    // The callback holds this, so the destructor has to stop the timer and clear the callback
    // before the object goes.
    timer_->onTick = [this] { Timer1Timer(); };

    // Group 11 holds the path of the exchange file; 101 to 104 hold the variable names, table
    // rows, value kinds and decimals of the running solver call, one entry per variable in each.
    for (int g : {11, 101, 102, 103, 104})
        exchangeSheet.AddGroup(g);

    // The argument carries the page as well: 2 is the first page of the roof and 12 its second,
    // giving kind_ 2 with mode_ 1 or 2.
    kind_ = kind > 10 ? kind - 10 : kind;
    mode_ = kind < 10 ? 1 : 2;
    // kind_ chooses the page logic, while kindCode_ addresses the parameter rows and list groups
    // in the model file. They differ only for roof variants 2 and 3, which have codes 5 and 6.
    kindCode_ = kind_;
    if (kind_ == 2 && project_.roofVariant == 2)
        kindCode_ = 5;
    if (kind_ == 2 && project_.roofVariant == 3)
        kindCode_ = 6;

    double value = 0.0;
    enterAdvances = Setting(EnterMovesOn, value) ? static_cast<int>(value) : 1;

    const WizardVektori& file = project_.modelFile;
    // A code beyond the file's type count reads nothing; StoreInputs makes the same test, so
    // nothing is written for it either.
    if (kindCode_ <= file.TypeCount()) {
        for (int set = 1; set <= 3; ++set) {
            const int row = WizardVektori::ParameterRow(kindCode_, set);
            for (int k = 0; k < RowSize; ++k) {
                intRows[static_cast<std::size_t>(set - 1)][static_cast<std::size_t>(k)] = file.paramInts.GetInt(row, k);
                realRows[static_cast<std::size_t>(set - 1)][static_cast<std::size_t>(k)] = file.paramReals.GetReal(row, k);
            }
        }
        file.GetTypeInts(kindCode_, mode_, rowFlags.data());
    }
    // Slot 2 is the width, 3 to 5 are the heights compared in the ridge check, and 6 is the ridge
    // position, where a negative value means the middle of the member.
    for (int k = 2; k <= 6; ++k)
        taperedValues[static_cast<std::size_t>(k)] = project_.taperedValues[static_cast<std::size_t>(k)];
    for (int i = 0; i < 10; ++i)
        familyMap[static_cast<std::size_t>(i)] = i;

    for (int j = 0; j < SupportFields; ++j)
        S[static_cast<std::size_t>(j)].label = "S" + std::to_string(j + 1) + ":";
    for (int j = 0; j < LengthFields; ++j)
        L[static_cast<std::size_t>(j)].label = "L" + std::to_string(j + 1) + ":";
}

TPikarakenneFRM::~TPikarakenneFRM()
{
    // A tick after this point would call Timer1Timer on a destroyed object.
    if (timer_) {
        timer_->Stop();
        timer_->onTick = nullptr;
    }
}

std::string TPikarakenneFRM::Text(int group, int row) const
{
    return windows::Text(project_, group, row);
}

bool TPikarakenneFRM::Setting(int number, double& value) const
{
    return project_.Setting(number, value);
}

double TPikarakenneFRM::SettingOr(int number, double fallback) const
{
    double value = 0.0;
    return Setting(number, value) ? value : fallback;
}

// BuildPropertyTables and ShowStoredValues both walk the descriptions with this test. They must
// keep using the same one, or stored values would land in the wrong table rows.
bool TPikarakenneFRM::RowApplies(const RowDescription& desc) const
{
    if (desc.flag < 0 || desc.flag >= RowSize || rowFlags[static_cast<std::size_t>(desc.flag)] != 1)
        return false;
    return desc.variant == 0 || desc.variant == project_.roofVariant;
}

// Gives each roof kind code its own lists: group 51 is 251 for kind code 2 and 551 for code 5.
// Group 0 stays 0, which PickItems takes as no list.
int TPikarakenneFRM::ListGroup(const RowDescription& desc) const
{
    return kind_ == 2 && desc.group > 0 ? kindCode_ * 100 + desc.group : desc.group;
}

// Gives -1 for a flag that has no row in the table, and callers test for that before indexing.
int TPikarakenneFRM::TableRow(int flag) const
{
    for (std::size_t r = 0; r < rowFlagOfTableRow.size(); ++r)
        if (rowFlagOfTableRow[r] == flag)
            return static_cast<int>(r);
    return -1;
}

// The pointer goes into table and is no longer valid once the table is rebuilt. Null when the flag
// has no row.
const windows::ValueListRow* TPikarakenneFRM::RowOfFlag(int flag) const
{
    const int r = TableRow(flag);
    return r >= 0 && static_cast<std::size_t>(r) < table.size() ? &table[static_cast<std::size_t>(r)] : nullptr;
}

// With loadTypes the lines of the group are numbers, counted from 1, of entries in the project's
// load type table, and the names found there become the items.
std::vector<std::string> TPikarakenneFRM::PickItems(int group, bool loadTypes) const
{
    std::vector<std::string> items;
    const WizardVektori& file = project_.modelFile;
    if (group <= 0 || !file.HasGroup(group))
        return items;
    const Qelvektori& types = project_.projectLoads.loadTypes;
    for (int j = 1; j <= file.GetRowCount(group); ++j) {
        if (!loadTypes) {
            items.push_back(file.GetRow(group, j));
            continue;
        }
        // The name of the k-th load type; "?" for a number outside the table.
        const int k = WizardVektori::GetLineInt(file, group, j);
        const char* name = k >= 1 && k <= types.rowCount ? types.GetText(k - 1, 0) : nullptr;
        // An unknown number keeps its place in the list instead of being dropped, because Choice
        // rows store the position and later items would otherwise shift.
        items.push_back(name ? name : "?");
    }
    return items;
}

// Gives 0 for a plain field (no group, or a solver definition whose exchange file is missing), 1
// for an ordinary pick list and 2 for a solver button. It is asked when the table is built and
// again at the click, as the file can come or go in between.
int TPikarakenneFRM::SolverRowState(int group) const
{
    const WizardVektori& file = project_.modelFile;
    if (!file.HasGroup(group))
        return 0;
    // A solver definition needs at least two lines: the keyword and the name of the exchange file.
    if (file.GetRowCount(group) < 2 || !textcase::equalsIgnoreCase(windows::Trimmed(file.GetRow(group, 1)), SolverKeyword))
        return 1;
    const std::string name = windows::Trimmed(file.GetRow(group, 2));
    std::string path = name;
    if (project_.DataFilePath(path, 2, 1) == 1)
        return 2;
    // An exchange file that is there but is not read (a named pipe, a
    // folder, ...) keeps the row a solver row, whose button tells why.
    const std::string there = project_.DataFileToRead(name, 2);
    return !there.empty() && !textfile::readProblemAt(there).missing() ? 2 : 0;
}

// Builds captions and rows with default values only. The stored values come later, from
// ShowStoredValues, because looking up a choice needs the pick lists made here.
void TPikarakenneFRM::BuildPropertyTables()
{
    // The keys are table row numbers, so entries from an earlier build would point at wrong rows.
    solverRowGroups.clear();
    // This cut text is what the width lists offer and what ReadAndCheckInputs compares the fields
    // with, so both must use this one string.
    noWidthText = windows::CutCharacters(Text(662, 1), 83);
    caption = Text(661, 1);
    // The fifth row, the caption of the second page, is optional in the vocabulary; without it
    // both pages share the first caption.
    if (mode_ == 2 && project_.vocabulary.GetRowCount(661) > 4)
        caption = Text(661, 5);
    okText = Text(661, 2);
    cancelText = Text(661, 3);
    helpText = Text(661, 4);
    nameLabel = Text(670, 1);
    otherLabel = Text(670, 2);
    projectButtonText = Text(670, 3);
    switch (kind_) {
    case 1:
        pageCaption = Text(671, 1);
        supportsLabel = Text(671, 2);
        groupCaption = Text(671, 3);
        break;
    case 2:
        pageCaption = Text(681, 1);
        // Roof captions by variant start at row 6: variant 1 takes row 6, variant 2 row 7 and
        // variant 3 row 8. A shorter vocabulary keeps the common caption.
        if (project_.vocabulary.GetRowCount(681) > 5)
            pageCaption = Text(681, project_.roofVariant + 5);
        supportsLabel = Text(681, 2);
        groupCaption = Text(681, 3);
        break;
    case 3:
        pageCaption = Text(691, 1);
        supportsLabel = Text(691, 2);
        groupCaption = Text(691, 3);
        break;
    default:
        pageCaption = "Undefined structure";
        break;
    }

    table.clear();
    rowFlagOfTableRow.clear();
    for (const RowDescription& desc : RowDescriptions()) {
        if (!RowApplies(desc))
            continue;
        windows::ValueListRow row;
        row.key = Text(desc.keyGroup, desc.keyRow);
        row.value = desc.defaultText;
        const int group = ListGroup(desc);
        switch (desc.style) {
        case RowDescription::Pick:
            row.edit = windows::RowEdit::PickList;
            row.pickList = PickItems(group, false);
            break;
        case RowDescription::PickOnly:
            row.edit = windows::RowEdit::PickOnly;
            row.pickList = PickItems(group, false);
            break;
        case RowDescription::LoadTypes:
            row.edit = windows::RowEdit::PickOnly;
            row.pickList = PickItems(group, true);
            break;
        case RowDescription::Plain:
            row.edit = windows::RowEdit::Plain;
            break;
        case RowDescription::Ridge:
            row.edit = windows::RowEdit::PickList;
            // The single item stands for a ridge in the middle; ReadRow recognises it by comparing
            // with pickList[0] and stores -1.
            row.pickList = {Text(682, 14)};
            break;
        case RowDescription::SolverOrPick:
            switch (SolverRowState(group)) {
            case 2:
                row.edit = windows::RowEdit::Ellipsis;
                // The row is not pushed yet, so the present size of the table is the index it is
                // about to get.
                solverRowGroups[static_cast<int>(table.size())] = group;
                break;
            case 1:
                row.edit = windows::RowEdit::PickList;
                row.pickList = PickItems(group, false);
                break;
            default:
                row.edit = windows::RowEdit::Plain;
                break;
            }
            break;
        }
        table.push_back(std::move(row));
        // Must grow in step with table: entry r here is the flag of table row r, which TableRow
        // relies on.
        rowFlagOfTableRow.push_back(desc.flag);
    }
}

void TPikarakenneFRM::FillLengthLists()
{
    if (mode_ != 1 || kind_ < 1 || kind_ > 3)
        return;
    const WizardVektori& file = project_.modelFile;
    auto numbers = [&file](int group, bool withZero) {
        std::set<double> list;
        if (withZero)
            list.insert(0.0);
        for (int r = 1; r <= file.GetRowCount(group); ++r)
            list.insert(LineNumber(file.GetRow(group, r)));
        std::vector<std::string> items;
        for (double v : list)
            items.push_back(Fixed(v, 0));
        return items;
    };
    // Chosen by kind_ and not by kindCode_, so the three roof variants share groups 206 and 207.
    const int lengths = kind_ == 1 ? 106 : kind_ == 2 ? 206 : 306;
    const auto lengthItems = numbers(lengths, true);
    for (auto& field : L)
        field.items = lengthItems;
    // A column has segments only, no support widths.
    if (kind_ == 3)
        return;
    const auto widthItems = numbers(kind_ == 1 ? 107 : 207, false);
    for (auto& field : S) {
        field.items.clear();
        if (SettingOr(WidthsMayBeEmpty, 0.0) > 0.0)
            field.items.push_back(noWidthText);
        field.items.insert(field.items.end(), widthItems.begin(), widthItems.end());
    }
}

// The map turns a position in the section family list into the code that is stored. If the line
// begins 0;1;3, the third item, position 2, is stored as code 3. Without a good line of ten
// numbers, positions and codes are the same.
void TPikarakenneFRM::ReadFamilyMap()
{
    for (int i = 0; i < 10; ++i)
        familyMap[static_cast<std::size_t>(i)] = i;
    const WizardVektori& file = project_.modelFile;
    const int group = kindCode_ * 100 + 28;
    if (!file.HasGroup(group) || file.GetRowCount(group) < 1)
        return;
    std::vector<std::string> fields;
    SplitTexts(';', file.GetRow(group, 1), 10, fields, false);
    // The line is read into a separate map, so that a bad field halfway leaves the one-to-one map
    // whole and not half replaced.
    std::array<int, 10> map{};
    if (fields.size() != 10)
        return;
    for (std::size_t i = 0; i < 10; ++i) {
        long long v = 0;
        if (!WholeNumber(fields[i], v) || v < -1000 || v > 1000)
            return;
        map[i] = static_cast<int>(v);
    }
    familyMap = map;
}

int TPikarakenneFRM::MappedFamily(int position) const
{
    // A position beyond the map is stored as it is.
    return position >= 0 && position < 10 ? familyMap[static_cast<std::size_t>(position)] : position;
}

// The reverse of ReadRow: from the stored number to the cell text. A change to a storing rule, an
// offset or a special value has to be made in both.
std::string TPikarakenneFRM::ShownValue(const RowDescription& desc, const windows::ValueListRow& row) const
{
    const auto set = static_cast<std::size_t>(desc.set > 0 ? desc.set - 1 : 0);
    // The second load set of a roof lies 10 slots further on in parameter row 3; other kinds and
    // the first page have no offset.
    const int offset = kind_ == 2 && mode_ == 2 && loadSet_ == 2 ? 10 : 0;
    const auto slot = static_cast<std::size_t>(desc.slot + (desc.set == 3 ? offset : 0));
    // A position outside the list leaves the cell text as it is, which is the default text after a
    // build.
    auto item = [&row](int k) -> std::string {
        return k >= 0 && k < static_cast<int>(row.pickList.size()) ? row.pickList[static_cast<std::size_t>(k)] : row.value;
    };
    switch (desc.store) {
    case RowDescription::Real:
        return num::boxText(realRows[set][slot], desc.decimals);
    // 0 is stored for no restriction and shown as the first pick item; a height above 0 is shown
    // as a whole number.
    case RowDescription::Restriction:
        return realRows[set][slot] > 0.0 ? num::boxText(realRows[set][slot], 0) : item(0);
    case RowDescription::Choice:
        return item(intRows[set][slot]);
    case RowDescription::Family: {
        const int code = intRows[set][slot];
        int p = code;
        // Looks for the position whose code was stored, and the first match wins. A code missing
        // from the map is tried as a position itself, and if that is beyond the list the first
        // item is shown.
        for (int i = 0; i < 10; ++i)
            if (familyMap[static_cast<std::size_t>(i)] == code) {
                p = i;
                break;
            }
        return p >= 0 && p < static_cast<int>(row.pickList.size()) ? row.pickList[static_cast<std::size_t>(p)] : item(0);
    }
    case RowDescription::Tapered:
        return num::boxText(taperedValues[slot], 1);
    case RowDescription::RidgeX:
        return taperedValues[6] < 0.0 ? Text(682, 14) : num::boxText(taperedValues[6], 1);
    }
    return row.value;
}

void TPikarakenneFRM::ShowStoredValues()
{
    // Counts just the rows that apply, so that it stays level with the table BuildPropertyTables
    // made.
    std::size_t r = 0;
    for (const RowDescription& desc : RowDescriptions()) {
        if (!RowApplies(desc))
            continue;
        table[r].value = ShownValue(desc, table[r]);
        // Remembering the stored type keeps TableStringsChange from replacing the stored load with
        // the type's default when some other cell is edited.
        if (desc.flag == 4 && kind_ == 1 && mode_ == 2)
            currentLoadType = intRows[2][4];
        // ChoosePicture needs the beam shape, and the working array does not follow the cell
        // before OK.
        if (desc.flag == 7 && kind_ == 2 && mode_ == 1)
            shapeChoice = intRows[1][7];
        ++r;
    }
}

// The order matters: the no-width text is made with the tables and goes into the width lists, and
// the family map has to be read before FillPage can show a stored family.
void TPikarakenneFRM::FormShow()
{
    BuildPropertyTables();
    shownName_ = windows::CutCharacters(ShownTextField(project_.geometry.memberName), NameShown);
    memberName = shownName_;
    FillLengthLists();
    widthsMayBeEmpty_ = SettingOr(WidthsMayBeEmpty, 0.0) > 0.0;
    ReadFamilyMap();
    FillPage();
    // TableStringsChange does nothing before this is set, so filling the cells does not set off
    // its hiding and prefilling.
    shown = 1;
    // Hides the rows that the stored section family rules out, as if the user had just picked it.
    // The second page has no such rows.
    if (mode_ == 1 && kind_ >= 1 && kind_ <= 3)
        TableStringsChange();

    helpShown = false;
    helpLines.clear();
    // The help group follows from page and kind: 490 + 10 + 2 = 502 for the first page of a plain
    // roof, 490 + 20 + 6 = 516 for the second page of variant 3.
    const int h = 490 + 10 * mode_ + kindCode_;
    const int rows = project_.vocabulary.GetRowCount(h);
    // A lone row of fewer than two characters is a placeholder and counts as no help.
    if (rows > 0 && !(rows == 1 && Text(h, 1).size() < 2)) {
        for (int r = 1; r <= rows; ++r)
            helpLines.push_back(Text(h, r));
        helpShown = !helpLines.empty();
    }
    // From here on a change of the support count carries the typed lengths and widths over.
    loadingPage = 0;
}

// SupportsChange runs first, since it sets the visibility and labels; the stored lengths and
// widths are put in afterwards and so override whatever it copied between fields.
void TPikarakenneFRM::FillPage()
{
    if (kind_ < 1 || kind_ > 3)
        return;
    const auto& r1 = realRows[0];
    int n = intRows[0][0];
    if (kind_ == 1) {
        supportsItems = {"2", "3", "4", "5", "6"};
        supportsSelected = -1;
        // The stored number is the count of spans, one less than the supports, so 1 selects the
        // item "2". A number outside the list selects nothing, and OK then refuses the page.
        if (n >= 1 && static_cast<int>(supportsItems.size()) >= n)
            SupportsChange(n - 1);
    } else if (kind_ == 2) {
        // Makes BeamSupportsChange skip its copying while the page is being filled.
        loadingPage = 1;
        supportsItems = {"2", "3", "4", "5", "6"};
        const int v = project_.roofVariant;
        if (v == 2 || v == 3) {
            // Variant 2 goes up to 3 supports and variant 3 up to 4, unless the setting gives
            // another limit.
            int largest = v == 2 ? 3 : 4;
            double p108 = 0.0;
            // The limit is applied before the conversion to int, so a huge setting cannot overflow
            // it.
            if (Setting(LargestSupportCount, p108) && p108 > 2.0)
                largest = static_cast<int>(std::min(p108, vr::MaxSpans + 1.0));
            supportsItems.clear();
            for (int k = 2; k <= largest; ++k)
                supportsItems.push_back(std::to_string(k));
        }
        if (n < 1 || n > static_cast<int>(supportsItems.size()))
            n = 1;
        SupportsChange(n - 1);
    } else {
        supportsItems = {"1", "2", "3"};
        if (n < 1 || n > static_cast<int>(supportsItems.size()))
            n = 1;
        SupportsChange(n - 1);
    }

    if (kind_ == 1 || kind_ == 2) {
        // Slot 0 is the first overhang and slots 1 to 5 are spans. The field after the last span
        // is put right just below.
        for (int j = 0; j < 6; ++j)
            L[static_cast<std::size_t>(j)].text = num::boxText(r1[static_cast<std::size_t>(j)], 0);
        // The second overhang is stored in slot 10 whatever the span count, but shown right after
        // the last span. With two spans that is L[3], which the loop had just filled from slot 3.
        // The test covers a floor whose stored span count is out of range.
        if (n + 2 >= 1 && n + 2 <= LengthFields)
            L[static_cast<std::size_t>(n + 1)].text = num::boxText(r1[10], 0);
        for (int j = 0; j < SupportFields; ++j) {
            // Support widths lie in slots 11 onwards, clear of the lengths in slots 0 to 10.
            const double w = r1[static_cast<std::size_t>(11 + j)];
            S[static_cast<std::size_t>(j)].text = w <= 0.0 && widthsMayBeEmpty_ ? noWidthText : num::boxText(w, 0);
        }
    } else {
        for (int j = 0; j < 6; ++j)
            L[static_cast<std::size_t>(j)].text = num::boxText(r1[static_cast<std::size_t>(j)], 0);
    }
    ShowStoredValues();
    const bool editable = mode_ == 1;
    // The second page shows the geometry but takes no changes to it; ReadAndCheckInputs does not
    // read these fields there.
    supportsEnabled = editable;
    for (auto& f : L)
        f.enabled = editable;
    for (auto& f : S)
        f.enabled = editable;
}

// The index counts from 0. For beams index + 1 is the number of spans, for columns the number of
// segments.
void TPikarakenneFRM::SupportsChange(int index)
{
    supportsSelected = index;
    if (kind_ == 3)
        ColumnSupportsChange();
    else if (kind_ == 1 || kind_ == 2)
        BeamSupportsChange();
}

void TPikarakenneFRM::BeamSupportsChange()
{
    const int n = supportsSelected + 1;
    if (n < 1 || n > vr::MaxSpans)
        return;
    // Finds the previous span count from what is still visible: with m spans, positions 1 to m + 2
    // are shown, so m of them lie at 3 or above. This has to happen before the visibility is
    // changed below.
    int m = 0;
    for (int pos = 3; pos <= 7; ++pos)
        if (L[static_cast<std::size_t>(pos - 1)].visible)
            ++m;
    auto Lf = [this](int pos) -> Field& { return L[static_cast<std::size_t>(pos - 1)]; };
    auto Sf = [this](int pos) -> Field& { return S[static_cast<std::size_t>(pos - 1)]; };
    for (int pos = 1; pos <= 7; ++pos)
        Lf(pos).visible = pos <= n + 2;
    for (int pos = 1; pos <= 6; ++pos)
        Sf(pos).visible = pos <= n + 1;
    // The second overhang moves with the end of the beam, and new spans copy the first one. From 1
    // to 3 spans, field 3 goes to field 5, then fields 3 and 4 take the text of field 2. The
    // overhang must move first, because the loop writes over its old place. With nothing visible
    // before, m is 0 and there is nothing to carry.
    if (!(kind_ == 2 && loadingPage == 1) && m >= 1) {
        Lf(n + 2).text = Lf(m + 2).text;
        if (n > m)
            for (int pos = m + 2; pos <= n + 1; ++pos)
                Lf(pos).text = Lf(2).text;
        // The width of the end support moves in the same way, and supports added between take the
        // second support's width.
        Sf(n + 1).text = Sf(m + 1).text;
        if (n > m)
            for (int pos = m + 1; pos <= n; ++pos)
                Sf(pos).text = Sf(2).text;
    }
    Lf(1).label = "C1:";
    // The field that is the second overhang changes with the span count, so the labels are set
    // anew each time.
    Lf(n + 2).label = "C2:";
    for (int i = 1; i <= n; ++i)
        Lf(i + 1).label = "L" + std::to_string(i) + ":";
    previousSpans_ = n;
    ChoosePicture();
}

void TPikarakenneFRM::ColumnSupportsChange()
{
    const int n = supportsSelected + 1;
    if (n < 1 || n > 3)
        return;
    for (int pos = 1; pos <= 7; ++pos) {
        L[static_cast<std::size_t>(pos - 1)].visible = pos <= n;
        L[static_cast<std::size_t>(pos - 1)].label = "L" + std::to_string(pos) + ":";
    }
    // The top segment starts at 0 and those between copy the first: with three segments the third
    // becomes "0" and the second equals the first. While the page is being filled, FillPage then
    // writes the stored lengths over these.
    if (n > 1) {
        L[static_cast<std::size_t>(n - 1)].text = "0";
        for (int pos = 2; pos <= n - 1; ++pos)
            L[static_cast<std::size_t>(pos - 1)].text = L[0].text;
    }
    // A column of one segment has no choice in the first row: the row is hidden and set to its
    // second item. Going back to more segments shows it again with the first item. The hidden
    // tests make this act only on the change, so going from 2 to 3 segments keeps what the user
    // picked.
    if (mode_ == 1 && TableRow(0) == 0 && table.size() > 1) {
        windows::ValueListRow& base = table[0];
        if (n > 1 && base.hidden) {
            if (!base.pickList.empty())
                base.value = base.pickList[0];
            base.hidden = false;
        } else if (n == 1 && !base.hidden) {
            if (base.pickList.size() > 1)
                base.value = base.pickList[1];
            base.hidden = true;
        }
    }
    previousSpans_ = n;
    ChoosePicture();
}

// The number in the name is the span or segment count, plus 10 on the second page: a plain roof
// with two spans gives Wizard_2_2.bmp, then Wizard_2_12.bmp. Some names also carry a letter for a
// choice made on the first page.
void TPikarakenneFRM::ChoosePicture()
{
    const int n = supportsSelected + 1;
    const int v = project_.roofVariant;
    // The pattern must contain %d: without it find gives npos and replace throws.
    auto name = [](const char* pattern, int value) {
        std::string text = pattern;
        const auto at = text.find("%d");
        return text.replace(at, 2, std::to_string(value));
    };
    std::string wanted;
    if (kind_ == 1) {
        wanted = name("modules\\Wizard_1_%d.bmp", mode_ == 1 ? n : n + 10);
    } else if (kind_ == 2) {
        if (v == 1)
            wanted = name("modules\\Wizard_2_%d.bmp", mode_ == 1 ? n : n + 10);
        else if (v == 2)
            wanted = mode_ == 1 ? name("modules\\Wizard_5_%d.bmp", n)
                                : (intRows[1][5] == 0 ? "modules\\Wizard_5_11a.bmp" : "modules\\Wizard_5_11b.bmp");
        else if (mode_ == 1)
            wanted = name(shapeChoice == 0 ? "modules\\Wizard_6_%db.bmp" : "modules\\Wizard_6_%d.bmp", n);
        else
            wanted = name("modules\\Wizard_6_%d.bmp", n + 10);
    } else if (kind_ == 3) {
        wanted = mode_ == 1 ? name("modules\\Wizard_3_%d.bmp", n)
                            : name("modules\\Wizard_3_%d", n + 10) + (intRows[1][0] != 0 ? "B.bmp" : "A.bmp");
    } else {
        return;
    }
    pictureName = wanted;
    std::string path = wanted;
    // When the file is not found, pictureName still changes but pictureFile keeps its previous
    // value.
    if (project_.DataFilePath(path, 1, 1) == 1)
        pictureFile = path;
}

void TPikarakenneFRM::TableStringsChange()
{
    // Cells are changed below, so a nested call is turned away until this run is done.
    if (shown != 1 || inTableChange_)
        return;
    inTableChange_ = true;
    // The pick position counted from 0, or -1 when the row is not in the table.
    auto position = [this](int flag) {
        const int r = TableRow(flag);
        return r < 0 ? -1 : table[static_cast<std::size_t>(r)].PickPosition() - 1;
    };
    auto setHidden = [this](int flag, bool hidden) {
        const int r = TableRow(flag);
        if (r >= 0)
            table[static_cast<std::size_t>(r)].hidden = hidden;
    };
    auto family = [this, &position](int flag) {
        int d = position(flag);
        ReadFamilyMap();
        return d >= 0 && d < 10 ? familyMap[static_cast<std::size_t>(d)] : d;
    };
    if (mode_ == 1) {
        if (kind_ == 1 && TableRow(2) >= 0) {
            const int d = family(2);
            // Family codes 2, 3 and 6 have no use for the row with flag 0, and the row with flag 3
            // belongs to code 0 alone. Hiding does not take a row out of the check: ReadRow still
            // reads it, so its text must remain a valid value.
            setHidden(0, d == 2 || d == 3 || d == 6);
            setHidden(3, d != 0);
        } else if (kind_ == 2) {
            if (TableRow(3) >= 0) {
                const int d = family(3);
                setHidden(1, d == 2 || d == 3 || d == 6);
                setHidden(4, d != 0);
            }
            if (project_.roofVariant == 3 && TableRow(7) >= 0 && table.size() > 3) {
                const int s = position(7);
                // The two last rows are the third height and the ridge position, which the first
                // shape does not have. A position other than 0 or 1 leaves them as they are.
                const std::size_t last = table.size() - 1;
                if (s == 0 || s == 1) {
                    table[last].hidden = s == 0;
                    table[last - 1].hidden = s == 0;
                    shapeChoice = s;
                }
                ChoosePicture();
            }
        } else if (kind_ == 3 && TableRow(2) >= 0) {
            const int d = family(2);
            setHidden(1, d == 2 || d == 3);
            setHidden(4, d != 0);
        }
    } else if (kind_ == 1) {
        // A chosen load type brings its imposed load.
        const int a = TableRow(4);
        const int next = TableRow(3);
        const WizardVektori& file = project_.modelFile;
        if (a >= 0 && next >= 0) {
            const int d = position(4);
            // The load is replaced only when the type really changes, so a load typed by hand
            // survives edits in other cells. Line d + 1 of group 165 belongs to pick position d.
            if (d >= 0 && d != currentLoadType && d < file.GetRowCount(165)) {
                currentLoadType = d;
                table[static_cast<std::size_t>(next)].value = file.GetRow(165, d + 1);
            }
        }
    }
    inTableChange_ = false;
}

// ------------------------------------------------------------ validation

int TPikarakenneFRM::Fail(int code, const std::string& text, const std::string& captionText)
{
    // Hands the code back unchanged, so a caller can show the message and return in one statement.
    // Code 0 is used for plain notices that are not a refused field.
    platform::MessageRequest request;
    request.caption = captionText;
    request.text = text;
    request.icon = platform::Icon::Warning;
    dialogs_->Message(request);
    return code;
}

int TPikarakenneFRM::ReadNumber(const std::string& text, double low, double high, double& value) const
{
    // The parser gets a copy, so the field keeps exactly what was typed and the refusal can quote
    // it.
    std::string copy = text;
    return ParseNumberInRange(copy, value, low, high);
}

// Reads one cell into the working arrays and returns 0, or a negative code after showing a
// message. total sets the upper limit of the ridge position and is not used for other rows.
int TPikarakenneFRM::ReadRow(const RowDescription& desc, double total)
{
    const int r = TableRow(desc.flag);
    if (r < 0 || !RowApplies(desc))
        return 0;
    const windows::ValueListRow& row = table[static_cast<std::size_t>(r)];
    const int offset = kind_ == 2 && mode_ == 2 && loadSet_ == 2 ? 10 : 0;
    const auto set = static_cast<std::size_t>(desc.set > 0 ? desc.set - 1 : 0);
    const auto slot = static_cast<std::size_t>(desc.slot + (desc.set == 3 ? offset : 0));
    const std::string caption400 = Text(400, 1);
    double low = desc.low, high = desc.high;
    // The two largest loads come from the settings, so their limits cannot stand in the static row
    // lists.
    const double p104 = SettingOr(setting::LargestBeamLoad, setting::LargestBeamLoad.fallback);
    const double p105 = SettingOr(setting::LargestPointLoad, setting::LargestPointLoad.fallback);
    switch (desc.bound) {
    case RowDescription::UpToBeamBound:
        low = 0.0, high = p104;
        break;
    case RowDescription::BeamBound:
        low = -p104, high = p104;
        break;
    case RowDescription::ColumnBound:
        low = -p105, high = p105;
        break;
    default:
        break;
    }
    double value = 0.0;
    switch (desc.store) {
    case RowDescription::Choice:
        // PickPosition counts from 1 and the arrays store from 0.
        intRows[set][slot] = row.PickPosition() - 1;
        return 0;
    case RowDescription::Family:
        intRows[set][slot] = MappedFamily(row.PickPosition() - 1);
        return 0;
    case RowDescription::Restriction:
        // The first item is a phrase and not a number, so it has to be caught before the number is
        // parsed.
        if (!row.pickList.empty() && row.value == row.pickList[0]) {
            realRows[set][slot] = 0.0;
            return 0;
        }
        break;
    case RowDescription::RidgeX:
        if (!row.pickList.empty() && row.value == row.pickList[0]) {
            taperedValues[6] = -1.0;
            return 0;
        }
        // The ridge keeps the same distance from both ends. The lower limit is in the row list;
        // the upper one depends on the member length and is known only now.
        high = total - vr::RidgeEndDistance;
        break;
    default:
        break;
    }
    if (const int code = ReadNumber(row.value, low, high, value); code < 0)
        return Fail(code, NumberRefusal(row.key, row.value, low, high), caption400);
    // The width is that of a section of the library, as in the tapered
    // beam's own window.
    if (desc.store == RowDescription::Tapered && slot == 2)
        if (const std::string problem = project_.TaperedWidthProblem(value); !problem.empty())
            return Fail(-1, row.key + ": " + row.value + " " + problem + ".", caption400);
    if (desc.store == RowDescription::Tapered)
        taperedValues[slot] = value;
    else if (desc.store == RowDescription::RidgeX)
        taperedValues[6] = value;
    else
        realRows[set][slot] = value;
    return 0;
}

// Reads and checks field by field and stops at the first bad one, with its message. Values go into
// the working arrays as they pass, so after a refusal these are partly new; the project itself is
// untouched because StoreInputs has not run.
int TPikarakenneFRM::ReadAndCheckInputs(int kindCode)
{
    (void)kindCode;
    if (kind_ < 1 || kind_ > 3)
        return 0;
    const std::string caption400 = Text(400, 1);
    auto& i1 = intRows[0];
    auto& r1 = realRows[0];
    const auto& descriptions = RowDescriptions();
    auto readRows = [&](auto skip, double total) {
        for (const RowDescription& desc : descriptions) {
            if (skip(desc))
                continue;
            // The ridge cell counts only for shape 1. The test uses the working array, so the
            // shape row, flag 7, must have been read before this loop runs.
            if (kind_ == 2 && desc.store == RowDescription::RidgeX && intRows[1][7] != 1)
                continue;
            if (const int code = ReadRow(desc, total); code < 0)
                return code;
        }
        return 0;
    };
    // The second page has loads only, with no geometry to read or measure.
    if (mode_ == 2)
        return readRows([](const RowDescription&) { return false; }, 0.0);

    // A page with no count chosen has nothing to build from.
    if (supportsSelected < 0)
        return Fail(-1, supportsLabel, caption400);
    const int n = supportsSelected + 1;
    // Stored as the count of spans or segments, which is what FillPage reads back.
    i1[0] = n;
    auto Lf = [this](int pos) -> const Field& { return L[static_cast<std::size_t>(pos - 1)]; };

    // The spans and overhangs (the segments of a column) make one member,
    // along its slope for a roof beam (a purlin lies level along the
    // roof), which is no longer than a member the program designs and its
    // input file holds: the member the model generator builds of them.
    auto memberTaken = [&](double total, double pitch) {
        const double length = vr::LengthAlongMember(total, pitch);
        if (vr::MemberLength.Holds(length))
            return 0;
        return Fail(-1,
                    std::string(kind_ == 3 ? "The segments make a column " : "The spans and overhangs make a member ") +
                        RowValueText(length) + " mm long" + (pitch > 0.0 ? " along its slope" : "") + "; a member is " +
                        RowValueText(vr::MemberLength.low) + " to " + RowValueText(vr::MemberLength.high) +
                        " mm long. Give " + (length < vr::MemberLength.low ? "longer " : "shorter ") +
                        (kind_ == 3 ? "segments." : "spans or overhangs."),
                    caption400);
    };

    if (kind_ == 3) {
        double total = 0.0;
        for (int i = 1; i <= n; ++i) {
            // The topmost segment has a range of its own; in a column of one segment that single
            // one is the top.
            const ValueRange segment = i == n ? vr::TopColumnSegment : vr::ColumnSegment;
            double value = 0.0;
            if (const int code = ReadNumber(Lf(i).text, segment.low, segment.high, value); code < 0)
                return Fail(code, NumberRefusal(Lf(i).label, Lf(i).text, segment.low, segment.high), caption400);
            r1[static_cast<std::size_t>(i - 1)] = value;
            total += value;
        }
        if (const int code = memberTaken(total, 0.0); code < 0)
            return code;
        return readRows([](const RowDescription&) { return false; }, 0.0);
    }

    double total = 0.0;
    for (int i = 1; i <= n; ++i) {
        double value = 0.0;
        constexpr ValueRange Span = vr::SpanLength;
        if (const int code = ReadNumber(Lf(i + 1).text, Span.low, Span.high, value); code < 0)
            return Fail(code, NumberRefusal(Lf(i + 1).label, Lf(i + 1).text, Span.low, Span.high), caption400);
        // Span i is read from field i + 1, because field 1 is the first overhang, and goes to slot
        // i, where FillPage looks for it.
        r1[static_cast<std::size_t>(i)] = value;
        total += value;
    }
    // Pairs of field position and slot: the first overhang is field 1 and slot 0, the second is
    // the field after the last span and always slot 10.
    for (const auto& [pos, slot] : {std::pair{1, 0}, std::pair{n + 2, 10}}) {
        double value = 0.0;
        constexpr ValueRange Overhang = vr::Overhang;
        if (const int code = ReadNumber(Lf(pos).text, Overhang.low, Overhang.high, value); code < 0)
            return Fail(code, NumberRefusal(Lf(pos).label, Lf(pos).text, Overhang.low, Overhang.high), caption400);
        r1[static_cast<std::size_t>(slot)] = value;
        total += value;
    }
    const double least = SettingOr(setting::LeastSupportWidth, setting::LeastSupportWidth.fallback);
    const double greatest = SettingOr(setting::GreatestSupportWidth, setting::GreatestSupportWidth.fallback);
    const bool emptyAnywhere = SettingOr(NoWidthAnywhere, 0.0) > 0.0;
    for (int j = 1; j <= n + 1; ++j) {
        const Field& field = S[static_cast<std::size_t>(j - 1)];
        auto& width = r1[static_cast<std::size_t>(10 + j)];
        if (!SameIgnoringCase(field.text, noWidthText)) {
            double value = 0.0;
            if (ReadNumber(field.text, least, greatest, value) < 0)
                return Fail(-1, NumberRefusal(field.label, field.text, least, greatest), caption400);
            width = value;
            continue;
        }
        // Unless a setting allows it anywhere, a width may be left open only at an end support
        // whose overhang is at most 1. With a first overhang of 0 the first support may be open;
        // with 500 it may not. The overhangs must therefore be read before the widths.
        const bool allowed = emptyAnywhere || (j == 1 && r1[0] <= 1.0) || (j == n + 1 && r1[10] <= 1.0);
        if (!allowed)
            return Fail(-1, Text(408, 9), field.label);
        // 0 stands for an open width; the clearance check below then takes nothing off for that
        // support.
        width = 0.0;
    }

    // The pitch, flag 0, is needed for the member length, and the shape, flag 7, decides whether
    // the ridge is read at all. Rows read here are noted so that the later pass leaves them out.
    std::set<int> readFirst;
    if (kind_ == 2) {
        for (int flag : {5, 7, 0}) {
            for (const RowDescription& desc : descriptions)
                if (desc.flag == flag) {
                    if (const int code = ReadRow(desc, total); code < 0)
                        return code;
                }
            readFirst.insert(flag);
        }
    }
    // The pitch the member runs along: a roof beam's, not a purlin's.
    const double pitch = kind_ == 2 && kindCode_ != 5 ? realRows[1][0] : 0.0;
    if (const int code = memberTaken(total, pitch); code < 0)
        return code;
    const double length = vr::LengthAlongMember(total, pitch);
    const double least2 = SettingOr(setting::LeastSupportClearance, setting::LeastSupportClearance.fallback);
    for (int i = 1; i <= n; ++i) {
        const double span = vr::LengthAlongMember(r1[static_cast<std::size_t>(i)], pitch);
        // Supports i and i + 1 bound span i, and half of each width lies inside it. A level span
        // of 3000 with widths 100 and 200 leaves 3000 - 50 - 100 = 2850.
        const double clear = span - r1[static_cast<std::size_t>(10 + i)] / 2.0 - r1[static_cast<std::size_t>(11 + i)] / 2.0;
        if (clear < least2)
            return Fail(-1, Text(422, 8), caption400);
    }
    // The ridge of a tapered beam lies along the member.
    if (const int code = readRows([&readFirst](const RowDescription& s) { return readFirst.count(s.flag) > 0; }, length);
        code < 0)
        return code;

    if (kind_ == 2 && project_.roofVariant == 3 && intRows[1][7] == 1 && length > 0.0) {
        // A negative ridge position means the middle of the member.
        const double x = taperedValues[6] < 0.0 ? length / 2.0 : taperedValues[6];
        const double h1 = taperedValues[3], h2 = taperedValues[4], h3 = taperedValues[5];
        // The height at the ridge must lie above the straight line between the end heights. With
        // ends 200 and 300, length 6000 and the ridge at 3000, the line is at 250, so 250 is
        // refused and 251 passes.
        if (h1 + (h2 - h1) * x / length >= h3)
            return Fail(-1, Text(682, 12), caption400);
    }
    return 0;
}

// Expects a ReadAndCheckInputs that did not fail just before it, since it writes the working
// arrays without looking at them again.
void TPikarakenneFRM::StoreInputs()
{
    WizardVektori& file = project_.modelFile;
    if (kindCode_ <= file.TypeCount()) {
        for (int set = 1; set <= 3; ++set) {
            const int row = WizardVektori::ParameterRow(kindCode_, set);
            if (row < file.paramInts.rowCount)
                file.paramInts.SetRow(row, nullptr, nullptr, intRows[static_cast<std::size_t>(set - 1)]);
            if (row < file.paramReals.rowCount)
                file.paramReals.SetRow(row, nullptr, realRows[static_cast<std::size_t>(set - 1)], nullptr);
        }
    }
    if (kindCode_ == 6) {
        // The width goes through the project's own method, while the heights and the ridge
        // position are copied directly.
        project_.TakeTaperedWidth(taperedValues[2]);
        for (int k = 3; k <= 6; ++k)
            project_.taperedValues[static_cast<std::size_t>(k)] = taperedValues[static_cast<std::size_t>(k)];
    }
    // An untouched name field keeps the full name that was cut for showing.
    if (memberName != shownName_)
        project_.geometry.memberName = StoredTextField(memberName);
    // The stored name is never left empty; a single blank stands for no name.
    if (project_.geometry.memberName.empty())
        project_.geometry.memberName.assign(1, ' ');
}

// ------------------------------------------------------------- buttons

bool TPikarakenneFRM::OKbuttonClick()
{
    if (ReadAndCheckInputs(kindCode_) < 0)
        return false;
    StoreInputs();
    result_ = 1;
    return FormCloseQuery();
}

// While a solver call is running the window stays open and the result is left as it was.
bool TPikarakenneFRM::CANCELbuttonClick()
{
    if (!FormCloseQuery())
        return false;
    result_ = 0;
    return true;
}

bool TPikarakenneFRM::FormCloseQuery()
{
    // Closing is refused while an answer is awaited, as the timer would otherwise poll for a
    // window that is gone.
    if (waitingForSolver == 1 && timer_->Active()) {
        Fail(0, Text(400, 4), Text(400, 1));
        return false;
    }
    return true;
}

void TPikarakenneFRM::FormClose()
{
    timer_->Stop();
}

void TPikarakenneFRM::HELPbuttonClick()
{
    // The first pages of the three kinds open documents 2 to 4 and the second pages 5 to 7.
    project_.OpenDocument(owner_, mode_ == 1 ? kind_ + 1 : kind_ + 4);
}

void TPikarakenneFRM::ProjektiTiedotBTNClick()
{
    // A name typed here is handed over before the project information opens, and read back
    // afterwards because it can be changed there.
    if (memberName != shownName_)
        project_.geometry.memberName = memberName.empty() ? std::string(1, ' ') : memberName;
    if (showProjectInformation)
        showProjectInformation();
    shownName_ = windows::CutCharacters(ShownTextField(project_.geometry.memberName), NameShown);
    memberName = shownName_;
}

// ------------------------------------------------------ solver exchange

int TPikarakenneFRM::NewCallNumber()
{
    // The number ties an answer to its call. Two calls in a row never get the same one, so a late
    // answer to the previous call is not taken for this one. Numbers run from 0 to 99998, so the
    // -1 that Timer1Timer starts from matches no call.
    if (!randomSeeded_) {
        std::random_device device;
        random_.seed(device());
        randomSeeded_ = true;
    }
    std::uniform_int_distribution<int> draw(0, 99998);
    int number = draw(random_);
    while (number == previousCall_)
        number = draw(random_);
    previousCall_ = number;
    return number;
}

void TPikarakenneFRM::TableEditButtonClick(int row)
{
    if (kind_ != 2)
        return;  // only the roof's load rows have solver buttons
    const auto found = solverRowGroups.find(row);
    const int g = found != solverRowGroups.end() ? found->second : FallbackSolverGroup;
    const WizardVektori& file = project_.modelFile;
    const int c = file.HasGroup(g) ? file.GetRowCount(g) : 0;
    if (waitingForSolver == 1 && timer_->Active()) {
        Fail(0, Text(400, 4), Text(400, 1));
        return;
    }
    // Only a solver definition starts the solver.
    if (waitingForSolver != 0 || c <= 2 || SolverRowState(g) != 2)
        return;

    const std::string program = project_.ProgramFolder() + "/" + SolverProgram;
    // Checked before the exchange sheet or the clipboard is touched, so a program that is not
    // installed leaves both as they were.
    if (platform::Launcher::ResolveProgram(program).empty())
        return;
    std::string name = windows::Trimmed(file.GetRow(g, 2));
    // The exchange file lies in the program's folder tree.
    std::string normal = name;
    // Backslashes are turned round first, so that one test covers both ways of writing a path.
    // Names that start at the root or contain two dots in a row are refused.
    std::replace(normal.begin(), normal.end(), '\\', '/');
    if (normal.empty() || normal[0] == '/' || normal.find("..") != std::string::npos)
        return;
    // A file the solver row names that is not read (not there, a named
    // pipe, a folder, too large, ...) starts no solver, and says which and
    // why.
    const std::string path = project_.DataFileToRead(normal, 2);
    if (path.empty())
        return;
    std::vector<std::string> lines;
    if (textfile::readLines(path, lines) != 0) {
        Fail(0, textfile::notReadSentence(path, "exchange file", textfile::lastReadFailure()), Text(400, 1));
        return;
    }

    // Clears what an earlier call left. HandleAnswer takes the path from group 11 when it writes
    // the answer back.
    exchangeSheet.DeleteGroup(11, 0);
    exchangeSheet.AddRow(11, path);
    for (int k = 101; k <= 104; ++k)
        exchangeSheet.DeleteGroup(k, 0);
    for (int r = 3; r <= c; ++r) {
        std::vector<std::string> fields;
        SplitTexts(';', file.GetRow(g, r), 4, fields, false);
        // Short lines are filled up with empty fields, so that entry i of groups 101 to 104
        // belongs to the same variable throughout.
        fields.resize(4);
        for (int k = 0; k < 4; ++k)
            exchangeSheet.AddRow(101 + k, fields[static_cast<std::size_t>(k)]);
    }
    exchangeBuffer = lines;
    // Notes that the exchange file is ciphered, so that HandleAnswer writes the answer back in the
    // same form.
    if (!lines.empty() && lines.front().compare(0, 15, Qelkryptaus::HeaderMark) == 0)
        exchangeCiphered = 1;
    callNumber = NewCallNumber();
    // The last two lines are the call number and the command; an answer has to end the same way,
    // with the same number and its own keyword.
    exchangeBuffer.push_back(std::to_string(callNumber));
    exchangeBuffer.push_back("CLIPBOARD CALL");
    clipboard_->SetText(JoinLines(exchangeBuffer));
    // If the start fails, waitingForSolver is still 0 and no timer runs, so the button can be
    // pressed again.
    if (!launcher_->StartWatchedProgram(program, {"CLIPBOARD"}, "", solverProcess_))
        return;
    timer_->Start(PollMilliseconds);
    waitingForSolver = 1;
}

void TPikarakenneFRM::Timer1Timer()
{
    if (waitingForSolver != 1)
        return;
    // Asked before the poll, so that an answer left just before the solver
    // ended is still read.
    const bool running = launcher_->ProgramRunning(solverProcess_);
    // Set back during the poll, so that a tick arriving while a message of HandleAnswer is open
    // returns at once and does not treat the same answer twice.
    waitingForSolver = 0;
    const std::string text = clipboard_->Text();
    // A text that is too long, or has too many lines, counts as no answer: the buffer is emptied
    // and the waiting goes on.
    exchangeBuffer = text.size() <= MaxClipboardBytes ? SplitLines(text) : std::vector<std::string>{};
    if (exchangeBuffer.size() > MaxClipboardLines)
        exchangeBuffer.clear();
    const std::size_t k = exchangeBuffer.size();
    const int p = exchangeSheet.GetRowCount(101);
    bool handled = false;
    if (k >= 2 && p >= 1) {
        long long number = -1;
        // The clipboard may hold anything, such as the program's own call or a text copied by the
        // user, so both the number and the keyword must fit before it is taken as an answer.
        const bool ours = WholeNumber(exchangeBuffer[k - 2], number) && number == callNumber;
        const std::string keyword = windows::Trimmed(exchangeBuffer[k - 1]);
        if (ours && textcase::equalsIgnoreCase(keyword, "CLIPBOARD ANSWER")) {
            // Takes off the call number and the keyword, leaving the contents for the exchange
            // file.
            exchangeBuffer.resize(k - 2);
            handled = HandleAnswer(exchangeBuffer);
            // The reply on the clipboard tells the solver whether the values were taken. A refused
            // answer ends the call all the same, which is why handled is set again below.
            exchangeBuffer = {handled ? "OK ANSWER RECEIVED AND ACCEPTED" : "CANCEL ANSWER RECEIVED AND ACCEPTED"};
            handled = true;
        } else if (ours && textcase::equalsIgnoreCase(keyword, "CANCEL")) {
            exchangeBuffer = {"CANCEL ANSWER RECEIVED AND ACCEPTED"};
            handled = true;
        }
    }
    if (handled) {
        clipboard_->SetText(JoinLines(exchangeBuffer));
        timer_->Stop();
        if (onTableRefresh)
            onTableRefresh();
        return;
    }
    // Nothing for this call yet, so the next tick looks again.
    waitingForSolver = 1;
    if (!running) {
        // The solver ended without an answer: the call ends as cancelled.
        waitingForSolver = 0;
        timer_->Stop();
        Fail(0, Text(400, 4), Text(400, 1));
    }
}

void TPikarakenneFRM::RefuseAnswer(const std::string& reason)
{
    // Puts the full stop at the end itself, so reasons are passed without one.
    Fail(-1, Text(661, 6) + " " + reason + ".", Text(400, 1));
}

// Works in three steps: collect and check the cells, write the exchange file, then fill the table.
// A false return at either of the first two leaves the table unchanged, after a message.
bool TPikarakenneFRM::HandleAnswer(const std::vector<std::string>& lines)
{
    CSVTiedosto answer;
    answer.stripFlag = 1;
    answer.LoadFromStrings(lines);

    // Every value is read and checked before anything is written.
    std::vector<std::pair<std::size_t, std::string>> cells;
    const int p = exchangeSheet.GetRowCount(101);
    for (int i = 1; i <= p; ++i) {
        const std::string name = windows::Trimmed(exchangeSheet.GetRow(101, i));
        long long row = -1, kind = 0, decimals = 0;
        WholeNumber(exchangeSheet.GetRow(102, i), row);
        WholeNumber(exchangeSheet.GetRow(103, i), kind);
        WholeNumber(exchangeSheet.GetRow(104, i), decimals);
        // A line without a name, or with a row outside the table, is passed over and does not
        // refuse the whole answer.
        if (name.empty() || row < 0 || row >= static_cast<long long>(table.size()))
            continue;
        int declared = DeclNone;
        std::string valueText;
        int integer = 0;
        double real = 0.0;
        // The first declaration with exactly this name counts, and later ones are not looked at. A
        // variable the answer does not declare leaves its cell as it is.
        for (int r = 1; r <= answer.GetRowCount(101) && declared == DeclNone; ++r) {
            std::string n, v;
            int iv = 0;
            double rv = 0.0;
            const int k = ParseVariableDeclaration(answer.GetRow(101, r), &n, &v, &iv, &rv);
            if (k != DeclNone && n == name)
                declared = k, valueText = v, integer = iv, real = rv;
        }
        if (declared == DeclNone)
            continue;
        const auto& target = table[static_cast<std::size_t>(row)];
        if (kind == 1) {
            double number = 0.0;
            // A number is parsed from its text, whichever numeric type was declared, and a value
            // declared as a string is refused. The size limit keeps the fixed-point text short.
            if (declared == DeclString || !num::parseDouble(windows::Trimmed(valueText), number) ||
                !std::isfinite(number) || std::fabs(number) > 1e12) {
                RefuseAnswer("the value of " + name + " is no number");
                return false;
            }
            (void)real;
            cells.emplace_back(static_cast<std::size_t>(row),
                               Fixed(number, static_cast<int>(std::clamp<long long>(decimals, 0, 10))));
        } else if (kind == 3) {
            std::string value = valueText;
            // The enclosing quotes are removed before the length is measured, so they do not count
            // towards the limit.
            StripEnclosingChar(value, '"');
            if (value.size() > MaxCellChars || HasControlCharacters(value)) {
                RefuseAnswer("the text of " + name + " is too long or holds control characters");
                return false;
            }
            cells.emplace_back(static_cast<std::size_t>(row), value);
        } else if (kind == 4) {
            // Here the value is a position in the target row's pick list, counted from 1: 2 puts
            // the second item in the cell. A position outside the list is ignored without a
            // message.
            if (declared == DeclInt && integer > 0 && static_cast<std::size_t>(integer) <= target.pickList.size())
                cells.emplace_back(static_cast<std::size_t>(row), target.pickList[static_cast<std::size_t>(integer - 1)]);
        }
    }

    // The answer is kept in the exchange file; one that could not be
    // written takes none of it, so that the table and the file agree.
    const std::string path = exchangeSheet.GetRow(11, 1);
    // When the exchange file has gone since the call started, nothing is written and the table
    // still takes the values.
    if (textfile::exists(path)) {
        // What the start-up check takes of a file of the data folder: an
        // answer of bytes no reader takes as written, or a group twice,
        // is not kept.
        if (std::string problem = DataFileTextProblem(lines); !problem.empty()) {
            // RefuseAnswer adds a full stop after the bracket, so the one inside is dropped.
            if (problem.back() == '.')
                problem.pop_back();
            RefuseAnswer("the exchange file " + EscapedText(path, 240) +
                         " would hold what the program does not start with (" + problem + ")");
            return false;
        }
        // Cleared so that the reason given below comes from this write and not from an earlier
        // failure.
        errno = 0;
        int written = 0;
        if (exchangeCiphered == 1) {
            CSVTiedosto file;
            file.LoadFromStrings(lines);
            file.cipherFlag = 1;
            written = file.SaveToFile(path.c_str());
        } else {
            written = textfile::writeLinesAtomic(path, lines);
        }
        if (written != 0) {
            const std::string reason = windows::WriteFailureReason(errno);
            RefuseAnswer("the exchange file " + EscapedText(path, 240) + " could not be written: " +
                         reason.substr(0, reason.size() - 1));
            return false;
        }
    }
    // The row numbers were compared with the table size above, and the table is not rebuilt in
    // between. The values are now ordinary cell texts, and ReadRow applies its limits to them at
    // OK.
    for (const auto& [row, value] : cells)
        table[row].value = value;
    return true;
}
