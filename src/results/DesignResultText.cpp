/*
 * Writes the result text of a member design into a text section: heading and total, design basis,
 * check lines, and in the detailed format the load-combination appendix and the internal forces.
 * One DesignText object carries the run: it reads settings and switches, calculates the result
 * tables that are still empty, runs the placement rules, forms the total and then prints block by
 * block. The blocks share its switches, the marks taken from the total and the appendix that the
 * check lines fill as they are printed. The order in Run therefore matters, since later blocks
 * read what earlier steps set. The outer functions wrap this run and gate it by design-code
 * version.
 */
#include "DesignResultText.h"

#include "CheckDispatch.h"
#include "CheckNames.h"
#include "DesignRun.h"
#include "DesignTotal.h"
#include "DesignTree.h"
#include "HeadlessRun.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "Qelkaava.h"
#include "Qellukuvektori.h"
#include "ResultSections.h"
#include "TextSection.h"
#include "ValueRanges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Decimals of a data-driven number are kept to 0..10; 998 and above mean
// "no value, the label alone".
constexpr int NoValueDecimals = 998;
// Upper bound for the precision handed to the number format, which comes from data and could
// otherwise be negative or very large.
constexpr int MaxDecimals = 10;
// Support positions closer than this are the same position [mm].
constexpr double PositionTolerance = valuerange::SamePosition;

// Reads a numbered setting as an integer, cutting decimals towards zero, so 1.9 gives 1. A value
// that is not finite gives the fallback, because converting it to int would be undefined.
int Setting(const QELPUU_data& p, int number, double fallback)
{
    const double v = SettingValue(p.settings, SettingWithDefault(number, fallback));
    return std::isfinite(v) ? static_cast<int>(std::trunc(v)) : static_cast<int>(fallback);
}

// The families treated as slabs: they print no system factor and no lateral buckling data.
bool IsSlab(int family)
{
    return family == 2 || family == 3 || family == 6;
}

// Group and index of a limit id 1..40: group 1 for 1..10, 2 for 11..20, ...
bool LimitGroup(int k, int& g, int& i)
{
    // Ids outside 1..40 leave g and i untouched, so callers skip the row on false. Id 25 gives
    // group 3 and index 5; id 10 still belongs to group 1, with index 10, because of the k - 1.
    if (k < 1 || k > 40)
        return false;
    g = (k - 1) / 10 + 1;
    i = k - 10 * (g - 1);
    return true;
}

// State of one result text. It holds references to the section and the project, so both must
// outlive it, and its members are filled step by step by Run; a block method called before Prepare
// would work with the defaults below.
struct DesignText {
    TextSection& out;
    QELPUU_data& p;
    CSVTiedosto* messages;
    const MitoitusAsetukset& s;
    const KieliSanasto& v;
    const int format;
    bool U = true;
    bool D = true;
    bool vibrationOn = false;
    int P15 = 1, P62 = 0, P141 = 1, P142 = 0, P143 = 0, P144 = 1, P204 = 0, P209 = 0;
    PrintCheckContext context;
    DesignTotal total;
    Qellukuvektori listed{20, 20};
    std::vector<std::string> appendix;
    bool holeRulesFailed = false;
    bool cuttingRulesFailed = false;
    bool showLocations = false;
    // Why nothing was designed (neither situation on); "" when something was.
    std::string nothingDesigned;
    // Why this situation's checks judged nothing while another situation is
    // designed; "" otherwise.
    std::string nothingJudgedHere;

    // The settings are bound once, by the project's design situation at construction: 2 takes the
    // fire settings, any other value the cold ones. A later change of the situation does not reach
    // this object.
    DesignText(TextSection& section, QELPUU_data& project, CSVTiedosto* file)
        : out(section), p(project), messages(file),
          s(project.designSituation == 2 ? project.fireSettings : project.coldSettings), v(project.vocabulary),
          format(project.resultFileFormat)
    {
    }

    const std::string& Print(int group, int row) const { return v.GetPrintText(group, row); }
    void Add(std::string line) { out.AddLine(std::move(line)); }
    void Separator() { Add(Print(101, 2)); }
    bool Detailed() const { return format == 1; }
    // Group, ordinal and duration of the combination are printed in the detailed format with
    // setting 204 on; otherwise a check line carries the duration alone. The appendix depends on
    // the same condition.
    bool Columns() const { return P204 > 0 && format == 1; }

    int Run();
    void Prepare();
    void MissingResults();
    void DesignBasis();
    void AllowedDeflections();
    void Buckling();
    void LateralBuckling();
    void VibrationParameters();
    void CheckBlock();
    void ClipLine();
    void CheckLines(const Qelvektori& table, bool locationRows);
    std::string LocationText(int tag, double x) const;
    std::string DurationText(int c) const;
    void AppendixEntry(const std::string& heading, int c);
    void BearingLines();
    void BearingSheetLines(const Qelalkio& row);
    void DeflectionLinesDetailed();
    void DeflectionLinesGoverning();
    void VibrationLines();
    void ConditionalNotes(double value);
    void PlacementRules();
    void LocationLines();
    void Appendix();
    void InternalForces();
};

