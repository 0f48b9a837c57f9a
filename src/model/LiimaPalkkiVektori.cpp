#include "LiimaPalkkiVektori.h"

LiimaPalkkiVektori::LiimaPalkkiVektori(int capacity, int growthStep)
    : SectionLibrary(capacity, growthStep)
{
    SetColumns(1, 10, 10);
}

int LiimaPalkkiVektori::InsertPosition(const Qelalkio& row) const
{
    for (int i = 0; i < rowCount; ++i) {
        const Qelalkio& r = *rows_[static_cast<std::size_t>(i)];
        if (r.ints[0] != row.ints[0]) {
            if (r.ints[0] > row.ints[0])
                return i;
            continue;
        }
        if (r.reals[1] != row.reals[1]) {
            if (r.reals[1] > row.reals[1])
                return i;
            continue;
        }
        if (r.reals[0] > row.reals[0])
            return i;
    }
    return rowCount;
}
