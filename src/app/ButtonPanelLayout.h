// The layout of the structure page's button panel: the change button spans
// the panel between its margins, the add and delete buttons share that
// width below it, the delete button flush with the right margin.
#pragma once

struct ButtonPanelLayout {
    int changeWidth = 0;
    int addWidth = 0;
    int deleteWidth = 0;
    int deleteLeft = 0;
};

// margin: the left position of the add button; width: the panel's width.
// False (layout untouched) for a panel of 30 pixels or less.
bool LayOutButtonPanel(int margin, int width, ButtonPanelLayout& layout);
