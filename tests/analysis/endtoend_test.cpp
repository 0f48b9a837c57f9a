// The whole analysis (split, write, solve) against beam formulas.
#include "analysistest.h"

#include "FEM_kaikki.h"
#include "LoadSplitting.h"

#include <gtest/gtest.h>

#include "testutil.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace analysistest;

namespace {

constexpr double L = 6000.0;
constexpr double q = -1.0;  // 1 kN/m downwards (global Y up)

struct Solved {
    std::unique_ptr<QELPUU_data> project = NewProject();
    FrameModels models;
    CalculationTexts texts;
    int result = -99;

    void Run(const SectionServices& s)
    {
        result = RunAnalysis(*project, s, models, texts);
    }
    // Local end displacements of the element that ends at position x.
    double DeflectionAt(int model, double x)
    {
        Qellukuvektori positions(256, 256);
        for (int k = 1; k < project->resultPoints + 1; ++k) {
            double d12[12];
            FEM_kaikki& m = models.Model(model);
            double p1[3], p2[3], len;
            m.ElementEndPoints(m.ElementRow(k), p1, p2, &len);
            const double along = std::hypot(p2[0], p2[1]);
            if (std::fabs(along - x) < 0.01) {
                m.MemberEndDisplacements(k, 1, d12, nullptr);
                return d12[7];
            }
        }
        ADD_FAILURE() << "no node at " << x;
        return 0.0;
    }
    double Reaction(int model, int support, int dof)
    {
        double r6[6];
        models.Model(model).SupportReactions(support, 1, r6);
        return r6[dof];
    }
};

void UniformLoad(QELPUU_data& p, double value, double x1 = 0.0, double x2 = LoadEndAtMemberEnd)
{
    p.projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
    p.projectLoads.AddLoad("q", 0, LoadLine, 2, LocationAlongMember, 0, value, value, x1, x2);
    UnitCombination(p);
}

const double EI = E * 45.0 * 200.0 * 200.0 * 200.0 / 12.0;
const double GAs = G * 5.0 / 6.0 * 45.0 * 200.0;

// Makes the project's section a C24 45 x 200 rectangle in service class 1.
void UseC24Rectangle(QELPUU_data& p)
{
    p.materials.serviceClass = 1;
    p.sectionFamily = 1;
    p.profiles.Clear();
    p.profiles.AddRowFromText("R;1;1;45.0;200.0;0;0;0;0;0;0;0;0");
    p.profiles.activeRow = 0;
    p.materials.materialRow = 4;
}

} // namespace

TEST(EndToEnd, SingleSpanUniformLoadGivesBeamFormulaDeflectionAndReactions)
{
    Solved s;
    SetMember(*s.project, L, {{0.0, FixityPinned}, {L, FixityPinned}});
    UniformLoad(*s.project, q);
    s.Run(C24());
    ASSERT_EQ(s.result, 0) << (s.texts.output.empty() ? "" : s.texts.output[0]);
    EXPECT_EQ(s.project->calculated, 1);
    EXPECT_EQ(s.project->resultPoints, 40);
    const double bending = 5.0 * q * std::pow(L, 4) / (384.0 * EI);  // -51.14 mm
    const double shear = q * L * L / (8.0 * GAs);                      // -0.87 mm
    EXPECT_NEAR(s.DeflectionAt(1, 3000.0), bending, 1e-3 * std::fabs(bending));
    EXPECT_NEAR(s.DeflectionAt(2, 3000.0), bending + shear, 1e-3 * std::fabs(bending));
    for (int model : {1, 2}) {
        EXPECT_NEAR(s.Reaction(model, 1, 1), -q * L / 2.0, 0.01);
        EXPECT_NEAR(s.Reaction(model, 2, 1), -q * L / 2.0, 0.01);
    }
}

