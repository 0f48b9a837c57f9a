// Section-library import and job renumbering of automation calls.
#include "ProjectServices.h"

#include "CallKeys.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "filewriter.h"
#include "numbers.h"
#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

namespace {

// Reads the library file into table; false when the file is missing or the
// read stopped early (writing such a table back would lose rows).
// failure: why a file that was not read at all was not (problem None when
// it was read).
bool readWhole(Qelvektori& table, const std::string& path, textfile::ReadFailure& failure)
{
    failure = {};
    if (path.empty())
        return false;
    if (table.ReadFile(path, 1) != 0) {
        failure = textfile::lastReadFailure();
        return false;
    }
    return !table.ReadIncomplete();
}

std::string NotReadWhole(const Qelvektori& table, const std::string& path, const textfile::ReadFailure& failure)
{
    if (failure.problem != textfile::ReadProblem::None)
        return textfile::notReadSentence(path, "section library", failure) + " It is not changed.";
    const Qelvektori::ReadStop& stop = table.ReadStopped();
    if (stop.line == 0)
        return "The section library \"" + path + "\" is not changed: it could not be read.";
    return "The section library \"" + path + "\" is not changed: its line " + std::to_string(stop.line) +
           (stop.line > table.maxLinesToRead ? std::string() : " (" + EscapedText(stop.text, 40) + ")") +
           " is not a section row: " + stop.reason + ".";
}

// Why a row of the import cannot go into the library ("" when it can): its
// flag, its type and the section it names, by the library's own row rule.
std::string ImportRowProblem(const SectionLibrary& library, int kind, int visible, int type, double width,
                             double height, int addFlag)
{
    if (visible != 0 && visible != 1)
        return "the visible flag is " + std::to_string(visible) + "; it is 1 (offered) or 0 (hidden)";
    if (type < 0)
        return "the type is " + std::to_string(type) + "; no type is below 0";
    if (kind == 2 && addFlag != 0 && type < 1)
        return "the number of plies is " + std::to_string(type) + "; a section added has 1 or more";
    const double sizes[] = {width, height};
    const RowCheck check = SectionLibrary::CheckRow(Qelalkio(0, 2, 0, nullptr, sizes, nullptr));
    if (!check.Usable())
        return "a section's width and height are above 0 and at most " + RowValueText(MaxSectionDimension) +
               " mm, this row has " + RowValueText(width) + " x " + RowValueText(height) + " mm";
    if (kind == 2)
        return library.TextLineProblem(ProfiiliVektori::NewRowLine(visible, std::max(type, 1), width, height));
    return "";
}

// A whole number of the group, read as every number of a call is read:
// "" and value set when it lies in low..high, else why not.
std::string WholeNumberProblem(const std::string& text, double low, double high, int& value)
{
    return callkeys::WholeNumberProblem(text, {low, high, false}, value);
}

// Line 3, the type number: "" and type set, else why the group is refused.
std::string TypeLineProblem(const std::string& text, const std::string& where, int& type)
{
    const std::string problem = WholeNumberProblem(text, 0.0, IntFieldLimit, type);
    if (problem.empty())
        return "";
    return "No section library is changed: line 3" + where + ", the type number, is " + callkeys::Quoted(text) +
           ", which " + problem + "; it is " + callkeys::RangeText({0.0, IntFieldLimit, false}, true, "") +
           " (0: every type).";
}

// Line 4, "delete;hide;add": three flags, each 1 or 0. "" and the flags set,
// else why the group is refused.
std::string FlagLineProblem(const std::string& text, const std::string& where, int flags[3])
{
    static const char* const names[] = {"delete", "hide", "add"};
    const std::vector<std::string> fields = SplitPlain(';', text);
    std::string problem;
    if (fields.size() != 3)
        problem = "it has " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields");
    for (std::size_t i = 0; problem.empty() && i < fields.size(); ++i)
        if (const std::string why = WholeNumberProblem(fields[i], 0.0, 1.0, flags[i]); !why.empty())
            problem = callkeys::FieldRefusal(static_cast<int>(i) + 1, names[i], fields[i], why, "1 or 0");
    if (problem.empty())
        return "";
    return "No section library is changed: line 4" + where + " is " + callkeys::Quoted(text) +
           ", not the three flags \"delete;hide;add\", each 1 or 0: " + problem + ".";
}

// Reads the fields of a section row: the visible flag and the type as
// whole numbers, the sizes as numbers. "" when they read, else why not.
std::string ReadImportRow(const std::string& row, bool withThird, int ints[2], double sizes[3])
{
    std::vector<const char*> names{"visible", "type", "width", "height"};
    if (withThird)
        names.push_back("third height");
    double values[5] = {};
    const std::string problem = callkeys::NumberFieldsProblem(row, names, 2, "a row", values);
    if (problem.empty()) {
        ints[0] = static_cast<int>(values[0]);
        ints[1] = static_cast<int>(values[1]);
        for (std::size_t i = 2; i < names.size(); ++i)
            sizes[i - 2] = values[i];
        return "";
    }
    return problem + "; a row is \"visible;type;width;height" + (withThird ? ";third height" : "") +
           "\" in whole numbers and millimetres";
}

} // namespace

