#include "WindowDisplay.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <xcb/xcb.h>

namespace windowdisplay {

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platform named on the command line, as the window library reads it
// ("-platform NAME" or "--platform NAME"), else by QT_QPA_PLATFORM.
std::string ChosenPlatform(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    return Variable("QT_QPA_PLATFORM");
}

// True when an X server answers on DISPLAY; false also where the xcb
// library is not there (the window library could not use X11 either).
bool XServerAnswers()
{
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return false;
    const auto connect = reinterpret_cast<decltype(&::xcb_connect)>(::dlsym(library, "xcb_connect"));
    const auto hasError =
        reinterpret_cast<decltype(&::xcb_connection_has_error)>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<decltype(&::xcb_disconnect)>(::dlsym(library, "xcb_disconnect"));
    bool answers = false;
    if (connect && hasError && disconnect) {
        xcb_connection_t* connection = connect(nullptr, nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);
    }
    ::dlclose(library);
    return answers;
}

} // namespace

std::string Problem(int argc, char** argv)
{
    const std::string chosen = ChosenPlatform(argc, argv);
    // A list falls back on its next platform by itself.
    if (chosen.find(';') != std::string::npos)
        return "";
    const std::string platform = chosen.substr(0, chosen.find(':'));
    if (!platform.empty() && platform != "xcb")
        return "";
    // Left to the window library, a Wayland display may be taken instead.
    if (platform.empty() && !Variable("WAYLAND_DISPLAY").empty())
        return "";
    const std::string display = Variable("DISPLAY");
    if (display.empty())
        return "no X display was found: the environment variable DISPLAY is not set";
    if (!XServerAnswers())
        return "no X display was found: no X server answers on DISPLAY=" + display;
    return "";
}

std::string Message(const std::string& program, const std::string& problem, const std::string& withoutWindow)
{
    return program + ": " + problem +
           ", so the window cannot open. Start the program in a desktop session, or set DISPLAY to a running X "
           "server (for example DISPLAY=:0). " +
           withoutWindow + "\n";
}

} // namespace windowdisplay
