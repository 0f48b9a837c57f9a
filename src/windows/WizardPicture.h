// The quick-structure wizard's structure picture, drawn rather than loaded:
// a schematic of the chosen kind (floor beam on its supports, roof beam at
// its pitch, tapered roof beam, column, own structure) labelled with the
// field names the page shows (C1, L1.., C2, S1..), the spans drawn in the
// proportions of the values typed. The picture name the wizard chose
// ("modules\Wizard_K_N[x].bmp") says which schematic is drawn; mode 2's
// names (N above 10) add the loads.
#pragma once

#include "Canvas.h"

#include <string>
#include <utility>
#include <vector>

class TPikarakenneFRM;

namespace windows {

struct StructureSketch {
    enum Family { Own = 0, Floor = 1, Roof = 2, Column = 3, RoofTilted = 5, Tapered = 6 };
    Family family = Own;
    int count = 0;           // spans of a beam, segments of a column
    bool loads = false;      // the loads page (mode 2)
    bool monoPitch = false;  // tapered: one slope (else a ridge)
    bool secondForm = false; // mode 2's "b"/"B" picture: a second load form
    // The length fields in the page's order (label without the colon, value
    // in mm; a value that cannot be read is 0).
    std::vector<std::pair<std::string, double>> lengths;
    std::vector<std::string> supports;  // the support-width labels
    double pitch = 0.0;                 // degrees
    bool sectionTilted = true;          // the roof's section square to the slope
    double heightStart = 0.0, heightEnd = 0.0, heightRidge = 0.0;  // tapered, mm
    double ridgeAt = -1.0;              // from the start, mm; negative: the middle
};

// The family, count and forms of a picture name; an empty or unknown name
// gives the own structure.
StructureSketch SketchOfPictureName(const std::string& pictureName);
// Everything the wizard's page shows now (the visible fields, the table's
// pitch and tapered heights), on the picture it chose.
StructureSketch SketchOfWizard(const TPikarakenneFRM& wizard);
// Draws the sketch into the box (0, 0)-(width, height) in device units.
void DrawStructureSketch(Canvas& canvas, const StructureSketch& sketch, double width, double height);

} // namespace windows
