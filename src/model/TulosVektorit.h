// Result tables of the design checks. Every check is evaluated at every
// result point for every load combination; a table keeps per key only the
// governing row (the highest utilisation), in a fixed display order, and at
// most RowLimit rows. A result whose key is new while the table is full
// cannot be kept: the table counts it, so that a design run can tell that a
// governing result may be missing and must not pass.
#pragma once

#include "Qelvektori.h"

// Columns of a check row (member and per-location tables). The checks write
// the detail cells; the tables and the result pages read them.
struct CheckInt {
    static constexpr int Code = 0;         // check code
    static constexpr int Group = 1;        // group of the load combination (the member table's second key)
    // The stability factor a failing check could not take (MissingFactor):
    // its strength needed the factor, and the section and material gave it none.
    static constexpr int MissingFactor = 2;
    static constexpr int Combination = 3;  // number of the load combination (0-based, working load set)
    // Location tag (the per-location table's second key): hole index + 1,
    // cutting index + 1001, hinge index + 2001, user point + 3001.
    static constexpr int Location = 4;
};
// Values of CheckInt::MissingFactor.
struct MissingFactor {
    static constexpr int None = 0;
    static constexpr int LateralTorsional = 1;  // kcrit
    static constexpr int ColumnY = 2;           // kc about the y axis
    static constexpr int ColumnZ = 3;           // kc about the z axis
};
struct CheckReal {
    static constexpr int Utilisation = 0;       // [%], governs
    static constexpr int X = 1;                 // position along the member [mm]
    static constexpr int StressAction = 2;      // stress-type checks: action (N/mm2 or a ratio); the tie-break
    static constexpr int StressResistance = 3;  // stress-type checks: resistance
    static constexpr int Action = 4;            // force-type checks: action (N, Nmm or N/mm2)
    static constexpr int Resistance = 5;        // force-type checks: resistance
    static constexpr int Detail1 = 6;           // detail values, by check code
    static constexpr int Detail2 = 7;
    static constexpr int Detail3 = 8;
    // A length [mm] when 0 or above; a coded factor when negative.
    static constexpr int LengthOrFactor = 9;
};

// Columns of a deflection row.
struct DeflectionInt {
    static constexpr int Span = 0;         // 1-based
    static constexpr int Limit = 1;        // id of the allowed-deflection limit (+ 100: the cross deflection)
    // 0 between the first and the last support, 1 start cantilever, 2 end cantilever.
    static constexpr int Location = 2;
    static constexpr int Combination = 3;  // number of the load combination
    static constexpr int Group = 4;        // group of the load combination
};
struct DeflectionReal {
    static constexpr int Utilisation = 0;  // [%]
    static constexpr int Deflection = 1;   // [mm], negative downwards
    static constexpr int X = 2;            // [mm]
    // How the point was judged: DeflectionJudged against a limit,
    // DeflectionWaived where the deflection rules say it does not count (a
    // span shorter than the least that counts, an upward deflection not
    // checked), DeflectionUnlimited where its allowed-deflection row gives
    // neither a span ratio nor a length.
    static constexpr int Judgement = 3;
};
inline constexpr double DeflectionJudged = 1.0;
inline constexpr double DeflectionWaived = 0.0;
inline constexpr double DeflectionUnlimited = -1.0;

// Columns of a vibration row.
struct VibrationInt {
    static constexpr int Span = 0;
    static constexpr int Check = 1;     // check or report row (1-based)
    static constexpr int Decimals = 2;  // decimals of the value and the limit
};
struct VibrationReal {
    static constexpr int Utilisation = 0;  // [%]; below 0 no result
    static constexpr int Value = 1;
    static constexpr int Limit = 2;
};

// Columns of a support-value row: reals 0..5 are the six components (Fx,
// Fy, Fz, Mx, My, Mz) of a reaction envelope, or the values of another kind.
struct SupportResultInt {
    static constexpr int Kind = 0;    // 1 and 2 ultimate envelope max and min, 3 and 4 serviceability, ...
    static constexpr int Number = 1;  // support or position number (1-based)
};
struct SupportResultReal {
    static constexpr int First = 0;     // the first value (kind 6: bearing utilisation [%])
    static constexpr int Vertical = 1;  // Fy of a reaction envelope [N]
};

// Columns of a bearing row. The project's bearing results keep the
// governing row of each support as the bearing checks write it
// (SupportChecks.h): key the support number, value the combination.
struct BearingInt {
    static constexpr int Key = 0;
    static constexpr int Value = 1;  // the value stored with the key
    static constexpr int Support = Key;        // 1-based
    static constexpr int Combination = Value;  // combination index
};
struct BearingReal {
    static constexpr int Utilisation = 0;  // [%], governs
    static constexpr int Capacity = 1;     // [N]
    static constexpr int Required = 2;     // required bearing length [mm]
};

