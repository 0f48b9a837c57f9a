// The result-file page's own controls: the result-file format, the list of
// sections that go into the result file, the font, saving the result file
// (rich text, plain text or a PDF report), and printing: the hand-off to
// the report generator Folivex (or an outside previewer) and the PDF shown
// inside the window while the timer waits for it.
#include "TpaaikkunaFRM.h"

#include "filewriter.h"
#include "AutomationFiles.h"
#include "CSVTiedosto.h"
#include "CombinationListing.h"
#include "LoadPage.h"
#include "PaintBox.h"
#include "PictureExport.h"
#include "ResultPageLists.h"
#include "ResultsPageView.h"
#include "DesignPageBoxes.h"
#include "DesignResultText.h"
#include "FrameModelWriter.h"
#include "MemberFigure.h"
#include "NumberedSettings.h"
#include "Platform.h"
#include "PrintoutTemplate.h"
#include "ProgramFolder.h"
#include "QtCanvas.h"
#include "RtfWriter.h"
#include "ViewLibrary.h"
#include "WindowViews.h"
#include "SectionPicture.h"
#include "apputil.h"
#include "textfile.h"

#include <QBuffer>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A printout file that is there but was not read, told by its name in the
// words of every reader; the timer waits while the box is up.
void TellPrintFileNotRead(platform::Timer* timer, const std::string& caption, const std::string& path,
                          const std::string& kind, const textfile::ReadFailure& failure)
{
    if (auto* dialogs = platform::Current().dialogs) {
        std::optional<platform::TimerPause> pause;
        if (timer)
            pause.emplace(*timer);
        dialogs->Inform(caption, textfile::notReadSentence(path, kind, failure) + " No report was made.",
                        platform::Icon::Warning);
    }
}

std::string LowerExtension(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string e = path.substr(dot);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

int LeadingInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

bool Exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// Why the report's picture file path is not there as it should be.
std::string PictureProblem(const std::string& path, const std::string& why)
{
    return "The report's picture \"" + path + "\" could not be written: " +
           (why.empty() ? std::string("the picture could not be made.") : why) +
           " No report is made; remove or rename what lies at that name.";
}

// Saves a picture as a 24-bit BMP, written whole; a picture file that
// cannot be written is removed (a file, never a folder or a fifo), so the
// report never shows an older one. "" or what is wrong.
std::string SaveBitmap(const QImage& image, const std::string& path)
{
    if (pictureexport::WriteImage(image.convertToFormat(QImage::Format_RGB888), path, "BMP"))
        return "";
    const std::string why = filewriter::lastFailure().why;
    filewriter::remove(path, filewriter::Guard::Own);
    return PictureProblem(path, why);
}

} // namespace

// ---- Building the page ------------------------------------------------

QWidget* TpaaikkunaFRM::BuildResultFileLeftPanel(QWidget* page)
{
    auto* panel = new QWidget(page);
    panel->setObjectName("ResultFileLeftPanel");
    panel->setFixedWidth(230);
    auto* column = new QVBoxLayout(panel);
    TallennaFormatL = new QLabel(panel);
    TallennaFormatCB = new QComboBox(panel);
    TallennaFormatCB->setObjectName("TallennaFormatCB");
    TulosPrintCLB = new QListWidget(panel);
    TulosPrintCLB->setObjectName("TulosPrintCLB");
    EsikatseluBTN = new QPushButton(panel);
    EsikatseluBTN->setObjectName("EsikatseluBTN");
    TallennaTulosBTN = new QPushButton(panel);
    TallennaTulosBTN->setObjectName("TallennaTulosBTN");
    ProjektiInfoBTN = new QPushButton(panel);
    ProjektiInfoBTN->setObjectName("ProjektiInfoBTN");
    TulosFontBTN = new QPushButton(panel);
    TulosFontBTN->setObjectName("TulosFontBTN");
    column->addWidget(TallennaFormatL);
    column->addWidget(TallennaFormatCB);
    column->addWidget(TulosPrintCLB, 1);
    for (QPushButton* b : {EsikatseluBTN, TallennaTulosBTN, ProjektiInfoBTN, TulosFontBTN})
        column->addWidget(b);

    // User actions only: the program's own changes raise nothing.
    connect(TallennaFormatCB, qOverload<int>(&QComboBox::activated), this, [this](int) { TallennaFormatCBChange(); });
    connect(TulosPrintCLB, &QListWidget::itemChanged, this, [this](QListWidgetItem*) { TulosPrintCLBClickCheck(); });
    connect(EsikatseluBTN, &QPushButton::clicked, this, [this] { EsikatseluBTNClick(); });
    connect(TallennaTulosBTN, &QPushButton::clicked, this, [this] { TallennaTulosBTNClick(); });
    connect(TulosFontBTN, &QPushButton::clicked, this, [this] { TulosFontBTNClick(); });
    connect(ProjektiInfoBTN, &QPushButton::clicked, this, [this] { ProjektiInfoBTNClick(); });

    // Automation's result file: rich text for ".rtf", else plain text.
    if (!resultFileText)
        resultFileText = [this](const std::string& extension) {
            return ResultFileContent(LowerExtension(extension) == ".rtf");
        };
    return panel;
}

