/*
 * Keeps a table of sections in step with its file, its limits and the rows added during the
 * session. A load or Reload reads the file, prunes it with ApplyFilter and then picks the active
 * row; Reload also puts the session rows back in between. Adding goes through AddLine, which keeps
 * the active row on its section. Two notions of equality are used: FindRow compares cells exactly,
 * while SameSection compares fields as a saved line writes them. The line checks at the end work
 * on a row without adding it to the library.
 */
#include "SectionLibrary.h"

#include "RowFilters.h"
#include "TextParsing.h"
#include "numbers.h"
#include "textfile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

std::string DataFolderLibraryPath(const std::string& dataFolder, const std::string& name)
{
    // Only the last part of the name is used. "." and ".." are refused because they name folders,
    // not a file in the data folder.
    const std::string file = textfile::fileNameOf(name);
    if (dataFolder.empty() || file.empty() || file == "." || file == "..")
        return "";
    return textfile::findInFolder(dataFolder, file);
}

std::string DataFolderLibraryToRead(const std::string& dataFolder, const std::string& name)
{
    const std::string found = DataFolderLibraryPath(dataFolder, name);
    const std::string file = textfile::fileNameOf(name);
    // An empty result has two causes: unusable arguments, which stay "", and a file that was not
    // found, which goes on to the joined path below.
    if (!found.empty() || dataFolder.empty() || file.empty() || file == "." || file == "..")
        return found;
    return textfile::join(dataFolder, file);
}

SectionLibrary::SectionLibrary(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    // Read again from the same file at every rebuild of the model.
    keepLastRead = true;
}

int SectionLibrary::FindByName(const std::string& name) const
{
    for (int i = 0; i < rowCount; ++i) {
        const char* t = GetText(i, SectionText::Name);
        if (t && name == t)
            return i;
    }
    return -1;
}

std::string SectionLibrary::ShownName(const std::string& name)
{
    // Without a '&' find gives npos, and substr then takes the whole name.
    return TrimmedText(name.substr(0, name.find('&')));
}

int SectionLibrary::RowOfName(const std::string& name, int exceptRow) const
{
    // Both names are cut to their shown form, so "A 45 & old" and " A 45" count as the same name.
    const std::string shown = ShownName(name);
    for (int i = 0; i < rowCount; ++i) {
        const char* t = GetText(i, SectionText::Name);
        if (i != exceptRow && t && shown == ShownName(t))
            return i;
    }
    return -1;
}

double SectionLibrary::FilterWidth(const Qelalkio& row) const
{
    return row.reals.size() > 0 ? row.reals[SectionReal::Width] : 0.0;
}

bool SectionLibrary::ExtraFits(const Qelalkio&) const
{
    return true;
}

namespace {

// mode 1: value equals the limit; mode 2: value at most the limit and, with a
// minimum above 0, at least the minimum; other modes and limits <= 0: no test.
bool sizeFits(double value, int mode, double limit, double minimum)
{
    // A limit of 0 or below switches off the minimum too. With mode 2, limit 300 and minimum 200,
    // a value of 240 passes while 199 and 301 fail.
    if (limit <= 0.0)
        return true;
    if (mode == 1)
        return value == limit;
    if (mode == 2) {
        if (value > limit)
            return false;
        if (minimum > 0.0 && value < minimum)
            return false;
    }
    return true;
}

} // namespace

// A row with fewer than two whole numbers or two reals never fits, which also keeps the column
// reads below within the row. FilterWidth and ExtraFits let a derived library change the tests;
// whatever they read must also be in AppendFilterSettings, or Reload may take a stale table as
// current.
bool SectionLibrary::Fits(const Qelalkio& row) const
{
    if (row.ints.size() < 2 || row.reals.size() < 2)
        return false;
    if (row.ints[SectionInt::Visible] == 0)
        return false;
    if (!sizeFits(row.reals[SectionReal::Height], heightMode, heightLimit, minimumHeight))
        return false;
    if (!sizeFits(FilterWidth(row), widthMode, widthLimit, minimumWidth))
        return false;
    return ExtraFits(row);
}

