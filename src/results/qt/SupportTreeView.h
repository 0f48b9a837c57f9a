// The supports page on Qt: the tree view that mirrors the plain supports
// tree (pictures drawn by the program), the member figure of the page, and
// a ready page of the two side by side for the main window.
#pragma once

#include "SupportTree.h"

#include <QWidget>

#include <functional>

class Canvas;
class QELPUU_data;
class QTreeWidget;

namespace platform {
class PaintBox;
}

// Role of an item's node index in the plain tree.
constexpr int SupportNodeRole = 0x0100 + 9;  // Qt::UserRole + 9

// Clears the view and shows the tree: one item per node under its support
// or the root, the node's picture as its icon, expanded nodes open, the
// tree's selection made current. The view's signals are blocked meanwhile.
void ShowSupportTree(QTreeWidget& view, const SupportTree& tree);
// The node index of the view's current item; -1 when none is current.
int CurrentSupportNode(const QTreeWidget& view);
// The page's figure: the member with its supports and dimension chains on
// a paint area of width x height pixels.
void PaintSupportPage(Canvas& canvas, int width, int height, QELPUU_data* project);

// The supports page: the tree LiittimetPuu beside the figure PaintBox3.
// Refresh rebuilds the tree from the project and repaints the figure; a
// click on the tree moves the plain tree's selection and calls onSelect
// (never while the tree is being filled).
class SupportsPage : public QWidget {
public:
    explicit SupportsPage(QWidget* parent = nullptr);

    void SetProject(QELPUU_data* project);
    // FillSupportTree on the project, then the view and the figure.
    int Refresh();
    const SupportTree& Tree() const { return tree_; }
    // The main window's handlers read the choice through these.
    int SupportNumber() const { return SelectedSupportNumber(tree_); }
    int ConnectorIndex() const { return SelectedConnectorIndex(tree_); }

    std::function<void()> onSelect;
    QTreeWidget* LiittimetPuu = nullptr;
    platform::PaintBox* PaintBox3 = nullptr;

private:
    void CurrentChanged();

    QELPUU_data* project_ = nullptr;
    SupportTree tree_;
    bool filling_ = false;
};
