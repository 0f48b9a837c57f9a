/*
 * Looks up strengths, kmod, kdef, partial factors and part-material variables in a table addressed
 * by section and row, with an interpreter for rule values and formulas. Load fills both and must
 * come before the questions. RowNumber reads a row that is one number, FieldNumber one field of a
 * semicolon row; both keep their results and check them against the table's revision. The public
 * fields situation, fireDuration and gammaColumn choose columns and fire variants, so they must be
 * set before a lookup. Lookups that find nothing mostly answer with a fallback value, and some
 * also note the missed row.
 */
#include "MateriaaliTiedot.h"
#include "DataReads.h"

#include "TextParsing.h"
#include "VarahtelyLaskenta.h"
#include "numbers.h"
#include "textfile.h"

#include <cmath>

// ---------------------------------------------------------------------------
// MuuttujaVektori

namespace {
// Columns count separately for the integers, reals and texts of a row. The id and the integer
// value share the integers, so their numbers must differ.
constexpr int IdColumn = 0;
constexpr int IntValueColumn = 1;
constexpr int RealValueColumn = 0;
constexpr int TextValueColumn = 0;
}

MuuttujaVektori::MuuttujaVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(1, 2, 1);
}

// The new row goes before the first larger id, which keeps the ids ascending: with 5 and 9
// present, 7 gets position 1. Find depends on that order.
int MuuttujaVektori::InsertPosition(const Qelalkio& row) const
{
    for (int i = 0; i < rowCount; ++i)
        if (Qelvektori::GetInt(i, IdColumn) > row.ints[IdColumn])
            return i;
    return rowCount;
}

int MuuttujaVektori::Find(int id) const
{
    for (int i = 0; i < rowCount; ++i) {
        int rowId = Qelvektori::GetInt(i, IdColumn);
        if (rowId == id)
            return i;
        // Ids ascend, so a larger one proves that the id is absent: a search for 7 among 5 and 9
        // stops at 9.
        if (rowId > id)
            break;
    }
    return -1;
}

// The text is stored for every kind, the number only for kinds 2 and 3; the other numeric fields
// of the row become 0. A second Set of the same id overwrites the whole row, so ids stay unique.
void MuuttujaVektori::Set(int id, const std::string& text, int kind)
{
    double real = 0.0;
    int integer = 0;
    if (kind == 2 || kind == 3) {
        double v = num::parseLeadingDouble(text);
        // The integer is rounded down, so 3.7 gives 3 and -2.5 gives -3. The value is held within
        // the int range first, because converting a double outside that range is undefined.
        if (kind == 2)
            real = v;
        else
            integer = static_cast<int>(std::floor(std::fmax(-2147483648.0, std::fmin(2147483647.0, v))));
    }
    const char* texts[] = {text.c_str()};
    double reals[] = {real};
    int ints[] = {id, integer};
    int row = Find(id);
    if (row >= 0)
        SetRow(row, texts, reals, ints);
    else
        AddRow(texts, reals, ints);
}

// Null means that the id is absent. The base class's row-and-column GetText is hidden by this
// overload, so it must be called with its class name.
const char* MuuttujaVektori::GetText(int id) const
{
    int row = Find(id);
    return row < 0 ? nullptr : Qelvektori::GetText(row, TextValueColumn);
}

// An absent id and a stored 0 give the same answer here and in GetReal; a caller that must tell
// them apart asks Find, as GetVariable does.
int MuuttujaVektori::GetInt(int id) const
{
    int row = Find(id);
    return row < 0 ? 0 : Qelvektori::GetInt(row, IntValueColumn);
}

double MuuttujaVektori::GetReal(int id) const
{
    int row = Find(id);
    return row < 0 ? 0.0 : Qelvektori::GetReal(row, RealValueColumn);
}

// ---------------------------------------------------------------------------
// MateriaaliTiedot

MateriaaliTiedot::MateriaaliTiedot()
    : interpreter_(std::make_unique<Qeltulkki>())
{
    // Every run of the rule script keeps its trace in the interpreter's log.
    interpreter_->debug = 1;
    table_.ReadAsDataFile();
    for (auto& level : levels_)
        level = std::make_unique<MuuttujaVektori>(30, 30);
}

MateriaaliTiedot::~MateriaaliTiedot() = default;