void TpaaikkunaFRM::BuildPdfPreviewTab()
{
    PDFpreviewTAB = new QWidget(PageControl3);
    PDFpreviewTAB->setObjectName("PDFpreviewTAB");
    auto* layout = new QVBoxLayout(PDFpreviewTAB);
    layout->setContentsMargins(8, 8, 8, 8);
    // The PDF view itself comes with the first PDF shown (ShowPdfOnPage).
    PageControl3->addTab(PDFpreviewTAB, "PDF");
    PageControl3->setTabVisible(PageControl3->indexOf(PDFpreviewTAB), false);
}

void TpaaikkunaFRM::ApplyResultFilePageTexts()
{
    if (!TallennaFormatCB)
        return;
    int mode = 1;
    SettingInt(setting::PrintMode, mode);
    TallennaFormatL->setText(Qs(Text(351, 1)));
    EsikatseluBTN->setText(Qs(mode >= 1 && mode <= 3 ? Text(350, mode) : Text(351, 2)));
    TallennaTulosBTN->setText(Qs(Text(351, 3)));
    ProjektiInfoBTN->setText(Qs(Text(351, 4)));
    TulosFontBTN->setText(Qs(Text(351, 5)));
    if (Lisatulos1SBTN)
        Lisatulos1SBTN->setText(Qs(Text(341, 5)));
    const QSignalBlocker block(TallennaFormatCB);
    TallennaFormatCB->clear();
    for (int r = 1; r <= projectData->vocabulary.GetRowCount(352); ++r)
        TallennaFormatCB->addItem(Qs(Text(352, r)));
    TallennaFormatCB->setCurrentIndex(projectData->resultFileFormat - 1);
    // The list follows the project's format (an input file may have changed it).
    FillSectionList(false);
}

// ---- The section list -------------------------------------------------

void TpaaikkunaFRM::FillSectionList(bool resetInclusion)
{
    QELPUU_data& p = *projectData;
    const int f = p.resultFileFormat == 2 ? 2 : 1;
    const int wasGuard = sectionListGuard_;
    sectionListGuard_ = 0;
    const QSignalBlocker block(TulosPrintCLB);
    TulosPrintCLB->clear();
    int n = p.vocabulary.GetRowCount(352 + f);
    const int orderRows = p.vocabulary.GetRowCount(356 + f);
    if (orderRows > 0 && orderRows < n)
        n = orderRows;
    n = std::clamp(n, 0, static_cast<int>(p.sectionSwitches.size()) - 1);
    sectionCount_ = n;
    std::fill(p.switchOrder.begin(), p.switchOrder.end(), 0);
    for (int s = 1; s <= n; ++s)
        p.switchOrder[static_cast<std::size_t>(s)] = orderRows > 0 ? LeadingInt(Text(356 + f, s)) : s;

    std::array<int, 20> defaults;
    defaults.fill(1);
    const int defaultRows = p.vocabulary.GetRowCount(358 + f);
    for (int row = 1; row <= n; ++row) {
        int shown = 1;
        for (int s = 1; s <= n; ++s)
            if (p.switchOrder[static_cast<std::size_t>(s)] == row) {
                shown = s;
                break;
            }
        auto* item = new QListWidgetItem(Qs(Text(352 + f, shown)), TulosPrintCLB);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        if (shown <= defaultRows && shown < 20)
            defaults[static_cast<std::size_t>(shown)] = LeadingInt(Text(358 + f, shown));
    }
    // The design basis always goes in: its row cannot be changed.
    const int locked = resultfile::IncludeEntry(f, 8);
    for (int s = 1; s <= n; ++s) {
        auto& include = p.sectionSwitches[static_cast<std::size_t>(s)];
        if (resetInclusion)
            include = defaults[static_cast<std::size_t>(s)] > 0 ? 1 : 0;
        if (s == locked)
            include = 1;
        const int row = p.switchOrder[static_cast<std::size_t>(s)];
        if (row >= 1 && row <= n) {
            QListWidgetItem* item = TulosPrintCLB->item(row - 1);
            item->setCheckState(include ? Qt::Checked : Qt::Unchecked);
            if (s == locked)
                item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        }
    }
    sectionListGuard_ = wasGuard;
}

void TpaaikkunaFRM::TallennaFormatCBChange()
{
    QELPUU_data& p = *projectData;
    const int f = TallennaFormatCB->currentIndex() + 1;
    if (f == p.resultFileFormat || f < 1 || f > 2)
        return;
    p.resultFileFormat = f;
    FillSectionList(true);
    if (sectionListGuard_ == 1)
        RebuildAfterSectionChange();
}

void TpaaikkunaFRM::TulosPrintCLBClickCheck()
{
    if (sectionListGuard_ != 1)
        return;
    QELPUU_data& p = *projectData;
    sectionListGuard_ = 0;
    const int rows = TulosPrintCLB->count();
    for (int s = 1; s <= rows && s < static_cast<int>(p.sectionSwitches.size()); ++s) {
        const int r = p.switchOrder[static_cast<std::size_t>(s)];
        if (r >= 1 && r <= rows)
            p.sectionSwitches[static_cast<std::size_t>(s)] =
                TulosPrintCLB->item(r - 1)->checkState() == Qt::Checked ? 1 : 0;
    }
    sectionListGuard_ = 1;
    RebuildAfterSectionChange();
}

void TpaaikkunaFRM::RebuildAfterSectionChange()
{
    int mode = 1;
    SettingInt(setting::PrintMode, mode);
    if (mode != 3) {
        BuildResultTexts();
        return;
    }
    ShowPlaceholderPdf();
}

