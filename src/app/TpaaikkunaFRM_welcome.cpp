// The main window's welcome page and web pages, the information boxes, the
// colours and fonts of the first showing, the About window, the update
// command, the end of a desktop session and the wiring of worker copies.
//
// The welcome page is a local page of the data folder in a text browser: no
// web page is fetched by the program. A web address is shown as a link, and
// the system browser opens it only when the user clicks it, or as the
// configured exit page when the program closes.
#include "TpaaikkunaFRM.h"
#include "filewriter.h"

#include "NumberedSettings.h"
#include "Platform.h"
#include "RunningExecutable.h"
#include "TAboutFRM.h"
#include "TextBoxFile.h"
#include "TextParsing.h"
#include "WelcomePage.h"
#include "apputil.h"
#include "textfile.h"

#include <QApplication>
#include <QBitmap>
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSessionManager>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include <cerrno>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

namespace {

// A welcome image: a picture that runs its action when clicked.
class WelcomeImage : public QLabel {
public:
    explicit WelcomeImage(QWidget* parent) : QLabel(parent) {}
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
        QLabel::mousePressEvent(event);
    }
};

// The address the system browser is given: "www." gets a scheme.
std::string BrowserAddress(const std::string& address)
{
    if (address.size() >= 4 && (address.compare(0, 4, "www.") == 0 || address.compare(0, 4, "WWW.") == 0))
        return "https://" + address;
    return address;
}

bool InsideFolder(const std::string& folder, const std::string& path)
{
    std::error_code error;
    const auto base = std::filesystem::weakly_canonical(folder, error);
    const auto target = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    const std::string b = base.string() + "/";
    return target.string().compare(0, b.size(), b) == 0;
}

QWidget* InfoPanel(QWidget* parent, const char* panelName, const char* boxName, QTextEdit*& box)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(panelName);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    box = new QTextEdit(panel);
    box->setObjectName(boxName);
    box->setReadOnly(true);
    box->setMaximumHeight(110);
    layout->addWidget(box);
    return panel;
}

} // namespace

// ---- Controls ----------------------------------------------------------

void TpaaikkunaFRM::BuildWelcomePage()
{
    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, pages[WelcomePage]);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel62 = new QWidget(pages[WelcomePage]);
    Panel62->setObjectName("Panel62");
    Panel62->setFixedHeight(8);
    for (int i = 0; i < 15; ++i) {
        auto* image = new WelcomeImage(Panel62);
        image->setObjectName(QString("WelcomeImage%1").arg(i + 1));
        image->setCursor(Qt::PointingHandCursor);
        image->hide();
        const int group = i < 10 ? 123 : 133;
        const int row = i < 10 ? i + 1 : i - 9;
        image->onClick = [this, group, row] { OpenWelcomeLink(group, row); };
        WelcomeImages[i] = image;
    }
    // The browser with its Back button above it: a page followed from the
    // start page (the program help) leads back to the page before. The
    // button shows while there is a page to go back to.
    auto* browserPanel = new QWidget(pages[WelcomePage]);
    browserPanel->setObjectName("Panel63");
    auto* browserColumn = new QVBoxLayout(browserPanel);
    browserColumn->setContentsMargins(0, 0, 0, 0);
    browserColumn->setSpacing(2);
    WelcomeBackBTN = new QPushButton(browserPanel);
    WelcomeBackBTN->setObjectName("WelcomeBackBTN");
    WelcomeBackBTN->hide();
    CppWebBrowser1 = new QTextBrowser(browserPanel);
    CppWebBrowser1->setObjectName("CppWebBrowser1");
    CppWebBrowser1->setOpenLinks(false);
    connect(CppWebBrowser1, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { WelcomeLinkClicked(url.toString().toStdString()); });
    connect(CppWebBrowser1, &QTextBrowser::backwardAvailable, WelcomeBackBTN, &QWidget::setVisible);
    connect(WelcomeBackBTN, &QPushButton::clicked, CppWebBrowser1, &QTextBrowser::backward);
    browserColumn->addWidget(WelcomeBackBTN, 0, Qt::AlignLeft);
    browserColumn->addWidget(CppWebBrowser1, 1);
    layout->addWidget(Panel62);
    layout->addWidget(browserPanel, 1);

    // Information boxes of the structure and accessories pages.
    if (auto* structure = qobject_cast<QBoxLayout*>(pages[StructurePage]->layout())) {
        auto* row = new QHBoxLayout;
        Panel75 = InfoPanel(pages[StructurePage], "Panel75", "ZoomInfoRE", ZoomInfoRE);
        Panel77 = InfoPanel(pages[StructurePage], "Panel77", "CutHoleInfoRE", CutHoleInfoRE);
        row->addWidget(Panel75, 1);
        row->addWidget(Panel77, 1);
        structure->addLayout(row);
    }
    QWidget* accessories = pages[AccessoriesPage];
    Panel40 = InfoPanel(accessories, "Panel40", "HangerInfo2RE", HangerInfo2RE);
    // Below the figure, which keeps the page's width beside the tree.
    if (auto* figureColumn = accessories->findChild<QBoxLayout*>("AccessoriesFigureColumn"))
        figureColumn->addWidget(Panel40);
    else if (auto* existing = qobject_cast<QBoxLayout*>(accessories->layout()))
        existing->addWidget(Panel40);
    else
        (new QVBoxLayout(accessories))->addWidget(Panel40, 0, Qt::AlignBottom);
    Panel40->hide();

    if (About) {
        About->setEnabled(true);
        connect(About, &QAction::triggered, this, [this] { About1Click(); });
    }
    if (auto it = menuItems.find("Checkupdates1"); it != menuItems.end() && it->second)
        connect(it->second, &QAction::triggered, this, [this] { Checkupdates1Click(); });
    if (qApp)
        connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { SessionEnding(); });
    WireWorkers();
}

