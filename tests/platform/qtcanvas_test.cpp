#include "PaintBox.h"
#include "QtCanvas.h"
#include "qtapp.h"

#include "Qeldraw1.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

using namespace platform;

const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);
const QRgb black = qRgb(0, 0, 0);

int countPixels(const QImage& image, QRgb colour, QRect area)
{
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                ++n;
    return n;
}

// A model box of 2000 x 1000 mm fitted onto a 200 x 100 picture: 10 mm per
// pixel, model (0, 0) at the bottom-left pixel corner (0, 100).
void fitModel(Canvas& canvas, Qeldraw1& draw)
{
    int rect[4] = {0, 0, 200, 100};
    double box[4] = {0, 0, 2000, 1000};
    ASSERT_EQ(draw.SetView(&canvas.Context(), rect, box, 0), 1);
}

TEST(QtCanvas, ModelRectangleLandsOnItsPixels)
{
    qtApp();
    QImage image = RenderPicture(200, 100, [](Canvas& canvas) {
        Qeldraw1 draw(&canvas.Context(), &canvas);
        fitModel(canvas, draw);
        canvas.SetPen({{255, 0, 0}, 1.0, PenStyle::Solid});
        canvas.SetBrush({{0, 0, 255}, BrushStyle::Solid});
        // Model x 500..1500, y 250..750: pixels x 50..150, y 25..75.
        draw.DrawRectangle(nullptr, 500, 250, 1500, 750);
        draw.ResetView(nullptr);
    });
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixel(100, 50), blue);
    EXPECT_EQ(image.pixel(60, 30), blue);
    EXPECT_EQ(image.pixel(10, 10), white);
    EXPECT_EQ(image.pixel(160, 50), white);
    EXPECT_EQ(image.pixel(100, 80), white);
    // Hand values: the outline lies on pixel columns 49 and 149 and rows 25
    // and 75 (logical units are whole 0.1 mm, which puts the left edge a
    // hair below x = 50); every pixel between them is blue.
    EXPECT_EQ(countPixels(image, blue, QRect(50, 26, 99, 49)), 99 * 49);
    EXPECT_EQ(countPixels(image, red, QRect(49, 25, 1, 51)), 51) << "left edge";
    EXPECT_EQ(countPixels(image, red, QRect(149, 25, 1, 51)), 51) << "right edge";
    EXPECT_EQ(countPixels(image, red, QRect(49, 25, 101, 1)), 101) << "top edge";
    EXPECT_EQ(countPixels(image, red, QRect(49, 75, 101, 1)), 101) << "bottom edge";
    EXPECT_EQ(countPixels(image, red, QRect(0, 0, 200, 20)), 0);
}

TEST(QtCanvas, LinesFollowTheModelsUpwardY)
{
    qtApp();
    QImage image = RenderPicture(200, 100, [](Canvas& canvas) {
        Qeldraw1 draw(&canvas.Context(), &canvas);
        fitModel(canvas, draw);
        canvas.SetPen({{0, 0, 0}, 1.0, PenStyle::Solid});
        draw.DrawLine(nullptr, 0, 200, 2000, 200);   // 20 pixels above the bottom
        draw.DrawLine(nullptr, 300, 0, 300, 1000);   // x = 30
    });
    int nearBottom = countPixels(image, black, QRect(0, 79, 200, 3));
    EXPECT_GE(nearBottom, 190);
    EXPECT_EQ(countPixels(image, black, QRect(0, 10, 200, 3)) , 3) << "only the vertical line crosses here";
    EXPECT_GE(countPixels(image, black, QRect(29, 0, 3, 100)), 95);
}

TEST(QtCanvas, EllipseArcAndClearStyles)
{
    qtApp();
    QImage image = RenderPicture(100, 100, [](Canvas& canvas) {
        canvas.SetPen({{0, 0, 0}, 0.0, PenStyle::Clear});
        canvas.SetBrush({{255, 0, 0}, BrushStyle::Solid});
        canvas.Ellipse({10, 10}, {50, 50});
        canvas.SetPen({{0, 0, 255}, 1.0, PenStyle::Solid});
        canvas.SetBrush({{0, 0, 0}, BrushStyle::Clear});
        canvas.Polygon({{60, 60}, {90, 60}, {90, 90}, {60, 90}});
        // Upper-right quarter of the circle around (75, 25).
        canvas.Arc({60, 10}, {90, 40}, 0, 90);
    });
    EXPECT_EQ(image.pixel(30, 30), red);
    EXPECT_EQ(image.pixel(12, 12), white) << "outside the circle, inside its box";
    EXPECT_EQ(image.pixel(75, 75), white) << "clear brush leaves the inside";
    EXPECT_EQ(image.pixel(75, 60), blue);
    EXPECT_GT(countPixels(image, blue, QRect(75, 8, 17, 18)), 10) << "arc in the upper right";
    EXPECT_EQ(countPixels(image, blue, QRect(58, 26, 17, 16)), 0) << "nothing in the lower left";
}

