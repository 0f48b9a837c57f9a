#include "PlacementRules.h"

#include "FireFactors.h"
#include "HoleSheetValues.h"
#include "QELPUU_data.h"
#include "numbers.h"
#include "ValueRanges.h"

#include <cmath>
#include <string>

namespace {

constexpr double NoPosition = -9999.0;
constexpr double FarAway = 1000000.0;
// Default width of the nearest support of a hole [mm].
constexpr double DefaultSupportWidth = 100.0;

// A value as the member holds it, never rounded for display.
std::string real(double v)
{
    return num::roundTrip(std::isfinite(v) ? v : 0.0);
}

std::string whole(int v)
{
    return std::to_string(v);
}

// Names the project variables both sets share.
void setProjectVariables(QELPUU_data& p, QEL_Kaava& k, const holesheet::SectionSize& size)
{
    k.SetVariable("WizardNr", whole(p.StructureTypeCode()));
    k.SetVariable("profType", whole(p.sectionFamily + 1));
    k.SetVariable("profB", real(size.b));
    k.SetVariable("profH", real(size.h));
    k.SetVariable("mat21", whole(p.materials.materialRow));
    k.SetVariable("matgroup", whole(p.SectionClass(1, 0)));
    k.SetVariable("angle", real(p.geometry.pitchAngle));
    k.SetVariable("Ltot", real(p.geometry.spanLength));
    k.SetVariable("SC", whole(p.materials.serviceClass));
}

// The nearest support of x: "supportX", "supportL", "supportHanger". A
// support without width takes the bearing width of the hanger chosen for
// it. Returns true when a hanger was taken; x and width of the support go
// to supportX and supportL.
bool setSupportVariables(QELPUU_data& p, QEL_Kaava& k, double x, double defaultWidth, double& supportX,
                         double& supportL)
{
    supportX = 0.0;
    supportL = defaultWidth;
    int ordinal = 0;
    p.geometry.NearestSupport(x, &supportX, &supportL, &ordinal);
    bool hanger = false;
    if (supportL <= 0.0 && ordinal > 0) {
        const int candidate = p.connectors.SelectedForSupport(ordinal);
        if (candidate >= 0) {
            supportL = p.connectors.GetReal(candidate, ConnectorReal::BearingWidth);
            hanger = true;
        }
    }
    k.SetVariable("supportX", real(supportX));
    k.SetVariable("supportL", real(supportL));
    k.SetVariable("supportHanger", hanger ? "1" : "0");
    return hanger;
}

// The nearest additional part: "iclipX" and "iclipW" (its name; "125" for a
// double part named "2x...", "0" when there is none).
void setPartVariables(QELPUU_data& p, QEL_Kaava& k, double x)
{
    double x1 = -99999.0;
    const int part = p.additionalParts.Nearest(x, &x1, -1);
    k.SetVariable("iclipX", real(x1));
    std::string width = "0";
    if (part >= 0) {
        const char* name = p.additionalParts.GetText(part, PartText::Name);
        const std::string text = name ? name : "";
        double number = 0.0;
        if (text.compare(0, 2, "2x") == 0)
            width = "125";
        else if (num::parseDouble(text, number))
            width = text;
        else
            width = "\"" + text + "\"";
    }
    k.SetVariable("iclipW", width);
}

// Evaluates the conditions of a rule set: every one that holds adds a line
// (with prefix and number, or the message alone for a given record) to the
// output group. Returns true when any rule holds.
bool evaluateConditions(QELPUU_data& p, int messages, CSVTiedosto* file, int outputGroup, int textList,
                        int prefixGroup, int number, bool single)
{
    ReikaLaskenta& sheet = p.holesSheet;
    bool failed = false;
    const int rules = sheet.RuleCount(messages);
    for (int r = 1; r <= rules; ++r) {
        std::string message;
        const int verdict = sheet.EvaluateHoleCondition(messages, r, &message);
        if (verdict == 0)
            continue;
        failed = true;
        if (file) {
            std::string line = message;
            if (!single)
                line = p.vocabulary.GetTextFrom(textList, prefixGroup, 1) + " " + std::to_string(number) + ": " +
                       message;
            file->AddRow(outputGroup, line);
        }
        if (verdict == 2)
            break;
    }
    return failed;
}

struct HoleGeometry {
    int shape = 0;
    double x = 0.0, width = 0.0, height = 0.0, centre = 0.0;
    int index = -1;
};

} // namespace

