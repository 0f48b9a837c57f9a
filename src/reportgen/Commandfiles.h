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

#include "CSVTiedosto.h"
#include "ReportVariables.h"

#include <string>

namespace folivex {

class CalcCmdsCSV : public CSVTiedosto {
public:
    static constexpr int SettingDebug = 101;
    static constexpr int SettingStepLimit = 102;
    static constexpr int SettingIncludeGroup = 308;
    static constexpr int SettingDeclarationGroup = 305;
    static constexpr int SettingKeepComments = 309;

    CalcCmdsCSV();

    // Loads the file (deciphered, comments stripped unless the file's own
    // setting 309 is 0), rebuilds the settings from group 1 and keeps the
    // alias. Returns the group file's load result: 0, or -1 when the file
    // cannot be read (the slot is then empty, with the default settings).
    int Load(const std::string& path, const std::string& alias);

    // The setting named by the number: 0 when absent or a text, else the
    // floor of its number held to the int range.
    int GetSettingInt(int number) const;

    const MuuttujaVektori& Settings() const { return settings; }
    int IncludeGroup() const { return GetSettingInt(SettingIncludeGroup); }
    int DeclarationGroup() const { return GetSettingInt(SettingDeclarationGroup); }

    MuuttujaVektori settings;
    int parentIndex = -1;  // slot of the file whose include group named this one
    int fileIndex = -1;    // this slot's own index
    std::string alias = "?";

private:
    void ReadSettings();
};

} // namespace folivex
