// The PDF report as the program prints it (the printout hand-off and the
// built report generator), read back word by word: no word overprints a
// word of another cell, and none leaves the text area of the page. The
// pages are rendered into the build folder to look at.
#include "testapp.h"
#include "MemberFigure.h"
#include "QtCanvas.h"
#include "QtPlatform.h"
#include "PrintoutTemplate.h"
#include "QELPUU_data.h"
#include "TpaaikkunaFRM.h"
#include "testutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Word {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

// The text with the PDF's ligatures ("ﬁ", "ﬂ", ...) read as their letters.
std::string WithoutLigatures(std::string text)
{
    for (const auto& [ligature, letters] : {std::pair{"ﬁ", "fi"}, {"ﬂ", "fl"}, {"ﬀ", "ff"}, {"ﬃ", "ffi"}, {"ﬄ", "ffl"}})
        for (std::size_t at; (at = text.find(ligature)) != std::string::npos;)
            text.replace(at, std::string(ligature).size(), letters);
    return text;
}

// Every word of the PDF with its box in points (pdftotext -bbox-layout).
std::vector<Word> WordBoxes(const std::string& pdf)
{
    const std::string html = testutil::capture("pdftotext -bbox-layout '" + pdf + "' - 2>/dev/null");
    std::vector<Word> words;
    int page = 0;
    const std::regex item(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), item); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].length() == 0) {
            ++page;
            continue;
        }
        // The word's text with its HTML entities read back.
        std::string text = (*it)[5];
        for (const auto& [entity, letter] : {std::pair{"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"},
                                             {"&amp;", "&"}})
            for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
                text.replace(at, std::string(entity).size(), letter);
        words.push_back({page, std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                         WithoutLigatures(text)});
    }
    return words;
}

std::string Describe(const Word& w)
{
    std::ostringstream s;
    s << "page " << w.page << " \"" << w.text << "\" x " << w.xMin << ".." << w.xMax << " y " << w.yMin << ".."
      << w.yMax;
    return s.str();
}

// The faults of the layout: pairs of words whose boxes overlap (by more
// than a hair: the boxes of neighbouring glyphs may touch), and words that
// pass the edges of the text area (A4, margins of the shipped layout:
// left 15 mm, right 10 mm, top and bottom 10 mm).
std::vector<std::string> LayoutFaults(const std::vector<Word>& words)
{
    constexpr double mm = 72.0 / 25.4;
    constexpr double hair = 0.3;
    const double left = 15 * mm - hair, right = (210 - 10) * mm + hair;
    const double top = 10 * mm - hair, bottom = (297 - 10) * mm + hair;
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& a = words[i];
        if (a.xMin < left || a.xMax > right || a.yMin < top || a.yMax > bottom)
            faults.push_back("outside the text area: " + Describe(a));
        for (std::size_t j = i + 1; j < words.size() && faults.size() < 40; ++j) {
            const Word& b = words[j];
            if (b.page != a.page)
                continue;
            const double dx = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double dy = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (dx > hair && dy > hair)
                faults.push_back("overprinted: " + Describe(a) + " and " + Describe(b));
        }
    }
    return faults;
}

struct Home : ProgramHome {
    Home() { fs::copy_file(FOLIVEX_BINARY, dir.file("Folivex/folivex")); }
    std::string folivex(const std::string& name) const { return dir.file("Folivex/" + name); }
};

// A report to check: a shipped example, and what is added to it first.
struct Member {
    const char* name;
    const char* example;
    void (*add)(TpaaikkunaFRM& w);
    const char* shows = "";  // a text the report holds as typed
    const char* alsoShows = "";  // and another one it holds
    const char* lacks = nullptr;  // a text the report must not hold
    double sectionWidth = 0.0;    // the least width of the section picture on page 1 [mm]
    bool nameFitsHeader = true;   // the header of every page holds the whole site and member name
};

void Nothing(TpaaikkunaFRM&) {}

// A hole (its name with a ";"), a notch at the end support, a hinge, and the
// fire design, as the dialogs and the design page store them.
void OpeningsAndFire(TpaaikkunaFRM& w)
{
    AddOpenings(w.Project(), "Duct; services");
    w.FireCheck->setChecked(true);
}

