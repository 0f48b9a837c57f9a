// One complete frame model with its solution: a linear static analysis of a
// three-dimensional frame of straight prismatic members (six degrees of
// freedom per node, units N and mm), with rigid or elastic supports, node
// couplings, member-end releases, node and member loads in any number of
// load cases, all solved against one band factorisation.
//
// Usual use: LoadText (the frame-model text), optionally ModelCheck, Solve,
// then any number of queries. Queries answer only while the model is solved
// (Status() == 1); otherwise they give zeros.
//
// Status and messages: ModelCheck writes its findings into the message text
// (groups 100 nodes, 200 members, 300 supports, 400 loads, 500 materials,
// 600 sections, 700 couplings) and returns the code of the last one (the
// findings of the node numbering, -211 a member end released at a slave
// node, -705 a node coupled to itself, -706 a coupling whose master is a
// slave, name the row's numbers); Solve adds a line for every failure to
// group 1001, so an empty group 1001 after Solve means solved. The English
// of every message is in FEM_messages.h. Status codes of Solve:
//   1   solved
//   -101 .. -799: the model check's code (nothing was assembled)
//   -1  a pivot too small: a mechanism, a missing support or bad stiffness;
//       or displacements that do not balance their loads (a mechanism that
//       the pivots did not show, FEM_ratkaisija::ResidualWorkRatio)
//   -2  no system of equations could be built (no element or no load case)
//   -3  the system is too large for memory
//   -4  a member or node was left without equations (the numbering could
//       not reach it); never reported as solved
//   -31 a diagonal too small in back substitution
//   -32 a displacement came out not finite
#pragma once

