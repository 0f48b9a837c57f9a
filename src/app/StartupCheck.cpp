#include "StartupCheck.h"

#include "AutomationJobs.h"
#include "AutomationMessage.h"
#include "CSVTiedosto.h"
#include "DataReads.h"
#include "DesignServices.h"
#include "HeadlessRun.h"
#include "MallinLuonti.h"
#include "ModelReset.h"
#include "QELPUU_data.h"
#include "Qelkryptaus.h"
#include "StopRequest.h"
#include "TextParsing.h"
#include "heldfiles.h"
#include "textfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace startupcheck {

namespace fs = std::filesystem;

namespace {

std::string Relative(const std::string& path, const std::string& program)
{
    const std::string prefix = program + "/";
    return !program.empty() && path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

bool Named(const std::vector<DataFolderProblem>& problems, const std::string& file)
{
    return std::any_of(problems.begin(), problems.end(), [&](const DataFolderProblem& p) { return p.file == file; });
}

// Every file of the data subfolder (and below it) that the program reads as
// text, in name order.
std::vector<std::string> DataFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    std::size_t looked = 0;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if ((++looked & 0xFFu) == 0 && stoprequest::Requested())
            break;  // the check is not taken (CheckDataFolderOnce)
        std::error_code e;
        if (it->is_regular_file(e) && ReadAsText(it->path().string()))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Builds a new project on the folder and designs a member of every
// structure type the model file offers and a floor beam of every material,
// for the watch of the data reads that the caller holds.
void DesignEveryStructureType(const QELPUU_data& project)
{
    QELPUU_data fresh(project.programPath, project.subfolderIndex);
    fresh.SetDesignCheckServices(MakeDesignCheckServices());
    MallinLuonti generator(&fresh);
    const auto types = fresh.modelFile.StructureTypeList();
    for (int i = 1; i <= types[0] && i < static_cast<int>(types.size()); ++i) {
        if (stoprequest::Requested())
            return;
        const int code = types[static_cast<std::size_t>(i)];
        fresh.SetStructureTypeCode(code);
        ResetModel(fresh, generator, nullptr);
        DesignRequest request;
        request.normal = true;
        request.fire = FireDesignAvailable(fresh) != 0;
        RunDesignCalculation(fresh, request);
    }
    // A floor beam of each material of the material file: the design reads
    // the material's own rows (the tables of its class, its values and
    // factors, its section library).
    const CSVTiedosto& materials = fresh.materials.Table();
    for (int m = 1; m <= materials.GetRowCount(21); ++m) {
        const std::string name = Trim(materials.GetRow(21, m));
        if (GivesNoValue(name))
            continue;
        CSVTiedosto call;
        call.LoadFromStrings({CSVTiedosto::HeaderText(101), "1=1", "50=" + name});
        AutomationJobs jobs(fresh, generator);
        jobs.CalculationJob(call, 101, "");
        jobs.Calculate();
    }
}

} // namespace

bool ReadAsText(const std::string& path)
{
    static const char* const extensions[] = {".dat", ".txt", ".html", ".htm", ".rtf", ".s01", ".p04", ".i04",
                                             ".r04", ".b04", ".gi4", ".gb4", ".sb4", ".bu4", ".h04"};
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::any_of(std::begin(extensions), std::end(extensions),
                       [&](const char* e) { return extension == e; });
}

bool ReadAsGroups(const std::string& path)
{
    static const char* const texts[] = {".txt", ".html", ".htm", ".rtf"};
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ReadAsText(path) && std::none_of(std::begin(texts), std::end(texts),
                                            [&](const char* e) { return extension == e; });
}

namespace {

std::vector<DataFolderProblem> FolderProblems(const QELPUU_data& project)
{
    std::vector<DataFolderProblem> problems = ::CheckDataFolder(project);
    const std::string program = project.ProgramFolder();
    const std::string data = project.DataFolder();
    if (data.empty() || project.subfolderName.empty())
        return problems;
    std::vector<std::string> files = {textfile::findInFolder(program, QELPUU_data::SubfolderFileName)};
    for (auto& f : DataFiles(data))
        files.push_back(std::move(f));
    for (const auto& path : files) {
        const std::string name = Relative(path, program);
        if (path.empty() || Named(problems, name) || IsUsersDataFile(path, data))
            continue;
        // The lines as the readers take them: an enciphered group file or
        // library deciphered (texts and help pages are read as they are).
        const auto held = textfile::heldLines(path);
        if (!held)
            continue;  // a file the program reads is named by the check above
        const auto lines = ReadAsGroups(path) ? PlainLines(held) : held;
        const std::size_t skipped = lines == held ? 0 : 1;
        std::string problem = UnreadableBytes(*lines, skipped);
        if (problem.empty() && ReadAsGroups(path))
            problem = RepeatedGroupHeader(*lines, skipped);
        if (!problem.empty())
            problems.push_back({name, problem});
    }
    if (!problems.empty())
        return problems;

    // The rows the design reads, as it reads them.
    datareads::Watch reads;
    DesignEveryStructureType(project);
    for (const auto& missed : reads.Missed()) {
        if (missed.file.compare(0, data.size() + 1, data + "/") != 0)
            continue;
        const std::string name = Relative(missed.file, program);
        if (!Named(problems, name))
            problems.push_back({name, datareads::Sentence(missed) + "; the design reads it there."});
    }
    return problems;
}

} // namespace

std::vector<DataFolderProblem> CheckDataFolder(const QELPUU_data& project)
{
    std::vector<DataFolderProblem> problems = FolderProblems(project);
    // A name or a row of a damaged file is shown with its bytes that are no
    // text escaped: nothing raw reaches a message box or an answer file.
    for (auto& p : problems) {
        p.file = EscapedBytes(p.file);
        p.problem = EscapedBytes(p.problem);
    }
    return problems;
}

std::vector<std::string> ErrorAnswer(const std::vector<std::string>& call, const std::vector<std::string>& messages)
{
    std::vector<std::string> errors;
    for (const auto& m : messages)
        errors.push_back(std::to_string(DataFolderErrorNumber) + "\t=" + m);
    const std::string end = CSVTiedosto::HeaderText(999);

    if (!automation::IsAutomationCall(call)) {
        std::vector<std::string> answer = {automation::CallHead, "0", automation::AnswerMark(1, 1),
                                           CSVTiedosto::HeaderText(301)};
        answer.insert(answer.end(), errors.begin(), errors.end());
        answer.push_back(end);
        return answer;
    }
    const std::vector<std::string> compact =
        automation::BuildAnswer(call, automation::AnswerForm::Compact, nullptr, automation::AnswerMark(1, 1));
    std::vector<std::string> answer;
    int current = 0;
    bool placed = false;
    auto closeGroup = [&] {
        if (current >= 301 && current <= 399) {
            answer.insert(answer.end(), errors.begin(), errors.end());
            placed = true;
        }
    };
    for (const auto& line : compact) {
        int group = 0;
        if (CSVTiedosto::ParseHeader(line, group)) {
            closeGroup();
            current = group;
        }
        answer.push_back(line);
    }
    closeGroup();
    if (!placed) {
        // Before the end group, which the compact answer always ends with.
        std::vector<std::string> own = {CSVTiedosto::HeaderText(301)};
        own.insert(own.end(), errors.begin(), errors.end());
        auto at = answer.end();
        if (!answer.empty() && answer.back() == end)
            --at;
        answer.insert(at, own.begin(), own.end());
    }
    return answer;
}

std::string InputFileProblem(const std::string& path)
{
    const textfile::ReadFailure failure = textfile::readProblemAt(path);
    return failure.problem == textfile::ReadProblem::None ? std::string()
                                                          : textfile::readFailureText(failure, "input file");
}

} // namespace startupcheck
