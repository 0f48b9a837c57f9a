// Project lists. A project is a folder holding the project file
// "project.prj" (site and client texts of the project); the user's list of
// projects, the active project and two personal settings live in the project
// list file "projects.dat" of the data folder. Both are group files without
// comment stripping, and both are always written through a temporary file
// and a rename, so that a file is never left half written.
#pragma once

#include "CSVTiedosto.h"

#include <set>
#include <string>

// The active project's project file: group 1 row 1 the site text, group 2
// row 1 the client text (" " for an empty text), group 11 only in a newly
// created file, group 999 the end marker.
class ProjektiVektori : public CSVTiedosto {
public:
    static constexpr const char* ProjectFileName = "project.prj";

    ProjektiVektori();

    // Empty groups 1, 2, 11 and 999; the file name becomes "?" so that a
    // save without a path writes nothing.
    void Reset();

    // Makes the new, empty project file path (groups 1, 2, 11, 999): a new
    // object is saved there, and only once it is written does this object
    // become that project (its lines and its name). Returns 0, or -1 when
    // it cannot be written; this object is then as it was, and errno tells
    // why.
    int Create(const std::string& path);
    // Create for folder/project.prj.
    int CreateInFolder(const std::string& folder);

    // Rewrites the project file with the project's site and client texts:
    // only when the file name is longer than 3 characters and that file
    // exists. Returns 0 when written, 1 when there was nothing to write to,
    // -1 when the write failed (the old file is then whole).
    int WriteProjectTexts(const std::string& site, const std::string& client);

    // The texts that a new member model takes over from the loaded project
    // file: row 1 of group 1 and of group 2, each only when present and not
    // empty (a stored blank counts as a text). Outputs are left alone
    // otherwise; nothing is given while no project file is loaded.
    void TextsForNewModel(std::string& site, std::string& client) const;
};

// The project list: group 1 row 1 the active project's file ("?" for none),
// group 11 every known project file once, group 999 the end marker, group 5
// the personal settings as int declarations ("P502", "P382").
class LuodutProjektitVektori : public CSVTiedosto {
public:
    static constexpr const char* ListFileName = "projects.dat";
    static constexpr const char* NoProject = "?";

    LuodutProjektitVektori();

    // With makeActive, first SetActiveProject(path); then appends path to
    // group 11 (created when missing) unless a row equals it exactly.
    void AddProject(const std::string& path, int makeActive);
    // Makes path the active project (row 1 of group 1, created when missing).
    void SetActiveProject(const std::string& path);
    // Row 1 of group 1, or "?" when there is none.
    std::string ActiveProject() const;
    // Removes path from group 11; a later merged save does not bring it back.
    // Returns true when a row was removed.
    bool RemoveProject(const std::string& path);

    // A personal setting of group 5 ("P502", "P382"): true and the value
    // when declared.
    bool ReadSetting(const std::string& name, int& value) const;
    // Stores a personal setting as "int name = value" in group 5 (added at
    // the end of the file the first time).
    void WriteSetting(const std::string& name, int value);

    // Saves the list to path, first taking in what another running copy of
    // the program saved there since: projects of group 11 that this list
    // lacks (and did not remove) and settings it does not declare. The
    // active project and this list's own settings win. A list that then
    // holds just the lines of the file is not written again. Returns 0, or
    // -1 when the file cannot be written (the old file is then whole; errno
    // and filewriter::lastFailure tell why) or is there but cannot be read
    // (it is then left as it is; textfile::lastReadFailure tells why, and
    // notRead, when given, is set).
    int SaveMerged(const std::string& path, bool* notRead = nullptr);

private:
    std::set<std::string> removed_;
};
