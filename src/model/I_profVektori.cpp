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
    if (typeFilter >= 1 && row.ints[JoistInt::Type] != typeFilter)
        return false;
    if (thirdDimensionLimit > 0.0 && row.reals[JoistReal::Third] != thirdDimensionLimit)
        return false;
    if (memberAngle < 90.0 && row.reals[JoistReal::VerticalOnly] > 0.0)
        return false;
    return true;
}

void I_profVektori::AppendFilterSettings(std::vector<double>& settings) const
{
    SectionLibrary::AppendFilterSettings(settings);
    settings.insert(settings.end(), {static_cast<double>(typeFilter), thirdDimensionLimit, memberAngle});
}

void I_profVektori::ApplyFilter(double memberAngleDegrees)
{
    memberAngle = memberAngleDegrees;
    SectionLibrary::ApplyFilter();
}

int I_profVektori::Reload(const std::string& path, double memberAngleDegrees)
{
    memberAngle = memberAngleDegrees;
    return SectionLibrary::Reload(path);
}

int I_profVektori::ShowMatching(int visible, int type, double width, double height, double third)
{
    for (int i = 0; i < rowCount; ++i) {
        if (GetInt(i, JoistInt::Type) != type || GetReal(i, JoistReal::Width) != width ||
            GetReal(i, JoistReal::Height) != height)
            continue;
        if (third > 0.0 && GetReal(i, JoistReal::Third) != third)
            continue;
        SetInt(i, JoistInt::Visible, visible);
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
