// The check of a call's value and the reader behind it are one rule: every
// value a key takes reaches the member as it was given (read back from the
// member here), and every value at or beyond the key's limits that the
// member would not hold as given is refused, naming the key and the value.
// The same for the keyed model lines (the member, supports, loads) and for
// the values of the jobs themselves.
#include "CallKeys.h"
#include "ModelReset.h"
#include "callerfixture.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace resultstest;

namespace {

// The number a call's text stands for ("4,5" is 4.5).
double Number(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stod(text);
}

// The rows of a member without those of key (and of its range first..last
// when the row sets one of them).
std::string Without(const std::string& rows, int key)
{
    std::string kept;
    std::size_t start = 0;
    while (start < rows.size()) {
        const std::size_t end = rows.find('\n', start);
        const std::string row = rows.substr(start, end - start);
        if (row.rfind(std::to_string(key) + "=", 0) != 0)
            kept += row + "\n";
        start = end == std::string::npos ? rows.size() : end + 1;
    }
    return kept;
}

double SheetValue(const QELPUU_data& p, const char* name)
{
    std::string text;
    p.vibrationSheet.VariableValueText(name, text);
    return Number(text);
}

// The row of the load named name, -1 when there is none.
int RowNamed(const KuormaVektori& loads, const std::string& name)
{
    for (int r = 0; r < loads.rowCount; ++r) {
        const char* text = loads.GetText(r, LoadNameCol);
        if (text && name == text)
            return r;
    }
    return -1;
}

// The value of key k as the member holds it.
using ReadBack = std::function<double(Caller&, int k)>;

double Generator(Caller& c, int type, int set, int slot, bool whole)
{
    c.generator.LoadParameterSet(type);
    const auto s = static_cast<std::size_t>(set - 1), i = static_cast<std::size_t>(slot);
    return whole ? c.generator.ints[s][i] : c.generator.reals[s][i];
}

// The support rows of the member (the table keeps them in the order of x).
std::vector<int> Supports(const RakenneVektori& g)
{
    std::vector<int> rows;
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            rows.push_back(r);
    return rows;
}

// A job parameter the program reads itself (the hangers of job 11).
double JobParameter(Caller& c, int k)
{
    double v = 0.0;
    c.jobs.parameters.Get(k, v);
    return v;
}

struct KeyLimits {
    int first, last;
    int type;                           // the structure type of the member
    std::string member;                 // its rows beside the key
    std::vector<std::string> taken;     // at the key's limits: each reaches the member
    std::vector<std::string> refused;   // beyond them: each is refused by key and value
    ReadBack back;
    // A list key: its last row, taken, and the row after it, refused.
    std::function<int(const QELPUU_data&)> rows = nullptr;
    // The member the calls work on, when no key 1 of theirs starts it.
    std::function<void(Caller&)> start = nullptr;
};

// A tapered roof beam (a call works on one opened from its file).
void TaperedBeam(Caller& c)
{
    c.project->SetStructureTypeCode(6);
    ResetModel(*c.project, c.generator, nullptr);
}

const std::string Floor = "1=1\n50=C24\n51=45x245\n101=1\n111=4200\n";
const std::string FiveSpans = "1=1\n50=C24\n51=45x245\n101=5\n111=4000\n112=4000\n113=4000\n114=4000\n115=4000\n";
// Spans of 100 mm on supports without a width, which leaves the supports
// clear of each other.
const std::string ShortSpan = "1=1\n50=C24\n51=45x245\n101=1\n111=100\n121=0\n122=0\n";
const std::string ShortFiveSpans = "1=1\n50=C24\n51=45x245\n101=5\n111=100\n112=100\n113=100\n114=100\n115=100\n"
                                   "121=0\n122=0\n123=0\n124=0\n125=0\n126=0\n";
const std::string Roof = "1=2\n50=C24\n51=70x245\n";
const std::string Column = "1=3\n50=C24\n51=70x245\n";
const std::string Long = std::string(255, 'x'), TooLong = std::string(256, 'x');
// A text's limit counts characters: 255 characters with three two-byte
// letters (258 bytes) are taken, 256 are not.
const std::string LongLetters = std::string(252, 'x') + "\u00c4\u00c4\u00c4",
                  TooLongLetters = std::string(253, 'x') + "\u00c4\u00c4\u00c4";

// Every key of the first group the call table holds, at and beyond its
// limits in the shipped data (imposed-load categories 1 to 5, snow load types
// 1 to 3, setting 33 = 100 mm; the rows of the material and load-type tables
// as the data has them).
std::vector<KeyLimits> FirstGroupLimits()
{
    const auto cold = [](Caller& c) -> MitoitusAsetukset& { return c.project->coldSettings; };
    return {
        {1, 1, 1, "50=C24\n", {"1", "2", "3", "4", "3.0"}, {"0", "5", "2.5"},
         [](Caller& c, int) { return c.project->structureType; }},
        {11, 15, 1, Floor, {"", "Site A", Long, LongLetters}, {TooLong, TooLongLetters, std::string("a\0b", 3)},
         [](Caller& c, int k) { return c.project->projectTexts[static_cast<std::size_t>(k - 11)].size(); }},
        {21, 21, 1, Floor, {"B", Long, LongLetters}, {"", TooLong, TooLongLetters},
         [](Caller& c, int) { return c.project->geometry.memberName.size(); }},
        {31, 31, 1, Floor, {"r.txt", Long}, {"", TooLong}, [](Caller& c, int) { return c.jobs.resultFileName.size(); }},
        {41, 41, 1, Floor, {"i.s01", Long}, {"", TooLong}, [](Caller& c, int) { return c.jobs.inputFileName.size(); }},
        {61, 61, 1, Floor, {"1", "2000000000"}, {"0", "2000000001", "1.5"},
         [](Caller& c, int) { return c.jobs.keyedGroup; }},
        {101, 101, 1, FiveSpans, {"1", "5"}, {"0", "6", "1.5"},
         [](Caller& c, int) { return c.project->geometry.SpanCount(); }},
        {102, 102, 1, Floor, {"1", "3"}, {"0", "4"}, [](Caller& c, int) { return c.project->materials.serviceClass; }},
        {103, 103, 1, Floor, {"1", "3"}, {"0", "4"}, [](Caller& c, int) { return c.project->materials.gammaColumn; }},
        {104, 104, 1, Floor, {}, {"0", "1"}, nullptr},
        // An overhang or a span at the key's limit leaves no room for the
        // rest of a member of at most 100000 mm: the members of these keys
        // have spans of 100 mm, and a key takes what the rest leaves.
        {110, 110, 1, ShortSpan, {"0", "99900"}, {"-0.1", "100000.1"},
         [](Caller& c, int) { return c.project->geometry.GetReal(Supports(c.project->geometry).front(), GeometryReal::X); }},
        {120, 120, 1, ShortSpan, {"0", "99900"}, {"-0.1", "100000.1"},
         [](Caller& c, int) {
             const RakenneVektori& g = c.project->geometry;
             return g.spanLength - g.GetReal(Supports(g).back(), GeometryReal::X);
         }},
        {111, 115, 1, ShortFiveSpans, {"100", "99600", "4500,5"}, {"99.9", "100000.1", "1e9"},
         [](Caller& c, int k) { return c.project->geometry.SpanLength(k - 110); }},
        {121, 126, 1, FiveSpans, {"0", "500"}, {"-1", "500.1"},
         [](Caller& c, int k) {
             const RakenneVektori& g = c.project->geometry;
             return g.GetReal(Supports(g)[static_cast<std::size_t>(k - 121)], GeometryReal::Width);
         }},
        {131, 131, 1, Floor, {"10", "100000"}, {"9.9", "100000.1"},
         [](Caller& c, int) { return c.project->geometry.spacing; }},
        {132, 132, 1, Floor, {"0.1", "1000000"}, {"0", "1000000.1"},
         [](Caller& c, int) { return c.project->flangeWidthLimit; }},
        {141, 141, 1, Floor, {"1", "900"}, {"0.9", "900.1"},
         [](Caller& c, int) { return c.project->profiles.heightLimit; }},
        {141, 141, 2, Roof, {"1", "600"}, {"0.9", "600.1"},
         [](Caller& c, int) { return c.project->profiles.heightLimit; }},
        {142, 142, 1, Floor, {"0", "2"}, {"-1", "3", "0.5"},
         [](Caller& c, int) { return c.project->profiles.heightMode; }},
        {144, 144, 1, Floor, {"0", "2"}, {"-1", "3"}, [](Caller& c, int) { return c.project->profiles.widthMode; }},
        {143, 143, 1, Floor, {"0.1", "100000"}, {"0", "100000.1"},
         [](Caller& c, int) { return c.project->profiles.widthLimit; }},
        {145, 145, 1, Floor, {"0.1", "100000"}, {"0", "100000.1"},
         [](Caller& c, int) { return c.project->profiles.minimumHeight; }},
        {146, 146, 1, Floor, {"0.1", "100000"}, {"0", "100000.1"},
         [](Caller& c, int) { return c.project->profiles.minimumWidth; }},
        {147, 147, 1, Floor, {"0.1", "100000"}, {"0", "100000.1"},
         [](Caller& c, int) { return c.project->joists.thirdDimensionLimit; }},
        {151, 151, 2, Roof, {"0", "85"}, {"-0.1", "85.1"}, [](Caller& c, int) { return c.project->geometry.pitchAngle; }},
        {161, 161, 1, "1=1\n", {"1", "2"}, {"0", "8"}, [](Caller& c, int) { return c.project->sectionFamily + 1; }},
        // A column offers the rectangle and the two glued families only.
        {161, 161, 3, "1=3\n", {"2", "5", "6"}, {"1", "3", "4", "7"},
         [](Caller& c, int) { return c.project->sectionFamily + 1; }},
        {162, 162, 1, Floor, {"1", "2"}, {"0", "3"}, [](Caller& c, int) { return Generator(c, 1, 2, 3, true) + 1; }},
        {163, 163, 1, "1=1\n", {"0", "3"}, {"-1", "4"}, [](Caller& c, int) { return c.project->profiles.typeFilter; }},
        {164, 164, 1, "1=1\n", {"1"}, {"0", "1.5"}, [](Caller& c, int) { return c.project->materials.materialRow; },
         [](const QELPUU_data& p) { return p.materials.Table().GetRowCount(21); }},
        {201, 202, 1, Floor, {"0", "200"}, {"-0.1", "200.1"},
         [](Caller& c, int k) { return Generator(c, 1, 3, k - 201, false); }},
        {203, 203, 1, Floor, {"0", "100"}, {"-0.1", "100.1"}, [](Caller& c, int) { return Generator(c, 1, 3, 2, false); }},
        {204, 204, 1, Floor, {"0", "200"}, {"-0.1", "200.1"}, [](Caller& c, int) { return Generator(c, 1, 3, 3, false); }},
        {205, 205, 1, Floor, {"1", "5"}, {"0", "6", "7", "2.5"},
         [](Caller& c, int) { return Generator(c, 1, 3, 4, true) + 1; }},
        {206, 206, 1, Floor, {"0", "100"}, {"-0.1", "100.1"}, [](Caller& c, int) { return Generator(c, 1, 3, 5, false); }},
        {211, 212, 1, Floor, {"1"}, {"0"},
         [](Caller& c, int k) {
             return c.project->projectLoads.loadCases.GetInt(k - 211, LoadCaseInt::Source) + 1;
         },
         [](const QELPUU_data& p) { return p.projectLoads.loadTypes.rowCount; }},
        // The imposed load's type is the category of key 205; the floor
        // beam has three load cases.
        {213, 213, 1, Floor, {}, {"1", "0"}, nullptr},
        {214, 220, 1, Floor, {}, {"1"}, nullptr},
        {301, 303, 2, Roof, {"0", "200"}, {"-0.1", "200.1"},
         [](Caller& c, int k) { return Generator(c, 2, 3, k - 301, false); }},
        {304, 304, 2, Roof, {"1", "3"}, {"0", "4", "7"}, [](Caller& c, int) { return Generator(c, 2, 3, 3, true) + 1; }},
        {305, 305, 2, Roof, {"0", "10"}, {"-0.1", "10.1"}, [](Caller& c, int) { return Generator(c, 2, 3, 4, false); }},
        {306, 306, 2, Roof, {"0", "100"}, {"-0.1", "100.1"}, [](Caller& c, int) { return Generator(c, 2, 3, 5, false); }},
        {307, 310, 2, Roof, {"-200", "200"}, {"-200.1", "200.1"},
         [](Caller& c, int k) { return Generator(c, 2, 3, k - 301, false); }},
        {411, 419, 1, Floor, {"-1", "9999"}, {"-2", "10000", "0.5"}, JobParameter},
        {421, 429, 1, Floor, {"-1", "9999"}, {"-2", "10000", "0.5"}, JobParameter},
        {431, 439, 1, Floor, {"-1", "9999"}, {"-2", "10000", "0.5"}, JobParameter},
        {441, 449, 1, Floor, {"0", "100000"}, {"-0.1", "100000.1"}, JobParameter},
        {451, 459, 1, Floor, {"0", "100000"}, {"-0.1", "100000.1"}, JobParameter},
        {461, 469, 1, Floor, {"0", "9999"}, {"-0.1", "9999.1"}, JobParameter},
        {501, 501, 1, Floor, {"0", "1"}, {"-1", "2", "0.5"}, [cold](Caller& c, int) { return cold(c).ulsDesign; }},
        {502, 502, 1, Floor, {"0", "1"}, {"-1", "2"}, [cold](Caller& c, int) { return cold(c).bucklingCheck; }},
        {503, 503, 1, Floor, {"0", "1"}, {"-1", "2"}, [cold](Caller& c, int) { return cold(c).lateralBucklingCheck; }},
        {504, 504, 1, Floor, {"0", "1"}, {"-1", "2"}, [cold](Caller& c, int) { return cold(c).deflectionCheck; }},
        {505, 505, 1, Floor, {"0", "1"}, {"-2", "2"}, [cold](Caller& c, int) { return cold(c).vibrationCheckOn; }},
        {511, 511, 1, Floor, {"0", "1"}, {"-1", "2"}, [](Caller& c, int) { return c.project->shearInDeflections; }},
        {512, 512, 1, Floor, {"0", "1"}, {"-1", "2"}, [](Caller& c, int) { return c.project->shearInForces; }},
        {521, 521, 1, Floor, {"0", "1"}, {"-1", "2"}, [](Caller& c, int) { return c.project->selfWeightAsDeadLoad; }},
        {531, 540, 1, Floor, {}, {"1"}, nullptr},  // the shipped sheet names no variable there
        // The variables of the vibration sheet's group 3, within the limits
        // the sheet gives them (groups 32 and 33), which the input file's
        // reader and the settings window hold them to.
        {601, 601, 1, Floor, {"0.5", "2.5", "1.2345"}, {"0.4999", "2.5001", "0"},
         [](Caller& c, int) { return SheetValue(*c.project, "a_limit"); }},
        {602, 602, 1, Floor, {"50", "150"}, {"49.9", "150.1"},
         [](Caller& c, int) { return SheetValue(*c.project, "b_limit"); }},
        {603, 603, 1, Floor, {"0.005", "0.05", "0.0125"}, {"0.0049", "0.0501", "1"},
         [](Caller& c, int) { return SheetValue(*c.project, "zeta"); }},
        {604, 604, 1, Floor, {"8", "40"}, {"7.99", "40.01", "0", "-5", "0.001"},
         [](Caller& c, int) { return SheetValue(*c.project, "f1_limit"); }},
        {605, 610, 1, Floor, {}, {"1"}, nullptr},
        {800, 800, 2, "50=GL30c\n", {"1", "2"}, {"0", "3", "1.5"},
         [](Caller& c, int) { return c.project->taperedValues[1] + 1; }, nullptr, TaperedBeam},
        // The width of a section of the library (glulam.p04: 66 to 215 mm),
        // which it then designs.
        {801, 801, 2, "50=GL30c\n", {"66", "140", "215"}, {"0.9", "6000.1", "100", "6000"},
         [](Caller& c, int) {
             double B = 0.0;
             c.project->CurrentSectionDimensions(nullptr, &B, nullptr, nullptr, 1, -1.0, 0);
             EXPECT_EQ(c.project->taperedValues[2], B);
             return B;
         },
         nullptr, TaperedBeam},
        {802, 804, 2, "50=GL30c\n", {"1", "6000"}, {"0.9", "6000.1"},
         [](Caller& c, int k) { return c.project->taperedValues[static_cast<std::size_t>(k - 799)]; }, nullptr,
         TaperedBeam},
        // At least 100 mm from either end of the member.
        {805, 805, 2, "50=GL30c\n", {"100", "4000"}, {"99.9", "100000"},
         [](Caller& c, int) { return c.project->taperedValues[6]; }, nullptr, TaperedBeam},
        {1021, 1021, 1, Floor, {"0", "1"}, {"-1", "2"}, [cold](Caller& c, int) { return cold(c).yBucklingOn; }},
        {1025, 1025, 1, Floor, {"0", "1"}, {"-1", "2"}, [cold](Caller& c, int) { return cold(c).zBucklingOn; }},
        {1022, 1022, 1, Floor, {"1", "2"}, {"0", "3"}, [cold](Caller& c, int) { return cold(c).yBucklingLengthMode; }},
        {1026, 1026, 1, Floor, {"1", "2"}, {"0", "3"}, [cold](Caller& c, int) { return cold(c).zBucklingLengthMode; }},
        // A buckling factor of 0 would take away the buckling check.
        {1023, 1023, 3, Column, {"0.00001", "10000"}, {"0", "10000.1"},
         [cold](Caller& c, int) { return cold(c).yBucklingFactor; }},
        {1027, 1027, 3, Column, {"0.00001", "10000"}, {"0", "10000.1"},
         [cold](Caller& c, int) { return cold(c).zBucklingFactor; }},
        {1024, 1024, 3, Column, {"100", "100000"}, {"99.9", "100000.1"},
         [cold](Caller& c, int) { return cold(c).yBucklingLength; }},
        {1028, 1028, 3, Column, {"100", "100000"}, {"99.9", "100000.1"},
         [cold](Caller& c, int) { return cold(c).zBucklingLength; }},
        // The codes -2, -1 and 0, and distances from setting 33.
        {1031, 1031, 1, Floor, {"-2", "-1", "0", "100", "100000"}, {"-3", "-1.5", "0.5", "99.9", "100000.1"},
         [cold](Caller& c, int) { return cold(c).ltbDistanceAbove; }},
        {1032, 1032, 1, Floor, {"-2", "-1", "0", "100", "100000"}, {"-3", "-0.5", "50", "100000.1"},
         [cold](Caller& c, int) { return cold(c).ltbDistanceBelow; }},
        {1034, 1034, 1, Floor, {"0", "5"}, {"-1", "6"}, [cold](Caller& c, int) { return cold(c).loadPosition; }},
        // Settings 42 and 43: a factor of 10 would raise every strength tenfold.
        {1041, 1041, 1, Floor, {"1", "1.1"}, {"0.99", "1.11", "10"},
         [](Caller& c, int) { return c.project->materials.systemFactorNormal; }},
        {1081, 1082, 1, Floor, {"0", "1e30"}, {"-0.1"},
         [](Caller& c, int k) {
             double v = -1.0;
             c.project->settings.Get(k - 1000, v);
             return v;
         }},
        {1091, 1091, 1, Floor, {"4", "200"}, {"3", "201"}, [](Caller& c, int) { return c.project->requestedResultPoints; }},
        // The format is stored the other way round: 1 detailed is 2 maximum values stored.
        {1101, 1101, 1, Floor, {"1", "2"}, {"0", "3"}, [](Caller& c, int) { return 3 - c.project->resultFileFormat; }},
    };
}

} // namespace

