/*
 * Clips each notch to the support's extent, sorts what remains by its start and sweeps it in that
 * order, so that overlapping stretches add their length once.
 */
#include "SupportContact.h"

#include <algorithm>

SupportContact ContactOverSupport(double x, double width, const std::vector<NotchSpan>& notches)
{
    const double lo = x - width / 2.0, hi = x + width / 2.0;
    const SupportContact whole{width, lo, hi, true};
    if (!(width > 0.0) || notches.empty())
        return whole;
    std::vector<NotchSpan> parts;
    for (const NotchSpan& n : notches) {
        const NotchSpan part{std::max(n.from, lo), std::min(n.to, hi)};
        if (part.to - part.from > 0.0)
            parts.push_back(part);
    }
    if (parts.empty())
        return whole;
    std::sort(parts.begin(), parts.end(), [](const NotchSpan& a, const NotchSpan& b) { return a.from < b.from; });
    SupportContact c{0.0, parts.front().from, parts.front().from, false};
    bool gap = false;
    for (const NotchSpan& part : parts) {
        // For a support 100 wide at x 0, parts -50 to -10 and 10 to 50 give length 80 with outer
        // faces -50 and 50; only gap tells this from a fully covered support.
        gap = gap || part.from > c.to;
        // What of this part lies beyond those before it.
        const double from = std::max(part.from, c.to);
        if (part.to > from)
            c.length += part.to - from;
        c.to = std::max(c.to, part.to);
    }
    // Notches that cover it all leave the member bearing on the whole support.
    return !gap && c.from == lo && c.to == hi ? whole : c;
}
