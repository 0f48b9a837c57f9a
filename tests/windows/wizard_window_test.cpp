// The quick-structure wizard through its controller, on copies of the
// shipped data folder: pages, checks, stored rows, and the solver exchange
// with a scripted clipboard and a recording launcher.
#include "DocumentOpener.h"
#include "Headless.h"
#include "KuormaVektori.h"
#include "MallinLuonti.h"
#include "QELPUU_data.h"
#include "Qelkryptaus.h"
#include "RakenneVektori.h"
#include "TPikarakenneFRM.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Wizard : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QELPUU_data> p;
    platform::ScriptedDialogs dialogs;
    platform::MemoryClipboard clipboard;
    platform::RecordingLauncher launcher;
    platform::Services services;
    int result = -1;

    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
        services.dialogs = &dialogs;
        services.clipboard = &clipboard;
        services.launcher = &launcher;
        services.makeTimer = [] { return std::unique_ptr<platform::Timer>(new platform::ManualTimer); };
    }
    std::unique_ptr<TPikarakenneFRM> Open(int kind, int loadSet = 1)
    {
        auto w = std::make_unique<TPikarakenneFRM>(nullptr, *p, kind, result, loadSet, &services);
        w->FormShow();
        return w;
    }
    // Floor or roof geometry: spans, overhangs 0, widths.
    static void Beam(TPikarakenneFRM& w, const std::vector<std::string>& spans, const std::string& width)
    {
        const int n = static_cast<int>(spans.size());
        w.SupportsChange(n - 1);
        w.L[0].text = "0";
        for (int i = 0; i < n; ++i)
            w.L[static_cast<std::size_t>(i + 1)].text = spans[static_cast<std::size_t>(i)];
        w.L[static_cast<std::size_t>(n + 1)].text = "0";
        for (int j = 0; j <= n; ++j)
            w.S[static_cast<std::size_t>(j)].text = width;
    }
    int Row(const TPikarakenneFRM& w, int group, int row) const
    {
        const std::string key = p->vocabulary.GetText(group, row);
        for (std::size_t r = 0; r < w.table.size(); ++r)
            if (w.table[r].key == key)
                return static_cast<int>(r);
        ADD_FAILURE() << "no row " << group << "/" << row;
        return 0;
    }
    std::string LastMessage() const { return dialogs.messages.empty() ? "" : dialogs.messages.back().text; }
    double Real(int code, int set, int k) const
    {
        return p->modelFile.paramReals.GetReal(WizardVektori::ParameterRow(code, set), k);
    }
    void SetInt(int code, int set, int k, int value)
    {
        std::vector<int> row(20);
        for (int i = 0; i < 20; ++i)
            row[static_cast<std::size_t>(i)] = i == k ? value : Int(code, set, i);
        p->modelFile.paramInts.SetRow(WizardVektori::ParameterRow(code, set), nullptr, nullptr, row);
    }
    int Int(int code, int set, int k) const
    {
        return p->modelFile.paramInts.GetInt(WizardVektori::ParameterRow(code, set), k);
    }
};

// ------------------------------------------------------------ end to end

TEST_F(Wizard, FloorBeamOfThreeSpansBuildsItsSupports)
{
    auto w = Open(1);
    EXPECT_EQ(w->caption, "Quick structure");
    EXPECT_EQ(w->pageCaption, "Floor beam");
    Beam(*w, {"4000", "4500", "4000"}, "100");
    EXPECT_EQ(w->L[4].label, "C2:");
    ASSERT_TRUE(w->OKbuttonClick()) << LastMessage();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Int(1, 1, 0), 3);
    EXPECT_EQ(Real(1, 1, 0), 0.0);
    EXPECT_EQ(Real(1, 1, 1), 4000.0);
    EXPECT_EQ(Real(1, 1, 2), 4500.0);
    EXPECT_EQ(Real(1, 1, 3), 4000.0);
    EXPECT_EQ(Real(1, 1, 10), 0.0);
    for (int k = 11; k <= 14; ++k)
        EXPECT_EQ(Real(1, 1, k), 100.0) << k;
    // The shipped rows of the property table went through as they were:
    // spacing 600, rectangle (family 1).
    EXPECT_EQ(Real(1, 2, 0), 600.0);
    EXPECT_EQ(Int(1, 2, 2), 1);

    MallinLuonti generator(p.get());
    ASSERT_EQ(generator.BuildGeometry(1), MallinLuonti::Done);
    std::vector<double> x;
    for (int r = 0; r < p->geometry.rowCount; ++r)
        if (p->geometry.GetInt(r, 0) == RakenneVektori::Support)
            x.push_back(p->geometry.GetReal(r, 0));
    // 0, 4000, 4000 + 4500 = 8500, 8500 + 4000 = 12500
    EXPECT_EQ(x, (std::vector<double>{0.0, 4000.0, 8500.0, 12500.0}));
}

// ------------------------------------------------------------ field checks

TEST_F(Wizard, SpanAndWidthBounds)
{
    const struct {
        const char* span;
        const char* width;
        double p103;  // 0: not set
        const char* message;  // "" passes
    } cases[] = {
        {"99", "100", 0, "L1: 99 is below the smallest allowed value, 100."},
        {"100", "20", 0, ""},
        {"100000", "100", 0, ""},
        {"100000.5", "100", 0, "L1: 100000.5 is above the largest allowed value, 100000."},
        {"", "100", 0, "L1: a number is needed; allowed are numbers from 100 to 100000."},
        {"4000", "350", 300, "S1: 350 is above the largest allowed value, 300."},
        {"4000", "300", 300, ""},
        {"4000,5", "100", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.span) + " / " + c.width);
        if (c.p103 > 0)
            p->settings.SetOrAdd(103, c.p103);
        auto w = Open(1);
        Beam(*w, {c.span}, c.width);
        dialogs.messages.clear();
        result = -1;
        const bool closed = w->OKbuttonClick();
        EXPECT_EQ(closed, *c.message == '\0');
        EXPECT_EQ(LastMessage(), c.message);
        if (!closed) {
            EXPECT_EQ(result, -1);  // nothing stored, no result
            EXPECT_EQ(dialogs.messages.back().caption, "Notice");
        }
    }
}

