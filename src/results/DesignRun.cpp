/*
 * Runs the checks of one design situation, condenses them into a total utilisation and a pass
 * answer of 1 or 0, and on request writes them as a result tree. A run object carries the project,
 * the tree node and a few failure flags through the steps: member checks, support and bearing
 * checks, ultimate, serviceability, and hole and cutting locations. Member, bearing, deflection
 * and vibration tables that already hold rows are reused, so a caller that changes the input must
 * empty them first. The steps take their maxima and add branches, but the answer comes from
 * FormDesignTotal at the end, corrected by the flags. The location step must therefore come before
 * that call, and labels must be ready before a check row is turned into text.
 */
#include "DesignRun.h"

#include "CheckDispatch.h"
#include "CheckNames.h"
#include "DesignTotal.h"
#include "DesignTree.h"
#include "FireFactors.h"
#include "FrameModelWriter.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "SupportChecks.h"
#include "numbers.h"
#include "ValueRanges.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Columns 0..2 of a reaction row are forces and 3..5 moments; the unit scaling in
// ReactionEnvelopeNode depends on that order.
constexpr int ReactionComponents = 6;
// A reaction component smaller than this at every support is left out.
constexpr double ReactionZero = 1e-10;
// Support positions closer than this are the same position [mm].
constexpr double PositionTolerance = valuerange::SamePosition;
// Decimals of a data-driven number are kept to 0..10; 998 and above mean "no value".
constexpr int NoValueDecimals = 998;
constexpr int MaxDecimals = 10;

// Keeps a decimal count usable as a printf-style precision: -1 becomes 0 and 12 becomes 10. A
// negative precision would otherwise be ignored and give six decimals.
int ClampDecimals(int d)
{
    return std::clamp(d, 0, MaxDecimals);
}

// The first n bytes of s, cut at a character boundary of UTF-8 text.
std::string CutText(const std::string& s, std::size_t n)
{
    // This return also guards the loop below: past it the text is longer than n, so s[n] exists.
    if (s.size() <= n)
        return s;
    std::size_t end = n;
    // UTF-8 continuation bytes have the form 10xxxxxx, so the cut moves back until it stands
    // before a lead byte. With bytes 61 C3 A4 and n = 2, s[2] is a continuation byte, end drops to
    // 1 and the result is the single byte 61.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return s.substr(0, end);
}

// The state of a single run. It holds references to the project, the parent node and the options,
// so all three must outlive it; the flags are set along the way and not reset, so each run needs a
// fresh object.
struct DesignRun {
    QELPUU_data& p;
    DesignNode& parent;
    const DesignTreeOptions& o;
    // The fire settings in design situation 2, the cold settings in any other; which checks run is
    // read from here.
    MitoitusAsetukset& s;
    const KieliSanasto& v;
    // Whether the run builds the tree (a verdict-only run does not).
    const bool tree;

    // Defaults that stay when the vocabulary has no print texts for them; see PrepareLabels.
    std::array<std::string, 6> forceLabels{"Nx", "Vy", "Vz", "Mx", "My", "Mz"};
    std::array<std::string, 12> reactionLabels{"FX", "FY", "FZ", "MX", "MY", "MZ",
                                               "Fx", "Fy", "Fz", "Mx", "My", "Mz"};
    // Working envelopes, one row per support. Ultimate may fill them twice, and the tree shows
    // what the last fill left.
    Qelvektori reactionMax{20, 20};
    Qelvektori reactionMin{20, 20};
    // Labels, settings and marks that CheckRowLine needs to word a row. PrepareLabels fills most
    // of it and Ultimate adds the tension and compression marks.
    CheckLineContext context;

    // Running maximum while the branches are built; Run replaces it with the figure from
    // FormDesignTotal.
    double total = 0.0;
    bool noResult = false;  // a utilisation could not be worked out
    bool placementFailed = false;  // a hole or cutting placement rule is broken
    std::string brokenRule;        // the first rule that broke ("Hole 1: ...")
    // Set by Ultimate before it calls BearingRows, which lists nothing without an ultimate
    // combination.
    bool anyUltimate = false;

    DesignRun(QELPUU_data& project, DesignNode& node, const DesignTreeOptions& options)
        : p(project), parent(node), o(options), s(project.designSituation == 2 ? project.fireSettings
                                                                                : project.coldSettings),
          v(project.vocabulary), tree(!options.verdictOnly)
    {
        reactionMax.SetColumns(0, 0, ReactionComponents);
        reactionMin.SetColumns(0, 0, ReactionComponents);
    }

    const std::string& Text(int group, int row) const { return v.GetText(group, row); }

    // A utilisation as it counts: one that is not finite counts as no result.
    double Counted(double u)
    {
        // The filter is needed before every std::max: a comparison with NaN is false, so
        // std::max(u, NaN) returns u and a broken check would disappear from the total.
        if (std::isfinite(u))
            return u;
        // The flag outlives the returned number: Run sees it at the end, sets the total to
        // NoResultTotal and answers 0.
        noResult = true;
        return NoResultTotal;
    }

    void SetOpen(DesignNode& node) const { node.open = o.treeExpanded == 1; }

    // Adds at most eight detail lines below a row; further ones are dropped. A row that ends up
    // without children is not opened.
    void AddDetails(DesignNode& node, const std::vector<std::string>& details) const
    {
        constexpr std::size_t MaxDetails = 8;
        for (std::size_t i = 0; i < details.size() && i < MaxDetails; ++i)
            node.Add(details[i], PictureInformation);
        if (!node.children.empty())
            SetOpen(node);
    }

