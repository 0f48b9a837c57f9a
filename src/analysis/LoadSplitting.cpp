// Load splitting by span and the span-pattern combinations.
#include "LoadSplitting.h"

#include "QELPUU_data.h"
#include "SelfWeightLine.h"
#include "SectionServices.h"
#include "numbers.h"
#include "ValueRanges.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr double SupportTolerance = valuerange::SamePosition;
constexpr std::size_t MaxPartCaseName = 255;
constexpr std::size_t MaxLoadName = 79;

struct Span {
    double x1, x2;
};

// Span i (1..n) as SpanEnds gives it, from one list of span points.
std::vector<Span> SpansOf(const RakenneVektori& geometry, int n)
{
    const std::vector<double> points = geometry.SpanPoints();
    std::vector<Span> spans(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        Span& s = spans[static_cast<std::size_t>(i - 1)];
        if (i < static_cast<int>(points.size())) {
            s.x1 = points[static_cast<std::size_t>(i - 1)];
            s.x2 = points[static_cast<std::size_t>(i)];
        } else {
            s.x1 = 0.0;
            s.x2 = geometry.spanLength;
        }
    }
    return spans;
}

std::string Cut(const std::string& text, std::size_t length)
{
    return text.size() > length ? text.substr(0, length) : text;
}

std::string LoadLabel(const KuormaVektori& loads, int row)
{
    const char* name = loads.GetText(row, LoadNameCol);
    return "Load " + std::to_string(row + 1) + " (" + (name ? Cut(name, MaxLoadName) : std::string()) + ")";
}

// Name of part k (0-based) of a case split into v parts over n spans.
} // namespace

std::string PartCaseName(const QELPUU_data& project, const std::string& caseName, int k, int v, int n,
                         bool upliftFlag, bool overhangStart, bool overhangEnd)
{
    const KieliSanasto& voc = project.vocabulary;
    if (v == 1)
        return Cut(caseName, MaxPartCaseName);
    std::string name;
    if (v == 2) {
        name = caseName;
        if (upliftFlag)
            name += " " + voc.GetPrintText(191, k == 0 ? 3 : 2);
        return Cut(name, MaxPartCaseName);
    }
    const int s = k < n ? k : k - n;
    std::string label;
    if (overhangStart && s == 0)
        label = voc.GetPrintText(191, 4);
    else if (overhangEnd && s == n - 1)
        label = voc.GetPrintText(191, 5);
    else if (overhangStart)
        label = voc.GetPrintText(191, 1) + " " + std::to_string(s);
    else
        label = voc.GetPrintText(191, 1) + " " + std::to_string(s + 1);
    name = caseName + ", " + label;
    if (upliftFlag)
        name += " " + voc.GetPrintText(191, k < n ? 3 : 2);
    return Cut(name, MaxPartCaseName);
}

