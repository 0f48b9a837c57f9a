#include "TextFields.h"
#include "TextParsing.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char* text;
    double low, high;
    int rc;
    double value;
};

class ParseNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumber, CodesAndValues)
{
    const auto& c = GetParam();
    std::string t = c.text;
    double v = -1.0;
    EXPECT_EQ(ParseNumberInRange(t, v, c.low, c.high), c.rc) << c.text;
    if (c.rc == 0) {
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseNumber, ::testing::Values(
    NumberCase{"12,5", -1e36, 1e36, 0, 12.5},
    NumberCase{"12 ", -1e36, 1e36, 0, 12},
    NumberCase{"1 2", -1e36, 1e36, -1, 0},
    NumberCase{"", -1e36, 1e36, -1, 0},
    NumberCase{" ", -1e36, 1e36, -1, 0},
    NumberCase{"  7\nrest", -1e36, 1e36, 0, 7},
    NumberCase{"3e40", -1e36, 1e36, -2, 0},
    NumberCase{"-5", 0, 10, -2, 0},
    NumberCase{"nan", -1e36, 1e36, -1, 0},
    NumberCase{"inf", -1e36, 1e36, -1, 0},
    NumberCase{"0x1p3", -1e36, 1e36, -1, 0},
    NumberCase{"1,5,5", -1e36, 1e36, -1, 0}));

struct SplitCase {
    const char* line;
    std::vector<int> order;
    int quoteMode;
    int rc;
    std::vector<std::string> texts;
    std::vector<double> reals;
    std::vector<int> ints;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, FieldsCodesAndStoredValues)
{
    const auto& c = GetParam();
    std::vector<std::string> t;
    std::vector<double> r;
    std::vector<int> i;
    EXPECT_EQ(SplitFields(';', c.line, c.order.data(), &t, &r, &i, c.quoteMode), c.rc) << c.line;
    EXPECT_EQ(t, c.texts) << c.line;
    EXPECT_EQ(r, c.reals) << c.line;
    EXPECT_EQ(i, c.ints) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Cases, Split, ::testing::Values(
    SplitCase{"B1;2;0;45.000;200.000", {5, 1, 3, 3, 2, 2}, 0, 0, {"B1"}, {45, 200}, {2, 0}},
    SplitCase{"a;;c", {3, 1, 1, 1}, 0, -1, {"a"}, {}, {}},
    SplitCase{"\"x;y\";5", {2, 1, 3}, 1, 0, {"x;y"}, {}, {5}},
    SplitCase{"\"x;y\";5", {2, 1, 3}, 0, -2, {"\"x"}, {}, {}},
    SplitCase{" \"x\" ; 5", {2, 1, 3}, 2, 0, {"\"x\""}, {}, {5}},
    SplitCase{"2.0;-3;1,5", {3, 3, 3, 2}, 0, 0, {}, {1.5}, {2, -3}},
    // A whole-number field holds a whole number: a fraction is refused,
    // never cut off.
    SplitCase{"2.7;-3;1,5", {3, 3, 3, 2}, 0, FieldNotWhole, {}, {}, {}},
    SplitCase{"2;-2.5;1,5", {3, 3, 3, 2}, 0, FieldNotWhole, {}, {}, {2}},
    SplitCase{"1;2", {3, 3, 3, 3}, 0, -1, {}, {}, {1, 2}},
    SplitCase{"\n", {1, 1}, 0, -1, {}, {}, {}},
    SplitCase{"", {1, 1}, 0, FieldMissing, {}, {}, {}},
    SplitCase{"1;2;extra;fields", {2, 3, 3}, 0, 0, {}, {}, {1, 2}},
    SplitCase{"x;3e9", {2, 1, 3}, 0, -2, {"x"}, {}, {}},
    SplitCase{"a;b", {3, 1, 9, 1}, 0, -1, {"a"}, {}, {}},
    SplitCase{"a;b;c", {3, 1, 9, 1}, 0, 0, {"a", "c"}, {}, {}}));

TEST(SplitTexts, QuotesAndBracketsHoldSeparators)
{
    std::vector<std::string> t;
    EXPECT_EQ(SplitTexts(';', "f(a;b); \"c d\";e", 10, t, false), 3);
    EXPECT_EQ(t, (std::vector<std::string>{"f(a;b)", "\"c d\"", "e"}));
    EXPECT_EQ(SplitTexts(';', "f(a;b); \"c d\";e", 10, t, true), 3);
    EXPECT_EQ(t[1], "c d");
    EXPECT_EQ(SplitTexts(';', "a;b;", 10, t, false), 2);
    EXPECT_EQ(SplitTexts(';', "a;;b", 10, t, false), 3);
    EXPECT_EQ(t[1], "");
    EXPECT_EQ(SplitTexts(';', "a;b;c", 2, t, false), 2);
    EXPECT_EQ(SplitTexts(';', "", 10, t, false), 0);
    EXPECT_EQ(SplitTexts(';', "a;b", 0, t, false), 0);
}

TEST(Fields, PickingAndCounting)
{
    EXPECT_EQ(GetNthField(';', "a;;c", 3), "");
    EXPECT_EQ(GetNthField(';', "a;b;c", 2), "b");
    EXPECT_EQ(GetNthField(';', "a;b;c", 4), "");
    EXPECT_EQ(GetNthField(';', "a;b\nc", 2), "b");
    EXPECT_EQ(CountFields(';', "a;b;"), 3);
    EXPECT_EQ(CountFields(';', ""), 1);
}

TEST(Fields, PlainSplitKeepsEveryFieldAsItStands)
{
    using V = std::vector<std::string>;
    const std::pair<const char*, V> cases[] = {
        {"", V{""}},
        {"a", V{"a"}},
        {"a;b;c", V{"a", "b", "c"}},
        {"a;;c", V{"a", "", "c"}},
        {";", V{"", ""}},
        {"a;b;", V{"a", "b", ""}},
        {" \"x;y\" ;2", V{" \"x", "y\" ", "2"}},
    };
    for (const auto& [text, fields] : cases) {
        EXPECT_EQ(SplitPlain(';', text), fields) << text;
        EXPECT_EQ(static_cast<int>(SplitPlain(';', text).size()), CountFields(';', text)) << text;
    }
}

TEST(Paths, ShortenForCaptions)
{
    struct Case {
        const char* in;
        int max;
        const char* out;
    } cases[] = {
        {"C:\\work\\projects\\beam.s01", 20, "C:\\...\\beam.s01"},
        {"C:\\work\\projects\\beam.s01", -1, "beam.s01"},
        {"/home/u/projects/beam.s01", 10, "/ho.../beam.s01"},
        {"beam.s01", 3, "beam.s01"},
        {"C:\\a\\b.s01", 0, "C:\\a\\b.s01"},
        {"C:\\a\\b.s01", 100, "C:\\a\\b.s01"},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        ShortenPath(t, c.max);
        EXPECT_EQ(t, c.out) << c.in << " " << c.max;
    }
}

TEST(Strip, EnclosingCharacter)
{
    std::string t = "\"abc\"";
    StripEnclosingChar(t, '"');
    EXPECT_EQ(t, "abc");
    t = "\"abc";
    StripEnclosingChar(t, '"');
    EXPECT_EQ(t, "abc");
    t = "\"";
    StripEnclosingChar(t, '"');
    EXPECT_EQ(t, "");
}

// A field written by QuoteField reads back whole with UnquoteField, quotes
// at either end included; a field that files have always written quoted
// reads without its quotes, any other as it stands.
TEST(Fields, QuotedFieldsGiveTheirTextBack)
{
    for (const char* text : {"Beam \"B1\"", "\"Main\" beam", "\"Quoted\"", "\"", "\"\"", "\"\"\"", "", " ", "plain",
                             "Träger \"ä\""}) {
        EXPECT_EQ(UnquoteField(QuoteField(text)), text) << text;
        const std::string t = text;
        const bool readsQuoted = t.size() >= 2 && t.front() == '"' && t.back() == '"';
        EXPECT_EQ(QuoteField(text), readsQuoted ? "\"" + t + "\"" : t) << text;
    }
    EXPECT_EQ(UnquoteField("\"Beam A\""), "Beam A");
    EXPECT_EQ(UnquoteField("\"Beam A"), "\"Beam A");
    EXPECT_EQ(UnquoteField("Beam A\""), "Beam A\"");
}

// A cut counts characters: "ä" and "é" are two bytes each and one letter.
TEST(Fields, CutsCountCharactersNotBytes)
{
    struct Case {
        const char* text;
        std::size_t n;
        const char* cut;
    };
    const Case cases[] = {
        {"abcdef", 3, "abc"},       {"äöé", 2, "äö"},  {"aäb", 2, "aä"},    {"äöé", 3, "äöé"},
        {"äöé", 10, "äöé"},         {"", 5, ""},       {"abc", 0, ""},      {"€uro", 1, "€"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutCharacters(c.text, c.n), c.cut) << c.text << " " << c.n;
    // 59 letters of two bytes each: all of them, 118 bytes.
    std::string name;
    for (int i = 0; i < 70; ++i)
        name += "ä";
    EXPECT_EQ(CutCharacters(name, 59).size(), 118u);
    // A cut by bytes ends before the letter it would split.
    EXPECT_EQ(CutUtf8("aäb", 2), "a");
    EXPECT_EQ(CutUtf8("aäb", 3), "aä");
    EXPECT_EQ(CutUtf8("abc", 5), "abc");
}

// A text shown in a message: the bytes no reader takes as written (NUL,
// the other control characters but tab, DEL, bytes that are no UTF-8
// text) in hex, everything else as it stands.
TEST(TextCutting, EscapedBytesShowsBytesThatAreNoTextInHex)
{
    const struct {
        std::string text, shown;
    } cases[] = {
        {"LC2;1;0;2", "LC2;1;0;2"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"a\tb", "a\tb"},
        {"\x01\x7f", "\\x01\\x7F"},
        {"\xff\xfe garbage", "\\xFF\\xFE garbage"},
        {"kfi \xc3", "kfi \\xC3"},  // a letter cut short
        {"\xc3\xa4\xe2\x82\xac", "\xc3\xa4\xe2\x82\xac"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapedBytes(c.text), c.shown) << c.shown;
}

// A damaged line as a message shows it: letters as they are, every byte a
// reader could not show (or a terminal would act on) escaped, and a long
// line cut with its length.
TEST(TextCutting, EscapedTextShowsEveryByteAsPlainText)
{
    struct Case {
        std::string text;
        std::size_t most;
        std::string shown;
    } cases[] = {
        {"45x95;1;1", 60, "\"45x95;1;1\""},
        {std::string("a\0b\x1b[2Jc\x7f", 9), 60, "\"a\\x00b\\x1B[2Jc\\x7F\""},
        {"p\xe4\xff\xc3\xa4\xed\xa0\x80", 60, "\"p\\xE4\\xFF\xc3\xa4\\xED\\xA0\\x80\""},
        {"C:\\x \"q\"", 60, "\"C:\\\\x \\\"q\\\"\""},
        {"\xc3\xa4\xc3\xa4\xc3\xa4xyz", 4, "\"\xc3\xa4\xc3\xa4\xc3\xa4x...\" (9 bytes)"},
        {"", 60, "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapedText(c.text, c.most), c.shown) << c.text;
}

TEST(FixityCode, DecodesIntoAFixedArray)
{
    struct Case {
        long long code;
        DigitCode digits;
    } cases[] = {
        {6111000, {6, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {6001000, {6, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {6111111, {6, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
        {12, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-6111111, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A count of 9 fills the array and never writes past it.
        {9111111111LL, {9, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {999999999999LL, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        DigitCode d;
        d.fill(7);
        DecodeDigitCode(c.code, d);
        EXPECT_EQ(d, c.digits) << c.code;
    }
    DigitCode d;
    DecodeDigitText("3x1", d);
    EXPECT_EQ(d, (DigitCode{3, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

} // namespace

// A text field shows for typing without the files' "no text" blank and
// without blanks around it; what is typed is stored without them, and an
// empty field as the single blank the files hold.
TEST(TextFields, ShownWithoutTheNoTextBlankAndStoredAsTyped)
{
    const struct {
        const char* stored;
        const char* shown;
    } shown[] = {
        {" ", ""}, {"", ""}, {" ?", ""}, {"A. Engineer", "A. Engineer"}, {" A. Engineer", "A. Engineer"},
        {"Floor joist J1 \t", "Floor joist J1"}, {"?", "?"},
    };
    for (const auto& c : shown)
        EXPECT_EQ(ShownTextField(c.stored), c.shown) << '"' << c.stored << '"';
    const struct {
        const char* typed;
        const char* stored;
    } stored[] = {
        {"A. Engineer", "A. Engineer"}, {" A. Engineer ", "A. Engineer"}, {"", " "}, {"   ", " "}, {"Hall B", "Hall B"},
    };
    for (const auto& c : stored)
        EXPECT_EQ(StoredTextField(c.typed), c.stored) << '"' << c.typed << '"';
}