const char* MateriaaliTiedot::ChannelName(int p)
{
    // The empty first name lets the channel number index the list directly, so 6 gives E05. The
    // order must follow MaterialChannel, and the spelling matters because StrengthValue asks the
    // interpreter for variables of these names.
    static const char* const names[] = {"", "fmyk", "fck", "fc90k", "ftk", "fvzk", "E05",
                                        "Emean", "fmzk", "fvyk", "Gmean", "ft90k"};
    return (p >= 1 && p <= 11) ? names[p] : "";
}

void MateriaaliTiedot::Load(const std::string& path)
{
    std::string folder = textfile::folderOf(path);
    if (folder.empty())
        return;
    std::string file = textfile::findInFolder(folder, "Material001.dat");
    if (!file.empty())
        table_.LoadFromFile(file);
    file = textfile::findInFolder(folder, "Material002.dat");
    if (!file.empty())
        interpreter_->LoadCommandFile(file);
    file = textfile::findInFolder(folder, "fire001.dat");
    if (!file.empty())
        interpreter_->LoadDataFile(file);
    // Comes last because it finds its part materials through the table loaded above.
    LoadVariables(2, 1, 1, 1);
}

// The whole trimmed row must be one number within the limits. On false, value is left untouched,
// so callers preset their own default.
bool MateriaaliTiedot::RowNumber(int section, int row, double& value) const
{
    if (row < 1 || row > Rows(section))
        return false;
    // The hints point into numberRows_, so both must be emptied together; a hint that outlived the
    // map's entries would dangle.
    if (numberRowsRevision_ != table_.Revision()) {
        numberRows_.clear();
        numberHints_ = {};
        numberRowsRevision_ = table_.Revision();
    }
    // The section fills the upper 32 bits and the row the lower 32. Going through 32-bit unsigned
    // types keeps a negative number's sign bits from spilling into the other half.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(section)) << 32) |
                              static_cast<std::uint32_t>(row);
    // Different rows can share a slot: section 22 with row 3 and with row 35 both land in slot 29,
    // as (22 * 7 + 3) % 32 and (22 * 7 + 35) % 32 are equal. The key comparison therefore decides
    // whether the hint may be used.
    auto& hint = numberHints_.For(key);
    if (!hint.entry || hint.key != key) {
        auto found = numberRows_.find(key);
        if (found == numberRows_.end()) {
            std::string text = Trim(table_.GetRow(section, row));
            double number = 0.0;
            const bool ok = ParseNumberInRange(text, number, -RealFieldLimit, RealFieldLimit) == 0;
            found = numberRows_.emplace(key, std::make_pair(ok, number)).first;
        }
        // Elements of an unordered_map keep their address when later insertions rehash it, so this
        // pointer holds until the map is cleared.
        hint = {key, &found->second};
    }
    // Rows that are not a number are remembered too, with false, so they are not parsed again at
    // the same revision.
    if (!hint.entry->first)
        return false;
    value = hint.entry->second;
    return true;
}

namespace {

// A row the material's values need that the file does not hold (or does not
// hold as a number): the value the reader puts in its place is none of the
// file's, so a watch of the data reads notes it.
void missing(const CSVTiedosto& table, int section, int row, const char* what)
{
    datareads::NoteMissedRow(table.FileName(), section, row, what);
}

std::vector<std::string> splitRow(const std::string& row)
{
    std::vector<std::string> fields;
    SplitTexts(';', row, 1000, fields, false);
    return fields;
}

bool readNumber(std::string text, double& value)
{
    return ParseNumberInRange(text, value, -RealFieldLimit, RealFieldLimit) == 0;
}

} // namespace

// Does not check the row number; callers test it against Rows first. The reference stays valid as
// more rows are added, but its contents change when the row is parsed again.
const MateriaaliTiedot::ParsedRow& MateriaaliTiedot::Parsed(int section, int row) const
{
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(section)) << 32) |
                              static_cast<std::uint32_t>(row);
    auto& hint = parsedHints_.For(key);
    // The first request for a key creates an empty entry, which is then filled below.
    if (!hint.entry || hint.key != key)
        hint = {key, &parsedRows_[key]};
    ParsedRow& parsed = *hint.entry;
    // Unchanged lines need no comparison of the row's text.
    if (parsed.revision == table_.Revision())
        return parsed;
    parsed.revision = table_.Revision();
    const std::string& text = table_.GetRow(section, row);
    // A new revision may come from an edit elsewhere in the table, so the text is compared and
    // only a changed row is split again.
    if (parsed.text != text || (parsed.values.empty() && !text.empty())) {
        const std::vector<std::string> fields = splitRow(text);
        parsed.text = text;
        // A field that is not a number keeps its place with valid 0, so later columns do not
        // shift: "1.2;x;0.8" gets the flags 1, 0, 1.
        parsed.values.assign(fields.size(), 0.0);
        parsed.valid.assign(fields.size(), 0);
        for (std::size_t i = 0; i < fields.size(); ++i)
            parsed.valid[i] = readNumber(fields[i], parsed.values[i]) ? 1 : 0;
    }
    return parsed;
}

