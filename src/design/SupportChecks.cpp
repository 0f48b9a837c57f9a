#include "SupportChecks.h"

#include "BearingSheet.h"
#include "CombinationResults.h"
#include "ConnectorVektori.h"
#include "FireFactors.h"
#include "HangerCapacity.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "SupportContact.h"
#include "ValueRanges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace sectionfamily;

// The project's bearing results keep the bearing rows as they are written here.
static_assert(BearingReal::Utilisation == BearingRowReal::Utilisation &&
              BearingReal::Capacity == BearingRowReal::Capacity && BearingReal::Required == BearingRowReal::Required);

namespace {

constexpr double Pi = 3.14159265358979323846;
// A support this close to a member end is where a hanger at that end sits [mm].
constexpr double HangerEndTolerance = 1.0;
// Dimensions of a hanger's fit range are compared with this allowance [mm].
constexpr double FitAllowance = 0.01;
// The shortest bearing length of the slab and glued families [mm]: their
// required length is the one their bearing check needs, never below this.
constexpr double SlabBearingLength = 45.0;
// The project data holds no bearing-variant switch; the checks take 1, so
// that members below structure type 4 take variant A, the lower capacity.
constexpr int BearingVariantSwitch = 1;

// Where a support stands, as the bearing sheet reads it for any part of the
// support that the member bears on (SupportContact): fixed for the support.
struct SupportPlace {
    double x = 0.0;
    double span = 0.0;  // the member's length [mm]
    // The nearest face of another support before it and after it, and
    // that support's width (none: infinitely far).
    RakenneVektori::SupportFaces faces;
    double toLoad = 0.0;    // distance to the nearest load [mm]
    double endReach = 0.0;  // setting 601 [mm]
};

struct Support {
    int row = -1;         // row of the geometry table
    int number = 0;       // 1-based
    double x = 0.0;
    double width = 0.0;
    bool stiffened = false;
    int library = 0;  // the hanger library that serves it
    SupportPlace place;
    std::vector<NotchSpan> notches;  // where the member's rectangular notches reach

