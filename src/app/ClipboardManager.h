// A text for the clipboard from a program that ends at once, without a
// window library. On X11 the clipboard holds only a promise of the program
// that put a text there: the text is gone when that program ends, unless a
// clipboard manager (the owner of the selection CLIPBOARD_MANAGER) took it
// over; a program that ends asks the manager to take it (the manager's
// SAVE_TARGETS conversion). A text put there by a program that ends at once
// is thus read only where a manager runs, and then from the manager.
//
// HandToClipboardManager does that whole exchange with the X server itself
// (through the xcb library, loaded only when called): it looks for a
// clipboard manager on the display that DISPLAY names and, when one runs,
// puts the text on the clipboard, asks the manager to take it, serves the
// manager's requests and returns once the manager said it took it. Every
// wait on the server, the connection's included, ends by timeoutMs (a
// server that takes the connection and never answers is one that is not
// reached) and at a request to end. With no manager nothing is put
// anywhere.
//
// Nothing here needs a window library.
#pragma once

#include <string>

namespace clipboardmanager {

enum class Outcome {
    NoDisplay,     // no X server reached (or no xcb library): nothing was done
    NoManager,     // no clipboard manager runs: nothing was put on the clipboard
    Kept,          // the manager took the text
    NotKept,       // a manager runs, but it did not take the text in time or refused it
                   // (or the server stopped answering)
    EndRequested,  // the program was asked to end during the exchange, which was given up
};

// The text as the design program puts an automation text there: with
// plainText as plain text (UTF-8 text and its usual names), else in the
// registered format (platform::ZentravixMimeType, the text with a closing
// zero byte).
Outcome HandToClipboardManager(const std::string& text, bool plainText, int timeoutMs = 5000);

// Which window platform the window program would start on with the
// command line argc, argv, told as the window library takes it: the
// platform named (windowdisplay::ReadWindowOptions: the last -platform,
// else QT_QPA_PLATFORM), whose first entry, up to a ';' or a ':', names
// it; else DISPLAY and WAYLAND_DISPLAY.
enum class WindowPlatform {
    OwnClipboard,  // any named but X11 and Wayland (offscreen, minimal, linuxfb, eglfs, ...): the clipboard lives in
                   // the process alone
    X11,           // xcb
    Other,         // Wayland, or none named where Wayland may be taken: only the window program can tell
};
WindowPlatform PlatformOfTheWindowProgram(int argc, char** argv);

} // namespace clipboardmanager
