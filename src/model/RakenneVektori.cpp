/*
 * Keeps the geometry of one member as rows of supports and hinges, together with its length, pitch
 * and spacing, and answers questions about its spans. InsertPosition sets the row order, grouped
 * by type and then by position, and several methods count on the supports being adjacent and
 * sorted. The span queries all start from SpanPoints, which merges the member ends and the
 * supports into one ordered list. Rows come in through Reset or ImportKeyedLine, where the length
 * line has to precede the support lines, since these are checked and mirrored against it.
 */
#include "RakenneVektori.h"

#include "ValueRanges.h"

#include "RowFilters.h"
#include "TextParsing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double SpanMergeTolerance = valuerange::SamePosition;
// Also the reach of the search: NearestSupport treats a support this far away or farther as not
// found.
constexpr double NoneYet = 1e6;             // start value of the nearest-distance searches

} // namespace

RakenneVektori::RakenneVektori(int capacity, int growthStep)
    : Qelvektori(capacity, growthStep)
{
    // One text, two integers and five reals in a row; the arrays given to AddRow in Reset and
    // ImportKeyedLine follow these counts.
    SetColumns(1, 2, 5);
}

// Turns the support kind 1 to 5 of an imported line into a fixity code. Kind 1 falls to the
// default with any unknown number, so ImportKeyedLine checks the range before it calls this.
int RakenneVektori::CodeOfSupportKind(int kind)
{
    switch (kind) {
    case 2:
        return FixityFreeAlongAxis;
    case 3:
        return FixityFreeInY;
    case 4:
        return FixityClamped;
    case 5:
        return FixityElasticY;
    default:
        return FixityPinned;
    }
}

int RakenneVektori::Clear()
{
    currentRow = -1;
    return Qelvektori::Clear();
}

void RakenneVektori::Reset()
{
    // The old rows must go first, as the two supports added below are meant to be the only ones: a
    // pinned support at each end of a 6000 long member.
    Clear();
    pitchAngle = 0.0;
    spanLength = 6000.0;
    ridgeX = -1.0;
    memberName = " ?";
    currentRow = -1;
    treeRefresh = 0;
    const char* name[] = {" "};
    int ints[] = {Support, FixityPinned};
    double start[] = {0.0, 0.0, 0.0, 0.0, 0.0};
    double end[] = {6000.0, 0.0, 0.0, 0.0, 0.0};
    AddRow(name, start, ints);
    AddRow(name, end, ints);
}

// Finds the row before which a new row goes: the first of a higher type or, for supports and
// hinges, the first of the same type with a larger x. Between supports at 0 and 6000, one at 3000
// gets index 1. A row at an equal x goes after those already there, and other types are appended
// to their group.
int RakenneVektori::InsertPosition(const Qelalkio& row) const
{
    const int type = row.ints.empty() ? 0 : row.ints[GeometryInt::Type];
    const double x = row.reals.empty() ? 0.0 : row.reals[GeometryReal::X];
    const bool byX = type == Support || type == Hinge;
    for (int i = 0; i < rowCount; ++i) {
        const int t = GetInt(i, GeometryInt::Type);
        if (t > type)
            return i;
        if (byX && t == type && GetReal(i, GeometryReal::X) > x)
            return i;
    }
    return rowCount;
}

// Gives the first match in row order, not the closest: with supports at 2995 and 3002, a search at
// 3000 with tolerance 10 finds the one at 2995.
int RakenneVektori::FindAt(int type, double x, double tolerance) const
{
    for (int i = 0; i < rowCount; ++i)
        if (GetInt(i, GeometryInt::Type) == type && valuerange::Within(GetReal(i, GeometryReal::X), x, tolerance))
            return i;
    return -1;
}

bool RakenneVektori::HasSupportNear(double x, double tolerance) const
{
    return FindAt(Support, x, tolerance) >= 0;
}

