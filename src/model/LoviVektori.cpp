/*
 * Stores the notches of a member and computes where each cut starts, reaches its corner and ends,
 * and how deep it is. The geometry calls pass through Resolve, which fills one Notch from a record
 * or a row, and then use the static functions on it. StartX, CornerX and EndX describe the same
 * outline, and CutDepthAt interpolates between them, so a changed formula for one type has to
 * agree in all three and in Depth. Import and row checking share CheckNotch, so both refuse the
 * same angles.
 */
#include "LoviVektori.h"

#include "RowFilters.h"
#include "TextParsing.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Below this a length along the member counts as zero (coinciding points).
constexpr double Coincide = 1e-9;

double rad(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The pitched formulas divide by the sine and cosine of p, so both limits are excluded: the sine
// is zero at 0 degrees and the cosine practically zero at 90.
bool pitchInside(double p)
{
    return p > 0.0 && p < 90.0;
}

// Run along the member per unit of depth of a sloped cut's edge, cot(angle),
// capped so that a cut at 0 or 180 degrees stays finite.
double cutRun(double angle)
{
    // The result is 1 at 45 degrees, practically 0 at 90 and -1 at 135. At 180 the computed sine
    // is tiny rather than exactly zero, so there the final clamp gives the limit, not the zero
    // test.
    const double sa = std::sin(rad(angle));
    const double ca = std::cos(rad(angle));
    double r = sa != 0.0 ? ca / sa : (ca >= 0.0 ? LoviVektori::MaxNotchSlope : -LoviVektori::MaxNotchSlope);
    if (!std::isfinite(r))
        r = LoviVektori::MaxNotchSlope;
    return std::clamp(r, -LoviVektori::MaxNotchSlope, LoviVektori::MaxNotchSlope);
}

} // namespace

LoviVektori::LoviVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    SetColumns(1, 5, 5);
}

int LoviVektori::Clear()
{
    currentRow = -1;
    return Qelvektori::Clear();
}

int LoviVektori::InsertPosition(const Qelalkio& row) const
{
    const double x = row.reals.empty() ? 0.0 : row.reals[NotchReal::X];
    // A row too short to hold a side is placed as side 1.
    const int side = row.ints.size() > 1 ? row.ints[NotchInt::Side] : 1;
    for (int i = 0; i < rowCount; ++i) {
        const double xi = GetReal(i, NotchReal::X);
        if (xi > x)
            return i;
        // With rows at x = 500 on side 1 and side 2, a new side-1 notch at 500 stops here and gets
        // index 1; a side-2 notch runs on to index 2. The x values must be exactly equal for the
        // side to count.
        if (xi == x && side <= 1 && GetInt(i, NotchInt::Side) > 1)
            return i;
    }
    return rowCount;
}

void LoviVektori::DeleteBeyond(double x)
{
    rowfilter::deleteBeyond(*this, NotchReal::X, x);
}

bool LoviVektori::IsSlopedType(int type)
{
    return type == 5 || type == 6 || type == 15 || type == 16;
}

int LoviVektori::CheckNotch(int type, double angle)
{
    // Written as a negated range test so that a NaN angle is refused too.
    if (IsSlopedType(type) && !(angle > 0.0 && angle < 180.0))
        return -2;
    return 0;
}

// Types 11 to 16 are reduced to shapes 1 to 6 first, so both sides follow the same rules. A sloped
// shape leaves x unread and sets fixedX instead, which ImportKeyedLine uses to override the given
// position.
NotchFields LoviVektori::FieldsOf(int type, double L, double pitch, double leastAngle)
{
    NotchFields f;
    const int shape = type > 10 ? type - 10 : type;
    if (shape == 5 || shape == 6) {
        f.d1 = f.d2 = f.angle = true;
        f.d1Range = valuerange::SlopedCutHeight;
        f.d2Range = {0.0, L};
        // The caller's limits can only narrow the general angle range: a pitch of 20 allows at
        // most 110 degrees, or less if the general upper limit is lower.
        f.angleRange = {std::max(leastAngle, valuerange::SlopedCutAngle.low),
                        std::min(pitch + 90.0, valuerange::SlopedCutAngle.high)};
        f.fixedX = shape == 5 ? 0.0 : L;
        return f;
    }
    f.x = true;
    f.d1 = shape != 3;
    f.d2 = shape == 1 || shape == 3;
    f.d1Range = f.d2Range = valuerange::NotchSize;
    return f;
}

