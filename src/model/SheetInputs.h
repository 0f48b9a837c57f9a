// What the design hands to the formula sheets and what it evaluates of
// them: the names it sets in a sheet's evaluator besides those the sheet
// declares itself, and the groups it reads as formulas.
//
// The project gives each sheet its provided names before the sheet is
// loaded; a formula may name the sheet's own names and these, nothing else
// (VarahtelyLaskenta.h). The design code that sets the variables names them
// from these lists or keeps to them (a test holds it to them), and the
// start-up check (SheetNameProblems) holds every formula row of the sheets
// to the same rule before any design runs.
#pragma once

#include <array>
#include <string>
#include <vector>

class QELPUU_data;
class Qeltulkki;
class VarahtelyLaskenta;
class ReikaLaskenta;
class KaavojenLaskenta;

namespace sheetinputs {

// The functions sheet: the structure type, the service class and the roof
// pitch.
inline constexpr std::array<const char*, 3> Functions = {"type", "SC", "angle"};

// The bearing sheet, a member resting directly on its support (names group
// 11): the material class and row, the service class, the lengths [mm],
// the section, fc,90,d, the support force and whether it is a middle
// support.
inline constexpr std::array<const char*, 13> BearingPlain = {"material", "mat21", "SC", "L",  "L1", "L2", "L3",
                                                            "L4",       "B",     "H",  "fc90d", "Fy", "MiddleSupport"};
// A support of plates in up to three layers (names group 211).
// Bweb is the width of the webs that bear (a slab strip bears on its rib).
inline constexpr std::array<const char*, 21> BearingPlates = {
    "mat1", "mat2",   "mat3",   "SC",     "L",      "L1", "L2", "L3", "L4", "B",
    "fc90d1", "fc90d2", "fc90d3", "Fy", "H",  "H1", "H2", "H3", "Bleft", "Bright", "Bweb"};
// A support of the two-part kind (names group 311).
inline constexpr std::array<const char*, 19> BearingTwoPart = {
    "mat1", "mat2", "mat3", "SC", "L",  "L1", "L2", "L3", "L4", "B",
    "fc90d1", "fc90d2", "fc90d3", "Fy", "H", "B1", "B2", "H1", "H2"};

// The shear-free zone at a support (model file group 8, a formula per
// section family): the section, its plies, the material's row and class,
// the section family and the support's width.
inline constexpr std::array<const char*, 7> SupportZone = {"B", "H", "ply", "mat21", "mat", "type", "L"};

// The design rules of the language file (lang001.dat group 1071, and 1082
// choosing the information file), evaluated over the member's values the
// design sets for them: the structure and section, its plies, materials and
// supports, the load cases' sources (LCI1, LCI2, ...), the tapered beam's
// shape, the section rows of the rule script and of the fire design, the
// design situations and the fire settings, the numbers of holes and notches.
std::vector<std::string> DesignRuleNames();

// The material rule script (Material002.dat; its own names are declared in
// group MaterialScriptDeclarations): the member, its section row (profdbl1
// to profdbl25, profint1 to profint10) and the fire settings.
inline constexpr int MaterialScriptDeclarations = 201;
std::vector<std::string> MaterialScriptNames();

// The groups of the fire data file (fire001.dat) that hold formulas, one
// per row, evaluated by the rule script's evaluator (its names): what the
// fire window offers and shows, and (group 24) whether a section family
// has a fire design.
inline constexpr std::array<int, 11> FireFormulaGroups = {10, 21, 22, 23, 24, 25, 26, 32, 33, 100, 301};

// The holes sheet's hole set (first evaluator): the member and its
// section, the hole and its nearest neighbour, the nearest support, point
// load, notch and additional part, the span, and the forces at the hole.
std::vector<std::string> HoleSet();
// Its notch set (second evaluator): the member and its section, the notch
// and its nearest neighbours on each side, the nearest support and hole,
// the span, and the forces and depths at the notch.
std::vector<std::string> NotchSet();

// The dead load [kN/m2] the vibration check hands the vibration sheet
// ("DeadLoad"): the sheet's own dead load and the member's self weight w
// [N/mm] spread over the spacing s [mm], where both are above 0; a sum
// below 0 is taken as 0.1. The sheet is handed the value itself, never a
// text rounded for display, and a saved member keeps it to the bit.
double VibrationDeadLoad(double sheetDeadLoad, double selfWeight, double spacing);
// The sheet's own dead load of a member whose check handed the sheet
// `handed` (the "DeadLoad" of a saved file, the "s" saved with it):
// the value that VibrationDeadLoad takes back to `handed` with the same
// self weight and spacing, so that a saved member reopens to what it was
// designed with (also where an earlier version saved `handed` rounded).
double SheetDeadLoadOf(double handed, double selfWeight, double spacing);

template <std::size_t N>
std::vector<std::string> Names(const std::array<const char*, N>& names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

// Gives the project's sheets the names the design provides.
void ProvideNames(QELPUU_data& project);

// A formula row of a sheet that names something its evaluator does not
// know, with the sentence of the bad row (UnknownNameProblem), a row
// naming a variable for the sheet's users to set that is none of the
// sheet's names, or a value of the sheet's own (a parameter's, a structure
// variable's) that its rule of the variable refuses.
struct NameProblem {
    int group = 0;
    int row = 0;
    std::string problem;
};

// Every such row of the vibration sheet, of the functions sheet, of the
// holes sheet and of the bearing sheet: the groups the design, the result
// texts and the settings window evaluate, each with the names its
// evaluator knows there. In the order of the groups listed in the source.
std::vector<NameProblem> VibrationNameProblems(const VarahtelyLaskenta& sheet);
std::vector<NameProblem> FunctionsNameProblems(const VarahtelyLaskenta& sheet);
std::vector<NameProblem> HoleNameProblems(const ReikaLaskenta& sheet);
std::vector<NameProblem> BearingNameProblems(const KaavojenLaskenta& sheet);
// Every statement of the rule script (every group but its declarations)
// that is damaged whatever the variables hold (Qeltulkki::StatementProblem).
std::vector<NameProblem> ScriptNameProblems(const Qeltulkki& script);
// Every formula row of the fire data file's formula groups that is damaged
// for the rule script's evaluator (FormulaProblem).
std::vector<NameProblem> FireNameProblems(const Qeltulkki& script);

// The vibration sheets of the vibration methods, each once: the files model
// file group 62 names (row n for method n), or the sheet of the model
// file's number where the group names none.
std::vector<std::string> VibrationSheetNames(const QELPUU_data& project);

// The sheets' own values that the start tells once (VarahtelyLaskenta::
// OwnValueNotice: a value that is no number, a parameter's number outside
// the limits the sheet gives it), each as a sentence naming the file, the
// group, the row and the value: the vibration sheet of every vibration
// method and the functions sheet. The rule of the variable takes such a
// value, so the start goes on.
std::vector<std::string> OwnValueNotices(const QELPUU_data& project);

} // namespace sheetinputs
