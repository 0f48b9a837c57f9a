/*
 * Adds up the solver's results per load case, each times its factor, into the forces, support
 * reactions and connector forces of one combination or one load case. ChooseSuperposition turns
 * the two indices into parallel lists of cases and factors, and the other functions multiply the
 * values of a solved frame model by them. Without a valid choice or a finished calculation the
 * force and reaction tables come back empty, while the connector rows stay as they were. Connector
 * forces come from a frame model of their own, not from the one ForceModel picks.
 */
#include "CombinationResults.h"

#include "CheckRecords.h"
#include "FEM_kaikki.h"
#include "QELPUU_data.h"
#include "TableRows.h"

#include <algorithm>
#include <array>
#include <cmath>

using design::AppendZeroRow;
using design::PositionTolerance;

namespace {

// Material type and row of the connectors' modification factor, and the
// partial-factor row of connections.
constexpr int ConnectorMaterialType = 0;
constexpr int ConnectorMaterial = 1;
constexpr int ConnectionPartialFactorType = 101;
constexpr int ConnectionPartialFactorRow = 1;
// Links of the per-ply model above this number are connectors; link
// 2001 + 10 j + s belongs to connector j + 1.
constexpr int FirstConnectorLink = 2000;

} // namespace

// The combination index a wins when both indices are in range; b counts only when a is out of
// range, so a caller passes -1 for a to get a single load case. With neither in range, valid is
// left as it was constructed and the lists stay empty.
Superposition ChooseSuperposition(const QELPUU_data& project, const FEM_kaikki& model, int a, int b)
{
    Superposition s;
    const KuormaVektori& set = project.workingLoads;
    if (a >= 0 && a < set.combinations.CountCombinations(-1)) {
        s.valid = s.combinationMode = true;
        s.combination = a;
    } else if (b >= 0 && b < set.LoadCaseCount()) {
        s.valid = true;
        s.loadCase = b;
    } else {
        return s;
    }
    const Qellukuvektori& list = model.loads.loadCases;
    for (int i = 0; i < list.count; ++i) {
        const int K = static_cast<int>(list.values[static_cast<std::size_t>(i)]);
        // The model lists its cases from 1, while b and the factor columns count from 0: b = 2
        // gives factor 1.0 to case 3 and 0.0 to the others. Cases with factor 0 are kept in the
        // lists, and the users skip them.
        const double f = s.combinationMode ? set.combinations.GetFactor(a, K - 1) : (K - 1 == b ? 1.0 : 0.0);
        s.cases.push_back(K);
        s.factors.push_back(f);
    }
    return s;
}

FEM_kaikki& ForceModel(QELPUU_data& project)
{
    return project.shearInForces != 0 ? project.frameModel2 : project.frameModel1;
}

// Each element gives two rows, one per end, so a joint appears twice at the same x and a jump in
// shear or moment there is kept. Elements of 500 and 700 give rows at 0, 500, 500 and 1200, which
// is right only while the member rows stand in order along the member.
void CombinationForceRows(QELPUU_data& project, int a, int b, std::vector<CombinationForceRow>& rows)
{
    rows.clear();
    FEM_kaikki& model = ForceModel(project);
    const Superposition s = ChooseSuperposition(project, model, a, b);
    if (!s.valid || project.calculated != 1)
        return;

    static_assert(ForceReal::Count == 7, "the solver's end diagrams have seven columns");
    // The cases that count, in the order of the cases.
    std::vector<std::pair<int, double>> terms;
    // Filtered once here, because the terms are gone through again for every element and each one
    // costs a call to the model.
    for (std::size_t k = 0; k < s.cases.size(); ++k)
        if (s.factors[k] != 0.0)
            terms.emplace_back(s.cases[k], s.factors[k]);
    const int elements = std::min(project.resultPoints, model.members.rowCount);
    rows.reserve(static_cast<std::size_t>(std::max(elements, 0)) * 2);
    double x0 = 0.0;
    for (int i = 0; i < elements; ++i) {
        const int n = model.members.GetInt(i, FemMemberInt::Number);
        const double L = model.MemberLength(n);
        // The diagram values of the two ends, added up over the load cases
        // in the order of the cases.
        std::array<CombinationForceRow, 2> sum{};
        sum[0][ForceReal::X] = x0;
        sum[1][ForceReal::X] = x0 + L;
        x0 = x0 + L;
        for (const auto& [K, f] : terms) {
            double ends[2][7];
            model.MemberEndDiagram(n, K, ends);
            // Starts at N, because the position set above must not be added up or scaled by the
            // factors.
            for (int j = 0; j < 2; ++j)
                for (int col = ForceReal::N; col < ForceReal::Count; ++col)
                    sum[static_cast<std::size_t>(j)][static_cast<std::size_t>(col)] += f * ends[j][col];
        }
        rows.push_back(sum[0]);
        rows.push_back(sum[1]);
    }

    if (!s.combinationMode)
        return;
    const int D = project.DurationClassOfCase(project.designCodeVersion, a, -1);
    const ReikaVektori& points = project.userPoints;
    for (CombinationForceRow& row : rows) {
        const double x = row[ForceReal::X];
        // A user point with given forces replaces the sums at its place, in both rows of a joint,
        // but only for its own duration class. The class is stored from 0, so a stored 2 matches D
        // = 3.
        const int p = points.FindAt(x, PositionTolerance);
        if (p < 0 || points.GetInt(p, UserPointInt::Kind) != UserPointGivenForces ||
            points.GetInt(p, UserPointInt::DurationClass) + 1 != D)
            continue;
        // Brings the stored values to the scale of the solver's rows: a force of 12.5 becomes
        // 12500 and a moment of 3.2 becomes 3200000.
        row[ForceReal::N] = points.GetReal(p, UserPointReal::N) * 1000.0;
        row[ForceReal::Vy] = points.GetReal(p, UserPointReal::Vy) * 1000.0;
        row[ForceReal::Vz] = points.GetReal(p, UserPointReal::Vz) * 1000.0;
        row[ForceReal::T] = 0.0;
        row[ForceReal::My] = points.GetReal(p, UserPointReal::My) * 1.0e6;
        row[ForceReal::Mz] = points.GetReal(p, UserPointReal::Mz) * 1.0e6;
    }
}

