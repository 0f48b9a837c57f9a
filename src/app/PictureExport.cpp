/*
 * Renders a figure or widget into memory, then hands the finished bytes to the clipboard or to an
 * atomic file write. The file name's ending picks the route: BMP and PNG go through a QImage,
 * anything else through the SVG writer of the views library, which is loaded when needed. Figures
 * are painted by the caller's Drawing on a QtCanvas, so the same callback serves both routes.
 */
#include "PictureExport.h"

#include "Platform.h"
#include "QtCanvas.h"
#include "ViewLibrary.h"
#include "WindowViews.h"
#include "textfile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pictureexport {

bool FittedSize(int width, int height, double X, double Y, Size& size)
{
    if (width <= 5 || height <= 5)
        return false;
    size = {width, height};
    // Zero, negative, infinite or not-a-number extents would make the scale below meaningless, so
    // the size stays as set above.
    if (!(std::isfinite(X) && std::isfinite(Y) && X > 0.0 && Y > 0.0))
        return true;
    // s is mm per pixel, and the direction needing the larger s keeps its full size. For 400 x 300
    // pixels and a figure of 8000 x 2000 mm, s is 20 and the height shrinks to 100; for 100 x 150
    // mm, s is 0.5 and the width shrinks to 200.
    double s = X / width;
    if (Y / height > s) {
        s = Y / height;
        size.width = std::clamp(static_cast<int>(std::ceil(X / s)), 1, width);
    } else {
        size.height = std::clamp(static_cast<int>(std::ceil(Y / s)), 1, height);
    }
    return true;
}

std::string KindOfName(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "/a.b/plot" has no ending and becomes
    // SVG.
    std::string e = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot);
    // tolower needs a value in the unsigned char range; bytes of non-ASCII names could be negative
    // as plain char.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (e == ".bmp")
        return "BMP";
    if (e == ".png")
        return "PNG";
    return "SVG";
}

namespace {

QImage Draw(const Size& size, const Drawing& draw)
{
    QImage image(size.width, size.height, QImage::Format_RGB888);
    // A new QImage holds undefined pixels, so the fill must come before the drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    platform::QtCanvas canvas(painter);
    draw(canvas, size.width, size.height);
    return image;
}

bool PutImage(const QImage& image)
{
    auto* clipboard = platform::Current().clipboard;
    if (!clipboard || image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The picture replaces what was there.
    clipboard->SetText("");
    return clipboard->AddData("image/png", bytes.toStdString());
}

} // namespace

bool WriteImage(const QImage& image, const std::string& path, const char* kind)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoding into memory first means that a failed conversion never reaches the file at path.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, kind))
        return false;
    return textfile::writeAtomic(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))) == 0;
}

namespace {

// An SVG drawing through the views library, written whole.
bool WriteSvg(const std::string& path, QSize size, QRect viewBox, const std::function<void(QPainter&)>& paint,
              std::string* problem)
{
    // problem is passed on to the loader only; later failures just return false.
    const WindowViews* views = LoadWindowViews(problem);
    if (!views)
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !views->writeSvg(buffer, size, viewBox, QString(), paint))
        return false;
    buffer.close();
    return textfile::writeAtomic(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))) == 0;
}

} // namespace

bool SaveFigure(const std::string& path, const Size& size, const Drawing& draw, std::string* problem)
{
    const std::string kind = KindOfName(path);
    if (kind != "SVG")
        return WriteImage(Draw(size, draw), path, kind.c_str());
    return WriteSvg(path, QSize(size.width, size.height), QRect(0, 0, size.width, size.height),
                    [&](QPainter& painter) {
                        // The SVG starts without a background, so white is painted first to match
                        // the bitmap route.
                        painter.fillRect(QRect(0, 0, size.width, size.height), Qt::white);
                        platform::QtCanvas canvas(painter);
                        draw(canvas, size.width, size.height);
                    },
                    problem);
}

bool SaveWidget(const std::string& path, QWidget& widget, std::string* problem)
{
    const std::string kind = KindOfName(path);
    if (kind != "SVG")
        return WriteImage(widget.grab().toImage(), path, kind.c_str());
    return WriteSvg(path, widget.size(), widget.rect(), [&](QPainter& painter) { widget.render(&painter); },
                    problem);
}

bool CopyFigure(const Size& size, const Drawing& draw) { return PutImage(Draw(size, draw)); }

bool CopyWidget(QWidget& widget) { return PutImage(widget.grab().toImage()); }

} // namespace pictureexport
