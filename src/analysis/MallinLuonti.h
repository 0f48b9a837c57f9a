// The model generator: turns a quick-structure type and its parameters into
// a whole member of the project: geometry, supports, lateral supports of
// roof beams, section-library limits, load cases, generated loads and the
// default load combinations.
//
// Structure types: 1 floor beam, 2 roof beam (roof variant 1, 2 or 3 of the
// project; type codes 2, 5 and 6), 3 column, 4 own structure. Every step
// works from three parameter sets of 20 integers and 20 reals per type,
// kept in the model file's parameter tables (WizardVektori); the generator
// copies them into itself before each step.
//
// A generation runs ApplyParameters (model reset) or ApplyParameterList
// (wizard, automation, searches), then BuildGeometry, then GenerateLoads.
// Generated loads carry copy group 1 (2 for the second part of a tapered
// roof beam); the user's loads (copy group 0) survive every regeneration.
//
// Parameters out of range never reach past an array or divide by zero:
// span and segment counts are clamped (1..5, a column 1..6), a pitch of 89
// degrees or more is refused for roof beams and own structures (the member
// and its loads are then left as they were), and a column base fixity other
// than 0 or 1 gives the pinned base. A member whose length along its axis
// (valuerange::LengthAlongMember) would lie outside
// valuerange::MemberLength (100 mm .. 10000 m, what an input file holds and
// the quick-structure window and the keys of a call take), or is no number,
// or one with a negative span, segment or overhang, is refused the same
// way: at such lengths the supports of a huge overhang or span fall onto
// one node, and a negative length puts a support outside the member; the
// frame model would solve a member that cannot stand. A caller that must
// not design the member left in place asks SetsLength, or the result.
#pragma once

#include "ValueRanges.h"

#include <array>

class QELPUU_data;
class Qellukuparivektori;

class MallinLuonti {
public:
    static constexpr int SetSize = 20;
    // Largest span count of beams and own structures, segment count of columns.
    static constexpr int MaxSpans = valuerange::MaxSpans;
    static constexpr int MaxColumnSegments = valuerange::MaxColumnSegments;
    // A roof or own-structure pitch at or above this many degrees is refused.
    static constexpr double PitchLimit = valuerange::SteepestGeneratedPitch;

    // Results of BuildGeometry and GenerateLoads.
    enum Result { Done = 0, UnknownType = -1, PitchRefused = -2, LengthRefused = -3 };

    // The project is not owned and must outlive the generator.
    explicit MallinLuonti(QELPUU_data* project);

    // Clears the six arrays and loads the three parameter sets of the type
    // from the model file's tables (a missing row reads as zeros).
    void LoadParameterSet(int type);

    // Model reset: loads the sets, applies the type's project values and then
    // the numbered settings that exist.
    void ApplyParameters(int type);

    // Applies a list of (code, value) pairs (null: none), derives the
    // geometry-dependent values and, for types 1 to 3, writes the three sets
    // back into the model file's tables. An entry is taken only when the
    // call's key table takes it for the type (callkeys::Takes): the same
    // range, list or data that the check of a call asks for; any other
    // entry is skipped. Codes 104, 131 (the spacing), 531..540 and 601..610 also set
    // the vibration-sheet variables that the lines of the sheet's group 3
    // name (9; 11..19; 11..20 as whole numbers; 1..10), with three decimals or in full where three would change the value; a line "?" names
    // none, and after a code 531..540 the spacing no longer sets them.
    void ApplyParameterList(int type, const Qellukuparivektori* list);
    // The same for a member that is not built again: only the entries of
    // the list change the project and the sets, and nothing of the member
    // (its spans, spacing, support widths or family, which a hanging support
    // or a dialog may have changed since the sets gave them) is written into
    // the sets.
    void ApplyParameterListKeepingMember(int type, const Qellukuparivektori& list);

    // Rebuilds the member from the type's parameter sets. Returns Done,
    // UnknownType, or PitchRefused or LengthRefused (nothing changed).
    int BuildGeometry(int type);

    // Rebuilds the project load set of the type: load cases (type 4 only
    // with loadCasesForOwn), generated loads, and with defaultCombinations
    // the type's default combinations rescaled to the reliability class.
    // A floor beam also leaves its dead, partition and live area loads
    // [kN/m2] and the live-load case's psi2 (0 when that case is not made)
    // in the first four reals of the project's vibration sheet.
    // Returns Done, UnknownType, PitchRefused or LengthRefused (nothing
    // changed).
    int GenerateLoads(int type, int loadCasesForOwn, int defaultCombinations);

    // Translates an imported load key of an automation call into a
    // parameter code (see the source for the mapping).
    int ImportCodeToParameter(int type, int code, int column);

    // The structure-type code of a type: 5 and 6 for roof variants 2 and 3.
    int TypeCode(int type) const;

    // Of the sets as last loaded (LoadParameterSet): the pitch [degrees]
    // the member runs along (a roof beam's and an own structure's; 0 for a
    // floor beam, a column and a purlin, which lies level along the roof),
    // and the member's length along its axis that its spans, segments and
    // overhangs give (valuerange::LengthAlongMember), which BuildGeometry
    // builds when valuerange::MemberLength holds it; NaN where one of them
    // is negative or no number, or the pitch is refused.
    double SlopePitch(int type) const;
    double SetsLength(int type) const;

    // The sets as last loaded (set 1, 2, 3).
    std::array<std::array<double, SetSize>, 3> reals{};
    std::array<std::array<int, SetSize>, 3> ints{};

    // Reads the section libraries again from their files, as every
    // rebuild of the model does (BuildGeometry): each keeps the member's
    // section by what it is; what it cannot keep of the member's section
    // goes to the project's sectionNotices.
    void ReloadLibraries();

private:
    // First parameter-table row of the type's three sets.
    int FirstRow(int type) const;
    void WriteBack(int type);
    // ApplyParameterList; fromMember: the sets take the member's values too.
    void ApplyList(int type, const Qellukuparivektori* list, bool fromMember);
    int SpanCount(int type) const;
    bool PitchAllowed(int type) const;
    // The sets' spans, segments and overhangs are not negative and the
    // member length they give (SetsLength) lies within
    // valuerange::MemberLength.
    bool LengthAllowed(int type) const;
    void SetLibraryHeightLimit(double limit);

    QELPUU_data* project_;
};
