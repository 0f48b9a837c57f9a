// Reading an input file ("*.s01") into the open project. The file is read in
// two passes: the first checks every group and collects what the file holds
// without touching the project; only when the whole file is accepted does
// the second pass apply it. A refused file therefore leaves the project as
// it was, and reading never writes a file: a saved library row that the
// library file lacks is kept in memory for the session (every reload of
// that library gives it again, SectionLibrary::RestoreRow), and libraries
// are looked up in the data folder by file name.
#include "NumberedSettings.h"
#include "ResultPointRange.h"
#include "QELPUU_data.h"
#include "QuickParameters.h"
#include "SectionFamilies.h"
#include "SheetInputs.h"

#include "TextParsing.h"
#include "numbers.h"
#include "textfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The row parser's code for a field it refuses; also given for a row whose
// fields parse but hold a value the project cannot use.
constexpr int RowFieldRefused = -2;

int truncated(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

std::string format(const char* pattern, int n)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

// ---- Plain-English explanations of refusals ----
//
// Every refusal carries, besides its code and the short message line
// automation callers read, an explanation for the person who opened the
// file: which group and line hold what value, and why it cannot be used.


std::string where(int group)
{
    return "Group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) + ")";
}

std::string where(int group, int line)
{
    return where(group) + ", line " + std::to_string(line);
}

// A text of the file as a message quotes it: at most 40 characters, every
// byte no reader takes as written shown by its code (EscapedText).
std::string quoted(const std::string& text)
{
    return EscapedText(text, 40);
}

// Why this thread's last read of a file of that kind failed, as the clause
// a data-folder notice tells after the file's name: " was not read (it
// cannot be opened (Permission denied))".
std::string notReadClause(const std::string& kind)
{
    std::string why = textfile::readFailureText(textfile::lastReadFailure(), kind);
    if (!why.empty() && why.back() == '.')
        why.pop_back();
    return " was not read (" + why + ")";
}

std::string rangeText(double lo, double hi, const char* unit)
{
    return RowValueText(lo) + " to " + RowValueText(hi) + unit;
}

// A value as a notice of a value taken names it: every digit, without an
// exponent where the number is of an everyday size ("0.00001", "10000").
std::string takenText(double v)
{
    const double size = std::fabs(v);
    if (v != 0.0 && (size < 1e-6 || size >= 1e15))
        return RowValueText(v);
    return num::exactFixed(v, 0);
}

std::string takenRange(double lo, double hi, const char* unit)
{
    return takenText(lo) + " to " + takenText(hi) + unit;
}

// A line the program writes as a whole number (a switch, a class, a row
// number) is read as one: a fraction there is refused, never cut off.
constexpr bool WholeNumber = true;

// Why a line is not a number in lo..hi (a whole number where whole is
// set), naming the value: "the member length is -6000 mm, outside 100 to
// 100000 mm", "the member length "x" is not a number" or "the value is 2.5,
// not a whole number".
std::string numberFault(const std::string& line, double lo, double hi, const std::string& what,
                        const char* unit = "", bool whole = false)
{
    std::string text = line.substr(0, 255);
    double v = 0.0;
    if (ParseNumberInRange(text, v, -DBL_MAX, DBL_MAX) == 0) {
        if (whole && v >= lo && v <= hi && v != std::floor(v))
            return what + " is " + RowValueText(v) + unit + ", not a whole number";
        if (whole && v != std::floor(v))
            return what + " is " + RowValueText(v) + unit + ", not a whole number from " + rangeText(lo, hi, unit);
        return what + " is " + RowValueText(v) + unit + ", outside " + rangeText(lo, hi, unit);
    }
    return what + " " + quoted(line) + " is not a number";
}

