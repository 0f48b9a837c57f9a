#include "DesignSearch.h"
#include "ValueRanges.h"

#include "MallinLuonti.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "SectionLibrary.h"
#include "StopRequest.h"
#include "heldfiles.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace designsearch {

namespace {

constexpr int MaxTrials = 100;
constexpr int OwnStructure = 4;

// Spacing-search values when the data folder defines none [mm].
constexpr double SpacingSearchLower = 25.0;
constexpr double SpacingSearchUpper = 6000.0;
constexpr double SpacingSearchStep = 25.0;

double Value(const QELPUU_data& project, NumberedSetting s, double fallback)
{
    double v = 0.0;
    return project.Setting(s, v) ? v : fallback;
}

// Takes the structure's spacing into the generator's parameters; the next
// design run regenerates the loads from them.
void ApplySpacing(QELPUU_data& project, MallinLuonti& generator, double spacing)
{
    project.geometry.spacing = spacing;
    generator.ApplyParameterList(project.structureType, nullptr);
}

} // namespace

StopRule::StopRule(QELPUU_data* project, std::function<void()> putBack)
    : project_(project), putBack_(std::move(putBack))
{
    if (project_)
        project_->WriteInputFile(before_, 0);
}

bool StopRule::MayRun()
{
    if (Stopped())
        return false;
    ran_ = true;
    return true;
}

bool StopRule::Stopped()
{
    if (stopped_ || !stoprequest::Requested())
        return stopped_;
    stopped_ = true;
    if (!ran_)
        return true;
    // The search's own way back first (it needs no input file), then the
    // member whole as its input file read.
    if (putBack_)
        putBack_();
    // The program is ending: where the member's file is not read back, the
    // member stays as the search's own way back left it, and the log says so.
    if (project_ && !PutBackMember(*project_, before_))
        std::fprintf(stderr,
                     "Veltrano: a search stopped by a request to end could not read the member back from its input "
                     "file as it was before the search; the member stands as the search's own way back left it.\n");
    return true;
}

bool PutBackMember(QELPUU_data& project, const CSVTiedosto& before)
{
    // Reading the file would change what the project holds besides the
    // member: those stay as they are.
    const int locked = project.lockedModel;
    const int callerMark = project.automation.automationCounters[3];
    const int loadCase = project.projectLoads.currentLoadCase;
    const CSVTiedosto notes = project.notes;
    const std::size_t notices = project.sectionNotices.size();
    std::string message, explanation;
    const bool read = project.ReadInputFrom(before, &message, &explanation) >= 0;
    project.lockedModel = locked;
    project.automation.automationCounters[3] = callerMark;
    project.projectLoads.currentLoadCase = loadCase;
    project.notes = notes;
    // The member is as it was: nothing of it is news.
    project.sectionNotices.resize(std::min(notices, project.sectionNotices.size()));
    project.DropAnalysis();
    project.ClearDesignResults();
    return read;
}

bool Bounds::Usable() const
{
    return std::isfinite(lower) && std::isfinite(upper) && std::isfinite(step) && lower < upper && step > 0.0;
}

Bounds SpacingBounds(const QELPUU_data& project)
{
    Bounds b;
    b.lower = Value(project, setting::SpacingStart, SpacingSearchLower);
    b.upper = Value(project, setting::SpacingEnd, SpacingSearchUpper);
    b.step = Value(project, setting::SpacingStep, SpacingSearchStep);
    return b;
}

Bounds SpanBounds(const QELPUU_data& project)
{
    Bounds b;
    b.lower = SettingValue(project.settings, setting::SpanSearchMinimum);
    b.upper = SettingValue(project.settings, setting::SpanSearchMaximum);
    b.step = SettingValue(project.settings, setting::SpanSearchStep);
    return b;
}

std::string SpanSearchRefusal(const QELPUU_data& project)
{
    const RakenneVektori& g = project.geometry;
    const int spans = g.SpanCount();
    // A trial of the user's own structure moves its end support alone
    // (RebuildForLength).
    if (project.structureType == OwnStructure && spans > 1)
        return "the span search moves only the end support of a member of the user's own structure, so it takes "
               "only such a member of one span, and this member has " +
               std::to_string(spans) + " spans (the window offers no span search for it)";
    bool oneLength = spans >= 1;
    for (int i = 2; i <= spans; ++i)
        oneLength = oneLength && valuerange::SamePlace(g.SpanLength(i), g.SpanLength(1));
    if (oneLength)
        return "";
    std::string lengths;
    for (int i = 1; i <= spans; ++i)
        lengths += (i == 1 ? "" : i == spans ? " and " : ", ") + num::general(g.SpanLength(i), 6);
    return "the span search sets every span of the member to the one length it tries, an overhang too, so it "
           "takes only a member whose spans are all of one length, and the spans of this member are " +
           (spans >= 1 ? lengths + " mm" : std::string("none")) + " (the window offers no span search for it)";
}

