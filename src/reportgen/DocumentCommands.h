// The vocabulary of document commands: every rich-text, drawing and PDF
// command a report script may call, with its operation code, the kinds of
// its arguments, how many it takes and the condition its values must meet.
// The recording, the command listing and the tests all read this one table.
#pragma once

#include <span>
#include <string>

namespace folivex {

enum class CommandFamily { None = 0, Rtf = 1, Draw = 2, Pdf = 3 };

// What the recorded values must satisfy besides evaluating.
enum class CommandCondition {
    None,
    SizeAboveZero,     // the first integer argument above 0
    NoNegativeColour,  // no integer argument below 0
};

// Argument kinds, one letter each in DocumentCommand::kinds.
constexpr char ArgReal = 'r';    // evaluated as a real number
constexpr char ArgInt = 'i';     // evaluated and rounded to a whole number
constexpr char ArgText = 't';    // evaluated; its text without enclosing quotes
constexpr char ArgRawInt = 'n';  // the argument as written, read as a whole number

// One form of a command. Arguments fill the row in order: reals from real 0,
// integers from integer 1, texts from text 0.
struct DocumentCommand {
    CommandFamily family;
    const char* name;
    int code;                // 0: a remove command, which empties its family's table
    const char* kinds;       // one letter per argument looked at
    int minCount;            // fewest arguments of this form
    int maxCount;            // most arguments, -1 for no limit; arguments past kinds are not looked at
    bool pathKind;           // with exactly strlen(kinds) + 1 arguments the last is a path kind (int)
    CommandCondition condition;
};

// Operation codes of the PDF table, as the replay reads them.
enum PdfCommandCode {
    PdfSetFontName = 101,
    PdfSetFontSize = 102,
    PdfSetFontColor = 103,
    PdfSetFontStyle = 104,
    PdfSetTextAlignment = 105,
    PdfBeginPara = 106,
    PdfEndPara = 107,
    PdfTextOut = 108,
    PdfSetPenColor = 109,
    PdfSetBrushColor = 110,
    PdfSetPenStyle = 111,
    PdfSetBrushStyle = 112,
    PdfSetImageAutoSize = 113,
    PdfSetImageCenter = 114,
    PdfSetImageFrame = 115,
    PdfSetImageStretch = 116,
    PdfSetImageKeepAspectRatio = 117,
    PdfDrawLine = 118,
    PdfDrawEllipse = 119,
    PdfDrawRectangle = 120,
    PdfClearCoords = 121,
    PdfAddCoords = 122,
    PdfDrawPolygon = 123,
    PdfDrawImageAt = 124,
    PdfDrawImageInRect = 125,
    PdfNewPage = 126,
    PdfDrawRichText = 127,
    PdfDrawRichTextInRect = 128,
    PdfBeginDoc = 129,
    PdfEndDoc = 130,
    PdfBeginHeader = 131,
    PdfEndHeader = 132,
    PdfBeginFooter = 133,
    PdfEndFooter = 134,
    PdfAddHeaderLine = 135,
    PdfAddFooterLine = 136,
    PdfBackgroundColor = 137,
    PdfOpenAfterCreate = 138,
    PdfSetMargins1 = 139,
    PdfSetMargins2 = 140,
    PdfSetTextRotation = 141,
};

// Operation codes of the drawing table.
enum DrawCommandCode {
    DrawLineCode = 101,
    DrawRectCode = 102,
    DrawEllipseCode = 103,
    DrawArcCode = 104,
    DrawCircleCode = 105,
    DrawAddPolygonPointCode = 106,
    DrawPolygonCode = 107,
    DrawTextCode = 201,
    DrawTextBoxCode = 202,
    DrawDimensionCode = 301,
    DrawSetPenColorCode = 401,
    DrawSetBrushColorCode = 402,
    DrawSetFontColorCode = 403,
    DrawSetPenStyleCode = 411,
    DrawSetBrushStyleCode = 412,
    DrawSetBkModeCode = 413,
};

// Every form of every command.
std::span<const DocumentCommand> DocumentCommands();

// The family a call belongs to by the first three letters of its name, any
// case, tested in the order "RTF", "Dra", "PDF"; None for other names.
CommandFamily DocumentFamilyOf(const std::string& name);

// True when the family has a command of that name (any case).
bool IsDocumentCommandName(CommandFamily family, const std::string& name);

// The form of the named command (any case) that takes that many arguments,
// or null when the name is unknown or no form takes that count.
const DocumentCommand* FindDocumentCommand(CommandFamily family, const std::string& name, int argumentCount);

// The first form with that code, or null; for the listing and the replay.
const DocumentCommand* FindDocumentCommandByCode(CommandFamily family, int code);

} // namespace folivex
