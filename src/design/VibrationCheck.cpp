#include "VibrationCheck.h"

#include "DataReads.h"
#include "KuormaVektori.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "SafePow.h"
#include "SectionFamilies.h"
#include "SheetInputs.h"
#include "TextParsing.h"
#include "ValueRanges.h"

#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace sectionfamily;

// What a vibration check handed to its sheet and what it wrote: a check
// that hands the same values to the same sheet, whose variables are as
// this one left them and read as they read to it, writes the same.
struct VibrationCheckRun {
    struct NoteLine {
        int group;
        std::string text;
    };
    // One value handed to the sheet: structure variable `name` (its row in
    // group 2) of span `span`, with `decimals` (QEL_Kaava::Exact: as it is), or
    // (end 1) the end of a span's values. Compared byte for byte, so it has
    // no padding.
    struct SheetInput {
        double value;
        int span;
        int name;
        int decimals;
        int end;
    };
    static_assert(sizeof(SheetInput) == sizeof(double) + 4 * sizeof(int));
    struct TableRow {
        std::array<int, 5> ints;
        std::array<double, 5> reals;
    };
    std::uint64_t revision = 0;  // of the sheet's lines
    std::uint64_t contents = 0;  // of its variables, as the check left them
    bool hadTable = false;
    int degreeMode = 1;
    char separator = ';';
    bool mathErrorRule = false;
    std::vector<SheetInput> inputs;
    std::vector<NoteLine> notes;  // in the order written
    std::vector<TableRow> rows;   // offered to the table, in order
    // The rows of the sheet the check found damaged (DataReads.h), noted
    // again when the check is taken over.
    std::vector<datareads::MissedRow> damaged;
};

namespace {

constexpr double SupportTolerance = valuerange::SamePosition;
constexpr double Pi = 3.14159265358979323846;
constexpr int FirstNotesGroup = 101;
constexpr int LastNotesGroup = 106;

// The notes groups of the report.
constexpr int NotesGroup = 101;
constexpr int ReportGroup = 102;
constexpr int FurtherReportGroup = 103;
constexpr int MarkerGroup = 104;
constexpr int ErrorGroup = 105;
constexpr int NoteLineGroup = 106;

int Decimals(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -1.0, 15.0));
}

// What the preparation finds out about the member and its section.
struct Member {
    int spanCount = 0;
    int spans = 0;  // spans without the cantilevers
    double spacing = 0.0;
    double b = 50.0, h = 200.0;
    double EIbeam = 0.0, GAbeam = 0.0;
    double EIperp = 0.0, EIperpTop = 0.0;
    bool perSpanStiffness = false;  // the slabs take EI and GA at each span's middle
    int variant = 1;
};

bool SupportAt(const QELPUU_data& p, double x)
{
    return p.geometry.FindAt(RakenneVektori::Support, x, SupportTolerance) >= 0;
}