    // Must run before the first CheckRowLine call, since the context it fills supplies the labels
    // and buckling settings of the row texts.
    void PrepareLabels()
    {
        // An empty print group keeps the built-in labels instead of overwriting them with whatever
        // a missing row gives.
        if (v.GetPrintRowCount(1012) > 0)
            for (int i = 0; i < 6; ++i)
                forceLabels[static_cast<std::size_t>(i)] = v.GetPrintText(1012, i + 1);
        // Labels come from rows 4..15 of the group, so i = 0 reads row 4 and i = 11 reads row 15.
        // Each is held to 39 bytes without splitting a character.
        for (int i = 0; i < 12; ++i)
            reactionLabels[static_cast<std::size_t>(i)] = CutText(v.GetPrintText(131, 4 + i), 39);
        context.vocabulary = &v;
        context.family = p.sectionFamily;
        context.bucklingCheck = s.bucklingCheck;
        context.lateralBucklingCheck = s.lateralBucklingCheck;
        context.superuserMode = p.markers.superuserMode;
        context.torsionSeries = SettingValue(p.settings, setting::TorsionSeriesFormula) == 1.0 ? 1 : 0;
        context.holeCheckName = p.holesSheet.GetRow(330, 3);
        context.holeDetailLabel = p.holesSheet.GetRow(330, 4);
        // Copied after the loop above so that the context gets the vocabulary's force labels, not
        // the defaults.
        context.axialLabel = forceLabels[0];
        context.momentLabel = forceLabels[5];
    }

    int Run();
    void Ultimate(double showSupportLengths);
    // The member checks of the ultimate combinations, unless the table
    // holds them already (a stopping trial's up to the first combination
    // that fails); whether there is an ultimate combination.
    bool UltimateMemberChecks();
    void MemberRows(DesignNode& uls);
    // The bearing rows below uls when given; the support results always.
    void BearingRows(DesignNode* uls);
    void LocationValueRows(DesignNode& uls);
    void ReactionEnvelopes(DesignNode& uls);
    void ReactionEnvelopeNode(DesignNode& uls, const Qelvektori& envelope, int row, const std::array<bool, 6>& shown);
    void SupportLengths(DesignNode& uls);
    void Serviceability();
    // Whether the checks run so far make the run a failure whatever the
    // rest give: their total is above 100 % (the total only grows as
    // checks are added) or there is no result.
    bool AlreadyFailed() const;
    // The parts the total takes: the design settings' and the tree level's.
    DesignTotalSwitches TotalSwitches() const;
    // The largest utilisation of the deflection or the vibration checks;
    // their branch goes below sls when given.
    double Deflection(DesignNode* sls);
    double Vibration(DesignNode* sls);
    bool Locations();
};

// Carries out the whole run and leaves the total, the parts utilisation and the support results in
// the project. The order matters: the shear model is solved before any forces are checked, and the
// total is formed after the last step that can set a failure flag.
int DesignRun::Run()
{
    PrepareLabels();
    // The forces come from the shear model when the settings ask for it.
    if (p.shearInForces != 0 && !SolveDeferredShearModel(p))
        noResult = true;
    // A section the fire burns through has no checks to show.
    const bool burnt = SectionBurntThrough(p);
    // A trial checks the member first: when that fails already, nothing
    // else is checked (the total only grows as checks are added).
    const bool stopped = o.stopAtFailure && s.ulsDesign == 1 && !burnt && p.calculated == 1 &&
                         UltimateMemberChecks() && AlreadyFailed();
    // Cleared even when the trial has stopped, so that support results of an earlier run do not
    // stay beside the new verdict.
    p.supportResults.Clear();
    if (stopped) {
        // Neither support nor bearing checks.
    } else if (p.smallResults1.rowCount == 0 && p.smallResults2.rowCount == 0) {
        // One call fills both tables when both are empty. Otherwise the branches below fill just
        // the empty one and keep the rows the other already has.
        CalcSupportAndBearingChecks(p, p.smallResults1, 1, p.smallResults2);
    } else {
        if (p.smallResults1.rowCount == 0)
            CalcSupportChecks(p, p.smallResults1, 1);
        if (p.smallResults2.rowCount == 0)
            CalcBearingChecks(p, p.smallResults2);
    }
    // Ultimate adds the support length branch when this is exactly 1.0.
    const double showSupportLengths = SettingValue(p.settings, SettingWithDefault(343, 1.0));

    if (tree)
        WriteInformationBranches(p, parent, o);

    // An analysis that failed leaves the tables empty: that is no result, never a pass.
    if (p.calculated != 1)
        noResult = true;

    // A stopped trial skips the branch as well: its member rows or the noResult flag already
    // decide the answer.
    if (s.ulsDesign == 1 && !burnt && !stopped)
        Ultimate(showSupportLengths);
    // A trial gets a second chance to stop here, after the bearing and hanger results have been
    // added to the member checks.
    if (s.slsDesign == 1 && !burnt && !stopped && !(o.stopAtFailure && AlreadyFailed())) {
        // The deflections are those of the shear model too.
        if (SolveDeferredShearModel(p))
            Serviceability();
        else
            noResult = true;
    }
    // Runs for a burnt-through section too, but not for a stopped trial. It has to precede
    // FormDesignTotal because it sets placementFailed, which that call takes.
    const bool locationsFailed = !stopped && Locations();

    // The total and the answer come from the one total function that the
    // result text uses too; the tree above shows the parts.
    const DesignTotal t = FormDesignTotal(p, TotalSwitches(), placementFailed);
    // The maximum gathered by the branches is discarded here, so a check added to a branch alone
    // would show in the tree without changing the verdict.
    total = t.total;
    if (noResult)
        total = NoResultTotal;
    // All conditions are needed: 100.0 passes and 100.1 fails, a shown location row above 100 %
    // fails the run whatever the total is, and noResult overrides any number.
    const int result = (t.Pass() == 1 && total <= 100.0 && !locationsFailed && !noResult) ? 1 : 0;
    // A burnt-through section is reported with its own sentence and reason instead of a "No
    // result" line.
    if (t.burntThrough) {
        parent.noResultReason = t.reason;
        if (tree)
            parent.Add(BurntThroughSentence(p, false), PictureFailed);
    } else if (total == NoResultTotal) {
        // The reason is chosen by rank: a broken placement rule replaces the reason from
        // FormDesignTotal, and the general wording serves when neither gave one.
        std::string why = t.reason;
        // The rules held before the run; here they broke on the situation's
        // own section (the residual section of the fire design).
        if (placementFailed)
            why = "a placement rule of a hole or notch is broken" +
                  std::string(p.designSituation == 2 ? " on the residual section of the fire design" : "") +
                  (brokenRule.empty() ? std::string() : " (" + brokenRule + ")");
        if (why.empty() && noResult)
            why = "a check gave a utilisation that is not a number";
        if (!why.empty()) {
            parent.noResultReason = why;
            if (tree)
                parent.Add("No result: " + why + ".", PictureFailed);
        }
    }
    // Kept just when there is a total; with no result the reason set above speaks instead.
    parent.nothingJudged = total == NoResultTotal ? std::string() : t.nothingJudged;
    // The project keeps the figures after the run. A clip utilisation that is not finite is stored
    // as NoResultTotal, so later readers need not handle NaN.
    p.SetTotalUtilisation(total);
    p.partsUtilisation = std::isfinite(t.clip) ? t.clip : NoResultTotal;
    return result;
}

