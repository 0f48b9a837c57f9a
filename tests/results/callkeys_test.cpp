// Every value of a calculation call is checked against the key table before
// anything is designed: a value a key does not hold gives an error line
// naming the key and the value, and no member is designed in its place; the
// calls that hold good values design exactly the member they name.
#include "CallKeys.h"
#include "callerfixture.h"

#include "numbers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace resultstest;

namespace {

// The member a bad value is tried on: a good member of the first structure
// type that reads the key, its rows without the key itself.
std::string BaseMember(int type, int key)
{
    std::string rows;
    // A floor beam that passes its vibration check (f1 9.16 Hz with the
    // default finishes in the floor's mass).
    const char* section = type == 1 ? "95x245" : "70x245";
    for (const auto& [k, v] : std::vector<std::pair<int, std::string>>{
             {1, std::to_string(type)}, {50, "C24"}, {51, section}})
        if (k != key)
            rows += std::to_string(k) + "=" + v + "\n";
    return rows;
}

int FirstType(unsigned types)
{
    for (int t = 1; t <= 4; ++t)
        if (types & (1u << t))
            return t;
    return 1;
}

struct BadValue {
    const char* what;
    std::string text;
};

const std::vector<BadValue>& BadValues()
{
    static const std::vector<BadValue> values = {
        {"not a number", "x"},
        {"with a unit", "5400mm"},
        {"empty", ""},
        {"NaN", "NaN"},
        {"+huge", "1e300"},
        {"-huge", "-1e300"},
        {"negative", "-1"},
        {"zero", "0"},
        {"10,000 digits", std::string(10000, '9')},
        {"a NUL", std::string("12\0", 3)},
    };
    return values;
}

// Whether a bad value is one the key cannot hold: texts take words, numbers,
// "-1" and "0" where their range holds them.
bool Refusable(const callkeys::Key& entry, const BadValue& bad)
{
    using H = callkeys::Holds;
    const std::string& t = bad.text;
    const bool nul = t.find('\0') != std::string::npos;
    switch (entry.holds) {
    case H::Text:
    case H::Unread:
        return nul || t.size() > 255;
    case H::Name:
        return nul || t.size() > 255 || t.empty();
    case H::Number:
    case H::Whole:
        if (entry.bound == callkeys::Bound::SheetLine)
            return true;  // the shipped sheet names no variable on these lines
        if (t == "-1")
            return entry.lowOpen ? entry.low >= -1.0 : entry.low > -1.0;
        if (t == "0")
            return entry.lowOpen ? entry.low >= 0.0 : entry.low > 0.0;
        return true;
    default:
        return true;  // names from the data, the structure type
    }
}

} // namespace

// Every key of the first group with every bad value it cannot hold: an error
// line of the key naming it, item 11 at 999.0 and no check result of another
// member. The member without the bad key designs (the base is good).
TEST(CallKeys, EveryKeyOfTheFirstGroupRefusesItsBadValues)
{
    Caller caller;
    for (int type = 1; type <= 3; ++type) {
        const auto rows = caller.Run(BaseMember(type, 0));
        EXPECT_TRUE(caller.jobs.errors.empty() || HasLine(caller.jobs.errors, "321\t="))
            << type << testing::PrintToString(caller.jobs.errors);
        EXPECT_NE(AnswerOf(rows, 11), "999.0") << type;
    }
    for (const callkeys::Key& entry : callkeys::FirstGroupKeys()) {
        for (int key = entry.first; key <= entry.last; ++key) {
            const int type = FirstType(entry.types);
            for (const BadValue& bad : BadValues()) {
                if (!Refusable(entry, bad))
                    continue;
                SCOPED_TRACE("key " + std::to_string(key) + ", " + bad.what);
                const auto rows = caller.Run(BaseMember(type, key) + std::to_string(key) + "=" + bad.text);
                const std::string line = std::to_string(key) + "\t=Key " + std::to_string(key) + ": ";
                EXPECT_TRUE(HasLine(rows, line)) << testing::PrintToString(rows);
                EXPECT_EQ(AnswerOf(rows, 11), "999.0");
                EXPECT_EQ(AnswerOf(rows, 21), "(none)");
                // The value is named (cut and with control characters shown
                // as '?').
                const std::string shown = callkeys::Quoted(bad.text);
                bool named = false;
                for (const auto& r : rows)
                    named = named || (r.rfind(line, 0) == 0 && r.find(shown) != std::string::npos);
                EXPECT_TRUE(named) << shown << testing::PrintToString(rows);
            }
        }
    }
}

