// The report generator's main window. In normal use it is never shown: the
// start-up runs the entry group of "printout.dat", replays the recorded PDF
// commands and ends. With the marker "TQ_user.dat" beside the program it
// stays open as a developer window, showing the main command file, with
// buttons to run the script, to see the debug log and to open the PDF
// commands window.
#pragma once

#include "Kaikki_data.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace folivex {

class TSetupFRM : public QWidget {
    Q_OBJECT
public:
    TSetupFRM(const std::string& programPath, std::vector<std::string> arguments, QWidget* owner = nullptr);
    ~TSetupFRM() override;

    // The start-up sequence. In developer mode: shows the window 450 pixels
    // high and returns true (the caller runs the event loop). Otherwise runs
    // and replays, and returns false; an exception of the run or the replay
    // is kept in Error() and, on a real display only, the window shows the
    // error strip with "Quit" (the caller then runs the event loop).
    bool FormShow();
    // The text of the exception that stopped the start-up, "" when none.
    const std::string& Error() const { return error_; }
    bool ShowsError() const { return showsError_; }

    // Shows the main command file on the setup page: at most SetupLinesShown
    // of its lines (a script has some hundreds), then a line that says how
    // many more it holds, so that a file of millions of lines never holds
    // the program while the page lays them out.
    void ShowSetup();
    static constexpr int SetupLinesShown = 10000;
    void LoadDataBTNClick();
    void RunCommandsBTNClick();
    // Opens the PDF commands window (developer mode) or replays at once.
    void Button1Click();

    KAIKKI_data& Data() { return *data_; }

    QLabel* Label2 = nullptr;
    QPushButton* QuitBTN = nullptr;
    QPushButton* LoadDataBTN = nullptr;
    QPushButton* RunCommandsBTN = nullptr;
    QPushButton* Button1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QPlainTextEdit* SetupMemo = nullptr;
    QPlainTextEdit* CommandsMemo = nullptr;

private:
    void ShowErrorStrip();
    std::unique_ptr<KAIKKI_data> data_;
    std::string error_;
    bool showsError_ = false;
};

// True when windows can be shown to a person (not the offscreen or minimal
// platform of tests and batch runs).
bool HasRealDisplay();

} // namespace folivex
