#include "WorkerCopies.h"
#include "filewriter.h"

#include "CSVTiedosto.h"
#include "ProgramFolder.h"
#include "CommandLine.h"
#include "StopRequest.h"
#include "apputil.h"
#include "textfile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

namespace workers {

JobCounts CountJobs(const std::vector<int>& codes)
{
    JobCounts counts;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const int code = codes[i];
        if (code >= 100 && code <= 199) {
            if (counts.calculationJobs == 0)
                counts.firstCalculationRow = row;
            ++counts.calculationJobs;
        }
        if (code >= 300 && code <= 399)
            counts.rowAfterLastQuery = row + 1;
    }
    return counts;
}

Share ComputeShare(int calculationJobs, int workerCount, int workersStarted, int workerNumber, bool clipboardMode)
{
    Share share;
    const int n = calculationJobs;
    share.first = 1;
    share.last = n;
    if (workerCount <= 0 || n <= 0)
        return share;
    int s = n / (workerCount + 1);
    if ((workerCount + 1) * s == n)
        s -= 1;
    share.size = s;
    if (workerNumber >= 1) {
        share.first = (workerNumber - 1) * s + 1;
        share.last = workerNumber * s;
    } else if (clipboardMode) {
        share.first = workersStarted * s + 1;
        share.last = n;
    }
    share.gated = s < n && (share.first != 1 || share.last != n);
    return share;
}

int JobGate::Next(int j, int rawCode)
{
    if (!share_.gated)
        return j;
    if (rawCode >= 100 && rawCode <= 199)
        ++counter_;
    if (counts_.firstCalculationRow > 0 && j >= counts_.firstCalculationRow && counter_ < share_.first)
        return 0;
    if (counter_ > share_.last && counts_.rowAfterLastQuery > 0 && j < counts_.rowAfterLastQuery)
        return counts_.rowAfterLastQuery;
    return j;
}

bool IsMergedGroup(int group)
{
    return (group >= 301 && group <= 399) || group > 3000;
}

namespace {

struct Groups {
    std::vector<std::string> head;  // lines before the first header
    std::vector<std::pair<int, std::vector<std::string>>> groups;
};

Groups Split(const std::vector<std::string>& lines)
{
    Groups result;
    for (const std::string& line : lines) {
        int group = 0;
        if (CSVTiedosto::ParseHeader(line, group)) {
            result.groups.push_back({group, {}});
            continue;
        }
        if (result.groups.empty())
            result.head.push_back(line);
        else
            result.groups.back().second.push_back(line);
    }
    return result;
}

} // namespace

std::vector<std::string> MergeAnswers(const std::vector<std::string>& ownAnswer, bool compact,
                                      const std::vector<std::vector<std::string>>& workerAnswers)
{
    const Groups own = Split(ownAnswer);
    std::vector<std::string> merged = own.head;
    if (compact) {
        merged.resize(std::min<std::size_t>(merged.size(), 3));
    } else {
        for (const auto& [group, rows] : own.groups) {
            if (group == 999 || IsMergedGroup(group))
                continue;
            merged.push_back(CSVTiedosto::HeaderText(group));
            merged.insert(merged.end(), rows.begin(), rows.end());
        }
    }
    std::vector<int> order;
    std::map<int, std::vector<std::string>> rows;
    auto add = [&](const Groups& answer) {
        for (const auto& [group, lines] : answer.groups) {
            if (!IsMergedGroup(group))
                continue;
            if (rows.find(group) == rows.end())
                order.push_back(group);
            auto& target = rows[group];
            target.insert(target.end(), lines.begin(), lines.end());
        }
    };
    for (const auto& answer : workerAnswers)
        add(Split(answer));
    add(own);
    for (int group : order) {
        merged.push_back(CSVTiedosto::HeaderText(group));
        merged.insert(merged.end(), rows[group].begin(), rows[group].end());
    }
    merged.push_back(CSVTiedosto::HeaderText(999));
    return merged;
}

} // namespace workers

void WorkerCopies::ReadSettings(const CSVTiedosto& settings, bool mainInstance)
{
    const int rows = settings.GetRowCount(workers::SettingsGroup);
    if (mainInstance && rows <= 2)
        return;
    if (rows >= 1)
        workerCount = std::clamp(LeadingInteger(settings.GetRow(workers::SettingsGroup, 1)), 0, workers::MaxWorkers);
    if (rows >= 2)
        jobThreshold = LeadingInteger(settings.GetRow(workers::SettingsGroup, 2));
    if (rows >= 3) {
        const int wait = LeadingInteger(settings.GetRow(workers::SettingsGroup, 3));
        if (wait > 0)
            answerWaitSeconds = std::min(wait, 3600);
    }
}