Member Prepare(QELPUU_data& p)
{
    Member m;
    const RakenneVektori& g = p.geometry;
    m.spanCount = g.SpanCount();
    m.spans = m.spanCount;
    if (!SupportAt(p, 0.0))
        --m.spans;
    if (!SupportAt(p, g.spanLength))
        --m.spans;
    m.spacing = g.spacing;
    const double p307 = SettingValue(p.settings, setting::BoxedSlabVibrationFactor);
    const int family = p.sectionFamily;
    if (family == IJoist || family == Rectangle) {
        int ints[10] = {};
        double reals[25] = {};
        p.GetCurrentSectionRow(ints, reals);
        m.b = reals[0];
        m.h = reals[1];
        m.EIbeam = p.SectionProperty(-1, -1, 2, nullptr, 1, 0.0);
        m.GAbeam = p.SectionProperty(-1, -1, 4, nullptr, 1, 0.0);
        double line = 0.0;
        if (family == Rectangle && p.materials.GetSectionValue(18, p.materials.materialRow, line) != 0) {
            const int m18 = static_cast<int>(std::trunc(line));
            const int sc = p.materials.serviceClass;
            const double E = p.materials.GetStrengthValue(ChEmean, p.designCodeVersion, m18, 1, sc, 1) *
                             p.EvaluateMaterialFormula(ChEmean, m.b, m.h, g.spanLength, 1, sc,
                                                       std::max(1, ints[0]), m18);
            m.EIperp = m.EIperpTop = E * 1000.0 * m.h * m.h * m.h / 12.0;
        }
    } else if (IsSlab(family)) {
        LaattaPalkkiVektori& slabs =
            family == 2 ? p.ribbedSlabs : (family == 3 ? p.boxedSlabs : p.semiBoxedSlabs);
        double total = 0.0, rib = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0;
        slabs.GetDimensions(-1, &total, &rib, nullptr, &t1, &t2, &t3);
        m.spacing = total;
        m.b = rib;
        m.h = t1 + t2 + t3;
        m.EIbeam = p.SectionProperty(-1, -1, 2, nullptr, 1, 0.0);
        m.GAbeam = p.SectionProperty(-1, -1, 4, nullptr, 1, 0.0);
        double part1[30] = {}, part3[30] = {};
        p.SlabPartValues(1, 0.0, -1, 1, part1, 2);
        p.SlabPartValues(3, 0.0, -1, 1, part3, 2);
        const int across = partmaterial::Element(partmaterial::EAcross);
        const double E1 = part1[across], E3 = part3[across];
        m.EIperpTop = E1 * 1000.0 * t1 * t1 * t1 / 12.0;
        m.EIperp = m.EIperpTop;
        if (family == 3) {
            m.EIperp += E3 * 1000.0 * t3 * t3 * t3 / 12.0;
            if (p307 > 0.0)
                m.EIperp = p307 * E1 * 1000.0 * (m.h * m.h * m.h - t2 * t2 * t2) / 12.0;
        }
        m.perSpanStiffness = true;
    } else if (IsGlued(family)) {
        int f = 0, plies = 0;
        p.CurrentSectionDimensions(&f, &m.b, &m.h, &plies, 1, -1.0, 0);
        m.EIbeam = p.SectionProperty(-1, -1, 2, nullptr, 2, 0.0);
        m.GAbeam = p.SectionProperty(-1, -1, 4, nullptr, 2, 0.0);
    }
    return m;
}

// Length of span d, negated once for each end without a support; 0 for a
// span that does not exist.
double SignedSpanLength(const QELPUU_data& p, int d, int n)
{
    if (d < 1 || d > n)
        return 0.0;
    double x1 = 0.0, x2 = 0.0;
    p.geometry.SpanEnds(d, x1, x2);
    double L = x2 - x1;
    if (!SupportAt(p, x1))
        L = -L;
    if (!SupportAt(p, x2))
        L = -L;
    return L;
}

double PointLoadTermOfSpan(const QELPUU_data& p, double x1, double x2)
{
    const int loadCase = static_cast<int>(SettingValue(p.settings, setting::SelfWeightLoadCase)) - 1;
    const KuormaVektori& loads = p.projectLoads;
    double sum = 0.0;
    for (int r = 0; r < loads.rowCount; ++r) {
        if (loads.GetInt(r, LoadKindCol) != LoadPoint || loads.GetInt(r, LoadCaseCol) != loadCase)
            continue;
        const int d = loads.GetInt(r, LoadDirectionCol);
        double Q = loads.GetReal(r, LoadQ1);
        if (d == 2 || d == -2)
            Q *= p.signFactors.Factor(std::abs(d));
        sum += PointLoadTerm(Q, loads.GetReal(r, LoadX1), x1, x2);
    }
    return sum;
}

using NoteLine = VibrationCheckRun::NoteLine;
using SheetInput = VibrationCheckRun::SheetInput;

