// Common ground of the section libraries: a library is a row table whose
// rows are the sections the user can choose for a member, kept in the
// library's own sort order. This class holds the settings that every library
// shares (active row, size limits and modes), the size tests of the filter,
// the lookup by name and the loading of a library file from the data folder.
// The four library classes add their column layouts, sort keys and extras.
#pragma once

#include "Qelvektori.h"
#include "RowCheck.h"

#include <optional>
#include <string>
#include <vector>

// Full path of a library file named by name, looked for in the data folder
// only: any folder part of name is dropped, so a name taken from a project
// file can never point outside the data folder. "" when there is no such
// file (or no data folder, or name has no file part).
std::string DataFolderLibraryPath(const std::string& dataFolder, const std::string& name);
// The path a reader of the library opens: the file as DataFolderLibraryPath
// finds it, else the name's place in the data folder, so that the reader
// tells what lies there instead (nothing, a folder, a named pipe, ...); ""
// when there is no folder or no file name.
std::string DataFolderLibraryToRead(const std::string& dataFolder, const std::string& name);

// Columns that every section library shares; each library names the rest.
struct SectionText {
    static constexpr int Name = 0;
};
struct SectionInt {
    static constexpr int Type = 0;     // type or kind, compared by the type filters
    static constexpr int Visible = 1;  // 0 hidden (dropped by the filter), else offered
};
struct SectionReal {
    static constexpr int Width = 0;   // the width the filter and the sort test [mm]
    static constexpr int Height = 1;  // total height [mm]
};

class SectionLibrary : public Qelvektori {
public:
    SectionLibrary(int capacity, int growthStep);

    // Index of the first row whose name equals name exactly (case-sensitive),
    // -1 when none.
    int FindByName(const std::string& name) const;
    // The name of a section as the lists and the design page show it: its
    // text before a '&' (what follows is the section's note), without the
    // blanks and tabs at either end, which no list shows.
    static std::string ShownName(const std::string& name);
    // The first row but exceptRow whose name is shown as name is
    // (ShownName: blanks and tabs at either end and a note aside); -1 when
    // none. One name, one section: the library windows
    // and job 201 add no row of a name that a row of the library holds.
    int RowOfName(const std::string& name, int exceptRow = -1) const;

    // True when the active row names a row of the library. An empty library
    // has no section: callers must test this before reading the active row.
    bool HasSection() const { return activeRow >= 0 && activeRow < rowCount; }

    // Prunes the library to the rows that fit the current limits: hidden rows
    // always go; when at least one visible row fits, every row that does not
    // fit goes too, otherwise all visible rows stay. An active row that no
    // longer exists becomes -1 (no section).
    void ApplyFilter();
    // Reads the library file at path again and filters it, as every rebuild
    // of the model does: the rows of the file and the rows kept for the
    // session of that file (RestoreRow), fileFlag 1. The active section is
    // held by what it is, not by its row number: the row that holds the
    // same cells again, else the first row of its name, else the first row
    // (-1 for an empty library). A library that still holds what the same
    // read and filter left last time, of the same unchanged file with the
    // same filter settings, is left as it is; one modified in memory since
    // is always read again. Returns what ReadFile returns.
    int Reload(const std::string& path);
    // The name of the section that the last Reload could not give again
    // though it fits the library's limits (the library file no longer holds
    // it as it was); "" when the reload kept the section, had none, or the
    // limits left it out.
    const std::string& LostSection() const { return lostSection_; }

    // Hides every row of type t (integer 0; 0 = every type) by clearing its
    // visible flag (integer 1).
    void HideType(int type);

    // Adds a row given as a library line (surplus fields are ignored).
    // Returns the new row's index, or the negative parser code (nothing is
    // added then). The library file is not touched: the row is held in
    // memory for the session, added again by every Reload of the file the
    // library holds now, until ForgetSessionRows; the library counts as
    // modified until then.
    int RestoreRow(const std::string& line);
    // Keeps row r for the session as RestoreRow keeps the rows it adds.
    void KeepInSession(int row);
    // Drops the rows kept for the session; the next Reload gives the rows
    // of the library file alone.
    void ForgetSessionRows();

    // Writes the library file (see Qelvektori::WriteFile: through a temporary
    // file, and never over a file whose read stopped early). Clears the
    // modified flag when written. Returns what WriteFile returns.
    int SaveLibrary(const char* path);

    // Loads the library the way a project reset does: the file name is taken
    // in the data folder (the file the library last read wins when it still
    // exists); a missing file gives the built-in row, an existing file is read
    // and filtered. The library is emptied first. The active row becomes 0
    // when the library holds rows, else -1. Returns 1 when the built-in row
    // was taken, else the code of the read: 0, or the negative code of the
    // first bad line (the rows before it stay). ReadIncomplete() tells when
    // the read stopped early (bad line or line limit); such a library is
    // never written back over its file.
    int LoadFromDataFolder(const std::string& dataFolder, const std::string& name,
                           const std::string& builtInRow);

