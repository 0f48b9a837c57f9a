// The application object of the design program. An exception that escapes
// an event handler is shown in an error box (kept hidden, like every box,
// in automation mode) and the program goes on running, instead of ending
// with the exception.
#pragma once

#include <QApplication>

class VeltranoApplication : public QApplication {
public:
    VeltranoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows "Veltrano" and the text as an error through the platform's
    // dialogs.
    static void ShowError(const std::string& text);
};