// "8 fields (1 text, 2 whole numbers and 5 numbers)"
std::string rowFields(int texts, int ints, int reals)
{
    auto some = [](int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    std::vector<std::string> kinds;
    if (texts > 0)
        kinds.push_back(some(texts, "text", "texts"));
    if (ints > 0)
        kinds.push_back(some(ints, "whole number", "whole numbers"));
    if (reals > 0)
        kinds.push_back(some(reals, "number", "numbers"));
    std::string list;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        list += (k == 0 ? "" : k + 1 == kinds.size() ? " and " : ", ") + kinds[k];
    return some(texts + ints + reals, "field", "fields") + (list.empty() ? "" : " (" + list + ")");
}

// Why a line does not parse as a row of texts, integers and reals (in this
// order), naming the field.
std::string rowFault(const std::string& line, int texts, int ints, int reals)
{
    if (line.empty())
        return "the line is empty, where a row of the table has " + rowFields(texts, ints, reals);
    const std::vector<std::string> fields =
        SplitPlain(';', std::string_view(line).substr(0, line.find_first_of("\r\n")));
    const int count = texts + ints + reals;
    for (int k = 0; k < count; ++k) {
        const std::string number = "field " + std::to_string(k + 1);
        if (k >= static_cast<int>(fields.size()) || fields[static_cast<std::size_t>(k)].empty())
            return number + " is empty or missing (a row has " + std::to_string(count) + " fields)";
        if (k < texts)
            continue;
        std::string text = fields[static_cast<std::size_t>(k)];
        const double limit = k < texts + ints ? IntFieldLimit : RealFieldLimit;
        double v = 0.0;
        if (ParseNumberInRange(text, v, -DBL_MAX, DBL_MAX) != 0)
            return number + " (" + quoted(fields[static_cast<std::size_t>(k)]) + ") is not a number";
        if (v < -limit || v > limit)
            return number + " (" + quoted(fields[static_cast<std::size_t>(k)]) +
                   ") lies beyond the largest number a row takes (" + RowValueText(limit) + ")";
        if (k < texts + ints && v != std::floor(v))
            return number + " (" + quoted(fields[static_cast<std::size_t>(k)]) + ") is not a whole number";
    }
    return "the table cannot take it";
}

// "has 2 lines; it needs exactly 20"
std::string amountFault(int lines, const std::string& need)
{
    return " has " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + "; it needs " + need + ".";
}

// "exactly 4", "2 or 3"
std::string needText(std::initializer_list<int> counts)
{
    std::string text;
    std::size_t k = 0;
    for (int n : counts) {
        text += (k == 0 ? "" : k + 1 == counts.size() ? " or " : ", ") + std::to_string(n);
        ++k;
    }
    return counts.size() == 1 ? "exactly " + text : text;
}

// The vibration sheet of a vibration method: the file that the model
// file's group 62 names for it (row n for method n), in named, and its
// path where the data folder gives it; else why not, the path left empty.
void methodSheetFile(const QELPUU_data& p, int method, std::string& named, std::string& path, std::string& why)
{
    const int sheets = p.modelFile.GetRowCount(62);
    named = method >= 1 && method <= sheets ? Trim(p.modelFile.GetRow(62, method)) : std::string();
    path = named;
    if (named.empty())
        why = "the model file " + quoted(textfile::fileNameOf(p.modelFile.FileName())) +
              " names no vibration sheet for it (its group 62 names " + std::to_string(sheets) + ")";
    else if (p.DataFilePath(path, 1, 1) != 1)
        why = "its vibration sheet " + quoted(named) + " is not in the data folder";
    if (!why.empty())
        path.clear();
}

// The row of a library in which a saved section is looked up: the row of
// the saved name (SectionLibrary::FindSaved), or, where the saved name is
// not the name of the saved row (byRow), the row that holds the saved
// section itself, its name too (SectionLibrary::SameSection); -1 when none.
int findSavedSection(const SectionLibrary& library, const std::string& name, const std::string& savedLine,
                     bool byRow)
{
    if (!byRow)
        return library.FindSaved(name, savedLine);
    if (const std::optional<Qelalkio> saved = library.ParseLine(savedLine))
        for (int i = 0; i < library.rowCount; ++i)
            if (library.SameSection(*saved, *library.Row(i)))
                return i;
    return -1;
}

// A saved section's name line names the section of the row saved with it,
// as the program writes them (groups 802 and 811-815 line 3 for line 4,
// 808 line 2 for line 3): where it does not (blanks around either aside),
// the name of the row saved, which is then the member's section, not one
// found by a damaged name; none where the name is the row's or the row
// does not read.
std::optional<std::string> rowNameOtherThan(const SectionLibrary& layout, const std::string& row,
                                            const std::string& name)
{
    const std::optional<Qelalkio> parsed = layout.ParseLine(row);
    if (!parsed)
        return std::nullopt;
    std::string own = RowText(*parsed, SectionText::Name);
    if (Trim(own) == Trim(name))
        return std::nullopt;
    return own;
}

// A saved library row of groups 802 and 811..815.
struct LibraryRow {
    std::string path;
    std::string name;
    std::string rowText;
    int group = 0;
    // Line 3 where it is not the name of the row of line 4: the section is
    // then the saved row itself (findSavedSection).
    std::optional<std::string> otherName;
};

// Everything an accepted file changes, collected by the checking pass.
struct Staged {
    int automationMark = 0;
    std::array<int, 22> general{};        // group 101
    bool familyTaken = false;
    std::array<std::string, 5> texts;     // group 102
    std::optional<int> selfWeight;        // group 103
    std::optional<double> flangeWidth;
    std::optional<int> slopedReduction;
    std::vector<int> switches;            // groups 104..108
    std::vector<double> tapered;
    std::vector<double> fireReals;
    std::vector<int> fireInts;
    std::vector<int> structureInts;
    std::array<std::vector<std::string>, 8> notes;  // groups 110..117
    double spacing = 0.0, pitch = 0.0, span = 0.0;
    std::string memberName;
    // Row groups 211, 212, 213, 221, 222, 231, 301, 401, 501.
    std::vector<std::string> geometry, lateral, parts, holes, userPoints, notches, loadCases, combinations;
    // The lines of group 212 as read; lateral holds those kept.
    std::vector<std::string> lateralRead;
    // The load lines (there may be hundreds of thousands) as views of the
    // lines of the file being read, which outlives the staging.
    std::vector<std::string_view> loads;
    struct Design {
        bool present = false;
        std::optional<double> real1;
        std::optional<std::vector<std::string>> deflections;
        std::vector<double> g605;
        std::vector<int> g606, g607;
        std::vector<double> g608;
        std::vector<double> g609;
    } cold, fire;
    std::vector<std::pair<int, double>> settings;                  // group 603
    std::vector<int> settingLines;                                 // the line of each
    std::optional<std::vector<std::string>> vibrationLines, functionLines;
    std::vector<double> factors;                                   // group 610
    std::optional<int> coldInt6;                                   // group 611
    std::optional<std::vector<std::string>> wizardInts, wizardReals;
    int serviceClass = 1, materialRow = 1;
    std::optional<int> gammaColumn;
    // Groups 801-815: what the section choice read, which depends on the
    // libraries of the project (read again when the project starts afresh).
    struct Sections {
        bool has801 = false;
        int family801 = 0, familyInt1 = 0, familyInt2 = 0;
        bool family801Taken = false;
        std::optional<LibraryRow> libraries[6];  // 802, 811..815
        std::optional<int> joistRow803;
        std::optional<std::string> connectorPath804;
        std::vector<std::string> connectorRows;
        std::optional<int> joistRow808;
        std::optional<std::string> joistName808;  // a joist known by name
        std::optional<Qelalkio> joistFileRow;  // its library-file row when the library's limits pruned it
        bool joistUnlimited = false;  // saved from the library without size limits
        std::optional<std::string> joistSavedName;  // 808 line 2
        std::optional<std::string> joistSavedRow;   // 808 line 3: the joist's row as saved
        // 808 line 2 where it is not the name of the row of line 3: the
        // joist is then the saved row itself (findSavedSection).
        std::optional<std::string> joistOtherName;
        std::vector<std::string> connectorPaths809;
    } sections;
    std::array<std::vector<std::string>, 10> freeGroups;
    // The groups the file holds in a shorter layout of files of earlier
    // versions, by the number of lines they hold.
    std::map<int, int> shortLayouts;
    // The material group 700 names that the material table does not name.
    std::optional<std::string> materialNameGone;
    // The values the file holds outside the range the program takes today
    // (an earlier version took and wrote them), each as the notice that
    // tells which value the project took for it.
    std::vector<std::string> valuesTaken;
    // The lines after a group's last line the member reads that give no
    // value (an empty line, blanks, a comment a hand edit leaves), passed
    // over, each group's as the notice that tells it.
    std::vector<std::string> linesPassed;
};

class Checker {
public:
    Checker(QELPUU_data& project, const CSVTiedosto& file) : p_(project), f_(file) { CountTrailingLines(); }

    int code = 0;
    std::string message;
    std::string explanation;  // plain English, for the person who opened the file
    Staged s;

    bool Ok() const { return code >= 0; }
    // The lines of a group the reader takes: every line of the group, but
    // where the group's reading passes over the lines after its last line
    // that gives a value (GivesNoValue): a group of rows (HasRows), and a
    // group of fixed lines that holds them and such lines after them
    // (LinesOf).
    int Rows(int group) const
    {
        const auto taken = taken_.find(group);
        return taken == taken_.end() ? f_.GetRowCount(group) : taken->second;
    }
    // The rows of a group of rows end at its last line that gives a value;
    // a group without one keeps its lines, read (and refused) as they
    // stand.
    void PassOverTrailingLines(int group)
    {
        if (const auto passed = trailing_.find(group); passed != trailing_.end() && taken_.count(group) == 0)
            taken_[group] = f_.GetRowCount(group) - passed->second;
    }
    // A group whose every line is a text of its own (the notes, the free
    // groups): an empty last line is an empty line of the text.
    void EveryLine(int group) { taken_[group] = f_.GetRowCount(group); }
    // The text of a line, by the rule the writer wrote it with
    // (CSVTiedosto::TextRow): a number, a name, a table row.
    std::string Line(int group, int row) const { return std::string(CSVTiedosto::RowText(f_.GetRow(group, row))); }
    // A line as the row it is: the notes and the free groups, which are
    // rows of group files in the project too.
    const std::string& Row(int group, int row) const { return f_.GetRow(group, row); }

    void Fail(int c, const std::string& text, const std::string& why)
    {
        code = c;
        message = text;
        explanation = why;
    }
    // A line of a group that fails: the message line callers read gives the
    // group, the line, the reader's code and the line's text.
    void LineFail(int group, int r, int rc, const std::string& line, const std::string& why)
    {
        char buffer[320];
        std::snprintf(buffer, sizeof buffer, "%d, line %d: pal=%d (%.200s)", group, r, rc, line.c_str());
        Fail(-group, buffer, why);
    }
    // A value of a group that fails: the message line callers read gives
    // the group and the start of the text that failed.
    void ValueFail(int group, const std::string& text, const std::string& why)
    {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "error number = %d (%.30s)", group, text.c_str());
        Fail(-group, buffer, why);
    }
    // need: "exactly 4", "2 or 3", "at least 1". The groups before the
    // design settings give their message line capitalised, as they always
    // have.
    void DataAmount(int group, const std::string& need)
    {
        Fail(-group, format(group < 600 ? "Error number = %d (data amount)" : "error number = %d (data amount)", group),
             where(group) + amountFault(Rows(group), need) + doubledAbove_);
    }

    // The one rule of a group of the file: a group there holds one of the
    // line counts the program writes it with, and never none; a group the
    // file lacks fails where the program always writes it (required) and
    // else leaves what the project holds. True when the group is there with
    // its lines; false when it is not there or fails (Ok() tells which).
    bool Whole(int group, std::initializer_list<int> counts, bool required)
    {
        if (!f_.HasGroup(group)) {
            if (required)
                DataAmount(group, needText(counts));
            return false;
        }
        if (LinesOf(group, counts))
            return true;
        DataAmount(group, needText(counts));
        return false;
    }
    // Which of the counts the group's lines make: all its lines where they
    // are one of them (its last lines may be texts left empty), else its
    // lines up to its last line that gives a value, where those are one of
    // them and only lines that give none follow; none where neither is.
    // Where the needed lines end with a text left empty, a line that gives
    // no value after them may as well be that text, moved down by a line
    // doubled above it: no count is taken then. Rows gives the count taken.
    // A group whose last needed line is a free text the program writes
    // blank when it is empty (the project texts, the member's name) may also
    // have lost that blank text below a line doubled above it: there, two
    // lines alike next to each other among the lines taken show a doubled
    // line, and no count is taken (doubledAbove_ names them).
    std::optional<int> LinesOf(int group, std::initializer_list<int> counts)
    {
        const auto holds = [&counts](int n) { return std::find(counts.begin(), counts.end(), n) != counts.end(); };
        const int lines = f_.GetRowCount(group);
        std::optional<int> taken;
        if (holds(lines))
            taken = lines;
        else if (const auto passed = trailing_.find(group); passed != trailing_.end() && holds(lines - passed->second))
            taken = lines - passed->second;
        if (taken && *taken < lines && (group == 102 || group == 201))
            for (int r = 1; r < *taken; ++r)
                if (Line(group, r) == Line(group, r + 1)) {
                    doubledAbove_ = " Its lines after line " + std::to_string(*taken) +
                                    " give no value, but lines " + std::to_string(r) + " and " +
                                    std::to_string(r + 1) + " are alike, as a line doubled above would leave "
                                    "them, and the group's last line may be a text left blank: which line holds "
                                    "which value cannot be told.";
                    taken.reset();
                    break;
                }
        if (taken)
            taken_[group] = *taken;
        return taken;
    }
    // A group the program writes with `full` lines, which files of earlier
    // versions hold in a shorter layout of `shorter` lines: either count is
    // taken, the shorter one noted (the lines it lacks take the values the
    // reader gives them, which the opening tells); every other count fails
    // as in Whole.
    bool WholeOrShorter(int group, int full, int shorter, bool required)
    {
        if (!f_.HasGroup(group))
            return Whole(group, {full}, required);
        if (const std::optional<int> taken = LinesOf(group, {shorter, full})) {
            if (*taken == shorter)
                s.shortLayouts[group] = shorter;
            return true;
        }
        DataAmount(group, "exactly " + std::to_string(full) + " (or " + std::to_string(shorter) +
                              " in the shorter layout of files of earlier versions)");
        return false;
    }
    // A group of rows (a table, notes, settings, variables): the program
    // writes it only with rows, so a group there without a line fails.
    // True when the group is there with rows.
    bool HasRows(int group)
    {
        if (!f_.HasGroup(group))
            return false;
        PassOverTrailingLines(group);
        if (Rows(group) > 0)
            return true;
        DataAmount(group, "at least 1");
        return false;
    }

    // The line as a number in lo..hi (its first 255 characters), a whole
    // number where whole is set.
    bool Number(int group, int row, double lo, double hi, double& value, bool whole = false) const
    {
        std::string text = Line(group, row).substr(0, 255);
        return ParseNumberInRange(text, value, lo, hi) == 0 && (!whole || value == std::floor(value));
    }

    // The I-joist library file (the file the project's library was read
    // from): its number of rows, in found its row of the name, and in
    // unlimitedRow that row's index in the library filtered without size
    // limits (-1 when none).
    // The joist of the name in the library file: the row saved (savedRow)
    // where the file holds several of the name (SectionLibrary::FindSaved).
    int JoistFile(const std::string& name, const std::string& savedRow, bool byRow, std::optional<Qelalkio>& found,
                  int& unlimitedRow) const
    {
        unlimitedRow = -1;
        const std::string& path = p_.joists.FileName();
        if (path.size() <= 3 || !textfile::exists(path))
            return 0;
        I_profVektori file(20, 20);
        file.sortMode = p_.joists.sortMode;
        file.typeFilter = p_.joists.typeFilter;
        file.thirdDimensionLimit = p_.joists.thirdDimensionLimit;
        file.heightLimit = 0.0;
        file.ReadFile(path, 1);
        const int rows = file.rowCount;
        const int row = findSavedSection(file, name, savedRow, byRow);
        if (row >= 0)
            found = *file.Row(row);
        file.ApplyFilter(p_.joists.memberAngle);
        unlimitedRow = findSavedSection(file, name, savedRow, byRow);
        return rows;
    }

    // A numeric group: every line parses in lo..hi, or the group fails
    // with its code and the failing line.
    bool Numbers(int group, int count, double lo, double hi, std::vector<double>& out, bool whole = false)
    {
        out.clear();
        for (int r = 1; r <= count; ++r) {
            double v = 0.0;
            if (!NumberLine(group, r, lo, hi, v, whole))
                return false;
            out.push_back(v);
        }
        return true;
    }
    // One line of a group as a number in lo..hi, or the group fails naming
    // the line.
    bool NumberLine(int group, int r, double lo, double hi, double& value, bool whole = false)
    {
        if (Number(group, r, lo, hi, value, whole))
            return true;
        ValueFail(group, Line(group, r),
             where(group, r) + ": " + numberFault(Line(group, r), lo, hi, "the value", "", whole) + ".");
        return false;
    }
    // What a line of a fixed group holds: its words for a message, its
    // unit, its range (one of ValueRanges.h, which the window's boxes and
    // the keys of a call take too), a whole number where whole is set, and
    // perhaps one value outside the range that stands for none.
    struct LineValue {
        const char* what;
        const char* unit;
        ValueRange range;
        bool whole = false;
        const char* note = "";  // where the range comes from
        std::optional<double> none = std::nullopt;
    };
    // A value of line r outside the range the program takes today, which
    // an earlier version took and wrote: the project takes `taken` (the
    // value of the range nearest to it), and the opening tells it, naming
    // the group, the line, the value read, the range and the value taken.
    // bounds: where the value must lie, as the notice says it ("outside
    // 0.00001 to 10000", "where it must lie above 0 mm, up to 1000000 mm").
    void Taken(int group, int r, const std::string& what, const char* unit, double read, double taken,
               const std::string& bounds)
    {
        TellTaken(group, r,
                  what + " is " + takenText(read) + unit + ", " + bounds + "; the member takes " + takenText(taken) +
                      unit + " instead");
    }
    // Notes what the opening took for line r of the group, as the notice
    // names it after the group and the line.
    void TellTaken(int group, int r, const std::string& what)
    {
        s.valuesTaken.push_back("group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) +
                                "), line " + std::to_string(r) + ": " + what);
    }
    // Forgets what Taken noted of the group, which is read again.
    void ForgetTaken(int group)
    {
        const std::string head = "group " + std::to_string(group) + " (";
        s.valuesTaken.erase(std::remove_if(s.valuesTaken.begin(), s.valuesTaken.end(),
                                           [&head](const std::string& notice) { return notice.rfind(head, 0) == 0; }),
                            s.valuesTaken.end());
    }
    // A number v of line r outside the range of the line: the nearest
    // value the range holds (or the value that stands for none, where that
    // is nearer), told (Taken).
    double TakeNearest(int group, int r, const LineValue& line, double v)
    {
        double nearest = line.range.Nearest(v);
        if (line.none && std::fabs(*line.none - v) < std::fabs(nearest - v))
            nearest = *line.none;
        std::string bounds = line.range.lowOpen ? "where it must lie above " + takenText(line.range.low) + line.unit +
                                                      ", up to " + takenText(line.range.high) + line.unit
                                                : "outside " + takenRange(line.range.low, line.range.high, line.unit);
        bounds += line.note;
        if (line.none)
            bounds += " (or " + takenText(*line.none) + " for none)";
        Taken(group, r, line.what, line.unit, v, nearest, bounds);
        return nearest;
    }
    // Line r as the value it holds. A number outside the range is taken as
    // the nearest value the range holds (or the value that stands for
    // none, where that is nearer) and told (Taken); a line that is no
    // number, or a fraction where the value is whole, fails the group
    // naming the line, the value and its range.
    bool Value(int group, int r, const LineValue& line, double& value)
    {
        double v = 0.0;
        const bool read = Number(group, r, -DBL_MAX, DBL_MAX, v, line.whole);
        if (read && ((line.none && v == *line.none) || line.range.Holds(v))) {
            value = v;
            return true;
        }
        if (read) {
            value = TakeNearest(group, r, line, v);
            return true;
        }
        std::string why = numberFault(Line(group, r), line.range.low, line.range.high, line.what, line.unit, line.whole);
        why += line.note;
        if (line.none)
            why += " (or " + RowValueText(*line.none) + " for none)";
        ValueFail(group, Line(group, r), where(group, r) + ": " + why + ".");
        return false;
    }
    // The lines of a group, one value each, as far as the group holds
    // lines (a shorter layout of an earlier version holds fewer).
    bool Values(int group, std::initializer_list<LineValue> lines, std::vector<double>& out)
    {
        out.clear();
        int r = 0;
        for (const LineValue& line : lines) {
            if (r >= Rows(group))
                break;
            double v = 0.0;
            if (!Value(group, ++r, line, v))
                return false;
            out.push_back(v);
        }
        return true;
    }
    // A numbered setting as it stands once the file is read: the file's
    // group 603 where that holds it and the opening takes it from there
    // (QELPUU_data::RestoresSetting), else the project's.
    double SettingInForce(NumberedSetting setting) const
    {
        if (p_.RestoresSetting(setting.number))
            for (const auto& [key, value] : s.settings)
                if (key == setting.number)
                    return value;
        return SettingValue(p_.settings, setting);
    }

    // The "name;value" lines of a formula sheet's variables (groups 604
    // and 612), each read by the rule of the sheet they go into
    // (SheetOf).
    bool VariableLines(int group, std::optional<std::vector<std::string>>& out)
    {
        if (!HasRows(group))
            return Ok();
        const VarahtelyLaskenta& sheet = SheetOf(group);
        std::vector<std::string> lines;
        std::map<std::string, int> named;  // the line of each variable
        for (int r = 1; r <= Rows(group); ++r) {
            const std::string line = Line(group, r);
            std::string name, value;
            std::string problem = VarahtelyLaskenta::ReadVariableLine(line, name, value);
            // A value that is no number (an earlier version wrote a formula
            // or a word its sheet gave a variable as the variable's text):
            // the number the sheet read it as, told.
            if (!problem.empty())
                if (const std::optional<std::pair<std::string, double>> leading = LeadingVariable(line)) {
                    name = leading->first;
                    value = num::roundTrip(leading->second);
                    TellTaken(group, r,
                              quoted(name) + " is " + quoted(Trim(line.substr(line.find(';') + 1))) +
                                  ", which is no number; the member takes " + value +
                                  ", the number the sheet reads it as");
                    problem.clear();
                }
            if (problem.empty())
                problem = sheet.ValueProblem(name, value);
            // A number past a limit the sheet gives (a value an earlier
            // version's keys took) is taken as that limit and told.
            if (!problem.empty() && !name.empty())
                if (const std::optional<double> taken = sheet.NearestTaken(name, value)) {
                    double read = 0.0;
                    num::parseDouble(value, read);
                    Taken(group, r, quoted(name), "", read, *taken, "outside " + sheet.LimitsText(name));
                    value = num::roundTrip(*taken);
                    problem.clear();
                }
            if (problem.empty()) {
                const auto [first, once] = named.emplace(name, r);
                if (!once)
                    problem = "the variable " + quoted(name) + " is named twice, in lines " +
                              std::to_string(first->second) + " and " + std::to_string(r) +
                              "; the program writes each variable once";
            }
            if (!problem.empty()) {
                LineFail(group, r, RowFieldRefused, line, where(group, r) + ": " + problem + ".");
                return false;
            }
            lines.push_back(name + ";" + value);
        }
        out = std::move(lines);
        return true;
    }

    // A "name;value" line whose value is neither a number nor a text in
    // double quotes but starts with a number (VarahtelyLaskenta::
    // LeadingValue): the name and that number.
    static std::optional<std::pair<std::string, double>> LeadingVariable(const std::string& line)
    {
        const std::size_t separator = line.find(';');
        if (separator == std::string::npos || line.find(';', separator + 1) != std::string::npos)
            return std::nullopt;
        const std::string name = Trim(line.substr(0, separator));
        if (name.empty())
            return std::nullopt;
        if (const std::optional<double> leading = VarahtelyLaskenta::LeadingValue(line.substr(separator + 1)))
            return std::pair{name, *leading};
        return std::nullopt;
    }

    // Checks the lines of a row group with a table of the same layout. A
    // row the table takes may still be refused by its row check (given the
    // parsed row and its line number); it is then reported like a field the
    // parser refuses, and the check's text explains it.
    template <typename Line, typename Check>
    bool RowLines(int group, const Qelvektori& layout, std::vector<Line>& out, Check rowCheck)
    {
        out.clear();
        if (!HasRows(group))
            return Ok();
        out.reserve(static_cast<std::size_t>(std::max(Rows(group), 0)));
        for (int r = 1; r <= Rows(group); ++r) {
            const std::string& row = f_.GetRow(group, r);
            // A view of the file's line (there may be hundreds of thousands).
            const std::string_view text = CSVTiedosto::RowText(row);
            const std::string& line = text.size() == row.size() ? row : rowText_.assign(text);
            movedLine_.reset();
            if (!AllFieldsRead(group, r, line, layout) || !RowLine(group, r, line, layout, rowCheck))
                return false;
            // A place moved onto the member is saved as the row it made.
            if constexpr (std::is_same_v<Line, std::string>)
                if (movedLine_) {
                    out.push_back(*movedLine_);
                    continue;
                }
            out.emplace_back(text);
        }
        return true;
    }
    // A place along the member (column 0 of a support's or hinge's row, a
    // lateral support's, a hole's or a notch's) beyond an end of the member
    // by no more than the rounding of earlier versions' files
    // (RowPlaceRounding): the row takes the end, and the opening tells it.
    // True when the row was changed.
    bool TakePlaceOnMember(int group, int r, Qelvektori& table)
    {
        if (group != 211 && group != 212 && group != 221 && group != 231)
            return false;
        if (group == 211) {
            const int type = table.GetInt(0, GeometryInt::Type);
            if (type != RakenneVektori::Support && type != RakenneVektori::Hinge)
                return false;
        }
        const double x = table.GetReal(0, 0), length = s.span;
        double taken = x;
        if (x < 0.0 && x >= -RowPlaceRounding)
            taken = 0.0;
        else if (x > length && x <= length + RowPlaceRounding)
            taken = length;
        if (taken == x)
            return false;
        table.SetReal(0, 0, taken);
        TellTaken(group, r,
                  "the place " + takenText(x) + " mm lies " + num::general(std::fabs(taken - x), 3) +
                      " mm beyond the member's " +
                      (taken == 0.0 ? "start (0 mm)" : "end (" + takenText(length) + " mm)") +
                      ", as earlier versions rounded such places; the member takes " + takenText(taken) +
                      " mm instead");
        return true;
    }
    // A field of a table's row that holds a value of a range (one of
    // ValueRanges.h, which the dialogs and the keys of a call take too, or
    // one the numbered settings bound): its column (a real, or an integer)
    // and what the line of a fixed group would say of it (LineValue).
    struct FieldRange {
        bool real;
        int column;
        LineValue line;
    };
    std::vector<FieldRange> FieldRanges(int group, const Qelalkio& row) const;
    // The fields of line r (FieldRanges) outside their range: each is taken
    // as the nearest value the range holds and told, as the lines of the
    // fixed groups are (TakeNearest). True when the row was changed.
    bool TakeFieldsInRange(int group, int r, Qelvektori& table)
    {
        bool changed = false;
        for (const FieldRange& field : FieldRanges(group, *table.Row(0))) {
            const double v = field.real ? table.GetReal(0, field.column) : table.GetInt(0, field.column);
            if ((field.line.none && v == *field.line.none) || field.line.range.Holds(v))
                continue;
            const double taken = TakeNearest(group, r, field.line, v);
            if (field.real) {
                table.SetReal(0, field.column, taken);
            } else {
                std::vector<int> ints = table.Row(0)->ints;
                ints[static_cast<std::size_t>(field.column)] = truncated(taken);
                table.SetRow(0, nullptr, nullptr, ints);
            }
            changed = true;
        }
        return changed;
    }
    // A line of a table group holds the fields of a row and no more: the
    // table would pass over a field beyond them unread.
    bool AllFieldsRead(int group, int r, const std::string& line, const Qelvektori& layout)
    {
        const int fields = static_cast<int>(std::count(line.begin(), line.end(), ';')) + 1;
        const int count = layout.TextCount() + layout.IntCount() + layout.RealCount();
        if (fields <= count)
            return true;
        LineFail(group, r, RowFieldRefused, line,
                 where(group, r) + " cannot be read: it has " + std::to_string(fields) +
                     " fields, where a row of the table has " +
                     rowFields(layout.TextCount(), layout.IntCount(), layout.RealCount()) + ".");
        return false;
    }
    // One line of a row group, parsed with the layout's columns and checked.
    template <typename Check>
    bool RowLine(int group, int r, const std::string& line, const Qelvektori& layout, Check&& rowCheck)
    {
        // One table of the layout's columns parses every line in turn.
        Qelvektori& table = rowTable_;
        table.Clear();
        if (!rowTableSet_ || table.TextCount() != layout.TextCount() || table.IntCount() != layout.IntCount() ||
            table.RealCount() != layout.RealCount())
            table.SetColumns(layout.TextCount(), layout.IntCount(), layout.RealCount());
        rowTableSet_ = true;
        int rc = table.AddRowFromText(line);
        std::string why;
        if (rc > 0) {
            bool moved = TakePlaceOnMember(group, r, table);
            const RowCheck verdict = rowCheck(*table.Row(0), r);
            if (verdict.Usable()) {
                moved = TakeFieldsInRange(group, r, table) || moved;
                // A row the opening took otherwise is saved as it was taken.
                if (moved) {
                    std::string taken;
                    table.FormatRow(0, &taken, Qelvektori::Digits::ReadBack);
                    movedLine_ = taken;
                }
                return true;
            }
            rc = RowFieldRefused;
            why = where(group, r) + ": " + verdict.message;
        } else {
            why = where(group, r) + " cannot be read: " +
                  rowFault(line, layout.TextCount(), layout.IntCount(), layout.RealCount()) + ".";
        }
        LineFail(group, r, rc, line, why);
        return false;
    }
    bool RowLines(int group, const Qelvektori& layout, std::vector<std::string>& out)
    {
        return RowLines(group, layout, out, [](const Qelalkio&, int) { return RowCheck{}; });
    }

    // The sheet whose variables a group sets: for group 604 the vibration
    // sheet of the file's vibration method, or the project's own where the
    // data folder does not give that one (the project keeps its sheet);
    // for group 612 the functions sheet.
    const VarahtelyLaskenta& SheetOf(int group)
    {
        if (group != 604)
            return p_.functionsSheet;
        if (!methodSheetLooked_) {
            methodSheetLooked_ = true;
            std::string named, path, why;
            methodSheetFile(p_, s.general[21], named, path, why);
            if (!path.empty()) {
                methodSheet_.emplace();
                if (methodSheet_->LoadFromFile(path) == 0)
                    methodSheet_->LoadSheetVariables();
                else
                    methodSheet_.reset();
            }
        }
        return methodSheet_ ? *methodSheet_ : p_.vibrationSheet;
    }

    void Run();
    // Checks again what depends on the project the file is read into (the
    // numbered settings before the file, the section libraries and the
    // section family before it), once the project has started afresh.
    void Rebase();

private:
    void ReadSettings();
    void KeepLateralSupports();
    // Whether the structure type the file names (group 101) offers the
    // section family.
    bool Offers(int family) const
    {
        const auto offered = p_.OfferedFamilies(FileStructureCode());
        return std::find(offered.begin(), offered.end(), family) != offered.end();
    }
    int FileStructureCode() const
    {
        const int type = s.general[19], variant = s.general[20];
        return type == 2 && variant == 2 ? 5 : type == 2 && variant == 3 ? 6 : type;
    }
    void Header();
    void RepeatedGroup();
    void EndGroup();
    void Subfolder();
    void General();
    void Texts();
    void Options();
    void Arrays();
    void Notes();
    void Member();
    void RowGroups();
    void OneSupportAtAPlace();
    bool HangerRows();
    // The load-duration class (0-based) of a load case or of a result
    // point's given forces must name a class of the material table: kmod,
    // and with it every design value of the combination, is looked up by
    // it, and a class beyond the table would leave resistances unreduced
    // (kmod 1, or no kmod at all).
    RowCheck DurationClass(const std::string& what, int c) const
    {
        const int classes = p_.materials.Table().GetRowCount(1);
        if (classes <= 0 || (c >= 0 && c < classes))
            return {};
        return RowCheck::Refused(RowUnknownKind, what + " has the load-duration class " + std::to_string(c) +
                                                     ", which the material table does not have (its classes are 0 "
                                                     "to " +
                                                     std::to_string(classes - 1) + ").");
    }
    void Design(Staged::Design& d, int base, bool optional);
    void ColdExtras();
    void Material();
    void Sections();
    void FamilyCopies();
    void ServiceClassOfFamily();
    void FreeGroups();
    void ControlBytes();
    // Groups 651 and 652: the rows of a quick-structure parameter table,
    // one for each of its rows (perType for each structure type the model
    // file defines), or the group fails naming the count.
    bool ParameterRows(int group, const Qelvektori& table, int perType, std::optional<std::vector<std::string>>& out);
    bool QuickParameterValues(const Qelvektori& layout, int perType, const std::vector<std::string>& lines);
    // The section family the file leaves in force: that of group 801 when
    // taken, else that of group 101 when taken, else the project's.
    int FileFamily() const;

    // Whether lateral supports are kept: setting 351 in force before the
    // file, or that of the structure type the file names.
    bool LateralTableInUse() const
    {
        if (setting351_ == 1)
            return true;
        Qellukuparivektori fileType(100, 100);
        p_.modelFile.LoadSettingsInto(fileType, FileStructureCode());
        return truncated(SettingValue(fileType, setting::LateralSupportTable)) == 1;
    }
    void KeepHingesOnly(std::vector<std::string>& lines) const
    {
        std::vector<std::string> hinges;
        for (const auto& line : lines) {
            Qelvektori row(1, 1);
            row.SetColumns(p_.lateralSupports.TextCount(), p_.lateralSupports.IntCount(),
                           p_.lateralSupports.RealCount());
            if (row.AddRowFromText(line) > 0 && row.GetInt(0, LateralInt::Type) == 2)
                hinges.push_back(line);
        }
        lines = std::move(hinges);
    }

    // Counts the lines of each group after its last line that gives a
    // value (in trailing_).
    void CountTrailingLines();
    // Tells the lines passed over of the groups read (s.linesPassed).
    void TellPassedLines();

    QELPUU_data& p_;
    const CSVTiedosto& f_;
    // Group -> its lines after its last line that gives a value, for the
    // groups that have such lines and a value before them.
    std::map<int, int> trailing_;
    // Group -> the lines its reading took (LinesOf, PassOverTrailingLines,
    // EveryLine), where it passed over lines or takes every line.
    std::map<int, int> taken_;
    Qelvektori rowTable_{1, 1};  // RowLine's
    std::string rowText_;        // RowLines': a line's text where it is not the whole line
    std::optional<std::string> movedLine_;  // RowLine's: a row the opening took otherwise
    std::string doubledAbove_;              // LinesOf's: why no count was taken
    // The number each support of the file has among the supports the member
    // takes (index: its number in the file, from 1; 0 where it is not taken).
    std::vector<int> supportNumbers_{0};
    bool rowTableSet_ = false;
    std::optional<VarahtelyLaskenta> methodSheet_;  // SheetOf's
    bool methodSheetLooked_ = false;
    int setting351_ = 0, setting431_ = 1, setting432_ = 0, setting434_ = 1;
};

