/*
 * Keeps a chain of live watches per thread, innermost first, and records in each of them the rows
 * a reader asked for and could not get or could not read. AddFileRow hands a row's text to the
 * table and turns the returned code into a note. FileRows keeps the parsed cells of a whole group
 * and adds them again, notes included, while the file, its revision and the table's layout stay
 * the same. Sentence words a note for people. Watches have to end in the reverse order of their
 * creation, since each puts back the chain head it found.
 */
#include "DataReads.h"

#include "CSVTiedosto.h"
#include "Qelvektori.h"
#include "TextParsing.h"

#include <algorithm>

namespace datareads {

namespace {

// Head of this thread's chain, linked through outer_; null means that nothing is noted.
thread_local Watch* innermost = nullptr;

// A damaged file can miss thousands of rows; the first ones tell enough.
constexpr std::size_t MostNoted = 64;

} // namespace

Watch::Watch() : outer_(innermost)
{
    innermost = this;
}

Watch::~Watch()
{
    innermost = outer_;
}

const MissedRow* Watch::FirstIn(const std::string& folder) const
{
    if (folder.empty())
        return nullptr;
    // The character after the folder must be a separator, so "data" matches "data/a.csv" but not
    // "data2/a.csv". The folder is therefore given without a trailing separator.
    for (const auto& m : missed_)
        if (m.file.size() > folder.size() && m.file.compare(0, folder.size(), folder) == 0 &&
            (m.file[folder.size()] == '/' || m.file[folder.size()] == '\\'))
            return &m;
    return nullptr;
}

bool Watching()
{
    return innermost != nullptr;
}

void Note(const MissedRow& row)
{
    if (row.file.empty())
        return;
    // Each watch checks its own list, so a row already known to an inner watch can still be new to
    // an outer one.
    for (Watch* w = innermost; w; w = w->outer_) {
        // A full list counts as knowing every row: the loop below stops at its first entry and
        // nothing is added. The comparison leaves out what and held, so the first note of a row is
        // the one that stays.
        bool known = w->missed_.size() >= MostNoted;
        for (const auto& m : w->missed_)
            if (known || (m.group == row.group && m.row == row.row && m.file == row.file)) {
                known = true;
                break;
            }
        if (!known)
            w->missed_.push_back(row);
    }
}

void NoteMissedRow(const std::string& file, int group, int row, const char* what)
{
    // Tested here so that no strings are built for a note when no watch lives.
    if (innermost)
        Note({file, group, row, what ? what : "", false});
}

void NoteBadRow(const std::string& file, int group, int row, const char* problem)
{
    if (innermost)
        Note({file, group, row, problem ? problem : "", true});
}

namespace {

// Notes a row that AddRowFromText did not add whole (added is what it
// returned).
void NoteUnreadRow(const CSVTiedosto& file, int group, int row, const char* what, int added)
{
    if (added == 1 || !innermost)
        return;
    // The text continues "group 401 row 7 is" in Sentence: what "a load combination row" with
    // FieldMissing gives "not a load combination row (a field is empty or missing)". A code
    // without a reason of its own gets no bracket.
    const std::string problem = std::string("not ") + (what && *what ? what : "a row the program can read") +
                                (added == Qelvektori::NulInLine ? " (it holds a NUL byte)"
                                 : added == FieldMissing        ? " (a field is empty or missing)"
                                 : added == FieldNotNumber      ? " (a number field holds no number in range)"
                                 : added == FieldNotWhole       ? " (a whole-number field holds a fraction)"
                                                                : "");
    NoteBadRow(file.FileName(), group, row, problem.c_str());
}

} // namespace

int AddFileRow(Qelvektori& table, const CSVTiedosto& file, int group, int row, const char* what)
{
    // Noted before GetRow, whose own note of the same row carries no what and is then dropped as a
    // duplicate. The text is still added, so the caller gets the table's code, and the early
    // return keeps the row from also being noted as bad. For a group of 0 or below the row is a
    // line, so the group's count is not asked.
    if (group > 0 && file.GetRowCount(group) < row) {
        NoteMissedRow(file.FileName(), group, row, what);
        return table.AddRowFromText(file.GetRow(group, row));
    }
    const int added = table.AddRowFromText(file.GetRow(group, row));
    NoteUnreadRow(file, group, row, what, added);
    return added;
}

void FileRows::AddTo(Qelvektori& table, const CSVTiedosto& file, int group, const char* what)
{
    const int rows = file.GetRowCount(group);
    // A negative count would become a huge size_t, so it is taken as 0.
    const std::size_t nt = static_cast<std::size_t>(std::max(table.TextCount(), 0));
    const std::size_t nr = static_cast<std::size_t>(std::max(table.RealCount(), 0));
    const std::size_t ni = static_cast<std::size_t>(std::max(table.IntCount(), 0));
    // The kept cells stand for the file only while all of this agrees: another separator, field
    // order or column count would read the same text into other cells.
    const bool same = file_ == &file && revision_ == file.Revision() && group_ == group &&
                      added_.size() == static_cast<std::size_t>(rows) && separator_ == table.separator &&
                      fieldOrder_ == table.FieldOrder() && textCount_ == table.TextCount() &&
                      realCount_ == table.RealCount() && intCount_ == table.IntCount();
    if (same) {
        // added_ has an entry for every row, also for those that gave no cells, so k + 1 is the
        // row number.
        for (std::size_t k = 0; k < added_.size(); ++k)
            NoteUnreadRow(file, group, static_cast<int>(k) + 1, what, added_[k]);
        // What a read of the group's first row notes of the group itself
        // (a header the file repeats) is noted as when the rows were parsed.
        if (rows > 0 && innermost)
            file.GetRow(group, 1);
        // The rows as they were parsed: together when each goes after the
        // rows before it, else each where AddRow puts it.
        if (!table.AppendRows(texts_.data(), reals_.data(), ints_.data(), rows_)) {
            std::vector<const char*> texts(nt);
            // The cells lie row after row: with nt = 2, text 1 of the third added row (k = 2) is
            // texts_[5].
            for (std::size_t k = 0; k < static_cast<std::size_t>(rows_); ++k) {
                for (std::size_t c = 0; c < nt; ++c)
                    texts[c] = texts_[k * nt + c].c_str();
                table.AddRow(texts, CellValues<double>(reals_.data() + k * nr),
                             CellValues<int>(ints_.data() + k * ni));
            }
        }
        return;
    }
    // Set again only at the very end, so an exception on the way leaves nothing that a later call
    // would take for a match.
    file_ = nullptr;
    added_.clear();
    rows_ = 0;
    texts_.clear();
    reals_.clear();
    ints_.clear();
    // Kept only when every row lies inside its group (its read notes nothing
    // but what the parse gives) and the parse alone tells whether a row is
    // added (AddRow refuses nothing).
    bool keep = rows > 0;
    for (int r = 1; r <= rows; ++r) {
        // Once keep is false it stays false; the remaining rows still go into the table but are no
        // longer stored.
        keep = keep && file.FindRow(group, r) != nullptr;
        const int added = AddFileRow(table, file, group, r, what);
        if (!keep)
            continue;
        added_.push_back(added);
        if (added == 0) {
            keep = false;
        } else if (added == 1) {
            // The cells are read back from where the table put the row. Each row must have exactly
            // nt, nr and ni cells, or the offsets of all later rows would be shifted.
            const Qelalkio* row = table.Row(table.LastAddedRow());
            keep = row && row->texts.size() == nt && row->reals.size() == nr && row->ints.size() == ni;
            for (std::size_t c = 0; keep && c < nt; ++c) {
                // A text cell without a value cannot be told from an empty string in texts_, so it
                // ends the keeping.
                keep = row->texts[c].has_value();
                texts_.push_back(keep ? *row->texts[c] : std::string());
            }
            if (keep) {
                reals_.insert(reals_.end(), row->reals.begin(), row->reals.end());
                ints_.insert(ints_.end(), row->ints.begin(), row->ints.end());
                ++rows_;
            }
        }
    }
    // file_ is still null here, so the next call parses the group again.
    if (!keep) {
        added_.clear();
        rows_ = 0;
        texts_.clear();
        reals_.clear();
        ints_.clear();
        return;
    }
    file_ = &file;
    revision_ = file.Revision();
    group_ = group;
    separator_ = table.separator;
    fieldOrder_ = table.FieldOrder();
    textCount_ = table.TextCount();
    realCount_ = table.RealCount();
    intCount_ = table.IntCount();
}

std::string Sentence(const MissedRow& m)
{
    std::string place = m.group > 0 ? "group " + std::to_string(m.group) + " row " + std::to_string(m.row)
                                    : "line " + std::to_string(m.row);
    // What a damaged row names (a formula's name) is shown escaped.
    if (m.held)
        return place + " is " + (m.what.empty() ? std::string("not what the program reads there") : EscapedBytes(m.what));
    if (!m.what.empty())
        place += " (" + EscapedBytes(m.what) + ")";
    return place + " is missing";
}

} // namespace datareads
