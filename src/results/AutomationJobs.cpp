#include "AutomationJobs.h"
#include "filewriter.h"
#include "DataReads.h"

#include "CallKeys.h"
#include "ConnectorVektori.h"
#include "DesignSearch.h"
#include "HeadlessRun.h"
#include "KuormaVektori.h"
#include "PlacementRules.h"
#include "ProjectServices.h"
#include "textfile.h"
#include "MallinLuonti.h"
#include "SectionFamilies.h"
#include "SectionLibrary.h"
#include "ModelReset.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "RowCheck.h"
#include "TextParsing.h"
#include "ValueRanges.h"
#include "textcase.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string CallWholeNumberProblem(const std::string& text, int& out)
{
    return callkeys::WholeNumberProblem(text, {-2000000000.0, 2000000000.0, false}, out);
}

namespace {

bool ReadInt(const std::string& text, int& out)
{
    return CallWholeNumberProblem(text, out).empty();
}

// The item number of a line of a query or model-item group, read as a
// call's numbers are read: the line a whole number ("21"), or a line
// answered already ("21\t= 95.0") with its part before the '=' so. "" and
// item set, else why not.
std::string ItemNumberProblem(const std::string& line, int& item)
{
    return CallWholeNumberProblem(line.substr(0, line.find('=')), item);
}

bool StartsWithIgnoreCase(const std::string& text, const char* prefix)
{
    for (std::size_t i = 0; prefix[i] != '\0'; ++i)
        if (i >= text.size() ||
            std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// An answer row: the item number, a tab, "= " and the value. The value is
// data, never a format.
std::string Answer(int item, const std::string& value)
{
    return std::to_string(item) + "\t= " + value;
}

std::string Fixed1(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", std::isfinite(v) ? v : 0.0);
    return buffer;
}

std::string Fixed0(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::isfinite(v) ? v : 0.0);
    return buffer;
}

// The group number a job takes from its value, or fallback.
int GroupOfValue(const std::string& value, int fallback)
{
    int g = 0;
    return ReadInt(value, g) && g > 0 ? g : fallback;
}

// Whether a line the group file takes as a header ("[ ==== " first) reads
// whole as one: a group number of digits, then only the rest of the frame
// (blanks, '=' and ']').
bool HeaderReadsWhole(const std::string& line)
{
    std::size_t i = 7;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        ++i;
    const std::size_t digits = i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
        ++i;
    if (i == digits)
        return false;
    return line.find_first_not_of(" \t\r=]", i) == std::string::npos;
}

// The lines of a call the group file takes as headers although they do not
// read as a group number: (line number from 1, line).
std::vector<std::pair<int, std::string>> UnreadHeaders(const CSVTiedosto& call)
{
    std::vector<std::pair<int, std::string>> found;
    const auto& lines = call.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int group = 0;
        if (CSVTiedosto::ParseHeader(lines[i], group) && !HeaderReadsWhole(lines[i]))
            found.emplace_back(static_cast<int>(i) + 1, lines[i]);
    }
    return found;
}

// "line 17, "[ ==== 1O2 ==== ]", does not read as a group number (its rows
// are read as rows of group 1)".
std::string UnreadHeaderText(int line, const std::string& text)
{
    int group = 0;
    CSVTiedosto::ParseHeader(text, group);
    return "the header on line " + std::to_string(line) + " of the call, " + callkeys::Quoted(text) +
           ", does not read as a group number (the rows below it are read as rows of group " + std::to_string(group) +
           ")";
}

} // namespace

bool SplitKeyValue(const std::string& row, int& key, std::string& value)
{
    const auto eq = row.find('=');
    if (eq == std::string::npos)
        return false;
    if (!ReadInt(row.substr(0, eq), key))
        return false;
    // Only blanks are trimmed: a control character (a NUL byte) stays, so
    // that the value is refused for it.
    value = TrimmedText(row.substr(eq + 1));
    return true;
}

namespace {

// What the value of a job holds.
struct JobValue {
    int first, last;
    int fallback;      // the number the job takes without a value; 0: it needs one
    bool fileName;     // a value that is no number names a file
    const char* what;  // "the call group of the member's data"
};

const JobValue* JobValueOf(int code)
{
    static const JobValue jobs[] = {
        {51, 51, 0, true, "the load model: the number of a model of loadmodels.dat, or the name of a load-model file"},
        {100, 100, 100, false, "the call group of the member's data"},
        {200, 200, 200, false, "the call group of the keyed model lines"},
        {201, 203, 0, false, "the call group of the section table"},
        {211, 213, 0, false, "the call group of the file aliases"},
        {221, 222, 0, false, "the call group of the files"},
        {300, 300, 300, false, "the call group of the queries"},
        {400, 401, 1, false, "the row of group 400"},
        {701, 701, 700, false, "the call group of the model items"},
        {711, 711, 0, false, "the number of a load model of loadmodels.dat"},
        {721, 740, 0, false, "the call group"},
        {1300, 1300, 300, false, "the call group of the queries"},
    };
    for (const JobValue& job : jobs)
        if (code >= job.first && code <= job.last)
            return &job;
    return nullptr;
}

// The largest group, row or model number a job takes.
constexpr double LargestJobNumber = 2000000000.0;

} // namespace

std::string JobValueProblem(int code, const std::string& value)
{
    const JobValue* job = JobValueOf(code);
    if (!job)
        return "";
    const callkeys::Range range{1.0, LargestJobNumber, false};
    std::string takes = callkeys::RangeText(range, true, "");
    if (job->fallback > 0)
        takes += ", or no value for " + std::to_string(job->fallback);
    const std::string head = "Job " + std::to_string(code) + ": the value " + callkeys::Quoted(value) + " ";
    const std::string tail = "; job " + std::to_string(code) + " takes " + job->what + ": " + takes +
                             (job->fileName ? ", or the name of a file" : "");
    if (Trim(value).empty())
        return job->fallback > 0 ? "" : head + "is empty" + tail;
    double v = 0.0;
    std::string problem = callkeys::ReadNumber(value, v);
    if (problem.empty())
        problem = callkeys::RangeProblem(v, range, true);
    else if (job->fileName && problem.rfind("is not a number", 0) == 0)
        problem.clear();  // a file name
    return problem.empty() ? "" : head + problem + tail;
}

AutomationJobs::AutomationJobs(QELPUU_data& project, MallinLuonti& generator)
    : project_(project), generator_(generator)
{
    project_.SetAutomationParameters(&parameters);
}

AutomationJobs::~AutomationJobs()
{
    if (project_.AutomationParameters() == &parameters)
        project_.SetAutomationParameters(nullptr);
}

bool AutomationJobs::CalculationJob(CSVTiedosto& call, int code, const std::string& value)
{
    if (code < 100 || code > 200)
        return false;
    resultFileName.clear();
    inputFileName.clear();
    profileName.clear();
    modelName.clear();
    // The member changes: no result of its last design is answered, and no
    // page shows its analysis, until it is designed again.
    project_.ClearDesignResults();
    project_.DropAnalysis();
    calculated = false;
    noResultReason.clear();
    const int first = code == 100 ? GroupOfValue(value, 100) : code;
    int second = code == 100 ? 200 : code == 200 ? GroupOfValue(value, 200) : code + 100;
    if (code == 200) {
        lastCalculationJob = code;
        chosenType = 0;
        const bool keyed = ReadSecondGroup(call, second);
        PlaceHangersOnSupports();
        if (keyed)
            TrimLoadsAtSupports();
        if (valuesRefused)
            notGenerated = 1;
        return true;
    }

    ForgetCalculationJob();
    lastCalculationJob = code;
    if (const std::string missing = FirstGroupProblem(call, code, first); !missing.empty()) {
        call.AddRow(JobErrorGroup, std::to_string(code) + "\t=" + missing + ".");
        Refuse(code, missing);
        LeaveFreshMember();
        notGenerated = 1;
        return true;
    }
    ReadFirstGroup(call, first);
    // Key 61 names the group of the keyed model lines.
    if (keyedGroup > 0)
        second = keyedGroup;

    double p102 = -1.0, p161 = -1.0, p1021 = -1.0, p1025 = -1.0;
    parameters.Get(102, p102);
    parameters.Get(161, p161);
    if (p102 == 3.0 && p161 == 1.0)
        notGenerated = 1;
    // Buckling about neither axis, both given: no buckling check. (A key
    // that is not given reads 0 from the list, and is no "off".)
    if (parameters.Get(1021, p1021) && parameters.Get(1025, p1025) && p1021 == 0.0 && p1025 == 0.0)
        parameters.SetOrAdd(502, 0.0);

    if (!materialName.empty())
        ChooseMaterial();
    for (int i = 1; i <= 9; ++i)
        if (hangerNames[static_cast<std::size_t>(i - 1)] != "?") {
            if (parameters.Find(120 + i) >= 0)
                parameters.SetOrAdd(120 + i, 0.0);
            hangersRequested = true;
        }
    // The hangers the job names are chosen anew (job 11); the member keeps
    // those of a job that names none.
    if (hangersRequested)
        project_.connectors.Clear();
    // The section sizes a job asks for replace those of the jobs before it.
    for (int key = 141; key <= 146; ++key)
        if (parameters.Find(key) >= 0) {
            ForgetSizeLimits();
            break;
        }
    project_.DeriveProfileParameters(parameters, materialName, profileName);
    LoadHangerLibraries();
    const bool built = BuildOrKeepMember();
    const bool keyed = ReadSecondGroup(call, second);
    PlaceHangersOnSupports();
    if (built || keyed)
        TrimLoadsAtSupports();
    if (!profileName.empty())
        ChooseProfile();
    TaperedValuesTaken();
    ServiceClassTaken();
    // The member of a refused job stays for the queries of its call; the
    // next call starts from a fresh one (BeginCall).
    if (valuesRefused)
        notGenerated = 1;
    return true;
}

std::string AutomationJobs::FirstGroupProblem(const CSVTiedosto& call, int code, int group) const
{
    const std::string job = "Job " + std::to_string(code) + ": ";
    const std::string header = CSVTiedosto::HeaderText(group);
    if (call.HasGroup(group)) {
        const std::string& line = call.GetRow(group, 0);
        if (HeaderReadsWhole(line))
            return "";
        return job + "the header of its data group " + std::to_string(group) + ", " + callkeys::Quoted(line) +
               ", does not read as a group number; write it " + header;
    }
    std::string why = job + "the call has no group " + std::to_string(group) +
                      ", the job's data group (its key=value rows)";
    for (const auto& [line, text] : UnreadHeaders(call))
        why += "; " + UnreadHeaderText(line, text);
    return why + "; give the member's data in " + header;
}

void AutomationJobs::LeaveFreshMember()
{
    // Nothing the job had set of the member stays, nor the member before.
    project_.SetStructureTypeCode(chosenType > 0 ? chosenType : StartStructureType(project_));
    if (resetModel)
        resetModel();
    else
        ResetModel(project_, generator_, nullptr);
}

