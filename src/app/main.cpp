// The design program: builds the main window on the program folder and
// runs until it closes. Started as
//   veltrano [FILE.s01 | directshow | clipboard [index] | fileautom[N] [index]]
#include "DocumentLauncher.h"
#include "QtPlatform.h"
#include "SafePow.h"
#include "TpaaikkunaFRM.h"
#include "VeltranoApplication.h"

#include <QTimer>

#include <atomic>
#include <csignal>
#include <clocale>
#include <exception>
#include <string>
#include <vector>

namespace {

std::atomic<int> endRequested{0};

void RequestEnd(int)
{
    endRequested = 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Powers that overflow or have no real result give finite values, which
    // the formula sheets and checks rely on.
    SetMathErrorRule(true);
    VeltranoApplication app(argc, argv);
    try {
        // Numbers in files never follow the user's locale.
        std::setlocale(LC_NUMERIC, "C");

        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i)
            arguments.emplace_back(argv[i]);

        platform::QtServices services;
        services.Install();
        DocumentLauncher documentLauncher;  // outlives the window's project
        TpaaikkunaFRM window(arguments);
        window.projectData->SetDocumentOpener(&documentLauncher);
        services.dialogs.SetParent(&window);
        // A request to end (SIGTERM from a calling program, SIGHUP at logout,
        // Ctrl+C) closes the window without questions, so that the instance
        // file is removed and the project list saved.
        std::signal(SIGTERM, RequestEnd);
        std::signal(SIGHUP, RequestEnd);
        std::signal(SIGINT, RequestEnd);
        QTimer endWatch;
        QObject::connect(&endWatch, &QTimer::timeout, &window, [&window] {
            if (endRequested.exchange(0)) {
                window.forceClose = 1;
                window.pollState = 0;
                window.close();
            }
        });
        endWatch.start(200);
        window.show();
        app.exec();
    } catch (const std::exception& error) {
        // The windows could not be made: the program ends after the box.
        VeltranoApplication::ShowError(error.what());
    } catch (...) {
        VeltranoApplication::ShowError("Unexpected error");
    }
    return 0;
}