void Checker::ReadSettings()
{
    setting351_ = truncated(SettingValue(p_.settings, setting::LateralSupportTable));
    setting431_ = truncated(SettingValue(p_.settings, setting::ForeignSubfolderMode));
    setting432_ = truncated(SettingValue(p_.settings, setting::ForeignSubfolderWarning));
    setting434_ = truncated(SettingValue(p_.settings, setting::AcceptFileWithoutSubfolder));
}

void Checker::CountTrailingLines()
{
    // A group is read by its last header (RepeatedGroup refuses a file
    // that repeats one).
    int group = 0, row = 0, lastValue = 0;
    auto close = [&] {
        if (group > 0 && lastValue > 0 && lastValue < row)
            trailing_[group] = row - lastValue;
        else if (group > 0)
            trailing_.erase(group);
    };
    for (const std::string& line : f_.Lines()) {
        int header = 0;
        if (CSVTiedosto::ParseHeader(line, header)) {
            close();
            group = header;
            row = lastValue = 0;
            continue;
        }
        ++row;
        if (!GivesNoValue(line))
            lastValue = row;
    }
    close();
}

void Checker::TellPassedLines()
{
    for (const auto& passed : trailing_) {
        const int group = passed.first;
        const int first = Rows(group) + 1, last = f_.GetRowCount(group);
        if (first > last || taken_.count(group) == 0)
            continue;
        const std::string which = first == last ? "line " + std::to_string(first) + " gives"
                                                : "lines " + std::to_string(first) + " to " + std::to_string(last) +
                                                      " give";
        s.linesPassed.push_back("group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) +
                                "), " + which +
                                " no value (empty, blanks or a comment) after the group's last line the member "
                                "reads; the member passes over " +
                                (first == last ? "it" : "them"));
    }
}

void Checker::Run()
{
    ReadSettings();
    Header();
    if (Ok())
        RepeatedGroup();
    if (Ok())
        EndGroup();
    s.automationMark = (Rows(3) > 0 && Ok()) ? 1 : 0;
    if (Ok())
        Subfolder();
    s.automationMark = (Rows(3) > 0 && Ok()) ? 1 : 0;
    if (Ok())
        General();
    if (Ok())
        Texts();
    if (Ok())
        Options();
    if (Ok())
        Arrays();
    if (Ok())
        Notes();
    if (Ok())
        Member();
    if (Ok())
        RowGroups();
    if (Ok())
        Design(s.cold, 600, false);
    if (Ok())
        ColdExtras();
    if (Ok())
        Design(s.fire, 620, true);
    if (Ok())
        Material();
    if (Ok())
        Sections();
    if (Ok())
        FamilyCopies();
    if (Ok())
        ServiceClassOfFamily();
    if (Ok())
        FreeGroups();
    if (Ok())
        ControlBytes();
    if (Ok())
        TellPassedLines();
}

void Checker::Rebase()
{
    // Only a file the whole check took comes here: every other group reads
    // the same in any project.
    code = 0;
    message.clear();
    explanation.clear();
    ReadSettings();
    Subfolder();
    s.automationMark = (Rows(3) > 0 && Ok()) ? 1 : 0;
    if (!Ok())
        return;
    KeepLateralSupports();
    // The groups read again here tell again what they take.
    ForgetTaken(701);
    // The vibration sheet the project keeps in place of one the data
    // folder does not give is that of the fresh start.
    if (!methodSheet_ && s.vibrationLines) {
        ForgetTaken(604);
        if (!VariableLines(604, s.vibrationLines))
            return;
    }
    s.sections = {};
    for (int group : {801, 807, 808})
        ForgetTaken(group);
    Sections();
    if (Ok())
        ServiceClassOfFamily();
}

std::vector<Checker::FieldRange> Checker::FieldRanges(int group, const Qelalkio& row) const
{
    namespace vr = valuerange;
    constexpr bool Real = true;
    std::vector<FieldRange> fields;
    switch (group) {
    case 211: {
        if (RowInt(row, GeometryInt::Type) != RakenneVektori::Support)
            break;
        // The widths the structure dialog and a call take (settings 102 and
        // 103), and a spring stiffness as the dialog stores it (times
        // setting 592 where that is above 1); a spring of 0 or below is
        // none (the dialog writes -1 where it shows no spring).
        const ValueRange width{SettingInForce(setting::LeastSupportWidth), SettingInForce(setting::GreatestSupportWidth)};
        fields = {{Real, GeometryReal::Width, {"the support's width (field 5)", " mm", width, false, " (settings 102 and 103)"}},
                  {Real, GeometryReal::Stiffener, {"the stiffener switch (field 6)", "", vr::Switch}}};
        if (RowReal(row, GeometryReal::Spring) > 0.0) {
            double unit = SettingInForce(setting::SpringStiffnessUnit);
            if (!(unit > 1.0))
                unit = 1.0;
            const ValueRange spring{vr::SupportSpring.low * unit, vr::SupportSpring.high * unit};
            fields.push_back(
                {Real, GeometryReal::Spring, {"the spring stiffness (field 8)", " N/mm", spring, false, "", 0.0}});
        }
        break;
    }
    case 213: {
        const ValueRange end{RowReal(row, PartReal::X1), s.span};
        fields = {{Real, PartReal::X2, {"the part's end x2 (field 10)", " mm", end, false, " (from its start x1)"}},
                  {Real, PartReal::Dimension1, {"dimension 1 (field 11)", " mm", vr::PartDimension}},
                  {Real, PartReal::Dimension2, {"dimension 2 (field 12)", " mm", vr::PartDimension}},
                  {Real, PartReal::Value, {"the part's value (field 13)", "", vr::PartValue}}};
        break;
    }
    case 221:
        fields = {{Real, HoleReal::Width, {"the hole's width (field 8)", " mm", vr::HoleSize}},
                  {Real, HoleReal::Height, {"the hole's height (field 9)", " mm", vr::HoleSize}},
                  {Real, HoleReal::EdgeDistance, {"the edge distance (field 10)", " mm", vr::HoleEdgeDistance}}};
        break;
    case 222:
        fields = {{Real, UserPointReal::Mz, {"the given moment Mz (field 8)", "", vr::UserPointForce}},
                  {Real, UserPointReal::Vy, {"the given shear force Vy (field 9)", "", vr::UserPointForce}},
                  {Real, UserPointReal::My, {"the given moment My (field 10)", "", vr::UserPointForce}},
                  {Real, UserPointReal::Vz, {"the given shear force Vz (field 11)", "", vr::UserPointForce}},
                  {Real, UserPointReal::N, {"the given axial force N (field 12)", "", vr::UserPointForce}}};
        break;
    case 231: {
        // The fields the notch's shape reads, in the structure dialog's
        // ranges for the member the file holds.
        const NotchFields shape = LoviVektori::FieldsOf(RowInt(row, NotchInt::Type), s.span, s.pitch,
                                                        SettingInForce(setting::LeastNotchAngle));
        if (shape.d1)
            fields.push_back({Real, NotchReal::D1, {"dimension B (field 8)", " mm", shape.d1Range}});
        if (shape.d2)
            fields.push_back({Real, NotchReal::D2, {"dimension A (field 9)", " mm", shape.d2Range}});
        if (shape.angle)
            fields.push_back({Real, NotchReal::Angle, {"the angle (field 10)", " degrees", shape.angleRange}});
        break;
    }
    case 301:
        fields = {{Real, LoadCaseReal::MovableUltimate,
                   {"the movable share of the ultimate combinations (field 10)", " %", vr::MovableShare}},
                  {Real, LoadCaseReal::MovableServiceability,
                   {"the movable share of the serviceability combinations (field 11)", " %", vr::MovableShare}}};
        break;
    case 602:
    case 622:
        fields = {{Real, AllowedDeflectionReal::Relative,
                   {"the x of the limit L/x (field 2)", "", vr::DeflectionRatio, false, "", vr::NoDeflectionLimit}},
                  {Real, AllowedDeflectionReal::Absolute,
                   {"the limit (field 3)", " mm", vr::DeflectionLimit, false, "", vr::NoDeflectionLimit}}};
        break;
    case 807:
        fields = {{!Real, ConnectorInt::Selected, {"the chosen switch (field 7)", "", vr::Switch}}};
        break;
    default:
        break;
    }
    return fields;
}

void Checker::KeepLateralSupports()
{
    s.lateral = s.lateralRead;
    if (!LateralTableInUse())
        KeepHingesOnly(s.lateral);
}

// Why a file whose header (group 1) does not read is not read as an input
// file at all, where its first bytes tell it: a byte-order mark, or lines
// that end with a carriage return alone (the whole file is then one line).
// "" when they do not.
std::string unreadableStart(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return "";
    const std::string& first = lines.front();
    const auto begins = [&first](std::string_view mark) { return first.compare(0, mark.size(), mark) == 0; };
    if (begins("\xEF\xBB\xBF"))
        return "it begins with a byte-order mark (the bytes EF BB BF), which an input file does not hold; save it "
               "as UTF-8 text without the mark";
    if (begins("\xFF\xFE") || begins("\xFE\xFF"))
        return "it begins with the byte-order mark of a UTF-16 text (the bytes " +
               std::string(begins("\xFF\xFE") ? "FF FE" : "FE FF") +
               "); an input file is UTF-8 text without the mark";
    if (first.find('\r') != std::string::npos)
        return "its lines end with a carriage return alone (character code 13), where the lines of an input file "
               "end with a line feed (code 10, or 13 and 10); save it with such line ends";
    return "";
}