// For every number key of the first group: the values at its limits reach
// the member as given, and those just beyond them are refused by key and
// value; no member is designed for a refused value.
TEST(CallValues, EveryKeyTakesItsLimitsAndRefusesWhatLiesBeyond)
{
    for (KeyLimits limits : FirstGroupLimits()) {
        // A program of its own for each key, so that no key's value stands
        // in another's member.
        Caller caller;
        if (limits.start)
            limits.start(caller);
        if (limits.rows) {
            const int rows = limits.rows(*caller.project);
            ASSERT_GT(rows, 1);
            limits.taken.push_back(std::to_string(rows));
            limits.refused.push_back(std::to_string(rows + 1));
        }
        for (int key = limits.first; key <= limits.last; ++key) {
            const std::string member = Without(limits.member, key);
            const std::string head = std::to_string(key) + "\t=Key " + std::to_string(key) + ": ";
            for (const std::string& value : limits.taken) {
                SCOPED_TRACE(std::to_string(key) + "=" + callkeys::Quoted(value));
                const auto rows = caller.Run(member + std::to_string(key) + "=" + value + "\n");
                ASSERT_FALSE(HasLine(caller.jobs.errors, std::to_string(key) + "\t="))
                    << testing::PrintToString(caller.jobs.errors);
                EXPECT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
                const double expected = key >= 11 && key <= 41 ? static_cast<double>(value.size()) : Number(value);
                EXPECT_NEAR(limits.back(caller, key), expected, 1e-9 * std::max(1.0, std::fabs(expected)));
            }
            for (const std::string& value : limits.refused) {
                SCOPED_TRACE(std::to_string(key) + "=" + callkeys::Quoted(value) + " (refused)");
                const auto rows = caller.Run(member + std::to_string(key) + "=" + value + "\n");
                bool named = false;
                for (const auto& r : rows)
                    named = named || (r.rfind(head, 0) == 0 && r.find(callkeys::Quoted(value)) != std::string::npos);
                EXPECT_TRUE(named) << testing::PrintToString(rows);
                EXPECT_EQ(AnswerOf(rows, 11), "999.0");
                EXPECT_EQ(AnswerOf(rows, 21), "(none)");
            }
        }
    }
    // The vibration check is off for -1 as for 0.
    Caller caller;
    caller.Run(Floor + "505=-1\n");
    EXPECT_FALSE(caller.jobs.valuesRefused);
    EXPECT_EQ(caller.project->coldSettings.vibrationCheckOn, 0);
}

