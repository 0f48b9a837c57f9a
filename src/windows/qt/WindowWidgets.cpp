/*
 * Backs three Qt widgets: a key and value grid whose rows choose their own editor, a check list,
 * and an information pane. In the grid, the delegate reads a row's way of editing from Rows() and
 * writes the edited text into the cell; the resulting itemChanged signal reaches CellChanged,
 * which checks the text, stores it in rows_ and then runs onStringsChange. Qt also sends change
 * signals for changes made by code, so the grid and the check list each raise filling_ while they
 * load, and their handlers ignore what arrives meanwhile. Both keep their own copy of the state
 * (rows_, checked_) beside the Qt items and compare against it to tell a real change from a
 * repeated one.
 */
#include "WindowWidgets.h"
#include "ComboBoxes.h"

#include "QtPlatform.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolButton>

namespace windowsview {

namespace {

// Creates each value cell's editor from its row's way of editing.
class ValueDelegate : public QStyledItemDelegate {
public:
    ValueDelegate(ValueListEditor* editor) : QStyledItemDelegate(editor), table_(editor) {}

    // Returning null leaves the cell without an editor. The bounds are tested against Rows(),
    // because the row number is used directly as an index into it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto& rows = table_->Rows();
        if (index.column() != 1 || index.row() < 0 || index.row() >= static_cast<int>(rows.size()))
            return nullptr;
        const auto& row = rows[static_cast<std::size_t>(index.row())];
        switch (row.edit) {
        case windows::RowEdit::ReadOnly:
            return nullptr;
        case windows::RowEdit::PickList:
        case windows::RowEdit::PickOnly: {
            auto* box = new QComboBox(parent);
            platform::SetTypedEditable(box, row.edit == windows::RowEdit::PickList);
            for (const auto& item : row.pickList)
                box->addItem(qs(item));
            return box;
        }
        case windows::RowEdit::Ellipsis: {
            auto* frame = new QWidget(parent);
            auto* layout = new QHBoxLayout(frame);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* edit = new QLineEdit(frame);
            // setEditorData and setModelData find the line edit inside the frame by this name, so
            // all three places must use the same string.
            edit->setObjectName("value");
            auto* button = new QToolButton(frame);
            button->setText(QString::fromUtf8("\u2026"));
            layout->addWidget(edit);
            layout->addWidget(button);
            // Focus given to the frame goes on to the line edit, so typing works as soon as the
            // editor opens.
            frame->setFocusProxy(edit);
            // The row number is copied because a QModelIndex is only meant for immediate use,
            // while the click comes later.
            const int r = index.row();
            QObject::connect(button, &QToolButton::clicked, frame, [this, r] {
                if (table_->onEllipsis)
                    table_->onEllipsis(r);
            });
            return frame;
        }
        case windows::RowEdit::Plain:
            break;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const int i = box->findText(text);
            if (i >= 0)
                box->setCurrentIndex(i);
            else if (box->isEditable())
                box->setEditText(text);
            return;
        }
        // A plain editor has no child of this name, so it falls through to the base class.
        if (auto* edit = editor->findChild<QLineEdit*>("value")) {
            edit->setText(text);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        if (auto* edit = editor->findChild<QLineEdit*>("value")) {
            model->setData(index, edit->text(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    ValueListEditor* table_;
};

} // namespace

ValueListEditor::ValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setItemDelegateForColumn(1, new ValueDelegate(this));
    // The signal also comes for text and flags set by code, which is why SetRows and the refusal
    // in CellChanged raise filling_.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { CellChanged(item); });
}

void ValueListEditor::SetRows(const std::vector<windows::ValueListRow>& rows)
{
    filling_ = true;
    rows_ = rows;
    // The cells are given their texts in place: a grid filled again from
    // the change of one of its cells keeps that cell's editor, which
    // closes on its own item.
    setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const auto& row = rows_[static_cast<std::size_t>(r)];
        if (!item(r, 0))
            setItem(r, 0, new QTableWidgetItem);
        if (!item(r, 1))
            setItem(r, 1, new QTableWidgetItem);
        QTableWidgetItem* key = item(r, 0);
        key->setText(qs(row.key));
        key->setFlags(Qt::ItemIsEnabled);  // the key column is fixed
        QTableWidgetItem* value = item(r, 1);
        value->setText(qs(row.value));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (row.edit != windows::RowEdit::ReadOnly)
            flags |= Qt::ItemIsEditable;
        value->setFlags(flags);
        setRowHidden(r, row.hidden);
    }
    resizeColumnToContents(0);
    filling_ = false;
}

// Copies only the hidden flags, up to the shorter of the two lists, so texts and open edits are
// left alone and onStringsChange does not run.
void ValueListEditor::ApplyHidden(const std::vector<windows::ValueListRow>& rows)
{
    for (int r = 0; r < rowCount() && r < static_cast<int>(rows.size()); ++r) {
        rows_[static_cast<std::size_t>(r)].hidden = rows[static_cast<std::size_t>(r)].hidden;
        setRowHidden(r, rows_[static_cast<std::size_t>(r)].hidden);
    }
}

// setText signals at once, so CellChanged and the change handler have finished before the last
// line compares. The result is therefore false also when the handler has replaced the accepted
// value with another. Giving the value the row already holds returns true without running the
// handler.
bool ValueListEditor::SetValue(int row, const std::string& value)
{
    if (row < 0 || row >= rowCount() || !rows_[static_cast<std::size_t>(row)].Accepts(value))
        return false;
    item(row, 1)->setText(qs(value));
    return ss(item(row, 1)->text()) == value;
}

void ValueListEditor::CellChanged(QTableWidgetItem* changed)
{
    if (filling_ || !changed || changed->column() != 1)
        return;
    const int r = changed->row();
    if (r < 0 || r >= static_cast<int>(rows_.size()))
        return;
    auto& row = rows_[static_cast<std::size_t>(r)];
    const std::string text = ss(changed->text());
    if (text == row.value)
        return;
    if (!row.Accepts(text)) {
        // Not for this row: the cell keeps its value.
        filling_ = true;
        changed->setText(qs(row.value));
        filling_ = false;
        return;
    }
    // Stored before the handler runs, so that Rows() already gives the new value there. The
    // handler may call SetRows, which can invalidate the reference row, so it must not be used
    // after Changed().
    row.value = text;
    Changed();
}

// A cell set by the handler is still stored by CellChanged; only the nested call stops here.
void ValueListEditor::Changed()
{
    if (inChange_ || !onStringsChange)
        return;
    inChange_ = true;
    onStringsChange();
    inChange_ = false;
}

// With rows 1 and 2 of four hidden, row 0 gives 3, and row 3 gives itself.
int ValueListEditor::NextShownRow(int row) const
{
    for (int r = row + 1; r < rowCount(); ++r)
        if (!isRowHidden(r))
            return r;
    return row;
}

void ValueListEditor::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableWidget::closeEditor(editor, hint);
    // Qt's delegate sends this hint when Enter commits the edit, whereas Tab sends another one.
    // The base class closes the old editor first, since moving to a new cell can open the next
    // editor.
    if (enterAdvances_ && hint == QAbstractItemDelegate::SubmitModelCache)
        setCurrentCell(NextShownRow(currentRow()), 1);
}

// ------------------------------------------------------------------ check list

CheckList::CheckList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int r = row(item);
        if (filling_ || r < 0 || r >= static_cast<int>(checked_.size()))
            return;
        const bool now = item->checkState() == Qt::Checked;
        if (now == checked_[static_cast<std::size_t>(r)])
            return;  // a change of text or look, not of the mark
        // Updated before the call, so IsChecked gives the new mark inside onCheck.
        checked_[static_cast<std::size_t>(r)] = now;
        if (onCheck)
            onCheck(r, now);
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int r) {
        // Qt reports row -1 when no row is current, which is not passed on as a selection.
        if (!filling_ && r >= 0 && onSelect)
            onSelect(r);
    });
}

