// Material and design values of the project object: kmod for a load
// combination, the strength and stiffness values of the current material
// with the size-factor formulas of the material table, the values of the
// parts of slab and glued sections, the creep factor, the effective length
// at a point and the material class.
#include "DataReads.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"

#include "NumberSlots.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

using namespace sectionfamily;

namespace {

// Formula group of the size-factor formulas of a channel (60 for ft90k).
int FormulaGroup(int channel)
{
    // Channel c other than ft90k reads group 60 + c, so the channels 1 to 11 stay within groups 60
    // to 71.
    return channel == ChFt90k ? 60 : 60 + channel;
}

// Names the channels that Strengths leaves out when it applies the system factor; their
// size-factor formulas still apply.
bool IsStiffnessChannel(int c)
{
    return c == ChE05 || c == ChEmean || c == ChGmean;
}

// The section's numbers the size-factor formulas read: B, H, L, ply, SC,
// LDC and mat, with 2, 2, 2, 0, 0, 0 and 0 decimals.
void SetSectionNumbers(QEL_Kaava& v, const std::array<double, 7>& values)
{
    // One set of slots per thread, kept between calls. The names stand in the same order as the
    // numbers in values, so a change to one list needs the same change in the other and in the
    // decimals below.
    static thread_local NumberSlots<7> slots({"B", "H", "L", "ply", "SC", "LDC", "mat"});
    slots.Set(v, values, {QEL_Kaava::Exact, QEL_Kaava::Exact, QEL_Kaava::Exact, 0, 0, 0, 0});
}

} // namespace

// A load combination a of 0 or more decides the duration class and overrides durationClass; a
// negative a leaves the given class in force. A negative material means the current row, but only
// for material type 1; for other types it is passed on as it is.
double QELPUU_data::KmodForCase(int a, int durationClass, int materialType, int material)
{
    int d = durationClass;
    if (a >= 0)
        d = DurationClassOfCase(designCodeVersion, a, -1);
    if (materialType == 1 && material < 0)
        material = materials.materialRow;
    return materials.GetKmod(materialType, material, d, materials.serviceClass);
}

// Changes joistReals in place, so a second call on the same array would apply the factors again.
// With both case numbers negative the duration class is 1. The result is 0 whatever happens.
int QELPUU_data::ScaleJoistValuesForCase(int a, int b, double* joistReals)
{
    const int d = (a < 0 && b < 0) ? 1 : DurationClassOfCase(designCodeVersion, a, b);
    materials.ApplyFactorsToSectionValues(joistReals, designCodeVersion, d, materials.serviceClass);
    return 0;
}

// Reads row n, counted from 1, of group g. With text given, the row goes there and the result is
// 0.0; without it, the result is the number the row starts with. Groups 87 and 25 are answered
// from the script variables instead once valuesok is set, and text is then left as it was.
double QELPUU_data::MaterialTableValue(int g, int n, std::string* text)
{
    QEL_Kaava& script = materials.Interpreter().Evaluator();
    // The cast drops decimals, so valuesok has to reach 1 before the script's own values replace
    // the table.
    const bool supplied = static_cast<int>(script.GetVariableValue("valuesok", 0.0)) > 0;
    if (g == 87 && supplied)
        return script.GetVariableValue("G05", 0.0);
    if (g == 25 && supplied)
        return script.GetVariableValue("roo", 0.0);
    const CSVTiedosto& table = materials.Table();
    // A row number below 1 is answered before the row count is looked at, so it is not noted as a
    // row the file lacks.
    if (n < 1)
        return 0.0;
    if (table.GetRowCount(g) < n) {
        // 0.0 is none of the file's values: a watch of the data reads notes
        // the row the file lacks.
        if (!table.FileName().empty())
            datareads::NoteMissedRow(table.FileName(), g, n);
        return 0.0;
    }
    const std::string& line = table.GetRow(g, n);
    if (text) {
        *text = line;
        return 0.0;
    }
    return num::parseLeadingDouble(line);
}

void QELPUU_data::DesignStrengthForCase(int a, int b, double* values, int mode)
{
    const int d = (a < 0 && b < 0) ? 1 : DurationClassOfCase(designCodeVersion, a, b);
    DesignStrength(d, materials.serviceClass, values, mode);
}

