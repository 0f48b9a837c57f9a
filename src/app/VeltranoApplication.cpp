#include "VeltranoApplication.h"

#include "ComboBoxes.h"
#include "Platform.h"

#include <QEvent>
#include <QFontDatabase>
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

bool VeltranoApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::Show && receiver->isWidgetType())
        platform::FitOpenList(static_cast<QWidget*>(receiver));
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError("Unexpected error");
    }
    return false;
}