// Starts from the settings and removes what the tree level leaves out. Level 2 keeps both
// serviceability checks, level 3 drops vibration, and other levels drop deflection. Serviceability
// uses the same conditions, and the two must change together or the tree and the total would
// disagree.
DesignTotalSwitches DesignRun::TotalSwitches() const
{
    DesignTotalSwitches switches = SwitchesOf(s);
    if (o.designTreeLevel != 2 && o.designTreeLevel != 3)
        switches.deflection = false;
    if (o.designTreeLevel == 3)
        switches.vibration = false;
    return switches;
}

// Forms the total afresh instead of reading the running one, which is still 0 when Run asks for
// the first time. Exactly 100.0 is not a failure, so such a trial goes on.
bool DesignRun::AlreadyFailed() const
{
    return noResult || FormDesignTotal(p, TotalSwitches(), placementFailed).total > 100.0;
}

// Collects the ultimate combinations, then checks the member for each if the table is empty. In a
// trial Run calls it first and Ultimate again later; the second call finds the rows and just
// repeats the answer.
bool DesignRun::UltimateMemberChecks()
{
    KuormaYhdVektori& combinations = p.workingLoads.combinations;
    const int n = combinations.CountCombinations(-1);
    std::vector<int> ultimate;
    for (int m = 0; m < n; ++m) {
        // A combination without a header row gives a negative index and is passed over.
        const int header = combinations.HeaderRow(m);
        if (header >= 0 && combinations.GetInt(header, CombinationInt::DesignType) == DesignUltimate)
            ultimate.push_back(m);
    }
    // Just the member table is tested, although the same calls fill the hole results. Emptying
    // holeStressResults alone would therefore leave it empty in the next run.
    if (p.stressResults.rowCount == 0)
        for (int m : ultimate) {
            CalcMemberChecks(p, m, p.stressResults, &p.holeStressResults);
            // A trial known to fail needs no further combination.
            if (o.stopAtFailure && AlreadyFailed())
                break;
        }
    // Says that there was something to check, not that it passed.
    return !ultimate.empty();
}

// Takes the largest utilisation of members, bearings and selected hangers, then builds the branch
// and stores the support results. The bearing table must be filled beforehand, which Run does.
void DesignRun::Ultimate(double showSupportLengths)
{
    anyUltimate = UltimateMemberChecks();
    // Ultimate limit state design without an ultimate combination checks nothing.
    if (!anyUltimate)
        noResult = true;

    double u = 0.0;
    const JannitysTulosVektori& members = p.stressResults;
    // Every row counts here, including rows that MemberRows later hides.
    for (int r = 0; r < members.rowCount; ++r) {
        const double ur = Counted(members.GetReal(r, CheckReal::Utilisation));
        u = std::max(u, ur);
        const int code = members.GetInt(r, CheckInt::Code);
        // The marks must be complete before MemberRows runs, because they are part of the context
        // that words each row. That is why they are gathered in this first pass: code 5 sets the
        // tension mark, and codes 6..8 the compression mark.
        if (ur > 0.0 && code == 5)
            context.tensionMark = true;
        if (ur > 0.0 && code >= 6 && code <= 8)
            context.compressionMark = true;
    }
    // A full table could not keep every governing row.
    if (members.Overflowed() || p.holeStressResults.Overflowed())
        noResult = true;
    // Bearing rows count just while this flag is 1; the same flag decides whether the bearing and
    // support length lines are shown.
    if (p.pitchLimitFlag == 1)
        for (int r = 0; r < p.smallResults2.rowCount; ++r)
            u = std::max(u, Counted(p.smallResults2.GetReal(r, BearingRowReal::Utilisation)));
    // A hanger value that is not finite comes through unchanged, so Counted can turn it into a
    // missing result.
    u = std::max(u, Counted(SelectedHangerUtilisation(p)));
    // Done before the level test below, so the running total holds the ultimate checks at every
    // tree level.
    total = std::max(total, u);
    // At other levels the support results further down are not stored either.
    if (o.designTreeLevel != 2)
        return;

    // The branch; the support results it stores a verdict-only run stores too.
    DesignNode* uls =
        tree ? &parent.Add(Format("%s (%.0f %%)", Text(523, 3).c_str(), u), PictureByUtilisation(u)) : nullptr;
    if (uls && p.additionalParts.CountKind(LisaOsatVektori::Clip) > 0 && p.sectionFamily == 0) {
        double force = 0.0, x = 0.0;
        const double ui = p.additionalParts.MaxValue(LisaOsatVektori::Clip, nullptr, &force, &x);
        uls->Add(Format("%s %.2f kN, (%.0f %%), x = %.0f mm", Text(522, 15).c_str(), force, ui, x),
                 PictureByUtilisation(ui));
    }
    if (uls)
        MemberRows(*uls);
    // Called without a branch too, because it also stores a bearing result for each support.
    BearingRows(uls);
    if (p.automation.automationJobFlags[0] == 1) {
        // The serviceability envelopes go to kinds 3 (largest) and 4 (smallest). They share the
        // two work tables with the ultimate ones, so they have to be stored before the next call
        // refills them.
        CalcSupportReactionEnvelope(p, reactionMin, reactionMax, nullptr, nullptr, DesignServiceability, 1, 1);
        for (int r = 0; r < reactionMax.rowCount; ++r)
            p.supportResults.Store(3, r + 1, reactionMax.Row(r)->reals.data());
        for (int r = 0; r < reactionMin.rowCount; ++r)
            p.supportResults.Store(4, r + 1, reactionMin.Row(r)->reals.data());
    }
    // Must be the last fill: ReactionEnvelopes shows these tables below the ultimate branch. They
    // are stored as kinds 1 (largest) and 2 (smallest), with supports numbered from 1.
    CalcSupportReactionEnvelope(p, reactionMin, reactionMax, nullptr, nullptr, DesignUltimate, 1, 1);
    for (int r = 0; r < reactionMax.rowCount; ++r)
        p.supportResults.Store(1, r + 1, reactionMax.Row(r)->reals.data());
    for (int r = 0; r < reactionMin.rowCount; ++r)
        p.supportResults.Store(2, r + 1, reactionMin.Row(r)->reals.data());
    if (!uls)
        return;
    if (o.showDetails == 1) {
        LocationValueRows(*uls);
        ReactionEnvelopes(*uls);
        if (showSupportLengths == 1.0)
            SupportLengths(*uls);
    }
    uls->open = true;
}

