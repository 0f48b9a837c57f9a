#include "PdfReplay.h"

#include "DocumentCommands.h"
#include "ReportInterpreter.h"
#include "ReportPaths.h"
#include "textfile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace folivex {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    std::string::size_type at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Page measures as the replay uses them.
struct Measures {
    double headerHeight = 0.0;
    double usableWidth = 0.0;
    double sheetRight = 0.0;  // the right edge of the sheet, from the left margin
    double usableHeight = 0.0;
    double rich[4] = {0, 0, 0, 0};  // default rich-text rectangle

    void Read(const platform::PdfPageSettings& page)
    {
        headerHeight = page.headerHeight;
        usableWidth = page.width - page.leftMargin - page.rightMargin;
        sheetRight = page.width - page.leftMargin;
        usableHeight = page.height - page.topMargin - page.bottomMargin - page.headerHeight - page.footerHeight;
        rich[0] = 1.0;
        rich[1] = 1.0;
        rich[2] = usableWidth - 2.0;
        rich[3] = usableHeight - 2.0;
    }
};

platform::PdfColor colourOfRow(const PdfCmdsVektori& table, int row)
{
    return ColourOf(table.GetInt(row, PdfCommandInt::Red), table.GetInt(row, PdfCommandInt::Green),
                    table.GetInt(row, PdfCommandInt::Blue));
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The bytes of text up to a character boundary at most n bytes in.
std::size_t characterEnd(const std::string& text, std::size_t n)
{
    n = std::min(n, text.size());
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

// The byte after the character that starts at byte `at`.
std::size_t nextCharacter(const std::string& text, std::size_t at)
{
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return std::min(at, text.size());
}

// The length in bytes of the longest piece of text[from, end) from its
// start that is no wider than width: one character at least, ending on a
// character boundary. The piece is found by doubling its length until it is
// too wide and halving the step back, so that the widths measured add up to
// a few times the piece's own length, however long the rest of the text is.
template <class Measure>
std::size_t longestFit(const std::string& text, std::size_t from, std::size_t end, double width, Measure measure)
{
    const std::size_t rest = end - from;
    const auto fits = [&](std::size_t n) { return measure(text.substr(from, n)) <= width; };
    // The length of the first n bytes' characters, at most the rest.
    const auto cut = [&](std::size_t n) { return characterEnd(text, from + std::min(rest, n)) - from; };
    std::size_t good = std::min(rest, nextCharacter(text, from) - from);  // one character, fitting or not
    std::size_t bad = 0;                                                   // 0: none found too wide yet
    for (std::size_t step = good; good < rest && bad == 0; step *= 2) {
        const std::size_t n = cut(good + step);
        if (fits(n))
            good = n;
        else
            bad = n;
    }
    while (bad > 0) {
        const std::size_t n = cut(good + (bad - good) / 2);
        if (n <= good)
            break;
        if (fits(n))
            good = n;
        else
            bad = n;
    }
    return good;
}

// The text cut into lines no wider than width (by the measure given):
// at blanks where it can, inside a word only when the word alone is wider.
// The work grows with the length of the text, not with its square: a line
// is measured as it grows word by word, and a word wider than the line is
// cut by longestFit.
template <class Measure>
std::vector<std::string> wrapText(const std::string& text, double width, Measure measure)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t wordStart = at, wordEnd = std::min(text.find(' ', at), text.size());
        at = wordEnd + 1;
        const std::string word = text.substr(wordStart, wordEnd - wordStart);
        const std::string joined = line.empty() ? word : line + " " + word;
        if (measure(joined) <= width || (line.empty() && word.empty())) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        // A word wider than the column: as many characters as fit on each line.
        for (std::size_t from = wordStart; from < wordEnd;) {
            const std::size_t n = longestFit(text, from, wordEnd, width, measure);
            if (from + n >= wordEnd)
                line = text.substr(from, wordEnd - from);
            else
                lines.push_back(text.substr(from, n));
            from += n;
        }
    }
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

// The text wrapped into at most `lines` lines no wider than width, with as
// many of its characters as fit: a third of them from its start, "...",
// and two thirds from its end (the count kept is found by halving), so
// that the end of a joined text, a member's name after its site, shows.
template <class Measure>
std::vector<std::string> elidedInTheMiddle(const std::string& text, std::size_t lines, double width, Measure measure)
{
    std::vector<std::size_t> starts;  // the byte where each character starts
    for (std::size_t at = 0; at < text.size(); at = nextCharacter(text, at))
        starts.push_back(at);
    const std::size_t count = starts.size();
    const auto elided = [&](std::size_t kept) {
        const std::size_t head = kept / 3, tail = kept - head;
        const std::size_t headEnd = head < count ? starts[head] : text.size();
        const std::size_t tailStart = tail > 0 ? starts[count - tail] : text.size();
        return text.substr(0, headEnd) + "..." + text.substr(tailStart);
    };
    std::size_t good = 0, bad = count;  // characters kept: fits / too many
    while (bad - good > 1) {
        const std::size_t kept = good + (bad - good) / 2;
        if (wrapText(elided(kept), width, measure).size() <= lines)
            good = kept;
        else
            bad = kept;
    }
    return wrapText(elided(good), width, measure);
}

// What a header or footer band holds, for the room of its texts: the box
// of each text as placed (at its own font) and of each picture in a
// rectangle, in mm from the band's top left corner.
struct BandItem {
    int row = 0;
    bool text = false;
    bool leftAligned = false;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

// The height of a text line's box and the distance between the lines of a
// wrapped band text, for a font of the given points.
double bandTextHeight(int points) { return points * 0.3528 * 1.15; }
// The natural distance between two lines of text of the given points.
double lineHeight(int points) { return points * 0.3528 * 1.4; }
double bandLineStep(int points) { return points * 0.3528 * 1.25; }

// The lines of a band text and the font size they take.
struct BandFit {
    int points = 0;
    std::vector<std::string> lines;
};

// The room of the band text `self` (left-aligned, at its own x and y): to
// the right up to the next column (a left-aligned text further right) and
// up to any picture or other text right of it that stands beside it; down
// to the next text below it in its room, or to the band's bottom. A
// text wider than its room is wrapped onto the lines below, at its size
// when the lines fit and otherwise a point smaller each time, down to three
// quarters of its size (6 points at least); what still does not fit ends
// with "..." on the last line that does. Nothing of it passes the room.
template <class Measure, class SetSize>
BandFit fitBandText(const std::vector<BandItem>& items, const BandItem& self, const std::string& text, int points,
                    double usableWidth, double bandBottom, Measure measure, SetSize setSize)
{
    constexpr double gap = 1.5;
    const double x = self.left, y = self.top;
    double column = usableWidth;
    for (const BandItem& o : items)
        if (o.row != self.row && o.text && o.leftAligned && o.left > x + 1e-6)
            column = std::min(column, o.left - gap);
    double bottom = bandBottom;
    for (const BandItem& o : items)
        if (o.row != self.row && o.text && o.top > y + 1e-6 && o.left < column && o.right > x)
            bottom = std::min(bottom, o.top - 0.3);
    double right = column;
    for (const BandItem& o : items)
        if (o.row != self.row && !(o.text && o.leftAligned) && o.left > x + 1e-6 && o.top < bottom && o.bottom > y)
            right = std::min(right, o.left - gap);
    const double room = right - x;
    BandFit fit{points, {text}};
    if (room <= 5.0 || measure(text) <= room)
        return fit;
    const int least = std::min(points, std::max(6, (3 * points + 3) / 4));
    for (int size = points; size >= least; --size) {
        if (size != points)
            setSize(size);
        fit.points = size;
        fit.lines = wrapText(text, room, measure);
        const double height = (fit.lines.size() - 1) * bandLineStep(size) + bandTextHeight(size);
        if (y + height <= bottom + 1e-6)
            return fit;
    }
    // Too long for its room even at the least size: as much of its start
    // and, twice as much, of its end as fits on the lines there are, with
    // "..." between them.
    std::size_t keep = 1;
    while (keep < fit.lines.size() &&
           y + keep * bandLineStep(fit.points) + bandTextHeight(fit.points) <= bottom + 1e-6)
        ++keep;
    if (keep < fit.lines.size())
        fit.lines = elidedInTheMiddle(text, keep, room, measure);
    return fit;
}

} // namespace

std::string ReplacePageTokens(const std::string& text)
{
    std::string out = text;
    replaceAll(out, "<PAGE>", platform::PageNumberToken);
    replaceAll(out, "<PAGECOUNT>", platform::PageCountToken);
    replaceAll(out, "<DATE>", platform::DateToken);
    replaceAll(out, "<TIME>", platform::TimeToken);
    return out;
}

platform::PdfColor ColourOf(int red, int green, int blue)
{
    const auto low = [](int v) { return static_cast<platform::PdfColor>(static_cast<unsigned>(v) & 0xFFu); };
    return low(red) + 256u * low(green) + 65536u * low(blue);
}

void ReplayPdfCommands(const Qeltulkki& interpreter, platform::PdfBackend& engine)
{
    using namespace platform;
    const PdfCmdsVektori& table = interpreter.pdfCommands;

    Measures m;
    m.Read(engine.Page());
    int alignment = 1;
    std::vector<std::pair<double, double>> coordinates;
    int openDocuments = 0;

    const auto text0 = [&table](int row) {
        const char* t = table.GetText(row, PdfCommandText::Argument);
        return std::string(t ? t : "");
    };
    // The file named by the row, in the program's folder unless absolute.
    const auto fileOf = [&](int row) {
        std::string name = NativePath(text0(row));
        if (!IsAbsoluteName(name))
            interpreter.ResolvePath(name, Qeltulkki::PathProgram, 0);
        return name;
    };
    // A picture or rich-text file that is there but is not read (a named
    // pipe, a folder, a link to a device, past the bound, not permitted)
    // would make a report without it: no document is begun, and the first
    // such file is told as an include that is not read is. One that is not
    // there at all skips its row.
    for (int row = 0; row < table.rowCount; ++row) {
        const int code = table.GetInt(row, CommandInt::Code);
        const char* kind = code == PdfDrawImageAt || code == PdfDrawImageInRect ? "picture"
                           : code == PdfDrawRichText || code == PdfDrawRichTextInRect ? "rich-text file"
                                                                                       : nullptr;
        if (!kind)
            continue;
        const std::string path = fileOf(row);
        const textfile::ReadFailure there = textfile::readProblemAt(path);
        if (there.problem != textfile::ReadProblem::None && !there.missing())
            throw std::runtime_error(Qeltulkki::NotReadText(path, kind, there));
    }
    const auto real = [&table](int row, int column) { return table.GetReal(row, column); };
    const auto integer = [&table](int row, int column) { return table.GetInt(row, column); };
    const auto changeImage = [&engine](auto change) {
        PdfImageSettings s = engine.ImageSettings();
        change(s);
        engine.SetImageSettings(s);
    };

    // Texts stand where the script writes them. Two things change that:
    //  - A paragraph (PDFBeginPara ... PDFEndPara) is text set to flow. In
    //    the body the cells of one line (texts starting at x, at one height,
    //    written one after the other) each keep to their column: up to the
    //    next cell of the line, the last one up to the right edge of the
    //    text area. A cell that does not fit is wrapped within its column,
    //    and what follows in the paragraphs of the page moves down by the
    //    lines added; a line that would then pass the bottom of the text
    //    area starts a new page (a row that does not fit in the rest of the
    //    page goes to the next one whole, unless it is longer than a page),
    //    and a heading goes to the next page with its first lines
    //    (keptWithHeading). In the header and footer bands a text of a
    //    paragraph keeps to its own room (fitBandText).
    //  - Outside a paragraph a text is drawn where it is written; only a
    //    text that would run past the right edge of the sheet is wrapped
    //    at the right margin (keptOnSheet), its lines one below the other.
    // Turned text is always drawn as placed.
    constexpr double cellGap = 1.5;  // mm between a wrapped cell and the next
    bool inBand = false;
    bool inPara = false;
    int rotation = 0;
    int fontPoints = 10;
    std::string fontName;  // empty: the engine's own until the script names one
    PdfFontStyle fontStyle;
    // The band being written: its items and its bottom (above the rule).
    std::vector<BandItem> bandItems;
    double bandBottom = 0.0;
    // Collects the items of the band whose rows follow `from`, measuring
    // each text in the font it is written in, and gives the engine its font
    // back as it was.
    const auto scanBand = [&](int from) {
        bandItems.clear();
        int points = fontPoints, align = alignment, turned = rotation;
        std::string name = fontName;
        PdfFontStyle style = fontStyle;
        bool changed = false;
        for (int r = from + 1; r < table.rowCount; ++r) {
            const int code = table.GetInt(r, CommandInt::Code);
            if (code == PdfEndHeader || code == PdfEndFooter || code == PdfBeginHeader || code == PdfBeginFooter ||
                code == PdfNewPage || code == PdfEndDoc)
                break;
            switch (code) {
            case PdfSetFontName:
                name = text0(r);
                engine.SetFontName(name);
                changed = true;
                break;
            case PdfSetFontSize:
                points = integer(r, 1);
                engine.SetFontSize(points);
                changed = true;
                break;
            case PdfSetFontStyle:
                style.bold = integer(r, 1) > 0;
                style.italic = integer(r, 2) > 0;
                style.underline = integer(r, 3) > 0;
                style.strikeOut = integer(r, 4) > 0;
                engine.SetFontStyle(style);
                changed = true;
                break;
            case PdfSetTextAlignment: align = integer(r, 1); break;
            case PdfSetTextRotation: turned = integer(r, 1); break;
            case PdfTextOut: {
                if (turned != 0)
                    break;
                const double w = engine.TextWidth(ReplacePageTokens(text0(r)));
                const double x = real(r, 0) - (align == 2 ? w / 2.0 : align == 3 ? w : 0.0);
                bandItems.push_back({r, true, align != 2 && align != 3, x, real(r, 1), x + w,
                                     real(r, 1) + bandTextHeight(points)});
                break;
            }
            case PdfDrawImageInRect:
                bandItems.push_back({r, false, false, std::min(real(r, 0), real(r, 2)), std::min(real(r, 1), real(r, 3)),
                                     std::max(real(r, 0), real(r, 2)), std::max(real(r, 1), real(r, 3))});
                break;
            default: break;
            }
        }
        // A left-aligned text reaches no further than its column.
        for (BandItem& b : bandItems)
            if (b.text && b.leftAligned)
                for (const BandItem& o : bandItems)
                    if (o.text && o.leftAligned && o.left > b.left + 1e-6)
                        b.right = std::min(b.right, o.left - cellGap);
        if (changed) {
            if (!fontName.empty())
                engine.SetFontName(fontName);
            engine.SetFontSize(fontPoints);
            engine.SetFontStyle(fontStyle);
        }
    };
    double shift = 0.0;  // mm that the rest of the page moves down
    double pageTop = 2.0;
    for (int row = 0; row < table.rowCount; ++row) {
        if (table.GetInt(row, CommandInt::Code) == PdfNewPage) {
            for (int r = row + 1; r < table.rowCount; ++r)
                if (table.GetInt(r, CommandInt::Code) == PdfTextOut) {
                    pageTop = table.GetReal(r, PdfCommandReal::Y);
                    break;
                }
            break;
        }
    }
    // What the script writes in a paragraph of the body moves with the flow.
    const auto down = [&](double y) { return inPara && !inBand ? y + shift : y; };
    const auto measure = [&engine](const std::string& t) { return engine.TextWidth(t); };
    // The lines of a text written from x on: the text itself, or, when it
    // would run past the right edge of the sheet, the text wrapped at the
    // right margin (at the sheet's edge when the margin leaves it less than
    // 5 mm). A text that starts beyond the sheet stays as it is.
    const auto keptOnSheet = [&](double x, const std::string& text) {
        if (x >= m.sheetRight || x + engine.TextWidth(text) <= m.sheetRight + 1e-6)
            return std::vector<std::string>{text};
        const double room = m.usableWidth - x >= 5.0 ? m.usableWidth - x : m.sheetRight - x;
        return wrapText(text, room, measure);
    };
    // A text as placed, or its lines when it would leave the sheet.
    const auto writeText = [&](double x, double y, const std::string& text, double step) {
        const std::vector<std::string> lines = keptOnSheet(x, text);
        for (std::size_t k = 0; k < lines.size(); ++k)
            engine.TextOut(x, y + k * step, lines[k]);
    };
    const auto startsAtX = [&] { return alignment != 2 && alignment != 3; };
    // The distance from the line at y to the next body line below it: the
    // natural line height of the font, or the listing's own closer spacing.
    // A gap wider than a line (a blank line or a paragraph space after the
    // line) is no measure for the continuation lines of a wrapped cell.
    const auto lineStep = [&](int from, double y) {
        const double natural = lineHeight(fontPoints);
        for (int r = from; r < table.rowCount; ++r) {
            const int code = table.GetInt(r, CommandInt::Code);
            if (code == PdfNewPage || code == PdfBeginHeader || code == PdfBeginFooter || code == PdfSetFontSize ||
                code == PdfEndPara)
                break;
            if (code == PdfTextOut && table.GetReal(r, PdfCommandReal::Y) > y + 1e-6) {
                const double step = table.GetReal(r, PdfCommandReal::Y) - y;
                return step <= natural * 1.25 ? std::max(step, natural * 0.7) : natural;
            }
        }
        return natural;
    };

    // The cells of the body line of rows row .. end - 1 (texts at one
    // height), each as the lines it takes in its column: up to the next
    // cell's x, the last one up to the right edge of the text area.
    const auto cellsOf = [&](int row, int end) {
        std::vector<std::vector<std::string>> cells;
        for (int r = row; r < end; ++r) {
            const double x = real(r, 0);
            double right = m.usableWidth;
            for (int o = row; o < end; ++o)
                if (real(o, 0) > x + 1e-6)
                    right = std::min(right, real(o, 0) - cellGap);
            const std::string text = ReplacePageTokens(text0(r));
            const double room = right - x;
            cells.push_back(room <= 5.0                    ? keptOnSheet(x, text)
                            : engine.TextWidth(text) > room ? wrapText(text, room, measure)
                                                            : std::vector<std::string>{text});
        }
        return cells;
    };
    const auto lineCount = [](const std::vector<std::vector<std::string>>& cells) {
        std::size_t lines = 1;
        for (const auto& c : cells)
            lines = std::max(lines, c.size());
        return lines;
    };

    // The body line written before on the page, and whether it was blank
    // or a rule.
    bool havePrevious = false;
    double previousY = 0.0;
    bool previousBlank = false;
    bool previousRule = false;
    // The last line that the heading before keeps with it: a line up to it
    // (the column heads under the heading's rule) opens no block of its own.
    double keptUntil = -1.0;
    // A text that is only a rule ("-----", "=====") or blank.
    const auto ruleOrBlank = [](const std::string& t) { return t.find_first_not_of(" -=_") == std::string::npos; };
    // The height of the last body line that a heading at y keeps with it on
    // its page: of the lines below it (rows `from` on, `step` apart), its
    // first two written lines (column heads and a first row, or the first
    // two lines of a text; three under a rule of the heading's own, for
    // column heads of two lines), passing over blank lines and rules under
    // the heading (a rule under the heading is no line of its own), and fewer
    // where the block ends before (a blank line, a rule or a gap wider than
    // a line after its first line) or the page's
    // flow ends; -1 when no line follows. `added` receives the lines that
    // the kept lines' wrapped cells add below them.
    const auto keptWithHeading = [&](int from, double y, double step, std::size_t& added) {
        struct Line {
            double y;
            bool blank, rule;
            int first;
        };
        std::vector<Line> below;
        for (int r = from; r < table.rowCount; ++r) {
            const int code = table.GetInt(r, CommandInt::Code);
            if (code == PdfNewPage || code == PdfBeginHeader || code == PdfBeginFooter || code == PdfEndDoc ||
                code == PdfEndPara)
                break;
            if (code != PdfTextOut || real(r, 1) <= y + 1e-6)
                continue;
            const std::string t = text0(r);
            const bool blank = t.find_first_not_of(' ') == std::string::npos;
            if (below.empty() || real(r, 1) != below.back().y)
                below.push_back({real(r, 1), true, true, r});
            below.back().blank = below.back().blank && blank;
            below.back().rule = below.back().rule && ruleOrBlank(t);
        }
        double kept = -1.0;
        double previous = y;
        int written = 0;
        // Under a heading's own rule the table's heads may take two lines:
        // the heading keeps with them and the first row.
        int keeps = 2;
        added = 0;
        for (const Line& line : below) {
            if (line.blank) {
                if (written > 0)
                    break;
                continue;
            }
            if (written > 0 && line.y - previous > step * 1.25 + 1e-6)
                break;
            previous = line.y;
            // A rule under the heading is no line of its own; a rule after
            // the block's first line separates what follows from it.
            if (line.rule) {
                if (written > 0)
                    break;
                keeps = 3;
                continue;
            }
            kept = line.y;
            int end = line.first + 1;
            while (end < table.rowCount && table.GetInt(end, CommandInt::Code) == PdfTextOut && real(end, 1) == line.y)
                ++end;
            added += lineCount(cellsOf(line.first, end)) - 1;
            if (++written == keeps)
                break;
        }
        return kept;
    };
    for (int row = 0; row < table.rowCount; ++row) {
        if (table.GetInt(row, CommandInt::Code) == PdfNewPage) {
            havePrevious = false;
            keptUntil = -1.0;
        }
        if (table.GetInt(row, CommandInt::Code) == PdfTextOut && inPara && inBand && startsAtX() && rotation == 0) {
            // A band text keeps to its room, wrapped or a little smaller.
            const auto self = std::find_if(bandItems.begin(), bandItems.end(),
                                           [row](const BandItem& b) { return b.row == row; });
            const std::string text = ReplacePageTokens(text0(row));
            if (self == bandItems.end()) {
                writeText(real(row, 0), real(row, 1), text, bandLineStep(fontPoints));
                continue;
            }
            const BandFit fit = fitBandText(bandItems, *self, text, fontPoints, m.usableWidth, bandBottom, measure,
                                            [&engine](int points) { engine.SetFontSize(points); });
            if (fit.lines.size() == 1 && fit.lines[0] == text) {
                // Left as it is (no room to wrap it in): kept on the sheet.
                writeText(real(row, 0), real(row, 1), text, bandLineStep(fontPoints));
                continue;
            }
            for (std::size_t k = 0; k < fit.lines.size(); ++k)
                engine.TextOut(real(row, 0), real(row, 1) + k * bandLineStep(fit.points), fit.lines[k]);
            if (fit.points != fontPoints)
                engine.SetFontSize(fontPoints);
            continue;
        }
        if (table.GetInt(row, CommandInt::Code) == PdfTextOut && inPara && !inBand && startsAtX() && rotation == 0) {
            const double y = real(row, 1);
            int end = row + 1;
            while (end < table.rowCount && table.GetInt(end, CommandInt::Code) == PdfTextOut && real(end, 1) == y)
                ++end;
            const double step = lineStep(end, y);
            const std::vector<std::vector<std::string>> cells = cellsOf(row, end);
            const std::size_t lines = lineCount(cells);
            bool breakHere = y + shift > pageTop + 1e-6 && y + shift + lines * step > m.usableHeight + 0.01;
            // A line that opens a block (after a blank line, a gap or a
            // separating rule, or one that ends with a colon: a heading)
            // keeps with the first lines of its block below it.
            const auto allCells = [&cells](auto test) {
                return std::all_of(cells.begin(), cells.end(), [&test](const std::vector<std::string>& c) {
                    return std::all_of(c.begin(), c.end(), test);
                });
            };
            const bool blank = allCells([](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; });
            const bool rule = !blank && allCells(ruleOrBlank);
            const bool afterSeparator = previousRule && !(keptUntil >= 0.0 && y <= keptUntil + 1e-6);
            // A line of one text in words that ends with a colon introduces
            // the lines below it (a row's number "1:" does not).
            std::string alone = cells.size() == 1 && !cells[0].empty() ? cells[0].back() : std::string();
            while (!alone.empty() && alone.back() == ' ')
                alone.pop_back();
            const bool introduces = !alone.empty() && alone.back() == ':' &&
                                    std::any_of(alone.begin(), alone.end(), [](char ch) {
                                        return std::isalpha(static_cast<unsigned char>(ch)) != 0;
                                    });
            const bool opensBlock =
                havePrevious && !blank &&
                (previousBlank || afterSeparator || introduces || y - previousY > step * 1.25 + 1e-6);
            if (opensBlock && y + shift > pageTop + 1e-6) {
                std::size_t added = 0;
                const double last = keptWithHeading(end, y, step, added);
                keptUntil = std::max(keptUntil, last);
                if (!breakHere && last >= 0.0 &&
                    last + shift + (lines - 1 + added) * step + step > m.usableHeight + 0.01)
                    breakHere = true;
            }
            havePrevious = true;
            previousY = y;
            previousBlank = blank;
            previousRule = rule;
            if (breakHere) {
                engine.NewPage();
                shift = pageTop - y;
            }
            // Line by line: a row longer than a page goes on onto the next.
            for (std::size_t k = 0; k < lines; ++k) {
                if (k > 0 && y + shift + (k + 1) * step > m.usableHeight + 0.01) {
                    engine.NewPage();
                    shift = pageTop - y - k * step;
                }
                for (int r = row; r < end; ++r) {
                    const auto& pieces = cells[static_cast<std::size_t>(r - row)];
                    if (k < pieces.size())
                        engine.TextOut(real(r, 0), y + shift + k * step, pieces[k]);
                }
            }
            shift += (lines - 1) * step;
            row = end - 1;
            continue;
        }
        switch (table.GetInt(row, CommandInt::Code)) {
        case PdfSetFontName:
            fontName = text0(row);
            engine.SetFontName(fontName);
            break;
        case PdfSetFontSize:
            fontPoints = integer(row, 1);
            engine.SetFontSize(fontPoints);
            break;
        case PdfSetFontColor: engine.SetFontColor(colourOfRow(table, row)); break;
        case PdfSetFontStyle: {
            fontStyle.bold = integer(row, 1) > 0;
            fontStyle.italic = integer(row, 2) > 0;
            fontStyle.underline = integer(row, 3) > 0;
            fontStyle.strikeOut = integer(row, 4) > 0;
            engine.SetFontStyle(fontStyle);
            break;
        }
        case PdfSetTextAlignment: alignment = integer(row, 1); break;
        case PdfBeginPara:
            engine.BeginPara();
            inPara = true;
            break;
        case PdfEndPara:
            engine.EndPara();
            inPara = false;
            break;
        case PdfTextOut: {
            const std::string text = ReplacePageTokens(text0(row));
            double x = real(row, 0);
            if (alignment == 2)
                x -= engine.TextWidth(text) / 2.0;
            else if (alignment == 3)
                x -= engine.TextWidth(text);
            if (startsAtX() && rotation == 0)
                writeText(x, down(real(row, 1)), text, inBand ? bandLineStep(fontPoints) : lineHeight(fontPoints));
            else
                engine.TextOut(x, down(real(row, 1)), text);
            break;
        }
        case PdfSetPenColor: engine.SetPenColor(colourOfRow(table, row)); break;
        case PdfSetBrushColor: engine.SetBrushColor(colourOfRow(table, row)); break;
        case PdfSetPenStyle: {
            const int s = integer(row, 1);
            if (s >= 1 && s <= 5)
                engine.SetPenStyle(static_cast<PdfPenStyle>(s - 1));
            break;
        }
        case PdfSetBrushStyle: {
            const int s = integer(row, 1);
            if (s >= 1 && s <= 8)
                engine.SetBrushStyle(static_cast<PdfBrushStyle>(s - 1));
            break;
        }
        case PdfSetImageAutoSize: changeImage([&](PdfImageSettings& s) { s.autoSize = integer(row, 1) != 0; }); break;
        case PdfSetImageCenter: changeImage([&](PdfImageSettings& s) { s.center = integer(row, 1) != 0; }); break;
        case PdfSetImageFrame: changeImage([&](PdfImageSettings& s) { s.frame = integer(row, 1) != 0; }); break;
        case PdfSetImageStretch: changeImage([&](PdfImageSettings& s) { s.stretch = integer(row, 1) != 0; }); break;
        case PdfSetImageKeepAspectRatio:
            changeImage([&](PdfImageSettings& s) { s.keepAspectRatio = integer(row, 1) != 0; });
            break;
        case PdfDrawLine: engine.Line(real(row, 0), down(real(row, 1)), real(row, 2), down(real(row, 3))); break;
        case PdfDrawEllipse:
            engine.Ellipse(real(row, 0), down(real(row, 1)), real(row, 2), down(real(row, 3)), integer(row, 1) >= 1);
            break;
        case PdfDrawRectangle:
            engine.Rectangle(real(row, 0), down(real(row, 1)), real(row, 2), down(real(row, 3)), integer(row, 1) >= 1);
            break;
        case PdfClearCoords: coordinates.clear(); break;
        case PdfAddCoords: coordinates.emplace_back(real(row, 0), down(real(row, 1))); break;
        case PdfDrawPolygon: {
            // n is the index of the last point: at most the points added,
            // at most twenty, and four at least to be drawn.
            int n = integer(row, 1);
            const int added = static_cast<int>(coordinates.size());
            if (n >= added)
                n = added - 1;
            n = std::min(n, 19);
            if (n > 2)
                engine.Polygon({coordinates.begin(), coordinates.begin() + n + 1}, integer(row, 2) > 0);
            coordinates.clear();
            break;
        }
        case PdfDrawImageAt: {
            const std::string path = fileOf(row);
            if (fileExists(path))
                engine.DrawImage(real(row, 0), down(real(row, 1)), path);
            break;
        }
        case PdfDrawImageInRect: {
            const std::string path = fileOf(row);
            if (fileExists(path))
                engine.DrawImage(real(row, 0), down(real(row, 1)), real(row, 2), down(real(row, 3)), path);
            break;
        }
        case PdfNewPage:
            engine.NewPage();
            shift = 0.0;
            break;
        case PdfDrawRichText: {
            const std::string path = fileOf(row);
            if (fileExists(path))
                engine.DrawRichText(path, m.rich[0], m.rich[1], m.rich[2], m.rich[3], PdfWhite);
            break;
        }
        case PdfDrawRichTextInRect: {
            const std::string path = fileOf(row);
            if (!fileExists(path))
                break;
            const double right = real(row, 2) < 0.0 ? m.usableWidth : real(row, 2);
            const double bottom = real(row, 3) < 0.0 ? m.usableHeight : real(row, 3);
            engine.DrawRichText(path, real(row, 0), real(row, 1), right, bottom, PdfWhite);
            break;
        }
        case PdfBeginDoc: {
            // An old document of that name stays until the new one is whole.
            const std::string path = fileOf(row);
            engine.SetFileName(path);
            engine.BeginDoc();
            ++openDocuments;
            break;
        }
        case PdfEndDoc:
            engine.EndDoc();
            --openDocuments;
            break;
        case PdfBeginHeader:
            engine.BeginHeader();
            inBand = true;
            // Texts end above the rule, which lies 1 mm above the band's foot.
            bandBottom = m.headerHeight - 1.3;
            scanBand(row);
            break;
        case PdfEndHeader:
            engine.EndHeader();
            inBand = false;
            break;
        case PdfBeginFooter:
            engine.BeginFooter();
            inBand = true;
            bandBottom = engine.Page().footerHeight;
            scanBand(row);
            break;
        case PdfEndFooter:
            engine.EndFooter();
            inBand = false;
            break;
        case PdfAddHeaderLine: engine.Line(0.0, m.headerHeight - 1.0, m.usableWidth, m.headerHeight - 1.0); break;
        case PdfAddFooterLine: engine.Line(0.0, 1.0, m.usableWidth, 1.0); break;
        case PdfBackgroundColor: engine.SetBackgroundColor(colourOfRow(table, row)); break;
        case PdfOpenAfterCreate: engine.SetOpenAfterCreate(integer(row, 1) != 0); break;
        case PdfSetMargins1:
            engine.SetMargins(real(row, 0), real(row, 1), real(row, 2), real(row, 3));
            m.Read(engine.Page());
            break;
        case PdfSetMargins2:
            // The usable height keeps its value until the margins are set
            // again; only the header rule moves at once.
            engine.SetBandHeights(real(row, 0), real(row, 1));
            m.headerHeight = engine.Page().headerHeight;
            break;
        case PdfSetTextRotation:
            rotation = integer(row, 1);
            engine.SetTextRotation(rotation);
            break;
        default: break;
        }
    }
    if (openDocuments > 0)
        engine.EndDoc();
}

} // namespace folivex
