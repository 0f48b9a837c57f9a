// Small helpers shared by the checks of the section families: a record's
// utilisation and its action and resistance cells, and the sink that files a
// finished record (StoreCheckResult with the point's location indices).
#pragma once

#include "BucklingFactors.h"
#include "CheckRecords.h"

#include <cmath>
#include <functional>

// Files one finished record. The checks of a point write into one record
// and hand it on after each check; cells a check does not write keep the
// value of the record before.
using CheckSink = std::function<void(CheckRecord&)>;

// action x 100 / resistance; NoResultUtilisation when the resistance is not
// positive or either value is not finite, so that a check without a sound
// resistance fails visibly instead of vanishing as infinity or NaN.
inline double UtilisationOf(double action, double resistance)
{
    if (!(resistance > 0.0) || !std::isfinite(resistance) || !std::isfinite(action))
        return NoResultUtilisation;
    const double u = action * 100.0 / resistance;
    return std::isfinite(u) ? u : NoResultUtilisation;
}

// Marks the record of a check whose strength took the stability factor of
// the kind (MissingFactor) when that factor could not be worked out, so that
// the failing check says which factor it lacks; clears the mark for a
// usable factor. Filing a record clears the mark as well.
inline void MarkMissingFactor(CheckRecord& r, double factor, int kind)
{
    r.ints[CheckInt::MissingFactor] = UsableStabilityFactor(factor) ? MissingFactor::None : kind;
}

// A stress check: code, utilisation from the stress and the strength, the
// stress and the strength in reals 2 and 3, the matching section force or
// moment in reals 4 and 5.
inline void SetStressRecord(CheckRecord& r, int code, double stress, double strength, double force,
                            double capacity)
{
    r.ints[CheckInt::Code] = code;
    r.reals[CheckReal::Utilisation] = UtilisationOf(stress, strength);
    // A value without a finite result is kept as 0: the utilisation
    // already marks the check as failed.
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    r.reals[CheckReal::StressAction] = finite(stress);
    r.reals[CheckReal::StressResistance] = finite(strength);
    r.reals[CheckReal::Action] = finite(force);
    r.reals[CheckReal::Resistance] = finite(capacity);
}

// An interaction check: the sum in reals 2 and 4, 1.0 in reals 3 and 5, the
// utilisation sum x 100 (NoResultUtilisation when the sum is not finite).
inline void SetRatioRecord(CheckRecord& r, int code, double ratio)
{
    const bool sound = std::isfinite(ratio);
    r.ints[CheckInt::Code] = code;
    r.reals[CheckReal::Utilisation] = sound ? ratio * 100.0 : NoResultUtilisation;
    r.reals[CheckReal::StressAction] = sound ? ratio : 0.0;
    r.reals[CheckReal::StressResistance] = 1.0;
    r.reals[CheckReal::Action] = r.reals[CheckReal::StressAction];
    r.reals[CheckReal::Resistance] = 1.0;
}

// A quotient that is infinite when the divisor is not positive: the check
// that uses it then fails through UtilisationOf.
inline double Over(double value, double divisor)
{
    if (!(divisor > 0.0))
        return value == 0.0 ? 0.0 : HUGE_VAL;
    return value / divisor;
}
