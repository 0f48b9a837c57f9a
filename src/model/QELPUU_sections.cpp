// Section properties of the project object: the cells of the current
// library row, the current section's dimensions (with the height of a
// tapered member at a point) and the six stiffness properties E*A, E*Iy,
// E*Iz, G*As (two directions) and G*It of every section family.
//
// A section that cannot give a sound stiffness (parts whose moduli are all
// zero, a height or width of zero) yields 0.0 and sets sectionStatus_ to
// SectionInvalid, so that nothing infinite or undefined reaches the frame
// analysis.
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "RowCheck.h"
#include "ValueRanges.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace sectionfamily;

namespace {

// Columns of a library row that the section services read and write.
struct RowShape {
    // Both counts are taken from the first cell of the row. They must not exceed the 10 whole
    // numbers and 25 reals that GetCurrentSectionRow clears in its caller's arrays.
    int ints;
    int reals;
};

// An unknown family gets two zero counts, so the copying loops of the row getter and setter do
// nothing for it.
RowShape ShapeOf(int family)
{
    switch (family) {
    case IJoist: return {2, 25};
    case Rectangle: return {2, 10};
    case Ribbed: case Boxed: case SemiBoxed: return {10, 20};
    case GluedI: case GluedBox: return {10, 10};
    default: return {0, 0};
    }
}

// Lower limits of the long side divided by the short side, each paired by index with a factor
// below. They must rise from left to right, because TorsionFactor keeps the last limit that the
// ratio reaches.
constexpr double TorsionRatios[] = {1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 10.0};
constexpr double TorsionFactors[] = {0.14, 0.171, 0.196, 0.229, 0.263, 0.281, 0.299, 0.313};

} // namespace

// Takes the factor of the highest limit reached, without interpolation; signs and the order of the
// sides do not matter. Sides of 45 and 200 have the ratio 4.44, which reaches 4.0 but not 6.0 and
// gives 0.281. A zero side counts as a square, 0.14, and ratios from 10 up stay at 0.313.
double QELPUU_data::TorsionFactor(double a, double b)
{
    const double s = std::min(std::abs(a), std::abs(b));
    const double l = std::max(std::abs(a), std::abs(b));
    const double ratio = s > 0.0 ? l / s : 1.0;
    double beta = TorsionFactors[0];
    for (std::size_t i = 0; i < std::size(TorsionRatios); ++i)
        if (ratio >= TorsionRatios[i])
            beta = TorsionFactors[i];
    return beta;
}

// The caller's arrays must hold 10 whole numbers and 25 reals, as that many cells are cleared
// whatever the family. Either pointer may be null. Without a chosen section the arrays are left
// untouched, so the caller should give them starting values.
void QELPUU_data::GetCurrentSectionRow(int* ints, double* reals) const
{
    const SectionLibrary* lib = Library(*this, sectionFamily);
    if (!lib || !lib->HasSection())
        return;
    const int row = lib->activeRow;
    if (ints)
        std::fill(ints, ints + 10, 0);
    if (reals)
        std::fill(reals, reals + 25, 0.0);
    // A tapered member has no library row of its own shape, so its row is put together here: its
    // own ten values first, then the first ten reals of the library row from index 10 on.
    if (sectionFamily == Rectangle && StructureTypeCode() == 6) {
        if (ints) {
            ints[0] = 1;
            ints[1] = 1;
            ints[2] = static_cast<int>(std::floor(taperedValues[1]));
            ints[3] = lib->GetInt(row, ProfileInt::Plies);
            ints[4] = lib->GetInt(row, ProfileInt::Visible);
        }
        if (reals) {
            // The row starts at taperedValues[2], the width, so the heights from index 3 to 5 land
            // in reals[1] to reals[3] and the middle position in reals[4]. The type at index 1
            // travels in ints[2] instead.
            for (int i = 0; i < 10; ++i)
                reals[i] = taperedValues[static_cast<std::size_t>(2 + i)];
            // The width of a tapered member is the library's, unless the
            // fire design's residual width stands in its place.
            if (!taperedFireSection)
                reals[0] = lib->GetReal(row, ProfileReal::Width);
            for (int i = 0; i < 10; ++i)
                reals[10 + i] = lib->GetReal(row, i);
        }
        return;
    }
    const RowShape shape = ShapeOf(sectionFamily);
    // The null test is part of the loop condition, so an array that was not asked for ends its
    // loop at once.
    for (int i = 0; ints && i < shape.ints; ++i)
        ints[i] = lib->GetInt(row, i);
    for (int i = 0; reals && i < shape.reals; ++i)
        reals[i] = lib->GetReal(row, i);
}