// ---- Font -------------------------------------------------------------

void TpaaikkunaFRM::TulosFontBTNClick()
{
    QFont font = TulosRichEditAll->font();
    bool ok = false;
    if (chooseFont) {
        ok = chooseFont(font);
    } else if (!platform::Current().dialogs || !platform::Current().dialogs->AutomationMode()) {
        font = QFontDialog::getFont(&ok, font, this);
    }
    if (!ok)
        return;
    if (font.pointSizeF() > 14.0 || font.pointSizeF() <= 0.0)
        font.setPointSizeF(font.pointSizeF() > 14.0 ? 14.0 : 10.0);
    TulosRichEditAll->setFont(font);
    FireTulosRichEditAll->setFont(font);
    BuildResultTexts();
}

// ---- Saving the result file ----------------------------------------------

void TpaaikkunaFRM::TallennaTulosBTNClick()
{
    QELPUU_data& p = *projectData;
    auto* dialogs = platform::Current().dialogs;
    if (!dialogs)
        return;
    int kind = 1;
    SettingInt(setting::ResultFileSaveKind, kind);
    const bool text = kind == 1;
    platform::FileRequest request;
    request.caption = Text(405, 1);
    request.folder = DialogStartFolder(false);
    request.filter = text ? "RTF-file (*.rtf);;ASCII-file (*.txt)" : "pdf-file (*.pdf)";
    request.defaultSuffix = text ? "rtf" : "pdf";
    request.fileName = text ? "*.rtf" : "*.pdf";
    const std::string input = p.inputFile.FileName();
    if (input.size() > 3 && Exists(input)) {
        const fs::path path(input);
        request.folder = path.parent_path().string();
        std::string name = path.filename().string();
        const auto dot = name.rfind('.');
        if (dot != std::string::npos)
            name = name.substr(0, dot) + (text ? ".rtf" : ".pdf");
        request.fileName = name;
    }
    std::string chosen;
    if (!dialogs->ChooseSaveFile(request, chosen) || chosen.empty())
        return;
    const automationfiles::WriteTarget target =
        automationfiles::ResolveWriteTarget(transport.programFolder, chosen, {p.DataFolder()});
    if (target.code != automationfiles::TargetAccepted) {
        dialogs->Inform(Text(405, 1), target.message, platform::Icon::Warning);
        return;
    }
    if (!text) {
        StartReportGenerator(&target.path, 1);
        return;
    }
    const std::string extension = LowerExtension(target.path);
    if (extension == ".txt")
        plainTextSave_ = true;
    else if (extension == ".rtf")
        plainTextSave_ = false;
    // The texts of the member as it stands: never a text left from an
    // earlier state.
    BuildResultTexts();
    if (textfile::writeLinesAtomic(target.path, ResultFileContent(!plainTextSave_), textfile::Flush::ToDisk,
                                   filewriter::Guard::Named) != 0) {
        // The old file, if there was one, is as it was.
        dialogs->Inform(Text(405, 1), automationfiles::WriteFailureText(chosen, target.path, errno),
                        platform::Icon::Error);
        return;
    }
    lastSavedResultFile_ = target.path;
    if (dialogs->Ask(Text(405, 3), Text(405, 2), false))
        if (auto* launcher = platform::Current().launcher)
            launcher->OpenDocumentOrTell(target.path);
}

std::vector<std::string> TpaaikkunaFRM::ResultFileContent(bool richText)
{
    // The situations the member is designed for, normal design first, as
    // the last build of the texts left them (a situation not built has no
    // text).
    std::vector<const TextSection*> texts;
    for (const ResultEditSet* set : {&coldResultFile_, &fireResultFile_})
        if (set->Combination().LineCount() > 0)
            texts.push_back(&set->Combination());
    TextSection design;
    if (texts.empty()) {
        WriteDesignResultText(design, *projectData, nullptr);
        texts.push_back(&design);
    }
    std::vector<std::string> lines;
    std::vector<platform::RtfLine> rich;
    for (const TextSection* text : texts)
        for (int i = 0; i < text->LineCount(); ++i) {
            if (richText)
                rich.push_back({text->Line(i), text->TabStopsOfLine(i)});
            else
                lines.push_back(text->Line(i));
        }
    if (!richText)
        return lines;
    std::string rtf =
        platform::WriteRtf(rich, TulosRichEditAll->font().family().toStdString(), TulosRichEditAll->font().pointSizeF());
    rtf.pop_back();  // the writer of the lines ends the last one
    return {rtf};
}

// ---- Printing ---------------------------------------------------------

std::string TpaaikkunaFRM::ReportGeneratorFolder() const
{
    return ProgramFolderPath(transport.programFolder, "Folivex");
}

std::string TpaaikkunaFRM::PreviewPdfPath() const
{
    return ReportGeneratorFolder() + "/Printout" + std::to_string(projectData->instanceNumber) + ".pdf";
}

void TpaaikkunaFRM::EsikatseluBTNClick()
{
    int mode = 1;
    SettingInt(setting::PrintMode, mode);
    if (mode == 1) {
        StartPreviewer();
    } else if (mode == 2) {
        // The program opens the report itself, so that it can show it on
        // the page where the desktop has no program for it.
        const std::string pdf = PreviewPdfPath();
        if (StartReportGenerator(&pdf, 1, 0)) {
            pendingReport_ = pdf;
            pendingReportSize_ = -1;
            reportWait_.start();
            if (Timer1)
                Timer1->Start(300);
        }
    } else if (mode == 3) {
        PageControl3->hide();
        EsikatseluBTN->setEnabled(false);
        RefreshResultFilePage();
        ShowPreviewPlaceholder();
    }
}