// Keys 800-805 shape a tapered beam: another member refuses them, and the
// width names the section the beam is designed with (the library's of that
// width, or that of key 51 when it has the width).
TEST(CallValues, TaperedBeamKeysShapeATaperedBeamOnly)
{
    {
        Caller caller;
        for (int key = 800; key <= 805; ++key) {
            const std::string value = key == 800 ? "2" : "200";
            const auto rows = caller.Run(Roof + std::to_string(key) + "=" + value + "\n");
            EXPECT_TRUE(HasLine(rows, std::to_string(key) + "\t=Key " + std::to_string(key) + ": the value \"" + value +
                                          "\" is not read: the member is not a tapered beam"))
                << testing::PrintToString(rows);
            EXPECT_EQ(AnswerOf(rows, 11), "999.0");
        }
    }
    Caller caller;
    TaperedBeam(caller);
    auto rows = caller.Run("50=GL30c\n51=190x405\n801=140\n");
    EXPECT_TRUE(HasLine(rows, "801\t=Key 801: the value \"140\" is not the width of the section \"190x405\" of key 51 "
                              "(190 mm)"))
        << testing::PrintToString(rows);
    EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    rows = caller.Run("50=GL30c\n51=140x315\n801=140\n");
    EXPECT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
    EXPECT_EQ(AnswerOf(rows, 3), "140x315");
    EXPECT_EQ(AnswerOf(rows, 5), "140.0");
    // Without key 51 the width chooses a section of the library: one of as
    // many plies as the section before.
    rows = caller.Run("50=GL30c\n801=215\n");
    EXPECT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
    EXPECT_EQ(AnswerOf(rows, 5), "215.0");
    EXPECT_EQ(caller.project->taperedValues[2], 215.0);
}