// Counterpart of GetCurrentSectionRow, with the same cell order. For a tapered member only the
// first ten reals go back, into taperedValues; the whole numbers and the library row stay as they
// are.
void QELPUU_data::SetCurrentSectionRow(const int* ints, const double* reals)
{
    SectionLibrary* lib = Library(*this, sectionFamily);
    if (!lib || !lib->HasSection())
        return;
    if (sectionFamily == Rectangle && StructureTypeCode() == 6) {
        for (int i = 0; reals && i < 10; ++i)
            taperedValues[static_cast<std::size_t>(2 + i)] = reals[i];
        // With the mark cleared, the next reading of the dimensions takes the width from the
        // library again and not from a charred section.
        taperedFireSection = false;
        return;
    }
    const int row = lib->activeRow;
    const Qelalkio* cells = lib->Row(row);
    // The cells are copied first and only those within the family's shape are overwritten, so
    // cells beyond it keep their contents when the full row is put back. The loops also stop at
    // the row's real length, which may be shorter.
    std::vector<int> rowInts = cells->ints;
    std::vector<double> rowReals = cells->reals;
    const RowShape shape = ShapeOf(sectionFamily);
    for (int i = 0; ints && i < shape.ints && i < static_cast<int>(rowInts.size()); ++i)
        rowInts[static_cast<std::size_t>(i)] = ints[i];
    for (int i = 0; reals && i < shape.reals && i < static_cast<int>(rowReals.size()); ++i)
        rowReals[static_cast<std::size_t>(i)] = reals[i];
    lib->SetRow(row, nullptr, rowReals, rowInts);
}

// Height at distance x from the first end, on the straight line between the heights on either
// side; a negative x asks for the greatest height. With H1 = H2 = 400, H3 = 900, a span of 10000
// and the middle at 5000, x = 2500 and x = 7500 both give 650, and x = -1 gives 900.
double QELPUU_data::TaperedHeightAt(double x) const
{
    const int T = static_cast<int>(std::floor(taperedValues[1]));
    const double H1 = taperedValues[3], H2 = taperedValues[4], H3 = taperedValues[5];
    const double L = geometry.spanLength;
    double xm = taperedValues[6];
    if (xm < 0.0)
        xm = L / 2.0;
    // A middle height at (or beyond) an end of the member has no slope on
    // that side: such a member is taken as a straight taper from H1 to H2
    // rather than dividing by a zero length.
    const bool middle = T == 1 && xm > 0.0 && xm < L;
    if (x >= 0.0 && L > 0.0) {
        if (T == 0 || (T == 1 && !middle))
            return H1 + (H2 - H1) * x / L;
        if (x < xm)
            return H1 + (H3 - H1) * x / xm;
        return H3 + (H2 - H3) * (x - xm) / (L - xm);
    }
    double H = std::max(H1, H2);
    // The middle height counts only for type 1; for a straight taper its cell may hold a value
    // that is not part of the member.
    if (T == 1)
        H = std::max(H, H3);
    return H;
}

// Finds a library row whose width lies within 0.05 of the wanted one. The chosen row wins if it
// fits, then the first fitting row with the same number of plies, then the first that fits at all.
// The result is -1 when none does.
int QELPUU_data::TaperedWidthRow(double width) const
{
    const int chosen = profiles.HasSection() ? profiles.activeRow : -1;
    const auto fits = [&](int r) { return std::fabs(profiles.GetReal(r, ProfileReal::Width) - width) <= 0.05; };
    if (chosen >= 0 && fits(chosen))
        return chosen;
    // Without a chosen section a single ply is preferred.
    const int plies = chosen >= 0 ? profiles.GetInt(chosen, ProfileInt::Plies) : 1;
    int any = -1;
    for (int r = 0; r < profiles.rowCount; ++r) {
        if (!fits(r))
            continue;
        if (profiles.GetInt(r, ProfileInt::Plies) == plies)
            return r;
        if (any < 0)
            any = r;
    }
    return any;
}

