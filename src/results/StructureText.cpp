// Section 2 of the result text (the structure input data) and the design
// page's property list of the chosen section.
#include "ResultSections.h"

#include "DesignTotal.h"
#include "DesignTree.h"
#include "FireFactors.h"
#include "HoleSheetValues.h"
#include "NumberedSettings.h"
#include "Qelkaava.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "SectionFamilies.h"
#include "SectionRules.h"
#include "SupportChecks.h"
#include "TextSection.h"
#include "ValueRanges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

using namespace sectionfamily;
using namespace sectionrules;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double PositionTolerance = valuerange::SamePosition;

double SettingOr(const QELPUU_data& p, int number, double fallback)
{
    // The fallback is returned both when Get returns false and when the stored number is NaN or
    // infinite, so the formulas further down do not have to test the settings again.
    double v = fallback;
    if (!p.settings.Get(number, v) || !std::isfinite(v))
        return fallback;
    return v;
}

// A stored real as a whole number (rounded down, kept within int range; 0
// when it is not a number).
int WholeOf(double v)
{
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined in C++. Rounding is downwards, so -0.5 becomes -1.
    return std::isfinite(v) ? static_cast<int>(std::clamp(std::floor(v), -1.0e9, 1.0e9)) : 0;
}

// A numbered setting as a whole number (kept within int range).
int SettingInt(const QELPUU_data& p, int number, int fallback)
{
    const double v = SettingOr(p, number, fallback);
    // Unlike WholeOf this cuts towards zero: -1.5 gives -1 here and -2 there. The clamp again
    // keeps the cast defined.
    return static_cast<int>(std::clamp(std::trunc(v), -1.0e9, 1.0e9));
}

// The chosen row of a library: its active row, row 0 when that is outside
// the rows, -1 when the library is empty.
int ChosenRow(const SectionLibrary* lib)
{
    // A null library gives -1 just as an empty one does; RowName turns that -1 into an empty name.
    if (!lib || lib->rowCount <= 0)
        return -1;
    return lib->activeRow >= 0 && lib->activeRow < lib->rowCount ? lib->activeRow : 0;
}

std::string RowName(const SectionLibrary* lib, int row)
{
    // The row is tested before the library is used, so a null library that came with row -1 is not
    // dereferenced. A null text becomes an empty string, because a std::string must not be built
    // from a null pointer.
    const char* name = row >= 0 ? lib->GetText(row, SectionText::Name) : nullptr;
    return name ? name : "";
}

// The '&' fields of a section name: the first (the whole name without '&')
// and the second ("" without '&').
void NameFields(const std::string& name, std::string& first, std::string& second)
{
    const std::size_t amp = name.find('&');
    if (amp == std::string::npos) {
        first = name;
        second.clear();
        return;
    }
    first = name.substr(0, amp);
    const std::size_t next = name.find('&', amp + 1);
    // The second field ends at the next '&' or at the end of the name. "A&B&C" gives "A" and "B",
    // and the third field is dropped; "A&B" has no further '&', so the rest of the name is taken.
    second = name.substr(amp + 1, next == std::string::npos ? std::string::npos : next - amp - 1);
}

// The section row as the family's library holds it (10 integers, 25 reals),
// with the chosen row falling back to row 0.
struct SectionRow {
    // What a slot means depends on the family and the structure type: the plain rectangle takes
    // width, height and gap from reals 0, 1 and 2, while the tapered member takes its width and
    // gap from reals 10 and 12.
    std::array<int, 10> ints{};
    std::array<double, 25> reals{};
    std::string name;
    bool valid = false;
};

SectionRow ReadSectionRow(QELPUU_data& p)
{
    SectionRow r;
    SectionLibrary* lib = Library(p, p.sectionFamily);
    const int row = ChosenRow(lib);
    // With no row to read, the caller gets zeros and an empty name, and the text is still written
    // from those.
    if (row < 0)
        return r;
    // GetCurrentSectionRow takes no row number, so the chosen row is set as the library's active
    // row for the call and the old number is put back afterwards. An active row of 7 in a library
    // of 3 rows is therefore still 7 after row 0 has been read.
    const int saved = lib->activeRow;
    lib->activeRow = row;
    p.GetCurrentSectionRow(r.ints.data(), r.reals.data());
    lib->activeRow = saved;
    r.name = RowName(lib, row);
    r.valid = true;
    return r;
}

// The bottom-flange width of a boxed slab: the row's own width, or, for a
// row without one, the flange of its part widths (never shown 0 wide).
double BottomFlangeWidth(const QELPUU_data& p, const SectionRow& row)
{
    double b2 = row.reals[SlabReal::BottomWidth];
    // Written as a negated comparison so that NaN, like 0 and negative widths, also leads to the
    // width from the library.
    if (!(b2 > 0.0)) {
        // The cast is needed because SlabLibrary is called with a non-const project; the result is
        // held as a pointer to const and only queried. The null arguments stand for the dimensions
        // that are not wanted here.
        const LaattaPalkkiVektori* slabs = SlabLibrary(const_cast<QELPUU_data&>(p), p.sectionFamily);
        if (slabs)
            slabs->GetDimensions(ChosenRow(slabs), nullptr, nullptr, &b2, nullptr, nullptr, nullptr);
    }
    return b2;
}

std::string MaterialName(const QELPUU_data& p, int group, int row)
{
    return p.materials.Table().GetRow(group, row);
}

// Writes the section line by line into out. It holds references to the text section and the
// project, so both must outlive it. Run fills the settings, the pitch and the section row first,
// and the printing methods then read them as shared state; calling one of those methods on its own
// would work with the defaults below.
struct StructureText {
    TextSection& out;
    QELPUU_data& p;
    const KieliSanasto& v;
    SectionRow row;
    // Slope of the member in degrees, as SpanColumns converts it to radians; Run sets 0 when the
    // stored angle is not finite.
    double pitch = 0.0;
    bool withinPitchLimit = true;
    // Switches read from the settings of the same numbers. P203 = 2 lists values per load class
    // instead of the plain table, P205 = 1 lists the spans, P61 = 3 lists deformation factors per
    // class for built-up sections, P353 = 1 lists the lateral supports, P211 places the
    // deformation factors of joists and rectangles, and P212 above 0 shortens the joist list.
    int P203 = 1, P205 = 1, P61 = 1, P353 = 0, P211 = 0, P212 = 0;
    // P531 turns a density into a weight density; P592 above 1 makes the support springs print in
    // kN/mm instead of N/mm.
    double P531 = 9.81, P592 = 1.0;
    // Set by Header or the methods it calls and read by Holes and Notches for the hole offset and
    // the notch size, so Header has to run before them.
    double sectionHeight = 0.0;

    StructureText(TextSection& section, QELPUU_data& project)
        : out(section), p(project), v(project.vocabulary)
    {
    }

    const std::string& Print(int group, int r) const { return v.GetPrintText(group, r); }
    // A printout text, or the literal while the group has too few rows.
    std::string PrintOr(int group, int r, int needRows, const char* literal) const
    {
        // needRows is one less than the row asked for: PrintOr(125, 15, 14, ...) uses row 15 only
        // when the group has at least 15 rows, so an older or shorter vocabulary still gives a
        // readable line.
        return v.GetPrintRowCount(group) > needRows ? Print(group, r) : std::string(literal);
    }
    void Add(std::string line) { out.AddLine(std::move(line)); }
    void Separator() { Add(Print(101, 2)); }
    bool Fire() const { return p.resultTextSituation == 2; }

    void Run();
    void Header();
    void CrossSectionLine();
    void TaperedLines();
    void Spans();
    void Hinges();
    void Supports();
    void SlabParts();
    void GluedParts();
    void MaterialTables();
    void JoistTables();
    void RectangleTables();
    void PartTables();
    void Holes();
    void Notches();
    void UserPoints();
    void FireExposure();
};

// Clears the section, loads the shared state and then prints the parts in their order on paper.
// The settings and the section row must be loaded before Header, and Header must come before Holes
// and Notches because it sets sectionHeight.
void StructureText::Run()
{
    out.Clear();
    P203 = SettingInt(p, 203, 1);
    P205 = SettingInt(p, 205, 1);
    P61 = SettingInt(p, 61, 1);
    P353 = SettingInt(p, 353, 0);
    P211 = SettingInt(p, 211, 0);
    P212 = SettingInt(p, 212, 0);
    P531 = SettingOr(p, 531, 9.81);
    P592 = SettingOr(p, 592, 1.0);
    pitch = std::isfinite(p.geometry.pitchAngle) ? p.geometry.pitchAngle : 0.0;
    withinPitchLimit = p.pitchLimitFlag == 1;
    row = ReadSectionRow(p);

    Header();
    Spans();
    Hinges();
    Supports();
    if (IsSlab(p.sectionFamily))
        SlabParts();
    else if (IsGlued(p.sectionFamily))
        GluedParts();
    // The material tables belong to result format 1 only; SlabParts tests the same format before
    // its stiffness table.
    if (p.resultFileFormat == 1)
        MaterialTables();
    Holes();
    Notches();
    UserPoints();
    FireExposure();
}

