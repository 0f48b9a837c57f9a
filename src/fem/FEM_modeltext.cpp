// Reading the frame-model text into the model's tables.
#include "FEM_kaikki.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>

namespace {

// The most cells of a kind that a row read without strings has.
constexpr int MaxCells = 16;

// Reads one line for a table without text cells into its integers and
// reals (MaxCells of each at most), in the tables' field order (the
// integers, then the reals) exactly as Qelvektori::AddRowFromText reads it,
// but without a string per field. A plain decimal ("-12", "0.25",
// "66666666.67": a minus sign, at most fifteen digits, at most one point,
// nothing else) is read on the way exactly as num::parseDouble reads it: its
// digits form an integer that a double holds exactly, and one division by an
// exact power of ten rounds correctly. Other fields go through
// num::parseDouble. False for a line it does not take plainly (a decimal
// comma, a missing field, a bad or too large number, a fraction in an
// integer field): AddRowFromText is
// then the one to read it. The line is a line of a GroupBuffer: the
// character after it is no digit.
bool readNumberRow(const Qelvektori& table, std::string_view line, int* ints, double* reals)
{
    const int intCount = table.IntCount();
    const int realCount = table.RealCount();
    const char separator = table.separator;
    const bool plainSeparator = separator != '-' && separator != '.' && separator != '\0' &&
                                !(separator >= '0' && separator <= '9');
    if (table.TextCount() != 0 || intCount > MaxCells || realCount > MaxCells || line.empty() ||
        !plainSeparator)
        return false;
    // The character after the line stops every scan of digits at its end.
    const char* p = line.data();
    const char* const end = p + line.size();
    auto digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    bool ended = false;
    for (int k = 0; k < intCount + realCount; ++k) {
        if (ended)
            return false;
        const char* const start = p;
        if (k < intCount) {
            // The usual integer: one to nine digits, perhaps after a minus
            // sign, then the separator.
            const bool minus = *p == '-';
            const char* q = p + (minus ? 1 : 0);
            const char* const from = q;
            unsigned value = 0;
            while (digit(*q) && q - from < 9) {
                value = value * 10 + static_cast<unsigned>(*q - '0');
                ++q;
            }
            if (q != from && *q == separator) {
                ints[k] = minus ? -static_cast<int>(value) : static_cast<int>(value);
                p = q + 1;
                continue;
            }
        } else {
            // The usual real: a plain decimal, then the separator or the
            // line's end.
            num::PlainDecimal d;
            const char* const q = num::scanPlainDecimal(p, end, d);
            if (d.Plain() && (q == end || *q == separator)) {
                reals[k - intCount] = d.Value();
                if (q == end) {
                    p = q;
                    ended = true;
                } else {
                    p = q + 1;
                }
                continue;
            }
        }
        // Digits past the fifteenth make the field not plain.
        num::PlainDecimal d;
        p = num::scanPlainDecimal(p, end, d);
        const bool plain = (p == end || *p == separator || *p == '\n' || *p == '\r') &&
                           d.Plain();
        if (!plain)
            while (p < end && *p != separator && *p != '\n' && *p != '\r')
                ++p;
        const std::string_view field(start, static_cast<std::size_t>(p - start));
        if (p < end && *p == separator)
            ++p;
        else
            ended = true;
        double v = 0.0;
        if (plain) {
            if (k < intCount && !d.point && d.count <= 9) {
                // Within the integer limits and its own floor.
                ints[k] = d.minus ? -static_cast<int>(d.digits) : static_cast<int>(d.digits);
                continue;
            }
            v = d.Value();
        } else if (field.empty() || field.find(',') != std::string_view::npos ||
                   !num::parseDouble(field, v)) {
            return false;
        }
        if (k < intCount) {
            if (v < -IntFieldLimit || v > IntFieldLimit || v != std::floor(v))
                return false;
            ints[k] = static_cast<int>(v);
        } else {
            if (v < -RealFieldLimit || v > RealFieldLimit)
                return false;
            reals[k - intCount] = v;
        }
    }
    return true;
}

// Adds one row of cells as read by readNumberRow; returns 1 when added.
int addReadRow(Qelvektori& table, const int* ints, const double* reals)
{
    return table.AddRow(nullptr, std::span<const double>(reals, static_cast<std::size_t>(table.RealCount())),
                        std::span<const int>(ints, static_cast<std::size_t>(table.IntCount()))) < 0
               ? 0
               : 1;
}

// Whether a table without text cells already holds the rows of another,
// every integer and real the same to the bit.
bool holdsRowsOf(const Qelvektori& to, const Qelvektori& from)
{
    return to.TextCount() == 0 && from.TextCount() == 0 && fem::SameNumberCells(to, from);
}

// Replaces the rows of a table without text cells by those of another
// table of the same layout, in the same order (nothing to do when it holds
// them already, as the members of a model copied again often do).
void copyRows(const Qelvektori& from, Qelvektori& to)
{
    if (holdsRowsOf(to, from))
        return;
    to.Clear();
    // At once while each row would go after the rows before it.
    if (to.AppendRowsOf(from))
        return;
    to.ReserveRows(from.rowCount);
    const int intCount = from.IntCount();
    const int realCount = from.RealCount();
    std::vector<int> ints(static_cast<std::size_t>(std::max(intCount, 1)));
    std::vector<double> reals(static_cast<std::size_t>(std::max(realCount, 1)));
    for (int row = 0; row < from.rowCount; ++row) {
        for (int c = 0; c < intCount; ++c)
            ints[static_cast<std::size_t>(c)] = from.GetInt(row, c);
        for (int c = 0; c < realCount; ++c)
            reals[static_cast<std::size_t>(c)] = from.GetReal(row, c);
        to.AddRow(nullptr, reals, ints);
    }
}

} // namespace

