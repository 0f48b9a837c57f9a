// Names and lines of the check codes of the member and location result
// tables, as the design tree shows them: which rows are shown, the main line
// of a row (name, value with its unit, utilisation, position) and the detail
// lines below it.
#pragma once

#include <string>
#include <vector>

class KieliSanasto;
class Qelvektori;

// Units of a main line.
enum CheckLineUnit { UnitKiloNewton, UnitKiloNewtonMetre, UnitStress, UnitPlain, UnitMegaPascal, UnitNewton };

// What decides the line of a check row beyond the row itself.
struct CheckLineContext {
    const KieliSanasto* vocabulary = nullptr;
    int family = 1;  // section family 0..6
    int bucklingCheck = 0;
    int lateralBucklingCheck = 0;
    int superuserMode = 0;
    // 1 when the torsion constant of a plain rectangle is the series value
    // kt h b^3, 0 when it is taken as h b^3 / 3 (the label says so).
    int torsionSeries = 1;
    // The member table holds a row of code 5 (of code 6, 7 or 8) with a
    // utilisation above 0: rows of code 12 (13) are shown only then.
    bool tensionMark = false;
    bool compressionMark = false;
    // Name and detail label of the shear check at a hole (holes sheet).
    std::string holeCheckName;
    std::string holeDetailLabel;
    // Internal-force labels of the detail lines of codes 12 and 13.
    std::string axialLabel = "Nx";
    std::string momentLabel = "Mz";
};

// One check row as the tree shows it; shown is false for a row that is left
// out (no utilisation, an unknown code, or its condition does not hold).
struct CheckLine {
    bool shown = false;
    // The check's name as the line starts with it: the result text names
    // the check alike, without the colon that leads the tree to its value.
    std::string name;
    std::string text;
    std::vector<std::string> details;
};

// The check's name of a tree line, without the colon that leads to its
// value: the name the result text gives the check.
std::string CheckNameWithoutColon(const CheckLine& line);

// The check row of the table at row; locationRow is true for a row of the
// location table.
CheckLine CheckRowLine(const CheckLineContext& context, const Qelvektori& table, int row, bool locationRow);

// The same from the row's cells: integers 0..4 and reals 0..14.
CheckLine CheckRowLine(const CheckLineContext& context, const int* ints, const double* reals, bool locationRow);

// Which stability factor of the kind (MissingFactor, TulosVektorit.h) a
// failing check lacked and why: "the lateral-torsional buckling factor kcrit
// could not be worked out, as ..."; "" for MissingFactor::None.
std::string MissingFactorSentence(int kind);

// The main line of a check named name in the unit's format.
std::string CheckMainLine(CheckLineUnit unit, const std::string& name, const double* reals, bool valueFromAction);

// ---- The same rows as the design section of the result text prints them ----

// What decides a printed check line beyond the row itself.
struct PrintCheckContext {
    const KieliSanasto* vocabulary = nullptr;
    int family = 1;
    bool tensionMark = false;      // a code-5 row above 0
    bool compressionMark = false;  // a code-6, 7 or 8 row above 0
    // Name of the shear check at a hole (holes sheet).
    std::string holeCheckName;
    // Internal-force names Nx, Vy, Vz, Mx, My, Mz of the member detail lines.
    std::string forceNames[6] = {"Nx", "Vy", "Vz", "Mx", "My", "Mz"};
};

// One printed check row: name, action, resistance, utilisation and the end
// column (the position of a member row, the location of a location row),
// tab-separated; a detail line below it when the check has one.
struct PrintCheckLine {
    bool shown = false;
    // The check's name, the first column of the line.
    std::string name;
    std::string text;
    std::string detail;
    // False for a row whose line carries no load combination (code 82).
    bool combinationColumns = true;
};

// The printed line of a check row; locationText is the end column of a
// location row.
PrintCheckLine PrintCheckRowLine(const PrintCheckContext& context, const int* ints, const double* reals,
                                 bool locationRow, const std::string& locationText);
