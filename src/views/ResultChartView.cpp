#include "ResultChartView.h"

#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>

#include <cmath>

namespace {

void ApplyScale(QValueAxis& axis, const ChartAxisScale& scale)
{
    // The ticks of the old interval are never laid over the new range: the
    // 0.5 of an empty chart's -1 .. 1 over a member's 0 .. 4200 would make
    // thousands of them and take seconds. The axis takes the new interval
    // with a few fixed ticks, then the range, then its ticks by the interval.
    axis.setTickType(QValueAxis::TicksFixed);
    if (scale.step > 0.0) {
        axis.setTickAnchor(0.0);
        axis.setTickInterval(scale.step);
        axis.setLabelFormat(QString("%.%1f").arg(scale.decimals));
    }
    axis.setRange(scale.low, scale.high);
    if (scale.step > 0.0)
        axis.setTickType(QValueAxis::TicksDynamic);
}

// The left axis: a label and a grid line on every multiple of the step
// within the range. A diagram drawn downwards (positive values below the
// axis) is shown with its values negated on an upright axis whose labels
// name the values themselves: the chart library hides most labels of a
// reversed axis with ticks of its own.
void ApplyLeftScale(QCategoryAxis& axis, const ChartAxisScale& scale, bool reversed)
{
    for (const QString& label : axis.categoriesLabels())
        axis.remove(label);
    const double low = reversed ? -scale.high : scale.low;
    const double high = reversed ? -scale.low : scale.high;
    axis.setRange(low, high);
    axis.setStartValue(low);
    axis.setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    if (!(scale.step > 0.0) || !std::isfinite(scale.low) || !std::isfinite(scale.high))
        return;
    const double first = std::ceil(scale.low / scale.step - 1e-9);
    const double last = std::floor(scale.high / scale.step + 1e-9);
    if (!(last >= first) || last - first > 200.0)
        return;
    // In the order they stand on the axis, bottom up.
    for (double k = reversed ? last : first; reversed ? k >= first : k <= last; k += reversed ? -1.0 : 1.0) {
        const double value = k == 0.0 ? 0.0 : k * scale.step;
        axis.append(QString::number(value, 'f', scale.decimals), reversed ? -value : value);
    }
}

} // namespace

ResultChartView::ResultChartView(QWidget* parent) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    xAxis_ = new QValueAxis;
    yAxis_ = new QCategoryAxis;
    xAxis_->setTitleText("X [mm]");
    chart->addAxis(xAxis_, Qt::AlignBottom);
    chart->addAxis(yAxis_, Qt::AlignLeft);
    for (int i = 0; i < ChartPicture::SeriesCount; ++i) {
        QXYSeries* s = nullptr;
        if (i == ChartPicture::MarkSeries) {
            auto* points = new QScatterSeries;
            points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            points->setMarkerSize(7.0);
            points->setColor(Qt::red);
            points->setBorderColor(Qt::red);
            s = points;
        } else {
            auto* line = new QLineSeries;
            QPen pen(i == ChartPicture::AxisSeries ? Qt::blue : Qt::red);
            pen.setWidthF(i == ChartPicture::AxisSeries ? 2.0 : 1.0);
            line->setPen(pen);
            s = line;
        }
        chart->addSeries(s);
        s->attachAxis(xAxis_);
        s->attachAxis(yAxis_);
        series_.push_back(s);
    }
    // Room under the plot for the foot text.
    chart->setMargins(QMargins(8, 8, 8, 24));
    // The view gives up the chart it was made with instead of deleting it.
    QChart* const made = QChartView::chart();
    setChart(chart);
    delete made;
    setRenderHint(QPainter::Antialiasing);
}

void ResultChartView::Show(const ChartPicture& picture)
{
    reversed_ = picture.yReversed;
    const double sign = reversed_ ? -1.0 : 1.0;
    for (std::size_t i = 0; i < series_.size(); ++i) {
        QList<QPointF> points = picture.series[i];
        for (QPointF& p : points)
            p.setY(sign * p.y());
        series_[i]->replace(points);
    }
    ApplyScale(*xAxis_, picture.x);
    ApplyLeftScale(*yAxis_, picture.y, reversed_);
    yAxis_->setTitleText(picture.yTitle);
    chart()->setTitle(picture.title);
    foot_ = picture.foot;
    marks_ = picture.marks;
    for (ChartMark& mark : marks_)
        mark.at.setY(sign * mark.at.y());
    viewport()->update();
}

void ResultChartView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    painter->save();
    painter->setPen(Qt::black);
    const QRectF plot = chart()->plotArea();
    QXYSeries* marks = series_[ChartPicture::MarkSeries];
    const QFontMetricsF metrics(painter->font());
    for (const ChartMark& mark : marks_) {
        const QPointF at = chart()->mapToPosition(mark.at, marks);
        const double width = metrics.horizontalAdvance(mark.text);
        // Beside the point, kept inside the plot.
        double left = at.x() + 5.0;
        if (left + width > plot.right())
            left = at.x() - 5.0 - width;
        painter->drawText(QPointF(left, at.y() - 5.0), mark.text);
    }
    if (!foot_.isEmpty()) {
        const QRectF band(rect.left(), chart()->geometry().bottom() - 22.0, chart()->geometry().width(), 20.0);
        painter->drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, foot_);
    }
    painter->restore();
}
