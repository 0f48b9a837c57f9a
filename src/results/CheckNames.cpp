/*
 * Turns one stored row of design check results into text, in two forms: a shown line with separate
 * detail strings, and a tab-separated row for the printed report. The check code in ints[0]
 * selects the name, the unit and the extra details, and both forms end by searching the same
 * section table. Names come from the vocabulary or the context, numbers from fixed positions in
 * the row. A row gives no visible line without a vocabulary, without a utilisation above zero in
 * r[0], or when its code or conditions do not match. Nothing is kept between calls.
 */
#include "CheckNames.h"

#include "DesignTree.h"
#include "KieliSanasto.h"
#include "Qelvektori.h"
#include "TulosVektorit.h"

#include <array>
#include <cmath>

namespace {

// One entry serves both outputs: the shown name is text (group, row) and the printed one is
// (printGroup, row), so row must suit both groups. Each code occurs once, because the searches
// stop at the first match.
struct SectionCheckName {
    int code;
    int group;
    int row;
    bool plainUnlessGlued;  // plain line for non-glued families, (965, gluedRow) MPa for glued
    // Zero where plainUnlessGlued is false, as both searches read it only after testing that flag.
    int gluedRow;
    // The printout names: (printGroup, row), for glued families with a
    // glued row (254, gluedRow).
    int printGroup;
};

// Stress checks of the section parts of slabs and glued sections.
const SectionCheckName sectionChecks[] = {
    {31, 961, 1, false, 0, 251},  {34, 961, 2, false, 0, 251},  {37, 961, 3, false, 0, 251},  {41, 961, 4, false, 0, 251},
    {44, 961, 5, false, 0, 251},  {47, 961, 6, false, 0, 251},  {51, 961, 7, false, 0, 251},  {54, 961, 8, false, 0, 251},
    {57, 961, 9, false, 0, 251},  {42, 961, 10, false, 0, 251}, {45, 961, 11, false, 0, 251}, {48, 961, 12, false, 0, 251},
    {52, 961, 13, false, 0, 251}, {55, 961, 14, false, 0, 251}, {58, 961, 15, false, 0, 251}, {61, 961, 16, false, 0, 251},
    {64, 961, 17, false, 0, 251}, {67, 961, 18, false, 0, 251}, {53, 962, 1, false, 0, 252},  {43, 962, 2, false, 0, 252},
    {63, 962, 3, true, 1, 252},   {62, 962, 4, true, 2, 252},   {56, 962, 5, false, 0, 252},  {46, 962, 6, false, 0, 252},
    {66, 962, 7, true, 3, 252},   {65, 962, 8, true, 4, 252},   {59, 962, 9, false, 0, 252},  {49, 962, 10, false, 0, 252},
    {69, 962, 11, true, 5, 252},  {68, 962, 12, true, 6, 252},
};

constexpr int IntCount = 5;
// Columns 0 to 14 are copied, and the checks index reals up to 13. A check that reads beyond 14
// needs this count raised first, or it would read past the array.
constexpr int RealCount = 15;

// Decides the wording of entries with plainUnlessGlued: code 63 in family 4 takes row 1 of the
// glued names with a stress unit, while in family 1 it takes row 3 of its ordinary group with no
// unit.
bool IsGlued(int family)
{
    return family == 4 || family == 5;
}

} // namespace

// Gives a sentence that starts in lower case and has no full stop, so the caller can finish it.
// Any other kind gives an empty string, which CheckRowLine takes to mean that there is nothing to
// add.
std::string MissingFactorSentence(int kind)
{
    const char* why = ", as a stiffness, a strength or a dimension of the section or its material that the factor "
                      "needs is 0, negative or missing";
    switch (kind) {
    case MissingFactor::LateralTorsional:
        return std::string("the lateral-torsional buckling factor kcrit could not be worked out") + why;
    case MissingFactor::ColumnY:
    case MissingFactor::ColumnZ:
        return std::string("the buckling factor kc about the ") + (kind == MissingFactor::ColumnY ? "y" : "z") +
               " axis could not be worked out" + why;
    default:
        return std::string();
    }
}

