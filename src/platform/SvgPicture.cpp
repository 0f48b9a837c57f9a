// WriteSvgPicture (QtCanvas.h), apart from the canvas so that a program
// that draws on the canvas needs Qt SVG only when it links this file's
// library, velplatformsvg.
#include "QtCanvas.h"

#include "textfile.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace platform {

int WriteSvgPicture(const std::string& path, int width, int height, const std::function<void(Canvas&)>& draw,
                    const std::string& title)
{
    // Drawn in memory, then written whole by the program's one writer.
    QByteArray bytes;
    QBuffer file(&bytes);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setResolution(96);
    if (!title.empty())
        generator.setTitle(QString::fromUtf8(title.c_str()));
    QPainter painter;
    if (!painter.begin(&generator))
        return -1;
    QtCanvas canvas(painter);
    if (draw)
        draw(canvas);
    painter.end();
    file.close();
    return textfile::writeAtomic(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace platform
