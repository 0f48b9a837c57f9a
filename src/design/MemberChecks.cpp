// The driver of the member checks and the helpers the family checks share.
#include "MemberChecks.h"

#include "BucklingFactors.h"
#include "CheckDispatch.h"
#include "CombinationResults.h"
#include "FireFactors.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "TableRows.h"
#include "numbers.h"


#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Runs the member checks of one load combination and supplies the record helpers that the family
// checks share. MemberChecks4 reads settings, section, strengths and situation into one
// MemberCheckCall, then walks the spans: a span step works out shear zones and stability factors,
// and a point step copies them into a MemberPoint, adds forces and location indices and calls the
// check of the section family. The set-up order matters, since later steps read flags and
// variables that earlier ones leave in the call and the project. One CheckRecord is reused
// throughout. The largest forces are stored after the walk, and ShearZoneApplied answers
// separately whether any span has a zone.
double CheckUtilisation(double action, double resistance)
{
    return UtilisationOf(action, resistance);
}

// The utilisation comes from stress and strength alone; action and resistance are stored beside
// them for the output. Joist checks pass the same force pair twice, so 30 000 N against 40 000 N
// gives 75 % with equal pairs.
void StressRecord(MemberCheckCall& call, double stress, double strength, double action, double resistance)
{
    auto& r = call.record.reals;
    r[CheckReal::Utilisation] = CheckUtilisation(stress, strength);
    r[CheckReal::StressAction] = stress;
    r[CheckReal::StressResistance] = strength;
    r[CheckReal::Action] = action;
    r[CheckReal::Resistance] = resistance;
}

void RatioRecord(MemberCheckCall& call, double ratio)
{
    auto& r = call.record.reals;
    const bool sound = std::isfinite(ratio);
    // A sum of 0.85 becomes 85 %. An infinite or undefined sum gets the failing value instead.
    r[CheckReal::Utilisation] = sound ? ratio * 100.0 : NoResultUtilisation;
    // Dividing by 100 keeps the cells consistent: the stored action against the resistance of 1.0
    // gives back the same percentage.
    r[CheckReal::StressAction] = sound ? ratio : NoResultUtilisation / 100.0;
    r[CheckReal::StressResistance] = 1.0;
    r[CheckReal::Action] = r[CheckReal::StressAction];
    r[CheckReal::Resistance] = 1.0;
}

// The caller must have filled the reals; x, group and combination are already in the record from
// the driver.
void StoreMemberRecord(MemberCheckCall& call, const MemberPoint& point, int code, int hole, int cutting)
{
    call.record.ints[CheckInt::Code] = code;
    StoreCheckResult(call.record, hole, cutting, point.hinge, point.userPoint, call.memberResults,
                     call.locationResults);
    // A missing factor belongs to the record just stored only.
    call.record.ints[CheckInt::MissingFactor] = MissingFactor::None;
}

void StoreMemberOnly(MemberCheckCall& call, int code)
{
    call.record.ints[CheckInt::Code] = code;
    // Replaced before the table compares records, because a value that is not a number is never
    // greater than another and the failure would be lost.
    double& u = call.record.reals[CheckReal::Utilisation];
    if (!std::isfinite(u))
        u = NoResultUtilisation;
    call.memberResults.StoreIfGreater(call.record.reals.data(), call.record.ints.data());
    call.record.ints[CheckInt::MissingFactor] = MissingFactor::None;
}

