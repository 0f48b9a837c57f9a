// The rest of the main window's start-up and close, in this process
// (offscreen): the welcome page and its actions, the information boxes,
// colours and font, the About and question windows, the exit web page, the
// update command, polling for calls and a worker copy started for real.
#include "testapp.h"
#include "Headless.h"
#include "InstanceFile.h"
#include "QtPlatform.h"
#include "TAboutFRM.h"
#include "TextBoxFile.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A copy of the shipped data folder as the program folder, with scripted
// dialogs, an in-memory clipboard and a recording launcher.
struct Home : ProgramHome {
    // Replaces a text of a data file of the copy.
    void Replace(const std::string& file, const std::string& from, const std::string& to)
    {
        std::vector<std::string> lines;
        ASSERT_EQ(textfile::readLines(dir.file(file), lines), 0);
        std::string text;
        for (const auto& line : lines)
            text += line + "\n";
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        dir.write(file, text);
    }
    // Sets a numbered setting of the copy's model file (value "" removes it).
    void Setting(int number, const std::string& value)
    {
        std::vector<std::string> lines;
        ASSERT_EQ(textfile::readLines(dir.file("EC5_EN/model001.dat"), lines), 0);
        const std::string key = std::to_string(number) + ";";
        const bool present = std::any_of(lines.begin(), lines.end(),
                                         [&](const std::string& line) { return line.rfind(key, 0) == 0; });
        std::vector<std::string> out;
        for (const auto& line : lines) {
            if (line.rfind(key, 0) == 0) {
                if (!value.empty())
                    out.push_back(key + value);
                continue;
            }
            out.push_back(line);
            if (line == "417;0" && !present && !value.empty())
                out.push_back(key + value);  // a new setting among the others
        }
        ASSERT_EQ(textfile::writeLinesAtomic(dir.file("EC5_EN/model001.dat"), out), 0);
    }
    bool InstanceFile(int n) const { return textfile::exists(dir.file(instancefile::FileName(n))); }
};

// Every caption a person sees in the widget and its children.
std::vector<std::string> Captions(QWidget& root)
{
    std::vector<std::string> texts = {root.windowTitle().toStdString()};
    for (auto* label : root.findChildren<QLabel*>())
        if (!label->isHidden())
            texts.push_back(label->text().toStdString());
    for (auto* button : root.findChildren<QAbstractButton*>())
        if (!button->isHidden())
            texts.push_back(button->text().toStdString());
    for (auto* tabs : root.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                texts.push_back(tabs->tabText(i).toStdString());
    for (auto* action : root.findChildren<QAction*>())
        if (action->isVisible())
            texts.push_back(action->text().toStdString());
    return texts;
}

void ExpectNoMissingText(QWidget& root, const char* what)
{
    for (const auto& text : Captions(root))
        EXPECT_EQ(text.find("NO TEXT"), std::string::npos) << what << ": " << text;
}

// A small picture file of the copy's data folder.
void Picture(Home& home, const std::string& name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(home.dir.file("EC5_EN/" + name)), "PNG"));
}

} // namespace

TEST(Startup, FirstShowingShowsTheLocalWelcomePageInformationBoxesAndNoWebPage)
{
    Home home;
    TpaaikkunaFRM window({});
    ASSERT_TRUE(ShowAndWait(window));

    // The welcome page is the data folder's own page; nothing is opened
    // outside the program, and no query is added (P417 = 0).
    EXPECT_TRUE(window.PageControl1->isTabVisible(TpaaikkunaFRM::WelcomePage));
    EXPECT_EQ(window.CppWebBrowser1->source().toLocalFile().toStdString(), home.dir.file("EC5_EN/welcome.html"));
    EXPECT_NE(window.CppWebBrowser1->toPlainText().indexOf("Getting started"), -1);
    EXPECT_EQ(window.LastWebAddress(), home.dir.file("EC5_EN/welcome.html"));
    EXPECT_TRUE(home.launcher.opened.empty());
    EXPECT_EQ(window.PageControl1->currentIndex(), TpaaikkunaFRM::StartPage);  // P661 = 1

    // Information boxes from 11/13-17, hidden only when empty.
    EXPECT_NE(window.ZoomInfoRE->toPlainText().size(), 0);
    EXPECT_FALSE(window.Panel75->isHidden());
    EXPECT_NE(window.CutHoleInfoRE->toPlainText().size(), 0);
    EXPECT_NE(window.DesignInfo2RE->toPlainText().size(), 0);
    EXPECT_NE(window.HangerInfo2RE->toPlainText().size(), 0);
    EXPECT_FALSE(window.menuItems["Checkupdates1"]->isVisible());

    // Pictures: the welcome page and the structure page of the new floor
    // beam, with the vocabulary's captions and no missing text.
    ExpectNoMissingText(window, "main window");
    window.PageControl1->setCurrentIndex(TpaaikkunaFRM::WelcomePage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QString::fromStdString(KeptPicture("welcome_page.png"))));
    window.PageControl1->setCurrentIndex(TpaaikkunaFRM::StructurePage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QString::fromStdString(KeptPicture("structure_page_start.png"))));

    // Links: the help page of the data folder opens in the page; a web
    // address goes to the system browser on the click; nothing outside the
    // data folder is shown.
    window.PageControl1->setCurrentIndex(TpaaikkunaFRM::WelcomePage);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.WelcomeBackBTN->isVisible());  // nowhere to go back to yet
    emit window.CppWebBrowser1->anchorClicked(QUrl("help.html"));
    EXPECT_EQ(window.CppWebBrowser1->source().toLocalFile().toStdString(), home.dir.file("EC5_EN/help.html"));
    emit window.CppWebBrowser1->anchorClicked(QUrl("../subfolder.dat"));
    emit window.CppWebBrowser1->anchorClicked(QUrl::fromLocalFile("/etc/passwd"));
    EXPECT_EQ(window.CppWebBrowser1->source().toLocalFile().toStdString(), home.dir.file("EC5_EN/help.html"));
    emit window.CppWebBrowser1->anchorClicked(QUrl("https://example.org/timber"));
    EXPECT_EQ(home.launcher.opened, (std::vector<std::string>{"https://example.org/timber"}));
    // The help page leads back to the welcome page by its Back button.
    ASSERT_TRUE(window.WelcomeBackBTN->isVisible());
    EXPECT_EQ(window.WelcomeBackBTN->text().toStdString(), window.Project().vocabulary.GetText(124, 1));
    QTest::mouseClick(window.WelcomeBackBTN, Qt::LeftButton);
    EXPECT_EQ(window.CppWebBrowser1->source().toLocalFile().toStdString(), home.dir.file("EC5_EN/welcome.html"));
    EXPECT_FALSE(window.WelcomeBackBTN->isVisible());

    home.dialogs.answers = {platform::AnswerNo};
    EXPECT_TRUE(window.close());
}

