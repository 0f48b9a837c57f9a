// Copies the state of a control without widgets (windows::Control) into a
// widget and back. Copying in never runs the widget's change signals.
#pragma once

#include "WindowControls.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QWidget;

namespace windowsview {

// Shown and enabled.
void ApplyState(QWidget* widget, const windows::Control& control);
void ApplyLabel(QLabel* label, const windows::Control& control);
// Caption, check mark, shown and enabled.
void ApplyButton(QAbstractButton* button, const windows::Control& control);
// Items (refilled only when they differ), the chosen item and, for an
// editable box, the typed text.
void ApplyCombo(QComboBox* box, const windows::Control& control);
void ReadButton(const QAbstractButton* button, windows::Control& control);
void ReadCombo(const QComboBox* box, windows::Control& control);
// A picture file into a label (scaled into the label's size when asked);
// an empty name leaves the label empty.
void ShowPicture(QLabel* label, const std::string& file, bool scaled);

} // namespace windowsview
