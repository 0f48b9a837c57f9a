// The design page of the main window: its controls, the page refresh, the
// handlers of its boxes and buttons, the design run with its two guards,
// and the page change that decides which pages refresh the design page.
//
// Event mapping: check boxes run their handlers on toggled (also when code
// sets them, which the page fill relies on: the closed guards refuse the
// runs those handlers ask for), combo boxes on activated (the user's choice
// only), and the page change only when the user turns the page
// (programmatic turns happen under a signal blocker).
#include "TpaaikkunaFRM.h"

#include "QtPlatform.h"
#include "DesignPageBoxes.h"
#include "DesignPageLogic.h"
#include "DesignSearch.h"
#include "DesignTreeView.h"
#include "EditingDialogs.h"
#include "HeadlessRun.h"
#include "NumberedSettings.h"
#include "PageTree.h"
#include "PaintBox.h"
#include "Platform.h"
#include "ProjectServices.h"
#include "TAsetuksetFRMView.h"
#include "TFireFRMView.h"
#include "TMitAseFRMView.h"
#include "TextBoxFile.h"
#include "numbers.h"
#include "textfile.h"
#include "ComboBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <utility>

namespace {

// Shows a spacing in the spacing box; the list's item of that value
// becomes the current one, so that the arrow keys step on from it.
void ShowSpacing(QComboBox* box, const QString& text)
{
    // findText matches the whole text with its case, so "400" finds the item "400" but not "1400".
    // A spacing outside the list leaves the current item as it was, and just the shown text
    // changes below.
    const int item = box->findText(text);
    if (item >= 0)
        box->setCurrentIndex(item);
    platform::ShowBoxText(box, text);
}

// Calls follow each time the watched widget's layout is asked to change.
class LayoutFollower : public QObject {
public:
    // The filter is a child of the parent it is given, so Qt deletes it together with that widget.
    // The constructor does not install it; the caller does that with installEventFilter.
    LayoutFollower(QObject* parent, std::function<void()> follow) : QObject(parent), follow_(std::move(follow)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // LayoutRequest is posted when the layout has to be worked out again, for instance after a
        // child's size hint changed. The callback runs before the watched widget handles the event
        // itself.
        if (event->type() == QEvent::LayoutRequest)
            follow_();
        // The base class answers false, so the event still reaches the widget and its own layout
        // runs as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> follow_;
};

// The widget belongs to the parent given here. A layout that later takes it in may move it to
// another parent, as the grid of the left column does with boxes made on the page.
template <class T>
T* Named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    return w;
}

QPixmap LightPixmap(bool passed)
{
    // The circle covers 2 to 20 in a square of 22, which leaves two pixels around it so that the
    // smoothed outline is not cut at the edge.
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(passed ? QColor(40, 170, 60) : QColor(210, 40, 40));
    painter.setPen(QColor(60, 60, 60));
    painter.drawEllipse(2, 2, 18, 18);
    return pixmap;
}

// The lines replace the whole text of the box, and an empty list clears it. The bytes are read as
// UTF-8 with their length given, so a line need not end in a null byte.
void SetLines(QTextEdit* edit, const std::vector<std::string>& lines)
{
    QString text;
    for (const auto& line : lines)
        text += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())) + '\n';
    edit->setPlainText(text);
}

// The tick is read whether or not the box is enabled. A greyed box can still count as ticked,
// which is why the callers test the boxes above it as well.
bool Ticked(const QCheckBox* box) { return box->isChecked(); }

} // namespace

// ---- Controls -----------------------------------------------------------

