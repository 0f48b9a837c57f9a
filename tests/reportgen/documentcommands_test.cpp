/*
 * Checks with googletest how document commands are looked up, evaluated and stored as table rows.
 * One test walks the command table itself and checks the rules its entries must keep. The others
 * pass a family, a command name and an argument text to RecordDocumentCommand, which gets argument
 * values from FakeArguments, and then read the returned status and the rows of the pdf, drawing or
 * rich text table. Rows pile up within a test, so later row indices and bounds depend on the
 * commands recorded before them.
 */
#include "DocumentCommands.h"
#include "ReportInterpreter.h"
#include "numbers.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace {

using namespace folivex;

// Numbers, quoted texts and a few named values; anything else fails.
class FakeArguments : public ArgumentEvaluator {
public:
    // Returns 1 with both a number and a text form, or 0 on failure, so the three overrides can
    // share it. A name is looked up once and its text is then read like a literal: y becomes 20.
    int Value(const std::string& text, double& v, std::string& t)
    {
        // Succeeds with a value that is not finite, so the ArgumentFailed expected for an infinite
        // argument has to come from the recorder, not from this evaluator.
        if (text == "infinite") {
            v = HUGE_VAL;
            t = "inf";
            return 1;
        }
        auto it = names.find(text);
        const std::string& s = it == names.end() ? text : it->second;
        // The size test keeps a lone quote mark from counting as both the opening and the closing
        // one. The quotes stay in t; the recorder is expected to strip them, so title is stored as
        // Beam A.
        if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
            v = 1.0;
            t = s;
            return 1;
        }
        if (!num::parseDouble(s, v))
            return 0;
        char buf[64];
        // A number given where a text is wanted is stored in this form, hence the
        // 5.000000000000e+00 expected for PDFSetFontName with 5.
        std::snprintf(buf, sizeof buf, "%.12e", v);
        t = buf;
        return 1;
    }
    int EvaluateReal(const std::string& text, double& value) override
    {
        std::string t;
        value = 0.0;
        return Value(text, value, t);
    }
    int EvaluateInt(const std::string& text, int& value) override
    {
        double v = 0.0;
        std::string t;
        int kind = Value(text, v, t);
        // Rounds half up: 11.6 gives floor(12.1) = 12. Infinity fails the magnitude test and gives
        // 0, while the returned kind is still 1.
        value = kind == 1 && std::fabs(v) < 2147483648.0 ? static_cast<int>(std::floor(v + 0.5)) : 0;
        return kind;
    }
    int EvaluateText(const std::string& text, std::string& firstText) override
    {
        double v = 0.0;
        return Value(text, v, firstText);
    }
    std::map<std::string, std::string> names = {{"title", "\"Beam A\""}, {"y", "20"}};
};

TEST(DocumentCommands, TableIsConsistent)
{
    // Keyed by family and code together, because families reuse numbers: 102 is both
    // PDFSetFontSize and RTFLoad.
    std::set<std::pair<int, int>> codes;
    for (const auto& c : DocumentCommands()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DocumentFamilyOf(c.name), c.family);
        const int kinds = static_cast<int>(std::strlen(c.kinds));
        EXPECT_LE(c.minCount, kinds);
        // A negative maxCount means there is no upper limit.
        if (c.maxCount >= 0) {
            EXPECT_LE(c.minCount, c.maxCount);
        }
        // Such a command may take one argument after the listed ones, which selects the folder for
        // its file name, so a limit must leave room for kinds + 1.
        if (c.pathKind) {
            EXPECT_TRUE(c.maxCount < 0 || c.maxCount >= kinds + 1);
        } else if (kinds > 0) {
            EXPECT_EQ(c.maxCount, kinds);  // a fixed count
        } else {
            EXPECT_EQ(c.maxCount, -1);  // arguments not looked at
        }
        for (const char* k = c.kinds; *k; ++k) {
            EXPECT_NE(std::strchr("ritn", *k), nullptr);
        }
        if (c.family != CommandFamily::Rtf) {
            EXPECT_EQ(std::strchr(c.kinds, ArgRawInt), nullptr);
        }
        EXPECT_TRUE(codes.insert({static_cast<int>(c.family), c.code}).second) << "code " << c.code;
        // Forms of one name never take the same count.
        for (int n = 0; n <= 11; ++n) {
            // Counts the entries of this name that accept n arguments. PDFDrawImage has two: 3 or
            // 4 arguments give code 124, 5 or more give 125. An overlap would make the count
            // ambiguous as the way to choose between them.
            int forms = 0;
            for (const auto& d : DocumentCommands())
                if (d.family == c.family && std::strcmp(d.name, c.name) == 0 && n >= d.minCount &&
                    (d.maxCount < 0 || n <= d.maxCount))
                    ++forms;
            EXPECT_LE(forms, 1) << n;
        }
    }
    for (int code = 101; code <= 141; ++code)
        EXPECT_NE(FindDocumentCommandByCode(CommandFamily::Pdf, code), nullptr) << code;
    // The family follows from the start of the name, whatever its case and even if no such command
    // exists. Two letters of the prefix are not enough.
    EXPECT_EQ(DocumentFamilyOf("drAwSomething"), CommandFamily::Draw);
    EXPECT_EQ(DocumentFamilyOf("Dr"), CommandFamily::None);
    EXPECT_EQ(DocumentFamilyOf("Execute"), CommandFamily::None);
}

