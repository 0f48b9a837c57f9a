// Section 6 of the result text: the support reactions. Per force component
// the largest and smallest value over the ultimate (and, by setting, the
// serviceability) combinations at every support, the bearing stress and
// bearing utilisation of the vertical reactions, the uplift note, and, by
// settings, the blocks per load-duration class, per load case and in the
// member's own axes.
#include "ResultSections.h"

#include "CheckDispatch.h"
#include "CombinationResults.h"
#include "DesignResultText.h"
#include "DesignTree.h"
#include "DesignTotal.h"
#include "Envelopes.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "SupportChecks.h"
#include "TextParsing.h"
#include "SectionFamilies.h"
#include "SectionRules.h"
#include "SupportChecks.h"
#include "TextSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A reaction component counts as present above this magnitude [N, Nmm].
constexpr double ActiveLimit = 0.0001;
// A component of a per-class or per-case block is shown above this.
constexpr double ShownLimit = 0.000001;
constexpr int Components = ReactionReal::Count;
constexpr int Vertical = 2;  // the component (1-based) that carries the member

// Reads a setting as a whole number, truncated toward zero, so 2.9 gives 2. A value that is not
// finite, or is 1e9 or more in size, gives the setting's own fallback; this also keeps the cast
// within the range of int.
int SettingInt(const QELPUU_data& p, NumberedSetting s)
{
    const double v = SettingValue(p.settings, s);
    return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(std::trunc(v)) : s.FallbackInt();
}

// Makes a new table for each call, owned by the caller, with room for the given number of real
// values per row.
std::unique_ptr<Qelvektori> Table(int reals)
{
    auto t = std::make_unique<Qelvektori>(20, 20);
    t->SetColumns(0, 0, reals);
    return t;
}

// Value of component c (1-based) of row r (0-based), 0.0 when the row is
// missing or the value is not a number.
double Cell(const Qelvektori& t, int r, int column)
{
    // The column is 0-based here, so callers that count components from 1 pass c - 1. Reading a
    // missing row as 0.0 lets the loops run over all supports even when a table holds fewer rows.
    if (r < 0 || r >= t.rowCount || column >= t.RealCount())
        return 0.0;
    const double v = t.GetReal(r, column);
    return std::isfinite(v) ? v : 0.0;
}

// Component c (1-based) in kN or kNm.
double Scaled(int c, double v)
{
    // Components 1 to 3 are forces held in N and the rest are moments held in Nmm: 12500 N gives
    // 12.5 kN and 3000000 Nmm gives 3 kNm.
    return c <= 3 ? v / 1000.0 : v / 1000000.0;
}

// Carries the settings, support counts and section size that the block writers share. It keeps
// references to the section and the project, so both must outlive it. Prepare must run before any
// block is written, and because it appends to widths and classNames, one object serves one Run.
struct ReactionText {
    TextSection& out;
    QELPUU_data& p;
    const KieliSanasto& v;
    // These starting values are replaced in Prepare. P352 has two uses that must agree: it adds
    // the lateral supports to rows, and it is passed to the reaction calculations that fill those
    // rows.
    int P201 = 2, P202 = 1, P209 = 0, P352 = 0, P355 = 0, P356 = 0, P357 = 0;
    int n = 0;       // supports
    int rows = 0;    // supports and, with P352, the lateral supports
    int classes = 0; // load-duration classes of the material file
    double A = 0.0;  // section area [mm2]
    double b = 0.0;  // bearing width [mm]
    // One entry per support in geometry order, so index r is the same support as row r of the
    // reaction tables. Lateral supports have no entry; an index must stay below n.
    std::vector<double> widths;  // the lengths the member bears over at the supports [mm]
    std::vector<std::string> classNames;

    ReactionText(TextSection& section, QELPUU_data& project) : out(section), p(project), v(project.vocabulary) {}

    const std::string& Print(int group, int row) const { return v.GetPrintText(group, row); }
    void Add(std::string line) { out.AddLine(std::move(line)); }
    // A note line; "?" counts as absent.
    void Note(int group, int row)
    {
        const std::string& text = Print(group, row);
        if (text != "?")
            Add(text);
    }
    std::string Header() const
    {
        std::string header;
        p.PrintoutHeaderText(2, 1, &header);
        return header;
    }
    // The blocks per duration class and per load case are written for result format 1 only.
    bool Detailed() const { return p.resultFileFormat == 1; }
    // Both limits are exclusive: a member within 0.1 degrees of level or of upright gets no blocks
    // in its own axes, whatever the setting says.
    bool Pitched() const { return p.geometry.pitchAngle > 0.1 && p.geometry.pitchAngle < 89.9 && P355 > 0; }

