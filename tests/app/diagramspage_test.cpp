// The diagrams page of the main window on the floor-beam example: the
// picture kinds show the member and the reaction table, the value-table
// switch redraws the chart of a force kind. The page is kept as
// diagrams_page*.png beside the test run for a look.
#include "testapp.h"

#include "Headless.h"
#include "PaintBox.h"
#include "ResultChartView.h"
#include "ResultsPageView.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QImage>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Home = ProgramHome;

std::vector<std::string> Lines(const QTextEdit& edit)
{
    std::vector<std::string> lines;
    for (const QString& line : edit.toPlainText().split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

TEST(DiagramsPage, ReactionTableAndPictureThenTheChartOfAForceKind)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    QELPUU_data& p = w.Project();
    const KieliSanasto& words = p.vocabulary;

    // The envelope of the ultimate reactions (kind 101, first entry).
    p.resultPage.resultsPageCombination = 101;
    p.resultPage.resultsPageInteger = 0;
    p.resultPage.resultsPageFlag = 1;
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DiagramsPage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Panel23->isVisible());
    EXPECT_FALSE(w.Panel24->isVisible());
    const std::vector<std::string> lines = Lines(*w.TulosTaulukkoRE);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], words.GetText(371, 1) + " " + words.GetText(363, 1));
    EXPECT_EQ(lines[2].rfind(words.GetText(371, 5) + "\t", 0), 0u) << lines[2];
    // One row per support under the column line, the vertical reaction
    // upwards.
    const int supports = p.geometry.CountType(RakenneVektori::Support);
    ASSERT_GE(static_cast<int>(lines.size()), 3 + supports);
    for (int s = 1; s <= supports; ++s) {
        const std::string& row = lines[static_cast<std::size_t>(2 + s)];
        EXPECT_EQ(row.rfind(std::to_string(s) + "\t", 0), 0u) << row;
        EXPECT_GT(std::stod(row.substr(row.find('\t') + 1)), 0.0) << row;
    }
    QCoreApplication::processEvents();
    w.grab().toImage().save(QString::fromStdString(KeptPicture("diagrams_page_reactions.png")));

    // Choosing the bending moment in the kind box shows its diagram; the
    // all-values switch draws the bending moment of the envelope.
    int moment = -1;
    for (int i = 0; i < w.TuloslajiCB->count(); ++i)
        if (static_cast<int>(p.resultPage.resultPageValues[static_cast<std::size_t>(i)]) == 3)
            moment = i;
    ASSERT_GE(moment, 0);
    w.TuloslajiCB->setCurrentIndex(moment);
    emit w.TuloslajiCB->activated(moment);
    EXPECT_EQ(p.resultPage.resultsPageCombination, 3);
    EXPECT_TRUE(w.Panel24->isVisible());
    w.TulosAllRB->click();
    EXPECT_EQ(p.diagramMode, 1);
    auto* chart = dynamic_cast<ResultChartView*>(w.KayratChart);
    ASSERT_NE(chart, nullptr);
    EXPECT_GT(chart->SeriesAt(ResultDiagram::Curve)->count(), 0);
    EXPECT_GT(chart->SeriesAt(ResultDiagram::Marks)->count(), 0);
    EXPECT_EQ(chart->chart()->title().toStdString(), words.GetText(363, 9) + " " + words.GetText(363, 1));
    const std::vector<std::string> all = Lines(*w.TulosTaulukkoRE);
    w.TulosMaksimiRB->click();
    EXPECT_EQ(p.diagramMode, 0);
    EXPECT_LT(Lines(*w.TulosTaulukkoRE).size(), all.size());
    // The switch chooses the table's rows of the curve the chart draws: the
    // rows of the marked values are at the chart's marks, and the
    // chart stays the envelope that both tables list.
    EXPECT_EQ(chart->chart()->title().toStdString(), words.GetText(363, 9) + " " + words.GetText(363, 1));
    std::set<long> markedAt;
    for (const QPointF& point : chart->SeriesAt(ResultDiagram::Marks)->points())
        markedAt.insert(std::lround(point.x()));
    bool rows = false;
    int rowCount = 0;
    for (const std::string& line : Lines(*w.TulosTaulukkoRE)) {
        // A value of zero (the moment at an end support) gets no mark.
        if (rows && !line.empty() && line != " " && line.find_first_of("123456789", line.find('\t')) != std::string::npos) {
            ++rowCount;
            EXPECT_TRUE(markedAt.count(std::lround(std::stod(line)))) << line;
        }
        rows = rows || line.rfind("X [mm]", 0) == 0;
    }
    EXPECT_GT(rowCount, 0);
    for (QRadioButton* choice : {w.TulosMaksimiRB, w.TulosAllRB})
        EXPECT_EQ(choice->text().left(6).toStdString(), "Table:") << choice->text().toStdString();
    QCoreApplication::processEvents();
    w.grab().toImage().save(QString::fromStdString(KeptPicture("diagrams_page_moment.png")));
    // The left axis names each of its round values (not only its ends).
    const QStringList labels = chart->YAxis()->categoriesLabels();
    EXPECT_GE(labels.size(), 3) << labels.join(' ').toStdString();
    QStringList shown;
    for (QGraphicsItem* item : chart->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            shown << text->toPlainText();
    for (const QString& label : labels)
        EXPECT_TRUE(shown.contains(label)) << "label " << label.toStdString() << " hidden";
    // The boxes show their whole texts.
    for (QComboBox* box : {w.TuloslajiCB, w.KTorKYCB})
        for (int i = 0; i < box->count(); ++i)
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)) + 30, box->width())
                << box->itemText(i).toStdString();
}

} // namespace