std::string AutomationJobs::NothingToWrite(int code) const
{
    if (lastCalculationJob == 0 || notGenerated == 0)
        return "";
    const bool input = code == 41 || code == 1041;
    return std::string(input ? "No input file is written" : "No result file is written") + ": the member of job " +
           std::to_string(lastCalculationJob) +
           (valuesRefused ? " is not calculated, as its values were refused (its error lines say which)"
                          : " is not generated (keys 102 = 3 and 161 = 1)") +
           ", so there is no member to write.";
}

void AutomationJobs::ForgetSizeLimits()
{
    for (SectionLibrary* library : {static_cast<SectionLibrary*>(&project_.profiles),
                                    static_cast<SectionLibrary*>(&project_.joists),
                                    static_cast<SectionLibrary*>(&project_.ribbedSlabs),
                                    static_cast<SectionLibrary*>(&project_.boxedSlabs),
                                    static_cast<SectionLibrary*>(&project_.gluedI),
                                    static_cast<SectionLibrary*>(&project_.gluedBox)}) {
        library->heightLimit = library->minimumHeight = 0.0;
        library->widthLimit = library->minimumWidth = 0.0;
    }
}

void AutomationJobs::TrimLoadsAtSupports()
{
    double trim = 0.0;
    if (project_.Setting(setting::LoadTrimDistance.number, trim) && trim > 0.0)
        project_.TrimLoadsAtSupports(trim);
}

void AutomationJobs::ForgetCalculationJob()
{
    parameters.Clear();
    errors.clear();
    project_.sectionNotices.clear();
    project_.dataFolderNotices.clear();
    project_.inputFileNotices.clear();
    bboMaterial = false;
    materialName.clear();
    profileName.clear();
    modelName.clear();
    resultFileName.clear();
    inputFileName.clear();
    notGenerated = 0;
    valuesRefused = false;
    mirrored = false;
    hangersRequested = false;
    hangerLibraryName.clear();
    hangerNames.fill("?");
    hangerLibraryNames.fill("?");
    supportLibrary.fill(0);
    keyedGroup = 0;
    supportsRemoved = false;
    keyedSupports.clear();
    calculated = false;
    noResultReason.clear();
    lastCalculationJob = 0;
    chosenType = 0;
    openRefused = false;
    refusedOpenName.clear();
}

void AutomationJobs::ReadFileNames(const CSVTiedosto& call, int code, const std::string& value)
{
    if (code < 100 || code > 199)
        return;
    resultFileName.clear();
    inputFileName.clear();
    const int group = code == 100 ? GroupOfValue(value, 100) : code;
    const int rows = call.GetRowCount(group);
    for (int r = 1; r <= rows; ++r) {
        int key = 0;
        std::string text;
        if (SplitKeyValue(call.GetRow(group, r), key, text) && (key == 31 || key == 41))
            (key == 31 ? resultFileName : inputFileName) = text;
    }
}

bool AutomationJobs::JobValueRefused(CSVTiedosto& call, int code, std::string& value)
{
    const std::string problem = JobValueProblem(code, value);
    if (problem.empty()) {
        // The number as the job reads it.
        double v = 0.0;
        if (JobValueOf(code) && !Trim(value).empty() && callkeys::ReadNumber(value, v).empty())
            value = std::to_string(static_cast<long long>(v));
        return false;
    }
    if (!call.HasGroup(JobErrorGroup))
        call.AddGroup(JobErrorGroup);
    call.AddRow(JobErrorGroup, std::to_string(code) + "\t=" + problem + ".");
    if (code >= 100 && code <= 200) {
        // No member of another group, or of an earlier job, stands for it.
        resultFileName.clear();
        inputFileName.clear();
        if (code != 200)
            ForgetCalculationJob();
        lastCalculationJob = code;
        chosenType = 0;
        Refuse(code, problem);
        LeaveFreshMember();
        notGenerated = 1;
    }
    return true;
}

bool AutomationJobs::JobRefused(CSVTiedosto& call, int code, std::string& value, int pass)
{
    if (JobValueRefused(call, code, value))
        return true;
    if (!openRefused || !OpenRefusalStops(call, code, value, pass))
        return false;
    if (code >= 100 && code <= 199)
        ReadFileNames(call, code, value);
    // A save under the refused file's own name says so as a save over any
    // file refused in the call does.
    const bool save = code == 41 || code == 1041;
    const std::string line = save && !refusedOpenName.empty() && inputFileName == refusedOpenName
                                 ? RefusedFileNotWrittenText(inputFileName)
                                 : OpenRefusalText(code);
    call.AddRow(JobErrorGroup, std::to_string(code) + "\t=" + line);
    return true;
}

bool AutomationJobs::OpenRefusalStops(const CSVTiedosto& call, int code, const std::string& value, int pass)
{
    // The second pass runs only the saves of the close (and the queries).
    if (pass == 2)
        return code == 1031 || code == 1041;
    if (code >= 100 && code <= 199) {
        // A job without its data group is refused as such (a fresh member);
        // one with key 1 starts a new member.
        const int group = code == 100 ? GroupOfValue(value, 100) : code;
        if (!call.HasGroup(group))
            return false;
        for (int r = 1; r <= call.GetRowCount(group); ++r) {
            int key = 0;
            std::string text;
            if (SplitKeyValue(call.GetRow(group, r), key, text) && key == 1)
                return false;
        }
        return true;
    }
    // The design runs and the searches, the hangers, the own structure made
    // of the member as it stands (job 12 keeps its section, material and
    // spans, which are not the refused file's), the result and input files,
    // the keyed model lines, the template lines, the model items, the load
    // models and loads, and the wizard steps of the member.
    return code == 1 || code == 2 || code == 11 || code == 12 || code == 13 || code == 14 || code == 31 || code == 32 ||
           code == 41 || code == 51 || code == 200 || code == 400 || code == 401 || code == 701 ||
           (code >= 711 && code <= 740);
}

std::string AutomationJobs::OpenRefusalText(int code) const
{
    std::string done;
    if (code == 31 || code == 32 || code == 1031)
        done = "No result file is written";
    else if (code == 41 || code == 1041)
        done = "No input file is written";
    else if (code == 1 || code == 2 || code == 13 || code == 14)
        done = "Nothing is designed";
    else if (code >= 300 && code <= 399)
        done = "Nothing of the member is answered";
    else if (code >= 100 && code <= 199)
        done = "Job " + std::to_string(code) + " changes nothing of the member (it reads only its file names, keys "
               "31 and 41)";
    else
        done = "Job " + std::to_string(code) + " is not run";
    const std::string file = refusedOpenName.empty() ? std::string("an input file (its calculation job names none)")
                                                     : "the input file \"" + refusedOpenName + "\"";
    return done + ": job 43 of this call could not open " + file +
           ", and the member that stands is not that file's; no job of the call works on it until a calculation "
           "job with key 1 or a job 43 that opens its file makes the member.";
}

void AutomationJobs::InputFileRefused(const std::string& name, const std::string& path)
{
    if (!path.empty())
        refusedInputFiles.push_back(path);
    openRefused = true;
    refusedOpenName = name;
    // The queries of the call name the file.
    errors.push_back("43\t=" + OpenRefusalText(300));
}

void AutomationJobs::MemberMade()
{
    // The member has no design yet, and the error lines told of the member
    // before; those of refused values stay (the member is not calculated).
    calculated = false;
    noResultReason.clear();
    openRefused = false;
    refusedOpenName.clear();
    if (notGenerated == 0)
        errors.clear();
}

std::string AutomationJobs::RefusedFileNotWrittenText(const std::string& name)
{
    return "The input file \"" + name +
           "\" is not written: it could not be opened in this call, and saving would replace it by another model.";
}

void AutomationJobs::Refuse(int key, const std::string& why)
{
    errors.push_back(std::to_string(key) + "\t=" + why + "; the member is not calculated.");
    valuesRefused = true;
}

void AutomationJobs::ReadFirstGroup(const CSVTiedosto& call, int group)
{
    struct Row {
        int key;
        std::string text;
    };
    std::vector<Row> rows;
    for (int r = 1; r <= call.GetRowCount(group); ++r) {
        const std::string line = call.GetRow(group, r);
        Row row{0, {}};
        if (SplitKeyValue(line, row.key, row.text)) {
            rows.push_back(row);
        } else if (!Trim(line).empty()) {
            Refuse(group, "Group " + std::to_string(group) + ", row " + std::to_string(r) + ": " +
                              callkeys::Quoted(line) + " is not a row key=value with a whole-number key");
        }
    }
    const auto& table = callkeys::FirstGroupKeys();
    // The structure type first: it decides which keys the member reads.
    for (const Row& row : rows) {
        if (row.key != 1)
            continue;
        double v = 0.0;
        const std::string refused = callkeys::CheckNumber(project_, *callkeys::Find(table, 1, 1), 1, row.text, v);
        if (!refused.empty()) {
            Refuse(1, refused);
            // The other keys are read for the member a fresh start has,
            // never for the member before.
            LeaveFreshMember();
        } else {
            // Type 2 is the plain roof beam, whatever variant the model before had.
            chosenType = static_cast<int>(v);
            LeaveFreshMember();
        }
        break;
    }
    const int type = project_.structureType;
    const unsigned typeBit = type >= 1 && type <= 4 ? 1u << type : 0u;
    std::vector<const Row*> taken;
    for (const Row& row : rows) {
        const int key = row.key;
        // A key given twice: the same value again is harmless, another
        // value would leave the call's meaning open (the value is still
        // checked, so that its own fault is told too).
        bool repeated = false;
        for (const Row* before : taken)
            if (before->key == key) {
                if (before->text == row.text)
                    repeated = true;
                else
                    Refuse(key, "Key " + std::to_string(key) + " is given twice, as " + callkeys::Quoted(before->text) +
                                    " and as " + callkeys::Quoted(row.text) + "; give it once");
                break;
            }
        if (repeated)
            continue;
        const bool first = std::none_of(taken.begin(), taken.end(), [key](const Row* r) { return r->key == key; });
        taken.push_back(&row);
        if (key == 1)
            continue;  // read above
        const callkeys::Key* entry = callkeys::Find(table, key, type);
        if (!entry) {
            Refuse(key, "Key " + std::to_string(key) + " (value " + callkeys::Quoted(row.text) +
                            ") is not a key of a calculation job's data group");
            continue;
        }
        if (!(entry->types & typeBit)) {
            Refuse(key, "Key " + std::to_string(key) + " (" + entry->what + ", value " + callkeys::Quoted(row.text) +
                            ") is not read for " + callkeys::TypeName(type) + " (structure type " +
                            std::to_string(type) + ")");
            continue;
        }
        if (entry->holds == callkeys::Holds::Number || entry->holds == callkeys::Holds::Whole) {
            double v = 0.0;
            const std::string refused = callkeys::CheckNumber(project_, *entry, key, row.text, v);
            if (!refused.empty())
                Refuse(key, refused);
            else if (!first)
                continue;
            else if (key == 61)
                keyedGroup = static_cast<int>(v);
            else
                parameters.Add(key, v);
            continue;
        }
        const std::string refused = callkeys::CheckText(*entry, key, row.text);
        if (!refused.empty()) {
            Refuse(key, refused);
            continue;
        }
        if (!first)
            continue;
        const std::string& text = row.text;
        if (key >= 11 && key <= 15) {
            project_.projectTexts[static_cast<std::size_t>(key - 11)] = text;
        } else if (key == 21) {
            modelName = text;
            project_.geometry.memberName = text;
        } else if (key == 31) {
            resultFileName = text;
        } else if (key == 41) {
            inputFileName = text;
        } else if (key == 50) {
            materialName = text;
        } else if (key == 51) {
            profileName = text;
        } else if (key == 70) {
            hangerLibraryName = text;
        } else if (key >= 71 && key <= 79) {
            hangerNames[static_cast<std::size_t>(key - 71)] = text;
        } else if (key >= 81 && key <= 89) {
            hangerLibraryNames[static_cast<std::size_t>(key - 81)] = text;
        }
    }
}

