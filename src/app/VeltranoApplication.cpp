#include "VeltranoApplication.h"

#include "ComboBoxes.h"
#include "Platform.h"

#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QWidget>

#include <exception>
#include <string>

VeltranoApplication::VeltranoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

VeltranoApplication::~VeltranoApplication()
{
    if (fontLoader_.joinable())
        fontLoader_.join();
}

void VeltranoApplication::LoadFontsInBackground()
{
    if (fontLoader_.joinable())
        return;
    fontLoader_ = std::thread([] { QFontDatabase::families(); });
}

void VeltranoApplication::ShowError(const std::string& text)
{
    if (auto* dialogs = platform::Current().dialogs)
        dialogs->Inform("Veltrano", text, platform::Icon::Error);
}

QKeyEvent* VeltranoApplication::AsEnter(QEvent* event)
{
    // The Linefeed key (what a typing tool such as xdotool sends for a new
    // line) arrives as the character code 10, which no control reads as
    // Enter.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return nullptr;
    auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == '\n' ? key : nullptr;
}

bool VeltranoApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::Show && receiver->isWidgetType())
        platform::FitOpenList(static_cast<QWidget*>(receiver));
    try {
        if (QKeyEvent* enter = AsEnter(event)) {
            // Linefeed is Enter: sent in its place, so that every box, field
            // and dialog takes it as it takes Enter.
            QKeyEvent translated(enter->type(), Qt::Key_Return, enter->modifiers(), enter->nativeScanCode(),
                                 enter->nativeVirtualKey(), enter->nativeModifiers(), QStringLiteral("\r"),
                                 enter->isAutoRepeat(), enter->count(), enter->device());
            const bool taken = QApplication::notify(receiver, &translated);
            event->setAccepted(translated.isAccepted());
            return taken;
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError("Unexpected error");
    }
    return false;
}
