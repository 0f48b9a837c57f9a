#include "TPikarakenneFRMView.h"

#include "QtPlatform.h"
#include "QELPUU_data.h"
#include "TProjektiTiedotFRMView.h"
#include "QtCanvas.h"
#include "WindowWidgets.h"
#include "WizardPicture.h"
#include "ComboBoxes.h"

#include <QCloseEvent>
#include <QImage>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using windowsview::qs;
using windowsview::ss;

namespace {

void Fill(QComboBox* box, const std::vector<std::string>& items, const std::string& text)
{
    const QSignalBlocker block(box);
    box->clear();
    for (const auto& item : items)
        box->addItem(qs(item));
    platform::ShowBoxText(box, qs(text));
}

} // namespace

TPikarakenneFRMView::TPikarakenneFRMView(QWidget* owner, QELPUU_data& project, int kind, int& result, int loadSet,
                                         const platform::Services* services)
    : QDialog(owner), c_(this, project, kind, result, loadSet, services), project_(project), services_(services)
{
    setObjectName("TPikarakenneFRM");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    c_.FormShow();
    setWindowTitle(qs(c_.caption));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    for (std::size_t i = 0; i < TabSheets.size(); ++i) {
        TabSheets[i] = new QWidget;
        TabSheets[i]->setObjectName(QString("TabSheet%1").arg(i + 1));
        PageControl1->addTab(TabSheets[i], QString());
    }
    LahtotiedotTAB = new QWidget;
    LahtotiedotTAB->setObjectName("LahtotiedotTAB");
    LahtotiedotMEMO = new QPlainTextEdit(LahtotiedotTAB);
    LahtotiedotMEMO->setObjectName("LahtotiedotMEMO");
    LahtotiedotMEMO->setLineWrapMode(QPlainTextEdit::NoWrap);
    (new QVBoxLayout(LahtotiedotTAB))->addWidget(LahtotiedotMEMO);
    PageControl1->addTab(LahtotiedotTAB, QString());
    const int page = c_.Kind() - 1;
    if (page >= 0 && page < 4) {
        PageControl1->setTabText(page, qs(c_.pageCaption));
        BuildPage(TabSheets[static_cast<std::size_t>(page)]);
        PageControl1->setCurrentIndex(page);
    }
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, i == page);

    // The structure picture and the help text.
    Panel5 = new QWidget(this);
    Panel5->setObjectName("Panel5");
    Panel5->setFixedWidth(300);
    RakenneKuva = new QLabel(Panel5);
    RakenneKuva->setObjectName("RakenneKuva");
    RakenneKuva->setAlignment(Qt::AlignCenter);
    RakenneKuva->setMinimumHeight(PictureHeight);
    PikarakenneOhje = new QPlainTextEdit(Panel5);
    PikarakenneOhje->setObjectName("PikarakenneOhje");
    PikarakenneOhje->setReadOnly(true);
    auto* right = new QVBoxLayout(Panel5);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(RakenneKuva);
    right->addWidget(PikarakenneOhje, 1);

    // The member name.
    auto* panel4 = new QWidget(this);
    panel4->setObjectName("Panel4");
    Label20 = new QLabel(qs(c_.nameLabel), panel4);
    PalkinNimiE = new QLineEdit(panel4);
    PalkinNimiE->setObjectName("PalkinNimiE");
    Label21 = new QLabel(qs(c_.otherLabel), panel4);
    OtherInfoE = new QLineEdit(panel4);
    Label21->hide();
    OtherInfoE->hide();
    ProjektiTiedotBTN = new QPushButton(qs(c_.projectButtonText), panel4);
    ProjektiTiedotBTN->setAutoDefault(false);
    auto* names = new QHBoxLayout(panel4);
    names->setContentsMargins(0, 0, 0, 0);
    names->addWidget(Label20);
    names->addWidget(PalkinNimiE, 1);
    names->addWidget(ProjektiTiedotBTN);

    OKbutton = new QPushButton(qs(c_.okText), this);
    CANCELbutton = new QPushButton(qs(c_.cancelText), this);
    HELPbutton = new QPushButton(qs(c_.helpText), this);
    for (QPushButton* b : {OKbutton, CANCELbutton, HELPbutton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    buttons->addWidget(CANCELbutton);
    buttons->addWidget(HELPbutton);

    auto* top = new QHBoxLayout;
    top->addWidget(PageControl1, 1);
    top->addWidget(Panel5);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(panel4);
    layout->addLayout(buttons);
    setFixedSize(1000, 620);

    c_.showProjectInformation = [this] {
        TProjektiTiedotFRMView information(this, project_, services_ ? services_->dialogs : nullptr);
        information.exec();
    };
    c_.onTableRefresh = [this] {
        ShowTable();
        ShowBuffer();
    };
    connect(OKbutton, &QPushButton::clicked, this, [this] {
        ReadControls();
        if (c_.OKbuttonClick())
            done(QDialog::Accepted);
    });
    connect(CANCELbutton, &QPushButton::clicked, this, &TPikarakenneFRMView::reject);
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
    connect(ProjektiTiedotBTN, &QPushButton::clicked, this, [this] {
        ReadControls();
        c_.ProjektiTiedotBTNClick();
        PalkinNimiE->setText(qs(c_.memberName));
    });
    ShowControls();
    if (SupportsCombo && c_.Mode() == 1)
        SupportsCombo->setFocus();
    else if (Table)
        Table->setFocus();
}

void TPikarakenneFRMView::BuildPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    if (c_.Kind() == 4) {
        layout->addStretch();
        return;
    }
    auto* count = new QHBoxLayout;
    SupportsLabel = new QLabel(qs(c_.supportsLabel), page);
    SupportsCombo = new QComboBox(page);
    SupportsCombo->setObjectName(QString("W%1_supports_cb").arg(c_.Kind()));
    count->addWidget(SupportsLabel);
    count->addWidget(SupportsCombo);
    count->addStretch();
    layout->addLayout(count);

    GroupBox = new QGroupBox(qs(c_.groupCaption), page);
    auto* grid = new QGridLayout(GroupBox);
    for (int i = 0; i < TPikarakenneFRM::LengthFields; ++i) {
        auto k = static_cast<std::size_t>(i);
        LLabels[k] = new QLabel(GroupBox);
        LCombos[k] = new QComboBox(GroupBox);
        LCombos[k]->setObjectName(QString("W%1_L%2_cb").arg(c_.Kind()).arg(i + 1));
        platform::SetTypedEditable(LCombos[k]);
        LCombos[k]->setFixedWidth(82);
        grid->addWidget(LLabels[k], 0, i);
        grid->addWidget(LCombos[k], 1, i);
        connect(LCombos[k], &QComboBox::editTextChanged, this, [this, k](const QString& text) {
            c_.L[k].text = ss(text);
            ShowPicture();
        });
    }
    if (c_.Kind() != 3) {
        for (int j = 0; j < TPikarakenneFRM::SupportFields; ++j) {
            auto k = static_cast<std::size_t>(j);
            SLabels[k] = new QLabel(GroupBox);
            SCombos[k] = new QComboBox(GroupBox);
            SCombos[k]->setObjectName(QString("W%1_S%2_cb").arg(c_.Kind()).arg(j + 1));
            platform::SetTypedEditable(SCombos[k]);
            SCombos[k]->setFixedWidth(82);
            grid->addWidget(SLabels[k], 2, j);
            grid->addWidget(SCombos[k], 3, j);
        }
    }
    grid->setColumnStretch(TPikarakenneFRM::LengthFields, 1);
    layout->addWidget(GroupBox);

    Table = new windowsview::ValueListEditor(page);
    Table->setObjectName(QString("W%1_table").arg(c_.Kind()));
    Table->SetEnterAdvances(c_.enterAdvances == 1);
    layout->addWidget(Table, 1);

    connect(SupportsCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        ReadControls();
        c_.SupportsChange(index);
        ShowControls();
    });
    Table->onStringsChange = [this] {
        c_.table = Table->Rows();
        c_.TableStringsChange();
        for (std::size_t r = 0; r < c_.table.size() && r < Table->Rows().size(); ++r)
            if (c_.table[r].value != Table->Rows()[r].value)
                Table->SetValue(static_cast<int>(r), c_.table[r].value);
        Table->ApplyHidden(c_.table);
        ShowPicture();
    };
    Table->onEllipsis = [this](int row) {
        ReadControls();
        c_.TableEditButtonClick(row);
        ShowBuffer();
    };
}