// Every entry of the key table is in the limits above, so that a key added
// to the table without its limits fails here.
TEST(CallValues, TheLimitsCoverEveryNumberKey)
{
    const auto limits = FirstGroupLimits();
    for (const callkeys::Key& entry : callkeys::FirstGroupKeys()) {
        if (entry.holds != callkeys::Holds::Number && entry.holds != callkeys::Holds::Whole)
            continue;
        for (int key = entry.first; key <= entry.last; ++key) {
            const bool listed = std::any_of(limits.begin(), limits.end(),
                                            [key](const KeyLimits& l) { return key >= l.first && key <= l.last; });
            EXPECT_TRUE(listed) << "key " << key << " (" << entry.what << ")";
        }
    }
}

// The list keys name a row of their list: the imposed-load category 5 is
// category E, whose load type (model001.dat group 155, row 5) the imposed
// load case takes; a row beyond the list is refused, not taken as category
// A.
TEST(CallValues, ListKeysNameARowOfTheirList)
{
    Caller caller;
    const QELPUU_data& p = *caller.project;
    // The case whose load type the list chooses: the floor's imposed load
    // (model001.dat group 111, set 3, slot 3), the roof's snow (set 3, slot 2).
    struct List {
        std::string member;
        int key, type, caseSlot, group, rows;
    };
    const List lists[] = {
        {Floor, 205, 1, 3, WizardVektori::ImposedCategoryGroup, 5},
        {Roof, 304, 2, 2, WizardVektori::SnowLoadTypeGroup, 3},
    };
    for (const List& list : lists) {
        for (int row = 1; row <= list.rows; ++row) {
            SCOPED_TRACE(std::to_string(list.key) + "=" + std::to_string(row));
            caller.Run(list.member + std::to_string(list.key) + "=" + std::to_string(row) + "\n");
            ASSERT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
            const int loadCase = static_cast<int>(Generator(caller, list.type, 3, list.caseSlot, true));
            ASSERT_GE(loadCase, 1);
            EXPECT_EQ(p.projectLoads.loadCases.GetInt(loadCase - 1, LoadCaseInt::Source) + 1,
                      p.modelFile.GetLineInt(list.group, row));
        }
    }
    EXPECT_EQ(p.modelFile.GetRowCount(WizardVektori::ImposedCategoryGroup), 5);
    EXPECT_EQ(p.modelFile.GetRowCount(WizardVektori::SnowLoadTypeGroup), 3);
}

// The reproduced calls: category 6 and 7 of five, a member line spacing of
// 100000 mm, point loads off the member, a line load given from its end, the
// job values of group 21 (the job side; the runner's job 503 is tested with
// the runner).
TEST(CallValues, ReproducedCallsAreTakenAsGivenOrRefused)
{
    Caller caller;
    const std::string beam = "1=1\n50=C24\n51=70x245\n111=5400\n505=0\n";
    for (const char* category : {"6", "7"}) {
        const auto rows = caller.Run("1=1\n50=C24\n51=45x245\n101=1\n111=4600\n131=400\n204=3.0\n205=" +
                                     std::string(category) + "\n");
        EXPECT_TRUE(HasLine(rows, "205\t=Key 205: the value \"" + std::string(category) + "\" lies above 5"))
            << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    }
    {
        const auto rows = caller.Run("1=2\n50=C24\n51=70x245\n304=4\n");
        EXPECT_TRUE(HasLine(rows, "304\t=Key 304: the value \"4\" lies above 3")) << testing::PrintToString(rows);
    }
    // The spacing the member line gives is the member's, up to 100000 mm.
    for (const char* spacing : {"100000", "99999", "10"}) {
        caller.Run(beam, "102=5400;0;" + std::string(spacing));
        EXPECT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
        EXPECT_DOUBLE_EQ(caller.project->geometry.spacing, Number(spacing));
    }
    for (const char* line : {"5400;0;100000.1", "5400;0;9", "99;0;600", "5400;91;600"}) {
        const auto rows = caller.Run(beam, "102=" + std::string(line));
        EXPECT_TRUE(HasLine(rows, "102\t=Key 102: the value \"" + std::string(line) + "\" is refused: field"))
            << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    }
    // Point loads off the 5400 mm member and 1e30 kN are refused, not moved
    // onto a support.
    for (const char* line : {"P1;3;-2700;5", "P1;3;8000;5", "P1;3;2700;1e30", "P1;3;2700;200.1", "P1;3;-100.5;5",
                             "P1;3;-103;5"}) {
        const auto rows = caller.Run(beam, "201=" + std::string(line));
        EXPECT_TRUE(HasLine(rows, "201\t=Key 201: the value \"" + std::string(line) + "\" is refused: field "))
            << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
        EXPECT_LT(RowNamed(caller.project->projectLoads, "P1"), 0);
    }
    // A line load given from 5400 to 0 is the load from 0 to 5400 with each
    // value at its own end: the same member as the load given from 0.
    const auto forward = caller.Run(beam, "301=L1;3;1;0;5400;2;3");
    const auto reversed = caller.Run(beam, "301=L1;3;1;5400;0;3;2");
    EXPECT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
    EXPECT_EQ(AnswerOf(reversed, 11), AnswerOf(forward, 11));
    EXPECT_NE(AnswerOf(reversed, 11), "999.0");
    const KuormaVektori& loads = caller.project->projectLoads;
    const int last = RowNamed(loads, "L1");
    ASSERT_GE(last, 0);
    EXPECT_DOUBLE_EQ(loads.GetReal(last, LoadX1), 0.0);
    EXPECT_DOUBLE_EQ(loads.GetReal(last, LoadX2), 5400.0);
    // Direction 3 points down (stored negative): 2 kN/m at 0, 3 kN/m at 5400.
    EXPECT_DOUBLE_EQ(loads.GetReal(last, LoadQ1), -2.0);
    EXPECT_DOUBLE_EQ(loads.GetReal(last, LoadQ2), -3.0);
    for (const char* line : {"L1;3;1;2700;2700.5;2;2", "L1;3;1;0;5400.1;2;2", "L1;3;1;0;5400;200.1;2",
                             "L1;3;4;0;5400;2;2", "L1;3;1;0;5400;2;2;0;10"}) {
        const auto rows = caller.Run(beam, "301=" + std::string(line));
        EXPECT_TRUE(HasLine(rows, "301\t=Key 301: the value \"" + std::string(line) + "\" is refused: "))
            << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    }
}