TEST(Startup, WelcomeImagesStackAndRunTheirActions)
{
    Home home;
    // Two main images with actions: a template and an outside window; three
    // far-end images 20 high; the page is vertical at the right edge.
    home.Replace("EC5_EN/lang001.dat", "[ ==== 123 ==== ]\nwelcome.html\n",
                 "[ ==== 121 ==== ]\nw1.png\nw2.png\nw3.png\n[ ==== 122 ==== ]\nStart\nTemplates\nHelp\n"
                 "[ ==== 123 ==== ]\nwelcome.html\n[template_start]\n[EXTERNAL_WINDOW]help.html\n"
                 "[ ==== 131 ==== ]\nf1.png\nf2.png\nf3.png\n[ ==== 132 ==== ]\nA\nB\nC\n"
                 "[ ==== 133 ==== ]\nwww.example.org\nhelp.html\nwww.example.org/x\n");
    Picture(home, "w1.png", 60, 40);
    Picture(home, "w2.png", 50, 30);
    Picture(home, "w3.png", 50, 30);
    for (const char* name : {"f1.png", "f2.png", "f3.png"})
        Picture(home, name, 30, 20);
    home.Setting(566, "3");
    home.Setting(501, "1");  // template window on
    TpaaikkunaFRM window({});
    std::vector<int> templateTypes;
    window.chooseTemplate = [&](int type) {
        templateTypes.push_back(type);
        return std::string();
    };
    ASSERT_TRUE(ShowAndWait(window));

    QLabel* const* images = window.WelcomeImages;
    // Far-end images from the bottom up: u - 20, u - 50, u - 80.
    const int u = images[10]->y() + 20;
    EXPECT_EQ(images[11]->y(), u - 50);
    EXPECT_EQ(images[12]->y(), u - 80);
    for (int i = 10; i < 13; ++i) {
        EXPECT_EQ(images[i]->x(), 4);
        EXPECT_FALSE(images[i]->isHidden());
    }
    // Main images from the top down: 4, 40 + 14, 54 + 30 + 10; the panel
    // takes image 1's width + 8.
    EXPECT_EQ(images[0]->y(), 4);
    EXPECT_EQ(images[1]->y(), 54);
    EXPECT_EQ(images[2]->y(), 94);
    EXPECT_EQ(window.Panel62->width(), 68);
    EXPECT_EQ(images[1]->toolTip().toStdString(), "Templates");

    // The template action opens the template window (type 0); the outside
    // window opens the help file with its full path; a far-end web address
    // goes to the system browser.
    templateTypes.clear();
    window.OpenWelcomeLink(123, 2);
    EXPECT_EQ(templateTypes, (std::vector<int>{0}));
    window.OpenWelcomeLink(123, 3);
    window.OpenWelcomeLink(133, 1);
    EXPECT_EQ(home.launcher.opened,
              (std::vector<std::string>{home.dir.file("EC5_EN/help.html"), "https://www.example.org"}));

    // The query names the author with "+" as "(plus)" and the blank as
    // %20; mode 3 sends none.
    window.Project().projectTexts[0] = "a+b c";
    window.OpenWebPage("www.example.org", 1);
    EXPECT_EQ(window.LastWebAddress().rfind("www.example.org?username=a(plus)b%20c&computername=", 0), 0u)
        << window.LastWebAddress();
    EXPECT_NE(window.LastWebAddress().find("&painike=1"), std::string::npos);
    window.OpenWebPage("www.example.org", 3);
    EXPECT_EQ(window.LastWebAddress(), "www.example.org");
    EXPECT_TRUE(home.launcher.started.empty());

    home.dialogs.answers = {platform::AnswerNo};
    window.close();
}

TEST(Startup, WithoutGroup123ThereIsNoWelcomeTab)
{
    Home home;
    home.Replace("EC5_EN/lang001.dat", "[ ==== 123 ==== ]\nwelcome.html\n", "");
    TpaaikkunaFRM window({});
    ASSERT_TRUE(ShowAndWait(window));
    EXPECT_FALSE(window.PageControl1->isTabVisible(TpaaikkunaFRM::WelcomePage));
    EXPECT_TRUE(window.LastWebAddress().empty());
    home.dialogs.answers = {platform::AnswerNo};
    window.close();
}

TEST(Startup, FontColoursAndProjectBoxBySettings)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> settings;
        bool removeFramePanelColour;
        int fontSize;
        unsigned splitter, panel;
        bool projectBox;
    };
    const Case cases[] = {
        // Shipped: 192, 192, 192 and 240, 240, 240; no font size.
        {"shipped", {}, false, 0, 192u * 65793u, 240u * 65793u, true},
        // P574-P576 missing: the splitter colour 10 + 20 x 256 + 30 x 65536.
        {"no panel colour", {{571, 10}, {572, 20}, {573, 30}, {591, 14}, {561, 0}}, true, 14,
         10u + 20u * 256u + 30u * 65536u, 10u + 20u * 256u + 30u * 65536u, false},
    };
    for (const Case& c : cases) {
        Home home;
        if (c.removeFramePanelColour)
            for (int number : {574, 575, 576})
                home.Setting(number, "");
        for (const auto& [number, value] : c.settings)
            home.Setting(number, std::to_string(static_cast<int>(value)));
        TpaaikkunaFRM window({});
        ASSERT_TRUE(ShowAndWait(window));
        EXPECT_EQ(window.ResultFontSize(), c.fontSize) << c.name;
        EXPECT_EQ(window.SplitterColour(), c.splitter) << c.name;
        EXPECT_EQ(window.FramePanelColour(), c.panel) << c.name;
        EXPECT_EQ(!window.ProjectFolderCB->isHidden(), c.projectBox) << c.name;
        EXPECT_EQ(!window.ProjectL->isHidden(), c.projectBox) << c.name;
        home.dialogs.answers = {platform::AnswerNo};
        window.close();
    }
}

TEST(Startup, SkinPicturesAndHtmlInformation)
{
    Home home;
    std::filesystem::create_directories(home.dir.file("EC5_EN/modules"));
    // Seven tab images: the main pages get them, the welcome page none. The
    // floor beam's glyph file holds two images side by side (P564 = 2).
    for (int k = 1; k <= 7; ++k) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(QString::fromStdString(home.dir.file("EC5_EN/modules/tab" + std::to_string(k) +
                                                                    ".bmp")),
                               "BMP"));
    }
    QImage glyph(80, 40, QImage::Format_RGB32);
    glyph.fill(Qt::green);
    ASSERT_TRUE(glyph.save(QString::fromStdString(home.dir.file("EC5_EN/modules/wizard1.bmp")), "BMP"));
    home.Setting(564, "2");
    // An information file in HTML is shown as HTML.
    home.dir.write("EC5_EN/zoom_info.html", "<p>Zoom <b>in</b></p>\n");
    home.Replace("EC5_EN/lang001.dat", "zoom_info.txt", "zoom_info.html");
    TpaaikkunaFRM window({});
    ASSERT_TRUE(ShowAndWait(window));
    for (int page : {TpaaikkunaFRM::StartPage, TpaaikkunaFRM::StructurePage, TpaaikkunaFRM::ResultFilePage})
        EXPECT_FALSE(window.PageControl1->tabIcon(page).isNull()) << page;
    EXPECT_TRUE(window.PageControl1->tabIcon(TpaaikkunaFRM::WelcomePage).isNull());
    EXPECT_EQ(window.topButtons[1]->iconSize(), QSize(40, 40));
    EXPECT_TRUE(window.topButtons[2]->icon().isNull());
    EXPECT_EQ(window.ZoomInfoRE->toPlainText().trimmed().toStdString(), "Zoom in");  // no tags shown
    home.dialogs.answers = {platform::AnswerNo};
    window.close();
}

