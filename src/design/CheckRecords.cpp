#include "CheckRecords.h"

#include <cmath>

void StoreCheckResult(CheckRecord& record, int holeIndex, int notchIndex, int hingeIndex, int userPointIndex,
                      JannitysTulosVektori& memberResults, ReikaJanTulosVektori* locationResults)
{
    // A reference, so the replacement below changes the caller's record too, and both tables
    // compare the same finite number.
    double& u = record.reals[CheckReal::Utilisation];
    if (!std::isfinite(u))
        u = NoResultUtilisation;
    // This must come before the loop below, which overwrites the location integer of the shared
    // record.
    memberResults.StoreIfGreater(record.reals.data(), record.ints.data());
    // Most points lie at no location.
    if (!locationResults || (holeIndex < 0 && notchIndex < 0 && hingeIndex < 0 && userPointIndex < 0))
        return;
    const std::array<std::pair<int, int>, 4> locations{{{holeIndex, LocationTag::Hole},
                                                        {notchIndex, LocationTag::Notch},
                                                        {hingeIndex, LocationTag::Hinge},
                                                        {userPointIndex, LocationTag::UserPoint}}};
    for (const auto& [index, base] : locations) {
        if (index < 0)
            continue;
        // A point at hole 0 and notch 2 is filed twice, under tags 1 and 1003; the record keeps
        // 1003 afterwards.
        record.ints[CheckInt::Location] = index + base;
        locationResults->StoreIfGreater(record.reals.data(), record.ints.data());
    }
}
