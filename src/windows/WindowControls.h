// The state of one control of a window without widgets: its text, whether
// it is shown and enabled, a check mark, and for lists the items and the
// chosen item. The view copies this state into its widgets and reads the
// person's changes back before a handler runs.
#pragma once

#include <string>
#include <vector>

class QELPUU_data;

namespace windows {

struct Control {
    std::string text;  // caption, or the typed text of an editable box
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::vector<std::string> items;
    int selected = -1;  // -1: no item chosen

    // Empties the list and chooses nothing.
    void ClearItems()
    {
        items.clear();
        selected = -1;
    }
    // The text of the chosen item, "" when none is chosen.
    std::string SelectedText() const
    {
        return selected >= 0 && selected < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(selected)]
                                                                           : std::string();
    }
    // Chooses item i when it exists; an editable box then shows its text.
    void Select(int i)
    {
        if (i >= 0 && i < static_cast<int>(items.size())) {
            selected = i;
            text = items[static_cast<std::size_t>(i)];
        } else {
            selected = -1;
        }
    }
};

// The value of formula row `row` of group `group` of the fire data file (the
// material interpreter's data file), worked out by the interpreter's
// evaluator; 0.0 when the row is missing or cannot be worked out.
double EvaluateFireRow(QELPUU_data& project, int group, int row);
// The number of rows of a group of the fire data file (0 when it is absent).
int FireRowCount(QELPUU_data& project, int group);
// The text of a row of the fire data file ("" when it is missing).
std::string FireRow(QELPUU_data& project, int group, int row);

// The full path of a file of the data folder when it exists, else "".
std::string ExistingDataFile(const QELPUU_data& project, const std::string& name);

} // namespace windows