// Clears the section and sets the switches and print context that the blocks rely on, so it must
// run first.
void DesignText::Prepare()
{
    out.Clear();
    P15 = Setting(p, 15, 1);
    P62 = Setting(p, 62, 0);
    P141 = Setting(p, 141, 1);
    P142 = Setting(p, 142, 0);
    P143 = Setting(p, 143, 0);
    P144 = Setting(p, 144, 1);
    P204 = Setting(p, 204, 0);
    P209 = Setting(p, 209, 0);
    // The parts that count are those of the design run, so that the tree,
    // the searches and this text agree on pass or fail.
    const DesignTotalSwitches switches = SwitchesOf(s);
    U = switches.ultimate;
    // U opens the strength, buckling and bearing output, D the deflection output. Run may still
    // turn both off.
    D = switches.deflection;
    // A member type without a vibration check (a column) keeps the switch of
    // the settings but has nothing of it to report.
    vibrationOn = switches.vibration && P15 >= 0;
    context.vocabulary = &v;
    context.family = p.sectionFamily;
    context.holeCheckName = p.holesSheet.GetRow(330, 3);
    // The defaults Nx to Mz stay unless the vocabulary has its own names, which it holds in rows 1
    // to 6.
    if (v.GetPrintRowCount(1012) > 0)
        for (int i = 0; i < 6; ++i)
            context.forceNames[i] = Print(1012, i + 1);
}

// Calculates tables that have no rows, so that a text can be written without a full design run
// before it. A table that already has rows is taken as it stands, so whoever changes the input has
// to clear it first.
void DesignText::MissingResults()
{
    if (p.smallResults1.rowCount == 0)
        CalcSupportChecks(p, p.smallResults1, 1);
    if (p.smallResults2.rowCount == 0)
        CalcBearingChecks(p, p.smallResults2);
    if (p.displacementResults.rowCount == 0)
        CalcDeflectionChecks(p, -1, p.displacementResults);
    // The check is a service that may be absent; without it the table stays empty and no vibration
    // lines appear.
    if (vibrationOn && p.vibrationResults.rowCount == 0 && p.DesignChecks().VibrationCheck)
        p.DesignChecks().VibrationCheck(p, &p.vibrationResults);
    // The location table is filled in the same pass, so it is the emptiness of the member table
    // that decides for both. Each combination of the ultimate design type adds its rows.
    if (p.stressResults.rowCount == 0) {
        const KuormaYhdVektori& combinations = p.workingLoads.combinations;
        const int n = combinations.CountCombinations(-1);
        for (int m = 0; m < n; ++m) {
            // A combination without a header row has a negative index and is passed over, since
            // its design type cannot be read.
            const int header = combinations.HeaderRow(m);
            if (header >= 0 && combinations.GetInt(header, CombinationInt::DesignType) == DesignUltimate)
                CalcMemberChecks(p, m, p.stressResults, &p.holeStressResults);
        }
    }
}

// Produces the whole text and returns the pass answer of the total. The tables are completed
// before the total is formed, and the total before the first check line, because the lines depend
// on the marks it sets.
int DesignText::Run()
{
    Prepare();
    // With neither situation on nothing was designed, whatever the tables
    // hold: no check runs or is listed.
    nothingDesigned =
        NothingDesignedReason(p, p.coldSettings.situationActive == 1, p.fireSettings.situationActive == 1);
    // This copy collects whichever reason takes the result away, while nothingDesigned keeps the
    // first one for the internal-forces block.
    std::string nothing = nothingDesigned;
    if (nothing.empty())
        MissingResults();
    else
        U = D = vibrationOn = false;
    // The placement rules run before the total so that a broken rule makes
    // it 999.0; their messages are listed in the check block.
    if (messages) {
        const DesignCheckServices& checks = p.DesignChecks();
        if (p.holes.rowCount > 0 && checks.HolePlacementRules)
            checks.HolePlacementRules(p, messages, 2, nullptr);
        if (p.notches.rowCount > 0 && checks.CuttingPlacementRules)
            checks.CuttingPlacementRules(p, messages, 2, nullptr);
        // The rules write into the caller's message file, holes into group 1 and cuttings into
        // group 11, and a row there counts as a broken rule. Without a message file the rules do
        // not run and both flags stay false.
        holeRulesFailed = messages->GetRowCount(1) > 0;
        cuttingRulesFailed = messages->GetRowCount(11) > 0;
    }
    total = FormDesignTotal(p, SwitchesOf(s), holeRulesFailed || cuttingRulesFailed);
    // A situation whose checks judged nothing has no result where no other
    // situation is designed; beside one that is, it adds nothing.
    if (!total.nothingJudged.empty() && total.total != NoResultTotal) {
        // For the fire text the other situation is the cold one, which needs its active flag
        // alone. For the normal text the other is fire, which must be active and also available
        // for this project.
        const bool fire = p.resultTextSituation == 2;
        const bool otherDesigned = fire ? p.coldSettings.situationActive == 1
                                        : p.fireSettings.situationActive == 1 && FireDesignAvailable(p) != 0;
        if (otherDesigned)
            nothingJudgedHere = total.nothingJudged;
        else
            nothing = total.nothingJudged;
    }
    // An error line of the design rules leaves the member without a result,
    // as the design run judges it once its situations are designed: on the
    // member in its normal situation, whose text this is.
    if (nothing.empty() && total.total != NoResultTotal && p.resultTextSituation != 2)
        nothing = DesignRuleErrorReason(p);
    // A reason found above overrides whatever total was formed, so the total line, the reason line
    // and the returned answer agree.
    if (!nothing.empty()) {
        total.total = NoResultTotal;
        total.noResult = true;
        total.reason = std::move(nothing);
    }
    // Copied before CheckBlock, because the marks decide whether rows of codes 12 and 13 are
    // printed.
    context.tensionMark = total.tensionMark;
    context.compressionMark = total.compressionMark;

    std::string header;
    p.PrintoutHeaderText(2, 1, &header);
    Add(header);
    Add(Print(141, 1));
    Separator();
    Add(Print(142, 1) + "\t" + Print(141, 2));
    // Reserves the place of the total and remembers its index. The line is completed at the end of
    // Run.
    const int totalLine = out.AddLine(Print(142, 2));
    // At most one explanation is printed, the burnt-through section first, then a missing result,
    // then a situation that judged nothing beside one that is designed.
    if (total.burntThrough)
        Add(BurntThroughSentence(p, true));
    else if (total.total == NoResultTotal && !total.reason.empty())
        Add("No result: " + total.reason + ".");
    else if (!nothingJudgedHere.empty())
        Add("In this design situation " + nothingJudgedHere + ".");
    Separator();

    // Formats 1 and 2 get the basis and the checks, and format 1 alone the appendix and the
    // forces. Any other format ends after the total.
    if (format == 1 || format == 2) {
        DesignBasis();
        CheckBlock();
    }
    // The appendix follows CheckBlock because the check lines gather its entries.
    if (format == 1) {
        Appendix();
        InternalForces();
    }
    // A section burnt through has no meaningful percentage, so its line carries a text where other
    // results show one, as in 87.5 %.
    if (total.burntThrough)
        out.ReplaceLine(totalLine, Print(142, 2) + "\t" + Print(363, 3));
    else
        out.ReplaceLine(totalLine, Format("%s\t%.1f %%", Print(142, 2).c_str(), total.total));
    return total.Pass();
}

