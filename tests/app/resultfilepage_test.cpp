// The result-file page: turning to it builds the result file of the designed
// floor beam and shows it with each section's columns.
#include "testapp.h"
#include "ResultFile.h"
#include "TpaaikkunaFRM.h"
#include "Headless.h"
#include "testutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

using DataCopy = ProgramHome;

// The tab stops of a paragraph, in points.
std::vector<double> StopsInPoints(const QTextEdit& edit, const QTextBlock& block)
{
    std::vector<double> stops;
    for (const auto& tab : block.blockFormat().tabPositions())
        stops.push_back(std::round(tab.position * 72.0 / edit.logicalDpiX()));
    return stops;
}

} // namespace

TEST(ResultFilePage, ShowsTheBuiltResultFileWithItsColumns)
{
    DataCopy home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowWith70x245(w));
    QELPUU_data& p = w.Project();
    p.resultFileFormat = 1;
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::ResultFilePage);
    QCoreApplication::processEvents();

    const TextSection& text = w.ColdResultFile().Combination();
    ASSERT_GT(text.LineCount(), 10);
    const QTextEdit& edit = *w.TulosRichEditAll;
    EXPECT_EQ(edit.document()->blockCount(), text.LineCount());
    EXPECT_EQ(edit.toPlainText().toStdString() + "\n", text.Text());
    EXPECT_EQ(text.Text().find("NO TEXT"), std::string::npos);
    // The text opens with the project information (tab table A), then the
    // structure (table D); the document heading (the header line) stands
    // once, not again before each section.
    std::string header;
    p.PrintoutHeaderText(2, 1, &header);
    EXPECT_EQ(text.Line(0), w.ColdResultFile().Section(1).Line(0));
    EXPECT_EQ(StopsInPoints(edit, edit.document()->firstBlock()), resultfile::TabsA);
    const TextSection& structureSection = w.ColdResultFile().Section(2);
    const std::string structureFirst =
        structureSection.Line(0) == header ? structureSection.Line(1) : structureSection.Line(0);
    const int structure = static_cast<int>(std::find(text.Lines().begin() + 1, text.Lines().end(), structureFirst) -
                                           text.Lines().begin());
    ASSERT_LT(structure, text.LineCount());
    EXPECT_EQ(StopsInPoints(edit, edit.document()->findBlockByNumber(structure)), resultfile::TabsD);
    const int loads = static_cast<int>(std::find(text.Lines().begin(), text.Lines().end(),
                                                 w.ColdResultFile().Section(3).Line(1)) -
                                       text.Lines().begin());
    ASSERT_LT(loads, text.LineCount());
    EXPECT_EQ(StopsInPoints(edit, edit.document()->findBlockByNumber(loads)), resultfile::TabsB);
    EXPECT_EQ(std::count(text.Lines().begin(), text.Lines().end(), header), 1);
    // Only the normal design is on: only its tab is shown; the model is
    // back in the normal situation.
    EXPECT_TRUE(w.PageControl3->isTabVisible(0));
    EXPECT_FALSE(w.PageControl3->isTabVisible(1));
    EXPECT_EQ(p.resultTextSituation, 1);
    EXPECT_EQ(p.designSituation, 1);
    EXPECT_EQ(p.resultBuildIdle, 1);

    // Fire design ticked on the design page: both texts, the fire one for
    // the fire situation.
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.Panel64->isVisibleTo(w.pages[TpaaikkunaFRM::DesignPage]));
    w.FireCheck->click();
    QCoreApplication::processEvents();
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::ResultFilePage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.PageControl3->isTabVisible(0));
    EXPECT_TRUE(w.PageControl3->isTabVisible(1));
    EXPECT_GT(w.FireResultFile().Combination().LineCount(), 10);
    EXPECT_NE(w.FireResultFile().Section(5).Text(), w.ColdResultFile().Section(5).Text());
    EXPECT_EQ(w.FireTulosRichEditAll->document()->blockCount(), w.FireResultFile().Combination().LineCount());
    EXPECT_EQ(p.designSituation, 1);
    EXPECT_EQ(p.resultTextSituation, 1);
    w.PageControl3->setCurrentIndex(0);

    const std::string dir = VELTRANO_RENDER_DIR;
    std::filesystem::create_directories(dir);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(dir + "/result_file_page.png")));
}
