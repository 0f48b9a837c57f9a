// Glued I and box sections: the thin-web shear rules, the joint strength of
// thick flanges, holes in the web and the records of a point.
#include "GluedFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

struct Collected {
    std::vector<CheckRecord> records;
    CheckSink sink()
    {
        return [this](CheckRecord& r) { records.push_back(r); };
    }
    const CheckRecord* find(int code) const
    {
        for (const CheckRecord& r : records)
            if (r.ints[CheckInt::Code] == code)
                return &r;
        return nullptr;
    }
    std::set<int> codes() const
    {
        std::set<int> c;
        for (const CheckRecord& r : records)
            c.insert(r.ints[CheckInt::Code]);
        return c;
    }
};

// A glued I section 400 high: flanges 2 x 80 wide and 45 thick (E 13000),
// web 40 x 310 (E 11000); symmetric, so the flange centroids lie
// zt = zb = 200 - 22.5 = 177.5 from the neutral axis and zw = 0; EI is taken
// as 5.0e13 for round numbers; joints 2 x 45 = 90 wide.
std::array<double, 25> Section(double bw = 40.0)
{
    std::array<double, 25> s{};
    s[GluedValue::EI] = 5.0e13;
    s[GluedValue::TopThickness] = 45.0;
    s[GluedValue::WebDepth] = 310.0;
    s[GluedValue::BottomThickness] = 45.0;
    s[GluedValue::WebWidth] = bw;
    s[GluedValue::TopArea] = 160.0 * 45.0;
    s[GluedValue::WebArea] = bw * 310.0;
    s[GluedValue::BottomArea] = 160.0 * 45.0;
    s[GluedValue::TopE] = 13000.0;
    s[GluedValue::WebE] = 11000.0;
    s[GluedValue::BottomE] = 13000.0;
    s[GluedValue::TopZ] = 177.5;
    s[GluedValue::WebZ] = 0.0;
    s[GluedValue::BottomZ] = 177.5;
    s[GluedValue::TopJoint] = 90.0;
    s[GluedValue::BottomJoint] = 90.0;
    return s;
}

PartArray Part(double fm, double fc, double ft, double fv, double joint)
{
    PartArray p = UnfilledPartArray();
    p[PartValue::Bending] = fm;
    p[PartValue::Compression] = fc;
    p[PartValue::Tension] = ft;
    p[PartValue::Shear] = fv;
    p[PartValue::JointShear] = joint;
    return p;
}

const PartArray kFlange = Part(24.0, 20.0, 16.0, 3.0, 1.2);
const PartArray kWeb = Part(30.0, 24.0, 18.0, 3.5, 1.5);

Collected Check(const std::array<double, 25>& s, const GluedPoint& p, double hole = 0.0,
              const PartArray& web = kWeb)
{
    Collected c;
    CheckRecord r;
    CheckGluedPoint(s, GluedSectionAt(s, hole), kFlange, web, kFlange, p, r, c.sink());
    return c;
}

GluedPoint Point(int family, double N, double Vy, double Mz, double kcrit = 1.0)
{
    GluedPoint p;
    p.family = family;
    p.H = 400.0;
    p.N = N;
    p.Vy = Vy;
    p.Mz = Mz;
    p.kcrit = kcrit;
    return p;
}

} // namespace

