// The rules that the structure section of the result text and the design
// page's property list share: how a section dimension is rounded for
// display, and which webs of a slab are listed on which line.
#pragma once

#include <string>
#include <vector>

namespace sectionrules {

// A dimension shows as the whole number nearest to it when it lies within
// 0.49 of that number, else with one decimal (a 44.5 mm board stays 44.5).
bool ShowsWhole(double b);
// The value the section properties are computed with: the whole number when
// the dimension shows whole, else the dimension itself.
double Effective(double b);
// "45" or "44.5" by the rule above.
std::string DimensionText(double b);

// One listed line of slab webs.
enum class WebLine {
    Single,      // the only web
    AllEqual,    // every web, all of one width
    First,       // the first web
    Middle,      // the one middle web (three webs)
    Middles,     // the middle webs (more than three)
    Last,        // the last web
};
struct WebItem {
    WebLine line;
    int count;     // webs the line stands for
    double width;  // of each of them [mm]
};
// The web lines of a slab with n webs of widths first, last and middle;
// singleWidth is the width a one-web slab shows.
std::vector<WebItem> WebItems(int n, double first, double last, double middle, double singleWidth);

} // namespace sectionrules