std::vector<double> QELPUU_data::TaperedWidths() const
{
    std::vector<double> widths;
    for (int r = 0; r < profiles.rowCount; ++r)
        widths.push_back(profiles.GetReal(r, ProfileReal::Width));
    // Sorting must come first, since std::unique merges neighbours only. The widths 90, 115 and
    // 90.02 become 90, 90.02, 115 and then 90, 115, with the same tolerance as TaperedWidthRow.
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end(), [](double a, double b) { return std::fabs(a - b) <= 0.05; }),
                 widths.end());
    return widths;
}

bool QELPUU_data::TaperedWidthFromLibrary() const
{
    return StructureTypeCode() == 6 && sectionFamily == Rectangle && profiles.rowCount > 0;
}

// Returns the rest of a sentence for the caller to put a subject before, or an empty text when the
// width can be taken. The range is tested first; the library's widths matter only for a tapered
// rectangle with library rows.
std::string QELPUU_data::TaperedWidthProblem(double width) const
{
    if (!valuerange::TaperedSize.Holds(width))
        return "lies outside " + RowValueText(valuerange::TaperedSize.low) + " to " +
               RowValueText(valuerange::TaperedSize.high) + " mm";
    if (!TaperedWidthFromLibrary() || TaperedWidthRow(width) >= 0)
        return "";
    std::string widths;
    for (double w : TaperedWidths())
        widths += (widths.empty() ? "" : ", ") + RowValueText(w);
    std::string library = profiles.FileName();
    // Both kinds of slash are looked for, so the message names the bare file whichever way its
    // path is written.
    const std::size_t slash = library.find_last_of("/\\");
    if (slash != std::string::npos)
        library.erase(0, slash + 1);
    return "is not a width of the sections of " + library + ", whose width a tapered beam takes; its widths are " +
           widths + " mm";
}

// Makes the matching row the active one and stores that row's exact width: 90.03 becomes 90 if the
// library has 90. Changing the width alone would not last, because CurrentSectionDimensions writes
// the active row's width over it. When no row matches, the given width is stored and the active
// row stays.
void QELPUU_data::TakeTaperedWidth(double width)
{
    const int row = TaperedWidthFromLibrary() ? TaperedWidthRow(width) : -1;
    if (row >= 0) {
        profiles.activeRow = row;
        width = profiles.GetReal(row, ProfileReal::Width);
    }
    taperedValues[2] = width;
}

