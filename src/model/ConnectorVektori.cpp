/*
 * Turns group 21 of a library file into sorted rows and back, and marks one row per support when
 * the rows are candidates. A load parses into a local file object and replaces libraryFile_ and
 * the rows only once the content checks have passed; rows that LibraryRowProblem refuses go to
 * skipped_ instead of the table. A save applies the same rule to the text FormatLibraryRow makes,
 * then exchanges group 21 inside libraryFile_, so the other groups are those of the last load.
 * skipped_ and skippedFile_ link the two: a save over a file with rows left out is refused until a
 * later load or Unload resets the list.
 */
#include "ConnectorVektori.h"

#include "NumberedSettings.h"
#include "ProjektiVektori.h"
#include "RakenneVektori.h"
#include "RowCheck.h"
#include "SectionLibrary.h"
#include "TextParsing.h"
#include "numbers.h"
#include "textcase.h"
#include "textfile.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// A row's fields lie in this order, so from 0 the name is field 0, the integers are 1 to 15 and
// the reals 16 to 35.
const int kTexts = 1;
const int kInts = 15;
const int kReals = 20;

// The reals of a hanger row that may be below 0: the pitch range (4, 5) and
// the angles 14 and 15 (-90 to 90 degrees), and the horizontal capacity
// (16), which is below 0 when it is not given.
const int kSignedReals[] = {4, 5, 14, 15, ConnectorReal::HorizontalCapacity};

bool SignedReal(int real)
{
    return std::find(std::begin(kSignedReals), std::end(kSignedReals), real) != std::end(kSignedReals);
}

// The field (from 1, the name being field 1) of real k of a hanger row.
std::string RealField(int k)
{
    // Real 4 gives 1 + 15 + 4 + 1 = field 21, and real 16 gives field 33.
    return std::to_string(kTexts + kInts + k + 1);
}

// Why a value below 0 is refused, naming the fields that may be.
std::string NegativeProblem()
{
    // Takes the first four entries of kSignedReals by position as the angles (fields 21, 22, 31
    // and 32), so the order of that array matters here though not in SignedReal.
    return "which is negative; only the angles (fields " + RealField(kSignedReals[0]) + ", " +
           RealField(kSignedReals[1]) + ", " + RealField(kSignedReals[2]) + " and " + RealField(kSignedReals[3]) +
           ") and the horizontal capacity (field " + RealField(ConnectorReal::HorizontalCapacity) +
           ", below 0 when not given) of a hanger may be below 0";
}

} // namespace

// The library file object is made here and afterwards only assigned to, never replaced, so
// LibraryFile() can dereference it even before a load.
ConnectorVektori::ConnectorVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
    , libraryFile_(std::make_unique<CSVTiedosto>())
{
    SetColumns(kTexts, kInts, kReals);
    libraryFile_->stripFlag = 1;
    libraryFile_->keepComments = true;
}

int ConnectorVektori::Clear()
{
    // The row that currentRow pointed at is about to go, so the index must not outlive it.
    currentRow = -1;
    return Qelvektori::Clear();
}

// Finds the first row that must stand after the new one, which presumes rows already ordered under
// the same sortMode. In mode 1, with supports 1, 1, 2 at 40, 90 and 10 %, a new row of support 1
// at 60 % gets index 1. At 90 % it gets index 2, since the strict comparison passes its equal and
// the larger support stops the scan.
int ConnectorVektori::InsertPosition(const Qelalkio& row) const
{
    const int support = row.ints[ConnectorInt::Support];
    for (int i = 0; i < rowCount; ++i) {
        const Qelalkio& r = *rows_[static_cast<std::size_t>(i)];
        if (r.ints[ConnectorInt::Support] > support)
            return i;
        if (r.ints[ConnectorInt::Support] < support)
            continue;
        if ((sortMode == 1 && r.reals[ConnectorReal::Utilisation] > row.reals[ConnectorReal::Utilisation]) ||
            (sortMode == 2 && r.ints[ConnectorInt::Type] > row.ints[ConnectorInt::Type]) ||
            (sortMode == 3 && r.reals[ConnectorReal::SortKey] > row.reals[ConnectorReal::SortKey]))
            return i;
    }
    return rowCount;
}