// Fills design as mode 1 does and characteristic as mode 2 does, both for the same duration class.
// Each array needs room for 11 values.
void QELPUU_data::DesignAndCharacteristicStrengthsForCase(int a, double* design, double* characteristic)
{
    const int d = a < 0 ? 1 : DurationClassOfCase(designCodeVersion, a, -1);
    double setting = 0.0;
    Setting(setting::FireSectionFormulas, setting);
    // Both at once only where a call leaves the section variables as the
    // next one sets them and runs no rule script: otherwise one call after
    // the other.
    if ((static_cast<int>(setting) == 1 && designSituation == 2) || designVariablesActive == 1) {
        // The order matters for what is left behind: the section variables end as the mode 2 call
        // sets them.
        DesignStrength(d, materials.serviceClass, design, 1);
        DesignStrength(d, materials.serviceClass, characteristic, 2);
        return;
    }
    // The second call sets the same section numbers again.
    Strengths(d, materials.serviceClass, nullptr, 1, nullptr);
    // Mode 1 brings the system factor into design only; the size factors go into both arrays. The
    // call before this one has no array, so it stops after setting the variables.
    Strengths(d, materials.serviceClass, design, 1, characteristic);
}

void QELPUU_data::DesignStrength(int ldc, int sc, double* p, int mode)
{
    Strengths(ldc, sc, p, mode, nullptr);
}

// Sets the section variables, then fills p channel by channel: table strength, system factor in
// mode 1, size factor last. A null p asks for the variables alone. When characteristic is given it
// is filled in the same pass, which needs p as well.
void QELPUU_data::Strengths(int ldc, int sc, double* p, int mode, double* characteristic)
{
    double setting = 0.0;
    Setting(setting::FireSectionFormulas, setting);
    const bool fireFormulas = static_cast<int>(setting) == 1 && designSituation == 2;
    const double systemFactor = materials.GetSystemFactor();

    int ints[10] = {};
    double reals[25] = {};
    GetCurrentSectionRow(ints, reals);
    const int plies = ints[0];
    // With no plies the row's dimensions are not used, and the formulas see B and H as 0.
    double B = plies >= 1 ? reals[0] : 0.0;
    double H = plies >= 1 ? reals[1] : 0.0;
    // Structure type 6 takes its breadth and height from the tapered values instead of the section
    // row, whatever the ply count.
    if (StructureTypeCode() == 6) {
        B = taperedValues[2];
        H = TaperedHeightAt(-1.0);
    }
    QEL_Kaava& v = sectionVariables;
    // Fire formulas see the dimensions in sectionReals in place of B and H. With
    // classVariablesSwitch below 1, SC and LDC are both -1, so a formula cannot tell the real
    // classes.
    SetSectionNumbers(v, {fireFormulas ? sectionReals[0] : B, fireFormulas ? sectionReals[1] : H,
                          geometry.spanLength, static_cast<double>(plies),
                          static_cast<double>(classVariablesSwitch < 1 ? -1 : sc),
                          static_cast<double>(classVariablesSwitch < 1 ? -1 : ldc),
                          static_cast<double>(materials.materialRow)});

    // Stands before the null check on purpose of the callers that pass no array: they get this
    // effect too.
    SetDesignVariables(0);

    if (!p)
        return;
    // Without a section there is no strength: every value is 0, so that a
    // check on it fails instead of reading whatever the array held.
    std::fill(p, p + 11, 0.0);
    if (characteristic)
        std::fill(characteristic, characteristic + 11, 0.0);
    if (profiles.HasSection()) {
        const int m = materials.materialRow;
        // Channel c lives in slot c - 1. With characteristic given, one reading serves both
        // arrays; otherwise mode chooses which value p receives.
        for (int c = 1; c <= 11; ++c)
            p[c - 1] = characteristic
                           ? materials.GetStrengthValues(c, designCodeVersion, m, ldc, sc, characteristic[c - 1])
                           : materials.GetStrengthValue(c, designCodeVersion, m, ldc, sc, mode);
        // Only p is multiplied, so characteristic values stay free of the system factor.
        if (mode == 1)
            for (int c = 1; c <= 11; ++c)
                if (!IsStiffnessChannel(c))
                    p[c - 1] *= systemFactor;
        // The class is also the row number of the formula within each channel's group. Selector 1
        // takes it from the current material row and ignores the part.
        const int cls = SectionClass(1, 1);
        const CSVTiedosto& table = materials.Table();
        for (int c = 1; c <= 11; ++c) {
            const int group = FormulaGroup(c);
            // A channel whose group has no row for this class keeps its value unscaled.
            if (table.GetRowCount(group) < cls)
                continue;
            const double f = v.Calculate(table.GetRow(group, cls));
            NoteFormulaProblem(v, table, group, cls);
            // A factor of zero or less is passed over, not applied: a strength of 20 with factor
            // 1.1 becomes 22, but with factor 0 it stays 20. EvaluateMaterialFormula treats zero
            // differently.
            if (f > 0.0) {
                p[c - 1] *= f;
                if (characteristic)
                    characteristic[c - 1] *= f;
            }
        }
    }
    // Puts the ordinary dimensions back, since sectionVariables outlives this call and later
    // formulas would otherwise read the fire dimensions.
    if (fireFormulas) {
        v.SetNumber("B", B, QEL_Kaava::Exact);
        v.SetNumber("H", H, QEL_Kaava::Exact);
    }
}

