// Every result of a varied three-dimensional frame, to the last bit, against
// the values the solver gave before its result queries kept any member or
// load terms of a solution: the displacements, the end displacements and
// end forces with and without curve and diagram tables, the kept end rows
// and the reactions, for every member and load case (and a member and a
// case the model lacks), without and with shear deformation, in a fresh
// model and in one that solved a larger model before.
//
// The values are stored as hashes of their bits, one line per member and
// load case, in tests/fixtures/fem/varied-frame-results.txt. When a change is meant to
// alter results, run the test with VELTRANO_WRITE_RESULT_FIXTURE set to
// write the file anew, and review the difference.
#include "femtest.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using femtest::ModelText;

namespace {

// A frame of two portals joined by a roof beam and a skew brace: columns
// straight up (local y along global -X), a sloped rafter, a member along
// global x (the global axes), a rolled member and a member of a rolled
// section with shear areas, two materials, a hinge at a rafter end (an
// expanded release), a coupled node, rigid and elastic supports, and ten
// load cases (numbered out of order, eight of them solved side by side):
// node loads, point, uniform and trapezoid member loads in global and
// local directions, forces and moments, partial and whole-length loads,
// loads reaching past the member, and several loads on one member in one
// case.
ModelText variedFrame()
{
    ModelText t;
    t.node(1, 0, 0, 0).node(2, 0, 3000, 0).node(3, 4000, 3600, 0).node(4, 8000, 3000, 0);
    t.node(5, 8000, 0, 0).node(6, 0, 3000, 2500).node(7, 8000, 3000, 2500);
    t.node(8, 4000, 3000, 2500).node(9, 0, 0, 2500).node(10, 4000, 3000, 1250);
    t.member(1, 1, 2).member(2, 2, 3, "6111111", "6111110").member(3, 3, 4);
    t.member(4, 4, 5, "6111111", "6111111", 2, 1, 0.0);
    t.member(5, 2, 6, "6111111", "6111111", 1, 2).member(6, 6, 8, "6111111", "6111111", 1, 1, 30.0);
    t.member(7, 8, 7, "6111111", "6111111", 2, 2).member(8, 9, 6);
    t.member(9, 1, 8, "6111111", "6111111", 1, 1, -15.0).member(10, 10, 8);
    t.material(1, femtest::E, femtest::G).material(2, 1.3 * femtest::E, 1.1 * femtest::G);
    t.section(1, femtest::I1, femtest::I2, femtest::J, femtest::A, 0.0, femtest::As, femtest::As);
    t.section(2, 0.5 * femtest::I1, 2.0 * femtest::I2, 0.7 * femtest::J, 0.9 * femtest::A, 90.0,
              0.8 * femtest::As, 0.6 * femtest::As);
    t.coupling(1, 10, 3, "6111000");
    const double springs[6] = {2e3, 5e4, 0, 0, 0, 3e8};
    t.support(1, 1, "6111111").support(2, 5, "6111100", springs).support(3, 9, "6111000");
    t.support(4, 7, "6011100");
    const int cases[] = {3, 1, 12, 7, 2, 9, 4, 5, 11, 6};
    int load = 0;
    for (int k = 0; k < 10; ++k) {
        const int c = cases[k];
        const double f = 1.0 + 0.13 * k;
        t.load(++load, c, 1, 1, 3, 2, -4000.0 * f);
        t.load(++load, c, 1, 1, 7, 4 + k % 3, 2e5 * f);
        t.load(++load, c, 2, 2, 1 + k % 10, -2 + (k % 2), -1.5 * f, 0.0, 0.0, -1.0);
        t.load(++load, c, 2, 2, 2, 2, -0.8 * f, 0.0, 300.0 * k, 2000.0 + 400.0 * k);
        t.load(++load, c, 2, 1, 3, -(1 + k % 6), 900.0 * f, 0.0, 250.0 * k + 10.0);
        t.load(++load, c, 2, 1, 3, 3, -1200.0 * f, 0.0, 3900.0 - 100.0 * k);
        t.load(++load, c, 2, 3, 6, -3, 0.4 * f, -1.1 * f, 100.0 * k, 3000.0 + 500.0 * k);
        t.load(++load, c, 2, 3, 9, 1 + k % 6, -0.3, 0.9 * f, -5.0, -1.0);
        if (k % 3 == 0) {
            t.load(++load, c, 2, 2, 7, -5, 1e3 * f, 0.0, 0.0, 4000.0);
            t.load(++load, c, 2, 1, 7, -2, -2500.0 * f, 0.0, 1700.0);
            t.load(++load, c, 2, 2, 7, 6, 700.0 * f, 0.0, 500.0, 9000.0);
        }
        if (k % 4 == 1)
            t.load(++load, c, 2, 1, 10, 2, -3000.0 * f, 0.0, 600.0);
    }
    return t;
}

// A larger model of the same kind, solved before in the reused model.
ModelText largerFrame()
{
    ModelText t = variedFrame();
    for (int i = 0; i < 30; ++i) {
        t.node(100 + i, 9000.0 + 500.0 * i, 3000.0, 0.0);
        t.member(100 + i, i == 0 ? 4 : 99 + i, 100 + i);
        t.load(1000 + i, 1 + i % 12, 2, 2, 100 + i, -2, -2.0);
    }
    return t;
}

// One line per member and load case, per support and load case and per
// load case's displacements: names, then the hash of each kind of result.
std::vector<std::string> resultLines(const FEM_kaikki& m, const std::string& label)
{
    std::vector<std::string> out;
    Qelvektori curve(20, 20), diagram(20, 20);
    FEM_ratkaisija::SetUpCurveTable(curve, 5);
    FEM_ratkaisija::SetUpDiagramTable(diagram, 5);
    const int members[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 77};
    for (int c : {1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 8}) {
        const std::string kc = " case " + std::to_string(c);
        for (int member : members) {
            testutil::BitHash ends, forces, withCurve, curveRows, withDiagram, diagramRows, endCurve, endDiagram;
            double v[12];
            m.MemberEndDisplacements(member, c, v, nullptr);
            ends.Add(v, 12);
            m.MemberEndForces(member, c, v, nullptr);
            forces.Add(v, 12);
            m.MemberEndDisplacements(member, c, v, &curve);
            withCurve.Add(v, 12);
            for (int r = 0; r < curve.rowCount; ++r)
                for (int k = 0; k < 4; ++k) {
                    const double x = curve.GetReal(r, k);
                    curveRows.Add(&x, 1);
                }
            m.MemberEndForces(member, c, v, &diagram);
            withDiagram.Add(v, 12);
            for (int r = 0; r < diagram.rowCount; ++r)
                for (int k = 0; k < 7; ++k) {
                    const double x = diagram.GetReal(r, k);
                    diagramRows.Add(&x, 1);
                }
            double endRows[2][4], endDiagramRows[2][7];
            m.MemberEndCurve(member, c, endRows);
            endCurve.Add(&endRows[0][0], 8);
            m.MemberEndDiagram(member, c, endDiagramRows);
            endDiagram.Add(&endDiagramRows[0][0], 14);
            out.push_back(label + " member " + std::to_string(member) + kc + ": ends " + ends.Hex() +
                          " forces " + forces.Hex() + " ends-with-curve " + withCurve.Hex() +
                          " curve " + curveRows.Hex() + " forces-with-diagram " + withDiagram.Hex() +
                          " diagram " + diagramRows.Hex() + " end-curve " + endCurve.Hex() +
                          " end-diagram " + endDiagram.Hex());
        }
        for (int s = 1; s <= 4; ++s) {
            double r[6];
            m.SupportReactions(s, c, r);
            testutil::BitHash reactions;
            reactions.Add(r, 6);
            out.push_back(label + " support " + std::to_string(s) + kc + ": reactions " + reactions.Hex());
        }
        testutil::BitHash displacements;
        const double* u = m.Displacements(m.LoadCaseIndex(c));
        if (u)
            displacements.Add(u, m.EquationCount());
        out.push_back(label + kc + ": displacements " + displacements.Hex());
    }
    return out;
}

std::vector<std::string> allResultLines()
{
    std::vector<std::string> lines;
    for (int shear : {0, 1}) {
        const std::string label = shear ? "shear" : "plain";
        FEM_kaikki fresh;
        EXPECT_EQ(femtest::solve(fresh, variedFrame(), shear), 1);
        EXPECT_EQ(fresh.LoadCaseCount(), 10);
        const std::vector<std::string> a = resultLines(fresh, label);
        lines.insert(lines.end(), a.begin(), a.end());
        // The same model in an object that solved a larger one and was
        // asked for its results: the same lines.
        FEM_kaikki reused;
        EXPECT_EQ(femtest::solve(reused, largerFrame(), shear), 1);
        resultLines(reused, label);
        EXPECT_EQ(femtest::solve(reused, variedFrame(), shear), 1);
        EXPECT_EQ(resultLines(reused, label), a) << label << ": a reused model";
    }
    return lines;
}

TEST(FemAllResults, EveryResultOfAVariedFrameIsTheStoredOneToTheBit)
{
    const std::vector<std::string> lines = allResultLines();
    const std::string path = testutil::fixture("fem/varied-frame-results.txt");
    if (std::getenv("VELTRANO_WRITE_RESULT_FIXTURE")) {
        std::ofstream file(path);
        for (const std::string& l : lines)
            file << l << '\n';
        GTEST_SKIP() << "wrote " << path;
    }
    std::istringstream stored(testutil::readAll(path));
    std::vector<std::string> expected;
    for (std::string l; std::getline(stored, l);)
        expected.push_back(l);
    ASSERT_EQ(lines.size(), expected.size()) << path;
    int differing = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] != expected[i] && ++differing <= 10)
            ADD_FAILURE() << "now:    " << lines[i] << "\nstored: " << expected[i];
    EXPECT_EQ(differing, 0);
}

} // namespace
