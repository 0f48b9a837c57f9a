// One command file of the report scripts: a group file whose group 1 holds
// the file's settings ("name;value" rows), with an include group, a
// declaration group and command groups.
//
// Settings the report generator reads:
//   "101" debug log on (1), main file only
//   "102" step limit of a run, main file only
//   "308" number of the include group (100 when absent)
//   "305" number of the declaration group (101 when absent)
//   "309" comments: 0 keeps the lines as written, "//" included; any other
//         value or none strips them. Meant for data files such as the
//         filled printout template, whose user texts may hold "//".
#pragma once

#include "CommandText.h"
#include "ReportVariables.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace folivex {

class CalcCmdsCSV {
public:
    static constexpr int SettingDebug = 101;
    static constexpr int SettingStepLimit = 102;
    static constexpr int SettingIncludeGroup = 308;
    static constexpr int SettingDeclarationGroup = 305;
    static constexpr int SettingKeepComments = 309;
    // The text of a row that is not there.
    static constexpr const char* NoText = "NO TEXT";

    CalcCmdsCSV();

    // Loads the file (deciphered, comments stripped unless the file's own
    // setting 309 is 0), rebuilds the settings from group 1 and keeps the
    // alias. Returns 0, or -1 when the file cannot be read (the slot is
    // then empty, with the default settings; textfile::lastReadFailure
    // tells why). The file is read once and held as one block of text
    // (CommandText).
    int Load(const std::string& path, const std::string& alias);

    // The setting named by the number: 0 when absent or a text, else the
    // floor of its number held to the int range.
    int GetSettingInt(int number) const;

    const MuuttujaVektori& Settings() const { return settings; }
    int IncludeGroup() const { return GetSettingInt(SettingIncludeGroup); }
    int DeclarationGroup() const { return GetSettingInt(SettingDeclarationGroup); }

    // Lines and rows as CSVTiedosto gives them for the same lines: rows
    // counted from 1 after the group's last header, row 0 the header, rows
    // past the group's end the lines that follow; a group of 0 or less
    // addresses the lines of the whole file (row r is line r).
    int LineCount() const { return text_.LineCount(); }
    // Line index (0-based) in range.
    std::string_view Line(int index) const;
    bool HasGroup(int group) const { return text_.FindGroup(group) != nullptr; }
    int GetRowCount(int group) const;
    // The row, or "NO TEXT" when the group is missing or the row lies
    // outside the file. The view lasts until the row is set or the file
    // loaded again.
    std::string_view Row(int group, int row) const;
    std::string GetRow(int group, int row) const { return std::string(Row(group, row)); }
    // Overwrites an existing row in memory (the file stays as it is);
    // returns its line index or -1. Groups and row counts stay those the
    // file was loaded with, also where the new text is a header.
    int SetRow(int group, int row, const std::string& text);
    // The path of the file loaded last ("" before the first).
    const std::string& FileName() const { return fileName_; }

    MuuttujaVektori settings;
    int parentIndex = -1;  // slot of the file whose include group named this one
    int fileIndex = -1;    // this slot's own index
    std::string alias = "?";

private:
    void ReadSettings();
    // The line index of a row, or -1 outside the file.
    int LineIndex(int group, int row) const;

    CommandText text_;
    // Rows set since the load, by line index.
    std::unordered_map<int, std::string> changed_;
    std::string fileName_;
};

} // namespace folivex
