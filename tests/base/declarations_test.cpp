/*
 * Checks typed variable declarations of the form "kind name = value", first parsed from single
 * lines and then looked up and written in the numbered groups of a file. Parsing yields a kind, 0
 * for no declaration, and fills only the outputs that fit it. Writing changes the row that already
 * has the name, or else adds one, with its group if need be.
 */
#include "Declarations.h"

#include "CSVTiedosto.h"

#include <gtest/gtest.h>

namespace {

struct DeclCase {
    const char* line;
    // 3 is int, 2 is double, 1 is string and 0 is no declaration.
    int kind;
    const char* name;
    const char* value;
    int integer;
    double real;
};

class Declaration : public ::testing::TestWithParam<DeclCase> {};

TEST_P(Declaration, Parses)
{
    const auto& c = GetParam();
    // Start values that no case yields by parsing: where a case expects -99, the parser must leave
    // that output alone.
    std::string name = "-", value = "-";
    int integer = -99;
    double real = -99.0;
    EXPECT_EQ(ParseVariableDeclaration(c.line, &name, &value, &integer, &real), c.kind) << c.line;
    if (c.kind == 0)
        return;
    EXPECT_EQ(name, c.name) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
    EXPECT_EQ(integer, c.integer) << c.line;
    EXPECT_DOUBLE_EQ(real, c.real) << c.line;
}

// Integers round down, so 2.7 gives 2 and -2.5 gives -3. A string value ends at a second equals
// sign, unless a quote directly follows the first one.
INSTANTIATE_TEST_SUITE_P(Cases, Declaration, ::testing::Values(
    DeclCase{"INT a=5", 3, "a", "5", 5, 5.0},
    DeclCase{"  int P502 = 3 \r", 3, "P502", "3", 3, 3.0},
    DeclCase{"int a = 2.7", 3, "a", "2.7", 2, 2.7},
    DeclCase{"int a = -2.5", 3, "a", "-2.5", -3, -2.5},
    DeclCase{"double d = 1.25", 2, "d", "1.25", -99, 1.25},
    DeclCase{"double d = abc", 2, "d", "abc", -99, 0.0},
    DeclCase{"string s = x = y", 1, "s", "x", -99, -99.0},
    DeclCase{"string s =\"a=b\" tail", 1, "s", "\"a=b\" tail", -99, -99.0},
    DeclCase{"string s = \"a=b\"", 1, "s", "\"a", -99, -99.0},
    DeclCase{"String Name = Beam 1", 1, "Name", "Beam 1", -99, -99.0},
    DeclCase{"double d =", 0, "", "", 0, 0},
    DeclCase{"int a", 0, "", "", 0, 0},
    DeclCase{"int =5", 0, "", "", 0, 0},
    DeclCase{"integer a = 5", 0, "", "", 0, 0},
    DeclCase{"float f = 1", 0, "", "", 0, 0}));

TEST(Declarations, FindUpdateAndWrite)
{
    CSVTiedosto f;
    f.LoadFromStrings({"[ ==== 5 ==== ]", "double P502 = 1", "int P382 = 2", "int P382 = 9", "[ ==== 6 ==== ]"});
    std::string value;
    int i = 0;
    double d = 0;
    EXPECT_EQ(FindVariable(f, 5, "P382", &value, &i, &d), 1);
    EXPECT_EQ(i, 2) << "the first declaration wins";
    EXPECT_EQ(FindVariable(f, 5, "p382", &value, &i, &d), 0) << "names compare exactly";
    EXPECT_EQ(HasVariable(f, 6, "P382"), 0);

    // The 3 asks for an int, but it counts only when a row is added.
    WriteVariable(f, 5, 3, "P502", "2");
    EXPECT_EQ(f.GetRow(5, 1), "double P502 = 2") << "the row keeps its declared kind";
    WriteVariable(f, 5, 3, "P15", "1");
    EXPECT_EQ(f.GetRowCount(5), 4);
    EXPECT_EQ(f.GetRow(5, 4), "int P15 = 1");
    EXPECT_EQ(UpdateVariable(f, 5, "missing", "1"), 0);

    // Group 7 does not exist yet, so its header is added along with the row: 5 lines loaded, 1 for
    // P15 and 2 here make 8.
    WriteVariable(f, 7, 1, "owner", "Example Ltd");
    EXPECT_EQ(f.GetRow(7, 0), "[ ==== 7 ==== ]");
    EXPECT_EQ(f.GetRow(7, 1), "string owner = Example Ltd");
    EXPECT_EQ(f.LineCount(), 8);
}

} // namespace
