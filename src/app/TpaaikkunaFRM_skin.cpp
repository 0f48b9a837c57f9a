// The main window's titles and pictures: the design-code and project
// labels of the top bar, the page titles, the caption of the diagrams
// page's member picture, and the axis and background pictures that the
// data folder's "modules" folder may bring.
#include "TpaaikkunaFRM.h"

#include "NumberedSettings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QMargins>
#include <QString>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <string>

namespace {

// A picture that fills its panel behind the panel's own controls and
// follows the panel's size.
class BackgroundPicture : public QLabel {
public:
    BackgroundPicture(QWidget* panel, const char* name) : QLabel(panel)
    {
        setObjectName(name);
        setScaledContents(true);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        panel->installEventFilter(this);
        setGeometry(panel->rect());
        lower();
        hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            lower();
        }
        return QLabel::eventFilter(watched, event);
    }
};

// The box layout below root that holds w directly; null when none.
QBoxLayout* LayoutHolding(QLayout* root, QWidget* w)
{
    if (!root)
        return nullptr;
    if (root->indexOf(w) >= 0)
        return qobject_cast<QBoxLayout*>(root);
    for (int i = 0; i < root->count(); ++i)
        if (QBoxLayout* inner = LayoutHolding(root->itemAt(i)->layout(), w))
            return inner;
    return nullptr;
}

QLabel* Title(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 1);
    label->setFont(font);
    return label;
}

// A small picture of the axes beside a figure; shown once it has a picture.
// The room of an axis picture; a larger picture is scaled down into it.
constexpr int AxisRoomWidth = 120, AxisRoomHeight = 80;

QLabel* AxisPicture(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMaximumSize(AxisRoomWidth, AxisRoomHeight);
    label->setScaledContents(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->hide();
    return label;
}

// An axis picture placed in a figure's column or row. It is aligned in its
// place, so that its small size bounds only itself: left to the layout, a
// column would be no wider than its narrowest part and the figure beside
// the picture would shrink to its least size.
void PlaceAxisPicture(QBoxLayout* layout, int index, QLabel* picture)
{
    layout->insertWidget(index, picture, 0, Qt::AlignLeft | Qt::AlignBottom);
}

} // namespace

void TpaaikkunaFRM::BuildTitlesAndPictures()
{
    // The top bar: the design code in force after the structure buttons,
    // the project box's label before the box.
    auto* bar = qobject_cast<QBoxLayout*>(Panel1->layout());
    NormiL = new QLabel(Panel1);
    NormiL->setObjectName("NormiL");
    NormiL->setContentsMargins(8, 0, 8, 0);
    bar->insertWidget(bar->indexOf(Panel20) + 1, NormiL);
    ProjectL = new QLabel(Panel1);
    ProjectL->setObjectName("ProjectL");
    ProjectL->setBuddy(ProjectFolderCB);
    bar->insertWidget(bar->indexOf(ProjectFolderCB), ProjectL);

    // The titles of the structure, loads and design pages, above their
    // left columns; the caption of the diagrams page's member picture.
    const std::pair<QWidget*, const char*> titled[] = {
        {GeometriaPuu, "MainTitle1"}, {KuormaCB, "MainTitle2"}, {MuotoCB_mitoitus, "MainTitle3"}};
    for (int i = 0; i < 3; ++i) {
        // The design page's boxes sit in a grid of the column: the title
        // goes above the grid.
        QWidget* first = titled[i].first;
        QWidget* page = first->parentWidget();
        QBoxLayout* column = LayoutHolding(page->layout(), first);
        if (!column)
            column = qobject_cast<QBoxLayout*>(page->layout());
        MainTitles[i] = Title(page, titled[i].second);
        column->insertWidget(0, MainTitles[i]);
    }
    TuloskuvaTabSheet = Title(Panel23, "TuloskuvaTabSheet");
    if (auto* column = qobject_cast<QBoxLayout*>(Panel23->layout()))
        column->insertWidget(0, TuloskuvaTabSheet);

    // The axis pictures: beside the model, structure and loads figures, in
    // the result-file page's column (the report's first picture) and in the
    // design page's results header.
    Image2 = AxisPicture(pages[StartPage], "Image2");
    if (QBoxLayout* l = LayoutHolding(pages[StartPage]->layout(), MalliKoordinaatit))
        PlaceAxisPicture(l, -1, Image2);
    Image4 = AxisPicture(pages[StructurePage], "Image4");
    if (QBoxLayout* l = LayoutHolding(pages[StructurePage]->layout(), TrackBar1))
        PlaceAxisPicture(l, -1, Image4);
    Image5 = AxisPicture(pages[LoadsPage], "Image5");
    if (QBoxLayout* l = LayoutHolding(pages[LoadsPage]->layout(), Panel14))
        PlaceAxisPicture(l, -1, Image5);
    Image3 = AxisPicture(TulosFontBTN->parentWidget(), "Image3");
    if (auto* l = qobject_cast<QBoxLayout*>(TulosFontBTN->parentWidget()->layout()))
        PlaceAxisPicture(l, -1, Image3);
    // The results header's picture gives way when the header has no room
    // for it (Panel30Resize).
    Image6 = AxisPicture(Panel30, "Image6");
    if (auto* l = qobject_cast<QBoxLayout*>(Panel30->layout()))
        PlaceAxisPicture(l, l->indexOf(TotalKALabel) + 1, Image6);
    Panel30->installEventFilter(this);

    // The backgrounds: the top bar, the four button panels of the start,
    // structure and loads pages, the page area, the left column and the
    // structure buttons' bar.
    const std::pair<QWidget*, const char*> backgrounds[8] = {
        {Panel1, "TaustaKuva1"}, {Panel46, "TaustaKuva2"}, {Panel4, "TaustaKuva3"}, {Panel9, "TaustaKuva4"},
        {Panel50, "TaustaKuva5"}, {Panel55, "TaustaKuva6"}, {Panel61, "TaustaKuva7"}, {Panel20, "TaustaKuva8"}};
    for (int i = 0; i < 8; ++i)
        TaustaKuva[i] = new BackgroundPicture(backgrounds[i].first, backgrounds[i].second);
}

