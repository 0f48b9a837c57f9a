// Small row helpers shared by the design layer's result tables.
#pragma once

#include "Qelvektori.h"
#include "ValueRanges.h"

namespace design {

// Tolerance of positions along the member [mm].
constexpr double PositionTolerance = valuerange::SamePosition;

// Appends a row whose first real is x; the row table completes the other
// cells with zeros.
inline void AppendZeroRow(Qelvektori& table, double x)
{
    const double first[] = {x};
    table.AddRow(nullptr, first, nullptr);
}

} // namespace design