// ---- First showing: font, colours, welcome page, information boxes ------

void TpaaikkunaFRM::ApplyResultFontSize()
{
    int size = 0;
    if (!SettingInt(setting::ResultFontSize.number, size) || size <= 0)
        return;
    resultFontSize_ = size;
    static const char* const names[] = {
        "TulosRichEditAll", "TulosRichEdit0",   "TulosRichEdit1",   "TulosRichEdit2",   "TulosRichEdit3",
        "TulosRichEdit4",   "TulosRichEdit5",   "TulosRichEdit6",   "TulosRichEdit7",   "TulosRichEdit8",
        "FireTulosRichEditAll", "TulosRichEdit100", "TulosRichEdit101", "TulosRichEdit102", "TulosRichEdit103",
        "TulosRichEdit104", "TulosRichEdit105", "TulosRichEdit106", "TulosRichEdit107", "TulosRichEdit108"};
    for (const char* name : names) {
        if (auto* box = findChild<QTextEdit*>(name)) {
            QFont font = box->font();
            font.setPointSize(size);
            box->setFont(font);
        }
    }
}

void TpaaikkunaFRM::ApplyFrameColours()
{
    const auto value = [this](const NumberedSetting& s, int fallback) {
        int v = fallback;
        SettingInt(s.number, v);
        return static_cast<unsigned>(v) & 0xFFu;
    };
    const unsigned red = value(setting::SplitterRed, setting::SplitterRed.FallbackInt());
    const unsigned green = value(setting::SplitterGreen, setting::SplitterGreen.FallbackInt());
    const unsigned blue = value(setting::SplitterBlue, setting::SplitterBlue.FallbackInt());
    splitterColour_ = red + 256u * green + 65536u * blue;
    const unsigned panelRed = value(setting::FramePanelRed, static_cast<int>(red));
    const unsigned panelGreen = value(setting::FramePanelGreen, static_cast<int>(green));
    const unsigned panelBlue = value(setting::FramePanelBlue, static_cast<int>(blue));
    framePanelColour_ = panelRed + 256u * panelGreen + 65536u * panelBlue;

    const QColor splitter(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
    for (int i = 1; i <= 11; ++i) {
        if (auto* s = findChild<QSplitter*>(QString("Splitter%1").arg(i)))
            s->setStyleSheet(QString("QSplitter::handle { background-color: %1; }").arg(splitter.name()));
    }
    const QColor panel(static_cast<int>(panelRed), static_cast<int>(panelGreen), static_cast<int>(panelBlue));
    for (const char* name : {"Panel69", "Panel66", "Panel67", "Panel55"}) {
        if (auto* w = findChild<QWidget*>(name)) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, panel);
            w->setPalette(palette);
            w->setAutoFillBackground(true);
        }
    }
}

