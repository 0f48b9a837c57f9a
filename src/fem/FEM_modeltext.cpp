// Reading the frame-model text into the model's tables.
#include "FEM_kaikki.h"

#include <algorithm>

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
            if (g.table->AddRowFromText(line) != 1)
                unreadRows_.emplace_back(g.group, r);
        }
    }
}
