// The results page's displays on Qt, offscreen: the chart takes the
// diagram's series in the page's order with our axis ranges and direction,
// the value table its tab stops, and the pictures are kept as PNG files in
// the build folder (results-page/*.png) for a person to look at.
#include "ResultsPage.h"
#include "ResultChartView.h"
#include "ResultsPageView.h"

#include "designfixture.h"

#include "QtCanvas.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTextBlock>
#include <QTextEdit>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

#include <QGraphicsScene>
#include <QGraphicsTextItem>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace designtest;

QApplication& App()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "velresultsqt_tests";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process, as in the program: Qt's font cache
    // must not outlive the thread data it hangs on.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

const QString kFolder = QString(VELTRANO_RESULTS_PAGE_DIR);

// Pixels that are not the background's colour.
int Inked(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != background;
    return n;
}

// The simple beam of the design tests under qd = 2.0 N/mm (ultimate) and
// qk = 1.5 N/mm (serviceability), both in combination group 1.
struct Beam : DesignProject {
    Beam()
    {
        QELPUU_data& p = *project;
        p.coldSettings.ResetDeflectionSettings();
        p.coldSettings.AddAllowedDeflection("1;300;0");
        const int design = AddUniformCase("Design", 2, 2.0);
        const int characteristic = AddUniformCase("Live", 2, 1.5);
        KuormaYhdVektori& c = p.projectLoads.combinations;
        c.AddCombination(0, DesignUltimate, 1);
        c.AddFactor(0, design, 1.0, 0);
        c.AddCombination(1, DesignServiceability, 1);
        c.AddFactor(1, characteristic, 1.0, 0);
        Run();
    }
};