// The result is that of the last row that is not blank: a refused row 2 followed by a good row 3
// returns the code of row 3. Callers that must know of any row left out need SkippedRows or
// NotTaken.
int ConnectorVektori::LoadLibrary(const std::string& path)
{
    // Load into a fresh file first: a file that cannot be read leaves the
    // library as it was. The owned object stays the same for its users.
    // The lines as the file holds them (deciphered) first, then stripped of
    // their comments as every reader takes them.
    CSVTiedosto file;
    file.keepComments = true;
    // Cleared before the first return, so an empty path or a missing file leaves no message from
    // an earlier load.
    notTaken_.clear();
    // textfile::lastReadFailure tells why a file was not read.
    const auto notRead = [&] {
        notTaken_ = textfile::notReadSentence(path, LibraryKind, textfile::lastReadFailure()) +
                    " Its hangers are not offered, and the program does not write over it.";
        return FileMissing;
    };
    if (path.empty())
        return FileMissing;
    // Both outcomes return FileMissing; only a file that is there but could not be read also gets
    // a sentence in notTaken_.
    if (file.LoadFromFile(path) != 0)
        return textfile::lastReadFailure().missing() ? FileMissing : notRead();
    // The byte-order mark an editor may put at the start of a UTF-8 file
    // is no part of the library's first line (a save writes none).
    if (const std::string* first = file.FindRow(0, 1); first && first->compare(0, 3, "\xEF\xBB\xBF") == 0) {
        file.SetRow(0, 1, first->substr(3));
        // The index was built while the three bytes were still in the line, so it is built again
        // from the changed text.
        file.RebuildIndex();
    }
    if (const std::string problem = LibraryFileProblem(file.Lines()); !problem.empty()) {
        // Must come before notRead, which takes its reason from textfile::lastReadFailure.
        textfile::refuseContent(problem);
        return notRead();
    }
    // The file's line (from 1) of each line the reader keeps.
    std::vector<int> fileLines;
    const int skipped = file.cipherFlag == 1 ? 1 : 0;
    for (std::size_t n = 0; n < file.Lines().size(); ++n)
        if (!IsCommentLine(file.Lines()[n]))
            fileLines.push_back(skipped + static_cast<int>(n) + 1);
    file.stripFlag = 1;
    file.StripComments();
    file.RebuildIndex();
    *libraryFile_ = file;
    // No path below returns FileMissing, so the old rows are dropped only for a file that has been
    // accepted.
    Clear();
    skipped_.clear();
    skippedFile_ = path;
    int result = 0;
    const int n = libraryFile_->GetRowCount(RowGroup);
    for (int r = 1; r <= n; ++r) {
        const std::string line = LibraryRowText(libraryFile_->GetRow(RowGroup, r));
        if (line.empty())
            continue;
        if (std::string problem = LibraryRowProblem(line); !problem.empty()) {
            const auto at =
                static_cast<std::size_t>(libraryFile_->FindRow(RowGroup, r) - libraryFile_->Lines().data());
            skipped_.push_back({r, at < fileLines.size() ? fileLines[at] : 0, line, std::move(problem)});
            result = RefusedLine;
            continue;
        }
        result = AddRowFromText(line);
    }
    if (!skipped_.empty()) {
        // Only the first row left out is described; with three of them the text adds "(and 2
        // more)".
        const SkippedRow& row = skipped_.front();
        notTaken_ = "In the " + std::string(LibraryKind) + " " + EscapedText(path, 240) + ", " +
                    SkippedRowText(row) + "; the program leaves this hanger out" +
                    (skipped_.size() > 1 ? " (and " + std::to_string(skipped_.size() - 1) + " more)" : "") +
                    ", and does not write the library until the row is mended, so that the row is not lost.";
    }
    return result;
}

std::string ConnectorVektori::LibraryFileProblem(const std::vector<std::string>& lines)
{
    if (std::string problem = UsersGroupFileProblem(lines, LibraryKind, true); !problem.empty())
        return problem;
    // One header of any group is enough. A file without group 21 passes, and LoadLibrary then
    // returns 0 with an empty table.
    for (const std::string& line : lines) {
        int group = 0;
        if (CSVTiedosto::ParseHeader(line, group))
            return "";
    }
    // Also true for no lines at all, so a file of zero length is told as empty.
    const bool blank = std::all_of(lines.begin(), lines.end(),
                                   [](const std::string& line) { return TrimView(line).empty(); });
    return std::string(blank ? "it is empty" : "it holds no group header") + ", where a " + LibraryKind +
           " is a group file whose group " + std::to_string(RowGroup) + " holds the hangers";
}