#include "CSVTiedosto.h"
#include "FEM_KuormaVektori.h"
#include "FEM_bandwork.h"
#include "FEM_ratkaisija.h"
#include "FEM_tables.h"
#include "GroupBuffer.h"
#include "Qelvektori.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class FEM_kaikki {
public:
    FEM_kaikki();
    // The large buffers of the solution are kept for the next model.
    ~FEM_kaikki();
    FEM_kaikki(const FEM_kaikki&) = delete;
    FEM_kaikki& operator=(const FEM_kaikki&) = delete;

    // Empties both texts, all tables and the solution; status 0.
    void Reset();

    // Loads the input text from the file (a name longer than one character)
    // or else from the lines (when given), then reads the tables from it
    // (ReadModelText). Returns 0, or -1 when the file cannot be read or the
    // text is larger than GroupBuffer::MaxBytes (the input text is then
    // empty). The model is no longer solved afterwards.
    int LoadText(const std::string& fileName, const std::vector<std::string>* lines,
                 int clearFlag);
    // Fills the tables from the input text, group by group (101 nodes, 201
    // members, 301 supports, 401 loads, 501 materials, 601 sections, 701
    // couplings). With clearFlag 1 the text defines the whole model; with 0
    // a present group replaces its table and a missing one keeps it. A row
    // that does not parse is skipped and reported by the model check.
    void ReadModelText(int clearFlag);

    // Validates the tables; returns 0 or the code of the last finding.
    int ModelCheck();
    // Checks, expands releases, numbers, assembles and solves every load
    // case; returns and keeps the status (1 = solved). The band and the load
    // vectors of an earlier solution are reused when they are large enough.
    int Solve();
    // The same for tables that ModelCheck has just passed unchanged (or a
    // copy of such tables, CopyModel): the check is not run again. The
    // message text is emptied first.
    int SolveChecked();
    // SolveChecked for a model whose tables are a copy (CopyModel) of those
    // that `solved` has just solved, with solver settings of its own (shear
    // deformation, say): while the tables are equal to the bit to the
    // solved ones, the load vectors and the member-load index are taken
    // from it rather than worked out again, as they do not depend on the
    // stiffness. Otherwise (or with null, or a model that is not solved)
    // the same as SolveChecked.
    int SolveCheckedLike(const FEM_kaikki* solved);
    // Copies the input of `solved` as its tables are now (CopyModel) and
    // solves it as SolveCheckedLike does. A solved model's tables hold
    // their end releases worked out and their equations numbered: the copy
    // takes both as they are instead of working them out again.
    int SolveCopyOf(const FEM_kaikki& solved);

    // Makes this model a copy of the source's input: its input text, the
    // six tables, the load-case list and the rows that did not parse, as if
    // the same text had been loaded. The solver settings (shear
    // deformation) and the message text stay; the model is not solved.
    void CopyModel(const FEM_kaikki& source);
    // Drops the solution and its messages, keeping the tables and the
    // memory of the solution for the next one: the model reads as not
    // solved, with nothing to say.
    void Unsolve();

    double MemberLength(int member) const;
    // Twelve local end displacements (start ux..rz, end ux..rz); fills the
    // curve table (r, u, v, w) when given. Zeros when not solved or unknown.
    void MemberEndDisplacements(int member, int loadCase, double* d12, Qelvektori* curve) const;
    // Twelve local end forces: the forces and moments the nodes exert on
    // the member's ends. Fills the diagram table (r, N, Vy, Vz, T, My, Mz)
    // when given: N, Vy, Vz, T and My are the sums of the forces and
    // moments acting between the start and the section, Mz the negative sum
    // of their moments about local z.
    void MemberEndForces(int member, int loadCase, double* f12, Qelvektori* diagram) const;
    // The curve (r, u, v, w) and the diagram (r, N, Vy, Vz, T, My, Mz) at the
    // member's start (row 0) and end (row 1) for one load case, as the two
    // functions above fill a table of the rows r = 0 and r = 1. Kept per
    // solution: a design run that adds the load cases up for every
    // combination asks for the same member and case many times.
    void MemberEndCurve(int member, int loadCase, double (&ends)[2][4]) const;
    void MemberEndDiagram(int member, int loadCase, double (&ends)[2][7]) const;
    // The end curves of the member in this model and in other, a model of
    // the same members and loads solved with another stiffness (with shear
    // deformation, say): each as MemberEndCurve of its own model gives it.
    // Where the member's data and loads are the same in both, their load
    // terms are worked out once for both.
    void MemberEndCurves(const FEM_kaikki& other, int member, int loadCase, double (&ends)[2][4],
                         double (&otherEnds)[2][4]) const;
    // Reactions of a support in global directions (force or moment the
    // support exerts on the structure).
    void SupportReactions(int support, int loadCase, double* r6) const;

    int LoadCaseIndex(int loadCase) const;
    int ElementRow(int member) const;
    int NodeEquationRow(int node) const;
    // Coordinates of the member's nodes of an element row; nothing is written
    // for a row out of range; the length only when asked.
    void ElementEndPoints(int elementRow, double* p1, double* p2, double* length) const;
    static double PointDistance(const double* p1, const double* p2);

    int Status() const { return status_; }
    int EquationCount() const { return n_; }
    int Bandwidth() const { return w_; }
    int LoadCaseCount() const { return caseCount_; }
    double RigidStiffness() const { return rigidStiffness_; }
    // Global displacements of one load case (index into the load-case
    // list), n values; null when not solved or out of range.
    const double* Displacements(int caseIndex) const;

    FEM_ratkaisija solver;
    // The model text as loaded, read in place.
    GroupBuffer inputText;
    CSVTiedosto messageText;
    FEM_SolmuVektori nodes;
    FEM_SauvaVektori members;
    FEM_TuetVektori supports;
    FEM_KuormaVektori loads;
    FEM_MateriaaliVektori materials;
    FEM_KytkennatVektori couplings;
    // node; six equation numbers (1-based); node-table row
    Qelvektori nodeEquations;
    // member; 6 + 6 equation numbers; member row; start and end node rows;
    // material row; section row
    Qelvektori elementEquations;

    // Largest band plus load vectors (in doubles) that Solve allocates.
    static constexpr long long MaxSystemSize = 150000000;

