#include "VeltranoApplication.h"

#include "Platform.h"

#include <QFontDatabase>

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
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError("Unexpected error");
    }
    return false;
}