// Fields count from 1, the parsed arrays from 0. On false, value is left as the caller set it.
bool MateriaaliTiedot::FieldNumber(int section, int row, int field, double& value) const
{
    if (row < 1 || row > Rows(section) || field < 1)
        return false;
    const ParsedRow& parsed = Parsed(section, row);
    const auto i = static_cast<std::size_t>(field - 1);
    if (i >= parsed.values.size() || !parsed.valid[i])
        return false;
    value = parsed.values[i];
    return true;
}

// Splits the row anew on each call. StrengthValue uses it only after a failed read, to tell a row
// that is too short from a field that is not a number.
int MateriaaliTiedot::FieldCount(int section, int row) const
{
    if (row < 1 || row > Rows(section))
        return 0;
    return static_cast<int>(splitRow(table_.GetRow(section, row)).size());
}

int MateriaaliTiedot::KmodTableOf(int material, int maxClass) const
{
    // The class k selects table 40 + k. A class below 1 counts as 1: class 0
    // would make the characteristic-value row of Gmean (section 40) a kmod
    // table and give strengths hundreds of times too high.
    double k = 1.0;
    // A fraction in the class is cut off, so 2.6 selects table 42.
    if (!RowNumber(22, material, k) || k < 1.0 || k > maxClass)
        k = 1.0;
    int table = 40 + static_cast<int>(k);
    if (Rows(table) == 0) {
        missing(table_, table, 1, "the kmod table of the material's class");
        table = 41;
    }
    double own = 0.0;
    // A row in section 26 overrides the class altogether: if it names a section with rows, that
    // section is the table, otherwise table 41 is used even where the class gave 42.
    if (material >= 1 && material <= Rows(26)) {
        if (RowNumber(26, material, own) && own >= 1.0 && own <= 1000.0 && Rows(static_cast<int>(own)) > 0) {
            table = static_cast<int>(own);
        } else {
            // Only a number in range that names an empty section is noted. A row that is not a
            // number leaves own at 0.0 and falls back to 41 without a note.
            if (own >= 1.0 && own <= 1000.0)
                missing(table_, static_cast<int>(own), 1, "the material's own kmod table");
            table = 41;
        }
    }
    return table;
}

double MateriaaliTiedot::GetStrengthValue(int p, int codeVersion, int m, int b, int c, int mode)
{
    return StrengthValue(p, codeVersion, m, b, c, mode, nullptr);
}

double MateriaaliTiedot::GetStrengthValues(int p, int codeVersion, int m, int b, int c, double& characteristicValue)
{
    // One pass gives both values. StrengthValue stores the characteristic value before it tests
    // the partial factor, so it is there even when the design value ends as 0.0.
    const double design = StrengthValue(p, codeVersion, m, b, c, 1, &characteristicValue);
    // The call of mode 2 would end with the status it starts from: it
    // divides by no partial factor.
    lastStatus_ = StatusOk;
    return design;
}

