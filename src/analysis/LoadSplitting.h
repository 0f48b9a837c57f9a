// Rebuilds the project's working load set from its project load set before
// every frame analysis. A movable load case (a non-zero movable share for
// ultimate or serviceability combinations) becomes a family of part cases,
// one per span for the loads that press down and one per span for the
// loads that lift; every combination of the current design situation
// becomes one combination, or one per span pattern when it holds such a
// case; the self weight is added as a line load; part cases without loads,
// repeated combinations and empty combinations are removed.
//
// Load positions are made safe on the way: a load running to the member's
// end (x2 = -1.0) is taken to the member length, a position outside the
// member is moved onto it, and a load whose case does not exist is left
// out. Each of these is reported by one line in the caller's note list, so
// that no load is changed or lost without a word.
#pragma once

#include <string>
#include <vector>

class KuormaVektori;
class QELPUU_data;
struct SectionServices;

// Rebuilds the working load set (see above). Notes go to notes when given
// (the list is not cleared). Returns the number of notes written.
//
// The working combinations depend on the member only through its span
// count and through which part cases carry loads. A split that finds
// these, the project's load cases and combinations and the design
// situation as they were at the last split on the same thread, and the
// working combination table as that split left it, keeps the table
// instead of making it again: the steps of a span search change only the
// member.
int SplitLoadsBySpan(QELPUU_data& project, const SectionServices& services,
                     std::vector<std::string>* notes = nullptr);

// Turns the keeping of the working combinations on or off for the calling
// thread (on by default); off makes every split make them anew. Returns
// the previous setting.
bool SetCombinationReuse(bool on);
// Splits on the calling thread that kept the working combinations.
int CombinationReuseCount();

// Appends to the working set's combination table the combinations made
// from project combination `combination`; firstPart and partCount are the
// per-case arrays of the part cases (by project case), n the span count.
void ExpandCombinationPatterns(QELPUU_data& project, int combination, const std::vector<int>& firstPart,
                               const std::vector<int>& partCount, int n);
// The same into target, whose load-case table the caller has filled with
// part cases by the same rules. Source combinations and cases come from the
// project load set.
void ExpandCombinationPatternsIn(QELPUU_data& project, KuormaVektori& target, int combination,
                                 const std::vector<int>& firstPart, const std::vector<int>& partCount,
                                 int n);

// The name of part case k of v made from a load case named caseName over
// n spans: the case's own name for one part; for two (one span) the name,
// marked downward or upward when any load lifts; else the name with its
// span (the start cantilever, span 1.., the end cantilever), marked
// downward in the first half and upward in the second when any load lifts.
std::string PartCaseName(const QELPUU_data& project, const std::string& caseName, int k, int v, int n,
                         bool upliftFlag, bool overhangStart, bool overhangEnd);

// One factor per span (n values from mask[0]): 1.0 loaded, 0.0 free, for
// pattern 1..24; any other pattern loads every span.
void SpanPatternMask(int pattern, int n, double* mask);
// Number of patterns of a patterned combination over n spans.
int SpanPatternCount(int n);

// Deletes working combinations that repeat an earlier one (same design
// type, same source group, same factor rows within 0.01).
void RemoveDuplicateCombinations(QELPUU_data& project);

// True when the load lifts the member (see the direction rules in the
// source); q1 is the load's current first value.
bool IsLiftingLoad(int direction, double q1, double pitch);
