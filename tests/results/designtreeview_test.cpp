// The design page's widgets show the plain tree and box items.
#include "DesignPageBoxes.h"
#include "DesignTree.h"
#include "DesignTreeView.h"
#include "ResultPageLists.h"
#include "ResultTextView.h"
#include "TextSection.h"

#include "resultsqtapp.h"

#include <QApplication>
#include <QComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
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

// A text of two sections keeps each one's stops, converted from points to
// pixels at the control's resolution; a list keeps its entries and choice.
TEST(ResultTextView, TextKeepsItsColumnsAndListsTheirChoice)
{
    App();
    TextSection text;
    text.ChangeTabStops({100, 200});
    text.AddLine("a\t1");
    text.ChangeTabStops({72});
    text.AddLine("b\t2");
    text.AddLine("c");
    QTextEdit edit;
    ShowTextSection(edit, text);
    ASSERT_EQ(edit.document()->blockCount(), 3);
    EXPECT_EQ(edit.toPlainText().toStdString(), "a\t1\nb\t2\nc");
    const double perPoint = edit.logicalDpiX() / 72.0;
    const auto first = edit.document()->findBlockByNumber(0).blockFormat().tabPositions();
    ASSERT_EQ(first.size(), 2);
    EXPECT_DOUBLE_EQ(first[1].position, 200 * perPoint);
    const auto last = edit.document()->findBlockByNumber(2).blockFormat().tabPositions();
    ASSERT_EQ(last.size(), 1);
    EXPECT_DOUBLE_EQ(last[0].position, 72 * perPoint);

    QComboBox box;
    int changes = 0;
    QObject::connect(&box, &QComboBox::currentIndexChanged, [&] { ++changes; });
    ShowResultList(box, ResultList{{"Envelope", "Combination 1/1 (ULS)"}, 1});
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentText().toStdString(), "Combination 1/1 (ULS)");
    ShowResultList(box, ResultList{{}, -1});
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(changes, 0);
}
