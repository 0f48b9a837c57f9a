/*
 * Keeps two kinds of grouped text file: a project file with its site and client texts, and a list
 * of projects with the active one and named settings. Both load through ReadUsersGroupFile, which
 * replaces the object's content only after the file has passed the check. The list is edited in
 * memory and written by SaveMerged, which first takes in what the file on disk has gained. The set
 * removed_ ties these steps together: RemoveProject fills it, and SaveMerged consults it so that a
 * removed project does not come back from the disk.
 */
#include "ProjektiVektori.h"

#include "Declarations.h"
#include "TextParsing.h"
#include "textfile.h"

#include <cerrno>
#include <utility>
#include <vector>

namespace {

// Groups of the project file; the end group closes the project list as well.
const int kSiteGroup = 1;
const int kClientGroup = 2;
const int kNewFileGroup = 11;
const int kEndGroup = 999;

// Groups of the project list. Group numbers 1 and 11 mean something else here than in the project
// file.
const int kActiveGroup = 1;
const int kProjectsGroup = 11;
const int kSettingsGroup = 5;

// A project text as the row that holds it (CSVTiedosto::TextRow).
std::string textRow(const std::string& text)
{
    return CSVTiedosto::TextRow(text.empty() ? std::string(" ") : text);
}

} // namespace

namespace {

// Reads a user's group file into file, by UsersGroupFileProblem's rule.
int ReadUsersGroupFile(CSVTiedosto& file, const std::string& path, const std::string& kind)
{
    // Read into an object of its own, so that a failed read or refused content leaves the caller's
    // rows as they were.
    CSVTiedosto read;
    if (read.LoadFromFile(path) != 0)
        return -1;
    const std::string problem = UsersGroupFileProblem(read.Lines(), kind);
    if (!problem.empty())
        return textfile::refuseContent(problem);
    // Assigned through the base class reference, so what a derived class adds, such as removed_,
    // is not replaced by a load.
    file = std::move(read);
    return 0;
}

constexpr const char* ListKind = "project list";
constexpr const char* ProjectFileKind = "project file";

} // namespace

// ---- project file ----

ProjektiVektori::ProjektiVektori() = default;

int ProjektiVektori::LoadFromFile(const std::string& path)
{
    return ReadUsersGroupFile(*this, path, ProjectFileKind);
}

void ProjektiVektori::Reset()
{
    Clear();
    // A name this short counts as no file in WriteProjectTexts and TextsForNewModel, so neither
    // acts on a project that was only reset.
    SetFileName("?");
    AddGroup(kSiteGroup);
    AddGroup(kClientGroup);
    AddGroup(kNewFileGroup);
    AddGroup(kEndGroup);
}

int ProjektiVektori::Create(const std::string& path)
{
    int saved = 0;
    int error = 0;
    {
        // Built and saved aside: when the save fails, this object keeps the project it had.
        ProjektiVektori made;
        made.Reset();
        saved = made.SaveToFile(path.c_str());
        // Taken right after the save, because the move and the destruction of made may change
        // errno; it is put back for the caller once made is gone.
        error = errno;
        if (saved == 0)
            *this = std::move(made);
    }
    errno = error;
    return saved == 0 ? 0 : -1;
}

int ProjektiVektori::CreateInFolder(const std::string& folder)
{
    return Create(textfile::join(folder, ProjectFileName));
}

int ProjektiVektori::WriteProjectTexts(const std::string& site, const std::string& client)
{
    const std::string path = FileName();
    // 1 tells the caller that there is no project file to write to, and the rows in memory are
    // still untouched then.
    if (path.size() <= 3 || !textfile::exists(path))
        return 1;
    // The content is built anew from the two texts, so rows of other groups are not carried over.
    Clear();
    AddGroup(kSiteGroup);
    AddRow(kSiteGroup, textRow(site));
    AddGroup(kClientGroup);
    AddRow(kClientGroup, textRow(client));
    AddGroup(kEndGroup);
    return SaveToFile(nullptr);
}

void ProjektiVektori::TextsForNewModel(std::string& site, std::string& client) const
{
    if (FileName().size() <= 3)
        return;
    // A missing or empty row leaves the caller's text as it is, so a default set before the call
    // stays.
    if (GetRowCount(kSiteGroup) >= 1 && !GetRow(kSiteGroup, 1).empty())
        site = RowText(GetRow(kSiteGroup, 1));
    if (GetRowCount(kClientGroup) >= 1 && !GetRow(kClientGroup, 1).empty())
        client = RowText(GetRow(kClientGroup, 1));
}

// ---- project list ----

LuodutProjektitVektori::LuodutProjektitVektori()
{
    AddGroup(kActiveGroup);
    AddGroup(kProjectsGroup);
    AddGroup(kEndGroup);
}

std::string UsersGroupFileProblem(const std::vector<std::string>& lines, const std::string& kind, bool commentLines)
{
    std::string problem = LinesNotText(lines);
    if (!problem.empty())
        return problem;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        int group = 0;
        if (CSVTiedosto::ParseHeader(lines[n], group))
            break;
        if (commentLines && IsCommentLine(lines[n]))
            continue;
        if (!TrimView(lines[n]).empty())
            return "line " + std::to_string(n + 1) + " " + EscapedText(lines[n], 40) +
                   " stands before the first group header, where every " + kind + " begins with one" +
                   (commentLines ? " (after its comment lines)" : "");
    }
    return "";
}