void StructureText::Header()
{
    std::string header;
    p.PrintoutHeaderText(2, 1, &header);
    Add(header);
    Add(Print(121, 5));
    Separator();
    // Row 1 of the group is the caption, so structure type t takes row t + 1: type 3 prints row 4.
    Add(Print(241, 1) + "\t" + Print(241, p.structureType + 1));
    const int family = p.sectionFamily;
    if (family == Rectangle)
        Add(Print(124, 2) + "\t" + MaterialName(p, 21, p.materials.materialRow));
    std::string first, second;
    NameFields(row.name, first, second);
    const bool split = row.name.find('&') != std::string::npos;
    // The I-joist line is written before the structure type is looked at, so a joist gets its name
    // and size here and not in the branches that follow.
    if (family == IJoist) {
        sectionHeight = row.reals[1];
        Add(Print(123, 1) + "\t" + CutUtf8(first, 80) +
            Format(" (B=%.0f mm, H=%.0f mm)", row.reals[0], row.reals[1]));
        if (split)
            Add(Print(122, 6) + "\t" + CutUtf8(second, 80));
    }
    // Structure type code 6 is tested before the family, so a tapered member gets the tapered
    // lines in place of the rectangle's name and cross-section line.
    if (p.StructureTypeCode() == 6) {
        TaperedLines();
    } else if (family == Rectangle) {
        Add(Print(122, 1) + "\t" + CutUtf8(first, 80));
        if (split)
            Add(Print(122, 6) + "\t" + CutUtf8(second, 80));
        CrossSectionLine();
    } else if (IsSlab(family) || IsGlued(family)) {
        // Slab and glued names are printed whole, including any '&'; the split into two fields is
        // made for joists, rectangles and tapered members.
        Add(Print(122, 1) + "\t" + CutUtf8(row.name, 80));
    }
    if (p.structureType < 4 && family == IJoist) {
        // The family option that the model generator sets with the family:
        // for I-joists 0 on the bottom flange, 1 in a hanger.
        const int option = p.familyInts[0] == 1 ? 1 : 0;
        Add(Print(121, 12) + "\t" + Print(121, option == 0 ? 13 : 14));
    }
    // Each family has its own list of service classes in the material table, and the same
    // serviceClass number is used as the row in the list picked here. 11 remains for the
    // rectangle.
    int classGroup = 11;
    if (family == IJoist)
        classGroup = 111;
    else if (IsSlab(family))
        classGroup = 311;
    else if (IsGlued(family))
        classGroup = 511;
    Add(Print(124, 1) + "\t" + MaterialName(p, classGroup, p.materials.serviceClass));
    double p6 = 0.0;
    // The line needs setting 6 to be found and to differ from 2; when Get returns false nothing is
    // printed.
    if (p.settings.Get(6, p6) && p6 != 2.0)
        Add(Print(124, 12) + "\t" + MaterialName(p, 2, p.materials.gammaColumn));
    if (pitch > 0.0)
        Add(Format("%s\t%.1f %s", Print(121, 8).c_str(), pitch, Print(121, 9).c_str()));
    // The load width is printed only when the spacing is positive and the project has area loads.
    if (p.geometry.spacing > 0.0 && p.projectLoads.CountLoads(-1, LoadArea) > 0) {
        double width = p.geometry.spacing;
        if (IsSlab(family)) {
            const LaattaPalkkiVektori* slabs = SlabLibrary(p, family);
            const int r = ChosenRow(slabs);
            // A slab takes its load width from its own part widths instead of the spacing, limited
            // to flangeWidthLimit: a sum of 2600 with a limit of 2400 prints 2400. An empty slab
            // library gives 0.
            width = r >= 0 ? slabs->SumPartWidths(r, 1, 1) : 0.0;
            if (width > p.flangeWidthLimit)
                width = p.flangeWidthLimit;
        }
        Add(Format("%s\t%.0f mm %s", Print(121, 10).c_str(), width, Print(121, 11).c_str()));
    }
}

// Prints the width, height, area, second moment and section modulus of a rectangle. Outside fire
// they come from the library row, in fire from the residual section. For 45 x 220 mm the values
// are A = 9900 mm2, Iy = 39930000 mm4 and Wy = 363000 mm3.
void StructureText::CrossSectionLine()
{
    const double B = row.reals[0], H = row.reals[1], X = row.reals[2];
    // A split section is two halves with a gap X between them. B is the timber width without the
    // gap, so B = 90 and X = 45 print as 45+45+45=135 mm, while area and stiffness are still taken
    // from 90.
    const bool split = X > 0.0 && row.ints[0] == 2;
    if (!Fire()) {
        sectionHeight = H;
        // The properties use the same rounding as the text: 44.7 is shown and computed as 45, but
        // 44.5 is shown and computed as 44.5.
        const double b = Effective(B), h = Effective(H);
        const double A = b * h, Iy = b * h * h * h / 12.0, Wy = b * h * h / 6.0;
        if (split) {
            Add(Format("(B=%.0f+%.0f+%.0f=%.0f mm, H=%.0f mm, A=%.0f mm2, Iy=%.0f mm4, Wy=%.0f mm3)", B / 2, X,
                       B / 2, B + X, std::floor(H + 0.5), A, Iy, Wy));
        } else {
            Add("(B=" + DimensionText(B) + " mm, H=" + DimensionText(H) +
                Format(" mm, A=%.0f mm2, Iy=%.0f mm4, Wy=%.0f mm3)", A, Iy, Wy));
        }
        return;
    }
    // The residual sizes are used as they are, without Effective, and shown with one decimal when
    // the section is not split.
    const double b = p.fireSectionReals[0], h = p.fireSectionReals[1];
    sectionHeight = h;
    // This test follows the setting of sectionHeight, so the later sections have the residual
    // height even when only the burnt-through sentence is printed.
    if (SectionBurntThrough(p)) {
        Add(BurntThroughSentence(p, true));
        return;
    }
    const double A = b * h, Iy = b * h * h * h / 12.0, Wy = b * h * h / 6.0;
    if (split)
        Add(Format("(Bef=%.0f+%.0f+%.0f=%.0f mm, Hef=%.0f mm, Aef=%.0f mm2, Iy,ef=%.0f mm4, Wy,ef=%.0f mm3)",
                   b / 2, X, b / 2, b + X, std::floor(h + 0.5), A, Iy, Wy));
    else
        Add(Format("(Bef=%.1f mm, Hef=%.1f mm, Aef=%.0f mm2, Iy,ef=%.0f mm4, Wy,ef=%.0f mm3)", b, h, A, Iy, Wy));
}

// Prints the name and heights of a tapered member. The name comes from the profile library, the
// width and gap from the section row, and the heights from taperedValues, so three sources have to
// describe the same member.
void StructureText::TaperedLines()
{
    const int r = ChosenRow(&p.profiles);
    const std::string name = RowName(&p.profiles, r);
    std::string first, second;
    NameFields(name, first, second);
    // The tapered type is stored as a real. It selects the printed type name four rows further on:
    // type 0 takes row 4 and type 1 row 5 of the group.
    const int type = WholeOf(p.taperedValues[1]);
    Add(Print(122, 1) + "\t" + CutUtf8(Print(122, type + 4), 80) + " (" + first + ")");
    if (name.find('&') != std::string::npos)
        Add(Print(122, 6) + "\t" + CutUtf8(second, 80));
    const double B = row.reals[10], X = row.reals[12];
    // H1 is the start height, H2 the end height and H3 the height between them. H3 = 0 means there
    // is none; otherwise it is printed in the middle, as H1-H3-H2.
    const double H1 = p.taperedValues[3], H2 = p.taperedValues[4], H3 = p.taperedValues[5];
    sectionHeight = H1;
    const bool split = X > 0.0 && row.ints[3] == 2;
    if (Fire()) {
        // The residual section of the fire design: width, start, ridge and end heights.
        const auto& f = p.fireSectionReals;
        if (SectionBurntThrough(p))
            Add(BurntThroughSentence(p, true));
        else if (H3 != 0.0)
            Add(Format("(Bef=%.1f mm, Hef=%.1f-%.1f-%.1f mm)", f[0], f[1], f[3], f[2]));
        else
            Add(Format("(Bef=%.1f mm, Hef=%.1f-%.1f mm)", f[0], f[1], f[2]));
        return;
    }
    if (H3 != 0.0) {
        if (split)
            Add(Format("(B=%.0f+%.0f+%.0f=%.0f mm, H=%.0f-%.0f-%.0f mm)", B / 2, X, B / 2, B + X, H1, H3, H2));
        else
            Add(Format("(B=%.0f, H=%.0f-%.0f-%.0f mm)", B, H1, H3, H2));
    } else {
        if (split)
            Add(Format("(B=%.0f+%.0f+%.0f=%.0f mm, H=%.0f-%.0f mm)", B / 2, X, B / 2, B + X, H1, H2));
        else
            Add(Format("(B=%.0f, H=%.0f-%.0f mm)", B, H1, H2));
    }
}