bool LoviVektori::Resolve(int row, const NotchRecord* record, Notch& out) const
{
    // A record wins even when the row index is valid, and the index is then not looked at.
    if (record) {
        const double t = std::floor((*record)[0]);
        // Converting a NaN, infinite or oversized real to int is undefined in C++, so such types
        // become 0, which the geometry functions answer with 0.0. A type of 2.9 has been rounded
        // down to 2.
        out.type = std::isfinite(t) && std::fabs(t) < 1e6 ? static_cast<int>(t) : 0;
        out.x = (*record)[1];
        out.d1 = (*record)[2];
        out.d2 = (*record)[3];
        out.angle = (*record)[4];
        return true;
    }
    if (row < 0 || row >= rowCount)
        return false;
    out.type = GetInt(row, NotchInt::Type);
    out.x = GetReal(row, NotchReal::X);
    out.d1 = GetReal(row, NotchReal::D1);
    out.d2 = GetReal(row, NotchReal::D2);
    out.angle = GetReal(row, NotchReal::Angle);
    return true;
}

// For a sloped cut d1 is the height left standing, not the depth removed: H = 200 and d1 = 120
// give 80. Type 3 gives its level length d2, so its depth is the part of that length across the
// member.
double LoviVektori::Depth(const Notch& n, double p, double H)
{
    switch (n.type) {
    case 1: case 11: case 2: case 12: case 4: case 14:
        return n.d1;
    case 3: case 13:
        return std::sin(rad(p)) * n.d2;
    case 5: case 6: case 15: case 16:
        return H - n.d1;
    default:
        return 0.0;
    }
}

double LoviVektori::Length(const Notch& n, double p)
{
    switch (n.type) {
    case 1: case 11: case 3: case 13: case 5: case 6: case 15: case 16:
        return n.d2;
    case 2: case 12: case 4: case 14: {
        const double sp = std::sin(rad(p));
        // Only the sine divides here, so 90 degrees needs no exception: d1 = 20 gives 40 at 30
        // degrees and 20 at 90.
        return p > 0.0 && sp > 0.0 ? n.d1 / sp : n.d1;
    }
    default:
        return 0.0;
    }
}

double LoviVektori::StartX(const Notch& n, double p, double H, double L)
{
    const bool in = pitchInside(p);
    const double sp = std::sin(rad(p)), cp = std::cos(rad(p));
    switch (n.type) {
    case 1: case 11:
        return n.x - n.d2 / 2.0;
    // The cut's opening along the edge is d1 / (sin p * cos p), centred on x. With p = 45, d1 = 20
    // and x = 1000 it starts at 980, has its corner at 1000 and ends at 1020.
    case 2:
        return in ? n.x - n.d1 / (2.0 * sp * cp) : n.x - n.d1 / 2.0;
    // Here the opening is d2 / cos p, again centred on x. With p = 60 and d2 = 100 it runs from x
    // - 100 to x + 100 with the corner at x + 50.
    case 3:
        return in ? n.x - n.d2 / (2.0 * cp) : n.x;
    case 4:
        return in ? n.x - n.d1 * sp / cp : n.x;
    case 5: case 15:
        return 0.0;
    case 6: case 16:
        // The face leans from the corner at L - d2 by the depth times cot(angle). With L = 6000,
        // d2 = 100 and depth 80, 45 degrees gives 5820, while 135 degrees gives 5980, which lies
        // past the corner.
        return (L - n.d2) - (H - n.d1) * cutRun(n.angle);
    // The second side uses the type 2 outline moved along the member by H * tan p, which is 200
    // for H = 200 at 45 degrees. StartX, CornerX and EndX must all carry this same shift.
    case 12:
        return in ? n.x - n.d1 / (2.0 * sp * cp) + H * sp / cp : n.x - n.d1 / 2.0;
    case 13:
        return in ? n.x - n.d2 / (2.0 * cp) + H * sp / cp : n.x;
    case 14:
        return in ? n.x - n.d1 * cp / sp : n.x;
    default:
        return 0.0;
    }
}