// Prints the assumptions behind the checks. Parts whose switch is off are left out, so the basis
// matches the checks that follow.
void DesignText::DesignBasis()
{
    Add(Print(141, 3));
    const double f = p.materials.GetSystemFactor();
    // A factor of exactly 1.0 changes nothing and is not mentioned.
    if (std::isfinite(f) && f != 1.0 && !IsSlab(p.sectionFamily))
        Add(Format("%s\t%.2f", Print(141, 4).c_str(), f));
    if (D)
        AllowedDeflections();
    if (v.GetPrintRowCount(242) > 0 && D) {
        Add(Format("%s\t%.2f", Print(242, 1).c_str(), s.cantileverFactor1));
        Add(Format("%s\t%.2f", Print(242, 2).c_str(), s.cantileverFactor2));
        // The pre-camber is reported for a simple single span alone, and only if it is not zero.
        if (p.geometry.IsSimpleSingleSpan() && s.preCamber != 0.0) {
            Add(Format("%s\t%.2f mm", Print(242, 3).c_str(), s.preCamber));
            Add(Print(242, 4));
        }
    }
    // The group of source texts depends on the design situation.
    const int sources = SituationPrintGroup(p, 1021);
    for (int r = 1; r <= v.GetPrintRowCount(sources); ++r)
        Add(Print(sources, r));
    Buckling();
    LateralBuckling();
    if (P62 >= 1 && p.functionsSheet.GetRowCount(501) > 0 && D)
        Add(p.functionsSheet.GetRow(501, 1) + "\t" + Format("%.2f", p.functionsSheetFactor1) + " " +
            p.functionsSheet.GetRow(501, 2));
    // Tests the setting itself and not vibrationOn, which is also false when nothing was designed.
    // A member type with a negative setting 15 gets no remark about a vibration check it does not
    // have.
    if (s.vibrationCheckOn == 0 && P15 >= 0)
        Add(Print(141, 22));
    Separator();
    if (vibrationOn)
        VibrationParameters();
}

void DesignText::AllowedDeflections()
{
    const Qelvektori& limits = s.allowedDeflections;
    for (int row = 0; row < limits.rowCount; ++row) {
        int g = 0, i = 0;
        if (!LimitGroup(limits.GetInt(row, AllowedDeflectionInt::Kind), g, i))
            continue;
        const double r = limits.GetReal(row, AllowedDeflectionReal::Relative);
        const double a = limits.GetReal(row, AllowedDeflectionReal::Absolute);
        // Written as negated comparisons so that a limit that is not a number counts as not given.
        // A row with neither limit prints nothing.
        if (!(r > 0.0) && !(a > 0.0))
            continue;
        // The limit starts at its column: no blank before its first word.
        std::string limit;
        // With a relative limit of 300 and an absolute one of 20 the text becomes L/300, the
        // joining word and 20.00 mm. With the absolute one alone it is 20.00 mm, without the
        // leading blank.
        if (r > 0.0)
            limit = Format("L/%.0f", r);
        if (r > 0.0 && a > 0.0)
            limit += " " + Print(141, 5);
        if (a > 0.0)
            limit += Format(limit.empty() ? "%.2f mm" : " %.2f mm", a);
        std::string line = Print(146, i) + "\t" + limit + "\t" + Print(147, g);
        Add(line);
    }
}

// States the buckling lengths used. Families other than 0 and 1 get the remark for a check that is
// off, whatever the setting says.
void DesignText::Buckling()
{
    if (!U)
        return;
    if (s.bucklingCheck == 0 || (p.sectionFamily != 0 && p.sectionFamily != 1)) {
        Add(Print(211, 1));
        return;
    }
    // One line for each axis: the off remark, a factor of the length L when the mode is 1, or else
    // a fixed length in millimetres.
    auto direction = [&](int row, int on, int lengthMode, double factor, double length, int offRow) {
        if (on == 0)
            Add(Print(211, offRow));
        else if (lengthMode == 1)
            Add(Format("%s\t Lc = %.2f*L", Print(141, row).c_str(), factor));
        else
            Add(Format("%s\t Lc = %.2f mm", Print(141, row).c_str(), length));
    };
    direction(6, s.yBucklingOn, s.yBucklingLengthMode, s.yBucklingFactor, s.yBucklingLength, 2);
    direction(7, s.zBucklingOn, s.zBucklingLengthMode, s.zBucklingFactor, s.zBucklingLength, 3);
}

