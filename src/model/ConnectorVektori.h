// Joist hangers and similar connectors that carry the member at its
// supports. One class serves two roles: as a hanger library it holds the
// connectors of one hanger library file ("*.h04"); as the candidate table it
// holds, for every support of the member, the connectors offered there with
// their utilisation, and marks the one chosen per support.
//
// Row (1 text, 15 integers, 20 reals): name; integer 3 type number,
// integer 4 support number (1-based, first sort key), integer 5 selected
// flag, integers 6, 7, 9 1-based indexes into the library file's document,
// picture and type-text groups, integer 8 -1 for candidates added by
// AddCandidate, integer 10 selection filter; real 11 sort key of mode 3,
// real 17 utilisation in percent (below 100 fits). The other cells are
// carried unchanged.
//
// Library file: a group file, comments stripped on load (its comment lines
// are kept and a save writes them at its head); group 2 maker's
// database flag, 11 document names, 12 picture names, 14 type texts, 21 the
// connector rows "name;i0;...;i14;r0;...;r19" (reals 0-8 "%.0f", 9-19
// "%.2f" when that form holds the value, else all its digits). Groups other than 21 are saved back as they were loaded.
#pragma once

#include "CSVTiedosto.h"
#include "Qelvektori.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Columns of a connector row (1 text, 15 integers, 20 reals); the cells not
// named here are carried unchanged.
struct ConnectorText {
    static constexpr int Name = 0;
};
struct ConnectorInt {
    static constexpr int Family = 0;      // 1 or 2: the filter's choices 1-5 or 6-10 select it
    static constexpr int Type = 3;        // type number: sort mode 2 and the type filter
    static constexpr int Support = 4;     // support number (1-based), the first sort key
    static constexpr int Selected = 5;    // 1 the chosen candidate of its support
    static constexpr int Document = 6;    // 1-based row of the library file's group 11, 0 none
    static constexpr int Picture = 7;     // 1-based row of group 12, 0 none
    static constexpr int Origin = 8;      // -1 for candidates added by AddCandidate
    static constexpr int TypeText = 9;    // 1-based row of group 14, 0 none; selection filter B
    static constexpr int Filter = 10;     // selection filter A; 0 or less matches any
    static constexpr int Stiffener = 11;  // 1 with a stiffener
};
struct ConnectorReal {
    static constexpr int BearingWidth = 8;  // [mm]
    // Characteristic capacities of the hanger [kN]: uplift, downwards and
    // horizontal.
    static constexpr int UpliftCapacity = 9;
    static constexpr int DownwardCapacity = 10;
    static constexpr int HorizontalCapacity = 16;
    static constexpr int SortKey = 11;      // sort key of sort mode 3
    static constexpr int Utilisation = 17;  // [%]; below 100 fits
    static constexpr int HangerUtilisation = 18;  // [%] of the hanger itself
    static constexpr int SeatUtilisation = 19;    // [%] of the member seated in it
};

class ConnectorVektori : public Qelvektori {
public:
    // LoadLibrary: the file does not exist, cannot be read or is no hanger
    // library.
    static constexpr int FileMissing = -10;
    static constexpr int RowGroup = 21;
    // What a hanger library file is called in messages.
    static constexpr const char* LibraryKind = "hanger library";

    ConnectorVektori(int capacity, int growthStep);

    // By support number; within a support sort mode 1 by utilisation, 2 by
    // type number, 3 by real 11, any other mode after the support's rows.
    // Equal values keep their order of arrival.
    int InsertPosition(const Qelalkio& row) const override;
    // Deletes every row; the current row becomes -1.
    int Clear() override;

    // Loads a hanger library file and replaces the rows with those of its
    // group 21, in file order (each at its sorted place). A row that
    // LibraryRowProblem refuses is left out and noted in SkippedRows; the
    // others are still added. Returns the result of the last row (1, or a
    // negative code for a row left out), 0 when group 21 is empty, or
    // FileMissing (the table, the library file and SkippedRows are then left
    // as they were; textfile::lastReadFailure tells why): for a file that
    // cannot be read, and for one whose content LibraryFileProblem refuses
    // (ReadProblem::NotText), which is then never written over either.
    // NotTaken tells both, and a row left out.
    int LoadLibrary(const std::string& path);
    // Why lines (a file's, deciphered, comments and all) are no hanger
    // library, as a clause; "" when they are one. The one rule of a user's
    // group file (UsersGroupFileProblem: no NUL byte, nothing but blank and
    // comment lines before the first group header) and at least one group
    // header: an empty file, random bytes or another program's file are no
    // library to read or to write a hanger into.
    static std::string LibraryFileProblem(const std::vector<std::string>& lines);
    // Why the last LoadLibrary did not take its file whole, as a sentence
    // naming the file: the file not read (textfile::notReadSentence), or
    // its first row left out (SkippedRowText) and how many more; "" when
    // every row was taken, or nothing is at the name.
    const std::string& NotTaken() const { return notTaken_; }

