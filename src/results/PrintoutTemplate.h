// The printout template: the group file that hands the result file to the
// report generator (or a previewer). The design program fills its header
// rows (group 12), page word (group 13) and section flags (group 11) and
// appends the section lines, one row each, to groups 221-228 (normal
// design) and 321-328 (fire design). Rows of groups 11-13 are replaced in
// place: a row that the template lacks is not created.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class CSVTiedosto;
class QELPUU_data;
class TextSection;
struct ResultEditSet;

namespace printout {

// Today's date as day.month.year without leading zeros ("5.3.2024").
std::string DateText(const std::tm& day);
// A user's text as one template row: line breaks become blanks, the row is
// that of the rule of a text row (CSVTiedosto::TextRow: a text that would
// read as a group header gets a blank before it, which the report
// generator's GetGroupValue takes away again), and one that would read as
// quoted gets quotes of its own (QuoteField).
std::string RowText(const std::string& text);
// Row 12/8: the site and the member name, joined by ", " only when both
// are given (neither empty nor a single blank).
std::string SiteAndMember(const std::string& site, const std::string& member);

// The rows of one section line: its tabs become ';', led by the cell count:
// "c;cell 1;...;cell c". A line whose cells hold a ';' of their own gives a
// counted row "-c;n1;...;nc;fields" (cell k spans n_k fields), so that the
// text prints as typed and no cell moves. A field that would read as quoted
// gets quotes of its own (QuoteField), so that it too prints as typed.
// A line without tabs longer than 100 characters is cut after every fifth
// '+' or '-' into rows "1;piece"; what follows the last cut is the last
// row, also when it is empty. Lines of any length are cut so.
std::vector<std::string> SectionRows(const std::string& line);

// Appends the rows of every line of section to group of the template.
void AppendSectionRows(CSVTiedosto& templ, int group, const TextSection& section);

// The print hand-off of one situation: removes the printout header lines
// (and, in format 2, the notes headings) from sections 1-8 of set, then
// appends their rows to groups firstGroup + 1 .. firstGroup + 8 (220 normal
// design, 320 fire design).
void WritePrintoutSections(ResultEditSet& set, QELPUU_data& project, CSVTiedosto& templ, int firstGroup);

} // namespace printout

// Removes from section the lines equal to text (case-sensitive): a matching
// first or last line is deleted, a matching inner line becomes " " unless
// deleteAlways is set (then it is deleted too). The project is not used.
void RemoveMatchingLines(TextSection& section, QELPUU_data* project, const std::string& text, int deleteAlways);

// Fills groups 11, 12 and 13 of templ. caller 2: the report generator's
// template (eight flags per situation); 1: the previewer's (a slab family
// repeats the structure flag, and each block has an extra "1" row). Nothing
// happens without a template, without rows in its group 11, or while a
// result file is being built. today (null: the clock) dates the printout.
void FillPrintoutTemplate(ResultEditSet* cold, ResultEditSet* fire, QELPUU_data& project, CSVTiedosto* templ,
                          int caller, const std::tm* today = nullptr);

// Rebuilds the section texts of the given situations for printing (the
// header lines, and in format 2 the notes headings, removed) and fills the
// template. Leaves the result-text situation at 1 (normal design).
void PreparePrintoutSections4(ResultEditSet* cold, ResultEditSet* fire, QELPUU_data& project, CSVTiedosto* templ,
                              int caller);
// The entry point: the body above for design-code version 4 only.
void PreparePrintoutSections(ResultEditSet* cold, ResultEditSet* fire, QELPUU_data& project, CSVTiedosto* templ,
                             int caller);