void TpaaikkunaFRM::BuildDesignPage()
{
    // The page widget must exist before this call, and so must PageControl1 and MitaLasketaanCB,
    // which are not created here but are connected by WireDesignPage at the end.
    QWidget* page = pages[DesignPage];
    auto* columns = new QHBoxLayout(page);
    // The left column: the member's boxes and section panel scroll when the
    // window is lower than all of them (they never squeeze over one
    // another); the search buttons under them stay in view.
    auto* leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(leftColumn, 0);
    auto* leftScroll = Named<QScrollArea>(page, "DesignLeftScroll");
    auto* leftPanel = new QWidget;
    auto* left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    leftScroll->setWidget(leftPanel);
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftColumn->addWidget(leftScroll, 1);

    auto* boxes = new QGridLayout;
    // The grid joins the panel's layout before it gets its widgets, so a box created on the page
    // becomes a child of the scrolled panel when it is added, and scrolls with it.
    left->addLayout(boxes);
    Label6_mitoitus = Named<QLabel>(page, "Label6_mitoitus");
    MuotoCB_mitoitus = Named<QComboBox>(page, "MuotoCB_mitoitus");
    Label1_mitoitus = Named<QLabel>(page, "Label1_mitoitus");
    MateriaaliCB_mitoitus = Named<QComboBox>(page, "MateriaaliCB_mitoitus");
    MateriaaliCB_mitoitus->setStatusTip("MAT_SELECTION");
    Label2_mitoitus = Named<QLabel>(page, "Label2_mitoitus");
    KosteusL_mitoitus = Named<QComboBox>(page, "KosteusL_mitoitus");
    Label5_mitoitus = Named<QLabel>(page, "Label5_mitoitus");
    RCluokka_mitoitus = Named<QComboBox>(page, "RCluokka_mitoitus");
    Label4_mitoitus = Named<QLabel>(page, "Label4_mitoitus");
    Label3_mitoitus = Named<QLabel>(page, "Label3_mitoitus");
    // The section-shape box names its families itself and spans the row.
    boxes->addWidget(MuotoCB_mitoitus, 0, 0, 1, 2);
    Label6_mitoitus->hide();
    int row = 1;
    // The three pairs take rows 1 to 3 under the shape box. The counter goes on from there, so the
    // two labels that span both columns land in rows 4 and 5.
    for (auto [label, box] : {std::pair<QLabel*, QWidget*>{Label1_mitoitus, MateriaaliCB_mitoitus},
                              {Label2_mitoitus, KosteusL_mitoitus},
                              {Label5_mitoitus, RCluokka_mitoitus}}) {
        boxes->addWidget(label, row, 0);
        boxes->addWidget(box, row, 1);
        ++row;
    }
    boxes->addWidget(Label4_mitoitus, row++, 0, 1, 2);
    boxes->addWidget(Label3_mitoitus, row++, 0, 1, 2);
    // No family offers another rectangle library from this page.
    Label4_mitoitus->hide();
    // The material's information picture while the material box is in use.
    MaterialInfoPanel = Named<QWidget>(page, "MaterialInfoPanel");
    // One pixel of height keeps the empty panel from taking visible room while its picture is
    // hidden.
    MaterialInfoPanel->setFixedHeight(1);
    MaterialInfoImage = Named<QLabel>(MaterialInfoPanel, "MaterialInfoImage");
    MaterialInfoImage->hide();
    left->addWidget(MaterialInfoPanel);

    // The section panel lays out its children itself (Panel17Resize).
    Panel17 = Named<QWidget>(page, "Panel17");
    // The width holds the property list and the picture side by side, the picture ending at 166 +
    // 160 = 326. The height is a starting value that ShowSectionProperties replaces.
    Panel17->setMinimumSize(330, 250);
    PLkirjastoBTN_mitoitus = Named<QPushButton>(Panel17, "PLkirjastoBTN_mitoitus");
    PLkirjastoBTN_mitoitus->setGeometry(4, 2, 300, 24);
    PLkirjastoBTN_mitoitus->hide();
    PLlistaCB_mitoitus = Named<QComboBox>(Panel17, "PLlistaCB_mitoitus");
    // The profile list and the tapered-beam button share this place. RefreshDesignPage shows one
    // of the two, so they do not cover each other.
    PLlistaCB_mitoitus->setGeometry(4, 28, 300, 24);
    PLbtn_mitoitus = Named<QPushButton>(Panel17, "PLbtn_mitoitus");
    PLbtn_mitoitus->setGeometry(4, 28, 300, 24);
    PLbtn_mitoitus->hide();
    KjakoCB_mitoitus = Named<QComboBox>(Panel17, "KjakoCB_mitoitus");
    platform::SetTypedEditable(KjakoCB_mitoitus);
    KjakoCB_mitoitus->setGeometry(210, 28, 90, 24);
    Label3 = Named<QLabel>(Panel17, "Label3");
    Label3->setGeometry(236, 52, 90, 14);
    PLtiedot_mitoitus = Named<QListWidget>(Panel17, "PLtiedot_mitoitus");
    // This and the other positions set by hand in the panel are starting values. Panel17Resize
    // reads them as its input, lets the layout rule change them and writes them back.
    PLtiedot_mitoitus->setGeometry(4, 68, 160, 200);
    // The section's values are shown, not picked.
    PLtiedot_mitoitus->setSelectionMode(QAbstractItemView::NoSelection);
    PLtiedot_mitoitus->setFocusPolicy(Qt::NoFocus);
    auto* sectionPicture = new platform::PaintBox(Panel17);
    sectionPicture->setObjectName("ProfKuvaPanel2");
    // The project is looked up when the picture is painted, not when the callback is made, so a
    // call to update() is enough to draw the section now in force.
    sectionPicture->onPaint = [this](Canvas& canvas, int width, int height) {
        PaintSectionPicture(canvas, width, height, *projectData, 1);
    };
    ProfKuvaPanel2 = sectionPicture;
    ProfKuvaPanel2->setGeometry(166, 68, 160, 200);
    // The panel has no Qt layout, so the window watches its events itself.
    Panel17->installEventFilter(this);
    // The panel takes the column's height to spare: the list and the
    // picture grow with it (up to 200 pixels each).
    left->addWidget(Panel17, 1);
    // The expanding policy goes with the stretch of 1 above: spare height goes to this panel
    // rather than being shared out among the boxes over it.
    Panel17->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    // Search buttons: profile, spacing and span; enabled when they are
    // wired (WireSearchButtons).
    auto* search = new QGridLayout;
    leftColumn->addLayout(search);
    EtsiBTN_mitoitus = Named<QPushButton>(page, "EtsiBTN_mitoitus");
    EtsiBTN_mitoitus2 = Named<QPushButton>(page, "EtsiBTN_mitoitus2");
    EdellinenBTN_mitoitus = Named<QPushButton>(page, "EdellinenBTN_mitoitus");
    SeuraavaBTN_mitoitus = Named<QPushButton>(page, "SeuraavaBTN_mitoitus");
    SpacingDown = Named<QPushButton>(page, "SpacingDown");
    EtsiBTN_mitoitus3 = Named<QPushButton>(page, "EtsiBTN_mitoitus3");
    SpacingUp = Named<QPushButton>(page, "SpacingUp");
    JannevaliDown = Named<QPushButton>(page, "JannevaliDown");
    EtsiBTN_jannevali = Named<QPushButton>(page, "EtsiBTN_jannevali");
    JannevaliUp = Named<QPushButton>(page, "JannevaliUp");
    // The two profile searches share a row, each half of it.
    auto* profileSearches = new QHBoxLayout;
    profileSearches->addWidget(EtsiBTN_mitoitus, 1);
    profileSearches->addWidget(EtsiBTN_mitoitus2, 1);
    search->addLayout(profileSearches, 0, 0, 1, 3);
    search->addWidget(EdellinenBTN_mitoitus, 1, 0);
    search->addWidget(SeuraavaBTN_mitoitus, 1, 2);
    search->addWidget(SpacingDown, 2, 0);
    search->addWidget(EtsiBTN_mitoitus3, 2, 1);
    search->addWidget(SpacingUp, 2, 2);
    search->addWidget(JannevaliDown, 3, 0);
    search->addWidget(EtsiBTN_jannevali, 3, 1);
    search->addWidget(JannevaliUp, 3, 2);
    SpacingDown->setText("<");
    SpacingUp->setText(">");
    JannevaliDown->setText("<");
    JannevaliUp->setText(">");
    for (QPushButton* b : {EtsiBTN_mitoitus, EtsiBTN_mitoitus2, EdellinenBTN_mitoitus, SeuraavaBTN_mitoitus,
                           SpacingDown, EtsiBTN_mitoitus3, SpacingUp, JannevaliDown, EtsiBTN_jannevali, JannevaliUp})
        b->setEnabled(false);

    // Check boxes with their settings buttons: normal design, then fire
    // beside it, over the results they choose.
    auto* situations = new QHBoxLayout;
    auto* checks = new QGridLayout;
    situations->addLayout(checks);
    // Places a check box and, where one is asked for, its settings button in one grid row, and
    // stores both in the members passed by reference. The box starts in the column of its indent
    // and reaches column 2: indent 0 spans three columns, indent 2 spans one. The button goes to
    // column 3, so the buttons line up whatever the indent. A null button pointer means that the
    // box has no settings, as with the two Sls boxes.
    auto addCheck = [&](QWidget* parent, QGridLayout* grid, int r, int indent, QCheckBox*& box, const char* boxName,
                        QPushButton** button, const char* buttonName) {
        box = Named<QCheckBox>(parent, boxName);
        grid->addWidget(box, r, indent, 1, 3 - indent);
        if (button) {
            *button = Named<QPushButton>(parent, buttonName);
            (*button)->setText("...");
            (*button)->setFixedWidth(28);
            (*button)->setEnabled(false);
            grid->addWidget(*button, r, 3);
        }
    };
    addCheck(page, checks, 0, 0, KylmaCheck, "KylmaCheck", &KylmaAseBTN, "KylmaAseBTN");
    addCheck(page, checks, 1, 1, JannitysCheck, "JannitysCheck", &JannAseBTN, "JannAseBTN");
    addCheck(page, checks, 2, 2, NurjahdusCheck, "NurjahdusCheck", &NurjAseBTN, "NurjAseBTN");
    addCheck(page, checks, 3, 2, KiepahdusCheck, "KiepahdusCheck", &KiepAseBTN, "KiepAseBTN");
    addCheck(page, checks, 4, 1, SlsCheck, "SlsCheck", nullptr, nullptr);
    addCheck(page, checks, 5, 2, SiirtymaCheck, "SiirtymaCheck", &SiirAseBTN, "SiirAseBTN");
    addCheck(page, checks, 6, 2, VarahtelyCheck, "VarahtelyCheck", &VarahtelyAseBTN, "VarahtelyAseBTN");
    // Without a least width the two indent columns would have next to none of their own, and the
    // nested boxes would not step in under their parents.
    checks->setColumnMinimumWidth(0, 16);
    checks->setColumnMinimumWidth(1, 16);
    // The fire boxes live on a panel of their own so that one call hides the group. The hidden
    // state has a second use: PageDesignRun leaves the fire design out while this panel is hidden.
    Panel64 = Named<QWidget>(page, "Panel64");
    auto* fire = new QGridLayout(Panel64);
    fire->setContentsMargins(0, 0, 0, 0);
    fire->setColumnMinimumWidth(0, 16);
    fire->setColumnMinimumWidth(1, 16);
    addCheck(Panel64, fire, 0, 0, FireCheck, "FireCheck", &PaloAseBTN, "PaloAseBTN");
    addCheck(Panel64, fire, 1, 1, FireJannitysCheck, "FireJannitysCheck", &FireJannAseBTN, "FireJannAseBTN");
    addCheck(Panel64, fire, 2, 2, FireNurjahdusCheck, "FireNurjahdusCheck", &FireNurjAseBTN, "FireNurjAseBTN");
    addCheck(Panel64, fire, 3, 2, FireKiepahdusCheck, "FireKiepahdusCheck", &FireKiepAseBTN, "FireKiepAseBTN");
    addCheck(Panel64, fire, 4, 1, FireSlsCheck, "FireSlsCheck", nullptr, nullptr);
    addCheck(Panel64, fire, 5, 2, FireSiirtymaCheck, "FireSiirtymaCheck", &FireSiirAseBTN, "FireSiirAseBTN");
    situations->addSpacing(12);
    situations->addWidget(Panel64, 0, Qt::AlignTop);
    situations->addStretch(1);
    // The column is as wide as its parts want, also when the boxes are
    // filled with longer texts later: a box shows its items whole.
    for (QComboBox* box : {MuotoCB_mitoitus, MateriaaliCB_mitoitus, KosteusL_mitoitus, RCluokka_mitoitus})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The horizontal scroll bar is switched off, so a column narrower than its contents would cut
    // them off with no way to reach the rest. The width of the vertical bar is added because the
    // bar takes its room from the same area when it appears.
    const auto fitColumn = [leftScroll, leftPanel] {
        leftScroll->setMinimumWidth(leftPanel->sizeHint().width() + leftScroll->verticalScrollBar()->sizeHint().width());
    };
    fitColumn();
    // Longer items in a box change the panel's size hint, which brings a LayoutRequest and so a
    // new fit. The width is set on the scroll area, not on the watched panel. The panel owns the
    // filter.
    leftPanel->installEventFilter(new LayoutFollower(leftPanel, fitColumn));

    // Results: header with the light and the total, then the tree and the boxes.
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    Panel30 = Named<QWidget>(page, "Panel30");
    auto* header = new QHBoxLayout(Panel30);
    header->setContentsMargins(2, 2, 2, 2);
    TotalValoImage = Named<QLabel>(Panel30, "TotalValoImage");
    TotalValoImage->setFixedSize(24, 24);
    TotalKALabel = Named<QLabel>(Panel30, "TotalKALabel");
    QFont big = TotalKALabel->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    TotalKALabel->setFont(big);
    InfoOnOffBTN = Named<QToolButton>(Panel30, "InfoOnOffBTN");
    InfoOnOffBTN->setText("i");
    InfoOnOffBTN->setCheckable(true);
    KaikkiAukiBTN = Named<QToolButton>(Panel30, "KaikkiAukiBTN");
    KaikkiAukiBTN->setText("+");
    KaikkiAukiBTN->setCheckable(true);
    // Checkable buttons of one parent with this flag form a group in which one stays down:
    // pressing one releases the other, and pressing the lowered one leaves it down. InfoOnOffBTN
    // has the same parent but not the flag, so it switches on its own.
    KaikkiAukiBTN->setAutoExclusive(true);
    KaikkiKiinniBTN = Named<QToolButton>(Panel30, "KaikkiKiinniBTN");
    KaikkiKiinniBTN->setText("-");
    KaikkiKiinniBTN->setCheckable(true);
    KaikkiKiinniBTN->setAutoExclusive(true);
    header->addWidget(TotalValoImage);
    header->addWidget(TotalKALabel, 1);
    header->addWidget(InfoOnOffBTN);
    header->addWidget(KaikkiAukiBTN);
    header->addWidget(KaikkiKiinniBTN);
    right->addWidget(Panel30);
    right->addLayout(situations);
    Panel33 = Named<QWidget>(page, "Panel33");
    auto* body = new QVBoxLayout(Panel33);
    body->setContentsMargins(0, 0, 0, 0);
    MitoitusTulokset = Named<QTreeWidget>(Panel33, "MitoitusTulokset");
    MitoitusTulokset->setHeaderHidden(true);
    // A long result line makes the tree scroll sideways rather than be cut.
    MitoitusTulokset->header()->setStretchLastSection(false);
    // The column is made as wide as its longest line. If the last section also stretched, it would
    // be fitted to the view instead, and there would be nothing to scroll to.
    MitoitusTulokset->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    REodota = Named<QTextEdit>(Panel33, "REodota");
    REodota->setReadOnly(true);
    REodota->hide();
    MitoitusErrorsRE = Named<QTextEdit>(Panel33, "MitoitusErrorsRE");
    MitoitusErrorsRE->setReadOnly(true);
    MitoitusErrorsRE->setStyleSheet("color: #b00000;");
    MitoitusErrorsRE->hide();
    MitoitusHuomiotRE = Named<QTextEdit>(Panel33, "MitoitusHuomiotRE");
    MitoitusHuomiotRE->setReadOnly(true);
    MitoitusHuomiotRE->setFixedHeight(110);
    MitoitusHuomiotRE->hide();
    DesignInfo2RE = Named<QTextEdit>(Panel33, "DesignInfo2RE");
    DesignInfo2RE->setReadOnly(true);
    DesignInfo2RE->setFixedHeight(80);
    DesignInfo2RE->hide();
    // The tree, the waiting text and the error box have the same stretch, but a hidden widget
    // takes no room, so whichever of them is shown gets the height left over by the two fixed
    // boxes below.
    body->addWidget(MitoitusTulokset, 1);
    body->addWidget(REodota, 1);
    body->addWidget(MitoitusErrorsRE, 1);
    body->addWidget(MitoitusHuomiotRE);
    body->addWidget(DesignInfo2RE);
    right->addWidget(Panel33, 1);
    // The light starts as passed; the first run of RunDesignCalculation sets it from a result.
    ShowLight(true);
    // The connections come last because they take the widget pointers as they are now. A pointer
    // not yet set would give no connection.
    WireDesignPage();
}

