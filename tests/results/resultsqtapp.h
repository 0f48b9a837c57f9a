// The one QApplication of the result-view tests, made on first use
// (offscreen unless the runner chose a platform).
#pragma once

#include <QApplication>

#include <cstdlib>

namespace resultstest {

inline QApplication& QtApp()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "velresultsqt_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down at exit it would run after Qt's own global
    // clean-up (the input devices among them) and touch freed memory.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace resultstest
