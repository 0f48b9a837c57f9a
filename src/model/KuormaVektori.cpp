#include "KuormaVektori.h"

#include "RowFilters.h"
#include "TextParsing.h"
#include "numbers.h"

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

// The value as it reads back from its "%.*f" text.
double roundedAs(double value, int decimals)
{
    double r = 0.0;
    return num::parseDouble(num::fixed(value, decimals), r) ? r : value;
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

namespace {

int refuse(int code, const std::string& why, int key, const std::string& line, std::string* message)
{
    if (message)
        *message = "load line of key " + std::to_string(key) + " refused: " + why + ": " + line;
    return code;
}

} // namespace

int ImportLegacyLoadLine(KuormaVektori& loads, int key, const std::string& line,
                         const LegacyLoadImportState& state, std::string* message)
{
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
        return refuse(LoadImportNotALoadKey, "not a load key", key, line, message);
    }

    // Field orders by field count: the point form and the line/area form.
    const int fields = CountFields(';', line);
    std::vector<int> order;
    if (kind == LoadPoint && fields >= 4 && fields <= 7)
        order = {fields, FieldText, FieldInt, FieldReal, FieldReal};
    else if (kind != LoadPoint && fields >= 7 && fields <= 9)
        order = {fields, FieldText, FieldInt, FieldInt, FieldReal, FieldReal, FieldReal, FieldReal};
    else
        return refuse(LoadImportBadLine, std::to_string(fields) + " fields", key, line, message);
    while (static_cast<int>(order.size()) < fields + 1)
        order.push_back(FieldReal);
    std::vector<std::string> texts;
    std::vector<double> reals;
    std::vector<int> ints;
    if (SplitFields(';', line, order.data(), &texts, &reals, &ints, 0) != 0)
        return refuse(LoadImportBadLine, "a field does not parse", key, line, message);

    // A load of a case that does not exist would be analysed in no case, or
    // in a case of another duration and other factors.
    if (loadCase >= loads.loadCases.rowCount)
        return refuse(LoadImportNoLoadCase,
                      "load case " + std::to_string(loadCase + 1) + " does not exist (there are "
                          + std::to_string(loads.loadCases.rowCount) + " load cases)",
                      key, line, message);

    const int direction = ints[0];
    if (direction == 0 || std::abs(direction) > 6)
        return refuse(LoadImportBadValue, "direction code " + std::to_string(direction), key, line,
                      message);
    const double sign = (std::abs(direction) == 1 || std::abs(direction) == 4) ? 1.0 : -1.0;

    // Coded support positions are resolved before any mirroring, so that a
    // mirrored line lands on the support it names.
    const int supports = static_cast<int>(state.supportPositions.size());
    bool badPosition = false;
    auto place = [&](double p) {
        if (p > -110.0 && p < -100.0) {
            if (supports == 0) {
                badPosition = true;
                return p;
            }
            int m = static_cast<int>(std::floor(std::fabs(p) - 100.0));
            m = std::max(1, std::min(m, supports));
            return state.supportPositions[static_cast<std::size_t>(m - 1)];
        }
        return p;
    };

    int location = moment ? LocationLegacyMoment : LocationLegacyPoint;
    double q1 = 0.0, q2 = 0.0, x1 = 0.0, x2 = 0.0, spare = 1.0, copyGroup = 0.0;
    if (kind == LoadPoint) {
        x1 = place(reals[0]);
        q1 = reals[1];
        if (fields >= 5)
            spare = reals[2];
        if (fields == 7)
            copyGroup = reals[4];
        if (state.mirror > 0)
            x1 = state.spanLength - x1;
        q1 *= 1000.0 * sign;
        q2 = q1;
        if (x1 < 0.0)
            x1 = 0.0;
        x2 = x1;
    } else {
        location = ints[1];
        double a = place(reals[0]);
        double b = place(reals[1]);
        q1 = reals[2];
        q2 = reals[3];
        if (fields >= 8)
            spare = reals[4];
        if (fields == 9)
            copyGroup = reals[5];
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
    if (badPosition)
        return refuse(LoadImportBadValue, "a support position but no supports are known", key,
                      line, message);
    if (state.memberLength > 0.0) {
        const double limit = std::floor(state.memberLength);
        x1 = std::min(x1, limit);
        x2 = std::min(x2, limit);
    }

    // The row takes the values as they read back from the load line's text
    // form: forces and moments to 0.1 N, distributed loads to 1e-6, positions
    // to 0.1 mm.
    const int valueDecimals = kind == LoadPoint ? 1 : 6;
    const std::string name = texts[0];
    const char* rowTexts[] = {name.c_str()};
    const int rowInts[] = {loadCase, kind, direction, location,
                           static_cast<int>(std::floor(roundedAs(copyGroup, 0)))};
    const double rowReals[] = {roundedAs(q1, valueDecimals), roundedAs(q2, valueDecimals),
                               roundedAs(x1, 1), roundedAs(x2, 1), roundedAs(spare, 0)};
    const int row = loads.AddRow(rowTexts, rowReals, rowInts);
    if (row < 0)
        return refuse(LoadImportTableRefused, "the load table takes no row", key, line, message);
    return row;
}

RowCheck KuormaVektori::CheckRow(const Qelalkio& row, int number, int loadCaseCount)
{
    const std::string what = "Load " + std::to_string(number);
    const int kind = RowInt(row, LoadKindCol);
    if (kind != LoadPoint && kind != LoadLine && kind != LoadArea)
        return RowCheck::Refused(RowUnknownKind, what + " is of kind " + std::to_string(kind) +
                                                     ", which does not exist (1 point load, 2 line load, "
                                                     "3 area load).");
    const int direction = RowInt(row, LoadDirectionCol);
    if (direction == 0 || direction < -6 || direction > 6)
        return RowCheck::Refused(RowUnknownDirection,
                                 what + " has the direction code " + std::to_string(direction) +
                                     ", which does not exist (1 to 6 in the global axes, -1 to -6 in the "
                                     "member's own axes).");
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