bool AutomationJobs::ReadSecondGroup(const CSVTiedosto& call, int group)
{
    struct Row {
        int key;
        std::string text;
        const callkeys::Key* entry;
    };
    std::vector<Row> rows;
    const auto& table = callkeys::SecondGroupKeys();
    for (int r = 1; r <= call.GetRowCount(group); ++r) {
        const std::string line = call.GetRow(group, r);
        Row row{0, {}, nullptr};
        if (!SplitKeyValue(line, row.key, row.text)) {
            if (!Trim(line).empty())
                Refuse(group, "Group " + std::to_string(group) + ", row " + std::to_string(r) + ": " +
                                  callkeys::Quoted(line) + " is not a row key=value with a whole-number key");
            continue;
        }
        row.entry = callkeys::Find(table, row.key, project_.structureType);
        if (!row.entry) {
            Refuse(row.key, "Key " + std::to_string(row.key) + " (value " + callkeys::Quoted(row.text) +
                                ") is not a key of the keyed model lines (group " + std::to_string(group) + ")");
            continue;
        }
        rows.push_back(row);
    }
    if (rows.empty())
        return false;
    QELPUU_data& p = project_;
    KeyedImportState state{};
    // The member's length until a member line gives another.
    state[1] = p.geometry.spanLength;
    // Checks a line field by field against the member as the lines before it
    // left it; false (told) when refused.
    auto lineTaken = [&](const Row& row) {
        const std::string refused =
            callkeys::CheckModelLine(p, *row.entry, row.key, row.text, p.geometry.spanLength);
        if (refused.empty())
            return true;
        Refuse(row.key, refused);
        return false;
    };
    auto notTaken = [&](const Row& row, const std::string& why) {
        Refuse(row.key, "Key " + std::to_string(row.key) + ": the value " + callkeys::Quoted(row.text) +
                            " is refused: " + why + "; key " + std::to_string(row.key) + " is " + row.entry->what);
    };
    // The member and its supports first: the other lines are placed on them.
    for (const Row& row : rows) {
        if (row.key < 102 || row.key > 104)
            continue;
        if (row.key == 103) {
            const std::string control = callkeys::CheckText(*row.entry, row.key, row.text);
            if (!control.empty()) {
                Refuse(row.key, control);
                continue;
            }
        } else if (!lineTaken(row)) {
            continue;
        } else if (row.key == 104 && !SupportPlaced(row.text, state[0] > 0.0)) {
            continue;
        }
        if (p.geometry.ImportKeyedLine(row.key, row.text, state) < 0) {
            notTaken(row, "the structure table takes no such row");
            continue;
        }
        if (row.key == 103)
            supportsRemoved = true;
        else if (row.key == 104)
            keyedSupports.push_back(row.text);
        if (state[0] > 0.0)
            mirrored = true;
    }
    // A member without a support cannot stand: the frame analysis would
    // give no result and the answer would not say why.
    if (supportsRemoved && p.geometry.CountType(RakenneVektori::Support) == 0)
        for (const Row& row : rows)
            if (row.key == 103) {
                Refuse(103, "Key 103: the value " + callkeys::Quoted(row.text) +
                                " removes the supports and no key 104 line gives one; a member without supports "
                                "cannot stand; key 103 " + row.entry->what);
                break;
            }
    auto settingsLine = [&](MitoitusAsetukset& settings, int k, const Row& row) {
        if (k == 1)
            return settings.allowedDeflections.Clear(), void();
        if (k == 2) {
            const std::string control = callkeys::CheckText(*row.entry, row.key, row.text);
            if (!control.empty())
                Refuse(row.key, control);
            else {
                // The row's kind is one the design reads, as an input file's
                // row is (MitoitusAsetukset::CheckDeflectionRow).
                Qelvektori parsed(1, 1);
                parsed.SetColumns(settings.allowedDeflections.TextCount(), settings.allowedDeflections.IntCount(),
                                  settings.allowedDeflections.RealCount());
                RowCheck kind;
                if (parsed.AddRowFromText(row.text) != 1)
                    notTaken(row, "it does not read as a row of the allowed-deflection table");
                else if (kind = MitoitusAsetukset::CheckDeflectionRow(*parsed.Row(0), 1); !kind.Usable())
                    notTaken(row, kind.message.substr(0, kind.message.size() - 1));
                else
                    settings.allowedDeflections.AddRowFromText(row.text);
            }
            return;
        }
        double v = 0.0;
        const std::string refused = callkeys::CheckNumber(p, *row.entry, row.key, row.text, v);
        if (!refused.empty())
            return Refuse(row.key, refused);
        if (k == 3)
            settings.cantileverFactor = settings.cantileverFactor1 = settings.cantileverFactor2 = v;
        else if ((k == 4) != mirrored)
            settings.cantileverFactor1 = v;
        else
            settings.cantileverFactor2 = v;
    };
    const int spans = p.geometry.SpanCount();
    for (const Row& row : rows) {
        const int k = row.key;
        if (k >= 102 && k <= 104)
            continue;  // read above
        if (k == 101 || k == 105 || k == 106) {
            if (!lineTaken(row))
                continue;
            const int r = k == 101   ? p.holes.ImportKeyedLine(k, row.text, state)
                          : k == 105 ? p.notches.ImportKeyedLine(k, row.text, state)
                                     : p.additionalParts.ImportKeyedLine(k, row.text, state);
            if (r < 0)
                notTaken(row, k == 101 ? "the hole table takes no such row"
                              : k == 105 ? "the notch table takes no such row"
                                         : "the table of additional parts takes no such row");
        } else if (k >= 151 && k <= 155) {
            settingsLine(p.coldSettings, k - 150, row);
        } else if (k >= 161 && k <= 165) {
            settingsLine(p.fireSettings, k - 160, row);
        } else if ((k >= 201 && k <= 499) || (k >= 601 && k <= 699)) {
            if (spans > 9) {
                Refuse(k, "The load line is skipped: the member has " + std::to_string(spans) +
                              " spans, a call places loads on at most 9");
                continue;
            }
            const std::string control = callkeys::CheckText(*row.entry, k, row.text);
            if (!control.empty()) {
                Refuse(k, control);
                continue;
            }
            LegacyLoadImportState loadState;
            loadState.pointLimit = SettingValue(p.settings, setting::LargestPointLoad);
            loadState.mirror = mirrored ? 1 : 0;
            loadState.spanLength = p.geometry.spanLength;
            loadState.memberLength = p.geometry.spanLength;
            std::vector<double> lengths;
            for (int n = 1; n <= spans; ++n)
                lengths.push_back(p.geometry.SpanLength(n));
            loadState.SetSpans(lengths);
            const int code = generator_.ImportCodeToParameter(p.structureType, k, programNumber);
            std::string message;
            if (ImportLegacyLoadLine(p.projectLoads, code, row.text, loadState, &message) < 0)
                notTaken(row, message.empty() ? std::string("the load table takes no such row") : message);
        } else if (k >= 501 && k <= 599) {
            const std::string control = callkeys::CheckText(*row.entry, k, row.text);
            if (!control.empty()) {
                Refuse(k, control);
                continue;
            }
            if (!p.notes.HasGroup(k))
                p.notes.AddGroup(k);
            // A notes row is kept as the input file writes it: a text that
            // looks like a group header stays a text.
            p.notes.AddRow(k, CSVTiedosto::TextRow(row.text));
        }
    }
    return true;
}

bool AutomationJobs::SupportPlaced(const std::string& text, bool mirror)
{
    const std::vector<std::string> fields = SplitPlain(';', text);
    const RakenneVektori& g = project_.geometry;
    double x = 0.0, kind = 0.0, width = 0.0;
    // The line passed its field check: these read.
    callkeys::ReadNumber(fields[0], x);
    callkeys::ReadNumber(fields[1], kind);
    callkeys::ReadNumber(fields[2], width);
    if (mirror)
        x = g.spanLength - x;
    const double leastClear = SettingValue(project_.settings, setting::LeastSupportClearance);
    const RakenneVektori::SupportPlace place =
        g.SupportPlaceAt(x, width, RakenneVektori::CodeOfSupportKind(static_cast<int>(kind)), leastClear);
    if (place.Free())
        return true;
    const std::string at = place.other >= 0 ? RowValueText(g.GetReal(place.other, GeometryReal::X)) : "?";
    std::string why;
    if (place.taken)
        why = "another support stands at x = " + at + " mm, within 10 mm of it";
    else if (place.tooClose)
        why = "the clear distance between its face and that of the support at x = " + at + " mm is below " +
              RowValueText(leastClear) + " mm (setting 107)";
    else
        why = "a clamped support (kind 4) stands only at an end of the member";
    Refuse(104, "Key 104: the value " + callkeys::Quoted(text) + " is refused: " + why +
                    "; key 104 is a support: x;kind;width;stiffener[;spring[;two more numbers]]");
    return false;
}

void AutomationJobs::ChooseMaterial()
{
    double v = 0.0;
    const int mode = parameters.Get(163, v) ? static_cast<int>(std::trunc(v)) : 0;
    const bool has161 = parameters.Get(161, v);
    const double p161 = has161 ? v : -1.0;
    bboMaterial = StartsWithIgnoreCase(materialName, "BBO");
    const int index = project_.MaterialIndexByName(materialName, 1);
    if (index > 0) {
        parameters.SetOrAdd(164, index);
        if (!has161 && mode > 1)
            parameters.SetOrAdd(161, 2.0);
        // The material brings its own section library, as choosing it on
        // the design page does.
        std::string file;
        if (project_.UseMaterialLibrary(index, &file) < 0 && !file.empty())
            Refuse(50, "Key 50: the section library " + callkeys::Quoted(file) + " of the material " +
                           callkeys::Quoted(materialName) + " is not in the data folder");
        return;
    }
    if (has161 && p161 == 2.0) {
        const std::string lead = project_.vocabulary.GetPrintRowCount(231) >= 1
                                     ? project_.vocabulary.GetPrintText(231, 1)
                                     : std::string("Material not found!");
        errors.push_back("301\t=" + lead + " (" + materialName + ")");
    } else if (!has161 && mode > 1) {
        // A ply product: the name is that of an I-joist, whose library
        // holds its material.
        parameters.SetOrAdd(161, 1.0);
        return;
    }
    std::string names;
    const CSVTiedosto& table = project_.materials.Table();
    for (int r = 1; r <= table.GetRowCount(21); ++r)
        names += (r == 1 ? "" : ", ") + Trim(table.GetRow(21, r));
    Refuse(50, "Key 50: the material " + callkeys::Quoted(materialName) +
                   " is not in the material table; key 50 is the material: one of " + names +
                   (project_.AliasListUnread().empty()
                        ? std::string()
                        : ", or a material name of group 101 of automation001.dat" + AliasListNote()));
}