double MateriaaliTiedot::StrengthValue(int p, int codeVersion, int m, int b, int c, int mode,
                                       double* characteristicValue)
{
    lastStatus_ = StatusOk;
    // Cleared before the early returns, so a refused question never leaves an old value with the
    // caller.
    if (characteristicValue)
        *characteristicValue = 0.0;
    if (codeVersion != 4 || m <= 0 || b <= 0 || c <= 0 || p < 1 || p > 11)
        return 0.0;
    if (Rows(21) < m || Rows(1) < b || Rows(11) < c)
        return 0.0;

    // Characteristic value: from the rule script when it says it supplies
    // them, else from the material's column of the property's row.
    double characteristic = 0.0;
    QEL_Kaava& ev = interpreter_->Evaluator();
    if (ev.GetVariableValue("valuesok", 0.0) > 0.0) {
        characteristic = ev.GetVariableValue(ChannelName(p), 0.0);
    } else {
        // Channel p has its values in section 30 + p, fmyk in 31 and Gmean in 40. Channel 11 would
        // fall on 41, the first kmod table, and so takes section 30.
        int section = p == ChFt90k ? 30 : 30 + p;
        if (Rows(section) == 0)
            missing(table_, section, 1, "the characteristic values of a property");
        else if (!FieldNumber(section, 1, m, characteristic)) {
            characteristic = 0.0;
            if (m > FieldCount(section, 1))
                missing(table_, section, 1, "a characteristic value of each material");
        }
    }

    const bool stiffness = p == ChE05 || p == ChEmean || p == ChGmean;
    const int kmodTable = KmodTableOf(m, 30);

    // Partial factor, times the material's formula for this property.
    double f = 1.0;
    // Formulas lie in sections 101 to 110. Channel 11 would reach 111, which GetKmod and GetKdef
    // read as service classes, so it has no formula and f stays 1.0.
    if (p <= 10 && m <= Rows(100 + p)) {
        f = ev.Calculate(table_.GetRow(100 + p, m));  // sees the rule script's variables
        NoteFormulaProblem(ev, table_, 100 + p, m);
    }
    // Stored in the public field for every channel and mode that gets this far, also for stiffness
    // and mode 2, which do not divide by it.
    currentPartialFactor = GetPartialFactor(1, m) * f;
    // Mode 2 reads the same and divides by nothing: the characteristic
    // value as its own call gives it (the same reads note the same rows).
    if (characteristicValue) {
        const double value = characteristic * 1.0 / 1.0;
        *characteristicValue = std::isfinite(value) ? value : 0.0;
    }

    double kmod = 1.0;
    double divisor = currentPartialFactor;
    if (stiffness || mode == 2) {
        kmod = 1.0;
        divisor = 1.0;
    } else {
        // The fire columns follow the normal ones: with three service classes, class 2 reads
        // column 2 normally and column 2 + 3 = 5 in fire.
        const int column = c + Rows(11) * (situation - 1);
        // A row without a number in the column gives kmod 0.0 and so no strength; a row beyond the
        // end of the table is noted and leaves kmod at 1.0.
        if (b <= Rows(kmodTable)) {
            if (!FieldNumber(kmodTable, b, column, kmod))
                kmod = 0.0;
        } else {
            missing(table_, kmodTable, b, "the kmod row of the load-duration class");
        }
        if (!(std::isfinite(divisor) && divisor > 0.0)) {
            // A partial factor of zero or worse is a data fault: no strength,
            // reported to the caller, never an infinite design value.
            lastStatus_ = StatusBadPartialFactor;
            return 0.0;
        }
    }
    double value = characteristic * kmod / divisor;
    return std::isfinite(value) ? value : 0.0;
}

// What a means depends on type: for 0 it picks table 140 + a, for 1 it is the material row, and
// for 2 to 6 it is a level from 1 to 3. Without a table or row the answer is 1.0, but a field that
// is not a number gives 0.0.
double MateriaaliTiedot::GetKmod(int type, int a, int b, int c)
{
    if (a <= 0 || b <= 0 || c <= 0)
        return 1.0;
    int serviceSection = type == 0 ? 111 : (type == 2 || type == 3 || type == 6) ? 311 : (type == 4 || type == 5) ? 511 : 11;
    int n = Rows(serviceSection);
    if (n == 0)
        n = Rows(11);
    int table = 0;
    // For types 2 to 6 the table number is integer variable 3 of the level's part material, so
    // LoadVariables must have filled that level. A variable that is not set reads as 0 and leads
    // to the 1.0 below.
    if (type == 0)
        table = 140 + a;
    else if (type == 1)
        table = KmodTableOf(a, 10);
    else if (type >= 2 && type <= 6 && a <= 3)
        table = Level(a).GetInt(3);
    if (table > 0 && b > Rows(table))
        missing(table_, table, b, "the kmod row of the load-duration class");
    if (table <= 0 || b > Rows(table))
        return 1.0;
    // The fire columns are used only with a fire duration above 0. With n = 3, c = 1 and situation
    // 2 the column is 4, or 1 when the duration is 0.
    int column = c + (fireDuration > 0.0 ? n * (situation - 1) : 0);
    double kmod = 0.0;
    if (!FieldNumber(table, b, column, kmod))
        return 0.0;
    return kmod;
}