// The spans and overhangs make one member, which an input file holds (up to
// 10000000 mm; along the slope of a roof beam): the longest the window
// makes, five spans and two overhangs of 100000 mm at the steepest pitch,
// among them. The model generator builds the member the window took, its
// length along the slope the sum / cos(pitch) to 0.01 mm.
TEST_F(Wizard, TheSpansAndOverhangsMakeAMemberTheFileHolds)
{
    const std::vector<std::string> five(5, "100000");
    const struct {
        int kind;
        const char* pitch;
        std::vector<std::string> spans;
        const char* overhang;  // at the end
        double length;         // the member built [mm]
    } cases[] = {
        {1, "", {"60000", "40000"}, "0", 100000.0},
        {1, "", {"60000", "40000"}, "0.5", 100000.5},
        {1, "", {"100000"}, "500", 100500.0},
        {1, "", five, "100000", 600000.0},
        // 90000 / cos 30 degrees = 103923.0485 mm.
        {2, "30", {"90000"}, "0", 103923.05},
        // 600000 / cos 85 degrees = 6884227.9474 mm.
        {2, "85", five, "100000", 6884227.95},
        // 88000 / cos 85 degrees = 1009686.7656 mm.
        {2, "85", {"88000"}, "0", 1009686.77},
        {2, "0", {"90000"}, "0", 90000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spans.front() + " + " + c.overhang + " / " + c.pitch);
        auto w = Open(c.kind);
        Beam(*w, c.spans, "100");
        w->L[c.spans.size() + 1].text = c.overhang;
        if (c.kind == 2)
            w->table[static_cast<std::size_t>(Row(*w, 682, 1))].value = c.pitch;
        dialogs.messages.clear();
        ASSERT_TRUE(w->OKbuttonClick()) << LastMessage();
        MallinLuonti generator(p.get());
        ASSERT_EQ(generator.BuildGeometry(c.kind), MallinLuonti::Done);
        EXPECT_NEAR(p->geometry.spanLength, c.length, 1e-6);
    }
}

TEST_F(Wizard, SecondSupportWidthNamesItsLabel)
{
    p->settings.SetOrAdd(103, 300.0);
    auto w = Open(1);
    Beam(*w, {"4000", "4000"}, "100");
    w->S[1].text = "350";
    EXPECT_FALSE(w->OKbuttonClick());
    EXPECT_EQ(LastMessage(), "S2: 350 is above the largest allowed value, 300.");
    // The stored rows are the shipped ones.
    EXPECT_EQ(Int(1, 1, 0), 1);
    EXPECT_EQ(Real(1, 1, 1), 4800.0);
}

TEST_F(Wizard, ClearSpanRule)
{
    // c = L - w1/2 - w2/2 against P107 = 60 (shipped).
    const struct {
        int kind;
        const char* pitch;
        const char* span;
        const char* width;
        bool passes;
        int variant = 1;  // of a roof beam
    } cases[] = {
        {1, "", "500", "460", false},   // 500 - 230 - 230 = 40
        {1, "", "1000", "200", true},   // 1000 - 100 - 100 = 800
        {1, "", "500", "440", true},    // 500 - 220 - 220 = 60
        // 60 degrees: 1000 / cos 60 = 2000 along the slope; 2000 - 960 = 1040
        {2, "60", "1000", "960", true},
        // flat: 1000 - 960 = 40
        {2, "0", "1000", "960", false},
        // A purlin lies level along the roof whatever its pitch: 1000 - 960 =
        // 40, as the model generator builds it.
        {2, "60", "1000", "960", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.span) + " / " + c.width + " / " + c.pitch + " / " + std::to_string(c.variant));
        p->settings.SetOrAdd(103, 1000.0);
        p->roofVariant = c.variant;
        auto w = Open(c.kind);
        Beam(*w, {c.span, c.span}, c.width);
        if (c.kind == 2)
            w->table[static_cast<std::size_t>(Row(*w, 682, 1))].value = c.pitch;
        dialogs.messages.clear();
        EXPECT_EQ(w->OKbuttonClick(), c.passes);
        if (!c.passes) {
            // Both spans are too short; one message.
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(LastMessage(), p->vocabulary.GetText(422, 8));
        }
    }
}

TEST_F(Wizard, NoWidthSupports)
{
    const std::string none = p->vocabulary.GetText(662, 1);
    const struct {
        int support;       // 1-based, of two spans (three supports)
        const char* left;  // left overhang
        double p381;
        bool passes;
    } cases[] = {
        {1, "0", 0, true}, {1, "1", 0, true}, {1, "2", 0, false}, {2, "0", 0, false}, {2, "0", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.support);
        if (c.p381 > 0)
            p->settings.SetOrAdd(381, c.p381);
        auto w = Open(1);
        Beam(*w, {"3000", "3000"}, "100");
        w->L[0].text = c.left;
        w->S[static_cast<std::size_t>(c.support - 1)].text = "HANGER";  // letter case does not matter
        ASSERT_EQ(none, "hanger");
        dialogs.messages.clear();
        EXPECT_EQ(w->OKbuttonClick(), c.passes);
        if (c.passes) {
            EXPECT_EQ(Real(1, 1, 10 + c.support), 0.0);
        } else {
            EXPECT_EQ(LastMessage(), p->vocabulary.GetText(408, 9));
            EXPECT_EQ(dialogs.messages.back().caption, "S" + std::to_string(c.support) + ":");
        }
    }
}

