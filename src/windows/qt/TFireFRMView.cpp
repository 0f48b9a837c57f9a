#include "TFireFRMView.h"

#include "QtPlatform.h"
#include "ControlSync.h"
#include "PaintBox.h"
#include "QELPUU_data.h"
#include "WindowWidgets.h"
#include "ComboBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace windowsview;

namespace {

constexpr int SectionViewWidth = 440;
constexpr int SectionAreaHeight = 200;
constexpr int SidePanelWidth = 90;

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
    return label;
}

// The mark of an exposed (flame colour) or a protected (board grey) side.
QLabel* SideMark(QWidget* parent, const char* name, bool upright, bool fire)
{
    auto* mark = Label(parent, name);
    mark->setFixedSize(upright ? 8 : 36, upright ? 36 : 8);
    mark->setStyleSheet(fire ? "background-color: #e8590c;" : "background-color: #adb5bd;");
    // A mark comes and goes with its check: its place stays, so nothing
    // beside it moves.
    QSizePolicy policy = mark->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(policy);
    return mark;
}

} // namespace

TFireFRMView::TFireFRMView(QWidget* owner, QELPUU_data& project, int mode, platform::Dialogs* dialogs)
    : QDialog(owner), c_(project, mode, dialogs)
{
    setObjectName("TFireFRM");
    setModal(true);
    c_.FormShow();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    for (std::size_t i = 0; i < TabSheets.size(); ++i) {
        TabSheets[i] = new QWidget;
        TabSheets[i]->setObjectName(QString("TabSheet%1").arg(i + 1));
        PageControl1->addTab(TabSheets[i], QString());
    }

    // Tapered beam.
    auto* tapered = new QHBoxLayout(TabSheets[0]);
    auto* fields = new QGridLayout;
    QComboBox** boxes[6] = {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5, &ComboBox6};
    for (int i = 1; i <= 6; ++i) {
        Labels[static_cast<std::size_t>(i)] = Label(TabSheets[0], ("Label" + QByteArray::number(i)).constData());
        *boxes[i - 1] = Combo(TabSheets[0], ("ComboBox" + QByteArray::number(i)).constData(), i != 1);
        fields->addWidget(Labels[static_cast<std::size_t>(i)], i - 1, 0);
        fields->addWidget(*boxes[i - 1], i - 1, 1);
    }
    fields->setRowStretch(6, 1);
    tapered->addLayout(fields, 1);
    Image1 = Label(TabSheets[0], "Image1");
    Image1->setFixedSize(260, 160);
    Image1->setAlignment(Qt::AlignCenter);
    tapered->addWidget(Image1, 0, Qt::AlignTop);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int) { Handle(&TFireFRM::ComboBox1Change); });

    // Fire design.
    auto* fire = new QVBoxLayout(TabSheets[1]);
    auto* kind = new QHBoxLayout;
    Label14 = Label(TabSheets[1], "Label14");
    ComboBox7 = Combo(TabSheets[1], "ComboBox7", false);
    kind->addWidget(Label14);
    kind->addWidget(ComboBox7, 1);
    fire->addLayout(kind);
    PageControl2 = new QTabWidget(TabSheets[1]);
    PageControl2->setObjectName("PageControl2");
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName("TabSheet4");
    TabSheet5 = new QWidget;
    TabSheet5->setObjectName("TabSheet5");
    PageControl2->addTab(TabSheet4, QString());
    PageControl2->addTab(TabSheet5, QString());
    fire->addWidget(PageControl2, 1);
    connect(ComboBox7, &QComboBox::currentIndexChanged, this, [this](int) { Handle(&TFireFRM::ComboBox7Change); });

    auto* settings = new QVBoxLayout(TabSheet4);
    auto* lists = new QGridLayout;
    Label11 = Label(TabSheet4, "Label11");
    ComboBox11 = Combo(TabSheet4, "ComboBox11", true);
    Label13 = Label(TabSheet4, "Label13");
    ComboBox13 = Combo(TabSheet4, "ComboBox13", false);
    Label12 = Label(TabSheet4, "Label12");
    ComboBox12 = Combo(TabSheet4, "ComboBox12", false);
    lists->addWidget(Label11, 0, 0);
    lists->addWidget(ComboBox11, 0, 1);
    lists->addWidget(Label13, 1, 0);
    lists->addWidget(ComboBox13, 1, 1);
    lists->addWidget(Label12, 2, 0);
    lists->addWidget(ComboBox12, 2, 1);
    lists->setColumnStretch(1, 1);
    settings->addLayout(lists);
    connect(ComboBox12, &QComboBox::currentIndexChanged, this, [this](int) { Handle(&TFireFRM::ComboBox12Change); });
    connect(ComboBox13, &QComboBox::currentIndexChanged, this, [this](int) { Handle(&TFireFRM::ComboBox13Change); });

    auto* middle = new QHBoxLayout;
    SectionView = new QWidget(TabSheet4);
    SectionView->setObjectName("SectionView");
    SectionView->setFixedSize(SectionViewWidth, SectionAreaHeight + 60);
    auto* view = new QHBoxLayout(SectionView);
    view->setContentsMargins(0, 0, 0, 0);
    view->setSpacing(0);
    Panel8 = new QWidget(SectionView);
    Panel8->setObjectName("Panel8");
    Panel9 = new QWidget(SectionView);
    Panel9->setObjectName("Panel9");
    SectionArea = new QWidget(SectionView);
    SectionArea->setObjectName("SectionArea");
    const char* const sideNames[4] = {"Left", "Top", "Right", "Bottom"};
    const char* const protImages[4] = {"Image3", "Image6", "Image4", "Image5"};
    for (int s = 0; s < 4; ++s) {
        QWidget* parent = s == TFireFRM::Left ? Panel8 : s == TFireFRM::Right ? Panel9 : SectionArea;
        FireCheck[s] = new QCheckBox(parent);
        FireCheck[s]->setObjectName(QString("Fire%1Check").arg(sideNames[s]));
        ProtCheck[s] = new QCheckBox(parent);
        ProtCheck[s]->setObjectName(QString("Prot%1Check").arg(sideNames[s]));
        const bool upright = s == TFireFRM::Left || s == TFireFRM::Right;
        FireImage[s] = SideMark(parent, ("Fire" + QByteArray(sideNames[s]) + "Image").constData(), upright, true);
        ProtImage[s] = SideMark(parent, protImages[s], upright, false);
        connect(FireCheck[s], &QCheckBox::clicked, this, [this, s] {
            ReadControls();
            c_.FireCheckClick(s);
            ShowControls();
        });
        connect(ProtCheck[s], &QCheckBox::clicked, this, [this, s] {
            ReadControls();
            c_.ProtCheckClick(s);
            ShowControls();
        });
    }
    for (int s : {TFireFRM::Left, TFireFRM::Right}) {
        QWidget* panel = s == TFireFRM::Left ? Panel8 : Panel9;
        auto* side = new QHBoxLayout(panel);
        auto* checks = new QVBoxLayout;
        checks->addStretch();
        checks->addWidget(FireCheck[s]);
        checks->addWidget(ProtCheck[s]);
        checks->addStretch();
        if (s == TFireFRM::Left) {
            side->addStretch();
            side->addLayout(checks);
            side->addWidget(FireImage[s]);
            side->addWidget(ProtImage[s]);
        } else {
            side->addWidget(ProtImage[s]);
            side->addWidget(FireImage[s]);
            side->addLayout(checks);
            side->addStretch();
        }
    }
    auto* area = new QVBoxLayout(SectionArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(2);
    const auto edge = [this](int s, bool above) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(FireCheck[s]);
        row->addWidget(ProtCheck[s]);
        row->addStretch();
        auto* marks = new QHBoxLayout;
        marks->addStretch();
        marks->addWidget(above ? FireImage[s] : ProtImage[s]);
        marks->addStretch();
        auto* marks2 = new QHBoxLayout;
        marks2->addStretch();
        marks2->addWidget(above ? ProtImage[s] : FireImage[s]);
        marks2->addStretch();
        auto* box = new QVBoxLayout;
        box->setSpacing(1);
        if (above) {
            box->addLayout(row);
            box->addLayout(marks);
            box->addLayout(marks2);
        } else {
            box->addLayout(marks);
            box->addLayout(marks2);
            box->addLayout(row);
        }
        return box;
    };
    area->addLayout(edge(TFireFRM::Top, true));
    PaintBox1 = new platform::PaintBox(SectionArea);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->onPaint = [this](Canvas& canvas, int width, int height) { c_.PaintBox1Paint(canvas, width, height); };
    Image7 = Label(SectionArea, "Image7");
    Image7->setAlignment(Qt::AlignCenter);
    area->addWidget(PaintBox1, 1);
    area->addWidget(Image7, 1);
    area->addLayout(edge(TFireFRM::Bottom, false));
    view->addWidget(Panel8);
    view->addWidget(SectionArea, 1);
    view->addWidget(Panel9);
    middle->addWidget(SectionView);
    Panel3 = new QWidget(TabSheet4);
    Panel3->setObjectName("Panel3");
    auto* protection = new QVBoxLayout(Panel3);
    Image2 = Label(Panel3, "Image2");
    Image2->setFixedSize(150, 150);
    Image2->setAlignment(Qt::AlignCenter);
    protection->addWidget(Image2);
    middle->addWidget(Panel3);
    middle->addStretch();
    settings->addLayout(middle);
    RichEdit1 = new QTextBrowser(TabSheet4);
    RichEdit1->setObjectName("RichEdit1");
    settings->addWidget(RichEdit1, 1);

    auto* accidental = new QVBoxLayout(TabSheet5);
    RichEdit2 = new InfoFileView(TabSheet5);
    RichEdit2->setObjectName("RichEdit2");
    accidental->addWidget(RichEdit2);

    auto* information = new QVBoxLayout(TabSheets[2]);
    HelpRTF = new InfoFileView(TabSheets[2]);
    HelpRTF->setObjectName("HelpRTF");
    information->addWidget(HelpRTF);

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
    layout->addLayout(buttons);
    setFixedSize(660, mode == 1 ? 330 : 600);

    setWindowTitle(qs(c_.caption));
    OKbutton->setText(qs(c_.okText));
    CANCELbutton->setText(qs(c_.cancelText));
    HELPbutton->setText(qs(c_.helpText));
    for (std::size_t i = 0; i < TabSheets.size(); ++i)
        PageControl1->setTabText(static_cast<int>(i), qs(c_.tabCaptions[i]));
    PageControl2->setTabText(0, qs(c_.TabSheet4Caption));
    PageControl2->setTabText(1, qs(c_.TabSheet5Caption));
    HelpRTF->Show(c_.help);
    RichEdit2->Show(c_.accidentalInfo);
    ShowControls();

    connect(OKbutton, &QPushButton::clicked, this, [this] { ClickOK(); });
    connect(CANCELbutton, &QPushButton::clicked, this, [this] { ClickCancel(); });
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
}

