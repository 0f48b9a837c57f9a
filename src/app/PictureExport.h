// Figures of the pages as pictures: copied to the clipboard or saved as a
// file, drawn anew at a size fitted to the figure by the drawing that
// paints the page.
#pragma once

#include <functional>
#include <string>

class Canvas;
class QImage;
class QWidget;

namespace pictureexport {

struct Size {
    int width = 0;
    int height = 0;
};

// The paint box's size (width x height pixels) shrunk in one direction so
// that the picture has the proportions of a figure of X x Y mm. A figure
// without positive extents keeps the paint box's size. False (nothing to
// export) for a paint box of 5 pixels or less either way.
bool FittedSize(int width, int height, double X, double Y, Size& size);

using Drawing = std::function<void(Canvas& canvas, int width, int height)>;

// The kind a file name asks for: "BMP" for ".bmp", "PNG" for ".png",
// "SVG" for any other name (metafile names among them).
std::string KindOfName(const std::string& path);

// Writes the picture in the kind given ("BMP", "PNG") as a new file beside
// path, renamed over it once whole: a failed write leaves the old file as
// it was. False when it could not be written (errno tells why).
bool WriteImage(const QImage& image, const std::string& path, const char* kind);

// Draws the figure on a white picture of the size and saves it in the kind
// its name asks for, written whole as WriteImage writes. False when it
// could not be written; problem, when given, then names a missing SVG
// library (else it is left empty).
bool SaveFigure(const std::string& path, const Size& size, const Drawing& draw, std::string* problem = nullptr);
// The same from a widget (the diagram chart): a grab for BMP and PNG, its
// rendering for SVG.
bool SaveWidget(const std::string& path, QWidget& widget, std::string* problem = nullptr);
// The figure as a PNG image on the clipboard; false without a clipboard.
bool CopyFigure(const Size& size, const Drawing& draw);
bool CopyWidget(QWidget& widget);

} // namespace pictureexport