// Returns the size factor alone, not a strength. B is the breadth of all plies together. If either
// B or H is negative, both are replaced by the current section's dimensions, and so is the ply
// count.
double QELPUU_data::EvaluateMaterialFormula(int channel, double B, double H, double L, int ldc, int sc,
                                            int plies, int material)
{
    const int current = materials.materialRow;
    const int cls = materials.GetKmodClass(designCodeVersion, material > 0 ? material : current);
    if (plies < 1)
        plies = 1;
    if (B < 0.0 || H < 0.0) {
        int n = 1;
        CurrentSectionDimensions(nullptr, &B, &H, &n, 0, -1.0, IsSlab(sectionFamily) ? 1 : 0);
        plies = std::max(n, 1);
    }
    double setting = 0.0;
    Setting(setting::FireSectionFormulas, setting);
    const bool fireFormulas = static_cast<int>(setting) == 1 && designSituation == 2;
    QEL_Kaava& v = sectionVariables;
    // Formulas see the breadth of one ply: B = 90 with 2 plies gives 45. The fire dimensions are
    // handed over undivided.
    SetSectionNumbers(v, {fireFormulas ? sectionReals[0] : B / plies, fireFormulas ? sectionReals[1] : H, L,
                          static_cast<double>(plies), static_cast<double>(sc), static_cast<double>(ldc),
                          static_cast<double>(material < 0 ? current : material)});

    // Stays 1.0, meaning no change, when the channel is outside 1 to 11, the class is below 1 or
    // the group lacks the row.
    double factor = 1.0;
    const int group = FormulaGroup(channel);
    const CSVTiedosto& table = materials.Table();
    if (channel >= 1 && channel <= 11 && cls >= 1 && table.GetRowCount(group) >= cls) {
        factor = v.Calculate(table.GetRow(group, cls));
        NoteFormulaProblem(v, table, group, cls);
        // An exact zero becomes 0.01, so the caller gets a small factor instead of none; a
        // negative result goes through unchanged.
        if (factor == 0.0)
            factor = 0.01;
    }
    if (fireFormulas) {
        v.SetNumber("B", B / plies, QEL_Kaava::Exact);
        v.SetNumber("H", H, QEL_Kaava::Exact);
    }
    return factor;
}

