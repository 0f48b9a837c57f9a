// The design page's widgets show the plain tree and box items.
#include "DesignPageBoxes.h"
#include "DesignTree.h"
#include "DesignTreeView.h"

#include "resultsqtapp.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QApplication& App()
{
    return resultstest::QtApp();
}

} // namespace

TEST(DesignTreeView, TreeWidgetTakesTextsPicturesAndOpenState)
{
    App();
    DesignNode root;
    DesignNode& uls = root.Add("Ultimate limit states (80 %)", PicturePassed);
    uls.open = true;
    DesignNode& row = uls.Add("Shear, Vz: 3.00 kN, (104 %), x = 0 mm", PictureFailed);
    row.Add("detail", PictureInformation);
    root.Add("Floor vibration", PictureNoResult);
    QTreeWidget tree;
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"old"}));
    ShowDesignTree(tree, root);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* top = tree.topLevelItem(0);
    EXPECT_EQ(top->text(0).toStdString(), "Ultimate limit states (80 %)");
    EXPECT_EQ(top->data(0, DesignPictureRole).toInt(), PicturePassed);
    EXPECT_TRUE(top->isExpanded());
    EXPECT_FALSE(top->icon(0).isNull());
    ASSERT_EQ(top->childCount(), 1);
    EXPECT_EQ(top->child(0)->data(0, DesignPictureRole).toInt(), PictureFailed);
    EXPECT_FALSE(top->child(0)->isExpanded());
    EXPECT_EQ(top->child(0)->child(0)->text(0).toStdString(), "detail");
    EXPECT_EQ(tree.topLevelItem(1)->data(0, DesignPictureRole).toInt(), PictureNoResult);
}

TEST(DesignTreeView, ComboBoxTakesItemsAndSelectionWithoutSignalling)
{
    App();
    QComboBox box;
    int changes = 0;
    QObject::connect(&box, &QComboBox::currentIndexChanged, [&changes](int) { ++changes; });
    BoxItems items;
    items.items = {"C16", "C24", "GL24h"};
    items.selected = 1;
    ShowBoxItems(box, items);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentText().toStdString(), "C24");
    EXPECT_EQ(changes, 0);
}
