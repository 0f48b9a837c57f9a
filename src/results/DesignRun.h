// The design run of one design situation (normal or fire): makes sure every
// design check has run for the situation, reads the result tables back into
// the design page's result tree, and forms the situation's total utilisation
// and its pass or fail answer.
//
// A check runs only while its result table is empty, so the tree, the result
// text and the searches read the same rows of one frame analysis; the frame
// analysis empties the tables before each situation.
#pragma once

#include <string>
#include <vector>

class QELPUU_data;
struct DesignNode;

// The main window's switches of the design tree.
struct DesignTreeOptions {
    int showDetails = 1;      // 1 shows the information branches
    int treeExpanded = 0;     // 1 opens the result groups
    int designTreeLevel = 2;  // 2 every branch; 3 leaves out the vibration branch
    // The run forms the total, the answer and the result tables only and
    // adds no node below the situation's node: a search's trial, whose tree
    // nobody sees. The total, the answer and every result table are those
    // of the full run.
    bool verdictOnly = false;
    // A search's trial, which needs the answer alone: once it is known to
    // be a failure, the rest is not checked. The serviceability checks do
    // not run after ultimate checks that failed, nor (in a whole design
    // calculation) the normal situation after a fire situation that
    // failed, nor the design rules' messages after a failure. The answer
    // is the full run's; the total, the tables, the messages and the
    // situations' nodes are those of what ran.
    bool stopAtFailure = false;
};

// The total that means "no result": a placement rule failed, the frame
// analysis failed, or a utilisation could not be worked out.
constexpr double NoResultTotal = 999.0;

// The design run of the project's design situation below parent. Returns 1
// when the situation passes, 0 when it fails. Stores the total utilisation
// (999.0: no result) and the largest utilisation of the additional parts.
int FillDesignResultTree4(QELPUU_data& project, DesignNode& parent, const DesignTreeOptions& options);
// The entry point: the run above for design-code version 4; any other
// version adds nothing and answers 0.
int FillDesignResultTree(QELPUU_data& project, DesignNode& parent, const DesignTreeOptions& options);

// The largest utilisation of the hangers chosen at the supports (0 when
// none is chosen).
double SelectedHangerUtilisation(const QELPUU_data& project);

// The information branches (fire data, cross-section in fire, material
// design values, slab material values) below the situation's node.
void WriteInformationBranches(QELPUU_data& project, DesignNode& parent, const DesignTreeOptions& options);

// Names of the spans of the member for the deflection (vibration false) or
// the vibration branch: a cantilever at the start or the end by its own
// name, the other spans numbered without the start cantilever.
std::vector<std::string> SpanNames(const QELPUU_data& project, bool vibration);
