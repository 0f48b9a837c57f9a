// Check records: the governing record per key and the location copies.
#include "CheckRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// One call's input. The four trailing indexes are 0-based and default to -1, meaning the check
// point is at no such place, so a case lists them only as far as the one it needs: {..., -1, 0} is
// notch 0 without a hole.
struct Offer {
    int code;
    int group;
    double utilisation;
    double action;
    double x;
    int hole = -1, notch = -1, hinge = -1, userPoint = -1;
};

// Leaves the location column unset, because StoreCheckResult writes the tag there itself.
CheckRecord Record(const Offer& o)
{
    CheckRecord r;
    r.ints[CheckInt::Code] = o.code;
    r.ints[CheckInt::Group] = o.group;
    r.reals[CheckReal::Utilisation] = o.utilisation;
    r.reals[CheckReal::X] = o.x;
    r.reals[CheckReal::StressAction] = o.action;
    return r;
}

struct Row {
    int code;
    int key;  // group (member table) or location tag
    double utilisation;
    double x;
};

// Reads either table through the base type. keyColumn selects what tells its rows apart: the group
// in the member table, the tag in the location table.
std::vector<Row> Rows(const Qelvektori& t, int keyColumn)
{
    std::vector<Row> rows;
    for (int i = 0; i < t.rowCount; ++i)
        rows.push_back({t.GetInt(i, CheckInt::Code), t.GetInt(i, keyColumn), t.GetReal(i, CheckReal::Utilisation),
                        t.GetReal(i, CheckReal::X)});
    return rows;
}

} // namespace

// Each case offers its records in order to fresh tables and names the rows
// both tables must end with (in table order).
TEST(CheckRecords, KeepTheLargerUtilisationThenTheLargerActionAndTagLocations)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Offer> offers;
        bool withLocationTable;
        std::vector<Row> member;
        std::vector<Row> location;
    };
    // Expected tags are the index plus 1 on a base of 0 for holes, 1000 for notches, 2000 for
    // hinges and 3000 for user points: hole 1 gives 2, hinge 0 gives 2001. In the NaN case 50 is
    // stored first, the NaN then enters as 999 and replaces it, and the later 80 is smaller than
    // 999, so x stays 200.
    const std::vector<Case> cases = {
        {"larger utilisation wins", {{3, 1, 40.0, 5.0, 100.0}, {3, 1, 60.0, 4.0, 200.0}, {3, 1, 50.0, 9.0, 300.0}},
         true, {{3, 1, 60.0, 200.0}}, {}},
        {"equal utilisation: larger action", {{3, 1, 60.0, 4.0, 100.0}, {3, 1, 60.0, 6.0, 200.0}, {3, 1, 60.0, 5.0, 300.0}},
         true, {{3, 1, 60.0, 200.0}}, {}},
        {"another group is another key", {{3, 1, 40.0, 1.0, 100.0}, {3, 2, 30.0, 1.0, 200.0}},
         true, {{3, 1, 40.0, 100.0}, {3, 2, 30.0, 200.0}}, {}},
        {"notch 0 is 1001, user point 2 is 3003", {{5, 1, 40.0, 1.0, 100.0, -1, 0}, {5, 1, 30.0, 1.0, 200.0, -1, -1, -1, 2}},
         true, {{5, 1, 40.0, 100.0}}, {{5, 1001, 40.0, 100.0}, {5, 3003, 30.0, 200.0}}},
        {"hole and hinge at one point: two tagged copies", {{7, 1, 20.0, 1.0, 150.0, 1, -1, 0}},
         true, {{7, 1, 20.0, 150.0}}, {{7, 2, 20.0, 150.0}, {7, 2001, 20.0, 150.0}}},
        {"no location table: no copies", {{7, 1, 20.0, 1.0, 150.0, 1, 0, 0, 0}},
         false, {{7, 1, 20.0, 150.0}}, {}},
        {"a utilisation that is not finite is stored as 999",
         {{9, 1, 50.0, 1.0, 100.0}, {9, 1, nan, 1.0, 200.0}, {9, 1, 80.0, 1.0, 300.0}},
         true, {{9, 1, 999.0, 200.0}}, {}},
        {"an infinite one too", {{9, 1, INFINITY, 1.0, 100.0, 0}}, true, {{9, 1, 999.0, 100.0}}, {{9, 1, 999.0, 100.0}}},
    };
    // Tables are built anew for each case, so no governing record carries over. A failed ASSERT
    // leaves the whole test, and the cases after it do not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JannitysTulosVektori member(10, 10);
        ReikaJanTulosVektori location(10, 10);
        for (const Offer& o : c.offers) {
            CheckRecord r = Record(o);
            // r must be a modifiable copy, since the call writes the tag into it. With a null
            // table the location rows stay empty, which the comparison below expects.
            StoreCheckResult(r, o.hole, o.notch, o.hinge, o.userPoint, member, c.withLocationTable ? &location : nullptr);
        }
        const auto m = Rows(member, CheckInt::Group);
        // The sizes must match before the loop indexes both vectors.
        ASSERT_EQ(m.size(), c.member.size());
        for (std::size_t i = 0; i < m.size(); ++i) {
            EXPECT_EQ(m[i].code, c.member[i].code);
            EXPECT_EQ(m[i].key, c.member[i].key);
            // Exact comparison works because the values are stored as given or replaced by 999,
            // not computed.
            EXPECT_EQ(m[i].utilisation, c.member[i].utilisation);
            EXPECT_EQ(m[i].x, c.member[i].x);
        }
        const auto l = Rows(location, CheckInt::Location);
        ASSERT_EQ(l.size(), c.location.size());
        for (std::size_t i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i].code, c.location[i].code);
            EXPECT_EQ(l[i].key, c.location[i].key);
            EXPECT_EQ(l[i].utilisation, c.location[i].utilisation);
            EXPECT_EQ(l[i].x, c.location[i].x);
        }
    }
}

TEST(CheckRecords, TheLastTagStaysInTheCallersRecord)
{
    JannitysTulosVektori member(10, 10);
    ReikaJanTulosVektori location(10, 10);
    CheckRecord r = Record({4, 1, 10.0, 1.0, 50.0});
    StoreCheckResult(r, 0, -1, 3, -1, member, &location);
    // Hole 0 and hinge 3 both apply; the hinge is tagged after the hole, so its tag is the one
    // left in r.
    EXPECT_EQ(r.ints[CheckInt::Location], 3 + LocationTag::Hinge);
}
