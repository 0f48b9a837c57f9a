// A widget that draws itself through the canvas: the paint boxes of the
// program's pages. onPaint receives a canvas on the widget every time the
// widget is painted, with the widget's size in device pixels.
#pragma once

#include "Canvas.h"

#include <QWidget>

#include <functional>

namespace platform {

class PaintBox : public QWidget {
public:
    explicit PaintBox(QWidget* parent = nullptr);

    std::function<void(Canvas& canvas, int width, int height)> onPaint;
    // The pointer's moves (tracked also without a button), clicks and
    // double clicks of the left button, in pixels of the box.
    std::function<void(int x, int y)> onMouseMove;
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    bool antialiased = true;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace platform
