// The shipped texts, factor choices and load models of the loads and
// combinations window, read through the program's own readers.
#include "CSVTiedosto.h"
#include "KieliSanasto.h"
#include "KuormaYhdVektori.h"
#include "Qelvektori.h"
#include "WizardVektori.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The macro gives the data root and must be usable as a C string. The trailing slash lets file
// names be appended directly.
const std::string kData = std::string(VELTRANO_SOURCE_DATA) + "/EC5_EN/";

TEST(ShippedLoadWindows, EveryTextOfTheWindowsExists)
{
    KieliSanasto v;
    ASSERT_EQ(v.LoadTexts(kData + "lang001.dat"), 0);
    // Rows count from 1 and both ends are included, so {406, 12, 16} checks rows 12 to 16 and
    // leaves rows 1 to 11 of that group unchecked.
    const struct {
        int group, first, last;
    } table[] = {
        {231, 1, 5}, {400, 1, 2}, {406, 12, 16}, {461, 1, 1}, {462, 1, 1}, {463, 1, 1}, {464, 1, 1},
        {465, 1, 1}, {466, 1, 1}, {621, 1, 4}, {622, 1, 9}, {623, 1, 11}, {841, 1, 17}, {842, 1, 12},
        {843, 1, 9}, {844, 1, 4}, {845, 1, 7}, {846, 1, 5}, {861, 1, 10}, {881, 1, 11}, {882, 1, 11},
        {883, 1, 1}, {884, 1, 3},
    };
    for (const auto& want : table)
        for (int row = want.first; row <= want.last; ++row) {
            const std::string& text = v.GetText(want.group, row);
            EXPECT_NE(text, KieliSanasto::NoText) << "group " << want.group << " row " << row;
            EXPECT_FALSE(text.empty()) << "group " << want.group << " row " << row;
        }
    // The psi box reads one real of the load case per row: exactly psi0..psi2.
    EXPECT_EQ(v.GetRowCount(884), 3);
    // Help documents are files of the data folder.
    for (int row : {12, 14, 15, 16})
        EXPECT_TRUE(textfile::exists(kData + v.GetText(406, row))) << "406 row " << row;
}

TEST(ShippedLoadWindows, FactorChoicesAreNumbers)
{
    WizardVektori model;
    // Comment stripping has to be switched on before the load, because the flag governs how the
    // lines are read.
    model.stripFlag = 1;
    ASSERT_EQ(model.LoadModelFile(kData + "model001.dat"), 0);
    ASSERT_EQ(model.GetRowCount(41), 6);
    const double expected[] = {0.90, 1.00, 1.10, 1.15, 1.35, 1.50};
    // Rows count from 1 but the array from 0: row 4 is compared with expected[3], 1.15. The
    // asserted row count keeps both in range.
    for (int r = 1; r <= 6; ++r)
        EXPECT_DOUBLE_EQ(model.GetLineReal(41, r), expected[r - 1]);
}

TEST(ShippedLoadWindows, LoadModelsParseAndIndexTheirCases)
{
    WizardVektori model;
    model.stripFlag = 1;
    ASSERT_EQ(model.LoadModelFile(kData + "model001.dat"), 0);
    const int loadTypes = model.GetRowCount(11);
    CSVTiedosto file;
    file.stripFlag = 1;
    ASSERT_EQ(file.LoadFromFile(kData + "loadmodels.dat"), 0);
    const int models = file.GetRowCount(11);
    ASSERT_EQ(models, 4);  // one per default file: floor, roof, column, own structure
    // Model i has its load cases in group 301 + i and its combinations in group 401 + i, so i = 2
    // reads 303 and 403.
    for (int i = 0; i < models; ++i) {
        // A fresh table for each model restarts the case indexes at 0, which the combination check
        // below relies on.
        Qelvektori cases(20, 20);
        cases.SetColumns(1, 5, 10);
        for (int r = 1; r <= file.GetRowCount(301 + i); ++r) {
            // A rejected row must end the test here, since the last row would then be an earlier
            // one, or index -1.
            ASSERT_EQ(cases.AddRowFromText(file.GetRow(301 + i, r)), 1) << file.GetRow(301 + i, r);
            const int last = cases.rowCount - 1;
            EXPECT_GE(cases.GetInt(last, 1), 0);
            // The load type is a zero-based index, hence strictly below the count.
            EXPECT_LT(cases.GetInt(last, 1), loadTypes);
            for (int psi = 0; psi < 3; ++psi) {
                EXPECT_GE(cases.GetReal(last, psi), 0.0);
                EXPECT_LE(cases.GetReal(last, psi), 1.0);
            }
        }
        // An empty group would skip the loop above and pass unnoticed.
        ASSERT_GT(cases.rowCount, 0) << "model " << i;
        KuormaYhdVektori combinations(20, 20, 2);
        for (int r = 1; r <= file.GetRowCount(401 + i); ++r)
            ASSERT_EQ(combinations.AddRowFromText(file.GetRow(401 + i, r)), 1) << file.GetRow(401 + i, r);
        EXPECT_FALSE(combinations.HasEmptyCombination()) << "model " << i;
        EXPECT_GT(combinations.CountCombinations(DesignUltimate), 0) << "model " << i;
        EXPECT_GT(combinations.CountCombinations(DesignServiceability), 0) << "model " << i;
        // Header rows open a combination and refer to no load case, so they are skipped.
        for (int r = 0; r < combinations.rowCount; ++r)
            if (!combinations.IsHeader(r)) {
                EXPECT_LT(combinations.GetInt(r, CombinationInt::LoadCase), cases.rowCount) << "model " << i;
                const double s = combinations.GetReal(r, CombinationReal::PsiSelector);
                // Exact comparison works because small whole numbers have exact double values.
                EXPECT_TRUE(s == 0.0 || s == 1.0 || s == 2.0 || s == 3.0);
            }
    }
}

} // namespace
