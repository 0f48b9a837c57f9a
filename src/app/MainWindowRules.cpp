/*
 * Decides steps, program launches, slots and sizes from plain values, and keeps no state between
 * calls. What depends on the outside, such as whether a file exists, whether a slot is in use or
 * how wide a text is, comes in as a callback, so the rules run without a window. A default step,
 * or a launch whose start is false, tells the caller to do nothing.
 */
#include "MainWindowRules.h"

#include "KieliSanasto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace mainwindow {

NextStep GeneratedLoadStep(int result, int quickLoadMode, int polling)
{
    // Only 51 to 59 carry a generator group: 53 opens the wizard on group 3, while 50 and 60 lead
    // nowhere.
    if (result < 51 || result > 59)
        return {};
    if (quickLoadMode == 1)
        return {NextStep::Wizard, result - 50};
    // The assistant gets the same vocabulary group 18 whatever the refused generator group was,
    // and is held back while polling is not 0.
    if (quickLoadMode == 2 && polling == 0)
        return {NextStep::Assistant, 18};
    return {};
}

NextStep QuickLoadStep(int button, int quickLoadMode, int polling)
{
    if (quickLoadMode == 1)
        return {NextStep::Wizard, button == 2 ? 2 : 1};
    if (quickLoadMode == 2 && polling == 0)
        return {NextStep::Assistant, button == 2 ? 17 : 18};
    return {};
}

NextStep WizardButtonStep(int wizardMode, int polling)
{
    // Modes 1 and 11 both open page 1, whatever the polling state; only the assistant waits for
    // polling 0.
    if (wizardMode == 1 || wizardMode == 11)
        return {NextStep::Wizard, 1};
    if (wizardMode == 2 && polling == 0)
        return {NextStep::Assistant, 16};
    return {};
}

namespace {

// A path of the language file below the program folder, with '/' between.
std::string Below(const std::string& folder, std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    // Leading separators are dropped so that a stored "\Tools\a.exe" still lands below the folder:
    // "/opt/v" gives "/opt/v/Tools/a.exe".
    while (!name.empty() && name.front() == '/')
        name.erase(name.begin());
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool ProgramThere(const std::string& path, const std::function<bool(const std::string&)>& fileExists)
{
    if (fileExists(path))
        return true;
    const std::string exe = ".exe";
    // The strict size test keeps a bare ".exe" from being cut to an empty path. The comparison is
    // case-sensitive, so ".EXE" gets no second try.
    return path.size() > exe.size() && path.compare(path.size() - exe.size(), exe.size(), exe) == 0 &&
           fileExists(path.substr(0, path.size() - exe.size()));
}

} // namespace

AssistantLaunch PlanAssistantProgram(const KieliSanasto& words, int group, const std::string& programFolder,
                                     int structureCode, int tabIndex, int instance,
                                     const std::function<bool(const std::string&)>& fileExists)
{
    AssistantLaunch launch;
    const int rows = words.GetRowCount(group);
    if (rows < 2)
        return launch;
    launch.program = Below(programFolder, words.GetText(group, 1));
    // From here on program is filled although start stays false, so callers must test start and
    // not the path.
    if (!ProgramThere(launch.program, fileExists))
        return launch;
    launch.workingFolder = Below(programFolder, words.GetText(group, 2));
    launch.parameters = rows >= 3 ? words.GetText(group, 3) : std::string();
    // Three ints of up to 11 characters, two commas and the end mark need 36 bytes at most.
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "%d,%d,%d", structureCode, tabIndex, instance);
    // No separator is added, so row 3 must itself end with whatever has to stand before the
    // numbers.
    launch.parameters += numbers;
    if (rows > 3) {
        launch.hasCaption = true;
        launch.caption = words.GetText(group, 4);
    }
    launch.start = true;
    return launch;
}

AssistantLaunch PlanProjectManager(const KieliSanasto& words, const std::string& programFolder,
                                   const std::function<bool(const std::string&)>& fileExists)
{
    AssistantLaunch launch;
    if (words.GetRowCount(15) < 2)
        return launch;
    launch.program = Below(programFolder, words.GetText(15, 1));
    if (!ProgramThere(launch.program, fileExists))
        return launch;
    launch.workingFolder = Below(programFolder, words.GetText(15, 2));
    launch.start = true;
    return launch;
}

