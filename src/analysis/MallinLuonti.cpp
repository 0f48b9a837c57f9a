// The model generator's parameter sets: loading them from the model file,
// the model reset's defaults from numbered settings, the parameter list of
// the wizard, the automation and the searches, and the mapping of imported
// load keys.
#include "MallinLuonti.h"

#include "CallKeys.h"

#include "NumberedSettings.h"
#include "ResultPointRange.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "Qellukuvektori.h"
#include "ValueRanges.h"
#include "VarahtelyLaskenta.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// The floor of v as an int; values beyond the int range count as 0 so that
// range tests on them fail.
int Floor(double v)
{
    // NaN and infinity fail the finiteness test, and the range test comes before the cast because
    // converting an out-of-range double to int is undefined in C++. Rounding goes down, so 2.9
    // gives 2 and -0.5 gives -1, unlike the truncation used for the numbered settings in
    // ApplyParameters.
    const double f = std::floor(v);
    if (!std::isfinite(f) || f < -2147483647.0 || f > 2147483647.0)
        return 0;
    return static_cast<int>(f);
}

// Runs one visitor over the project's six section libraries by reference, so limits and modes set
// through it land in the project itself. A library left out of the array would miss the limits
// that ApplyParameters, ApplyList and SetLibraryHeightLimit hand out.
template <typename F>
void ForEachLibrary(QELPUU_data& p, F&& visit)
{
    SectionLibrary* libraries[] = {&p.profiles, &p.joists, &p.ribbedSlabs, &p.boxedSlabs, &p.gluedI, &p.gluedBox};
    for (SectionLibrary* library : libraries)
        visit(*library);
}

// Counts the supports of the member (at most six) and their widths.
int SupportWidths(const RakenneVektori& g, std::array<double, 6>& widths)
{
    int n = 0;
    for (int row = 0; row < g.rowCount && n < 6; ++row) {
        // Rows of other types are skipped without advancing n, so widths is indexed by support
        // order and not by geometry row. Entries from n onwards keep what the caller put there,
        // which is why the callers pass a zeroed array.
        if (g.GetInt(row, GeometryInt::Type) != RakenneVektori::Support)
            continue;
        widths[static_cast<std::size_t>(n++)] = g.GetReal(row, GeometryReal::Width);
    }
    return n;
}

// Sets the variable that line `line` of the vibration sheet's keyed group
// names (VarahtelyLaskenta::KeyedVariable; nothing where it names none) to
// v, written with `decimals` decimals; a value those decimals would change
// is written in full, so that the sheet takes it as it was given.
void SetSheetVariable(VarahtelyLaskenta& sheet, int line, double v, int decimals)
{
    const std::string name = sheet.KeyedVariable(line);
    if (name.empty())
        return;
    sheet.SetVariableFromLine(name + ";" + num::exactFixed(v, decimals));
}

} // namespace

MallinLuonti::MallinLuonti(QELPUU_data* project)
    : project_(project)
{
}

int MallinLuonti::TypeCode(int type) const
{
    // Type 2 is the one type with variants. A roof variant other than 2 or 3, or a missing
    // project, leaves the type number as its own code.
    if (type == 2 && project_) {
        if (project_->roofVariant == 2)
            return 5;
        if (project_->roofVariant == 3)
            return 6;
    }
    return type;
}

int MallinLuonti::FirstRow(int type) const
{
    // The four base types take three consecutive rows each from row 0, so type 2 starts at row 3
    // and type 4 at row 9, ending at row 11. The two roof variants follow at 12 and 15, which
    // keeps their sets apart from the plain roof beam's.
    const int code = TypeCode(type);
    if (code == 5)
        return 12;
    if (code == 6)
        return 15;
    return (type - 1) * 3;
}

