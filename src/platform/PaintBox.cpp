#include "PaintBox.h"

#include "QtCanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
    // Clicks act where the pointer last moved, so moves count without a button.
    setMouseTracking(true);
}

void PaintBox::mouseMoveEvent(QMouseEvent* event)
{
    if (onMouseMove)
        onMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick();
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