TEST_F(Wizard, StoredSpanCountOutsideTheListIsAFailingField)
{
    for (int stored : {0, 6}) {
        SetInt(1, 1, 0, stored);
        auto w = Open(1);
        EXPECT_EQ(w->supportsSelected, -1);
        dialogs.messages.clear();
        EXPECT_FALSE(w->OKbuttonClick());
        EXPECT_EQ(LastMessage(), "Number of supports");
        EXPECT_EQ(Int(1, 1, 0), stored);  // never 0 spans stored by OK
    }
    // A roof or a column opens with the first item.
    SetInt(2, 1, 0, 9);
    EXPECT_EQ(Open(2)->supportsSelected, 0);
}

TEST_F(Wizard, RoofPitchAndTaperedHeights)
{
    for (const auto& [pitch, passes] : {std::pair{"85", true}, std::pair{"85.5", false}}) {
        auto w = Open(2);
        Beam(*w, {"6000"}, "100");
        w->table[static_cast<std::size_t>(Row(*w, 682, 1))].value = pitch;
        dialogs.messages.clear();
        EXPECT_EQ(w->OKbuttonClick(), passes) << pitch;
        if (!passes) {
            EXPECT_EQ(LastMessage(), p->vocabulary.GetText(682, 1) + ": 85.5 is above the largest allowed value, 85.");
        }
    }

    // Tapered roof beam, double-tapered: H1 + (H2 - H1) x / total must stay
    // below H3; ridge at the middle (first item): 500 + 0 >= 500 fails.
    p->roofVariant = 3;
    for (const auto& [h3, passes] : {std::pair{"500", false}, std::pair{"501", true}}) {
        auto w = Open(2);
        EXPECT_EQ(w->KindCode(), 6);
        Beam(*w, {"12000"}, "200");
        w->table[static_cast<std::size_t>(Row(*w, 682, 8))].value = "Double-tapered";
        w->TableStringsChange();
        EXPECT_EQ(w->shapeChoice, 1);
        EXPECT_EQ(w->pictureName, "modules\\Wizard_6_1.bmp");
        w->table[static_cast<std::size_t>(Row(*w, 682, 10))].value = "500";
        w->table[static_cast<std::size_t>(Row(*w, 682, 11))].value = "500";
        w->table[static_cast<std::size_t>(Row(*w, 682, 12))].value = h3;
        w->table[static_cast<std::size_t>(Row(*w, 682, 13))].value = p->vocabulary.GetText(682, 14);
        dialogs.messages.clear();
        EXPECT_EQ(w->OKbuttonClick(), passes) << h3;
        if (!passes) {
            EXPECT_EQ(LastMessage(), p->vocabulary.GetText(682, 12));
        } else {
            EXPECT_EQ(p->taperedValues[5], 501.0);
            EXPECT_EQ(p->taperedValues[6], -1.0);
            EXPECT_EQ(Int(6, 2, 7), 1);
        }
    }
    // The ridge lies along the member, up to 100 mm before its end: 2000 mm
    // at 60 degrees make a member of 4000 mm along the slope, which the
    // generator builds.
    for (const auto& [ridge, passes] : {std::pair{"3900", true}, std::pair{"3900.5", false}}) {
        auto w = Open(2);
        Beam(*w, {"2000"}, "200");
        w->table[static_cast<std::size_t>(Row(*w, 682, 1))].value = "60";
        w->table[static_cast<std::size_t>(Row(*w, 682, 8))].value = "Double-tapered";
        w->TableStringsChange();
        w->table[static_cast<std::size_t>(Row(*w, 682, 10))].value = "500";
        w->table[static_cast<std::size_t>(Row(*w, 682, 11))].value = "500";
        w->table[static_cast<std::size_t>(Row(*w, 682, 12))].value = "501";
        w->table[static_cast<std::size_t>(Row(*w, 682, 13))].value = ridge;
        dialogs.messages.clear();
        EXPECT_EQ(w->OKbuttonClick(), passes) << ridge;
        if (!passes) {
            EXPECT_EQ(LastMessage(),
                      p->vocabulary.GetText(682, 13) + ": 3900.5 is above the largest allowed value, 3900.");
            continue;
        }
        EXPECT_EQ(p->taperedValues[6], 3900.0);
        MallinLuonti generator(p.get());
        ASSERT_EQ(generator.BuildGeometry(2), MallinLuonti::Done);
        EXPECT_NEAR(p->geometry.spanLength, 4000.0, 1e-6);
    }
    // The width is a section's of the library, as in the tapered beam's own
    // window: a width the library lacks is refused naming the widths it has,
    // one it has chooses its section; the sizes take 1 to 6000 mm.
    {
        p->structureType = 2;
        ASSERT_EQ(p->StructureTypeCode(), 6);
        const std::vector<double> widths = p->TaperedWidths();
        ASSERT_GE(widths.size(), 2u);
        auto tapered = Open(2);
        Beam(*tapered, {"12000"}, "200");
        tapered->table[static_cast<std::size_t>(Row(*tapered, 682, 8))].value = "Mono-pitch";
        tapered->TableStringsChange();
        auto& width = tapered->table[static_cast<std::size_t>(Row(*tapered, 682, 9))].value;
        auto& h1 = tapered->table[static_cast<std::size_t>(Row(*tapered, 682, 10))].value;
        width = "61";
        dialogs.messages.clear();
        EXPECT_FALSE(tapered->OKbuttonClick());
        EXPECT_NE(LastMessage().find(": 61 is not a width of the sections of "), std::string::npos) << LastMessage();
        width = RowValueText(widths.back());
        h1 = "6000.5";
        EXPECT_FALSE(tapered->OKbuttonClick());
        EXPECT_NE(LastMessage().find("6000.5 is above the largest allowed value, 6000."), std::string::npos)
            << LastMessage();
        h1 = "6000";
        EXPECT_TRUE(tapered->OKbuttonClick()) << LastMessage();
        EXPECT_EQ(p->taperedValues[2], widths.back());
        EXPECT_EQ(p->taperedValues[3], 6000.0);
        EXPECT_EQ(p->profiles.GetReal(p->profiles.activeRow, ProfileReal::Width), widths.back());
    }
    // The mono-pitch shape hides the last two rows and asks for the "b" picture.
    auto w = Open(2);
    w->table[static_cast<std::size_t>(Row(*w, 682, 8))].value = "Mono-pitch";
    w->TableStringsChange();
    EXPECT_TRUE(w->table.back().hidden);
    EXPECT_TRUE(w->table[w->table.size() - 2].hidden);
    EXPECT_EQ(w->pictureName, "modules\\Wizard_6_1b.bmp");
}

