// The replay of a report run's PDF command table onto a PDF engine: one
// engine call (or setting) per recorded row, in order. See PdfBackend.h
// for the engine's units, bands and placeholders.
#pragma once

#include "PdfBackend.h"

#include <string>

namespace folivex {

class Qeltulkki;

// The text with "<PAGE>", "<PAGECOUNT>", "<DATE>" and "<TIME>" replaced,
// in that order and each everywhere, by the engine's placeholders for the
// page number, the page count, the short date and the short time.
std::string ReplacePageTokens(const std::string& text);

// A colour from three components, each taken by its low eight bits.
platform::PdfColor ColourOf(int red, int green, int blue);

// Replays the interpreter's PDF table onto the engine. File names of
// pictures, rich-text files and the document are put in the program's
// folder unless absolute; a picture or rich-text file that does not exist
// skips its row. One that is there but is not read (a named pipe, a folder,
// a link to a device, past the bound, not permitted) makes no report: before
// any engine call, std::runtime_error tells the first such file and why
// (Qeltulkki::NotReadText). A document still open after the last row is
// ended once. The table is not changed. Exceptions of the engine pass to
// the caller.
// Texts are drawn where the script writes them, except in a paragraph
// (PDFBeginPara ... PDFEndPara), where they flow: wrapped within their
// columns, what follows moved down, a new page where the text area ends;
// and except a text that would run past the right edge of the sheet, which
// is wrapped at the right margin.
void ReplayPdfCommands(const Qeltulkki& interpreter, platform::PdfBackend& engine);

} // namespace folivex