// The three columns of a span row: horizontal, vertical and along the axis.
std::string SpanColumns(double L, double pitch)
{
    // A length of 4000 mm at 30 degrees gives 3464.1 horizontally and 2000.0 vertically. The
    // bounds of 85 and 5 degrees drop a column that would be close to zero. Spans repeats them for
    // the header, so a changed bound must be changed in both places or the numbers end up under
    // the wrong titles.
    const double a = pitch * Pi / 180.0;
    std::string s;
    if (pitch < 85.0)
        s += Format("\t%.1f", L * std::cos(a));
    if (pitch > 5.0)
        s += Format("\t%.1f", L * std::sin(a));
    if (RakenneVektori::Slopes(pitch))
        s += Format("\t%.1f", L);
    return s;
}

void StructureText::Spans()
{
    const RakenneVektori& g = p.geometry;
    const int spans = g.SpanCount();
    // Without any span, or with the span list switched off, the total length along the axis is the
    // whole output.
    if (spans < 1 || P205 != 1) {
        Add(Format("%s\t%.0f mm", Print(121, 7).c_str(), g.spanLength));
        return;
    }
    // An end without a support within the tolerance is a cantilever. This decides both the label
    // of the first or last row and the numbering of the spans.
    const bool startCantilever = g.FindAt(RakenneVektori::Support, 0.0, PositionTolerance) < 0;
    const bool endCantilever = g.FindAt(RakenneVektori::Support, g.spanLength, PositionTolerance) < 0;
    Separator();
    Add(PrintOr(125, 5, 4, "Cantilever/span lengths:"));
    // The header follows the rows' bounds, so that every column has a title.
    std::string header = PrintOr(125, 6, 5, "Cant./Span:");
    if (pitch < 85.0)
        header += "\t" + PrintOr(125, 7, 6, "Horizontal [mm]:");
    if (pitch > 5.0)
        header += "\t" + PrintOr(125, 8, 7, "Vertical [mm]:");
    if (pitch > 0.1 && pitch < 89.9)
        header += "\t" + PrintOr(125, 9, 8, "Axial [mm]:");
    Add(header);
    for (int i = 1; i <= spans; ++i) {
        double x1 = 0.0, x2 = 0.0;
        g.SpanEnds(i, x1, x2);
        std::string label;
        if (i == 1 && startCantilever)
            label = Print(125, 10);
        else if (i == spans && endCantilever)
            label = Print(125, 11);
        else
            label = Print(125, 12) + Format(" %d", startCantilever ? i - 1 : i);
        Add(label + SpanColumns(x2 - x1, pitch));
    }
    Add(PrintOr(125, 15, 14, "Total:") + SpanColumns(g.spanLength, pitch));
}

void StructureText::Hinges()
{
    // Hinges are the marked positions (type 2) of the lateral-support table.
    const SivuTukiVektori& rows = p.lateralSupports;
    const int n = rows.CountType(2);
    // The loop below reads n rows on from the first one, so it relies on the hinges lying next to
    // each other in the table.
    const int first = rows.FirstOfType(2);
    if (n <= 0 || first < 0)
        return;
    Separator();
    Add(Print(291, 1) + "\t" + Print(291, 2));
    for (int k = 0; k < n; ++k) {
        const char* name = rows.GetText(first + k, LateralText::Name);
        Add(Format("%d:\t%.0f\t", k + 1, rows.GetReal(first + k, LateralReal::X)) + (name ? name : ""));
    }
}

std::string FixityText(const StructureText& t, int code)
{
    switch (code) {
    case FixityPinned: return "\t" + t.Print(124, 7);
    case FixityFreeAlongAxis: return "\t" + t.Print(124, 8);
    case FixityFreeInY: return "\t" + t.Print(124, 9);
    case FixityClamped: return "\t" + t.Print(124, 10);
    case FixityElasticY: return "\t" + t.Print(124, 15);
    default: return "?";
    }
}

