/*
 * Converts points between device pixels and logical units for a drawing surface. The map mode and
 * window origin set on the context steer both directions: metric mode scales by the resolution and
 * turns the y axis upward, text mode only shifts by the origin.
 */
#include "Canvas.h"

#include <cmath>

namespace {

// Zero, negative or non-finite resolutions would spoil the divisions in both conversions.
double validResolution(double v)
{
    return std::isfinite(v) && v > 0.0 ? v : DeviceContext::ScreenPixelsPerMm;
}

// The negated comparison also catches NaN, which gives 0; lround takes halves away from zero.
int roundToInt(double v)
{
    // Whole units, held within the range of int.
    if (!(v > -2.0e9))
        return v != v ? 0 : -2000000000;
    if (v > 2.0e9)
        return 2000000000;
    return static_cast<int>(std::lround(v));
}

} // namespace

DeviceContext::DeviceContext(double pixelsPerMmX, double pixelsPerMmY)
    : pixelsPerMmX_(validResolution(pixelsPerMmX)), pixelsPerMmY_(validResolution(pixelsPerMmY))
{
}

int DeviceContext::SetMapMode(int mode)
{
    // A refused mode leaves the current one in force.
    if (mode != MapText && mode != MapLoMetric)
        return 0;
    int previous = mapMode_;
    mapMode_ = mode;
    return previous;
}

void DeviceContext::SetWindowOrigin(int x, int y)
{
    originX_ = x;
    originY_ = y;
}

double DeviceContext::LogicalPerDeviceX() const
{
    return mapMode_ == MapLoMetric ? 10.0 / pixelsPerMmX_ : 1.0;
}

double DeviceContext::LogicalPerDeviceY() const
{
    return mapMode_ == MapLoMetric ? 10.0 / pixelsPerMmY_ : 1.0;
}

// With 4 pixels per mm and origin 0, metric mode turns (10, 20) into (25, -50).
void DeviceContext::DPtoLP(int& x, int& y) const
{
    double lx = x * LogicalPerDeviceX() + originX_;
    double ly = (mapMode_ == MapLoMetric ? -y : y) * LogicalPerDeviceY() + originY_;
    x = roundToInt(lx);
    y = roundToInt(ly);
}

// Undoes DPtoLP, origin first, but leaves the result unrounded.
CanvasPoint DeviceContext::LPtoDP(double x, double y) const
{
    double dx = (x - originX_) / LogicalPerDeviceX();
    double dy = (y - originY_) / LogicalPerDeviceY();
    return {dx, mapMode_ == MapLoMetric ? -dy : dy};
}

Canvas::Canvas(double pixelsPerMmX, double pixelsPerMmY) : context_(pixelsPerMmX, pixelsPerMmY)
{
}