// States the restraint distances above and below and the load position. Slab families get the off
// remark even if the check is switched on.
void DesignText::LateralBuckling()
{
    if (!U)
        return;
    if (s.lateralBucklingCheck == 0 || IsSlab(p.sectionFamily)) {
        Add(Print(211, 4));
        return;
    }
    Add(Print(141, 8));
    // A positive distance is a length in millimetres. Other values are compared with named markers
    // that pick a sentence; a value that matches none prints nothing.
    auto distance = [&](double d, int given, int spans, int lateral, int whole) {
        if (d > 0.0)
            Add(Format("%s %.2f mm", Print(141, given).c_str(), d));
        else if (d == LtbDistanceSpans)
            Add(Print(141, spans));
        else if (d == LtbDistanceLateralSupports)
            Add(Print(141, lateral));
        else if (d == LtbDistanceFullySupported)
            Add(Print(141, whole));
    };
    distance(s.ltbDistanceAbove, 9, 11, 15, 16);
    distance(s.ltbDistanceBelow, 12, 14, 17, 18);
    // With both edges held along the whole length the load position and the remarks below are left
    // out.
    if (s.ltbDistanceAbove == LtbDistanceFullySupported && s.ltbDistanceBelow == LtbDistanceFullySupported)
        return;
    const int k = s.loadPosition;
    const int f = p.sectionFamily;
    // The load position counts from 0 and the text rows from 1; a negative one prints nothing. The
    // four flags name different families, so at most one line is added.
    if (k >= 0) {
        const bool shown[] = {P141 > 0 && f == 1, P142 > 0 && f == 0, P143 > 0 && f == 4, P144 > 0 && f == 5};
        for (bool b : shown)
            if (b)
                Add(Print(140, k + 1));
    }
    if (v.GetPrintRowCount(141) > 18) {
        Add(Print(141, 19));
        if (total.weakBendingMark) {
            Add(Print(141, 20));
            Add(Print(141, 21));
        }
    }
}

// Lists the inputs of the vibration sheet with their notes. Visibility, label, choice text and
// suffix of parameter i stand in row i of separate groups, and a group too short for i falls back
// to a default.
void DesignText::VibrationParameters()
{
    VarahtelyLaskenta& sheet = p.vibrationSheet;
    Add(v.GetPrintRowCount(157) > 0 ? Print(157, 1) : std::string("VIBRATION DESIGN PARAMETERS:"));
    const int n = sheet.ParameterCount();
    const int c102 = p.notes.GetRowCount(102);
    const int c104 = p.notes.GetRowCount(104);
    auto leadingInt = [](const std::string& text) { return std::atoi(text.c_str()); };
    for (int i = 1; i <= n; ++i) {
        // Notes tied to this parameter go in before its line. The tie is the leading number in
        // group 104, which is used here only if that group covers all notes. They are added before
        // the visibility tests, so a hidden parameter still prints its notes.
        if (c102 > 0 && c104 >= c102)
            for (int j = 1; j <= c102; ++j)
                if (leadingInt(p.notes.GetRow(104, j)) == i)
                    Add(p.notes.GetRow(102, j));
        const int familyGroup = 401 + p.sectionFamily;
        bool shown = true;
        // The family's condition must give 1 after decimals are cut: 1.7 shows the parameter, 0.9
        // and 2 hide it, and so does a result that is not finite.
        if (sheet.GetRowCount(familyGroup) >= i) {
            const double value = sheet.EvaluateSheetLine(familyGroup, i);
            if (!std::isfinite(value) || static_cast<long long>(std::trunc(value)) != 1)
                shown = false;
        }
        if (sheet.GetRowCount(42) >= i && leadingInt(sheet.GetRow(42, i)) == 0)
            shown = false;
        if (!shown)
            continue;
        const int kind = sheet.GetRowCount(21) >= i ? leadingInt(sheet.GetRow(21, i)) : 1;
        std::string value;
        sheet.VariableValueText(sheet.GetRow(1, i), value);
        // Kind 21 stores the number of a choice, so a value of 2 is replaced by row 2 of the
        // parameter's own choice group. A number outside that group is printed as it is.
        if (kind == 21) {
            const int choice = leadingInt(value);
            if (choice >= 1 && choice <= sheet.GetRowCount(100 + i))
                value = sheet.GetRow(100 + i, choice);
        }
        // The label in group 43 takes precedence over the one in group 41.
        std::string line = sheet.GetRowCount(43) >= i ? sheet.GetRow(43, i) : sheet.GetRow(41, i);
        line += "\t" + value;
        if (sheet.GetRowCount(44) >= i)
            line += sheet.GetRow(44, i);
        Add(line);
    }
    // Notes not tied to a positive parameter number follow after the list, then the general notes
    // of group 101.
    for (int j = 1; j <= c102; ++j)
        if (j > c104 || leadingInt(p.notes.GetRow(104, j)) <= 0)
            Add(p.notes.GetRow(102, j));
    for (int r = 1; r <= p.notes.GetRowCount(101); ++r)
        Add(p.notes.GetRow(101, r));
    Separator();
}