// Writes one row per support with position, bearing width, fixity and name, then the spring
// stiffnesses, then the lateral supports. The supports are read as n consecutive geometry rows,
// while the printed numbers and the connector lookup count from 1.
void StructureText::Supports()
{
    const RakenneVektori& g = p.geometry;
    const int n = g.CountType(RakenneVektori::Support);
    // The header, the support rows and the lateral rows all test this one flag, which keeps their
    // columns in line when the width is left out for a member that is nearly vertical or beyond
    // the pitch limit.
    const bool widthColumn = withinPitchLimit && pitch <= 89.9;
    if (n > 0) {
        Separator();
        std::string header = Print(125, 1) + "\t" + Print(125, 2);
        header += widthColumn ? "\t" + Print(125, 3) + "\t" + Print(125, 4) : "\t" + Print(125, 4);
        Add(header);
        const int first = g.FirstOfType(RakenneVektori::Support);
        for (int k = 1; k <= n; ++k) {
            const int r = first + k - 1;
            const double x = g.GetReal(r, GeometryReal::X);
            double w = g.GetReal(r, GeometryReal::Width);
            bool stiffened = g.GetReal(r, GeometryReal::Stiffener) > 0.0;
            bool notched = false;
            int hanger = -1;
            // A support with a width of its own is a bearing; one without is looked up among the
            // selected connectors, and the hanger's bearing width is shown instead. With neither,
            // the width prints as 0.
            if (w > 0.0) {
                // The length the member bears over, as its bearing check
                // takes it, marked where a notch stands over the support's
                // centre or the member bears on a part of the support.
                const SupportContact contact = p.SupportContactAt(x, w);
                // Only the return value is wanted, so the outputs are null: 0 or more means that a
                // notch stands at the support's centre.
                const int notch =
                    p.SectionValuesAt(x, PositionTolerance, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
                notched = !contact.whole || notch >= 0;
                // From here w is the contact length, which may be shorter than the support width
                // stored in the geometry.
                w = contact.length;
            } else {
                hanger = p.connectors.SelectedForSupport(k);
                w = hanger >= 0 ? p.connectors.GetReal(hanger, ConnectorReal::BearingWidth) : 0.0;
                // A hanger can bring the stiffener mark even when the support row has none; a mark
                // already set stays set.
                if (hanger >= 0 && p.connectors.GetInt(hanger, ConnectorInt::Stiffener) == 1)
                    stiffened = true;
            }
            std::string line = Format("%d", k);
            if (stiffened)
                line += " " + PrintOr(125, 13, 12, "(with stiffener)");
            line += Format(":\t%.0f", x);
            if (widthColumn) {
                line += Format("\t%.0f", w);
                if (notched && v.GetPrintRowCount(125) > 13)
                    line += " " + Print(125, 14);
            }
            line += FixityText(*this, g.GetInt(r, GeometryInt::Fixity));
            // A support without a hanger ends its row with its own name. With a hanger the name is
            // left out and the hanger's name follows on a line of its own.
            if (hanger < 0) {
                const char* name = g.GetText(r, GeometryText::Name);
                line += std::string("\t") + (name ? name : "");
            }
            Add(line);
            if (hanger >= 0) {
                const char* name = p.connectors.GetText(hanger, ConnectorText::Name);
                std::string hangerLine = name ? name : "";
                // The hanger's type text is a row number in group 14 of the library that serves
                // this support. It is added only when the number is positive, the library is there
                // and the group has that many rows.
                const int j = ConnectorVektori::ServingLibrary(g.GetReal(r, GeometryReal::Connector),
                                                               p.connectorLibraries);
                const int m = p.connectors.GetInt(hanger, ConnectorInt::TypeText);
                const ConnectorVektori* library = p.connectorLibraries[static_cast<std::size_t>(j)].get();
                if (m > 0 && library && library->LibraryFile().GetRowCount(14) >= m)
                    hangerLine += ", " + library->LibraryFile().GetRow(14, m);
                Add(hangerLine);
            }
        }
        // A second pass over the same supports, so that the spring lines follow the complete table
        // instead of breaking it up.
        for (int k = 1; k <= n; ++k) {
            const double c = g.GetReal(first + k - 1, GeometryReal::Spring);
            if (!(c > 0.0))
                continue;
            std::string line = Print(301, 1) + Format("%d", k) + Print(301, 2);
            // The stiffness is stored in N/mm: 2500 prints as 2.50 kN/mm when P592 is above 1,
            // else as 2500 N/mm.
            line += P592 > 1.0 ? Format(" %.2f kN/mm", c * 0.001) : Format(" %.0f N/mm", c);
            Add(line + Print(301, 3));
        }
    }
    const SivuTukiVektori& lateral = p.lateralSupports;
    const int m = lateral.CountType(1);
    if (m <= 0 || P353 != 1)
        return;
    const int first = lateral.FirstOfType(1);
    for (int k = 1; k <= m; ++k) {
        const int r = first + k - 1;
        // The numbering goes on from the supports: after three supports the first lateral support
        // is number 4. Rows of type 1 are read as a consecutive block, and "--" fills the width
        // column.
        std::string line = Format("%d:\t%.0f", n + k, lateral.GetReal(r, LateralReal::X));
        if (widthColumn)
            line += "\t--";
        switch (lateral.GetInt(r, LateralInt::Restraint)) {
        case LateralUpperEdge: line += "\t" + Print(124, 13); break;
        case LateralLowerEdge: line += "\t" + Print(124, 14); break;
        case LateralBothEdges: line += "\t" + Print(124, 16); break;
        case LateralBothEdgesAtSupport: line += "\t" + Print(124, 17); break;
        default: line += "?"; break;
        }
        const char* name = lateral.GetText(r, LateralText::Name);
        Add(line + "\t" + (name ? name : ""));
    }
}


// Volume per square metre of slab of a part area [mm2]: the area in m2
// divided by the top-flange width in m (1 m when there is none).
double PerSquareMetre(double area, double topWidth)
{
    // A flange as wide as the slab gives its own thickness in metres: 27 mm becomes 0.027 m3/m2. A
    // web of 45 x 220 mm has 9900 mm2, which at a top width of 600 mm makes 0.0165 m3/m2.
    const double w = topWidth > 0.0 ? topWidth * 0.001 : 1.0;
    return area * 1e-6 / w;
}

// Lists the flanges and webs with size, volume per square metre and material, then the governing
// rib and the self weight, and in result format 1 the bending stiffness along the member. The line
// grouping of the webs comes from WebItems, which the property list uses too.
void StructureText::SlabParts()
{
    const int family = p.sectionFamily;
    // A rib count of 0 is taken as one rib, so that a web line is printed and the comparisons with
    // n below hold.
    const int n = std::max(1, row.ints[SlabInt::RibCount]);
    const int governing = row.ints[SlabInt::DesignedRib];
    const double bf = row.reals[SlabReal::Width];
    const double h = row.reals[SlabReal::RibHeight];
    const double t1 = row.reals[SlabReal::TopThickness];
    double t2 = row.reals[SlabReal::BottomThickness];
    // In fire the bottom flange is listed with its residual thickness. The other part sizes stay
    // those of the library row.
    if (Fire() && HasBottomFlange(family))
        t2 = p.fireSectionReals[4];
    const double w1 = row.reals[SlabReal::FirstRibWidth], w2 = row.reals[SlabReal::LastRibWidth];
    const double w3 = row.reals[SlabReal::MiddleRibWidth];
    const double b2 = BottomFlangeWidth(p, row);
    const double p1 = row.reals[15], p2 = row.reals[16];
    // A boxed slab takes its top material from group 325 when that group has rows; otherwise group
    // 322 serves as for the other slabs.
    const int topGroup = family == Boxed && p.materials.Table().GetRowCount(325) > 0 ? 325 : 322;
    const std::string topMaterial = MaterialName(p, topGroup, row.ints[SlabInt::TopMaterial]);
    const std::string webMaterial = MaterialName(p, 321, row.ints[SlabInt::RibMaterial]);
    // Indexed by part number: 1 top flange, 2 webs, 3 bottom flange. Slot 0 stays unused, and slot
    // 3 is filled only for families with a bottom flange.
    std::array<double, 4> density{};
    for (int k = 1; k <= (HasBottomFlange(family) ? 3 : 2); ++k) {
        std::array<double, 26> record{};
        p.SlabPartValues(k, -1.0, -1, -1, record.data(), 2);
        density[static_cast<std::size_t>(k)] = record[25];
    }
    // A running sum of area times density that only decides whether the self-weight line is
    // printed. The number on that line comes from SelfWeight, so a change in this sum does not
    // alter the printed weight.
    double weight = 0.0;

    Separator();
    Add(Print(261, 1));
    Add(Format("%s\t%.0fx%.0f\t%.3f m3/m2\t", Print(261, 2).c_str(), bf, t1, PerSquareMetre(bf * t1, bf)) +
        topMaterial);
    weight += bf * t1 * 1e-6 * density[1];
    for (const WebItem& item : WebItems(n, w1, w2, w3, w1)) {
        // The area covers all the webs of the line, so the volume printed for a line with several
        // webs is their total.
        const double area = item.count * item.width * h;
        weight += area * 1e-6 * density[2];
        std::string text;
        switch (item.line) {
        case WebLine::Single: text = Format("%s\t%.0fx%.0f", Print(261, 3).c_str(), item.width, h); break;
        case WebLine::AllEqual:
            text = Format("%s\t%dx%.0fx%.0f", Print(261, 4).c_str(), item.count, item.width, h);
            break;
        case WebLine::First: text = Format("%s\t%.0fx%.0f", Print(261, 5).c_str(), item.width, h); break;
        case WebLine::Middle: text = Format("%s\t%.0fx%.0f", Print(261, 6).c_str(), item.width, h); break;
        case WebLine::Middles:
            text = Format("%s\t%dx%.0fx%.0f", Print(261, 7).c_str(), item.count, item.width, h);
            break;
        case WebLine::Last: text = Format("%s\t%.1fx%.1f", Print(261, 8).c_str(), item.width, h); break;
        }
        Add(text + Format("\t%.3f m3/m2\t", PerSquareMetre(area, bf)) + webMaterial);
    }
    if (HasBottomFlange(family)) {
        double width = b2;
        std::string text;
        if (family == SemiBoxed) {
            // The semi-boxed bottom flange is made of strips: p1 for an outer rib and p2 for each
            // rib between. One rib gives p1 and two give 2 x p1; with four ribs, p1 = 100 and p2 =
            // 150 the width is 200 + 300 = 500 mm.
            width = (n > 1 ? 2.0 * p1 : p1) + (n > 2 ? (n - 2) * p2 : 0.0);
            text = Format("%s\t%.0f/%.0fx%.0f", Print(261, 9).c_str(), p1, p2, t2);
        } else {
            text = Format("%s\t%.0fx%.0f", Print(261, 9).c_str(), width, t2);
        }
        weight += width * t2 * 1e-6 * density[3];
        const std::string material = MaterialName(p, family == Boxed ? 322 : 324, row.ints[SlabInt::BottomMaterial]);
        Add(text + Format("\t%.3f m3/m2\t", PerSquareMetre(width * t2, bf)) + material);
    }
    if (n > 1 && v.GetPrintRowCount(261) > 10) {
        // The designed rib is a number from 1 to n: 1 has the first web's width, n the last web's,
        // and a number between them the middle width.
        const double w = governing == 1 ? w1 : (governing == n ? w2 : w3);
        Add(Print(261, 10) + "\t" + Print(261, 11) + Format(" %d\t(= %.1fx%.1f)", governing, w, h));
    }
    if (weight > 0.0) {
        double g = 0.0;
        p.SelfWeight(g, 1, nullptr);
        Add(Format("%s\t%.0f kg/m2\t", Print(261, 12).c_str(), g) + Print(261, 13));
    }
    if (p.resultFileFormat != 1)
        return;
    Separator();
    Add(Print(311, 1));
    Add(Print(311, 2) + "\t" + Print(311, 3) + "\t" + Print(311, 4));
    const bool startCantilever = p.geometry.FindAt(RakenneVektori::Support, 0.0, PositionTolerance) < 0;
    const bool endCantilever = p.geometry.FindAt(RakenneVektori::Support, p.geometry.spanLength, PositionTolerance) < 0;
    // The segments of the member's analysis; a member not analysed is one
    // segment, of its own length (QELPUU_data::EffectiveLengthAt).
    const Qelvektori& segments = p.effectiveLengthSegments;
    const int count = std::max(segments.rowCount, 1);
    for (int i = 0; i < count; ++i) {
        // Each segment is evaluated at its midpoint; without segments the middle of the member is
        // used.
        const double x = segments.rowCount == 0 ? 0.5 * p.geometry.spanLength
                                                : 0.5 * (segments.GetReal(i, EffectiveLengthReal::Start) +
                                                         segments.GetReal(i, EffectiveLengthReal::End));
        // The factor 1e-9 turns Nmm2 into kNm2, so 5.0e12 prints as 5000.0.
        const double e1 = p.SlabEffectiveSection(1, x, nullptr, -1) * 1e-9;
        const double e2 = p.SlabEffectiveSection(2, x, nullptr, -1) * 1e-9;
        std::string label;
        if (i == 0 && startCantilever)
            label = Print(125, 10);
        else if (i == count - 1 && endCantilever)
            label = Print(125, 11);
        else
            label = Print(125, 12) + Format(" %d", startCantilever ? i : i + 1);
        Add(label + Format("\t%.1f kNm2\t%.1f kNm2", e1, e2));
    }
}

void StructureText::GluedParts()
{
    // A box has single flanges and two webs, the other glued section a single web and flanges in
    // two pieces. The two formats are therefore swapped between the flange lines and the web line.
    const bool box = p.sectionFamily == GluedBox;
    const auto& r = row.reals;
    const std::string flange1 = MaterialName(p, 522, row.ints[GluedInt::TopMaterial]);
    const std::string web = MaterialName(p, 521, row.ints[GluedInt::WebMaterial]);
    const std::string flange2 = MaterialName(p, 522, row.ints[GluedInt::BottomMaterial]);
    Separator();
    Add(Print(281, 1));
    const char* pair = "\t%.1fx%.1f";
    const char* twin = "\t2x%.1fx%.1f";
    Add(Print(281, 2) + "\t" + flange1 + Format(box ? pair : twin, r[5], r[3]));
    Add(Print(281, 3) + "\t" + web + Format(box ? twin : pair, r[4], r[1]));
    Add(Print(281, 4) + "\t" + flange2 + Format(box ? pair : twin, r[5], r[2]));
}

// Value of the formula on line `line` of material group `group`, or
// fallback when the line is missing or does not evaluate.
double GroupFormula(const QELPUU_data& p, int group, int line, double fallback, int serviceClass)
{
    // The line number counts from 1, so 0, a negative number or one beyond the group returns the
    // fallback without evaluating anything.
    if (line < 1 || line > p.materials.Table().GetRowCount(group))
        return fallback;
    QEL_Kaava formula;
    // The service class is passed as the variable SC so that a line of the table can depend on it.
    // It has to be set before Evaluate is called.
    formula.SetVariable("SC", Format("%d", serviceClass));
    double value = 0.0;
    formula.SetFormula(p.materials.Table().GetRow(group, line));
    return formula.Evaluate(value) != QEL_Kaava::Failed && std::isfinite(value) ? value : fallback;
}

// The working load set takes creep classes from the load types (load model
// 2): partial factors and deformation factors show in that model's form.
bool LoadModel2(const QELPUU_data& p)
{
    return p.workingLoads.displayOptions[KuormaVektori::DurationClassModeOption] == 2;
}

bool Shown(const std::string& label)
{
    // An empty label or "?" hides a row, which lets a vocabulary leave out rows without the code
    // changing.
    return !label.empty() && label != "?";
}

void StructureText::MaterialTables()
{
    // Joists and rectangles choose between their two kinds of table by P203 themselves; slabs and
    // glued sections have one kind, printed for P203 = 1.
    if (p.sectionFamily == IJoist)
        JoistTables();
    else if (p.sectionFamily == Rectangle)
        RectangleTables();
    else if ((IsSlab(p.sectionFamily) || IsGlued(p.sectionFamily)) && P203 == 1)
        PartTables();
}

// Prints strengths and stiffnesses, partial factors, kmod and kdef with one column per part. A
// ribbed slab has two parts, the others three, and partNames writes the matching column titles.
void StructureText::PartTables()
{
    const int family = p.sectionFamily;
    const bool slab = IsSlab(family);
    const int parts = family == Ribbed ? 2 : 3;
    const int names = slab ? 262 : 282;
    const int sc = p.materials.serviceClass;
    const int classes = p.materials.Table().GetRowCount(1);
    const std::string u = v.GetPrintRowCount(128) > 4 ? Print(128, 5) : std::string("MPa");
    const bool fireLabels = slab && p.designSituation == 2 && p.fire.fireReals[1] > 0.0;
    // Part k is stored at index k - 1. All parts are read before printing because each printed row
    // runs across the parts.
    std::array<std::array<double, 26>, 3> records{};
    for (int k = 1; k <= parts; ++k) {
        double* record = records[static_cast<std::size_t>(k - 1)].data();
        if (slab)
            p.SlabPartValues(k, -1.0, -1, -1, record, 2);
        else
            p.GluedPartValues(k, -1.0, -1, -1, record, 2);
    }
    auto partNames = [&]() {
        std::string text;
        for (int k = 1; k <= parts; ++k)
            text += "\t" + Print(names, k);
        return text;
    };
    Separator();
    Add(partNames());
    // Row i shows value k of each part's record; the rows named f20 in fire
    // the strengths the checks use, f20 = kfi fk (EN 1995-1-2 2.3).
    constexpr int value[11] = {2, 9, 3, 4, 5, 6, 10, 8, 11, 7, 14};
    const FireMaterialFactors fi = FireMaterialFactorsOf(p);
    const double fireFactor[11] = {fi.bendingPos, 1.0, fi.compression, fi.bearing, fi.tension, fi.shear,
                                   1.0,           1.0, 1.0,            1.0,        1.0};
    for (int i = 1; i <= 11; ++i) {
        // Rows 2 and 7 are left out for built-up sections; their entries stay in the arrays so
        // that the other rows keep their index.
        if (i == 2 || i == 7)
            continue;
        const std::string label = i == 11 ? Print(names, 4) : Print(fireLabels ? 263 : 127, i);
        if (!Shown(label))
            continue;
        // Rows 8 to 10 print without decimals, the others with two. Row 11 takes its label from
        // the part-name group and not from the strength labels.
        const bool whole = i >= 8 && i <= 10;
        std::string line = label;
        for (int k = 1; k <= parts; ++k)
            line += Format(whole ? "\t%.0f %s" : "\t%.2f %s",
                           records[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(value[i - 1])] *
                               (fireLabels ? fireFactor[i - 1] : 1.0),
                           u.c_str());
        Add(line);
    }
    Separator();
    Add(Print(names, 5));
    for (int k = 1; k <= parts; ++k) {
        // The partial-factor row of the part's material (its variable 2).
        double real = 0.0;
        int whole = 0;
        p.materials.GetVariable(k, PartMaterial(p, family, k), 2, nullptr, &real, &whole, family);
        // The row number can come back as a real or as an integer. A positive real is preferred
        // and rounded down; otherwise the integer is used.
        const int r = real > 0.0 ? WholeOf(real) : whole;
        Add(Format("%s\t%.2f", Print(names, k).c_str(), p.materials.GetPartialFactor(family, r)));
    }
    Separator();
    Add(Print(names, 6));
    // For these fire types the six factors used in the checks replace the kmod table; they are
    // labelled by rows 9 to 14 of group 530.
    if (slab && Fire() && p.fire.fireInts[11] > 3 && p.fire.fireReals[1] > 0.0) {
        const double factors[6] = {p.checkFactors[3], p.checkFactors[4], p.checkFactors[5],
                                   p.checkFactors[6], p.checkFactors[7], p.checkFactors[8]};
        for (int k = 0; k < 6; ++k)
            Add(Format("%s\t%.2f", Print(530, 9 + k).c_str(), factors[k]));
    } else {
        Add(Print(128, 2) + partNames());
        for (int j = 1; j <= classes; ++j) {
            std::string line = p.materials.Table().GetRow(1, j) + ":";
            for (int k = 1; k <= parts; ++k)
                line += Format("\t%.3f", p.materials.GetKmod(family, k, j, sc));
            Add(line);
        }
    }
    Separator();
    // With P61 = 3 kdef is listed for each load class; otherwise a single line is printed, taken
    // from class 1.
    if (P61 == 3) {
        Add(Print(names, 7));
        Add(Print(128, 2) + partNames());
        for (int j = 1; j <= classes; ++j) {
            std::string line = p.materials.Table().GetRow(1, j) + ":";
            for (int k = 1; k <= parts; ++k)
                line += Format("\t%.3f", p.materials.GetKdef(family, k, 1, j, sc));
            Add(line);
        }
    } else {
        Add("  " + partNames());
        std::string line = Print(names, 7);
        for (int k = 1; k <= parts; ++k)
            line += Format("\t%.3f", p.materials.GetKdef(family, k, 1, 1, sc));
        Add(line);
    }
}

// The I-joist value of row i (1..11) and its unit.
struct JoistValue {
    // index points into the reals of the section row, and scale turns the stored unit into the
    // printed one.
    int index;
    double scale;
    const char* unit;
};
// The order is that of the label rows, so entry i - 1 belongs to label i. Row 7 reads real 5 and
// multiplies by 1e-9: 5.0e11 Nmm2 prints as 500.00 kNm2.
constexpr JoistValue JoistRows[11] = {
    {11, 1.0, "kNm"},  {12, 1.0, "kNm"},  {13, 1.0, "kN"},   {14, 1.0, "kN"},    {15, 1.0, "kN"}, {16, 1.0, "kN"},
    {5, 1e-9, "kNm2"}, {6, 1e-9, "kNm2"}, {9, 0.001, "kN"}, {10, 0.001, "kN"}, {7, 0.001, "kN"},
};

void StructureText::JoistTables()
{
    const int sc = p.materials.serviceClass;
    const int classes = p.materials.Table().GetRowCount(1);
    // With P212 only the bending, shear, stiffness and shear-stiffness rows.
    auto listed = [this](int i) { return P212 <= 0 || i == 1 || i == 3 || i == 7 || i == 9; };
    // This variant lists the values with the class factors already applied and then returns, so
    // the factor tables further down are not printed with it.
    if (P203 == 2) {
        Separator();
        std::string header = Print(201, 1);
        for (int j = 1; j <= classes; ++j)
            header += "\t" + p.materials.Table().GetRow(1, j) + ":";
        Add(header);
        for (int i = 1; i <= 11; ++i) {
            const std::string& label = Print(203, i);
            if (!listed(i) || !Shown(label))
                continue;
            std::string line = label;
            const JoistValue& r = JoistRows[i - 1];
            for (int j = 1; j <= classes; ++j) {
                // A fresh copy is taken for each class because the factors are applied in place;
                // reusing the array would multiply the factors of one class onto those of the one
                // before.
                std::array<double, 25> values = row.reals;
                p.materials.ApplyFactorsToSectionValues(values.data(), p.designCodeVersion, j, sc);
                line += Format("\t%.2f %s", values[static_cast<std::size_t>(r.index)] * r.scale, r.unit);
            }
            Add(line);
        }
        return;
    }
    Separator();
    for (int i = 1; i <= 11; ++i) {
        const std::string& label = Print(130, i);
        if (!listed(i) || !Shown(label))
            continue;
        const JoistValue& r = JoistRows[i - 1];
        Add(Format("%s\t%.2f %s", label.c_str(), row.reals[static_cast<std::size_t>(r.index)] * r.scale, r.unit));
    }
    Separator();
    Add(Format("%s\t%.2f", Print(129, 1).c_str(), p.materials.GetPartialFactor(0, 1)));
    Add(Format("%s\t%.2f", Print(129, 2).c_str(), p.materials.GetPartialFactor(0, 2)));
    Separator();
    std::string header = Print(129, 3) + "\t" + Print(129, 4) + "\t" + Print(129, 5);
    // P211 = 0 puts the two deformation factors into the class table. With 1 they follow the table
    // as two lines taken from class 1; any other value leaves them out.
    if (P211 == 0)
        header += "\t" + Print(129, 6) + "\t" + Print(129, 7);
    Add(header);
    for (int j = 1; j <= classes; ++j) {
        std::string line = p.materials.Table().GetRow(1, j) + Format(":\t%.3f\t%.3f", p.materials.GetKmod(0, 1, j, sc),
                                                                    p.materials.GetKmod(0, 2, j, sc));
        if (P211 == 0)
            line += Format("\t%.3f\t%.3f", p.materials.GetKdef(0, 0, 1, j, sc), p.materials.GetKdef(0, 0, 2, j, sc));
        Add(line);
    }
    if (P211 == 1) {
        Separator();
        Add(Format("%s\t%.3f", Print(129, 6).c_str(), p.materials.GetKdef(0, 0, 1, 1, sc)));
        Add(Format("%s\t%.3f", Print(129, 7).c_str(), p.materials.GetKdef(0, 0, 2, 1, sc)));
    }
}

// Prints either the strengths per load class (P203 = 2) or the single list, which is followed by
// densities, the partial factor, the class factors and the design-basis lines. In both variants
// the fire factors are multiplied in before printing.
void StructureText::RectangleTables()
{
    const std::string u = v.GetPrintRowCount(128) > 4 ? Print(128, 5) : std::string("MPa");
    const int sc = p.materials.serviceClass;
    const int material = p.materials.materialRow;
    const int classes = p.materials.Table().GetRowCount(1);
    const bool fireList = p.designSituation == 2 && p.fire.fireReals[1] > 0.0;
    // In fire the checks take the strengths and the 5 % stiffness values
    // times the material script's factors (f20 = kfi fk, S20 = kfi S05,
    // EN 1995-1-2 2.3): the listing shows those values under their names.
    const FireMaterialFactors fi = FireMaterialFactorsOf(p);
    if (P203 == 2) {
        Separator();
        std::string header = Print(201, 1);
        for (int j = 1; j <= classes; ++j)
            header += "\t" + p.materials.Table().GetRow(1, j) + ":";
        Add(header);
        // Rows 1..10 in the order fmyk, fmzk, fck, fc90k, ftk, fvzk, fvyk,
        // Emean, Gmean, E05 (channels 1, 8, 2, 3, 4, 5, 9, 7, 10, 6).
        constexpr int channel[10] = {0, 7, 1, 2, 3, 4, 8, 6, 9, 5};
        std::vector<std::array<double, 12>> design(static_cast<std::size_t>(std::max(classes, 0)));
        for (int j = 1; j <= classes; ++j) {
            auto& values = design[static_cast<std::size_t>(j - 1)];
            p.DesignStrength(j, sc, values.data(), 1);
            for (int c = 0; c < 11; ++c)
                values[static_cast<std::size_t>(c)] *= fi.OfValue(c);
        }
        for (int i = 1; i <= 10; ++i) {
            const std::string& label = Print(202, i);
            // The test for at least one class matters beyond this line, since the last class is
            // indexed below to decide whether the row is shown.
            if (!Shown(label) || classes < 1)
                continue;
            std::string line = label;
            for (int j = 1; j <= classes; ++j)
                line += Format(i <= 7 ? "\t%.2f %s" : "\t%.0f %s",
                               design[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(channel[i - 1])],
                               u.c_str());
            // The value of the last class decides for the whole row: at 0.1 or less the row is
            // dropped.
            if (design[static_cast<std::size_t>(classes - 1)][static_cast<std::size_t>(channel[i - 1])] > 0.1)
                Add(line);
        }
        return;
    }
    std::array<double, 12> values{};
    p.DesignStrength(1, sc, values.data(), 2);
    // fmyk, fck, fc90k, ftk, fvzk, E05, Emean, fmzk, fvyk, Gmean, ft90k
    // In fire f20 and S20 in place of fk and S05.
    for (int k = 0; k < 11; ++k)
        values[static_cast<std::size_t>(k)] *= fi.OfValue(k);
    const double fmyk = values[0], fck = values[1], fc90k = values[2], ftk = values[3], fvzk = values[4];
    const double E05 = values[5], Emean = values[6], fmzk = values[7], fvyk = values[8], Gmean = values[9];
    const double ft90k = values[10];
    const int c = p.SectionClass(1, 1);
    const double shear = p.MaterialTableValue(84, c, nullptr);
    // G05 starts as Gmean times the ratio of the strength class, or Gmean itself when there is no
    // positive ratio: 690 with 0.8 gives 552. A positive value given for the material replaces
    // that result, and the formula and fire factors are applied to whichever one remains.
    double G05 = Gmean * (shear > 0.0 ? shear : 1.0);
    const double given = p.MaterialTableValue(87, material, nullptr);
    if (given > 0.0)
        G05 = given;
    G05 *= p.EvaluateMaterialFormula(11, -1.0, -1.0, 3000.0, 1, 1, -1, -1) * fi.stiffness1;
    const double density = std::max(0.0, p.MaterialTableValue(25, material, nullptr));
    // The fallbacks differ in effect: a missing line in group 82 still prints 0.70, while a
    // missing one in group 80 gives 0, which hides its line.
    const double F82 = GroupFormula(p, 82, c, 0.7, sc);
    const double F80 = GroupFormula(p, 80, c, 0.0, sc);
    const int L = fireList ? 135 : 127;
    const int rows = v.GetPrintRowCount(L);
    struct Row {
        int label;
        double value;
        const char* format;
    };
    // The label row is stored with each value because the printing order is not the row order:
    // ft90k comes sixth but takes label row 13.
    const Row list[] = {
        {1, fmyk, "%s\t%.2f %s"},  {2, fmzk, "%s\t%.2f %s"},  {3, fck, "%s\t%.2f %s"},  {4, fc90k, "%s\t%.2f %s"},
        {5, ftk, "%s\t%.2f %s"},   {13, ft90k, "%s\t%.2f %s"}, {6, fvzk, "%s\t%.2f %s"},  {7, fvyk, "%s\t%.2f %s"},
        {8, Emean, "%s\t%.0f %s"}, {9, Gmean, "%s\t%.0f %s"}, {10, E05, "%s\t%.0f %s"},  {11, G05, "%s\t%.0f %s"},
    };
    Separator();
    int i = 0;
    for (const Row& r : list) {
        ++i;
        const std::string& label = Print(L, r.label);
        if (i <= rows && Shown(label) && r.value > 0.1)
            Add(Format(r.format, label.c_str(), r.value, u.c_str()));
    }
    // The weight density [kN/m3] from the density [kg/m3].
    const double weightDensity = density * 0.001 * P531;
    if (13 <= rows && Shown(Print(L, 12)) && density > 0.1)
        Add(Format("%s\t%.2f", Print(L, 12).c_str(), weightDensity) + Print(128, 6));
    if (14 <= rows && Shown(Print(L, 14)) && F82 > 0.1)
        Add(Format("%s\t%.2f", Print(L, 14).c_str(), F82));
    if (15 <= rows && Shown(Print(L, 15)) && F80 > 0.1)
        Add(Format("%s\t%.2f", Print(L, 15).c_str(), F80));

    Separator();
    double gamma = p.materials.GetPartialFactor(1, material);
    if (LoadModel2(p)) {
        // A divisor of 0 or less counts as 1.
        double divisor = 1.0;
        // A return value of 0 means that no divisor was found, and the negated comparison also
        // catches NaN, so the division below always has a positive divisor.
        if (p.materials.GetSectionValue(3, p.materials.gammaColumn, divisor) == 0 || !(divisor > 0.0))
            divisor = 1.0;
        gamma /= divisor;
    }
    // The labels and basis lines name where the factors come from: in fire
    // gamma_M,fi and kmod,fi of EN 1995-1-2.
    const int factorTexts = SituationPrintGroup(p, 128);
    const int basisTexts = SituationPrintGroup(p, 109);
    Add(Format("%s\t%.2f", Print(factorTexts, 1).c_str(), gamma));
    Separator();
    if (Fire() && p.fire.fireInts[11] > 3 && p.fire.fireReals[1] > 0.0) {
        Add(Print(262, 6));
        const double factors[6] = {p.checkFactors[3], p.checkFactors[4], p.checkFactors[5],
                                   p.checkFactors[6], p.checkFactors[7], p.checkFactors[8]};
        for (int k = 0; k < 6; ++k)
            Add(Format("%s\t%.2f", Print(530, 9 + k).c_str(), factors[k]));
        // The return also leaves out the class table, the design-basis lines and the separate kdef
        // line.
        return;
    }
    std::string header = Print(factorTexts, 2) + "\t" + Print(factorTexts, 3);
    if (P211 == 0)
        header += "\t" + Print(factorTexts, 4);
    Add(header);
    for (int j = 1; j <= classes; ++j) {
        std::string line = p.materials.Table().GetRow(1, j) + Format(":\t%.3f", p.materials.GetKmod(1, material, j, sc));
        if (P211 == 0) {
            double kdef = p.materials.GetKdef(1, material, 1, j, sc);
            if (LoadModel2(p))
                kdef = 1.0 / (1.0 + kdef);
            line += Format("\t%.3f", kdef);
        }
        Add(line);
    }
    // The design-basis lines: formula j of the printout texts decides
    // whether line j applies to this material and its class.
    QEL_Kaava basis;
    // The material row and its class are set once and stay the same for all the conditions; only
    // the formula changes in the loop.
    basis.SetVariable("mat21", Format("%d", material));
    basis.SetVariable("mat", Format("%d", c));
    const int basisLines = v.GetPrintRowCount(basisTexts);
    for (int j = 1; j <= basisLines; ++j) {
        double value = 0.0;
        basis.SetFormula(Print(108, j));
        const std::string& text = Print(basisTexts, j);
        // A condition that fails to evaluate or gives 0 or less hides its line. Texts of a single
        // character or none are passed over too.
        if (basis.Evaluate(value) != QEL_Kaava::Failed && value > 0.0 && text.size() > 1)
            Add(text);
    }
    if (P211 == 1) {
        Separator();
        Add(Format("%s\t%.3f", Print(factorTexts, 4).c_str(), p.materials.GetKdef(1, material, 1, 1, sc)));
    }
}

void StructureText::Holes()
{
    const ReikaVektori& holes = p.holes;
    if (holes.rowCount <= 0)
        return;
    std::array<std::string, 4> labels{"d", "w", "h", "dz"};
    // The four short labels are replaced together, and only when the vocabulary has all of them;
    // otherwise the built-in letters stay.
    if (v.GetRowCount(435) > 3)
        for (int i = 0; i < 4; ++i)
            labels[static_cast<std::size_t>(i)] = CutUtf8(v.GetText(435, i + 1), 39);
    Separator();
    Add(Print(126, 1) + "\t" + Print(126, 2) + "\t" + Print(126, 4) + "\t" + Print(126, 3));
    for (int r = 0; r < holes.rowCount; ++r) {
        const bool round = holes.GetInt(r, HoleInt::Shape) == 0;
        std::string line = Format("%d:\t%.0f", r + 1, holes.GetReal(r, HoleReal::X));
        if (round)
            line += "\t" + labels[0] + Format("=%.0f", holes.GetReal(r, HoleReal::Width));
        else
            line += "\t" + labels[1] + Format("=%.0f,", holes.GetReal(r, HoleReal::Width)) + labels[2] +
                    Format("=%.0f", holes.GetReal(r, HoleReal::Height));
        // In fire the offset in the residual section, as the checks take it.
        const double dz = holesheet::HoleCentreInSection(p, r, sectionHeight);
        // An offset of 0.01 mm or less counts as a hole at mid-height and is not printed.
        if (std::fabs(dz) > 0.01)
            line += "," + labels[3] + Format("=%.0f", dz);
        line += "\t" + Print(126, round ? 5 : 6);
        const char* name = holes.GetText(r, HoleText::Name);
        if (name && *name && std::string(name) != "?")
            line += std::string("\t(") + name + ")";
        Add(line);
    }
    const JannitysTulosVektori& results = p.stressResults;
    for (int r = 0; r < results.rowCount; ++r) {
        const int code = results.GetInt(r, CheckInt::Code);
        // Codes 301 to 398 carry a number counted from 300, so 302 prints as 2. For these rows the
        // two stress columns and the action column are printed as three sizes joined by "x".
        if (code > 300 && code < 399)
            Add("- " + v.GetText(528, 2) + Format(" %d ", code - 300) + v.GetText(528, 3) +
                Format(" %.0fx%.0fx%.0f ", results.GetReal(r, CheckReal::StressAction),
                       results.GetReal(r, CheckReal::StressResistance), results.GetReal(r, CheckReal::Action)) +
                v.GetText(528, 4));
    }
}

void StructureText::Notches()
{
    const LoviVektori& notches = p.notches;
    if (notches.rowCount <= 0)
        return;
    Separator();
    Add(Print(271, 1) + "\t" + Print(271, 4));
    for (int r = 0; r < notches.rowCount; ++r) {
        const int type = notches.GetInt(r, NotchInt::Type);
        // Length and depth are worked out for the member's pitch and the height set by Header, so
        // they follow the residual height when Header has set that one.
        const double L = notches.NotchLength(r, nullptr, pitch, sectionHeight);
        const double D = notches.NotchDepth(r, nullptr, pitch, sectionHeight);
        const double a = notches.NotchSlopeAngle(r, nullptr);
        std::string line = Format("%d:", r + 1);
        // These four types are printed without a position.
        if (type != 5 && type != 6 && type != 15 && type != 16)
            line += Format(" (x=%.0f mm)", notches.GetReal(r, NotchReal::X));
        // Types 1 to 6 take the rows of the same number and types 11 to 16 the rows 7 to 12. Any
        // other type gets its sizes but no type text.
        if (type >= 1 && type <= 6)
            line += "\t" + Print(272, type);
        else if (type >= 11 && type <= 16)
            line += "\t" + Print(272, type - 4);
        line += Format(", %s=%.1f mm, %s=%.1f mm", Print(271, 8).c_str(), L, Print(271, 9).c_str(), D);
        line += Format(", %s=%.1f %s", Print(271, 10).c_str(), a, Print(271, 11).c_str());
        const char* name = notches.GetText(r, NotchText::Name);
        if (name && *name && std::string(name) != "?")
            line += std::string(" (") + name + ")";
        Add(line);
    }
}

void StructureText::UserPoints()
{
    const ReikaVektori& points = p.userPoints;
    if (points.rowCount <= 0)
        return;
    Separator();
    Add(Print(273, 1) + "\t" + Print(273, 2));
    for (int r = 0; r < points.rowCount; ++r) {
        std::string line = Format("%d:\t%.0f", r + 1, points.GetReal(r, UserPointReal::X));
        // User points are kept in the same kind of table as the holes, which is why the name is
        // read with the hole table's column. Empty names and "?" are not printed.
        const char* name = points.GetText(r, HoleText::Name);
        if (name && *name && std::string(name) != "?")
            line += std::string("\t(") + name + ")";
        Add(line);
    }
}

void StructureText::FireExposure()
{
    const double minutes = p.fire.fireReals[1];
    // The section appears only when the fire situation is active, the text is for fire and the
    // exposure time is positive; NaN counts as no time.
    if (p.fireSettings.situationActive == 0 || !Fire() || !(minutes > 0.0))
        return;
    const auto& f = p.fire.fireInts;
    const int protnr = f[5], protgroup = f[10], firetype = f[11];
    Separator();
    Add(Print(331, 1));
    Add(Format("%s\t%.0f", Print(331, 2).c_str(), minutes));
    std::string protection = Print(331, 12);
    if (protnr >= 1 && protgroup >= 100) {
        const std::string line = p.materials.Interpreter().DataFile().GetRow(protgroup, protnr);
        // The name is the part of the data line before the first ';'. Without a ';' the whole line
        // is taken, since find then returns npos.
        protection = line.substr(0, line.find(';'));
    }
    // Types above 1 have one protection for the whole section. Type 1 lists the four sides below,
    // and types under 1 end after the exposure time.
    if (firetype > 1)
        Add(Print(331, 5) + "\t" + protection);
    if (firetype != 1)
        return;
    Add(Print(331, 3) + "\t" + Print(331, 4) + "\t" + Print(331, 5));
    // Each pair holds the index of a side's exposure flag and of its protection flag. The side
    // names are in rows 6 to 9, in the same order as the pairs.
    const int sides[4][2] = {{1, 6}, {2, 7}, {3, 8}, {4, 9}};
    for (int s = 0; s < 4; ++s) {
        const bool exposed = f[static_cast<std::size_t>(sides[s][0])] == 1;
        const bool protectedSide = f[static_cast<std::size_t>(sides[s][1])] == 1;
        Add(Print(331, 6 + s) + "\t" + Print(331, exposed ? 10 : 11) + "\t" +
            (protectedSide ? protection : Print(331, 12)));
    }
}

} // namespace