void TpaaikkunaFRM::WireDesignPage()
{
    // The page number in the signal is dropped, since PageControl1Change reads the current page
    // itself and may turn back to another one.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) { PageControl1Change(); });
    connect(MitaLasketaanCB, &QComboBox::activated, this, [this](int) { MitaLasketaanCBChange(); });
    connect(PLkirjastoBTN_mitoitus, &QPushButton::clicked, this, [this] { PLkirjastoBTN_mitoitusClick(); });
    connect(MuotoCB_mitoitus, &QComboBox::activated, this, [this](int) { MuotoCB_mitoitusChange(); });
    connect(MateriaaliCB_mitoitus, &QComboBox::activated, this, [this](int) { MateriaaliCB_mitoitusChange(); });
    connect(KosteusL_mitoitus, &QComboBox::activated, this, [this](int) { KosteusL_mitoitusChange(); });
    connect(RCluokka_mitoitus, &QComboBox::activated, this, [this](int) { RCluokka_mitoitusChange(); });
    connect(PLlistaCB_mitoitus, &QComboBox::activated, this, [this](int) { PLlistaCB_mitoitusChange(); });
    // The spacing box: a choice from the list, Enter, and leaving the box.
    connect(KjakoCB_mitoitus, &QComboBox::activated, this, [this](int) { ApplySpacingInput(); });
    // A typed spacing and a picked one end in the same handler. When Enter and then leaving the
    // box both call it, the second call finds the value already in force and runs nothing.
    platform::OnTypedValue(KjakoCB_mitoitus, [this] { ApplySpacingInput(); });
    // A box missing from this table would still tick, but it would neither store its choice nor
    // start a run.
    const std::pair<QCheckBox*, void (TpaaikkunaFRM::*)(bool)> handlers[] = {
        {KylmaCheck, &TpaaikkunaFRM::KylmaCheckClick},
        {FireCheck, &TpaaikkunaFRM::FireCheckClick},
        {JannitysCheck, &TpaaikkunaFRM::JannitysCheckClick},
        {FireJannitysCheck, &TpaaikkunaFRM::FireJannitysCheckClick},
        {NurjahdusCheck, &TpaaikkunaFRM::NurjahdusCheckClick},
        {FireNurjahdusCheck, &TpaaikkunaFRM::FireNurjahdusCheckClick},
        {KiepahdusCheck, &TpaaikkunaFRM::KiepahdusCheckClick},
        {FireKiepahdusCheck, &TpaaikkunaFRM::FireKiepahdusCheckClick},
        {SiirtymaCheck, &TpaaikkunaFRM::SiirtymaCheckClick},
        {FireSiirtymaCheck, &TpaaikkunaFRM::FireSiirtymaCheckClick},
        {VarahtelyCheck, &TpaaikkunaFRM::VarahtelyCheckClick},
        {SlsCheck, &TpaaikkunaFRM::SlsCheckClick},
        {FireSlsCheck, &TpaaikkunaFRM::FireSlsCheckClick},
    };
    // The handlers read the state from the box, so the signal's bool is not needed. The true
    // passed on is the sender argument, which makes the group handlers run the design. The pointer
    // is captured under a new name because a structured binding cannot be captured directly before
    // C++20.
    for (const auto& [box, handler] : handlers)
        connect(box, &QCheckBox::toggled, this, [this, handler = handler](bool) { (this->*handler)(true); });
    connect(InfoOnOffBTN, &QToolButton::clicked, this, [this] { InfoOnOffBTNClick(); });
    connect(KaikkiAukiBTN, &QToolButton::clicked, this, [this] { KaikkiAukiBTNClick(); });
    connect(KaikkiKiinniBTN, &QToolButton::clicked, this, [this] { KaikkiKiinniBTNClick(); });
    // The floor vibration settings; a change of method acts even when the
    // window is cancelled, so the page is refreshed (and the design runs)
    // either way.
    connect(VarahtelyAseBTN, &QPushButton::clicked, this, [this] {
        {
            // The inner block destroys the window before the page is refreshed.
            TAsetuksetFRMView window(this, *projectData, 1);
            window.exec();
        }
        RefreshDesignPage();
    });
    // The design settings of the normal (pages 1-4) and the fire design
    // (pages 11-14); accepted settings run the design again.
    const std::pair<QPushButton*, int> settingsButtons[] = {
        {NurjAseBTN, 1},      {KiepAseBTN, 2},      {SiirAseBTN, 3},      {JannAseBTN, 4},
        {FireNurjAseBTN, 11}, {FireKiepAseBTN, 12}, {FireSiirAseBTN, 13}, {FireJannAseBTN, 14}};
    // The page number travels with its button and selects the page of the settings window. One
    // handler thus serves the normal and the fire design, the fire pages being numbered ten
    // higher, though not in the same order of meaning as the list is read.
    for (auto [button, page] : settingsButtons)
        connect(button, &QPushButton::clicked, this, [this, page = page] {
            // A cancelled window returns without a run, so the results on the page stay as they
            // were. The question about lateral supports belongs to page 2; the fire design's page
            // 12 goes straight to the run.
            TMitAseFRMView window(this, *projectData, page);
            if (window.exec() != QDialog::Accepted)
                return;
            // New lateral-torsional settings may call for lateral supports
            // at the spacing just set; they are placed before the run.
            if (page == 2)
                AskLateralSupports();
            RunDesignCalculation();
        });
    // The fire design (mode 2) and the shape of a tapered beam (mode 1). The
    // design type chosen in the fire window acts at once, so the design runs
    // again however the window closes.
    const std::pair<QPushButton*, int> fireButtons[] = {{PaloAseBTN, 2}, {PLbtn_mitoitus, 1}};
    for (auto [button, mode] : fireButtons)
        connect(button, &QPushButton::clicked, this, [this, mode = mode] {
            TFireFRMView window(this, *projectData, mode);
            // The section is painted without margins.
            window.Controller().paintSection = [](Canvas& canvas, int width, int height, QELPUU_data& project,
                                                  int margins) {
                PaintSectionPicture(canvas, width, height, project, margins);
            };
            // The answer of the window is not looked at. The section list and the profile caption
            // are renewed before the run because mode 1 may have changed the beam's shape.
            window.exec();
            ShowSectionProperties();
            UpdateProfileStatusText();
            RunDesignCalculation();
        });
    // The search buttons were created disabled and wait for this call.
    WireSearchButtons();
}

void TpaaikkunaFRM::ApplyDesignPageTexts()
{
    // The table mixes labels and buttons. QWidget has no setText, so the loop finds the real type
    // of each with qobject_cast. The text given here to PLkirjastoBTN_mitoitus lasts until
    // RefreshDesignPage puts the library's name on it.
    const std::pair<QWidget*, int> labels331[] = {
        {Label1_mitoitus, 1}, {Label2_mitoitus, 2}, {Label4_mitoitus, 3}, {PLkirjastoBTN_mitoitus, 4},
        {Label3_mitoitus, 5}, {EtsiBTN_mitoitus, 6}, {EdellinenBTN_mitoitus, 7}, {SeuraavaBTN_mitoitus, 8},
        {Label5_mitoitus, 9}, {Label6_mitoitus, 12}};
    for (auto [w, r] : labels331) {
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(Qs(Text(331, r)));
        else if (auto* b = qobject_cast<QPushButton*>(w))
            b->setText(Qs(Text(331, r)));
    }
    EtsiBTN_mitoitus3->setText(Qs(Text(204, 3)));
    EtsiBTN_mitoitus2->setText(Qs(Text(204, 7)));
    const std::pair<QWidget*, int> hints205[] = {{EtsiBTN_mitoitus, 1},      {EtsiBTN_mitoitus2, 2},
                                                 {EdellinenBTN_mitoitus, 3}, {SeuraavaBTN_mitoitus, 4},
                                                 {EtsiBTN_mitoitus3, 5},     {SpacingDown, 6},
                                                 {SpacingUp, 7}};
    for (auto [w, r] : hints205)
        w->setToolTip(Qs(Text(205, r)));
    EtsiBTN_jannevali->setText(Qs(Text(206, 1)));
    EtsiBTN_jannevali->setToolTip(Qs(Text(206, 2)));
    JannevaliDown->setToolTip(Qs(Text(206, 3)));
    JannevaliUp->setToolTip(Qs(Text(206, 4)));
    // Rows 8 and 9 are both read here, so the group must have at least nine rows; with eight, the
    // else branch is taken.
    if (projectData->vocabulary.GetRowCount(206) > 8) {
        Label3->setText(Qs(Text(206, 8)));
        KjakoCB_mitoitus->setToolTip(Qs(Text(206, 9)));
    } else {
        // The question mark is also a signal: Panel17Resize compares the label with it to tell the
        // layout rule that the spacing label is off.
        Label3->setText("?");
    }
    // The shape names are texts of the vocabulary too, so the box is filled again whenever the
    // texts are applied.
    FillSectionShapeBox();
    KylmaCheck->setText(Qs(Text(336, 1)));
    FireCheck->setText(Qs(Text(336, 2)));
    JannitysCheck->setText(Qs(Text(332, 1)));
    NurjahdusCheck->setText(Qs(Text(332, 2)));
    KiepahdusCheck->setText(Qs(Text(332, 3)));
    SiirtymaCheck->setText(Qs(Text(332, 4)));
    JannAseBTN->setToolTip(Qs(Text(332, 5)));
    NurjAseBTN->setToolTip(Qs(Text(332, 6)));
    KiepAseBTN->setToolTip(Qs(Text(332, 7)));
    SiirAseBTN->setToolTip(Qs(Text(332, 8)));
    // This text stands until the first design run writes the total here.
    TotalKALabel->setText(Qs(Text(332, 9)));
    // Both buttons start with the same hint, which RefreshDesignPage later replaces with the one
    // for the project's language line.
    KaikkiAukiBTN->setToolTip(Qs(Text(332, 10)));
    KaikkiKiinniBTN->setToolTip(Qs(Text(332, 10)));
    VarahtelyCheck->setText(Qs(Text(332, 11)));
    VarahtelyAseBTN->setToolTip(Qs(Text(332, 12)));
    SlsCheck->setText(Qs(Text(332, 13)));
    FireJannitysCheck->setText(Qs(Text(337, 1)));
    FireNurjahdusCheck->setText(Qs(Text(337, 2)));
    FireKiepahdusCheck->setText(Qs(Text(337, 3)));
    FireSlsCheck->setText(Qs(Text(337, 4)));
    FireSiirtymaCheck->setText(Qs(Text(337, 5)));
    FireJannAseBTN->setToolTip(Qs(Text(338, 1)));
    FireNurjAseBTN->setToolTip(Qs(Text(338, 2)));
    FireKiepAseBTN->setToolTip(Qs(Text(338, 3)));
    FireSiirAseBTN->setToolTip(Qs(Text(338, 5)));
    InfoOnOffBTN->setToolTip(projectData->vocabulary.GetRowCount(335) > 0 ? Qs(Text(335, 1)) : QString(" "));
    // The text shown over the tree while a run lasts.
    // A file of the name that is there but is not read is told instead.
    const std::string waiting = projectData->DataFileToRead(Text(11, 14));
    // There are three outcomes: the file's lines if it can be read, a sentence with the reason if
    // the read failed for more than a plain missing file, and otherwise the standard text. The
    // failure is asked for right after the read because it describes the latest one. With no file
    // name no read takes place, and the test for an empty name keeps an older failure from being
    // shown.
    std::vector<std::string> lines;
    if (!waiting.empty() && textfile::readLines(waiting, lines) == 0)
        SetLines(REodota, lines);
    else if (const textfile::ReadFailure failure = textfile::lastReadFailure();
             !waiting.empty() && (!failure.missing() || !failure.link.empty()))
        REodota->setPlainText(Qs(textfile::notReadSentence(waiting, "help file", failure)));
    else
        REodota->setPlainText(Qs(Text(404, 1)));
}