namespace {

// Movable share [%] of a load-case row for design type t.
double MovableShare(const Qelvektori& cases, int row, int t)
{
    if (row < 0 || row >= cases.rowCount)
        return 0.0;
    if (t == DesignUltimate)
        return cases.GetReal(row, LoadCaseReal::MovableUltimate);
    if (t == DesignServiceability)
        return cases.GetReal(row, LoadCaseReal::MovableServiceability);
    return 0.0;
}

struct CombinationKey {
    int index = 0;
    int type = 0;
    int group = 0;
    std::size_t first = 0;  // its factor rows in the list of all
    std::size_t count = 0;
};

// Some combination without factor rows, in one pass over the table.
bool HasEmptyCombination(const KuormaYhdVektori& combinations)
{
    bool open = false;  // a header seen without factor rows yet
    for (int r = 0; r < combinations.rowCount; ++r) {
        if (combinations.IsHeader(r)) {
            if (open)
                return true;
            open = true;
        } else {
            open = false;
        }
    }
    return open;
}

// The cells of a table, texts, integers and reals, in row order.
struct TableCells {
    int rows = -1;
    std::vector<std::optional<std::string>> texts;
    std::vector<int> ints;
    std::vector<double> reals;
};

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

void CopyCells(const Qelvektori& table, TableCells& cells)
{
    cells.rows = table.rowCount;
    cells.texts.clear();
    cells.ints.clear();
    cells.reals.clear();
    for (int r = 0; r < table.rowCount; ++r) {
        const Qelalkio& row = *table.Row(r);
        cells.texts.insert(cells.texts.end(), row.texts.begin(), row.texts.end());
        cells.ints.insert(cells.ints.end(), row.ints.begin(), row.ints.end());
        cells.reals.insert(cells.reals.end(), row.reals.begin(), row.reals.end());
    }
}

// True when the table holds exactly the cells (reals to the bit).
bool HoldsCells(const Qelvektori& table, const TableCells& cells)
{
    const std::size_t rows = static_cast<std::size_t>(table.rowCount);
    const std::size_t nt = static_cast<std::size_t>(table.TextCount());
    const std::size_t ni = static_cast<std::size_t>(table.IntCount());
    const std::size_t nr = static_cast<std::size_t>(table.RealCount());
    if (table.rowCount != cells.rows || cells.texts.size() != rows * nt || cells.ints.size() != rows * ni ||
        cells.reals.size() != rows * nr)
        return false;
    const std::optional<std::string>* texts = cells.texts.data();
    const int* ints = cells.ints.data();
    const double* reals = cells.reals.data();
    for (int r = 0; r < table.rowCount; ++r) {
        const Qelalkio& row = *table.Row(r);
        if (row.ints.size() != ni || row.reals.size() != nr || row.texts.size() != nt)
            return false;
        for (std::size_t k = 0; k < ni; ++k)
            if (row.ints[k] != ints[k])
                return false;
        for (std::size_t k = 0; k < nr; ++k)
            if (std::bit_cast<std::uint64_t>(row.reals[k]) != std::bit_cast<std::uint64_t>(reals[k]))
                return false;
        for (std::size_t k = 0; k < nt; ++k) {
            const auto& a = row.texts[k];
            const auto& b = texts[k];
            if (a.has_value() != b.has_value())
                return false;
            if (!a)
                continue;
            const std::size_t length = a->size();
            if (b->size() != length)
                return false;
            const char* pa = a->data();
            const char* pb = b->data();
            for (std::size_t c = 0; c < length; ++c)
                if (pa[c] != pb[c])
                    return false;
        }
        texts += nt;
        ints += ni;
        reals += nr;
    }
    return true;
}

// Everything the working combinations are made from, other than the
// member: the project's load cases and combinations (every integer and
// real, texts are not read), the design situation, the span count, and
// which part cases carry no load. Two splits with equal inputs make the
// same combinations.
struct CombinationInputs {
    std::vector<int> ints;
    std::vector<double> reals;

    void Read(const QELPUU_data& project, int n, const std::vector<bool>& emptyParts)
    {
        ints.clear();
        reals.clear();
        ints.push_back(project.designSituation);
        ints.push_back(n);
        auto add = [this](const Qelvektori& table) {
            ints.push_back(table.rowCount);
            ints.push_back(table.IntCount());
            ints.push_back(table.RealCount());
            for (int r = 0; r < table.rowCount; ++r) {
                const Qelalkio& row = *table.Row(r);
                ints.insert(ints.end(), row.ints.begin(), row.ints.end());
                reals.insert(reals.end(), row.reals.begin(), row.reals.end());
            }
        };
        add(project.projectLoads.loadCases);
        add(project.projectLoads.combinations);
        ints.push_back(static_cast<int>(emptyParts.size()));
        for (bool e : emptyParts)
            ints.push_back(e ? 1 : 0);
    }

    bool operator==(const CombinationInputs& other) const
    {
        return ints == other.ints && SameBits(reals, other.reals);
    }
};

// The working combinations the last split on this thread made, with what
// they were made from. A search reruns the split with only the member
// changed: the combinations are then the same, and the table still holds
// them unless someone changed it since.
struct KeptCombinations {
    bool valid = false;
    CombinationInputs inputs;
    TableCells table;
};

thread_local KeptCombinations keptCombinations;
thread_local CombinationInputs currentInputs;
thread_local bool combinationReuse = true;
thread_local int combinationReuseCount = 0;

// Lowers the load case of every load by the number of doomed cases below
// it, as KuormaVektori::DeleteLoadCases does for the loads (which no
// doomed case has here), leaving the combinations alone.
void LowerLoadCases(KuormaVektori& loads, const std::vector<bool>& doomed)
{
    std::vector<int> below(doomed.size() + 1, 0);
    for (std::size_t c = 0; c < doomed.size(); ++c)
        below[c + 1] = below[c] + (doomed[c] ? 1 : 0);
    std::vector<int> ints(static_cast<std::size_t>(loads.IntCount()), 0);
    for (int r = 0; r < loads.rowCount; ++r) {
        const int c = loads.GetInt(r, LoadCaseCol);
        if (c <= 0)
            continue;
        const int lowered = c - below[std::min(static_cast<std::size_t>(c), doomed.size())];
        if (lowered == c)
            continue;
        for (std::size_t k = 0; k < ints.size(); ++k)
            ints[k] = loads.GetInt(r, static_cast<int>(k));
        ints[static_cast<std::size_t>(LoadCaseCol)] = lowered;
        loads.SetRow(r, nullptr, nullptr, ints);
    }
}

} // namespace

bool SetCombinationReuse(bool on)
{
    const bool was = combinationReuse;
    combinationReuse = on;
    if (!on)
        keptCombinations.valid = false;
    return was;
}

