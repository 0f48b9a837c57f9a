// A project on a copy of the shipped data folder with a model generator,
// and helpers that set parameter slots and read the generated member.
#pragma once

#include "MallinLuonti.h"
#include "QELPUU_data.h"
#include "Qellukuvektori.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include "testutil.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct GeneratorTest : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    std::unique_ptr<MallinLuonti> gen;

    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        gen = std::make_unique<MallinLuonti>(p.get());
    }

    // Structure type and roof variant of the project.
    void Select(int type, int variant = 1)
    {
        p->structureType = type;
        p->roofVariant = variant;
    }
    int Row(int type, int set) const
    {
        int first = (type - 1) * 3;
        if (type == 2 && p->roofVariant == 2)
            first = 12;
        if (type == 2 && p->roofVariant == 3)
            first = 15;
        return first + set - 1;
    }
    // Writes one slot of the current type's parameter set in the model tables.
    void SetReal(int type, int set, int k, double v)
    {
        const int row = Row(type, set);
        std::vector<double> r = p->modelFile.paramReals.Row(row)->reals;
        r[static_cast<std::size_t>(k)] = v;
        p->modelFile.paramReals.SetRow(row, nullptr, r.data(), nullptr);
    }
    void SetInt(int type, int set, int k, int v)
    {
        const int row = Row(type, set);
        std::vector<int> r = p->modelFile.paramInts.Row(row)->ints;
        r[static_cast<std::size_t>(k)] = v;
        p->modelFile.paramInts.SetRow(row, nullptr, nullptr, r.data());
    }
    double GetReal(int type, int set, int k) const { return p->modelFile.paramReals.GetReal(Row(type, set), k); }
    int GetInt(int type, int set, int k) const { return p->modelFile.paramInts.GetInt(Row(type, set), k); }

    // The whole generation as the model reset runs it.
    void Generate(int type, int ownCases = 1, int combinations = 1)
    {
        gen->ApplyParameters(type);
        ASSERT_EQ(gen->BuildGeometry(type), MallinLuonti::Done);
        ASSERT_EQ(gen->GenerateLoads(type, ownCases, combinations), MallinLuonti::Done);
    }

    struct Support {
        double x;
        int code;
    };
    std::vector<Support> Supports() const
    {
        std::vector<Support> s;
        for (int r = 0; r < p->geometry.rowCount; ++r)
            if (p->geometry.GetInt(r, 0) == RakenneVektori::Support)
                s.push_back({p->geometry.GetReal(r, 0), p->geometry.GetInt(r, 1)});
        return s;
    }
    std::vector<double> LateralX() const
    {
        std::vector<double> x;
        for (int r = 0; r < p->lateralSupports.rowCount; ++r)
            x.push_back(p->lateralSupports.GetReal(r, 0));
        return x;
    }
    // Every row of a table as its line.
    static std::vector<std::string> Lines(const Qelvektori& t)
    {
        std::vector<std::string> lines;
        for (int r = 0; r < t.rowCount; ++r) {
            std::string line;
            t.FormatRow(r, &line);
            lines.push_back(line);
        }
        return lines;
    }
    // Loads of a copy group as rows.
    struct Load {
        std::string name;
        int loadCase, kind, direction, mode, group;
        double q1, q2, x1, x2;
    };
    std::vector<Load> Loads(int group = -1) const
    {
        std::vector<Load> out;
        const KuormaVektori& l = p->projectLoads;
        for (int r = 0; r < l.rowCount; ++r) {
            if (group >= 0 && l.GetInt(r, LoadCopyGroupCol) != group)
                continue;
            const char* name = l.GetText(r, 0);
            out.push_back({name ? name : "", l.GetInt(r, 0), l.GetInt(r, 1), l.GetInt(r, 2), l.GetInt(r, 3),
                           l.GetInt(r, 4), l.GetReal(r, 0), l.GetReal(r, 1), l.GetReal(r, 2), l.GetReal(r, 3)});
        }
        return out;
    }
    // A parameter list as the automation interpreter hands it over: the
    // call's "code;value" lines parsed into the numbered-value store.
    static Qellukuparivektori List(std::initializer_list<std::pair<int, double>> entries)
    {
        Qellukuparivektori list(20, 20);
        for (const auto& [code, value] : entries) {
            const std::string line = std::to_string(code) + ";" + num::roundTrip(value);
            EXPECT_EQ(AddParameterFromText(list, line, 2), 1) << line;
        }
        return list;
    }
};
