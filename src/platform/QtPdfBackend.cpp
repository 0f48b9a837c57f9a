#include "QtPdfBackend.h"

#include "Platform.h"
#include "RtfReader.h"
#include "RunningExecutable.h"
#include "filewriter.h"
#include "textfile.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <stdexcept>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kResolution = 1200;                  // dots per inch of the PDF's device
constexpr double kDotsPerMm = kResolution / 25.4;  // device units per millimetre
constexpr double kScreenDpi = 96.0;                // pictures and rich text are laid out at 96 dpi
constexpr double kPenWidthMm = 25.4 / kScreenDpi;  // one screen pixel

QColor colorOf(PdfColor c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// A device with the PDF's resolution, for measuring texts outside a paint.
const QImage& measuringDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(kResolution / 0.0254));
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

// A 96 dpi device on which rich text is laid out.
QImage& screenDevice()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(kScreenDpi / 0.0254));
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

// The file's bytes as every file of the programs is read (textfile): no
// named pipe or device, nothing past textfile::MostFileBytes; empty when
// it cannot be read.
std::string readWholeFile(const std::string& path)
{
    std::string bytes;
    textfile::readBytes(path, bytes);
    return bytes;
}

// The picture in the file, read as readWholeFile reads (never waiting at a
// named pipe); a null image when it cannot be read or is no picture.
QImage readPicture(const std::string& path)
{
    const std::string bytes = readWholeFile(path);
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

struct PageContext {
    int page = 1;
    int pageCount = 1;
    QString date;
    QString time;
};

QString fillTokens(const QString& text, const PageContext& c)
{
    QString out = text;
    out.replace(QString::fromLatin1(PageNumberToken), QString::number(c.page));
    out.replace(QString::fromLatin1(PageCountToken), QString::number(c.pageCount));
    out.replace(QString::fromLatin1(DateToken), c.date);
    out.replace(QString::fromLatin1(TimeToken), c.time);
    return out;
}

QPointF dev(double xMm, double yMm) { return {xMm * kDotsPerMm, yMm * kDotsPerMm}; }

QRectF devRect(double x1, double y1, double x2, double y2)
{
    return QRectF(dev(x1, y1), dev(x2, y2)).normalized();
}

using Op = std::function<void(QPainter&, const PageContext&)>;

struct Document {
    std::string path;
    std::vector<Op> header, footer;
    std::vector<std::vector<Op>> pages{1};
    PdfColor background = PdfWhite;
};

enum class Target { Page, Header, Footer };

} // namespace

struct QtPdfBackend::Impl {
    PdfPageSettings page;
    QString fontName = QStringLiteral("Arial");
    int fontSize = 10;
    PdfColor fontColor = PdfBlack;
    PdfFontStyle fontStyle;
    PdfColor penColor = PdfBlack;
    PdfPenStyle penStyle = PdfPenStyle::Solid;
    PdfColor brushColor = PdfWhite;
    PdfBrushStyle brushStyle = PdfBrushStyle::Solid;
    PdfImageSettings image;
    std::string fileName;
    PdfColor background = PdfWhite;
    bool openAfterCreate = false;
    int rotation = 0;

    std::unique_ptr<Document> doc;
    Target target = Target::Page;
    std::vector<std::string> written;

