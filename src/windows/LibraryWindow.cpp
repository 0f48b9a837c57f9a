/*
 * Edits a private copy of a section library behind a check list, then carries it to the library
 * file and from there to the project's table. Add, change, delete and merge work on the copy and
 * rebuild items from it. Ticks live in items until StoreCheckMarks puts them into the rows, so
 * those edits store them before the list is rebuilt. The changed flag marks work that WriteCopy
 * has still to write. CloseQuery writes and then rereads the project's table, while Cancel rereads
 * it without writing.
 */
#include "LibraryWindow.h"

#include "QELPUU_data.h"
#include "SectionLibraries.h"
#include "WindowText.h"
#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

LibraryWindow::LibraryWindow(QELPUU_data& project, int mode, platform::Dialogs* dialogs)
    : project_(project), dialogs_(windows::DialogsOr(dialogs)), mode_(mode)
{
}

LibraryWindow::~LibraryWindow() = default;

const LibraryWindow::Messages& LibraryWindow::Texts() const
{
    // Static, so that the returned reference outlives the call.
    static const Messages texts;
    return texts;
}

std::string LibraryWindow::Text(int group, int row) const
{
    return windows::Text(project_, group, row);
}

void LibraryWindow::SetLibraryButtonReason(bool enabled, int rows, bool superuserOnly)
{
    // A single library is tested before the superuser rule: with rows 1 and superuserOnly true the
    // reason is row 5, not row 6.
    if (enabled)
        libraryButtonReason.clear();
    else if (rows == 1)
        libraryButtonReason = Text(656, 5);
    else if (superuserOnly)
        libraryButtonReason = Text(656, 6);
    else
        libraryButtonReason.clear();
}

void LibraryWindow::Say(TextRef text, const std::string& caption, platform::Icon icon, int, int)
{
    dialogs_.Inform(caption, Text(text.group, text.row), icon);
}

bool LibraryWindow::FileExists(const std::string& path) const
{
    // With the error code given, a path that cannot be queried counts as no file instead of
    // throwing. A path of three characters or fewer, such as "C:\", is refused too.
    std::error_code ec;
    return path.size() > 3 && std::filesystem::is_regular_file(path, ec);
}

std::string LibraryWindow::SafeName(std::string name)
{
    // Replaced before the trimming, so that a ';' at either end goes as well: ";A;" becomes " A "
    // and then "A".
    std::replace(name.begin(), name.end(), ';', ' ');
    // Blanks and tabs at either end are shown by no list: a name is stored
    // as it is shown.
    return windows::GroupFileRow(windows::Trimmed(name));
}

std::string LibraryWindow::ListName(int row) const
{
    const char* text = Copy().GetText(row, SectionText::Name);
    return SectionLibrary::ShownName(text ? text : "");
}

void LibraryWindow::FillList()
{
    SectionLibrary& copy = Copy();
    items.clear();
    for (int r = 0; r < copy.rowCount; ++r)
        items.push_back({ListName(r), copy.GetInt(r, SectionInt::Visible) == 1});
    // Rows may have gone or been read anew since activeRow was set. In an empty copy activeRow is
    // left alone and only the list position becomes -1.
    if (copy.rowCount > 0 && (copy.activeRow < 0 || copy.activeRow >= copy.rowCount))
        copy.activeRow = 0;
    selectedPosition = copy.rowCount > 0 ? copy.activeRow : -1;
}

void LibraryWindow::SelectRow(int position)
{
    // A position outside the rows, -1 included, keeps the present selection instead of clearing
    // it.
    if (position >= 0 && position < Copy().rowCount) {
        Copy().activeRow = position;
        selectedPosition = position;
    }
}

void LibraryWindow::CheckRow(int position, bool checked)
{
    if (position >= 0 && position < static_cast<int>(items.size())) {
        // The mark goes into the list only; the row's own flag follows at the next
        // StoreCheckMarks.
        items[static_cast<std::size_t>(position)].checked = checked;
        changed = true;
    }
}

