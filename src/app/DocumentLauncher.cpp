/*
 * Turns a document name or web address into one launcher call, and looks for the cause of a
 * failure only after the launcher has declined.
 */
#include "DocumentLauncher.h"

#include "Platform.h"
#include "textcase.h"
#include "textfile.h"

DocumentLauncher::DocumentLauncher(platform::Launcher* launcher) : launcher_(launcher) {}

int DocumentLauncher::Open(void*, const std::string& target)
{
    platform::Launcher* launcher = launcher_ ? launcher_ : platform::Current().launcher;
    if (!launcher)
        return NotAvailable;
    std::string address = target;
    if (textcase::startsWithIgnoreCase(address, "www"))
        address = "https://" + address;
    if (launcher->OpenDocumentOrTell(address))
        return Opened;
    // A web address skips the disk test, which would otherwise report it as a missing document.
    if (!platform::Launcher::IsWebAddress(address) && !textfile::exists(address))
        return DocumentNotFound;
    return NotAvailable;
}

int DocumentLauncher::OpenWith(void* window, const std::string& document, const std::vector<std::string>&)
{
    return Open(window, document);
}
