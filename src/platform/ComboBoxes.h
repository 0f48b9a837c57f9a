// Combo boxes as users meet them: typed into, and opened.
//
// Qt gives an editable combo box a completer that fills in the first list
// item beginning with what was typed, so "12" and Enter would become "120";
// a typed value must stay as it was typed. And the keys typed into an
// editable box go to the box, which hands them to its line edit directly:
// a handler watching the line edit never sees them. Every editable box of
// the program is made with SetTypedEditable, and a box whose typed value
// acts at once is watched with OnTypedValue.
#pragma once

#include <functional>

class QComboBox;
class QString;
class QWidget;

namespace platform {

// Makes the box editable (or not): a typed text is never completed from the
// list nor added to it.
void SetTypedEditable(QComboBox* box, bool editable = true);

// Shows the text in an editable box. A box the person is not typing in
// shows it from its start, so that a value longer than the box shows its
// first digits, not its last ones.
void ShowBoxText(QComboBox* box, const QString& text);

// Calls take when Enter is pressed in the box and when the box loses the
// focus (not to its own list); Enter goes no further.
void OnTypedValue(QComboBox* box, std::function<void()> take);

// Ends every watch of OnTypedValue on the boxes within the widget: a window
// calls it as it goes, so that the last focus change of its boxes reaches
// no handler of its own.
void StopTypedValues(QWidget* within);

// An open list is as wide as its widest item: Qt opens an editable box's
// list only as wide as the box and cuts longer items. Called with every
// widget about to show; it widens a box's list (kept on the screen) and
// leaves everything else alone.
void FitOpenList(QWidget* shown);

} // namespace platform