// A key the member's structure type does not read, a key that is no key,
// a row that is no key=value and a key given twice with two values are
// refused as well: none of them may be passed over.
TEST(CallKeys, KeysTheMemberDoesNotReadAreRefused)
{
    struct Case {
        const char* rows;
        const char* line;
    };
    const Case cases[] = {
        {"1=3\n50=C24\n51=70x245\n111=3000\n", "111\t=Key 111 (the length of span n, value \"3000\") is not read for a column"},
        {"1=1\n50=C24\n51=45x245\n151=20\n", "151\t=Key 151 (the roof pitch, value \"20\") is not read for a floor beam"},
        {"1=1\n50=C24\n51=45x245\n99=1\n", "99\t=Key 99 (value \"1\") is not a key of a calculation job's data group"},
        {"1=1\n50=C24\n51=45x245\n111 5400\n", "101\t=Group 101, row 4: \"111 5400\" is not a row key=value"},
        {"1=1\n50=C24\n51=45x245\n111x=5400\n", "101\t=Group 101, row 4: \"111x=5400\" is not a row key=value"},
        {"1=1\n50=C24\n51=45x245\n111=5400\n111=4200\n", "111\t=Key 111 is given twice, as \"5400\" and as \"4200\""},
    };
    Caller caller;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const auto rows = caller.Run(c.rows);
        EXPECT_TRUE(HasLine(rows, c.line)) << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    }
    // The same value twice says the same once: it is taken.
    const auto rows = caller.Run("1=1\n50=C24\n51=45x245\n111=4200\n111=4200\n504=0\n505=0\n");
    EXPECT_NE(AnswerOf(rows, 11), "999.0") << testing::PrintToString(rows);
}

