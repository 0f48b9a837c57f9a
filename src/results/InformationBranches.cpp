// The information branches of the design tree: inputs and intermediate
// values of the design, with no pass or fail.
#include "DesignRun.h"

#include "DesignTotal.h"
#include "DesignTree.h"
#include "FireFactors.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "TextParsing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Fills the branches below a situation's node with the fire data, the section left in the fire and
// the material values of the design. WriteInformationBranches settles once whether the fire
// situation applies and hands it, with the project, the parent node and the options, to a Branches
// object, whose methods each add one node with its value lines. The fire branches come first, then
// the material values, for a rectangular section as a whole or for a slab part by part. Labels
// come from numbered vocabulary groups, and the check factors are read as the material script left
// them, so that script must have run before.
constexpr int FireTypeCount = 5;
// Group of the fire data file that holds the name of each fire type, with the type number as the
// row.
constexpr int FireTypeGroup = 300;
// Protection tables are groups from 100 up; a smaller group number in the project means that no
// protection table is chosen.
constexpr int FirstProtectionGroup = 100;

// Check-factor slots of the fire design that the material script leaves.
enum FireFactor {
    // The values are positions in the project's checkFactors array, so they have to follow the
    // slots the material script writes; renumbering one here would show another factor under the
    // same label.
    ShearKmod = 1, BendingPosKmod = 3, BendingNegKmod = 4, TensionKmod = 5, CompressionKmod = 6,
    EzstabKmod = 7, EystabKmod = 8,
    CharringFinal = 11, CharringFinalBare = 12, TchModified = 13, TfModified = 14,
};

// Field n (1-based) of a ';'-separated line, and the same read as a number
// (0 when it is none).
std::string Field(const std::string& line, int n)
{
    return GetNthField(';', line, n);
}

double FieldNumber(const std::string& line, int n)
{
    // strtod stops at the first character that is not part of a number, so "30 min" gives 30,
    // while an empty or purely textual field gives 0. Text such as "inf" or "nan" does parse,
    // hence the finite test.
    const std::string f = Field(line, n);
    char* end = nullptr;
    const double value = std::strtod(f.c_str(), &end);
    return (end != f.c_str() && std::isfinite(value)) ? value : 0.0;
}

// A label that is empty or "?" drops its line from the tree. MaterialValues and SlabValues both
// ask this before writing a value, so the vocabulary decides which values appear.
bool Shown(const std::string& label)
{
    return !label.empty() && label != "?";
}

// Holds references only, so it must not outlive the call that builds it. It is filled as an
// aggregate: the order of the fields is the order of the initialisers in WriteInformationBranches.
struct Branches {
    QELPUU_data& p;
    DesignNode& parent;
    const DesignTreeOptions& o;
    const KieliSanasto& v;
    bool fire;

    const std::string& Text(int g, int r) const { return v.GetText(g, r); }
    void SetOpen(DesignNode& n) const { n.open = o.treeExpanded == 1; }

    // Shows the fire time, fire type and protection, and then the factors that apply to the type.
    // It also changes the project: an out-of-range fire type becomes 1 and an unusable protection
    // choice becomes 0, since both are taken by reference.
    void FireData();
    void FireSection();
    void MaterialValues(double gravity);
    void SlabValues();
};

