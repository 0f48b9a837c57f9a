// The pages' trees on Qt: the adapter that shows a page's tree model in a
// tree widget (pictures drawn by the program), and the opener that shows
// the structure dialog modally for the page functions.
#pragma once

#include "PageTree.h"

#include <functional>

class QIcon;

class QTreeWidget;
class QWidget;

// Fills the widget from the model: one item per node under its group or
// item, the node's picture as its icon, groups expanded, the model's
// selection made current. Each item keeps its node index (NodeRole).
// geometryPictures: the structure page's own pictures 1..10.
void MirrorTree(const TreeModel& tree, QTreeWidget* widget, bool geometryPictures);
// The same with the loads tree's pictures.
void MirrorLoadTree(const TreeModel& tree, QTreeWidget* widget);
// The same with pictures of the caller's (the accessories page's).
void MirrorTreeWith(const TreeModel& tree, QTreeWidget* widget, const std::function<QIcon(int)>& picture);
// The node index of the widget's current item; -1 when none is current.
int CurrentNode(const QTreeWidget* widget);
// The role of an item's node index.
constexpr int NodeRole = 0x0100 + 7;  // Qt::UserRole + 7

// Shows TRakenneFRM modally with the window as its owner.
class StructureDialogOpener : public PageDialogOpener {
public:
    explicit StructureDialogOpener(QWidget* owner) : owner_(owner) {}
    void OpenStructureDialog(QELPUU_data& project, int row, int mode) override;

private:
    QWidget* owner_;
};
