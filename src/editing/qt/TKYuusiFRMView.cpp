#include "TKYuusiFRMView.h"

#include "TKYuusiFRM.h"
#include "TLoadCaseFRMView.h"
#include "TLoadCombFRMView.h"
#include "TLoadValintaFRMView.h"
#include "ViewText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using editingview::qs;

namespace {

QTableWidget* grid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    return g;
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

template <class F>
void TKYuusiFRMView::Connect(QPushButton* b, F handler)
{
    TKYuusiFRM* controller = &c_;
    connect(b, &QPushButton::clicked, this, [this, controller, handler] {
        (controller->*handler)();
        Refresh();
    });
}

TKYuusiFRMView::TKYuusiFRMView(TKYuusiFRM& controller, QWidget* parent) : QDialog(parent), c_(controller)
{
    setObjectName("TKYuusiFRM");
    setModal(true);
    // No title-bar buttons: the window closes through OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(800, 600);

    auto* casePanel = new QWidget(this);
    Label1 = new QLabel(casePanel);
    tapauksetSG = grid(casePanel, "tapauksetSG");
    tapauksetSG->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    KTlisaa = button(casePanel, "KTlisaa");
    KTmuuta = button(casePanel, "KTmuuta");
    KTpoista = button(casePanel, "KTpoista");
    auto* caseButtons = new QHBoxLayout;
    caseButtons->addWidget(KTlisaa);
    caseButtons->addWidget(KTmuuta);
    caseButtons->addWidget(KTpoista);
    caseButtons->addStretch();
    auto* caseLayout = new QVBoxLayout(casePanel);
    caseLayout->addWidget(Label1);
    caseLayout->addWidget(tapauksetSG);
    caseLayout->addLayout(caseButtons);

    auto* combinationPanel = new QWidget(this);
    Label2 = new QLabel(combinationPanel);
    Label3 = new QLabel(combinationPanel);
    CombtypeCB = new QComboBox(combinationPanel);
    CombtypeCB->setObjectName("CombtypeCB");
    YhdistelmatSG = grid(combinationPanel, "YhdistelmatSG");
    auto* header = YhdistelmatSG->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setStretchLastSection(false);
    ActiveCombMemo = new QPlainTextEdit(combinationPanel);
    ActiveCombMemo->setObjectName("ActiveCombMemo");
    ActiveCombMemo->setReadOnly(true);
    ActiveCombMemo->setMaximumHeight(70);
    OhjeLabel1 = new QLabel(combinationPanel);
    OhjeLabel1->setWordWrap(true);
    KYlisaa = button(combinationPanel, "KYlisaa");
    KYmuuta = button(combinationPanel, "KYmuuta");
    KYpoista = button(combinationPanel, "KYpoista");
    auto* filter = new QHBoxLayout;
    filter->addWidget(Label2);
    filter->addStretch();
    filter->addWidget(Label3);
    filter->addWidget(CombtypeCB);
    auto* combinationButtons = new QHBoxLayout;
    combinationButtons->addWidget(KYlisaa);
    combinationButtons->addWidget(KYmuuta);
    combinationButtons->addWidget(KYpoista);
    combinationButtons->addWidget(OhjeLabel1, 1);
    combinationButtons->addStretch();
    auto* combinationLayout = new QVBoxLayout(combinationPanel);
    combinationLayout->addLayout(filter);
    combinationLayout->addWidget(YhdistelmatSG, 1);
    combinationLayout->addWidget(ActiveCombMemo);
    combinationLayout->addLayout(combinationButtons);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(casePanel);
    splitter->addWidget(combinationPanel);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    LoadAllBTN = button(this, "LoadAllBTN");
    tallennaKY = button(this, "tallennaKY");
    OKbutton = button(this, "OKbutton");
    CANCELbutton = button(this, "CANCELbutton");
    HELPbutton = button(this, "HELPbutton");
    OKbutton->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LoadAllBTN);
    bottom->addWidget(tallennaKY);
    bottom->addStretch();
    bottom->addWidget(OKbutton);
    bottom->addWidget(CANCELbutton);
    bottom->addWidget(HELPbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    resize(900, 680);

    // The dialogs the window opens.
    c_.runLoadCaseDialog = [this](TLoadCaseFRM& d) {
        TLoadCaseFRMView view(d, this);
        return view.exec() == QDialog::Accepted;
    };
    c_.runCombinationDialog = [this](TLoadCombFRM& d) {
        TLoadCombFRMView view(d, this);
        return view.exec() == QDialog::Accepted;
    };
    c_.runLoadModelDialog = [this](TLoadValintaFRM& d) {
        TLoadValintaFRMView view(d, this);
        return view.exec() == QDialog::Accepted;
    };

    Connect(KTlisaa, &TKYuusiFRM::KTlisaaClick);
    Connect(KTmuuta, &TKYuusiFRM::KTmuutaClick);
    Connect(KTpoista, &TKYuusiFRM::KTpoistaClick);
    Connect(KYlisaa, &TKYuusiFRM::KYlisaaClick);
    Connect(KYmuuta, &TKYuusiFRM::KYmuutaClick);
    Connect(KYpoista, &TKYuusiFRM::KYpoistaClick);
    Connect(LoadAllBTN, &TKYuusiFRM::LoadAllBTNClick);
    Connect(tallennaKY, &TKYuusiFRM::tallennaKYClick);
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
    connect(OKbutton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    connect(tapauksetSG, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { c_.currentCaseRow = row + 1; });
    connect(tapauksetSG, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        c_.currentCaseRow = row + 1;
        c_.KTmuutaClick();
        Refresh();
    });
    connect(YhdistelmatSG, &QTableWidget::cellClicked, this, [this](int row, int) {
        c_.YhdistelmatSGClick(row + 1);
        Refresh();
    });
    connect(YhdistelmatSG, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        c_.currentCombinationRow = row + 1;
    });
    connect(YhdistelmatSG, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        c_.YhdistelmatSGDblClick(row + 1, column);
        Refresh();
    });
    connect(CombtypeCB, &QComboBox::activated, this, [this](int item) {
        c_.CombtypeCBChange(item);
        Refresh();
    });

    c_.FormShow();
    Refresh();
}

