// The design calculation of the open project without a window: the frame
// analysis, the run of one design situation, and the whole calculation that
// the design page's driver runs (placement rules, fire then normal design,
// design-rule messages), with what the window would show returned as data.
#pragma once

#include "DesignRun.h"
#include "DesignTree.h"
#include "FrameModelWriter.h"

#include <string>
#include <vector>

class QELPUU_data;
namespace datareads {
struct MissedRow;
}

// Analyses the current model: the functions-sheet factors, the working load
// set, the frame-model texts and the solve; then empties the result tables
// the design checks fill and zeroes the results of the additional parts.
// Returns 0 when the analysis was solved, else -1 (its messages are in
// texts.output and the project's calculated flag is 0).
int RunFrameAnalysis(QELPUU_data& project, CalculationTexts& texts);

// Brings the model into design situation 1 (normal) or 2 (fire): the
// member's self weight (that of the normal situation, which the fire
// situation loads it with), its design variables (written back into the
// section row), the default files, the generated loads and the frame
// analysis; no checks run. The section row must be the member's own (not a
// residual one of a fire situation before).
void PrepareDesignSituation(QELPUU_data& project, int situation, CalculationTexts& texts);

// One design situation (1 normal, 2 fire): its design variables (written
// back into the section row), the default files, the generated loads, the
// frame analysis and the design run below node, whose text and picture then
// give the situation's title, total and answer. Returns 1 when it passed.
int RunDesignSituation(QELPUU_data& project, int situation, DesignNode& node, const DesignTreeOptions& options,
                       CalculationTexts& texts);

// Whether fire design is offered for the current material and family:
// setting P581 (off when absent), only for rectangular sections and boxed
// slabs, and then the fire data's own rule for the family (group 24 of the
// fire data file, row family + 1) when it has one. Sets the design
// variables of the normal situation. The design page and the automation's
// design run both ask it, so both give the same total for the same member.
int FireDesignAvailable(QELPUU_data& project);

// Why nothing is designed when neither situation is on: the normal design is
// switched off, and the fire design is switched off or not offered for the
// member ("nothing was designed: the normal design is switched off, and the
// fire design is not offered for the section family \"Glued I-profile\"");
// "" when the normal design is on, or the fire design is on and offered.
std::string NothingDesignedReason(QELPUU_data& project, bool normalOn, bool fireOn);

// Why a design has no result when a design rule gives an error line (the
// rules of the language file, the holes sheet, the placement rules, the
// vibration sheet's errors; CollectDesignRuleMessages): "a design rule gave
// an error: <its first error line>"; "" where none does. The design run and
// the result texts judge the member by it alike.
std::string DesignRuleErrorReason(const std::vector<std::string>& errorLines);
std::string DesignRuleErrorReason(QELPUU_data& project);

// Why a design has no result when it read a damaged data file: "the data
// file EC5_EN/default_floor.dat is damaged: group 401 row 7 is not ...".
std::string DamagedDataReason(const QELPUU_data& project, const datareads::MissedRow& missed);

// Which situations run (the design page's two check boxes).
struct DesignRequest {
    bool normal = true;
    bool fire = false;
    DesignTreeOptions options;
};
// The request the project's design settings make: each situation whose
// record is switched on.
DesignRequest ProjectDesignRequest(const QELPUU_data& project);

struct DesignOutcome {
    int pass = 1;
    double totalUtilisation = 0.0;
    double partsUtilisation = 0.0;
    bool placementFailed = false;
    // The fire burns the section through: the member fails (total 999 %).
    bool burntThrough = false;
    // No design situation ran, as neither is on (or the fire design alone
    // is on and not offered for the member): nothing was designed, which is
    // no result (total 999 %); noResultReason says why.
    bool nothingDesigned = false;
    // One top node per situation run: the normal one first, the fire one after it.
    DesignNode tree;
    std::vector<std::string> solverMessages;
    // The texts of the last frame analysis that ran (the normal situation's
    // when both ran): the frame model, the per-ply model and the solver's
    // messages. A run in which neither situation is on analyses the member
    // in the normal situation without a check; one whose placement rule is
    // broken analyses nothing (the project's frame models are dropped) and
    // the output says why.
    CalculationTexts lastAnalysis;
    std::vector<std::string> ruleErrors;
    std::vector<std::string> ruleNotes;
    // Why the total is 999 % (no result), in plain English; "" when it is not.
    std::string noResultReason;
    // A frame analysis of a situation gave no result (a member that cannot
    // stand on its supports, among others).
    bool analysisFailed = false;
    // The design-information file the rules chose, when it is not the one
    // shown last (empty otherwise: the shown text stays).
    std::string infoFile;
};

// What of a design that did not pass fails, in plain English for a message:
// each design situation that did not pass (its node's text, and why it has
// no result when it has none), or why the whole design has no result when
// no situation ran; "" for a design that passed.
std::string FailingSituations(const DesignOutcome& outcome);

// The whole design calculation. The project ends in the normal situation
// with its section row as it was, and its frame models hold the member as
// it stands or nothing (DesignOutcome::lastAnalysis). A run that asks a data file for a row the
// file does not hold, or holds in a form its reader cannot read, has no
// result (999 %): its reason names the file, group and row.
DesignOutcome RunDesignCalculation(QELPUU_data& project, const DesignRequest& request);
