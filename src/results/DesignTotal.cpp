#include "DesignTotal.h"

#include "CheckNames.h"
#include "DesignRun.h"
#include "QELPUU_data.h"
#include "SupportChecks.h"
#include "CSVTiedosto.h"
#include "DesignCheckServices.h"
#include "FEM_messages.h"
#include "FireFactors.h"
#include "HeadlessRun.h"

#include <algorithm>
#include <cmath>

DesignTotalSwitches SwitchesOf(const MitoitusAsetukset& s)
{
    DesignTotalSwitches w;
    w.ultimate = s.ulsDesign == 1;
    w.deflection = s.slsDesign == 1 && s.deflectionCheck == 1;
    w.vibration = s.slsDesign == 1 && s.vibrationCheckOn == 1;
    return w;
}

int DesignTotal::Pass() const
{
    return (!noResult && total <= 100.0 && !(location > 100.0)) ? 1 : 0;
}

namespace {

struct Scan {
    DesignTotal& t;
    // The largest of a and a utilisation; one that is not a number is no
    // result. what() names the check for the reason (asked only then);
    // missingFactor (MissingFactor) the stability factor the check lacked.
    template <class Name>
    void Take(double& largest, double u, const Name& what, int missingFactor = MissingFactor::None)
    {
        if (!std::isfinite(u)) {
            NoResult(what() + " gave a utilisation that is not a number");
            return;
        }
        if (u == NoResultTotal && t.reason.empty()) {
            const std::string missing = MissingFactorSentence(missingFactor);
            t.reason = what() + " has no resistance to compare with (utilisation 999 %)" +
                       (missing.empty() ? "; a value of the section, the material or the data folder is 0, "
                                          "negative or missing"
                                        : ": " + missing);
        }
        largest = std::max(largest, u);
    }
    void NoResult(const std::string& why)
    {
        t.noResult = true;
        if (t.reason.empty())
            t.reason = why;
    }
};

bool AnyUltimateCombination(const QELPUU_data& p)
{
    const KuormaYhdVektori& combinations = p.workingLoads.combinations;
    const int n = combinations.CountCombinations(-1);
    for (int m = 0; m < n; ++m) {
        const int header = combinations.HeaderRow(m);
        if (header >= 0 && combinations.GetInt(header, CombinationInt::DesignType) == DesignUltimate)
            return true;
    }
    return false;
}

// The member check of row r as the reason names it: its name as the tree
// shows it, its code and its position.
std::string MemberCheckName(const QELPUU_data& p, int r, int code)
{
    const JannitysTulosVektori& members = p.stressResults;
    CheckLineContext context;
    context.vocabulary = &p.vocabulary;
    context.family = p.sectionFamily;
    std::string name;
    const CheckLine line = CheckRowLine(context, members, r, false);
    if (line.shown)
        name = CheckNameWithoutColon(line);
    const double x = members.GetReal(r, CheckReal::X);
    std::string text = "the member check " + (name.empty() ? std::string() : "\"" + name + "\" ") + "of code " +
                       std::to_string(code);
    if (std::isfinite(x))
        text += " at x = " + std::to_string(static_cast<long long>(std::llround(x))) + " mm";
    return text;
}

} // namespace