void TPikarakenneFRMView::ShowBuffer()
{
    QStringList lines;
    for (const auto& line : c_.exchangeBuffer)
        lines << qs(line);
    LahtotiedotMEMO->setPlainText(lines.join('\n'));
}

void TPikarakenneFRMView::ShowTable()
{
    if (!Table)
        return;
    const QSignalBlocker block(Table);
    Table->SetRows(c_.table);
    Table->resizeColumnToContents(0);
}

void TPikarakenneFRMView::ShowControls()
{
    if (SupportsCombo) {
        const QSignalBlocker block(SupportsCombo);
        SupportsCombo->clear();
        for (const auto& item : c_.supportsItems)
            SupportsCombo->addItem(qs(item));
        SupportsCombo->setCurrentIndex(c_.supportsSelected);
        SupportsCombo->setEnabled(c_.supportsEnabled);
    }
    for (std::size_t i = 0; i < LCombos.size(); ++i) {
        if (!LCombos[i])
            continue;
        const auto& f = c_.L[i];
        LLabels[i]->setText(qs(f.label));
        Fill(LCombos[i], f.items, f.text);
        LCombos[i]->setEnabled(f.enabled);
        LLabels[i]->setVisible(f.visible);
        LCombos[i]->setVisible(f.visible);
    }
    for (std::size_t j = 0; j < SCombos.size(); ++j) {
        if (!SCombos[j])
            continue;
        const auto& f = c_.S[j];
        SLabels[j]->setText(qs(f.label));
        Fill(SCombos[j], f.items, f.text);
        SCombos[j]->setEnabled(f.enabled);
        SLabels[j]->setVisible(f.visible);
        SCombos[j]->setVisible(f.visible);
    }
    ShowTable();
    {
        const QSignalBlocker block(PalkinNimiE);
        PalkinNimiE->setText(qs(c_.memberName));
    }
    PikarakenneOhje->clear();
    for (const auto& line : c_.helpLines)
        PikarakenneOhje->appendPlainText(qs(line));
    PikarakenneOhje->setVisible(c_.helpShown);
    ShowPicture();
}

