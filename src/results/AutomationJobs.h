// The model-bound jobs of an automation call: the calculation jobs that set
// up a member from the call's key=value groups, the design run that job 1
// starts, and the query jobs that answer item numbers in place.
//
// A calculation job (codes 100-200) reads its first data group (keys below
// 100 name things, keys above 100 are job parameters for the model
// generator), lets the generator rebuild the member, and then chooses the
// material and profile the call named. Errors are not reported to the
// caller directly: they are collected as numbered lines ("301\t=...") in
// the error list, which every query job appends to its answer group.
//
// Nothing here needs a window; nothing throws out of these functions.
#pragma once

#include "CSVTiedosto.h"
#include "DesignSearch.h"
#include "Qellukuvektori.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace textfile {
struct ReadFailure;
}

class MallinLuonti;
class QELPUU_data;
struct DesignOutcome;

// Why the value of a job does not suit it ("" when it does or when the job
// reads no value): a job that reads a call group, a row or a model number
// takes a whole number from 1 up (written "3" or "3.0"; the jobs with a
// default group take no value as well), job 51 a model number or the name
// of a load-model file. The message names the job, the value and what the
// job takes: "Job 100: the value "150.7" is not a whole number; job 100
// takes the call group of the member's data: ...".
std::string JobValueProblem(int code, const std::string& value);

// Reads a whole number as a call writes it (callkeys::ReadNumber: the
// number alone, whole, at most 2000000000 either way): the job values, the
// keys of key=value rows and the item lines of a call all read so. "" and
// out set, else why not ("is not a whole number", ...).
std::string CallWholeNumberProblem(const std::string& text, int& out);

class AutomationJobs {
public:
    // The answer group of the error lines of jobs that refused their value
    // (the automation layer's group of the same number).
    static constexpr int JobErrorGroup = 3900;
    // The error line of a job that would build again a member its
    // quick-structure values do not give back (beside 302, a section a
    // rebuild cannot keep, and 304, a member not generated).
    static constexpr int MemberNotRebuiltLine = 303;

    AutomationJobs(QELPUU_data& project, MallinLuonti& generator);
    ~AutomationJobs();
    AutomationJobs(const AutomationJobs&) = delete;
    AutomationJobs& operator=(const AutomationJobs&) = delete;

    // Calculation job code (100-200) with its value, in pass 1: sets up the
    // member from the call's groups. A job with key 1 makes a new member; a
    // job without it works on the member as it stands and changes only what
    // its keys and keyed lines name (a job of file names alone changes
    // nothing of it). Returns false when the code is no calculation job.
    bool CalculationJob(CSVTiedosto& call, int code, const std::string& value);

    // A calculation job in the second pass (the user agreed to the close
    // jobs): only the result-file and input-file names (keys 31 and 41) are
    // read again.
    void ReadFileNames(const CSVTiedosto& call, int code, const std::string& value);

    // The start of a call's run (pass 1 or 2): the calling program named
    // by group 11 (key 1), the saved-file setting P560, and no answer body
    // of an earlier call. In pass 1 nothing of an earlier call's
    // calculation jobs (their names, parameters, refusals and error lines,
    // nor the member of a refused one) stays, and a header line of the call
    // that does not read as a group number is told in group JobErrorGroup.
    void BeginCall(CSVTiedosto& call, int pass = 1);

    // Why jobs 31, 32 and 41 (1031, 1041) write nothing for the member of
    // the last calculation job: it was refused or not generated. "" when
    // there is a member to write.
    std::string NothingToWrite(int code) const;

    // Jobs 201-203 with their value (a group number; without one the job
    // is ignored): 201 imports a section library from the call's group
    // (told through jobError when it changed nothing, or changed it with
    // flags it could not read), 202 and 203 answer the section property
    // table in it.
    void SectionTableJob(int code, const std::string& value);