TEST_F(Wizard, RoofSupportCountsByVariant)
{
    const struct {
        int variant;
        double p108;
        std::vector<std::string> items;
    } cases[] = {
        {1, 0, {"2", "3", "4", "5", "6"}}, {2, 0, {"2", "3"}}, {3, 0, {"2", "3", "4"}},
        {2, 5, {"2", "3", "4", "5"}},      {3, 5, {"2", "3", "4", "5"}}, {1, 5, {"2", "3", "4", "5", "6"}},
    };
    for (const auto& c : cases) {
        p->roofVariant = c.variant;
        if (c.p108 > 0)
            p->settings.SetOrAdd(108, c.p108);
        EXPECT_EQ(Open(2)->supportsItems, c.items) << c.variant << " " << c.p108;
    }
}

TEST_F(Wizard, SupportsCountCarriesTheValuesOver)
{
    auto w = Open(1);
    w->SupportsChange(1);  // two spans
    const std::vector<std::string> texts = {"300", "4000", "4200", "500", "x5", "x6", "x7"};
    for (std::size_t i = 0; i < 7; ++i)
        w->L[i].text = texts[i];
    for (std::size_t j = 0; j < 6; ++j)
        w->S[j].text = "s" + std::to_string(j + 1);
    w->SupportsChange(3);  // four spans
    std::vector<std::string> shown;
    for (const auto& f : w->L)
        shown.push_back(f.visible ? f.text : "-");
    // The right overhang moves from position 4 to 6; positions 4 and 5 take the first span.
    EXPECT_EQ(shown, (std::vector<std::string>{"300", "4000", "4200", "4000", "4000", "500", "-"}));
    std::vector<std::string> supports;
    for (const auto& f : w->S)
        supports.push_back(f.visible ? f.text : "-");
    EXPECT_EQ(supports, (std::vector<std::string>{"s1", "s2", "s2", "s2", "s3", "-"}));
    EXPECT_EQ(w->L[5].label, "C2:");
    EXPECT_EQ(w->L[4].label, "L4:");

    w->SupportsChange(1);  // back to two: the overhang goes back to position 4
    EXPECT_EQ(w->L[3].text, "500");
    EXPECT_FALSE(w->L[4].visible);
    EXPECT_EQ(w->L[5].text, "500");  // hidden texts stay
    const auto before = w->L;
    w->SupportsChange(1);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(w->L[i].text, before[i].text);
}

TEST_F(Wizard, SectionFamilyHidesRows)
{
    auto w = Open(1);
    const int spacing = Row(*w, 672, 1), stiffeners = Row(*w, 672, 4), type = Row(*w, 672, 3);
    const struct {
        const char* type;
        bool spacingHidden, stiffenersHidden;
    } cases[] = {{"Rectangle", false, true}, {"I-joist", false, false}, {"Ribbed slab", true, true},
                 {"Semi-boxed slab", true, true}};
    for (const auto& c : cases) {
        w->table[static_cast<std::size_t>(type)].value = c.type;
        w->TableStringsChange();
        EXPECT_EQ(w->table[static_cast<std::size_t>(spacing)].hidden, c.spacingHidden) << c.type;
        EXPECT_EQ(w->table[static_cast<std::size_t>(stiffeners)].hidden, c.stiffenersHidden) << c.type;
    }
    // Glued I-profile (position 5) is stored as family 4 through group 128.
    w->table[static_cast<std::size_t>(type)].value = "Glued I-profile";
    Beam(*w, {"4000"}, "100");
    ASSERT_TRUE(w->OKbuttonClick()) << LastMessage();
    EXPECT_EQ(Int(1, 2, 2), 4);
}