void TpaaikkunaFRM::ApplySkinPictures()
{
    // A glyph file holds the button's images side by side: the first one is
    // the button's picture.
    int images = setting::SkinImages.FallbackInt();
    SettingInt(setting::SkinImages, images);
    images = std::max(images, 1);
    const auto picture = [this](const std::string& name, QPixmap& out) {
        std::string path = "modules/" + name;
        if (projectData->DataFilePath(path, 1, 1) != 1)
            return false;
        out = QPixmap(Qs(path));
        return !out.isNull();
    };
    // Structure-type code n (0 the assistant) has the glyph file wizard<n>.
    for (int code = 0; code < 7; ++code) {
        QPixmap glyph;
        if (topButtons[code]->isHidden() || !picture("wizard" + std::to_string(code) + ".bmp", glyph))
            continue;
        const QIcon icon(glyph.copy(0, 0, glyph.width() / images, glyph.height()));
        for (QToolButton* button : {topButtons[code], leftButtons[code]}) {
            button->setIcon(icon);
            button->setIconSize(QSize(glyph.width() / images, glyph.height()));
        }
    }
    // The combination listing's button takes its glyph and hint from the
    // skin. Without the file it keeps its caption and stays in use.
    QPixmap extra;
    if (Lisatulos1SBTN && !Lisatulos1SBTN->isHidden() && picture("extrainfo1.bmp", extra)) {
        Lisatulos1SBTN->setIcon(QIcon(extra.copy(0, 0, extra.width() / images, extra.height())));
        Lisatulos1SBTN->setIconSize(QSize(extra.width() / images, extra.height()));
        Lisatulos1SBTN->setToolTip(Qs(Text(141, 1)));
    }
    // The settings buttons of the normal and of the fire design.
    const std::pair<const char*, std::vector<QPushButton*>> settingsGlyphs[] = {
        {"settings1.bmp", {KylmaAseBTN, JannAseBTN, NurjAseBTN, KiepAseBTN, SiirAseBTN, VarahtelyAseBTN}},
        {"settings2.bmp", {PaloAseBTN, FireJannAseBTN, FireNurjAseBTN, FireKiepAseBTN, FireSiirAseBTN}}};
    for (const auto& [file, buttons] : settingsGlyphs) {
        QPixmap glyph;
        if (!picture(file, glyph))
            continue;
        const QIcon icon(glyph.copy(0, 0, glyph.width() / images, glyph.height()));
        for (QPushButton* button : buttons)
            if (button) {
                button->setIcon(icon);
                button->setIconSize(QSize(glyph.width() / images, glyph.height()));
            }
    }
    // The trees' pictures: the structure page's from holeicon1..11, the
    // model and supports trees' from structicon1..15, each list only when
    // its first file is there; a missing later file adds nothing.
    const auto iconList = [&picture](const char* stem, int last, std::vector<QIcon>& list) {
        QPixmap first;
        if (!picture(std::string(stem) + "1.bmp", first))
            return false;
        list.clear();
        for (int k = 1; k <= last; ++k) {
            QPixmap image;
            if (!picture(std::string(stem) + std::to_string(k) + ".bmp", image))
                continue;
            image.setMask(image.createMaskFromColor(Qt::white));
            list.push_back(QIcon(image));
        }
        return true;
    };
    if (iconList("holeicon", 11, holeSkin))
        MirrorPageTree(geometryTree, GeometriaPuu, true);
    if (iconList("structicon", 15, structureSkin)) {
        MirrorPageTree(modelTree, MalliPuu, false);
        MirrorPageTree(supportTree, LiittimetPuu, false);
    }
    // The automation indicator.
    QPixmap automation;
    if (picture("automation1.bmp", automation))
        Image7->setPixmap(automation);
    // Page images: every page loses its image; tab1..tab8 that exist are
    // taken in order; with more than 6 the main pages get them, with more
    // than 7 the welcome page too.
    std::vector<QPixmap> tabs;
    for (int k = 1; k <= 8; ++k) {
        QPixmap image;
        if (picture("tab" + std::to_string(k) + ".bmp", image)) {
            image.setMask(image.createMaskFromColor(Qt::white));
            tabs.push_back(image);
        }
    }
    for (int i = 0; i < PageCount; ++i)
        PageControl1->setTabIcon(i, QIcon());
    if (tabs.size() > 6) {
        const int order[7] = {StartPage, StructurePage, LoadsPage, DesignPage, DiagramsPage, AccessoriesPage,
                              ResultFilePage};
        for (int i = 0; i < 7; ++i)
            PageControl1->setTabIcon(order[i], QIcon(tabs[static_cast<std::size_t>(i)]));
        if (tabs.size() > 7)
            PageControl1->setTabIcon(WelcomePage, QIcon(tabs[7]));
    }
    LoadAxisAndBackgroundPictures();
}