// One call and the row it should leave. The fields after status are compared only when the status
// is Recorded; there "?" is the text of a column that was not set.
struct RecordCase {
    const char* name;
    const char* args;
    RecordStatus status;
    int code;
    const char* text0;  // after "{P}" / "{M}": the program / main folder
    // Expected in integer column 1, since column 0 holds the command code.
    int int1;
    double real0, real1;
};

// Gives each test a new interpreter whose program and main files lie in two different temporary
// folders, so a resolved path shows which folder it was built from.
class Recording : public ::testing::Test {
protected:
    void SetUp() override
    {
        interp.mainPath = mainDir.file("printout.dat");
        interp.programPath = programDir.file("folivex");
    }
    std::string expand(const std::string& text) const
    {
        if (text.rfind("{P}", 0) == 0)
            return programDir.path() + "/" + text.substr(3);
        if (text.rfind("{M}", 0) == 0)
            return mainDir.path() + "/" + text.substr(3);
        return text;
    }
    // Declared before interp, so the folders are destroyed after it.
    testutil::TempDir programDir, mainDir;
    Qeltulkki interp{"folivex"};
    FakeArguments args;
};

TEST_F(Recording, PdfCommands)
{
    using S = RecordStatus;
    // A last argument after the file name selects its folder: 1 the program folder, 2 the main
    // folder, 3 previewer under the program folder, while 4 leaves the name as written. An
    // absolute path is kept whatever the number. With more than one extra argument, as in
    // 1;2;3;4;"pic.bmp";2;9, the selector is ignored and integer column 1 stays 0. A semicolon
    // inside quotes does not split arguments.
    const RecordCase cases[] = {
        {"PDFTextOut", "10;y;\"Page <PAGE> of <PAGECOUNT>\"", S::Recorded, 108, "Page <PAGE> of <PAGECOUNT>", 0, 10, 20},
        {"PDFTextOut", "10;nothing;\"x\"", S::ArgumentFailed, 0, nullptr, 0, 0, 0},
        {"PDFTextOut", "10;infinite;\"x\"", S::ArgumentFailed, 0, nullptr, 0, 0, 0},
        {"PDFTextOut", "10;20", S::WrongCount, 0, nullptr, 0, 0, 0},
        {"PDFTextOut", "10 ; 20 ; title", S::Recorded, 108, "Beam A", 0, 10, 20},
        {"PDFSetFontSize", "0", S::ConditionFailed, 0, nullptr, 0, 0, 0},
        {"PDFSetFontSize", "11.6", S::Recorded, 102, "?", 12, 0, 0},
        {"PDFSetPenColor", "0;-1;0", S::ConditionFailed, 0, nullptr, 0, 0, 0},
        {"PDFSetFontColor", "255;0;-3", S::ConditionFailed, 0, nullptr, 0, 0, 0},
        {"PDFBackgroundColor", "0;-1;0", S::Recorded, 137, "?", 0, 0, 0},
        {"PDFSetFontName", "5", S::Recorded, 101, "5.000000000000e+00", 0, 0, 0},
        {"PDFSetFontName", "\"a;b\"", S::Recorded, 101, "a;b", 0, 0, 0},
        {"pdfsetfontname", "\"Arial\"", S::Recorded, 101, "Arial", 0, 0, 0},
        {"PDFDrawImage", "1;2;3;4;\"pic.bmp\"", S::Recorded, 125, "pic.bmp", 0, 1, 2},
        {"PDFDrawImage", "1;2;\"pic.bmp\";1", S::Recorded, 124, "{P}pic.bmp", 1, 1, 2},
        {"PDFDrawImage", "1;2;\"pic.bmp\"", S::Recorded, 124, "pic.bmp", 0, 1, 2},
        {"PDFDrawImage", "1;2;3;4;\"pic.bmp\";2", S::Recorded, 125, "{M}pic.bmp", 2, 1, 2},
        {"PDFDrawImage", "1;2;3;4;\"pic.bmp\";2;9", S::Recorded, 125, "pic.bmp", 0, 1, 2},
        {"PDFDrawImage", "1;2", S::WrongCount, 0, nullptr, 0, 0, 0},
        {"PDFDrawImage", "1;2;\"pic.bmp\";nothing", S::ArgumentFailed, 0, nullptr, 0, 0, 0},
        {"PDFDrawRichText", "\"notes.rtf\";3", S::Recorded, 127, "{P}previewer/notes.rtf", 3, 0, 0},
        {"PDFDrawRichText", "\"notes.rtf\";4", S::Recorded, 127, "notes.rtf", 4, 0, 0},
        {"PDFDrawRichText", "\"notes.rtf\";1;2;3", S::Recorded, 127, "notes.rtf", 0, 0, 0},
        {"PDFDrawRichText", "1;2;-1;-1;\"notes.rtf\";1", S::Recorded, 128, "{P}notes.rtf", 1, 1, 2},
        {"PDFDrawRichText", "", S::WrongCount, 0, nullptr, 0, 0, 0},
        {"PDFBeginDoc", "\"Printout.pdf\";2", S::Recorded, 129, "{M}Printout.pdf", 2, 0, 0},
        {"PDFBeginDoc", "\"/tmp/x/Printout.pdf\";2", S::Recorded, 129, "/tmp/x/Printout.pdf", 2, 0, 0},
        {"PDFBeginDoc", "\"C:\\out\\Printout.pdf\";1", S::Recorded, 129, "C:\\out\\Printout.pdf", 1, 0, 0},
        {"PDFBeginDoc", "\"Printout.pdf\"", S::Recorded, 129, "Printout.pdf", 0, 0, 0},
        {"PDFBeginDoc", "", S::WrongCount, 0, nullptr, 0, 0, 0},
        {"PDFNewPage", "whatever;at all", S::Recorded, 126, "?", 0, 0, 0},
        {"PDFDrawPolygon", "19.6;1", S::Recorded, 123, "?", 20, 0, 0},
        {"PDFSetMargins2", "15;10", S::Recorded, 140, "?", 0, 15, 10},
        {"PDFNoSuchCommand", "1", S::UnknownCommand, 0, nullptr, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + c.args + ")");
        int before = interp.pdfCommands.rowCount;
        RecordResult r = interp.RecordDocumentCommand(CommandFamily::Pdf, c.name, c.args, args);
        EXPECT_EQ(r.status, c.status);
        // A refused call must leave the table as it was. The continue is also needed because text0
        // is null in these cases and expand would build a std::string from it.
        if (c.status != S::Recorded) {
            EXPECT_EQ(interp.pdfCommands.rowCount, before);
            continue;
        }
        ASSERT_EQ(interp.pdfCommands.rowCount, before + 1);
        const auto& t = interp.pdfCommands;
        EXPECT_EQ(t.GetInt(before, 0), c.code);
        EXPECT_EQ(t.GetText(before, 0), expand(c.text0));
        EXPECT_STREQ(t.GetText(before, 1), "?");
        // The name is kept as the caller wrote it, so pdfsetfontname stays in lower case although
        // it matched code 101.
        EXPECT_EQ(t.GetText(before, 2), std::string(c.name));
        EXPECT_EQ(t.GetInt(before, 1), c.int1);
        EXPECT_DOUBLE_EQ(t.GetReal(before, 0), c.real0);
        EXPECT_DOUBLE_EQ(t.GetReal(before, 1), c.real1);
    }
    // Colours keep all three values, negative ones included for the background.
    int bg = -1;
    // Searches by code because refused cases add no row, so row numbers do not match case numbers.
    for (int r = 0; r < interp.pdfCommands.rowCount; ++r)
        if (interp.pdfCommands.GetInt(r, 0) == PdfBackgroundColor)
            bg = r;
    ASSERT_GE(bg, 0);
    EXPECT_EQ(interp.pdfCommands.GetInt(bg, 2), -1);
}