TEST(GluedChecks, WebShearFollowsTheThinWebRules)
{
    // bw = 40, ht = 45, V = 20 kN, fv = 3.5.
    struct Case {
        int family;
        double H, bw, d;
        double tau, fv;
    } cases[] = {
        // H = 400 <= 2 x 45 + 35 x 40 = 1490: 20000 / ((400 - 45) x 40) = 1.4085
        {GluedIFamily, 400.0, 40.0, 0.0, 1.40845, 3.5},
        // H = 1600: 20000 / (35 x 40^2 x (45 / (1600 - 90) + 1)) = 20000 / 57668.9 = 0.34681
        {GluedIFamily, 1600.0, 40.0, 0.0, 0.34681, 3.5},
        // box, two webs of 40 (bef = 40): 20000 / (355 x 2 x 40) = 0.70423
        {GluedBoxFamily, 400.0, 80.0, 0.0, 0.70423, 3.5},
        // box, H = 1600: 20000 / (70 x 40^2 x 1.029801) = 0.17340
        {GluedBoxFamily, 1600.0, 80.0, 0.0, 0.17340, 3.5},
        // hole d = 100: k = min(24 (sqrt 200 + 1.1) / sqrt(300 x 100), 400 / 300) = 1.3333;
        // tau = 1.5 x 20000 / (300 x 40) = 2.5 against 1.3333 x 3.5 = 4.6667
        {GluedIFamily, 400.0, 40.0, 100.0, 2.5, 4.66667},
    };
    for (const Case& c : cases) {
        const GluedWebShear w = GluedWebShearOf(c.family, c.H, 45.0, c.bw, c.d, 20000.0, 3.5);
        EXPECT_NEAR(w.tau, c.tau, 5e-5) << c.family << " " << c.H << " " << c.d;
        EXPECT_NEAR(w.fv, c.fv, 5e-5) << c.family << " " << c.H << " " << c.d;
        EXPECT_NEAR(w.capacity, 20000.0 * w.fv / w.tau, 1e-6) << c.family << " " << c.H << " " << c.d;
    }
}

TEST(GluedChecks, ThickFlangesReduceTheJointStrength)
{
    // (2 x 40 / 120)^0.8 = 0.72298 for an I section; a box's webs (bef =
    // bw / 2) reduce with 4 bef.
    struct Case {
        int family;
        double bef, hf, factor;
    } cases[] = {
        {GluedIFamily, 40.0, 120.0, 0.72298},
        {GluedIFamily, 40.0, 80.0, 1.0},
        {GluedIFamily, 40.0, 45.0, 1.0},
        {GluedBoxFamily, 20.0, 120.0, 0.72298},
        {GluedBoxFamily, 40.0, 120.0, 1.0},
        {GluedIFamily, 0.0, 45.0, 0.0},  // no web: no joint
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GluedJointFactor(c.family, c.bef, c.hf), c.factor, 5e-6) << c.family << " " << c.bef << " " << c.hf;
    EXPECT_EQ(GluedEffectiveWebWidth(GluedIFamily, 40.0), 40.0);
    EXPECT_EQ(GluedEffectiveWebWidth(GluedBoxFamily, 80.0), 40.0);
}

TEST(GluedChecks, OnlyHolesWiderThan50MillimetresCount)
{
    const auto s = Section();
    const double sumEA = 2 * 13000.0 * 7200.0 + 11000.0 * 12400.0;
    const GluedPointSection none = GluedSectionAt(s, 0.0);
    const GluedPointSection small = GluedSectionAt(s, 40.0);
    const GluedPointSection large = GluedSectionAt(s, 100.0);
    EXPECT_DOUBLE_EQ(none.EI, 5.0e13);
    EXPECT_DOUBLE_EQ(none.sumEA, sumEA);
    EXPECT_DOUBLE_EQ(small.EI, none.EI);
    EXPECT_DOUBLE_EQ(small.sumEA, none.sumEA);
    EXPECT_FALSE(small.hole);
    EXPECT_EQ(small.holeWidth, 0.0);
    // 100 mm: EI - 11000 x 40 x 100^3 / 12, sum EA - 11000 x 40 x 100.
    EXPECT_TRUE(large.hole);
    EXPECT_DOUBLE_EQ(large.EI, 5.0e13 - 11000.0 * 40.0 * 1.0e6 / 12.0);
    EXPECT_DOUBLE_EQ(large.sumEA, sumEA - 11000.0 * 40.0 * 100.0);

    // The 40 mm hole leaves the web shear as without a hole.
    const Collected small40 = Check(s, Point(GluedIFamily, 0.0, 20000.0, 0.0), 40.0);
    const CheckRecord* withSmall = small40.find(34);
    ASSERT_NE(withSmall, nullptr);
    EXPECT_NEAR(withSmall->reals[CheckReal::StressAction], 1.40845, 5e-5);
}

