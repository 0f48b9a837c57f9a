// Ultimate-limit-state checks of the member for one load combination.
//
// MemberChecks4 is the driver: it reads the situation, the settings and the
// section of the current family once per call (MemberCheckCall), walks the
// spans and the result points of the combination's force table, prepares
// each point (MemberPoint: forces, stability factors, shear-zone range and
// location indices) and hands it to the checks of the section family. Each
// family check fills the call's record and files it with StoreMemberRecord.
//
// Families: 0 I-joist (IJoistPointChecks), 1 rectangle or ply
// (RectanglePointChecks, which also serves tapered and pitched members with
// the sloped-edge hooks below), 2, 3, 6 slabs (SlabSetup, SlabPointChecks),
// 4, 5 glued I and box sections (GluedSetup, GluedPointChecks).
#pragma once

#include "CheckRecords.h"
#include "CombinationResults.h"
#include "FamilyRecords.h"
#include "Qellukuvektori.h"
#include "Qelvektori.h"

#include <array>
#include <memory>

class QELPUU_data;
class JannitysTulosVektori;
class ReikaJanTulosVektori;

// Check codes of the member checks.
namespace membercode {
constexpr int ShearY = 1;           // shear from Vy
constexpr int ShearZ = 2;           // shear from Vz
constexpr int Torsion = 4;
constexpr int Tension = 5;
constexpr int Compression = 6;      // without or with buckling about each axis
constexpr int BendingStrong = 9;    // Mz, with kcrit
constexpr int BendingWeak = 10;     // My
constexpr int Biaxial = 11;
constexpr int TensionBending = 12;
constexpr int CompressionBending = 13;
constexpr int BendingStrongPlain = 14;  // Mz without kcrit (lateral-torsional check on)
constexpr int BendingWeakPlain = 15;    // My (lateral-torsional check on)
constexpr int HoleCheck = 17;           // the holes sheet's own check
constexpr int ApexTension = 18;
constexpr int SlopedEdgeShear = 19;
constexpr int ApexShear = 20;
constexpr int TaperedEdgeBending = 21;
constexpr int ApexBending = 22;
constexpr int HoleShear = 23;           // shear at a hole with the sheet's stress factor
constexpr int LargestForce = 200;       // + 1..6: largest |N|, |Vy|, |Vz|, |T|, |My|, |Mz|
constexpr int HoleForces = 301;         // + hole index
} // namespace membercode

// A check writes a record only when its action exceeds this in magnitude.
constexpr double ActionThreshold = 0.0001;
// Compression of I-joists and compression with bending start above this.
constexpr double CompressionThreshold = 0.00001;

// Utilisation [%] = action x 100 / resistance; NoResultUtilisation when the
// resistance is not positive or the result is not finite, so a check with
// an action and no capacity fails visibly.
double CheckUtilisation(double action, double resistance);

struct MemberCheckCall;
// The cells of the call's record for a stress check (stress and strength,
// the matching section force and capacity) and for an interaction check
// (the sum against 1.0; NoResultUtilisation when the sum is not finite).
void StressRecord(MemberCheckCall& call, double stress, double strength, double action, double resistance);
void RatioRecord(MemberCheckCall& call, double ratio);

// ---- Values fixed for the whole call ----------------------------------

// Numbered settings the checks read.
struct MemberCheckSettings {
    int squaredBending = 0;                // 1 adds the squared-bending variant to compression with bending
    int kcritInCompressionBending = 1;     // 0 leaves kcrit out of compression with bending
    int squaredCompression = 1;            // 1 squares the unbuckled compression term
    int kcritInTensionBending = 1;         // 1 puts kcrit into tension with bending
    int zoneMode = 0;                      // shear near supports: 1 no check in the zone, 2 reduced, else none
    int noZoneWhereLoadStarts = 1;         // non-zero: a load starting inside the zone cancels it (mode 1)
    int holeForceRecords = 0;              // 1 writes the hole force records
    int slopedEdgeAngle = 0;               // whole degrees up to which a sloped cutting edge is tapered
    int steepNotchOption = 1;              // 0: every sloped cutting gets the sloped-edge shear check
    double steepNotchSlopeLimit = 0.0;     // slope limit of the option above
};