int ImportSectionLibraryFromCall(QELPUU_data& project, int group, std::string* problem,
                                 const std::function<std::string(const std::string& path)>& refuseWrite)
{
    std::string unused;
    std::string& why = problem ? *problem : unused;
    why.clear();
    const std::string where = " of group " + std::to_string(group) + " of the call";
    const CSVTiedosto& call = project.automationCalls;
    const int lines = call.GetRowCount(group);
    if (lines < 4) {
        why = "No section library is changed: group " + std::to_string(group) + " of the call has " +
              std::to_string(lines) + (lines == 1 ? " line" : " lines") +
              ", where the import needs at least 4 (the kind, the material, the type number and "
              "\"delete;hide;add\").";
        return -4;
    }
    // The numbers of lines 1, 3 and 4 read as written, or nothing is read
    // or written.
    int kind = 0;
    if (!WholeNumberProblem(call.GetRow(group, 1), 1.0, 2.0, kind).empty()) {
        why = "No section library is changed: line 1" + where + " is \"" + call.GetRow(group, 1) +
              "\", where the kind is 1 (the I-joist library) or 2 (the profile library of a material).";
        return -1;
    }
    int type = 0;
    int flags[3] = {0, 0, 0};
    if (why = TypeLineProblem(call.GetRow(group, 3), where, type); why.empty())
        why = FlagLineProblem(call.GetRow(group, 4), where, flags);
    if (why.empty() && kind == 1 && (flags[0] != 0 || flags[2] != 0))
        why = "No section library is changed: line 4" + where + " is " + callkeys::Quoted(call.GetRow(group, 4)) +
              ", where the I-joist library's sections are only shown or hidden: its delete and add flags are 0.";
    if (!why.empty())
        return -2;
    const int deleteFlag = flags[0], hideFlag = flags[1], addFlag = flags[2];

    const std::string folder = project.DataFolder();
    std::unique_ptr<SectionLibrary> library;
    std::string path;
    if (kind == 1) {
        path = DataFolderLibraryToRead(folder, project.joists.FileName());
    } else {
        const int material = project.MaterialIndexByName(call.GetRow(group, 2), 2);
        std::string name;
        project.LibraryFileName(name, project.designCodeVersion, material);
        if (name.empty()) {
            why = "No section library is changed: the material \"" + call.GetRow(group, 2) + "\" (line 2" + where +
                  ") has no profile library in the material file.";
            return -1;
        }
        path = DataFolderLibraryToRead(folder, name);
    }
    // A library that the program may not change (one of the installation)
    // is left as it is, before anything is read.
    if (refuseWrite) {
        why = refuseWrite(path);
        if (!why.empty())
            return -5;
    }
    if (kind == 1) {
        auto joists = std::make_unique<I_profVektori>(20, 20);
        if (textfile::ReadFailure failure; !readWhole(*joists, path, failure)) {
            why = NotReadWhole(*joists, path, failure);
            return -1;
        }
        if (hideFlag != 0)
            joists->HideType(type);
        library = std::move(joists);
    } else {
        auto profiles = std::make_unique<ProfiiliVektori>(20, 20);
        if (textfile::ReadFailure failure; !readWhole(*profiles, path, failure)) {
            why = NotReadWhole(*profiles, path, failure);
            return -1;
        }
        if (deleteFlag != 0)
            profiles->DeleteType(type);
        else if (hideFlag != 0)
            profiles->HideType(type);
        library = std::move(profiles);
    }

    // Rows: visible; type; B; H (and H3 for I-joists when line 5 has it).
    // Each is a section row by the library's own rule that the job shows
    // or adds, or nothing is written: the rows refused are named, and the
    // file stays as it was.
    const bool withThird = kind == 1 && CountFields(';', call.GetRow(group, 5)) > 4;
    std::vector<std::string> refused;
    int refusedRows = 0;
    for (int r = 5; r <= lines; ++r) {
        const std::string row = call.GetRow(group, r);
        if (TrimView(row).empty())
            continue;
        int ints[2] = {0, 0};
        double sizes[3] = {0.0, 0.0, 0.0};
        std::string problem;
        if (row.size() > SectionLibrary::MaxLineBytes)
            problem = "the row is " + std::to_string(row.size()) + " bytes long, longer than any section row (at most " +
                      std::to_string(SectionLibrary::MaxLineBytes) + " bytes)";
        else
            problem = ReadImportRow(row, withThird, ints, sizes);
        const int visible = ints[0], t = ints[1];
        if (problem.empty())
            problem = ImportRowProblem(*library, kind, visible, t, sizes[0], sizes[1], addFlag);
        if (problem.empty() && type != 0 && t != type)
            problem = "its type is " + std::to_string(t) + ", where line 3 gives the type " + std::to_string(type) +
                      "; the rows of a job with a type (not 0) are of that type";
        if (problem.empty()) {
            const int shown =
                kind == 1 ? static_cast<I_profVektori&>(*library).ShowMatching(visible, t, sizes[0], sizes[1],
                                                                                withThird ? sizes[2] : 0.0)
                          : static_cast<ProfiiliVektori&>(*library).ShowOrAdd(visible, t, sizes[0], sizes[1],
                                                                               addFlag, &problem);
            // A row that finds no section to show, and adds none.
            if (shown < 0 && problem.empty())
                problem = "the library holds no section of type " + std::to_string(t) + " and " +
                          RowValueText(sizes[0]) + " x " + RowValueText(sizes[1]) +
                          (withThird ? " x " + RowValueText(sizes[2]) : std::string()) + " mm to show, and " +
                          (kind == 1 ? std::string("the I-joist library's rows are only shown or hidden")
                           : addFlag == 0 ? std::string("line 4 adds none (its add flag is 0)")
                                          : std::string("the row could not be added"));
        }
        if (!problem.empty() && ++refusedRows <= 5)
            refused.push_back("line " + std::to_string(r) + " (" + EscapedText(row, 40) + "): " + problem);
    }
    if (refusedRows > 0) {
        why = "The section library \"" + path + "\" is not changed: of group " + std::to_string(group) +
              " of the call, ";
        for (std::size_t i = 0; i < refused.size(); ++i)
            why += (i == 0 ? "" : "; ") + refused[i];
        if (refusedRows > static_cast<int>(refused.size()))
            why += "; and " + std::to_string(refusedRows - static_cast<int>(refused.size())) + " more rows";
        why += ".";
        return -3;
    }
    errno = 0;
    if (const int written = library->WriteFile(nullptr); written != 0) {
        const int error = errno;
        why = written == -4 || written == -5
                  ? "The section library \"" + path + "\" is not written, and stays as it was: " +
                        (written == -4 ? "its " : "") + library->WriteError() + "."
                  : "The section library \"" + path + "\" could not be written (" + filewriter::failureReason(error) +
                        "); the old file is as it was.";
        return -1;
    }
    return 1;
}

int MapCommandNumber(const QELPUU_data& project, int command, int fileCallNumber)
{
    const int group = fileCallNumber > 0 ? 1022 : 1021;
    const CSVTiedosto& table = project.automationNames;
    for (int r = 1; r <= table.GetRowCount(group); ++r) {
        const std::string& line = table.GetRow(group, r);
        std::string oldText = Trim(GetNthField(';', line, 1));
        std::string newText = Trim(GetNthField(';', line, 2));
        double oldNumber = 0.0, newNumber = 0.0;
        if (ParseNumberInRange(oldText, oldNumber, -2.14e9, 2.14e9) != 0 ||
            ParseNumberInRange(newText, newNumber, -2.14e9, 2.14e9) != 0)
            continue;
        if (static_cast<long long>(oldNumber) != oldNumber)
            continue;
        // The first line for a number wins.
        if (static_cast<int>(oldNumber) == command)
            return static_cast<int>(newNumber);
    }
    return command;
}
