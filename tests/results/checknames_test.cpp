// The line of each check code: which rows the tree shows, under which name,
// in which unit, with which detail lines.
#include "CheckNames.h"
#include "KieliSanasto.h"
#include "TulosVektorit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A vocabulary whose group 522 holds rows522 rows named "n522/r", and the
// other groups the check lines read with rows named the same way.
KieliSanasto Vocabulary(int rows522)
{
    std::vector<std::string> ui;
    // Writes one group as the loader reads it, a header line with the group number followed by its
    // rows. Rows count from 1, so the second row of group 522 reads "n522/2" and an expected text
    // shows which group and row a name was taken from.
    auto group = [&](int g, int rows) {
        ui.push_back("[ ==== " + std::to_string(g) + " ==== ]");
        for (int r = 1; r <= rows; ++r)
            ui.push_back("n" + std::to_string(g) + "/" + std::to_string(r));
    };
    // Only this group varies in length. With 21 rows the text "n522/22" does not exist, and the
    // compression case expects its buckling factor line to be left out while the main line stays.
    group(522, rows522);
    group(539, 7);
    group(961, 18);
    group(962, 12);
    group(964, 3);
    group(965, 6);
    KieliSanasto v;
    v.LoadTextsFromLines(ui);
    // The print texts are loaded apart from the interface texts and carry the prefix "p", so a
    // detail such as "p154/18 = 0.800" proves that it was read from the print texts.
    std::vector<std::string> pr{"[ ==== 154 ==== ]"};
    for (int r = 1; r <= 22; ++r)
        pr.push_back("p154/" + std::to_string(r));
    v.LoadPrintTextsFromLines(pr);
    return v;
}

// One input row with the settings around it and the line expected from it. The test copies the
// fields into a CheckLineContext and into the integer and real arrays of the row.
struct Case {
    const char* what;
    int code;
    int family;
    // Handed to CheckRowLine as its last argument. The same numbers can give another answer by it:
    // code 2 with real 6 at 1.5 is hidden as a member row and shown at a location.
    bool location;
    int rows522;
    // Switches for the stability checks, 1 for on. With lateral at 0, a bending row of code 9 is
    // expected without its length, factor and strength lines.
    int buckling, lateral;
    // Codes 12 and 13 depend on these marks: 12 is hidden without the tension mark, 13 without the
    // compression mark.
    bool tensionMark, compressionMark;
    // These fill reals[6] to reals[9], counted from 0, and their meaning changes with the code.
    // For code 12, -2.5e6 and -4000 are expected as "Mz = 2.50 kNm" and "Nx = 4.00 kN", without
    // the sign. For code 11, real 9 carries two things: -10.7 gives factor a as 0.70 and -20.5
    // gives factor b as 0.50, so the tens pick the factor and the fraction is its value.
    double r6, r7, r8, r9;
    const char* text;  // "" when the row is not shown
    // Compared as a whole list, so the order of the detail lines counts as well as their text. A
    // hidden row expects none.
    std::vector<std::string> details;
};

} // namespace