// A smaller hole and a seat at the end support within the placement rules,
// and no hinge: the member carries its loads, so the hole and notch checks
// of both situations are printed.
void OpeningsAndFireChecked(TpaaikkunaFRM& w)
{
    QELPUU_data& p = w.Project();
    const double L = p.geometry.spanLength;
    {
        const char* name[] = {"Duct; services"};
        int ints[2] = {0, 0};
        double reals[4] = {L / 3.0, 60.0, 60.0, 0.0};
        p.holes.AddRow(name, reals, ints);
    }
    {
        const char* name[] = {"Seat at the end support"};
        int ints[2] = {2, 1};
        double reals[4] = {L, 40.0, 40.0, 0.0};
        p.notches.AddRow(name, reals, ints);
    }
    w.FireCheck->setChecked(true);
}

void TurnTo(TpaaikkunaFRM& w, int page)
{
    w.PageControl1->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

// A notch in the middle of the span (30 deep, 300 long) and one at the end
// support (40 deep), both within the placement rules: the notch checks run.
void NotchMidSpan(TpaaikkunaFRM& w)
{
    QELPUU_data& p = w.Project();
    {
        const char* name[] = {"Notch for a pipe in the middle of the span"};
        int ints[2] = {1, 1};
        double reals[4] = {p.geometry.spanLength / 2.0, 30.0, 300.0, 0.0};
        p.notches.AddRow(name, reals, ints);
    }
    {
        const char* name[] = {"Seat at the end support"};
        int ints[2] = {2, 1};
        double reals[4] = {p.geometry.spanLength, 40.0, 40.0, 0.0};
        p.notches.AddRow(name, reals, ints);
    }
}

// The member hung at both ends and a joist hanger chosen at each end
// support, as a click on a candidate of the supports page chooses it.
void Hangers(TpaaikkunaFRM& w)
{
    HangSupports(w.Project());
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    w.RefreshDesignPage();
    TurnTo(w, TpaaikkunaFRM::AccessoriesPage);
    ConnectorVektori& candidates = w.Project().connectors;
    for (int support : {1, 2})
        if (const int r = candidates.FirstForSupport(support); r >= 0) {
            std::vector<int> ints = candidates.Row(r)->ints;
            ints[ConnectorInt::Selected] = 1;
            candidates.SetRow(r, nullptr, nullptr, ints);
        }
}

// The section family picked in the shape box of the design page, from the
// first row of its library.
void Family(TpaaikkunaFRM& w, int family)
{
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    const auto& order = w.Project().familyOrder;
    for (int i = 0; i < w.MuotoCB_mitoitus->count(); ++i)
        if (order[static_cast<std::size_t>(i)] == family) {
            w.MuotoCB_mitoitus->setCurrentIndex(i);
            w.MuotoCB_mitoitusChange();
            return;
        }
    ADD_FAILURE() << "no family " << family << " in the shape box";
}
void RibbedSlab(TpaaikkunaFRM& w) { Family(w, 2); }
void GluedI(TpaaikkunaFRM& w) { Family(w, 4); }

// The tapered roof beam as its structure button makes it (the question
// answered yes): the type's default member.
void Tapered(TpaaikkunaFRM& w)
{
    w.topButtons[6]->click();
    QCoreApplication::processEvents();
}

// Two spans of 3600 and 3000 and a cantilever of 1200 at the end, the loads
// over the whole member: the floor beam made an own structure (its button,
// the question answered yes), whose loads are the user's own.
void TwoSpansAndCantilever(TpaaikkunaFRM& w)
{
    QELPUU_data& p = w.Project();
    std::vector<std::string> names;
    for (int r = 0; r < p.projectLoads.rowCount; ++r)
        names.emplace_back(p.projectLoads.GetText(r, LoadNameCol));
    w.topButtons[4]->click();
    QCoreApplication::processEvents();
    p.geometry.spanLength = 7800.0;
    p.geometry.Clear();
    p.geometry.AddRowFromText(" ;1;6111000;0;90;0;0;0");
    p.geometry.AddRowFromText(" ;1;6011000;3600;90;0;0;0");
    p.geometry.AddRowFromText(" ;1;6011000;6600;90;0;0;0");
    KuormaVektori& loads = p.projectLoads;
    ASSERT_EQ(static_cast<std::size_t>(loads.rowCount), names.size());
    for (int r = 0; r < loads.rowCount; ++r) {
        const char* name[] = {names[static_cast<std::size_t>(r)].c_str()};
        std::vector<double> reals = loads.Row(r)->reals;
        if (loads.GetInt(r, LoadKindCol) != LoadPoint)
            reals[LoadX2] = 7800.0;
        loads.SetRow(r, name, reals, nullptr);
    }
}

// The names of a real job: long site, member, author and contact texts,
// quotes at the start and end of fields, and letters beyond ASCII.
void RealNames(TpaaikkunaFRM& w)
{
    QELPUU_data& p = w.Project();
    p.projectTexts[0] = "Dipl.-Ing. Jörg Müller-Lüdenscheidt";
    p.projectTexts[1] = "Ingenieurbüro Müller & Söhne, Bahnhofstraße 5, 79098 Freiburg";
    p.projectTexts[2] = "Residential building, Lindenstrasse 12";
    p.geometry.memberName = "Floor joist \"J1\", first floor, grid line 7 B-C";
}

// A real job on the floor beam: its names, a point load at mid-span in the
// case of the 2.00 kN/m2 area load, whose names are long and quoted, and a
// hole and a seat notch, both named, within their placement rules.
void RealJob(TpaaikkunaFRM& w)
{
    RealNames(w);
    QELPUU_data& p = w.Project();
    const double L = p.geometry.spanLength;
    KuormaVektori& loads = p.projectLoads;
    for (int r = 0; r < loads.rowCount; ++r)
        if (loads.GetInt(r, LoadKindCol) == LoadArea && loads.GetInt(r, LoadCaseCol) == 2) {
            const char* name[] = {"\"Nutzlast\" café 2.00 kN/m2"};
            loads.SetRow(r, name, loads.Row(r)->reals, nullptr);
        }
    loads.AddLoad("Partition wall \"W3\" (Trennwand, 3.5 kN)", 2, LoadPoint, 2, 1, 0, -3500.0, 0.0, L / 2.0, 0.0);
    {
        const char* name[] = {"Duct \"D1\" for the ventilation (Lüftungsöffnung)"};
        int ints[2] = {0, 0};
        double reals[4] = {L / 3.0, 60.0, 60.0, 0.0};
        p.holes.AddRow(name, reals, ints);
    }
    {
        const char* name[] = {"Seat at the end support, Auflager é"};
        int ints[2] = {2, 1};
        double reals[4] = {L, 40.0, 40.0, 0.0};
        p.notches.AddRow(name, reals, ints);
    }
}

void RealJobWithFire(TpaaikkunaFRM& w)
{
    RealJob(w);
    w.FireCheck->setChecked(true);
}

// The roof beam with the job's names and a long load name.
void RealNamesOnTheRoof(TpaaikkunaFRM& w)
{
    RealNames(w);
    w.Project().geometry.memberName = "Rafter \"R2\"";
    KuormaVektori& loads = w.Project().projectLoads;
    if (loads.rowCount > 0) {
        const char* name[] = {"Snow on the roof, Schneelast \"s\" (Zone 2, 450 m)"};
        loads.SetRow(0, name, loads.Row(0)->reals, nullptr);
    }
}

// The job's names with a site name of 118 characters, on a member that
// fails (a point load of 30 kN at mid-span), so that the header also
// carries the warning.
void LongSiteName(TpaaikkunaFRM& w)
{
    RealNames(w);
    QELPUU_data& p = w.Project();
    p.projectTexts[2] =
        "Residential and commercial building Lindenstrasse 12-14, second construction phase, house B with "
        "underground car parks";
    p.projectLoads.AddLoad("F", 2, LoadPoint, 2, 1, 0, -30000.0, 0.0, p.geometry.spanLength / 2.0, 0.0);
}

// The job's names with a member name of 255 characters (the longest a
// call takes), longer than the header's room.
const char* const LongName =
    "Floor joist J1 of the first floor between grid lines 7 and 8, axis B to C, under the partition wall W3 of the "
    "bathroom, doubled at the stair opening and at the shaft, checked for the client's revised layout of the second "
    "design phase, issue C (sheet 412)!";

void LongMemberName(TpaaikkunaFRM& w)
{
    RealNames(w);
    w.Project().geometry.memberName = LongName;
}

// A point load at mid-span in the case of the area load "2.00 kN/m2".
void PointLoadInAreaLoad(TpaaikkunaFRM& w)
{
    QELPUU_data& p = w.Project();
    p.projectLoads.AddLoad("F", 2, LoadPoint, 2, 1, 0, -3000.0, 0.0, p.geometry.spanLength / 2.0, 0.0);
}

class ReportLayout : public ::testing::TestWithParam<Member> {};

} // namespace