// The top bar names the design code in force and labels the project box;
// the structure, loads and design pages carry their titles and the
// diagrams page's member picture its caption, all from the vocabulary.
TEST(Startup, TopBarAndPageTitlesComeFromTheVocabulary)
{
    Home home;
    TpaaikkunaFRM window({});
    ASSERT_TRUE(ShowAndWait(window));
    const KieliSanasto& words = window.Project().vocabulary;
    EXPECT_EQ(window.NormiL->text().toStdString(), "Design code: EN 1995-1-1, recommended values");
    const std::pair<QLabel*, std::pair<int, int>> texts[] = {
        {window.NormiL, {201, 1}},        {window.ProjectL, {201, 2}},
        {window.MainTitles[0], {212, 1}}, {window.MainTitles[1], {212, 2}},
        {window.MainTitles[2], {212, 3}}, {window.TuloskuvaTabSheet, {221, 1}}};
    for (const auto& [label, row] : texts) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->text().toStdString(), words.GetText(row.first, row.second));
        EXPECT_GT(words.GetText(row.first, row.second).size(), 3u);
        EXPECT_EQ(label->text().indexOf("NO TEXT"), -1);
    }
    // Each shows on its page (the member picture with its caption only for
    // a result kind drawn as a picture).
    const std::pair<QLabel*, int> onPage[] = {{window.NormiL, -1},
                                              {window.ProjectL, -1},
                                              {window.MainTitles[0], TpaaikkunaFRM::StructurePage},
                                              {window.MainTitles[1], TpaaikkunaFRM::LoadsPage},
                                              {window.MainTitles[2], TpaaikkunaFRM::DesignPage}};
    for (const auto& [label, page] : onPage) {
        if (page >= 0) {
            window.PageControl1->setCurrentIndex(page);
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(label->isVisible()) << label->objectName().toStdString();
    }
    EXPECT_TRUE(window.Panel23->isAncestorOf(window.TuloskuvaTabSheet));
    EXPECT_FALSE(window.TuloskuvaTabSheet->isHidden());
    home.dialogs.answers = {platform::AnswerNo};
    window.close();
}

// The axis picture ("modules/xyz.bmp") shows beside the figures, in the
// result-file page's column and in the design page's results header; the
// four background files each serve their panels. Without the files none
// of them shows.
TEST(Startup, AxisAndBackgroundPicturesFromTheDataFolder)
{
    for (const bool files : {true, false}) {
        SCOPED_TRACE(files ? "with the files" : "without the files");
        Home home;
        if (files) {
            std::filesystem::create_directories(home.dir.file("EC5_EN/modules"));
            for (const char* name : {"xyz.bmp", "background1.bmp", "background2.bmp", "background3.bmp",
                                     "background4.bmp"}) {
                QImage image(30, 20, QImage::Format_RGB32);
                image.fill(Qt::darkGreen);
                ASSERT_TRUE(image.save(QString::fromStdString(home.dir.file(std::string("EC5_EN/modules/") + name)),
                                       "BMP"));
            }
        }
        TpaaikkunaFRM window({});
        ASSERT_TRUE(ShowAndWait(window, true, 1400, 900));
        // The results header's picture shows once its page has laid the
        // header out with room for it.
        window.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
        QCoreApplication::processEvents();
        for (QLabel* image : {window.Image2, window.Image3, window.Image4, window.Image5, window.Image6}) {
            EXPECT_EQ(!image->isHidden(), files) << image->objectName().toStdString();
            EXPECT_EQ(image->pixmap().size() == QSize(30, 20), files) << image->objectName().toStdString();
        }
        if (files) {
            // A total's text that leaves no room beside it: the picture gives way.
            const QString total = window.TotalKALabel->text();
            window.TotalKALabel->setText(total + QString(" %1").arg(QString(150, 'W')));
            QCoreApplication::processEvents();
            EXPECT_TRUE(window.Image6->isHidden());
            window.TotalKALabel->setText(total);
            QCoreApplication::processEvents();
            EXPECT_FALSE(window.Image6->isHidden());
        }
        for (int i = 0; i < 8; ++i) {
            QLabel* background = window.TaustaKuva[i];
            EXPECT_EQ(background->objectName().toStdString(), "TaustaKuva" + std::to_string(i + 1));
            EXPECT_EQ(!background->isHidden(), files) << i + 1;
            // It fills its panel.
            EXPECT_EQ(background->size(), background->parentWidget()->size()) << i + 1;
        }
        home.dialogs.answers = {platform::AnswerNo};
        window.close();
    }
}

// An axis picture larger than its room (120 x 80) shows whole, scaled down
// with its proportions; the results header makes room for the size shown.
TEST(Startup, AxisPictureIsScaledIntoItsRoom)
{
    struct Case {
        QSize file, shown;
    };
    // 600 x 40 by 120 / 600: 120 x 8; 200 x 200 by 80 / 200: 80 x 80.
    const Case cases[] = {{{600, 40}, {120, 8}}, {{200, 200}, {80, 80}}, {{60, 40}, {60, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.file.width()) + " x " + std::to_string(c.file.height()));
        Home home;
        std::filesystem::create_directories(home.dir.file("EC5_EN/modules"));
        QImage image(c.file, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(QString::fromStdString(home.dir.file("EC5_EN/modules/xyz.bmp")), "BMP"));
        TpaaikkunaFRM window({});
        ASSERT_TRUE(ShowAndWait(window, true, 1200, 800));
        QTabBar* tabs = window.PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                          tabs->tabRect(TpaaikkunaFRM::DesignPage).center());
        QCoreApplication::processEvents();
        for (QLabel* picture : {window.Image2, window.Image3, window.Image4, window.Image5, window.Image6})
            EXPECT_EQ(picture->pixmap().size(), c.shown) << picture->objectName().toStdString();
        // The header holds the total's text and the picture as shown.
        ASSERT_GT(window.Panel30->width(), window.TotalKALabel->sizeHint().width() + 120 + 44 + 200);
        EXPECT_TRUE(window.Image6->isVisible());
        EXPECT_EQ(window.Image6->size(), c.shown);
        home.dialogs.answers = {platform::AnswerNo};
        window.close();
    }
}