// Runs a table of rows through CheckRowLine, each with a fresh vocabulary and context, so no case
// depends on the one before it. A new check code is covered by adding a row here, and a hidden one
// by leaving its text empty.
TEST(CheckNames, EachCodeHasItsNameLineAndDetails)
{
    // Every row: utilisation 85 %, x = 1500 mm, real 2 = 12.5, real 3 = 20,
    // real 4 = 3 250 000 (3.25 kNm, or 3250 kN).
    const Case cases[] = {
        {"shear Vy, force line", 1, 1, false, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n522/2 3250.00 kN, (85 %), x = 1500 mm", {}},
        {"shear Vy at a location of a rectangle: both factors", 1, 1, true, 30, 0, 0, false, false, 0.8, 0.6, 0, 0,
         "n522/2 3250.00 kN, (85 %), x = 1500 mm", {"p154/18 = 0.800", "p154/19=0.600"}},
        {"shear Vy of a slab: still shown", 1, 2, false, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n522/2 3250.00 kN, (85 %), x = 1500 mm", {}},
        {"shear Vz member row with real 6 above 1 is hidden", 2, 1, false, 30, 0, 0, false, false, 1.5, 0, 0, 0, "",
         {}},
        {"the same row at a location is shown", 2, 1, true, 30, 0, 0, false, false, 1.5, 0, 0, 0,
         "n522/9 3250.00 kN, (85 %), x = 1500 mm", {}},
        {"torsion in kNm", 4, 1, false, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n522/8 3.25 kNm, (85 %), x = 1500 mm", {}},
        {"compression with buckling factor and radius of gyration", 6, 1, false, 30, 1, 0, false, false, 0, 0, 0.74,
         43.3, "n522/4 3250.00 kN, (85 %), x = 1500 mm", {"n522/22 = 0.74", "i = 43.30 mm"}},
        {"compression, buckling factor needs 22 rows", 6, 0, false, 21, 1, 0, false, false, 0, 0, 0.74, 43.3,
         "n522/4 3250.00 kN, (85 %), x = 1500 mm", {}},
        {"lateral-torsional buckling with its section values", 9, 1, false, 30, 0, 1, false, false, 31.2, 0.93, 1.1,
         2400, "n522/5 3.25 kNm, (85 %), x = 1500 mm",
         {"n522/13 = 2400 mm", "n522/21 = 0.930", "n539/1 = 31.200 N/mm2", "n539/2 = 1.100"}},
        {"lateral-torsional buckling with the compression edge held: no length", 9, 1, false, 30, 0, 1, false, false,
         24.0, 1.0, 0, 0, "n522/5 3.25 kNm, (85 %), x = 1500 mm", {"n539/7", "n522/21 = 1.000", "n539/1 = 24.000 N/mm2"}},
        {"bending with lateral-torsional buckling off: no buckling values", 9, 1, false, 30, 0, 0, false, false, 0,
         0, 0, 0, "n522/5 3.25 kNm, (85 %), x = 1500 mm", {}},
        {"weak-axis bending with its remark", 10, 1, false, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n522/10 3.25 kNm, (85 %), x = 1500 mm", {"n522/14"}},
        {"weak-axis bending, remark needs 14 rows", 10, 1, false, 13, 0, 0, false, false, 0, 0, 0, 0,
         "n522/10 3.25 kNm, (85 %), x = 1500 mm", {}},
        {"biaxial bending with factor a", 11, 1, false, 30, 0, 0, false, false, 0, 0, 0, -10.7,
         "n522/11 12.50, (85 %), x = 1500 mm", {"n522/18 = 0.70"}},
        {"biaxial bending with factor b", 11, 1, false, 30, 0, 0, false, false, 0, 0, 0, -20.5,
         "n522/11 12.50, (85 %), x = 1500 mm", {"n522/30 = 0.50"}},
        {"biaxial bending, factor b needs 29 rows", 11, 1, false, 28, 0, 0, false, false, 0, 0, 0, -20.5,
         "n522/11 12.50, (85 %), x = 1500 mm", {}},
        {"tension and bending without a tension row is hidden", 12, 1, false, 30, 0, 0, false, true, 0, 0, 0, 0, "",
         {}},
        {"tension and bending with its forces and length", 12, 1, false, 30, 0, 1, true, false, -2.5e6, 0, -4000,
         1800, "n522/6 12.50, (85 %), x = 1500 mm", {"Mz = 2.50 kNm", "Nx = 4.00 kN", "n522/13 = 1800 mm"}},
        {"compression and bending needs a compression row", 13, 1, false, 30, 0, 0, true, false, 0, 0, 0, 0, "", {}},
        {"code 15 on a member row is hidden", 15, 1, false, 30, 0, 0, false, false, 0, 0, 0, 0, "", {}},
        {"code 15 at a location", 15, 1, true, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n522/12 3.25 kNm, (85 %), x = 1500 mm", {}},
        {"hole stress only for rectangles", 17, 0, false, 30, 0, 0, false, false, 0, 0, 0, 0, "", {}},
        {"apex tension with its factors", 18, 1, false, 30, 0, 0, false, false, 0.2, 0.75, 0, 0,
         "n522/17 12.50 N/mm2, (85 %), x = 1500 mm", {"kp = 0.200", "kdis*kvol = 0.750"}},
        {"sloped edge takes its stress from real 4", 19, 1, false, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n522/19 3250000.00 N/mm2, (85 %), x = 1500 mm", {"n522/20"}},
        {"apex bending, factor needs 30 rows", 22, 1, false, 29, 0, 0, false, false, 1.2, 0, 0, 0,
         "n522/28 12.50 N/mm2, (85 %), x = 1500 mm", {"n522/29"}},
        {"hole shear with a stress factor of 1.0 is hidden", 23, 1, false, 30, 0, 0, false, false, 1.0, 0, 0, 0, "",
         {}},
        {"hole shear from the holes sheet", 23, 1, false, 30, 0, 0, false, false, 1.4, 0, 0, 0,
         "hole shear 12.50 N/mm2, (85 %), x = 1500 mm", {"kv,hole = 1.40"}},
        {"slab stress in MPa", 31, 2, false, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n961/1 12.50 MPa, (85 %), x = 1500 mm", {}},
        {"ratio check without a unit for slabs", 63, 3, false, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n962/3 12.50, (85 %), x = 1500 mm", {}},
        {"the same check of a glued section, in MPa", 63, 4, false, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n965/1 12.50 MPa, (85 %), x = 1500 mm", {}},
        {"support length check", 82, 1, false, 30, 0, 0, false, false, 0, 0, 0, 0,
         "n964/2 (85 %)n964/3 (12.5 mm > 20.0 mm)", {}},
        {"support checks are not location rows", 81, 1, true, 30, 0, 0, false, false, 0, 0, 0, 0, "", {}},
        {"an unknown code is not shown", 7, 1, false, 30, 0, 0, false, false, 0, 0, 0, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The context keeps only a pointer to this vocabulary, so it has to live until
        // CheckRowLine has returned.
        const KieliSanasto v = Vocabulary(c.rows522);
        CheckLineContext context;
        context.vocabulary = &v;
        context.family = c.family;
        context.bucklingCheck = c.buckling;
        context.lateralBucklingCheck = c.lateral;
        context.tensionMark = c.tensionMark;
        context.compressionMark = c.compressionMark;
        // The name and label of the hole check come from the context and not from the vocabulary,
        // which is why the case for code 23 expects "hole shear" and "kv,hole" without a group and
        // row.
        context.holeCheckName = "hole shear";
        context.holeDetailLabel = "kv,hole";
        const int ints[5] = {c.code, 1, 0, 0, 1};
        // Ten values are given and the last five become 0. Real 4 is scaled by the code's unit:
        // 3.25e6 is divided by 1000 for kN and by 1 000 000 for kNm, while code 19 prints it
        // undivided as 3250000.00 N/mm2.
        const double reals[15] = {85.0, 1500.0, 12.5, 20.0, 3.25e6, 0.0, c.r6, c.r7, c.r8, c.r9};
        const CheckLine line = CheckRowLine(context, ints, reals, c.location);
        // The expected visibility follows from the expected text, so the two cannot disagree in
        // the table. For a hidden row the next two checks also demand that text and details are
        // left empty.
        EXPECT_EQ(line.shown, *c.text != '\0');
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.details, c.details);
    }
}

// Compares the last detail line of a row that lacks its factor with the full sentence, then checks
// that MissingFactorSentence gives the same words for use inside another sentence.
TEST(CheckNames, ACheckWithoutItsStabilityFactorSaysWhichAndWhy)
{
    const KieliSanasto v = Vocabulary(30);
    CheckLineContext context;
    context.vocabulary = &v;
    const std::string why = " could not be worked out, as a stiffness, a strength or a dimension of the section or "
                            "its material that the factor needs is 0, negative or missing.";
    const struct {
        int code, family, missing;
        std::string detail;
    } cases[] = {
        {67, 5, MissingFactor::LateralTorsional, "The lateral-torsional buckling factor kcrit" + why},
        {6, 1, MissingFactor::ColumnY, "The buckling factor kc about the y axis" + why},
        {6, 1, MissingFactor::ColumnZ, "The buckling factor kc about the z axis" + why},
    };
    for (const auto& c : cases) {
        context.family = c.family;
        // The third integer carries which factor is missing. In the other tests it is 0.
        const int ints[5] = {c.code, 1, c.missing, 0, 0};
        // The utilisation must be above 0 for the row to be shown at all, so a row without its
        // factor still carries a large one, here 999.
        const double reals[15] = {999.0, 2100.0, 0.59, 0.0};
        const CheckLine line = CheckRowLine(context, ints, reals, false);
        ASSERT_TRUE(line.shown) << c.code;
        // Stops the test here, because back() on an empty list is undefined.
        ASSERT_FALSE(line.details.empty()) << c.code;
        EXPECT_EQ(line.details.back(), c.detail);
        // The bare sentence begins in lower case and has no full stop, while the detail line has
        // both a capital and a full stop. Replacing the first letter with "t" and adding "." makes
        // the two comparable.
        EXPECT_EQ(MissingFactorSentence(c.missing) + ".", "t" + c.detail.substr(1));
    }
    EXPECT_EQ(MissingFactorSentence(MissingFactor::None), "");
}

// Two rows with the same reals differ only in their last integer, so that integer alone decides
// whether the factors are added to the line.
TEST(CheckNames, HoleRowOfSlabCheck34NamesItsFactors)
{
    const KieliSanasto v = Vocabulary(30);
    CheckLineContext context;
    context.vocabulary = &v;
    context.family = 2;
    // Reals 6 and 7 are the two factors. The line names them in reverse order: 0.4 from real 7
    // comes first under p154/22, then 0.9 from real 6 under p154/21.
    const double reals[15] = {50.0, 700.0, 2.0, 0.0, 0.0, 0.0, 0.9, 0.4};
    const int hole[5] = {34, 1, 0, 0, 2};
    EXPECT_EQ(CheckRowLine(context, hole, reals, true).text,
              "n961/2 2.00 MPa, (50 %), x = 700 mm, (p154/22=0.400, p154/21=0.900)");
    // With 1002 in place of 2 the line ends after the position, although both factors are still in
    // the row.
    const int cutting[5] = {34, 1, 0, 0, 1002};
    EXPECT_EQ(CheckRowLine(context, cutting, reals, true).text, "n961/2 2.00 MPa, (50 %), x = 700 mm");
}

TEST(CheckNames, NoUtilisationNoLine)
{
    const KieliSanasto v = Vocabulary(30);
    CheckLineContext context;
    context.vocabulary = &v;
    const int ints[5] = {5, 1, 0, 0, 0};
    // Zero is the boundary and is hidden like a negative value; a utilisation has to be above 0 to
    // give a line.
    for (double u : {0.0, -3.0}) {
        const double reals[15] = {u, 100.0, 0, 0, 1000.0};
        EXPECT_FALSE(CheckRowLine(context, ints, reals, false).shown) << u;
    }
}

// The design tree and the result text (and so the report) name every check
// alike with the shipped texts: the tree's name, less the colon that leads
// to its value, is the result text's name. Every code the tree shows for
// some family, on the member or at a location, is walked.
TEST(CheckNames, TreeAndResultTextNameEachCheckAlike)
{
    KieliSanasto v;
    // A failed load must end the test at once, as the names compared below come from these two
    // files.
    ASSERT_EQ(v.LoadTexts(std::string(VELTRANO_SOURCE_DATA) + "/EC5_EN/lang001.dat"), 0);
    ASSERT_EQ(v.LoadPrintTexts(std::string(VELTRANO_SOURCE_DATA) + "/EC5_EN/lang101.dat"), 0);
    std::set<int> walked;
    // Walks 1000 codes, 7 families, both row kinds and two values of real 6. Both values are
    // needed: code 2 on a member row is hidden when real 6 is above 1, while code 23 is hidden at
    // 1.0 and shown at 1.4.
    for (int code = 0; code < 1000; ++code)
        for (int family = 0; family <= 6; ++family)
            for (const bool location : {false, true})
                for (const double r6 : {0.0, 1.5}) {
                    CheckLineContext tree;
                    tree.vocabulary = &v;
                    tree.family = family;
                    // Both switches and both marks are on, so that rows depending on them, such as
                    // codes 12 and 13, are not skipped.
                    tree.bucklingCheck = tree.lateralBucklingCheck = 1;
                    tree.tensionMark = tree.compressionMark = true;
                    tree.holeCheckName = tree.holeDetailLabel = "Shear at a hole";
                    PrintCheckContext text;
                    text.vocabulary = &v;
                    text.family = family;
                    text.tensionMark = text.compressionMark = true;
                    text.holeCheckName = tree.holeCheckName;
                    const int ints[5] = {code, 1, 0, 0, 1};
                    const double reals[15] = {85.0, 1500.0, 12.5, 20.0, 3.25e6, 4.0e6, r6, 0.5, 2000.0, 2400.0};
                    const CheckLine line = CheckRowLine(tree, ints, reals, location);
                    // Only rows the tree shows are compared. A row that the result text alone
                    // shows passes unnoticed here.
                    if (!line.shown)
                        continue;
                    SCOPED_TRACE(testing::Message() << "code " << code << ", family " << family
                                                    << (location ? ", location row" : ", member row"));
                    walked.insert(code);
                    const PrintCheckLine printed = PrintCheckRowLine(text, ints, reals, location, "Hole 1 (1500)");
                    ASSERT_TRUE(printed.shown) << line.text;
                    // The lines start with the names they are said to have.
                    EXPECT_EQ(line.text.rfind(line.name + " ", 0), 0u) << line.text;
                    // Searching backwards from position 0 can match only at the start, so 0 means
                    // the text begins with the name. The result text parts name and value with a
                    // tab, the tree with a space.
                    EXPECT_EQ(printed.text.rfind(printed.name + "\t", 0), 0u) << printed.text;
                    // Without this, two names that both fell back to the placeholder for an absent
                    // text would count as alike.
                    EXPECT_NE(printed.name, KieliSanasto::NoText);
                    EXPECT_EQ(CheckNameWithoutColon(line), printed.name)
                        << "tree: " << line.text << "\nresult text: " << printed.text;
                }
    // The check codes of the design runs and the support checks, each shown
    // by the tree.
    for (int code : {1,  2,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 31, 34, 37, 41,
                     42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58, 59, 61, 62, 63, 64, 65, 66,
                     67, 68, 69, 81, 82})
        EXPECT_TRUE(walked.count(code)) << "code " << code << " was not walked";
}
