#include "SheetInputs.h"

#include "QELPUU_data.h"
#include "Qeltulkki.h"
#include "TextParsing.h"
#include "numbers.h"
#include "textcase.h"
#include "VarahtelyLaskenta.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sheetinputs {

namespace {

// The names of the project, its section and the member that both sets of
// the holes sheet get.
const char* const ProjectNames[] = {"WizardNr", "profType", "profB", "profH", "mat21",
                                    "matgroup", "angle",    "Ltot",  "SC"};
// The nearest support (both sets), additional part (both sets) and the span.
const char* const SurroundingNames[] = {"supportX", "supportL", "supportHanger", "iclipX", "iclipW", "SpanX1", "SpanX2",
                                        "endX"};

void add(std::vector<std::string>& names, std::initializer_list<const char*> more)
{
    names.insert(names.end(), more.begin(), more.end());
}

// The rows of the group, from row 1 to last (0: every row of the group),
// whose formula is damaged for the evaluator (FormulaProblem).
void checkGroup(QEL_Kaava& k, const CSVTiedosto& sheet, int group, std::vector<NameProblem>& out, int last = 0)
{
    const int rows = last > 0 ? std::min(last, sheet.GetRowCount(group)) : sheet.GetRowCount(group);
    for (int r = 1; r <= rows; ++r) {
        std::string problem = FormulaProblem(k, SheetRowText(sheet, group, r));
        if (!problem.empty())
            out.push_back({group, r, std::move(problem)});
    }
}

// The sheet's own values of its parameters and structure variables (groups
// 31 and 13) that its rule of the variable refuses (CheckVariableLine):
// every member saves them, and its file would then be refused.
void checkOwnValues(const VarahtelyLaskenta& sheet, std::vector<NameProblem>& out)
{
    const struct {
        int names, values, rows;
    } groups[] = {{1, 31, sheet.ParameterCount()}, {2, 13, sheet.StructureVariableCount()}};
    for (const auto& g : groups)
        for (int r = 1; r <= g.rows; ++r) {
            // A value that is no number is read as its leading number, and
            // told at the start (OwnValueNotice).
            std::string text = SheetRowText(sheet, g.values, r);
            if (const std::optional<double> leading = VarahtelyLaskenta::LeadingValue(text))
                text = num::roundTrip(*leading);
            std::string name, value;
            std::string problem =
                sheet.CheckVariableLine(Trim(SheetRowText(sheet, g.names, r)) + ";" + text, name, value);
            if (!problem.empty())
                out.push_back({g.values, r, "a value that the sheet itself refuses: " + std::move(problem)});
        }
}

QEL_Kaava evaluatorKnowing(const std::vector<std::string>& names)
{
    QEL_Kaava k;
    k.SetKnownNames(names);
    return k;
}

} // namespace

std::vector<std::string> HoleSet()
{
    std::vector<std::string> names(std::begin(ProjectNames), std::end(ProjectNames));
    names.insert(names.end(), std::begin(SurroundingNames), std::end(SurroundingNames));
    add(names, {"holes", "Vkzelvorant", "loadON", "loadX", "cutX", "cutType", "cutH", "cutW", "cantilever"});
    for (const char* slot : {"1", "2"})
        for (const char* part : {"W", "H", "D", "X", "DY"})
            names.push_back(std::string("hole") + slot + part);
    add(names, {"holeType1", "holeType2"});
    add(names, {"xlok", "VdkN", "MdkNm", "ft90d", "VyMax"});
    return names;
}

std::vector<std::string> NotchSet()
{
    std::vector<std::string> names(std::begin(ProjectNames), std::end(ProjectNames));
    names.insert(names.end(), std::begin(SurroundingNames), std::end(SurroundingNames));
    add(names, {"cuttings", "cut1xi", "cut1i", "holeX", "holeType", "holeW", "holeH", "holeD"});
    for (const char* slot : {"1", "2", "3"}) {
        names.push_back(std::string("Cut") + slot + "Type");
        for (const char* part : {"X", "x3", "x1", "x2", "H", "W", "alfa"})
            names.push_back(std::string("cut") + slot + part);
    }
    add(names, {"xlok", "VdkN", "MdkNm", "profHuncutted", "ifactorTOP", "ifactorBOTTOM", "CuttingTOP",
                "CuttingBOTTOM"});
    return names;
}

std::vector<std::string> MaterialScriptNames()
{
    std::vector<std::string> names;
    for (int i = 1; i <= 25; ++i)
        names.push_back("profdbl" + std::to_string(i));
    for (int i = 1; i <= 10; ++i)
        names.push_back("profint" + std::to_string(i));
    add(names, {"WizardNr", "Proftype", "B", "H", "L", "ply", "mat", "matgroup", "spacing", "angle", "SC",
                "coldorfire", "firemin", "fireleft", "firetop", "fireright", "firebottom", "protnr", "protleft",
                "prottop", "protright", "protbottom", "protgroup", "firetype"});
    return names;
}

