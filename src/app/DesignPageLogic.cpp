/*
 * Works out what the design page shows and leaves the showing to its caller: the functions take
 * project data, typed text or plain structs and give back texts, numbers and flags. A typed
 * spacing is judged in one place, TypedSpacing; SpacingFromText and SpacingRefusal both build on
 * it, so the value kept and the message shown can't disagree. LayOutSectionPanel instead changes
 * the struct it is given, and SectionPanelLeastHeight repeats some of its measures, so the two
 * must be changed together.
 */
#include "DesignPageLogic.h"

#include "CallKeys.h"
#include "HeadlessRun.h"
#include "NumberRefusal.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "SectionLibrary.h"
#include "numbers.h"
#include "textcase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace designpage {

namespace {

std::string Fixed0(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

// The pointer leads into p and holds only as long as p does. An unknown family gives null, which
// SelectedName turns into an empty name.
const SectionLibrary* LibraryOf(const QELPUU_data& p, int family)
{
    switch (family) {
    case 0: return &p.joists;
    case 1: return &p.profiles;
    case 2: return &p.ribbedSlabs;
    case 3: return &p.boxedSlabs;
    case 4: return &p.gluedI;
    case 5: return &p.gluedBox;
    case 6: return &p.semiBoxedSlabs;
    default: return nullptr;
    }
}

// The selected row's name as the lists show it (SectionLibrary::ShownName);
// "" without a valid row.
std::string SelectedName(const QELPUU_data& p, int family)
{
    const SectionLibrary* library = LibraryOf(p, family);
    if (!library || !library->HasSection())
        return "";
    const char* text = library->GetText(library->activeRow, SectionText::Name);
    return SectionLibrary::ShownName(text ? text : "");
}

constexpr int MaterialLines = 21;
constexpr int TaperedRoofBeam = 6;

} // namespace

// The end is listed only when a whole number of steps reaches it: 300 to 1000 by 200 gives 300,
// 500, 700 and 900. A step that leads away from the end gives an empty list.
std::vector<std::string> SpacingListItems(double start, double end, double step)
{
    std::vector<std::string> items;
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step) || step == 0.0)
        return items;
    const double n = std::floor((end - start) / step);
    if (!(n >= 0.0))
        return items;
    // The limit is applied while the count is still a double, because converting a value too large
    // for int is undefined.
    const double count = std::min(n + 1.0, static_cast<double>(MaxSpacingItems));
    // Each item is worked out from the start, so rounding errors don't add up along the list.
    for (int i = 0; i < static_cast<int>(count); ++i)
        items.push_back(Fixed0(start + i * step));
    return items;
}

std::string SpacingText(double spacing)
{
    return num::boxText(spacing, SpacingDecimals);
}

// An empty text from the reader or the range check means no objection, and the range is checked
// only once the number could be read. problem is written only on refusal; on success it keeps what
// it held.
std::optional<double> TypedSpacing(const std::string& text, std::string* problem)
{
    double value = 0.0;
    std::string why = callkeys::ReadNumber(text, value);
    if (why.empty())
        why = callkeys::RangeProblem(value, {MinSpacing, MaxSpacing, false}, false);
    if (why.empty())
        return value;
    if (problem)
        *problem = why;
    return std::nullopt;
}

// A refused text leaves the current spacing in force.
double SpacingFromText(const std::string& text, double current)
{
    return TypedSpacing(text).value_or(current);
}

// Returns an empty text when the typed spacing is acceptable.
std::string SpacingRefusal(const std::string& label, const std::string& typed)
{
    std::string problem;
    if (TypedSpacing(typed, &problem))
        return "";
    // A text that reads as another number than a call would take it for
    // ("1,200") says why; the others say what the box takes.
    if (problem.rfind("is ambiguous", 0) != 0 && problem.rfind("holds", 0) != 0)
        return NumberRefusal(label, typed, MinSpacing, MaxSpacing);
    // Strips the colons and blanks that end a box label, since the message sets its own colon:
    // "Spacing: " becomes "Spacing".
    std::string head = label;
    while (!head.empty() && (head.back() == ':' || head.back() == ' '))
        head.pop_back();
    return head + ": " + callkeys::Quoted(typed) + " " + problem + "; allowed are numbers from " +
           Fixed0(MinSpacing) + " to " + Fixed0(MaxSpacing) + ".";
}