void CombinationForces4(QELPUU_data& project, int a, int b, Qelvektori& forces)
{
    forces.Clear();
    if (forces.RealCount() < ForceReal::Count)
        return;
    std::vector<CombinationForceRow> rows;
    CombinationForceRows(project, a, b, rows);
    forces.ReserveRows(static_cast<int>(rows.size()));
    for (const CombinationForceRow& row : rows)
        forces.AddRow(nullptr, row, nullptr);
}

void CombinationSupportReactions4(QELPUU_data& project, int a, int b, Qelvektori& reactions, int lateral,
                                  int axes)
{
    // Nothing to add up leaves the table empty: rows of an earlier call
    // would read as the results of this one.
    reactions.Clear();
    FEM_kaikki& model = ForceModel(project);
    const Superposition s = ChooseSuperposition(project, model, a, b);
    if (!s.valid || project.calculated != 1 || reactions.RealCount() < ReactionReal::Count)
        return;

    const RakenneVektori& geometry = project.geometry;
    const SivuTukiVektori& laterals = project.lateralSupports;
    const int firstSupport = geometry.FirstOfType(RakenneVektori::Support);
    const int ns = geometry.CountType(RakenneVektori::Support);
    const int firstLateral = laterals.FirstOfType(1);
    // With lateral 0 the lateral supports get no rows, but they are still looked up at the
    // supports below.
    const int nl = lateral != 0 ? laterals.CountType(1) : 0;
    for (int i = 0; i < ns + nl; ++i)
        AppendZeroRow(reactions, 0.0);

    // Solver support numbers, as the frame-model writer gives them: the
    // supports in table order, a support at the place of an earlier one
    // standing as that one (it carries nothing of its own), then the
    // lateral supports of both edges that stand at no support, one at each
    // place, in order along the member.
    std::vector<int> number(static_cast<std::size_t>(ns + nl), 0);
    std::vector<int> lateralAt(static_cast<std::size_t>(ns), -1);
    const std::vector<int> standIn = geometry.SupportStandIns();
    // Supports at 0, 4000 and 4000 with a lateral support of both edges at 2000 get the numbers 1,
    // 2, 0 and 3. A row left at 0 has no solver support and keeps zero reactions. The order must
    // match the frame-model writer's, or reactions land on the wrong rows.
    int next = 0;
    for (int i = 0; i < ns; ++i) {
        if (standIn[static_cast<std::size_t>(i)] != i)
            continue;
        number[static_cast<std::size_t>(i)] = ++next;
        const double x = geometry.GetReal(firstSupport + i, GeometryReal::X);
        lateralAt[static_cast<std::size_t>(i)] =
            laterals.FindAt(1, x, PositionTolerance, LateralBothEdgesAtSupport);
    }
    double lastLateral = 0.0;
    bool anyLateral = false;
    for (int k = 0; k < nl; ++k) {
        const int row = firstLateral + k;
        const double x = laterals.GetReal(row, LateralReal::X);
        if (laterals.GetInt(row, LateralInt::Restraint) != LateralBothEdgesAtSupport ||
            geometry.FindAt(RakenneVektori::Support, x, PositionTolerance) >= 0 ||
            (anyLateral && valuerange::SamePlace(lastLateral, x)))
            continue;
        number[static_cast<std::size_t>(ns + k)] = ++next;
        lastLateral = x;
        anyLateral = true;
    }

    const double pitch = geometry.pitchAngle * M_PI / 180.0;
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    std::vector<std::array<double, ReactionReal::Count>> sums(static_cast<std::size_t>(ns + nl));
    for (int i = 0; i < ns + nl; ++i) {
        auto& sum = sums[static_cast<std::size_t>(i)];
        sum.fill(0.0);
        const int support = number[static_cast<std::size_t>(i)];
        if (support <= 0)
            continue;
        for (std::size_t k = 0; k < s.cases.size(); ++k) {
            const double f = s.factors[k];
            if (f == 0.0)
                continue;
            double r[6];
            model.SupportReactions(support, s.cases[k], r);
            // Turns the reactions into the member's axes by the pitch. Both new values need both
            // old ones, hence the temporaries: at 30 degrees, r[0] = 0 and r[1] = 1000 become 500
            // and 866. Components 2 and 5 belong to the axis of rotation and stay.
            if (axes == ReactionMemberAxes) {
                const double r0 = cp * r[0] + sp * r[1], r1 = cp * r[1] - sp * r[0];
                const double r3 = cp * r[3] + sp * r[4], r4 = cp * r[4] - sp * r[3];
                r[0] = r0, r[1] = r1, r[3] = r3, r[4] = r4;
            }
            for (int c = 0; c < ReactionReal::Count; ++c)
                sum[static_cast<std::size_t>(c)] += f * r[c];
        }
    }
    // A lateral support at a support takes that support's reaction across
    // the member plane.
    for (int i = 0; i < ns; ++i) {
        const int k = lateralAt[static_cast<std::size_t>(i)];
        if (k < 0)
            continue;
        auto& support = sums[static_cast<std::size_t>(i)];
        // Without a row for the lateral support the reaction is not moved, yet it is still taken
        // off the support below.
        if (k < nl) {
            auto& side = sums[static_cast<std::size_t>(ns + k)];
            side.fill(0.0);
            side[ReactionReal::Fz] = support[ReactionReal::Fz];
        }
        support[ReactionReal::Fz] = 0.0;
    }
    for (int i = 0; i < ns + nl; ++i)
        reactions.SetRow(i, nullptr, sums[static_cast<std::size_t>(i)], nullptr);
}