TEST(EndToEnd, SelfWeightActsAsDeadLoad)
{
    Solved s;
    SetMember(*s.project, L, {{0.0, FixityPinned}, {L, FixityPinned}});
    s.project->projectLoads.AddLoadCase("Dead", 0, 1.0, 1.0, 1.0);
    UnitCombination(*s.project);
    s.Run(C24(45.0, 200.0, 1));
    ASSERT_EQ(s.result, 0);
    const double w = 9.81 * 420.0 * 45.0 * 200.0 * 1e-9;  // 0.0371 N/mm
    // The text carries the load with five decimals.
    EXPECT_NEAR(s.Reaction(1, 1, 1), w * L / 2.0, 0.5e-5 * L);
}

TEST(EndToEnd, TwoSpanBeamReactionsAndSupportMoment)
{
    Solved s;
    const double l = 4000.0;
    SetMember(*s.project, 2 * l, {{0.0, FixityPinned}, {l, FixityPinned}, {2 * l, FixityPinned}});
    UniformLoad(*s.project, q);
    s.Run(C24());
    ASSERT_EQ(s.result, 0);
    EXPECT_NEAR(s.Reaction(1, 1, 1), -0.375 * q * l, 0.5);
    EXPECT_NEAR(s.Reaction(1, 2, 1), -1.25 * q * l, 0.5);
    EXPECT_NEAR(s.Reaction(1, 3, 1), -0.375 * q * l, 0.5);
    // Support moment qL^2/8 at the end of the element that reaches the middle support.
    FEM_kaikki& m = s.models.Model(1);
    int k = 0;
    for (int e = 1; e <= s.project->resultPoints; ++e) {
        double p1[3], p2[3];
        m.ElementEndPoints(m.ElementRow(e), p1, p2, nullptr);
        if (std::fabs(p2[0] - l) < 0.01)
            k = e;
    }
    ASSERT_GT(k, 0);
    double f12[12];
    m.MemberEndForces(k, 1, f12, nullptr);
    EXPECT_NEAR(std::fabs(f12[11]), q * l * l / 8.0 * -1.0, 1e-3 * q * l * l / -8.0);
}

TEST(EndToEnd, SlopedRoofBeamBendsUnderTheNormalComponent)
{
    Solved s;
    const double pitch = 30.0;
    SetMember(*s.project, L, {{0.0, FixityPinned}, {L, FixityPinned}}, pitch);
    UniformLoad(*s.project, q);
    s.Run(C24());
    ASSERT_EQ(s.result, 0) << (s.texts.output.empty() ? "" : s.texts.output[0]);
    const double c = std::cos(pitch * M_PI / 180.0);
    const double bending = 5.0 * q * c * std::pow(L, 4) / (384.0 * EI);
    EXPECT_NEAR(s.DeflectionAt(1, 3000.0), bending, 1e-3 * std::fabs(bending));
    EXPECT_NEAR(s.Reaction(1, 1, 1) + s.Reaction(1, 2, 1), -q * L, 0.01);
    // Node coordinates are written to 0.001 mm, so the chain is straight
    // only to that precision.
    EXPECT_NEAR(s.Reaction(1, 1, 1), -q * L / 2.0, 0.5);
}

TEST(EndToEnd, ColumnUnderAxialLoadShortensByPLOverEA)
{
    Solved s;
    const double h = 3000.0, P = -20000.0;
    SetMember(*s.project, h, {{0.0, FixityPinned}, {h, FixityFreeInY}}, 90.0);
    s.project->projectLoads.AddLoadCase("Snow", 3, 0.7, 0.5, 0.2);
    s.project->projectLoads.AddLoad("P", 0, LoadPoint, 2, LocationAlongMember, 0, P, P, h, 0.0);
    UnitCombination(*s.project);
    s.Run(C24(200.0, 200.0));
    ASSERT_EQ(s.result, 0) << (s.texts.output.empty() ? "" : s.texts.output[0]);
    FEM_kaikki& m = s.models.Model(1);
    double d12[12];
    m.MemberEndDisplacements(s.project->resultPoints, 1, d12, nullptr);
    const double EA = E * 200.0 * 200.0;
    EXPECT_NEAR(d12[6], P * h / EA, 1e-6);  // local x runs up the column
    EXPECT_NEAR(s.Reaction(1, 1, 1), -P, 0.01);
}

