// The frame-model tables: sort order, lookups, generated numbers, codes.
#include "FEM_KuormaVektori.h"
#include "FEM_tables.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Rows go in as 3, 1, 2, 2 and are read back as 1, 2, 2, 3, so every row index below is a sorted
// position. The x values 20 and 21 tell the two equal numbers apart and show that the later one
// lands behind.
TEST(FemTables, NodesSortByNumberAndNewRowsGoAfterEqualKeys)
{
    FEM_SolmuVektori nodes(20, 20);
    nodes.AddNode(3, 30, 0, 0);
    nodes.AddNode(1, 10, 0, 0);
    nodes.AddNode(2, 20, 0, 0);
    nodes.AddNode(2, 21, 0, 0);
    ASSERT_EQ(nodes.rowCount, 4);
    EXPECT_EQ(nodes.GetInt(0, 0), 1);
    EXPECT_EQ(nodes.GetInt(3, 0), 3);
    EXPECT_EQ(nodes.GetReal(1, 0), 20.0);
    EXPECT_EQ(nodes.GetReal(2, 0), 21.0);
    EXPECT_EQ(nodes.FindRow(2), 1);  // the first row with that number
    EXPECT_EQ(nodes.FindRow(4), -1);
}

TEST(FemTables, GeneratedNumbersStartAboveTheLimitAndArePurged)
{
    FEM_SolmuVektori nodes(20, 20);
    EXPECT_EQ(nodes.CopyNode(1), -1);  // nothing to copy in an empty table
    nodes.AddNode(5, 1, 2, 3);
    // Generated numbers lie above 1000000. Node 5 is below that, so the first copy gets 1000001
    // and the second goes one past the highest number present.
    EXPECT_EQ(nodes.CopyNode(5), 1000001);
    EXPECT_EQ(nodes.CopyNode(5), 1000002);
    EXPECT_EQ(nodes.GetReal(nodes.FindRow(1000002), 2), 3.0);
    // Purging drops both copies and leaves node 5, whose number is below the limit.
    nodes.PurgeGenerated();
    EXPECT_EQ(nodes.rowCount, 1);

    FEM_KytkennatVektori couplings(20, 20);
    EXPECT_EQ(couplings.AddGenerated(1000001, 5, 6111110), 1000001);
    EXPECT_EQ(couplings.AddGenerated(1000002, 5, 6111110), 1000002);
    EXPECT_TRUE(couplings.IsSlave(1000002));
    EXPECT_FALSE(couplings.IsSlave(5));
    couplings.PurgeGenerated();
    EXPECT_EQ(couplings.rowCount, 0);

    // A number at the top of the integer range leaves no next number.
    couplings.AddCoupling(INT_MAX, 1, 2, 6111111);
    // The purge above emptied the table, so the INT_MAX row alone causes the -1: adding one to it
    // would overflow.
    EXPECT_EQ(couplings.AddGenerated(3, 2, 6111111), -1);
    EXPECT_EQ(fem::NextGeneratedNumber(12), 1000001);
    EXPECT_EQ(fem::NextGeneratedNumber(1000007), 1000008);
}

TEST(FemTables, MemberEndsAreMovedToGeneratedNodesAndBack)
{
    FEM_SauvaVektori members(20, 20);
    // After the leading 6, a code has one digit per degree of freedom. The start, 6111111, is
    // fully connected; the end, 6111110, releases the sixth.
    members.AddMember(1, 10, 11, 1, 1, 6111111, 6111110);
    int code = 0;
    EXPECT_EQ(members.EndReleaseCode(0, 0, code), 0);  // rigid start
    EXPECT_EQ(members.EndReleaseCode(0, 1, code), 1);
    EXPECT_EQ(code, 6111110);
    EXPECT_EQ(members.EndReleaseCode(1, 0, code), 0);   // row out of range
    EXPECT_EQ(members.EndReleaseCode(0, 2, code), 0);   // end out of range

    // Moving an end keeps the original node in a spare column, 8 for this end. Restoring moves it
    // back for an end numbered above the given limit and zeroes the spare column.
    members.SetEndNode(0, 1, 1000001);
    EXPECT_EQ(members.GetInt(0, 2), 1000001);
    EXPECT_EQ(members.GetInt(0, 8), 11);
    members.RestoreEndNodes(1000000);
    EXPECT_EQ(members.GetInt(0, 2), 11);
    EXPECT_EQ(members.GetInt(0, 8), 0);
}

