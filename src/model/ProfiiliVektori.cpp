#include "ProfiiliVektori.h"

#include "numbers.h"

#include <string>

ProfiiliVektori::ProfiiliVektori(int capacity, int growthStep)
    : SectionLibrary(capacity, growthStep)
{
    SetColumns(1, 2, 10);
}

int ProfiiliVektori::InsertPosition(const Qelalkio& row) const
{
    return TypeSortedPosition(row, sortMode);
}

bool ProfiiliVektori::ExtraFits(const Qelalkio& row) const
{
    return typeFilter < 1 || row.ints[ProfileInt::Plies] == typeFilter;
}

void ProfiiliVektori::AppendFilterSettings(std::vector<double>& settings) const
{
    SectionLibrary::AppendFilterSettings(settings);
    settings.push_back(static_cast<double>(typeFilter));
}

void ProfiiliVektori::DeleteType(int type)
{
    for (int i = rowCount - 1; i >= 0; --i)
        if (type == 0 || GetInt(i, ProfileInt::Plies) == type)
            DeleteRow(i);
    if (activeRow >= rowCount)
        activeRow = -1;
}

int ProfiiliVektori::ShowOrAdd(int visible, int plies, double width, double height, int addIfMissing)
{
    for (int i = 0; i < rowCount; ++i) {
        if (GetInt(i, ProfileInt::Plies) == plies && GetReal(i, ProfileReal::Width) == width &&
            GetReal(i, ProfileReal::Height) == height) {
            if (GetInt(i, ProfileInt::Visible) != visible)
                SetInt(i, ProfileInt::Visible, visible);
            return i;
        }
    }
    if (!addIfMissing || plies < 1)
        return -1;
    const int pos = AddLine(NewRowLine(visible, plies, width, height));
    return pos >= 0 ? pos : -1;
}

std::string ProfiiliVektori::NewRowLine(int visible, int plies, double width, double height)
{
    std::string line;
    if (plies == 1)
        line = num::fixed(width, 0) + "x" + num::fixed(height, 0);
    else
        line = std::to_string(plies) + "x" + num::fixed(width / plies, 0) + "x" + num::fixed(height, 0);
    line += ";" + std::to_string(plies) + ";" + std::to_string(visible) + ";" + num::fixed(width, 1) + ";" +
            num::fixed(height, 1);
    for (int k = 0; k < 23; ++k)
        line += ";0";
    return line;
}