TEST_F(Recording, DrawingAndRichTextCommands)
{
    using S = RecordStatus;
    EXPECT_EQ(interp.RecordDocumentCommand(CommandFamily::Draw, "DrawLine", "1;2;3", args).status, S::WrongCount);
    EXPECT_EQ(interp.RecordDocumentCommand(CommandFamily::Draw, "DrawLine", "1;2;3;nothing", args).status, S::ArgumentFailed);
    EXPECT_EQ(interp.RecordDocumentCommand(CommandFamily::Draw, "DrawNothing", "", args).status, S::UnknownCommand);
    // The nine numbers split by kind: 1 to 4 go to integer columns 1 to 4, behind the code in
    // column 0, and 5 to 9 go to real columns 0 to 4. Real column 5 is not filled and stays 0.
    ASSERT_EQ(interp.RecordDocumentCommand(CommandFamily::Draw, "DrawDimension", "\"d\";1;2;3;4;5;6;7;8;9", args).status,
              S::Recorded);
    const auto& d = interp.drawCommands;
    ASSERT_EQ(d.rowCount, 1);
    EXPECT_EQ(d.GetInt(0, 0), DrawDimensionCode);
    EXPECT_STREQ(d.GetText(0, 0), "d");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(d.GetInt(0, i), i);
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(d.GetReal(0, k), 5.0 + k);
    EXPECT_DOUBLE_EQ(d.GetReal(0, 5), 0.0);
    ASSERT_EQ(interp.RecordDocumentCommand(CommandFamily::Draw, "DrawPolygon", "", args).status, S::Recorded);
    EXPECT_STREQ(d.GetText(1, 0), "?");

    // Rich text is recorded even when an argument fails; a raw int is read
    // as written, not evaluated.
    const auto& rtf = interp.rtfCommands;
    ASSERT_EQ(interp.RecordDocumentCommand(CommandFamily::Rtf, "RTFLoad", "\"f.rtf\";12abc", args).status, S::Recorded);
    EXPECT_EQ(rtf.GetInt(0, 0), 102);
    EXPECT_STREQ(rtf.GetText(0, 0), "f.rtf");
    EXPECT_EQ(rtf.GetInt(0, 1), 12);
    EXPECT_STREQ(rtf.GetText(0, 2), "?");
    // The status does not reveal the failure here; failedArgument does, counting from 0. The
    // second text stays "?" as well, although "x" alone would evaluate.
    RecordResult r = interp.RecordDocumentCommand(CommandFamily::Rtf, "RTFReplaceText", "nothing;\"x\"", args);
    EXPECT_EQ(r.status, S::Recorded);
    EXPECT_EQ(r.failedArgument, 0);
    EXPECT_STREQ(rtf.GetText(1, 0), "?");
    EXPECT_STREQ(rtf.GetText(1, 1), "?");
    // A wrong count is still refused, unlike a failed argument.
    EXPECT_EQ(interp.RecordDocumentCommand(CommandFamily::Rtf, "RTFSave", "\"f.rtf\"", args).status, S::WrongCount);

    // A remove command empties only its own table.
    interp.RecordDocumentCommand(CommandFamily::Pdf, "PDFNewPage", "", args);
    // The arguments 1;2 are ignored and the name matches in any case. The two drawing rows and the
    // one pdf row must survive.
    EXPECT_EQ(interp.RecordDocumentCommand(CommandFamily::Rtf, "rtfremovecommands", "1;2", args).status, S::Emptied);
    EXPECT_EQ(rtf.rowCount, 0);
    EXPECT_EQ(d.rowCount, 2);
    EXPECT_EQ(interp.pdfCommands.rowCount, 1);
    interp.ClearCommands();
    EXPECT_EQ(d.rowCount + interp.pdfCommands.rowCount, 0);
    EXPECT_EQ(interp.RecordDocumentCommand(CommandFamily::None, "Execute", "1", args).status, S::UnknownCommand);
}

