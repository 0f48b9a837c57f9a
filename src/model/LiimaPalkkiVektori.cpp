/*
 * Orders glued-profile rows with a linear scan that finds the first stored row sorting after the
 * new one by kind, height and width.
 */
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
        if (r.ints[GluedInt::Kind] != row.ints[GluedInt::Kind]) {
            if (r.ints[GluedInt::Kind] > row.ints[GluedInt::Kind])
                return i;
            continue;
        }
        if (r.reals[GluedReal::Height] != row.reals[GluedReal::Height]) {
            if (r.reals[GluedReal::Height] > row.reals[GluedReal::Height])
                return i;
            continue;
        }
        // Strictly greater, so a row equal in all three keys goes after those already stored.
        if (r.reals[GluedReal::Width] > row.reals[GluedReal::Width])
            return i;
    }
    return rowCount;
}