void Branches::FireData()
{
    // Without label group 530 there is nothing to name the lines with, so no node is added and the
    // choices stay uncorrected.
    if (v.GetRowCount(530) == 0)
        return;
    DesignNode& node = parent.Add(Text(530, 1), PictureInformation);
    auto add = [&](const std::string& line) { node.Add(line, PictureInformation); };
    add(Format("%s %s min", Text(530, 8).c_str(), Format("%.0f", p.fire.fireReals[1]).c_str()));
    int& type = p.fire.fireInts[11];
    if (type < 1 || type > FireTypeCount)
        type = 1;
    CSVTiedosto& data = p.materials.Interpreter().DataFile();
    add(Format("%s %s", Text(530, 2).c_str(), data.GetRow(FireTypeGroup, type).c_str()));
    int& protection = p.fire.fireInts[5];
    const int protectionGroup = p.fire.fireInts[10];
    // The protection is a row number within the protection group, so both have to be usable before
    // the data file is read. Otherwise the line says so with text 1211/4 and the stored choice is
    // cleared.
    if (protection < 1 || protectionGroup < FirstProtectionGroup) {
        add(Format("%s %s", Text(530, 3).c_str(), Text(1211, 4).c_str()));
        protection = 0;
    } else {
        const std::string fields = data.GetRow(protectionGroup, protection);
        add(Format("%s %s", Text(530, 3).c_str(), Field(fields, 1).c_str()));
        double t1 = FieldNumber(fields, 5);
        // A positive time from the material script replaces the one in the protection row; zero or
        // less means the script left the table's time in force. The same holds for the second time
        // below.
        if (p.checkFactors[TchModified] > 0.0)
            t1 = p.checkFactors[TchModified];
        double t2 = FieldNumber(fields, 6);
        if (p.checkFactors[TfModified] > 0.0)
            t2 = p.checkFactors[TfModified];
        add(Format("%s %.0f min", Text(530, 4).c_str(), t1));
        add(Format("%s %.0f min", Text(530, 5).c_str(), t2));
        // The comparison uses the times after replacement. With 20 and 20 in the row and 25 in
        // slot 14, t2 is 25 and field 7 is shown; without the replacement the times are equal and
        // the line gets a dash.
        if (t2 > t1)
            add(Format("%s %s", Text(530, 6).c_str(), Field(fields, 7).c_str()));
        else
            add(Format("%s -", Text(530, 6).c_str()));
        add(Format("%s %s", Text(530, 7).c_str(), Field(fields, 8).c_str()));
    }
    const bool rectangle = p.sectionFamily == 1;
    if (type > 3) {
        // The order has to match label rows 530/9 to 530/14, as entry i takes label 9 + i: the
        // first slot goes with row 9 and the last with row 14.
        const int slots[] = {BendingPosKmod, BendingNegKmod, TensionKmod, CompressionKmod, EzstabKmod, EystabKmod};
        for (int i = 0; i < 6; ++i)
            add(Format("%s %.2f", Text(530, 9 + i).c_str(), p.checkFactors[static_cast<std::size_t>(slots[i])]));
        if (rectangle)
            add(Format("%s %.2f mm", Text(530, 15).c_str(), p.checkFactors[CharringFinal]));
    } else if (rectangle) {
        // Types 1 to 3 show the same charring slot as types 4 and 5, but under label 16 instead of
        // 15, and without the six factors.
        add(Format("%s %.2f mm", Text(530, 16).c_str(), p.checkFactors[CharringFinal]));
    }
    if (p.checkFactors[CharringFinalBare] > 0.0 && rectangle)
        add(Format("%s %.2f mm", Text(530, 17).c_str(), p.checkFactors[CharringFinalBare]));
    SetOpen(node);
}

