#include "PageTreeView.h"

#include "QtCanvas.h"
#include "TRakenneFRM.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int PictureSize = 16;

// Makes item the tree's current item. The hidden header answers a new
// current item by sizing its column; a tree that is not shown (on another
// page, or in a window not shown yet) leaves that to its next showing, so
// that nothing is measured for a tree nobody sees.
void SetCurrentItem(QTreeWidget* widget, QTreeWidgetItem* item)
{
    QHeaderView* header = widget->header();
    if (widget->isVisible() || header->sectionResizeMode(0) != QHeaderView::ResizeToContents) {
        widget->setCurrentItem(item);
        return;
    }
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    widget->setCurrentItem(item);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

QIcon Picture(int index, bool geometry)
{
    static std::map<std::pair<int, bool>, QIcon> cache;
    const auto key = std::make_pair(index, geometry && index >= 1 && index <= 10);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        platform::QtCanvas canvas(painter);
        DrawTreePicture(canvas, index, PictureSize - 1, key.second);
    }
    return cache.emplace(key, QIcon(pixmap)).first->second;
}

QIcon LoadPicture(int index)
{
    static std::map<int, QIcon> cache;
    auto found = cache.find(index);
    if (found != cache.end())
        return found->second;
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        platform::QtCanvas canvas(painter);
        DrawLoadTreePicture(canvas, index, PictureSize - 1);
    }
    return cache.emplace(index, QIcon(pixmap)).first->second;
}

} // namespace

void MirrorTree(const TreeModel& tree, QTreeWidget* widget, bool geometryPictures)
{
    MirrorTreeWith(tree, widget, [geometryPictures](int index) { return Picture(index, geometryPictures); });
}

void MirrorLoadTree(const TreeModel& tree, QTreeWidget* widget)
{
    MirrorTreeWith(tree, widget, [](int index) { return LoadPicture(index); });
}

void MirrorTreeWith(const TreeModel& tree, QTreeWidget* widget, const std::function<QIcon(int)>& picture)
{
    if (!widget)
        return;
    const bool blocked = widget->blockSignals(true);
    widget->clear();
    widget->setHeaderHidden(true);
    // The column is as wide as its widest item and the tree scrolls
    // sideways: a long line ("Direction: Force along global Y", a hanger
    // with its library) is shown whole, never cut with "...".
    widget->header()->setStretchLastSection(false);
    widget->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    widget->setIconSize(QSize(PictureSize, PictureSize));
    QTreeWidgetItem* parents[3] = {nullptr, nullptr, nullptr};
    QTreeWidgetItem* current = nullptr;
    std::vector<QTreeWidgetItem*> expanded;
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const TreeNode& node = tree.nodes[i];
        const int level = node.level < 0 ? 0 : node.level > 2 ? 2 : node.level;
        QTreeWidgetItem* item = level == 0 || !parents[level - 1] ? new QTreeWidgetItem(widget)
                                                                   : new QTreeWidgetItem(parents[level - 1]);
        item->setText(0, QString::fromStdString(node.text));
        item->setData(0, NodeRole, static_cast<int>(i));
        if (node.picture >= 0)
            item->setIcon(0, picture(node.picture));
        parents[level] = item;
        if (node.expanded)
            expanded.push_back(item);
        if (static_cast<int>(i) == tree.selected)
            current = item;
    }
    for (QTreeWidgetItem* item : expanded)
        item->setExpanded(true);
    if (current)
        SetCurrentItem(widget, current);
    widget->blockSignals(blocked);
}

int CurrentNode(const QTreeWidget* widget)
{
    const QTreeWidgetItem* item = widget ? widget->currentItem() : nullptr;
    return item ? item->data(0, NodeRole).toInt() : -1;
}

void StructureDialogOpener::OpenStructureDialog(QELPUU_data& project, int row, int mode)
{
    TRakenneFRM dialog(owner_, row, mode, project);
    dialog.exec();
}