// ---- Structure-type menus and the section-shape box ---------------------

void TpaaikkunaFRM::FillSectionShapeBox()
{
    // The names and the family numbers come from one call and are stored together, since the place
    // of an item in the box is the index into familyOrder. If the order were {1, 0}, picking the
    // first item would mean family 1.
    const designpage::SectionShapes shapes = designpage::SectionShapeItems(*projectData);
    projectData->familyOrder = shapes.order;
    MuotoCB_mitoitus->clear();
    for (const auto& item : shapes.items)
        MuotoCB_mitoitus->addItem(Qs(item));
    ShowMemberFamily();
}

void TpaaikkunaFRM::ShowMemberFamily()
{
    // The box and the controls that depend on the family (the material box
    // among them) always show the member's family, whatever the box showed
    // before it was filled.
    const int position = projectData->FamilyOrderPosition();
    // A position outside the items leaves the box alone. Setting the index does not send
    // activated, so MuotoCB_mitoitusChange does not run and the family is not reset.
    if (position >= 0 && position < MuotoCB_mitoitus->count())
        MuotoCB_mitoitus->setCurrentIndex(position);
    // Called even when the box could not be set, so the visible controls fit the member's family
    // in either case.
    SetFamilyControls(projectData->sectionFamily);
}

void TpaaikkunaFRM::UpdateMenusForStructureType()
{
    // Both values start at 1, so a project without these settings shows the page. It is hidden
    // when neither value is above zero: 0 and 1 show it, 0 and 0 hide it.
    int structure = 1, model = 1;
    SettingInt(111, structure);
    SettingInt(113, model);
    PageControl1->setTabVisible(StructurePage, structure > 0 || model > 0);
    // Unlike the page above, this tab is left as it is when the setting is absent.
    int accessories = 0;
    if (SettingInt(112, accessories))
        PageControl1->setTabVisible(AccessoriesPage, accessories > 0);
    struct Item {
        int setting;
        const char* name;
        // Tells what happens when the setting is missing or is not a finite number: true hides the
        // menu item, false leaves it untouched.
        bool hiddenWhenAbsent;
    };
    static const Item items[] = {{131, "Poikkileikkaukset1", false}, {132, "Iprofiilit1", false},
                                 {133, "Hangers1", false},           {134, "Ribbedslab1", true},
                                 {135, "Boxedslab1", true},          {138, "SemiBoxedslab1", true},
                                 {136, "Gluedprofiles1", true},      {137, "Gluedboxprofiles1", true}};
    for (const Item& item : items) {
        const auto found = menuItems.find(item.name);
        // A menu item that was not made, or whose entry is null, is passed over.
        if (found == menuItems.end() || !found->second)
            continue;
        QAction* action = found->second;
        double value = 0.0;
        const bool present = projectData->Setting(item.setting, value) && std::isfinite(value);
        if (!present) {
            if (item.hiddenWhenAbsent)
                action->setVisible(false);
            continue;
        }
        // The sign of the value decides. Zero greys the item and leaves its visibility alone, a
        // positive value shows and enables it, and a negative one hides it.
        if (value == 0.0) {
            action->setEnabled(false);
        } else {
            action->setVisible(value > 0.0);
            if (value > 0.0)
                action->setEnabled(true);
        }
        // The separator goes with the item of setting 133: shown with a positive value, hidden
        // with a negative one. At zero the item is merely greyed, so the separator is left as it
        // is.
        if (item.setting == 133 && value != 0.0)
            if (auto separator = menuItems.find("N3"); separator != menuItems.end() && separator->second)
                separator->second->setVisible(value > 0.0);
    }
    UpdateProfileStatusText();
}

// ---- Page change ------------------------------------------------------

void TpaaikkunaFRM::PageControl1Change()
{
    // The index is -1 when there is no current page, and further down it is used to look up an
    // entry of pages, so a value outside the range must stop here.
    if (PageControl1->currentIndex() < 0 || PageControl1->currentIndex() >= PageCount)
        return;
    // lastPage is written at the end of this method, so here it still names the page being left.
    QWidget* previous = lastPage;
    int index = PageControl1->currentIndex();
    // What a page's refresh fills in by itself (the design's values, the
    // supports' hanger rows) is no change of the user's.
    const bool unchanged = !ModelChanged();
    // A member its supports cannot hold does not leave the start page.
    if (previous == pages[StartPage] && index != StartPage) {
        std::string message;
        // A negative result means that the supports do not hold the member. The page is turned
        // back before the message opens, and index is changed too, so that the switch below
        // refreshes the start page and lastPage records it.
        if (CheckSupportStability(message, *projectData) < 0) {
            ShowPage(StartPage);
            index = StartPage;
            if (auto* dialogs = platform::Current().dialogs)
                dialogs->Inform(Text(401, 1), message);
        }
    }
    auto refreshDesign = [this] { RefreshDesignPage(); };
    // Pages that show results need a finished design. Coming from a page that has just provided
    // one saves a run; coming from elsewhere refreshes the design page first, even though that
    // page is not on view.
    switch (index) {
    case StartPage:
        RefreshStartPage();
        break;
    case StructurePage:
        RefreshStructurePage();
        break;
    case LoadsPage:
        RefreshLoadsPage();
        break;
    case DesignPage:
        refreshDesign();
        break;
    case DiagramsPage:
        // From the loads page to the diagrams the design runs first; from the design page it does
        // not, since its own refresh has already run it.
        if (previous != pages[DesignPage])
            refreshDesign();
        RefreshDiagramsPage(1, 1);
        break;
    case AccessoriesPage:
    case ResultFilePage:
        // The diagrams page counts as well, because it could be entered only with a refreshed
        // design behind it.
        if (previous != pages[DesignPage] && previous != pages[DiagramsPage])
            refreshDesign();
        if (index == AccessoriesPage)
            RefreshAccessoriesPage();
        else
            RefreshResultFilePage();
        break;
    case WelcomePage:
        if (startPagePending_)
            OpenStartPage();
        break;
    default:
        break;
    }
    // The corrected index is used here, so a turn that was sent back leaves the start page as the
    // last page.
    lastPage = pages[index];
    // The mark is put back only if the model was unchanged on entry; edits the user had already
    // made keep the model marked as changed.
    if (unchanged)
        MarkModelUnchanged();
}

void TpaaikkunaFRM::MitaLasketaanCBChange()
{
    // offeredTypes_ runs beside the items of the box, so the index of the choice gives its type
    // code.
    const int index = MitaLasketaanCB->currentIndex();
    if (index < 0 || index >= static_cast<int>(offeredTypes_.size()))
        return;
    statusPanels[0]->setText(MitaLasketaanCB->currentText());
    const int code = offeredTypes_[index];
    // Choosing the type already in force asks nothing; just the status text has been renewed.
    if (code == projectData->StructureTypeCode())
        return;
    AskStructureType(code);
    // Whatever was answered, the box shows the type now in force.
    const int now = projectData->StructureTypeCode();
    // The change may have been declined, so the code is read again from the project and looked up.
    // If the type in force is not among those offered, the box keeps what it shows.
    for (std::size_t i = 0; i < offeredTypes_.size(); ++i)
        if (offeredTypes_[i] == now) {
            MitaLasketaanCB->setCurrentIndex(static_cast<int>(i));
            statusPanels[0]->setText(MitaLasketaanCB->currentText());
            break;
        }
}

void TpaaikkunaFRM::PLkirjastoBTN_mitoitusClick()
{
    QELPUU_data& p = *projectData;
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs)
        return;
    // The dialog opens where the library in use lies, else in the data folder.
    const std::string current = p.profiles.FileName();
    // The library's own path is used when the name has at least four characters and the file
    // exists. In that case folder still holds the file name, and the next step cuts it down to its
    // directory.
    std::string folder = current.size() >= 4 && textfile::exists(current) ? current : p.DataFolder();
    if (folder == current) {
        // Both kinds of slash end a folder: "/data/lib.p04" becomes "/data". A name without a
        // slash gives an empty folder.
        const std::size_t cut = folder.find_last_of("/\\");
        folder = cut == std::string::npos ? std::string() : folder.substr(0, cut);
    }
    // The file ending carries the design code version, so version 4 offers files matching "*.p04".
    const std::string pattern = "*.p0" + std::to_string(p.designCodeVersion);
    platform::FileRequest request;
    request.caption = "Selection of Profile database";
    request.folder = folder;
    request.fileName = pattern;
    request.filter = "Profile database (" + pattern + ")";
    std::string path;
    if (!dialogs->ChooseOpenFile(request, path) || path.empty())
        return;
    std::vector<std::string> lines;
    // A trial read, whose lines are not used further. It comes before the project is touched, so a
    // file that cannot be read leaves the library in use as it was.
    if (textfile::readLines(path, lines) != 0) {
        dialogs->Inform(Text(401, 1),
                        "The profile database " + path + " cannot be read: " +
                            textfile::readFailureText(textfile::lastReadFailure(), "library") +
                            " The library in use stays.",
                        platform::Icon::Warning);
        return;
    }
    // The filter works on the rows just read, and the active row is chosen after it, because the
    // filter may change how many rows there are. An empty library gets -1, meaning no row.
    p.profiles.ReadFile(path, 1);
    p.profiles.ApplyFilter();
    p.profiles.activeRow = p.profiles.rowCount > 0 ? 0 : -1;
    int search = 0;
    // The setting is looked at only when the refresh reports a failed design, which is 0. The
    // search then starts if the setting is above zero.
    if (RefreshDesignPage() == 0 && SettingInt(setting::SearchAfterFailedChange, search) && search > 0)
        EtsiBTN_mitoitusClick();
}

// ---- Design run ---------------------------------------------------------

void TpaaikkunaFRM::ShowLight(bool passed)
{
    TotalValoImage->setPixmap(LightPixmap(passed));
    // The verdict is also kept as a property of the label, where it can be read without looking at
    // the colours of the picture.
    TotalValoImage->setProperty("passed", passed);
}

