/*
 * Turns each drawing call into one entry at the end of records, in call order, with the pen, brush
 * and font current at that moment. A later change of pen therefore leaves earlier entries as they
 * were.
 */
#include "RecordingCanvas.h"

RecordingCanvas::RecordingCanvas(double pixelsPerMmX, double pixelsPerMmY) : Canvas(pixelsPerMmX, pixelsPerMmY)
{
}

void RecordingCanvas::Add(Kind kind, std::vector<CanvasPoint> points)
{
    Record r;
    r.kind = kind;
    r.points = std::move(points);
    r.pen = Pen();
    r.brush = Brush();
    r.font = Font();
    records.push_back(std::move(r));
}

void RecordingCanvas::Line(CanvasPoint from, CanvasPoint to)
{
    Add(Kind::Line, {from, to});
}

void RecordingCanvas::Polyline(const std::vector<CanvasPoint>& points)
{
    Add(Kind::Polyline, points);
}

void RecordingCanvas::Polygon(const std::vector<CanvasPoint>& points)
{
    Add(Kind::Polygon, points);
}

void RecordingCanvas::Ellipse(CanvasPoint corner1, CanvasPoint corner2)
{
    Add(Kind::Ellipse, {corner1, corner2});
}

void RecordingCanvas::Arc(CanvasPoint corner1, CanvasPoint corner2, double startAngle, double sweepAngle)
{
    // Add has just pushed this arc's record, so back() is that record and takes the angles.
    Add(Kind::Arc, {corner1, corner2});
    records.back().startAngle = startAngle;
    records.back().sweepAngle = sweepAngle;
}

void RecordingCanvas::Text(CanvasPoint topLeft, const std::string& text)
{
    Add(Kind::Text, {topLeft});
    records.back().text = text;
}

CanvasPoint RecordingCanvas::TextExtent(const std::string& text) const
{
    // Bytes are counted: at width 6.0 a two-byte UTF-8 letter measures 12.
    return {characterWidth * static_cast<double>(text.size()), Font().height};
}