int AutomationJobs::GenerateModel()
{
    const int type = project_.structureType;
    generator_.ApplyParameterList(type, &parameters);
    const int geometry = generator_.BuildGeometry(type);
    if (parameters.Find(103) >= 0)
        project_.modelFile.LoadDefaultFiles(1);
    const int loads = generator_.GenerateLoads(type, 0, 1);
    return geometry != MallinLuonti::Done ? geometry : loads;
}

bool AutomationJobs::BuildOrKeepMember()
{
    // Key 1 gave a new member: the quick structure builds it. Any other job
    // works on the member as it stands (an opened input file, the member of
    // an earlier job): only a key the quick structure builds the member
    // from builds it again.
    if (chosenType == 0) {
        std::string building;
        for (int i = 0; i < parameters.count; ++i) {
            const int key = parameters.keys[static_cast<std::size_t>(i)];
            if (callkeys::BuildsMember(key))
                building += (building.empty() ? "" : ", ") + std::to_string(key);
        }
        if (building.empty()) {
            // The values that go straight into the member (service class,
            // design settings, material row, result points, ...), and the
            // section libraries as their files now hold them, as a rebuild
            // reads them. Nothing else of the member changes.
            generator_.ApplyParameterListKeepingMember(project_.structureType, parameters);
            generator_.ReloadLibraries();
            return false;
        }
        std::string notPutBack;
        if (const std::string changed = WhatARebuildChanges(notPutBack); !changed.empty()) {
            const bool one = building.find(',') == std::string::npos;
            Refuse(MemberNotRebuiltLine,
                   std::string(one ? "Key " : "Keys ") + building + (one ? " builds" : " build") +
                       " the member again from its quick-structure values, but the member as it stands is not "
                       "the one they build: a rebuild would change its " +
                       changed +
                       (notPutBack.empty()
                            ? ", so it is not rebuilt"
                            : ", and the member as it stood could not be read back from its input file (" +
                                  notPutBack + "), so it is left as the rebuild made it and not calculated") +
                       "; leave " + (one ? "this key" : "these keys") +
                       " out to calculate the member as it stands, or give key 1 to start a new member");
            return false;
        }
    }
    const int generated = GenerateModel();
    // A model file that lacks rows of the member's type gives their values
    // as zeros: the design run refuses the member naming the file and the
    // rows (a file damaged after the start).
    const bool damaged = generated != MallinLuonti::Done && [this] {
        const datareads::Watch reads;
        project_.modelFile.NoteParseMisses(project_.StructureTypeCode());
        return !reads.Missed().empty();
    }();
    if (!damaged)
        SpansTaken(generated);
    // The generator leaves the member as it was where it cannot build the
    // one the values give: that member is never designed for them.
    if (generated != MallinLuonti::Done && !damaged && !valuesRefused) {
        // Key 1 of a new member, else the keys that built it again.
        std::vector<int> keys{1};
        if (chosenType == 0) {
            keys.clear();
            for (int i = 0; i < parameters.count; ++i)
                if (const int key = parameters.keys[static_cast<std::size_t>(i)]; callkeys::BuildsMember(key))
                    keys.push_back(key);
        }
        std::string named;
        for (int key : keys)
            named += (named.empty() ? "" : ", ") + std::to_string(key);
        const double length = generator_.SetsLength(project_.structureType);
        const std::string why =
            generated == MallinLuonti::PitchRefused
                ? "its pitch is " + RowValueText(valuerange::SteepestGeneratedPitch) + " degrees or more"
            : std::isfinite(length)
                ? "it would be " + RowValueText(length) + " mm long along its axis, where a member is " +
                      RowValueText(valuerange::MemberLength.low) + " to " + RowValueText(valuerange::MemberLength.high) +
                      " mm long"
                : std::string("a span, segment or overhang is negative");
        Refuse(keys.empty() ? 1 : keys.front(), std::string(keys.size() > 1 ? "Keys " : "Key ") + named +
                                                    ": the quick structure's values make no member the program "
                                                    "builds: " + why);
    }
    LoadTypesTaken();
    return true;
}

std::string AutomationJobs::WhatARebuildChanges(std::string& notPutBack)
{
    QELPUU_data& p = project_;
    CSVTiedosto before, after;
    p.WriteInputFile(before, 0);
    const std::size_t notices = p.sectionNotices.size();
    const int type = p.structureType;
    generator_.ApplyParameterList(type, nullptr);
    generator_.BuildGeometry(type);
    generator_.GenerateLoads(type, 0, 1);
    p.WriteInputFile(after, 0);
    // The job's own rebuild tells what it cannot keep of the section.
    p.sectionNotices.resize(notices);
    std::string changed;
    for (int group : {201, 211, 212, 213, 221, 222, 231, 301, 401, 501}) {
        const int rows = before.GetRowCount(group);
        bool same = rows == after.GetRowCount(group);
        for (int r = 1; same && r <= rows; ++r)
            same = before.GetRow(group, r) == after.GetRow(group, r);
        if (!same)
            changed += (changed.empty() ? "" : ", ") + std::string(QELPUU_data::InputGroupTopic(group));
    }
    if (!changed.empty()) {
        // The member goes back to what it was before the trial.
        std::string message, explanation;
        if (p.ReadInputFrom(before, &message, &explanation) < 0) {
            notPutBack = explanation.empty() ? message : explanation;
            if (!notPutBack.empty() && notPutBack.back() == '.')
                notPutBack.pop_back();
        }
    }
    return changed;
}

void AutomationJobs::SpansTaken(int generated)
{
    const int type = project_.structureType;
    if (valuesRefused || (type != 1 && type != 2))
        return;
    // Each span of the count is one the quick structure builds: a span
    // without a length would put two supports on one place.
    generator_.LoadParameterSet(type);
    const int spans = generator_.ints[0][0];
    std::string missing;
    for (int n = 1; n <= spans && n <= valuerange::MaxSpans; ++n) {
        const double length = generator_.reals[0][static_cast<std::size_t>(n)];
        if (!valuerange::SpanLength.Holds(length))
            missing += (missing.empty() ? "" : ", ") + std::string("span ") + std::to_string(n) + " (key " +
                       std::to_string(110 + n) + ") is " + RowValueText(length) + " mm";
    }
    if (!missing.empty()) {
        Refuse(101, "Key 101: the member has " + std::to_string(spans) + " spans, but " + missing +
                        " long; give the length of each span in keys 111-115: a number from " +
                        RowValueText(valuerange::SpanLength.low) + " to " + RowValueText(valuerange::SpanLength.high) +
                        " mm");
        return;
    }
    // The spans and overhangs make one member, which is no longer than a
    // member the program designs and its input file holds: the length the
    // model generator builds from them, or refuses to build (when it leaves
    // the member as it was, which is then no member of these keys).
    const double length = generator_.SetsLength(type);
    if (std::isfinite(length) && !valuerange::MemberLength.Holds(length)) {
        std::string parts;
        for (int n = 1; n <= spans && n <= valuerange::MaxSpans; ++n)
            parts += (n == 1 ? "" : ", ") + RowValueText(generator_.reals[0][static_cast<std::size_t>(n)]);
        parts = (spans == 1 ? "a span of " : std::to_string(spans) + " spans of ") + parts + " mm (key" +
                (spans == 1 ? " 111" : "s 111-" + std::to_string(110 + spans)) + ")";
        const double start = generator_.reals[0][0], end = generator_.reals[0][10];
        if (start > 0.0 || end > 0.0)
            parts += " and overhangs of " + RowValueText(start) + " and " + RowValueText(end) + " mm (keys 110 and 120)";
        const double pitch = generator_.SlopePitch(type);
        Refuse(111, "Keys 110-120: the member would be " + RowValueText(length) + " mm long" +
                        (pitch > 0.0 ? " along its slope (pitch " + RowValueText(pitch) + " degrees)"
                                     : std::string()) +
                        ", made of " + parts + "; a member is " + RowValueText(valuerange::MemberLength.low) +
                        " to " + RowValueText(valuerange::MemberLength.high) +
                        " mm long, so that its input file opens again; give shorter spans or overhangs");
        return;
    }
    // Where the generator did not build the member, its supports are not
    // those of these spans.
    if (generated != MallinLuonti::Done)
        return;
    // The supports stand clear of each other as the quick-structure wizard
    // and the structure dialog ask (setting 107).
    // The table keeps its supports in the order of x.
    const RakenneVektori& g = project_.geometry;
    std::vector<int> supports;
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            supports.push_back(r);
    const double leastClear = SettingValue(project_.settings, setting::LeastSupportClearance);
    for (std::size_t i = 0; i + 1 < supports.size(); ++i) {
        const int a = supports[i], b = supports[i + 1];
        const double wa = g.GetReal(a, GeometryReal::Width), wb = g.GetReal(b, GeometryReal::Width);
        const double clear = g.GetReal(b, GeometryReal::X) - g.GetReal(a, GeometryReal::X) - wa / 2.0 - wb / 2.0;
        if (clear >= leastClear - 1e-9)
            continue;
        const int span = static_cast<int>(i) + 1;
        Refuse(110 + span, "Key " + std::to_string(110 + span) + ": span " + std::to_string(span) +
                               " leaves " + RowValueText(clear) + " mm between the faces of its supports (widths " +
                               RowValueText(wa) + " and " + RowValueText(wb) + " mm, keys " +
                               std::to_string(120 + span) + " and " + std::to_string(121 + span) +
                               "), below the least clear distance of " + RowValueText(leastClear) +
                               " mm (setting 107); give a longer span or narrower supports");
        return;
    }
}

void AutomationJobs::LoadTypesTaken()
{
    // The quick structure chooses the load type of some of its cases from a
    // list of its own (the imposed-load category of a floor beam, key 205;
    // the snow load type of a roof beam, key 304), whatever keys 211-220 say.
    const Qelvektori& cases = project_.projectLoads.loadCases;
    for (int key = 211; key <= 220; ++key) {
        double type = 0.0;
        const int i = key - 211;
        if (!parameters.Get(key, type) || i >= cases.rowCount ||
            cases.GetInt(i, LoadCaseInt::Source) + 1 == static_cast<int>(type))
            continue;
        Refuse(key, "Key " + std::to_string(key) + ": the value " + callkeys::Quoted(RowValueText(type)) +
                        " cannot be taken: the load type of load case " + std::to_string(i + 1) +
                        " is chosen from the quick structure's own list (key 205, the imposed-load category of a "
                        "floor beam; key 304, the snow load type of a roof beam)");
    }
}