DesignTotal FormDesignTotal(const QELPUU_data& p, const DesignTotalSwitches& w, bool placementFailed)
{
    DesignTotal t;
    Scan scan{t};
    // A section that burns through has nothing to check: the member fails.
    if (SectionBurntThrough(p)) {
        t.burntThrough = true;
        t.reason = "the section burns through at the fire resistance R" +
                   std::to_string(static_cast<long long>(std::llround(p.fire.fireReals[1])));
    }
    // A broken placement rule is the cause to mend first: the checks near
    // the hole or notch mean nothing then.
    if (placementFailed)
        t.reason = "a placement rule of a hole or notch is broken";
    // An analysis that failed leaves the tables empty: that is no result, never a pass.
    if (p.calculated != 1)
        scan.NoResult("the frame analysis of the member gave no result");

    const JannitysTulosVektori& members = p.stressResults;
    for (int r = 0; r < members.rowCount; ++r) {
        const double u = members.GetReal(r, CheckReal::Utilisation);
        const int code = members.GetInt(r, CheckInt::Code);
        // Codes from 201 on carry internal forces and hole reports, not utilisations.
        if (code > 200)
            continue;
        scan.Take(t.member, u, [&] { return MemberCheckName(p, r, code); },
                  members.GetInt(r, CheckInt::MissingFactor));
        if (u > 0.0 && code == 5)
            t.tensionMark = true;
        if (u > 0.0 && code >= 6 && code <= 8)
            t.compressionMark = true;
        if (u > 0.0 && code == 10)
            t.weakBendingMark = true;
    }
    const ReikaJanTulosVektori& locations = p.holeStressResults;
    for (int r = 0; r < locations.rowCount; ++r)
        scan.Take(t.location, locations.GetReal(r, CheckReal::Utilisation),
                  [] { return std::string("a check at a hole or notch"); },
                  locations.GetInt(r, CheckInt::MissingFactor));
    if (p.pitchLimitFlag == 1)
        for (int r = 0; r < p.smallResults2.rowCount; ++r)
            scan.Take(t.bearing, p.smallResults2.GetReal(r, BearingRowReal::Utilisation),
                      [r] { return "the bearing check of support " + std::to_string(r + 1); });
    scan.Take(t.hanger, SelectedHangerUtilisation(p), [] { return std::string("the hanger check"); });
    scan.Take(t.clip, p.additionalParts.MaxValue(LisaOsatVektori::Clip, nullptr, nullptr, nullptr),
              [] { return std::string("the check of the additional parts"); });

    // A deflection that no limit judges is no result: its allowed-deflection
    // row gives neither a span ratio nor a length.
    const SiirtymaTulosVektori& deflections = p.displacementResults;
    const int spans = p.geometry.SpanCount();
    std::string unlimitedDeflection;
    bool deflectionJudged = false, deflectionListed = false;
    for (int r = 0; r < deflections.rowCount; ++r) {
        const int span = deflections.GetInt(r, DeflectionInt::Span);
        const int id = deflections.GetInt(r, DeflectionInt::Limit);
        const bool known = (id >= 1 && id <= 40) || (id >= 101 && id <= 140);
        if (!known || !deflections.OfMemberSpans(r, spans))
            continue;
        scan.Take(t.deflection, deflections.GetReal(r, DeflectionReal::Utilisation),
                  [span] { return "the deflection check of span " + std::to_string(span); });
        if (id > 40)
            continue;
        deflectionListed = true;
        const double judgement = deflections.GetReal(r, DeflectionReal::Judgement);
        if (judgement == DeflectionJudged)
            deflectionJudged = true;
        else if (judgement == DeflectionUnlimited && w.deflection &&
                 deflections.GetReal(r, DeflectionReal::Deflection) != 0.0)
            unlimitedDeflection = "the deflection check of span " + std::to_string(span) +
                                  " has no limit: the allowed deflection of kind " + std::to_string(id) +
                                  " gives neither a span ratio (L/x) nor a deflection in mm";
    }
    bool vibrationJudged = false;
    for (int r = 0; r < p.vibrationResults.rowCount; ++r) {
        const double u = p.vibrationResults.GetReal(r, VibrationReal::Utilisation);
        // Below 0: the check was not evaluated.
        if (!(u < 0.0)) {
            scan.Take(t.vibration, u, [] { return std::string("the vibration check"); });
            vibrationJudged = true;
        }
    }

    if (w.ultimate) {
        t.total = std::max({t.total, t.member, t.bearing, t.hanger, t.clip});
        // A full table could not keep every governing row; ultimate design
        // without an ultimate combination checks nothing.
        if (members.Overflowed() || locations.Overflowed())
            scan.NoResult("the member has more check results than the result table keeps (" +
                          std::to_string(members.rowCount + locations.rowCount) +
                          " rows); the results that did not fit are not known");
        if (!AnyUltimateCombination(p))
            scan.NoResult("there is no ultimate load combination to design the member for");
    }
    if (w.deflection) {
        t.total = std::max(t.total, t.deflection);
        if (deflections.Overflowed())
            scan.NoResult("the member has more deflection results than the result table keeps (" +
                          std::to_string(deflections.rowCount) + " rows)");
    }
    if (w.vibration)
        t.total = std::max(t.total, t.vibration);
    if (w.deflection && !unlimitedDeflection.empty())
        scan.NoResult(unlimitedDeflection);
    // A member whose deflections the rules waive everywhere, and which no
    // other check judges (a chosen hanger is judged by its own check), was
    // not checked at all: that is no result, never
    // a pass at 0 %.
    bool hangerChosen = false;
    for (int r = 0; r < p.connectors.rowCount; ++r)
        hangerChosen = hangerChosen || p.connectors.GetInt(r, ConnectorInt::Selected) > 0;
    const bool judged = (w.ultimate && members.rowCount > 0) || (w.deflection && deflectionJudged) ||
                        (w.vibration && vibrationJudged) || hangerChosen;
    if (w.deflection && deflectionListed && !judged)
        t.nothingJudged = std::string("nothing was checked: the deflection rules waive the deflection check of "
                                      "every span (a span shorter than the least span that counts, numbered "
                                      "settings 81 and 82, or an upward deflection they do not check)") +
                          (w.ultimate ? "" : ", and the ultimate design is switched off");
    if (placementFailed || t.noResult || t.burntThrough)
        t.total = NoResultTotal;
    if (t.total != NoResultTotal)
        t.reason.clear();
    return t;
}