void TpaaikkunaFRM::LayOutWelcomePage(bool automationStart)
{
    if (!PlaceWelcomeImages()) {
        PageControl1->setTabVisible(WelcomePage, false);
        return;
    }
    PageControl1->setTabVisible(WelcomePage, true);
    // The page a job of the calling program turned to stays.
    if (!(automationStart && pageOfCall_ >= 0)) {
        QWidget* before = lastPage;
        ShowPage(StructurePage);
        lastPage = before;
    }

    // A window started by a calling program opens its start page only when
    // a person turns to the welcome page.
    startPagePending_ = automationStart;
    if (!automationStart)
        OpenStartPage();
}

void TpaaikkunaFRM::OpenStartPage()
{
    startPagePending_ = false;
    std::string start = projectData->vocabulary.GetText(123, 1);
    if (!welcome::IsWebAddress(start))
        projectData->DataFilePath(start, 1, 1);
    int startMode = setting::StartWebPageMode.FallbackInt();
    SettingInt(setting::StartWebPageMode.number, startMode);
    OpenWebPage(start, startMode);
}

bool TpaaikkunaFRM::PlaceWelcomeImages()
{
    const KieliSanasto& words = projectData->vocabulary;
    int mode = setting::WelcomeLayout.FallbackInt();
    SettingInt(setting::WelcomeLayout.number, mode);
    const bool horizontal = mode == 1;
    auto* layout = static_cast<QBoxLayout*>(pages[WelcomePage]->layout());
    layout->setDirection(mode == 2 ? QBoxLayout::LeftToRight
                                   : mode == 3 ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom);

    welcome::LayoutInput input;
    input.mode = mode;
    const QSize area = PageControl1->size();
    input.panelWidth = horizontal ? std::max(area.width() - 8, 8) : 68;
    input.panelHeight = horizontal ? 68 : std::max(area.height() - 40, 8);
    input.farEndActions = words.GetRowCount(133) > 0;
    input.hasWelcomePage = words.GetRowCount(123) > 0;
    QPixmap pictures[15];
    for (int i = 0; i < 15; ++i) {
        const int pictureGroup = i < 10 ? 121 : 131;
        const int row = i < 10 ? i + 1 : i - 9;
        if (i >= 10 && !input.farEndActions)
            continue;
        if (words.GetRowCount(pictureGroup) < row)
            continue;
        std::string file = words.GetText(pictureGroup, row);
        if (file.empty() || projectData->DataFilePath(file, 1, 1) != 1)
            continue;
        pictures[i] = QPixmap(Qs(file));
        if (pictures[i].isNull())
            continue;
        welcome::Image& image = input.images[static_cast<std::size_t>(i)];
        image.present = true;
        image.width = pictures[i].width();
        image.height = pictures[i].height();
        if (words.GetRowCount(pictureGroup + 1) >= row)
            image.hint = words.GetText(pictureGroup + 1, row);
    }
    const welcome::Layout placed = welcome::LayOut(input);
    for (int i = 0; i < 15; ++i) {
        const welcome::ImagePlace& place = placed.places[static_cast<std::size_t>(i)];
        QLabel* image = WelcomeImages[i];
        if (!input.images[static_cast<std::size_t>(i)].present) {
            image->hide();
            continue;
        }
        image->setPixmap(pictures[i]);
        image->setToolTip(Qs(input.images[static_cast<std::size_t>(i)].hint));
        image->setGeometry(place.left, place.top, pictures[i].width(), pictures[i].height());
        image->setVisible(place.visible);
    }
    // A page without link images gives the browser the whole page.
    bool anyImage = false;
    for (const auto& image : input.images)
        anyImage = anyImage || image.present;
    Panel62->setVisible(anyImage);
    if (horizontal) {
        Panel62->setMinimumWidth(0);
        Panel62->setMaximumWidth(QWIDGETSIZE_MAX);
        Panel62->setFixedHeight(std::max(placed.panelHeight, 8));
    } else {
        Panel62->setMinimumHeight(0);
        Panel62->setMaximumHeight(QWIDGETSIZE_MAX);
        Panel62->setFixedWidth(std::max(placed.panelWidth, 8));
    }
    return placed.welcomeTab;
}