void Checker::Header()
{
    LinesOf(1, {4});
    if (Rows(1) < 4 || Line(1, 1) != "VELTRANO")
        if (const std::string why = unreadableStart(f_.Lines()); !why.empty()) {
            Fail(-4, "Unknown file format!", "The file is not read as a Veltrano input file: " + why + ".");
            return;
        }
    if (Rows(1) < 4) {
        Fail(-4, "Unknown file format!",
             "The file is not a Veltrano input file: its header (group 1) has " + std::to_string(Rows(1)) +
                 " of the 4 lines an input file begins with.");
        return;
    }
    if (Line(1, 1) != "VELTRANO")
        code = -1;
    if (Line(1, 2) != "INPUTFILE")
        code = -2;
    double version = 0.0;
    if (!Number(1, 3, 1.0, 1000.0, version))
        version = 0.0;
    if (version != 1.0)
        code = -3;
    if (code == -1)
        message = "Unknown file format!";
    else if (code < 0)
        message = format("virhenumero = %d", -code);
    if (code == -1)
        explanation = "The file is not a Veltrano input file: its first line (group 1, line 1) reads " +
                      quoted(Line(1, 1)) + " instead of \"VELTRANO\".";
    else if (code == -2)
        explanation = "The file is not a Veltrano input file: line 2 of its header (group 1, line 2) reads " +
                      quoted(Line(1, 2)) + " instead of \"INPUTFILE\".";
    else if (code == -3)
        explanation = "The file's format version (group 1, line 3) is " + quoted(Line(1, 3)) +
                      "; this program reads version 1.0 only.";
    else if (Rows(1) != 4)
        Fail(-4, "Unknown file format!", where(1) + amountFault(Rows(1), "exactly 4"));
}

// The program writes each group once. A group file is read by the last
// header of a group, so a second header would leave the lines under the
// first unread: the file is refused naming both.
void Checker::RepeatedGroup()
{
    CSVTiedosto::RepeatedHeader repeat;
    if (!f_.FindRepeatedHeader(repeat))
        return;
    // Lines counted as in the file, its cipher line among them.
    const std::size_t skipped = f_.cipherFlag ? 1 : 0;
    // A header may read as group 0 or below: the code stays a refusal.
    Fail(repeat.group > 0 ? -repeat.group : -4, format("error number = %d (group repeated)", repeat.group),
         where(repeat.group) + " stands twice in the file, its header on lines " +
             std::to_string(skipped + repeat.first + 1) + " and " + std::to_string(skipped + repeat.second + 1) +
             "; a file holds each group once, and the lines under one of the headers would not be read.");
}

// The program writes the end group 999 last, after every other group: a
// file without it was cut (a save or a copy broken off), and the groups it
// lacks would leave their values to what the project held before, or give
// none where a group holds rows (a hanger no longer chosen). Such a file is
// refused, naming the line it ends with.
void Checker::EndGroup()
{
    if (f_.HasGroup(999))
        return;
    int group = 0, row = 0;
    for (const std::string& line : f_.Lines()) {
        int g = 0;
        if (CSVTiedosto::ParseHeader(line, g)) {
            group = g;
            row = 0;
        } else {
            ++row;
        }
    }
    const std::string last = row > 0 ? where(group, row) + " is the file's last line"
                                     : "The header of g" + where(group).substr(1) + " is the file's last line";
    Fail(-999, format("error number = %d (end group missing)", 999),
         last + ", and the file lacks its end group 999, which the program writes after every other group: the "
                "file was cut there, and the groups that followed are missing.");
}

void Checker::Subfolder()
{
    // Lines 2 and 3 name the files the program was run with; line 4 is a
    // number.
    double line4 = 0.0;
    if (Whole(2, {4}, false))
        NumberLine(2, 4, -IntFieldLimit, IntFieldLimit, line4, WholeNumber);
    if (Ok())
        Whole(3, {1}, false);
    if (!Ok())
        return;
    if (Rows(2) > 0) {
        const std::string saved = Line(2, 1);
        if (!sameIgnoringCase(saved, p_.subfolderName)) {
            bool refused = setting431_ == 0;
            if (setting431_ == 2) {
                refused = true;
                for (int r = 1; r <= p_.modelFile.GetRowCount(7); ++r)
                    if (sameIgnoringCase(Trim(p_.modelFile.GetRow(7, r)), saved))
                        refused = false;
            }
            if (refused) {
                Fail(QELPUU_data::InputOtherSubfolder, p_.vocabulary.GetText(408, 11),
                     "The file was made with the data subfolder " + quoted(saved) + " (group 2, line 1); "
                     "this program uses " + quoted(p_.subfolderName) +
                         " and is set to refuse files of other subfolders.");
                return;
            }
            if (setting432_ == 1) {
                const int row = (Rows(3) > 0 && p_.vocabulary.GetRowCount(408) > 12) ? 13 : 12;
                Fail(QELPUU_data::InputSubfolderWarning, p_.vocabulary.GetText(408, row),
                     "The file was made with the data subfolder " + quoted(saved) + " (group 2, line 1) "
                     "and was read with the data of " + quoted(p_.subfolderName) +
                         ": check its materials and design values.");
            }
        }
    } else if (setting434_ == 0) {
        Fail(QELPUU_data::InputOtherSubfolder, p_.vocabulary.GetText(408, 11),
             "The file does not name the data subfolder it was made with (group 2 is empty), and this "
             "program is set to refuse such files.");
    }
}

void Checker::General()
{
    const int g = 101;
    if (!WholeOrShorter(g, 22, 20, true))
        return;
    // Lines that fail keep the project's value.
    const std::array<int, 22> current{p_.designCodeVersion, p_.modelFileNumber, p_.resultPage.resultsPageCombination,
                                      p_.resultPage.resultsPageInteger, p_.resultPage.resultsPageFlag, p_.pitchLimitFlag,
                                      p_.resultTextInts[0], p_.resultTextInts[1], p_.diagramMode,
                                      p_.languageLine, p_.resultFileFormat, p_.structureDialogOption,
                                      p_.loadWindowOption, p_.shearInDeflections, p_.shearInForces,
                                      p_.requestedResultPoints, p_.sectionFamily, p_.familyInts[0],
                                      p_.familyInts[1], p_.structureType, 1, 1};
    s.general = current;
    bool failed = false;
    std::string why;  // the first failing line
    auto lineFails = [&](int line, double lo, double hi) {
        failed = true;
        if (why.empty()) {
            static const std::map<int, const char*> names = {
                {1, "the design-code version"}, {2, "the model-file number"},
                {14, "the switch of shear in the deflections"}, {15, "the switch of shear in the forces"},
                {16, "the number of result points"}, {17, "the section family"}, {20, "the structure type"},
                {21, "the roof variant"}, {22, "the vibration method"}};
            const auto name = names.find(line);
            why = where(g, line) + ": " +
                  numberFault(Line(g, line), lo, hi, name != names.end() ? name->second : "the value", "",
                              WholeNumber) +
                  ".";
        }
    };
    auto read = [&](int line, double lo, double hi) {
        double v = 0.0;
        if (Number(g, line, lo, hi, v, WholeNumber))
            s.general[static_cast<std::size_t>(line - 1)] = truncated(v);
        else
            lineFails(line, lo, hi);
    };
    // A value the settings window and a call set, in their range: a whole
    // number outside it is taken as the nearest and told.
    auto ranged = [&](int line, const ValueRange& range, const char* what) {
        double v = 0.0;
        if (!Number(g, line, -DBL_MAX, DBL_MAX, v, WholeNumber)) {
            lineFails(line, range.low, range.high);
            return;
        }
        if (!range.Holds(v)) {
            const double taken = range.Nearest(v);
            Taken(g, line, what, "", v, taken, "outside " + takenRange(range.low, range.high, ""));
            v = taken;
        }
        s.general[static_cast<std::size_t>(line - 1)] = truncated(v);
    };
    read(1, 0, 100);
    read(2, 0, 100);
    read(3, -9999, 9999);
    for (int line = 4; line <= 15; ++line) {
        // The shear switches are those the settings window and a call set.
        if (line == 14)
            ranged(line, valuerange::Switch, "the switch of shear in the deflections");
        else if (line == 15)
            ranged(line, valuerange::Switch, "the switch of shear in the forces");
        else
            read(line, -100, 100);
    }
    ranged(16, valuerange::ResultPoints, "the number of result points");
    double family = 0.0;
    const bool familyRead = Number(g, 17, -1000, 1000, family, WholeNumber);
    if (!familyRead)
        lineFails(17, -1000, 1000);
    read(18, -100, 100);
    read(19, -100, 100);
    read(20, 0, 100);
    // The shorter layout lacks the roof variant and the vibration method,
    // which are then 1.
    if (Rows(g) >= 22) {
        read(21, -100, 100);
        // The program numbers the vibration methods from 1.
        read(22, 1, 100);
    }
    // The section family is taken when the file's structure type offers it.
    if (familyRead && Offers(truncated(family))) {
        s.general[16] = truncated(family);
        s.familyTaken = true;
    }
    // Values the program cannot work with: only design-code version 4 is
    // known, the structure types are 1..4 with roof variants 1..3, and the
    // model file must be there.
    if (!failed) {
        std::string model = format("model00%d.dat", s.general[1]);
        const bool modelThere = s.general[1] >= 1 && s.general[1] <= 99 && p_.DataFilePath(model, 1, 1) == 1;
        if (s.general[0] != 4 || s.general[19] < 1 || s.general[19] > 4 || s.general[20] < 1 ||
            s.general[20] > 3 || !modelThere)
            failed = true;
        if (s.general[0] != 4)
            why = where(g, 1) + ": the design-code version is " + std::to_string(s.general[0]) +
                  "; this program designs to version 4 only.";
        else if (!modelThere)
            why = where(g, 2) + ": the model file " + quoted(format("model00%d.dat", s.general[1])) +
                  " is not in the data folder.";
        else if (s.general[19] < 1 || s.general[19] > 4)
            why = where(g, 20) + ": the structure type is " + std::to_string(s.general[19]) +
                  ", which does not exist (1 to 4).";
        else if (s.general[20] < 1 || s.general[20] > 3)
            why = where(g, 21) + ": the roof variant is " + std::to_string(s.general[20]) +
                  ", which does not exist (1 to 3).";
    }
    if (failed)
        Fail(-g, format("virhenumero = %d", g), why);
}

void Checker::Texts()
{
    const int g = 102;
    if (!WholeOrShorter(g, static_cast<int>(s.texts.size()), static_cast<int>(s.texts.size()) - 1, true))
        return;
    // The shorter layout lacks the last text, which is then empty (the
    // blank the program writes for an empty text).
    s.texts.back() = " ";
    for (int r = 1; r <= Rows(g); ++r)
        s.texts[static_cast<std::size_t>(r - 1)] = Line(g, r);
}

void Checker::Options()
{
    const int g = 103;
    if (!Whole(g, {3}, false))
        return;
    constexpr ValueRange NotchReduction{-1.0, 1000000.0};
    double v = 0.0;
    // A limit of 0 or below would leave a slab no flange: earlier versions
    // wrote a small limit as 0 (FlangeWidthLimit).
    if (Value(g, 1, {"the self-weight switch", "", valuerange::Switch, WholeNumber}, v))
        s.selfWeight = truncated(v);
    if (Ok() && Value(g, 2, {"the flange-width limit", " mm", valuerange::FlangeWidthLimit}, v))
        s.flangeWidth = v;
    if (Ok() && Value(g, 3, {"the notch reduction", "", NotchReduction, WholeNumber}, v))
        s.slopedReduction = truncated(v);
    // The message line callers read for this group, as it has always been.
    if (!Ok())
        message = format("virhenumero = %d", g);
}

void Checker::Arrays()
{
    // Each group holds one number a line, as many as the writer writes (the
    // values the project keeps); a group that is not there leaves the
    // project's values. A line that is no number, a missing or an extra
    // line is refused as in every other group.
    auto numbers = [&](int g, std::size_t count, double limit, std::vector<double>& out, bool whole = false) {
        if (Ok() && Whole(g, {static_cast<int>(count)}, false))
            Numbers(g, static_cast<int>(count), -limit, limit, out, whole);
    };
    auto ints = [&](int g, std::size_t count, std::vector<int>& out) {
        std::vector<double> values;
        numbers(g, count, IntFieldLimit, values, WholeNumber);
        for (double v : values)
            out.push_back(truncated(v));
    };
    // The switches count from 1.
    ints(104, std::tuple_size_v<decltype(p_.sectionSwitches)> - 1, s.switches);
    numbers(105, std::tuple_size_v<decltype(p_.taperedValues)>, RealFieldLimit, s.tapered);
    numbers(106, std::tuple_size_v<decltype(p_.fire.fireReals)>, RealFieldLimit, s.fireReals);
    ints(107, std::tuple_size_v<decltype(p_.fire.fireInts)>, s.fireInts);
    ints(108, std::tuple_size_v<decltype(p_.structureInts)>, s.structureInts);
}

void Checker::Notes()
{
    for (int i = 0; i < 8 && Ok(); ++i) {
        EveryLine(110 + i);
        if (HasRows(110 + i))
            for (int r = 1; r <= Rows(110 + i); ++r)
                s.notes[static_cast<std::size_t>(i)].push_back(Row(110 + i, r));
    }
}

void Checker::Member()
{
    const int g = 201;
    if (!Whole(g, {4}, true))
        return;
    s.memberName = Line(g, 4);
    // A value outside the range the window, the calls and the quick
    // structures give a member (a spacing of 2 mm that a spacing search of
    // an earlier version saved) is taken as the nearest and told; a line
    // that is no number, or a member of no length, is refused.
    const LineValue lines[] = {{"the member spacing", " mm", valuerange::Spacing},
                               {"the pitch angle", " degrees", valuerange::Pitch},
                               {"the member length", " mm", valuerange::MemberLength}};
    double* values[] = {&s.spacing, &s.pitch, &s.span};
    for (int r = 1; r <= 3; ++r) {
        const LineValue& line = lines[r - 1];
        double& v = *values[r - 1];
        if (!Number(g, r, -DBL_MAX, DBL_MAX, v) || (r == 3 && !(v > 0.0))) {
            Fail(-g, format("virhenumero = %d", g),
                 where(g, r) + ": " + numberFault(Line(g, r), line.range.low, line.range.high, line.what, line.unit) +
                     ".");
            return;
        }
    }
    for (int r = 1; r <= 3; ++r)
        if (!lines[r - 1].range.Holds(*values[r - 1]))
            *values[r - 1] = TakeNearest(g, r, lines[r - 1], *values[r - 1]);
}

void Checker::RowGroups()
{
    // Supports, hinges and lateral supports are named by their place among
    // the rows of their type ("Support 2"), as the table keeps them.
    auto byType = [](auto check, double span) {
        return [check, span, seen = std::map<int, int>()](const Qelalkio& row, int) mutable {
            // Both tables keep the type in the same column.
            static_assert(GeometryInt::Type == LateralInt::Type);
            return check(row, ++seen[RowInt(row, GeometryInt::Type)], span);
        };
    };
    const double span = s.span;
    auto onMember = [span](auto check) {
        return [check, span](const Qelalkio& row, int line) { return check(row, line, span); };
    };
    if (!RowLines(211, p_.geometry, s.geometry, byType(&RakenneVektori::CheckRow, span)))
        return;
    OneSupportAtAPlace();
    // Hinges share their table with the lateral supports and are part of
    // every member's static system, so they are always read. Lateral
    // supports are read where the table is in use, before the file or for
    // the file's own structure type.
    if (!RowLines(212, p_.lateralSupports, s.lateralRead, byType(&SivuTukiVektori::CheckRow, span)))
        return;
    KeepLateralSupports();
    if (!RowLines(213, p_.additionalParts, s.parts, onMember(&LisaOsatVektori::CheckRow)) ||
        !RowLines(221, p_.holes, s.holes, onMember(&ReikaVektori::CheckRow)) ||
        !RowLines(222, p_.userPoints, s.userPoints,
                  [this, span](const Qelalkio& row, int line) {
                      const RowCheck point = ReikaVektori::CheckUserPoint(row, line, span);
                      if (!point.Usable() || RowInt(row, UserPointInt::Kind) != UserPointGivenForces)
                          return point;
                      return DurationClass("result point " + std::to_string(line),
                                           RowInt(row, UserPointInt::DurationClass));
                  }) ||
        !RowLines(231, p_.notches, s.notches, onMember(&LoviVektori::CheckRow)) ||
        !RowLines(301, p_.projectLoads.loadCases, s.loadCases, [this](const Qelalkio& row, int) {
            return DurationClass("load case " + quoted(RowText(row, LoadCaseText::Name)),
                                 RowInt(row, LoadCaseInt::DurationClass));
        }))
        return;
    // A project without combinations saves no group 401; such a file opens
    // again with no combinations. A combination's factor rows name load
    // cases of group 301 and belong to the combination of a header row of
    // the group (its index), as the program writes them: a row naming a
    // case the file lacks, or one whose header is not there (a line
    // dropped), would leave a load or a whole combination out of the design
    // without a word.
    const int loadCases = static_cast<int>(s.loadCases.size());
    std::map<int, bool> headers;
    std::vector<std::pair<int, int>> factorRows;  // the combination index and line of each
    if (!RowLines(401, p_.projectLoads.combinations, s.combinations,
                  [&](const Qelalkio& row, int line) {
                      const int index = RowInt(row, CombinationInt::Index);
                      if (RowInt(row, CombinationInt::DesignType) != 0)
                          headers[index] = true;
                      else
                          factorRows.emplace_back(index, line);
                      return KuormaYhdVektori::CheckRow(row, loadCases);
                  }))
        return;
    for (const auto& [index, line] : factorRows)
        if (headers.count(index) == 0) {
            LineFail(401, line, RowFieldRefused, Line(401, line),
                     where(401, line) + ": the load factor row of combination LC" + std::to_string(index + 1) +
                         " (index " + std::to_string(index) +
                         ") has no header row of its combination in the group (a row of that index with its "
                         "design type), which the program writes before its factor rows.");
            return;
        }
    RowLines(501, p_.projectLoads, s.loads,
             [loadCases](const Qelalkio& row, int line) { return KuormaVektori::CheckRow(row, line, loadCases); });
}