TEST(EndToEnd, BeamOnAnElasticSupportAddsTheSpringSettlement)
{
    Solved s;
    const double k = 1000.0;  // N/mm
    SetMember(*s.project, L, {{0.0, FixityPinned}, {L, FixityElasticY, k}});
    UniformLoad(*s.project, q);
    s.Run(C24());
    ASSERT_EQ(s.result, 0) << (s.texts.output.empty() ? "" : s.texts.output[0]);
    const double R = -q * L / 2.0;
    const double bending = 5.0 * q * std::pow(L, 4) / (384.0 * EI);
    EXPECT_NEAR(s.DeflectionAt(1, 6000.0), -R / k, 1e-3);
    EXPECT_NEAR(s.DeflectionAt(1, 3000.0), bending - R / k / 2.0, 1e-3 * std::fabs(bending));
    EXPECT_NEAR(s.Reaction(1, 1, 1), R, 0.01);
    EXPECT_NEAR(s.Reaction(1, 2, 1), R, 0.01);
}

TEST(EndToEnd, AMechanismFailsTheRunWithTheSolverMessage)
{
    Solved s;
    SetMember(*s.project, L, {{0.0, FixityFreeInY}, {L, FixityFreeInY}});
    UniformLoad(*s.project, q);
    s.Run(C24());
    EXPECT_EQ(s.result, -1);
    EXPECT_EQ(s.project->calculated, 0);
    EXPECT_FALSE(s.texts.output.empty());
}

TEST(EndToEnd, MissingSectionServicesFailRatherThanAnswerZeros)
{
    Solved s;
    SetMember(*s.project, L, {{0.0, FixityPinned}, {L, FixityPinned}});
    UniformLoad(*s.project, q);
    s.Run(SectionServices{});
    EXPECT_EQ(s.result, -1);
    EXPECT_EQ(s.project->calculated, 0);
}

// Members of several I-joists joined by clips need the per-ply model.
SectionServices JoistPlies(int plies)
{
    SectionServices sec = C24();
    sec.CurrentSectionDimensions = [plies](int* family, double* b, double* h, int* n, int, double, int) {
        if (family)
            *family = 0;
        if (b)
            *b = 45.0;
        if (h)
            *h = 200.0;
        if (n)
            *n = plies;
    };
    return sec;
}

