#include "TSuperUserFRMView.h"

#include "QtPlatform.h"
#include "WindowWidgets.h"
#include "ComboBoxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using windowsview::qs;
using windowsview::ss;

TSuperUserFRMView::TSuperUserFRMView(QWidget* owner, QELPUU_data& project, platform::Dialogs* dialogs)
    : QDialog(owner), c_(project, dialogs)
{
    setObjectName("TSuperUserFRM");
    setModal(true);
    c_.FormShow();
    setWindowTitle(qs(c_.caption));
    Label1 = new QLabel(qs(c_.label), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    platform::SetTypedEditable(ComboBox1);
    for (const auto& command : c_.commands)
        ComboBox1->addItem(qs(command));
    ComboBox1->setCurrentIndex(c_.selected);
    Button1 = new QPushButton(qs(c_.runText), this);
    Button2 = new QPushButton(qs(c_.closeText), this);
    Button2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    connect(Button1, &QPushButton::clicked, this, [this] {
        const int i = ComboBox1->currentIndex();
        c_.selected = i;
        c_.typedText.clear();
        const QString shown = ComboBox1->currentText();
        if (i < 0 || shown != ComboBox1->itemText(i))
            c_.typedText = ss(shown.isEmpty() ? QString(" ") : shown);
        c_.Button1Click();
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}
