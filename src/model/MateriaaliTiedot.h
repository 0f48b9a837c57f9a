// The material database: answers the design questions of the whole program
// from the material table file "Material001.dat", the material rule script
// "Material002.dat" and the fire data file "fire001.dat": characteristic and
// design values of the strength and stiffness properties, kmod, kdef, the
// partial factor gammaM, the system factor of the design situation and the
// numbered material variables. A design value is the characteristic value
// times kmod divided by gammaM; stiffness properties (E05, Emean, Gmean) are
// never scaled.
//
// Materials are told apart by their material type, the section family code:
// 0 I-joist, 1 rectangular section, 2 ribbed slab, 3 boxed slab, 4 glued
// I-section, 5 glued box section, 6 semi-boxed slab; the partial-factor
// lookup also knows type 101. Rows and columns are 1-based.
#pragma once

#include "CSVTiedosto.h"
#include "Qeltulkki.h"
#include "Qelvektori.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Numbered material variables of one level, ordered by id. Ids 1..99 are
// integer variables, 101..199 real variables, 201..299 text variables; each
// keeps its value text as written.
class MuuttujaVektori : public Qelvektori {
public:
    MuuttujaVektori(int capacity, int growthStep);

    int InsertPosition(const Qelalkio& row) const override;
    // Row of the id, or -1.
    int Find(int id) const;
    // Replaces the row of the id or inserts one. Kind 2 also stores the real
    // value, kind 3 the integer value (the value read as a whole number).
    void Set(int id, const std::string& text, int kind);
    const char* GetText(int id) const;
    int GetInt(int id) const;
    double GetReal(int id) const;
};

// Property channels of the strength lookup.
enum MaterialChannel {
    ChFmyk = 1, ChFck, ChFc90k, ChFtk, ChFvzk, ChE05, ChEmean, ChFmzk, ChFvyk, ChGmean, ChFt90k
};

class MateriaaliTiedot {
public:
    // Status of the last design-value question.
    enum Status { StatusOk = 0, StatusBadPartialFactor = -1 };

    MateriaaliTiedot();
    ~MateriaaliTiedot();
    MateriaaliTiedot(const MateriaaliTiedot&) = delete;
    MateriaaliTiedot& operator=(const MateriaaliTiedot&) = delete;

    // Loads "Material001.dat", "Material002.dat" (the rule script) and
    // "fire001.dat" from the folder of path (a file path inside the data
    // folder), each only when it exists; then loads the variable levels of
    // material 1. A path without a folder loads nothing.
    void Load(const std::string& path);

    // Property channel p (1..11): mode 2 the characteristic value, any other
    // mode the design value. 0.0 unless the code version is 4 and material,
    // duration class and service class are above 0. A partial factor that
    // works out as 0 or not finite gives 0.0 and sets the status to
    // StatusBadPartialFactor (never an infinite strength).
    double GetStrengthValue(int p, int codeVersion, int material, int durationClass, int serviceClass, int mode);
    // The design value (mode 1) with the characteristic value (mode 2) of
    // the channel, as the two calls one after the other give them and leave
    // the status and the partial factor.
    double GetStrengthValues(int p, int codeVersion, int material, int durationClass, int serviceClass,
                             double& characteristicValue);
    double GetKmod(int type, int a, int durationClass, int serviceClass);
    double GetKdef(int type, int a, int kind, int row, int column);
    double GetPartialFactor(int type, int row);
    double GetSystemFactor() const;
    // The modification-factor class of the material (1..20); 1 when the
    // version is not 4, the row is missing, not a number or below 1.
    int GetKmodClass(int codeVersion, int material);
    // Row `material` of section 24 (field `column` when it has several).
    // Returns 1 when text was written, 0 otherwise.
    int GetMaterialText(std::string& out, int codeVersion, int material, int column);
    int GetSectionLine(std::string& out, int row, int section) const;
    int GetSectionValue(int section, int row, double& out) const;
    int GetTableValue(int section, int row, int column, double& out) const;
    // Turns the characteristic resistances of an I-joist section (25 reals)
    // into design resistances.
    void ApplyFactorsToSectionValues(double* sectionValues, int codeVersion, int durationClass, int serviceClass);
    // Loads the part materials of levels 1 to 3 (top flange, rib or web,
    // bottom flange) of a slab or glued section of type: each index group
    // (PartMaterialIndexGroups) names per part material the group of its
    // "id=value" rows. A level holds the values of its part material only:
    // an id that material does not give has no value, never that of the
    // part material read before it. An index row or a values group the file
    // lacks is noted as a missing row (DataReads.h).
    void LoadVariables(int type, int material, int selector2, int selector3);
    // The groups whose row n names the values group of part material n: the
    // slab families' levels (331 ribs, 332 flanges, 333 the bottom flanges
    // of a semi-boxed slab, 335 the top flanges of a boxed slab), the glued
    // families' (531 webs, 532 flanges) and, each 5 higher, their fire
    // variants.
    static constexpr int PartMaterialIndexGroups[] = {331, 332, 333, 335, 336, 337, 338, 340, 531, 532, 536, 537};
    // The "id=value" rows of a part material's values group, as the levels
    // read them, added to into.
    void ReadPartMaterial(int section, MuuttujaVektori& into) const;
    // Level 1..3; selector > 0 first loads that level with it. Outputs are
    // the variable's text (when found), real and integer values (0.0 and 0
    // when not found). Returns 1 when the variable was found.
    int GetVariable(int level, int selector, int id, std::string* text, double* real, int* integer, int type);

