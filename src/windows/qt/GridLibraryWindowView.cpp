/*
 * Shows a profile library as a modal dialog: a checkable list beside tabs for the value grid, an
 * info text, a symbol picture and a scaled drawing. The state lives in the GridLibraryWindow
 * object behind c_, made as the slab or the glulam class; the widgets only mirror it. User actions
 * call a method of that object, and most then run Sync, which refills the changing widgets from
 * it. Typed grid values travel the other way through TakeGrid, which has to run before a method
 * that uses them. Closing passes through done, where the object may refuse an OK.
 */
#include "GridLibraryWindowView.h"

#include "TMAtDBvalintaFRMView.h"
#include "WindowWidgets.h"
#include "textfile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

using windowsview::qs;

namespace {

// The drawing page. It keeps only a reference to the window object, which the dialog owns, and
// leaves the drawing itself to the function installed through PaintSectionPicture.
class ScaleBox : public QWidget {
public:
    explicit ScaleBox(GridLibraryWindow& c) : c_(c) { setMinimumSize(200, 160); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // With no function installed the page stays a plain white box. The callback holds the
        // painter by reference, so it has to run before paintEvent returns.
        auto& paint = GridLibraryWindowView::PaintSectionPicture();
        if (paint)
            c_.PaintWithCopy([&](QELPUU_data& project) { paint(painter, width(), height(), project); });
    }

private:
    GridLibraryWindow& c_;
};

} // namespace

// One function object shared by all these dialogs, handed out by reference so that a caller
// installs its painter by assigning to it. Being a local static, it is created on the first call
// and does not depend on the start-up order of other files.
std::function<void(QPainter&, int, int, QELPUU_data&)>& GridLibraryWindowView::PaintSectionPicture()
{
    static std::function<void(QPainter&, int, int, QELPUU_data&)> paint;
    return paint;
}

