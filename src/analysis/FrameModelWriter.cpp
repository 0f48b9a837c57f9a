// The frame-model writer: node positions, segments, model texts and run.
#include "FrameModelWriter.h"

#include "FEM_kaikki.h"
#include "FEM_messages.h"
#include "LoadSplitting.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "SectionServices.h"
#include "numbers.h"
#include "ValueRanges.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <memory>
#include <span>
#include <string_view>

namespace {

constexpr double FeatureTolerance = valuerange::SamePosition;
constexpr int ElasticSupportY = 6021000;
constexpr int LateralAtSupport = 6004000;
constexpr int HingeType = 2;
constexpr int ClipKind = 1;
// The design checks read every per-ply member above this number as a clip
// (connector j + 1 for numbers 2001 + 10 j + s), so ply elements stay at or
// below it.
constexpr int ClipNumberBase = 2000;
constexpr int MaxPlies = 11;

double Setting(const QELPUU_data& project, NumberedSetting s)
{
    double v = 0.0;
    return project.Setting(s, v) ? v : s.fallback;
}

int Digit(int code, int place)  // place 1 = ux .. 6 = rz
{
    int divisor = 1;
    for (int i = place; i < 6; ++i)
        divisor *= 10;
    return (code / divisor) % 10;
}

bool IsSlabFamily(int family)
{
    return family == 2 || family == 3 || family == 6;
}

int RoundUpThousand(int n)
{
    const int t = (n + 999) / 1000 * 1000;
    return std::max(1000, t);
}

void AddSegmentRow(Qelvektori& table, int number, double start, double end)
{
    std::array<int, 5> ints{};
    std::array<double, 5> reals{};
    ints[EffectiveLengthInt::Number] = number;
    reals[EffectiveLengthReal::Start] = start;
    reals[EffectiveLengthReal::End] = end;
    reals[EffectiveLengthReal::Length] = end - start;
    table.AddRow(nullptr, reals, ints);
}

// One load of the frame model before numbering.
struct ModelLoad {
    int loadCase;
    bool member;     // member load (else node load)
    int type;        // 1 point, 3 trapezoid
    int target;      // node or element index (0-based)
    int direction;
    double v1, v2, a, b;
    double spare;    // the note: PlyNoteFirstPly, PlyNoteLastPly or shared
};

std::string Join(std::initializer_list<std::string> parts)
{
    std::string s;
    bool first = true;
    for (const auto& p : parts) {
        if (!first)
            s += ';';
        s += p;
        first = false;
    }
    return s;
}

std::string I(int v)
{
    return std::to_string(v);
}

std::string F(double v, int decimals)
{
    return num::fixed(v, decimals);
}

// A number with decimals, for Line.
struct Fixed {
    double value;
    int decimals;
};

// The fields of a Line written one after another into a buffer; a field
// that does not fit makes Line write the whole row the slow way.
bool Put(char*& p, char* last, int v)
{
    const auto res = std::to_chars(p, last, v);
    if (res.ec != std::errc())
        return false;
    p = res.ptr;
    return true;
}
bool Put(char*& p, char* last, std::string_view text)
{
    if (static_cast<std::size_t>(last - p) < text.size())
        return false;
    std::memcpy(p, text.data(), text.size());
    p += text.size();
    return true;
}
// The texts of the numbers written last, by value and decimals: a model
// text repeats the same few load values, positions and lengths row after
// row. A number's text depends on nothing else.
struct FixedTexts {
    struct Slot {
        std::uint64_t bits = 0;
        int decimals = -1;  // -1: empty
        unsigned char length = 0;
        char text[31];
    };
    Slot slots[16];
    Slot& SlotOf(std::uint64_t bits, int decimals)
    {
        const std::uint64_t mixed = (bits ^ (bits >> 29) ^ static_cast<std::uint64_t>(decimals)) * 0x9E3779B97F4A7C15ull;
        return slots[mixed >> 60];
    }
};

bool Put(char*& p, char* last, Fixed f)
{
    thread_local FixedTexts texts;
    std::uint64_t bits;
    std::memcpy(&bits, &f.value, sizeof bits);
    FixedTexts::Slot& slot = texts.SlotOf(bits, f.decimals);
    if (slot.decimals == f.decimals && slot.bits == bits && f.decimals >= 0) {
        if (static_cast<std::size_t>(last - p) < slot.length)
            return false;
        std::memcpy(p, slot.text, slot.length);
        p += slot.length;
        return true;
    }
    char* end = num::fixedTo(p, last, f.value, f.decimals);
    if (!end)
        return false;
    if (f.decimals >= 0 && end - p <= static_cast<std::ptrdiff_t>(sizeof slot.text)) {
        slot.bits = bits;
        slot.decimals = f.decimals;
        slot.length = static_cast<unsigned char>(end - p);
        std::memcpy(slot.text, p, slot.length);
    }
    p = end;
    return true;
}

std::string Text(int v)
{
    return I(v);
}
std::string Text(std::string_view text)
{
    return std::string(text);
}
std::string Text(Fixed f)
{
    return F(f.value, f.decimals);
}

// The fields joined by ';' as Join does, written into buf: the length, or
// -1 when they do not fit.
template <std::size_t Size, class... Fields>
int FormatFields(char (&buf)[Size], const Fields&... fields)
{
    char* p = buf;
    char* const last = buf + Size;
    bool first = true;
    bool fits = true;
    auto put = [&](const auto& field) {
        if (!fits)
            return;
        if (!first) {
            if (p == last) {
                fits = false;
                return;
            }
            *p++ = ';';
        }
        first = false;
        fits = Put(p, last, field);
    };
    (put(fields), ...);
    return fits ? static_cast<int>(p - buf) : -1;
}

// The fields joined by ';' as Join does, written straight into one string:
// for the rows written by the hundred (nodes, elements, loads, sections).
template <class... Fields>
std::string Line(const Fields&... fields)
{
    char buf[256];
    const int n = FormatFields(buf, fields...);
    if (n >= 0)
        return std::string(buf, static_cast<std::size_t>(n));
    return Join({Text(fields)...});
}

// Where the writer puts one text: its lines when they are wanted, and its
// cells.
struct ModelOut {
    std::vector<std::string>* lines;  // null: no lines
    ModelCells& cells;