double LoviVektori::CornerX(const Notch& n, double p, double H, double L)
{
    const bool in = pitchInside(p);
    const double sp = std::sin(rad(p)), cp = std::cos(rad(p));
    switch (n.type) {
    case 1: case 11:
        return n.x;
    case 2:
        return in ? n.x - n.d1 / (2.0 * sp * cp) + n.d1 * sp / cp : n.x;
    case 3:
        return in ? n.x + n.d2 / (2.0 * cp) - n.d2 * cp : n.x;
    case 4:
        return in ? n.x : 0.0;
    case 5: case 15:
        return n.d2;
    case 6: case 16:
        return L - n.d2;
    // On the second side the corner lies d1 * cot p after the start, where type 2 has d1 * tan p:
    // the steep and the flat face change places.
    case 12:
        return in ? n.x - n.d1 / (2.0 * sp * cp) + H * sp / cp + n.d1 * cp / sp : n.x;
    case 13:
        return in ? n.x - n.d2 / (2.0 * cp) + H * sp / cp + n.d2 * cp : n.x;
    case 14:
        return n.x;
    default:
        return 0.0;
    }
}

double LoviVektori::EndX(const Notch& n, double p, double H, double L)
{
    const bool in = pitchInside(p);
    const double sp = std::sin(rad(p)), cp = std::cos(rad(p));
    switch (n.type) {
    case 1: case 11:
        return n.x + n.d2 / 2.0;
    case 2:
        return in ? n.x + n.d1 / (2.0 * sp * cp) : n.x + n.d1 / 2.0;
    case 3:
        return in ? n.x + n.d2 / (2.0 * cp) : n.x;
    case 4:
        return in ? n.x + n.d1 * cp / sp : n.x;
    // Above 90 degrees the run is negative, so this end lies before the corner: d2 = 100 and depth
    // 80 give 180 at 45 degrees but 20 at 135. Callers cannot assume that the end is the largest
    // of the three positions.
    case 5: case 15:
        return n.d2 + (H - n.d1) * cutRun(n.angle);
    case 6: case 16:
        return L;
    case 12:
        return in ? n.x + n.d1 / (2.0 * sp * cp) + H * sp / cp : n.x + n.d1 / 2.0;
    case 13:
        return in ? n.x + n.d2 / (2.0 * cp) + H * sp / cp : n.x;
    case 14:
        return in ? n.x + n.d1 * sp / cp : n.x;
    default:
        return 0.0;
    }
}

double LoviVektori::NotchDepth(int row, const NotchRecord* record, double p, double H) const
{
    Notch n;
    return Resolve(row, record, n) ? Depth(n, p, H) : 0.0;
}

// The unnamed last argument is the section height, which no length depends on.
double LoviVektori::NotchLength(int row, const NotchRecord* record, double p, double) const
{
    Notch n;
    return Resolve(row, record, n) ? Length(n, p) : 0.0;
}

double LoviVektori::NotchSlopeAngle(int row, const NotchRecord* record) const
{
    Notch n;
    if (!Resolve(row, record, n) || !IsSlopedType(n.type))
        return 0.0;
    return n.angle;
}

double LoviVektori::NotchStartX(int row, const NotchRecord* record, double p, double H, double L) const
{
    Notch n;
    return Resolve(row, record, n) ? StartX(n, p, H, L) : 0.0;
}

double LoviVektori::NotchCornerX(int row, const NotchRecord* record, double p, double H, double L) const
{
    Notch n;
    return Resolve(row, record, n) ? CornerX(n, p, H, L) : 0.0;
}

double LoviVektori::NotchEndX(int row, const NotchRecord* record, double p, double H, double L) const
{
    Notch n;
    return Resolve(row, record, n) ? EndX(n, p, H, L) : 0.0;
}