    // The jobs of the first pass that work on the model and the call alone:
    // calculation jobs 100-200, section-table jobs 201-203 and queries
    // 300-399. False (nothing done) for any other code.
    bool ModelJob(CSVTiedosto& call, int code, const std::string& value, int pass);

    // Checks the value of job code before it runs (JobValueProblem). A
    // refused value adds its error line to group JobErrorGroup of the call
    // and, for a calculation job, leaves a member that is not calculated,
    // whose error list names the value too; returns true: the job is not
    // run. A number taken is written back as the whole number the job reads
    // ("150.0" becomes "150").
    bool JobValueRefused(CSVTiedosto& call, int code, std::string& value);
    // Checks job code of pass 1 or 2 before it runs: its value
    // (JobValueRefused), then, while a job 43 of the call could not open its
    // input file (InputFileRefused), whether it would design, write, report
    // or change the member that stands (OpenRefusalStops). True, with the
    // error line in group JobErrorGroup: the job is not run.
    bool JobRefused(CSVTiedosto& call, int code, std::string& value, int pass);

    // Job 43 could not open its input file: name is the file as key 41 gave
    // it ("" when the calculation job named none), path the file it tried
    // when the reader refused it ("" when there was no file to read). The
    // member that stands (the model before, or the fresh member of a start)
    // stays as it was, but it is not the member the call asked for: until a
    // job makes or opens one (a calculation job with key 1, a job 43 that
    // opens its file), no job of the call designs, writes or changes it (nor
    // makes it an own structure, job 12), its queries answer nothing of it (item 11 = 999.0, the lists NOT
    // GENERATED) and name the file in an error line. A refused file stays
    // refused for the saves of the whole call (refusedInputFiles).
    void InputFileRefused(const std::string& name, const std::string& path);
    // Job 43 opened its input file, or job 12 made a new own structure: the
    // member that stands is the call's, not yet designed; the error lines of
    // the member before go, unless its values were refused.
    void MemberMade();
    // The input files job 43 could not read in this call (the paths it
    // tried): no save of the call (jobs 41, 1041) replaces one by another
    // model. Kept from pass 1 into pass 2.
    std::vector<std::string> refusedInputFiles;
    // The error line of a save over a file of refusedInputFiles (named as
    // the call named it).
    static std::string RefusedFileNotWrittenText(const std::string& name);
    // A job 43 could not open its file and no job made or opened a member
    // since (InputFileRefused); the name of that file ("" when none named).
    bool openRefused = false;
    std::string refusedOpenName;

    // Job 1: the design calculation of the member as it stands. Sets the
    // project's total utilisation; returns 1 when the member passed. On a
    // member that was not generated nothing runs and 0 is returned. A
    // verdict-only run (a search's trial) builds no design tree and stops at
    // the first situation that fails (DesignTreeOptions::stopAtFailure).
    int Calculate(bool verdictOnly = false);
    // What a design run of the member gave, for the queries: why it has no
    // result. Calculate takes its own; the window hands over the run of its
    // design page.
    void TakeDesignOutcome(const DesignOutcome& outcome);

    // Query job code (300-399) with its value: answers the query group in
    // place and appends the error list (pass 1 only). Returns false when the
    // code is no query job.
    bool QueryJob(CSVTiedosto& call, int code, const std::string& value, int pass);

    // Model items (job 701): group g (the value, default 700) answered in
    // place; an empty group first gets the standard item list.
    void ModelItems(CSVTiedosto& call, const std::string& value);

    // Job 11: chooses the hangers of supports 1-9 that the last calculation
    // job named (keys 71-79, with the filters and values of job parameters
    // 410+i to 460+i). The candidates are rebuilt and rated by a design run
    // first. False (nothing done) when the job named no hangers.
    bool ChooseHangers();

