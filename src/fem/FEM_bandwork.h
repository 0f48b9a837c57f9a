// Helpers of the frame solver's own files (not part of its interface): the
// quick forms of turning a member's load between global and local axes, and
// the band solution of several load vectors held side by side.
#pragma once

#include "KeptMemory.h"

#include <vector>

namespace fem {

// True when all nine axis values are finite (a finite sum times zero is
// zero; an overflowing sum only sends the caller the long way).
inline bool AxesFinite(const double* axes)
{
    double sum = 0.0;
#pragma GCC unroll 9
    for (int i = 0; i < 9; ++i)
        sum += axes[i];
    return sum * 0.0 == 0.0;
}

// True when the axes are exactly the global ones (a member along global x
// without roll): turning finite values leaves them as they are, but for
// the sign of a zero.
inline bool AxesAreGlobal(const double* axes)
{
    return axes[0] == 1.0 && axes[1] == 0.0 && axes[2] == 0.0 && axes[3] == 0.0 &&
           axes[4] == 1.0 && axes[5] == 0.0 && axes[6] == 0.0 && axes[7] == 0.0 &&
           axes[8] == 1.0;
}

// The global -> local turn of FEM_ratkaisija::RotateVector for six
// components of which only component k (0..5) may be other than +0, for
// finite axes: the result is RotateVector's bit for bit (its other terms
// are zeros, which add nothing but the sign of a zero, and a sum started at
// +0 loses that sign).
inline void RotateSingleToLocal(double* v6, int k, const double* axes)
{
    const int g = k < 3 ? 0 : 3;
    const int p = k - g;
    const double value = v6[k];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
        v6[g + i] = axes[3 * i + p] * value + 0.0;
}

// Where the band entries other than zero lie (their offsets k >= 1 row by
// row) and whether every pivot is positive: a factorised band's pattern.
struct BandPattern {
    keptmemory::Vector<int> start;    // row j's offsets are offsets[start[j]] .. offsets[start[j + 1] - 1]
    keptmemory::Vector<int> offsets;  // (past start[n] they may hold nothing of the band)
    bool positivePivots = false;
    void Build(const double* band, int n, int w);
};

// The entries other than zero of an unfactorised band (laid out as
// FEM_ratkaisija::BandFactorise takes it), kept to weigh a solution against
// the equations after the band itself has been factorised.
struct BandEntries {
    // Row i's entries (i, i + j) in ascending j: offsets j and values at
    // start[i] .. start[i + 1] - 1. The lists are only grown: past
    // start[n] they hold nothing of the band.
    // (In kept memory: a large model's lists are there for the next one.)
    keptmemory::Vector<int> start;
    keptmemory::Vector<int> offsets;
    keptmemory::Vector<double> values;
    keptmemory::Vector<double> sums;  // the rows of K u while they are summed
    int n = 0;
    bool negativeZero = false;  // whether an entry of the band is -0
    void Build(const double* band, int n, int w);
    // FEM_ratkaisija::ResidualWorkRatio of each of `count` load cases
    // (displacements and loads of case c at c * n), bit for bit, for
    // displacements that are all finite: a band entry of zero then adds a
    // zero of either sign to a sum that starts +0 and so is never -0, which
    // changes nothing.
    void ResidualWorkRatios(const double* u, const double* f, int count, double* ratios);
};

// Forward reduction and back substitution of `count` load vectors held side
// by side (value c of equation i at x[i * count + c]) against a band that
// FEM_ratkaisija::BandFactorise has factorised. Each vector gets exactly
// the results that BandForward and BandBackSubstitute give it, bit for bit
// (the band's zeros are passed by only where they cannot change a bit);
// side by side they run as short vectors. The pattern (or null) is the
// band's. Returns 1, or -31 when a diagonal is below 1e-100 in magnitude
// (the vectors are then partly solved).
int BandSolveSideBySide(const double* band, const BandPattern* pattern, double* x, int n, int w,
                        int count);

// FEM_ratkaisija::BandFactorise of the band whose entries have just been
// taken (entries.Build of the same band), bit for bit, and the pattern of
// the factorised band as BandPattern::Build finds it (on success only).
// Only the entries other than zero and those they fill in are worked on.
int BandFactoriseEntries(double* band, int n, int w, const BandEntries& entries, BandPattern& pattern);

// Forward reduction and back substitution of `count` load vectors, each
// in its own place, against a band that FEM_ratkaisija::BandFactorise has
// factorised, whose pattern is given: the results of BandForward and
// BandBackSubstitute bit for bit where they are finite (a value that is
// not finite makes the solution fail either way). The band's zeros are
// passed by where they cannot change a bit; vectors holding a -0, or
// sharing values, take the plain steps. Returns as BandBackSubstitute.
int BandSolveEach(const double* band, const BandPattern& pattern, double* const* vectors, int n, int w,
                  int count);

} // namespace fem