std::string LuodutProjektitVektori::ProjectNameProblem(const std::string& path)
{
    // A path is stored as a bare row, so it has to be a text that one line can keep.
    return LineKeepProblem(path);
}

int LuodutProjektitVektori::LoadFromFile(const std::string& path)
{
    return ReadUsersGroupFile(*this, path, ListKind);
}

bool LuodutProjektitVektori::SetActiveProject(const std::string& path)
{
    if (!ProjectNameProblem(path).empty())
        return false;
    // A loaded list need not have the groups that the constructor adds.
    if (!HasGroup(kActiveGroup))
        AddGroup(kActiveGroup);
    // The active project is row 1 of its group, so an existing row is replaced; an appended one
    // would not be read by ActiveProject.
    if (GetRowCount(kActiveGroup) == 0)
        AddRow(kActiveGroup, path);
    else
        ReplaceLine(kActiveGroup, 1, path);
    return true;
}

std::string LuodutProjektitVektori::ActiveProject() const
{
    if (GetRowCount(kActiveGroup) == 0)
        return NoProject;
    return GetRow(kActiveGroup, 1);
}

bool LuodutProjektitVektori::AddProject(const std::string& path, int makeActive)
{
    if (!ProjectNameProblem(path).empty())
        return false;
    // Done before the search for the path, so that a project already listed still becomes active.
    // The result needs no check, as the path has just passed the same rule.
    if (makeActive)
        SetActiveProject(path);
    if (!HasGroup(kProjectsGroup))
        AddGroup(kProjectsGroup);
    const int n = GetRowCount(kProjectsGroup);
    for (int r = 1; r <= n; ++r)
        if (GetRow(kProjectsGroup, r) == path)
            return true;
    AddRow(kProjectsGroup, path);
    // A project added again is no longer held back in SaveMerged.
    removed_.erase(path);
    return true;
}

bool LuodutProjektitVektori::RemoveProject(const std::string& path)
{
    bool found = false;
    // Goes from the last row up to the first, so that deleting does not shift rows still to be
    // compared, and takes out every row with this path.
    for (int r = GetRowCount(kProjectsGroup); r >= 1; --r) {
        if (GetRow(kProjectsGroup, r) == path) {
            DeleteRow(kProjectsGroup, r);
            found = true;
        }
    }
    // Noted even when the list has no such row: the file on disk may hold the project, and
    // SaveMerged would otherwise bring it in.
    removed_.insert(path);
    return found;
}

bool LuodutProjektitVektori::ReadSetting(const std::string& name, int& value) const
{
    int v = 0;
    // value is written only when the setting is found, so the caller can preset a default.
    if (FindVariable(*this, kSettingsGroup, name, nullptr, &v, nullptr) != 1)
        return false;
    value = v;
    return true;
}

void LuodutProjektitVektori::WriteSetting(const std::string& name, int value)
{
    WriteVariable(*this, kSettingsGroup, DeclInt, name, std::to_string(value));
}

int LuodutProjektitVektori::SaveMerged(const std::string& path, bool* notRead)
{
    if (notRead)
        *notRead = false;
    CSVTiedosto onDisk;
    // The test below asks for the last read failure, so no other file may be read between the two.
    const bool read = ReadUsersGroupFile(onDisk, path, ListKind) == 0;
    // A list that is there but was not read (past the bound, not
    // permitted, content that is no project list) is never replaced by
    // one that lacks what it holds.
    if (!read && !textfile::lastReadFailure().missing()) {
        if (notRead)
            *notRead = true;
        return -1;
    }
    if (read) {
        // projects added elsewhere
        const int n = onDisk.GetRowCount(kProjectsGroup);
        for (int r = 1; r <= n; ++r) {
            const std::string project = onDisk.GetRow(kProjectsGroup, r);
            // With A in this list, A, B and C on disk and B removed, the result is A and C. The 0
            // keeps this list's own active project; the one on disk is not taken over.
            if (!project.empty() && removed_.count(project) == 0)
                AddProject(project, 0);
        }
        // settings stored elsewhere that this list does not declare
        const int m = onDisk.GetRowCount(kSettingsGroup);
        for (int r = 1; r <= m; ++r) {
            std::string name, valueText;
            int integer = 0;
            const int kind = ParseVariableDeclaration(onDisk.GetRow(kSettingsGroup, r), &name, &valueText,
                                                      &integer, nullptr);
            // A setting declared in both places keeps this list's value. One taken over keeps the
            // kind it was declared with.
            if (kind != DeclNone && !HasVariable(*this, kSettingsGroup, name))
                WriteVariable(*this, kSettingsGroup, kind, name, valueText);
        }
    }
    // A list that holds just what the file holds is not written again: the
    // file keeps its times (which the start-up check's kept verdict is tied
    // to), and a folder that cannot be written is no failure.
    if (read && cipherFlag == 0 && onDisk.Lines() == Lines()) {
        // No save runs on this path, so the file name is set here.
        SetFileName(path);
        return 0;
    }
    // Also reached when the file is missing, which creates it. removed_ is not emptied, so later
    // merges still hold those projects back.
    return SaveToFile(path.c_str());
}