    void Prepare();
    void SectionSize();
    // Which components hold a value in the envelope pair.
    std::array<bool, Components> Active(const Qelvektori& minimum, const Qelvektori& maximum) const;
    void Envelope(const Qelvektori& minimum, const Qelvektori& maximum, const Qelvektori* minimum2,
                  const Qelvektori* maximum2, const std::array<bool, Components>& activeU,
                  const std::array<bool, Components>& activeS, bool memberAxes);
    std::string BearingStress(int r, double maximum) const;
    std::string BearingUtilisation(int r) const;
    void BearingFactors();
    void PerClass(const Qelvektori& minimum, const Qelvektori& maximum, int title, int columnGroup);
    void PerCase(int title, int columnGroup, int axes);
    void Run();
};

// Sets A and b from the current section. A family without a case, or a slab family without a
// library, leaves both at 0, and BearingStress then prints "--" instead of dividing by zero.
void ReactionText::SectionSize()
{
    int ints[10] = {};
    double reals[25] = {};
    switch (p.sectionFamily) {
    case 0:
        p.GetCurrentSectionRow(ints, reals);
        // The area counts the rectangle reals[0] x reals[2] twice, while the bearing width is
        // reals[0] once: 45 and 40 give A = 3600 mm2 and b = 45 mm.
        A = 2.0 * reals[0] * reals[2];
        b = reals[0];
        break;
    case 1:
        p.GetCurrentSectionRow(ints, reals);
        A = reals[0] * reals[1];
        b = reals[0];
        break;
    case 2:
    case 3:
    case 6: {
        double d[6] = {};
        if (const LaattaPalkkiVektori* slabs = sectionfamily::SlabLibrary(p, p.sectionFamily))
            slabs->GetDimensions(-1, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
        // The area is the sum of two rectangles, and the member bears over the width of the second
        // one only. With d[0] = 600, d[3] = 30, d[1] = 45 and d[4] = 200 this gives 18000 + 9000 =
        // 27000 mm2 and b = 45 mm.
        A = d[0] * d[3] + d[1] * d[4];
        b = d[1];
        break;
    }
    case 4:
    case 5: {
        double B = 0.0, H = 0.0;
        p.CurrentSectionDimensions(nullptr, &B, &H, nullptr, 1, -1.0, 1);
        A = B * H;
        b = B;
        break;
    }
    default:
        break;
    }
    if (!std::isfinite(A))
        A = 0.0;
    if (!std::isfinite(b))
        b = 0.0;
}

void ReactionText::Prepare()
{
    out.Clear();
    P201 = SettingInt(p, setting::ReactionServiceabilityColumns);
    P202 = SettingInt(p, setting::ReactionBearingStress);
    P209 = SettingInt(p, setting::HangerSeatAsBearing);
    P352 = SettingInt(p, setting::LateralSupportReactions);
    P355 = SettingInt(p, setting::ReactionsInMemberAxes);
    P356 = SettingInt(p, setting::ReactionsPerDurationClass);
    P357 = SettingInt(p, setting::ReactionsPerLoadCase);
    SectionSize();
    // The check tables are calculated only while empty, so rows already in the project are reused.
    // BearingFactors and BearingUtilisation read smallResults2 and depend on this step.
    if (p.smallResults1.rowCount == 0)
        CalcSupportChecks(p, p.smallResults1, 1);
    if (p.smallResults2.rowCount == 0)
        CalcBearingChecks(p, p.smallResults2);
    const RakenneVektori& g = p.geometry;
    // The order of the geometry rows fixes the support numbers: the first support found becomes
    // index 0 and is printed as 1.
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            widths.push_back(p.SupportBearingLength(g.GetReal(r, GeometryReal::X),
                                                       g.GetReal(r, GeometryReal::Width)));
    n = static_cast<int>(widths.size());
    // Lateral supports come after the n ordinary ones, so rows is never used as a limit for
    // widths.
    rows = n + (P352 != 0 ? p.lateralSupports.CountType(1) : 0);
    // The per-class tables take as many classes as the material file has.
    classes = p.materials.Table().GetRowCount(1);
    // Rows of the material table count from 1 but classNames from 0, so class k is read back as
    // classNames[k - 1].
    for (int k = 1; k <= classes; ++k)
        classNames.push_back(p.materials.Table().GetRow(1, k));
}

// A component is active when its largest or smallest value at one support or more exceeds the
// limit in size. The search for a component ends at the first such row, and missing rows count as
// zero.
std::array<bool, Components> ReactionText::Active(const Qelvektori& minimum, const Qelvektori& maximum) const
{
    std::array<bool, Components> active{};
    for (int c = 0; c < Components; ++c)
        for (int r = 0; r < rows && !active[c]; ++r)
            active[c] = std::fabs(Cell(maximum, r, c)) > ActiveLimit || std::fabs(Cell(minimum, r, c)) > ActiveLimit;
    return active;
}

std::string ReactionText::BearingStress(int r, double maximum) const
{
    // For structure type 3 the reaction is spread over the whole section area, and only the first
    // support gets a stress. Otherwise the area is the bearing width times that support's bearing
    // length.
    const bool column = p.structureType == 3;
    if (column && r > 0)
        return "\t--";
    const double area = column ? A : b * widths[static_cast<std::size_t>(r)];
    // Written as a negated comparison so that an area that is not a number is turned away together
    // with zero and negative ones.
    if (!(area > 0.0))
        return "\t--";
    // N divided by mm2 is already MPa, and the two factors of 1000 cancel: 9000 N on 45 mm x 100
    // mm gives 2.00 MPa.
    const double stress = maximum / 1000.0 * 1000.0 / area;
    if (v.GetPrintRowCount(164) > 7)
        return Format("\t%.2f %s", stress, Print(164, 8).c_str());
    return Format("\t%.2f MPa", stress);
}

void ReactionText::BearingFactors()
{
    // The factors of each support's governing bearing check (kc,90 and the
    // effective contact length lef), which the utilisation depends on.
    const Qelvektori& bearings = p.smallResults2;
    for (int r = 0; r < n; ++r) {
        int governing = -1;
        // Finds the row with the highest finite utilisation for this support. The comparison is
        // strict, so the first of equal rows governs.
        for (int i = 0; i < bearings.rowCount; ++i)
            if (bearings.GetInt(i, BearingRowInt::Support) == r &&
                std::isfinite(bearings.GetReal(i, BearingRowReal::Utilisation)) &&
                (governing < 0 || bearings.GetReal(i, BearingRowReal::Utilisation) >
                                      bearings.GetReal(governing, BearingRowReal::Utilisation)))
                governing = i;
        // A support with no usable check row or no bearing length gets no factor lines. The test
        // must come before Row(governing), which would otherwise be asked for row -1.
        if (governing < 0 || !(widths[static_cast<std::size_t>(r)] > 0.0))
            continue;
        const std::vector<std::string> lines = BearingAnswerLines(p, bearings.Row(governing)->reals);
        for (const std::string& text : lines)
            Add(Format("%s %d: %s", Print(164, 1).c_str(), r + 1, text.c_str()));
    }
}

// Gives the highest finite utilisation among the support's bearing checks, printed as the
// percentage it is stored as. A support without bearing length shows "--", but one that has a
// length and no check rows shows 0.0 %.
std::string ReactionText::BearingUtilisation(int r) const
{
    if (!(widths[static_cast<std::size_t>(r)] > 0.0))
        return "\t--";
    double u = 0.0;
    const Qelvektori& bearings = p.smallResults2;
    for (int i = 0; i < bearings.rowCount; ++i)
        if (bearings.GetInt(i, BearingRowInt::Support) == r &&
            std::isfinite(bearings.GetReal(i, BearingRowReal::Utilisation)))
            u = std::max(u, bearings.GetReal(i, BearingRowReal::Utilisation));
    return Format("\t%.1f %%", u);
}

// Writes one table per active component, largest value before smallest. The second pair of tables
// may be null, which drops the serviceability columns. In member axes those columns, the
// utilisation and the uplift note are left out, while the bearing stress still follows its
// setting.
void ReactionText::Envelope(const Qelvektori& minimum, const Qelvektori& maximum, const Qelvektori* minimum2,
                            const Qelvektori* maximum2, const std::array<bool, Components>& activeU,
                            const std::array<bool, Components>& activeS, bool memberAxes)
{
    // When the vertical component is the only active one, its table needs no component heading to
    // tell it from others.
    bool onlyVertical = true;
    for (int c = 1; c <= Components; ++c)
        if ((activeU[c - 1] || activeS[c - 1]) && c != Vertical)
            onlyVertical = false;
    const bool serviceability = !memberAxes && P201 == 2 && minimum2 && maximum2;
    const bool utilisation = !memberAxes && p.pitchLimitFlag == 1 && p.geometry.pitchAngle < 90.0 && P209 == 0;
    for (int c = 1; c <= Components; ++c) {
        // Activity in either limit state is enough to show a component, so one that acts only in
        // serviceability still gets its table.
        if (!activeU[c - 1] && !activeS[c - 1])
            continue;
        Add(Print(101, 2));
        if (!onlyVertical)
            Add(Print(memberAxes ? 160 : 161, c));
        // The conditions on the heading columns are repeated in the same order when each row is
        // built below. Both places must change together, or values end up under the wrong heading.
        std::string columns = Print(164, 1) + "\t" + Print(164, 2) + "\t" + Print(164, 3);
        if (serviceability)
            columns += "\t" + Print(164, 4) + "\t" + Print(164, 5);
        if (c == Vertical && P202 == 1)
            columns += "\t" + Print(164, 7);
        if (c == Vertical && utilisation)
            columns += "\t" + Print(164, 6);
        Add(columns);
        const char* pair = c <= 3 ? "\t%.2f kN\t%.2f kN" : "\t%.2f kNm\t%.2f kNm";
        // The vertical table stops at the ordinary supports, because BearingStress and
        // BearingUtilisation index widths, which has n entries. The other components also list the
        // lateral supports.
        const int last = c == Vertical ? n : rows;
        for (int r = 0; r < last; ++r) {
            const double high = Cell(maximum, r, c - 1);
            std::string line = Format("%d:", r + 1) + Format(pair, Scaled(c, high), Scaled(c, Cell(minimum, r, c - 1)));
            if (serviceability)
                line += Format(pair, Scaled(c, Cell(*maximum2, r, c - 1)), Scaled(c, Cell(*minimum2, r, c - 1)));
            if (c == Vertical && P202 == 1)
                line += BearingStress(r, high);
            if (c == Vertical && utilisation)
                line += BearingUtilisation(r);
            Add(line);
        }
        if (c == Vertical && utilisation)
            BearingFactors();
        if (c == Vertical && !memberAxes) {
            // Uplift: a vertical reaction pulling the member off a support.
            double lowest = 0.0;
            // The search starts from 0, so lowest stays 0 unless a reaction is negative. The limit
            // keeps rounding noise from raising the note: -0.00005 N gives none, -5 N does.
            for (int r = 0; r < n; ++r)
                lowest = std::min({lowest, Cell(maximum, r, c - 1), Cell(minimum, r, c - 1)});
            if (lowest < -ActiveLimit) {
                Note(165, 1);
                if (v.GetPrintRowCount(166) > 0)
                    Note(166, 1);
            }
        }
    }
}

// Writes minimum/maximum pairs for each duration class that has a reaction to show. A class
// without one is skipped together with its heading. Rows and column headings use the same shown
// flags, which keeps them aligned.
void ReactionText::PerClass(const Qelvektori& minimum, const Qelvektori& maximum, int title, int columnGroup)
{
    Add(Header());
    Add(Print(321, title));
    for (int k = 1; k <= classes; ++k) {
        std::array<bool, Components> shown{};
        bool any = false;
        for (int c = 0; c < Components; ++c) {
            // Each class takes a run of Components columns: class 1 starts at column 0, class 2 at
            // column Components, and so on.
            const int column = Components * (k - 1) + c;
            for (int r = 0; r < maximum.rowCount && !shown[c]; ++r) {
                const double value = Cell(maximum, r, column);
                // A maximum at or below -ReactionEnvelopeStart is no reaction and must not make
                // the component appear, although its size is far above ShownLimit.
                shown[c] = value > -ReactionEnvelopeStart && std::fabs(value) > ShownLimit;
            }
            any = any || shown[c];
        }
        if (!any)
            continue;
        Add(Print(101, 2));
        Add(Format("%s\t%s", Print(321, 1).c_str(), classNames[static_cast<std::size_t>(k - 1)].c_str()));
        std::string columns = Print(162, 3) + "\t";
        for (int c = 1; c <= Components; ++c)
            if (shown[c - 1])
                columns += Print(columnGroup, c) + "\t";
        Add(columns);
        for (int r = 0; r < rows; ++r) {
            std::string line = Format("%d:\t", r + 1);
            for (int c = 1; c <= Components; ++c) {
                if (!shown[c - 1])
                    continue;
                const int column = Components * (k - 1) + c - 1;
                // The smaller value comes first here, unlike in the envelope tables, where the
                // largest leads.
                line += Format(c == Components ? "%.2f/%.2f" : "%.2f/%.2f\t", Scaled(c, Cell(minimum, r, column)),
                               Scaled(c, Cell(maximum, r, column)));
            }
            Add(line);
        }
    }
}

// Writes the reactions of every load case on its own, in the axes asked for. A case whose
// reactions are all zero still gets its heading and support numbers, but no value columns.
void ReactionText::PerCase(int title, int columnGroup, int axes)
{
    Add(Header());
    Add(Print(162, title));
    const Qelvektori& cases = p.workingLoads.loadCases;
    auto reactions = Table(Components);
    for (int k = 0; k < cases.rowCount; ++k) {
        Add(Print(101, 2));
        const char* name = cases.GetText(k, LoadCaseText::Name);
        Add(Format("%s\t%s", Print(162, 2).c_str(), name ? name : ""));
        // One table serves all the cases, so it is emptied before each calculation to keep the
        // previous case's reactions out.
        reactions->Clear();
        // The combination index is -1 and k selects the load case, so the result is for that
        // single case rather than for a combination.
        CalcCombinationSupportReactions(p, -1, k, *reactions, P352, axes);
        std::array<bool, Components> shown{};
        for (int c = 0; c < Components; ++c)
            for (int r = 0; r < reactions->rowCount && !shown[c]; ++r)
                shown[c] = std::fabs(Cell(*reactions, r, c)) > ShownLimit;
        std::string columns = Print(162, 3) + "\t";
        for (int c = 1; c <= Components; ++c)
            if (shown[c - 1])
                columns += Print(columnGroup, c) + "\t";
        Add(columns);
        for (int r = 0; r < rows; ++r) {
            std::string line = Format("%d:\t", r + 1);
            for (int c = 1; c <= Components; ++c)
                if (shown[c - 1])
                    line += Format(c == Components ? "%.2f" : "%.2f\t", Scaled(c, Cell(*reactions, r, c - 1)));
            Add(line);
        }
    }
}

void ReactionText::Run()
{
    Prepare();
    Add(Header());
    Add(Print(163, 1));
    // Without supports the section ends after its heading. If the analysis is not available, the
    // lines giving the reason stand in place of the tables.
    if (n == 0)
        return;
    if (const std::vector<std::string> why = NoAnalysisLines(p); !why.empty()) {
        for (const std::string& line : why)
            Add(line);
        return;
    }
    // At least one class worth of columns is made, so the tables keep a valid width when the
    // material file lists no classes.
    const int perClassColumns = Components * std::max(classes, 1);
    auto minU = Table(Components), maxU = Table(Components);
    auto minS = Table(Components), maxS = Table(Components);
    auto classMin = Table(perClassColumns), classMax = Table(perClassColumns);
    CalcSupportReactionEnvelope(p, *minU, *maxU, classMin.get(), classMax.get(), DesignUltimate, P352,
                                ReactionGlobalAxes);
    // The class tables are collected for the ultimate combinations only, so null is passed for
    // them here.
    CalcSupportReactionEnvelope(p, *minS, *maxS, nullptr, nullptr, DesignServiceability, P352, ReactionGlobalAxes);
    const std::array<bool, Components> activeU = Active(*minU, *maxU);
    const std::array<bool, Components> activeS = Active(*minS, *maxS);

    // Block 1: the envelope in global axes. A design situation without
    // serviceability combinations (the fire design) has no SLS columns,
    // rather than columns of zeros.
    const bool anyServiceability = maxS->rowCount > 0;
    Envelope(*minU, *maxU, anyServiceability ? minS.get() : nullptr, anyServiceability ? maxS.get() : nullptr,
             activeU, activeS, false);
    if (P201 == 2 && Print(165, 2) != "?") {
        Add(Print(165, 2));
        if (v.GetPrintRowCount(166) > 0)
            Note(166, 2);
    }
    if (p.connectors.HasSelection()) {
        const int notes = v.GetPrintRowCount(165);
        // Rows 3 and 4 of the notes belong to connectors. The loop ends at the first row the
        // vocabulary lacks, and each note is followed by its companion in group 166 when that
        // group exists.
        for (int row = 3; row <= 4; ++row) {
            if (notes < row)
                break;
            Note(165, row);
            if (v.GetPrintRowCount(166) > 0)
                Note(166, row);
        }
    }
    // Block 2: per load-duration class.
    if (Detailed() && classMax->rowCount > 0 && P356 > 0)
        PerClass(*classMin, *classMax, 2, 1013);
    // Block 3: per load case.
    if (Detailed() && P357 > 0)
        PerCase(1, 1013, ReactionGlobalAxes);
    if (!Pitched())
        return;
    // Blocks 4 to 6: the same in the member's axes.
    Add(Header());
    Add(Print(163, 6));
    auto minM = Table(Components), maxM = Table(Components);
    auto classMinM = Table(perClassColumns), classMaxM = Table(perClassColumns);
    // The tables are calculated anew in the member's axes, for the ultimate combinations only, so
    // Envelope gets no serviceability tables here.
    CalcSupportReactionEnvelope(p, *minM, *maxM, classMinM.get(), classMaxM.get(), DesignUltimate, P352,
                                ReactionMemberAxes);
    Envelope(*minM, *maxM, nullptr, nullptr, Active(*minM, *maxM), activeS, true);
    if (Detailed() && classMaxM->rowCount > 0 && P356 > 0)
        PerClass(*classMinM, *classMaxM, 3, 1014);
    if (Detailed() && P357 > 0)
        PerCase(4, 1014, ReactionMemberAxes);
}

} // namespace

