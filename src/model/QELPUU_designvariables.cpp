// Design variables: the project's state handed to the material script and
// to the rule formulas of the material table as named formula variables,
// and the two material rules of the material table.
#include "FireFactors.h"
#include "NumberedSettings.h"
#include "ProjectServices.h"
#include "QELPUU_data.h"

#include "SafePow.h"
#include "SheetInputs.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Line n of a material-table group evaluated as a formula, truncated toward
// zero; 0 when it does not evaluate.
int EvaluateRuleLine(QELPUU_data& p, int group, int line)
{
    int code = 0;
    const double value = p.sectionVariables.Calculate(p.materials.Table().GetRow(group, line), &code);
    if (code == QEL_Kaava::Failed)
        return 0;
    return static_cast<int>(std::trunc(value));
}

} // namespace

namespace {

// The script's names of the 25 real values of the section row.
const std::array<std::string, 25>& SectionRealNames()
{
    static const std::array<std::string, 25> names = [] {
        std::array<std::string, 25> n;
        for (std::size_t i = 0; i < n.size(); ++i)
            n[i] = "profdbl" + std::to_string(i + 1);
        return n;
    }();
    return names;
}

} // namespace

void QELPUU_data::RunScript(int flag, const int* ints, const double* reals)
{
    Qeltulkki& script = materials.Interpreter();
    QEL_Kaava& v = script.Evaluator();
    script.ClearVariables();
    script.DeclareVariables(sheetinputs::MaterialScriptDeclarations);

    // Section values travel at full precision, so that a value the script
    // leaves alone comes back exactly as it went out.
    const std::array<std::string, 25>& realNames = SectionRealNames();
    static const std::array<std::string, 10> intNames = [] {
        std::array<std::string, 10> names;
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = "profint" + std::to_string(i + 1);
        return names;
    }();
    for (std::size_t i = 0; i < realNames.size(); ++i)
        v.SetNumber(realNames[i], reals[i]);
    for (std::size_t i = 0; i < intNames.size(); ++i)
        v.SetNumber(intNames[i], ints[i], 0);
    v.SetNumber("WizardNr", StructureTypeCode(), 0);
    v.SetNumber("Proftype", sectionFamily, 0);
    v.SetNumber("B", reals[0], QEL_Kaava::Exact);
    v.SetNumber("H", reals[1], QEL_Kaava::Exact);
    v.SetNumber("L", geometry.spanLength, QEL_Kaava::Exact);
    v.SetNumber("ply", ints[0], 0);
    v.SetNumber("mat", materials.materialRow, 0);
    v.SetNumber("matgroup", SectionClass(1, 1), 0);
    v.SetNumber("spacing", geometry.spacing, QEL_Kaava::Exact);
    v.SetNumber("angle", geometry.pitchAngle, QEL_Kaava::Exact);
    v.SetNumber("SC", materials.serviceClass, 0);
    v.SetNumber("coldorfire", designSituation, 0);
    v.SetNumber("firemin", fire.fireReals[1], QEL_Kaava::Exact);
    const char* const sides[] = {"fireleft", "firetop", "fireright", "firebottom"};
    for (int i = 0; i < 4; ++i)
        v.SetNumber(sides[i], fire.fireInts[static_cast<std::size_t>(1 + i)], 0);
    v.SetNumber("protnr", fire.fireInts[5], 0);
    const char* const protectedSides[] = {"protleft", "prottop", "protright", "protbottom"};
    for (int i = 0; i < 4; ++i)
        v.SetNumber(protectedSides[i], fire.fireInts[static_cast<std::size_t>(6 + i)], 0);
    v.SetNumber("protgroup", fire.fireInts[10], 0);
    v.SetNumber("firetype", fire.fireInts[11], 0);

    if (flag != 0)
        return;
    const std::uint64_t logged = script.LogLineCount();
    script.RunGroup(300);
    lastScriptRunLog_ = script.LogLineCount() - logged;
}

