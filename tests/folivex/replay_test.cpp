// The replay of recorded PDF commands, on the recording engine: scripts
// run through the interpreter, and the engine calls they lead to.
#include "PdfBackend.h"
#include "PdfReplay.h"
#include "ReportInterpreter.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using folivex::Qeltulkki;

std::string replaced(std::string text, const std::string& dir)
{
    for (std::string::size_type at; (at = text.find("$DIR")) != std::string::npos;)
        text.replace(at, 4, dir);
    return text;
}

// Runs group 201 of a main command file made of the lines, with every
// recording switch on, and replays the PDF table onto a recording engine.
std::vector<std::string> replay(const testutil::TempDir& dir, const std::vector<std::string>& lines)
{
    std::string text = "[ ==== 1 ==== ]\n101;0\n[ ==== 201 ==== ]\n";
    for (const auto& line : lines)
        text += replaced(line, dir.path()) + "\n";
    Qeltulkki interp(dir.file("folivex"));
    interp.LoadMain(dir.write("printout.dat", text));
    const folivex::RecordingSwitches all{1, 1, 1, 1, 1};
    interp.RunGroup(201, &all);
    platform::RecordingPdfBackend engine;
    folivex::ReplayPdfCommands(interp, engine);
    return engine.calls;
}

std::vector<std::string> pairs(int count)
{
    std::vector<std::string> lines{"PDFClearCoords()"};
    for (int i = 0; i < count; ++i)
        lines.push_back("PDFAddCoords(" + std::to_string(i) + "; " + std::to_string(2 * i) + ")");
    return lines;
}

std::string polygonCall(int points, int fill)
{
    std::string call = "Polygon " + std::to_string(points) + " " + std::to_string(fill);
    for (int i = 0; i < points; ++i)
        call += " " + std::to_string(i) + "," + std::to_string(2 * i);
    return call;
}

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* what;
    std::vector<std::string> script;
    std::vector<std::string> calls;  // $DIR is the program's folder
};

