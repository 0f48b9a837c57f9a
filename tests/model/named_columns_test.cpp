// The named columns and settings read the cells and numbers the stored
// formats hold: a row line as the table files and input files write it is
// read back through the names.
#include "ConnectorVektori.h"
#include "I_profVektori.h"
#include "KuormaVektori.h"
#include "LaattaPalkkiVektori.h"
#include "LiimaPalkkiVektori.h"
#include "LisaOsatVektori.h"
#include "LoviVektori.h"
#include "NumberedSettings.h"
#include "ProfiiliVektori.h"
#include "Qellukuvektori.h"
#include "RakenneVektori.h"
#include "ReikaVektori.h"
#include "SivuTukiVektori.h"
#include "TulosVektorit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected cell: kind 't', 'i' or 'r', the named column, the value
// (texts compare as strings).
struct Cell {
    char kind;
    int column;
    // Holds whole numbers too; they are cast back to int for the comparison.
    double value;
    // Read only for kind 't', so the number cells leave it out.
    const char* text = nullptr;
};

// Adds the line as one row and compares the cells named. It reads row 0, so the table must be
// empty when it is passed in, and each table serves one line. Columns count within their own kind:
// text 0, int 0 and real 0 are three different cells.
void ExpectCells(Qelvektori& table, const std::string& line, const std::vector<Cell>& cells)
{
    SCOPED_TRACE(line);
    // Ends this helper only, not the calling test, which goes on to its next table.
    ASSERT_EQ(table.AddRowFromText(line), 1);
    const int row = 0;
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::string(1, c.kind) + " " + std::to_string(c.column));
        switch (c.kind) {
        case 't':
            // Checked first because building a std::string from a null pointer is undefined.
            ASSERT_NE(table.GetText(row, c.column), nullptr);
            EXPECT_EQ(std::string(table.GetText(row, c.column)), c.text);
            break;
        case 'i': EXPECT_EQ(table.GetInt(row, c.column), static_cast<int>(c.value)); break;
        // Kind 'r', and any letter other than 't' and 'i', is compared as a real.
        default: EXPECT_DOUBLE_EQ(table.GetReal(row, c.column), c.value); break;
        }
    }
}

TEST(NamedColumns, MemberTablesReadTheirRowLayout)
{
    RakenneVektori geometry;
    // Emptied so that the line added next lands in row 0, where ExpectCells looks.
    geometry.Clear();
    // One text, two ints, then the reals: 2500 is the first real although it is the fourth field.
    // The number 6021000 must equal the constant FixityElasticY, so changing either one breaks the
    // reading of stored rows.
    ExpectCells(geometry, "S1;1;6021000;2500;90;1;3;1500",
                {{'t', GeometryText::Name, 0, "S1"},
                 {'i', GeometryInt::Type, RakenneVektori::Support},
                 {'i', GeometryInt::Fixity, FixityElasticY},
                 {'r', GeometryReal::X, 2500},
                 {'r', GeometryReal::Width, 90},
                 {'r', GeometryReal::Stiffener, 1},
                 {'r', GeometryReal::Connector, 3},
                 {'r', GeometryReal::Spring, 1500}});

    SivuTukiVektori lateral;
    // The position 1200 follows directly after the two ints, and 6002000 must match
    // LateralLowerEdge.
    ExpectCells(lateral, "L;1;6002000;1200;0;0;0;0",
                {{'i', LateralInt::Type, 1}, {'i', LateralInt::Restraint, LateralLowerEdge}, {'r', LateralReal::X, 1200}});

    // The row text of a hole import: name;shape;edge reference;0;0;0;x;width;height;edge.
    ReikaVektori holes;
    ExpectCells(holes, "h;1;2;0;0;0;1500;200.0;150.0;75.0;0",
                {{'t', HoleText::Name, 0, "h"},
                 {'i', HoleInt::Shape, 1},
                 {'i', HoleInt::EdgeReference, 2},
                 {'r', HoleReal::X, 1500},
                 {'r', HoleReal::Width, 200},
                 {'r', HoleReal::Height, 150},
                 {'r', HoleReal::EdgeDistance, 75}});

    LoviVektori notches;
    // Laid out as the hole row is, with one name and five ints before the position. The position
    // is 0 here, so 120 must be read as D1 and not as X.
    ExpectCells(notches, "n;15;2;0;0;0;0;120.0;300.0;30.0;0",
                {{'i', NotchInt::Type, 15},
                 {'i', NotchInt::Side, 2},
                 {'r', NotchReal::X, 0},
                 {'r', NotchReal::D1, 120},
                 {'r', NotchReal::D2, 300},
                 {'r', NotchReal::Angle, 30}});

    LisaOsatVektori parts;
    // Three texts come first, so the first int is the fourth field. The kind is stored twice, as
    // the text "iclip" and as the number 1, and each has its own column.
    ExpectCells(parts, "2xc;second;iclip;1;0;0;0;0;100;300;40;60;8020;55;1.5;2.5;0;0",
                {{'t', PartText::Name, 0, "2xc"},
                 {'t', PartText::Second, 0, "second"},
                 {'t', PartText::KindName, 0, "iclip"},
                 {'i', PartInt::Kind, LisaOsatVektori::Clip},
                 {'r', PartReal::X1, 100},
                 {'r', PartReal::X2, 300},
                 {'r', PartReal::Dimension1, 40},
                 {'r', PartReal::Dimension2, 60},
                 {'r', PartReal::Value, 8020},
                 {'r', PartReal::Utilisation, 55},
                 {'r', PartReal::Force1, 1.5},
                 {'r', PartReal::Force2, 2.5}});
}

