#include "VeltranoApplication.h"

#include "Platform.h"

#include <QFontDatabase>

#ifdef VELTRANO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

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

std::jthread VeltranoApplication::ReadFontConfiguration()
{
#ifdef VELTRANO_FONTCONFIG
    // The font database later finds the configuration read (a second
    // FcInit only returns it).
    return std::jthread([] { FcInit(); });
#else
    return {};
#endif
}

void VeltranoApplication::LoadFontsInBackground(std::jthread configuration)
{
    if (fontLoader_.joinable())
        return;
    fontLoader_ = std::jthread([configuration = std::move(configuration)]() mutable {
        if (configuration.joinable())
            configuration.join();
        QFontDatabase::families();
    });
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
