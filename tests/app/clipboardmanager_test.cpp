#include "ClipboardManager.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using testutil::Environment;

// The platform the window program would take, as the window library takes
// it: QT_QPA_PLATFORM's first entry (fallbacks after ';', options after
// ':'), else X11 only where no Wayland display could be taken instead.
TEST(ClipboardManager, WindowPlatformIsToldFromTheEnvironment)
{
    using clipboardmanager::WindowPlatform;
    const std::nullopt_t none = std::nullopt;
    const struct {
        std::optional<std::string> qpa, display, wayland, session;
        WindowPlatform expected;
    } cases[] = {
        {"offscreen", ":1", none, none, WindowPlatform::OwnClipboard},
        {"minimal:enable_fonts", none, none, none, WindowPlatform::OwnClipboard},
        {"offscreen;xcb", ":1", none, none, WindowPlatform::OwnClipboard},
        {"xcb", ":1", "wayland-0", "wayland", WindowPlatform::X11},
        {"xcb:nograb", ":1", none, none, WindowPlatform::X11},
        {"wayland;xcb", ":1", "wayland-0", none, WindowPlatform::Other},
        {"eglfs", none, none, none, WindowPlatform::Other},
        {none, ":1", none, none, WindowPlatform::X11},
        {"", ":1", none, "x11", WindowPlatform::X11},
        {none, ":1", "wayland-0", none, WindowPlatform::Other},
        {none, ":1", none, "wayland", WindowPlatform::Other},
        {none, none, none, none, WindowPlatform::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qpa.value_or("(unset)") + " / " + c.display.value_or("(unset)") + " / " +
                     c.wayland.value_or("(unset)") + " / " + c.session.value_or("(unset)"));
        Environment environment{{"QT_QPA_PLATFORM", c.qpa},
                                {"DISPLAY", c.display},
                                {"WAYLAND_DISPLAY", c.wayland},
                                {"XDG_SESSION_TYPE", c.session}};
        EXPECT_EQ(clipboardmanager::PlatformOfTheWindowProgram(), c.expected);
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