// Two supports that stand within SamePlace of each other are one support:
// the frame model would hold the member on two nodes a hair apart and give
// one support's reaction to the other. The structure dialog and the keys of
// a call refuse a support that near another; a file that holds one keeps
// the support of the earlier line, and the later line is not taken, told.
// The hangers name the supports by their numbers, which follow the supports
// kept (supportNumbers_).
void Checker::OneSupportAtAPlace()
{
    Qelvektori parsed(1, 1);
    parsed.SetColumns(p_.geometry.TextCount(), p_.geometry.IntCount(), p_.geometry.RealCount());
    struct Support {
        double x;
        int line;
        bool kept;
    };
    std::vector<Support> supports;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < s.geometry.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        parsed.Clear();
        parsed.AddRowFromText(s.geometry[i]);
        if (parsed.GetInt(0, GeometryInt::Type) != RakenneVektori::Support) {
            kept.push_back(s.geometry[i]);
            continue;
        }
        const double x = parsed.GetReal(0, GeometryReal::X);
        const auto found = std::find_if(supports.begin(), supports.end(), [x](const Support& other) {
            return other.kept && valuerange::SamePlace(other.x, x);
        });
        // A copy: the support found must outlive the push_back below.
        const std::optional<Support> one =
            found == supports.end() ? std::nullopt : std::optional<Support>(*found);
        supports.push_back({x, line, !one});
        if (!one) {
            kept.push_back(s.geometry[i]);
            continue;
        }
        TellTaken(211, line,
                  "the support at " + takenText(x) + " mm stands within " + RowValueText(valuerange::SamePosition) +
                      " mm of the support at " + takenText(one->x) + " mm (line " + std::to_string(one->line) +
                      "), and the two are one support: the member takes the support of line " +
                      std::to_string(one->line) + " and not this line");
    }
    // The supports by their places along the member, as the table numbers
    // them (a later line after an earlier one of the same place).
    std::stable_sort(supports.begin(), supports.end(),
                     [](const Support& a, const Support& b) { return a.x < b.x; });
    supportNumbers_.assign(supports.size() + 1, 0);
    int number = 0;
    for (std::size_t k = 0; k < supports.size(); ++k)
        supportNumbers_[k + 1] = supports[k].kept ? ++number : 0;
    s.geometry = std::move(kept);
}

// A hanger (group 807) names the support it stands at by its number among
// the supports of the file (1-based, in the order of their places): a number
// no support has would give the hanger to none, and the row is refused.
// Where two supports were taken as one (OneSupportAtAPlace), the number
// follows the support kept, and the hanger of the support not taken is not
// taken either, told.
bool Checker::HangerRows()
{
    const int supports = static_cast<int>(supportNumbers_.size()) - 1;
    std::vector<int> numbers;
    for (int n = 1; n <= supports; ++n)
        numbers.push_back(n);
    const std::string them = supports <= 0 ? std::string("the member has no support")
                                           : "1 to " + std::to_string(supports) + ", the supports of group 211";
    std::vector<std::string> rows;
    if (!RowLines(807, p_.connectors, rows, [&](const Qelalkio& row, int line) {
            return RowCode("Hanger row " + std::to_string(line), "support number", RowInt(row, ConnectorInt::Support),
                           numbers, them);
        }))
        return false;
    Qelvektori parsed(1, 1);
    parsed.SetColumns(p_.connectors.TextCount(), p_.connectors.IntCount(), p_.connectors.RealCount());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        parsed.Clear();
        parsed.AddRowFromText(rows[i]);
        std::vector<int> ints = parsed.Row(0)->ints;
        const int n = ints[ConnectorInt::Support];
        const int now = supportNumbers_[static_cast<std::size_t>(n)];
        if (now == n) {
            s.sections.connectorRows.push_back(rows[i]);
        } else if (now == 0) {
            TellTaken(807, static_cast<int>(i) + 1,
                      "the hanger of support " + std::to_string(n) +
                          " is not taken: that support stands as one with another, whose line of group 211 the "
                          "member takes");
        } else {
            ints[ConnectorInt::Support] = now;
            parsed.SetRow(0, nullptr, nullptr, ints);
            std::string renumbered;
            parsed.FormatRow(0, &renumbered, Qelvektori::Digits::ReadBack);
            s.sections.connectorRows.push_back(renumbered);
        }
    }
    return true;
}

void Checker::Design(Staged::Design& d, int base, bool optional)
{
    // The groups of the fire design settings are optional: a file may lack
    // any of them (it then leaves the project's values), but one that is
    // there is read by the rule of every group.
    const bool required = !optional;
    namespace vr = valuerange;
    std::vector<double> values;
    int g = base + 1;
    if (Whole(g, {1}, required)) {
        if (!Values(g, {{"the cantilever factor", "", vr::CantileverFactor}}, values))
            return;
        d.real1 = values[0];
    }
    if (!Ok())
        return;
    g = base + 2;
    {
        std::vector<std::string> lines;
        if (!RowLines(g, p_.coldSettings.allowedDeflections, lines, &MitoitusAsetukset::CheckDeflectionRow))
            return;
        if (f_.HasGroup(g))
            d.deflections = lines;
    }
    if (base == 600) {
        // Settings and the vibration sheet lie between 602 and 605.
        const int gs = 603;
        if (HasRows(gs)) {
            std::map<int, int> lineOf;  // the line of each setting
            for (int r = 1; r <= Rows(gs); ++r) {
                int key = 0;
                double value = 0.0;
                const std::string line = Line(gs, r);
                const int rc = ParseParameterText(line, key, value);
                const int fields = static_cast<int>(std::count(line.begin(), line.end(), ';')) + 1;
                if (rc != 0 || fields > 2) {
                    LineFail(gs, r, rc != 0 ? rc : RowFieldRefused, line,
                             where(gs, r) + ": " + quoted(line) +
                                 (rc == FieldNotWhole ? " names a setting by a number that is not whole."
                                  : fields > 2        ? " has " + std::to_string(fields) +
                                                     " fields, where a setting has 2 (its number and its value)."
                                                      : " is not a setting of the form number;value."));
                    return;
                }
                // The program writes each setting once; a setting it sets
                // from the file (RestoresSetting) that is a whole number is
                // read as one, as key 1091 of a call takes it.
                std::string problem;
                if (const auto [first, once] = lineOf.emplace(key, r); !once)
                    problem = "setting " + std::to_string(key) + " stands twice, in lines " +
                              std::to_string(first->second) + " and " + std::to_string(r) +
                              "; the program writes each setting once.";
                else if (key == setting::CalculationPoints && p_.RestoresSetting(key) && value != std::floor(value))
                    problem = "setting " + std::to_string(key) + " (the number of calculation points) is " +
                              RowValueText(value) + ", not a whole number.";
                if (!problem.empty()) {
                    LineFail(gs, r, RowFieldRefused, line, where(gs, r) + ": " + problem);
                    return;
                }
                s.settings.emplace_back(key, value);
                s.settingLines.push_back(r);
            }
        }
        if (!Ok() || !VariableLines(604, s.vibrationLines))
            return;
    }
    // Groups 605, 606 and 609 (and their fire copies) may hold the shorter
    // layouts of files of earlier versions: the members of the lines they
    // lack keep their values.
    g = base + 5;
    if (WholeOrShorter(g, 3, 2, false) &&
        !Values(g,
                {{"the first cantilever factor", "", vr::CantileverFactor},
                 {"the second cantilever factor", "", vr::CantileverFactor},
                 {"the pre-camber", " mm", vr::PreCamber}},
                d.g605))
        return;
    if (!Ok())
        return;
    // The check switches (1 on, 0 off) as the design settings and keys
    // 501-504 of a call set them; the lines no box or key sets (the
    // serviceability switch, the situation's own switch, the ply-beam rule,
    // the tapered beam's edge-shear switch, the initial bows) as before.
    constexpr ValueRange Any{0.0, 100000.0};
    g = base + 6;
    if (WholeOrShorter(g, 8, 4, required)) {
        if (!Values(g,
                    {{"the ultimate-limit-state switch", "", vr::Switch, WholeNumber},
                     {"the deflection switch", "", vr::Switch, WholeNumber},
                     {"the buckling switch", "", vr::Switch, WholeNumber},
                     {"the lateral-buckling switch", "", vr::Switch, WholeNumber},
                     {"the value", "", Any, WholeNumber},
                     {"the value", "", Any, WholeNumber},
                     {"the value", "", Any, WholeNumber},
                     {"the value", "", Any, WholeNumber}},
                    values))
            return;
        for (double v : values)
            d.g606.push_back(truncated(v));
    }
    if (!Ok())
        return;
    g = base + 7;
    if (Whole(g, {4}, required)) {
        if (!Values(g,
                    {{"the switch of buckling about y", "", vr::Switch, WholeNumber},
                     {"the switch of buckling about z", "", vr::Switch, WholeNumber},
                     {"the y buckling-length rule", "", vr::BucklingLengthRule, WholeNumber},
                     {"the z buckling-length rule", "", vr::BucklingLengthRule, WholeNumber}},
                    values))
            return;
        for (double v : values)
            d.g607.push_back(truncated(v));
    }
    if (!Ok())
        return;
    g = base + 8;
    if (Whole(g, {6}, required) &&
        !Values(g,
                {{"the y buckling factor", "", vr::BucklingFactor},
                 {"the z buckling factor", "", vr::BucklingFactor},
                 {"the y buckling length", " mm", vr::BucklingLength, false, "", vr::NoBucklingLength},
                 {"the z buckling length", " mm", vr::BucklingLength, false, "", vr::NoBucklingLength},
                 {"the value", "", Any},
                 {"the value", "", Any}},
                d.g608))
        return;
    if (!Ok())
        return;
    g = base + 9;
    // Two lateral-support distances (a code, or a distance from setting 33
    // up) and the load position (which the shorter layout lacks).
    if (!WholeOrShorter(g, 3, 2, required))
        return;
    const double least = SettingInForce(setting::LtbDistanceMinimum);
    const ValueRange distance{least, vr::LongestLtbDistance};
    d.g609.clear();
    for (int r = 1; r <= 2; ++r) {
        const char* what = r == 1 ? "the lateral-support distance of the upper edge"
                                  : "the lateral-support distance of the lower edge";
        double v = 0.0;
        if (!Number(g, r, -DBL_MAX, DBL_MAX, v)) {
            ValueFail(g, Line(g, r),
                      where(g, r) + ": " + numberFault(Line(g, r), distance.low, distance.high, what, " mm") + ".");
            return;
        }
        if (!vr::LtbDistanceHolds(v, least)) {
            const double taken = vr::NearestLtbDistance(v, least);
            Taken(g, r, what, " mm", v, taken,
                  "outside " + takenRange(distance.low, distance.high, " mm") +
                      " (setting 33) and the codes -2 (fully supported), -1 (the lateral supports) and 0 (the spans)");
            v = taken;
        }
        d.g609.push_back(v);
    }
    if (Rows(g) < 3)
        return;
    double position = 0.0;
    if (!Value(g, 3, {"the load position of lateral buckling", "", vr::LtbLoadPosition, WholeNumber}, position))
        return;
    d.g609.push_back(position);
}

void Checker::ColdExtras()
{
    int g = 610;
    // The system strength factor from setting 42 to setting 43, as the
    // design settings offer it and key 1041 takes it.
    constexpr ValueRange Any{0.0, 100000.0};
    const ValueRange system{SettingInForce(setting::SystemFactorLowest), SettingInForce(setting::SystemFactorHighest)};
    if (!WholeOrShorter(g, 5, 4, true) ||
        !Values(g,
                {{"the value", "", Any},
                 {"the value", "", Any},
                 {"the partial factor", "", Any},
                 {"the system strength factor", "", system, false, " (settings 42 and 43)"},
                 {"the system strength factor of fire design", "", system, false, " (settings 42 and 43)"}},
                s.factors))
        return;
    // The shorter layout gives the fifth factor the fourth's value.
    if (s.factors.size() == 4)
        s.factors.push_back(s.factors.back());
    g = 611;
    std::vector<double> values;
    if (!Whole(g, {1}, true) || !Numbers(g, 1, 0, IntFieldLimit, values, WholeNumber))
        return;
    s.coldInt6 = truncated(values[0]);
    if (!VariableLines(612, s.functionLines))
        return;
    // Quick-structure parameter tables.
    if (ParameterRows(651, p_.modelFile.paramInts, p_.modelFile.intRowsPerType, s.wizardInts))
        ParameterRows(652, p_.modelFile.paramReals, p_.modelFile.realRowsPerType, s.wizardReals);
}

// Line r of group 651 is parameter set (r - 1) % perType + 1 of structure
// type (r - 1) / perType + 1, whose whole numbers name rows of the model
// file's lists (QuickParameterCheck): a number no list holds refuses the
// file, naming the line.
bool Checker::QuickParameterValues(const Qelvektori& layout, int perType, const std::vector<std::string>& lines)
{
    if (perType <= 0)
        return true;
    Qelvektori parsed(1, 1);
    parsed.SetColumns(layout.TextCount(), layout.IntCount(), layout.RealCount());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        parsed.Clear();
        parsed.AddRowFromText(lines[i]);
        const RowCheck check = QuickParameterCheck(p_.modelFile, (r - 1) / perType + 1, (r - 1) % perType + 1,
                                                   *parsed.Row(0));
        if (!check.Usable()) {
            LineFail(651, r, RowFieldRefused, lines[i], where(651, r) + ": " + check.message);
            return false;
        }
    }
    return true;
}

bool Checker::ParameterRows(int group, const Qelvektori& table, int perType,
                            std::optional<std::vector<std::string>>& out)
{
    std::vector<std::string> lines;
    if (!RowLines(group, table, lines))
        return false;
    if (!f_.HasGroup(group) || perType <= 0 || table.rowCount == 0)
        return true;
    // Row k belongs to row k of the model file's parameter rows, perType for
    // each structure type in the order of the types, which the quick
    // structures read by their place. A file saved with a data folder whose
    // model file defines more or fewer types holds as many more or fewer
    // rows (every version writes the rows it holds): the rows of the types
    // both hold are read. Lines that make no whole number of types were
    // doubled or dropped, and would give one type's values to another.
    const int rows = Rows(group);
    const int fileTypes = rows / perType, types = table.rowCount / perType;
    const std::string model = quoted(textfile::fileNameOf(p_.modelFile.FileName()));
    auto typeRange = [](int from, int to) {
        return from == to ? "structure type " + std::to_string(from)
                          : "structure types " + std::to_string(from) + " to " + std::to_string(to);
    };
    if (rows % perType != 0) {
        Fail(-group, format("error number = %d (data amount)", group),
             where(group) + " has " + std::to_string(rows) + " lines; it needs " + std::to_string(perType) +
                 " for each structure type, in the order of the types (" + std::to_string(table.rowCount) +
                 " for the " + std::to_string(types) + " structure types of the model file " + model +
                 "), which the quick structures read by their place: " + std::to_string(rows) +
                 " lines are no whole number of types, so a line was doubled or dropped, and the lines after it "
                 "would give one structure type's values to another.");
        return false;
    }
    const int own = FileStructureCode();
    if (own > fileTypes) {
        Fail(-group, format("error number = %d (data amount)", group),
             where(group) + " has " + std::to_string(rows) + " lines, the rows of " + typeRange(1, fileTypes) + " (" +
                 std::to_string(perType) + " for each); the member's own structure type, type " +
                 std::to_string(own) + " (group 101, lines 20 and 21), has none there.");
        return false;
    }
    const std::string head = "group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) + ")";
    if (fileTypes > types)
        s.valuesTaken.push_back(head + ", lines " + std::to_string(table.rowCount + 1) + " to " +
                                std::to_string(rows) + ": the rows of " + typeRange(types + 1, fileTypes) +
                                ", which the model file " + model + " does not define (it defines " +
                                typeRange(1, types) + "), are not taken");
    else if (fileTypes < types)
        s.valuesTaken.push_back(head + " holds the rows of " + typeRange(1, fileTypes) + " (" +
                                std::to_string(rows) + " lines); " + typeRange(fileTypes + 1, types) +
                                " of the model file " + model + " takes the model file's rows");
    lines.resize(static_cast<std::size_t>(std::min(rows, table.rowCount)));
    if (group == 651 && !QuickParameterValues(table, perType, lines))
        return false;
    out = std::move(lines);
    return true;
}

