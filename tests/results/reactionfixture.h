// An analysed member for the support-reaction tests: a C24 45 x 195
// rectangle without self weight under one load case, with one ultimate and
// one serviceability combination of that case.
#pragma once

#include "resultsfixture.h"

#include <vector>

namespace resultstest {

struct Load {
    int kind;  // LoadPoint or LoadLine
    double q;  // [N] or [N/mm], downwards positive
    double x1 = 0.0;
    int direction = 2;  // 2 global Y (downwards), 1 global X
};

// A C24 45 x 195 member on supports 100 mm wide (none at width 0), without
// self weight, analysed under one load case with an ultimate combination
// uls x the case and a serviceability one sls x the case.
struct Beam : Project {
    Beam(double length, const std::vector<SupportAt>& supports, const std::vector<Load>& loads, double uls = 1.5,
         double sls = 1.0, double pitch = 0.0)
    {
        Member(length, supports);
        p->geometry.pitchAngle = pitch;
        p->sectionFamily = 1;
        p->materials.materialRow = 4;  // C24
        p->profiles.activeRow = p->profiles.FindByName("45x195");
        p->selfWeightAsDeadLoad = 0;
        p->shearInForces = 0;
        KuormaVektori& set = p->projectLoads;
        set.Clear();
        set.loadCases.Clear();
        set.combinations.Clear();
        set.AddLoadCase("Imposed", 2, 0.7, 0.5, 0.3);
        for (const Load& l : loads) {
            if (l.kind == LoadPoint)
                set.AddLoad("P", 0, LoadPoint, l.direction, LocationAlongMember, 0, -l.q, -l.q, l.x1, l.x1);
            else
                set.AddLoad("q", 0, LoadLine, l.direction, LocationAlongMember, 0, -l.q, -l.q, 0.0, LoadEndAtMemberEnd);
        }
        set.combinations.AddCombination(0, DesignUltimate, 1);
        set.combinations.AddFactor(0, 0, uls);
        set.combinations.AddCombination(1, DesignServiceability, 1);
        set.combinations.AddFactor(1, 0, sls);
        CalculationTexts texts;
        analysed = RunFrameAnalysis(*p, texts);
    }
    int analysed = -1;
};

} // namespace resultstest
