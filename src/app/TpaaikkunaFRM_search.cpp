// The design page's searches and one-step changes: the window shows the
// search in progress, keeps the guards and tells what was not found; the
// searching itself is designsearch's.
#include "TpaaikkunaFRM.h"

#include "DesignPageBoxes.h"
#include "DesignSearch.h"
#include "Platform.h"
#include "textcase.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeWidget>

#include <cassert>
#include <string>
#include <vector>

// Runs the design page's searches and single steps from its buttons. A click goes to a
// designsearch function, which tries candidates through the callbacks of SearchRuns; these end
// here, in a verdict-only trial or a full design calculation. Both guards, analysisFree and
// designRunFree, must be 1 for a run, and SelectProfileRow lowers them while it moves the list.
// The searches put up the waiting display first and take it down before any message is given.
int TpaaikkunaFRM::SearchRun(bool verdictOnly)
{
    // A refused run answers "pass"; a search must never take that for a result.
    assert(analysisFree == 1 && designRunFree == 1);
    // Where assert is compiled out this test still stops the run; 0 counts as not passed, since
    // the callbacks take only 1 as a pass.
    if (analysisFree != 1 || designRunFree != 1)
        return 0;
    return verdictOnly ? SearchTrialRun() : RunDesignCalculation();
}

// Makes the pair of callbacks a search works with: the quick trial first, the full run second. The
// callbacks keep the pointer to blocking, so the string must live until the search has ended.
designsearch::SearchRuns TpaaikkunaFRM::SearchRuns(std::string* blocking, bool lastTrial)
{
    if (!blocking)
        return {[this] { return SearchRun(true); }, [this] { return SearchRun(); }};
    blocking->clear();
    return {[this, blocking, lastTrial] {
                const int r = SearchRun(true);
                // With lastTrial each failing trial overwrites the text: if rows 4 and 5 both
                // fail, the reason for row 5 remains.
                if (r != 1 && lastTrial)
                    *blocking = lastRunFailing_;
                return r;
            },
            [this, blocking, lastTrial] {
                const int r = SearchRun();
                // Without lastTrial only full runs are recorded, and the first failure with a text
                // stays; later ones do not replace it.
                if (r != 1 && !lastTrial && blocking->empty())
                    *blocking = lastRunFailing_;
                return r;
            }};
}

void TpaaikkunaFRM::BeginSearchDisplay(const std::string& text)
{
    statusBar()->showMessage(Qs(text));
    // The height is read before the tree is hidden, so that REodota can take the same room and the
    // page does not jump. A height of 10 or less is not copied.
    const int treeHeight = MitoitusTulokset->height();
    MitoitusTulokset->hide();
    REodota->show();
    if (treeHeight > 10)
        REodota->setFixedHeight(treeHeight);
    // The search holds the event loop until it returns, so the waiting text is painted at once;
    // update() would leave it unpainted meanwhile.
    REodota->repaint();
}

void TpaaikkunaFRM::EndSearchDisplay()
{
    statusBar()->clearMessage();
    MitoitusTulokset->show();
    REodota->hide();
    // setFixedHeight set both the least and the greatest height, so both have to be released for
    // the layout to size the widget again.
    REodota->setMinimumHeight(0);
    REodota->setMaximumHeight(QWIDGETSIZE_MAX);
}

// Stays silent while the first automation job flag is set, and when the platform offers no
// dialogs. A reason, if given, follows the text after a blank line.
void TpaaikkunaFRM::SearchMessage(int group, int textRow, int captionRow, const std::string& why)
{
    if (projectData->automation.automationJobFlags[0] != 0)
        return;
    if (auto* dialogs = platform::Current().dialogs)
        dialogs->Inform(Text(group, captionRow), Text(group, textRow) + (why.empty() ? "" : "\n\n" + why));
}

namespace {

// Why a search found nothing: what fails where it stopped trying.
std::string BlockedBy(const std::string& where, const std::string& failing)
{
    // An empty result makes SearchMessage leave out the blank line too.
    if (failing.empty())
        return "";
    return "What does not pass " + where + ": " + failing + (failing.back() == '.' ? "" : ".");
}

} // namespace

// Reads the section from the project, not from the list box, so the project must be changed before
// this is called.
void TpaaikkunaFRM::RefreshSectionList()
{
    std::vector<std::string> properties;
    FillSectionPropertyList(properties, 0, *projectData);
    PLtiedot_mitoitus->clear();
    for (const auto& line : properties)
        PLtiedot_mitoitus->addItem(Qs(line));
    ProfKuvaPanel2->update();
}