// One node per member row that CheckRowLine marks as shown. Hiding a row affects the tree alone,
// since Ultimate has already counted it.
void DesignRun::MemberRows(DesignNode& uls)
{
    const JannitysTulosVektori& members = p.stressResults;
    for (int r = 0; r < members.rowCount; ++r) {
        const CheckLine line = CheckRowLine(context, members, r, false);
        if (!line.shown)
            continue;
        DesignNode& node =
            uls.Add(line.text, PictureByUtilisation(Counted(members.GetReal(r, CheckReal::Utilisation))));
        AddDetails(node, line.details);
    }
}

// Finds each support's governing row, the one with the largest utilisation, and writes one line
// for it. With a null branch it still goes through the supports to store their results.
void DesignRun::BearingRows(DesignNode* uls)
{
    if (p.pitchLimitFlag != 1 || !anyUltimate)
        return;
    const Qelvektori& bearings = p.smallResults2;
    const int supports = p.geometry.CountType(RakenneVektori::Support);
    const int method = p.bearingMethod;
    for (int n = 1; n <= supports; ++n) {
        // The first value starts at -2.0, so a support without any row keeps a negative R[0] and
        // is written as having no result.
        std::array<double, 8> R{-2.0, -1.0, -1.0, -1.0, 0.0, 0.0, 0.0, 0.0};
        double length = 0.0;  // the support's bearing length where it is below the shortest
        for (int r = 0; r < bearings.rowCount; ++r) {
            // Rows number supports from 0, the loop from 1. The negated comparison also skips a
            // NaN row, which Ultimate has already turned into a missing result; of equal rows the
            // first stays.
            if (bearings.GetInt(r, BearingRowInt::Support) != n - 1 ||
                !(bearings.GetReal(r, BearingRowReal::Utilisation) > R[BearingRowReal::Utilisation]))
                continue;
            for (int k = 0; k < 8; ++k)
                R[static_cast<std::size_t>(k)] = bearings.GetReal(r, k);
            length = bearings.GetReal(r, BearingRowReal::Length);
        }
        if (p.automation.automationJobFlags[0] == 1) {
            // One value padded with zeros to the six that a support result row has; a support
            // without a row stores -2.0.
            double first[6] = {R[0], 0.0, 0.0, 0.0, 0.0, 0.0};
            p.supportResults.Store(6, n, first);
        }
        if (!uls)
            continue;
        std::string text;
        int picture = PictureInformation;
        if (R[0] < 0.0) {
            // Section family 1 replaces the general text with the one for its material row,
            // provided the vocabulary has that many rows.
            std::string none = Text(525, 2);
            if (p.sectionFamily == 1 && p.materials.materialRow >= 1 &&
                v.GetRowCount(520) >= p.materials.materialRow)
                none = Text(520, p.materials.materialRow);
            text = Format("%s %d: %s", Text(525, 1).c_str(), n, none.c_str());
        } else if (R[2] > 0.0) {
            // Below the shortest length of the joist's rule: the length, the
            // shortest and how much is missing.
            if (!(length > 0.0) && R[0] > 0.0)
                length = 100.0 * R[2] / R[0];
            // Where the row had no length it was worked back from the utilisation: a shortest
            // length of 45 mm at 150 % gives 100 * 45 / 150 = 30 mm, and the last figure is 45 -
            // 30 = 15 mm missing.
            text = Format("%s %d: %s %s mm %s %s mm, %s %s mm (%.0f %%)", Text(525, 1).c_str(), n,
                          Text(525, 3).c_str(), num::general(length, 6).c_str(), Text(525, 6).c_str(),
                          num::general(R[2], 6).c_str(), Text(525, 7).c_str(),
                          num::general(R[2] - length, 6).c_str(), R[0]);
            picture = PictureFailed;
        } else {
            text = Format("%s %d: (%.0f %%)", Text(525, 1).c_str(), n, R[0]);
            picture = PictureByUtilisation(R[0]);
        }
        // The single factor is written just where the row has no further answers; otherwise those
        // answers become child lines below.
        if (R[3] > 0.0 && !(R[4] > 0.0))
            text += Format("%s%.2f%s", Text(525, 4).c_str(), R[3], Text(525, 5).c_str());
        DesignNode& node = uls->Add(text, picture);
        // R[4] is the number of answers: with 2, k = 1 and 2 pass while k = 3 fails on 2 > 2. The
        // cap of 3 keeps 4 + k within the eight values of R.
        for (int k = 1; k <= 3 && R[4] > k - 1; ++k) {
            // For one bearing method the sheet keeps labels in group method + 110, decimals in
            // method + 130 and line endings in method + 140, all by the same row k.
            const double d = p.bearingSheet.EvaluateLine(method + 130, k);
            const std::string& label = p.bearingSheet.GetRow(method + 110, k);
            std::string line;
            // The decimals may come out of the sheet as a fraction or as no number: 2.7 is cut to
            // 2, while 998 or NaN prints the label without a value. Testing for a finite value
            // first also keeps NaN away from the integer cast, which would be undefined.
            if (std::isfinite(d) && d < NoValueDecimals)
                line = Format("%s%.*f", label.c_str(), ClampDecimals(static_cast<int>(std::trunc(d))),
                              R[static_cast<std::size_t>(4 + k)]);
            else
                line = label;
            line += p.bearingSheet.GetRow(method + 140, k);
            node.Add(line, PictureInformation);
        }
        if (!node.children.empty())
            SetOpen(node);
    }
}