void LibraryWindow::StoreCheckMarks()
{
    SectionLibrary& copy = Copy();
    // Item r belongs to row r, so this has to run before rows are added or deleted; afterwards the
    // marks would land on other rows. The second bound covers a list shorter than the table.
    for (int r = 0; r < copy.rowCount && r < static_cast<int>(items.size()); ++r) {
        const Qelalkio* row = copy.Row(r);
        (void)row;
        // SetRow takes the texts, reals and integers of a row together, so the present cells are
        // collected first and only the Visible one is altered.
        std::vector<int> ints;
        for (int i = 0; i < copy.IntCount(); ++i)
            ints.push_back(copy.GetInt(r, i));
        if (ints.size() > static_cast<std::size_t>(SectionInt::Visible))
            ints[SectionInt::Visible] = items[static_cast<std::size_t>(r)].checked ? 1 : 0;
        std::vector<double> reals;
        for (int i = 0; i < copy.RealCount(); ++i)
            reals.push_back(copy.GetReal(r, i));
        std::vector<std::string> texts;
        std::vector<const char*> textPtrs;
        for (int i = 0; i < copy.TextCount(); ++i)
            texts.push_back(copy.GetText(r, i) ? copy.GetText(r, i) : "");
        // The pointers are taken once texts is full: a growing vector may move its strings and
        // leave earlier c_str() pointers dangling.
        for (const auto& t : texts)
            textPtrs.push_back(t.c_str());
        copy.SetRow(r, textPtrs, reals, ints);
    }
}

void LibraryWindow::CheckAll()
{
    // The first item decides for the whole list: marks on, off, off become all off, and off, on,
    // on become all on.
    const bool state = items.empty() || !items.front().checked;
    for (auto& item : items)
        item.checked = state;
    StoreCheckMarks();
    changed = true;
}

bool LibraryWindow::NameRefused(const std::string& name, int exceptRow)
{
    // Judged by the name as the list would show it, so one that shows as nothing is refused even
    // when it holds characters.
    if (SectionLibrary::ShownName(name).empty()) {
        Say(Texts().emptyName, Text(400, 1), platform::Icon::Warning);
        return true;
    }
    // With exceptRow -1 no row is passed over; ChangeSection gives the selected row so that a
    // section may keep its own name.
    const int found = Copy().RowOfName(name, exceptRow);
    if (found >= 0) {
        const Messages& m = Texts();
        // A vocabulary group too short for the duplicate text falls back to the row number of the
        // empty-name text in that same group: with the default messages, row 1 of group 492
        // instead of row 2.
        const bool hasSecond = project_.vocabulary.GetRowCount(m.duplicateName.group) >= m.duplicateName.row;
        dialogs_.Inform(name, Text(m.duplicateName.group, hasSecond ? m.duplicateName.row : m.emptyName.row),
                        platform::Icon::Warning);
        return true;
    }
    return false;
}

bool LibraryWindow::AddSection(const std::string& typed, const std::vector<int>& ints, const std::vector<double>& reals)
{
    const std::string name = SafeName(typed);
    if (NameRefused(name, -1))
        return false;
    // FillList below rebuilds the items from the rows, so marks not stored by now would be lost.
    StoreCheckMarks();
    std::vector<int> cells = ints;
    // Pads a short list with zeros so that the Visible cell exists before it is set.
    if (cells.size() <= static_cast<std::size_t>(SectionInt::Visible))
        cells.resize(SectionInt::Visible + 1, 0);
    cells[SectionInt::Visible] = 1;
    const char* texts[] = {name.c_str()};
    const int at = Copy().AddRow(texts, reals, cells);
    if (at < 0)
        return false;
    Copy().activeRow = at;
    changed = true;
    FillList();
    return true;
}