double Bisect(const Bounds& bounds, double floorValue, const std::function<int(double)>& trial,
              std::vector<double>* trials)
{
    double lower = bounds.lower;
    double upper = bounds.upper;
    const double step = bounds.step;
    for (int i = 0; i < MaxTrials && upper - lower > step; ++i) {
        const double mid = std::floor((lower + upper) * 0.5 / step) * step;
        // No progress (bounds off the step's grid) or below what may be tried.
        if (!(mid > lower && mid < upper) || mid < floorValue)
            break;
        if (trials)
            trials->push_back(mid);
        if (trial(mid) == 1)
            lower = mid;
        else
            upper = mid;
    }
    return lower;
}

SearchResult FindLargestSpacing(QELPUU_data& project, MallinLuonti& generator, const DesignRunFn& run)
{
    return FindLargestSpacing(project, generator, SearchRuns{run, run});
}

SearchResult FindLargestSpacing(QELPUU_data& project, MallinLuonti& generator, const SearchRuns& runs)
{
    // Every trial of one search reads the data files as they were at its first.
    const textfile::SteadyReads steady;
    SearchResult result;
    Bounds b = SpacingBounds(project);
    if (!b.Usable())
        return result;
    // A spacing no member holds is never tried, not even as a bound.
    if (b.lower < MinSearchSpacing)
        b.lower = MinSearchSpacing;
    if (b.upper > MaxSearchSpacing)
        b.upper = MaxSearchSpacing;
    if (b.lower >= b.upper)
        return result;
    const double start = project.geometry.spacing;
    StopRule stop(&project, [&] { ApplySpacing(project, generator, start); });
    auto at = [&](double spacing, const DesignRunFn& run) {
        if (!stop.MayRun())
            return 0;
        ApplySpacing(project, generator, spacing);
        ++result.runs;
        return run();
    };
    const auto stopped = [&] {
        result.value = start;
        result.end = SearchEnd::Stopped;
        return result;
    };
    const double answer = Bisect(
        b, MinSearchSpacing, [&](double spacing) { return at(spacing, runs.trial); }, &result.trials);
    if (stop.Stopped())
        return stopped();
    result.value = answer;
    // A request during the last run (the answer's, or the start value's
    // when nothing passed) comes after the search: the member stands at a
    // value that was run in full.
    if (at(answer, runs.answer) == 1)
        result.end = SearchEnd::Found;
    else if (stop.Stopped())
        return stopped();
    else {
        result.end = SearchEnd::NonePassed;
        result.value = start;
        at(start, runs.answer);
        if (stop.Stopped())
            return stopped();
    }
    return result;
}

void RebuildForLength(QELPUU_data& project, MallinLuonti& generator, double length)
{
    const double old = project.geometry.spanLength;
    if (project.structureType == OwnStructure) {
        if (project.geometry.SetSpanLength(length) == 0)
            project.projectLoads.ExtendFullLengthLoads(old, length);
        return;
    }
    project.geometry.spanLength = length;
    project.projectLoads.ExtendFullLengthLoads(old, length);
    const int spansFromLength = project.spanSearchValue;
    project.spanSearchValue = 1;
    generator.ApplyParameterList(project.structureType, nullptr);
    project.spanSearchValue = spansFromLength;
    generator.BuildGeometry(project.structureType);
    generator.GenerateLoads(project.structureType, 0, 0);
}

SearchResult FindLargestSpan(QELPUU_data& project, MallinLuonti& generator, const DesignRunFn& run)
{
    return FindLargestSpan(project, generator, SearchRuns{run, run});
}

SearchResult FindLargestSpan(QELPUU_data& project, MallinLuonti& generator, const SearchRuns& runs)
{
    // Every trial of one search reads the data files as they were at its first.
    const textfile::SteadyReads steady;
    SearchResult result;
    Bounds b = SpanBounds(project);
    const int spans = std::max(1, project.geometry.SpanCount());
    // No trial makes a span longer than a span, or a member longer than a
    // member, the program holds.
    b.upper = std::min({b.upper, valuerange::SpanLength.high, valuerange::MemberLength.high / spans});
    if (!b.Usable() || b.lower <= 0.0)
        return result;
    const double start = project.geometry.spanLength;
    StopRule stop(&project, [&] { RebuildForLength(project, generator, start); });
    auto at = [&](double length, const DesignRunFn& run) {
        if (!stop.MayRun())
            return 0;
        RebuildForLength(project, generator, length);
        ++result.runs;
        return run();
    };
    const auto stopped = [&] {
        result.value = start / spans;
        result.end = SearchEnd::Stopped;
        return result;
    };
    const double answer =
        Bisect(b, b.lower, [&](double span) { return at(spans * span, runs.trial); }, &result.trials);
    if (stop.Stopped())
        return stopped();
    result.value = answer;
    // A request during the last run comes after the search.
    if (at(spans * answer, runs.answer) == 1)
        result.end = SearchEnd::Found;
    else if (stop.Stopped())
        return stopped();
    else {
        result.end = SearchEnd::NonePassed;
        result.value = start / spans;
        at(start, runs.answer);
        if (stop.Stopped())
            return stopped();
    }
    return result;
}