// Prints the check table under one column heading. The line methods called here test their own
// conditions, so a part that is off adds no lines.
void DesignText::CheckBlock()
{
    Add(Print(153, 1));
    Add(Print(153, 2) + "\t" + Print(153, 3) + "\t" + Print(153, 4) + "\t" + Print(153, 5) + "\t" + Print(153, 6));
    ClipLine();
    if (U)
        CheckLines(p.stressResults, false);
    BearingLines();
    if (D) {
        // The detailed format lists each deflection row, the shorter one the worst row of each
        // limit.
        if (format == 1)
            DeflectionLinesDetailed();
        else
            DeflectionLinesGoverning();
    }
    VibrationLines();
    ConditionalNotes(1.0);
    // Must come before the test below, since it sets showLocations. Locations are therefore left
    // out when a placement rule is broken.
    PlacementRules();
    if (showLocations && U && p.holeStressResults.rowCount > 0) {
        LocationLines();
        // The same note table serves both places: notes whose formula gives 1 follow the member
        // checks, those giving 2 the location checks.
        ConditionalNotes(2.0);
    }
}

void DesignText::ClipLine()
{
    if (p.additionalParts.CountKind(LisaOsatVektori::Clip) == 0 || p.sectionFamily != 0 || !U)
        return;
    double r6 = 0.0, r7 = 0.0, x1 = 0.0;
    // The call answers the highest utilisation and fills the other three values, which belong to
    // the printed line.
    double u = p.additionalParts.MaxValue(LisaOsatVektori::Clip, &r6, &r7, &x1);
    // Without a positive utilisation the line is still printed, with zeros in place of whatever
    // the call left in the variables.
    if (!(u > 0.0))
        u = r6 = r7 = x1 = 0.0;
    Add(Format("%s\t%.2f kN\t%.2f kN\t%.1f %%\t%.0f mm", Print(154, 16).c_str(), r7, r6, u, x1));
}

// The thousands of the tag choose the word and the remainder is the number: 2003 prints the word
// of row 5 and 3. Tags below 1000 also show the position x; from 4000 on the text is empty.
std::string DesignText::LocationText(int tag, double x) const
{
    if (tag < 1000)
        return Format("%s %d (%.0f)", Print(158, 3).c_str(), tag, x);
    if (tag < 2000)
        return Format("%s %d", Print(158, 4).c_str(), tag - 1000);
    if (tag < 3000)
        return Format("%s %d", Print(158, 5).c_str(), tag - 2000);
    if (tag < 4000)
        return Format("%s %d", Print(158, 6).c_str(), tag - 3000);
    return std::string();
}

std::string DesignText::DurationText(int c) const
{
    // The duration class of the combination is the row of its name in group 1 of the material
    // table.
    const int d = p.DurationClassOfCase(p.designCodeVersion, c, -1);
    return p.materials.Table().GetRow(1, d);
}

void DesignText::AppendixEntry(const std::string& heading, int c)
{
    // A negative answer from Add ends the entry here, so heading and formula are stored as a pair
    // or not at all. The same list serves the check, bearing and deflection lines.
    if (listed.Add(c) < 0)
        return;
    std::string formula;
    p.workingLoads.CombinationFormula(c, &formula, 0);
    appendix.push_back(heading);
    appendix.push_back(formula);
}

// Prints the rows of the member or location table that PrintCheckRowLine accepts and adds the
// combination columns. Both tables share one layout of 5 integers and 15 reals, which is why one
// method can serve them.
void DesignText::CheckLines(const Qelvektori& table, bool locationRows)
{
    const KuormaYhdVektori& combinations = p.workingLoads.combinations;
    for (int r = 0; r < table.rowCount; ++r) {
        // The cells are copied into plain arrays because the row printer takes pointers; their
        // sizes must cover the indexes it reads.
        std::array<int, 5> ints{};
        std::array<double, 15> reals{};
        for (int i = 0; i < 5; ++i)
            ints[static_cast<std::size_t>(i)] = table.GetInt(r, i);
        for (int i = 0; i < 15; ++i)
            reals[static_cast<std::size_t>(i)] = table.GetReal(r, i);
        const std::string where = locationRows ? LocationText(ints[CheckInt::Location], reals[1]) : std::string();
        const PrintCheckLine line = PrintCheckRowLine(context, ints.data(), reals.data(), locationRows, where);
        if (!line.shown)
            continue;
        std::string text = line.text;
        const int c = ints[CheckInt::Combination];
        // Combinations are shown by their group counted from 1.
        const int group = ints[CheckInt::Group] + 1;
        const int ordinal = combinations.OrdinalInGroup(c);
        const std::string duration = line.combinationColumns ? DurationText(c) : std::string();
        // A line without combination columns gets no duration and no appendix entry. For the
        // others a stored group 0 with ordinal 3 is shown as 1/3, followed by the duration.
        if (line.combinationColumns) {
            if (Columns())
                text += Format("\t%s %d/%d, %s", Print(156, 1).c_str(), group, ordinal, duration.c_str());
            else
                text += "\t" + duration;
        }
        Add(text);
        if (!line.detail.empty())
            Add(line.detail);
        if (line.combinationColumns && Columns())
            AppendixEntry(Format("%s %d/%d  (%s):", Print(156, 2).c_str(), group, ordinal, duration.c_str()), c);
    }
}