TEST_F(Wizard, ColumnSegments)
{
    auto w = Open(3);
    EXPECT_EQ(w->supportsItems, (std::vector<std::string>{"1", "2", "3"}));
    const int base = Row(*w, 692, 1);
    ASSERT_EQ(base, 0);
    // The shipped column has one segment: no base choice, clamped.
    EXPECT_TRUE(w->table[0].hidden);
    EXPECT_EQ(w->table[0].value, "Clamped");
    w->L[0].text = "2800";
    w->SupportsChange(1);
    EXPECT_FALSE(w->table[0].hidden);
    EXPECT_EQ(w->table[0].value, "Pinned");
    EXPECT_EQ(w->L[1].text, "0");
    const struct {
        const char* bottom;
        const char* top;
        const char* message;
    } cases[] = {{"99", "0", "L1: 99 is below the smallest allowed value, 100."},
                 {"2800", "30000.5", "L2: 30000.5 is above the largest allowed value, 30000."},
                 {"2800", "0", ""},
                 {"2800", "400", ""}};
    for (const auto& c : cases) {
        w->L[0].text = c.bottom;
        w->L[1].text = c.top;
        dialogs.messages.clear();
        EXPECT_EQ(w->OKbuttonClick(), *c.message == '\0');
        EXPECT_EQ(LastMessage(), c.message);
    }
    EXPECT_EQ(Int(3, 1, 0), 2);
    EXPECT_EQ(Real(3, 1, 1), 400.0);
    EXPECT_EQ(Int(3, 2, 0), 0);

    // A column of one segment is a member: at least 100 mm long, which the
    // model generator builds.
    w->SupportsChange(0);
    w->L[0].text = "50";
    dialogs.messages.clear();
    EXPECT_FALSE(w->OKbuttonClick());
    EXPECT_EQ(LastMessage(),
              "The segments make a column 50 mm long; a member is 100 to 10000000 mm long. Give longer segments.");
    w->L[0].text = "100";
    ASSERT_TRUE(w->OKbuttonClick()) << LastMessage();
    MallinLuonti generator(p.get());
    ASSERT_EQ(generator.BuildGeometry(3), MallinLuonti::Done);
    EXPECT_DOUBLE_EQ(p->geometry.spanLength, 100.0);
}

TEST_F(Wizard, LoadsOfMode2)
{
    // Floor beam loads (kind 11): P104 = 200 shipped bounds the area loads.
    {
        auto w = Open(11);
        EXPECT_EQ(w->Mode(), 2);
        EXPECT_FALSE(w->supportsEnabled);
        EXPECT_FALSE(w->L[1].enabled);
        EXPECT_EQ(w->caption, "Quick loads");
        ASSERT_TRUE(w->helpShown);
        const int dead = Row(*w, 673, 1);
        for (const auto& [text, passes] : {std::pair{"200", true}, std::pair{"200.01", false}}) {
            w->table[static_cast<std::size_t>(dead)].value = text;
            dialogs.messages.clear();
            EXPECT_EQ(w->OKbuttonClick(), passes) << text;
            if (!passes) {
                EXPECT_EQ(LastMessage(),
                          p->vocabulary.GetText(673, 1) + ": 200.01 is above the largest allowed value, 200.");
            }
        }
        EXPECT_EQ(Real(1, 3, 0), 200.0);
        // The third imposed-load category brings its value (group 165 line 3).
        const int category = Row(*w, 673, 5), imposed = Row(*w, 673, 4);
        w->table[static_cast<std::size_t>(category)].value = w->table[static_cast<std::size_t>(category)].pickList[2];
        w->TableStringsChange();
        EXPECT_EQ(w->table[static_cast<std::size_t>(imposed)].value, "3.00");
        w->table[static_cast<std::size_t>(imposed)].value = "4.25";
        w->TableStringsChange();  // the same category again changes nothing
        EXPECT_EQ(w->table[static_cast<std::size_t>(imposed)].value, "4.25");
    }
    // Column loads: P105 bounds the point loads.
    {
        auto w = Open(13);
        const int first = Row(*w, 693, 1);
        for (const auto& [text, passes] : {std::pair{"-201", false}, std::pair{"-200", true}}) {
            w->table[static_cast<std::size_t>(first)].value = text;
            dialogs.messages.clear();
            EXPECT_EQ(w->OKbuttonClick(), passes) << text;
        }
        EXPECT_EQ(Real(3, 3, 0), -200.0);
    }
    // A roof's second load set writes R3[10..19] and I3[13] only.
    {
        std::vector<double> before;
        for (int k = 0; k < 20; ++k)
            before.push_back(Real(2, 3, k));
        const int typeBefore = Int(2, 3, 3);
        auto w = Open(12, 2);
        for (std::size_t r = 0; r < w->table.size(); ++r)
            if (w->table[r].edit != windows::RowEdit::PickOnly)
                w->table[r].value = "0.11";
        w->table[static_cast<std::size_t>(Row(*w, 683, 4))].value = w->table[static_cast<std::size_t>(Row(*w, 683, 4))].pickList[1];
        ASSERT_TRUE(w->OKbuttonClick()) << LastMessage();
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(Real(2, 3, k), before[static_cast<std::size_t>(k)]) << k;
        for (int k = 10; k < 20; ++k)
            EXPECT_EQ(Real(2, 3, k), k == 13 ? before[13] : 0.11) << k;  // 13: the load type's slot
        EXPECT_EQ(Int(2, 3, 3), typeBefore);
        EXPECT_EQ(Int(2, 3, 13), 1);
    }
}