bool LibraryWindow::ChangeSection(const std::string& typed, std::vector<int> ints, const std::vector<double>& reals)
{
    SectionLibrary& copy = Copy();
    const int selected = selectedPosition;
    if (selected < 0 || selected >= copy.rowCount)
        return false;
    const std::string name = SafeName(typed);
    if (NameRefused(name, selected))
        return false;
    // Done after the name check and before the deletion: a refused name leaves the row untouched,
    // and the mark read below is the one now shown in the list.
    StoreCheckMarks();
    if (ints.size() <= static_cast<std::size_t>(SectionInt::Visible))
        ints.resize(SectionInt::Visible + 1, 0);
    ints[SectionInt::Visible] = copy.GetInt(selected, SectionInt::Visible);
    // The new row goes in through AddRow instead of overwriting the old one, so its index may
    // differ from selected; the active row therefore follows the returned index.
    copy.DeleteRow(selected);
    const char* texts[] = {name.c_str()};
    const int at = copy.AddRow(texts, reals, ints);
    copy.activeRow = at >= 0 ? at : 0;
    changed = true;
    FillList();
    return true;
}

bool LibraryWindow::DeleteSection()
{
    SectionLibrary& copy = Copy();
    if (copy.rowCount <= 1) {
        dialogs_.Inform(Text(400, 2), Text(Texts().lastRow.group, Texts().lastRow.row), platform::Icon::Information);
        return false;
    }
    const int selected = selectedPosition;
    if (selected < 0 || selected >= copy.rowCount)
        return false;
    StoreCheckMarks();
    copy.DeleteRow(selected);
    // The row above becomes active: deleting row 3 selects row 2, and deleting row 0 selects the
    // new row 0.
    copy.activeRow = selected > 0 ? selected - 1 : 0;
    changed = true;
    FillList();
    return true;
}

bool LibraryWindow::WriteCopy(bool quiet)
{
    StoreCheckMarks();
    // Cleared first, so that an error left by an earlier call is not given as the reason for this
    // failure. It is saved right after the write, before the message building can change it.
    errno = 0;
    if (const int written = Copy().WriteFile(libraryPath_.c_str()); written != 0) {
        const int error = errno;
        // Why, so that the user can mend it: the row that the library's
        // reader would refuse, a library left without a section, or the
        // writer's reason (a file made read-only, the system's refusal).
        const std::string why = written == -4                                   ? ": its " + Copy().WriteError() + "."
                                : written == -5                                 ? ": " + Copy().WriteError() + "."
                                : written == -3 && !Copy().WriteError().empty() ? ": " + Copy().WriteError()
                                : written == -3                                 ? "."
                                                                                : ": " + windows::WriteFailureReason(error);
        // Kept for a quiet call too, since CloseQuery puts the reason into its own question.
        writeFailure_ = why;
        if (!quiet)
            dialogs_.Inform(Text(400, 1), "The library " + libraryPath_ + " could not be written" + why +
                                              " The file is as it was.",
                            platform::Icon::Warning);
        return false;
    }
    // Reached only after a successful write, so a failed one leaves the edits pending.
    changed = false;
    return true;
}

void LibraryWindow::ChangeSortOrder(int order)
{
    SectionLibrary& copy = Copy();
    // The reread below replaces the copy's rows, so pending edits must reach the file first. If
    // they cannot, the order stays as it was.
    if (changed && libraryPath_.size() > 3 && !WriteCopy())
        return;
    StoreCheckMarks();
    // Held as a string of its own, because the row it comes from is replaced by the reread.
    const char* current = copy.GetText(selectedPosition, SectionText::Name);
    const std::string name = current ? current : "";
    SetSortOrder(copy, order);
    if (SectionLibrary* table = ProjectTable())
        SetSortOrder(*table, order);
    // Without a file there is nothing to reread: the copy keeps its rows and the changed flag
    // stays as it is.
    if (FileExists(libraryPath_)) {
        copy.ReadFile(libraryPath_, 1);
        const int found = copy.FindByName(name);
        copy.activeRow = found >= 0 ? found : 0;
        changed = false;
    }
    FillList();
}

