// The cross-section picture's frame: the world box of each section family
// with and without margins, and the section drawn where that box puts it.
#include "SectionPicture.h"

#include "SectionFamilies.h"
#include "figurefixture.h"
#include "figuretest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// A section to draw: its family, the library row and, for a tapered roof
// beam, its tapered values (type, width, H1, H2, H3).
struct Section {
    std::string what;
    int family;
    std::string row;
    bool tapered = false;
    double taper[5] = {};
};

// Every row of a shipped library file of the data folder.
std::vector<Section> ShippedRows(const FigureProject& f, const char* file, int family)
{
    std::vector<Section> rows;
    std::ifstream in(f.File(std::string("EC5_EN/") + file));
    EXPECT_TRUE(in) << file;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.rfind("//", 0) != 0 && line.find(';') != std::string::npos)
            rows.push_back({std::string(file) + ": " + line.substr(0, line.find(';')), family, line});
    EXPECT_FALSE(rows.empty()) << file;
    return rows;
}

// Every label of the section picture lies whole inside the picture, and no
// two labels overlap or touch, for every section of the shipped libraries
// of each family and for built sections the libraries lack (plies with a
// gap, three I-joists, a flat plank, tapered roof beams, slabs of one and
// of five ribs), at the sizes the program draws it: the printout's bitmaps,
// the design page's picture beside and under the property list at the
// page's least section panel and in larger windows, the library windows'
// paint boxes, and larger ones. The labels are measured as the canvas
// measures them, in a small and in a larger font.
TEST(SectionPicture, EveryLabelLiesWholeInThePicture)
{
    FigureProject f;
    QELPUU_data& p = *f.project;
    std::vector<Section> sections;
    const std::pair<const char*, int> files[] = {
        {"sawn_timber.p04", 1},    {"glulam.p04", 1},         {"lvl.p04", 1},
        {"I-joists.i04", 0},       {"ribbedslabs.r04", 2},    {"boxedslabs.b04", 3},
        {"semiboxedslabs.sb4", 6}, {"glued_I_profiles.gi4", 4}, {"glued_box_profiles.gb4", 5},
    };
    for (const auto& [file, family] : files)
        for (const Section& s : ShippedRows(f, file, family))
            sections.push_back(s);
    sections.push_back({"two plies of 45 with a gap of 10", 1, "P;2;1;90;200;10;0;0;0;0;0;0;0"});
    sections.push_back({"flat plank 200 x 40", 1, "R;1;1;200;40;0;0;0;0;0;0;0;0"});
    sections.push_back({"three I-joists", 0, "J3;3;1;141;240;47;10;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0"});
    Section doubleTapered{"tapered 90 x (500-900)", 1, "90x135;1;1;90;135;0;0;0;0;0;0;0;0", true};
    const double doubleValues[5] = {0.0, 90.0, 500.0, 900.0, 1200.0};
    std::copy(doubleValues, doubleValues + 5, doubleTapered.taper);
    sections.push_back(doubleTapered);
    Section singleTapered{"tapered 66 x (300-1200-1600)", 1, "66x135;1;1;66;135;0;0;0;0;0;0;0;0", true};
    const double singleValues[5] = {1.0, 66.0, 300.0, 1200.0, 1600.0};
    std::copy(singleValues, singleValues + 5, singleTapered.taper);
    sections.push_back(singleTapered);
    sections.push_back({"ribbed slab of one rib", 2,
                        "S;1;1;0;1;1;0;0;0;0;0;600;225;200;25;0;45;45;45;50;0;300;300;0;0;0;100;150;0;0;0"});
    sections.push_back({"semi-boxed slab of five ribs", 6,
                        "S;3;1;0;5;3;0;0;0;0;0;2400;250;200;25;25;45;45;45;0;0;300;300;2400;0;0;100;150;0;0;0"});

    struct Size {
        const char* where;
        int width, height;
        bool slabs = true;
    };
    // A slab's picture under the list is never lower than eight lines of
    // text (120 pixels in a font 15 high): the lowest picture under the
    // list is drawn for the other families only.
    const Size sizes[] = {
        {"printout bitmap", 149, 199},
        {"printout bitmap of a slab", 599, 199},
        {"design page, beside the list", 160, 178},
        {"design page, under the list", 322, 88, false},
        {"design page, a slab under the list", 322, 120},
        {"design page of a window of 1600 x 1000, under the list", 408, 200},
        {"design page of a window of 1000 x 700, a slab under the list", 408, 120},
        {"design page of a window of 1000 x 700, beside the list", 203, 186},
        {"section library window", 220, 220},
        {"slab and glued library windows", 200, 160},
        {"large", 640, 480},
    };
    struct Font {
        double characterWidth, height;
    };
    for (const Section& s : sections) {
        SCOPED_TRACE(s.what);
        p.sectionFamily = s.family;
        p.SetStructureTypeCode(s.tapered ? 6 : 1);
        std::copy(s.taper, s.taper + 5, p.taperedValues.begin() + 1);
        SectionLibrary& lib = *sectionfamily::Library(p, s.family);
        lib.Clear();
        ASSERT_GE(lib.AddRowFromText(s.row), 0) << s.row;
        lib.activeRow = 0;
        for (const Size& size : sizes)
            for (const Font& font : {Font{6.0, 12.0}, Font{8.0, 16.0}}) {
                if (!size.slabs && (s.family == 2 || s.family == 3 || s.family == 6))
                    continue;
                SCOPED_TRACE(testing::Message() << size.where << " " << size.width << " x " << size.height
                                                << ", characters " << font.characterWidth << " x " << font.height);
                RecordingCanvas canvas;
                canvas.characterWidth = font.characterWidth;
                CanvasFont f = canvas.Font();
                f.height = font.height;
                canvas.SetFont(f);
                DrawSectionPicture(&canvas, &p, size.width, size.height, 1);
                const std::vector<std::string> labels = Texts(canvas);
                ASSERT_GE(labels.size(), 2u) << "a section picture with its dimension chains has labels";
                struct Label {
                    std::string text;
                    double left, top, right, bottom;
                };
                std::vector<Label> boxes;
                for (const Record* r : OfKind(canvas, Kind::Text)) {
                    canvas.SetFont(r->font);
                    const CanvasPoint extent = canvas.TextExtent(r->text);
                    const CanvasPoint at = r->points[0];
                    EXPECT_TRUE(at.x >= 0.0 && at.y >= 0.0 && at.x + extent.x <= size.width - 1 &&
                                at.y + extent.y <= size.height - 1)
                        << "\"" << r->text << "\" at x " << at.x << ".." << at.x + extent.x << ", y " << at.y
                        << ".." << at.y + extent.y;
                    boxes.push_back({r->text, at.x, at.y, at.x + extent.x, at.y + extent.y});
                }
                // Apart: a pixel at least between any two of them.
                for (std::size_t i = 0; i < boxes.size(); ++i)
                    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                        const Label& a = boxes[i];
                        const Label& b = boxes[j];
                        EXPECT_TRUE(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top)
                            << "\"" << a.text << "\" at x " << a.left << ".." << a.right << ", y " << a.top << ".."
                            << a.bottom << " meets \"" << b.text << "\" at x " << b.left << ".." << b.right
                            << ", y " << b.top << ".." << b.bottom;
                    }
            }
    }
}

} // namespace