TEST_F(Wizard, MemberNameAndOwnStructure)
{
    const std::string umlaut = std::string(39, 'a') + "\xC3\xA4" + "bc";
    p->geometry.memberName = umlaut;
    auto w = Open(4);
    EXPECT_EQ(w->memberName, std::string(39, 'a') + "\xC3\xA4");
    EXPECT_TRUE(w->OKbuttonClick());  // nothing to check
    EXPECT_EQ(result, 1);
    EXPECT_EQ(p->geometry.memberName, umlaut);  // untouched: kept whole

    auto typed = Open(4);
    typed->memberName = "";
    typed->OKbuttonClick();
    EXPECT_EQ(p->geometry.memberName, " ");

    // Cancel after the project-information button keeps the name typed before.
    auto cancelled = Open(1);
    cancelled->memberName = "Beam B7";
    bool shownInformation = false;
    cancelled->showProjectInformation = [&] { shownInformation = true; };
    cancelled->ProjektiTiedotBTNClick();
    EXPECT_TRUE(shownInformation);
    EXPECT_TRUE(cancelled->CANCELbuttonClick());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(p->geometry.memberName, "Beam B7");
}

TEST_F(Wizard, ProfileListLongerThanTheMapAndUnknownLoadTypes)
{
    // Positions 7..10 of a longer section-type list; the map has ten entries.
    for (const char* item : {"Extra 8", "Extra 9", "Extra 10", "Extra 11"})
        p->modelFile.AddRow(133, item);
    p->modelFile.AddRow(155, "99");  // no such load type
    auto w = Open(1);
    Beam(*w, {"4000"}, "100");
    const int type = Row(*w, 672, 3);
    ASSERT_EQ(w->table[static_cast<std::size_t>(type)].pickList.size(), 11u);
    const struct {
        const char* item;
        int stored;
    } cases[] = {{"Extra 8", 1}, {"Glued box profile", 5}, {"Extra 11", 10}};
    for (const auto& c : cases) {
        w->table[static_cast<std::size_t>(type)].value = c.item;
        ASSERT_TRUE(w->OKbuttonClick()) << LastMessage();
        EXPECT_EQ(Int(1, 2, 2), c.stored) << c.item;  // position 10 is used as it is
    }
    // Stored family 10 shows the eleventh item again.
    EXPECT_EQ(Open(1)->table[static_cast<std::size_t>(type)].value, "Extra 11");

    auto loads = Open(11);
    const auto& types = loads->table[static_cast<std::size_t>(Row(*loads, 673, 5))].pickList;
    ASSERT_EQ(types.size(), 6u);
    EXPECT_EQ(types.back(), "?");
    EXPECT_EQ(types.front(), p->projectLoads.loadTypes.GetText(1, 0));
}

// The quick loads reach the model generator slot for slot: the chosen
// imposed-load category makes the imposed case of its load type, and the
// area loads become N/mm2 along the whole member.
TEST_F(Wizard, FloorLoadsBecomeTheGeneratedLoads)
{
    auto w = Open(11);
    const int category = Row(*w, 673, 5);
    w->table[static_cast<std::size_t>(category)].value = w->table[static_cast<std::size_t>(category)].pickList[1];
    w->TableStringsChange();
    EXPECT_EQ(w->table[static_cast<std::size_t>(Row(*w, 673, 4))].value, "3.00");  // category B: 3.0 kN/m2
    w->table[static_cast<std::size_t>(Row(*w, 673, 1))].value = "0,40";
    w->table[static_cast<std::size_t>(Row(*w, 673, 6))].value = "50";
    ASSERT_TRUE(w->OKbuttonClick()) << LastMessage();
    EXPECT_EQ(Int(1, 3, 4), 1);

    MallinLuonti generator(p.get());
    ASSERT_EQ(generator.BuildGeometry(1), MallinLuonti::Done);
    ASSERT_EQ(generator.GenerateLoads(1, 0, 1), MallinLuonti::Done);
    const KuormaVektori& loads = p->projectLoads;
    ASSERT_EQ(loads.loadCases.rowCount, 3);
    // Case 3 (I3[3] = 3) is made from line 2 of group 155: load type 3.
    EXPECT_EQ(loads.loadCases.GetInt(2, LoadCaseInt::Source), 2);
    EXPECT_EQ(loads.loadCases.GetReal(2, LoadCaseReal::MovableUltimate), 50.0);
    std::vector<std::pair<int, double>> area;  // (case, Q1)
    for (int r = 0; r < loads.rowCount; ++r)
        area.emplace_back(loads.GetInt(r, LoadCaseCol), loads.GetReal(r, LoadQ1));
    // 0.40 kN/m2 = 0.0004 N/mm2 on case 1, 0.50 on case 2, 3.00 on case 3.
    EXPECT_EQ(area, (std::vector<std::pair<int, double>>{{0, -0.0004}, {1, -0.0005}, {2, -0.003}}));
}

struct HelpOpener : DocumentOpener {
    std::vector<std::string> opened;
    int Open(void*, const std::string& target) override
    {
        opened.push_back(target);
        return Opened;
    }
    int OpenWith(void*, const std::string& document, const std::vector<std::string>&) override
    {
        opened.push_back(document);
        return Opened;
    }
};

// Help: document kind + 1 for a new structure, kind + 4 for the loads;
// document 5 serves the own structure and the floor-beam loads alike.
TEST_F(Wizard, HelpOpensTheDocumentOfKindAndMode)
{
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(dir.file("EC5_EN/lang001.dat"), lines), 0);
    const auto header = std::find(lines.begin(), lines.end(), "[ ==== 406 ==== ]");
    ASSERT_NE(header, lines.end());
    for (int r = 1; r <= 8; ++r) {
        *(header + r) = "wizard_help_" + std::to_string(r) + ".html";
        dir.write("EC5_EN/" + *(header + r), "help");
    }
    ASSERT_EQ(textfile::writeLinesAtomic(dir.file("EC5_EN/lang001.dat"), lines), 0);
    p = std::make_unique<QELPUU_data>(dir.file("veltrano"), 0);
    HelpOpener opener;
    p->SetDocumentOpener(&opener);
    std::vector<std::string> names;
    for (int kind : {1, 2, 3, 4, 11, 12, 13, 14}) {
        Open(kind)->HELPbuttonClick();
        names.push_back(std::filesystem::path(opener.opened.back()).filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"wizard_help_2.html", "wizard_help_3.html", "wizard_help_4.html",
                                               "wizard_help_5.html", "wizard_help_5.html", "wizard_help_6.html",
                                               "wizard_help_7.html", "wizard_help_8.html"}));
    p->SetDocumentOpener(nullptr);
}