int CombinationReuseCount()
{
    return combinationReuseCount;
}

bool IsLiftingLoad(int direction, double q1, double pitch)
{
    if (direction == -2 && q1 > 0.0)
        return true;
    if (direction == 2 && q1 > 0.0 && pitch < 90.0)
        return true;
    return direction == 1 && q1 < 0.0 && pitch > 0.0;
}

int SpanPatternCount(int n)
{
    if (n <= 1)
        return 2;
    if (n == 2)
        return 4;
    if (n == 3)
        return 10;
    if (n == 4)
        return 14;
    return 24;
}

void SpanPatternMask(int pattern, int n, double* mask)
{
    struct Rule {
        int period;
        int a, b;       // places of the cycle (0 = unused)
        double value;   // value at those places, the opposite elsewhere
    };
    static const Rule rules[25] = {
        {0, 0, 0, 1.0},  // unused
        {0, 0, 0, 1.0}, {0, 0, 0, 0.0},
        {2, 1, 0, 1.0}, {2, 2, 0, 1.0},
        {3, 1, 0, 1.0}, {3, 2, 0, 1.0}, {3, 3, 0, 1.0},
        {3, 1, 0, 0.0}, {3, 2, 0, 0.0}, {3, 3, 0, 0.0},
        {4, 1, 2, 1.0}, {4, 2, 3, 1.0}, {4, 3, 4, 1.0}, {4, 4, 1, 1.0},
        {5, 1, 3, 1.0}, {5, 2, 4, 1.0}, {5, 3, 5, 1.0}, {5, 4, 1, 1.0}, {5, 5, 2, 1.0},
        {5, 1, 3, 0.0}, {5, 2, 4, 0.0}, {5, 3, 5, 0.0}, {5, 4, 1, 0.0}, {5, 5, 2, 0.0},
    };
    const Rule& rule = rules[pattern >= 1 && pattern <= 24 ? pattern : 1];
    for (int span = 1; span <= n; ++span) {
        double v = rule.value;
        if (rule.period > 0) {
            const int c = (span - 1) % rule.period + 1;
            if (c != rule.a && c != rule.b)
                v = 1.0 - rule.value;
        }
        mask[span - 1] = v;
    }
}