void AutomationJobs::TaperedValuesTaken()
{
    const auto& table = callkeys::FirstGroupKeys();
    auto head = [&](int key, double v) {
        return "Key " + std::to_string(key) + ": the value " + callkeys::Quoted(RowValueText(v)) + " ";
    };
    auto tail = [&](int key) {
        const callkeys::Key* entry = callkeys::Find(table, key, project_.structureType);
        return std::string("; key ") + std::to_string(key) + " is " + (entry ? entry->what : "a tapered beam's value");
    };
    const bool tapered = project_.StructureTypeCode() == 6;
    for (int key = 800; key <= 805; ++key) {
        double v = 0.0;
        if (!parameters.Get(key, v))
            continue;
        if (!tapered) {
            Refuse(key, head(key, v) + "is not read: the member is not a tapered beam (a tapered roof beam is "
                                       "opened from its input file by job 43)" + tail(key));
            continue;
        }
        if (key == 801) {
            const std::string problem = project_.TaperedWidthProblem(v);
            SectionLibrary& profiles = project_.profiles;
            if (!problem.empty()) {
                Refuse(801, head(801, v) + problem + tail(801));
            } else if (!profileName.empty() && profiles.HasSection() &&
                       project_.TaperedWidthRow(v) != profiles.activeRow) {
                Refuse(801, head(801, v) + "is not the width of the section " + callkeys::Quoted(profileName) +
                                " of key 51 (" + RowValueText(profiles.GetReal(profiles.activeRow, ProfileReal::Width)) +
                                " mm); give the one or the other" + tail(801));
            } else {
                project_.TakeTaperedWidth(v);
            }
        } else if (key == 805) {
            const double last = project_.geometry.spanLength - valuerange::RidgeEndDistance;
            if (v > last)
                Refuse(805, head(805, v) + "lies beyond " + RowValueText(last) + ", " +
                                RowValueText(valuerange::RidgeEndDistance) + " mm before the end of the member (" +
                                RowValueText(project_.geometry.spanLength) + " mm)" + tail(805) + ": a place from " +
                                RowValueText(valuerange::RidgeEndDistance) + " to " + RowValueText(last) + " mm");
        }
    }
}

void AutomationJobs::ServiceClassTaken()
{
    const int family = project_.sectionFamily;
    const int classes = sectionfamily::ServiceClassCount(project_, family);
    const int serviceClass = project_.materials.serviceClass;
    if (valuesRefused || notGenerated != 0 || classes <= 0 || (serviceClass >= 1 && serviceClass <= classes))
        return;
    double keyed = 0.0;
    const std::string which = parameters.Get(102, keyed) ? "Key 102: the service class " : "The member's service class ";
    Refuse(102, which + std::to_string(serviceClass) + " is not one the section family \"" +
                    sectionfamily::FamilyName(project_.vocabulary, family) + "\" is designed for (service classes 1 to " +
                    std::to_string(classes) + " in the material table); key 102 is the service class: a whole number "
                                              "from 1 to " +
                    std::to_string(classes) + " for this family");
}

void AutomationJobs::ChooseProfile()
{
    // A model that is not generated designs no section.
    if (notGenerated != 0)
        return;
    SectionLibrary* library = sectionfamily::Library(project_, project_.sectionFamily);
    const int i = library ? library->FindByName(profileName) : -1;
    if (i >= 0 && i < library->rowCount) {
        library->activeRow = i;
        return;
    }
    // Another section in its place would design another member.
    // The library is named as it lies in the program folder: a library cut
    // short or edited loses sections.
    std::string file = library ? library->FileName() : std::string("none");
    const std::string program = project_.ProgramFolder() + "/";
    if (file.compare(0, program.size(), program) == 0)
        file.erase(0, program.size());
    Refuse(51, "Key 51: the profile " + callkeys::Quoted(profileName) + " is not in the section library in use (" +
                   file + (materialName.empty() ? std::string() : ", of the material " + callkeys::Quoted(materialName)) +
                   "); key 51 is the section: a profile of that library");
}

void AutomationJobs::BeginCall(CSVTiedosto& call, int pass)
{
    programNumber = 1;
    searchStopped_ = false;
    answerBody.clear();
    // The jobs of a call answer as the same jobs alone: nothing of the
    // calculation jobs of an earlier call stays. The second pass goes on
    // from the first.
    if (pass == 1) {
        // Nothing of a member whose job was refused stays for this call,
        // not even the structure type its key 1 chose.
        if (lastCalculationJob != 0 && valuesRefused) {
            chosenType = 0;
            LeaveFreshMember();
        }
        ForgetCalculationJob();
        refusedInputFiles.clear();
        for (const auto& [line, text] : UnreadHeaders(call)) {
            call.AddRow(JobErrorGroup, "0\t=" + textcase::sentenceStart(UnreadHeaderText(line, text)) + ".");
        }
    }
    double p560 = 0.0;
    addSavedFileToProject = project_.Setting(560, p560) && p560 == 1.0 ? 1 : 0;
    // The caller is the one this call names: a call that names none has
    // none, whoever called before.
    project_.automation.callingProgram.clear();
    for (int r = 1; r <= call.GetRowCount(11); ++r) {
        int key = 0;
        std::string name;
        if (SplitKeyValue(call.GetRow(11, r), key, name) && key == 1) {
            programNumber = project_.ProgramName(name);
            break;
        }
    }
}

void AutomationJobs::SectionTableJob(int code, const std::string& value)
{
    int group = 0;
    if (!ReadInt(value, group) || group < 1)
        return;
    if (code == 201) {
        std::string problem;
        // The library is the data folder's, never a file of the installation.
        const filewriter::AtLeast guard(filewriter::Guard::Installation);
        ImportSectionLibraryFromCall(project_, group, &problem, dataFileRefusal);
        if (!problem.empty() && jobError)
            jobError(code, problem);
    } else {
        std::string problem;
        AnswerSectionPropertyTable(project_, group, code == 203 ? 1 : 0, &problem);
        if (!problem.empty() && jobError)
            jobError(code, problem);
    }
}

bool AutomationJobs::ModelJob(CSVTiedosto& call, int code, const std::string& value, int pass)
{
    if (code >= 201 && code <= 203)
        SectionTableJob(code, value);
    else if (code >= 100 && code <= 200)
        CalculationJob(call, code, value);
    else if (code >= 300 && code <= 399)
        QueryJob(call, code, value, pass);
    else
        return false;
    return true;
}

int AutomationJobs::Calculate(bool verdictOnly)
{
    calculated = true;
    noResultReason.clear();
    if (notGenerated != 0) {
        project_.SetTotalUtilisation(0.0);
        return 0;
    }
    // Fire design only where the design page offers it; where it does not,
    // the fire situation is switched off as the page switches it off.
    if (FireDesignAvailable(project_) == 0)
        project_.fireSettings.situationActive = 0;
    DesignRequest request = ProjectDesignRequest(project_);
    request.options.verdictOnly = verdictOnly;
    request.options.stopAtFailure = verdictOnly;
    const DesignOutcome outcome = RunDesignCalculation(project_, request);
    project_.SetTotalUtilisation(outcome.totalUtilisation);
    project_.partsUtilisation = outcome.partsUtilisation;
    TakeDesignOutcome(outcome);
    return outcome.pass;
}

void AutomationJobs::TakeDesignOutcome(const DesignOutcome& outcome)
{
    calculated = true;
    // The member is designed now: an earlier query's line saying it was not
    // no longer holds.
    errors.erase(std::remove_if(errors.begin(), errors.end(),
                                [](const std::string& line) { return line.rfind("305\t=", 0) == 0; }),
                 errors.end());
    noResultReason = outcome.noResultReason;
    situationRan = !outcome.nothingDesigned;
    // A member that stands on keyed supports only and cannot stand names them.
    if (outcome.analysisFailed && outcome.totalUtilisation == NoResultTotal &&
        (supportsRemoved || !keyedSupports.empty()))
        noResultReason += "; " + KeyedSupportsText();
}

std::string AutomationJobs::KeyedSupportsText() const
{
    std::string lines;
    for (const std::string& line : keyedSupports)
        lines += (lines.empty() ? "" : ", ") + callkeys::Quoted(line);
    std::string text = "the member stands on the supports of the keyed model lines";
    if (supportsRemoved)
        text += " (key 103 removed its own)";
    return text + (lines.empty() ? std::string(", none of key 104") : ": key 104 " + lines) +
           ", which do not hold it";
}

std::string AutomationJobs::SectionName() const
{
    const SectionLibrary* library = nullptr;
    switch (project_.sectionFamily) {
    case 0: library = &project_.joists; break;
    case 1: library = &project_.profiles; break;
    case 2: library = &project_.ribbedSlabs; break;
    case 3: library = &project_.boxedSlabs; break;
    case 4: library = &project_.gluedI; break;
    case 5: library = &project_.gluedBox; break;
    case 6: library = &project_.semiBoxedSlabs; break;
    default: break;
    }
    if (!library || !library->HasSection())
        return "?";
    const char* name = library->GetText(library->activeRow, SectionText::Name);
    return name ? std::string(name) : std::string("?");
}

void AutomationJobs::SectionSize(double& B, double& H, int& plies) const
{
    int family = 0;
    B = H = 0.0;
    plies = 1;
    project_.CurrentSectionDimensions(&family, &B, &H, &plies, 1, -1.0, 0);
    if (!std::isfinite(B))
        B = 0.0;
    if (!std::isfinite(H))
        H = 0.0;
}