// The window can be made narrow enough for a screen 1024 pixels wide: the
// top bar's logo takes no part of its least width; with room beside the
// structure-type buttons it shows at its full width, at the default
// 1,000 pixels too.
TEST(Startup, WindowFitsASmallScreenAndTheLogoGivesWay)
{
    Home home;
    std::filesystem::create_directories(home.dir.file("EC5_EN/modules"));
    QImage logo(178, 58, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(QString::fromStdString(home.dir.file("EC5_EN/modules/logo.bmp")), "BMP"));
    TpaaikkunaFRM window({});
    ASSERT_TRUE(ShowAndWait(window, true, 1400, 800));
    EXPECT_LE(window.minimumSizeHint().width(), 1000);
    const int logoWidth = window.Panel41->maximumWidth();
    ASSERT_GT(logoWidth, 100);
    struct Case {
        int width;
        bool logo;
    };
    for (const Case& c : {Case{1400, true}, Case{1000, true}, Case{1400, true}}) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 800);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.width(), c.width);
        EXPECT_EQ(window.Panel41->isVisible(), c.logo);
        if (c.logo) {
            EXPECT_EQ(window.Panel41->width(), logoWidth);
        }
        // Nothing of the bar is cut: its parts fit side by side.
        EXPECT_GE(window.Panel1->width(), window.Panel1->layout()->minimumSize().width());
    }
    home.dialogs.answers = {platform::AnswerNo};
    window.close();
}