// Returns the distance to the closest support. The result 0.0 also stands for none found; the
// outputs are then left untouched, so a caller can preset outOrdinal to tell the cases apart. Mind
// the two counts: `skip` is a support's ordinal from 0, outOrdinal counts from 1.
double RakenneVektori::NearestSupport(double x, double* outX, double* outWidth, int* outOrdinal,
                                      int skip) const
{
    double best = NoneYet;
    int bestRow = -1;
    int bestOrdinal = 0;
    int ordinal = 0;
    for (int i = 0; i < rowCount; ++i) {
        if (GetInt(i, GeometryInt::Type) != Support)
            continue;
        ++ordinal;
        if (ordinal - 1 == skip)
            continue;
        const double d = std::fabs(GetReal(i, GeometryReal::X) - x);
        // With <= the later of two equally distant supports wins: midway between 0 and 6000 the
        // answer is the one at 6000.
        if (d <= best) {
            best = d;
            bestRow = i;
            bestOrdinal = ordinal;
        }
    }
    if (bestRow < 0 || best >= NoneYet)
        return 0.0;
    if (outX)
        *outX = GetReal(bestRow, GeometryReal::X);
    if (outWidth)
        *outWidth = GetReal(bestRow, GeometryReal::Width);
    if (outOrdinal)
        *outOrdinal = bestOrdinal;
    return best;
}

// Finds the support faces that bound the free space around x. A valid row n replaces x by its own
// position and is left out of the search; with any other n, x is used as given.
RakenneVektori::SupportFaces RakenneVektori::NearestSupportFaces(double x, int n) const
{
    SupportFaces f;
    if (n >= 0 && n < rowCount)
        x = GetReal(n, GeometryReal::X);
    for (int o = 0; o < rowCount; ++o) {
        if (o == n || GetInt(o, GeometryInt::Type) != Support)
            continue;
        const double xo = GetReal(o, GeometryReal::X), wo = GetReal(o, GeometryReal::Width);
        // Faces are compared, not centres, so a wide support farther off can win over a narrow
        // nearer one. For x 3000, a support at 4000 of width 100 gives `after` 3950. A support
        // exactly at x counts as after.
        if (xo >= x) {
            if (xo - wo / 2.0 <= f.after)
                f.after = xo - wo / 2.0, f.afterWidth = wo;
        } else if (xo + wo / 2.0 >= f.before) {
            f.before = xo + wo / 2.0, f.beforeWidth = wo;
        }
    }
    return f;
}

double RakenneVektori::SnapToSupport(double x, double tolerance) const
{
    const int row = FindAt(Support, x, tolerance);
    if (row >= 0)
        x = GetReal(row, GeometryReal::X);
    // std::clamp needs a lower bound no greater than the upper one, hence the guard against a
    // negative length.
    return std::clamp(x, 0.0, std::max(spanLength, 0.0));
}

void RakenneVektori::DeleteBeyond(double x)
{
    rowfilter::deleteBeyond(*this, GeometryReal::X, x);
}

// Returns -1 and changes nothing for a length that is not finite or not above zero, otherwise 0. A
// support standing at the old end follows the new end, unless another support is already near it.
int RakenneVektori::SetSpanLength(double length)
{
    if (!std::isfinite(length) || length <= 0.0)
        return -1;
    const int end = FindAt(Support, spanLength, 1.0);
    if (end >= 0 && !HasSupportNear(length, 10.0)) {
        // Move the end support: delete and add again so the row order holds.
        const Qelalkio* row = Row(end);
        // The values are copied because DeleteRow removes the row that the pointer refers to.
        const std::string name = row->texts[GeometryText::Name] ? *row->texts[GeometryText::Name] : std::string(" ");
        std::vector<int> ints = row->ints;
        std::vector<double> reals = row->reals;
        reals[GeometryReal::X] = length;
        DeleteRow(end);
        const char* texts[] = {name.c_str()};
        AddRow(texts, reals, ints);
    }
    // Set only now, since the search for the end support above needs the old length.
    spanLength = length;
    // Must follow the move: when 6000 is shortened to 4000, the end support would otherwise be
    // deleted before it could be placed at 4000.
    DeleteBeyond(length);
    return 0;
}

void RakenneVektori::DeleteType(int type)
{
    rowfilter::deleteWithInt(*this, 0, type);
}

int RakenneVektori::CountType(int type) const
{
    return rowfilter::countWithInt(*this, 0, type);
}

int RakenneVektori::FirstOfType(int type) const
{
    return rowfilter::firstWithInt(*this, 0, type);
}

