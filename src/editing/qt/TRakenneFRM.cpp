#include "TRakenneFRM.h"

#include "QtPlatform.h"
#include "MemberFigure.h"
#include "QELPUU_data.h"
#include "QtCanvas.h"
#include "ViewText.h"
#include "ComboBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using editingview::qs;
using editingview::ss;

namespace {

// The rows of each tab: a label (or none) and its field.
using Row = editingview::FieldRow;

const std::vector<std::vector<Row>>& TabRows()
{
    static const std::vector<std::vector<Row>> rows = {
        {{"Label1", "Edit1"}, {"Label2", "ComboBox2"}, {"Label3", "ComboBox3"}, {"Label5", "ComboBox5"},
         {nullptr, "CheckBox1"}, {"Label4", "ComboBox4"}},
        {{"Label11", "Edit11"}, {"Label12", "ComboBox12"}, {"Label13", "ComboBox13"}, {"Label14", "ComboBox14"},
         {"Label15", "ComboBox15"}, {"Label16", "ComboBox16"}},
        {{"Label21", "Edit21"}, {"Label23", "ComboBox23"}, {"Label22", "ComboBox22"}, {nullptr, "KopioiCheck"},
         {nullptr, "ComboBox24"}},
        {{"Label31", "Edit31"}, {"Label32", "ComboBox32"}, {"Label33", "ComboBox33"}, {"Label34", "ComboBox34"},
         {"Label35", "ComboBox35"}, {"Label36", "ComboBox36"}},
        {{"Label41", "Edit41"}, {"Label42", "ComboBox42"}, {"Label43", "ComboBox43"}, {"Label44", "ComboBox44"},
         {"Label45", "ComboBox45"}, {"Label46", "ComboBox46"}},
        {{"Label51", "Edit51"}, {"Label52", "ComboBox52"}},
        {{"Label61", "Edit61"}, {"Label62", "ComboBox62"}, {"Label63", "ComboBox63"}, {"Label69", "ComboBox69"},
         {"Label64", "ComboBox64"}, {"Label65", "ComboBox65"}, {"Label66", "ComboBox66"}, {"Label67", "ComboBox67"},
         {"Label68", "ComboBox68"}},
    };
    return rows;
}

// Drop-down lists; every other combo box is editable.
bool IsDropDown(const std::string& name)
{
    for (const char* n : {"ComboBox12", "ComboBox15", "ComboBox23", "ComboBox32", "ComboBox42", "ComboBox62",
                          "ComboBox69", "ComboBox91"})
        if (name == n)
            return true;
    return false;
}

// The item's name in bold along the foot of a help picture.
void WriteHeading(QImage& image, const std::string& title)
{
    QPainter painter(&image);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(8, image.height() - 30, image.width() - 16, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     qs(title));
}

// The built-in help picture: the project's member as the model page draws
// it, headed by the item's name.
QImage BuiltInPicture(QELPUU_data& project, const std::string& title, int width, int height)
{
    FigureView view;
    view.width = width;
    view.height = height;
    QImage image = platform::RenderPicture(width, height, [&project, &view](Canvas& canvas) {
        DrawSupportPageFigure(&canvas, &project, view);
    });
    WriteHeading(image, title);
    return image;
}

// The hole or notch being entered on the member part around it, headed like
// the built-in picture.
QImage CutPicture(QELPUU_data& project, const CutPreview& cut, const std::string& title, int width, int height,
                  PlacedLabels& labels)
{
    labels = PlacedLabels{};
    QImage image = platform::RenderPicture(width, height, [&](Canvas& canvas) {
        DrawCutPreview(&canvas, &project, cut, width, height - 30, &labels);
    });
    WriteHeading(image, title);
    return image;
}

} // namespace

TRakenneFRM::TRakenneFRM(QWidget* owner, int row, int mode, QELPUU_data& project, platform::Dialogs* dialogs)
    : QDialog(owner), project_(project), c_(project, row, mode, dialogs)
{
    setObjectName("TRakenneFRM");
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Build();
    c_.FormShow();
    Refresh();
    if (QWidget* focus = Control(c_.focusControl))
        focus->setFocus();
}

