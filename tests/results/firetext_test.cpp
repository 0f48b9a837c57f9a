// The fire design as the design tree, the result text and the report made
// from it show it: the material values listed are the ones the checks use,
// and a section the fire burns through is said in words.
#include "HeadlessRun.h"
#include "ResultFile.h"
#include "resultsfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif

using namespace resultstest;

namespace {

// The generated C24 floor beam of the examples (4.2 m, members 600 mm
// apart) with the named section, in fire for the given minutes on all four
// sides, ultimate design only.
void OpenFloorBeamInFire(Project& p, const char* section, double minutes)
{
    std::string message;
    ASSERT_GE(p->LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message), 0) << message;
    p->profiles.activeRow = p->profiles.FindByName(section);
    ASSERT_TRUE(p->profiles.HasSection());
    p->fire.fireReals[1] = minutes;
    for (int side = 1; side <= 4; ++side)
        p->fire.fireInts[static_cast<std::size_t>(side)] = 1;
    p->fireSettings.situationActive = 1;
    p->fireSettings.ulsDesign = 1;
    p->fireSettings.slsDesign = 0;
    p->coldSettings.slsDesign = 0;
}

DesignOutcome DesignFireOnly(Project& p)
{
    DesignRequest fireOnly;
    fireOnly.normal = false;
    fireOnly.fire = true;
    return RunDesignCalculation(*p, fireOnly);
}

