// The report generator: runs the entry group of "printout.dat" beside the
// program over the report's data files and writes the PDF document the
// script names; then ends. Started by the design program with one argument,
// which is kept but not read. An error goes to the standard error stream
// and the program ends with a non-zero status; on a real display the window
// also shows it until "Quit" is pressed.
#include "QtPlatform.h"
#include "RunningExecutable.h"
#include "Setupwnd.h"
#include "StopRequest.h"
#include "WindowDisplay.h"
#include "WindowStart.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* WithoutAWindow = "The report generator runs without a window with QT_QPA_PLATFORM=offscreen.";

int Run(int argc, char** argv)
{
    // A request to end is left to the system, which ends the program by its
    // signal; one that the run before this one held back for it (a start
    // anew on offscreen) ends it here.
    stoprequest::TakeHeld();
    // Without a display the window library would abort: the program says
    // what is missing and ends.
    windowdisplay::EndWithoutWindow(argc, argv, "Folivex", WithoutAWindow);
    // The program's own arguments are those the window library leaves it.
    const std::vector<std::string> arguments = windowdisplay::ReadWindowOptions(argc, argv).arguments;
    // Where the platform cannot show the window (no screen, no window of
    // widgets, or the window library cannot start it) the report is written
    // as on offscreen, and an error is told on the error output alone: the
    // program starts anew there, silently (the design program reads what it
    // says as the report's error).
    windowstart::Restart restart(argc, argv, "Folivex", false, nullptr);
    // What the window library cannot do with the display ends the program
    // as the check does.
    std::unique_ptr<QApplication> app;
    {
        windowstart::Guard start(argc, argv, "Folivex", WithoutAWindow, &restart);
        app = std::make_unique<QApplication>(argc, argv);
        start.Started();
    }
    if (windowstart::StartsAnewOnOffscreen(windowstart::PlatformTaken()))
        restart.OnOffscreen("", [&app] { app.reset(); });
    // Numbers in files never follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    platform::QtServices services;
    services.Install();

    // The program's own file may have been removed or replaced by an update
    // since it started: its folder, with the script, is still where it ran
    // from.
    folivex::TSetupFRM window(RunningExecutable().string(), arguments);
    services.dialogs.SetParent(&window);
    if (window.FormShow())
        return app->exec();
    if (window.Error().empty())
        return 0;
    std::fprintf(stderr, "Folivex: %s\n", window.Error().c_str());
    if (window.ShowsError())
        app->exec();
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A wait for the X server given up may leave its connection on its
    // thread.
    windowdisplay::End(Run(argc, argv));
}
