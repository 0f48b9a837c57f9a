#include "CallKeys.h"

#include "LoviVektori.h"
#include "MitoitusAsetukset.h"
#include "NumberedSettings.h"
#include "ResultPointRange.h"
#include "QELPUU_data.h"
#include "ReikaVektori.h"
#include "RowCheck.h"
#include "TextParsing.h"
#include "ValueRanges.h"
#include "VarahtelyLaskenta.h"
#include "WizardVektori.h"
#include "numbers.h"
#include "textcase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

namespace callkeys {

namespace {

constexpr double Huge = RealFieldLimit;
// The longest text a key takes.
constexpr std::size_t TextLimit = 255;
// Sizes and positions: the largest section dimension and span the input
// file takes.
constexpr double Length = MaxSectionDimension;

using H = Holds;
using B = Bound;
namespace vr = valuerange;

} // namespace

const std::vector<Key>& FirstGroupKeys()
{
    // Ranges: those of ValueRanges.h, which the window's boxes read too
    // (spans, overhangs, spacing, pitch, height restriction, movable shares
    // and snow shape coefficient of the quick-structure wizard and the
    // design page, the buckling and lateral-buckling values and the system
    // factor of the design-settings dialog), the wizard's other rows (area
    // loads 0 to setting 104, the lists of load types) and the input-file
    // reader (section sizes up to 100000 mm).
    static const std::vector<Key> keys = {
        {1, 1, AllTypes, H::StructureType, 1, 4, false, "", "the structure type", B::Fixed, 0},
        {11, 15, AllTypes, H::Text, 0, 0, false, "", "a project text (author, contact, site, client, other)", B::Fixed, 0},
        {21, 21, AllTypes, H::Name, 0, 0, false, "", "the member name", B::Fixed, 0},
        {31, 31, AllTypes, H::Name, 0, 0, false, "", "the result-file name of jobs 31, 32 and 1031", B::Fixed, 0},
        {41, 41, AllTypes, H::Name, 0, 0, false, "", "the input-file name of jobs 41, 43 and 1041", B::Fixed, 0},
        {50, 50, AllTypes, H::Material, 0, 0, false, "", "the material", B::Fixed, 0},
        {51, 51, AllTypes, H::Section, 0, 0, false, "", "the section", B::Fixed, 0},
        {61, 61, AllTypes, H::Whole, 1, 2000000000, false, "", "the group of the keyed model lines", B::Fixed, 0},
        {70, 70, AllTypes, H::HangerLibrary, 0, 0, false, "", "the hanger library", B::Fixed, 0},
        {71, 79, AllTypes, H::Name, 0, 0, false, "", "the hanger of support n", B::Fixed, 0},
        {81, 89, AllTypes, H::HangerLibrary, 0, 0, false, "", "the hanger library of support n", B::Fixed, 0},
        {101, 101, Floor | Roof, H::Whole, 1, vr::MaxSpans, false, "", "the number of spans", B::Fixed, 0},
        {102, 102, AllTypes, H::Whole, 1, 3, false, "", "the service class", B::Fixed, 0},
        {103, 103, AllTypes, H::Whole, 1, 1, false, "", "the reliability class (it also reloads the default files)", B::ReliabilityClasses, 0},
        {104, 104, AllTypes, H::Number, -Huge, Huge, false, "", "a variable of the vibration sheet (its line 9)", B::SheetLine, 9},
        {110, 110, Floor | Roof, H::Number, vr::Overhang.low, vr::Overhang.high, false, "mm", "the overhang at the start", B::Fixed, 0},
        {111, 115, Floor | Roof, H::Number, vr::SpanLength.low, vr::SpanLength.high, false, "mm", "the length of span n", B::Fixed, 0},
        {120, 120, Floor | Roof, H::Number, vr::Overhang.low, vr::Overhang.high, false, "mm", "the overhang at the end", B::Fixed, 0},
        {121, 126, Floor | Roof, H::Number, vr::LeastSupportWidth, vr::GreatestSupportWidth, false, "mm", "the width of support n", B::SupportWidth, 0},
        {131, 131, Floor | Roof, H::Number, vr::Spacing.low, vr::Spacing.high, false, "mm", "the spacing of the members", B::Fixed, 0},
        {132, 132, AllTypes, H::Number, vr::FlangeWidthLimit.low, vr::FlangeWidthLimit.high, vr::FlangeWidthLimit.lowOpen, "mm", "the flange-width limit", B::Fixed, 0},
        {141, 141, Floor, H::Number, vr::FloorHeightRestriction.low, vr::FloorHeightRestriction.high, false, "mm", "the greatest section height", B::Fixed, 0},
        {141, 141, Roof | Column | Own, H::Number, vr::HeightRestriction.low, vr::HeightRestriction.high, false, "mm", "the greatest section height", B::Fixed, 0},
        {142, 142, AllTypes, H::Whole, 0, 2, false, "", "the height rule of the library (0 none, 1 exact, 2 at most)", B::Fixed, 0},
        {143, 143, AllTypes, H::Number, 0, Length, true, "mm", "the greatest section width", B::Fixed, 0},
        {144, 144, AllTypes, H::Whole, 0, 2, false, "", "the width rule of the library (0 none, 1 exact, 2 at most)", B::Fixed, 0},
        {145, 145, AllTypes, H::Number, 0, Length, true, "mm", "the least section height", B::Fixed, 0},
        {146, 146, AllTypes, H::Number, 0, Length, true, "mm", "the least section width", B::Fixed, 0},
        {147, 147, AllTypes, H::Number, 0, Length, true, "mm", "the third-dimension limit of the I-joists", B::Fixed, 0},
        {151, 151, Roof, H::Number, vr::RoofPitch.low, vr::RoofPitch.high, false, "degrees", "the roof pitch", B::Fixed, 0},
        {161, 161, AllTypes, H::Whole, 1, 7, false, "", "the section family + 1", B::Family, 0},
        {162, 162, Floor | Roof, H::Whole, 1, 2, false, "", "web stiffeners at the supports of I-joists (1 no, 2 yes)", B::Fixed, 0},
        {163, 163, AllTypes, H::Whole, 0, 3, false, "", "the number of plies (0 any)", B::Fixed, 0},
        {164, 164, AllTypes, H::Whole, 1, 1, false, "", "the material row", B::MaterialRows, 0},
        {201, 202, Floor, H::Number, 0, vr::BeamLoadLimit, false, "kN/m2", "a permanent load of the floor (201 structure, 202 finishes and partitions)", B::BeamLoad, 0},
        {203, 203, Floor, H::Number, vr::MovableShare.low, vr::MovableShare.high, false, "%", "the movable share of the partition load", B::Fixed, 0},
        {204, 204, Floor, H::Number, 0, vr::BeamLoadLimit, false, "kN/m2", "the imposed area load of the floor", B::BeamLoad, 0},
        {205, 205, Floor, H::Whole, 1, 1, false, "", "the imposed load category (a row of the categories the quick floor beam offers: A, B, C, D, E in the shipped data)", B::ImposedCategories, 0},
        {206, 206, Floor, H::Number, vr::MovableShare.low, vr::MovableShare.high, false, "%", "the movable share of the imposed load", B::Fixed, 0},
        {211, 220, AllTypes, H::Whole, 1, 1, false, "", "the load type of load case n", B::LoadTypes, 0},
        {301, 303, Roof, H::Number, 0, vr::BeamLoadLimit, false, "kN/m2", "a load of the roof (301 permanent, 302 permanent on the overhangs, 303 snow on the ground)", B::BeamLoad, 0},
        {304, 304, Roof, H::Whole, 1, 1, false, "", "the snow load type (a row of the snow load types the quick roof beam offers)", B::SnowLoadTypes, 0},
        {305, 305, Roof, H::Number, vr::SnowShapeFactor.low, vr::SnowShapeFactor.high, false, "", "the snow load shape coefficient mu", B::Fixed, 0},
        {306, 306, Roof, H::Number, vr::MovableShare.low, vr::MovableShare.high, false, "%", "the movable share of the snow load", B::Fixed, 0},
        {307, 310, Roof, H::Number, -vr::BeamLoadLimit, vr::BeamLoadLimit, false, "kN/m2", "a wind load (307 pressure, 308 uplift on the roof; 309, 310 on the overhangs)", B::SignedBeamLoad, 0},
        {411, 419, AllTypes, H::Whole, -1, 9999, false, "", "hanger filter A of support n (-1 none)", B::Fixed, 0},
        {421, 429, AllTypes, H::Whole, -1, 9999, false, "", "the hanger type of support n (-1 any)", B::Fixed, 0},
        {431, 439, AllTypes, H::Whole, -1, 9999, false, "", "hanger filter B of support n (-1 none)", B::Fixed, 0},
        {441, 449, AllTypes, H::Number, 0, 100000, false, "kN", "the downward capacity of the hanger of support n", B::Fixed, 0},
        {451, 459, AllTypes, H::Number, 0, 100000, false, "kN", "the uplift capacity of the hanger of support n", B::Fixed, 0},
        {461, 469, AllTypes, H::Number, 0, 9999, false, "mm", "the seat length of the hanger of support n", B::Fixed, 0},
        {501, 504, AllTypes, H::Whole, vr::Switch.low, vr::Switch.high, false, "", "a check switch (501 ultimate, 502 buckling, 503 lateral buckling, 504 deflection)", B::Fixed, 0},
        {505, 505, AllTypes, H::Whole, -1, 1, false, "", "the vibration check switch", B::Fixed, 0},
        {511, 512, AllTypes, H::Whole, vr::Switch.low, vr::Switch.high, false, "", "a shear switch (511 in deflections, 512 in forces)", B::Fixed, 0},
        {521, 521, AllTypes, H::Whole, vr::Switch.low, vr::Switch.high, false, "", "the self weight as a dead load", B::Fixed, 0},
        {531, 540, AllTypes, H::Whole, -Huge, Huge, false, "", "a variable of the vibration sheet (line n - 520), a whole number", B::SheetLine, 11},
        {601, 601, AllTypes, H::Number, -Huge, Huge, false, "mm/kN", "the vibration sheet's deflection limit a", B::SheetLine, 1},
        {602, 602, AllTypes, H::Number, -Huge, Huge, false, "", "the vibration sheet's velocity constant b", B::SheetLine, 2},
        {603, 603, AllTypes, H::Number, -Huge, Huge, false, "", "the vibration sheet's damping ratio zeta", B::SheetLine, 3},
        {604, 604, AllTypes, H::Number, -Huge, Huge, false, "Hz", "the vibration sheet's least frequency", B::SheetLine, 4},
        {605, 610, AllTypes, H::Number, -Huge, Huge, false, "", "a variable of the vibration sheet (line n - 600)", B::SheetLine, 5},
        {800, 800, Roof, H::Whole, 1, 2, false, "", "the tapered-beam type + 1 (1 single-tapered, 2 double-tapered)", B::Fixed, 0},
        {801, 801, Roof, H::Number, vr::TaperedSize.low, vr::TaperedSize.high, false, "mm", "the tapered beam's width (a width of the sections of its library)", B::Fixed, 0},
        {802, 804, Roof, H::Number, vr::TaperedSize.low, vr::TaperedSize.high, false, "mm", "a height of the tapered beam", B::Fixed, 0},
        {805, 805, Roof, H::Number, vr::RidgePlace.low, vr::RidgePlace.high, false, "mm", "the place of the tapered beam's ridge, away from the ends of the member", B::Fixed, 0},
        {1021, 1021, AllTypes, H::Whole, vr::Switch.low, vr::Switch.high, false, "", "buckling about y on", B::Fixed, 0},
        {1022, 1022, AllTypes, H::Whole, vr::BucklingLengthRule.low, vr::BucklingLengthRule.high, false, "", "the y buckling-length rule", B::Fixed, 0},
        {1023, 1023, AllTypes, H::Number, vr::BucklingFactor.low, vr::BucklingFactor.high, false, "", "the y buckling factor", B::Fixed, 0},
        {1024, 1024, AllTypes, H::Number, vr::BucklingLength.low, vr::BucklingLength.high, false, "mm", "the y buckling length", B::Fixed, 0},
        {1025, 1025, AllTypes, H::Whole, vr::Switch.low, vr::Switch.high, false, "", "buckling about z on", B::Fixed, 0},
        {1026, 1026, AllTypes, H::Whole, vr::BucklingLengthRule.low, vr::BucklingLengthRule.high, false, "", "the z buckling-length rule", B::Fixed, 0},
        {1027, 1027, AllTypes, H::Number, vr::BucklingFactor.low, vr::BucklingFactor.high, false, "", "the z buckling factor", B::Fixed, 0},
        {1028, 1028, AllTypes, H::Number, vr::BucklingLength.low, vr::BucklingLength.high, false, "mm", "the z buckling length", B::Fixed, 0},
        {1031, 1032, AllTypes, H::Number, LtbDistanceFullySupported, vr::LongestLtbDistance, false, "mm", "a lateral-support distance (1031 of the upper edge, 1032 of the lower)", B::LtbDistance, 0},
        {1034, 1034, AllTypes, H::Whole, vr::LtbLoadPosition.low, vr::LtbLoadPosition.high, false, "", "the load position of lateral buckling", B::Fixed, 0},
        {1041, 1041, AllTypes, H::Number, 1.0, 1.1, false, "", "the system strength factor", B::SystemFactor, 0},
        {1081, 1082, AllTypes, H::Number, 0, Huge, false, "", "numbered setting 81 or 82", B::Fixed, 0},
        {1091, 1091, AllTypes, H::Whole, vr::ResultPoints.low, vr::ResultPoints.high, false, "", "the number of result points", B::Fixed, 0},
        {1101, 1101, AllTypes, H::Whole, 1, 2, false, "", "the result-file format", B::Fixed, 0},
    };
    return keys;
}

const std::vector<Key>& SecondGroupKeys()
{
    static const std::vector<Key> keys = {
        {101, 101, AllTypes, H::HoleLine, 0, 0, false, "", "a hole: name;kind;x;width;height;edge distance", B::Fixed, 0},
        {102, 102, AllTypes, H::MemberLine, 0, 0, false, "", "the member: length;pitch;spacing", B::Fixed, 0},
        {103, 103, AllTypes, H::Unread, 0, 0, false, "", "removes the supports (the value is not read)", B::Fixed, 0},
        {104, 104, AllTypes, H::SupportLine, 0, 0, false, "", "a support: x;kind;width;stiffener[;spring[;two more numbers]]", B::Fixed, 0},
        {105, 105, AllTypes, H::NotchLine, 0, 0, false, "", "a notch: name;type;x;A;B;angle", B::Fixed, 0},
        {106, 106, AllTypes, H::PartLine, 0, 0, false, "", "an additional part: second text;kind;name;x1;x2;dimension 1;dimension 2;value, or delete_all", B::Fixed, 0},
        {151, 151, AllTypes, H::Unread, 0, 0, false, "", "empties the allowed deflections (the value is not read)", B::Fixed, 0},
        {152, 152, AllTypes, H::DeflectionRow, 0, 0, false, "", "an allowed-deflection row", B::Fixed, 0},
        {153, 155, AllTypes, H::Number, vr::CantileverFactor.low, vr::CantileverFactor.high, false, "", "a cantilever factor", B::Fixed, 0},
        {161, 161, AllTypes, H::Unread, 0, 0, false, "", "empties the allowed deflections of fire design (the value is not read)", B::Fixed, 0},
        {162, 162, AllTypes, H::DeflectionRow, 0, 0, false, "", "an allowed-deflection row of fire design", B::Fixed, 0},
        {163, 165, AllTypes, H::Number, vr::CantileverFactor.low, vr::CantileverFactor.high, false, "", "a cantilever factor of fire design", B::Fixed, 0},
        {201, 299, AllTypes, H::LoadLine, 0, 0, false, "", "a point load line", B::Fixed, 0},
        {301, 399, AllTypes, H::LoadLine, 0, 0, false, "", "a line load line", B::Fixed, 0},
        {401, 499, AllTypes, H::LoadLine, 0, 0, false, "", "an area load line", B::Fixed, 0},
        {501, 599, AllTypes, H::Text, 0, 0, false, "", "a notes row", B::Fixed, 0},
        {601, 699, AllTypes, H::LoadLine, 0, 0, false, "", "a moment load line", B::Fixed, 0},
    };
    return keys;
}

bool BuildsMember(int key)
{
    static const std::pair<int, int> ranges[] = {{101, 101}, {103, 103}, {110, 115}, {120, 126}, {131, 131},
                                                 {151, 151}, {161, 162}, {201, 206}, {211, 220}, {301, 310},
                                                 {800, 800}, {805, 805}};
    for (const auto& [first, last] : ranges)
        if (key >= first && key <= last)
            return true;
    return false;
}

const Key* Find(const std::vector<Key>& table, int key, int type)
{
    const Key* any = nullptr;
    const unsigned bit = type >= 1 && type <= 4 ? 1u << type : 0u;
    for (const Key& entry : table) {
        if (key < entry.first || key > entry.last)
            continue;
        if (entry.types & bit)
            return &entry;
        if (!any)
            any = &entry;
    }
    return any;
}

std::string TypeName(int type)
{
    switch (type) {
    case 1: return "a floor beam";
    case 2: return "a roof beam";
    case 3: return "a column";
    case 4: return "an own structure";
    default: return "this structure type";
    }
}

std::string Quoted(const std::string& value)
{
    std::size_t cut = value.size() < 40 ? value.size() : 40;
    // Never in the middle of a UTF-8 character.
    while (cut < value.size() && cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    std::string shown = value.substr(0, cut);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return "\"" + shown + (cut < value.size() ? "...\"" : "\"");
}

namespace {

std::string Shown(double v)
{
    return RowValueText(v);
}

std::string WithUnit(double v, const char* unit)
{
    return Shown(v) + (unit && *unit ? std::string(" ") + unit : std::string());
}

} // namespace

namespace {

// The rule of the vibration sheet's variable that a key sets (its line of
// the sheet's group 3); none where the key sets none.
std::optional<VarahtelyLaskenta::ValueRule> SheetRule(const QELPUU_data& p, const Key& entry, int key)
{
    if (entry.bound != B::SheetLine)
        return std::nullopt;
    const std::string name = p.vibrationSheet.KeyedVariable(entry.sheetLine + (key - entry.first));
    if (name.empty())
        return std::nullopt;
    return p.vibrationSheet.RuleOf(name);
}

bool WholeKey(const QELPUU_data& p, const Key& entry, int key)
{
    if (entry.holds == H::Whole || entry.holds == H::StructureType)
        return true;
    const auto rule = SheetRule(p, entry, key);
    return rule && rule->whole;
}

} // namespace

Range RangeOf(const QELPUU_data& p, const Key& entry, int key)
{
    Range r{entry.low, entry.high, entry.lowOpen};
    switch (entry.bound) {
    case B::BeamLoad:
        r.high = SettingValue(p.settings, setting::LargestBeamLoad);
        break;
    case B::SignedBeamLoad:
        r.high = SettingValue(p.settings, setting::LargestBeamLoad);
        r.low = -r.high;
        break;
    case B::SupportWidth:
        r.low = SettingValue(p.settings, setting::LeastSupportWidth);
        r.high = SettingValue(p.settings, setting::GreatestSupportWidth);
        break;
    case B::MaterialRows:
        r.high = p.materials.Table().GetRowCount(21);
        break;
    case B::ReliabilityClasses:
        r.high = p.materials.ReliabilityClassCount();
        break;
    case B::LoadTypes:
        r.high = p.projectLoads.loadTypes.rowCount;
        break;
    case B::ImposedCategories:
        r.high = p.modelFile.GetRowCount(WizardVektori::ImposedCategoryGroup);
        break;
    case B::SnowLoadTypes:
        r.high = p.modelFile.GetRowCount(WizardVektori::SnowLoadTypeGroup);
        break;
    case B::SystemFactor:
        r.low = SettingValue(p.settings, setting::SystemFactorLowest);
        r.high = SettingValue(p.settings, setting::SystemFactorHighest);
        break;
    case B::SheetLine:
        if (const auto rule = SheetRule(p, entry, key))
            r = {std::max(rule->low, -Huge), std::min(rule->high, Huge), false};
        break;
    default:
        break;
    }
    return r;
}

std::string RangeText(const Range& r, bool whole, const char* unit)
{
    const std::string kind = whole ? "a whole number" : "a number";
    if (r.low <= -Huge && r.high >= Huge)
        return kind;
    if (r.high >= Huge)
        return kind + (r.lowOpen ? " above " : " from ") + WithUnit(r.low, unit) + (r.lowOpen ? "" : " up");
    if (r.lowOpen)
        return kind + " above " + Shown(r.low) + " up to " + WithUnit(r.high, unit);
    return kind + " from " + Shown(r.low) + " to " + WithUnit(r.high, unit);
}

namespace {

// Digits with a comma before each group of three ("4,200", "12,000,000"):
// a thousands separator or a decimal comma, which cannot be told apart.
bool ThousandsLike(const std::string& text)
{
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (digits == 0 || digits > 3 || i == text.size())
        return false;
    while (i < text.size()) {
        if (text[i] != ',' || i + 4 > text.size())
            return false;
        for (std::size_t k = i + 1; k < i + 4; ++k)
            if (!std::isdigit(static_cast<unsigned char>(text[k])))
                return false;
        i += 4;
    }
    return true;
}

bool HasControl(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

std::string Head(int key, const std::string& text)
{
    return "Key " + std::to_string(key) + ": the value " + Quoted(text) + " ";
}

// A lateral-support distance: a code, or a distance from setting 33 up.
bool LtbCode(double v)
{
    return v == LtbDistanceFullySupported || v == LtbDistanceLateralSupports || v == LtbDistanceSpans;
}

double LeastLtbDistance(const QELPUU_data& p)
{
    return SettingValue(p.settings, setting::LtbDistanceMinimum);
}

} // namespace

std::string ReadNumber(const std::string& text, double& value)
{
    // Blanks around the number are taken, as by every reader of numbers
    // (num::parseDouble); any other control character is refused.
    const std::string t = TrimmedText(text);
    if (HasControl(t))
        return "holds a control character";
    if (!t.empty() && ThousandsLike(t))
        return "is ambiguous (a comma before three digits may separate thousands or decimals; write it without "
               "the comma, with a point for decimals)";
    std::string parsed = t;
    double v = 0.0;
    const int code = ParseNumberInRange(parsed, v, -Huge, Huge);
    if (code == -1)
        return "is not a number (give the number alone, without a unit and without blanks inside it)";
    if (code != 0)
        return "lies outside the numbers the program works with";
    value = v;
    return "";
}

std::string RangeProblem(double v, const Range& r, bool whole)
{
    if (whole && v != std::floor(v))
        return "is not a whole number";
    if (r.lowOpen ? !(v > r.low) : v < r.low)
        return r.lowOpen ? "is not above " + Shown(r.low) : "lies below " + Shown(r.low);
    if (v > r.high)
        return "lies above " + Shown(r.high);
    return "";
}

std::string NumberProblem(const std::string& text, const Range& r, bool whole, double& value)
{
    double v = 0.0;
    std::string problem = ReadNumber(text, v);
    if (problem.empty())
        problem = RangeProblem(v, r, whole);
    if (problem.empty())
        value = v;
    return problem;
}

std::string WholeNumberProblem(const std::string& text, const Range& range, int& value)
{
    double v = 0.0;
    const std::string problem = NumberProblem(text, range, true, v);
    if (problem.empty())
        value = static_cast<int>(v);
    return problem;
}

std::string NumberFieldsProblem(const std::string& line, const std::vector<const char*>& names, std::size_t whole,
                                const char* holder, double* values)
{
    const std::vector<std::string> fields = SplitPlain(';', line);
    if (fields.size() != names.size())
        return "it has " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") + ", where " +
               holder + " has " + std::to_string(names.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const double limit = i < whole ? IntFieldLimit : RealFieldLimit;
        if (const std::string why = NumberProblem(fields[i], {-limit, limit, false}, i < whole, values[i]);
            !why.empty())
            return "field " + std::to_string(i + 1) + " (" + names[i] + ") " + Quoted(fields[i]) + " " + why;
    }
    return "";
}

namespace {

// What a key that holds a text or a name takes; "" for the others.
std::string TextAllowed(const Key& entry)
{
    switch (entry.holds) {
    case H::Text:
        return "a text of at most 255 characters without control characters";
    case H::Name:
        return "a name of 1 to 255 characters without control characters";
    case H::Material:
        return "a material of the material table";
    case H::Section:
        return "a profile of the section library of the material in use";
    case H::HangerLibrary:
        return "a hanger library listed in group 201 of automation001.dat";
    case H::Unread:
        return "any value without control characters";
    default:
        return "";
    }
}

} // namespace

std::string AllowedText(const QELPUU_data& project, const Key& entry, int key)
{
    switch (entry.holds) {
    case H::StructureType:
        return "1 (floor beam), 2 (roof beam), 3 (column) or 4 (own structure)";
    case H::Number:
    case H::Whole:
        break;
    default: {
        const std::string text = TextAllowed(entry);
        return text.empty() ? std::string(entry.what) : text;
    }
    }
    if (entry.bound == B::Family) {
        std::string list;
        for (int f = 0; f <= 6; ++f)
            if (project.FamilyInOrder(f))
                list += (list.empty() ? "" : ", ") + std::to_string(f + 1);
        return "a whole number naming a section family of the project: " + (list.empty() ? "none" : list);
    }
    if (entry.bound == B::LtbDistance)
        return "-2 (fully supported), -1 (the lateral supports), 0 (the spans) or a distance from " +
               Shown(LeastLtbDistance(project)) + " to " + WithUnit(entry.high, entry.unit);
    return RangeText(RangeOf(project, entry, key), WholeKey(project, entry, key), entry.unit);
}

std::string ValueProblem(const QELPUU_data& project, const Key& entry, int key, double v)
{
    const Range range = RangeOf(project, entry, key);
    const bool whole = WholeKey(project, entry, key);
    if (range.high < range.low)
        return "cannot be taken: the data offer no value for it";
    std::string problem = RangeProblem(v, range, whole);
    // A load case's type needs the load case.
    if (problem.empty() && entry.bound == B::LoadTypes && entry.first == 211 &&
        key - 211 >= project.projectLoads.loadCases.rowCount)
        problem = "cannot be taken: the member has " + std::to_string(project.projectLoads.loadCases.rowCount) +
                  " load cases, none numbered " + std::to_string(key - 210);
    if (problem.empty() && entry.bound == B::Family && !project.FamilyInOrder(static_cast<int>(v) - 1))
        problem = "names a section family the project does not offer";
    if (problem.empty() && entry.bound == B::LtbDistance && !LtbCode(v) && v < LeastLtbDistance(project))
        problem = v < 0.0 ? "is no code (-2, -1 or 0)"
                          : "lies below " + Shown(LeastLtbDistance(project)) + ", the least lateral-support distance";
    if (problem.empty() && entry.bound == B::SheetLine) {
        const int line = entry.sheetLine + (key - entry.first);
        if (project.vibrationSheet.KeyedVariable(line).empty())
            problem = "cannot be taken: line " + std::to_string(line) +
                      " of the vibration sheet's group 3 names no variable, so the key sets nothing";
    }
    // The spacing sets the variables of lines 11 to 19 of the vibration
    // sheet's group 3 too, where the group has them (the model generator's
    // rule): each of them must take it.
    const VarahtelyLaskenta& sheet = project.vibrationSheet;
    if (problem.empty() && key == 131 && sheet.GetRowCount(VarahtelyLaskenta::KeyedVariableGroup) >= 19)
        for (int line = 11; line <= 19 && problem.empty(); ++line) {
            const std::string name = sheet.KeyedVariable(line);
            if (name.empty())
                continue;
            const VarahtelyLaskenta::ValueRule rule = sheet.RuleOf(name);
            const Range r{std::max(rule.low, -Huge), std::min(rule.high, Huge), false};
            if (!RangeProblem(v, r, rule.whole).empty())
                problem = "cannot be taken: the spacing sets the vibration sheet's variable " + Quoted(name) +
                          " (line " + std::to_string(line) + " of its group 3) too, which takes " +
                          RangeText(r, rule.whole, "");
        }
    return problem;
}

bool Takes(const QELPUU_data& project, int type, int key, double value)
{
    const Key* entry = Find(FirstGroupKeys(), key, type);
    const unsigned bit = type >= 1 && type <= 4 ? 1u << type : 0u;
    if (!entry || !(entry->types & bit) || !std::isfinite(value))
        return false;
    if (entry->holds != H::Number && entry->holds != H::Whole && entry->holds != H::StructureType)
        return false;
    return ValueProblem(project, *entry, key, value).empty();
}

std::string CheckNumber(const QELPUU_data& project, const Key& entry, int key, const std::string& text,
                        double& value)
{
    const std::string what = "; key " + std::to_string(key) + " is " + entry.what + ": " +
                             AllowedText(project, entry, key);
    double v = 0.0;
    std::string problem = ReadNumber(text, v);
    if (problem.empty())
        problem = ValueProblem(project, entry, key, v);
    if (!problem.empty())
        return Head(key, text) + problem + what;
    value = v;
    return "";
}

std::string FieldRefusal(int field, const char* what, const std::string& value, const std::string& problem,
                         const std::string& takes)
{
    return "field " + std::to_string(field) + " (" + what + ") " + Quoted(value) + " " + problem + "; it takes " +
           takes;
}

std::string CheckText(const Key& entry, int key, const std::string& text)
{
    std::string problem;
    // A text or a name is as long as its characters (a letter of several
    // bytes counts once); a file name (keys 31 and 41) as its bytes, which
    // is what a file system limits.
    const bool fileName = entry.first == 31 || entry.first == 41;
    if (HasControl(text))
        problem = "holds a control character";
    else if (fileName && text.size() > TextLimit)
        problem = "is longer than 255 bytes";
    else if (!fileName && CutCharacters(text, TextLimit).size() < text.size())
        problem = "is longer than 255 characters";
    else if (entry.holds == H::Name && Trim(text).empty())
        problem = "is empty";
    else if (entry.holds != H::Unread && entry.holds != H::Text && entry.holds != H::Name && Trim(text).empty())
        problem = "is empty";
    if (problem.empty())
        return "";
    const std::string allowed = TextAllowed(entry);
    return Head(key, text) + problem + "; key " + std::to_string(key) + " is " + entry.what + ": " +
           (allowed.empty() ? std::string("a text without control characters") : allowed);
}

namespace {

// One field of a model line.
struct Field {
    const char* what;
    char kind;  // 't' text, 'w' whole number, 'n' number
    double low, high;
    bool lowOpen;
    const char* unit;
    bool upToLength;  // high is the member length
};

} // namespace

std::string CheckModelLine(const QELPUU_data& project, const Key& entry, int key, const std::string& text,
                           double memberLength)
{
    const std::string tail = "; key " + std::to_string(key) + " is " + entry.what;
    if (HasControl(text))
        return Head(key, text) + "holds a control character" + tail;
    // The support widths the quick-structure wizard takes.
    const double least = SettingValue(project.settings, setting::LeastSupportWidth);
    const double support = SettingValue(project.settings, setting::GreatestSupportWidth);
    // The spring stiffness as the structure dialog stores it.
    double springUnit = 1.0;
    if (!project.Setting(setting::SpringStiffnessUnit, springUnit) || !(springUnit > 1.0))
        springUnit = 1.0;
    static const Field hole[] = {
        {"the name", 't', 0, 0, false, "", false},
        {"the kind", 'w', 1, 6, false, "", false},
        {"x", 'n', 0, 0, false, "mm", true},
        {"the width", 'n', vr::HoleSize.low, vr::HoleSize.high, true, "mm", false},
        {"the height", 'n', vr::HoleSize.low, vr::HoleSize.high, false, "mm", false},
        {"the edge distance", 'n', vr::HoleEdgeDistance.low, vr::HoleEdgeDistance.high, false, "mm", false},
    };
    static const Field member[] = {
        {"the length", 'n', vr::MemberLength.low, vr::MemberLength.high, false, "mm", false},
        {"the pitch", 'n', vr::MemberPitch.low, vr::MemberPitch.high, false, "degrees", false},
        {"the spacing", 'n', vr::Spacing.low, vr::Spacing.high, false, "mm", false},
    };
    const Field supportLine[] = {
        {"x", 'n', 0, 0, false, "mm", true},
        {"the kind", 'w', 1, 5, false, "", false},
        {"the width", 'n', least, support, false, "mm", false},
        {"the stiffener switch", 'w', 0, 1, false, "", false},
        {"the spring stiffness", 'n', 0, vr::SupportSpring.high * springUnit, false, "", false},
        {"field 6 (not read)", 'n', -Huge, Huge, false, "", false},
        {"field 7 (not read)", 'w', -IntFieldLimit, IntFieldLimit, false, "", false},
    };
    // A notch: its name and type here, the fields its shape reads below.
    static const Field notch[] = {
        {"the name", 't', 0, 0, false, "", false},
        {"the type", 'w', 1, 16, false, "", false},
    };
    static const Field part[] = {
        {"the second text", 't', 0, 0, false, "", false},
        {"the kind", 't', 0, 0, false, "", false},
        {"the name", 't', 0, 0, false, "", false},
        {"x1", 'n', 0, 0, false, "mm", true},
        {"x2", 'n', 0, 0, false, "mm", true},
        {"dimension 1", 'n', vr::PartDimension.low, vr::PartDimension.high, false, "mm", false},
        {"dimension 2", 'n', vr::PartDimension.low, vr::PartDimension.high, false, "mm", false},
        {"the value", 'n', vr::PartValue.low, vr::PartValue.high, false, "", false},
    };
    const Field* fields = nullptr;
    std::vector<int> counts;
    switch (entry.holds) {
    case H::HoleLine: fields = hole, counts = {6}; break;
    case H::MemberLine: fields = member, counts = {3}; break;
    case H::SupportLine: fields = supportLine, counts = {4, 5, 7}; break;
    case H::NotchLine: fields = notch, counts = {6}; break;
    case H::PartLine:
        if (textcase::lower(Trim(text)) == "delete_all")
            return "";
        fields = part, counts = {8};
        break;
    default:
        return "";
    }
    const std::vector<std::string> values = SplitPlain(';', text);
    const int n = static_cast<int>(values.size());
    bool countTaken = false;
    std::string countText;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        countTaken = countTaken || counts[i] == n;
        countText += (i == 0 ? "" : i + 1 == counts.size() ? " or " : ", ") + std::to_string(counts[i]);
    }
    if (!countTaken)
        return Head(key, text) + "has " + std::to_string(n) + (n == 1 ? " field" : " fields") + "; it takes " +
               countText + " fields separated by ';'" + tail;
    int notchType = 0;
    double partStart = 0.0;  // x1 of an additional part
    const int checked = entry.holds == H::NotchLine ? 2 : n;
    for (int k = 0; k < checked; ++k) {
        const Field& f = fields[k];
        const std::string& value = values[static_cast<std::size_t>(k)];
        const std::string field = "is refused: field " + std::to_string(k + 1) + " (" + f.what + ") " + Quoted(value) + " ";
        if (f.kind == 't') {
            // Any text but none (control characters were refused above).
            if (Trim(value).empty())
                return Head(key, text) + field + "is empty; it takes a text" + tail;
            continue;
        }
        const Range r{f.low, f.upToLength ? memberLength : f.high, f.lowOpen};
        double v = 0.0;
        const std::string problem = NumberProblem(value, r, f.kind == 'w', v);
        if (!problem.empty())
            return Head(key, text) + "is refused: " +
                   FieldRefusal(k + 1, f.what, value, problem, RangeText(r, f.kind == 'w', f.unit)) + tail;
        // A spring is none (0) or one the structure dialog takes.
        if (entry.holds == H::SupportLine && k == 4 && v > 0.0 && v < vr::SupportSpring.low * springUnit)
            return Head(key, text) + "is refused: " +
                   FieldRefusal(k + 1, f.what, value, "is neither 0 (no spring) nor a stiffness the program takes",
                                "0 or a number from " + Shown(vr::SupportSpring.low * springUnit) + " to " +
                                    Shown(vr::SupportSpring.high * springUnit)) +
                   tail;
        // An additional part runs from x1 to x2.
        if (entry.holds == H::PartLine && k == 3)
            partStart = v;
        if (entry.holds == H::PartLine && k == 4 && v < partStart)
            return Head(key, text) + "is refused: " +
                   FieldRefusal(k + 1, f.what, value, "lies before x1 (" + Shown(partStart) + " mm)",
                                Shown(partStart) + " to " + Shown(memberLength) + " mm") +
                   tail;
        if (entry.holds == H::NotchLine && k == 1) {
            notchType = static_cast<int>(v);
            if (!project.NotchTypeOffered(notchType)) {
                std::string types;
                for (int t = 1; t <= 16; ++t)
                    if (project.NotchTypeOffered(t))
                        types += (types.empty() ? "" : ", ") + std::to_string(t);
                return Head(key, text) + field + "is no notch type the structure dialog offers; the types are " +
                       (types.empty() ? std::string("none") : types) + tail;
            }
        }
    }
    // A hole line is also held to the hole row's own rule, which an input
    // file's reader applies (a rectangular hole's height above 0), so that a
    // member saved from the call opens again.
    if (entry.holds == H::HoleLine) {
        ReikaVektori row;
        KeyedImportState state{};
        state[1] = memberLength;
        if (row.ImportKeyedLine(key, text, state) == 1) {
            const RowCheck check = ReikaVektori::CheckRow(*row.Row(0), 1, memberLength);
            if (!check.Usable()) {
                std::string why = check.message;
                if (why.rfind("Hole 1 ", 0) == 0)
                    why = "the hole " + why.substr(7);
                return Head(key, text) + "is refused: " + why + tail;
            }
        }
    }
    if (entry.holds != H::NotchLine)
        return "";
    // The fields the notch's shape reads, in the structure dialog's ranges;
    // a field the shape does not read is 0, as the dialog leaves it.
    const NotchFields shape = project.NotchFieldsOf(notchType);
    const struct {
        const char* what;
        const char* noun;  // as "reads no ..." names it
        bool read;
        ValueRange range;
        const char* unit;
    } rest[] = {
        {"x", "x", shape.x, {0.0, memberLength}, "mm"},
        {"A", "A", shape.d2, shape.d2Range, "mm"},
        {"B", "B", shape.d1, shape.d1Range, "mm"},
        {"the angle", "angle", shape.angle, shape.angleRange, "degrees"},
    };
    const std::string ofType = " for a notch of type " + std::to_string(notchType);
    for (int k = 2; k < n; ++k) {
        const auto& f = rest[k - 2];
        const std::string& value = values[static_cast<std::size_t>(k)];
        double v = 0.0;
        if (f.read) {
            const Range r{f.range.low, f.range.high, false};
            const std::string problem = NumberProblem(value, r, false, v);
            if (!problem.empty())
                return Head(key, text) + "is refused: " +
                       FieldRefusal(k + 1, f.what, value, problem, RangeText(r, false, f.unit)) + ofType + tail;
            continue;
        }
        // A field the shape does not read is 0; a sloped cut stands at its
        // end of the member.
        const bool fixedX = k == 2 && shape.fixedX >= 0.0;
        const double only = fixedX ? shape.fixedX : 0.0;
        const std::string problem = NumberProblem(value, Range{only, only, false}, false, v);
        if (problem.empty())
            continue;
        const std::string why = fixedX ? std::string(": a sloped cut of type ") + std::to_string(notchType) +
                                             " stands at the " + (only > 0.0 ? "end" : "start") + " of the member"
                                       : std::string(": a notch of type ") + std::to_string(notchType) +
                                             " reads no " + f.noun;
        return Head(key, text) + "is refused: " +
               FieldRefusal(k + 1, f.what, value, problem, WithUnit(only, f.unit) + why) + tail;
    }
    return "";
}

} // namespace callkeys
