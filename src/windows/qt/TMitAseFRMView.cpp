#include "TMitAseFRMView.h"

#include "QtPlatform.h"
#include "ControlSync.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "WindowWidgets.h"
#include "ComboBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace windowsview;

namespace {

QComboBox* Combo(QWidget* parent, const char* name, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    platform::SetTypedEditable(box, editable);
    return box;
}

QLabel* Label(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

TMitAseFRMView::TMitAseFRMView(QWidget* owner, QELPUU_data& project, int page, platform::Dialogs* dialogs)
    : QDialog(owner), c_(project, page, dialogs)
{
    setObjectName("TMitAseFRM");
    setModal(true);
    c_.FormShow();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    for (std::size_t i = 0; i < TabSheets.size(); ++i) {
        TabSheets[i] = new QWidget;
        TabSheets[i]->setObjectName(QString("TabSheet%1").arg(i + 1));
        PageControl1->addTab(TabSheets[i], QString());
    }

    // Buckling: one box per axis.
    auto* buckling = new QVBoxLayout(TabSheets[0]);
    const char* const axisNames[2] = {"Y", "Z"};
    for (int a = 0; a < 2; ++a) {
        auto* box = new QGroupBox(TabSheets[0]);
        auto* grid = new QGridLayout(box);
        NurjCheck[a] = new QCheckBox(box);
        NurjCheck[a]->setObjectName(QString("%1nurjCheck").arg(axisNames[a]));
        EpakLabel[a] = Label(box, a == 0 ? "Label8" : "Label2");
        EpakCB[a] = Combo(box, a == 0 ? "EpakYCB" : "EpakZCB", false);
        KerroinRB[a] = new QRadioButton(box);
        KerroinRB[a]->setObjectName(QString("%1nurjKerroinRB").arg(axisNames[a]));
        KerroinLabel[a] = Label(box, a == 0 ? "Label3" : "Label5");
        NurjKerrCB[a] = Combo(box, a == 0 ? "NurjKerrYCB" : "NurjKerrZCB", true);
        PituusRB[a] = new QRadioButton(box);
        PituusRB[a]->setObjectName(QString("%1nurjPituusRB").arg(axisNames[a]));
        PituusLabel[a] = Label(box, a == 0 ? "Label4" : "Label6");
        LcCB[a] = Combo(box, a == 0 ? "LcYCB" : "LcZCB", true);
        auto* group = new QButtonGroup(box);
        group->addButton(KerroinRB[a]);
        group->addButton(PituusRB[a]);
        grid->addWidget(NurjCheck[a], 0, 0, 1, 2);
        grid->addWidget(EpakLabel[a], 1, 0);
        grid->addWidget(EpakCB[a], 1, 1);
        grid->addWidget(KerroinRB[a], 2, 0, 1, 2);
        grid->addWidget(KerroinLabel[a], 3, 0);
        grid->addWidget(NurjKerrCB[a], 3, 1);
        grid->addWidget(PituusRB[a], 4, 0, 1, 2);
        grid->addWidget(PituusLabel[a], 5, 0);
        grid->addWidget(LcCB[a], 5, 1);
        grid->setColumnStretch(0, 1);
        buckling->addWidget(box);
        connect(KerroinRB[a], &QRadioButton::clicked, this,
                [this, a] { Handle(a == 0 ? &TMitAseFRM::YnurjKerroinRBClick : &TMitAseFRM::ZnurjKerroinRBClick); });
        connect(PituusRB[a], &QRadioButton::clicked, this,
                [this, a] { Handle(a == 0 ? &TMitAseFRM::YnurjPituusRBClick : &TMitAseFRM::ZnurjPituusRBClick); });
    }
    buckling->addStretch();

    // Lateral-torsional buckling: the options above and below the member.
    auto* ltb = new QVBoxLayout(TabSheets[1]);
    AboveGroup = new QButtonGroup(this);
    BelowGroup = new QButtonGroup(this);
    for (int i = 1; i <= 8; ++i) {
        TuentaRB[static_cast<std::size_t>(i)] = new QRadioButton(TabSheets[1]);
        TuentaRB[static_cast<std::size_t>(i)]->setObjectName(QString("KiepahdusTuentaVali%1RB").arg(i));
        (i == 1 || i == 2 || i == 5 || i == 7 ? AboveGroup : BelowGroup)->addButton(TuentaRB[static_cast<std::size_t>(i)], i);
    }
    const auto edge = [this, ltb](QLabel*& caption, const char* captionName, const std::array<int, 4>& options,
                                  QLabel*& label, const char* labelName, QComboBox*& box, const char* boxName,
                                  QLabel*& image, const char* imageName) {
        caption = Label(TabSheets[1], captionName);
        auto* row = new QHBoxLayout;
        auto* column = new QVBoxLayout;
        column->addWidget(caption);
        for (int i : options)
            column->addWidget(TuentaRB[static_cast<std::size_t>(i)]);
        auto* distance = new QHBoxLayout;
        label = Label(TabSheets[1], labelName);
        box = Combo(TabSheets[1], boxName, true);
        distance->addWidget(label);
        distance->addWidget(box);
        column->addLayout(distance);
        row->addLayout(column, 1);
        image = Label(TabSheets[1], imageName);
        image->setFixedSize(220, 110);
        image->setAlignment(Qt::AlignCenter);
        row->addWidget(image);
        ltb->addLayout(row);
    };
    edge(Label7, "Label7", {1, 2, 5, 7}, Label1, "Label1", Lk1CB, "Lk1CB", Image1, "Image1");
    edge(Label9, "Label9", {3, 4, 6, 8}, Label10, "Label10", Lk2CB, "Lk2CB", Image2, "Image2");
    auto* lists = new QGridLayout;
    Label13 = Label(TabSheets[1], "Label13");
    ComboBox1 = Combo(TabSheets[1], "ComboBox1", false);
    Label14 = Label(TabSheets[1], "Label14");
    ComboBox2 = Combo(TabSheets[1], "ComboBox2", false);
    lists->addWidget(Label13, 0, 0);
    lists->addWidget(ComboBox1, 0, 1);
    lists->addWidget(Label14, 1, 0);
    lists->addWidget(ComboBox2, 1, 1);
    ltb->addLayout(lists);
    ltb->addStretch();
    connect(AboveGroup, &QButtonGroup::idClicked, this, [this](int) { Handle(&TMitAseFRM::KiepahdusTuentaVali1RBClick); });
    connect(BelowGroup, &QButtonGroup::idClicked, this, [this](int) { Handle(&TMitAseFRM::KiepahdusTuentaVali3RBClick); });

    // Allowed deflections: five rows of type, L/x and mm.
    auto* deflections = new QVBoxLayout(TabSheets[2]);
    Label11 = Label(TabSheets[2], "Label11");
    deflections->addWidget(Label11);
    auto* rows = new QGridLayout;
    Label31 = Label(TabSheets[2], "Label31");
    Label33 = Label(TabSheets[2], "Label33");
    Label34 = Label(TabSheets[2], "Label34");
    rows->addWidget(Label31, 0, 0);
    rows->addWidget(Label33, 0, 1);
    rows->addWidget(Label34, 0, 2);
    for (int i = 0; i < TMitAseFRM::DeflectionRows; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        Ylaji[i] = Combo(TabSheets[2], ("Ylaji" + n + "CB").constData(), false);
        Ylper[i] = Combo(TabSheets[2], ("Ylper" + n + "CB").constData(), true);
        Ymm[i] = Combo(TabSheets[2], ("Ymm" + n + "CB").constData(), true);
        rows->addWidget(Ylaji[i], i + 1, 0);
        rows->addWidget(Ylper[i], i + 1, 1);
        rows->addWidget(Ymm[i], i + 1, 2);
    }
    rows->setColumnStretch(0, 3);
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(2, 1);
    deflections->addLayout(rows);
    auto* factors = new QGridLayout;
    Label37 = Label(TabSheets[2], "Label37");
    Label37B = Label(TabSheets[2], "Label37B");
    Label38 = Label(TabSheets[2], "Label38");
    Label39 = Label(TabSheets[2], "Label39");
    UlokeKerroinCB = Combo(TabSheets[2], "UlokeKerroinCB", true);
    UlokeKerroinCB2 = Combo(TabSheets[2], "UlokeKerroinCB2", true);
    EsikorotusCB = Combo(TabSheets[2], "EsikorotusCB", true);
    factors->addWidget(Label37, 0, 0);
    factors->addWidget(UlokeKerroinCB, 0, 1);
    factors->addWidget(Label37B, 1, 0);
    factors->addWidget(UlokeKerroinCB2, 1, 1);
    factors->addWidget(Label38, 2, 0);
    factors->addWidget(EsikorotusCB, 2, 1);
    factors->addWidget(Label39, 3, 0, 1, 2);
    factors->setColumnStretch(0, 1);
    deflections->addLayout(factors);
    Panel8 = new QWidget(TabSheets[2]);
    Panel8->setObjectName("Panel8");
    auto* creep = new QVBoxLayout(Panel8);
    creep->setContentsMargins(0, 0, 0, 0);
    Label12 = Label(Panel8, "Label12");
    ValueListEditor1 = new ValueListEditor(Panel8);
    ValueListEditor1->setObjectName("ValueListEditor1");
    ValueListEditor1->setColumnWidth(0, 300);
    creep->addWidget(Label12);
    creep->addWidget(ValueListEditor1);
    deflections->addWidget(Panel8, 1);
    Panel9 = new QWidget(TabSheets[2]);
    Panel9->setObjectName("Panel9");
    auto* picture = new QVBoxLayout(Panel9);
    TaipumatImage = Label(Panel9, "TaipumatImage");
    TaipumatImage->setAlignment(Qt::AlignCenter);
    picture->addWidget(TaipumatImage);
    deflections->addWidget(Panel9);
    deflections->addStretch();

    // Stress check.
    auto* stress = new QVBoxLayout(TabSheets[3]);
    auto* factor = new QHBoxLayout;
    OsaVarmuusLabel = Label(TabSheets[3], "OsaVarmuusLabel");
    OsaVarmuusCB = Combo(TabSheets[3], "OsaVarmuusCB", false);
    factor->addWidget(OsaVarmuusLabel, 1);
    factor->addWidget(OsaVarmuusCB);
    stress->addLayout(factor);
    KsysInfoRE = new InfoFileView(TabSheets[3]);
    KsysInfoRE->setObjectName("KsysInfoRE");
    stress->addWidget(KsysInfoRE, 1);

    auto* helpPage = new QVBoxLayout(TabSheets[4]);
    HelpRTF = new InfoFileView(TabSheets[4]);
    HelpRTF->setObjectName("HelpRTF");
    helpPage->addWidget(HelpRTF);

    Panel10 = new QWidget(this);
    Panel10->setObjectName("Panel10");
    auto* copy = new QHBoxLayout(Panel10);
    CopyToFreCheck = new QCheckBox(Panel10);
    CopyToFreCheck->setObjectName("CopyToFreCheck");
    copy->addWidget(CopyToFreCheck);

    OKbutton = new QPushButton(this);
    CANCELbutton = new QPushButton(this);
    HELPbutton = new QPushButton(this);
    OKbutton->setObjectName("OKbutton");
    CANCELbutton->setObjectName("CANCELbutton");
    HELPbutton->setObjectName("HELPbutton");
    OKbutton->setDefault(true);
    CANCELbutton->setAutoDefault(false);
    HELPbutton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    buttons->addWidget(CANCELbutton);
    buttons->addWidget(HELPbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Panel10);
    layout->addLayout(buttons);
    setFixedSize(634, 724);

    // The texts and values that do not change while the window is open.
    setWindowTitle(qs(c_.caption));
    OKbutton->setText(qs(c_.okText));
    CANCELbutton->setText(qs(c_.cancelText));
    HELPbutton->setText(qs(c_.helpText));
    for (std::size_t i = 0; i < TabSheets.size(); ++i) {
        PageControl1->setTabText(static_cast<int>(i), qs(c_.tabCaptions[i]));
        PageControl1->setTabVisible(static_cast<int>(i), c_.tabShown[i]);
    }
    if (c_.activeTab >= 0)
        PageControl1->setCurrentIndex(c_.activeTab);
    HelpRTF->Show(c_.help);
    KsysInfoRE->Show(c_.ksysInfo);
    ValueListEditor1->SetRows(c_.creepRows);
    ValueListEditor1->SetEnterAdvances(SettingValue(project.settings, setting::EnterAdvances) > 0.0);
    ShowPicture(TaipumatImage, c_.deflectionsPicture, false);
    ShowControls();

    connect(OKbutton, &QPushButton::clicked, this, [this] { ClickOK(); });
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
}

void TMitAseFRMView::Handle(void (TMitAseFRM::*handler)())
{
    ReadControls();
    (c_.*handler)();
    ShowControls();
}

bool TMitAseFRMView::ClickOK()
{
    ReadControls();
    if (!c_.OKbuttonClick())
        return false;
    accept();
    return true;
}

void TMitAseFRMView::ShowControls()
{
    ApplyState(Panel10, c_.Panel10);
    ApplyButton(CopyToFreCheck, c_.CopyToFreCheck);
    for (int a = 0; a < 2; ++a) {
        ApplyButton(NurjCheck[a], c_.nurjCheck[a]);
        ApplyLabel(EpakLabel[a], c_.epakLabel[a]);
        ApplyCombo(EpakCB[a], c_.epak[a]);
        ApplyButton(KerroinRB[a], c_.kerroinRB[a]);
        ApplyButton(PituusRB[a], c_.pituusRB[a]);
        ApplyLabel(KerroinLabel[a], c_.kerroinLabel[a]);
        ApplyLabel(PituusLabel[a], c_.pituusLabel[a]);
        ApplyCombo(NurjKerrCB[a], c_.nurjKerr[a]);
        ApplyCombo(LcCB[a], c_.lc[a]);
    }
    for (auto [label, control] : {std::pair{Label7, &c_.Label7}, {Label9, &c_.Label9}, {Label1, &c_.Label1},
                                  {Label10, &c_.Label10}, {Label13, &c_.Label13}, {Label14, &c_.Label14},
                                  {Label31, &c_.Label31}, {Label33, &c_.Label33}, {Label34, &c_.Label34},
                                  {Label11, &c_.Label11}, {Label37, &c_.Label37}, {Label37B, &c_.Label37B},
                                  {Label38, &c_.Label38}, {Label39, &c_.Label39}, {Label12, &c_.Label12},
                                  {OsaVarmuusLabel, &c_.OsaVarmuusLabel}})
        ApplyLabel(label, *control);
    for (int i = 1; i <= 8; ++i) {
        windows::Control button = c_.tuentaRB[static_cast<std::size_t>(i)];
        button.checked = i == c_.ltbAbove || i == c_.ltbBelow;
        ApplyButton(TuentaRB[static_cast<std::size_t>(i)], button);
    }
    ApplyCombo(Lk1CB, c_.Lk1CB);
    ApplyCombo(Lk2CB, c_.Lk2CB);
    ApplyCombo(ComboBox1, c_.ComboBox1);
    ApplyCombo(ComboBox2, c_.ComboBox2);
    ShowPicture(Image1, c_.picture1, true);
    ShowPicture(Image2, c_.picture2, true);
    Image2->setVisible(c_.Image2Shown);
    for (int i = 0; i < TMitAseFRM::DeflectionRows; ++i) {
        ApplyCombo(Ylaji[i], c_.ylaji[static_cast<std::size_t>(i)]);
        ApplyCombo(Ylper[i], c_.ylper[static_cast<std::size_t>(i)]);
        ApplyCombo(Ymm[i], c_.ymm[static_cast<std::size_t>(i)]);
    }
    ApplyCombo(UlokeKerroinCB, c_.UlokeKerroinCB);
    ApplyCombo(UlokeKerroinCB2, c_.UlokeKerroinCB2);
    ApplyCombo(EsikorotusCB, c_.EsikorotusCB);
    Panel8->setVisible(c_.Panel8Shown);
    Panel9->setVisible(c_.Panel9Shown);
    ApplyCombo(OsaVarmuusCB, c_.OsaVarmuusCB);
    KsysInfoRE->setVisible(c_.KsysInfoREShown);
}

void TMitAseFRMView::ReadControls()
{
    ReadButton(CopyToFreCheck, c_.CopyToFreCheck);
    for (int a = 0; a < 2; ++a) {
        ReadButton(NurjCheck[a], c_.nurjCheck[a]);
        ReadCombo(EpakCB[a], c_.epak[a]);
        c_.lengthMode[a] = PituusRB[a]->isChecked();
        ReadCombo(NurjKerrCB[a], c_.nurjKerr[a]);
        ReadCombo(LcCB[a], c_.lc[a]);
    }
    if (AboveGroup->checkedId() > 0)
        c_.ltbAbove = AboveGroup->checkedId();
    if (BelowGroup->checkedId() > 0)
        c_.ltbBelow = BelowGroup->checkedId();
    ReadCombo(Lk1CB, c_.Lk1CB);
    ReadCombo(Lk2CB, c_.Lk2CB);
    ReadCombo(ComboBox1, c_.ComboBox1);
    ReadCombo(ComboBox2, c_.ComboBox2);
    for (int i = 0; i < TMitAseFRM::DeflectionRows; ++i) {
        ReadCombo(Ylaji[i], c_.ylaji[static_cast<std::size_t>(i)]);
        ReadCombo(Ylper[i], c_.ylper[static_cast<std::size_t>(i)]);
        ReadCombo(Ymm[i], c_.ymm[static_cast<std::size_t>(i)]);
    }
    ReadCombo(UlokeKerroinCB, c_.UlokeKerroinCB);
    ReadCombo(UlokeKerroinCB2, c_.UlokeKerroinCB2);
    ReadCombo(EsikorotusCB, c_.EsikorotusCB);
    c_.creepRows = ValueListEditor1->Rows();
    ReadCombo(OsaVarmuusCB, c_.OsaVarmuusCB);
}
