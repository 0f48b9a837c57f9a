// Results of one load combination (or one load case) from the solved frame
// models: internal forces along the member, support reactions and the
// utilisation of the connectors between plies. Each superposes the solver's
// per-load-case results with the factors of the combination; none runs an
// analysis. They answer only after a successful analysis (the project's
// calculated flag is 1).
//
// Selection: a valid combination index a (0-based, in the working load
// set) chooses that combination; otherwise a valid load-case index b chooses
// that load case alone with factor 1.0; otherwise there is nothing to add up.
#pragma once

#include <array>
#include <vector>

class FEM_kaikki;
class QELPUU_data;
class Qelvektori;

// Columns of a force row (0 texts, 0 integers, 7 reals).
struct ForceReal {
    static constexpr int X = 0;  // [mm] along the member from its start
    static constexpr int N = 1;  // [N], negative in tension
    static constexpr int Vy = 2; // [N]
    static constexpr int Vz = 3; // [N]
    static constexpr int T = 4;  // [Nmm]
    static constexpr int My = 5; // [Nmm]
    static constexpr int Mz = 6; // [Nmm]
    static constexpr int Count = 7;
};

// Columns of a reaction row (0 / 0 / 6): forces and moments in the global
// axes (y vertical), or in the member's axes.
struct ReactionReal {
    static constexpr int Fx = 0;
    static constexpr int Fy = 1;
    static constexpr int Fz = 2;  // across the member plane
    static constexpr int Mx = 3;
    static constexpr int My = 4;
    static constexpr int Mz = 5;
    static constexpr int Count = 6;
};

// Reaction axes.
constexpr int ReactionGlobalAxes = 1;
constexpr int ReactionMemberAxes = 2;

// Which results are added up, with the factor of every solver load case.
struct Superposition {
    bool valid = false;
    bool combinationMode = false;  // else load-case mode
    int combination = -1;
    int loadCase = -1;
    // Per solver load case, in the solver's order: its number K (working
    // load case K - 1) and its factor.
    std::vector<int> cases;
    std::vector<double> factors;
};

// The selection for (a, b) over the solver load cases of model. Not valid
// when neither a nor b is valid.
Superposition ChooseSuperposition(const QELPUU_data& project, const FEM_kaikki& model, int a, int b);

// The frame model of the internal forces: model 2 (with shear deformation)
// when the project's switch for shear in forces is set, else model 1.
FEM_kaikki& ForceModel(QELPUU_data& project);

// Fills forces (7 real columns; emptied first) with two rows per element
// of the member, in order from its start (every inner node twice). In
// combination mode a user point of kind 1 at a row's x (0.1 mm) whose
// load-duration class is the combination's replaces that row's forces by
// its given ones.
void CombinationForces4(QELPUU_data& project, int a, int b, Qelvektori& forces);

// The rows of CombinationForces4 as plain arrays (emptied first), for a
// caller that only reads them.
using CombinationForceRow = std::array<double, ForceReal::Count>;
void CombinationForceRows(QELPUU_data& project, int a, int b, std::vector<CombinationForceRow>& rows);

// Fills reactions (6 real columns) with one row per support in table order
// and, when lateral is non-zero, one row per lateral support after them.
// Empty when nothing can be added up. axes ReactionMemberAxes
// turns the reactions into the member's axes by its pitch.
void CombinationSupportReactions4(QELPUU_data& project, int a, int b, Qelvektori& reactions, int lateral,
                                  int axes);

// One connector link: characteristic capacity [N], the modification and
// partial factors, the axial force [N] at the link.
struct ConnectorInput {
    double characteristic = 0.0;
    double kmod = 1.0;
    double gammaM = 1.0;
    double force = 0.0;
};
struct ConnectorResult {
    double utilisation = 0.0;  // [%]
    double capacity = 0.0;     // design capacity [N]; 0.0 when it is not sound
};
// u = 100 |F| / R with R = characteristic kmod / gammaM; a design capacity
// that is not positive or not finite gives NoResultUtilisation.
ConnectorResult ConnectorCheck(const ConnectorInput& in);

// Writes the largest utilisation of every connector part (additional parts
// of kind 1) with its design capacity and axial force, from the links of
// the per-ply model. A design capacity that is not positive or not finite
// (a bad partial factor) gives the part NoResultUtilisation.
void ConnectorUtilisation4(QELPUU_data& project, int a, int b);
