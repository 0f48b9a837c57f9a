// Loads on the member, their load cases, the predefined load types and the
// load combinations of one load set.
//
// The project holds two load sets: the project load set (mode 2), which the
// user edits and the input file stores, and the working load set (mode 1),
// rebuilt from it before every analysis. Load rows are kept sorted by load
// case, then kind, then copy group.
//
// Load row:  text 0 name (" " for generated rows);
//            int 0 load-case index, int 1 kind (1 point, 2 line, 3 area),
//            int 2 direction code, int 3 location mode, int 4 copy group
//            (0 the user's load, 1..9 generated copies);
//            real 0 Q1, real 1 Q2 (point: Q1), real 2 x1, real 3 x2 (-1.0 =
//            the member's end), real 4 spare.
// Units: N, Nmm, N/mm, N/mm2 (and Nmm per length or area for distributed
// moments); positions in mm from the member's start.
//
// Direction code d: |d| 1..3 a force along X, Y, Z; |d| 4..6 a moment about
// X, Y, Z; d > 0 global axes (Y vertical), d < 0 the member's local axes.
#pragma once

#include "KuormaYhdVektori.h"
#include "Qelvektori.h"
#include "RowCheck.h"

#include "ValueRanges.h"

#include <array>
#include <string>
#include <vector>

// Columns of a load row.
enum LoadColumn {
    LoadNameCol = 0,  // the text column
    LoadCaseCol = 0, LoadKindCol = 1, LoadDirectionCol = 2, LoadLocationCol = 3, LoadCopyGroupCol = 4,
    LoadQ1 = 0, LoadQ2 = 1, LoadX1 = 2, LoadX2 = 3, LoadSpare = 4,
};

// Columns of a load-case row (the load-case and the load-type tables).
struct LoadCaseText {
    static constexpr int Name = 0;  // used in combination formulas
};
struct LoadCaseInt {
    static constexpr int DurationClass = 0;  // load-duration class index, 0-based
    // Project load set: index of the load type the case was made from.
    // Working load set: index of the project case it came from.
    static constexpr int Source = 1;
    static constexpr int Part = 2;  // working load set: part number (1-based)
};
struct LoadCaseReal {
    // The three combination factors, chosen by a factor row's psi selector
    // 1..3 (Psi0 + selector - 1); Psi2 is also the quasi-permanent share.
    static constexpr int Psi0 = 0;
    static constexpr int Psi1 = 1;
    static constexpr int Psi2 = 2;
    static constexpr int MovableUltimate = 3;        // movable share [%], ultimate combinations
    static constexpr int MovableServiceability = 4;  // movable share [%], serviceability combinations
};

// Integers of a load-type row beyond the load-case columns: integer s
// (s = 1..3, the psi selector of a factor row) is the 0-based load-duration
// class that the creep of a deflection takes in a working load set of
// duration-class mode 2.
struct LoadTypeInt {
    static constexpr int CreepClassOfPsi1 = 1;  // + (s - 1)
};

enum LoadKind { LoadPoint = 1, LoadLine = 2, LoadArea = 3 };

// Location modes of a load: along the member, along its X or its Y
// projection; point loads of legacy lines carry 0, point moments 10. A
// point load the load dialog takes as a line load across the member (kN/m
// over the spacing) carries 11 (any mode above 10 is read so).
enum LoadLocationMode {
    LocationLegacyPoint = 0, LocationAlongMember = 1, LocationProjectionX = 2,
    LocationProjectionY = 3, LocationLegacyMoment = 10, LocationTransversePoint = 11,
};

// The note number of a load (real LoadSpare): shown as vocabulary 444/n
// and read by the frame model of a member of plies, which shares the load
// among the plies or puts it on the first or the last ply only; 0 is no
// note (shared).
enum LoadPlyNote { PlyNoteNone = 0, PlyNoteShared = 1, PlyNoteFirstPly = 2, PlyNoteLastPly = 3 };

// x2 of a load that runs to the member's end, whatever its length.
constexpr double LoadEndAtMemberEnd = -1.0;

