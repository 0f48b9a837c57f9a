// Project services that work on the project object from outside: the
// lateral supports generated from the design settings, the rescaling of the
// ultimate-limit-state factors by reliability class, and the material rules
// of the material table; for the automation interface the section-library
// import, the renumbering of call job numbers and the section-property
// table; for the design run the collection of design-rule messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QELPUU_data;

// Refills the lateral-support table from the spacings above and below of
// the normal design settings. Returns the number of rows added.
int GenerateLateralSupports(QELPUU_data& project);
// Rescales the factors of the project's ultimate-limit-state combinations
// from reliability class a (a <= 0: factor 1.0) to class b. Only the
// factors of unfavourable actions (above setting 424) take the class
// factor; a favourable 1.0 stays 1.0 in every class. Returns 0.
int RescaleCombinationFactors(QELPUU_data& project, int a, int b);
// Rule of material row a in service class b (material table group 16): > 0
// the material may be used; 1 when there is no rule.
int MaterialServiceClassRule(QELPUU_data& project, int materialRow, int serviceClass);
// Material rule of row a (group 15): 1 enables the ultimate-limit-state
// settings. A result of 0 or less resets both system factors to 1.0.
int EvaluateMaterialRule(QELPUU_data& project, int materialRow);

// Job 201=n of an automation call: edits a section library file of the data
// folder from group n of the call table (kind 1 the current I-joist library,
// kind 2 the profile library of a material): hides, deletes, shows and adds
// sizes, then writes the library back through a temporary file. The
// project's own library tables are not touched. Every number of the group
// reads as a call's numbers read (callkeys::ReadNumber), whole where it is
// whole, or nothing is read or written. Returns 1 when written; -4 for a
// group of fewer than 4 lines; -1 for an unknown kind (line 1 not 1 or 2)
// or material, a library file that is missing or was not read whole, or a
// write that failed (nothing is written then, the old file stays whole); -2
// when line 3 is not a whole number from 0 or line 4 not the three flags
// "delete;hide;add", each 1 or 0 (the delete and add flags 0 for the
// I-joist library, whose sections are only shown or hidden); -3 when a row (line 5 on) is not a
// section row by the library's own rule (SectionLibrary::LineProblem: a row
// that does not split, a field that is no number or no whole number where
// one is, a flag other than 0 or 1, a negative type, a width or height not
// above 0, ...), is of another type than line 3 gives (not 0), or finds no
// section to show and adds none: nothing is written, and problem names
// each such row with its line, text and why; -5 when refuseWrite (given
// the library's path) returns a reason not to write it (a library of the
// installation): nothing is read or written. problem, when given, gets a
// sentence naming the group or the file and what is wrong ("" for 1).
int ImportSectionLibraryFromCall(QELPUU_data& project, int group, std::string* problem = nullptr,
                                 const std::function<std::string(const std::string& path)>& refuseWrite = {});

// The job number to use for a job of an automation call: the renumbering
// table of "automation001.dat" (group 1022 for calls that came by file,
// fileCallNumber > 0; group 1021 for clipboard calls) maps old numbers to
// new ones; the first line for a number wins. An unlisted job keeps its
// number.
int MapCommandNumber(const QELPUU_data& project, int command, int fileCallNumber);

// Jobs 202 (mode 0: look up the listed sizes) and 203 (mode 1: list the
// whole library): rewrites group g of the call table with the stiffness,
// weight and hanger-capacity values of I-joists (kind 1) or profiles (kind
// 2). Returns 1. A profile library that is there but is not read (a named
// pipe, a folder, a link to a device, too large, not permitted) answers no
// size; problem then tells the file and why, in the words of every reader
// ("" when nothing went wrong).
int AnswerSectionPropertyTable(QELPUU_data& project, int group, int mode, std::string* problem = nullptr);

// A message box of the design page: the rule messages only append lines to
// it, clear it, and load an information file into it.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Clear() = 0;
    virtual void AddLine(const std::string& line) = 0;
    // Shows the text file; false when it cannot be read.
    virtual bool LoadFile(const std::string& path) = 0;
};

// A sink that keeps the lines (and the last file loaded).
class MessageLines : public MessageSink {
public:
    void Clear() override { lines.clear(); }
    void AddLine(const std::string& line) override { lines.push_back(line); }
    bool LoadFile(const std::string& path) override;
    std::vector<std::string> lines;
    std::string loadedFile;
    int loadCount = 0;
};

// One line for each kind of cut-out (holes, notches) the member has while
// the holes sheet has no shear factor for it: such a member cannot be
// checked, and the lines are errors of the design basis.
std::vector<std::string> HolesSheetProblems(const QELPUU_data& project);

// Evaluates the design rules of the language file (rule formulas of group
// 1071, message texts of group 1061) on the project's state, adds the
// lines of HolesSheetProblems, the hole placement rules (setting 651 > 0),
// the notch placement rules (setting 652 > 0) and the vibration messages of
// the design checks (errors from notes group 105, notes from 106; only when
// the normal design settings have serviceability design and the vibration
// check on, as the design run has), and shows the information file chosen
// by formula 1082/1 of group 1081 in info (when it differs from the one
// shown last). Returns the number of note lines; errorCount (when given)
// receives the number of error lines.
int CollectDesignRuleMessages(QELPUU_data& project, MessageSink& errors, MessageSink& notesBox, MessageSink* info,
                              int* errorCount);
