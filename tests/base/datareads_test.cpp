#include "DataReads.h"

#include "CSVTiedosto.h"
#include "Qelvektori.h"
#include "TextParsing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// A combination-like table: name; three integers; two reals.
class RowTable : public Qelvektori {
public:
    RowTable() : Qelvektori(10, 10) { SetColumns(1, 3, 2); }
};

// Every cell of every row, the reals to the bit.
std::vector<std::string> cells(const Qelvektori& t)
{
    std::vector<std::string> out;
    char real[64];
    for (int r = 0; r < t.rowCount; ++r) {
        std::string line;
        for (int k = 0; k < t.TextCount(); ++k)
            line += std::string(t.GetText(r, k) ? t.GetText(r, k) : "<absent>") + "|";
        for (int k = 0; k < t.IntCount(); ++k)
            line += std::to_string(t.GetInt(r, k)) + "|";
        for (int k = 0; k < t.RealCount(); ++k) {
            std::snprintf(real, sizeof real, "%a|", t.GetReal(r, k));
            line += real;
        }
        out.push_back(line);
    }
    return out;
}

CSVTiedosto groupFile()
{
    CSVTiedosto f;
    f.LoadFromStrings({"[ ==== 401 ==== ]", "LC1;0;1;1;0.000;0.000", "LC1;0;0;0;1.350;1.000",
                       "LC1;0;0;x;1.500;2.000", "LC2;1;2;1;0.000;0.000", "[ ==== 402 ==== ]", "other;9;9;9;9;9"});
    f.SetFileName("/data/defaults.dat");
    return f;
}

// Rows kept parsed from a file go into the table as AddFileRow adds them,
// and a change of the file's lines or of the table's layout between two
// adds is seen at the second; the bad row is noted at every add.
TEST(FileRows, AddAsAddFileRowAndSeeEveryChangeBetweenAdds)
{
    struct Case {
        const char* name;
        std::function<void(CSVTiedosto&)> file;   // null: the file stays
        std::function<void(Qelvektori&)> table;  // null: the table stays
    };
    const Case cases[] = {
        {"nothing", nullptr, nullptr},
        {"a row rewritten", [](CSVTiedosto& f) { f.SetRow(401, 2, "LC1;0;0;0;1.150;1.000"); }, nullptr},
        {"a row added", [](CSVTiedosto& f) { f.AddRow(401, "LC2;1;0;0;1.000;3.000"); }, nullptr},
        {"the bad row mended", [](CSVTiedosto& f) { f.SetRow(401, 3, "LC1;0;0;2;1.500;2.000"); }, nullptr},
        {"a row deleted", [](CSVTiedosto& f) { f.DeleteRow(401, 1); }, nullptr},
        {"other lines loaded",
         [](CSVTiedosto& f) { f.LoadFromStrings({"[ ==== 401 ==== ]", "LC7;6;1;1;0;0", "LC7;0;0;1;2;0"}); },
         nullptr},
        {"the table's field order", nullptr,
         [](Qelvektori& t) {
             const int order[] = {6, FieldText, FieldReal, FieldReal, FieldInt, FieldInt, FieldInt};
             t.SetFieldOrder(order);
         }},
        {"the table's separator", nullptr, [](Qelvektori& t) { t.separator = ','; }},
        {"the table's columns", nullptr, [](Qelvektori& t) { t.SetColumns(1, 3, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSVTiedosto file = groupFile();
        RowTable kept, plain;
        datareads::FileRows rows;
        auto add = [&](std::vector<datareads::MissedRow>& missed) {
            const datareads::Watch watch;
            kept.Clear();
            rows.AddTo(kept, file, 401, "a load combination row");
            missed = watch.Missed();
        };
        std::vector<datareads::MissedRow> first, second;
        add(first);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0].file, "/data/defaults.dat");
        EXPECT_EQ(datareads::Sentence(first[0]),
                  "group 401 row 3 is not a load combination row (a number field holds no number in range)");
        // The plain table goes the same way, row by row.
        for (int r = 1; r <= file.GetRowCount(401); ++r)
            datareads::AddFileRow(plain, file, 401, r, "a load combination row");
        plain.Clear();
        if (c.file)
            c.file(file);
        if (c.table) {
            c.table(kept);
            c.table(plain);
        }
        add(second);
        // What AddFileRow gives row by row from the file as it is now.
        std::vector<datareads::MissedRow> expected;
        {
            const datareads::Watch watch;
            for (int r = 1; r <= file.GetRowCount(401); ++r)
                datareads::AddFileRow(plain, file, 401, r, "a load combination row");
            expected = watch.Missed();
        }
        EXPECT_EQ(cells(kept), cells(plain));
        EXPECT_EQ(kept.LastAddedRow(), plain.LastAddedRow());
        EXPECT_EQ(kept.Capacity(), plain.Capacity());
        ASSERT_EQ(second.size(), expected.size());
        for (std::size_t k = 0; k < second.size(); ++k) {
            EXPECT_EQ(second[k].file, expected[k].file);
            EXPECT_EQ(datareads::Sentence(second[k]), datareads::Sentence(expected[k]));
        }
    }
}

} // namespace