namespace {

// ExpandCombinationPatternsIn; with a case map (its size the number of
// part cases), part case j is written as case caseMap[j], and left out
// when that is negative: the factor rows are then those the part cases
// left after the cases without loads went would have. headers, when
// given, is the number of combinations the target holds, kept up to date
// here for the next call (null: they are counted). With a plan the rows
// are appended to it instead of the target's table; false (and nothing
// planned) for a combination of design type 0, which only the table
// takes as it always has.
// A row of the working combination table as the expansion makes it.
struct PlannedRow {
    int index;
    int type;  // 0 for a factor row
    int groupOrCase;
    double factor;
};

bool ExpandPatterns(QELPUU_data& project, KuormaVektori& target, int combination, const std::vector<int>& firstPart,
                    const std::vector<int>& partCount, int n, const std::vector<int>* caseMap,
                    int* headers = nullptr, std::vector<PlannedRow>* plan = nullptr)
{
    const KuormaYhdVektori& source = project.projectLoads.combinations;
    const Qelvektori& projectCases = project.projectLoads.loadCases;
    const int header = source.HeaderRow(combination);
    if (header < 0)
        return true;
    if (n < 1)
        n = 1;
    const int nw = target.loadCases.rowCount;
    std::vector<double> factors(static_cast<std::size_t>(nw), 0.0);
    std::vector<double> mask(static_cast<std::size_t>(n), 1.0);
    int t = source.GetInt(header, CombinationInt::DesignType);
    if (t > 10)
        t -= 10;
    if (plan && t == 0)
        return false;
    bool patterned = false;
    const int caseCount = projectCases.rowCount;
    for (int r = header + 1;
         r < source.rowCount && !source.IsHeader(r) && source.GetInt(r, CombinationInt::Index) == combination;
         ++r) {
        const int e = source.GetInt(r, CombinationInt::LoadCase);
        double f = source.GetReal(r, CombinationReal::Factor);
        const int selector = static_cast<int>(source.GetReal(r, CombinationReal::PsiSelector));
        const bool validCase = e >= 0 && e < caseCount;
        const double psi = (selector >= 1 && selector <= 3 && validCase)
                               ? projectCases.GetReal(e, LoadCaseReal::Psi0 + selector - 1)
                               : 0.0;
        const double share = MovableShare(projectCases, e, t);
        if (psi != 0.0)
            f *= psi;
        else if (selector >= 1 && selector <= 3)
            f = 0.0;
        if (!validCase || e >= static_cast<int>(firstPart.size()) || e >= static_cast<int>(partCount.size()))
            continue;
        const int first = firstPart[static_cast<std::size_t>(e)];
        const int count = partCount[static_cast<std::size_t>(e)];
        for (int w = first; w < first + count; ++w)
            if (w >= 0 && w < nw)
                factors[static_cast<std::size_t>(w)] = f;
        if (share > 0.0 && count > 1)
            patterned = true;
    }
    const int patterns = patterned ? SpanPatternCount(n) : 1;
    KuormaYhdVektori& out = target.combinations;
    const int base = headers ? *headers : out.CountCombinations(-1);
    // The part cases that take part, with what the patterns need of them,
    // read once for all patterns.
    struct Part {
        int j;
        double f, share;
        int m;
    };
    std::vector<Part> parts;
    for (int j = 0; j < nw; ++j) {
        const double f = factors[static_cast<std::size_t>(j)];
        const int written = caseMap ? (*caseMap)[static_cast<std::size_t>(j)] : j;
        if (f != 0.0 && written >= 0)
            parts.push_back(
                {written, f, MovableShare(target.loadCases, j, t), target.loadCases.GetInt(j, LoadCaseInt::Part) - 1});
    }
    // Rows as AddCombination and AddFactor make them (they sort after every
    // row there is), with the name made once per combination.
    std::string name;
    const char* texts[] = {nullptr};
    int ints[3] = {0, 0, 0};
    double reals[2] = {0.0, 0.0};
    for (int p = 1; p <= patterns; ++p) {
        SpanPatternMask(p, n, mask.data());
        const int index = base + p - 1;
        if (!plan)
            name = "LC" + std::to_string(index + 1);
        texts[CombinationText::Name] = name.c_str();
        ints[CombinationInt::Index] = index;
        ints[CombinationInt::DesignType] = t;
        ints[CombinationInt::Group] = combination;
        reals[CombinationReal::Factor] = 0.0;
        // A design type of 0 is refused as it always was.
        int headerRow = -1;
        if (plan) {
            plan->push_back({index, t, combination, 0.0});
            headerRow = 0;
        } else {
            headerRow = t == 0 ? out.AddCombination(index, t, combination) : out.AddRow(texts, reals, ints);
        }
        if (headers && headerRow >= 0)
            ++*headers;
        ints[CombinationInt::DesignType] = 0;
        for (const Part& part : parts) {
            const double f = part.f, share = part.share;
            const int m = part.m;
            double g = (100.0 - share) * f * 0.01;
            if (share > 0.0 && m >= 0 && m < n)
                g += mask[static_cast<std::size_t>(m)] * share * f * 0.01;
            else if (share > 0.0 && m >= n && m < 2 * n)
                g += std::fabs(1.0 - mask[static_cast<std::size_t>(m - n)]) * share * f * 0.01;
            if (std::fabs(g) > 0.001) {
                if (plan) {
                    plan->push_back({index, 0, part.j, g});
                    continue;
                }
                ints[CombinationInt::LoadCase] = part.j;
                reals[CombinationReal::Factor] = g;
                out.AddRow(texts, reals, ints);
            }
        }
    }
    return true;
}

} // namespace

void ExpandCombinationPatterns(QELPUU_data& project, int combination, const std::vector<int>& firstPart,
                               const std::vector<int>& partCount, int n)
{
    ExpandPatterns(project, project.workingLoads, combination, firstPart, partCount, n, nullptr);
}

void ExpandCombinationPatternsIn(QELPUU_data& project, KuormaVektori& target, int combination,
                                 const std::vector<int>& firstPart, const std::vector<int>& partCount,
                                 int n)
{
    ExpandPatterns(project, target, combination, firstPart, partCount, n, nullptr);
}

