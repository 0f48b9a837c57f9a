/*
 * Turns the assembled result sections into rows of a report template and fills in that template's
 * headings and on/off flags. A preparation call empties and reassembles the sections of the given
 * situations, strips the repeated header lines, and only then fills the template, because the
 * flags depend on how many lines each section still has. Appending the section lines is a separate
 * call, which strips the same header lines from its set before copying. Both ways change the
 * caller's sections in place, and they share the project's situation number and its idle state.
 */
#include "PrintoutTemplate.h"

#include "CSVTiedosto.h"
#include "CheckDispatch.h"
#include "QELPUU_data.h"
#include "ResultFile.h"
#include "TextSection.h"
#include "TextParsing.h"

#include <algorithm>
#include <ctime>

namespace printout {

namespace {

// Just the empty text and one single blank count as not given; two blanks are taken as a text.
bool Given(const std::string& text) { return !text.empty() && text != " "; }

// Characters of a UTF-8 text (continuation bytes not counted).
std::size_t CharacterCount(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::string RowText(const std::string& text)
{
    // Breaks are replaced byte for byte, so a CR LF pair leaves two blanks.
    std::string row = text;
    for (char& ch : row)
        if (ch == '\n' || ch == '\r')
            ch = ' ';
    return QuoteField(CSVTiedosto::TextRow(row));
}

std::string DateText(const std::tm& day)
{
    // std::tm counts months from 0 and years from 1900: a day held as 5, 2, 124 gives "5.3.2024".
    return std::to_string(day.tm_mday) + "." + std::to_string(day.tm_mon + 1) + "." + std::to_string(day.tm_year + 1900);
}

std::string SiteAndMember(const std::string& site, const std::string& member)
{
    // The parts are joined even when no comma is added, so a blank member name leaves "Site " with
    // its trailing blank.
    std::string text = site;
    if (Given(site) && Given(member))
        text += ", ";
    return text + member;
}

namespace {

// One template row of the given cells: "c;cell 1;...;cell c". When a cell
// holds a ';' of its own the row is counted, "-c;n1;...;nc;fields", where
// cell k spans n_k fields, so that the report script joins each cell back
// with its ';' and no cell after it moves. Rows without a ';' in any cell
// keep the plain form that every reader of the template knows.
std::string CellsRow(const std::vector<std::string>& cells)
{
    // Both forms are gathered in one pass, as the choice is known only after the last cell.
    // Without fields that need quotes, the cells "a;b" and "c" give "-2;2;1;a;b;c", while "a" and
    // "c" give "2;a;c".
    std::string counts;
    std::string fields;
    bool semicolon = false;
    for (const std::string& cell : cells) {
        const auto spans = 1 + std::count(cell.begin(), cell.end(), ';');
        semicolon = semicolon || spans > 1;
        counts += ";" + std::to_string(spans);
        // Each field by itself, as the report script reads them.
        std::size_t from = 0;
        // The loop also takes the piece after the last ';', so an empty cell gives one empty field
        // and "a;" gives two, matching the span counted above. The break must come before the step
        // forward: npos + 1 is 0 and would start the cell again without end.
        for (auto semi = cell.find(';'); ; semi = cell.find(';', from)) {
            const std::size_t end = semi == std::string::npos ? cell.size() : semi;
            fields += ";" + QuoteField(cell.substr(from, end - from));
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
    }
    const std::string n = std::to_string(cells.size());
    return semicolon ? "-" + n + counts + fields : n + fields;
}

} // namespace

std::vector<std::string> SectionRows(const std::string& line)
{
    std::string text = line;
    // Starting with one cell means that an empty line still gives a row, and that a tab at the end
    // of the line gives an empty last cell.
    std::vector<std::string> cells(1);
    for (char ch : text) {
        if (ch == '\n' || ch == '\r')
            cells.back() += ' ';
        else if (ch == '\t')
            cells.emplace_back();
        else
            cells.back() += ch;
    }
    // The limit counts characters, but the cutting below works on bytes. That splits no UTF-8
    // character, since '+' and '-' are never part of a longer sequence.
    if (cells.size() > 1 || CharacterCount(text) <= 100)
        return {CellsRow(cells)};
    text = cells.front();
    std::vector<std::string> rows;
    std::size_t start = 0;
    int signs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '+' && text[i] != '-')
            continue;
        // The sign stays at the end of its piece: in a long enough line, "a+b+c+d+e+f" becomes
        // "a+b+c+d+e+" and "f". Hyphens and signs of numbers count too, and a long line with fewer
        // than five signs stays one row.
        if (++signs == 5) {
            rows.push_back(CellsRow({text.substr(start, i + 1 - start)}));
            start = i + 1;
            signs = 0;
        }
    }
    rows.push_back(CellsRow({text.substr(start)}));
    return rows;
}

void AppendSectionRows(CSVTiedosto& templ, int group, const TextSection& section)
{
    for (const std::string& line : section.Lines())
        for (const std::string& row : SectionRows(line))
            templ.AddRow(group, row);
}

void WritePrintoutSections(ResultEditSet& set, QELPUU_data& project, CSVTiedosto& templ, int firstGroup)
{
    std::string header;
    project.PrintoutHeaderText(2, 1, &header);
    const std::string& notesHeading = project.vocabulary.GetPrintText(101, 2);
    // Stripping comes before appending, because the rows are copies that later changes to the
    // section would not reach.
    for (int s = 1; s <= ResultEditSet::SectionCount; ++s) {
        RemoveMatchingLines(set.Section(s), &project, header, 0);
        if (project.resultFileFormat == 2)
            RemoveMatchingLines(set.Section(s), &project, notesHeading, 0);
    }
    for (int s = 1; s <= ResultEditSet::SectionCount; ++s)
        AppendSectionRows(templ, firstGroup + s, set.Section(s));
}

} // namespace printout

void RemoveMatchingLines(TextSection& section, QELPUU_data*, const std::string& text, int deleteAlways)
{
    const int n = section.LineCount();
    // Going from the bottom up, a deletion does not move the lines still to be tested. The last
    // line is the one counted at the start: with lines H, a, H, H and text H, the fourth is
    // deleted, the third becomes a blank and the first is deleted, leaving "a" and " ".
    for (int i = n - 1; i >= 0; --i) {
        if (i >= section.LineCount() || section.Line(i) != text)
            continue;
        if (i == n - 1 || i == 0 || deleteAlways)
            section.DeleteLine(i);
        else
            section.ReplaceLine(i, " ");
    }
}

namespace {

// The flag rows of one situation's block of group 11.
std::vector<int> SectionFlags(const ResultEditSet* set, const QELPUU_data& project, const MitoitusAsetukset& settings,
                              int caller)
{
    std::vector<int> flags;
    for (int s = 1; s <= ResultEditSet::SectionCount; ++s) {
        // A null set leaves the decision to the settings; a set that is present also needs at
        // least two lines in the section.
        const bool on = settings.situationActive != 0 && resultfile::SectionIncluded(project, s) &&
                        (set == nullptr || set->Section(s).LineCount() >= 2);
        flags.push_back(on ? 1 : 0);
        if (s == 2 && caller == 1) {
            const int family = project.sectionFamily;
            // The repeat copies section 2's flag, so it must come before the fixed 1 is added.
            // With eight sections, caller 1 gets ten flags for these families and nine for the
            // others.
            if (family == 2 || family == 3 || family == 6)
                flags.push_back(flags.back());
            flags.push_back(1);
        }
    }
    return flags;
}

} // namespace

void FillPrintoutTemplate(ResultEditSet* cold, ResultEditSet* fire, QELPUU_data& project, CSVTiedosto* templ,
                          int caller, const std::tm* today)
{
    std::tm day{};
    if (today) {
        day = *today;
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &day);
    }
    const std::string date = printout::DateText(day);
    if (!templ || templ->GetRowCount(11) <= 0 || project.resultBuildIdle != 1)
        return;
    // The guard lives until the function returns and so spans every row written below.
    resultfile::BuildGuard guard(project);
    const KieliSanasto& words = project.vocabulary;
    const std::string& author = project.projectTexts[0];
    const std::string& contact = project.projectTexts[1];
    const std::string& site = project.projectTexts[2];
    const std::string& member = project.geometry.memberName;

