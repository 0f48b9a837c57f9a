// A calling program for the tests of calculation jobs: one project for many
// calls, each calculation job starting the member afresh from its structure
// type, and the answered query rows read back by item.
#pragma once

#include "AutomationJobs.h"
#include "MallinLuonti.h"
#include "resultsfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace resultstest {

struct Caller {
    Project project;
    MallinLuonti generator{project.p.get()};
    AutomationJobs jobs{*project, generator};
    CSVTiedosto call;

    // Runs calculation job 101 (first group 101, model lines group 201), job
    // 1 and query 301 over items 2, 3, 5, 6, 11 and 21; returns the answered
    // query group.
    std::vector<std::string> Run(const std::string& first, const std::string& second = "")
    {
        return Run(first, second, {2, 3, 5, 6, 11, 21});
    }
    // The same, querying the items given.
    std::vector<std::string> Run(const std::string& first, const std::string& second, const std::vector<int>& items)
    {
        std::vector<std::string> lines = {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 101 ==== ]"};
        Append(lines, first);
        lines.push_back("[ ==== 201 ==== ]");
        Append(lines, second);
        lines.push_back("[ ==== 301 ==== ]");
        for (int item : items)
            lines.push_back(std::to_string(item));
        lines.push_back("[ ==== 999 ==== ]");
        call.LoadFromStrings(lines);
        EXPECT_TRUE(jobs.CalculationJob(call, 101, ""));
        jobs.Calculate();
        EXPECT_TRUE(jobs.QueryJob(call, 301, "", 1));
        std::vector<std::string> rows;
        for (int r = 1; r <= call.GetRowCount(301); ++r)
            rows.push_back(call.GetRow(301, r));
        return rows;
    }
    // Rows separated by '\n' (a NUL inside a row stays in it).
    static void Append(std::vector<std::string>& lines, const std::string& rows)
    {
        std::size_t start = 0;
        while (start < rows.size()) {
            const auto end = rows.find('\n', start);
            lines.push_back(rows.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? rows.size() : end + 1;
        }
    }
};

inline std::string AnswerOf(const std::vector<std::string>& rows, int item)
{
    const std::string head = std::to_string(item) + "\t= ";
    for (const auto& r : rows)
        if (r.rfind(head, 0) == 0)
            return r.substr(head.size());
    return "(none)";
}

inline bool HasLine(const std::vector<std::string>& rows, const std::string& prefix)
{
    for (const auto& r : rows)
        if (r.rfind(prefix, 0) == 0)
            return true;
    return false;
}

} // namespace resultstest
