// The total utilisation of a design situation and its pass or fail, formed
// from the result tables the checks left in the project. The design run (and
// with it the tree, the searches and automation) and the design section of
// the result text use this one function, so they agree on pass or fail.
#pragma once

#include <string>
#include <vector>

class QELPUU_data;
class MitoitusAsetukset;

// Which parts of the design count.
struct DesignTotalSwitches {
    bool ultimate = true;    // member, bearing, hanger and clip utilisations
    bool deflection = true;  // deflection utilisations
    bool vibration = false;  // vibration utilisations
};

// The switches of a design settings record: the ultimate part when ultimate
// design is on, deflection when serviceability design and the deflection
// check are on, vibration when serviceability design and the vibration
// check are on.
DesignTotalSwitches SwitchesOf(const MitoitusAsetukset& settings);

struct DesignTotal {
    double total = 0.0;       // [%]; 999.0 when there is no result
    double member = 0.0;      // largest member check utilisation
    double location = 0.0;    // largest location check utilisation (fails, but is not in the total)
    double bearing = 0.0;
    double hanger = 0.0;
    double clip = 0.0;
    double deflection = 0.0;
    double vibration = 0.0;
    bool noResult = false;    // a utilisation is not a number, a table overflowed, or the analysis failed
    bool burntThrough = false;  // the fire burns the section through: no check runs, the member fails
    // Why the total is 999.0, in plain English ("" when it is not): the
    // first cause found.
    std::string reason;
    // Why no check of the situation judged the member (the deflection rules
    // waive every deflection check and no other check is on), in plain
    // English; "" when a check judged it. A member that no situation
    // judges has no result (see DesignOutcome).
    std::string nothingJudged;
    // Rows of the member table with a utilisation above 0: code 5, codes 6
    // to 8, code 10.
    bool tensionMark = false;
    bool compressionMark = false;
    bool weakBendingMark = false;

    // 1 when the situation passes: total at most 100.0 (100.0 itself
    // passes), no location check above 100 and a result; else 0.
    int Pass() const;
};

// Forms the total of the project's current tables. placementFailed makes it
// 999.0 (a hole or cutting placement rule is broken).
DesignTotal FormDesignTotal(const QELPUU_data& project, const DesignTotalSwitches& switches,
                            bool placementFailed);

// The sentence that the fire burns the section through, with the member
// failing, from the vocabulary of the design tree (print false) or of the
// printouts (print true).
std::string BurntThroughSentence(const QELPUU_data& project, bool print);

// Why the member has no analysis results to list (no internal forces, no
// support reactions), as lines of plain English; empty when the analysis
// gave results. An analysis that failed is named with the frame solver's
// messages (a mechanism, a missing support, ...), a broken placement rule
// of a hole or notch with the rule's own messages; then a design of neither
// situation, then a member whose models were never solved as it stands
// (QELPUU_data::DropAnalysis).
std::vector<std::string> NoAnalysisLines(QELPUU_data& project);
