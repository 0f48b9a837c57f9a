/*
 * Turns the rows of a loaded model file into number tables and answers queries about its other
 * groups. LoadModelFile reads the file and its default files; ParseTables is a separate call that
 * fills the tables and sets the type count ResetParameterTable relies on. Both fill the parameter
 * tables through AddParameterRows and splitRow, and a row that cannot be split still takes its
 * place, so a table position follows from type and set number alone. ParseTables keeps the misses
 * for NoteParseMisses. The remaining readers go straight to the file's groups at each call.
 */
#include "WizardVektori.h"

#include "DataReads.h"
#include "TextParsing.h"
#include "Qellukuvektori.h"
#include "numbers.h"
#include "textcase.h"
#include "textfile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

namespace {

constexpr int TableWidth = 20;

// Splits row r of group g into the numbers of a field order of n equal
// kinds; a short or partly bad row keeps what it parsed before the failure.
// A row the file does not hold, or one that is not the 20 numbers the table
// needs, is returned in missed: the zeros left in its place are no values of
// the file.
bool splitRow(const CSVTiedosto& file, int group, int row, int kind, std::vector<int>* ints,
              std::vector<double>* reals, const char* what, datareads::MissedRow& missed)
{
    // missed is written on the two failure paths only. Its last member tells them apart: false for
    // a row the group does not have, true for a row that is there but cannot be split.
    if (file.GetRowCount(group) < row) {
        missed = {file.FileName(), group, row, what, false};
        return false;
    }
    // The order holds the count, then one kind for each field, then a closing 0, hence 22 places
    // for 20 fields.
    int order[TableWidth + 2];
    order[0] = TableWidth;
    for (int k = 1; k <= TableWidth; ++k)
        order[k] = kind;
    order[TableWidth + 1] = 0;
    if (SplitFields(';', file.GetRow(group, row), order, nullptr, reals, ints, 0) == 0)
        return true;
    missed = {file.FileName(), group, row,
              kind == FieldInt ? "not a row of 20 whole numbers" : "not a row of 20 numbers", true};
    return false;
}

} // namespace

WizardVektori::WizardVektori()
    : typeInts(8, 20)
    , paramInts(12, 20)
    , paramReals(12, 20)
    , flagTable(10, 20)
{
    typeInts.SetColumns(0, TableWidth, 0);
    paramInts.SetColumns(0, TableWidth, 0);
    paramReals.SetColumns(0, 0, TableWidth);
    flagTable.SetColumns(0, 10, 0);
    // The model file and its defaults files are files of the data folder,
    // read as the start-up check reads them (DataFolderCheck.h): comments
    // and the lines after a group's last value passed over (the owner sets
    // the model file's comment stripping).
    passTrailingLines = true;
    // The objects are made once here and kept until this one goes: later loads refill them in
    // place, so LoadDefaultFiles and DefaultFile can use them without a null test.
    for (auto& f : defaultFiles_) {
        f = std::make_unique<CSVTiedosto>();
        f->ReadAsDataFile();
    }
}

WizardVektori::~WizardVektori() = default;

int WizardVektori::LoadModelFile(const std::string& path)
{
    // Returning here leaves the default files of the previous model in place. Past this point the
    // count from LoadDefaultFiles is dropped, so a default file that does not load still gives 0.
    if (LoadFromFile(path) != 0)
        return -1;
    LoadDefaultFiles(1);
    return 0;
}

template <typename Split>
void WizardVektori::AddParameterRows(bool integers, int t, Split& split)
{
    for (int i = 1; i <= (integers ? intRowsPerType : realRowsPerType); ++i) {
        if (integers) {
            std::vector<int> v(TableWidth, 0);
            split(t, t * 100 + 11, i, FieldInt, &v, nullptr, "a whole-number parameter row of the structure type");
            // Added whether or not split succeeded, because ParameterRow counts on three rows for
            // each type: type 2, set 3 is row 3 * 1 + 2 = 5, read from row 3 of group 211. A row
            // left out would shift those of the types after it.
            paramInts.AddRow(nullptr, nullptr, v);
        } else {
            std::vector<double> v(TableWidth, 0.0);
            split(t, t * 100 + 21, i, FieldReal, nullptr, &v, "a parameter row of the structure type");
            paramReals.AddRow(nullptr, v, nullptr);
        }
    }
}