int FEM_kaikki::LoadText(const std::string& fileName, const std::vector<std::string>* lines,
                         int clearFlag)
{
    int result = 0;
    if (fileName.size() > 1) {
        inputText.Clear();
        if (inputText.LoadFromFile(fileName) != 0)
            result = -1;
    } else if (lines) {
        if (inputText.LoadFromStrings(*lines) != 0)
            result = -1;
    }
    ReadModelText(clearFlag);
    return result;
}

void FEM_kaikki::ReadModelText(int clearFlag)
{
    // The tables change: an earlier solution no longer belongs to them, and
    // the nodes and couplings of an earlier release expansion go away so
    // that every number above the generation limit left afterwards came
    // from the text.
    FreeSolution();
    status_ = 0;
    UndoExpansion();

    struct Group {
        int group;
        Qelvektori* table;
        int type;  // materials table: the row type the group holds, else 0
    };
    const Group groups[] = {
        {101, &nodes, 0},     {201, &members, 0},   {301, &supports, 0}, {401, &loads, 0},
        {501, &materials, 1}, {601, &materials, 2}, {701, &couplings, 0},
    };
    auto clearTable = [this](const Group& g) {
        if (g.table == &loads)
            loads.Clear();
        else if (g.type != 0)
            materials.DeleteType(g.type);
        else
            g.table->Clear();
        unreadRows_.erase(std::remove_if(unreadRows_.begin(), unreadRows_.end(),
                                         [&g](const std::pair<int, int>& u) {
                                             return u.first == g.group;
                                         }),
                          unreadRows_.end());
    };
    // A group's rows are read a chunk at a time into these lists (the
    // thread keeps them) and added together (see Qelvektori::AppendRows); a
    // line that must be read as text is added in its turn. The chunk stays
    // small, so that the rows are written to the table's storage once
    // rather than to a copy of the whole group first.
    constexpr std::size_t Chunk = 256;
    thread_local std::vector<int> ints;
    thread_local std::vector<double> reals;
    thread_local std::vector<int> pending;  // the row numbers read, not yet added
    thread_local std::string odd;           // a line read as text
    for (const Group& g : groups) {
        if (clearFlag == 1)
            clearTable(g);
        const int count = inputText.GetRowCount(g.group);
        if (count < 1)
            continue;
        clearTable(g);
        Qelvektori& table = *g.table;
        table.ReserveRows(table.rowCount + count);
        const std::size_t ni = static_cast<std::size_t>(std::max(table.IntCount(), 0));
        const std::size_t nr = static_cast<std::size_t>(std::max(table.RealCount(), 0));
        if (ints.size() < Chunk * ni + MaxCells)
            ints.resize(Chunk * ni + MaxCells);
        if (reals.size() < Chunk * nr + MaxCells)
            reals.resize(Chunk * nr + MaxCells);
        pending.clear();
        auto addPending = [&] {
            if (!table.AppendRows(reals.data(), ints.data(), static_cast<int>(pending.size())))
                for (std::size_t k = 0; k < pending.size(); ++k)
                    if (addReadRow(table, &ints[k * ni], &reals[k * nr]) != 1)
                        unreadRows_.emplace_back(g.group, pending[k]);
            pending.clear();
        };
        // The group's rows are the lines after its header.
        const int first = inputText.FirstRowLine(g.group);
        for (int r = 1; r <= count; ++r) {
            const std::string_view line = inputText.Line(first + r - 1);
            if (line.size() < 2)
                continue;
            const std::size_t k = pending.size();
            if (readNumberRow(table, line, &ints[k * ni], &reals[k * nr])) {
                pending.push_back(r);
                if (pending.size() == Chunk)
                    addPending();
                continue;
            }
            addPending();
            odd.assign(line);
            if (table.AddRowFromText(odd) != 1)
                unreadRows_.emplace_back(g.group, r);
        }
        addPending();
    }
}