TEST(ResultsPageView, ChartsAndTablesOfTheDiagramKinds)
{
    App();
    Beam b;
    QELPUU_data& p = *b.project;
    QDir().mkpath(kFolder);
    struct Case {
        const char* name;
        int kind, entry;
        bool reversed;
    };
    for (const Case& c : {Case{"moment-envelope", 3, 0, true}, Case{"shear-combination", 5, 1, true},
                          Case{"deflection", 8, 0, true}}) {
        SCOPED_TRACE(c.name);
        p.resultPage.resultsPageCombination = c.kind;
        p.resultPage.resultsPageInteger = c.entry;
        p.resultPage.resultsPageFlag = 1;
        ResultDiagram d;
        TextSection table;
        DrawResultDiagram4(d, &table, p);

        ResultChartView view;
        view.resize(800, 450);
        view.Show(MakeChartPicture(d));
        for (int i = 0; i < ResultDiagram::SeriesCount; ++i)
            EXPECT_EQ(view.SeriesAt(i)->count(), static_cast<int>(d.series[static_cast<std::size_t>(i)].size()));
        EXPECT_EQ(view.Reversed(), c.reversed);
        double x[2], y[2];
        DiagramAxisRanges(d, x, y);
        // A diagram drawn downwards holds its values negated.
        EXPECT_DOUBLE_EQ(view.YAxis()->min(), c.reversed ? -y[1] : y[0]);
        EXPECT_DOUBLE_EQ(view.YAxis()->max(), c.reversed ? -y[0] : y[1]);
        // A label on every round value of the range, each of them shown,
        // naming the value itself (0 at the member axis, positive below it
        // when reversed).
        const QStringList labels = view.YAxis()->categoriesLabels();
        EXPECT_GE(labels.size(), 3) << labels.join(' ').toStdString();
        EXPECT_TRUE(labels.contains("0")) << labels.join(' ').toStdString();
        for (const QString& label : labels)
            EXPECT_FALSE(label.startsWith('-') && c.reversed && y[0] >= 0.0) << label.toStdString();
        QCoreApplication::processEvents();
        QStringList shown;
        for (QGraphicsItem* item : view.scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                shown << text->toPlainText();
        for (const QString& label : labels)
            EXPECT_TRUE(shown.contains(label)) << "label " << label.toStdString() << " hidden";
        EXPECT_EQ(view.chart()->title().toStdString(), d.title);
        const QImage chart = view.grab().toImage();
        EXPECT_GT(Inked(chart), 2000);
        EXPECT_TRUE(chart.save(kFolder + "/" + c.name + ".png"));

        QTextEdit edit;
        edit.resize(400, 450);
        ShowTextSection(edit, table);
        EXPECT_EQ(edit.toPlainText().toStdString() + "\n", table.Text());
        const auto tabs = edit.document()->firstBlock().blockFormat().tabPositions();
        ASSERT_EQ(tabs.size(), 5);
        // 140 pt at the edit's dots per inch.
        EXPECT_NEAR(tabs[1].position, 140.0 * edit.logicalDpiX() / 72.0, 1e-9);
        EXPECT_TRUE(edit.grab().toImage().save(kFolder + "/" + c.name + "-table.png"));
    }
}

// The left axis's step: 1, 2 or 5 times a power of ten, the one nearest
// (by ratio) to a fifth of the range, which the diagram widens by a tenth of
// its values' extent at each end. By hand: 0..8.45 mm gives -0.845..9.295,
// a fifth 2.03, so 2 (2.03/2 = 1.01 against 5/2.03 = 2.46): five labels
// 0, 2, 4, 6, 8; 0..5.965 kNm gives a fifth 1.43: 2 (ratio 1.40) rather
// than 1 (1.43); 0..1.6 gives a fifth 0.384: 0.5 (ratio 1.30), one decimal.
TEST(ResultsPageView, LeftAxisStepsOnRoundValuesFourToSevenTimes)
{
    struct Case {
        double top, step;
        int decimals;
    } cases[] = {{8.45, 2.0, 0}, {5.965, 2.0, 0}, {1.6, 0.5, 1}, {120.0, 20.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        ResultDiagram d;
        d.series[ResultDiagram::Curve] = {{0.0, 0.0}, {2100.0, c.top}, {4200.0, 0.0}};
        const ChartPicture picture = MakeChartPicture(d);
        EXPECT_DOUBLE_EQ(picture.y.step, c.step);
        EXPECT_EQ(picture.y.decimals, c.decimals);
        const double steps = (picture.y.high - picture.y.low) / picture.y.step;
        EXPECT_GE(steps, 3.5);
        EXPECT_LE(steps, 7.5);
    }
}

// A chart shown after an empty one (a member without an analysis: -1 .. 1
// by 0.5) ticks its x axis by its own step over its own range, never, not
// even for a moment, by the empty chart's step over the member's 4000 mm
// (thousands of ticks): a handful of labels.
TEST(ResultsPageView, AChartAfterAnEmptyOneTicksByItsOwnStep)
{
    App();
    Beam b;
    QELPUU_data& p = *b.project;
    p.resultPage.resultsPageCombination = 3;
    p.resultPage.resultsPageInteger = 0;
    p.resultPage.resultsPageFlag = 1;
    ResultDiagram d;
    DrawResultDiagram4(d, nullptr, p);
    const ChartPicture picture = MakeChartPicture(d);
    ASSERT_GT(picture.x.step, 100.0);
    ResultChartView view;
    view.resize(800, 450);
    view.Show(MakeChartPicture(ResultDiagram{}));
    QCoreApplication::processEvents();
    // Whenever the range changes, no tick stands by another step.
    int ranges = 0;
    QObject::connect(view.XAxis(), &QValueAxis::rangeChanged, [&](qreal, qreal) {
        ++ranges;
        QValueAxis* axis = view.XAxis();
        EXPECT_TRUE(axis->tickType() == QValueAxis::TicksFixed || axis->tickInterval() == picture.x.step)
            << "ticks every " << axis->tickInterval() << " over " << axis->min() << " .. " << axis->max();
    });
    view.Show(picture);
    QCoreApplication::processEvents();
    EXPECT_GT(ranges, 0);
    EXPECT_EQ(view.XAxis()->tickType(), QValueAxis::TicksDynamic);
    EXPECT_DOUBLE_EQ(view.XAxis()->tickInterval(), picture.x.step);
    int labels = 0;
    for (QGraphicsItem* item : view.scene()->items())
        if (dynamic_cast<QGraphicsTextItem*>(item))
            ++labels;
    EXPECT_LT(labels, 60);
}

TEST(ResultsPageView, ResultPictureIsPaintedOffscreen)
{
    App();
    DesignProject two;
    two.SetSupports({{0.0}, {L}, {2 * L}}, 2 * L);
    QELPUU_data& p = *two.project;
    const QImage picture = platform::RenderPicture(900, 300, [&](Canvas& canvas) {
        DrawResultPicture4(&canvas, &p, 900, 300);
    });
    EXPECT_GT(Inked(picture), 500);
    QDir().mkpath(kFolder);
    EXPECT_TRUE(picture.save(kFolder + "/result-picture.png"));
    // Six pixels: nothing drawn.
    const QImage tiny = platform::RenderPicture(6, 6, [&](Canvas& canvas) { DrawResultPicture4(&canvas, &p, 6, 6); });
    EXPECT_EQ(Inked(tiny), 0);
}

} // namespace
