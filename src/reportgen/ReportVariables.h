// The report scripts' variable table.
//
// Every variable of every loaded command file lives in one table, one row a
// variable: name, value text, file index, integer value, kind and numeric
// value. Rows stay in ascending order of file index; the rows of one file
// keep their declaration order. A row's value text is its value as a script
// sees it: a text with its double quotes, a real as written, an integer as
// "%d".
#pragma once

#include "Qelvektori.h"
#include "ReportEvaluator.h"

#include <string>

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

    // Row of (file index, name), names compared exactly; -1 when none. The
    // walk stops at the first row of a greater file index.
    int Find(int fileIndex, const std::string& name) const;

    // Stores a variable (kind 1 text, 2 real, 3 integer): a real's number is
    // the leading number of the value text; an integer is the floor of it and
    // its value text becomes "%d". An existing row of (file index, name) is
    // overwritten, kind included; otherwise a row is added in file order.
    // Returns 0, or -1 for an unknown kind (nothing stored).
    int Set(int fileIndex, const std::string& name, const std::string& valueText, int kind);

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
};

} // namespace folivex
