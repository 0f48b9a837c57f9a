// Widgets shared by the settings and library windows:
//  - ValueListEditor: a fixed key column and a value column whose rows are
//    edited each in their own way (typed, read-only, pick list that may be
//    typed over, pick list only, or typed with an ellipsis button). A hidden
//    row keeps its value. The change handler never runs inside itself, so
//    it may set cells. With Enter advancing on, Enter moves to the next
//    shown row.
//  - CheckList: a list whose check mark (the row's flag) is told apart from
//    the selection.
//  - InfoFileView: a read-only pane that shows an information file by its
//    kind (HTML, plain text or rich text).
#pragma once

#include "InfoFile.h"
#include "ValueList.h"

#include <QListWidget>
#include <QString>
#include <QTableWidget>
#include <QTextBrowser>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace windowsview {

inline QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
// Gives each control its own name (the tests and automation find them so).
inline void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls)
{
    for (const auto& [control, name] : controls)
        control->setObjectName(name);
}
inline std::string ss(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

class ValueListEditor : public QTableWidget {
public:
    explicit ValueListEditor(QWidget* parent = nullptr);

    void SetRows(const std::vector<windows::ValueListRow>& rows);
    const std::vector<windows::ValueListRow>& Rows() const { return rows_; }
    // Gives the row a value as a person would: refused (false, nothing
    // changes) when the row does not take it. A taken value runs the change
    // handler.
    bool SetValue(int row, const std::string& value);
    // Shows or hides rows by the rows' hidden flags; values stay.
    void ApplyHidden(const std::vector<windows::ValueListRow>& rows);
    void SetEnterAdvances(bool on) { enterAdvances_ = on; }
    bool EnterAdvances() const { return enterAdvances_; }
    // The next shown row after row (row itself when there is none).
    int NextShownRow(int row) const;

    std::function<void()> onStringsChange;
    std::function<void(int row)> onEllipsis;

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void CellChanged(QTableWidgetItem* item);
    void Changed();

    std::vector<windows::ValueListRow> rows_;
    bool filling_ = false;
    bool inChange_ = false;
    bool enterAdvances_ = false;
};

class CheckList : public QListWidget {
public:
    explicit CheckList(QWidget* parent = nullptr);

    void SetItems(const std::vector<std::string>& texts, const std::vector<bool>& checked);
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);

    // A check mark changed (not a selection).
    std::function<void(int row, bool checked)> onCheck;
    // Another row was selected (not a check).
    std::function<void(int row)> onSelect;

private:
    std::vector<bool> checked_;
    bool filling_ = false;
};

class InfoFileView : public QTextBrowser {
public:
    explicit InfoFileView(QWidget* parent = nullptr);
    void Show(const windows::InfoFile& file);
};

} // namespace windowsview
