// The design program: builds the main window on the program folder and
// runs until it closes. Started as
//   veltrano [FILE.s01 | directshow | clipboard [index] | fileautom[N] [index]]
#include "ClipboardKeeper.h"
#include "CommandLine.h"
#include "DocumentLauncher.h"
#include "EndRequest.h"
#include "FirstCall.h"
#include "InstanceFile.h"
#include "Platform.h"
#include "QtPlatform.h"
#include "SafePow.h"
#include "TValmismallitFRMView.h"
#include "TpaaikkunaFRM.h"
#include "VeltranoApplication.h"
#include "ProgramFolder.h"
#include "WindowDisplay.h"
#include "WindowStart.h"
#include "apputil.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A first call that the program a user starts answered and that closed the
// program leaves this one, on Wayland (or on X11 where the program a user
// starts could not reach the X server to hand them to the clipboard manager
// itself; elsewhere no other program could read them), only its texts for
// the clipboard (FirstCall.h):
// they are put there, and the program ends without reading the project or
// building the window. False when this start is no such hand-over.
// withoutWindow: what a start that fails says (firstcall::WithoutAWindow).
bool PutClosedCallOnTheClipboard(int& argc, char** argv, const std::string& withoutWindow)
{
    std::vector<std::string> texts;
    bool plainText = false;
    if (!firstcall::TakeClosedCall(texts, plainText))
        return false;
    windowstart::Guard start(argc, argv, "Veltrano", withoutWindow);
    VeltranoApplication app(argc, argv);
    start.Started();
    platform::QtServices services;
    services.Install();
    if (auto* clipboard = platform::Current().clipboard)
        for (const auto& text : texts)
            platform::WriteAutomationText(*clipboard, text, plainText);
    return true;
}

// Tells an error that ended the window program (on the error output and in
// a box) and gives the exit code of a program that could not go on.
int EndAfterError(const char* what)
{
    std::fprintf(stderr, "Veltrano: the program ends after an error: %s\n", what);
    VeltranoApplication::ShowError(what);
    return 1;
}

