#include "KuormaVektori.h"

#include "CallKeys.h"
#include "RowFilters.h"
#include "ValueRanges.h"
#include "TextParsing.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool isMemberEnd(double x2)
{
    return std::fabs(x2 - LoadEndAtMemberEnd) < 1e-9;
}

// Positions are kept with three decimals in files; a length that matches
// within half of that is the same length.
bool sameLength(double a, double b)
{
    return std::fabs(a - b) < 0.0005;
}

} // namespace

void LoadSignFactors::ShowZStoredSign()
{
    global[3] = global[6] = 1.0;
    local[3] = local[6] = 1.0;
}

double LoadSignFactors::Factor(int d) const
{
    if (d >= 0 && d <= 6)
        return global[static_cast<std::size_t>(d)];
    if (d < 0 && d >= -6)
        return local[static_cast<std::size_t>(-d)];
    return 1.0;
}

KuormaVektori::KuormaVektori(int capacity, int growthStep, int mode_)
    : Qelvektori(capacity, growthStep)
    , mode(mode_)
    , loadTypes(20, 20)
    , loadCases(20, 20)
    , combinations(20, 20, mode_ == 2 ? 2 : 1)
{
    SetColumns(1, 5, 5);
    realDecimals[LoadQ1] = 6;
    realDecimals[LoadQ2] = 6;
    loadTypes.SetColumns(1, 5, 10);
    loadCases.SetColumns(1, 5, 10);
}

