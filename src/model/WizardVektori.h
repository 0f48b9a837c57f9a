// The model file ("model00%d.dat"): the quick-structure types the program
// offers and their defaults. A group file (comment stripping set by the
// owner) plus the tables parsed from it: three parameter rows of 20 integers
// and 20 reals per structure type, two rows of type integers per type, the
// four-row flag table, and the seven per-type default files.
#pragma once

#include "CSVTiedosto.h"
#include "DataReads.h"
#include "Qelvektori.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Qellukuparivektori;

class WizardVektori : public CSVTiedosto {
public:
    static constexpr int DefaultFileCount = 7;
    // The groups whose rows name the load type of a load case that a quick
    // structure lets the user choose: the floor beam's imposed-load
    // categories and the roof beams' snow load types, and the column's of
    // both (each row a load-type number).
    static constexpr int ImposedCategoryGroup = 155;
    static constexpr int SnowLoadTypeGroup = 254;
    static constexpr int ColumnImposedCategoryGroup = 353;
    static constexpr int ColumnSnowLoadTypeGroup = 355;
    static constexpr const char* DefaultFlagRow = "1;1;1;1;1;1;1;0;0;0";

    WizardVektori();
    ~WizardVektori() override;

    // Loads the model file and then its default files with row 1. Returns 0,
    // or -1 when the file cannot be read (everything then stays as it was).
    int LoadModelFile(const std::string& path);

    // Refills the type integers, parameter tables and flag table from the
    // loaded file: always 3 parameter rows and 2 type-integer rows per
    // structure type (types 1-4; 5 when group 511 has rows; 5 and 6 when
    // group 611 has rows) and exactly four flag rows.
    void ParseTables();
    // Number of structure types the tables hold (4 to 6).
    int TypeCount() const { return typeCount_; }
    // Gives the parameter table of whole numbers (integers set) or of
    // values again the rows the model file holds for each of its structure
    // types, as ParseTables gave them.
    void ResetParameterTable(bool integers);
    // Notes again, for a watch of the data reads, the rows of structure
    // type t (1-6) that the last ParseTables found missing or could not read
    // (their zeros stand in the tables): a design of the type reads them.
    void NoteParseMisses(int type) const;

    // Copies type-integer row b (1: group a*100+30, 2: group a*100+50) of
    // type a into out (20 integers); out unchanged when there is no such row.
    void GetTypeInts(int a, int b, int* out) const;
    // Row of type t, parameter set i (1-3) in the parameter tables.
    static int ParameterRow(int t, int i) { return 3 * (t - 1) + (i - 1); }

    // The whole number at the start of row n of group s (0 when none).
    int GetLineInt(int group, int row) const { return GetLineInt(*this, group, row); }
    // The real at the start of row n of group s (0.0 when none).
    double GetLineReal(int group, int row) const { return GetLineReal(*this, group, row); }
    static int GetLineInt(const CSVTiedosto& file, int group, int row);
    static double GetLineReal(const CSVTiedosto& file, int group, int row);

    // Readers of the model file's groups for the project's loading steps.
    //
    // Empties the store, then adds the "number;value" rows of group t*100+5
    // and then of group 5; the first value of a number wins, so a type's own
    // settings win over the general ones. Malformed rows are skipped.
    // Returns the number of settings in the store.
    int LoadSettingsInto(Qellukuparivektori& store, int type) const;
    // Group 31 as whole numbers: element 0 the count of entries, then the
    // structure types; at most 10 elements, the rest 0.
    std::array<int, 10> StructureTypeList() const;
    // Row 1 of group 62 (trimmed) when that group has rows, else
    // "vibration00%d.dat" with the model-file number.
    std::string VibrationSheetName(int modelFileNumber) const;
    // The allowed-deflection rows of group t*100+4, split by the marker rows
    // "cold" and "fire" (any case; the rows before the first marker are
    // cold). The markers themselves are not returned.
    void DeflectionRows(int type, std::vector<std::string>& cold, std::vector<std::string>& fire) const;

    // Loads default file t = 1..7 from the file named by row a (row 1 when a
    // <= 0 or the group is shorter) of group t*100+3 in the model file's
    // folder; types 5 and 6 fall back to group 203, type 7 to group 303 when
    // their group is empty. A missing file leaves its object as it was.
    // Returns the number of files loaded.
    int LoadDefaultFiles(int a);
    // Default file t (1..7); null out of range.
    CSVTiedosto* DefaultFile(int t);
    const CSVTiedosto* DefaultFile(int t) const;

    int intRowsPerType = 3;   // rows of group t*100+11 parsed per type
    int realRowsPerType = 3;  // rows of group t*100+21 parsed per type
    Qelvektori typeInts;      // 0 texts, 20 ints, 0 reals
    Qelvektori paramInts;     // 0 texts, 20 ints, 0 reals
    Qelvektori paramReals;    // 0 texts, 0 ints, 20 reals
    Qelvektori flagTable;     // 0 texts, 10 ints, 0 reals

private:
    // Adds to paramInts (integers set) or paramReals the parameter rows of
    // structure type t, each row split by split (ParseTables').
    template <typename Split>
    void AddParameterRows(bool integers, int t, Split& split);

    std::array<std::unique_ptr<CSVTiedosto>, DefaultFileCount> defaultFiles_;
    int typeCount_ = 0;
    std::vector<std::pair<int, datareads::MissedRow>> parseMisses_;
};
