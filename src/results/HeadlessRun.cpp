#include "HeadlessRun.h"

#include "DataReads.h"
#include "DesignTotal.h"
#include "DesignServices.h"
#include "FireFactors.h"
#include "FunctionsSheetFactors.h"
#include "MallinLuonti.h"
#include "NumberedSettings.h"
#include "ProjectServices.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "TextParsing.h"
#include "heldfiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr int SituationNormal = 1;
constexpr int SituationFire = 2;
constexpr int TraceGroups[] = {997, 998};

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines)
{
    to.insert(to.end(), lines.begin(), lines.end());
}

std::string SituationTitle(const QELPUU_data& project, int situation)
{
    if (situation == SituationFire)
        return project.vocabulary.GetText(333, project.fire.fireReals[1] == 0.0 ? 3 : 2);
    return project.vocabulary.GetText(333, 1);
}

struct SectionRow {
    std::array<int, 10> ints{};
    std::array<double, 25> reals{};
};

void ReturnToNormal(QELPUU_data& project, const SectionRow& row)
{
    project.SetCurrentSectionRow(row.ints.data(), row.reals.data());
    project.designVariablesActive = 1;
    project.designSituation = SituationNormal;
    project.materials.situation = SituationNormal;
}

} // namespace

std::string DamagedDataReason(const QELPUU_data& project, const datareads::MissedRow& missed)
{
    std::string file = missed.file;
    const std::string program = project.ProgramFolder() + "/";
    if (file.compare(0, program.size(), program) == 0)
        file.erase(0, program.size());
    return "the data file " + EscapedBytes(file) + " is damaged: " + datareads::Sentence(missed);
}

int RunFrameAnalysis(QELPUU_data& project, CalculationTexts& texts)
{
    FunctionsSheetFactors(project);
    const int result = RunAnalysis(project, texts);
    project.ClearResultTables();
    return result;
}

void PrepareDesignSituation(QELPUU_data& project, int situation, CalculationTexts& texts)
{
    // A design never runs on the neutral routines: they would let every
    // placement rule pass and skip the vibration check.
    if (!project.DesignChecksInstalled())
        project.SetDesignCheckServices(MakeDesignCheckServices());
    // The fire situation loads the member with its self weight in the
    // normal situation: it is taken from the member as it stands, whatever
    // ran before (an open, a section chosen, another member designed).
    project.designSituation = SituationNormal;
    project.materials.situation = SituationNormal;
    double weight = 0.0;
    project.SelfWeight(weight, -1, nullptr);
    project.designSituation = situation;
    project.materials.situation = situation;
    if (situation == SituationFire)
        project.materials.fireDuration = project.fire.fireReals[1];
    project.writeBack = 1;
    project.SetDesignVariables(0);
    if (situation == SituationFire)
        project.GetCurrentSectionRow(nullptr, project.fireSectionReals.data());
    project.writeBack = 0;
    project.designVariablesActive = 0;
    project.modelFile.LoadDefaultFiles(1);
    MallinLuonti generator(&project);
    generator.GenerateLoads(project.structureType, 0, 1);
    RunFrameAnalysis(project, texts);
}

int RunDesignSituation(QELPUU_data& project, int situation, DesignNode& node, const DesignTreeOptions& options,
                       CalculationTexts& texts)
{
    PrepareDesignSituation(project, situation, texts);
    const int result = FillDesignResultTree(project, node, options);
    node.picture = result == 1 ? PicturePassed : PictureFailed;
    node.open = true;
    if (SectionBurntThrough(project))
        node.text = SituationTitle(project, situation) + " (" + project.vocabulary.GetText(543, 3) + ")";
    else
        node.text = Format("%s (%.0f %%)", SituationTitle(project, situation).c_str(), project.TotalUtilisation());
    return result;
}

int FireDesignAvailable(QELPUU_data& p)
{
    constexpr int FamilyRules = 24;
    double setting = 0.0;
    int f = p.Setting(581, setting) && std::isfinite(setting) ? static_cast<int>(setting) : 0;
    if (f == 1 && p.sectionFamily != 1 && p.sectionFamily != 3)
        f = 0;
    p.SetDesignVariables(1);
    // The fire data's rule can only take an offered fire design away.
    CSVTiedosto& data = p.materials.Interpreter().DataFile();
    if (f != 0 && data.GetRowCount(FamilyRules) > p.sectionFamily && p.sectionFamily >= 0) {
        int code = 0;
        QEL_Kaava& evaluator = p.materials.Interpreter().Evaluator();
        const double value = evaluator.Calculate(data.GetRow(FamilyRules, p.sectionFamily + 1), &code);
        NoteFormulaProblem(evaluator, data, FamilyRules, p.sectionFamily + 1);
        f = std::isfinite(value) ? static_cast<int>(std::floor(value)) : 0;
    }
    return f;
}