// The unit also selects which real holds the value. Forces and moments come from r[4] in N and
// Nmm, so 12500 becomes 12.50 kN and 25000000 becomes 25.00 kNm. The percentage is rounded to a
// whole number, so a utilisation of 100.4 reads 100 %.
std::string CheckMainLine(CheckLineUnit unit, const std::string& name, const double* r, bool valueFromAction)
{
    switch (unit) {
    case UnitKiloNewton:
        return Format("%s %.2f kN, (%.0f %%), x = %.0f mm", name.c_str(), r[4] * 0.001, r[0], r[1]);
    case UnitKiloNewtonMetre:
        return Format("%s %.2f kNm, (%.0f %%), x = %.0f mm", name.c_str(), r[4] * 0.000001, r[0], r[1]);
    case UnitStress:
        // valueFromAction matters for this unit alone: it takes the stress from r[4], where code
        // 19 has it, instead of r[2].
        return Format("%s %.2f N/mm2, (%.0f %%), x = %.0f mm", name.c_str(), valueFromAction ? r[4] : r[2], r[0],
                      r[1]);
    case UnitMegaPascal:
        return Format("%s %.2f MPa, (%.0f %%), x = %.0f mm", name.c_str(), r[2], r[0], r[1]);
    case UnitNewton:
        return Format("%s %.2f N, (%.0f %%), x = %.0f mm", name.c_str(), r[2], r[0], r[1]);
    case UnitPlain:
    default:
        return Format("%s %.2f, (%.0f %%), x = %.0f mm", name.c_str(), r[2], r[0], r[1]);
    }
}

// Removes one colon at most, so "Shear:" gives "Shear" while "Shear::" keeps one. The empty test
// must come first, as back() on an empty string is undefined.
std::string CheckNameWithoutColon(const CheckLine& line)
{
    std::string name = line.name;
    if (!name.empty() && name.back() == ':')
        name.pop_back();
    return name;
}

// Copies the columns into local arrays and leaves the formatting to the overload that takes
// pointers. The arrays end with this call, which is enough because the returned line holds its own
// strings.
CheckLine CheckRowLine(const CheckLineContext& context, const Qelvektori& table, int row, bool locationRow)
{
    std::array<int, IntCount> ints{};
    std::array<double, RealCount> reals{};
    for (int i = 0; i < IntCount; ++i)
        ints[static_cast<std::size_t>(i)] = table.GetInt(row, i);
    for (int i = 0; i < RealCount; ++i)
        reals[static_cast<std::size_t>(i)] = table.GetReal(row, i);
    return CheckRowLine(context, ints.data(), reals.data(), locationRow);
}