// Finds the table by type, then reads row r and column col of it. The column is used as given in
// either situation, with no fire offset as in GetKmod. Every refusal and every missing value gives
// 0.0.
double MateriaaliTiedot::GetKdef(int type, int a, int kind, int r, int col)
{
    if (r <= 0 || col <= 0)
        return 0.0;
    int table = 0;
    int serviceSection = 11;
    if (type == 0) {
        if (kind < 1 || Rows(1) < r || Rows(111) < col)
            return 0.0;
        table = 150 + kind;
        serviceSection = 111;
    } else if (type == 1) {
        if (a < 1 || Rows(21) < a || Rows(1) < r || Rows(11) < col)
            return 0.0;
        double k = 1.0;
        if (!RowNumber(22, a, k) || k < 1.0 || k > 10.0)
            k = 1.0;
        table = 50 + static_cast<int>(k);
        if (Rows(table) == 0) {
            missing(table_, table, 1, "the kdef table of the material's class");
            table = 51;
        }
        // The material's own table number stands in section 27 for kind 1, 28 for kind 2 and so
        // on. As in KmodTableOf, a row there overrides the class, and an unusable one leads to the
        // first table, here 51.
        const int own = 26 + kind;
        if (kind >= 1 && a <= Rows(own)) {
            double t = 0.0;
            if (RowNumber(own, a, t) && t >= 1.0 && t <= 1000.0 && Rows(static_cast<int>(t)) > 0) {
                table = static_cast<int>(t);
            } else {
                if (t >= 1.0 && t <= 1000.0)
                    missing(table_, static_cast<int>(t), 1, "the material's own kdef table");
                table = 51;
            }
        }
    } else if (type >= 2 && type <= 6) {
        if (a < 1 || a > 3)
            return 0.0;
        serviceSection = (type == 4 || type == 5) ? 511 : 311;
        if (Rows(1) < r || Rows(serviceSection) < col)
            return 0.0;
        // Variable 4 of the part material names its kdef table, as variable 3 names its kmod
        // table.
        table = Level(a).GetInt(4);
    } else {
        return 0.0;
    }
    if (table > 0 && r > Rows(table))
        missing(table_, table, r, "the kdef row of the load-duration class");
    if (table <= 0 || r > Rows(table))
        return 0.0;
    // The row as parsed once for the file's present lines.
    const ParsedRow& parsed = Parsed(table, r);
    int expected = Rows(serviceSection);
    if (col > static_cast<int>(parsed.values.size()) || (expected > 0 && col > expected))
        return 0.0;
    const auto i = static_cast<std::size_t>(col - 1);
    return parsed.valid[i] ? parsed.values[i] : 0.0;
}

// A row holds one factor per reliability class, then the fire factors in the same order. With
// three classes, gammaColumn 2 and the row "1.4;1.3;1.2;1.1;1.0;0.9", the normal factor is 1.3 and
// the fire factor is field 3 + 2, which is 1.0.
double MateriaaliTiedot::GetPartialFactor(int type, int row)
{
    int section = 0;
    switch (type) {
    case 0: section = 123; break;
    case 1: section = 23; break;
    case 2: case 3: case 6: section = 323; break;
    case 4: case 5: section = 523; break;
    case 101: section = 223; break;
    default: return 1.0;
    }
    const int rows = Rows(section);
    if (rows == 0)
        return 1.0;
    if (row > rows)
        missing(table_, section, row, "the partial factors of the material");
    // Row 1 stands in for any row outside the section; only a row past the end is noted, not one
    // of 0 or below.
    if (row <= 0 || row > rows)
        row = 1;
    // The leading numbers of the row (at most ten; the first field that is
    // not a number ends them).
    const ParsedRow& parsed = Parsed(section, row);
    std::size_t count = 0;
    while (count < parsed.values.size() && count < 10 && parsed.valid[count])
        ++count;
    if (count == 0)
        return 1.0;
    const double* values = parsed.values.data();
    int columns = Rows(2);
    if (columns == 0 || columns > 9)
        columns = 1;
    int g = gammaColumn;
    if (g <= 0 || g > columns)
        g = 1;
    const int n = static_cast<int>(count);
    // A row with fewer numbers than the class needs answers with its first one.
    double value = n < g ? values[0] : values[g - 1];
    // A row too short to hold the fire factor keeps the normal factor chosen above.
    if (situation == 2 && n >= columns + g)
        value = values[columns + g - 1];
    return value;
}

