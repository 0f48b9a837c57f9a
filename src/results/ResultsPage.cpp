/*
 * Turns the kind and entry chosen on the results page into what it shows: for kinds 1 to 9 curves
 * and a value table along the member, for 101 and 201 a drawing of the structure with reaction
 * arrows and a table. Calculated values stay in N, Nmm and mm and are scaled only for showing.
 * DrawResultDiagram4 goes over the same result rows twice, first for curves and positions to mark,
 * then for the marks. PaintResultPicture4 writes the table before DrawResultPicture4 draws, and
 * both take their reactions from ChooseShownReactions, so that arrows and table stand on the same
 * choice.
 */
#include "ResultsPage.h"

#include "Canvas.h"
#include "CheckDispatch.h"
#include "CombinationResults.h"
#include "DesignTotal.h"
#include "DesignTree.h"
#include "Drawing.h"
#include "DrawingSupport.h"
#include "Qeldraw1.h"
#include "QELPUU_data.h"
#include "Qellukuvektori.h"
#include "ValueRanges.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdio>

namespace {

// A text cut to at most n bytes without splitting a UTF-8 character.
std::string Cut(const std::string& s, std::size_t n)
{
    if (s.size() <= n)
        return s;
    // s[n] is the first byte left out, and it exists because s is longer than n. While it is a
    // continuation byte (10xxxxxx) the cut would fall inside a character, so it moves back: a
    // two-byte character cut at 1 gives an empty text.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

double SettingOr(const QELPUU_data& p, int number, double fallback)
{
    double value = fallback;
    // The fallback also wins over whatever the call may have written into value when it answers
    // false.
    return p.Setting(number, value) ? value : fallback;
}

const MitoitusAsetukset& Settings(const QELPUU_data& p)
{
    return p.designSituation == 2 ? p.fireSettings : p.coldSettings;
}

// How a diagram kind is shown.
struct KindSettings {
    // True for the member forces, false for the displacements. It decides which calculation runs,
    // how table rows are formatted and which points count as extremes.
    bool force = true;
    int column = 0;        // column of the force or deflection table
    double factor = 1.0;   // from N, Nmm or mm to the unit shown
    const char* unit = "";
    bool reversed = true;
    int titleRow = 0;      // (363, row) of the value table; 0 none
    int chartRow = 0;      // (363, row) of one combination's chart title
};

// Fills k for the diagram kinds 1 to 9. Any other code, such as -1, 101 or 201, answers false and
// leaves k as it was. The force factors turn Nmm into kNm and N into kN: 6300000 Nmm is shown as
// 6.3.
bool KindFor(int kind, KindSettings& k)
{
    switch (kind) {
    case 1: k = {true, ForceReal::T, 0.000001, "kNm", true, 5, 4}; return true;
    case 2: k = {true, ForceReal::My, 0.000001, "kNm", true, 7, 6}; return true;
    case 3: k = {true, ForceReal::Mz, 0.000001, "kNm", true, 9, 8}; return true;
    case 4: k = {true, ForceReal::N, 0.001, "kN", true, 11, 10}; return true;
    case 5: k = {true, ForceReal::Vy, 0.001, "kN", true, 13, 12}; return true;
    case 6: k = {true, ForceReal::Vz, 0.001, "kN", true, 15, 14}; return true;
    case 7: k = {false, 1, 1.0, "mm", false, 0, 0}; return true;
    // The factor -1 also swaps the order of the envelope: a minimum of -5 and a maximum of 2
    // become 5 and -2, which is why the table rows go through MinMax.
    case 8: k = {false, 2, -1.0, "mm", true, 0, 0}; return true;
    case 9: k = {false, 3, 1.0, "mm", false, 0, 0}; return true;
    default: return false;
    }
}

// The words of an allowed-deflection row: quantity, result kind (when the
// vocabulary has the group) and combination group.
std::string DeflectionRowText(const QELPUU_data& p, int row, int kind)
{
    // The row is the entry of the second list, which holds one entry per allowed-deflection row
    // while the summary entries are on. An empty list stores -1, and the answer is then an empty
    // text.
    const Qelvektori& allowed = Settings(p).allowedDeflections;
    if (row < 0 || row >= allowed.rowCount)
        return {};
    const int d = allowed.GetInt(row, AllowedDeflectionInt::Kind);
    const int g = d <= 10 ? 1 : d <= 20 ? 2 : d <= 30 ? 3 : 4;
    // The same split by tens as in the list's own entry text, so title and entry agree: id 12 is
    // group 2, quantity 2.
    const int q = d - 10 * (g - 1);
    const KieliSanasto& v = p.vocabulary;
    std::string text = v.GetText(365, q);
    if (v.GetRowCount(367) > 0)
        text += v.GetText(367, kind - 6);
    text += v.GetText(366, g);
    return text;
}

// A value rounded to the decimals of the table; one that rounds to zero
// is written without a sign.
double Shown(double value, double half)
{
    // half is half a unit of the last decimal printed. With three decimals it is 0.0005, so
    // -0.0004 prints as 0.000 and not as -0.000; larger values pass unchanged and are rounded by
    // the format.
    return std::fabs(value) < half ? 0.0 : value;
}

bool StrictExtreme(double value, double before, double after)
{
    // Both comparisons are strict, so a point on a level stretch is no extreme: 2 between 2 and 1
    // answers false.
    return (value > before && value > after) || (value < before && value < after);
}

// The two envelope values of a row as its min and max columns: the smaller
// first, by signed value as shown (a sign factor may have turned the
// envelope's own order around).
std::pair<double, double> MinMax(double v, double w)
{
    return {std::min(v, w), std::max(v, w)};
}

std::string ForceRow(double x, double v, double w, bool two)
{
    // A single combination has one value column and w is ignored. The number of columns here must
    // match the title line that DrawResultDiagram4 writes.
    if (!two)
        return Format("%.0f\t%.3f", Shown(x, 0.5), Shown(v, 0.0005));
    const auto [low, high] = MinMax(v, w);
    return Format("%.0f\t%.3f\t%.3f", Shown(x, 0.5), Shown(low, 0.0005), Shown(high, 0.0005));
}

std::string DeflectionRow(double x, double v, double w)
{
    const auto [low, high] = MinMax(v, w);
    return Format("%.0f\t%.2f\t%.2f", Shown(x, 0.5), Shown(low, 0.005), Shown(high, 0.005));
}

} // namespace

void ResultDiagram::Clear()
{
    for (auto& s : series)
        s.clear();
    axisTitle.clear();
    axisReversed = false;
    title.clear();
    foot.clear();
}

// Finds the bounds of the finite points of all series and widens them by 5 % along x and 10 %
// along y. A member from 0 to 6000 gives -300 to 6300, and values from 0 to 10 give -1 to 11.
// Either output pointer may be null.
void DiagramAxisRanges(const ResultDiagram& diagram, double* xRange, double* yRange)
{
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
    bool any = false;
    for (const auto& series : diagram.series)
        for (const ChartPoint& point : series) {
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                continue;
            // Only x starts from the first point. y keeps its start at 0, so the zero line lies
            // inside the range even when all values have the same sign.
            if (!any) {
                x0 = x1 = point.x;
                any = true;
            }
            x0 = std::min(x0, point.x);
            x1 = std::max(x1, point.x);
            y0 = std::min(y0, point.y);
            y1 = std::max(y1, point.y);
        }
    // A span of zero is widened by 1 on both sides, so that the axis never has zero length.
    // Without any finite point both ranges become -1 to 1.
    auto widen = [](double& low, double& high, double share) {
        const double span = high - low;
        if (span > 0.0) {
            low -= share * span;
            high += share * span;
        } else {
            low -= 1.0;
            high += 1.0;
        }
    };
    widen(x0, x1, 0.05);
    widen(y0, y1, 0.1);
    if (xRange)
        xRange[0] = x0, xRange[1] = x1;
    if (yRange)
        yRange[0] = y0, yRange[1] = y1;
}

std::string ChartMarkText(double value)
{
    if (!std::isfinite(value))
        return "?";
    char buffer[64];
    // Formatted without the sign, which is put back at the end, so that the grouping below counts
    // digits only.
    std::snprintf(buffer, sizeof buffer, "%.3f", std::fabs(value));
    std::string digits = buffer;
    // At most one zero goes, which leaves two or three decimals: 6.300 becomes 6.30, 6.000 becomes
    // 6.00 and 6.125 stays.
    if (digits.back() == '0')
        digits.pop_back();
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string grouped;
    // A comma goes in wherever the digits still to come are a multiple of three: in 1234567 that
    // is before index 1 and index 4, giving 1,234,567.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    // A value that rounds to zero loses its minus sign: -0.0004 has become 0.00 by now, only zeros
    // and the point.
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return (value < 0.0 && !zero ? "-" : "") + grouped + digits.substr(point);
}

// Settles in turn what is shown, the titles, the table head and the values, then makes two passes
// over the result rows. The diagram is emptied before the kind is checked, so a picture kind
// leaves no old curves behind. table may be null; the diagram is filled all the same.
int DrawResultDiagram4(ResultDiagram& diagram, TextSection* table, QELPUU_data& project)
{
    QELPUU_data& p = project;
    const KieliSanasto& words = p.vocabulary;
    const ResultPageState& page = p.resultPage;
    const int kind = page.resultsPageCombination;
    const int entry = page.resultsPageInteger;
    const int summary = page.resultsPageFlag != 0 ? 1 : 0;
    const KuormaYhdVektori& combinations = p.workingLoads.combinations;

    diagram.Clear();
    if (table) {
        table->Clear();
        table->tabStops = {70.0, 140.0, 150.0, 190.0, 240.0};
    }
    KindSettings k;
    if (!KindFor(kind, k))
        return 0;
    diagram.axisTitle = k.unit;
    diagram.axisReversed = k.reversed;

    // What is shown: one ultimate combination or the envelope.
    bool envelope = true;
    int s = -1, group = 0, ordinal = 0, designType = 0;
    if (k.force) {
        // With the envelope listed first, entry 1 is ultimate combination 0, and entry 0 asks for
        // number -1. The envelope is shown when that search answers -1; without the summary entry,
        // -1 means that there is no combination to show.
        s = combinations.FindNthOfType(DesignUltimate, entry - summary);
        envelope = summary == 1 && s == -1;
        if (!envelope && s >= 0) {
            const int header = combinations.HeaderRow(s);
            group = combinations.GetInt(header, CombinationInt::Group) + 1;
            ordinal = combinations.OrdinalInGroup(s);
            designType = std::abs(combinations.GetInt(header, CombinationInt::DesignType));
        }
    }
    // The question mark stays when no combination was found.
    std::string word = "?";
    if (k.force && envelope)
        word = words.GetText(363, 1);
    else if (!k.force)
        word = words.GetText(363, 2);
    else if (s >= 0 && designType >= 1 && designType <= 3)
        word = words.GetText(363, designType);

    // Titles and the foot.
    std::string title;
    if (k.force) {
        title = Format("%s %s", words.GetText(363, k.titleRow).c_str(), word.c_str());
        diagram.title = envelope ? title
                                 : Format("%s%d/%d (%s)", words.GetText(363, k.chartRow).c_str(), group, ordinal,
                                          word.c_str());
        // An envelope needs at least one ultimate combination and a single choice needs its own;
        // otherwise the foot carries the notice.
        const bool none = envelope ? combinations.CountCombinations(DesignUltimate) == 0 : s < 0;
        if (none)
            diagram.foot = words.GetText(363, 16);
    } else {
        if (kind != 7)
            title = words.GetText(364, 10) + DeflectionRowText(p, entry, kind);
        diagram.title = title;
        if (combinations.CountCombinations(DesignServiceability) == 0)
            diagram.foot = words.GetText(363, 16);
    }

    // Without an analysis of the member as it stands there is nothing to
    // draw, never the values of an earlier model: the table says why.
    if (p.calculated != 1) {
        diagram.foot = words.GetText(363, 21);
        if (table) {
            table->AddLine(title);
            table->AddLine(" ");
            for (const std::string& line : NoAnalysisLines(p))
                table->AddLine(line);
        }
        // Title, foot and axis are set by now, but the series stay empty.
        return 0;
    }

    if (table) {
        table->AddLine(title);
        if (diagram.foot.size() > 1)
            table->AddLine(diagram.foot);
        table->AddLine(" ");
        if (k.force && !envelope && s >= 0) {
            // Called without a string and with term 0, this serves only to get the number of
            // terms; the terms are then fetched one by one, numbered from 1.
            const int n = p.workingLoads.CombinationFormula(s, nullptr, 0);
            if (n > 0) {
                table->AddLine(Format("%s%d/%d (%s):", words.GetText(363, 18).c_str(), group, ordinal, word.c_str()));
                for (int t = 1; t <= n; ++t) {
                    std::string term;
                    p.workingLoads.CombinationFormula(s, &term, t);
                    table->AddLine(term);
                }
                table->AddLine(" ");
            }
        }
        // One value column for a combination, two for an envelope or a displacement, as ForceRow
        // and DeflectionRow write them.
        if (k.force && !envelope)
            table->AddLine(Format("X [mm]\t%s [%s]", words.GetText(363, 17).c_str(), k.unit));
        else if (k.force)
            table->AddLine(Format("X [mm]\t%s [%s]\t%s [%s]", words.GetText(363, 19).c_str(), k.unit,
                                  words.GetText(363, 20).c_str(), k.unit));
        else
            table->AddLine(Format("X [mm]\t%s [%s]\t%s [%s]", words.GetText(364, 8).c_str(), k.unit,
                                  words.GetText(364, 9).c_str(), k.unit));
    }

    // The values: the first table is the combination or the minimum, the
    // second the maximum.
    Qelvektori first(256, 256), second(256, 256);
    first.SetColumns(0, 0, k.force ? ForceReal::Count : 4);
    second.SetColumns(0, 0, k.force ? ForceReal::Count : 4);
    if (k.force && !envelope)
        CalcCombinationForces(p, s, -1, first);
    else if (k.force)
        CalcForceEnvelope(p, first, second, DesignUltimate);
    else
        CalcDeflectionEnvelope(p, first, second, k.column, entry);
    // The row count of first drives both passes. A single combination fills first alone, and W
    // answers 0 for rows that second does not have.
    const int count = first.rowCount;
    // The position is read by the force table's column for displacements too, so both tables must
    // keep x in the same column.
    auto X = [&](int i) { return first.GetReal(i, ForceReal::X); };
    auto V = [&](int i) { return first.GetReal(i, k.column) * k.factor; };
    auto W = [&](int i) { return i < second.rowCount ? second.GetReal(i, k.column) * k.factor : 0.0; };
    // Decides which pass writes the value rows: the first writes the result points as they come,
    // the second only the marked ones.
    const bool allValues = p.diagramMode == 1;
    const bool hasTwo = envelope || !k.force;

    // First pass: the curves, the axis, the all-values table and the
    // positions to mark.
    Qellukuvektori marked(64, 64);
    // Start values that no first row matches, so that the row at x = 0 is not taken for a
    // repetition and left out.
    double px = k.force ? -1.0 : 1e10, pv = 0.0, pw = 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = X(i), v = V(i), w = W(i);
        // A result point without sound values is left out.
        if (!std::isfinite(x) || !std::isfinite(v) || !std::isfinite(w))
            continue;
        auto& curve = diagram.series[ResultDiagram::Curve];
        // Three points per result row make the line drop to the axis and return before it goes on:
        // at x = 1000 and v = 5 it runs through (1000, 5), (1000, 0) and (1000, 5).
        if (!hasTwo) {
            curve.insert(curve.end(), {{x, v}, {x, 0.0}, {x, v}});
        } else {
            // With two values the stroke runs to the other envelope instead of the axis. The
            // second series is the same with the roles exchanged, so each curve follows its own
            // edge.
            curve.insert(curve.end(), {{x, v}, {x, w}, {x, v}});
            auto& top = diagram.series[ResultDiagram::MaximumCurve];
            top.insert(top.end(), {{x, w}, {x, v}, {x, w}});
        }
        diagram.series[ResultDiagram::MemberAxis].push_back({x, 0.0});

        if (allValues && table) {
            if (k.force) {
                // Two rows at one x are both kept when the force differs, as on the two sides of a
                // jump. Displacements, in the branch below, are compared by x alone, so a second
                // row at the same place is dropped.
                if (std::fabs(x - px) >= 0.001 || std::fabs(v - pv) >= 0.001 || (hasTwo && std::fabs(w - pw) >= 0.001))
                    table->AddLine(ForceRow(x, v, w, hasTwo));
            } else if (std::fabs(x - px) > 0.00000001) {
                table->AddLine(DeflectionRow(x, v, w));
            }
            px = x, pv = v, pw = w;
        }

        // The two ends and the user's own points are marked whatever their values are.
        bool mark = i == 0 || i == count - 1 || p.userPoints.FindAt(x, valuerange::SamePosition) >= 0;
        if (!mark) {
            // Rows come in pairs per element (start, end): an element's
            // start is compared with the previous start and its own end,
            // an end with its own start and the next end.
            const int before = i % 2 == 0 ? i - 2 : i - 1;
            // Row 4, a start, is compared with rows 2 and 5; row 5, an end, with rows 4 and 7.
            // Taking plain neighbours would compare row 5 with row 6, which is the start of the
            // next element at the same place.
            int after = i % 2 == 0 ? i + 1 : i + 2;
            if (after >= count)
                after = i + 1;
            if (before >= 0 && after < count) {
                // Displacements within 0.0001 mm of zero are not taken as extremes, so that
                // numerical noise along an unloaded stretch gets no marks. Forces have no such
                // limit.
                auto extreme = [&](auto value) {
                    const double a = value(i);
                    if (!k.force && std::fabs(a) <= 0.0001)
                        return false;
                    return StrictExtreme(a, value(before), value(after));
                };
                mark = extreme(V) || (hasTwo && extreme(W));
            }
        }
        // The position is stored, not the row, so the second pass marks all rows at that x,
        // including both sides of a jump.
        if (mark)
            marked.Add(x);
    }
    // Supports and hinges.
    for (int r = 0; r < p.geometry.rowCount; ++r)
        marked.Add(p.geometry.GetReal(r, GeometryReal::X));

