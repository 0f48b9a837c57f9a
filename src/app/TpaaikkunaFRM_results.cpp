// The diagrams page: the result kind and its item, the chart of a force or
// deflection with its value table, or the picture of the member with its
// support reactions.
#include "TpaaikkunaFRM.h"
#include "ResultTextView.h"
#include "ResultPageLists.h"

#include "DesignPageBoxes.h"
#include "DesignTreeView.h"
#include "PaintBox.h"
#include "ResultsPage.h"
#include "ResultsPageView.h"
#include "ViewLibrary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

// Builds the diagrams page and keeps it in step with the project. A choice in either combo box is
// first written to the project's resultPage and then drawn by RefreshDiagramsPage, which reads
// everything back from the project, shows the chart panel or the picture panel, and fills the
// value table last. The chart widget is made only when the first diagram is shown, through
// ShowDiagram and DiagramChart. The other methods use the widgets without testing them, so the
// page has to be built before they are called.
void TpaaikkunaFRM::BuildDiagramsPage()
{
    QWidget* page = pages[DiagramsPage];
    auto* column = new QVBoxLayout(page);
    auto* boxes = new QHBoxLayout;
    // Returns the plain QWidget, which is why the callers cast back; each cast is sound because
    // the widget is created with that very type in the same expression.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };
    TuloksenlajiL = static_cast<QLabel*>(named(new QLabel(page), "TuloksenlajiL"));
    TuloslajiCB = static_cast<QComboBox*>(named(new QComboBox(page), "TuloslajiCB"));
    KYorKTnL = static_cast<QLabel*>(named(new QLabel(page), "KYorKTnL"));
    KTorKYCB = static_cast<QComboBox*>(named(new QComboBox(page), "KTorKYCB"));
    // The boxes are as wide as their longest entry (the names of the
    // curves are long), never cut.
    TuloslajiCB->setMinimumWidth(220);
    KTorKYCB->setMinimumWidth(320);
    TuloslajiCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    KTorKYCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    boxes->addWidget(TuloksenlajiL);
    boxes->addWidget(TuloslajiCB);
    boxes->addSpacing(12);
    boxes->addWidget(KYorKTnL);
    boxes->addWidget(KTorKYCB);
    boxes->addStretch(1);
    column->addLayout(boxes);

    auto* body = new QHBoxLayout;
    // The chart with the value-table switch under it.
    Panel24 = named(new QWidget(page), "Panel24");
    auto* chartColumn = new QVBoxLayout(Panel24);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    // The chart itself comes with the first diagram (DiagramChart).
    Panel29 = named(new QWidget(Panel24), "Panel29");
    auto* radios = new QHBoxLayout(Panel29);
    radios->setContentsMargins(0, 0, 0, 0);
    // Radio buttons with the same parent exclude each other in Qt, so both must stay children of
    // Panel29: checking one is what unchecks the other.
    TulosMaksimiRB = static_cast<QRadioButton*>(named(new QRadioButton(Panel29), "TulosMaksimiRB"));
    TulosAllRB = static_cast<QRadioButton*>(named(new QRadioButton(Panel29), "TulosAllRB"));
    radios->addWidget(TulosMaksimiRB);
    radios->addWidget(TulosAllRB);
    radios->addStretch(1);
    chartColumn->addWidget(Panel29);
    // The picture of the member.
    Panel23 = named(new QWidget(page), "Panel23");
    auto* pictureColumn = new QVBoxLayout(Panel23);
    pictureColumn->setContentsMargins(0, 0, 0, 0);
    TuloskuvaPB = new platform::PaintBox(Panel23);
    TuloskuvaPB->setObjectName("TuloskuvaPB");
    TuloskuvaPB->setMinimumSize(200, 150);
    // The project is read at paint time, so after a change an update() is enough to bring the
    // picture up to date. For a diagram kind nothing is drawn.
    TuloskuvaPB->onPaint = [this](Canvas& canvas, int width, int height) {
        if (!IsDiagramResultKind(*projectData) && Panel23->isVisible())
            DrawResultPicture(canvas, *projectData, width, height);
    };
    pictureColumn->addWidget(TuloskuvaPB, 1);
    // The value table.
    Panel25 = named(new QWidget(page), "Panel25");
    auto* tableColumn = new QVBoxLayout(Panel25);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    TulosTaulukkoRE = static_cast<QTextEdit*>(named(new QTextEdit(Panel25), "TulosTaulukkoRE"));
    TulosTaulukkoRE->setReadOnly(true);
    TulosTaulukkoRE->setLineWrapMode(QTextEdit::NoWrap);
    tableColumn->addWidget(TulosTaulukkoRE);
    Panel25->setMinimumWidth(360);
    // Panel24 and Panel23 take turns in the same place, so the stretches 3 and 2 give the visible
    // figure about three fifths of the width and the table two fifths.
    body->addWidget(Panel24, 3);
    body->addWidget(Panel23, 3);
    body->addWidget(Panel25, 2);
    Panel23->hide();
    column->addLayout(body, 1);

    // activated comes only from a choice by the user, so refilling the box in RefreshDiagramsPage
    // does not lead back here. The row is not the kind itself: row 3 stores resultPageValues[3],
    // and rows outside 0 to 19 are ignored.
    connect(TuloslajiCB, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0 && i < 20) {
            projectData->resultPage.resultsPageCombination =
                static_cast<int>(projectData->resultPage.resultPageValues[static_cast<std::size_t>(i)]);
            // The kinds stay as they are, but the items are listed again for the kind just stored,
            // which must therefore be written first.
            RefreshDiagramsPage(0, 1);
        }
    });
    // Unlike the kind, the item is stored as its row number, and neither list needs filling again.
    connect(KTorKYCB, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0) {
            projectData->resultPage.resultsPageInteger = i;
            RefreshDiagramsPage(0, 0);
        }
    });
    // Draws the chart and its table again without touching the lists or the panels. Both handlers
    // below keep their own copy, so it may outlive this function.
    auto redraw = [this] {
        ResultDiagram diagram;
        TextSection table;
        DrawResultDiagram(diagram, &table, *projectData);
        ShowDiagram(diagram);
        ShowTextSection(*TulosTaulukkoRE, table);
    };
    connect(TulosMaksimiRB, &QRadioButton::clicked, this, [this, redraw] {
        projectData->diagramMode = TulosMaksimiRB->isChecked() ? 0 : 1;
        redraw();
    });
    connect(TulosAllRB, &QRadioButton::clicked, this, [this, redraw] {
        projectData->diagramMode = TulosAllRB->isChecked() ? 1 : 0;
        redraw();
    });
}

