// The welcome page's rules: image layout, action texts, the web query and
// the About window's computer line.
#include "KieliSanasto.h"
#include "WelcomePage.h"

#include <gtest/gtest.h>

namespace {

welcome::Image Picture(int width, int height, const std::string& hint = "")
{
    welcome::Image image;
    image.present = true;
    image.width = width;
    image.height = height;
    image.hint = hint;
    return image;
}

} // namespace

TEST(WelcomePage, VerticalFarEndImagesStackUpFromTheBottomEdge)
{
    // P566 = 3, panel 200 x 400: u = 400 - 4 = 396; three images 20 high,
    // 10 apart: tops 376, 346, 316 (u - 20, u - 50, u - 80); the panel
    // takes the first one's width + 8.
    welcome::LayoutInput input;
    input.mode = 3;
    input.panelWidth = 200;
    input.panelHeight = 400;
    input.farEndActions = true;
    input.hasWelcomePage = true;
    for (int k = 0; k < 3; ++k)
        input.images[10 + k] = Picture(30, 20);
    const welcome::Layout layout = welcome::LayOut(input);
    const int u = 396;
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(layout.places[10 + k].visible) << k;
        EXPECT_EQ(layout.places[10 + k].left, 4);
    }
    EXPECT_EQ(layout.places[10].top, u - 20);
    EXPECT_EQ(layout.places[11].top, u - 50);
    EXPECT_EQ(layout.places[12].top, u - 80);
    EXPECT_EQ(layout.panelWidth, 38);
    EXPECT_TRUE(layout.welcomeTab);
}

TEST(WelcomePage, HorizontalRowHiddenImagesAndNoPage)
{
    welcome::LayoutInput input;
    input.mode = 1;
    input.panelWidth = 500;
    input.panelHeight = 60;
    input.farEndActions = true;
    input.hasWelcomePage = true;
    input.images[0] = Picture(100, 40);
    input.images[1] = Picture(50, 30);
    input.images[2] = Picture(60, 30);
    input.images[10] = Picture(40, 20, "HIDE");
    input.images[11] = Picture(30, 20);
    welcome::Layout layout = welcome::LayOut(input);
    // Image 1 at (4, 4) sets the panel height 40 + 8; the next at 100 + 14,
    // then 114 + 50 + 10 = 174.
    EXPECT_EQ(layout.panelHeight, 48);
    EXPECT_EQ(layout.places[0].left, 4);
    EXPECT_EQ(layout.places[1].left, 114);
    EXPECT_EQ(layout.places[2].left, 174);
    EXPECT_EQ(layout.places[2].top, 4);
    // Far end: u = 496; the hidden image keeps its space (456..496), the next
    // sits at 496 - 50 - 30 = 416.
    EXPECT_FALSE(layout.places[10].visible);
    EXPECT_TRUE(layout.places[11].visible);
    EXPECT_EQ(layout.places[11].left, 416);

    // Without group 123 there is no welcome tab and no main image.
    input.hasWelcomePage = false;
    layout = welcome::LayOut(input);
    EXPECT_FALSE(layout.welcomeTab);
    EXPECT_FALSE(layout.places[0].visible);
    // Without group 133 rows no far-end image shows.
    input.farEndActions = false;
    layout = welcome::LayOut(input);
    EXPECT_FALSE(layout.places[11].visible);
}

TEST(WelcomePage, ActionTexts)
{
    struct Case {
        std::string text;
        welcome::ActionKind kind;
        std::string target;
    };
    const Case cases[] = {
        {"[TEMPLATE_START]", welcome::ActionKind::Template, ""},
        {"[template_start]", welcome::ActionKind::Template, ""},
        {"[EXTERNAL_WINDOW]help.html", welcome::ActionKind::OutsideWindow, "help.html"},
        {"[external_window]www.example.org", welcome::ActionKind::OutsideWindow, "www.example.org"},
        {"welcome.html", welcome::ActionKind::Web, "welcome.html"},
        {"https://example.org", welcome::ActionKind::Web, "https://example.org"},
    };
    for (const Case& c : cases) {
        const welcome::Action action = welcome::ClassifyAction(c.text);
        EXPECT_EQ(action.kind, c.kind) << c.text;
        EXPECT_EQ(action.target, c.target) << c.text;
    }
    EXPECT_TRUE(welcome::IsWebAddress("WWW.example.org"));
    EXPECT_TRUE(welcome::IsWebAddress("Https://x"));
    EXPECT_FALSE(welcome::IsWebAddress("welcome.html"));
}

TEST(WelcomePage, QueryTellsWhoAsksOnlyInModesOneAndTwo)
{
    struct Case {
        int mode;
        std::string expected;
    };
    const Case cases[] = {
        {1, "www.example.org?username=a(plus)b%20c&computername=host%26x%3D1&software=Veltrano%20EC5&painike=1"},
        {2, "www.example.org?username=a(plus)b%20c&computername=host%26x%3D1&software=Veltrano%20EC5&painike=2"},
        {3, "www.example.org"},
        {0, "www.example.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(welcome::WebPageAddress("www.example.org", c.mode, "a+b c", "host&x=1", "Veltrano EC5"),
                  c.expected)
            << c.mode;
}

TEST(WelcomePage, AboutComputerLine)
{
    KieliSanasto words;
    words.LoadTextsFromLines({"[ ==== 1261 ==== ]", "Memory: ", "processors: "});
    // 8 GiB = 8 x 1024 x 1048576 bytes -> 8192 Mb.
    EXPECT_EQ(welcome::ComputerInfoText(words, 8ull * 1024 * 1048576, 4), "Memory: 8192 Mb, processors: 4");
    // Whole megabytes only: one byte short of 2 Mb is 1 Mb.
    EXPECT_EQ(welcome::ComputerInfoText(words, 2 * 1048576 - 1, 1), "Memory: 1 Mb, processors: 1");
    KieliSanasto none;
    none.LoadTextsFromLines({"[ ==== 1262 ==== ]", "x"});
    EXPECT_EQ(welcome::ComputerInfoText(none, 8ull << 30, 4), "");
}
