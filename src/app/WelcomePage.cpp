#include "WelcomePage.h"

#include "KieliSanasto.h"
#include "apputil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace welcome {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool IsWebAddress(const std::string& text)
{
    const std::string head = Lower(text.substr(0, 4));
    return head == "http" || head == "www.";
}

Action ClassifyAction(const std::string& text)
{
    Action action;
    if (Lower(text) == "[template_start]") {
        action.kind = ActionKind::Template;
        return action;
    }
    if (Lower(text.substr(0, 15)) == "[external_windo") {
        action.kind = ActionKind::OutsideWindow;
        action.target = text.size() > 17 ? text.substr(17) : std::string();
        return action;
    }
    action.target = text;
    return action;
}

std::string QueryValue(const std::string& text)
{
    std::string replaced;
    for (char c : text) {
        if (c == '+')
            replaced += "(plus)";
        else
            replaced += c;
    }
    return PercentEncode(replaced);
}

std::string WebPageAddress(const std::string& address, int mode, const std::string& user,
                           const std::string& computer, const std::string& software)
{
    if (mode != 1 && mode != 2)
        return address;
    return address + "?username=" + QueryValue(user) + "&computername=" + QueryValue(computer) +
           "&software=" + QueryValue(software) + "&painike=" + std::to_string(mode);
}

Layout LayOut(const LayoutInput& input)
{
    Layout out;
    out.panelWidth = input.panelWidth;
    out.panelHeight = input.panelHeight;
    const bool horizontal = input.mode == 1;

    // Far-end images, from the panel's far edge inward.
    if (input.farEndActions) {
        int u = horizontal ? input.panelWidth - 4 : input.panelHeight - 4;
        for (int k = 1; k <= 5; ++k) {
            const Image& image = input.images[9 + k];
            if (!image.present)
                continue;
            ImagePlace& place = out.places[9 + k];
            place.visible = true;
            if (horizontal) {
                place.left = u - image.width;
                place.top = 4;
                u -= image.width + 10;
            } else {
                place.left = 4;
                place.top = u - image.height;
                u -= image.height + 10;
                if (k == 1)
                    out.panelWidth = image.width + 8;
            }
            if (image.hint == "HIDE")
                place.visible = false;  // the space stays taken
        }
    }
    if (!input.hasWelcomePage)
        return out;
    out.welcomeTab = true;

    int x = 4, y = 4;
    const Image& first = input.images[0];
    if (first.present) {
        ImagePlace& place = out.places[0];
        place.visible = first.hint != "HIDE";
        place.left = 4;
        place.top = 4;
        if (horizontal) {
            out.panelHeight = first.height + 8;
            x = first.width + 14;
        } else {
            out.panelWidth = first.width + 8;
            y = first.height + 14;
        }
    }
    for (int k = 2; k <= 10; ++k) {
        const Image& image = input.images[k - 1];
        if (!image.present)
            continue;
        ImagePlace& place = out.places[k - 1];
        place.visible = true;
        place.left = x;
        place.top = y;
        if (horizontal)
            x += image.width + 10;
        else
            y += image.height + 10;
    }
    return out;
}

std::string ComputerInfoText(const KieliSanasto& vocabulary, std::uint64_t physicalMemoryBytes, int processors)
{
    if (vocabulary.GetRowCount(1261) < 1)
        return std::string();
    char memory[64];
    std::snprintf(memory, sizeof memory, "%.0f Mb", static_cast<double>(physicalMemoryBytes / 1048576u));
    return vocabulary.GetText(1261, 1) + memory + ", " + vocabulary.GetText(1261, 2) + std::to_string(processors);
}

std::uint64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}

int ProcessorCount()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::string UserName()
{
    const char* name = std::getenv("USER");
    return name ? std::string(name) : std::string();
}

std::string ComputerName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return std::string(name);
}

} // namespace welcome
