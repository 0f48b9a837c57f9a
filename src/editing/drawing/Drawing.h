// The member figures: the member as the engineer sees it (outline along its
// pitch, supports, hinges, lateral supports, holes, notches, additional
// parts, user points), its dimension chains and origin axes, the ticks of
// the enlarged detail view and the cross-section picture of the design page.
//
// Everything is drawn in world millimetres (x to the right, y up) through a
// `Qeldraw1` whose view the caller has set; the member axis runs from (0, 0)
// along the pitch angle and is the member's bottom face, heights are taken
// along the normal. The routines draw on any `Canvas` (screen, bitmap, SVG,
// the recording canvas of the tests), change only the canvas's pen, brush
// and font and give them back as they found them, and return 0.
#pragma once

#include "Qeldraw1.h"

#include <algorithm>
#include <string>
#include <vector>

class Canvas;
class QELPUU_data;
struct CanvasColor;

// The options every drawing routine takes; the caller fills a copy and may
// change fields between calls.
struct DrawOptions {
    // Label side of the vertical dimension chain: 0 or 10 left, 1 or 11
    // right; 10 and 11 also place the labels of short end segments at their
    // inner ends. Any other value counts as 0.
    int verticalLabelMode = 0;
    // Label side of the horizontal chain: 0/10 below, 1/11 above, 2/12 on
    // the line, 3/13 alternately below and above; 10..13 also put the first
    // and the last label outside the chain.
    int horizontalLabelMode = 0;
    // 1: a chain of segments with slanted ticks, each labelled with its
    // length; otherwise running dimensions from the first position.
    int chainStyle = 1;
    // > 0: the selected support, hinge, lateral support or member is marked.
    // 2 and -2 leave out the self-weight label (2 still marks, -2 does not);
    // the drawing then writes 1 back into this field.
    int highlightMode = 0;
    // 1: closed shapes are filled white; otherwise in their own colours.
    int fillMode = 0;
    // 1: the blue and red item pens are black; 2: blue, red and black are grey.
    int colourMode = 0;
    // 1: the selected hole or notch is filled blue.
    int highlightCuts = 0;
    // 0: labels "%.0f"; 1: "%.1f" unless the value lies within 0.1 of a whole number.
    int numberFormat = 0;
    // 1: the section picture draws its dimension chains.
    int drawDimensions = 0;
    int spare = 0;
};

// The boxes of the labels already written into one figure, in logical
// units of the mapping (y up). A label whose box would overlap one of them
// moves away from the member, up for the labels above it and down for
// those below, past the boxes it meets, until it is clear of all of them.
struct PlacedLabels {
    using Box = LogicalBox;
    enum class Way { Up, Down, Left, Right };
    std::vector<Box> boxes;
    // The wanted box moved clear of the boxes placed so far, by a gap of a
    // fifth of its height, the given way only, and kept.
    Box Place(Box wanted, Way way);
    // The same upwards, or downwards when asked.
    Box Place(Box wanted, bool downwards = false) { return Place(wanted, downwards ? Way::Down : Way::Up); }
    // The same, but first moved along its line to the nearest place clear of
    // them with its left edge between leftFrom and leftTo; upwards only when
    // there is none.
    Box PlaceAlong(Box wanted, int leftFrom, int leftTo);
};

// Sizes, in world millimetres unless stated.
struct DrawView {
    // Size unit of support symbols and walls; the chains' tick size; the
    // section picture's margin.
    double symbolSize = 0.0;
    // Size unit of springs, hinges, lateral supports, user points and label
    // offsets; the x of the vertical dimension chain.
    double labelSize = 0.0;
    // The paint area in pixels; the y of the horizontal dimension chain (and
    // the sideways offset of the detail ticks).
    double pixelWidth = 100.0;
    // The paint area in pixels; the y of the section picture's lower chain.
    double pixelHeight = 100.0;
    double spare1 = 0.0;
    double spare2 = 0.0;
    // The world window actually shown: xmin, ymin, xmax, ymax.
    double visibleBox[4] = {0.0, 0.0, 0.0, 0.0};
    // The loads: the room a value label takes with the gap above it; 0 for
    // three label units.
    double loadLabelRoom = 0.0;
    // Where given, the drawing adds the boxes it placed (logical units, y
    // up): the labels below the supports, and the dimension chains' lines
    // and labels.
    std::vector<PlacedLabels::Box>* supportLabelBoxes = nullptr;
    std::vector<PlacedLabels::Box>* chainBoxes = nullptr;
    // Where given, the boxes of the symbols drawn: loads (arrows and bands),
    // supports, hinges, holes, notches and lateral supports.
    std::vector<PlacedLabels::Box>* symbolBoxes = nullptr;
    // Where given, the labels of the dimension chains keep clear of the
    // labels placed there before (those of the figure's other chains among
    // them): a label that would meet one moves away from its chain (down
    // below a horizontal chain, up above it, outwards beside a vertical
    // one) and is added.
    PlacedLabels* chainLabels = nullptr;
    // With chainLabels: an end label of a horizontal chain that is wider than
    // its segment goes beyond the chain's end (where it meets no label of
    // the chain), and moves along the chain, away from it, when it meets one.
    bool endLabelsBeyond = false;
};