TEST(GluedChecks, RecordsMatchHandValues)
{
    // Glued I, Vy = 20 kN, Mz = 100 kNm sagging, N = 100 kN compression,
    // kcrit 0.8. sum EA = 2 x 13000 x 7200 + 11000 x 12400 = 3.236e8.
    const Collected c = Check(Section(), Point(GluedIFamily, 100000.0, 20000.0, 1.0e8, 0.8));
    const double axialFlange = 100000.0 * 13000.0 / 3.236e8;  // 4.0173
    const double axialWeb = 100000.0 * 11000.0 / 3.236e8;     // 3.3993
    const double bendingFlange = 13000.0 * 177.5 * 1.0e8 / 5.0e13;  // 4.615
    struct Expected {
        int code;
        double utilisation;
    } expected[] = {
        // joint: fv = min(1.2, 1.5) = 1.2 (2 x 40 >= 45: no reduction);
        // 13000 x 7200 x 177.5 x 20000 / (90 x 5e13) = 0.073840 against 1.2
        {31, 100.0 * 0.073840 / 1.2},
        {34, 100.0 * 1.40845 / 3.5},
        {37, 100.0 * 0.073840 / 1.2},
        {51, 100.0 * axialFlange / (0.8 * 20.0)},  // flanges of an I section with kcrit
        {54, 100.0 * axialWeb / 24.0},
        {57, 100.0 * axialFlange / (0.8 * 20.0)},
        {48, 100.0 * bendingFlange / 16.0},
        {52, 100.0 * bendingFlange / (0.8 * 20.0)},
        // top edge: (22.5 + 177.5) x 13000 x 1e8 / 5e13 = 5.2 against 24
        {61, 100.0 * 5.2 / 24.0},
        {64, 100.0 * (155.0 * 11000.0 * 1.0e8 / 5.0e13) / 30.0},  // 3.41 against 30
        {67, 100.0 * 5.2 / 24.0},
        // combined: top compression 4.615 + 4.017; top edge 5.2 + 4.017
        {53, 100.0 * (bendingFlange + axialFlange) / 16.0},
        {63, 100.0 * (5.2 + axialFlange) / 24.0},
        // web edge compression: -(200 x 11000 x 1e8 / 5e13) + 3.399 = -4.4 + 3.399 < 0: none
        // web edge tension: 4.4 - 3.399 = 1.001 against 30
        {65, 100.0 * (4.4 - axialWeb) / 30.0},
        // bottom flange tension: 4.615 - 4.017 = 0.598 against 16; its edge 5.2 - 4.017 against 24
        {49, 100.0 * (bendingFlange - axialFlange) / 16.0},
        {68, 100.0 * (5.2 - axialFlange) / 24.0},
    };
    std::set<int> codes;
    for (const Expected& e : expected) {
        codes.insert(e.code);
        const CheckRecord* r = c.find(e.code);
        ASSERT_NE(r, nullptr) << e.code;
        EXPECT_NEAR(r->reals[CheckReal::Utilisation], e.utilisation, 0.001) << e.code;
    }
    EXPECT_EQ(c.codes(), codes);
}

TEST(GluedChecks, BoxTakesKcritOnTheCompressedFlangeEdge)
{
    // Glued box with Mz > 0 and N = 0: code 61 against kcrit x fm of the
    // top flange (5.2 / (0.5 x 24) = 43.33 %), code 52 against fc,0 without
    // kcrit (4.615 / 20 = 23.08 %); the bottom edge is in tension: fm alone.
    const Collected c = Check(Section(80.0), Point(GluedBoxFamily, 0.0, 0.0, 1.0e8, 0.5));
    ASSERT_NE(c.find(61), nullptr);
    ASSERT_NE(c.find(52), nullptr);
    EXPECT_NEAR(c.find(61)->reals[CheckReal::Utilisation], 43.333, 0.001);
    EXPECT_NEAR(c.find(52)->reals[CheckReal::Utilisation], 23.075, 0.001);
    EXPECT_NEAR(c.find(67)->reals[CheckReal::Utilisation], 21.667, 0.001);
    for (int code : {43, 53, 62, 63, 65, 66, 49, 59, 68, 69})
        EXPECT_EQ(c.find(code), nullptr) << code;
}