void TpaaikkunaFRM::SelectProfileRow(int row)
{
    // With the guards down SearchRun refuses any run while list, library and project are out of
    // step. They are set to 1 at the end whatever they were before, ready for the run that usually
    // follows.
    analysisFree = 0;
    designRunFree = 0;
    if (SectionLibrary* library = designsearch::CurrentFamilyLibrary(*projectData))
        library->activeRow = row;
    PLlistaCB_mitoitus->setCurrentIndex(row);
    RefreshSectionList();
    UpdateProfileStatusText();
    analysisFree = 1;
    designRunFree = 1;
}

void TpaaikkunaFRM::SeuraavaBTN_mitoitusClick()
{
    const int index = PLlistaCB_mitoitus->currentIndex();
    // With 5 rows, index 3 moves to 4 and index 4 stays. An empty list gives index -1 against -1,
    // so nothing happens.
    if (index < PLlistaCB_mitoitus->count() - 1) {
        SelectProfileRow(index + 1);
        SearchRun();
    }
}

void TpaaikkunaFRM::EdellinenBTN_mitoitusClick()
{
    const int index = PLlistaCB_mitoitus->currentIndex();
    // Neither the first row nor an empty selection, -1, has a row before it.
    if (index > 0) {
        SelectProfileRow(index - 1);
        SearchRun();
    }
}

void TpaaikkunaFRM::FindNextSuitableProfile(int start)
{
    SectionLibrary* library = designsearch::CurrentFamilyLibrary(*projectData);
    // The smaller count keeps each row valid in both the library and the list box. Without a
    // library it is 0, and the search ends in the message below.
    const int rows = library ? std::min(library->rowCount, PLlistaCB_mitoitus->count()) : 0;
    // A search from the first profile tells that none of the library passes;
    // one from the chosen profile on, that none from there to the end does.
    const int noneRow = start == 0 && projectData->vocabulary.GetRowCount(401) >= 9 ? 9 : 7;
    // From the last profile on there is none left to try: the user is told
    // so, as when none of the rest passes.
    if (start >= rows) {
        SearchMessage(401, noneRow, 8);
        return;
    }
    // A search that finds nothing leaves the member's own profile on it.
    const int own = PLlistaCB_mitoitus->currentIndex();
    std::string blocking;
    BeginSearchDisplay(Text(401, 6));
    // The own row is handed over for the case where nothing passes; when it is outside the rows,
    // start stands in for it. The result -1 means that none was found.
    const int found = designsearch::FindNextSuitableProfile(
        start, rows, own >= 0 && own < rows ? own : start, [this](int row) { SelectProfileRow(row); },
        SearchRuns(&blocking, true), nullptr, projectData.get());
    EndSearchDisplay();
    if (found == -1)
        SearchMessage(401, noneRow, 8, BlockedBy("with the last profile tried", blocking));
}

void TpaaikkunaFRM::EtsiBTN_mitoitusClick()
{
    // From the last row the start equals the row count and the user is told at once; with nothing
    // selected, -1 + 1 starts from row 0.
    FindNextSuitableProfile(PLlistaCB_mitoitus->currentIndex() + 1);
}

void TpaaikkunaFRM::EtsiBTN_mitoitus2Click()
{
    FindNextSuitableProfile(0);
}

void TpaaikkunaFRM::EtsiBTN_mitoitus3Click()
{
    // Without usable bounds there is nothing to search, and the click ends without a message.
    if (!designsearch::SpacingBounds(*projectData).Usable())
        return;
    std::string blocking;
    BeginSearchDisplay(Text(204, 4));
    const designsearch::SearchResult r =
        designsearch::FindLargestSpacing(*projectData, *modelGenerator, SearchRuns(&blocking));
    // The search works on the project itself, so the status and section list are read again from
    // it before the results tree returns.
    UpdateProfileStatusText();
    RefreshSectionList();
    EndSearchDisplay();
    TellSectionNotices();
    // Only a search in which nothing passed is reported; other endings show just in the refreshed
    // page.
    if (r.end == designsearch::SearchEnd::NonePassed)
        SearchMessage(204, 6, 5, BlockedBy("at the smallest spacing", blocking));
}

// Goes through the same steps as the spacing search, with the span's bounds and the texts of group
// 206.
void TpaaikkunaFRM::EtsiBTN_jannevaliClick()
{
    if (!designsearch::SpanBounds(*projectData).Usable())
        return;
    std::string blocking;
    BeginSearchDisplay(Text(206, 5));
    const designsearch::SearchResult r =
        designsearch::FindLargestSpan(*projectData, *modelGenerator, SearchRuns(&blocking));
    UpdateProfileStatusText();
    RefreshSectionList();
    EndSearchDisplay();
    TellSectionNotices();
    if (r.end == designsearch::SearchEnd::NonePassed)
        SearchMessage(206, 7, 6, BlockedBy("at the shortest span", blocking));
}