    void Header(int group)
    {
        if (lines)
            lines->push_back("[ ==== " + std::to_string(group) + " ==== ]");
        cells.Header(group);
    }
    void Add(std::string_view text)
    {
        if (lines)
            lines->emplace_back(text);
        cells.AddRow(text);
    }
    // A row of fields, as Line writes it.
    template <class... Fields>
    void Row(const Fields&... fields)
    {
        if (lines) {
            char buf[256];
            const int n = FormatFields(buf, fields...);
            if (n >= 0)
                lines->emplace_back(buf, static_cast<std::size_t>(n));
            else
                lines->push_back(Join({Text(fields)...}));
        }
        cells.BeginRow();
        (Cell(fields), ...);
    }
    void Cell(int v) { cells.AddField(static_cast<long long>(v)); }
    void Cell(std::string_view text) { cells.AddField(text); }
    void Cell(Fixed f) { cells.AddFixed(f.value, f.decimals); }
};

// Everything the two texts are written from.
struct ModelData {
    double L = 0.0, cp = 1.0, sp = 0.0;
    int Q = 0;
    std::vector<double> x;
    std::vector<int> footOf;     // per position: 1 when it carries an elastic support in y
    std::vector<int> footK;      // positions (1-based) with a foot node, ascending
    std::vector<int> supportRow; // per position: geometry row of its support, -1
    std::vector<std::string> startCode, endCode;
    std::vector<int> section;
    std::vector<ModelLoad> loads;
    int segments = 0;
    std::vector<std::array<double, 7>> sectionValues;     // per segment, as written in the model text
    std::array<double, 7> sectionAtStart{};
    int family = 1;
    int plies = 1;
};

void LoadRow(ModelOut& to, int number, const ModelLoad& l, int targetShift, double scale)
{
    if (!l.member)
        to.Row(number, l.loadCase, "1", "1", l.target + 1 + targetShift, l.direction, Fixed{l.v1 * scale, 1}, "0",
               "0", "0");
    else if (l.type == 1)
        to.Row(number, l.loadCase, "2", "1", l.target + 1 + targetShift, l.direction, Fixed{l.v1 * scale, 1}, "0",
               Fixed{l.a, 3}, "0");
    else
        to.Row(number, l.loadCase, "2", "3", l.target + 1 + targetShift, l.direction, Fixed{l.v1 * scale, 5},
               Fixed{l.v2 * scale, 5}, Fixed{l.a, 3}, Fixed{l.b, 3});
}

void SectionRow(ModelOut& to, int n, const std::array<double, 7>& v)
{
    to.Row("2", n, Fixed{v[0], 1}, Fixed{v[1], 1}, Fixed{v[2], 1}, Fixed{v[3], 1}, Fixed{v[4], 1}, Fixed{v[5], 1},
           Fixed{v[6], 1}, "0", "0", "0");
}

// The node (0-based) a position stands on: the nearest node within
// FeatureTolerance, -1 where none lies that near. The nodes are in order
// and lie farther apart than the tolerance (ComputeNodePositions).
int NodeAt(const std::vector<double>& nodes, double x)
{
    const auto next = std::lower_bound(nodes.begin(), nodes.end(), x);
    int node = -1;
    double nearest = 0.0;
    if (next != nodes.end() && valuerange::Within(*next, x, FeatureTolerance)) {
        node = static_cast<int>(next - nodes.begin());
        nearest = *next - x;
    }
    if (next != nodes.begin() && valuerange::Within(*(next - 1), x, FeatureTolerance) &&
        (node < 0 || x - *(next - 1) <= nearest))
        node = static_cast<int>(next - nodes.begin()) - 1;
    return node;
}

std::array<double, 7> SectionValuesAt(const SectionServices& services, double x)
{
    return {services.Property(-1, -1, 2, nullptr, 2, x), services.Property(-1, -1, 3, nullptr, 2, x),
            services.Property(-1, -1, 6, nullptr, 2, x), services.Property(-1, -1, 1, nullptr, 2, x), 0.0,
            services.Property(-1, -1, 4, nullptr, 2, x), services.Property(-1, -1, 5, nullptr, 2, x)};
}

// Support code of a member-geometry support by pitch and ordinal.
int SupportCode(int c, double p, int ordinal)
{
    if (p == 0.0 && Digit(c, 4) == 0)
        return c + 100;
    if (p == 90.0 && Digit(c, 5) == 0)
        return c + 10;
    if (ordinal == 1 && p > 0.0 && p < 90.0 && Digit(c, 4) == 0)
        return c + 100;
    return c;
}

std::string LoadName(const KuormaVektori& loads, int row)
{
    const char* name = loads.GetText(row, LoadNameCol);
    return "Load " + std::to_string(row + 1) + " of case " + std::to_string(loads.GetInt(row, LoadCaseCol) + 1) +
           " (" + (name ? std::string(name).substr(0, 79) : std::string()) + ")";
}

void CollectLoads(const QELPUU_data& project, ModelData& m, std::vector<std::string>& notes)
{
    const KuormaVektori& work = project.workingLoads;
    const double p = project.geometry.pitchAngle;
    const double L = m.L;
    const std::vector<double>& x = m.x;
    const int Q = m.Q;
    const double negligible = 1e-12;
    for (int r = 0; r < work.rowCount; ++r) {
        const int kind = work.GetInt(r, LoadKindCol);
        const int d = work.GetInt(r, LoadDirectionCol);
        const int loadCase = work.GetInt(r, LoadCaseCol) + 1;
        const int location = work.GetInt(r, LoadLocationCol);
        double q1 = work.GetReal(r, LoadQ1);
        double q2 = work.GetReal(r, LoadQ2);
        double x1 = work.GetReal(r, LoadX1);
        double x2 = work.GetReal(r, LoadX2);
        const double spare = work.GetReal(r, LoadSpare);
        if (kind == LoadPoint) {
            if (x1 < 0.0 || x1 > L) {
                const double to = std::clamp(x1, 0.0, L);
                notes.push_back(LoadName(work, r) + ": position " + F(x1, 1) + " outside the member, placed at " +
                                F(to, 1));
                x1 = to;
            }
            const auto it = std::lower_bound(x.begin(), x.end(), x1);
            if (it != x.end() && *it == x1) {
                const int node = static_cast<int>(it - x.begin());
                auto add = [&](int dir, double v) {
                    m.loads.push_back({loadCase, false, 1, node, dir, v, 0.0, 0.0, 0.0, spare});
                };
                const double c = std::cos(p * M_PI / 180.0), s = std::sin(p * M_PI / 180.0);
                const double tiny = negligible * std::fabs(q1);
                if (d == -3 || d == -6) {
                    add(-d, q1);
                } else if (d == -1 || d == -4) {
                    const int base = d == -1 ? 1 : 4;
                    if (std::fabs(q1 * s) > tiny)
                        add(base + 1, q1 * s);
                    if (std::fabs(q1 * c) > tiny)
                        add(base, q1 * c);
                } else if (d == -2 || d == -5) {
                    const int base = d == -2 ? 1 : 4;
                    if (std::fabs(q1 * c) > tiny)
                        add(base + 1, q1 * c);
                    if (std::fabs(q1 * s) > tiny)
                        add(base, -q1 * s);
                } else {
                    add(d, q1);
                }
                continue;
            }
            // Between nodes: on the first element that holds it.
            int k = static_cast<int>(it - x.begin()) - 1;
            k = std::clamp(k, 0, Q - 2);
            m.loads.push_back({loadCase, true, 1, k, d, q1, 0.0, x1 - x[static_cast<std::size_t>(k)], 0.0, spare});
            continue;
        }
        if (kind != LoadLine && kind != LoadArea) {
            notes.push_back(LoadName(work, r) + ": unknown load kind " + I(kind) + "; not analysed");
            continue;
        }
        if (kind == LoadArea) {
            double width = project.geometry.spacing > 0.0 ? project.geometry.spacing : 1000.0;
            if (IsSlabFamily(m.family)) {
                const LaattaPalkkiVektori& slabs = m.family == 2 ? project.ribbedSlabs
                                                   : m.family == 3 ? project.boxedSlabs
                                                                   : project.semiBoxedSlabs;
                width = slabs.SumPartWidths(slabs.activeRow, 1, 0);
            }
            q1 *= width;
            q2 *= width;
        }
        if (location == LocationProjectionX && d == 2) {
            q1 *= std::cos(p * M_PI / 180.0);
            q2 *= std::cos(p * M_PI / 180.0);
        } else if (location == LocationProjectionY && d == 1) {
            q1 *= std::sin(p * M_PI / 180.0);
            q2 *= std::sin(p * M_PI / 180.0);
        }
        if (x2 == LoadEndAtMemberEnd)
            x2 = L;
        if (x1 < 0.0 || x2 < 0.0 || x1 > L || x2 > L) {
            const double a = std::clamp(x1, 0.0, L), b = std::clamp(x2, 0.0, L);
            notes.push_back(LoadName(work, r) + ": " + F(x1, 1) + " to " + F(x2, 1) +
                            " reaches outside the member, cut to " + F(a, 1) + " to " + F(b, 1));
            if (x2 != x1) {
                const double qa = q1 + (q2 - q1) * (a - x1) / (x2 - x1);
                const double qb = q1 + (q2 - q1) * (b - x1) / (x2 - x1);
                q1 = qa;
                q2 = qb;
            }
            x1 = a;
            x2 = b;
        }
        if (x2 <= x1) {
            if (q1 != 0.0 || q2 != 0.0)
                notes.push_back(LoadName(work, r) + ": no length on the member (" + F(x1, 1) + " to " + F(x2, 1) +
                                "); not analysed");
            continue;
        }
        // First element with x_k <= x1 < x_k+1.
        int k = static_cast<int>(std::upper_bound(x.begin(), x.end(), x1) - x.begin()) - 1;
        k = std::clamp(k, 0, Q - 2);
        for (; k < Q - 1; ++k) {
            const double xa = x[static_cast<std::size_t>(k)], xb = x[static_cast<std::size_t>(k + 1)];
            if (xa >= x2)
                break;
            const double a = std::max(x1, xa), b = std::min(x2, xb);
            if (b <= a)
                continue;
            const double qa = q1 + (q2 - q1) * (a - x1) / (x2 - x1);
            const double qb = q1 + (q2 - q1) * (b - x1) / (x2 - x1);
            m.loads.push_back({loadCase, true, 3, k, d, qa, qb, a - xa, b - xa, spare});
        }
    }
}

} // namespace