void TpaaikkunaFRM::PrintMessage(int row, const std::string& detail)
{
    if (auto* dialogs = platform::Current().dialogs) {
        std::string text = Text(400, row);
        if (!detail.empty())
            text += " " + detail;
        // The timer waits while the box is up.
        std::optional<platform::TimerPause> pause;
        if (Timer1)
            pause.emplace(*Timer1);
        dialogs->Inform(Text(400, 1), text, platform::Icon::Warning);
    }
}

std::string TpaaikkunaFRM::WriteReportPictures(const std::string& folder)
{
    QELPUU_data& p = *projectData;
    // file1: the page's picture from the data folder, else one the program draws.
    std::string logo = "modules/xyz.bmp";
    QImage picture;
    if (p.DataFilePath(logo, 1, 1) == 1)
        picture.load(Qs(logo));
    if (picture.isNull()) {
        picture = QImage(300, 100, QImage::Format_RGB888);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(QColor(40, 70, 120));
        QFont font("Sans Serif");
        font.setPixelSize(28);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(picture.rect(), Qt::AlignCenter, "Veltrano");
    }
    if (std::string problem = SaveBitmap(picture, folder + "/file1.bmp"); !problem.empty())
        return problem;

    // file2: the cross-section, only while the design page shows it.
    const std::string section = folder + "/file2.bmp";
    if (ProfKuvaPanel2 && !ProfKuvaPanel2->isHidden() && p.profiles.HasSection()) {
        const bool wide = p.sectionFamily == 2 || p.sectionFamily == 3 || p.sectionFamily == 6;
        QImage image(wide ? 600 : 150, 200, QImage::Format_RGB888);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            platform::QtCanvas canvas(painter);
            DrawSectionPicture(&canvas, &p, image.width() - 1, image.height() - 1, 1);
        }
        if (std::string problem = SaveBitmap(image, section); !problem.empty())
            return problem;
    } else if (filewriter::remove(section, filewriter::Guard::Own) != 0) {
        return PictureProblem(section, filewriter::lastFailure().why);
    }

    // file3: the member with the loads of every load case.
    QImage loads(600, 400, QImage::Format_RGB888);
    loads.fill(Qt::white);
    const int shownCase = p.projectLoads.currentLoadCase;
    p.projectLoads.currentLoadCase = -1;
    {
        QPainter painter(&loads);
        platform::QtCanvas canvas(painter);
        FigureView view;
        view.width = 599;
        view.height = 399;
        DrawLoadFigure(&canvas, &p, view);
    }
    p.projectLoads.currentLoadCase = shownCase;
    return SaveBitmap(loads, folder + "/file3.bmp");
}

bool TpaaikkunaFRM::StartReportGenerator(const std::string* pdfName, int value, int openFlag)
{
    QELPUU_data& p = *projectData;
    const std::string folder = ReportGeneratorFolder();
    const std::string program = platform::Launcher::ResolveProgram(folder + "/folivex", folder);
    if (program.empty()) {
        PrintMessage(6, folder + "/folivex");
        return false;
    }
    // The data folder's template, else the report generator's; one that is
    // there but is not read is told as such, by its name.
    std::string templatePath = p.DataFileToRead("pdf_template.dat");
    if (templatePath.empty() || textfile::readProblemAt(templatePath).missing())
        templatePath = folder + "/pdf_template.dat";
    CSVTiedosto templ;
    templ.stripFlag = 1;
    if (templ.LoadFromFile(templatePath) != 0) {
        const textfile::ReadFailure failure = textfile::lastReadFailure();
        if (failure.missing())
            PrintMessage(7, "");
        else
            TellPrintFileNotRead(Timer1.get(), Text(400, 1), templatePath, "printout template", failure);
        return false;
    }
    const std::string pdf = pdfName && !pdfName->empty() ? *pdfName : folder + "/Printout.pdf";
    // A report the user saves keeps its old file until the generator has
    // written the new one whole (it renames it in only then). The preview
    // file is the program's own, which the page waits to see appear.
    const bool preview = pdf == PreviewPdfPath();
    std::error_code ec;
    if (preview && Exists(pdf) && filewriter::remove(pdf, filewriter::Guard::Own) != 0) {
        int mode = 2;
        SettingInt(setting::PrintMode, mode);
        if (mode == 2 && value == 1)
            TallennaTulosBTNClick();
        else
            PrintMessage(5, "");
        return false;
    }

    BuildResultTexts();
    ResultEditSet cold = coldResultFile_;
    ResultEditSet fire = fireResultFile_;
    FillPrintoutTemplate(&cold, &fire, p, &templ, 2);
    // The fire design is in the report when its text was built just now.
    const bool fireShown = fireResultFile_.Combination().LineCount() > 0;
    templ.SetRow(8, 1, std::to_string(openFlag < 0 ? value : openFlag));
    templ.SetRow(8, 2, std::to_string(p.coldSettings.situationActive));
    templ.SetRow(8, 3, fireShown ? "1" : "0");
    templ.SetRow(9, 1, pdf);
    templ.SetRow(10, 5, std::to_string(p.sectionFamily));
    templ.SetRow(10, 6, std::to_string(p.resultFileFormat));
    templ.SetRow(10, 4, TulosRichEditAll->font().family().toStdString());
    templ.SetRow(10, 7, std::to_string(std::max(1, TulosRichEditAll->font().pointSize())));
    printout::WritePrintoutSections(cold, p, templ, 220);
    printout::WritePrintoutSections(fire, p, templ, 320);
    if (templ.SaveToFile((folder + "/results.dat").c_str()) != 0) {
        PrintMessage(8, folder + "/results.dat");
        return false;
    }
    if (const std::string problem = WriteReportPictures(folder); !problem.empty()) {
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(Text(400, 1), problem, platform::Icon::Error);
        return false;
    }
    auto* launcher = platform::Current().launcher;
    // A report that is not written is told with the generator's reason;
    // the old file, if there was one, is as it was.
    const QPointer<TpaaikkunaFRM> window(this);
    const auto ended = [window, pdf](int status, const std::string& errors) {
        if (!window || status == 0)
            return;
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(window->Text(400, 1), ReportNotWrittenText(pdf, status, errors), platform::Icon::Error);
    };
    const bool started = preview ? launcher && launcher->StartProgram(program, {"parametri1"}, folder)
                                 : launcher && launcher->StartProgramTold(program, {"parametri1"}, folder, ended);
    if (!started) {
        PrintMessage(6, program);
        return false;
    }
    return true;
}

