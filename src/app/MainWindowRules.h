// Decisions of the main window's page handlers, menus and panels that need
// no window library: what a refused generated load, a quick-load or wizard
// button leads to, how an assistant program is started, which question a
// click on a support asks, which library slot a chosen hanger file takes,
// where a hanger picture stands in its frame, and the sizes of the panels
// that lay out their children in code.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class KieliSanasto;

namespace mainwindow {

// ---- Wizard, quick loads and generated loads ---------------------------

// What a button or a refused edit leads to: nothing, the quick-structure
// wizard on a page or generator group (value), or an assistant program of
// a vocabulary group (value).
struct NextStep {
    enum Kind { Nothing, Wizard, Assistant } kind = Nothing;
    int value = 0;
    bool operator==(const NextStep& o) const { return kind == o.kind && value == o.value; }
};

// A change or double click answered 50 + n (a load of generator group n);
// quickLoadMode is P622, polling the window's automation polling state.
NextStep GeneratedLoadStep(int result, int quickLoadMode, int polling);
// The quick-load buttons: button 1 (PikaKuorma2BTN) or 2 (PikaKuorma2bBTN).
NextStep QuickLoadStep(int button, int quickLoadMode, int polling);
// The wizard button of the start page; wizardMode is P621.
NextStep WizardButtonStep(int wizardMode, int polling);

// ---- Assistant programs ------------------------------------------------

// How an assistant program of a vocabulary group starts. start is false
// when the group has fewer than 2 rows or the program file is missing.
struct AssistantLaunch {
    bool start = false;
    std::string program;        // path of the program file
    std::string workingFolder;  // program folder + row 2
    std::string parameters;     // row 3 followed by "code,tab,instance"
    bool hasCaption = false;    // a row 4 names the caption of the window
    std::string caption;
};

// fileExists tells whether a program path names a file (a name ending
// ".exe" may stand for the file without it).
AssistantLaunch PlanAssistantProgram(const KieliSanasto& words, int group, const std::string& programFolder,
                                     int structureCode, int tabIndex, int instance,
                                     const std::function<bool(const std::string&)>& fileExists);
// The project manager (group 15): no parameters, no caption.
AssistantLaunch PlanProjectManager(const KieliSanasto& words, const std::string& programFolder,
                                   const std::function<bool(const std::string&)>& fileExists);

// ---- Accessories page ---------------------------------------------------

// The question a click on support c (1..count) asks: 3 (408/3, make it a
// joist-hanger support) for a bearing width above 0, 8 (408/8, give it a
// bearing of 45 mm) otherwise; 0 asks nothing: a vertical member, a
// support outside 1..count, or an inner support unless every support may
// take a hanger (P381 above 0).
int SupportClickQuestion(int support, int count, double width, bool everySupport, double pitchDegrees);

// The library slot 0..4 that a chosen hanger file goes into: the slot that
// already holds that file, else the first slot no support uses, else 0.
// Without a chosen support the slot is always 0.
int ChooseHangerSlot(const std::array<std::string, 5>& files, const std::string& chosen, bool haveSupport,
                     const std::function<bool(int)>& slotInUse);

// The hanger picture in its frame: scaled to fit (frame - 2 pixels either
// way, small pictures grow) with its aspect kept, and centred. shown is
// false for a picture without size.
struct PicturePlace {
    bool shown = false;
    int left = 0, top = 0, width = 0, height = 0;
};
PicturePlace FitHangerPicture(int pictureWidth, int pictureHeight, int frameWidth, int frameHeight);

// ---- Panels laid out in code -------------------------------------------

// The status bar's middle panel: its new width, or -1 to leave it.
int StatusPanelWidth(int barWidth);
// The status bar's first panel (the structure type) keeps this width, and
// the third panel (the hints) takes what the first two leave: a text never
// moves the panels.
constexpr int StatusTypePanelWidth = 200;
// How much of a text that is too wide for its room to show: the number of
// bytes up to the end of the last whole word that fits together with the
// mark that says the text goes on (width measures a piece of text, the
// mark included); 0 when not even the first word fits. A text that fits
// whole gives its whole length.
std::size_t WholeWordsThatFit(const std::string& text, int room, const std::string& mark,
                              const std::function<int(const std::string&)>& width);
// The material information panel's height for a picture of that height
// (-1: no picture).
int MaterialPanelHeight(int pictureHeight);
// The quick-load buttons' panel: the quick-load buttons share the first row
// (each halfWidth when both show, the second at secondLeft), the loads and
// combinations button spans the second row (fullWidth), so that its long
// text has the panel's whole width; false (nothing to do) for a panel of 50
// pixels or less.
struct QuickLoadButtons {
    int halfWidth = 0;
    int secondLeft = 0;
    int fullWidth = 0;
};
bool LayOutQuickLoadButtons(int panelWidth, int firstLeft, QuickLoadButtons& out);
// The top bar shows its logo only when the bar is at least 300 pixels wide
// and has room for the logo beside the structure-type buttons with 40
// pixels to spare.
bool TopBarShowsLogo(int barWidth, int buttonsWidth, int logoWidth);
// The design page's results header shows its axis picture only when the
// total's text, the picture and 44 pixels (the light and the margins) fit,
// besides the width its buttons take (otherParts).
bool ResultsHeaderShowsAxes(int headerWidth, int totalTextWidth, int pictureWidth, int otherParts);

} // namespace mainwindow