    // Second pass: the marks and the marked-values table.
    const double same = k.force ? 0.00000001 : 0.00001;
    // The previous row is reset for the second pass, again to a position that the first row cannot
    // match.
    px = 1e10, pv = 0.0, pw = 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = X(i), v = V(i), w = W(i);
        if (!std::isfinite(x) || !std::isfinite(v) || !std::isfinite(w))
            continue;
        // Positions are matched within 0.000001 mm, because support positions from the geometry
        // and result positions need not agree to the last bit.
        if (marked.CountInRange(x - 0.000001, x + 0.000001, 0, nullptr) > 0) {
            auto& marks = diagram.series[ResultDiagram::Marks];
            // A value of practically zero gets no mark, but its row can still go into the table.
            if (std::fabs(v) > 0.00001)
                marks.push_back({x, v});
            // Displacements with equal minimum and maximum get one mark instead of two on the same
            // spot.
            if (hasTwo && std::fabs(w) > 0.00001 && (k.force || w != v))
                marks.push_back({x, w});
            if (!allValues && table) {
                if (std::fabs(x - px) > 0.00000001 || std::fabs(v - pv) > same || (hasTwo && std::fabs(w - pw) > same)) {
                    table->AddLine(k.force ? ForceRow(x, v, w, hasTwo) : DeflectionRow(x, v, w));
                }
            }
            // Only marked rows set pv and pw, while px below follows every finite row. Rows at one
            // position are marked together, so a row is left out of the table only when it repeats
            // the one before it at the same x.
            pv = v, pw = w;
        }
        px = x;
    }
    return 0;
}