    // What the member bears on where the support is L long.
    SupportContact ContactAt(double L) const { return ContactOverSupport(x, L, notches); }
    // A joist hanger's seat a long: the member bears over all of it.
    SupportContact SeatOf(double a) const { return {a, x - a / 2.0, x + a / 2.0, true}; }
    // The shortest whole millimetre from which every longer support up to
    // `longest` bears on the same part as it: the length that covers every
    // notch such a support reaches; infinite where none reaches a notch.
    double SameFrom(double longest) const
    {
        double reach = -1.0;
        for (const NotchSpan& n : notches)
            if (std::min(n.to, x + longest / 2.0) - std::max(n.from, x - longest / 2.0) > 0.0)
                reach = std::max({reach, x - n.from, n.to - x});
        return reach >= 0.0 ? std::ceil(2.0 * reach) : HUGE_VAL;
    }
};

std::vector<Support> Supports(QELPUU_data& p)
{
    std::vector<Support> out;
    const RakenneVektori& g = p.geometry;
    const std::vector<NotchSpan> notches = p.BearingNotchSpans();
    const double endReach = SettingValue(p.settings, setting::EndSupportDistance);
    for (int r = 0; r < g.rowCount; ++r) {
        if (g.GetInt(r, GeometryInt::Type) != RakenneVektori::Support)
            continue;
        Support s;
        s.row = r;
        s.number = static_cast<int>(out.size()) + 1;
        s.x = g.GetReal(r, GeometryReal::X);
        s.width = g.GetReal(r, GeometryReal::Width);
        s.stiffened = g.GetReal(r, GeometryReal::Stiffener) > 0.0;
        s.library = ConnectorVektori::ServingLibrary(g.GetReal(r, GeometryReal::Connector), p.connectorLibraries);
        s.notches = notches;
        SupportPlace& at = s.place;
        at.x = s.x;
        at.span = g.spanLength;
        at.faces = g.NearestSupportFaces(s.x, r);
        at.toLoad = p.DistanceToLoad(s.x);
        at.endReach = endReach;
        out.push_back(s);
    }
    return out;
}

struct SectionKey {
    double B = 0.0, H = 0.0;
    int plies = 1;
    int family = 1;
    double t[3] = {};  // slab part thicknesses
    double web = 0.0;  // slabs: width of the designed rib, the part that bears
    // Glued sections: one flange piece's and one web's width, the top and
    // the bottom flange's height.
    double flangeWidth = 0.0, webWidth = 0.0, topFlange = 0.0, bottomFlange = 0.0;
};

SectionKey KeyOf(QELPUU_data& p)
{
    SectionKey k;
    k.family = p.sectionFamily;
    if (p.StructureTypeCode() == 6) {
        p.CurrentSectionDimensions(nullptr, &k.B, &k.H, &k.plies, 1, -1.0, 0);
        k.family = Rectangle;
    } else if (IsSlab(k.family)) {
        const LaattaPalkkiVektori& slabs =
            k.family == Ribbed ? p.ribbedSlabs : (k.family == Boxed ? p.boxedSlabs : p.semiBoxedSlabs);
        slabs.GetDimensions(-1, &k.B, &k.web, nullptr, &k.t[0], &k.t[1], &k.t[2]);
        k.H = k.t[0] + k.t[1] + k.t[2];
        k.plies = 1;
    } else {
        int ints[10] = {};
        double reals[25] = {};
        p.GetCurrentSectionRow(ints, reals);
        k.B = reals[0];
        k.H = reals[1];
        k.plies = IsGlued(k.family) ? 1 : ints[0];
        if (IsGlued(k.family)) {
            k.flangeWidth = reals[GluedReal::FlangeWidth];
            k.webWidth = reals[GluedReal::WebWidth];
            k.topFlange = reals[GluedReal::TopFlangeHeight];
            k.bottomFlange = reals[GluedReal::BottomFlangeHeight];
        }
    }
    return k;
}

// The place of fc,90 in a part's values.
constexpr int Fc90Element = partmaterial::Element(partmaterial::Fc90);

// The design strengths of combination k: the eleven material values for
// rectangles, the three parts' values for the slab and glued families.
struct Strengths {
    double values[11] = {};
    double parts[3][30] = {};
    double fc90d = 0.0;  // of the member, or of part 2
};

Strengths StrengthsFor(QELPUU_data& p, int family, int k)
{
    Strengths s;
    if (family == Rectangle) {
        p.DesignStrengthForCase(k, -1, s.values, 1);
        s.fc90d = s.values[ChFc90k - 1];
    } else if (IsSlab(family) || IsGlued(family)) {
        const int parts = IsGlued(family) || family == Boxed || family == SemiBoxed ? 3 : 2;
        for (int part = 1; part <= 3; ++part) {
            std::fill(s.parts[part - 1], s.parts[part - 1] + 30, 1.0);
            if (part > parts)
                continue;
            if (IsSlab(family))
                p.SlabPartValues(part, 1.0, k, -1, s.parts[part - 1], 1);
            else
                p.GluedPartValues(part, 1.0, k, -1, s.parts[part - 1], 1);
        }
        s.fc90d = s.parts[1][Fc90Element];
    }
    // In fire the bearing strength is f20 = kfi fc,90,k (EN 1995-1-2 2.3).
    const double fire = FireMaterialFactorsOf(p).bearing;
    s.values[ChFc90k - 1] *= fire;
    for (auto& part : s.parts)
        part[Fc90Element] *= fire;
    s.fc90d *= fire;
    return s;
}

double ShortestJoistLength(QELPUU_data& p, bool end)
{
    const double v = p.MaterialTableValue(132, end ? 3 : 7, nullptr);
    return v > 0.0 ? v : (end ? 45.0 : 89.0);
}

bool SoundFactor(double f)
{
    return std::isfinite(f) && f > 0.0;
}

// ---- Hanger candidates ------------------------------------------------

// A connector row: its name, 15 integers and 20 reals.
struct CandidateRow {
    std::string name;
    std::array<int, 15> ints{};
    std::array<double, 20> reals{};
};

CandidateRow RowOf(const Qelvektori& t, int r)
{
    CandidateRow c;
    const char* text = t.GetText(r, ConnectorText::Name);
    c.name = text ? text : "";
    for (int i = 0; i < 15; ++i)
        c.ints[static_cast<std::size_t>(i)] = t.GetInt(r, i);
    for (int i = 0; i < 20; ++i)
        c.reals[static_cast<std::size_t>(i)] = t.GetReal(r, i);
    return c;
}

void Append(ConnectorVektori& table, const CandidateRow& c)
{
    const char* texts[] = {c.name.c_str()};
    table.AddRow(texts, c.reals, c.ints);
}

struct FitContext {
    int family = 1;
    int plies = 1;
    double B = 0.0, H = 0.0;
    bool end = false;       // end support for the hanger's end/intermediate rule
    bool startEnd = false;  // the support at the member's start
    bool farEnd = false;    // the support at the member's far end
    double pitch = 0.0;
};

bool Fits(const CandidateRow& c, const FitContext& f)
{
    const auto& i = c.ints;
    const auto& r = c.reals;
    if (i[0] > 0 && i[0] != f.family + 1)
        return false;
    if (i[2] > 0 && i[2] != f.plies)
        return false;
    if ((i[1] == 1 && !f.end) || (i[1] == 2 && f.end))
        return false;
    // A hanger the user made (automation) carries capacities and a seat but
    // no size or angle ranges: it is not measured against ranges it does not
    // have, so that a rebuild keeps the user's choice.
    if (i[ConnectorInt::Origin] < 0)
        return true;
    if (f.B < r[0] - FitAllowance || f.B > r[1] + FitAllowance)
        return false;
    if (f.H < r[2] - FitAllowance || f.H > r[3] + FitAllowance)
        return false;
    const double lo = std::min(r[4], r[5]), hi = std::max(r[4], r[5]);
    auto inside = [&](double a) { return a >= lo && a <= hi; };
    if (f.startEnd && !inside(f.pitch))
        return false;
    if (f.farEnd && !inside(-f.pitch) && !(inside(f.pitch) && i[1] == 0))
        return false;
    return true;
}

bool SameChoice(const CandidateRow& now, const CandidateRow& before)
{
    if (before.ints[ConnectorInt::Origin] < 0) {
        for (int k : {3, 9, 10})
            if (now.ints[static_cast<std::size_t>(k)] != before.ints[static_cast<std::size_t>(k)])
                return false;
        for (int k : {8, 9, 10})
            if (now.reals[static_cast<std::size_t>(k)] != before.reals[static_cast<std::size_t>(k)])
                return false;
        return true;
    }
    for (int k = 0; k < 15; ++k)
        if (k != ConnectorInt::Selected && now.ints[static_cast<std::size_t>(k)] != before.ints[static_cast<std::size_t>(k)])
            return false;
    return true;
}

void RebuildCandidates(QELPUU_data& p, const std::vector<Support>& supports, const SectionKey& key)
{
    ConnectorVektori& table = p.connectors;
    std::vector<CandidateRow> previous;
    for (int r = 0; r < table.rowCount; ++r)
        previous.push_back(RowOf(table, r));
    table.Clear();
    const double L = p.geometry.spanLength;
    for (const Support& s : supports) {
        if (s.width > 0.0)
            continue;
        FitContext f;
        f.family = key.family;
        f.plies = key.plies;
        f.B = key.B;
        f.H = key.H;
        if (key.family == Rectangle) {
            double remaining = 0.0;
            p.SectionValuesAt(s.x, valuerange::SamePosition, &remaining, nullptr, nullptr, nullptr, nullptr, nullptr);
            if (remaining > 0.0)
                f.H = remaining;
        }
        f.startEnd = std::fabs(s.x) <= HangerEndTolerance;
        f.farEnd = !f.startEnd && std::fabs(s.x - L) <= HangerEndTolerance;
        f.end = f.startEnd || f.farEnd;
        f.pitch = p.geometry.pitchAngle;

        bool chosen = false;
        if (const ConnectorVektori* lib = p.connectorLibraries[static_cast<std::size_t>(s.library)].get()) {
            for (int r = 0; r < lib->rowCount; ++r) {
                CandidateRow c = RowOf(*lib, r);
                if (!Fits(c, f) || c.ints[ConnectorInt::Selected] == 0)
                    continue;
                c.ints[ConnectorInt::Support] = s.number;
                c.ints[ConnectorInt::Selected] = 0;
                for (int k = 17; k <= 19; ++k)
                    c.reals[static_cast<std::size_t>(k)] = 0.0;
                if (!chosen)
                    for (const CandidateRow& before : previous)
                        if (before.name == c.name && before.ints[ConnectorInt::Support] == s.number &&
                            before.ints[ConnectorInt::Selected] == 1 && SameChoice(c, before)) {
                            c.ints[ConnectorInt::Selected] = 1;
                            chosen = true;
                            break;
                        }
                Append(table, c);
            }
        }
        if (chosen)
            continue;
        // A chosen hanger that is no longer in the library but still fits
        // stays chosen.
        for (const CandidateRow& before : previous)
            if (before.ints[ConnectorInt::Selected] == 1 && before.ints[ConnectorInt::Support] == s.number) {
                if (Fits(before, f)) {
                    CandidateRow c = before;
                    for (int k = 17; k <= 19; ++k)
                        c.reals[static_cast<std::size_t>(k)] = 0.0;
                    Append(table, c);
                }
                break;
            }
    }
}

// Takes the candidate rows out and inserts them again, so that the table's
// order reflects the new utilisations.
void Reinsert(ConnectorVektori& table)
{
    std::vector<CandidateRow> rows;
    for (int r = 0; r < table.rowCount; ++r)
        rows.push_back(RowOf(table, r));
    table.Clear();
    for (const CandidateRow& c : rows)
        Append(table, c);
}

// ---- Per-support quantities of one combination ------------------------

struct SupportForces {
    double Fx = 0.0, Fy = 0.0, Fp = 0.0;
};

SupportForces ForcesAt(QELPUU_data& p, const Qelvektori& reactions, int i)
{
    SupportForces f;
    f.Fx = reactions.GetReal(i, ReactionReal::Fx);
    f.Fy = reactions.GetReal(i, ReactionReal::Fy);
    const double a = p.geometry.pitchAngle * Pi / 180.0;
    f.Fp = std::cos(a) * f.Fy - std::sin(a) * f.Fx;
    return f;
}

// ---- The member's bearing on a support --------------------------------

// Where the part c of a support that the member bears on lies, as the
// bearing sheet and the kind of support read it: its distance to the
// nearer member end and its clear distance to the nearest other support's
// face (the one after it of equal ones), each measured to the middle of a
// contact as long as c whose faces lie where c's do (so that less half its
// length is measured from its face), and that support's width (0 where
// there is none). The whole support lies where the support does: both are
// then measured from its centre.
struct ContactPlace {
    double toEnd = 0.0, clear = 0.0, otherWidth = 0.0;
};

ContactPlace PlaceOf(const SupportPlace& s, const SupportContact& c)
{
    ContactPlace q;
    const double half = c.length / 2.0;
    q.toEnd = std::min(c.from, s.span - c.to) + half;
    const double before = c.from - s.faces.before, after = s.faces.after - c.to;
    if (std::isfinite(after) && after <= before)
        q.clear = after + half, q.otherWidth = s.faces.afterWidth;
    else if (std::isfinite(before))
        q.clear = before + half, q.otherWidth = s.faces.beforeWidth;
    return q;
}

// Whether a support counts as an end support where the member bears on c:
// its face within setting 601 of the member's end. A support near the end
// becomes one as it grows longer; every check and every length searched
// takes the kind of the length it speaks of.
bool EndAt(const SupportPlace& s, const SupportContact& c)
{
    return PlaceOf(s, c).toEnd <= c.length / 2.0 + s.endReach;
}

// The lengths the bearing sheet reads where the member bears on c: its
// contact length, the clear distance from its face to the next support's
// face, the distance to the nearest load, the distance toward the member's
// end (less half the contact length: from its face) and the next support's
// width.
BearingLengths LengthsAt(const SupportPlace& s, const SupportContact& c)
{
    const ContactPlace q = PlaceOf(s, c);
    BearingLengths l;
    l.L = c.length;
    l.L1 = q.clear - c.length / 2.0;
    l.L2 = s.toLoad;
    l.L3 = q.toEnd;
    l.L4 = q.otherWidth;
    return l;
}

// Whether a rectangular member bears at all: a width and a strength
// perpendicular to the grain (a width or a design factor of 0 leaves none).
bool RectangleBears(const SectionKey& key, const Strengths& st)
{
    return key.B * st.fc90d > 0.0 && st.fc90d > 0.01;
}

// A rectangular member's bearing: kc,90 of the bearing sheet and the
// capacity kc,90 x L x B x fc,90,d [N].
struct RectangleBearing {
    double kc90 = 0.0;
    double capacity = 0.0;
};

// The bearing over the contact c under the reaction Fp; extra: the sheet's
// extra answers (four reals), or null.
RectangleBearing RectangleBearingAt(QELPUU_data& p, const SectionKey& key, const Strengths& st, double Fp,
                                    const SupportPlace& s, const SupportContact& c, double* extra)
{
    RectangleBearing b;
    b.kc90 = BearingCheckPlain(p, BearingFactorAnswer, st.values, key.B, key.H, key.plies, Fp, EndAt(s, c) ? 0 : 1,
                               LengthsAt(s, c), 0, extra);
    b.capacity = b.kc90 * c.length * key.B * st.fc90d;
    return b;
}

// A slab or glued member's bearing capacity over the contact c [N]: the
// bearing sheet's answer for its kind of support (a slab strip bears on its
// rib, a glued section on its bottom face), or the bearing width's strength
// over the contact length where the sheet gives none.
double PlateCapacityAt(QELPUU_data& p, const SectionKey& key, const Strengths& st, double Fp, const SupportPlace& s,
                       const SupportContact& c)
{
    const int kinds[4] = {key.family, p.SectionClass(key.family, 1), p.SectionClass(key.family, 2),
                          p.SectionClass(key.family, 3)};
    double record[15] = {};
    record[0] = key.B;
    if (IsSlab(key.family)) {
        record[1] = key.t[0];
        record[2] = key.t[1];
        record[3] = key.t[2];
        record[6] = key.web;
    } else {
        record[1] = key.H;
        record[2] = key.flangeWidth;
        record[3] = key.webWidth;
        record[4] = key.topFlange;
        record[5] = key.bottomFlange;
    }
    for (int part = 0; part < 3; ++part)
        record[11 + part] = st.parts[part][Fc90Element];
    record[14] = Fp;
    double result[3] = {};
    const BearingLengths l = LengthsAt(s, c);
    if (IsSlab(key.family))
        BearingCheckPlates(p, BearingCapacityAnswer, kinds, record, l, result);
    else
        BearingCheckMaxi(p, BearingCapacityAnswer, kinds, record, l, result);
    return result[0] <= 0.0 ? BearingWidth(record) * c.length * st.fc90d : result[0];
}

// The bearing of a member other than an I-joist over the contact c of
// support s in one combination, under the reaction Fp: whether it bears at
// all (a rectangle: a width and a strength perpendicular to the grain; the
// others: a capacity) and its capacity [N]; a rectangle's also kc,90 and, in
// extra (four reals, or null), the sheet's extra answers. The bearing check,
// the lengths searched and a hanger's seat take this one function.
struct MemberBearing {
    bool bears = false;
    double capacity = 0.0;
    double kc90 = 0.0;
};

MemberBearing MemberBearingAt(QELPUU_data& p, const SectionKey& key, const Strengths& st, double Fp,
                              const SupportPlace& s, const SupportContact& c, double* extra)
{
    MemberBearing b;
    if (key.family == Rectangle) {
        if (RectangleBears(key, st)) {
            const RectangleBearing r = RectangleBearingAt(p, key, st, Fp, s, c, extra);
            b = {true, r.capacity, r.kc90};
        }
        return b;
    }
    b.capacity = PlateCapacityAt(p, key, st, Fp, s, c);
    b.bears = b.capacity > 0.0;
    return b;
}

// The bearing utilisation of the reaction F on the capacity C [%]: 999
// without capacity, never below 0. A support passes its bearing check where
// it is at most 100 %; the lengths searched carry by the same test.
double BearingUtilisation(double F, double C)
{
    const double U = C > 0.0 ? 100.0 * F / C : SupportNoCapacity;
    return U < 0.0 ? 0.0 : U;
}

bool Carries(double F, double C)
{
    return BearingUtilisation(F, C) <= 100.0;
}

// An I-joist over the contact c by its rule, as the support's kind there
// takes it: the rule's shortest length and the design capacities of
// variants A and B [N] (combination k).
struct JoistBearing {
    bool end = false;
    double shortest = 0.0;
    double capacity[2] = {};
};

// The design capacities of an I-joist at a support (variants A and B).
void JoistCapacity(QELPUU_data& p, int k, bool end, int mode, double input, double out[2])
{
    const double in[2] = {mode == HangerCapacityMode ? input : 0.0, mode == HangerLengthMode ? input : 0.0};
    out[0] = out[1] = 0.0;
    HangerCapacity(p, in, out, k, end ? HangerEndSupport : HangerIntermediateSupport, mode, nullptr, nullptr);
}

JoistBearing JoistBearingAt(QELPUU_data& p, int k, const SupportPlace& s, const SupportContact& c)
{
    JoistBearing b;
    b.end = EndAt(s, c);
    b.shortest = ShortestJoistLength(p, b.end);
    JoistCapacity(p, k, b.end, HangerCapacityMode, c.length, b.capacity);
    return b;
}

// What the joist's bearing check takes the joist to carry over L (variant
// z) [N]: nothing below the rule's shortest length, nor where either
// variant has no capacity.
double JoistCarried(const JoistBearing& b, double L, int z)
{
    return L >= b.shortest && b.capacity[0] > 0.0 && b.capacity[1] > 0.0 ? b.capacity[z] : 0.0;
}

// What a support needs (one variant): the runs of whole-millimetre bearing
// lengths from the shortest the program takes to the longest that carry the
// reaction of every ultimate combination, shortest first; where none
// carries, the length that carries the most (the shortest such), the
// reaction of the combination that falls furthest short there and what the
// length carries in it.
struct Requirement {
    std::vector<SupportLengthRun> runs;
    double length = 0.0;     // the first run's shortest length, or the length that carries the most
    double uncarried = 0.0;  // above 0: the reaction no length carries [N]
    double most = 0.0;       // then: what `length` carries [N]
};

// How far a length falls short of an uncarried reaction: the reaction over
// what it carries, infinite where it carries nothing.
double Shortfall(double uncarried, double most)
{
    return most > 0.0 ? uncarried / most : HUGE_VAL;
}

// Where no length carries every reaction: r names the length L that carries
// the most, with the reaction of the loaded combination that falls furthest
// short there and what L carries in it (capacityAt(k, L) [N]).
template <typename CapacityAt>
void NameUncarried(Requirement& r, double L, const std::vector<std::size_t>& loaded, const std::vector<double>& F,
                   CapacityAt&& capacityAt)
{
    r.length = L;
    double worst = -1.0;
    for (std::size_t k : loaded) {
        const double C = L > 0.0 ? capacityAt(k, L) : 0.0;
        const double most = C > 0.0 ? C : 0.0;
        const double shortfall = Shortfall(F[k], most);
        if (shortfall > worst || (shortfall == worst && F[k] > r.uncarried)) {
            worst = shortfall;
            r.uncarried = F[k];
            r.most = most;
        }
    }
}

// The combinations that press on a support (F[k] > 0).
std::vector<std::size_t> Loaded(const std::vector<double>& F)
{
    std::vector<std::size_t> loaded;
    for (std::size_t k = 0; k < F.size(); ++k)
        if (F[k] > 0.0)
            loaded.push_back(k);
    return loaded;
}

// The least share s(k, L) that length L carries of the reaction of any of
// the loaded combinations.
template <typename ShareOf>
double LeastShare(const std::vector<std::size_t>& loaded, double L, ShareOf&& share)
{
    double s = HUGE_VAL;
    for (std::size_t k : loaded)
        s = std::min(s, share(k, L));
    return s;
}

// The shortest length from..to (whole millimetres) over which carries(L)
// holds, where it holds from some length on; 0 when it does not hold at to.
// guess: where it is expected to begin (not a number: nowhere known).
template <typename Holds>
double FirstFrom(double from, double to, double guess, Holds&& carries)
{
    if (from > to || !carries(to))
        return 0.0;
    double bad = from - 1.0, good = to;
    if (std::isfinite(guess)) {
        const double g = std::clamp(std::ceil(guess), from, to);
        if (carries(g)) {
            good = g;
            if (g == from || !carries(g - 1.0))
                return g;
            good = g - 1.0;
        } else {
            bad = g;
            if (g + 1.0 <= to && carries(g + 1.0))
                return g + 1.0;
            bad = std::min(g + 1.0, to - 1.0);
        }
    }
    while (good - bad > 1.0) {
        const double m = std::floor((bad + good) / 2.0);
        (carries(m) ? good : bad) = m;
    }
    return good;
}

// The whole-millimetre lengths lo..hi of a support that carry its
// reactions, searched by a bound: capacity(k, L) is what a support L long,
// bearing over its whole length, carries in combination k [N], F[k] the
// reaction there (the combinations with F[k] > 0 count).
//
// The bound holds for the bearing rules the program ships
// (BearingRulesKnownToBound): the capacity per millimetre of bearing length
// never grows as the length grows (the spread beyond the contact is
// bounded, EN 1995-1-1 6.1.5(1), and kc,90 only falls as the length grows,
// 6.1.5(4)), nor as the room beside the support, toward the member's end
// and the next support, shrinks, which it does only as the support grows.
// The capacity itself may fall as the length grows: kc,90 = 1.75 of glued
// laminated timber holds only up to 400 mm, and 1.5 or 1.75 only while the
// clear distance l1 to the next support is at least 2h. So with s(L) =
// C(L) / F the share of the reaction that L carries:
// - a length a tells that no length from a up to a x s_max / s(a) carries
//   a share above s_max (C(L) <= L C(a) / a): with s_max = 1, that every
//   length up to a / s(a) fails where a does;
// - a length b tells that every length from l to b carries where
//   l s(b) / b >= 1 (C(L) >= L C(b) / b).
// Lengths are taken to carry only where that shows it; the shortest
// length and the longest of each run are each evaluated themselves.
template <typename CapacityOf>
class CarryingLengths {
public:
    // lead[k]: how hard combination k is expected to press on the bearing
    // (its reaction over its strength); the hardest leads the search.
    CarryingLengths(CapacityOf& capacity, const std::vector<double>& F, const std::vector<double>& lead)
        : capacity_(capacity), F_(F), lead_(lead)
    {
    }

