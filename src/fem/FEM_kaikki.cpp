#include "FEM_kaikki.h"

#include "FEM_bandwork.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <exception>
#include <unordered_set>

namespace {

template <class T, class A>
bool sameValues(const std::vector<T, A>& a, const std::vector<T, A>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

} // namespace

FEM_kaikki::FEM_kaikki()
    : nodes(20, 20)
    , members(20, 20)
    , supports(20, 20)
    , loads(20, 20)
    , materials(20, 20)
    , couplings(20, 20)
    , nodeEquations(20, 20)
    , elementEquations(20, 20)
{
    nodeEquations.SetColumns(0, 8, 0);
    elementEquations.SetColumns(0, 18, 0);
    Reset();
}

// The solution's large lists lie in kept memory (see KeptMemory.h): what a
// model gives back serves the next one of the process.
FEM_kaikki::~FEM_kaikki() = default;

void FEM_kaikki::Reset()
{
    inputText.Clear();
    inputText.SetFileName("");
    messageText.Clear();
    messageText.SetFileName("");
    nodes.Clear();
    members.Clear();
    supports.Clear();
    loads.Clear();
    materials.Clear();
    couplings.Clear();
    nodeEquations.Clear();
    elementEquations.Clear();
    nodeEquationIndex_.clear();
    elementIndex_.clear();
    elementRowByMember_.clear();
    unreadRows_.clear();
    expanded_ = false;
    FreeSolution(true);
    rigidStiffness_ = 1e10;
    status_ = 0;
}

namespace {

// Numbers of the solutions of every model, never given twice in a run.
std::atomic<unsigned long long> solutionNumbers{0};

} // namespace

void FEM_kaikki::FreeSolution(bool release)
{
    solution_ = ++solutionNumbers;
    twinOf_ = nullptr;
    loadsTaken_ = false;
    loadsComparedWith_ = nullptr;
    band_.clear();
    loadVectors_.clear();
    caseLoads_.clear();
    elementAxes_.clear();
    elementTerms_.clear();
    memberLoadCaseStart_.clear();
    memberLoadElements_.clear();
    memberLoadRows_.clear();
    memberLoadTerms_.clear();
    memberLoadCells_.clear();
    memberLoadResolved_.clear();
    memberLoadLengths_.clear();
    loadRowsIndexed_ = -1;
    endCurves_.clear();
    endDiagrams_.clear();
    endCurveKept_.clear();
    endDiagramKept_.clear();
    endEquations_.clear();
    endLoads_.clear();
    caseIndex_.clear();
    caseIndexByNumber_.clear();
    firstSupport_.clear();
    if (release) {
        band_.shrink_to_fit();
        loadVectors_.shrink_to_fit();
        caseLoads_.shrink_to_fit();
        elementAxes_.shrink_to_fit();
        elementTerms_.shrink_to_fit();
        memberLoadCaseStart_.shrink_to_fit();
        memberLoadElements_.shrink_to_fit();
        memberLoadRows_.shrink_to_fit();
        memberLoadTerms_.shrink_to_fit();
        memberLoadCells_.shrink_to_fit();
        memberLoadResolved_.shrink_to_fit();
        memberLoadLengths_.shrink_to_fit();
        stiffnessEntries_ = fem::BandEntries{};
    }
    n_ = 0;
    w_ = 0;
    caseCount_ = 0;
}

void FEM_kaikki::Unsolve()
{
    FreeSolution();
    status_ = 0;
    messageText.Clear();
}

double FEM_kaikki::PointDistance(const double* p1, const double* p2)
{
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    const double dz = p2[2] - p1[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double FEM_kaikki::MemberLength(int member) const
{
    // A solved member: its rows as the element table holds them, while they
    // are still the rows a search finds (the first of their numbers).
    if (Solved()) {
        const int er = ElementRow(member);
        if (er >= 0 && er < elementEquations.rowCount) {
            const int row = elementEquations.GetInt(er, 13);
            const int r1 = elementEquations.GetInt(er, 14);
            const int r2 = elementEquations.GetInt(er, 15);
            auto first = [](const Qelvektori& t, int r, int number) {
                return r >= 0 && r < t.rowCount && t.GetInt(r, 0) == number && (r == 0 || t.GetInt(r - 1, 0) != number);
            };
            if (first(members, row, member) && first(nodes, r1, members.GetInt(row, 1)) &&
                first(nodes, r2, members.GetInt(row, 2))) {
                const double p1[3] = {nodes.GetReal(r1, 0), nodes.GetReal(r1, 1), nodes.GetReal(r1, 2)};
                const double p2[3] = {nodes.GetReal(r2, 0), nodes.GetReal(r2, 1), nodes.GetReal(r2, 2)};
                return PointDistance(p1, p2);
            }
        }
    }
    const int row = members.FindRow(member);
    if (row < 0)
        return 0.0;
    const int r1 = nodes.FindRow(members.GetInt(row, 1));
    const int r2 = nodes.FindRow(members.GetInt(row, 2));
    if (r1 < 0 || r2 < 0)
        return 0.0;
    const double p1[3] = {nodes.GetReal(r1, 0), nodes.GetReal(r1, 1), nodes.GetReal(r1, 2)};
    const double p2[3] = {nodes.GetReal(r2, 0), nodes.GetReal(r2, 1), nodes.GetReal(r2, 2)};
    return PointDistance(p1, p2);
}

// ---- solution ----

int FEM_kaikki::Solve()
{
    return SolveGuarded(true, nullptr, false);
}

int FEM_kaikki::SolveGuarded(bool check, const FEM_kaikki* like, bool numbered)
{
    status_ = 0;
    try {
        status_ = SolveSteps(check, like, numbered);
    } catch (const std::exception&) {
        // Out of memory while building the system: no solution.
        FreeSolution(true);
        status_ = -3;
        Message(1001, "Yhtälöryhmä on liian suuri (-3)");
    }
    return status_;
}

int FEM_kaikki::SolveChecked()
{
    return SolveCheckedLike(nullptr);
}

int FEM_kaikki::SolveCheckedLike(const FEM_kaikki* solved)
{
    return SolveGuarded(false, solved, false);
}

namespace {

// Doubles of the side-by-side copy of the load vectors that a thread keeps
// between solutions (8 MB).
constexpr std::size_t KeptSideBySide = 1 << 20;

} // namespace

int FEM_kaikki::SolveSteps(bool check, const FEM_kaikki* like, bool numbered)
{
    const int numberedEquations = n_;
    FreeSolution();
    int status = 0;
    if (check) {
        status = ModelCheck();
    } else {
        messageText.Clear();
    }
    if (status < 0) {
        // Also in the solution's group, so that "group 1001 empty" never
        // passes a model that was refused.
        Message(1001, "Mallin tarkistuksessa virhe (" + std::to_string(status) + ")");
        return status;
    }
    if (numbered) {
        n_ = numberedEquations;
    } else {
        ExpandEndReleases();
        NumberEquations();
        BuildElementEquationTable();
    }
    if (!EverythingNumbered())
        return -4;
    if (AssembleStiffness() < 0) {
        FreeSolution(true);
        Message(1001, "Yhtälöryhmä on liian suuri (-3)");
        return -3;
    }
    // The load vectors do not depend on the stiffness: a model of the same
    // tables solved with another one has them already.
    loadsTaken_ = like && TakeLoadVectors(*like);
    if (!loadsTaken_)
        AssembleLoadVectors();
    if (band_.empty() || loadVectors_.empty() || n_ <= 0 || w_ <= 0 || caseCount_ <= 0) {
        // Nothing to solve is a failure, never a silent success.
        Message(1001, "Yhtälöryhmää ei voitu muodostaa (-2)");
        return -2;
    }
    // The unfactorised equations, kept to weigh the solution against them:
    // the entries of the band other than zero (a frame's band is mostly
    // zeros), and the loads (in kept memory, as every large list of the solution:
    // a large model would map fresh memory for each copy).
    stiffnessEntries_.Build(band_.data(), n_, w_);
    // (The loads stay with the solution: another model of the same loads
    // takes them from there.)
    caseLoads_.assign(loadVectors_.begin(), loadVectors_.end());
    // (With the pattern of the factorised band for the solution below, in
    // lists the thread keeps between solutions.)
    thread_local fem::BandPattern pattern;
    status = fem::BandFactoriseEntries(band_.data(), n_, w_, stiffnessEntries_, pattern);
    if (status < 0) {
        Message(1001, "Gaussin eliminoinnissa virhe (" + std::to_string(status) + ")");
        return status;
    }
    // The load cases eight at a time side by side, the rest one by one:
    // every case takes the same steps either way.
    constexpr int Block = 8;
    const std::size_t n = static_cast<std::size_t>(n_);
    const int blocked = caseCount_ - caseCount_ % Block;
    // The side-by-side copy is the thread's own, kept for the next solution
    // unless it is large (then it goes back to kept memory at the end).
    thread_local keptmemory::Vector<double> kept;
    keptmemory::Vector<double> large;
    keptmemory::Vector<double>& sideBySide = n * Block <= KeptSideBySide ? kept : large;
    if (blocked > 0 && sideBySide.size() < n * Block)
        sideBySide.resize(n * Block);
    for (int first = 0; first < blocked && status >= 0; first += Block) {
        const double* from = loadVectors_.data() + static_cast<std::size_t>(first) * n;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < Block; ++c)
                sideBySide[i * Block + c] = from[c * n + i];
        status = fem::BandSolveSideBySide(band_.data(), &pattern, sideBySide.data(), n_, w_, Block);
        double* to = loadVectors_.data() + static_cast<std::size_t>(first) * n;
        for (std::size_t c = 0; c < Block; ++c)
            for (std::size_t i = 0; i < n; ++i)
                to[c * n + i] = sideBySide[i * Block + c];
    }
    if (status >= 0 && blocked < caseCount_) {
        std::vector<double*> vectors;
        for (int c = blocked; c < caseCount_; ++c)
            vectors.push_back(loadVectors_.data() + static_cast<std::size_t>(c) * n);
        const int rest = caseCount_ - blocked;
        status = fem::BandSolveEach(band_.data(), pattern, vectors.data(), n_, w_, rest);
    }
    if (status < 0) {
        Message(1001, "Siirtymien ratkaisussa virhe (" + std::to_string(status) + ")");
        return status;
    }
    // A value that is not finite turns its product with zero into NaN, and
    // a NaN stays in the sums.
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    const std::size_t values = loadVectors_.size();
    std::size_t k = 0;
    for (; k + 4 <= values; k += 4)
        for (std::size_t i = 0; i < 4; ++i)
            sums[i] += loadVectors_[k + i] * 0.0;
    for (; k < values; ++k)
        sums[0] += loadVectors_[k] * 0.0;
    if (!(sums[0] + sums[1] + sums[2] + sums[3] == 0.0)) {
        Message(1001, "Siirtymien ratkaisussa virhe (-32)");
        return -32;
    }
    // A mechanism can leave a pivot above the noise limit of the
    // factorisation when short and long elements meet (the rounding of the
    // stiff short ones is itself large): the displacements then balance
    // the loads only through that noise. The residual forces doing a
    // sizeable share of the loads' work tell it.
    // The displacements are finite here, as the entries' ratios need.
    std::vector<double> ratios(static_cast<std::size_t>(caseCount_));
    stiffnessEntries_.ResidualWorkRatios(loadVectors_.data(), caseLoads_.data(), caseCount_, ratios.data());
    for (const double ratio : ratios)
        if (!(std::fabs(ratio) <= FEM_ratkaisija::UnbalancedWork)) {
            Message(1001, "Gaussin eliminoinnissa virhe (-1)");
            return -1;
        }
    solvedInputChanges_ = CurrentInputChanges();
    return 1;
}

FEM_kaikki::InputChanges FEM_kaikki::CurrentInputChanges() const
{
    return {nodes.Changes(), members.Changes(), supports.Changes(), materials.Changes(), couplings.Changes(),
            loads.Changes()};
}

bool FEM_kaikki::InputAsSolved() const
{
    return status_ == 1 && Solved() && CurrentInputChanges() == solvedInputChanges_;
}

bool FEM_kaikki::EverythingNumbered()
{
    int firstMember = 0;
    int missingMembers = 0;
    for (int row = 0; row < members.rowCount; ++row)
        if (NodeEquationRow(members.GetInt(row, 1)) < 0 ||
            NodeEquationRow(members.GetInt(row, 2)) < 0) {
            if (missingMembers++ == 0)
                firstMember = members.GetInt(row, 0);
        }
    int firstNode = 0;
    int missingNodes = 0;
    for (int row = 0; row < nodes.rowCount; ++row)
        if (NodeEquationRow(nodes.GetInt(row, 0)) < 0) {
            if (missingNodes++ == 0)
                firstNode = nodes.GetInt(row, 0);
        }
    // A member or node without equations would drop out of the solution
    // with its loads and still look solved.
    if (missingMembers > 0)
        Message(1001, "Sauva " + std::to_string(firstMember) + " jäi ilman yhtälöitä (-4)");
    if (missingNodes > 0)
        Message(1001, "Solmu " + std::to_string(firstNode) + " jäi ilman yhtälöitä (-4)");
    return missingMembers == 0 && missingNodes == 0;
}

void FEM_kaikki::UndoExpansion()
{
    members.RestoreEndNodes(nodes.generationLimit);
    nodes.PurgeGenerated();
    couplings.PurgeGenerated();
    expanded_ = false;
}

void FEM_kaikki::ExpandEndReleases()
{
    UndoExpansion();
    for (int row = 0; row < members.rowCount; ++row)
        for (int end = 0; end <= 1; ++end) {
            int code = 0;
            if (members.EndReleaseCode(row, end, code) != 1 || nodes.rowCount == 0)
                continue;
            const int node = members.GetInt(row, 1 + end);
            const int copy = nodes.CopyNode(node);
            if (copy < 0)
                continue;
            couplings.AddGenerated(copy, node, code);
            members.SetEndNode(row, end, copy);
        }
    expanded_ = true;
}

void FEM_kaikki::NumberEquations()
{
    nodeEquations.Clear();
    nodeEquations.ReserveRows(nodes.rowCount);
    nodeEquationIndex_.clear();
    std::unordered_set<int> slaves;
    std::unordered_map<int, std::vector<int>> byMaster;
    for (int row = 0; row < couplings.rowCount; ++row) {
        slaves.insert(couplings.GetInt(row, 1));
        byMaster[couplings.GetInt(row, 2)].push_back(row);
    }
    int next = 0;
    // The rows are gathered (in a list the thread keeps) and added together
    // at the end, each after the rows before it (where the table puts them:
    // see below).
    thread_local std::vector<int> rows;
    rows.clear();
    auto add = [&](const int* ints) {
        nodeEquationIndex_[ints[0]] = static_cast<int>(rows.size() / 8);
        rows.resize(rows.size() + 8);
        std::copy_n(ints, 8, rows.end() - 8);
    };
    int ints[8];
    for (int row = 0; row < nodes.rowCount; ++row) {
        const int node = nodes.GetInt(row, 0);
        if (nodeEquationIndex_.count(node) || slaves.count(node))
            continue;
        ints[0] = node;
        for (int d = 1; d <= 6; ++d)
            ints[d] = ++next;
        ints[7] = row;
        add(ints);
        const auto found = byMaster.find(node);
        if (found == byMaster.end())
            continue;
        const int master[6] = {ints[1], ints[2], ints[3], ints[4], ints[5], ints[6]};
        for (int c : found->second) {
            DigitCode digits{};
            const int slave = couplings.SlaveOfRow(node, c, &digits);
            if (slave < 0 || nodeEquationIndex_.count(slave))
                continue;
            ints[0] = slave;
            for (int d = 1; d <= 6; ++d)
                ints[d] = digits[static_cast<std::size_t>(d)] != 0 ? master[d - 1] : ++next;
            ints[7] = nodes.FindRow(slave);
            add(ints);
        }
    }
    // (A table that would not take them in order takes them one by one.)
    if (!nodeEquations.AppendRows(nullptr, rows.data(), static_cast<int>(rows.size() / 8)))
        for (std::size_t k = 0; k < rows.size(); k += 8)
            nodeEquationIndex_[rows[k]] = nodeEquations.AddRow(nullptr, nullptr, &rows[k]);
    n_ = next;
}

void FEM_kaikki::BuildElementEquationTable()
{
    elementEquations.Clear();
    elementEquations.ReserveRows(members.rowCount);
    elementIndex_.clear();
    // The rows are gathered (in a list the thread keeps) and added together
    // at the end, each after the rows before it (where the table puts them:
    // see below).
    thread_local std::vector<int> rows;
    rows.clear();
    int ints[18];
    // The material and section rows of the member before, for members of
    // the same ones.
    int material[2] = {0, materials.FindRow(1, 0)};
    int section[2] = {0, materials.FindRow(2, 0)};
    for (int row = 0; row < members.rowCount; ++row) {
        const int start = members.GetInt(row, 1);
        const int end = members.GetInt(row, 2);
        const int es = NodeEquationRow(start);
        const int ee = NodeEquationRow(end);
        if (es < 0 || ee < 0)
            continue;
        ints[0] = members.GetInt(row, 0);
        for (int d = 0; d < 6; ++d) {
            ints[1 + d] = nodeEquations.GetInt(es, 1 + d);
            ints[7 + d] = nodeEquations.GetInt(ee, 1 + d);
        }
        ints[13] = row;
        // The node rows as the numbering found them: the first row of each
        // number, as nodes.FindRow finds it.
        ints[14] = nodeEquations.GetInt(es, 7);
        ints[15] = nodeEquations.GetInt(ee, 7);
        const int m = members.GetInt(row, 3);
        if (m != material[0])
            material[0] = m, material[1] = materials.FindRow(1, m);
        const int sec = members.GetInt(row, 4);
        if (sec != section[0])
            section[0] = sec, section[1] = materials.FindRow(2, sec);
        ints[16] = material[1];
        ints[17] = section[1];
        elementIndex_.emplace(ints[0], static_cast<int>(rows.size() / 18));
        rows.resize(rows.size() + 18);
        std::copy_n(ints, 18, rows.end() - 18);
    }
    // (A table that would not take them in order takes them one by one.)
    if (!elementEquations.AppendRows(nullptr, rows.data(), static_cast<int>(rows.size() / 18))) {
        elementIndex_.clear();
        for (std::size_t k = 0; k < rows.size(); k += 18)
            elementIndex_.emplace(rows[k], elementEquations.AddRow(nullptr, nullptr, &rows[k]));
    }
    DenseIndex(elementIndex_, elementRowByMember_);
}

bool FEM_kaikki::ElementDataOf(int elementRow, ElementData& data) const
{
    if (elementRow < 0 || elementRow >= elementEquations.rowCount)
        return false;
    ElementEndPoints(elementRow, data.p1, data.p2, &data.length);
    const int memberRow = elementEquations.GetInt(elementRow, 13);
    const int material = elementEquations.GetInt(elementRow, 16);
    const int section = elementEquations.GetInt(elementRow, 17);
    data.e = materials.GetReal(material, 0);
    data.g = materials.GetReal(material, 1);
    data.i1 = materials.GetReal(section, 0);
    data.i2 = materials.GetReal(section, 1);
    data.j = materials.GetReal(section, 2);
    data.a = materials.GetReal(section, 3);
    data.as1 = materials.GetReal(section, 5);
    data.as2 = materials.GetReal(section, 6);
    data.roll = members.GetReal(memberRow, 0) + materials.GetReal(section, 4);
    return true;
}

bool FEM_kaikki::SolvedElementData(int elementRow, ElementData& data) const
{
    const ElementTerms* terms = KeptTerms(elementRow);
    if (!terms)
        return ElementDataOf(elementRow, data);
    data.length = terms->length;
    data.e = terms->e;
    data.a = terms->a;
    data.i1 = terms->i1;
    data.i2 = terms->i2;
    return true;
}

void FEM_kaikki::LocalStiffness(const ElementData& data, double* k78) const
{
    solver.BeamStiffness(k78, data.i1, data.i2, data.j, data.a, data.e, data.g, data.length,
                         data.as1, data.as2);
}

int FEM_kaikki::AssembleStiffness()
{
    int w = 0;
    for (int row = 0; row < elementEquations.rowCount; ++row) {
        int lo = elementEquations.GetInt(row, 1);
        int hi = lo;
        for (int k = 2; k <= 12; ++k) {
            lo = std::min(lo, elementEquations.GetInt(row, k));
            hi = std::max(hi, elementEquations.GetInt(row, k));
        }
        w = std::max(w, hi - lo + 1);
    }
    w_ = w;
    const long long n = n_;
    const long long cases = loads.CountLoadCases(0);
    if (n * w + n * cases > MaxSystemSize)
        return -1;
    band_.clear();
    if (n * w > 0)
        band_.resize(static_cast<std::size_t>(n * w));  // zeros; keeps an earlier capacity
    if (band_.empty())
        return 0;
    const std::size_t W = static_cast<std::size_t>(w);
    auto at = [this, W](int row, int offset) -> double& {
        return band_[static_cast<std::size_t>(row) * W + static_cast<std::size_t>(offset)];
    };

    // Equations that some element reaches: a zero diagonal there is a
    // fault of the model, not an unused equation.
    std::vector<char> touched(static_cast<std::size_t>(n_), 0);
    double k[FEM_ratkaisija::PackedSize];
    int eq[12];
    // The axes of every element, kept for the load vectors and the queries.
    elementAxes_.assign(static_cast<std::size_t>(elementEquations.rowCount) * 9, 0.0);
    // And what the result queries need of each, kept with the solution.
    elementTerms_.resize(static_cast<std::size_t>(elementEquations.rowCount));
    termsShear_ = solver.shearDeformation;
    // An element's stiffness in global axes follows from its length,
    // material, section and axes alone: the elements of a beam cut into
    // equal parts share one, worked out once with its entries other than
    // zero (in the order they are added, so every sum takes the same steps).
    struct StiffnessKey {
        double length, e, g, i1, i2, j, a, as1, as2;
        double axes[9];
    };
    struct ElementStiffness {
        bool used = false;
        StiffnessKey key;
        ElementTerms terms;
        int count = 0;
        unsigned char at[FEM_ratkaisija::PackedSize][2];  // (j, c) of each entry
        double value[FEM_ratkaisija::PackedSize];
    };
    std::array<ElementStiffness, 4> known{};
    std::size_t nextKnown = 0;
    for (int row = 0; row < elementEquations.rowCount; ++row) {
        ElementTerms& terms = elementTerms_[static_cast<std::size_t>(row)];
        ElementData data;
        ElementDataOf(row, data);
        double* axes = &elementAxes_[static_cast<std::size_t>(row) * 9];
        FEM_ratkaisija::MemberAxes(axes, data.p1, data.p2, data.roll);
        StiffnessKey key{data.length, data.e, data.g, data.i1, data.i2, data.j, data.a, data.as1, data.as2, {}};
        std::copy_n(axes, 9, key.axes);
        const ElementStiffness* stiffness = nullptr;
        for (const ElementStiffness& candidate : known)
            if (candidate.used && std::memcmp(&candidate.key, &key, sizeof key) == 0) {
                stiffness = &candidate;
                break;
            }
        if (!stiffness) {
            ElementStiffness& fresh = known[nextKnown];
            nextKnown = (nextKnown + 1) % known.size();
            LocalStiffness(data, k);
            KeepTerms(data, k, fresh.terms);
            fresh.terms.globalAxes = fem::AxesAreGlobal(axes);
            FEM_ratkaisija::TransformStiffness(k, axes);
            fresh.count = 0;
            for (int j = 0; j < 12; ++j)
                for (int c = j; c < 12; ++c) {
                    const double v = k[FEM_ratkaisija::PackedIndex(j, c)];
                    if (v == 0.0)
                        continue;
                    fresh.at[fresh.count][0] = static_cast<unsigned char>(j);
                    fresh.at[fresh.count][1] = static_cast<unsigned char>(c);
                    fresh.value[fresh.count] = v;
                    ++fresh.count;
                }
            fresh.key = key;
            fresh.used = true;
            stiffness = &fresh;
        }
        terms = stiffness->terms;
        for (int j = 0; j < 12; ++j) {
            eq[j] = elementEquations.GetInt(row, 1 + j);
            touched[static_cast<std::size_t>(eq[j] - 1)] = 1;
        }
        for (int n = 0; n < stiffness->count; ++n) {
            const int j = stiffness->at[n][0];
            const int c = stiffness->at[n][1];
            const double v = stiffness->value[n];
            const int r = std::min(eq[j], eq[c]) - 1;
            const int off = std::max(eq[j], eq[c]) - 1 - r;
            if (off >= w)
                continue;
            at(r, off) += v;
            // Two degrees of freedom of one element on the same equation
            // (a member between coupled nodes): the entry stands for
            // both (j, c) and (c, j) of the symmetric matrix.
            if (j != c && eq[j] == eq[c])
                at(r, off) += v;
        }
    }

    double largest = 0.0;
    for (int i = 0; i < n_; ++i)
        largest = std::max(largest, at(i, 0));
    rigidStiffness_ = largest * 1e10;

    std::unordered_map<int, int>& firstSupport = firstSupport_;
    firstSupport.clear();
    for (int row = 0; row < supports.rowCount; ++row)
        firstSupport.emplace(supports.GetInt(row, 1), row);
    for (int row = 0; row < supports.rowCount; ++row) {
        const int node = supports.GetInt(row, 1);
        const int eqRow = NodeEquationRow(node);
        if (eqRow < 0)
            continue;
        DigitCode digits{};
        DecodeDigitCode(supports.GetInt(firstSupport[node], 2), digits);
        for (int d = 1; d <= 6; ++d) {
            if (digits[static_cast<std::size_t>(d)] != 1)
                continue;
            const double spring = supports.GetReal(row, d - 1);
            const int e = nodeEquations.GetInt(eqRow, d);
            at(e - 1, 0) += spring > 0.0 ? spring : rigidStiffness_;
            touched[static_cast<std::size_t>(e - 1)] = 1;
        }
    }

    // An equation that nothing reaches (a node no member touches and no
    // support holds) is kept solvable: its displacement equals its load.
    for (int i = 0; i < n_; ++i) {
        double& d = at(i, 0);
        if ((d == 0.0 || std::isnan(d)) && !touched[static_cast<std::size_t>(i)])
            d = 1.0;
    }
    return 0;
}

int FEM_kaikki::AssembleLoadVectors()
{
    loadVectors_.clear();
    caseCount_ = loads.CountLoadCases(1);
    caseIndex_.clear();
    for (int c = 0; c < caseCount_; ++c)
        caseIndex_.emplace(static_cast<int>(loads.loadCases.values[static_cast<std::size_t>(c)]), c);
    DenseIndex(caseIndex_, caseIndexByNumber_);
    memberLoadCaseStart_.assign(static_cast<std::size_t>(caseCount_) + 1, 0);
    memberLoadElements_.clear();
    memberLoadRows_.clear();
    memberLoadTerms_.clear();
    memberLoadCells_.clear();
    memberLoadResolved_.clear();
    memberLoadLengths_.clear();
    loadRowsIndexed_ = loads.rowCount;
    if (n_ <= 0)
        return 0;
    const std::size_t n = static_cast<std::size_t>(n_);
    loadVectors_.resize(static_cast<std::size_t>(caseCount_) * n);  // zeros; keeps an earlier capacity

    // Member lengths once per element; the axes are those of the stiffness.
    const int elements = elementEquations.rowCount;
    const bool haveAxes = elementAxes_.size() == static_cast<std::size_t>(elements) * 9;
    if (!haveAxes)
        elementAxes_.assign(static_cast<std::size_t>(elements) * 9, 0.0);
    // (The stiffness kept each element's length with its terms.)
    const bool haveLengths = haveAxes && elementTerms_.size() == static_cast<std::size_t>(elements);
    std::vector<double> lengths(static_cast<std::size_t>(elements));
    for (int row = 0; row < elements; ++row) {
        if (haveLengths) {
            lengths[static_cast<std::size_t>(row)] = elementTerms_[static_cast<std::size_t>(row)].length;
            continue;
        }
        ElementData data;
        ElementDataOf(row, data);
        lengths[static_cast<std::size_t>(row)] = data.length;
        if (!haveAxes)
            FEM_ratkaisija::MemberAxes(&elementAxes_[static_cast<std::size_t>(row) * 9], data.p1,
                                       data.p2, data.roll);
    }

    // Equation numbers of every element, read once, and which elements lie
    // along the global axes.
    // (This list and the sums below are the thread's, kept between models.)
    thread_local std::vector<int> equations;
    equations.resize(static_cast<std::size_t>(elements) * 12);
    std::vector<char> globalAxes(static_cast<std::size_t>(elements));
    for (int row = 0; row < elements; ++row) {
        for (int k = 0; k < 12; ++k)
            equations[static_cast<std::size_t>(row) * 12 + static_cast<std::size_t>(k)] =
                elementEquations.GetInt(row, 1 + k);
        globalAxes[static_cast<std::size_t>(row)] =
            fem::AxesAreGlobal(&elementAxes_[static_cast<std::size_t>(row) * 9]);
    }

    // Element rows by member number, straight from a list when the numbers
    // are not much sparser than the elements (as the model texts number
    // them), otherwise through the index.
    int largestMember = 0;
    int smallestMember = 0;
    for (int row = 0; row < elements; ++row) {
        largestMember = std::max(largestMember, elementEquations.GetInt(row, 0));
        smallestMember = std::min(smallestMember, elementEquations.GetInt(row, 0));
    }
    std::vector<int> elementOfMember;
    if (smallestMember >= 0 && largestMember <= 4 * elements + 1024) {
        elementOfMember.assign(static_cast<std::size_t>(largestMember) + 1, -1);
        for (int row = 0; row < elements; ++row) {
            const int member = elementEquations.GetInt(row, 0);
            elementOfMember[static_cast<std::size_t>(member)] = ElementRow(member);
        }
    }
    auto elementOf = [&](int member) {
        if (!elementOfMember.empty())
            return member >= 0 && member <= largestMember
                       ? elementOfMember[static_cast<std::size_t>(member)]
                       : -1;
        return ElementRow(member);
    };

    // Every load row once: the rows of one case are contiguous.
    memberLoadElements_.reserve(static_cast<std::size_t>(loads.rowCount));
    memberLoadRows_.reserve(static_cast<std::size_t>(loads.rowCount));
    memberLoadTerms_.reserve(static_cast<std::size_t>(loads.rowCount) * 12);
    memberLoadCells_.reserve(static_cast<std::size_t>(loads.rowCount) * LoadCells);
    memberLoadResolved_.reserve(static_cast<std::size_t>(loads.rowCount));
    memberLoadLengths_.reserve(static_cast<std::size_t>(loads.rowCount));
    // Per element: its member loads in the case so far and the sum of their
    // terms, as RowsEquivalentLoads sums them (for an element of several).
    std::vector<int> loadsInCase(static_cast<std::size_t>(elements), 0);
    thread_local std::vector<double> caseSums;
    caseSums.resize(static_cast<std::size_t>(elements) * 12);
    std::vector<std::pair<int, int>> unsortedLoads;  // (element row, position in the case)
    // The loads of the last few rows worked out, by what they follow from.
    struct RowLoadsKey {
        double cells[LoadCells];
        double length;
        double axes[9];
    };
    struct RowLoads {
        bool used = false;
        RowLoadsKey key;
        double q[12];
        FEM_KuormaVektori::MemberLoad resolved;
    };
    std::array<RowLoads, 8> rowLoads{};
    std::size_t nextRowLoads = 0;
    std::vector<int> sortedRows;
    std::vector<double> sortedTerms, sortedCells, sortedLengths;
    std::vector<FEM_KuormaVektori::MemberLoad> sortedResolved;
    for (int c = 0; c < caseCount_; ++c) {
        double* f = loadVectors_.data() + static_cast<std::size_t>(c) * n;
        const int number = static_cast<int>(loads.loadCases.values[static_cast<std::size_t>(c)]);
        int first = 0;
        int last = 0;
        loads.CaseRows(number, first, last);
        const std::size_t caseStart = memberLoadRows_.size();
        bool sorted = true;
        for (int row = first; row < last; ++row) {
            const auto& ints = loads.Row(row)->ints;
            const int kind = ints.size() > 2 ? ints[2] : 0;
            const int target = ints.size() > 4 ? ints[4] : 0;
            if (kind == 1) {
                const int direction = loads.GetInt(row, 5);
                if (loads.GetInt(row, 3) != 1 || direction < 1 || direction > 6)
                    continue;
                const int eqRow = NodeEquationRow(target);
                if (eqRow < 0)
                    continue;
                const int e = nodeEquations.GetInt(eqRow, direction);
                f[static_cast<std::size_t>(e - 1)] += loads.GetReal(row, 0);
            } else if (kind == 2) {
                const int er = elementOf(target);
                if (er < 0)
                    continue;
                if (memberLoadElements_.size() > caseStart && memberLoadElements_.back() > er)
                    sorted = false;
                memberLoadElements_.push_back(er);
                memberLoadRows_.push_back(row);
                double q[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
                const double* ax = &elementAxes_[static_cast<std::size_t>(er) * 9];
                double* sum = &caseSums[static_cast<std::size_t>(er) * 12];
                const bool firstInCase = loadsInCase[static_cast<std::size_t>(er)]++ == 0;
                if (firstInCase)
                    std::fill(sum, sum + 12, 0.0);
                double cells[LoadCells];
                LoadCellsOf(row, cells);
                // The loads of a row follow from its cells and its element's
                // length and axes alone: a row like one before (the same load
                // on each element of a beam) takes the loads worked out for
                // it, and the load as resolved for them. A sum starting at
                // zero takes the same steps as the row's own loads, so it ends
                // as they do; a sum that holds a load already takes the steps.
                RowLoadsKey key;
                std::copy_n(cells, LoadCells, key.cells);
                key.length = lengths[static_cast<std::size_t>(er)];
                std::copy_n(ax, 9, key.axes);
                // (The latest first: the rows of a case repeat element by
                // element.)
                const RowLoads* known = nullptr;
                for (std::size_t back = 1; back <= rowLoads.size() && !known; ++back) {
                    const RowLoads& k = rowLoads[(nextRowLoads + rowLoads.size() - back) % rowLoads.size()];
                    if (!k.used)
                        break;
                    if (std::memcmp(&k.key, &key, sizeof key) == 0)
                        known = &k;
                }
                memberLoadLengths_.push_back(key.length);
                if (known && firstInCase) {
                    std::copy_n(known->q, 12, q);
                    std::copy_n(known->q, 12, sum);
                    memberLoadResolved_.push_back(known->resolved);
                } else {
                    memberLoadResolved_.emplace_back();
                    loads.AddRowEquivalentLoads(row, q, sum, ax, key.length, memberLoadResolved_.back());
                    if (!known) {
                        RowLoads& k = rowLoads[nextRowLoads];
                        nextRowLoads = (nextRowLoads + 1) % rowLoads.size();
                        k.used = true;
                        k.key = key;
                        std::copy_n(q, 12, k.q);
                        k.resolved = memberLoadResolved_.back();
                    }
                }
                memberLoadTerms_.insert(memberLoadTerms_.end(), q, q + 12);
                memberLoadCells_.insert(memberLoadCells_.end(), cells, cells + LoadCells);
                // Along the global axes finite values turn into themselves
                // (a zero may lose its sign, which the sums below never
                // keep: they start at +0).
                bool turn = !globalAxes[static_cast<std::size_t>(er)];
                if (!turn) {
                    double check = 0.0;
                    for (int k = 0; k < 12; ++k)
                        check += q[k];
                    turn = !(check * 0.0 == 0.0);
                }
                if (turn)
                    FEM_ratkaisija::RotateVector(q, ax, 1, 12);
                const int* eq = &equations[static_cast<std::size_t>(er) * 12];
                for (int k = 0; k < 12; ++k)
                    f[static_cast<std::size_t>(eq[k] - 1)] += q[k];
            }
        }
        // The member loads of the case by element, each element's in table
        // order, for the queries.
        if (!sorted) {
            unsortedLoads.clear();
            for (std::size_t k = caseStart; k < memberLoadRows_.size(); ++k)
                unsortedLoads.emplace_back(memberLoadElements_[k], static_cast<int>(k - caseStart));
            std::stable_sort(unsortedLoads.begin(), unsortedLoads.end(),
                             [](const std::pair<int, int>& x, const std::pair<int, int>& y) {
                                 return x.first < y.first;
                             });
            sortedRows.assign(memberLoadRows_.begin() + static_cast<std::ptrdiff_t>(caseStart),
                              memberLoadRows_.end());
            sortedTerms.assign(memberLoadTerms_.begin() + static_cast<std::ptrdiff_t>(caseStart * 12),
                               memberLoadTerms_.end());
            sortedCells.assign(memberLoadCells_.begin() + static_cast<std::ptrdiff_t>(caseStart * LoadCells),
                               memberLoadCells_.end());
            sortedResolved.assign(memberLoadResolved_.begin() + static_cast<std::ptrdiff_t>(caseStart),
                                  memberLoadResolved_.end());
            sortedLengths.assign(memberLoadLengths_.begin() + static_cast<std::ptrdiff_t>(caseStart),
                                 memberLoadLengths_.end());
            for (std::size_t k = 0; k < unsortedLoads.size(); ++k) {
                const std::size_t from = static_cast<std::size_t>(unsortedLoads[k].second);
                const std::size_t to = caseStart + k;
                memberLoadElements_[to] = unsortedLoads[k].first;
                memberLoadRows_[to] = sortedRows[from];
                std::copy_n(&sortedTerms[from * 12], 12, &memberLoadTerms_[to * 12]);
                std::copy_n(&sortedCells[from * LoadCells], LoadCells, &memberLoadCells_[to * LoadCells]);
                memberLoadResolved_[to] = sortedResolved[from];
                memberLoadLengths_[to] = sortedLengths[from];
            }
        }
        // An element with several loads in the case: the terms of all of
        // them at its first, summed as the queries sum them.
        for (std::size_t k = caseStart; k < memberLoadRows_.size();) {
            std::size_t next = k + 1;
            while (next < memberLoadRows_.size() && memberLoadElements_[next] == memberLoadElements_[k])
                ++next;
            const std::size_t er = static_cast<std::size_t>(memberLoadElements_[k]);
            if (next - k > 1)
                std::copy_n(&caseSums[er * 12], 12, &memberLoadTerms_[k * 12]);
            loadsInCase[er] = 0;
            k = next;
        }
        memberLoadCaseStart_[static_cast<std::size_t>(c) + 1] =
            static_cast<int>(memberLoadRows_.size());
    }
    return 0;
}

bool FEM_kaikki::TakeLoadVectors(const FEM_kaikki& solved)
{
    // The load vectors, their cases and the member-load index follow from
    // the load, node, member, section and coupling tables (the equation
    // numbers and the element table follow from those too): taken only
    // while all of them are the same to the bit, as numbered here.
    // (Nor from a model whose tables changed after its solution: its load
    // vectors are no longer theirs.)
    // (Tables copied from the solved model's tables as it solved them, and
    // unchanged since, are the same without a comparison.)
    const bool copied = copying_ == &solved && CurrentInputChanges() == copiedChanges_;
    if (&solved == this || !solved.InputAsSolved() || solved.n_ != n_ ||
        solved.loadRowsIndexed_ != solved.loads.rowCount ||
        solved.caseLoads_.size() != static_cast<std::size_t>(solved.caseCount_) * static_cast<std::size_t>(n_) ||
        solved.elementEquations.rowCount != elementEquations.rowCount ||
        solved.nodeEquations.rowCount != nodeEquations.rowCount ||
        !(copied || (fem::SameNumberCells(loads, solved.loads) && fem::SameNumberCells(nodes, solved.nodes) &&
                     fem::SameNumberCells(members, solved.members) &&
                     fem::SameNumberCells(materials, solved.materials) &&
                     fem::SameNumberCells(couplings, solved.couplings))))
        return false;
    caseCount_ = loads.CountLoadCases(1);
    caseIndex_ = solved.caseIndex_;
    caseIndexByNumber_ = solved.caseIndexByNumber_;
    memberLoadCaseStart_ = solved.memberLoadCaseStart_;
    memberLoadElements_ = solved.memberLoadElements_;
    memberLoadRows_ = solved.memberLoadRows_;
    memberLoadTerms_.assign(solved.memberLoadTerms_.begin(), solved.memberLoadTerms_.end());
    memberLoadCells_.assign(solved.memberLoadCells_.begin(), solved.memberLoadCells_.end());
    memberLoadResolved_.assign(solved.memberLoadResolved_.begin(), solved.memberLoadResolved_.end());
    memberLoadLengths_.assign(solved.memberLoadLengths_.begin(), solved.memberLoadLengths_.end());
    loadRowsIndexed_ = loads.rowCount;
    loadVectors_.assign(solved.caseLoads_.begin(), solved.caseLoads_.end());
    return true;
}

// ---- lookups ----

void FEM_kaikki::DenseIndex(const std::unordered_map<int, int>& index, std::vector<int>& byNumber)
{
    byNumber.clear();
    int smallest = 0;
    int largest = 0;
    for (const auto& [number, value] : index) {
        smallest = std::min(smallest, number);
        largest = std::max(largest, number);
    }
    if (index.empty() || smallest < 0 ||
        static_cast<std::size_t>(largest) > 4 * index.size() + 1024)
        return;
    byNumber.assign(static_cast<std::size_t>(largest) + 1, -1);
    for (const auto& [number, value] : index)
        byNumber[static_cast<std::size_t>(number)] = value;
}

int FEM_kaikki::LoadCaseIndex(int loadCase) const
{
    if (Solved() && !caseIndexByNumber_.empty())
        return loadCase >= 0 && static_cast<std::size_t>(loadCase) < caseIndexByNumber_.size()
                   ? caseIndexByNumber_[static_cast<std::size_t>(loadCase)]
                   : -1;
    if (Solved()) {
        const auto found = caseIndex_.find(loadCase);
        return found == caseIndex_.end() ? -1 : found->second;
    }
    for (int i = 0; i < loads.loadCases.count; ++i)
        if (static_cast<int>(loads.loadCases.values[static_cast<std::size_t>(i)]) == loadCase)
            return i;
    return -1;
}

int FEM_kaikki::ElementRow(int member) const
{
    if (!elementRowByMember_.empty())
        return member >= 0 && static_cast<std::size_t>(member) < elementRowByMember_.size()
                   ? elementRowByMember_[static_cast<std::size_t>(member)]
                   : -1;
    const auto found = elementIndex_.find(member);
    return found == elementIndex_.end() ? -1 : found->second;
}

int FEM_kaikki::NodeEquationRow(int node) const
{
    const auto found = nodeEquationIndex_.find(node);
    return found == nodeEquationIndex_.end() ? -1 : found->second;
}

void FEM_kaikki::ElementEndPoints(int elementRow, double* p1, double* p2, double* length) const
{
    if (elementRow < 0 || elementRow >= elementEquations.rowCount)
        return;
    const int r1 = elementEquations.GetInt(elementRow, 14);
    const int r2 = elementEquations.GetInt(elementRow, 15);
    for (int i = 0; i < 3; ++i) {
        p1[i] = nodes.GetReal(r1, i);
        p2[i] = nodes.GetReal(r2, i);
    }
    if (length)
        *length = PointDistance(p1, p2);
}

const double* FEM_kaikki::Displacements(int caseIndex) const
{
    if (!Solved() || caseIndex < 0 || caseIndex >= caseCount_)
        return nullptr;
    return loadVectors_.data() + static_cast<std::size_t>(caseIndex) * static_cast<std::size_t>(n_);
}

void FEM_kaikki::AxesOf(int elementRow, const ElementData& data, double* axes) const
{
    const std::size_t at = static_cast<std::size_t>(elementRow) * 9;
    if (elementRow >= 0 && at + 9 <= elementAxes_.size())
        std::copy(elementAxes_.begin() + static_cast<std::ptrdiff_t>(at),
                  elementAxes_.begin() + static_cast<std::ptrdiff_t>(at + 9), axes);
    else
        FEM_ratkaisija::MemberAxes(axes, data.p1, data.p2, data.roll);
}

namespace {

// Each entry of the beam stiffness that FEM_ratkaisija::BeamPattern names
// (row j's columns in order), as one of ten magnitudes: EA/L, GJ/L, then
// for bending in the x-y plane 12 c/L3, 6 c/L2, (4 + phi) c/L, (2 - phi) c/L
// and the same four in the x-z plane; negative where the entry is that
// magnitude's negative.
struct StiffnessEntryMap {
    int magnitude[12][4];
    bool negative[12][4];
};
constexpr StiffnessEntryMap StiffnessEntries{
    {{0, 0}, {2, 3, 2, 3}, {6, 7, 6, 7}, {1, 1}, {7, 8, 7, 9}, {3, 4, 3, 5},
     {0, 0}, {2, 3, 2, 3}, {6, 7, 6, 7}, {1, 1}, {7, 9, 7, 8}, {3, 5, 3, 4}},
    {{false, true}, {false, false, true, false}, {false, true, true, true}, {false, true},
     {true, false, false, false}, {false, false, true, false}, {true, false},
     {true, true, false, true}, {true, false, false, false}, {true, false},
     {true, false, false, false}, {false, false, true, false}}};

// The packed positions of the ten magnitudes.
constexpr int MagnitudeAt[10] = {
    FEM_ratkaisija::PackedIndex(0, 0), FEM_ratkaisija::PackedIndex(3, 3),
    FEM_ratkaisija::PackedIndex(1, 1), FEM_ratkaisija::PackedIndex(1, 5),
    FEM_ratkaisija::PackedIndex(5, 5), FEM_ratkaisija::PackedIndex(5, 11),
    FEM_ratkaisija::PackedIndex(2, 2), FEM_ratkaisija::PackedIndex(4, 8),
    FEM_ratkaisija::PackedIndex(4, 4), FEM_ratkaisija::PackedIndex(4, 10)};

inline double stiffnessEntry(const double* magnitudes, int j, int i)
{
    const double v = magnitudes[StiffnessEntries.magnitude[j][i]];
    return StiffnessEntries.negative[j][i] ? -v : v;
}

// Every entry of the pattern once more as its packed position, its
// magnitude and its sign bit, row after row, for the check of KeepTerms.
struct KeptEntry {
    int packed;
    int magnitude;
    std::uint64_t sign;
};
struct KeptEntryList {
    KeptEntry entry[40];
    constexpr KeptEntryList()
        : entry{}
    {
        constexpr const FEM_ratkaisija::StiffnessPattern& pattern = FEM_ratkaisija::BeamPattern;
        int k = 0;
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < pattern.count[j]; ++i) {
                const int c = pattern.columns[j][i];
                entry[k].packed = FEM_ratkaisija::PackedIndex(j < c ? j : c, j < c ? c : j);
                entry[k].magnitude = StiffnessEntries.magnitude[j][i];
                entry[k].sign = StiffnessEntries.negative[j][i] ? std::uint64_t{1} << 63 : 0;
                ++k;
            }
    }
};
constexpr KeptEntryList KeptEntries{};
constexpr int patternEntries()
{
    int count = 0;
    for (int j = 0; j < 12; ++j)
        count += FEM_ratkaisija::BeamPattern.count[j];
    return count;
}
static_assert(patternEntries() == sizeof(KeptEntries.entry) / sizeof(KeptEntry), "one kept entry per entry of the pattern");

} // namespace

void FEM_kaikki::KeepTerms(const ElementData& data, const double* k78, ElementTerms& terms)
{
    terms.length = data.length;
    terms.e = data.e;
    terms.a = data.a;
    terms.i1 = data.i1;
    terms.i2 = data.i2;
    std::uint64_t bits[10];
    for (int m = 0; m < 10; ++m) {
        terms.stiffness[m] = k78[MagnitudeAt[m]];
        std::memcpy(&bits[m], &terms.stiffness[m], sizeof bits[m]);
    }
    // Kept only where every entry comes back to the bit (the sign of a zero
    // and of a NaN too): a negated magnitude differs from it in the sign
    // bit alone.
    std::uint64_t differ = 0;
    for (const KeptEntry& e : KeptEntries.entry) {
        std::uint64_t stored;
        std::memcpy(&stored, &k78[e.packed], sizeof stored);
        differ |= stored ^ bits[e.magnitude] ^ e.sign;
    }
    terms.stiffnessKept = differ == 0;
}

const FEM_kaikki::ElementTerms* FEM_kaikki::KeptTerms(int elementRow) const
{
    if (elementRow < 0 || static_cast<std::size_t>(elementRow) >= elementTerms_.size() ||
        elementTerms_.size() != static_cast<std::size_t>(elementEquations.rowCount) ||
        termsShear_ != solver.shearDeformation)
        return nullptr;
    return &elementTerms_[static_cast<std::size_t>(elementRow)];
}

void FEM_kaikki::LocalEndDisplacements(int elementRow, int caseIndex, const double* axes,
                                       double* d12, bool globalAxes) const
{
    const double* u = Displacements(caseIndex);
    // The equation numbers as the kept end values read them (see EndSlot).
    const std::size_t at = static_cast<std::size_t>(elementRow) * 12;
    if (elementRow >= 0 && at + 12 <= endEquations_.size()) {
        const int* eq = &endEquations_[at];
        if (!u) {
            std::fill(d12, d12 + 12, 0.0);
        } else {
            // Equations 1..n_ read u, any other number (a fixed one) 0.
            const unsigned n = n_ > 0 ? static_cast<unsigned>(n_) : 0u;
#pragma GCC unroll 12
            for (int k = 0; k < 12; ++k) {
                const unsigned e = static_cast<unsigned>(eq[k]) - 1u;
                d12[k] = e < n ? u[e] : 0.0;
            }
        }
    } else {
        for (int k = 0; k < 12; ++k) {
            const int e = elementEquations.GetInt(elementRow, 1 + k);
            d12[k] = u && e >= 1 && e <= n_ ? u[static_cast<std::size_t>(e - 1)] : 0.0;
        }
    }
    if (globalAxes) {
        // The turn by the global axes sums each value with products of
        // zero, which give finite values back as they are, a zero as +0.
        double sum = 0.0;
#pragma GCC unroll 12
        for (int k = 0; k < 12; ++k)
            sum += d12[k];
        if (sum * 0.0 == 0.0) {
#pragma GCC unroll 12
            for (int k = 0; k < 12; ++k)
                d12[k] = d12[k] + 0.0;
            return;
        }
    }
    FEM_ratkaisija::RotateVector(d12, axes, 0, 12);
}

bool FEM_kaikki::IndexedMemberLoads(int elementRow, int caseIndex, const int*& rows,
                                    int& count) const
{
    // The index belongs to the load table as it was solved.
    if (!Solved() || loads.rowCount != loadRowsIndexed_ || caseIndex < 0 ||
        static_cast<std::size_t>(caseIndex) + 1 >= memberLoadCaseStart_.size())
        return false;
    // Found once per slot when the slots were sized (see EndSlot).
    if (elementRow >= 0 && elementRow < elementEquations.rowCount && caseIndex < caseCount_ &&
        endLoads_.size() == static_cast<std::size_t>(elementEquations.rowCount) * static_cast<std::size_t>(caseCount_)) {
        const auto& at = endLoads_[static_cast<std::size_t>(elementRow) * static_cast<std::size_t>(caseCount_) +
                                   static_cast<std::size_t>(caseIndex)];
        rows = memberLoadRows_.data() + at.first;
        count = at.second;
        return true;
    }
    const auto first = memberLoadElements_.begin() + memberLoadCaseStart_[static_cast<std::size_t>(caseIndex)];
    const auto last = memberLoadElements_.begin() + memberLoadCaseStart_[static_cast<std::size_t>(caseIndex) + 1];
    const auto range = std::equal_range(first, last, elementRow);
    rows = memberLoadRows_.data() + (range.first - memberLoadElements_.begin());
    count = static_cast<int>(range.second - range.first);
    return true;
}

void FEM_kaikki::LoadCellsOf(int row, double* cells) const
{
    const Qelalkio* r = loads.Row(row);
    if (r && r->ints.size() >= 6 && r->reals.size() >= 4) {
        cells[0] = r->ints[2];
        cells[1] = r->ints[3];
        cells[2] = r->ints[5];
        for (int c = 0; c < 4; ++c)
            cells[3 + c] = r->reals[static_cast<std::size_t>(c)];
        return;
    }
    cells[0] = loads.GetInt(row, 2);
    cells[1] = loads.GetInt(row, 3);
    cells[2] = loads.GetInt(row, 5);
    for (int c = 0; c < 4; ++c)
        cells[3 + c] = loads.GetReal(row, c);
}

bool FEM_kaikki::KeptLoadCellsHold(const int* rows, int count) const
{
    const std::size_t at = static_cast<std::size_t>(rows - memberLoadRows_.data());
    if (count <= 0 || memberLoadCells_.size() != memberLoadRows_.size() * LoadCells ||
        at + static_cast<std::size_t>(count) > memberLoadRows_.size())
        return false;
    // A load changed after the solution is worked out anew.
    for (int k = 0; k < count; ++k) {
        double cells[LoadCells];
        LoadCellsOf(rows[k], cells);
        if (std::memcmp(cells, &memberLoadCells_[(at + static_cast<std::size_t>(k)) * LoadCells],
                        sizeof cells) != 0)
            return false;
    }
    return true;
}

bool FEM_kaikki::KeptEquivalentLoads(const int* rows, int count, double* q12) const
{
    if (memberLoadTerms_.size() != memberLoadRows_.size() * 12 || !KeptLoadCellsHold(rows, count))
        return false;
    const std::size_t at = static_cast<std::size_t>(rows - memberLoadRows_.data());
    std::copy_n(&memberLoadTerms_[at * 12], 12, q12);
    return true;
}

const FEM_KuormaVektori::MemberLoad* FEM_kaikki::KeptResolvedLoads(const int* rows, int count, double length) const
{
    const std::size_t at = static_cast<std::size_t>(rows - memberLoadRows_.data());
    if (count <= 0 || memberLoadResolved_.size() != memberLoadRows_.size() ||
        memberLoadLengths_.size() != memberLoadRows_.size() ||
        at + static_cast<std::size_t>(count) > memberLoadRows_.size())
        return nullptr;
    for (int k = 0; k < count; ++k)
        if (std::memcmp(&memberLoadLengths_[at + static_cast<std::size_t>(k)], &length, sizeof length) != 0)
            return nullptr;
    return &memberLoadResolved_[at];
}

int FEM_kaikki::FirstSupportRow(int node) const
{
    const auto found = firstSupport_.find(node);
    if (found != firstSupport_.end() && found->second < supports.rowCount &&
        supports.GetInt(found->second, 1) == node)
        return found->second;
    return supports.FirstRowOfNode(node);
}

// ---- result queries ----

void FEM_kaikki::MemberEndDisplacements(int member, int loadCase, double* d12,
                                        Qelvektori* curve) const
{
    if (!curve) {
        EndDisplacements(member, loadCase, d12, nullptr);
        return;
    }
    std::vector<double> values;
    const ResultRows rows = FEM_ratkaisija::ReadRows(*curve, values);
    EndDisplacements(member, loadCase, d12, &rows);
    FEM_ratkaisija::WriteRows(values, *curve);
}

void FEM_kaikki::AddIndexedLoadDisplacements(const int* rows, int count, const double* axes,
                                             const ElementData& data, const ResultRows& curve) const
{
    const FEM_KuormaVektori::MemberLoad* resolved =
        KeptLoadCellsHold(rows, count) ? KeptResolvedLoads(rows, count, data.length) : nullptr;
    if (resolved)
        FEM_KuormaVektori::AddResolvedLoadDisplacements(resolved, count, data.length, data.e, data.a, data.i1,
                                                        data.i2, curve);
    else
        loads.AddRowsLoadDisplacements(rows, count, axes, data.length, data.e, data.a, data.i1, data.i2, curve);
}

void FEM_kaikki::EndDisplacements(int member, int loadCase, double* d12,
                                  const ResultRows* curve, const int* known) const
{
    std::fill(d12, d12 + 12, 0.0);
    if (!Solved())
        return;
    const int er = known ? known[0] : ElementRow(member);
    const int ci = known ? known[1] : LoadCaseIndex(loadCase);
    if (er < 0 || ci < 0 || ci >= caseCount_)
        return;
    const ElementTerms* terms = KeptTerms(er);
    ElementData data{};
    SolvedElementData(er, data);
    double axes[9];
    AxesOf(er, data, axes);
    LocalEndDisplacements(er, ci, axes, d12, terms && terms->globalAxes);
    if (curve) {
        FEM_ratkaisija::DisplacementCurve(d12, *curve, data.length);
        const int* rows = nullptr;
        int count = 0;
        if (IndexedMemberLoads(er, ci, rows, count))
            AddIndexedLoadDisplacements(rows, count, axes, data, *curve);
        else
            loads.AddMemberLoadDisplacements(member, loadCase, axes, data.length, data.e, data.a,
                                             data.i1, data.i2, *curve);
    }
}

void FEM_kaikki::MemberEndForces(int member, int loadCase, double* f12, Qelvektori* diagram) const
{
    if (!diagram) {
        EndForces(member, loadCase, f12, nullptr);
        return;
    }
    std::vector<double> values;
    const ResultRows rows = FEM_ratkaisija::ReadRows(*diagram, values);
    EndForces(member, loadCase, f12, &rows);
    FEM_ratkaisija::WriteRows(values, *diagram);
}

namespace {

// Positions of the entries (j, c) of a full 12 x 12 matrix in the packed
// upper triangle.
struct PackedPositions {
    int at[12][12];
    constexpr PackedPositions()
        : at{}
    {
        for (int j = 0; j < 12; ++j)
            for (int c = 0; c < 12; ++c)
                at[j][c] = j <= c ? FEM_ratkaisija::PackedIndex(j, c) : FEM_ratkaisija::PackedIndex(c, j);
    }
};
constexpr PackedPositions Packed{};

} // namespace

void FEM_kaikki::EndForces(int member, int loadCase, double* f12, const ResultRows* diagram,
                           const int* known) const
{
    std::fill(f12, f12 + 12, 0.0);
    const int er = known ? known[0] : ElementRow(member);
    if (!Solved() || er < 0)
        return;
    const ElementTerms* terms = KeptTerms(er);
    ElementData data{};
    if (terms && terms->stiffnessKept) {
        data.length = terms->length;
    } else {
        ElementDataOf(er, data);
    }
    double axes[9];
    AxesOf(er, data, axes);
    // A load case the solution does not know has no displacements.
    double d[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const int ci = known ? known[1] : LoadCaseIndex(loadCase);
    if (ci >= 0 && ci < caseCount_)
        LocalEndDisplacements(er, ci, axes, d, terms && terms->globalAxes);
    // The entries the stiffness leaves zero add a zero of either sign to a
    // sum that starts +0.0 and so never changes it, while the displacements
    // are finite: then only the entries it sets are summed, in column order
    // (the kept ones when the solution kept them).
    bool finite = true;
#pragma GCC unroll 12
    for (int c = 0; c < 12; ++c)
        finite = finite && std::isfinite(d[c]);
    constexpr const FEM_ratkaisija::StiffnessPattern& pattern = FEM_ratkaisija::BeamPattern;
    if (finite && terms && terms->stiffnessKept) {
        // Unrolled, the pattern's entries and signs are constants.
#pragma GCC unroll 12
        for (int j = 0; j < 12; ++j) {
            double s = 0.0;
#pragma GCC unroll 4
            for (int i = 0; i < pattern.count[j]; ++i)
                s += stiffnessEntry(terms->stiffness, j, i) * d[pattern.columns[j][i]];
            f12[j] = s;
        }
    } else {
        if (terms && terms->stiffnessKept)
            ElementDataOf(er, data);  // only the length was taken
        double k[FEM_ratkaisija::PackedSize];
        LocalStiffness(data, k);
        for (int j = 0; j < 12; ++j) {
            const int* at = Packed.at[j];
            double s = 0.0;
            if (finite) {
                for (int i = 0; i < pattern.count[j]; ++i) {
                    const int c = pattern.columns[j][i];
                    s += k[at[c]] * d[c];
                }
            } else {
                for (int c = 0; c < 12; ++c)
                    s += k[at[c]] * d[c];
            }
            f12[j] = s;
        }
    }
    const int* rows = nullptr;
    int count = 0;
    const bool indexed = IndexedMemberLoads(er, ci, rows, count);
    double q[12];
    bool kept = false;
    if (!indexed)
        loads.MemberEquivalentLoads(member, loadCase, q, axes, data.length);
    else if (!(kept = KeptEquivalentLoads(rows, count, q)))
        loads.RowsEquivalentLoads(rows, count, q, axes, data.length);
    for (int j = 0; j < 12; ++j)
        f12[j] -= q[j];
    if (diagram) {
        FEM_ratkaisija::ForceDiagram(f12, *diagram, data.length);
        // Rows whose cells still hold were resolved with the solution.
        const FEM_KuormaVektori::MemberLoad* resolved = kept ? KeptResolvedLoads(rows, count, data.length) : nullptr;
        if (resolved)
            FEM_KuormaVektori::AddResolvedLoadForces(resolved, count, data.length, *diagram);
        else if (indexed)
            loads.AddRowsLoadForces(rows, count, axes, data.length, *diagram);
        else
            loads.AddMemberLoadForces(member, loadCase, axes, data.length, data.e, data.a,
                                      data.i1, data.i2, *diagram);
    }
}

int FEM_kaikki::EndSlot(int member, int loadCase, int (&known)[2]) const
{
    // Kept only while the load table is the one solved.
    if (!Solved() || loads.rowCount != loadRowsIndexed_)
        return -1;
    const int er = ElementRow(member);
    const int ci = LoadCaseIndex(loadCase);
    known[0] = er;
    known[1] = ci;
    if (er < 0 || er >= elementEquations.rowCount || ci < 0 || ci >= caseCount_)
        return -1;
    const std::size_t slots =
        static_cast<std::size_t>(elementEquations.rowCount) * static_cast<std::size_t>(caseCount_);
    // Load values changed since the curves and diagrams were kept: they are
    // worked out again from the values now.
    if (endCurveKept_.size() == slots && endKeptLoadChanges_ != loads.Changes()) {
        std::fill(endCurveKept_.begin(), endCurveKept_.end(), 0);
        std::fill(endDiagramKept_.begin(), endDiagramKept_.end(), 0);
    }
    endKeptLoadChanges_ = loads.Changes();
    if (endCurveKept_.size() != slots) {
        endCurveKept_.assign(slots, 0);
        endDiagramKept_.assign(slots, 0);
        endCurves_.resize(slots);
        endDiagrams_.resize(slots);
        const int elements = elementEquations.rowCount;
        endEquations_.resize(static_cast<std::size_t>(elements) * 12);
        for (int row = 0; row < elements; ++row)
            for (int k = 0; k < 12; ++k)
                endEquations_[static_cast<std::size_t>(row) * 12 + static_cast<std::size_t>(k)] =
                    elementEquations.GetInt(row, 1 + k);
        // The loads of each case lie sorted by element row, each element's
        // together: one pass over them finds the range a search of its row
        // would (a slot without loads keeps the count 0).
        endLoads_.clear();
        if (memberLoadCaseStart_.size() == static_cast<std::size_t>(caseCount_) + 1 &&
            memberLoadElements_.size() == memberLoadRows_.size()) {
            endLoads_.assign(slots, {0, 0});
            for (int c = 0; c < caseCount_; ++c) {
                const int end = memberLoadCaseStart_[static_cast<std::size_t>(c) + 1];
                for (int k = memberLoadCaseStart_[static_cast<std::size_t>(c)]; k < end; ++k) {
                    const int row = memberLoadElements_[static_cast<std::size_t>(k)];
                    if (row < 0 || row >= elements)
                        continue;
                    auto& at = endLoads_[static_cast<std::size_t>(row) * static_cast<std::size_t>(caseCount_) +
                                         static_cast<std::size_t>(c)];
                    if (at.second == 0)
                        at.first = k;
                    ++at.second;
                }
            }
        }
    }
    return er * caseCount_ + ci;
}

void FEM_kaikki::MemberEndCurve(int member, int loadCase, double (&ends)[2][4]) const
{
    int known[2] = {-1, -1};
    const int slot = EndSlot(member, loadCase, known);
    const std::size_t at = static_cast<std::size_t>(slot);
    if (slot >= 0 && endCurveKept_[at]) {
        std::copy(&endCurves_[at].v[0][0], &endCurves_[at].v[0][0] + 8, &ends[0][0]);
        return;
    }
    // The rows r = 0 and r = 1 with every other value zero.
    double v[2][4] = {{0.0, 0.0, 0.0, 0.0}, {1.0, 0.0, 0.0, 0.0}};
    const ResultRows rows{&v[0][0], 2, 4};
    double d12[12];
    EndDisplacements(member, loadCase, d12, &rows, slot >= 0 ? known : nullptr);
    std::copy(&v[0][0], &v[0][0] + 8, &ends[0][0]);
    if (slot >= 0) {
        std::copy(&v[0][0], &v[0][0] + 8, &endCurves_[at].v[0][0]);
        endCurveKept_[at] = 1;
    }
}

bool FEM_kaikki::SameSolvedInput(const FEM_kaikki& other) const
{
    // Compared once for this solution and the other's, while the tables of
    // both are as they were compared.
    const InputChanges mine = CurrentInputChanges();
    const InputChanges theirs = other.CurrentInputChanges();
    if (loadsComparedWith_ == &other && loadsComparedSolution_ == other.solution_ && loadsComparedMine_ == mine &&
        loadsComparedTheirs_ == theirs)
        return loadsEqual_;
    // A model solved as a copy of the other's solution, with the tables of
    // both as they solved them, holds the same input by its making.
    auto twins = [](const FEM_kaikki& copy, const FEM_kaikki& source) {
        return copy.twinOf_ == &source && copy.twinOfSolution_ == source.solution_ && copy.InputAsSolved() &&
               source.InputAsSolved();
    };
    const bool equal = twins(*this, other) || twins(other, *this) ||
                       (fem::SameNumberCells(loads, other.loads) && fem::SameNumberCells(nodes, other.nodes) &&
                        fem::SameNumberCells(members, other.members) &&
                        fem::SameNumberCells(materials, other.materials) &&
                        fem::SameNumberCells(elementEquations, other.elementEquations) &&
                        sameValues(elementAxes_, other.elementAxes_) &&
                        sameValues(memberLoadCaseStart_, other.memberLoadCaseStart_) &&
                        sameValues(memberLoadElements_, other.memberLoadElements_) &&
                        sameValues(memberLoadRows_, other.memberLoadRows_));
    loadsComparedWith_ = &other;
    loadsComparedSolution_ = other.solution_;
    loadsComparedMine_ = mine;
    loadsComparedTheirs_ = theirs;
    loadsEqual_ = equal;
    return equal;
}

void FEM_kaikki::MemberEndCurves(const FEM_kaikki& other, int member, int loadCase, double (&ends)[2][4],
                                 double (&otherEnds)[2][4]) const
{
    int known[2] = {-1, -1};
    int otherKnown[2] = {-1, -1};
    const int slot = EndSlot(member, loadCase, known);
    const int otherSlot = &other == this ? -1 : other.EndSlot(member, loadCase, otherKnown);
    const std::size_t at = static_cast<std::size_t>(slot);
    const std::size_t otherAt = static_cast<std::size_t>(otherSlot);
    const int* rows = nullptr;
    int count = 0;
    ElementData data{};
    double axes[9];
    // Members, nodes, sections and loads the same in both, solved to the same
    // element table and member-load index: the other's element row and load
    // rows are this model's.
    if (slot < 0 || otherSlot < 0 || endCurveKept_[at] || other.endCurveKept_[otherAt] ||
        known[0] != otherKnown[0] || known[1] != otherKnown[1] || !SameSolvedInput(other) ||
        !IndexedMemberLoads(known[0], known[1], rows, count) || !SolvedElementData(known[0], data)) {
        MemberEndCurve(member, loadCase, ends);
        other.MemberEndCurve(member, loadCase, otherEnds);
        return;
    }
    AxesOf(known[0], data, axes);
    // The load terms of a row depend only on its position and the loads,
    // the same in both: one pass over the end rows of both models adds to
    // each row what a pass over its own model's rows would.
    // Global axes need no turn (see LocalEndDisplacements), for either model.
    const bool globalAxes = fem::AxesAreGlobal(axes);
    double d12[12], otherD12[12];
    LocalEndDisplacements(known[0], known[1], axes, d12, globalAxes);
    other.LocalEndDisplacements(otherKnown[0], otherKnown[1], axes, otherD12, globalAxes);
    double v[4][4] = {{0.0, 0.0, 0.0, 0.0}, {1.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {1.0, 0.0, 0.0, 0.0}};
    FEM_ratkaisija::DisplacementCurve(d12, ResultRows{&v[0][0], 2, 4}, data.length);
    FEM_ratkaisija::DisplacementCurve(otherD12, ResultRows{&v[2][0], 2, 4}, data.length);
    AddIndexedLoadDisplacements(rows, count, axes, data, ResultRows{&v[0][0], 4, 4});
    std::copy(&v[0][0], &v[0][0] + 8, &ends[0][0]);
    std::copy(&v[2][0], &v[2][0] + 8, &otherEnds[0][0]);
    std::copy(&v[0][0], &v[0][0] + 8, &endCurves_[at].v[0][0]);
    endCurveKept_[at] = 1;
    std::copy(&v[2][0], &v[2][0] + 8, &other.endCurves_[otherAt].v[0][0]);
    other.endCurveKept_[otherAt] = 1;
}

void FEM_kaikki::MemberEndDiagram(int member, int loadCase, double (&ends)[2][7]) const
{
    int known[2] = {-1, -1};
    const int slot = EndSlot(member, loadCase, known);
    const std::size_t at = static_cast<std::size_t>(slot);
    if (slot >= 0 && endDiagramKept_[at]) {
        std::copy(&endDiagrams_[at].v[0][0], &endDiagrams_[at].v[0][0] + 14, &ends[0][0]);
        return;
    }
    double v[2][7] = {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
    const ResultRows rows{&v[0][0], 2, 7};
    double f12[12];
    EndForces(member, loadCase, f12, &rows, slot >= 0 ? known : nullptr);
    std::copy(&v[0][0], &v[0][0] + 14, &ends[0][0]);
    if (slot >= 0) {
        std::copy(&v[0][0], &v[0][0] + 14, &endDiagrams_[at].v[0][0]);
        endDiagramKept_[at] = 1;
    }
}

void FEM_kaikki::SupportReactions(int support, int loadCase, double* r6) const
{
    std::fill(r6, r6 + 6, 0.0);
    if (!Solved())
        return;
    const int row = supports.FindRow(support);
    if (row < 0)
        return;
    const int node = supports.GetInt(row, 1);
    const int eqRow = NodeEquationRow(node);
    const int ci = LoadCaseIndex(loadCase);
    if (eqRow < 0 || ci < 0 || ci >= caseCount_)
        return;
    // The fixity is that of the node's first support.
    DigitCode digits{};
    const int first = FirstSupportRow(node);
    if (first >= 0)
        DecodeDigitCode(supports.GetInt(first, 2), digits);
    const double* u = Displacements(ci);
    for (int d = 1; d <= 6; ++d) {
        if (digits[static_cast<std::size_t>(d)] != 1)
            continue;
        const double spring = supports.GetReal(row, d - 1);
        const double k = spring > 0.0 ? spring : rigidStiffness_;
        const int e = nodeEquations.GetInt(eqRow, d);
        if (e >= 1 && e <= n_)
            r6[d - 1] = -k * u[static_cast<std::size_t>(e - 1)];
    }
}