bool AutomationJobs::QueryJob(CSVTiedosto& call, int code, const std::string& value, int pass)
{
    int group = 0;
    if (pass == 1 && code >= 300 && code <= 399)
        group = code == 300 ? GroupOfValue(value, 300) : code;
    else if (pass == 2 && code >= 1300 && code <= 1399)
        group = code == 1300 ? GroupOfValue(value, 300) : code - 1000;
    else
        return false;

    if (call.GetRowCount(group) == 0 && call.GetRowCount(3000) > 0) {
        if (!call.HasGroup(group))
            call.AddGroup(group);
        const int rows = call.GetRowCount(3000);
        for (int r = 1; r <= rows; ++r)
            call.AddRow(group, call.GetRow(3000, r));
    }

    project_.automation.automationCounters[2] = notGenerated != 0 || openRefused ? 1 : 0;
    for (int row = 1; row <= call.GetRowCount(group); ++row)
        if (int item = 0; ItemLineReads(call, code, group, row, item))
            AnswerItem(call, group, row, item);
    if (openRefused) {
        // Nothing of the member that stands is checked: the error lines
        // (the refused file's among them) say why.
        if (pass == 1 && !bboMaterial)
            for (const std::string& line : errors)
                call.AddRow(group, line);
        return true;
    }

    // Error lines of the query: not generated, the profile check, the
    // utilisation above 100 %.
    auto vocabulary = [&](int row, const std::string& fallback) {
        return project_.vocabulary.GetPrintRowCount(231) >= row ? project_.vocabulary.GetPrintText(231, row) : fallback;
    };
    if (notGenerated != 0)
        errors.push_back("304\t=" + vocabulary(8, "Model not generated!"));
    else if (!Designed())
        errors.push_back(std::string("305\t=") + NotDesignedText);

    double B = 0.0, H = 0.0;
    int plies = 1;
    SectionSize(B, H, plies);
    auto param = [&](int key) {
        double v = 0.0;
        return parameters.Get(key, v) ? v : 0.0;
    };
    const int p = static_cast<int>(std::trunc(param(163)));
    const double h = param(141), b = param(143);
    const int hmode = static_cast<int>(std::trunc(param(142))), bmode = static_cast<int>(std::trunc(param(144)));
    double hlow = param(145), blow = param(146);
    if (blow > b && b > 0.0)
        blow = b;
    if (hlow > h && h > 0.0)
        hlow = h;
    const bool profileMisses = (hmode == 1 && h > 0.0 && h != H) || (hmode == 2 && h > 0.0 && h < H) ||
                               (hmode == 2 && hlow > 0.0 && hlow > H) || (bmode == 1 && b > 0.0 && b != B) ||
                               (bmode == 2 && b > 0.0 && b < B) || (bmode == 2 && blow > 0.0 && blow > B) ||
                               (p > 0 && p != plies);
    if (profileMisses)
        errors.push_back("302\t=" + vocabulary(4, "Profile not found (may be inactive)!"));
    // A rebuild that could not keep the member's section, or a file opened
    // whose section its library now gives otherwise: the section was found,
    // and is not the one the member had.
    for (const std::string& notice : project_.sectionNotices)
        errors.push_back("302\t=" + vocabulary(9, "The member's section has changed!") + " (" +
                         notice + ")");
    project_.sectionNotices.clear();
    // A file opened that named what the data folder does not give (a
    // hanger library): the project kept what it had in its place.
    for (const std::string& notice : project_.dataFolderNotices)
        errors.push_back("302\t=" + vocabulary(10, "The data folder does not give what the input file saved!") +
                         " (" + notice + ")");
    project_.dataFolderNotices.clear();
    // A file opened that holds what the program writes otherwise (a group
    // of a shorter layout of earlier versions, a saved section name that
    // is not its row's): what was taken for it.
    for (const std::string& notice : project_.inputFileNotices)
        errors.push_back("302\t=" + vocabulary(11, "The input file is not as the program writes it!") + " (" +
                         notice + ")");
    project_.inputFileNotices.clear();

    const double total = project_.TotalUtilisation();
    if (notGenerated == 0 && total > 100.0) {
        // A total of 999 % is no result: the line says why.
        const std::string why =
            total == NoResultTotal && !noResultReason.empty()
                ? " No result: " + noResultReason + (noResultReason.back() == '.' ? "" : ".")
                : "";
        if (project_.vocabulary.GetPrintRowCount(231) >= 3)
            errors.push_back("321\t=" + SectionName() + project_.vocabulary.GetPrintText(231, 3) + Fixed1(total) +
                             ">100.0!" + why);
        else
            errors.push_back("321\t=" + SectionName() + ": Utility rate = " + Fixed1(total) + " > 100.0!" + why);
    }

    if (notGenerated == 0)
        HangerErrorLines();
    PlacementErrorLines();

    if (pass == 1 && !bboMaterial)
        for (const std::string& line : errors)
            call.AddRow(group, line);
    return true;
}

bool AutomationJobs::ItemLineReads(const CSVTiedosto& call, int code, int group, int row, int& item)
{
    const std::string& line = call.GetRow(group, row);
    if (TrimView(line).empty())
        return false;
    const std::string problem = ItemNumberProblem(line, item);
    if (!problem.empty() && jobError)
        jobError(code, "Job " + std::to_string(code) + " answers no item for line " + std::to_string(row) +
                           " of group " + std::to_string(group) + " of the call: " + callkeys::Quoted(line) + " " +
                           problem + "; a line holds an item number, a whole number; the line stays as written.");
    return problem.empty();
}

void AutomationJobs::AnswerItem(CSVTiedosto& call, int group, int row, int item)
{
    // A member that was not designed has no results to answer: item 11
    // answers 999.0 (never a 0.0 a caller would take for a pass), the lists
    // generate no rows and error line 305 says why.
    const bool normal = notGenerated == 0 && !openRefused && HasResults();
    // After a refused value the project holds another member: its results
    // are not answered; nor are those of a member not designed. After a
    // refused job 43 nothing of the member that stands is answered, not
    // even its section, spacing or name.
    const bool resultItem =
        (item >= 21 && item <= 79 && item % 10 != 0) || (item >= 101 && item <= 129) || item == 141;
    if ((valuesRefused || openRefused || !HasResults()) && resultItem)
        return;
    if (openRefused && item >= 1 && item <= 8)
        return;
    double B = 0.0, H = 0.0;
    int plies = 1;
    std::string answer;
    switch (item) {
    case 1:
        answer = Answer(item, std::to_string(project_.sectionFamily + 1));
        break;
    case 2: {
        static const char* names[] = {"I-JOIST", "", "RIPPED SLAB", "BOXED SLAB", "GLUED I", "GLUED BOX",
                                      "SEMI BOXED SLAB"};
        const int f = project_.sectionFamily;
        if (f == 1)
            answer = Answer(item, project_.materials.Table().GetRow(21, project_.materials.materialRow));
        else if (f >= 0 && f <= 6)
            answer = Answer(item, names[f]);
        break;
    }
    case 3:
        answer = Answer(item, SectionName());
        break;
    case 4:
        SectionSize(B, H, plies);
        answer = Answer(item, std::to_string(plies));
        break;
    case 5:
    case 6:
        SectionSize(B, H, plies);
        answer = Answer(item, Fixed1(item == 5 ? B : H));
        break;
    case 7:
        answer = Answer(item, Fixed1(project_.geometry.spacing));
        break;
    case 8:
        answer = Answer(item, project_.geometry.memberName);
        break;
    case 11:
        answer = Answer(item, Fixed1(normal ? HighestUtilisation() : 999.0));
        break;
    case 20:
    case 40:
    case 50:
    case 60:
    case 70:
    case 140: {
        // List items: the rows they generate are added to the group and
        // answered when the loop reaches them.
        int count = 0;
        const MitoitusAsetukset& cold = project_.coldSettings;
        if (item == 20 && cold.ulsDesign > 0)
            count = 11;
        else if (item == 40 && cold.deflectionCheck > 0)
            count = std::min(9, cold.allowedDeflections.rowCount);
        else if (item == 50 && cold.vibrationCheckOn > 0)
            count = std::min(9, project_.vibrationSheet.CheckCount());
        else if (item == 60 || item == 70)
            count = std::min(9, project_.geometry.CountType(RakenneVektori::Support));
        else if (item == 140)
            count = project_.additionalParts.rowCount > 0 ? 1 : 0;
        const bool generated = normal && (count > 0 || item == 60 || item == 70);
        if (generated)
            for (int k = 1; k <= count; ++k)
                call.AddRow(group, std::to_string(item + k));
        answer = Answer(item, generated ? "GENERATED" : "NOT GENERATED");
        break;
    }
    case 100: {
        // Three rows for each support that hangs (no bearing width).
        if (normal) {
            const RakenneVektori& g = project_.geometry;
            int k = 0;
            for (int r = 0; r < g.rowCount && k < 9; ++r) {
                if (g.GetInt(r, GeometryInt::Type) != RakenneVektori::Support)
                    continue;
                if (!(g.GetReal(r, GeometryReal::Width) > 0.0))
                    for (int base : {101, 111, 121})
                        call.AddRow(group, std::to_string(base + k));
                ++k;
            }
        }
        answer = Answer(item, normal ? "GENERATED" : "NOT GENERATED");
        break;
    }
    case 141:
        answer = Answer(item, Fixed1(project_.partsUtilisation));
        break;
    default: {
        std::string text;
        int found = -1;
        if (item >= 21 && item <= 31)
            found = project_.CheckResultRowText(item, text);
        else if (item >= 41 && item <= 49)
            found = project_.DeflectionRowText(item, text);
        else if (item >= 51 && item <= 59)
            found = project_.VibrationRowText(item, text);
        else if (item >= 61 && item <= 69)
            found = project_.SupportBearingRowText(item, text);
        else if (item >= 71 && item <= 79)
            found = project_.SupportRowText(item, text);
        else if ((item >= 101 && item <= 109) || (item >= 111 && item <= 119) || (item >= 121 && item <= 129)) {
            text = HangerItem(item);
            found = 0;
        }
        if (found >= 0) {
            answer = Answer(item, text);
            break;
        }
        return;  // not an item this program answers: the row stays
    }
    }
    call.SetRow(group, row, answer);
}

void AutomationJobs::ModelItems(CSVTiedosto& call, const std::string& value)
{
    const int group = GroupOfValue(value, 700);
    const RakenneVektori& g = project_.geometry;
    const int supports = g.CountType(RakenneVektori::Support);
    const int spans = g.SpanCount();
    if (call.GetRowCount(group) == 0) {
        if (!call.HasGroup(group))
            call.AddGroup(group);
        std::vector<int> items{1, 11, 12, 13, 14, 15, 110};
        for (int k = 1; k <= supports - 1 && k <= 9; ++k)
            items.push_back(110 + k);
        items.push_back(120);
        for (int k = 1; k <= supports && k <= 9; ++k)
            items.push_back(120 + k);
        for (int k : {131, 151, 152, 153, 161, 164})
            items.push_back(k);
        // A tapered member tells its shape too.
        if (project_.StructureTypeCode() == 6)
            for (int k = 800; k <= 805; ++k)
                items.push_back(k);
        for (int k : items)
            call.AddRow(group, std::to_string(k));
    }
    int firstCantilever = 0, lastCantilever = 0;
    const double first = spans > 0 ? g.SpanLength(1, &firstCantilever) : 0.0;
    const double last = spans > 0 ? g.SpanLength(spans, &lastCantilever) : 0.0;
    // Support positions in member order, for the widths of items 121-129.
    std::vector<int> supportRows;
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            supportRows.push_back(r);

    for (int row = 1; row <= call.GetRowCount(group); ++row) {
        int item = 0;
        if (!ItemLineReads(call, 701, group, row, item))
            continue;
        std::string answer;
        if (item == 1)
            answer = std::to_string(project_.StructureTypeCode());
        else if (item >= 11 && item <= 15)
            answer = project_.projectTexts[static_cast<std::size_t>(item - 11)];
        else if (item == 21)
            answer = g.memberName;
        else if (item == 110)
            answer = Fixed1(firstCantilever && project_.StructureTypeCode() != 3 ? first : 0.0);
        else if (item >= 111 && item <= 119) {
            const int n = item - 110 + (firstCantilever ? 1 : 0);
            int cantilever = 0;
            const double length = n <= spans ? g.SpanLength(n, &cantilever) : 0.0;
            answer = Fixed1(n <= spans && !cantilever ? length : 0.0);
        } else if (item == 120)
            answer = Fixed1(lastCantilever ? last : 0.0);
        else if (item >= 121 && item <= 129) {
            const std::size_t k = static_cast<std::size_t>(item - 121);
            answer = Fixed1(k < supportRows.size() ? g.GetReal(supportRows[k], GeometryReal::Width) : 0.0);
        } else if (item == 131)
            answer = Fixed1(g.spacing);
        else if (item == 151) {
            // A purlin (roof variant 2) lies level: its roof pitch is the
            // generator's.
            double pitch = g.pitchAngle;
            if (project_.StructureTypeCode() == 5) {
                generator_.LoadParameterSet(project_.structureType);
                pitch = generator_.reals[1][0];
            }
            answer = Fixed1(pitch);
        } else if (item == 152)
            answer = Fixed1(g.tilt);
        else if (item == 161)
            answer = std::to_string(project_.sectionFamily + 1);
        else if (item == 164)
            answer = std::to_string(project_.materials.materialRow);
        else if (item == 800)
            answer = Fixed0(project_.taperedValues[1] + 1.0);
        else if (item >= 801 && item <= 804)
            answer = Fixed1(project_.taperedValues[static_cast<std::size_t>(item - 799)]);
        else if (item == 805)
            answer = Fixed1(project_.taperedValues[6] >= 0.0 ? project_.taperedValues[6] : g.spanLength / 2.0);
        else
            continue;
        if (!answer.empty())
            call.SetRow(group, row, Answer(item, answer));
    }
}