// A keyed point load reaches the member as given: at 0, at L, on a support
// by its code, at the largest value.
TEST(CallValues, KeyedLoadsReachTheMemberAsGiven)
{
    Caller caller;
    const std::string beam = "1=1\n50=C24\n51=70x245\n111=5400\n505=0\n";
    struct Case {
        const char* line;  // each load named "K"
        double x1, x2, q1, q2;  // as stored: N or N/mm, downwards negative
    };
    const Case cases[] = {
        {"201=K;3;0;5", 0, 0, -5000, -5000},
        {"201=K;3;5400;200", 5400, 5400, -200000, -200000},
        {"201=K;3;-102;5", 5400, 5400, -5000, -5000},  // support 2: the end of span 1
        {"201=K;-3;2700;-200", 2700, 2700, 200000, 200000},
        {"301=K;3;1;0;-1;1.5;2.5", 0, -1, -1.5, -2.5},  // to the member's end
        {"301=K;3;2;1000;1001;200;-200", 1000, 1001, -200, 200},
        {"401=K;3;1;100;5300;2;2", 100, 5300, -0.002, -0.002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        caller.Run(beam, c.line);
        ASSERT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
        const KuormaVektori& loads = caller.project->projectLoads;
        const int last = RowNamed(loads, "K");
        ASSERT_GE(last, 0);
        EXPECT_DOUBLE_EQ(loads.GetReal(last, LoadX1), c.x1);
        EXPECT_DOUBLE_EQ(loads.GetReal(last, LoadX2), c.x2);
        EXPECT_DOUBLE_EQ(loads.GetReal(last, LoadQ1), c.q1);
        EXPECT_DOUBLE_EQ(loads.GetReal(last, LoadQ2), c.q2);
    }
}

// Supports given by keyed lines stand where the structure dialog lets a
// support stand; a member left without any is refused by key 103, and one
// that its supports do not hold names them in its cause.
TEST(CallValues, KeyedSupportsStandWhereASupportMay)
{
    Caller caller;
    const std::string beam = "1=1\n50=C24\n51=70x245\n111=5400\n505=0\n";
    struct Case {
        const char* lines;
        const char* error;
    };
    const Case cases[] = {
        {"103=1\n104=0;1;100;0\n104=0;2;100;0\n104=5400;2;100;0",
         "104\t=Key 104: the value \"0;2;100;0\" is refused: another support stands at x = 0 mm"},
        {"103=1\n104=0;1;100;0\n104=100;2;100;0\n104=5400;2;100;0",
         "104\t=Key 104: the value \"100;2;100;0\" is refused: the clear distance between its face and that of the "
         "support at x = 0 mm is below 60 mm"},
        {"103=1\n104=0;1;100;0\n104=2700;4;100;0\n104=5400;2;100;0",
         "104\t=Key 104: the value \"2700;4;100;0\" is refused: a clamped support (kind 4) stands only at an end"},
        {"103=1", "103\t=Key 103: the value \"1\" removes the supports and no key 104 line gives one"},
        {"103=1\n104=0;5;100;0;1e36\n104=5400;1;100;0",
         "104\t=Key 104: the value \"0;5;100;0;1e36\" is refused: field 5 (the spring stiffness) \"1e36\" lies above "
         "1e+10"},
        {"103=1\n104=0;5;100;0;0.001\n104=5400;1;100;0",
         "104\t=Key 104: the value \"0;5;100;0;0.001\" is refused: field 5 (the spring stiffness)"},
        {"103=1\n104=0;1;100;0\n104=5500;1;100;0", "104\t=Key 104: the value \"5500;1;100;0\" is refused: field 1 (x)"},
        {"103=1\n104=0;1;100;2\n104=5400;1;100;0",
         "104\t=Key 104: the value \"0;1;100;2\" is refused: field 4 (the stiffener switch) \"2\" lies above 1; it takes "
         "a whole number from 0 to 1; key 104 is a support: x;kind;width;stiffener[;spring[;two more numbers]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const auto rows = caller.Run(beam, c.lines);
        EXPECT_TRUE(HasLine(rows, c.error)) << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    }
    // An elastic support of the stiffest spring the dialog takes stands.
    caller.Run(beam, "103=1\n104=0;1;100;0\n104=5400;5;100;0;1e10");
    EXPECT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
    const int end = Supports(caller.project->geometry).back();
    EXPECT_DOUBLE_EQ(caller.project->geometry.GetReal(end, GeometryReal::Spring), 1e10);

    // One pinned support does not hold the member: the cause names it.
    const auto rows = caller.Run(beam, "103=1\n104=2700;1;100;0");
    EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    EXPECT_NE(caller.jobs.noResultReason.find("key 104 \"2700;1;100;0\""), std::string::npos)
        << caller.jobs.noResultReason;
    EXPECT_NE(caller.jobs.noResultReason.find("key 103 removed its own"), std::string::npos)
        << caller.jobs.noResultReason;
}

namespace {

// A member that a call made, saved as an input file and opened again in a
// fresh project: "" when it opens, else the reader's message.
std::string SavedAndOpened(Caller& caller)
{
    const std::string path = caller.project.dir.file("saved.s01");
    if (caller.project->SaveInputFile(path, 0) != 0)
        return "not saved";
    Project fresh;
    std::string message;
    return fresh->LoadInputFile(path, &message) == 0 ? "" : message.empty() ? "not opened" : message;
}

} // namespace

// A beam is built as its keys give it or refused: each span of the count of
// key 101 has a length, and the faces of its supports stand at least
// setting 107 (60 mm) apart, as the quick-structure wizard asks.
TEST(CallValues, SpansAndSupportWidthsMakeAMemberThatStands)
{
    Caller caller;
    struct Case {
        const char* rows;
        const char* error;  // "" taken
    };
    const Case cases[] = {
        {"101=3\n", "101\t=Key 101: the member has 3 spans, but span 2 (key 112) is 0 mm, span 3 (key 113) is 0 mm long"},
        {"101=2\n111=3000\n", "101\t=Key 101: the member has 2 spans, but span 2 (key 112) is 0 mm long"},
        {"101=2\n111=3000\n112=3000\n", ""},
        // 160 - 50 - 50 = 60 mm between the faces: just enough.
        {"101=1\n111=160\n", ""},
        {"101=1\n111=159\n", "111\t=Key 111: span 1 leaves 59 mm between the faces of its supports (widths 100 and 100 mm"},
        {"101=2\n111=3000\n112=3000\n122=500\n123=500\n", ""},
        {"101=1\n111=500\n121=500\n", ""},  // 500 - 250 - 50 = 200 mm
        {"101=1\n111=500\n121=500\n122=500\n", "111\t=Key 111: span 1 leaves 0 mm"},
        // The spans and overhangs make a member an input file holds, up to
        // the longest the keys make: five spans and two overhangs of
        // 100000 mm along a roof pitched at 85 degrees (some 8031600 mm
        // along its slope), as earlier versions made and saved them.
        {"101=1\n111=100000\n120=500\n", ""},
        {"101=2\n111=60000\n112=60000\n", ""},
        {"1=2\n101=1\n111=90000\n151=30\n", ""},
        {"1=2\n101=5\n110=100000\n111=100000\n112=100000\n113=100000\n114=100000\n115=100000\n120=100000\n"
         "151=85\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::string rows = c.rows;
        const auto answer = caller.Run(std::string(rows.rfind("1=", 0) == 0 ? "" : "1=1\n") + "50=C24\n51=45x245\n505=0\n" + rows);
        if (*c.error == '\0') {
            EXPECT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
            EXPECT_EQ(SavedAndOpened(caller), "");
            continue;
        }
        EXPECT_TRUE(HasLine(answer, c.error)) << testing::PrintToString(answer);
        EXPECT_EQ(AnswerOf(answer, 11), "999.0");
    }
}

namespace {

// The quick-structure values of the member's type (set 1..3, slot k) set
// directly, as no key sets them.
void SetMemberReal(Caller& caller, int type, int set, int k, double v)
{
    Qelvektori& reals = caller.project->modelFile.paramReals;
    const int row = WizardVektori::ParameterRow(type, set);
    std::vector<double> values = reals.Row(row)->reals;
    values[static_cast<std::size_t>(k)] = v;
    reals.SetRow(row, nullptr, values.data(), nullptr);
}
void SetMemberInt(Caller& caller, int type, int set, int k, int v)
{
    Qelvektori& ints = caller.project->modelFile.paramInts;
    const int row = WizardVektori::ParameterRow(type, set);
    std::vector<int> values = ints.Row(row)->ints;
    values[static_cast<std::size_t>(k)] = v;
    ints.SetRow(row, nullptr, nullptr, values.data());
}

} // namespace

// A roof beam's keys build their member along its slope, span / cos(pitch)
// to 0.01 mm, which is designed and saved, however long up to the longest
// member (10000000 mm): at 85 degrees (cos = 0.0871557427) a span of 87000
// mm is 998213.05 mm along the slope and one of 88000 mm 1009686.77 mm,
// never the default roof (6000 mm at 15 degrees) that stood before.
TEST(CallValues, ARoofsKeysBuildTheirMemberAlongTheSlope)
{
    const double c = std::cos(85.0 * 3.14159265358979323846 / 180.0);
    for (const std::string span : {"87000", "88000"}) {
        SCOPED_TRACE(span);
        Caller caller;
        const auto rows = caller.Run("1=2\n151=85\n101=1\n111=" + span + "\n50=GL24h\n51=215x1260\n");
        EXPECT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
        const RakenneVektori& g = caller.project->geometry;
        const double along = std::round(Number(span) / c * 100.0) / 100.0;
        EXPECT_DOUBLE_EQ(g.pitchAngle, 85.0);
        EXPECT_NEAR(g.spanLength, along, 1e-6);
        EXPECT_NEAR(g.GetReal(Supports(g).back(), GeometryReal::X), along, 1e-6);
        // A glulam beam of 1.26 m depth over a kilometre fails many times over.
        EXPECT_GT(Number(AnswerOf(rows, 11)), 10000.0) << testing::PrintToString(rows);
        const std::string path = caller.project.dir.file("roof.s01");
        ASSERT_EQ(caller.project->SaveInputFile(path, 0), 0);
        Project opened;
        ASSERT_EQ(opened->LoadInputFile(path, nullptr), 0);
        EXPECT_NEAR(opened->geometry.spanLength, along, 1e-6);
        EXPECT_DOUBLE_EQ(opened->geometry.pitchAngle, 85.0);
    }

    // What the generator cannot build is refused naming the keys, and no
    // member is designed: quick-structure values of the member that no key
    // gives, which make a member beyond the longest or shorter than the
    // shortest when a key builds it again.
    const struct {
        const char* member;  // the call that makes the member
        std::function<void(Caller&)> values;
        const char* rebuild;  // the call that builds it again
        const char* error;
    } refused[] = {
        // A roof's end overhang of 9000000 mm.
        {"1=2\n151=30\n101=1\n111=6000\n120=0\n50=GL24h\n51=215x1260\n",
         [](Caller& caller) { SetMemberReal(caller, 2, 1, 10, 9000000.0); }, "151=85\n",
         "111\t=Keys 110-120: the member would be 103332261.5 mm long along its slope (pitch 85 degrees), made of a "
         "span of 6000 mm (key 111) and overhangs of 0 and 9000000 mm (keys 110 and 120); a member is 100 to "
         "10000000 mm long"},
        // A column of two segments of 30 and 20 mm.
        {"1=3\n50=GL24h\n51=215x1260\n",
         [](Caller& caller) {
             SetMemberInt(caller, 3, 1, 0, 2);
             SetMemberReal(caller, 3, 1, 0, 30.0);
             SetMemberReal(caller, 3, 1, 1, 20.0);
         },
         "161=2\n",
         "161\t=Key 161: the quick structure's values make no member the program builds: it would be 50 mm long "
         "along its axis, where a member is 100 to 10000000 mm long; the member is not calculated."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.error);
        Caller caller;
        caller.Run(r.member);
        ASSERT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
        r.values(caller);
        const auto rows = caller.Run(r.rebuild);
        EXPECT_TRUE(HasLine(rows, r.error)) << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    }
}

// A keyed hole takes the structure dialog's sizes.
TEST(CallValues, KeyedHolesTakeTheDialogsRanges)
{
    Caller caller;
    const std::string beam = "1=1\n50=C24\n51=70x245\n111=5400\n505=0\n";
    struct Case {
        const char* line;
        const char* error;  // "" taken
    };
    const Case cases[] = {
        {"101=H;1;2700;20;20;122", ""},
        {"101=H;2;2700;10000;1;10000", ""},
        // A rectangular hole has a height, as the input file's reader holds.
        {"101=H;2;2700;20;0;0", "the hole has a height of 0 mm; a hole's width and height must be above 0."},
        {"101=H;2;2700;0;20;0", "field 4 (the width) \"0\" is not above 0"},
        {"101=H;2;2700;10000.1;0;0", "field 4 (the width) \"10000.1\" lies above 10000"},
        {"101=H;2;2700;20;10000.1;0", "field 5 (the height) \"10000.1\" lies above 10000"},
        {"101=H;2;2700;20;20;-10000.1", "field 6 (the edge distance) \"-10000.1\" lies below -10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto rows = caller.Run(beam, c.line);
        if (*c.error == '\0') {
            EXPECT_FALSE(HasLine(caller.jobs.errors, "101\t=")) << testing::PrintToString(caller.jobs.errors);
            EXPECT_EQ(caller.project->holes.rowCount, 1);
            continue;
        }
        EXPECT_TRUE(HasLine(rows, "101\t=Key 101: the value \"" + std::string(c.line + 4) + "\" is refused: " +
                                      c.error))
            << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    }
}

// A keyed notch takes the fields its shape reads in the structure dialog's
// ranges and 0 in those it does not read, and is stored as given (B is d1,
// the dialog's height H; A is d2, its width W); a sloped cut stands at its
// own end. The member is 5400 mm long and level unless a member line
// pitches it: a sloped cut's angle runs from setting 634 (25 degrees) to the
// pitch + 90 degrees.
TEST(CallValues, KeyedNotchesTakeTheDialogsRanges)
{
    Caller caller;
    const std::string beam = "1=1\n50=C24\n51=70x245\n111=5400\n505=0\n";
    struct Stored {
        int type;
        double x, d1, d2, angle;
    };
    struct Case {
        std::string lines;
        std::string error;  // "" taken and stored as `stored`
        Stored stored{};
    };
    const std::string rest = "; key 105 is a notch: name;type;x;A;B;angle";
    const Case cases[] = {
        // A rectangular notch: x, A and B.
        {"105=N;1;0;1;1000;0", "", {1, 0, 1000, 1, 0}},
        {"105=N;11;5400;1000;1;0", "", {11, 5400, 1, 1000, 0}},
        {"105=N;1;2700.25;40.55;60.05;0", "", {1, 2700.25, 60.05, 40.55, 0}},
        {"105=N;1;5400.1;50;50;0", "field 3 (x) \"5400.1\" lies above 5400; it takes a number from 0 to 5400 mm "
                                   "for a notch of type 1"},
        {"105=N;1;-0.1;50;50;0", "field 3 (x) \"-0.1\" lies below 0"},
        {"105=N;1;2700;0.9;50;0", "field 4 (A) \"0.9\" lies below 1; it takes a number from 1 to 1000 mm for a "
                                  "notch of type 1"},
        {"105=N;1;2700;50;1000.1;0", "field 5 (B) \"1000.1\" lies above 1000"},
        {"105=N;1;2700;50;50;45", "field 6 (the angle) \"45\" lies above 0; it takes 0 degrees: a notch of type 1 "
                                  "reads no angle"},
        // A level seat cut by its depth and a plumb cut read B, one by its
        // length A.
        {"105=N;2;2700;0;1000;0", "", {2, 2700, 1000, 0, 0}},
        {"105=N;14;2700;0;1;0", "", {14, 2700, 1, 0, 0}},
        {"105=N;13;2700;1000;0;0", "", {13, 2700, 0, 1000, 0}},
        {"105=N;2;2700;50;100;0", "field 4 (A) \"50\" lies above 0; it takes 0 mm: a notch of type 2 reads no A"},
        {"105=N;3;2700;100;50;0", "field 5 (B) \"50\" lies above 0; it takes 0 mm: a notch of type 3 reads no B"},
        {"105=N;4;2700;0;0;0", "field 5 (B) \"0\" lies below 1"},
        // A sloped cut: x at its end, A 0 to L, B 0 to 3000, the angle.
        {"105=N;5;0;0;0;25", "", {5, 0, 0, 0, 25}},
        {"105=N;6;5400;5400;3000;90", "", {6, 5400, 3000, 5400, 90}},
        {"105=N;15;0;100;150;45.05", "", {15, 0, 150, 100, 45.05}},
        {"105=N;5;10;0;0;25", "field 3 (x) \"10\" lies above 0; it takes 0 mm: a sloped cut of type 5 stands at "
                              "the start of the member"},
        {"105=N;16;0;0;0;25", "field 3 (x) \"0\" lies below 5400; it takes 5400 mm: a sloped cut of type 16 "
                              "stands at the end of the member"},
        {"105=N;5;0;5400.1;0;25", "field 4 (A) \"5400.1\" lies above 5400"},
        {"105=N;5;0;0;3000.1;25", "field 5 (B) \"3000.1\" lies above 3000"},
        {"105=N;5;0;0;0;24.9", "field 6 (the angle) \"24.9\" lies below 25; it takes a number from 25 to 90 "
                               "degrees for a notch of type 5"},
        {"105=N;6;5400;0;0;90.1", "field 6 (the angle) \"90.1\" lies above 90"},
        // On a member pitched 20 degrees the angle reaches 110 degrees; on
        // a mirrored one a sloped cut still stands at its own end.
        {"102=5400;20;600\n105=N;16;5400;100;50;110", "", {16, 5400, 50, 100, 110}},
        {"102=5400;20;600\n105=N;16;5400;100;50;110.1", "field 6 (the angle) \"110.1\" lies above 110"},
        {"102=5400;-20;600\n105=N;5;0;100;50;45", "", {5, 0, 50, 100, 45}},
        // Types the structure dialog does not offer.
        {"105=N;7;2700;50;50;0", "field 2 (the type) \"7\" is no notch type the structure dialog offers; the types "
                                 "are 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16"},
        {"105=N;17;2700;50;50;0", "field 2 (the type) \"17\" lies above 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const auto rows = caller.Run(beam, c.lines);
        const LoviVektori& notches = caller.project->notches;
        if (c.error.empty()) {
            ASSERT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
            ASSERT_EQ(notches.rowCount, 1);
            EXPECT_EQ(notches.GetInt(0, NotchInt::Type), c.stored.type);
            EXPECT_EQ(notches.GetReal(0, NotchReal::X), c.stored.x);
            EXPECT_EQ(notches.GetReal(0, NotchReal::D1), c.stored.d1);
            EXPECT_EQ(notches.GetReal(0, NotchReal::D2), c.stored.d2);
            EXPECT_EQ(notches.GetReal(0, NotchReal::Angle), c.stored.angle);
            // The design's own row check takes the notch as stored.
            EXPECT_TRUE(LoviVektori::CheckRow(*notches.Row(0), 1, 5400.0).Usable());
            continue;
        }
        const std::string line = c.lines.substr(c.lines.rfind("105=") + 4);
        EXPECT_TRUE(HasLine(rows, "105\t=Key 105: the value \"" + line + "\" is refused: " + c.error))
            << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
        EXPECT_EQ(notches.rowCount, 0);
    }
    // A type switched off in group 500 of the holes sheet is refused as the
    // dialog no longer offers it (a call without key 1 keeps the sheet).
    caller.project->holesSheet.SetRow(500, 1, "0");
    const auto rows = caller.Run("50=C24\n51=70x245\n", "105=N;1;2700;50;50;0");
    EXPECT_TRUE(HasLine(rows, "105\t=Key 105: the value \"N;1;2700;50;50;0\" is refused: field 2 (the type) \"1\" is "
                              "no notch type the structure dialog offers; the types are 2, 3, 4, 5, 6, 11, 12, 13, "
                              "14, 15, 16" + rest))
        << testing::PrintToString(rows);
}

// The values of the jobs themselves: a group, row or model number is a whole
// number from 1 up; a job with a bad value does not run, and a calculation
// job so refused leaves no member to design.
TEST(CallValues, JobValuesAreCheckedBeforeTheJobRuns)
{
    struct Case {
        int code;
        const char* value;
        const char* problem;  // "" taken
    };
    const Case cases[] = {
        {100, "", ""},
        {100, "150", ""},
        {100, "150.0", ""},
        {100, "150.7", "Job 100: the value \"150.7\" is not a whole number; job 100 takes the call group of the "
                       "member's data: a whole number from 1 to 2000000000, or no value for 100"},
        {100, "abc", "Job 100: the value \"abc\" is not a number"},
        {100, "-5", "Job 100: the value \"-5\" lies below 1"},
        {100, "1e308", "Job 100: the value \"1e308\" lies outside the numbers the program works with"},
        {200, "0", "Job 200: the value \"0\" lies below 1"},
        {300, "x", "Job 300: the value \"x\" is not a number"},
        {1300, "2.5", "Job 1300: the value \"2.5\" is not a whole number"},
        {701, "", ""},
        {711, "", "Job 711: the value \"\" is empty"},
        {711, "x", "Job 711: the value \"x\" is not a number"},
        {711, "2", ""},
        {51, "2", ""},
        {51, "my loads.dat", ""},
        {51, "0", "Job 51: the value \"0\" lies below 1"},
        {51, "", "Job 51: the value \"\" is empty"},
        {201, "", "Job 201: the value \"\" is empty"},
        {221, "3000000000", "Job 221: the value \"3000000000\" lies above 2000000000"},
        {400, "", ""},
        {401, "0", "Job 401: the value \"0\" lies below 1"},
        {735, "7", ""},
        {1, "whatever", ""},  // reads no value
        {31, "name.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "=" + c.value);
        const std::string problem = JobValueProblem(c.code, c.value);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }

    // Job 100=150.7 designs neither group 100's member nor group 150's: the
    // error line and the member's error list name the value.
    Caller caller;
    caller.Run("1=1\n50=C24\n51=45x245\n");
    std::string value = "150.7";
    EXPECT_TRUE(caller.jobs.JobValueRefused(caller.call, 100, value));
    EXPECT_EQ(caller.call.GetRow(AutomationJobs::JobErrorGroup, 1).rfind("100\t=Job 100: the value \"150.7\"", 0), 0u);
    EXPECT_TRUE(HasLine(caller.jobs.errors, "100\t=Job 100: the value \"150.7\""));
    EXPECT_EQ(caller.jobs.Calculate(), 0);
    EXPECT_TRUE(caller.jobs.QueryJob(caller.call, 301, "", 1));
    EXPECT_EQ(caller.call.GetRow(301, 5), "11\t= 999.0");
    // A whole number written with a point is read as the job reads it.
    value = "150.0";
    EXPECT_FALSE(caller.jobs.JobValueRefused(caller.call, 100, value));
    EXPECT_EQ(value, "150");
}

// Every keyed line a call takes at the limits of its fields makes a member
// that is saved and opens again: the call's check holds each line to what
// the input file's reader accepts of its row.
TEST(CallValues, KeyedLinesAtTheirLimitsSaveAndOpenAgain)
{
    Caller caller;
    const std::string beam = "1=1\n50=C24\n51=70x245\n111=5400\n505=0\n";
    const char* lines[] = {
        "101=H;1;2700;0.1;0;-10000",
        "101=H;2;2700;10000;0.1;10000",
        "101=H;6;0;20;20;0",
        "105=N;1;0;1;1000;0",
        "105=N;11;5400;1000;1;0",
        "105=N;3;2700;1;0;0",
        "105=N;5;0;0;0;25",
        "105=N;16;5400;5400;3000;90",
        "106=t;screw;S;0;5400;0;0;0",
        "106=t;clip;C;2700;2700;100000;100000;1000000",
        "201=P;2;0;-200",
        "201=P;-3;5400;200",
        "301=q;2;1;0;5400;200;-200",
        "401=A;2;0;0;5400;-200;200",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        caller.Run(beam, line);
        EXPECT_FALSE(HasLine(caller.jobs.errors, std::string(line, 3) + "\t=")) << testing::PrintToString(caller.jobs.errors);
        EXPECT_EQ(SavedAndOpened(caller), "");
    }
}

// A value a call gives with more decimals than its line of the input file
// has is saved as given, and the opened file designs alike: a GL24h 90x315
// floor beam with buckling factors of 1.236 and a system factor of 1.0375.
// Values of the line's decimals keep their text ("1.00").
TEST(CallValues, ValuesWithMoreDecimalsAreSavedAsGivenAndDesignAlike)
{
    const struct {
        const char* keys;
        int group;
        std::vector<std::string> lines;  // the group's first lines as saved
    } cases[] = {
        {"1023=1.236\n1027=1.236\n", 608, {"1.236", "1.236"}},
        {"1023=0.004\n1027=0.004\n", 608, {"0.004", "0.004"}},
        {"1023=1\n1027=2\n", 608, {"1.00", "2.00"}},
        // The partial factor of glulam is 1.25; a column's buckling factors
        // are 2.
        {"1041=1.0375\n", 610, {"1.300", "1.000", "1.250", "1.0375", "1.0375"}},
        {"1021=1\n1025=1\n1022=2\n1026=2\n1024=3333.335\n1028=3333.335\n", 608,
         {"2.00", "2.00", "3333.335", "3333.335"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Caller made;
        const auto designed = made.Run("1=3\n50=GL24h\n51=90x315\n" + std::string(c.keys));
        ASSERT_FALSE(made.jobs.valuesRefused) << testing::PrintToString(made.jobs.errors);
        const std::string path = made.project.dir.file("saved.s01");
        ASSERT_EQ(made.project->SaveInputFile(path, 1), 0);
        std::vector<std::string> file;
        ASSERT_EQ(textfile::readLines(path, file), 0);
        const auto header = std::find(file.begin(), file.end(), CSVTiedosto::HeaderText(c.group));
        ASSERT_NE(header, file.end());
        EXPECT_EQ(std::vector<std::string>(header + 1, header + 1 + static_cast<std::ptrdiff_t>(c.lines.size())), c.lines);

        Caller opened;
        std::string message;
        ASSERT_GE(OpenModelFile(*opened.project, opened.generator, path, &message), 0) << message;
        opened.jobs.MemberMade();
        opened.jobs.Calculate();
        CSVTiedosto query;
        query.LoadFromStrings({"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 301 ==== ]", "2", "3", "5", "6", "11", "21",
                               "[ ==== 999 ==== ]"});
        ASSERT_TRUE(opened.jobs.QueryJob(query, 301, "", 1));
        std::vector<std::string> reopened;
        for (int r = 1; r <= query.GetRowCount(301); ++r)
            reopened.push_back(query.GetRow(301, r));
        EXPECT_EQ(reopened, designed);
    }
}

// A service class is one the member's section family is designed for (the
// material table's list of the family: the I-joists 1 and 2 as shipped), as
// the design page lists them and an input file holds them: a member that a
// call leaves with another is refused, and nothing is saved of it.
TEST(CallValues, TheServiceClassIsOneTheFamilyIsDesignedFor)
{
    Caller caller;
    caller.Run("1=1\n50=C24\n51=45x245\n102=3\n505=0\n");
    ASSERT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
    EXPECT_EQ(SavedAndOpened(caller), "");
    // The same member made of I-joists, its service class kept.
    const auto rows = caller.Run("161=1\n");
    const std::string line = "102\t=The member's service class 3 is not one the section family \"";
    ASSERT_TRUE(HasLine(rows, line)) << testing::PrintToString(rows);
    for (const auto& row : rows)
        if (row.rfind(line, 0) == 0) {
            EXPECT_NE(row.find("\" is designed for (service classes 1 to 2 in the material table)"), std::string::npos)
                << row;
        }
    EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    EXPECT_NE(caller.jobs.NothingToWrite(41), "");
    // A glued I-profile takes service class 3.
    caller.Run("1=1\n161=5\n102=3\n505=0\n");
    EXPECT_FALSE(caller.jobs.valuesRefused) << testing::PrintToString(caller.jobs.errors);
    EXPECT_EQ(SavedAndOpened(caller), "");
}