void MallinLuonti::LoadParameterSet(int type)
{
    // The sets are cleared before the type is checked, so an unknown type or a missing project
    // leaves zeros behind and not the values of the type loaded before.
    for (auto& set : reals)
        set.fill(0.0);
    for (auto& set : ints)
        set.fill(0);
    if (!project_ || type < 1 || type > 4)
        return;
    const WizardVektori& file = project_->modelFile;
    const int first = FirstRow(type);
    for (int s = 0; s < 3; ++s) {
        const int row = first + s;
        for (int k = 0; k < SetSize; ++k) {
            // Integers and reals are bounded separately, since the two tables may differ in rows
            // and columns. A slot that its table does not reach keeps the zero from the clearing
            // above.
            if (row < file.paramInts.rowCount && k < file.paramInts.IntCount())
                ints[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] = file.paramInts.GetInt(row, k);
            if (row < file.paramReals.rowCount && k < file.paramReals.RealCount())
                reals[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] = file.paramReals.GetReal(row, k);
        }
    }
}

void MallinLuonti::WriteBack(int type)
{
    // The caller must have checked the project pointer and the type, as ApplyList does. The row
    // comes from FirstRow, just as in loading, so a roof variant's values return to the rows they
    // were read from.
    WizardVektori& file = project_->modelFile;
    const int first = FirstRow(type);
    for (int s = 0; s < 3; ++s) {
        const int row = first + s;
        // A row is written as a whole set of SetSize values, so a table with another column count
        // is left untouched, although LoadParameterSet would still read what it can from it.
        if (row < file.paramInts.rowCount && file.paramInts.IntCount() == SetSize)
            file.paramInts.SetRow(row, nullptr, nullptr, ints[static_cast<std::size_t>(s)]);
        if (row < file.paramReals.rowCount && file.paramReals.RealCount() == SetSize)
            file.paramReals.SetRow(row, nullptr, reals[static_cast<std::size_t>(s)], nullptr);
    }
}

int MallinLuonti::SpanCount(int type) const
{
    // The stored count is not trusted: 0 becomes 1, and 9 becomes the limit of the type. This
    // keeps the loops of SetsLength inside the span or segment slots of the first set.
    const int limit = type == 3 ? MaxColumnSegments : MaxSpans;
    return std::clamp(ints[0][0], 1, limit);
}

bool MallinLuonti::PitchAllowed(int type) const
{
    double pitch = 0.0;
    if (type == 2)
        pitch = reals[1][0];
    else if (type == 4)
        pitch = reals[0][18];
    else
        return true;
    // The absolute value makes a falling slope obey the same limit as a rising one, so 89 and -89
    // degrees are both refused. The finiteness test turns away NaN and infinity before the pitch
    // is used in a cosine.
    return std::isfinite(pitch) && std::fabs(pitch) < PitchLimit;
}

double MallinLuonti::SlopePitch(int type) const
{
    // The purlin variant (code 5) falls through to 0 here, although PitchAllowed still checks its
    // stored pitch. Its length is therefore the plain sum of spans and overhangs.
    if (type == 2 && TypeCode(type) != 5)
        return reals[1][0];
    if (type == 4)
        return reals[0][18];
    return 0.0;
}

double MallinLuonti::SetsLength(int type) const
{
    // NaN marks a refused member, so a caller cannot mistake it for a real length of zero.
    // LengthAllowed passes it on to the same range test as a number.
    constexpr double None = std::numeric_limits<double>::quiet_NaN();
    if (!PitchAllowed(type))
        return None;
    const int n = SpanCount(type);
    // A negative span, segment or overhang would put a support outside the
    // member.
    double length = 0.0;
    // The negated comparison is deliberate in effect: NaN fails v >= 0.0 and is refused, while a
    // test for v < 0.0 would let it into the sum. Zero is accepted, so a missing overhang does no
    // harm.
    auto take = [&length](double v) {
        if (!(v >= 0.0))
            return false;
        length += v;
        return true;
    };
    // Columns keep their segments in slots 0 to n - 1. The other types keep the start overhang in
    // slot 0, the spans in 1 to n and the end overhang in 10. Slots beyond n are not read, so
    // leftovers of a longer member do not count. With n = 2, overhangs 500 and 0 and spans 4000
    // and 5000, the sum is 9500.
    if (type == 3) {
        for (int j = 0; j < n; ++j)
            if (!take(reals[0][static_cast<std::size_t>(j)]))
                return None;
    } else {
        if (!take(reals[0][0]) || !take(reals[0][10]))
            return None;
        for (int j = 1; j <= n; ++j)
            if (!take(reals[0][static_cast<std::size_t>(j)]))
                return None;
    }
    // The sum is converted to a length along the axis once, after adding up, so the sets' values
    // are compared and summed in their own measure and the pitch enters in one place.
    return valuerange::LengthAlongMember(length, SlopePitch(type));
}