bool TpaaikkunaFRM::StartPreviewer()
{
    QELPUU_data& p = *projectData;
    const std::string folder = ProgramFolderPath(transport.programFolder, "previewer");
    const std::string program = platform::Launcher::ResolveProgram(folder + "/Previewer.exe", folder);
    const bool slab = p.sectionFamily == 2 || p.sectionFamily == 3 || p.sectionFamily == 6;
    std::string templatePath = p.DataFileToRead(slab ? "printout2.dat" : "printout1.dat");
    if (templatePath.empty() || textfile::readProblemAt(templatePath).missing())
        templatePath = folder + (slab ? "/printout2.dat" : "/printout1.dat");
    CSVTiedosto templ;
    templ.stripFlag = 1;
    const bool found = !program.empty() && templ.LoadFromFile(templatePath) == 0;
    const textfile::ReadFailure failure = textfile::lastReadFailure();
    BuildResultTexts();
    ResultEditSet cold = coldResultFile_;
    PreparePrintoutSections(&cold, nullptr, p, found ? &templ : nullptr, 1);
    if (!found) {
        if (!program.empty() && !failure.missing())
            TellPrintFileNotRead(Timer1.get(), Text(400, 1), templatePath, "printout template", failure);
        else
            PrintMessage(9, folder + (program.empty() ? "/Previewer" : templatePath.substr(templatePath.rfind('/'))));
        return false;
    }
    for (int s = 1; s <= ResultEditSet::SectionCount; ++s) {
        std::vector<platform::RtfLine> lines;
        const TextSection& section = cold.Section(s);
        for (int i = 0; i < section.LineCount(); ++i)
            lines.push_back({section.Line(i), section.TabStopsOfLine(i)});
        textfile::writeAtomic(folder + "/file" + std::to_string(s) + ".rtf",
                              platform::WriteRtf(lines, TulosRichEditAll->font().family().toStdString(),
                                                 TulosRichEditAll->font().pointSizeF()));
    }
    for (int k = 1; k <= 2; ++k) {
        std::string extra = k == 1 ? "printout_begin.rtf" : "printout_end.rtf";
        const bool there = p.DataFilePath(extra, 1, 1) == 1;
        templ.SetRow(10, k, there ? "1" : "0");
        if (there)
            templ.SetRow(20, k, extra);
    }
    if (templ.SaveToFile((folder + "/printout.dat").c_str()) != 0) {
        PrintMessage(8, folder + "/printout.dat");
        return false;
    }
    if (const std::string problem = WriteReportPictures(folder); !problem.empty()) {
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(Text(400, 1), problem, platform::Icon::Error);
        return false;
    }
    auto* launcher = platform::Current().launcher;
    return launcher && launcher->StartProgram(program, {}, folder);
}

// ---- The PDF inside the window ----------------------------------------------

void TpaaikkunaFRM::ShowPlaceholderPdf()
{
    // The placeholder page is made once beside the report generator.
    const std::string placeholder = ReportGeneratorFolder() + "/noprintout.pdf";
    if (!Exists(placeholder)) {
        // Written whole: a PDF view never finds half a page.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&writer);
            if (painter.isActive()) {
                QFont font("Sans Serif");
                font.setPointSize(14);
                painter.setFont(font);
                painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter,
                                 Qs(Text(400, 10)));
            }
        }
        if (!bytes.isEmpty())
            textfile::writeAtomic(placeholder, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    ShowPdfOnPage(Exists(placeholder) ? placeholder : std::string());
    ShowPdfTabOnly();
}

