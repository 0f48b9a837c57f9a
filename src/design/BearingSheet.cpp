#include "BearingSheet.h"

#include "QELPUU_data.h"
#include "DataReads.h"
#include "SheetInputs.h"

#include "NumberSlots.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr const char* Dashes = "----------------------------------------";

std::string Int(int v)
{
    return std::to_string(v);
}

void SetLengths(QEL_Kaava& v, const BearingLengths& l)
{
    v.SetNumber("L", l.L, QEL_Kaava::Exact);
    v.SetNumber("L1", l.L1, QEL_Kaava::Exact);
    v.SetNumber("L2", l.L2, QEL_Kaava::Exact);
    v.SetNumber("L3", l.L3, QEL_Kaava::Exact);
    v.SetNumber("L4", l.L4, QEL_Kaava::Exact);
}

// The inputs the slab sheets share: the part materials, the service class,
// the lengths, the width and the strengths and force of the support.
void SetSlabInputs(QEL_Kaava& v, const QELPUU_data& p, const int kinds[4], const double r[15],
                   const BearingLengths& lengths)
{
    v.SetNumber("mat1", kinds[1], 0);
    v.SetNumber("mat2", kinds[2], 0);
    v.SetNumber("mat3", kinds[3], 0);
    v.SetNumber("SC", p.materials.serviceClass, 0);
    SetLengths(v, lengths);
    v.SetNumber("B", r[0], QEL_Kaava::Exact);
    v.SetNumber("fc90d1", r[11], QEL_Kaava::Exact);
    v.SetNumber("fc90d2", r[12], QEL_Kaava::Exact);
    v.SetNumber("fc90d3", r[13], QEL_Kaava::Exact);
    v.SetNumber("Fy", r[14], QEL_Kaava::Exact);
}

// The trace block of one evaluation: only with the trace marker. A trace
// group that is full is restarted and takes no block in this call.
template <typename Tail>
void Trace(QELPUU_data& p, const char* heading, Tail&& tail)
{
    if (p.markers.traceMode == 0)
        return;
    constexpr int group = 997;
    if (p.notes.GetRowCount(group) >= QELPUU_data::TraceLineLimit) {
        p.AddTraceLine(group, heading);
        return;
    }
    p.AddTraceLine(group, heading);
    const QEL_Kaava& v = p.bearingSheet.Evaluator();
    for (int i = 0; i < v.GetVariableCount(); ++i) {
        const std::string* name = v.GetVariableName(i);
        const std::string* text = v.GetVariableText(i);
        p.AddTraceLine(group, (name ? *name : std::string()) + " = " + (text ? *text : std::string()));
    }
    tail();
    p.AddTraceLine(group, Dashes);
}

// A bearing factor kc,90 is never below 0 (0 is no answer of the sheet):
// a negative or non-finite answer comes from a damaged data file, which the
// design run's watch of the data reads then names. (A length may come out
// below 0: no length is then needed.)
void NoteImpossibleFactor(const KaavojenLaskenta& sheet, int group, int row, double answer)
{
    if (std::isfinite(answer) && answer >= 0.0)
        return;
    const std::string problem = "a formula that gives the bearing factor " + num::general(answer, 6) +
                                ", which is never below 0";
    datareads::NoteBadRow(sheet.FileName(), group, row, problem.c_str());
}

std::string Fixed3(double v)
{
    return num::fixed(v, 3);
}

// A digest of the lines that answer a support: the rows of each group in
// turn (answers: only the first row, the one evaluated), each group ended,
// the group numbers left out so that the same rules read alike under
// another method's groups (FNV-1a, 64 bits).
std::uint64_t RulesDigest(const KaavojenLaskenta& sheet, const std::vector<int>& groups, int answer)
{
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](const std::string& text) {
        for (unsigned char c : text)
            h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xffu) * 1099511628211ull;  // the row's end
    };
    for (int group : groups) {
        for (int row = 1; row <= sheet.GetRowCount(group); ++row)
            add(sheet.GetRow(group, row));
        add("[group]");
    }
    add(sheet.GetRowCount(answer) > 0 ? sheet.GetRow(answer, 1) : std::string());
    return h;
}

