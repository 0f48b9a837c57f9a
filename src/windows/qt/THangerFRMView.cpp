#include "THangerFRMView.h"

#include "WindowWidgets.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using windowsview::qs;

THangerFRMView::THangerFRMView(QWidget* owner, QELPUU_data& project, int index, platform::Dialogs* dialogs)
    : QDialog(owner), c_(project, index, dialogs)
{
    setObjectName("THangerFRM");
    setModal(true);
    c_.FormShow();
    Label1 = new QLabel(this);
    DatabaseBTN = new QPushButton(this);
    Filtter1CB = new QComboBox(this);
    Filtter2CB = new QComboBox(this);
    HangerListBox = new windowsview::CheckList(this);
    RuksiOhjeMemo = new QLabel(this);
    RuksiOhjeMemo->setWordWrap(true);
    Pages = new QTabWidget(this);
    KuvaPanel = new QWidget;
    KuvaImage = new QLabel(KuvaPanel);
    KuvaImage->setScaledContents(true);
    for (QWidget* w : {KuvaPanel, static_cast<QWidget*>(KuvaImage)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    Properties = new windowsview::ValueListEditor;
    Pages->addTab(KuvaPanel, QString());
    Pages->addTab(Properties, QString());
    OKbutton = new QPushButton(this);
    InfoPdfBTN = new QPushButton(this);
    HELPbutton = new QPushButton(this);
    LisaaNappi = new QPushButton(this);
    PoistaNappi = new QPushButton(this);
    MuutaNappi = new QPushButton(this);

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(DatabaseBTN);
    left->addWidget(Filtter1CB);
    left->addWidget(Filtter2CB);
    left->addWidget(HangerListBox, 1);
    left->addWidget(RuksiOhjeMemo);
    auto* edit = new QHBoxLayout;
    edit->addWidget(LisaaNappi);
    edit->addWidget(MuutaNappi);
    edit->addWidget(PoistaNappi);
    edit->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(Pages, 1);
    right->addLayout(edit);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(InfoPdfBTN);
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    buttons->addWidget(HELPbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    windowsview::NameControls({
        {DatabaseBTN, "DatabaseBTN"},
        {OKbutton, "OKbutton"},
        {InfoPdfBTN, "InfoPdfBTN"},
        {HELPbutton, "HELPbutton"},
        {LisaaNappi, "LisaaNappi"},
        {PoistaNappi, "PoistaNappi"},
        {MuutaNappi, "MuutaNappi"},
        {Filtter1CB, "Filtter1CB"},
        {Filtter2CB, "Filtter2CB"},
        {HangerListBox, "HangerListBox"},
        {Properties, "Properties"},
        {Pages, "Pages"},
        {KuvaPanel, "KuvaPanel"},
        {KuvaImage, "KuvaImage"},
        {RuksiOhjeMemo, "RuksiOhjeMemo"}});
    resize(860, 560);

    setWindowTitle(qs(c_.caption));
    Label1->setText(qs(c_.label1));
    OKbutton->setText(qs(c_.okText));
    InfoPdfBTN->setText(qs(c_.infoText));
    HELPbutton->setText(qs(c_.helpText));
    LisaaNappi->setText(qs(c_.addText));
    PoistaNappi->setText(qs(c_.deleteText));
    MuutaNappi->setText(qs(c_.changeText));
    Pages->setTabText(0, qs(c_.pictureTab));
    Pages->setTabText(1, qs(c_.propertiesTab));
    for (const auto& t : c_.filter1Items)
        Filtter1CB->addItem(qs(t));
    for (const auto& t : c_.filter2Items)
        Filtter2CB->addItem(qs(t));
    QStringList hint;
    for (const auto& line : c_.hintLines)
        hint << qs(line);
    RuksiOhjeMemo->setText(hint.join("\n"));
    RuksiOhjeMemo->setVisible(!c_.hintLines.empty());
    const bool library = c_.LibraryMode();
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(DatabaseBTN),
                       static_cast<QWidget*>(Filtter1CB), static_cast<QWidget*>(Filtter2CB),
                       static_cast<QWidget*>(LisaaNappi), static_cast<QWidget*>(PoistaNappi)})
        w->setVisible(library);
    Pages->setCurrentIndex(1);

    connect(Filtter1CB, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) { c_.Filtter1CBChange(i); Sync(); }
    });
    connect(Filtter2CB, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) { c_.Filtter2CBChange(i); Sync(); }
    });
    HangerListBox->onCheck = [this](int row, bool checked) { c_.HangerListBoxClickCheck(row, checked); };
    HangerListBox->onSelect = [this](int row) {
        if (!syncing_) { c_.HangerListBoxClick(row); Sync(); }
    };
    connect(LisaaNappi, &QPushButton::clicked, this, [this] { TakeEditor(); c_.LisaaNappiClick(); Sync(); });
    connect(MuutaNappi, &QPushButton::clicked, this, [this] { TakeEditor(); c_.MuutaNappiClick(); Sync(); });
    connect(PoistaNappi, &QPushButton::clicked, this, [this] { c_.PoistaNappiClick(); Sync(); });
    connect(DatabaseBTN, &QPushButton::clicked, this, [this] { c_.DatabaseBTNClick(); Sync(); });
    connect(InfoPdfBTN, &QPushButton::clicked, this, [this] { c_.InfoPdfBTNClick(); });
    connect(OKbutton, &QPushButton::clicked, this, &QDialog::accept);
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
    connect(Pages, &QTabWidget::currentChanged, this, [this](int i) { c_.pictureActive = i == 0; });
    Sync();
}