void Checker::Material()
{
    const CSVTiedosto& table = p_.materials.Table();
    std::string name;
    if (Whole(700, {1}, false))
        name = Line(700, 1);
    int g = 701;
    if (!Ok() || !Whole(g, {8}, true))
        return;
    std::vector<double> values;
    if (!Numbers(g, 8, 1.0, 100000, values, WholeNumber))
        return;
    // The program writes the service class on lines 1 to 4 and the material
    // row on lines 5 to 8, four equal copies each: copies that differ are a
    // damaged file, and neither copy can be taken as the one meant.
    for (const auto& [first, what] : {std::pair<int, const char*>{1, "the service class"}, {5, "the material row"}}) {
        const int at = first - 1;
        bool equal = true;
        for (int k = 1; k < 4; ++k)
            equal = equal && values[static_cast<std::size_t>(at + k)] == values[static_cast<std::size_t>(at)];
        if (equal)
            continue;
        std::string copies;
        for (int k = 0; k < 4; ++k)
            copies += (k == 0 ? "" : k == 3 ? " and " : ", ") + Line(g, first + k);
        ValueFail(g, copies,
             where(g) + ", lines " + std::to_string(first) + " to " +
                 std::to_string(first + 3) + ": " + what + " stands as " + copies +
                 "; the program writes it four times, the same each time, so the file is damaged.");
        return;
    }
    s.serviceClass = truncated(values[3]);
    s.materialRow = truncated(values[7]);
    if (name.size() > 1) {
        const int byName = p_.MaterialIndexByName(name, 1);
        if (byName != 0)
            s.materialRow = byName;
        else
            s.materialNameGone = name;
    }
    // A row the material table lacks (a file saved with a data folder of
    // more materials) is no material of this program: another one in its
    // place would design another member.
    const int materials = table.GetRowCount(21);
    if (s.materialRow > materials) {
        ValueFail(g, Line(g, 8),
             where(g, 8) + ": the material row is " + std::to_string(s.materialRow) +
                 (name.size() > 1 ? " (the material " + quoted(name) + " of group 700, which the table does not name)"
                                  : std::string()) +
                 ", but the material table has " + std::to_string(materials) +
                 (materials == 1 ? " row." : " rows."));
        return;
    }
    g = 702;
    if (Whole(g, {1}, false)) {
        const int classes = p_.materials.ReliabilityClassCount();
        double column = 0.0;
        if (!Number(g, 1, 1.0, classes, column, WholeNumber)) {
            ValueFail(g, Line(g, 1),
                 where(g, 1) + ": " +
                     (classes < 1 ? "the reliability class " + quoted(Line(g, 1)) +
                                        " cannot be taken: the material table names no reliability class."
                                  : numberFault(Line(g, 1), 1.0, classes, "the reliability class", "", WholeNumber) +
                                        " (the reliability classes the material table names)."));
            return;
        }
        s.gammaColumn = truncated(column);
    }
}

// The service class must be one of those the section family the file leaves
// in force is designed for (the service-class list of the family in the
// material table). kmod, kdef and the I-joist resistances are looked up by
// it; a class beyond the list would read the columns of the fire situation
// or leave the resistances without kmod and gammaM.
int Checker::FileFamily() const
{
    int family = p_.sectionFamily;
    if (s.familyTaken)
        family = s.general[16];
    if (s.sections.family801Taken)
        family = s.sections.family801;
    return family;
}

void Checker::ServiceClassOfFamily()
{
    const int family = FileFamily();
    // A code of no family reads the rectangles' list, as it always has.
    const int classes = sectionfamily::ServiceClassCount(
        p_, family >= sectionfamily::IJoist && family <= sectionfamily::SemiBoxed ? family : sectionfamily::Rectangle);
    // A class the family is not designed for (an I-joist member of class
    // 3, which earlier versions designed and saved) is taken as the
    // family's highest and told.
    if (classes > 0 && s.serviceClass > classes) {
        Taken(701, 4, "the service class", "", s.serviceClass, classes,
              "outside 1 to " + std::to_string(classes) + ", the service classes the chosen section family is designed for");
        s.serviceClass = classes;
    }
}

void Checker::Sections()
{
    int g = 801;
    std::vector<double> values;
    if (!WholeOrShorter(g, 3, 2, true) || !Numbers(g, Rows(g), 0, 10, values, WholeNumber))
        return;
    // The shorter layout lacks the second family integer, which is then 0.
    values.resize(3, 0.0);
    s.sections.has801 = true;
    s.sections.family801 = truncated(values[0]);
    s.sections.family801Taken = Offers(s.sections.family801);
    if (!s.sections.family801Taken) {
        // A family the file's structure type does not offer (earlier
        // versions let a call give a column a slab's section): the member
        // takes the type's first family, as a new member of the type has
        // it, and the opening tells it.
        const std::vector<int> families = p_.OfferedFamilies(FileStructureCode());
        std::vector<int> sorted = families;
        std::sort(sorted.begin(), sorted.end());
        auto named = [this](int f) {
            const std::string name = sectionfamily::FamilyName(p_.vocabulary, f);
            return std::to_string(f) + (name.empty() ? std::string() : " (" + name + ")");
        };
        std::string offered;
        for (int f : sorted)
            offered += (offered.empty() ? "" : ", ") + named(f);
        if (families.empty()) {
            Fail(-g, format("virhenumero = %d", g),
                 where(g, 1) + ": the section family is " + std::to_string(s.sections.family801) +
                     ", and the file's structure type offers none with the data of this program.");
            return;
        }
        TellTaken(g, 1,
                  "the section family is " + named(s.sections.family801) +
                      ", which the file's structure type does not offer with the data of this program (it offers " +
                      offered + "); the member takes " + named(families.front()) + " instead");
        s.sections.family801 = families.front();
        s.sections.family801Taken = true;
    }
    s.sections.familyInt1 = truncated(values[1]);
    s.sections.familyInt2 = truncated(values[2]);

    const SectionLibrary* layouts[6] = {&p_.profiles,  &p_.ribbedSlabs, &p_.boxedSlabs,
                                        &p_.gluedI,    &p_.gluedBox,    &p_.semiBoxedSlabs};
    // The writer leaves out a library's group when the library has no
    // section, so only a group that is there must be whole: the library
    // file, the section's row number in it, its name and its row.
    auto library = [&](int group, int slot) {
        double number = 0.0;
        if (!Whole(group, {4}, false))
            return Ok();
        if (!NumberLine(group, 2, -1.0, IntFieldLimit, number, WholeNumber))
            return false;
        // The saved section must be one the member can have: it is taken
        // as it stands when no library file knows it.
        const std::string row = Line(group, 4);
        if (Trim(row).empty()) {
            // The writer never writes a section without its row.
            LineFail(group, 4, -1, row, where(group, 4) + " is empty: the saved section has no dimensions.");
            return false;
        }
        if (!RowLine(group, 4, row, *layouts[slot],
                     [](const Qelalkio& parsed, int) { return SectionLibrary::CheckRow(parsed); }))
            return false;
        LibraryRow saved{Line(group, 1), Line(group, 3), row, group, std::nullopt};
        if (std::optional<std::string> own = rowNameOtherThan(*layouts[slot], row, saved.name)) {
            saved.otherName = saved.name;
            saved.name = std::move(*own);
        }
        s.sections.libraries[slot] = std::move(saved);
        return true;
    };
    if (!library(802, 0))
        return;

    // A joist row of -1 is what a project without an I-joist section saves.
    // The row number counts in the library as the size limits of the saving
    // session left it; the name in 808 is what identifies the joist. A joist
    // the limits of this session have pruned is taken from the library file.
    int joistRows = p_.joists.rowCount;
    // Files of earlier versions save the joist's row number and name only.
    double savedNumber = 0.0;
    if (Whole(808, {2, 3}, false) && !NumberLine(808, 1, -1.0, IntFieldLimit, savedNumber, WholeNumber))
        return;
    if (!Ok())
        return;
    // The joist's row as saved (files of earlier versions have none). Only
    // an I-joist member is designed with it: for a member of another family
    // a line that is no sound row is passed over, as files were read before
    // they saved the row, and the joist is looked up by its name alone.
    if (Rows(808) >= 3 && !Trim(Line(808, 3)).empty()) {
        const std::string row = Line(808, 3);
        if (FileFamily() == sectionfamily::IJoist) {
            if (!RowLine(808, 3, row, p_.joists,
                         [](const Qelalkio& parsed, int) { return SectionLibrary::CheckRow(parsed); }))
                return;
            s.sections.joistSavedRow = row;
        } else if (const std::optional<Qelalkio> parsed = p_.joists.ParseLine(row);
                   parsed && SectionLibrary::CheckRow(*parsed).Usable()) {
            s.sections.joistSavedRow = row;
        } else {
            const std::string why =
                parsed ? SectionLibrary::CheckRow(*parsed).message
                       : "it cannot be read: " +
                             rowFault(row, p_.joists.TextCount(), p_.joists.IntCount(), p_.joists.RealCount()) + ".";
            TellTaken(808, 3,
                      "the I-joist's row as saved is passed over (" + why.substr(0, why.size() - 1) +
                          "); the member is not an I-joist member, and the I-joist library keeps its own row of the "
                          "name " + quoted(Line(808, 2)));
        }
    }
    if (Rows(808) >= 2) {
        std::string name = Line(808, 2);
        if (s.sections.joistSavedRow)
            if (std::optional<std::string> own = rowNameOtherThan(p_.joists, *s.sections.joistSavedRow, name)) {
                s.sections.joistOtherName = name;
                name = std::move(*own);
            }
        s.sections.joistSavedName = name;
        std::optional<Qelalkio> fileRow;
        int unlimitedRow = -1;
        const std::string savedRow = s.sections.joistSavedRow.value_or("");
        const bool byRow = s.sections.joistOtherName.has_value();
        const int fileRows = JoistFile(name, savedRow, byRow, fileRow, unlimitedRow);
        const int byName = findSavedSection(p_.joists, name, savedRow, byRow);
        if (byName < 0 && !fileRow && s.sections.joistSavedRow && name != "?") {
            // A joist that the library file lacks is taken from the file,
            // as the other libraries' sections are; the saved row numbers
            // then name no row of the library.
            s.sections.joistName808 = name;
            joistRows = INT_MAX;
        } else if (byName >= 0 || fileRow) {
            s.sections.joistName808 = name;
            s.sections.joistFileRow = std::move(fileRow);
            joistRows = std::max(joistRows, fileRows);
            // The saved row number tells which library the joist was chosen
            // from; the library without size limits is taken again when the
            // number is its row of the name and not the present one's.
            double v = 0.0;
            if (unlimitedRow >= 0 && Number(808, 1, -1.0, fileRows - 1.0, v))
                s.sections.joistUnlimited = truncated(v) == unlimitedRow && truncated(v) != byName;
        }
    }
    g = 803;
    if (Whole(g, {1}, false)) {
        double v = 0.0;
        if (!Number(g, 1, -1.0, joistRows - 1.0, v, WholeNumber)) {
            Fail(-g, format("virhenumero = %d", g),
                 where(g, 1) + ": " + numberFault(Line(g, 1), -1.0, joistRows - 1.0, "the I-joist row", "", WholeNumber) +
                     " (the I-joist library has " + std::to_string(joistRows) + " rows).");
            return;
        }
        s.sections.joistRow803 = truncated(v);
    }
    if (!Ok())
        return;
    if (Whole(804, {1}, false))
        s.sections.connectorPath804 = Line(804, 1);
    if (!Ok())
        return;
    if (!HangerRows())
        return;
    g = 808;
    if (Rows(g) >= 2 && !s.sections.joistName808) {
        double v = 0.0;
        if (!Number(g, 1, -1.0, joistRows - 1.0, v, WholeNumber)) {
            Fail(-g, format("virhenumero = %d", g),
                 where(g, 1) + ": the I-joist " + quoted(Line(g, 2)) + " is not in the library, and " +
                     numberFault(Line(g, 1), -1.0, joistRows - 1.0, "its saved row", "", WholeNumber) + " (the library has " +
                     std::to_string(joistRows) + " rows).");
            return;
        }
        s.sections.joistRow808 = truncated(v);
    }
    if (Whole(809, {5}, false))
        for (int r = 1; r <= 5; ++r)
            s.sections.connectorPaths809.push_back(Line(809, r));
    if (!Ok())
        return;
    for (int i = 0; i < 5; ++i)
        if (!library(811 + i, 1 + i))
            return;
}

// Lines 17 to 19 of group 101 hold the section family and its two integers
// as lines 1 to 3 of group 801 hold them: the program writes both alike,
// and the member takes those of group 801. A line of group 101 that holds
// another value is told with the value the member takes.
void Checker::FamilyCopies()
{
    static const char* const what[] = {"the section family", "the first family integer", "the second family integer"};
    for (int k = 1; k <= 3 && k <= Rows(801); ++k) {
        double copy = 0.0, taken = 0.0;
        if (!Number(101, 16 + k, -DBL_MAX, DBL_MAX, copy) || !Number(801, k, -DBL_MAX, DBL_MAX, taken) ||
            copy == taken)
            continue;
        Taken(101, 16 + k, what[k - 1], "", copy, taken,
              "where line " + std::to_string(k) + " of " + where(801).replace(0, 1, "g") +
                  " holds the value the member takes (the program writes the two alike)");
    }
}

// No line of a group holds a control character but tab, nor DEL: the
// program writes none (CSVTiedosto::TextRow), and a value read up to such a
// byte would be read as another (a NUL after "8" as 8). A line whose own
// rule refused it names that rule; any other is refused here.
void Checker::ControlBytes()
{
    int group = 0, row = 0;
    const std::vector<std::string>& lines = f_.Lines();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const bool header = CSVTiedosto::ParseHeader(line, group);
        row = header ? 0 : row + 1;
        const std::size_t at = FirstControlByte(line);
        if (at == std::string::npos)
            continue;
        const std::string what = " holds " + UnreadableByteText(line, at) + " at character " +
                                 std::to_string(at + 1) +
                                 ", which no line of an input file holds: the file is damaged.";
        if (group > 0)
            LineFail(group, row, RowFieldRefused, EscapedBytes(line),
                     (header ? "The header of g" + where(group).substr(1) : where(group, row)) + what);
        else
            Fail(-4, "Unknown file format!",
                 "Line " + std::to_string(n + 1 + (f_.cipherFlag ? 1 : 0)) + " of the file, before its first group," +
                     what);
        return;
    }
}

void Checker::FreeGroups()
{
    for (int n = 1; n <= 10 && Ok(); ++n) {
        EveryLine(900 + n);
        if (HasRows(900 + n))
            for (int r = 1; r <= Rows(900 + n); ++r)
                s.freeGroups[static_cast<std::size_t>(n - 1)].push_back(Row(900 + n, r));
    }
}

template <class Line>
void fillRows(Qelvektori& table, const std::vector<Line>& lines)
{
    table.Clear();
    table.ReserveRows(static_cast<int>(lines.size()));
    std::string text;
    for (const auto& line : lines) {
        text.assign(line);
        table.AddRowFromText(text);
    }
}

// A section as a person tells it apart: "Glued I 135x300 (135 x 300 mm)".
std::string sectionAndSize(const Qelalkio& row)
{
    const auto* name = row.texts.empty() ? nullptr : &row.texts[SectionText::Name];
    const std::string text = name && *name ? Trim(**name) : std::string("?");
    auto real = [&row](int k) {
        return num::general(static_cast<std::size_t>(k) < row.reals.size() ? row.reals[static_cast<std::size_t>(k)] : 0.0,
                            6);
    };
    return text + " (" + real(SectionReal::Width) + " x " + real(SectionReal::Height) + " mm)";
}