// Each output may be null. Without a chosen section only the family is written, so callers set B,
// H and plies beforehand. Mode 0 allows the residual fire section, mode 1 gives the plain one and
// mode 2 adds the ply gap. The position x matters to tapered members only, ribHeightOnly to slabs
// only. For a tapered member outside fire the call also renews taperedValues[2].
void QELPUU_data::CurrentSectionDimensions(int* family, double* B, double* H, int* plies, int mode,
                                           double x, int ribHeightOnly)
{
    if (family)
        *family = sectionFamily;
    SectionLibrary* lib = Library(*this, sectionFamily);
    if (!lib || !lib->HasSection())
        return;
    const int row = lib->activeRow;
    QEL_Kaava& script = materials.Interpreter().Evaluator();
    // Residual dimensions need all three: mode 0, design situation 2 and a script that has set
    // valuesok above zero. A missing valuesok reads as 0, so the library's dimensions then stand.
    const bool residual = mode == 0 && designSituation == 2 && script.GetVariableValue("valuesok", 0.0) > 0.0;
    double b = 0.0, h = 0.0;
    int n = 1;
    switch (sectionFamily) {
    case IJoist:
        b = lib->GetReal(row, JoistReal::Width);
        h = lib->GetReal(row, JoistReal::Height);
        // For an I-joist the plies output carries the joist's type cell, not a number of plies.
        n = lib->GetInt(row, JoistInt::Type);
        break;
    case Rectangle:
        b = lib->GetReal(row, ProfileReal::Width);
        h = lib->GetReal(row, ProfileReal::Height);
        n = lib->GetInt(row, ProfileInt::Plies);
        if (mode == 2 && n == 2)
            b += lib->GetReal(row, ProfileReal::PlyGap);
        if (residual) {
            // The library value is the fallback, so a script that gives only one of the two sizes
            // leaves the other unreduced.
            b = script.GetVariableValue("Bdesign", b);
            h = script.GetVariableValue("Hdesign", h);
        }
        break;
    case Ribbed: case Boxed: case SemiBoxed: {
        double ribWidth = 0.0, top = 0.0, rib = 0.0, bottom = 0.0;
        static_cast<LaattaPalkkiVektori*>(lib)->GetDimensions(row, nullptr, &ribWidth, nullptr, &top, &rib,
                                                               &bottom);
        b = ribWidth;
        h = rib;
        // With a top plate of 25, a rib of 200 and a bottom plate of 20 the height is 245 for a
        // family with a bottom flange, 225 for one without, and 200 when only the rib is asked
        // for.
        if (!ribHeightOnly) {
            h += top;
            if (HasBottomFlange(sectionFamily))
                h += bottom;
        }
        n = 1;
        break;
    }
    default:
        b = lib->GetReal(row, SectionReal::Width);
        h = lib->GetReal(row, SectionReal::Height);
        n = 1;
        break;
    }

    // From here on the width and height found by family are replaced by those of the tapered
    // member; only the plies are kept.
    if (StructureTypeCode() == 6) {
        // In fire the residual section written back by the material script
        // stands in taperedValues: every height and the width have lost the
        // charring depth of their exposed sides.
        if (taperedFireSection) {
            b = taperedValues[2];
            if (mode == 2 && row < profiles.rowCount && profiles.GetInt(row, ProfileInt::Plies) == 2)
                b += profiles.GetReal(row, ProfileReal::PlyGap);
            h = TaperedHeightAt(x);
            if (B)
                *B = b;
            if (H)
                *H = h;
            if (plies)
                *plies = n;
            // Returning here keeps the charred width: the lines below would write the library's
            // width over taperedValues[2].
            return;
        }
        // The row number belongs to the current family's library, so it is checked against the
        // profile library before being used there.
        if (row < profiles.rowCount) {
            double width = profiles.GetReal(row, ProfileReal::Width);
            if (mode == 2 && profiles.GetInt(row, ProfileInt::Plies) == 2)
                width += profiles.GetReal(row, ProfileReal::PlyGap);
            if (residual)
                width = script.GetVariableValue("profdbl1", width);
            taperedValues[2] = width;
        }
        b = taperedValues[2];
        h = TaperedHeightAt(x);
    }
    if (B)
        *B = b;
    if (H)
        *H = h;
    if (plies)
        *plies = n;
}

// Fills values[0] onwards with the kinds first to last, so the array needs last - first + 1
// places. One call can serve a single kind or a run of them, with the moduli and dimensions found
// once. If the section is invalid, every asked value is 0.
void QELPUU_data::RectangleProperties(int ldc, int sc, bool tapered, double x, int first, int last,
                                      double* values)
{
    const int count = last - first + 1;
    auto invalid = [&]() {
        std::fill(values, values + count, 0.0);
        sectionStatus_ = SectionInvalid;
    };
    const int mat = materials.materialRow;
    double E = materials.GetStrengthValue(ChEmean, designCodeVersion, mat, ldc, sc, 1);
    double G = materials.GetStrengthValue(ChGmean, designCodeVersion, mat, ldc, sc, 1);
    double B = 0.0, H = 0.0;
    int plies = 1;
    // A tapered member uses its height at x and counts as one ply. Others may use the residual
    // section (mode 0), and for x above 0 lose the cuts at that point: a height of 300 with cuts
    // of 40 and 0 leaves 260. A negative result of SectionValuesAt means no cut is taken off.
    auto dimensions = [&]() {
        if (tapered) {
            CurrentSectionDimensions(nullptr, &B, &H, nullptr, 1, x, 1);
            plies = 1;
            return;
        }
        CurrentSectionDimensions(nullptr, &B, &H, &plies, 0, -1.0, 0);
        if (x > 0.0) {
            double startCut = 0.0, endCut = 0.0;
            if (SectionValuesAt(x, valuerange::SamePosition, nullptr, nullptr, nullptr, &startCut, &endCut,
                                nullptr) >= 0)
                H -= startCut + endCut;
        }
    };
    dimensions();
    const double L = geometry.spanLength;
    // The table value of each modulus is scaled by the material's own formula, which takes the
    // dimensions; they must therefore be known before this point.
    E *= EvaluateMaterialFormula(ChEmean, B, H, L, ldc, sc, plies, -1);
    G *= EvaluateMaterialFormula(ChGmean, B, H, L, ldc, sc, plies, -1);
    if (!tapered && plies < 1)
        return invalid();
    // Read a second time after the formulas, and the properties below use this reading. In mode 0
    // the sizes can come from script variables, so a change made to those by the formulas would be
    // followed.
    dimensions();
    // A material without moduli (no material row, a data fault) gives no
    // section rather than a member without stiffness.
    if (!(B > 0.0 && H > 0.0) || !(E > 0.0) || !(G > 0.0))
        return invalid();
    const double A = B * H;
    // For B = 45 and H = 200 the factors beside the modulus are 9000 for kind 1, 30000000 for kind
    // 2, 1518750 for kind 3, 7500 for kinds 4 and 5, and 0.281 * 45 * 45 * 45 * 200 = 5121225 for
    // kind 6.
    for (int kind = first; kind <= last; ++kind) {
        double v = 0.0;
        switch (kind) {
        case 1: v = E * A; break;
        case 2: v = E * B * H * H * H / 12.0; break;
        case 3: v = E * H * B * B * B / 12.0; break;
        case 4: case 5: v = G * 5.0 / 6.0 * A; break;
        default: {
            // The formula cubes the shorter side, so the sides are ordered first; a section lying
            // flat gets the same torsion stiffness as one standing up.
            const double s = std::min(B, H), l = std::max(B, H);
            v = G * TorsionFactor(B, H) * s * s * s * l;
            break;
        }
        }
        // Each kind's own call starts with a sound status.
        const bool sound = std::isfinite(v);
        sectionStatus_ = sound ? 0 : SectionInvalid;
        values[kind - first] = sound ? v : 0.0;
    }
}