int KuormaVektori::InsertPosition(const Qelalkio& row) const
{
    // The rows are kept in key order (every row comes in here, and the edits
    // in place keep the order), so the first greater key is found by
    // halving; a row read in order goes to the end at once.
    const std::array<int, 3> want = {row.ints[LoadCaseCol], row.ints[LoadKindCol], row.ints[LoadCopyGroupCol]};
    auto keyOf = [this](int r) {
        return std::array<int, 3>{GetInt(r, LoadCaseCol), GetInt(r, LoadKindCol), GetInt(r, LoadCopyGroupCol)};
    };
    if (rowCount == 0 || !(want < keyOf(rowCount - 1)))
        return rowCount;
    int lo = 0, hi = rowCount - 1;  // key(hi) > want
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (want < keyOf(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int KuormaVektori::Clear()
{
    currentLoadRow = -1;
    treeLock = 0;
    return Qelvektori::Clear();
}

int KuormaVektori::AddLoad(const std::string& name, int loadCase, int kind, int direction,
                           int location, int copyGroup, double q1, double q2, double x1,
                           double x2, double spare)
{
    if (loadCase < 0 || loadCase >= loadCases.rowCount)
        return LoadImportNoLoadCase;
    const char* texts[] = {name.c_str()};
    const int ints[] = {loadCase, kind, direction, location, copyGroup};
    const double reals[] = {q1, q2, x1, x2, spare};
    const int row = AddRow(texts, reals, ints);
    return row < 0 ? LoadImportTableRefused : row;
}

int KuormaVektori::AddLoadCase(const std::string& name, int durationClass, double psi0,
                               double psi1, double psi2, double movableUltimate,
                               double movableServiceability)
{
    const char* texts[] = {name.c_str()};
    const int ints[] = {durationClass, 0, 0, 0, 0};
    const double reals[] = {psi0, psi1, psi2, movableUltimate, movableServiceability,
                            0.0, 0.0, 0.0, 0.0, 0.0};
    return loadCases.AddRow(texts, reals, ints);
}

void KuormaVektori::SetLoadReals(int row, double q1, double q2, double x1, double x2, double spare)
{
    ++changes_;
    auto& reals = rows_[static_cast<std::size_t>(row)]->reals;
    reals[LoadQ1] = q1;
    reals[LoadQ2] = q2;
    reals[LoadX1] = x1;
    reals[LoadX2] = x2;
    reals[LoadSpare] = spare;
}

int KuormaVektori::CombinationFormula(int a, std::string* buffer, int n) const
{
    if (a < 0 || a >= combinations.CountCombinations(-1)) {
        if (n == 0 && buffer)
            buffer->clear();
        return 0;
    }
    std::string text;
    int terms = 0;
    for (int j = 0; j < loadCases.rowCount; ++j) {
        const double f = combinations.GetFactor(a, j);
        if (f == 0.0)
            continue;
        const char* caseName = loadCases.GetText(j, LoadCaseText::Name);
        const std::string name = caseName ? caseName : "";
        std::string term;
        if (text.empty())
            term = num::fixed(f, 2) + "*" + name;
        else if (f >= 0.0)
            term = " + " + num::fixed(f, 2) + "*" + name;
        else
            term = " - " + num::fixed(-f, 2) + "*" + name;
        ++terms;
        if (terms == n && buffer) {
            *buffer = term;
            return terms;
        }
        text += term;
    }
    if (n == 0 && buffer)
        *buffer = text;
    return terms;
}

int KuormaVektori::CountLoads(int a, int b) const
{
    int count = 0;
    for (int r = 0; r < rowCount; ++r)
        if ((a == -1 || GetInt(r, LoadCaseCol) == a) && (b == -1 || GetInt(r, LoadKindCol) == b))
            ++count;
    return count;
}

int KuormaVektori::FirstLoad(int a, int b) const
{
    for (int r = 0; r < rowCount; ++r)
        if (GetInt(r, LoadCaseCol) == a && (b == -1 || GetInt(r, LoadKindCol) == b))
            return r;
    return -1;
}

double KuormaVektori::MaxLoadValue(int a, int b, int c, double* minOut, double* maxOut) const
{
    double lo = 0.0, hi = 0.0;
    for (int r = 0; r < rowCount; ++r) {
        if (a != -1 && GetInt(r, LoadCaseCol) != a)
            continue;
        const int kind = GetInt(r, LoadKindCol);
        if (kind != b)
            continue;
        const int d = std::abs(GetInt(r, LoadDirectionCol));
        if ((c == 1 && d >= 4) || (c == 2 && d < 4))
            continue;
        const double q1 = GetReal(r, LoadQ1);
        lo = std::min(lo, q1);
        hi = std::max(hi, q1);
        if (kind > LoadPoint) {
            const double q2 = GetReal(r, LoadQ2);
            lo = std::min(lo, q2);
            hi = std::max(hi, q2);
        }
    }
    if (minOut)
        *minOut = lo;
    if (maxOut)
        *maxOut = hi;
    return std::max(std::fabs(lo), std::fabs(hi));
}

void KuormaVektori::DeleteCopyGroup(int a)
{
    rowfilter::deleteWithInt(*this, LoadCopyGroupCol, a);
}

void KuormaVektori::ResetCopyGroups()
{
    for (int r = 0; r < rowCount; ++r) {
        const int group = GetInt(r, LoadCopyGroupCol);
        if (group >= 1 && group <= 9) {
            ++changes_;
            Qelalkio* row = rows_[static_cast<std::size_t>(r)];
            row->ints[LoadCopyGroupCol] = 0;
            row->texts[LoadNameCol] = " ";
        }
    }
}

void KuormaVektori::CutAtEnd(double x, int keep, double memberLength)
{
    CutAt(x, keep, memberLength, true);
}

void KuormaVektori::CutAtStart(double x, int keep, double memberLength)
{
    CutAt(x, keep, memberLength, false);
}

void KuormaVektori::CutAt(double x, int keep, double memberLength, bool atEnd)
{
    // A point beyond the cut: after x when the end is cut, before it when
    // the start is.
    auto beyond = [&](double at) { return atEnd ? at > x : at < x; };
    bool protect = false;
    if (keep == 1)
        for (int r = 0; r < rowCount; ++r)
            if (GetInt(r, LoadKindCol) == LoadPoint && beyond(GetReal(r, LoadX1)))
                protect = true;
    for (int r = rowCount - 1; r >= 0; --r) {
        double q1 = GetReal(r, LoadQ1), q2 = GetReal(r, LoadQ2);
        double x1 = GetReal(r, LoadX1), x2 = GetReal(r, LoadX2);
        if (GetInt(r, LoadKindCol) == LoadPoint) {
            if (beyond(x1) && keep == 0)
                DeleteRow(r);
            continue;
        }
        if (isMemberEnd(x2)) {
            if (memberLength <= 0.0)
                continue;  // cannot tell where it ends: leave it whole
            x2 = memberLength;
        }
        if (x1 < 0.0 && x2 > 0.0)
            x1 = 0.0;
        if (protect)
            continue;
        if (atEnd) {
            if (x1 >= x) {
                DeleteRow(r);
            } else if (x2 > x) {
                q2 = q1 + (q2 - q1) * (x - x1) / (x2 - x1);
                SetLoadReals(r, q1, q2, x1, x, 0.0);
            }
        } else {
            if (x2 <= x) {
                DeleteRow(r);
            } else if (x1 < x) {
                q1 = q1 + (q2 - q1) * (x - x1) / (x2 - x1);
                SetLoadReals(r, q1, q2, x, x2, 0.0);
            }
        }
    }
}

void KuormaVektori::DeleteLoadCase(int a)
{
    for (int r = rowCount - 1; r >= 0; --r) {
        const int loadCase = GetInt(r, LoadCaseCol);
        if (loadCase == a)
            DeleteRow(r);
        else if (loadCase > a) {
            ++changes_;
            rows_[static_cast<std::size_t>(r)]->ints[LoadCaseCol] = loadCase - 1;
        }
    }
    combinations.RemoveLoadCase(a);
}

void KuormaVektori::DeleteLoadCases(const std::vector<bool>& doomed)
{
    // Case c becomes c less the doomed cases below it.
    std::vector<int> below(doomed.size() + 1, 0);
    for (std::size_t c = 0; c < doomed.size(); ++c)
        below[c + 1] = below[c] + (doomed[c] ? 1 : 0);
    auto isDoomed = [&](int c) { return c >= 0 && static_cast<std::size_t>(c) < doomed.size() && doomed[static_cast<std::size_t>(c)]; };
    auto lowered = [&](int c) {
        if (c <= 0)
            return c;
        return c - below[std::min(static_cast<std::size_t>(c), doomed.size())];
    };
    std::vector<bool> marked(static_cast<std::size_t>(rowCount), false);
    for (int r = 0; r < rowCount; ++r)
        marked[static_cast<std::size_t>(r)] = isDoomed(GetInt(r, LoadCaseCol));
    DeleteMarkedRows(marked);
    for (int r = 0; r < rowCount; ++r) {
        int& c = rows_[static_cast<std::size_t>(r)]->ints[LoadCaseCol];
        c = lowered(c);
    }
    combinations.RemoveLoadCases(doomed);
}

bool KuormaVektori::HasFullLengthLoads(double length) const
{
    for (int r = 0; r < rowCount; ++r) {
        if (GetInt(r, LoadKindCol) <= LoadPoint || GetReal(r, LoadX1) > 0.0)
            continue;
        const double x2 = GetReal(r, LoadX2);
        if (sameLength(x2, length) || isMemberEnd(x2))
            return true;
    }
    return false;
}

void KuormaVektori::ExtendFullLengthLoads(double length, double newLength)
{
    for (int r = 0; r < rowCount; ++r) {
        if (GetInt(r, LoadKindCol) <= LoadPoint || GetReal(r, LoadX1) > 0.0)
            continue;
        const double x2 = GetReal(r, LoadX2);
        if (sameLength(x2, length) || isMemberEnd(x2)) {
            auto& reals = rows_[static_cast<std::size_t>(r)]->reals;
            reals[LoadX2] = newLength;
            reals[LoadSpare] = 0.0;
        }
    }
}

int KuormaVektori::ResolveMemberEnds(double memberLength)
{
    int changed = 0;
    for (int r = 0; r < rowCount; ++r) {
        if (GetInt(r, LoadKindCol) <= LoadPoint || !isMemberEnd(GetReal(r, LoadX2)))
            continue;
        rows_[static_cast<std::size_t>(r)]->reals[LoadX2] = memberLength;
        ++changed;
    }
    return changed;
}

int KuormaVektori::CountLoadsWithoutCase() const
{
    int count = 0;
    for (int r = 0; r < rowCount; ++r) {
        const int loadCase = GetInt(r, LoadCaseCol);
        if (loadCase < 0 || loadCase >= loadCases.rowCount)
            ++count;
    }
    return count;
}

double KuormaVektori::LoadCaseCreepMultiplier(int a) const
{
    if (a < 0 || a >= loadCases.rowCount)
        return 1.0;
    return loadCases.GetReal(a, LoadCaseReal::Psi2);
}

bool KuormaVektori::HasGlobalXLoads() const
{
    for (int r = 0; r < rowCount; ++r)
        if (std::abs(GetInt(r, LoadDirectionCol)) == 1)
            return true;
    return false;
}

bool KuormaVektori::HasDirectionMinus2Loads(int a) const
{
    for (int r = 0; r < rowCount; ++r)
        if ((a < 0 || GetInt(r, LoadCaseCol) == a) && GetInt(r, LoadDirectionCol) == -2)
            return true;
    return false;
}

bool KuormaVektori::HasDirection3Or5Loads() const
{
    for (int r = 0; r < rowCount; ++r) {
        const int d = std::abs(GetInt(r, LoadDirectionCol));
        if (d == 3 || d == 5)
            return true;
    }
    return false;
}

bool KuormaVektori::HasProjectedLoads(int a) const
{
    int wanted = 0;
    if (a == 1)
        wanted = LocationProjectionX;
    else if (a == 2)
        wanted = LocationProjectionY;
    else
        return false;
    for (int r = 0; r < rowCount; ++r)
        if (GetInt(r, LoadLocationCol) == wanted)
            return true;
    return false;
}

double KuormaVektori::ShownValue(int row, int column, const LoadSignFactors& signs) const
{
    const double value = GetReal(row, column);
    if (column != LoadQ1 && column != LoadQ2)
        return value;
    return signs.Shown(GetInt(row, LoadDirectionCol), value);
}

void LegacyLoadImportState::SetSpans(const std::vector<double>& spans)
{
    supportPositions.assign(1, 0.0);
    double x = 0.0;
    for (double s : spans) {
        x += s;
        supportPositions.push_back(x);
    }
}

int ImportLegacyLoadLine(KuormaVektori& loads, int key, const std::string& line,
                         const LegacyLoadImportState& state, std::string* message)
{
    auto refuse = [message](int code, const std::string& why) {
        if (message)
            *message = why;
        return code;
    };
    int kind = 0, loadCase = 0;
    bool moment = false;
    if (key >= 201 && key <= 299) {
        kind = LoadPoint;
        loadCase = key - 201;
    } else if (key >= 601 && key <= 699) {
        kind = LoadPoint;
        loadCase = key - 601;
        moment = true;
    } else if (key >= 301 && key <= 399) {
        kind = LoadLine;
        loadCase = key - 301;
    } else if (key >= 401 && key <= 499) {
        kind = LoadArea;
        loadCase = key - 401;
    } else {
        return refuse(LoadImportNotALoadKey, "key " + std::to_string(key) + " is not a load key");
    }

    // The point form and the line/area form.
    const std::vector<std::string> field = SplitPlain(';', line);
    const int fields = static_cast<int>(field.size());
    const bool point = kind == LoadPoint;
    if (point ? fields < 4 || fields > 7 : fields < 7 || fields > 9)
        return refuse(LoadImportBadLine,
                      "it has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
                          (point ? "; a point line takes 4 to 7 fields (name;direction;x;value[;note[;not "
                                   "read[;copy group]]])"
                                 : "; a line or area line takes 7 to 9 fields "
                                   "(name;direction;location;x1;x2;q1;q2[;note[;copy group]])"));

    // A load of a case that does not exist would be analysed in no case, or
    // in a case of another duration and other factors.
    if (loadCase >= loads.loadCases.rowCount)
        return refuse(LoadImportNoLoadCase, "load case " + std::to_string(loadCase + 1) +
                                                " does not exist (there are " +
                                                std::to_string(loads.loadCases.rowCount) + " load cases)");

    // Each field is taken as it stands or the line is refused: nothing is
    // moved onto the member, cut or left out.
    std::string why;
    auto number = [&](int k, const char* what, const callkeys::Range& range, bool whole, const char* unit,
                      double& out) {
        const std::string& text = field[static_cast<std::size_t>(k - 1)];
        const std::string problem = callkeys::NumberProblem(text, range, whole, out);
        if (problem.empty())
            return true;
        why = callkeys::FieldRefusal(k, what, text, problem, callkeys::RangeText(range, whole, unit));
        return false;
    };
    if (TrimView(field[0]).empty())
        return refuse(LoadImportBadLine, callkeys::FieldRefusal(1, "the name", field[0], "is empty", "a text"));
    const double huge = RealFieldLimit;
    double direction = 0.0;
    if (!number(2, "the direction", {-6.0, 6.0, false}, true, "", direction))
        return refuse(LoadImportBadValue, why);
    if (direction == 0.0)
        return refuse(LoadImportBadValue, callkeys::FieldRefusal(2, "the direction", field[1], "is no direction code",
                                                                 "1 to 6 (the global axes) or -1 to -6 (the "
                                                                 "member's own axes)"));
    const double sign = (std::fabs(direction) == 1.0 || std::fabs(direction) == 4.0) ? 1.0 : -1.0;

    // Positions: on the member, or the code of a support position.
    const int supports = std::min(static_cast<int>(state.supportPositions.size()), 9);
    const double length = state.memberLength > 0.0 ? state.memberLength : huge;
    auto position = [&](int k, const char* what, bool endMarker, double& out) {
        const std::string& text = field[static_cast<std::size_t>(k - 1)];
        double p = 0.0;
        std::string problem = callkeys::ReadNumber(text, p);
        if (problem.empty()) {
            if (endMarker && isMemberEnd(p)) {
                out = p;
                return true;
            }
            if (p > -110.0 && p < -100.0) {
                const int m = static_cast<int>(std::floor(std::fabs(p) - 100.0));
                if (m >= 1 && m <= supports) {
                    out = state.supportPositions[static_cast<std::size_t>(m - 1)];
                    return true;
                }
                problem = supports == 0 ? "is a support position but no supports are known"
                                        : "names support " + std::to_string(m) + ", which the member does not have";
            } else {
                problem = callkeys::RangeProblem(p, {0.0, length, false}, false);
                if (problem.empty()) {
                    out = p;
                    return true;
                }
            }
        }
        std::string takes = callkeys::RangeText({0.0, length, false}, false, "mm");
        if (supports > 0)
            takes += ", or -" + std::to_string(100 + 1) + " to -" + std::to_string(100 + supports) +
                     " for support 1 to " + std::to_string(supports);
        if (endMarker)
            takes += ", or -1 for the member's end";
        why = callkeys::FieldRefusal(k, what, text, problem, takes);
        return false;
    };

    int location = moment ? LocationLegacyMoment : LocationLegacyPoint;
    double q1 = 0.0, q2 = 0.0, x1 = 0.0, x2 = 0.0, spare = PlyNoteShared, copyGroup = 0.0, unused = 0.0;
    const callkeys::Range note{PlyNoteNone, PlyNoteLastPly, false}, copies{0.0, 9.0, false};
    if (point) {
        const double limit = state.pointLimit;
        if (!position(3, "x", false, x1) ||
            !number(4, moment ? "the moment" : "the force", {-limit, limit, false}, false, moment ? "kNm" : "kN", q1) ||
            (fields >= 5 && !number(5, "the note", note, true, "", spare)) ||
            (fields >= 6 && !number(6, "not read", {-huge, huge, false}, false, "", unused)) ||
            (fields == 7 && !number(7, "the copy group", copies, true, "", copyGroup)))
            return refuse(LoadImportBadValue, why);
        if (state.mirror > 0)
            x1 = state.spanLength - x1;
        q1 *= 1000.0 * sign;
        q2 = q1;
        x2 = x1;
    } else {
        const double limit = valuerange::SpreadLoadLimit;
        const char* unit = kind == LoadArea ? "kN/m2" : "kN/m";
        double where = 0.0, a = 0.0, b = 0.0;
        if (!number(3, "the location", {0.0, 3.0, false}, true, "", where) || !position(4, "x1", false, a) ||
            !position(5, "x2", true, b) || !number(6, "q1", {-limit, limit, false}, false, unit, q1) ||
            !number(7, "q2", {-limit, limit, false}, false, unit, q2) ||
            (fields >= 8 && !number(8, "the note", note, true, "", spare)) ||
            (fields == 9 && !number(9, "the copy group", copies, true, "", copyGroup)))
            return refuse(LoadImportBadValue, why);
        location = static_cast<int>(where);
        // Ends given the other way round keep each value at its own end, as
        // the load dialog takes them.
        const double end = isMemberEnd(b) ? (state.memberLength > 0.0 ? state.memberLength : huge) : b;
        if (std::fabs(end - a) < valuerange::ShortestSpreadLoad)
            return refuse(LoadImportBadValue, "its ends x1 " + callkeys::Quoted(field[3]) + " and x2 " +
                                                  callkeys::Quoted(field[4]) + " lie less than " +
                                                  num::fixed(valuerange::ShortestSpreadLoad, 0) +
                                                  " mm apart; a line or area load runs at least that far");
        if (end < a) {
            std::swap(a, b);
            std::swap(q1, q2);
        }
        if (state.mirror > 0) {
            if (isMemberEnd(b))
                b = state.spanLength;  // the end marker mirrors onto the start
            x1 = state.spanLength - b;
            x2 = state.spanLength - a;
            std::swap(q1, q2);
        } else {
            x1 = a;
            x2 = b;
        }
        const double scale = kind == LoadArea ? 0.001 : 1.0;
        q1 *= scale * sign;
        q2 *= scale * sign;
    }

    // The row takes the values as given, as the load dialog stores them.
    const std::string name = field[0];
    const char* rowTexts[] = {name.c_str()};
    const int rowInts[] = {loadCase, kind, static_cast<int>(direction), location, static_cast<int>(copyGroup)};
    const double rowReals[] = {q1, q2, x1, x2, spare};
    const int row = loads.AddRow(rowTexts, rowReals, rowInts);
    if (row < 0)
        return refuse(LoadImportTableRefused, "the load table takes no row");
    return row;
}

RowCheck KuormaVektori::CheckRow(const Qelalkio& row, int number, int loadCaseCount)
{
    const std::string what = "Load " + std::to_string(number);
    const RowCheck codes[] = {
        RowCode(what, "kind", RowInt(row, LoadKindCol), {LoadPoint, LoadLine, LoadArea},
                "1 a point load, 2 a line load, 3 an area load"),
        RowCode(what, "direction code", RowInt(row, LoadDirectionCol), {1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6},
                "1 to 6 in the global axes, -1 to -6 in the member's own axes"),
        RowCode(what, "location mode", RowInt(row, LoadLocationCol),
                {LocationLegacyPoint, LocationAlongMember, LocationProjectionX, LocationProjectionY,
                 LocationLegacyMoment, LocationTransversePoint},
                "1 along the member, 2 along its horizontal projection, 3 along its vertical projection, 11 a point "
                "load across the member over the spacing, 0 and 10 the point loads and moments of earlier versions"),
        RowCode(what, "copy group", RowInt(row, LoadCopyGroupCol), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                "0 a load of the user's, 1 to 9 the loads a quick structure makes"),
        RowCode(what, "ply note", RowReal(row, LoadSpare), {PlyNoteNone, PlyNoteShared, PlyNoteFirstPly, PlyNoteLastPly},
                "0 none, 1 shared among the plies, 2 on the first ply, 3 on the last"),
    };
    for (const RowCheck& code : codes)
        if (!code.Usable())
            return code;
    const int loadCase = RowInt(row, LoadCaseCol);
    if (loadCase < 0 || loadCase >= loadCaseCount) {
        // Load cases are counted from 1 where the user sees them.
        return RowCheck::Refused(RowUnknownLoadCase, what + " belongs to load case " +
                                                         std::to_string(static_cast<long long>(loadCase) + 1) +
                                                         ", which does not exist (the project has " +
                                                         std::to_string(loadCaseCount) + " load cases).");
    }
    return {};
}