void AddClip(QELPUU_data& p, double x)
{
    const char* texts[] = {"clip", " ", " "};
    const int ints[] = {LisaOsatVektori::Clip, 0, 0, 0, 0};
    const double reals[] = {x, x, 0.0, 0.0, 4010.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    p.additionalParts.AddRow(texts, reals, ints);
}

TEST(EndToEnd, PerPlyModelCarriesTheLoadThroughEveryPly)
{
    Solved s;
    SetMember(*s.project, L, {{0.0, FixityPinned}, {L, FixityPinned}});
    UniformLoad(*s.project, q);
    AddClip(*s.project, 3000.0);
    s.Run(JoistPlies(2));
    ASSERT_EQ(s.result, 0) << (s.texts.output.empty() ? "" : s.texts.output[0]);
    ASSERT_FALSE(s.texts.clips.empty());
    EXPECT_EQ(s.models.Model(3).Status(), 1);
    // Each ply carries half the load on its own two supports.
    EXPECT_NEAR(s.Reaction(3, 1, 1), -q * L / 4.0, 0.01);
    EXPECT_NEAR(s.Reaction(3, 4, 1), -q * L / 4.0, 0.01);
}

TEST(EndToEnd, APerPlyModelThatCannotBeNumberedFailsTheRun)
{
    Solved s;
    SetMember(*s.project, L, {{0.0, FixityPinned}, {L, FixityPinned}});
    UniformLoad(*s.project, q);
    AddClip(*s.project, 3000.0);
    s.Run(JoistPlies(12));
    EXPECT_EQ(s.result, -1);
    EXPECT_EQ(s.project->calculated, 0);
    EXPECT_TRUE(s.texts.clips.empty());
    EXPECT_EQ(s.models.Model(3).Status(), 0);
    ASSERT_FALSE(s.texts.output.empty());
}

// The same beam through the project's own section services and frame
// models, on a copy of the shipped data folder (C24 is material row 4).
TEST(EndToEnd, ProjectServicesOnShippedDataGiveTheBeamFormula)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    QELPUU_data p(dir.file("veltrano"), 0);
    UseC24Rectangle(p);
    p.selfWeightAsDeadLoad = 0;
    p.projectLoads.loadCases.Clear();
    p.projectLoads.combinations.Clear();
    p.projectLoads.Clear();
    SetMember(p, L, {{0.0, FixityPinned}, {L, FixityPinned}});
    UniformLoad(p, q);
    CalculationTexts texts;
    ASSERT_EQ(RunAnalysis(p, texts), 0) << (texts.output.empty() ? "" : texts.output[0]);
    EXPECT_EQ(p.calculated, 1);
    // Midspan: the element ending at 3000 mm.
    bool found = false;
    for (int e = 1; e <= p.resultPoints; ++e) {
        double p1[3], p2[3];
        p.frameModel1.ElementEndPoints(p.frameModel1.ElementRow(e), p1, p2, nullptr);
        if (std::fabs(p2[0] - 3000.0) > 0.01)
            continue;
        found = true;
        double d1[12], d2[12];
        p.frameModel1.MemberEndDisplacements(e, 1, d1, nullptr);
        p.frameModel2.MemberEndDisplacements(e, 1, d2, nullptr);
        const double bending = 5.0 * q * std::pow(L, 4) / (384.0 * EI);
        EXPECT_NEAR(d1[7], bending, 1e-3 * std::fabs(bending));
        EXPECT_NEAR(d2[7], bending + q * L * L / (8.0 * GAs), 1e-3 * std::fabs(bending));
    }
    EXPECT_TRUE(found);
    double r6[6];
    p.frameModel1.SupportReactions(1, 1, r6);
    EXPECT_NEAR(r6[1], -q * L / 2.0, 0.01);
}

// A deferred model 2 (a search's trial) is loaded but not solved until it
// is asked for; then its displacements are those of a model 2 solved at
// once, to the bit.
TEST(EndToEnd, ADeferredShearModelIsSolvedWhenAskedAsAtOnce)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    QELPUU_data p(dir.file("veltrano"), 0);
    UseC24Rectangle(p);
    SetMember(p, L, {{0.0, FixityPinned}, {L, FixityPinned}});
    UniformLoad(p, q);
    auto displacements = [&](const FEM_kaikki& model) {
        std::vector<double> all;
        for (int e = 1; e <= p.resultPoints; ++e) {
            double d[12];
            model.MemberEndDisplacements(e, 1, d, nullptr);
            all.insert(all.end(), d, d + 12);
        }
        return all;
    };
    CalculationTexts texts;
    ASSERT_EQ(RunAnalysis(p, texts), 0);
    EXPECT_FALSE(p.frameModel2Deferred);
    const std::vector<double> atOnce = displacements(p.frameModel2);
    ASSERT_FALSE(atOnce.empty());
    // Nothing deferred: nothing to do.
    EXPECT_TRUE(SolveDeferredShearModel(p));

    CalculationTexts deferred;
    deferred.deferShearModel = true;
    ASSERT_EQ(RunAnalysis(p, deferred), 0);
    EXPECT_EQ(p.calculated, 1);
    EXPECT_TRUE(p.frameModel2Deferred);
    EXPECT_NE(p.frameModel2.Status(), 1);
    EXPECT_EQ(p.frameModel1.Status(), 1);
    ASSERT_TRUE(SolveDeferredShearModel(p));
    EXPECT_FALSE(p.frameModel2Deferred);
    EXPECT_EQ(p.frameModel2.Status(), 1);
    const std::vector<double> later = displacements(p.frameModel2);
    ASSERT_EQ(later.size(), atOnce.size());
    EXPECT_EQ(std::memcmp(later.data(), atOnce.data(), later.size() * sizeof(double)), 0);
}