// Gives kinds 1 to 5 at the index of their kind; values[0] stays 0 and torsion, kind 6, is not
// part of it. Rectangles and tapered members take a shortcut that finds moduli and dimensions once
// for all five, where SectionProperty would find them again for each kind.
void QELPUU_data::SectionProperties(int a, int b, std::array<double, 6>& values)
{
    values.fill(0.0);
    const bool tapered = StructureTypeCode() == 6;
    if (sectionFamily != IJoist && (sectionFamily == Rectangle || tapered)) {
        // As SectionProperty gets there for each kind.
        sectionStatus_ = 0;
        const int ldc = (a < 0 && b < 0) ? 1 : DurationClassOfCase(designCodeVersion, a, b);
        const int sc = materials.serviceClass;
        SectionLibrary* lib = Library(*this, sectionFamily);
        if (!lib)
            return;
        // Row 0 stands in when no section is chosen, so this test only catches an empty library.
        // RectangleProperties then gets no dimensions and marks the section as invalid.
        const int row = lib->HasSection() ? lib->activeRow : 0;
        if (row >= lib->rowCount) {
            sectionStatus_ = SectionInvalid;
            return;
        }
        // Position 0 means no cuts for a plain rectangle, and the height at the first end for a
        // tapered member.
        RectangleProperties(ldc, sc, tapered, 0.0, 1, 5, &values[1]);
        return;
    }
    for (int kind = 1; kind <= 5; ++kind)
        values[static_cast<std::size_t>(kind)] = SectionProperty(a, b, kind, nullptr, 0, 0.0);
}