TEST_P(ReportLayout, NoWordOverprintsAnotherOrLeavesTheTextArea)
{
    Home home;
    platform::QtLauncher launcher;
    platform::Services services;
    services.dialogs = &home.dialogs;
    services.clipboard = &home.clipboard;
    services.launcher = &launcher;
    platform::Install(services);
    const std::string name = GetParam().name;
    TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/" + GetParam().example + ".s01"});
    ASSERT_TRUE(ShowAndWait(w));
    GetParam().add(w);
    w.Project().settings.SetOrAdd(502, 2.0);  // print to the PDF file
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::DesignPage);
    QCoreApplication::processEvents();
    w.RefreshDesignPage();
    w.PageControl1->setCurrentIndex(TpaaikkunaFRM::ResultFilePage);
    QCoreApplication::processEvents();
    const std::string pdf = home.folivex("Printout1.pdf");
    w.EsikatseluBTN->click();
    QElapsedTimer clock;
    clock.start();
    std::string pages;
    while (clock.elapsed() < 60000) {
        int status = -1;
        pages = testutil::capture("pdfinfo '" + pdf + "' 2>/dev/null", &status);
        if (status == 0)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    ASSERT_NE(pages.find("Pages:"), std::string::npos) << pdf;

    const std::string text = WithoutLigatures(testutil::capture("pdftotext -layout '" + pdf + "' - 2>/dev/null"));
    EXPECT_NE(text.find(GetParam().shows), std::string::npos) << GetParam().shows << "\n" << text;
    EXPECT_NE(text.find(GetParam().alsoShows), std::string::npos) << GetParam().alsoShows << "\n" << text;
    if (GetParam().lacks) {
        EXPECT_EQ(text.find(GetParam().lacks), std::string::npos) << GetParam().lacks << "\n" << text;
    }
    EXPECT_EQ(text.find("NO TEXT"), std::string::npos);
    if (GetParam().sectionWidth > 0.0) {
        // The section picture is the image of 150 or 600 pixels by 200 on
        // page 1; its printed width follows from its resolution:
        // pixels / (pixels per inch) x 25.4 mm.
        const std::string list = testutil::capture("pdfimages -list -f 1 -l 1 '" + pdf + "' 2>/dev/null");
        const std::regex row(R"(\n\s*1\s+\d+\s+image\s+(\d+)\s+200\s+\S+\s+\d+\s+\d+\s+\S+\s+\S+\s+\d+\s+\d+\s+(\d+))");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(list, m, row)) << list;
        const double printed = std::stod(m[1]) / std::stod(m[2]) * 25.4;
        EXPECT_GE(printed, GetParam().sectionWidth) << list;
    }
    const std::vector<Word> words = WordBoxes(pdf);
    ASSERT_GT(words.size(), 100u);
    // Every page's header holds the whole site and member name, word by
    // word (the header band ends 10 + 18 mm from the top of the page).
    {
        const QELPUU_data& p = w.Project();
        std::vector<std::string> wanted;
        std::istringstream in(printout::SiteAndMember(p.projectTexts[2], p.geometry.memberName));
        for (std::string word; in >> word;)
            wanted.push_back(word);
        constexpr double headerFoot = 28.0 * 72.0 / 25.4;
        // The page's picture stands in the last 25 mm of the text area: at
        // 15 + 185 - 25 = 175 mm from the page's left edge.
        constexpr double logoLeft = 175.0 * 72.0 / 25.4;
        for (const Word& x : words)
            if (x.yMax < headerFoot) {
                EXPECT_LT(x.xMax, logoLeft) << name << ": under the page's picture: " << Describe(x);
            }
        for (int page = 1; page <= words.back().page && GetParam().nameFitsHeader; ++page)
            for (const std::string& word : wanted) {
                const bool found = std::any_of(words.begin(), words.end(), [&](const Word& x) {
                    return x.page == page && x.yMax < headerFoot && x.text == word;
                });
                EXPECT_TRUE(found) << name << ": the header of page " << page << " lacks \"" << word << "\"";
            }
    }
    // The member's name stands whole in the report at least once, however
    // long: read word by word, the words of the report hold the name's.
    {
        std::string all = " ";
        for (const Word& x : words)
            all += x.text + " ";
        std::string name;
        std::istringstream in(w.Project().geometry.memberName);
        for (std::string word; in >> word;)
            name += " " + word;
        EXPECT_NE(all.find(name + " "), std::string::npos) << "the member name" << name << " is not whole in\n" << all;
    }
    // No page ends with a heading (a line in capitals, such as "DESIGN TO
    // EUROCODE 5") whose rows start the next page: the last line of a page
    // that is no rule is no heading, and a page that holds the design
    // heading holds the first row of its table.
    for (int page = 1; page <= words.back().page; ++page) {
        const std::string body = testutil::capture("pdftotext -layout -r 72 -x 0 -y 80 -W 595 -H 705 -f " +
                                                   std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf +
                                                   "' - 2>/dev/null");
        std::istringstream in(body);
        std::string last;
        for (std::string line; std::getline(in, line);)
            if (line.find_first_not_of(" -=\f") != std::string::npos)
                last = line;
        const bool letters = std::any_of(last.begin(), last.end(), [](unsigned char c) { return std::isupper(c); });
        const bool capitals = letters && std::none_of(last.begin(), last.end(), [](unsigned char c) { return std::islower(c); });
        EXPECT_FALSE(capitals) << name << ": page " << page << " ends with the heading \"" << last << "\"";
        if (body.find("DESIGN TO EUROCODE 5") != std::string::npos) {
            EXPECT_NE(body.find("Total utilisation"), std::string::npos) << name << ": page " << page << "\n" << body;
        }
    }
    const std::vector<std::string> faults = LayoutFaults(words);
    std::string listing;
    for (const std::string& f : faults)
        listing += f + "\n";
    EXPECT_TRUE(faults.empty()) << name << ":\n" << listing;

    const std::string dir = std::string(VELTRANO_RENDER_DIR) + "/report_" + name;
    fs::create_directories(VELTRANO_RENDER_DIR);
    for (const auto& e : fs::directory_iterator(VELTRANO_RENDER_DIR))
        if (e.path().filename().string().rfind("report_" + name + "-", 0) == 0)
            fs::remove(e.path());
    testutil::capture("pdftoppm -png -r 60 '" + pdf + "' '" + dir + "'");
    fs::copy_file(pdf, dir + ".pdf", fs::copy_options::overwrite_existing);
    platform::Install(platform::Services{});
}

