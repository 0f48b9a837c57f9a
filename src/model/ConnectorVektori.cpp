#include "ConnectorVektori.h"

#include "NumberedSettings.h"
#include "SectionLibrary.h"
#include "numbers.h"
#include "textcase.h"
#include "textfile.h"

#include <cmath>
#include <vector>

namespace {

const int kTexts = 1;
const int kInts = 15;
const int kReals = 20;

} // namespace

ConnectorVektori::ConnectorVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
    , libraryFile_(std::make_unique<CSVTiedosto>())
{
    SetColumns(kTexts, kInts, kReals);
    libraryFile_->stripFlag = 1;
}

int ConnectorVektori::Clear()
{
    currentRow = -1;
    return Qelvektori::Clear();
}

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

int ConnectorVektori::LoadLibrary(const std::string& path)
{
    // Load into a fresh file first: a file that cannot be read leaves the
    // library as it was. The owned object stays the same for its users.
    CSVTiedosto file;
    file.stripFlag = 1;
    if (!textfile::exists(path) || file.LoadFromFile(path) != 0)
        return FileMissing;
    *libraryFile_ = file;
    Clear();
    int result = 0;
    const int n = libraryFile_->GetRowCount(RowGroup);
    for (int r = 1; r <= n; ++r) {
        // A comment cut from the end of a row leaves its blanks behind, and
        // a blank line is no connector.
        std::string line = libraryFile_->GetRow(RowGroup, r);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.pop_back();
        if (line.empty())
            continue;
        result = AddRowFromText(line);
    }
    return result;
}

void ConnectorVektori::Unload()
{
    *libraryFile_ = CSVTiedosto();
    libraryFile_->stripFlag = 1;
    Clear();
}

int ConnectorVektori::LoadFromDataFolder(const std::string& dataFolder, const std::string& name)
{
    const std::string path = DataFolderLibraryPath(dataFolder, name);
    return path.empty() ? FileMissing : LoadLibrary(path);
}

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
    if (!std::isfinite(index) || index < 0.0 || index >= 5.0)
        return 0;
    return static_cast<int>(std::floor(index));
}

int ConnectorVektori::ServingLibrary(double index, const std::array<std::unique_ptr<ConnectorVektori>, 5>& libraries)
{
    const int slot = LibrarySlot(index);
    const auto& library = libraries[static_cast<std::size_t>(slot)];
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
        const std::string shortForm = num::fixed(v, j <= 8 ? 0 : 2);
        double back = 0.0;
        line += ";" + ((num::parseDouble(shortForm, back) && back == v) ? shortForm : num::roundTrip(v));
    }
    return line;
}

int ConnectorVektori::SaveLibrary(const std::string& path)
{
    CSVTiedosto& file = *libraryFile_;
    if (file.HasGroup(RowGroup))
        file.DeleteGroup(RowGroup, 0);
    else
        file.AddGroup(RowGroup);
    for (int i = 0; i < rowCount; ++i)
        file.AddRow(RowGroup, FormatLibraryRow(i));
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

void ConnectorVektori::SetSelected(int row, int value)
{
    const Qelalkio* r = Row(row);
    if (!r)
        return;
    std::vector<int> ints = r->ints;
    ints[ConnectorInt::Selected] = value;
    SetRow(row, nullptr, nullptr, ints);
}

int ConnectorVektori::SelectCandidate(int support, const std::string& name, int type, int filterA, int filterB)
{
    int choice = -1;
    bool open = true;
    for (int i = 0; i < rowCount; ++i) {
        if (GetInt(i, ConnectorInt::Support) != support)
            continue;
        if (GetInt(i, ConnectorInt::Selected) == 1)
            SetSelected(i, 0);
        if (!open)
            continue;
        const char* rowName = GetText(i, ConnectorText::Name);
        const bool nameMatches = name == "?" || (rowName && textcase::equalsIgnoreCase(rowName, name));
        const bool typeMatches = type < 0 || GetInt(i, ConnectorInt::Type) == type;
        const int filter = GetInt(i, ConnectorInt::Filter);
        const bool aMatches = filterA < 0 || filter == filterA || filter <= 0;
        const bool bMatches = filterB <= 0 || GetInt(i, ConnectorInt::TypeText) == filterB;
        if (nameMatches && typeMatches && aMatches && bMatches) {
            choice = i;
            if (GetReal(i, ConnectorReal::Utilisation) < 100.0)
                open = false;
        }
    }
    if (choice >= 0)
        SetSelected(choice, 1);
    return choice;
}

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
    reals[9] = r1;
    reals[10] = r0;
    const char* texts[] = {name.c_str()};
    return AddRow(texts, reals, ints);
}
