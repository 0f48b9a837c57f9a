#include "ResultsPageView.h"

#include "SafePow.h"

#include <QPainter>
#include <QTextEdit>
#include <QTextOption>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

namespace {

QString Qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Ticks on round values through 0: about five steps of 1, 2 or 5 times a
// power of ten over the range.
void RoundTicks(QValueAxis& axis, double low, double high)
{
    const double raw = (high - low) / 5.0;
    if (!(raw > 0.0) || !std::isfinite(raw))
        return;
    const double power = SafePow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {2.0, 5.0, 10.0})
        if (step < raw)
            step = m * power;
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0.0);
    axis.setTickInterval(step);
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    axis.setLabelFormat(QString("%.%1f").arg(decimals));
}

} // namespace

ResultChartView::ResultChartView(QWidget* parent) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    xAxis_ = new QValueAxis;
    yAxis_ = new QValueAxis;
    xAxis_->setTitleText("X [mm]");
    chart->addAxis(xAxis_, Qt::AlignBottom);
    chart->addAxis(yAxis_, Qt::AlignLeft);
    for (int i = 0; i < ResultDiagram::SeriesCount; ++i) {
        QXYSeries* s = nullptr;
        if (i == ResultDiagram::Marks) {
            auto* points = new QScatterSeries;
            points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            points->setMarkerSize(7.0);
            points->setColor(Qt::red);
            points->setBorderColor(Qt::red);
            s = points;
        } else {
            auto* line = new QLineSeries;
            QPen pen(i == ResultDiagram::MemberAxis ? Qt::blue : Qt::red);
            pen.setWidthF(i == ResultDiagram::MemberAxis ? 2.0 : 1.0);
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

void ResultChartView::Show(const ResultDiagram& diagram)
{
    for (std::size_t i = 0; i < series_.size(); ++i) {
        QList<QPointF> points;
        for (const ChartPoint& p : diagram.series[i])
            points.append(QPointF(p.x, p.y));
        series_[i]->replace(points);
    }
    double x[2], y[2];
    DiagramAxisRanges(diagram, x, y);
    xAxis_->setRange(x[0], x[1]);
    yAxis_->setRange(y[0], y[1]);
    RoundTicks(*xAxis_, x[0], x[1]);
    RoundTicks(*yAxis_, y[0], y[1]);
    yAxis_->setReverse(diagram.axisReversed);
    yAxis_->setTitleText(Qs(diagram.axisTitle));
    chart()->setTitle(Qs(diagram.title));
    foot_ = Qs(diagram.foot);
    marks_ = diagram.series[ResultDiagram::Marks];
    viewport()->update();
}

void ResultChartView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    painter->save();
    painter->setPen(Qt::black);
    const QRectF plot = chart()->plotArea();
    QXYSeries* marks = series_[ResultDiagram::Marks];
    const QFontMetricsF metrics(painter->font());
    for (const ChartPoint& p : marks_) {
        const QPointF at = chart()->mapToPosition(QPointF(p.x, p.y), marks);
        const QString text = Qs(ChartMarkText(p.y));
        const double width = metrics.horizontalAdvance(text);
        // Beside the point, kept inside the plot.
        double left = at.x() + 5.0;
        if (left + width > plot.right())
            left = at.x() - 5.0 - width;
        painter->drawText(QPointF(left, at.y() - 5.0), text);
    }
    if (!foot_.isEmpty()) {
        const QRectF band(rect.left(), chart()->geometry().bottom() - 22.0, chart()->geometry().width(), 20.0);
        painter->drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, foot_);
    }
    painter->restore();
}