double MateriaaliTiedot::GetSystemFactor() const
{
    if (situation == 1)
        return systemFactorNormal;
    if (situation == 2)
        return systemFactorFire;
    return 1.0;
}

int MateriaaliTiedot::GetKmodClass(int codeVersion, int material)
{
    double k = 0.0;
    if (codeVersion != 4 || !RowNumber(22, material, k) || k < 1.0 || k > 20.0)
        return 1;
    return static_cast<int>(k);
}

// A row of several fields gives the asked field, or an empty text for a column outside them, and
// still returns 1. A row of a single field is given whole, whatever the column.
int MateriaaliTiedot::GetMaterialText(std::string& out, int codeVersion, int material, int column)
{
    if (codeVersion != 4 || material < 1 || material > Rows(24))
        return 0;
    const std::string& row = table_.GetRow(24, material);
    if (CountFields(';', row) > 1) {
        std::vector<std::string> fields;
        SplitTexts(';', row, 1000, fields, false);
        out = (column >= 1 && column <= static_cast<int>(fields.size())) ? fields[static_cast<std::size_t>(column - 1)] : std::string();
    } else {
        out = Trim(row);
    }
    return 1;
}

// The row comes before the section here, the reverse of GetSectionValue and GetTableValue; both
// are ints, so the compiler does not notice a swap.
int MateriaaliTiedot::GetSectionLine(std::string& out, int row, int section) const
{
    if (row < 1 || row > Rows(section))
        return 0;
    out = table_.GetRow(section, row);
    return 1;
}

int MateriaaliTiedot::GetSectionValue(int section, int row, double& out) const
{
    if (row < 1 || row > Rows(section))
        return 0;
    out = num::parseLeadingDouble(table_.GetRow(section, row));
    return 1;
}

// The return value tells only that the row exists: a missing or non-numeric field also returns 1,
// with out set to 0.0.
int MateriaaliTiedot::GetTableValue(int section, int row, int column, double& out) const
{
    if (row < 1 || row > Rows(section))
        return 0;
    double v = 0.0;
    out = FieldNumber(section, row, column, v) ? v : 0.0;
    return 1;
}

// Scales the array in place, so a second call on the same values would apply the factors twice.
// The array must reach index 22, and an early return leaves it unscaled.
void MateriaaliTiedot::ApplyFactorsToSectionValues(double* v, int codeVersion, int b, int c)
{
    if (!v || codeVersion != 4 || b <= 0 || c <= 0)
        return;
    if (Rows(1) < b || Rows(111) < c)
        return;
    const double s = GetSystemFactor();
    // Partial-factor row 1 belongs with kmod table 141 and row 2 with table 142. With system
    // factor 1.0, kmod 0.8 and factor 1.25 the multiplier is 0.64.
    const double g1 = GetPartialFactor(0, 1);
    const double g2 = GetPartialFactor(0, 2);
    const int column = c + Rows(111) * (situation - 1);
    double k1 = 0.0, k2 = 0.0;
    if (!FieldNumber(141, b, column, k1))
        k1 = 0.0;
    if (!FieldNumber(142, b, column, k2))
        k2 = 0.0;
    // A partial factor that is not positive gives no resistance at all.
    const double f1 = (std::isfinite(g1) && g1 > 0.0) ? s * k1 / g1 : 0.0;
    const double f2 = (std::isfinite(g2) && g2 > 0.0) ? s * k2 / g2 : 0.0;
    for (int i : {11, 12, 14, 15, 16, 17, 18, 19, 21, 22})
        v[i] *= f1;
    // Index 13 is the one value scaled by the second pair of factors, which is why the list above
    // leaves it out.
    v[13] *= f2;
}

// The fire variant of an index section lies 5 higher, 331 becoming 336. It is taken only when it
// has rows; otherwise the normal section serves in fire too.
int MateriaaliTiedot::SectionOrFire(int section) const
{
    if (situation == 2 && fireDuration > 0.0 && Rows(section + 5) > 0)
        return section + 5;
    return section;
}

