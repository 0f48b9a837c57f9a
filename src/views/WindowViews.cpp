// The library's entry point and its PDF view and SVG writer.
#include "ResultChartView.h"
#include "WindowViews.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QSvgGenerator>
#include <QVBoxLayout>

namespace {

class PdfPreviewView : public QWidget, public PdfPreview {
public:
    explicit PdfPreviewView(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        document_ = new QPdfDocument(this);
        view_ = new QPdfView(this);
        view_->setObjectName("CppWebBrowser2");
        view_->setDocument(document_);
        view_->setPageMode(QPdfView::PageMode::MultiPage);
        view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        layout->addWidget(view_);
    }
    QWidget* Widget() override { return this; }
    void Show(const QString& path) override
    {
        document_->close();
        if (!path.isEmpty())
            document_->load(path);
    }
    QPdfDocument* Document() override { return document_; }

private:
    QPdfDocument* document_ = nullptr;
    QPdfView* view_ = nullptr;
};

ResultChart* MakeChart(QWidget* parent) { return new ResultChartView(parent); }

PdfPreview* MakePdfPreview(QWidget* parent) { return new PdfPreviewView(parent); }

bool WriteSvg(QIODevice& out, QSize size, QRect viewBox, const QString& title,
              const std::function<void(QPainter&)>& paint)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(size);
    svg.setViewBox(viewBox);
    if (!title.isEmpty())
        svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    if (paint)
        paint(painter);
    return painter.end();
}

const WindowViews Views{WindowViewsVersion, MakeChart, MakePdfPreview, WriteSvg};

} // namespace

extern "C" __attribute__((visibility("default"))) const WindowViews* veltrano_window_views() { return &Views; }