// Shows the section dimensions from the project's current section row, so that row must already
// hold the section of the fire situation. Other families than the rectangular one and the slabs
// get no node.
void Branches::FireSection()
{
    const int family = p.sectionFamily;
    if (family != 1 && !sectionfamily::IsSlab(family))
        return;
    int I[10] = {};
    double V[25] = {};
    p.GetCurrentSectionRow(I, V);
    DesignNode& node = parent.Add(Text(522, 23), PictureInformation);
    auto add = [&](const std::string& line) { node.Add(line, PictureInformation); };
    if (family == 1 && SectionBurntThrough(p)) {
        // The one line of these branches with the failed picture: no dimensions are left to show,
        // so the sentence takes their place.
        node.Add(BurntThroughSentence(p, false), PictureFailed);
    } else if (family == 1) {
        const ProfiiliVektori& lib = p.profiles;
        const int row = lib.activeRow;
        // V[0] is the width of both plies together, without the gap. A width of 90 with a gap of
        // 20 is shown as "45.0+20.0+45.0 mm".
        if (lib.HasSection() && lib.GetInt(row, ProfileInt::Plies) == 2 && lib.GetReal(row, ProfileReal::PlyGap) > 0.0)
            add(Format("%s %.1f+%.1f+%.1f mm", Text(1271, 1).c_str(), V[0] / 2.0, lib.GetReal(row, ProfileReal::PlyGap),
                       V[0] / 2.0));
        else
            add(Format("%s %.1f mm", Text(1271, 1).c_str(), V[0]));
        if (p.StructureTypeCode() == 6) {
            // The section row of a tapered member: start, end and ridge height.
            const double h1 = V[1], h2 = V[2], h3 = V[3];
            // The ridge height is stored last but shown between the two ends, so heights stored as
            // 200, 220 and 400 read "200.0-400.0-220.0 mm". Without a value in taperedValues[1]
            // only the start and end are given.
            if (p.taperedValues[1] != 0.0)
                add(Format("%s %.1f-%.1f-%.1f mm", Text(1271, 2).c_str(), h1, h3, h2));
            else
                add(Format("%s %.1f-%.1f mm", Text(1271, 2).c_str(), h1, h2));
        } else {
            add(Format("%s %.1f mm", Text(1271, 2).c_str(), V[1]));
        }
    } else {
        const std::string& burnt = Text(1271, 7);
        if (V[3] > 0.1)
            add(Format("%s %.0fx%.0f", Text(1271, 3).c_str(), V[0], V[3]));
        else
            add(Format("%s %s", Text(1271, 3).c_str(), burnt.c_str()));
        const int n = I[3];
        std::string ribs = Format("%s ", Text(1271, 4).c_str());
        for (int i = 1; i <= n; ++i) {
            // The first rib takes its width from V[5], the last from V[6] and those between from
            // V[7]; all share the height V[2]. A single rib counts as the first.
            if (i == 1)
                ribs += Format("%.0fx%.0f", V[5], V[2]);
            else if (i == n)
                ribs += Format("+%.0fx%.0f", V[6], V[2]);
            else
                ribs += Format("+%.0fx%.0f", V[7], V[2]);
        }
        // Equal ribs are shortened to a count: four ribs of 45 by 200 read "4x45x200". The widths
        // are compared exactly, so ribs that differ by less than the rounding still stay listed
        // one by one.
        if (n == 2 && V[6] == V[5])
            ribs = Format("%s 2x%.0fx%.0f ", Text(1271, 4).c_str(), V[5], V[2]);
        else if (n > 2 && V[6] == V[5] && V[7] == V[5])
            ribs = Format("%s %dx%.0fx%.0f", Text(1271, 4).c_str(), n, V[5], V[2]);
        // A part burnt away: a rib width the section has (the last rib only
        // with two ribs or more, a middle rib only with three or more).
        if (!(V[2] > 0.1) || !(V[5] > 0.1) || (n > 1 && !(V[6] > 0.1)) || (n > 2 && !(V[7] > 0.1)))
            ribs = Format("%s %s", Text(1271, 4).c_str(), burnt.c_str());
        add(ribs);
        if (family == 3) {
            if (V[4] > 0.1)
                add(Format("%s %.0fx%.0f", Text(1271, 5).c_str(), V[0], V[4]));
            else
                add(Format("%s %s", Text(1271, 5).c_str(), burnt.c_str()));
        } else if (family == 6) {
            if (!(V[4] > 0.1))
                add(Format("%s %s", Text(1271, 6).c_str(), burnt.c_str()));
            else if (n > 2)
                add(Format("%s %.0f/%.0fx%.0f", Text(1271, 6).c_str(), V[15], V[16], V[4]));
            else
                add(Format("%s %.0fx%.0f", Text(1271, 6).c_str(), V[15], V[4]));
        }
    }
    SetOpen(node);
}