// ---- The member ---------------------------------------------------------

// Draws the member with everything on it. Nothing without a canvas, mapping
// or project; no options means colour mode 0, fill mode 0 and no marking, no
// sizes means symbol and label units of 0.05 x the span length.
int DrawStructure(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, DrawOptions* options,
                  const DrawView* sizes);
// The boxes of the labels below the supports (logical units, y up) where
// DrawStructure places them under the mapping as it stands, nothing drawn.
std::vector<PlacedLabels::Box> SupportLabelBoxes(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project,
                                                 const DrawView* sizes);
// One support or lateral-support symbol at the world point (x, y) with the
// size unit `size`, by fixity or restraint code; `height` is the member
// height there (read by the lateral-support codes). Unknown codes draw nothing.
int DrawSupportSymbol(Canvas* canvas, Qeldraw1* mapping, double x, double y, double size, int code,
                      double pitchAngle, double height);
// The member colour: numbered settings 571, 572, 573 (red, green, blue),
// each truncated and its low eight bits taken; yellow by default.
void MemberFillColour(const QELPUU_data& project, CanvasColor& colour);
// Height of a member that runs from H1 at the start through H3 at the ridge
// xr to H2 at the end L. A ridge outside the member (xr <= 0 or xr >= L)
// gives the straight run from H1 to H2; a member of no length gives H1.
double MemberHeightAt(double x, double H1, double H2, double H3, double xr, double L);

// ---- Axes, pointer coordinates and dimension chains --------------------

// The origin cross and "(0,0)"; `unused` is not read.
int DrawOriginAxes(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, int unused, const DrawView* sizes);
// The world x where "(0,0)" ends (its top on the axis), for the size unit a.
double OriginLabelEnd(QELPUU_data& project, double a);
// Turns the pointer's pixel position into world mm: `text` receives
// "%.0f,%.0f" with x and -y, `point` (when given) x and y.
int DrawCursorCoordinates(Canvas* canvas, Qeldraw1* mapping, std::string* text, int pixelX, int pixelY,
                          double* point);
// The member's key positions (ends, ridge, supports, hinges, holes) as
// dimension chains: horizontal for a level member, vertical for an upright
// one, both otherwise.
int DrawDimensionLines(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions* options,
                       const DrawView* sizes);
// A horizontal chain through the x positions at y = sizes.pixelWidth and a
// vertical chain through the y positions at x = sizes.labelSize (either
// list may be empty). The project is only tested for presence.
int DrawDimensionChain(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions* options,
                       const DrawView* sizes, const std::vector<double>& xs, const std::vector<double>& ys);
// A chain label: "%.0f", or with numberFormat 1 "%.1f" when the value lies
// 0.1 or more away from a whole number.
std::string DimensionText(double value, int numberFormat);

// ---- Detail ticks of the zoomed view -----------------------------------

// The member's key positions inside the visible box (sizes.visibleBox) as
// one tick chain.
int DrawZoomTicks(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions* options,
                  const DrawView* sizes);
// Positions along the member mapped onto the axis, sorted, duplicates
// dropped: a line offset sideways by sizes.pixelWidth with a tick of half
// length sizes.symbolSize at every point. Nothing for fewer than two
// distinct points.
int DrawTickChain(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions* options,
                  const DrawView* sizes, const std::vector<double>& positions);

// ---- The cross-section ---------------------------------------------------

// The cross-section of the member's current section in section coordinates
// (x across from the left edge, y up from the bottom face). Writes the label
// modes into the caller's options and the chain anchors into the caller's
// sizes before each chain.
int DrawDesignMember(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, DrawOptions* options,
                     DrawView* sizes);