void TpaaikkunaFRM::ApplyTitleTexts()
{
    // The design code's name may take two lines, so that the top bar keeps
    // room for its logo: the label is as wide as the longer half of the
    // name broken at the blank nearest its middle.
    const QString code = Qs(Text(201, 1));
    NormiL->setText(code);
    NormiL->setWordWrap(true);
    const QFontMetrics metrics(NormiL->font());
    int lines = metrics.horizontalAdvance(code);
    for (qsizetype blank = code.indexOf(' '); blank > 0; blank = code.indexOf(' ', blank + 1))
        lines = std::min(lines, std::max(metrics.horizontalAdvance(code.left(blank)),
                                         metrics.horizontalAdvance(code.mid(blank + 1))));
    const QMargins margins = NormiL->contentsMargins();
    NormiL->setFixedWidth(lines + margins.left() + margins.right() + 2);
    ProjectL->setText(Qs(Text(201, 2)));
    for (int i = 0; i < 3; ++i)
        MainTitles[i]->setText(Qs(Text(212, i + 1)));
    TuloskuvaTabSheet->setText(Qs(Text(221, 1)));
}

void TpaaikkunaFRM::ApplyProjectSelectorSetting()
{
    int projectSelector = setting::ProjectSelector.FallbackInt();
    SettingInt(setting::ProjectSelector, projectSelector);
    if (projectSelector == 0) {
        ProjectL->hide();
        ProjectFolderCB->hide();
    }
}

void TpaaikkunaFRM::LoadAxisAndBackgroundPictures()
{
    const auto picture = [this](const char* name, QPixmap& out) {
        std::string path = std::string("modules/") + name;
        if (projectData->DataFilePath(path, 1, 1) != 1)
            return false;
        out = QPixmap(Qs(path));
        return !out.isNull();
    };
    // The axes: every figure's picture, shown only with the file.
    QPixmap axes;
    const bool haveAxes = picture("xyz.bmp", axes);
    // Shown whole, scaled down to the room with its proportions; the room
    // test of the results header reads the size shown.
    if (haveAxes && (axes.width() > AxisRoomWidth || axes.height() > AxisRoomHeight))
        axes = axes.scaled(AxisRoomWidth, AxisRoomHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    for (QLabel* image : {Image2, Image3, Image4, Image5, Image6}) {
        if (haveAxes)
            image->setPixmap(axes);
        else
            image->clear();
        image->setVisible(haveAxes);
    }
    Panel30Resize();
    // Backgrounds: file n serves its pictures, which are hidden without it.
    const std::pair<const char*, std::vector<int>> backgrounds[] = {
        {"background1.bmp", {0}}, {"background2.bmp", {1, 2, 3, 4}}, {"background3.bmp", {5}},
        {"background4.bmp", {6, 7}}};
    for (const auto& [file, targets] : backgrounds) {
        QPixmap background;
        const bool have = picture(file, background);
        for (int i : targets) {
            if (have)
                TaustaKuva[i]->setPixmap(background);
            TaustaKuva[i]->setVisible(have);
            TaustaKuva[i]->lower();
        }
    }
}