// ---- Frame models ------------------------------------------------------

struct FrameModels::Impl {
    FEM_kaikki models[3];
};

FrameModels::FrameModels()
    : impl_(std::make_unique<Impl>())
{
    impl_->models[1].solver.shearDeformation = 1;
    impl_->models[2].solver.shearDeformation = 1;
}

FrameModels::~FrameModels() = default;

FEM_kaikki& FrameModels::Model(int n)
{
    return impl_->models[std::clamp(n, 1, 3) - 1];
}

// ---- Node positions ------------------------------------------------------

bool AddPosition(Qellukuvektori& positions, double x, double tolerance)
{
    if (!std::isfinite(x))
        return false;
    // A position v lies within the tolerance where |v - x| <= tolerance, as
    // every look-up of a position along the member judges it (NodeAt,
    // RakenneVektori::FindAt).
    const auto near = [x, tolerance](double v) { return valuerange::Within(v, x, tolerance); };
    if (!(tolerance > 0.0)) {
        // Only x itself is refused (Add refuses an equal value).
    } else if (positions.orderMode == 1 && positions.count >= 0 &&
               static_cast<std::size_t>(positions.count) <= positions.values.size()) {
        // Ascending (as the list adds them): bisection narrows the
        // candidates to a window wider than the tolerance by more than any
        // rounding.
        const auto first = positions.values.begin();
        const auto last = first + positions.count;
        const double window = 2.0 * tolerance + std::fabs(x) * 1e-12;
        for (auto it = std::lower_bound(first, last, x - window); it != last && *it <= x + window; ++it)
            if (near(*it))
                return false;
    } else {
        for (int i = 0; i < positions.count && static_cast<std::size_t>(i) < positions.values.size(); ++i)
            if (near(positions.values[static_cast<std::size_t>(i)]))
                return false;
    }
    return positions.Add(x) >= 0;
}

int EffectiveLengthSegmentAt(const QELPUU_data& project, double x)
{
    return project.EffectiveLengthSegment(x);
}