std::vector<std::string> DesignRuleNames()
{
    std::vector<std::string> names;
    add(names, {"WizardNr", "SC", "CC", "Proftype", "VibrationMethod", "ShearRed", "SupportPcs", "Ksys", "L", "angle",
                "precamber", "basemat", "mat", "TB_type", "TB_B", "TB_H1", "TB_H2", "TB_H3", "TB_x_for_H2", "spacing",
                "TB_alfa1", "TB_alfa2", "Bweb", "Hweb", "B", "H", "ply", "RectPlyGlued", "LDC", "coldON", "fireON",
                "firemin", "fireleft", "firetop", "fireright", "firebottom", "protnr", "protleft", "prottop",
                "protright", "protbottom", "protgroup", "cuttings", "holes"});
    for (int i = 1; i <= 25; ++i) {
        names.push_back("profdbl" + std::to_string(i));
        names.push_back("fireprofdbl" + std::to_string(i));
    }
    for (int i = 1; i <= 99; ++i)
        names.push_back("LCI" + std::to_string(i));
    return names;
}

namespace {

// The member's self weight per square metre of floor [kN/m2], 0 without a
// self weight or a spacing.
double SelfWeightShare(double selfWeight, double spacing)
{
    return selfWeight > 0.0 && spacing > 0.0 ? selfWeight * 1000.0 / spacing : 0.0;
}

} // namespace

double VibrationDeadLoad(double sheetDeadLoad, double selfWeight, double spacing)
{
    const double total = sheetDeadLoad + SelfWeightShare(selfWeight, spacing);
    return total < 0.0 ? 0.1 : total;
}

double SheetDeadLoadOf(double handed, double selfWeight, double spacing)
{
    const double share = SelfWeightShare(selfWeight, spacing);
    double own = handed - share;
    // The difference may be a unit of the last digit off the value whose sum
    // with the share is `handed` again; a few steps find that value (where
    // the share is near `handed` the difference is exact).
    for (int step = 0; step < 16 && own + share != handed; ++step)
        own = std::nextafter(own, own + share < handed ? HUGE_VAL : -HUGE_VAL);
    return own;
}

void ProvideNames(QELPUU_data& p)
{
    p.materials.Interpreter().SetProvidedNames(MaterialScriptDeclarations, MaterialScriptNames());
    p.profileVariables.SetKnownNames(Names(SupportZone));
    p.functionsSheet.SetProvidedNames(Names(Functions));
    p.holesSheet.SetProvidedNames(1, HoleSet());
    p.holesSheet.SetProvidedNames(2, NotchSet());
    p.bearingSheet.SetProvidedNames(11, Names(BearingPlain));
    p.bearingSheet.SetProvidedNames(211, Names(BearingPlates));
    p.bearingSheet.SetProvidedNames(311, Names(BearingTwoPart));
}

std::vector<NameProblem> VibrationNameProblems(const VarahtelyLaskenta& sheet)
{
    std::vector<NameProblem> out;
    const std::vector<std::string> known = sheet.KnownNames();
    QEL_Kaava k = evaluatorKnowing(known);
    // The check: master selector, derived variables, the checks' selectors,
    // values, limits and utilisations; the notes and report lines (text
    // groups 221, 231, 241, 251 and 261 hold texts and names); the kinds
    // of the parameters and whether a family lists them (settings window,
    // result text).
    for (int group : {200, 211, 301, 302, 303, 304, 222, 232, 233, 234, 242, 243, 244, 252, 253, 254, 262, 263, 264})
        checkGroup(k, sheet, group, out);
    // The kinds and the limits (groups 32 and 33, formulas too) of the
    // parameters; the reports of the checks.
    for (int group : {21, 32, 33, 401, 402, 403, 404, 405, 406, 407})
        checkGroup(k, sheet, group, out, sheet.ParameterCount());
    // The settings window shows a parameter's row by group 40 from the
    // values entered there: the parameters alone.
    std::vector<std::string> parameters;
    for (int i = 1; i <= sheet.ParameterCount(); ++i)
        parameters.push_back(Trim(SheetRowText(sheet, 1, i)));
    QEL_Kaava entered = evaluatorKnowing(parameters);
    checkGroup(entered, sheet, 40, out, sheet.ParameterCount());
    // Group 3: the variables automation keys set ("?" none).
    for (int r = 1; r <= sheet.GetRowCount(3); ++r) {
        const std::string name = Trim(SheetRowText(sheet, 3, r));
        if (name.empty() || name == "?" || std::find(known.begin(), known.end(), name) != known.end())
            continue;
        out.push_back({3, r, "the variable \"" + name + "\" for an automation key to set, which is no name of the sheet"});
    }
    checkOwnValues(sheet, out);
    return out;
}

std::vector<NameProblem> FunctionsNameProblems(const VarahtelyLaskenta& sheet)
{
    std::vector<NameProblem> out;
    QEL_Kaava k = evaluatorKnowing(sheet.KnownNames());
    for (int group : {200, 211, 301, 302})
        checkGroup(k, sheet, group, out);
    for (int group : {21, 32, 33})
        checkGroup(k, sheet, group, out, sheet.ParameterCount());
    checkOwnValues(sheet, out);
    return out;
}

