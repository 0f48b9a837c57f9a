#include "TProfiilitFRMView.h"

#include "TMAtDBvalintaFRMView.h"
#include "WindowWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using windowsview::qs;
using windowsview::ss;

namespace {

// The box the cross-section picture is painted into.
class SectionBox : public QWidget {
public:
    explicit SectionBox(TProfiilitFRM& c) : c_(c) { setMinimumSize(220, 220); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        auto& paint = TProfiilitFRMView::PaintSectionPicture();
        if (!paint)
            return;
        c_.PaintWithCopy([&](QELPUU_data& project) { paint(painter, width(), height(), project); });
    }

private:
    TProfiilitFRM& c_;
};

} // namespace

std::function<void(QPainter&, int, int, QELPUU_data&)>& TProfiilitFRMView::PaintSectionPicture()
{
    static std::function<void(QPainter&, int, int, QELPUU_data&)> paint;
    return paint;
}

TProfiilitFRMView::TProfiilitFRMView(QWidget* owner, QELPUU_data& project, int mode, platform::Dialogs* dialogs)
    : QDialog(owner), c_(project, mode, dialogs)
{
    setObjectName("TProfiilitFRM");
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    c_.FormShow();

    Label1 = new QLabel(this);
    Button1 = new QPushButton(this);
    Label2 = new QLabel(this);
    ProfiiliListBox = new windowsview::CheckList(this);
    RuksiOhjeMemo = new QLabel(this);
    RuksiOhjeMemo->setWordWrap(true);
    BitBtn1 = new QPushButton(this);
    Panel5 = new QWidget(this);
    Label5 = new QLabel(Panel5);
    RadioButton1 = new QRadioButton(Panel5);
    RadioButton2 = new QRadioButton(Panel5);
    auto* sort = new QHBoxLayout(Panel5);
    sort->setContentsMargins(0, 0, 0, 0);
    sort->addWidget(Label5);
    sort->addWidget(RadioButton1);
    sort->addWidget(RadioButton2);
    sort->addStretch();

    Pages = new QTabWidget(this);
    auto* sectionPage = new QWidget;
    GroupBox1 = new QGroupBox(sectionPage);
    auto* form = new QFormLayout(GroupBox1);
    Label3 = new QLabel;
    Edit1 = new QLineEdit;
    Label4 = new QLabel;
    Edit1lisatieto = new QLineEdit;
    Label3b = new QLabel;
    ComboBox1 = new QComboBox;
    form->addRow(Label3, Edit1);
    form->addRow(Label4, Edit1lisatieto);
    form->addRow(Label3b, ComboBox1);
    for (int i = 0; i < 5; ++i) {
        ParametriL[i] = new QLabel;
        ParametriE[i] = new QLineEdit;
        form->addRow(ParametriL[i], ParametriE[i]);
    }
    LisaaNappi = new QPushButton;
    MuutaNappi = new QPushButton;
    PoistaNappi = new QPushButton;
    auto* edit = new QHBoxLayout;
    edit->addWidget(LisaaNappi);
    edit->addWidget(MuutaNappi);
    edit->addWidget(PoistaNappi);
    TuoToinenKanta = new QPushButton;
    PalautaOletusKanta = new QPushButton;
    auto* more = new QHBoxLayout;
    more->addWidget(TuoToinenKanta);
    more->addWidget(PalautaOletusKanta);
    // Why the fields cannot be changed, where they cannot.
    EditNote = new QLabel(sectionPage);
    EditNote->setWordWrap(true);
    EditNote->setFrameShape(QFrame::StyledPanel);
    EditNote->setContentsMargins(6, 4, 6, 4);
    auto* sectionLayout = new QVBoxLayout(sectionPage);
    sectionLayout->addWidget(EditNote);
    sectionLayout->addWidget(GroupBox1);
    sectionLayout->addLayout(edit);
    sectionLayout->addLayout(more);
    sectionLayout->addStretch();
    auto* picturePage = new QWidget;
    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignCenter);
    PaintBox1 = new SectionBox(c_);
    auto* pictureLayout = new QHBoxLayout(picturePage);
    pictureLayout->addWidget(PaintBox1, 1);
    pictureLayout->addWidget(Image1);
    Pages->addTab(sectionPage, QString());
    Pages->addTab(picturePage, QString());

    OKbutton = new QPushButton(this);
    CANCELbutton = new QPushButton(this);
    HELPbutton = new QPushButton(this);

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(Button1);
    left->addWidget(Label2);
    left->addWidget(ProfiiliListBox, 1);
    left->addWidget(BitBtn1);
    left->addWidget(Panel5);
    left->addWidget(RuksiOhjeMemo);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addWidget(Pages, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    buttons->addWidget(CANCELbutton);
    buttons->addWidget(HELPbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    windowsview::NameControls({
        {OKbutton, "OKbutton"},
        {CANCELbutton, "CANCELbutton"},
        {HELPbutton, "HELPbutton"},
        {BitBtn1, "BitBtn1"},
        {Button1, "Button1"},
        {LisaaNappi, "LisaaNappi"},
        {PoistaNappi, "PoistaNappi"},
        {MuutaNappi, "MuutaNappi"},
        {TuoToinenKanta, "TuoToinenKanta"},
        {PalautaOletusKanta, "PalautaOletusKanta"},
        {RadioButton1, "RadioButton1"},
        {RadioButton2, "RadioButton2"},
        {Edit1, "Edit1"},
        {Edit1lisatieto, "Edit1lisatieto"},
        {ComboBox1, "ComboBox1"},
        {Pages, "Pages"},
        {ProfiiliListBox, "ProfiiliListBox"},
        {Panel5, "Panel5"},
        {PaintBox1, "PaintBox1"},
        {Image1, "Image1"},
        {RuksiOhjeMemo, "RuksiOhjeMemo"},
        {EditNote, "EditNote"},
        {ParametriE[0], "Parametri1E"},
        {ParametriE[1], "Parametri2E"},
        {ParametriE[2], "Parametri3E"},
        {ParametriE[3], "Parametri4E"},
        {ParametriE[4], "Parametri5E"}});
    resize(820, 560);

    setWindowTitle(qs(c_.caption));
    Label1->setText(qs(c_.label1));
    Label2->setText(qs(c_.label2));
    Label3->setText(qs(c_.label3));
    Label4->setText(qs(c_.label4));
    Label5->setText(qs(c_.label5));
    Label3b->setText(qs(c_.label3b));
    GroupBox1->setTitle(qs(c_.groupBox1));
    OKbutton->setText(qs(c_.okText));
    CANCELbutton->setText(qs(c_.cancelText));
    HELPbutton->setText(qs(c_.helpText));
    BitBtn1->setText(qs(c_.checkAllText));
    RadioButton1->setText(qs(c_.sortWidthText));
    RadioButton2->setText(qs(c_.sortHeightText));
    LisaaNappi->setText(qs(c_.addText));
    PoistaNappi->setText(qs(c_.deleteText));
    MuutaNappi->setText(qs(c_.changeText));
    TuoToinenKanta->setText(qs(c_.mergeText));
    PalautaOletusKanta->setText(qs(c_.restoreText));
    Pages->setTabText(0, qs(c_.tab1Text));
    Pages->setTabText(1, qs(c_.tab2Text));
    for (const auto& item : c_.shapeItems)
        ComboBox1->addItem(qs(item));
    QStringList hint;
    for (const auto& line : c_.hintLines)
        hint << qs(line);
    RuksiOhjeMemo->setText(hint.join("\n"));
    (c_.sortByWidth ? RadioButton1 : RadioButton2)->setChecked(true);

    ProfiiliListBox->onCheck = [this](int row, bool checked) { c_.CheckRow(row, checked); };
    ProfiiliListBox->onSelect = [this](int row) {
        if (!syncing_) { c_.ProfiiliListBoxClick(row); Sync(); }
    };
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) { TakeFields(); c_.ComboBox1Change(i); Sync(); }
    });
    connect(LisaaNappi, &QPushButton::clicked, this, [this] { TakeFields(); c_.LisaaNappiClick(); Sync(); });
    connect(MuutaNappi, &QPushButton::clicked, this, [this] { TakeFields(); c_.MuutaNappiClick(); Sync(); });
    connect(PoistaNappi, &QPushButton::clicked, this, [this] { c_.PoistaNappiClick(); Sync(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { c_.BitBtn1Click(); Sync(); });
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !syncing_) { c_.RadioButton1Click(1); Sync(); }
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !syncing_) { c_.RadioButton1Click(2); Sync(); }
    });
    connect(Button1, &QPushButton::clicked, this, [this] { c_.Button1Click(); Sync(); });
    connect(TuoToinenKanta, &QPushButton::clicked, this, [this] { c_.TuoToinenKantaClick(); Sync(); });
    connect(PalautaOletusKanta, &QPushButton::clicked, this, [this] { c_.PalautaOletusKantaClick(); Sync(); });
    // The library button offers the predefined libraries in the database
    // choice window.
    c_.chooseDatabase = [this, &project, dialogs](int listKind, int preselected, std::string& path) {
        int result = -1;
        TMAtDBvalintaFRMView choice(this, project, listKind, preselected, result, path, dialogs);
        choice.exec();
        return result;
    };
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
    connect(OKbutton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    Sync();
}

