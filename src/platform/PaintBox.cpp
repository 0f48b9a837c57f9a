#include "PaintBox.h"

#include "QtCanvas.h"

#include <QPainter>

namespace platform {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
}

void PaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setRenderHint(QPainter::TextAntialiasing, antialiased);
    QtCanvas canvas(painter);
    if (onPaint)
        onPaint(canvas, width(), height());
}

} // namespace platform
