#include "Deflections.h"

#include "CheckRecords.h"
#include "CombinationResults.h"
#include "FEM_kaikki.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TableRows.h"

#include <cmath>
#include <vector>

using design::AppendZeroRow;
using design::PositionTolerance;

namespace {

// A cross deflection smaller than this is not reported [mm].
constexpr double CrossReportLimit = 0.00001;
constexpr int PermanentClass = 1;

void AddToRow(Qelvektori& table, int row, int column, double value)
{
    table.SetReal(row, column, table.GetReal(row, column) + value);
}

const MitoitusAsetukset& DesignSettings(const QELPUU_data& p)
{
    return p.designSituation == 2 ? p.fireSettings : p.coldSettings;
}

} // namespace

int DeflectionGroup(int d)
{
    if (d < 11)
        return 1;
    if (d < 21)
        return 2;
    if (d < 31)
        return 3;
    if (d < 41)
        return 4;
    return 0;
}

int DeflectionSelector(int d)
{
    const int u = DeflectionGroup(d);
    return u == 0 ? 0 : d - 10 * (u - 1);
}

double SelectedDeflection(int v, const std::array<double, 4>& c, double x, double A, double B)
{
    switch (v) {
    case 1: return c[0];
    case 2: return c[1];
    case 3: return c[2];
    case 4: return c[3];
    case 5: return c[3] - c[0];
    case 6: return c[2] - c[1];
    case 7: return c[2] - (c[3] - c[0]);
    case 8: return c[2] + A * x * x + B * x;
    default: return 0.0;
    }
}

void PreCamberTerms(bool simpleSingleSpan, double L, double w0, double& A, double& B)
{
    A = B = 0.0;
    if (!simpleSingleSpan || !(L > 0.0))
        return;
    A = -4.0 * w0 / (L * L);
    B = 4.0 * w0 / L;
}

double DeflectionUtilisation(const DeflectionPointInput& in, const DeflectionRules& rules)
{
    const double r = in.value;
    const bool cantilever = in.location != BetweenSupports;
    if ((!cantilever && in.spanLength < rules.minimumInnerSpan) ||
        (cantilever && in.spanLength < rules.minimumCantilever) ||
        (rules.positiveOnCantilevers == 0 && cantilever && r > 0.0) ||
        (rules.positiveInInnerSpans == 0 && !cantilever && r > 0.0) ||
        (cantilever && r > 0.0 && r <= rules.positiveCantileverAllowance))
        return 0.0;
    if (in.stiffnessMissing)
        return NoResultUtilisation;
    double U = in.limit > 0.0 ? 100.0 * std::fabs(r) / in.limit : 0.0;
    if (in.spanDivisor > 0.0 && in.spanLength > 0.0) {
        const double U2 = 100.0 * std::fabs(r) / (in.spanLength / in.spanDivisor);
        if (U2 > U)
            U = U2;
    }
    if (in.location == StartCantilever && rules.startCantileverFactor > 0.0)
        return U / rules.startCantileverFactor;
    if (in.location == EndCantilever && rules.endCantileverFactor > 0.0)
        return U / rules.endCantileverFactor;
    return U;
}

DeflectionRules ProjectDeflectionRules(const QELPUU_data& p)
{
    DeflectionRules rules;
    rules.minimumInnerSpan = SettingValue(p.settings, setting::MinimumInnerSpan);
    rules.minimumCantilever = SettingValue(p.settings, setting::MinimumCantilever);
    rules.positiveOnCantilevers = static_cast<int>(std::floor(SettingValue(p.settings, setting::PositiveOnCantilevers)));
    rules.positiveInInnerSpans = static_cast<int>(std::floor(SettingValue(p.settings, setting::PositiveInInnerSpans)));
    rules.positiveCantileverAllowance = SettingValue(p.settings, setting::PositiveCantileverAllowance);
    const MitoitusAsetukset& s = DesignSettings(p);
    rules.startCantileverFactor = s.cantileverFactor1;
    rules.endCantileverFactor = s.cantileverFactor2;
    return rules;
}