void WriteResultsSection4(TextSection& section, QELPUU_data& project)
{
    ReactionText(section, project).Run();
}

// For other design code versions the section is left as it was; it is not cleared.
void WriteResultsSection(TextSection& section, QELPUU_data& project)
{
    if (project.designCodeVersion == DesignCodeVersion4)
        WriteResultsSection4(section, project);
}

// Lists the selected connectors support by support with their utilisations. The section is cleared
// first, so a null project or a project without a selection leaves it empty, not holding old text.
void WriteConnectorSection(TextSection& section, QELPUU_data* project)
{
    section.Clear();
    if (!project)
        return;
    QELPUU_data& p = *project;
    if (p.smallResults1.rowCount == 0)
        CalcSupportChecks(p, p.smallResults1, 1);
    const ConnectorVektori& candidates = p.connectors;
    if (!candidates.HasSelection())
        return;
    const KieliSanasto& v = p.vocabulary;
    std::string header;
    p.PrintoutHeaderText(2, 1, &header);
    section.AddLine(header);
    section.AddLine(v.GetPrintText(171, 3));
    section.AddLine(v.GetPrintText(101, 2));
    section.AddLine(Format("%s:", v.GetPrintText(171, 4).c_str()) + "\t" + v.GetPrintText(172, 1) + "\t" +
                    v.GetPrintText(172, 2) + "\t" + v.GetPrintText(172, 3));
    int i = 0;
    const RakenneVektori& g = p.geometry;
    for (int row = 0; row < g.rowCount; ++row) {
        if (g.GetInt(row, GeometryInt::Type) != RakenneVektori::Support)
            continue;
        // The candidate lookups number the supports from 1, so i is raised before it is used, and
        // only for support rows.
        ++i;
        const int count = candidates.CountForSupport(i);
        const int first = candidates.FirstForSupport(i);
        // A support's candidates lie in one run: first 4 and count 3 visit rows 4, 5 and 6. The
        // run is also cut at the end of the table.
        for (int c = first; count > 0 && c < first + count && c < candidates.rowCount; ++c) {
            if (candidates.GetInt(c, ConnectorInt::Selected) != 1)
                continue;
            const double u1 = candidates.GetReal(c, ConnectorReal::HangerUtilisation);
            const double u2 = candidates.GetReal(c, ConnectorReal::SeatUtilisation);
            std::string line = Format("%d", i) + Format("\t%.1f %%", u1);
            // A seat utilisation of 0 beside a hanger utilisation other than 0 is shown as "--".
            // When both are 0, 0.0 % is printed.
            line += u2 > 0.0 || u1 == 0.0 ? Format("\t%.1f %%", u2) : std::string("\t--");
            const char* name = candidates.GetText(c, ConnectorText::Name);
            line += "\t" + CutUtf8(name ? name : "", 60);
            if (candidates.GetInt(c, ConnectorInt::Stiffener) == 1)
                line += v.GetPrintText(172, 4);
            section.AddLine(line);
        }
    }
    const int notes = v.GetPrintRowCount(173);
    if (notes > 0) {
        section.AddLine(" ");
        for (int r = 1; r <= notes; ++r)
            section.AddLine(v.GetPrintText(173, r));
    }
}