TEST(NamedColumns, LoadTablesReadTheirRowLayout)
{
    KuormaVektori loads(20, 20, 2);
    // Five ints stand between the name and the first real; the last two are not named here. The
    // three psi values follow in order, then the two movable shares, ultimate before
    // serviceability.
    ExpectCells(loads.loadCases, "Snow;2;4;1;0;0;0.7;0.5;0.2;30;10;0;0;0;0;0",
                {{'t', LoadCaseText::Name, 0, "Snow"},
                 {'i', LoadCaseInt::DurationClass, 2},
                 {'i', LoadCaseInt::Source, 4},
                 {'i', LoadCaseInt::Part, 1},
                 {'r', LoadCaseReal::Psi0, 0.7},
                 {'r', LoadCaseReal::Psi1, 0.5},
                 {'r', LoadCaseReal::Psi2, 0.2},
                 {'r', LoadCaseReal::MovableUltimate, 30},
                 {'r', LoadCaseReal::MovableServiceability, 10}});

    // Header and factor rows share one table class and one layout, but the fourth field changes
    // its meaning: here it is the group, 7, and in the factor row below it is the load case, 1.
    // The field before it is the design type in the header and 0 in the factor row.
    KuormaYhdVektori header(20, 20, 2);
    ExpectCells(header, "LC3;2;11;7;0;0",
                {{'t', CombinationText::Name, 0, "LC3"},
                 {'i', CombinationInt::Index, 2},
                 {'i', CombinationInt::DesignType, DesignFireUltimate},
                 {'i', CombinationInt::Group, 7}});
    // A table of its own, since ExpectCells would otherwise read the header again from row 0.
    KuormaYhdVektori factor(20, 20, 2);
    ExpectCells(factor, "LC3;2;0;1;1.5;2",
                {{'i', CombinationInt::LoadCase, 1},
                 {'r', CombinationReal::Factor, 1.5},
                 {'r', CombinationReal::PsiSelector, 2}});
}

TEST(NamedColumns, SectionLibrariesReadTheirBuiltInRows)
{
    ProfiiliVektori profiles(20, 20);
    // The row comes from the class itself, so a change to the built-in text shows up here as well
    // as a change to the columns.
    ExpectCells(profiles, ProfiiliVektori::BuiltInRow,
                {{'t', SectionText::Name, 0, "50*100"},
                 {'i', ProfileInt::Plies, 1},
                 {'i', ProfileInt::Visible, 1},
                 {'r', ProfileReal::Width, 50},
                 {'r', ProfileReal::Height, 100},
                 {'r', ProfileReal::PlyGap, 0}});

    I_profVektori joists(20, 20);
    // The stiffnesses are given both in exponent form and as plain digits, and both must parse.
    // Values such as 4815018000 do not fit a 32-bit int, so they have to stay in the real columns.
    ExpectCells(joists, I_profVektori::BuiltInRow,
                {{'i', JoistInt::Type, 1},
                 {'r', JoistReal::Width, 38},
                 {'r', JoistReal::Height, 195},
                 {'r', JoistReal::Third, 39},
                 {'r', JoistReal::WebThickness, 10},
                 {'r', JoistReal::EIy, 2.40808E+11},
                 {'r', JoistReal::EIz, 4815018000},
                 {'r', JoistReal::EA, 40014000},
                 {'r', JoistReal::GIt, 378692496},
                 {'r', JoistReal::GAs1, 1539000},
                 {'r', JoistReal::GAs2, 1482000},
                 {'r', JoistReal::FirstResistance, 6.31},
                 {'r', JoistReal::LastResistance, 89},
                 {'r', JoistReal::VerticalOnly, 0}});

    LaattaPalkkiVektori slabs(20, 20);
    // The numbers agree with each other: 20 + 200 + 20 gives the height of 240, and a 45 wide rib
    // centred in the width of 200 leaves (200 - 45) / 2 = 77.5 on either side. Keep this so when
    // the built-in row is changed.
    ExpectCells(slabs, LaattaPalkkiVektori::SemiBoxedBuiltInRow,
                {{'i', SlabInt::Kind, 3},
                 {'i', SlabInt::RibCount, 1},
                 {'i', SlabInt::DesignedRib, 1},
                 {'i', SlabInt::RibMaterial, 1},
                 {'r', SlabReal::Width, 200},
                 {'r', SlabReal::Height, 240},
                 {'r', SlabReal::RibHeight, 200},
                 {'r', SlabReal::TopThickness, 20},
                 {'r', SlabReal::BottomThickness, 20},
                 {'r', SlabReal::FirstRibWidth, 45},
                 {'r', SlabReal::TopOverhangFirst, 77.5},
                 {'r', SlabReal::BottomOverhangLast, 77.5},
                 {'r', SlabReal::EdgeStrip, 200},
                 {'r', SlabReal::MiddleStrip, 300}});

    LiimaPalkkiVektori glued(20, 20);
    // Mind the order: the materials run web, top, bottom, but the flange heights run bottom, top.
    // The cells differ in value so that a swapped pair fails: 90 must be the bottom flange and 100
    // the top.
    ExpectCells(glued, "G;1;1;4;5;6;0;0;0;0;0;135;400;90;100;45;40;0;0;0;0",
                {{'i', GluedInt::Kind, 1},
                 {'i', GluedInt::WebMaterial, 4},
                 {'i', GluedInt::TopMaterial, 5},
                 {'i', GluedInt::BottomMaterial, 6},
                 {'r', GluedReal::Width, 135},
                 {'r', GluedReal::Height, 400},
                 {'r', GluedReal::BottomFlangeHeight, 90},
                 {'r', GluedReal::TopFlangeHeight, 100},
                 {'r', GluedReal::WebWidth, 45},
                 {'r', GluedReal::FlangeWidth, 40}});
}

