#include "TValmismallitFRMView.h"

#include "WindowWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using windowsview::qs;
using windowsview::ss;

TValmismallitFRMView::TValmismallitFRMView(QWidget* owner, QELPUU_data& project, std::string* buffer,
                                           int structureType, platform::Dialogs* dialogs)
    : QDialog(owner), c_(project, buffer, structureType, dialogs)
{
    setObjectName("TValmismallitFRM");
    setModal(true);
    c_.FormShow();
    TreeView1 = new QTreeWidget(this);
    TreeView1->setHeaderHidden(true);
    Label1 = new QLabel(qs(c_.descriptionLabel), this);
    Label2 = new QLabel(qs(c_.pictureLabel), this);
    Label3 = new QLabel(qs(c_.nameLabel), this);
    Image1 = new QLabel(this);
    Image1->setMinimumSize(160, 120);
    Edit1 = new QLineEdit(this);
    Edit1->setMinimumWidth(180);
    Memo1 = new QPlainTextEdit(this);
    OKbutton = new QPushButton(qs(c_.okText), this);
    CANCELbutton = new QPushButton(qs(c_.cancelText), this);
    HELPbutton = new QPushButton(qs(c_.helpText), this);
    LisaaNappi = new QPushButton(qs(c_.addText), this);
    PoistaNappi = new QPushButton(qs(c_.deleteText), this);
    Panel7 = new QWidget(this);
    auto* own = new QHBoxLayout(Panel7);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(Label3);
    own->addWidget(Edit1, 1);
    own->addWidget(LisaaNappi);
    own->addWidget(PoistaNappi);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel7);
    right->addWidget(Label1);
    right->addWidget(Memo1, 1);
    right->addWidget(Label2);
    right->addWidget(Image1, 1);
    // The tree and the template's panel side by side, the splitter in the
    // colour of the settings.
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(5);
    Splitter1->setStyleSheet(QString("QSplitter::handle { background-color: rgb(%1, %2, %3); }")
                                 .arg(c_.splitterRed)
                                 .arg(c_.splitterGreen)
                                 .arg(c_.splitterBlue));
    auto* rightPanel = new QWidget(Splitter1);
    rightPanel->setLayout(right);
    right->setContentsMargins(4, 0, 0, 0);
    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(rightPanel);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    // The description and the picture keep room to be read beside the
    // tree, also while a folder (with neither) is selected.
    TreeView1->setMinimumWidth(200);
    Splitter1->setChildrenCollapsible(false);
    // The header: a page of the data folder, hidden when none ships.
    RichEdit1 = new windowsview::InfoFileView(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setMaximumHeight(60);
    if (!c_.headerFile.empty())
        RichEdit1->Show(windows::LoadInfoFile(c_.headerFile));
    RichEdit1->setVisible(!c_.headerFile.empty());
    NotReadLabel = new QLabel(qs(c_.ownListNotRead), this);
    NotReadLabel->setObjectName("NotReadLabel");
    NotReadLabel->setWordWrap(true);
    NotReadLabel->setVisible(!c_.ownListNotRead.empty());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    buttons->addWidget(CANCELbutton);
    buttons->addWidget(HELPbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1);
    layout->addWidget(NotReadLabel);
    layout->addWidget(Splitter1, 1);
    layout->addLayout(buttons);
    resize(820, 480);
    Splitter1->setSizes({280, 540});
    setWindowTitle(qs(c_.caption));
    Panel7->setVisible(c_.ownPanelVisible);
    Edit1->setText(qs(c_.edit1));
    FillTree();

    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_)
            return;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item)
                c_.TreeView1Change(static_cast<int>(i));
        ShowSelected();
    });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (c_.okEnabled && c_.TreeView1DblClick(c_.selected))
            accept();
    });
    connect(OKbutton, &QPushButton::clicked, this, [this] {
        if (c_.OKbuttonClick())
            accept();
    });
    connect(CANCELbutton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HELPbutton, &QPushButton::clicked, this, [this] { c_.HELPbuttonClick(); });
    connect(LisaaNappi, &QPushButton::clicked, this, [this] {
        TakeEdits();
        if (c_.LisaaNappiClick())
            FillTree();
    });
    connect(PoistaNappi, &QPushButton::clicked, this, [this] {
        if (c_.PoistaNappiClick())
            FillTree();
    });
}

void TValmismallitFRMView::TakeEdits()
{
    c_.edit1 = ss(Edit1->text());
    c_.memo.clear();
    for (const QString& line : Memo1->toPlainText().split('\n'))
        c_.memo.push_back(ss(line));
}

void TValmismallitFRMView::FillTree()
{
    filling_ = true;
    TreeView1->clear();
    items_.clear();
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    for (const auto& n : c_.nodes) {
        QTreeWidgetItem* item = n.parent >= 0 && n.parent < static_cast<int>(items_.size())
                                    ? new QTreeWidgetItem(items_[static_cast<std::size_t>(n.parent)])
                                    : new QTreeWidgetItem(TreeView1);
        item->setText(0, qs(n.name));
        if (n.folder)
            item->setIcon(0, folder);
        items_.push_back(item);
    }
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->setExpanded(c_.nodes[i].expanded);
    if (c_.selected >= 0 && c_.selected < static_cast<int>(items_.size()))
        TreeView1->setCurrentItem(items_[static_cast<std::size_t>(c_.selected)]);
    filling_ = false;
    ShowSelected();
}

void TValmismallitFRMView::ShowSelected()
{
    Label1->setVisible(c_.memoVisible);
    Memo1->setVisible(c_.memoVisible);
    Memo1->setReadOnly(!c_.memoEditable);
    QStringList lines;
    for (const auto& l : c_.memo)
        lines << qs(l);
    Memo1->setPlainText(lines.join("\n"));
    Edit1->setText(qs(c_.edit1));
    const bool picture = !c_.picturePath.empty();
    Label2->setVisible(picture);
    Image1->setVisible(picture);
    if (picture)
        Image1->setPixmap(QPixmap(qs(c_.picturePath)).scaled(Image1->size(), Qt::KeepAspectRatio));
    OKbutton->setEnabled(c_.okEnabled);
    PoistaNappi->setEnabled(c_.deleteEnabled);
}
