// The supports page on Qt: the tree view mirrors the plain tree with drawn
// pictures, and the whole page, filled from an analysed member hung at its
// ends, is rendered offscreen to build/supports-page.png for a look.
#include "SupportTreeView.h"
#include "reactionfixture.h"

#include "resultsqtapp.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace resultstest;

namespace {

QApplication& App()
{
    return resultstest::QtApp();
}

} // namespace

TEST(SupportTreeView, ViewTakesNodesPicturesAndSelection)
{
    App();
    SupportTree tree;
    tree.nodes = {{"Supports", 0, SupportPictureRoot, 0, true},
                  {"Support 1: (hangers.h04)", 1, SupportPicturePinned, 1, true},
                  {"Hanger A (88.6 %)", 2, SupportPictureChosen, 0},
                  {"Hanger B (139.3 %)", 2, SupportPictureCandidate, 1},
                  {"Support 2:", 1, SupportPictureNone, 2}};
    tree.selected = 3;
    QTreeWidget view;
    view.addTopLevelItem(new QTreeWidgetItem(QStringList{"old"}));
    ShowSupportTree(view, tree);
    ASSERT_EQ(view.topLevelItemCount(), 1);
    QTreeWidgetItem* root = view.topLevelItem(0);
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 2);
    QTreeWidgetItem* first = root->child(0);
    EXPECT_EQ(first->text(0).toStdString(), "Support 1: (hangers.h04)");
    EXPECT_FALSE(first->icon(0).isNull());
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_FALSE(first->child(0)->icon(0).isNull());
    EXPECT_TRUE(root->child(1)->icon(0).isNull());  // another fixity: the view's default
    EXPECT_EQ(CurrentSupportNode(view), 3);
}

TEST(SupportTreeView, PageRendersTheFilledTreeAndFigure)
{
    App();
    Beam b(4000.0, {{0.0, 0.0}, {4000.0, 100.0}}, {{LoadLine, 2.0}});
    ASSERT_EQ(b.analysed, 0);
    SupportsPage page;
    page.resize(900, 420);
    page.SetProject(&*b);
    int selections = 0;
    page.onSelect = [&selections] { ++selections; };
    page.Refresh();
    EXPECT_EQ(selections, 0);  // the fill itself is no user's choice
    ASSERT_GE(page.LiittimetPuu->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = page.LiittimetPuu->topLevelItem(0);
    EXPECT_EQ(root->text(0).toStdString(), b->vocabulary.GetText(541, 1));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_GE(root->child(0)->childCount(), 1) << "the hung end offers the shipped sample hanger";
    page.show();
    QApplication::processEvents();
    const QImage image = page.grab().toImage();
    QDir().mkpath(VELTRANO_RENDER_DIR);
    EXPECT_TRUE(image.save(QString(VELTRANO_RENDER_DIR) + "/supports-page.png"));
    EXPECT_FALSE(root->child(0)->text(0).contains("NO TEXT"));
    // A click on the second support reaches the handler with its number.
    page.LiittimetPuu->setCurrentItem(const_cast<QTreeWidgetItem*>(root->child(1)));
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(page.SupportNumber(), 2);
}