// The keyed model lines field by field: each field of a good line replaced
// by each value it cannot hold gives the line's key, the value and the field;
// the member is not designed.
TEST(CallKeys, EveryFieldOfTheModelLinesRefusesItsBadValues)
{
    struct Line {
        int key;
        std::vector<std::string> fields;
        std::vector<bool> text;  // fields that take any text
        std::vector<bool> zeroOk, negativeOk;
    };
    // On the C24 floor beam 45 x 245 over 4200 mm.
    const Line lines[] = {
        {101, {"H1", "1", "2100", "20", "20", "122"}, {1, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 1, 1}, {1, 0, 0, 0, 0, 1}},
        {102, {"4200", "0", "600"}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {104, {"2100", "1", "100", "0"}, {0, 0, 0, 0}, {1, 0, 1, 1}, {0, 0, 0, 0}},
        {105, {"N1", "1", "0", "50", "100", "0"}, {1, 0, 0, 0, 0, 0}, {1, 0, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0}},
        {106, {"P", "screw", "S1", "100", "200", "5", "80", "1"}, {1, 1, 1, 0, 0, 0, 0, 0},
         {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 0, 0, 0}},
    };
    Caller caller;
    const std::string member = "1=1\n50=C24\n51=45x245\n111=4200\n504=0\n505=0\n";
    for (const Line& line : lines) {
        auto join = [&](std::size_t replaced, const std::string& value) {
            std::string text;
            for (std::size_t k = 0; k < line.fields.size(); ++k)
                text += (k ? ";" : "") + (k == replaced ? value : line.fields[k]);
            return text;
        };
        // The good line is taken.
        {
            SCOPED_TRACE(join(99, ""));
            const auto rows = caller.Run(member, std::to_string(line.key) + "=" + join(99, ""));
            EXPECT_FALSE(HasLine(rows, std::to_string(line.key) + "\t=")) << testing::PrintToString(rows);
            EXPECT_NE(AnswerOf(rows, 11), "999.0") << testing::PrintToString(rows);
        }
        for (std::size_t k = 0; k < line.fields.size(); ++k) {
            for (const BadValue& bad : BadValues()) {
                const bool nul = bad.text.find('\0') != std::string::npos;
                if (line.text[k] && !nul && !bad.text.empty())
                    continue;  // a text field takes any other text
                if ((bad.text == "0" && line.zeroOk[k]) || (bad.text == "-1" && line.negativeOk[k]))
                    continue;
                const std::string value = join(k, bad.text);
                SCOPED_TRACE(std::to_string(line.key) + "=" + callkeys::Quoted(value) + " (" + bad.what + ")");
                const auto rows = caller.Run(member, std::to_string(line.key) + "=" + value);
                const std::string head = std::to_string(line.key) + "\t=Key " + std::to_string(line.key) + ": the value ";
                EXPECT_TRUE(HasLine(rows, head)) << testing::PrintToString(rows);
                EXPECT_EQ(AnswerOf(rows, 11), "999.0");
                if (!nul) {
                    const std::string field = "field " + std::to_string(k + 1) + " (";
                    bool named = false;
                    for (const auto& r : rows)
                        named = named || (r.rfind(head, 0) == 0 && r.find(field) != std::string::npos);
                    EXPECT_TRUE(named) << field << testing::PrintToString(rows);
                }
            }
        }
        // A line with a field too many or too few.
        for (const std::string& value : {join(99, "") + ";1;1;1;1", line.fields[0]}) {
            SCOPED_TRACE(value);
            const auto rows = caller.Run(member, std::to_string(line.key) + "=" + value);
            EXPECT_TRUE(HasLine(rows, std::to_string(line.key) + "\t=Key ")) << testing::PrintToString(rows);
            EXPECT_EQ(AnswerOf(rows, 11), "999.0");
        }
    }
}

// The other keys of the model lines: load lines, allowed-deflection rows,
// cantilever factors, notes; and a key that is no key of the lines.
TEST(CallKeys, OtherModelLinesAreCheckedToo)
{
    struct Case {
        std::string line;
        const char* error;
    };
    const Case cases[] = {
        {"301=q;2;1;0;4200;nan;1", "301\t=Key 301: the value \"q;2;1;0;4200;nan;1\" is refused: field 6 (q1) \"nan\" is not a number"},
        {"301=q;2;1;0;4200;1", "301\t=Key 301: the value \"q;2;1;0;4200;1\" is refused: it has 6 fields"},
        {"300=q;2;1;0;4200;1;1", "300\t=Key 300 (value \"q;2;1;0;4200;1;1\") is not a key of the keyed model lines"},
        {"153=0", "153\t=Key 153: the value \"0\" lies below 1e-05"},
        {"154=nan", "154\t=Key 154: the value \"nan\" is not a number"},
        {std::string("501=note\0", 9), "501\t=Key 501: the value"},
        {"152=x;y", "152\t=Key 152: the value \"x;y\" is refused: it does not read"},
        {"152=-5;300;0", "152\t=Key 152: the value \"-5;300;0\" is refused: Allowed deflection 1 has the kind -5, which "
                         "does not exist"},
        {"162=9;300;0", "162\t=Key 162: the value \"9;300;0\" is refused: Allowed deflection 1 has the kind 9, which "
                        "does not exist"},
        {"107=1", "107\t=Key 107 (value \"1\") is not a key of the keyed model lines (group 201)"},
        {"102=nan;0;600", "102\t=Key 102: the value \"nan;0;600\" is refused: field 1 (the length)"},
        {"104=nan;1;100;1", "104\t=Key 104: the value \"nan;1;100;1\" is refused: field 1 (x)"},
        {"104=-100;1;100;0", "104\t=Key 104: the value \"-100;1;100;0\" is refused: field 1 (x) \"-100\" lies below 0"},
        {"104=5000;1;100;0", "104\t=Key 104: the value \"5000;1;100;0\" is refused: field 1 (x) \"5000\" lies above 4200"},
        {"104=4200;1;-50;0", "104\t=Key 104: the value \"4200;1;-50;0\" is refused: field 3 (the width) \"-50\" lies below 0"},
        {"105=N1;5;0;50;100;0", "105\t=Key 105: the value \"N1;5;0;50;100;0\" is refused: field 6 (the angle) \"0\" lies below 25; it takes a number from 25 to 90 degrees for a notch of type 5"},
        {"105=N1;8;0;50;100;0", "105\t=Key 105: the value \"N1;8;0;50;100;0\" is refused: field 2 (the type) \"8\" is no notch type"},
        {"106=t;screw;S;2000;1000;8;100;1", "106\t=Key 106: the value \"t;screw;S;2000;1000;8;100;1\" is refused: field 5 (x2) \"1000\" lies before x1 (2000 mm); it takes 2000 to 4200 mm"},
    };
    Caller caller;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto rows = caller.Run("1=1\n50=C24\n51=45x245\n111=4200\n", c.line);
        EXPECT_TRUE(HasLine(rows, c.error)) << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
    }
}