namespace {

// The design page shows the section picture beside the property list, and
// the picture is drawn.
TEST(DiagramsPage, DesignPageShowsTheSectionPicture)
{
    Home home;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01"});
    ASSERT_TRUE(ShowAndWait(w, true, 1200, 800));
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.ProfKuvaPanel2->isVisible());
    const QImage picture = w.ProfKuvaPanel2->grab().toImage();
    const QRgb background = picture.pixel(0, 0);
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += picture.pixel(x, y) != background;
    EXPECT_GT(inked, 500);
}

} // namespace

namespace {

const std::string FloorBeam = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";

// The user turns to a page (the tab widget's change, not the program's).
void TurnTo(TpaaikkunaFRM& w, int page)
{
    w.PageControl1->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

// The spacing typed into its box and taken with Enter, as a user does.
void TypeSpacing(TpaaikkunaFRM& w, double spacing)
{
    w.KjakoCB_mitoitus->setEditText(QString::number(spacing));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.KjakoCB_mitoitus, &enter);
}

// The table of the diagrams page for a result kind and an entry of the
// second box, both chosen in their boxes as a user chooses them.
std::string ShownTable(TpaaikkunaFRM& w, int kind, int entry)
{
    const QELPUU_data& p = w.Project();
    int item = -1;
    for (int i = 0; i < w.TuloslajiCB->count(); ++i)
        if (static_cast<int>(p.resultPage.resultPageValues[static_cast<std::size_t>(i)]) == kind)
            item = i;
    EXPECT_GE(item, 0) << "kind " << kind;
    w.TuloslajiCB->setCurrentIndex(item);
    emit w.TuloslajiCB->activated(item);
    EXPECT_LT(entry, w.KTorKYCB->count()) << "kind " << kind;
    w.KTorKYCB->setCurrentIndex(entry);
    emit w.KTorKYCB->activated(entry);
    return w.TulosTaulukkoRE->toPlainText().toStdString();
}

// The value of the row of a table that begins with `key` and a tab, in the
// given column (1 the first after the key); NaN when there is none.
double TableValue(const std::string& table, const std::string& key, int column)
{
    std::size_t at = 0;
    while (at < table.size()) {
        const std::size_t end = std::min(table.find('\n', at), table.size());
        const std::string line = table.substr(at, end - at);
        at = end + 1;
        if (line.rfind(key + "\t", 0) != 0)
            continue;
        std::size_t cell = key.size();
        for (int c = 1; c < column && cell != std::string::npos; ++c)
            cell = line.find('\t', cell + 1);
        if (cell == std::string::npos)
            return std::nan("");
        return std::stod(line.substr(cell + 1));
    }
    return std::nan("");
}

// The floor beam by hand at spacing s [mm] (b x h = 70 x 245 C24 of 420
// kg/m3 over 4.2 m; dead 0.5 + 0.5 kN/m2, imposed 2.0 kN/m2; LC2 = 1.35 G
// + 1.5 Q):
//   w = 1.35 (b h 420e-9 x 9.81 + 1.0e-3 s) + 1.5 x 2.0e-3 s [N/mm]
// the largest ultimate reaction w L / 2, the largest moment w L^2 / 8 and
// the reaction of the imposed load case alone 2.0e-3 s L / 2, which
// doubles with the spacing (2.52 kN at 600 mm).
struct ByHand {
    double w;
    double reaction, moment, imposedReaction;
    explicit ByHand(double s, double b = 70.0, double h = 245.0)
        : w(1.35 * (b * h * 420e-9 * 9.81 + 1.0e-3 * s) + 1.5 * 2.0e-3 * s),
          reaction(w * 4200.0 / 2.0 * 1e-3), moment(w * 4200.0 * 4200.0 / 8.0 * 1e-6),
          imposedReaction(2.0e-3 * s * 4200.0 / 2.0 * 1e-3)
    {
    }
};

// A program folder whose data folder carries the trace marker: the window
// shows its calculation-model page.
struct TraceHome : ProgramHome {
    TraceHome() { std::ofstream(dir.file("EC5_EN/TQ_user.dat")); }
};

// The floor beam shown and designed with the fire design off, on the design page.
bool ShowWithoutFireDesign(TpaaikkunaFRM& w)
{
    if (!ShowAndWait(w, true, 1200, 800))
        return false;
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    if (w.FireCheck->isChecked())
        w.FireCheck->click();
    return !w.FireCheck->isChecked() && w.Project().calculated == 1;
}

constexpr int EnvelopeOfReactions = 101, ReactionsByLoadCase = 201, MomentMz = 3;
constexpr int ImposedLoadCase = 2;

// The largest moment of the envelope's row at midspan.
double MidspanMoment(const std::string& table)
{
    return std::max(std::fabs(TableValue(table, "2100", 1)), std::fabs(TableValue(table, "2100", 2)));
}

} // namespace