void TpaaikkunaFRM::LoadInformationBoxes()
{
    const KieliSanasto& words = projectData->vocabulary;
    const auto load = [&](int row, QTextEdit* box) {
        if (!box)
            return false;
        box->clear();
        if (words.GetRowCount(11) < row)
            return false;
        const std::string file = words.GetText(11, row);
        if (file.empty() || file == "-")
            return false;
        return LoadTextBoxFile(box, projectData->DataFileToRead(file));
    };
    const auto content = [](QTextEdit* box) { return box ? box->toPlainText().trimmed().size() : 0; };
    // The design page shows its information box itself.
    load(13, DesignInfo2RE);
    load(17, HangerInfo2RE);
    if (Panel40)
        Panel40->setVisible(content(HangerInfo2RE) >= 3);
    load(14, REodota);
    if (Panel75)
        Panel75->setVisible(load(15, ZoomInfoRE));
    if (Panel77)
        Panel77->setVisible(load(16, CutHoleInfoRE));
}

// ---- Web pages -----------------------------------------------------------

void TpaaikkunaFRM::OpenWebPage(const std::string& address, int mode)
{
    const auto& texts = projectData->projectTexts;
    const std::string user = texts[0].size() > 2 ? texts[0] : welcome::UserName();
    const std::string computer = texts[1].size() > 2 ? texts[1] : welcome::ComputerName();
    std::string software = "Veltrano";
    std::string identifierPath = "identifier.dat";
    if (projectData->DataFilePath(identifierPath, 1, 1) == 1) {
        CSVTiedosto identifier;
        identifier.stripFlag = 1;
        identifier.LoadFromFile(identifierPath);
        if (identifier.GetRowCount(11) > 0)
            software = "Veltrano " + identifier.GetRow(11, 1);
    }
    lastWebAddress_ = welcome::WebPageAddress(address, mode, user, computer, software);
    if (!welcome::IsWebAddress(address)) {
        ShowLocalPage(address);
        return;
    }
    // No web page is fetched: the address is offered as a link.
    const QString link = Qs(BrowserAddress(lastWebAddress_)).toHtmlEscaped();
    CppWebBrowser1->setHtml(QString("<p><a href=\"%1\">%2</a></p>").arg(link, Qs(address).toHtmlEscaped()));
}