int SupportClickQuestion(int support, int count, double width, bool everySupport, double pitchDegrees)
{
    // Written as a negated comparison so that a pitch that is not a number also asks nothing.
    if (!(pitchDegrees < 90.0) || support < 1 || support > count)
        return 0;
    if (!everySupport && support != 1 && support != count)
        return 0;
    return width > 0.0 ? 3 : 8;
}

int ChooseHangerSlot(const std::array<std::string, 5>& files, const std::string& chosen, bool haveSupport,
                     const std::function<bool(int)>& slotInUse)
{
    if (!haveSupport)
        return 0;
    // A slot already holding the file wins even when supports use it, so the same file is not put
    // into a second slot.
    for (int e = 0; e < 5; ++e)
        if (files[static_cast<std::size_t>(e)] == chosen)
            return e;
    for (int e = 0; e < 5; ++e)
        if (!slotInUse(e))
            return e;
    return 0;
}

PicturePlace FitHangerPicture(int pictureWidth, int pictureHeight, int frameWidth, int frameHeight)
{
    PicturePlace place;
    // A broken file loads as a picture without size: nothing to scale.
    if (pictureWidth <= 0 || pictureHeight <= 0 || frameWidth <= 2 || frameHeight <= 2)
        return place;
    // The smaller ratio keeps both sides inside the frame. A 100 x 50 picture in a 202 x 202 frame
    // gets min(2, 4) = 2, so it becomes 200 x 100 at left 1, top 50.
    const double f = std::min(static_cast<double>(frameWidth - 2) / pictureWidth,
                              static_cast<double>(frameHeight - 2) / pictureHeight);
    place.width = static_cast<int>(f * pictureWidth);
    place.height = static_cast<int>(f * pictureHeight);
    place.top = place.height < frameHeight - 3 ? (frameHeight - (place.height + 2)) / 2 : 1;
    place.left = place.width < frameWidth - 3 ? (frameWidth - (place.width + 2)) / 2 : 1;
    // Truncation can bring a very thin picture down to 0 pixels on one side; it is then not shown.
    place.shown = place.width > 0 && place.height > 0;
    return place;
}

int StatusPanelWidth(int barWidth)
{
    // A bar of 900 gives 450, one of 1050 or more gives 600, and one of 800 gives 350, which is
    // not above the limit and returns -1.
    const int v = std::min(barWidth - 450, 600);
    return v > 350 ? v : -1;
}

std::size_t WholeWordsThatFit(const std::string& text, int room, const std::string& mark,
                              const std::function<int(const std::string&)>& width)
{
    if (width(text) <= room)
        return text.size();
    std::size_t fits = 0;
    // Each end is a blank after a word, so the cut leaves out the blank itself. The search stops
    // at the first piece that is too wide, which relies on width growing with the text.
    for (std::size_t end = text.find(' '); end != std::string::npos; end = text.find(' ', end + 1)) {
        // A run of blanks ends one word only once.
        if (end == 0 || text[end - 1] == ' ')
            continue;
        if (width(text.substr(0, end) + mark) > room)
            break;
        fits = end;
    }
    return fits;
}

int MaterialPanelHeight(int pictureHeight)
{
    if (pictureHeight < 0)
        return 1;
    // The minimum applies to small pictures too: height 60 gives 100, height 120 gives 125.
    return std::max(pictureHeight + 5, 100);
}

bool LayOutQuickLoadButtons(int panelWidth, int firstLeft, QuickLoadButtons& out)
{
    if (panelWidth <= 50)
        return false;
    // The 4 is the gap between the halves. Panel 200 with firstLeft 8 gives halves of 90, the
    // second at 102, and a full width of 184, so both rows end at 192.
    out.halfWidth = (panelWidth - 2 * firstLeft - 4) / 2;
    out.secondLeft = firstLeft + out.halfWidth + 4;
    out.fullWidth = panelWidth - 2 * firstLeft;
    return true;
}

bool TopBarShowsLogo(int barWidth, int buttonsWidth, int logoWidth)
{
    return barWidth >= std::max(300, buttonsWidth + logoWidth + 40);
}

bool ResultsHeaderShowsAxes(int headerWidth, int totalTextWidth, int pictureWidth, int otherParts)
{
    return headerWidth >= totalTextWidth + pictureWidth + 44 + otherParts;
}

} // namespace mainwindow