// The situation's switches and fire factors (each 1 unless the material
// script sets it).
struct DesignSituationValues {
    bool fire = false;  // fire design
    int shearOn = 1;
    int bendingOn = 1;
    int tensionOn = 1;
    int compressionOn = 1;
    double shearKmod = 1.0;
    double bendingPosKmod = 1.0;
    double bendingNegKmod = 1.0;
    double tensionKmod = 1.0;  // on ft,0 and ft,90
    double compressionKmod = 1.0;
};

// Section values of the rectangle and ply family (also the nominal section
// of a tapered member), computed once per call.
struct RectangleSection {
    double B = 0.0;  // width [mm] (all plies)
    double H = 0.0;  // height [mm]
    int plies = 0;
    double A = 0.0;       // area, also the shear areas [mm2]
    double Wy = 0.0;      // strong-axis modulus (bending by Mz) [mm3]
    double Wz = 0.0;      // weak-axis modulus (bending by My) [mm3]
    double invWt = 0.0;   // 1 / Wt of torsion [1/mm3]
    double kcr = 1.0;     // crack factor of the shear strengths
    double iy = 0.0;      // radii of gyration for buckling [mm]; 0: computed by the buckling factor
    double iz = 0.0;
};

// State a family keeps from point to point (slab sections, glued section
// values); the family that needs it derives from this.
struct FamilyState {
    virtual ~FamilyState() = default;
};

// Material value channels in the order of the eleven-value records.
namespace channel {
constexpr int fmyk = 0, fck = 1, fc90k = 2, ftk = 3, fvzk = 4, E05 = 5, Emean = 6, fmzk = 7, fvyk = 8,
              Gmean = 9, ft90k = 10;
} // namespace channel

struct MemberCheckCall {
    MemberCheckCall(QELPUU_data& p, int combination, JannitysTulosVektori& member, ReikaJanTulosVektori* location)
        : project(p), a(combination), memberResults(member), locationResults(location)
    {
    }

    QELPUU_data& project;
    int a;                     // combination index (working load set)
    int sourceCombination = 0; // the project combination it was made from
    int structureType = 1;     // QELPUU_data::StructureTypeCode
    int family = 1;            // section family
    int durationClass = 1;     // load-duration class of the combination (1-based)
    int serviceClass = 1;
    int materialClass = 1;
    MemberCheckSettings settings;
    DesignSituationValues situation;
    // Design settings of the situation.
    bool bucklingOn = false;
    bool lateralBucklingOn = false;
    bool yBucklingOn = false;
    bool zBucklingOn = false;
    int slopedEdgeMode = 0;
    double ltbLength1 = 0.0;
    double ltbLength2 = 0.0;
    double km = 1.0;
    // Design (kind 1) and characteristic (kind 2) material values.
    std::array<double, 11> designValues{};
    std::array<double, 11> characteristicValues{};
    // The current section row; for a tapered member reals 0 and 1 hold the
    // nominal B and H.
    std::array<int, 10> sectionInts{};
    std::array<double, 25> sectionReals{};
    RectangleSection rectangle;  // family 1 and tapered members
    JannitysTulosVektori& memberResults;
    ReikaJanTulosVektori* locationResults;
    // The record handed to the tables; it lives for the whole call and a
    // field a check does not write keeps the previous record's value.
    CheckRecord record;
    std::unique_ptr<FamilyState> familyState;
};

// ---- Values of one result point ---------------------------------------

struct AxisBuckling {
    double kc = 1.0;
    double slenderness = 0.0;
    double relativeSlenderness = 0.0;
    double radius = 0.0;
};

struct LateralBuckling {
    double kcrit = 1.0;
    double relativeSlenderness = 0.0;
    double effectiveLength = 0.0;  // Lef [mm]
    double criticalStress = 0.0;
    double bendingStrength = 0.0;
    double lateralTerm = 0.0;
    double modulusTerm = 0.0;
    double torsionTerm = 0.0;
};

