// What the drawing routines share: the canvas state they give back, the
// member's geometry read once per drawing, and the placing of labels.
#pragma once

#include "Canvas.h"
#include "Drawing.h"
#include "Qeldraw1.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

class QELPUU_data;

namespace drawing {

constexpr CanvasColor Black{0, 0, 0};
constexpr CanvasColor White{255, 255, 255};
constexpr CanvasColor Blue{0, 0, 255};
constexpr CanvasColor Red{255, 0, 0};
constexpr CanvasColor Grey{128, 128, 128};

// Gives the canvas back its pen, brush, font and background mode.
class CanvasState {
public:
    explicit CanvasState(Canvas& canvas)
        : canvas_(canvas), pen_(canvas.Pen()), brush_(canvas.Brush()), font_(canvas.Font()),
          transparent_(canvas.TransparentBackground())
    {
    }
    ~CanvasState()
    {
        canvas_.SetPen(pen_);
        canvas_.SetBrush(brush_);
        canvas_.SetFont(font_);
        canvas_.SetTransparentBackground(transparent_);
    }
    CanvasState(const CanvasState&) = delete;
    CanvasState& operator=(const CanvasState&) = delete;

private:
    Canvas& canvas_;
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    bool transparent_;
};

inline void SetPenColour(Canvas& c, CanvasColor colour, PenStyle style = PenStyle::Solid)
{
    CanvasPen pen = c.Pen();
    pen.color = colour;
    pen.style = style;
    c.SetPen(pen);
}
inline void SetFill(Canvas& c, CanvasColor colour, BrushStyle style = BrushStyle::Solid)
{
    c.SetBrush(CanvasBrush{colour, style});
}
inline void SetFontColour(Canvas& c, CanvasColor colour)
{
    CanvasFont font = c.Font();
    font.color = colour;
    c.SetFont(font);
}

// The member as the figures see it.
struct MemberGeometry {
    double pitch = 0.0;  // degrees
    double c = 1.0, s = 0.0;
    double L = 0.0;
    double h = 0.0;   // section height (slabs: with the plates)
    double h1 = 0.0;  // section height (slabs: the rib alone)
    int typeCode = 1;
    bool tapered = false;
    int taperType = 0;
    double H1 = 0.0, H2 = 0.0, H3 = 0.0;
    double ridge = 0.0;  // ridge position along the member

    // Axis point at x along the member, and a point at height y above it.
    double Px(double x) const { return x * c; }
    double Py(double x) const { return x * s; }
    double At(double x, double y, double& wy) const
    {
        wy = x * s + y * c;
        return x * c - y * s;
    }
    double HeightAt(double x) const;
};

MemberGeometry ReadGeometry(QELPUU_data& project);

// One symbol of a figure, drawn while the object lives: where a list is
// given, the box of everything drawn meanwhile is added to it.
class SymbolShape {
public:
    SymbolShape(Qeldraw1& q, std::vector<PlacedLabels::Box>* boxes) : q_(q), on_(boxes != nullptr)
    {
        if (on_)
            q_.BeginShape(boxes);
    }
    ~SymbolShape()
    {
        if (on_)
            q_.EndShape();
    }
    SymbolShape(const SymbolShape&) = delete;
    SymbolShape& operator=(const SymbolShape&) = delete;

private:
    Qeldraw1& q_;
    bool on_;
};

enum class Align { Start, Centre, End };

// Writes a label at the world anchor: centred labels start half their width
// to the left, end-aligned ones end at the anchor; a raised label has its
// bottom on the anchor, otherwise its top. `shift` moves it up by that many
// logical units. With `placed` the label keeps clear of the labels placed
// there before (moving down past them when `downwards`, else up) and is
// added to them.
void WriteLabel(Canvas& canvas, Qeldraw1& q, double wx, double wy, const std::string& text, Align align,
                bool raised, int shift = 0, PlacedLabels* placed = nullptr, bool downwards = false);
// Where WriteLabel puts the label, in logical units (y up), without
// writing it; false for an empty text or an anchor beyond any page. With
// `placed` the box is added to them as WriteLabel adds it.
bool LabelBox(Canvas& canvas, Qeldraw1& q, double wx, double wy, const std::string& text, Align align, bool raised,
              int shift, PlacedLabels* placed, bool downwards, PlacedLabels::Box& box);

// The boxes of the names that stand above the member (hinges, holes,
// notches, user points; logical units, y up) where DrawStructure places
// them under the mapping as it stands, nothing drawn.
std::vector<PlacedLabels::Box> NameLabelBoxes(Canvas* canvas, Qeldraw1* mapping, QELPUU_data* project,
                                              const DrawView* sizes);

// A closed polygon through world points (x0, y0, x1, y1, ...).
void Polygon(Canvas& canvas, Qeldraw1& q, std::initializer_list<double> xy);

// Height above the axis of the middle of the web where holes sit (the
// slab families: between the plates) at a member height hx.
double HoleMiddle(QELPUU_data& project, double hx);
// The outline of a notch in world points (x0, y0, x1, y1, ...): type, x,
// depth d, length l and slope angle as the notch table gives them; empty
// for a shape the member cannot have (a plumb or seat cut on a level member).
std::vector<double> NotchOutline(const MemberGeometry& g, int type, double x, double d, double l, double alpha);

inline double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace drawing