// A kcrit that could not be worked out fails exactly the checks whose
// strength takes it, and each of them names the factor it lacks: the
// compressed flange edge of a box (the bottom one under a hogging moment),
// the compressed flanges of an I section.
TEST(GluedChecks, ChecksWithoutTheirKcritNameTheFactor)
{
    const struct {
        const char* what;
        GluedPoint point;
        std::set<int> lacking;
    } cases[] = {
        {"box, hogging", Point(GluedBoxFamily, 100000.0, 0.0, -1.0e8, 0.0), {67, 69}},
        {"box, sagging", Point(GluedBoxFamily, 100000.0, 0.0, 1.0e8, 0.0), {61, 63}},
        // The bottom flange's combined check 59 takes kcrit as well: without
        // it there is no strength to hold its (here tensile) stress against.
        {"I section, sagging", Point(GluedIFamily, 100000.0, 0.0, 1.0e8, 0.0), {51, 52, 53, 57, 59}},
    };
    for (const auto& c : cases) {
        const Collected got = Check(Section(), c.point);
        std::set<int> lacking;
        for (const CheckRecord& r : got.records) {
            const int code = r.ints[CheckInt::Code];
            if (r.ints[CheckInt::MissingFactor] == MissingFactor::LateralTorsional)
                lacking.insert(code);
            else
                EXPECT_EQ(r.ints[CheckInt::MissingFactor], MissingFactor::None) << c.what << " code " << code;
            if (c.lacking.count(code) > 0)
                EXPECT_EQ(r.reals[CheckReal::Utilisation], NoResultUtilisation) << c.what << " code " << code;
            else
                EXPECT_LT(r.reals[CheckReal::Utilisation], 100.0) << c.what << " code " << code;
        }
        EXPECT_EQ(lacking, c.lacking) << c.what;
    }
}

TEST(GluedChecks, SectionsWithoutResistanceFailVisibly)
{
    struct Case {
        const char* what;
        std::array<double, 25> section;
        double H;
        double hole;
        PartArray web;
        std::vector<int> failing;
    };
    std::vector<Case> cases;
    {
        auto s = Section();
        s[GluedValue::EI] = 0.0;
        cases.push_back({"EI of zero", s, 400.0, 0.0, kWeb, {31, 37, 52, 61, 64}});
    }
    {
        auto s = Section();
        s[GluedValue::TopJoint] = 0.0;
        cases.push_back({"joint without width", s, 400.0, 0.0, kWeb, {31}});
    }
    {
        auto s = Section();
        s[GluedValue::TopZ] = 0.0;
        cases.push_back({"top flange on the neutral axis", s, 400.0, 0.0, kWeb, {31}});
    }
    {
        // H = 2 ht and no web width: neither web-shear form has an area.
        auto s = Section(0.0);
        cases.push_back({"web of no width", s, 90.0, 0.0, kWeb, {34}});
    }
    cases.push_back({"hole as deep as the web", Section(), 400.0, 400.0, kWeb, {34}});
    cases.push_back({"web strengths of zero", Section(), 400.0, 0.0, Part(0.0, 0.0, 0.0, 0.0, 0.0), {31, 34, 54, 64}});
    for (const Case& c : cases) {
        GluedPoint p = Point(GluedIFamily, 100000.0, 20000.0, 1.0e8);
        p.H = c.H;
        const Collected got = Check(c.section, p, c.hole, c.web);
        for (int code : c.failing) {
            const CheckRecord* r = got.find(code);
            ASSERT_NE(r, nullptr) << c.what << " code " << code;
            EXPECT_EQ(r->reals[CheckReal::Utilisation], NoResultUtilisation) << c.what << " code " << code;
        }
        for (const CheckRecord& r : got.records)
            for (double value : r.reals)
                EXPECT_TRUE(std::isfinite(value)) << c.what << " code " << r.ints[CheckInt::Code];
    }
}
