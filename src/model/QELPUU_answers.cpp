// Answers to automation calls: the result rows of query items 21..79, the
// template line with project values, and the section-property table of
// I-joists and profiles. The calling programs parse these texts, so their
// layout and number formats are fixed.
#include "NumberedSettings.h"
#include "ProjectServices.h"

#include "CallKeys.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "textfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdarg>

namespace {

// Formats into a fixed buffer, so a result past 511 characters is cut there. Texts of open length,
// such as the names of vibration checks, are therefore joined outside this function.
std::string textf(const char* pattern, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

int supportCount(const RakenneVektori& g)
{
    return g.CountType(RakenneVektori::Support);
}

// Row of the n-th support (1-based), -1 when none.
int nthSupport(const RakenneVektori& g, int n)
{
    int seen = 0;
    // The support counter goes up only on rows of type Support, because the type is compared
    // first. A number below 1 never matches, since the first support found already counts as 1,
    // and the answer is then -1.
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support && ++seen == n)
            return r;
    return -1;
}

} // namespace

// Answers items 21..31 with the governing row of one check. The zero row is put into out before
// anything is tested, so the caller has a well-formed text even when 0 comes back; 1 means that
// the item has an answer.
int QELPUU_data::CheckResultRowText(int item, std::string& out)
{
    out = "0.000;0.000;0.000;0;0";
    // Indexed by item - 21: item 21 asks for code 9, item 24 for code 14 and item 31 for code 17.
    // The order is part of the call's contract, and the range test below must follow the length of
    // this list.
    static const int codes[] = {9, 10, 11, 14, 5, 6, 1, 2, 12, 13, 17};
    if (item < 21 || item > 31)
        return 0;
    // This stands before the test for results, so with the counter set the zero row counts as an
    // answer (1) even where no results exist.
    if (automation.automationCounters[2] != 0)
        return 1;
    if (coldSettings.ulsDesign < 1 || !currentStressResults_)
        return 0;
    const int code = codes[item - 21];
    // Scales only the action and the resistance. A stored 12500000 is written as 12.500 for codes
    // 9, 10 and 14, a stored 12500 as 12.500 for codes 5, 6, 1 and 2, and the remaining codes are
    // written as stored.
    const double divisor = (code == 9 || code == 10 || code == 14) ? 1000000.0
                           : (code == 11 || code == 12 || code == 13 || code == 17) ? 1.0
                                                                                     : 1000.0;
    // The governing row of the check: a table kept per combination group
    // holds one row of the code per group. The highest utilisation governs,
    // on equal utilisation the greater real 2, as the table itself decides.
    const JannitysTulosVektori& t = *currentStressResults_;
    int best = -1;
    for (int r = 0; r < t.rowCount; ++r) {
        if (t.GetInt(r, CheckInt::Code) != code)
            continue;
        // The test for best < 0 comes first, so that the table is never asked for row -1.
        if (best < 0 || t.GetReal(r, CheckReal::Utilisation) > t.GetReal(best, CheckReal::Utilisation) ||
            (t.GetReal(r, CheckReal::Utilisation) == t.GetReal(best, CheckReal::Utilisation) &&
             t.GetReal(r, CheckReal::StressAction) > t.GetReal(best, CheckReal::StressAction)))
            best = r;
    }
    if (best < 0)
        return 0;
    out = textf("%.3f;%.3f;%.2f;%d;%.1f", t.GetReal(best, CheckReal::Action) / divisor,
                t.GetReal(best, CheckReal::Resistance) / divisor, t.GetReal(best, CheckReal::Utilisation),
                DurationClassOfCase(designCodeVersion, t.GetInt(best, CheckInt::Combination), -1),
                t.GetReal(best, CheckReal::X));
    return 1;
}