    // Every run of lengths lo..hi that carries every reaction; where none
    // does, the length lo..hi that carries the most.
    Requirement Find(double lo, double hi)
    {
        Requirement r;
        lo = std::max(1.0, std::ceil(lo));
        hi = std::floor(std::max(hi, 0.0));
        const std::vector<std::size_t> loaded = Loaded(F_);
        if (loaded.empty()) {
            // Nothing presses on the support: every length carries.
            r.length = std::min(lo, hi);
            if (lo <= hi)
                r.runs.push_back({lo, hi});
            return r;
        }
        if (lo <= hi) {
            // The combination expected to press hardest leads; where the
            // others are not shown to carry every length of a run found
            // with it, they join.
            std::size_t lead = loaded.front();
            for (std::size_t k : loaded)
                if (lead_[k] > lead_[lead])
                    lead = k;
            set_ = {lead};
            double a = lo;
            while (a <= hi) {
                const double first = First(a, hi);
                if (first <= 0.0)
                    break;
                const double last = Last(first, hi);
                std::size_t joins = F_.size();
                for (std::size_t k : loaded)
                    if (std::find(set_.begin(), set_.end(), k) == set_.end() && !CarriesThrough(k, first, last)) {
                        joins = k;
                        break;
                    }
                if (joins != F_.size()) {
                    // Every length below first fails for the combinations
                    // searched with so far, and so for the larger set.
                    set_.push_back(joins);
                    shares_.clear();
                    a = first;
                    continue;
                }
                // A run that Last could not show to end where it did goes
                // on.
                if (!r.runs.empty() && r.runs.back().to + 1.0 == first)
                    r.runs.back().to = last;
                else
                    r.runs.push_back({first, last});
                a = last + 1.0;
            }
        }
        if (!r.runs.empty())
            r.length = r.runs.front().from;
        else
            Most(lo, hi, loaded, r);
        return r;
    }

private:
    // A rough cap on the lengths tried to find where one run ends, never
    // reached by a capacity as the bearing checks give it; a run is then
    // taken to end where it has been shown to carry, and the search goes on
    // after it.
    static constexpr int TryLimit = 200;

