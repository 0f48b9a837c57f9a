// What the main window keeps of its last analysis on the calculation-model
// page (trace mode), the combination listing there, the section list's
// fixed row on the result-file page, and the pointer text under the start
// page's member figure.
#include "testapp.h"
#include "CombinationListing.h"
#include "RakenneVektori.h"
#include "QELPUU_data.h"
#include "TpaaikkunaFRM.h"
#include "PaintBox.h"
#include "testutil.h"
#include "textfile.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::string FloorBeam = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";

// A program folder whose data folder carries the trace marker.
struct TraceHome : ProgramHome {
    TraceHome() { std::ofstream(dir.file("EC5_EN/TQ_user.dat")); }
};

void TurnTo(TpaaikkunaFRM& w, int page)
{
    w.PageControl1->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

std::string Text(const QPlainTextEdit* memo) { return memo->toPlainText().toStdString(); }

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(CalculationModelPage, ShowsTheTextsOfTheLastAnalysisAndAFailedSolvesMessages)
{
    TraceHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWith70x245(w));
    QELPUU_data& p = w.Project();
    ASSERT_EQ(p.markers.traceMode, 1);
    ASSERT_TRUE(w.PageControl1->isTabVisible(TpaaikkunaFRM::ModelPage));
    ASSERT_NE(w.InputMemo, nullptr);
    ASSERT_NE(w.InputMemoClips, nullptr);

    // A design run: the frame model of the member, from its nodes to its
    // end mark; a single member has no per-ply model; the solve passed,
    // so no solver message stands in the output.
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    ASSERT_EQ(w.RefreshDesignPage(), 1);
    const std::string model = Text(w.InputMemo);
    EXPECT_EQ(model.rfind("[ ==== 101 ==== ]\n", 0), 0u) << model;
    for (const char* group : {"[ ==== 201 ==== ]", "[ ==== 301 ==== ]", "[ ==== 401 ==== ]", "[ ==== 601 ==== ]"})
        EXPECT_NE(model.find(group), std::string::npos) << group;
    EXPECT_EQ(model.substr(model.size() - 17), "[ ==== 999 ==== ]");
    EXPECT_TRUE(Text(w.InputMemoClips).empty());
    EXPECT_EQ(p.calculated, 1);
    const std::string passedOutput = Text(w.OutputMemo);

    // Both supports free to move across the member: a mechanism. The run
    // fails and the solver's messages stay on the page beside the model
    // that failed.
    std::vector<std::vector<int>> fixities;
    for (int r = 0; r < p.geometry.rowCount; ++r) {
        std::vector<int> ints(p.geometry.Row(r)->ints);
        fixities.push_back(ints);
        ints[GeometryInt::Fixity] = FixityFreeInY;
        p.geometry.SetRow(r, nullptr, nullptr, ints);
    }
    EXPECT_EQ(w.RefreshDesignPage(), 0);
    EXPECT_EQ(p.calculated, 0);
    const std::string failed = Text(w.OutputMemo);
    EXPECT_NE(failed.find("mechanism"), std::string::npos) << failed;
    EXPECT_NE(failed, passedOutput);
    EXPECT_EQ(failed.find("NO TEXT"), std::string::npos) << failed;
    EXPECT_EQ(Text(w.InputMemo).rfind("[ ==== 101 ==== ]\n", 0), 0u);
    EXPECT_NE(Text(w.InputMemo), model);  // the supports' codes changed

    // Mended: the next run's texts replace the failed ones.
    for (int r = 0; r < p.geometry.rowCount; ++r)
        p.geometry.SetRow(r, nullptr, nullptr, fixities[static_cast<std::size_t>(r)]);
    EXPECT_EQ(w.RefreshDesignPage(), 1);
    EXPECT_EQ(Text(w.InputMemo), model);
    EXPECT_EQ(Text(w.OutputMemo), passedOutput);

    TurnTo(w, TpaaikkunaFRM::ModelPage);
    w.resize(1100, 750);
    QCoreApplication::processEvents();
    w.grab().toImage().save(QString::fromStdString(KeptPicture("calculation_model_page.png")));
}

TEST(CalculationModelPage, TheCombinationListingReplacesTheOutputText)
{
    TraceHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    w.OutputMemo->setPlainText("messages of an earlier run");
    w.Lisatulos1SBTN->click();
    std::string file = Read(home.dir.file("Load_combinations_all.txt"));
    ASSERT_FALSE(file.empty());
    if (file.back() == '\n')
        file.pop_back();
    EXPECT_EQ(Text(w.OutputMemo), file);
}