// Needs r readable up to index 13 and ints up to index 4 as well as the MissingFactor column.
// locationRow separates a row for one location from a row for the member; some codes are shown for
// only one of the two.
CheckLine CheckRowLine(const CheckLineContext& c, const int* ints, const double* r, bool locationRow)
{
    CheckLine line;
    // The negated comparison also rejects NaN, which a plain "r[0] <= 0.0" would let through.
    if (!c.vocabulary || !(r[0] > 0.0))
        return line;
    const KieliSanasto& v = *c.vocabulary;
    const int code = ints[0];
    const int rows522 = v.GetRowCount(522);
    // Returns a copy, so a c_str() taken from the result is valid only to the end of the full
    // expression that uses it.
    auto text = [&](int g, int n) { return v.GetText(g, n); };
    auto show = [&](CheckLineUnit unit, const std::string& name, bool fromAction = false) {
        line.shown = true;
        line.name = name;
        line.text = CheckMainLine(unit, name, r, fromAction);
    };
    // Drops texts of one character or none, so a "?" taken straight from the vocabulary makes no
    // detail. A formatted string with a number is longer and passes even if its label is "?".
    auto detail = [&](std::string d) {
        if (d.size() > 1)
            line.details.push_back(std::move(d));
    };
    // Coded factors of real 9: a from -20 up to -10, b below -20.
    const double r9 = r[9];
    // A stored -11.05 decodes to factorA 1.05, and -21.10 to factorB 1.10. Exactly -20 belongs to
    // the first range and gives 10; values from -10 up to 0 give neither factor.
    const double factorA = (r9 >= -20.0 && r9 < -10.0) ? -r9 - 10.0 : 0.0;
    const double factorB = r9 < -20.0 ? -r9 - 20.0 : 0.0;
    // Adds one detail at most: a positive real 9 is a length, while the two coded ranges are
    // negative and do not overlap. A positive value with the lateral buckling check off adds
    // nothing.
    auto lengthOrFactor = [&]() {
        if (c.lateralBucklingCheck == 1 && rows522 >= 13 && r9 > 0.0)
            detail(Format("%s = %.0f mm", text(522, 13).c_str(), r9));
        else if (rows522 >= 17 && factorA > 0.0)
            detail(Format("%s = %.2f", text(522, 18).c_str(), factorA));
        else if (rows522 >= 29 && factorB > 0.0)
            detail(Format("%s = %.2f", text(522, 30).c_str(), factorB));
    };
    // Signs are dropped, so a moment of -25000000 Nmm reads 25.00 kNm. Only r[6] and r[8] are
    // listed here, whereas the printed row adds r[7] as My.
    auto combinedDetails = [&]() {
        detail(Format("%s = %.2f kNm", c.momentLabel.c_str(), std::fabs(r[6]) * 0.000001));
        detail(Format("%s = %.2f kN", c.axialLabel.c_str(), std::fabs(r[8]) * 0.001));
        lengthOrFactor();
    };

    switch (code) {
    case 1:
        // Shown for every family: a utilisation is never hidden.
        show(UnitKiloNewton, text(522, 2));
        // A factor of zero or less counts as absent. With r[6] = 0.9 and r[7] = 0.8 two details
        // are added, with only one positive just that one. The labels are printout texts, the same
        // as in the printed row.
        if (locationRow && c.family == 1) {
            if (r[6] > 0.0) {
                const std::string& a = v.GetPrintText(154, 18);
                if (a.size() > 1)
                    detail(Format("%s = %.3f", a.c_str(), r[6]));
                const std::string& b = v.GetPrintText(154, 19);
                if (r[7] > 0.0 && b.size() > 1)
                    detail(Format("%s=%.3f", b.c_str(), r[7]));
            } else if (r[7] > 0.0) {
                detail(Format("%s = %.3f", v.GetPrintText(154, 19).c_str(), r[7]));
            }
        }
        break;
    case 2:
        // On the member, r[6] = 1.2 gives no line, while exactly 1.0 still does. A location row is
        // shown whatever r[6] holds.
        if (locationRow || !(r[6] > 1.0))
            show(UnitKiloNewton, text(522, 9));
        break;
    case 4:
        show(UnitKiloNewtonMetre, text(522, 8));
        break;
    case 5:
        show(UnitKiloNewton, text(522, 3));
        break;
    case 6:
        show(UnitKiloNewton, text(522, 4));
        if (c.bucklingCheck) {
            if (rows522 >= 22)
                detail(Format("%s = %.2f", text(522, 22).c_str(), r[8]));
            // An r[8] of 0.85 adds both lampda values for a superuser; at 1.00 or above they are
            // left out.
            if (c.superuserMode && r[8] < 1.0) {
                detail(Format("lampda = %.2f", r[6]));
                detail(Format("lampda,rel = %.2f", r[7]));
            }
            // For this code real 9 is a plain value in mm, not a coded factor, so it is printed
            // without decoding.
            if (c.family == 1)
                detail(Format("i = %.2f mm", r9));
        }
        break;
    case 9:
        show(UnitKiloNewtonMetre, text(522, 5));
        if (c.lateralBucklingCheck == 1 && rows522 >= 13) {
            // No length when the compression edge is held along the member.
            if (r9 > 0.0)
                detail(Format("%s = %.0f mm", text(522, 13).c_str(), r9));
            else if (v.GetRowCount(539) >= 7)
                detail(text(539, 7));
            detail(Format("%s = %.3f", text(522, 21).c_str(), r[7]));
        }
        // The values of lateral-torsional buckling exist only when it is checked.
        if (c.family == 1 && c.lateralBucklingCheck == 1 && v.GetRowCount(539) > 0) {
            // Tests for "?" itself, because detail would accept "? = 1.000" on its length. With
            // positiveOnly a zero, negative or NaN value is skipped; r[6] is passed without it and
            // appears even at zero.
            auto labelled = [&](int n, const char* format, double value, bool positiveOnly) {
                const std::string& label = text(539, n);
                if (label == "?" || (positiveOnly && !(value > 0.0)))
                    return;
                detail(Format(format, label.c_str(), value));
            };
            labelled(1, "%s = %.3f N/mm2", r[6], false);
            labelled(2, "%s = %.3f", r[8], true);
            labelled(3, "%s = %.3f N/mm2", r[10], true);
            labelled(4, "%s = %.0f mm4", r[11], true);
            labelled(5, "%s = %.0f mm3", r[12], true);
            // Changes only the label of r[13]: row 8 instead of row 6 when torsionSeries is 0. The
            // row count test keeps row 6 for a vocabulary that ends before row 8.
            const bool thinStrip = c.torsionSeries == 0 && v.GetRowCount(539) >= 8;
            labelled(thinStrip ? 8 : 6, "%s = %.0f mm4", r[13], true);
        }
        break;
    case 10:
        show(UnitKiloNewtonMetre, text(522, 10));
        if (rows522 >= 14)
            detail(text(522, 14));
        break;
    case 11:
        show(UnitPlain, text(522, 11));
        lengthOrFactor();
        break;
    case 12:
        // Without the mark the row gives no line, however high its utilisation; code 13 depends on
        // compressionMark in the same way.
        if (c.tensionMark) {
            show(UnitPlain, text(522, 6));
            combinedDetails();
        }
        break;
    case 13:
        if (c.compressionMark) {
            show(UnitPlain, text(522, 7));
            combinedDetails();
        }
        break;
    case 14:
        show(UnitKiloNewtonMetre, text(522, 12));
        break;
    case 15:
        // Codes 14, 15 and 16 share one name: 14 is shown for both kinds of row, 15 only at a
        // location, and 16 has a value without a unit.
        if (locationRow)
            show(UnitKiloNewtonMetre, text(522, 12));
        break;
    case 16:
        show(UnitPlain, text(522, 12));
        break;
    case 17:
        // The holes sheet's check is a force: Ft,90,d against its resistance [N].
        if (c.family == 1)
            show(UnitNewton, text(522, 16));
        break;
    case 18:
        if (c.family == 1) {
            show(UnitStress, text(522, 17));
            // One positive value is enough to list both, so r[6] = 1.4 with r[7] = 0 also gives
            // "kdis*kvol = 0.000".
            if (r[6] > 0.0 || r[7] > 0.0) {
                detail(Format("kp = %.3f", r[6]));
                detail(Format("kdis*kvol = %.3f", r[7]));
            }
        }
        break;
    case 19:
        show(UnitStress, text(522, 19), true);
        detail(text(522, 20));
        break;
    case 20:
        show(UnitPlain, text(522, 24));
        detail(text(522, 25));
        break;
    case 21:
        show(UnitStress, text(522, 26));
        detail(text(522, 27));
        // Here the factor is stored directly in r[6], but it carries the same label as the decoded
        // factorA.
        detail(Format("%s = %.2f", text(522, 18).c_str(), r[6]));
        break;
    case 22:
        show(UnitStress, text(522, 28));
        detail(text(522, 29));
        if (rows522 >= 30)
            detail(Format("%s = %.2f", text(522, 30).c_str(), r[6]));
        break;
    case 23:
        // An r[6] of exactly 1 gives no line; 1.25 gives the line and its detail. Both names come
        // from the context, not the vocabulary.
        if (r[6] > 1.0) {
            show(UnitStress, c.holeCheckName);
            detail(Format("%s = %.2f", c.holeDetailLabel.c_str(), r[6]));
        }
        break;
    case 81:
        // Codes 81 and 82 are shown for the member only and bypass show, since their layout
        // differs from the main line: 81 has no value, and 82 puts a reason after the percentage,
        // such as "(12.3 mm > 10.0 mm)".
        if (!locationRow) {
            line.shown = true;
            line.name = text(964, 1);
            line.text = Format("%s (%.0f %%), x = %.0f mm", line.name.c_str(), r[0], r[1]);
        }
        break;
    case 82:
        if (!locationRow) {
            line.shown = true;
            line.name = text(964, 2);
            line.text = Format("%s (%.0f %%)", line.name.c_str(), r[0]) + text(964, 3) +
                        Format(" (%.1f mm > %.1f mm)", r[2], r[3]);
        }
        break;
    default:
        // A code without a case of its own is looked up here; if the table lacks it too, the line
        // stays unshown.
        for (const auto& s : sectionChecks) {
            if (s.code != code)
                continue;
            if (s.plainUnlessGlued && IsGlued(c.family))
                show(UnitMegaPascal, text(965, s.gluedRow));
            else
                show(s.plainUnlessGlued ? UnitPlain : UnitMegaPascal, text(s.group, s.row));
            // Zero is accepted here, unlike the factors of code 1; a negative value in either real
            // leaves the pair out. It is added to the text with r[7] first, so line.name stays
            // bare.
            if (code == 34 && locationRow && ints[4] < 1000 && r[6] >= 0.0 && r[7] >= 0.0) {
                line.text += Format(", (%s=%.3f", v.GetPrintText(154, 22).c_str(), r[7]);
                line.text += Format(", %s=%.3f)", v.GetPrintText(154, 21).c_str(), r[6]);
            }
            break;
        }
        break;
    }
    // Placed after the switch so that it covers each shown code and stands last among the details.
    // A row that its case left out gets no sentence.
    if (line.shown) {
        std::string missing = MissingFactorSentence(ints[CheckInt::MissingFactor]);
        if (!missing.empty()) {
            // Turns the leading "the" into "The", so each sentence from MissingFactorSentence has
            // to begin with that word.
            missing[0] = 'T';
            detail(missing + ".");
        }
    }
    return line;
}

