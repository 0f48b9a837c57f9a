// The result file of one design situation (normal or fire design): eight
// sections, each written by its own writer into its own text, and the
// combined text that the result-file page shows: the included sections in
// order, each followed by the user's notes for it, with each section's
// columns kept, and the printout header line at the end.
//
// Which sections go in follows the result-file page's section list: the
// project's sectionSwitches are indexed by list entry. The detailed format
// lists project information, structure, loads, combinations, design,
// results and connectors, design basis (and the location checks); the
// maximum-values format the same without the combinations.
#pragma once

#include "TextSection.h"

#include <array>
#include <functional>
#include <vector>

class QELPUU_data;
struct CalculationTexts;

// The ten texts of one situation: the combined text, sections 1 to 8 and a
// spare that the result file never touches.
struct ResultEditSet {
    static constexpr int Combined = 0;
    static constexpr int SectionCount = 8;
    static constexpr int Spare = 9;
    std::array<TextSection, 10> edits;

    TextSection& Combination() { return edits[Combined]; }
    const TextSection& Combination() const { return edits[Combined]; }
    // Section s, 1..8.
    TextSection& Section(int s) { return edits.at(static_cast<std::size_t>(s)); }
    const TextSection& Section(int s) const { return edits.at(static_cast<std::size_t>(s)); }
};

// The writers of sections 1 (project information), 6 (results), 7
// (connectors) and 8 (design basis). Each clears its section and writes
// it for the project's result-text situation. The installed ones are the
// section writers of ResultSections.h; tests may replace them.
struct ResultSectionWriters {
    using Writer = std::function<void(TextSection& section, QELPUU_data& project)>;
    Writer projectInfo;
    Writer results;
    Writer connectors;
    Writer designBasis;
};
ResultSectionWriters& InstalledResultSectionWriters();

namespace resultfile {

// Tab-stop tables of the combined text, in points.
extern const std::vector<double> TabsA;
extern const std::vector<double> TabsB;
extern const std::vector<double> TabsC;
extern const std::vector<double> TabsD;

// The section-list entry (1-based index of sectionSwitches) that includes
// section 1..8 in result-file format 1 or 2; 0 when the section does not
// exist in that format (the combinations in format 2) or either is unknown.
int IncludeEntry(int format, int section);
// Whether the project includes section 1..8 in its result-file format.
bool SectionIncluded(const QELPUU_data& project, int section);
// The notes group of the project's notes sheet for section 1..8; 0 for the
// combinations, which take no notes.
int NotesGroup(int section);

// Holds resultBuildIdle at 0 while it lives and sets it back to 1 when it
// ends, also when a writer throws.
class BuildGuard {
public:
    explicit BuildGuard(QELPUU_data& project);
    ~BuildGuard();
    BuildGuard(const BuildGuard&) = delete;
    BuildGuard& operator=(const BuildGuard&) = delete;

private:
    QELPUU_data& project_;
};

} // namespace resultfile

// Builds the result file of the situation in the project's
// resultTextSituation into set: every section is written, the included ones
// are copied with their notes into the combined text. Returns the design
// section's answer (1 passes, 0 fails); 0 and nothing built when the
// result-file format is neither 1 nor 2 or another build is running (the
// ten texts are then cleared and seeded all the same).
int AssembleResultFile4(ResultEditSet& set, QELPUU_data& project);
// The entry point: the body above for design-code version 4; any other
// version builds nothing and answers 0.
int AssembleResultFile(ResultEditSet& set, QELPUU_data& project);

// What the result-file page shows after BuildResultTexts.
struct ResultTextsShown {
    bool cold = false;  // the normal design's text was built
    bool fire = false;  // the fire design's text was built
    bool analysed = false;  // a situation's model was analysed again
};

// Builds the result files of the page: the fire design's into fire (when
// its design settings are on and fireOffered, fire design being offered for
// the member), then the normal design's into cold (when its settings are
// on). Each situation's model is brought in and analysed first, so that a
// text never stands on the other situation's analysis or on that of an
// earlier member; the model ends in the normal state with its section row
// as it was. The trace groups are emptied in trace mode.
// When lastAnalysis is given and a situation's model was analysed again,
// it receives the texts of the last of those analyses. A set whose
// situation is not built is emptied.
ResultTextsShown BuildResultTexts(QELPUU_data& project, ResultEditSet& cold, ResultEditSet& fire, bool fireOffered,
                                  CalculationTexts* lastAnalysis = nullptr);