    // The one rule of a hanger row, which the reader (LoadLibrary), the
    // writer (SaveLibrary) and the start-up check of the data folder share:
    // why a row of group 21, as LibraryRowText gives it, is no hanger the
    // program can read; "" when it is one. Refused are a row of fewer than
    // the 36 fields (a name, 15 whole numbers and 20 numbers; fields past
    // them are not read), an empty name, and a number field that is empty,
    // no finite number (a number cut short, "nan"), beyond any value of a
    // hanger, or below 0 where no value is: only the angles (reals 4, 5, 14
    // and 15) and the horizontal capacity (real 16, below 0 when not given)
    // may be. A number in an integer field reads rounded down.
    std::string LibraryRowProblem(const std::string& row) const;
    // A row of group 21 as the reader takes it: its trailing blanks, tabs
    // and carriage returns dropped (a comment cut from the end of a row
    // leaves its blanks behind); "" for a blank line, which is no hanger.
    static std::string LibraryRowText(const std::string& row);
    // A row of group 21 that the last LoadLibrary left out: its number in
    // the group (from 1, blank lines counted), its text and why.
    struct SkippedRow {
        int row = 0;
        int line = 0;  // its line in the file (from 1; a cipher header is line 1)
        std::string text;
        std::string problem;
    };
    const std::vector<SkippedRow>& SkippedRows() const { return skipped_; }
    // A row left out as every message tells it: "line 12 (group 21 row 3,
    // hanger "H 46") is not a hanger row the program can read: <problem>".
    std::string SkippedRowText(const SkippedRow& row) const;
    // Why the last SaveLibrary wrote nothing, naming the row; "" after a
    // write, or when the system refused it.
    const std::string& SaveError() const { return saveError_; }
    // Loads the library file of that name from the data folder only (a
    // folder part of name is ignored, so a name from a project file cannot
    // reach other files). FileMissing when it is not there.
    int LoadFromDataFolder(const std::string& dataFolder, const std::string& name);
    // Holds no library: no rows and an empty library file, as a slot is
    // before any library is loaded into it.
    void Unload();
    // Writes the rows into group 21 of the library file (created at the end
    // when missing), keeping the other groups and the file's comment lines
    // (at its head, as every library save keeps them), and saves it to path
    // (enciphered when it was loaded enciphered) through a temporary file.
    // Returns 0, or -1 when the file cannot be written (the old file is then
    // whole). What it writes LoadLibrary reads: nothing is written (-1,
    // SaveError says why) when a row's line is refused by LibraryRowProblem,
    // or over the file of the last LoadLibrary while rows of it were left
    // out, which the write would lose, or when a row holds a byte that is
    // no UTF-8 text or a control character but tab (FirstUnreadableByte),
    // which the start-up check refuses in every library of the data folder,
    // or, for a library the data folder's files name (named), when it would
    // hold no hanger (NamedLibraryProblem).
    int SaveLibrary(const std::string& path, bool named = false);
    // A hanger library that the data folder's files name
    // (NamedHangerLibraries) holds one hanger at least: "holds no hanger in
    // group 21" when this one holds none, else "". The start-up check
    // refuses a data folder whose named library holds none, and SaveLibrary
    // writes no such library.
    std::string NamedLibraryProblem() const;
    // The line of a row as group 21 holds it; "" for a row out of range.
    std::string FormatLibraryRow(int row) const;

    int CountForSupport(int support) const;
    // First row of the support, -1 when none.
    int FirstForSupport(int support) const;
    // The selected row of the support, -1 when none.
    int SelectedForSupport(int support) const;
    bool HasSelection() const;

    // Chooses the candidate of a support: every selection of the support is
    // cleared; among the support's rows that match (name without regard to
    // case or "?" for any; type < 0 or equal to integer 3; filter A < 0,
    // equal to integer 10 or integer 10 <= 0; filter B <= 0 or equal to
    // integer 9) the first under 100 % wins, else the last match. Returns
    // the selected row, -1 when nothing matched.
    int SelectCandidate(int support, const std::string& name, int type, int filterA, int filterB);
    // Whether a hanger's name is `name` as a call names hangers and the
    // hanger window shows them: without regard to the case of A-Z, and to
    // blanks and tabs at either end.
    static bool SameName(const char* rowName, const std::string& name);
    // The first row (other than exceptRow) whose hanger has the name
    // (SameName), -1 when none: one name, one hanger.
    int RowOfName(const std::string& name, int exceptRow = -1) const;

    // Adds a selected candidate: integer 3 = i1, 4 = support, 5 = 1, 8 = -1,
    // 9 = i2, 10 = i0; real 8 = r2, 9 = r1, 10 = r0; other cells 0. Returns
    // the new row's index.
    int AddCandidate(int support, const std::string& name, double r0, double r1, double r2, int i0, int i1,
                     int i2);

    CSVTiedosto& LibraryFile() { return *libraryFile_; }
    const CSVTiedosto& LibraryFile() const { return *libraryFile_; }

    // Number (1-based row of the language file's group 12) of the hanger
    // library loaded at reset: the personal setting "P382" of the project
    // list when declared, else numbered setting 382 rounded down when
    // present, else 1.
    static int LibraryNumber(std::optional<double> setting382, std::optional<int> personalP382);

    // A support's hanger-library index (real 3 of its row) as a slot: the
    // value rounded down when it lies within 0..4, else 0 (also for a value
    // that is no number).
    static int LibrarySlot(double index);
    // The library that serves a support with that index: its slot when that
    // library holds hangers, else 0, the library loaded at reset. Which
    // library a window opened last plays no part.
    static int ServingLibrary(double index, const std::array<std::unique_ptr<ConnectorVektori>, 5>& libraries);

    int currentRow = -1;  // the row selected in the hanger window
    int sortMode = 0;     // 0 none, 1 utilisation, 2 type number, 3 real 11
    int busyFlag = 0;     // raised while the supports page rebuilds its tree

private:
    void SetSelected(int row, int value);

    std::unique_ptr<CSVTiedosto> libraryFile_;
    std::vector<SkippedRow> skipped_;
    std::string skippedFile_;  // the file whose rows skipped_ names
    std::string notTaken_;
    std::string saveError_;
};
