// The member figures and the section picture drawn from real projects on the
// shipped data folder, rendered offscreen and kept as PNG files in the build
// folder (figures/*.png) for a person to look at. The test holds what can be
// told without pixels: every figure draws on its picture, every text it
// writes comes from the vocabulary (no "NO TEXT"), and the captions show.
#include "MallinLuonti.h"
#include "MemberFigure.h"
#include "SectionPicture.h"
#include "QtCanvas.h"
#include "qtapp.h"

#include "QELPUU_data.h"
#include "Qellukuvektori.h"
#include "RecordingCanvas.h"
#include "SectionLibrary.h"
#include "textfile.h"

#include "figurefixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <string>

namespace {

using namespace platform;
using figuretest::FigureProject;

const QString kFolder = QString(VELTRANO_FIGURES_DIR);

struct Picture {
    QImage image;
    std::vector<std::string> texts;
};

// Draws the figure onto a picture and, once more, onto a recording canvas of
// the same size to read back its texts.
template <typename Draw>
Picture Render(const char* name, int width, int height, Draw draw)
{
    qtApp();
    Picture picture;
    picture.image = RenderPicture(width, height, [&](Canvas& canvas) {
        CanvasFont font = canvas.Font();
        font.height = 13.0;
        canvas.SetFont(font);
        draw(canvas);
    });
    QDir().mkpath(kFolder);
    EXPECT_TRUE(picture.image.save(kFolder + "/" + name + ".png")) << name;
    RecordingCanvas recording;
    draw(recording);
    for (const auto& r : recording.records)
        if (r.kind == RecordingCanvas::Kind::Text)
            picture.texts.push_back(r.text);
    // Something besides the white background.
    int inked = 0;
    for (int y = 0; y < picture.image.height(); ++y)
        for (int x = 0; x < picture.image.width(); ++x)
            if (picture.image.pixel(x, y) != qRgb(255, 255, 255))
                ++inked;
    EXPECT_GT(inked, 200) << name << " is blank";
    for (const auto& t : picture.texts)
        EXPECT_EQ(t.find("NO TEXT"), std::string::npos) << name << ": " << t;
    return picture;
}

Picture MemberFigure(const char* name, QELPUU_data& p, int width = 960, int height = 420, double zoom = 1.0,
                     int centreX = 0, int centreY = 0)
{
    return Render(name, width, height, [&](Canvas& canvas) {
        FigureView view;
        view.width = width;
        view.height = height;
        view.zoom = zoom;
        view.centreX = centreX;
        view.centreY = centreY;
        DrawGeometryFigure(&canvas, &p, view);
    });
}

Picture SectionFigure(const char* name, QELPUU_data& p, int size = 420)
{
    return Render(name, size, size, [&](Canvas& canvas) { DrawSectionPicture(&canvas, &p, size, size); });
}

bool Holds(const Picture& picture, const std::string& text)
{
    for (const auto& t : picture.texts)
        if (t.find(text) != std::string::npos)
            return true;
    return false;
}

// A member made by the model generator as the program makes a new one.
void Generate(QELPUU_data& p, int type, const std::vector<std::pair<int, double>>& parameters, int roofVariant = 1)
{
    MallinLuonti generator(&p);
    p.structureType = type;
    p.roofVariant = roofVariant;
    generator.ApplyParameters(type);
    Qellukuparivektori list(20, 20);
    for (const auto& [code, value] : parameters)
        list.Add(code, value);
    generator.ApplyParameterList(type, &list);
    ASSERT_EQ(generator.BuildGeometry(type), MallinLuonti::Done);
    ASSERT_EQ(generator.GenerateLoads(type, 1, 1), MallinLuonti::Done);
    p.selfWeightAsDeadLoad = 1;
}

TEST(MemberFigures, ExamplesAreDrawnWithTheirCaptions)
{
    for (const char* example : {"floor-beam", "roof-beam", "column"}) {
        FigureProject f;
        QELPUU_data& p = *f.project;
        std::string message;
        ASSERT_GE(p.LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/" + example + ".s01", &message), 0) << message;
        const Picture member = MemberFigure(example, p);
        EXPECT_TRUE(Holds(member, "(0,0)")) << example;
        if (p.selfWeightAsDeadLoad == 1) {
            EXPECT_TRUE(Holds(member, p.vocabulary.GetText(1221, 1))) << example;
        }
        SectionFigure((std::string(example) + "-section").c_str(), p);
    }
}

TEST(MemberFigures, HolesNotchesHingesAndPartsOnAFloorBeam)
{
    FigureProject f;
    QELPUU_data& p = *f.project;
    std::string message;
    ASSERT_GE(p.LoadInputFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", &message), 0) << message;
    f.Hole(1200.0, 0, 80.0, 80.0, 0.0, "H1");
    f.Hole(2600.0, 1, 200.0, 60.0, 20.0, "H2");
    f.Notch(1, 0.0, 60.0, 300.0);
    f.Notch(11, 4200.0, 50.0, 250.0);
    f.Notch(2, 3800.0, 40.0, 0.0);  // a level seat cut on a level member: a step 40 long
    f.Lateral(2, 3400.0, 0, "J1");
    f.Lateral(1, 1800.0, LateralUpperEdge);
    f.Lateral(1, 3000.0, LateralBothEdges);
    f.UserPoint(700.0, "P1");
    f.Part(1900.0, 2300.0, "clip");
    const Picture member = MemberFigure("floor-beam-holes-notches", p);
    // The structure page's zoom view around the first hole, and the detail
    // view of the support at 3000 next to a hole at 3002.
    const Picture zoomed = MemberFigure("floor-beam-zoom10", p, 480, 420, 10.0, 1200, 100);
    EXPECT_FALSE(Holds(zoomed, "(0,0)"));
    f.Member(4200.0, 0.0, {{0.0, FixityPinned}, {3000.0, FixityFreeAlongAxis}, {4200.0, FixityFreeAlongAxis}});
    f.Hole(3002.0, 0, 1.0, 1.0, 0.0, "H3");
    MemberFigure("floor-beam-detail1000", p, 480, 420, 1000.0, 3001, 0);
    EXPECT_TRUE(Holds(member, "H1"));
    EXPECT_TRUE(Holds(member, "J1"));
    EXPECT_TRUE(Holds(member, "P1"));
}

TEST(MemberFigures, PitchedRoofBeamAndTwoPlySectionFromTheGenerator)
{
    FigureProject f;
    QELPUU_data& p = *f.project;
    // Roof beam: one span of 6000 mm at 30 degrees (generator codes 101
    // span count, 111 first span, 151 pitch).
    Generate(p, 2, {{101, 1}, {111, 6000}, {151, 30}});
    ASSERT_DOUBLE_EQ(p.geometry.pitchAngle, 30.0);
    const int material = p.MaterialIndexByName("C24", 1);
    ASSERT_GE(material, 1);
    p.materials.materialRow = material;
    std::string library;
    p.LibraryFileName(library, p.designCodeVersion, material);
    ASSERT_FALSE(library.empty());
    p.profiles.ReadFile(DataFolderLibraryPath(p.DataFolder(), library), 1);
    p.profiles.activeRow = p.profiles.FindByName("2x45x195");
    ASSERT_GE(p.profiles.activeRow, 0);
    // A gap of 10 mm between the plies, blocks as high as the gap.
    p.profiles.SetRow(p.profiles.activeRow, nullptr, std::vector<double>{90.0, 195.0, 10.0, 0.0}, nullptr);
    f.Hole(3000.0);
    f.Lateral(2, 4000.0, 0, "J1");
    const Picture member = MemberFigure("roof-beam-30deg", p);
    EXPECT_TRUE(Holds(member, p.vocabulary.GetText(1221, 1)));
    EXPECT_TRUE(Holds(member, "2598")) << "the hole's horizontal dimension";
    // The same figure as an SVG picture, where the Windows program wrote a metafile.
    const std::string svg = (kFolder + "/roof-beam-30deg.svg").toStdString();
    ASSERT_EQ(WriteSvgPicture(svg, 960, 420,
                              [&](Canvas& canvas) {
                                  FigureView view;
                                  view.width = 960;
                                  view.height = 420;
                                  DrawGeometryFigure(&canvas, &p, view);
                              }),
              0);
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(svg, lines), 0);
    bool labelled = false;
    for (const auto& line : lines)
        labelled |= line.find("2598") != std::string::npos;
    EXPECT_TRUE(labelled) << "the hole's dimension in the SVG";
    const Picture section = SectionFigure("two-ply-section", p);
    EXPECT_TRUE(Holds(section, "195"));
    EXPECT_TRUE(Holds(section, "10"));
}

TEST(MemberFigures, TaperedRoofBeams)
{
    // Roof variant 3: the tapered member, level and pitched 15 degrees.
    for (double pitch : {0.0, 15.0}) {
        FigureProject f;
        QELPUU_data& p = *f.project;
        Generate(p, 2, {{101, 1}, {111, 8000}, {151, pitch}}, 3);
        ASSERT_EQ(p.StructureTypeCode(), 6);
        const Picture member = MemberFigure(pitch == 0.0 ? "tapered-level" : "tapered-15deg", p);
        EXPECT_TRUE(Holds(member, p.vocabulary.GetText(1221, 1)));
    }
}

TEST(MemberFigures, IJoistAndSlabSections)
{
    FigureProject f;
    QELPUU_data& p = *f.project;
    for (auto [family, name] : {std::pair{0, "i-joist"}, std::pair{2, "ribbed-slab"}, std::pair{3, "boxed-slab"},
                                std::pair{6, "semi-boxed-slab"}, std::pair{4, "glued-i"}, std::pair{5, "glued-box"}}) {
        p.sectionFamily = family;
        SectionLibrary* lib = family == 0 ? static_cast<SectionLibrary*>(&p.joists)
                              : family == 2 ? static_cast<SectionLibrary*>(&p.ribbedSlabs)
                              : family == 3 ? static_cast<SectionLibrary*>(&p.boxedSlabs)
                              : family == 6 ? static_cast<SectionLibrary*>(&p.semiBoxedSlabs)
                              : family == 4 ? static_cast<SectionLibrary*>(&p.gluedI)
                                            : static_cast<SectionLibrary*>(&p.gluedBox);
        ASSERT_GT(lib->rowCount, 0) << name;
        lib->activeRow = lib->rowCount / 2;
        SectionFigure(name, p);
        MemberFigure((std::string(name) + "-member").c_str(), p);
    }
}

} // namespace