TEST(CalculationModelPage, TheCombinationListingListsFireCombinationsOnlyWithTheFireDesignOn)
{
    // The shipped roof beam: five combinations of the ultimate limit
    // states, three of the serviceability limit states and one of the fire
    // design (EN 1990 6.4.3.3), which the normal design never lists.
    ProgramHome home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/roof-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    const KieliSanasto& voc = p.vocabulary;
    const std::string normalHead = voc.GetPrintText(361, 1), fireHead = voc.GetPrintText(361, 2);
    // The design headings and every combination heading, in order.
    auto headings = [&] {
        std::vector<std::string> seen;
        for (const std::string& line : LoadCombinationListing(p))
            if (line == normalHead || line == fireHead ||
                (line.rfind(voc.GetText(363, 18), 0) == 0 && line.back() == ':'))
                seen.push_back(line);
        return seen;
    };
    const std::vector<std::string> normal{
        "Combination 1/1 (ULS):", "Combination 2/1 (ULS):", "Combination 3/1 (ULS):",
        "Combination 4/1 (ULS):", "Combination 5/1 (ULS):", "Combination 6/1 (SLS):",
        "Combination 7/1 (SLS):", "Combination 8/1 (SLS):"};
    p.fireSettings.situationActive = 0;
    EXPECT_EQ(headings(), normal);
    // The last situation designed does not change what is listed.
    for (int situation : {1, 2}) {
        p.designSituation = situation;
        p.fireSettings.situationActive = 1;
        std::vector<std::string> both{normalHead};
        both.insert(both.end(), normal.begin(), normal.end());
        both.insert(both.end(), {fireHead, "Combination 9/1 (ULS):"});
        EXPECT_EQ(headings(), both) << "situation " << situation;
    }
    p.designSituation = 1;
}

// Format 1 lists 8 sections, format 2 (no combinations) 7; in both the
// design basis is the row that cannot be changed, whether the list was
// filled by the page's refresh or by a change of format, and the row of
// the location checks after it stays the user's choice.
TEST(CalculationModelPage, SectionListFixesTheDesignBasisRowInEachFormat)
{
    ProgramHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w));
    QELPUU_data& p = w.Project();
    struct Case {
        int format;
        bool byChange;  // the format box changed, else the page refreshed
        int rows;
        int fixed;      // 0-based row of the design basis
    } cases[] = {{1, false, 8, 6}, {2, false, 7, 5}, {1, true, 8, 6}, {2, true, 7, 5}};
    for (const Case& c : cases) {
        const std::string name = "format " + std::to_string(c.format) + (c.byChange ? " by change" : " by refresh");
        if (c.byChange) {
            TurnTo(w, TpaaikkunaFRM::ResultFilePage);
            p.resultFileFormat = 3 - c.format;
            w.TallennaFormatCB->setCurrentIndex(c.format - 1);
            w.TallennaFormatCBChange();
        } else {
            TurnTo(w, TpaaikkunaFRM::StartPage);
            p.resultFileFormat = c.format;
            TurnTo(w, TpaaikkunaFRM::ResultFilePage);
        }
        ASSERT_EQ(p.resultFileFormat, c.format) << name;
        ASSERT_EQ(w.TulosPrintCLB->count(), c.rows) << name;
        for (int row = 0; row < c.rows; ++row) {
            const QListWidgetItem* item = w.TulosPrintCLB->item(row);
            EXPECT_EQ(static_cast<bool>(item->flags() & Qt::ItemIsEnabled), row != c.fixed) << name << " row " << row;
        }
        EXPECT_EQ(w.TulosPrintCLB->item(c.fixed)->text().toStdString(), "Design basis") << name;
        EXPECT_EQ(w.TulosPrintCLB->item(c.fixed)->checkState(), Qt::Checked) << name;
        EXPECT_EQ(w.TulosPrintCLB->item(c.rows - 1)->text().toStdString(), "Location checks") << name;
        // The location checks can be left out.
        w.TulosPrintCLB->item(c.rows - 1)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(p.sectionSwitches[static_cast<std::size_t>(c.rows)], 0) << name;
        w.TulosPrintCLB->item(c.rows - 1)->setCheckState(Qt::Checked);
        EXPECT_EQ(p.sectionSwitches[static_cast<std::size_t>(c.rows)], 1) << name;
    }
}

TEST(StartPage, PointerOverTheMemberFigureIsKeptButNoTextShown)
{
    ProgramHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowAndWait(w, true, 1100, 750));
    QELPUU_data& p = w.Project();
    TurnTo(w, TpaaikkunaFRM::StartPage);
    ASSERT_EQ(p.geometry.pitchAngle, 0.0);
    const double L = p.geometry.spanLength;
    ASSERT_GT(L, 1000.0);

    // The figure is framed on the member's box with equal margins left and
    // right, centred in the paint box: the pixel in the middle of the box
    // lies over the middle of the member, x = L / 2. One pixel spans at most
    // (1.2 L) / (width - 1) mm across or (0.3 L + section) / (height - 1) mm
    // up, whichever frame the box holds.
    const int width = w.MalliKuva->width(), height = w.MalliKuva->height();
    ASSERT_GT(width, 50);
    ASSERT_GT(height, 50);
    const QPointF middle((width - 1) / 2, (height - 1) / 2);
    QMouseEvent move(QEvent::MouseMove, middle, w.MalliKuva->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w.MalliKuva, &move);

    // The position a click on the figure looks at; no "X = ..." text of it
    // shows on the page.
    const double pixel = std::max(1.2 * L / (width - 1), (0.3 * L + 1000.0) / (height - 1));
    EXPECT_NEAR(p.pointerPositions[6], L / 2.0, pixel);
    for (const QLabel* label : w.pages[TpaaikkunaFRM::StartPage]->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            EXPECT_FALSE(std::regex_search(label->text().toStdString(), std::regex("X = -?[0-9]")))
                << label->objectName().toStdString() << ": " << label->text().toStdString();
        }
    }
    w.grab().toImage().save(QString::fromStdString(KeptPicture("start_page_pointer.png")));
}