// Prints one line for each bearing row with a usable result, and in the detailed format the lines
// of the bearing sheet below it.
void DesignText::BearingLines()
{
    if (p.pitchLimitFlag != 1 || P209 == 0 || !U)
        return;
    const KuormaYhdVektori& combinations = p.workingLoads.combinations;
    const BearingTulosVektori& rows = p.bearingResults;
    for (int r = 0; r < rows.rowCount; ++r) {
        const int support = rows.GetInt(r, BearingInt::Support);
        const int c = rows.GetInt(r, BearingInt::Combination);
        const int header = combinations.HeaderRow(c);
        // A combination without a header counts as group 0 and is shown as group 1.
        const int group = (header >= 0 ? combinations.GetInt(header, CombinationInt::Group) : 0) + 1;
        const int ordinal = combinations.OrdinalInGroup(c);
        // The position of the support-th support of the member.
        double x = 0.0;
        // Supports are counted in table order from 1, and n grows on support rows alone because
        // the type is tested first. If the number is not found, x stays 0.
        for (int g = 0, n = 0; g < p.geometry.rowCount; ++g)
            if (p.geometry.GetInt(g, GeometryInt::Type) == RakenneVektori::Support && ++n == support) {
                x = p.geometry.GetReal(g, GeometryReal::X);
                break;
            }
        const double u = rows.GetReal(r, BearingReal::Utilisation);
        const double capacity = rows.GetReal(r, BearingReal::Capacity);
        const double length = rows.GetReal(r, BearingReal::Required);
        std::string line = Format("%s %d", Print(154, 12).c_str(), support);
        bool withCombination = false;
        // Without a length the row is a force check. Utilisation is in percent and capacity in
        // newtons, so 80 % of 50000 N gives 80 * 50000 * 0.00001 = 40.00 kN against 50.00 kN.
        if (u >= 0.0 && length == 0.0) {
            line += Format("\t%.2f kN\t%.2f kN\t%.1f %%\t%.0f mm", u * capacity * 0.00001, capacity * 0.001, u, x);
            withCombination = true;
        } else if (u > 0.0 && length > 0.0) {
            // With a length the row compares lengths, and the first one is worked back from the
            // utilisation: 90 mm at 75 % gives 120.00 mm. The condition u > 0 keeps the division
            // valid. No combination is printed for such a row.
            line += Format("\t%.2f mm\t%.2f mm\t%.1f %%\t%.0f mm", 100.0 * length / u, length, u, x);
        } else if (u < 0.0 && length == 0.0) {
            // A negative utilisation marks a row without an answer, so question marks take the
            // place of the numbers while the position is kept.
            line += Format("\t?\t?\t?\t%.0f mm", x);
        } else {
            // What remains, such as a length with utilisation 0, has nothing to print.
            continue;
        }
        const std::string duration = withCombination ? DurationText(c) : std::string();
        if (withCombination) {
            if (Columns())
                line += Format("\t%s %d/%d, %s", Print(156, 1).c_str(), group, ordinal, duration.c_str());
            else
                line += "\t" + duration;
        }
        Add(line);
        if (format != 1)
            continue;
        BearingSheetLines(*rows.Row(r));
        // The format is known to be 1 here, so setting 204 alone decides.
        if (withCombination && P204 > 0)
            AppendixEntry(Format("%s %d/%d  (%s):", Print(156, 2).c_str(), group, ordinal, duration.c_str()), c);
    }
}

void DesignText::BearingSheetLines(const Qelalkio& row)
{
    for (std::string& line : BearingAnswerLines(p, row.reals))
        Add(std::move(line));
}

// Prints a line for each deflection row that belongs to a known limit and to the member's own
// spans, naming the span or the cantilever it lies in.
void DesignText::DeflectionLinesDetailed()
{
    const RakenneVektori& g = p.geometry;
    // An end without a support within the tolerance is a cantilever, and the first or last span is
    // then named as such.
    const bool startCantilever = g.FindAt(RakenneVektori::Support, 0.0, PositionTolerance) < 0;
    const bool endCantilever = g.FindAt(RakenneVektori::Support, g.spanLength, PositionTolerance) < 0;
    const int n = g.SpanCount();
    const KuormaYhdVektori& combinations = p.workingLoads.combinations;
    const SiirtymaTulosVektori& rows = p.displacementResults;
    for (int r = 0; r < rows.rowCount; ++r) {
        const int span = rows.GetInt(r, DeflectionInt::Span);
        int id = rows.GetInt(r, DeflectionInt::Limit);
        // Ids 101..140 are the limits 1..40 for the cross direction. Id 112 becomes 12, thus group
        // 2 and index 2, and its text comes from row 12 of group 148 because cross rows stand 10
        // further down.
        const bool cross = id >= 101 && id <= 140;
        if (cross)
            id -= 100;
        int group = 0, i = 0;
        if (!LimitGroup(id, group, i) || !rows.OfMemberSpans(r, n))
            continue;
        const double u = rows.GetReal(r, DeflectionReal::Utilisation);
        // The stored sign is turned for the ordinary rows and kept for cross rows.
        const double w = cross ? rows.GetReal(r, DeflectionReal::Deflection) : -rows.GetReal(r, DeflectionReal::Deflection);
        // The allowed value is not stored but worked back: 12 mm at 60 % gives 12 * 100 / 60 =
        // 20.0 mm. With utilisation 0 this is impossible, and dashes are printed.
        const double allowed = u > 0.0 ? std::fabs(w) * 100.0 / u : 0.0;
        // A cantilever at the start takes span 1, so the spans after it are renumbered and span 2
        // is shown as 1.
        std::string spanText;
        if (startCantilever && span == 1)
            spanText = Print(156, 5);
        else if (endCantilever && span == n)
            spanText = Print(156, 6);
        else
            spanText = Format("%s %d", Print(156, 4).c_str(), startCantilever ? span - 1 : span);
        std::string line = spanText + ", " + Print(148, i + (cross ? 10 : 0));
        line += Format("\t%.1f mm", w);
        line += allowed > 0.0 ? Format("\t%.1f mm", allowed) : std::string("\t-- mm");
        line += allowed > 0.0 ? Format("\t%.1f %%", u) : std::string("\t-- %");
        line += Format("\t%.0f mm", rows.GetReal(r, DeflectionReal::X));
        const int c = rows.GetInt(r, DeflectionInt::Combination);
        const int shownGroup = rows.GetInt(r, DeflectionInt::Group) + 1;
        const int ordinal = combinations.OrdinalInGroup(c);
        if (P204 > 0)
            line += Format("\t%s %d/%d %s", Print(156, 1).c_str(), shownGroup, ordinal, Print(149, group).c_str());
        else
            line += "\t" + Print(149, group);
        Add(line);
        if (P204 > 0)
            AppendixEntry(Format("%s %d/%d  %s:", Print(156, 2).c_str(), shownGroup, ordinal, Print(149, group).c_str()),
                          c);
    }
}

