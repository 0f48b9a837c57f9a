/*
 * Turns test models into text the solver can read. Each builder formats one semicolon-separated
 * row and hands it to raw, which appends it to a shared list under its group number and returns
 * the same object, so calls chain. Builders may be called in any order across groups, because
 * lines regroups the rows when the text is written, while rows within a group keep their order of
 * insertion. solve then passes those lines to the model and runs it.
 */
#include "femtest.h"

#include "numbers.h"

#include <cmath>

namespace femtest {

namespace {

std::string n(double v)
{
    return num::roundTrip(v);
}

} // namespace

ModelText& ModelText::node(int number, double x, double y, double z)
{
    return raw(101, std::to_string(number) + ";" + n(x) + ";" + n(y) + ";" + n(z));
}

ModelText& ModelText::member(int number, int start, int end, const char* startCode,
                             const char* endCode, int material, int section, double roll)
{
    // The row order differs from the parameter order: material and section come before the two end
    // codes, and two fixed zero fields precede the roll.
    return raw(201, std::to_string(number) + ";" + std::to_string(start) + ";" +
                        std::to_string(end) + ";" + std::to_string(material) + ";" +
                        std::to_string(section) + ";" + startCode + ";" + endCode + ";0;0;" +
                        n(roll));
}

ModelText& ModelText::support(int number, int node, const char* code, const double* springs)
{
    std::string row = std::to_string(number) + ";" + std::to_string(node) + ";" + code;
    for (int i = 0; i < 6; ++i)
        row += ";" + n(springs ? springs[i] : 0.0);
    return raw(301, row);
}

ModelText& ModelText::load(int number, int loadCase, int kind, int type, int target,
                           int direction, double v1, double v2, double a, double b)
{
    return raw(401, std::to_string(number) + ";" + std::to_string(loadCase) + ";" +
                        std::to_string(kind) + ";" + std::to_string(type) + ";" +
                        std::to_string(target) + ";" + std::to_string(direction) + ";" + n(v1) +
                        ";" + n(v2) + ";" + n(a) + ";" + n(b));
}

ModelText& ModelText::material(int number, double e, double g)
{
    return raw(501, "1;" + std::to_string(number) + ";" + n(e) + ";" + n(g) + ";1;1;1;1;1;1;1;1");
}

ModelText& ModelText::section(int number, double i1, double i2, double j, double a, double roll,
                              double as1, double as2)
{
    return raw(601, "2;" + std::to_string(number) + ";" + n(i1) + ";" + n(i2) + ";" + n(j) +
                        ";" + n(a) + ";" + n(roll) + ";" + n(as1) + ";" + n(as2) + ";0;0;0");
}

ModelText& ModelText::coupling(int number, int slave, int master, const char* code)
{
    return raw(701, std::to_string(number) + ";" + std::to_string(slave) + ";" +
                        std::to_string(master) + ";" + code);
}

ModelText& ModelText::raw(int group, const std::string& row)
{
    rows_.emplace_back(group, row);
    return *this;
}

std::vector<std::string> ModelText::lines(bool withDefaults) const
{
    // Defaults go into a copy, which leaves the object unchanged and lets lines be called
    // repeatedly without piling them up.
    std::vector<std::pair<int, std::string>> rows = rows_;
    auto has = [&rows](int group) {
        for (const auto& r : rows)
            if (r.first == group)
                return true;
        return false;
    };
    // A single material row of the caller's own suppresses this default, so a model that adds
    // material 2 and still uses material 1 has to define both.
    if (withDefaults && !has(501))
        rows.emplace_back(501, "1;1;" + n(E) + ";" + n(G) + ";1;1;1;1;1;1;1;1");
    if (withDefaults && !has(601))
        rows.emplace_back(601, "2;1;" + n(I1) + ";" + n(I2) + ";" + n(J) + ";" + n(A) + ";0;" +
                                   n(As) + ";" + n(As) + ";0;0;0");
    std::vector<std::string> out;
    // Rows are written in this order under one header per group; a raw row with a group outside
    // the list is left out.
    for (int group : {101, 201, 301, 401, 501, 601, 701}) {
        if (!has(group) && !(withDefaults && (group == 501 || group == 601)))
            continue;
        out.push_back(CSVTiedosto::HeaderText(group));
        for (const auto& r : rows)
            if (r.first == group)
                out.push_back(r.second);
    }
    out.push_back(CSVTiedosto::HeaderText(999));
    return out;
}

int solve(FEM_kaikki& model, const ModelText& text, int shear)
{
    const std::vector<std::string> l = text.lines();
    model.solver.shearDeformation = shear;
    model.LoadText("", &l, 1);
    return model.Solve();
}

double rel(double a, double b)
{
    // A zero reference would divide by zero, so the difference is then absolute: rel(99, 100) is
    // 0.01 and rel(3, 0) is 3.
    return b == 0.0 ? std::fabs(a) : std::fabs(a - b) / std::fabs(b);
}

} // namespace femtest