void ComputeNodePositions(QELPUU_data& project, const SectionServices& services, Qellukuvektori& positions)
{
    const RakenneVektori& geometry = project.geometry;
    const double L = geometry.spanLength;
    const double p = geometry.pitchAngle;
    const int flag721 = static_cast<int>(Setting(project, setting::SteepNotchOption));
    const double threshold722 = Setting(project, setting::SteepNotchSlopeLimit);
    const double c1 = Setting(project, setting::SegmentFactor1);
    const double c2 = Setting(project, setting::SegmentFactor2);
    const int typeCode = project.StructureTypeCode();

    // Positions outside the member would stretch it: they are never taken.
    // No two positions lie within FeatureTolerance of each other: a feature
    // that near a node (an end of the member among them) stands on that
    // node, and the model holds no element a hair long.
    auto add = [&](double x, double tolerance) {
        if (x >= 0.0 && x <= L)
            AddPosition(positions, x, std::max(tolerance, FeatureTolerance));
    };

    positions.orderMode = 1;
    positions.Clear();
    positions.Add(0.0);
    positions.Add(L);
    Qelvektori& segments = project.effectiveLengthSegments;
    segments.Clear();

    int family = project.sectionFamily;
    double B = 0.0, H = 0.0;
    int plies = 1;
    services.Dimensions(project, &family, &B, &H, &plies, 0, -1.0, 0);

    // 1. Segments of slab families.
    const int n = geometry.SpanCount();
    if (IsSlabFamily(family) && n > 1) {
        int firstOver = 0, lastOver = 0;
        const double s1 = geometry.SpanLength(1, &firstOver);
        const double sn = geometry.SpanLength(n, &lastOver);
        for (int i = 1; i <= n; ++i) {
            double x1 = 0.0, x2 = 0.0;
            geometry.SpanEnds(i, x1, x2);
            const double s = x2 - x1;
            if (i == 1) {
                if (firstOver)
                    continue;
                double pt = x1 + c1 * s;
                if (n == 2 && lastOver && (1.0 - c1) * s > sn)
                    pt = x1 + s - sn;
                add(pt, 2.0);
            } else if (i == n) {
                if (lastOver)
                    continue;
                double pt = x1 + (1.0 - c1) * s;
                if (n == 2 && firstOver && (1.0 - c1) * s > s1)
                    pt = x1 + s1;
                add(pt, 2.0);
            } else {
                const double half = (1.0 - c2) * s / 2.0;
                add(i == 2 && firstOver && s1 < half ? x1 + s1 : x1 + half, 2.0);
                add(i == n - 1 && lastOver && sn < half ? x2 - sn : x2 - half, 2.0);
            }
        }
        for (int k = 0; k + 1 < positions.count; ++k)
            AddSegmentRow(segments, k + 1, positions.values[static_cast<std::size_t>(k)],
                          positions.values[static_cast<std::size_t>(k + 1)]);
    } else {
        AddSegmentRow(segments, 1, 0.0, L);
    }

    // 2. Tapered members.
    if (typeCode == 6 && project.taperedValues[1] == 1.0) {
        const double xm = project.taperedValues[6] < 0.0 ? L / 2.0 : project.taperedValues[6];
        add(xm, 0.0);
    }

    // 3. Support zones by formula.
    const int formulaRows = project.modelFile.GetRowCount(8);
    if (formulaRows > 0) {
        std::string formula = "0";
        int formulaRow = 0;
        if (family < formulaRows)
            formulaRow = family + 1;
        else if (formulaRows == 1)
            formulaRow = 1;
        if (formulaRow > 0)
            formula = project.modelFile.GetRow(8, formulaRow);
        QEL_Kaava& v = project.profileVariables;
        v.SetNumber("B", B, QEL_Kaava::Exact);
        v.SetNumber("H", H, QEL_Kaava::Exact);
        v.SetVariable("ply", I(plies));
        v.SetVariable("mat21", I(project.materials.materialRow));
        v.SetVariable("mat", I(services.Class(1, 1)));
        v.SetVariable("type", I(family));
        const int first = geometry.FirstOfType(RakenneVektori::Support);
        const int count = geometry.CountType(RakenneVektori::Support);
        double previous = 0.0;
        for (int i = 0; i < count && first >= 0; ++i) {
            const int row = first + i;
            const double x = geometry.GetReal(row, GeometryReal::X);
            const double next = i + 1 < count ? geometry.GetReal(row + 1, GeometryReal::X) : L;
            if (typeCode == 6) {
                double h = 0.0;
                services.Dimensions(project, nullptr, nullptr, &h, nullptr, 0, x, 0);
                v.SetNumber("H", h, QEL_Kaava::Exact);
            }
            v.SetNumber("L", p > 89.0 ? 0.0 : geometry.GetReal(row, GeometryReal::Width), QEL_Kaava::Exact);
            const double d = v.Calculate(formula);
            if (formulaRow > 0)
                NoteFormulaProblem(v, project.modelFile, 8, formulaRow);
            if (d > 0.0) {
                if (x - d - 2.0 > previous)
                    add(x - d, 0.0);
                if (x + d + 2.0 < next)
                    add(x + d, 0.0);
            }
            previous = x;
        }
    }

    // 4. Member features.
    for (int r = 0; r < geometry.rowCount; ++r)
        add(geometry.GetReal(r, GeometryReal::X), 0.0);
    for (int r = 0; r < project.additionalParts.rowCount; ++r) {
        add(project.additionalParts.GetReal(r, PartReal::X1), 0.0);
        add(project.additionalParts.GetReal(r, PartReal::X2), 0.0);
    }
    for (int r = 0; r < project.lateralSupports.rowCount; ++r)
        add(project.lateralSupports.GetReal(r, LateralReal::X), 0.0);

    // 5. User points.
    for (int r = 0; r < project.userPoints.rowCount; ++r)
        add(project.userPoints.GetReal(r, HoleReal::X), 2.0);

    // 6. Holes.
    for (int r = 0; r < project.holes.rowCount; ++r) {
        const double x = project.holes.GetReal(r, HoleReal::X);
        const double w = project.holes.GetReal(r, HoleReal::Width);
        add(x, 2.0);
        if (w > 20.0) {
            if (x - w / 2.0 > 0.0)
                add(x - w / 2.0, 2.0);
            if (x + w / 2.0 < L)
                add(x + w / 2.0, 2.0);
        }
    }

    // 7. Notches.
    const LoviVektori& notches = project.notches;
    for (int r = 0; r < notches.rowCount; ++r) {
        const double start = notches.NotchStartX(r, nullptr, p, H, L);
        const double corner = notches.NotchCornerX(r, nullptr, p, H, L);
        const double end = notches.NotchEndX(r, nullptr, p, H, L);
        const double slope = notches.GetReal(r, NotchReal::Angle);
        const double points[] = {std::floor(start + 0.3334 * (corner - start)),
                                 std::floor(start + 0.6667 * (corner - start)),
                                 std::floor(end - 0.3333 * (end - corner)), std::floor(end - 0.6666 * (end - corner)),
                                 corner};
        for (double pt : points)
            if (pt > 0.0 && pt < L)
                add(pt, 1.0);
        const bool steep = flag721 == 1 && slope >= threshold722;
        if (end > start && end > corner && end < L) {
            if (positions.CountInRange(end - 2.0, end, 0, nullptr) == 0)
                add(end - 1.0, 0.0);
            if (steep)
                add(end, 0.5);
        }
        if (start > 0.0 && start < corner && start < end) {
            if (positions.CountInRange(start, start + 2.0, 0, nullptr) == 0)
                add(start + 1.0, 0.0);
            if (steep)
                add(start, 0.5);
        }
    }

    // 8. Result points.
    const int points = project.requestedResultPoints;
    if (points > 0 && L > 0.0) {
        const double step = L / points;
        for (int k = 0; k < points; ++k)
            add(k * step, step / 4.0);
    }

    // 9. Loads of the project load set.
    const KuormaVektori& loads = project.projectLoads;
    for (int r = 0; r < loads.rowCount; ++r) {
        add(std::clamp(loads.GetReal(r, LoadX1), 0.0, L), 2.0);
        if (loads.GetInt(r, LoadKindCol) > LoadPoint) {
            double x2 = loads.GetReal(r, LoadX2);
            if (x2 == LoadEndAtMemberEnd)
                x2 = L;
            add(std::clamp(x2, 0.0, L), 2.0);
        }
    }

    // 10. Segments of varying sections.
    if (typeCode == 6 || notches.rowCount > 0) {
        segments.Clear();
        for (int k = 0; k + 1 < positions.count; ++k)
            AddSegmentRow(segments, k + 1, positions.values[static_cast<std::size_t>(k)],
                          positions.values[static_cast<std::size_t>(k + 1)]);
    }
    project.resultPoints = positions.count - 1;
}

// ---- Model texts -----------------------------------------------------------

namespace {

// The decimal digits of v (one for zero), by comparison instead of division.
int DigitCount(std::uint64_t v)
{
    int count = 1;
    for (std::uint64_t bound = 10; v >= bound; bound *= 10) {
        ++count;
        if (count == 20)
            break;  // 10^19 is the largest power of ten below 2^64
    }
    return count;
}

} // namespace

void ModelCells::Clear()
{
    groups.clear();
    fields.clear();
    lines = 0;
    complete = true;
}

void ModelCells::Header(int group)
{
    ++lines;
    groups.push_back(Group{group, {}});
}

void ModelCells::BeginRow()
{
    ++lines;
    if (groups.empty())
        complete = false;
    else
        groups.back().rows.push_back(Row{static_cast<int>(fields.size()), 0});
}