// Builds the status line from the section's name and a tail with spacing and length. Slab families
// 2, 3 and 6 go without the tail, and only the tapered roof beam shows sizes in place of a section
// name.
std::string ProfileStatusText(QELPUU_data& p, std::string* taperedCaption)
{
    // Cleared first, so that a caption from an earlier call doesn't survive when the member is no
    // longer a tapered roof beam.
    if (taperedCaption)
        taperedCaption->clear();
    const KieliSanasto& words = p.vocabulary;
    const double spacing = p.geometry.spacing;
    int family = 0, plies = 0;
    double width = 0.0, height = 0.0;
    p.CurrentSectionDimensions(&family, &width, &height, &plies, 1, -1.0, 0);
    std::string tail = words.GetText(204, 1) + Fixed0(spacing);
    // Marks a spacing smaller than the section's width, where neighbouring members would overlap.
    if (spacing < width)
        tail += "<B?";
    // A sloping member's length is along the slope, not its horizontal span.
    const bool alongSlope = p.geometry.Slopes() && words.GetRowCount(204) >= 9;
    // Text 9 is used only when the vocabulary has that many rows; otherwise a sloping member falls
    // back to text 8.
    tail += words.GetText(204, alongSlope ? 9 : 8) + Fixed0(p.geometry.spanLength) + words.GetText(204, 2);

    const CSVTiedosto& table = p.materials.Table();
    const int material = p.materials.materialRow;
    // Material rows count from 1, so 0 or a row past the table's end leaves the material line
    // empty.
    const bool materialKnown = material >= 1 && material <= table.GetRowCount(MaterialLines);
    const std::string materialLine = materialKnown ? table.GetRow(MaterialLines, material) : std::string();
    switch (p.sectionFamily) {
    case 0:
        return SelectedName(p, 0) + tail;
    case 1:
        if (p.StructureTypeCode() == TaperedRoofBeam) {
            // A zero in t[1] selects the form with two heights. The other form prints t[5] between
            // t[3] and t[4]: with 115, 300, 600 and 900 in t[2] to t[5] it reads "
            // 115x(300-900-600)".
            const auto& t = p.taperedValues;
            const bool single = t[1] == 0.0;
            char sizes[160];
            if (single)
                std::snprintf(sizes, sizeof sizes, " %.0fx(%.0f-%.0f)", t[2], t[3], t[4]);
            else
                std::snprintf(sizes, sizeof sizes, " %.0fx(%.0f-%.0f-%.0f)", t[2], t[3], t[5], t[4]);
            if (taperedCaption)
                *taperedCaption = sizes;
            return materialLine + " " + words.GetText(1201, single ? 8 : 9) + sizes + tail;
        }
        return (materialKnown ? materialLine + " " : std::string()) + SelectedName(p, 1) + tail;
    case 2:
    case 3:
    case 6:
        return " " + SelectedName(p, p.sectionFamily);
    case 4:
    case 5:
        return " " + SelectedName(p, p.sectionFamily) + tail;
    default:
        return " ";
    }
}

// items and order run in parallel: the position of a name in the list is also the position of its
// family in order.
SectionShapes SectionShapeItems(QELPUU_data& p)
{
    SectionShapes shapes;
    shapes.order = p.OfferedFamilies(p.StructureTypeCode());
    for (int family : shapes.order)
        shapes.items.push_back(sectionfamily::FamilyName(p.vocabulary, family));
    return shapes;
}

bool IsSlabFamily(int family)
{
    return family == 2 || family == 3 || family == 6;
}

