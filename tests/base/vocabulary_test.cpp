#include "KieliSanasto.h"

#include "Qelkryptaus.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include "testutil.h"

namespace {

// A language file with the awkward corners: a preamble, two groups numbered 7
// (1 and 4 rows), a group whose next neighbour follows at once, a header with
// a negative number and a text holding "//".
const std::vector<std::string> kLanguage = {
    "language: English",                 // line 1
    "[ ==== 101 ==== ]",                 // line 2
    "Span",                              // 101.1
    "Overhang",                          // 101.2
    "[ ==== 102 ==== ]",                 // line 5
    "Neighbour row",                     // 102.1
    "[ ==== 7 ==== ]",                   // line 7
    "first seven, row 1",                // 7.1 (first group 7)
    "[ ==== -3 ==== ]",                  // line 9
    "counted for -3",                    //
    "[ ==== 7 ==== ]",                   // line 11
    "second seven, row 1",               // 7.1 (second group 7)
    "second seven, row 2",               //
    "http://example.org/doc // a note",  //
    "",                                  // 7.4: an empty text is a text
    "[ ==== 12 ==== ] trailing words",   // line 16
    "hangers.h04",                       // 12.1
};

struct TextCase {
    int group;
    int row;
    const char* text;
};

void checkCases(const KieliSanasto& v, bool print)
{
    const TextCase cases[] = {
        {101, 1, "Span"},
        {101, 2, "Overhang"},
        {101, 3, "NO TEXT"},  // not the header of 102, not 102's row
        {101, 4, "NO TEXT"},
        {101, 0, "NO TEXT"},  // row 0 would be the header line
        {101, -1, "NO TEXT"},
        {102, 1, "Neighbour row"},
        {102, 2, "NO TEXT"},  // would be the header of 7
        {7, 1, "second seven, row 1"},
        {7, 3, "http://example.org/doc // a note"},
        {7, 4, ""},
        {7, 5, "NO TEXT"},  // not the header of 12
        {12, 1, "hangers.h04"},
        {12, 2, "NO TEXT"},  // past the end of the file
        {-3, 1, "language: English"},  // a group of 0 or less addresses lines absolutely
        {3, 1, "NO TEXT"},
        {999, 1, "NO TEXT"},
        {0, 1, "language: English"},
        {0, 2, "[ ==== 101 ==== ]"},
        {-5, 17, "hangers.h04"},
        {0, 18, "NO TEXT"},
        {0, 0, "NO TEXT"},
    };
    for (const auto& c : cases) {
        std::string buffer = "untouched";
        const std::string& got = print ? v.GetPrintText(c.group, c.row, &buffer) : v.GetText(c.group, c.row, &buffer);
        EXPECT_EQ(got, c.text) << c.group << "." << c.row;
        if (std::string(c.text) == "NO TEXT")
            EXPECT_EQ(buffer, "untouched") << c.group << "." << c.row;
        else
            EXPECT_EQ(buffer, c.text) << c.group << "." << c.row;
        const std::string& via = v.GetTextFrom(print ? 2 : 1, c.group, c.row);
        EXPECT_EQ(via, c.text) << c.group << "." << c.row;
    }
}

void checkRowCounts(const KieliSanasto& v, bool print)
{
    auto count = [&](int g) { return print ? v.GetPrintRowCount(g) : v.GetRowCount(g); };
    EXPECT_EQ(count(101), 2);
    EXPECT_EQ(count(102), 1);
    EXPECT_EQ(count(7), 4) << "the last group of a number counts";
    EXPECT_EQ(count(-3), 1) << "rows count under any header";
    EXPECT_EQ(count(12), 1);
    EXPECT_EQ(count(55), 0);
}

TEST(Vocabulary, LookupsOfBothLists)
{
    KieliSanasto v;
    v.LoadTextsFromLines(kLanguage);
    v.LoadPrintTextsFromLines(kLanguage);
    checkCases(v, false);
    checkCases(v, true);
    checkRowCounts(v, false);
    checkRowCounts(v, true);
    EXPECT_EQ(v.GroupCount(), 6);
}

TEST(Vocabulary, TheListsAreSeparate)
{
    KieliSanasto v;
    v.LoadTextsFromLines({"[ ==== 1 ==== ]", "interface"});
    v.LoadPrintTextsFromLines({"[ ==== 1 ==== ]", "printout", "second"});
    EXPECT_EQ(v.GetText(1, 1), "interface");
    EXPECT_EQ(v.GetPrintText(1, 1), "printout");
    EXPECT_EQ(v.GetTextFrom(1, 1, 1), "interface");
    EXPECT_EQ(v.GetTextFrom(0, 1, 1), "printout");
    EXPECT_EQ(v.GetTextFrom(7, 1, 1), "printout");
    EXPECT_EQ(v.GetRowCount(1), 1);
    EXPECT_EQ(v.GetPrintRowCount(1), 2);
}

TEST(Vocabulary, TextsAskedForAndNotFoundAreNotedOnce)
{
    KieliSanasto v;
    v.LoadTextsFromLines({"[ ==== 1 ==== ]", "interface"});
    v.LoadPrintTextsFromLines({"[ ==== 1 ==== ]", "printout"});
    EXPECT_EQ(v.GetText(1, 1), "interface");
    EXPECT_EQ(v.GetText(1, 2), "NO TEXT");
    EXPECT_EQ(v.GetPrintText(444, 1), "NO TEXT");
    EXPECT_EQ(v.GetText(1, 2), "NO TEXT");
    EXPECT_EQ(v.GetText(0, 9), "NO TEXT");
    EXPECT_EQ(v.GetRowCount(7), 0);  // a count asks for no text
    const std::vector<KieliSanasto::Missing> expected = {{1, 1, 2}, {2, 444, 1}, {1, 0, 9}};
    EXPECT_EQ(v.TakeMissing(), expected);
    EXPECT_TRUE(v.TakeMissing().empty());
}

TEST(Vocabulary, EmptyVocabularyHasNoTexts)
{
    KieliSanasto v;
    EXPECT_EQ(v.GetText(1, 1), "NO TEXT");
    EXPECT_EQ(v.GetPrintText(0, 1), "NO TEXT");
    EXPECT_EQ(v.GetRowCount(1), 0);
    EXPECT_EQ(v.GroupCount(), 0);
}

TEST(Vocabulary, TheLaterGroupOfANumberWinsOnlyWhenItIsLongEnough)
{
    KieliSanasto v;
    v.LoadTextsFromLines({"[ ==== 5 ==== ]", "a1", "a2", "a3", "[ ==== 5 ==== ]", "b1", "[ ==== 6 ==== ]", "c1"});
    EXPECT_EQ(v.GetText(5, 1), "b1");
    EXPECT_EQ(v.GetText(5, 2), "a2") << "the earlier group has the row, the later has not";
    EXPECT_EQ(v.GetText(5, 3), "a3");
    EXPECT_EQ(v.GetText(5, 4), "NO TEXT");
    EXPECT_EQ(v.GetRowCount(5), 1);
}

TEST(Vocabulary, EncipheredFileReadsLikeThePlainOne)
{
    testutil::TempDir dir;
    const std::string plain = dir.file("lang001.dat");
    ASSERT_EQ(textfile::writeLinesAtomic(plain, kLanguage), 0);

    Qelkryptaus cipher;
    cipher.SetKey(37);
    std::vector<std::string> enciphered;
    cipher.EncipherLines(kLanguage, enciphered);
    ASSERT_NE(enciphered[3], kLanguage[2]) << "the test needs a visibly enciphered line";
    const std::string secret = dir.file("lang101.dat");
    ASSERT_EQ(textfile::writeLinesAtomic(secret, enciphered), 0);

    KieliSanasto v;
    ASSERT_EQ(v.LoadTexts(plain), 0);
    ASSERT_EQ(v.LoadPrintTexts(secret), 0);
    EXPECT_EQ(v.PrintTextLines(), kLanguage) << "deciphered, cipher header dropped";
    EXPECT_EQ(v.GetPrintText(0, 1), "language: English");
    checkCases(v, false);
    checkCases(v, true);
    checkRowCounts(v, true);
}

TEST(Vocabulary, WindowsLineEndsAreNotPartOfTheTexts)
{
    testutil::TempDir dir;
    const std::string path = dir.write("lang001.dat", "[ ==== 3 ==== ]\r\nOK\r\nCancel");
    KieliSanasto v;
    ASSERT_EQ(v.LoadTexts(path), 0);
    EXPECT_EQ(v.GetText(3, 1), "OK");
    EXPECT_EQ(v.GetText(3, 2), "Cancel");
}

TEST(Vocabulary, AMissingFileIsReportedAndKeepsTheTexts)
{
    testutil::TempDir dir;
    KieliSanasto v;
    v.LoadTextsFromLines({"[ ==== 1 ==== ]", "kept"});
    EXPECT_EQ(v.LoadTexts(dir.file("missing.dat")), -1);
    EXPECT_EQ(v.LoadPrintTexts(dir.file("missing.dat")), -1);
    EXPECT_EQ(v.GetText(1, 1), "kept");
}

TEST(Vocabulary, ALoneCipherHeaderIsAPlainLine)
{
    KieliSanasto v;
    v.LoadTextsFromLines({Qelkryptaus::HeaderKey0});
    EXPECT_EQ(v.GetText(0, 1), Qelkryptaus::HeaderKey0);
}

} // namespace