void ModelCells::AddField(std::string_view text)
{
    // A single digit (the writer's codes and zeros) is that whole number.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
        AddField(static_cast<long long>(text[0] - '0'));
        return;
    }
    if (text.size() == textSeen_.size && std::memcmp(text.data(), textSeen_.text, text.size()) == 0) {
        if (!textSeen_.plain)
            complete = false;
        Append(textSeen_.field);
        return;
    }
    // A plain decimal as the models read it; anything else leaves the cells
    // to the text (the field's value unused).
    num::PlainDecimal d;
    const bool plain = num::scanPlainDecimal(text.data(), text.data() + text.size(), d) ==
                           text.data() + text.size() &&
                       d.Plain();
    Field f;
    if (!plain)
        complete = false;
    if (plain) {
        f.value = d.Value();
        f.isWhole = !d.point && d.count <= 9;
        if (f.isWhole)
            f.whole = d.minus ? -static_cast<int>(d.digits) : static_cast<int>(d.digits);
    }
    if (!text.empty() && text.size() <= sizeof textSeen_.text) {
        std::memcpy(textSeen_.text, text.data(), text.size());
        textSeen_.size = text.size();
        textSeen_.field = f;
        textSeen_.plain = plain;
    }
    Append(f);
}

void ModelCells::AddField(long long whole)
{
    // At most nine digits: the whole number itself.
    if (whole >= -999999999 && whole <= 999999999) {
        Field f;
        f.value = static_cast<double>(whole < 0 ? -whole : whole);
        if (whole < 0)
            f.value = -f.value;
        f.isWhole = true;
        f.whole = static_cast<int>(whole);
        Append(f);
        return;
    }
    const unsigned long long digits = whole < 0 ? 0ull - static_cast<unsigned long long>(whole)
                                                : static_cast<unsigned long long>(whole);
    const int count = DigitCount(digits);
    Field f;
    if (count > 15)
        complete = false;
    f.value = static_cast<double>(digits);
    if (whole < 0)
        f.value = -f.value;
    f.isWhole = count <= 9;
    if (f.isWhole)
        f.whole = static_cast<int>(whole);
    fields.push_back(f);
    if (!groups.empty() && !groups.back().rows.empty())
        ++groups.back().rows.back().count;
}

void ModelCells::AddFixed(double value, int decimals)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    FixedSeen& seen = fixedSeen_[static_cast<std::size_t>((bits ^ (bits >> 31) ^ (bits >> 47) ^
                                                           static_cast<std::uint64_t>(decimals)) %
                                                          fixedSeen_.size())];
    if (seen.used && seen.bits == bits && seen.decimals == decimals) {
        if (!seen.fits)
            complete = false;
        Append(seen.field);
        return;
    }
    std::uint64_t n = 0;
    if (!num::fixedDigits(value, decimals, n) || decimals > 15) {
        // The text itself, as the general conversion writes it.
        char buf[400];
        const char* end = num::fixedTo(buf, buf + sizeof buf, value, decimals);
        if (!end) {
            complete = false;
            end = buf;
        }
        AddField(std::string_view(buf, static_cast<std::size_t>(end - buf)));
        return;
    }
    // The text: a sign when the value has one, the whole digits (at least
    // one), the point and the decimals.
    const int digits = DigitCount(n);
    const int count = std::max(1, digits - decimals) + decimals;
    Field f;
    if (count > 15)
        complete = false;
    const bool minus = std::signbit(value);
    f.value = num::PlainDecimal{n, count, decimals, minus, decimals > 0}.Value();
    f.isWhole = decimals == 0 && count <= 9;
    if (f.isWhole)
        f.whole = minus ? -static_cast<int>(n) : static_cast<int>(n);
    seen.used = true;
    seen.bits = bits;
    seen.decimals = decimals;
    seen.field = f;
    seen.fits = count <= 15;
    Append(f);
}