// Kinds 1 to 6 are EA, EIy, EIz, the two shear stiffnesses and torsion. The status is reset at the
// start, so read it before the next call. The creep factor is filled ahead of the checks and is
// given even when the property itself comes out as 0.
double QELPUU_data::SectionProperty(int a, int b, int kind, double* creep, int flangeMode, double x)
{
    sectionStatus_ = 0;
    const bool tapered = StructureTypeCode() == 6;
    // Two negative case numbers mean no load case, and duration class 1 is used.
    const int ldc = (a < 0 && b < 0) ? 1 : DurationClassOfCase(designCodeVersion, a, b);
    const int sc = materials.serviceClass;
    if (creep)
        *creep = DurationFactorOfFamily(tapered ? Rectangle : sectionFamily, a, b, kind, 0);
    if (kind < 1 || kind > 6)
        return 0.0;
    SectionLibrary* lib = Library(*this, sectionFamily);
    if (!lib)
        return 0.0;
    const int row = lib->HasSection() ? lib->activeRow : 0;
    if (row >= lib->rowCount) {
        sectionStatus_ = SectionInvalid;
        return 0.0;
    }

    auto invalid = [this]() {
        sectionStatus_ = SectionInvalid;
        return 0.0;
    };
    auto checked = [&](double v) { return std::isfinite(v) ? v : invalid(); };

    if (sectionFamily == IJoist) {
        // An I-joist's library row already holds the finished stiffness products, so no modulus is
        // applied. Index 0 only fills the place below kind 1.
        static const int column[7] = {0,               JoistReal::EA,   JoistReal::EIy, JoistReal::EIz,
                                      JoistReal::GAs1, JoistReal::GAs2, JoistReal::GIt};
        return lib->GetReal(row, column[kind]);
    }

    // The tapered test comes before the slab and glued branches, so a tapered member is calculated
    // as a rectangle whatever its family.
    if (sectionFamily == Rectangle || tapered) {
        double value = 0.0;
        RectangleProperties(ldc, sc, tapered, x, kind, kind, &value);
        return value;
    }

    if (IsSlab(sectionFamily)) {
        // A flange-width limit that is not positive leaves no flange (or one
        // of negative area): no sound section.
        if (!(flangeWidthLimit > 0.0))
            return invalid();
        LaattaPalkkiVektori& slab = *SlabLibrary(*this, sectionFamily);
        const bool bottom = HasBottomFlange(sectionFamily);
        const double E1 = PartVariable(*this, sectionFamily, 1, partmaterial::Emean);
        const double E2 = PartVariable(*this, sectionFamily, 2, partmaterial::Emean);
        const double G1 = PartVariable(*this, sectionFamily, 1, partmaterial::Gmean);
        const double G2 = PartVariable(*this, sectionFamily, 2, partmaterial::Gmean);
        // For a family without a bottom flange the moduli and thickness of part 3 are 0, which
        // drops its terms from the sums below without separate formulas.
        const double E3 = bottom ? PartVariable(*this, sectionFamily, 3, partmaterial::Emean) : 0.0;
        const double G3 = bottom ? PartVariable(*this, sectionFamily, 3, partmaterial::Gmean) : 0.0;
        const double ht = slab.GetReal(row, SlabReal::TopThickness), hr = slab.GetReal(row, SlabReal::RibHeight);
        const double hb = bottom ? slab.GetReal(row, SlabReal::BottomThickness) : 0.0;
        LaattaPalkkiVektori::PartWidths w{};
        slab.GetPartWidths(row, w);
        // w[0] is the rib, w[1] and w[2] the top flange on its two sides, w[3] and w[4] the bottom
        // flange. The buckling limit, a factor times the plate thickness, applies only in
        // flangeMode 1 and is halved because it is shared by the two sides.
        if (flangeMode == 1) {
            const double limitTop = PartVariable(*this, sectionFamily, 1, partmaterial::PlateBucklingWidth) * ht / 2.0;
            w[1] = std::min(w[1], limitTop);
            w[2] = std::min(w[2], limitTop);
            if (bottom) {
                const double limitBottom =
                    PartVariable(*this, sectionFamily, 3, partmaterial::PlateBucklingWidth) * hb / 2.0;
                w[3] = std::min(w[3], limitBottom);
                w[4] = std::min(w[4], limitBottom);
            }
        }
        // The shear lag limit follows the effective length at x and applies in either mode; the
        // smaller limit wins. With a factor of 0.1 and an effective length of 4000 each side keeps
        // at most 200, so a rib of 45 has a flange of at most 445.
        const double Leff = EffectiveLengthAt(x);
        const double limitTop = PartVariable(*this, sectionFamily, 1, partmaterial::ShearLagWidth) * Leff / 2.0;
        w[1] = std::min(w[1], limitTop);
        w[2] = std::min(w[2], limitTop);
        if (bottom) {
            const double limitBottom = PartVariable(*this, sectionFamily, 3, partmaterial::ShearLagWidth) * Leff / 2.0;
            w[3] = std::min(w[3], limitBottom);
            w[4] = std::min(w[4], limitBottom);
        }
        const double bt = std::min(w[0] + w[1] + w[2], flangeWidthLimit);
        const double bb = std::min(w[0] + w[3] + w[4], flangeWidthLimit);
        const double w0 = w[0];
        const double EAt = E1 * ht * bt, EAr = E2 * w0 * hr, EAb = E3 * hb * bb;
        const double EA = EAt + EAr + EAb;
        // Tested before the division by EA below; the negated form also catches an undefined
        // value.
        if (!(EA > 0.0))
            return invalid();
        // Distance of the neutral axis from the middle of the rib, positive towards the top, each
        // part weighted by its E*A. With ht = 20, hr = 200, no bottom flange and equal EAt and
        // EAr, e is 55 and the top flange lies dt = 110 - 55 = 55 from the axis.
        const double e = 0.5 * ((ht + hr) * EAt - (hr + hb) * EAb) / EA;
        const double dt = ht / 2.0 + hr / 2.0 - e;
        const double db = hb / 2.0 + hr / 2.0 + e;
        switch (kind) {
        case 1: return checked(EA);
        case 2:
            return checked((E1 * bt * ht * ht * ht + E2 * w0 * hr * hr * hr + E3 * bb * hb * hb * hb) / 12.0 +
                           EAt * dt * dt + EAr * e * e + EAb * db * db);
        case 3:
            // No offset terms are added: the parts are taken as centred on one vertical axis.
            return checked((E1 * ht * bt * bt * bt + E2 * hr * w0 * w0 * w0 + E3 * hb * bb * bb * bb) / 12.0);
        // The two shear directions use different parts: kind 4 the rib, kind 5 the flanges.
        case 4: return checked(5.0 / 6.0 * G2 * w0 * hr);
        case 5: return checked(5.0 / 6.0 * (G1 * ht * bt + G3 * hb * bb));
        default:
            // Each part counts as a thin strip, a third of its thickness cubed times its length,
            // and the strips are added up.
            return checked((G1 * ht * ht * ht * bt + G2 * w0 * w0 * w0 * hr + G3 * hb * hb * hb * bb) / 3.0);
        }
    }

    // Glued I and box profiles.
    const double E1 = PartVariable(*this, sectionFamily, 1, partmaterial::Emean);
    const double E2 = PartVariable(*this, sectionFamily, 2, partmaterial::Emean);
    const double E3 = PartVariable(*this, sectionFamily, 3, partmaterial::Emean);
    const double G1 = PartVariable(*this, sectionFamily, 1, partmaterial::Gmean);
    const double G2 = PartVariable(*this, sectionFamily, 2, partmaterial::Gmean);
    const double G3 = PartVariable(*this, sectionFamily, 3, partmaterial::Gmean);
    const double B = lib->GetReal(row, GluedReal::Width), H = lib->GetReal(row, GluedReal::Height);
    const double hb = lib->GetReal(row, GluedReal::BottomFlangeHeight), ht = lib->GetReal(row, GluedReal::TopFlangeHeight);
    const double tw = lib->GetReal(row, GluedReal::WebWidth), bf = lib->GetReal(row, GluedReal::FlangeWidth);
    // The I-profile doubles its flange pieces, the box profile its webs.
    const bool box = sectionFamily == GluedBox;
    // These counts let one set of formulas serve both profiles: bf is one flange piece beside the
    // web of an I, but the whole flange between the webs of a box.
    const double flanges = box ? 1.0 : 2.0, webs = box ? 2.0 : 1.0;
    const double EAt = flanges * E1 * ht * bf, EAw = webs * E2 * tw * H, EAb = flanges * E3 * hb * bf;
    const double EA = EAt + EAw + EAb;
    if (!(EA > 0.0))
        return invalid();
    // Offset of the neutral axis from mid-height, positive towards the top. Equal flanges on both
    // sides give 0; with H = 300 and flanges 45 high each flange then lies 127.5 from the axis.
    const double e = (EAt * (H / 2.0 - ht / 2.0) - EAb * (H / 2.0 - hb / 2.0)) / EA;
    const double dt = (H / 2.0 - ht / 2.0) - e;
    const double db = (H / 2.0 - hb / 2.0) + e;
    switch (kind) {
    case 1: return checked(EA);
    case 2:
        return checked((flanges * E1 * bf * ht * ht * ht + webs * E2 * tw * H * H * H +
                        flanges * E3 * bf * hb * hb * hb) / 12.0 +
                       EAt * dt * dt + EAw * e * e + EAb * db * db);
    case 3:
        // The two webs of a box are a solid block of width B less the inner block of width bf. The
        // I-profile is handled the same way below: its flanges are full blocks of width B less the
        // strip the web takes up.
        if (box)
            return checked((E1 * ht * bf * bf * bf + E2 * H * B * B * B + E3 * hb * bf * bf * bf) / 12.0 -
                           E2 * H * bf * bf * bf / 12.0);
        return checked((E1 * ht * B * B * B + E2 * H * tw * tw * tw + E3 * hb * B * B * B) / 12.0 -
                       (E1 * ht * tw * tw * tw + E3 * hb * tw * tw * tw) / 12.0);
    // Both shear directions give the same value, from the webs alone.
    case 4: case 5: return checked(5.0 / 6.0 * webs * G2 * tw * H);
    default:
        return checked((flanges * G1 * ht * ht * ht * bf + webs * G2 * tw * tw * tw * H +
                        flanges * G3 * hb * hb * hb * bf) / 3.0);
    }
}

