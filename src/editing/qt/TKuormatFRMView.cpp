#include "TKuormatFRMView.h"

#include "QtPlatform.h"
#include "ViewText.h"
#include "ComboBoxes.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

using editingview::qs;
using editingview::ss;

namespace {

using Row = editingview::FieldRow;

const std::vector<std::vector<Row>>& TabRows()
{
    static const std::vector<std::vector<Row>> rows = {
        {{"Label1", "Edit1"}, {"Label6", "ComboBox1"}, {"Label2", "ComboBox2"}, {"Label3", "ComboBox3"},
         {"Label4", "ComboBox4"}, {"Label5", "ComboBox5"}, {nullptr, "KopioiPisteKuormatCheck"},
         {nullptr, "ComboBox6"}},
        {{"Label11", "Edit11"}, {"Label12", "ComboBox12"}, {"Label13", "ComboBox13"}, {"Label14", "ComboBox14"},
         {"Label15", "ComboBox15"}, {"Label16", "ComboBox16"}, {"Label17", "ComboBox17"}, {"Label18", "ComboBox18"}},
        {{"Label21", "Edit21"}, {"Label22", "ComboBox22"}, {"Label23", "ComboBox23"}, {"Label24", "ComboBox24"},
         {"Label25", "ComboBox25"}, {"Label26", "ComboBox26"}, {"Label27", "ComboBox27"}, {"Label28", "ComboBox28"}},
    };
    return rows;
}

bool IsDropDown(const std::string& name)
{
    for (const char* n : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox12", "ComboBox13", "ComboBox14",
                          "ComboBox22", "ComboBox23", "ComboBox24", "ComboBox91"})
        if (name == n)
            return true;
    return false;
}

void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0.0)
        return;
    const QPointF u(d.x() / len, d.y() / len), n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - 12.0 * u + 6.0 * n);
    head.lineTo(to - 12.0 * u - 6.0 * n);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

} // namespace

QImage LoadHelpPicture(int number, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool spread = number >= 21;
    const int a = spread ? number - 21 : number;  // 0..13
    const double x0 = width * 0.15, x1 = width * 0.85, y = height * 0.62;
    // The member on two supports.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(x0, y, x1 - x0, 14));
    for (double x : {x0, x1}) {
        QPolygonF support;
        support << QPointF(x, y + 14) << QPointF(x - 9, y + 30) << QPointF(x + 9, y + 30);
        p.drawPolygon(support);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 220), 2));
    const bool moment = a >= 3 && a <= 5 ? true : a >= 9 && a <= 11;
    const int axis = a == 12 ? 0 : a == 13 ? 1 : a % 3;  // 0 X, 1 Y, 2 Z
    const bool local = (a >= 6 && a <= 11);
    const double cx = (x0 + x1) / 2.0;
    auto one = [&](double x) {
        if (moment) {
            p.drawArc(QRectF(x - 22, y - 40, 44, 44), 30 * 16, 240 * 16);
            Arrow(p, QPointF(x - 19, y - 7), QPointF(x - 12, y + 2));
        } else if (axis == 0) {
            Arrow(p, QPointF(x - 50, y - 12), QPointF(x - 4, y - 12));
        } else if (axis == 1) {
            Arrow(p, QPointF(x, y - 60), QPointF(x, y - 3));
        } else {
            p.drawEllipse(QPointF(x, y - 20), 8, 8);
            p.drawPoint(QPointF(x, y - 20));
        }
    };
    if (spread) {
        for (int k = 0; k <= 6; ++k)
            one(x0 + (x1 - x0) * k / 6.0);
        if (!moment && axis == 1)
            p.drawLine(QPointF(x0, y - 60), QPointF(x1, y - 60));
    } else {
        one(cx);
    }
    // Local axes: the member's own x axis marked along it.
    if (local) {
        p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        p.drawLine(QPointF(x0 - 20, y + 7), QPointF(x1 + 30, y + 7));
    }
    return image;
}

TKuormatFRMView::TKuormatFRMView(QWidget* owner, int loadCase, int row, int kind, QELPUU_data& project,
                                 platform::Dialogs* dialogs)
    : QDialog(owner), c_(project, loadCase, row, kind, dialogs)
{
    setObjectName("TKuormatFRM");
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Build();
    c_.FormShow();
    Refresh();
    if (QWidget* focus = Control(c_.focusControl))
        focus->setFocus();
}