bool MallinLuonti::LengthAllowed(int type) const
{
    return valuerange::MemberLength.Holds(SetsLength(type));
}

void MallinLuonti::SetLibraryHeightLimit(double limit)
{
    ForEachLibrary(*project_, [limit](SectionLibrary& l) { l.heightLimit = limit; });
}

void MallinLuonti::ApplyParameters(int type)
{
    LoadParameterSet(type);
    if (!project_ || type < 1 || type > 4)
        return;
    QELPUU_data& p = *project_;

    if (type == 1 || type == 3) {
        p.structureDialogOption = 0;
        p.loadWindowOption = 0;
    } else if (type == 2) {
        p.structureDialogOption = 1;
        p.loadWindowOption = 1;
        // Slots 8 to 12 of the second set go to tapered values 2 to 6, the same places that codes
        // 801 to 805 fill in ApplyList.
        if (TypeCode(type) == 6)
            for (int k = 0; k < 5; ++k)
                p.taperedValues[static_cast<std::size_t>(2 + k)] = reals[1][static_cast<std::size_t>(8 + k)];
    } else {
        p.sectionFamily = ints[0][2];
        p.previousSectionFamily = ints[0][2];
    }

    double v = 0.0;
    // The lambda delivers its value through the shared v. Each block below must use v before the
    // next call of has, and the lambdas given to the libraries therefore capture a copy made
    // first.
    auto has = [&p, &v](int number) { return p.Setting(number, v); };
    // A model reset gives these settings to both the normal and the fire record, whereas ApplyList
    // changes the normal one alone.
    auto both = [&p](int number, double value) {
        p.coldSettings.ApplyNumberedSetting(number, value);
        p.fireSettings.ApplyNumberedSetting(number, value);
    };

    if (has(setting::QuickMaterialRow)) {
        int row = static_cast<int>(std::trunc(v));
        // A row number past the end of the material table falls back to row 1, because a setting
        // may have been stored for a longer table.
        if (row > p.materials.Table().GetRowCount(21))
            row = 1;
        p.materials.materialRow = row;
    }
    if (has(setting::QuickServiceClass))
        p.materials.serviceClass = static_cast<int>(std::trunc(v));
    if (has(setting::QuickReliabilityClass))
        p.materials.gammaColumn = static_cast<int>(std::trunc(v));
    for (int n : {setting::UlsDesign, setting::BucklingCheck, setting::LateralBucklingCheck,
                  setting::DeflectionCheck})
        if (has(n))
            both(n, v);
    if (has(setting::VibrationCheck))
        p.coldSettings.vibrationCheckOn = v > 0.0 ? 1 : 0;
    for (int n : {setting::YBucklingOn, setting::ZBucklingOn, setting::YBucklingLengthMode, setting::ZBucklingLengthMode,
                  setting::YBucklingFactor, setting::ZBucklingFactor, setting::YBucklingLength, setting::ZBucklingLength,
                  setting::LtbDistanceAbove, setting::LtbDistanceBelow, setting::LtbLoadPosition})
        if (has(n))
            both(n, v);
    // Mode 0 also clears the limit and the minimum, so no old bound stays behind when the mode is
    // reset. The width mode below works in the same way.
    if (has(setting::LibraryHeightMode)) {
        const int mode = static_cast<int>(std::trunc(v));
        ForEachLibrary(p, [mode](SectionLibrary& l) {
            l.heightMode = mode;
            if (mode == 0) {
                l.heightLimit = 0.0;
                l.minimumHeight = 0.0;
            }
        });
    }
    if (has(setting::LibraryWidthMode)) {
        const int mode = static_cast<int>(std::trunc(v));
        ForEachLibrary(p, [mode](SectionLibrary& l) {
            l.widthMode = mode;
            if (mode == 0) {
                l.widthLimit = 0.0;
                l.minimumWidth = 0.0;
            }
        });
    }
    // This must follow the width mode, which clears the limit when it is 0. With mode 0 and a
    // limit setting of 200 the libraries end up with 200; in the reverse order they would end up
    // with 0.
    if (has(setting::LibraryWidthLimit)) {
        const double limit = v;
        ForEachLibrary(p, [limit](SectionLibrary& l) { l.widthLimit = limit; });
    }
    if (has(setting::SystemFactor)) {
        p.materials.systemFactorNormal = v;
        p.materials.systemFactorFire = v;
    }
    if (has(setting::ShearInDeflections))
        p.shearInDeflections = static_cast<int>(std::trunc(v));
    if (has(setting::ShearInForces))
        p.shearInForces = static_cast<int>(std::trunc(v));
    if (has(setting::SelfWeightAsDeadLoad))
        p.selfWeightAsDeadLoad = static_cast<int>(std::trunc(v));
    if (has(setting::DurationClassMode))
        p.workingLoads.displayOptions[KuormaVektori::DurationClassModeOption] = static_cast<int>(std::trunc(v));
    // The range is tested before truncation, so 2.5 is refused and not taken as 2. The section
    // switches are loaded after the new format is stored.
    if (has(setting::QuickResultFileFormat) && v >= 1.0 && v <= 2.0) {
        p.resultFileFormat = static_cast<int>(std::trunc(v));
        p.LoadSectionSwitches();
    }
    if (has(setting::CalculationPoints) && valuerange::ResultPoints.Holds(v))
        p.requestedResultPoints = static_cast<int>(std::trunc(v));
}

