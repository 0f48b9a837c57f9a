#include "TProjektiTiedotFRMView.h"

#include "WindowWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using windowsview::qs;
using windowsview::ss;

namespace {

// The notes as the memo shows them, one line each.
QString MemoText(const std::vector<std::string>& memo)
{
    QStringList lines;
    for (const auto& l : memo)
        lines << qs(l);
    return lines.join('\n');
}

} // namespace

TProjektiTiedotFRMView::TProjektiTiedotFRMView(QWidget* owner, QELPUU_data& project, platform::Dialogs* dialogs)
    : QDialog(owner), c_(project, dialogs)
{
    setObjectName("TProjektiTiedotFRM");
    setModal(true);
    c_.FormShow();
    setWindowTitle(qs(c_.caption));

    auto* grid = new QGridLayout;
    // Author, contact, site, client, then the member's name; the other
    // information (Edit5) is kept but not shown.
    const int order[] = {0, 1, 2, 3, 5};
    int line = 0;
    for (int i = 0; i < 6; ++i) {
        labels[static_cast<std::size_t>(i)] = new QLabel(qs(c_.labels[static_cast<std::size_t>(i)]), this);
        edits[static_cast<std::size_t>(i)] = new QLineEdit(qs(c_.edits[static_cast<std::size_t>(i)]), this);
        edits[static_cast<std::size_t>(i)]->setObjectName(QString("Edit%1").arg(i + 1));
    }
    for (int i : order) {
        grid->addWidget(labels[static_cast<std::size_t>(i)], line, 0);
        grid->addWidget(edits[static_cast<std::size_t>(i)], line, 1);
        ++line;
    }
    edits[4]->setVisible(false);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setPlainText(MemoText(c_.memo));

    OKbutton = new QPushButton(qs(c_.okText), this);
    CANCELbutton = new QPushButton(qs(c_.cancelText), this);
    HELPbutton = new QPushButton(qs(c_.helpText), this);
    Button1 = new QPushButton(qs(c_.button1Text), this);
    OKbutton->setDefault(true);
    for (auto* b : {CANCELbutton, HELPbutton, Button1})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    buttons->addWidget(CANCELbutton);
    buttons->addWidget(HELPbutton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(labels[4]);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    resize(560, 460);

    connect(OKbutton, &QPushButton::clicked, this, [this] {
        ReadFields();
        if (c_.OKbuttonClick())
            accept();
    });
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        ReadFields();
        c_.Button1Click();
    });
}

void TProjektiTiedotFRMView::ReadFields()
{
    // A field that holds what the controller gave it keeps the controller's
    // text: bytes that are no UTF-8 text (an author in Latin-1) show as
    // U+FFFD and would otherwise come back as such.
    for (std::size_t i = 0; i < 6; ++i)
        if (edits[i]->text() != qs(c_.edits[i]))
            c_.edits[i] = ss(edits[i]->text());
    const QString text = Memo1->toPlainText();
    if (text == MemoText(c_.memo))
        return;
    c_.memo.clear();
    if (text.isEmpty())
        return;
    QStringList lines = text.split('\n');
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();  // the line end after the last line
    for (const QString& l : lines)
        c_.memo.push_back(ss(l));
}
