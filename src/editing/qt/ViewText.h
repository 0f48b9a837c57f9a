// Small helpers of the editing views: texts between the controllers'
// UTF-8 strings and Qt, and a grid filled from rows of cells.
#pragma once

#include "StructureDialog.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace editingview {

inline QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ss(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Replaces the items of a combo box (signals blocked) and selects item.
void SetItems(QComboBox* box, const std::vector<std::string>& items, int item);

// Fills a read-only grid: one header text per column, one row per entry;
// selects row (0-based, -1 none). Signals are blocked meanwhile.
template <std::size_t N>
void FillGrid(QTableWidget* grid, const std::array<std::string, N>& headers,
              const std::vector<std::array<std::string, N>>& rows, int row);

void FillGridCells(QTableWidget* grid, const std::vector<std::string>& headers,
                   const std::vector<std::vector<std::string>>& rows, int row);

template <std::size_t N>
void FillGrid(QTableWidget* grid, const std::array<std::string, N>& headers,
              const std::vector<std::array<std::string, N>>& rows, int row)
{
    std::vector<std::vector<std::string>> cells;
    for (const auto& r : rows)
        cells.emplace_back(r.begin(), r.end());
    FillGridCells(grid, std::vector<std::string>(headers.begin(), headers.end()), cells, row);
}

// The dialogs' controls by name, between the widgets and the controller's
// control states (one state type serves the structure and load dialogs).
// Gather reads what the user typed, chose or ticked; Show writes texts,
// lists, selections, check marks and the shown and enabled states (tab
// pages keep theirs: the views show them through their tab bar).
using ControlOf = std::function<StructureDialog::Control&(const std::string& name)>;
void GatherControls(const std::map<std::string, QWidget*>& widgets, const ControlOf& control);
void ShowControls(const std::map<std::string, QWidget*>& widgets, const ControlOf& control);

// A row of a dialog's field page: a label (null for none) and its field.
struct FieldRow {
    const char* label;
    const char* field;
};
using NameTest = std::function<bool(const std::string& name)>;

// Makes the dialog control a name stands for and registers it by name:
// "Label..." a label, "Edit..." a line edit, a name isCheckBox takes a check
// box, any other a combo box, which takes typed values unless isDropDown
// takes its name.
QWidget* MakeNamedControl(const std::string& name, QWidget* parent, std::map<std::string, QWidget*>& widgets,
                          const NameTest& isCheckBox, const NameTest& isDropDown);

// Adds a page "TabSheet1", "TabSheet2"... to tabs for every list of rows,
// each row's label in the first column and its field in the second (a field
// without a label across both), the rest of the page empty below them.
void AddFieldTabs(QTabWidget* tabs, const std::vector<std::vector<FieldRow>>& pages,
                  std::map<std::string, QWidget*>& widgets,
                  const std::function<QWidget*(const std::string& name, QWidget* parent)>& make);

} // namespace editingview