int FEM_kaikki::SolveCopyOf(const FEM_kaikki& solved)
{
    CopyModel(solved);
    if (&solved == this || !solved.InputAsSolved() || !solved.expanded_)
        return SolveCheckedLike(&solved);
    // The tables are the solved ones with their end releases worked out:
    // what ExpandEndReleases, NumberEquations and BuildElementEquationTable
    // would make of them again is what the solved model holds.
    copyRows(solved.nodeEquations, nodeEquations);
    copyRows(solved.elementEquations, elementEquations);
    nodeEquationIndex_ = solved.nodeEquationIndex_;
    elementIndex_ = solved.elementIndex_;
    elementRowByMember_ = solved.elementRowByMember_;
    n_ = solved.n_;
    copying_ = &solved;
    copiedChanges_ = CurrentInputChanges();
    SolveGuarded(false, &solved, true);
    copying_ = nullptr;
    if (status_ == 1 && loadsTaken_) {
        twinOf_ = &solved;
        twinOfSolution_ = solved.solution_;
    }
    return status_;
}

void FEM_kaikki::CopyModel(const FEM_kaikki& source)
{
    if (&source == this)
        return;
    FreeSolution();
    status_ = 0;
    inputText = source.inputText;
    nodes.generationLimit = source.nodes.generationLimit;
    couplings.generationLimit = source.couplings.generationLimit;
    copyRows(source.nodes, nodes);
    copyRows(source.members, members);
    copyRows(source.supports, supports);
    copyRows(source.materials, materials);
    copyRows(source.couplings, couplings);
    loads.Clear();
    copyRows(source.loads, loads);
    for (int i = 0; i < source.loads.loadCases.count; ++i)
        loads.loadCases.Add(source.loads.loadCases.values[static_cast<std::size_t>(i)]);
    unreadRows_ = source.unreadRows_;
    expanded_ = source.expanded_;
    nodeEquations.Clear();
    elementEquations.Clear();
    nodeEquationIndex_.clear();
    elementIndex_.clear();
    elementRowByMember_.clear();
}