void SectionLibrary::ApplyFilter()
{
    // Must be settled before the first deletion, since it decides which rule applies to the whole
    // table. With mode 1 and limit 240, visible rows of height 200 and 300 both stay, as neither
    // fits; add one of 240 and only that one stays.
    bool anyFits = false;
    for (int i = 0; i < rowCount && !anyFits; ++i)
        anyFits = Fits(*rows_[static_cast<std::size_t>(i)]);
    // Runs from the end so that a deletion does not shift the rows still to be tested.
    for (int i = rowCount - 1; i >= 0; --i) {
        const Qelalkio& row = *rows_[static_cast<std::size_t>(i)];
        const bool hidden = row.ints.size() < 2 || row.ints[SectionInt::Visible] == 0;
        if (hidden || (anyFits && !Fits(row)))
            DeleteRow(i);
    }
    // Only an active row past the end is reset here. Reload and LoadFromDataFolder choose the
    // active row anew after filtering.
    if (activeRow >= rowCount)
        activeRow = -1;
}

void SectionLibrary::AppendFilterSettings(std::vector<double>& settings) const
{
    // The order and number of values must stay the same from call to call, since Reload hands them
    // on as one list that stands for the filter's state.
    settings.insert(settings.end(), {static_cast<double>(heightMode), heightLimit, minimumHeight, minimumWidth,
                                     static_cast<double>(widthMode), widthLimit});
}

int SectionLibrary::Reload(const std::string& path)
{
    // The member's section, held by what it is: its row number may name
    // another section once the file is read again.
    std::optional<Qelalkio> held;
    // A copy is needed, because the rows are replaced by the read below.
    if (HasSection())
        held.emplace(*Row(activeRow));
    filterSettings_.clear();
    AppendFilterSettings(filterSettings_);
    // Passing !modified lets an unchanged table be kept. After session rows were added the flag is
    // true, so the next call reads the file again.
    const int result = RereadPruned(path, filterSettings_, !modified, [this] { ApplyFilter(); });
    modified = false;
    fileFlag = 1;
    bool added = false;
    // Rows kept for another file wait until that file is reloaded. A row the table already holds,
    // cell for cell, is not added twice.
    for (const SessionRow& kept : sessionRows_)
        if (kept.path == path && FindRow(kept.row) < 0 && AddCopy(kept.row) >= 0)
            added = true;
    // The added rows have not met the limits yet, so the filter runs a second time.
    if (added) {
        ApplyFilter();
        modified = true;
    }
    lostSection_.clear();
    // Exact cells come first, then the name. When only the name matches, the member gets a section
    // with other values, so the name is still recorded as lost if the held row fits the limits.
    activeRow = held ? FindRow(*held) : -1;
    if (held && activeRow < 0) {
        const auto& text = held->texts.size() > 0 ? held->texts[SectionText::Name] : std::nullopt;
        const std::string name = text ? *text : std::string();
        activeRow = FindByName(name);
        // A section that the limits leave out was not lost: the limits chose.
        if (Fits(*held))
            lostSection_ = name;
    }
    if (activeRow < 0)
        activeRow = rowCount > 0 ? 0 : -1;
    return result;
}

int SectionLibrary::RestoreRow(const std::string& line)
{
    const int pos = AddLine(line);
    // A refused line gives a negative code and leaves the session rows and the modified flag
    // alone.
    if (pos >= 0)
        KeepInSession(pos);
    return pos;
}

void SectionLibrary::KeepInSession(int row)
{
    const Qelalkio* r = Row(row);
    if (!r)
        return;
    // Set even when the row is already kept, so that the next Reload reads the file and adds the
    // row again if needed.
    modified = true;
    for (const SessionRow& kept : sessionRows_)
        if (kept.path == FileName() && FindRow(kept.row) == row)
            return;
    sessionRows_.push_back({FileName(), *r});
}