private:
    // Member stiffness data of an element row: E, G, section reals 0..6, roll.
    struct ElementData {
        double p1[3], p2[3], length;
        double e, g, i1, i2, j, a, as1, as2, roll;
    };

    // What the result queries need of an element row, worked out once with
    // the stiffness of the solution: the member's length, E, A, I1 and I2,
    // the ten distinct magnitudes of its local stiffness (every entry that
    // FEM_ratkaisija::BeamPattern names is one of them or its negative, see
    // StiffnessEntries), whether those give every entry to the bit
    // (otherwise the stiffness is worked out at each query) and whether its
    // axes are the global ones.
    struct ElementTerms {
        double length, e, a, i1, i2;
        double stiffness[10];
        bool stiffnessKept;
        bool globalAxes;
    };
    // The kept terms of an element row, or null when the solution kept none
    // for it (or the shear setting changed since).
    const ElementTerms* KeptTerms(int elementRow) const;
    static void KeepTerms(const ElementData& data, const double* k78, ElementTerms& terms);

    // numbered: the end releases are worked out and the equations numbered
    // already (SolveCopyOf).
    int SolveSteps(bool check, const FEM_kaikki* like = nullptr, bool numbered = false);
    // SolveSteps into status_, with a failure to get memory for the system
    // as status -3 (and its message).
    int SolveGuarded(bool check, const FEM_kaikki* like, bool numbered);
    void ExpandEndReleases();
    void UndoExpansion();
    void NumberEquations();
    void BuildElementEquationTable();
    // Every member and every node has its equations; otherwise a message
    // in group 1001 (status -4).
    bool EverythingNumbered();
    int AssembleStiffness();
    // Also indexes the member loads by load case and element.
    int AssembleLoadVectors();
    // The load vectors (as assembled) and the member-load index of a solved
    // model of the same tables, numbered the same; false, taking nothing,
    // when the tables or the numbering differ.
    bool TakeLoadVectors(const FEM_kaikki& solved);
    // While SolveCopyOf solves: the model it copied and the changes of this
    // model's tables right after the copy (they are the copied ones while
    // those still stand).
    const FEM_kaikki* copying_ = nullptr;
    std::array<std::uint64_t, 6> copiedChanges_{};
    // Frees the solution; with release the memory goes too, otherwise the
    // buffers stay for the next solution.
    void FreeSolution(bool release = false);
    bool ElementDataOf(int elementRow, ElementData& data) const;
    // The element's length, E, A and I as the solution kept them, else as
    // ElementDataOf reads them from the tables (false when it cannot).
    bool SolvedElementData(int elementRow, ElementData& data) const;
    void LocalStiffness(const ElementData& data, double* k78) const;
    // Axes of an element row as the solution computed them.
    void AxesOf(int elementRow, const ElementData& data, double* axes) const;
    // MemberEndDisplacements and MemberEndForces with the rows of the curve
    // or the diagram in a plain array (none when null).
    // known, when given, holds the member's element row and the case's
    // index, already looked up.
    void EndDisplacements(int member, int loadCase, double* d12, const ResultRows* curve,
                          const int* known = nullptr) const;
    void EndForces(int member, int loadCase, double* f12, const ResultRows* diagram,
                   const int* known = nullptr) const;
    // The slot of the kept end values of (member, load case), sized for the
    // solution on first use; -1 when they are not kept. Sets known to the
    // element row and the load-case index when the model is solved.
    int EndSlot(int member, int loadCase, int (&known)[2]) const;
    // Whether this model and other were solved from equal tables (nodes,
    // members, sections, loads) to equal element tables, axes and member-load
    // indexes; compared once per solution of the other (a new solution of
    // this one forgets the answer).
    bool SameSolvedInput(const FEM_kaikki& other) const;
    // Local end displacements of an element row in a load case (index);
    // globalAxes when the axes are the global ones (no turn needed).
    void LocalEndDisplacements(int elementRow, int caseIndex, const double* axes,
                               double* d12, bool globalAxes = false) const;
    // The load rows of the member loads of an element row in a load case
    // (index), in table order; false when the index cannot answer (the load
    // table changed after the solution) and the rows must be searched.
    bool IndexedMemberLoads(int elementRow, int caseIndex, const int*& rows, int& count) const;
    // The equivalent nodal loads of the indexed rows that IndexedMemberLoads
    // gave, as kept with the solution; false when the solution kept none or
    // a row's cells changed since.
    bool KeptEquivalentLoads(const int* rows, int count, double* q12) const;
    // The cells of a load row that its equivalent loads depend on.
    void LoadCellsOf(int row, double* cells) const;
    // Whether the cells of the indexed rows are still those the solution
    // kept for them.
    bool KeptLoadCellsHold(const int* rows, int count) const;
    // The indexed rows as the solution resolved them, while resolved for a
    // member of this length; null otherwise. Only for rows whose cells are
    // known to hold (KeptLoadCellsHold, KeptEquivalentLoads).
    const FEM_KuormaVektori::MemberLoad* KeptResolvedLoads(const int* rows, int count, double length) const;
    // Adds the curve terms of the indexed rows of an element with that data
    // (as the solution resolved them while their cells hold).
    void AddIndexedLoadDisplacements(const int* rows, int count, const double* axes, const ElementData& data,
                                     const ResultRows& curve) const;
    // Fills byNumber from the index when its numbers are dense enough
    // (otherwise empties it).
    static void DenseIndex(const std::unordered_map<int, int>& index, std::vector<int>& byNumber);
    // First support row of the node, or -1.
    int FirstSupportRow(int node) const;
    bool Solved() const { return status_ == 1; }
    void Message(int group, const std::string& text);

    keptmemory::Vector<double> band_;
    // The entries of the band before its factorisation, for the check of
    // the solution (kept for their memory).
    fem::BandEntries stiffnessEntries_;
    // Load vectors, then displacements: caseCount_ vectors of n_ values
    // one after another.
    keptmemory::Vector<double> loadVectors_;
    // The load vectors as assembled, kept with the solution: the check of
    // the solution weighs it against them.
    keptmemory::Vector<double> caseLoads_;
    // Per element row: the member axes (nine values) of the solution.
    keptmemory::Vector<double> elementAxes_;
    // Per element row: the terms of the solution, worked out with the shear
    // setting termsShear_.
    keptmemory::Vector<ElementTerms> elementTerms_;
    int termsShear_ = 0;
    // Member loads by load case and element: the loads of case index c
    // lie in [memberLoadCaseStart_[c], memberLoadCaseStart_[c + 1]) of the
    // two parallel lists, sorted by element row and, within one element,
    // in table order; built for a load table of loadRowsIndexed_ rows.
    keptmemory::Vector<int> memberLoadCaseStart_;
    keptmemory::Vector<int> memberLoadElements_;
    keptmemory::Vector<int> memberLoadRows_;
    // Parallel to those: at the first load of each element in a case, the
    // twelve local equivalent nodal loads of all its loads there, as
    // FEM_KuormaVektori::RowsEquivalentLoads gives them (worked out with
    // the load vectors); and at every load the cells they were worked out
    // from (kind, type, direction, the four values), LoadCells each.
    static constexpr std::size_t LoadCells = 7;
    keptmemory::Vector<double> memberLoadTerms_;
    keptmemory::Vector<double> memberLoadCells_;
    // And at every load: the load as its row was resolved for those terms,
    // with the member length it was resolved for (the axes are the
    // solution's, elementAxes_).
    keptmemory::Vector<FEM_KuormaVektori::MemberLoad> memberLoadResolved_;
    keptmemory::Vector<double> memberLoadLengths_;
    int loadRowsIndexed_ = -1;
    // End curves and diagrams already worked out for this solution, by
    // (member, load case); emptied with the solution.
    struct EndCurve {
        double v[2][4];
    };
    struct EndDiagram {
        double v[2][7];
    };
    // Slot er * caseCount_ + ci of element row er and load-case index ci;
    // a slot holds values once its flag is set.
    mutable std::vector<EndCurve> endCurves_;
    mutable std::vector<EndDiagram> endDiagrams_;
    mutable std::uint64_t endKeptLoadChanges_ = 0;  // the load table's changes when they were kept
    mutable std::vector<unsigned char> endCurveKept_;
    mutable std::vector<unsigned char> endDiagramKept_;
    // The twelve equation numbers of every element row, read from the
    // element table when the slots are sized.
    mutable std::vector<int> endEquations_;
    // Per slot: the first position and the count of its loads in the
    // member-load index, as IndexedMemberLoads finds them; worked out when
    // the slots are sized (empty when the index does not cover the cases).
    mutable std::vector<std::pair<int, int>> endLoads_;
    // The number of the solution (each solve starts a new one; no two
    // solutions of any models share one).
    unsigned long long solution_ = 0;
    // The model whose input was last compared with this one's, its
    // solution then, and the answer.
    // The model whose solution this one was solved as a copy of
    // (SolveCopyOf), taking its numbering and load vectors, and that
    // solution's number; null otherwise.
    const FEM_kaikki* twinOf_ = nullptr;
    unsigned long long twinOfSolution_ = 0;
    bool loadsTaken_ = false;  // the last solution took its load vectors
    mutable std::array<std::uint64_t, 6> loadsComparedMine_{}, loadsComparedTheirs_{};  // the tables as compared
    mutable const FEM_kaikki* loadsComparedWith_ = nullptr;
    mutable unsigned long long loadsComparedSolution_ = 0;
    mutable bool loadsEqual_ = false;
    std::unordered_map<int, int> caseIndex_;     // load-case number -> index
    // The same two lookups as lists by number (-1: none), when the numbers
    // are not much sparser than the entries (as the model texts number
    // them); empty otherwise.
    std::vector<int> caseIndexByNumber_;
    std::vector<int> elementRowByMember_;
    std::unordered_map<int, int> firstSupport_;  // node -> first support row
    double rigidStiffness_ = 1e10;
    int n_ = 0;
    int w_ = 0;
    int caseCount_ = 0;
    int status_ = 0;
    // True while the tables hold the generated nodes and couplings of an
    // expansion (numbers above the generation limit that the model made).
    bool expanded_ = false;
    // The changes of the input tables (Qelvektori::Changes) as the solution
    // found them, and whether they still stand: the solution's numbering and
    // load vectors are those of the tables only while they do.
    using InputChanges = std::array<std::uint64_t, 6>;
    InputChanges CurrentInputChanges() const;
    bool InputAsSolved() const;
    InputChanges solvedInputChanges_{};
    // Rows of the input text that did not parse, per table group.
    std::vector<std::pair<int, int>> unreadRows_;  // (group, row number)
    std::unordered_map<int, int> nodeEquationIndex_;  // node -> node-equation row
    std::unordered_map<int, int> elementIndex_;       // member -> element row
};