void QELPUU_data::SetDesignVariables(int flag)
{
    if (designVariablesActive != 1)
        return;
    int ints[10] = {};
    double reals[25] = {};
    GetCurrentSectionRow(ints, reals);
    for (int i = 0; i < 25; ++i)
        sectionReals[static_cast<std::size_t>(i)] = reals[i];
    for (int i = 0; i < 10; ++i)
        sectionInts[static_cast<std::size_t>(i)] = ints[i];

    Qeltulkki& script = materials.Interpreter();
    QEL_Kaava& v = script.Evaluator();

    // The script's variables are cleared and rebuilt from the inputs below,
    // so its outcome depends on nothing else: when the variables still
    // hold what the last run from the same inputs left, they are that
    // outcome already and only its log line is written again.
    ScriptInputs inputs;
    std::memset(&inputs, 0, sizeof inputs);
    std::copy(ints, ints + 10, inputs.ints);
    std::copy(reals, reals + 25, inputs.reals);
    inputs.structureType = StructureTypeCode();
    inputs.family = sectionFamily;
    inputs.materialRow = materials.materialRow;
    inputs.materialClass = SectionClass(1, 1);
    inputs.serviceClass = materials.serviceClass;
    inputs.situation = designSituation;
    for (std::size_t i = 0; i < 11; ++i)
        inputs.fireInts[i] = fire.fireInts[1 + i];
    inputs.span = geometry.spanLength;
    inputs.spacing = geometry.spacing;
    inputs.pitch = geometry.pitchAngle;
    inputs.fireMinutes = fire.fireReals[1];
    inputs.commandRevision = script.CommandFile().Revision();
    inputs.dataRevision = script.DataFile().Revision();
    inputs.degreeMode = v.degreeMode;
    inputs.lineLimit = script.lineLimit;
    inputs.mathErrorRule = MathErrorRuleOn() ? 1 : 0;
    inputs.separator = v.separator;
    inputs.debug = script.debug;
    // A run with the debugger on starts the log afresh with its trace: the
    // log holds that trace while no line was written since.
    const bool repeat = flag == 0 && lastScriptRun_.valid && lastScriptRun_.contents == v.Contents() &&
                        std::memcmp(&lastScriptRun_.inputs, &inputs, sizeof inputs) == 0 &&
                        (inputs.debug == 0 || script.LogLineCount() == lastScriptRun_.logEnd);
    if (repeat) {
        if (inputs.debug == 0 && lastScriptRun_.logged)
            script.AppendLog(lastScriptRun_.logLine);
        for (const datareads::MissedRow& row : lastScriptRun_.damaged)
            datareads::Note(row);
    } else {
        lastScriptRun_.valid = false;
        // The script's damaged rows this run meets, kept for a run that
        // stands in for it (they reach any outer watch as well).
        const datareads::Watch damaged;
        RunScript(flag, ints, reals);
        lastScriptRun_.damaged = damaged.Missed();
        if (flag != 0)
            return;
        // Only a run that changed neither file, and without the debugger
        // wrote at most its closing log line, can be stood in for.
        lastScriptRun_.valid = (inputs.debug != 0 || lastScriptRunLog_ <= 1) &&
                               script.CommandFile().Revision() == inputs.commandRevision &&
                               script.DataFile().Revision() == inputs.dataRevision;
        lastScriptRun_.inputs = inputs;
        lastScriptRun_.contents = v.Contents();
        lastScriptRun_.logged = lastScriptRunLog_ == 1;
        lastScriptRun_.logLine = inputs.debug == 0 && lastScriptRun_.logged ? script.LogLines().back() : std::string();
        lastScriptRun_.logEnd = script.LogLineCount();
    }

    fireCheckSwitches.fill(1);
    checkFactors.fill(1.0);
    if (designSituation == 2) {
        const char* const switches[] = {"Shear_OnOff", "Bearing_OnOff", "Bending_OnOff", "Tension_OnOff",
                                        "Compression_OnOff"};
        for (int i = 0; i < 5; ++i)
            fireCheckSwitches[static_cast<std::size_t>(1 + i)] =
                static_cast<int>(std::trunc(v.GetVariableValue(switches[i], 1.0)));
        const char* const factors[] = {"Shear_Kmod", "Bearing_Kmod", "BendingPos_Kmod", "BendingNeg_Kmod",
                                       "Tension_Kmod", "Compression_Kmod", "Ezstab_Kmod", "Eystab_Kmod"};
        for (int i = 0; i < 8; ++i)
            checkFactors[static_cast<std::size_t>(1 + i)] = v.GetVariableValue(factors[i], 1.0);
        const char* const charring[] = {"DcharFinal", "DcharFinalBare", "TchModified", "TfModified"};
        for (int i = 0; i < 4; ++i)
            checkFactors[static_cast<std::size_t>(11 + i)] = v.GetVariableValue(charring[i], 0.0);
    }
    if (writeBack == 1) {
        double back[25] = {};
        for (int i = 0; i < 25; ++i)
            back[i] = v.GetVariableValue(SectionRealNames()[static_cast<std::size_t>(i)], 0.0);
        SetCurrentSectionRow(ints, back);
        fireSectionBurnt = FireBurnsThrough(*this, reals);
        if (designSituation == 2 && sectionFamily == 1 && StructureTypeCode() == 6)
            taperedFireSection = true;
    }
}

int MaterialServiceClassRule(QELPUU_data& p, int a, int b)
{
    if (a <= 0 || p.materials.Table().GetRowCount(16) < a)
        return 1;
    QEL_Kaava& v = p.sectionVariables;
    v.SetVariable("WizardNr", std::to_string(p.StructureTypeCode()));
    v.SetVariable("SC", std::to_string(b));
    const int result = EvaluateRuleLine(p, 16, a);
    if (result <= 0)
        v.SetVariable("SC", std::to_string(p.materials.serviceClass));
    return result;
}

int EvaluateMaterialRule(QELPUU_data& p, int a)
{
    double setting = 0.0;
    p.Setting(setting::MaterialRuleMode, setting);
    const int m = static_cast<int>(std::trunc(setting));
    int c = 1;
    if (p.sectionFamily == 1 && a > 0 && p.materials.Table().GetRowCount(15) >= a) {
        p.sectionVariables.SetVariable("WizardNr", std::to_string(p.StructureTypeCode()));
        p.sectionVariables.SetVariable("SC", std::to_string(p.materials.serviceClass));
        c = EvaluateRuleLine(p, 15, a);
    }
    const int family = p.sectionFamily;
    int result = c;
    if (family == 2 || family == 3 || family == 6 || m == 2)
        result = 0;
    if (result <= 0) {
        p.materials.systemFactorNormal = 1.0;
        p.materials.systemFactorFire = 1.0;
    }
    return result;
}
