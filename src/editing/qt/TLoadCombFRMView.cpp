#include "TLoadCombFRMView.h"

#include "QtPlatform.h"
#include "TLoadCombFRM.h"
#include "ViewText.h"
#include "ComboBoxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using editingview::qs;
using editingview::ss;

TLoadCombFRMView::TLoadCombFRMView(TLoadCombFRM& controller, QWidget* parent) : QDialog(parent), c_(controller)
{
    setObjectName("TLoadCombFRM");
    setModal(true);
    setWindowTitle(qs(c_.caption));
    Label1 = new QLabel(qs(c_.typeLabel), this);
    KYtypeCB = new QComboBox(this);
    KYtypeCB->setObjectName("KYtypeCB");
    editingview::SetItems(KYtypeCB, c_.typeItems, c_.typeIndex);
    Label2 = new QLabel(qs(c_.gridLabel), this);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName("ComboBox2");
    platform::SetTypedEditable(ComboBox2);
    editingview::SetItems(ComboBox2, c_.factorItems, -1);
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName("ComboBox3");
    // The boxes carry the titles of their grid columns.
    FactorLabel = new QLabel(qs(c_.headers[1]), this);
    FactorLabel->setBuddy(ComboBox2);
    PsiLabel = new QLabel(qs(c_.headers[2]), this);
    PsiLabel->setBuddy(ComboBox3);
    Button1 = new QPushButton(qs(c_.applyText), this);
    Button1->setVisible(false);
    OKbutton = new QPushButton(qs(c_.okText), this);
    CANCELbutton = new QPushButton(qs(c_.cancelText), this);
    HELPbutton = new QPushButton(qs(c_.helpText), this);
    CANCELbutton->setAutoDefault(false);
    HELPbutton->setAutoDefault(false);
    OKbutton->setDefault(true);

    auto* type = new QHBoxLayout;
    type->addWidget(Label1);
    type->addWidget(KYtypeCB, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(FactorLabel);
    boxes->addWidget(ComboBox2, 1);
    boxes->addWidget(PsiLabel);
    boxes->addWidget(ComboBox3, 2);
    boxes->addWidget(Button1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    buttons->addWidget(CANCELbutton);
    buttons->addWidget(HELPbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(type);
    layout->addWidget(Label2);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    resize(620, 440);

    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) {
        c_.StringGrid1Click(row + 1);
        RefreshBoxes();
    });
    connect(ComboBox2, &QComboBox::editTextChanged, this, [this](const QString& text) {
        c_.ComboBox2Change(ss(text));
        RefreshGrid();
        ComboBox3->setVisible(c_.psiVisible);
        PsiLabel->setVisible(c_.psiVisible);
    });
    connect(ComboBox2->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        c_.factorText = ss(ComboBox2->currentText());
        c_.ComboBox2Exit();
        RefreshGrid();
        RefreshBoxes();
    });
    connect(ComboBox3, &QComboBox::activated, this, [this](int item) {
        c_.ComboBox3Change(item);
        RefreshGrid();
        RefreshBoxes();
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        c_.Button1Click();
        RefreshGrid();
        RefreshBoxes();
    });
    connect(OKbutton, &QPushButton::clicked, this, [this] {
        c_.typeIndex = KYtypeCB->currentIndex();
        if (c_.OKbuttonClick())
            accept();
    });
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });

    RefreshGrid();
    RefreshBoxes();
}

void TLoadCombFRMView::RefreshGrid()
{
    std::vector<std::array<std::string, 3>> rows(c_.grid.begin() + (c_.grid.empty() ? 0 : 1), c_.grid.end());
    editingview::FillGrid(StringGrid1, c_.headers, rows, c_.currentRow - 1);
    StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void TLoadCombFRMView::RefreshBoxes()
{
    {
        const QSignalBlocker block(ComboBox2);
        platform::ShowBoxText(ComboBox2, qs(c_.factorText));
    }
    editingview::SetItems(ComboBox3, c_.psiItems, c_.psiIndex);
    ComboBox3->setVisible(c_.psiVisible);
    PsiLabel->setVisible(c_.psiVisible);
}