namespace {

// What the picture kinds show: the reactions of one load case (kind 201),
// of one combination, or their envelope over the combinations of a design
// type (kind 101 with the summary entries).
struct ShownReactions {
    bool shown = false;  // a picture kind
    // Row of the load case, or -1 when a combination or an envelope is shown. The combination
    // below uses -1 in the same way.
    int loadCase = -1;
    int combination = -1;
    bool envelope = false;
    int envelopeType = 0;
};

ShownReactions ChooseShownReactions(const QELPUU_data& p)
{
    const ResultPageState& page = p.resultPage;
    const int kind = page.resultsPageCombination;
    const int entry = page.resultsPageInteger;
    const int summary = page.resultsPageFlag != 0 ? 1 : 0;
    ShownReactions r;
    r.shown = kind == 101 || kind == 201;
    if (kind == 201) {
        r.loadCase = entry;
    } else if (kind == 101) {
        // Two summary entries come first here, so entry 2 is combination 0. Entries 0 and 1 ask
        // for -2 and -1; when the search answers -1, they become the envelopes of types 1 and 2.
        r.combination =
            p.workingLoads.combinations.FindNthOfType(CombinationTypeUltimateOrServiceability, entry - 2 * summary);
        if (summary == 1 && r.combination == -1) {
            r.envelope = true;
            r.envelopeType = entry + 1;
            // An entry that finds no combination can also arrive here, for example entry 5 with
            // type 6; it falls back to the envelope of type 1.
            if (r.envelopeType < 1 || r.envelopeType > 3)
                r.envelopeType = 1;
        }
    }
    return r;
}

// The reactions of the choice: top the one table (the maximum of an
// envelope), bottom the minimum of an envelope.
void FillShownReactions(QELPUU_data& p, const ShownReactions& r, Qelvektori& top, Qelvektori& bottom)
{
    const int lateral = static_cast<int>(SettingOr(p, 352, 0.0));
    top.SetColumns(0, 0, ReactionReal::Count);
    bottom.SetColumns(0, 0, ReactionReal::Count);
    // The services give the minimum first; the maximum is listed first.
    if (r.envelope)
        CalcSupportReactionEnvelope(p, bottom, top, nullptr, nullptr, r.envelopeType, lateral, ReactionGlobalAxes);
    else if (r.shown)
        CalcCombinationSupportReactions(p, r.combination, r.combination >= 0 ? -1 : r.loadCase, top, lateral,
                                        ReactionGlobalAxes);
}

} // namespace

