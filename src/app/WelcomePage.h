// The welcome page's rules without a window library: the layout of its link
// images, the meaning of an image's action text, the address of a web page
// with the query that tells the site who asks, and the computer line of the
// About window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class KieliSanasto;

namespace welcome {

// "http..." or "www." at the start, without regard to case.
bool IsWebAddress(const std::string& text);

enum class ActionKind { Template, OutsideWindow, Web };
struct Action {
    ActionKind kind = ActionKind::Web;
    std::string target;  // the address or file (empty for the template)
};
// "[TEMPLATE_START]" (any case) opens the template window; a text whose
// first 15 characters are "[EXTERNAL_WINDOW" (any case) opens the rest of
// it from its 18th character on in an outside window; anything else is a
// web page (an address, or a file of the data folder).
Action ClassifyAction(const std::string& text);

// One value of the web query: every "+" becomes "(plus)", then the text is
// percent-encoded.
std::string QueryValue(const std::string& text);
// The address with the query "?username=..&computername=..&software=..&painike=<mode>"
// in modes 1 and 2; in any other mode the address alone.
std::string WebPageAddress(const std::string& address, int mode, const std::string& user,
                           const std::string& computer, const std::string& software);

// The link images of the welcome page: images 1-10 (index 0-9) from group
// 121, images 11-15 (index 10-14) from group 131.
struct Image {
    bool present = false;  // the group has the row and the picture file exists
    int width = 0;
    int height = 0;
    std::string hint;
};
struct ImagePlace {
    bool visible = false;
    int left = 0;
    int top = 0;
};
struct LayoutInput {
    int mode = 1;            // P566: 1 horizontal, other vertical (2 left edge, 3 right edge)
    int panelWidth = 0;      // the image panel as designed
    int panelHeight = 0;
    bool farEndActions = false;  // group 133 has rows
    bool hasWelcomePage = false; // group 123 has rows
    std::array<Image, 15> images;
};
struct Layout {
    std::array<ImagePlace, 15> places;
    int panelWidth = 0;
    int panelHeight = 0;
    bool welcomeTab = false;  // false: the welcome tab is hidden
};
Layout LayOut(const LayoutInput& input);

// The About window's computer line: 1261/1, the memory in whole Mb, ", ",
// 1261/2 and the number of processors. Empty when group 1261 has no rows.
std::string ComputerInfoText(const KieliSanasto& vocabulary, std::uint64_t physicalMemoryBytes, int processors);
// The platform's total physical memory (0 when unknown) and processors.
std::uint64_t PhysicalMemoryBytes();
int ProcessorCount();
// The user's and the computer's names as the platform gives them ("" when
// it gives none).
std::string UserName();
std::string ComputerName();

} // namespace welcome