bool CombinationDeflectionCurves(QELPUU_data& p, int a, Qelvektori& c1, Qelvektori& c2, Qelvektori& c3,
                                 Qelvektori& c4)
{
    Qelvektori* curves[4] = {&c1, &c2, &c3, &c4};
    for (Qelvektori* c : curves)
        c->Clear();
    const KuormaVektori& work = p.workingLoads;
    if (a < 0 || a >= work.combinations.CountCombinations(-1) || p.calculated != 1)
        return false;
    for (Qelvektori* c : curves)
        if (c->RealCount() < CurveReal::Count)
            return false;

    FEM_kaikki& model1 = p.frameModel1;
    FEM_kaikki& model2 = p.frameModel2;
    const bool shear = p.shearInDeflections == 1;
    const int creepMethod = static_cast<int>(SettingValue(p.settings, setting::CreepMethod));
    const int extraMode = static_cast<int>(SettingValue(p.settings, setting::AdditionalCreepFactor));
    const double F = extraMode == 2 ? p.functionsSheetFactor2 : p.functionsSheetFactor1;
    const int group = work.combinations.GetGroup(a);
    const bool classFromType = work.displayOptions[KuormaVektori::DurationClassModeOption] == 2;

    // The psi selector of working load case K - 1 in the project combination.
    auto psiSelector = [&](int K) {
        const int pc = work.loadCases.GetInt(K - 1, LoadCaseInt::Source);
        return std::make_pair(pc, p.projectLoads.combinations.GetPsiSelector(group, pc));
    };

    // Creep factors per solver load case, kinds 1..5.
    const Qellukuvektori& list = model1.loads.loadCases;
    std::vector<std::array<double, 5>> k(static_cast<std::size_t>(list.count));
    std::vector<int> cases(static_cast<std::size_t>(list.count));
    for (int i = 0; i < list.count; ++i) {
        const int K = static_cast<int>(list.values[static_cast<std::size_t>(i)]);
        cases[static_cast<std::size_t>(i)] = K;
        int override = -1;
        if (classFromType) {
            const auto [pc, s] = psiSelector(K);
            if (s >= 1 && s <= 3) {
                const int type = p.projectLoads.loadCases.GetInt(pc, LoadCaseInt::Source);
                const int c = p.projectLoads.loadTypes.GetInt(type, LoadTypeInt::CreepClassOfPsi1 + s - 1) + 1;
                if (c > 0)
                    override = c;
            }
        }
        for (int kind = 1; kind <= 5; ++kind)
            k[static_cast<std::size_t>(i)][static_cast<std::size_t>(kind - 1)] =
                p.DurationFactor(-1, K - 1, kind, override);
    }

    // Stiffness ratios: no combination over the combination's.
    std::array<double, 6> R{};  // kinds 1..5 at [1..5]
    bool missing = false;
    for (int kind = 1; kind <= 5; ++kind) {
        const double combined = p.SectionProperty(a, -1, kind, nullptr, 0, 0.0);
        const double reference = p.SectionProperty(-1, -1, kind, nullptr, 0, 0.0);
        const bool sound = combined > 0.0 && std::isfinite(combined);
        R[static_cast<std::size_t>(kind)] = sound ? reference / combined : 0.0;
        // The compared deflection needs the in-plane bending stiffness, and
        // with shear deformation the matching shear stiffness.
        if (!sound && (kind == 2 || (shear && kind == 4)))
            missing = true;
    }
    const double Rm[3] = {R[1], R[2], R[3]};
    const double RSm[3] = {0.0, R[4], R[5]};

    static_assert(CurveReal::Count == 4, "the solver's end curves have four columns");
    for (int e = 0; e < p.resultPoints && e < model1.members.rowCount; ++e) {
        const int n = model1.members.GetInt(e, 0);
        const double L = model1.MemberLength(n);
        const double x0 = c1.rowCount > 0 ? c1.GetReal(c1.rowCount - 1, CurveReal::X) : 0.0;
        const int row = c1.rowCount;
        for (Qelvektori* c : curves) {
            AppendZeroRow(*c, x0);
            AppendZeroRow(*c, x0 + L);
        }
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const int K = cases[i];
            double f = work.combinations.GetFactor(a, K - 1);
            const int q = p.DurationClassOfCase(p.designCodeVersion, -1, K - 1) == PermanentClass ? 0 : 1;
            if (F > 0.0) {
                if (extraMode == 1 && q == 0)
                    f *= 1.0 + F;
                else if (extraMode == 2)
                    f *= F;
            }
            if (f == 0.0)
                continue;
            double psi = 0.0;
            if (creepMethod == 2) {
                const auto [pc, s] = psiSelector(K);
                if (s >= 1 && s <= 3)
                    psi = p.projectLoads.loadCases.GetReal(pc, LoadCaseReal::Psi0 + s - 1);
            }
            const auto& kk = k[i];
            const double C[3] = {(1.0 + kk[0]) * Rm[0], (1.0 + kk[1]) * Rm[1], (1.0 + kk[2]) * Rm[2]};
            const double CS[3] = {0.0, (1.0 + kk[3]) * RSm[1], (1.0 + kk[4]) * RSm[2]};
            double ends1[2][4];
            double ends2[2][4];
            model1.MemberEndCurve(n, K, ends1);
            if (shear)
                model2.MemberEndCurve(n, K, ends2);
            for (int j = 0; j < 2; ++j) {
                for (int m = 0; m < 3; ++m) {
                    const double d = ends1[j][1 + m];
                    const double s = shear ? ends2[j][1 + m] - d : 0.0;
                    const double I = Rm[m] * d + RSm[m] * s;
                    double Fi = C[m] * d + CS[m] * s;
                    if (creepMethod == 2 && psi > 0.0)
                        Fi = Rm[m] * d + (C[m] - Rm[m]) * d / psi + RSm[m] * s + (CS[m] - RSm[m]) * s / psi;
                    AddToRow(c1, row + j, 1 + m, q * f * I);
                    AddToRow(c2, row + j, 1 + m, q * f * Fi);
                    AddToRow(c3, row + j, 1 + m, f * Fi);
                    AddToRow(c4, row + j, 1 + m, f * I);
                }
            }
        }
    }
    return missing;
}

