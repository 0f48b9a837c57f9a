// The frame-model texts written from the project.
#include "analysistest.h"

#include "FEM_kaikki.h"
#include "LoadSplitting.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace analysistest;

namespace {

// Rows of one group of a model text.
std::vector<std::string> Group(const std::vector<std::string>& text, int group)
{
    // Any line that starts like a group header ends the group before it, and only an exact match
    // opens the wanted one. A group that is not in the text gives an empty list, the same as a
    // group without rows.
    const std::string header = "[ ==== " + std::to_string(group) + " ==== ]";
    std::vector<std::string> rows;
    bool in = false;
    for (const auto& line : text) {
        if (line.rfind("[ ====", 0) == 0) {
            in = line == header;
            continue;
        }
        if (in)
            rows.push_back(line);
    }
    return rows;
}

bool Contains(const std::vector<std::string>& rows, const std::string& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The order matters: the splitting fills the project's working loads, and the model is built from
// those. Both steps add to the same list of notes.
CalculationTexts Build(QELPUU_data& p, const SectionServices& s = C24())
{
    CalculationTexts texts;
    SplitLoadsBySpan(p, s, &texts.notes);
    BuildCalculationModel(p, s, texts);
    return texts;
}

} // namespace

// After the leading 6, the digits of a support code stand for x, y, z, rx, ry and rz, with 1 for
// held. At pitch 0 all supports hold rx, at 30 degrees only the first does, and at 90 degrees the
// member stands along y, so ry is held instead.
TEST(ModelText, SupportCodesByPitchAndOrdinal)
{
    struct Case {
        double pitch;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {0.0, {"1;1;6111100;0;0.0;0;0;0;0", "2;21;6111100;0;0.0;0;0;0;0", "3;41;6111100;0;0.0;0;0;0;0"}},
        {30.0, {"1;1;6111100;0;0.0;0;0;0;0", "2;21;6111000;0;0.0;0;0;0;0", "3;41;6111000;0;0.0;0;0;0;0"}},
        {90.0, {"1;1;6111010;0;0.0;0;0;0;0", "2;21;6111010;0;0.0;0;0;0;0", "3;41;6111010;0;0.0;0;0;0;0"}},
    };
    // The default division gives 40 elements of 150 mm, which puts the supports at nodes 1, 21 and
    // 41.
    for (const auto& c : cases) {
        auto p = NewProject();
        SetMember(*p, 6000.0, {{0.0, FixityPinned}, {3000.0, FixityPinned}, {6000.0, FixityPinned}}, c.pitch);
        const auto texts = Build(*p);
        EXPECT_EQ(Group(texts.model, 301), c.rows) << c.pitch;
    }
}

// Node coordinates follow the slope: 6000 cos 30 = 5196.152 and 6000 sin 30 = 3000. The section
// row holds ready products, for example E A = 11000 x 45 x 200 = 99000000 and E Iy = 11000 x 45 x
// 200^3 / 12 = 330000000000.
TEST(ModelText, NodesElementsMaterialsAndSections)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}}, 30.0);
    const auto texts = Build(*p);
    const auto nodes = Group(texts.model, 101);
    ASSERT_EQ(nodes.size(), 41u);
    EXPECT_EQ(nodes[0], "1;0.000;0.000;0");
    EXPECT_EQ(nodes[40], "41;5196.152;3000.000;0");
    const auto elements = Group(texts.model, 201);
    ASSERT_EQ(elements.size(), 40u);
    EXPECT_EQ(elements[0], "1;1;2;1;1;6111111;6111111;0;0;0");
    EXPECT_EQ(Group(texts.model, 501),
              (std::vector<std::string>{"1;1;1.0;1.0;1;1;1;1;1;1;1;1", "1;2;10000;10000;1;1;1;1;1;1;1;1"}));
    // E*Iy, E*Iz, G*It, E*A, roll, G*As twice of C24 45 x 200.
    EXPECT_EQ(Group(texts.model, 601),
              std::vector<std::string>{"2;1;330000000000.0;16706250000.0;3533645250.0;99000000.0;0.0;5175000.0;"
                                       "5175000.0;0;0;0"});
    // Group 701 holds couplings, which come with elastic supports, so rigid supports leave it
    // empty. The clip text stays empty as well, because the project has no additional parts.
    EXPECT_TRUE(Group(texts.model, 701).empty());
    EXPECT_EQ(texts.model.back(), "[ ==== 999 ==== ]");
    EXPECT_TRUE(texts.clips.empty());
}