class SpanWriter {
public:
    SpanWriter(QELPUU_data& p, std::vector<NoteLine>& written) : p_(p), sheet_(p.vibrationSheet), written_(written) {}

    // The variable as num::fixed(value, decimals) writes it (whole numbers
    // with 0 decimals as std::to_string writes them), without the text; with
    // QEL_Kaava::Exact the value itself.
    void SetNumber(std::string_view name, double value, int decimals)
    {
        sheet_.Evaluator().SetNumber(name, value, decimals);
    }

    // Report lines of one span; each line is written once per call.
    void Report()
    {
        for (int j = 1; j <= sheet_.GetRowCount(234); ++j)
            if (Once(reported_, j) && sheet_.EvaluateSheetLine(234, j) != 0.0) {
                std::string text = Line(231, 232, 233, j);
                if (sheet_.GetRowCount(235) >= j)
                    text += SheetRowText(sheet_, 235, j);
                Note(ReportGroup, text);
                const int marker =
                    sheet_.GetRowCount(236) > 0 ? static_cast<int>(num::parseLeadingDouble(SheetRowText(sheet_, 236, j)))
                                                : 0;
                Note(MarkerGroup, std::to_string(marker));
                reported_[static_cast<std::size_t>(j)] = true;
            }
        Plain(244, 241, further_, FurtherReportGroup);
        Plain(264, 261, noteLines_, NoteLineGroup);
        for (int j = 1; j <= sheet_.GetRowCount(222); ++j) {
            if (!Once(notes_, j))
                continue;
            const double c = sheet_.EvaluateSheetLine(222, j);
            if (c > 0.0) {
                const std::string text = SheetRowText(sheet_, 221, j);
                Note(NotesGroup, text);
                if (c > 1.5)
                    Note(ErrorGroup, text);
                notes_[static_cast<std::size_t>(j)] = true;
            }
        }
        for (int j = 1; j <= sheet_.GetRowCount(254); ++j)
            if (sheet_.EvaluateSheetLine(254, j) != 0.0) {
                const int decimals = std::max(0, Decimals(sheet_.EvaluateSheetLine(253, j)));
                SetNumber(Trim(SheetRowText(sheet_, 251, j)), sheet_.EvaluateSheetLine(252, j), decimals);
            }
    }

private:
    static bool Once(std::vector<bool>& written, int j)
    {
        if (written.size() <= static_cast<std::size_t>(j))
            written.resize(static_cast<std::size_t>(j) + 1, false);
        return !written[static_cast<std::size_t>(j)];
    }

    std::string Line(int textGroup, int valueGroup, int decimalsGroup, int j)
    {
        const int decimals = Decimals(sheet_.EvaluateSheetLine(decimalsGroup, j));
        const double value = decimals >= 0 ? sheet_.EvaluateSheetLine(valueGroup, j) : 0.0;
        return VibrationReportLine(SheetRowText(sheet_, textGroup, j), value, decimals);
    }

    // text + value (without a tab) + suffix, into a notes group.
    void Plain(int conditionGroup, int textGroup, std::vector<bool>& written, int notesGroup)
    {
        for (int j = 1; j <= sheet_.GetRowCount(conditionGroup); ++j)
            if (Once(written, j) && sheet_.EvaluateSheetLine(conditionGroup, j) != 0.0) {
                std::string text = SheetRowText(sheet_, textGroup, j);
                const int decimals = Decimals(sheet_.EvaluateSheetLine(textGroup + 2, j));
                if (decimals >= 0)
                    text += num::fixed(sheet_.EvaluateSheetLine(textGroup + 1, j), decimals);
                text += SheetRowText(sheet_, textGroup + 4, j);
                Note(notesGroup, text);
                written[static_cast<std::size_t>(j)] = true;
            }
    }

    // A line of the notes, kept in the order written.
    void Note(int group, const std::string& text)
    {
        p_.notes.AddRow(group, text);
        written_.push_back({group, text});
    }