bool LibraryWindow::OpenLibrary(const std::string& path)
{
    // Five characters is the shortest path taken, as in "a.r04".
    if (path.size() < 5)
        return false;
    if (changed && libraryPath_.size() > 3 && !WriteCopy())
        return false;
    SectionLibrary& copy = Copy();
    // Only where nothing is at the name is a new library begun; anything
    // else there (a named pipe, a folder, a file too large) is read aside
    // below and told.
    if (path.size() > 3 && textfile::readProblemAt(path).missing()) {
        copy.Clear();
        copy.AddRowFromText(NewLibraryRow());
        copy.activeRow = 0;
        // Set before WriteCopy, which writes to this path.
        libraryPath_ = path;
        if (!WriteCopy())
            return false;
        FillList();
        LibraryReplaced();
        return true;
    }
    // The library already open is not read again, though its pending edits were written above.
    if (path == libraryPath_)
        return false;
    // A file that cannot be read is told, and the library being edited
    // stays (read aside first, so that nothing of it is lost).
    {
        const std::unique_ptr<SectionLibrary> read = NewTable();
        if (read->ReadFile(path, 1) == -1 && !read->UnreadReason().empty()) {
            dialogs_.Inform(Text(400, 1),
                            "The library cannot be opened: " + read->UnreadReason() + " The library stays as it is.",
                            platform::Icon::Warning);
            return false;
        }
    }
    copy.ReadFile(path, 1);
    copy.activeRow = 0;
    libraryPath_ = path;
    changed = false;
    FillList();
    // Called once path, rows and list agree, so that an override sees the new library.
    LibraryReplaced();
    return true;
}

bool LibraryWindow::AcceptsMergedRow(const SectionLibrary&, int) const
{
    return true;
}

LibraryWindow::MergeCount LibraryWindow::MergeLibrary(const std::string& path)
{
    MergeCount count;
    if (path.size() <= 3)
        return count;
    // A file that is there but is not read (a named pipe, a folder, a link
    // to a device, too large, not permitted) is told; nothing at the name
    // adds nothing, without a word.
    std::unique_ptr<SectionLibrary> from = NewTable();
    if (from->ReadFile(path, 1) == -1) {
        if (!from->UnreadReason().empty())
            dialogs_.Inform(Text(400, 1), "Nothing is added: " + from->UnreadReason(), platform::Icon::Warning);
        return count;
    }
    // The list is rebuilt from the rows at the end, so the present marks are stored before the new
    // rows join.
    StoreCheckMarks();
    SectionLibrary& copy = Copy();
    for (int r = 0; r < from->rowCount; ++r) {
        const char* text = from->GetText(r, SectionText::Name);
        const std::string name = text ? text : "";
        // A merged name is stored with 'x' for '*', so both spellings are looked up: "100*50" is
        // refused when "100x50" is already there.
        std::string crossed = name;
        std::replace(crossed.begin(), crossed.end(), '*', 'x');
        std::string line;
        // Rows added earlier in this loop are found too. A file with A, B and A again, both new
        // and acceptable, gives 2 added and 1 not added.
        if (copy.RowOfName(name) < 0 && copy.RowOfName(crossed) < 0 && AcceptsMergedRow(*from, r) &&
            from->FormatRow(r, &line) > 0) {
            // Only the first field, the name, is altered; a '*' in later fields stays. The min
            // covers a line without a separator, where find gives npos.
            const std::size_t end = std::min(line.find(copy.separator), line.size());
            std::replace(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(end), '*', 'x');
            if (copy.AddRowFromText(line) == 1) {
                ++count.added;
                changed = true;
                continue;
            }
        }
        // Reached by each row that did not join, whatever the reason, so the two counts add up to
        // the rows read.
        ++count.notAdded;
    }
    FillList();
    dialogs_.Inform(Text(400, 2),
                    std::to_string(count.added) + Text(656, 3) + "\n" + std::to_string(count.notAdded) + Text(656, 4),
                    platform::Icon::Information);
    return count;
}

