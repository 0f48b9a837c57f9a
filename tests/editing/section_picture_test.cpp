// The cross-section picture's frame: the world box of each section family
// with and without margins, and the section drawn where that box puts it.
#include "SectionPicture.h"

#include "figurefixture.h"
#include "figuretest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace figuretest;

struct ExtentsCase {
    const char* what;
    std::function<void(QELPUU_data&)> section;
    int margins;
    double box[4];
};

void Rectangle(QELPUU_data& p, const char* row)
{
    p.sectionFamily = 1;
    p.profiles.Clear();
    ASSERT_GE(p.profiles.AddRowFromText(row), 0) << row;
    p.profiles.activeRow = 0;
}

// A slab row: family code, ribs, then B, H, rib height, top plate, bottom
// plate, left overhang, bottom-plate width and its left overhang.
void Slab(QELPUU_data& p, int family, double B, double ribHeight, double top, double bottom, double overhang,
          double bottomWidth, double bottomOverhang)
{
    p.sectionFamily = family;
    LaattaPalkkiVektori& lib = family == 2 ? p.ribbedSlabs : family == 3 ? p.boxedSlabs : p.semiBoxedSlabs;
    lib.Clear();
    char row[400];
    std::snprintf(row, sizeof row, "S;%d;1;0;3;2;0;0;0;0;0;%g;%g;%g;%g;%g;45;45;45;%g;0;300;300;%g;%g;0;100;150;0;0;0",
                  family == 2 ? 1 : family == 3 ? 2 : 3, B, ribHeight + top + bottom, ribHeight, top, bottom,
                  overhang, bottomWidth, bottomOverhang);
    ASSERT_GE(lib.AddRowFromText(row), 0) << row;
    lib.activeRow = 0;
}

TEST(SectionPictureExtents, BoxByFamilyAndMargins)
{
    const ExtentsCase cases[] = {
        // 45 x 200: D = 200, f = 0.3: x -0.1 D, +0.3 D; y -0.3 D, +0.1 D.
        {"rectangle", [](QELPUU_data& p) { Rectangle(p, "R;1;1;45;200;0;0;0;0;0;0;0;0"); }, 1, {-20, -60, 105, 220}},
        {"rectangle, no margins", [](QELPUU_data& p) { Rectangle(p, "R;1;1;45;200;0;0;0;0;0;0;0;0"); }, 0,
         {0, 0, 45, 200}},
        // Two plies of 90 with a 10 mm gap: B = 100.
        {"two plies", [](QELPUU_data& p) { Rectangle(p, "P;2;1;90;200;10;0;0;0;0;0;0;0"); }, 0, {0, 0, 100, 200}},
        // A plank 200 x 40: 40 < 200 / 4, so the bottom margin is 0.2 D = 40.
        {"flat plank", [](QELPUU_data& p) { Rectangle(p, "R;1;1;200;40;0;0;0;0;0;0;0;0"); }, 1, {-20, -40, 260, 60}},
        // Ribbed 600 wide, 50 overhang, ribs 200 + plate 25: box (-50, 0,
        // 550, 225), 225 >= 600 / 4, D = 600, f = 0.35 below and above.
        {"ribbed slab", [](QELPUU_data& p) { Slab(p, 2, 600, 200, 25, 0, 50, 0, 0); }, 1, {-110, -210, 730, 435}},
        // Boxed 1200, bottom plate 25 of 1300 reaching 50 past the left:
        // tight (-50, -25, 1250, 225); 250 < 1300 / 4: f = 0.2, D = 1300.
        {"boxed slab", [](QELPUU_data& p) { Slab(p, 3, 1200, 200, 25, 25, 0, 1300, 50); }, 1,
         {-180, -285, 1640, 485}},
        {"boxed slab, no margins", [](QELPUU_data& p) { Slab(p, 3, 1200, 200, 25, 25, 0, 1300, 50); }, 0,
         {-50, -25, 1250, 225}},
        // No section row at all: the default box, margins or not.
        {"no section", [](QELPUU_data& p) { p.profiles.Clear(); }, 1, {-200, -50, 2000, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FigureProject f;
        QELPUU_data& p = *f.project;
        c.section(p);
        double box[4] = {}, w = 0.0, h = 0.0;
        GetSectionPictureExtents(&p, c.margins, box, &w, &h);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(box[i], c.box[i], 1e-9) << "corner value " << i;
        EXPECT_NEAR(w, c.box[2] - c.box[0], 1e-9);
        EXPECT_NEAR(h, c.box[3] - c.box[1], 1e-9);
    }
}

TEST(SectionPicture, SectionSitsWhereTheBoxPutsIt)
{
    FigureProject f;
    QELPUU_data& p = *f.project;
    Rectangle(p, "R;1;1;45;200;0;0;0;0;0;0;0;0");
    struct Case {
        int margins;
        double box[4];
        bool chains;
    };
    for (const Case& c : {Case{1, {-20, -60, 105, 220}, true}, Case{0, {0, 0, 45, 200}, false}}) {
        SCOPED_TRACE(c.margins);
        View v(c.box[0], c.box[1], c.box[2], c.box[3], 300, 420);
        RecordingCanvas drawn;
        DrawSectionPicture(&drawn, &p, 300, 420, c.margins);
        EXPECT_TRUE(HasPolygon(drawn, {v.At(0, 0), v.At(45, 0), v.At(45, 200), v.At(0, 200)}));
        EXPECT_EQ(!Texts(drawn).empty(), c.chains);
        if (c.chains) {
            EXPECT_NE(TextRecord(drawn, "45"), nullptr);
            EXPECT_NE(TextRecord(drawn, "200"), nullptr);
        }
    }
}

TEST(SectionPicture, PictureOfSixPixelsOrLessStaysBlank)
{
    FigureProject f;
    QELPUU_data& p = *f.project;
    struct Case {
        int width, height;
        bool drawn;
    };
    for (const Case& c : {Case{6, 300, false}, Case{300, 6, false}, Case{7, 7, true}}) {
        RecordingCanvas canvas;
        PaintSectionPicture4(canvas, c.width, c.height, &p, 1);
        EXPECT_EQ(!OfKind(canvas, Kind::Polygon).empty(), c.drawn) << c.width << " x " << c.height;
    }
    RecordingCanvas canvas;
    EXPECT_EQ(DrawSectionPicture(&canvas, nullptr, 300, 300), 0);
    EXPECT_TRUE(canvas.records.empty());
}

} // namespace