// ---- Hangers ----------------------------------------------------------

std::string AutomationJobs::VocabularyOr(int row, const std::string& fallback) const
{
    return project_.vocabulary.GetPrintRowCount(231) >= row ? project_.vocabulary.GetPrintText(231, row) : fallback;
}

bool AutomationJobs::ResolveHangerLibrary(const std::string& name, std::string& path) const
{
    path = name;
    return project_.AliasName(path, 0, 0) && textfile::exists(path);
}

std::string AutomationJobs::HangerLibraryError(const std::string& name) const
{
    return "310\t=" + VocabularyOr(2, "Hanger database not found!") + " (" + name + ")";
}

void AutomationJobs::LoadHangerLibraries()
{
    loadedLibraries = 0;
    std::array<std::string, 5> loaded;
    if (!hangerLibraryName.empty()) {
        std::string path;
        const bool resolved = ResolveHangerLibrary(hangerLibraryName, path);
        if (resolved && project_.connectorLibraries[0]->LoadLibrary(path) != ConnectorVektori::FileMissing) {
            project_.connectorLibraries[0]->currentRow = project_.connectorLibraries[0]->rowCount > 0 ? 0 : -1;
            loaded[0] = path;
            loadedLibraries = 1;
        } else {
            const textfile::ReadFailure notRead = textfile::lastReadFailure();
            errors.push_back(HangerLibraryError(hangerLibraryName));
            Refuse(70, HangerLibraryRefusal(70, hangerLibraryName, resolved ? &notRead : nullptr));
        }
    }
    for (std::size_t i = 0; i < 9; ++i) {
        supportLibrary[i] = 0;
        const std::string& name = hangerLibraryNames[i];
        if (name == "?")
            continue;
        std::string path;
        if (!ResolveHangerLibrary(name, path)) {
            errors.push_back(HangerLibraryError(name));
            Refuse(81 + static_cast<int>(i), HangerLibraryRefusal(81 + static_cast<int>(i), name));
            continue;
        }
        int slot = -1;
        for (int k = 0; k < loadedLibraries; ++k)
            if (loaded[static_cast<std::size_t>(k)] == path)
                slot = k;
        if (slot < 0) {
            // The next free slot; past the fifth library the last slot is
            // taken again.
            slot = loadedLibraries;
            ConnectorVektori& library = *project_.connectorLibraries[static_cast<std::size_t>(slot)];
            if (library.LoadLibrary(path) == ConnectorVektori::FileMissing) {
                const textfile::ReadFailure notRead = textfile::lastReadFailure();
                errors.push_back(HangerLibraryError(name));
                Refuse(81 + static_cast<int>(i), HangerLibraryRefusal(81 + static_cast<int>(i), name, &notRead));
                continue;
            }
            library.currentRow = library.rowCount > 0 ? 0 : -1;
            loaded[static_cast<std::size_t>(slot)] = path;
            loadedLibraries = std::min(loadedLibraries + 1, 4);
        }
        supportLibrary[i] = slot;
    }
}

std::string AutomationJobs::HangerLibraryRefusal(int key, const std::string& name,
                                                 const textfile::ReadFailure* notRead) const
{
    // The aliases whose files are in the data folder; an alias whose file
    // is not, or was not read, is told with the file it names, and what
    // lies at its name.
    std::string aliases;
    for (const auto& alias : project_.FileAliases(0)) {
        if (textcase::equalsIgnoreCase(alias.alias, name) && (alias.path.empty() || notRead)) {
            const textfile::ReadFailure there = notRead ? *notRead : textfile::readProblemAt(alias.named);
            std::string why = there.missing() ? "which is not in the data folder"
                                              : "which was not read: " + textfile::readFailureText(there, "library");
            if (why.back() == '.')
                why.pop_back();
            return "Key " + std::to_string(key) + ": the hanger library " + callkeys::Quoted(name) +
                   " is the alias of group 201 row " + std::to_string(alias.row) +
                   " of automation001.dat for the file " + callkeys::Quoted(alias.file) + ", " + why;
        }
        if (!alias.alias.empty() && !alias.path.empty())
            aliases += (aliases.empty() ? "" : ", ") + alias.alias;
    }
    return "Key " + std::to_string(key) + ": the hanger library " + callkeys::Quoted(name) +
           " is not a library of the data; key " + std::to_string(key) +
           " is a hanger library: one of the aliases of group 201 of automation001.dat (" +
           (aliases.empty() ? std::string("none") : aliases) + ")" + AliasListNote();
}

std::string AutomationJobs::AliasListNote() const
{
    std::string unread = project_.AliasListUnread();
    if (unread.empty())
        return unread;
    if (unread.back() == '.')
        unread.pop_back();
    return "; " + unread;
}

void AutomationJobs::PlaceHangersOnSupports()
{
    RakenneVektori& g = project_.geometry;
    std::vector<int> supports;
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            supports.push_back(r);
    const int n = std::min(9, static_cast<int>(supports.size()));
    for (int i = 0; i < n; ++i) {
        if (hangerNames[static_cast<std::size_t>(i)] == "?")
            continue;
        // A mirrored member takes the entries from its other end.
        const int row = supports[static_cast<std::size_t>(mirrored ? n - 1 - i : i)];
        std::vector<double> reals(static_cast<std::size_t>(std::max(5, g.RealCount())), 0.0);
        for (int c = 0; c < g.RealCount(); ++c)
            reals[static_cast<std::size_t>(c)] = g.GetReal(row, c);
        reals[GeometryReal::Width] = 0.0;
        reals[GeometryReal::Connector] = supportLibrary[static_cast<std::size_t>(i)];
        g.SetRow(row, nullptr, reals, nullptr);
    }
}

bool AutomationJobs::ChooseHangers()
{
    if (!hangersRequested)
        return false;
    // The candidates of every hanging support, rated by a design run.
    Calculate();
    ConnectorVektori& candidates = project_.connectors;
    auto param = [&](int key, double fallback) {
        double v = 0.0;
        return parameters.Get(key, v) && std::isfinite(v) ? v : fallback;
    };
    auto whole = [](double v) { return std::fabs(v) < 2.0e9 ? static_cast<int>(std::trunc(v)) : -1; };
    for (int i = 1; i <= 9; ++i) {
        const std::string& name = hangerNames[static_cast<std::size_t>(i - 1)];
        const int a = whole(param(410 + i, -1.0));
        const int b = whole(param(420 + i, -1.0));
        const int c = whole(param(430 + i, -1.0));
        const double x = param(440 + i, -1.0), y = param(450 + i, -1.0);
        double z = param(460 + i, 0.0);
        if (z > 9999.0)
            z = 0.0;
        if (candidates.SelectCandidate(i, name, b, a, c) >= 0 || name == "?")
            continue;
        if (x >= 0.0 && y >= 0.0 && z >= 0.0)
            candidates.AddCandidate(i, name, x, y, z, a, b, c);
        else
            errors.push_back(std::to_string(310 + i) + "\t=" + VocabularyOr(5, "Hanger not found!") + " (" + name +
                             ")");
    }
    return true;
}

// The selected hanger of support k (1-based) of a hanging support, -1 when none.
namespace {
int HangerOfSupport(const QELPUU_data& project, int k, bool* hangs = nullptr)
{
    const RakenneVektori& g = project.geometry;
    int seen = 0;
    for (int r = 0; r < g.rowCount; ++r) {
        if (g.GetInt(r, GeometryInt::Type) != RakenneVektori::Support)
            continue;
        if (++seen == k) {
            const bool hanging = !(g.GetReal(r, GeometryReal::Width) > 0.0);
            if (hangs)
                *hangs = hanging;
            return hanging ? project.connectors.SelectedForSupport(k) : -1;
        }
    }
    if (hangs)
        *hangs = false;
    return -1;
}
} // namespace

std::string AutomationJobs::HangerItem(int item) const
{
    const ConnectorVektori& c = project_.connectors;
    const int k = item % 10;
    const int h = HangerOfSupport(project_, k);
    if (item <= 109) {
        if (h < 0)
            return "?";
        const char* name = c.GetText(h, ConnectorText::Name);
        return std::string(name ? name : "?") + ";" + std::to_string(c.GetInt(h, ConnectorInt::Type)) + ";" +
               std::to_string(c.GetInt(h, ConnectorInt::Filter)) + ";" +
               std::to_string(c.GetInt(h, ConnectorInt::TypeText));
    }
    if (item <= 119)
        return h < 0 ? "0" : Fixed1(c.GetReal(h, ConnectorReal::Utilisation));
    return h < 0 ? "0"
                 : Fixed1(c.GetReal(h, ConnectorReal::HangerUtilisation)) + ";" +
                       Fixed1(c.GetReal(h, ConnectorReal::SeatUtilisation));
}

bool AutomationJobs::Designed() const
{
    // Without a calculation job in this call the member stands as the
    // program's last design left it, when one ran.
    return calculated || (lastCalculationJob == 0 && project_.stressResults.rowCount > 0);
}

bool AutomationJobs::HasResults() const
{
    return Designed() && !(calculated && !situationRan);
}

double AutomationJobs::HighestUtilisation() const
{
    double u = project_.TotalUtilisation();
    for (int k = 1; k <= 9; ++k) {
        const int h = HangerOfSupport(project_, k);
        if (h >= 0)
            u = std::max(u, project_.connectors.GetReal(h, ConnectorReal::Utilisation));
    }
    return u;
}

void AutomationJobs::HangerErrorLines()
{
    const ConnectorVektori& c = project_.connectors;
    for (int k = 1; k <= 9; ++k) {
        const int h = HangerOfSupport(project_, k);
        if (h < 0)
            continue;
        const double u = c.GetReal(h, ConnectorReal::Utilisation);
        if (!(u > 100.0))
            continue;
        const char* name = c.GetText(h, 0);
        const std::string hanger = name ? name : "?";
        if (project_.vocabulary.GetPrintRowCount(231) >= 6)
            errors.push_back(std::to_string(330 + k) + "\t=" + hanger + project_.vocabulary.GetPrintText(231, 6) +
                             Fixed1(u) + ">100.0!");
        else
            errors.push_back(std::to_string(330 + k) + "\t=" + hanger + ": Hanger utility rate = " + Fixed1(u) +
                             ">100.0!");
    }
}