// Places the panel's parts for its present width and height. The picture goes below the properties
// when the panel is narrower than high or shows a slab, else beside them. At a width of 20 or
// less, or a height of 120 or less, the measures for that direction stay as they were.
void LayOutSectionPanel(SectionPanel& s)
{
    const int W = s.width, H = s.height;
    const bool stacked = W < H || s.slab;
    s.spacingVisible = !s.slab && !s.spacingLabelOff;
    if (W > 20) {
        const int h = (W - 8) / 2 - 1;
        s.library.width = W - 10;
        s.list.width = W - 10;
        // Taken before the list is narrowed, so the spacing box ends where the full list would
        // have ended.
        const int r = s.list.Right();
        if (s.spacingVisible) {
            s.list.width -= s.spacing.width + 4;
            s.spacing.left = r - s.spacing.width;
            s.label.left = s.spacing.left + 6;
        }
        if (stacked) {
            s.properties.width = W - 8;
            s.picture.left = s.properties.left;
            s.picture.width = W - 8;
        } else {
            // With W = 400, h is 195 and the properties get 196; with the pixel between them the
            // two fill 392, which is W - 8, the same as when stacked.
            s.properties.width = W - h - 9;
            s.picture.width = h;
            s.picture.left = s.properties.Right() + 1;
        }
    }
    if (H > 120) {
        // The list and the picture end inside the panel, as far above its
        // bottom edge as the list stands in from its left edge.
        const int room = H - s.properties.top - s.properties.left;
        // Two equal heights and the pixel between them must fit in the room: 301 gives 150 each.
        // Neither grows beyond 200.
        const int v = std::min((room - 1) / 2, 200);
        if (stacked) {
            s.properties.height = v;
            s.picture.height = v;
            s.picture.top = v + s.properties.top + 1;
        } else {
            s.properties.height = room;
            s.picture.height = room;
            s.picture.top = s.properties.top;
        }
    }
    // The button covers the list exactly, so it is placed after the list has its final width.
    s.taperedButton.left = s.list.left;
    s.taperedButton.top = s.list.top;
    s.taperedButton.width = s.list.width;
}

// For a slab the height is worked back from the stacked layout. A line height of 20 gives 394;
// less 72 that leaves a room of 322, which the layout halves to 160, eight lines for each part.
int SectionPanelLeastHeight(bool sectionShown, bool slab, int lineHeight)
{
    if (!sectionShown)
        return 80;
    // The list's top (68) and the margin below (4) as LayOutSectionPanel
    // leaves them, and the pixel between the list and the picture.
    if (slab)
        return std::max(250, 68 + 4 + 1 + 2 * 8 * lineHeight + 1);
    return 250;
}

// Turns the outcome of a run into what the page shows. Rule errors, a failed placement, a failed
// analysis or a run that designed nothing each count as failure, which hides the tree, the result
// tab and the notes and shows the errors instead.
RunView ViewOfOutcome(const DesignOutcome& outcome, bool analysisFailed)
{
    RunView view;
    view.treeReplaced = !outcome.placementFailed;
    view.passedLight = outcome.pass == 1 && !analysisFailed;
    view.errorLines = outcome.ruleErrors;
    view.noteLines = outcome.ruleNotes;
    view.total = outcome.totalUtilisation;
    // A run in which no situation ran designed nothing: the error box says why.
    const bool nothingDesigned = outcome.nothingDesigned;
    // The reason goes in front of the rule errors, while the solver's messages are added after
    // them.
    if (nothingDesigned && !outcome.noResultReason.empty()) {
        view.errorLines.insert(view.errorLines.begin(), textcase::sentenceStart(outcome.noResultReason) + ".");
    }
    const bool failed =
        !outcome.ruleErrors.empty() || outcome.placementFailed || analysisFailed || nothingDesigned;
    if (analysisFailed) {
        view.errorLines.insert(view.errorLines.end(), outcome.solverMessages.begin(), outcome.solverMessages.end());
        view.total = NoResultTotal;
    }
    if (failed) {
        view.errorsVisible = true;
        view.treeVisible = false;
        view.resultTabVisible = false;
        view.notesVisible = false;
        // Needed again here, because the light was set from the pass flag and the analysis alone;
        // rule errors must put it out too.
        view.passedLight = false;
        view.total = NoResultTotal;
    } else {
        view.notesVisible = !outcome.ruleNotes.empty();
    }
    return view;
}

} // namespace designpage

namespace designpage {

// The leading :: reaches the global function of the same name. Without it this function would call
// itself without end.
int FireDesignAvailable(QELPUU_data& p)
{
    return ::FireDesignAvailable(p);
}

} // namespace designpage