// Answers items 41..49, where item 41 stands for the first row of the allowed deflections. Only
// result rows of that row's limit kind that lie in the member's spans compete; the highest
// utilisation governs, then the larger deflection regardless of sign.
int QELPUU_data::DeflectionRowText(int item, std::string& out)
{
    out = "1;0.000;0.000;0.000;0.0";
    const int k = item - 41;
    const Qelvektori& allowed = coldSettings.allowedDeflections;
    if (item < 41 || item > 49 || coldSettings.deflectionCheck < 1 || k >= allowed.rowCount)
        return 0;
    const int id = allowed.GetInt(k, AllowedDeflectionInt::Kind);
    // Unlike the plain zero rows of the other items, this one carries the kind of the limit. That
    // is why the counter is tested only after the row has been looked up.
    if (automation.automationCounters[2] != 0) {
        out = textf("%d;0.000;0.000;0.000;0.0", id);
        return 1;
    }
    if (!currentDisplacementResults_)
        return 0;
    const SiirtymaTulosVektori& t = *currentDisplacementResults_;
    const int spans = geometry.SpanCount();
    int best = -1;
    // Both start at zero, so a row with zero utilisation is still chosen when its deflection is
    // not zero. If every matching row is zero in both values, none is chosen and the item has no
    // answer.
    double bestUse = 0.0, bestDeflection = 0.0;
    for (int r = 0; r < t.rowCount; ++r) {
        if (t.GetInt(r, DeflectionInt::Limit) != id || !t.OfMemberSpans(r, spans))
            continue;
        const double use = t.GetReal(r, DeflectionReal::Utilisation);
        const double deflection = std::abs(t.GetReal(r, DeflectionReal::Deflection));
        if (use > bestUse || (use == bestUse && deflection > bestDeflection)) {
            best = r;
            bestUse = use;
            bestDeflection = deflection;
        }
    }
    if (best < 0)
        return 0;
    // The deflection is written with its sign turned, and the allowed value is worked back from
    // the utilisation, which is a percentage. A deflection of -12 at 80 gives 12.00 and 100 * 12 /
    // 80 = 15.00. Zero utilisation writes 0.00 instead of dividing by zero.
    const double use = t.GetReal(best, DeflectionReal::Utilisation), w = t.GetReal(best, DeflectionReal::Deflection);
    out = textf("%d;%.2f;%.2f;%.2f;%.2f", id, -w, use > 0.0 ? 100.0 * std::abs(w) / use : 0.0, use,
                 t.GetReal(best, DeflectionReal::X));
    return 1;
}

// Answers items 51..59 for checks 1..9 of the vibration sheet. Here the results and the check must
// exist before the counter is looked at, so an item without them gives 0 even with the counter
// set.
int QELPUU_data::VibrationRowText(int item, std::string& out)
{
    out = "?;?;0.000;0.000;0.000";
    const int k = item - 51;
    if (item < 51 || item > 59 || coldSettings.vibrationCheckOn < 1 || !currentVibrationResults_)
        return 0;
    const VarahtelyTulosVektori& t = *currentVibrationResults_;
    if (k >= vibrationSheet.CheckCount())
        return 0;
    if (automation.automationCounters[2] != 0)
        return 1;
    // A row must exceed zero utilisation to be chosen, and on equal values the earlier row stays.
    // A check whose rows are all at zero gives no answer.
    int best = -1;
    double bestUse = 0.0;
    for (int r = 0; r < t.rowCount; ++r)
        if (t.GetInt(r, VibrationInt::Check) == k + 1 && t.GetReal(r, VibrationReal::Utilisation) > bestUse) {
            best = r;
            bestUse = t.GetReal(r, VibrationReal::Utilisation);
        }
    if (best < 0)
        return 0;
    // The number comes from the result row and is used as the precision of the format. A negative
    // precision would be ignored by printf and give six decimals, so it is held within 0..10.
    const int decimals = std::clamp(t.GetInt(best, VibrationInt::Decimals), 0, 10);
    // Name and unit of the check: the sheet's own, else the printout texts.
    const std::string name = vibrationSheet.GetRowCount(531) > 0 ? vibrationSheet.GetRow(531, k + 1)
                                                                 : vocabulary.GetPrintText(150, k + 1);
    // The unit is chosen separately from the name: a sheet with names in group 531 but no group
    // 532 takes its units from the printout texts.
    const std::string unit = vibrationSheet.GetRowCount(532) > 0 ? vibrationSheet.GetRow(532, k + 1)
                                                                 : vocabulary.GetPrintText(151, k + 1);
    out = name + ";" + unit +
          textf(";%.*f;%.*f;%.2f", decimals, t.GetReal(best, VibrationReal::Value), decimals,
                t.GetReal(best, VibrationReal::Limit), t.GetReal(best, VibrationReal::Utilisation));
    return 1;
}

