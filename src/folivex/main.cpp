// The report generator: runs the entry group of "printout.dat" beside the
// program over the report's data files and writes the PDF document the
// script names; then ends. Started by the design program with one argument,
// which is kept but not read. An error goes to the standard error stream
// and the program ends with a non-zero status; on a real display the window
// also shows it until "Quit" is pressed.
#include "QtPlatform.h"
#include "Setupwnd.h"
#include "WindowDisplay.h"
#include "WindowStart.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* WithoutAWindow = "The report generator runs without a window with QT_QPA_PLATFORM=offscreen.";

int Run(int argc, char** argv)
{
    // Without a display the window library would abort: the program says
    // what is missing and ends.
    windowdisplay::EndWithoutWindow(argc, argv, "Folivex", WithoutAWindow);
    // What the window library cannot do with the display ends the program
    // as the check does.
    windowstart::Guard start(argc, argv, "Folivex", WithoutAWindow);
    QApplication app(argc, argv);
    start.Started();
    // Numbers in files never follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);

    platform::QtServices services;
    services.Install();

    folivex::TSetupFRM window(QCoreApplication::applicationFilePath().toStdString(), arguments);
    services.dialogs.SetParent(&window);
    if (window.FormShow())
        return app.exec();
    if (window.Error().empty())
        return 0;
    std::fprintf(stderr, "Folivex: %s\n", window.Error().c_str());
    if (window.ShowsError())
        app.exec();
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A wait for the X server given up may leave its connection on its
    // thread.
    windowdisplay::End(Run(argc, argv));
}