class TulosVektoriPohja : public Qelvektori {
public:
    static constexpr int RowLimit = 5000;
    // Cells every result table shares: integer keys 0 and 1 (the deflection,
    // vibration and support tables key on both), real 0 the utilisation.
    static constexpr int FirstKeyColumn = 0;
    static constexpr int SecondKeyColumn = 1;
    static constexpr int UtilisationColumn = 0;

    // Outcome of an offer.
    enum StoreResult { Dropped = -1, Kept = 0, Added = 1, Replaced = 2 };

    TulosVektoriPohja(int capacity, int growthStep) : Qelvektori(capacity, growthStep) {}

    // Empties the table and forgets the refused offers.
    int Clear() override;

    // Number of offers under a new key refused because the table was full,
    // since the last Clear.
    int DroppedCount() const { return droppedCount_; }
    // Highest real 0 (utilisation) among the refused offers; 0 when none.
    double DroppedMaximum() const { return droppedMaximum_; }
    // True when any offer was refused: the table is incomplete.
    bool Overflowed() const { return droppedCount_ > 0; }

protected:
    // Adds the row when the table has room, else counts the refusal.
    int AddOrDrop(const double* reals, const int* ints);

    // Offers a row under its key. keyOrder(i) says how stored row i stands to
    // the offer's key: 0 the same key, < 0 another key (search on), > 0 a key
    // after it in a table kept in key order (search no further). The first row
    // with the same key is overwritten with (reals, setInts) when governs(i)
    // holds and kept otherwise; a new key is added as (reals, ints) or refused.
    // Defined in TulosVektorit.cpp, for the tables declared here.
    template <typename KeyOrder, typename Governs>
    int OfferUnderKey(const double* reals, const int* ints, const int* setInts, KeyOrder keyOrder,
                      Governs governs);

private:
    int droppedCount_ = 0;
    double droppedMaximum_ = 0.0;
};

// Display rank of a check code in the member table (a code not listed ranks
// as itself) and in the per-location table (the same, but code 82 ranks 82).
int CheckDisplayRank(int code);
int LocationCheckDisplayRank(int code);

// Member checks (0 texts, 5 integers, 15 reals): integer 0 check code,
// integer 1 combination group, integer 3 combination number, real 0
// utilisation in percent. Key (integer 0, integer 1), or integer 0 alone when
// merged; on equal utilisation the greater real 2 wins.
class JannitysTulosVektori : public TulosVektoriPohja {
public:
    JannitysTulosVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;
    // Offers one check result (15 reals, 5 integers).
    int StoreIfGreater(const double* reals, const int* ints);

    int mergeFlag = 0;
};

// Checks at holes, cuttings, hinges and user points (0 / 5 / 15): as the
// member table, with the location tag in integer 4 as second key (hole
// index + 1, cutting index + 1001, hinge index + 2001, user point + 3001).
class ReikaJanTulosVektori : public TulosVektoriPohja {
public:
    ReikaJanTulosVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;
    int StoreIfGreater(const double* reals, const int* ints);

    int mergeFlag = 0;
};

// Deflection checks (0 / 5 / 5): key integers 0 and 1; on equal utilisation
// the greater absolute real 1 wins.
class SiirtymaTulosVektori : public TulosVektoriPohja {
public:
    SiirtymaTulosVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;
    int StoreIfGreater(const double* reals, const int* ints);
    // Whether row r belongs to one of the member's spans (1 to spanCount,
    // as RakenneVektori::SpanCount numbers them): the rows the answer, the
    // design tree, the result text and the total all list and count.
    bool OfMemberSpans(int r, int spanCount) const
    {
        const int span = GetInt(r, DeflectionInt::Span);
        return span >= 1 && span <= spanCount;
    }
};

// Vibration checks (0 / 5 / 5): key integers 0 and 1; on equal utilisation
// the first row stays.
class VarahtelyTulosVektori : public TulosVektoriPohja {
public:
    VarahtelyTulosVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;
    int StoreIfGreater(const double* reals, const int* ints);
};

// Support values (0 / 5 / 6): rows (kind, number, 0, 0, 0); the last values
// stored under a key win.
class SupportTulosVektori : public TulosVektoriPohja {
public:
    SupportTulosVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;
    int Store(int kind, int number, const double* reals);
};

// Bearing checks (0 / 5 / 10): rows (key, value, 0, 0, 0); real 0 governs,
// on equal utilisation the first row stays.
class BearingTulosVektori : public TulosVektoriPohja {
public:
    BearingTulosVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;
    int StoreIfGreater(int key, int value, const double* reals);
};