// Answers items 61..69 for supports 1..9 with two values of the support's bearing, taken from the
// support results or, for the second, worked out here when no row gives it.
int QELPUU_data::SupportBearingRowText(int item, std::string& out)
{
    out = "0.000;0.000";
    if (item < 61 || item > 69)
        return 0;
    // Tested before the support count, so with the counter set a support that the geometry lacks
    // also gets the zero row and 1.
    if (automation.automationCounters[2] != 0)
        return 1;
    const int n = item - 60;
    // Also guards the lookup below: past this line nthSupport finds a row, so the geometry is not
    // read at -1.
    if (n > supportCount(geometry))
        return 0;
    int family = 0, plies = 0;
    double b = 0.0, h = 0.0;
    CurrentSectionDimensions(&family, &b, &h, &plies, 1, -1.0, 0);
    const int row = nthSupport(geometry, n);
    const double w =
        SupportBearingLength(geometry.GetReal(row, GeometryReal::X), geometry.GetReal(row, GeometryReal::Width));
    double reaction = 0.0, s5 = 0.0, s6 = 0.0;
    for (int r = 0; r < supportResults.rowCount; ++r) {
        // If the table holds several rows of one kind for this support, the last one wins.
        if (supportResults.GetInt(r, SupportResultInt::Number) != n)
            continue;
        switch (supportResults.GetInt(r, SupportResultInt::Kind)) {
        case 1: reaction = supportResults.GetReal(r, SupportResultReal::Vertical); break;
        case 5: s5 = supportResults.GetReal(r, SupportResultReal::First); break;
        case 6: s6 = supportResults.GetReal(r, SupportResultReal::First); break;
        default: break;
        }
    }
    // With no value from a row of kind 5, the stress is the reaction over the contact area: 18000
    // over a width of 45 and a length of 100 gives 4.000. Each factor must be above zero, which
    // rules out a division by zero and leaves an uplift reaction at 0.
    if (s5 == 0.0 && reaction > 0.0 && w > 0.0 && b > 0.0)
        s5 = reaction / (b * w);
    // The value of kind 6 is written first and that of kind 5 second, the reverse of their
    // numbers.
    out = textf("%.3f;%.3f", s6, s5);
    return 1;
}

// Answers items 71..79 for supports 1..9 with the vertical values of result kinds 1..4, scaled by
// 0.001. The counter plays no part here. An existing support without result rows still answers 1,
// with zeros.
int QELPUU_data::SupportRowText(int item, std::string& out)
{
    out = "0.000;0.000;0.000;0.000";
    const int n = item - 70;
    if (item < 71 || item > 79 || n > supportCount(geometry))
        return 0;
    // Indexed by the kind itself, so element 0 stays unused.
    double r[5] = {};
    for (int row = 0; row < supportResults.rowCount; ++row) {
        const int code = supportResults.GetInt(row, SupportResultInt::Kind);
        if (supportResults.GetInt(row, SupportResultInt::Number) == n && code >= 1 && code <= 4)
            r[code] = supportResults.GetReal(row, SupportResultReal::Vertical) * 0.001;
    }
    out = textf("%.3f;%.3f;%.3f;%.3f", r[1], r[2], r[3], r[4]);
    return 1;
}