DesignOutcome TpaaikkunaFRM::PageDesignRun(bool verdictOnly, bool& analysisFailed)
{
    // Builds the request from the boxes and makes the run for both the full design and the search
    // trials. It neither tests nor sets designRunFree; the two callers close the guard around it.
    // The leading colons further down pick the free function, which the method of the same name
    // would otherwise hide.
    QELPUU_data& p = *projectData;
    DesignRequest request;
    request.normal = Ticked(KylmaCheck);
    // isHidden looks at the panel's own state, not at what is on the screen. The fire design
    // therefore still runs when the design page lies behind another page, and drops out when the
    // panel was hidden because fire design is not available.
    request.fire = Ticked(FireCheck) && !Panel64->isHidden();
    request.options.showDetails = treeInfoSwitch;
    request.options.treeExpanded = treeExpandSwitch;
    // A trial needs no more than the answer, so it may stop at the first failure; a full run goes
    // on to collect the results for the page.
    request.options.verdictOnly = verdictOnly;
    request.options.stopAtFailure = verdictOnly;
    // The run leaves the analysis flag as it leaves the frame models: the
    // member as it stands, or none.
    DesignOutcome outcome = ::RunDesignCalculation(p, request);
    // Without a result in the tree, or with a failed placement, no analysis was due, so an unset
    // calculated flag does not count as an analysis failure.
    const bool situationRan = !outcome.tree.children.empty() && !outcome.placementFailed;
    analysisFailed = situationRan && p.calculated != 1;
    return outcome;
}

int TpaaikkunaFRM::SearchTrialRun()
{
    // Closes the guard for the length of the trial and opens it again afterwards. It does not test
    // the guard first, and it updates no box, light or text, which keeps the many runs of a search
    // off the page.
    designRunFree = 0;
    ++designRuns_.started;
    bool analysisFailed = false;
    const DesignOutcome outcome = PageDesignRun(true, analysisFailed);
    // Keeps which situations failed, as the full run does, so the latest run can be asked about
    // either way.
    lastRunFailing_ = FailingSituations(outcome);
    designRunFree = 1;
    // The answer is 1 only when the design passed and the analysis succeeded as well; a pass
    // without an analysis is reported as 0.
    return outcome.pass == 1 && !analysisFailed ? 1 : 0;
}

int TpaaikkunaFRM::RunDesignCalculation()
{
    QELPUU_data& p = *projectData;
    // The guard is closed while RefreshDesignPage fills the boxes and while a run is under way. A
    // refused call clears the utilisations, is counted and answers 1, so that an answer of 0 means
    // a design that really ran and did not pass.
    if (designRunFree != 1) {
        // A nested call (a box set in code): nothing runs.
        p.SetTotalUtilisation(0.0);
        p.partsUtilisation = 0.0;
        ++designRuns_.refused;
        return 1;
    }
    // From here to the line that opens the guard again there is no return. A new early exit in
    // between would have to set it back to 1, or every later run would be refused.
    designRunFree = 0;
    ++designRuns_.started;

    // The in-progress view over the tree and the progress text.
    const bool progressText = statusPanels[1]->text().size() <= 1;
    // The progress text shows only when the neighbouring status panel, which
    // UpdateProfileStatusText fills, holds at most one character. The same flag decides whether
    // the text is cleared after the run.
    if (progressText)
        statusPanels[2]->setText(Qs(Text(404, 1)));
    // Asked relative to the page, so the answer does not depend on whether the page is in front.
    // If the tree was already hidden, the waiting text is not brought up either.
    const bool treeShown = MitoitusTulokset->isVisibleTo(pages[DesignPage]);
    if (treeShown) {
        MitoitusTulokset->hide();
        REodota->show();
        // The run holds up the event loop, so an ordinary update would not be painted until it was
        // over; repaint draws the text at once.
        REodota->repaint();
    }

    bool analysisFailed = false;
    const DesignOutcome outcome = PageDesignRun(false, analysisFailed);
    lastRunFailing_ = FailingSituations(outcome);
    // A query of a call answers why the member has no result.
    if (automationJobs)
        automationJobs->TakeDesignOutcome(outcome);
    // What to show is decided in one place from the outcome and the analysis flag; the lines below
    // just carry it over to the widgets.
    const designpage::RunView view = designpage::ViewOfOutcome(outcome, analysisFailed);
    // The model page shows the run's analysis, a failed one with its
    // messages, or why the member was not analysed.
    ShowCalculationTexts(outcome.lastAnalysis);

    // When the view does not replace the tree, the tree keeps its former contents, whether or not
    // it is then shown.
    if (view.treeReplaced)
        ShowDesignTree(*MitoitusTulokset, outcome.tree);
    if (treeShown)
        REodota->hide();
    ShowLight(view.passedLight);
    if (progressText)
        statusPanels[2]->setText("");

    SetLines(MitoitusErrorsRE, view.errorLines);
    SetLines(MitoitusHuomiotRE, view.noteLines);
    MitoitusErrorsRE->setVisible(view.errorsVisible);
    MitoitusHuomiotRE->setVisible(view.notesVisible);
    // This also ends the hiding of the tree from the start of the run, so a run that ends without
    // errors to show gets its tree back here.
    MitoitusTulokset->setVisible(view.treeVisible);
    // The design information the rules chose; shown when it says something
    // and the error box does not need the whole panel.
    if (!outcome.infoFile.empty() && LoadTextBoxFile(DesignInfo2RE, outcome.infoFile))
        designInfoShown_ = DesignInfo2RE->toPlainText().trimmed().size() >= 3;
    // designInfoShown_ keeps its earlier value when the run names no information file or the file
    // could not be loaded. A text of fewer than three characters after trimming counts as nothing
    // to show.
    DesignInfo2RE->setVisible(designInfoShown_ && !view.errorsVisible);
    PageControl1->setTabVisible(ResultFilePage, view.resultTabVisible);
    // The same total goes to the project and to the label, where it gets one decimal: 87.34 is
    // shown as 87.3 %.
    p.SetTotalUtilisation(view.total);
    // A section the fire burns through fails without a utilisation to show.
    if (outcome.burntThrough && view.total == NoResultTotal)
        TotalKALabel->setText(Qs(Text(523, 6) + ": " + Text(543, 3)));
    else
        TotalKALabel->setText(Qs(Format("%s %.1f %%", Text(523, 6).c_str(), view.total)));

    // Opened after the widgets have been set, so anything they trigger while the results are shown
    // is still refused.
    designRunFree = 1;
    const int pass = outcome.pass == 1 && !analysisFailed ? 1 : 0;
    return pass;
}

// ---- Page refresh -------------------------------------------------------

void TpaaikkunaFRM::SetFamilyControls(int family)
{
    // Sets visibility and nothing else; the ticks and the stored choices stay, and come back with
    // the family. The numbers are those of the library switch in MuotoCB_mitoitusChange: 0 joists,
    // 1 profiles, 2, 3 and 6 slabs, 4 and 5 glued sections. Family 4 thus shows the lateral
    // buckling boxes but not the buckling ones.
    const bool material = family == 1;
    const bool lateral = family == 0 || family == 1 || family == 4 || family == 5;
    const bool buckling = family == 0 || family == 1;
    Label1_mitoitus->setVisible(material);
    MateriaaliCB_mitoitus->setVisible(material);
    Label4_mitoitus->setVisible(false);
    PLkirjastoBTN_mitoitus->setVisible(false);
    // The casts give the list one common type; check boxes and buttons side by side would not let
    // the compiler deduce one.
    for (QWidget* w : {static_cast<QWidget*>(KiepahdusCheck), static_cast<QWidget*>(KiepAseBTN),
                       static_cast<QWidget*>(FireKiepahdusCheck), static_cast<QWidget*>(FireKiepAseBTN)})
        w->setVisible(lateral);
    for (QWidget* w : {static_cast<QWidget*>(NurjahdusCheck), static_cast<QWidget*>(NurjAseBTN),
                       static_cast<QWidget*>(FireNurjahdusCheck), static_cast<QWidget*>(FireNurjAseBTN)})
        w->setVisible(buckling);
}

void TpaaikkunaFRM::EnableSettingsButton(QPushButton* button, bool rule)
{
    button->setEnabled(rule);
}

