// The model generator's load step: the load cases of a quick structure from
// its load-case list and the load types, the generated loads computed from
// the parameter values, and the default combinations of the structure type.
#include "MallinLuonti.h"
#include "DataReads.h"

#include "ProjectServices.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "numbers.h"
#include "ValueRanges.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Turns the entered parameter values into the load side of the project: load cases copied from the
// load-type table, generated loads and, on request, the type's default combinations. The type is
// checked before any load is deleted, then the cases are built from the list and the roles, and
// the loads refer to a case by slot number. Roof loads also read the stored geometry (span length
// and support positions), so BuildGeometry has to run first with the same values. Generated loads
// carry group 1 or 2, the groups cleared at the start, so a second run replaces them.
constexpr double Pi = 3.14159265358979323846;

struct ListLine {
    std::string name;
    int loadType = 0;
};

// The load-case list of a type: "name;load-type number" lines.
std::vector<ListLine> ReadLoadCaseList(const QELPUU_data& p, int group)
{
    std::vector<ListLine> lines;
    const int rows = p.modelFile.GetRowCount(group);
    for (int r = 1; r <= rows; ++r) {
        const std::string& text = p.modelFile.GetRow(group, r);
        // Without a semicolon the search gives npos, and substr then takes the whole line as the
        // name.
        const std::size_t sep = text.find(';');
        ListLine line;
        line.name = Trim(text.substr(0, sep));
        if (sep != std::string::npos) {
            long long k = 0;
            // The range check keeps the cast to int from overflowing. A number that fails it
            // leaves load type 0, which makes no case unless a user choice or a variant replaces
            // it.
            if (num::parseInt(Trim(text.substr(sep + 1)), k) && k > -1000000 && k < 1000000)
                line.loadType = static_cast<int>(k);
        }
        // Lines without a usable number are kept too, because a line's place in the list is its
        // case number.
        lines.push_back(line);
    }
    // A load type the user chose for a case (input group 108) replaces the
    // list's own.
    for (std::size_t i = 0; i < lines.size() && i < p.structureInts.size(); ++i)
        if (p.structureInts[i] > 0)
            lines[i].loadType = p.structureInts[i];
    return lines;
}

// One role of a type's load-case list: the case of a slot that may take its
// load type from a variant section and its movable share from a parameter.
struct CaseRole {
    int slot = 0;             // 1-based case number
    int variantGroup = 0;     // 0: no variant
    // 0-based, while model file rows count from 1; a negative index leaves the list's load type in
    // force.
    int variantIndex = -1;
    bool overrideShare = false;
    double share = 0.0;
};

} // namespace

