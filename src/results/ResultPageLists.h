// The two lists of the results page: the result kind (which force or
// displacement along the member, or the support reactions) and the
// combination, envelope, deflection limit or load case to show, as plain
// lists. The page shows a diagram for kind codes below 100 and a picture
// with a table for the others.
//
// The project keeps the choices: resultPage.resultPageValues the kind code
// of each entry of the kind list, resultPage.resultsPageCombination the
// chosen kind code (-1 none yet), resultPage.resultsPageInteger the chosen
// entry of the second list (-1 when it is empty) and
// resultPage.resultsPageFlag whether the second list begins with the
// summary entries (envelope, deflection limits, the reaction overviews).
#pragma once

#include <string>
#include <vector>

class QELPUU_data;

// Result kind codes.
namespace resultkind {
constexpr int Torsion = 1;         // member force column T, kNm
constexpr int MomentMy = 2;        // My, across the member's plane
constexpr int MomentMz = 3;        // Mz, in the member's plane (the default)
constexpr int AxialForce = 4;      // N, kN
constexpr int ShearVy = 5;         // Vy, kN
constexpr int ShearVz = 6;         // Vz, kN
constexpr int Displacement1 = 7;   // displacement column 1, mm
constexpr int Deflection = 8;      // displacement column 2 (vertical deflection)
constexpr int Displacement3 = 9;   // displacement column 3
constexpr int Reactions = 101;     // support reactions by combination, or their envelope
constexpr int CaseReactions = 201; // support reactions by load case
} // namespace resultkind

// A drop-down list as data: its entries and the chosen one (-1 none).
struct ResultList {
    std::vector<std::string> items;
    int selected = -1;
};

// Rebuilds the kind list and the kind codes, and chooses the stored kind,
// the first kind (Mz) when it is not (or no longer) offered. Returns 0.
int FillResultKindCombo4(ResultList& list, QELPUU_data& project);
// Rebuilds the second list for the chosen kind and chooses the stored
// entry (the first when it is out of range, none when the list is empty).
// Returns 0.
int FillResultCaseCombo4(ResultList& list, QELPUU_data& project);
// 1 when the chosen kind is shown as a diagram along the member, else 0.
int IsDiagramResultKind4(const QELPUU_data& project);

// The entry points: the bodies above for design-code version 4; any other
// version does nothing and answers 0.
int FillResultKindCombo(ResultList& list, QELPUU_data& project);
int FillResultCaseCombo(ResultList& list, QELPUU_data& project);
int IsDiagramResultKind(const QELPUU_data& project);
