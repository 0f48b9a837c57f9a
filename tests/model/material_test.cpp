/*
 * Checks the material database against a fixture file whose numbered sections hold strengths,
 * kmod, kdef, partial factors and class rows. A strength question finds the characteristic value,
 * picks the kmod table by the class of the material and divides by the partial factor, so the
 * tests cover that chain whole and then each lookup alone. Answers also depend on state kept in
 * the object: situation, fireDuration, gammaColumn, the loaded variable sections and rows already
 * parsed. The last tests edit the table to show when such kept values are renewed.
 */
#include "MateriaaliTiedot.h"

#include <gtest/gtest.h>

#include "testutil.h"

namespace {

// Duration classes: 3 = medium-term; service class 1.
constexpr int Medium = 3;
// The duration class is also the row number in the kmod and kdef tables, which the row edits at
// the end rely on.
constexpr int Permanent = 1;

class MaterialDatabase : public ::testing::Test {
protected:
    // The file is loaded anew for each test, so rows edited or added by one test do not reach
    // another.
    void SetUp() override { db.Load(testutil::fixture("model/material/Material001.dat")); }
    MateriaaliTiedot db;
};

TEST_F(MaterialDatabase, DesignValueIsCharacteristicTimesKmodOverGammaM)
{
    // Mode 1 asks for the design value and mode 2 for the characteristic one, so the first two
    // cases read the same 32: 32 x 0.8 / 1.2 = 21.33 against 32 itself. Permanent load in service
    // class 3 gives 24 x 0.5 / 1.25 = 9.6. An index outside the tables gives strength 0.
    struct Case {
        const char* what;
        int p, material, duration, service, mode;
        double expected;
    } cases[] = {
        {"worked example 32 x 0.8 / 1.2", ChFmyk, 2, Medium, 1, 1, 32.0 * 0.8 / 1.2},
        {"worked example, characteristic", ChFmyk, 2, Medium, 1, 2, 32.0},
        {"C24 fm,d medium-term SC1 (kmod 0.8, gammaM 1.3)", ChFmyk, 3, Medium, 1, 1, 24.0 * 0.8 / 1.3},
        {"GL24h fm,g,d medium-term SC1 (kmod 0.8, gammaM 1.25)", ChFmyk, 4, Medium, 1, 1, 24.0 * 0.8 / 1.25},
        {"GL24h permanent SC3 (kmod 0.5)", ChFmyk, 4, Permanent, 3, 1, 24.0 * 0.5 / 1.25},
        {"C16 ft90 from its own row", ChFt90k, 1, Medium, 1, 1, 0.4 * 0.8 / 1.3},
        {"Emean is never scaled", ChEmean, 4, Medium, 1, 1, 11500.0},
        {"Emean characteristic", ChEmean, 2, Permanent, 3, 2, 11000.0},
        {"a channel without a row", ChFck, 3, Medium, 1, 1, 0.0},
        {"material beyond the table", ChFmyk, 7, Medium, 1, 1, 0.0},
        {"duration class beyond the table", ChFmyk, 3, 6, 1, 1, 0.0},
        {"service class 0", ChFmyk, 3, Medium, 0, 1, 0.0},
        {"class 0 counts as 1, empty own table falls back to 41", ChFmyk, 6, Medium, 1, 1, 24.0 * 0.8 / 1.3},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(db.GetStrengthValue(c.p, 4, c.material, c.duration, c.service, c.mode), c.expected, 1e-9) << c.what;
        // A strength of 0 for want of data still counts as Ok; the status does not tell a caller
        // that nothing was found.
        EXPECT_EQ(db.LastStatus(), MateriaaliTiedot::StatusOk) << c.what;
    }
    EXPECT_EQ(db.GetStrengthValue(ChFmyk, 3, 2, Medium, 1, 1), 0.0) << "only code version 4 answers";
    // The 1.3 comes from the last case of the table above; the question for code version 3 did not
    // reset it.
    EXPECT_NEAR(db.currentPartialFactor, 1.3, 1e-12) << "the last question's partial factor stays";
}

TEST_F(MaterialDatabase, AZeroPartialFactorGivesNoStrengthAndSaysSo)
{
    // Row 1 of section 104 multiplies gammaM of ftk by 2*0 = 0.
    db.Table().AddRow(34, "14;14;14;14;14;14");
    // The row added above gives ftk a value of 14, so the 0 comes from the partial factor and not
    // from an absent strength. The status is what tells the two apart.
    EXPECT_EQ(db.GetStrengthValue(ChFtk, 4, 1, Medium, 1, 1), 0.0);
    EXPECT_EQ(db.LastStatus(), MateriaaliTiedot::StatusBadPartialFactor);
    EXPECT_NEAR(db.GetStrengthValue(ChFtk, 4, 3, Medium, 1, 1), 14.0 * 0.8 / 1.3, 1e-9) << "materials without the row";
    // The status belongs to the latest question, so a good answer clears the earlier failure.
    EXPECT_EQ(db.LastStatus(), MateriaaliTiedot::StatusOk);
}

TEST_F(MaterialDatabase, FireSituation)
{
    // Both members matter: the situation selects the fire partial factors, while the kmod columns
    // also need a fire duration above zero.
    db.situation = 2;
    db.fireDuration = 30.0;
    // kmod,fi = 1.0 and gammaM,fi = 1.0 from the fire halves of the rows.
    EXPECT_NEAR(db.GetStrengthValue(ChFmyk, 4, 3, Medium, 1, 1), 24.0, 1e-9);
    EXPECT_EQ(db.GetStrengthValue(ChFmyk, 4, 5, Medium, 1, 1), 0.0) << "a kmod table without fire columns gives kmod 0";
    EXPECT_EQ(db.GetKmod(1, 3, Medium, 1), 1.0);
    db.fireDuration = 0.0;
    // The situation is still 2 here, so the return from 1.0 to 0.8 is due to the duration alone.
    EXPECT_EQ(db.GetKmod(1, 3, Medium, 1), 0.8) << "kmod shifts its column only with a fire duration";
    EXPECT_EQ(db.GetSystemFactor(), 1.0);
}

TEST_F(MaterialDatabase, PartialFactorRows)
{
    // The row falls back to row 1 when it is 0 or past the end, not to the nearest row: 99 gives
    // the 1.3 of row 1. A section that is empty or unknown gives 1.0, which leaves a strength
    // undivided.
    struct Case {
        int type, row, gammaColumn, situation;
        double expected;
    } cases[] = {
        {1, 1, 2, 1, 1.3},
        {1, 1, 2, 2, 1.0},
        {1, 2, 2, 1, 1.2},   // a row holding only 1.2 gives 1.2 for every column
        {1, 2, 1, 2, 1.2},
        {1, 4, 1, 1, 1.25},
        {1, 99, 2, 1, 1.3},  // beyond the section: row 1
        {1, 0, 2, 1, 1.3},
        {1, 1, 7, 1, 1.3},   // gamma column beyond the columns counts as 1
        {0, 2, 1, 1, 1.3},
        {101, 1, 1, 1, 1.0}, // empty section
        {55, 1, 1, 1, 1.0},  // unknown type
    };
    for (const auto& c : cases) {
        // GetPartialFactor takes the column and the situation from these members and not from its
        // arguments, so both must be set before the call.
        db.gammaColumn = c.gammaColumn;
        db.situation = c.situation;
        EXPECT_DOUBLE_EQ(db.GetPartialFactor(c.type, c.row), c.expected)
            << "type " << c.type << " row " << c.row << " column " << c.gammaColumn << " situation " << c.situation;
    }
}

TEST_F(MaterialDatabase, KmodKdefAndClasses)
{
    EXPECT_EQ(db.GetKmod(1, 4, 5, 1), 1.1);
    // Without a row kmod falls back to 1.0, which leaves a strength unscaled, whereas kdef below
    // falls back to 0.0, which adds no creep.
    EXPECT_EQ(db.GetKmod(1, 4, 9, 1), 1.0) << "no row for the duration class";
    EXPECT_EQ(db.GetKmod(1, 0, 3, 1), 1.0);
    EXPECT_EQ(db.GetKmod(0, 1, 3, 2), 0.8) << "I-joist material 1 reads table 141";
    EXPECT_EQ(db.GetKmod(2, 1, 3, 1), 0.8) << "slab parts name their table in level variable 3";
    EXPECT_EQ(db.GetKmod(77, 1, 3, 1), 1.0);
    // The last two arguments are the duration class and the service class: row 1 of the kdef table
    // holds 0.6 for service class 1 and 2.0 for class 3. Duration class 0 has no row.
    EXPECT_EQ(db.GetKdef(1, 3, 1, 1, 3), 2.0);
    EXPECT_EQ(db.GetKdef(1, 3, 1, 1, 1), 0.6);
    EXPECT_EQ(db.GetKdef(1, 3, 1, 0, 1), 0.0);
    EXPECT_EQ(db.GetKdef(2, 1, 1, 2, 1), 0.0) << "no service-class section 311 for slab parts";
    EXPECT_EQ(db.GetKmodClass(4, 5), 2);
    EXPECT_EQ(db.GetKmodClass(4, 6), 1) << "class 0 counts as 1";
    // Class 1 is the answer for another code version and for a material without a row as well as
    // for a stored 0.
    EXPECT_EQ(db.GetKmodClass(3, 5), 1);
    EXPECT_EQ(db.GetKmodClass(4, 40), 1);
}

TEST_F(MaterialDatabase, TextsAndSectionValues)
{
    std::string text = "unchanged";
    EXPECT_EQ(db.GetMaterialText(text, 4, 3, 2), 1);
    EXPECT_EQ(text, "tapered.p04");
    EXPECT_EQ(db.GetMaterialText(text, 4, 4, 2), 1);
    EXPECT_EQ(text, "glulam.p04");
    // The marker is set again because the calls before filled the text; a failed lookup returns 0
    // and must leave it untouched.
    text = "unchanged";
    EXPECT_EQ(db.GetMaterialText(text, 4, 9, 1), 0);
    EXPECT_EQ(db.GetMaterialText(text, 3, 1, 1), 0);
    EXPECT_EQ(text, "unchanged");
    double v = -1.0;
    EXPECT_EQ(db.GetTableValue(41, 3, 3, v), 1);
    EXPECT_EQ(v, 0.65);
    // A row that exists but has no such column succeeds with 0.0. A row that does not exist, as
    // with row 6 below, returns 0 and leaves v alone, so the return value has to be checked before
    // v is used.
    EXPECT_EQ(db.GetTableValue(41, 3, 9, v), 1);
    EXPECT_EQ(v, 0.0);
    v = -1.0;
    EXPECT_EQ(db.GetTableValue(41, 6, 1, v), 0);
    EXPECT_EQ(v, -1.0);
    EXPECT_EQ(db.GetSectionValue(22, 5, v), 1);
    EXPECT_EQ(v, 2.0);
    EXPECT_EQ(db.GetSectionLine(text, 2, 21), 1);
    EXPECT_EQ(text, "Example");
}

TEST_F(MaterialDatabase, VariableLevels)
{
    std::string text;
    double real = -1;
    int integer = -1;
    // Level 1 of material 1 was loaded at start: section 400.
    EXPECT_EQ(db.LoadedSection(1), 400);
    // Selector 0 asks the section already loaded for the level. The id decides the type of the
    // value: 105 is a real, 5 an integer and 205 a text. The numeric output of the other type is
    // set to 0, so an old value cannot be taken for the answer.
    EXPECT_EQ(db.GetVariable(1, 0, 105, &text, &real, &integer, 2), 1);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(text, "2.5");
    db.GetVariable(1, 0, 5, &text, &real, &integer, 2);
    EXPECT_EQ(integer, 2);
    EXPECT_EQ(real, 0.0);
    db.GetVariable(1, 0, 205, &text, &real, &integer, 2);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(db.GetVariable(1, 0, 100, &text, &real, &integer, 2), 0);
    // Ids outside the three ranges return 0 and still clear the outputs.
    EXPECT_EQ(db.GetVariable(1, 0, 350, &text, &real, &integer, 2), 0);
    EXPECT_EQ(real, 0.0);
    EXPECT_EQ(db.GetVariable(2, 0, 107, nullptr, &real, nullptr, 2), 1);
    EXPECT_EQ(real, 9000.0);

    // The same selector again does not read the section again.
    db.Table().SetRow(400, 4, "105=7.5");
    // The loaded values are a copy, so the edited row does not show while material 1 stays
    // selected. This differs from the class and factor rows, which follow an edit at once.
    db.GetVariable(1, 1, 105, nullptr, &real, nullptr, 2);
    EXPECT_EQ(real, 2.5);
    // Another material reads its section; an id it does not name has no
    // value, never that of the material read before it (section 400's
    // 105 = 2.5 and kdef table 51 are not material 2's).
    db.GetVariable(1, 2, 3, nullptr, nullptr, &integer, 2);
    EXPECT_EQ(integer, 42);
    EXPECT_EQ(db.LoadedSection(1), 401);
    EXPECT_EQ(db.GetVariable(1, 0, 105, nullptr, &real, nullptr, 2), 0);
    EXPECT_EQ(real, 0.0);
    EXPECT_EQ(db.GetVariable(1, 0, 4, nullptr, nullptr, &integer, 2), 0);
    EXPECT_EQ(integer, 0);
    // Back to material 1: its own values again.
    EXPECT_EQ(db.GetVariable(1, 1, 105, nullptr, &real, nullptr, 2), 1);
    // 7.5 is the edited row, which proves that changing the material and coming back read section
    // 400 again.
    EXPECT_EQ(real, 7.5);
    EXPECT_EQ(db.GetVariable(4, 1, 3, nullptr, &real, nullptr, 2), 0);
}

TEST_F(MaterialDatabase, RuleScriptCanSupplyTheCharacteristicValues)
{
    QEL_Kaava& ev = db.Interpreter().Evaluator();
    // With valuesok at 1 the characteristic value comes from the evaluator variable named after
    // the property, here 50 instead of the 24 in the table; setting it to 0 brings the table back.
    ev.SetVariable("valuesok", "1");
    ev.SetVariable("fmyk", "50");
    EXPECT_NEAR(db.GetStrengthValue(ChFmyk, 4, 3, Medium, 1, 2), 50.0, 1e-12);
    EXPECT_NEAR(db.GetStrengthValue(ChFck, 4, 3, Medium, 1, 2), 0.0, 1e-12) << "undefined property variables give 0";
    ev.SetVariable("valuesok", "0");
    EXPECT_NEAR(db.GetStrengthValue(ChFmyk, 4, 3, Medium, 1, 2), 24.0, 1e-12);
}

TEST_F(MaterialDatabase, IJoistSectionResistances)
{
    // Equal entries make the factor of each index readable from the result: entry 11 becomes 10 x
    // 0.8 / 1.2 = 6.67 and entry 13 becomes 10 x 0.7 / 1.3 = 5.38. Entries 10 and 20 are not
    // scaled.
    double v[25];
    for (int i = 0; i < 25; ++i)
        v[i] = 10.0;
    db.ApplyFactorsToSectionValues(v, 4, Medium, 1);
    const double f1 = 0.8 / 1.2, f2 = 0.7 / 1.3;
    EXPECT_NEAR(v[11], 10 * f1, 1e-12);
    EXPECT_NEAR(v[13], 10 * f2, 1e-12);
    EXPECT_NEAR(v[22], 10 * f1, 1e-12);
    EXPECT_EQ(v[10], 10.0);
    EXPECT_EQ(v[20], 10.0);
    double w[25] = {};
    w[11] = 5.0;
    db.ApplyFactorsToSectionValues(w, 4, Medium, 3);
    EXPECT_EQ(w[11], 5.0) << "service class beyond section 111 changes nothing";
}

TEST(MaterialDatabaseFiles, MissingFilesGiveTheDefaults)
{
    // The folder is empty, so each answer is its default: strength 0, kmod 1, kdef 0 and partial
    // factor 1.
    testutil::TempDir dir;
    MateriaaliTiedot db;
    db.Load(dir.file("Material001.dat"));
    EXPECT_EQ(db.GetStrengthValue(ChFmyk, 4, 1, 1, 1, 1), 0.0);
    EXPECT_EQ(db.GetKmod(1, 1, 1, 1), 1.0);
    EXPECT_EQ(db.GetKdef(1, 1, 1, 1, 1), 0.0);
    EXPECT_EQ(db.GetPartialFactor(1, 1), 1.0);
    db.Load("Material001.dat");  // no folder: nothing
    EXPECT_EQ(db.Table().LineCount(), 0);
}

} // namespace