// ---- Loads ---------------------------------------------------------------

// How the load figure stacks the load cases above the member, in world
// units for the symbol unit u, the label unit g and the room a value label
// takes with the gap above it (labelRoom; 0 for 3 g): the height of the largest band and arrow,
// the room above the member's top edge left for the names of holes and
// lateral supports, and the distance between the base lines of neighbouring
// cases, which holds the tallest symbol and its value label clear of the
// case above. The figure (DrawLoads) and the picture's extents
// (GetLoadDrawingExtents) both take their distances from here.
struct LoadStack {
    bool all = false;          // every case holding loads, stacked
    double bandHeight = 0.0;   // A: the largest band
    double arrowLength = 0.0;  // P: the largest point arrow
    double arrowMin = 0.0;     // the shortest point arrow drawn
    double labelRoom = 0.0;    // a value label and the gap above it
    double base = 0.0;         // the lowest base line above the member's top edge
    double step = 0.0;         // between the base lines of neighbouring cases
    double levels = 0.0;       // steps from the lowest base line to the highest
    std::vector<double> level; // per case: its steps above the lowest base line (all cases)
    // The base line of case lc above the member's top edge.
    double Offset(int lc) const;
    // How far the stack reaches above the member's top edge, labels included.
    double Top() const { return base + levels * step + std::max(bandHeight, arrowLength) + labelRoom; }
};
LoadStack LoadStacking(const QELPUU_data& project, double u, double g, double labelRoom = 0.0);

// The project's loads on a member the caller has drawn: scaled to the
// largest value shown (sizes.symbolSize the symbol unit, sizes.labelSize the
// gap to the member), each with its name; options.highlightMode 1 draws the
// selected load again in red with crosses on the axis. Every drawn load adds
// one pick point (point loads) or eleven (line and area loads) to the
// project's load-figure hit table.
int DrawLoads(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions* options,
              const DrawView* sizes);
// The dimension chains of the loads figure: the member's ends, supports,
// hinges and holes and the ends of the loads shown; horizontal for a level
// member, vertical for an upright one, both otherwise.
int DrawLoadDimensionLines(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const DrawOptions* options,
                           const DrawView* sizes);
// A hole or a notch as a dialog holds it before it is stored: the fields of
// a hole row (shape 0 round, 1 rectangular; x, width, height, eccentricity)
// or of a notch row (type; x, d1, d2, angle).
struct CutPreview {
    bool notch = false;
    int shape = 0;  // hole shape or notch type
    double x = 0.0;
    double width = 0.0, height = 0.0, eccentricity = 0.0;  // hole
    double d1 = 0.0, d2 = 0.0, angle = 0.0;                // notch
    std::string name;
};
// The part of the member around the cut, enlarged, with the cut filled blue
// and its position and sizes as dimensions; the labels keep clear of one
// another through `placed` (device pixels, y up) and stay there for the
// caller. The member's start or end is shown when it lies near the cut.
int DrawCutPreview(Canvas* canvas, QELPUU_data* project, const CutPreview& cut, int width, int height,
                   PlacedLabels* placed);
// A point force or moment arrow of signed length l at the anchor (x, y) by
// its direction code, head size u; tailBar 1 adds the bar across the tail.
// With `placed`, the label keeps clear of the labels placed there before.
int DrawPointLoadSymbol(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const std::string& label, int code,
                        double u, double l, double x, double y, int tailBar, PlacedLabels* placed = nullptr);
// A line or area load band with signed ordinates a1, a2 between the anchors
// (x1, y1) and (x2, y2); (zx, zy) is where the value changes sign (the start
// anchor when it does not). With `placed`, as above.
int DrawDistributedLoadSymbol(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project, const std::string& label,
                              int code, double u, double a1, double a2, double x1, double y1, double x2, double y2,
                              double zx, double zy, PlacedLabels* placed = nullptr);
// Strokes every `step` across the quadrilateral (x, y of Q1..Q4), joining
// the sides Q1-Q4 and Q2-Q3; nothing for a step of 0 or less, at most 500.
int DrawLoadHatch(Canvas* canvas, Qeldraw1* mapping, const double (&quad)[8], double step);
// Arrowheads every `step` along the side Q2-Q3, pointing towards Q3 (sign
// >= 0) or Q2; nothing for a step of 0 or less, at most 500.
int DrawParallelArrowheads(Canvas* canvas, Qeldraw1* mapping, const double (&quad)[8], double step, double sign,
                           double u);
