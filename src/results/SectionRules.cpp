/*
 * Decides when a section dimension is rounded to a whole number and how slab webs are grouped into
 * lines; the dimension functions share ShowsWhole, so text and calculation round in the same
 * cases.
 */
#include "SectionRules.h"

#include "DesignTree.h"

#include <cmath>

namespace sectionrules {

namespace {
constexpr double WholeTolerance = 0.49;
}

bool ShowsWhole(double b)
{
    // 44.52 lies 0.48 from 45 and shows whole; 44.5 lies 0.5 away and does not.
    return std::isfinite(b) && std::fabs(b - std::floor(b + 0.5)) < WholeTolerance;
}

double Effective(double b)
{
    if (!std::isfinite(b))
        return 0.0;
    return ShowsWhole(b) ? std::floor(b + 0.5) : b;
}

std::string DimensionText(double b)
{
    return ShowsWhole(b) ? Format("%.0f", std::floor(b + 0.5)) : Format("%.1f", Effective(b));
}

std::vector<WebItem> WebItems(int n, double first, double last, double middle, double singleWidth)
{
    if (n <= 1)
        return {{WebLine::Single, 1, singleWidth}};
    // With two equal webs the middle width is ignored.
    if ((n == 2 && first == last) || (first == last && last == middle))
        return {{WebLine::AllEqual, n, first}};
    std::vector<WebItem> items{{WebLine::First, 1, first}};
    if (n == 3)
        items.push_back({WebLine::Middle, 1, middle});
    else if (n > 3)
        items.push_back({WebLine::Middles, n - 2, middle});
    items.push_back({WebLine::Last, 1, last});
    return items;
}


} // namespace sectionrules