    // The searches, each trial a design run (Calculate): job 2 the first
    // profile of the family's library that passes, job 13 the largest span
    // (only of a member whose spans are all of one length), job 14 the
    // largest spacing. Each returns 1 when the project stands at a member
    // that passed. On a member that was not generated nothing runs.
    int FindFirstSuitableProfile();
    int FindLargestSpan();
    int FindLargestSpacing();
    // Whether a request to end stopped a search of the job that ran last
    // (the member put back as before it): that job was not done. Asking
    // clears it.
    bool TakeSearchStopped() { return std::exchange(searchStopped_, false); }
    // A span search on a member it cannot take (designsearch::
    // SpanSearchRefusal) is refused: job `code` tells why (jobError) and the
    // member stays as it is.
    bool SpanSearchRefused(int code);

    // Template lines: job 400 fills row n (the value, default 1) of group
    // 400 with the current model's values and appends it to group 401; job
    // 401 does so once for every profile of the family's library, each after
    // the largest-span search on it (refused, with no line, where the span
    // search cannot take the member).
    void TemplateLine(CSVTiedosto& call, int code, const std::string& value);

    // Load models (jobs 51 and 711): the load cases and combinations of
    // model n of "loadmodels.dat" (groups n + 300 and n + 400) replace the
    // project's. Job 51 takes a value that is no number of 1 or more as the
    // path of a load-model file (model 1); job 711 empties both tables when
    // the file is missing. Returns true when the tables were replaced.
    bool LoadModel(int code, const std::string& value, const std::string& programFolder);
    // Jobs 712-714: remove every load, the generated loads of copy groups 1
    // and 2, or those of copy groups 3 to 9.
    void RemoveLoads(int code);
    // Jobs 721-740 with the call group n of their value: 721-730 copy group
    // code - 720 of the wizard-step store into call group n, 731-740 call
    // group n into group code - 730 of the store. Ignored without n > 0.
    void ExchangeWizardSteps(CSVTiedosto& call, int code, const std::string& value);
    // Jobs 211 and 213 with call group n: each row, a file alias of group
    // 221 of the automation settings, becomes "1" when it names an existing
    // data file and "0" when not; job 213 removes each alias that resolved
    // (and answers "0" for it, "1" for the others), unless dataFileRefusal
    // refuses the alias list's file: then nothing is removed, every row
    // answers "1" and jobError tells why. Job 212 loads the file
    // of the first row as the answer body; where that file is there but is
    // not read (too large, no regular file), jobError tells which and why and
    // the body stays as it was. Ignored without a group number.
    void FileAliases(CSVTiedosto& call, int code, const std::string& value);
    // The lines of the answer body file loaded by job 212 (empty when none).
    std::vector<std::string> answerBody;

    // Resets the model to the default of the project's structure type (key
    // 1 of a calculation job). The window sets its own; the default resets
    // the project without a window.
    std::function<void()> resetModel;

    // A data file that a job edits in place (the section library of job
    // 201, the alias list "automation001.dat" of job 213), by its path: the
    // reason it may not be written (it lies in the program's installation),
    // "" when it may. Null: every file may be written.
    std::function<std::string(const std::string& path)> dataFileRefusal;
    // Tells the caller why a job did not do what it was asked (an error
    // line of the answer): the job's code and the message. Null: not told.
    std::function<void(int code, const std::string& message)> jobError;