TEST(ModelText, HingeReleasesTheElementEndingThere)
{
    auto p = NewProject();
    // The ends are clamped because a hinge between two pinned ends would turn the member into a
    // mechanism.
    SetMember(*p, 6000.0, {{0.0, FixityClamped}, {6000.0, FixityClamped}});
    const char* t[] = {" "};
    // A lateral support row whose first integer is 2 is a hinge, placed at the first real. 2000 is
    // not on the 150 mm grid, so it gets a node of its own.
    const int ints[] = {2, 0};
    const double reals[] = {2000.0, 0, 0, 0, 0};
    p->lateralSupports.AddRow(t, reals, ints);
    const auto elements = Group(Build(*p).model, 201);
    // Node 14 stands at 1950, node 15 at 2000.
    EXPECT_EQ(elements[13], "14;14;15;1;1;6111111;6111110;0;0;0");
    // The element after the hinge keeps all its connections. Releasing both sides would leave the
    // rotation of the node with no stiffness at all.
    EXPECT_EQ(elements[14], "15;15;16;1;1;6111111;6111111;0;0;0");
}

// A load over the full length becomes one row per element. The value is the area load times the
// spacing, 2.0 x 600 = 1200 per unit length, and the last two fields are positions measured from
// the element's own start.
TEST(ModelText, AreaLoadTimesSpacingOnEveryElement)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
    p->geometry.spacing = 600.0;
    p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
    p->projectLoads.AddLoad("a", 0, LoadArea, 2, 1, 0, 2.0, 2.0, 0.0, 6000.0);
    UnitCombination(*p);
    const auto loads = Group(Build(*p).model, 401);
    ASSERT_EQ(loads.size(), 40u);
    EXPECT_EQ(loads[0], "1;1;2;3;1;2;1200.00000;1200.00000;0.000;150.000");
    EXPECT_EQ(loads[39], "40;1;2;3;40;2;1200.00000;1200.00000;0.000;150.000");
}

TEST(ModelText, TrapezoidIsCutPerElementWithInterpolatedValues)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
    // Two result points give nodes at 0, 3000 and 6000, and the ends of the line load add 1000 and
    // 4000. The load therefore covers elements 2 and 3 in full.
    p->requestedResultPoints = 2;
    p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
    p->projectLoads.AddLoad("t", 0, LoadLine, 2, 1, 0, -1.0, -4.0, 1000.0, 4000.0);
    UnitCombination(*p);
    // Nodes 0, 1000, 3000, 4000, 6000.
    const auto loads = Group(Build(*p).model, 401);
    // The value at the cut is interpolated along the load: -1 + (-3) x 2000 / 3000 = -3 at 3000.
    // Both rows must carry it, or the load would jump at the node.
    EXPECT_EQ(loads, (std::vector<std::string>{"1;1;2;3;2;2;-1.00000;-3.00000;0.000;2000.000",
                                               "2;1;2;3;3;2;-3.00000;-4.00000;0.000;1000.000"}));
}

TEST(ModelText, PointLoadsAtNodesAndBetweenThem)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}}, 30.0);
    p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
    // Direction -2 is the member's own y axis. At 30 degrees, 1000 N along it becomes 1000 cos 30
    // = 866.0 in global y and -1000 sin 30 = -500.0 in global x, so one load writes two rows.
    p->projectLoads.AddLoad("n", 0, LoadPoint, -2, 1, 0, 1000.0, 1000.0, 3000.0, 0.0);
    // Direction 2 is global y and needs no turning. The third field of the row tells a node load
    // (1) from an element load (2).
    p->projectLoads.AddLoad("m", 0, LoadPoint, 2, 1, 0, -500.0, -500.0, 3001.0, 0.0);
    UnitCombination(*p);
    const auto loads = Group(Build(*p).model, 401);
    // Node 21 stands at 3000; 3001 lies on element 21, 1 mm from its start.
    EXPECT_EQ(loads, (std::vector<std::string>{"1;1;1;1;21;2;866.0;0;0;0", "2;1;1;1;21;1;-500.0;0;0;0",
                                               "3;1;2;1;21;2;-500.0;0;1.000;0"}));
}

