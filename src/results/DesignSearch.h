// The searches of the design page without a window: the next profile of the
// library that passes, the largest spacing and the largest span that pass,
// and the one-step changes of spacing and span. Every trial is one design
// run, handed in as a callable that answers 1 when the run passed; the
// window hands its own run (with the progress view and the guards), tests
// and benchmarks hand the headless run.
#pragma once

#include "CSVTiedosto.h"
#include "ValueRanges.h"

#include <functional>
#include <string>
#include <vector>

class MallinLuonti;
class QELPUU_data;
class SectionLibrary;

namespace designsearch {

// One complete design run of the project as it stands; 1 = passed.
using DesignRunFn = std::function<int()>;

// The design runs of a search. A trial only answers whether the value
// passes: it may be a verdict-only run that builds no tree
// (DesignTreeOptions::verdictOnly). The run at the value the search ends
// at (and the one that restores the start when nothing passed) is the
// answer, a full run whose tree and results stay to be seen. A single run
// for both is the full run at every trial.
struct SearchRuns {
    DesignRunFn trial;
    DesignRunFn answer;
};

// Bounds and step of a search (numbered settings of the project).
struct Bounds {
    double lower = 0.0;
    double upper = 0.0;
    double step = 0.0;
    // A search with these bounds can run: finite, lower below upper, step above 0.
    bool Usable() const;
};
// Spacing search: P451, P452, P453 (defaults 25, 6000, 25 mm).
Bounds SpacingBounds(const QELPUU_data& project);
// Span search, bounds of one span: P491, P492, P493 (defaults 500, 50000, 100 mm).
Bounds SpanBounds(const QELPUU_data& project);

// The spacings a search ever tries [mm]: those a member holds (the design
// page's spacing box, key 131 of a call, an input file's group 201).
constexpr double MinSearchSpacing = valuerange::Spacing.low;
constexpr double MaxSearchSpacing = valuerange::Spacing.high;

// The largest value from lower (inclusive) by multiples of the step, below
// upper, for which trial answers 1. mid = floor((lower + upper) / 2 / step)
// x step; a pass moves lower up, a failure moves upper down. Stops after
// 100 trials or as soon as mid is not strictly between lower and upper (so
// bounds that are not multiples of the step never spend runs without
// progress) or lies below floorValue. Returns the final lower; trials (when
// given) receives every value tried.
double Bisect(const Bounds& bounds, double floorValue, const std::function<int(double)>& trial,
              std::vector<double>* trials = nullptr);

// How a search ended.
enum class SearchEnd {
    NotRun,      // bounds unusable, or nothing to search: nothing changed
    Found,       // the project stands at the answer, which passed
    NonePassed,  // not even the lower bound passed: the start value restored and run again
    Stopped      // a request to end the program came (stoprequest): the start value restored, not run again
};
struct SearchResult {
    SearchEnd end = SearchEnd::NotRun;
    double value = 0.0;          // the spacing or one span length at the end
    int runs = 0;                // design runs spent
    std::vector<double> trials;  // values of the bisection's trials
};

// The one rule by which every search stops when the program is asked to
// end (stoprequest): the search asks it before each of its design runs
// (trials, the answer, the run of the start value), and from the first
// request on it runs nothing more. The member is then put back as it was
// before the search, as its input file read then (section, spacing,
// length, loads, the values the design sets), so that a program that ends
// keeps the member its user had, with its unsaved changes no more and no
// fewer than before. A run cut short leaves no analysis: that of the
// member before the search would take a design run to have again, and
// that of a trial is not the member's, so the analysis and the results of
// the design are dropped and no page or answer reads a trial's as the
// member's.
class StopRule {
public:
    // project: the member the search changes (null: none to put back but
    // by putBack); putBack: what the caller puts back besides or instead
    // (a profile selected again with what shows it).
    explicit StopRule(QELPUU_data* project, std::function<void()> putBack = nullptr);
    StopRule(const StopRule&) = delete;
    StopRule& operator=(const StopRule&) = delete;