int TpaaikkunaFRM::RefreshDesignPage()
{
    QELPUU_data& p = *projectData;
    // Starting values for settings the project does not give: spacing buttons on, span buttons
    // off.
    int spacingButtons = 1, spanButtons = 0;
    SettingInt(450, spacingButtons);
    SettingInt(490, spanButtons);
    // Without settings of its own the project gets a spacing list from 50 to 1200 in steps of 50.
    double start = 50.0, end = 1200.0, step = 50.0;
    p.Setting(451, start);
    p.Setting(452, end);
    p.Setting(453, step);
    // A rule of 1 is needed further down to enable the stress-check settings buttons. The rule is
    // worked out once for the material in force and serves both situations.
    const int rule = EvaluateMaterialRule(p, p.materials.materialRow);

    // Both guards close before the boxes are filled. Each box that changes runs its handler, and
    // each handler asks for a run; without the guard the design would be calculated many times
    // over with half of the boxes still showing the previous member.
    analysisFree = 0;
    designRunFree = 0;

    const int fire = designpage::FireDesignAvailable(p);
    if (fire == 0) {
        // The project's choice is switched off too, not just the panel, so the fire box is cleared
        // when it is filled further down.
        p.fireSettings.situationActive = 0;
        Panel64->hide();
    } else {
        Panel64->show();
    }

    ShowMemberFamily();
    if (designpage::IsSlabFamily(p.sectionFamily))
        spacingButtons = 0;

    const std::vector<std::string> spacings = designpage::SpacingListItems(start, end, step);
    // Clearing the list also takes away the shown spacing. UpdateProfileStatusText, called a few
    // lines below, writes it back when the spacing is above zero.
    KjakoCB_mitoitus->clear();
    for (const auto& item : spacings)
        KjakoCB_mitoitus->addItem(Qs(item));

    BoxItems items;
    FillMaterialCombo(items, p);
    ShowBoxItems(*MateriaaliCB_mitoitus, items);
    FillServiceClassCombo(items, p);
    ShowBoxItems(*KosteusL_mitoitus, items);
    FillReliabilityClassCombo(items, p);
    ShowBoxItems(*RCluokka_mitoitus, items);
    FillProfileCombo(items, p);
    ShowBoxItems(*PLlistaCB_mitoitus, items);
    ShowSectionProperties();
    UpdateProfileStatusText();

    // The boxes in their order; each one set runs its handler, whose run the
    // closed guard refuses.
    const MitoitusAsetukset& cold = p.coldSettings;
    // The order matters. If this tick changes, SituationBoxClick runs while the group boxes still
    // show the previous member; it keeps the stored group choices and puts them back, so the lines
    // below still read the project's own values.
    KylmaCheck->setChecked(cold.situationActive == 1);
    // A situation box that kept its state raised no handler: its settings
    // button follows it here.
    KylmaAseBTN->setEnabled(Ticked(KylmaCheck));
    JannitysCheck->setChecked(p.coldSettings.ulsDesign == 1);
    // The button states are set outright rather than left to the handlers, because setChecked
    // sends no signal when the tick does not change, while the material or a box above may have.
    EnableSettingsButton(JannAseBTN, Ticked(JannitysCheck) && Ticked(KylmaCheck) && rule == 1);
    NurjahdusCheck->setChecked(p.coldSettings.bucklingCheck == 1);
    EnableSettingsButton(NurjAseBTN, Ticked(NurjahdusCheck) && Ticked(KylmaCheck) && Ticked(JannitysCheck));
    KiepahdusCheck->setChecked(p.coldSettings.lateralBucklingCheck == 1);
    EnableSettingsButton(KiepAseBTN, Ticked(KiepahdusCheck) && Ticked(KylmaCheck) && Ticked(JannitysCheck));
    // Enabled here, after the ticks they depend on are in place: the buckling boxes need both the
    // group box and the situation box.
    NurjahdusCheck->setEnabled(Ticked(JannitysCheck) && Ticked(KylmaCheck));
    KiepahdusCheck->setEnabled(Ticked(JannitysCheck) && Ticked(KylmaCheck));
    SiirtymaCheck->setChecked(p.coldSettings.deflectionCheck == 1);
    // SlsCheck is filled a few lines later and may still hold an old tick here. If so, setting it
    // changes it, and SlsBoxClick works out this button again from the new tick.
    EnableSettingsButton(SiirAseBTN, Ticked(SiirtymaCheck) && Ticked(KylmaCheck) && Ticked(SlsCheck));
    VarahtelyCheck->setChecked(p.coldSettings.vibrationCheckOn == 1);
    // The stored choice is read here instead of the box, since the box has not been filled yet.
    EnableSettingsButton(VarahtelyAseBTN,
                         Ticked(VarahtelyCheck) && Ticked(KylmaCheck) && p.coldSettings.slsDesign == 1);
    // A change here runs SlsBoxClick, which also sets the deflection and vibration boxes under it;
    // the next three lines cover the case where nothing changed.
    SlsCheck->setChecked(p.coldSettings.slsDesign == 1);
    SlsCheck->setEnabled(Ticked(KylmaCheck));
    SiirtymaCheck->setEnabled(Ticked(SlsCheck) && Ticked(KylmaCheck));
    VarahtelyCheck->setEnabled(Ticked(SlsCheck) && Ticked(KylmaCheck));

    // The fire boxes are filled in the same way, the situation first. If fire design is not
    // available, the value was cleared above and the box ends up unticked.
    FireCheck->setChecked(p.fireSettings.situationActive == 1);
    PaloAseBTN->setEnabled(Ticked(FireCheck));
    // A situation box that kept its state raised no handler: its groups
    // still follow it.
    JannitysCheck->setEnabled(Ticked(KylmaCheck));
    FireJannitysCheck->setEnabled(Ticked(FireCheck));
    FireSlsCheck->setEnabled(Ticked(FireCheck));
    FireJannitysCheck->setChecked(p.fireSettings.ulsDesign == 1);
    // The same material rule governs both stress-check buttons, so a rule other than 1 greys this
    // one as well.
    EnableSettingsButton(FireJannAseBTN, Ticked(FireJannitysCheck) && Ticked(FireCheck) && rule == 1);
    FireNurjahdusCheck->setChecked(p.fireSettings.bucklingCheck == 1);
    EnableSettingsButton(FireNurjAseBTN,
                         Ticked(FireNurjahdusCheck) && Ticked(FireCheck) && Ticked(FireJannitysCheck));
    FireKiepahdusCheck->setChecked(p.fireSettings.lateralBucklingCheck == 1);
    EnableSettingsButton(FireKiepAseBTN,
                         Ticked(FireKiepahdusCheck) && Ticked(FireCheck) && Ticked(FireJannitysCheck));
    FireNurjahdusCheck->setEnabled(Ticked(FireJannitysCheck) && Ticked(FireCheck));
    FireKiepahdusCheck->setEnabled(Ticked(FireJannitysCheck) && Ticked(FireCheck));
    FireSiirtymaCheck->setChecked(p.fireSettings.deflectionCheck == 1);
    // As with the normal design, the group box is filled after this line, and its handler corrects
    // the button if the tick changes.
    EnableSettingsButton(FireSiirAseBTN, Ticked(FireSiirtymaCheck) && Ticked(FireCheck) && Ticked(FireSlsCheck));
    FireSlsCheck->setChecked(p.fireSettings.slsDesign == 1);
    FireSiirtymaCheck->setEnabled(Ticked(FireSlsCheck) && Ticked(FireCheck));

    // The tool buttons are connected to clicked, which setChecked does not send, so these settings
    // ask for no run. Checking one expand button releases the other.
    InfoOnOffBTN->setChecked(treeInfoSwitch == 1);
    (treeExpandSwitch == 1 ? KaikkiAukiBTN : KaikkiKiinniBTN)->setChecked(true);
    // The expand buttons' hint follows the project's language line; the
    // notes button keeps its own.
    KaikkiAukiBTN->setToolTip(Qs(Text(334, p.languageLine)));
    KaikkiKiinniBTN->setToolTip(Qs(Text(334, p.languageLine)));

    const std::string& library = p.profiles.FileName();
    // A name of more than 20 characters is cut to three dots and its last 17, which makes 20
    // again; the end is kept because it holds the file name.
    const std::string shortName = library.size() > 20 ? "..." + library.substr(library.size() - 17) : library;
    PLkirjastoBTN_mitoitus->setText(library.size() > 3 ? Qs(shortName) : QString("?"));

    // Both guards must be open before the next call, which would otherwise be refused and answer 1
    // without a calculation.
    analysisFree = 1;
    designRunFree = 1;
    // The one run that stands in for those the handlers asked for while the boxes were filled.
    const int result = RunDesignCalculation();

    // The settings below act only when the project holds them; a missing one leaves its controls
    // as they are.
    int value = 0;
    if (SettingInt(1, value))
        MuotoCB_mitoitus->setEnabled(value > 0);
    if (SettingInt(2, value))
        MateriaaliCB_mitoitus->setEnabled(value > 0);
    if (SettingInt(3, value))
        KosteusL_mitoitus->setEnabled(value > 0);
    // Zero greys the box, 2 hides it together with its label, and other values show and enable it.
    if (SettingInt(6, value)) {
        RCluokka_mitoitus->setEnabled(value != 0);
        RCluokka_mitoitus->setVisible(value != 2);
        Label5_mitoitus->setVisible(value != 2);
    }
    // A negative value hides the vibration check and its button; zero or more shows them.
    if (SettingInt(15, value)) {
        VarahtelyCheck->setVisible(value >= 0);
        VarahtelyAseBTN->setVisible(value >= 0);
    }
    const bool tapered = p.StructureTypeCode() == 6;
    // A tapered roof beam shows its sizes on a button in the profile box's
    // place; the button opens the tapered-beam shape.
    const bool taperedButton = tapered && p.sectionFamily == 1;
    // The button takes the place of the profile list for a tapered beam of family 1. The profile
    // searches below go by the structure type alone, so they are hidden for a tapered beam of
    // another family too.
    PLbtn_mitoitus->setVisible(taperedButton);
    PLbtn_mitoitus->setEnabled(taperedButton);
    PLlistaCB_mitoitus->setVisible(!taperedButton);
    for (QPushButton* b : {EtsiBTN_mitoitus, EtsiBTN_mitoitus2, EdellinenBTN_mitoitus, SeuraavaBTN_mitoitus})
        b->setVisible(!tapered);
    const bool spacing = spacingButtons != 0 && !designpage::IsSlabFamily(p.sectionFamily);
    for (QPushButton* b : {EtsiBTN_mitoitus3, SpacingDown, SpacingUp})
        b->setVisible(spacing);
    // The span search only for a member whose spans are all of one length.
    const bool spanSearch = designsearch::SpanSearchRefusal(p).empty();
    for (QPushButton* b : {JannevaliDown, EtsiBTN_jannevali, JannevaliUp})
        b->setVisible(spanButtons != 0 && spanSearch);
    // Nothing rearranges this panel by itself when its contents change, so it is laid out again
    // once the family, the texts and the sizes are settled.
    Panel17Resize();
    designPageRefreshed = 1;
    // The answer of the run goes back to the caller: 0 is what lets a change of library or family
    // start the profile search.
    return result;
}

// ---- Handlers of the boxes ---------------------------------------------

void TpaaikkunaFRM::MuotoCB_mitoitusChange()
{
    QELPUU_data& p = *projectData;
    const int index = MuotoCB_mitoitus->currentIndex();
    // An item past the families offered names none.
    if (index < 0 || index >= static_cast<int>(p.familyOrder.size()))
        return;
    const int family = p.familyOrder[static_cast<std::size_t>(index)];
    // Picking the family already in force must stop here, or the steps below would put the member
    // back to the first row and reset its fire exposure.
    if (family == p.sectionFamily)
        return;
    p.sectionFamily = family;
    SetFamilyControls(family);
    EtsiBTN_mitoitus3->setVisible(!designpage::IsSlabFamily(family));
    // The family's library again, from its first row.
    SectionLibrary* library = nullptr;
    switch (family) {
    case 0: library = &p.joists; break;
    case 1: library = &p.profiles; break;
    case 2: library = &p.ribbedSlabs; break;
    case 3: library = &p.boxedSlabs; break;
    case 4: library = &p.gluedI; break;
    case 5: library = &p.gluedBox; break;
    case 6: library = &p.semiBoxedSlabs; break;
    default: break;
    }
    if (library) {
        // (With the rows an input file restored for the session.)
        if (library->fileFlag == 1 && !library->FileName().empty()) {
            // The name is copied first, so it stays whole whatever Reload does to the library that
            // holds it.
            const std::string file = library->FileName();
            library->Reload(file);
        }
        // An empty library gets -1, the same mark for no section that choosing a library uses.
        library->activeRow = library->rowCount > 0 ? 0 : -1;
    }
    // A new family starts from full exposure without protection.
    auto& ints = p.fire.fireInts;
    // The loop sets entries 1 to 4 and 6 to 9 to 1. Entries 5 and 11 are set after it, 11 to 4 for
    // a slab and to 1 otherwise, and entry 10 is left alone. This must come before the refresh,
    // whose run reads the project.
    for (int side = 1; side <= 4; ++side) {
        ints[static_cast<std::size_t>(side)] = 1;
        ints[static_cast<std::size_t>(side + 5)] = 1;
    }
    ints[5] = 0;
    ints[11] = designpage::IsSlabFamily(family) ? 4 : 1;
    // A first profile that fails starts the search for one that passes
    // when the settings ask for it.
    int search = 0;
    if (RefreshDesignPage() == 0 && SettingInt(setting::SearchAfterFailedChange, search) && search > 0)
        EtsiBTN_mitoitusClick();
    // The arrows follow the spacing search button, whose state the refresh has just settled.
    // Asking relative to the page gives the right answer even when the page is not on the screen.
    SpacingDown->setVisible(EtsiBTN_mitoitus3->isVisibleTo(pages[DesignPage]));
    SpacingUp->setVisible(EtsiBTN_mitoitus3->isVisibleTo(pages[DesignPage]));
    Panel17Resize();
    // Both situation numbers are set to 1 after the run, so the self weight below is asked for in
    // that situation whatever the run left behind.
    p.designSituation = 1;
    p.materials.situation = 1;
    double weight = 0.0;
    p.SelfWeight(weight, -1, nullptr);
}

