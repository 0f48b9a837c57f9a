// Opening documents and web addresses that the help commands name. The
// project object decides what to open; the platform layer opens it. Nothing
// here ever goes through a command shell: a target and its arguments travel
// as separate texts, so no text of a data file can become a command.
//
// Results follow the convention the callers test: above 32 means opened,
// 32 or less is an error number (DocumentNotFound when a file is missing).
#pragma once

#include <string>
#include <vector>

class DocumentOpener {
public:
    static constexpr int Opened = 33;
    static constexpr int DocumentNotFound = 2;
    static constexpr int NotAvailable = 0;

    virtual ~DocumentOpener() = default;

    // Opens a document file or a web address ("http...", or "www..." which
    // the platform reads as an https address) with the program the desktop
    // associates with it. window is the caller's window
    // (may be null).
    virtual int Open(void* window, const std::string& target) = 0;
    // Starts the program associated with the document file, handing it the
    // arguments as an argument list.
    virtual int OpenWith(void* window, const std::string& document, const std::vector<std::string>& arguments) = 0;
};

// The opener of a program without a desktop (tests, automation runs):
// opens nothing and says so.
class NoDocumentOpener : public DocumentOpener {
public:
    int Open(void*, const std::string&) override { return NotAvailable; }
    int OpenWith(void*, const std::string&, const std::vector<std::string>&) override { return NotAvailable; }
};