// The digests of the rules the program ships, by family (BearingRulesDigest).
// Their bound, line by line:
// - a member on its support (groups 11, 21, 31, 101, 102): a_end =
//   max(L3 - L/2; 0) and l1 = max(L1; 0), so both caps c_end, c_span of the
//   spread only shrink as the contact grows or the room beside it shrinks;
//   lef / L = 1 + min(c_end / L; 1) + min(c_span / L; 1) only falls;
//   discrete (l1 >= 2h) only turns from 1 to 0, and kc,90 only falls from
//   1.5 or 1.75 to 1.0 (never below 1.0); the answer kc,90 lef / L, the
//   capacity per millimetre over kc,90's own factors, only falls, at an end
//   and a middle support alike;
// - slabs (211, 221-223, 231-233, 261-263): the capacity Bweb lef fc,90,d
//   over L only falls as lef / L does;
// - glued profiles (311, 321-322, 331-332, 361-362): B L fc,90,d, the same
//   per millimetre at every length.
struct KnownRules {
    int family;
    std::uint64_t digest;
};
constexpr KnownRules Shipped[] = {
    {1, 0xbb891eb8042f056full}, {2, 0x096b32729b2d5773ull}, {3, 0x55eeb331c1516af0ull},
    {6, 0x55eeb331c1516af0ull}, {4, 0x838a821687078cd7ull}, {5, 0x838a821687078cd7ull},
};

// The digest of the rules that answer a support of the family (the groups
// that the check of its kind evaluates).
std::uint64_t BearingRulesDigest(QELPUU_data& p, int family)
{
    const KaavojenLaskenta& sheet = p.bearingSheet;
    switch (family) {
    case 1: {
        const int m = p.bearingMethod;
        return RulesDigest(sheet, {11, m >= 2 ? m + 20 : 21, m >= 2 ? m + 30 : 31, 101}, 102);
    }
    case 2: return RulesDigest(sheet, {211, 221, 231}, 261);
    case 3: return RulesDigest(sheet, {211, 222, 232}, 262);
    case 6:
        return sheet.HasGroup(223) ? RulesDigest(sheet, {211, 223, 233}, 263)
                                   : RulesDigest(sheet, {211, 222, 232}, 262);
    case 4: return RulesDigest(sheet, {311, 321, 331}, 361);
    case 5: return RulesDigest(sheet, {311, 322, 332}, 362);
    default: return 0;
    }
}

} // namespace

bool BearingRulesKnownToBound(QELPUU_data& p, int family)
{
    // The sheet's lines change seldom: the verdict is kept for the lines'
    // revision.
    struct Verdict {
        bool known = false;
        std::uint64_t revision = 0;
        int family = 0, method = 0;
        bool bound = false;
    };
    static thread_local Verdict last;
    const KaavojenLaskenta& sheet = p.bearingSheet;
    if (last.known && last.revision == sheet.Revision() && last.family == family && last.method == p.bearingMethod)
        return last.bound;
    const std::uint64_t digest = BearingRulesDigest(p, family);
    bool bound = false;
    for (const KnownRules& rules : Shipped)
        bound = bound || (rules.family == family && rules.digest == digest);
    last = {true, sheet.Revision(), family, p.bearingMethod, bound};
    return bound;
}

double BearingWidth(const double record[15])
{
    return record[6] > 0.0 ? record[6] : record[0];
}