// The project's sign factors by direction code. A load is stored as entered
// and shown multiplied by the factor of its direction code. The project
// object owns one and hands it to whoever shows or takes load values.
struct LoadSignFactors {
    std::array<double, 7> global{1.0, 1.0, -1.0, -1.0, 1.0, -1.0, -1.0};  // by d >= 0
    std::array<double, 7> local{1.0, 1.0, -1.0, -1.0, 1.0, -1.0, -1.0};   // by |d| for d < 0

    // Numbered setting 481 = 1: codes 3 and 6 are shown with their stored sign.
    void ShowZStoredSign();
    // The factor of direction code d; 1.0 for a code outside -6..6.
    double Factor(int d) const;
    // The value shown for a stored value, and the value stored for a shown one.
    double Shown(int d, double stored) const { return stored * Factor(d); }
    double Stored(int d, double shown) const { return shown * Factor(d); }
};

// Results of ImportLegacyLoadLine and AddLoad below 0.
enum LoadImportResult {
    LoadImportBadLine = -1,       // wrong number of fields, or a field that does not parse
    LoadImportBadValue = -2,      // a direction code or coded position that means nothing
    LoadImportNoLoadCase = -3,    // the load case does not exist
    LoadImportNotALoadKey = -4,   // the key is not one of the load keys
    LoadImportTableRefused = -5,  // the table took no row
};

class KuormaVektori : public Qelvektori {
public:
    // mode 2: the project load set (combinations with psi selectors);
    // mode 1: the working load set.
    KuormaVektori(int capacity, int growthStep, int mode);

    // First row whose (load case, kind, copy group) is greater than the new
    // row's; the row count when there is none.
    int InsertPosition(const Qelalkio& row) const override;

    // Deletes every load row; the current load row becomes -1 and the tree
    // lock 0. Load cases, load types and combinations stay.
    int Clear() override;

    // Adds one load. Returns its row, or LoadImportNoLoadCase when loadCase
    // is not a row of the load-case table (a load of no case would never be
    // analysed), or LoadImportTableRefused.
    int AddLoad(const std::string& name, int loadCase, int kind, int direction, int location,
                int copyGroup, double q1, double q2, double x1, double x2, double spare = 0.0);
    // Adds a load case row (name, duration class, three combination factors,
    // movable shares in percent for ultimate and serviceability). Returns its row.
    int AddLoadCase(const std::string& name, int durationClass, double psi0, double psi1,
                    double psi2, double movableUltimate = 0.0, double movableServiceability = 0.0);
    int LoadCaseCount() const { return loadCases.rowCount; }

    // Text of combination a: "1.35*G - 1.50*Q". Returns the number of terms;
    // with n = 0 the buffer gets the whole text, with n > 0 only term n.
    // A combination that does not exist gives 0 (and "" when n = 0).
    int CombinationFormula(int a, std::string* buffer, int n) const;
    // Loads of case a (-1 = all) and kind b (-1 = all).
    int CountLoads(int a, int b) const;
    // First load of case a with kind b (-1 = any kind); -1 when none.
    int FirstLoad(int a, int b) const;
    // Largest magnitude of the values of the loads of case a (-1 = all) and
    // kind b, forces only (c = 1) or moments only (c = 2). min and max start
    // at 0 and are returned through the pointers when given.
    double MaxLoadValue(int a, int b, int c, double* minOut, double* maxOut) const;
    void DeleteCopyGroup(int a);
    // Every generated copy (group 1..9) becomes a user load named " ".
    void ResetCopyGroups();

    // Cut the loads at a new member end x (or a new start x). Positions are
    // not shifted. keep = 1: when a point load falls outside, nothing at all
    // is deleted or cut. memberLength is the length the end marker -1.0
    // stands for: such a load is resolved to it before the cut, so that a
    // full-length load is cut like any other and never lost. With a
    // memberLength of 0 or less such loads are left as they are.
    void CutAtEnd(double x, int keep, double memberLength);
    void CutAtStart(double x, int keep, double memberLength);

