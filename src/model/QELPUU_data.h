// The project object: the one object that holds the open project of the
// design program and everything the program needs to work on it. It owns the
// member geometry, both load sets, lateral supports, holes, notches and
// additional parts, the file buffers of the input file, notes and automation,
// the data sheets loaded at start (vocabulary, model file), the seven section
// libraries and the connector tables, both design-settings records, the
// numbered settings, the result tables and the project's scalar options.
//
// Start-up: the constructor takes the full path of the running executable
// (its folder is the program folder) and a preset data-subfolder index,
// chooses the data folder through "subfolder.dat" and loads the start-up
// files (Reset). Data files are looked for in the data folder, an exact
// name first and then without regard to case.
//
// Every owned object lives as long as the project object; loading a project
// replaces their contents, never the objects themselves. Nothing here throws
// or shows anything: a missing start-up file is skipped and leaves its object
// empty (a section library then holds its built-in row).
#pragma once

#include "CSVTiedosto.h"
#include "ConnectorVektori.h"
#include "DataReads.h"
#include "DesignCheckServices.h"
#include "FEM_kaikki.h"
#include "I_profVektori.h"
#include "KieliSanasto.h"
#include "KuormaVektori.h"
#include "LaattaPalkkiVektori.h"
#include "LiimaPalkkiVektori.h"
#include "LisaOsatVektori.h"
#include "LoviVektori.h"
#include "MateriaaliTiedot.h"
#include "MitoitusAsetukset.h"
#include "NumberedSettings.h"
#include "ProfiiliVektori.h"
#include "Qelkaava.h"
#include "Qellukuvektori.h"
#include "Qelvektori.h"
#include "RakenneVektori.h"
#include "ReikaVektori.h"
#include "SivuTukiVektori.h"
#include "SupportContact.h"
#include "TulosVektorit.h"
#include "VarahtelyLaskenta.h"
#include "WizardVektori.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DocumentOpener;
struct MemberStart;
class LuodutProjektitVektori;

// Columns of a row of the loads figure's hits (0 texts, 5 integers, 5
// reals): where a load's symbol was drawn.
struct LoadFigureHitInt {
    static constexpr int Kind = 0;      // LoadSymbol
    static constexpr int LoadRow = 1;   // row of the project's load table
    static constexpr int LoadKind = 2;  // LoadPoint, LoadLine or LoadArea
    static constexpr int LoadSymbol = 2;
};
struct LoadFigureHitReal {
    static constexpr int X = 0;  // figure coordinates of the symbol
    static constexpr int Y = 1;
};

// Columns of an effective-length segment (0 texts, 5 integers, 5 reals).
struct EffectiveLengthInt {
    static constexpr int Number = 0;  // 1-based
};
struct EffectiveLengthReal {
    static constexpr int Start = 0;   // [mm] along the member
    static constexpr int End = 1;     // [mm]
    static constexpr int Length = 2;  // effective length [mm]; 0 or less: the span
};

// The results page's state: kind codes, the combination and the switches
// the results page keeps with the project.
struct ResultPageState {
    // Results-page kind codes; zeroed when an input file is read.
    std::array<double, 20> resultPageValues{};
    int resultsPageCombination = -1;  // -1: none chosen
    int resultsPageInteger = 0;       // input group 101
    int resultsPageFlag = 1;
};

// What the automation interpreter keeps with the project.
struct AutomationState {
    int assistantHandshake = 0;
    // Name of the program that sent the call being answered.
    std::string callingProgram;
    // Two interpreter counters, the result-suppression flag of the answers,
    // the mark of a file saved for an automation caller.
    std::array<int, 4> automationCounters{1, 1, 0, 0};
    std::array<int, 2> automationJobFlags{};  // job running, second pass pending
    std::array<int, 2> automationInts{};
};

// Fire exposure and protection of the member (input group 107).
struct FireInput {
    // [0] count 39, 1 "firemin" (required resistance in minutes).
    std::array<double, 40> fireReals{39.0, 30.0};
    // [0] count 19; 1..4 exposed sides, 5 "protnr", 6..9 protected sides,
    // 10 "protgroup", 11 "firetype".
    std::array<int, 20> fireInts{19, 1, 1, 1, 1, -1, 1, 1, 1, 1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The name of the chosen protection as the fire window listed it.
    std::string protectionName = "?";
};

// The marker files found in the data folder at start-up (never cleared).
struct StartupMarkers {
    int superuserMode = 0;  // "Allow_all.dat"
    int traceMode = 0;      // "TQ_user.dat"
    int callRecording = 0;  // "Record_calls.dat"
};

class QELPUU_data {
public:
    static constexpr const char* SubfolderFileName = "subfolder.dat";
    static constexpr const char* OwnerFileName = "owner.dat";
    // The alias list of automation calls (file aliases, program names,
    // worker settings), which job 213 edits.
    static constexpr const char* AliasListFileName = "automation001.dat";
    // The user's own hanger library, which the hanger window opens and
    // writes by default: a user's file of the data folder (IsUsersDataFile).
    static constexpr const char* UsersHangerLibraryName = "User_Hangers.h04";
    // The template list: the shipped templates and the user's own, which
    // the template window adds to and writes (a user's file of the data
    // folder, IsUsersDataFile).
    static constexpr const char* TemplateListFileName = "TemplateFiles.dat";
    // The folder of the data folder that holds the user's own templates
    // (their models and pictures), which the template window writes: the
    // user's files (IsUsersDataFile).
    static constexpr const char* OwnTemplatesFolderName = "templates";
    static constexpr const char* SuperuserMarker = "Allow_all.dat";
    static constexpr const char* TraceMarker = "TQ_user.dat";
    static constexpr const char* RecordCallsMarker = "Record_calls.dat";
    static constexpr const char* ProgramVersion = "2.4.086";
    // A trace group that holds this many lines is restarted.
    static constexpr int TraceLineLimit = 20000;
    static constexpr const char* TraceRestartText = "MAXIMUM LINES EXCEEDED, RESTARTED";

    // programPath: full path of the running executable, or any file path in
    // the program folder (the program folder VELTRANO_HOME names, joined
    // with the executable's name); presetSubfolder: 0, or the data folder
    // an automation start asks for (1-based row of "subfolder.dat" group 11).
    QELPUU_data(const std::string& programPath, int presetSubfolder);
    ~QELPUU_data();
    QELPUU_data(const QELPUU_data&) = delete;
    QELPUU_data& operator=(const QELPUU_data&) = delete;

    // ---- Project object ------------------------------------------------