// The fixture can be named here although its unnamed namespace is closed, because its names stay
// visible to the end of the translation unit.
TEST_F(MaterialDatabase, AnEditedClassRowIsReadAgain)
{
    // The class rows are read once per table state: an edit, a new row and
    // a reload must each show at the next question.
    EXPECT_EQ(db.GetKmodClass(4, 5), 2);
    ASSERT_GE(db.Table().SetRow(22, 5, "3"), 0);
    EXPECT_EQ(db.GetKmodClass(4, 5), 3);
    ASSERT_GE(db.Table().SetRow(22, 5, "three"), 0);
    EXPECT_EQ(db.GetKmodClass(4, 5), 1) << "no number: class 1";
    EXPECT_EQ(db.GetKmodClass(4, 7), 1) << "no such row";
    // The new row becomes row 7 of section 22, the place of material 7, which had just answered
    // with class 1 for want of a row.
    db.Table().AddRow(22, "4");
    EXPECT_EQ(db.GetKmodClass(4, 7), 4);
    // Loading replaces the table, so both the edited row 5 and the added row 7 are gone.
    db.Load(testutil::fixture("model/material/Material001.dat"));
    EXPECT_EQ(db.GetKmodClass(4, 5), 2);
    EXPECT_EQ(db.GetKmodClass(4, 7), 1);
}