    // Deletes the loads of case a, lowers the case of loads of higher cases
    // and removes case a from the combinations. The load-case row itself is
    // deleted by the caller.
    void DeleteLoadCase(int a);
    // The same for every case a with doomed[a], in one pass over the loads
    // and one over the combinations (as DeleteLoadCase for each, highest first).
    void DeleteLoadCases(const std::vector<bool>& doomed);
    // A line or area load with x1 <= 0 and x2 = L or x2 = -1.0.
    bool HasFullLengthLoads(double length) const;
    // Every such load gets x2 = newLength and a spare real of 0.0.
    void ExtendFullLengthLoads(double length, double newLength);
    // Replaces the end marker -1.0 of every line and area load by the
    // member length; returns how many loads changed. For every step that
    // places loads by position (splitting by span, frame model).
    int ResolveMemberEnds(double memberLength);
    // Loads whose case is not a row of the load-case table.
    int CountLoadsWithoutCase() const;

    // Real 2 of load-case row a; 1.0 when a is not a row.
    double LoadCaseCreepMultiplier(int a) const;
    bool HasGlobalXLoads() const;
    // Some load of case a (any case when a < 0) has direction -2.
    bool HasDirectionMinus2Loads(int a) const;
    bool HasDirection3Or5Loads() const;
    // a = 1: some load placed along the X projection; a = 2: along the Y
    // projection; other a: false.
    bool HasProjectedLoads(int a) const;

    // The value of a real of a load row as the user sees it.
    double ShownValue(int row, int column, const LoadSignFactors& signs) const;

    // The check of a load row (RowCheck.h): its kind is 1, 2 or 3, its
    // direction code one of -6..-1 and 1..6, its location mode, copy group
    // and ply note are of theirs, and its load case a row of a load-case
    // table of loadCaseCount rows. number is the load's number,
    // from 1.
    static RowCheck CheckRow(const Qelalkio& row, int number, int loadCaseCount);

    int mode;
    Qelvektori loadTypes;   // predefined load cases offered to the user
    Qelvektori loadCases;   // text 0 name; int 0 duration class; reals 0..2 psi; 3, 4 movable %
    KuormaYhdVektori combinations;
    int currentLoadRow = -1;
    int currentLoadCase = -1;  // -1 = all cases
    int treeLock = 0;
    std::array<int, 14> displayOptions{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Option of the working load set set from numbered setting 161: 2 takes
    // the creep class of a load case from its load type (LoadTypeInt).
    static constexpr int DurationClassModeOption = 13;

private:
    void SetLoadReals(int row, double q1, double q2, double x1, double x2, double spare);
    // Cuts the loads at x, keeping the part before x (atEnd) or after it;
    // keep as for CutAtEnd / CutAtStart.
    void CutAt(double x, int keep, double memberLength, bool atEnd);
};

// Support positions and lengths a keyed legacy load line is placed with.
struct LegacyLoadImportState {
    int mirror = 0;                       // > 0: positions are measured from the end
    double spanLength = 0.0;              // the length mirrored positions are taken from
    std::vector<double> supportPositions; // 0, end of span 1, end of span 2, ...
    double memberLength = 0.0;            // the upper limit of every position (0: none)
    // The largest point force [kN] or moment [kNm] either way: the load
    // dialog's (setting 105). Line and area loads take the load dialog's
    // valuerange::SpreadLoadLimit [kN/m, kN/m2].
    double pointLimit = valuerange::PointLoadLimit;

    // Support positions from span lengths: 0, s1, s1 + s2, ...
    void SetSpans(const std::vector<double>& spans);
};

// Converts one keyed legacy load line into a load row of the set: keys 201
// to 299 point forces, 601 to 699 point moments (load case key - 201 or
// key - 601), 301 to 399 line loads and 401 to 499 area loads. Point lines:
// name;direction;position;value[;note[;not read[;copy group]]] in kN or kNm;
// line and area lines: name;direction;location;a;b;q1;q2[;note[;copy group]]
// in kN/m or kN/m2. A position -110 < p < -100 stands for support
// floor(|p| - 100), which the member must have; b = -1 runs to the member's
// end. Every field is taken as it stands or the line is refused: a position
// off the member, a value beyond the limits of the state, a line load
// shorter than 1 mm; a line load whose ends come the other way round runs
// from b to a with each value at its own end. Values are stored as given,
// as the load dialog stores them. Returns the row of the new load, or a
// LoadImportResult; every refusal is explained in *message when given,
// naming the field, its value and what it takes.
int ImportLegacyLoadLine(KuormaVektori& loads, int key, const std::string& line,
                         const LegacyLoadImportState& state, std::string* message = nullptr);