TEST(NamedColumns, ConnectorCandidateCells)
{
    ConnectorVektori connectors(20, 20);
    // The argument order is not the column order: 3 goes to Filter, 7 to Type and 5 to TypeText.
    // Selected and Origin are not passed in; a new candidate starts with 1 and -1.
    const int row = connectors.AddCandidate(2, "Hanger A", 1.0, 2.0, 90.0, 3, 7, 5);
    ASSERT_EQ(row, 0);
    EXPECT_EQ(std::string(connectors.GetText(row, ConnectorText::Name)), "Hanger A");
    EXPECT_EQ(connectors.GetInt(row, ConnectorInt::Type), 7);
    EXPECT_EQ(connectors.GetInt(row, ConnectorInt::Support), 2);
    EXPECT_EQ(connectors.GetInt(row, ConnectorInt::Selected), 1);
    EXPECT_EQ(connectors.GetInt(row, ConnectorInt::Origin), -1);
    EXPECT_EQ(connectors.GetInt(row, ConnectorInt::TypeText), 5);
    EXPECT_EQ(connectors.GetInt(row, ConnectorInt::Filter), 3);
    EXPECT_DOUBLE_EQ(connectors.GetReal(row, ConnectorReal::BearingWidth), 90.0);
}

TEST(NamedColumns, CheckRowKeysAndOrder)
{
    // The member table keys on code and group and keeps the higher
    // utilisation; the named cells are the ones it keys and compares.
    JannitysTulosVektori table(20, 20);
    double reals[15] = {};
    int ints[5] = {};
    ints[CheckInt::Code] = 12;
    ints[CheckInt::Group] = 1;
    ints[CheckInt::Combination] = 4;
    reals[CheckReal::Utilisation] = 80.0;
    reals[CheckReal::X] = 1500.0;
    // The first row for code 12 and group 1 has nothing to compare with, so it is added.
    ASSERT_EQ(table.StoreIfGreater(reals, ints), TulosVektoriPohja::Added);
    // Same code and group with 95 against 80, so the stored row is overwritten and the count stays
    // at 1.
    reals[CheckReal::Utilisation] = 95.0;
    EXPECT_EQ(table.StoreIfGreater(reals, ints), TulosVektoriPohja::Replaced);
    // Code and utilisation are unchanged; the new group alone makes a new key and so a second row.
    ints[CheckInt::Group] = 2;
    EXPECT_EQ(table.StoreIfGreater(reals, ints), TulosVektoriPohja::Added);
    ASSERT_EQ(table.rowCount, 2);
    EXPECT_EQ(table.GetInt(0, CheckInt::Group), 1);
    EXPECT_DOUBLE_EQ(table.GetReal(0, CheckReal::Utilisation), 95.0);
    EXPECT_EQ(table.GetInt(0, CheckInt::Combination), 4);
}

TEST(NamedSettings, ValueOrTheReadersFallback)
{
    Qellukuparivektori store(20, 20);
    store.SetOrAdd(setting::Gravity, 9.80665);
    // A stored number wins. ClipValue is not in the store and gives its fallback of 4010, while
    // PitchLimit has no fallback and gives 0; hasFallback tells such a 0 from a fallback that
    // happens to be 0.
    EXPECT_DOUBLE_EQ(SettingValue(store, setting::Gravity), 9.80665);
    EXPECT_DOUBLE_EQ(SettingValue(store, setting::ClipValue), 4010.0);
    EXPECT_DOUBLE_EQ(SettingValue(store, setting::PitchLimit), 0.0);
    EXPECT_FALSE(setting::PitchLimit.hasFallback);
    EXPECT_EQ(setting::InputFileGroup2Line4.FallbackInt(), 22);
    // A name converts to its number wherever a number is asked for.
    double value = 0.0;
    EXPECT_TRUE(store.Get(setting::Gravity, value));
    EXPECT_EQ(static_cast<int>(setting::ShearReduction), 308);
}

} // namespace
