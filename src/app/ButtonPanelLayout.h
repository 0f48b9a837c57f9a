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

#include <vector>

// The structure-type buttons of the top bar (side by side) and of the left
// column (one above the other). Each offered structure-type code 1..6 shows
// its pair of buttons in list order; code 0 stands for the design
// assistant's pair, which comes first when shown and keeps 30 pixels to the
// next button; the others are 3 pixels apart. Other codes show nothing.
struct StructureButtonPlace {
    int code;    // 0 assistant, 1..6 structure-type code
    int offset;  // left in the top bar, top in the left column
};

struct StructureButtonLayout {
    std::vector<StructureButtonPlace> places;  // in placing order
    int barWidth = 0;                          // width of the top bar's button panel
};

// shortSide: the buttons' width in the top bar and height in the column
// (setting P563), the offsets advance by it.
StructureButtonLayout LayOutStructureButtons(const std::vector<int>& offeredCodes, bool assistant, int shortSide);