// Writes the table first and then draws; table and canvas may each be null, and that half is then
// skipped. The answer is that of the drawing, or 0 without a canvas.
int PaintResultPicture4(Canvas* canvas, int width, int height, TextSection* table, QELPUU_data& project)
{
    QELPUU_data& p = project;
    if (table) {
        const KieliSanasto& words = p.vocabulary;
        const int kind = p.resultPage.resultsPageCombination;
        const KuormaYhdVektori& combinations = p.workingLoads.combinations;
        table->Clear();
        table->tabStops = {70.0, 140.0, 210.0, 280.0, 350.0, 400.0, 450.0};

        const ShownReactions choice = ChooseShownReactions(p);
        const int loadCase = choice.loadCase, c = choice.combination, t = choice.envelopeType;
        const bool envelope = choice.envelope;
        int header = -1, designType = 0;
        if (c >= 0) {
            header = combinations.HeaderRow(c);
            designType = std::abs(combinations.GetInt(header, CombinationInt::DesignType));
        }
        std::string word = "?";
        if (envelope)
            word = words.GetText(363, t);
        else if (c >= 0 && designType >= 1 && designType <= 3)
            word = words.GetText(363, designType);

        // The reactions: one combination or load case, or the envelope.
        Qelvektori top(32, 32), bottom(32, 32);
        FillShownReactions(p, choice, top, bottom);

        // A column is listed when at least one support has a value above 0.000001 N or Nmm in it.
        // any reports whether such a value was found at all; the vertical column added at the end
        // does not set it.
        auto shownColumns = [](const Qelvektori& reactions, bool& any) {
            std::array<bool, ReactionReal::Count> shown{};
            any = false;
            for (int r = 0; r < reactions.rowCount; ++r)
                for (int col = 0; col < ReactionReal::Count; ++col)
                    if (std::fabs(reactions.GetReal(r, col)) > 0.000001)
                        shown[static_cast<std::size_t>(col)] = any = true;
            // The vertical reaction is always listed, so that the columns
            // stay under their titles.
            shown[ReactionReal::Fy] = true;
            return shown;
        };
        auto columnLine = [&](const std::array<bool, ReactionReal::Count>& shown) {
            std::string line = words.GetText(371, 5) + "\t";
            for (int col = 0; col < ReactionReal::Count; ++col)
                if (shown[static_cast<std::size_t>(col)])
                    line += words.GetPrintText(1013, col + 1) + (col < ReactionReal::Mz ? "\t" : "");
            return line;
        };
        // Uses the same column choice as the title line, which keeps values under their titles.
        // The first three columns are forces, shown in kN, the others moments in kNm. A value that
        // is not finite prints as two dashes, so the later columns do not shift.
        auto rows = [&](const Qelvektori& reactions, const std::array<bool, ReactionReal::Count>& shown) {
            for (int r = 0; r < reactions.rowCount; ++r) {
                std::string line = Format("%d\t", r + 1);
                for (int col = 0; col < ReactionReal::Count; ++col) {
                    if (!shown[static_cast<std::size_t>(col)])
                        continue;
                    const double value = reactions.GetReal(r, col) * (col < 3 ? 0.001 : 0.000001);
                    const char* tab = col < ReactionReal::Mz ? "\t" : "";
                    line += std::isfinite(value) ? Format("%.2f%s", value, tab) : Format("--%s", tab);
                }
                table->AddLine(line);
            }
        };

        bool any = false;
        const auto shown = shownColumns(top, any);
        const bool analysed = p.calculated == 1;
        std::string heading;
        // In an analysed model an envelope whose top table has no value above the limit gets no
        // heading, and with it no column titles.
        if (envelope && (any || !analysed))
            heading = Format("%s %s", words.GetText(371, 1).c_str(), word.c_str());
        else if (c >= 0)
            heading = Format("%s %s", words.GetText(371, 2).c_str(), word.c_str());
        else if (kind == 201 && loadCase >= 0 && loadCase < p.workingLoads.LoadCaseCount())
            heading = words.GetText(371, 3) + " " + Cut(p.workingLoads.loadCases.GetText(loadCase, 0), 40);
        if (!analysed) {
            // No reactions of an earlier model: what the table would list,
            // and why it lists nothing.
            if (heading.size() > 1) {
                table->AddLine(heading);
                table->AddLine(" ");
            }
            for (const std::string& line : NoAnalysisLines(p))
                table->AddLine(line);
        } else if (heading.size() > 1) {
            table->AddLine(heading);
            table->AddLine(" ");
            // Load cases and envelopes have no formula, so n is 0 and header, which is then -1, is
            // not used.
            const int n = c >= 0 ? p.workingLoads.CombinationFormula(c, nullptr, 0) : 0;
            if (n > 0) {
                table->AddLine(Format("%s%d/%d (%s):", words.GetText(371, 4).c_str(),
                                      combinations.GetInt(header, CombinationInt::Group) + 1,
                                      combinations.OrdinalInGroup(c), word.c_str()));
                for (int term = 1; term <= n; ++term) {
                    std::string text;
                    p.workingLoads.CombinationFormula(c, &text, term);
                    table->AddLine(text);
                }
                table->AddLine(" ");
            }
            table->AddLine(columnLine(shown));
        }
        rows(top, shown);
        if (envelope) {
            // The minimum table chooses its own columns, since a reaction may be zero in the
            // maximum and not in the minimum. It is left out when it holds no value above the
            // limit.
            const auto lower = shownColumns(bottom, any);
            if (any) {
                table->AddLine(" ");
                table->AddLine(Format("%s %s", words.GetText(371, 6).c_str(), word.c_str()));
                table->AddLine(" ");
                table->AddLine(columnLine(lower));
                rows(bottom, lower);
            }
        }
    }
    if (canvas)
        return DrawResultPicture4(canvas, &p, width, height);
    return 0;
}