// Gives the one chart of the page, making it on the first call, or null when the views cannot be
// loaded. Callers must be ready for null.
ResultChart* TpaaikkunaFRM::DiagramChart()
{
    if (KayratChart)
        return KayratChart;
    // The label left by a failed load also serves as its record: the load is not tried again and
    // no second label is stacked above the first.
    if (Panel24->findChild<QLabel*>("KayratChartMissing"))
        return nullptr;
    // Relies on BuildDiagramsPage having given Panel24 a QVBoxLayout; another layout type there
    // would make this cast invalid.
    auto* column = static_cast<QVBoxLayout*>(Panel24->layout());
    std::string problem;
    const WindowViews* views = LoadWindowViews(&problem);
    if (!views) {
        // The page says why it has no chart, where the chart would be.
        auto* missing = new QLabel(Qs(problem), Panel24);
        missing->setObjectName("KayratChartMissing");
        missing->setWordWrap(true);
        missing->setMinimumSize(300, 200);
        column->insertWidget(0, missing, 1);
        return nullptr;
    }
    KayratChart = views->makeChart(Panel24);
    QWidget* chart = KayratChart->Widget();
    chart->setObjectName("KayratChart");
    chart->setMinimumSize(300, 200);
    // Position 0 puts the chart above Panel29 and its radio buttons, and the stretch gives it the
    // height they leave over.
    column->insertWidget(0, chart, 1);
    WirePictureMenu(chart, ResultFigure);
    return KayratChart;
}

// Without a chart the diagram is dropped quietly; the callers still show the value table.
void TpaaikkunaFRM::ShowDiagram(const ResultDiagram& diagram)
{
    if (ResultChart* chart = DiagramChart())
        chart->Show(MakeChartPicture(diagram));
}

void TpaaikkunaFRM::ApplyDiagramsPageTexts()
{
    TuloksenlajiL->setText(Qs(Text(341, 1)));
    KYorKTnL->setText(Qs(Text(341, 2)));
    TulosMaksimiRB->setText(Qs(Text(341, 3)));
    TulosAllRB->setText(Qs(Text(341, 4)));
}

// A nonzero kinds or items refills that combo box from the project; 0 leaves it alone. Either
// branch fills the same table, which is shown once at the end.
void TpaaikkunaFRM::RefreshDiagramsPage(int kinds, int items)
{
    QELPUU_data& p = *projectData;
    if (kinds != 0) {
        ResultList list;
        FillResultKindCombo(list, p);
        ShowResultList(*TuloslajiCB, list);
    }
    if (items != 0) {
        ResultList list;
        FillResultCaseCombo(list, p);
        ShowResultList(*KTorKYCB, list);
    }
    TextSection table;
    if (IsDiagramResultKind(p) == 1) {
        Panel23->hide();
        Panel24->show();
        Panel29->show();
        {
            // Checking one button unchecks the other, so both are silenced while the project's
            // mode is put on them. The inner block ends the silence before the drawing starts.
            const QSignalBlocker a(TulosAllRB), b(TulosMaksimiRB);
            (p.diagramMode == 1 ? TulosAllRB : TulosMaksimiRB)->setChecked(true);
        }
        ResultDiagram diagram;
        DrawResultDiagram(diagram, &table, p);
        ShowDiagram(diagram);
    } else {
        Panel24->hide();
        Panel29->hide();
        Panel23->show();
        // The picture paints itself on its next paint.
        PaintResultPicture(nullptr, 0, 0, &table, p);
        // The call above gets a null first argument and no size, as only its table is wanted here;
        // the picture is drawn later by the onPaint handler.
        TuloskuvaPB->update();
    }
    ShowTextSection(*TulosTaulukkoRE, table);
}