// Good calls design exactly the member they name: material, section and
// size (items 2, 3, 5, 6) and the utilisation worked by hand (item 11, one
// decimal: within 0.06 of the hand value). EN 338 C24: fm,k 24, fv,k 4.0,
// fc,0,k 21 N/mm2, 420 kg/m3, gamma M 1.3; EN 14080 GL24h: fm,k 24, 420
// kg/m3, gamma M 1.25, kh = min((600/h)^0.1; 1.1); LVL-P generic: fm,k 44,
// 510 kg/m3, gamma M 1.2, kh = 1 at h = 300. kmod (service class 1):
// permanent 0.6, medium-term (imposed floor loads) 0.8, short-term (wind)
// 0.9. Self weight g0 = b h rho 9.81e-9 N/mm; spacing s in m turns kN/m2
// into N/mm.
TEST(CallKeys, GoodCallsDesignTheMemberTheyNameWorkedByHand)
{
    // Floor beams: dead 0.5 + 0.5 kN/m2, imposed 2.0 kN/m2 (medium term),
    // deflection and vibration checks off, so bending governs:
    //   w = 1.35 (g0 + 0.5 s) + 1.35 x 0.5 s + 1.5 x 2.0 s, M = w L^2 / 8.
    auto floorBending = [](double b, double h, double L, double rho, double fmd) {
        const double g0 = b * h * rho * 9.81e-9;
        const double w = 1.35 * (g0 + 0.3) + 1.35 * 0.3 + 1.5 * 2.0 * 0.6;
        return 100.0 * (w * L * L / 8.0) / (b * h * h / 6.0 * fmd);
    };
    // C24 45 x 245, L 4200: w = 2.6713 N/mm, M = 5.890e6 Nmm against
    // W fm,d = 450188 x 0.8 x 24 / 1.3 = 6.649e6 Nmm: 88.59 %.
    const double floorBeam = floorBending(45, 245, 4200, 420, 0.8 * 24 / 1.3);
    // LVL 75 x 300, L 8000: g0 = 0.1126 N/mm, w = 2.7620 N/mm, M = 22.096e6
    // Nmm against 1125000 x 0.8 x 44 / 1.2 = 33.000e6 Nmm: 66.96 %.
    const double lvlBeam = floorBending(75, 300, 8000, 510, 0.8 * 44 / 1.2);
    // Roof beams, pitch 0, only the roof's permanent load 1.0 kN/m2 over a
    // spacing of 900 mm (snow and wind 0), lateral buckling and deflection
    // checks off: LC1 1.35 (g0 + 0.9) with kmod 0.6 governs bending.
    auto roofBending = [](double b, double h, double L, double fmd) {
        const double w = 1.35 * (b * h * 420 * 9.81e-9 + 0.9);
        return 100.0 * (w * L * L / 8.0) / (b * h * h / 6.0 * fmd);
    };
    // C24 95 x 245, L 4800: w = 1.3445 N/mm, M = 3.872e6 Nmm against
    // 950396 x 0.6 x 24 / 1.3 = 10.527e6 Nmm: 36.78 %.
    const double roofBeam = roofBending(95, 245, 4800, 0.6 * 24 / 1.3);
    // GL24h 90 x 315, L 6000: kh = (600/315)^0.1 = 1.0666; w = 1.3727 N/mm,
    // M = 6.177e6 Nmm against 1488375 x 0.6 x 24 / 1.25 x 1.0666 = 18.287e6:
    // 33.78 %.
    const double glulamBeam = roofBending(90, 315, 6000, 0.6 * 24 / 1.25 * std::pow(600.0 / 315.0, 0.1));
    // The column of the model file: 3000 mm, fixed at the base, at the top
    // the point loads 20 kN (permanent), 15 kN (imposed, psi0 0.7) and 10 kN
    // (snow, psi0 0.5), wind 0.5 kN/m2 over 1200 mm on its length; buckling,
    // lateral buckling and deflection checks off. Wind leading (LC4, kmod
    // 0.9) governs the combined check of EN 1995-1-1 6.2.4 at the base:
    //   N = 1.35 (20000 + 95 x 195 x 420e-9 x 9.81 x 3000) + 1.5 (0.7 x 15000
    //     + 0.5 x 10000) = 50559 N; fc,0,d A = 0.9 x 21 / 1.3 x 18525 = 269325 N
    //   M = 1.5 x 0.6 x 3000^2 / 2 = 4.050e6 Nmm; fm,d W = 0.9 x 24 / 1.3 x
    //     602063 = 10.0035e6 Nmm
    //   (N / NRd)^2 + M / MRd = 0.03524 + 0.40486 = 44.01 %.
    const double N = 1.35 * (20000 + 95 * 195 * 420 * 9.81e-9 * 3000) + 1.5 * (0.7 * 15000 + 0.5 * 10000);
    const double column = 100.0 * (std::pow(N / (0.9 * 21 / 1.3 * 95 * 195), 2) +
                                   1.5 * 0.6 * 3000.0 * 3000.0 / 2.0 / (0.9 * 24 / 1.3 * 95 * 195 * 195 / 6.0));
    // The floor beam with a small round hole at 1000 mm and a rectangular
    // notch (type 1) at the support at 0, 50 mm long and 100 mm deep: the
    // shear at the notch governs, EN 1995-1-1 6.5.2 eq. 6.62 with kn 5,
    // hef = 145 mm, alpha = 145/245 = 0.5918, x = 25 mm (the support centre
    // to the notch corner), i = 0:
    //   kv = 5 / (sqrt(245) (sqrt(a (1 - a)) + 0.8 x 25/245 sqrt(1/a - a^2)))
    //      = 5 / (15.652 x (0.49149 + 0.09448)) = 0.5451
    //   V = w L / 2 = 2.6713 x 4200 / 2 = 5610 N against
    //   2/3 b hef kcr fv,d kv = 2/3 x 45 x 145 x 0.67 x 0.8 x 4.0 / 1.3 x 0.5451 = 3911 N:
    //   143.44 % (a failing member is still the member asked).
    const double a = 145.0 / 245.0;
    const double kv = 5.0 / (std::sqrt(245.0) * (std::sqrt(a * (1 - a)) + 0.8 * 25.0 / 245.0 * std::sqrt(1 / a - a * a)));
    const double w = 1.35 * (45 * 245 * 420 * 9.81e-9 + 0.3) + 1.35 * 0.3 + 1.5 * 2.0 * 0.6;
    const double notched = 100.0 * (w * 4200 / 2) / (2.0 / 3.0 * 45 * 145 * 0.67 * 0.8 * 4.0 / 1.3 * kv);
    ASSERT_NEAR(floorBeam, 88.59, 0.01);
    ASSERT_NEAR(lvlBeam, 66.96, 0.01);
    ASSERT_NEAR(roofBeam, 36.78, 0.01);
    ASSERT_NEAR(glulamBeam, 33.78, 0.01);
    ASSERT_NEAR(column, 44.01, 0.01);
    ASSERT_NEAR(notched, 143.44, 0.01);

    const std::string loads = "201=0.5\n202=0.5\n204=2.0\n504=0\n505=0\n";
    const std::string roof = "131=900\n151=0\n301=1.0\n302=0\n303=0\n307=0\n308=0\n503=0\n504=0\n";
    struct Case {
        const char* what;
        std::string first, second;
        const char* material;
        const char* section;
        const char* B;
        const char* H;
        double total;
    };
    const Case cases[] = {
        {"floor beam", "1=1\n50=C24\n51=45x245\n101=1\n111=4200\n131=600\n" + loads, "", "C24", "45x245", "45.0",
         "245.0", floorBeam},
        {"roof beam", "1=2\n50=C24\n51=95x245\n101=1\n111=4800\n" + roof, "", "C24", "95x245", "95.0", "245.0", roofBeam},
        {"column", "1=3\n50=C24\n51=95x195\n502=0\n503=0\n504=0\n", "", "C24", "95x195", "95.0", "195.0", column},
        {"GL24h roof beam", "1=2\n50=GL24h\n51=90x315\n101=1\n111=6000\n" + roof, "", "GL24h", "90x315", "90.0",
         "315.0", glulamBeam},
        {"LVL beam", "1=1\n50=LVL-P generic\n51=75x300\n101=1\n111=8000\n131=600\n" + loads, "", "LVL-P generic",
         "75x300", "75.0", "300.0", lvlBeam},
        {"hole and end notch", "1=1\n50=C24\n51=45x245\n101=1\n111=4200\n131=600\n" + loads,
         "101=H1;1;1000;20;20;0\n105=N1;1;0;50;100;0", "C24", "45x245", "45.0", "245.0", notched},
    };
    Caller caller;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = caller.Run(c.first, c.second);
        EXPECT_EQ(AnswerOf(rows, 2), c.material) << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 3), c.section);
        EXPECT_EQ(AnswerOf(rows, 5), c.B);
        EXPECT_EQ(AnswerOf(rows, 6), c.H);
        const std::string total = AnswerOf(rows, 11);
        ASSERT_NE(total, "(none)");
        EXPECT_NEAR(std::stod(total), c.total, 0.06) << testing::PrintToString(rows);
        for (const auto& r : rows)
            EXPECT_TRUE(r.rfind("321\t=", 0) == 0 || r.find("\t=Key") == std::string::npos) << r;
    }
    // The hole and the notch are in the member designed.
    EXPECT_EQ(caller.project->holes.rowCount, 1);
    EXPECT_EQ(caller.project->notches.rowCount, 1);

    // A material brings its library: a section of another library is refused
    // by name.
    const auto rows = caller.Run("1=2\n50=GL24h\n51=95x245\n");
    EXPECT_TRUE(HasLine(rows, "51\t=Key 51: the profile \"95x245\" is not in the section library in use (EC5_EN/glulam.p04, "
                              "of the material \"GL24h\")"))
        << testing::PrintToString(rows);
    EXPECT_EQ(AnswerOf(rows, 11), "999.0");
}

