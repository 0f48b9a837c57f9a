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
    bool antialiased = true;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
