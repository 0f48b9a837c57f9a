// Sections 1 (project information) and 8 (design basis) of the result text.
// The design basis is sentences of the printout vocabulary: fixed ones,
// numbered blocks chosen by the model's state, and sentences that formulas
// held beside them in the vocabulary switch on.
#include "ResultSections.h"

#include "CheckDispatch.h"
#include "DesignTree.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "Qelkaava.h"
#include "SectionFamilies.h"
#include "SectionRules.h"
#include "TextSection.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

// A project text counts when it is neither empty nor a single blank.
bool Given(const std::string& text)
{
    return !text.empty() && text != " ";
}

std::string Header(const QELPUU_data& p)
{
    std::string header;
    p.PrintoutHeaderText(2, 1, &header);
    return header;
}

// Adds the line unless it is the absent text "?".
void AddPresent(TextSection& section, const std::string& line)
{
    if (line != "?")
        section.AddLine(line);
}

// Every row of a printout group that is not "?".
void AddGroup(TextSection& section, const KieliSanasto& v, int group)
{
    const int rows = v.GetPrintRowCount(group);
    for (int r = 1; r <= rows; ++r)
        AddPresent(section, v.GetPrintText(group, r));
}

// A formula of the vocabulary switches its sentence on above 0; one that
// cannot be evaluated, is not a number or is an assignment (which would
// change a variable rather than test it) leaves it off.
bool Holds(QEL_Kaava& evaluator, const std::string& formula)
{
    double value = 0.0;
    evaluator.SetFormula(formula);
    const int kind = evaluator.Evaluate(value);
    return (kind == QEL_Kaava::Value || kind == QEL_Kaava::NameValue) && std::isfinite(value) && value > 0.0;
}

int CountSupports(const RakenneVektori& g)
{
    int n = 0;
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            ++n;
    return n;
}

// The group of the family's sentences: 113 + f for 0..3, 100 + f for 4..6.
int FamilySentenceGroup(int family)
{
    return family <= 3 ? 113 + family : 100 + family;
}

} // namespace

void WriteProjectInfoSection(TextSection& section, QELPUU_data& p)
{
    const KieliSanasto& v = p.vocabulary;
    CSVTiedosto identifier;
    std::string path = "identifier.dat";
    const bool haveIdentifier = p.DataFilePath(path, 0, 1) == 1 && identifier.LoadFromFile(path) >= 0;

    section.Clear();
    section.AddLine(Header(p));
    const std::string& program = v.GetPrintText(2, 1);
    const std::string& caller = p.automation.callingProgram;
    if (caller.size() > 1)
        section.AddLine(caller + Format(" (%s [%s])", program.c_str(), p.version.c_str()));
    else
        section.AddLine(Format("%s (%s)", program.c_str(), p.version.c_str()));
    if (haveIdentifier && identifier.GetRowCount(11) > 0)
        section.AddLine(identifier.GetRow(11, 1));
    if (v.GetPrintRowCount(341) > 0) {
        const int situation = p.resultTextSituation == 2 ? 2 : 1;
        if (situation == 2) {
            const double minutes = p.fire.fireReals[1];
            if (std::isfinite(minutes) && minutes > 0.0)
                section.AddLine(v.GetPrintText(341, 2) +
                                Format(" (%s=%.0f min)", v.GetPrintText(341, 3).c_str(), minutes));
            else
                section.AddLine(v.GetPrintText(341, 4));
        } else {
            section.AddLine(v.GetPrintText(341, 1));
        }
    }
    section.AddLine(Header(p));
    section.AddLine(v.GetPrintText(111, 1));
    section.AddLine(v.GetPrintText(101, 2));
    // Author, contact, site, client.
    for (int i = 0; i < 4; ++i) {
        const std::string& text = p.projectTexts[static_cast<std::size_t>(i)];
        if (Given(text))
            section.AddLine(Format("%s\t%s", v.GetPrintText(111, i + 2).c_str(), text.c_str()));
    }
    section.AddLine(v.GetPrintText(101, 2));
    const int notes = p.notes.GetRowCount(500);
    if (notes > 0) {
        for (int r = 1; r <= notes; ++r)
            section.AddLine(std::string(CSVTiedosto::RowText(p.notes.GetRow(500, r))));
        section.AddLine(v.GetPrintText(101, 2));
    }
    // A new member's name is the placeholder " ?", which names nothing.
    // The name is written whole: this is the one place of the result text
    // and the report that shows all of it (the report's header shortens a
    // long one to its room).
    const std::string& member = p.geometry.memberName;
    if (Given(member) && member.find_first_not_of(" ?") != std::string::npos)
        section.AddLine(v.GetPrintText(121, 6) + "\t" + member);
    if (p.structureType != 4 && Given(p.projectTexts[4]))
        section.AddLine(Format("%s\t%s", v.GetPrintText(111, 6).c_str(), p.projectTexts[4].c_str()));
}

int SituationPrintGroup(const QELPUU_data& p, int group)
{
    static constexpr int cited[] = {56, 109, 120, 128, 1021};
    constexpr int fireOffset = 2000;
    if (p.resultTextSituation != 2 || std::find(std::begin(cited), std::end(cited), group) == std::end(cited))
        return group;
    return p.vocabulary.GetPrintRowCount(group + fireOffset) > 0 ? group + fireOffset : group;
}