std::vector<NameProblem> HoleNameProblems(const ReikaLaskenta& sheet)
{
    std::vector<NameProblem> out;
    // The hole set: derived values, the hole's forces, placement rules, the
    // shear factor, the forces of the result file, the tension check and
    // the shear check's selector and factor (rows 3 and 4 of group 330 are
    // its texts).
    QEL_Kaava holes = evaluatorKnowing(sheet.KnownNames(1));
    for (int group : {131, 132, 211, 301, 311, 320, 321, 322})
        checkGroup(holes, sheet, group, out);
    checkGroup(holes, sheet, 330, out, 2);
    // The notch set: derived values, placement rules, the shear factor.
    QEL_Kaava notches = evaluatorKnowing(sheet.KnownNames(2));
    for (int group : {531, 611, 701})
        checkGroup(notches, sheet, group, out);
    return out;
}

std::vector<NameProblem> BearingNameProblems(const KaavojenLaskenta& sheet)
{
    std::vector<NameProblem> out;
    // A member on its support, by method m (group 20 names the methods):
    // the derived chain m + 20 / m + 30, the answers 101 to 104, the extra
    // answers m + 120 and their decimals m + 130.
    const int methods = std::max(1, sheet.GetRowCount(20));
    for (int m = 1; m <= methods; ++m) {
        QEL_Kaava k = evaluatorKnowing(sheet.KnownNames(11, m + 20, m + 30));
        for (int group : {m + 30, 101, 102, 103, 104, m + 120, m + 130})
            checkGroup(k, sheet, group, out);
    }
    // Plates (names 211) and two-part supports (311): the derived chains of
    // each kind and their answers (factor, length, capacity).
    const struct {
        int a, names, formulas, answer;
    } kinds[] = {{211, 221, 231, 241}, {211, 222, 232, 242}, {211, 223, 233, 243},
                 {311, 321, 331, 341}, {311, 322, 332, 342}};
    for (const auto& kind : kinds) {
        QEL_Kaava k = evaluatorKnowing(sheet.KnownNames(kind.a, kind.names, kind.formulas));
        for (int group : {kind.formulas, kind.answer, kind.answer + 10, kind.answer + 20})
            checkGroup(k, sheet, group, out);
    }
    // A group evaluated by more than one method or kind names its rows once.
    std::vector<NameProblem> once;
    for (auto& p : out)
        if (std::none_of(once.begin(), once.end(), [&](const NameProblem& o) { return o.group == p.group && o.row == p.row; }))
            once.push_back(std::move(p));
    return once;
}

std::vector<NameProblem> ScriptNameProblems(const Qeltulkki& script)
{
    std::vector<NameProblem> out;
    QEL_Kaava k = evaluatorKnowing(script.KnownNames());
    const CSVTiedosto& file = script.CommandFile();
    int group = 0, row = 0;
    for (const auto& line : file.Lines()) {
        if (CSVTiedosto::ParseHeader(line, group)) {
            row = 0;
            continue;
        }
        ++row;
        if (group <= 0 || group == script.DeclarationGroup())
            continue;
        std::string problem = Qeltulkki::StatementProblem(k, line);
        if (!problem.empty())
            out.push_back({group, row, std::move(problem)});
    }
    return out;
}

std::vector<NameProblem> FireNameProblems(const Qeltulkki& script)
{
    std::vector<NameProblem> out;
    QEL_Kaava k = evaluatorKnowing(script.KnownNames());
    for (int group : FireFormulaGroups)
        checkGroup(k, script.DataFile(), group, out);
    return out;
}

std::vector<std::string> VibrationSheetNames(const QELPUU_data& p)
{
    std::vector<std::string> names;
    for (int r = 1; r <= p.modelFile.GetRowCount(62); ++r) {
        const std::string name = Trim(p.modelFile.GetRow(62, r));
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    if (names.empty())
        names.push_back(p.modelFile.VibrationSheetName(p.modelFileNumber));
    return names;
}

std::vector<std::string> OwnValueNotices(const QELPUU_data& p)
{
    std::vector<std::string> sentences;
    auto tell = [&sentences](const VarahtelyLaskenta& sheet) {
        for (const auto& [group, rows] : {std::pair{31, sheet.ParameterCount()}, {13, sheet.StructureVariableCount()}})
            for (int i = 1; i <= rows; ++i)
                if (std::string sentence = sheet.OwnValueNotice(group, i); !sentence.empty())
                    sentences.push_back(textcase::sentenceStart(sentence) + ".");
    };
    for (const std::string& name : VibrationSheetNames(p)) {
        std::string path = name;
        if (p.DataFilePath(path, 1, 1) != 1)
            continue;
        VarahtelyLaskenta sheet;
        sheet.stripFlag = 1;
        if (sheet.LoadFromFile(path) != 0)
            continue;
        sheet.LoadSheetVariables();
        tell(sheet);
    }
    tell(p.functionsSheet);
    return sentences;
}

} // namespace sheetinputs
