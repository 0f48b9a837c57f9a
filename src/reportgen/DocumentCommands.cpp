/*
 * Keeps the document commands in one constant table and answers questions about it by scanning the
 * rows from the top. A call's name first gives its family by prefix, and family, name and argument
 * count together then select a form, which says how the arguments are to be read. Knowing a name
 * and finding a form are separate questions, so a caller can tell a misspelt command from one
 * called with the wrong number of arguments. No row belongs to family None, so lookups with it
 * find nothing.
 */
#include "DocumentCommands.h"

#include "textcase.h"

#include <array>
#include <cstring>

namespace folivex {

namespace {

using F = CommandFamily;
using C = CommandCondition;

// Stands for no upper limit in the most column. In each row the fewest count equals the number of
// kind letters, so a form that matches has an argument for every letter. Rows with a path kind
// also allow at least one argument more than their letters, which leaves room for it; a new row
// should keep both rules.
constexpr int Any = -1;

// name, code, kinds, fewest, most, path kind, condition
constexpr DocumentCommand Commands[] = {
    // Rich text. A known name with another count records nothing.
    {F::Rtf, "RTFRemoveCommands", 0, "", 0, Any, false, C::None},
    {F::Rtf, "RTFClear", 101, "", 0, Any, false, C::None},
    {F::Rtf, "RTFLoad", 102, "tn", 2, 2, false, C::None},
    {F::Rtf, "RTFLoadTXT", 103, "tn", 2, 2, false, C::None},
    {F::Rtf, "RTFSave", 104, "tn", 2, 2, false, C::None},
    {F::Rtf, "RTFSaveTXT", 105, "tn", 2, 2, false, C::None},
    {F::Rtf, "RTFReplaceText", 111, "tt", 2, 2, false, C::None},

    // Drawing. A known name with another count records nothing.
    {F::Draw, "DrawRemoveCommands", 0, "", 0, Any, false, C::None},
    {F::Draw, "DrawLine", DrawLineCode, "rrrr", 4, 4, false, C::None},
    {F::Draw, "DrawRect", DrawRectCode, "rrrr", 4, 4, false, C::None},
    {F::Draw, "DrawEllipse", DrawEllipseCode, "rrrr", 4, 4, false, C::None},
    {F::Draw, "DrawArc", DrawArcCode, "rrrrrrrr", 8, 8, false, C::None},
    {F::Draw, "DrawCircle", DrawCircleCode, "rrr", 3, 3, false, C::None},
    {F::Draw, "DrawAddPolygonPoint", DrawAddPolygonPointCode, "rr", 2, 2, false, C::None},
    {F::Draw, "DrawPolygon", DrawPolygonCode, "", 0, Any, false, C::None},
    {F::Draw, "DrawText", DrawTextCode, "tirr", 4, 4, false, C::None},
    {F::Draw, "DrawTextBox", DrawTextBoxCode, "tirrrr", 6, 6, false, C::None},
    {F::Draw, "DrawDimension", DrawDimensionCode, "tiiiirrrrr", 10, 10, false, C::None},
    {F::Draw, "DrawSetPenColor", DrawSetPenColorCode, "iii", 3, 3, false, C::None},
    {F::Draw, "DrawSetBrushColor", DrawSetBrushColorCode, "iii", 3, 3, false, C::None},
    {F::Draw, "DrawSetFontColor", DrawSetFontColorCode, "iii", 3, 3, false, C::None},
    {F::Draw, "DrawSetPenStyle", DrawSetPenStyleCode, "i", 1, 1, false, C::None},
    {F::Draw, "DrawSetBrushStyle", DrawSetBrushStyleCode, "i", 1, 1, false, C::None},
    {F::Draw, "DrawSetBkMode", DrawSetBkModeCode, "i", 1, 1, false, C::None},

    // PDF. A known name with another count is an unknown function.
    {F::Pdf, "PDFRemoveCommands", 0, "", 0, Any, false, C::None},
    {F::Pdf, "PDFSetFontName", PdfSetFontName, "t", 1, 1, false, C::None},
    {F::Pdf, "PDFSetFontSize", PdfSetFontSize, "i", 1, 1, false, C::SizeAboveZero},
    {F::Pdf, "PDFSetFontColor", PdfSetFontColor, "iii", 3, 3, false, C::NoNegativeColour},
    {F::Pdf, "PDFSetFontStyle", PdfSetFontStyle, "iiii", 4, 4, false, C::None},
    {F::Pdf, "PDFSetTextAlignment", PdfSetTextAlignment, "i", 1, 1, false, C::None},
    {F::Pdf, "PDFBeginPara", PdfBeginPara, "", 0, Any, false, C::None},
    {F::Pdf, "PDFEndPara", PdfEndPara, "", 0, Any, false, C::None},
    {F::Pdf, "PDFTextOut", PdfTextOut, "rrt", 3, 3, false, C::None},
    {F::Pdf, "PDFSetPenColor", PdfSetPenColor, "iii", 3, 3, false, C::NoNegativeColour},
    {F::Pdf, "PDFSetBrushColor", PdfSetBrushColor, "iii", 3, 3, false, C::NoNegativeColour},
    {F::Pdf, "PDFSetPenStyle", PdfSetPenStyle, "i", 1, 1, false, C::None},
    {F::Pdf, "PDFSetBrushStyle", PdfSetBrushStyle, "i", 1, 1, false, C::None},
    {F::Pdf, "PDFSetImageAutoSize", PdfSetImageAutoSize, "i", 1, 1, false, C::None},
    {F::Pdf, "PDFSetImageCenter", PdfSetImageCenter, "i", 1, 1, false, C::None},
    {F::Pdf, "PDFSetImageFrame", PdfSetImageFrame, "i", 1, 1, false, C::None},
    {F::Pdf, "PDFSetImageStretch", PdfSetImageStretch, "i", 1, 1, false, C::None},
    {F::Pdf, "PDFSetImageKeepAspectRatio", PdfSetImageKeepAspectRatio, "i", 1, 1, false, C::None},
    {F::Pdf, "PDFDrawLine", PdfDrawLine, "rrrr", 4, 4, false, C::None},
    {F::Pdf, "PDFDrawEllipse", PdfDrawEllipse, "rrrri", 5, 5, false, C::None},
    {F::Pdf, "PDFDrawRectangle", PdfDrawRectangle, "rrrri", 5, 5, false, C::None},
    {F::Pdf, "PDFClearCoords", PdfClearCoords, "", 0, Any, false, C::None},
    {F::Pdf, "PDFAddCoords", PdfAddCoords, "rr", 2, 2, false, C::None},
    {F::Pdf, "PDFDrawPolygon", PdfDrawPolygon, "ii", 2, 2, false, C::None},
    {F::Pdf, "PDFDrawImage", PdfDrawImageAt, "rrt", 3, 4, true, C::None},
    {F::Pdf, "PDFDrawImage", PdfDrawImageInRect, "rrrrt", 5, Any, true, C::None},
    {F::Pdf, "PDFNewPage", PdfNewPage, "", 0, Any, false, C::None},
    {F::Pdf, "PDFDrawRichText", PdfDrawRichText, "t", 1, 4, true, C::None},
    {F::Pdf, "PDFDrawRichText", PdfDrawRichTextInRect, "rrrrt", 5, Any, true, C::None},
    {F::Pdf, "PDFBeginDoc", PdfBeginDoc, "t", 1, Any, true, C::None},
    {F::Pdf, "PDFEndDoc", PdfEndDoc, "", 0, Any, false, C::None},
    {F::Pdf, "PDFBeginHeader", PdfBeginHeader, "", 0, Any, false, C::None},
    {F::Pdf, "PDFEndHeader", PdfEndHeader, "", 0, Any, false, C::None},
    {F::Pdf, "PDFBeginFooter", PdfBeginFooter, "", 0, Any, false, C::None},
    {F::Pdf, "PDFEndFooter", PdfEndFooter, "", 0, Any, false, C::None},
    {F::Pdf, "PDFAddHeaderLine", PdfAddHeaderLine, "", 0, Any, false, C::None},
    {F::Pdf, "PDFAddFooterLine", PdfAddFooterLine, "", 0, Any, false, C::None},
    {F::Pdf, "PDFBackgroundColor", PdfBackgroundColor, "iii", 3, 3, false, C::None},
    {F::Pdf, "PDFOpenAfterCreate", PdfOpenAfterCreate, "i", 1, 1, false, C::None},
    {F::Pdf, "PDFSetMargins1", PdfSetMargins1, "rrrr", 4, 4, false, C::None},
    {F::Pdf, "PDFSetMargins2", PdfSetMargins2, "rr", 2, 2, false, C::None},
    {F::Pdf, "PDFSetTextRotation", PdfSetTextRotation, "i", 1, 1, false, C::None},
};

using textcase::equalsIgnoreCase;
using textcase::startsWithIgnoreCase;

} // namespace

// The span looks straight into the constant table, so it stays valid for the whole run and nothing
// is copied.
std::span<const DocumentCommand> DocumentCommands()
{
    return Commands;
}

// Only the prefix is looked at, so a name can have a family without being a command: "DrawStar"
// gives Draw, yet IsDocumentCommandName finds no such row. The three prefixes exclude one another,
// so the order of the tests does not change the result.
CommandFamily DocumentFamilyOf(const std::string& name)
{
    if (startsWithIgnoreCase(name, "RTF"))
        return CommandFamily::Rtf;
    if (startsWithIgnoreCase(name, "Dra"))
        return CommandFamily::Draw;
    if (startsWithIgnoreCase(name, "PDF"))
        return CommandFamily::Pdf;
    return CommandFamily::None;
}

// The argument count plays no part here. RTFLoad with 3 arguments is a known name although
// FindDocumentCommand returns null for it, and that difference separates a wrong count from an
// unknown name.
bool IsDocumentCommandName(CommandFamily family, const std::string& name)
{
    for (const auto& c : Commands)
        if (c.family == family && equalsIgnoreCase(name, c.name))
            return true;
    return false;
}

// A name may have several rows whose count ranges do not overlap, so at most one fits.
// PDFDrawImage with 2 arguments gives null, with 3 or 4 the form at a point, and with 5 or more
// the form in a rectangle. With 4 the last is the path kind, being one more than the letters of
// "rrt". New forms of a name must keep their ranges apart, or the earlier row wins.
const DocumentCommand* FindDocumentCommand(CommandFamily family, const std::string& name, int argumentCount)
{
    // A negative maxCount has to be tested by itself, as no argument count is at or below -1.
    for (const auto& c : Commands)
        if (c.family == family && equalsIgnoreCase(name, c.name) && argumentCount >= c.minCount &&
            (c.maxCount < 0 || argumentCount <= c.maxCount))
            return &c;
    return nullptr;
}

// The family is needed because codes repeat between families: 101 is RTFClear, DrawLine and
// PDFSetFontName. Within a family each code stands in one row, and code 0 finds its remove
// command.
const DocumentCommand* FindDocumentCommandByCode(CommandFamily family, int code)
{
    for (const auto& c : Commands)
        if (c.family == family && c.code == code)
            return &c;
    return nullptr;
}

} // namespace folivex