void WizardVektori::ParseTables()
{
    typeInts.Clear();
    paramInts.Clear();
    paramReals.Clear();
    int types = 4;
    if (GetRowCount(511) > 0)
        types = 5;
    // Tested apart from group 511: with rows in 611 and none in 511 there are still six types, and
    // type 5's whole-number rows stay zero and are noted as missed.
    if (GetRowCount(611) > 0)
        types = 6;
    typeCount_ = types;

    parseMisses_.clear();
    auto split = [&](int t, int group, int row, int kind, std::vector<int>* ints, std::vector<double>* reals,
                     const char* what) {
        datareads::MissedRow missed;
        if (!splitRow(*this, group, row, kind, ints, reals, what, missed)) {
            // Noted before the move below, which may leave missed without its contents.
            datareads::Note(missed);
            parseMisses_.push_back({t, std::move(missed)});
        }
    };
    for (int t = 1; t <= types; ++t) {
        AddParameterRows(true, t, split);
        // GetTypeInts depends on this order and on two rows for each type: type 3 fills rows 4
        // (group 330) and 5 (group 350).
        for (int group : {t * 100 + 30, t * 100 + 50}) {
            std::vector<int> v(TableWidth, 0);
            split(t, group, 1, FieldInt, &v, nullptr, "the type numbers of the structure type");
            typeInts.AddRow(nullptr, nullptr, v);
        }
    }
    for (int t = 1; t <= types; ++t)
        AddParameterRows(false, t, split);

    flagTable.Clear();
    // With any other number of rows the whole group is passed over for four default rows. With
    // exactly four, a row is replaced singly when AddRowFromText does not return 1 for it.
    if (GetRowCount(21) == 4) {
        for (int i = 1; i <= 4; ++i)
            if (flagTable.AddRowFromText(GetRow(21, i)) != 1)
                flagTable.AddRowFromText(DefaultFlagRow);
    } else {
        for (int i = 1; i <= 4; ++i)
            flagTable.AddRowFromText(DefaultFlagRow);
    }
}

void WizardVektori::ResetParameterTable(bool integers)
{
    // The misses of the rows were noted by ParseTables.
    auto split = [this](int, int group, int row, int kind, std::vector<int>* ints, std::vector<double>* reals,
                        const char* what) {
        datareads::MissedRow missed;
        splitRow(*this, group, row, kind, ints, reals, what, missed);
    };
    (integers ? paramInts : paramReals).Clear();
    // typeCount_ is 0 until ParseTables has run, so an earlier call only empties the table.
    for (int t = 1; t <= typeCount_; ++t)
        AddParameterRows(integers, t, split);
}

void WizardVektori::NoteParseMisses(int type) const
{
    // The list is kept after noting, so the same rows can be noted again until the next
    // ParseTables replaces it.
    for (const auto& [t, missed] : parseMisses_)
        if (t == type)
            datareads::Note(missed);
}

void WizardVektori::GetTypeInts(int a, int b, int* out) const
{
    if (!out || a < 1 || b < 1 || b > 2)
        return;
    const Qelalkio* row = typeInts.Row(2 * (a - 1) + (b - 1));
    if (!row)
        return;
    // A row with fewer than 20 integers leaves the rest of out as the caller had it.
    for (int k = 0; k < TableWidth && k < static_cast<int>(row->ints.size()); ++k)
        out[k] = row->ints[static_cast<std::size_t>(k)];
}

int WizardVektori::GetLineInt(const CSVTiedosto& file, int group, int row)
{
    // The leading whole number, as atoi reads it: blanks, a sign, digits.
    const std::string& text = file.GetRow(group, row);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Without a digit v stays 0. "12;7" gives 12, "-7 x" gives -7 and "- 5" gives 0, since no
    // blank may follow the sign.
    long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v cannot outgrow long long however long the number is. The
        // sign plays no part: "-2147483648" gives 0 too, and -2147483647 is the lowest result.
        if (v > INT_MAX)
            return 0;  // not a whole number this program can hold
    }
    return static_cast<int>(negative ? -v : v);
}

