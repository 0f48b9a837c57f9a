// The project of the design-check tests: a copy of the shipped data folder,
// a C24 45 x 195 beam (EN 338: E0,mean = 11000 N/mm2) of L = 4000 mm on two
// pinned supports, service class 1, no self weight, shear deformation off,
// 40 result points (midspan is a node). Tests add load cases, loads and
// combinations and run the landed analysis chain.
#pragma once

#include "FrameModelWriter.h"
#include "QELPUU_data.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace designtest {

constexpr double L = 4000.0;
constexpr double B = 45.0;
constexpr double H = 195.0;
constexpr double E = 11000.0;
constexpr double I = B * H * H * H / 12.0;  // 27,805,781 mm4

struct Support {
    double x;
    int code = FixityPinned;
    double spring = 0.0;
};

class DesignProject {
public:
    DesignProject()
    {
        testutil::copyShippedData(dir_.path());
        project = std::make_unique<QELPUU_data>(dir_.file("veltrano"), 0);
        QELPUU_data& p = *project;
        p.materials.serviceClass = 1;
        p.sectionFamily = 1;
        p.profiles.Clear();
        p.profiles.AddRowFromText("R;1;1;45.0;195.0;0;0;0;0;0;0;0;0");
        p.profiles.activeRow = 0;
        p.materials.materialRow = 4;  // C24
        p.selfWeightAsDeadLoad = 0;
        p.shearInForces = 0;
        p.shearInDeflections = 0;
        p.requestedResultPoints = 40;
        p.projectLoads.loadCases.Clear();
        p.projectLoads.combinations.Clear();
        p.projectLoads.Clear();
        SetSupports({{0.0}, {L}});
    }

    void SetSupports(const std::vector<Support>& supports, double length = L)
    {
        QELPUU_data& p = *project;
        p.geometry.Clear();
        p.geometry.spanLength = length;
        p.geometry.pitchAngle = 0.0;
        for (const Support& s : supports) {
            const char* name[] = {" "};
            int ints[2] = {};
            ints[GeometryInt::Type] = RakenneVektori::Support;
            ints[GeometryInt::Fixity] = s.code;
            double reals[5] = {};
            reals[GeometryReal::X] = s.x;
            reals[GeometryReal::Spring] = s.spring;
            p.geometry.AddRow(name, reals, ints);
        }
    }

    // A load case (durationClass 0-based: 0 permanent) with a uniform load
    // q [N/mm] downwards over the whole member; returns its index.
    int AddUniformCase(const std::string& name, int durationClass, double q)
    {
        QELPUU_data& p = *project;
        const int c = p.projectLoads.LoadCaseCount();
        p.projectLoads.AddLoadCase(name, durationClass, 0.7, 0.5, 0.3);
        p.projectLoads.AddLoad(name, c, LoadLine, 2, LocationAlongMember, 0, -q, -q, 0.0, LoadEndAtMemberEnd);
        return c;
    }

    // A combination of design type with factor 1.0 on the given cases; its
    // group is its index + 1. Returns its index.
    int AddCombination(int designType, const std::vector<int>& cases, double factor = 1.0)
    {
        KuormaYhdVektori& c = project->projectLoads.combinations;
        const int index = c.CountCombinations(-1);
        c.AddCombination(index, designType, index + 1);
        for (int k : cases)
            c.AddFactor(index, k, factor, 0);
        return index;
    }

    int Run()
    {
        texts = CalculationTexts{};
        const int result = RunAnalysis(*project, texts);
        EXPECT_EQ(result, 0) << (texts.output.empty() ? "" : texts.output[0]);
        return result;
    }

    std::unique_ptr<QELPUU_data> project;
    CalculationTexts texts;

private:
    testutil::TempDir dir_;
};

// A table of n real columns.
inline std::unique_ptr<Qelvektori> Table(int reals)
{
    auto t = std::make_unique<Qelvektori>(20, 20);
    t->SetColumns(0, 0, reals);
    return t;
}

} // namespace designtest