namespace {

// Value columns of a printed check line.
enum PrintFormat {
    PrintKiloNewton,        // reals 4, 5 in kN
    PrintKiloNewtonMetre,   // reals 4, 5 in kNm
    PrintPlain,             // reals 4, 5 as stored
    PrintStress,            // reals 2, 3 in N/mm2, printed in the report's stress unit (MPa)
    PrintStressFromForce,   // reals 4, 5 likewise
    PrintForce,             // reals 2, 3 in N
};

// Tested before any text is built. PrintCode5Mark depends on the context's tensionMark and
// PrintCompressionMark on its compressionMark.
enum PrintCondition { PrintAlways, PrintCode5Mark, PrintCompressionMark, PrintLocationOnly, PrintFamily1Only };

// Selects what goes into line.detail, which is kept apart from the tab-separated columns so that
// extras do not shift them.
enum PrintDetail {
    DetailNone,
    DetailHoleFactors,   // code 1 at a location of a rectangle
    DetailWeakRemark,    // code 10 on the member
    DetailMoments,       // Mz, My
    DetailMomentsAxial,  // Mz, My, Nx
    DetailApex,          // kp, kdis*kvol
    DetailSlopedEdge,    // remark of the sloped-edge shear check
    DetailLateralBuckling,  // kcrit and the buckling length lef
};

// Describes how one code is printed. Codes must be unique, since the first match ends the lookup,
// and a code listed here never reaches the section table.
struct PrintCheck {
    int code;
    PrintCondition condition;
    int row;  // printout name 154/row; 0: the holes sheet's name
    PrintFormat format;
    PrintDetail detail;
};

// The printed member and location checks of codes 1 to 23. Codes 1 and 9
// have their own format for I-joists and rectangles; the other families
// print them the same way, so no utilisation is hidden.
const PrintCheck printChecks[] = {
    {1, PrintAlways, 1, PrintKiloNewton, DetailHoleFactors},
    {2, PrintAlways, 2, PrintKiloNewton, DetailNone},
    {4, PrintAlways, 10, PrintKiloNewtonMetre, DetailNone},
    {5, PrintAlways, 3, PrintKiloNewton, DetailNone},
    {6, PrintAlways, 4, PrintKiloNewton, DetailNone},
    {9, PrintAlways, 5, PrintKiloNewtonMetre, DetailLateralBuckling},
    {10, PrintAlways, 6, PrintKiloNewtonMetre, DetailWeakRemark},
    {11, PrintAlways, 7, PrintPlain, DetailMoments},
    {12, PrintCode5Mark, 8, PrintPlain, DetailMomentsAxial},
    {13, PrintCompressionMark, 9, PrintPlain, DetailMomentsAxial},
    {14, PrintAlways, 11, PrintKiloNewtonMetre, DetailNone},
    {15, PrintLocationOnly, 11, PrintKiloNewtonMetre, DetailNone},
    {16, PrintAlways, 11, PrintPlain, DetailNone},
    {17, PrintFamily1Only, 17, PrintForce, DetailNone},
    {18, PrintFamily1Only, 20, PrintStress, DetailApex},
    {19, PrintAlways, 23, PrintStressFromForce, DetailSlopedEdge},
    {20, PrintAlways, 25, PrintPlain, DetailNone},
    {21, PrintAlways, 26, PrintStress, DetailNone},
    {22, PrintAlways, 27, PrintStress, DetailNone},
    {23, PrintAlways, 0, PrintStress, DetailNone},
};

// "name\t<a><unit>\t<b><unit>\t<u> %\t<end>": the check table names a
// check without a colon, as its column heads name the columns.
std::string PrintColumns(const std::string& name, double a, double b, const std::string& unit, double u,
                         const std::string& end)
{
    // The space belongs to the unit, so a plain value has no trailing blank. For "Shear", 12.5,
    // 20, "kN", 62.5 and "350 mm" the fields are Shear, 12.50 kN, 20.00 kN, 62.5 % and 350 mm.
    const std::string suffix = unit.empty() ? std::string() : " " + unit;
    return Format("%s\t%.2f%s\t%.2f%s\t%.1f %%\t%s", name.c_str(), a, suffix.c_str(), b, suffix.c_str(), u,
                  end.c_str());
}

} // namespace