double WizardVektori::GetLineReal(const CSVTiedosto& file, int group, int row)
{
    return num::parseLeadingDouble(file.GetRow(group, row));
}

int WizardVektori::LoadDefaultFiles(int a)
{
    const std::string folder = textfile::folderOf(FileName());
    const std::string& path = FileName();
    // Default files are looked up beside the model file; with a path that has no separator, none
    // is loaded.
    const bool hasFolder = path.find('/') != std::string::npos || path.find('\\') != std::string::npos;
    int loaded = 0;
    for (int t = 1; t <= DefaultFileCount; ++t) {
        int g = t * 100 + 3;
        // With group 503 empty, t = 5 reads its name from group 203. The result still goes into
        // default file 5, as only the group changes and not t.
        if ((t == 5 || t == 6) && GetRowCount(g) == 0)
            g = 203;
        else if (t == 7 && GetRowCount(g) == 0)
            g = 303;
        const int rows = GetRowCount(g);
        // With a = 4 and two rows, row 1 is taken, not the last one. r never exceeds a filled
        // group, so the test below skips empty groups only.
        const int r = (a <= 0 || rows < a) ? 1 : a;
        if (rows < r || !hasFolder)
            continue;
        std::string name = Trim(GetRow(g, r));
        std::replace(name.begin(), name.end(), '\\', '/');  // names written on Windows
        if (name.empty())
            continue;
        const std::string file = textfile::findInFolder(folder, name);
        if (file.empty())
            continue;
        if (defaultFiles_[static_cast<std::size_t>(t - 1)]->LoadFromFile(file) == 0)
            ++loaded;
    }
    return loaded;
}

CSVTiedosto* WizardVektori::DefaultFile(int t)
{
    if (t < 1 || t > DefaultFileCount)
        return nullptr;
    return defaultFiles_[static_cast<std::size_t>(t - 1)].get();
}

const CSVTiedosto* WizardVektori::DefaultFile(int t) const
{
    if (t < 1 || t > DefaultFileCount)
        return nullptr;
    return defaultFiles_[static_cast<std::size_t>(t - 1)].get();
}

int WizardVektori::LoadSettingsInto(Qellukuparivektori& store, int type) const
{
    store.Clear();
    for (int group : {type * 100 + 5, 5}) {
        const int rows = GetRowCount(group);
        for (int r = 1; r <= rows; ++r)
            AddParameterFromText(store, GetRow(group, r), 1);
    }
    return store.count;
}

std::array<int, 10> WizardVektori::StructureTypeList() const
{
    std::array<int, 10> list{};
    // Rows past the tenth are dropped; without this limit the loop would write beyond the array.
    const int rows = std::min(GetRowCount(31), static_cast<int>(list.size()));
    for (int r = 1; r <= rows; ++r)
        list[static_cast<std::size_t>(r - 1)] = GetLineInt(31, r);
    return list;
}

std::string WizardVektori::VibrationSheetName(int modelFileNumber) const
{
    if (GetRowCount(62) > 0)
        return Trim(GetRow(62, 1));
    // The number is not padded: 3 gives "vibration003.dat" and 12 gives "vibration0012.dat".
    return "vibration00" + std::to_string(modelFileNumber) + ".dat";
}

void WizardVektori::DeflectionRows(int type, std::vector<std::string>& cold,
                                   std::vector<std::string>& fire) const
{
    cold.clear();
    fire.clear();
    // The target changes at each marker and may change back: rows "a", "Fire", "b", "cold", "c"
    // give cold a and c, and fire b.
    std::vector<std::string>* target = &cold;
    const int group = type * 100 + 4;
    const int rows = GetRowCount(group);
    for (int r = 1; r <= rows; ++r) {
        const std::string& line = GetRow(group, r);
        const std::string key = textcase::lower(Trim(line));
        if (key == "fire")
            target = &fire;
        else if (key == "cold")
            target = &cold;
        else
            target->push_back(line);
    }
}