TEST(PdfReplay, ScriptsBecomeEngineCalls)
{
    // The recording engine measures 2 mm per character. Default page:
    // usable width 210 - 15 - 10 = 185, usable height 297 - 10 - 10 - 15 - 10 = 252.
    const Case cases[] = {
        {"alignment 3 ends the text at x, 2 centres it on x, 1 starts it there",
         {"PDFSetTextAlignment(3)", "PDFTextOut(190; 40; \"abcde\")", "PDFSetTextAlignment(2)",
          "PDFTextOut(100; 50; \"abcd\")", "PDFSetTextAlignment(1)", "PDFTextOut(100; 60; \"ab\")"},
         {"TextOut 180 40 abcde", "TextOut 96 50 abcd", "TextOut 100 60 ab"}},
        {"page tokens become the engine's placeholders",
         {"PDFTextOut(0; 0; \"Page <PAGE>/<PAGECOUNT>, <DATE> <TIME>, <PAGE>\")"},
         {"TextOut 0 0 Page <%Pg#%>/<%PgCnt%>, <%ShortDate%> <%ShortTime%>, <%Pg#%>"}},
        {"four points with a last index of 4 or more draw four points",
         join(pairs(4), {"PDFDrawPolygon(4; 1)"}), {polygonCall(4, 1)}},
        {"three points are not drawn, and the list is emptied anyway",
         join(join(pairs(3), {"PDFDrawPolygon(3; 0)"}), {"PDFAddCoords(1; 1)", "PDFDrawPolygon(9; 0)"}), {}},
        {"twenty-five points with 30 draw the first twenty",
         join(pairs(25), {"PDFDrawPolygon(30; 0)"}), {polygonCall(20, 0)}},
        {"a smaller last index draws fewer points",
         join(pairs(6), {"PDFDrawPolygon(3; 0)"}), {polygonCall(4, 0)}},
        {"margins move the rules; band heights move only the header rule and not the rich-text box",
         {"PDFAddHeaderLine()", "PDFSetMargins1(10; 10; 20; 20)", "PDFAddHeaderLine()", "PDFAddFooterLine()",
          "PDFSetMargins2(25; 10)", "PDFAddHeaderLine()", "PDFDrawRichText(\"note.rtf\")",
          "PDFSetMargins1(10; 10; 20; 20)", "PDFDrawRichText(\"note.rtf\")"},
         {"Line 0 14 185 14", "SetMargins 10 10 20 20", "Line 0 14 170 14", "Line 0 1 170 1",
          "SetBandHeights 25 10", "Line 0 24 170 24",
          // 297 - 10 - 10 - 15 - 10 = 252 until the margins are set again,
          // then 297 - 10 - 10 - 25 - 10 = 242; the box keeps 1 mm inside.
          "DrawRichText 1 1 168 250 16777215 $DIR/note.rtf", "SetMargins 10 10 20 20",
          "DrawRichText 1 1 168 240 16777215 $DIR/note.rtf"}},
        {"negative right and bottom edges of a rich-text box reach the usable width and height",
         {"PDFDrawRichText(5; 6; -1; -1; \"note.rtf\")", "PDFDrawRichText(5; 6; 50; 60; \"note.rtf\")"},
         {"DrawRichText 5 6 185 252 16777215 $DIR/note.rtf", "DrawRichText 5 6 50 60 16777215 $DIR/note.rtf"}},
        {"missing pictures and rich-text files leave no trace",
         {"PDFDrawImage(1; 2; \"missing.bmp\")", "PDFDrawImage(1; 2; 3; 4; \"missing.bmp\"; 2)",
          "PDFDrawRichText(\"missing.rtf\")", "PDFDrawImage(1; 2; \"pic.bmp\")",
          "PDFDrawImage(1; 2; 30; 40; \"pic.bmp\"; 2)"},
         {"DrawImage 1 2 $DIR/pic.bmp", "DrawImage 1 2 30 40 $DIR/pic.bmp"}},
        {"a document left open is ended once; an ended one is not ended again",
         {"PDFBeginDoc(\"one.pdf\")", "PDFTextOut(0; 0; \"x\")", "PDFEndDoc()", "PDFBeginDoc(\"two.pdf\")",
          "PDFNewPage()"},
         {"SetFileName $DIR/one.pdf", "BeginDoc", "TextOut 0 0 x", "EndDoc", "SetFileName $DIR/two.pdf", "BeginDoc",
          "NewPage", "EndDoc"}},
        {"absolute names of the document, pictures and rich-text files stay as they are",
         {"PDFBeginDoc(\"$DIR/sub/Printout1.pdf\")", "PDFDrawImage(1; 2; \"$DIR/sub/pic.bmp\")",
          "PDFDrawRichText(\"$DIR/sub/note.rtf\")", "PDFEndDoc()"},
         {"SetFileName $DIR/sub/Printout1.pdf", "BeginDoc", "DrawImage 1 2 $DIR/sub/pic.bmp",
          "DrawRichText 1 1 183 250 16777215 $DIR/sub/note.rtf", "EndDoc"}},
        {"colours take the low eight bits of each component; unknown styles change nothing",
         {"PDFSetFontColor(255; 128; 1)", "PDFBackgroundColor(256; 0; 257)", "PDFSetPenStyle(2)",
          "PDFSetPenStyle(9)", "PDFSetBrushStyle(8)", "PDFSetBrushStyle(0)", "PDFSetFontStyle(1; 0; 1; 0)"},
         // 255 + 256 x 128 + 65536 x 1; 0 + 0 + 65536 x 1
         {"SetFontColor 98559", "SetBackgroundColor 65536", "SetPenStyle 1", "SetBrushStyle 7",
          "SetFontStyle 1 0 1 0"}},
        // Outside a paragraph every text stands where the script writes it:
        // below the foot of the text area (252) too, and over another text.
        {"texts outside a paragraph stand where they are written, with no page added",
         {"PDFTextOut(0; 20; \"a\")", "PDFTextOut(0; 240; \"b\")", "PDFTextOut(0; 258; \"c\")",
          "PDFTextOut(0; 30; \"aaa bbb ccc\")", "PDFTextOut(15; 30; \"v\")",
          "PDFTextOut(100; 40; \"" + std::string(47, 'm') + "\")"},
         {"TextOut 0 20 a", "TextOut 0 240 b", "TextOut 0 258 c", "TextOut 0 30 aaa bbb ccc", "TextOut 15 30 v",
          // 100 + 2 x 47 = 194 mm: in the right margin, still on the sheet (195).
          "TextOut 100 40 " + std::string(47, 'm')}},
        // 100 + 2 x 53 = 206 mm passes the sheet's edge (210 - 15 = 195): the
        // text wraps at the right margin (185) onto the next line, the
        // font's line height 10 x 0.3528 x 1.4 = 4.9392 mm lower; the text
        // below it stays where it is written.
        {"a text that would run past the sheet's edge wraps at the right margin, and nothing moves",
         {"PDFTextOut(100; 10; \"" + std::string(30, 'x') + " " + std::string(22, 'y') + "\")",
          "PDFTextOut(0; 12; \"next\")"},
         {"TextOut 100 10 " + std::string(30, 'x'), "TextOut 100 14.9392 " + std::string(22, 'y'),
          "TextOut 0 12 next"}},
        // 200 letters without a blank from x 20: 165 mm to the margin hold
        // 82 letters of 2 mm on each line, and the last 36 on the third.
        {"a word longer than the line is cut at the right margin",
         {"PDFTextOut(20; 40; \"" + std::string(200, 'w') + "\")"},
         {"TextOut 20 40 " + std::string(82, 'w'), "TextOut 20 44.9392 " + std::string(82, 'w'),
          "TextOut 20 49.8784 " + std::string(36, 'w')}},
        // A text that starts beyond the sheet, a right-aligned and a turned
        // text are drawn as placed.
        {"text beyond the sheet, aligned to its end or turned, is drawn as placed",
         {"PDFTextOut(300; 10; \"" + std::string(60, 'f') + "\")", "PDFSetTextAlignment(3)",
          "PDFTextOut(190; 20; \"" + std::string(10, 'r') + "\")", "PDFSetTextAlignment(1)",
          "PDFSetTextRotation(90)", "PDFTextOut(150; 30; \"" + std::string(40, 't') + "\")"},
         {"TextOut 300 10 " + std::string(60, 'f'), "TextOut 170 20 " + std::string(10, 'r'), "SetTextRotation 90",
          "TextOut 150 30 " + std::string(40, 't')}},
        // In a paragraph the body's text flows, at 2 mm per character. Column
        // of "aaa bbb ccc": 15 - 1.5 = 13.5 mm; "aaa bbb" is 14 mm, so each
        // word takes a line. The step is the distance to the next line, 5 mm;
        // the two lines added move what follows in the paragraph down by
        // 10 mm; the line after the paragraph's end stays.
        {"in a paragraph a cell wider than its column wraps within it, and what follows moves down",
         {"PDFBeginPara()", "PDFTextOut(0; 10; \"aaa bbb ccc\")", "PDFTextOut(15; 10; \"v\")",
          "PDFTextOut(0; 15; \"next\")", "PDFDrawLine(0; 16; 100; 16)", "PDFEndPara()", "PDFDrawLine(0; 17; 100; 17)"},
         {"BeginPara", "TextOut 0 10 aaa", "TextOut 15 10 v", "TextOut 0 15 bbb", "TextOut 0 20 ccc",
          "TextOut 0 25 next", "Line 0 26 100 26", "EndPara", "Line 0 17 100 17"}},
        // The last cell keeps to the right edge, 185 mm: 100 + 2 x 43 = 186.
        {"in a paragraph the last cell of a line wraps at the right edge of the text area",
         {"PDFBeginPara()", "PDFTextOut(100; 10; \"" + std::string(20, 'x') + " " + std::string(22, 'y') + "\")"},
         {"BeginPara", "TextOut 100 10 " + std::string(20, 'x'), "TextOut 100 14.9392 " + std::string(22, 'y')}},
        // The next line 9 mm further down (nearly a blank line between): the
        // continuation follows at the font's line height, 10 x 0.3528 x 1.4
        // = 4.9392 mm, with no empty line before it, and the next line moves
        // down by as much.
        {"a wrapped last cell followed by a gap continues on the very next line",
         {"PDFBeginPara()", "PDFTextOut(0; 10; \"name\")", "PDFTextOut(100; 10; \"" + std::string(20, 'x') + " " +
              std::string(22, 'y') + "\")",
          "PDFTextOut(0; 19; \"next\")"},
         {"BeginPara", "TextOut 0 10 name", "TextOut 100 10 " + std::string(20, 'x'),
          "TextOut 100 14.9392 " + std::string(22, 'y'), "TextOut 0 23.9392 next"}},
        // Usable height 252: the line at 250 with a 5 mm step passes it and
        // goes to the top of a new page (2 mm), the rest follows it there.
        // A heading (a line after a gap) at 247 fits, but the line after it
        // at 250 would pass 252: the heading goes to the new page with it.
        {"in a paragraph a heading at the foot of a page goes to the next page with the line after it",
         {"PDFBeginPara()", "PDFTextOut(0; 240; \"a\")", "PDFTextOut(0; 247; \"H\")", "PDFTextOut(0; 250; \"b\")"},
         {"BeginPara", "TextOut 0 240 a", "NewPage", "TextOut 0 2 H", "TextOut 0 5 b"}},
        // Lines 4 mm apart. The heading at 240 (after a gap) keeps with the
        // first two lines of its table, the column heads at 248 and the
        // first row at 252, passing over the rule under it at 244: the row
        // would pass 252, so the heading, its rule and the table begin the
        // new page.
        {"in a paragraph a heading with a rule under it goes to the next page with its column heads and first row",
         {"PDFBeginPara()", "PDFTextOut(0; 232; \"a\")", "PDFTextOut(0; 240; \"H\")",
          "PDFTextOut(0; 244; \"-----\")", "PDFTextOut(0; 248; \"c\")", "PDFTextOut(20; 248; \"d\")",
          "PDFTextOut(0; 252; \"r\")", "PDFTextOut(20; 252; \"s\")"},
         {"BeginPara", "TextOut 0 232 a", "NewPage", "TextOut 0 2 H", "TextOut 0 6 -----", "TextOut 0 10 c",
          "TextOut 20 10 d", "TextOut 0 14 r", "TextOut 20 14 s"}},
        // Lines 4 mm apart. Two tables, each after a separating rule. The
        // first one's block ends with the rule at 244 under its row; the
        // second table's heading at 248 fits, but its first row at 252
        // would pass 252: the heading goes to the new page with its row, and
        // the rule stays at the foot of the page it ends.
        {"in a paragraph a heading after a separating rule goes to the next page with its first row",
         {"PDFBeginPara()", "PDFTextOut(0; 228; \"a\")", "PDFTextOut(0; 232; \"-----\")",
          "PDFTextOut(0; 236; \"Hole\")", "PDFTextOut(0; 240; \"1:\")", "PDFTextOut(0; 244; \"-----\")",
          "PDFTextOut(0; 248; \"Notch\")", "PDFTextOut(20; 248; \"Kind\")", "PDFTextOut(0; 252; \"1:\")",
          "PDFTextOut(20; 252; \"plumb cut\")"},
         {"BeginPara", "TextOut 0 228 a", "TextOut 0 232 -----", "TextOut 0 236 Hole", "TextOut 0 240 1:",
          "TextOut 0 244 -----", "NewPage", "TextOut 0 2 Notch", "TextOut 20 2 Kind", "TextOut 0 6 1:",
          "TextOut 20 6 plumb cut"}},
        // The heading after the rule at 244 keeps with its row at 248,
        // whose long cell takes three lines (three words of 120 mm in a
        // column of 165 mm): its first line would fit, the other two would
        // pass 252, so the row goes to the next page whole and the heading
        // with it. The row's block ends with it (a gap follows): its lines
        // are the font's line height, 4.9392 mm, apart, and the line after
        // the gap follows the two lines added: 262 - 242 + 2 x 4.9392.
        {"in a paragraph a heading goes to the next page with a row that wraps past the foot",
         {"PDFBeginPara()", "PDFTextOut(0; 236; \"a\")", "PDFTextOut(0; 240; \"-----\")",
          "PDFTextOut(0; 244; \"Notch\")", "PDFTextOut(20; 244; \"Kind\")", "PDFTextOut(0; 248; \"1:\")",
          "PDFTextOut(20; 248; \"" + std::string(60, 'w') + " " + std::string(60, 'x') + " " + std::string(60, 'y') +
              "\")",
          "PDFTextOut(0; 262; \"n\")"},
         {"BeginPara", "TextOut 0 236 a", "TextOut 0 240 -----", "NewPage", "TextOut 0 2 Notch", "TextOut 20 2 Kind",
          "TextOut 0 6 1:", "TextOut 20 6 " + std::string(60, 'w'), "TextOut 20 10.9392 " + std::string(60, 'x'),
          "TextOut 20 15.8784 " + std::string(60, 'y'), "TextOut 0 29.8784 n"}},
        // The heading at 232 (after a gap) has a rule of its own under it:
        // it keeps with the three lines below the rule (column heads of two
        // lines and the first row), at 240, 244 and 248, which fit; those
        // lines open no block of their own, so they stay with the heading
        // and only the line at 252 goes on onto the next page.
        {"in a paragraph the column heads under a heading's rule stay with the heading and its first row",
         {"PDFBeginPara()", "PDFTextOut(0; 220; \"a\")", "PDFTextOut(0; 232; \"H\")", "PDFTextOut(0; 236; \"-----\")",
          "PDFTextOut(0; 240; \"c\")", "PDFTextOut(0; 244; \"d\")", "PDFTextOut(0; 248; \"r\")",
          "PDFTextOut(0; 252; \"s\")"},
         {"BeginPara", "TextOut 0 220 a", "TextOut 0 232 H", "TextOut 0 236 -----", "TextOut 0 240 c",
          "TextOut 0 244 d", "TextOut 0 248 r", "NewPage", "TextOut 0 2 s"}},
        // Two lines of column heads under the heading's rule: the heading at
        // 236 keeps with them and the first row at 252, which would pass
        // 252, so the heading and its table begin the new page.
        {"in a paragraph a heading goes to the next page with two lines of column heads and its first row",
         {"PDFBeginPara()", "PDFTextOut(0; 224; \"a\")", "PDFTextOut(0; 236; \"H\")", "PDFTextOut(0; 240; \"-----\")",
          "PDFTextOut(0; 244; \"c\")", "PDFTextOut(0; 248; \"d\")", "PDFTextOut(0; 252; \"r\")"},
         {"BeginPara", "TextOut 0 224 a", "NewPage", "TextOut 0 2 H", "TextOut 0 6 -----", "TextOut 0 10 c",
          "TextOut 0 14 d", "TextOut 0 18 r"}},
        // A line of one text ending with a colon introduces the lines below
        // it: at 248 it fits, the line it introduces at 252 would not, so
        // it goes to the next page with it.
        {"in a paragraph a line ending with a colon goes to the next page with the line it introduces",
         {"PDFBeginPara()", "PDFTextOut(0; 244; \"a\")", "PDFTextOut(0; 248; \"Lateral buckling:\")",
          "PDFTextOut(0; 252; \"b\")"},
         {"BeginPara", "TextOut 0 244 a", "NewPage", "TextOut 0 2 Lateral buckling:", "TextOut 0 6 b"}},
        // The heading's block ends after one line (a gap of 12 mm follows):
        // the heading keeps with that line only, which fits, and stays.
        {"in a paragraph a heading of a one-line block keeps with that line only",
         {"PDFBeginPara()", "PDFTextOut(0; 232; \"a\")", "PDFTextOut(0; 240; \"H\")", "PDFTextOut(0; 244; \"b\")",
          "PDFTextOut(0; 256; \"n\")"},
         {"BeginPara", "TextOut 0 232 a", "TextOut 0 240 H", "TextOut 0 244 b", "NewPage", "TextOut 0 2 n"}},
        // A text area 297 - 10 - 242 - 15 - 10 = 20 mm high. 300 letters
        // from x 0 in 185 mm: 92 on a line, four lines of 5 mm from 5 would
        // end at 25: the row begins the next page at 2 mm; its fourth line
        // would end at 22 there, so it begins a third page, and the line
        // after the row follows it.
        {"in a paragraph a row longer than a page goes on onto the next",
         {"PDFSetMargins1(10; 242; 15; 10)", "PDFBeginPara()", "PDFTextOut(0; 0; \"a\")",
          "PDFTextOut(0; 5; \"" + std::string(300, 'w') + "\")", "PDFTextOut(0; 10; \"b\")"},
         {"SetMargins 10 242 15 10", "BeginPara", "TextOut 0 0 a", "NewPage", "TextOut 0 2 " + std::string(92, 'w'),
          "TextOut 0 7 " + std::string(92, 'w'), "TextOut 0 12 " + std::string(92, 'w'), "NewPage",
          "TextOut 0 2 " + std::string(24, 'w'), "TextOut 0 7 b"}},
        {"in a paragraph a line that would pass the bottom of the text area starts a new page",
         {"PDFBeginPara()", "PDFTextOut(0; 245; \"a\")", "PDFTextOut(0; 250; \"b\")", "PDFTextOut(0; 255; \"c\")"},
         {"BeginPara", "TextOut 0 245 a", "NewPage", "TextOut 0 2 b", "TextOut 0 7 c"}},
        // The band's text would pass the sheet's edge: it wraps at the right
        // margin (185 mm: 92 letters of 2 mm) onto a second line 10 x 0.3528
        // x 1.25 = 4.41 mm lower; turned text is drawn as placed.
        {"text in the header band keeps on the sheet, turned text is drawn as placed",
         {"PDFBeginHeader()", "PDFTextOut(0; 0; \"" + std::string(100, 'h') + "\")", "PDFEndHeader()",
          "PDFSetTextRotation(90)", "PDFTextOut(0; 10; \"" + std::string(100, 't') + "\")"},
         {"BeginHeader", "TextOut 0 0 " + std::string(92, 'h'), "TextOut 0 4.41 " + std::string(8, 'h'), "EndHeader",
          "SetTextRotation 90", "TextOut 0 10 " + std::string(100, 't')}},
        // Columns of a header paragraph: the left one ends 1.5 mm before the
        // next column's x (100); the right one 1.5 mm before the picture at
        // 160, beside which it wraps; the right-aligned date on the line
        // above does not narrow it. A text with another text right below has
        // one line only: at 10, 9 and 8 points (three quarters of 10 rounded
        // up) its two lines do not fit, so the line keeps a third of the 46
        // letters that fit from its start and two thirds from its end, with
        // "..." between them (49 letters, 98 mm of 98.5).
        {"header texts keep to their column, clear of the picture and of the texts beside and below",
         {"PDFBeginHeader()", "PDFBeginPara()",
          "PDFTextOut(0; 0; \"" + std::string(20, 'a') + " " + std::string(34, 'a') + " bbbb\")",
          "PDFTextOut(100; 5; \"site and member name of the job\")", "PDFSetTextAlignment(3)",
          "PDFTextOut(157; 0; \"1.1.2027\")", "PDFSetTextAlignment(1)",
          "PDFTextOut(0; 5; \"contact person at the company\")", "PDFTextOut(0; 10; \"author\")",
          "PDFDrawImage(160; 0; 185; 12; \"pic.bmp\"; 2)", "PDFEndPara()", "PDFEndHeader()"},
         {"BeginHeader", "BeginPara", "SetFontSize 9", "SetFontSize 8",
          "TextOut 0 0 " + std::string(15, 'a') + "..." + std::string(26, 'a') + " bbbb", "SetFontSize 10",
          "TextOut 100 5 site and member name of the", "TextOut 100 9.41 job", "TextOut 141 0 1.1.2027",
          "TextOut 0 5 contact person at the company", "TextOut 0 10 author", "DrawImage 160 0 185 12 $DIR/pic.bmp",
          "EndPara", "EndHeader"}},
        {"image switches change one setting each",
         {"PDFSetImageStretch(0)", "PDFSetImageFrame(1)"},
         {"SetImageSettings 0 0 0 0 1", "SetImageSettings 0 0 1 0 1"}},
        {"shapes are filled when asked", {"PDFDrawRectangle(1; 2; 3; 4; 1)", "PDFDrawEllipse(1; 2; 3; 4; 0)"},
         {"Rectangle 1 2 3 4 1", "Ellipse 1 2 3 4 0"}},
    };
    for (const Case& c : cases) {
        testutil::TempDir dir;
        dir.write("note.rtf", "{\\rtf1 note}");
        dir.write("pic.bmp", "BM");
        std::filesystem::create_directory(dir.file("sub"));
        dir.write("sub/pic.bmp", "BM");
        dir.write("sub/note.rtf", "{\\rtf1 note}");
        std::vector<std::string> expected;
        for (const auto& call : c.calls)
            expected.push_back(replaced(call, dir.path()));
        EXPECT_EQ(replay(dir, c.script), expected) << c.what;
    }
}

