// The result-file page: the normal and the fire design's result files, each
// on its own tab, rebuilt from the project whenever the page is refreshed.
#include "TpaaikkunaFRM.h"

#include "DesignPageLogic.h"
#include "FrameModelWriter.h"
#include "ResultTextView.h"

#include <QTabWidget>
#include <QTextEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QTextEdit* ResultEdit(QWidget* tab, const char* name)
{
    auto* layout = new QVBoxLayout(tab);
    auto* edit = new QTextEdit(tab);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(edit);
    return edit;
}

} // namespace

void TpaaikkunaFRM::BuildResultFilePage()
{
    auto* layout = new QHBoxLayout(pages[ResultFilePage]);
    layout->addWidget(BuildResultFileLeftPanel(pages[ResultFilePage]));
    PageControl3 = new QTabWidget(pages[ResultFilePage]);
    PageControl3->setObjectName("PageControl3");
    ColdPrintoutTAB = new QWidget(PageControl3);
    ColdPrintoutTAB->setObjectName("ColdPrintoutTAB");
    FirePrintoutTAB = new QWidget(PageControl3);
    FirePrintoutTAB->setObjectName("FirePrintoutTAB");
    TulosRichEditAll = ResultEdit(ColdPrintoutTAB, "TulosRichEditAll");
    FireTulosRichEditAll = ResultEdit(FirePrintoutTAB, "FireTulosRichEditAll");
    PageControl3->addTab(ColdPrintoutTAB, "ColdPrintoutTAB");
    PageControl3->addTab(FirePrintoutTAB, "FirePrintoutTAB");
    BuildPdfPreviewTab();
    layout->addWidget(PageControl3, 1);
}

void TpaaikkunaFRM::BuildResultTexts()
{
    QELPUU_data& p = *projectData;
    // Offered for the member as it stands, not as the design page showed
    // it last (a call may have set up another member since).
    const bool fireOffered = designpage::FireDesignAvailable(p) != 0;
    PageControl3->setTabText(0, QString::fromStdString(p.vocabulary.GetText(333, 1)));
    PageControl3->setTabText(1, QString::fromStdString(p.vocabulary.GetText(333, 2)));
    // Each text is hidden while it is built.
    TulosRichEditAll->hide();
    FireTulosRichEditAll->hide();
    CalculationTexts analysis;
    const ResultTextsShown shown = ::BuildResultTexts(p, coldResultFile_, fireResultFile_, fireOffered, &analysis);
    if (shown.analysed)
        ShowCalculationTexts(analysis);
    if (shown.fire)
        ShowTextSection(*FireTulosRichEditAll, fireResultFile_.Combination());
    if (shown.cold)
        ShowTextSection(*TulosRichEditAll, coldResultFile_.Combination());
    TulosRichEditAll->show();
    FireTulosRichEditAll->show();
    PageControl3->setTabVisible(0, shown.cold);
    PageControl3->setTabVisible(1, shown.fire);
}

void TpaaikkunaFRM::RefreshResultFilePage()
{
    ApplyResultFilePageTexts();
    BuildResultTexts();
    ShowPreviewPlaceholder();
    resultFilePageRefreshed = 1;
}
