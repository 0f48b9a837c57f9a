#include "Deflections.h"

#include "CheckRecords.h"
#include "CombinationResults.h"
#include "FEM_kaikki.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TableRows.h"
#include "ValueRanges.h"

#include <cmath>
#include <memory>
#include <span>
#include <utility>
#include <vector>


namespace {

// A cross deflection smaller than this is not reported [mm].
constexpr double CrossReportLimit = 0.00001;
constexpr int PermanentClass = 1;

const MitoitusAsetukset& DesignSettings(const QELPUU_data& p)
{
    return p.designSituation == 2 ? p.fireSettings : p.coldSettings;
}

// A row of the allowed deflections: its kind d, the selector of d and the
// limits.
struct Limit {
    int d, v;
    double spanDivisor, limit;
};

// The bodies of SelectedDeflection and DeflectionUtilisation, inlined into
// the row loop of the checks.
inline double selectedDeflection(int v, const std::array<double, 4>& c, double x, double A, double B)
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

inline double deflectionUtilisation(const DeflectionPointInput& in, const DeflectionRules& rules, double& judgement)
{
    const double r = in.value;
    const bool cantilever = in.location != BetweenSupports;
    judgement = DeflectionWaived;
    if ((!cantilever && in.spanLength < rules.minimumInnerSpan) ||
        (cantilever && in.spanLength < rules.minimumCantilever) ||
        (rules.positiveOnCantilevers == 0 && cantilever && r > 0.0) ||
        (rules.positiveInInnerSpans == 0 && !cantilever && r > 0.0) ||
        (cantilever && r > 0.0 && r <= rules.positiveCantileverAllowance))
        return 0.0;
    const bool relative = in.spanDivisor > 0.0 && in.spanLength > 0.0;
    judgement = in.limit > 0.0 || relative ? DeflectionJudged : DeflectionUnlimited;
    if (in.stiffnessMissing)
        return NoResultUtilisation;
    double U = in.limit > 0.0 ? 100.0 * std::fabs(r) / in.limit : 0.0;
    if (relative) {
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
    return selectedDeflection(v, c, x, A, B);
}

void PreCamberTerms(bool simpleSingleSpan, double L, double w0, double& A, double& B)
{
    A = B = 0.0;
    if (!simpleSingleSpan || !(L > 0.0))
        return;
    A = -4.0 * w0 / (L * L);
    B = 4.0 * w0 / L;
}

double DeflectionUtilisation(const DeflectionPointInput& in, const DeflectionRules& rules, double* judgement)
{
    double j = DeflectionWaived;
    const double u = deflectionUtilisation(in, rules, j);
    if (judgement)
        *judgement = j;
    return u;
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

namespace {

// What the curves of every combination of one design run share: the
// settings, the members and the solver's load cases with their creep
// factors, and the stiffness ratios per load-duration class. Worked out
// once for all the combinations a deflection check adds up.
class CurveBuilder {
public:
    explicit CurveBuilder(QELPUU_data& p);

    // The four curves of combination a (0 / 0 / 4 rows one after another in
    // rows[0..3], two rows per element); true when the combination's
    // stiffness was missing. With along false the deflection along the
    // member is left 0 (for a caller that reads only the cross ones).
    bool Build(int a, std::vector<double> (&rows)[4], bool along = true);

private:
    // The stiffness ratios of the load-duration class of combination a,
    // kinds 1..5 at [1..5], and whether the compared deflection lacks one.
    const std::pair<std::array<double, 6>, bool>& Ratios(int a);
    // Creep factors of kinds 1..5 of solver load case i with that class
    // override.
    const std::array<double, 5>& CreepFactors(std::size_t i, int override);
    // The end curves of element e under solver load case i (without and
    // with shear deformation), asked of the models once per builder: every
    // combination of a check adds up the same ones.
    struct EndCurves {
        double plain[2][4] {};
        double sheared[2][4] {};
    };
    const EndCurves& Ends(std::size_t e, std::size_t i);

    QELPUU_data& p_;
    const KuormaVektori& work_;
    FEM_kaikki& model1_;
    FEM_kaikki& model2_;
    bool shear_;
    int creepMethod_;
    int extraMode_;
    double F_;
    bool classFromType_;
    std::vector<int> cases_;      // solver load case numbers K
    std::vector<int> variable_;   // 0 for a case of the permanent class, else 1
    std::vector<std::pair<int, double>> elements_;  // member number, length
    std::array<double, 6> reference_{};             // kinds 1..5 at [1..5]
    bool referenceKnown_ = false;
    std::vector<std::pair<int, std::pair<std::array<double, 6>, bool>>> ratios_;  // by class
    std::vector<std::pair<std::pair<std::size_t, int>, std::array<double, 5>>> creep_;
    std::vector<EndCurves> ends_;  // by element, then solver load case
    std::vector<bool> endsKnown_;
};

CurveBuilder::CurveBuilder(QELPUU_data& p)
    : p_(p)
    , work_(p.workingLoads)
    , model1_(p.frameModel1)
    , model2_(p.frameModel2)
{
    shear_ = p.shearInDeflections == 1;
    creepMethod_ = static_cast<int>(SettingValue(p.settings, setting::CreepMethod));
    extraMode_ = static_cast<int>(SettingValue(p.settings, setting::AdditionalCreepFactor));
    F_ = extraMode_ == 2 ? p.functionsSheetFactor2 : p.functionsSheetFactor1;
    classFromType_ = work_.displayOptions[KuormaVektori::DurationClassModeOption] == 2;
    const Qellukuvektori& list = model1_.loads.loadCases;
    for (int i = 0; i < list.count; ++i) {
        const int K = static_cast<int>(list.values[static_cast<std::size_t>(i)]);
        cases_.push_back(K);
        variable_.push_back(p.DurationClassOfCase(p.designCodeVersion, -1, K - 1) == PermanentClass ? 0 : 1);
    }
    for (int e = 0; e < p.resultPoints && e < model1_.members.rowCount; ++e) {
        const int n = model1_.members.GetInt(e, FemMemberInt::Number);
        elements_.emplace_back(n, model1_.MemberLength(n));
    }
}

const std::pair<std::array<double, 6>, bool>& CurveBuilder::Ratios(int a)
{
    // The section's stiffness depends on the combination only through its
    // load-duration class.
    const int ldc = p_.DurationClassOfCase(p_.designCodeVersion, a, -1);
    for (const auto& r : ratios_)
        if (r.first == ldc)
            return r.second;
    // The stiffness of no combination is that of the first class; a
    // combination of that class has the same.
    constexpr int ReferenceClass = 1;
    if (!referenceKnown_) {
        p_.SectionProperties(-1, -1, reference_);
        referenceKnown_ = true;
    }
    std::array<double, 6> combined{};
    if (ldc != ReferenceClass)
        p_.SectionProperties(a, -1, combined);
    // Stiffness ratios: no combination over the combination's.
    std::array<double, 6> R{};
    bool missing = false;
    for (int kind = 1; kind <= 5; ++kind) {
        const double reference = reference_[static_cast<std::size_t>(kind)];
        const double c = ldc == ReferenceClass ? reference : combined[static_cast<std::size_t>(kind)];
        const bool sound = c > 0.0 && std::isfinite(c);
        R[static_cast<std::size_t>(kind)] = sound ? reference / c : 0.0;
        // The compared deflection needs the in-plane bending stiffness, and
        // with shear deformation the matching shear stiffness.
        if (!sound && (kind == 2 || (shear_ && kind == 4)))
            missing = true;
    }
    ratios_.emplace_back(ldc, std::make_pair(R, missing));
    return ratios_.back().second;
}

const std::array<double, 5>& CurveBuilder::CreepFactors(std::size_t i, int override)
{
    for (const auto& c : creep_)
        if (c.first.first == i && c.first.second == override)
            return c.second;
    std::array<double, 5> k{};
    p_.DurationFactors(-1, cases_[i] - 1, override, k);
    creep_.emplace_back(std::make_pair(i, override), k);
    return creep_.back().second;
}

const CurveBuilder::EndCurves& CurveBuilder::Ends(std::size_t e, std::size_t i)
{
    if (ends_.empty()) {
        ends_.resize(elements_.size() * cases_.size());
        endsKnown_.assign(ends_.size(), false);
    }
    const std::size_t at = e * cases_.size() + i;
    EndCurves& c = ends_[at];
    if (!endsKnown_[at]) {
        const int n = elements_[e].first;
        if (shear_)
            model1_.MemberEndCurves(model2_, n, cases_[i], c.plain, c.sheared);
        else
            model1_.MemberEndCurve(n, cases_[i], c.plain);
        endsKnown_[at] = true;
    }
    return c;
}

bool CurveBuilder::Build(int a, std::vector<double> (&rows)[4], bool along)
{
    for (auto& r : rows)
        r.clear();
    const int group = work_.combinations.GetGroup(a);

    // The psi selector of working load case K - 1 in the project combination.
    auto psiSelector = [&](int K) {
        const int pc = work_.loadCases.GetInt(K - 1, LoadCaseInt::Source);
        return std::make_pair(pc, p_.projectLoads.combinations.GetPsiSelector(group, pc));
    };

    // Per solver load case: the factor, the creep terms and psi.
    struct CaseTerms {
        std::size_t index = 0;  // of the solver load case in cases_
        int K = 0;
        int q = 0;
        double f = 0.0;
        double psi = 0.0;
        double C[3] = {0, 0, 0};
        double CS[3] = {0, 0, 0};
    };
    std::vector<CaseTerms> terms;
    terms.reserve(cases_.size());
    std::vector<std::array<double, 5>> k(cases_.size());
    for (std::size_t i = 0; i < cases_.size(); ++i) {
        const int K = cases_[i];
        int override = -1;
        if (classFromType_) {
            const auto [pc, s] = psiSelector(K);
            if (s >= 1 && s <= 3) {
                const int type = p_.projectLoads.loadCases.GetInt(pc, LoadCaseInt::Source);
                const int c = p_.projectLoads.loadTypes.GetInt(type, LoadTypeInt::CreepClassOfPsi1 + s - 1) + 1;
                if (c > 0)
                    override = c;
            }
        }
        k[i] = CreepFactors(i, override);
    }

    const auto [R, missing] = Ratios(a);
    const double Rm[3] = {R[1], R[2], R[3]};
    const double RSm[3] = {0.0, R[4], R[5]};

    for (std::size_t i = 0; i < cases_.size(); ++i) {
        CaseTerms t;
        t.index = i;
        t.K = cases_[i];
        double f = work_.combinations.GetFactor(a, t.K - 1);
        const int q = variable_[i];
        if (F_ > 0.0) {
            if (extraMode_ == 1 && q == 0)
                f *= 1.0 + F_;
            else if (extraMode_ == 2)
                f *= F_;
        }
        if (f == 0.0)
            continue;
        t.q = q;
        t.f = f;
        if (creepMethod_ == 2) {
            const auto [pc, s] = psiSelector(t.K);
            if (s >= 1 && s <= 3)
                t.psi = p_.projectLoads.loadCases.GetReal(pc, LoadCaseReal::Psi0 + s - 1);
        }
        const auto& kk = k[i];
        for (int m = 0; m < 3; ++m)
            t.C[m] = (1.0 + kk[static_cast<std::size_t>(m)]) * Rm[m];
        t.CS[0] = 0.0;
        t.CS[1] = (1.0 + kk[3]) * RSm[1];
        t.CS[2] = (1.0 + kk[4]) * RSm[2];
        terms.push_back(t);
    }

    static_assert(CurveReal::Count == 4, "the solver's end curves have four columns");
    constexpr std::size_t W = CurveReal::Count;
    const bool shear = shear_;
    const bool creepPsi = creepMethod_ == 2;
    const int firstComponent = along ? 0 : 1;
    for (auto& r : rows)
        r.assign(elements_.size() * 2 * W, 0.0);
    double* const out[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
    double x0 = 0.0;
    for (std::size_t e = 0; e < elements_.size(); ++e) {
        const double L = elements_[e].second;
        const std::size_t row = e * 2;
        for (double* r : out) {
            r[row * W] = x0;
            r[(row + 1) * W] = x0 + L;
        }
        x0 = x0 + L;
        for (const CaseTerms& t : terms) {
            const double f = t.f;
            const int q = t.q;
            const double psi = t.psi;
            const double* C = t.C;
            const double* CS = t.CS;
            const EndCurves& curves = Ends(e, t.index);
            const auto& ends1 = curves.plain;
            const auto& ends2 = curves.sheared;
            for (std::size_t j = 0; j < 2; ++j) {
                const std::size_t at = (row + j) * W + 1;
                for (int m = firstComponent; m < 3; ++m) {
                    const double d = ends1[j][1 + m];
                    const double s = shear ? ends2[j][1 + m] - d : 0.0;
                    const double I = Rm[m] * d + RSm[m] * s;
                    double Fi = C[m] * d + CS[m] * s;
                    if (creepPsi && psi > 0.0)
                        Fi = Rm[m] * d + (C[m] - Rm[m]) * d / psi + RSm[m] * s + (CS[m] - RSm[m]) * s / psi;
                    out[0][at + static_cast<std::size_t>(m)] += q * f * I;
                    out[1][at + static_cast<std::size_t>(m)] += q * f * Fi;
                    out[2][at + static_cast<std::size_t>(m)] += f * Fi;
                    out[3][at + static_cast<std::size_t>(m)] += f * I;
                }
            }
        }
    }
    return missing;
}

// Whether combination a of the working load set has curves to add up.
bool CurvesAvailable(const QELPUU_data& p, int a)
{
    return a >= 0 && a < p.workingLoads.combinations.CountCombinations(-1) && p.calculated == 1;
}

} // namespace

bool CombinationDeflectionCurves(QELPUU_data& p, int a, Qelvektori& c1, Qelvektori& c2, Qelvektori& c3,
                                 Qelvektori& c4)
{
    Qelvektori* curves[4] = {&c1, &c2, &c3, &c4};
    for (Qelvektori* c : curves)
        c->Clear();
    if (!CurvesAvailable(p, a))
        return false;
    for (Qelvektori* c : curves)
        if (c->RealCount() < CurveReal::Count)
            return false;
    CurveBuilder builder(p);
    std::vector<double> rows[4];
    const bool missing = builder.Build(a, rows);
    for (int i = 0; i < 4; ++i) {
        const std::vector<double>& r = rows[i];
        for (std::size_t at = 0; at + CurveReal::Count <= r.size(); at += CurveReal::Count)
            curves[i]->AddRow(nullptr, std::span<const double>(r.data() + at, CurveReal::Count), nullptr);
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

    // The spans as every part numbers them (supports within SamePosition of
    // each other or of an end are one point), the outer supports and their
    // springs.
    const std::vector<double> spanPoints = geometry.SpanPoints();
    const int pointCount = static_cast<int>(spanPoints.size());
    double xa = L, xb = 0.0;
    bool springA = false, springB = false;
    for (int r = 0; r < geometry.rowCount; ++r) {
        if (geometry.GetInt(r, GeometryInt::Type) != RakenneVektori::Support)
            continue;
        const double x = geometry.GetReal(r, GeometryReal::X);
        const bool spring = geometry.GetReal(r, GeometryReal::Spring) > 0.0;
        if (x < xa)
            xa = x, springA = spring;
        if (x > xb)
            xb = x, springB = spring;
    }
    // An outer support within SamePosition of an end stands at that end:
    // the member has no cantilever there.
    if (valuerange::SamePlace(xa, 0.0))
        xa = 0.0;
    if (valuerange::SamePlace(xb, L))
        xb = L;
    const auto position = [&](int i) { return spanPoints[static_cast<std::size_t>(i)]; };

    const KuormaVektori& work = p.workingLoads;
    const int count = work.combinations.CountCombinations(-1);
    const int first = a >= 0 ? a : 0;
    const int last = a >= 0 ? a : count - 1;
    std::vector<double> c[4];
    std::unique_ptr<CurveBuilder> builder;
    const Qelvektori& allowed = settings.allowedDeflections;
    std::vector<Limit> limits;
    for (int k = first; k <= last && k < count; ++k) {
        const int header = work.combinations.HeaderRow(k);
        if (header < 0 || work.combinations.GetInt(header, CombinationInt::DesignType) != DesignServiceability)
            continue;
        const int g = work.combinations.GetInt(header, CombinationInt::Group);
        const int group = p.projectLoads.combinations.GetGroup(g);
        if (!CurvesAvailable(p, k))
            continue;
        if (!builder)
            builder = std::make_unique<CurveBuilder>(p);
        // The limits of the combination's group, read once for every row.
        limits.clear();
        for (int ar = 0; ar < allowed.rowCount; ++ar) {
            const int d = allowed.GetInt(ar, AllowedDeflectionInt::Kind);
            if (DeflectionGroup(d) == group)
                limits.push_back({d, DeflectionSelector(d), allowed.GetReal(ar, AllowedDeflectionReal::Relative),
                                  allowed.GetReal(ar, AllowedDeflectionReal::Absolute)});
        }
        // The checks compare the deflections in the plane and across it.
        const bool missing = builder->Build(k, c, false);
        constexpr std::size_t W = CurveReal::Count;
        const int rowCount = static_cast<int>(c[0].size() / W);
        int w = 1;
        for (int row = 0; row < rowCount; ++row) {
            const std::size_t at = static_cast<std::size_t>(row) * W;
            const double x = c[0][at + CurveReal::X];
            while (x > position(w) && !valuerange::SamePlace(x, position(w)) && w < pointCount - 1)
                ++w;
            const double l = position(w) - position(w - 1);
            const bool beforeA = x < xa && !valuerange::SamePlace(x, xa);
            const bool afterB = x > xb && !valuerange::SamePlace(x, xb);
            const int E = beforeA ? StartCantilever : afterB ? EndCantilever : BetweenSupports;
            if ((valuerange::SamePlace(x, xa) && !springA) || (valuerange::SamePlace(x, xb) && !springB))
                continue;
            std::array<double, 4> y{}, z{};
            for (int i = 0; i < 4; ++i) {
                y[static_cast<std::size_t>(i)] = c[i][at + CurveReal::InPlane];
                z[static_cast<std::size_t>(i)] = c[i][at + CurveReal::Across];
            }
            for (const Limit& limit : limits) {
                const int d = limit.d;
                const int v = limit.v;
                DeflectionPointInput in;
                in.value = selectedDeflection(v, y, x, A, B);
                in.spanLength = l;
                in.location = E;
                in.spanDivisor = limit.spanDivisor;
                in.limit = limit.limit;
                in.stiffnessMissing = missing;
                const double cross = selectedDeflection(v, z, x, 0.0, 0.0);
                int ints[5] = {w, d, E, k, g};
                double judgement = DeflectionWaived;
                const double u = deflectionUtilisation(in, rules, judgement);
                double reals[5] = {u, in.value, x, judgement, 0.0};
                results.StoreIfGreater(reals, ints);
                if (std::fabs(cross) > CrossReportLimit) {
                    ints[DeflectionInt::Limit] = d + 100;
                    double crossReals[5] = {0.0, cross, x, DeflectionWaived, 0.0};
                    results.StoreIfGreater(crossReals, ints);
                }
            }
        }
    }
}