// A characteristic value of 5000 with kmod 0.8 and gammaM 1.25 gives a capacity of 3200, so a
// force of 1600 gives a utilisation of 50 percent.
ConnectorResult ConnectorCheck(const ConnectorInput& in)
{
    ConnectorResult r;
    const double R = in.characteristic * in.kmod / in.gammaM;
    // A capacity that is not positive or not finite comes from bad data (a
    // partial factor of 0 or below): the connector fails visibly.
    if (!(R > 0.0) || !std::isfinite(R)) {
        r.utilisation = NoResultUtilisation;
        return r;
    }
    r.capacity = R;
    r.utilisation = 100.0 * std::fabs(in.force) / R;
    return r;
}

// Raises each connector's stored utilisation and never lowers it, so calls for several
// combinations leave the governing one. Nothing here resets the column; old values must be cleared
// before a new round.
void ConnectorUtilisation4(QELPUU_data& project, int a, int b)
{
    FEM_kaikki& model = project.frameModel3;
    const Superposition s = ChooseSuperposition(project, model, a, b);
    if (!s.valid || project.calculated != 1)
        return;
    // A single load case has no duration class or partial factor, so the characteristic capacity
    // is used unreduced.
    double kmod = 1.0, gammaM = 1.0;
    if (s.combinationMode) {
        kmod = project.KmodForCase(a, -1, ConnectorMaterialType, ConnectorMaterial);
        gammaM = project.materials.GetPartialFactor(ConnectionPartialFactorType, ConnectionPartialFactorRow);
    }
    LisaOsatVektori& parts = project.additionalParts;
    for (int m = 0; m < model.members.rowCount; ++m) {
        const int n = model.members.GetInt(m, FemMemberInt::Number);
        if (n <= FirstConnectorLink)
            continue;
        // Link 2013 gives 13 / 10 + 1 = 2, the second connector. This holds for s from 0 to 8;
        // link 2010 already counts to the next connector.
        const int part = parts.NthOfKind(LisaOsatVektori::Clip, (n - FirstConnectorLink) / 10 + 1);
        if (part < 0)
            continue;
        const double characteristic = parts.GetReal(part, PartReal::Value);
        if (!(characteristic > 0.0))
            continue;
        // Added up with signs, so that load cases pulling opposite ways cancel before the absolute
        // value is taken.
        double sum = 0.0;
        for (std::size_t k = 0; k < s.cases.size(); ++k) {
            if (s.factors[k] == 0.0)
                continue;
            double f12[12];
            model.MemberEndForces(n, s.cases[k], f12, nullptr);
            sum += s.factors[k] * f12[0];
        }
        const double F = std::fabs(sum);
        const ConnectorResult r = ConnectorCheck({characteristic, kmod, gammaM, F});
        // Several links can belong to one connector, and the largest utilisation stays; an equal
        // one leaves the row alone.
        if (!(r.utilisation > parts.GetReal(part, PartReal::Utilisation)))
            continue;
        const Qelalkio* row = parts.Row(part);
        // The whole row is copied so that SetRow writes the other columns back unchanged.
        std::vector<double> reals = row->reals;
        reals[PartReal::Utilisation] = r.utilisation;
        reals[PartReal::Force1] = r.capacity * 0.001;
        reals[PartReal::Force2] = F * 0.001;
        parts.SetRow(part, nullptr, reals, nullptr);
    }
}