bool StepSpacing(QELPUU_data& project, MallinLuonti& generator, int direction)
{
    const Bounds b = SpacingBounds(project);
    if (!(b.step > 0.0) || !std::isfinite(b.step))
        return false;
    const double now = project.geometry.spacing + (direction < 0 ? -b.step : b.step);
    if (now < b.lower || now > b.upper || now < MinSearchSpacing || now > MaxSearchSpacing)
        return false;
    ApplySpacing(project, generator, now);
    return true;
}

bool StepSpan(QELPUU_data& project, MallinLuonti& generator, int direction)
{
    const Bounds b = SpanBounds(project);
    if (!(b.step > 0.0) || !std::isfinite(b.step))
        return false;
    const double length = project.geometry.spanLength;
    const int spans = std::max(1, project.geometry.SpanCount());
    if (direction < 0) {
        if (length - b.step < b.lower)
            return false;
        const double now = length - spans * b.step;
        if (!(now > 0.0) || !valuerange::MemberLength.Holds(now))
            return false;
        if (project.structureType == OwnStructure) {
            if (project.geometry.SetSpanLength(now) != 0)
                return false;
            project.projectLoads.ExtendFullLengthLoads(length, now);
            project.lateralSupports.DeleteBeyond(now);
            project.holes.DeleteBeyond(now);
            project.userPoints.DeleteBeyond(now);
            project.notches.DeleteBeyond(now);
            project.projectLoads.CutAtEnd(now, 0, now);
        } else {
            RebuildForLength(project, generator, now);
        }
        return true;
    }
    if (length + b.step > b.upper || !valuerange::MemberLength.Holds(length + spans * b.step))
        return false;
    RebuildForLength(project, generator, length + spans * b.step);
    return true;
}

SectionLibrary* CurrentFamilyLibrary(QELPUU_data& p)
{
    switch (p.sectionFamily) {
    case 0: return &p.joists;
    case 1: return &p.profiles;
    case 2: return &p.ribbedSlabs;
    case 3: return &p.boxedSlabs;
    case 4: return &p.gluedI;
    case 5: return &p.gluedBox;
    case 6: return &p.semiBoxedSlabs;
    default: return nullptr;
    }
}

namespace {

// The profile search of both kinds: each row gets the trial and, when that
// passes, the answer (none: the trial is the full run); when no row passes
// the original row is selected again and gets the full run.
int ProfileSearch(int start, int rowCount, int original, const std::function<void(int)>& select,
                  const DesignRunFn& trial, const DesignRunFn* answer, int* runs, QELPUU_data* project)
{
    if (start < 0 || start >= rowCount)
        return -2;
    const textfile::SteadyReads steady;
    StopRule stop(project, [&] { select(original); });
    // A run unless the search is to stop; a row is selected only to be run.
    auto counted = [&](const DesignRunFn& run) {
        if (!stop.MayRun())
            return 0;
        if (runs)
            ++*runs;
        return run();
    };
    for (int i = start; i < rowCount; ++i) {
        if (!stop.MayRun())
            return ProfileSearchStopped;
        select(i);
        if (runs)
            ++*runs;
        if (trial() == 1 && (!answer || counted(*answer) == 1))
            return i;
    }
    if (!stop.MayRun())
        return ProfileSearchStopped;
    select(original);
    if (runs)
        ++*runs;
    (answer ? *answer : trial)();
    return -1;
}

} // namespace

int FindNextSuitableProfile(int start, int rowCount, int original, const std::function<void(int)>& select,
                            const DesignRunFn& run, int* runs)
{
    return ProfileSearch(start, rowCount, original, select, run, nullptr, runs, nullptr);
}

int FindNextSuitableProfile(int start, int rowCount, int original, const std::function<void(int)>& select,
                            const SearchRuns& searchRuns, int* runs, QELPUU_data* project)
{
    return ProfileSearch(start, rowCount, original, select, searchRuns.trial, &searchRuns.answer, runs, project);
}

} // namespace designsearch