std::string BurntThroughSentence(const QELPUU_data& p, bool print)
{
    const KieliSanasto& v = p.vocabulary;
    const int group = print ? 363 : 543;
    auto text = [&](int row) -> const std::string& { return print ? v.GetPrintText(group, row) : v.GetText(group, row); };
    return text(1) + " R" + std::to_string(static_cast<long long>(std::llround(p.fire.fireReals[1]))) + ": " +
           text(2) + ".";
}

std::vector<std::string> NoAnalysisLines(QELPUU_data& p)
{
    if (p.calculated == 1)
        return {};
    const DesignCheckServices& checks = p.DesignChecks();
    CSVTiedosto rules;
    if (p.holes.rowCount > 0 && checks.HolePlacementRules)
        checks.HolePlacementRules(p, &rules, 2, nullptr);
    if (p.notches.rowCount > 0 && checks.CuttingPlacementRules)
        checks.CuttingPlacementRules(p, &rules, 2, nullptr);
    std::vector<std::string> lines;
    for (int group : {1, 11})
        for (int r = 1; r <= rules.GetRowCount(group); ++r)
            lines.push_back("- " + rules.GetRow(group, r));
    // An analysis that ran and failed says why in the solver's messages:
    // that is the cause, whatever the placement rules say.
    std::vector<std::string> solver;
    for (const FEM_kaikki* model : {&p.frameModel1, &p.frameModel2, &p.frameModel3}) {
        if (model->Status() == 1)
            continue;
        for (const std::string& line : fem::EnglishMessages(model->messageText, p.vocabulary))
            if (std::find(solver.begin(), solver.end(), "- " + line) == solver.end())
                solver.push_back("- " + line);
    }
    if (!solver.empty()) {
        solver.insert(solver.begin(), "No values: the frame analysis of the member gave no result:");
        if (!lines.empty()) {
            solver.push_back("A placement rule of a hole or notch is broken as well:");
            solver.insert(solver.end(), lines.begin(), lines.end());
        }
        return solver;
    }
    if (!lines.empty()) {
        lines.insert(lines.begin(), "No values: the member is not analysed while a placement rule of a hole or "
                                    "notch is broken:");
        return lines;
    }
    if (const std::string nothing = NothingDesignedReason(p, p.coldSettings.situationActive == 1,
                                                          p.fireSettings.situationActive == 1);
        !nothing.empty())
        return {"No values: " + nothing + "."};
    // Models without a solution and without a message were never solved
    // for the member as it stands (QELPUU_data::DropAnalysis).
    if (p.frameModel1.Status() == 0)
        return {"No values: the member has not been analysed since it was made or changed; a design run "
                "analyses it."};
    return {"No values: the frame analysis of the member gave no result."};
}