    struct Point {
        double share = 0.0;  // the least share of the set's combinations
        bool carries = false;
    };

    // What L carries in combination k, each worked out once.
    double CapacityAt(std::size_t k, double L)
    {
        const auto key = std::make_pair(k, L);
        auto found = capacities_.find(key);
        if (found == capacities_.end())
            found = capacities_.emplace(key, capacity_(k, L)).first;
        return found->second;
    }
    // The share of the reaction that L carries (0 for a capacity that is
    // not a number).
    double Share(std::size_t k, double L)
    {
        const double share = CapacityAt(k, L) / F_[k];
        return std::isnan(share) ? 0.0 : share;
    }
    bool Carries(std::size_t k, double L) { return ::Carries(F_[k], CapacityAt(k, L)); }
    // Whether combination k is shown to carry every length first..last: it
    // carries at both, and last shows the lengths between to carry
    // (C(L) >= L C(last) / last).
    bool CarriesThrough(std::size_t k, double first, double last)
    {
        return Carries(k, first) && Carries(k, last) &&
               (last <= first + 1.0 || (first + 1.0) * Share(k, last) / last >= 1.0);
    }

    // The set's combinations at L.
    const Point& At(double L)
    {
        auto found = shares_.find(L);
        if (found != shares_.end())
            return found->second;
        Point point{HUGE_VAL, true};
        for (std::size_t k : set_) {
            point.share = std::min(point.share, Share(k, L));
            point.carries = point.carries && Carries(k, L);
        }
        return shares_.emplace(L, point).first->second;
    }

    // The shortest length a..hi that carries; 0 when none does.
    double First(double a, double hi)
    {
        while (a <= hi) {
            const Point& at = At(a);
            if (at.carries)
                return a;
            // Nothing carried per millimetre here: no longer length carries.
            if (!(at.share > 0.0))
                return 0.0;
            const double below = a / at.share;
            a = std::max(a + 1.0, std::ceil(below * (1.0 - 1e-9)));
        }
        return 0.0;
    }

    // The longest length up to which every length from first (which
    // carries) carries, at most hi; where it is below hi, the length after
    // it fails.
    double Last(double first, double hi)
    {
        double a = first;          // every length first..a carries
        double fails = hi + 1.0;   // a length known to fail (hi + 1: none)
        double beyond = hi + 1.0;  // carries, though a..it is not shown to (hi + 1: none)
        for (int tries = 0; tries < TryLimit; ++tries) {
            if (a >= hi)
                return hi;
            if (a + 1.0 >= fails)
                return a;
            const double upper = std::max(a + 1.0, std::min({fails - 1.0, beyond - 1.0, hi}));
            double b = upper;
            // The longest length that the share, straight between a and
            // another length that carries, would show to carry.
            if (const double other = ModelPoint(a); other > 0.0) {
                const double sa = At(a).share, so = At(other).share;
                const double slope = (so - sa) / (other - a), base = sa - slope * a;
                const double n = a + 1.0, room = 1.0 - n * slope;
                if (room > 0.0) {
                    const double reach = std::floor(n * base / room * (1.0 - 1e-6));
                    if (std::isfinite(reach))
                        b = std::clamp(reach, a + 1.0, upper);
                }
            }
            // Halving toward a length that fails, or that carries without
            // being shown to from a.
            for (double bound : {fails, beyond})
                if (bound <= hi)
                    b = std::min(b, std::max(a + 1.0, std::floor((a + bound) / 2.0)));
            const Point& at = At(b);
            if (at.carries && (a + 1.0) * at.share / b >= 1.0) {
                a = b;
                beyond = hi + 1.0;
            } else if (!at.carries) {
                fails = b;
            } else {
                beyond = b;
            }
        }
        return a;
    }