    // Reloads the start-up files and returns the project to a new project:
    // language files, calculation files, design and numbered settings, a
    // member of 6000 mm on two supports, no loads (load cases and
    // combinations stay), no lateral supports or additional parts, an empty
    // input buffer, the section libraries and the marker files. Holes,
    // notches, user points, notes, result tables and the scalars not named
    // here keep their values.
    void Reset();

    // A new member's choices as this project started them (MemberStart.h):
    // the design situations and their settings, the fire exposure, the
    // material, the section family and libraries with their first sections,
    // the result-file options and the general options, the sheet loads of
    // the start's member, and no hanger library beside the first (which the
    // calculation files load); the results of the last design are emptied.
    // The model reset runs it first.
    void RestoreMemberStart();
    // A model reset has made a new member: the first the project makes
    // (the member a start shows) leaves the sheet loads every later new
    // member starts from (TakeStartMember).
    void NewMemberMade();
    // Empties the result tables the design checks of a situation fill after
    // its frame analysis and zeroes the values of the additional parts.
    void ClearResultTables();
    // Everything a design leaves: those tables, the support results and the
    // totals, so that no result of an earlier member or run is read.
    void ClearDesignResults();
    // The frame models no longer stand for the member (it changed, or a
    // run left it without an analysis): their solutions are dropped and the
    // calculated flag is 0, so that no page reads the forces of an earlier
    // model. The models read as not solved, with no solver message. The
    // effective-length segments the analysis laid go with them.
    void DropAnalysis();

    // The structure type, except that type 2 (roof) with roof variant 2 gives
    // 5 and with variant 3 gives 6 (the tapered member). Selects the per-type
    // groups t*100+k of the model file.
    int StructureTypeCode() const;
    // The structure type and roof variant of a structure code (1..6, as
    // StructureTypeCode gives it): 5 and 6 are the roof variants 2 and 3 of
    // type 2, every other code has roof variant 1.
    void SetStructureTypeCode(int code);

    // Appends a line to a trace group of the notes and trace sheet (997
    // bearing checks, 998 hole checks). A group that already holds
    // TraceLineLimit lines takes no trace: it is emptied and restarted with a
    // ruled line, TraceRestartText and a ruled line.
    void AddTraceLine(int group, const std::string& line);

    // The injected services. The project starts with the neutral design
    // check routines and with an opener that opens nothing; the program's
    // start-up installs the real ones, and a design run installs them
    // itself when nobody has installed any (DesignChecksInstalled false).
    void SetDesignCheckServices(DesignCheckServices services);
    const DesignCheckServices& DesignChecks() const { return designChecks_; }
    bool DesignChecksInstalled() const { return designChecksInstalled_; }
    // The opener is not owned; null restores the opener that opens nothing.
    void SetDocumentOpener(DocumentOpener* opener);

    // ---- Referenced objects (not owned) --------------------------------

    // The main window's project list; its group 5 holds the user's personal
    // settings. Null until attached.
    LuodutProjektitVektori* ProjectList() const { return projectList_; }
    void AttachProjectList(LuodutProjektitVektori* list) { projectList_ = list; }
    // The result tables the answers and the result text read: at first the
    // first stress and displacement tables and the vibration table.
    JannitysTulosVektori* CurrentStressResults() { return currentStressResults_; }
    const JannitysTulosVektori* CurrentStressResults() const { return currentStressResults_; }
    SiirtymaTulosVektori* CurrentDisplacementResults() { return currentDisplacementResults_; }
    const SiirtymaTulosVektori* CurrentDisplacementResults() const { return currentDisplacementResults_; }
    VarahtelyTulosVektori* CurrentVibrationResults() { return currentVibrationResults_; }
    const VarahtelyTulosVektori* CurrentVibrationResults() const { return currentVibrationResults_; }
    void SetCurrentResults(JannitysTulosVektori* stress, SiirtymaTulosVektori* displacement,
                           VarahtelyTulosVektori* vibration);
    // The numbered parameters of the automation call being run; null
    // outside a call.
    Qellukuparivektori* AutomationParameters() const { return automationParameters_; }
    void SetAutomationParameters(Qellukuparivektori* parameters) { automationParameters_ = parameters; }
    // The active hanger library, the one the hanger window shows; at first
    // the first of connectorLibraries. The design never reads it: a support
    // takes its hangers from SupportLibrary.
    ConnectorVektori* CurrentConnectorLibrary() { return currentConnectorLibrary_; }
    const ConnectorVektori* CurrentConnectorLibrary() const { return currentConnectorLibrary_; }
    void SetCurrentConnectorLibrary(ConnectorVektori* library) { currentConnectorLibrary_ = library; }
    // The hanger library that serves support n (1-based, counted over the
    // member's support rows): ConnectorVektori::ServingLibrary of the
    // support's library index; library 0 when there is no such support.
    int SupportLibraryIndex(int support) const;
    ConnectorVektori* SupportLibrary(int support);

    // ---- Data folder and start-up files --------------------------------

    // Chooses the data folder through "subfolder.dat" of the program folder.
    // Subfolder names that could leave the program folder (empty, ".", "..",
    // or holding a separator) are never taken.
    void ChooseSubfolder(int presetIndex);
    // Whether subfolder.dat's row (trimmed) names a data subfolder the
    // program takes: a folder directly in the program folder, by its name
    // alone. The start-up check holds the list to the same rule.
    static bool IsDataSubfolderName(const std::string& name);

    // Replaces the file part of the data path (mode 2: of the program path)
    // by the name in buffer. testFlag 0: the full path goes into buffer,
    // result 0. testFlag 1: only when the file exists (an exact name first,
    // then without regard to case) does its path go into buffer, result 1;
    // otherwise buffer is left alone, result 0. A base path without a folder
    // part addresses nothing: buffer left alone, result 0. Backslashes in the
    // name are read as separators.
    int DataFilePath(std::string& buffer, int mode, int testFlag) const;
    // The path a reader of the named data file (mode 2: program file)
    // opens: the file as DataFilePath finds it, else the name's place in
    // the folder, so that a reader tells what lies there instead (nothing,
    // a folder, a named pipe, ...); "" when there is no such folder.
    std::string DataFileToRead(const std::string& name, int mode = 1) const;
    // Keeps only the file name of the buffer's path, then DataFilePath.
    int StripDirectory(std::string& buffer, int mode, int testFlag) const;
    // Replaces the buffer's file name by the file of its alias (automation
    // name tables, group 201) when there is one and that file exists in the
    // data folder; otherwise the buffer keeps what it held. Returns buffer.
    std::string& ResolveAlias(std::string& buffer);