// An elastic support is modelled as a link element down to an extra foot node, with the support
// itself moved to the foot. The foot takes the number of its member node plus 1000 and lies one
// member length, 6000 mm, below it.
TEST(ModelText, ElasticSupportGetsAFootNodeLinkAndCoupling)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityElasticY, 1000.0}});
    const auto texts = Build(*p);
    const auto nodes = Group(texts.model, 101);
    EXPECT_EQ(nodes.back(), "1041;6000.000;-6000.000;0");
    // The link carries the spring: its own material whose E factor makes
    // E A / L of the link (C24 45 x 200: E A = 99000000 N) the spring constant.
    EXPECT_EQ(Group(texts.model, 201).back(), "1041;41;1041;3;1;6111110;6111111;0;0;0");
    EXPECT_EQ(Group(texts.model, 501).back(),
              "1;3;" + num::roundTrip(1000.0 * 6000.0 / 99000000.0) + ";10000;1;1;1;1;1;1;1;1");
    // The second support sits at foot node 1041 and not at node 41; holding node 41 directly would
    // bypass the spring.
    EXPECT_EQ(Group(texts.model, 301), (std::vector<std::string>{"1;1;6111100;0;0.0;0;0;0;0",
                                                                 "2;1041;6111000;0;0.0;0;0;0;0"}));
    // The coupling ties the foot node to the member node in z, the third digit after the 6.
    EXPECT_EQ(Group(texts.model, 701), std::vector<std::string>{"1;1041;41;6001000"});
}

TEST(ModelText, LateralSupportAtAPositionWithoutSupportHoldsZ)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
    const char* t[] = {" "};
    const int ints[] = {1, LateralBothEdgesAtSupport};
    const int other[] = {1, LateralUpperEdge};
    const double at[] = {3000.0, 0, 0, 0, 0};
    const double elsewhere[] = {1500.0, 0, 0, 0, 0};
    // No support stands at 3000, so this row adds a support line of its own at node 21, holding z
    // and rx but leaving x and y free. The upper edge support at 1500 adds nothing to group 301,
    // hence three rows.
    p->lateralSupports.AddRow(t, at, ints);
    p->lateralSupports.AddRow(t, elsewhere, other);
    const auto rows = Group(Build(*p).model, 301);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], "3;21;6001100;0;0;0;0;0;0");
}

// With 1201 member nodes an offset of 1000 could hit a number in use: a foot for node 101 would
// become 1101. The offset grows to 2000 here, so the foot of node 1201 is 3201.
TEST(ModelText, ManyNodesNeverShareANumberWithAFootNode)
{
    auto p = NewProject();
    SetMember(*p, 60000.0, {{0.0, FixityPinned}, {60000.0, FixityElasticY, 1000.0}});
    p->requestedResultPoints = 1200;
    const auto texts = Build(*p);
    const auto nodes = Group(texts.model, 101);
    // 1200 elements give 1201 nodes, and the foot node makes 1202.
    ASSERT_EQ(nodes.size(), 1202u);
    EXPECT_EQ(nodes.back(), "3201;60000.000;-60000.000;0");
    EXPECT_EQ(Group(texts.model, 701), std::vector<std::string>{"1;3201;1201;6001000"});
}

namespace {

SectionServices Joists(int plies)
{
    SectionServices s = C24();
    // The number of plies is captured by value, since the function object outlives this call.
    // Callers may pass null for results they do not need, so each pointer is tested before it is
    // written.
    s.CurrentSectionDimensions = [plies](int* f, double* b, double* h, int* n, int, double, int) {
        if (f)
            *f = 0;
        if (b)
            *b = 45.0;
        if (h)
            *h = 200.0;
        if (n)
            *n = plies;
    };
    return s;
}

} // namespace