void ModelCells::AddRow(std::string_view text)
{
    BeginRow();
    for (;;) {
        const std::size_t at = text.find(';');
        AddField(text.substr(0, at));
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
}

namespace {

void WriteModel(QELPUU_data& project, const SectionServices& services, CalculationTexts& texts, bool lines);

} // namespace

void BuildCalculationModel(QELPUU_data& project, const SectionServices& services, CalculationTexts& texts)
{
    const std::size_t notes = texts.notes.size();
    WriteModel(project, services, texts, texts.linesWanted);
    // Cells that cannot stand for the text: the text after all.
    if (!texts.linesWanted &&
        !(CellsFit(texts.modelCells) && (texts.clipCells.lines == 0 || CellsFit(texts.clipCells)))) {
        texts.notes.resize(notes);
        WriteModel(project, services, texts, true);
    }
}

namespace {

void WriteModel(QELPUU_data& project, const SectionServices& services, CalculationTexts& texts, bool lines)
{
    texts.model.clear();
    texts.clips.clear();
    texts.modelCells.Clear();
    texts.clipCells.Clear();
    // Room for as many fields as the model before had (the cells of a
    // search's trial are new at every step).
    thread_local std::size_t fieldsBefore = 0;
    texts.modelCells.fields.reserve(fieldsBefore);
    struct KeepCount {
        const ModelCells& cells;
        ~KeepCount() { fieldsBefore = std::max(fieldsBefore, cells.fields.size()); }
    } keepCount{texts.modelCells};
    texts.plyModelRefused = false;
    ModelOut out{lines ? &texts.model : nullptr, texts.modelCells};
    const RakenneVektori& geometry = project.geometry;

    // (The list is the thread's, kept between models: ComputeNodePositions
    // starts it afresh.)
    thread_local Qellukuvektori positions(256, 256);
    ComputeNodePositions(project, services, positions);

    ModelData m;
    m.L = geometry.spanLength;
    const double p = geometry.pitchAngle;
    m.cp = std::cos(p * M_PI / 180.0);
    m.sp = std::sin(p * M_PI / 180.0);
    m.Q = positions.count;
    m.x.assign(positions.values.begin(), positions.values.begin() + positions.count);
    services.Dimensions(project, &m.family, nullptr, nullptr, &m.plies, 0, -1.0, 0);
    const int Q = m.Q;
    if (Q < 2) {
        texts.notes.push_back("The member has no length; no frame model was written");
        return;
    }

    // Every support, hinge and lateral support stands on one node, the
    // nearest: a support on two nodes a hair apart would hold the member
    // between them as if clamped, and the hair would give the reactions.
    // Two supports at one place (valuerange::SamePlace) are one support:
    // the first of them.
    m.supportRow.assign(static_cast<std::size_t>(Q), -1);
    const std::vector<int> standIn = geometry.SupportStandIns();
    const int firstSupport = geometry.FirstOfType(RakenneVektori::Support);
    for (std::size_t i = 0; i < standIn.size() && firstSupport >= 0; ++i) {
        if (standIn[i] != static_cast<int>(i))
            continue;
        const int row = firstSupport + static_cast<int>(i);
        const int k = NodeAt(m.x, geometry.GetReal(row, GeometryReal::X));
        if (k >= 0 && m.supportRow[static_cast<std::size_t>(k)] < 0)
            m.supportRow[static_cast<std::size_t>(k)] = row;
    }
    for (int k = 0; k < Q; ++k) {
        const int row = m.supportRow[static_cast<std::size_t>(k)];
        if (row >= 0 && geometry.GetInt(row, GeometryInt::Fixity) == ElasticSupportY)
            m.footK.push_back(k + 1);
    }
    const int footOffset = RoundUpThousand(Q);
    std::vector<char> hingeAt(static_cast<std::size_t>(Q), 0), lateralAt(static_cast<std::size_t>(Q), 0);
    const SivuTukiVektori& laterals = project.lateralSupports;
    for (int row = 0; row < laterals.rowCount; ++row) {
        const int type = laterals.GetInt(row, LateralInt::Type);
        const int k = NodeAt(m.x, laterals.GetReal(row, LateralReal::X));
        if (k < 0)
            continue;
        if (type == HingeType)
            hingeAt[static_cast<std::size_t>(k)] = 1;
        else if (type == 1 && laterals.GetInt(row, LateralInt::Restraint) == LateralAtSupport)
            lateralAt[static_cast<std::size_t>(k)] = 1;
    }

    // Elements: codes and sections.
    for (int k = 0; k + 1 < Q; ++k) {
        const double xa = m.x[static_cast<std::size_t>(k)], xb = m.x[static_cast<std::size_t>(k + 1)];
        m.startCode.push_back(k == 0 && hingeAt[0] ? "6111110" : "6111111");
        m.endCode.push_back(hingeAt[static_cast<std::size_t>(k + 1)] ? "6111110" : "6111111");
        m.section.push_back(EffectiveLengthSegmentAt(project, (xa + xb) / 2.0));
    }

    // Sections.
    const Qelvektori& segments = project.effectiveLengthSegments;
    m.segments = segments.rowCount;
    const bool varying = IsSlabFamily(m.family) || project.StructureTypeCode() == 6 || project.notches.rowCount > 0;
    m.sectionAtStart = SectionValuesAt(services, 0.0);
    for (int r = 0; r < segments.rowCount; ++r)
        m.sectionValues.push_back(varying ? SectionValuesAt(services, (segments.GetReal(r, EffectiveLengthReal::Start) +
                                                                       segments.GetReal(r, EffectiveLengthReal::End)) /
                                                                          2.0)
                                          : m.sectionAtStart);

    CollectLoads(project, m, texts.notes);

    auto nodeRow = [&](ModelOut& to, int number, double x, double shift) {
        to.Row(number, Fixed{x * m.cp - shift * m.sp, 3}, Fixed{x * m.sp + shift * m.cp, 3}, "0");
    };
    auto footRow = [&](ModelOut& to, int number, double x, double shift) {
        to.Row(number, Fixed{x * m.cp + m.L * m.sp - shift * m.sp, 3}, Fixed{x * m.sp - m.L * m.cp + shift * m.cp, 3},
               "0");
    };
    auto elementRow = [](ModelOut& to, int number, int n1, int n2, int material, int section, std::string_view a,
                         std::string_view b) { to.Row(number, n1, n2, material, section, a, b, "0", "0", "0"); };
    auto supportRows = [&](ModelOut& lines, int& number, int nodeShift, int footShift) {
        for (int k = 0; k < Q; ++k) {
            const int row = m.supportRow[static_cast<std::size_t>(k)];
            if (row < 0)
                continue;
            const int c = geometry.GetInt(row, GeometryInt::Fixity);
            ++number;
            const int code = SupportCode(c, p, number);
            const bool foot = c == ElasticSupportY;
            const int node = foot ? k + 1 + footShift : k + 1 + nodeShift;
            const std::string codeText = foot ? std::string("6111000") : I(code);
            // The spring of an elastic support is in its link (see linkMaterial).
            const std::string spring = foot ? F(0.0, 1)
                                       : Digit(c, 2) != 0 ? F(geometry.GetReal(row, GeometryReal::Spring), 1)
                                                          : std::string("0");
            lines.Add(Join({I(number), I(node), codeText, "0", spring, "0", "0", "0", "0"}));
        }
    };
    const std::string materials[] = {"1;1;" + F(1.0, 1) + ";" + F(1.0, 1) + ";1;1;1;1;1;1;1;1",
                                     "1;2;10000;10000;1;1;1;1;1;1;1;1"};
    // The spring of an elastic support is the link itself: a bar pinned at
    // the member node and held at the foot node, which stands perpendicular
    // to the member. Its axial stiffness E A / L is made the spring constant
    // (shared by the plies of the per-ply model), so the spring acts
    // perpendicular to the member at every pitch: vertically under a level
    // beam, horizontally on a column. A spring of 0 or less keeps the rigid
    // link (material 2); foot i (0-based) otherwise takes material 3 + i.
    auto linkMaterial = [&](std::size_t i, double axial, int plyCount, std::string* row) {
        const int k = m.footK[i];
        const int supportRow = m.supportRow[static_cast<std::size_t>(k - 1)];
        const double spring = geometry.GetReal(supportRow, GeometryReal::Spring) / plyCount;
        double ea = 0.0;
        if (!num::parseDouble(F(axial, 1), ea))  // the value the model text carries
            ea = axial;
        if (!(spring > 0.0) || !(ea > 0.0) || !std::isfinite(spring * m.L / ea))
            return 2;
        const int number = 3 + static_cast<int>(i);
        if (row)
            *row = "1;" + I(number) + ";" + num::roundTrip(spring * m.L / ea) + ";10000;1;1;1;1;1;1;1;1";
        return number;
    };

    // 1. Nodes.
    out.Header(101);
    for (int k = 0; k < Q; ++k)
        nodeRow(out, k + 1, m.x[static_cast<std::size_t>(k)], 0.0);
    for (int k : m.footK)
        footRow(out, k + footOffset, m.x[static_cast<std::size_t>(k - 1)], 0.0);
    // 2. Elements.
    out.Header(201);
    for (int k = 0; k + 1 < Q; ++k)
        elementRow(out, k + 1, k + 1, k + 2, 1, m.section[static_cast<std::size_t>(k)],
                                 m.startCode[static_cast<std::size_t>(k)], m.endCode[static_cast<std::size_t>(k)]);
    const double linkAxial = m.sectionValues.empty() ? 0.0 : m.sectionValues[0][3];
    for (std::size_t i = 0; i < m.footK.size(); ++i) {
        const int k = m.footK[i];
        elementRow(out, k + footOffset, k, k + footOffset, linkMaterial(i, linkAxial, 1, nullptr), 1,
                                 "6111110", "6111111");
    }
    // 3. Supports.
    out.Header(301);
    int supportNumber = 0;
    supportRows(out, supportNumber, 0, footOffset);
    for (int k = 0; k < Q; ++k) {
        if (m.supportRow[static_cast<std::size_t>(k)] >= 0 || !lateralAt[static_cast<std::size_t>(k)])
            continue;
        int code = LateralAtSupport;
        if (p == 0.0 && Digit(code, 4) == 0)
            code += 100;
        else if (p == 90.0 && Digit(code, 5) == 0)
            code += 10;
        code = code - Digit(code, 3) * 1000 + 1000;
        ++supportNumber;
        out.Add(Join({I(supportNumber), I(k + 1), I(code), "0", "0", "0", "0", "0", "0"}));
    }
    // 4. Loads.
    out.Header(401);
    int loadNumber = 0;
    for (const ModelLoad& l : m.loads)
        LoadRow(out, ++loadNumber, l, 0, 1.0);
    // 5. Materials, 6. sections.
    out.Header(501);
    out.Add(materials[0]);
    out.Add(materials[1]);
    for (std::size_t i = 0; i < m.footK.size(); ++i) {
        std::string row;
        if (linkMaterial(i, linkAxial, 1, &row) > 2)
            out.Add(row);
    }
    out.Header(601);
    for (int r = 0; r < m.segments; ++r)
        SectionRow(out, r + 1, m.sectionValues[static_cast<std::size_t>(r)]);
    // 7. Couplings.
    if (!m.footK.empty()) {
        out.Header(701);
        int number = 0;
        for (int k : m.footK)
            out.Add(Join({I(++number), I(k + footOffset), I(k), "6001000"}));
    }
    out.Header(999);

    // The per-ply model.
    const int np = m.plies;
    if (m.family != 0 || np <= 1 || project.additionalParts.CountKind(ClipKind) <= 0)
        return;
    if (np > MaxPlies || np * Q - 1 > ClipNumberBase) {
        texts.plyModelRefused = true;
        texts.notes.push_back("The per-ply model of " + I(np) + " plies and " + I(Q) +
                              " nodes per ply is too large to number (at most " + I(MaxPlies) +
                              " plies and " + I(ClipNumberBase) + " elements in all)");
        return;
    }
    std::vector<int> clipK;
    for (int k = 0; k < Q; ++k)
        if (project.additionalParts.FindNear(m.x[static_cast<std::size_t>(k)], FeatureTolerance, ClipKind) >= 0)
            clipK.push_back(k + 1);
    const int plyFootOffset = RoundUpThousand(np * Q);
    // Links stay below the clip numbers while they fit; otherwise they go
    // above every clip number, where no clip part answers to them.
    const int clipTop = ClipNumberBase + 1 + 10 * static_cast<int>(clipK.size()) + MaxPlies;
    const int linkOffset = plyFootOffset + np * Q <= ClipNumberBase ? plyFootOffset : RoundUpThousand(clipTop + 1);
    ModelOut ply{lines ? &texts.clips : nullptr, texts.clipCells};
    ply.Header(101);
    for (int s = 0; s < np; ++s) {
        const double shift = 1000.0 * s;
        for (int k = 0; k < Q; ++k)
            nodeRow(ply, s * Q + k + 1, m.x[static_cast<std::size_t>(k)], shift);
        for (int k : m.footK)
            footRow(ply, s * Q + k + plyFootOffset, m.x[static_cast<std::size_t>(k - 1)], shift);
    }
    ply.Header(201);
    for (int s = 0; s < np; ++s) {
        for (int k = 0; k + 1 < Q; ++k)
            elementRow(ply, s * Q + k + 1, s * Q + k + 1, s * Q + k + 2, 1,
                                     m.section[static_cast<std::size_t>(k)], m.startCode[static_cast<std::size_t>(k)],
                                     m.endCode[static_cast<std::size_t>(k)]);
        for (std::size_t i = 0; i < m.footK.size(); ++i) {
            const int k = m.footK[i];
            elementRow(ply, s * Q + k + linkOffset, s * Q + k, s * Q + k + plyFootOffset,
                                     linkMaterial(i, m.sectionAtStart[3], np, nullptr), 1, "6111110", "6111111");
        }
    }
    for (std::size_t j = 0; j < clipK.size(); ++j)
        for (int s = 0; s + 1 < np; ++s)
            elementRow(ply, 10 * static_cast<int>(j) + s + ClipNumberBase + 1, s * Q + clipK[j],
                                     (s + 1) * Q + clipK[j], 2, 1, "6111110", "6111000");
    ply.Header(301);
    int plySupport = 0;
    for (int s = 0; s < np; ++s)
        supportRows(ply, plySupport, s * Q, s * Q + plyFootOffset);
    ply.Header(401);
    for (int s = 0; s < np; ++s)
        for (const ModelLoad& l : m.loads) {
            const bool first = l.spare == static_cast<double>(PlyNoteFirstPly),
                       last = l.spare == static_cast<double>(PlyNoteLastPly);
            if ((first && s != 0) || (last && s != np - 1))
                continue;
            const double scale = first || last ? 1.0 : 1.0 / np;
            LoadRow(ply, ++loadNumber, l, s * Q, scale);
        }
    ply.Header(501);
    ply.Add(materials[0]);
    ply.Add(materials[1]);
    for (std::size_t i = 0; i < m.footK.size(); ++i) {
        std::string row;
        if (linkMaterial(i, m.sectionAtStart[3], np, &row) > 2)
            ply.Add(row);
    }
    ply.Header(601);
    for (int r = 0; r < m.segments; ++r)
        SectionRow(ply, r + 1, m.sectionAtStart);
    if (!m.footK.empty()) {
        ply.Header(701);
        const int f = static_cast<int>(m.footK.size());
        for (int s = 0; s < np; ++s)
            for (int i = 0; i < f; ++i) {
                const int k = m.footK[static_cast<std::size_t>(i)];
                ply.Add(Join({I(i + f * s + 1), I(s * Q + k + plyFootOffset), I(s * Q + k), "6001000"}));
            }
    }
    ply.Header(999);
}

} // namespace

// ---- Run ---------------------------------------------------------------------

namespace {

// The solver's messages as a person reads them: in English, from the
// vocabulary. The solver's own lines stay in the model's message text.
void AppendMessages(std::vector<std::string>& out, const FEM_kaikki& model, const KieliSanasto& vocabulary)
{
    const auto lines = fem::EnglishMessages(model.messageText, vocabulary);
    out.insert(out.end(), lines.begin(), lines.end());
}

// The table of a model that a text group fills (null for none).
Qelvektori* TableOf(FEM_kaikki& model, int group);

} // namespace

bool CellsFit(const ModelCells& cells)
{
    if (!cells.complete || cells.lines == 0)
        return false;
    // The layouts of the models' tables.
    static const FEM_SolmuVektori nodes(2, 2);
    static const FEM_SauvaVektori members(2, 2);
    static const FEM_TuetVektori supports(2, 2);
    static const FEM_KuormaVektori loads(2, 2);
    static const FEM_MateriaaliVektori materials(2, 2);
    static const FEM_KytkennatVektori couplings(2, 2);
    std::vector<int> seen;
    for (const ModelCells::Group& g : cells.groups) {
        if (std::find(seen.begin(), seen.end(), g.number) != seen.end())
            return false;
        seen.push_back(g.number);
        const Qelvektori* table = nullptr;
        switch (g.number) {
        case 101: table = &nodes; break;
        case 201: table = &members; break;
        case 301: table = &supports; break;
        case 401: table = &loads; break;
        case 501:
        case 601: table = &materials; break;
        case 701: table = &couplings; break;
        default: break;
        }
        if (!table)
            continue;
        const int ni = table->IntCount(), nr = table->RealCount();
        if (table->TextCount() != 0)
            return false;
        for (const ModelCells::Row& row : g.rows) {
            if (row.count < ni + nr)
                return false;
            for (int k = 0; k < ni; ++k)
                if (!cells.fields[static_cast<std::size_t>(row.first + k)].isWhole)
                    return false;
        }
    }
    return true;
}

namespace {

// The table of a model that a text group fills (null for none).
Qelvektori* TableOf(FEM_kaikki& model, int group)
{
    switch (group) {
    case 101: return &model.nodes;
    case 201: return &model.members;
    case 301: return &model.supports;
    case 401: return &model.loads;
    case 501:
    case 601: return &model.materials;
    case 701: return &model.couplings;
    default: return nullptr;
    }
}

} // namespace

bool LoadCells(FEM_kaikki& model, const ModelCells& cells)
{
    if (!CellsFit(cells))
        return false;
    static const std::vector<std::string> noLines;
    model.LoadText("", &noLines, 1);
    thread_local std::vector<int> ints;
    thread_local std::vector<double> reals;
    for (const ModelCells::Group& g : cells.groups) {
        Qelvektori* table = TableOf(model, g.number);
        if (!table || g.rows.empty())
            continue;
        const std::size_t ni = static_cast<std::size_t>(table->IntCount());
        const std::size_t nr = static_cast<std::size_t>(table->RealCount());
        ints.resize(g.rows.size() * ni + 1);
        reals.resize(g.rows.size() * nr + 1);
        for (std::size_t r = 0; r < g.rows.size(); ++r) {
            const ModelCells::Field* f = &cells.fields[static_cast<std::size_t>(g.rows[r].first)];
            for (std::size_t k = 0; k < ni; ++k)
                ints[r * ni + k] = f[k].whole;
            for (std::size_t k = 0; k < nr; ++k)
                reals[r * nr + k] = f[ni + k].value;
        }
        table->ReserveRows(table->rowCount + static_cast<int>(g.rows.size()));
        if (!table->AppendRows(reals.data(), ints.data(), static_cast<int>(g.rows.size())))
            for (std::size_t r = 0; r < g.rows.size(); ++r)
                table->AddRow(nullptr, std::span<const double>(&reals[r * nr], nr),
                              std::span<const int>(&ints[r * ni], ni));
    }
    return true;
}

namespace {

// Loads a model from the cells of its text, or else from its lines.
void LoadModel(FEM_kaikki& model, const ModelCells& cells, const std::vector<std::string>& lines)
{
    if (!LoadCells(model, cells))
        model.LoadText("", &lines, 1);
}

// The lines a text has, whether written or kept as cells.
std::size_t LineCount(const ModelCells& cells, const std::vector<std::string>& lines)
{
    return std::max(lines.size(), static_cast<std::size_t>(cells.lines));
}

} // namespace

int RunCalculationModel(QELPUU_data& project, FEM_kaikki& model1, FEM_kaikki& model2, FEM_kaikki& model3,
                        CalculationTexts& texts)
{
    texts.output.clear();
    project.calculated = 0;
    project.frameModel2Deferred = false;
    // Only the project's own model 2, solved as model 1's twin, can wait.
    const bool defer = texts.deferShearModel && &model1 == &project.frameModel1 && &model2 == &project.frameModel2;
    auto finish = [&](int result) {
        texts.output.insert(texts.output.end(), texts.notes.begin(), texts.notes.end());
        return result;
    };
    const bool usePly = project.additionalParts.CountKind(ClipKind) > 0 && LineCount(texts.clipCells, texts.clips) > 9;
    // Models 1 and 2 share the text: it is read once and copied (a model 2
    // that waits is copied when it is solved, from model 1's tables as
    // they are now: see SolveDeferredShearModel).
    LoadModel(model1, texts.modelCells, texts.model);
    if (defer)
        model2.Unsolve();
    else
        model2.CopyModel(model1);
    if (usePly)
        LoadModel(model3, texts.clipCells, texts.clips);
    else
        model3.Reset();  // no stale solution of an earlier member stays queryable
    if (LineCount(texts.modelCells, texts.model) == 0) {
        texts.output.push_back("No frame model was written");
        return finish(-1);
    }
    if (model1.ModelCheck() != 0) {
        AppendMessages(texts.output, model1, project.vocabulary);
        return finish(-1);
    }
    // Model 1 has just passed the check and model 2 holds a copy of its
    // tables: neither is checked again, and model 2 takes the load vectors
    // of model 1. Model 3 has a text of its own.
    model1.SolveChecked();
    if (!defer)
        model2.SolveCheckedLike(&model1);
    if (usePly)
        model3.Solve();
    if (model1.messageText.GetRowCount(1001) > 0 || model1.Status() != 1) {
        AppendMessages(texts.output, model1, project.vocabulary);
        return finish(-1);
    }
    if (!defer && model2.Status() != 1) {
        texts.output.push_back("Frame model 2 (with shear deformation) was not solved:");
        AppendMessages(texts.output, model2, project.vocabulary);
        return finish(-1);
    }
    if (usePly && model3.Status() != 1) {
        texts.output.push_back("Frame model 3 (per ply) was not solved:");
        AppendMessages(texts.output, model3, project.vocabulary);
        return finish(-1);
    }
    if (texts.plyModelRefused) {
        texts.output.push_back("Frame model 3 (per ply) could not be written:");
        return finish(-1);
    }
    project.calculated = 1;
    project.frameModel2Deferred = defer;
    return finish(0);
}

bool SolveDeferredShearModel(QELPUU_data& project)
{
    if (!project.frameModel2Deferred)
        return true;
    project.frameModel2Deferred = false;
    if (project.frameModel2.SolveCopyOf(project.frameModel1) == 1)
        return true;
    project.calculated = 0;
    return false;
}

int RunCalculationModel(QELPUU_data& project, FrameModels& models, CalculationTexts& texts)
{
    return RunCalculationModel(project, models.Model(1), models.Model(2), models.Model(3), texts);
}

int RunCalculationModel(QELPUU_data& project, CalculationTexts& texts)
{
    return RunCalculationModel(project, project.frameModel1, project.frameModel2, project.frameModel3, texts);
}

int RunAnalysis(QELPUU_data& project, CalculationTexts& texts)
{
    const SectionServices services = ProjectSectionServices(project);
    texts.notes.clear();
    SplitLoadsBySpan(project, services, &texts.notes);
    BuildCalculationModel(project, services, texts);
    return RunCalculationModel(project, texts);
}

int RunAnalysis(QELPUU_data& project, const SectionServices& services, FrameModels& models, CalculationTexts& texts)
{
    texts.notes.clear();
    SplitLoadsBySpan(project, services, &texts.notes);
    BuildCalculationModel(project, services, texts);
    return RunCalculationModel(project, models, texts);
}
