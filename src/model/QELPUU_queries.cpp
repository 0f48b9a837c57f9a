// The project object's questions about where things lie along the member:
// the nearest pressing load, the supports around a position, notches, holes
// and hinges near a range, and the section family order.
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "TextParsing.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands for nothing found. Searches start from it and accept only smaller distances, so anything
// this far away or farther is ignored.
constexpr double FarAway = 1000000.0;

// A load that presses the member onto its supports: downward in global y,
// a global y load on a member that is not vertical, or an axial global x
// load on a pitched member.
bool isPressing(const KuormaVektori& loads, int row, double pitchAngle)
{
    // The sign of q1 decides together with the direction code, and a zero load does not press.
    // Code -2 counts at any pitch, while 2 needs a pitch below 90 and 1 needs a pitch above 0.
    const int d = loads.GetInt(row, LoadDirectionCol);
    if (std::abs(d) >= 3 || d == -1)
        return false;
    const double q1 = loads.GetReal(row, LoadQ1);
    if (d == -2)
        return q1 < 0.0;
    if (d == 2)
        return q1 < 0.0 && pitchAngle < 90.0;
    if (d == 1)
        return q1 > 0.0 && pitchAngle > 0.0;
    return false;
}

} // namespace

// Returns FarAway when no pressing point or line load exists. A line load is measured to its
// farther end: from x = 3, a load between 2 and 5 is at distance 2, not 0.
double QELPUU_data::DistanceToLoad(double x) const
{
    double best = FarAway;
    for (int i = 0; i < projectLoads.rowCount; ++i) {
        if (!isPressing(projectLoads, i, geometry.pitchAngle))
            continue;
        const int kind = projectLoads.GetInt(i, LoadKindCol);
        const double x1 = projectLoads.GetReal(i, LoadX1);
        double distance = FarAway;
        if (kind == LoadPoint)
            distance = std::abs(x - x1);
        else if (kind == LoadLine)
            distance = std::max(std::abs(x - x1), std::abs(x - projectLoads.GetReal(i, LoadX2)));
        else
            continue;
        if (distance < best)
            best = distance;
    }
    return best;
}

// Starts with the whole span and narrows it support by support. sideMode decides where a support
// exactly at x belongs: with supports at 0, 4 and 8, span 8 and x = 4, mode 1 gives 4 to 8 and
// mode 2 gives 0 to 4. Any other mode narrows nothing.
bool QELPUU_data::SupportsBetween(double x, double& lower, double& upper, int edge, int sideMode) const
{
    lower = 0.0;
    upper = geometry.spanLength;
    auto update = [&](double p) {
        if (sideMode == 1) {
            if (lower < p && p <= x)
                lower = p;
            if (x < p && p < upper)
                upper = p;
        } else if (sideMode == 2) {
            if (lower < p && p < x)
                lower = p;
            if (x <= p && p < upper)
                upper = p;
        }
    };
    for (int i = 0; i < geometry.rowCount; ++i) {
        if (geometry.GetInt(i, GeometryInt::Type) != RakenneVektori::Support)
            continue;
        const double p = geometry.GetReal(i, GeometryReal::X);
        const double w = geometry.GetReal(i, GeometryReal::Width);
        update(p);
        // For the lower edge, an x strictly inside a support's width gets that support's own edges
        // as bounds and the result true: a support at 4, 0.5 wide, gives 3.75 to 4.25. Lateral
        // supports are then not looked at.
        if (edge == 2 && p - w / 2.0 < x && x < p + w / 2.0) {
            lower = p - w / 2.0;
            upper = p + w / 2.0;
            return true;
        }
        // Stopping here relies on the rows being in ascending order of position; an unsorted row
        // after this one would be missed.
        if (p > upper)
            break;
    }
    for (int i = 0; i < lateralSupports.rowCount; ++i) {
        if (lateralSupports.GetInt(i, LateralInt::Type) != 1)
            continue;
        const int code = lateralSupports.GetInt(i, LateralInt::Restraint);
        // Edge 1 is the upper edge and 2 the lower; restraints on both edges count for either.
        const bool applies = (code == LateralUpperEdge && edge == 1) || (code == LateralLowerEdge && edge == 2) ||
                             code == LateralBothEdges || code == LateralBothEdgesAtSupport;
        if (!applies)
            continue;
        const double p = lateralSupports.GetReal(i, LateralReal::X);
        // Relies on ascending positions as well, and tests against the upper bound already
        // narrowed by the main supports.
        if (p > upper)
            break;
        update(p);
    }
    return false;
}

// The range includes x but not y, so a load on the border of two adjoining ranges counts in one of
// them only. Point loads alone are considered, and the sign of the load plays no part.
bool QELPUU_data::LoadStartsInRange(double x, double y) const
{
    for (int i = 0; i < projectLoads.rowCount; ++i) {
        if (projectLoads.GetInt(i, LoadKindCol) != LoadPoint)
            continue;
        const int d = projectLoads.GetInt(i, LoadDirectionCol);
        if (std::abs(d) >= 3 || d == -1)
            continue;
        const double x1 = projectLoads.GetReal(i, LoadX1);
        if (x <= x1 && x1 < y)
            return true;
    }
    return false;
}

namespace {

struct NotchPoints {
    double start, corner, end;
};

// Widens the range where the corner falls outside it, so callers can rely on start <= corner <=
// end.
NotchPoints notchPoints(const LoviVektori& notches, int row, double pitch, double height, double length)
{
    NotchPoints n{notches.NotchStartX(row, nullptr, pitch, height, length),
                  notches.NotchCornerX(row, nullptr, pitch, height, length),
                  notches.NotchEndX(row, nullptr, pitch, height, length)};
    if (n.corner < n.start)
        n.start = n.corner;
    if (n.corner > n.end)
        n.end = n.corner;
    return n;
}

} // namespace