int HolePlacementRules(QELPUU_data& project, CSVTiedosto* file, int textList, const HoleRecord* record)
{
    QELPUU_data& p = project;
    const ReikaVektori& holes = p.holes;
    const int count = record ? 1 : holes.rowCount;
    if (count == 0)
        return 0;
    ReikaLaskenta& sheet = p.holesSheet;
    QEL_Kaava& k = sheet.First();
    const holesheet::SectionSize size = holesheet::SectionSizeFor(p, true, -1.0);
    setProjectVariables(p, k, size);
    double shear = 1000.0;
    if (p.sectionFamily == 0) {
        int ints[10] = {};
        double reals[25] = {};
        p.GetCurrentSectionRow(ints, reals);
        shear = 1000.0 * reals[13];
    }
    k.SetVariable("Vkzelvorant", real(shear));
    const int recordIndex = record ? static_cast<int>(std::floor((*record)[5])) : -1;
    k.SetVariable("holes", whole(holes.rowCount + (record && recordIndex < 0 ? 1 : 0)));

    const double L = p.geometry.spanLength;
    int result = 0;
    for (int n = 0; n < count; ++n) {
        HoleGeometry hole;
        if (record) {
            const double shape = std::floor((*record)[0]);
            hole.shape = shape >= 1.0 && shape < 1e6 ? static_cast<int>(shape) : 0;
            hole.x = (*record)[1];
            hole.width = (*record)[2];
            hole.height = (*record)[3];
            hole.centre = (*record)[4];
            hole.index = recordIndex;
        } else {
            hole.shape = holes.GetInt(n, HoleInt::Shape);
            hole.x = holes.GetReal(n, HoleReal::X);
            hole.width = holes.GetReal(n, HoleReal::Width);
            hole.height = holes.GetReal(n, HoleReal::Height);
            hole.index = n;
        }
        if (hole.shape == 0)
            hole.height = hole.width;
        const double x = hole.x;
        double h = size.h;
        if (p.StructureTypeCode() == 6) {
            h = holesheet::SectionSizeFor(p, true, x).h;
            k.SetVariable("profH", real(h));
        }
        if (!record)
            hole.centre = holesheet::HoleCentreInSection(p, n, h);
        holesheet::SetHoleVariables(k, 1, hole.shape, hole.width, hole.height, x, hole.centre);

        // The nearest other hole by clear distance.
        const int other = holesheet::NearestOtherHole(holes, x, hole.width, hole.index);
        if (other >= 0)
            holesheet::SetHoleVariables(k, 2, holes.GetInt(other, HoleInt::Shape),
                                        holes.GetReal(other, HoleReal::Width), holes.GetReal(other, HoleReal::Height),
                                        holes.GetReal(other, HoleReal::X), holesheet::HoleCentreInSection(p, other, h));
        else
            holesheet::SetNoSecondHole(k);

        double supportX = 0.0, supportL = 0.0;
        const bool hanger = setSupportVariables(p, k, x, DefaultSupportWidth, supportX, supportL);

        // The nearest point load.
        double loadX = NoPosition, best = FarAway;
        bool load = false;
        for (int i = 0; i < p.projectLoads.rowCount; ++i) {
            if (p.projectLoads.GetInt(i, LoadKindCol) != LoadPoint)
                continue;
            const double x1 = p.projectLoads.GetReal(i, LoadX1);
            if (std::fabs(x1 - x) < best) {
                best = std::fabs(x1 - x);
                loadX = x1;
                load = true;
            }
        }
        k.SetVariable("loadON", load ? "1" : "0");
        k.SetVariable("loadX", real(loadX));

        // The nearer member end; a support standing at it moves the end to
        // the support's outer face.
        double endX = std::fabs(x) > std::fabs(L - x) ? L : 0.0;
        if (!hanger && supportL > 0.0 && valuerange::SamePlace(supportX, endX))
            endX = endX == 0.0 ? -supportL / 2.0 : L + supportL / 2.0;
        k.SetVariable("endX", real(endX));

        // The notch at x.
        double cutX = NoPosition;
        const int notch = p.NotchAt(x, cutX);
        k.SetVariable("cutX", real(notch >= 0 ? cutX : NoPosition));
        k.SetVariable("cutType", whole(notch >= 0 ? p.notches.GetInt(notch, NotchInt::Type) : 1));
        const double notchH = NotchGeometryHeight(p, h);
        k.SetVariable("cutH", real(notch >= 0 ? p.notches.NotchDepth(notch, nullptr, p.geometry.pitchAngle, notchH) : 0.0));
        k.SetVariable("cutW", real(notch >= 0 ? p.notches.NotchLength(notch, nullptr, p.geometry.pitchAngle, notchH) : 0.0));

        k.SetVariable("cantilever", p.geometry.IsOutsideSupports(x) ? "1" : "0");
        setPartVariables(p, k, x);
        double x1 = 0.0, x2 = L;
        p.geometry.SpanContaining(x, x1, x2);
        k.SetVariable("SpanX1", real(x1));
        k.SetVariable("SpanX2", real(x2));

        sheet.RunRuleSet(121);
        if (evaluateConditions(p, 201, file, 1, textList, 181, hole.index + 1, record != nullptr))
            result = -1;
    }
    return result;
}