namespace {

// The group of each project combination as GetGroup gives it (that of its
// first header; -1 stands for the first header of all), read in one pass.
class SourceGroups {
public:
    explicit SourceGroups(const KuormaYhdVektori& source)
    {
        bool anyHeader = false;
        for (int r = 0; r < source.rowCount; ++r)
            if (source.IsHeader(r)) {
                const int group = source.GetInt(r, CombinationInt::Group);
                groupOf_.emplace(source.GetInt(r, CombinationInt::Index), group);
                if (!anyHeader)
                    firstGroup_ = group;
                anyHeader = true;
            }
    }
    int operator()(int a) const
    {
        if (a == -1)
            return firstGroup_;
        const auto it = groupOf_.find(a);
        return it == groupOf_.end() ? 0 : it->second;
    }

private:
    std::map<int, int> groupOf_;
    int firstGroup_ = 0;
};

// Of equal combinations (same design type, source group and factor rows
// within 0.01) the first stays and the later ones go: true for those.
// factors holds the factor rows of all keys.
std::vector<bool> RepeatedCombinations(const std::vector<CombinationKey>& keys,
                                       const std::vector<std::pair<int, double>>& factors)
{
    auto same = [&factors](const CombinationKey& a, const CombinationKey& b) {
        if (a.type != b.type || a.group != b.group || a.count != b.count)
            return false;
        for (std::size_t i = 0; i < a.count; ++i) {
            const auto& fa = factors[a.first + i];
            const auto& fb = factors[b.first + i];
            if (fa.first != fb.first || std::fabs(fa.second - fb.second) > 0.01)
                return false;
        }
        return true;
    };
    // Only keys of the same type, group and factor count can be equal, so
    // each is compared within its bucket only, in table order.
    std::map<std::tuple<int, int, std::size_t>, std::vector<std::size_t>> buckets;
    for (std::size_t k = 0; k < keys.size(); ++k)
        buckets[{keys[k].type, keys[k].group, keys[k].count}].push_back(k);
    std::vector<bool> gone(keys.size(), false);
    for (const auto& [bucketKey, members] : buckets)
        for (std::size_t a = 0; a < members.size(); ++a) {
            if (gone[members[a]])
                continue;
            for (std::size_t b = a + 1; b < members.size(); ++b)
                if (!gone[members[b]] && same(keys[members[a]], keys[members[b]]))
                    gone[members[b]] = true;
        }
    return gone;
}

// The working combinations from the planned rows (each factor row after
// its header, indexes rising from 0), as the table would hold them after
// RemoveDuplicateCombinations and DeleteEmptyCombinations: the repeated
// and the empty combinations left out, the others numbered and named in
// order.
void WritePlannedCombinations(const std::vector<PlannedRow>& plan, const SourceGroups& sourceGroup,
                              KuormaYhdVektori& out)
{
    std::vector<CombinationKey> keys;
    std::vector<std::size_t> headerAt;  // plan row of each key's header
    std::vector<std::pair<int, double>> factors;
    factors.reserve(plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedRow& row = plan[i];
        if (row.type != 0) {
            CombinationKey key;
            key.index = row.index;
            key.type = row.type;
            key.group = sourceGroup(row.groupOrCase);
            key.first = factors.size();
            keys.push_back(key);
            headerAt.push_back(i);
        } else if (!keys.empty() && row.index == keys.back().index) {
            factors.emplace_back(row.groupOrCase, row.factor);
            ++keys.back().count;
        }
    }
    const std::vector<bool> gone = RepeatedCombinations(keys, factors);
    out.Clear();
    std::string name;
    const char* texts[] = {nullptr};
    int ints[3] = {0, 0, 0};
    double reals[1] = {0.0};
    int number = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (gone[k] || keys[k].count == 0)
            continue;
        ++number;
        name = "LC" + std::to_string(number);
        texts[CombinationText::Name] = name.c_str();
        const PlannedRow& header = plan[headerAt[k]];
        ints[CombinationInt::Index] = number - 1;
        ints[CombinationInt::DesignType] = header.type;
        ints[CombinationInt::Group] = header.groupOrCase;
        reals[CombinationReal::Factor] = 0.0;
        out.AddRow(texts, reals, ints);
        ints[CombinationInt::DesignType] = 0;
        for (std::size_t i = 0; i < keys[k].count; ++i) {
            const auto& factor = factors[keys[k].first + i];
            ints[CombinationInt::LoadCase] = factor.first;
            reals[CombinationReal::Factor] = factor.second;
            out.AddRow(texts, reals, ints);
        }
    }
}

} // namespace

void RemoveDuplicateCombinations(QELPUU_data& project)
{
    KuormaYhdVektori& combinations = project.workingLoads.combinations;
    const SourceGroups sourceGroup(project.projectLoads.combinations);
    // One key per combination, read in a single pass over the table; the
    // factor rows of all of them in one list.
    std::vector<CombinationKey> keys;
    std::vector<std::pair<int, double>> factors;
    factors.reserve(static_cast<std::size_t>(combinations.rowCount));
    for (int r = 0; r < combinations.rowCount; ++r) {
        if (combinations.IsHeader(r)) {
            CombinationKey key;
            key.index = combinations.GetInt(r, CombinationInt::Index);
            key.type = combinations.GetInt(r, CombinationInt::DesignType);
            key.group = sourceGroup(combinations.GetInt(r, CombinationInt::Group));
            key.first = factors.size();
            keys.push_back(key);
        } else if (!keys.empty() && combinations.GetInt(r, CombinationInt::Index) == keys.back().index) {
            factors.emplace_back(combinations.GetInt(r, CombinationInt::LoadCase),
                                 combinations.GetReal(r, CombinationReal::Factor));
            ++keys.back().count;
        }
    }
    const std::vector<bool> gone = RepeatedCombinations(keys, factors);
    std::vector<int> doomed;
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (gone[k])
            doomed.push_back(keys[k].index);
    // One compaction and one renumbering for all of them.
    combinations.DeleteCombinations(doomed);
}