// The reproduced hostile calls: each is refused by key and value and no
// member is designed in its place; the reference calls design the member
// they name.
TEST(CallKeys, ReproducedCallsAreRefusedByKeyAndValue)
{
    const std::string beam = "21=Beam B1\n50=C24\n51=70x245\n101=1\n131=600\n201=0.5\n202=0.5\n204=1.5\n505=0\n";
    struct Case {
        const char* what;
        std::string first, second;
        const char* error;  // "" for a reference call
    };
    const Case cases[] = {
        {"span 1e9", "1=1\n" + beam + "111=1e9\n", "", "111\t=Key 111: the value \"1e9\" lies above 100000"},
        {"span 1e36", "1=1\n" + beam + "111=1e36\n", "", "111\t=Key 111: the value \"1e36\" lies above 100000"},
        {"overhang 1e30", "1=1\n" + beam + "110=1e30\n", "", "110\t=Key 110: the value \"1e30\" lies above 100000"},
        {"support width 1e30", "1=1\n" + beam + "121=1e30\n", "", "121\t=Key 121: the value \"1e30\" lies above"},
        {"structure type two", "1=two\n21=Beam B1\n50=C24\n51=70x245\n", "", "1\t=Key 1: the value \"two\" is not a number"},
        {"structure type 2x", "1=2x\n50=C24\n51=70x245\n", "", "1\t=Key 1: the value \"2x\" is not a number"},
        {"structure type 3.0mm", "1=3.0mm\n50=C24\n51=70x245\n", "", "1\t=Key 1: the value \"3.0mm\" is not a number"},
        {"structure type nan", "1=nan\n50=C24\n51=70x245\n", "", "1\t=Key 1: the value \"nan\" is not a number"},
        {"structure type 0", "1=0\n50=C24\n51=70x245\n", "", "1\t=Key 1: the value \"0\" lies below 1"},
        {"structure type -4200", "1=-4200\n50=C24\n51=70x245\n", "", "1\t=Key 1: the value \"-4200\" lies below 1"},
        {"structure type empty", "1=\n50=C24\n51=70x245\n", "", "1\t=Key 1: the value \"\" is not a number"},
        {"material C30x", "1=1\n50=C30x\n51=70x245\n111=5400\n", "", "50\t=Key 50: the material \"C30x\" is not in"},
        {"material C40", "1=1\n50=C40\n51=70x245\n111=5400\n", "", "50\t=Key 50: the material \"C40\" is not in"},
        {"material empty", "1=1\n50=\n51=70x245\n111=5400\n", "", "50\t=Key 50: the value \"\" is empty"},
        {"profile empty", "1=1\n50=C24\n51=\n111=5400\n", "", "51\t=Key 51: the value \"\" is empty"},
        {"hole field x", "1=1\n50=C24\n51=70x245\n111=5400\n", "101=H1;x;2700;50;50;122",
         "101\t=Key 101: the value \"H1;x;2700;50;50;122\" is refused: field 2 (the kind) \"x\" is not a number"},
        {"member line nan", "1=1\n50=C24\n51=70x245\n111=5400\n", "102=nan;0;600",
         "102\t=Key 102: the value \"nan;0;600\" is refused: field 1 (the length) \"nan\" is not a number"},
        {"support x 0 or below", "1=1\n50=C24\n51=70x245\n111=5400\n", "103=1\n104=-10;1;100;1\n104=5400;1;100;1",
         "104\t=Key 104: the value \"-10;1;100;1\" is refused: field 1 (x) \"-10\" lies below 0"},
        {"support width negative", "1=1\n50=C24\n51=70x245\n111=5400\n", "103=1\n104=0;1;-100;0\n104=5400;1;100;0",
         "104\t=Key 104: the value \"0;1;-100;0\" is refused: field 3 (the width) \"-100\" lies below 0"},
        {"support line nan", "1=1\n50=C24\n51=70x245\n111=5400\n", "103=1\n104=nan;1;100;1\n104=5400;1;100;1",
         "104\t=Key 104: the value \"nan;1;100;1\" is refused: field 1 (x) \"nan\" is not a number"},
    };
    Caller caller;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = caller.Run(c.first, c.second);
        EXPECT_TRUE(HasLine(rows, c.error)) << testing::PrintToString(rows);
        EXPECT_EQ(AnswerOf(rows, 11), "999.0");
        EXPECT_EQ(AnswerOf(rows, 21), "(none)");
    }

    // The reference calls: the span, the roof beam, C30, the hole asked.
    {
        const auto rows = caller.Run("1=1\n" + beam + "111=5400\n");
        EXPECT_DOUBLE_EQ(caller.project->geometry.spanLength, 5400.0);
        EXPECT_EQ(AnswerOf(rows, 3), "70x245");
        EXPECT_NE(AnswerOf(rows, 11), "999.0");
    }
    {
        const auto rows = caller.Run("1=2\n21=Beam B1\n50=C24\n51=70x245\n");
        EXPECT_EQ(caller.project->structureType, 2);
        EXPECT_NE(AnswerOf(rows, 11), "999.0");
    }
    {
        const auto rows = caller.Run("1=1\n50=C30\n51=70x245\n111=5400\n505=0\n");
        EXPECT_EQ(AnswerOf(rows, 2), "C30");
        EXPECT_NE(AnswerOf(rows, 11), "999.0");
    }
    {
        // The hole is in the member and breaks a placement rule, which the
        // answer says; it is not left out.
        const auto rows = caller.Run("1=1\n50=C24\n51=70x245\n111=5400\n", "101=H1;1;2700;50;50;122");
        EXPECT_EQ(caller.project->holes.rowCount, 1);
        EXPECT_TRUE(HasLine(rows, "341\t=")) << testing::PrintToString(rows);
    }
}