QWidget* TRakenneFRM::Control(const std::string& name) const
{
    const auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

void TRakenneFRM::Build()
{
    const auto checkBox = [](const std::string& n) { return n == "CheckBox1" || n == "KopioiCheck"; };
    auto make = [this, checkBox](const std::string& name, QWidget* parent) {
        return editingview::MakeNamedControl(name, parent, widgets_, checkBox, IsDropDown);
    };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    editingview::AddFieldTabs(PageControl1, TabRows(), widgets_, make);
    auto* cards = new QWidget(PageControl1);
    cards->setObjectName("TabSheet8");
    widgets_["TabSheet8"] = cards;
    auto* cardLayout = new QVBoxLayout(cards);
    auto* button1 = new QPushButton(cards);
    button1->setObjectName("Button1");
    widgets_["Button1"] = button1;
    RichEdit1_ = new QPlainTextEdit(cards);
    RichEdit1_->setObjectName("RichEdit1");
    RichEdit1_->setReadOnly(true);
    cardLayout->addWidget(button1);
    cardLayout->addWidget(RichEdit1_);
    PageControl1->addTab(cards, QString());

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(white);
    Panel5 = new QWidget(Panel2);
    Panel5->setObjectName("Panel5");
    widgets_["Panel5"] = Panel5;
    auto* chooser = new QHBoxLayout(Panel5);
    chooser->setContentsMargins(0, 0, 0, 0);
    chooser->addWidget(make("Label91", Panel5));
    chooser->addWidget(make("ComboBox91", Panel5), 1);
    RakenneKuva = new QLabel(Panel2);
    RakenneKuva->setObjectName("RakenneKuva");
    RakenneKuva->setAlignment(Qt::AlignCenter);
    RakenneKuva->setMinimumSize(300, 260);
    RakenneKuva->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* right = new QVBoxLayout(Panel2);
    right->addWidget(Panel5);
    right->addWidget(RakenneKuva, 1);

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
    top->addWidget(Panel2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(820, 440);

    // Every change of a list runs its handler with the entries gathered.
    const std::pair<const char*, void (StructureDialog::*)()> handlers[] = {
        {"ComboBox12", &StructureDialog::ComboBox12Change}, {"ComboBox23", &StructureDialog::ComboBox23Change},
        {"ComboBox32", &StructureDialog::ComboBox32Change}, {"ComboBox42", &StructureDialog::ComboBox42Change},
        {"ComboBox62", &StructureDialog::ComboBox62Change}, {"ComboBox69", &StructureDialog::ComboBox62Change},
        {"ComboBox91", &StructureDialog::ComboBox91Change},
    };
    for (const auto& [name, handler] : handlers) {
        auto* box = static_cast<QComboBox*>(Control(name));
        connect(box, &QComboBox::currentIndexChanged, this, [this, h = handler] { Changed(h); });
    }
    // The hole and notch pictures follow the fields as they are typed.
    for (const char* name : {"ComboBox33", "ComboBox34", "ComboBox35", "ComboBox36", "ComboBox43", "ComboBox44",
                             "ComboBox45", "ComboBox46"}) {
        auto* box = static_cast<QComboBox*>(Control(name));
        connect(box, &QComboBox::editTextChanged, this, [this] {
            Gather();
            ShowPicture();
        });
    }
    connect(static_cast<QCheckBox*>(Control("CheckBox1")), &QCheckBox::toggled, this,
            [this] { Changed(&StructureDialog::CheckBox1Click); });
    connect(static_cast<QCheckBox*>(Control("KopioiCheck")), &QCheckBox::toggled, this,
            [this] { Changed(&StructureDialog::KopioiCheckClick); });
    connect(button1, &QPushButton::clicked, this, [this] {
        c_.Button1Click();
        QStringList lines;
        for (const auto& line : c_.cardParameterLines)
            lines << qs(line);
        RichEdit1_->setPlainText(lines.join('\n'));
    });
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
    // The picture is drawn for the size the layout gives it.
    RakenneKuva->installEventFilter(this);
}

void TRakenneFRM::Changed(void (StructureDialog::*handler)())
{
    Gather();
    (c_.*handler)();
    Refresh();
}

void TRakenneFRM::Gather()
{
    editingview::GatherControls(widgets_, [this](const std::string& name) -> StructureDialog::Control& {
        return c_.c(name);
    });
}

void TRakenneFRM::Refresh()
{
    setWindowTitle(qs(c_.caption));
    OKbutton->setText(qs(c_.okText));
    CANCELbutton->setText(qs(c_.cancelText));
    HELPbutton->setText(qs(c_.helpText));
    editingview::ShowControls(widgets_, [this](const std::string& name) -> StructureDialog::Control& {
        return c_.c(name);
    });
    for (int t = 0; t < PageControl1->count(); ++t) {
        PageControl1->setTabText(t, qs(c_.c("TabSheet" + std::to_string(t + 1)).text));
        PageControl1->setTabVisible(t, c_.tabShown[static_cast<std::size_t>(t)]);
    }
    PageControl1->setCurrentIndex(c_.activePage);
    ShowPicture();
}

void TRakenneFRM::ShowPicture()
{
    // The label's own size once laid out; the picture must not make it grow.
    const int width = std::max(RakenneKuva->contentsRect().width() - 2, 300);
    const int height = std::max(RakenneKuva->contentsRect().height() - 2, 260);
    if (!c_.pictureFile.empty()) {
        QPixmap picture;
        if (picture.load(qs(c_.pictureFile))) {
            if (picture.width() > Panel5->width())
                picture = picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            RakenneKuva->setPixmap(picture);
            return;
        }
    }
    // The user point's picture stays as it was, once there is one.
    if (!c_.pictureBuiltIn && !RakenneKuva->pixmap().isNull())
        return;
    const std::string title = c_.c("TabSheet" + std::to_string(c_.activePage + 1)).text;
    CutPreview cut;
    if (c_.mode() == StructureDialog::Hole || c_.mode() == StructureDialog::Notch) {
        // While a field does not read as a number, the whole member is shown.
        const bool shown = c_.PreviewCut(cut);
        const QImage image = shown ? CutPicture(project_, cut, title, width, height, pictureLabels_)
                                   : BuiltInPicture(project_, title, width, height);
        RakenneKuva->setPixmap(QPixmap::fromImage(image));
        return;
    }
    RakenneKuva->setPixmap(QPixmap::fromImage(BuiltInPicture(project_, title, width, height)));
}

bool TRakenneFRM::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RakenneKuva) {
        if (event->type() == QEvent::Resize)
            ShowPicture();
        return false;
    }
    if (event->type() == QEvent::KeyPress && c_.enterMovesFocus == 1) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