    QFont Font() const
    {
        QFont f(fontName);
        f.setPointSizeF(fontSize);
        f.setBold(fontStyle.bold);
        f.setItalic(fontStyle.italic);
        f.setUnderline(fontStyle.underline);
        f.setStrikeOut(fontStyle.strikeOut);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
    QPen Pen() const
    {
        QPen p(colorOf(penColor));
        p.setWidthF(kPenWidthMm * kDotsPerMm);
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
        p.setStyle(styles[static_cast<int>(penStyle)]);
        return p;
    }
    QBrush Brush(bool fill) const
    {
        if (!fill)
            return Qt::NoBrush;
        static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,   Qt::HorPattern,
                                                Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(colorOf(brushColor), styles[static_cast<int>(brushStyle)]);
    }
    // The top-left corner of the current band on the page, in millimetres.
    QPointF Origin() const
    {
        switch (target) {
        case Target::Header: return {page.leftMargin, page.topMargin};
        case Target::Footer:
            return {page.leftMargin, page.height - page.bottomMargin - page.footerHeight};
        case Target::Page:
        default: return {page.leftMargin, page.topMargin + page.headerHeight};
        }
    }
    // Adds a drawing to the current band; the painter is moved to the band's
    // origin (in device units) while it runs.
    void Add(Op op)
    {
        if (!doc)
            return;
        const QPointF origin = dev(Origin().x(), Origin().y());
        Op placed = [origin, op = std::move(op)](QPainter& p, const PageContext& c) {
            p.save();
            p.translate(origin);
            op(p, c);
            p.restore();
        };
        switch (target) {
        case Target::Header: doc->header.push_back(std::move(placed)); break;
        case Target::Footer: doc->footer.push_back(std::move(placed)); break;
        case Target::Page: doc->pages.back().push_back(std::move(placed)); break;
        }
    }
    void AddShape(std::function<void(QPainter&)> shape, bool fill)
    {
        Add([pen = Pen(), brush = Brush(fill), shape = std::move(shape)](QPainter& p, const PageContext&) {
            p.setPen(pen);
            p.setBrush(brush);
            shape(p);
        });
    }
    void Write(Document& d);
};

namespace {

// Whether the file behind fd holds a whole PDF: not empty, and its last
// bytes hold the end mark that a PDF writer puts last.
bool WholePdf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0)
        return false;
    char tail[64];
    const off_t from = st.st_size > static_cast<off_t>(sizeof tail) ? st.st_size - static_cast<off_t>(sizeof tail) : 0;
    const ssize_t n = ::pread(fd, tail, static_cast<std::size_t>(st.st_size - from), from);
    return n > 0 && std::string(tail, static_cast<std::size_t>(n)).find("%%EOF") != std::string::npos;
}

// Whether path names one of the report generator's own documents in its
// own folder: the report "Printout.pdf", the preview "Printout<k>.pdf" of an
// instance, or "noprintout.pdf" as its own script names it (in the folder
// it runs in). The generator writes them under names of its own making; a
// name of a script's elsewhere is a caller's.
bool OwnOutputDocument(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path exe = RunningExecutable();
    if (exe.filename() != "folivex")
        return false;
    std::error_code error;
    const fs::path given = fs::absolute(fs::path(path), error);
    if (error)
        return false;
    const std::string name = given.filename().string();
    const std::string prefix = "Printout";
    const std::string suffix = ".pdf";
    const bool printout = name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                          name.find_first_not_of("0123456789", prefix.size()) == name.size() - suffix.size();
    if (!printout && (name != "noprintout.pdf" || path != name))
        return false;
    const fs::path folder = fs::canonical(given.parent_path(), error);
    if (error)
        return false;
    const fs::path own = fs::canonical(exe.parent_path(), error);
    return !error && folder == own;
}

} // namespace

