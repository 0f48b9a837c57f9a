// The member figure as the structure, model and supports pages show it and
// as the program draws it into bitmaps, SVG pictures and the printout: the
// world box with its margins, the text unit, the two dimension chains, the
// zoom window of the detail view and the pointer text.
#pragma once

#include "Drawing.h"

#include <string>

class Canvas;
class QELPUU_data;

// The view of one member figure.
struct FigureView {
    int width = 0;          // pixel columns 0 .. width - 1
    int height = 0;         // pixel rows 0 .. height - 1
    int markSelection = 0;  // 1 marks the selected support, hinge, lateral support or member
    int markGeometry = 0;   // 1 marks the selected hole or notch
    int centreX = 0;        // zoom centre [mm]
    int centreY = 0;
    // Exactly 1: the whole figure with dimension chains and origin axes;
    // above 1: a window that much smaller around the centre, without them
    // (above 999 with the detail ticks); below 1: the whole figure without them.
    double zoom = 1.0;
    // Where given, the figure adds the boxes it placed (logical units, y
    // up): the labels below the supports, the dimension chains' lines and
    // labels, every text it wrote, and every symbol it drew (loads,
    // supports, hinges, holes, notches, lateral supports).
    struct Boxes {
        std::vector<PlacedLabels::Box> supportLabels, chain;
        std::vector<Qeldraw1::WrittenText> texts;
        std::vector<PlacedLabels::Box> symbols;
    };
    Boxes* boxes = nullptr;
};

// The member's box in world mm (xmin, ymin, xmax, ymax), with the margins
// of its pitch when withMargins is 1; its width and height where asked.
void GetDrawingExtents(QELPUU_data* project, int withMargins, double* box, double* width, double* height);
// The structure page's figure, zoomed as the view says.
int DrawGeometryFigure(Canvas* canvas, QELPUU_data* project, const FigureView& view);
// The same figure, always whole and with its chains (model and supports pages).
int DrawSupportPageFigure(Canvas* canvas, QELPUU_data* project, const FigureView& view);
// The whole figure with the loads drawn on it; the project's load-figure
// pick points are those of this drawing alone.
int DrawLoadFigure(Canvas* canvas, QELPUU_data* project, const FigureView& view);
// The pointer text of a figure of width x height pixels framed by
// GetDrawingExtents: "%.0f,%.0f" (x, -y), "X = %.0f" on a level member,
// "Y = %.0f" on an upright one; point receives the world point. A paint
// area of 6 pixels or less either way leaves text and point as they are.
int GeometryPageCursorText(Canvas* canvas, int width, int height, int x, int y, std::string* text,
                           QELPUU_data* project, double* point);

// The supports page frames and points at its figure the same way.
inline void SupportPageExtents(QELPUU_data* project, int withMargins, double* box, double* width, double* height)
{
    GetDrawingExtents(project, withMargins, box, width, height);
}
inline int SupportPageCursorText(Canvas* canvas, int width, int height, int x, int y, std::string* text,
                                 QELPUU_data* project, double* point)
{
    return GeometryPageCursorText(canvas, width, height, x, y, text, project, point);
}