    templ->SetRow(12, 1, words.GetPrintText(2, 1) + " (" + project.version + ")");
    templ->SetRow(12, 2, printout::RowText(contact));
    templ->SetRow(12, 3, printout::RowText(author));
    const DesignCheckServices& checks = project.DesignChecks();
    bool failed = false;
    // A check that is not supplied does not fail the design. Both checks are run even when the
    // first has already failed.
    if (checks.HolePlacementRules && checks.HolePlacementRules(project, nullptr, 2, nullptr) < 0)
        failed = true;
    if (checks.CuttingPlacementRules && checks.CuttingPlacementRules(project, nullptr, 2, nullptr) < 0)
        failed = true;
    if (project.TotalUtilisation() > 100.05)
        failed = true;
    // The blank overwrites a failure text that an earlier fill of the same template may have left.
    templ->SetRow(12, 5, failed ? words.GetPrintText(2, 2) : std::string(" "));
    const bool group3 = words.GetPrintRowCount(3) > 0;
    templ->SetRow(12, 7, printout::RowText(group3 ? words.GetPrintText(3, 1) : site));
    templ->SetRow(12, 8, printout::RowText(group3 ? printout::SiteAndMember(site, member) : member));
    templ->SetRow(12, 9, date);
    templ->SetRow(12, 4, " ");
    templ->SetRow(12, 6, " ");
    templ->SetRow(13, 1, words.GetPrintRowCount(221) > 0 ? words.GetPrintText(221, 1) : std::string("Page"));