    // Status of the last GetStrengthValue.
    int LastStatus() const { return lastStatus_; }

    // The name of a property channel ("fmyk" ... "ft90k"), "" outside 1..11.
    static const char* ChannelName(int p);

    Qeltulkki& Interpreter() { return *interpreter_; }
    const Qeltulkki& Interpreter() const { return *interpreter_; }
    CSVTiedosto& Table() { return table_; }
    const CSVTiedosto& Table() const { return table_; }
    MuuttujaVektori& Level(int level) { return *levels_[static_cast<std::size_t>(level - 1)]; }
    int LoadedSection(int level) const { return loadedSection_[static_cast<std::size_t>(level - 1)]; }

    // The group of the table that names the reliability classes, one a row.
    static constexpr int ReliabilityClassGroup = 2;
    // The one range of a reliability class (gammaColumn): 1 to this, the
    // classes the table names. The design page's box, key 103 of a call and
    // the input-file reader take it.
    int ReliabilityClassCount() const { return Rows(ReliabilityClassGroup); }

    // Selection fields, set by the windows and the design run.
    int serviceClass = 1;
    int materialRow = 1;
    int gammaColumn = 2;
    int situation = 1;  // 1 normal, 2 fire
    double fireDuration = 0.0;
    double factor1 = 1.3;
    double factor2 = 1.0;
    double currentPartialFactor = 1.3;
    double systemFactorNormal = 1.0;
    double systemFactorFire = 1.0;

private:
    int Rows(int section) const { return table_.GetRowCount(section); }
    bool RowNumber(int section, int row, double& value) const;
    bool FieldNumber(int section, int row, int field, double& value) const;
    int FieldCount(int section, int row) const;
    // The kmod table of a rectangular-section material: 40 + class or the
    // number in section 26.
    int KmodTableOf(int material, int maxClass) const;
    // GetStrengthValue; with characteristicValue also the value of mode 2.
    double StrengthValue(int p, int codeVersion, int material, int durationClass, int serviceClass, int mode,
                         double* characteristicValue);
    int SectionOrFire(int section) const;

    std::unique_ptr<Qeltulkki> interpreter_;
    CSVTiedosto table_;
    std::array<std::unique_ptr<MuuttujaVektori>, 3> levels_;
    std::array<int, 3> loadedSection_{0, 0, 0};
    int lastStatus_ = StatusOk;

    // The numbers of the rows read so far, split and parsed once. Each entry
    // keeps the text it was parsed from and is parsed again when the row's
    // text has changed (the table can be edited through Table()).
    struct ParsedRow {
        std::uint64_t revision = 0;  // the table revision the text was last compared at
        std::string text;
        std::vector<double> values;
        std::vector<char> valid;
    };
    const ParsedRow& Parsed(int section, int row) const;
    mutable std::unordered_map<std::uint64_t, ParsedRow> parsedRows_;
    // Rows read as one number so far (whether they are one, and its value),
    // for the table revision numberRowsRevision_.
    mutable std::unordered_map<std::uint64_t, std::pair<bool, double>> numberRows_;
    mutable std::uint64_t numberRowsRevision_ = 0;
    // Where the entries of a few rows lie in the two lists above, by their
    // (section, row) key: every strength reads the same rows again. An entry
    // stays where it is while its list is not emptied (parsedRows_ never
    // is; numberRows_ empties the hints with itself). A copy starts without
    // them, as they point into this object's lists.
    template <class Entry>
    struct RowHints {
        static constexpr std::size_t Count = 32;
        struct Hint {
            std::uint64_t key = 0;
            Entry* entry = nullptr;
        };
        std::array<Hint, Count> at{};
        RowHints() = default;
        RowHints(const RowHints&) {}
        RowHints& operator=(const RowHints&)
        {
            at = {};
            return *this;
        }
        Hint& For(std::uint64_t key) { return at[((key >> 32) * 7 + key) % Count]; }
    };
    mutable RowHints<ParsedRow> parsedHints_;
    mutable RowHints<std::pair<bool, double>> numberHints_;
};