    // The length to draw the share's straight line to from a: the
    // shortest worked out above a that carries, else the longest below.
    double ModelPoint(double a) const
    {
        double above = 0.0, below = 0.0;
        for (const auto& [L, point] : shares_) {
            if (!point.carries)
                continue;
            if (L > a && (above == 0.0 || L < above))
                above = L;
            if (L < a && L > below)
                below = L;
        }
        return above > 0.0 ? above : below;
    }

    // Where no length lo..hi carries every reaction: the length whose least
    // share over the loaded combinations is greatest (the shortest such),
    // with the reaction of the combination that falls furthest short there
    // and what the length carries in it. Each length a looked at rules out
    // the lengths up to a x best / s(a); where a share beats the best so
    // far, longer lengths are tried in steps that double while it grows, so
    // that the best known rises fast and the lengths ruled out reach far.
    void Most(double lo, double hi, const std::vector<std::size_t>& loaded, Requirement& r)
    {
        auto least = [&](double L) {
            return LeastShare(loaded, L, [&](std::size_t k, double at) { return Share(k, at); });
        };
        double bestLength = hi, best = hi > 0.0 ? least(hi) : 0.0;
        double a = lo;
        while (a < hi) {
            const double sa = least(a);
            if (sa > best || (sa == best && a < bestLength)) {
                best = sa;
                bestLength = a;
                for (double step = 1.0; bestLength + step < hi; step *= 2.0) {
                    const double b = bestLength + step, sb = least(b);
                    if (!(sb > best))
                        break;
                    best = sb;
                    bestLength = b;
                }
            }
            // Nothing carried per millimetre here: no longer length carries
            // anything.
            if (!(sa > 0.0))
                break;
            a = std::max(a + 1.0, std::floor(a * best / sa * (1.0 - 1e-9)) + 1.0);
        }
        // A member whose lengths carry nothing names the longest.
        if (!(best > 0.0))
            bestLength = hi;
        NameUncarried(r, bestLength, loaded, F_, [&](std::size_t k, double L) { return CapacityAt(k, L); });
    }