// The spacing of the floor beam doubled while nothing is designed (normal
// and fire design off): the diagrams page shows the reactions of the member
// as it now stands, never those of the model designed before.
TEST(DiagramsPage, ShowsTheReactionsOfTheMemberAsItStandsAfterARunThatDesignsNothing)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWithoutFireDesign(w));
    QELPUU_data& p = w.Project();
    TurnTo(w, TpaaikkunaFRM::DiagramsPage);
    const std::string before = ShownTable(w, EnvelopeOfReactions, 0);
    EXPECT_NEAR(TableValue(before, "1", 1), ByHand(600.0).reaction, 0.006) << before;

    TurnTo(w, TpaaikkunaFRM::DesignPage);
    w.KylmaCheck->click();
    ASSERT_EQ(w.MitoitusTulokset->topLevelItemCount(), 0);  // nothing designed
    TypeSpacing(w, 1200.0);
    ASSERT_EQ(p.geometry.spacing, 1200.0);
    TurnTo(w, TpaaikkunaFRM::DiagramsPage);
    const std::string after = ShownTable(w, EnvelopeOfReactions, 0);
    EXPECT_NE(after, before);
    EXPECT_NEAR(TableValue(after, "1", 1), ByHand(1200.0).reaction, 0.006) << after;
    EXPECT_NEAR(TableValue(after, "2", 1), ByHand(1200.0).reaction, 0.006) << after;
    QCoreApplication::processEvents();
    w.grab().toImage().save(QString::fromStdString(KeptPicture("diagrams_page_nothing_designed.png")));
}

