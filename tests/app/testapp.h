// The one application object of the window tests (offscreen unless a
// platform is set), made on first use and never destroyed: destroying it
// among the exit-time statics would outlive parts of Qt it still needs.
// And the program folder the window tests run in.
#pragma once

#include "Headless.h"
#include "testutil.h"

class QApplication;

QApplication& App();

// A copy of the shipped data folder as the program folder (VELTRANO_HOME),
// with scripted dialogs, an in-memory clipboard and a recording launcher
// installed as the platform's services; all undone when it goes.
struct ProgramHome {
    testutil::TempDir dir;
    platform::ScriptedDialogs dialogs;
    platform::MemoryClipboard clipboard;
    platform::RecordingLauncher launcher;

    ProgramHome();
    ~ProgramHome();
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;
};