// Lists the member rows with codes 201..206, which carry a force or moment in the stress action
// column instead of a stress.
void DesignRun::LocationValueRows(DesignNode& uls)
{
    const JannitysTulosVektori& members = p.stressResults;
    for (int r = 0; r < members.rowCount; ++r) {
        const int code = members.GetInt(r, CheckInt::Code);
        const double value = members.GetReal(r, CheckReal::StressAction);
        // A zero value is left out, so a force that does not occur gives no line.
        if (code < 201 || code > 206 || value == 0.0)
            continue;
        const std::string& label = Text(1011, code - 200);
        const double x = members.GetReal(r, CheckReal::X);
        // Codes 201..203 are forces and 204..206 moments, hence the two factors: 12500 prints as
        // 12.50 kN and 3400000 as 3.40 kNm.
        if (code <= 203)
            uls.Add(Format("%s = %.2f kN, x = %.0f mm", label.c_str(), value * 0.001, x), PictureInformation);
        else
            uls.Add(Format("%s = %.2f kNm, x = %.0f mm", label.c_str(), value * 0.000001, x), PictureInformation);
    }
}

// Decides once which components to show and uses that choice for both envelopes, so their lines
// have the same columns. A component is shown if any support has it in either envelope.
void DesignRun::ReactionEnvelopes(DesignNode& uls)
{
    std::array<bool, 6> shown{};
    bool any = false;
    for (int j = 0; j < ReactionComponents; ++j) {
        for (const Qelvektori* envelope : {&reactionMax, &reactionMin})
            for (int r = 0; r < envelope->rowCount; ++r)
                if (std::fabs(envelope->GetReal(r, j)) > ReactionZero)
                    shown[static_cast<std::size_t>(j)] = true;
        any = any || shown[static_cast<std::size_t>(j)];
    }
    // With no reaction at all, neither envelope node is added.
    if (!any)
        return;
    ReactionEnvelopeNode(uls, reactionMax, 1, shown);
    ReactionEnvelopeNode(uls, reactionMin, 2, shown);
}

// Writes one envelope as a node with a line per support. The row picks the title text: 1 for the
// largest values, 2 for the smallest.
void DesignRun::ReactionEnvelopeNode(DesignNode& uls, const Qelvektori& envelope, int row,
                                     const std::array<bool, 6>& shown)
{
    DesignNode& node = uls.Add(Text(524, row), PictureInformation);
    for (int r = 0; r < envelope.rowCount; ++r) {
        std::string line = Format("%s %d:", Text(524, 3).c_str(), r + 1);
        for (int j = 0; j < ReactionComponents; ++j) {
            if (!shown[static_cast<std::size_t>(j)])
                continue;
            const double value = envelope.GetReal(r, j);
            const char* label = reactionLabels[static_cast<std::size_t>(j)].c_str();
            if (j < 3)
                line += Format(" %s=%.2f kN", label, value * 0.001);
            else
                line += Format(" %s=%.2f kNm", label, value * 0.000001);
        }
        node.Add(line, PictureInformation);
    }
    SetOpen(node);
}

// Shows for each support which bearing lengths carry its reaction, from the table that the support
// checks filled.
void DesignRun::SupportLengths(DesignNode& uls)
{
    const Qelvektori& lengths = p.smallResults1;
    if (lengths.rowCount == 0 || p.pitchLimitFlag != 1)
        return;
    DesignNode& node = uls.Add(Text(524, 4), PictureInformation);
    // Every run of lengths that carry ("100 to 120 mm, 179 to 500 mm";
    // a single run that reaches the longest length: its shortest);
    // where no length carries the support's reaction, the reaction and
    // the most a length carries, never a length that fails.
    auto runsText = [&](const std::vector<SupportLengthRun>& runs) {
        // Each run is written with a space in front, so the text can follow the support's colon
        // directly.
        std::string text;
        for (const SupportLengthRun& run : runs) {
            if (!text.empty())
                text += ",";
            // An upper end of 0 means that the run has no upper end to print, so just its start is
            // given.
            if (run.to > 0.0)
                text += Format(" %.0f %s %.0f mm", run.from, Text(524, 9).c_str(), run.to);
            else
                text += Format(" %.0f mm", run.from);
        }
        return text;
    };
    for (int m = 0; m < lengths.rowCount; ++m) {
        std::string line = Format("%s %d:", Text(524, 3).c_str(), m + 1);
        const double uncarried = lengths.GetReal(m, RequiredLengthReal::Uncarried);
        // A positive uncarried reaction means that no length was enough. The line then gives the
        // reaction and, if known, the length that carries most with the force it carries.
        if (uncarried > 0.0) {
            line += Format(" %s %.2f kN", Text(524, 6).c_str(), uncarried * 0.001);
            const double most = lengths.GetReal(m, RequiredLengthReal::MostCarried);
            if (most > 0.0)
                line += Format("; %.0f mm %s %.2f kN", lengths.GetReal(m, RequiredLengthReal::Length),
                               Text(524, 7).c_str(), most * 0.001);
        } else {
            line += runsText(RequiredLengthRuns(lengths, m, false));
        }
        // Section family 0 has a second set of figures, added in brackets: its lengths, or the
        // most it carries when none is enough.
        if (p.sectionFamily == 0) {
            const double mostB = lengths.GetReal(m, RequiredLengthReal::MostCarriedB);
            if (!(lengths.GetReal(m, RequiredLengthReal::UncarriedB) > 0.0))
                line += Format(" (%s %s)", runsText(RequiredLengthRuns(lengths, m, true)).substr(1).c_str(),
                               Text(524, 5).c_str());
            else if (mostB > 0.0)
                line += Format(" (%s %.2f kN)", Text(524, 8).c_str(), mostB * 0.001);
        }
        // The picture follows the first set of figures; the bracketed set does not turn a line to
        // failed.
        node.Add(line, uncarried > 0.0 ? PictureFailed : PictureInformation);
    }
    node.open = true;
}