int Run(int argc, char** argv)
{
    // A copy that keeps the clipboard answer of a program that has ended
    // ends at a request to end by the request's own default action, at any
    // moment.
    const std::vector<std::string> own = windowdisplay::ReadWindowOptions(argc, argv).arguments;
    const bool keeper = own.size() == 1 && own[0] == clipboardkeeper::KeeperArgument;
    // A first call that the program a user starts answered and handed over:
    // every end of a start that fails says what became of it. One that
    // closed the program leaves this one nothing but its texts for the
    // clipboard: the program's close is over, and such an end takes its
    // status (0), since the caller has what it asked for.
    const firstcall::CallOutcome handedOver =
        keeper ? firstcall::CallOutcome::NotAnswered : firstcall::HandedOverCall();
    if (handedOver == firstcall::CallOutcome::AnsweredAndClosed)
        windowdisplay::CloseIsOver(0);
    const std::string withoutWindow = firstcall::WithoutAWindow(handedOver);
    // A crash from here to the first window (the project read meanwhile
    // too) is told as a crash of the start, the instance file removed.
    if (!keeper)
        windowstart::WatchTheStart("Veltrano", firstcall::WhatBecameOfTheCall(handedOver));
    // The design program notes a request to end (SIGTERM, SIGINT, SIGHUP)
    // from its first step, which also takes one that the program a user
    // starts held back while this one took its place: while the check
    // below waits for the X server and while the window library connects,
    // it ends the program at once, with nothing said; later it is honoured
    // at the next safe point (below).
    const int wakeFd = keeper ? -1 : endrequest::Install();
    // The instance file that the program a user starts handed over is this
    // program's from here on: a request noted so far only waits for the
    // steps below, and every end removes the file.
    if (!keeper)
        instancefile::AdoptHandedOverAtStart(ProgramFolder());
    // Without a display the window library would abort: the program says
    // what is missing and what became of a call (one not answered stays in
    // its file for the next start) and ends.
    windowdisplay::EndWithoutWindow(argc, argv, "Veltrano", withoutWindow);
    if (keeper)
        return clipboardkeeper::Keep(argc, argv);
    if (PutClosedCallOnTheClipboard(argc, argv, withoutWindow))
        return 0;
    // Powers that overflow or have no real result give finite values, which
    // the formula sheets and checks rely on.
    SetMathErrorRule(true);
    ConfigureHeap();
    // The program's own arguments are those the window library leaves it
    // (its options, wherever they stand, are its own).
    const windowdisplay::WindowOptions options = windowdisplay::ReadWindowOptions(argc, argv);
    std::vector<std::string> arguments = options.arguments;
    // A start for a person (no automation call) on a window platform that
    // shows no window would wait for ever for an answer to a window no one
    // sees (the terms of use first): the program says so, with what to do,
    // and ends before it has read or taken anything. The platform named
    // tells it at once where its name tells it (offscreen, minimal,
    // vkkhrdisplay); the one the window library took of a list of them
    // (one that falls back on offscreen), and one that has no screen, once
    // the library has started. Clipboard automation there would wait for
    // ever too: the platform keeps its clipboard in the program alone, where
    // no caller reaches it.
    const std::string first = arguments.empty() ? "" : arguments[0];
    const bool forTests = TakeWindowForTests(arguments);
    const StartupModes modes = ParseCommandLine(first, "");
    const bool forAPerson = !forTests && modes.automationMode == 0;
    const bool byClipboard = !forTests && modes.automationMode != 0 && modes.fileCallNumber == 0;
    const std::string& named = options.platform;
    const auto noOneSees = [forAPerson, byClipboard, &withoutWindow](const std::string& platform,
                                                                     windowdisplay::Showing showing,
                                                                     const std::string& chosenBy) {
        if (!(forAPerson || byClipboard) || showing == windowdisplay::Showing::OnAScreen)
            return false;
        const auto waiting = forAPerson ? windowdisplay::Waiting::ForAPerson : windowdisplay::Waiting::ForAClipboardCall;
        std::fputs(windowdisplay::NoOneSeesTheWindowMessage("Veltrano", platform, chosenBy, showing, waiting,
                                                            withoutWindow)
                       .c_str(),
                   stderr);
        return true;
    };
    if (noOneSees(named, windowdisplay::ShowingOf(named), "that " + options.platformNamedBy + " names"))
        return windowdisplay::NoDisplayExitCode;
    // The project is read from the first moment, while the libraries of the
    // window start up.
    auto reading = TpaaikkunaFRM::ReadProjectAhead(arguments);
    // A start that goes on unseen (a call) runs as on offscreen where the
    // platform cannot show its window: the program starts anew there, and
    // hands its next run the instance file handed over to it.
    windowstart::Restart restart(argc, argv, "Veltrano", true, [] {
        instancefile::HandOverInstanceNumber(ProgramFolder(), instancefile::AdoptHandedOver(ProgramFolder()));
    });
    // What the window library cannot do with the display ends the program
    // as the check does; a request to end while it connects ends it too.
    std::unique_ptr<VeltranoApplication> app;
    {
        windowstart::Guard start(argc, argv, "Veltrano", withoutWindow, forAPerson || byClipboard ? nullptr : &restart);
        app = std::make_unique<VeltranoApplication>(argc, argv);
        start.Started();
    }
    // The platform taken is told as named where it is the one named (its
    // options too), else by its name and of what it was taken.
    const windowstart::Platform taken = windowstart::PlatformTaken();
    std::string takenName = taken.name, takenBy = "that the window library took";
    if (named.find(';') == std::string::npos && named.substr(0, named.find(':')) == taken.name) {
        takenName = named;
        takenBy = "that " + options.platformNamedBy + " names";
    } else if (!named.empty()) {
        takenBy += " of those " + options.platformNamedBy + " names (\"" + named + "\")";
    }
    if (noOneSees(takenName, taken.showing, takenBy))
        return windowdisplay::NoDisplayExitCode;
    // A start that goes on unseen starts anew on offscreen where the
    // platform taken has no screen or shows no window of widgets, before the
    // program has made a window; the platform's own take-down comes first
    // (it gives the console back).
    if (windowstart::StartsAnewOnOffscreen(taken))
        restart.OnOffscreen("the window platform \"" + takenName + "\" " + takenBy + " shows no window (" +
                                windowdisplay::WhyNoOneSees(taken.showing) + ")",
                            [&app] { app.reset(); });
    // Every later step may wait on the X server too (the first window
    // shown, a clipboard call answered, the windows taken down at the end):
    // from here to the program's last step a request to end that the
    // program cannot honour, since it no longer moves, ends it all the same.
    windowstart::WatchTheRun("Veltrano");
    app->LoadFontsInBackground();
    int exitCode = 0;
    try {
        // Numbers in files never follow the user's locale.
        std::setlocale(LC_NUMERIC, "C");

        platform::QtServices services;
        services.Install();
        DocumentLauncher documentLauncher;  // outlives the window's project
        TpaaikkunaFRM window(arguments, std::move(reading));
        window.Project().SetDocumentOpener(&documentLauncher);
        // Once the window's close has saved what it saves, what is left
        // takes the windows down (and, for a clipboard answer, hands the
        // clipboard over below, still part of the close).
        window.closeSaved = [&window](int code) {
            if (!window.KeepsClipboardAnswer())
                windowdisplay::CloseIsOver(code);
        };
        // Where the display goes (a desktop session whose X server ends
        // first, a forwarded display that drops) the window cannot close,
        // but what its close saves is saved all the same, for as long as
        // the window is there.
        windowstart::SaveAsTheDisplayGoes([&window] { window.SaveAsTheDisplayGoes(); });
        struct Forget {
            ~Forget() { windowstart::SaveAsTheDisplayGoes(nullptr); }
        } forget;
        // A new model from a template: the templates window offers the
        // templates of the structure type; Cancel or no model is no choice.
        window.chooseTemplate = [&window](int type) {
            std::string chosen = "?";
            TValmismallitFRMView chooser(&window, window.Project(), &chosen, type);
            if (chooser.exec() != QDialog::Accepted || chosen.size() < 4)
                return std::string();
            return chosen;
        };
        // A request to end (SIGTERM from a calling program, SIGHUP at logout,
        // Ctrl+C) closes the window without questions as soon as the event
        // loop runs, in every state of the program, so that the instance file
        // is removed, the project list saved and unsaved work kept as a
        // recovery copy; a running automation call stops before its next job.
        // The close comes first, before anything waits on the display (a box
        // or dialog open at that moment is closed after it: taking it down
        // may take round trips to a slow display); a close that such a box of
        // the close itself held up goes on, forced, once it is closed.
        // Before the first showing (the damaged data folder's box) the box is
        // closed and that is all: the program ends after the box.
        auto endNow = [&window] {
            endrequest::Drain();
            if (!endrequest::Pending())
                return;
            window.CloseAtRequestToEnd();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        };
        std::unique_ptr<QSocketNotifier> wake;
        if (wakeFd >= 0) {
            wake = std::make_unique<QSocketNotifier>(wakeFd, QSocketNotifier::Read);
            QObject::connect(wake.get(), &QSocketNotifier::activated, &window, endNow);
        }
        QTimer endWatch;  // for a request that came before the notifier
        QObject::connect(&endWatch, &QTimer::timeout, &window, endNow);
        endWatch.start(200);
        // A damaged data folder is told before the window shows; the
        // program then ends.
        if (!window.CheckDataFolderAtStart()) {
            windowdisplay::CloseIsOver(1);
            return 1;
        }
        services.dialogs.SetParent(&window);
        // An automation start answers its first call first.
        if (window.FirstShowingBeforeShow()) {
            // A request to end that came meanwhile (it stopped the first
            // call) closes the window before it shows: over a slow display
            // showing it would take many round trips.
            endrequest::Drain();
            if (endrequest::Pending()) {
                window.CloseAtRequestToEnd();
            } else {
                window.show();
                QTimer::singleShot(0, &window, [] { windowstart::FirstWindowShown(); });
                app->exec();
            }
        }
        exitCode = window.ExitCode();
        // A clipboard answer stays readable after the program ends.
        if (window.KeepsClipboardAnswer())
            clipboardkeeper::HandOver();
        // The program's own close is over: what follows takes the windows
        // and the window library down.
        windowdisplay::CloseIsOver(exitCode);
    } catch (const std::exception& error) {
        // The windows could not be made, or an error nothing expected ended
        // the run: the program says so (also where no box is shown, as in
        // automation) and ends with a failure, never as if all went well.
        exitCode = EndAfterError(error.what());
    } catch (...) {
        exitCode = EndAfterError("Unexpected error");
    }
    windowdisplay::CloseIsOver(exitCode);
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    windowdisplay::End(Run(argc, argv));
}
