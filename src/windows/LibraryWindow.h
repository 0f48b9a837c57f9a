// What the section, slab and glued-profile library windows share: a private
// copy of one library table shown as a check list (a mark offers the section
// on the design page), add, change and delete with the name rules, check or
// uncheck all, the sort order, opening another library file, merging one
// into the copy, restoring the shipped default copy (".bu4") and, on
// closing, writing the copy back and renewing the project's own table.
// Each window names its copy, the project's table, its messages and what a
// row may hold; the widgets live in qt/.
#pragma once

#include "Platform.h"
#include "SectionLibrary.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QELPUU_data;

class LibraryWindow {
public:
    // A vocabulary text: group and row.
    struct TextRef { int group = 0, row = 0; };
    // The message texts of a window.
    struct Messages {
        TextRef emptyName{492, 1};
        TextRef duplicateName{492, 2};
        TextRef lastRow{491, 1};
        TextRef nothingTicked{651, 9};
    };

    LibraryWindow(QELPUU_data& project, int mode, platform::Dialogs* dialogs);
    virtual ~LibraryWindow();
    LibraryWindow(const LibraryWindow&) = delete;
    LibraryWindow& operator=(const LibraryWindow&) = delete;

    int Mode() const { return mode_; }

    // The list: one item per row of the copy, checked when the row is offered.
    struct ListItem { std::string name; bool checked = false; };
    std::vector<ListItem> items;
    int selectedPosition = -1;

    // Set by every edit, mark, merge and restore; cleared when the copy is
    // written or replaced by a read.
    bool changed = false;

    // Why the library button is disabled ("" while it is enabled): the only
    // library of its kind, or one that only the superuser changes.
    std::string libraryButtonReason;
    // The reason for a library button disabled with `rows` libraries of the
    // kind listed; superuserOnly when more than one would need that mode.
    void SetLibraryButtonReason(bool enabled, int rows, bool superuserOnly);

    // The copy's rows into the list; an active row outside the rows becomes 0.
    void FillList();
    // The list's selection becomes the copy's active row.
    void SelectRow(int position);
    void CheckRow(int position, bool checked);
    // Every list mark into the visible flag of its row.
    void StoreCheckMarks();
    // All checked, or all unchecked when the first item is checked.
    void CheckAll();

    // Adds a row (name, integers, reals). False after the message when the
    // name is empty or exists. The row is offered and becomes the active row.
    bool AddSection(const std::string& name, const std::vector<int>& ints, const std::vector<double>& reals);
    // Replaces the selected row; its own name is allowed and its mark kept.
    bool ChangeSection(const std::string& name, std::vector<int> ints, const std::vector<double>& reals);
    // Deletes the selected row; the last row is never deleted.
    bool DeleteSection();

    // Writes pending edits, gives copy and project table the order, reads
    // the file again and keeps the selected section (by name).
    void ChangeSortOrder(int order);

    // Opens another library: a missing file becomes a new library holding
    // NewLibraryRow(). False when nothing was opened.
    bool OpenLibrary(const std::string& path);
    // Merges the rows of the file; added and refused counts, after the
    // message that gives both.
    struct MergeCount { int added = 0, notAdded = 0; };
    MergeCount MergeLibrary(const std::string& path);
    // Loads the default copy under the library's own name.
    bool RestoreDefault();
    // The ".bu4" copy of a library path ("" when the path is too short).
    static std::string DefaultCopyPath(const std::string& path);
    bool DefaultCopyExists() const;

    // True when the window may close: something is ticked (or the library is
    // empty) and a changed copy was written; then the project's table is
    // renewed. False after a message otherwise. A copy that cannot be
    // written asks, naming the file, whether to close all the same: yes
    // closes with the file and the project's table as they were (the
    // window closes without its changes, as Cancel does), no keeps it open.
    bool CloseQuery();
    // Cancel (and Escape or the close box): the changes not written yet are
    // dropped and the library file stays as it is. The project's table is
    // read again from its file all the same, since a sort order changed or
    // another library opened meanwhile has written the copy there.
    void Cancel();

    // Opens the window's help document (row of vocabulary group 406).
    void HELPbuttonClick();
    virtual int HelpDocument() const = 0;

    // The file the copy edits ("" when none).
    const std::string& LibraryPath() const { return libraryPath_; }

    // The name a list item shows for row r.
    virtual std::string ListName(int row) const;
    // A typed name made safe for the library file: ';' becomes a blank, and
    // the blanks and tabs at either end go.
    static std::string SafeName(std::string name);

    // Chooses a predefined library of vocabulary group 41 + list kind:
    // returns the chosen row (path then holds its file) or 0/-1. The main
    // window installs the database choice window; without it nothing is
    // chosen.
    std::function<int(int listKind, int preselectedRow, std::string& path)> chooseDatabase;

protected:
    virtual SectionLibrary& Copy() = 0;
    const SectionLibrary& Copy() const { return const_cast<LibraryWindow*>(this)->Copy(); }
    // The project's table of this window's library (null when none).
    virtual SectionLibrary* ProjectTable() = 0;
    virtual int SortOrderOf(const SectionLibrary& table) const = 0;
    virtual void SetSortOrder(SectionLibrary& table, int order) = 0;
    virtual void FilterProjectTable(SectionLibrary& table) { table.ApplyFilter(); }
    // The file the project's table is read from on closing: its own file,
    // or (windows that move the project to the library they edit) the copy's.
    virtual std::string RenewalFile(SectionLibrary& table) const { return table.FileName(); }
    // A fresh empty table of the copy's kind (for merging).
    virtual std::unique_ptr<SectionLibrary> NewTable() const = 0;
    // True when a merged row may join the copy (limits, kind).
    virtual bool AcceptsMergedRow(const SectionLibrary& from, int row) const;
    // The single row of a new library file.
    virtual std::string NewLibraryRow() const = 0;
    // Called after the copy was replaced by a read (open, restore).
    virtual void LibraryReplaced() {}
    virtual const Messages& Texts() const;

    // Writes the copy to its file; false after a message naming the file
    // (none when quiet).
    bool WriteCopy(bool quiet = false);
    bool FileExists(const std::string& path) const;
    std::string Text(int group, int row) const;
    void Say(TextRef text, const std::string& caption, platform::Icon icon, int captionGroup = 400, int captionRow = 1);

    QELPUU_data& project_;
    platform::Dialogs& dialogs_;
    int mode_;
    std::string libraryPath_;
    // Why the last WriteCopy wrote nothing, as ": <reason>." to follow
    // "could not be written" (".": no reason known).
    std::string writeFailure_;

private:
    bool NameRefused(const std::string& name, int exceptRow);
    // Reads the project's table again from its file, its order the copy's,
    // keeping its selected section by name.
    void RenewProjectTable();
};