double BearingCheckPlain(QELPUU_data& p, int answerKind, const double* values, double b, double h, int plies,
                         double Fy, int middle, const BearingLengths& lengths, int materialCode, double* extra)
{
    KaavojenLaskenta& sheet = p.bearingSheet;
    double answer = 1.0;
    const int m = p.bearingMethod;
    const int names = m >= 2 ? m + 20 : 21;
    const int formulas = m >= 2 ? m + 30 : 31;
    if (plies >= 2) {
        b /= plies;
        Fy /= plies;
    }
    if (sheet.GetRowCount(11) >= 6) {
        sheet.LoadBearingVariables(11, names, formulas);
        static thread_local NumberSlots<sheetinputs::BearingPlain.size()> inputs(sheetinputs::BearingPlain);
        inputs.Set(sheet.Evaluator(),
                   {static_cast<double>(materialCode < 1 ? p.SectionClass(1, 1) : materialCode),
                    static_cast<double>(p.materials.materialRow), static_cast<double>(p.materials.serviceClass),
                    lengths.L, lengths.L1, lengths.L2, lengths.L3, lengths.L4, b, h, values ? values[2] : 0.0, Fy,
                    static_cast<double>(middle)},
                   {0, 0, 0, QEL_Kaava::Exact, QEL_Kaava::Exact, QEL_Kaava::Exact, QEL_Kaava::Exact,
                    QEL_Kaava::Exact, QEL_Kaava::Exact, QEL_Kaava::Exact, QEL_Kaava::Exact, QEL_Kaava::Exact, 0});
        sheet.SetBearingDerived(names, formulas);
        int group = 0;
        if (answerKind == BearingFactorAnswer)
            group = middle ? 102 : 101;
        else if (answerKind == BearingLengthAnswer)
            group = middle ? 104 : 103;
        if (group) {
            answer = sheet.EvaluateLine(group, 1);
            if (answerKind == BearingFactorAnswer)
                NoteImpossibleFactor(sheet, group, 1, answer);
        }
    }
    const int extraGroup = m + 120;
    if (extra && sheet.GetRowCount(extraGroup) > 0) {
        const int c = std::min(sheet.GetRowCount(extraGroup), 3);
        extra[0] = c;
        for (int k = 1; k <= c; ++k)
            extra[k] = sheet.EvaluateLine(extraGroup, k);
    }
    Trace(p,
          answerKind == BearingFactorAnswer ? "Bearing, kc90-factor (1) calulated:" : "Bearing, Lmin (2) calulated:",
          [&] { p.AddTraceLine(997, "Answer (kc,90) = " + Fixed3(answer)); });
    return answer;
}

void BearingCheckPlates(QELPUU_data& p, int answerKind, const int kinds[4], const double r[15],
                        const BearingLengths& lengths, double result[3])
{
    KaavojenLaskenta& sheet = p.bearingSheet;
    result[0] = result[1] = result[2] = 0.0;
    int names = 221, formulas = 231, offset = 0;
    if (kinds[0] == 3) {
        names = 222, formulas = 232, offset = 1;
    } else if (kinds[0] == 6) {
        if (sheet.HasGroup(223))
            names = 223, formulas = 233, offset = 2;
        else
            names = 222, formulas = 232, offset = 1;
    }
    sheet.LoadBearingVariables(211, names, formulas);
    QEL_Kaava& v = sheet.Evaluator();
    SetSlabInputs(v, p, kinds, r, lengths);
    v.SetNumber("H", r[1] + r[2] + r[3], QEL_Kaava::Exact);
    v.SetNumber("H1", r[2], QEL_Kaava::Exact);
    v.SetNumber("H2", r[1], QEL_Kaava::Exact);
    v.SetNumber("H3", r[3], QEL_Kaava::Exact);
    v.SetNumber("Bleft", r[4], QEL_Kaava::Exact);
    v.SetNumber("Bright", r[5], QEL_Kaava::Exact);
    v.SetNumber("Bweb", BearingWidth(r), QEL_Kaava::Exact);
    sheet.SetBearingDerived(names, formulas);
    if (answerKind == BearingFactorAnswer) {
        result[0] = sheet.EvaluateLine(241 + offset, 1);
        if (kinds[0] == 3) {
            result[1] = sheet.EvaluateLine(241 + offset, 2);
            result[2] = sheet.EvaluateLine(241 + offset, 3);
        }
    } else if (answerKind == BearingLengthAnswer) {
        result[0] = sheet.EvaluateLine(251 + offset, 1);
    } else if (answerKind == BearingCapacityAnswer) {
        result[0] = sheet.EvaluateLine(261 + offset, 1);
    }
    // 0 is no answer of the sheet (the plain values below stand in).
    if (answerKind == BearingFactorAnswer)
        NoteImpossibleFactor(sheet, 241 + offset, 1, result[0]);
    if (result[0] == 0.0) {
        const double fc90d2 = r[12];
        const double area = fc90d2 * BearingWidth(r);
        if (answerKind == BearingFactorAnswer) {
            result[0] = 1.0;
            if (kinds[0] == 3)
                result[1] = result[2] = 1.0;
        } else if (answerKind == BearingLengthAnswer) {
            // Without a strength there is no length that carries the load.
            result[0] = area > 0.0 ? std::fabs(r[14]) / area : 0.0;
        } else if (answerKind == BearingCapacityAnswer) {
            result[0] = fc90d2 > 0.0 && BearingWidth(r) > 0.0 ? area * lengths.L : 0.0;
        }
    }
    Trace(p, "Bearing, kc90-factor (Plates) calulated:", [&] {
        p.AddTraceLine(997, "kc90ORlmin = " + Int(answerKind) + " kc90ORlmin: 1=kc90, 2=Lmin, 3= total capacity");
        p.AddTraceLine(997, "Answer = " + Fixed3(result[0]));
    });
}