// X is not limited to the cut: the interpolated faces would give a negative depth outside their
// ends, so callers must ask only for positions from start to end.
double LoviVektori::CutDepthAt(int row, const NotchRecord* record, double X, double p, double H,
                               double L, double* slope) const
{
    Notch n;
    if (!Resolve(row, record, n))
        return 0.0;
    double depth = 0.0;
    double s = 0.0;
    // depth * part / whole along a run of the edge; coinciding ends give the
    // full depth with a level slope value instead of a division by zero.
    auto along = [&](double D, double part, double whole) {
        if (std::fabs(whole) < Coincide) {
            depth = D;
            s = MaxNotchSlope;
            return;
        }
        depth = part * D / whole;
        s = std::fabs(D) < Coincide ? MaxNotchSlope : whole / D;
    };
    const double S = StartX(n, p, H, L);
    const double C = CornerX(n, p, H, L);
    const double E = EndX(n, p, H, L);
    switch (n.type) {
    case 1: case 11:
        depth = n.d1;
        s = 0.0;
        break;
    case 2: case 12:
        // On a member that is not pitched a level seat cut is a step of its
        // depth over its length, like a rectangular notch.
        if (!pitchInside(p)) {
            // Without this case the interpolation below would make a triangle that is deepest at
            // x, instead of a step with its full depth throughout.
            depth = n.d1;
            s = 0.0;
            break;
        }
        [[fallthrough]];
    case 3: case 4: case 13: case 14: {
        const double D = Depth(n, p, H);
        // The depth rises from 0 at the start to D at the corner and falls back to 0 at the end.
        // For type 4 with p = 45, d1 = 20 and x = 1000, X = 990 gives 10 * 20 / 20 = 10 with slope
        // 1.
        if (X < C)
            along(D, X - S, C - S);
        else
            along(D, E - X, E - C);
        break;
    }
    case 5: case 15: {
        const double h = H - n.d1;
        // At a right angle the corner and end practically coincide, so there is no run to
        // interpolate over. The half millimetre before the corner already counts as the vertical
        // face.
        if (n.angle == 90.0) {
            depth = h;
            s = X > C - 0.5 ? 0.0 : MaxNotchSlope;
        } else if (X >= C && n.angle < 90.0) {
            // With H = 200, d1 = 120, d2 = 100 and 45 degrees, the corner is at 100 and the end at
            // 180; X = 140 gives 40 * 80 / 80 = 40. Positions before the corner fall to the last
            // branch, the level part at full depth.
            along(h, E - X, E - C);
        } else if (X >= E && n.angle > 90.0) {
            along(h, X - E, C - E);
        } else {
            depth = h;
            s = MaxNotchSlope;
        }
        break;
    }
    case 6: case 16: {
        const double h = H - n.d1;
        if (n.angle == 90.0) {
            depth = h;
            s = X < C + 0.5 ? 0.0 : MaxNotchSlope;
        } else if (X <= C && n.angle < 90.0) {
            // Mirror image of the cut at the start: the depth grows from the start towards the
            // corner. With L = 6000 and the same sizes, X = 5860 lies 40 past the start at 5820
            // and gives 40.
            along(h, X - S, C - S);
        } else if (X <= S && n.angle > 90.0) {
            along(h, S - X, S - C);
        } else {
            depth = h;
            s = MaxNotchSlope;
        }
        break;
    }
    // An unknown type leaves slope unwritten, as does a notch that cannot be resolved, so the
    // caller has to set it beforehand.
    default:
        return 0.0;
    }
    if (slope)
        *slope = s;
    return depth;
}

int LoviVektori::ImportKeyedLine(int key, const std::string& text, const KeyedImportState& state)
{
    if (key != 105)
        return 0;
    static const int order[] = {6, FieldText, FieldInt, FieldReal, FieldReal, FieldReal, FieldReal, 0};
    std::vector<std::string> t;
    std::vector<double> r;
    std::vector<int> n;
    if (SplitFields(';', text, order, &t, &r, &n, 0) != 0)
        return -1;
    const int type = n[0];
    // The values are stored as given (the call's check holds them to the
    // ranges of FieldsOf): B is d1 and A is d2, as the dialog's boxes store
    // them. A sloped cut stands at its own end of the member, whichever end
    // the call counts from.
    const double span = state[1];
    // The position is mirrored before fixedX is applied: on a span of 6000, x = 1000 becomes 5000,
    // but a sloped cut then replaces it with 0 or the span.
    double x = r[0];
    if (state[0] > 0.0)
        x = span - x;
    // Only fixedX is used from the result, so the least angle passed as 0.0 has no effect here.
    const NotchFields shape = FieldsOf(type, span, state[2], 0.0);
    if (shape.fixedX >= 0.0)
        x = shape.fixedX;
    if (CheckNotch(type, r[3]) != 0)
        return -2;
    const char* texts[] = {t[0].c_str()};
    const int ints[] = {type, type < 11 ? 1 : 2, 0, 0, 0};
    // The line gives A before B while the columns hold d1 (B) before d2 (A), hence r[2] before
    // r[1].
    const double reals[] = {x, r[2], r[1], r[3], 0.0};
    return AddRow(texts, reals, ints) >= 0 ? 1 : -1;
}