void MallinLuonti::ApplyParameterList(int type, const Qellukuparivektori* list)
{
    ApplyList(type, list, true);
}

void MallinLuonti::ApplyParameterListKeepingMember(int type, const Qellukuparivektori& list)
{
    ApplyList(type, &list, false);
}

void MallinLuonti::ApplyList(int type, const Qellukuparivektori* list, bool fromMember)
{
    LoadParameterSet(type);
    if (!project_ || type < 1 || type > 4)
        return;
    QELPUU_data& p = *project_;
    // The family starts as the project's and may be replaced by code 161, whose value counts from
    // 1. It is held in a local until the type branches below put it into the sets, or for type 4
    // into the project.
    int family = p.sectionFamily;

    // An entry is taken only when the call's key table takes it: the
    // ranges are the table's, so a value that passes a call's check is
    // taken as it stands and any other is left out.
    std::vector<std::pair<int, double>> entries;
    // The count and both vector lengths bound the loop, so a list whose parts differ in length is
    // read only as far as complete pairs go. Order and duplicates are kept, and for a repeated
    // code that simply assigns a value the last entry wins.
    if (list)
        for (int i = 0; i < list->count && i < static_cast<int>(list->keys.size()) &&
                        i < static_cast<int>(list->values.size());
             ++i) {
            const int code = list->keys[static_cast<std::size_t>(i)];
            const double value = list->values[static_cast<std::size_t>(i)];
            if (callkeys::Takes(p, type, code, value))
                entries.emplace_back(code, value);
        }

    // Design-settings fields of the list go into the normal-design record only.
    MitoitusAsetukset& cold = p.coldSettings;
    VarahtelyLaskenta& sheet = p.vibrationSheet;
    const int sheetLines = sheet.GetRowCount(VarahtelyLaskenta::KeyedVariableGroup);
    // Once a list names one of the spacing variables on its own (531..540),
    // a later spacing (131) no longer sets them all.
    bool sheetSpacingNamed = false;
    // The accepted entries are read twice. This pass changes project-wide data, and the type
    // branches below read them again for the parameter sets. Some codes act in both: 141 sets the
    // library height limit here and a slot of the second set there.
    for (const auto& entry : entries) {
        const int c = entry.first;
        const double v = entry.second;
        const int f = Floor(v);
        if (c == 102)
            p.materials.serviceClass = f;
        else if (c == 103)
            p.materials.gammaColumn = f;
        else if (c == 104)
            SetSheetVariable(sheet, 9, v, 3);
        else if (c == 131 && !sheetSpacingNamed && sheetLines >= 19) {
            for (int line = 11; line <= 19; ++line)
                SetSheetVariable(sheet, line, v, 3);
        } else if (c >= 531 && c <= 540) {
            SetSheetVariable(sheet, c - 520, v, 0);
            sheetSpacingNamed = true;
        } else if (c >= 601 && c <= 610)
            SetSheetVariable(sheet, c - 600, v, 3);
        else if (c == 132)
            p.flangeWidthLimit = v;
        else if (c == 141 || c == 145)
            ForEachLibrary(p, [c, v](SectionLibrary& l) { (c == 141 ? l.heightLimit : l.minimumHeight) = v; });
        else if (c == 142 || c == 144)
            ForEachLibrary(p, [c, f](SectionLibrary& l) { (c == 142 ? l.heightMode : l.widthMode) = f; });
        else if (c == 143 || c == 146)
            ForEachLibrary(p, [c, v](SectionLibrary& l) { (c == 143 ? l.widthLimit : l.minimumWidth) = v; });
        else if (c == 147)
            p.joists.thirdDimensionLimit = v;
        else if (c == 161)
            family = f - 1;
        else if (c == 163) {
            p.profiles.typeFilter = f;
            p.joists.typeFilter = f;
        } else if (c == 164)
            p.materials.materialRow = f;
        else if (c >= 211 && c <= 220) {
            const int i = c - 211;
            const Qelalkio* row = p.projectLoads.loadCases.Row(i);
            // The row's integers are copied, one is changed, and the set is written back, so the
            // other integers of the load case survive. Code 211 addresses case 0 and code 220 case
            // 9. The case stores the value counted from 0, while structureInts below keeps it as
            // given: a 3 becomes 2 and 3.
            std::vector<int> caseInts = row->ints;
            if (caseInts.size() > 1) {
                caseInts[LoadCaseInt::Source] = f - 1;
                p.projectLoads.loadCases.SetRow(i, nullptr, nullptr, caseInts);
            }
            p.structureInts[static_cast<std::size_t>(i)] = f;
        } else if (c >= 501 && c <= 504)
            cold.ApplyNumberedSetting(c - 490, f);
        else if (c == 505)
            cold.vibrationCheckOn = f > 0 ? 1 : 0;
        else if (c == 511)
            p.shearInDeflections = f;
        else if (c == 512)
            p.shearInForces = f;
        else if (c == 521)
            p.selfWeightAsDeadLoad = f;
        else if (c == 800)
            p.taperedValues[1] = v - 1.0;
        else if (c >= 801 && c <= 805)
            p.taperedValues[static_cast<std::size_t>(c - 799)] = v;
        else if (c >= 1021 && c <= 1028)
            cold.ApplyNumberedSetting(c - 1000, v);
        else if (c == 1031 || c == 1032)
            cold.ApplyNumberedSetting(c - 1000, v);
        else if (c == 1034)
            cold.ApplyNumberedSetting(setting::LtbLoadPosition, f);
        else if (c == 1041) {
            p.materials.systemFactorNormal = v;
            p.materials.systemFactorFire = v;
        } else if (c == 1081 || c == 1082)
            p.settings.SetOrAdd(c - 1000, v);
        else if (c == 1091) {
            // The value is stored both as a numbered setting and in the field. ApplyParameters
            // reads that setting number, so the two must stay in step.
            p.settings.SetOrAdd(setting::CalculationPoints, v);
            p.requestedResultPoints = f;
        } else if (c == 1101) {
            // The code counts the formats in the opposite order to the project field: 1 is stored
            // as 2, and 2 as 1.
            p.resultFileFormat = 3 - f;
            p.LoadSectionSwitches();
        }
    }

    auto& s1r = reals[0];
    auto& s2r = reals[1];
    auto& s3r = reals[2];
    auto& s1i = ints[0];
    auto& s2i = ints[1];
    auto& s3i = ints[2];
    const RakenneVektori& g = p.geometry;

    // Supports, section count and support widths of the present member,
    // shared by the beam types; overhangs count when above `overhangMin`
    // (a roof beam's when they are more than valuerange::SamePosition).
    auto takeGeometry = [&](double overhangMin, double c) {
        // When the member is not built again, its supports and length must not overwrite the sets,
        // so the rest of the lambda is skipped.
        if (!fromMember)
            return;
        std::array<double, 6> widths{};
        const int supports = SupportWidths(g, widths);
        // Sections are the gaps between supports plus the overhangs that count. Three supports
        // with one overhang give 2 + 1 = 3 sections.
        int sections = supports - 1;
        const bool start = s1r[0] > overhangMin, end = s1r[10] > overhangMin;
        sections += (start ? 1 : 0) + (end ? 1 : 0);
        for (int i = 0; i < supports; ++i)
            if (s1r[static_cast<std::size_t>(11 + i)] != widths[static_cast<std::size_t>(i)])
                s1r[static_cast<std::size_t>(11 + i)] = widths[static_cast<std::size_t>(i)];
        // With one span and no overhang, a floor beam takes the member length as it is. A roof
        // beam does so only when spanSearchValue is 1, scaled by c and rounded down: length 5001
        // with c = 0.5 gives 2500.
        if (supports == 2 && !start && !end) {
            if (type == 1)
                s1r[1] = g.spanLength;
            else if (p.spanSearchValue == 1)
                s1r[1] = std::floor(c * g.spanLength);
        } else if (p.spanSearchValue == 1 && sections >= 1) {
            // Spans and overhangs that are in use all get the same length, while zero slots stay
            // zero so that no new section appears. A length of 10000 over three sections gives
            // 3333 before the factor c. The test for at least one section guards the division.
            const double each = std::floor(g.spanLength / sections) * c;
            for (int k : {0, 1, 2, 3, 4, 5, 10})
                if (s1r[static_cast<std::size_t>(k)] > 0.0)
                    s1r[static_cast<std::size_t>(k)] = each;
        }
    };
    // Codes of the span geometry, common to the beam types.
    auto spanCode = [&](int c, double v, int f) {
        if (c == 101)
            s1i[0] = f;
        else if (c == 110 || c == 120)
            s1r[c == 110 ? 0 : 10] = v;
        else if (c >= 111 && c <= 115)
            s1r[static_cast<std::size_t>(c - 110)] = v;
        else if (c >= 121 && c <= 126)
            s1r[static_cast<std::size_t>(c - 110)] = v;
        else
            return false;
        return true;
    };

    if (type == 1) {
        // The member's values go in first and the list is applied after them, so an entry for the
        // same slot, such as spacing code 131, has the last word.
        if (fromMember) {
            s2i[2] = family;
            s2r[0] = g.spacing;
        }
        takeGeometry(0.0, 1.0);
        for (const auto& [c, v] : entries) {
            const int f = Floor(v);
            if (spanCode(c, v, f))
                continue;
            if (c == 131)
                s2r[0] = v;
            else if (c == 141)
                s2r[1] = v;
            else if (c == 162)
                s2i[3] = f - 1;
            else if ((c >= 201 && c <= 204) || c == 206)
                s3r[static_cast<std::size_t>(c - 201)] = v;
            else if (c == 205)
                s3i[4] = f - 1;
        }
    } else if (type == 2) {
        if (fromMember) {
            s2i[3] = family;
            // Tapered value 1 may just have been set by code 800 in the first pass, already
            // lowered by one, so this copy has to come after that pass.
            if (TypeCode(type) == 6)
                s2i[7] = Floor(p.taperedValues[1]);
            s2r[1] = g.spacing;
        }
        double c = 1.0;
        // The cosine turns a length along the slope into its level measure for takeGeometry. A
        // purlin lies level, and a refused pitch has no usable cosine, so both keep the factor 1.
        if (TypeCode(type) != 5 && PitchAllowed(type))
            c = std::cos(s2r[0] * Pi / 180.0);
        takeGeometry(valuerange::SamePosition, c);
        for (const auto& [code, v] : entries) {
            const int f = Floor(v);
            if (spanCode(code, v, f))
                continue;
            if (code == 131)
                s2r[1] = v;
            else if (code == 141)
                s2r[2] = v;
            else if (code == 151)
                s2r[0] = v;
            else if (code == 162)
                s2i[4] = f - 1;
            else if (code == 304)
                s3i[3] = f - 1;
            else if (code >= 301 && code <= 310)
                s3r[static_cast<std::size_t>(code - 301)] = v;
        }
    } else if (type == 3) {
        if (fromMember) {
            s2i[2] = family;
            s2r[1] = g.spacing;
            std::array<double, 6> widths{};
            // The whole length goes into the first segment only when the column has at most two
            // supports and no second segment. Otherwise the stored division into segments is kept.
            if (SupportWidths(g, widths) <= 2 && s1r[1] <= 0.0)
                s1r[0] = g.spanLength;
        }
    } else {
        // Own structures keep their family in the project and return before WriteBack, so their
        // rows in the model file stay as they were.
        if (fromMember) {
            p.sectionFamily = family;
            p.previousSectionFamily = family;
        }
        return;
    }
    WriteBack(type);
}

