// The cross-section picture: the current section of the project, hatched by
// its material, fitted into a picture. The design page, the section,
// slab-profile and glued-profile library windows and the fire window paint
// it into their paint boxes; the print paths draw it onto a bitmap.
#pragma once

class Canvas;
class QELPUU_data;

// The world box of the picture in section millimetres (x across, y up):
// xmin, ymin, xmax, ymax. With margins 1 the section's tight box is widened
// for the dimension chains: 0.1 D on the left, 0.3 D on the right, 0.1 D at
// the top and f D at the bottom, where D is the larger of the section's
// width and height and f is 0.3; slabs take f = 0.35 at the top as well as
// at the bottom; a flat section (height under a quarter of the width) takes
// f = 0.2. Without margins the box is exactly the section's extents.
// A project without a drawable current section gives the box
// (-200, -50, 2000, 600). Width and height of the final box where asked.
void GetSectionPictureExtents(QELPUU_data* project, int margins, double* box, double* width, double* height);

// Draws the section onto the canvas, framed centred into a picture of
// width x height pixels. margins 1 draws the dimension chains inside the
// widened box; 0 draws the bare section filling its box. The box is framed
// so that every label, measured in the canvas's font, lies whole inside
// the picture (the box moves in from an edge by what a label reaches past
// it). Nothing is drawn for a picture of 6 pixels or less either way or
// without a project.
int DrawSectionPicture(Canvas* canvas, QELPUU_data* project, int width, int height, int margins = 1);

// What a paint box calls on each paint, with its client size: the design
// page and the library windows pass margins 1, the fire window 0.
int PaintSectionPicture4(Canvas& canvas, int clientWidth, int clientHeight, QELPUU_data* project, int margins);

// The size of the bitmap the printout gets of the section: 150 x 200
// pixels, 600 x 200 for the slab families.
void SectionPictureBitmapSize(int family, int* width, int* height);