namespace {

// The keys the first cells of the table rows between two lines of the guide
// name: "111-115", "31, 41", "143, 145, 146, 147".
std::set<int> KeysListedBetween(const std::vector<std::string>& lines, const std::string& from, const std::string& to)
{
    std::set<int> keys;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.rfind(from, 0) == 0)
            inside = true;
        else if (inside && line.rfind(to, 0) == 0)
            break;
        if (!inside || line.rfind("| ", 0) != 0)
            continue;
        const std::string cell = line.substr(2, line.find(" |", 2) - 2);
        std::size_t i = 0;
        while (i < cell.size()) {
            if (!std::isdigit(static_cast<unsigned char>(cell[i]))) {
                ++i;
                continue;
            }
            std::size_t used = 0;
            const int first = std::stoi(cell.substr(i), &used);
            i += used;
            int last = first;
            if (i < cell.size() && cell[i] == '-') {
                last = std::stoi(cell.substr(i + 1), &used);
                i += used + 1;
            }
            for (int k = first; k <= last; ++k)
                keys.insert(k);
        }
    }
    return keys;
}

} // namespace

// The guide's row of a key: the table row whose first cell lists it.
std::string GuideRowOf(const std::vector<std::string>& lines, const std::string& from, const std::string& to, int key)
{
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.rfind(from, 0) == 0)
            inside = true;
        else if (inside && line.rfind(to, 0) == 0)
            break;
        if (!inside || line.rfind("| ", 0) != 0)
            continue;
        std::vector<std::string> one = {from, line, to};
        if (KeysListedBetween(one, from, to).count(key))
            return line;
    }
    return "";
}