    // The loading steps of Reset; a new project runs the last two again.
    void LoadLanguageFiles();
    void LoadCalculationFiles();
    void LoadDesignSettings();
    // Reloads the result-file section switches 1..19 from the vocabulary
    // group of the result-file format (359 detailed, 360 maximum values).
    void LoadSectionSwitches();
    // The seven section libraries, from the data folder (Reset step 9).
    void LoadSectionLibrariesFromDataFolder();
    // Sets the superuser, trace and call-recording modes when their marker
    // files are in the data folder (never clears them).
    void TestMarkerFiles();

    // 0 when the design-code version is not 4; otherwise 1, and buffer (when
    // given) receives "I-joists.i04", or row 2 of vocabulary group 13 when
    // that group has more than one row.
    int IJoistLibraryName(std::string* buffer) const;

    // Author and contact texts from lines 1 and 2 of "owner.dat" of the data
    // folder, when it has more than one line.
    void ReadOwnerFile();
    // Rewrites "owner.dat" of the data folder with the two texts (" " for an
    // empty one) where it is there, was read and may be written; none is
    // made. Returns 0 when written, -1 when not: no file there, the file is
    // there but cannot be read (it is then never written over), may not be
    // written (read-only), or the write failed (the old file is then
    // whole); why, when given, then says which file and why in plain
    // words.
    int WriteOwnerFile(const std::string& author, const std::string& contact, std::string* why = nullptr);
    // Reads the template list of the data folder (TemplateListFileName)
    // into list, with list's stripFlag and keepComments, as a user's group
    // file (UsersGroupFileProblem). Returns 0 when read, 1 when nothing is
    // at its name (list as it was), -1 when it is there but not read (list
    // as it was): notRead, when given, then says which file and why
    // (textfile::notReadSentence) and that it is neither shown nor written
    // over.
    int ReadTemplateList(CSVTiedosto& list, std::string* notRead = nullptr) const;
    // The files of the data folder that the start reads besides those the
    // start-up check looks at, and that are there but were not read: the
    // owner file (ReadOwnerFile), the alias list "automation001.dat"
    // (LoadLanguageFiles), the user's hanger library
    // (UsersHangerLibraryNotTaken) and the template list
    // (ReadTemplateList). Each is a sentence in the words of every
    // reader (textfile::notReadSentence) and what goes without it; none for
    // a file that was read or is not there. Then the sheets' own values
    // outside the limits they give (sheetinputs::OwnValueNotices),
    // with which the start goes on.
    std::vector<std::string> StartFilesNotRead() const;
    // Why the alias list "automation001.dat" of the data folder was not read
    // at the start, also where nothing is at its name, as the clause every
    // reader tells a file it did not read in (textfile::notReadText: "the
    // alias list "..." was not read: ..."); "" when it was read. The jobs
    // and keys that look names up in it say so with this.
    const std::string& AliasListUnread() const;
    // The user's hanger library of the data folder (UsersHangerLibraryName)
    // as its reader takes it: "" when it is read whole or is not there, else
    // what its reader did not take (ConnectorVektori::NotTaken: the file not
    // read and why, or a row left out) and what goes without it.
    std::string UsersHangerLibraryNotTaken() const;

    // Opens document n of vocabulary group 406 (n out of range: 1): a web
    // address ("www...", "http..."), an absolute path, or the name of a file
    // in the data folder. With a prefix (group 411) or suffix (group 412)
    // the program associated with the file is started with the one argument
    // prefix + path + suffix. Returns the opener's result; the length of the
    // text when it is shorter than 4 characters (nothing opened);
    // DocumentOpener::DocumentNotFound when the file does not exist.
    int OpenDocument(void* window, int n);

    // Lookups in the automation name tables ("automation001.dat").
    //
    // Number of the calling program listed by that name in group 2 (1 when
    // not listed or below 1); the name becomes the calling program.
    int ProgramName(const std::string& name);
    // This program's number for the sibling program's number key (groups
    // 300+100a+b, else 10a+b), or the built-in default for key.
    int MapProgramNumber(int a, int key, int b) const;
    // Alias lookup in group 201 (kind 0), 211 (kind 1) or 221 (kind 2): when
    // the alias (without regard to case) names a file that exists in the
    // data folder, buffer receives its full path and the result is true.
    // With deleteFlag the alias row is then removed from the tables and from
    // the file "automation001.dat": under a lock, the file is read again,
    // the row removed and the file written back through a temporary file, so
    // that running copies of the program do not undo each other's changes
    // and the file's comments stay. The row leaves the tables only when the
    // file was rewritten; otherwise notRemoved (when given) receives why,
    // naming the file and the reason, and tables and file stay as they were.
    bool AliasName(std::string& buffer, int kind, int deleteFlag, std::string* notRemoved = nullptr);
    // One alias row of group 201, 211 or 221 (kind 0, 1 or 2 as for
    // AliasName): its group and row, the alias, the file it names and that
    // file's full path in the data folder ("" when no regular file is there,
    // its name in any case); named: the path the file's name gives in the
    // data folder as written, whatever lies there ("" without a data folder
    // or a file name).
    struct FileAlias {
        int group = 0;
        int row = 0;
        std::string alias, file, path, named;
    };
    // Every alias of the kind, in row order; AliasName takes the first whose
    // alias matches.
    std::vector<FileAlias> FileAliases(int kind) const;
    // The first alias of the kind that matches alias (without regard to
    // case), as AliasName takes it; none when no row matches.
    std::optional<FileAlias> FindAlias(const std::string& alias, int kind) const;

    // Row of material group 21 named name (without regard to case): first
    // through the automation name table of the kind (group 101; 111 for kind
    // 2 and 121 for kind 3 when they have rows), then the material group
    // itself, whose match wins. 0 when nothing matches.
    int MaterialIndexByName(const std::string& name, int kind) const;
    // The profile library file that goes with material m: field 1 of row m
    // of material group 24 (field 2 for the tapered member), for design-code
    // version 4 only; otherwise buffer is left alone.
    void LibraryFileName(std::string& buffer, int codeVersion, int material);
    // Makes the profile library the one of material m (LibraryFileName, in
    // the data folder), as choosing the material does: a library that holds
    // another file reads the material's file, is filtered and takes its
    // first section (1). A library that holds it already is left as it is,
    // with its section (0). -1, nothing changed, when the material names no
    // library or its file is not in the data folder; file (when given)
    // receives the name the material gives ("" for none).
    int UseMaterialLibrary(int m, std::string* file = nullptr);

    // ---- Numbered settings ---------------------------------------------