int CuttingPlacementRules(QELPUU_data& project, CSVTiedosto* file, int textList, const CuttingRecord* record)
{
    QELPUU_data& p = project;
    const LoviVektori& notches = p.notches;
    const int count = record ? 1 : notches.rowCount;
    if (count == 0)
        return 0;
    ReikaLaskenta& sheet = p.holesSheet;
    QEL_Kaava& k = sheet.Second();
    const holesheet::SectionSize size = holesheet::SectionSizeFor(p, false, -1.0);
    setProjectVariables(p, k, size);
    const int recordIndex = record ? static_cast<int>(std::floor((*record)[5])) : -1;
    k.SetVariable("cuttings", whole(notches.rowCount + (record && recordIndex < 0 ? 1 : 0)));

    const double L = p.geometry.spanLength;
    const double pitch = p.geometry.pitchAngle;
    const double h = NotchGeometryHeight(p, size.h);
    int result = 0;
    for (int n = 0; n < count; ++n) {
        NotchRecord own{};
        const NotchRecord* ownRecord = nullptr;
        int row = n;
        if (record) {
            for (int i = 0; i < 5; ++i)
                own[static_cast<std::size_t>(i)] = (*record)[static_cast<std::size_t>(i)];
            ownRecord = &own;
            row = recordIndex;
        }
        const int type = record ? static_cast<int>(std::floor(own[0])) : notches.GetInt(n, NotchInt::Type);
        const double x = record ? own[1] : notches.GetReal(n, NotchReal::X);
        const int geometryRow = record ? -1 : n;
        auto setNotch = [&](int slot, int notchType, int r, const NotchRecord* rec) {
            const std::string s = std::to_string(slot);
            k.SetVariable("Cut" + s + "Type", whole(notchType));
            k.SetVariable("cut" + s + "X", real(rec ? (*rec)[1] : notches.GetReal(r, NotchReal::X)));
            k.SetVariable("cut" + s + "x3", real(notches.NotchCornerX(r, rec, pitch, h, L)));
            k.SetVariable("cut" + s + "x1", real(notches.NotchStartX(r, rec, pitch, h, L)));
            k.SetVariable("cut" + s + "x2", real(notches.NotchEndX(r, rec, pitch, h, L)));
            k.SetVariable("cut" + s + "H", real(notches.NotchDepth(r, rec, pitch, h)));
            k.SetVariable("cut" + s + "W", real(notches.NotchLength(r, rec, pitch, h)));
            k.SetVariable("cut" + s + "alfa", real(notches.NotchSlopeAngle(r, rec)));
        };
        setNotch(1, type, geometryRow, ownRecord);

        // The nearest other notch of each side by its corner.
        int nearest[2] = {-1, -1};
        double best[2] = {FarAway, FarAway};
        for (int i = 0; i < notches.rowCount; ++i) {
            if (i == row)
                continue;
            const int t = notches.GetInt(i, NotchInt::Type);
            const int side = t <= 9 ? 0 : (t > 10 ? 1 : -1);
            if (side < 0)
                continue;
            const double d = std::fabs(notches.NotchCornerX(i, nullptr, pitch, h, L) - x);
            if (d < best[side]) {
                best[side] = d;
                nearest[side] = i;
            }
        }
        for (int side = 0; side < 2; ++side) {
            const std::string s = std::to_string(side + 2);
            if (nearest[side] >= 0) {
                setNotch(side + 2, notches.GetInt(nearest[side], NotchInt::Type), nearest[side], nullptr);
                continue;
            }
            k.SetVariable("Cut" + s + "Type", "0");
            for (const char* name : {"X", "x3", "x1", "x2"})
                k.SetVariable("cut" + s + name, real(NoPosition));
            for (const char* name : {"H", "W", "alfa"})
                k.SetVariable("cut" + s + name, real(0.0));
        }

        double supportX = 0.0, supportL = 0.0;
        setSupportVariables(p, k, x, 0.0, supportX, supportL);
        k.SetVariable("endX", real(std::fabs(x) > std::fabs(L - x) ? L : 0.0));
        // The notch's corner where the full section starts again, seen from
        // the nearest support, and the inclination of the notch's face.
        k.SetVariable("cut1xi", real(notches.NotchInnerCornerX(geometryRow, ownRecord, pitch, h, L, supportX)));
        const double inclination = notches.NotchInclination(geometryRow, ownRecord, pitch, h, L);
        k.SetVariable("cut1i", real(inclination));

        // The nearest hole by the distance to its edge.
        int hole = -1;
        double bestHole = FarAway;
        for (int i = 0; i < p.holes.rowCount; ++i) {
            const double d = std::fabs(p.holes.GetReal(i, HoleReal::X) - x) - p.holes.GetReal(i, HoleReal::Width) / 2.0;
            if (d < bestHole) {
                bestHole = d;
                hole = i;
            }
        }
        const double holeX = hole >= 0 ? p.holes.GetReal(hole, HoleReal::X) : NoPosition;
        k.SetVariable("holeX", real(holeX));
        k.SetVariable("holeType", whole(hole >= 0 ? p.holes.GetInt(hole, HoleInt::Shape) : 1));
        const double holeW = hole >= 0 ? p.holes.GetReal(hole, HoleReal::Width) : 0.0;
        double holeH = hole >= 0 ? p.holes.GetReal(hole, HoleReal::Height) : 0.0;
        if (hole >= 0 && p.holes.GetInt(hole, HoleInt::Shape) == 0)
            holeH = holeW;
        k.SetVariable("holeW", real(holeW));
        k.SetVariable("holeH", real(holeH));
        k.SetVariable("holeD", real(holeW));
        double x1 = 0.0, x2 = L;
        if (holeX > 0.0)
            p.geometry.SpanContaining(holeX, x1, x2);
        k.SetVariable("SpanX1", real(x1));
        k.SetVariable("SpanX2", real(x2));
        setPartVariables(p, k, x);

        sheet.RunRuleSet(521);
        if (evaluateConditions(p, 601, file, 11, textList, 183, row + 1, record != nullptr))
            result = -1;
    }
    return result;
}