double QELPUU_data::CurrentHeight()
{
    int family = 0, plies = 0;
    double width = 0.0, height = 0.0;
    CurrentSectionDimensions(&family, &width, &height, &plies, 1, -1.0, 0);
    return height;
}

// Types 7 to 10 and those outside 1 to 16 are refused outright. A type beyond the sheet's rows is
// offered; one with a row is offered only if its text parses to a number that is 1 once the
// decimals are dropped.
bool QELPUU_data::NotchTypeOffered(int type) const
{
    if (!((type >= 1 && type <= 6) || (type >= 11 && type <= 16)))
        return false;
    constexpr int NotchTypeGroup = 500;
    if (type > holesSheet.GetRowCount(NotchTypeGroup))
        return true;
    std::string text = holesSheet.GetRow(NotchTypeGroup, type);
    double value = 0.0;
    return ParseNumberInRange(text, value, -IntFieldLimit, IntFieldLimit) == 0 && static_cast<int>(value) == 1;
}

// A missing or non-finite setting falls back to the default angle, so FieldsOf gets no NaN from
// the settings.
NotchFields QELPUU_data::NotchFieldsOf(int type) const
{
    double least = setting::LeastNotchAngle.fallback;
    if (!Setting(setting::LeastNotchAngle.number, least) || !std::isfinite(least))
        least = setting::LeastNotchAngle.fallback;
    return LoviVektori::FieldsOf(type, geometry.spanLength, geometry.pitchAngle, least);
}

// Returns the row, counted from 0, of the notch with the point nearest to x, or -1 without
// touching position. On a tie the first point tested stays, which favours earlier rows and start
// before end before corner.
int QELPUU_data::NotchAt(double x, double& position)
{
    const double height = CurrentHeight();
    double best = FarAway;
    int found = -1;
    for (int i = 0; i < notches.rowCount; ++i) {
        const NotchPoints n = notchPoints(notches, i, geometry.pitchAngle, height, geometry.spanLength);
        for (double point : {n.start, n.end, n.corner}) {
            const double distance = std::abs(x - point);
            if (distance < best) {
                best = distance;
                found = i;
                position = point;
            }
        }
    }
    return found;
}

// Looks at holes, then lateral rows of type 2, then notches, and stops at the first hit. A hole
// that only touches the range counts: one at 3, 1 wide, reaches 3.5 and is met by a range starting
// there.
bool QELPUU_data::HoleNear(double x, double y)
{
    for (int i = 0; i < holes.rowCount; ++i) {
        const double p = holes.GetReal(i, HoleReal::X);
        const double w = holes.GetReal(i, HoleReal::Width);
        if (p + w / 2.0 >= x && p - w / 2.0 <= y)
            return true;
    }
    for (int i = 0; i < lateralSupports.rowCount; ++i) {
        if (lateralSupports.GetInt(i, LateralInt::Type) != 2)
            continue;
        const double p = lateralSupports.GetReal(i, LateralReal::X);
        if (x <= p && p <= y)
            return true;
    }
    const double height = CurrentHeight();
    for (int i = 0; i < notches.rowCount; ++i) {
        const NotchPoints n = notchPoints(notches, i, geometry.pitchAngle, height, geometry.spanLength);
        // Unlike the holes above, a notch that merely touches an end of the range does not count.
        if (x < n.end && n.start < y)
            return true;
    }
    return false;
}

// Gives 0 both for the first family and for one not in the order; FamilyInOrder tells the two
// apart.
int QELPUU_data::FamilyOrderPosition() const
{
    for (std::size_t i = 0; i < familyOrder.size(); ++i)
        if (familyOrder[i] == sectionFamily)
            return static_cast<int>(i);
    return 0;
}

// Takes the order from group 50 + code, then from group 6, and last from the fixed list 0 to 3.
// The filter below applies to all three, so the result can be empty or shorter than the list.
std::vector<int> QELPUU_data::OfferedFamilies(int code) const
{
    int group = 50 + code;
    if (modelFile.GetRowCount(group) < 1)
        group = 6;
    std::vector<int> order;
    const int n = modelFile.GetRowCount(group);
    if (n < 1)
        order = {0, 1, 2, 3};
    else
        for (int j = 1; j <= n; ++j)
            order.push_back(modelFile.GetLineInt(group, j));
    std::vector<int> offered;
    for (int family : order) {
        // Drops numbers outside 0 to 6 and repeats, keeping the first place: 3, 1, 3, 9 becomes 3,
        // 1 before the library check.
        if (family < 0 || family > 6 || std::find(offered.begin(), offered.end(), family) != offered.end())
            continue;
        // A slab or glued family needs the rows of its library file.
        const SectionLibrary* library = family >= 2 ? sectionfamily::Library(*this, family) : nullptr;
        // Families 0 and 1 have no library pointer here and pass without this test.
        if (library && !(library->fileFlag == 1 && library->rowCount > 0))
            continue;
        offered.push_back(family);
    }
    return offered;
}

bool QELPUU_data::FamilyInOrder(int family) const
{
    for (int f : familyOrder)
        if (f == family)
            return true;
    return false;
}

// Any negative number stands for the current family; other numbers come back unchecked.
int QELPUU_data::FamilyOrCurrent(int family) const
{
    return family < 0 ? sectionFamily : family;
}