// Gives the span boundaries in ascending order, both member ends included whether supported or
// not. Supports at 1000 and 6000 on a 6000 long member give 0, 1000, 6000: an overhang and a span.
// A hinge away from every support makes no boundary.
std::vector<double> RakenneVektori::SpanPoints() const
{
    // Every span query uses the same list, so that span n of SpanEnds is
    // always one of the SpanCount spans: two supports (or a support and a
    // hinge on it) within 0.1 mm of each other make one point, not a
    // vanishing span.
    std::vector<double> points{0.0};
    if (spanLength != 0.0)
        points.push_back(spanLength);
    std::sort(points.begin(), points.end());
    // The support positions in order, so that the support near a row is
    // found by bisection: the list stays quick for a beam of thousands of
    // supports.
    thread_local std::vector<double> supports;
    supports.clear();
    for (int i = 0; i < rowCount; ++i)
        if (GetInt(i, GeometryInt::Type) == Support) {
            const double x = GetReal(i, GeometryReal::X);
            // A NaN would break the ordering that std::sort and the bisection rely on.
            if (!std::isnan(x))
                supports.push_back(x);
        }
    std::sort(supports.begin(), supports.end());
    // Whether a value of the ordered list lies within the tolerance of x,
    // judged as FindAt and HasSupportNear judge it; the bisection only
    // narrows the candidates (its window is wider than the tolerance by
    // more than any rounding).
    auto near = [](const std::vector<double>& list, double x) {
        const double window = 2.0 * SpanMergeTolerance + std::fabs(x) * 1e-12;
        for (auto it = std::lower_bound(list.begin(), list.end(), x - window); it != list.end() && *it <= x + window;
             ++it)
            if (valuerange::SamePlace(*it, x))
                return true;
        return false;
    };
    for (int i = 0; i < rowCount; ++i) {
        const double x = GetReal(i, GeometryReal::X);
        if (std::isnan(x) || !near(supports, x))
            continue;
        // The point already in the list is kept, so a support at 5999.95 is represented by the
        // member end 6000. Inserting at the upper bound keeps the list sorted for the next
        // bisection.
        if (!near(points, x))
            points.insert(std::upper_bound(points.begin(), points.end(), x), x);
    }
    return points;
}

// Gives for each support the ordinal, from 0, of the one that represents it: 0, 3000, 3000.05,
// 6000 give 0, 1, 1, 3. The comparison is with the last representative, so close supports do not
// chain: 0, 0.08, 0.16 give 0, 0, 2.
std::vector<int> RakenneVektori::SupportStandIns() const
{
    // The supports are in order along the member (InsertPosition), so a
    // support stands as one with the last one that stands for itself, if
    // with any.
    std::vector<int> standIn;
    int kept = -1;
    double keptX = 0.0;
    for (int i = 0; i < rowCount; ++i) {
        if (GetInt(i, GeometryInt::Type) != Support)
            continue;
        const double x = GetReal(i, GeometryReal::X);
        const int ordinal = static_cast<int>(standIn.size());
        if (kept >= 0 && valuerange::SamePlace(keptX, x)) {
            standIn.push_back(kept);
        } else {
            standIn.push_back(ordinal);
            kept = ordinal;
            keptX = x;
        }
    }
    return standIn;
}

int RakenneVektori::SpanCount() const
{
    return static_cast<int>(SpanPoints().size()) - 1;
}

// True for at most two supports, one at each member end and neither clamped. The second search
// skips row `a`, so that one support cannot serve as both ends of a very short member.
bool RakenneVektori::IsSimpleSingleSpan() const
{
    if (CountType(Support) >= 3)
        return false;
    const int a = FindAt(Support, 0.0, SpanMergeTolerance);
    if (a < 0)
        return false;
    int b = -1;
    for (int i = 0; i < rowCount; ++i)
        if (i != a && GetInt(i, GeometryInt::Type) == Support &&
            valuerange::SamePlace(GetReal(i, GeometryReal::X), spanLength)) {
            b = i;
            break;
        }
    if (b < 0)
        return false;
    return GetInt(a, GeometryInt::Fixity) != FixityClamped && GetInt(b, GeometryInt::Fixity) != FixityClamped;
}

bool RakenneVektori::IsOutsideSupports(double x) const
{
    const int first = FirstOfType(Support);
    if (first < 0)
        return true;
    // Works because the supports are adjacent rows in order of x. A position exactly on an
    // outermost support is not outside; support widths play no part.
    const int last = first + CountType(Support) - 1;
    return x < GetReal(first, GeometryReal::X) || x > GetReal(last, GeometryReal::X);
}

void RakenneVektori::SpanContaining(double x, double& x1, double& x2) const
{
    const std::vector<double> p = SpanPoints();
    // On a shared boundary the earlier span wins: with points 0, 3000, 6000, x 3000 gives 0 to
    // 3000. An x off the member falls through to the whole length.
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i] <= x && x <= p[i + 1]) {
            x1 = p[i];
            x2 = p[i + 1];
            return;
        }
    x1 = 0.0;
    x2 = spanLength;
}