std::string NothingDesignedReason(QELPUU_data& p, bool normalOn, bool fireOn)
{
    if (normalOn)
        return "";
    const bool fireOffered = FireDesignAvailable(p) != 0;
    if (fireOn && fireOffered)
        return "";
    if (fireOffered)
        return "nothing was designed: the normal design and the fire design are both switched off";
    return "nothing was designed: the normal design is switched off, and the fire design is not offered for the "
           "section family \"" + sectionfamily::FamilyName(p.vocabulary, p.sectionFamily) + "\"";
}

std::string DesignRuleErrorReason(const std::vector<std::string>& errorLines)
{
    return errorLines.empty() ? std::string() : "a design rule gave an error: " + errorLines.front();
}

std::string DesignRuleErrorReason(QELPUU_data& project)
{
    MessageLines errors, notes;
    int errorCount = 0;
    CollectDesignRuleMessages(project, errors, notes, nullptr, &errorCount);
    return errorCount > 0 ? DesignRuleErrorReason(errors.lines) : std::string();
}

DesignRequest ProjectDesignRequest(const QELPUU_data& project)
{
    DesignRequest request;
    request.normal = project.coldSettings.situationActive == 1;
    request.fire = project.fireSettings.situationActive == 1;
    return request;
}

DesignOutcome RunDesignCalculation(QELPUU_data& project, const DesignRequest& request)
{
    // One run reads each data file as it was at its first read.
    const textfile::SteadyReads steady;
    // A row the run asks of a data file that the file does not hold (or
    // cannot be read as written) would be designed as a zero or a default.
    const datareads::Watch reads;
    project.modelFile.NoteParseMisses(project.StructureTypeCode());
    DesignOutcome out;
    // A run that designs nothing (a broken placement rule, no situation on)
    // leaves no result of the member or run before it.
    project.ClearDesignResults();
    SectionRow row;
    project.GetCurrentSectionRow(row.ints.data(), row.reals.data());
    project.designSituation = SituationNormal;
    project.materials.situation = SituationNormal;
    double weight = 0.0;
    project.SelfWeight(weight, -1, nullptr);

    const DesignCheckServices& checks = project.DesignChecks();
    if (SettingValue(project.settings, setting::PlacementRules) > 0.0 && checks.HolePlacementRules &&
        checks.HolePlacementRules(project, nullptr, 2, nullptr) < 0)
        out.placementFailed = true;
    if (SettingValue(project.settings, setting::NotchRulesOrVibrationCheck) > 0.0 && checks.CuttingPlacementRules &&
        checks.CuttingPlacementRules(project, nullptr, 2, nullptr) < 0)
        out.placementFailed = true;
    if (project.markers.traceMode)
        for (int group : TraceGroups)
            if (project.notes.HasGroup(group))
                project.notes.DeleteGroup(group, 0);

    auto runSituation = [&](int situation, DesignNode& node) {
        CalculationTexts texts;
        // A verdict-only run shows no model text: the models load from its cells.
        texts.linesWanted = !request.options.verdictOnly;
        // A trial that fails before its checks need the shear model does not solve it.
        texts.deferShearModel = request.options.stopAtFailure;
        const int r = RunDesignSituation(project, situation, node, request.options, texts);
        if (project.calculated != 1)
            out.analysisFailed = true;
        Append(out.solverMessages, texts.output);
        out.lastAnalysis = std::move(texts);
        if (r != 1)
            out.pass = 0;
    };
    if (!out.placementFailed && request.fire) {
        DesignNode* normal = request.normal ? &out.tree.Add(SituationTitle(project, SituationNormal), PicturePassed)
                                            : nullptr;
        DesignNode& fire = out.tree.Add(SituationTitle(project, SituationFire), PicturePassed);
        runSituation(SituationFire, fire);
        out.burntThrough = SectionBurntThrough(project);
        const double fireTotal = project.TotalUtilisation();
        const double fireParts = project.partsUtilisation;
        ReturnToNormal(project, row);
        if (normal && request.options.stopAtFailure && out.pass == 0) {
            // The answer is known: the normal situation does not run, nor shows.
            out.tree.children.erase(out.tree.children.begin());
        } else if (normal) {
            runSituation(SituationNormal, *normal);
            project.SetTotalUtilisation(std::max(fireTotal, project.TotalUtilisation()));
            project.partsUtilisation = std::max(fireParts, project.partsUtilisation);
        }
        ReturnToNormal(project, row);
    } else if (!out.placementFailed && request.normal) {
        DesignNode& normal = out.tree.Add(SituationTitle(project, SituationNormal), PicturePassed);
        runSituation(SituationNormal, normal);
        ReturnToNormal(project, row);
    }
    if (out.placementFailed) {
        out.pass = 0;
        // The member is not analysed while a placement rule is broken: the
        // frame models hold an earlier one, which no page may show as its.
        project.DropAnalysis();
        out.lastAnalysis.output = NoAnalysisLines(project);
    }
    // No situation on designs nothing: that is no result, never a pass of 0 %.
    // (The tree is empty only where neither situation was asked for.)
    if (!out.placementFailed && out.tree.children.empty()) {
        out.nothingDesigned = true;
        out.pass = 0;
        out.noResultReason = NothingDesignedReason(project, request.normal, request.fire);
        // The member is analysed all the same, in the normal situation and
        // without a check, so that its forces and reactions are shown as it
        // stands rather than those of the model the last design left.
        CalculationTexts texts;
        texts.linesWanted = !request.options.verdictOnly;
        PrepareDesignSituation(project, SituationNormal, texts);
        ReturnToNormal(project, row);
        out.lastAnalysis = std::move(texts);
        project.SetTotalUtilisation(NoResultTotal);
    }
    // A member that no situation's checks judged (the deflection rules
    // waive every deflection check, no other check on) was not checked:
    // that is no result, never a pass of 0 %. A situation that judged
    // nothing beside one that judged the member adds nothing to its total.
    const auto judgedNothing = [](const std::unique_ptr<DesignNode>& s) { return !s->nothingJudged.empty(); };
    if (!out.placementFailed && !out.tree.children.empty() &&
        std::all_of(out.tree.children.begin(), out.tree.children.end(), judgedNothing)) {
        out.pass = 0;
        out.noResultReason = out.tree.children.front()->nothingJudged;
        for (const auto& situation : out.tree.children) {
            situation->noResultReason = situation->nothingJudged;
            situation->picture = PictureFailed;
            const std::size_t share = situation->text.rfind(" (");
            if (share != std::string::npos)
                situation->text = situation->text.substr(0, share) + Format(" (%.0f %%)", NoResultTotal);
            situation->Add("No result: " + situation->nothingJudged + ".", PictureFailed);
        }
        project.SetTotalUtilisation(NoResultTotal);
    }

    MessageLines errors, notes, info;
    int errorCount = 0;
    // The design rules' messages can only take a pass away: a trial that
    // failed already goes without them.
    if (!(request.options.stopAtFailure && out.pass == 0))
        CollectDesignRuleMessages(project, errors, notes, &info, &errorCount);
    out.infoFile = info.loadedFile;
    out.ruleErrors = errors.lines;
    out.ruleNotes = notes.lines;
    // An error line of the design rules means the design has no valid result.
    if (errorCount > 0 || out.placementFailed) {
        project.SetTotalUtilisation(NoResultTotal);
        out.pass = 0;
    }
    if (const datareads::MissedRow* missed = reads.FirstIn(project.DataFolder())) {
        project.SetTotalUtilisation(NoResultTotal);
        out.pass = 0;
        out.noResultReason = DamagedDataReason(project, *missed);
    }
    out.totalUtilisation = project.TotalUtilisation();
    if (out.totalUtilisation == NoResultTotal) {
        for (const auto& situation : out.tree.children)
            if (out.noResultReason.empty() && situation->noResultReason.size())
                out.noResultReason = situation->noResultReason;
        if (out.noResultReason.empty() && out.placementFailed)
            out.noResultReason = "a placement rule of a hole or notch is broken";
        if (out.noResultReason.empty())
            out.noResultReason = DesignRuleErrorReason(out.ruleErrors);
        if (out.noResultReason.empty() && !out.solverMessages.empty())
            out.noResultReason = "the frame analysis gave no result: " + out.solverMessages.front();
    }
    out.partsUtilisation = project.partsUtilisation;
    return out;
}

std::string FailingSituations(const DesignOutcome& outcome)
{
    if (outcome.pass == 1)
        return "";
    std::string text;
    for (const auto& situation : outcome.tree.children) {
        if (situation->picture == PicturePassed)
            continue;
        std::string line = situation->text;
        const std::string& why = situation->noResultReason;
        if (!why.empty() && line.find(why) == std::string::npos)
            line += ": " + why;
        text += (text.empty() ? "" : "; ") + line;
    }
    if (text.empty())
        text = outcome.noResultReason;
    return text;
}