void THangerFRMView::TakeEditor()
{
    c_.properties = Properties->Rows();
}

void THangerFRMView::Sync()
{
    syncing_ = true;
    DatabaseBTN->setText(qs(c_.databaseText));
    Pages->setVisible(c_.pagesVisible);
    Filtter1CB->setCurrentIndex(c_.filter1);
    Filtter2CB->setCurrentIndex(c_.filter2);
    std::vector<std::string> names;
    std::vector<bool> checked;
    for (const auto& item : c_.items) {
        names.push_back(item.name);
        checked.push_back(item.checked);
    }
    HangerListBox->SetItems(names, checked);
    if (c_.selectedPosition >= 0)
        HangerListBox->setCurrentRow(c_.selectedPosition);
    Properties->SetRows(c_.properties);
    Properties->resizeColumnsToContents();
    LisaaNappi->setEnabled(c_.addEnabled);
    MuutaNappi->setEnabled(c_.changeEnabled);
    PoistaNappi->setEnabled(c_.deleteEnabled);
    InfoPdfBTN->setVisible(c_.infoVisible);
    Pages->setTabVisible(0, c_.pictureTabVisible);
    if (c_.pictureTabVisible) {
        const QPixmap picture(qs(c_.picturePath));
        KuvaImage->setPixmap(picture);
        c_.PlacePicture(KuvaPanel->width(), KuvaPanel->height(), picture.width(), picture.height());
        ApplyPictureGeometry();
    }
    syncing_ = false;
}

void THangerFRMView::ApplyPictureGeometry()
{
    KuvaImage->setGeometry(static_cast<int>(c_.picLeft), static_cast<int>(c_.picTop), static_cast<int>(c_.picWidth),
                           static_cast<int>(c_.picHeight));
}

void THangerFRMView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0 || !c_.pictureTabVisible || !c_.pictureActive) {
        QDialog::wheelEvent(event);
        return;
    }
    c_.ZoomPicture(delta < 0 ? 0.9 : 1.1);
    ApplyPictureGeometry();
    event->accept();
}

bool THangerFRMView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != KuvaPanel && watched != KuvaImage)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        c_.MouseDown();
        KuvaPanel->setCursor(Qt::ClosedHandCursor);
        KuvaImage->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseButtonRelease:
        c_.MouseUp();
        KuvaPanel->unsetCursor();
        KuvaImage->unsetCursor();
        return true;
    case QEvent::MouseMove: {
        // Positions in panel coordinates: the picture's own are moved by
        // its place on the panel.
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        const double x = watched == KuvaImage ? at.x() + c_.picLeft : at.x();
        const double y = watched == KuvaImage ? at.y() + c_.picTop : at.y();
        c_.MouseMove(x, y);
        if (c_.dragging)
            ApplyPictureGeometry();
        return true;
    }
    case QEvent::Wheel:
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void THangerFRMView::done(int result)
{
    if (!c_.FormCloseQuery())
        return;
    QDialog::done(result);
}