void TpaaikkunaFRM::ShowPdfOnPage(const std::string& path)
{
    if (!pdfPreview_) {
        if (PDFpreviewTAB->findChild<QLabel*>("PdfViewMissing"))
            return;
        std::string problem;
        const WindowViews* views = LoadWindowViews(&problem);
        if (!views) {
            // The tab says why it shows no PDF.
            auto* missing = new QLabel(Qs(problem), PDFpreviewTAB);
            missing->setObjectName("PdfViewMissing");
            missing->setWordWrap(true);
            PDFpreviewTAB->layout()->addWidget(missing);
            return;
        }
        pdfPreview_ = views->makePdfPreview(PDFpreviewTAB);
        PDFpreviewTAB->layout()->addWidget(pdfPreview_->Widget());
    }
    pdfPreview_->Show(Qs(path));
}

QPdfDocument* TpaaikkunaFRM::PreviewDocument() const
{
    return pdfPreview_ ? pdfPreview_->Document() : nullptr;
}

void TpaaikkunaFRM::ShowPdfTabOnly()
{
    PageControl3->setTabVisible(PageControl3->indexOf(PDFpreviewTAB), true);
    PageControl3->setTabVisible(PageControl3->indexOf(ColdPrintoutTAB), false);
    PageControl3->setTabVisible(PageControl3->indexOf(FirePrintoutTAB), false);
    PageControl3->setCurrentWidget(PDFpreviewTAB);
}

void TpaaikkunaFRM::ShowPreviewPlaceholder()
{
    int mode = 1;
    SettingInt(setting::PrintMode, mode);
    if (mode != 3) {
        PageControl3->setTabVisible(PageControl3->indexOf(PDFpreviewTAB), false);
        return;
    }
    ShowPlaceholderPdf();
    // A preview under way goes on; the page turned to again starts none.
    if (previewState == 0)
        previewState = 1;
    if (Timer1)
        Timer1->Start(1000);
}

void TpaaikkunaFRM::EndPreview(bool shown)
{
    previewState = 0;
    if (!shown) {
        // No report came: the result texts again in place of the placeholder.
        BuildResultTexts();
        PageControl3->setTabVisible(PageControl3->indexOf(PDFpreviewTAB), false);
    }
    PageControl3->show();
    EsikatseluBTN->setEnabled(true);
    if (Timer1) {
        if (pollState == 0)
            Timer1->Stop();
        else
            Timer1->Start(300);
    }
}

bool TpaaikkunaFRM::PreviewTick()
{
    if (previewState < 1)
        return false;
    int mode = 0;
    SettingInt(setting::PrintMode, mode);
    // A preview that cannot go on now lets polling and the close have the tick.
    if (mode != 3 || PageControl1->currentIndex() != ResultFilePage)
        return false;
    const std::string pdf = PreviewPdfPath();
    if (previewState == 1) {
        if (!StartReportGenerator(&pdf, 0)) {
            EndPreview(false);
            return true;
        }
        previewState = 2;
        previewWait_.start();
    } else if (previewState == 2) {
        if (Exists(pdf)) {
            previewState = 3;
        } else if (previewWait_.elapsed() >= previewTimeoutMs) {
            EndPreview(false);
            PrintMessage(11, "");
        }
    } else {
        if (!Exists(pdf))
            return true;
        ShowPdfOnPage(pdf);
        ShowPdfTabOnly();
        EndPreview(true);
    }
    return true;
}

bool TpaaikkunaFRM::ReportOpenTick()
{
    if (pendingReport_.empty())
        return false;
    const std::string pdf = pendingReport_;
    auto stopWaiting = [this] {
        pendingReport_.clear();
        if (Timer1 && pollState == 0 && previewState == 0)
            Timer1->Stop();
    };
    std::error_code ec;
    const auto size = Exists(pdf) ? static_cast<long long>(fs::file_size(pdf, ec)) : -1;
    // The generator writes the file as it goes: it is whole once its size
    // stays the same from one tick to the next.
    if (size <= 0 || ec || size != pendingReportSize_) {
        pendingReportSize_ = ec ? -1 : size;
        if (reportWait_.elapsed() >= previewTimeoutMs) {
            stopWaiting();
            PrintMessage(11, "");
        }
        return true;
    }
    stopWaiting();
    // A report no program of the desktop opens is shown here, whether the
    // desktop says so at once or as its launcher ends.
    const QPointer<TpaaikkunaFRM> window(this);
    auto showHere = [window, pdf] {
        if (!window)
            return;
        window->PageControl1->setCurrentIndex(ResultFilePage);
        window->ShowPdfOnPage(pdf);
        // Beside the result texts, which keep their tabs.
        QTabWidget* tabs = window->PageControl3;
        tabs->setTabVisible(tabs->indexOf(window->PDFpreviewTAB), true);
        tabs->setCurrentWidget(window->PDFpreviewTAB);
        tabs->show();
    };
    // The message says where the report is instead, and which setting
    // shows every report there.
    platform::Launcher::AfterNotOpened(pdf, showHere, ReportShownHereNote());
    auto* launcher = platform::Current().launcher;
    if (launcher && launcher->OpenDocument(pdf))
        return true;
    platform::Launcher::TellNotOpened(pdf);
    return true;
}

std::string TpaaikkunaFRM::ReportShownHereNote() const
{
    // The menu item's text without its "...".
    std::string item = Text(103, 4);
    while (!item.empty() && (item.back() == '.' || item.back() == ' '))
        item.pop_back();
    return "The report is shown on the result file page. To show every report there, choose " + Text(103, 1) +
           " > " + item + " and set \"" + Text(1231, 2) + "\" to \"" + Text(1231, 4) + "\".";
}

