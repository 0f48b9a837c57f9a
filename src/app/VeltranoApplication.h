// The application object of the design program. An exception that escapes
// an event handler is shown in an error box (kept hidden, like every box,
// in automation mode) and the program goes on running, instead of ending
// with the exception. A Linefeed key is delivered as Enter.
#pragma once

#include <QApplication>

#include <thread>

class QKeyEvent;

class VeltranoApplication : public QApplication {
public:
    VeltranoApplication(int& argc, char** argv);
    ~VeltranoApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // Builds the font database (the system's font list, the largest part of
    // the first text measurement) on a thread of its own, while the program
    // reads its data folder; the window's first measured text then waits
    // only for what is left of it. The font database's functions are
    // thread-safe. The thread is joined before the application ends.
    void LoadFontsInBackground();

    // Shows "Veltrano" and the text as an error through the platform's
    // dialogs.
    static void ShowError(const std::string& text);

private:
    // The key event when it is a press or release of Linefeed, else null.
    static QKeyEvent* AsEnter(QEvent* event);

    std::thread fontLoader_;
};