    // A library line (a row as an input file saves it) parsed with the
    // library's columns; nothing when the line is no row of them.
    std::optional<Qelalkio> ParseLine(const std::string& line) const;
    // The row of the name that holds the section the saved line gives
    // (SameSection), else the first row of the name (FindByName); -1 when
    // none. Where a library was given several rows of one name, a member
    // saved with one of them has that one again.
    int FindSaved(const std::string& name, const std::string& savedLine) const;
    // How many rows have that very name (FindByName's rule).
    int CountByName(const std::string& name) const;
    // Whether two rows of the library hold the same section: the same
    // texts (blanks around them aside) and whole numbers (the visible flag
    // aside), and the same reals to the decimals a saved row keeps of them.
    bool SameSection(const Qelalkio& a, const Qelalkio& b) const;
    // The first field of a row (1-based, as the line gives the fields) in
    // which two rows differ by SameSection; 0 when none does.
    int FirstDifferentField(const Qelalkio& a, const Qelalkio& b) const;
    // Field `field` (1-based) of a row as a saved line writes it.
    std::string FieldOf(const Qelalkio& row, int field) const;

    // The check of a section row (RowCheck.h): its width and height (reals
    // 0 and 1 in every library) are finite, above 0 and at most
    // MaxSectionDimension.
    static RowCheck CheckRow(const Qelalkio& row);

    // The longest line of a section library (bytes): far beyond any row
    // (a name and at most 30 numbers of at most 20 characters).
    static constexpr std::size_t MaxLineBytes = 4096;
    // The row of a section library file, one rule for its reader, the
    // start-up check and every writer (job 201, the library windows): a line
    // of at most MaxLineBytes whose fields after the name that are numbers
    // are finite, not negative and at most MaxDataValue, and whose row
    // passes CheckRow. "" when the line is such a row, else why not.
    std::string LineProblem(const std::string& line, const Qelalkio& row) const override;
    // A section library holds one section at least (a hidden one too):
    // "holds no section" when it holds none. The start-up check refuses a
    // data folder whose library holds none, and no writer (job 201, the
    // library windows) leaves a library so.
    std::string ContentProblem() const override;

    // Settings read by the filter and the sort order (set by the model
    // generator, the library windows and the section choice).
    int activeRow = -1;
    int heightMode = 1;         // 1 equal to the limit, 2 between minimum and limit
    double heightLimit = 240.0; // 0 or less: no height test
    double minimumHeight = 0.0;
    double minimumWidth = 0.0;
    int widthMode = 0;
    double widthLimit = 0.0;
    // 1 when the rows came from the library file, 0 when the built-in row was
    // taken (meaningful for the slab and glued libraries).
    int fileFlag = 1;
    // Set while the library holds rows its file does not (rows kept for
    // the session, which every Reload adds again); cleared by a load, a
    // save, or a Reload once no row is kept for the session.
    bool modified = false;

protected:
    // The width that the width test compares (real 0 unless a library
    // measures something else).
    virtual double FilterWidth(const Qelalkio& row) const;
    // Tests beyond height and width (type, third dimension, angle).
    virtual bool ExtraFits(const Qelalkio& row) const;
    // Appends every setting the filter reads (Fits, FilterWidth and
    // ExtraFits): a library whose settings are the same as at its last
    // Reload is filtered the same way. A library with settings of its own
    // appends them after those of its base.
    virtual void AppendFilterSettings(std::vector<double>& settings) const;

    bool Fits(const Qelalkio& row) const;
    // Adds a library line at its sorted place; returns that index or the
    // negative parser code. An active row at or after the place moves with
    // its section.
    int AddLine(const std::string& line);
    // Insert position of the profile and I-joist libraries: by type
    // (integer 0); within a type, sort mode 1 by width then height, mode 2
    // by height then width, any other mode after the type's rows. Rows of
    // equal keys keep their order of arrival.
    int TypeSortedPosition(const Qelalkio& row, int sortMode) const;
    // Rewrites integer column of a row in range.
    void SetInt(int row, int column, int value);

private:
    // A row kept for the session and the library file it belongs to.
    struct SessionRow {
        std::string path;
        Qelalkio row;
    };
    // The index of the row whose cells are those of row (texts, whole
    // numbers and reals alike), -1 when none.
    int FindRow(const Qelalkio& row) const;
    // Adds a copy of row at its sorted place; its index, or -1.
    int AddCopy(const Qelalkio& row);

    std::vector<double> filterSettings_;  // Reload's, kept for the next
    std::vector<SessionRow> sessionRows_;
    std::string lostSection_;
};