// Every line of the texts.
std::vector<std::string> Lines(const ResultEditSet& set)
{
    std::vector<std::string> lines;
    for (const TextSection& section : set.edits) {
        std::istringstream in(section.Text());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    return lines;
}

// The number after the first line that starts with the label (and a tab
// or " = "); NaN when there is none.
double ValueAfter(const std::vector<std::string>& lines, const std::string& label)
{
    for (const std::string& line : lines) {
        if (line.rfind(label, 0) != 0)
            continue;
        std::string rest = line.substr(label.size());
        if (rest.rfind("\t", 0) == 0)
            rest = rest.substr(1);
        else if (rest.rfind(" = ", 0) == 0)
            rest = rest.substr(3);
        else
            continue;
        char* end = nullptr;
        const double v = std::strtod(rest.c_str(), &end);
        if (end != rest.c_str())
            return v;
    }
    return std::nan("");
}

void Collect(const DesignNode& node, std::vector<std::string>& lines)
{
    for (const auto& child : node.children) {
        lines.push_back(child->text);
        Collect(*child, lines);
    }
}

std::vector<std::string> TreeLines(const DesignNode& node)
{
    std::vector<std::string> lines;
    Collect(node, lines);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

} // namespace

// C24 45 x 245 at R30: the fire listings show f20 = kfi fk and S20 = kfi
// S05 (EN 1995-1-2 2.3, kfi = 1.25 for sawn timber) under those names, the
// values the checks take (the bending check of the floor beam at
// f20,m = 30 N/mm2 is that of the existing fire test, 209 %):
//   fm,y = 1.25 x 24 = 30.00 (kh = 1 for h = 183 mm), fc,0 = 1.25 x 21 = 26.25,
//   fc,90 = 1.25 x 2.5 = 3.125, ft,0 = 1.25 x 14.5 = 18.125,
//   ft,90 = 1.25 x 0.4 = 0.50, fv = 1.25 x 4.0 = 5.00 N/mm2;
//   E20 = 1.25 x 7400 = 9250, G20 = 1.25 x 464.2 = 580 N/mm2; the mean
//   moduli E0,mean 11000 and Gmean 690 are not scaled.
TEST(FireText, MaterialValuesAreTheOnesTheChecksUse)
{
    Project p;
    OpenFloorBeamInFire(p, "70x245", 30.0);
    const DesignOutcome out = DesignFireOnly(p);
    ASSERT_EQ(out.tree.children.size(), 1u);
    const std::vector<std::string> tree = TreeLines(*out.tree.children[0]);

    ResultEditSet cold, fire;
    p->fireSettings.situationActive = 1;
    p->coldSettings.situationActive = 0;
    BuildResultTexts(*p, cold, fire, true);
    const std::vector<std::string> text = Lines(fire);

    const struct {
        const char* report;  // the label of the fire report's structure section
        const char* tree;    // the label of the tree's fire material branch
        double value, tolerance;
    } rows[] = {
        {"Bending strength f20,m,y", "fm,y,d,fi", 30.0, 0.005},
        {"Compression strength parallel to the grain f20,c,0", "fc,0,d,fi", 26.25, 0.005},
        {"Compression strength perpendicular to the grain f20,c,90", "fc,90,d,fi", 3.125, 0.0051},
        {"Tension strength parallel to the grain f20,t,0", "ft,0,d,fi", 18.125, 0.0051},
        {"Tension strength perpendicular to the grain f20,t,90", "ft,90,d,fi", 0.5, 0.005},
        {"Shear strength f20,v (load in z)", "fv,z,d,fi", 5.0, 0.005},
        {"Mean modulus of elasticity E0,mean", "E0,mean,fi", 11000.0, 0.5},
        {"Mean shear modulus Gmean", "Gmean,fi", 690.0, 0.5},
        {"Modulus of elasticity E20 = kfi E0,05", "E0,05,fi", 9250.0, 0.5},
        {"Shear modulus G20 = kfi G05", "G0,05,fi", 580.25, 0.5},
    };
    for (const auto& r : rows) {
        EXPECT_NEAR(ValueAfter(text, r.report), r.value, r.tolerance) << r.report << "\n" << Joined(text);
        EXPECT_NEAR(ValueAfter(tree, r.tree), r.value, r.tolerance) << r.tree << "\n" << Joined(tree);
    }
}

// R60 on a 45 mm wide C24 joist: d_ef = 0.8 x 60 + 7 = 55 mm from each
// side is more than the width. The tree, the result text and the report say
// that the section burns through and that the member fails; no check and
// no residual dimension of 1 mm is shown.
TEST(FireText, ASectionThatBurnsThroughIsSaidInWords)
{
    Project p;
    OpenFloorBeamInFire(p, "45x245", 60.0);
    const DesignOutcome out = DesignFireOnly(p);
    EXPECT_EQ(out.pass, 0);
    EXPECT_TRUE(out.burntThrough);
    ASSERT_EQ(out.tree.children.size(), 1u);
    const DesignNode& fire = *out.tree.children[0];
    const std::string sentence =
        "The section burns through at the fire resistance R60: no timber is left, and the member fails.";
    EXPECT_EQ(fire.text, "Fire design (section burns through, fails)");
    const std::vector<std::string> tree = TreeLines(fire);
    EXPECT_TRUE(Has(tree, sentence)) << Joined(tree);
    EXPECT_FALSE(Has(tree, "Width:")) << Joined(tree);
    EXPECT_FALSE(Has(tree, p->vocabulary.GetText(523, 3))) << Joined(tree);  // no ultimate limit state checks
    EXPECT_FALSE(Has(tree, "%")) << Joined(tree);

    ResultEditSet cold, fireText;
    p->coldSettings.situationActive = 0;
    BuildResultTexts(*p, cold, fireText, true);
    const std::vector<std::string> text = Lines(fireText);
    EXPECT_TRUE(Has(text, sentence)) << Joined(text);
    EXPECT_TRUE(Has(text, "Total utilisation\tfails: the section burns through")) << Joined(text);
    EXPECT_FALSE(Has(text, "Bef=1.0")) << Joined(text);
    EXPECT_FALSE(Has(text, "999")) << Joined(text);
}

// The factors of the fire design come from EN 1995-1-2: gamma_M,fi = 1.0
// (2.3) and kmod,fi = 1.0 (4.2.2(5)). The fire text lists them under those
// names and cites that standard in the structure section, its basis lines,
// the design section and the design basis, where the normal design's text
// cites EN 1995-1-1 for gamma_M (2.4.1, Table 2.3) and kmod (Table 3.1).
TEST(FireText, PartialFactorAndKmodCiteTheFireStandard)
{
    Project p;
    OpenFloorBeamInFire(p, "70x245", 30.0);
    p->coldSettings.situationActive = 1;
    ResultEditSet cold, fire;
    BuildResultTexts(*p, cold, fire, true);
    const std::vector<std::string> coldText = Lines(cold), fireText = Lines(fire);
    ASSERT_FALSE(coldText.empty());
    ASSERT_FALSE(fireText.empty());

    EXPECT_NEAR(ValueAfter(coldText, "Partial factor gamma_M (EN 1995-1-1, 2.4.1)"), 1.3, 1e-9) << Joined(coldText);
    EXPECT_NEAR(ValueAfter(fireText, "Partial factor gamma_M,fi (EN 1995-1-2, 2.3)"), 1.0, 1e-9) << Joined(fireText);
    EXPECT_NEAR(ValueAfter(coldText, "Permanent:"), 0.6, 1e-9) << Joined(coldText);
    EXPECT_NEAR(ValueAfter(fireText, "Permanent:"), 1.0, 1e-9) << Joined(fireText);
    EXPECT_TRUE(Has(fireText, "Load-duration class\tkmod,fi\tkdef")) << Joined(fireText);

    // Each citation of the normal design in its text, and in the fire text
    // its fire counterpart in its place.
    const struct {
        const char* normal;
        const char* fire;
    } citations[] = {
        {"Partial factor for material properties gamma_M: EN 1995-1-1, Table 2.3",
         "Partial factor for material properties gamma_M,fi = 1.0: EN 1995-1-2, 2.3"},
        {"Modification and deformation factors kmod and kdef: EN 1995-1-1, Tables 3.1 and 3.2",
         "Modification factor kmod,fi = 1.0 for every load-duration class: EN 1995-1-2, 4.2.2(5)"},
        {"Partial factors and kmod: EN 1995-1-1, Tables 2.3 and 3.1",
         "Partial factor gamma_M,fi and kmod,fi: EN 1995-1-2, 2.3 and 4.2.2(5)"},
        {"fd = kmod fk / gammaM, EN 1995-1-1, 2.4.1", "fd,fi = kmod,fi kfi fk / gammaM,fi, EN 1995-1-2, 2.3"},
        {"kmod by service class and load-duration class, EN 1995-1-1, 3.1.3 and Table 3.1",
         "kmod,fi = 1.0 for every load-duration class, EN 1995-1-2, 4.2.2(5)"},
    };
    for (const auto& c : citations) {
        EXPECT_TRUE(Has(coldText, c.normal)) << c.normal << "\n" << Joined(coldText);
        EXPECT_FALSE(Has(coldText, c.fire)) << c.fire << "\n" << Joined(coldText);
        EXPECT_TRUE(Has(fireText, c.fire)) << c.fire << "\n" << Joined(fireText);
        EXPECT_FALSE(Has(fireText, c.normal)) << c.normal << "\n" << Joined(fireText);
    }
    // No line of the fire text gives EN 1995-1-1 as the source of a partial
    // factor or of kmod.
    for (const std::string& line : fireText)
        for (const char* factor : {"gamma_M (EN 1995-1-1", "gamma_M: EN 1995-1-1", "kmod: EN 1995-1-1",
                                   "kmod fk / gammaM, EN 1995-1-1", "and kmod: EN 1995-1-1"})
            EXPECT_EQ(line.find(factor), std::string::npos) << line;
}