// The update command ends the program for the updater: the Help menu
// offers it only when the vocabulary names it and an updater is in the
// program folder; P691 = 0 shows it disabled, a negative value hides it.
TEST(Startup, UpdateItemFollowsItsTextTheUpdaterAndP691)
{
    struct Case {
        const char* name;
        bool text, updater;
        const char* p691;
        bool visible, enabled;
    };
    const Case cases[] = {
        {"shipped (P691 = -1)", true, false, "", false, false},
        {"no updater", true, false, "1", false, false},
        {"updater", true, true, "1", true, true},
        {"updater, P691 = 0", true, true, "0", true, false},
        {"updater, P691 = -1", true, true, "-1", false, false},
        {"updater, no text", false, true, "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        if (!c.text)
            home.Replace("EC5_EN/lang001.dat", "About...\nCheck for updates...", "About...");
        if (c.updater) {
            std::filesystem::create_directories(home.dir.file("automation"));
            home.dir.write("automation/automation", "#!/bin/sh\n");
        }
        if (*c.p691)
            home.Setting(691, c.p691);
        TpaaikkunaFRM window({});
        ASSERT_TRUE(ShowAndWait(window));
        QAction* item = window.menuItems["Checkupdates1"];
        EXPECT_EQ(item->isVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(item->isEnabled(), c.enabled);
            EXPECT_EQ(item->text().toStdString(), "Check for updates...");
        }
        home.dialogs.answers = {platform::AnswerNo};
        window.close();
    }
}

// The skin's glyphs of the combination listing's button (with its hint),
// of the settings buttons of both design situations and of the automation
// indicator; without the files each keeps its designed look and stays in
// use. P210 = 0 takes the result file's save button away, P581 = 0 the fire
// design block.
TEST(Startup, SkinGlyphsOfTheListingTheSettingsAndTheAutomationIndicator)
{
    struct Case {
        const char* name;
        bool pictures;
        std::vector<std::pair<int, std::string>> settings;
        bool saveButton, fireBlock;
    } cases[] = {{"with the skin", true, {{564, "2"}}, true, true},
                 {"without it", false, {{210, "0"}, {581, "0"}}, false, false}};
    for (const Case& c : cases) {
        Home home;
        for (const auto& [number, value] : c.settings)
            home.Setting(number, value);
        if (c.pictures) {
            std::filesystem::create_directories(home.dir.file("EC5_EN/modules"));
            // Two images side by side each (P564 = 2).
            const std::pair<const char*, QSize> files[] = {{"extrainfo1.bmp", {60, 20}},
                                                            {"settings1.bmp", {40, 18}},
                                                            {"settings2.bmp", {44, 22}},
                                                            {"automation1.bmp", {12, 12}},
                                                            {"holeicon1.bmp", {16, 16}},
                                                            {"holeicon2.bmp", {16, 16}},
                                                            {"structicon1.bmp", {16, 16}},
                                                            {"structicon2.bmp", {16, 16}},
                                                            {"structicon4.bmp", {16, 16}}};
            for (const auto& [file, size] : files) {
                QImage image(size, QImage::Format_RGB32);
                image.fill(Qt::darkGreen);
                ASSERT_TRUE(image.save(QString::fromStdString(home.dir.file(std::string("EC5_EN/modules/") + file)),
                                       "BMP"));
            }
        }
        TpaaikkunaFRM window({});
        ASSERT_TRUE(ShowAndWait(window));
        const KieliSanasto& words = window.Project().vocabulary;
        QPushButton* listing = window.Lisatulos1SBTN;
        EXPECT_FALSE(listing->isHidden()) << c.name;
        EXPECT_EQ(listing->text().toStdString(), words.GetText(341, 5)) << c.name;
        EXPECT_EQ(!listing->icon().isNull(), c.pictures) << c.name;
        EXPECT_EQ(listing->toolTip().toStdString(), c.pictures ? words.GetText(141, 1) : "") << c.name;
        if (c.pictures) {
            EXPECT_EQ(listing->iconSize(), QSize(30, 20));
        }
        const std::pair<std::vector<QPushButton*>, QSize> settings[] = {
            {{window.KylmaAseBTN, window.JannAseBTN, window.NurjAseBTN, window.KiepAseBTN, window.SiirAseBTN,
              window.VarahtelyAseBTN},
             {20, 18}},
            {{window.PaloAseBTN, window.FireJannAseBTN, window.FireNurjAseBTN, window.FireKiepAseBTN,
              window.FireSiirAseBTN},
             {22, 22}}};
        for (const auto& [buttons, size] : settings)
            for (QPushButton* button : buttons) {
                EXPECT_EQ(!button->icon().isNull(), c.pictures) << c.name << " " << button->objectName().toStdString();
                if (c.pictures) {
                    EXPECT_EQ(button->iconSize(), size) << button->objectName().toStdString();
                }
            }
        EXPECT_EQ(!window.Image7->pixmap().isNull(), c.pictures) << c.name;
        // The trees' pictures: the structure icons 1, 2 and 4 are pictures
        // 0, 1 and 2 (a missing file adds nothing), so the member (picture
        // 1) shows the second file; every picture comes from the skin.
        EXPECT_EQ(window.holeSkin.size(), c.pictures ? 2u : 0u) << c.name;
        EXPECT_EQ(window.structureSkin.size(), c.pictures ? 3u : 0u) << c.name;
        if (c.pictures) {
            const auto keys = [](QTreeWidget* tree) {
                std::vector<qint64> out;
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    if (!(*it)->icon(0).isNull())
                        out.push_back((*it)->icon(0).cacheKey());
                return out;
            };
            const std::vector<qint64> model = keys(window.MalliPuu);
            ASSERT_FALSE(model.empty());
            const auto skin = [&window](qint64 key) {
                return std::any_of(window.structureSkin.begin(), window.structureSkin.end(),
                                   [key](const QIcon& icon) { return icon.cacheKey() == key; });
            };
            for (qint64 key : model)
                EXPECT_TRUE(skin(key)) << key;
            EXPECT_NE(std::find(model.begin(), model.end(), window.structureSkin[1].cacheKey()), model.end());
            for (qint64 key : keys(window.GeometriaPuu))
                EXPECT_TRUE(key == window.holeSkin[0].cacheKey() || key == window.holeSkin[1].cacheKey());
        }
        EXPECT_EQ(!window.TallennaTulosBTN->isHidden(), c.saveButton) << c.name;
        if (!c.fireBlock) {
            EXPECT_TRUE(window.Panel64->isHidden()) << c.name;
        }
        home.dialogs.answers = {platform::AnswerNo};
        window.close();
    }
}

TEST(Startup, AboutAndQuestionWindowsShowTheirTexts)
{
    struct Case {
        bool identifierFile;
        std::string identifier;  // "pipe": a named pipe at its name, told by its name and why
        bool computerLine;
    };
    const Case cases[] = {{true, "EC5_EN edition 1 (EN 1995-1-1, CEN recommended values)", true},
                          {false, " ", false},
                          {false, "pipe", true}};
    for (Case c : cases) {
        Home home;
        if (!c.identifierFile)
            std::filesystem::remove(home.dir.file("EC5_EN/identifier.dat"));
        if (c.identifier == "pipe") {
            const std::string pipe = home.dir.file("EC5_EN/identifier.dat");
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
            c.identifier = "The identifier file \"" + pipe +
                           "\" was not read: it is a named pipe (FIFO), not a file, so nothing was read from it.";
        }
        if (!c.computerLine)  // group 1261 without rows hides the line
            home.Replace("EC5_EN/lang001.dat", "[ ==== 1261 ==== ]\nMemory: \nprocessors: \n",
                         "[ ==== 1261 ==== ]\n");
        TpaaikkunaFRM window({});
        ASSERT_TRUE(ShowAndWait(window));
        const KieliSanasto& words = window.Project().vocabulary;
        int shown = 0;
        window.showModal = [&](QDialog& dialog) {
            auto& about = static_cast<TAboutFRM&>(dialog);
            ++shown;
            EXPECT_EQ(about.windowTitle().toStdString(), words.GetText(821, 1));
            EXPECT_EQ(about.Label1->text().toStdString(), words.GetText(821, 3) + " 2.4.086");
            EXPECT_EQ(about.IdentifierL->text().toStdString(), c.identifier);
            EXPECT_EQ(about.ComputerInfoL->isHidden(), !c.computerLine);
            if (c.computerLine) {
                EXPECT_EQ(about.ComputerInfoL->text().toStdString().rfind(words.GetText(1261, 1), 0), 0u);
            }
            EXPECT_NE(about.RichEdit1->toPlainText().indexOf("Eurocode 5"), -1);
            if (c.identifierFile) {
                // 8 GiB and 4 processors, as the platform would report them.
                about.ShowVersionAndComputerInfo(8ull << 30, 4);
                EXPECT_EQ(about.ComputerInfoL->text().toStdString(),
                          words.GetText(1261, 1) + "8192 Mb, " + words.GetText(1261, 2) + "4");
                about.show();
                QCoreApplication::processEvents();
                EXPECT_TRUE(about.grab().save(QString::fromStdString(KeptPicture("about.png"))));
                ExpectNoMissingText(about, "About");
                about.hide();
            }
        };
        window.About->trigger();
        EXPECT_EQ(shown, 1);

        if (c.identifierFile) {
            TEtsitaankoFRM question(&window, &window.Project());
            EXPECT_EQ(question.Label1->text().toStdString(), words.GetText(811, 2));
            EXPECT_TRUE(question.CheckBox1->isHidden());
            EXPECT_TRUE(question.CheckBox2->isHidden());  // the model has no holes
            question.show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(question.grab().save(QString::fromStdString(KeptPicture("question.png"))));
            ExpectNoMissingText(question, "question");
            question.hide();
        }
        home.dialogs.answers = {platform::AnswerNo};
        window.close();
    }
}

TEST(Startup, ExitWebPageOpensThroughTheLauncherAndTheWindowClosesTwoSecondsLater)
{
    Home home;
    home.Replace("EC5_EN/lang001.dat", "[ ==== 123 ==== ]\nwelcome.html\n", "[ ==== 123 ==== ]\nwww.example.org\n");
    home.Setting(418, "1");
    TpaaikkunaFRM window({});
    ASSERT_TRUE(ShowAndWait(window));
    // A web start address is offered as a link, never opened at start.
    EXPECT_TRUE(home.launcher.opened.empty());
    EXPECT_NE(window.CppWebBrowser1->toHtml().indexOf("https://www.example.org"), -1);

    home.dialogs.answers = {platform::AnswerNo};
    EXPECT_FALSE(window.close());
    ASSERT_EQ(home.launcher.opened.size(), 1u);
    EXPECT_EQ(home.launcher.opened[0].rfind("https://www.example.org?username=", 0), 0u);
    EXPECT_NE(home.launcher.opened[0].find("&painike=1"), std::string::npos);
    EXPECT_EQ(window.PollState(), 999);
    EXPECT_EQ(window.Timer1->Interval(), 2000);
    EXPECT_TRUE(window.Timer1->Active());
    EXPECT_TRUE(home.InstanceFile(1));
    // The timer's tick closes without a question.
    ASSERT_TRUE(static_cast<platform::ManualTimer&>(*window.Timer1).Fire());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(home.InstanceFile(1));
    EXPECT_EQ(home.dialogs.messages.size(), 1u);
}

TEST(Startup, UpdateCommandSavesHandsOverAndCloses)
{
    struct Case {
        bool updater;
        bool owner;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        Home home;
        if (c.updater) {
            std::filesystem::create_directories(home.dir.file("automation"));
            home.dir.write("automation/automation_new", "#!/bin/sh\n");
        }
        if (!c.owner)
            std::filesystem::remove(home.dir.file("EC5_EN/owner.dat"));
        TpaaikkunaFRM window({});
        window.ownExecutable = home.dir.file("veltrano");
        ASSERT_TRUE(ShowAndWait(window));
        window.Checkupdates1Click();
        EXPECT_TRUE(textfile::exists(home.dir.file("autosave.tmp")));
        EXPECT_EQ(textfile::exists(home.dir.file("automation/owner.dat")), c.owner);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(home.dialogs.messages.empty());  // no question
        EXPECT_FALSE(home.InstanceFile(1));
        if (c.updater) {
            EXPECT_FALSE(textfile::exists(home.dir.file("automation/automation_new")));
            ASSERT_EQ(home.launcher.started.size(), 1u);
            EXPECT_EQ(home.launcher.started[0].program, home.dir.file("automation/automation"));
            EXPECT_EQ(home.launcher.started[0].arguments, (std::vector<std::string>{home.dir.file("veltrano")}));
            EXPECT_EQ(home.launcher.started[0].workingFolder, home.dir.file("automation"));
        } else {
            EXPECT_TRUE(home.launcher.started.empty());
        }
    }
}

// Help > Check updates never waits at a named pipe put where the data
// folder's owner file is, nor follows a link at the updater's new copy: each
// is told by its name and why, the old updater stays and is started, and
// the program closes as always.
TEST(Startup, UpdateCommandTellsWhatItDidNotCopy)
{
    Home home;
    const std::string owner = home.dir.file("EC5_EN/owner.dat");
    ASSERT_TRUE(std::filesystem::remove(owner));
    ASSERT_EQ(::mkfifo(owner.c_str(), 0600), 0);
    std::filesystem::create_directories(home.dir.file("automation"));
    ::chmod(home.dir.write("automation/automation", "#!/bin/sh\n# old\n").c_str(), 0700);
    const std::string elsewhere = home.dir.write("elsewhere", "#!/bin/sh\n# not ours\n");
    const std::string fresh = home.dir.file("automation/automation_new");
    std::filesystem::create_symlink(elsewhere, fresh);
    // A command held by the pipe is let go after a while, and the test fails.
    testutil::PipeWatchdog watchdog(owner);
    TpaaikkunaFRM window({});
    window.ownExecutable = home.dir.file("veltrano");
    ASSERT_TRUE(ShowAndWait(window));
    // The start tells the owner file it did not read; the command tells it
    // again with what it did not copy.
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text.rfind("The owner file \"" + owner + "\" was not read: it is a named pipe "
                                                  "(FIFO), not a file, so nothing was read from it.",
                                                  0),
              0u)
        << home.dialogs.messages[0].text;
    home.dialogs.messages.clear();
    window.Checkupdates1Click();
    watchdog.Done();
    EXPECT_FALSE(watchdog.Released()) << "the update command waited at the named pipe";
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].text,
              "The owner file \"" + owner +
                  "\" was not read: it is a named pipe (FIFO), not a file, so nothing was read from it.\n"
                  "The new update program \"" + fresh + "\" was not read: it is a symbolic link to \"" + elsewhere +
                  "\", and a link is not followed at this name, so nothing was read from it.");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home.dir.file("automation/owner.dat"))));
    EXPECT_EQ(testutil::readAll(home.dir.file("automation/automation")), "#!/bin/sh\n# old\n");
    EXPECT_TRUE(std::filesystem::is_symlink(fresh));
    EXPECT_EQ(testutil::readAll(elsewhere), "#!/bin/sh\n# not ours\n");
    ASSERT_EQ(home.launcher.started.size(), 1u);
    EXPECT_EQ(home.launcher.started[0].program, home.dir.file("automation/automation"));
}