struct StabilityResult;
// The fields of a stability factor's result record that the checks use.
LateralBuckling LateralOf(const StabilityResult& r);
AxisBuckling AxisOf(const StabilityResult& r);

struct PointStability {
    AxisBuckling y;
    AxisBuckling z;
    // The lateral-torsional case chosen by the sign of Mz (case 2 when
    // Mz <= 0); kcrit 1.0 when that check is off.
    LateralBuckling ltb;
    // Both cases, for a family that recomputes them at the point.
    LateralBuckling case1;
    LateralBuckling case2;
};

struct MemberPoint {
    double x = 0.0;
    int side = 1;  // 2 left of x (end of the element before), 1 right of x
    double N = 0.0, Vy = 0.0, Vz = 0.0, T = 0.0, My = 0.0, Mz = 0.0;
    double xa = 0.0, xb = 0.0;  // the span
    bool shearChecked = true;   // inside the shear-zone check range
    PointStability stability;
    int hole = -1;
    int hinge = -1;
    int userPoint = -1;
    int cutting = -1;           // set by the rectangle checks
};

// The walk over the spans and the result points. Span s runs from bounds
// value s to value s + 1. For each span, span(s, xa, xb) is called, then
// point(s, row, side) for every force row with x in [xa - 0.01, xb + 0.01]
// in table order (a row at an inner support belongs to both spans). side is
// 1 when the row's x equals the x of the point visited before it (for the
// first point: the table's first row), else 2: of two rows at one x the
// first is the end of the element before x (side 2), the second the start of
// the element after it (side 1). The rows are rowCount rows whose x xOf(row)
// gives; WalkResultPoints walks the rows of a force table.
template <typename XOf, typename Span, typename Point>
void WalkResultRows(int rowCount, XOf&& xOf, const Qellukuvektori& bounds, Span&& span, Point&& point)
{
    constexpr double tolerance = 0.01;
    double previous = rowCount > 0 ? xOf(0) : 0.0;
    for (int s = 0; s + 1 < bounds.count; ++s) {
        const double xa = bounds.values[static_cast<std::size_t>(s)];
        const double xb = bounds.values[static_cast<std::size_t>(s + 1)];
        span(s, xa, xb);
        for (int r = 0; r < rowCount; ++r) {
            const double x = xOf(r);
            if (x > xb + tolerance)
                break;
            if (x < xa - tolerance)
                continue;
            point(s, r, x == previous ? 1 : 2);
            previous = x;
        }
    }
}

template <typename Span, typename Point>
void WalkResultPoints(const Qelvektori& forces, const Qellukuvektori& bounds, Span&& span, Point&& point)
{
    WalkResultRows(forces.rowCount, [&](int r) { return forces.GetReal(r, ForceReal::X); }, bounds, span, point);
}

// Files call.record with the code: integer 0 = code, then StoreCheckResult
// with the hole and cutting index given and the point's hinge and user
// point.
void StoreMemberRecord(MemberCheckCall& call, const MemberPoint& point, int code, int hole, int cutting);
// Writes the record straight into the member table (no location copies).
void StoreMemberOnly(MemberCheckCall& call, int code);

// ---- I-joists ----------------------------------------------------------

// Design capacities of the joist row (moments in Nmm, forces in N).
struct JoistCapacities {
    double MzR = 0.0, MyR = 0.0, VyR = 0.0, VzR = 0.0, NtR = 0.0, NcR = 0.0, TR = 0.0;
};
JoistCapacities JoistCapacitiesOf(const std::array<double, 25>& designRow);
void IJoistPointChecks(MemberCheckCall& call, const MemberPoint& point, const JoistCapacities& capacities);

// ---- Rectangles and plies ----------------------------------------------