namespace {

// Values of one part of a slab (slab = true) or glued section.
void PartValues(QELPUU_data& p, bool slab, int part, double x, int a, int d, double* record, int mode)
{
    const int family = p.sectionFamily;
    // A call with no record or a part outside 1 to 3 leaves everything untouched.
    if (!record || part < 1 || part > 3)
        return;
    // Here a given duration class wins and the combination is asked only when d is negative, the
    // reverse of KmodForCase. If both are negative, d stays negative.
    if (d < 0 && a >= 0)
        d = p.DurationClassOfCase(p.designCodeVersion, a, -1);
    double B = 0.0, H = 0.0;
    if (slab) {
        double section[25] = {};
        p.SlabEffectiveSection(mode, x, section, -1);
        // The effective section holds the three heights in slots 1 to 3 and the widths in 4 to 6,
        // so part 2 takes height from slot 2 and width from slot 5.
        static const int width[3] = {4, 5, 6}, height[3] = {1, 2, 3};
        B = section[width[part - 1]];
        H = section[height[part - 1]];
    } else {
        const SectionLibrary* lib = Library(p, family);
        // Without a section in the library B and H stay 0, and the formulas below are evaluated
        // with those zeros.
        if (lib && lib->HasSection()) {
            static const int width[3] = {GluedReal::FlangeWidth, GluedReal::WebWidth, GluedReal::FlangeWidth};
            static const int height[3] = {GluedReal::TopFlangeHeight, GluedReal::Height, GluedReal::BottomFlangeHeight};
            B = lib->GetReal(lib->activeRow, width[part - 1]);
            H = lib->GetReal(lib->activeRow, height[part - 1]);
        }
    }
    const int material = PartMaterial(p, family, part);
    MateriaaliTiedot& db = p.materials;
    // Slot 0 holds the count of the values that follow, so record needs room for 26 numbers.
    record[0] = 25.0;
    // Variable 100 + i of the part's material goes to slot i. A part with no material gets zeros,
    // which later factors cannot raise.
    for (int i = 1; i <= 25; ++i) {
        double value = 0.0;
        if (material > 0)
            db.GetVariable(part, material, 100 + i, nullptr, &value, nullptr, family);
        record[i] = value;
    }
    // Modes 1 and 2 apply the size factors, and mode 1 goes on to the design values below. Any
    // other mode leaves the table values as read.
    if (mode == 1 || mode == 2) {
        QEL_Kaava& v = p.sectionVariables;
        v.SetNumber("B", B, QEL_Kaava::Exact);
        v.SetNumber("H", H, QEL_Kaava::Exact);
        v.SetNumber("L", p.geometry.spanLength, QEL_Kaava::Exact);
        v.SetNumber("Leff", p.EffectiveLengthAt(x), QEL_Kaava::Exact);
        v.SetVariable("SC", std::to_string(db.serviceClass));
        v.SetVariable("LDC", std::to_string(d));
        const int formulas = slab ? 16 : 14;
        // Variable 200 + i holds the formula for slot i. A missing text, or one of a single
        // character, counts as no formula, and a result of zero or less leaves the slot alone.
        for (int i = 1; i <= formulas && material > 0; ++i) {
            std::string text;
            if (!db.GetVariable(part, material, 200 + i, &text, nullptr, nullptr, family) || text.size() <= 1)
                continue;
            const double f = v.Calculate(text);
            if (f > 0.0)
                record[i] *= f;
        }
    }
    if (mode == 1) {
        const double kmod = db.GetKmod(family, part, d, db.serviceClass);
        int gammaRow = 0;
        if (material > 0)
            db.GetVariable(part, material, partmaterial::PartialFactorRow, nullptr, nullptr, &gammaRow, family);
        const double gammaM = db.GetPartialFactor(family, gammaRow);
        const double sf = db.GetSystemFactor();
        // A partial factor that is not positive is a data fault: the part
        // then has no design strength, never an infinite one.
        const bool sound = std::isfinite(gammaM) && gammaM > 0.0;
        // With system factor 1.1, kmod 0.8 and partial factor 1.25, withSystem is 0.704 and plain
        // is 0.64.
        const double withSystem = sound ? sf * kmod / gammaM : 0.0;
        const double plain = sound ? kmod / gammaM : 0.0;
        // Slots 7, 8, 11 to 13 and 15 are in no list here, so they keep their values without kmod
        // or partial factor.
        for (int i : {1, 2, 3, 4, 5, 6, 9, 10})
            record[i] *= withSystem;
        // A slab's slots 14 and 16 go without the system factor, while a glued section's slot 14
        // includes it and its slot 16 is not reduced.
        if (slab) {
            record[14] *= plain;
            record[16] *= plain;
        } else {
            record[14] *= withSystem;
        }
    }
}

} // namespace

void QELPUU_data::SlabPartValues(int part, double x, int a, int durationClass, double* record, int mode)
{
    PartValues(*this, true, part, x, a, durationClass, record, mode);
}

void QELPUU_data::GluedPartValues(int part, double x, int a, int durationClass, double* record, int mode)
{
    PartValues(*this, false, part, x, a, durationClass, record, mode);
}

double QELPUU_data::DurationFactor(int a, int b, int kind, int durationClass)
{
    return DurationFactorOfFamily(sectionFamily, a, b, kind, durationClass);
}