void TpaaikkunaFRM::MateriaaliCB_mitoitusChange()
{
    QELPUU_data& p = *projectData;
    const int index = MateriaaliCB_mitoitus->currentIndex();
    const auto& map = p.materialIndexMap;
    const bool valid = index >= 0 && index < static_cast<int>(map.size());
    // The map holds row numbers from zero, while materials count from one: if item 2 maps to 5,
    // the material is 6. A choice outside the map falls back to material 1.
    const int material = valid ? map[static_cast<std::size_t>(index)] + 1 : 1;
    // Tested with the new material and the present service class before anything is stored. A
    // result above zero allows the pair; zero refuses it in silence; a negative one refuses it
    // with a message whose row is the number without its sign, so -3 shows row 3.
    const int r = MaterialServiceClassRule(p, material, p.materials.serviceClass);
    if (r <= 0) {
        // Finds the item of the material still in force, to put the box back on it. If the map
        // does not hold that material, the first item is shown.
        int back = 0;
        for (std::size_t i = 0; i < map.size(); ++i)
            if (map[i] == p.materials.materialRow - 1) {
                back = static_cast<int>(i);
                break;
            }
        MateriaaliCB_mitoitus->setCurrentIndex(back);
        if (-r > 0)
            if (auto* dialogs = platform::Current().dialogs)
                dialogs->Inform(Text(401, 1), Text(1041, -r), platform::Icon::Information);
        return;
    }
    // The rule is asked for the new material by number, as the project still holds the old one at
    // this point.
    const int rule = EvaluateMaterialRule(p, material);
    EnableSettingsButton(JannAseBTN, Ticked(JannitysCheck) && Ticked(KylmaCheck) && rule == 1);
    EnableSettingsButton(FireJannAseBTN, Ticked(FireJannitysCheck) && Ticked(FireCheck) && rule == 1);
    p.materials.materialRow = material;
    // The rectangle library of the new material.
    if (p.UseMaterialLibrary(material) > 0) {
        BoxItems items;
        FillProfileCombo(items, p);
        ShowBoxItems(*PLlistaCB_mitoitus, items);
    }
    ShowSectionProperties();
    UpdateProfileStatusText();
    UpdateResultTabVisibility();
    if (designpage::FireDesignAvailable(p) == 0) {
        // The fire box keeps its tick here. The hidden panel is what keeps the fire design out of
        // the run below.
        p.fireSettings.situationActive = 0;
        Panel64->hide();
    } else {
        Panel64->show();
    }
    ShowMaterialInfoPicture(1);
    RunDesignCalculation();
}

void TpaaikkunaFRM::KosteusL_mitoitusChange()
{
    QELPUU_data& p = *projectData;
    // Service classes count from one and the items from zero, so the second item is class 2.
    const int chosen = KosteusL_mitoitus->currentIndex() + 1;
    const int r = MaterialServiceClassRule(p, p.materials.materialRow, chosen);
    // The same answer as for a material change: zero or less refuses the choice, and the box goes
    // back to the class in force before the message is shown.
    if (r <= 0) {
        KosteusL_mitoitus->setCurrentIndex(p.materials.serviceClass - 1);
        if (-r > 0)
            if (auto* dialogs = platform::Current().dialogs)
                dialogs->Inform(Text(401, 1), Text(1041, -r), platform::Icon::Information);
        return;
    }
    // The class is stored for design code version 4. With another version the project keeps the
    // class it has.
    if (p.designCodeVersion == 4)
        p.materials.serviceClass = chosen;
    RunDesignCalculation();
}

void TpaaikkunaFRM::RCluokka_mitoitusChange()
{
    QELPUU_data& p = *projectData;
    if (RCluokka_mitoitus->currentIndex() < 0)
        return;
    // Kept before the column is overwritten, because the rescaling needs both the old and the new
    // one.
    const int old = p.materials.gammaColumn;
    int rescale = 0;
    SettingInt(423, rescale);
    p.materials.gammaColumn = RCluokka_mitoitus->currentIndex() + 1;
    // A setting other than zero rescales the load factors the project already has. Without it,
    // structure types below 4 load their default files and have their loads generated anew, other
    // types are rescaled if the material table has rows in group 3, and failing that the user is
    // told. The run follows in each case.
    if (rescale != 0) {
        RescaleCombinationFactors(p, old, p.materials.gammaColumn);
    } else if (p.structureType < 4) {
        p.modelFile.LoadDefaultFiles(1);
        modelGenerator->GenerateLoads(p.structureType, 0, 1);
    } else if (p.materials.Table().GetRowCount(3) > 0) {
        RescaleCombinationFactors(p, old, p.materials.gammaColumn);
    } else if (auto* dialogs = platform::Current().dialogs) {
        dialogs->Inform(Text(400, 2), Text(408, 10));
    }
    RunDesignCalculation();
}

void TpaaikkunaFRM::PLlistaCB_mitoitusChange()
{
    QELPUU_data& p = *projectData;
    // The same pairing of family and library as in MuotoCB_mitoitusChange; a new family has to be
    // added in both places.
    SectionLibrary* library = nullptr;
    switch (p.sectionFamily) {
    case 0: library = &p.joists; break;
    case 1: library = &p.profiles; break;
    case 2: library = &p.ribbedSlabs; break;
    case 3: library = &p.boxedSlabs; break;
    case 4: library = &p.gluedI; break;
    case 5: library = &p.gluedBox; break;
    case 6: library = &p.semiBoxedSlabs; break;
    default: break;
    }
    // The item number is taken directly as the library row, so the list must keep the order of the
    // library. An empty choice stores -1.
    if (library)
        library->activeRow = PLlistaCB_mitoitus->currentIndex();
    ShowSectionProperties();
    UpdateProfileStatusText();
    // The tapered-beam button takes over the caption only while the list is the one in use.
    if (PLlistaCB_mitoitus->isVisibleTo(Panel17))
        PLbtn_mitoitus->setText(PLlistaCB_mitoitus->currentText());
    RunDesignCalculation();
}

void TpaaikkunaFRM::ApplySpacingInput()
{
    QELPUU_data& p = *projectData;
    // Kept so that the typed value can be compared with it.
    const double current = p.geometry.spacing;
    const std::string typed = KjakoCB_mitoitus->currentText().toStdString();
    // A box left as it showed the spacing asks for nothing.
    const std::optional<double> asked = num::boxEdited(typed, current, designpage::SpacingDecimals)
                                            ? designpage::TypedSpacing(typed)
                                            : std::optional<double>(current);
    // Three cases end here: an untouched box gives the present spacing, a valid text gives its own
    // value, and a text that is no spacing gives the present one again, with asked left empty for
    // the message below. Because an untouched box is not read back, leaving it cannot round a
    // spacing that has more decimals than the box shows.
    const double value = asked ? *asked : current;
    if (value != current) {
        p.geometry.spacing = value;
        // The model is brought to the new spacing before the run, since the design is calculated
        // from the model.
        modelGenerator->ApplyParameterList(p.structureType, nullptr);
        RunDesignCalculation();
        UpdateProfileStatusText();
        ShowSectionProperties();
        return;
    }
    // The spacing in force shows again; a text that is no spacing is
    // refused once it is off the box, so that leaving the box for the
    // message takes nothing more.
    ShowSpacing(KjakoCB_mitoitus, Qs(designpage::SpacingText(value)));
    // A box left blank, or holding just spaces and tabs, gets its spacing back without a message.
    if (!asked && typed.find_first_not_of(" \t") != std::string::npos)
        if (auto* dialogs = platform::Current().dialogs)
            editing::Refuse(*dialogs, p, designpage::SpacingRefusal(Text(206, 8), typed));
}

// ---- Check boxes --------------------------------------------------------

TpaaikkunaFRM::SituationBoxes TpaaikkunaFRM::NormalBoxes()
{
    // Gathers the settings and the widgets of one situation, so that the handlers below are
    // written once for both. The settings are held by reference, so a change goes straight to the
    // project. The order must match the fields of SituationBoxes.
    return {projectData->coldSettings,
            KylmaCheck,
            JannitysCheck,
            NurjahdusCheck,
            KiepahdusCheck,
            SlsCheck,
            SiirtymaCheck,
            VarahtelyCheck,
            KylmaAseBTN,
            JannAseBTN,
            NurjAseBTN,
            KiepAseBTN,
            SiirAseBTN,
            VarahtelyAseBTN};
}

TpaaikkunaFRM::SituationBoxes TpaaikkunaFRM::FireBoxes()
{
    // The fire design has no vibration check, so that box and its button are null; SlsBoxClick
    // tests for this before it uses them.
    return {projectData->fireSettings,
            FireCheck,
            FireJannitysCheck,
            FireNurjahdusCheck,
            FireKiepahdusCheck,
            FireSlsCheck,
            FireSiirtymaCheck,
            nullptr,
            PaloAseBTN,
            FireJannAseBTN,
            FireNurjAseBTN,
            FireKiepAseBTN,
            FireSiirAseBTN,
            nullptr};
}

void TpaaikkunaFRM::SituationBoxClick(const SituationBoxes& b)
{
    MitoitusAsetukset& s = b.settings;
    const bool on = Ticked(b.situation);
    s.situationActive = on ? 1 : 0;
    b.uls->setEnabled(on);
    b.sls->setEnabled(on);
    EnableSettingsButton(b.situationButton, on);
    // The groups follow the situation; their own choices stay stored.
    const int uls = s.ulsDesign, sls = s.slsDesign;
    // Called with false, the group handlers only update the boxes under them; the single run comes
    // at the end of this method.
    UlsBoxClick(b, false);
    SlsBoxClick(b, false);
    s.ulsDesign = uls;
    s.slsDesign = sls;
    RunDesignCalculation();
}

