#include "TKTjaKYFRMView.h"

#include <utility>

#include "QtPlatform.h"
#include "TKTjaKYFRM.h"
#include "ViewText.h"
#include "ComboBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using editingview::qs;
using editingview::ss;

TKTjaKYFRMView::TKTjaKYFRMView(TKTjaKYFRM& controller, QWidget* parent) : QDialog(parent), c_(controller)
{
    setObjectName("TKTjaKYFRM");
    setModal(true);
    c_.FormShow();
    PageControl1 = new QTabWidget(this);

    auto* page1 = new QWidget;
    for (auto& l : labels_)
        l = new QLabel;
    KTnimiCB = new QComboBox;
    platform::SetTypedEditable(KTnimiCB);
    KTaikaluokkaCB = new QComboBox;
    talikko2CB = new QComboBox;
    platform::SetTypedEditable(talikko2CB);
    talikko2CB->addItems({"0.8", "0.6", "0.3", "0.2", "0.0"});
    KTlistaLB = new QListWidget;
    LisaaNappi_KT = new QPushButton;
    PoistaNappi_KT = new QPushButton;
    MuutaNappi_KT = new QPushButton;
    memo2_ = new QPlainTextEdit;
    memo2_->setReadOnly(true);
    auto* grid1 = new QGridLayout(page1);
    grid1->addWidget(labels_[0], 0, 0);
    grid1->addWidget(KTnimiCB, 0, 1);
    grid1->addWidget(labels_[1], 1, 0);
    grid1->addWidget(KTaikaluokkaCB, 1, 1);
    grid1->addWidget(talikko2CB, 2, 1);
    grid1->addWidget(labels_[2], 3, 0);
    grid1->addWidget(KTlistaLB, 4, 0, 1, 2);
    auto* caseButtons = new QHBoxLayout;
    caseButtons->addWidget(LisaaNappi_KT);
    caseButtons->addWidget(PoistaNappi_KT);
    caseButtons->addWidget(MuutaNappi_KT);
    grid1->addLayout(caseButtons, 5, 0, 1, 2);
    grid1->addWidget(memo2_, 6, 0, 1, 2);

    auto* page2 = new QWidget;
    KYnimiCB = new QComboBox;
    KYmitoitustapaCB = new QComboBox;
    StringGrid1 = new QTableWidget;
    StringGrid1->setColumnCount(2);
    StringGrid1->horizontalHeader()->setVisible(false);
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->setColumnWidth(0, 230);
    StringGrid1->setColumnWidth(1, 100);
    Panel3 = new QWidget;
    RadioButton1 = new QRadioButton(Panel3);
    RadioButton2 = new QRadioButton(Panel3);
    KYsallUCB = new QComboBox(Panel3);
    platform::SetTypedEditable(KYsallUCB);
    KYsallUCB->addItems({"1.5", "12.0"});
    auto* panel = new QHBoxLayout(Panel3);
    panel->addWidget(RadioButton1);
    panel->addWidget(RadioButton2);
    panel->addWidget(KYsallUCB);
    auto* presets = new QHBoxLayout;
    for (auto& b : presetButtons) {
        b = new QPushButton;
        presets->addWidget(b);
    }
    LisaaNappi_KY = new QPushButton;
    PoistaNappi_KY = new QPushButton;
    MuutaNappi_KY = new QPushButton;
    memo3_ = new QPlainTextEdit;
    memo3_->setReadOnly(true);
    auto* grid2 = new QGridLayout(page2);
    grid2->addWidget(labels_[3], 0, 0);
    grid2->addWidget(KYnimiCB, 0, 1);
    grid2->addWidget(labels_[4], 1, 0);
    grid2->addWidget(KYmitoitustapaCB, 1, 1);
    grid2->addWidget(labels_[5], 2, 0);
    grid2->addWidget(StringGrid1, 3, 0, 1, 2);
    grid2->addLayout(presets, 4, 0, 1, 2);
    grid2->addWidget(Panel3, 5, 0, 1, 2);
    auto* combinationButtons = new QHBoxLayout;
    combinationButtons->addWidget(LisaaNappi_KY);
    combinationButtons->addWidget(PoistaNappi_KY);
    combinationButtons->addWidget(MuutaNappi_KY);
    grid2->addLayout(combinationButtons, 6, 0, 1, 2);
    grid2->addWidget(memo3_, 7, 0, 1, 2);

    PageControl1->addTab(page1, qs(c_.casePageTexts[0]));
    PageControl1->addTab(page2, qs(c_.combinationPageTexts[0]));
    OKbutton = new QPushButton(qs(c_.okText));
    CANCELbutton = new QPushButton(qs(c_.cancelText));
    CANCELbutton->setVisible(false);
    HELPbutton = new QPushButton(qs(c_.helpText));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKbutton);
    bottom->addWidget(CANCELbutton);
    bottom->addWidget(HELPbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    resize(640, 560);

    // Each button's action on the editor, with the page's fields read first
    // and shown again after.
    using Action = void (TKTjaKYFRM::*)();
    const std::pair<QPushButton*, Action> actions[] = {
        {LisaaNappi_KT, &TKTjaKYFRM::LisaaNappi_KTClick}, {MuutaNappi_KT, &TKTjaKYFRM::MuutaNappi_KTClick},
        {PoistaNappi_KT, &TKTjaKYFRM::PoistaNappi_KTClick}, {LisaaNappi_KY, &TKTjaKYFRM::LisaaNappi_KYClick},
        {MuutaNappi_KY, &TKTjaKYFRM::MuutaNappi_KYClick}, {PoistaNappi_KY, &TKTjaKYFRM::PoistaNappi_KYClick}};
    for (const auto& [button, action] : actions) {
        TKTjaKYFRM* editor = &c_;
        const Action member = action;
        connect(button, &QPushButton::clicked, this, [this, editor, member] {
            Collect();
            (editor->*member)();
            Refresh();
        });
    }
    connect(KTlistaLB, &QListWidget::currentRowChanged, this, [this](int row) {
        c_.KTlistaLBClick(row);
        Refresh();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            c_.PageControl1Change();
        Refresh();
    });
    connect(KYnimiCB, &QComboBox::activated, this, [this](int item) {
        c_.KYnimiCBChange(item);
        Refresh();
    });
    connect(KYmitoitustapaCB, &QComboBox::activated, this, [this](int entry) {
        c_.KYmitoitustapaCBChange(entry);
        Refresh();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool own) {
        c_.RadioButton1Click(own);
        Refresh();
    });
    for (int n = 0; n < 7; ++n)
        connect(presetButtons[static_cast<std::size_t>(n)], &QPushButton::clicked, this, [this, n] {
            Collect();
            c_.factorRow = StringGrid1->currentRow();
            c_.KerroinBTNClick(n + 1);
            Refresh();
        });
    connect(OKbutton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    Refresh();
}

void TKTjaKYFRMView::Collect()
{
    c_.nameText = ss(KTnimiCB->currentText());
    c_.durationIndex = KTaikaluokkaCB->currentIndex();
    c_.quasiPermanentText = ss(talikko2CB->currentText());
    c_.combinationItem = KYnimiCB->currentIndex();
    c_.typeIndex = KYmitoitustapaCB->currentIndex();
    c_.displacementText = ss(KYsallUCB->currentText());
    for (int r = 0; r < StringGrid1->rowCount() && r < static_cast<int>(c_.factorGrid.size()); ++r)
        if (auto* item = StringGrid1->item(r, 1))
            c_.factorGrid[static_cast<std::size_t>(r)][1] = ss(item->text());
}

void TKTjaKYFRMView::Refresh()
{
    setWindowTitle(qs(c_.caption));
    const auto& t1 = c_.casePageTexts;
    const auto& t2 = c_.combinationPageTexts;
    LisaaNappi_KT->setText(qs(t1[1]));
    PoistaNappi_KT->setText(qs(t1[2]));
    MuutaNappi_KT->setText(qs(t1[3]));
    labels_[0]->setText(qs(t1[4]));
    labels_[1]->setText(qs(t1[5]));
    labels_[2]->setText(qs(t1[6]));
    memo2_->setPlainText(qs(t1[7]) + "\n" + qs(t1[8]));
    LisaaNappi_KY->setText(qs(t2[1]));
    PoistaNappi_KY->setText(qs(t2[2]));
    MuutaNappi_KY->setText(qs(t2[3]));
    labels_[3]->setText(qs(t2[4]));
    labels_[4]->setText(qs(t2[5]));
    labels_[5]->setText(qs(t2[6]));
    RadioButton1->setText(qs(t2[7]));
    RadioButton2->setText(qs(t2[8]));
    memo3_->setPlainText(qs(t2[9]) + "\n" + qs(t2[10]));

    {
        const QSignalBlocker block(KTlistaLB);
        KTlistaLB->clear();
        for (const auto& item : c_.caseList)
            KTlistaLB->addItem(qs(item));
        KTlistaLB->setCurrentRow(c_.caseIndex);
    }
    KTnimiCB->setEditText(qs(c_.nameText));
    editingview::SetItems(KTaikaluokkaCB, c_.durationItems, c_.durationIndex);
    platform::ShowBoxText(talikko2CB, qs(c_.quasiPermanentText));
    talikko2CB->setVisible(c_.quasiPermanentVisible);
    editingview::SetItems(KYnimiCB, c_.combinationItems, c_.combinationItem);
    editingview::SetItems(KYmitoitustapaCB, c_.typeItems, c_.typeIndex);
    StringGrid1->setRowCount(static_cast<int>(c_.factorGrid.size()));
    for (int r = 0; r < static_cast<int>(c_.factorGrid.size()); ++r)
        for (int col = 0; col < 2; ++col) {
            auto* item = new QTableWidgetItem(qs(c_.factorGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]));
            if (col == 0)
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            StringGrid1->setItem(r, col, item);
        }
    Panel3->setVisible(c_.displacementPanelVisible);
    {
        const QSignalBlocker block(RadioButton2);
        RadioButton1->setChecked(!c_.ownDisplacement);
        RadioButton2->setChecked(c_.ownDisplacement);
    }
    platform::ShowBoxText(KYsallUCB, qs(c_.displacementText));
    KYsallUCB->setEnabled(c_.ownDisplacement);
    for (std::size_t n = 0; n < presetButtons.size(); ++n) {
        presetButtons[n]->setText(qs(c_.presetTexts[n]));
        presetButtons[n]->setVisible(!c_.presetTexts[n].empty());
    }
}

void TKTjaKYFRMView::done(int result)
{
    // Closing (OK, Cancel or the window) needs an ultimate and a
    // serviceability combination in the working set.
    if (!c_.FormCloseQuery())
        return;
    QDialog::done(result);
}
