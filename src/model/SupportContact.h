// Where the member bears on a support. A rectangular notch (type 1) cut
// into the member over a support is the member's seat there: the member
// bears over the part of the support the notch covers, wherever the notch
// stands over the support and whatever other notch or cut stands there too.
// A support that no such notch covers in part bears over its whole length.
#pragma once

#include <vector>

// Where a notch reaches along the member [mm].
struct NotchSpan {
    double from = 0.0, to = 0.0;
};

// The part of a support the member bears on.
struct SupportContact {
    double length = 0.0;          // the length it bears over [mm]
    double from = 0.0, to = 0.0;  // its outer faces along the member [mm]
    bool whole = true;            // it is the whole support
};

// The contact on a support `width` long centred at x, given where the
// member's rectangular notches reach (notches): where notches cover a part
// of the support longer than nothing and leave another part uncovered, the
// parts they cover (the parts of several notches counted once where they
// overlap), else the whole support.
SupportContact ContactOverSupport(double x, double width, const std::vector<NotchSpan>& notches);