void MateriaaliTiedot::LoadVariables(int type, int a, int b, int c)
{
    int level2Section, indexSection;
    int type6Section = 333;
    if (type == 4 || type == 5) {
        level2Section = SectionOrFire(531);
        indexSection = SectionOrFire(532);
    } else {
        level2Section = SectionOrFire(331);
        indexSection = SectionOrFire(332);
        type6Section = SectionOrFire(333);
        if (indexSection == 337)
            indexSection = SectionOrFire(337);
    }
    double v = 0.0;
    // A 0 means that the level is left as it is. A selector of 0 fails in RowNumber and keeps the
    // 0, which is how GetVariable loads one level without touching the others.
    int sections[3] = {0, 0, 0};
    if (type == 3 && a >= 1 && a <= Rows(335) && RowNumber(335, a, v))
        sections[0] = static_cast<int>(v);
    else if (RowNumber(indexSection, a, v))
        sections[0] = static_cast<int>(v);
    if (RowNumber(level2Section, b, v))
        sections[1] = static_cast<int>(v);
    // Level 3 of type 6 has an index section of its own; the other types look it up in the section
    // that also serves level 1.
    if (type == 6) {
        if (RowNumber(type6Section, c, v))
            sections[2] = static_cast<int>(v);
    } else if (RowNumber(indexSection, c, v)) {
        sections[2] = static_cast<int>(v);
    }
    // A level-1 section of 1000 or more switches the reading of all levels off.
    const bool readingOff = sections[0] >= 1000;
    for (std::size_t level = 0; level < 3; ++level) {
        const int section = sections[level];
        if (section <= 0 || section == loadedSection_[level])
            continue;
        if (!readingOff && Rows(section) == 0) {
            // No values of another part material stand in for them, and the
            // next read notes them again.
            missing(table_, section, 1, "the values of a part material");
            // An empty vector rather than null, because Level dereferences the pointer without a
            // test.
            levels_[level] = std::make_unique<MuuttujaVektori>(30, 30);
            loadedSection_[level] = 0;
            continue;
        }
        if (!readingOff) {
            // Only this part material's values: none that it leaves out
            // stays from the part material read before it.
            levels_[level] = std::make_unique<MuuttujaVektori>(30, 30);
            // The level's old vector is gone by now, so a reference taken from Level before this
            // call must not be used afterwards.
            ReadPartMaterial(section, *levels_[level]);
        }
        loadedSection_[level] = section;
    }
}

// Each usable row becomes one variable: "3=141" stores integer variable 3 as 141, which GetKmod
// then takes as a table number. For a repeated id the last row wins, since Set overwrites.
void MateriaaliTiedot::ReadPartMaterial(int section, MuuttujaVektori& into) const
{
    const int rows = Rows(section);
    for (int r = 1; r <= rows; ++r) {
        std::vector<std::string> parts;
        // Rows that do not split into exactly two parts are passed over, so a value text cannot
        // itself contain an equals sign.
        if (SplitTexts('=', table_.GetRow(section, r), 4, parts, false) != 2)
            continue;
        long long id = 0;
        if (!num::parseInt(parts[0], id))
            continue;
        // The id range decides the kind. Ids outside the three ranges, such as 100, 200 or 300,
        // are dropped.
        if (id >= 1 && id <= 99)
            into.Set(static_cast<int>(id), parts[1], 3);
        else if (id >= 101 && id <= 199)
            into.Set(static_cast<int>(id), parts[1], 2);
        else if (id >= 201 && id <= 299)
            into.Set(static_cast<int>(id), parts[1], 1);
    }
}

int MateriaaliTiedot::GetVariable(int level, int selector, int id, std::string* text, double* real, int* integer, int type)
{
    if (level < 1 || level > 3)
        return 0;
    // Only the asked level gets a selector. The loading may replace the level's vector, so the
    // reference below is taken after it.
    if (selector > 0)
        LoadVariables(type, level == 1 ? selector : 0, level == 2 ? selector : 0, level == 3 ? selector : 0);
    const MuuttujaVektori& vars = Level(level);
    int row = vars.Find(id);
    // When the variable is not found the text keeps what the caller had in it, while the real and
    // integer outputs are set to 0.
    if (text && row >= 0 && vars.GetText(id))
        *text = vars.GetText(id);
    if (real)
        *real = row >= 0 ? vars.GetReal(id) : 0.0;
    if (integer)
        *integer = row >= 0 ? vars.GetInt(id) : 0;
    return row >= 0 ? 1 : 0;
}
