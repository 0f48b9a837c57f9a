// The supports page's tree as plain data: the root, one node per support of
// the member and, below each, the connectors (joist hangers) the candidate
// table offers there with their utilisation. The Qt adapter (qt/) mirrors
// it into the page's tree view; the page's handlers turn its selection into
// a support number and a candidate row.
#pragma once

#include <string>
#include <vector>

class QELPUU_data;

// Tree pictures of the supports page (image, selected image and state
// image alike).
enum SupportPicture {
    SupportPictureNone = -1,        // the view's default
    SupportPictureRoot = 0,         // a folder
    SupportPicturePinned = 2,       // fixity 6111000
    SupportPictureFreeAlong = 3,    // 6011000
    SupportPictureFreeInY = 4,      // 6101000
    SupportPictureClamped = 5,      // 6111111
    SupportPictureChosen = 7,       // the chosen candidate of its support
    SupportPictureCandidate = 8,    // another candidate
    SupportPictureElastic = 12,     // 6021000
};

// Picture of a support by its fixity code; SupportPictureNone for another.
int SupportPictureOf(int fixity);

struct SupportTreeNode {
    std::string text;
    int level = 0;       // 0 root, 1 support, 2 candidate
    int image = SupportPictureNone;
    // Support: its number (1-based); candidate: its row in the candidate
    // table; root: 0.
    int payload = 0;
    bool expanded = false;
};

struct SupportTree {
    std::vector<SupportTreeNode> nodes;  // in display order
    int selected = -1;                   // index into nodes; -1 none

    void Clear()
    {
        nodes.clear();
        selected = -1;
    }
    // One line per node, two blanks a level, "[image]" after the text, "+"
    // on an expanded node and "*" on the selected one.
    std::string Dump() const;
};

// Rebuilds the tree from the project: the support checks are run again
// (the candidate table rebuilt), then the root, each support labelled
// "(381, 2) i:" and what it is: "(381, 7) <width> mm" for a bearing, or
// "(381, 8) (<library>)" with the short file name of its connector library
// for a support without a width of its own, followed by ", (381, 9)" when
// no hanger of it fits; and its candidates as
// "name (U %)" with their type text. The candidate table's current row is
// selected again; when it is gone, the root is selected and the current
// row set to 0. The table's filling flag is up while the tree is built.
// Without a project the tree holds the root alone. Always 0.
int FillSupportTree(SupportTree& tree, QELPUU_data* project);

// The 1-based ordinal of the support the selection belongs to (support
// nodes up to and including the selection); 0 without a selection.
int SelectedSupportNumber(const SupportTree& tree);
// The candidate nodes up to and including the selection, minus 1: the
// selected candidate's row, or on a support node the last candidate listed
// above it; -999 without a selection or before the first candidate.
int SelectedConnectorIndex(const SupportTree& tree);
constexpr int NoConnectorIndex = -999;

// The hanger of a support that has just become a joist-hanger support, in
// the candidate table as the tree lists it (utilisations known): its chosen
// candidate where it has one; otherwise the first of its candidates under
// 100 % in table order, or its only candidate, is chosen. Returns the
// chosen row, -1 when none is chosen (no candidate, or several that all
// fail).
int ChooseHangerOfNewHangerSupport(QELPUU_data& project, int support);
