// Check records: every ultimate-limit-state check of the member files one
// record per check, result point and combination. The member result table
// keeps the governing record per (check code, combination group), the
// location result table the governing record per (check code, location)
// for points at a hole, a notch, a hinge or a user point. "Governing": the
// larger utilisation, on equal utilisation the larger action (real 2).
#pragma once

#include "TulosVektorit.h"

#include <array>

// One check record (5 integers, 15 reals, the columns of CheckInt and
// CheckReal). The caller reuses it from record to record.
struct CheckRecord {
    std::array<int, 5> ints{};
    std::array<double, 15> reals{};
};

// Location tags (integer 4): a 0-based row index plus the base of its kind.
struct LocationTag {
    static constexpr int Hole = 1;
    static constexpr int Notch = 1001;
    static constexpr int Hinge = 2001;
    static constexpr int UserPoint = 3001;
};

// The utilisation stored for a check whose result cannot be worked out (a
// capacity of zero in a loaded direction, a utilisation that is not finite).
constexpr double NoResultUtilisation = 999.0;

// Files the record into the member table, then, when a location table is
// given, once into it for each of hole, notch, hinge and user point (in this
// order) whose index is 0 or more, with that location's tag in integer 4
// (which stays in the caller's record). -1 means no such location. A
// utilisation that is not finite is stored as NoResultUtilisation, so a
// failed check can never lose to a sound one.
void StoreCheckResult(CheckRecord& record, int holeIndex, int notchIndex, int hingeIndex, int userPointIndex,
                      JannitysTulosVektori& memberResults, ReikaJanTulosVektori* locationResults);