// The step has already been made in the project when this is entered, as it is the caller's
// argument. False means nothing changed, so no calculation is spent on it.
void TpaaikkunaFRM::StepAndRun(bool changed)
{
    if (!changed)
        return;
    SearchRun();
    UpdateProfileStatusText();
    RefreshSectionList();
    TellSectionNotices();
}

// Joins the three kinds of notices into one warning and empties the lists, so that each notice is
// told once. While the automation flag is set they are left untouched.
void TpaaikkunaFRM::TellSectionNotices()
{
    // A running call tells them in its answer.
    std::vector<std::string>& notices = projectData->sectionNotices;
    std::vector<std::string>& folderNotices = projectData->dataFolderNotices;
    std::vector<std::string>& fileNotices = projectData->inputFileNotices;
    if ((notices.empty() && folderNotices.empty() && fileNotices.empty()) ||
        projectData->automation.automationJobFlags[0] != 0)
        return;
    // Each kind under the line a call's error line 302 begins with.
    const QELPUU_data& p = *projectData;
    // A vocabulary with too few rows gets the built-in English line: with 10 rows in group 231,
    // rows 9 and 10 come from it and row 11 from the fallback.
    auto lead = [&p](int row, const char* fallback) {
        return p.vocabulary.GetPrintRowCount(231) >= row ? p.vocabulary.GetPrintText(231, row) : std::string(fallback);
    };
    const std::pair<std::vector<std::string>*, std::string> kinds[] = {
        {&notices, lead(9, "The member's section has changed!")},
        {&folderNotices, lead(10, "The data folder does not give what the input file saved!")},
        {&fileNotices, lead(11, "The input file is not as the program writes it!")}};
    std::string text;
    for (const auto& [list, heading] : kinds) {
        if (list->empty())
            continue;
        // A blank line parts one kind from the next, and each notice stands on its own line below
        // its heading.
        text += (text.empty() ? "" : "\n\n") + heading;
        for (const std::string& notice : *list)
            text += "\n" + textcase::sentenceStart(notice) + ".";
        list->clear();
    }
    if (auto* dialogs = platform::Current().dialogs)
        dialogs->Inform(Text(400, 1), text, platform::Icon::Warning);
}

void TpaaikkunaFRM::SpacingDownClick()
{
    StepAndRun(designsearch::StepSpacing(*projectData, *modelGenerator, -1));
}

void TpaaikkunaFRM::SpacingUpClick()
{
    StepAndRun(designsearch::StepSpacing(*projectData, *modelGenerator, +1));
}

void TpaaikkunaFRM::JannevaliDownClick()
{
    StepAndRun(designsearch::StepSpan(*projectData, *modelGenerator, -1));
}

void TpaaikkunaFRM::JannevaliUpClick()
{
    StepAndRun(designsearch::StepSpan(*projectData, *modelGenerator, +1));
}

// Meant to be called once: a second call would connect the lambdas again, and each click would
// then run its handler twice.
void TpaaikkunaFRM::WireSearchButtons()
{
    const std::pair<QPushButton*, void (TpaaikkunaFRM::*)()> handlers[] = {
        {SeuraavaBTN_mitoitus, &TpaaikkunaFRM::SeuraavaBTN_mitoitusClick},
        {EdellinenBTN_mitoitus, &TpaaikkunaFRM::EdellinenBTN_mitoitusClick},
        {EtsiBTN_mitoitus, &TpaaikkunaFRM::EtsiBTN_mitoitusClick},
        {EtsiBTN_mitoitus2, &TpaaikkunaFRM::EtsiBTN_mitoitus2Click},
        {EtsiBTN_mitoitus3, &TpaaikkunaFRM::EtsiBTN_mitoitus3Click},
        {SpacingDown, &TpaaikkunaFRM::SpacingDownClick},
        {SpacingUp, &TpaaikkunaFRM::SpacingUpClick},
        {EtsiBTN_jannevali, &TpaaikkunaFRM::EtsiBTN_jannevaliClick},
        {JannevaliDown, &TpaaikkunaFRM::JannevaliDownClick},
        {JannevaliUp, &TpaaikkunaFRM::JannevaliUpClick},
    };
    for (const auto& [button, handler] : handlers) {
        // The handler is copied into the lambda because the table is gone when the click comes,
        // and because C++17 cannot capture a structured binding by its bare name.
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
        button->setEnabled(true);
    }
}
