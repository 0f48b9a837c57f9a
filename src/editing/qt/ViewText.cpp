#include "ViewText.h"

#include "ComboBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

namespace editingview {

void SetItems(QComboBox* box, const std::vector<std::string>& items, int item)
{
    const QSignalBlocker block(box);
    box->clear();
    for (const auto& text : items)
        box->addItem(qs(text));
    box->setCurrentIndex(item >= 0 && item < box->count() ? item : -1);
}

void FillGridCells(QTableWidget* grid, const std::vector<std::string>& headers,
                   const std::vector<std::vector<std::string>>& rows, int row)
{
    const QSignalBlocker block(grid);
    grid->setColumnCount(static_cast<int>(headers.size()));
    QStringList labels;
    for (const auto& h : headers)
        labels << qs(h);
    grid->setHorizontalHeaderLabels(labels);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(headers.size()); ++c) {
            const auto& cells = rows[static_cast<std::size_t>(r)];
            auto* item = new QTableWidgetItem(qs(c < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(c)] : ""));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            grid->setItem(r, c, item);
        }
    if (row >= 0 && row < grid->rowCount())
        grid->setCurrentCell(row, 0);
}

void GatherControls(const std::map<std::string, QWidget*>& widgets, const ControlOf& control)
{
    for (const auto& [name, w] : widgets) {
        StructureDialog::Control& state = control(name);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            state.text = ss(e->text());
        } else if (auto* b = qobject_cast<QComboBox*>(w)) {
            state.index = b->currentIndex();
            if (b->isEditable())
                state.text = ss(b->currentText());
        } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
            state.checked = k->isChecked();
        }
    }
}

void ShowControls(const std::map<std::string, QWidget*>& widgets, const ControlOf& control)
{
    for (const auto& [name, w] : widgets) {
        const StructureDialog::Control& state = control(name);
        const QSignalBlocker block(w);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(qs(state.text));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(qs(state.text));
            e->setCursorPosition(0);
        } else if (auto* b = qobject_cast<QComboBox*>(w)) {
            SetItems(b, state.items, state.index);
            if (b->isEditable())
                platform::ShowBoxText(b, qs(state.text));
        } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
            k->setText(qs(state.text));
            k->setChecked(state.checked);
        } else if (auto* p = qobject_cast<QPushButton*>(w)) {
            p->setText(qs(state.text));
        }
        if (name.rfind("TabSheet", 0) != 0) {
            w->setVisible(state.visible);
            w->setEnabled(state.enabled);
        }
    }
}

QWidget* MakeNamedControl(const std::string& name, QWidget* parent, std::map<std::string, QWidget*>& widgets,
                          const NameTest& isCheckBox, const NameTest& isDropDown)
{
    QWidget* w = nullptr;
    if (name.rfind("Label", 0) == 0) {
        w = new QLabel(parent);
    } else if (name.rfind("Edit", 0) == 0) {
        w = new QLineEdit(parent);
    } else if (isCheckBox(name)) {
        w = new QCheckBox(parent);
    } else {
        auto* box = new QComboBox(parent);
        platform::SetTypedEditable(box, !isDropDown(name));
        w = box;
    }
    w->setObjectName(qs(name));
    widgets[name] = w;
    return w;
}

void AddFieldTabs(QTabWidget* tabs, const std::vector<std::vector<FieldRow>>& pages,
                  std::map<std::string, QWidget*>& widgets,
                  const std::function<QWidget*(const std::string& name, QWidget* parent)>& make)
{
    for (std::size_t t = 0; t < pages.size(); ++t) {
        auto* page = new QWidget(tabs);
        const std::string name = "TabSheet" + std::to_string(t + 1);
        page->setObjectName(qs(name));
        widgets[name] = page;
        auto* grid = new QGridLayout(page);
        int r = 0;
        for (const FieldRow& row : pages[t]) {
            if (row.label)
                grid->addWidget(make(row.label, page), r, 0);
            grid->addWidget(make(row.field, page), r, row.label ? 1 : 0, 1, row.label ? 1 : 2);
            ++r;
        }
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(r, 1);
        tabs->addTab(page, QString());
    }
}

} // namespace editingview