// Runs the deflection and vibration checks that the settings and tree level allow and puts both
// below one branch.
void DesignRun::Serviceability()
{
    // Situation 1 takes title row 8 and situation 2 row 9.
    const std::string& title = Text(523, p.designSituation + 7);
    DesignNode* sls = tree ? &parent.Add(title, PicturePassed) : nullptr;
    double d = 0.0, vib = 0.0;
    // Deflection counts at both tree levels; only the vibration branch is
    // left out at level 3.
    if (s.deflectionCheck == 1 && (o.designTreeLevel == 2 || o.designTreeLevel == 3))
        d = Deflection(sls);
    if (s.vibrationCheckOn == 1 && o.designTreeLevel != 3)
        vib = Vibration(sls);
    // Comes before the return below, so a verdict-only run counts the checks as well.
    total = std::max({total, d, vib});
    if (!sls)
        return;
    const double m = std::max(d, vib);
    // The branch was added first so that its children could go below it; its percentage and
    // picture can be set just now.
    sls->text = Format("%s (%.0f %%)", title.c_str(), m);
    sls->picture = PictureByUtilisation(m);
    sls->open = true;
}

// Returns the largest deflection utilisation over all spans and fills the table first if it is
// empty. Without a branch it does the same counting and adds no nodes.
double DesignRun::Deflection(DesignNode* sls)
{
    SiirtymaTulosVektori& rows = p.displacementResults;
    if (rows.rowCount == 0)
        CalcDeflectionChecks(p, -1, rows);
    if (rows.Overflowed())
        noResult = true;
    // Names are made for the tree alone. SpanNames gives one name per span, so both ways of
    // counting cover the same spans.
    const std::vector<std::string> names = sls ? SpanNames(p, false) : std::vector<std::string>();
    const int spans = sls ? static_cast<int>(names.size()) : p.geometry.SpanCount();
    DesignNode* node = sls ? &sls->Add(Text(523, 5), PicturePassed) : nullptr;
    double all = 0.0;
    for (int span = 1; span <= spans; ++span) {
        DesignNode* spanNode = node ? &node->Add(names[static_cast<std::size_t>(span - 1)], PicturePassed) : nullptr;
        double largest = 0.0;
        for (int r = 0; r < rows.rowCount; ++r) {
            if (rows.GetInt(r, DeflectionInt::Span) != span)
                continue;
            // Counted before the limit code is looked at, so a row whose code has no text below
            // still takes part in the total.
            const double r0 = Counted(rows.GetReal(r, DeflectionReal::Utilisation));
            largest = std::max(largest, r0);
            if (!spanNode)
                continue;
            const int c = rows.GetInt(r, DeflectionInt::Limit);
            const double r1 = rows.GetReal(r, DeflectionReal::Deflection);
            const double r2 = rows.GetReal(r, DeflectionReal::X);
            std::string line;
            int picture = PictureInformation;
            // Codes 1..40 are four blocks of ten: the block picks the ending and the place within
            // it the label. Code 23 gives k = 3 and label row 23 - 20 = 3. The deflection is
            // printed with its sign reversed.
            if (c >= 1 && c <= 40) {
                const int k = (c - 1) / 10 + 1;
                line = Text(526, c - 10 * (k - 1)) + Text(527, k) + Format(" = %.1f mm (%.0f%%)", -r1, r0);
                picture = PictureByUtilisation(r0);
            } else if (c >= 101 && c <= 140) {
                // Codes 101..140 are split the same way but are for information: code 112 gives k
                // = 2 and label row 2. The value keeps its sign and no percentage is shown.
                const int k = (c - 101) / 10 + 1;
                line = Text(529, c - 100 - 10 * (k - 1)) + Text(527, k) + Format(" = %.1f mm", r1);
            } else {
                continue;
            }
            line += Format(", x = %.0f mm", r2);
            spanNode->Add(line, picture);
        }
        all = std::max(all, largest);
        if (!spanNode)
            continue;
        spanNode->text = Format("%s (%.0f%%)", names[static_cast<std::size_t>(span - 1)].c_str(), largest);
        spanNode->picture = PictureByUtilisation(largest);
        SetOpen(*spanNode);
    }
    if (!node)
        return all;
    node->text = Format("%s (%.0f%%)", Text(523, 5).c_str(), all);
    node->picture = PictureByUtilisation(all);
    node->open = true;
    return all;
}

