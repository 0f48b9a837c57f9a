// Helpers for the frame solver tests: model texts built row by row, and the
// hand values of the test members.
#pragma once

#include "FEM_kaikki.h"

#include <string>
#include <vector>

namespace femtest {

// Timber-like test member: E, G (N/mm2) and a 100 x 200 rectangle (mm).
constexpr double E = 11000.0;
constexpr double G = 690.0;
constexpr double B = 100.0;
constexpr double H = 200.0;
constexpr double A = B * H;
constexpr double I1 = B * H * H * H / 12.0;  // bending in the local x-y plane
constexpr double I2 = H * B * B * B / 12.0;  // bending in the local x-z plane
constexpr double J = 0.229 * H * B * B * B;  // torsion constant of a 2:1 rectangle
constexpr double As = 5.0 / 6.0 * A;

// A frame-model text assembled group by group.
class ModelText {
public:
    ModelText& node(int number, double x, double y, double z = 0.0);
    ModelText& member(int number, int start, int end, const char* startCode = "6111111",
                      const char* endCode = "6111111", int material = 1, int section = 1,
                      double roll = 0.0);
    ModelText& support(int number, int node, const char* code, const double* springs = nullptr);
    ModelText& load(int number, int loadCase, int kind, int type, int target, int direction,
                    double v1, double v2 = 0.0, double a = 0.0, double b = 0.0);
    // The default material 1 and section 1 (the test member), unless given.
    ModelText& material(int number, double e, double g);
    ModelText& section(int number, double i1, double i2, double j, double a, double roll = 0.0,
                       double as1 = 0.0, double as2 = 0.0);
    ModelText& coupling(int number, int slave, int master, const char* code);
    ModelText& raw(int group, const std::string& row);
    // The group file lines: groups 101 ... 701 and 999.
    std::vector<std::string> lines(bool withDefaults = true) const;

private:
    std::vector<std::pair<int, std::string>> rows_;
};

// Loads the text (clear flag 1) and solves; returns the status.
int solve(FEM_kaikki& model, const ModelText& text, int shear = 0);

// Relative difference |a - b| / |b| (absolute when b is 0).
double rel(double a, double b);

} // namespace femtest