// ------------------------------------------------------- solver exchange

struct SolverExchange : Wizard {
    std::string exchange;

    void SetUp() override
    {
        Wizard::SetUp();
        std::filesystem::create_directories(dir.file("zvx_solver"));
        const std::string solver = dir.write("zvx_solver/Zvx_Solver", "#!/bin/sh\n");
        std::filesystem::permissions(solver, std::filesystem::perms::owner_all);
        exchange = dir.write("zvx_roof.dat", "[ ==== 101 ==== ]\ndouble Qwind = 0.1\n[ ==== 7 ==== ]\nsolver's own\n");
        // Wind pressure (row 6 of the roof's load table) through the solver.
        p->modelFile.DeleteGroup(257, 0);
        for (const char* line : {"ZVX_SOLVER", "zvx_roof.dat", "Qwind;6;1;2", "Zone;4;4;0", "Note;5;3;0"})
            p->modelFile.AddRow(257, line);
    }
    std::string Answer(int number, const std::string& keyword, const std::string& declarations) const
    {
        return "[ ==== 101 ==== ]\n" + declarations + "[ ==== 7 ==== ]\nsolver's own\n" + std::to_string(number) + "\n" +
               keyword;
    }
};

TEST_F(SolverExchange, CallAndAnswers)
{
    auto w = Open(12);
    ASSERT_EQ(w->table[6].edit, windows::RowEdit::Ellipsis);
    EXPECT_EQ(w->table[5].edit, windows::RowEdit::PickList);  // no solver: an ordinary pick list
    w->TableEditButtonClick(6);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program, dir.file("zvx_solver/Zvx_Solver"));
    EXPECT_EQ(launcher.started[0].arguments, std::vector<std::string>{"CLIPBOARD"});
    EXPECT_EQ(w->waitingForSolver, 1);
    EXPECT_TRUE(w->Timer1().Active());
    const int call = w->callNumber;
    EXPECT_GE(call, 0);
    EXPECT_LE(call, 99998);
    EXPECT_EQ(clipboard.Text(), testutil::readAll(exchange) + std::to_string(call) + "\nCLIPBOARD CALL");

    auto& timer = static_cast<platform::ManualTimer&>(w->Timer1());
    // The call itself, foreign text and an answer to another call are ignored.
    for (const std::string& text :
         {clipboard.Text(), std::string("some text"), std::string(""),
          Answer((call + 1) % 99999, "CLIPBOARD ANSWER", "double Qwind = 9\n"),
          std::string(TPikarakenneFRM::MaxClipboardBytes + 1, 'x')}) {
        clipboard.SetText(text);
        timer.Fire();
        EXPECT_EQ(w->waitingForSolver, 1);
        EXPECT_EQ(w->table[6].value, "0.20");
    }
    // A second press while waiting only tells so; closing is refused.
    dialogs.messages.clear();
    w->TableEditButtonClick(6);
    EXPECT_EQ(launcher.started.size(), 1u);
    EXPECT_FALSE(w->CANCELbuttonClick());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, p->vocabulary.GetText(400, 4));
    EXPECT_EQ(dialogs.messages[1].caption, p->vocabulary.GetText(400, 1));

    // The answer: 0.657 with two decimals is 0.66; the third pick item; a quoted string.
    clipboard.SetText(Answer(call, "clipboard answer", "double Qwind = 0.657\nint Zone = 3\nstring Note = \"abc\"\n"));
    timer.Fire();
    EXPECT_EQ(w->waitingForSolver, 0);
    EXPECT_FALSE(timer.Active());
    EXPECT_EQ(w->table[6].value, "0.66");
    EXPECT_EQ(w->table[4].value, w->table[4].pickList[2]);
    EXPECT_EQ(w->table[5].value, "abc");
    EXPECT_EQ(clipboard.Text(), "OK ANSWER RECEIVED AND ACCEPTED");
    // The answer is the new exchange file.
    EXPECT_EQ(testutil::readAll(exchange),
              "[ ==== 101 ==== ]\ndouble Qwind = 0.657\nint Zone = 3\nstring Note = \"abc\"\n[ ==== 7 ==== ]\nsolver's own\n");
    EXPECT_TRUE(w->CANCELbuttonClick());

    // A second call gets another number; a cancellation ends it and changes nothing.
    w->TableEditButtonClick(6);
    EXPECT_NE(w->callNumber, call);
    clipboard.SetText("anything\n" + std::to_string(w->callNumber) + "\nCANCEL");
    timer.Fire();
    EXPECT_EQ(w->waitingForSolver, 0);
    EXPECT_EQ(clipboard.Text(), "CANCEL ANSWER RECEIVED AND ACCEPTED");
    EXPECT_EQ(w->table[6].value, "0.66");
}