// Returns the load case's creep multiplier times kdef, or 0 for a family no branch knows. A
// positive durationClass overrides the class found from the case numbers.
double QELPUU_data::DurationFactorOfFamily(int family, int a, int b, int kind, int durationClass)
{
    int g = (a < 0 && b < 0) ? 1 : DurationClassOfCase(designCodeVersion, a, b);
    if (durationClass > 0)
        g = durationClass;
    // The multiplier depends on b alone; creep method 3 replaces it with 1.0, so that kdef then
    // stands by itself.
    double r = workingLoads.LoadCaseCreepMultiplier(b);
    double method = 0.0;
    if (Setting(setting::CreepMethod, method) && method == 3.0)
        r = 1.0;
    const int sc = materials.serviceClass;
    const int selector = kind == 4 ? 2 : 1;
    auto partKdef = [&](int part, int sel) {
        // Loads the part material's variables into the part's level.
        PartVariable(*this, family, part, partmaterial::KdefTable);
        return materials.GetKdef(family, part, sel, g, sc);
    };
    double kdef = 0.0;
    if (family == IJoist)
        kdef = materials.GetKdef(0, 0, selector, g, sc);
    else if (family == Rectangle)
        kdef = materials.GetKdef(1, materials.materialRow, selector, g, sc);
    else if ((IsSlab(family) || IsGlued(family)) && kind == 4)
        kdef = partKdef(2, 2);
    else if (family == Ribbed)
        kdef = partKdef(1, 1);
    else if (IsSlab(family) || IsGlued(family))
        kdef = std::max(partKdef(1, 1), partKdef(3, 1));
    else
        return 0.0;
    return r * kdef;
}

void QELPUU_data::DurationFactors(int a, int b, int durationClass, std::array<double, 5>& factors)
{
    // A rectangle's or an I-joist's kdef depends on the kind only through
    // its selector (the shear stiffness, kind 4, or any other) and reads no
    // part variables: the kinds of one selector share one reading.
    if (sectionFamily == Rectangle || sectionFamily == IJoist) {
        // The factor of a kind is stored in slot kind - 1, so slot 3 holds kind 4 and the other
        // four slots share the result of kind 1.
        factors[0] = DurationFactor(a, b, 1, durationClass);
        factors[3] = DurationFactor(a, b, 4, durationClass);
        factors[1] = factors[2] = factors[4] = factors[0];
        return;
    }
    for (int kind = 1; kind <= 5; ++kind)
        factors[static_cast<std::size_t>(kind - 1)] = DurationFactor(a, b, kind, durationClass);
}

// A single segment applies to the whole member, its start and end unchecked. Among several, the
// first that contains x wins, both ends included, so a shared boundary belongs to the earlier row.
// No match, or a length not above 0, gives the span length.
double QELPUU_data::EffectiveLengthAt(double x) const
{
    const Qelvektori& t = effectiveLengthSegments;
    double length = 0.0;
    if (t.rowCount == 1) {
        length = t.GetReal(0, EffectiveLengthReal::Length);
    } else {
        for (int i = 0; i < t.rowCount; ++i) {
            if (t.GetReal(i, EffectiveLengthReal::Start) <= x && x <= t.GetReal(i, EffectiveLengthReal::End)) {
                length = t.GetReal(i, EffectiveLengthReal::Length);
                break;
            }
        }
    }
    return length > 0.0 ? length : geometry.spanLength;
}

// Counts segments from 1. The result is also 1 when no segment contains x or the table is empty,
// so it does not prove a match.
int QELPUU_data::EffectiveLengthSegment(double x) const
{
    const Qelvektori& t = effectiveLengthSegments;
    for (int i = 0; i < t.rowCount; ++i)
        if (t.GetReal(i, EffectiveLengthReal::Start) <= x && x <= t.GetReal(i, EffectiveLengthReal::End))
            return i + 1;
    return 1;
}

// Selector 1 asks for the current material's class; any other selector is read as a family. One
// that is neither slab nor glued gives 1, and a part without material gives 0.
int QELPUU_data::SectionClass(int selector, int part)
{
    if (selector == 1)
        return materials.GetKmodClass(designCodeVersion, materials.materialRow);
    if (!(IsSlab(selector) || IsGlued(selector)))
        return 1;
    const int material = PartMaterial(*this, selector, part);
    int cls = 0;
    if (material > 0)
        materials.GetVariable(part, material, partmaterial::MaterialClass, nullptr, nullptr, &cls, selector);
    return cls;
}
