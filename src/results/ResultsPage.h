// The results page's two displays as plain data: the diagram of a member
// force or deflection along the member with its value table, and the
// picture of the member with the table of its support reactions. The
// windows copy the diagram into their chart and the tables into their text
// controls (results/qt); the picture is drawn on any canvas.
#pragma once

#include "TextSection.h"

#include <array>
#include <string>
#include <vector>

class Canvas;
class QELPUU_data;

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
};

// The chart of a diagram kind: six series in the chart's order, the left
// axis's title and direction, the title above and the foot text below.
struct ResultDiagram {
    enum Series {
        Curve = 0,         // one combination, or the minimum with strokes to the maximum
        MaximumCurve = 1,  // envelope: the maximum with strokes to the minimum
        Spare = 2,
        MemberAxis = 3,    // (x, 0) at every result point
        Marks = 4,         // the marked values, each labelled with its value
        Spare2 = 5,
        SeriesCount = 6
    };
    std::array<std::vector<ChartPoint>, SeriesCount> series;
    std::string axisTitle;
    bool axisReversed = false;
    std::string title;
    std::string foot;

    void Clear();
};

// The chart's axis ranges, xRange and yRange as (low, high): the points'
// extent (y always including 0) widened by a twentieth of it at either end
// in x and a tenth in y; an extent of zero becomes -1 .. 1 around its value.
void DiagramAxisRanges(const ResultDiagram& diagram, double* xRange, double* yRange);

// The label of a marked value: two decimals, a third when it is not 0,
// thousands grouped with ',' ("1,234.50", "-0.125").
std::string ChartMarkText(double value);

// Fills the diagram of the project's chosen result kind (1..9) and, when
// table is given, its value table: one combination or the envelope of the
// ultimate combinations for forces, the envelope of the serviceability
// combinations an allowed-deflection row selects for deflections; member
// ends, supports, hinges, user points and extremes are marked. Any other
// kind leaves the series and the table empty with blank titles. Returns 0.
int DrawResultDiagram4(ResultDiagram& diagram, TextSection* table, QELPUU_data& project);

// The reactions table of the picture kinds (101 by combination or its
// envelope, 201 by load case) when table is given, then the picture itself
// on the canvas of width x height pixels when a canvas is given. Returns 0.
int PaintResultPicture4(Canvas* canvas, int width, int height, TextSection* table, QELPUU_data& project);

// The member with its supports framed into a picture of width x height
// pixels; nothing for 6 pixels or less either way or without a project.
int DrawResultPicture4(Canvas* canvas, QELPUU_data* project, int width, int height);