void SectionLibrary::ForgetSessionRows()
{
    // The modified flag is left as it is: a table that still holds such rows is then read again by
    // the next Reload, which drops them.
    sessionRows_.clear();
}

int SectionLibrary::FindRow(const Qelalkio& row) const
{
    for (int i = 0; i < rowCount; ++i) {
        const Qelalkio& r = *rows_[static_cast<std::size_t>(i)];
        // The sizes are compared first because std::equal below takes the second range to be at
        // least as long as the first. Reals must match exactly and the visible flag counts, unlike
        // in SameSection.
        if (r.texts.size() != row.texts.size() || r.reals.size() != row.reals.size() ||
            r.ints.size() != row.ints.size())
            continue;
        if (std::equal(r.texts.begin(), r.texts.end(), row.texts.begin()) &&
            std::equal(r.ints.begin(), r.ints.end(), row.ints.begin()) &&
            std::equal(r.reals.begin(), r.reals.end(), row.reals.begin()))
            return i;
    }
    return -1;
}

int SectionLibrary::AddCopy(const Qelalkio& row)
{
    // The pointers refer to the strings of row, so row must stay unchanged until AddRow returns. A
    // missing text is passed on as null.
    std::vector<const char*> texts;
    for (const auto& t : row.texts)
        texts.push_back(t ? t->c_str() : nullptr);
    const std::vector<double> reals(row.reals);
    const std::vector<int> ints(row.ints);
    return AddRow(texts, reals, ints);
}

int SectionLibrary::AddLine(const std::string& line)
{
    // The row's place comes from the sort order.
    const int rc = AddRowFromText(line);
    // Success is exactly 1. A result of 0 is turned into -1, so that callers can take any value
    // from 0 up as a row index.
    if (rc != 1)
        return rc < 0 ? rc : -1;
    const int pos = LastAddedRow();
    // With row 3 active, a row added at 2 moves the active row to 4, while one added at 4 leaves
    // it. No active row (-1) stays -1.
    if (activeRow >= pos)
        ++activeRow;  // the active row stays on the same section
    return pos;
}

int SectionLibrary::SaveLibrary(const char* path)
{
    const int rc = WriteFile(path);
    // The rows kept for the session are not dropped by a save; a later Reload adds them only where
    // the file gives no equal row.
    if (rc == 0)
        modified = false;
    return rc;
}

int SectionLibrary::LoadFromDataFolder(const std::string& dataFolder, const std::string& name,
                                       const std::string& builtInRow)
{
    std::string path;
    const std::string& remembered = FileName();
    // The path is copied before the table is emptied, so Clear cannot affect it through the
    // remembered reference.
    if (remembered.size() > 3 && textfile::exists(remembered))
        path = remembered;
    else
        path = DataFolderLibraryPath(dataFolder, name);
    Clear();
    modified = false;
    int result = 0;
    if (path.empty()) {
        // The built-in row is not filtered, so it stays even when it misses the limits.
        AddRowFromText(builtInRow);
        fileFlag = 0;
        result = 1;
    } else {
        result = ReadFile(path, 1);
        // Runs after a failed read too: the rows before the bad line are filtered and offered, and
        // the negative code is still returned.
        ApplyFilter();
        fileFlag = 1;
    }
    activeRow = rowCount > 0 ? 0 : -1;
    return result;
}

using rowfilter::compare;

int SectionLibrary::TypeSortedPosition(const Qelalkio& row, int sortMode) const
{
    // Finds the first row that sorts after the new one, so equal keys place the new row behind
    // those already there. In mode 1, within one type, a 45 x 240 row goes between 45 x 200 and 45
    // x 300. In other modes than 1 and 2, c stays 0 within the type.
    return rowfilter::firstAfter(*this, row, [&](const Qelalkio& r, const Qelalkio&) {
        int c = compare(r.ints[SectionInt::Type], row.ints[SectionInt::Type]);
        if (c == 0) {
            if (sortMode == 1) {
                c = compare(r.reals[SectionReal::Width], row.reals[SectionReal::Width]);
                if (c == 0)
                    c = compare(r.reals[SectionReal::Height], row.reals[SectionReal::Height]);
            } else if (sortMode == 2) {
                c = compare(r.reals[SectionReal::Height], row.reals[SectionReal::Height]);
                if (c == 0)
                    c = compare(r.reals[SectionReal::Width], row.reals[SectionReal::Width]);
            }
        }
        return c;
    });
}