// Replaces the keys between # marks by project values. The split makes fields of even index
// literal text and those of odd index keys: with a span length of 4200, "L=#LENGTH#mm" splits into
// "L=", "LENGTH", "mm" and becomes "L=4200mm". A key that is unknown, or does not apply to the
// current section family, becomes "?".
void QELPUU_data::FillTemplateLine(std::string& line)
{
    // Blanks outside quotes are dropped by the split; a text in quotes keeps
    // its blanks and loses its quotes.
    std::vector<std::string> fields;
    SplitTexts('#', line, 19, fields, true);
    if (fields.empty())
        return;
    int family = 0, plies = 0;
    double b = 0.0, h = 0.0;
    CurrentSectionDimensions(&family, &b, &h, &plies, 1, -1.0, 0);
    int ints[10] = {};
    double reals[25] = {};
    GetCurrentSectionRow(ints, reals);
    // These two decide which size keys exist. Families 4 and 5 belong to neither, so for them B,
    // H, PLY and the slab keys give "?".
    const bool rectangular = sectionFamily == 0 || sectionFamily == 1;
    const bool slab = sectionFamily == 2 || sectionFamily == 3 || sectionFamily == 6;

    auto value = [&](const std::string& key) -> std::string {
        if (key == "LENGTH")
            return textf("%.0f", geometry.spanLength);
        if (key == "SPANPCS")
            return textf("%d", geometry.SpanCount());
        // The fourth character is the span number: Lmm2 gives the distance between the ends of
        // span 2. A number that is no span of the member gives 0.00, not "?".
        if (key.size() == 4 && key.compare(0, 3, "Lmm") == 0) {
            const int n = key[3] - '0';
            double length = 0.0;
            if (n >= 1 && n <= geometry.SpanCount()) {
                double x1 = 0.0, x2 = 0.0;
                geometry.SpanEnds(n, x1, x2);
                length = x2 - x1;
            }
            return textf("%.2f", length);
        }
        if (key == "NAME") {
            // The order must follow the values of sectionFamily, which index this list directly;
            // the range test below keeps the index within 0..6.
            const SectionLibrary* libraries[] = {&joists, &profiles, &ribbedSlabs, &boxedSlabs,
                                                 &gluedI, &gluedBox, &semiBoxedSlabs};
            if (sectionFamily >= 0 && sectionFamily <= 6) {
                const SectionLibrary& l = *libraries[sectionFamily];
                // HasSection is asked first so that activeRow is used only when a section is
                // chosen. Without one, or with no name text, the key becomes "?".
                const char* name = l.HasSection() ? l.GetText(l.activeRow, SectionText::Name) : nullptr;
                if (name)
                    return name;
            }
            return "?";
        }
        if (key == "SPACING")
            return textf("%.0f", geometry.spacing);
        if (rectangular && key == "B")
            return textf("%.0f", b);
        if (rectangular && key == "H")
            return textf("%.0f", h);
        if (rectangular && key == "PLY")
            return textf("%d", plies);
        if (slab) {
            // The numbers count from 1 while the array counts from 0, hence the - 1 where they are
            // used: Hbot with 5 reads reals[4].
            static const struct {
                const char* key;
                int real;
            } slabReals[] = {{"Btop", 1}, {"Hrip", 3}, {"Htop", 4}, {"Hbot", 5}, {"B1", 6},   {"B2", 7},
                             {"B3", 8},   {"B11", 9},  {"B12", 10}, {"B13", 11}, {"Bbot", 13}};
            for (const auto& s : slabReals)
                if (key == s.key)
                    return textf("%.0f", reals[s.real - 1]);
            if (key == "RIPpcs")
                return textf("%d", ints[3]);
        }
        return "?";
    };

    std::string result = fields[0];
    // Steps over pairs of a key and the literal text after it. The line may end with a key, so the
    // text is added only when it exists.
    for (std::size_t i = 1; i < fields.size(); i += 2) {
        result += value(fields[i]);
        if (i + 1 < fields.size())
            result += fields[i + 1];
    }
    line = result;
}