int MallinLuonti::ImportCodeToParameter(int type, int code, int column)
{
    // The hundred of the code picks the base, and codes outside the listed ranges count from 200.
    // The number within the hundred is mapped and the base added again, so code 305 is looked up
    // as 5 and returned as 300 plus the result.
    int base = 200;
    if (code > 300 && code <= 399)
        base = 300;
    else if (code > 400 && code <= 499)
        base = 400;
    else if (code > 600 && code <= 699)
        base = 600;
    if (!project_)
        return code;
    int n = project_->MapProgramNumber(type, code - base, column);
    const CSVTiedosto& names = project_->automationNames;
    // With no name rows for this type and column, a mapped number 1 to 4 is replaced by an integer
    // of the third set. For type 2, number 3 picks slot 6, so code 303 mapped to 3 returns 300
    // plus that value. A slot of -1 leaves the number as mapped.
    if (names.GetRowCount(type * 100 + column + 300) <= 0 && names.GetRowCount(type * 10 + column) <= 0) {
        // This overwrites the generator's own reals and ints, so values changed there and not
        // written back are lost.
        LoadParameterSet(type);
        static const int slots[4][4] = {{0, 1, 3, -1}, {0, 2, 6, 7}, {0, 1, 3, 5}, {-1, -1, -1, -1}};
        if (type >= 1 && type <= 3 && n >= 1 && n <= 4) {
            const int k = slots[type - 1][n - 1];
            if (k >= 0)
                n = ints[2][static_cast<std::size_t>(k)];
        }
    }
    return base + n;
}