// An elastic support is a spring perpendicular to the member at every pitch:
// on a member pinned at its start and elastic at its end, a uniform load q
// perpendicular to the member gives the spring R = q L / 2 (statics) and the
// end a settlement R / k, on a level beam, a sloped one and a column alike;
// the per-ply model settles as much as the whole member.
TEST(EndToEnd, ElasticSupportIsASpringPerpendicularToTheMember)
{
    const double k = 100.0;  // N/mm
    const double R = -q * L / 2.0;
    for (double pitch : {0.0, 30.0, 90.0}) {
        SCOPED_TRACE(pitch);
        Solved s;
        SetMember(*s.project, L, {{0.0, FixityPinned}, {L, FixityElasticY, k}}, pitch);
        s.project->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
        s.project->projectLoads.AddLoad("q", 0, LoadLine, -2, LocationAlongMember, 0, q, q, 0.0,
                                        LoadEndAtMemberEnd);
        UnitCombination(*s.project);
        AddClip(*s.project, 3000.0);
        s.Run(JoistPlies(2));
        ASSERT_EQ(s.result, 0) << (s.texts.output.empty() ? "" : s.texts.output[0]);
        const double c = std::cos(pitch * M_PI / 180.0), sn = std::sin(pitch * M_PI / 180.0);
        double r6[6];
        s.models.Model(1).SupportReactions(2, 1, r6);
        EXPECT_NEAR(std::hypot(r6[0], r6[1]), R, 0.01);
        EXPECT_NEAR(r6[0] * c + r6[1] * sn, 0.0, 0.01);  // nothing along the member
        double d12[12];
        s.models.Model(1).MemberEndDisplacements(s.project->resultPoints, 1, d12, nullptr);
        EXPECT_NEAR(std::fabs(d12[7]), R / k, 0.01);
        // Two plies, each with half the load and half the spring.
        double ply0[6], ply1[6];
        s.models.Model(3).SupportReactions(2, 1, ply0);
        s.models.Model(3).SupportReactions(4, 1, ply1);
        EXPECT_NEAR(std::hypot(ply0[0], ply0[1]) + std::hypot(ply1[0], ply1[1]), R, 0.01);
        s.models.Model(3).MemberEndDisplacements(s.project->resultPoints, 1, d12, nullptr);
        EXPECT_NEAR(std::fabs(d12[7]), R / k, 0.02);
    }
}

