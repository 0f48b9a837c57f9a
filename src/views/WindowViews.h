// The window's views on the heavier Qt modules (the diagram chart on Qt
// Charts, the PDF view on Qt PDF and the SVG drawings on Qt SVG) live in a
// library of their own, libvelviews.so beside the program, which the window
// loads the first time it shows one of them. A start that shows none (the
// answer to an automation call, most interactive sessions until the
// diagrams page or a PDF preview) never loads those modules.
//
// This header is all the program sees of the library: plain values, two
// small view interfaces and the table of entry points that the library's
// one C function returns. It includes no header of those modules.
#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QIODevice;
class QPainter;
class QPdfDocument;
class QWidget;

// One axis of the chart: its range and, when step > 0, ticks on multiples
// of step through 0 labelled with the given decimals (step 0 leaves the
// ticks as they were).
struct ChartAxisScale {
    double low = 0.0;
    double high = 0.0;
    double step = 0.0;
    int decimals = 0;
};

// A labelled point drawn beside the plot's marks.
struct ChartMark {
    QPointF at;
    QString text;
};

// The diagram as the chart shows it, every number already worked out:
// six series in the chart's order (the fifth, index 4, the point series),
// the axes, the left axis's direction and title, the title above and the
// foot text below the plot.
struct ChartPicture {
    static constexpr int SeriesCount = 6;
    static constexpr int MarkSeries = 4;
    static constexpr int AxisSeries = 3;
    std::array<QList<QPointF>, SeriesCount> series;
    ChartAxisScale x;
    ChartAxisScale y;
    bool yReversed = false;
    QString yTitle;
    QString title;
    QString foot;
    std::vector<ChartMark> marks;
};

// The diagrams page's chart.
class ResultChart {
public:
    virtual ~ResultChart() = default;
    virtual QWidget* Widget() = 0;
    virtual void Show(const ChartPicture& picture) = 0;
};

// The PDF shown inside the window.
class PdfPreview {
public:
    virtual ~PdfPreview() = default;
    virtual QWidget* Widget() = 0;
    // Shows the PDF file at path, or nothing when path is empty or the
    // file cannot be read; the document shown before is closed first.
    virtual void Show(const QString& path) = 0;
    // The document shown (for a look at its pages and text).
    virtual QPdfDocument* Document() = 0;
};

// The library's entry points. version is WindowViewsVersion of the build
// that made the library; the program takes no library of another version.
struct WindowViews {
    int version = 0;
    ResultChart* (*makeChart)(QWidget* parent) = nullptr;
    PdfPreview* (*makePdfPreview)(QWidget* parent) = nullptr;
    // Writes an SVG drawing of size pixels with the given view box through
    // paint into out (the program writes it to its file whole); false when
    // it could not be written.
    bool (*writeSvg)(QIODevice& out, QSize size, QRect viewBox, const QString& title,
                     const std::function<void(QPainter&)>& paint) = nullptr;
};

constexpr int WindowViewsVersion = 2;

// The file name of the library and the name of its entry point, a C
// function taking nothing and returning const WindowViews*.
constexpr const char* WindowViewsLibrary = "libvelviews.so";
constexpr const char* WindowViewsEntry = "veltrano_window_views";