// Returns the largest vibration utilisation. Unlike deflection, a row may say that its check has
// no result without failing the run.
double DesignRun::Vibration(DesignNode* sls)
{
    VarahtelyTulosVektori& rows = p.vibrationResults;
    // The check is an optional service; without it the table stays empty and the function returns
    // 0.
    if (rows.rowCount == 0 && p.DesignChecks().VibrationCheck)
        p.DesignChecks().VibrationCheck(p, &rows);
    const std::vector<std::string> names = sls ? SpanNames(p, true) : std::vector<std::string>();
    const int spans = sls ? static_cast<int>(names.size()) : p.geometry.SpanCount();
    DesignNode* node = sls ? &sls->Add(Text(533, 1), PicturePassed) : nullptr;
    // The vibration sheet's own texts take precedence, group by group; the vocabulary fills in for
    // groups the sheet does not have.
    auto label = [&](int group, int k) -> std::string {
        if (p.vibrationSheet.GetRowCount(group) > 0)
            return p.vibrationSheet.GetRow(group, k);
        return Text(group, k);
    };
    double all = 0.0;
    bool anyShown = false;
    for (int span = 1; span <= spans; ++span) {
        bool hasRows = false;
        for (int r = 0; r < rows.rowCount && !hasRows; ++r)
            hasRows = rows.GetInt(r, VibrationInt::Span) == span;
        // A span without rows gets no node, so the tree may list fewer spans than the member has.
        if (!hasRows)
            continue;
        DesignNode* spanNode = node ? &node->Add(names[static_cast<std::size_t>(span - 1)], PicturePassed) : nullptr;
        double largest = 0.0;
        bool someResult = false;
        for (int r = 0; r < rows.rowCount; ++r) {
            if (rows.GetInt(r, VibrationInt::Span) != span)
                continue;
            const double r0 = rows.GetReal(r, VibrationReal::Utilisation);
            // A negative value marks a check that could not be judged and is left out of the
            // maximum. NaN is different: it goes through Counted and makes the whole run a
            // failure.
            const double u = std::isnan(r0) ? Counted(r0) : r0;
            if (!(u < 0.0)) {
                someResult = true;
                largest = std::max(largest, Counted(u));
            }
            if (!spanNode)
                continue;
            const int k = rows.GetInt(r, VibrationInt::Check);
            // Value and limit are printed with the same number of decimals so that they can be
            // compared.
            const int d = ClampDecimals(rows.GetInt(r, VibrationInt::Decimals));
            std::string line = Format("%s %.*f", label(534, k).c_str(), d, rows.GetReal(r, VibrationReal::Value));
            line += Format(", %s %.*f", label(535, k).c_str(), d, rows.GetReal(r, VibrationReal::Limit));
            if (u < 0.0) {
                line += ", " + label(536, k);
                spanNode->Add(line, PictureNoResult);
            } else {
                line += Format(", %s (%.0f%%)", label(536, k).c_str(), Counted(u));
                spanNode->Add(line, PictureByUtilisation(Counted(u)));
            }
        }
        if (someResult || largest > 0.0) {
            anyShown = true;
            all = std::max(all, largest);
        }
        if (!spanNode)
            continue;
        if (someResult || largest > 0.0) {
            spanNode->text = Format("%s (%.0f%%)", names[static_cast<std::size_t>(span - 1)].c_str(), largest);
            spanNode->picture = PictureByUtilisation(largest);
        } else {
            // Every row of this span was negative, so it is marked as without result and adds
            // nothing to the total.
            spanNode->picture = PictureNoResult;
        }
        SetOpen(*spanNode);
    }
    if (!node)
        return all;
    if (o.showDetails == 1)
        for (int group : {101, 103})
            for (int r = 1; r <= p.notes.GetRowCount(group); ++r)
                node->Add(p.notes.GetRow(group, r), PictureInformation);
    if (anyShown || all > 0.0) {
        node->text = Format("%s (%.0f %%)", Text(533, 1).c_str(), all);
        node->picture = PictureByUtilisation(all);
    } else {
        node->picture = PictureNoResult;
    }
    node->open = true;
    return all;
}