void SectionLibrary::HideType(int type)
{
    // The rows stay in the table until ApplyFilter runs. Type 0 cannot be hidden alone, as 0
    // stands for every type.
    for (int i = 0; i < rowCount; ++i)
        if (type == 0 || GetInt(i, SectionInt::Type) == type)
            SetInt(i, SectionInt::Visible, 0);
}

void SectionLibrary::SetInt(int row, int column, int value)
{
    const Qelalkio* r = Row(row);
    if (!r || column < 0 || column >= static_cast<int>(r->ints.size()))
        return;
    // SetRow takes the whole set of whole numbers, so the others are copied along with the changed
    // one. A row or column out of range is ignored without a sign to the caller.
    std::vector<int> ints = r->ints;
    ints[static_cast<std::size_t>(column)] = value;
    SetRow(row, nullptr, nullptr, ints);
}

RowCheck SectionLibrary::CheckRow(const Qelalkio& row)
{
    const std::string name = RowText(row, SectionText::Name);
    const struct {
        const char* name;
        double value;
    } sizes[] = {{"width", RowReal(row, SectionReal::Width)}, {"height", RowReal(row, SectionReal::Height)}};
    // A column the row lacks reads as 0 and is refused. The width is tested first, so a row with
    // both sizes wrong is told of its width only; exactly 100000 mm still passes.
    for (const auto& size : sizes)
        if (!(std::isfinite(size.value) && size.value > 0.0 && size.value <= MaxSectionDimension))
            return RowCheck::Refused(RowImpossibleDimension,
                                     "Section \"" + name + "\" has a " + size.name + " of " +
                                         RowValueText(size.value) + " mm; a section's width and height must "
                                         "be above 0 and at most " + RowValueText(MaxSectionDimension) + " mm.");
    return {};
}

std::string SectionLibrary::LineProblem(const std::string& line, const Qelalkio& row) const
{
    if (line.size() > MaxLineBytes)
        return "the line is " + std::to_string(line.size()) + " bytes long, longer than any section row (at most " +
               std::to_string(MaxLineBytes) + " bytes)";
    // Starts at the first separator, so the name, field 1, is never tested as a number. With ';'
    // as separator, "A;45;-200" passes field 2 and is refused at field 3.
    std::size_t start = line.find(separator);
    for (int field = 2; start != std::string::npos; ++field) {
        const std::size_t end = line.find(separator, start + 1);
        const std::string_view text =
            std::string_view(line).substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        start = end;
        double v = 0.0;
        if (!ReadNumberLiteral(text, v))
            continue;
        // The order matters: infinity would otherwise be told as far too large, and a NaN would
        // pass both comparisons. A value such as -1e20 is reported for its size, not its sign.
        const char* problem = !std::isfinite(v)          ? "which is not a number"
                              : std::fabs(v) > MaxDataValue ? "which is far beyond any value of a section"
                              : v < 0.0                  ? "which is negative; no value of a section row is below 0"
                                                         : nullptr;
        if (problem)
            return "field " + std::to_string(field) + " holds " + EscapedText(text, 20) + ", " + problem;
    }
    std::string refused = CheckRow(row).message;
    // The full stop is dropped so that all reasons end alike and can be set into a longer
    // sentence.
    if (!refused.empty() && refused.back() == '.')
        refused.pop_back();
    return refused;
}

std::string SectionLibrary::ContentProblem() const
{
    return rowCount > 0 ? std::string() : std::string("holds no section");
}