TEST_F(Recording, DrawingBounds)
{
    // These are the bounds before the first ComputeBounds, in the order minimum, maximum, minimum,
    // maximum.
    EXPECT_EQ(interp.drawCommands.bounds, (std::array<double, 4>{-200, 200, -200, 200}));
    interp.RecordDocumentCommand(CommandFamily::Draw, "DrawTextBox", "\"t\";1;-900;-900;900;900", args);
    interp.drawCommands.ComputeBounds();
    // A text box does not count towards the bounds, so the inverted start values remain: each
    // minimum at 1e9 and each maximum at -1e9, ready to be replaced by the first real coordinate.
    EXPECT_EQ(interp.drawCommands.bounds, (std::array<double, 4>{1e9, -1e9, 1e9, -1e9}));

    // Centre 0;0 and radius 500 reach from -500 to 500 both ways. The text box row is still in the
    // table and still adds nothing.
    interp.RecordDocumentCommand(CommandFamily::Draw, "DrawCircle", "0;0;500", args);
    interp.drawCommands.ComputeBounds();
    EXPECT_EQ(interp.drawCommands.bounds, (std::array<double, 4>{-500, 500, -500, 500}));

    // Bounds cover all rows so far. The arc raises the first maximum to 600 and lowers the second
    // minimum to -700, the text lowers the first minimum to -800, and the circle still sets the
    // last 500. The 9999 colour values are not coordinates and must not widen anything.
    interp.RecordDocumentCommand(CommandFamily::Draw, "DrawArc", "0;0;600;0;0;-700;1;1", args);
    interp.RecordDocumentCommand(CommandFamily::Draw, "DrawText", "\"t\";0;-800;10", args);
    interp.RecordDocumentCommand(CommandFamily::Draw, "DrawSetPenColor", "9999;9999;9999", args);
    interp.drawCommands.ComputeBounds();
    EXPECT_EQ(interp.drawCommands.bounds, (std::array<double, 4>{-800, 600, -700, 500}));
}

