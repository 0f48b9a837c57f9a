// Projects for the design-run tests: a project on a copy of the shipped data
// folder (its vocabulary, material file and libraries), a member set by the
// test, and result tables filled by the test as the checks would fill them.
#pragma once

#include "CheckDispatch.h"
#include "DesignRun.h"
#include "DesignTree.h"
#include "HeadlessRun.h"
#include "CSVTiedosto.h"
#include "QELPUU_data.h"

#include "testutil.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace resultstest {

struct SupportAt {
    double x;
    double width = 0.0;
};

struct Project {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;

    Project()
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        p->workingLoads.combinations.Clear();
        p->calculated = 1;
    }
    QELPUU_data& operator*() { return *p; }
    QELPUU_data* operator->() { return p.get(); }

    // A level member of length L on pinned supports.
    void Member(double length, const std::vector<SupportAt>& supports)
    {
        p->geometry.Clear();
        p->geometry.spanLength = length;
        p->geometry.pitchAngle = 0.0;
        for (const auto& s : supports) {
            const char* name[] = {" "};
            const int ints[] = {RakenneVektori::Support, FixityPinned};
            const double reals[] = {s.x, s.width, 0.0, 0.0, 0.0};
            p->geometry.AddRow(name, reals, ints);
        }
    }
    // Working-set combinations of the given design types, numbered 0, 1, ...
    void Combinations(std::initializer_list<int> types)
    {
        int index = 0;
        for (int t : types) {
            p->workingLoads.combinations.AddCombination(index, t, index + 1);
            p->workingLoads.combinations.AddFactor(index, 0, 1.0);
            ++index;
        }
    }
    // Loads the member with one line load (N/mm, downwards) in an ultimate
    // and a serviceability combination and analyses it; the result tables
    // are then empty. Returns the analysis result (0 solved).
    int Analyse(double q)
    {
        KuormaVektori& loads = p->projectLoads;
        loads.Clear();
        loads.loadCases.Clear();
        loads.combinations.Clear();
        loads.AddLoadCase("Imposed", 2, 0.7, 0.5, 0.3);
        loads.AddLoad("q", 0, LoadLine, 2, LocationAlongMember, 0, -q, -q, 0.0, LoadEndAtMemberEnd);
        loads.combinations.AddCombination(0, DesignUltimate, 1);
        loads.combinations.AddFactor(0, 0, 1.5, 1);
        loads.combinations.AddCombination(1, DesignServiceability, 1);
        loads.combinations.AddFactor(1, 0, 1.0, 1);
        CalculationTexts texts;
        return RunFrameAnalysis(*p, texts);
    }
    // A member check row: code, utilisation, x, and reals 2.. from values.
    void MemberRow(int code, double u, double x, std::initializer_list<std::pair<int, double>> values = {},
                   int group = 1, int missingFactor = MissingFactor::None)
    {
        double r[15] = {u, x};
        for (const auto& [k, value] : values)
            r[k] = value;
        const int ints[5] = {code, group, missingFactor, 0, 0};
        p->stressResults.StoreIfGreater(r, ints);
    }
    void LocationRow(int code, int tag, double u, double x, std::initializer_list<std::pair<int, double>> values = {})
    {
        double r[15] = {u, x};
        for (const auto& [k, value] : values)
            r[k] = value;
        const int ints[5] = {code, 1, 0, 0, tag};
        p->holeStressResults.StoreIfGreater(r, ints);
    }
    void DeflectionRow(int span, int selector, double u, double w, double x)
    {
        const double r[5] = {u, w, x};
        const int ints[5] = {span, selector, 0, 0, 1};
        p->displacementResults.StoreIfGreater(r, ints);
    }
    void VibrationRow(int span, int check, int decimals, double u, double value, double limit)
    {
        const double r[5] = {u, value, limit};
        const int ints[5] = {span, check, decimals, 0, 0};
        p->vibrationResults.StoreIfGreater(r, ints);
    }
    void BearingRow(int support, std::initializer_list<double> reals)
    {
        const std::array<int, 2> ints{support, 0};
        std::vector<double> r(reals);
        r.resize(10);
        p->smallResults2.AddRow(nullptr, r, ints);
    }
    // Runs the design run of the project's situation; the tree goes below root.
    int Run(DesignNode& root, const DesignTreeOptions& options = {})
    {
        return FillDesignResultTree(*p, root, options);
    }
    // A copy of the input file source with row `row` of group `group` set
    // to value, saved as name in the project's folder; its path ("" when
    // the source cannot be read or the copy written).
    std::string ChangedCopy(const std::string& source, int group, int row, const std::string& value,
                            const std::string& name)
    {
        CSVTiedosto file;
        if (file.LoadFromFile(source) != 0)
            return "";
        file.SetRow(group, row, value);
        const std::string path = dir.file(name);
        return file.SaveToFile(path.c_str()) == 0 ? path : "";
    }
};

} // namespace resultstest
