// The start page's model tree and figure and the structure page's tree,
// figure and zoom view, filled from the floor-beam example with a hole, a
// notch and a hinge added, rendered offscreen; pictures kept in renders/.
#include "testapp.h"
#include "Headless.h"
#include "MemberFigure.h"
#include "PaintBox.h"
#include "QtCanvas.h"
#include "TpaaikkunaFRM.h"
#include "VeltranoApplication.h"
#include "testutil.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif
#ifndef VELTRANO_RENDER_DIR
#error "VELTRANO_RENDER_DIR must name the folder of the kept pictures"
#endif

namespace {

// The shipped data folder copied as the program folder, with scripted dialogs.
using DataCopy = ProgramHome;

// The texts of every item of the tree, depth first.
void Collect(QTreeWidgetItem* item, std::vector<std::string>& out)
{
    out.push_back(item->text(0).toStdString());
    for (int i = 0; i < item->childCount(); ++i)
        Collect(item->child(i), out);
}
std::vector<std::string> Texts(QTreeWidget* tree)
{
    std::vector<std::string> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        Collect(tree->topLevelItem(i), out);
    return out;
}

// How many colours the picture uses: a blank panel has one.
std::size_t Colours(const QImage& image)
{
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

bool HasBlue(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                return true;
        }
    return false;
}

TEST(ModelPages, StartAndStructurePagesShowTheMemberFromTheProject)
{
    DataCopy home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    w.resize(1200, 800);
    w.askAgreement = [] { return true; };
    w.show();
    QElapsedTimer clock;
    clock.start();
    while (!w.FirstShowingDone() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(w.FirstShowingDone());

    // A hole, a notch at the end support and a hinge, as the dialogs store them.
    QELPUU_data& p = w.Project();
    AddOpenings(p, "Duct");

    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::StartPage);
    w.RefreshStartPage();
    QCoreApplication::processEvents();
    const std::vector<std::string> model = Texts(w.MalliPuu);
    ASSERT_FALSE(model.empty());
    EXPECT_EQ(model.front(), p.vocabulary.GetText(431, 3));
    EXPECT_NE(std::find(model.begin(), model.end(), "Hinges (1 item)"), model.end());
    EXPECT_NE(std::find(model.begin(), model.end(), "1: Joint"), model.end());
    for (const auto& text : model)
        EXPECT_EQ(text.find("NO TEXT"), std::string::npos) << text;
    EXPECT_FALSE(w.MalliPuu->topLevelItem(0)->child(0)->icon(0).isNull());
    const QImage startPage = w.pages[TpaaikkunaFRM::StartPage]->grab().toImage();
    startPage.save(QString::fromStdString(KeptPicture("start_page.png")));
    EXPECT_GT(Colours(w.MalliKuva->grab().toImage()), 3u);

    // The hinge makes the simply supported beam a mechanism, which may not
    // leave the start page: it goes before the turn.
    std::vector<bool> hinge(static_cast<std::size_t>(p.lateralSupports.rowCount), false);
    hinge.back() = true;
    p.lateralSupports.DeleteMarkedRows(hinge);
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::StructurePage);
    QCoreApplication::processEvents();
    const std::vector<std::string> geometry = Texts(w.GeometriaPuu);
    ASSERT_FALSE(geometry.empty());
    EXPECT_EQ(geometry.front(), p.vocabulary.GetText(433, 1));
    EXPECT_NE(std::find(geometry.begin(), geometry.end(), "1: Duct"), geometry.end());
    EXPECT_NE(std::find(geometry.begin(), geometry.end(), "1: End notch"), geometry.end());
    for (const auto& text : geometry)
        EXPECT_EQ(text.find("NO TEXT"), std::string::npos) << text;
    const QImage structurePage = w.pages[TpaaikkunaFRM::StructurePage]->grab().toImage();
    structurePage.save(QString::fromStdString(KeptPicture("structure_page.png")));
    EXPECT_GT(Colours(w.GeometriaKuva->grab().toImage()), 3u);
    EXPECT_GT(Colours(w.ZoomKuva->grab().toImage()), 1u);

    // The loads drawn on the member figure, in blue, with their pick points.
    QImage loads(1000, 500, QImage::Format_RGB32);
    loads.fill(Qt::white);
    {
        QPainter painter(&loads);
        platform::QtCanvas canvas(painter);
        FigureView view;
        view.width = loads.width();
        view.height = loads.height();
        p.projectLoads.currentLoadCase = -1;
        DrawLoadFigure(&canvas, &p, view);
    }
    loads.save(QString::fromStdString(KeptPicture("loads_figure.png")));
    EXPECT_GT(p.projectLoads.rowCount, 0);
    EXPECT_GT(p.loadFigureHits.rowCount, 0);
    EXPECT_TRUE(HasBlue(loads));
}

} // namespace

namespace {

// The loads page of the generated floor beam with its default loads: the
// case box, the tree of every case and the figure, from the project.
TEST(ModelPages, LoadsPageShowsTheCasesTreeAndFigure)
{
    DataCopy home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    w.resize(1200, 800);
    w.askAgreement = [] { return true; };
    w.show();
    QElapsedTimer clock;
    clock.start();
    while (!w.FirstShowingDone() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(w.FirstShowingDone());
    QELPUU_data& p = w.Project();
    ASSERT_GT(p.projectLoads.rowCount, 0);
    p.projectLoads.currentLoadCase = -1;

    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::LoadsPage);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.KuormaCB->count(), p.projectLoads.loadCases.rowCount + 1);
    EXPECT_EQ(w.KuormaCB->itemText(0).toStdString(), p.vocabulary.GetText(441, 1));
    EXPECT_EQ(w.KuormaCB->currentIndex(), 0);
    const std::vector<std::string> tree = Texts(w.KuormaPuu);
    ASSERT_FALSE(tree.empty());
    const char* name = p.projectLoads.loadCases.GetText(0, 0);
    EXPECT_EQ(tree.front(), std::string(name ? name : "") + ":");
    for (const auto& text : tree)
        EXPECT_EQ(text.find("NO TEXT"), std::string::npos) << text;
    EXPECT_NE(std::find_if(tree.begin(), tree.end(),
                           [&](const std::string& t) { return t.rfind(p.vocabulary.GetText(443, 2), 0) == 0; }),
              tree.end());
    const QImage page = w.pages[TpaaikkunaFRM::LoadsPage]->grab().toImage();
    page.save(QString::fromStdString(KeptPicture("loads_page.png")));
    EXPECT_TRUE(HasBlue(w.KuormaKuva->grab().toImage()));
    EXPECT_GT(p.loadFigureHits.rowCount, 0);
}

} // namespace
