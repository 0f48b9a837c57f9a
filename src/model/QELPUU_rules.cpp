// Design-rule messages: the rules of the language file see the project
// through named formula variables; a rule that gives 999 is an error, one
// that gives 1..998 a note. The hole and notch placement rules and the
// vibration messages of the design checks are added when their settings
// are on, and an information file chosen by a formula is shown.
#include "NumberedSettings.h"
#include "ProjectServices.h"

#include "QELPUU_data.h"
#include "SheetInputs.h"
#include "TextParsing.h"
#include "numbers.h"
#include "textfile.h"

#include <array>
#include <cmath>
#include <string_view>

// Reads into a local vector first, so a read that fails leaves the lines already shown and
// loadCount as they were. On failure loadedFile still moves to the new path, unless the file is
// missing, and the result is false.
bool MessageLines::LoadFile(const std::string& path)
{
    std::vector<std::string> text;
    if (textfile::readLines(path, text) != 0) {
        // A file that is there but was not read is still the one chosen:
        // its box tells why it shows nothing of it.
        if (!textfile::lastReadFailure().missing())
            loadedFile = path;
        return false;
    }
    lines = text;
    loadedFile = path;
    ++loadCount;
    return true;
}

namespace {

constexpr double Pi = 3.14159265358979323846;

double degrees(double radians)
{
    return radians * 180.0 / Pi;
}

// atan(rise / run) in degrees; 0 for a run of 0.
double slopeAngle(double rise, double run)
{
    // The test for a zero run comes before the division, so a level or missing length gives 0 and
    // not an undefined angle. A rise of 500 over a run of 5000 gives atan(0.1), about 5.71
    // degrees, and a falling side gives a negative angle.
    return run != 0.0 ? degrees(std::atan(rise / run)) : 0.0;
}

// Numbered variable names: stem1 .. stem25.
std::array<std::string, 25> numberedNames(const char* stem)
{
    // The index is zero-based but the names start at 1, so names[0] ends in 1 and names[24] in 25.
    std::array<std::string, 25> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = stem + std::to_string(i + 1);
    return names;
}

// Writes the project's present values into p.sectionVariables, the evaluator that later calculates
// the rule formulas. It must therefore run before the rules are read, and again after any change
// of the design. The geometry names depend on the member: tapered, slab and other sections each
// set their own group of names.
void setDesignRuleVariables(QELPUU_data& p)
{
    QEL_Kaava& v = p.sectionVariables;
    // A whole number with 0 decimals (as std::to_string writes it), every
    // other value as the member holds it (QEL_Kaava::Exact).
    auto setNumber = [&](std::string_view name, double value, int decimals) { v.SetNumber(name, value, decimals); };

    setNumber("WizardNr", p.StructureTypeCode(), 0);
    setNumber("SC", p.materials.serviceClass, 0);
    setNumber("CC", p.materials.gammaColumn, 0);
    const Qelvektori& cases = p.projectLoads.loadCases;
    // Source is stored from zero and handed to the rules from one: a first load case with Source 0
    // sets LCI1 to 1.
    for (int i = 0; i < cases.rowCount; ++i)
        setNumber("LCI" + std::to_string(i + 1), cases.GetInt(i, LoadCaseInt::Source) + 1, 0);
    setNumber("Proftype", p.sectionFamily, 0);
    setNumber("VibrationMethod", p.vibrationMethod, 0);
    double shear = 0.0;
    if (p.Setting(setting::ShearReduction, shear))
        setNumber("ShearRed", shear, 0);
    setNumber("SupportPcs", p.geometry.CountType(RakenneVektori::Support), 0);
    setNumber("Ksys", p.materials.GetSystemFactor(), QEL_Kaava::Exact);
    const double length = p.geometry.spanLength;
    setNumber("L", length, QEL_Kaava::Exact);
    setNumber("angle", p.geometry.pitchAngle, QEL_Kaava::Exact);
    setNumber("precamber", p.coldSettings.preCamber, QEL_Kaava::Exact);

    const int family = p.sectionFamily;
    if (p.StructureTypeCode() == 6) {
        const auto& t = p.taperedValues;
        const double type = t[1], h1 = t[3], h2 = t[4];
        // A straight taper (type 0) has no middle height, so h3 takes the end height h2 and the
        // position becomes the full length. For the other types a negative t[6] stands for the
        // middle of the span.
        const double h3 = type != 0.0 ? t[5] : h2;
        double xH2 = length;
        if (type != 0.0)
            xH2 = t[6] >= 0.0 ? t[6] : length / 2.0;
        setNumber("basemat", p.SectionClass(1, 1), 0);
        setNumber("mat", p.materials.materialRow, 0);
        setNumber("TB_type", type, 0);
        setNumber("TB_B", t[2], QEL_Kaava::Exact);
        setNumber("TB_H1", h1, QEL_Kaava::Exact);
        setNumber("TB_H2", h2, QEL_Kaava::Exact);
        setNumber("TB_H3", h3, QEL_Kaava::Exact);
        setNumber("TB_x_for_H2", xH2, QEL_Kaava::Exact);
        setNumber("spacing", p.geometry.spacing, QEL_Kaava::Exact);
        double alfa1 = 0.0, alfa2 = 0.0;
        // With a middle height there is one slope on each side of it. For h1 = h2 = 400, h3 = 900,
        // a length of 10000 and the middle at 5000, alfa1 is about 5.71 and alfa2 about -5.71
        // degrees. A straight taper has one slope, and alfa2 is its opposite.
        if (type != 0.0) {
            const double x = t[6] > 0.0 ? t[6] : length / 2.0;
            alfa1 = slopeAngle(h3 - h1, x);
            alfa2 = slopeAngle(h2 - h3, length - x);
        } else {
            alfa1 = slopeAngle(h2 - h1, length);
            alfa2 = -alfa1;
        }
        setNumber("TB_alfa1", alfa1, QEL_Kaava::Exact);
        setNumber("TB_alfa2", alfa2, QEL_Kaava::Exact);
    } else if (family == 2 || family == 3 || family == 6) {
        const LaattaPalkkiVektori& slabs =
            family == 2 ? p.ribbedSlabs : (family == 3 ? p.boxedSlabs : p.semiBoxedSlabs);
        double ribWidth = 0.0, ribHeight = 0.0;
        slabs.GetDimensions(-1, nullptr, &ribWidth, nullptr, nullptr, &ribHeight, nullptr);
        setNumber("Bweb", ribWidth, QEL_Kaava::Exact);
        setNumber("Hweb", ribHeight, QEL_Kaava::Exact);
    } else {
        int f = 0, plies = 0;
        double b = 0.0, h = 0.0;
        // Mode 1 asks for the library's own dimensions: mode 0 could return the residual section
        // of the fire design, and mode 2 would add the gap between two plies to the width.
        p.CurrentSectionDimensions(&f, &b, &h, &plies, 1, -1.0, 0);
        setNumber("basemat", p.SectionClass(1, 1), 0);
        setNumber("mat", p.materials.materialRow, 0);
        setNumber("B", b, QEL_Kaava::Exact);
        setNumber("H", h, QEL_Kaava::Exact);
        setNumber("ply", plies, 0);
        setNumber("spacing", p.geometry.spacing, QEL_Kaava::Exact);
        setNumber("RectPlyGlued", p.coldSettings.plyBeamMode, 0);
    }

    QEL_Kaava& script = p.materials.Interpreter().Evaluator();
    // All 25 names are set in either case. Without script variables they become 0, so a rule
    // cannot read values left from an earlier section.
    const bool scriptValues = script.GetVariableCount() > 0;
    static const std::array<std::string, 25> profdbl = numberedNames("profdbl");
    for (const std::string& name : profdbl)
        setNumber(name, scriptValues ? script.GetVariableValue(name, 0.0) : 0.0, QEL_Kaava::Exact);
    const bool fireOn = p.fireSettings.situationActive != 0;
    static const std::array<std::string, 25> fireprofdbl = numberedNames("fireprofdbl");
    for (std::size_t i = 0; i < fireprofdbl.size(); ++i)
        setNumber(fireprofdbl[i], fireOn ? p.fireSectionReals[i] : 0.0, QEL_Kaava::Exact);

    setNumber("coldON", p.coldSettings.situationActive, 0);
    setNumber("fireON", p.fireSettings.situationActive, 0);
    setNumber("firemin", p.fire.fireReals[1], QEL_Kaava::Exact);
    const char* fireNames[] = {"fireleft",  "firetop",  "fireright",  "firebottom", "protnr",
                               "protleft", "prottop", "protright", "protbottom", "protgroup"};
    // The names stand in the order of fireInts from index 1: fireleft reads fireInts[1] and
    // protgroup fireInts[10]. Moving a name in the list changes which value a rule sees.
    for (int i = 0; i < 10; ++i)
        setNumber(fireNames[i], p.fire.fireInts[static_cast<std::size_t>(i + 1)], 0);
    setNumber("cuttings", p.notches.rowCount, 0);
    setNumber("holes", p.holes.rowCount, 0);
}

} // namespace