void RakenneVektori::SpanEnds(int n, double& x1, double& x2) const
{
    const std::vector<double> p = SpanPoints();
    // Spans count from 1; any other n gives the whole member, not an error.
    if (n >= 1 && n < static_cast<int>(p.size())) {
        x1 = p[static_cast<std::size_t>(n - 1)];
        x2 = p[static_cast<std::size_t>(n)];
        return;
    }
    x1 = 0.0;
    x2 = spanLength;
}

// Returns the length of span n and flags it as a cantilever when either end has no support. With
// supports at 1000 and 6000, span 1 is 1000 long and flagged.
double RakenneVektori::SpanLength(int n, int* cantilever) const
{
    double x1 = 0.0, x2 = 0.0;
    SpanEnds(n, x1, x2);
    if (cantilever)
        *cantilever = (!HasSupportNear(x1, SpanMergeTolerance) ||
                       !HasSupportNear(x2, SpanMergeTolerance)) ? 1 : 0;
    return x2 - x1;
}

// Returns 1 for a line taken, -1 for one refused and 0 for a key it does not handle. `state`
// carries the mirroring flag and the length from the 102 line to the 104 lines after it.
int RakenneVektori::ImportKeyedLine(int key, const std::string& text, KeyedImportState& state)
{
    if (key == 102) {
        static const int order[] = {3, FieldReal, FieldReal, FieldReal, 0};
        std::vector<double> r;
        if (SplitFields(';', text, order, nullptr, &r, nullptr, 0) != 0 || r.size() < 3)
            return -1;
        const double span = r[0];
        double angle = r[1];
        const double spacingIn = r[2];
        // All three values are checked before any is stored, so a refused line leaves the member
        // as it was.
        if (!valuerange::MemberLength.Holds(span) || !valuerange::MemberPitch.Holds(angle) ||
            !valuerange::Spacing.Holds(spacingIn))
            return -1;
        spanLength = span;
        // Clears rounding noise, so that a tiny negative pitch does not mirror the supports.
        if (std::fabs(angle) < 0.00001)
            angle = 0.0;
        if (angle < 0.0) {
            pitchAngle = -angle;
            state[0] = 1.0;
        } else {
            pitchAngle = angle;
        }
        spacing = spacingIn;
        DeleteBeyond(spanLength);
        state[1] = spanLength;
        state[2] = pitchAngle;
        state[3] = spacing;
        return 1;
    }
    if (key == 103) {
        DeleteType(Support);
        return 1;
    }
    if (key == 104) {
        static const int order4[] = {4, FieldReal, FieldInt, FieldReal, FieldInt, 0};
        static const int order5[] = {5, FieldReal, FieldInt, FieldReal, FieldInt, FieldReal, 0};
        static const int order7[] = {7, FieldReal, FieldInt, FieldReal, FieldInt,
                                     FieldReal, FieldReal, FieldInt, 0};
        const int fields = CountFields(';', text);
        const int* order = fields == 4 ? order4 : fields == 5 ? order5 : fields == 7 ? order7 : nullptr;
        if (!order)
            return -1;
        std::vector<double> r;
        std::vector<int> n;
        if (SplitFields(';', text, order, nullptr, &r, &n, 0) != 0)
            return -1;
        double x = r[0];
        const double width = r[1];
        const double spring = fields >= 5 ? r[2] : 0.0;
        // Written as negated comparisons so that a NaN is refused too. x is checked before
        // mirroring, against the length from the 102 line.
        if (!(x >= 0.0 && x <= spanLength) || n[0] < 1 || n[0] > 5 || n[1] < 0 || n[1] > 1 || !(width >= 0.0) ||
            !(spring >= 0.0))
            return -1;
        // A negative pitch is stored as positive and the member turned end for end instead: on a
        // length of 6000, a support read at 1000 goes to 5000.
        if (state[0] > 0.0)
            x = state[1] - x;
        const char* texts[] = {" "};
        int ints[] = {Support, CodeOfSupportKind(n[0])};
        double reals[] = {x, width, n[1] > 0 ? 1.0 : 0.0, 0.0, spring};
        currentRow = AddRow(texts, reals, ints);
        return 1;
    }
    return 0;
}

