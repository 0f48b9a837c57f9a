#include "testapp.h"

#include "VeltranoApplication.h"

#include <QApplication>

#include <cstdlib>

QApplication& App()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *running;
    static int argc = 1;
    static char name[] = "velapp_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new VeltranoApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    return *app;
}

ProgramHome::ProgramHome()
{
    App();
    testutil::copyShippedData(dir.path());
    setenv("VELTRANO_HOME", dir.path().c_str(), 1);
    platform::Services services;
    services.dialogs = &dialogs;
    services.clipboard = &clipboard;
    services.launcher = &launcher;
    platform::Install(services);
}

ProgramHome::~ProgramHome()
{
    unsetenv("VELTRANO_HOME");
    platform::Install(platform::Services{});
}