TEST(FemTables, NodeFixityFromTheFirstSupportOfTheNode)
{
    FEM_TuetVektori supports(20, 20);
    const double springs[6] = {0, 500.0, 0, 0, 0, 0};
    supports.AddSupport(2, 7, 6111111, springs);
    // This second support of node 7 fixes nothing, so the 1 digits read below can only come from
    // the first row.
    supports.AddSupport(3, 7, 6000000);
    DigitCode d{};
    supports.NodeFixity(7, d, 0);
    EXPECT_EQ(d[1], 1);
    EXPECT_EQ(d[2], 1);
    EXPECT_EQ(d[6], 1);
    supports.NodeFixity(7, d, 1);
    EXPECT_EQ(d[2], 0);  // elastic in uy: reported free with the spring flag
    EXPECT_EQ(d[1], 1);
    // d still holds digits from the previous call, so the zeros show that a node without support
    // overwrites them.
    supports.NodeFixity(8, d, 0);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(d[static_cast<std::size_t>(i)], 0);
}

// Rows sort by number first, then type (1 material, 2 section): (1,1), (1,2), (2,1). FindRow takes
// its arguments in that same order.
TEST(FemTables, MaterialsAndSectionsShareOneSortedTable)
{
    FEM_MateriaaliVektori m(20, 20);
    m.AddSection(1, 1, 2, 3, 4);
    m.AddMaterial(2, 10000, 500);
    m.AddMaterial(1, 11000, 690);
    EXPECT_EQ(m.GetInt(0, 0), 1);
    EXPECT_EQ(m.GetInt(0, 1), 1);
    EXPECT_EQ(m.GetInt(2, 0), 2);
    EXPECT_EQ(m.FindRow(1, 2), 1);
    EXPECT_EQ(m.FindRow(2, 1), 2);
    EXPECT_EQ(m.FindRow(2, 2), -1);
    EXPECT_EQ(m.CountType(1), 2);
    m.DeleteType(1);
    EXPECT_EQ(m.rowCount, 1);
    EXPECT_EQ(m.CountType(2), 1);
}

TEST(FemTables, CouplingRowsAnswerForTheirMaster)
{
    FEM_KytkennatVektori c(20, 20);
    // The arguments run number, slave, master, code. Node 4 is therefore found only by asking for
    // master 3, and asking for 4 gives -1.
    c.AddCoupling(1, 4, 3, 6001000);
    DigitCode d{};
    EXPECT_EQ(c.SlaveOfRow(3, 0, &d), 4);
    EXPECT_EQ(d[3], 1);
    EXPECT_EQ(d[2], 0);
    EXPECT_EQ(c.SlaveOfRow(4, 0, &d), -1);
    EXPECT_EQ(c.SlaveOfRow(3, 1, nullptr), -1);
}

TEST(FemTables, LoadsSortByCaseThenTypeAndListTheirCases)
{
    FEM_KuormaVektori loads(20, 20);
    loads.AddLoad(1, 2, 1, 1, 1, 2, -1.0);
    loads.AddLoad(2, 1, 2, 3, 1, 2, -1.0);
    loads.AddLoad(3, 1, 1, 1, 1, 2, -1.0);
    EXPECT_EQ(loads.GetInt(0, 1), 1);
    EXPECT_EQ(loads.GetInt(0, 3), 1);
    EXPECT_EQ(loads.GetInt(1, 3), 3);
    EXPECT_EQ(loads.GetInt(2, 1), 2);
    EXPECT_EQ(loads.CountLoadCases(1), 2);
    // Case 1 occurs in two loads but is listed once, and the list is ascending.
    ASSERT_EQ(loads.loadCases.count, 2);
    EXPECT_EQ(loads.loadCases.values[0], 1.0);
    EXPECT_EQ(loads.loadCases.values[1], 2.0);
    loads.Clear();
    EXPECT_EQ(loads.loadCases.count, 0);
}

TEST(FemTables, NodeLoadsSumOnlyPointLoadsWithAValidDirection)
{
    FEM_KuormaVektori loads(20, 20);
    loads.AddLoad(1, 1, 1, 1, 5, 2, -100.0);
    loads.AddLoad(2, 1, 1, 1, 5, 2, -50.0);
    loads.AddLoad(3, 1, 1, 1, 5, 6, 7.0);
    loads.AddLoad(4, 1, 1, 2, 5, 1, 9.0);  // type 2: not a node point load
    loads.AddLoad(5, 1, 1, 1, 5, 0, 9.0);  // direction 0
    loads.AddLoad(6, 1, 1, 1, 5, 7, 9.0);  // direction 7
    loads.AddLoad(7, 2, 1, 1, 5, 1, 9.0);  // other case
    loads.AddLoad(8, 1, 1, 1, 6, 1, 9.0);  // other node
    // f is left unset on purpose: the zeros expected below must be written by NodeLoads.
    // Directions 1 to 6 map to f[0] to f[5], so 0 and 7 would fall outside the array.
    double f[6];
    loads.NodeLoads(5, 1, f);
    // The loads of the wrong type, case or node all point in direction 1, so accepting any of them
    // would show up here as 9 or more.
    EXPECT_EQ(f[0], 0.0);
    EXPECT_EQ(f[1], -150.0);
    EXPECT_EQ(f[5], 7.0);
    EXPECT_EQ(f[2] + f[3] + f[4], 0.0);
}

} // namespace
