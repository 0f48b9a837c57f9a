// The typed row tables of the frame solver's input model: nodes, members,
// supports, materials and sections, and node couplings (the load table has
// its own file). Every table keeps its rows sorted by its integer key, a new
// row going after the rows with an equal key, so lookups by number bisect.
// Keys must not be changed in place (SetRow on a key column): delete and add
// the row instead.
//
// Seven-digit codes 6abcdef carry one digit per degree of freedom (ux, uy,
// uz, rx, ry, rz); valid codes lie from 6000000 to 6111111. Nodes and
// couplings that the solver generates for member-end releases are numbered
// above GenerationLimit; numbers of a model text stay at or below it.
#pragma once

#include "TextParsing.h"
#include "Qelvektori.h"

namespace fem {

constexpr int GenerationLimit = 1000000;
constexpr int MinCode = 6000000;
constexpr int MaxCode = 6111111;
constexpr int RigidCode = 6111111;

// The next generated number after the given largest number (the last row of
// a sorted table, or -1 for an empty one): one above it, at least
// GenerationLimit + 1. -1 when it would not fit an int.
int NextGeneratedNumber(long long largest);

// Whether two tables hold the same rows in the same order: the same counts
// and every integer and real equal to the last bit (text cells are not
// compared).
bool SameNumberCells(const Qelvektori& a, const Qelvektori& b);

} // namespace fem

// Nodes: integer 0 number; reals 0..2 x, y, z (mm, global Y vertical).
class FEM_SolmuVektori : public Qelvektori {
public:
    FEM_SolmuVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;

    int AddNode(int number, double x, double y, double z);
    // First row with that number, or -1.
    int FindRow(int number) const;
    // Appends a node at the same place under the next generated number and
    // returns that number; -1 when the node is missing.
    int CopyNode(int number);
    // Deletes every row numbered above the generation limit.
    void PurgeGenerated();

    int generationLimit = fem::GenerationLimit;
};

// Members: integers 0 number, 1 start node, 2 end node, 3 material number,
// 4 section number, 5 start-end code, 6 end-end code, 7 saved start node,
// 8 saved end node; real 0 roll angle (degrees).
struct FemMemberInt {
    static constexpr int Number = 0;
    static constexpr int StartNode = 1;
    static constexpr int EndNode = 2;
    static constexpr int Material = 3;
    static constexpr int Section = 4;
};
class FEM_SauvaVektori : public Qelvektori {
public:
    FEM_SauvaVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;

    int AddMember(int number, int startNode, int endNode, int material, int section,
                  int startCode = fem::RigidCode, int endCode = fem::RigidCode, double roll = 0.0);
    int FindRow(int number) const;
    // 0 when the row or end (0 start, 1 end) is out of range or the end is
    // rigid (6111111); otherwise writes the end's code and returns 1.
    int EndReleaseCode(int row, int end, int& code) const;
    // Moves the end's node into its saved column and points the end to node.
    void SetEndNode(int row, int end, int node);
    // Every end pointing above the limit takes its saved node back; the
    // saved columns of such rows become 0.
    void RestoreEndNodes(int limit);
};

// Supports: integers 0 number, 1 node, 2 fixity code; reals 0..5 spring
// stiffness of ux..rz (0 or below: rigid).
class FEM_TuetVektori : public Qelvektori {
public:
    FEM_TuetVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;

    int AddSupport(int number, int node, int code, const double* springs = nullptr);
    int FindRow(int number) const;
    // Digits 1..6 of the first support of the node (all 0 without one); with
    // springsFree, a degree of freedom with a spring above 0 reads as free.
    void NodeFixity(int node, DigitCode& digits, int springsFree) const;
    // First support row of the node, or -1.
    int FirstRowOfNode(int node) const;
};

// Materials (type 1: real 0 E, real 1 G) and sections (type 2: reals 0 I of
// the x-y plane, 1 I of the x-z plane, 2 torsion constant, 3 area, 4 extra
// roll angle, 5 and 6 shear areas of the two planes) in one table, sorted by
// type and number. Reals 7..9 (sections) and 2..9 (materials) are carried.
class FEM_MateriaaliVektori : public Qelvektori {
public:
    FEM_MateriaaliVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;

    int AddMaterial(int number, double e, double g);
    int AddSection(int number, double i1, double i2, double j, double a, double roll = 0.0,
                   double as1 = 0.0, double as2 = 0.0);
    int FindRow(int type, int number) const;
    void DeleteType(int type);
    int CountType(int type) const;
};

// Node couplings: integers 0 number, 1 slave node, 2 master node, 3 code
// (digit 1: the slave uses the master's equation in that degree of freedom).
class FEM_KytkennatVektori : public Qelvektori {
public:
    FEM_KytkennatVektori(int capacity, int growthStep);
    int InsertPosition(const Qelalkio& row) const override;

    int AddCoupling(int number, int slave, int master, int code);
    int FindRow(int number) const;
    // Appends a coupling under the next generated number and returns that
    // number (-1 when no number is left).
    int AddGenerated(int slave, int master, int code);
    void PurgeGenerated();
    bool IsSlave(int node) const;
    // The row's slave when its master is the given node, else -1; with
    // digits given and a matching master the row's code is decoded into it.
    int SlaveOfRow(int master, int row, DigitCode* digits) const;

    int generationLimit = fem::GenerationLimit;
};
