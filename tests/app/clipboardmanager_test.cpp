#include "ClipboardManager.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using testutil::Environment;

// The platform the window program would take, as the window library takes
// it: the last -platform of the command line, else QT_QPA_PLATFORM, by its
// first entry (fallbacks after ';', options after ':'), else X11 only where
// no Wayland display could be taken instead. Every platform but X11 and
// Wayland keeps its clipboard in the program.
TEST(ClipboardManager, WindowPlatformIsToldAsTheWindowLibraryTakesIt)
{
    using clipboardmanager::WindowPlatform;
    const std::nullopt_t none = std::nullopt;
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> qpa, display, wayland, session;
        WindowPlatform expected;
    } cases[] = {
        {{}, "offscreen", ":1", none, none, WindowPlatform::OwnClipboard},
        {{}, "minimal:enable_fonts", none, none, none, WindowPlatform::OwnClipboard},
        {{}, "offscreen;xcb", ":1", none, none, WindowPlatform::OwnClipboard},
        {{}, "vkkhrdisplay", ":1", none, none, WindowPlatform::OwnClipboard},
        {{}, "xcb", ":1", "wayland-0", "wayland", WindowPlatform::X11},
        {{}, "xcb:nograb", ":1", none, none, WindowPlatform::X11},
        {{}, "wayland;xcb", ":1", "wayland-0", none, WindowPlatform::Other},
        {{}, "eglfs", none, none, none, WindowPlatform::OwnClipboard},
        {{}, "linuxfb:fb=/dev/fb1", none, none, none, WindowPlatform::OwnClipboard},
        {{}, "wayland-egl", none, "wayland-0", none, WindowPlatform::Other},
        {{}, none, ":1", none, none, WindowPlatform::X11},
        {{}, "", ":1", none, "x11", WindowPlatform::X11},
        {{}, none, ":1", "wayland-0", none, WindowPlatform::Other},
        {{}, none, ":1", none, "wayland", WindowPlatform::Other},
        {{}, none, none, none, none, WindowPlatform::Other},
        {{"-platform", "offscreen", "fileautom"}, "xcb", ":1", none, none, WindowPlatform::OwnClipboard},
        {{"fileautom", "--platform", "xcb"}, "offscreen", ":1", none, none, WindowPlatform::X11},
        {{"-platform", "offscreen", "fileautom", "-platform", "xcb"}, none, ":1", none, none, WindowPlatform::X11},
        {{"-platform", "xcb", "-platform", "minimal"}, none, ":1", none, none, WindowPlatform::OwnClipboard},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& argument : c.arguments)
            line += " " + argument;
        SCOPED_TRACE("veltrano" + line + " / " + c.qpa.value_or("(unset)") + " / " + c.display.value_or("(unset)") +
                     " / " + c.wayland.value_or("(unset)") + " / " + c.session.value_or("(unset)"));
        Environment environment{{"QT_QPA_PLATFORM", c.qpa},
                                {"DISPLAY", c.display},
                                {"WAYLAND_DISPLAY", c.wayland},
                                {"XDG_SESSION_TYPE", c.session}};
        testutil::Arguments argv("veltrano", c.arguments);
        EXPECT_EQ(clipboardmanager::PlatformOfTheWindowProgram(argv.Count(), argv.Values()), c.expected);
    }
}

// Without an X server to reach nothing is done, and the caller is told so
// (the window program is then left to try).
TEST(ClipboardManager, NoServerIsToldAsSuch)
{
    for (const std::optional<std::string>& display :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(":9876")}) {
        Environment environment{{"DISPLAY", display}};
        EXPECT_EQ(clipboardmanager::HandToClipboardManager("VELTRANO CLOSED\n", true, 1000),
                  clipboardmanager::Outcome::NoDisplay);
    }
}