// Gathers the strengths, stiffnesses, weight and factors of a rectangular section and writes those
// that have a label and a value above 0.1. The gravity is used for the weight line only.
void Branches::MaterialValues(double gravity)
{
    double M[12] = {};
    // The switch is 0 only while the strengths are fetched and is set to 1 afterwards, whatever it
    // was before; a return added between these lines would leave it at 0 for later calculations.
    p.classVariablesSwitch = 0;
    p.DesignStrengthForCase(0, -1, M, 1);
    p.classVariablesSwitch = 1;
    DesignNode& node = parent.Add(fire ? Text(523, 1) : Text(522, 1), PictureInformation);
    const std::string unit = v.GetRowCount(538) > 0 ? Text(538, 1) : std::string("MPa");
    const int material = p.materials.materialRow;
    const int sectionClass = p.SectionClass(1, 1);
    // A missing or non-positive table value leaves the modulus unscaled instead of making it zero.
    double f = p.MaterialTableValue(84, sectionClass, nullptr);
    if (!(f > 0.0))
        f = 1.0;
    double E = M[9] * f;
    const double g87 = p.MaterialTableValue(87, material, nullptr);
    // A positive value in group 87 replaces the scaled modulus altogether, so the group 84 factor
    // is then without effect. The formula factor below applies to either one, which is why it
    // comes last.
    if (g87 > 0.0)
        E = g87;
    E *= p.EvaluateMaterialFormula(11, -1.0, -1.0, 3000.0, 1, 1, -1, -1);
    double rho = p.MaterialTableValue(25, material, nullptr);
    if (!(rho > 0.0))
        rho = 0.0;
    // The factors as the member checks take them: kcr of the shear strength
    // (material table group 80, EN 1995-1-1 6.1.7(2)) and km of biaxial
    // bending (group 82, 6.1.6(2)).
    std::string line;
    double km = 0.7;
    if (p.materials.GetSectionLine(line, sectionClass, 82) == 1)
        km = p.sectionVariables.Calculate(line);
    double kcr = 1.0;
    if (p.materials.GetSectionLine(line, sectionClass, 80) == 1) {
        // The service class must be set before the line is calculated, as a kcr formula may refer
        // to SC.
        p.sectionVariables.SetVariable("SC", std::to_string(p.materials.serviceClass));
        kcr = p.sectionVariables.Calculate(line);
    }
    // In fire the checks take the strengths and the 5 % stiffness values
    // times the material script's factors (kfi of EN 1995-1-2 2.3): the tree
    // shows the values the checks use.
    const FireMaterialFactors fi = FireMaterialFactorsOf(p);
    // Value and fire factor are looked up with the same index, so a strength cannot be paired with
    // another one's factor.
    auto used = [&](int index) { return M[index] * fi.OfValue(index); };
    const int G = fire ? 542 : 537;
    struct Item {
        int label;
        double value;
        const char* format;
        bool unit;
    };
    // The array order is the order of the lines in the tree; the first number of an entry is its
    // label row, which is why label 13 can stand sixth.
    const Item items[] = {
        {1, used(0), "%s = %.2f %s", true},
        {2, used(7), "%s = %.2f %s", true},
        {3, used(1), "%s = %.2f %s", true},
        {4, used(2), "%s = %.2f %s", true},
        {5, used(3), "%s = %.2f %s", true},
        {13, used(10), "%s = %.2f %s", true},
        {6, used(4), "%s = %.2f %s", true},
        {7, used(8), "%s = %.2f %s", true},
        {8, used(6), "%s = %.0f %s", true},
        {9, used(9), "%s = %.0f %s", true},
        {10, used(5), "%s = %.0f %s", true},
        {11, E * fi.stiffness1, "%s = %.0f %s", true},
        {12, rho * gravity * 0.001, "%s = %.2f", false},
        {14, kcr, "%s = %.2f", false},
        {15, km, "%s = %.2f", false},
    };
    const int rows = v.GetRowCount(G);
    for (int i = 0; i < 15; ++i) {
        const Item& it = items[i];
        const std::string& label = Text(G, it.label);
        // The weight line is judged by the density, not by the much smaller figure it shows: a
        // density of 420 with a gravity of 10 is shown as 4.20.
        const double tested = it.label == 12 ? rho : it.value;
        if (!Shown(label) || i + 1 > rows || !(tested > 0.1))
            continue;
        std::string text = it.unit ? Format(it.format, label.c_str(), it.value, unit.c_str())
                                   : Format(it.format, label.c_str(), it.value);
        if (it.label == 12)
            text += Text(538, 2);
        if (v.GetRowCount(540) >= it.label)
            text += Text(540, it.label);
        node.Add(text, PictureInformation);
    }
    SetOpen(node);
}

