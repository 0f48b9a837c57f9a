/*
 * Carries control state between windows::Control and Qt widgets: the Apply functions write a
 * widget from the state, the Read functions put the user's input back. Buttons and combo boxes are
 * written under a signal blocker, so a handler that reads them back is not started by the write
 * itself. Visibility and enabling go through ApplyState for the other Apply functions.
 */
#include "ControlSync.h"
#include "ComboBoxes.h"

#include "WindowWidgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>

namespace windowsview {

void ApplyState(QWidget* widget, const windows::Control& control)
{
    widget->setVisible(control.visible);
    widget->setEnabled(control.enabled);
}

void ApplyLabel(QLabel* label, const windows::Control& control)
{
    label->setText(qs(control.text));
    ApplyState(label, control);
}

void ApplyButton(QAbstractButton* button, const windows::Control& control)
{
    const QSignalBlocker block(button);
    button->setText(qs(control.text));
    button->setChecked(control.checked);
    ApplyState(button, control);
}

void ApplyCombo(QComboBox* box, const windows::Control& control)
{
    const QSignalBlocker block(box);
    bool same = box->count() == static_cast<int>(control.items.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == qs(control.items[static_cast<std::size_t>(i)]);
    if (!same) {
        box->clear();
        for (const auto& item : control.items)
            box->addItem(qs(item));
    }
    box->setCurrentIndex(control.selected);
    // The text goes in after the index, because choosing an item in an editable box overwrites its
    // edit line.
    if (box->isEditable())
        platform::ShowBoxText(box, qs(control.text));
    ApplyState(box, control);
}

void ReadButton(const QAbstractButton* button, windows::Control& control)
{
    control.checked = button->isChecked();
}

void ReadCombo(const QComboBox* box, windows::Control& control)
{
    if (box->isEditable()) {
        control.text = ss(box->currentText());
        // A typed text that is no item chooses nothing.
        const int index = box->currentIndex();
        // The box can keep its old index while the user types: with item 1 "B" chosen and "Bx"
        // typed, the texts differ and selected becomes -1.
        control.selected = index >= 0 && box->itemText(index) == box->currentText() ? index : -1;
    } else {
        control.selected = box->currentIndex();
        control.text = ss(box->currentText());
    }
}

void ShowPicture(QLabel* label, const std::string& file, bool scaled)
{
    if (file.empty()) {
        label->clear();
        return;
    }
    QPixmap picture(qs(file));
    // A file that does not load gives a null picture and is not scaled. Proportions are kept: 400
    // x 200 in a 100 x 100 label becomes 100 x 50.
    if (scaled && !picture.isNull() && label->width() > 0 && label->height() > 0)
        picture = picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(picture);
}

} // namespace windowsview