// Judges a planned support against the existing ones without changing anything. `except` is the
// row being edited, which must not collide with itself; a negative value compares with every
// support.
RakenneVektori::SupportPlace RakenneVektori::SupportPlaceAt(double x, double width, int fixity, double leastClear,
                                                          int except) const
{
    constexpr double Slack = 1e-9;
    // Two supports within this distance stand at one place.
    constexpr double SamePlace = 10.0;
    SupportPlace place;
    double nearest = std::numeric_limits<double>::infinity();
    int nearestRow = -1;
    for (int r = 0; r < rowCount; ++r) {
        if (r == except || GetInt(r, GeometryInt::Type) != Support)
            continue;
        const double xs = GetReal(r, GeometryReal::X);
        if (std::fabs(xs - x) <= SamePlace + Slack && !place.taken) {
            place.taken = true;
            place.other = r;
        }
        // Free gap between the facing edges, negative on overlap: width 100 at 3000 against width
        // 80 at 3150 leaves 150 - 40 - 50 = 60.
        const double clear = std::fabs(x - xs) - GetReal(r, GeometryReal::Width) / 2.0 - width / 2.0;
        if (clear < nearest) {
            nearest = clear;
            nearestRow = r;
        }
    }
    // The slack lets a gap of exactly leastClear pass. With no other support `nearest` stays
    // infinite and nothing is too close. A support at the same place keeps precedence in `other`.
    if (nearest < leastClear - Slack) {
        place.tooClose = true;
        if (place.other < 0)
            place.other = nearestRow;
    }
    place.clampedInside = fixity == FixityClamped && x > 0.0 && x < spanLength;
    return place;
}

bool RakenneVektori::UsesConnector(int n) const
{
    for (int i = 0; i < rowCount; ++i) {
        if (GetInt(i, GeometryInt::Type) != Support)
            continue;
        // Compares the whole part, with negatives taken as 0: a stored 2.7 matches n 2, and -1
        // matches n 0.
        double c = std::floor(GetReal(i, GeometryReal::Connector));
        if (c < 0.0)
            c = 0.0;
        if (c == static_cast<double>(n))
            return true;
    }
    return false;
}

// Sets the value on support n, counted from 1, or on every support when n is negative. An n of 0
// or above the count changes nothing.
void RakenneVektori::SetSupportConnector(int n, double value)
{
    const int first = FirstOfType(Support);
    if (first < 0)
        return;
    const int count = CountType(Support);
    for (int k = 0; k < count; ++k) {
        if (n >= 0 && k != n - 1)
            continue;
        const int row = first + k;
        std::vector<double> reals = Row(row)->reals;
        reals[GeometryReal::Connector] = value;
        SetRow(row, nullptr, reals, nullptr);
    }
}

// Checks the type first, since the later tests depend on it, and stops at the first refusal. A
// hinge needs only a valid position. `number` serves the message alone, and the spanLength used is
// the argument, not the member's own.
RowCheck RakenneVektori::CheckRow(const Qelalkio& row, int number, double spanLength)
{
    const int type = RowInt(row, GeometryInt::Type);
    const std::string what = type == Support ? "Support " + std::to_string(number)
                             : type == Hinge ? "Hinge " + std::to_string(number)
                                             : std::string("The row");
    if (RowCheck kind = RowCode(what, "type", type, {Support, Hinge}, "1 a support, 2 a hinge"); !kind.Usable())
        return kind;
    const double x = RowReal(row, GeometryReal::X);
    if (!RowOnMember(x, spanLength))
        return RowOutside(what, x, spanLength);
    if (type != Support)
        return {};
    if (RowCheck code = RowCode(what, "fixity code", RowInt(row, GeometryInt::Fixity), SupportFixities,
                                "6111000 pinned, 6011000 free along the member, 6101000 free across it, 6111111 "
                                "clamped, 6021000 elastic");
        !code.Usable())
        return code;
    const double width = RowReal(row, GeometryReal::Width);
    // Negated so that a NaN width is refused along with a negative one.
    if (!(width >= 0.0))
        return RowCheck::Refused(RowNegativeSize, what + " has a negative width (" + RowValueText(width) +
                                                      " mm); a support's width is 0 or more.");
    static constexpr std::array<int, HangerLibraryPlaces> places = {0, 1, 2, 3, 4};
    return RowCode(what, "hanger library", RowReal(row, GeometryReal::Connector), places,
                   "0 to 4, the hanger libraries of group 809, lines 1 to 5");
}