// A bound as the guide writes it: every digit, no exponent ("0.00001").
std::string GuideNumber(double v)
{
    return num::exactFixed(v, 0);
}

// The automation guide lists every key of both groups with what it holds.
TEST(CallKeys, TheAutomationGuideListsEveryKey)
{
    std::ifstream in(std::string(VELTRANO_EXAMPLES) + "/../docs/automation.md");
    ASSERT_TRUE(in.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const auto first = KeysListedBetween(lines, "## Calculation jobs", "A number is the number alone");
    const auto second = KeysListedBetween(lines, "The keyed model lines come from", "A refused line gives");
    for (const auto& [table, listed] : {std::pair{&callkeys::FirstGroupKeys(), &first},
                                        std::pair{&callkeys::SecondGroupKeys(), &second}})
        for (const callkeys::Key& entry : *table)
            for (int key = entry.first; key <= entry.last; ++key)
                EXPECT_TRUE(listed->count(key)) << "key " << key << " (" << entry.what << ")";
}

// The guide gives each key of a fixed range the range the key takes: its
// row names both ends as the check holds them, so that what a caller reads
// there is what a call is refused or taken by.
TEST(CallKeys, TheAutomationGuideGivesEachKeyTheRangeItTakes)
{
    std::ifstream in(std::string(VELTRANO_EXAMPLES) + "/../docs/automation.md");
    ASSERT_TRUE(in.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (const callkeys::Key& entry : callkeys::FirstGroupKeys()) {
        if ((entry.holds != callkeys::Holds::Number && entry.holds != callkeys::Holds::Whole) ||
            entry.bound != callkeys::Bound::Fixed || std::fabs(entry.low) >= 1e30 || std::fabs(entry.high) >= 1e30)
            continue;
        const std::string row = GuideRowOf(lines, "## Calculation jobs", "A number is the number alone", entry.first);
        ASSERT_FALSE(row.empty()) << "key " << entry.first;
        for (double end : {entry.low, entry.high})
            EXPECT_NE(row.find(GuideNumber(end)), std::string::npos)
                << "key " << entry.first << " (" << entry.what << ") takes " << GuideNumber(entry.low) << " to "
                << GuideNumber(entry.high) << "; the guide says: " << row;
    }
}