void TProfiilitFRMView::TakeFields()
{
    c_.nameText = ss(Edit1->text());
    c_.infoText = ss(Edit1lisatieto->text());
    for (int i = 0; i < 5; ++i)
        c_.paramTexts[static_cast<std::size_t>(i)] = ss(ParametriE[i]->text());
    c_.shapeIndex = ComboBox1->currentIndex();
}

void TProfiilitFRMView::Sync()
{
    syncing_ = true;
    Button1->setText(qs(c_.libraryButtonText));
    Button1->setEnabled(c_.libraryButtonEnabled);
    Button1->setToolTip(qs(c_.libraryButtonReason));
    EditNote->setText(qs(c_.editNote));
    EditNote->setVisible(!c_.editNote.empty());
    std::vector<std::string> names;
    std::vector<bool> checked;
    for (const auto& item : c_.items) {
        names.push_back(item.name);
        checked.push_back(item.checked);
    }
    ProfiiliListBox->SetItems(names, checked);
    if (c_.selectedPosition >= 0)
        ProfiiliListBox->setCurrentRow(c_.selectedPosition);
    Edit1->setText(qs(c_.nameText));
    Edit1lisatieto->setText(qs(c_.infoText));
    ComboBox1->setCurrentIndex(c_.shapeIndex);
    ComboBox1->setVisible(c_.shapeVisible);
    Label3b->setVisible(c_.shapeVisible);
    ComboBox1->setEnabled(c_.shapeEnabled && c_.editEnabled);
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ParametriL[i]->setText(qs(c_.paramLabels[k]));
        ParametriE[i]->setText(qs(c_.paramTexts[k]));
        ParametriL[i]->setVisible(c_.paramVisible[k]);
        ParametriE[i]->setVisible(c_.paramVisible[k]);
        ParametriE[i]->setEnabled(c_.paramEnabled[k] && c_.editEnabled);
    }
    Edit1->setEnabled(c_.editEnabled);
    Edit1lisatieto->setEnabled(c_.editEnabled);
    LisaaNappi->setEnabled(c_.addEnabled);
    MuutaNappi->setEnabled(c_.changeEnabled);
    PoistaNappi->setEnabled(c_.deleteEnabled);
    TuoToinenKanta->setVisible(c_.mergeVisible);
    PalautaOletusKanta->setVisible(c_.restoreVisible);
    // A field or button disabled for the I-joists tells why on its hint.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit1lisatieto, ComboBox1, ParametriE[0], ParametriE[1],
                                                      ParametriE[2], ParametriE[3], ParametriE[4], LisaaNappi,
                                                      MuutaNappi, PoistaNappi})
        w->setToolTip(w->isEnabled() ? QString() : qs(c_.editNote));
    Panel5->setVisible(c_.sortPanelVisible);
    if (!c_.picturePath.empty())
        Image1->setPixmap(QPixmap(qs(c_.picturePath)));
    PaintBox1->update();
    syncing_ = false;
}

void TProfiilitFRMView::done(int result)
{
    // OK writes the changes and may keep the window open; Cancel, Escape
    // and the close box leave without them.
    if (result == QDialog::Accepted) {
        if (!c_.FormCloseQuery())
            return;
    } else {
        c_.Cancel();
    }
    QDialog::done(result);
}