int SplitLoadsBySpan(QELPUU_data& project, const SectionServices& services, std::vector<std::string>* notes)
{
    int noteCount = 0;
    auto note = [&](const std::string& text) {
        ++noteCount;
        if (notes)
            notes->push_back(text);
    };
    const RakenneVektori& geometry = project.geometry;
    KuormaVektori& work = project.workingLoads;
    const KuormaVektori& source = project.projectLoads;
    const Qelvektori& sourceCases = source.loadCases;

    // 1. Member values.
    int n = geometry.SpanCount();
    if (n < 1)
        n = 1;
    const double L = geometry.spanLength;
    const double pitch = geometry.pitchAngle;
    const double tilt = geometry.tilt;
    const double width = geometry.spacing;
    const double cosTilt = std::cos(tilt * M_PI / 180.0);
    const double sinTilt = std::sin(tilt * M_PI / 180.0);
    const bool overhangStart = geometry.FindAt(RakenneVektori::Support, 0.0, SupportTolerance) < 0;
    const bool overhangEnd = geometry.FindAt(RakenneVektori::Support, L, SupportTolerance) < 0;
    const std::vector<Span> spans = SpansOf(geometry, n);

    // 2. Uplift flag.
    bool upliftFlag = false;
    for (int r = 0; r < source.rowCount && !upliftFlag; ++r)
        upliftFlag = IsLiftingLoad(source.GetInt(r, LoadDirectionCol), source.GetReal(r, LoadQ1), pitch);

    // 3. Part cases.
    work.loadCases.Clear();
    const int caseCount = sourceCases.rowCount;
    std::vector<int> firstPart(static_cast<std::size_t>(caseCount + 2), 0);
    std::vector<int> partCount(static_cast<std::size_t>(caseCount + 2), 0);
    for (int c = 0; c < caseCount; ++c) {
        const bool movable = sourceCases.GetReal(c, LoadCaseReal::MovableUltimate) > 0.0 ||
                             sourceCases.GetReal(c, LoadCaseReal::MovableServiceability) > 0.0;
        const int v = movable ? 2 * n : 1;
        firstPart[static_cast<std::size_t>(c)] = work.loadCases.rowCount;
        partCount[static_cast<std::size_t>(c)] = v;
        const Qelalkio* row = sourceCases.Row(c);
        const char* caseText = sourceCases.GetText(c, LoadCaseText::Name);
        const std::string caseName = caseText ? caseText : "";
        for (int k = 0; k < v; ++k) {
            const std::string name = PartCaseName(project, caseName, k, v, n, upliftFlag, overhangStart, overhangEnd);
            const char* texts[] = {name.c_str()};
            int ints[5] = {0, 0, 0, 0, 0};
            double reals[10] = {};
            for (int i = 0; i < 5; ++i)
                ints[i] = row ? row->ints[static_cast<std::size_t>(i)] : 0;
            for (int i = 0; i < 10; ++i)
                reals[i] = row ? row->reals[static_cast<std::size_t>(i)] : 0.0;
            ints[LoadCaseInt::Source] = c;
            ints[LoadCaseInt::Part] = k + 1;
            work.loadCases.AddRow(texts, reals, ints);
        }
    }

    // 4. Self weight.
    work.Clear();
    {
        double w = 0.0;
        double tapered4[4] = {0.0, 0.0, 0.0, 0.0};
        int selfCase = services.Weight(w, 0, tapered4);
        const double sign = project.signFactors.Factor(2);
        // The weight line along the member as (x, weight) corners: for a
        // tapered member the weight follows the height instead of taking
        // the ridge (or end) section's weight over the whole length.
        std::vector<std::pair<double, double>> line = SelfWeightLine(project, w, tapered4);
        for (auto& corner : line)
            corner.second *= sign;
        w *= sign;
        if (selfCase > caseCount)
            selfCase = 1;
        if (selfCase >= 1 && selfCase <= caseCount && w != 0.0) {
            const int c = selfCase - 1;
            const std::string name = num::fixed(w, 2);
            const int direction = tilt != 0.0 ? -2 : 2;
            // Gravity on a section tilted by the roof angle: the y part
            // w cos(tilt) down, the z part toward +z, as the model
            // generator resolves the purlin's other vertical loads.
            auto addPiece = [&](int workCase, double x1, double w1, double x2, double w2) {
                const double q1 = tilt != 0.0 ? w1 * cosTilt : w1;
                const double q2 = tilt != 0.0 ? w2 * cosTilt : w2;
                const double qz1 = -w1 * sinTilt, qz2 = -w2 * sinTilt;
                if (q1 != 0.0 || q2 != 0.0)
                    work.AddLoad(name, workCase, LoadLine, direction, LocationAlongMember, 0, q1, q2, x1, x2, 0.0);
                if (tilt != 0.0 && (qz1 != 0.0 || qz2 != 0.0))
                    work.AddLoad(name, workCase, LoadLine, -3, LocationAlongMember, 0, qz1, qz2, x1, x2, 0.0);
            };
            // The weight line cut to x1 .. x2, one row per straight piece.
            auto addRows = [&](int workCase, double x1, double x2) {
                for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                    const double xa = line[i].first, wa = line[i].second;
                    const double xb = line[i + 1].first, wb = line[i + 1].second;
                    const double a = std::max(x1, xa), b = std::min(x2, xb);
                    if (b <= a && !(line.size() == 2 && b == a))
                        continue;
                    auto at = [&](double x) { return xb > xa ? wa + (wb - wa) * (x - xa) / (xb - xa) : wa; };
                    addPiece(workCase, a, at(a), b, at(b));
                }
            };
            const int first = firstPart[static_cast<std::size_t>(c)];
            if (partCount[static_cast<std::size_t>(c)] <= 1) {
                addRows(first, 0.0, L);
            } else {
                for (int i = 1; i <= n; ++i) {
                    const double a = std::max(0.0, spans[static_cast<std::size_t>(i - 1)].x1);
                    const double b = std::min(L, spans[static_cast<std::size_t>(i - 1)].x2);
                    if (b <= a)
                        continue;
                    addRows(first + i - 1, a, b);
                }
            }
        }
    }

    // 5. The project's loads.
    for (int r = 0; r < source.rowCount; ++r) {
        const char* text = source.GetText(r, LoadNameCol);
        const std::string name = Cut(text ? text : "", MaxLoadName);
        const int c = source.GetInt(r, LoadCaseCol);
        const int kind = source.GetInt(r, LoadKindCol);
        const int direction = source.GetInt(r, LoadDirectionCol);
        int location = source.GetInt(r, LoadLocationCol);
        const int copyGroup = source.GetInt(r, LoadCopyGroupCol);
        double q1 = source.GetReal(r, LoadQ1);
        double q2 = source.GetReal(r, LoadQ2);
        double x1 = source.GetReal(r, LoadX1);
        double x2 = source.GetReal(r, LoadX2);
        const double spare = source.GetReal(r, LoadSpare);
        if (c < 0 || c >= caseCount) {
            note(LoadLabel(source, r) + ": load case " + std::to_string(c + 1) +
                 " does not exist; the load is not analysed");
            continue;
        }
        const int first = firstPart[static_cast<std::size_t>(c)];
        const bool split = partCount[static_cast<std::size_t>(c)] > 1;
        if (kind == LoadPoint) {
            if (x1 > L) {
                note(LoadLabel(source, r) + ": position " + num::fixed(x1, 1) + " beyond the member end, placed at " +
                     num::fixed(L, 1));
                x1 = L;
            } else if (x1 < 0.0) {
                note(LoadLabel(source, r) + ": position " + num::fixed(x1, 1) + " before the member start, placed at 0.0");
                x1 = 0.0;
            }
            if (location > 10) {
                q1 *= width * 0.001;
                q2 *= width * 0.001;
                location -= 10;
            }
            if (!split) {
                work.AddLoad(name, first, kind, direction, location, copyGroup, q1, q2, x1, x2, spare);
                continue;
            }
            if (q1 == 0.0)
                continue;
            for (int i = 1; i <= n; ++i) {
                const Span& s = spans[static_cast<std::size_t>(i - 1)];
                if (s.x1 <= x1 && x1 <= s.x2) {
                    const int part = first + (i - 1) + (IsLiftingLoad(direction, q1, pitch) ? n : 0);
                    work.AddLoad(name, part, kind, direction, location, copyGroup, q1, q2, x1, x2, spare);
                    break;
                }
            }
            continue;
        }
        // Line and area loads.
        if (x2 == LoadEndAtMemberEnd)
            x2 = L;
        if (x1 > L)
            x1 = L;
        if (x2 > L)
            x2 = L;
        if (x1 < 0.0 || x2 < 0.0) {
            note(LoadLabel(source, r) + ": part before the member start (" + num::fixed(x1, 1) + " to " +
                 num::fixed(x2, 1) + "), cut at 0.0");
            if (x2 > x1 && x1 < 0.0)
                q1 = q1 + (q2 - q1) * (0.0 - x1) / (x2 - x1);
            x1 = std::max(0.0, x1);
            x2 = std::max(0.0, x2);
        }
        if (!split) {
            if (x2 <= x1 && (q1 != 0.0 || q2 != 0.0))
                note(LoadLabel(source, r) + ": no length on the member (" + num::fixed(x1, 1) + " to " +
                     num::fixed(x2, 1) + "); the load acts nowhere");
            work.AddLoad(name, first, kind, direction, location, copyGroup, q1, q2, x1, x2, spare);
            continue;
        }
        bool placed = false;
        for (int i = 1; i <= n; ++i) {
            const Span& s = spans[static_cast<std::size_t>(i - 1)];
            double a = x1, b = x2, qa = q1, qb = q2;
            if (a >= s.x2 || b <= s.x1)
                continue;
            if (a < s.x1) {
                qa = qa + (qb - qa) * (s.x1 - a) / (b - a);
                a = s.x1;
            }
            if (b > s.x2) {
                qb = qa + (qb - qa) * (s.x2 - a) / (b - a);
                b = s.x2;
            }
            if (b <= a || (qa == 0.0 && qb == 0.0))
                continue;
            const int part = first + (i - 1) + (IsLiftingLoad(direction, qa, pitch) ? n : 0);
            work.AddLoad(name, part, kind, direction, location, copyGroup, qa, qb, a, b, spare);
            placed = true;
        }
        if (!placed && (q1 != 0.0 || q2 != 0.0))
            note(LoadLabel(source, r) + ": reaches no span (" + num::fixed(x1, 1) + " to " + num::fixed(x2, 1) +
                 "); the load acts nowhere");
    }

    // 6. Part cases without loads go, all at once.
    const int parts = work.loadCases.rowCount;
    std::vector<int> loadsOf(static_cast<std::size_t>(parts), 0);
    for (int r = 0; r < work.rowCount; ++r) {
        const int c = work.GetInt(r, LoadCaseCol);
        if (c >= 0 && c < parts)
            ++loadsOf[static_cast<std::size_t>(c)];
    }
    std::vector<bool> empty(static_cast<std::size_t>(parts), false);
    bool any = false;
    for (int j = 0; j < parts; ++j)
        if (loadsOf[static_cast<std::size_t>(j)] < 1) {
            empty[static_cast<std::size_t>(j)] = true;
            any = true;
        }

    // The combinations of the last split on this thread, when they were
    // made from the same inputs and the table still holds them.
    if (combinationReuse) {
        currentInputs.Read(project, n, empty);
        if (keptCombinations.valid && currentInputs == keptCombinations.inputs &&
            HoldsCells(work.combinations, keptCombinations.table)) {
            if (any) {
                work.loadCases.DeleteMarkedRows(empty);
                LowerLoadCases(work, empty);
            }
            work.combinations.currentRow = -1;  // as a new table has it
            ++combinationReuseCount;
            return noteCount;
        }
    }

    // 7. Combinations of the current design situation over the part cases
    // that stay, numbered as they are once the others have gone.
    std::vector<int> caseMap(static_cast<std::size_t>(parts), -1);
    for (int j = 0, kept = 0; j < parts; ++j)
        if (!empty[static_cast<std::size_t>(j)])
            caseMap[static_cast<std::size_t>(j)] = kept++;
    // The rows are planned first and written once, without the repeated
    // and the empty combinations (8.); a combination of design type 0
    // sends them through the table as it always went.
    const KuormaYhdVektori& sourceCombinations = source.combinations;
    auto expandAll = [&](std::vector<PlannedRow>* plan) {
        int combinationCount = 0;
        for (int r = 0; r < sourceCombinations.rowCount; ++r) {
            if (!sourceCombinations.IsHeader(r))
                continue;
            const int type = sourceCombinations.GetInt(r, CombinationInt::DesignType);
            if (project.designSituation == 1 && type > 10)
                continue;
            if (project.designSituation == 2 && type < 10)
                continue;
            if (type <= 0)
                continue;
            if (!ExpandPatterns(project, work, sourceCombinations.GetInt(r, CombinationInt::Index), firstPart,
                                partCount, n, &caseMap, &combinationCount, plan))
                return false;
        }
        return true;
    };
    thread_local std::vector<PlannedRow> plan;
    plan.clear();
    const bool planned = expandAll(&plan);
    if (planned) {
        WritePlannedCombinations(plan, SourceGroups(sourceCombinations), work.combinations);
    } else {
        work.combinations.Clear();
        expandAll(nullptr);
    }
    if (any) {
        work.loadCases.DeleteMarkedRows(empty);
        LowerLoadCases(work, empty);
    }

    // 8. Repeated and empty combinations.
    if (!planned) {
        RemoveDuplicateCombinations(project);
        if (HasEmptyCombination(work.combinations))
            work.combinations.DeleteEmptyCombinations();
    }

    if (combinationReuse) {
        keptCombinations.valid = true;
        std::swap(keptCombinations.inputs, currentInputs);
        CopyCells(work.combinations, keptCombinations.table);
    } else {
        keptCombinations.valid = false;
    }
    return noteCount;
}
