// The project's document opener on the platform's launcher: the one way the
// program opens a help document or a web address.
//
// A name beginning "www" is opened as an https address. The launcher opens
// documents and addresses only, never a program or a desktop entry, and
// never through a shell. A desktop has no "program associated with this
// file that takes these arguments", so OpenWith opens the document itself
// with its default application and leaves the arguments out.
#pragma once

#include "DocumentOpener.h"

#include <string>
#include <vector>

namespace platform {
class Launcher;
}

class DocumentLauncher : public DocumentOpener {
public:
    // launcher: the one to use; null uses the installed one at each call
    // (the headless one while none is installed).
    explicit DocumentLauncher(platform::Launcher* launcher = nullptr);

    // Opened when the launcher took it; DocumentNotFound for a local file
    // that does not exist; NotAvailable for anything refused or failed.
    int Open(void* window, const std::string& target) override;
    int OpenWith(void* window, const std::string& document, const std::vector<std::string>& arguments) override;

private:
    platform::Launcher* launcher_;
};