// Builds the window object first, then the widgets, then the fixed texts, and connects the
// handlers last, before the first Sync. The project is captured by reference for the database
// choice, so it must outlive the dialog.
GridLibraryWindowView::GridLibraryWindowView(QWidget* owner, QELPUU_data& project, Kind kind, int mode,
                                             platform::Dialogs* dialogs)
    : QDialog(owner)
{
    if (kind == Kind::Slab) {
        // The plain pointer is taken before ownership moves to c_. It stays null for the other
        // kind, and later code tests it to decide whether the slab-only controls and handlers
        // apply.
        auto slab = std::make_unique<TLaattaPalkkiFRM>(project, mode, dialogs);
        slab_ = slab.get();
        c_ = std::move(slab);
        setObjectName("TLaattaPalkkiFRM");
    } else {
        c_ = std::make_unique<TLiimapalkkiFRM>(project, mode, dialogs);
        setObjectName("TLiimapalkkiFRM");
    }
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    // This runs before the captions, lists and visibility flags are read from the object below.
    c_->FormShow();

    Label1 = new QLabel(this);
    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Label2 = new QLabel(this);
    ProfiiliListBox = new windowsview::CheckList(this);
    RuksiOhjeMemo = new QLabel(this);
    RuksiOhjeMemo->setWordWrap(true);
    BitBtn1 = new QPushButton(this);
    Label4 = new QLabel(this);
    ComboBox1 = new QComboBox(this);
    TuoToinenKanta = new QPushButton(this);
    PalautaOletusKanta = new QPushButton(this);

    Pages = new QTabWidget(this);
    auto* gridPage = new QWidget;
    ValueListEditor1 = new windowsview::ValueListEditor(gridPage);
    LisaaNappi = new QPushButton;
    PoistaNappi = new QPushButton;
    MuutaNappi = new QPushButton;
    auto* edit = new QHBoxLayout;
    edit->addWidget(LisaaNappi);
    edit->addWidget(MuutaNappi);
    edit->addWidget(PoistaNappi);
    auto* gridLayout = new QVBoxLayout(gridPage);
    gridLayout->addWidget(ValueListEditor1, 1);
    gridLayout->addLayout(edit);
    RichEdit1 = new QTextBrowser;
    auto* picturePage = new QWidget;
    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignCenter);
    auto* pictureLayout = new QVBoxLayout(picturePage);
    pictureLayout->addWidget(Image1);
    PaintBox1 = new ScaleBox(*c_);
    // The order of these calls fixes the page numbers used later: 0 grid, 1 info text, 2 symbol
    // picture, 3 drawing. A page inserted between them would shift the setTabText and
    // setTabVisible calls, also the one in Sync.
    Pages->addTab(gridPage, QString());
    Pages->addTab(RichEdit1, QString());
    Pages->addTab(picturePage, QString());
    Pages->addTab(PaintBox1, QString());

    OKbutton = new QPushButton(this);
    CANCELbutton = new QPushButton(this);
    HELPbutton = new QPushButton(this);

    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(Button1);
    left->addWidget(Label2);
    left->addWidget(ProfiiliListBox, 1);
    left->addWidget(BitBtn1);
    left->addWidget(Label4);
    left->addWidget(ComboBox1);
    left->addWidget(TuoToinenKanta);
    left->addWidget(PalautaOletusKanta);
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
        {LisaaNappi, "LisaaNappi"},
        {PoistaNappi, "PoistaNappi"},
        {MuutaNappi, "MuutaNappi"},
        {TuoToinenKanta, "TuoToinenKanta"},
        {PalautaOletusKanta, "PalautaOletusKanta"},
        {ComboBox1, "ComboBox1"},
        {Pages, "Pages"},
        {ProfiiliListBox, "ProfiiliListBox"},
        {ValueListEditor1, "ValueListEditor1"},
        {RichEdit1, "RichEdit1"},
        {PaintBox1, "PaintBox1"},
        {Image1, "Image1"},
        {RuksiOhjeMemo, "RuksiOhjeMemo"}});
    resize(860, 620);

    GridLibraryWindow& c = *c_;
    setWindowTitle(qs(c.caption));
    Label1->setText(qs(c.label1));
    Label2->setText(qs(c.label2));
    OKbutton->setText(qs(c.okText));
    CANCELbutton->setText(qs(c.cancelText));
    HELPbutton->setText(qs(c.helpText));
    LisaaNappi->setText(qs(c.addText));
    PoistaNappi->setText(qs(c.deleteText));
    MuutaNappi->setText(qs(c.changeText));
    TuoToinenKanta->setText(qs(c.mergeText));
    PalautaOletusKanta->setText(qs(c.restoreText));
    Pages->setTabText(0, qs(c.tab1Text));
    Pages->setTabText(1, qs(c.infoTabText));
    Pages->setTabText(2, qs(c.tab3Text));
    Pages->setTabText(3, qs(c.tab4Text));
    Pages->setTabVisible(1, c.infoTabVisible);
    if (c.infoTabVisible) {
        std::string info;
        // When the help file cannot be read, the page shows a sentence about the failure in place
        // of the text.
        if (!textfile::readBytes(c.infoPath, info))
            info = textfile::notReadSentence(c.infoPath, "help file", textfile::lastReadFailure());
        RichEdit1->setPlainText(QString::fromUtf8(info.data(), static_cast<qsizetype>(info.size())));
    }
    QStringList hint;
    for (const auto& line : c.hintLines)
        hint << qs(line);
    RuksiOhjeMemo->setText(hint.join("\n"));
    BitBtn1->setVisible(slab_ != nullptr);
    Label4->setVisible(slab_ != nullptr);
    ComboBox1->setVisible(slab_ != nullptr);
    if (slab_) {
        BitBtn1->setText(qs(slab_->checkAllText));
        Label4->setText(qs(slab_->sortLabel));
        for (const auto& item : slab_->sortItems)
            ComboBox1->addItem(qs(item));
        // The sort box is filled and set before its signal is connected below, so this does not
        // start a re-sort.
        ComboBox1->setCurrentIndex(slab_->sortIndex);
    }
    for (QPushButton* b : {LisaaNappi, PoistaNappi, MuutaNappi})
        b->setVisible(c.editButtonsVisible);

    ProfiiliListBox->onCheck = [this](int row, bool checked) { c_->CheckRow(row, checked); };
    // Sync itself sets the current row, so without the syncing_ test a refill could come back here
    // as a click and start another one.
    ProfiiliListBox->onSelect = [this](int row) {
        if (!syncing_) { c_->ProfiiliListBoxClick(row); Sync(); }
    };
    // For the slab kind an edit is handed over at once and the rows are written back, since the
    // handler may have changed them. For the other kind the typed values stay in the widget until
    // the add or change button takes them.
    ValueListEditor1->onStringsChange = [this] {
        if (syncing_ || !slab_)
            return;
        TakeGrid();
        slab_->ValueListEditor1StringsChange();
        ValueListEditor1->ApplyHidden(c_->grid);
        ValueListEditor1->SetRows(c_->grid);
    };
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_ && slab_) { slab_->ComboBox1Change(i); Sync(); }
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { c_->CheckAll(); Sync(); });
    // Add and change work on the typed values, so the grid is taken first; Sync afterwards
    // overwrites the widget with the object's rows. Delete skips the taking, so unsaved typing is
    // replaced by whatever grid the object then holds.
    connect(LisaaNappi, &QPushButton::clicked, this, [this] { TakeGrid(); c_->LisaaNappiClick(); Sync(); });
    connect(MuutaNappi, &QPushButton::clicked, this, [this] { TakeGrid(); c_->MuutaNappiClick(); Sync(); });
    connect(PoistaNappi, &QPushButton::clicked, this, [this] { c_->PoistaNappiClick(); Sync(); });
    connect(Button1, &QPushButton::clicked, this, [this] { c_->Button1Click(); Sync(); });
    connect(TuoToinenKanta, &QPushButton::clicked, this, [this] { c_->TuoToinenKantaClick(); Sync(); });
    connect(PalautaOletusKanta, &QPushButton::clicked, this, [this] { c_->PalautaOletusKantaClick(); Sync(); });
    // The library button offers the predefined libraries in the database
    // choice window.
    c_->chooseDatabase = [this, &project, dialogs](int listKind, int preselected, std::string& path) {
        // The caller gets -1 if the choice window leaves result as it is. The return value of exec
        // is not used, so result and path alone carry the answer.
        int result = -1;
        TMAtDBvalintaFRMView choice(this, project, listKind, preselected, result, path, dialogs);
        choice.exec();
        return result;
    };
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_->HELPbuttonClick(); });
    connect(OKbutton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    // The first fill of the list, the grid and the library button, which were left empty above.
    Sync();
}