// What reads the last analysis or the last design after a run that
// designed nothing, a refused run and a search's trial runs shows the
// member as it stands, or nothing with the reason: the diagrams page's
// reactions (their envelope and those of the imposed load case) and
// bending moment, against the hand values at the spacing that stands; the
// calculation-model page's texts; and the answer of a call's query.
TEST(DiagramsPage, EveryReaderShowsTheMemberAsItStandsOrSaysWhyItShowsNothing)
{
    struct Case {
        const char* name;
        std::function<void(TpaaikkunaFRM&)> act;
        bool designed;  // the last run designed a situation
        bool analysed;  // the member stands analysed (else the reason shows)
    };
    const auto normalOff = [](TpaaikkunaFRM& w) {
        TurnTo(w, TpaaikkunaFRM::DesignPage);
        w.KylmaCheck->click();
    };
    const Case cases[] = {
        {"spacing doubled with nothing designed",
         [&](TpaaikkunaFRM& w) {
             normalOff(w);
             TypeSpacing(w, 1200.0);
         },
         false, true},
        {"spacing doubled during a page fill by a handler whose run is refused",
         [](TpaaikkunaFRM& w) {
             QELPUU_data& p = w.Project();
             TurnTo(w, TpaaikkunaFRM::StartPage);
             const int refused = w.DesignRuns().refused;
             // The page fill unticks the normal design, whose handler (and
             // this one after it) asks for a run: refused.
             p.coldSettings.situationActive = 0;
             const QMetaObject::Connection nested =
                 QObject::connect(w.KylmaCheck, &QCheckBox::toggled, [&w, &p](bool) {
                     p.geometry.spacing = 1200.0;
                     EXPECT_EQ(w.RunDesignCalculation(), 1);
                 });
             TurnTo(w, TpaaikkunaFRM::DesignPage);
             QObject::disconnect(nested);
             EXPECT_GT(w.DesignRuns().refused, refused);
         },
         false, true},
        {"spacing search with nothing designed: its trials fail, the start stays",
         [&](TpaaikkunaFRM& w) {
             normalOff(w);
             TypeSpacing(w, 1200.0);
             w.EtsiBTN_mitoitus3->click();
         },
         false, true},
        {"spacing search: verdict-only trials, then the answer", [](TpaaikkunaFRM& w) {
             TurnTo(w, TpaaikkunaFRM::DesignPage);
             w.EtsiBTN_mitoitus3->click();
         },
         true, true},
        {"spacing doubled with a hole that breaks a placement rule",
         [](TpaaikkunaFRM& w) {
             QELPUU_data& p = w.Project();
             TurnTo(w, TpaaikkunaFRM::DesignPage);
             p.settings.SetOrAdd(651, 1.0);
             const double hole[] = {50.0, 80.0, 80.0, 0.0, 0.0};
             p.holes.AddRow(nullptr, hole, nullptr);
             TypeSpacing(w, 1200.0);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceHome home;
        TpaaikkunaFRM w({FloorBeam});
        ASSERT_TRUE(ShowWithoutFireDesign(w));
        QELPUU_data& p = w.Project();
        ASSERT_EQ(p.geometry.spacing, 600.0);
        const std::string modelBefore = w.InputMemo->toPlainText().toStdString();

        c.act(w);
        const double s = p.geometry.spacing;
        ASSERT_NE(s, 600.0);
        const ByHand hand(s);
        const std::string model = w.InputMemo->toPlainText().toStdString();
        const std::string output = w.OutputMemo->toPlainText().toStdString();
        TurnTo(w, TpaaikkunaFRM::DiagramsPage);
        const std::string envelope = ShownTable(w, EnvelopeOfReactions, 0);
        const std::string imposed = ShownTable(w, ReactionsByLoadCase, ImposedLoadCase);
        const std::string moment = ShownTable(w, MomentMz, 0);
        if (c.analysed) {
            for (const char* support : {"1", "2"}) {
                EXPECT_NEAR(TableValue(envelope, support, 1), hand.reaction, 0.006) << envelope;
                EXPECT_NEAR(TableValue(imposed, support, 1), hand.imposedReaction, 0.006) << imposed;
            }
            EXPECT_NEAR(MidspanMoment(moment), hand.moment, 0.002) << moment;
            EXPECT_EQ(model.rfind("[ ==== 101 ==== ]\n", 0), 0u) << model;
            EXPECT_NE(model, modelBefore);
        } else {
            for (const std::string& table : {envelope, imposed, moment}) {
                EXPECT_NE(table.find("No values: the member is not analysed while a placement rule"),
                          std::string::npos)
                    << table;
                EXPECT_TRUE(std::isnan(TableValue(table, "1", 1))) << table;
            }
            EXPECT_TRUE(std::isnan(TableValue(moment, "2100", 2))) << moment;
            EXPECT_TRUE(model.empty()) << model;
            EXPECT_EQ(output.rfind("No values: the member is not analysed while a placement rule", 0), 0u) << output;
            QCoreApplication::processEvents();
            w.grab().toImage().save(QString::fromStdString(KeptPicture("diagrams_page_not_analysed.png")));
        }
        for (const std::string& text : {envelope, imposed, moment, output})
            EXPECT_EQ(text.find("NO TEXT"), std::string::npos) << text;

        // A query of a call: a member whose run designed nothing answers no
        // result (999.0) and generates no reaction rows.
        std::vector<std::string> lines{"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 11 ==== ]", "1=Test caller",
                                       "[ ==== 21 ==== ]", "301", "[ ==== 301 ==== ]", "11", "70",
                                       "[ ==== 999 ==== ]"};
        p.automationCalls.LoadFromStrings(lines);
        w.RunAutomationCall(1, 1);
        std::vector<std::string> answer;
        for (int r = 1; r <= p.automationCalls.GetRowCount(301); ++r)
            answer.push_back(p.automationCalls.GetRow(301, r));
        const std::string all = ::testing::PrintToString(answer);
        ASSERT_GE(answer.size(), 2u) << all;
        if (c.designed) {
            EXPECT_EQ(answer[1], "70\t= GENERATED") << all;
            ASSERT_GE(answer.size(), 4u) << all;
            EXPECT_EQ(answer[2].rfind("71\t=", 0), 0u) << all;
        } else {
            EXPECT_EQ(answer[0], "11\t= 999.0") << all;
            EXPECT_EQ(answer[1], "70\t= NOT GENERATED") << all;
            EXPECT_EQ(all.find("71\t="), std::string::npos) << all;
        }
        w.CloseWithoutQuestions();
    }
}

// A library window opened from the diagrams page may change the member's
// section: the page then shows the member as it stands, here the moment of
// the lighter 45 x 245 section (by hand 5.890 kNm at midspan against
// 5.965 kNm of the 70 x 245 it had).
TEST(DiagramsPage, ALibraryWindowThatChangesTheSectionLeavesTheMemberAsItStandsShown)
{
    Home home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWithoutFireDesign(w));
    QELPUU_data& p = w.Project();
    TurnTo(w, TpaaikkunaFRM::DiagramsPage);
    EXPECT_NEAR(MidspanMoment(ShownTable(w, MomentMz, 0)), ByHand(600.0).moment, 0.002);
    w.openLibraryWindow = [&p](const std::string&, int) {
        p.profiles.activeRow = p.profiles.FindByName("45x245");
    };
    w.LibraryWindowClick("Poikkileikkaukset1");
    ASSERT_EQ(w.PageControl1->currentIndex(), TpaaikkunaFRM::DiagramsPage);
    const std::string table = w.TulosTaulukkoRE->toPlainText().toStdString();
    EXPECT_NEAR(MidspanMoment(table), ByHand(600.0, 45.0, 245.0).moment, 0.002) << table;
}