// Looks for the shear factor group only when the member has holes or notches, so a member without
// them needs no sheet. The result holds at most two lines, and an empty one means that nothing was
// found lacking.
std::vector<std::string> HolesSheetProblems(const QELPUU_data& p)
{
    std::vector<std::string> lines;
    const ReikaLaskenta& sheet = p.holesSheet;
    const std::string name = "holes00" + std::to_string(p.modelFileNumber) + ".dat";
    if (p.holes.rowCount > 0 && sheet.GetRowCount(301) < 1)
        lines.push_back("The member has holes, but the holes sheet " + name +
                        " is missing or has no shear factor of holes (group 301): the holes cannot be checked.");
    if (p.notches.rowCount > 0 && sheet.GetRowCount(701) < 1)
        lines.push_back("The member has notches, but the holes sheet " + name +
                        " is missing or has no shear factor of notches (group 701): the notches cannot be checked.");
    return lines;
}

// Clears both boxes and fills them anew in a fixed order: language file rules, holes sheet,
// placement rules, vibration. The return value counts the note lines only; the error count goes to
// errorCount. Both info and errorCount may be null.
int CollectDesignRuleMessages(QELPUU_data& p, MessageSink& errors, MessageSink& notesBox, MessageSink* info,
                              int* errorCount)
{
    errors.Clear();
    notesBox.Clear();
    int errorLines = 0, noteLines = 0;
    auto error = [&](const std::string& line) {
        errors.AddLine(line);
        ++errorLines;
    };
    auto note = [&](const std::string& line) {
        notesBox.AddLine(line);
        ++noteLines;
    };

    const KieliSanasto& texts = p.vocabulary;
    const int rules = texts.GetRowCount(1071);
    if (rules > 0) {
        setDesignRuleVariables(p);
        // A rule that names what the design does not set for the rules, or
        // is longer than a formula may be, would quietly count as off: the
        // design run notes it as a bad row of the language file, as the
        // start-up check refuses it.
        static thread_local QEL_Kaava known = [] {
            // The name list is built once for each thread and then reused, which keeps it out of
            // the cost of every call.
            QEL_Kaava k;
            k.SetKnownNames(sheetinputs::DesignRuleNames());
            return k;
        }();
        const std::string languageFile = datareads::Watching()
                                             ? textfile::findInFolder(p.DataFolder(), "lang001.dat")
                                             : std::string();
        for (int j = 1; j <= rules; ++j) {
            // An empty path means that no one is watching the data reads, or that the file was not
            // found; the formula check is then skipped, but the rule below is still calculated.
            if (!languageFile.empty()) {
                const std::string problem = FormulaProblem(known, texts.GetText(1071, j));
                if (!problem.empty())
                    datareads::NoteBadRow(languageFile, 1071, j, problem.c_str());
            }
            const double value = p.sectionVariables.Calculate(texts.GetText(1071, j));
            // The fraction is dropped before the comparison: 0.9 is off, 998.7 is a note and 999.4
            // an error. Negative values and values from 1000 up give no message. Formula and text
            // share the row number j.
            const double v = std::trunc(value);
            if (v > 0.0 && v < 999.0)
                note(texts.GetText(1061, j));
            else if (v == 999.0)
                error(texts.GetText(1061, j));
        }
    }

    double setting = 0.0;
    for (const std::string& line : HolesSheetProblems(p))
        error(line);
    if (p.Setting(setting::PlacementRules, setting) && setting > 0.0) {
        CSVTiedosto messages;
        // The messages go to a local table, so each rule set hands over only its own rows: holes
        // from group 1 here, notches from group 11 below. Every row counts as an error.
        p.DesignChecks().HolePlacementRules(p, &messages, 2, nullptr);
        for (int r = 1; r <= messages.GetRowCount(1); ++r)
            error(messages.GetRow(1, r));
    }
    if (p.Setting(setting::NotchRulesOrVibrationCheck, setting) && setting > 0.0) {
        CSVTiedosto messages;
        p.DesignChecks().CuttingPlacementRules(p, &messages, 2, nullptr);
        for (int r = 1; r <= messages.GetRowCount(11); ++r)
            error(messages.GetRow(11, r));
    }
    // The vibration lines follow the switches under which the design run
    // checks vibration: serviceability design and the vibration check of the
    // normal design settings, both on.
    if (p.coldSettings.slsDesign == 1 && p.coldSettings.vibrationCheckOn == 1) {
        // The check runs before p.notes is read, as its lines are taken from there: group 105 goes
        // to the error box and group 106 to the notes.
        p.DesignChecks().VibrationCheck(p, nullptr);
        for (int r = 1; r <= p.notes.GetRowCount(105); ++r)
            error(p.notes.GetRow(105, r));
        for (int r = 1; r <= p.notes.GetRowCount(106); ++r)
            note(p.notes.GetRow(106, r));
    }

    if (info && texts.GetRowCount(1082) > 0) {
        // The formula gives a row number of group 1081, with the fraction dropped: 2.8 picks row
        // 2. Zero, a negative number or one past the last row shows no file.
        const int k = static_cast<int>(std::trunc(p.sectionVariables.Calculate(texts.GetText(1082, 1))));
        if (k > 0 && k <= texts.GetRowCount(1081)) {
            const std::string path = p.DataFileToRead(Trim(texts.GetText(1081, k)));
            // The file already shown is not loaded again. fileText changes only after a successful
            // load, so a file that could not be read is tried again at the next call.
            if (!path.empty() && path != p.fileText && info->LoadFile(path))
                p.fileText = path;
        }
    }
    if (errorCount)
        *errorCount = errorLines;
    return noteLines;
}