void QtPdfBackend::Impl::Write(Document& d)
{
    if (d.path.empty())
        throw std::runtime_error("The PDF document has no file name.");
    // The document is written to a new file beside it (in the folder the
    // name leads to, checked once: never one of the program's own files,
    // never a device) and renamed over it only when whole; until then an
    // old document of that name stays as it was.
    filewriter::Replacement out(d.path, OwnOutputDocument(d.path) ? filewriter::Guard::Own : filewriter::Guard::Named);
    const auto failed = [&d](const filewriter::Failure& failure) {
        return std::runtime_error("The PDF document " + d.path +
                                  (failure.refused ? " is not written: " : " could not be written: ") + failure.why);
    };
    if (!out.ok())
        throw failed(out.failure());
    {
        QFile file;
        if (!file.open(out.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            throw std::runtime_error("The PDF document " + d.path + " could not be written: " +
                                     file.errorString().toStdString() + ".");
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("Folivex"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("The PDF document " + d.path + " could not be written: the PDF writer did not start.");
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Pictures go in without lossy compression: line drawings stay sharp.
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        PageContext context;
        context.pageCount = static_cast<int>(d.pages.size());
        context.date = QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));
        context.time = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        for (std::size_t i = 0; i < d.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            context.page = static_cast<int>(i) + 1;
            if (d.background != PdfWhite)
                painter.fillRect(QRectF(0, 0, writer.width(), writer.height()), colorOf(d.background));
            for (const auto& op : d.header)
                op(painter, context);
            for (const auto& op : d.pages[i])
                op(painter, context);
            for (const auto& op : d.footer)
                op(painter, context);
        }
        painter.end();
        if (!file.flush() || file.error() != QFileDevice::NoError)
            throw std::runtime_error("The PDF document " + d.path + " could not be written: " +
                                     file.errorString().toStdString() + " (the old file, if any, is kept).");
    }
    if (!WholePdf(out.fd()))
        throw std::runtime_error("The PDF document " + d.path +
                                 " could not be written: the PDF came out cut short (the old file, if any, is kept).");
    if (!out.commit(true))
        throw failed(out.failure());
    written.push_back(d.path);
}

QtPdfBackend::QtPdfBackend() : d_(std::make_unique<Impl>()) {}
QtPdfBackend::~QtPdfBackend() = default;

PdfPageSettings QtPdfBackend::Page() const { return d_->page; }

void QtPdfBackend::SetMargins(double top, double bottom, double left, double right)
{
    d_->page.topMargin = top;
    d_->page.bottomMargin = bottom;
    d_->page.leftMargin = left;
    d_->page.rightMargin = right;
}

void QtPdfBackend::SetBandHeights(double header, double footer)
{
    d_->page.headerHeight = header;
    d_->page.footerHeight = footer;
}

void QtPdfBackend::SetFontName(const std::string& name) { d_->fontName = QString::fromStdString(name); }
void QtPdfBackend::SetFontSize(int points)
{
    if (points > 0)
        d_->fontSize = points;
}
void QtPdfBackend::SetFontColor(PdfColor color) { d_->fontColor = color; }
void QtPdfBackend::SetFontStyle(const PdfFontStyle& style) { d_->fontStyle = style; }
void QtPdfBackend::SetPenColor(PdfColor color) { d_->penColor = color; }
void QtPdfBackend::SetPenStyle(PdfPenStyle style) { d_->penStyle = style; }
void QtPdfBackend::SetBrushColor(PdfColor color) { d_->brushColor = color; }
void QtPdfBackend::SetBrushStyle(PdfBrushStyle style) { d_->brushStyle = style; }
PdfImageSettings QtPdfBackend::ImageSettings() const { return d_->image; }
void QtPdfBackend::SetImageSettings(const PdfImageSettings& settings) { d_->image = settings; }
void QtPdfBackend::SetFileName(const std::string& path) { d_->fileName = path; }
void QtPdfBackend::SetBackgroundColor(PdfColor color)
{
    d_->background = color;
    if (d_->doc)
        d_->doc->background = color;
}
void QtPdfBackend::SetOpenAfterCreate(bool open) { d_->openAfterCreate = open; }
void QtPdfBackend::SetTextRotation(int degrees) { d_->rotation = degrees; }

void QtPdfBackend::BeginDoc()
{
    if (d_->doc)
        EndDoc();
    d_->doc = std::make_unique<Document>();
    d_->doc->path = d_->fileName;
    d_->doc->background = d_->background;
    d_->target = Target::Page;
}

void QtPdfBackend::EndDoc()
{
    if (!d_->doc)
        return;
    std::unique_ptr<Document> doc = std::move(d_->doc);
    d_->target = Target::Page;
    d_->Write(*doc);
    if (d_->openAfterCreate)
        Current().launcher->OpenDocumentOrTell(doc->path);
}

void QtPdfBackend::NewPage()
{
    if (d_->doc)
        d_->doc->pages.emplace_back();
}

void QtPdfBackend::TextOut(double x, double y, const std::string& text)
{
    const QFont font = d_->Font();
    const QColor color = colorOf(d_->fontColor);
    const int rotation = d_->rotation;
    const QString raw = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    d_->Add([=](QPainter& p, const PageContext& c) {
        p.setFont(font);
        p.setPen(color);
        const double ascent = QFontMetricsF(font, p.device()).ascent();
        p.translate(dev(x, y));
        if (rotation != 0)
            p.rotate(-rotation);
        p.drawText(QPointF(0, ascent), fillTokens(raw, c));
    });
}

double QtPdfBackend::TextWidth(const std::string& text) const
{
    // Placeholders are measured as what they become: one digit for the
    // page number and the page count (digits share one width), today's
    // date and time.
    PageContext sample;
    sample.page = 1;
    sample.pageCount = 1;
    sample.date = QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));
    sample.time = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    const QString filled = fillTokens(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), sample);
    const QFontMetricsF metrics(d_->Font(), &measuringDevice());
    return metrics.horizontalAdvance(filled) / kDotsPerMm;
}

void QtPdfBackend::Line(double x1, double y1, double x2, double y2)
{
    d_->AddShape([=](QPainter& p) { p.drawLine(dev(x1, y1), dev(x2, y2)); }, false);
}

void QtPdfBackend::Rectangle(double x1, double y1, double x2, double y2, bool fill)
{
    d_->AddShape([=](QPainter& p) { p.drawRect(devRect(x1, y1, x2, y2)); }, fill);
}

