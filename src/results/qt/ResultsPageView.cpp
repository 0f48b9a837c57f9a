#include "ResultsPageView.h"

#include "SafePow.h"

#include <cmath>

namespace {

QString Qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Ticks on round values through 0: the step of 1, 2 or 5 times a power of
// ten nearest (by ratio) to a fifth of the range, so that the range holds
// four to seven steps; a range without extent keeps the ticks.
ChartAxisScale RoundTicks(double low, double high)
{
    ChartAxisScale scale;
    scale.low = low;
    scale.high = high;
    const double raw = (high - low) / 5.0;
    if (!(raw > 0.0) || !std::isfinite(raw))
        return scale;
    const double power = SafePow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {2.0, 5.0, 10.0})
        if (std::fabs(std::log(m * power / raw)) < std::fabs(std::log(step / raw)))
            step = m * power;
    scale.step = step;
    scale.decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    return scale;
}

} // namespace

ChartPicture MakeChartPicture(const ResultDiagram& diagram)
{
    static_assert(ChartPicture::SeriesCount == ResultDiagram::SeriesCount);
    static_assert(ChartPicture::MarkSeries == ResultDiagram::Marks);
    static_assert(ChartPicture::AxisSeries == ResultDiagram::MemberAxis);
    ChartPicture picture;
    for (std::size_t i = 0; i < picture.series.size(); ++i)
        for (const ChartPoint& p : diagram.series[i])
            picture.series[i].append(QPointF(p.x, p.y));
    double x[2], y[2];
    DiagramAxisRanges(diagram, x, y);
    picture.x = RoundTicks(x[0], x[1]);
    picture.y = RoundTicks(y[0], y[1]);
    picture.yReversed = diagram.axisReversed;
    picture.yTitle = Qs(diagram.axisTitle);
    picture.title = Qs(diagram.title);
    picture.foot = Qs(diagram.foot);
    for (const ChartPoint& p : diagram.series[ResultDiagram::Marks])
        picture.marks.push_back({QPointF(p.x, p.y), Qs(ChartMarkText(p.y))});
    return picture;
}