// The main window's information boxes tell a data file of theirs that is
// there but is not read, by its path, instead of showing nothing (or the
// program's own waiting text).
// A user's vibration sheet whose own default of a parameter lies outside
// the limits it gives: the window starts, and one box tells it, naming the
// file, the group, the row and the value.
TEST(Startup, ASheetsOwnValueOutsideItsLimitsIsToldInABoxAndTheStartGoesOn)
{
    Home home;
    home.Replace("EC5_EN/vibration001.dat", "[ ==== 31 ==== ]\n1.5\n", "[ ==== 31 ==== ]\n0.3\n");
    TpaaikkunaFRM window({});
    ASSERT_TRUE(ShowAndWait(window));
    ASSERT_EQ(home.dialogs.messages.size(), 1u);
    EXPECT_EQ(home.dialogs.messages[0].caption, "Notice");
    EXPECT_EQ(home.dialogs.messages[0].text,
              "The sheet vibration001.dat gives its parameter \"a_limit\" the value 0.3 (group 31 row 1), outside the "
              "limits 0.5 to 2.5 it gives it (groups 32 and 33 row 1): the program takes 0.3 as the parameter's own "
              "value, and a value from 0.3 to 2.5 for it.");
    EXPECT_FALSE(window.isHidden());
}

TEST(Startup, InformationBoxesTellAFileTheyDidNotRead)
{
    Home home;
    const std::string waiting = home.dir.file("EC5_EN/in_progress.txt");
    const std::string zoom = home.dir.file("EC5_EN/zoom_info.txt");
    ASSERT_TRUE(std::filesystem::remove(waiting));
    std::filesystem::create_directory(waiting);
    ASSERT_TRUE(std::filesystem::remove(zoom));
    std::filesystem::create_symlink("/dev/null", zoom);
    TpaaikkunaFRM window({});
    ASSERT_TRUE(ShowAndWait(window));
    EXPECT_EQ(window.REodota->toPlainText().toStdString(),
              "The help file \"" + waiting + "\" was not read: it is a folder, not a file, so nothing was read from it.");
    EXPECT_EQ(window.ZoomInfoRE->toPlainText().toStdString(),
              "The help file \"" + zoom +
                  "\" was not read: it is a symbolic link to \"/dev/null\", a character device, not a file, so "
                  "nothing was read from it.");
}

