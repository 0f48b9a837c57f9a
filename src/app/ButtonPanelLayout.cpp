/*
 * Computes pixel positions for two separate button groups by plain arithmetic, without shared
 * state.
 */
#include "ButtonPanelLayout.h"

bool LayOutButtonPanel(int margin, int width, ButtonPanelLayout& layout)
{
    if (width <= 30)
        return false;
    layout.changeWidth = width - 2 * margin;
    // The half pixel is dropped and widens the gap: margin 5, width 106 gives 45 each, delete at
    // 56.
    layout.addWidth = static_cast<int>((layout.changeWidth - margin) * 0.5);
    layout.deleteWidth = layout.addWidth;
    layout.deleteLeft = width - margin - layout.addWidth;
    return true;
}

StructureButtonLayout LayOutStructureButtons(const std::vector<int>& offeredCodes, bool assistant, int shortSide)
{
    StructureButtonLayout layout;
    int offset = 5;
    if (assistant) {
        layout.places.push_back({0, 5});
        offset = 5 + shortSide + 30;
    }
    for (int code : offeredCodes) {
        if (code < 1 || code > 6)
            continue;
        layout.places.push_back({code, offset});
        offset += shortSide + 3;
    }
    // The last button's gap stays in: codes 1, 2 with shortSide 40 sit at 5, 48; width 96.
    layout.barWidth = offset + 5;
    return layout;
}