void TPikarakenneFRMView::ShowPicture()
{
    if (!c_.pictureFile.empty()) {
        QPixmap picture(qs(c_.pictureFile));
        if (!picture.isNull()) {
            // Stretched only when wider than the panel.
            if (picture.width() > Panel5->width())
                picture = picture.scaledToWidth(Panel5->width(), Qt::SmoothTransformation);
            RakenneKuva->setPixmap(picture);
            return;
        }
    }
    // No picture file ships: the schematic of what the page shows now.
    const windows::StructureSketch sketch = windows::SketchOfWizard(c_);
    const int width = Panel5->width(), height = PictureHeight;
    RakenneKuva->setPixmap(QPixmap::fromImage(platform::RenderPicture(
        width, height, [&](Canvas& canvas) { windows::DrawStructureSketch(canvas, sketch, width, height); })));
}

void TPikarakenneFRMView::ReadControls()
{
    if (SupportsCombo)
        c_.supportsSelected = SupportsCombo->currentIndex();
    for (std::size_t i = 0; i < LCombos.size(); ++i)
        if (LCombos[i])
            c_.L[i].text = ss(LCombos[i]->currentText());
    for (std::size_t j = 0; j < SCombos.size(); ++j)
        if (SCombos[j])
            c_.S[j].text = ss(SCombos[j]->currentText());
    if (Table)
        c_.table = Table->Rows();
    c_.memberName = ss(PalkinNimiE->text());
}

void TPikarakenneFRMView::reject()
{
    // Cancel, Esc and the close box: refused while the solver is called.
    if (!c_.CANCELbuttonClick())
        return;
    done(QDialog::Rejected);
}

void TPikarakenneFRMView::done(int r)
{
    c_.FormClose();
    QDialog::done(r);
}

void TPikarakenneFRMView::closeEvent(QCloseEvent* event)
{
    if (!c_.FormCloseQuery()) {
        event->ignore();
        return;
    }
    c_.CANCELbuttonClick();
    QDialog::closeEvent(event);
}

void TPikarakenneFRMView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && c_.enterAdvances == 1 && c_.Kind() >= 1 && c_.Kind() <= 3) {
        if (Table && focusWidget() != Table && !Table->isAncestorOf(focusWidget())) {
            focusNextChild();
            if (focusWidget() == Table)
                Table->setCurrentCell(0, 1);
            return;
        }
    }
    if (enter)
        return;  // Enter never presses a button of the wizard
    QDialog::keyPressEvent(event);
}

int RunQuickStructureWizard(QWidget* owner, QELPUU_data& project, int kind, int loadSet)
{
    int result = 0;
    TPikarakenneFRMView window(owner, project, kind, result, loadSet);
    window.exec();
    return result;
}
