// Factors of the functions sheet ("functions001.dat"): additional factors
// of the design checks, evaluated at every frame analysis. The deflection
// checks read factor 1 (numbered setting 62 = 1: the permanent load cases'
// factors grow by 1 + factor 1) or factor 2 (setting 62 = 2: every case's
// factor times factor 2).
#pragma once

class QELPUU_data;
class VarahtelyLaskenta;

// A functions sheet of this many lines or fewer holds no factors.
constexpr int FunctionsSheetMinimumLines = 10;

// Sets the project's two functions-sheet factors: 0.0 unless setting 62 is
// 1 or more, the sheet holds more than FunctionsSheetMinimumLines lines and
// its master selector is 1; then factor 1 is line 1 of group 301 and, with
// setting 62 = 2, factor 2 is line 1 of group 302. Before the evaluation
// the sheet variables "type", "SC" and "angle" take the structure type,
// the service class and the member's pitch [degrees].
void FunctionsSheetFactors(QELPUU_data& project);

// The sheet part alone: mode is setting 62 truncated.
void EvaluateFunctionsSheet(VarahtelyLaskenta& sheet, int mode, int structureType, int serviceClass, double angle,
                            double& factor1, double& factor2);