std::string LibraryWindow::DefaultCopyPath(const std::string& path)
{
    return ::DefaultCopyPath(path);
}

bool LibraryWindow::DefaultCopyExists() const
{
    return FileExists(DefaultCopyPath(libraryPath_));
}

bool LibraryWindow::RestoreDefault()
{
    if (libraryPath_.size() < 4 || !DefaultCopyExists())
        return false;
    // The restore copy is read aside first, by the library's own rules
    // (which the start-up check holds it to): one that does not read whole,
    // a section of no usable size included, or that holds no section, is
    // told and the copy being edited stays as it is.
    const std::string path = DefaultCopyPath(libraryPath_);
    const std::unique_ptr<SectionLibrary> read = NewTable();
    read->ReadFile(path, 1);
    std::string problem;
    if (read->ReadIncomplete())
        problem = read->ReadError().empty() ? path + " could not be read whole." : read->ReadError() + ".";
    else if (const std::string empty = read->ContentProblem(); !empty.empty())
        problem = path + " " + empty + ".";
    if (!problem.empty()) {
        dialogs_.Inform(Text(400, 1), "The library cannot be restored from its copy: " + problem +
                                          " The library stays as it is.",
                        platform::Icon::Warning);
        return false;
    }
    SectionLibrary& copy = Copy();
    copy.ReadFile(path, 1);
    copy.activeRow = 0;
    // libraryPath_ still names the library, whose file does not hold the restored rows until the
    // next WriteCopy.
    changed = true;
    FillList();
    LibraryReplaced();
    return true;
}

bool LibraryWindow::CloseQuery()
{
    SectionLibrary& copy = Copy();
    // Looks at the items, not the rows, because the latest marks may not be stored yet.
    const bool anyTicked = std::any_of(items.begin(), items.end(), [](const ListItem& i) { return i.checked; });
    if (copy.rowCount > 0 && !anyTicked) {
        dialogs_.Inform(Text(400, 1), Text(Texts().nothingTicked.group, Texts().nothingTicked.row),
                        platform::Icon::Information);
        return false;
    }
    if (copy.rowCount == 0)
        return true;  // nothing to write or renew: the project's table keeps what it had
    // Written quietly, so that a failure brings one question and not a warning before it. A yes
    // returns without renewing the project's table.
    if (changed && libraryPath_.size() > 3 && !WriteCopy(true))
        return dialogs_.Ask(Text(400, 1),
                            "The library " + libraryPath_ + " could not be written" + writeFailure_ +
                                " Close the window all the same? The library file and what "
                                "it offers to the design stay as they were; the changes made here are lost.",
                            false);
    RenewProjectTable();
    return true;
}

void LibraryWindow::Cancel()
{
    // Keeps a later CloseQuery from writing; the rows of the copy itself are not put back.
    changed = false;
    RenewProjectTable();
}

void LibraryWindow::RenewProjectTable()
{
    SectionLibrary* table = ProjectTable();
    const std::string file = table ? RenewalFile(*table) : std::string();
    if (!table || !FileExists(file))
        return;
    // The selection is remembered by name, since the reread, the new order or the filter may give
    // the section another index.
    const char* active = table->HasSection() ? table->GetText(table->activeRow, SectionText::Name) : nullptr;
    const std::string name = active ? active : "";
    // Set before the reading, as ChangeSortOrder does for the copy.
    SetSortOrder(*table, SortOrderOf(Copy()));
    table->ReadFile(file, 1);
    FilterProjectTable(*table);
    // Looked up after the filter, so that the index holds for the rows that remain. A section no
    // longer there gives way to row 0, or to -1 in an empty table.
    const int found = name.empty() ? -1 : table->FindByName(name);
    table->activeRow = found >= 0 ? found : (table->rowCount > 0 ? 0 : -1);
}

void LibraryWindow::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, HelpDocument());
}