    CapacityOf& capacity_;
    const std::vector<double>& F_;
    const std::vector<double>& lead_;
    std::vector<std::size_t> set_;
    std::map<double, Point> shares_;  // of the set's combinations
    std::map<std::pair<std::size_t, double>, double> capacities_;
};

// The same where no bound is known: every whole millimetre lo..hi is
// checked in every combination (the combination expected to press hardest
// first, so that most lengths that fail are told by one). Where none
// carries, idle is named if no length carries anything.
template <typename CapacityOf>
Requirement EveryLength(CapacityOf& capacity, const std::vector<double>& F, const std::vector<double>& lead,
                        double lo, double hi, double idle)
{
    Requirement r;
    lo = std::max(1.0, std::ceil(lo));
    hi = std::floor(std::max(hi, 0.0));
    std::vector<std::size_t> loaded = Loaded(F);
    if (loaded.empty()) {
        // Nothing presses on the support: every length carries.
        r.length = std::min(lo, hi);
        if (lo <= hi)
            r.runs.push_back({lo, hi});
        return r;
    }
    std::stable_sort(loaded.begin(), loaded.end(), [&](std::size_t a, std::size_t b) { return lead[a] > lead[b]; });
    // What L carries in combination k, each worked out once.
    const std::size_t count = lo <= hi ? static_cast<std::size_t>(hi - lo + 1.0) : 0;
    std::vector<double> known(count * F.size(), NAN);
    auto capacityAt = [&](std::size_t k, double L) {
        if (L < lo || L > hi)
            return capacity(k, L);
        double& C = known[static_cast<std::size_t>(L - lo) * F.size() + k];
        if (std::isnan(C))
            C = capacity(k, L);
        return C;
    };
    auto share = [&](std::size_t k, double L) {
        const double s = capacityAt(k, L) / F[k];
        return std::isnan(s) ? 0.0 : s;
    };
    for (double L = lo; L <= hi; L += 1.0) {
        bool carries = true;
        for (std::size_t k : loaded)
            if (!Carries(F[k], capacityAt(k, L))) {
                carries = false;
                break;
            }
        if (!carries)
            continue;
        if (!r.runs.empty() && r.runs.back().to + 1.0 == L)
            r.runs.back().to = L;
        else
            r.runs.push_back({L, L});
    }
    if (!r.runs.empty()) {
        r.length = r.runs.front().from;
        return r;
    }
    // None carries: the length whose least share is greatest, the shortest
    // such.
    auto least = [&](double L) { return LeastShare(loaded, L, share); };
    double bestLength = hi, best = hi > 0.0 ? least(hi) : 0.0;
    for (double L = lo; L < hi; L += 1.0)
        if (const double s = least(L); s > best || (s == best && L < bestLength)) {
            best = s;
            bestLength = L;
        }
    if (!(best > 0.0))
        bestLength = idle;
    NameUncarried(r, bestLength, loaded, F, capacityAt);
    return r;
}

// A requirement searched in pieces of the lengths, shortest first: the runs
// of every piece, a run that goes on into the next piece joined to it;
// where none carries, what the piece whose named length carries the most
// names (the shorter of two that carry as much; the last where none
// carries anything).
Requirement Joined(const std::vector<Requirement>& pieces)
{
    Requirement r;
    for (const Requirement& piece : pieces)
        for (const SupportLengthRun& run : piece.runs)
            if (!r.runs.empty() && r.runs.back().to + 1.0 == run.from)
                r.runs.back().to = run.to;
            else
                r.runs.push_back(run);
    if (!r.runs.empty() || pieces.empty()) {
        r.length = r.runs.empty() ? 0.0 : r.runs.front().from;
        return r;
    }
    const Requirement* best = &pieces.back();
    double most = 0.0;  // the least share of the best's length
    for (const Requirement& piece : pieces)
        if (const double share = piece.uncarried > 0.0 ? piece.most / piece.uncarried : 0.0; share > most) {
            most = share;
            best = &piece;
        }
    return *best;
}

std::vector<int> UltimateCombinations(const QELPUU_data& p)
{
    std::vector<int> out;
    const KuormaYhdVektori& c = p.workingLoads.combinations;
    const int count = c.CountCombinations(-1);
    for (int k = 0; k < count; ++k) {
        const int header = c.HeaderRow(k);
        if (header >= 0 && c.GetInt(header, CombinationInt::DesignType) == DesignUltimate)
            out.push_back(k);
    }
    return out;
}

std::unique_ptr<Qelvektori> ReactionTable()
{
    auto t = std::make_unique<Qelvektori>(20, 20);
    t->SetColumns(0, 0, ReactionReal::Count);
    return t;
}

// One combination's reaction at a support and where to find its strengths.
struct Demand {
    SupportForces f;
    int k = 0;                  // the combination
    std::size_t strengths = 0;  // in the kept strengths
};

// The lengths lo..hi of support s in the pieces over which it bears alike:
// over its whole length (no notch covering any of it, or notches covering
// all of it) up to the shortest length at which notches cover a part of it
// and leave another, over the parts they cover from there on, as every
// longer support does (either piece may be empty). Along each piece the
// length it bears over never shrinks as the support grows.
struct Piece {
    double from = 0.0, to = 0.0;
    bool part = false;  // the member bears on part of the support
};

std::vector<Piece> PiecesOf(const Support& s, double lo, double hi)
{
    lo = std::max(1.0, std::ceil(lo));
    hi = std::floor(std::max(hi, 0.0));
    double part = hi + 1.0;
    if (!s.notches.empty())
        if (const double n = FirstFrom(lo, hi, NAN, [&](double L) { return !s.ContactAt(L).whole; }); n > 0.0)
            part = n;
    std::vector<Piece> pieces;
    if (lo < part && lo <= hi)
        pieces.push_back({lo, std::min(hi, part - 1.0), false});
    if (part <= hi)
        pieces.push_back({part, hi, true});
    return pieces;
}

// I-joists: what a support needs by the joist's rule, variants A and B.
// Each length L is checked as the joist's check takes a support L long: over
// the part it bears on, of the kind that makes. Within each piece of the
// lengths (PiecesOf) and each kind of support there (an intermediate one
// below the length at which it becomes an end support, an end support from
// there on) the length it bears over never shrinks and the capacity grows
// with it up to the rule's longest length and stays beyond it, so the
// lengths of a kind that carry run from the shortest that does to the
// longest of that kind. (By the rule's formula each variant's capacity is
// the least of terms that grow with the length, and a web measure or a
// bearing strength that would make a term fall leaves variant A none: the
// joist then carries nothing at any length.)
void JoistRequirements(QELPUU_data& p, const std::vector<Demand>& asked, const Support& s, double lo, double hi,
                       Requirement out[2])
{
    lo = std::max(1.0, std::ceil(lo));
    hi = std::floor(std::max(hi, 0.0));
    auto endAt = [&](double L) { return EndAt(s.place, s.ContactAt(L)); };
    auto carried = [&](const Demand& d, double L, int z) {
        const SupportContact c = s.ContactAt(L);
        return JoistCarried(JoistBearingAt(p, d.k, s.place, c), c.length, z);
    };
    struct Kind {
        bool end, part;
        double from, to;  // its lengths within lo..hi
    };
    std::vector<Kind> kinds;
    for (const Piece& piece : PiecesOf(s, lo, hi)) {
        // The shortest length of the piece at which the support is an end
        // support (to + 1: none).
        const double n = FirstFrom(piece.from, piece.to, NAN, endAt);
        const double endFrom = n > 0.0 ? n : piece.to + 1.0;
        if (piece.from < endFrom)
            kinds.push_back({false, piece.part, piece.from, endFrom - 1.0});
        if (endFrom <= piece.to)
            kinds.push_back({true, piece.part, endFrom, piece.to});
    }
    for (int z = 0; z < 2; ++z) {
        Requirement& r = out[z];
        double bestShare = -1.0, bestLength = hi;
        for (const Kind& kind : kinds) {
            const HangerRules rules = ProjectHangerRules(p, kind.end ? HangerEndSupport : HangerIntermediateSupport);
            // The shortest length of the kind that bears over the rule's
            // shortest length.
            const double shortest = ShortestJoistLength(p, kind.end);
            const double from =
                FirstFrom(kind.from, kind.to, NAN, [&](double L) { return s.ContactAt(L).length >= shortest; });
            if (from <= 0.0)
                continue;
            // The shortest length of the kind that carries every reaction.
            double start = from;
            for (const Demand& d : asked) {
                if (start <= 0.0)
                    break;
                if (!(d.f.Fp > 0.0))
                    continue;
                // Where the support bears over its whole length, the rule
                // tells the length the reaction needs.
                double guess[2] = {NAN, NAN};
                if (!kind.part)
                    JoistCapacity(p, d.k, kind.end, HangerLengthMode, d.f.Fp, guess);
                const double n = FirstFrom(start, kind.to, guess[z],
                                           [&](double L) { return Carries(d.f.Fp, carried(d, L, z)); });
                start = n;
            }
            if (start > 0.0) {
                if (!r.runs.empty() && r.runs.back().to + 1.0 == start)
                    r.runs.back().to = kind.to;
                else
                    r.runs.push_back({start, kind.to});
                continue;
            }
            // None of the kind carries: the most it carries is at its
            // longest length, or where it first bears over as much, or over
            // the rule's longest length where that is shorter (the capacity
            // grows no more beyond it).
            const double most = std::min(s.ContactAt(kind.to).length, rules.longest);
            const double L = FirstFrom(from, kind.to, NAN, [&](double length) {
                return std::min(s.ContactAt(length).length, rules.longest) >= most;
            });
            double share = HUGE_VAL;
            for (const Demand& d : asked)
                if (d.f.Fp > 0.0)
                    share = std::min(share, carried(d, L, z) / d.f.Fp);
            if (share > bestShare) {
                bestShare = share;
                bestLength = L;
            }
        }
        if (!r.runs.empty()) {
            r.length = r.runs.front().from;
            continue;
        }
        // No length carries: the length that carries the most, with the
        // reaction that falls furthest short there.
        if (!(bestShare > 0.0))
            bestLength = std::min(
                hi, std::floor(ProjectHangerRules(p, endAt(hi) ? HangerEndSupport : HangerIntermediateSupport).longest));
        std::vector<double> F;
        for (const Demand& d : asked)
            F.push_back(d.f.Fp);
        NameUncarried(r, bestLength, Loaded(F), F,
                      [&](std::size_t k, double L) { return carried(asked[k], L, z); });
        // Nothing presses on the support, and yet no length bears over the
        // rule's shortest length: none is named.
        if (!(r.uncarried > 0.0))
            r.length = 0.0;
    }
}

// A requirement searched up to `to` where every length from `to` to
// `longest` fares as `to` does: a run that reaches `to` goes on to
// `longest`.
void GoesOn(Requirement& r, double to, double longest)
{
    if (to < longest && !r.runs.empty() && r.runs.back().to == to)
        r.runs.back().to = longest;
}

// The required lengths table: a row per support, each variant's first run
// and, after the fixed columns, the further runs of variant A and then
// those of variant B (from, to). A first run that reaches the longest
// length keeps its end 0.
void WriteRequirements(Qelvektori& table, const std::vector<std::array<Requirement, 2>>& needs, double longest)
{
    std::size_t further = 0;
    for (const auto& need : needs)
        further = std::max(further, need[0].runs.size() + need[1].runs.size());
    const int columns = RequiredLengthReal::Count + 2 * static_cast<int>(further);
    if (table.RealCount() < columns)
        table.SetColumns(table.TextCount(), table.IntCount(), columns);
    for (const auto& need : needs) {
        std::vector<double> reals(static_cast<std::size_t>(table.RealCount()), 0.0);
        std::size_t next = RequiredLengthReal::Count;
        for (int z = 0; z < 2; ++z) {
            const Requirement& n = need[static_cast<std::size_t>(z)];
            reals[z == 0 ? RequiredLengthReal::Length : RequiredLengthReal::JoistVariantB] = n.length;
            reals[z == 0 ? RequiredLengthReal::Uncarried : RequiredLengthReal::UncarriedB] = n.uncarried;
            reals[z == 0 ? RequiredLengthReal::MostCarried : RequiredLengthReal::MostCarriedB] = n.most;
            if (n.runs.empty())
                continue;
            const double firstEnd = n.runs.front().to;
            reals[z == 0 ? RequiredLengthReal::CarriesUpTo : RequiredLengthReal::CarriesUpToB] =
                firstEnd < longest ? firstEnd : 0.0;
            reals[z == 0 ? RequiredLengthReal::FurtherRuns : RequiredLengthReal::FurtherRunsB] =
                static_cast<double>(n.runs.size() - 1);
            for (std::size_t k = 1; k < n.runs.size(); ++k) {
                reals[next++] = n.runs[k].from;
                reals[next++] = n.runs[k].to;
            }
        }
        table.AddRow(nullptr, reals, nullptr);
    }
}

} // namespace

double HangerSideUtilisation(double Fy, double Fx, double Pd, double Qd, double Rd)
{
    double U = 0.0;
    if (Fy >= 0.0 && Qd > 0.0)
        U = 100.0 * std::fabs(Fy) / Qd;
    else if (Fy < 0.0 && Pd > 0.0)
        U = 100.0 * std::fabs(Fy) / Pd;
    else if ((Fy > 0.0 && Qd <= 0.0) || (Fy < 0.0 && Pd <= 0.0))
        U = SupportNoCapacity;
    if (Rd > 0.0)
        U += 100.0 * std::fabs(Fx) / Rd;
    return U;
}

std::vector<SupportLengthRun> RequiredLengthRuns(const Qelvektori& t, int row, bool variantB)
{
    std::vector<SupportLengthRun> runs;
    if (t.GetReal(row, variantB ? RequiredLengthReal::UncarriedB : RequiredLengthReal::Uncarried) > 0.0 ||
        !(t.GetReal(row, variantB ? RequiredLengthReal::JoistVariantB : RequiredLengthReal::Length) > 0.0))
        return runs;
    runs.push_back({t.GetReal(row, variantB ? RequiredLengthReal::JoistVariantB : RequiredLengthReal::Length),
                    t.GetReal(row, variantB ? RequiredLengthReal::CarriesUpToB : RequiredLengthReal::CarriesUpTo)});
    const int further = static_cast<int>(t.GetReal(row, RequiredLengthReal::FurtherRuns));
    const int furtherB = static_cast<int>(t.GetReal(row, RequiredLengthReal::FurtherRunsB));
    const int column = RequiredLengthReal::Count + (variantB ? 2 * std::max(further, 0) : 0);
    for (int k = 0; k < (variantB ? furtherB : further); ++k)
        runs.push_back({t.GetReal(row, column + 2 * k), t.GetReal(row, column + 2 * k + 1)});
    return runs;
}