std::string WorkerCopies::WorkerFolder(int k) const
{
    return ProgramFolderPath(programFolder, "fileautomation" + std::to_string(k));
}

void WorkerCopies::ClearWorkerFolder(int k) const
{
    // Left-overs of an earlier run would be read as this run's calls and
    // answers: every numbered call and answer file goes.
    std::error_code error;
    const std::filesystem::path folder(WorkerFolder(k));
    if (!std::filesystem::is_directory(folder, error))
        return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const bool numbered = (name.rfind("call", 0) == 0 || name.rfind("answer", 0) == 0) &&
                              name.size() > 4 && name.substr(name.size() - 4) == ".dat";
        if (numbered)
            filewriter::remove(entry.path().string(), filewriter::Guard::Own);
    }
}

void WorkerCopies::WriteCallFile(int k, const std::vector<std::string>& call)
{
    const std::string path = textfile::join(WorkerFolder(k), "call" + std::to_string(workerCallNumber) + ".dat");
    std::error_code error;
    std::filesystem::create_directories(WorkerFolder(k), error);
    if (textfile::writeLinesAtomic(path, call) != 0)
        lastError = "The call for worker copy " + std::to_string(k) + " could not be written to " + path + ".";
}

void WorkerCopies::WriteCallFiles(const std::vector<std::string>& call)
{
    for (int k = 1; k <= workersStarted; ++k)
        WriteCallFile(k, call);
    ++workerCallNumber;
}

workers::JobGate WorkerCopies::BeginRun(const std::vector<int>& rawCodes, const std::vector<std::string>& call,
                                        int pass)
{
    const workers::JobCounts counts = workers::CountJobs(rawCodes);
    if (pass == 1 && workerNumber == 0 && clipboardMode && workerCount > 0) {
        if (workersStarted == 0 && jobThreshold < counts.calculationJobs) {
            // The workers start with this call as their call 1. A worker
            // that cannot be started ends the starting: the main instance
            // then runs the shares of that worker and the ones after it.
            workerCallNumber = 1;
            for (int k = 1; k <= workerCount; ++k) {
                ClearWorkerFolder(k);
                const std::vector<std::string> arguments = {"fileautom" + std::to_string(k),
                                                            std::to_string(dataFolderIndex)};
                workersStarted = k;
                WriteCallFile(k, call);
                if (!startProgram || !startProgram(executable, arguments, textfile::folderOf(executable))) {
                    lastError = "Worker copy " + std::to_string(k) + " could not be started.";
                    ClearWorkerFolder(k);
                    workersStarted = k - 1;
                    break;
                }
            }
            ++workerCallNumber;
        } else if (workersStarted > 0) {
            WriteCallFiles(call);
        }
    }
    share = workers::ComputeShare(counts.calculationJobs, workerCount, workersStarted, workerNumber, clipboardMode);
    return workers::JobGate(counts, share);
}

std::vector<std::vector<std::string>> WorkerCopies::CollectAnswers()
{
    std::vector<std::vector<std::string>> answers;
    missing.clear();
    stopped = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(answerWaitSeconds);
    for (int k = 1; k <= workersStarted; ++k) {
        const std::string path =
            textfile::join(WorkerFolder(k), "answer" + std::to_string(workerCallNumber - 1) + ".dat");
        std::vector<std::string> lines;
        while (true) {
            // Workers write their answers whole (a temporary name, then a
            // rename): a file that is there is complete.
            if (textfile::exists(path) && textfile::readLines(path, lines) == 0 && !lines.empty())
                break;
            lines.clear();
            // The program is to end: the wait ends here, and no answer is
            // merged from what came so far.
            if (stoprequest::Requested()) {
                stopped = true;
                lastError = "The wait for the worker copies' answers was stopped because the program was asked "
                            "to end.";
                return {};
            }
            if (std::chrono::steady_clock::now() >= end)
                break;
            if (sleep)
                sleep(50);
            else
                SleepMilliseconds(50);
        }
        if (lines.empty()) {
            missing.push_back(k);
            lastError = "Worker copy " + std::to_string(k) + " gave no answer within " +
                        std::to_string(answerWaitSeconds) + " s; its share is missing from the answer.";
            continue;
        }
        answers.push_back(std::move(lines));
    }
    return answers;
}