void AddVocabularyGroupLines(TextSection& section, QELPUU_data& p, int a)
{
    const KieliSanasto& v = p.vocabulary;
    const int group = SituationPrintGroup(p, 49 + a);
    if (v.GetPrintRowCount(group) > 0)
        AddGroup(section, v, group);
    else if (v.GetPrintRowCount(112) >= a)
        AddPresent(section, v.GetPrintText(112, a));
}

void WriteDesignBasisSection(TextSection& section, QELPUU_data& p)
{
    const KieliSanasto& v = p.vocabulary;
    const int family = p.sectionFamily;
    const bool slab = family == 2 || family == 3 || family == 6;
    const bool glued = family == 4 || family == 5;
    section.Clear();
    section.AddLine(Header(p));
    section.AddLine(v.GetPrintText(112, 1));
    section.AddLine(v.GetPrintText(101, 2));
    AddGroup(section, v, SituationPrintGroup(p, 120));

    // Numbered blocks by the model's state.
    auto block = [&](int a) { AddVocabularyGroupLines(section, p, a); };
    if (p.holes.rowCount > 0)
        block(2);
    block(p.shearInDeflections ? 4 : 3);
    block(p.shearInForces ? 6 : 5);
    // The rule on shear near supports is stated only where it was applied.
    if (ShearZoneApplied(p)) {
        if (slab) {
            block(16);
            block(17);
        } else if (glued) {
            block(20);
        } else if (p.structureType == 3) {
            block(18);
            block(19);
        } else {
            block(14);
            block(15);
        }
    }
    block(7);
    block(8);
    if (family == 0) {
        int ints[10] = {};
        double reals[25] = {};
        p.GetCurrentSectionRow(ints, reals);
        if (ints[0] > 1)
            block(9);
    }
    if (p.workingLoads.HasGlobalXLoads() || p.geometry.pitchAngle > 1.0) {
        block(11);
        block(12);
    }
    const MitoitusAsetukset& cold = p.coldSettings;
    if (cold.vibrationCheckOn == 1 && cold.slsDesign == 1 && CountSupports(p.geometry) > 2)
        block(10);
    const double systemFactor = p.materials.GetSystemFactor();
    if (systemFactor > 1.0)
        block(13);

    // The family's sentences, each with its formula when group 90 + f has
    // one for it.
    QEL_Kaava& formulas = p.profileVariables;
    const int formulaGroup = 90 + family;
    const int formulaRows = v.GetPrintRowCount(formulaGroup);
    if (formulaRows > 0) {
        formulas.SetVariable("SC", Format("%d", p.materials.serviceClass));
        formulas.SetNumber("angle", p.geometry.pitchAngle, QEL_Kaava::Exact);
        if (family == 1) {
            formulas.SetVariable("mat21", Format("%d", p.materials.materialRow));
            formulas.SetVariable("mat", Format("%d", p.SectionClass(1, 1)));
        }
    }
    if (slab) {
        double d[6] = {};
        if (const LaattaPalkkiVektori* slabs = sectionfamily::SlabLibrary(p, family))
            slabs->GetDimensions(-1, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
        formulas.SetNumber("Bweb", d[1], QEL_Kaava::Exact);
        formulas.SetNumber("Hweb", d[4], QEL_Kaava::Exact);
    } else {
        formulas.SetNumber("spacing", p.geometry.spacing, QEL_Kaava::Exact);
        formulas.SetNumber("Ksys", systemFactor, QEL_Kaava::Exact);
    }
    const int sentenceGroup = FamilySentenceGroup(family);
    const int sentences = family >= 0 && family <= 6 ? v.GetPrintRowCount(sentenceGroup) : 0;
    for (int i = 1; i <= sentences; ++i) {
        const std::string& text = v.GetPrintText(sentenceGroup, i);
        if (text == "?")
            continue;
        if (formulaRows < i || Holds(formulas, v.GetPrintText(formulaGroup, i)))
            section.AddLine(text);
    }

    if (p.holes.rowCount > 0)
        AddGroup(section, v, 117);
    if (p.notches.rowCount > 0)
        AddGroup(section, v, 118);
    if (p.connectors.HasSelection())
        AddGroup(section, v, 119);

    // Further sentences, each switched by the formula of the same row.
    formulas.SetVariable("WizardNr", Format("%d", p.StructureTypeCode()));
    formulas.SetVariable("Proftype", Format("%d", family));
    formulas.SetVariable("kmalfaON", Format("%d", p.slopedNotchReduction));
    formulas.SetVariable("cuttings", Format("%d", p.notches.rowCount));
    formulas.SetVariable("holes", Format("%d", p.holes.rowCount));
    const int further = std::min(v.GetPrintRowCount(11), v.GetPrintRowCount(10));
    for (int i = 1; i <= further; ++i)
        if (Holds(formulas, v.GetPrintText(10, i)))
            AddPresent(section, v.GetPrintText(11, i));

    AddGroup(section, v, 110);
}
