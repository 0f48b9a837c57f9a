// The canvas wrapper: draws a picture given in model coordinates (millimetres,
// y upwards) onto a canvas so that a chosen box of the model fills a chosen
// rectangle of the canvas at one scale, its aspect ratio kept.
//
// One wrapper serves one picture: construct it on the canvas and its device
// context, SetView, draw, ResetView. SetView switches the context to logical
// units of 0.1 mm with y upwards and puts logical (0, 0) at the bottom-left
// corner of the rectangle; the drawers turn model points into those logical
// units (WorldToDevice, whole units) and hand them to the canvas in device
// units. The wrapper owns neither the context nor the canvas.
//
// An empty rectangle or a model box without extent cannot be fitted: SetView
// then returns 0, leaves the context as it was, and the drawers draw nothing
// until a view is set or reset.
#pragma once

#include <string>
#include <vector>

class Canvas;
class DeviceContext;
struct CanvasPoint;

// A box in a picture's logical units (y up).
struct LogicalBox {
    int left = 0, bottom = 0, right = 0, top = 0;
};

class Qeldraw1 {
public:
    // The context is normally the canvas's own (`&canvas->Context()`).
    Qeldraw1(DeviceContext* context, Canvas* canvas);

    // Fits the world box (x1, y1, x2, y2 in mm) into the pixel rectangle
    // (left, top, right, bottom); both arrays are the caller's and are
    // normalised in place so that the first of each pair is the smaller.
    // A null context means the one given before. Alignment of the room left
    // over: 0 centres the box; 1 keeps it left and bottom, 2 right and
    // bottom, 3 left and top. Returns 1, or 0 when there is nothing to fit
    // (no context, an empty rectangle, a box of no width and no height, or a
    // value that is not a finite number).
    int SetView(DeviceContext* context, int* rect, double* box, int alignment);
    // Gives the context back its window origin (0, 0) and the mapping mode
    // it had before SetView, then forgets the context and the view. Returns 1.
    int ResetView(DeviceContext* context);

    // Model point to logical units in place: floor((x - x min) / scale * 10),
    // likewise y.
    void WorldToDevice(double& x, double& y) const;
    // Logical point to model point in place: floor(x / 10 * scale + x min),
    // likewise y.
    void DeviceToWorld(double& x, double& y) const;

    // The drawers take a canvas or null (the wrapper's canvas) and return 1
    // when something was handed to the canvas, 0 when not. Outlines are
    // drawn with the canvas's pen, fills with its brush.
    //
    // Lines, ellipses, arcs and bands are skipped when the first two points
    // of the call both lie beyond the same side of the world box; otherwise
    // they are drawn whole and the device clips them.
    int DrawLine(Canvas* canvas, double x1, double y1, double x2, double y2);
    // Ellipse in the box of the two corners.
    int DrawEllipse(Canvas* canvas, double x1, double y1, double x2, double y2);
    // Arc of the ellipse in the box of corners 1 and 2, counter-clockwise as
    // seen on the device from the ray through point 3 to the ray through
    // point 4 (the whole ellipse when both rays coincide).
    int DrawArc(Canvas* canvas, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
    // The axis-parallel rectangle of the two corners: outline, then filled.
    int DrawRectangle(Canvas* canvas, double x1, double y1, double x2, double y2);
    // Polygon through points[i][xIndex], points[i][yIndex], i < count:
    // outline, then filled; nothing for 2 points or fewer. The caller's x and
    // y entries are overwritten with their logical values.
    int DrawPolygon(Canvas* canvas, double (*points)[3], int count, int xIndex, int yIndex);
    // Filled quadrilateral of the given width on the right of the segment
    // from point 1 to point 2 (seen along it); with offset > 0 the segment is
    // first moved by offset to its left, so offset = width / 2 centres the
    // band on it. Nothing for a segment of 1 mm or shorter.
    int DrawBand(Canvas* canvas, double x1, double y1, double x2, double y2, double width, double offset);

    // Texts at logical points: the text's top-left corner at (x, y).
    int DrawText(Canvas* canvas, int x, int y, const std::string& text);
    // Width and height of the text in logical units (0 without a canvas).
    int TextWidth(Canvas* canvas, const std::string& text) const;
    int TextHeight(Canvas* canvas, const std::string& text) const;
    // Logical point to the canvas's device units.
    CanvasPoint ToCanvas(Canvas* canvas, double x, double y) const;

    // A text written through DrawText: its box in logical units (y up).
    struct WrittenText {
        int left = 0, bottom = 0, right = 0, top = 0;
        std::string text;
    };
    // Where given, DrawText adds every text it hands to the canvas.
    std::vector<WrittenText>* writtenTexts = nullptr;
    // A shape made of several drawer calls (a symbol): from BeginShape to
    // EndShape every point handed to the canvas widens its box, which
    // EndShape adds to the list given (nothing when nothing was drawn). A
    // shape begun while one is open belongs to that one.
    void BeginShape(std::vector<LogicalBox>* shapes);
    void EndShape();

    double Scale() const { return scale_; }
    double DeviceFactor() const { return deviceFactor_; }
    double XMin() const { return xMin_; }
    double YMin() const { return yMin_; }
    double XMax() const { return xMax_; }
    double YMax() const { return yMax_; }
    const int* PixelRect() const { return rect_; }
    // False after a SetView that had nothing to fit (until the next SetView
    // or ResetView).
    bool CanDraw() const { return !viewEmpty_; }
    Canvas* DefaultCanvas() const { return canvas_; }
    DeviceContext* Context() const { return context_; }

private:
    Canvas* Target(Canvas* canvas) const;
    const DeviceContext& Mapping(Canvas* canvas) const;
    bool Visible(double x1, double y1, double x2, double y2) const;
    // Model point to whole logical units and on to the canvas; false when the
    // point is not a finite number.
    bool ToPoint(Canvas* canvas, double x, double y, CanvasPoint& p) const;
    // The drawing canvas for a figure spanned by two model points, with both
    // points on it; null when there is no canvas, the box is out of view or a
    // point is not a finite number.
    Canvas* VisibleBox(Canvas* canvas, double x1, double y1, double x2, double y2, CanvasPoint& a,
                       CanvasPoint& b) const;
    bool ToLogical(double x, double y, int& lx, int& ly) const;

    double scale_ = 1.0;
    double deviceFactor_ = 10.0;
    double xMin_ = 0.0;
    double yMin_ = 0.0;
    double xMax_ = 0.0;
    double yMax_ = 0.0;
    int rect_[4] = {0, 0, 0, 0};
    int savedMapMode_ = 0;
    DeviceContext* context_;
    Canvas* canvas_;
    bool viewEmpty_ = false;
    std::vector<LogicalBox>* shapes_ = nullptr;
    int shapeDepth_ = 0;
    mutable bool shapeDrawn_ = false;
    mutable LogicalBox shape_;
};