void TpaaikkunaFRM::ShowLocalPage(const std::string& path)
{
    if (textfile::exists(path)) {
        CppWebBrowser1->setSource(QUrl::fromLocalFile(Qs(path)));
        return;
    }
    CppWebBrowser1->setPlainText(Qs("The page " + path + " is not in the data folder."));
}

void TpaaikkunaFRM::WelcomeLinkClicked(const std::string& link)
{
    const QUrl url(Qs(link));
    const std::string scheme = url.scheme().toLower().toStdString();
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        if (auto* launcher = platform::Current().launcher)
            launcher->OpenDocumentOrTell(link);
        return;
    }
    // A page of the data folder, and nothing outside it.
    std::string path = url.isLocalFile() ? url.toLocalFile().toStdString() : url.path().toStdString();
    if (path.empty())
        return;
    const std::string folder = textfile::folderOf(projectData->dataPath);
    if (!url.isLocalFile() && (path.empty() || path[0] != '/'))
        path = textfile::join(folder, path);
    if (!InsideFolder(folder, path) || !textfile::exists(path))
        return;
    ShowLocalPage(path);
}

void TpaaikkunaFRM::OpenWelcomeLink(int group, int row)
{
    if (projectData->vocabulary.GetRowCount(group) < row)
        return;
    welcome::Action action = welcome::ClassifyAction(Text(group, row));
    if (action.kind != welcome::ActionKind::Template && !welcome::IsWebAddress(action.target)) {
        std::string path = action.target;
        if (!path.empty() && projectData->DataFilePath(path, 1, 1) == 1)
            action.target = path;
    }
    auto* launcher = platform::Current().launcher;
    switch (action.kind) {
    case welcome::ActionKind::Template:
        Uusimalli1Click();
        break;
    case welcome::ActionKind::Web:
        if (WelcomeImages[0]->isHidden())
            return;
        if (welcome::IsWebAddress(action.target)) {
            lastWebAddress_ = action.target;
            if (launcher)
                launcher->OpenDocumentOrTell(BrowserAddress(action.target));
        } else {
            ShowLocalPage(action.target);
        }
        break;
    case welcome::ActionKind::OutsideWindow:
        // Documents are opened, never run (the launcher refuses programs).
        if (launcher)
            launcher->OpenDocumentOrTell(BrowserAddress(action.target));
        break;
    }
}

bool TpaaikkunaFRM::OpenExitPage()
{
    int mode = setting::ExitWebPageMode.FallbackInt();
    SettingInt(setting::ExitWebPageMode.number, mode);
    if (mode <= 0 || projectData->vocabulary.GetRowCount(123) < 1)
        return false;
    const std::string address = Text(123, 1);
    if (!welcome::IsWebAddress(address))
        return false;
    OpenWebPage(address, mode);
    if (auto* launcher = platform::Current().launcher)
        launcher->OpenDocument(BrowserAddress(lastWebAddress_));
    return true;
}

// ---- Help menu -----------------------------------------------------------

void TpaaikkunaFRM::About1Click()
{
    TAboutFRM about(this, projectData.get());
    if (showModal)
        showModal(about);
    else
        about.exec();
}