namespace {

// What the support and the bearing checks both read of one ultimate
// combination: the reactions at the supports and the design strengths.
struct CombinationValues {
    int k = 0;
    std::unique_ptr<Qelvektori> reactions;
    Strengths strengths;
};

// The support checks; with keep, the values of each combination are kept
// there for the bearing checks that follow.
void SupportChecksKeeping(QELPUU_data& p, Qelvektori& required, int rebuild, std::vector<CombinationValues>* keep)
{
    const std::vector<Support> supports = Supports(p);
    const SectionKey key = KeyOf(p);
    if (rebuild)
        RebuildCandidates(p, supports, key);
    required.Clear();
    if (required.RealCount() < RequiredLengthReal::Count)
        required.SetColumns(required.TextCount(), required.IntCount(), RequiredLengthReal::Count);
    const double systemFactor = p.materials.GetSystemFactor();
    auto ownReactions = ReactionTable();
    ConnectorVektori& candidates = p.connectors;
    // The longest bearing length the program takes: the largest support
    // length of the structure dialog, never longer than the member; and the
    // shortest.
    const double longestTaken =
        std::min(SettingValue(p.settings, setting::GreatestSupportWidth), p.geometry.spanLength);
    const double shortestTaken = SettingValue(p.settings, setting::LeastSupportWidth);
    // What each combination asks of a support's bearing, searched once
    // every combination is known: the lengths must carry them all.
    std::vector<std::vector<Demand>> demands(supports.size());
    std::deque<Strengths> kept;
    for (int k : UltimateCombinations(p)) {
        Qelvektori* reactions = ownReactions.get();
        if (keep) {
            keep->push_back({k, ReactionTable(), {}});
            reactions = keep->back().reactions.get();
        }
        CombinationSupportReactions4(p, k, -1, *reactions, 0, ReactionGlobalAxes);
        const Strengths st = StrengthsFor(p, key.family, k);
        if (keep)
            keep->back().strengths = st;
        kept.push_back(st);
        for (int i = 0; i < static_cast<int>(supports.size()) && i < reactions->rowCount; ++i) {
            const Support& s = supports[static_cast<std::size_t>(i)];
            const SupportForces f = ForcesAt(p, *reactions, i);
            demands[static_cast<std::size_t>(i)].push_back({f, k, kept.size() - 1});

            if (!rebuild)
                continue;
            // The hangers of this support.
            for (int r = 0; r < candidates.rowCount; ++r) {
                if (candidates.GetInt(r, ConnectorInt::Support) != s.number)
                    continue;
                CandidateRow c = RowOf(candidates, r);
                const double gammaM = p.materials.GetPartialFactor(101, c.ints[ConnectorInt::Type]);
                int type = 0, material = static_cast<int>(SettingValue(p.settings, setting::HangerKmodMaterial));
                if (c.ints[ConnectorInt::Filter] != 2 && key.family != IJoist) {
                    if (key.family == Rectangle)
                        type = 1, material = -1;
                    else
                        type = key.family, material = 2;
                }
                const double kmod = p.KmodForCase(k, -1, type, material);
                double Uh = SupportNoCapacity;
                if (SoundFactor(gammaM)) {
                    const double Pd = kmod * c.reals[ConnectorReal::UpliftCapacity] * 1000.0 / gammaM;
                    const double Qd = kmod * c.reals[ConnectorReal::DownwardCapacity] * 1000.0 / gammaM;
                    const double Rd = kmod * c.reals[ConnectorReal::HorizontalCapacity] * 1000.0 / gammaM;
                    Uh = HangerSideUtilisation(f.Fy, f.Fx, Pd, Qd, Rd);
                }
                // The joist seated in the hanger.
                const double a = c.reals[ConnectorReal::BearingWidth];
                double S = 0.0;
                bool joistFault = !SoundFactor(systemFactor);
                if (key.family == IJoist) {
                    if (a > 0.0) {
                        // The seat bears as a support of its length, as the
                        // bearing check of a support seated in it takes it.
                        const JoistBearing seat = JoistBearingAt(p, k, s.place, s.SeatOf(a));
                        const double* cap = seat.capacity;
                        if (cap[0] > 0.0 && cap[1] > 0.0) {
                            const bool variantB = (BearingVariantSwitch == 0 && p.StructureTypeCode() < 4) ||
                                                  s.stiffened || c.ints[ConnectorInt::Stiffener] == 1;
                            S = variantB ? cap[1] : cap[0];
                        }
                        if (cap[0] <= 0.05 && cap[1] <= 0.05)
                            S = -100.0;
                    }
                    if (!joistFault)
                        S /= systemFactor;
                } else if (a > 0.0 && !joistFault) {
                    // The seat carries what the member's own bearing check
                    // gives over the seat's length, as the bearing check of a
                    // support seated in its hanger takes it.
                    S = MemberBearingAt(p, key, st, f.Fp, s.place, s.SeatOf(a), nullptr).capacity / systemFactor;
                }
                double Uj = 0.0;
                if (joistFault && f.Fy > 0.0)
                    Uj = SupportNoCapacity;
                else if (f.Fy >= 0.0 && S > 0.0)
                    Uj = 100.0 * std::fabs(f.Fy) / S;
                else if (key.family == IJoist && S < -1.0)
                    Uj = SupportNoCapacity;
                const double U = std::max(Uh, Uj);
                c.reals[ConnectorReal::Utilisation] = std::max(c.reals[ConnectorReal::Utilisation], U);
                c.reals[ConnectorReal::HangerUtilisation] = std::max(c.reals[ConnectorReal::HangerUtilisation], Uh);
                c.reals[ConnectorReal::SeatUtilisation] = std::max(c.reals[ConnectorReal::SeatUtilisation], Uj);
                candidates.SetRow(r, nullptr, c.reals, nullptr);
            }
        }
    }
    // The lengths that carry every combination's reaction at a support:
    // searched from the shortest length the program takes (the slab and
    // glued families: never below 45 mm), by the bound of the bearing rules
    // where it is known, else at every length.
    const double longest = std::floor(std::max(longestTaken, 0.0));
    const bool bounded = key.family != IJoist && BearingRulesKnownToBound(p, key.family);
    std::vector<std::array<Requirement, 2>> needs;
    for (std::size_t i = 0; i < demands.size(); ++i) {
        const std::vector<Demand>& asked = demands[i];
        if (asked.empty())
            continue;
        const Support& s = supports[i];
        std::array<Requirement, 2>& need = needs.emplace_back();
        // Every length from `same` on bears on the same part of the support
        // (the notches it reaches) and so fares as `same` does: the search
        // ends there.
        auto searchTo = [&](double lo) {
            return std::min(longest, std::max({1.0, std::ceil(lo), s.SameFrom(longest)}));
        };
        if (key.family == IJoist) {
            const double to = searchTo(shortestTaken);
            JoistRequirements(p, asked, s, shortestTaken, to, need.data());
            for (Requirement& r : need)
                GoesOn(r, to, longest);
            continue;
        }
        std::vector<double> F, lead;
        for (const Demand& d : asked) {
            F.push_back(d.f.Fp);
            const double strength = kept[d.strengths].fc90d;
            lead.push_back(strength > 0.0 ? d.f.Fp / strength : HUGE_VAL);
        }
        // What a support L long carries in a combination: the bearing
        // check's capacity over the part of it the member bears on.
        auto capacity = [&](std::size_t c, double L) {
            const Demand& d = asked[c];
            return MemberBearingAt(p, key, kept[d.strengths], d.f.Fp, s.place, s.ContactAt(L), nullptr).capacity;
        };
        const double from = key.family == Rectangle ? shortestTaken : std::max(shortestTaken, SlabBearingLength);
        // Where the shortest lies beyond the longest, every length the
        // program takes is looked at.
        const double lo = std::ceil(from) <= longest ? from : shortestTaken;
        const double to = searchTo(lo);
        const double last = std::floor(std::max(to, 0.0));
        // The bound holds over the lengths at which the member bears on the
        // whole support. On a part of it the sheet reads the part's length
        // and place to a tenth of a millimetre each, which no bound follows:
        // there, as under rules of no known bound, every length is checked.
        std::vector<Requirement> pieces;
        for (const Piece& piece : PiecesOf(s, lo, to)) {
            if (bounded && !piece.part) {
                CarryingLengths<decltype(capacity)> lengths(capacity, F, lead);
                pieces.push_back(lengths.Find(piece.from, piece.to));
            } else {
                pieces.push_back(EveryLength(capacity, F, lead, piece.from, piece.to, last));
            }
        }
        if (pieces.empty())
            pieces.push_back(EveryLength(capacity, F, lead, lo, to, last));
        need[0] = Joined(pieces);
        GoesOn(need[0], to, longest);
    }
    WriteRequirements(required, needs, longest);
    if (rebuild)
        Reinsert(candidates);
}

// The bearing checks; with kept, the values of the combinations are taken
// from there when they are those of the same combinations.
void BearingChecksWith(QELPUU_data& p, Qelvektori& bearings, const std::vector<CombinationValues>* kept)
{
    const std::vector<Support> supports = Supports(p);
    const SectionKey key = KeyOf(p);
    const double P209 = SettingValue(p.settings, setting::HangerSeatAsBearing);
    const double systemFactor = p.materials.GetSystemFactor();

    // What the member bears on at every support, fixed for the call: the
    // part of the support its notches cover, or the whole support, or the
    // seat of the hanger it sits in.
    std::vector<SupportContact> bearing(supports.size());
    std::vector<bool> seated(supports.size(), false);
    for (std::size_t i = 0; i < supports.size(); ++i) {
        const Support& s = supports[i];
        SupportContact c = s.ContactAt(s.width);
        if (c.length <= 0.0 && P209 == 1.0) {
            const int chosen = p.connectors.SelectedForSupport(s.number);
            if (chosen >= 0) {
                c = s.SeatOf(p.connectors.GetReal(chosen, ConnectorReal::BearingWidth));
                seated[i] = true;
            }
        }
        if (!(c.length > 0.0))
            c = s.SeatOf(0.0);
        bearing[i] = c;
    }

    bearings.Clear();
    p.bearingResults.Clear();
    auto ownReactions = ReactionTable();
    const std::vector<int> combinations = UltimateCombinations(p);
    bool useKept = kept && kept->size() == combinations.size();
    for (std::size_t n = 0; useKept && n < combinations.size(); ++n)
        useKept = (*kept)[n].k == combinations[n];
    for (std::size_t n = 0; n < combinations.size(); ++n) {
        const int k = combinations[n];
        Strengths fresh;
        if (!useKept) {
            CombinationSupportReactions4(p, k, -1, *ownReactions, 0, ReactionGlobalAxes);
            fresh = StrengthsFor(p, key.family, k);
        }
        const Qelvektori* reactions = useKept ? (*kept)[n].reactions.get() : ownReactions.get();
        const Strengths& st = useKept ? (*kept)[n].strengths : fresh;
        for (int i = 0; i < static_cast<int>(supports.size()) && i < reactions->rowCount; ++i) {
            const Support& s = supports[static_cast<std::size_t>(i)];
            const SupportForces f = ForcesAt(p, *reactions, i);
            const SupportContact& contact = bearing[static_cast<std::size_t>(i)];
            const double Lb = contact.length;
            const bool inHanger = seated[static_cast<std::size_t>(i)];
            // A system factor of 0 or less read from data is a data fault:
            // the capacity of a hanger-seated support is then missing.
            const bool sound = !inHanger || SoundFactor(systemFactor);
            auto utilisation = [&](double C) { return BearingUtilisation(f.Fp, C); };
            double reals[BearingRowReal::Count] = {};
            bool write = false;
            if (key.family == IJoist) {
                int v = BearingVariantSwitch;
                if (p.StructureTypeCode() > 3)
                    v = s.stiffened ? 0 : 1;
                const JoistBearing b = JoistBearingAt(p, k, s.place, contact);
                const double shortest = b.shortest;
                const double* cap = b.capacity;
                if (cap[0] > 0.0 && cap[1] > 0.0) {
                    double C = v == 0 ? cap[1] : cap[0];
                    if (inHanger)
                        C = sound ? C / systemFactor : 0.0;
                    double U = utilisation(C);
                    double req = 0.0;
                    if (Lb > 0.0 && Lb < shortest) {
                        req = shortest;
                        U = 100.0 * shortest / Lb;
                    }
                    if (Lb == 0.0)
                        U = -1.0;
                    reals[BearingRowReal::Utilisation] = U;
                    reals[BearingRowReal::Capacity] = C;
                    reals[BearingRowReal::Required] = req;
                    if (req > 0.0)
                        reals[BearingRowReal::Length] = Lb;
                    write = true;
                } else if (Lb > 0.0 && f.Fp > 0.0) {
                    // A loaded support without capacity (design factors of 0
                    // read from data) fails visibly.
                    reals[BearingRowReal::Utilisation] = SupportNoCapacity;
                    write = true;
                }
            } else if (key.family == Rectangle || IsSlab(key.family) || IsGlued(key.family)) {
                double extra[4] = {};
                const MemberBearing b = MemberBearingAt(p, key, st, f.Fp, s.place, contact, extra);
                double C = b.capacity;
                if (inHanger)
                    C = sound ? C / systemFactor : 0.0;
                // A rectangle that bears shows its capacity even where it is
                // none (a hanger's seat without a sound system factor).
                if (key.family == Rectangle ? b.bears : C > 0.0) {
                    reals[BearingRowReal::Utilisation] = Lb == 0.0 ? -1.0 : utilisation(C);
                    reals[BearingRowReal::Capacity] = C;
                    // A support without bearing length has no factor and no
                    // sheet values to show.
                    if (key.family == Rectangle && Lb > 0.0) {
                        reals[BearingRowReal::Kc90] = b.kc90;
                        for (int e = 0; e < 4; ++e)
                            reals[BearingRowReal::SheetAnswers + e] = extra[e];
                    }
                    write = true;
                } else if (Lb > 0.0 && f.Fp > 0.0) {
                    // No strength perpendicular to the grain (a width or a
                    // design factor of 0): a loaded support fails visibly.
                    reals[BearingRowReal::Utilisation] = SupportNoCapacity;
                    write = true;
                }
            }
            if (!write)
                continue;
            const int ints[2] = {i, k};
            bearings.AddRow(nullptr, reals, ints);
        }
    }
    if (P209 != 0.0)
        for (int r = 0; r < bearings.rowCount; ++r) {
            double reals[BearingRowReal::Count];
            for (int c = 0; c < BearingRowReal::Count; ++c)
                reals[c] = bearings.GetReal(r, c);
            p.bearingResults.StoreIfGreater(bearings.GetInt(r, BearingRowInt::Support) + 1,
                                            bearings.GetInt(r, BearingRowInt::Combination), reals);
        }
}

} // namespace

void SupportChecks4(QELPUU_data& p, Qelvektori& required, int rebuild)
{
    SupportChecksKeeping(p, required, rebuild, nullptr);
}

void BearingChecks4(QELPUU_data& p, Qelvektori& bearings)
{
    BearingChecksWith(p, bearings, nullptr);
}

void SupportAndBearingChecks4(QELPUU_data& p, Qelvektori& required, int rebuild, Qelvektori& bearings)
{
    // While the design variables are active, every design strength runs the
    // material script (and writes its log line): each check then works out
    // its own. Otherwise nothing the support checks change (the hanger
    // candidates, the bearing sheet's variables) is read by the reactions
    // or the strengths, so the bearing checks take those of the support
    // checks.
    if (p.designVariablesActive == 1) {
        SupportChecks4(p, required, rebuild);
        BearingChecks4(p, bearings);
        return;
    }
    std::vector<CombinationValues> values;
    SupportChecksKeeping(p, required, rebuild, &values);
    BearingChecksWith(p, bearings, &values);
}