    // Refills the settings store: model-file group t*100+5 (t =
    // StructureTypeCode), then group 5; the first value of a number wins.
    // The project list's declarations "P502" and "P382" then replace the
    // values of settings 502 and 382, but only when those are present.
    void LoadSettings();
    // Turns every generated load of the project load set into a user load;
    // with flag 1 refills the store like LoadSettings, from group 405.
    void ResetLoadsAndSettings(int flag);
    // Takes over a setting saved in an input file when its number is in the
    // restored-settings list (set, or added when absent). Returns true when
    // taken over.
    bool RestoreSetting(int number, double value);
    // Whether an input file sets the setting: its number is in the
    // restored-settings list. Every other setting is the data folder's
    // (or the user's own, PersonalSettingName).
    bool RestoresSetting(int number) const;
    // The declaration of the project list that replaces the setting's value
    // ("P502"), null for a setting that has none.
    static const char* PersonalSettingName(int number);
    // The setting's value when present.
    bool Setting(int number, double& value) const { return settings.Get(number, value); }

    // ---- Project queries (QELPUU_queries.cpp) --------------------------

    // Distance from x to the nearest load of the project load set that
    // presses the member (point loads: |x - x1|; line loads: the larger of
    // |x - x1| and |x - x2|); 1000000.0 when there is none.
    double DistanceToLoad(double x) const;
    // The supports (and, unless x lies inside a support on the lower edge,
    // the lateral supports of that edge) next to x: lower and upper start at
    // 0 and the span length. edge 1 upper, 2 lower; sideMode 1 counts a
    // support at x as the lower one, 2 as the upper one. True when x lies
    // inside the width of a support and edge is 2 (lower, upper = its faces).
    bool SupportsBetween(double x, double& lower, double& upper, int edge, int sideMode) const;
    // True when a point load of the project load set in a direction across
    // or along the member (|d| < 3, d not -1), lifting or pressing, starts
    // at x <= x1 < y.
    bool LoadStartsInRange(double x, double y) const;
    // The notch whose start, corner or end lies nearest to x, that point in
    // position; -1 (position untouched) when there are no notches.
    int NotchAt(double x, double& position);
    // True when a hole, a hinge of the lateral-support table or a notch
    // overlaps x .. y.
    bool HoleNear(double x, double y);
    // Place of the current family in familyOrder (the design page's family
    // box); 0 when the order does not hold it.
    int FamilyOrderPosition() const;
    bool FamilyInOrder(int family) const;
    // The section families structure code (as StructureTypeCode gives it)
    // offers, in the order of the design page's family box: the first n
    // places of its order list, the n rows of model-file group 50 + code (55
    // and 56 for the roof variants 2 and 3, codes 5 and 6), of group 6 when
    // the code has none, else 0 to 3. A slab or glued family whose library
    // holds no rows of its file is left out, as is a place that names no
    // family (outside 0..6) or one named before. The design page's box, key
    // 161 of a call and the input-file reader all take their families from
    // here; a new member and an opened file keep it as familyOrder.
    std::vector<int> OfferedFamilies(int structureCode) const;
    // family, or the current section family when family is negative.
    int FamilyOrCurrent(int family) const;
    // The current section's height (its largest, for a tapered member).
    double CurrentHeight();

    // ---- Input file "*.s01" (QELPUU_inputwriter.cpp, QELPUU_inputreader.cpp)

    // Error codes of the input-file reader besides -n (a failure in group n).
    static constexpr int InputNotInputFile = -1;       // -1 .. -4
    static constexpr int InputOtherSubfolder = -1001;  // refused for its subfolder
    static constexpr int InputSubfolderWarning = 1001; // read, with a warning

    // Writes the project into the input-file buffer and saves it to path
    // (enciphered when the buffer once loaded an enciphered file).
    // forAutomationCaller 1 adds group 3 (the calling program's name).
    // Returns the group file's save result: 0, or -1 when the file could not
    // be written (an old file is then whole).
    int SaveInputFile(const std::string& path, int forAutomationCaller);
    // Appends the groups of the project to the input-file buffer. Returns 0.
    int WriteInputFile(int forAutomationCaller);
    // The same into another group file (the buffer is not touched).
    int WriteInputFile(CSVTiedosto& file, int forAutomationCaller);
    // Loads the file into the input-file buffer and reads it (ReadInputFile).
    // A file that cannot be read gives -4 and the project is not touched.
    int LoadInputFile(const std::string& path, std::string* message);
    // Reads the input-file buffer into the open project. The whole file is
    // checked before anything changes: a refused file (negative code) leaves
    // the project as it was; reading never writes a file. Returns 0, +1001
    // (read, from another data subfolder), -1..-4 (not an input file), -1001
    // (refused for its subfolder) or -n (the first failure, in group n);
    // message receives the line to show (at most 255 characters).
    int ReadInputFile(std::string* message);
    // ReadInputFile on a group file other than the buffer.
    int ReadInputFrom(const CSVTiedosto& file, std::string* message);
    // The same three, also giving the plain-English explanation of a refusal
    // or warning: what is wrong and where (group, line, value), for the
    // person who opened the file; empty when the file was read without a
    // remark. The message stays the short line automation callers read.
    //
    // startAfresh, when given, runs once the whole file is checked and
    // taken, before anything of it is read in: it gives the project the
    // member a fresh start has (a model reset), so that nothing the file does
    // not carry stays from the member before. What the check read of the
    // project (the numbered settings before the file, the section libraries)
    // is then checked again of the fresh member. Only a file that names a
    // joist by a row the fresh library does not hold, or a library the fresh
    // start lacks, can be refused then; the project is then the fresh member.
    int LoadInputFile(const std::string& path, std::string* message, std::string* explanation,
                      const std::function<void()>& startAfresh = {});
    int ReadInputFile(std::string* message, std::string* explanation);
    int ReadInputFrom(const CSVTiedosto& file, std::string* message, std::string* explanation,
                      const std::function<void()>& startAfresh = {});
    // The two steps of LoadInputFile, for a caller that checks one file
    // against more than one project: the file read once into file (0, or
    // -4 with message and explanation both saying why it was not read:
    // missing, no file, larger than any input file can be, stopped on
    // request, in the words of textfile::readFailureText), then taken into
    // the buffer whole, its lines moved in.
    static int ReadInputFileText(const std::string& path, CSVTiedosto& file, std::string* message,
                                 std::string* explanation);
    int TakeInputFile(CSVTiedosto file, std::string* message, std::string* explanation,
                      const std::function<void()>& startAfresh = {});
    // What a group of an input file holds, as a person would call it
    // ("supports and hinges", "loads", ...).
    static const char* InputGroupTopic(int group);