namespace {

constexpr double RowRangeTolerance = 0.01;  // [mm] rows of a span, shear-zone ranges

bool IsSlabFamily(int family)
{
    return family == 2 || family == 3 || family == 6;
}

int SettingInt(const QELPUU_data& p, NumberedSetting s, double fallback)
{
    // Starts from the default, which stays if the setting leaves v alone. The cast cuts decimals
    // off towards zero, so 2.9 is read as 2.
    double v = fallback;
    p.Setting(s.number, v);
    return static_cast<int>(v);
}

void ReadSettings(MemberCheckCall& call)
{
    const QELPUU_data& p = call.project;
    MemberCheckSettings& s = call.settings;
    s.squaredBending = SettingInt(p, setting::SquaredBendingVariant, 0.0);
    s.kcritInCompressionBending = SettingInt(p, setting::KcritInCompressionBending, 1.0);
    s.squaredCompression = SettingInt(p, setting::SquaredCompressionTerm, 1.0);
    s.kcritInTensionBending = SettingInt(p, setting::KcritInTensionBending, 1.0);
    s.zoneMode = SettingInt(p, setting::ShearReduction, 1.0);
    s.noZoneWhereLoadStarts = SettingInt(p, setting::NoZoneWhereLoadStarts, 1.0);
    s.holeForceRecords = SettingInt(p, setting::HoleForceRecords, 0.0);
    s.slopedEdgeAngle = SettingInt(p, setting::SlopedEdgeAngle, 0.0);
    s.steepNotchOption = SettingInt(p, setting::SteepNotchOption, 1.0);
    // Read apart from the others because SettingInt would cut the decimals off the slope limit.
    double limit = 0.0;
    p.Setting(setting::SteepNotchSlopeLimit.number, limit);
    s.steepNotchSlopeLimit = limit;

    // Situation 2 is fire and has its own set of switches. SetUp may turn some of them off again
    // for a family, so they have to be read before it runs.
    const MitoitusAsetukset& d = p.designSituation == 2 ? p.fireSettings : p.coldSettings;
    call.bucklingOn = d.bucklingCheck == 1;
    call.lateralBucklingOn = d.lateralBucklingCheck == 1;
    call.yBucklingOn = d.yBucklingOn == 1;
    call.zBucklingOn = d.zBucklingOn == 1;
    call.slopedEdgeMode = d.taperedEdgeShearCheck;
    call.ltbLength1 = d.ltbDistanceAbove;
    call.ltbLength2 = d.ltbDistanceBelow;
}

// The situation's switches and fire factors, as the material script left
// them in the project.
void ReadSituation(MemberCheckCall& call)
{
    const QELPUU_data& p = call.project;
    DesignSituationValues& v = call.situation;
    v.fire = p.designSituation == 2;
    v.shearOn = p.fireCheckSwitches[1];
    v.bendingOn = p.fireCheckSwitches[3];
    v.tensionOn = p.fireCheckSwitches[4];
    v.compressionOn = p.fireCheckSwitches[5];
    const FireMaterialFactors f = FireMaterialFactorsOf(p);
    v.shearKmod = f.shear;
    v.bendingPosKmod = f.bendingPos;
    v.bendingNegKmod = f.bendingNeg;
    v.tensionKmod = f.tension;
    v.compressionKmod = f.compression;
}

// The design values; the characteristic values only where a stability
// factor or a tapered section needs them (each reading runs the material
// script).
void ReadMaterialValues(MemberCheckCall& call)
{
    // Depends on the buckling switches and the structure type being set already. In the other
    // branch the characteristic values stay 0.
    if (call.bucklingOn || call.lateralBucklingOn || call.structureType == 6)
        call.project.DesignAndCharacteristicStrengthsForCase(call.a, call.designValues.data(),
                                                             call.characteristicValues.data());
    else
        call.project.DesignStrengthForCase(call.a, -1, call.designValues.data(), 1);
}

// Evaluates row c of a material group in the first formula set; the default
// when the row is missing, 0.0 when the formula fails.
double MaterialFormula(QELPUU_data& p, int group, int c, double fallback, std::string* line = nullptr)
{
    std::string text;
    if (!p.materials.GetSectionLine(text, c, group))
        return fallback;
    // Lets the caller tell a formula that gives 0 from a row that is missing; for a missing row
    // the text is left untouched.
    if (line)
        *line = text;
    return p.sectionVariables.Calculate(text);
}

// Section values, km, kcr and the radii of gyration of the rectangle family.
void PrepareRectangle(MemberCheckCall& call)
{
    QELPUU_data& p = call.project;
    RectangleSection& s = call.rectangle;
    // Width, height and ply count are taken from the first entries of the section row, which SetUp
    // has filled, for a tapered member with the nominal size.
    RectangleSectionValues(call.sectionReals[0], call.sectionReals[1], call.sectionInts[0], s);
    QEL_Kaava& v = p.sectionVariables;
    // B and H must be in place before the first material formula is evaluated, as the formulas
    // work on this variable set.
    v.SetNumber("B", s.B, QEL_Kaava::Exact);
    v.SetNumber("H", s.H, QEL_Kaava::Exact);
    call.km = MaterialFormula(p, 82, call.materialClass, 0.7);
    // Looked up after the km formula has run. A radius that is still 0 is then tried from its own
    // material row, 85 for iy and 86 for iz.
    s.iy = v.GetVariableValue("iy", 0.0);
    s.iz = v.GetVariableValue("iz", 0.0);
    std::string line;
    if (s.iy == 0.0) {
        const double iy = MaterialFormula(p, 85, call.materialClass, 0.0, &line);
        // A missing row or a line of at most one character does not count as a formula. The radius
        // then stays 0 and the buckling factor computes it.
        if (line.size() > 1)
            s.iy = iy;
    }
    // Cleared because a missing row leaves the text as it was; otherwise the iy formula would make
    // a missing iz row look present.
    line.clear();
    if (s.iz == 0.0) {
        const double iz = MaterialFormula(p, 86, call.materialClass, 0.0, &line);
        if (line.size() > 1)
            s.iz = iz;
    }
    // The service class has to be set before the crack factor below is calculated from the same
    // variables.
    v.SetVariable("SC", std::to_string(call.serviceClass));
    s.kcr = MaterialFormula(p, 80, call.materialClass, 1.0);
}

// Set-up by structure type and family; false when the checks are off (no
// section of the family). A strength or capacity of 0 or less does not
// switch them off: every check that needs it and has an action then fails
// with NoResultUtilisation, so that bad data can never pass unseen.
bool SetUp(MemberCheckCall& call)
{
    QELPUU_data& p = call.project;
    const int family = call.family;
    // Tested before the family, so a tapered member gets the rectangle set-up whatever its section
    // family is.
    if (call.structureType == 6) {
        ReadMaterialValues(call);
        int n = 1;
        double B = 0.0, H = 0.0;
        p.CurrentSectionDimensions(nullptr, &B, &H, &n, 1, -1.0, 0);
        // The row is read first and its ply count, width and height are then overwritten with the
        // nominal dimensions. In the opposite order the row would replace them.
        p.GetCurrentSectionRow(call.sectionInts.data(), call.sectionReals.data());
        call.sectionInts[0] = n;
        call.sectionReals[0] = B;
        call.sectionReals[1] = H;
        // The ply gap and block height are read only when the library has a section, otherwise
        // they are 0.
        const bool row = p.profiles.HasSection();
        call.sectionReals[ProfileReal::PlyGap] = row ? p.profiles.GetReal(p.profiles.activeRow, ProfileReal::PlyGap) : 0.0;
        call.sectionReals[ProfileReal::BlockHeight] =
            row ? p.profiles.GetReal(p.profiles.activeRow, ProfileReal::BlockHeight) : 0.0;
        // A provisional value: PrepareRectangle replaces it with the result of the material
        // formula, whose own default is also 0.7.
        call.km = 0.7;
        call.materialClass = p.SectionClass(1, 1);
        return true;
    }
    const SectionLibrary* library = sectionfamily::Library(p, family);
    if (!library || !library->HasSection())
        return false;
    p.GetCurrentSectionRow(call.sectionInts.data(), call.sectionReals.data());
    switch (family) {
    case 0:
        // Scales the row in the call itself, so JoistCapacitiesOf must read it after this step.
        p.ScaleJoistValuesForCase(call.a, -1, call.sectionReals.data());
        call.km = 1.0;
        return true;
    case 1:
        ReadMaterialValues(call);
        call.km = 0.7;
        call.materialClass = p.SectionClass(1, 1);
        return true;
    case 2:
    case 3:
    case 6:
        // With both switches off the span and point steps skip the stability factors, and kc and
        // kcrit keep their default of 1.0.
        call.bucklingOn = false;
        call.lateralBucklingOn = false;
        call.km = 1.0;
        return true;
    case 4:
    case 5:
        // Only column buckling is switched off here; the lateral-torsional switch keeps the value
        // from the settings.
        call.bucklingOn = false;
        call.km = 1.0;
        return true;
    default:
        return false;
    }
}

// The zone lengths at the start and the end of a span within which the
// shear checks are left out (mode 1) or reduced (mode 2).
struct ShearZones {
    double start = 0.0;
    double end = 0.0;
};

// What decides the shear zones besides the member itself.
struct ShearZoneInputs {
    int mode = 0;                  // zone mode: 1 or 2 give zones
    int noZoneWhereLoadStarts = 1;
    int structureType = 1;
    int family = 1;
};

// Works out the zone at each end of one span from the support there. The caller must already have
// set the formula and H in the profile variables; several rules below can then cancel a zone,
// which leaves its length at 0.
ShearZones ZonesOfSpan(QELPUU_data& p, const ShearZoneInputs& in, const std::string& formula, double xa, double xb)
{
    ShearZones zones;
    if (in.mode != 1 && in.mode != 2)
        return zones;
    const RakenneVektori& g = p.geometry;
    QEL_Kaava& v = p.profileVariables;
    const int first = g.FirstOfType(RakenneVektori::Support);
    // The outermost supports are found by counting from the first one, which relies on the support
    // rows standing together in the geometry table.
    const int last = first + g.CountType(RakenneVektori::Support) - 1;
    for (int end = 0; end < 2; ++end) {
        const double x = end == 0 ? xa : xb;
        const int row = g.FindAt(RakenneVektori::Support, x, design::PositionTolerance);
        // A span end without a support, such as the free end of an overhang, has no zone.
        if (row < 0)
            continue;
        // A tapered member has its own height at each support, so the H set by the caller is
        // replaced for each end.
        if (in.structureType == 6)
            v.SetNumber("H", p.TaperedHeightAt(x), QEL_Kaava::Exact);
        // L is the support width, taken as 0 for a member steeper than 89 degrees.
        v.SetNumber("L", g.pitchAngle > 89.0 ? 0.0 : g.GetReal(row, GeometryReal::Width), QEL_Kaava::Exact);
        double d = v.Calculate(formula);
        // The negated test also turns a result that is not a number into no zone.
        if (!(d > 0.0))
            d = 0.0;
        // The range starts 0.1 mm inside the span, so a load that starts right at the support does
        // not cancel the zone. For a support at 6000 and a zone of 300 the search runs from 5700
        // to 5999.9.
        if (d > 0.0 && in.mode == 1 && in.noZoneWhereLoadStarts != 0 &&
            (end == 0 ? p.LoadStartsInRange(x + 0.1, x + d) : p.LoadStartsInRange(x - d, x - 0.1)))
            d = 0.0;
        // A hole in the zone cancels it in both modes, so the shear there is checked in full.
        if (d > 0.0 && (end == 0 ? p.HoleNear(x, x + d) : p.HoleNear(x - d, x)))
            d = 0.0;
        // Slabs keep zones at inner supports only.
        if (IsSlabFamily(in.family) && (row == first || row == last))
            d = 0.0;
        (end == 0 ? zones.start : zones.end) = d;
    }
    return zones;
}

// The zone formula of the family (model file group 8), "" when the model
// file has none.
std::string ShearZoneFormula(const QELPUU_data& p, int family)
{
    const int zoneRows = p.modelFile.GetRowCount(8);
    if (zoneRows <= 0)
        return std::string();
    // Each family has the row one above its number, and families beyond the table share row 1.
    // With five rows, family 4 uses row 5 and family 6 uses row 1.
    return p.modelFile.GetRow(8, family < zoneRows ? family + 1 : 1);
}

// The span bounds of the member: its ends and its supports.
Qellukuvektori SpanBounds(const QELPUU_data& p)
{
    Qellukuvektori bounds(20, 20);
    bounds.Add(0.0);
    // The member ends are bounds even where no support stands, so an overhang is a span of its
    // own.
    bounds.Add(p.geometry.spanLength);
    for (int r = 0; r < p.geometry.rowCount; ++r)
        if (p.geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            bounds.Add(p.geometry.GetReal(r, GeometryReal::X));
    return bounds;
}

// The case is 1 or 2, matching the two length settings; which of the results counts at a point is
// decided later by the sign of Mz.
LateralBuckling LateralFactor(MemberCheckCall& call, int lateralCase, double x1, double x2)
{
    StabilityResult r;
    LateralTorsionalBucklingFactor(call.project, r, lateralCase, call.designValues.data(),
                                   call.characteristicValues.data(), call.sectionReals.data(),
                                   call.sectionInts.data(), x1, x2);
    return LateralOf(r);
}

AxisBuckling ColumnFactor(MemberCheckCall& call, int axis, double xa, double xb)
{
    StabilityResult r;
    BucklingSegment segment;
    segment.startX = xa;
    segment.endX = xb;
    // Filled only for rectangles and tapered members; for other sections the radii are 0 here.
    segment.radiusAxis1 = call.rectangle.iy;
    segment.radiusAxis2 = call.rectangle.iz;
    ColumnBucklingFactor(call.project, r, axis, call.designValues.data(), call.characteristicValues.data(),
                         call.sectionReals.data(), call.sectionInts.data(), segment);
    return AxisOf(r);
}

// Stability factors of a span (step 6b, 6c).
PointStability SpanStability(MemberCheckCall& call, double xa, double xb)
{
    // Factors that are switched off keep their default of 1.0. The ltb member is left for the
    // point step, as it depends on the moment there.
    PointStability s;
    if (call.lateralBucklingOn) {
        s.case1 = LateralFactor(call, 1, xa, xb);
        s.case2 = LateralFactor(call, 2, xa, xb);
    }
    if (call.bucklingOn && call.yBucklingOn)
        s.y = ColumnFactor(call, 1, xa, xb);
    if (call.bucklingOn && call.zBucklingOn)
        s.z = ColumnFactor(call, 2, xa, xb);
    return s;
}

// Lateral-torsional buckling over the restraints on either side of x.
void RestraintLengths(MemberCheckCall& call, MemberPoint& point)
{
    const double lengths[2] = {call.ltbLength1, call.ltbLength2};
    for (int c = 1; c <= 2; ++c) {
        // Only a case whose length setting asks for the distance between restraints is worked out
        // again; the other keeps the factor it already has.
        if (lengths[c - 1] != LtbDistanceLateralSupports)
            continue;
        double x1 = 0.0, x2 = 0.0;
        const bool onSupport = call.project.SupportsBetween(point.x, x1, x2, c, point.side);
        LateralBuckling l = LateralFactor(call, c, x1, x2);
        // At a restraint the section cannot buckle sideways, so the computed kcrit is replaced by
        // 1.0 and the length by the restraint distance: 2000 and 4500 give 2500. The remaining
        // fields stay as computed.
        if (onSupport) {
            l.kcrit = 1.0;
            l.effectiveLength = x2 - x1;
        }
        (c == 1 ? point.stability.case1 : point.stability.case2) = l;
    }
}

struct Maxima {
    std::array<double, 6> value{};
    std::array<double, 6> x{};
};

// The six forces of a force row, in the order of the maxima records.
constexpr int ForceColumns[6] = {ForceReal::N, ForceReal::Vy, ForceReal::Vz, ForceReal::T, ForceReal::My,
                                 ForceReal::Mz};

} // namespace

// Checks combination a of the working loads and files the results in the member table and, where
// given, the location table. It also changes the project's formula variables, so values set there
// earlier do not survive the call.
void MemberChecks4(QELPUU_data& project, int a, JannitysTulosVektori& memberResults,
                   ReikaJanTulosVektori* locationResults)
{
    MemberCheckCall call(project, a, memberResults, locationResults);
    QELPUU_data& p = project;
    ReadSettings(call);
    call.structureType = p.StructureTypeCode();
    call.family = p.sectionFamily;
    KuormaYhdVektori& combinations = p.workingLoads.combinations;
    // An index outside the combinations or a member not yet calculated leaves the result tables
    // untouched.
    if (a < 0 || a >= combinations.CountCombinations(-1) || p.calculated != 1)
        return;
    if (!SetUp(call))
        return;
    // Comes after SetUp because reading the strengths there runs the material script, which leaves
    // the switches and factors in the project.
    ReadSituation(call);

    // Per-call values.
    call.durationClass = p.DurationClassOfCase(p.designCodeVersion, a, -1);
    call.serviceClass = p.materials.serviceClass;
    call.sourceCombination = combinations.GetGroup(a);
    const std::string zoneFormula = ShearZoneFormula(p, call.family);
    if (!zoneFormula.empty())
        p.profileVariables.SetFormula(zoneFormula);
    else
        call.settings.zoneMode = 0;
    if (call.family == 1 || call.structureType == 6) {
        PrepareRectangle(call);
        // The zone formula uses this height; a tapered member gets it replaced at each support.
        p.profileVariables.SetNumber("H", call.rectangle.H, QEL_Kaava::Exact);
    }
    if (IsSlabFamily(call.family) && call.structureType != 6 && !SlabSetup(call))
        return;
    if ((call.family == 4 || call.family == 5) && call.structureType != 6 && !GluedSetup(call))
        return;
    // Converted for every family, but only family 0 passes the result on. The section row must be
    // in its scaled form by now.
    const JoistCapacities joist = JoistCapacitiesOf(call.sectionReals);

    // Span boundaries and forces.
    const Qellukuvektori bounds = SpanBounds(p);
    std::vector<CombinationForceRow> forces;
    CombinationForceRows(p, a, -1, forces);
    if (p.additionalParts.CountKind(1) > 0 && call.family == 0 && call.sectionInts[0] > 1)
        ConnectorUtilisation4(p, a, -1);

    call.record.ints[CheckInt::Group] = call.sourceCombination;
    call.record.ints[CheckInt::Combination] = a;
    Maxima maxima;
    const bool rectangleFamily = call.family == 1 || call.structureType == 6;
    const bool slab = IsSlabFamily(call.family) && !rectangleFamily;
    const bool glued = (call.family == 4 || call.family == 5) && !rectangleFamily;
    // The start values of every point of a rectangle: the call's section.
    const RectanglePoint nominal = rectangleFamily ? NominalRectanglePoint(call) : RectanglePoint{};
    // Shared by the two steps below: the span step writes them and the point step reads them. The
    // walk calls the span step before the points of that span.
    ShearZones zones;
    PointStability spanStability;
    auto span = [&](int, double xa, double xb) {
        zones = ZonesOfSpan(p, {call.settings.zoneMode, call.settings.noZoneWhereLoadStarts, call.structureType,
                                call.family},
                            zoneFormula, xa, xb);
        spanStability = SpanStability(call, xa, xb);
    };
    auto visit = [&](int s, int r, int side) {
        const double xa = bounds.values[static_cast<std::size_t>(s)];
        const double xb = bounds.values[static_cast<std::size_t>(s + 1)];
        const CombinationForceRow& row = forces[static_cast<std::size_t>(r)];
        const double x = row[ForceReal::X];
        MemberPoint point;
        point.x = x;
        point.side = side;
        point.xa = xa;
        point.xb = xb;
        // A copy, so the changes made for this point do not reach the next one.
        point.stability = spanStability;
        RectanglePoint rect = nominal;
        if (rectangleFamily && call.structureType == 6)
            TaperedSectionAt(call, point, rect);
        // Runs after the tapered section has been set, so that restraint factors replace those of
        // the whole span, and before ltb is chosen from the two cases.
        if (call.lateralBucklingOn)
            RestraintLengths(call, point);
        for (int k = 0; k < 6; ++k) {
            const double f = std::fabs(row[static_cast<std::size_t>(ForceColumns[k])]);
            // The strict comparison keeps the first x among equal forces. The values come from the
            // force table, so the shear reduction below does not lower the largest Vy.
            if (f > maxima.value[static_cast<std::size_t>(k)]) {
                maxima.value[static_cast<std::size_t>(k)] = f;
                maxima.x[static_cast<std::size_t>(k)] = x;
            }
        }
        point.N = row[ForceReal::N];
        point.Vy = row[ForceReal::Vy];
        point.Vz = row[ForceReal::Vz];
        point.T = row[ForceReal::T];
        point.My = row[ForceReal::My];
        point.Mz = row[ForceReal::Mz];
        point.stability.ltb = point.Mz <= 0.0 ? point.stability.case2 : point.stability.case1;
        if (call.settings.zoneMode == 2) {
            // In mode 2 the shear grows linearly from 0 at the support to its full value at the
            // end of the zone. With a zone of 300 from x = 0, a Vy of 12 000 N at x = 100 counts
            // as 4 000 N.
            if (zones.start > 0.0 && x >= xa - RowRangeTolerance && x <= xa + RowRangeTolerance + zones.start)
                point.Vy = std::fabs(x - xa) * point.Vy / zones.start;
            if (zones.end > 0.0 && x >= xb - RowRangeTolerance - zones.end && x <= xb + RowRangeTolerance)
                point.Vy = std::fabs(xb - x) * point.Vy / zones.end;
        }
        // In mode 1 the zones are left out. A span from 0 to 6000 with zones of 300 is checked
        // from 299.99 to 5700.01, so points right at the zone ends are included.
        point.shearChecked = call.settings.zoneMode != 1 || (x >= xa - RowRangeTolerance + zones.start &&
                                                             x <= xb + RowRangeTolerance - zones.end);
        point.userPoint = p.userPoints.FindAt(x, design::PositionTolerance);
        // Looked up for joists and rectangles only; other families store no hinge.
        point.hinge = call.family <= 1 ? p.lateralSupports.FindAt(2, x, design::PositionTolerance) : -1;
        point.hole = p.holes.FindAt(x, -1.0);

        call.record.ints[CheckInt::Group] = call.sourceCombination;
        call.record.ints[CheckInt::Combination] = a;
        call.record.reals[CheckReal::X] = x;
        // Asked before the family number, since a tapered member may carry any family and still
        // takes the rectangle checks.
        if (rectangleFamily)
            RectanglePointChecks(call, point, rect);
        else if (call.family == 0)
            IJoistPointChecks(call, point, joist);
        else if (slab)
            SlabPointChecks(call, point);
        else if (glued)
            GluedPointChecks(call, point);
    };
    WalkResultRows(
        static_cast<int>(forces.size()), [&](int r) { return forces[static_cast<std::size_t>(r)][ForceReal::X]; },
        bounds, span, visit);

    // The largest forces of the combination.
    for (int k = 0; k < 6; ++k) {
        CheckRecord& rec = call.record;
        // Gives the codes 201 to 206, in the order of ForceColumns.
        rec.ints[CheckInt::Code] = membercode::LargestForce + k + 1;
        rec.ints[CheckInt::Group] = call.sourceCombination;
        rec.ints[CheckInt::Combination] = a;
        // Clears what the last check left in the shared record, so only the position and the force
        // are carried here.
        std::fill(rec.reals.begin(), rec.reals.end(), 0.0);
        rec.reals[CheckReal::X] = maxima.x[static_cast<std::size_t>(k)];
        rec.reals[CheckReal::StressAction] = maxima.value[static_cast<std::size_t>(k)];
        memberResults.StoreIfGreater(rec.reals.data(), rec.ints.data());
    }
}

// The field numbers belong to the lateral-torsional record. Column buckling uses the same numbers
// for other values, for example field 3 is the plain slenderness there, so the two readers cannot
// be exchanged.
LateralBuckling LateralOf(const StabilityResult& r)
{
    LateralBuckling l;
    l.kcrit = r.Field(2);
    l.relativeSlenderness = r.Field(3);
    l.effectiveLength = r.Field(4);
    l.criticalStress = r.Field(5);
    l.bendingStrength = r.Field(6);
    l.lateralTerm = r.Field(7);
    l.modulusTerm = r.Field(8);
    l.torsionTerm = r.Field(9);
    return l;
}

AxisBuckling AxisOf(const StabilityResult& r)
{
    AxisBuckling b;
    b.kc = r.Field(2);
    b.slenderness = r.Field(3);
    b.relativeSlenderness = r.Field(4);
    b.radius = r.Field(5);
    return b;
}

// Tells whether the shear reduction takes effect in at least one span, using the same zone rules
// as the checks. It can be called without a MemberCheckCall, but it overwrites the formula and H
// in the profile variables.
bool ShearZoneApplied(QELPUU_data& p)
{
    const std::string formula = ShearZoneFormula(p, p.sectionFamily);
    if (formula.empty())
        return false;
    ShearZoneInputs in;
    in.mode = SettingInt(p, setting::ShearReduction, 1.0);
    in.noZoneWhereLoadStarts = SettingInt(p, setting::NoZoneWhereLoadStarts, 1.0);
    in.structureType = p.StructureTypeCode();
    in.family = p.sectionFamily;
    if (in.mode != 1 && in.mode != 2)
        return false;
    QEL_Kaava& v = p.profileVariables;
    v.SetFormula(formula);
    // Set here because no rectangle has been prepared; for a tapered member ZonesOfSpan replaces
    // it at each support.
    v.SetNumber("H", p.CurrentHeight(), QEL_Kaava::Exact);
    const Qellukuvektori bounds = SpanBounds(p);
    // Neighbouring bounds form a span, so three bounds give two spans. The search stops at the
    // first zone found.
    for (int s = 0; s + 1 < bounds.count; ++s) {
        const ShearZones z = ZonesOfSpan(p, in, formula, bounds.values[static_cast<std::size_t>(s)],
                                         bounds.values[static_cast<std::size_t>(s + 1)]);
        if (z.start > 0.0 || z.end > 0.0)
            return true;
    }
    return false;
}
