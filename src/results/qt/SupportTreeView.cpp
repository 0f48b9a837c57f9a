#include "SupportTreeView.h"

#include "MemberFigure.h"
#include "PageTree.h"
#include "PaintBox.h"
#include "QELPUU_data.h"
#include "QtCanvas.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QTreeWidget>

#include <map>
#include <vector>

namespace {

constexpr int PictureSize = 16;

// A joist hanger seen from its end: a steel stirrup holding the member's
// end, with a green tick on the chosen one.
void DrawHanger(QPainter& painter, bool chosen)
{
    const double s = PictureSize;
    painter.setPen(QPen(QColor(230, 190, 90).darker(160), 1.0));
    painter.setBrush(QColor(230, 190, 90));
    painter.drawRect(QRectF(0.3 * s, 0.2 * s, 0.4 * s, 0.55 * s));
    painter.setPen(QPen(chosen ? QColor(60, 60, 60) : QColor(150, 150, 150), 1.5));
    painter.setBrush(Qt::NoBrush);
    const QPointF stirrup[] = {{0.15 * s, 0.2 * s}, {0.25 * s, 0.2 * s}, {0.25 * s, 0.82 * s},
                               {0.75 * s, 0.82 * s}, {0.75 * s, 0.2 * s}, {0.85 * s, 0.2 * s}};
    painter.drawPolyline(stirrup, 6);
    if (chosen) {
        painter.setPen(QPen(QColor(30, 160, 60), 2.0));
        const QPointF tick[] = {{0.45 * s, 0.55 * s}, {0.6 * s, 0.72 * s}, {0.95 * s, 0.1 * s}};
        painter.drawPolyline(tick, 3);
    }
}

QIcon Picture(int index)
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
        if (index == SupportPictureChosen || index == SupportPictureCandidate) {
            DrawHanger(painter, index == SupportPictureChosen);
        } else {
            platform::QtCanvas canvas(painter);
            DrawTreePicture(canvas, index, PictureSize - 1, false);
        }
    }
    return cache.emplace(index, QIcon(pixmap)).first->second;
}

} // namespace

void ShowSupportTree(QTreeWidget& view, const SupportTree& tree)
{
    const bool blocked = view.blockSignals(true);
    view.clear();
    view.setHeaderHidden(true);
    view.setIconSize(QSize(PictureSize, PictureSize));
    QTreeWidgetItem* parents[3] = {nullptr, nullptr, nullptr};
    QTreeWidgetItem* current = nullptr;
    std::vector<QTreeWidgetItem*> expanded;
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const SupportTreeNode& node = tree.nodes[i];
        const int level = node.level < 0 ? 0 : node.level > 2 ? 2 : node.level;
        QTreeWidgetItem* parent = level > 0 ? parents[level - 1] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&view);
        item->setText(0, QString::fromUtf8(node.text.data(), static_cast<qsizetype>(node.text.size())));
        item->setData(0, SupportNodeRole, static_cast<int>(i));
        if (node.image >= 0)
            item->setIcon(0, Picture(node.image));
        parents[level] = item;
        if (node.expanded)
            expanded.push_back(item);
        if (static_cast<int>(i) == tree.selected)
            current = item;
    }
    for (QTreeWidgetItem* item : expanded)
        item->setExpanded(true);
    if (current)
        view.setCurrentItem(current);
    view.blockSignals(blocked);
}

int CurrentSupportNode(const QTreeWidget& view)
{
    const QTreeWidgetItem* item = view.currentItem();
    return item ? item->data(0, SupportNodeRole).toInt() : -1;
}

void PaintSupportPage(Canvas& canvas, int width, int height, QELPUU_data* project)
{
    FigureView view;
    view.width = width;
    view.height = height;
    DrawSupportPageFigure(&canvas, project, view);
}

SupportsPage::SupportsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("LiittimetTAB");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(this);
    LiittimetPuu = new QTreeWidget(splitter);
    LiittimetPuu->setObjectName("LiittimetPuu");
    PaintBox3 = new platform::PaintBox(splitter);
    PaintBox3->setObjectName("PaintBox3");
    PaintBox3->setMinimumSize(200, 150);
    PaintBox3->onPaint = [this](Canvas& canvas, int width, int height) {
        PaintSupportPage(canvas, width, height, project_);
    };
    splitter->addWidget(LiittimetPuu);
    splitter->addWidget(PaintBox3);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter);
    connect(LiittimetPuu, &QTreeWidget::currentItemChanged, this, [this] { CurrentChanged(); });
}

void SupportsPage::SetProject(QELPUU_data* project)
{
    project_ = project;
}

int SupportsPage::Refresh()
{
    filling_ = true;
    const int result = FillSupportTree(tree_, project_);
    ShowSupportTree(*LiittimetPuu, tree_);
    filling_ = false;
    PaintBox3->update();
    return result;
}

void SupportsPage::CurrentChanged()
{
    if (filling_ || (project_ && project_->connectors.busyFlag == 1))
        return;
    tree_.selected = CurrentSupportNode(*LiittimetPuu);
    if (onSelect)
        onSelect();
}