void TKYuusiFRMView::Refresh()
{
    setWindowTitle(qs(c_.caption));
    OKbutton->setText(qs(c_.okText));
    CANCELbutton->setText(qs(c_.cancelText));
    HELPbutton->setText(qs(c_.helpText));
    Label1->setText(qs(c_.caseHeading));
    Label2->setText(qs(c_.combinationHeading));
    Label3->setText(qs(c_.filterLabel));
    OhjeLabel1->setText(qs(c_.instruction));
    KTlisaa->setText(qs(c_.addCaseText));
    KTmuuta->setText(qs(c_.changeCaseText));
    KTpoista->setText(qs(c_.removeCaseText));
    KYlisaa->setText(qs(c_.addCombinationText));
    KYmuuta->setText(qs(c_.changeCombinationText));
    KYpoista->setText(qs(c_.removeCombinationText));
    tallennaKY->setText(qs(c_.saveDefaultsText));
    LoadAllBTN->setText(qs(c_.loadModelText));
    editingview::SetItems(CombtypeCB, c_.filterItems, c_.filterItem);

    editingview::FillGrid(tapauksetSG, c_.caseHeaders, c_.caseRows, c_.currentCaseRow - 1);
    editingview::FillGrid(YhdistelmatSG, c_.combinationHeaders, c_.combinationRows, c_.currentCombinationRow - 1);
    YhdistelmatSG->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    QString memo;
    for (const auto& line : c_.memo)
        memo += (memo.isEmpty() ? "" : "\n") + qs(line);
    ActiveCombMemo->setPlainText(memo);

    for (auto* b : {KTlisaa, KTmuuta, KTpoista})
        b->setVisible(c_.caseButtonsVisible);
    for (auto* b : {KYlisaa, KYmuuta, KYpoista})
        b->setVisible(c_.combinationButtonsVisible);
    OhjeLabel1->setVisible(c_.instructionVisible);
    tallennaKY->setVisible(c_.saveDefaultsVisible);
    LoadAllBTN->setVisible(c_.loadModelVisible);
    CANCELbutton->setVisible(c_.cancelVisible);
}

void ShowLoadsAndCombinationsWindow(QWidget* owner, QELPUU_data& project)
{
    TKYuusiFRM controller(project);
    TKYuusiFRMView view(controller, owner);
    view.exec();
}