namespace {

// The 25 columns of the table. joistAnswer and profileAnswer write their values by position, so a
// column added, removed or moved here must be changed in both.
const char* PropertyHeader =
    "ply;B;H;used;E;I1;I2;I3;G;A1;A2;A3;WEIGHT;SMIN;R1minA;R1maxA;R1minB;R1maxB;R2minA;R2maxA;R2minB;R2maxB;RVK;RNK;RBK";

// Builds one table row from an I-joist library row. The library holds stiffnesses (modulus times
// section value), while the table wants section values, so each stiffness is divided by the mean
// modulus that is reported in the same row.
std::string joistAnswer(QELPUU_data& p, const Qelalkio& row, bool withFlange)
{
    const double e = p.MaterialTableValue(131, 10, nullptr);
    const double g = p.MaterialTableValue(131, 12, nullptr);
    const double smin = p.MaterialTableValue(132, 3, nullptr);
    const double rhoF = p.MaterialTableValue(132, 13, nullptr);
    const double rhoW = p.MaterialTableValue(132, 14, nullptr);
    double gravity = setting::Gravity.fallback;
    p.Setting(setting::Gravity, gravity);
    using J = JoistReal;
    const auto& r = row.reals;
    const int t = row.ints[JoistInt::Type];
    // An EIy of 1.3e12 with a modulus of 13000 gives 100000000.0. A modulus of zero gives 0, so no
    // infinity gets into the text.
    auto per = [](double value, double modulus) { return modulus != 0.0 ? value / modulus : 0.0; };
    // Web between the flanges, counted t times, plus two flanges, each with its own density. With
    // height 200, flange 39 by 45, one web of 10, densities 900 and 500 and gravity 10, the sum is
    // (10980000 + 17550000) * 1e-9 = 0.02853, written as 0.029.
    const double weight = ((r[J::Height] - 2.0 * r[J::Third]) * t * gravity * rhoW * r[J::WebThickness] +
                           2.0 * gravity * rhoF * r[J::Width] * r[J::Third]) * 1e-9;
    std::string text = textf("%d;%.1f;%.1f;%d", t, r[J::Width], r[J::Height], row.ints[JoistInt::Visible]);
    text += textf(";%.1f;%.1f;%.1f;%.1f;%.1f", e, per(r[J::EIy], e), per(r[J::EIz], e), per(r[J::GIt], g), g);
    text += textf(";%.1f;%.1f;%.1f;%.3f;%.1f", per(r[J::GAs1], g), per(r[J::GAs2], g), per(r[J::EA], e), weight, smin);

    // Hanger capacities at two bearing lengths of an end and an intermediate support.
    double capacity[2][2][2] = {};  // [support kind][length][A or B]
    const double lengths[2][2] = {{45.0, 89.0}, {89.0, 135.0}};
    const double* joistReals = r.data();
    const int* joistInts = row.ints.data();
    for (int kind = 0; kind < 2; ++kind)
        for (int l = 0; l < 2; ++l) {
            const double bearingReal = lengths[kind][l];
            Qelalkio bearing(0, 1, 0, nullptr, &bearingReal, nullptr);
            const double zeros[2] = {0.0, 0.0};
            Qelalkio result(0, 2, 0, nullptr, zeros, nullptr);
            p.DesignChecks().HangerCapacity(p, bearing, result, -1, kind, 2, joistReals, joistInts);
            capacity[kind][l][0] = result.reals[0];
            capacity[kind][l][1] = result.reals[1];
        }
    // The header runs minA, maxA, minB, maxB for each support kind, so the length index changes
    // faster than the A or B index.
    for (int kind = 0; kind < 2; ++kind)
        text += textf(";%.0f;%.0f;%.0f;%.0f", capacity[kind][0][0], capacity[kind][1][0], capacity[kind][0][1],
                       capacity[kind][1][1]);
    text += textf(";%.3f;%.3f;%.3f", r[13], r[16], r[11]);
    if (withFlange)
        text += textf(";%.3f", r[J::Third]);
    return text;
}

// Builds one table row for the active row of the profile library, so the caller sets activeRow
// first. Moduli come from DesignStrength, the section values from the row's width and height.
std::string profileAnswer(QELPUU_data& p, double density)
{
    const ProfiiliVektori& l = p.profiles;
    const int row = l.activeRow;
    // The formulas see no load-duration class here.
    double strength[12] = {};
    const int savedSwitch = p.classVariablesSwitch;
    p.classVariablesSwitch = 0;
    p.DesignStrength(1, p.materials.serviceClass, strength, 2);
    p.classVariablesSwitch = savedSwitch;
    const double eMean = strength[ChEmean - 1];
    const double gMean = strength[ChGmean - 1];
    double gravity = setting::Gravity.fallback;
    p.Setting(setting::Gravity, gravity);
    const double b = l.GetReal(row, ProfileReal::Width), h = l.GetReal(row, ProfileReal::Height);
    // The row's own rectangle, whatever member the project holds (a
    // tapered beam's height, a fire design's residual section).
    double area = 0.0, I1 = 0.0, I2 = 0.0, I3 = 0.0, shearArea = 0.0;
    // Without a real rectangle or a ply the section values stay zero. For 45 by 200 they are area
    // 9000, I1 = 45 * 200^3 / 12 = 30000000 and I2 = 200 * 45^3 / 12 = 1518750.
    if (b > 0.0 && h > 0.0 && l.GetInt(row, ProfileInt::Plies) >= 1) {
        area = b * h;
        I1 = b * h * h * h / 12.0;
        I2 = h * b * b * b / 12.0;
        // The torsion formula needs the shorter side cubed times the longer one, whichever way the
        // profile stands.
        const double s = std::min(b, h), t = std::max(b, h);
        I3 = QELPUU_data::TorsionFactor(b, h) * s * s * s * t;
        // Five sixths of the area is the shear area of a rectangle: 7500 for an area of 9000. It
        // fills both A1 and A2, and the full area goes under A3.
        shearArea = 5.0 / 6.0 * area;
    }
    std::string text = textf("%d;%.1f;%.1f;%d", l.GetInt(row, ProfileInt::Plies), b, h, l.GetInt(row, ProfileInt::Visible));
    text += textf(";%.1f;%.1f;%.1f;%.1f;%.1f", eMean, I1, I2, I3, gMean);
    text += textf(";%.1f;%.1f;%.1f;%.3f;%.1f", shearArea, shearArea, area, gravity * density * b * h * 1e-9, 10.0);
    // Eleven zeros for the eight support capacities and the last three columns, which keep the row
    // at the 25 columns of the header.
    text += ";0;0;0;0;0;0;0;0;0;0;0";
    return text;
}

// A query line "ply;B;H" (with ";Hfl" where fields is 4), each field read
// as a call's numbers are read (the plies a whole number). "" when it
// reads, else why not, naming the field.
std::string ReadQuery(const std::string& line, int fields, int& ply, double& b, double& h, double& hfl)
{
    std::vector<const char*> names{"plies", "width", "height"};
    if (fields == 4)
        names.push_back("flange height");
    // The 39.0 is the flange height of a query without that field. A joist query of three fields
    // thus finds only joists with a flange height of exactly 39.
    double values[4] = {0.0, 0.0, 0.0, 39.0};
    const std::string problem = callkeys::NumberFieldsProblem(line, names, 1, "a query", values);
    if (!problem.empty())
        return problem + "; a query is \"plies;width;height" + (fields == 4 ? ";flange height" : "") +
               "\" in numbers, the plies whole";
    ply = static_cast<int>(values[0]);
    b = values[1];
    h = values[2];
    hfl = values[3];
    return "";
}

} // namespace

