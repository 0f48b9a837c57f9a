// The drawing surface of the programs' pictures.
//
// `Canvas` is the abstract surface, in device units (pixels of a screen,
// bitmap or printer page, x to the right, y downwards): lines, polylines,
// polygons, ellipses, arcs and texts drawn with the current pen, brush and
// font. The platform layer implements it on its painter; `RecordingCanvas`
// is the headless one that tests use.
//
// `DeviceContext` is the surface's mapping state, the part that turns the
// program's logical units into device units: the surface's resolution, the
// mapping mode (pixels with y downwards, or 0.1 mm with y upwards) and the
// window origin. The canvas wrapper `Qeldraw1` sets it up for a picture and
// restores it afterwards; a drawing routine converts its logical points with
// it.
#pragma once

#include <string>
#include <vector>

struct CanvasPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const CanvasPoint&) const = default;
};

struct CanvasColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const CanvasColor&) const = default;
};

// Numbered as the report scripts number them.
enum class PenStyle { Solid = 1, Dash = 2, Dot = 3, DashDot = 4, DashDotDot = 5, Clear = 6 };
enum class BrushStyle {
    Solid = 1,
    Clear = 2,
    Horizontal = 3,
    Vertical = 4,
    ForwardDiagonal = 5,
    BackwardDiagonal = 6,
    Cross = 7,
    DiagonalCross = 8,
};

struct CanvasPen {
    CanvasColor color;
    double width = 1.0;  // device units; 0 draws the thinnest line the device has
    PenStyle style = PenStyle::Solid;
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    CanvasColor color{255, 255, 255};
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const CanvasBrush&) const = default;
};

struct CanvasFont {
    std::string name;     // empty: the surface's default face
    double height = 12.0; // device units
    CanvasColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CanvasFont&) const = default;
};

class DeviceContext {
public:
    static constexpr int MapText = 1;     // one logical unit per pixel, y downwards
    static constexpr int MapLoMetric = 2; // logical units of 0.1 mm, y upwards
    static constexpr double ScreenPixelsPerMm = 96.0 / 25.4;

    // A resolution that is not a positive finite number becomes the screen's.
    explicit DeviceContext(double pixelsPerMmX = ScreenPixelsPerMm, double pixelsPerMmY = ScreenPixelsPerMm);

    double PixelsPerMmX() const { return pixelsPerMmX_; }
    double PixelsPerMmY() const { return pixelsPerMmY_; }

    int MapMode() const { return mapMode_; }
    // Returns the previous mode; an unknown mode changes nothing and gives 0.
    int SetMapMode(int mode);

    // The logical point that lands on device (0, 0).
    void SetWindowOrigin(int x, int y);
    int WindowOriginX() const { return originX_; }
    int WindowOriginY() const { return originY_; }

    // Device point to logical units, rounded to whole units.
    void DPtoLP(int& x, int& y) const;
    // Logical point to device units (not rounded).
    CanvasPoint LPtoDP(double x, double y) const;
    // Logical units per device unit along x and y (lengths, no sign).
    double LogicalPerDeviceX() const;
    double LogicalPerDeviceY() const;

private:
    double pixelsPerMmX_;
    double pixelsPerMmY_;
    int mapMode_ = MapText;
    int originX_ = 0;
    int originY_ = 0;
};

class Canvas {
public:
    explicit Canvas(double pixelsPerMmX = DeviceContext::ScreenPixelsPerMm,
                    double pixelsPerMmY = DeviceContext::ScreenPixelsPerMm);
    virtual ~Canvas() = default;

    DeviceContext& Context() { return context_; }
    const DeviceContext& Context() const { return context_; }

    // Drawing state, read by the primitives below. Outlines use the pen,
    // fills the brush, texts the font; with a transparent background a text
    // leaves what lies behind it.
    const CanvasPen& Pen() const { return pen_; }
    void SetPen(const CanvasPen& pen) { pen_ = pen; }
    const CanvasBrush& Brush() const { return brush_; }
    void SetBrush(const CanvasBrush& brush) { brush_ = brush; }
    const CanvasFont& Font() const { return font_; }
    void SetFont(const CanvasFont& font) { font_ = font; }
    bool TransparentBackground() const { return transparent_; }
    void SetTransparentBackground(bool on) { transparent_ = on; }

    // Primitives, all in device units.
    virtual void Line(CanvasPoint from, CanvasPoint to) = 0;
    // Open line through the points in order (nothing for fewer than 2).
    virtual void Polyline(const std::vector<CanvasPoint>& points) = 0;
    // Closed polygon filled with the brush and outlined with the pen
    // (nothing for fewer than 3 points).
    virtual void Polygon(const std::vector<CanvasPoint>& points) = 0;
    // Ellipse in the axis-parallel box of two opposite corners, filled and
    // outlined.
    virtual void Ellipse(CanvasPoint corner1, CanvasPoint corner2) = 0;
    // Outline of part of the ellipse in the box of two opposite corners. The
    // angles are directions of rays from the box centre in degrees, 0 along
    // the device's x axis and growing counter-clockwise as seen on the
    // device; the arc starts on the ray at startAngle and runs
    // counter-clockwise through sweepAngle (0 < sweep <= 360).
    virtual void Arc(CanvasPoint corner1, CanvasPoint corner2, double startAngle, double sweepAngle) = 0;
    // Text in the current font with its box's top-left corner at the point.
    virtual void Text(CanvasPoint topLeft, const std::string& text) = 0;
    // Width (x) and height (y) of the text's box in the current font.
    virtual CanvasPoint TextExtent(const std::string& text) const = 0;

private:
    DeviceContext context_;
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    bool transparent_ = false;
};
