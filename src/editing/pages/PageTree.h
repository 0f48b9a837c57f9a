// The structure and model pages without their widgets: a tree of group,
// item and detail nodes that the page functions fill from the project's
// tables and that one adapter mirrors into the window's tree view, the
// functions behind the pages' add, change and delete buttons, the figure
// painters and the pick of the item nearest a click, and the check that the
// supports hold the member before anything is calculated.
//
// Result codes of the add, change, delete and double-click functions:
// 0 nothing done, 101 a dialog for a new item was shown (confirmed or
// cancelled) and the tree rebuilt, 102 a dialog for an existing item was
// shown or an item deleted and the tree rebuilt, -1 the member itself was
// chosen for deletion (it cannot be deleted). The window repaints the page
// when the result is above 100.
#pragma once

#include <string>
#include <vector>

class Canvas;
class QELPUU_data;

// Which project table a node's row belongs to.
enum class PageTable { None, Member, Structure, Lateral, Holes, Notches, UserPoints, Loads };

struct TreeNode {
    int level = 0;         // 0 group, 1 item, 2 detail line
    std::string text;
    int picture = -1;      // tree picture 0..14; -1 none
    int kind = 0;          // the page's kind of the group the node lies in
    PageTable table = PageTable::None;
    int row = -1;          // the item's row in its table (details: their item's)
    bool expanded = false;
};

class TreeModel {
public:
    std::vector<TreeNode> nodes;  // in display order
    int selected = -1;            // index into nodes; -1 none

    void Clear()
    {
        nodes.clear();
        selected = -1;
    }
    int Add(const TreeNode& node)
    {
        nodes.push_back(node);
        return static_cast<int>(nodes.size()) - 1;
    }
    const TreeNode* Selected() const
    {
        return selected >= 0 && selected < static_cast<int>(nodes.size()) ? &nodes[selected] : nullptr;
    }
    // 1-based position of the group holding the selection; 0 without one.
    int GroupPosition() const;
    // Index within its group of the item holding the selection; -1 for a
    // group node, -2 without a selection.
    int ItemInGroup() const;
    // Level-1 nodes up to and including the selection's item, over the whole
    // tree, minus 2 (the model page's numbering: member -1, first support 0);
    // -999 without a selection.
    int ItemOverTree() const;
    // One line per node, indented two blanks a level, "[picture]" after the
    // text and "*" on the selected node: the tree as tests compare it.
    std::string Dump() const;
};

// Opens the structure dialog on a row (-1 a new one) in a mode
// (StructureDialog::Mode) and returns when it has closed. The window opens
// the real dialog; tests record the calls.
class PageDialogOpener {
public:
    virtual ~PageDialogOpener() = default;
    virtual void OpenStructureDialog(QELPUU_data& project, int row, int mode) = 0;
};

// ---- Structure page: holes, notches, user points ----------------------

int RebuildGeometryTree(TreeModel& tree, QELPUU_data& project);
int AddGeometryItem(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& project);
int EditGeometryItem(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& project);
int DeleteGeometryItem(TreeModel& tree, QELPUU_data& project);
int GeometryTreeDoubleClick(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& project);
// 4 holes, 5 notches, 6 user points; 0 without a selection.
int GeometryTreeNodeKind(const TreeModel& tree, QELPUU_data& project);
// The selected item's row within its group; -999 for a group node or none.
int GeometryTreeItemIndex(const TreeModel& tree);
// The structure page's figure (zoom 1, centre 0, 0) or its zoom view.
int PaintGeometryPage(Canvas* canvas, int width, int height, QELPUU_data& project, double zoom, int centreX,
                      int centreY);
// The hole, notch or user point nearest the world point (x, y) and closer
// than a tenth of the span: its row, with kind 4, 5 or 6; -1 and kind 0
// when none is.
int FindNearestGeometryItem(QELPUU_data& project, int* kind, double x, double y);

// ---- Model page: member, supports, lateral supports, hinges -----------

int RebuildModelTree(TreeModel& tree, QELPUU_data& project);
int AddModelItem(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& project);
int EditModelItem(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& project);
int DeleteModelItem(TreeModel& tree, QELPUU_data& project);
int ModelTreeDoubleClick(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& project);
// 1 member, 2 supports, 3 lateral supports, 4 hinges; 0 without a selection.
int ModelTreeNodeKind(const TreeModel& tree, QELPUU_data& project);
int ModelTreeItemIndex(const TreeModel& tree);
int PaintModelPage(Canvas* canvas, int width, int height, QELPUU_data& project);
// The structure row (its index) or lateral-support row (the number of
// structure rows plus its index) nearest (x, y) and closer than 0.05 of the
// span; -1 when none is.
int FindNearestModelItem(QELPUU_data& project, double x, double y);

// ---- The supports' hold on the member ---------------------------------

// 0 when the supports and hinges hold the member in its plane; otherwise -1
// with the reason in text (left as it was on success). Changes nothing.
int CheckSupportStability(std::string& text, QELPUU_data& project);

// ---- Tree pictures -----------------------------------------------------

// Draws tree picture 0..14 into the square of size x size device units at
// the canvas's origin: 0 a folder, 1 the member, 2..5 and 12 the support
// kinds, 9, 10, 13, 14 the lateral-support kinds, 11 a hinge; 1..10 of the
// structure page (geometry = true) the hole and notch kinds, of which 6..8
// serve both pages.
void DrawTreePicture(Canvas& canvas, int index, int size, bool geometry);
// The loads tree's pictures: 0 a folder (a load case), 1 a point force,
// 2 a line load, 3 an area load, 4 a point moment.
void DrawLoadTreePicture(Canvas& canvas, int index, int size);