// In the per-ply model, ply s repeats the 41 nodes with numbers shifted by 41 s. The clip at 1650
// mm is at node 12 and so joins 12 to 53, and with three plies also 53 to 94.
TEST(ModelText, ClipElementsJoinNeighbouringPlies)
{
    for (int plies : {2, 3}) {
        auto p = NewProject();
        SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
        p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
        p->projectLoads.AddLoad("P", 0, LoadPoint, 2, 1, 0, -900.0, -900.0, 3000.0, 0.0);
        // The last argument, 2.0, marks a load that acts on the first ply alone and is not shared
        // out.
        p->projectLoads.AddLoad("P first", 0, LoadPoint, 2, 1, 0, -100.0, -100.0, 3000.0, 0.0, 2.0);
        UnitCombination(*p);
        const char* t[] = {"clip", " ", " "};
        const int ints[] = {1, 0, 0, 0, 0};
        const double reals[] = {1650.0, 1650.0, 0, 0, 4010.0, 0, 0, 0, 0, 0};
        p->additionalParts.AddRow(t, reals, ints);
        const auto texts = Build(*p, Joists(plies));
        const auto elements = Group(texts.clips, 201);
        EXPECT_TRUE(Contains(elements, "2001;12;53;2;1;6111110;6111000;0;0;0")) << plies;
        // Plies are joined pairwise, so two plies have one clip element here and three plies have
        // two. The second must be missing when there is no third ply.
        EXPECT_EQ(Contains(elements, "2002;53;94;2;1;6111110;6111000;0;0;0"), plies == 3);
        const auto nodes = Group(texts.clips, 101);
        // Index 41 is the first node of the second ply, which is drawn 1000 mm above the first.
        EXPECT_EQ(nodes[41], "42;0.000;1000.000;0");
        // Loads continue the model text's numbers; the ply share is divided,
        // the first-ply load stays whole on ply 0 only.
        const auto loads = Group(texts.clips, 401);
        // The shared load gives one row per ply and the first-ply load one more. Numbering starts
        // at 3 because the model text has used 1 and 2; with three plies the share is -900 / 3 =
        // -300.
        ASSERT_EQ(loads.size(), static_cast<std::size_t>(plies + 1));
        EXPECT_EQ(loads[0], "3;1;1;1;21;2;" + num::fixed(-900.0 / plies, 1) + ";0;0;0");
        EXPECT_EQ(loads[1], "4;1;1;1;21;2;-100.0;0;0;0");
        EXPECT_EQ(loads[2], "5;1;1;1;62;2;" + num::fixed(-900.0 / plies, 1) + ";0;0;0");
        // Supports run on through the plies; at pitch 0 all hold rx.
        EXPECT_EQ(Group(texts.clips, 301)[2], "3;42;6111100;0;0.0;0;0;0;0");
    }
}

// Two plies of 600 elements, a foot node for the elastic support and three clips bring the number
// ranges close together, where a fixed offset could give two parts the same number.
TEST(ModelText, LargePerPlyModelKeepsEveryNumberDistinctAndSolves)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {3000.0, FixityPinned}, {6000.0, FixityElasticY, 1000.0}});
    p->requestedResultPoints = 600;
    p->projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
    p->projectLoads.AddLoad("q", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 0.0, 6000.0);
    UnitCombination(*p);
    for (double x : {1000.0, 2000.0, 4500.0}) {
        const char* t[] = {"clip", " ", " "};
        const int ints[] = {1, 0, 0, 0, 0};
        const double reals[] = {x, x, 0, 0, 4010.0, 0, 0, 0, 0, 0};
        p->additionalParts.AddRow(t, reals, ints);
    }
    auto texts = Build(*p, Joists(2));
    ASSERT_FALSE(texts.clips.empty());
    for (int group : {101, 201}) {
        std::vector<std::string> numbers;
        for (const auto& row : Group(texts.clips, group))
            numbers.push_back(row.substr(0, row.find(';')));
        // Sorting the numbers as text is enough here, since equal strings end up next to each
        // other whatever the order.
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << group;
    }
    // Ply elements and links stay clear of the clip numbers 2001 + 10 j + s.
    const auto elements = Group(texts.clips, 201);
    // Three clip positions and one gap between the plies give 2001, 2011 and 2021. A higher count
    // would mean that a ply element or link had landed in the clip range.
    int clips = 0;
    for (const auto& row : elements) {
        const int n = std::stoi(row.substr(0, row.find(';')));
        if (n > 2000 && n < 2100)
            ++clips;
    }
    EXPECT_EQ(clips, 3);
    FrameModels models;
    // Solving goes further than comparing numbers: a wrongly connected node would leave the system
    // without a solution. The first output line is shown if the run fails.
    ASSERT_EQ(RunCalculationModel(*p, models, texts), 0) << (texts.output.empty() ? "" : texts.output[0]);
    EXPECT_EQ(models.Model(3).Status(), 1);
}