INSTANTIATE_TEST_SUITE_P(Members, ReportLayout,
                         ::testing::Values(Member{"floor_beam", "floor-beam", Nothing, "Fundamental frequency"},
                                           Member{"roof_beam", "roof-beam", Nothing},
                                           Member{"column", "column", Nothing, "", "", "VIBRATION"},
                                           Member{"openings_and_fire", "floor-beam", OpeningsAndFire,
                                                  "(Duct; services)",
                                                  "it can move without resistance (a mechanism)"},
                                           Member{"openings_and_fire_checked", "floor-beam", OpeningsAndFireChecked,
                                                  "(Duct; services)", "FIRE", "mechanism"},
                                           Member{"notch_mid_span", "floor-beam", NotchMidSpan, "Notch for a pipe",
                                                  "rectangular notch in the bottom face", "at the start"},
                                           Member{"hangers", "floor-beam", Hangers, "Sample hanger"},
                                           Member{"ribbed_slab", "floor-beam", RibbedSlab, "Parts of the slab section", "", nullptr, 80.0},
                                           Member{"glued_i", "floor-beam", GluedI, "Parts of the glued section"},
                                           Member{"tapered", "roof-beam", Tapered, "Tapered beam, double-tapered"},
                                           Member{"two_spans_and_cantilever", "floor-beam", TwoSpansAndCantilever,
                                                  "End cantilever"},
                                           Member{"real_job", "floor-beam", RealJob, "Floor joist \"J1\"",
                                                  "(Duct \"D1\""},
                                           Member{"real_job_fire", "floor-beam", RealJobWithFire,
                                                  "Jörg Müller-Lüdenscheidt", "Auflager é"},
                                           Member{"real_names_on_the_roof", "roof-beam", RealNamesOnTheRoof,
                                                  "Rafter \"R2\"", "Bahnhofstraße 5"},
                                           Member{"long_site_name", "floor-beam", LongSiteName,
                                                  "Lindenstrasse", "WARNING"},
                                           Member{"long_member_name", "floor-beam", LongMemberName, "Floor joist J1",
                                                  "(sheet 412)!", nullptr, 0.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

using Box = PlacedLabels::Box;

bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Also boxes that only touch (a line's box has no height or width).
bool Touch(const Box& a, const Box& b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

std::string Describe(const Box& b)
{
    std::ostringstream s;
    s << "[" << b.left << ".." << b.right << " x " << b.bottom << ".." << b.top << "]";
    return s.str();
}

// A support of the floor beam moved to x [mm], as the structure dialog stores it.
void MoveSupport(QELPUU_data& p, int support, double x)
{
    const int row = p.geometry.FirstOfType(RakenneVektori::Support) + support - 1;
    std::vector<double> reals = p.geometry.Row(row)->reals;
    reals[GeometryReal::X] = x;
    p.geometry.SetRow(row, nullptr, reals, nullptr);
}

// The hangers chosen, then the end support moved in to 2400 of the 4200 mm
// beam (a cantilever of 1800): the two long labels stand closer.
void HangersAtCloseSupports(TpaaikkunaFRM& w)
{
    Hangers(w);
    MoveSupport(w.Project(), 2, 2400.0);
}

// The hangers chosen on the beam pitched 20 degrees: the label of the upper
// support stands beside the member's upper end.
void PitchedWithHangers(TpaaikkunaFRM& w)
{
    Hangers(w);
    w.Project().geometry.pitchAngle = 20.0;
}

// A hole "H1" at a third of the span and a notch "N1" in the middle, with
// the short names the structure page gives them: the names stand over the
// member where the chain of segments above it has its ticks.
void ShortNamesUnderTheChain(TpaaikkunaFRM& w)
{
    QELPUU_data& p = w.Project();
    const double L = p.geometry.spanLength;
    {
        const char* name[] = {"H1"};
        int ints[2] = {0, 0};
        double reals[4] = {L / 3.0, 60.0, 60.0, 0.0};
        p.holes.AddRow(name, reals, ints);
    }
    {
        const char* name[] = {"N1"};
        int ints[2] = {1, 1};
        double reals[4] = {L / 2.0, 30.0, 300.0, 0.0};
        p.notches.AddRow(name, reals, ints);
    }
}

// The floor beam pitched 20 degrees, bearing on its supports: the label of
// the lower support stands below the origin's "(0,0)".
void Pitched(TpaaikkunaFRM& w)
{
    w.Project().geometry.pitchAngle = 20.0;
}

// Draws the loads figure as the printout draws it (600 x 400 pixels, every
// load case) and the loads and structure figures in a wide and a narrow
// paint area of their pages, for every member of the table, saves each
// picture (named by prefix, area and member) and hands its label and symbol
// boxes and its frame to check (logical units of 0.1 mm per pixel; (0, 0)
// is the bottom left pixel).
template <std::size_t N, typename Check>
void DrawEveryArea(const Member (&cases)[N], const std::string& prefix, Check check)
{
    struct Area {
        const char* what;
        int width, height;
        int (*draw)(Canvas*, QELPUU_data*, const FigureView&);
    };
    const Area areas[] = {
        {"loadfigure", 599, 399, DrawLoadFigure},  // the printout's picture
        {"loadfigure_wide", 999, 329, DrawLoadFigure},
        {"loadfigure_narrow", 449, 449, DrawLoadFigure},
        {"structurefigure_wide", 999, 329, DrawSupportPageFigure},
        {"structurefigure_narrow", 449, 449, DrawSupportPageFigure},
        // The accessories page's figure beside its tree, above its
        // information box, in a window of 1000 x 700.
        {"structurefigure_beside_the_tree", 457, 409, DrawSupportPageFigure},
    };
    for (const Member& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramHome home;
        TpaaikkunaFRM w({std::string(VELTRANO_EXAMPLES) + "/" + c.example + ".s01"});
        ASSERT_TRUE(ShowAndWait(w));
        c.add(w);
        QELPUU_data& p = w.Project();
        p.projectLoads.currentLoadCase = -1;
        for (const Area& area : areas) {
            SCOPED_TRACE(area.what);
            const DrawnFigure figure = DrawFigureWithBoxes(area.draw, p, area.width, area.height);
            fs::create_directories(VELTRANO_RENDER_DIR);
            figure.picture.save(QString::fromStdString(std::string(VELTRANO_RENDER_DIR) + "/" + prefix + area.what +
                                                       "_" + c.name + ".png"));
            check(figure.boxes, figure.frame);
        }
    }
}

} // namespace

// The loads figure as the printout draws it (600 x 400 pixels, every load
// case), and the loads and the structure figures in a wide and a narrow
// paint area of their pages, for members whose support labels are long,
// stacked or many: the labels below the supports keep clear of each other
// and of the dimension chains (their lines, ticks and values), and the
// chains stay in the picture.
TEST(FigureLabels, SupportLabelsKeepClearOfTheChainsAndOfEachOther)
{
    const Member cases[] = {
        {"hangers", "floor-beam", Hangers},
        {"hangers_at_close_supports", "floor-beam", HangersAtCloseSupports},
        {"tapered", "roof-beam", Tapered},
        {"two_spans_and_cantilever", "floor-beam", TwoSpansAndCantilever},
        {"openings", "floor-beam", OpeningsAndFire},
        {"pitched_with_hangers", "floor-beam", PitchedWithHangers},
        {"pitched", "floor-beam", Pitched},
    };
    DrawEveryArea(cases, "", [](const FigureView::Boxes& boxes, const Box& frame) {
        ASSERT_GE(boxes.supportLabels.size(), 2u);
        ASSERT_FALSE(boxes.chain.empty());
        for (const Box& chain : boxes.chain)
            EXPECT_TRUE(chain.left >= frame.left && chain.right <= frame.right && chain.bottom >= frame.bottom &&
                        chain.top <= frame.top)
                << "a part of a chain " << Describe(chain) << " leaves the picture " << Describe(frame);
        for (std::size_t i = 0; i < boxes.supportLabels.size(); ++i) {
            const Box& label = boxes.supportLabels[i];
            for (const Box& chain : boxes.chain)
                EXPECT_FALSE(Touch(label, chain))
                    << "support label " << i + 1 << " " << Describe(label) << " runs into the chain at "
                    << Describe(chain);
            for (std::size_t j = i + 1; j < boxes.supportLabels.size(); ++j)
                EXPECT_FALSE(Overlap(label, boxes.supportLabels[j]))
                    << "support labels " << i + 1 << " " << Describe(label) << " and " << j + 1 << " "
                    << Describe(boxes.supportLabels[j]) << " overlap";
        }
    });
}

namespace {

std::string Describe(const Qeldraw1::WrittenText& t)
{
    return "\"" + t.text + "\" " + Describe(PlacedLabels::Box{t.left, t.bottom, t.right, t.top});
}

// Overlap by more than a hair (one logical unit): boxes that merely touch
// are apart.
bool Overprints(const Box& a, const Box& b)
{
    constexpr int hair = 1;
    return a.left < b.right - hair && b.left < a.right - hair && a.bottom < b.top - hair && b.bottom < a.top - hair;
}

} // namespace

// The figures the program draws for the printout and the pages, for a table
// of members: every label and symbol the figure draws records its box, and
// no label overprints another label or a symbol, and each lies whole in the
// picture.
TEST(FigureLabels, NoLabelOverprintsAnotherOrASymbolOrLeavesThePicture)
{
    const Member cases[] = {
        {"hangers", "floor-beam", Hangers},
        {"hangers_at_close_supports", "floor-beam", HangersAtCloseSupports},
        {"tapered", "roof-beam", Tapered},
        {"two_spans_and_cantilever", "floor-beam", TwoSpansAndCantilever},
        {"hole_and_notch", "floor-beam", OpeningsAndFireChecked},
        {"point_load_in_area_load", "floor-beam", PointLoadInAreaLoad},
        {"real_job", "floor-beam", RealJob},
        {"real_names_on_the_roof", "roof-beam", RealNamesOnTheRoof},
        {"pitched_with_hangers", "floor-beam", PitchedWithHangers},
        {"pitched", "floor-beam", Pitched},
        {"short_names_under_the_chain", "floor-beam", ShortNamesUnderTheChain},
    };
    DrawEveryArea(cases, "labels_", [](const FigureView::Boxes& boxes, const Box& frame) {
        ASSERT_FALSE(boxes.texts.empty());
        ASSERT_FALSE(boxes.symbols.empty());
        std::vector<std::string> faults;
        for (std::size_t i = 0; i < boxes.texts.size(); ++i) {
            const Qeldraw1::WrittenText& t = boxes.texts[i];
            const Box a{t.left, t.bottom, t.right, t.top};
            if (a.left < frame.left || a.right > frame.right || a.bottom < frame.bottom || a.top > frame.top)
                faults.push_back(Describe(t) + " leaves the picture " + Describe(frame));
            for (std::size_t j = i + 1; j < boxes.texts.size(); ++j) {
                const Qeldraw1::WrittenText& o = boxes.texts[j];
                // The selected load's red name is written over its blue one.
                if (o.text == t.text && o.left == t.left && o.bottom == t.bottom)
                    continue;
                if (Overprints(a, {o.left, o.bottom, o.right, o.top}))
                    faults.push_back(Describe(t) + " overprints " + Describe(o));
            }
            for (const Box& symbol : boxes.symbols)
                if (Overprints(a, symbol))
                    faults.push_back(Describe(t) + " overprints the symbol at " + Describe(symbol));
            // A chain's own number is one of its boxes; any other text
            // keeps off the chain's lines and numbers.
            const bool ofTheChain = std::any_of(boxes.chain.begin(), boxes.chain.end(), [&a](const Box& c) {
                return std::abs(c.left - a.left) <= 1 && std::abs(c.right - a.right) <= 1 &&
                       std::abs(c.bottom - a.bottom) <= 1 && std::abs(c.top - a.top) <= 1;
            });
            for (const Box& chain : boxes.chain)
                if (!ofTheChain && Overprints(a, chain))
                    faults.push_back(Describe(t) + " overprints the dimension chain at " + Describe(chain));
        }
        for (const Box& symbol : boxes.symbols)
            if (symbol.left < frame.left || symbol.right > frame.right || symbol.bottom < frame.bottom ||
                symbol.top > frame.top)
                faults.push_back("the symbol at " + Describe(symbol) + " leaves the picture " + Describe(frame));
        std::string listing;
        for (const std::string& f : faults)
            listing += f + "\n";
        EXPECT_TRUE(faults.empty()) << listing;
    });
}