void TpaaikkunaFRM::UlsBoxClick(const SituationBoxes& b, bool sender)
{
    QELPUU_data& p = *projectData;
    // The stored choice is the box's own; the situation box only enables
    // its group (a box set while its situation is off keeps its choice).
    b.settings.ulsDesign = Ticked(b.uls) ? 1 : 0;
    // A ticked group counts only while its situation is on, so switching the situation off greys
    // everything under it without losing a choice.
    const bool on = Ticked(b.uls) && Ticked(b.situation);
    b.buckling->setEnabled(on);
    b.lateralBuckling->setEnabled(on);
    // The stress-check settings follow the material rule only when the
    // group is on; a rule other than 1 leaves the button as it is.
    if (!on)
        b.ulsButton->setEnabled(false);
    else if (EvaluateMaterialRule(p, p.materials.materialRow) == 1)
        b.ulsButton->setEnabled(true);
    // A settings button needs three ticks: its own box, the group and the situation.
    EnableSettingsButton(b.bucklingButton, on && Ticked(b.buckling));
    EnableSettingsButton(b.lateralBucklingButton, on && Ticked(b.lateralBuckling));
    // False comes from SituationBoxClick, which makes the run itself after both groups.
    if (sender)
        RunDesignCalculation();
}

void TpaaikkunaFRM::SlsBoxClick(const SituationBoxes& b, bool sender)
{
    b.settings.slsDesign = Ticked(b.sls) ? 1 : 0;
    // Built like the ultimate-limit-state group: the stored choice is the bare tick, and what may
    // be used depends on the situation too.
    const bool on = Ticked(b.sls) && Ticked(b.situation);
    b.deflection->setEnabled(on);
    EnableSettingsButton(b.deflectionButton, on && Ticked(b.deflection));
    if (b.vibration) {
        b.vibration->setEnabled(on);
        EnableSettingsButton(b.vibrationButton, on && Ticked(b.vibration));
    }
    if (sender)
        RunDesignCalculation();
}

// The stored choice of the buckling and lateral-torsional buckling boxes is
// the box's own, as with the group boxes: the ultimate-limit-state box only
// enables them. A member shown with its group off (an opened file) keeps
// the choice it holds whatever the box showed before.
void TpaaikkunaFRM::BucklingBoxClick(const SituationBoxes& b)
{
    b.settings.bucklingCheck = Ticked(b.buckling) ? 1 : 0;
    // The situation is not tested here. The user can click the box only while it is enabled, which
    // takes the situation as well, and RefreshDesignPage sets the button again after setting the
    // box in code.
    EnableSettingsButton(b.bucklingButton, Ticked(b.buckling) && Ticked(b.uls));
    RunDesignCalculation();
}

void TpaaikkunaFRM::LateralBucklingBoxClick(const SituationBoxes& b)
{
    b.settings.lateralBucklingCheck = Ticked(b.lateralBuckling) ? 1 : 0;
    EnableSettingsButton(b.lateralBucklingButton, Ticked(b.lateralBuckling) && Ticked(b.uls));
    RunDesignCalculation();
}

void TpaaikkunaFRM::DeflectionBoxClick(const SituationBoxes& b)
{
    // Stores the tick whether or not the group is on. The button goes by this one tick, and
    // RefreshDesignPage narrows it by the group and the situation when the box is set in code.
    b.settings.deflectionCheck = Ticked(b.deflection) ? 1 : 0;
    EnableSettingsButton(b.deflectionButton, Ticked(b.deflection));
    RunDesignCalculation();
}

// One short handler per box gives the connection table a common signature and picks the situation.
// The sender flag means something to the four group handlers, which pass it on; the others run the
// design whatever it says.
void TpaaikkunaFRM::KylmaCheckClick(bool) { SituationBoxClick(NormalBoxes()); }
void TpaaikkunaFRM::FireCheckClick(bool) { SituationBoxClick(FireBoxes()); }
void TpaaikkunaFRM::JannitysCheckClick(bool sender) { UlsBoxClick(NormalBoxes(), sender); }
void TpaaikkunaFRM::FireJannitysCheckClick(bool sender) { UlsBoxClick(FireBoxes(), sender); }
void TpaaikkunaFRM::NurjahdusCheckClick(bool) { BucklingBoxClick(NormalBoxes()); }
void TpaaikkunaFRM::FireNurjahdusCheckClick(bool) { BucklingBoxClick(FireBoxes()); }
void TpaaikkunaFRM::KiepahdusCheckClick(bool) { LateralBucklingBoxClick(NormalBoxes()); }
void TpaaikkunaFRM::FireKiepahdusCheckClick(bool) { LateralBucklingBoxClick(FireBoxes()); }
void TpaaikkunaFRM::SiirtymaCheckClick(bool) { DeflectionBoxClick(NormalBoxes()); }
void TpaaikkunaFRM::FireSiirtymaCheckClick(bool) { DeflectionBoxClick(FireBoxes()); }
void TpaaikkunaFRM::SlsCheckClick(bool sender) { SlsBoxClick(NormalBoxes(), sender); }
void TpaaikkunaFRM::FireSlsCheckClick(bool sender) { SlsBoxClick(FireBoxes(), sender); }

void TpaaikkunaFRM::VarahtelyCheckClick(bool)
{
    // Vibration belongs to the normal design alone, so this handler writes to its settings
    // directly instead of going through SituationBoxes.
    projectData->coldSettings.vibrationCheckOn = Ticked(VarahtelyCheck) ? 1 : 0;
    EnableSettingsButton(VarahtelyAseBTN, Ticked(VarahtelyCheck));
    RunDesignCalculation();
}

void TpaaikkunaFRM::InfoOnOffBTNClick()
{
    // The switch is read by PageDesignRun when it builds the request, so the details appear or
    // vanish by making the tree again with a new run.
    treeInfoSwitch = InfoOnOffBTN->isChecked() ? 1 : 0;
    RunDesignCalculation();
}

void TpaaikkunaFRM::KaikkiAukiBTNClick()
{
    if (KaikkiAukiBTN->isChecked())
        treeExpandSwitch = 1;
    RunDesignCalculation();
}

void TpaaikkunaFRM::KaikkiKiinniBTNClick()
{
    // Reads the button's state after the click. As the two expand buttons release each other, a
    // click normally leaves this one down and the switch at 0.
    treeExpandSwitch = KaikkiKiinniBTN->isChecked() ? 0 : 1;
    RunDesignCalculation();
}

// ---- Texts and layout -----------------------------------------------------

void TpaaikkunaFRM::UpdateResultTabVisibility()
{
    const CSVTiedosto& table = projectData->materials.Table();
    const int m = projectData->materials.materialRow;
    const int n = table.GetRowCount(89);
    // Materials count from one. A number outside the rows of the group leaves the tab as it is.
    if (m < 1 || m > n)
        return;
    double value = 1.0;
    const std::string& text = table.GetRow(89, m);
    // stod throws on a text that does not begin with a number and on one too large for a double.
    // An empty or unreadable entry therefore counts as 1, which allows the tab.
    try {
        value = text.empty() ? 1.0 : std::stod(text);
    } catch (...) {
        value = 1.0;
    }
    // Two things must hold: the material allows the tab, and the result tree is shown, as the view
    // of the last run left it. The next full run sets the tab again from its own outcome.
    PageControl1->setTabVisible(ResultFilePage, value > 0.0 && MitoitusTulokset->isVisibleTo(Panel33));
}

void TpaaikkunaFRM::UpdateProfileStatusText()
{
    std::string caption;
    const std::string text = designpage::ProfileStatusText(*projectData, &caption);
    // An empty caption leaves the button's text alone, so it does not lose the one it has.
    if (!caption.empty())
        PLbtn_mitoitus->setText(Qs(caption));
    if (ProfKuvaPanel2->isVisibleTo(Panel17))
        ProfKuvaPanel2->update();
    // The length of this text also decides in RunDesignCalculation whether the progress text is
    // shown.
    statusPanels[1]->setText(Qs(text));
    // A spacing of zero or less is not written to the box, which then keeps the text it has.
    if (projectData->geometry.spacing > 0.0)
        ShowSpacing(KjakoCB_mitoitus, Qs(designpage::SpacingText(projectData->geometry.spacing)));
}

void TpaaikkunaFRM::ShowSectionProperties()
{
    std::vector<std::string> properties;
    FillSectionPropertyList(properties, 0, *projectData);
    PLtiedot_mitoitus->clear();
    for (const auto& line : properties)
        PLtiedot_mitoitus->addItem(Qs(line));
    // The property list and the section picture show whenever the list has
    // items.
    const bool sectionView = !properties.empty();
    PLtiedot_mitoitus->setVisible(sectionView);
    ProfKuvaPanel2->setVisible(sectionView);
    ProfKuvaPanel2->update();
    // The least height depends on the height of the font, on whether there is a list to show and
    // on whether the section is a slab. It replaces the starting height from BuildDesignPage, and
    // the left column scrolls when the window is too low for it.
    Panel17->setMinimumHeight(designpage::SectionPanelLeastHeight(
        sectionView, designpage::IsSlabFamily(projectData->sectionFamily), Panel17->fontMetrics().height()));
}

void TpaaikkunaFRM::Panel17Resize()
{
    // Copies a widget's place into the plain box of the layout rule, which can then work on
    // numbers alone, without widgets.
    auto box = [](QWidget* w) {
        designpage::Box b;
        b.left = w->x();
        b.top = w->y();
        b.width = w->width();
        b.height = w->height();
        return b;
    };
    designpage::SectionPanel s;
    s.width = Panel17->width();
    s.height = Panel17->height();
    s.slab = designpage::IsSlabFamily(projectData->sectionFamily);
    // Reads the mark ApplyDesignPageTexts leaves when the vocabulary has no text for the spacing
    // label.
    s.spacingLabelOff = Label3->text() == "?";
    s.library = box(PLkirjastoBTN_mitoitus);
    s.list = box(PLlistaCB_mitoitus);
    s.spacing = box(KjakoCB_mitoitus);
    s.label = box(Label3);
    s.properties = box(PLtiedot_mitoitus);
    s.picture = box(ProfKuvaPanel2);
    s.taperedButton = box(PLbtn_mitoitus);
    // The rule changes the boxes in place, starting from where the widgets stand now, and the
    // results are then written back. Moving the children does not resize the panel itself, so this
    // cannot set off another resize of it.
    designpage::LayOutSectionPanel(s);
    auto place = [](QWidget* w, const designpage::Box& b) { w->setGeometry(b.left, b.top, b.width, b.height); };
    place(PLkirjastoBTN_mitoitus, s.library);
    place(PLlistaCB_mitoitus, s.list);
    place(KjakoCB_mitoitus, s.spacing);
    place(Label3, s.label);
    place(PLtiedot_mitoitus, s.properties);
    place(ProfKuvaPanel2, s.picture);
    place(PLbtn_mitoitus, s.taperedButton);
    // The spacing box and its label are shown or hidden together, as the rule decided from the
    // family and the size of the panel.
    KjakoCB_mitoitus->setVisible(s.spacingVisible);
    Label3->setVisible(s.spacingVisible);
}