// ---- The load-combination listing -------------------------------------------

void TpaaikkunaFRM::BuildCombinationListingButton()
{
    if (!Panel29 || !Panel29->layout())
        return;
    Lisatulos1SBTN = new QPushButton(Panel29);
    Lisatulos1SBTN->setObjectName("Lisatulos1SBTN");
    Panel29->layout()->addWidget(Lisatulos1SBTN);
    connect(Lisatulos1SBTN, &QPushButton::clicked, this, [this] { Lisatulos1SBTNClick(); });
}

void TpaaikkunaFRM::Lisatulos1SBTNClick()
{
    const std::vector<std::string> lines = LoadCombinationListing(*projectData);
    // The model page keeps the listing too, in place of what it showed.
    std::string listing;
    for (const std::string& line : lines)
        listing += line + "\n";
    if (!listing.empty())
        listing.pop_back();
    OutputMemo->setPlainText(Qs(listing));
    const std::string path = ProgramFolderPath(transport.programFolder, CombinationListingFile);
    if (textfile::writeLinesAtomic(path, lines) != 0) {
        if (auto* dialogs = platform::Current().dialogs)
            dialogs->Inform(Text(400, 1), "The listing \"" + path + "\" could not be written.",
                            platform::Icon::Error);
        return;
    }
    if (auto* launcher = platform::Current().launcher)
        launcher->OpenDocumentOrTell(path);
}

// ---- Pictures of the pages -----------------------------------------------

void TpaaikkunaFRM::WirePictureMenus()
{
    // The diagrams page's chart gets its menu when it is made (DiagramChart).
    const std::pair<QWidget*, PictureFigure> figures[] = {{MalliKuva, StartFigure},
                                                          {GeometriaKuva, StructureFigure},
                                                          {static_cast<QWidget*>(PaintBox3), AccessoriesFigure},
                                                          {KuormaKuva, LoadsFigure},
                                                          {TuloskuvaPB, ResultFigure}};
    for (const auto& entry : figures)
        if (entry.first)
            WirePictureMenu(entry.first, entry.second);
}

void TpaaikkunaFRM::WirePictureMenu(QWidget* widget, PictureFigure figure)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget, figure](const QPoint& at) {
        QMenu menu(this);
        QAction* copy = menu.addAction(Qs(Text(111, 1)));
        QAction* save = menu.addAction(Qs(Text(111, 2)));
        QAction* chosen = menu.exec(widget->mapToGlobal(at));
        if (chosen == copy || chosen == save)
            ExportPicture(figure, chosen == save);
    });
}

bool TpaaikkunaFRM::ExportPicture(PictureFigure figure, bool toFile)
{
    QELPUU_data& p = *projectData;
    using namespace pictureexport;
    QWidget* box = figure == StartFigure       ? static_cast<QWidget*>(MalliKuva)
                   : figure == StructureFigure ? static_cast<QWidget*>(GeometriaKuva)
                   : figure == LoadsFigure     ? static_cast<QWidget*>(KuormaKuva)
                   : figure == AccessoriesFigure ? static_cast<QWidget*>(PaintBox3)
                                               : static_cast<QWidget*>(TuloskuvaPB);
    if (!box)
        return false;
    const bool diagram = figure == ResultFigure && IsDiagramResultKind(p) != 0 && KayratChart;
    Size size{box->width(), box->height()};
    Drawing draw;
    if (figure == ResultFigure) {
        draw = [this](Canvas& canvas, int w, int h) { DrawResultPicture(canvas, *projectData, w, h); };
    } else {
        double extents[4] = {};
        double X = 0.0, Y = 0.0;
        if (figure == LoadsFigure)
            GetLoadDrawingExtents(&p, 1, extents, &X, &Y);
        else
            GetDrawingExtents(&p, 1, extents, &X, &Y);
        if (!FittedSize(box->width(), box->height(), X, Y, size))
            return false;
        draw = [this, figure](Canvas& canvas, int w, int h) {
            FigureView view;
            view.width = w;
            view.height = h;
            if (figure == LoadsFigure)
                DrawLoadFigure(&canvas, projectData.get(), view);
            else
                DrawGeometryFigure(&canvas, projectData.get(), view);
        };
    }
    QWidget* chart = KayratChart ? KayratChart->Widget() : nullptr;
    if (!toFile)
        return diagram ? CopyWidget(*chart) : CopyFigure(size, draw);

    auto* dialogs = platform::Current().dialogs;
    if (!dialogs)
        return false;
    platform::FileRequest request;
    request.caption = Text(111, 2);
    request.folder = DialogStartFolder(true);
    request.filter = "Bitmap (*.bmp);;PNG picture (*.png);;SVG drawing (*.svg)";
    request.defaultSuffix = diagram ? "svg" : "bmp";
    std::string chosen;
    if (!dialogs->ChooseSaveFile(request, chosen) || chosen.empty())
        return false;
    const automationfiles::WriteTarget target =
        automationfiles::ResolveWriteTarget(transport.programFolder, chosen, {p.DataFolder()});
    if (target.code != automationfiles::TargetAccepted) {
        dialogs->Inform(Text(111, 2), target.message, platform::Icon::Warning);
        return false;
    }
    std::string problem;
    errno = 0;
    const filewriter::AtLeast guard(filewriter::Guard::Named);
    const bool saved =
        diagram ? SaveWidget(target.path, *chart, &problem) : SaveFigure(target.path, size, draw, &problem);
    if (!saved) {
        // The old picture, if there was one, is as it was.
        const int error = errno;
        dialogs->Inform(Text(111, 2),
                        problem.empty() ? automationfiles::WriteFailureText(chosen, target.path, error)
                                        : "The picture \"" + target.path + "\" could not be written. " + problem,
                        platform::Icon::Error);
    }
    return saved;
}