// Looks the code up in printChecks, then as 81 or 82, then in sectionChecks. locationText replaces
// the position as the last field only for location rows of codes in printChecks; the later groups
// do not use it.
PrintCheckLine PrintCheckRowLine(const PrintCheckContext& c, const int* ints, const double* r, bool locationRow,
                                 const std::string& locationText)
{
    PrintCheckLine line;
    if (!c.vocabulary || !(r[0] > 0.0))
        return line;
    const KieliSanasto& v = *c.vocabulary;
    const int code = ints[0];
    // The explicit return type keeps this a reference, where plain auto would copy. References
    // bound to it rely on the vocabulary staying unchanged during the call.
    auto print = [&](int g, int n) -> const std::string& { return v.GetPrintText(g, n); };
    const std::string position = Format("%.0f mm", r[1]);
    const std::string& end = locationRow ? locationText : position;
    // Every stress of the report in one unit: the printout texts' (MPa).
    const std::string unit = v.GetPrintRowCount(250) > 0 ? print(250, 1) : std::string("MPa");

    for (const PrintCheck& k : printChecks) {
        if (k.code != code)
            continue;
        // A failed condition ends the whole call with an unshown line instead of trying further
        // entries.
        if ((k.condition == PrintCode5Mark && !c.tensionMark) ||
            (k.condition == PrintCompressionMark && !c.compressionMark) ||
            (k.condition == PrintLocationOnly && !locationRow) || (k.condition == PrintFamily1Only && c.family != 1))
            return line;
        // Must be set before the columns are built, because name below is a reference to this
        // string.
        line.name = k.row > 0 ? print(154, k.row) : c.holeCheckName;
        const std::string& name = line.name;
        switch (k.format) {
        case PrintKiloNewton:
            line.text = PrintColumns(name, r[4] * 0.001, r[5] * 0.001, "kN", r[0], end);
            break;
        case PrintKiloNewtonMetre:
            line.text = PrintColumns(name, r[4] * 0.000001, r[5] * 0.000001, "kNm", r[0], end);
            break;
        case PrintPlain:
            line.text = PrintColumns(name, r[4], r[5], "", r[0], end);
            break;
        case PrintStress:
            line.text = PrintColumns(name, r[2], r[3], unit, r[0], end);
            break;
        case PrintStressFromForce:
            line.text = PrintColumns(name, r[4], r[5], unit, r[0], end);
            break;
        case PrintForce:
            line.text = PrintColumns(name, r[2], r[3], "N", r[0], end);
            break;
        }
        line.shown = true;
        // These readings hold for codes 11 to 13, whose details use them. Other codes keep
        // different values in the same reals, such as kp in r[6] for code 18, and ignore the
        // results.
        const double mz = std::fabs(r[6]) * 0.000001;
        const double my = std::fabs(r[7]) * 0.000001;
        const double nx = std::fabs(r[8]) * 0.001;
        // Member rows index forceNames up to 5, so the context must supply six names. The
        // conditional yields a temporary string, which the const reference keeps alive to the end
        // of the loop body.
        const std::string& nameMz = locationRow ? std::string("Mz") : c.forceNames[5];
        const std::string& nameMy = locationRow ? std::string("My") : c.forceNames[4];
        const std::string& nameNx = locationRow ? std::string("Nx") : c.forceNames[0];
        switch (k.detail) {
        case DetailNone:
            break;
        case DetailHoleFactors: {
            if (!locationRow || c.family != 1)
                break;
            const std::string& a = print(154, 18);
            const std::string& b = print(154, 19);
            // Each branch closes its own bracket: values 0.9 and 0.8 give "(a=0.900 , b=0.800)"
            // with the real labels, and a missing second factor gives just "(a=0.900)".
            if (r[6] > 0.0 && a.size() > 1) {
                line.detail = Format("  (%s=%.3f", a.c_str(), r[6]);
                if (r[7] > 0.0 && b.size() > 1)
                    line.detail += Format(" , %s=%.3f)", b.c_str(), r[7]);
                else
                    line.detail += ")";
            } else if (r[7] > 0.0 && b.size() > 1) {
                line.detail = Format("  (%s=%.3f)", b.c_str(), r[7]);
            }
            break;
        }
        case DetailWeakRemark:
            if (!locationRow && v.GetPrintRowCount(154) > 14)
                line.detail = print(154, 15);
            break;
        case DetailMoments:
            line.detail = Format("  (%s=%.2f kNm, %s=%.2f kNm)", nameMz.c_str(), mz, nameMy.c_str(), my);
            break;
        case DetailMomentsAxial:
            line.detail = Format("  (%s=%.2f kNm, %s=%.2f kNm, %s=%.2f kN)", nameMz.c_str(), mz, nameMy.c_str(), my,
                                 nameNx.c_str(), nx);
            break;
        case DetailApex:
            if (r[6] > 0.0 || r[7] > 0.0)
                line.detail = Format("  (kp=%.3f, kdis*kvol=%.3f)", r[6], r[7]);
            break;
        case DetailSlopedEdge:
            line.detail = Format("  (%s)", print(154, 24).c_str());
            break;
        case DetailLateralBuckling: {
            // kcrit (real 7) and lef (real 9; none when the compression
            // edge is held along its length).
            if (!(r[7] > 0.0))
                break;
            // Both labels switch together: with fewer than 29 rows in the group the English
            // fallbacks are used, even if row 28 exists.
            const bool named = v.GetPrintRowCount(154) >= 29;
            const std::string kcrit = named ? print(154, 28) : std::string("Factor kcrit");
            const std::string lef = named ? print(154, 29) : std::string("Lateral-torsional buckling length lef");
            line.detail = Format("  (%s = %.3f", kcrit.c_str(), r[7]);
            if (r[9] > 0.0)
                line.detail += Format(", %s = %.0f mm", lef.c_str(), r[9]);
            line.detail += ")";
            break;
        }
        }
        return line;
    }

    // The section parts of slabs and glued sections, and the support checks:
    // both table kinds end with the position.
    if (code == 81) {
        // The values of this code are printed as stored, without the 0.001 used for other forces,
        // so 12.5 in r[2] reads 12.50 kN.
        line.shown = true;
        line.name = print(253, 1);
        line.text = PrintColumns(line.name, r[2], r[3], "kN", r[0], position);
        return line;
    }
    if (code == 82) {
        line.shown = true;
        // This row does not follow PrintColumns: dashes stand where no value applies, and the
        // reason comes in a sixth field after one more dash. combinationColumns is cleared to set
        // it apart from the other rows.
        line.combinationColumns = false;
        line.name = print(253, 2);
        const std::string why = Format("%s (%.1f mm > %.1f mm)", print(253, 3).c_str(), r[2], r[3]);
        line.text = Format("%s\t--\t--\t%.1f %%\t--\t%s", line.name.c_str(), r[0], why.c_str());
        return line;
    }
    for (const auto& s : sectionChecks) {
        if (s.code != code)
            continue;
        line.shown = true;
        // Settles the name and the unit together, so a glued name cannot appear without its stress
        // unit. Entries without plainUnlessGlued get the unit in each family.
        const bool glued = s.plainUnlessGlued && IsGlued(c.family);
        line.name = glued ? print(254, s.gluedRow) : print(s.printGroup, s.row);
        line.text = PrintColumns(line.name, r[2], r[3], s.plainUnlessGlued && !glued ? "" : unit, r[0], position);
        // Same condition and order as in the shown line, but here the pair goes into line.detail,
        // leaving the columns untouched.
        if (code == 34 && locationRow && ints[4] < 1000 && r[6] >= 0.0 && r[7] >= 0.0)
            line.detail = Format("  (%s=%.3f", print(154, 22).c_str(), r[7]) +
                          Format(", %s=%.3f)", print(154, 21).c_str(), r[6]);
        return line;
    }
    // Reached only by a code found in neither table; the line is returned unshown.
    return line;
}