// 1 / Wt of the rectangle of section reals 0 and 1 (B, H); 0 when n < 1.
double TorsionSectionFactor(const double* sectionReals, const int* sectionInts);
// A, Wy, Wz and 1/Wt of B x H with n plies (all 0 when n < 1).
void RectangleSectionValues(double B, double H, int plies, RectangleSection& s);

// Everything the rectangle checks know at one point; the sloped-edge hooks
// read and change it.
struct RectanglePoint {
    // Section at the point (the nominal one, a tapered member's at x).
    double B = 0.0, H = 0.0;
    int plies = 0;
    double A = 0.0, Ay = 0.0, Az = 0.0, Wy = 0.0, Wz = 0.0, invWt = 0.0;
    // Hole section values: bottom and top edge moduli, chord moduli below
    // and above, chord eccentricities below and above.
    double W1 = 0.0, W2 = 0.0, Wc1 = 1e10, Wc2 = 1e10, e1 = 0.0, e2 = 0.0;
    // Size factors of the eleven material values.
    std::array<double, 11> size = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    // Cutting at the point: remaining height, slope values (9999 level),
    // cut depths, height for the section modulus; the cutting record.
    double Hc = 0.0, nb = 9999.0, nt = 9999.0, cutBottom = 0.0, cutTop = 0.0, Hw = 0.0;
    std::array<double, 10> cuttingValues{};
    // Design strengths of the point.
    double fvz = 0.0, fvy = 0.0, fvtor = 0.0, fmy = 0.0, fmz = 0.0, fc0 = 0.0, ft0 = 0.0, ft90 = 0.0;
    double kvHole = 1.0, kvCut = 1.0, kTau = 1.0;
    // Sloped edges and apex zone.
    double tanTop = 0.0, tanBottom = 0.0;
    double kmAlphaTop = 1.0, kmAlphaBottom = 1.0, kmAlpha = 1.0;
    int apex = 0;
    double kl = 1.0, kp = 0.0, kdisVol = 0.0;
    int slopedEdge = 0;
};

// The point's start values: the call's section, no hole, no cutting.
RectanglePoint NominalRectanglePoint(const MemberCheckCall& call);
// The checks of one point; rect holds the start values (and, for a tapered
// member, the section at the point).
void RectanglePointChecks(MemberCheckCall& call, MemberPoint& point, RectanglePoint& rect);

// ---- Tapered, pitched and sloped edges (family 1) -----------------------

// Structure type 6: B and H at the point, the size factors, the section
// values and the stability factors of the point (the span is point.xa ..
// point.xb).
void TaperedSectionAt(MemberCheckCall& call, MemberPoint& point, RectanglePoint& rect);

// Where the rectangle checks call the sloped-edge and apex rules.
enum class SlopedEdgeStep {
    Factors,                    // tan alpha, km,alpha, apex flag, kl, kp, kdis kvol, sloped-edge flag
    ApexTension,                // code 18
    ApexShear,                  // code 20, inside the shear-zone range
    EdgeShear,                  // code 19
    EdgeBending,                // codes 21 and 22
    Biaxial,                    // variants of code 11
    TensionBending,             // variants of code 12
    CompressionBending,         // variants of code 13 without buckling
    BuckledCompressionBending,  // variants of code 13 with buckling
};
void SlopedEdgeChecks(MemberCheckCall& call, const MemberPoint& point, RectanglePoint& rect, SlopedEdgeStep step);
// Whether any step after SlopedEdgeStep::Factors can add a record at the
// point (its factors worked out): an apex zone, a sloped edge with the
// shear check, a tapered member or a reduced edge bending strength.
bool SlopedEdgeStepsApply(const MemberCheckCall& call, const RectanglePoint& rect);

// ---- Slabs (families 2, 3, 6) and glued sections (families 4, 5) ---------

// Once per call after the driver's set-up; false switches the checks off.
bool SlabSetup(MemberCheckCall& call);
void SlabPointChecks(MemberCheckCall& call, const MemberPoint& point);
bool GluedSetup(MemberCheckCall& call);
void GluedPointChecks(MemberCheckCall& call, const MemberPoint& point);