// Checks holes, cuttings, hinges and user points, and returns whether any of them fails. Placement
// rules come first; if one is broken, the stress rows are not judged and the node lists the
// messages instead.
bool DesignRun::Locations()
{
    const int hinges = p.lateralSupports.CountType(2);
    // With nothing placed on the member there is no node and no failure.
    if (p.holes.rowCount == 0 && p.notches.rowCount == 0 && p.userPoints.rowCount == 0 && hinges == 0)
        return false;
    CSVTiedosto messages;
    const DesignCheckServices& checks = p.DesignChecks();
    if (p.holes.rowCount > 0 && checks.HolePlacementRules)
        checks.HolePlacementRules(p, &messages, 1, nullptr);
    if (p.notches.rowCount > 0 && checks.CuttingPlacementRules)
        checks.CuttingPlacementRules(p, &messages, 1, nullptr);
    // A message is itself the sign of a broken rule: group 1 for holes, group 11 for cuttings.
    const bool holeRulesFailed = messages.GetRowCount(1) > 0;
    const bool cuttingRulesFailed = messages.GetRowCount(11) > 0;
    const bool rulesFailed = holeRulesFailed || cuttingRulesFailed;
    bool failed = rulesFailed;
    DesignNode* node = tree ? &parent.Add(Text(528, 1), rulesFailed ? PictureFailed : PicturePassed) : nullptr;

    // First texts of the group nodes, chosen by kind; closeGroup replaces them when the group is
    // complete.
    static const char* const templates[] = {"Hole template", "Cutting template", "Hinge template",
                                            "User point template"};
    static const char* const fallbacks[] = {"Hole", "Cutting", "Hinge", "User point"};
    DesignNode* group = nullptr;
    // A tag holds the kind in its thousands and the number in the rest: 2003 is kind 2, number 3,
    // written as "Hinge 3" when the vocabulary has no name for that kind.
    int groupTag = 0;
    double groupMax = 0.0;
    // Gives the open group its final name, largest utilisation and picture. It does nothing when
    // no group is open, so it can be called freely.
    auto closeGroup = [&]() {
        if (!group)
            return;
        const int kind = std::clamp(groupTag / 1000, 0, 3);
        const std::string name = v.GetRowCount(963) >= kind + 1 ? Text(963, kind + 1) : fallbacks[kind];
        group->text = Format("%s %d (%.0f%%)", name.c_str(), groupTag - 1000 * kind, groupMax);
        group->picture = PictureByUtilisation(groupMax);
        SetOpen(*group);
        group = nullptr;
    };
    if (!rulesFailed) {
        const ReikaJanTulosVektori& rows = p.holeStressResults;
        for (int r = 0; r < rows.rowCount; ++r) {
            const double u = rows.GetReal(r, CheckReal::Utilisation);
            if (!std::isfinite(u)) {
                // Called for its effect on noResult; the returned number is not needed because the
                // row gets no line.
                Counted(u);
                failed = true;
                continue;
            }
            // A row the tree does not show does not count.
            const CheckLine line = CheckRowLine(context, rows, r, true);
            if (!line.shown)
                continue;
            if (u > 100.0)
                failed = true;
            if (!node)
                continue;
            const int tag = rows.GetInt(r, CheckInt::Location);
            // A new tag closes the group before it, so the rows of one place must follow each
            // other; a tag that came back later would get a second node.
            if (group && tag != groupTag)
                closeGroup();
            if (!group) {
                groupTag = tag;
                groupMax = 0.0;
                group = &node->Add(templates[std::clamp(tag / 1000, 0, 3)], PicturePassed);
            }
            DesignNode& rowNode = group->Add(line.text, PictureByUtilisation(u));
            AddDetails(rowNode, line.details);
            groupMax = std::max(groupMax, u);
        }
        // The last group has no following row to close it.
        closeGroup();
    }
    if (rulesFailed) {
        // Run forms its total afterwards, so it is placementFailed that carries the failure there.
        // The first message is kept for the reason text, holes before cuttings.
        total = NoResultTotal;
        placementFailed = true;
        brokenRule = holeRulesFailed ? messages.GetRow(1, 1) : messages.GetRow(11, 1);
    }
    if (!node)
        return failed;
    const std::string suffix = " " + Text(181, 12);
    for (int r = 1; r <= messages.GetRowCount(1); ++r)
        node->Add(messages.GetRow(1, r) + suffix, PictureInformation);
    const JannitysTulosVektori& members = p.stressResults;
    for (int r = 0; r < members.rowCount; ++r) {
        const int code = members.GetInt(r, CheckInt::Code);
        // Rows with codes 301..398 use three of their value columns for measures, printed as
        // "AxBxC"; code 302 is written as number 2.
        if (code < 301 || code > 398)
            continue;
        std::string line = Format("%s %d", Text(528, 2).c_str(), code - 300);
        line += Format(" %s %.0fx", Text(528, 3).c_str(), members.GetReal(r, CheckReal::StressAction));
        line += Format("%.0fx", members.GetReal(r, CheckReal::StressResistance));
        line += Format("%.0f %s", members.GetReal(r, CheckReal::Action), Text(528, 4).c_str());
        node->Add(line, PictureInformation);
    }
    for (int r = 1; r <= messages.GetRowCount(11); ++r)
        node->Add(messages.GetRow(11, r) + suffix, PictureInformation);
    // The node was created from the placement rules alone, so a stress row that failed later has
    // to change its picture here.
    if (failed)
        node->picture = PictureFailed;
    node->open = true;
    return failed;
}

} // namespace

// Names the spans in order from the start of the member, one name per span. Deflection and
// vibration use different text groups for the same spans.
std::vector<std::string> SpanNames(const QELPUU_data& project, bool vibration)
{
    const RakenneVektori& g = project.geometry;
    const KieliSanasto& v = project.vocabulary;
    const int spans = g.SpanCount();
    // An end with no support within the tolerance is the free end of a cantilever.
    const bool startCantilever = g.FindAt(RakenneVektori::Support, 0.0, PositionTolerance) < 0;
    const bool endCantilever = g.FindAt(RakenneVektori::Support, g.spanLength, PositionTolerance) < 0;
    const int group = vibration ? 533 : 531;
    std::vector<std::string> names;
    for (int s = 1; s <= spans; ++s) {
        // Cantilevers have their own names and are not numbered, so with one at the start the
        // second span is number 1. When a single span is free at both ends, the start name is
        // used.
        if (s == 1 && startCantilever)
            names.push_back(v.GetText(group, vibration ? 3 : 10));
        else if (s == spans && endCantilever)
            names.push_back(v.GetText(group, vibration ? 4 : 11));
        else
            names.push_back(Format("%s %d", v.GetText(group, vibration ? 2 : 5).c_str(),
                                   startCantilever ? s - 1 : s));
    }
    return names;
}

// The largest utilisation among the connectors marked as selected, or 0 when none is.
double SelectedHangerUtilisation(const QELPUU_data& project)
{
    const ConnectorVektori& c = project.connectors;
    double u = 0.0;
    for (int r = 0; r < c.rowCount; ++r)
        if (c.GetInt(r, ConnectorInt::Selected) > 0) {
            const double ur = c.GetReal(r, ConnectorReal::Utilisation);
            // Returned at once so that the caller sees it; std::max would drop a NaN and let the
            // hanger pass.
            if (!std::isfinite(ur))
                return ur;
            u = std::max(u, ur);
        }
    return u;
}

// Runs without looking at the design-code version; the run object lives just for this call.
int FillDesignResultTree4(QELPUU_data& project, DesignNode& parent, const DesignTreeOptions& options)
{
    DesignRun run(project, parent, options);
    return run.Run();
}

int FillDesignResultTree(QELPUU_data& project, DesignNode& parent, const DesignTreeOptions& options)
{
    // Another version gets 0 with no check run and neither the tree nor the project touched, so 0
    // here does not mean that a check failed.
    if (project.designCodeVersion != DesignCodeVersion4)
        return 0;
    return FillDesignResultTree4(project, parent, options);
}
