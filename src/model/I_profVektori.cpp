#include "I_profVektori.h"

I_profVektori::I_profVektori(int capacity, int growthStep)
    : SectionLibrary(capacity, growthStep)
{
    SetColumns(1, 2, 25);
}

int I_profVektori::InsertPosition(const Qelalkio& row) const
{
    return TypeSortedPosition(row, sortMode);
}

bool I_profVektori::ExtraFits(const Qelalkio& row) const
{
    if (typeFilter >= 1 && row.ints[0] != typeFilter)
        return false;
    if (thirdDimensionLimit > 0.0 && row.reals[2] != thirdDimensionLimit)
        return false;
    if (memberAngle < 90.0 && row.reals[24] > 0.0)
        return false;
    return true;
}

void I_profVektori::ApplyFilter(double memberAngleDegrees)
{
    memberAngle = memberAngleDegrees;
    SectionLibrary::ApplyFilter();
}

int I_profVektori::ShowMatching(int visible, int type, double width, double height, double third)
{
    for (int i = 0; i < rowCount; ++i) {
        if (GetInt(i, 0) != type || GetReal(i, 0) != width || GetReal(i, 1) != height)
            continue;
        if (third > 0.0 && GetReal(i, 2) != third)
            continue;
        SetInt(i, 1, visible);
        return i;
    }
    return -1;
}

int I_profVektori::LoadFromDataFolder(const std::string& dataFolder, const std::string& name,
                                      double memberAngleDegrees)
{
    // the stored angle is what the filter after the read tests
    memberAngle = memberAngleDegrees;
    return SectionLibrary::LoadFromDataFolder(dataFolder, name, BuiltInRow);
}