void WriteStructureSection(TextSection& section, QELPUU_data& project, CSVTiedosto*)
{
    // Run clears the section first, so text already in it is replaced and not added to.
    StructureText(section, project).Run();
}

namespace {

// The member's length: along its axis, and for a sloping member the
// horizontal length it covers first. A vocabulary without the sloping
// member's two rows names the length alone.
void AddLengthLines(std::vector<std::string>& list, const QELPUU_data& p)
{
    const KieliSanasto& v = p.vocabulary;
    const RakenneVektori& g = p.geometry;
    if (g.Slopes() && v.GetRowCount(521) >= 24) {
        list.push_back(v.GetText(521, 24) + Format(" %.0f mm", g.HorizontalLength()));
        list.push_back(v.GetText(521, 23) + Format(" %.0f mm", g.spanLength));
        return;
    }
    list.push_back(v.GetText(521, 17) + Format(" %.0f mm", g.spanLength));
}

} // namespace

// Replaces the list with the lines for the chosen section and returns 0. The design variables are
// set before the row is read. Each family writes its own lines, using the same row reading, web
// grouping and rounding rules as the result text.
int FillSectionPropertyList4(std::vector<std::string>& list, int, QELPUU_data& p)
{
    const KieliSanasto& v = p.vocabulary;
    auto T = [&v](int r) -> const std::string& { return v.GetText(521, r); };
    p.SetDesignVariables(0);
    const SectionRow row = ReadSectionRow(p);
    list.clear();
    const int family = p.sectionFamily;
    const bool spacingLine = v.GetRowCount(521) > 15;
    // The slab lines put the length before the self weight; this flag keeps it from being added a
    // second time at the end.
    bool spanListed = false;
    double weight = 0.0;
    auto nameLines = [&list, &row]() {
        std::string first, second;
        NameFields(row.name, first, second);
        if (row.name.find('&') != std::string::npos) {
            list.push_back(first);
            list.push_back(second);
        } else {
            list.push_back(row.name);
        }
    };
    auto spacing = [&]() {
        if (spacingLine)
            list.push_back(T(16) + Format(" %.0f mm", p.geometry.spacing));
    };
    auto selfWeight = [&](const char* unit) {
        p.SelfWeight(weight, 1, nullptr);
        list.push_back(T(18) + Format(" %.1f ", weight) + unit);
    };

    if (family == IJoist) {
        list.push_back(T(5));
        nameLines();
        list.push_back(T(6) + Format(" %.0f mm", row.reals[0]));
        list.push_back(T(7) + Format(" %.0f mm", row.reals[1]));
        spacing();
        selfWeight("kg/m");
    } else if (family == Rectangle) {
        list.push_back(T(1) + " " + MaterialName(p, 21, p.materials.materialRow));
        const bool tapered = p.StructureTypeCode() == 6;
        // The tapered member keeps its width, gap and split flag in other slots of the row than
        // the plain rectangle, so all three are switched together.
        const double B = tapered ? row.reals[10] : row.reals[0];
        const double H = row.reals[1];
        const double X = tapered ? row.reals[12] : row.reals[2];
        const bool split = X > 0.0 && (tapered ? row.ints[3] : row.ints[0]) == 2;
        if (tapered) {
            const int type = WholeOf(p.taperedValues[1]);
            list.push_back(T(2) + " (" + v.GetText(1201, type == 0 ? 8 : 9) + ")");
            if (split)
                list.push_back(T(3) + Format(" %.0f mm (=%.0f+%.0f+%.0f)", B + X, B / 2, X, B / 2));
            else
                list.push_back(T(3) + Format(" %.0f mm", B));
            const auto& t = p.taperedValues;
            list.push_back(T(4) + (type == 0 ? Format(" %.0f-%.0f mm", t[3], t[4])
                                             : Format(" %.0f-%.0f-%.0f mm", t[3], t[5], t[4])));
        } else {
            // Br and Hr are rounded in every case, b and h only by the display rule. A width of
            // 44.5 prints as "45 mm (44.5 mm)", while 44.7 gives 45 for both and prints as "45
            // mm".
            const double Br = std::floor(B + 0.5), Hr = std::floor(H + 0.5);
            const double b = Effective(B), h = Effective(H);
            if (split) {
                list.push_back(T(22));
                nameLines();
                list.push_back(T(3) + Format(" %.0f mm (=%.0f+%.0f+%.0f)", Br + X, Br / 2, X, Br / 2));
            } else {
                list.push_back(T(2));
                nameLines();
                list.push_back(T(3) + Format(" %.0f mm", Br) + (b != Br ? Format(" (%.1f mm)", b) : std::string()));
            }
            list.push_back(T(4) + Format(" %.0f mm", Hr) + (h != Hr ? Format(" (%.1f mm)", h) : std::string()));
            list.push_back(T(19) + Format(" %.0f mm2", b * h));
            list.push_back(T(20) + Format(" %.0f mm4", b * h * h * h / 12.0));
            list.push_back(T(21) + Format(" %.0f mm3", b * h * h / 6.0));
        }
        spacing();
        selfWeight("kg/m");
    } else if (IsSlab(family)) {
        const int n = std::max(1, row.ints[SlabInt::RibCount]);
        const double bf = row.reals[0], h = row.reals[2], t1 = row.reals[3], t2 = row.reals[4];
        const double w1 = row.reals[5], w2 = row.reals[6], w3 = row.reals[7];
        LaattaPalkkiVektori::PartWidths widths{};
        const LaattaPalkkiVektori* slabs = SlabLibrary(p, family);
        slabs->GetPartWidths(ChosenRow(slabs), widths);
        const int topGroup = family == Boxed && p.materials.Table().GetRowCount(325) > 0 ? 325 : 322;
        const std::string web = MaterialName(p, 321, row.ints[SlabInt::RibMaterial]);
        list.push_back(row.name + ":");
        list.push_back(T(8) + " " + MaterialName(p, topGroup, row.ints[SlabInt::TopMaterial]) +
                       Format(" %.0fx%.0f", bf, t1));
        // The single-web width is taken from the library's part widths here, whereas the result
        // text passes the first rib's width.
        for (const WebItem& item : WebItems(n, w1, w2, w3, widths[0])) {
            switch (item.line) {
            case WebLine::Single: list.push_back(T(9) + " " + web + Format(" %.0fx%.0f", item.width, h)); break;
            case WebLine::AllEqual:
                list.push_back(T(10) + " " + web + Format(" %dx%.0fx%.0f", item.count, item.width, h));
                break;
            case WebLine::First: list.push_back(T(11) + " " + web + Format(" %.0fx%.0f", item.width, h)); break;
            case WebLine::Middle: list.push_back(T(12) + " " + web + Format(" %.0fx%.0f", item.width, h)); break;
            case WebLine::Middles:
                list.push_back(T(13) + " " + web + Format(" %dx%.0fx%.0f", item.count, item.width, h));
                break;
            case WebLine::Last: list.push_back(T(14) + " " + web + Format(" %.0fx%.0f", item.width, h)); break;
            }
        }
        if (family == Boxed)
            list.push_back(T(15) + " " + MaterialName(p, 322, row.ints[SlabInt::BottomMaterial]) +
                           Format(" %.0fx%.0f", BottomFlangeWidth(p, row), t2));
        else if (family == SemiBoxed)
            list.push_back(T(15) + " " + MaterialName(p, 324, row.ints[SlabInt::BottomMaterial]) +
                           Format(" %.0f/%.0fx%.0f", row.reals[15], row.reals[16], t2));
        AddLengthLines(list, p);
        spanListed = true;
        selfWeight("kg/m2");
    } else if (IsGlued(family)) {
        const bool box = family == GluedBox;
        const auto& r = row.reals;
        list.push_back(row.name + ":");
        const std::string f1 = MaterialName(p, 522, row.ints[GluedInt::TopMaterial]);
        const std::string web = MaterialName(p, 521, row.ints[GluedInt::WebMaterial]);
        const std::string f2 = MaterialName(p, 522, row.ints[GluedInt::BottomMaterial]);
        list.push_back(f1 + Format(box ? " %.1fx%.1f" : " 2x%.1fx%.1f", r[5], r[3]));
        list.push_back(web + Format(box ? " 2x%.1fx%.1f" : " %.1fx%.1f", r[4], r[1]));
        list.push_back(f2 + Format(box ? " %.1fx%.1f" : " 2x%.1fx%.1f", r[5], r[2]));
        selfWeight("kg/m");
    } else {
        list.push_back("?");
    }
    // The length closes the list for the families that have not printed it yet, provided the
    // vocabulary has its row 17.
    if (v.GetRowCount(521) > 16 && !spanListed)
        AddLengthLines(list, p);
    return 0;
}