GridLibraryWindowView::~GridLibraryWindowView() = default;

// Copies the rows as they stand in the editor over the object's grid, replacing what it held.
void GridLibraryWindowView::TakeGrid()
{
    c_->grid = ValueListEditor1->Rows();
}

// Refills the widgets whose content can change while the dialog is open; the texts set once in the
// constructor are not touched. The syncing_ flag is up throughout, so that the select, edit and
// sort handlers ignore changes made here.
void GridLibraryWindowView::Sync()
{
    syncing_ = true;
    GridLibraryWindow& c = *c_;
    Button1->setText(qs(c.libraryButtonText));
    Button1->setEnabled(c.libraryButtonEnabled);
    Button1->setToolTip(qs(c.libraryButtonReason));
    std::vector<std::string> names;
    std::vector<bool> checked;
    for (const auto& item : c.items) {
        names.push_back(item.name);
        checked.push_back(item.checked);
    }
    ProfiiliListBox->SetItems(names, checked);
    // A negative position means no selected profile, and the row is then not set.
    if (c.selectedPosition >= 0)
        ProfiiliListBox->setCurrentRow(c.selectedPosition);
    ValueListEditor1->SetRows(c.grid);
    ValueListEditor1->ApplyHidden(c.grid);
    ValueListEditor1->resizeColumnsToContents();
    PalautaOletusKanta->setVisible(c.restoreVisible);
    // The symbol picture's page shows while the data folder has a picture
    // for the profile, never as an empty page.
    if (!c.symbolPicture.empty())
        Image1->setPixmap(QPixmap(qs(c.symbolPicture)));
    // The test is on the loaded picture, not on the name, so a file that cannot be loaded also
    // hides the page.
    Pages->setTabVisible(2, !Image1->pixmap().isNull());
    // This only queues a repaint; the drawing is made later, from the state the object has then.
    PaintBox1->update();
    syncing_ = false;
}

// QDialog's accept and reject both end here, so this one place covers the ways of closing.
void GridLibraryWindowView::done(int result)
{
    // OK writes the changes and may keep the window open; Cancel, Escape
    // and the close box leave without them.
    if (result == QDialog::Accepted) {
        // A false answer returns before QDialog::done, so the dialog stays open with its widgets
        // as they were.
        if (!c_->FormCloseQuery())
            return;
    } else {
        c_->Cancel();
    }
    QDialog::done(result);
}
