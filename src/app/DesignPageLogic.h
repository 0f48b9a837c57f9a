// What the design page decides without a window: the spacing list and the
// spacing typed into its box, the profile text of the status bar, the
// section families the section-shape box offers, the layout of the section
// panel and what a design run's outcome shows. The window copies these into
// its widgets.
#pragma once

#include "HeadlessRun.h"
#include "ValueRanges.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class QELPUU_data;

namespace designpage {

// Most items the spacing list holds.
constexpr int MaxSpacingItems = 1000;

// The items ("%.0f") of the spacing list from start to end by step: none
// for a step of 0, a range against the step's direction or a value that is
// not finite; a negative step lists downwards; at most MaxSpacingItems.
std::vector<std::string> SpacingListItems(double start, double end, double step);

// The spacing box's text for a spacing: whole millimetres, more decimals
// where the spacing has them (num::boxText), so that leaving the box keeps
// the spacing as it is.
constexpr int SpacingDecimals = 0;
std::string SpacingText(double spacing);

// Bounds of a spacing typed by the user [mm]: those of a call's spacing
// (key 131 and the keyed member line).
constexpr double MinSpacing = valuerange::Spacing.low;
constexpr double MaxSpacing = valuerange::Spacing.high;
// The spacing the box's text asks for, read as a call reads a number (the
// number alone, a decimal point or comma, nothing after it): none when the
// text is no such number or it lies outside MinSpacing..MaxSpacing, and
// then *problem (when given) says why.
std::optional<double> TypedSpacing(const std::string& text, std::string* problem = nullptr);
// The same with the spacing in force for a text that asks for none.
double SpacingFromText(const std::string& text, double current);
// The message that refuses a typed spacing ("" when it is taken): the
// box's label, the text and what the box takes.
std::string SpacingRefusal(const std::string& label, const std::string& typed);

// The profile text of the status bar. taperedCaption (when given) receives
// the caption of the tapered-beam button (" 90x(500-900)"), or "" when the
// member is not a tapered roof beam.
std::string ProfileStatusText(QELPUU_data& project, std::string* taperedCaption);

// The section-shape box: one item per family the structure type offers
// (QELPUU_data::OfferedFamilies), and those families in the box's order.
struct SectionShapes {
    std::vector<std::string> items;
    std::vector<int> order;
};
SectionShapes SectionShapeItems(QELPUU_data& project);

// True for the slab families (ribbed, boxed, semi-boxed).
bool IsSlabFamily(int family);

// Places of the section panel's controls.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    int Right() const { return left + width; }
};
struct SectionPanel {
    int width = 0, height = 0;
    bool slab = false;            // the current family is a slab family
    bool spacingLabelOff = false; // the spacing label's text is "?"
    Box library, list, spacing, label, properties, picture, taperedButton;
    bool spacingVisible = true;
};
// Lays out the section panel (list over picture when the panel is taller
// than wide or for a slab; side by side otherwise), the list and the picture
// ending inside the panel; the spacing box and its label are hidden for a
// slab or a "?" label.
void LayOutSectionPanel(SectionPanel& panel);
// The section panel's least height: room for the section's controls only
// while it shows no section; for a slab, whose picture stands under the
// list and draws rows of dimension labels above and below its wide
// section, a picture (and a list) eight text lines high; otherwise 250.
int SectionPanelLeastHeight(bool sectionShown, bool slab, int lineHeight);

// What the page shows after a design run.
struct RunView {
    bool treeReplaced = false;     // the tree takes the new nodes
    bool treeVisible = true;
    bool errorsVisible = false;    // at the full height of the results panel
    bool notesVisible = false;
    bool resultTabVisible = true;
    bool passedLight = true;
    double total = 0.0;
    std::vector<std::string> errorLines;
    std::vector<std::string> noteLines;
};
// analysisFailed: a situation ran and its frame analysis did not solve.
RunView ViewOfOutcome(const DesignOutcome& outcome, bool analysisFailed);

} // namespace designpage

namespace designpage {
// Whether fire design is offered for the current material and family:
// setting P581 (off when absent), only for rectangular sections and boxed
// slabs, and then the fire data's own rule for the family (group 24 of the
// fire data file, row family + 1) when it has one. Sets the design
// variables of the normal situation.
int FireDesignAvailable(QELPUU_data& project);
} // namespace designpage