namespace {

// A field of a row: its kind and its index among the cells of that kind.
struct RowField {
    int kind = 0;
    std::size_t index = 0;
};

std::vector<RowField> RowFields(const std::vector<int>& order)
{
    std::vector<RowField> fields;
    std::size_t texts = 0, reals = 0, ints = 0;
    // The first entry is the number of fields and the kinds follow. A list of 4, text, real, real,
    // whole number gives text 0, real 0, real 1, whole number 0. The second loop test guards
    // against a count larger than the list.
    const int n = order.empty() ? 0 : order[0];
    for (int k = 1; k <= n && k < static_cast<int>(order.size()); ++k) {
        const int kind = order[static_cast<std::size_t>(k)];
        if (kind == FieldText)
            fields.push_back({kind, texts++});
        else if (kind == FieldReal)
            fields.push_back({kind, reals++});
        else if (kind == FieldInt)
            fields.push_back({kind, ints++});
    }
    return fields;
}

} // namespace

std::optional<Qelalkio> SectionLibrary::ParseLine(const std::string& line) const
{
    // A separate one-row table with the same columns and separator does the parsing, so neither
    // the library's rows nor its active row change.
    Qelvektori scratch(1, 1);
    scratch.SetColumns(TextCount(), IntCount(), RealCount());
    scratch.separator = separator;
    if (scratch.AddRowFromText(line) <= 0 || scratch.rowCount != 1)
        return std::nullopt;
    return *scratch.Row(0);
}

std::string SectionLibrary::FieldOf(const Qelalkio& row, int field) const
{
    const std::vector<RowField> fields = RowFields(FieldOrder());
    if (field < 1 || field > static_cast<int>(fields.size()))
        return "";
    const RowField& f = fields[static_cast<std::size_t>(field - 1)];
    if (f.kind == FieldText) {
        const auto* t = f.index < row.texts.size() ? &row.texts[f.index] : nullptr;
        return (t && *t) ? Trim(**t) : std::string();
    }
    if (f.kind == FieldInt)
        return std::to_string(f.index < row.ints.size() ? row.ints[f.index] : 0);
    const double v = f.index < row.reals.size() ? row.reals[f.index] : 0.0;
    // A real with no decimals set is written with 3; a negative setting asks for scientific form.
    const int decimals = f.index < realDecimals.size() ? realDecimals[f.index] : 3;
    return decimals < 0 ? num::scientific(v) : num::fixed(v, decimals);
}

int SectionLibrary::FirstDifferentField(const Qelalkio& a, const Qelalkio& b) const
{
    const std::vector<RowField> fields = RowFields(FieldOrder());
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // Whether the library offers the row is no part of its section.
        if (fields[k].kind == FieldInt && fields[k].index == SectionInt::Visible)
            continue;
        const int field = static_cast<int>(k) + 1;
        // Comparing the written text ignores differences a saved line cannot hold: at 3 decimals,
        // 240.0001 and 240 are the same height here but differ in FindRow.
        if (FieldOf(a, field) != FieldOf(b, field))
            return field;
    }
    return 0;
}

int SectionLibrary::FindSaved(const std::string& name, const std::string& savedLine) const
{
    // An unreadable saved line skips the search and leaves the choice to the name alone.
    if (const std::optional<Qelalkio> saved = ParseLine(savedLine))
        for (int i = 0; i < rowCount; ++i) {
            const char* t = GetText(i, SectionText::Name);
            if (t && name == t && SameSection(*saved, *Row(i)))
                return i;
        }
    return FindByName(name);
}

int SectionLibrary::CountByName(const std::string& name) const
{
    int count = 0;
    for (int i = 0; i < rowCount; ++i) {
        const char* t = GetText(i, SectionText::Name);
        // Counts exact names, note included, so names that only look alike in the lists
        // (RowOfName) are not counted together.
        count += t && name == t ? 1 : 0;
    }
    return count;
}

bool SectionLibrary::SameSection(const Qelalkio& a, const Qelalkio& b) const
{
    return FirstDifferentField(a, b) == 0;
}