// An exchange file that is there but is not read (a named pipe, a folder,
// a link to a device, too large, not permitted) starts no
// solver: the window tells the file and why, and waits for nothing.
TEST_F(SolverExchange, AnExchangeFileThatIsNotReadStartsNoSolver)
{
    std::filesystem::remove(exchange);
    std::filesystem::create_directories(dir.file("entries"));
    for (const testutil::UnreadEntry& e : testutil::MakeUnreadEntries(dir.file("entries"), "exchange file")) {
        SCOPED_TRACE(e.name);
        if (e.name != "missing.dat")
            std::filesystem::rename(dir.file("entries/" + e.name), exchange);
        auto w = Open(12);
        dialogs.messages.clear();
        w->TableEditButtonClick(6);
        EXPECT_TRUE(launcher.started.empty());
        EXPECT_EQ(w->waitingForSolver, 0);
        if (e.name == "missing.dat" || e.name == "dangling.dat") {
            // With no file at its name the row is no solver row at all.
            EXPECT_TRUE(dialogs.messages.empty());
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "The exchange file \"" + exchange + "\" was not read: " + e.why);
        EXPECT_EQ(dialogs.messages[0].caption, p->vocabulary.GetText(400, 1));
        std::error_code ec;
        std::filesystem::remove_all(exchange, ec);
    }
}

TEST_F(SolverExchange, UnusableAnswersChangeNothing)
{
    const struct {
        const char* declarations;
        const char* value;  // of row 6 afterwards
        bool refused;       // with a message
    } cases[] = {
        {"string Qwind = \"high\"\n", "0.20", true},
        {"double Qwind = 1e400\n", "0.20", true},
        {"int Zone = 0\n", "0.20", false},        // no such pick position: the row keeps its value
        {"double Other = 1\n", "0.20", false},    // a declaration missing: kept
        {"double Qwind = 1.5\nint Zone = 9\n", "1.50", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declarations);
        const std::string before = testutil::readAll(exchange);
        auto w = Open(12);
        w->TableEditButtonClick(6);
        const std::string zone = w->table[4].value;
        dialogs.messages.clear();
        clipboard.SetText(Answer(w->callNumber, "CLIPBOARD ANSWER", c.declarations));
        static_cast<platform::ManualTimer&>(w->Timer1()).Fire();
        EXPECT_EQ(w->waitingForSolver, 0);
        EXPECT_EQ(w->table[6].value, c.value);
        EXPECT_EQ(w->table[4].value, zone);
        EXPECT_EQ(dialogs.messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_NE(LastMessage().find("Qwind"), std::string::npos) << LastMessage();
            EXPECT_EQ(testutil::readAll(exchange), before);  // nothing half-written
            EXPECT_EQ(clipboard.Text(), "CANCEL ANSWER RECEIVED AND ACCEPTED");
        }
    }
}

TEST_F(SolverExchange, CipheredFileStaysCiphered)
{
    CSVTiedosto ciphered;
    ciphered.LoadFromStrings({"[ ==== 101 ==== ]", "double Qwind = 0.1"});
    ciphered.cipherFlag = 1;
    ASSERT_EQ(ciphered.SaveToFile(exchange.c_str()), 0);
    const std::string sent = testutil::readAll(exchange);
    ASSERT_EQ(sent.compare(0, 15, Qelkryptaus::HeaderMark), 0);
    auto w = Open(12);
    w->TableEditButtonClick(6);
    EXPECT_EQ(w->exchangeCiphered, 1);
    EXPECT_EQ(clipboard.Text().compare(0, sent.size(), sent), 0);  // sent as stored
    clipboard.SetText("[ ==== 101 ==== ]\ndouble Qwind = 0.5\n" + std::to_string(w->callNumber) + "\nCLIPBOARD ANSWER");
    static_cast<platform::ManualTimer&>(w->Timer1()).Fire();
    EXPECT_EQ(w->table[6].value, "0.50");
    const std::string stored = testutil::readAll(exchange);
    EXPECT_EQ(stored.compare(0, 15, Qelkryptaus::HeaderMark), 0);
    CSVTiedosto back;
    ASSERT_EQ(back.LoadFromFile(exchange), 0);
    EXPECT_EQ(back.GetRow(101, 1), "double Qwind = 0.5");
}

TEST_F(SolverExchange, SolverEndingWithoutAnswerEndsTheWait)
{
    auto w = Open(12);
    w->TableEditButtonClick(6);
    auto& timer = static_cast<platform::ManualTimer&>(w->Timer1());
    timer.Fire();
    EXPECT_EQ(w->waitingForSolver, 1);
    // It answered and then ended: the last poll still takes the answer.
    launcher.ended.push_back(1);
    clipboard.SetText(Answer(w->callNumber, "CLIPBOARD ANSWER", "double Qwind = 0.8\n"));
    timer.Fire();
    EXPECT_EQ(w->table[6].value, "0.80");
    EXPECT_TRUE(dialogs.messages.empty());

    // It ended without an answer: the call ends with 400/4 and the window may close.
    w->TableEditButtonClick(6);
    launcher.ended.push_back(2);
    timer.Fire();
    EXPECT_EQ(w->waitingForSolver, 0);
    EXPECT_FALSE(timer.Active());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(LastMessage(), p->vocabulary.GetText(400, 4));
    EXPECT_EQ(w->table[6].value, "0.80");
    EXPECT_TRUE(w->FormCloseQuery());
}

TEST_F(SolverExchange, NothingStartsWithoutSolverOrFile)
{
    {
        auto w = Open(12);
        w->TableEditButtonClick(2);  // no entry: group 253, an ordinary pick list
        EXPECT_TRUE(launcher.started.empty());
    }
    std::filesystem::remove(exchange);
    auto w = Open(12);
    EXPECT_EQ(w->table[6].edit, windows::RowEdit::Plain);  // a solver row without its file
    w->TableEditButtonClick(6);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(w->waitingForSolver, 0);
}

} // namespace