// The old document stays as it is when a script begins a new one: only a
// new document written whole takes its place.
TEST(PdfReplay, DocumentBeginKeepsTheOldFile)
{
    testutil::TempDir dir;
    const std::string old = dir.write("report.pdf", "old");
    replay(dir, {"PDFBeginDoc(\"report.pdf\")"});
    EXPECT_EQ(testutil::readAll(old), "old");
}

// A picture or rich-text file that is there but is not read makes no
// report: the replay names it and says why before any engine call, so no
// document is begun and the old one stays; one that is not there at all
// (nothing at the name, or a link to nothing) skips its row as before. A named pipe is never opened, so nothing waits.
TEST(PdfReplay, APictureOrRichTextFileThatIsNotReadMakesNoReport)
{
    testutil::TempDir dir;
    struct Kind {
        const char* suffix;
        const char* kind;
        const char* draw;  // the row that draws the file
    } kinds[] = {
        {".bmp", "picture", "PDFDrawImage(1; 2; 30; 40; \"$NAME\"; 2)"},
        {".rtf", "rich-text file", "PDFDrawRichText(\"$NAME\")"},
    };
    for (const Kind& k : kinds)
        for (const testutil::UnreadEntry& e : testutil::MakeUnreadEntries(dir.path(), k.kind, k.suffix)) {
            SCOPED_TRACE(e.name);
            std::string draw = k.draw;
            draw.replace(draw.find("$NAME"), 5, e.name);
            const std::vector<std::string> script{"PDFBeginDoc(\"out.pdf\")", draw, "PDFEndDoc()"};
            // A link to no file leads to nothing to read, as an include's.
            if (e.name.rfind("missing", 0) == 0 || e.name.rfind("dangling", 0) == 0) {
                EXPECT_EQ(replay(dir, script),
                          (std::vector<std::string>{"SetFileName " + dir.file("out.pdf"), "BeginDoc", "EndDoc"}));
                continue;
            }
            try {
                const std::vector<std::string> calls = replay(dir, script);
                ADD_FAILURE() << "replayed: " << testing::PrintToString(calls);
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), "The " + std::string(k.kind) + " \"" + dir.file(e.name) +
                                                         "\" was not read: " + e.why + " No report was made.");
            }
        }
}

} // namespace
