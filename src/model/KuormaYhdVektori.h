// Load combinations of one load set.
//
// Each combination is one header row followed by one factor row per load
// case that takes part in it, with the case's partial factor. Combinations
// are numbered 0, 1, 2, ... by their index and named "LC1", "LC2", ... The
// project load set keeps a second real on each factor row: which of the load
// case's three combination factors (psi) applies. The working load set,
// rebuilt before every analysis, has only the partial factor.
//
// Header row:  text 0 name, int 0 index, int 1 design type (never 0),
//              int 2 group, real 0 the combination's own allowed
//              displacement, negated (0.0 none).
// Factor row:  text 0 name, int 0 index, int 1 0, int 2 load-case index,
//              real 0 partial factor, real 1 psi selector 1..3 (two-real
//              tables only).
#pragma once

#include "DataReads.h"
#include "Qelvektori.h"
#include "RowCheck.h"

#include <string>
#include <vector>

// Columns of header and factor rows.
struct CombinationText {
    static constexpr int Name = 0;  // "LC<index + 1>"
};
struct CombinationInt {
    static constexpr int Index = 0;
    static constexpr int DesignType = 1;  // header: CombinationDesignType; factor row: 0
    // Header: group number (working load set: the project combination it
    // came from). Factor row: load-case index.
    static constexpr int Group = 2;
    static constexpr int LoadCase = 2;
};
struct CombinationReal {
    static constexpr int OwnDisplacement = 0;  // header: minus its own allowed displacement [mm]; 0 none
    static constexpr int Factor = 0;       // factor row: partial factor
    static constexpr int PsiSelector = 1;  // factor row, project load set: 1..3
};

// Design types of a combination header; fire design adds 10.
enum CombinationDesignType {
    DesignUltimate = 1,
    DesignServiceability = 2,
    DesignOther = 3,
    DesignFireUltimate = 11,
    DesignFireServiceability = 12,
    DesignFireOther = 13,
};

// Type selectors of FindNthOfType beyond the plain design types.
constexpr int CombinationTypeUltimateOrServiceability = 101;
constexpr int CombinationTypeAny = 102;

class KuormaYhdVektori : public Qelvektori {
public:
    // realCount is 2 for the project load set (factor and psi selector),
    // 1 for the working load set.
    KuormaYhdVektori(int capacity, int growthStep, int realCount);

    // Headers go after the rows of lower and equal combination indexes;
    // factor rows after the factor rows of their combination with lower or
    // equal load-case indexes, before the next combination's header.
    int InsertPosition(const Qelalkio& row) const override;

    // Deletes every row; the current row becomes -1.
    int Clear() override;

    // Adds a header row for combination index (named "LC<index+1>").
    // Returns its row, or -1 when the design type is 0 (that would make it
    // a factor row) or the index is negative.
    int AddCombination(int index, int designType, int group);
    // Adds a factor row of load case loadCase to combination index. The
    // selector is stored only in a two-real table. Returns its row, or -1
    // for a negative index or load case.
    int AddFactor(int index, int loadCase, double factor, int psiSelector = 0);

    // Deletes combination a (-1 = all): its factor rows, and with
    // factorsOnly 0 also its header, after which every combination is
    // renumbered 0, 1, ... and renamed.
    void DeleteCombination(int a, int factorsOnly);
    // Deletes the combinations of the given indexes with their factor rows
    // in one pass, then renumbers and renames once: for a table numbered
    // 0, 1, ... in row order, the same table as deleting them one by one.
    void DeleteCombinations(const std::vector<int>& indexes);
    // Renumbers the combinations in row order, leaving index k free for a
    // new combination (k = -1: no gap).
    void RenumberLeavingGap(int k);
    // Factor rows of combination a (-1 = all combinations).
    int CountFactors(int a) const;
    // First header row of combination a (-1 = any); -1 when there is none.
    int HeaderRow(int a) const;
    // Deletes the factor rows of load case a and lowers the load-case index
    // of the factor rows of higher cases by one.
    void RemoveLoadCase(int a);
    // The same for every load case a with doomed[a], in one pass.
    void RemoveLoadCases(const std::vector<bool>& doomed);
    // Partial factor of load case b in combination a; 0.0 when none.
    double GetFactor(int a, int b) const;
    // Group number of combination a; 0 when it has no header.
    int GetGroup(int a) const;
    // Psi selector (1..3) of load case b in combination a, rounded down;
    // 0 when there is no such factor row or the table has one real.
    int GetPsiSelector(int a, int b) const;
    // Combinations whose |design type| is t (-1 = all combinations).
    int CountCombinations(int t) const;
    // Ordinal (0-based, in row order) of the n-th header (0-based) whose
    // |design type| is t, or that is ultimate or serviceability (t = 101),
    // or any (t = 102). -1 when fewer headers match.
    int FindNthOfType(int t, int n) const;
    // True when some combination 0 .. count-1 has no factor row.
    bool HasEmptyCombination() const;
    // Deletes every combination without a factor row (and renumbers).
    void DeleteEmptyCombinations();
    // 1 + the number of combinations directly before n that share its
    // group; 1 when n has no header.
    int OrdinalInGroup(int n) const;

    bool IsHeader(int row) const { return GetInt(row, CombinationInt::DesignType) != 0; }

    // The check of a row of the project load set (RowCheck.h): its design
    // type is one of CombinationDesignType (0 a factor row), and a factor
    // row has a psi selector of 0 to 3 and names a load case of the project
    // (0 to loadCaseCount - 1); one that names another would leave its load
    // out of the combination without a word.
    static RowCheck CheckRow(const Qelalkio& row, int loadCaseCount);

    int currentRow = -1;
    // The rows of the default combinations of a data file, kept parsed for
    // the next time they are taken from the same unchanged file.
    datareads::FileRows defaultRows;

private:
    void SetIndexAndName(int row, int index, const std::string& name);
};