namespace {

// Reaction arrows at the supports: under each support an arrow of the
// vertical reaction (pointing up for a support that pushes the member up),
// an arrow of the horizontal reaction beside it when there is one, and the
// values below, clear of the support labels, named as the table's columns:
// "Ry 6.30 kN", for an envelope its least and largest value
// "Ry 2.10 ... 6.30 kN", a horizontal reaction and a moment likewise.
// s is the picture's symbol size, `arrow` the arrows' length.
void DrawReactionArrows(Canvas& canvas, Qeldraw1& q, QELPUU_data& p, double s, double arrow)
{
    const ShownReactions choice = ChooseShownReactions(p);
    if (!choice.shown)
        return;
    Qelvektori top(32, 32), bottom(32, 32);
    FillShownReactions(p, choice, top, bottom);
    // Supports are stored by their distance along the member and have to be turned by the pitch:
    // at 30 degrees a support at 4000 is drawn at about 3464 across and 2000 up.
    const double a = drawing::Radians(p.geometry.pitchAngle);
    const double c = std::cos(a), sn = std::sin(a);
    DrawView sizes;
    sizes.symbolSize = sizes.labelSize = s;
    PlacedLabels placed;
    // Starting from the boxes of the support labels lets the placing of the values below avoid
    // them.
    placed.boxes = SupportLabelBoxes(&canvas, &q, &p, &sizes);
    const CanvasPen pen = canvas.Pen();
    const CanvasBrush brush = canvas.Brush();
    const CanvasFont font = canvas.Font();
    CanvasPen blue = pen;
    blue.color = CanvasColor{0, 0, 255};
    // "Ry 6.30 kN": the name and unit of the table's column title
    // ("Ry [kN]", printout vocabulary 1013).
    const auto value = [&](int row, int column, double scale) {
        // In "Ry [kN]" the bracket sought with its blank starts at 2 and the closing one is at 6,
        // which gives the name "Ry" and the two characters "kN". A title without brackets is used
        // whole, with no unit.
        const std::string title = p.vocabulary.GetPrintText(1013, column + 1);
        const std::size_t open = title.find(" ["), close = title.rfind(']');
        const bool split = open != std::string::npos && close != std::string::npos && close > open;
        const std::string name = split ? title.substr(0, open) : title;
        const std::string unit = split ? title.substr(open + 2, close - open - 2) : std::string();
        const double high = top.GetReal(row, column) * scale;
        std::string text = name + " ";
        if (choice.envelope && row < bottom.rowCount)
            text += Format("%.2f", bottom.GetReal(row, column) * scale) + " ... ";
        return text + Format("%.2f", high) + (unit.empty() ? "" : " " + unit);
    };
    const double negligible = 0.5;  // N; Nmm for the moment below
    int support = -1;
    for (int r = 0; r < p.geometry.rowCount; ++r) {
        if (p.geometry.GetInt(r, GeometryInt::Type) != RakenneVektori::Support)
            continue;
        // Counts support rows only, so that the number is the row in the reaction tables; hinges
        // have no row there. It is raised before a support can be skipped, which keeps the later
        // ones in step.
        if (++support >= top.rowCount)
            break;
        const double x = p.geometry.GetReal(r, GeometryReal::X);
        const double px = x * c, py = x * sn;
        const double fy = top.GetReal(support, ReactionReal::Fy);
        const double fx = top.GetReal(support, ReactionReal::Fx);
        const double mz = top.GetReal(support, ReactionReal::Mz);
        if (!std::isfinite(fy) || !std::isfinite(fx))
            continue;
        // The arrows begin 4.5 symbol sizes below the member, which leaves room for the support
        // symbol, and end one arrow length lower.
        const double upper = py - 4.5 * s, lower = upper - arrow;
        canvas.SetPen(blue);
        CanvasFont blueFont = font;
        blueFont.color = blue.color;
        canvas.SetFont(blueFont);
        if (std::fabs(fy) > negligible)
            DrawPointLoadSymbol(&canvas, &q, &p, "", 2, 0.5 * s, fy > 0.0 ? arrow : -arrow, px, lower, 0);
        if (std::fabs(fx) > negligible)
            DrawPointLoadSymbol(&canvas, &q, &p, "", 1, 0.5 * s, fx > 0.0 ? 0.8 * arrow : -0.8 * arrow,
                                fx > 0.0 ? px - 0.5 * s : px - 0.5 * s - 0.8 * arrow, 0.5 * (upper + lower), 0);
        // The caller's pen, brush and font come back for each support, so that only the arrows are
        // blue and later drawing is not changed.
        canvas.SetPen(pen);
        canvas.SetBrush(brush);
        canvas.SetFont(font);
        std::vector<std::string> lines;
        // The vertical value is written even when it is too small for an arrow; the horizontal
        // force and the moment appear only above their limits.
        lines.push_back(value(support, ReactionReal::Fy, 0.001));
        if (std::fabs(fx) > negligible)
            lines.push_back(value(support, ReactionReal::Fx, 0.001));
        // The limit for the moment is 500 Nmm, or 0.0005 kNm, which would print as 0.00.
        if (std::isfinite(mz) && std::fabs(mz) > negligible * 1000.0)
            lines.push_back(value(support, ReactionReal::Mz, 0.000001));
        double y = lower - 0.3 * s;
        for (const std::string& line : lines) {
            drawing::WriteLabel(canvas, q, px, y, line, drawing::Align::Centre, false, 0, &placed, true);
            y -= 1.2 * s;
        }
    }
}

} // namespace