void QtPdfBackend::Ellipse(double x1, double y1, double x2, double y2, bool fill)
{
    d_->AddShape([=](QPainter& p) { p.drawEllipse(devRect(x1, y1, x2, y2)); }, fill);
}

void QtPdfBackend::Polygon(const std::vector<std::pair<double, double>>& points, bool fill)
{
    QPolygonF polygon;
    for (const auto& [x, y] : points)
        polygon << dev(x, y);
    d_->AddShape([polygon](QPainter& p) { p.drawPolygon(polygon); }, fill);
}

namespace {

// The picture's natural size in millimetres (96 pixels to the inch).
QSizeF naturalSize(const QImage& image)
{
    return {image.width() * 25.4 / kScreenDpi, image.height() * 25.4 / kScreenDpi};
}

void drawPicture(QPainter& p, const QImage& image, const QRectF& target)
{
    p.drawImage(target, image, QRectF(image.rect()));
}

} // namespace

void QtPdfBackend::DrawImage(double x, double y, const std::string& path)
{
    const QImage image = readPicture(path);
    if (image.isNull())
        return;
    const QSizeF size = naturalSize(image);
    d_->Add([=](QPainter& p, const PageContext&) {
        drawPicture(p, image, devRect(x, y, x + size.width(), y + size.height()));
    });
}

void QtPdfBackend::DrawImage(double x1, double y1, double x2, double y2, const std::string& path)
{
    const QImage image = readPicture(path);
    if (image.isNull())
        return;
    const PdfImageSettings s = d_->image;
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    QSizeF size = naturalSize(image);
    if (s.stretch) {
        if (s.keepAspectRatio)
            size.scale(box.size(), Qt::KeepAspectRatio);
        else
            size = box.size();
    }
    QPointF at = box.topLeft();
    if (s.center)
        at += QPointF((box.width() - size.width()) / 2.0, (box.height() - size.height()) / 2.0);
    const QRectF picture(at, size);
    const bool clip = !s.stretch && !s.autoSize;
    const QPen framePen = d_->Pen();
    d_->Add([=](QPainter& p, const PageContext&) {
        if (clip)
            p.setClipRect(devRect(box.left(), box.top(), box.right(), box.bottom()));
        drawPicture(p, image, devRect(picture.left(), picture.top(), picture.right(), picture.bottom()));
        if (s.frame) {
            p.setClipping(false);
            p.setPen(framePen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(devRect(box.left(), box.top(), box.right(), box.bottom()));
        }
    });
}

void QtPdfBackend::DrawRichText(const std::string& path, double x1, double y1, double x2, double y2,
                                PdfColor background)
{
    const RichText rich = ReadRtf(readWholeFile(path));
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    auto document = std::make_shared<QTextDocument>();
    document->documentLayout()->setPaintDevice(&screenDevice());
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());
    bool first = true;
    for (const auto& paragraph : rich.paragraphs) {
        if (!first)
            cursor.insertBlock();
        first = false;
        for (const auto& run : paragraph.runs) {
            QTextCharFormat format;
            if (!run.font.empty())
                format.setFontFamilies({QString::fromStdString(run.font)});
            format.setFontPointSize(run.points);
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            format.setForeground(colorOf(run.color));
            cursor.insertText(QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size())), format);
        }
    }
    const double pixelsPerMm = kScreenDpi / 25.4;
    document->setTextWidth(box.width() * pixelsPerMm);
    const QColor fill = colorOf(background);
    d_->Add([=](QPainter& p, const PageContext&) {
        const QRectF area = devRect(box.left(), box.top(), box.right(), box.bottom());
        p.fillRect(area, fill);
        p.translate(area.topLeft());
        const double scale = kDotsPerMm / pixelsPerMm;
        p.scale(scale, scale);
        document->drawContents(&p, QRectF(0, 0, box.width() * pixelsPerMm, box.height() * pixelsPerMm));
    });
}

void QtPdfBackend::BeginPara() {}
void QtPdfBackend::EndPara() {}
void QtPdfBackend::BeginHeader() { d_->target = Target::Header; }
void QtPdfBackend::EndHeader() { d_->target = Target::Page; }
void QtPdfBackend::BeginFooter() { d_->target = Target::Footer; }
void QtPdfBackend::EndFooter() { d_->target = Target::Page; }

const std::vector<std::string>& QtPdfBackend::Written() const { return d_->written; }

} // namespace platform