int MallinLuonti::GenerateLoads(int type, int loadCasesForOwn, int defaultCombinations)
{
    if (!project_ || type < 1 || type > 4)
        return UnknownType;
    QELPUU_data& p = *project_;
    const int code = TypeCode(type);

    // The parameters are loaded before the checks, and both refusals return before this step has
    // touched the project's loads.
    LoadParameterSet(type);
    if (!PitchAllowed(type))
        return PitchRefused;
    if (!LengthAllowed(type))
        return LengthRefused;
    const std::vector<ListLine> list = ReadLoadCaseList(p, code * 100 + 2);

    const auto& s1r = reals[0];
    const auto& s2r = reals[1];
    const auto& s3r = reals[2];
    const auto& s2i = ints[1];
    const auto& s3i = ints[2];
    KuormaVektori& loads = p.projectLoads;

    loads.DeleteCopyGroup(1);
    loads.DeleteCopyGroup(2);

    // Load cases.
    std::vector<CaseRole> roles;
    if (code == 1) {
        roles.push_back({s3i[1], 0, -1, true, s3r[2]});
        roles.push_back({s3i[3], WizardVektori::ImposedCategoryGroup, s3i[4], true, s3r[5]});
    } else if (code == 2 || code == 5 || code == 6) {
        roles.push_back({s3i[2], WizardVektori::SnowLoadTypeGroup, s3i[3], true, s3r[5]});
    } else if (code == 3) {
        // Column roles may change the load type but keep the movable shares of the load-type row.
        roles.push_back({s3i[1], WizardVektori::ColumnImposedCategoryGroup, s3i[2], false, 0.0});
        roles.push_back({s3i[3], WizardVektori::ColumnSnowLoadTypeGroup, s3i[4], false, 0.0});
    }
    // A floor beam hands its area loads to the vibration sheet: dead,
    // partition and live load, and the live-load case's quasi-permanent
    // combination factor once that case is made (0 until then).
    if (code == 1) {
        p.vibrationSheet.reals[0] = s3r[0];
        p.vibrationSheet.reals[1] = s3r[1];
        p.vibrationSheet.reals[2] = s3r[3];
        p.vibrationSheet.reals[3] = 0.0;
    }
    // Type 4 keeps its present cases unless loadCasesForOwn is set; the default combinations
    // further down are then left alone as well.
    const bool makeCases = type != 4 || loadCasesForOwn;
    if (makeCases) {
        loads.loadCases.Clear();
        for (std::size_t j = 1; j <= list.size(); ++j) {
            int k = list[j - 1].loadType;
            const CaseRole* role = nullptr;
            for (const CaseRole& r : roles)
                if (r.slot == static_cast<int>(j))
                    role = &r;
            // The variant is looked up last, so it wins over both the list and the user's choice.
            // Index 2 needs at least 3 rows and reads row 3.
            if (role && role->variantGroup > 0 && role->variantIndex >= 0 &&
                p.modelFile.GetRowCount(role->variantGroup) > role->variantIndex)
                k = p.modelFile.GetLineInt(role->variantGroup, role->variantIndex + 1);
            if (k < 1 || k > loads.loadTypes.rowCount)
                continue;
            const Qelalkio* source = loads.loadTypes.Row(k - 1);
            // The row's values are copied and then addressed by column, so a load type with fewer
            // than 2 integers or 5 reals makes no case.
            if (!source || source->ints.size() < 2 || source->reals.size() < 5)
                continue;
            // Copies, so that the changes below stay out of the load-type table.
            std::vector<int> caseInts = source->ints;
            std::vector<double> caseReals = source->reals;
            caseInts[LoadCaseInt::Source] = k - 1;
            if (role && role->overrideShare) {
                caseReals[LoadCaseReal::MovableUltimate] = role->share;
                caseReals[LoadCaseReal::MovableServiceability] = role->share;
            }
            const char* texts[] = {list[j - 1].name.c_str()};
            loads.loadCases.AddRow(texts, caseReals, caseInts);
            // Read from the finished case, so the factor is that of the load type actually chosen,
            // variant included.
            if (code == 1 && static_cast<int>(j) == s3i[3])
                p.vibrationSheet.reals[3] = caseReals[LoadCaseReal::Psi2];
        }
    }

    // Loads. Each is added only when its value is not 0; a slot that names
    // no load case makes no load.
    auto add = [&loads](const std::string& name, int slot, int kind, int direction, int mode, int group,
                        double value, double x1, double x2) {
        if (value == 0.0 || !std::isfinite(value))
            return;
        // Slots count from 1 and case rows from 0: slot 3 is passed as 2, an unset slot 0 as -1.
        loads.AddLoad(name, slot - 1, kind, direction, mode, group, value, value, x1, x2, 0.0);
    };
    auto areaName = [](double q) { return num::fixed(q, 2) + " kN/m2"; };
    auto lineName = [](double v) { return num::fixed(std::fabs(v), 2) + " kN/m"; };

    const int n = SpanCount(type);
    double H = s1r[0] + s1r[10];
    for (int j = 1; j <= n; ++j)
        H += s1r[static_cast<std::size_t>(j)];
    const RakenneVektori& g = p.geometry;

    if (code == 1) {
        // 1 kN/m2 is 0.001 N/mm2, so 2.5 kN/m2 is stored as -0.0025.
        add(areaName(s3r[0]), s3i[0], LoadArea, 2, LocationAlongMember, 1, -s3r[0] * 0.001, 0.0, H);
        add(areaName(s3r[1]), s3i[1], LoadArea, 2, LocationAlongMember, 1, -s3r[1] * 0.001, 0.0, H);
        add(areaName(s3r[3]), s3i[3], LoadArea, 2, LocationAlongMember, 1, -s3r[3] * 0.001, 0.0, H);
    } else if (code == 2 || code == 5 || code == 6) {
        const double pitch = s2r[0] * Pi / 180.0;
        const double c = code == 5 ? 1.0 : std::cos(pitch);
        // Horizontal lengths are stretched to the slope: at a pitch of 60 degrees c is 0.5, and H
        // = 4000 gives F = 8000. The purlin (code 5) is level, so its lengths stay as entered.
        const double F = H / c;
        // The geometry step stores support positions rounded to two decimals. Snapping puts the
        // segment ends on those values instead of a hair beside them.
        auto S = [&g](double x) { return g.SnapToSupport(x, valuerange::SamePosition); };
        const double o1 = s1r[0], o2 = s1r[10];
        struct Segment {
            double x1, x2;
            bool overhang;
            bool present;
        };
        // Start overhang, spans, end overhang. The order matters, as index 0 is taken for the
        // start overhang below.
        const Segment segments[3] = {
            {0.0, S(o1 / c), true, o1 > 0.0},
            {S(o1 / c), S(F - o2 / c), false, true},
            {S(F - o2 / c), S(F), true, o2 > 0.0},
        };
        const Segment whole{0.0, S(F), false, true};

        if (code == 5) {
            const double a = std::cos(pitch), b = std::sin(pitch), B = s2r[1];
            // True when the purlin's section stands upright, which is when the geometry step gives
            // it no tilt; false when it is tilted with the roof.
            const bool pitched = s2i[5] != 0;
            // The load width B is already in the value: 0.6 kN/m2 over 1000 mm gives 0.6 N/mm,
            // which is also 0.6 kN/m, so the same number serves in the name.
            auto line = [&](int slot, int direction, double value, const Segment& s) {
                add(lineName(value), slot, LoadLine, direction, LocationAlongMember, 1, value, s.x1, s.x2);
            };
            for (const Segment& s : segments) {
                if (!s.present)
                    continue;
                const double q = s.overhang ? s3r[1] : s3r[0];
                const double press = s.overhang ? s3r[8] : s3r[6];
                const double lift = s.overhang ? s3r[9] : s3r[7];
                if (!pitched) {
                    // In a tilted section the dead load splits between both section axes, while
                    // wind, square to the roof, stays on one. At 30 degrees, 1 kN/m2 over 1000 mm
                    // gives -0.866 and 0.5 N/mm.
                    line(s3i[0], -2, -a * q * B * 0.001, s);
                    line(s3i[0], -3, b * q * B * 0.001, s);
                    line(s3i[6], -2, -press * B * 0.001, s);
                    line(s3i[7], -2, lift * B * 0.001, s);
                } else {
                    line(s3i[0], -2, -q * B * 0.001, s);
                    // For an upright section it is the other way round: dead load stays whole and
                    // wind is split by cosine and sine.
                    line(s3i[6], -2, -a * press * B * 0.001, s);
                    line(s3i[7], -2, a * lift * B * 0.001, s);
                    line(s3i[6], -3, -b * press * B * 0.001, s);
                    line(s3i[7], -3, b * lift * B * 0.001, s);
                }
            }
            const double snow = s3r[2] * s3r[4];
            if (!pitched) {
                // One cosine turns snow on the horizontal projection into load per roof area, the
                // other takes the component along the axis. At 30 degrees, 2 kN/m2 over 1000 mm
                // gives -1.5 N/mm here and 0.866 on the other axis.
                line(s3i[2], -2, -a * a * snow * B * 0.001, whole);
                line(s3i[2], -3, b * a * snow * B * 0.001, whole);
            } else {
                line(s3i[2], -2, -a * snow * B * 0.001, whole);
            }
        } else {
            // Variant 1, and the first part of the tapered beam; the second
            // part of the tapered beam takes its own values beyond the ridge.
            struct Values {
                double deadOverhang, deadMain, snow, pressOverhang, pressMain, liftOverhang, liftMain;
            };
            const Values first{s3r[1], s3r[0], s3r[2] * s3r[4], s3r[8], s3r[6], s3r[9], s3r[7]};
            // The second part's values lie ten places after the first's, except s3r[4], which
            // multiplies the snow of both parts.
            const Values second{s3r[11], s3r[10], s3r[12] * s3r[4], s3r[18], s3r[16], s3r[19], s3r[17]};
            double r = g.spanLength;
            bool tapered = false;
            if (code == 6) {
                const double ridge = p.taperedValues[6];
                // A negative ridge position means none is given, and the middle of the member is
                // used.
                r = ridge >= 0.0 ? ridge : g.spanLength / 2.0;
                tapered = std::floor(p.taperedValues[1]) != 0.0;
                if (!tapered)
                    r = g.spanLength;
            }
            auto part = [&](const Values& v, int group) {
                auto area = [&](const std::string& name, int slot, int direction, int mode, double value,
                                Segment s, bool startOverhang) {
                    // Group 1 ends at r and group 2 starts there. With r = 5000, a main segment
                    // from 500 to 9500 becomes 500 to 5000 and 5000 to 9500.
                    if (code == 6) {
                        if (group == 1) {
                            if (s.x2 > r)
                                s.x2 = r;
                        } else {
                            if (s.x1 < r)
                                s.x1 = r;
                            if (startOverhang && r > 0.0)
                                s.x1 = r;
                        }
                        // Drops a segment lying wholly in the other part, whose start would now be
                        // at or beyond its end.
                        if (!(s.x2 > s.x1))
                            return;
                    }
                    add(name, slot, LoadArea, direction, mode, group, value, s.x1, s.x2);
                };
                for (int i = 0; i < 3; ++i) {
                    const Segment& s = segments[i];
                    if (!s.present)
                        continue;
                    const double q = s.overhang ? v.deadOverhang : v.deadMain;
                    const double press = s.overhang ? v.pressOverhang : v.pressMain;
                    const double lift = s.overhang ? v.liftOverhang : v.liftMain;
                    area(areaName(q), s3i[0], 2, LocationAlongMember, -q * 0.001, s, i == 0);
                    area(areaName(std::fabs(press)), s3i[6], -2, LocationAlongMember, -press * 0.001, s, i == 0);
                    area(areaName(std::fabs(lift)), s3i[7], -2, LocationAlongMember, lift * 0.001, s, i == 0);
                }
                // Snow is given on the horizontal projection, so no cosine is applied here, unlike
                // for the purlin.
                area(areaName(std::fabs(v.snow)), s3i[2], 2, LocationProjectionX, -v.snow * 0.001, whole, false);
            };
            part(first, 1);
            if (tapered)
                part(second, 2);
        }
    } else if (code == 3) {
        // A column's lengths start at index 0 and have no overhangs, so its height is summed
        // separately from H.
        double A = 0.0;
        for (int j = 0; j < n; ++j)
            A += s1r[static_cast<std::size_t>(j)];
        const double zSign = p.signFactors.local[3] == 1.0 ? -1.0 : 1.0;
        const int pointSlots[4][2] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}};
        for (const auto& ps : pointSlots) {
            const double P = s3r[static_cast<std::size_t>(ps[0])];
            const int slot = s3i[static_cast<std::size_t>(ps[1])];
            if (P == 0.0)
                continue;
            // kN to N, at the top of the column: 12 kN becomes -12000 at A.
            add(num::fixed(P, 2) + " kN", slot, LoadPoint, 2, LocationAlongMember, 1, -P * 1000.0, A, A);
            // This load and the next scale with P, so they share its slot and vanish with it.
            if (s3r[7] != 0.0)
                add(" ", slot, LoadPoint, -6, LocationAlongMember, 1, -s3r[7] * P * 1000.0, A, A);
            if (s3r[8] != 0.0)
                add(" ", slot, LoadPoint, -5, LocationAlongMember, 1, zSign * s3r[8] * P * 1000.0, A, A);
        }
        add(areaName(std::fabs(s3r[6])), s3i[5], LoadArea, -2, LocationAlongMember, 1, -s3r[6] * 0.001, 0.0, A);
    }

    // Default combinations of the type, rescaled to the reliability class.
    if (defaultCombinations && makeCases) {
        const CSVTiedosto* defaults = p.modelFile.DefaultFile(code);
        // A defaults file without combinations leaves the present ones.
        const int rows = defaults ? defaults->GetRowCount(401) : 0;
        if (rows > 0) {
            KuormaYhdVektori& comb = loads.combinations;
            comb.Clear();
            comb.defaultRows.AddTo(comb, *defaults, 401, "a load combination row");
            // Has to follow AddTo, as it works on the rows just added.
            RescaleCombinationFactors(p, -1, p.materials.gammaColumn);
        }
    }
    return Done;
}
