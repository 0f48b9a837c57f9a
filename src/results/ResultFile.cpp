/*
 * Builds the complete result text by having each section written into its own edit and then
 * copying the included ones, in section order, into one combined text. The result format and the
 * project's switches decide what is copied, and a section's own notes follow it. Four of the
 * sections go through a replaceable set of writers, the others are called directly. A flag in the
 * project marks a build in progress, and a build begins only while that flag says idle.
 */
#include "ResultFile.h"

#include "CSVTiedosto.h"
#include "CheckDispatch.h"
#include "DesignResultText.h"
#include "QELPUU_data.h"
#include "ResultSections.h"

namespace resultfile {

const std::vector<double> TabsA{100, 175, 250, 325, 400, 475, 550};
const std::vector<double> TabsB{100, 225, 325, 375, 450, 525, 600};
const std::vector<double> TabsC{70, 140, 210, 280, 350, 420, 490};
const std::vector<double> TabsD{100, 180, 310, 400, 500, 575, 600};

// Maps a section to its entry in the project's switches, with 0 for a section the format does not
// have. Sections 6 and 7 share one entry. Section 8 uses entry 7 in format 1 but 6 in format 2,
// where section 4 is absent.
int IncludeEntry(int format, int section)
{
    static const int detailed[9] = {0, 1, 2, 3, 4, 5, 6, 6, 7};
    static const int maximum[9] = {0, 1, 2, 3, 0, 4, 5, 5, 6};
    if (section < 1 || section > 8)
        return 0;
    if (format == 1)
        return detailed[section];
    if (format == 2)
        return maximum[section];
    return 0;
}

// Entry 0 and entries beyond the switch list both mean not included, so a short list is never read
// past its end.
bool SectionIncluded(const QELPUU_data& project, int section)
{
    const int entry = IncludeEntry(project.resultFileFormat, section);
    return entry > 0 && entry < static_cast<int>(project.sectionSwitches.size()) &&
           project.sectionSwitches[static_cast<std::size_t>(entry)] != 0;
}

int NotesGroup(int section)
{
    static const int groups[9] = {0, 501, 511, 521, 0, 531, 541, 551, 561};
    return section >= 1 && section <= 8 ? groups[section] : 0;
}

// The destructor sets the flag back to idle on every way out of the build, exceptions included.
// Without that, later builds would return at once.
BuildGuard::BuildGuard(QELPUU_data& project) : project_(project) { project_.resultBuildIdle = 0; }

BuildGuard::~BuildGuard() { project_.resultBuildIdle = 1; }

} // namespace resultfile

// Returns the one shared set by reference, so a writer replaced through it stays in use for later
// builds. The initialisers follow the member order of ResultSectionWriters.
ResultSectionWriters& InstalledResultSectionWriters()
{
    static ResultSectionWriters writers{
        [](TextSection& section, QELPUU_data& project) { WriteProjectInfoSection(section, project); },
        [](TextSection& section, QELPUU_data& project) { WriteResultsSection(section, project); },
        [](TextSection& section, QELPUU_data& project) { WriteConnectorSection(section, &project); },
        [](TextSection& section, QELPUU_data& project) { WriteDesignBasisSection(section, project); }};
    return writers;
}

namespace {

using namespace resultfile;

void Run(const ResultSectionWriters::Writer& writer, TextSection& section, QELPUU_data& project)
{
    // With no writer installed the section is cleared, so the placeholder line put in at the start
    // of the build does not reach the combined text.
    if (writer)
        writer(section, project);
    else
        section.Clear();
}

// The notes heading and the notes rows of group; nothing without rows.
void AppendNotes(TextSection& combined, QELPUU_data& project, int group)
{
    const int n = project.notes.GetRowCount(group);
    if (n <= 0)
        return;
    combined.AddLine(project.vocabulary.GetPrintText(101, 2));
    for (int r = 1; r <= n; ++r)
        combined.AddLine(project.notes.GetRow(group, r));
}

} // namespace

int AssembleResultFile4(ResultEditSet& set, QELPUU_data& project)
{
    CSVTiedosto scratch;
    for (int slot = 0; slot <= ResultEditSet::SectionCount; ++slot) {
        TextSection& edit = set.edits[static_cast<std::size_t>(slot)];
        edit.Clear();
        edit.tabStops = TabsA;
        edit.AddLine("varmistus\tvarmistus\tvarmistus");
    }
    TextSection& combined = set.Combination();
    combined.Clear();

    const int format = project.resultFileFormat;
    // This test comes after the edits are reset, so a refused build leaves the combined text empty
    // and the sections with their placeholder line.
    if ((format != 1 && format != 2) || project.resultBuildIdle != 1)
        return 0;
    BuildGuard guard(project);
    const ResultSectionWriters& writers = InstalledResultSectionWriters();
    bool copied = false;
    // The document heading (the printout header line) stands once, at the
    // top: each section written alone begins with it, the combined text
    // keeps only the first.
    std::string header;
    project.PrintoutHeaderText(2, 1, &header);
    bool headed = false;
    // Copies section s when it is included, then its notes.
    const auto copy = [&](int s, bool withNotes) {
        if (!SectionIncluded(project, s))
            return;
        for (const std::string& line : set.Section(s).Lines()) {
            if (line == header && !header.empty()) {
                if (headed)
                    continue;
                headed = true;
            }
            combined.AddLine(line);
        }
        copied = true;
        if (withNotes)
            AppendNotes(combined, project, NotesGroup(s));
    };

    combined.ChangeTabStops(TabsA);
    // Section 5 is written before the others but copied in its numbered place further down. Its
    // return value becomes the result of the whole build.
    const int result = WriteDesignResultText(set.Section(5), project, &scratch);

    Run(writers.projectInfo, set.Section(1), project);
    // Project information of one or two lines is not copied, and its notes are then left out too.
    if (set.Section(1).LineCount() > 2)
        copy(1, true);

    combined.ChangeTabStops(TabsD);
    WriteStructureSection(set.Section(2), project, &scratch);
    copy(2, true);

    combined.ChangeTabStops(TabsB);
    WriteLoadSection(set.Section(3), project, 1);
    copy(3, true);

    if (format == 1) {
        WriteCombinationSection(set.Section(4), project, 1);
        copy(4, false);
    }

    combined.ChangeTabStops(TabsA);
    copy(5, true);

    combined.ChangeTabStops(format == 1 ? TabsA : TabsC);
    Run(writers.results, set.Section(6), project);
    copy(6, true);

    Run(writers.connectors, set.Section(7), project);
    copy(7, false);
    // The notes on connectors are added only when the section holds more than one line, so they do
    // not stand alone when no connector is selected.
    if (SectionIncluded(project, 7) && set.Section(7).LineCount() > 1)
        AppendNotes(combined, project, NotesGroup(7));

    Run(writers.designBasis, set.Section(8), project);
    copy(8, true);

    if (copied && !headed)
        combined.AddLine(header);
    return result;
}

int AssembleResultFile(ResultEditSet& set, QELPUU_data& project)
{
    if (project.designCodeVersion != DesignCodeVersion4)
        return 0;
    return AssembleResultFile4(set, project);
}