// Finds the governing row for each allowed deflection and prints it without its combination. Rows
// are matched by the raw id 1..40, so cross rows, with ids from 101, do not take part.
void DesignText::DeflectionLinesGoverning()
{
    const Qelvektori& limits = s.allowedDeflections;
    const SiirtymaTulosVektori& rows = p.displacementResults;
    const int spans = p.geometry.SpanCount();
    for (int l = 0; l < limits.rowCount; ++l) {
        const int k = limits.GetInt(l, AllowedDeflectionInt::Kind);
        int group = 0, i = 0;
        if (!LimitGroup(k, group, i))
            continue;
        int best = -1;
        double bestU = 0.0, bestW = 0.0;
        for (int r = 0; r < rows.rowCount; ++r) {
            if (rows.GetInt(r, DeflectionInt::Limit) != k || !rows.OfMemberSpans(r, spans))
                continue;
            const double u = rows.GetReal(r, DeflectionReal::Utilisation);
            const double w = std::fabs(rows.GetReal(r, DeflectionReal::Deflection));
            // At equal utilisation the larger deflection wins. Because both start at 0, a row with
            // neither utilisation nor deflection never governs, and a limit with such rows alone
            // gets no line.
            if (u > bestU || (u == bestU && w > bestW)) {
                best = r;
                bestU = u;
                bestW = w;
            }
        }
        if (best < 0)
            continue;
        const double w = -rows.GetReal(best, DeflectionReal::Deflection);
        const double allowed = bestU > 0.0 ? std::fabs(w) * 100.0 / bestU : 0.0;
        std::string line = Print(148, i);
        line += Format("\t%.1f mm", w);
        line += allowed > 0.0 ? Format("\t%.1f mm", allowed) : std::string("\t-- mm");
        line += Format("\t%.1f %%\t%.0f mm", bestU, rows.GetReal(best, DeflectionReal::X));
        line += "\t" + Print(149, group);
        Add(line);
    }
}

// Prints the worst row of each vibration check, or nothing for a check without rows.
void DesignText::VibrationLines()
{
    if (!vibrationOn)
        return;
    VarahtelyLaskenta& sheet = p.vibrationSheet;
    const VarahtelyTulosVektori& rows = p.vibrationResults;
    for (int c = 1; c <= sheet.CheckCount(); ++c) {
        int best = -1;
        // Starts below -1 so that a row with the negative utilisation -1 can still be chosen; it
        // is then printed with dashes in place of a percentage.
        double bestU = -2.0;
        for (int r = 0; r < rows.rowCount; ++r)
            if (rows.GetInt(r, VibrationInt::Check) == c && rows.GetReal(r, VibrationReal::Utilisation) > bestU) {
                best = r;
                bestU = rows.GetReal(r, VibrationReal::Utilisation);
            }
        if (best < 0)
            continue;
        // Names and units come from the sheet if it has them, otherwise from the vocabulary.
        const std::string name = sheet.GetRowCount(531) > 0 ? sheet.GetRow(531, c) : Print(150, c);
        const std::string unit = sheet.GetRowCount(532) > 0 ? sheet.GetRow(532, c) : Print(151, c);
        const int d = std::clamp(rows.GetInt(best, VibrationInt::Decimals), 0, MaxDecimals);
        std::string line = name;
        line += Format("\t%.*f %s", d, rows.GetReal(best, VibrationReal::Value), unit.c_str());
        line += Format("\t%.*f %s", d, rows.GetReal(best, VibrationReal::Limit), unit.c_str());
        if (bestU < 0.0)
            line += "\t--\t" + Print(152, 1);
        else
            line += Format("\t%.1f%%\t%s", bestU, Print(152, 1).c_str());
        Add(line);
    }
}

// Prints the notes whose formula gives exactly the wanted value. Formulas stand in group 12 and
// their notes in the same rows of group 13; they may use the section family and the numbers of
// cuttings and holes.
void DesignText::ConditionalNotes(double value)
{
    const int n = v.GetPrintRowCount(12);
    if (n == 0)
        return;
    QEL_Kaava formula;
    formula.SetVariable("Proftype", std::to_string(p.sectionFamily));
    formula.SetVariable("cuttings", std::to_string(p.notches.rowCount));
    formula.SetVariable("holes", std::to_string(p.holes.rowCount));
    for (int i = 1; i <= n; ++i) {
        formula.SetFormula(Print(12, i));
        double result = 0.0;
        // A formula that fails counts as 0, which matches neither of the values asked for, so its
        // note is left out.
        if (formula.Evaluate(result) == 0 || !std::isfinite(result))
            result = 0.0;
        const std::string& note = Print(13, i);
        // A note of a single character is treated as empty.
        if (note.size() > 1 && result == value)
            Add(note);
    }
}