// ---- The calculation-model page's tools (trace mode) --------------------------

void TpaaikkunaFRM::BuildModelPageTools()
{
    QWidget* page = pages[ModelPage];
    if (!page || page->layout())
        return;
    auto* layout = new QHBoxLayout(page);
    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, const char*> captions[] = {
        {"Button2", "Show material solver debugger info and parameters"},
        {"Button3", "Reload holes, lang and other setup files"},
        {"Button4", "Show hole and cutting solver parameters"},
        {"Button5", "Show bearing solver parameters"},
        {"Button6", "Show vibration parameters"},
        {"Button7", "Empty holes, cuttings and bearing log files"}};
    for (int i = 0; i < 6; ++i) {
        modelToolButtons[i] = new QPushButton(captions[i].second, page);
        modelToolButtons[i]->setObjectName(captions[i].first);
        buttons->addWidget(modelToolButtons[i]);
        connect(modelToolButtons[i], &QPushButton::clicked, this, [this, i] { ModelPageTool(i + 2); });
    }
    buttons->addStretch(1);
    // Beside the tools, the texts of the last analysis, one above the other.
    auto* texts = new QSplitter(Qt::Vertical, page);
    texts->setObjectName("ModelTexts");
    const auto memo = [texts](const char* name, const char* caption) {
        auto* box = new QWidget(texts);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QLabel(caption, box));
        auto* edit = new QPlainTextEdit(box);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        column->addWidget(edit, 1);
        texts->addWidget(box);
        return edit;
    };
    InputMemo = memo("InputMemo", "Frame model");
    InputMemoClips = memo("InputMemoClips", "Frame model of the plies joined by clips");
    OutputMemo = memo("OutputMemo", "Solver messages and listings");
    texts->setStretchFactor(0, 2);
    texts->setStretchFactor(1, 1);
    texts->setStretchFactor(2, 2);
    layout->addLayout(buttons);
    layout->addWidget(texts, 1);
}

void TpaaikkunaFRM::ShowCalculationTexts(const CalculationTexts& texts)
{
    const auto join = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        if (!text.empty())
            text.pop_back();
        return Qs(text);
    };
    if (InputMemo)
        InputMemo->setPlainText(join(texts.model));
    if (InputMemoClips)
        InputMemoClips->setPlainText(join(texts.clips));
    if (OutputMemo)
        OutputMemo->setPlainText(join(texts.output));
}

void TpaaikkunaFRM::ModelPageTool(int button)
{
    QELPUU_data& p = *projectData;
    std::vector<std::string> lines;
    const auto variables = [&lines](const QEL_Kaava& evaluator) {
        for (int i = 0; i < evaluator.GetVariableCount(); ++i) {
            const std::string* name = evaluator.GetVariableName(i);
            const std::string* value = evaluator.GetVariableText(i);
            lines.push_back((name ? *name : "") + " = " + (value ? *value : ""));
        }
    };
    const std::string rule(49, '=');
    switch (button) {
    case 2: {
        Qeltulkki& interpreter = p.materials.Interpreter();
        lines.push_back(rule);
        lines.push_back("Material002.dat - parameters");
        for (const std::string& line : interpreter.LogLines())
            lines.push_back(line);
        lines.push_back(rule);
        variables(interpreter.Evaluator());
        lines.push_back(rule);
        lines.push_back("lang001, groups 1061 and 1071 - parameters");
        variables(p.sectionVariables);
        lines.push_back(rule);
        break;
    }
    case 3:
        // Reading the files again resets the model: the window shows the
        // new model as New model does (the generator's member, no file
        // name in the caption, the pages filled again) with the texts read
        // again, and stays on this page. A changed model is saved first
        // when the user wants; Cancel reads nothing again.
        if (!SaveChangesFirst(NewModelQuestion))
            return;
        p.Reset();
        ApplyLanguageTexts();
        ResetModel();
        ShowPage(ModelPage);
        lines.push_back("Holes, language and other setup files read again; the model is a new, untitled one.");
        break;
    case 4:
    case 5: {
        const int group = button == 4 ? 998 : 997;
        for (int r = 1; r <= p.notes.GetRowCount(group); ++r)
            lines.push_back(p.notes.GetRow(group, r));
        break;
    }
    case 6:
        for (int i = 0; i < p.vibrationSheet.VariableCount(); ++i) {
            std::string text;
            p.vibrationSheet.VariableText(i, text);
            const auto semicolon = text.find(';');
            lines.push_back(semicolon == std::string::npos
                                ? text
                                : text.substr(0, semicolon) + " = " + text.substr(semicolon + 1));
        }
        break;
    case 7:
        p.notes.DeleteGroup(997, 0);
        p.notes.DeleteGroup(998, 0);
        lines.push_back("Hole, cutting and bearing logs emptied.");
        break;
    default:
        return;
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    if (!text.empty())
        text.pop_back();
    OutputMemo->setPlainText(Qs(text));
}