    // ---- Automation answer rows (QELPUU_answers.cpp) -------------------

    // Each writes the answer row of the query item into out and returns 1
    // when a result row was written or results are suppressed, else 0 (out
    // then holds the default row).
    int CheckResultRowText(int item, std::string& out);      // items 21..31
    int DeflectionRowText(int item, std::string& out);       // items 41..49
    int VibrationRowText(int item, std::string& out);        // items 51..59
    int SupportBearingRowText(int item, std::string& out);   // items 61..69
    int SupportRowText(int item, std::string& out);          // items 71..79
    // Replaces a template line "text#KEYWORD#text#KEYWORD#..." by the text
    // with every keyword replaced by its project value.
    void FillTemplateLine(std::string& line);

    // ---- Owned and referenced objects, in declaration order ------------

    // The project list (not owned) is private: ProjectList().
    KieliSanasto vocabulary;
    RakenneVektori geometry{20, 20};
    KuormaVektori workingLoads{20, 20, 1};
    KuormaVektori projectLoads{20, 20, 2};
    SivuTukiVektori lateralSupports{20, 20};
    LisaOsatVektori additionalParts{20, 20};
    // Model 1 without, model 2 with shear deformation; model 3 the per-ply
    // model (with shear deformation).
    FEM_kaikki frameModel1;
    FEM_kaikki frameModel2;
    FEM_kaikki frameModel3;
    // Model 2 holds its tables but is solved only when asked
    // (SolveDeferredShearModel): a search's trial that fails before its
    // checks need it never solves it.
    bool frameModel2Deferred = false;
    CSVTiedosto inputFile;
    // Groups 101-106 vibration report, 500 notes, 501..561 notes of the
    // result-file sections, 997 bearing trace, 998 hole trace.
    CSVTiedosto notes;
    // Groups 1-10 travel as input-file groups 901-910.
    CSVTiedosto extraInputGroups;
    CSVTiedosto automationLog;
    CSVTiedosto automationCalls;
    // "automation001.dat": program names, material names, aliases, number maps.
    CSVTiedosto automationNames;
    // The current stress, displacement and vibration results (not owned)
    // are private: CurrentStressResults() and the others.
    SupportTulosVektori supportResults{50, 50};
    WizardVektori modelFile;
    ReikaVektori holes{20, 20};
    ReikaVektori userPoints{20, 20};
    LoviVektori notches{20, 20};
    // The automation parameters (not owned) are private: AutomationParameters().
    // The formula sheets: "functions001.dat", the vibration sheet
    // ("vibration00N.dat" or the one the model file names), "holes00N.dat"
    // and "bearing00N.dat".
    VarahtelyLaskenta functionsSheet;
    VarahtelyLaskenta vibrationSheet;
    // What the last vibration check handed to its sheet and wrote, for a
    // check that would repeat it exactly to stand on (VibrationCheck.cpp).
    std::shared_ptr<struct VibrationCheckRun> lastVibrationCheck;
    ReikaLaskenta holesSheet;
    KaavojenLaskenta bearingSheet;
    // Formula variables of the current section ("B", "H", "L", ...) and of
    // the profile formulas.
    QEL_Kaava sectionVariables;
    QEL_Kaava profileVariables;
    // "Material001.dat", "Material002.dat" and "fire001.dat" of the data folder.
    MateriaaliTiedot materials;
    ProfiiliVektori profiles{20, 20};
    I_profVektori joists{20, 20};
    LaattaPalkkiVektori ribbedSlabs{20, 20};
    LaattaPalkkiVektori boxedSlabs{20, 20};
    LaattaPalkkiVektori semiBoxedSlabs{20, 20};
    LiimaPalkkiVektori gluedI{20, 20};
    LiimaPalkkiVektori gluedBox{20, 20};
    ConnectorVektori connectors{100, 500};
    // The current connector library (not owned) is private:
    // CurrentConnectorLibrary().
    // The first holds the hanger library loaded at reset.
    std::array<std::unique_ptr<ConnectorVektori>, 5> connectorLibraries;
    // 27 reals a row: first row the slenderness keys 0..250, then the rows
    // of material groups 91 and 191.
    Qelvektori bucklingFactors{20, 20};
    // Where the loads figure drew each load's symbol (LoadFigureHitInt,
    // LoadFigureHitReal), for a click to find the load.
    Qelvektori loadFigureHits{50, 50};
    // The segments of the member between lateral restraints with their
    // effective length (EffectiveLengthReal), as the analysis of the member
    // lays them (the frame-model writer); none while the member is not
    // analysed.
    Qelvektori effectiveLengthSegments{50, 50};
    MitoitusAsetukset coldSettings;
    MitoitusAsetukset fireSettings;
    Qellukuparivektori settings{20, 20};
    // Element 0 the count, then the setting numbers an input file restores.
    std::array<int, 20> restoredSettings{4, setting::MinimumInnerSpan, setting::MinimumCantilever,
                                          setting::CalculationPoints, setting::ShearReduction};
    JannitysTulosVektori stressResults{100, 100};
    ReikaJanTulosVektori holeStressResults{100, 100};
    SiirtymaTulosVektori displacementResults{50, 50};
    JannitysTulosVektori stressResults2{100, 100};
    ReikaJanTulosVektori holeStressResults2{100, 100};
    SiirtymaTulosVektori displacementResults2{50, 50};
    VarahtelyTulosVektori vibrationResults{50, 50};
    Qelvektori smallResults1{20, 20};  // 0 texts, 0 integers, 10 reals and more (the required support lengths)
    Qelvektori smallResults2{20, 20};  // 0 texts, 2 integers, 10 reals
    BearingTulosVektori bearingResults{20, 20};

    // ---- Scalars, in declaration order ---------------------------------