// Where a section found in its library by the saved name (the lookup the
// file's reader has always made) is not the row the file saved (line
// `line` of the group): the library's row is taken, and the opening says
// so, naming the section as saved and as the library now gives it. Of the
// member's own section family the project's section notices tell it (the
// member now has that section), of another family the input-file notices.
void noteChangedSection(QELPUU_data& p, const SectionLibrary& library, int row, const std::string& savedLine,
                        int group, int line, bool member)
{
    const Qelalkio* now = library.Row(row);
    const std::optional<Qelalkio> saved = library.ParseLine(savedLine);
    if (!now || !saved)
        return;
    const int field = library.FirstDifferentField(*saved, *now);
    if (field == 0)
        return;
    std::string asSaved = sectionAndSize(*saved), asNow = sectionAndSize(*now);
    if (asSaved == asNow) {
        // The same name and size: the value that differs.
        const std::string which = ", field " + std::to_string(field) + " of its row ";
        asSaved += which + library.FieldOf(*saved, field);
        asNow += which + library.FieldOf(*now, field);
    }
    const char* nowName = library.GetText(row, SectionText::Name);
    const int named = nowName ? library.CountByName(nowName) : 0;
    (member ? p.sectionNotices : p.inputFileNotices)
        .push_back("the section " + asSaved + " that the file saved (group " + std::to_string(group) + " line " +
                   std::to_string(line) + ") is not in the library file " + textfile::fileNameOf(library.FileName()) +
                   " as it was saved: " +
                   (member ? "the member now has the library's section " : "the library gives the section ") + asNow +
                   (named > 1 ? " (the first of the " + std::to_string(named) +
                                    " sections of that name the library file holds)"
                              : std::string()) +
                   (member ? "" : ", of a section family the member does not have"));
}

// Where the saved name of a section is not the name of the row saved with
// it, the section of that row is kept: the opening tells the name as saved
// and the section kept (the member's, where the library is of its family).
void noteOtherName(QELPUU_data& p, const SectionLibrary& library, const std::string& savedName, int group,
                   int nameLine, const char* kind, bool member)
{
    const Qelalkio* now = library.Row(library.activeRow);
    p.inputFileNotices.push_back(
        std::string("the ") + kind + " name " + quoted(savedName) + " that the file saved (group " +
        std::to_string(group) + " line " + std::to_string(nameLine) + ") is not the name of the " + kind +
        " row it saved with it (line " + std::to_string(nameLine + 1) + "): the " + (member ? "member" : "library") +
        " keeps the " + kind + " of that row, " + (now ? sectionAndSize(*now) : std::string("which it cannot have")) +
        (member ? "" : ", of a section family the member does not have"));
}

// Restores the saved row of a section library: the library file of the
// saved name is read from the data folder; a row it lacks is added in
// memory when the project's family uses this library. What the library
// then holds otherwise than the file saved it is told (noteChangedSection,
// and a library file or a section the data folder lacks).
void restoreLibraryRow(QELPUU_data& p, SectionLibrary& library, const LibraryRow& saved, bool familyMatches,
                       bool profileLibrary)
{
    const std::string folder = p.DataFolder();
    auto readFind = [&](const std::string& path) {
        library.ReadFile(path, 1);
        library.modified = false;
        library.fileFlag = 1;
        library.ApplyFilter();
        return findSavedSection(library, saved.name, saved.rowText, saved.otherName.has_value());
    };
    auto restore = [&]() {
        library.RestoreRow(saved.rowText);
        library.ApplyFilter();
        const int found = findSavedSection(library, saved.name, saved.rowText, saved.otherName.has_value());
        library.activeRow = found >= 0 ? found : (library.rowCount > 0 ? 0 : -1);
    };
    auto changed = [&](int found) {
        noteChangedSection(p, library, found, saved.rowText, saved.group, 4, familyMatches);
    };
    // A section of another family that no library file knows: the library
    // keeps its first section, told.
    auto first = [&]() {
        library.activeRow = library.rowCount > 0 ? 0 : -1;
        const char* now = library.GetText(library.activeRow, SectionText::Name);
        p.inputFileNotices.push_back("the section " + quoted(saved.name) + " that the file saved (group " +
                                     std::to_string(saved.group) + " line 3) is not in the library file " +
                                     quoted(textfile::fileNameOf(library.FileName())) +
                                     ": the library gives its first section " +
                                     (now ? quoted(now) : std::string("(none)")) +
                                     ", of a section family the member does not have");
    };

    // A row saved from a library bound to no file ("?", see below) is
    // restored the same way: looking it up by name in a library file would
    // give another row with other values.
    auto keepUnbound = [&]() {
        library.Clear();
        library.WriteFile("?");
        library.AddRowFromText(saved.rowText);
        library.activeRow = library.rowCount > 0 ? 0 : -1;
        library.modified = true;
    };
    if (saved.path == "?") {
        keepUnbound();
        return;
    }

    const std::string path = DataFolderLibraryPath(folder, saved.path);
    auto place = [&]() {
        if (profileLibrary) {
            std::string candidates[2] = {path, ""};
            std::string fallback;
            p.LibraryFileName(fallback, p.designCodeVersion, p.materials.materialRow);
            candidates[1] = DataFolderLibraryPath(folder, fallback);
            for (const auto& candidate : candidates) {
                if (candidate.empty())
                    continue;
                const int found = readFind(candidate);
                if (found >= 0) {
                    library.activeRow = found;
                    changed(found);
                    return;
                }
                if (familyMatches) {
                    restore();
                    return;
                }
            }
            // No library file knows the row: the library holds just that
            // row and is bound to no file, so it is never saved over another.
            keepUnbound();
            return;
        }
        if (path.empty()) {
            if (!familyMatches) {
                first();
                return;
            }
            const std::string again = DataFolderLibraryPath(folder, library.FileName());
            if (!again.empty()) {
                const int found = readFind(again);
                if (found >= 0) {
                    library.activeRow = found;
                    changed(found);
                    return;
                }
            }
            restore();
            return;
        }
        const int found = readFind(path);
        if (found >= 0) {
            library.activeRow = found;
            changed(found);
        } else if (familyMatches) {
            restore();
        } else {
            first();
        }
    };
    place();
    // A library file the data folder does not give: the library in its
    // place is told.
    if (path.empty() && !Trim(saved.path).empty()) {
        const std::string now = textfile::fileNameOf(library.FileName());
        p.inputFileNotices.push_back("the library file " + quoted(saved.path) + " that the file saved (group " +
                                     std::to_string(saved.group) + " line 1) is not in the data folder: " +
                                     (now.empty() || now == "?" ? std::string("the saved section is kept alone")
                                                                : "the library in its place is " + quoted(now)));
    }
}

// What the opening tells of a group the file holds in a shorter layout of
// files of earlier versions: the group, that it holds that layout, and the
// value each line it lacks is taken as (read of the project the file was
// read into).
std::string shortLayoutNotice(const QELPUU_data& p, int group, int lines)
{
    struct Taken {
        int line;
        const char* what;
        std::string value;
    };
    auto whole = [](int v) { return std::to_string(v); };
    const MitoitusAsetukset& d = group > 620 && group < 640 ? p.fireSettings : p.coldSettings;
    std::vector<Taken> taken;
    switch (group) {
    case 101:
        taken = {{21, "the roof variant", whole(p.roofVariant)}, {22, "the vibration method", whole(p.vibrationMethod)}};
        break;
    case 102:
        taken = {{5, "the fifth project text", "an empty text"}};
        break;
    case 605:
    case 625:
        taken = {{3, "the pre-camber", RowValueText(d.Real(4)) + " mm"}};
        break;
    case 606:
    case 626:
        taken = {{5, "the serviceability design switch", whole(d.Int(7))},
                 {6, "the design-situation switch", whole(d.Int(1))},
                 {7, "the ply-beam mode", whole(d.Int(12))},
                 {8, "the tapered-edge shear check", whole(d.Int(13))}};
        break;
    case 609:
    case 629:
        taken = {{3, "the load position for lateral-torsional buckling", whole(d.Int(14))}};
        break;
    case 610:
        taken = {{5, "the fifth factor, the value of line 4", RowValueText(p.materials.systemFactorFire)}};
        break;
    case 801:
        taken = {{3, "the second family integer", whole(p.familyInts[1])}};
        break;
    default:
        break;
    }
    std::string text = "group " + std::to_string(group) + " (" + QELPUU_data::InputGroupTopic(group) + ") holds " +
                       std::to_string(lines) + " lines, the shorter layout of files of earlier versions: ";
    if (taken.empty())
        return text + "no line it lacks is read";
    const int first = taken.front().line, last = taken.back().line;
    text += first == last       ? "line " + std::to_string(first) + ", which it lacks, is taken as "
            : last == first + 1 ? "lines " + std::to_string(first) + " and " + std::to_string(last) +
                                      ", which it lacks, are taken as "
                                : "lines " + std::to_string(first) + " to " + std::to_string(last) +
                                      ", which it lacks, are taken as ";
    for (std::size_t k = 0; k < taken.size(); ++k)
        text += (k == 0 ? "" : k + 1 == taken.size() ? " and " : ", ") + taken[k].value + " (" + taken[k].what + ")";
    return text;
}

// "a, b and c"; of more than most items the first most and "and N more".
std::string listed(const std::vector<std::string>& items, std::size_t most = 8)
{
    const std::size_t shown = std::min(items.size(), most);
    std::string text;
    for (std::size_t k = 0; k < shown; ++k)
        text += (k == 0 ? "" : k + 1 == shown && shown == items.size() ? " and " : ", ") + items[k];
    if (shown < items.size())
        text += " and " + std::to_string(items.size() - shown) + " more";
    return text;
}

// What the opening tells of the numbered settings (group 603): an input
// file sets only the settings of the restored-settings list
// (QELPUU_data::RestoresSetting), every other one is the data folder's (or
// the user's own declaration of the project list), so a setting the file
// saved otherwise is told with the value the project keeps, and one the
// data folder does not have as not taken. The program writes a line for
// every setting: where the group is there, each setting in force that it
// lacks the line of is told with the value taken (a file without the group
// leaves the settings as every group a file lacks leaves its values).
// Read once the settings are in force.
void noteSettings(QELPUU_data& p, const Staged& s, bool group)
{
    if (!group)
        return;
    std::vector<std::string> restored;
    for (int k = 1; k <= std::min(p.restoredSettings[0], static_cast<int>(p.restoredSettings.size()) - 1); ++k)
        restored.push_back(std::to_string(p.restoredSettings[static_cast<std::size_t>(k)]));
    const std::string model = quoted(textfile::fileNameOf(p.modelFile.FileName()));
    std::map<int, bool> named;
    for (std::size_t i = 0; i < s.settings.size(); ++i) {
        const auto& [key, value] = s.settings[i];
        named[key] = true;
        double now = 0.0;
        const std::string saved = "setting " + std::to_string(key) + " that the file saved as " + RowValueText(value) +
                                  " (group 603 line " + std::to_string(s.settingLines[i]) + ")";
        if (!p.settings.Get(key, now)) {
            p.inputFileNotices.push_back(saved + " is not taken: the model file " + model +
                                         " of the data folder has no such setting");
        } else if (now != value) {
            const char* personal = QELPUU_data::PersonalSettingName(key);
            p.inputFileNotices.push_back(
                saved + " is not taken: an input file sets settings " + listed(restored) +
                " only, and the project keeps " + RowValueText(now) +
                (personal ? std::string(", the data folder's or the user's own setting ") + personal +
                                " of the project list"
                          : ", the data folder's"));
        }
    }
    std::vector<std::string> lacked, taken;
    for (int i = 0; i < p.settings.count; ++i) {
        const int key = p.settings.keys[static_cast<std::size_t>(i)];
        if (named.count(key) == 0) {
            lacked.push_back(std::to_string(key));
            taken.push_back(RowValueText(p.settings.values[static_cast<std::size_t>(i)]));
        }
    }
    if (lacked.empty())
        return;
    const bool one = lacked.size() == 1;
    p.inputFileNotices.push_back(std::string("group 603 (numbered settings) lacks the line") + (one ? "" : "s") +
                                 " of setting" + (one ? " " : "s ") + listed(lacked) +
                                 ", which the program writes for every setting: the project takes " + listed(taken) +
                                 (one ? " for it" : " for them") + ", the data folder's");
}

// What the opening tells of a formula sheet's variables (group 604 the
// vibration sheet's, 612 the functions sheet's): the program writes a line
// for each variable, so where the group is there, each parameter and
// structure variable of the sheet that its lines do not name is told with
// the value the project takes for it. Read once the lines are set.
void noteSheetVariables(QELPUU_data& p, const VarahtelyLaskenta& sheet, int group,
                        const std::optional<std::vector<std::string>>& lines)
{
    if (!lines)
        return;
    std::map<std::string, bool> named;
    for (const std::string& line : *lines)
        named[line.substr(0, line.find(';'))] = true;
    std::vector<std::string> lacked, taken;
    auto look = [&](int names, int count) {
        for (int i = 1; i <= count; ++i) {
            std::string name;
            if (names == 1)
                sheet.ParameterLine(1, i, &name, nullptr);
            else
                sheet.StructureVariableLine(2, i, &name, nullptr);
            name = Trim(name);
            if (name.empty() || !named.emplace(name, false).second)
                continue;
            std::string value;
            sheet.VariableValueText(name, value);
            lacked.push_back(quoted(name));
            taken.push_back(value);
        }
    };
    look(1, sheet.ParameterCount());
    look(2, sheet.StructureVariableCount());
    if (lacked.empty())
        return;
    const bool one = lacked.size() == 1;
    p.inputFileNotices.push_back("group " + std::to_string(group) + " (the variables of the " +
                                 (group == 604 ? "vibration" : "functions") + " sheet " +
                                 quoted(textfile::fileNameOf(sheet.FileName())) + ") lacks the line" +
                                 (one ? "" : "s") + " of " + listed(lacked) +
                                 ", which the program writes for each variable: the project takes " + listed(taken) +
                                 (one ? " for it" : " for them"));
}

void applyDesign(MitoitusAsetukset& d, const Staged::Design& s)
{
    if (s.real1)
        for (int n : {1, 2, 3})
            d.SetReal(n, *s.real1);
    if (s.deflections)
        fillRows(d.allowedDeflections, *s.deflections);
    for (std::size_t i = 0; i < s.g605.size(); ++i)
        d.SetReal(static_cast<int>(i) + 2, s.g605[i]);
    const int ints606[] = {2, 3, 4, 5, 7, 1, 12, 13};
    for (std::size_t i = 0; i < s.g606.size(); ++i)
        d.SetInt(ints606[i], s.g606[i]);
    for (std::size_t i = 0; i < s.g607.size(); ++i)
        d.SetInt(static_cast<int>(i) + 8, s.g607[i]);
    for (std::size_t i = 0; i < s.g608.size(); ++i)
        d.SetReal(static_cast<int>(i) + 5, s.g608[i]);
    if (s.g609.size() >= 2) {
        d.SetReal(11, s.g609[0]);
        d.SetReal(12, s.g609[1]);
    }
    if (s.g609.size() == 3)
        d.SetInt(14, truncated(s.g609[2]));
}

} // namespace

// What a group of the file holds, as a person would call it.
const char* QELPUU_data::InputGroupTopic(int group)
{
    static const std::map<int, const char*> topics = {
        {1, "file header"}, {2, "data subfolder"}, {3, "calling program"}, {101, "general settings"}, {102, "project texts"},
        {103, "analysis options"}, {104, "section switches"}, {105, "tapered member values"},
        {106, "fire design values"}, {107, "fire design switches"}, {108, "structure switches"}, {201, "member"}, {211, "supports and hinges"}, {212, "lateral supports"},
        {213, "additional parts"}, {221, "holes"}, {222, "result points"}, {231, "notches"},
        {301, "load cases"}, {401, "load combinations"}, {501, "loads"}, {603, "numbered settings"},
        {651, "quick-structure integers"}, {652, "quick-structure values"}, {700, "material name"},
        {701, "material"}, {702, "partial factors"}, {801, "section choice"}, {802, "profile section"},
        {803, "I-joist section"}, {804, "hanger library"}, {807, "hangers"}, {808, "I-joist section"},
        {809, "hanger libraries"}, {811, "ribbed-slab section"},
        {812, "boxed-slab section"}, {813, "glued I-profile section"}, {814, "glued box-profile section"},
        {815, "semi-boxed-slab section"}, {999, "end of the file"},
    };
    const auto found = topics.find(group);
    if (found != topics.end())
        return found->second;
    if (group > 600 && group < 620)
        return "design settings";
    if (group > 620 && group < 640)
        return "fire design settings";
    if (group >= 110 && group <= 117)
        return "notes";
    if (group > 900 && group <= 910)
        return "free data";
    return "data";
}

int QELPUU_data::LoadInputFile(const std::string& path, std::string* message)
{
    return LoadInputFile(path, message, nullptr);
}