int AnswerSectionPropertyTable(QELPUU_data& p, int g, int mode, std::string* problem)
{
    if (problem)
        problem->clear();
    CSVTiedosto& call = p.automationCalls;
    const std::string job = "Job " + std::to_string(mode == 1 ? 203 : 202);
    const std::string where = " of group " + std::to_string(g) + " of the call";
    if (const int lines = call.GetRowCount(g); lines <= 2) {
        if (problem)
            *problem = job + " answers nothing: group " + std::to_string(g) + " of the call has " +
                       std::to_string(lines) + (lines == 1 ? " line" : " lines") +
                       ", where the table needs at least 3 (the kind, the material and the header line).";
        return 1;
    }
    double value = 0.0;
    if (!callkeys::NumberProblem(call.GetRow(g, 1), {1.0, 2.0, false}, true, value).empty()) {
        if (problem)
            *problem = job + " answers nothing: line 1" + where + " is " + callkeys::Quoted(call.GetRow(g, 1)) +
                       ", where the kind is 1 (the I-joist library) or 2 (the profile library of a material).";
        return 1;
    }
    const int kind = static_cast<int>(value);
    const std::string materialName = call.GetRow(g, 2);
    // The query lines that are no query stay as written, and are named.
    std::vector<std::string> unread;
    // Returns false both for a blank line, which is passed over in silence, and for one that does
    // not read, which is noted for the message.
    auto readQuery = [&](int line, int fields, int& ply, double& b, double& h, double& hfl) {
        const std::string row = call.GetRow(g, line);
        if (TrimView(row).empty())
            return false;
        const std::string why = ReadQuery(row, fields, ply, b, h, hfl);
        if (!why.empty())
            unread.push_back("line " + std::to_string(line) + " (" + EscapedText(row, 40) + "): " + why);
        return why.empty();
    };
    // Adds to a message that is already there. It must run after the answering, because
    // loadLibrary reports a failed read only while problem is still empty.
    auto tellUnread = [&] {
        if (unread.empty() || !problem)
            return;
        std::string text = job + " leaves the lines" + where + " that are no query as written: ";
        for (std::size_t i = 0; i < unread.size(); ++i)
            text += (i == 0 ? "" : "; ") + unread[i];
        *problem += (problem->empty() ? "" : " ") + text + ".";
    };

    if (kind == 1) {
        // The first query line sets the form for the whole group: "1;45;200;39" makes four fields
        // the rule, and a later line of three fields is then reported as no query.
        const int fields = (call.GetRowCount(g) >= 4 && CountFields(';', call.GetRow(g, 4)) == 4) ? 4 : 3;
        call.SetRow(g, 3, std::string(PropertyHeader) + (fields == 4 ? ";Hfl" : ""));
        const I_profVektori& joists = p.joists;
        if (mode == 1) {
            while (call.GetRowCount(g) > 3)
                call.DeleteRow(g, 4);
            for (int r = 0; r < joists.rowCount; ++r)
                call.AddRow(g, joistAnswer(p, *joists.Row(r), true));
            return 1;
        }
        for (int line = 4; line <= call.GetRowCount(g); ++line) {
            int ply = 0;
            double b = 0.0, h = 0.0, hfl = 0.0;
            if (!readQuery(line, fields, ply, b, h, hfl))
                continue;
            for (int r = 0; r < joists.rowCount; ++r) {
                const Qelalkio& row = *joists.Row(r);
                // The sizes are compared exactly, without a tolerance, and the first matching row
                // answers. A query that reads but matches no joist stays as written and is not
                // mentioned in problem.
                if (row.ints[JoistInt::Type] == ply && row.reals[JoistReal::Width] == b &&
                    row.reals[JoistReal::Height] == h && row.reals[JoistReal::Third] == hfl) {
                    call.SetRow(g, line, joistAnswer(p, row, fields == 4));
                    break;
                }
            }
        }
                tellUnread();
        return 1;
    }
    if (kind != 2)
        return 1;
    // The header is written before the material is looked up, so an unknown material returns with
    // the new header and the lines below it untouched.
    call.SetRow(g, 3, PropertyHeader);
    const int material = p.MaterialIndexByName(materialName, 3);
    if (material <= 0)
        return 1;

    // Work on the profile library of that material, then put everything back.
    const int savedFamily = p.sectionFamily;
    // From here until the restoring at the end there must be no early return, or the project would
    // be left with another material and another profile library.
    const int savedMaterial = p.materials.materialRow;
    const std::string savedFile = p.profiles.FileName();
    const int savedRow = p.profiles.activeRow;
    const bool savedModified = p.profiles.modified;
    // The rows as they stand (filtered, perhaps with a row restored in
    // memory), to be put back unchanged.
    std::vector<std::string> savedRows;
    for (int r = 0; r < p.profiles.rowCount; ++r) {
        std::string rowText;
        // Rows are kept as text because AddRowFromText takes them back in that form at the end.
        p.profiles.FormatRow(r, &rowText);
        savedRows.push_back(rowText);
    }
    p.sectionFamily = 1;
    // DesignStrength is given no material as an argument, so the material is selected in p before
    // profileAnswer is called.
    p.materials.materialRow = material;
    std::string libraryName;
    p.LibraryFileName(libraryName, p.designCodeVersion, material);
    const std::string path = DataFolderLibraryToRead(p.DataFolder(), libraryName);
    double density = 0.0;
    p.materials.GetSectionValue(25, material, density);

    // A library that is there but was not read answers no size, and the
    // caller is told which file and why (once).
    auto loadLibrary = [&]() {
        // The library is emptied when there is no file for the material; otherwise the project's
        // own profiles would be answered as that material's.
        if (path.empty()) {
            p.profiles.Clear();
            return;
        }
        if (p.profiles.ReadFile(path, 1) == 0)
            return;
        const textfile::ReadFailure& failure = textfile::lastReadFailure();
        // A missing file is not reported and simply yields no rows. The first failure fills
        // problem, so repeated loads for later queries do not repeat the text.
        if (problem && problem->empty() && !failure.missing())
            *problem = "Job " + std::to_string(mode == 1 ? 203 : 202) + " answers no section of the material \"" +
                       materialName + "\": " + textfile::notReadText(path, "profile library", failure);
    };
    if (mode == 1) {
        while (call.GetRowCount(g) > 3)
            call.DeleteRow(g, 4);
        loadLibrary();
        for (int r = 0; r < p.profiles.rowCount; ++r) {
            p.profiles.activeRow = r;
            call.AddRow(g, profileAnswer(p, density));
        }
    } else {
        for (int line = 4; line <= call.GetRowCount(g); ++line) {
            int ply = 0;
            double b = 0.0, h = 0.0, hfl = 0.0;
            if (!readQuery(line, 3, ply, b, h, hfl))
                continue;
            // Runs only for a line that reads as a query, so a group without one never loads the
            // material's library.
            loadLibrary();
            for (int r = 0; r < p.profiles.rowCount; ++r) {
                if (p.profiles.GetInt(r, ProfileInt::Plies) == ply && p.profiles.GetReal(r, ProfileReal::Width) == b &&
                    p.profiles.GetReal(r, ProfileReal::Height) == h) {
                    // profileAnswer reads the active row, so the match is made active before the
                    // answer is built.
                    p.profiles.activeRow = r;
                    call.SetRow(g, line, profileAnswer(p, density));
                    break;
                }
            }
        }
    }
    p.sectionFamily = savedFamily;
    p.materials.materialRow = savedMaterial;
    // Bind the library to its own file again (or to none), then put its
    // rows back.
    const std::string savedPath = DataFolderLibraryPath(p.DataFolder(), savedFile);
    // An empty path or a failed read leaves the library bound to no file, so a later save cannot
    // write the project's rows into the library file of the queried material.
    if (savedPath.empty() || p.profiles.ReadFile(savedPath, 1) == -1)
        p.profiles.WriteFile("?");
    // Rows are deleted one by one: clearing would also lift the guard of a
    // library file that was not read whole.
    while (p.profiles.rowCount > 0)
        p.profiles.DeleteRow(0);
    for (const auto& rowText : savedRows)
        p.profiles.AddRowFromText(rowText);
    // Set after the reading, deleting and adding above, so that whatever those steps did to the
    // active row and the modified mark does not remain.
    p.profiles.activeRow = savedRow;
    p.profiles.modified = savedModified;
        tellUnread();
    return 1;
}