void BearingCheckMaxi(QELPUU_data& p, int answerKind, const int kinds[4], const double r[15],
                      const BearingLengths& lengths, double result[3])
{
    KaavojenLaskenta& sheet = p.bearingSheet;
    result[0] = result[1] = result[2] = 0.0;
    int names = 321, formulas = 331, offset = 0;
    if (kinds[0] == 5)
        names = 322, formulas = 332, offset = 1;
    sheet.LoadBearingVariables(311, names, formulas);
    QEL_Kaava& v = sheet.Evaluator();
    SetSlabInputs(v, p, kinds, r, lengths);
    const double B = r[0];
    v.SetNumber("H", r[1], QEL_Kaava::Exact);
    v.SetNumber("B1", r[2], QEL_Kaava::Exact);
    v.SetNumber("B2", r[3], QEL_Kaava::Exact);
    v.SetNumber("H1", r[4], QEL_Kaava::Exact);
    v.SetNumber("H2", r[5], QEL_Kaava::Exact);
    sheet.SetBearingDerived(names, formulas);
    if (answerKind == BearingFactorAnswer) {
        result[0] = sheet.EvaluateLine(341 + offset, 1);
        result[1] = sheet.EvaluateLine(341 + offset, 2);
    } else if (answerKind == BearingLengthAnswer) {
        result[0] = sheet.EvaluateLine(351 + offset, 1);
    } else if (answerKind == BearingCapacityAnswer) {
        result[0] = sheet.EvaluateLine(361 + offset, 1);
    }
    if (answerKind == BearingFactorAnswer)
        NoteImpossibleFactor(sheet, 341 + offset, 1, result[0]);
    if (result[0] == 0.0) {
        const double f = std::min(r[12], r[13]);
        if (answerKind == BearingFactorAnswer) {
            result[0] = result[1] = 1.0;
        } else if (answerKind == BearingLengthAnswer) {
            result[0] = f > 0.0 && B > 0.0 ? std::fabs(r[14]) / (B * f) : 0.0;
        } else if (answerKind == BearingCapacityAnswer) {
            result[0] = f > 0.0 && B > 0.0 ? lengths.L * f * B : 0.0;
        }
    }
    Trace(p, "Bearing, kc90-factor (MAXI) calulated:", [&] {
        p.AddTraceLine(997, "kc90ORlmin = " + Int(answerKind) + " kc90ORlmin: 1=kc90, 2=Lmin, 3= total capacity");
        p.AddTraceLine(997, "Answer = " + Fixed3(result[0]));
    });
}
