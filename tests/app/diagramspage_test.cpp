// The diagrams page of the main window on the floor-beam example: the
// picture kinds show the member and the reaction table, the value-table
// switch redraws the chart of a force kind. The page is kept as
// diagrams_page*.png beside the test run for a look.
#include "testapp.h"

#include "Headless.h"
#include "PaintBox.h"
#include "ResultChartView.h"
#include "ResultsPageView.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"

#include <QComboBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtCharts/QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using Home = ProgramHome;

std::vector<std::string> Lines(const QTextEdit& edit)
{
    std::vector<std::string> lines;
    for (const QString& line : edit.toPlainText().split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

TEST(DiagramsPage, ReactionTableAndPictureThenTheChartOfAForceKind)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    const KieliSanasto& words = p.vocabulary;

    // The envelope of the ultimate reactions (kind 101, first entry).
    p.resultPage.resultsPageCombination = 101;
    p.resultPage.resultsPageInteger = 0;
    p.resultPage.resultsPageFlag = 1;
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DiagramsPage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Panel23->isVisible());
    EXPECT_FALSE(w.Panel24->isVisible());
    const std::vector<std::string> lines = Lines(*w.TulosTaulukkoRE);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], words.GetText(371, 1) + " " + words.GetText(363, 1));
    EXPECT_EQ(lines[2].rfind(words.GetText(371, 5) + "\t", 0), 0u) << lines[2];
    // One row per support under the column line, the vertical reaction
    // upwards.
    const int supports = p.geometry.CountType(RakenneVektori::Support);
    ASSERT_GE(static_cast<int>(lines.size()), 3 + supports);
    for (int s = 1; s <= supports; ++s) {
        const std::string& row = lines[static_cast<std::size_t>(2 + s)];
        EXPECT_EQ(row.rfind(std::to_string(s) + "\t", 0), 0u) << row;
        EXPECT_GT(std::stod(row.substr(row.find('\t') + 1)), 0.0) << row;
    }
    QCoreApplication::processEvents();
    w.grab().toImage().save(QString::fromStdString(KeptPicture("diagrams_page_reactions.png")));

    // Choosing the bending moment in the kind box shows its diagram; the
    // all-values switch draws the bending moment of the envelope.
    int moment = -1;
    for (int i = 0; i < w.TuloslajiCB->count(); ++i)
        if (static_cast<int>(p.resultPage.resultPageValues[static_cast<std::size_t>(i)]) == 3)
            moment = i;
    ASSERT_GE(moment, 0);
    w.TuloslajiCB->setCurrentIndex(moment);
    emit w.TuloslajiCB->activated(moment);
    EXPECT_EQ(p.resultPage.resultsPageCombination, 3);
    EXPECT_TRUE(w.Panel24->isVisible());
    w.TulosAllRB->click();
    EXPECT_EQ(p.diagramMode, 1);
    auto* chart = dynamic_cast<ResultChartView*>(w.KayratChart);
    ASSERT_NE(chart, nullptr);
    EXPECT_GT(chart->SeriesAt(ResultDiagram::Curve)->count(), 0);
    EXPECT_GT(chart->SeriesAt(ResultDiagram::Marks)->count(), 0);
    EXPECT_EQ(chart->chart()->title().toStdString(), words.GetText(363, 9) + " " + words.GetText(363, 1));
    const std::vector<std::string> all = Lines(*w.TulosTaulukkoRE);
    w.TulosMaksimiRB->click();
    EXPECT_EQ(p.diagramMode, 0);
    EXPECT_LT(Lines(*w.TulosTaulukkoRE).size(), all.size());
    // The switch chooses the table's rows of the curve the chart draws: the
    // rows of the marked values are at the chart's marks, and the
    // chart stays the envelope that both tables list.
    EXPECT_EQ(chart->chart()->title().toStdString(), words.GetText(363, 9) + " " + words.GetText(363, 1));
    std::set<long> markedAt;
    for (const QPointF& point : chart->SeriesAt(ResultDiagram::Marks)->points())
        markedAt.insert(std::lround(point.x()));
    bool rows = false;
    int rowCount = 0;
    for (const std::string& line : Lines(*w.TulosTaulukkoRE)) {
        // A value of zero (the moment at an end support) gets no mark.
        if (rows && !line.empty() && line != " " && line.find_first_of("123456789", line.find('\t')) != std::string::npos) {
            ++rowCount;
            EXPECT_TRUE(markedAt.count(std::lround(std::stod(line)))) << line;
        }
        rows = rows || line.rfind("X [mm]", 0) == 0;
    }
    EXPECT_GT(rowCount, 0);
    for (QRadioButton* choice : {w.TulosMaksimiRB, w.TulosAllRB})
        EXPECT_EQ(choice->text().left(6).toStdString(), "Table:") << choice->text().toStdString();
    QCoreApplication::processEvents();
    w.grab().toImage().save(QString::fromStdString(KeptPicture("diagrams_page_moment.png")));
    // The left axis names each of its round values (not only its ends).
    const QStringList labels = chart->YAxis()->categoriesLabels();
    EXPECT_GE(labels.size(), 3) << labels.join(' ').toStdString();
    QStringList shown;
    for (QGraphicsItem* item : chart->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            shown << text->toPlainText();
    for (const QString& label : labels)
        EXPECT_TRUE(shown.contains(label)) << "label " << label.toStdString() << " hidden";
    // The boxes show their whole texts.
    for (QComboBox* box : {w.TuloslajiCB, w.KTorKYCB})
        for (int i = 0; i < box->count(); ++i)
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)) + 30, box->width())
                << box->itemText(i).toStdString();
}

} // namespace

namespace {

// The design page shows the section picture beside the property list, and
// the picture is drawn.
TEST(DiagramsPage, DesignPageShowsTheSectionPicture)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.ProfKuvaPanel2->isVisible());
    const QImage picture = w.ProfKuvaPanel2->grab().toImage();
    const QRgb background = picture.pixel(0, 0);
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += picture.pixel(x, y) != background;
    EXPECT_GT(inked, 500);
}

} // namespace
