// Reading the frame-model text into the model's tables.
#include "FEM_kaikki.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// Adds one line to a table without text cells, read in the tables' field
// order (the integers, then the reals) exactly as Qelvektori::AddRowFromText
// reads it, but without a string per field. A line it does not take plainly
// (a decimal comma, a missing field, a bad or too large number) goes to
// AddRowFromText, whose result is then the answer. Returns what
// AddRowFromText returns: 1 when added.
int addNumberRow(Qelvektori& table, const std::string& line)
{
    constexpr int MaxCells = 16;
    const int intCount = table.IntCount();
    const int realCount = table.RealCount();
    if (table.TextCount() != 0 || intCount > MaxCells || realCount > MaxCells || line.empty())
        return table.AddRowFromText(line);
    int ints[MaxCells] = {};
    double reals[MaxCells] = {};
    const char separator = table.separator;
    const std::size_t size = line.size();
    std::size_t pos = 0;
    bool ended = false;
    for (int k = 0; k < intCount + realCount; ++k) {
        if (ended)
            return table.AddRowFromText(line);
        const std::size_t start = pos;
        while (pos < size && line[pos] != separator && line[pos] != '\n' && line[pos] != '\r')
            ++pos;
        const std::string_view field(line.data() + start, pos - start);
        if (pos < size && line[pos] == separator)
            ++pos;
        else
            ended = true;
        double v = 0.0;
        if (field.empty() || field.find(',') != std::string_view::npos ||
            !num::parseDouble(field, v))
            return table.AddRowFromText(line);
        if (k < intCount) {
            if (v < -IntFieldLimit || v > IntFieldLimit)
                return table.AddRowFromText(line);
            ints[k] = static_cast<int>(std::floor(v));
        } else {
            if (v < -RealFieldLimit || v > RealFieldLimit)
                return table.AddRowFromText(line);
            reals[k - intCount] = v;
        }
    }
    return table.AddRow(nullptr, reals, ints) < 0 ? 0 : 1;
}

// Replaces the rows of a table without text cells by those of another
// table of the same layout, in the same order.
void copyRows(const Qelvektori& from, Qelvektori& to)
{
    to.Clear();
    const int intCount = from.IntCount();
    const int realCount = from.RealCount();
    std::vector<int> ints(static_cast<std::size_t>(std::max(intCount, 1)));
    std::vector<double> reals(static_cast<std::size_t>(std::max(realCount, 1)));
    for (int row = 0; row < from.rowCount; ++row) {
        for (int c = 0; c < intCount; ++c)
            ints[static_cast<std::size_t>(c)] = from.GetInt(row, c);
        for (int c = 0; c < realCount; ++c)
            reals[static_cast<std::size_t>(c)] = from.GetReal(row, c);
        to.AddRow(nullptr, reals.data(), ints.data());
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
        inputText.Clear();
        inputText.LoadFromStrings(*lines);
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
    for (const Group& g : groups) {
        if (clearFlag == 1)
            clearTable(g);
        const int count = inputText.GetRowCount(g.group);
        if (count < 1)
            continue;
        clearTable(g);
        for (int r = 1; r <= count; ++r) {
            const std::string& line = inputText.GetRow(g.group, r);
            if (line.size() < 2)
                continue;
            if (addNumberRow(*g.table, line) != 1)
                unreadRows_.emplace_back(g.group, r);
        }
    }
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
}
