// Small builders of test projects for the analysis tests: a project object
// without a data folder, whose member, load cases, loads and combinations
// the tests set directly.
#pragma once

#include "FrameModelWriter.h"
#include "QELPUU_data.h"
#include "SectionServices.h"

#include <memory>
#include <string>
#include <vector>

namespace analysistest {

// C24 (EN 338): E0,mean 11000, Gmean 690 N/mm2, mean density 420 kg/m3.
constexpr double E = 11000.0;
constexpr double G = 690.0;

inline std::unique_ptr<QELPUU_data> NewProject()
{
    auto p = std::make_unique<QELPUU_data>("veltrano", 0);
    p->projectLoads.loadCases.Clear();
    p->projectLoads.combinations.Clear();
    p->projectLoads.Clear();
    p->vocabulary.LoadPrintTextsFromLines({"[ ==== 191 ==== ]", "span", "(uplift)", "(downward)",
                                           "cantilever at the start", "cantilever at the end"});
    return p;
}

struct SupportAt {
    double x;
    int code;
    double spring = 0.0;
};

// A member of length L with the given supports (width 0) and pitch.
inline void SetMember(QELPUU_data& p, double length, const std::vector<SupportAt>& supports, double pitch = 0.0)
{
    p.geometry.Clear();
    p.geometry.spanLength = length;
    p.geometry.pitchAngle = pitch;
    for (const auto& s : supports) {
        const char* name[] = {" "};
        const int ints[] = {RakenneVektori::Support, s.code};
        const double reals[] = {s.x, 0.0, 0.0, 0.0, s.spring};
        p.geometry.AddRow(name, reals, ints);
    }
}

// One ultimate combination with factor 1.0 on every case.
inline void UnitCombination(QELPUU_data& p, int type = DesignUltimate)
{
    const int index = p.projectLoads.combinations.CountCombinations(-1);
    p.projectLoads.combinations.AddCombination(index, type, index + 1);
    for (int c = 0; c < p.projectLoads.LoadCaseCount(); ++c)
        p.projectLoads.combinations.AddFactor(index, c, 1.0, 0);
}

inline SectionServices C24(double b = 45.0, double h = 200.0, int selfWeightCase = 0)
{
    return RectangularSectionServices(b, h, E, G, 420.0, selfWeightCase);
}

} // namespace analysistest