std::string ConnectorVektori::SkippedRowText(const SkippedRow& row) const
{
    // Without a separator find returns npos, and the whole row is taken as the name.
    const std::string name = Trim(row.text.substr(0, row.text.find(separator)));
    return (row.line > 0 ? "line " + std::to_string(row.line) + " (" : std::string("(")) + "group " +
           std::to_string(RowGroup) + " row " + std::to_string(row.row) +
           (name.empty() ? std::string() : ", hanger " + EscapedText(name)) +
           ") is not a hanger row the program can read: " + row.problem;
}

std::string ConnectorVektori::LibraryRowText(const std::string& row)
{
    std::string line = row;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// Checks the fields from left to right and reports the first problem, so one row yields one
// reason. The text must already have passed through LibraryRowText.
std::string ConnectorVektori::LibraryRowProblem(const std::string& row) const
{
    if (row.find('\0') != std::string::npos)
        return "it holds a NUL byte (character code 0)";
    const std::vector<std::string> fields = SplitPlain(separator, row);
    const std::size_t needed = kTexts + kInts + kReals;
    if (fields.size() < needed)
        return "it has " + std::to_string(fields.size()) + " of the " + std::to_string(needed) +
               " fields of a hanger row (a name, " + std::to_string(kInts) + " whole numbers and " +
               std::to_string(kReals) + " numbers)";
    if (fields[0].empty())
        return "its name (field 1) is empty";
    for (std::size_t i = kTexts; i < needed; ++i) {
        // Field index 16 is real 0, and index 26 is real 10, told to the user as field 27. For the
        // integers the real number is negative and is not used.
        const bool integer = i < kTexts + kInts;
        const int real = static_cast<int>(i) - kTexts - kInts;
        const std::string field = "field " + std::to_string(i + 1);
        if (fields[i].empty())
            return field + " is empty";
        std::string text = fields[i];
        double v = 0.0;
        const double limit = integer ? IntFieldLimit : RealFieldLimit;
        const int rc = ParseNumberInRange(text, v, -limit, limit);
        std::string problem;
        // The sign is looked at only once the number is known to be readable and in range. A whole
        // number below 0 is refused in every field, so a row from AddCandidate, with its -1 in
        // Origin, cannot be saved as a library row.
        if (rc == -1)
            problem = "which is not a number";
        else if (rc != 0 || std::fabs(v) > MaxDataValue)
            problem = "which is far beyond any value of a hanger";
        else if (v < 0.0 && (integer || !SignedReal(real)))
            problem = NegativeProblem();
        if (!problem.empty())
            return field + " holds " + EscapedText(fields[i], 20) + ", " + problem;
    }
    // Whatever else the field splitter would not take.
    return TextLineProblem(row);
}

// Empties the file object in place, so references handed out by LibraryFile() stay valid. The
// assignment also replaces its flags, which are therefore set again as in the constructor.
void ConnectorVektori::Unload()
{
    *libraryFile_ = CSVTiedosto();
    libraryFile_->stripFlag = 1;
    libraryFile_->keepComments = true;
    Clear();
    skipped_.clear();
    skippedFile_.clear();
    notTaken_.clear();
}

int ConnectorVektori::LoadFromDataFolder(const std::string& dataFolder, const std::string& name)
{
    const std::string path = DataFolderLibraryPath(dataFolder, name);
    // An empty path never reaches LoadLibrary, so the rows and messages of an earlier load stay as
    // they are.
    return path.empty() ? FileMissing : LoadLibrary(path);
}

// The personal number wins even when both are given and is taken as it is. Setting 2.9 gives 2;
// the result is not checked against the libraries that exist.
int ConnectorVektori::LibraryNumber(std::optional<double> setting382, std::optional<int> personalP382)
{
    if (personalP382)
        return *personalP382;
    if (setting382)
        return static_cast<int>(std::floor(*setting382));
    return setting::HangerLibrary.FallbackInt();
}

int ConnectorVektori::LibrarySlot(double index)
{
    // Tested before the cast, as converting a NaN or an out-of-range double to int is undefined.
    // 3.7 gives slot 3, and -0.2 gives 0 through this test. HangerLibraryPlaces must not exceed
    // the five entries ServingLibrary indexes with the result.
    if (!std::isfinite(index) || index < 0.0 || index >= HangerLibraryPlaces)
        return 0;
    return static_cast<int>(std::floor(index));
}

int ConnectorVektori::ServingLibrary(double index, const std::array<std::unique_ptr<ConnectorVektori>, 5>& libraries)
{
    const int slot = LibrarySlot(index);
    const auto& library = libraries[static_cast<std::size_t>(slot)];
    // A null or empty library falls back to slot 0 without a look at slot 0 itself, so the caller
    // must still expect that one to be empty.
    return library && library->rowCount > 0 ? slot : 0;
}

std::string ConnectorVektori::FormatLibraryRow(int row) const
{
    const Qelalkio* r = Row(row);
    if (!r)
        return "";
    std::string line = (r->texts[ConnectorText::Name] ? *r->texts[ConnectorText::Name] : std::string("?"));
    for (int i = 0; i < kInts; ++i)
        line += ";" + std::to_string(r->ints[static_cast<std::size_t>(i)]);
    for (int j = 0; j < kReals; ++j) {
        // Whole values keep their short form; a value the short form would
        // round (45.5 in a whole-number column) is written with all its digits.
        const double v = r->reals[static_cast<std::size_t>(j)];
        // Reals 0 to 8 try no decimals, the rest two. In real 9, 12.5 gives "12.50", which parses
        // back equal and stays, while 12.345 does not survive two decimals and is written in full.
        const std::string shortForm = num::fixed(v, j <= 8 ? 0 : 2);
        double back = 0.0;
        line += ";" + ((num::parseDouble(shortForm, back) && back == v) ? shortForm : num::roundTrip(v));
    }
    return line;
}

std::string ConnectorVektori::NamedLibraryProblem() const
{
    return rowCount > 0 ? std::string() : std::string("holds no hanger in group 21");
}

// Every check runs before libraryFile_ is touched, so a refused save changes neither the file on
// disk nor the one in memory.
int ConnectorVektori::SaveLibrary(const std::string& path, bool named)
{
    saveError_.clear();
    if (const std::string problem = named ? NamedLibraryProblem() : std::string(); !problem.empty()) {
        saveError_ = "it would be left as a library that " + problem +
                     ", and the program does not start with a hanger library that its data files name and that "
                     "holds none";
        return -1;
    }
    // Saving to another path is allowed and writes only the rows that were read.
    if (!skipped_.empty() && path == skippedFile_) {
        const SkippedRow& s = skipped_.front();
        saveError_ = "group " + std::to_string(RowGroup) + " row " + std::to_string(s.row) + " (" +
                     EscapedText(s.text) + ") was not read, as " + s.problem +
                     "; writing the library would lose it";
        return -1;
    }
    std::vector<std::string> lines;
    for (int i = 0; i < rowCount; ++i) {
        lines.push_back(FormatLibraryRow(i));
        // Also catches a name that would shift the fields: with "A;B" the B lands in field 2,
        // which is then not a number.
        if (std::string problem = LibraryRowProblem(lines.back()); !problem.empty()) {
            saveError_ = "hanger " + std::to_string(i + 1) + " (" + EscapedText(lines.back()) +
                         ") would not read back, as " + problem;
            return -1;
        }
        // A library is UTF-8 text, as the start-up check of the data folder
        // reads every library there: a name taken from a file in another
        // encoding is written only once it is renamed.
        if (const std::size_t at = FirstUnreadableByte(lines.back()); at != std::string::npos) {
            saveError_ = "hanger " + std::to_string(i + 1) + " (" + EscapedText(lines.back()) + ") holds " +
                         UnreadableByteText(lines.back(), at) + " at character " + std::to_string(at + 1) +
                         ", where a hanger library holds UTF-8 text only; give the hanger a name in plain letters";
            return -1;
        }
    }
    CSVTiedosto& file = *libraryFile_;
    // The old rows must go before the new ones are added, or each save would append a second copy.
    if (file.HasGroup(RowGroup))
        file.DeleteGroup(RowGroup, 0);
    else
        file.AddGroup(RowGroup);
    for (const auto& line : lines)
        file.AddRow(RowGroup, line);
    // If this fails, libraryFile_ already holds the new rows; the next save builds the group again
    // from the table, so it can simply be repeated.
    return file.SaveToFile(path.c_str()) == 0 ? 0 : -1;
}

int ConnectorVektori::CountForSupport(int support) const
{
    int count = 0;
    for (int i = 0; i < rowCount; ++i)
        if (GetInt(i, ConnectorInt::Support) == support)
            ++count;
    return count;
}

int ConnectorVektori::FirstForSupport(int support) const
{
    for (int i = 0; i < rowCount; ++i)
        if (GetInt(i, ConnectorInt::Support) == support)
            return i;
    return -1;
}

int ConnectorVektori::SelectedForSupport(int support) const
{
    for (int i = 0; i < rowCount; ++i) {
        const int s = GetInt(i, ConnectorInt::Support);
        // Rows are ordered by support first, so no later row can belong to this one.
        if (s > support)
            break;
        if (s == support && GetInt(i, ConnectorInt::Selected) == 1)
            return i;
    }
    return -1;
}

bool ConnectorVektori::HasSelection() const
{
    for (int i = 0; i < rowCount; ++i)
        if (GetInt(i, ConnectorInt::Selected) == 1)
            return true;
    return false;
}

// Passes the full set of integers with one changed. The flag is no sort key, so the row's place
// stays right, and SelectCandidate counts on that while it walks by index.
void ConnectorVektori::SetSelected(int row, int value)
{
    const Qelalkio* r = Row(row);
    if (!r)
        return;
    std::vector<int> ints = r->ints;
    ints[ConnectorInt::Selected] = value;
    SetRow(row, nullptr, nullptr, ints);
}

bool ConnectorVektori::SameName(const char* rowName, const std::string& name)
{
    // A row without a name equals nothing, not even an empty name.
    return rowName && textcase::equalsIgnoreCase(TrimmedText(rowName), TrimmedText(name));
}

// When a row is being renamed, passing it as exceptRow keeps it from clashing with itself; the
// default -1 excludes no row.
int ConnectorVektori::RowOfName(const std::string& name, int exceptRow) const
{
    for (int i = 0; i < rowCount; ++i)
        if (i != exceptRow && SameName(GetText(i, ConnectorText::Name), name))
            return i;
    return -1;
}

// Which match counts as first follows the table's order. Matches at 120, 80 and 60 % select the
// one at 80; matches at 120 and 130 % select the one at 130, as none fits.
int ConnectorVektori::SelectCandidate(int support, const std::string& name, int type, int filterA, int filterB)
{
    int choice = -1;
    bool open = true;
    for (int i = 0; i < rowCount; ++i) {
        if (GetInt(i, ConnectorInt::Support) != support)
            continue;
        if (GetInt(i, ConnectorInt::Selected) == 1)
            SetSelected(i, 0);
        // Once a fitting row is found the loop goes on only to clear the remaining flags of the
        // support.
        if (!open)
            continue;
        const char* rowName = GetText(i, ConnectorText::Name);
        const bool nameMatches = name == "?" || SameName(rowName, name);
        const bool typeMatches = type < 0 || GetInt(i, ConnectorInt::Type) == type;
        const int filter = GetInt(i, ConnectorInt::Filter);
        // The filters treat 0 differently: filterA 0 accepts only rows whose own filter is 0 or
        // less, while filterB 0 accepts any row. A row with filter 0 passes every filterA, but one
        // with type text 0 fails any filterB above 0.
        const bool aMatches = filterA < 0 || filter == filterA || filter <= 0;
        const bool bMatches = filterB <= 0 || GetInt(i, ConnectorInt::TypeText) == filterB;
        if (nameMatches && typeMatches && aMatches && bMatches) {
            choice = i;
            if (GetReal(i, ConnectorReal::Utilisation) < 100.0)
                open = false;
        }
    }
    // Set after the loop, since the last match is known only then. Without a match the support
    // ends with no selection.
    if (choice >= 0)
        SetSelected(choice, 1);
    return choice;
}

// Other selections of the support are not cleared here, and SelectedForSupport returns the first
// flagged row. Utilisation starts at 0, so sort mode 1 places the row ahead of loaded ones, and
// SelectCandidate takes it as fitting.
int ConnectorVektori::AddCandidate(int support, const std::string& name, double r0, double r1, double r2, int i0,
                                   int i1, int i2)
{
    std::vector<int> ints(kInts, 0);
    std::vector<double> reals(kReals, 0.0);
    ints[ConnectorInt::Type] = i1;
    ints[ConnectorInt::Support] = support;
    ints[ConnectorInt::Selected] = 1;
    ints[ConnectorInt::Origin] = -1;
    ints[ConnectorInt::TypeText] = i2;
    ints[ConnectorInt::Filter] = i0;
    reals[ConnectorReal::BearingWidth] = r2;
    // The first three reals arrive in reverse: r0 goes to real 10, r1 to real 9 and r2 to real 8.
    reals[9] = r1;
    reals[10] = r0;
    const char* texts[] = {name.c_str()};
    return AddRow(texts, reals, ints);
}