void AutomationJobs::PlacementErrorLines()
{
    CSVTiedosto scratch;
    HolePlacementRules(project_, &scratch, 2, nullptr);
    CuttingPlacementRules(project_, &scratch, 2, nullptr);
    for (int r = 1; r <= scratch.GetRowCount(1); ++r)
        errors.push_back("341\t=" + scratch.GetRow(1, r));
    for (int r = 1; r <= scratch.GetRowCount(11); ++r)
        errors.push_back("342\t=" + scratch.GetRow(11, r));
}

// ---- Searches -----------------------------------------------------------

int AutomationJobs::FindFirstSuitableProfile()
{
    if (notGenerated != 0)
        return 0;
    SectionLibrary* library = designsearch::CurrentFamilyLibrary(project_);
    if (!library || library->rowCount == 0)
        return 0;
    // A search that finds nothing leaves the member's own profile on it.
    const int own = library->activeRow >= 0 && library->activeRow < library->rowCount ? library->activeRow : 0;
    const int found = designsearch::FindNextSuitableProfile(
        0, library->rowCount, own, [library](int row) { library->activeRow = row; }, SearchRuns(), nullptr,
        &project_);
    searchStopped_ = searchStopped_ || found == designsearch::ProfileSearchStopped;
    return found >= 0 ? 1 : 0;
}

designsearch::SearchRuns AutomationJobs::SearchRuns()
{
    return {[this] { return Calculate(true); }, [this] { return Calculate(); }};
}

bool AutomationJobs::SpanSearchRefused(int code)
{
    const std::string why = designsearch::SpanSearchRefusal(project_);
    if (why.empty())
        return false;
    if (jobError)
        jobError(code, "Job " + std::to_string(code) + " is not run: " + why + "; the member is as it was.");
    return true;
}

int AutomationJobs::FindLargestSpan()
{
    if (notGenerated != 0 || SpanSearchRefused(13))
        return 0;
    const designsearch::SearchResult r =
        designsearch::FindLargestSpan(project_, generator_, SearchRuns());
    searchStopped_ = searchStopped_ || r.end == designsearch::SearchEnd::Stopped;
    return r.end == designsearch::SearchEnd::Found ? 1 : 0;
}

int AutomationJobs::FindLargestSpacing()
{
    if (notGenerated != 0)
        return 0;
    const designsearch::SearchResult r =
        designsearch::FindLargestSpacing(project_, generator_, SearchRuns());
    searchStopped_ = searchStopped_ || r.end == designsearch::SearchEnd::Stopped;
    return r.end == designsearch::SearchEnd::Found ? 1 : 0;
}

void AutomationJobs::TemplateLine(CSVTiedosto& call, int code, const std::string& value)
{
    int n = 1;
    if (!ReadInt(value, n) || n < 1)
        n = 1;
    if (call.GetRowCount(400) < n)
        return;
    if (!call.HasGroup(401))
        call.AddGroup(401);
    auto append = [&] {
        std::string line = call.GetRow(400, n);
        project_.FillTemplateLine(line);
        call.AddRow(401, line);
    };
    if (code == 400) {
        append();
        return;
    }
    SectionLibrary* library = designsearch::CurrentFamilyLibrary(project_);
    if (!library || notGenerated != 0 || SpanSearchRefused(code))
        return;
    // A request to end stops the rows' searches as it stops one search.
    designsearch::StopRule stop(&project_);
    int row = 0;
    for (; row < library->rowCount && stop.MayRun(); ++row) {
        library->activeRow = row;
        FindLargestSpan();
        if (stop.Stopped())
            break;
        append();
    }
    // The rows not searched leave the job not done.
    searchStopped_ = searchStopped_ || row < library->rowCount;
}

// ---- Loads, wizard steps, file aliases -----------------------------------

bool AutomationJobs::LoadModel(int code, const std::string& value, const std::string& programFolder)
{
    int n = 0;
    std::string path = "loadmodels.dat";
    std::string shown;  // the file as the caller knows it
    const bool numbered = ReadInt(value, n) && n >= 1;
    textfile::ReadFailure failure;
    failure.problem = textfile::ReadProblem::CannotOpen;
    failure.error = ENOENT;
    CSVTiedosto file;
    file.ReadAsDataFile();
    bool found = false;
    if (numbered || code == 711) {
        if (!numbered)
            return false;  // job 711 without a model number is ignored
        if (project_.DataFilePath(path, 1, 1) == 1) {
            shown = path;
            found = file.LoadFromFile(path) == 0;
            if (!found)
                failure = textfile::lastReadFailure();
        } else {
            // No regular file of the name in any case: what lies at it.
            const std::string folder = project_.DataFolder();
            shown = folder.empty() ? path : textfile::join(folder, path);
            if (!folder.empty())
                failure = textfile::readProblemAt(shown);
        }
    } else {
        // Job 51 with a file name: model 1 of that file.
        n = 1;
        path = value;
        if (path.empty())
            return false;
        if (path[0] != '/')
            path = textfile::join(programFolder, path);
        shown = value;
        found = file.LoadFromFile(path) == 0;
        if (!found)
            failure = textfile::lastReadFailure();
    }
    // Job 711 empties the tables where there is no load-model file; a file
    // that is there but was not read changes nothing, as at job 51.
    if (!found && (code != 711 || !failure.missing())) {
        if (jobError)
            jobError(code, "Job " + std::to_string(code) + ": no load model is loaded: " +
                               textfile::notReadText(shown, "load-model file", failure) +
                               " The load cases and combinations stay as they were.");
        return false;
    }
    KuormaVektori& loads = project_.projectLoads;
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.combinations.currentRow = 0;
    if (found) {
        for (int r = 1; r <= file.GetRowCount(n + 300); ++r)
            datareads::AddFileRow(loads.loadCases, file, n + 300, r, "a load case row");
        for (int r = 1; r <= file.GetRowCount(n + 400); ++r)
            datareads::AddFileRow(loads.combinations, file, n + 400, r, "a load combination row");
    }
    // Loads of a case the new tables do not have would point nowhere.
    std::vector<bool> orphan(static_cast<std::size_t>(loads.rowCount), false);
    bool any = false;
    for (int r = 0; r < loads.rowCount; ++r)
        any |= orphan[static_cast<std::size_t>(r)] = loads.GetInt(r, LoadCaseCol) >= loads.loadCases.rowCount;
    if (any) {
        loads.DeleteMarkedRows(orphan);
        loads.currentLoadRow = -1;
    }
    if (loads.currentLoadCase >= loads.loadCases.rowCount)
        loads.currentLoadCase = -1;
    return found;
}

void AutomationJobs::RemoveLoads(int code)
{
    KuormaVektori& loads = project_.projectLoads;
    if (code == 712) {
        while (loads.rowCount > 0)
            loads.DeleteRow(loads.rowCount - 1);
        loads.currentLoadRow = -1;
    } else if (code == 713) {
        for (int group = 1; group <= 2; ++group)
            loads.DeleteCopyGroup(group);
    } else if (code == 714) {
        for (int group = 3; group <= 9; ++group)
            loads.DeleteCopyGroup(group);
    }
}

void AutomationJobs::ExchangeWizardSteps(CSVTiedosto& call, int code, const std::string& value)
{
    int n = 0;
    if (!ReadInt(value, n) || n <= 0)
        return;
    CSVTiedosto& store = project_.extraInputGroups;
    auto copy = [](const CSVTiedosto& from, int fromGroup, CSVTiedosto& to, int toGroup) {
        if (!to.HasGroup(toGroup))
            to.AddGroup(toGroup);
        while (to.GetRowCount(toGroup) > 0)
            to.DeleteRow(toGroup, to.GetRowCount(toGroup));
        for (int r = 1; r <= from.GetRowCount(fromGroup); ++r)
            to.AddRow(toGroup, from.GetRow(fromGroup, r));
    };
    if (code >= 721 && code <= 730)
        copy(store, code - 720, call, n);
    else if (code >= 731 && code <= 740)
        copy(call, n, store, code - 730);
}

void AutomationJobs::FileAliases(CSVTiedosto& call, int code, const std::string& value)
{
    int n = 0;
    if (!ReadInt(value, n) || n <= 0)
        return;
    // Without the list no alias is found: the rows answer as for aliases
    // that name no file, and the job says why.
    if (const std::string& unread = project_.AliasListUnread(); !unread.empty()) {
        if (code != 212)
            for (int r = 1; r <= call.GetRowCount(n); ++r)
                call.SetRow(n, r, code == 213 ? "1" : "0");
        if (jobError)
            jobError(code, "Job " + std::to_string(code) + " finds no alias, so " +
                               (code == 211   ? std::string("each row answers 0")
                                : code == 212 ? std::string("the answer holds no file's lines")
                                              : std::string("none is removed and each row answers 1")) +
                               ": " + unread);
        return;
    }
    if (code == 212) {
        if (call.GetRowCount(n) < 1)
            return;
        const std::optional<QELPUU_data::FileAlias> alias = project_.FindAlias(Trim(call.GetRow(n, 1)), 2);
        if (!alias)
            return;
        // The file the alias names as found (any case of its name), else
        // whatever lies at its name: a file that is not there gives no
        // lines, one that is there but is not read is told.
        const std::string path = alias->path.empty() ? alias->named : alias->path;
        std::vector<std::string> lines;
        if (textfile::readLines(path, lines) == 0)
            answerBody = std::move(lines);
        else if (const textfile::ReadFailure& failure = textfile::lastReadFailure(); !failure.missing() && jobError)
            jobError(code, "The answer holds no line of the file \"" + path + "\" that the alias " +
                               EscapedText(alias->alias) + " names (automation001.dat group " +
                               std::to_string(alias->group) + " row " + std::to_string(alias->row) +
                               "): " + textfile::readFailureText(failure, "answer file"));
        return;
    }
    // The alias list is a data file: where the program may not write it,
    // job 213 removes nothing, and every row answers "1" (not removed).
    bool removing = code == 213;
    if (removing && dataFileRefusal) {
        const std::string refusal = dataFileRefusal(project_.automationNames.FileName());
        if (!refusal.empty()) {
            removing = false;
            if (jobError)
                jobError(code, refusal + " No alias is removed.");
        }
    }
    const filewriter::AtLeast guard(filewriter::Guard::Installation);
    for (int r = 1; r <= call.GetRowCount(n); ++r) {
        std::string path = Trim(call.GetRow(n, r));
        if (code == 213 && !removing) {
            call.SetRow(n, r, "1");
            continue;
        }
        std::string notRemoved;
        const bool resolved =
            project_.AliasName(path, 2, removing ? 1 : 0, &notRemoved) && notRemoved.empty() && textfile::exists(path);
        call.SetRow(n, r, removing ? (resolved ? "0" : "1") : (resolved ? "1" : "0"));
        if (!notRemoved.empty() && jobError)
            jobError(code, notRemoved);
    }
}