TEST_F(MaterialDatabase, AnEditedRowIsReadAgain)
{
    // Rows are parsed once and kept; an edit through the table must show at
    // the next question, whether it changes a kmod or a partial factor.
    EXPECT_EQ(db.GetKmod(1, 3, Medium, 1), 0.8);
    EXPECT_NEAR(db.GetPartialFactor(1, 1), 1.3, 1e-12);
    const int kmodTable = 41;
    std::string row = db.Table().GetRow(kmodTable, Medium);
    const std::string::size_type at = row.find("0.8");
    // Stops the test if the text is not there, since replace would throw on npos. The first 0.8 in
    // the row is the field of service class 1, the one asked for below.
    ASSERT_NE(at, std::string::npos) << row;
    row.replace(at, 3, "0.7");
    ASSERT_GE(db.Table().SetRow(kmodTable, Medium, row), 0);
    EXPECT_EQ(db.GetKmod(1, 3, Medium, 1), 0.7);
    ASSERT_GE(db.Table().SetRow(23, 1, "1.5;1.5;1.0;1.0"), 0);
    EXPECT_NEAR(db.GetPartialFactor(1, 1), 1.5, 1e-12);
    ASSERT_GE(db.Table().SetRow(23, 1, "x;1.0"), 0);
    EXPECT_NEAR(db.GetPartialFactor(1, 1), 1.0, 1e-12) << "a row without a leading number gives 1.0";
    // The kdef of material 3 (class 1: table 51), permanent, service class 3.
    EXPECT_EQ(db.GetKdef(1, 3, 1, Permanent, 3), 2.0);
    // Service class 3 reads the third field, so the new answer is 2.25. A field that is no number
    // and a row cut to two fields both give 0 rather than the value parsed before.
    ASSERT_GE(db.Table().SetRow(51, Permanent, "0.60;0.80;2.25"), 0);
    EXPECT_EQ(db.GetKdef(1, 3, 1, Permanent, 3), 2.25);
    ASSERT_GE(db.Table().SetRow(51, Permanent, "0.60;0.80;x"), 0);
    EXPECT_EQ(db.GetKdef(1, 3, 1, Permanent, 3), 0.0) << "no number: 0";
    ASSERT_GE(db.Table().SetRow(51, Permanent, "0.60;0.80"), 0);
    EXPECT_EQ(db.GetKdef(1, 3, 1, Permanent, 3), 0.0) << "no such field: 0";
}
