// A headless canvas that draws nothing and records every primitive with the
// pen, brush and font it was drawn with. Tests read the records to check
// where things land; texts are measured with a fixed character width.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

class RecordingCanvas : public Canvas {
public:
    enum class Kind { Line, Polyline, Polygon, Ellipse, Arc, Text };

    struct Record {
        Kind kind;
        std::vector<CanvasPoint> points;  // line ends, vertices, box corners or text corner
        double startAngle = 0.0;          // arcs
        double sweepAngle = 0.0;          // arcs
        std::string text;                 // texts
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
    };

    explicit RecordingCanvas(double pixelsPerMmX = DeviceContext::ScreenPixelsPerMm,
                             double pixelsPerMmY = DeviceContext::ScreenPixelsPerMm);

    void Line(CanvasPoint from, CanvasPoint to) override;
    void Polyline(const std::vector<CanvasPoint>& points) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void Ellipse(CanvasPoint corner1, CanvasPoint corner2) override;
    void Arc(CanvasPoint corner1, CanvasPoint corner2, double startAngle, double sweepAngle) override;
    void Text(CanvasPoint topLeft, const std::string& text) override;
    // Width: characters (bytes) times the character width; height: the
    // font's height.
    CanvasPoint TextExtent(const std::string& text) const override;

    double characterWidth = 6.0;
    std::vector<Record> records;

private:
    void Add(Kind kind, std::vector<CanvasPoint> points);
};