    // State of the last calculation job.
    Qellukuparivektori parameters{20, 20};
    std::vector<std::string> errors;
    int notGenerated = 0;
    // A value of the last calculation job was refused (told in errors):
    // nothing is designed and no result of another member is answered.
    bool valuesRefused = false;
    // The group of the keyed model lines named by key 61 (0: none).
    int keyedGroup = 0;
    // The supports the keyed model lines of the last job set: key 103
    // removed the member's own, and the key 104 lines taken.
    bool supportsRemoved = false;
    std::vector<std::string> keyedSupports;
    // The keyed structure line of the last job mirrored the member.
    bool mirrored = false;
    bool bboMaterial = false;
    std::string materialName, profileName, modelName, resultFileName, inputFileName;
    // Number of the calling program (group 11, key 1), 1 when none.
    int programNumber = 1;
    // Setting 560 as it stood at the start of the run: 1 adds a file saved
    // by job 41 to the project of its folder.
    int addSavedFileToProject = 0;
    // The design run of job 1 has run since the last calculation job.
    bool calculated = false;
    // The member has a design to answer: job 1 (or a search) designed it
    // after the call's calculation job, or, in a call without one, a design
    // of the program left its results.
    bool Designed() const;
    // Whether the last design run ran a design situation: one in which
    // neither situation is on designed nothing, and its results are not
    // answered (item 11 answers 999.0).
    bool situationRan = true;
    // The member has results to answer: designed, and by a run that ran a
    // design situation.
    bool HasResults() const;
    // Error line 305 of a query on a member that was not designed.
    static constexpr const char* NotDesignedText =
        "Not designed: no design calculation (job 1) has run on the member since it was made, so it has no "
        "utilisation to answer (item 11 = 999.0).";
    // The code of the last calculation job of the call (0: none), and the
    // structure code its key 1 chose (0: none).
    int lastCalculationJob = 0;
    int chosenType = 0;
    // Why the last calculation gave no result (999 %); "" otherwise.
    std::string noResultReason;
    // Hangers of the last calculation job: the library (key 70), the hanger
    // and library names of supports 1-9 (keys 71-79, 81-89; "?" when not
    // given), the library slot each support takes, and whether any hanger
    // was named.
    std::string hangerLibraryName;
    std::array<std::string, 9> hangerNames, hangerLibraryNames;
    std::array<int, 9> supportLibrary{};
    bool hangersRequested = false;
    int loadedLibraries = 0;

private:
    bool searchStopped_ = false;  // TakeSearchStopped
    void ReadFirstGroup(const CSVTiedosto& call, int group);
    // Reads the keyed model lines of the group; false when it holds none.
    bool ReadSecondGroup(const CSVTiedosto& call, int group);
    void ChooseMaterial();
    // Builds the member from the parameters of the job: the result of the
    // model generator (MallinLuonti::Done, or why it left the member as it
    // was).
    int GenerateModel();
    // A job with key 1 builds its member from the quick-structure values; a
    // job without it keeps the member as it stands, unless it gives a key
    // the quick structure builds the member from: then the member is built
    // again when the quick-structure values give it back as it stands, and
    // the job is refused (line MemberNotRebuiltLine) when they do not.
    // True when the member was built.
    bool BuildOrKeepMember();
    // Builds the member from its own quick-structure values and tells what
    // that changed of it (the input file's names of its parts: "supports
    // and hinges, loads"); "" when nothing. A member that changed is put
    // back as it was, read from its input file as written before the
    // trial; where that file is refused, notPutBack receives the reader's
    // explanation (the member then stands as the trial left it).
    std::string WhatARebuildChanges(std::string& notPutBack);
    // Refuses a beam whose span count asks for a span without a length,
    // whose spans and overhangs make a member longer than
    // valuerange::MemberLength, or whose supports stand closer than setting
    // 107 lets them (generated: GenerateModel's result).
    void SpansTaken(int generated);
    // Refuses a load type of keys 211-220 that the generated load case does
    // not take.
    void LoadTypesTaken();
    void ChooseProfile();
    // Keys 800-805 shape a tapered beam: refused for another member; the
    // width (801) chooses the section of that width of the library, as the
    // tapered beam's window does (refused when the library has none, or when
    // key 51 chose a section of another width); the ridge (805) lies at
    // least valuerange::RidgeEndDistance from the member's end.
    void TaperedValuesTaken();
    // Refuses a service class the member's section family is not designed
    // for (sectionfamily::ServiceClassCount), which the design page does not
    // list and an input file does not hold.
    void ServiceClassTaken();
    void LoadHangerLibraries();
    void PlaceHangersOnSupports();
    // Resolves a hanger-library alias (automation settings group 201) to the
    // path of an existing data file; false when it does not resolve.
    bool ResolveHangerLibrary(const std::string& name, std::string& path) const;
    std::string HangerLibraryError(const std::string& name) const;
    // The refusal of a hanger library (key 70 or 81-89) that does not
    // resolve, or (notRead given) whose file was found and not read: the
    // alias, its file and why.
    std::string HangerLibraryRefusal(int key, const std::string& name,
                                     const textfile::ReadFailure* notRead = nullptr) const;
    // "; " and why the alias list was not read (its names, file aliases and
    // material names are then not known); "" when it was read.
    std::string AliasListNote() const;
    // Tells a refused value (the error line of key, with why) and marks the
    // member as not to be calculated.
    void Refuse(int key, const std::string& why);
    // The section sizes of the jobs before (keys 141-146) no longer
    // filter the libraries.
    void ForgetSizeLimits();
    // Cuts the loads at a support near the member's end (setting 321), as a
    // job that made loads (a built member, keyed lines) leaves them.
    void TrimLoadsAtSupports();
    // The job state of no calculation job (as at the start of a call): no
    // names, parameters, hangers, keyed lines, refusals or error lines.
    void ForgetCalculationJob();
    // The member a fresh start has, of the structure type key 1 of the job
    // chose (else of the start's). Key 1 starts from it; a calculation job
    // that reads nothing of its own (its value or its data group refused, or
    // key 1 refused) leaves it at once, so that nothing of the member before
    // is answered or designed; any other refused job leaves it for the next
    // call, whose jobs then answer as alone.
    void LeaveFreshMember();
    // After a refused job 43 (openRefused): whether job code of the pass
    // would design, write, report or change the member that stands (in pass
    // 2 the saves 1031 and 1041); a calculation job 100-199 with its first
    // group but without key 1 does (it works on the member as it stands:
    // only its file names, keys 31 and 41, are read, for a later job 43).
    bool OpenRefusalStops(const CSVTiedosto& call, int code, const std::string& value, int pass);
    // What job code does not do after a refused job 43, and why.
    std::string OpenRefusalText(int code) const;
    // Why a calculation job cannot read its first data group: the call
    // lacks it (naming any header that does not read as a group number),
    // or its header does not read as the group's number; "" when it can.
    std::string FirstGroupProblem(const CSVTiedosto& call, int code, int group) const;
    // Checks and places a keyed support line (key 104) beside the supports
    // the member has; false (told) when it may not stand there.
    bool SupportPlaced(const std::string& text, bool mirror);
    // "the member stands on the supports of the keyed model lines: key 104
    // "0;1;100;0", ..., which do not hold it": the cause that a frame
    // analysis without a result adds when the call set the supports.
    std::string KeyedSupportsText() const;
    std::string VocabularyOr(int row, const std::string& fallback) const;
    void HangerErrorLines();
    void PlacementErrorLines();
    std::string HangerItem(int item) const;
    double HighestUtilisation() const;
    // Whether line row of a query or model-item group holds an item number
    // (a whole number, or one answered already: "21\t= 95.0"); a line that
    // does not stays as written, and job code tells which and why. Blank
    // lines are passed over.
    bool ItemLineReads(const CSVTiedosto& call, int code, int group, int row, int& item);
    void AnswerItem(CSVTiedosto& call, int group, int row, int item);
    std::string SectionName() const;
    void SectionSize(double& B, double& H, int& plies) const;
    // A search's runs: verdict-only trials, a full run at its answer.
    designsearch::SearchRuns SearchRuns();

    QELPUU_data& project_;
    MallinLuonti& generator_;
};

// A row "key=value" split at the first '=': both sides trimmed, the key
// read as a whole number. False when the row has no '=' or its key is no whole
// number.
bool SplitKeyValue(const std::string& row, int& key, std::string& value);

