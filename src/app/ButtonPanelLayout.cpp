#include "ButtonPanelLayout.h"

bool LayOutButtonPanel(int margin, int width, ButtonPanelLayout& layout)
{
    if (width <= 30)
        return false;
    layout.changeWidth = width - 2 * margin;
    layout.addWidth = static_cast<int>((layout.changeWidth - margin) * 0.5);
    layout.deleteWidth = layout.addWidth;
    layout.deleteLeft = width - margin - layout.addWidth;
    return true;
}
