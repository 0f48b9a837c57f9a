// The diagrams page's chart on Qt Charts (in libvelviews.so): five line
// series and one point series in the page's order, our own axis ranges and
// ticks, the marked values labelled and the foot text under the plot.
#pragma once

#include "WindowViews.h"

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

#include <vector>

class ResultChartView : public QChartView, public ResultChart {
public:
    explicit ResultChartView(QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    // Clears the series and fills them, the axes, the titles and the foot
    // from the picture.
    void Show(const ChartPicture& picture) override;

    // The series in the page's order (Series1, Series4, Series5, Series2,
    // Series3, Series6); the fifth is the point series. A diagram drawn
    // downwards holds its values negated (Reversed()), on an upright left
    // axis whose labels name the values.
    QXYSeries* SeriesAt(int position) const { return series_[static_cast<std::size_t>(position)]; }
    QValueAxis* XAxis() const { return xAxis_; }
    QCategoryAxis* YAxis() const { return yAxis_; }
    bool Reversed() const { return reversed_; }
    const QString& FootText() const { return foot_; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    std::vector<QXYSeries*> series_;
    QValueAxis* xAxis_ = nullptr;
    QCategoryAxis* yAxis_ = nullptr;
    bool reversed_ = false;
    QString foot_;
    std::vector<ChartMark> marks_;
};