void TFireFRMView::Handle(void (TFireFRM::*handler)())
{
    ReadControls();
    (c_.*handler)();
    ShowControls();
}

bool TFireFRMView::ClickOK()
{
    ReadControls();
    if (!c_.OKbuttonClick())
        return false;
    accept();
    return true;
}

void TFireFRMView::ClickCancel()
{
    c_.CANCELbuttonClick();
    reject();
}

void TFireFRMView::LayoutSectionView()
{
    // The section keeps its proportions between the side panels.
    const int w = c_.SectionAreaWidth(SectionViewWidth, SectionAreaHeight);
    const int side = w >= 0 ? (SectionViewWidth - w) / 2 : SidePanelWidth;
    Panel8->setFixedWidth(side);
    Panel9->setFixedWidth(side);
    if (w >= 0)
        SectionArea->setFixedWidth(w > 80 ? w : 80);
    else
        SectionArea->setFixedWidth(SectionViewWidth - 2 * SidePanelWidth);
}

void TFireFRMView::ShowControls()
{
    for (std::size_t i = 0; i < TabSheets.size(); ++i)
        PageControl1->setTabVisible(static_cast<int>(i), c_.tabShown[i]);
    if (c_.activeTab >= 0)
        PageControl1->setCurrentIndex(c_.activeTab);
    for (int i = 1; i <= 6; ++i)
        ApplyLabel(Labels[static_cast<std::size_t>(i)], c_.label[static_cast<std::size_t>(i)]);
    ApplyCombo(ComboBox1, c_.ComboBox1);
    ApplyCombo(ComboBox2, c_.ComboBox2);
    ApplyCombo(ComboBox3, c_.ComboBox3);
    ApplyCombo(ComboBox4, c_.ComboBox4);
    ApplyCombo(ComboBox5, c_.ComboBox5);
    ApplyCombo(ComboBox6, c_.ComboBox6);
    ShowPicture(Image1, c_.Image1, true);

    for (auto [label, control] : {std::pair{Label11, &c_.Label11}, {Label12, &c_.Label12}, {Label13, &c_.Label13},
                                  {Label14, &c_.Label14}})
        ApplyLabel(label, *control);
    ApplyCombo(ComboBox7, c_.ComboBox7);
    ApplyCombo(ComboBox11, c_.ComboBox11);
    ApplyCombo(ComboBox12, c_.ComboBox12);
    ApplyCombo(ComboBox13, c_.ComboBox13);
    PageControl2->setTabVisible(0, c_.TabSheet4Shown);
    PageControl2->setTabVisible(1, c_.TabSheet5Shown);
    PageControl2->setCurrentIndex(c_.activeFireTab);
    Panel3->setVisible(c_.Panel3Shown);
    ShowPicture(Image2, c_.Image2, true);
    QString lines;
    for (const auto& line : c_.RichEdit1)
        lines += qs(line) + "\n";
    RichEdit1->setPlainText(lines);
    RichEdit1->setVisible(c_.RichEdit1Shown);
    RichEdit2->setVisible(c_.RichEdit2Shown);
    PaintBox1->setVisible(c_.PaintBox1Shown);
    Image7->setVisible(!c_.PaintBox1Shown);
    ShowPicture(Image7, c_.Image7, true);
    Panel8->setVisible(c_.Panel8Shown);
    Panel9->setVisible(c_.Panel9Shown);
    for (int s = 0; s < 4; ++s) {
        ApplyButton(FireCheck[s], c_.fireCheck[static_cast<std::size_t>(s)]);
        ApplyButton(ProtCheck[s], c_.protCheck[static_cast<std::size_t>(s)]);
        FireImage[s]->setVisible(c_.ExposureMarkShown(s));
        ProtImage[s]->setVisible(c_.ProtectionMarkShown(s));
    }
    LayoutSectionView();
    PaintBox1->update();
}

void TFireFRMView::ReadControls()
{
    ReadCombo(ComboBox1, c_.ComboBox1);
    ReadCombo(ComboBox2, c_.ComboBox2);
    ReadCombo(ComboBox3, c_.ComboBox3);
    ReadCombo(ComboBox4, c_.ComboBox4);
    ReadCombo(ComboBox5, c_.ComboBox5);
    ReadCombo(ComboBox6, c_.ComboBox6);
    ReadCombo(ComboBox7, c_.ComboBox7);
    ReadCombo(ComboBox11, c_.ComboBox11);
    ReadCombo(ComboBox12, c_.ComboBox12);
    ReadCombo(ComboBox13, c_.ComboBox13);
    for (int s = 0; s < 4; ++s) {
        ReadButton(FireCheck[s], c_.fireCheck[static_cast<std::size_t>(s)]);
        ReadButton(ProtCheck[s], c_.protCheck[static_cast<std::size_t>(s)]);
    }
}