    // The row number runs on from the first block into the second: for caller 2 the fire flags
    // start at row 9, for caller 1 at row 10 or 11.
    int row = 1;
    for (int flag : SectionFlags(cold, project, project.coldSettings, caller))
        templ->SetRow(11, row++, std::to_string(flag));
    for (int flag : SectionFlags(fire, project, project.fireSettings, caller)) {
        // A template with rows for one situation only keeps its length; the fire flags beyond it
        // are dropped.
        if (templ->GetRowCount(11) >= row)
            templ->SetRow(11, row, std::to_string(flag));
        ++row;
    }
}

void PreparePrintoutSections4(ResultEditSet* cold, ResultEditSet* fire, QELPUU_data& project, CSVTiedosto* templ,
                              int caller)
{
    static const std::vector<double> firstStops{70, 250, 330, 400, 500, 550, 600};
    static const std::vector<double> otherStops{75, 150, 225, 300, 375, 450, 525};
    const int format = project.resultFileFormat;
    const bool withFlags = templ != nullptr && templ->GetRowCount(11) > 0;
    const auto prepare = [&](ResultEditSet& set, int situation) {
        for (int s = 1; s <= ResultEditSet::SectionCount; ++s) {
            set.Section(s).Clear();
            set.Section(s).tabStops = s == 1 ? firstStops : otherStops;
        }
        // The destructor sets the situation to 1 on every way out, also when the assembly throws,
        // and not to the value found on entry.
        struct SituationBack {
            QELPUU_data& p;
            ~SituationBack() { p.resultTextSituation = 1; }
        } back{project};
        project.resultTextSituation = situation;
        AssembleResultFile4(set, project);
        std::string header;
        project.PrintoutHeaderText(2, 1, &header);
        for (int s = 1; s <= ResultEditSet::SectionCount; ++s) {
            RemoveMatchingLines(set.Section(s), &project, header, 0);
            if (format == 2)
                RemoveMatchingLines(set.Section(s), &project, project.vocabulary.GetPrintText(101, 2), 0);
        }
    };
    if (cold)
        prepare(*cold, 1);
    if (fire)
        prepare(*fire, 2);
    // This must follow both preparations, since the flags count the lines left after stripping. A
    // situation passed as null is not rebuilt, but its flags are still written from its settings.
    if (project.resultBuildIdle == 1 && withFlags)
        FillPrintoutTemplate(cold, fire, project, templ, caller);
}

void PreparePrintoutSections(ResultEditSet* cold, ResultEditSet* fire, QELPUU_data& project, CSVTiedosto* templ,
                             int caller)
{
    // For any other design-code version the sets and the template stay untouched.
    if (project.designCodeVersion == DesignCodeVersion4)
        PreparePrintoutSections4(cold, fire, project, templ, caller);
}