// Decides whether location checks are shown and lists the messages of broken placement rules. The
// decision stands before the early return, as it is needed when no rule is broken.
void DesignText::PlacementRules()
{
    // The switch for the location lines has a different index in each format.
    const int item = format == 1 ? 8 : 7;
    showLocations = p.sectionSwitches[static_cast<std::size_t>(item)] != 0 && !holeRulesFailed && !cuttingRulesFailed;
    if (!messages || !(holeRulesFailed || cuttingRulesFailed))
        return;
    Separator();
    Add(Print(158, 1));
    for (int group : {1, 11})
        for (int r = 1; r <= messages->GetRowCount(group); ++r)
            Add("- " + messages->GetRow(group, r) + " " + Print(181, 12));
}

// Uses the member table's headings except for the last column, which holds the location here.
void DesignText::LocationLines()
{
    Separator();
    Add(Print(158, 1));
    Add(Print(153, 2) + "\t" + Print(153, 3) + "\t" + Print(153, 4) + "\t" + Print(153, 5) + "\t" + Print(158, 2));
    CheckLines(p.holeStressResults, true);
}

// Entries were stored as heading and formula in turn, so printing them in order keeps each formula
// under its heading.
void DesignText::Appendix()
{
    if (!Columns() || appendix.empty())
        return;
    Separator();
    Add(Print(156, 3));
    for (const std::string& entry : appendix)
        Add(entry);
}

// Lists the internal forces found by the member checks, or the reasons why there are none.
void DesignText::InternalForces()
{
    Separator();
    Add(Print(155, 1));
    // The values listed are those the checks found: a design of neither
    // situation has none, whatever the frame models hold.
    std::vector<std::string> why = NoAnalysisLines(p);
    // The reasons of the analysis come first; the missing design is named only if there are none.
    if (why.empty() && !nothingDesigned.empty())
        why = {"No values: " + nothingDesigned + "."};
    if (!why.empty()) {
        for (const std::string& line : why)
            Add(line);
        return;
    }
    Add(Print(155, 2) + "\t" + Print(155, 3) + "\t" + Print(155, 4));
    const JannitysTulosVektori& rows = p.stressResults;
    for (int r = 0; r < rows.rowCount; ++r) {
        const int code = rows.GetInt(r, CheckInt::Code);
        const double value = rows.GetReal(r, CheckReal::StressAction);
        // Codes 201..206 carry the internal forces, in the same table as the checks. A force of
        // exactly zero is not listed.
        if (code < 201 || code > 206 || value == 0.0)
            continue;
        const double x = rows.GetReal(r, CheckReal::X);
        // Codes 201..203 are forces, turned from N to kN, the rest moments, turned from Nmm to
        // kNm: 12500000 prints as 12.50 kNm. Subtracting 196 leads code 201 to text row 5 and code
        // 206 to row 10.
        if (code <= 203)
            Add(Format("%s\t%.2f kN\t%.0f mm", Print(155, code - 196).c_str(), value * 0.001, x));
        else
            Add(Format("%s\t%.2f kNm\t%.0f mm", Print(155, code - 196).c_str(), value * 0.000001, x));
    }
}

} // namespace

// Builds the explaining lines below a bearing result from the row's reals: index 3 is a factor,
// index 4 the number of answers, and the answers themselves start at index 5.
std::vector<std::string> BearingAnswerLines(QELPUU_data& p, const std::vector<double>& reals)
{
    // A cell that is absent or not finite reads as 0, so short rows need no test of their own.
    auto real = [&](std::size_t i) { return i < reals.size() && std::isfinite(reals[i]) ? reals[i] : 0.0; };
    const KieliSanasto& v = p.vocabulary;
    std::vector<std::string> lines;
    const double factor = real(3);
    const double count = real(4);
    // Without answers the factor alone is explained, if it is positive; otherwise the list is
    // empty.
    if (!(count > 0.0)) {
        if (factor > 0.0)
            lines.push_back(Format("%s%.2f%s", v.GetPrintText(154, 13).c_str(), factor,
                                   v.GetPrintText(154, 14).c_str()));
        return lines;
    }
    const int m = p.bearingMethod;
    std::string carried;
    for (int k = 1; k <= 3; ++k) {
        // A count of 2 prints answers 1 and 2 and stops at the third, since 2 > 2 is false. No
        // more than three are printed, whatever the count.
        if (k > 1 && !(count > k - 1))
            break;
        // The sheet gives the decimals of each answer. At 998 or above, or if the value is not
        // finite, the label stands without a number.
        const double d = p.bearingSheet.EvaluateLine(130 + m, k);
        std::string text = carried + p.bearingSheet.GetRow(110 + m, k);
        if (std::isfinite(d) && d < NoValueDecimals)
            text += Format("%.*f", std::clamp(static_cast<int>(std::trunc(d)), 0, MaxDecimals),
                           real(static_cast<std::size_t>(4 + k)));
        const std::string& suffix = p.bearingSheet.GetRow(150 + m, k);
        std::string upper = suffix;
        // The cast to unsigned char is needed because toupper is undefined for negative
        // characters.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        // This suffix is an instruction and is not printed: the text is held back and put in front
        // of the next answer, separated by a comma.
        if (upper == "NO LINE FEED") {
            carried = text + ", ";
        } else {
            lines.push_back(text + suffix);
            carried.clear();
        }
    }
    return lines;
}

// Writes the text without testing the design-code version; the answer is that of the total, pass
// or fail.
int WriteDesignResultText4(TextSection& section, QELPUU_data& project, CSVTiedosto* messages)
{
    DesignText text(section, project, messages);
    return text.Run();
}

int WriteDesignResultText(TextSection& section, QELPUU_data& project, CSVTiedosto* messages)
{
    // For another version the section stays untouched, and the 0 does not mean a failed design.
    if (project.designCodeVersion != DesignCodeVersion4)
        return 0;
    return WriteDesignResultText4(section, project, messages);
}