// Stops at the first failure. The type comes first because the angle test depends on it: other
// shapes pass with any angle.
RowCheck LoviVektori::CheckRow(const Qelalkio& row, int number, double spanLength)
{
    const std::string what = "Notch " + std::to_string(number);
    if (RowCheck type = RowCode(what, "type", RowInt(row, NotchInt::Type), {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16},
                                "1 to 6 on the first side, 11 to 16 on the second");
        !type.Usable())
        return type;
    const double x = RowReal(row, NotchReal::X);
    if (!RowOnMember(x, spanLength))
        return RowOutside(what, x, spanLength);
    // The dimensions as the notch figure names them: A is d2, B is d1.
    const struct {
        const char* name;
        double value;
    } sizes[] = {{"A", RowReal(row, NotchReal::D2)}, {"B", RowReal(row, NotchReal::D1)}};
    for (const auto& size : sizes)
        if (!(size.value >= 0.0))
            return RowCheck::Refused(RowNegativeSize, what + " has a negative dimension " + size.name + " (" +
                                                          RowValueText(size.value) +
                                                          " mm); a notch's dimensions are 0 or more.");
    const double angle = RowReal(row, NotchReal::Angle);
    if (CheckNotch(RowInt(row, NotchInt::Type), angle) != 0)
        return RowCheck::Refused(RowImpossibleAngle, what + " is a sloped cut at " + RowValueText(angle) +
                                                         " degrees; the angle of a sloped cut must lie "
                                                         "between 0 and 180 degrees.");
    return {};
}

double LoviVektori::NotchInnerCornerX(int row, const NotchRecord* record, double p, double H, double L,
                                      double supportX) const
{
    Notch n;
    if (!Resolve(row, record, n))
        return 0.0;
    const bool step = n.type == 1 || n.type == 11 || ((n.type == 2 || n.type == 12) && !pitchInside(p));
    if (!step)
        return CornerX(n, p, H, L);
    // Both ends of a step are full-depth corners: the one farther from the
    // support's reaction is where the full section starts again on the span
    // side.
    const double a = StartX(n, p, H, L), b = EndX(n, p, H, L);
    // A step at x = 300 with d2 = 100 has its ends at 250 and 350: a support at 0 gives 350, one
    // at 6000 gives 250. On a tie the start is returned.
    return std::fabs(a - supportX) >= std::fabs(b - supportX) ? a : b;
}

double LoviVektori::NotchInclination(int row, const NotchRecord* record, double p, double H, double L) const
{
    Notch n;
    if (!Resolve(row, record, n))
        return 0.0;
    const double h = H - n.d1;
    // Guards the divisions below when the remaining height d1 reaches H, and the negated form
    // catches NaN as well.
    if (!(h > Coincide))
        return 0.0;
    switch (n.type) {
    case 5: case 15:
        // The run divided by the depth comes back to cot(angle), so 45 degrees gives 1 and 30
        // degrees about 1.73. The max keeps an angle below 0 from giving a negative inclination.
        return n.angle < 90.0 ? std::max(EndX(n, p, H, L) - CornerX(n, p, H, L), 0.0) / h : 0.0;
    case 6: case 16:
        return n.angle < 90.0 ? std::max(CornerX(n, p, H, L) - StartX(n, p, H, L), 0.0) / h : 0.0;
    default:
        return 0.0;
    }
}