void CheckList::SetItems(const std::vector<std::string>& texts, const std::vector<bool>& checked)
{
    filling_ = true;
    clear();
    checked_.assign(texts.size(), false);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* item = new QListWidgetItem(qs(texts[i]), this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A short list of marks leaves the rest unchecked: three texts with one true mark give
        // checked, unchecked, unchecked.
        checked_[i] = i < checked.size() && checked[i];
        item->setCheckState(checked_[i] ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

bool CheckList::IsChecked(int r) const
{
    return r >= 0 && r < static_cast<int>(checked_.size()) && checked_[static_cast<std::size_t>(r)];
}

// Works through the item's own signal, so a mark that really changes runs onCheck just as a click
// does. A row outside the list has no item and is ignored.
void CheckList::SetChecked(int r, bool on)
{
    if (auto* it = item(r))
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// ------------------------------------------------------------------ info pane

InfoFileView::InfoFileView(QWidget* parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);  // a link in a help file never starts anything here
    setOpenExternalLinks(false);
}

void InfoFileView::Show(const windows::InfoFile& file)
{
    clear();
    switch (file.kind) {
    case windows::InfoKind::None:
        return;
    case windows::InfoKind::Html:
        setHtml(qs(file.content));
        return;
    case windows::InfoKind::Text:
        setPlainText(qs(file.content));
        return;
    case windows::InfoKind::Rtf: {
        QTextCursor cursor(document());
        bool first = true;
        for (const auto& paragraph : file.rich.paragraphs) {
            // An empty document already has one block, which the first paragraph fills; a break
            // before it would leave a blank line at the top.
            if (!first)
                cursor.insertBlock();
            first = false;
            for (const auto& run : paragraph.runs) {
                QTextCharFormat format;
                // An empty font name or a size of zero or less is left unset, so the document's
                // default applies.
                if (!run.font.empty())
                    format.setFontFamilies({qs(run.font)});
                if (run.points > 0)
                    format.setFontPointSize(run.points);
                format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
                format.setFontItalic(run.italic);
                format.setFontUnderline(run.underline);
                // Red is in the lowest byte and blue in the third: 0x0000FF gives red and 0xFF0000
                // gives blue.
                format.setForeground(QColor(run.color & 0xFF, (run.color >> 8) & 0xFF, (run.color >> 16) & 0xFF));
                cursor.insertText(qs(run.text), format);
            }
        }
        // The text went in through a separate cursor; the pane's own is set to the start so that
        // reading begins at the top.
        moveCursor(QTextCursor::Start);
        return;
    }
    }
}

} // namespace windowsview