// Adds one sub-node per slab part with that part's own material values. Unlike MaterialValues it
// does not test their size, so a value of zero is shown as well.
void Branches::SlabValues()
{
    const int family = p.sectionFamily;
    // Families 3 and 6 have a third part; the other slab families end after two.
    const int parts = (family == 3 || family == 6) ? 3 : 2;
    DesignNode& node = parent.Add(fire ? Text(523, 1) : Text(522, 1), PictureInformation);
    const std::string unit = v.GetRowCount(538) > 0 ? Text(538, 1) : std::string("MPa");
    // Label row -> place of the value in the part's record (1 + the part
    // material's variable - 101): fm 102, fc,0 103, ft,0 105, fv 106, rolling
    // shear 110, E0,mean 108, Gmean 111, fc,90 104, E0,05 107.
    static const int index[12] = {0, 2, 0, 3, 5, 6, 10, 0, 8, 11, 4, 7};
    for (int part = 1; part <= parts; ++part) {
        // Declared inside the loop so that each part starts from zeros and cannot show a value
        // left by the part before.
        double record[30] = {};
        p.SlabPartValues(part, -1.0, 0, 1, record, 1);
        DesignNode& partNode = node.Add(Text(1281, part), PictureInformation);
        for (int a = 1; a <= 11; ++a) {
            // Label rows 2 and 7 have no place in the record (index 0), so they are passed over.
            if (a == 2 || a == 7)
                continue;
            const std::string& label = Text(fire ? 1283 : 1282, a);
            if (!Shown(label))
                continue;
            const bool stiffness = a == 8 || a == 9 || a == 11;  // moduli in whole MPa, strengths to 0.01
            const char* format = stiffness ? "%s %.0f %s" : "%s %.2f %s";
            partNode.Add(Format(format, label.c_str(), record[index[a]], unit.c_str()), PictureInformation);
        }
        SetOpen(partNode);
    }
    SetOpen(node);
}

} // namespace

void WriteInformationBranches(QELPUU_data& project, DesignNode& parent, const DesignTreeOptions& options)
{
    if (options.showDetails != 1)
        return;
    // A fire situation with a fire time of zero counts as normal here: no fire branches are added,
    // and the material values take the normal labels.
    Branches b{project, parent, options, project.vocabulary,
               project.designSituation == 2 && project.fire.fireReals[1] > 0.0};
    if (b.fire) {
        b.FireData();
        b.FireSection();
    }
    const bool materialBranches = SettingValue(project.settings, SettingWithDefault(203, 1.0)) == 1.0;
    if (!materialBranches)
        return;
    // The weight line takes the gravity acceleration of the settings; 10.0 only when it is absent.
    const double gravity = SettingValue(project.settings, SettingWithDefault(setting::Gravity.number, 10.0));
    // A family that is neither rectangular nor a slab gets no material branch.
    if (project.sectionFamily == 1)
        b.MaterialValues(gravity);
    else if (sectionfamily::IsSlab(project.sectionFamily))
        b.SlabValues();
}
