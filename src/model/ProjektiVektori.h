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
#include <vector>

// Why lines read from a group file of the user's that the program wrote (a
// project list, a project file) are none ("" when they are one), as a
// clause: a line holding a NUL byte (no name or text the program writes
// holds one: random bytes, another program's binary file), or a line that
// is not blank before the first group header (every such file the program
// wrote begins with one). Bytes that are no UTF-8 text are no problem: a
// name or text is read back as it was written. With commentLines, a file
// whose reader strips its comment lines (a hanger library) may hold them
// (IsCommentLine) before its first header too.
std::string UsersGroupFileProblem(const std::vector<std::string>& lines, const std::string& kind,
                                  bool commentLines = false);

// The active project's project file: group 1 row 1 the site text, group 2
// row 1 the client text (" " for an empty text), each written and read by
// the rule of a text row (CSVTiedosto::TextRow), group 11 only in a newly
// created file, group 999 the end marker.
class ProjektiVektori : public CSVTiedosto {
public:
    static constexpr const char* ProjectFileName = "project.prj";

    ProjektiVektori();

    // Reads the project file (its lines replacing these; it takes the place
    // of the group file's own reader): site and client texts are read as
    // they were written, in whatever bytes. Returns 0, or -1 where the file
    // is not read (textfile::lastReadFailure tells why; this object is then
    // as it was): as every reader refuses a file, or for content that no
    // project file holds (UsersGroupFileProblem).
    int LoadFromFile(const std::string& path);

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

    // Reads the list from path (its lines replacing these; it takes the
    // place of the group file's own reader). A project file is named as it
    // was written, in whatever bytes its folder's name holds
    // (ProjectNameProblem). Returns 0, or -1 where the file is not read
    // (textfile::lastReadFailure tells why; this list is then as it was):
    // as every reader refuses a file (nothing at the name, no regular file,
    // past the bound, not permitted), or for content that no project list
    // holds (UsersGroupFileProblem).
    int LoadFromFile(const std::string& path);
    // Why the project file path cannot be named in the list as it is ("" when
    // it can): a line break or a NUL byte, which a line of the list cannot
    // keep (LineKeepProblem). Any other byte, UTF-8 or not, is kept.
    static std::string ProjectNameProblem(const std::string& path);

    // With makeActive, first SetActiveProject(path); then appends path to
    // group 11 (created when missing) unless a row equals it exactly. A
    // path that ProjectNameProblem refuses is not added (false); the list
    // is then as it was.
    bool AddProject(const std::string& path, int makeActive);
    // Makes path the active project (row 1 of group 1, created when
    // missing); false, the list as it was, for a path ProjectNameProblem
    // refuses.
    bool SetActiveProject(const std::string& path);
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
    // holds just the lines of the file is not written again. The file is
    // read as LoadFromFile reads it. Returns 0, or
    // -1 when the file cannot be written (the old file is then whole; errno
    // and filewriter::lastFailure tell why) or is there but cannot be read
    // (it is then left as it is; textfile::lastReadFailure tells why, and
    // notRead, when given, is set).
    int SaveMerged(const std::string& path, bool* notRead = nullptr);

private:
    std::set<std::string> removed_;
};