QWidget* TKuormatFRMView::Control(const std::string& name) const
{
    const auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

void TKuormatFRMView::Build()
{
    const auto checkBox = [](const std::string& n) { return n == "KopioiPisteKuormatCheck"; };
    auto make = [this, checkBox](const std::string& name, QWidget* parent) {
        return editingview::MakeNamedControl(name, parent, widgets_, checkBox, IsDropDown);
    };
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    editingview::AddFieldTabs(PageControl1, TabRows(), widgets_, make);
    auto* right = new QWidget(this);
    right->setAutoFillBackground(true);
    QPalette white = right->palette();
    white.setColor(QPalette::Window, Qt::white);
    right->setPalette(white);
    auto* panel = new QWidget(right);
    panel->setObjectName("Panel91");
    widgets_["Panel91"] = panel;
    auto* chooser = new QVBoxLayout(panel);
    chooser->setContentsMargins(0, 0, 0, 0);
    chooser->addWidget(make("Label91", panel));
    chooser->addWidget(make("ComboBox91", panel));
    KuormaKuva = new QLabel(right);
    KuormaKuva->setObjectName("KuormaKuva");
    KuormaKuva->setAlignment(Qt::AlignCenter);
    KuormaKuva->setFixedSize(360, 360);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(panel);
    rightLayout->addWidget(KuormaKuva, 1, Qt::AlignCenter);

    OKbutton = new QPushButton(this);
    CANCELbutton = new QPushButton(this);
    HELPbutton = new QPushButton(this);
    OKbutton->setObjectName("OKbutton");
    CANCELbutton->setObjectName("CANCELbutton");
    HELPbutton->setObjectName("HELPbutton");
    for (QPushButton* b : {OKbutton, CANCELbutton, HELPbutton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    buttons->addWidget(CANCELbutton);
    buttons->addWidget(HELPbutton);
    auto* top = new QHBoxLayout;
    top->addWidget(PageControl1, 1);
    top->addWidget(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(776, 474);

    const std::pair<const char*, void (TKuormatFRM::*)()> handlers[] = {
        {"ComboBox1", &TKuormatFRM::ComboBox1Change},   {"ComboBox3", &TKuormatFRM::ComboBox3Change},
        {"ComboBox13", &TKuormatFRM::ComboBox13Change}, {"ComboBox23", &TKuormatFRM::ComboBox23Change},
        {"ComboBox14", &TKuormatFRM::ComboBox14Change}, {"ComboBox24", &TKuormatFRM::ComboBox24Change},
        {"ComboBox91", &TKuormatFRM::ComboBox91Change},
    };
    for (const auto& [name, handler] : handlers) {
        auto* box = static_cast<QComboBox*>(Control(name));
        connect(box, &QComboBox::currentIndexChanged, this, [this, h = handler] { Changed(h); });
    }
    connect(static_cast<QComboBox*>(Control("ComboBox17")), &QComboBox::editTextChanged, this,
            [this] { Changed(&TKuormatFRM::ComboBox17Change); });
    connect(static_cast<QComboBox*>(Control("ComboBox27")), &QComboBox::editTextChanged, this,
            [this] { Changed(&TKuormatFRM::ComboBox27Change); });
    connect(static_cast<QCheckBox*>(Control("KopioiPisteKuormatCheck")), &QCheckBox::toggled, this,
            [this] { Changed(&TKuormatFRM::KopioiPisteKuormatCheckClick); });
    connect(OKbutton, &QPushButton::clicked, this, [this] {
        Gather();
        const bool closes = c_.OKbuttonClick();
        Refresh();
        if (closes)
            accept();
    });
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
    installEventFilter(this);
}

void TKuormatFRMView::Changed(void (TKuormatFRM::*handler)())
{
    Gather();
    (c_.*handler)();
    Refresh();
}

void TKuormatFRMView::Gather()
{
    editingview::GatherControls(widgets_, [this](const std::string& name) -> StructureDialog::Control& {
        return c_.c(name);
    });
}

void TKuormatFRMView::Refresh()
{
    setWindowTitle(qs(c_.caption));
    OKbutton->setText(qs(c_.okText));
    CANCELbutton->setText(qs(c_.cancelText));
    HELPbutton->setText(qs(c_.helpText));
    editingview::ShowControls(widgets_, [this](const std::string& name) -> StructureDialog::Control& {
        return c_.c(name);
    });
    for (int t = 0; t < PageControl1->count(); ++t) {
        const std::string name = "TabSheet" + std::to_string(t + 1);
        PageControl1->setTabText(t, qs(c_.c(name).text));
        PageControl1->setTabVisible(t, c_.c(name).visible);
    }
    PageControl1->setCurrentIndex(c_.activePage);
    ShowPicture();
}

void TKuormatFRMView::ShowPicture()
{
    if (!c_.pictureFile.empty()) {
        QPixmap picture;
        if (picture.load(qs(c_.pictureFile))) {
            if (picture.width() > KuormaKuva->width())
                picture = picture.scaled(KuormaKuva->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            KuormaKuva->setPixmap(picture);
            return;
        }
    }
    KuormaKuva->setPixmap(QPixmap::fromImage(LoadHelpPicture(c_.pictureNumber, 360, 360)));
}

bool TKuormatFRMView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && c_.enterMovesFocus == 1) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#include <QToolButton>

namespace {

// The chooser's button pictures: the load's symbol on a short member.
QIcon KindIcon(int kind)
{
    QImage image(46, 27, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4, 19, 38, 4));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 220), 1.5));
    if (kind == 1) {
        Arrow(p, QPointF(23, 2), QPointF(23, 18));
    } else if (kind == 4) {
        p.drawArc(QRectF(15, 3, 16, 16), 30 * 16, 240 * 16);
        Arrow(p, QPointF(16, 15), QPointF(19, 18));
    } else {
        const double top = kind == 2 ? 8.0 : 4.0;
        p.drawLine(QPointF(5, top), QPointF(41, top));
        for (double x : {6.0, 17.0, 29.0, 40.0})
            Arrow(p, QPointF(x, top), QPointF(x, 18));
        if (kind == 3)
            p.drawLine(QPointF(5, top + 3), QPointF(41, top + 3));
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

TKuormaLisaaFRMView::TKuormaLisaaFRMView(QWidget* owner, int& chosenLoadCase, int& chosenKind, QELPUU_data& project)
    : QDialog(owner), c_(project, chosenLoadCase, chosenKind)
{
    setObjectName("TKuormaLisaaFRM");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    c_.FormShow();
    setWindowTitle(qs(c_.caption));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setGeometry(2, 3, 207, 21);
    for (const std::string& name : c_.caseNames)
        ComboBox1->addItem(qs(name));
    ComboBox1->setCurrentIndex(c_.caseIndex);
    // The box is as wide as its longest case name, so that no name is cut.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int boxWidth = std::max(207, ComboBox1->sizeHint().width());
    ComboBox1->setGeometry(2, 3, boxWidth, 21);
    const struct {
        QToolButton** button;
        const char* name;
        int kind, left;
        void (TKuormaLisaaFRM::*click)();
    } buttons[] = {
        {&SBpistekuormatONOFF, "SBpistekuormatONOFF", 1, 2, &TKuormaLisaaFRM::SBpistekuormatONOFFClick},
        {&SBmomenttikuormatONOFF, "SBmomenttikuormatONOFF", 4, 54, &TKuormaLisaaFRM::SBmomenttikuormatONOFFClick},
        {&SBviivakuormatONOFF, "SBviivakuormatONOFF", 2, 106, &TKuormaLisaaFRM::SBviivakuormatONOFFClick},
        {&SBpintakuormatONOFF, "SBpintakuormatONOFF", 3, 158, &TKuormaLisaaFRM::SBpintakuormatONOFFClick},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(b.name);
        button->setGeometry(b.left, 26, 50, 31);
        button->setIcon(KindIcon(b.kind));
        button->setIconSize(QSize(46, 27));
        *b.button = button;
        connect(button, &QToolButton::clicked, this, [this, click = b.click] {
            c_.caseIndex = ComboBox1->currentIndex();
            (c_.*click)();
            accept();
        });
    }
    setFixedSize(boxWidth + 5, 61);
}