TEST_F(Recording, ListingLines)
{
    // A line holds the code, the name as written and five reals with one decimal. The text is
    // listed for PDFTextOut but not for PDFSetFontName. 20.25 and -2.25 are exact binary ties and
    // come out as 20.2 and -2.2, rounded to the even digit.
    interp.RecordDocumentCommand(CommandFamily::Pdf, "PDFTextOut", "10;20.25;\"Page <PAGE>\"", args);
    interp.RecordDocumentCommand(CommandFamily::Pdf, "PDFNewPage", "", args);
    interp.RecordDocumentCommand(CommandFamily::Pdf, "PDFSetFontName", "\"x\"", args);
    interp.RecordDocumentCommand(CommandFamily::Pdf, "pdfSetMargins1", "10;10;15;-2.25", args);
    const char* expected[] = {
        "Command 108 (PDFTextOut),Page <PAGE>,10.0,20.2,0.0,0.0,0.0",
        "Command 126 (PDFNewPage),0.0,0.0,0.0,0.0,0.0",
        "Command 101 (PDFSetFontName),0.0,0.0,0.0,0.0,0.0",
        "Command 139 (pdfSetMargins1),10.0,10.0,15.0,-2.2,0.0",
    };
    ASSERT_EQ(interp.pdfCommands.rowCount, 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(interp.pdfCommands.ListingLine(r), expected[r]);
    // An index one past the last row gives an empty line, not an error.
    EXPECT_EQ(interp.pdfCommands.ListingLine(4), "");
}

} // namespace