// A help or information box whose file is there but is not read says so in
// the box, by the file's name and in the words of every reader; nothing at
// the name leaves it empty.
TEST(Startup, TextBoxTellsAFileItDidNotRead)
{
    App();
    testutil::TempDir dir;
    for (const auto& entry : testutil::MakeUnreadEntries(dir.path(), "help file", ".htm")) {
        SCOPED_TRACE(entry.name);
        QTextEdit box;
        box.setPlainText("earlier text");
        const std::string path = dir.file(entry.name);
        const bool shown = LoadTextBoxFile(&box, path);
        if (entry.name == "missing.htm") {
            EXPECT_FALSE(shown);
            EXPECT_TRUE(box.toPlainText().isEmpty());
            continue;
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(box.toPlainText().toStdString(), "The help file \"" + path + "\" was not read: " + entry.why);
    }
}

namespace {

std::string PolledCall(const std::string& line2, const std::string& line3, const std::string& caller,
                       const std::string& jobs)
{
    return "VELTRANO DATA EXCHANGE\n" + line2 + "\n" + line3 + "\n[ ==== 11 ==== ]\n1=" + caller +
           "\n[ ==== 21 ==== ]\n" + jobs + "[ ==== 301 ==== ]\n1\n[ ==== 999 ==== ]\n";
}

std::string Caller(TpaaikkunaFRM& window)
{
    const CSVTiedosto& call = window.Project().automationCalls;
    return call.GetRowCount(11) > 0 ? call.GetRow(11, 1) : std::string();
}

} // namespace

TEST(Startup, PollingTakesTheCallsForThisInstance)
{
    Home home;
    home.clipboard.SetText(PolledCall("1", "1", "Start", "601\n"));
    TpaaikkunaFRM window({"clipboard"});
    ASSERT_TRUE(ShowAndWait(window));
    EXPECT_EQ(window.PollState(), 1);
    EXPECT_TRUE(window.Panel59->isVisibleTo(&window));  // the poll indicator
    EXPECT_EQ(home.clipboard.Text(), "VELTRANO STARTED\n");
    EXPECT_TRUE(window.LastWebAddress().empty());  // no start page at an automation start
    // ... until a person turns to the welcome page: it is not left blank.
    EXPECT_TRUE(window.CppWebBrowser1->toPlainText().isEmpty());
    window.PageControl1->tabBar()->setCurrentIndex(TpaaikkunaFRM::WelcomePage);
    EXPECT_EQ(window.CppWebBrowser1->source().toLocalFile().toStdString(), home.dir.file("EC5_EN/welcome.html"));
    EXPECT_NE(window.CppWebBrowser1->toPlainText().indexOf("Getting started"), -1);
    EXPECT_TRUE(home.launcher.opened.empty());
    window.PageControl1->tabBar()->setCurrentIndex(TpaaikkunaFRM::StartPage);
    auto& timer = static_cast<platform::ManualTimer&>(*window.Timer1);

    struct Case {
        const char* name;
        std::string text;
        int handshake;
        bool accepted;
    };
    const Case cases[] = {
        {"call 2 for instance 1", PolledCall("1", "1", "Second", "501\n601\n"), 0, true},
        {"addressed to instance 2", PolledCall("2", "1", "Other", "501\n601\n"), 0, true},
        {"instance 2 with the handshake", PolledCall("2", "1", "Refused", "501\n601\n"), 1, false},
        {"line 3 is 10", PolledCall("1", "10", "Ten", "501\n601\n"), 0, true},
        {"four lines", "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 21 ==== ]\n", 0, false},
    };
    for (const Case& c : cases) {
        window.Project().automation.assistantHandshake = c.handshake;
        window.Project().automationCalls.Clear();
        home.clipboard.SetText(c.text);
        ASSERT_TRUE(timer.Fire()) << c.name;
        if (c.accepted) {
            // Answered in full (line 3 "2") and still polling (job 601).
            const std::string answer = home.clipboard.Text();
            EXPECT_EQ(answer.substr(0, answer.find('\n')), "VELTRANO DATA EXCHANGE") << c.name;
            EXPECT_NE(answer.find("\n2\n"), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(home.clipboard.Text(), c.text) << c.name;
            EXPECT_EQ(Caller(window), "") << c.name;
        }
        EXPECT_EQ(window.PollState(), 1) << c.name;
    }
    window.Project().automation.assistantHandshake = 0;

    // Without the started answer a call stays on the clipboard: it runs
    // once, and again only after the clipboard changed.
    window.SetAnswerStartedOnPoll(0);
    const std::string quiet = PolledCall("1", "1", "Quiet", "601\n");
    home.clipboard.SetText(quiet);
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(Caller(window), "1=Quiet");
    window.Project().automationCalls.Clear();
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(Caller(window), "");
    home.clipboard.SetText("something else");
    ASSERT_TRUE(timer.Fire());
    home.clipboard.SetText(quiet);
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(Caller(window), "1=Quiet");


    // Kept minimised while polling: minimised again at every tick; the
    // user's close is refused, the end of the session is not.
    window.SetStayMinimised(1);
    for (int tick = 0; tick < 2; ++tick) {
        window.setWindowState(Qt::WindowNoState);
        ASSERT_TRUE(timer.Fire());
        EXPECT_TRUE(window.windowState() & Qt::WindowMinimized) << tick;
    }
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(home.InstanceFile(1));
    window.SessionEnding();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(home.InstanceFile(1));
}

// Job 601 shows the poll indicator of the status bar, job 610 hides it.
TEST(Startup, PollIndicatorFollowsThePollJobs)
{
    Home home;
    home.clipboard.SetText(PolledCall("1", "1", "Start", "601\n"));
    TpaaikkunaFRM window({"clipboard"});
    ASSERT_TRUE(ShowAndWait(window));
    EXPECT_EQ(window.PollState(), 1);
    EXPECT_TRUE(window.Panel59->isVisibleTo(&window));
    auto& timer = static_cast<platform::ManualTimer&>(*window.Timer1);
    home.clipboard.SetText(PolledCall("1", "1", "Stop", "610\n"));
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(window.PollState(), 0);
    EXPECT_FALSE(window.Panel59->isVisibleTo(&window));
    window.SessionEnding();
}

// While the window polls, the indicator's picture is lit and dark by turns
// with the ticks; a call without 601 or 610 ends the polling and takes the
// indicator with it, and the next 601 shows it lit again.
TEST(Startup, PollIndicatorBlinksWhilePollingAndGoesWithIt)
{
    Home home;
    home.clipboard.SetText(PolledCall("1", "1", "Start", "601\n"));
    TpaaikkunaFRM window({"clipboard"});
    ASSERT_TRUE(ShowAndWait(window));
    ASSERT_TRUE(window.Panel59->isVisibleTo(&window));
    ASSERT_TRUE(window.Image7->isVisibleTo(&window));
    auto& timer = static_cast<platform::ManualTimer&>(*window.Timer1);
    std::string lit;
    for (int tick = 0; tick < 4; ++tick) {
        ASSERT_TRUE(timer.Fire());
        lit += window.Image7->isVisibleTo(&window) ? '1' : '0';
    }
    EXPECT_EQ(lit, "0101");
    EXPECT_EQ(window.PollState(), 1);

    home.clipboard.SetText(PolledCall("1", "1", "Once", ""));
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(Caller(window), "1=Once");
    EXPECT_EQ(window.PollState(), 0);
    EXPECT_FALSE(window.Timer1->Active());
    EXPECT_FALSE(window.Panel59->isVisibleTo(&window));

    // An assistant's next call (here the start's again) polls once more.
    window.SetPollState(1);
    window.Timer1->Start(300);
    home.clipboard.SetText(PolledCall("1", "1", "Again", "601\n"));
    ASSERT_TRUE(timer.Fire());
    EXPECT_EQ(window.PollState(), 1);
    EXPECT_TRUE(window.Panel59->isVisibleTo(&window));
    EXPECT_TRUE(window.Image7->isVisibleTo(&window));
    window.SessionEnding();
}

namespace {

// Calculation job k: the floor beam of C24 45 x 245 at spacing 600 with
// 0.5/0.5/2.0 kN/m2, span by job; its query group asks item 11.
std::string WorkerCall()
{
    std::string text = "VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Test caller\n[ ==== 21 ==== ]\n"
                       "101\n1\n301\n102\n1\n302\n103\n1\n303\n501\n999\n";
    const int spans[] = {4200, 3600, 3000};
    for (int k = 0; k < 3; ++k)
        text += "[ ==== " + std::to_string(101 + k) +
                " ==== ]\n1=1\n21=Beam B1\n50=C24\n51=45x245\n101=1\n111=" + std::to_string(spans[k]) +
                "\n131=600\n201=0.5\n202=0.5\n204=2.0\n504=0\n505=0\n";
    for (int k = 0; k < 3; ++k)
        text += "[ ==== " + std::to_string(301 + k) + " ==== ]\n11\n";
    return text + "[ ==== 999 ==== ]\n";
}

} // namespace

// One worker copy started for real: the main instance (clipboard mode)
// runs calculation jobs 2-3, the worker job 1 (s = 3 / 2 = 1), and the
// answer merges the worker's query rows before the main instance's.
TEST(Startup, RealWorkerCopyAnswersItsShareIntoTheMergedAnswer)
{
    Home home;
    platform::QtLauncher launcher;
    platform::Services services = platform::Current();
    services.launcher = &launcher;
    platform::Install(services);
    home.Replace("EC5_EN/automation001.dat", "[ ==== 3 ==== ]\n", "[ ==== 3 ==== ]\n1\n0\n60\n");
    home.clipboard.SetText(WorkerCall());
    TpaaikkunaFRM window({"clipboard"});
    window.ownExecutable = VELTRANO_PROGRAM;
    ASSERT_TRUE(ShowAndWait(window));

    EXPECT_EQ(window.Workers().workersStarted, 1);
    EXPECT_EQ(window.Workers().lastError, "");
    CSVTiedosto answer;
    ASSERT_EQ(answer.LoadFromStrings(automation::SplitText(home.clipboard.Text())), 0);
    // Group 301: the worker's answered row (88.6 %, worked by hand in
    // FileAutomation.CalculationCallAnswersTheTotalUtilisationWorkedByHand),
    // then the main instance's unanswered item.
    ASSERT_EQ(answer.GetRowCount(301), 2) << home.clipboard.Text();
    EXPECT_EQ(answer.GetRow(301, 1), "11\t= 88.6");
    EXPECT_EQ(answer.GetRow(301, 2), "11");
    // Groups 302 and 303: the worker did not run them, the main instance did.
    for (int group : {302, 303}) {
        ASSERT_EQ(answer.GetRowCount(group), 2) << group;
        EXPECT_EQ(answer.GetRow(group, 1), "11") << group;
        EXPECT_EQ(answer.GetRow(group, 2).rfind("11\t= ", 0), 0u) << group;
    }
    EXPECT_FALSE(window.isVisible());  // job 999

    // The worker ends itself with the job 999 of its call; one that does
    // not is ended here, so that no copy outlives the test.
    const std::string workerFile = home.dir.file(instancefile::FileName(2));
    QElapsedTimer clock;
    clock.start();
    while (textfile::exists(workerFile) && clock.elapsed() < Scaled(20000))
        QThread::msleep(50);
    if (textfile::exists(workerFile)) {
        ADD_FAILURE() << "the worker copy did not close";
        CSVTiedosto owner;
        owner.LoadFromFile(workerFile);
        const int pid = std::atoi(owner.GetRow(2, 1).c_str());
        if (pid > 0)
            ::kill(pid, SIGKILL);
    }
}

namespace {

// What the probe of the window library's reading (windowoptions_probe)
// says of line, started with QT_QPA_PLATFORM naming platform and no display:
// "same", or what differs (and the exit status where it is not 0).
std::string ProbeSays(const QStringList& line, const QString& platform)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(name);
    probe.setProcessEnvironment(environment);
    probe.start(WINDOWOPTIONS_PROBE, line);
    if (!probe.waitForFinished(Scaled(20000)))
        return "no end";
    const std::string said = probe.readAllStandardOutput().trimmed().toStdString();
    return probe.exitCode() == 0 ? said : said + " (exit status " + std::to_string(probe.exitCode()) + ")";
}

} // namespace

// The programs read their own arguments, and the platform named, as the
// window library of the build reads the same command line: its options
// wherever they stand (before the mode too), taken in the order of its
// parts, those standing last without their value, and of several -platform
// the last (each line checked by the window library itself, through a
// program that makes its application object).
TEST(Startup, TheProgramsReadTheirCommandLineAsTheWindowLibraryDoes)
{
    const QStringList lines[] = {
        {"-platform", "minimal", "fileautom"},
        {"fileautom", "-platform", "minimal", "-platform", "offscreen", "2"},
        {"--platform", "minimal", "model.s01"},
        {"-style", "fusion", "-style=windows", "--reverse", "-stylesheet", "a.css", "-session", "s", "-plugin", "p",
         "-qmljsdebugger=port:1", "-widgetcount", "-qdevel", "clipboard", "3"},
        {"-qwindowgeometry", "9x9", "-qwindowtitle", "t", "-qwindowicon", "i", "-platformtheme", "t", "fileautom"},
        {"-display", ":9", "-geometry", "9x9", "-name", "n", "-nograb", "fileautom"},
        {"fileautom", "-style", "-platform"},
        {"-style", "-platform", "minimal", "x"},
        {"-stylesheet", "-qmljsdebugger", "x", "-session"},
        {"-PLATFORM", "minimal", "---platform", "-", "--", "-plugin"},
    };
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(' ').toStdString());
        EXPECT_EQ(ProbeSays(line, "offscreen"), "same");
    }
}

// A start anew on offscreen (of a program that goes on unseen on a platform
// that cannot show its window) is read by the window library of the build
// as the first start was: the same program's arguments, the platform
// offscreen, whatever option stands last without its value, however often
// -platform is given and whatever its values look like.
TEST(Startup, AStartAnewOnOffscreenIsReadByTheWindowLibraryAsTheFirstStart)
{
    const QStringList lines[] = {
        {"fileautom", "-platform"},
        {"fileautom", "--platform"},
        {"fileautom", "-qwindowtitle"},
        {"fileautom", "2", "-platformpluginpath"},
        {"-platform", "eglfs", "fileautom", "-platform", "linuxfb", "-qwindowicon"},
        {"-qwindowtitle", "-platform", "fileautom", "-style"},
        {"-qwindowgeometry", "9x9", "-platformtheme", "t", "-style", "fusion", "fileautom", "-plugin"},
        {"-session", "-qmljsdebugger", "fileautom", "-stylesheet"},
        {"-display", ":9", "-geometry", "9x9", "fileautom", "-title"},
    };
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(' ').toStdString());
        EXPECT_EQ(ProbeSays(QStringList{"anew"} + line, "linuxfb:fb=/nonexistent/fb0"), "same");
    }
}