int DrawResultPicture4(Canvas* canvas, QELPUU_data* project, int width, int height)
{
    const int w = width - 1, h = height - 1;
    if (!canvas || !project || w <= 5 || h <= 5)
        return 0;
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    project->PitchedGeometry(box);
    const double dx = box[2] - box[0], dy = box[3] - box[1];
    // A level member has no height and is still drawn; only a geometry without extent in both
    // directions, or with values that are not finite, is refused.
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx <= 0.0 && dy <= 0.0))
        return 0;
    box[0] -= 0.15 * dx;
    box[2] += 0.15 * dx;
    box[1] -= 0.2 * dy;
    box[3] += 0.2 * dy;
    // Symbols follow the larger extent of the member, taken before the margins: 6000 mm gives a
    // symbol size of 120 and arrows of 480.
    const double s = 0.02 * std::max(dx, dy);
    // Room below the member for the reaction arrows and their values.
    const double arrow = 4.0 * s;
    const bool reactions = ChooseShownReactions(*project).shown;
    // Makes room for the gap, the arrow and the value lines. In the example of 6000 mm the lower
    // edge moves to -1560 (540 + 480 + 540), unless it is lower already.
    if (reactions)
        box[1] = std::min(box[1], -(4.5 * s + arrow + 4.5 * s));
    Qeldraw1 q(&canvas->Context(), canvas);
    int rect[4] = {0, 0, w, h};
    if (q.SetView(&canvas->Context(), rect, box, 0) == 1) {
        DrawOptions options;
        options.verticalLabelMode = 1;
        options.horizontalLabelMode = 1;
        options.chainStyle = 0;
        options.highlightMode = 0;
        options.fillMode = 1;
        options.colourMode = 1;
        DrawView sizes;
        sizes.symbolSize = s;
        sizes.labelSize = s;
        sizes.pixelWidth = w;
        sizes.pixelHeight = h;
        // The structure is drawn first, so that arrows and values lie on top of it.
        DrawStructure(canvas, &q, project, &options, &sizes);
        if (reactions)
            DrawReactionArrows(*canvas, q, *project, s, arrow);
    }
    // The view is reset whether or not it could be set.
    q.ResetView(nullptr);
    return 0;
}