void CombinationDeflections4(QELPUU_data& project, int a, Qelvektori& c1, Qelvektori& c2, Qelvektori& c3,
                             Qelvektori& c4)
{
    CombinationDeflectionCurves(project, a, c1, c2, c3, c4);
}

void DeflectionChecks4(QELPUU_data& p, int a, SiirtymaTulosVektori& results)
{
    const MitoitusAsetukset& settings = DesignSettings(p);
    const DeflectionRules rules = ProjectDeflectionRules(p);
    const RakenneVektori& geometry = p.geometry;
    const double L = geometry.spanLength;
    double A = 0.0, B = 0.0;
    PreCamberTerms(geometry.IsSimpleSingleSpan(), L, settings.preCamber, A, B);

    // Span positions, the outer supports and their springs.
    Qellukuvektori positions(20, 20);
    positions.orderMode = 1;
    positions.Add(0.0);
    positions.Add(L);
    double xa = L, xb = 0.0;
    bool springA = false, springB = false;
    for (int r = 0; r < geometry.rowCount; ++r) {
        if (geometry.GetInt(r, GeometryInt::Type) != RakenneVektori::Support)
            continue;
        const double x = geometry.GetReal(r, GeometryReal::X);
        positions.Add(x);
        const bool spring = geometry.GetReal(r, GeometryReal::Spring) > 0.0;
        if (x < xa)
            xa = x, springA = spring;
        if (x > xb)
            xb = x, springB = spring;
    }
    const auto position = [&](int i) { return positions.values[static_cast<std::size_t>(i)]; };

    const KuormaVektori& work = p.workingLoads;
    const int count = work.combinations.CountCombinations(-1);
    const int first = a >= 0 ? a : 0;
    const int last = a >= 0 ? a : count - 1;
    Qelvektori c[4] = {Qelvektori(20, 20), Qelvektori(20, 20), Qelvektori(20, 20), Qelvektori(20, 20)};
    for (Qelvektori& t : c)
        t.SetColumns(0, 0, CurveReal::Count);
    const Qelvektori& allowed = settings.allowedDeflections;
    for (int k = first; k <= last && k < count; ++k) {
        const int header = work.combinations.HeaderRow(k);
        if (header < 0 || work.combinations.GetInt(header, CombinationInt::DesignType) != DesignServiceability)
            continue;
        const int g = work.combinations.GetInt(header, CombinationInt::Group);
        const int group = p.projectLoads.combinations.GetGroup(g);
        const bool missing = CombinationDeflectionCurves(p, k, c[0], c[1], c[2], c[3]);
        int w = 1;
        for (int row = 0; row < c[0].rowCount; ++row) {
            const double x = c[0].GetReal(row, CurveReal::X);
            if (x > position(w) && w < positions.count - 1)
                ++w;
            const double l = position(w) - position(w - 1);
            const int E = x < xa ? StartCantilever : x > xb ? EndCantilever : BetweenSupports;
            if ((std::fabs(x - xa) < PositionTolerance && !springA) ||
                (std::fabs(x - xb) < PositionTolerance && !springB))
                continue;
            std::array<double, 4> y{}, z{};
            for (int i = 0; i < 4; ++i) {
                y[static_cast<std::size_t>(i)] = c[i].GetReal(row, CurveReal::InPlane);
                z[static_cast<std::size_t>(i)] = c[i].GetReal(row, CurveReal::Across);
            }
            for (int ar = 0; ar < allowed.rowCount; ++ar) {
                const int d = allowed.GetInt(ar, AllowedDeflectionInt::Kind);
                if (DeflectionGroup(d) != group)
                    continue;
                const int v = DeflectionSelector(d);
                DeflectionPointInput in;
                in.value = SelectedDeflection(v, y, x, A, B);
                in.spanLength = l;
                in.location = E;
                in.spanDivisor = allowed.GetReal(ar, AllowedDeflectionReal::Relative);
                in.limit = allowed.GetReal(ar, AllowedDeflectionReal::Absolute);
                in.stiffnessMissing = missing;
                const double cross = SelectedDeflection(v, z, x, 0.0, 0.0);
                int ints[5] = {w, d, E, k, g};
                double reals[5] = {DeflectionUtilisation(in, rules), in.value, x, 0.0, 0.0};
                results.StoreIfGreater(reals, ints);
                if (std::fabs(cross) > CrossReportLimit) {
                    ints[DeflectionInt::Limit] = d + 100;
                    double crossReals[5] = {0.0, cross, x, 0.0, 0.0};
                    results.StoreIfGreater(crossReals, ints);
                }
            }
        }
    }
}