    QELPUU_data& p_;
    VarahtelyLaskenta& sheet_;
    std::vector<NoteLine>& written_;
    std::vector<bool> reported_, further_, noteLines_, notes_;
};

} // namespace

std::string VibrationReportLine(const std::string& text, double value, int decimals)
{
    if (decimals < 0)
        return text + "\t";
    return text + "\t" + num::fixed(value, std::min(decimals, 15));
}

double PointLoadTerm(double Q, double x, double x1, double x2)
{
    const double L = x2 - x1;
    if (!(Q > 0.0) || !(L > 0.0) || !(x > x1) || !(x < x2))
        return 0.0;
    const double d = std::min(x - x1, x2 - x);
    const double s = std::sin(Pi * d / L);
    return 2.0 * Q / L * s * s;
}

void VibrationCheck(QELPUU_data& p, VarahtelyTulosVektori* table)
{
    VarahtelyLaskenta& sheet = p.vibrationSheet;
    Member m = Prepare(p);
    for (int g = FirstNotesGroup; g <= LastNotesGroup; ++g)
        if (p.notes.HasGroup(g))
            p.notes.DeleteGroup(g, 0);
    if (table)
        table->Clear();

    double selfWeight = 0.0;
    p.SelfWeight(selfWeight, 0, nullptr);
    // A member without spacing carries no share of a floor: no self-weight
    // term rather than a division by zero.
    const double deadLoad = sheetinputs::VibrationDeadLoad(sheet.reals[0], selfWeight, m.spacing);

    // What the sheet is handed for each span, worked out from the project
    // first; the sheet's evaluations below depend on nothing else of it.
    const int n = m.spanCount;
    std::vector<SheetInput> inputs;
    int spanNumber = 0;
    for (int k = 1; k <= n; ++k) {
        double x1 = 0.0, x2 = 0.0;
        p.geometry.SpanEnds(k, x1, x2);
        const double L = x2 - x1;
        const int cantilever = (SupportAt(p, x1) && SupportAt(p, x2)) ? 0 : 1;
        if (!cantilever)
            ++spanNumber;
        double left = 0.0, right = 0.0;
        if (k > 1) {
            double a1 = 0.0, a2 = 0.0;
            p.geometry.SpanEnds(k - 1, a1, a2);
            left = SupportAt(p, a1) ? a2 - a1 : -(a2 - a1);
        }
        if (k < n) {
            double a1 = 0.0, a2 = 0.0;
            p.geometry.SpanEnds(k + 1, a1, a2);
            right = SupportAt(p, a2) ? a2 - a1 : -(a2 - a1);
        }
        if (m.perSpanStiffness) {
            m.EIbeam = p.SectionProperty(-1, -1, 2, nullptr, 2, (x1 + x2) / 2.0);
            m.GAbeam = p.SectionProperty(-1, -1, 4, nullptr, 2, (x1 + x2) / 2.0);
        }

        const int names = sheet.StructureVariableCount();
        for (int i = 1; i <= names; ++i) {
            // Row i of group 2 exists: i is within the structure variables.
            const std::string_view name = TrimView(sheet.GetRow(2, i));
            // A count or a code as a whole number; every other value as the
            // member holds it, never rounded for display.
            auto whole = [&](int value) { inputs.push_back({static_cast<double>(value), k, i, 0, 0}); };
            auto set = [&](double value) { inputs.push_back({value, k, i, QEL_Kaava::Exact, 0}); };
            if (name == "Cantilever") whole(cantilever);
            else if (name == "spannumber") whole(spanNumber);
            else if (name == "spans") whole(m.spans);
            else if (name == "GAbeam") set(m.GAbeam);
            else if (name == "EIbeam") set(m.EIbeam);
            else if (name == "L") set(L);
            else if (name == "s") set(m.spacing);
            else if (name == "B") set(m.b);
            else if (name == "H") set(m.h);
            else if (name == "proftype") whole(p.sectionFamily + 1);
            else if (name == "EIperp") set(m.EIperp);
            else if (name == "EIperpTop") set(m.EIperpTop);
            else if (name == "material") whole(p.SectionClass(1, 1));
            else if (name == "WizardNr") whole(p.StructureTypeCode());
            else if (name == "DeadLoad") set(deadLoad);
            else if (name == "PartLoad") set(sheet.reals[1]);
            else if (name == "LiveLoad") set(sheet.reals[2]);
            else if (name == "LivePsii") set(sheet.reals[3]);
            else if (name == "LmmPcs") whole(n);
            else if (name == "LmmNr") whole(k);
            else if (name == "Lleft") set(left);
            else if (name == "Lright") set(right);
            else if (name.size() == 4 && name.compare(0, 3, "Lmm") == 0)
                set(SignedSpanLength(p, name[3] - '0', n));
            else if (name == "PointLoadTerm") set(PointLoadTermOfSpan(p, x1, x2));
        }

        inputs.push_back({0.0, k, 0, 0, 1});  // the end of the span's values
    }

    // The same values into a sheet whose variables still read as they read
    // to the last check, which left them so: that check's lines are this
    // check's lines.
    QEL_Kaava& evaluator = sheet.Evaluator();
    const VibrationCheckRun* last = p.lastVibrationCheck.get();
    if (last && last->revision == sheet.Revision() && last->contents == evaluator.Contents() &&
        (last->hadTable || !table) && last->degreeMode == evaluator.degreeMode &&
        last->separator == evaluator.separator && last->mathErrorRule == MathErrorRuleOn() &&
        last->inputs.size() == inputs.size() &&
        std::memcmp(last->inputs.data(), inputs.data(), inputs.size() * sizeof(SheetInput)) == 0 &&
        evaluator.WatchedReadsHold()) {
        for (const datareads::MissedRow& row : last->damaged)
            datareads::Note(row);
        for (const NoteLine& line : last->notes)
            p.notes.AddRow(line.group, line.text);
        if (table)
            for (const auto& row : last->rows)
                table->StoreIfGreater(row.reals.data(), row.ints.data());
        return;
    }

    auto run = std::make_shared<VibrationCheckRun>();
    run->revision = sheet.Revision();
    run->hadTable = table != nullptr;
    run->degreeMode = evaluator.degreeMode;
    run->separator = evaluator.separator;
    run->mathErrorRule = MathErrorRuleOn();
    p.lastVibrationCheck.reset();
    // The sheet's damaged rows this check meets, kept for a check that
    // takes this one over (they reach any outer watch as well).
    const datareads::Watch damaged;
    evaluator.WatchReads();
    SpanWriter writer(p, run->notes);
    std::size_t next = 0;
    for (int k = 1; k <= n; ++k) {
        for (; inputs[next].end == 0; ++next)
            writer.SetNumber(TrimView(sheet.GetRow(2, inputs[next].name)), inputs[next].value,
                             inputs[next].decimals);
        ++next;

        if (sheet.EvaluateSelector(0) != 1)
            continue;
        sheet.SetDerivedVariables();
        for (int j = 1; j <= sheet.CheckCount() && table; ++j) {
            if (sheet.EvaluateSelector(j) != 1)
                continue;
            const int ints[5] = {k, sheet.CheckId(j), sheet.CheckType(j), 0, 0};
            const double reals[5] = {sheet.CheckUtilisation(j), sheet.CheckValue(j), sheet.CheckLimit(j), 0.0, 0.0};
            table->StoreIfGreater(reals, ints);
            run->rows.push_back({{ints[0], ints[1], ints[2], ints[3], ints[4]},
                                 {reals[0], reals[1], reals[2], reals[3], reals[4]}});
        }
        writer.Report();
    }
    evaluator.StopWatching();
    run->damaged = damaged.Missed();
    run->contents = evaluator.Contents();
    run->inputs = std::move(inputs);
    p.lastVibrationCheck = std::move(run);
}