// Bending stiffness EIy of a glued profile, found as for kind 2 of SectionProperty but with the
// pieces merged into three parts, whose data go to record. A non-null record needs room for 18
// values. Other families get 1.0, and their record is not written.
double QELPUU_data::GluedSectionStiffness(int, double, double* record)
{
    sectionStatus_ = 0;
    if (!IsGlued(sectionFamily))
        return 1.0;
    const SectionLibrary& lib = *Library(*this, sectionFamily);
    const int row = lib.HasSection() ? lib.activeRow : 0;
    const bool box = sectionFamily == GluedBox;
    const double h1 = lib.GetReal(row, GluedReal::TopFlangeHeight), h2 = lib.GetReal(row, GluedReal::Height);
    const double h3 = lib.GetReal(row, GluedReal::BottomFlangeHeight);
    // Merged widths: an I-profile with flange pieces of 45 has b1 = 90 and keeps its single web,
    // while a box with webs of 12 has b2 = 24 and keeps its flange width.
    const double b1 = box ? lib.GetReal(row, GluedReal::FlangeWidth) : 2.0 * lib.GetReal(row, GluedReal::FlangeWidth);
    const double b2 = box ? 2.0 * lib.GetReal(row, GluedReal::WebWidth) : lib.GetReal(row, GluedReal::WebWidth);
    const double b3 = b1;
    const double E1 = PartVariable(*this, sectionFamily, 1, partmaterial::Emean);
    const double E2 = PartVariable(*this, sectionFamily, 2, partmaterial::Emean);
    const double E3 = PartVariable(*this, sectionFamily, 3, partmaterial::Emean);
    const double A1 = b1 * h1, A2 = b2 * h2, A3 = b3 * h3;
    const double EA = E1 * A1 + E2 * A2 + E3 * A3;
    double e = 0.0, d1 = 0.0, d3 = 0.0, EI = 0.0;
    if (EA > 0.0) {
        e = ((h2 - h1) * E1 * A1 / 2.0 - (h2 - h3) * E3 * A3 / 2.0) / EA;
        d1 = (h2 / 2.0 - h1 / 2.0) - e;
        d3 = (h2 / 2.0 - h3 / 2.0) + e;
        EI = (E1 * b1 * h1 * h1 * h1 + E2 * b2 * h2 * h2 * h2 + E3 * b3 * h3 * h3 * h3) / 12.0 + E1 * A1 * d1 * d1 +
             E2 * A2 * e * e + E3 * A3 * d3 * d3;
    }
    if (!(EA > 0.0) || !std::isfinite(EI)) {
        sectionStatus_ = SectionInvalid;
        // The offsets are cleared together with EI, so an undefined number does not reach record;
        // the sizes, areas and moduli are still written there.
        e = d1 = d3 = EI = 0.0;
    }
    if (record) {
        // Callers read the record by position, so this order must stay: EI first, then heights,
        // widths, areas and moduli of the three parts, then d1, e and d3.
        const double values[18] = {EI, h1, h2, h3, b1, b2, b3, A1, A2, A3, E1, E2, E3, d1, e, d3, 2.0 * h1, 2.0 * h3};
        std::copy(std::begin(values), std::end(values), record);
    }
    return EI;
}
