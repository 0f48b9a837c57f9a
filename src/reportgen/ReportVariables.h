// The report scripts' variable table.
//
// Every variable of every loaded command file lives in one table, one row a
// variable: name, value text, file index, integer value, kind and numeric
// value. Rows stay in ascending order of file index; the rows of one file
// keep their declaration order. A row's value text is its value as a script
// sees it: a text with its double quotes, a real as written, an integer as
// "%d".
//
// A script reaches its variables by name on every assignment and every
// return from a called group, so the table keeps an index of the rows by
// file and name. Rows are added and changed through Set; after Clear, or
// when a row was inserted before others, the index is rebuilt at the next
// lookup.
#pragma once

#include "Qelvektori.h"
#include "ReportEvaluator.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folivex {

enum VariableKind { KindText = 1, KindReal = 2, KindInteger = 3 };

class MuuttujaVektori : public Qelvektori {
public:
    // Columns: texts name, value; integers file index, integer value, kind;
    // real numeric value.
    enum TextColumn { ColName = 0, ColValue = 1 };
    enum IntColumn { ColFile = 0, ColInteger = 1, ColKind = 2 };
    enum RealColumn { ColNumber = 0 };

    MuuttujaVektori(int capacity, int growthStep);

    using Qelvektori::GetReal;  // (row, column)

    // After every row with the same or a smaller file index.
    int InsertPosition(const Qelalkio& row) const override;

    // Row of (file index, name), names compared exactly; -1 when none.
    int Find(int fileIndex, const std::string& name) const;

    // Stores a variable (kind 1 text, 2 real, 3 integer): a real's number is
    // the leading number of the value text; an integer is the floor of it and
    // its value text becomes "%d". An existing row of (file index, name) is
    // overwritten, kind included; otherwise a row is added in file order.
    // Returns 0, or -1 for an unknown kind (nothing stored).
    int Set(int fileIndex, const std::string& name, const std::string& valueText, int kind);

    // Joins a text onto the value of a text row where it stands, as '+'
    // joins two texts (QEL_Kaava::JoinTexts); false, with nothing changed,
    // for a row out of range or of another kind.
    bool JoinText(int row, std::string_view text);
    // The length of a row's value text (0 when out of range).
    std::size_t ValueSize(int row) const;

    // The numeric value of the variable; when there is none, the name itself
    // read as a number; else 0.
    double GetReal(int fileIndex, const std::string& name) const;

    // Writes a row's value into out: kind 1 its value text; kind 2 "%.*f"
    // for a precision of 0 to 10 and "%.*e" with the precision's absolute
    // value for -1 to -9; kind 3 "%d". Returns 1, or 0 with out unchanged
    // for a row out of range, another precision of a real or another kind.
    int Format(int row, int precision, std::string& out) const;

    // Cells of a row ("" / 0 when out of range).
    std::string Name(int row) const;
    std::string ValueText(int row) const;
    int FileIndex(int row) const { return GetInt(row, ColFile); }
    int IntValue(int row) const { return GetInt(row, ColInteger); }
    int Kind(int row) const { return GetInt(row, ColKind); }
    double Number(int row) const { return GetReal(row, ColNumber); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    // The row the index gives for (file index, name) when that row still
    // holds it; -1 otherwise.
    int Indexed(int fileIndex, const std::string& name) const;
    void RebuildIndex() const;

    // Per file index, the row of each name (the first one, as a walk from
    // the top would find it).
    mutable std::vector<NameIndex> index_;
    // The row count the index was made for; -1 when it must be rebuilt.
    mutable int indexedRows_ = -1;
};

} // namespace folivex
