// The load set of the benchmark beams: four load cases (dead, imposed with
// movable parts, snow, wind) with area, point and line loads, and twenty
// combinations: ten ultimate, ten serviceability, each case in turn leading
// with the others at their combination factors.
#pragma once

#include "KuormaVektori.h"

inline void AddBenchmarkLoads(KuormaVektori& loads)
{
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.Clear();
    loads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    loads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3, 100.0, 100.0);
    loads.AddLoadCase("Snow", 3, 0.7, 0.5, 0.2);
    loads.AddLoadCase("Wind", 4, 0.6, 0.2, 0.0);
    loads.AddLoad("floor", 0, LoadArea, 2, 1, 0, -0.0005, -0.0005, 0.0, LoadEndAtMemberEnd);
    loads.AddLoad("live", 1, LoadArea, 2, 1, 0, -0.002, -0.002, 0.0, LoadEndAtMemberEnd);
    loads.AddLoad("partition", 1, LoadPoint, 2, 1, 0, -1500.0, -1500.0, 6000.0, 0.0);
    loads.AddLoad("snow", 2, LoadLine, 2, 1, 0, -0.5, -0.8, 2000.0, 10000.0);
    loads.AddLoad("uplift", 3, LoadLine, 2, 1, 0, 0.3, 0.3, 0.0, LoadEndAtMemberEnd);
    KuormaYhdVektori& c = loads.combinations;
    for (int k = 0; k < 20; ++k) {
        const bool ultimate = k < 10;
        c.AddCombination(k, ultimate ? DesignUltimate : DesignServiceability, k + 1);
        c.AddFactor(k, 0, ultimate ? (k % 2 ? 1.15 : 1.35) : 1.0, 0);
        const int lead = 1 + k % 3;
        for (int e = 1; e <= 3; ++e)
            c.AddFactor(k, e, ultimate ? 1.5 : 1.0, e == lead ? 0 : 1 + k % 3);
    }
}