void TpaaikkunaFRM::Checkupdates1Click()
{
    const std::string& folder = transport.programFolder;
    // The member goes over the update in the autosave file: where that is
    // not written (a file made read-only at its name, a full disk), the
    // update does not start and the program stays open.
    const std::string autosave = textfile::join(folder, "autosave.tmp");
    errno = 0;
    if (projectData->SaveInputFile(autosave, 0) != 0) {
        const int error = errno;
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(Text(401, 1),
                            "The update is not started: the member could not be kept for it in " +
                                EscapedText(autosave, 240) + " (" + filewriter::failureReason(error) +
                                "). The program stays open.",
                            platform::Icon::Warning);
        return;
    }
    std::error_code error;
    const std::string automationFolder = textfile::join(folder, "automation");
    // What was not copied is told, and the update goes on without it.
    std::vector<std::string> notCopied;
    std::string why;
    // The data folder's owner file, by its name there (any case); an entry
    // of the name that is no file is told.
    const std::string owner = projectData->DataFileToRead("owner.dat");
    if (!owner.empty() && !textfile::readProblemAt(owner).missing()) {
        std::filesystem::create_directories(automationFolder, error);
        CopyOptions options;
        options.kind = "owner file";
        options.removeOld = true;
        if (!CopyFileNoOverwrite(owner, textfile::join(automationFolder, "owner.dat"), options, &why))
            notCopied.push_back(why);
    }
    // The updater's new copy is a name of the program's own: a link there is
    // not followed.
    const std::string updater = textfile::join(automationFolder, "automation");
    const std::string fresh = textfile::join(automationFolder, "automation_new");
    struct stat freshStatus {};
    if (::lstat(fresh.c_str(), &freshStatus) == 0) {
        CopyOptions options;
        options.kind = "new update program";
        options.followSourceLink = false;
        options.removeOld = true;
        options.executable = true;
        if (CopyFileNoOverwrite(fresh, updater, options, &why))
            filewriter::remove(fresh, filewriter::Guard::Own);
        else
            notCopied.push_back(why);
    }
    if (!notCopied.empty()) {
        if (auto* dialogs = platform::Current().dialogs) {
            std::string text;
            for (const std::string& line : notCopied)
                text += (text.empty() ? "" : "\n") + line;
            dialogs->Inform(Text(401, 1), text, platform::Icon::Warning);
        }
    }
    if (textfile::exists(updater)) {
        const std::string self = ownExecutable.empty() ? RunningExecutable().string() : ownExecutable;
        if (auto* launcher = platform::Current().launcher)
            launcher->StartProgram(updater, {self}, automationFolder);
    }
    forceClose = 1;
    close();
}

void TpaaikkunaFRM::SessionEnding()
{
    // The session's end is no user's close: nothing is asked, a caller's
    // wish to stay minimised does not keep the program, and unsaved work is
    // kept as a recovery copy.
    stayMinimised = 0;
    pollState = 0;
    forceClose = 1;
    keepRecoveryCopy_ = true;
    close();
}

// ---- Worker copies -------------------------------------------------------

void TpaaikkunaFRM::WireWorkers()
{
    workers_.programFolder = transport.programFolder;
    workers_.dataFolderIndex = dataFolderIndex;
    workers_.workerNumber = transport.workerNumber;
    workers_.clipboardMode = transport.fileCallNumber == 0;
    workers_.startProgram = [](const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& folder) {
        auto* launcher = platform::Current().launcher;
        return launcher && launcher->StartProgram(program, arguments, folder);
    };
    automation->shareJobs = [this](const std::vector<int>& codes, int pass) {
        if (workers_.workerNumber >= 1)
            workers_.ReadSettings(projectData->automationNames, false);
        workers_.executable = ownExecutable.empty() ? RunningExecutable().string() : ownExecutable;
        auto gate = std::make_shared<workers::JobGate>(
            workers_.BeginRun(codes, projectData->automationCalls.Lines(), pass));
        transport.workerCallNumber = workers_.workerCallNumber;
        return [gate](int row, int code) { return gate->Next(row, code); };
    };
    automation->merging = [this] { return workers_.Merging(); };
    automation->mergeAnswer = [this](const std::vector<std::string>& answer, bool compact) {
        if (!workers_.Merging())
            return answer;
        std::vector<std::vector<std::string>> answers = workers_.CollectAnswers();
        if (workers_.stopped)
            return std::vector<std::string>();  // no answer: the program is to end
        // A worker without an answer is named in the answer's error lines.
        for (int k : workers_.missing)
            answers.push_back({CSVTiedosto::HeaderText(automation::JobErrorGroup),
                               std::string(compact ? "502" : "501") + "\t=Worker copy " + std::to_string(k) +
                                   " gave no answer within " + std::to_string(workers_.answerWaitSeconds) +
                                   " s; the results of its share are missing."});
        return workers::MergeAnswers(answer, compact, answers);
    };
}