// The self weight of a tapered member follows its height: on a cantilever
// clamped at its start the clamp carries the whole weight and its moment,
// both integrated by hand over the piecewise straight height (a straight
// taper 600 -> 300 and a ridge of 700 at 1000 mm).
TEST(EndToEnd, TaperedMemberSelfWeightFollowsTheHeight)
{
    struct Case {
        int type;
        std::vector<std::pair<double, double>> heights;  // (x, H) corners of the height line
    };
    const double length = 4000.0, width = 45.0;
    const Case cases[] = {{0, {{0.0, 600.0}, {length, 300.0}}},
                          {1, {{0.0, 600.0}, {1000.0, 700.0}, {length, 300.0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        testutil::TempDir dir;
        testutil::copyShippedData(dir.path());
        QELPUU_data p(dir.file("veltrano"), 0);
        UseC24Rectangle(p);
        p.structureType = 2;
        p.roofVariant = 3;
        p.taperedValues[1] = c.type;
        p.taperedValues[3] = 600.0;
        p.taperedValues[4] = 300.0;
        p.taperedValues[5] = 700.0;
        p.taperedValues[6] = 1000.0;
        p.selfWeightAsDeadLoad = 1;
        p.projectLoads.loadCases.Clear();
        p.projectLoads.combinations.Clear();
        p.projectLoads.Clear();
        p.projectLoads.AddLoadCase("Dead", 1, 1.0, 1.0, 1.0);
        UnitCombination(p);
        SetMember(p, length, {{0.0, FixityClamped}});
        CalculationTexts texts;
        ASSERT_EQ(RunAnalysis(p, texts), 0) << (texts.output.empty() ? "" : texts.output[0]);
        const double rho = p.MaterialTableValue(25, p.materials.materialRow, nullptr);
        ASSERT_GT(rho, 0.0);
        const double perArea = 9.81 * rho * width * 1e-9;  // N/mm per mm of height
        double weight = 0.0, moment = 0.0;
        for (std::size_t i = 0; i + 1 < c.heights.size(); ++i) {
            const auto [a, ha] = c.heights[i];
            const auto [b, hb] = c.heights[i + 1];
            weight += perArea * (ha + hb) / 2.0 * (b - a);
            moment += perArea * (b - a) / 6.0 * (ha * (2.0 * a + b) + hb * (a + 2.0 * b));
        }
        // The model text carries line loads to 5 decimals (N/mm).
        double r6[6];
        p.frameModel1.SupportReactions(1, 1, r6);
        EXPECT_NEAR(r6[1], weight, 1e-4 * weight);
        EXPECT_NEAR(std::fabs(r6[5]), moment, 1e-4 * moment);
    }
}

namespace {

// A run that fails shows the solver's messages in English, from the shipped
// vocabulary; the solver's own lines stay in the model's message text.
TEST(EndToEnd, AFailedRunExplainsItselfInEnglish)
{
    testutil::TempDir dir;
    testutil::copyShippedData(dir.path());
    QELPUU_data p(dir.file("veltrano"), 0);
    UseC24Rectangle(p);
    p.projectLoads.loadCases.Clear();
    p.projectLoads.combinations.Clear();
    p.projectLoads.Clear();
    SetMember(p, L, {{0.0, FixityFreeInY}, {L, FixityFreeInY}});
    UniformLoad(p, q);
    CalculationTexts texts;
    EXPECT_EQ(RunAnalysis(p, texts), -1);
    ASSERT_FALSE(texts.output.empty());
    EXPECT_EQ(texts.output[0].rfind("The member cannot carry its loads: it can move without resistance", 0), 0u)
        << texts.output[0];
    EXPECT_EQ(p.frameModel1.messageText.GetRow(1001, 1).rfind("Gaussin eliminoinnissa virhe (", 0), 0u);
}

} // namespace

// A support a hair from the member's end: one span of 6,000 mm under
// 1 kN/m along the whole member of 6,000 + o mm. By hand, the supports carry
// R1 = q (L + o)(L - o) / 2L and R2 = q (L + o)^2 / 2L. Within 0.1 mm of the
// end the support stands at the end (R1 = R2 = q (L + o) / 2, at most
// 0.05 N from the hand values, the model's coordinates carrying three
// decimals); beyond it the short overhang is an element of its own. The
// support once stood on both the end node and its own node 0.001 mm from
// it, which held the member there as if clamped: 3,990 kN for o = 0.001 mm.
TEST(EndToEnd, ASupportNearTheEndCarriesWhatItsPositionGivesIt)
{
    for (const double o : {0.0, 0.0005, 0.001, 0.005, 0.01, 0.05, 0.0999, 0.1, 0.1001, 0.2, 1.0, 10.0, 100.0}) {
        SCOPED_TRACE(o);
        Solved s;
        SetMember(*s.project, L + o, {{0.0, FixityPinned}, {L, FixityFreeAlongAxis}});
        UniformLoad(*s.project, q);
        s.Run(C24());
        ASSERT_EQ(s.result, 0) << (s.texts.output.empty() ? "" : s.texts.output[0]);
        const double r1 = -q * (L + o) * (L - o) / (2.0 * L), r2 = -q * (L + o) * (L + o) / (2.0 * L);
        for (int model : {1, 2}) {
            EXPECT_NEAR(s.Reaction(model, 1, 1), r1, 0.1);
            EXPECT_NEAR(s.Reaction(model, 2, 1), r2, 0.1);
            // The member stands on its two supports only.
            EXPECT_EQ(s.models.Model(model).supports.rowCount, 2);
        }
    }
}