    std::array<double, 25> sectionReals{};  // "profdbl1".."profdbl25"
    std::array<int, 10> sectionInts{};      // "profint1".."profint10"
    // 1..5 "Shear_OnOff", "Bearing_OnOff", "Bending_OnOff", "Tension_OnOff",
    // "Compression_OnOff".
    std::array<int, 20> fireCheckSwitches = filled<int, 20>(1);
    // 1..8 "Shear_Kmod" .. "Eystab_Kmod"; 11..14 "DcharFinal",
    // "DcharFinalBare", "TchModified", "TfModified".
    std::array<double, 20> checkFactors = filled<double, 20>(1.0);
    // [0] count 19, 1 "TB_type", 2 "TB_B", 3..5 "TB_H1".."TB_H3", 6
    // "TB_x_for_H2" (-1.0 none) [mm].
    std::array<double, 20> taperedValues{19.0, 1.0, 75.0, 500.0, 500.0, 1500.0, -1.0};
    FireInput fire;
    std::array<int, 20> structureInts = filled<int, 20>(-1);  // input group 108
    std::array<double, 10> pointerPositions{};
    ResultPageState resultPage;
    int instanceNumber = 1;
    int designCodeVersion = 4;
    int modelFileNumber = 1;  // the N of "model00N.dat" and the sheets
    int pitchLimitFlag = 1;
    std::array<int, 2> resultTextInts{};
    int diagramMode = 0;        // 0 envelope, 1 every load case
    int languageLine = 2;       // a line of vocabulary group 334
    int resultFileFormat = 2;   // 1 detailed, 2 maximum values
    // 1 idle; 0 while a result file is put together or the printout
    // template filled (neither starts while the other runs). Not stored.
    int resultBuildIdle = 1;
    std::string programPath;
    // Full path of a file in the data folder ("lang001.dat"); the program
    // path while no data folder is chosen.
    std::string dataPath;
    std::string subfolderName;
    std::string resetText;
    std::string version = ProgramVersion;
    std::string fileText;
    int structureDialogOption = 0;
    int loadWindowOption = 0;
    int shearInDeflections = 1;
    int shearInForces = 0;
    int selfWeightAsDeadLoad = 0;
    int slopedNotchReduction = 1;
    double flangeWidthLimit = 10000.0;
    int requestedResultPoints = 40;
    int resultPoints = 40;
    int calculated = 0;
    // Author, contact, site, client, other (input group 102).
    std::array<std::string, 5> projectTexts{" ", " ", " ", " ", " "};
    // [0] master switch; 1..19 reloaded from the vocabulary at every reset.
    std::array<int, 20> sectionSwitches = filled<int, 20>(1);
    std::array<int, 20> switchOrder = identity<20>();
    // What a rebuild of the model could not keep of the member's section
    // (MallinLuonti::ReloadLibraries), one sentence each, for the answer of
    // a call or the window to tell; whoever tells it empties it.
    std::vector<std::string> sectionNotices;
    // What an opened input file named that the data folder does not give
    // as the file saved it (a hanger library that is not there or was not
    // read), with what the project keeps in its place, one sentence each;
    // told and emptied as sectionNotices are.
    std::vector<std::string> dataFolderNotices;
    // What an opened input file holds otherwise than the program writes it
    // and the opening read (a group of a shorter layout of files of earlier
    // versions, a saved section name that is not the name of its saved
    // row), with the values taken, one sentence each; told and emptied as
    // sectionNotices are.
    std::vector<std::string> inputFileNotices;
    // The families the member's structure type offers (OfferedFamilies).
    std::vector<int> familyOrder{0, 1, 2, 3, 4, 5, 6};
    // Material row - 1 of each item of the design page's material box.
    std::vector<int> materialIndexMap;
    // Sign factors by direction code; a load is shown times its factor.
    LoadSignFactors signFactors;
    std::array<double, 25> fireSectionReals{};  // "fireprofdbl1".."fireprofdbl25"
    std::array<double, 10> selfWeightValues{};
    std::string lastResultFolder;
    int mainWindowFlag = 0;
    StartupMarkers markers;
    AutomationState automation;
    int designSituation = 1;        // 1 normal ("coldorfire" 1), 2 fire
    int resultTextSituation = 1;    // 1 cold, 2 fire
    int designVariablesActive = 1;
    int writeBack = 0;
    // The tapered member's width and heights in taperedValues are the fire
    // design's residual section (written back by the material script); the
    // next write of the section row (the return to the stored section)
    // clears it. While set, the width is not taken from the profile library.
    bool taperedFireSection = false;
    // The fire design's write-back found that the fire burns the section
    // through (FireBurnsThrough); cleared by the next write-back.
    bool fireSectionBurnt = false;
    int previousSectionFamily = 1;
    // 0 I-joist, 1 rectangle or ply, 2 ribbed, 3 boxed, 4 glued I, 5 glued
    // box, 6 semi-boxed slab.
    int sectionFamily = 1;
    std::array<int, 2> familyInts{};
    int structureType = 1;  // 1 floor beam, 2 roof, 3 column, 4 own structure
    int roofVariant = 1;    // 1..3 for structure type 2
    // 1 when the last input file read held a group 3 (a locked model: with
    // P433 = 1 it cannot be saved); a model reset clears it.
    int lockedModel = 0;
    // [0] number of entries n, [1..n] the structure types of the start page.
    std::array<int, 10> structureTypeList{5, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    int vibrationMethod = 1;
    int bearingMethod = 1;
    std::array<double, 4> resultSummary{};  // [0] total utilisation of the last run
    // The largest utilisation [%] of the additional parts in the last design run.
    double partsUtilisation = 0.0;
    // The total utilisation [%] of the last design run (999.0: no result),
    // held as the first real of the result summary.
    double TotalUtilisation() const { return resultSummary[0]; }
    void SetTotalUtilisation(double total) { resultSummary[0] = total; }
    int subfolderIndex = 0;
    int classVariablesSwitch = 1;
    int spanSearchValue = 0;
    // Factors 1 and 2 of the functions sheet (0.0: the sheet gave none),
    // refreshed by every frame analysis.
    double functionsSheetFactor1 = 0.0;
    double functionsSheetFactor2 = 0.0;

    // ---- Load-case and geometry services -------------------------------

    // Load-duration class (1-based) of combination a of the working load set
    // (DurationClassOfCase) or of the project load set
    // (DurationClassOfCombination): the largest class among the load cases
    // that carry a non-zero factor in the combination (in the project set
    // the partial factor times the psi it names) and have loads, that
    // is the class of the shortest-duration action; 1 when none. When a is
    // not a combination of the set, the class of load case b (1 when b is
    // not a load case either). The code version is not used.
    int DurationClassOfCase(int codeVersion, int a, int b) const;
    int DurationClassOfCombination(int codeVersion, int a, int b) const;
    // Cuts the project's loads at the first (last) support when it stands no
    // more than limit [mm] inside the member's start (end).
    void TrimLoadsAtSupports(double limit);
    // Whether the structure dialog offers notches of the type (1-6, 11-16):
    // row type of the holes sheet's group 500 holds 1 (a type beyond its
    // rows is offered). A keyed notch line takes the same types.
    bool NotchTypeOffered(int type) const;
    // The fields a notch of the type reads on this member and their ranges
    // (LoviVektori::FieldsOf with the member's length and pitch and the least
    // angle of setting 634): the structure dialog and a keyed notch line take
    // them.
    NotchFields NotchFieldsOf(int type) const;
    // The notch that governs position x (the covering notch of the smallest
    // extent; -1 when no notch covers x, tolerance widens each notch) and the
    // section height left there. remaining and reduced start at the section
    // height at x, the slopes at NoNotchSlope, the cut depths at 0; the
    // start and end cuts are those of the last covering notch of side 1 and
    // of side 2. Every output may be null.
    int SectionValuesAt(double x, double tolerance, double* remaining, double* startSlope,
                        double* endSlope, double* startCut, double* endCut, double* reduced);
    static constexpr double NoNotchSlope = 99999.0;
    // Where the rectangular notches (type 1) of the member reach along it,
    // the notches a support bears on (SupportContact.h).
    std::vector<NotchSpan> BearingNotchSpans();
    // The part of a support `width` long at x that the member bears on: the
    // parts of it that rectangular notches cover, else the whole support
    // (ContactOverSupport).
    SupportContact SupportContactAt(double x, double width);
    // The length [mm] over which the member bears on a support `width` long
    // at x (SupportContactAt). The bearing check, the search of the lengths
    // a support needs, the structure's text, the reactions' text and the
    // answers all take it so.
    double SupportBearingLength(double x, double width);
    // Tapered member with a middle height: the run per unit of height change
    // of the edge at x (ratio) and, in the apex zone, the apex volume [m3].
    // Returns 1 at the apex, 2 in the apex zone next to it, else 0.
    int RatioAlongMember(double x, const void* unused, double* ratio, double* apexVolume) const;
    // Bounding box of the pitched member for drawing: x_min, y_min, x_max, y_max.
    void PitchedGeometry(double* box);

    // ---- Section properties --------------------------------------------

    // Status of the last section-property service (SectionProperty,
    // SlabEffectiveSection, GluedSectionStiffness, SelfWeight): 0, or
    // SectionInvalid when the section could not give a sound value (a
    // stiffness of zero parts, a ply count below 1, a tapered height of 0, a
    // slab flange-width limit that is not positive);
    // the value is then 0.0, never infinite or not a number.
    static constexpr int SectionInvalid = -1;
    int SectionStatus() const { return sectionStatus_; }

    // The active row of the current family's library, or nothing when the
    // family has no valid active row. Given arrays hold 10 integers and 25
    // reals; every element is written (those the family does not use are
    // 0), so nothing of an earlier family lingers.
    void GetCurrentSectionRow(int* ints, double* reals) const;
    // Writes the family's integers and reals into the active row (its name
    // stays); a tapered rectangular member takes the first ten reals as its
    // tapered values instead. Nothing happens without a valid active row.
    void SetCurrentSectionRow(const int* ints, const double* reals);
    // Family, width, height and ply count of the current section. mode 2
    // adds the ply gap of a two-ply row to B; mode 0 in fire design takes the
    // residual section of the material script. x >= 0 gives a tapered
    // member's height at x (x < 0: its largest height). ribHeightOnly: a slab
    // section's height is its rib height.
    void CurrentSectionDimensions(int* family, double* B, double* H, int* plies, int mode, double x,
                                  int ribHeightOnly);
    // Tapered-member height at x (x < 0: the largest height).
    double TaperedHeightAt(double x) const;
    // A tapered member takes its width from the section chosen in the
    // profile library (CurrentSectionDimensions), so a width is given by
    // choosing a section of that width: the row of the library with the
    // width (within 0.05 mm), the chosen row itself when it has it, else the
    // first of the chosen row's ply count, else the first; -1 when no row
    // has it. TaperedWidths lists the library's widths, ascending, each once.
    int TaperedWidthRow(double width) const;
    std::vector<double> TaperedWidths() const;
    // Whether the member's width is a section's of the profile library:
    // a tapered member (structure code 6) of the rectangular family with a
    // library that holds rows.
    bool TaperedWidthFromLibrary() const;
    // The one rule of a tapered member's width, for its window, the
    // quick-structure wizard and a call's key 801: "" when the width is one
    // the member can take (a width of the library, or any width in
    // valuerange::TaperedSize when the width is not the library's), else
    // why not: "is not a width of the sections of glulam.p04, whose width a
    // tapered beam takes; its widths are 66, 90, ... mm".
    std::string TaperedWidthProblem(double width) const;
    // Takes a width TaperedWidthProblem accepts: the section of that width
    // is chosen (TaperedWidthRow) and the tapered values hold its width.
    void TakeTaperedWidth(double width);
    // Property kind 1 E*A, 2 E*Iy, 3 E*Iz, 4 and 5 G*As, 6 G*It of the current
    // section for combination a / load case b; creep (optional) receives the
    // creep factor. flangeMode 1 also limits slab flange widths by their
    // thickness. x [mm] the position (effective length, notches, taper).
    double SectionProperty(int a, int b, int kind, double* creep, int flangeMode, double x);
    // SectionProperty(a, b, kind, nullptr, 0, 0.0) of the kinds 1..5 at
    // [1..5] ([0] is 0); the status is that of the call for kind 5.
    void SectionProperties(int a, int b, std::array<double, 6>& values);
    // E*I of a glued section and, when record is given, its 18 values; 1.0
    // (record untouched) for another family.
    double GluedSectionStiffness(int mode, double x, double* record);
    // Torsion factor beta of a rectangle with sides a and b.
    static double TorsionFactor(double a, double b);

    // ---- Slab effective section ----------------------------------------

    // E*I of the effective T or I section of the designed rib at x, with a
    // hole (row of the hole table, -1 none) taken out; record (25 values) as
    // documented in QELPUU_slabsection.cpp. 1.0 (record untouched) for a
    // family that is not a slab.
    double SlabEffectiveSection(int mode, double x, double* record, int holeRow);

    // ---- Material and design values ------------------------------------

    double KmodForCase(int a, int durationClass, int materialType, int material);
    // Scales the 25 reals of an I-joist row into design resistances for the
    // duration class of (a, b). Returns 0.
    int ScaleJoistValuesForCase(int a, int b, double* joistReals);
    // Line n of material group g read as a number (with text: the line is
    // copied into it and 0.0 returned); the script's "G05" (g 87) and "roo"
    // (g 25) when it supplies values. 0.0 for a missing line.
    double MaterialTableValue(int g, int n, std::string* text);
    // The eleven values (channels 1..11) of the current material: mode 1
    // design, 2 characteristic. Without a valid profile row all are 0.
    void DesignStrengthForCase(int a, int b, double* values, int mode);
    void DesignStrength(int durationClass, int serviceClass, double* values, int mode);
    // DesignStrengthForCase(a, -1) of mode 1 into design, then of mode 2
    // into characteristic: the values and what the two calls leave.
    void DesignAndCharacteristicStrengthsForCase(int a, double* design, double* characteristic);
    // Formula factor of a channel for the section; 1.0 without a formula
    // line, 0.01 for a formula that gives 0 or fails.
    double EvaluateMaterialFormula(int channel, double B, double H, double L, int durationClass,
                                   int serviceClass, int plies, int material);
    // Values of part 1..3 of a slab or glued section (26: [0] = 25, then the
    // part material's variables 101..125), scaled by formulas (modes 1, 2)
    // and to design values (mode 1).
    void SlabPartValues(int part, double x, int a, int durationClass, double* record, int mode);
    void GluedPartValues(int part, double x, int a, int durationClass, double* record, int mode);
    // Creep factor (creep multiplier x kdef) of property kind for (a, b).
    double DurationFactor(int a, int b, int kind, int durationClass);
    // The same as if the current family were family.
    double DurationFactorOfFamily(int family, int a, int b, int kind, int durationClass);
    // DurationFactor of the kinds 1..5 at [0..4].
    void DurationFactors(int a, int b, int durationClass, std::array<double, 5>& factors);
    // The effective length at x: that of the analysis's segment that holds
    // x, or the member's length where the member has no segments (not
    // analysed) or none holds x.
    double EffectiveLengthAt(double x) const;
    int EffectiveLengthSegment(double x) const;
    // Material class: selector 1 the current material; 2, 3, 6 a part of the
    // slab library of that family; 4, 5 of the glued library.
    int SectionClass(int selector, int part);

    // ---- Design variables ----------------------------------------------

    // Hands the project's state to the material script as variables; flag 0
    // also runs its calculation group, reads back the fire switches and
    // factors and (write-back flag 1) writes its section values back.
    void SetDesignVariables(int flag);

    // ---- Self weight, profile parameters, printout header --------------

    // Self weight (unitMode 0, N/mm) or mass (other modes) of the current
    // section; -1 also stores the self-weight values. Returns the load case
    // of the self weight (1-based), 0 when it is not a dead load.
    int SelfWeight(double& value, int unitMode, double* taperedValues4);
    void DeriveProfileParameters(Qellukuparivektori& params, const std::string& materialName,
                                 const std::string& profileName);
    void PrintoutHeaderText(int kind, int variant, std::string* out) const;

    // ---- Helpers -------------------------------------------------------

    // The data folder ("" while none is chosen and the program path has no
    // folder part) and the program folder.
    std::string DataFolder() const;
    std::string ProgramFolder() const;

private:
    // DesignStrength, with the characteristic values as well when given
    // (mode 1 then).
    void Strengths(int durationClass, int serviceClass, double* values, int mode, double* characteristic);
    // The kinds first..last of SectionProperty of a rectangle, or of a
    // tapered member's section at x, at values[0..]: the moduli and the
    // dimensions that every kind multiplies out are read once. The status
    // is that of the call for the last kind.
    void RectangleProperties(int ldc, int sc, bool tapered, double x, int first, int last, double* values);

    template <typename T, std::size_t N>
    static std::array<T, N> filled(T value)
    {
        std::array<T, N> a;
        a.fill(value);
        return a;
    }
    template <std::size_t N>
    static std::array<int, N> identity()
    {
        std::array<int, N> a;
        for (std::size_t i = 0; i < N; ++i)
            a[i] = static_cast<int>(i);
        return a;
    }

    // Rows of an automation name table group as trimmed (first, second)
    // field pairs; rows with fewer than two fields are skipped.
    template <typename F>
    void ForEachNamePair(int group, F&& visit) const;
    std::optional<int> PersonalSetting(const char* name) const;
    void ApplyPersonalSettings();
    // Removes the alias's row from the alias list file under its lock: ""
    // when done (or when the file no longer holds it), else why not.
    std::string RemoveAliasFromFile(int group, const std::string& alias);

    // The opener that opens nothing while none is set.
    static DocumentOpener& NoOpener();

    LuodutProjektitVektori* projectList_ = nullptr;
    // What StartFilesNotRead tells ("" each that was read or is not there).
    std::string ownerFileNotRead_;
    std::string aliasListNotRead_;
    std::string aliasListUnread_;  // AliasListUnread
    // What a new member starts from, taken at construction.
    std::shared_ptr<MemberStart> memberStart_;
    JannitysTulosVektori* currentStressResults_ = nullptr;
    SiirtymaTulosVektori* currentDisplacementResults_ = nullptr;
    VarahtelyTulosVektori* currentVibrationResults_ = nullptr;
    Qellukuparivektori* automationParameters_ = nullptr;
    ConnectorVektori* currentConnectorLibrary_ = nullptr;
    int sectionStatus_ = 0;

    // Everything the material script's run in SetDesignVariables starts
    // from: the section row, the project values handed over as variables,
    // the script and data files and the evaluator's rules. Compared byte
    // for byte (the numbers bit for bit), so it is cleared before filling.
    struct ScriptInputs {
        int ints[10];
        double reals[25];
        int structureType, family, materialRow, materialClass, serviceClass, situation;
        int fireInts[11];
        double span, spacing, pitch, fireMinutes;
        std::uint64_t commandRevision, dataRevision;
        int degreeMode, lineLimit, mathErrorRule, debug;
        char separator;
    };
    // The last full run of the script (flag 0): what it started from, the
    // stamp of the variables it left and the log line it wrote. A run from
    // the same inputs onto variables that still carry that stamp would
    // leave the same variables (and log): SetDesignVariables then skips it.
    struct ScriptRun {
        bool valid = false;
        ScriptInputs inputs;
        std::uint64_t contents = 0;
        bool logged = false;
        std::string logLine;
        std::uint64_t logEnd = 0;  // the log's line count after the run
        // The script's damaged rows the run met, noted again by a run
        // that stands in for it.
        std::vector<datareads::MissedRow> damaged;
    };
    ScriptRun lastScriptRun_;
    std::uint64_t lastScriptRunLog_ = 0;  // log lines the last RunScript wrote
    // Clears the script's variables, declares them, hands over the section
    // row and the project values and (flag 0) runs the calculation group.
    void RunScript(int flag, const int* ints, const double* reals);

    DesignCheckServices designChecks_ = DesignCheckServices::Neutral();
    bool designChecksInstalled_ = false;
    DocumentOpener* opener_ = &NoOpener();
};
