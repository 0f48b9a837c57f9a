// The three tables into which a report run records its document commands,
// one row per accepted command in the order recorded. Integer 0 is the
// operation code; integers 1 to 4, the reals and the texts hold the
// arguments (see DocumentCommands.h). A text a command does not fill is "?".
#pragma once

#include "Qelvektori.h"

#include <array>
#include <string>
#include <vector>

namespace folivex {

// The cells every command row shares.
struct CommandInt {
    static constexpr int Code = 0;  // the operation code
};
struct PdfCommandText {
    static constexpr int Argument = 0;  // a font name, a text or a file name
    static constexpr int Name = 2;      // the command name as the script wrote it
};
// The colour of a PDF colour command, 0 to 255 each.
struct PdfCommandInt {
    static constexpr int Red = 1;
    static constexpr int Green = 2;
    static constexpr int Blue = 3;
};
// Where a PDF text stands (a text command's point) [mm].
struct PdfCommandReal {
    static constexpr int X = 0;
    static constexpr int Y = 1;
};

// Rich-text commands: texts 0 and 1 the text arguments, text 2 "?";
// 5 integers, 5 reals.
class RtfCmdsVektori : public Qelvektori {
public:
    RtfCmdsVektori(int capacity, int growthStep);
};

// Drawing commands: text 0 the text argument; 5 integers, 10 reals; and the
// drawing's bounding box.
class DrawCmdsVektori : public Qelvektori {
public:
    enum { MinX = 0, MaxX = 1, MinY = 2, MaxY = 3 };

    DrawCmdsVektori(int capacity, int growthStep);

    // Recomputes the box from the rows: lines, rectangles, ellipses and
    // dimensions by their two corner points, arcs by their four points,
    // circles by their enclosing square, polygon points and texts by their
    // point. A table without such rows gives 1e9, -1e9, 1e9, -1e9.
    void ComputeBounds();

    // Smallest x, largest x, smallest y, largest y; -200, 200, -200, 200
    // until first computed.
    std::array<double, 4> bounds{-200.0, 200.0, -200.0, 200.0};
};

// PDF commands: text 0 the text argument (a font name, a text or a file
// name after path resolution), text 1 "?", text 2 the command name as the
// script wrote it; 5 integers, 5 reals.
class PdfCmdsVektori : public Qelvektori {
public:
    PdfCmdsVektori(int capacity, int growthStep);

    // One line of the command listing: "Command %d " with the code, "(%s)"
    // with the name as written, ",%s" for text 0 and text 1 when they hold
    // two characters or more, and ",%.1f" for each of reals 0 to 4.
    std::string ListingLine(int row) const;
    // The listing of every row, in order.
    std::vector<std::string> Listing() const;
};

} // namespace folivex