// The build step must cope with loads beyond the member. A point load is moved to the end, a line
// load is cut there and one without length is dropped, each with a note in the order of the loads.
TEST(ModelText, WorkingLoadsOutsideTheMemberAreMovedOntoItWithANote)
{
    auto p = NewProject();
    SetMember(*p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
    p->requestedResultPoints = 2;
    // A working set filled directly (not by the splitting).
    KuormaVektori& w = p->workingLoads;
    w.loadCases.Clear();
    w.Clear();
    w.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
    w.AddLoad("P", 0, LoadPoint, 2, 1, 0, -10.0, -10.0, 7000.0, 0.0);
    w.AddLoad("q", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 4500.0, 9000.0);
    w.AddLoad("zero length", 0, LoadLine, 2, 1, 0, -1.0, -1.0, 2000.0, 2000.0);
    CalculationTexts texts;
    BuildCalculationModel(*p, C24(), texts);
    const auto loads = Group(texts.model, 401);
    // Nodes 0, 3000, 6000 (the project load set is empty).
    EXPECT_EQ(loads, (std::vector<std::string>{"1;1;1;1;3;2;-10.0;0;0;0",
                                               "2;1;2;3;2;2;-1.00000;-1.00000;1500.000;3000.000"}));
    ASSERT_EQ(texts.notes.size(), 3u);
    EXPECT_NE(texts.notes[0].find("placed at 6000.0"), std::string::npos) << texts.notes[0];
    EXPECT_NE(texts.notes[1].find("cut to 4500.0 to 6000.0"), std::string::npos) << texts.notes[1];
    EXPECT_NE(texts.notes[2].find("no length"), std::string::npos) << texts.notes[2];
}

// The models load from the cells of their texts what the texts give them,
// to the bit: nodes of a sloped member (coordinates from its cosine and
// sine), trapezoids cut per element (interpolated values of five decimals),
// point loads between nodes, negative values, hinges, lateral supports and
// the per-ply model with its clips. Written without the lines (a search's
// trial), the cells are the same and no line is written, unless the cells
// cannot stand for the text (the link material of an elastic support
// carries its spring to seventeen digits): then the lines are written after
// all.
TEST(ModelText, ModelsLoadFromTheCellsWhatTheTextGivesThemToTheBit)
{
    // cellsFit tells whether the numeric cells can replace the text exactly, and clips whether a
    // per-ply text is expected.
    struct Case {
        const char* what;
        std::function<void(QELPUU_data&)> member;
        SectionServices services;
        bool cellsFit;
        bool clips;
    };
    auto loads = [](QELPUU_data& p) {
        p.projectLoads.AddLoadCase("Live", 2, 0.7, 0.5, 0.3);
        p.projectLoads.AddLoad("t", 0, LoadLine, 2, 1, 0, -1.0, -4.0, 1000.0, 4000.0);
        p.projectLoads.AddLoad("n", 0, LoadPoint, -2, 1, 0, 1000.0, 1000.0, 3000.0, 0.0);
        p.projectLoads.AddLoad("m", 0, LoadPoint, 2, 1, 0, -500.0, -500.0, 3001.0, 0.0);
        p.projectLoads.AddLoad("a", 0, LoadArea, 2, 1, 0, 2.0, 2.0, 0.0, 6000.0);
        UnitCombination(p);
    };
    const Case cases[] = {
        {"sloped member with trapezoid, point and area loads",
         [&](QELPUU_data& p) {
             SetMember(p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}}, 30.0);
             p.geometry.spacing = 600.0;
             loads(p);
         },
         C24(), true, false},
        {"two spans, a hinge and lateral supports",
         [&](QELPUU_data& p) {
             SetMember(p, 6000.0, {{0.0, FixityClamped}, {3500.0, FixityPinned}, {6000.0, FixityClamped}});
             const char* t[] = {" "};
             const int hinge[] = {2, 0};
             const int lateral[] = {1, LateralUpperEdge};
             const double at[] = {2000.0, 0, 0, 0, 0};
             const double elsewhere[] = {4500.0, 0, 0, 0, 0};
             p.lateralSupports.AddRow(t, at, hinge);
             p.lateralSupports.AddRow(t, elsewhere, lateral);
             loads(p);
         },
         C24(), true, false},
        {"per-ply model with clips",
         [&](QELPUU_data& p) {
             SetMember(p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityPinned}});
             loads(p);
             for (double x : {1000.0, 2000.0, 4500.0}) {
                 const char* t[] = {"clip", " ", " "};
                 const int ints[] = {1, 0, 0, 0, 0};
                 const double reals[] = {x, x, 0, 0, 4010.0, 0, 0, 0, 0, 0};
                 p.additionalParts.AddRow(t, reals, ints);
             }
         },
         Joists(2), true, true},
        {"elastic support",
         [&](QELPUU_data& p) {
             SetMember(p, 6000.0, {{0.0, FixityPinned}, {6000.0, FixityElasticY, 1000.0}});
             loads(p);
         },
         C24(), false, false},
    };
    for (const Case& c : cases) {
        auto p = NewProject();
        c.member(*p);
        const CalculationTexts texts = Build(*p, c.services);
        ASSERT_FALSE(texts.model.empty()) << c.what;
        // The cells count the lines of their text, so an empty clip text must go with a count of
        // 0.
        EXPECT_EQ(texts.modelCells.lines, static_cast<int>(texts.model.size())) << c.what;
        EXPECT_EQ(texts.clipCells.lines, static_cast<int>(texts.clips.size())) << c.what;
        EXPECT_EQ(!texts.clips.empty(), c.clips) << c.what;
        EXPECT_EQ(CellsFit(texts.modelCells), c.cellsFit) << c.what;

        const std::pair<const std::vector<std::string>*, const ModelCells*> both[] = {
            {&texts.model, &texts.modelCells}, {&texts.clips, &texts.clipCells}};
        for (const auto& [lines, cells] : both) {
            if (lines->empty())
                continue;
            FEM_kaikki fromText, fromCells;
            fromText.LoadText("", lines, 1);
            // Loading from cells must refuse when they do not fit the text. There is then nothing
            // to compare, and the loop moves on.
            ASSERT_EQ(LoadCells(fromCells, *cells), c.cellsFit) << c.what;
            if (!c.cellsFit)
                continue;
            // Two empty tables would compare as equal, so the load table is first shown to have
            // rows.
            EXPECT_GT(fromCells.loads.rowCount, 0) << c.what;
            const std::pair<const Qelvektori*, const Qelvektori*> tables[] = {
                {&fromText.nodes, &fromCells.nodes},         {&fromText.members, &fromCells.members},
                {&fromText.supports, &fromCells.supports},   {&fromText.loads, &fromCells.loads},
                {&fromText.materials, &fromCells.materials}, {&fromText.couplings, &fromCells.couplings}};
            for (const auto& [a, b] : tables)
                EXPECT_TRUE(fem::SameNumberCells(*a, *b)) << c.what << ": a table of " << a->rowCount << " rows";
        }

        // Without the lines.
        CalculationTexts lean;
        lean.linesWanted = false;
        // The splitting runs a second time on the same project. It has to set the working loads
        // afresh, or the notes and cells would differ from the first build.
        SplitLoadsBySpan(*p, c.services, &lean.notes);
        BuildCalculationModel(*p, c.services, lean);
        EXPECT_EQ(lean.notes, texts.notes) << c.what;
        if (c.cellsFit) {
            EXPECT_TRUE(lean.model.empty()) << c.what;
            EXPECT_TRUE(lean.clips.empty()) << c.what;
        } else {
            EXPECT_EQ(lean.model, texts.model) << c.what;
        }
        // The line count is kept even when no lines are written, so numbering and sizes do not
        // depend on the text being there.
        EXPECT_EQ(lean.modelCells.lines, texts.modelCells.lines) << c.what;
        ASSERT_EQ(lean.modelCells.fields.size(), texts.modelCells.fields.size()) << c.what;
        // The bytes are compared because == would take 0.0 and -0.0 for the same value. The size
        // check above keeps the index within both lists.
        for (std::size_t i = 0; i < lean.modelCells.fields.size(); ++i)
            EXPECT_EQ(std::memcmp(&lean.modelCells.fields[i].value, &texts.modelCells.fields[i].value, sizeof(double)),
                      0)
                << c.what << " field " << i;
    }
}