int QELPUU_data::LoadInputFile(const std::string& path, std::string* message, std::string* explanation,
                               const std::function<void()>& startAfresh)
{
    CSVTiedosto file;
    const int read = ReadInputFileText(path, file, message, explanation);
    if (read != 0)
        return read;
    return TakeInputFile(std::move(file), message, explanation, startAfresh);
}

int QELPUU_data::ReadInputFileText(const std::string& path, CSVTiedosto& file, std::string* message,
                                   std::string* explanation)
{
    if (file.LoadFromFile(path) == 0)
        return 0;
    // A file never read has no message of the reader's: the reason is all
    // there is to tell, in both.
    const std::string why =
        "The file cannot be read: " + textfile::readFailureText(textfile::lastReadFailure(), "input file");
    if (message)
        *message = why;
    if (explanation)
        *explanation = why;
    return -4;
}

int QELPUU_data::TakeInputFile(CSVTiedosto file, std::string* message, std::string* explanation,
                               const std::function<void()>& startAfresh)
{
    const int code = ReadInputFrom(file, message, explanation, startAfresh);
    if (code >= 0) {
        // An enciphered file keeps the buffer enciphered for later saves.
        const int enciphered = inputFile.cipherFlag || file.cipherFlag ? 1 : 0;
        inputFile = std::move(file);
        inputFile.cipherFlag = enciphered;
    }
    return code;
}

int QELPUU_data::ReadInputFile(std::string* message)
{
    return ReadInputFile(message, nullptr);
}

int QELPUU_data::ReadInputFile(std::string* message, std::string* explanation)
{
    const CSVTiedosto file = inputFile;
    return ReadInputFrom(file, message, explanation);
}

int QELPUU_data::ReadInputFrom(const CSVTiedosto& file, std::string* message)
{
    return ReadInputFrom(file, message, nullptr);
}

int QELPUU_data::ReadInputFrom(const CSVTiedosto& file, std::string* message, std::string* explanation,
                               const std::function<void()>& startAfresh)
{
    Checker c(*this, file);
    c.Run();
    if (c.Ok() && startAfresh) {
        // The file is taken: the member starts afresh, and what the file
        // does not carry is what a fresh start has. What the check read of
        // the project is read again of the fresh one.
        startAfresh();
        c.Rebase();
    }
    if (message)
        *message = c.message.substr(0, 255);
    if (explanation)
        *explanation = c.code != 0 && c.explanation.empty() ? c.message : c.explanation;
    if (!c.Ok())
        return c.code;
    const Staged& s = c.s;

    lockedModel = file.HasGroup(3) ? 1 : 0;
    automation.automationCounters[3] = s.automationMark;

    // Group 101.
    resultPage.resultPageValues.fill(0.0);
    pointerPositions.fill(0.0);
    resultPage.resultsPageCombination = -1;
    resultPage.resultsPageInteger = 0;
    // The frame models hold the member before this one.
    DropAnalysis();
    const auto& g = s.general;
    designCodeVersion = g[0];
    modelFileNumber = g[1];
    resultPage.resultsPageCombination = g[2];
    resultPage.resultsPageInteger = g[3];
    resultPage.resultsPageFlag = g[4];
    pitchLimitFlag = g[5];
    resultTextInts = {g[6], g[7]};
    diagramMode = g[8];
    languageLine = g[9];
    resultFileFormat = g[10];
    structureDialogOption = g[11];
    loadWindowOption = g[12];
    shearInDeflections = g[13];
    shearInForces = g[14];
    requestedResultPoints = g[15];
    if (s.familyTaken) {
        sectionFamily = g[16];
        previousSectionFamily = sectionFamily;
    }
    familyInts = {g[17], g[18]};
    structureType = g[19];
    roofVariant = g[20];
    familyOrder = OfferedFamilies(StructureTypeCode());
    vibrationMethod = g[21];
    LoadSettings();
    // The vibration sheet of the vibration method, which the model file
    // names (group 62 row n for method n) in the data folder. Where the data
    // folder no longer gives it, the project keeps its sheet, and the
    // data-folder notices say so.
    {
        std::string named, sheet, why;
        methodSheetFile(*this, vibrationMethod, named, sheet, why);
        if (!sheet.empty()) {
            if (vibrationSheet.LoadFromFile(sheet) == 0)
                vibrationSheet.LoadSheetVariables();
            else
                why = "its vibration sheet " + quoted(named) + notReadClause("vibration sheet");
        }
        if (!why.empty()) {
            const std::string kept = textfile::fileNameOf(vibrationSheet.FileName());
            dataFolderNotices.push_back(
                "the vibration method " + std::to_string(vibrationMethod) +
                " that the file saved (group 101 line 22): " + why +
                (kept.empty() ? ", and the project has no vibration sheet"
                              : ", and the project keeps the vibration sheet " + quoted(kept)));
        }
    }

    for (std::size_t i = 0; i < 5; ++i)
        projectTexts[i] = s.texts[i];
    if (s.selfWeight)
        selfWeightAsDeadLoad = *s.selfWeight;
    if (s.flangeWidth)
        flangeWidthLimit = *s.flangeWidth;
    if (s.slopedReduction)
        slopedNotchReduction = *s.slopedReduction;
    for (std::size_t i = 0; i < s.switches.size(); ++i)
        sectionSwitches[i + 1] = s.switches[i];
    for (std::size_t i = 0; i < s.tapered.size(); ++i)
        taperedValues[i] = s.tapered[i];
    for (std::size_t i = 0; i < s.fireReals.size(); ++i)
        fire.fireReals[i] = s.fireReals[i];
    for (std::size_t i = 0; i < s.fireInts.size(); ++i)
        fire.fireInts[i] = s.fireInts[i];
    for (std::size_t i = 0; i < s.structureInts.size(); ++i)
        structureInts[i] = s.structureInts[i];

    notes.Clear();
    const int noteGroups[] = {500, 501, 511, 521, 531, 541, 551, 561};
    for (int i = 0; i < 8; ++i) {
        notes.AddGroup(noteGroups[i]);
        for (const auto& line : s.notes[static_cast<std::size_t>(i)])
            notes.AddRow(noteGroups[i], line);
    }

    geometry.spacing = s.spacing;
    geometry.pitchAngle = s.pitch;
    geometry.spanLength = s.span;
    geometry.memberName = s.memberName;

    // Each table's Clear also resets its current row.
    fillRows(geometry, s.geometry);
    fillRows(lateralSupports, s.lateral);
    fillRows(additionalParts, s.parts);
    fillRows(holes, s.holes);
    fillRows(userPoints, s.userPoints);
    fillRows(notches, s.notches);
    fillRows(projectLoads.loadCases, s.loadCases);
    fillRows(projectLoads.combinations, s.combinations);
    fillRows(projectLoads, s.loads);
    projectLoads.currentLoadCase = -1;  // a row of the load-case table read above

    applyDesign(coldSettings, s.cold);
    for (const auto& [key, value] : s.settings)
        RestoreSetting(key, value);
    noteSettings(*this, s, file.HasGroup(603));
    if (s.vibrationLines)
        for (const auto& line : *s.vibrationLines)
            vibrationSheet.SetVariableFromLine(line);
    noteSheetVariables(*this, vibrationSheet, 604, s.vibrationLines);
    if (s.factors.size() == 5) {
        materials.factor1 = s.factors[0];
        materials.factor2 = s.factors[1];
        materials.currentPartialFactor = s.factors[2];
        materials.systemFactorNormal = s.factors[3];
        materials.systemFactorFire = s.factors[4];
    }
    if (s.coldInt6)
        coldSettings.SetInt(6, *s.coldInt6);
    if (s.functionLines)
        for (const auto& line : *s.functionLines)
            functionsSheet.SetVariableFromLine(line);
    noteSheetVariables(*this, functionsSheet, 612, s.functionLines);
    applyDesign(fireSettings, s.fire);
    // The quick-structure rows of the structure types the file holds; those
    // of the types it lacks are the model file's.
    for (const bool integers : {true, false})
        if (const auto& lines = integers ? s.wizardInts : s.wizardReals) {
            Qelvektori& table = integers ? modelFile.paramInts : modelFile.paramReals;
            modelFile.ResetParameterTable(integers);
            Qelvektori row(1, 1);
            row.SetColumns(table.TextCount(), table.IntCount(), table.RealCount());
            for (std::size_t k = 0; k < lines->size() && static_cast<int>(k) < table.rowCount; ++k) {
                row.Clear();
                if (row.AddRowFromText((*lines)[k]) != 1)
                    continue;
                const Qelalkio& read = *row.Row(0);
                table.SetRow(static_cast<int>(k), nullptr, integers ? CellValues<double>(nullptr) : read.reals,
                             integers ? CellValues<int>(read.ints) : nullptr);
            }
        }

    materials.serviceClass = s.serviceClass;
    materials.materialRow = s.materialRow;
    // A material the material table no longer names: the project takes
    // the row the file saved, and the data-folder notices say so.
    if (s.materialNameGone)
        dataFolderNotices.push_back("the material " + quoted(*s.materialNameGone) +
                                    " that the file saved (group 700 line 1) is not in the material table " +
                                    quoted(textfile::fileNameOf(materials.Table().FileName())) +
                                    ": the project takes the material of the row the file saved (group 701 line 8), "
                                    "row " + std::to_string(materials.materialRow) + ", " +
                                    quoted(materials.Table().GetRow(21, materials.materialRow)));
    if (s.gammaColumn)
        materials.gammaColumn = *s.gammaColumn;

    if (s.sections.family801Taken) {
        sectionFamily = s.sections.family801;
        previousSectionFamily = sectionFamily;
    }
    familyInts = {s.sections.familyInt1, s.sections.familyInt2};
    if (const auto& saved = s.sections.libraries[0]) {
        restoreLibraryRow(*this, profiles, *saved, sectionFamily == 1, true);
        if (saved->otherName)
            noteOtherName(*this, profiles, *saved->otherName, saved->group, 3, "section", sectionFamily == 1);
    }
    if (s.sections.joistRow803 && !s.sections.joistName808)
        joists.activeRow = *s.sections.joistRow803;
    const bool automationRunning = automation.automationJobFlags[0] != 0;
    // A hanger library the file names that the data folder does not give
    // (any more) leaves the library of its place as it was: the file still
    // opens, and the data-folder notices say so, once for each place and
    // name (group 804 and line 1 of group 809 name the same place).
    std::vector<std::pair<int, std::string>> librariesTold;
    auto loadConnectorLibrary = [&](int n, std::string path, int group, int line) {
        // A blank (or "?") names no library.
        if (Trim(path).empty() || Trim(path) == "?")
            return false;
        const std::string saved = path;
        if (!automationRunning)
            ResolveAlias(path);
        auto& library = connectorLibraries[static_cast<std::size_t>(n)];
        if (!library)
            return false;
        const std::string kept = textfile::fileNameOf(library->LibraryFile().FileName());
        if (library->LoadFromDataFolder(DataFolder(), path) != ConnectorVektori::FileMissing)
            return true;
        if (std::find(librariesTold.begin(), librariesTold.end(), std::pair{n, saved}) != librariesTold.end())
            return false;
        librariesTold.emplace_back(n, saved);
        const std::string why =
            library->NotTaken().empty() ? " is not in the data folder" : notReadClause(ConnectorVektori::LibraryKind);
        dataFolderNotices.push_back(
            "the hanger library " + quoted(saved) + " that the file saved (group " + std::to_string(group) + " line " +
                std::to_string(line) + ")" + why +
            (kept.empty() ? ": the project has no hanger library in its place"
                          : ": the project keeps the hanger library " + quoted(kept) + " in its place"));
        return false;
    };
    if (s.sections.connectorPath804 && loadConnectorLibrary(0, *s.sections.connectorPath804, 804, 1))
        currentConnectorLibrary_ = connectorLibraries[0].get();
    fillRows(connectors, s.sections.connectorRows);
    if (s.sections.joistRow808)
        joists.activeRow = *s.sections.joistRow808;
    if (s.sections.joistName808) {
        if (s.sections.joistUnlimited) {
            const std::string path = joists.FileName();
            joists.heightLimit = 0.0;
            joists.widthLimit = 0.0;
            joists.ReadFile(path, 1);
            joists.modified = false;
            joists.fileFlag = 1;
            joists.ApplyFilter();
        }
        const std::string savedRow = s.sections.joistSavedRow.value_or("");
        const bool byRow = s.sections.joistOtherName.has_value();
        int row = findSavedSection(joists, *s.sections.joistName808, savedRow, byRow);
        if (row < 0 && s.sections.joistFileRow) {
            // The library file's own row: the library is not modified.
            std::vector<const char*> texts;
            for (const auto& t : s.sections.joistFileRow->texts)
                texts.push_back(t ? t->c_str() : nullptr);
            row = joists.AddRow(texts, s.sections.joistFileRow->reals, s.sections.joistFileRow->ints);
            // Every rebuild of the session gives it again.
            if (row >= 0)
                joists.KeepInSession(row);
        }
        // A joist the library file lacks: the file's row, kept for the
        // session.
        if (row < 0 && s.sections.joistSavedRow && joists.RestoreRow(*s.sections.joistSavedRow) >= 0)
            row = findSavedSection(joists, *s.sections.joistName808, savedRow, byRow);
        if (row >= 0)
            joists.activeRow = row;
        if (row >= 0 && s.sections.joistSavedRow)
            noteChangedSection(*this, joists, row, *s.sections.joistSavedRow, 808, 3, sectionFamily == 0);
        if (s.sections.joistOtherName)
            noteOtherName(*this, joists, *s.sections.joistOtherName, 808, 2, "I-joist", sectionFamily == 0);
    } else if (s.sections.joistRow808 && sectionFamily == 0 && s.sections.joistSavedName &&
               *s.sections.joistSavedName != "?") {
        // A file without the joist's row whose joist the library no longer
        // has: the member takes the row of the saved number.
        const char* now = joists.GetText(joists.activeRow, SectionText::Name);
        if (!now || *s.sections.joistSavedName != now)
            sectionNotices.push_back("the I-joist " + *s.sections.joistSavedName +
                                     " that the file saved is not in the library file " +
                                     textfile::fileNameOf(joists.FileName()) + ": the member now has " +
                                     (now ? "the I-joist " + std::string(now) : std::string("no I-joist")));
    }
    for (std::size_t n = 0; n < s.sections.connectorPaths809.size() && n < 5; ++n)
        loadConnectorLibrary(static_cast<int>(n), s.sections.connectorPaths809[n], 809, static_cast<int>(n) + 1);
    SectionLibrary* slabs[5] = {&ribbedSlabs, &boxedSlabs, &gluedI, &gluedBox, &semiBoxedSlabs};
    for (int i = 0; i < 5; ++i)
        if (const auto& saved = s.sections.libraries[1 + i]) {
            restoreLibraryRow(*this, *slabs[i], *saved, sectionFamily == 2 + i, false);
            if (saved->otherName)
                noteOtherName(*this, *slabs[i], *saved->otherName, saved->group, 3, "section", sectionFamily == 2 + i);
        }

    // The groups of a shorter layout of files of earlier versions, told
    // with the values the lines they lack were taken as.
    for (const auto& [group, lines] : s.shortLayouts)
        inputFileNotices.push_back(shortLayoutNotice(*this, group, lines));
    // The values outside today's ranges, as the project took them.
    inputFileNotices.insert(inputFileNotices.end(), s.valuesTaken.begin(), s.valuesTaken.end());
    inputFileNotices.insert(inputFileNotices.end(), s.linesPassed.begin(), s.linesPassed.end());

    extraInputGroups.Clear();
    for (int n = 1; n <= 10; ++n)
        for (const auto& line : s.freeGroups[static_cast<std::size_t>(n - 1)])
            extraInputGroups.AddRow(n, line);

    // The vibration check's loads: the dead load the check handed the
    // sheet, less the member's own weight over the spacing handed with it,
    // so that the member designs with the dead load it was saved with.
    // (Earlier versions saved both rounded for display; their members open
    // with the dead load those texts give.)
    const QEL_Kaava& vibration = vibrationSheet.Evaluator();
    double weight = 0.0;
    SelfWeight(weight, 0, nullptr);
    vibrationSheet.reals[0] = sheetinputs::SheetDeadLoadOf(vibration.GetVariableValue("DeadLoad", 0.0), weight,
                                                           vibration.GetVariableValue("s", 0.0));
    vibrationSheet.reals[1] = vibration.GetVariableValue("PartLoad", 0.0);
    vibrationSheet.reals[2] = vibration.GetVariableValue("LiveLoad", 0.0);
    vibrationSheet.reals[3] = vibration.GetVariableValue("LivePsii", 0.0);

    return c.code;
}