TEST(QtCanvas, TextIsMeasuredAndDrawnInTheFont)
{
    qtApp();
    CanvasPoint shortExtent, longExtent;
    QImage image = RenderPicture(200, 60, [&](Canvas& canvas) {
        CanvasFont font;
        font.height = 20;
        font.color = {0, 0, 0};
        canvas.SetFont(font);
        canvas.SetTransparentBackground(true);
        shortExtent = canvas.TextExtent("Hi");
        longExtent = canvas.TextExtent("Hi there");
        canvas.Text({10, 10}, "Timber");
        canvas.SetTransparentBackground(false);
        canvas.SetBrush({{0, 0, 255}, BrushStyle::Solid});
        canvas.Text({10, 35}, "x");
    });
    EXPECT_GT(shortExtent.x, 5);
    EXPECT_GT(longExtent.x, shortExtent.x * 2);
    EXPECT_GE(shortExtent.y, 18);
    EXPECT_LE(shortExtent.y, 30);
    QRect textBox(10, 10, static_cast<int>(longExtent.x), static_cast<int>(longExtent.y));
    int inked = 0;
    for (int y = textBox.top(); y <= textBox.bottom(); ++y)
        for (int x = textBox.left(); x <= textBox.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++inked;
    EXPECT_GT(inked, 30);
    EXPECT_EQ(countPixels(image, black, QRect(0, 0, 200, 9)), 0) << "nothing above the text's top";
    EXPECT_GT(countPixels(image, blue, QRect(10, 35, 15, 20)), 20) << "opaque background in the brush colour";
}

TEST(QtCanvas, NonFiniteCoordinatesDrawNothing)
{
    qtApp();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QImage image = RenderPicture(50, 50, [&](Canvas& canvas) {
        canvas.Line({nan, 0}, {40, 40});
        canvas.Polygon({{0, 0}, {nan, 10}, {10, 10}});
        canvas.Ellipse({0, 0}, {std::numeric_limits<double>::infinity(), 10});
    });
    EXPECT_EQ(countPixels(image, white, image.rect()), 50 * 50);
}

TEST(QtCanvas, SvgPictureIsWrittenWhole)
{
    qtApp();
    testutil::TempDir dir;
    std::string path = dir.file("picture.svg");
    auto draw = [](Canvas& canvas) {
        canvas.SetBrush({{0, 128, 0}, BrushStyle::Solid});
        canvas.Polygon({{10, 10}, {90, 10}, {50, 60}});
    };
    ASSERT_EQ(WriteSvgPicture(path, 100, 80, draw, "Member"), 0);
    std::string svg = testutil::readAll(path);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("Member"), std::string::npos);
    EXPECT_NE(svg.find("#008000"), std::string::npos);
    EXPECT_EQ(WriteSvgPicture(dir.file("no/such/folder/x.svg"), 10, 10, draw), -1);
}

TEST(PaintBox, PaintsThroughTheCanvas)
{
    qtApp();
    PaintBox box;
    box.antialiased = false;
    box.resize(120, 80);
    int seenWidth = 0;
    box.onPaint = [&](Canvas& canvas, int width, int height) {
        seenWidth = width;
        canvas.SetPen({{0, 0, 0}, 0.0, PenStyle::Clear});
        canvas.SetBrush({{255, 255, 255}, BrushStyle::Solid});
        canvas.Polygon({{0, 0}, {double(width), 0}, {double(width), double(height)}, {0, double(height)}});
        canvas.SetBrush({{255, 0, 0}, BrushStyle::Solid});
        canvas.Polygon({{20, 20}, {60, 20}, {60, 60}, {20, 60}});
    };
    QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(seenWidth, 120);
    ASSERT_GE(image.width(), 120);
    EXPECT_EQ(image.pixel(40, 40), red);
    EXPECT_EQ(image.pixel(100, 70), white);
}

} // namespace
