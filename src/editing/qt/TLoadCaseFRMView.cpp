#include "TLoadCaseFRMView.h"

#include "QtPlatform.h"
#include "TLoadCaseFRM.h"
#include "ViewText.h"
#include "ComboBoxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using editingview::qs;
using editingview::ss;

TLoadCaseFRMView::TLoadCaseFRMView(TLoadCaseFRM& controller, QWidget* parent) : QDialog(parent), c_(controller)
{
    setObjectName("TLoadCaseFRM");
    setModal(true);
    setWindowTitle(qs(c_.caption));
    Label1 = new QLabel(qs(c_.nameLabel), this);
    Label2 = new QLabel(qs(c_.loadTypeLabel), this);
    Label3 = new QLabel(qs(c_.movability1Label), this);
    Label4 = new QLabel(qs(c_.movability2Label), this);
    Edit1 = new QLineEdit(qs(c_.name), this);
    Edit1->setObjectName("Edit1");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    editingview::SetItems(ComboBox1, c_.loadTypeItems, c_.loadTypeIndex);
    ComboBox2 = new QComboBox(this);
    ComboBox3 = new QComboBox(this);
    for (auto* box : {ComboBox2, ComboBox3}) {
        platform::SetTypedEditable(box);
        editingview::SetItems(box, c_.movabilityItems, -1);
    }
    ComboBox2->setObjectName("ComboBox2");
    ComboBox3->setObjectName("ComboBox3");
    platform::ShowBoxText(ComboBox2, qs(c_.movability1));
    platform::ShowBoxText(ComboBox3, qs(c_.movability2));

    OKbutton = new QPushButton(qs(c_.okText), this);
    CANCELbutton = new QPushButton(qs(c_.cancelText), this);
    HELPbutton = new QPushButton(qs(c_.helpText), this);
    CANCELbutton->setAutoDefault(false);
    HELPbutton->setAutoDefault(false);
    OKbutton->setDefault(true);
    Edit1->setCursorPosition(0);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(Label1, Edit1);
    form->addRow(Label2, ComboBox1);
    form->addRow(Label3, ComboBox2);
    form->addRow(Label4, ComboBox3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    buttons->addWidget(CANCELbutton);
    buttons->addWidget(HELPbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(760);

    connect(OKbutton, &QPushButton::clicked, this, [this] {
        c_.name = ss(Edit1->text());
        c_.loadTypeIndex = ComboBox1->currentIndex();
        c_.movability1 = ss(ComboBox2->currentText());
        c_.movability2 = ss(ComboBox3->currentText());
        if (c_.OKbuttonClick())
            accept();
    });
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
}