    // Asked right before each design run of the search: true when it may
    // run (the run is then taken as begun), false when the search is to
    // stop.
    bool MayRun();
    // Whether the search is to stop: true from the first request on. The
    // first such answer puts the member back where a run had begun (a
    // search stopped before its first run changed nothing).
    bool Stopped();

private:
    QELPUU_data* project_;
    std::function<void()> putBack_;
    CSVTiedosto before_;  // the member's input file at the search's start
    bool ran_ = false;
    bool stopped_ = false;
};

// Puts the member back as the input file `before` (written by
// QELPUU_data::WriteInputFile) gives it, keeping what the project holds
// besides the member (the mark of a file saved for a caller, the trace
// lines, the section notices told already), and drops its analysis and
// design results. False (nothing changed) when the lines are no input file
// the project reads.
bool PutBackMember(QELPUU_data& project, const CSVTiedosto& before);

// The largest spacing that passes (project's `RakenneVektori` spacing).
SearchResult FindLargestSpacing(QELPUU_data& project, MallinLuonti& generator, const SearchRuns& runs);
SearchResult FindLargestSpacing(QELPUU_data& project, MallinLuonti& generator, const DesignRunFn& run);

// Why the span search cannot take the member, "" when it can: the search
// sets every span (an overhang counts as one) to the length it tries, so it
// takes only a member whose spans are all of one length. The window offers
// the search only then, and a call's job 13 is refused otherwise.
std::string SpanSearchRefusal(const QELPUU_data& project);

// The largest length of one span that passes; every trial sets the member
// length to the span count times the trial.
SearchResult FindLargestSpan(QELPUU_data& project, MallinLuonti& generator, const SearchRuns& runs);
SearchResult FindLargestSpan(QELPUU_data& project, MallinLuonti& generator, const DesignRunFn& run);

// Rebuilds the member for the member length L (old: the length before):
// an own structure moves its end; the other types regenerate geometry and
// loads from the new length with each span its share of it.
void RebuildForLength(QELPUU_data& project, MallinLuonti& generator, double length);

// The spacing changed by one step down (-1) or up (+1) within P451..P452;
// false (nothing changed, no run) when the new spacing falls outside.
bool StepSpacing(QELPUU_data& project, MallinLuonti& generator, int direction);
// The member length changed by one step per span; false when the member
// length changed by one step falls outside P491..P492.
bool StepSpan(QELPUU_data& project, MallinLuonti& generator, int direction);

// The library of the project's current section family (null for none).
SectionLibrary* CurrentFamilyLibrary(QELPUU_data& project);

// A search of profiles stopped by a request to end: the member's own row is
// selected again, not run, and the member put back (StopRule).
constexpr int ProfileSearchStopped = -3;

// The next profile that passes: rows start, start + 1, ... of a list of
// rowCount rows; select(i) makes row i the project's section. Returns the
// row at which a run passed, -1 when none passed (the member's own row,
// original, is then selected again and run, so that the member is as it
// was), -2 when start is not a row (nothing happened), or
// ProfileSearchStopped.
int FindNextSuitableProfile(int start, int rowCount, int original, const std::function<void(int)>& select,
                            const DesignRunFn& run, int* runs = nullptr);
// The same with a search's runs: each row is tried with runs.trial, the
// row that passes gets runs.answer (and is the answer when that passes
// too), and when none passes the original row is selected again and gets
// runs.answer, so that what is left selected was run in full. runs counts
// the trials and answers. project (when given) is the member the runs
// design, put back whole when a request to end stops the search.
int FindNextSuitableProfile(int start, int rowCount, int original, const std::function<void(int)>& select,
                            const SearchRuns& searchRuns, int* runs = nullptr, QELPUU_data* project = nullptr);

} // namespace designsearch
