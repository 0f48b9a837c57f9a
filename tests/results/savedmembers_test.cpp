// Every member a call makes is saved as it was designed and opens as it was
// saved: random members made by calls (every structure type and section
// family, holes, notches, additional parts, keyed supports and loads,
// hangers, fire, every vibration method, values at their keys' limits and
// values of many digits) are designed, saved as job 41 saves them, opened
// in a fresh program as job 43 opens them, designed again and saved again:
// the answers are the same and so are the two files, byte for byte. A
// search that puts the member back reads it from the same file.
#include "DesignSearch.h"
#include "ModelReset.h"
#include "SectionFamilies.h"
#include "callerfixture.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace resultstest;

namespace {

// A random source of its own (std::mt19937 is the same on every system,
// and the numbers are made from its words here, not by a distribution of
// the standard library, whose results differ between libraries).
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // 0 <= x < 1 with 53 random bits.
    double Unit()
    {
        const std::uint64_t high = engine_() >> 5, low = engine_() >> 6;
        return static_cast<double>((high << 26) | low) * 0x1p-53;
    }
    int Whole(int low, int high) { return low + static_cast<int>(Unit() * (high - low + 1)); }
    bool Chance(double p) { return Unit() < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[static_cast<std::size_t>(Whole(0, static_cast<int>(items.size()) - 1))]; }
    // A number from low to high: now and then an end of the range, else one
    // with a few decimals or with all the digits a double has.
    double Number(double low, double high, bool ends = true)
    {
        const double roll = Unit();
        if (ends && roll < 0.08)
            return low;
        if (ends && roll < 0.16)
            return high;
        const double v = low + Unit() * (high - low);
        if (roll < 0.5)
            return v;  // every digit
        const double scale = roll < 0.75 ? 1000.0 : 10.0;
        const double rounded = std::floor(v * scale) / scale;
        return rounded < low ? low : rounded > high ? high : rounded;
    }

private:
    std::mt19937 engine_;
};

// A number as a call writes it: every digit that gives it back.
std::string Text(double v) { return num::roundTrip(v); }

// The items of the answer compared: the section, spacing and name, the
// total utilisation and every list (design checks, deflections, vibration,
// bearing, supports, hangers, additional parts).
const char* const Items[] = {"1", "2", "3", "4", "5", "6", "7", "8", "11", "20", "40", "50", "60", "70", "100", "140"};

struct Member {
    int startCode = 0;  // a purlin (5) or tapered roof beam (6) the call works on; 0: key 1 makes the member
    std::string first, second;
    bool hangers = false;
    int vibrationMethod = 1;
    double fireMinutes = 0.0;  // 0: no fire design
    std::string Call() const { return first + (second.empty() ? "" : "\n--\n" + second); }
};

// The section names of the libraries the materials bring (the rectangles).
std::map<std::string, std::vector<std::string>> SectionNames(const std::vector<std::string>& materials)
{
    std::map<std::string, std::vector<std::string>> names;
    for (const auto& material : materials) {
        Caller probe;
        probe.Run("1=1\n50=" + material + "\n101=1\n111=4200\n");
        const SectionLibrary& library = probe.project->profiles;
        for (int r = 0; r < library.rowCount; ++r)
            if (const char* name = library.GetText(r, SectionText::Name); name && *name)
                names[material].push_back(name);
    }
    return names;
}

class MemberMaker {
public:
    explicit MemberMaker(std::uint32_t seed) : dice_(seed)
    {
        sections_ = SectionNames(materials_);
        for (int type = 1; type <= 4; ++type) {
            Caller probe;
            probe.project->SetStructureTypeCode(type);
            ResetModel(*probe.project, probe.generator, nullptr);
            families_[type] = probe.project->OfferedFamilies(type);
        }
    }

    // A member of the kind; round n takes the n-th section family the kind
    // offers and the n-th vibration method, in turn, so that every family
    // and method is made.
    Member Make(int kind, int round)
    {
        Member m;
        std::string& k = m.first;
        std::string& lines = m.second;
        auto key = [&](int n, const std::string& value) { k += std::to_string(n) + "=" + value + "\n"; };
        auto line = [&](int n, const std::string& value) { lines += std::to_string(n) + "=" + value + "\n"; };
        // Kinds 1 to 4 are the structure types, 5 the purlin and 6 the
        // tapered roof beam, which a call works on as opened.
        const int type = kind <= 4 ? kind : 2;
        if (kind >= 5)
            m.startCode = kind;
        else
            key(1, std::to_string(type));
        const std::vector<int>& families = families_[type];
        const int family =
            kind == 6 ? sectionfamily::Rectangle : families[static_cast<std::size_t>(round) % families.size()];
        // Hangers on the two end supports of a sawn floor beam 45 mm wide.
        m.hangers = kind == 1 && family == sectionfamily::Rectangle && dice_.Chance(0.3);
        std::string material;
        if (family == sectionfamily::Rectangle) {
            material = kind == 6 ? std::string("GL30c") : m.hangers ? std::string("C24") : dice_.Pick(materials_);
            key(50, material);
            if (m.hangers)
                key(51, dice_.Pick(std::vector<std::string>{"45x220", "45x245"}));
            else if (kind != 6)
                key(51, dice_.Pick(sections_[material]));
        }
        if (kind <= 4)
            key(161, std::to_string(family + 1));
        key(21, "Member " + std::to_string(dice_.Whole(1, 999)) + (dice_.Chance(0.2) ? " \"A;B\"" : ""));
        // The I-joists are designed for service classes 1 and 2.
        key(102, std::to_string(dice_.Whole(1, family == sectionfamily::IJoist ? 2 : 3)));
        key(103, std::to_string(dice_.Whole(1, 3)));

        // Now and then a short stiff floor, whose vibration check gives a
        // limit vlim of dozens of digits.
        const bool stiff = kind == 1 && round % 4 == 3;
        double length = 0.0;
        if (type == 1 || type == 2) {
            if (kind <= 4) {
                const int spans = stiff ? 1 : dice_.Whole(1, 5);
                key(101, std::to_string(spans));
                for (int n = 1; n <= spans; ++n) {
                    const double span = stiff ? dice_.Number(250.0, 400.0, false) : dice_.Number(1500.0, 9000.0, false);
                    key(110 + n, Text(span));
                    length += span;
                }
                for (int n = 1; n <= spans + 1; ++n)
                    if (!stiff && dice_.Chance(0.3))
                        key(120 + n, Text(dice_.Number(40.0, 200.0)));
                if (!stiff && dice_.Chance(0.3)) {
                    const double overhang = dice_.Number(300.0, 1500.0, false);
                    key(dice_.Chance(0.5) ? 110 : 120, Text(overhang));
                    length += overhang;
                }
                key(131, Text(dice_.Number(300.0, 1200.0)));
            }
            if (type == 1 && dice_.Chance(0.7)) {
                key(201, Text(dice_.Number(0.0, 1.5)));
                key(202, Text(dice_.Number(0.0, 1.0)));
                key(203, Text(dice_.Number(0.0, 100.0)));
                key(204, Text(dice_.Number(0.5, 5.0)));
                key(205, std::to_string(dice_.Whole(1, 5)));
                key(206, Text(dice_.Number(0.0, 100.0)));
            }
            if (type == 2 && kind == 2) {
                key(151, Text(dice_.Number(0.0, 40.0)));
                key(301, Text(dice_.Number(0.0, 1.5)));
                key(303, Text(dice_.Number(0.0, 3.0)));
                key(304, std::to_string(dice_.Whole(1, 3)));
                key(305, Text(dice_.Number(0.0, 2.0)));
                key(307, Text(dice_.Number(-0.5, 0.5)));
            }
        }
        if (kind == 6) {
            key(800, std::to_string(dice_.Whole(1, 2)));
            key(802, Text(dice_.Number(300.0, 500.0)));
            key(803, Text(dice_.Number(300.0, 500.0)));
            key(804, Text(dice_.Number(600.0, 900.0)));
        }
        // The design settings, at their ranges' ends and between.
        key(501, std::to_string(dice_.Whole(0, 1)));
        key(502, std::to_string(dice_.Whole(0, 1)));
        key(503, std::to_string(dice_.Whole(0, 1)));
        key(504, std::to_string(dice_.Whole(0, 1)));
        key(505, stiff ? std::string("1") : std::to_string(dice_.Whole(-1, 1)));
        key(511, std::to_string(dice_.Whole(0, 1)));
        key(521, std::to_string(dice_.Whole(0, 1)));
        // The vibration sheet's parameters within the limits its settings
        // page gives them (a 0.5-2.5, b 50-150, zeta 0.005-0.05, f1 8-40).
        key(601, Text(dice_.Number(0.5, 2.5)));
        key(602, Text(stiff ? dice_.Number(100.0, 150.0) : dice_.Number(50.0, 150.0)));
        key(603, Text(stiff ? dice_.Number(0.03, 0.05) : dice_.Number(0.005, 0.05)));
        key(604, Text(dice_.Number(8.0, 40.0)));
        key(1021, std::to_string(dice_.Whole(0, 1)));
        key(1022, std::to_string(dice_.Whole(1, 2)));
        key(1023, Text(dice_.Number(0.00001, 10000.0)));
        key(1024, Text(dice_.Number(100.0, 100000.0)));
        key(1025, std::to_string(dice_.Whole(0, 1)));
        key(1026, std::to_string(dice_.Whole(1, 2)));
        key(1027, Text(dice_.Number(0.00001, 10000.0)));
        key(1028, Text(dice_.Number(100.0, 100000.0)));
        for (int n : {1031, 1032}) {
            const double roll = dice_.Unit();
            key(n, roll < 0.4 ? std::to_string(dice_.Whole(-2, 0)) : Text(dice_.Number(100.0, 100000.0)));
        }
        key(1034, std::to_string(dice_.Whole(0, 5)));
        key(1041, Text(dice_.Number(1.0, 1.1)));
        key(1081, Text(dice_.Number(0.0, 1e30)));
        key(1091, std::to_string(dice_.Whole(4, 200)));
        key(1101, std::to_string(dice_.Whole(1, 2)));

        // The keyed model lines: a member of its own for a column and an
        // own structure, with supports for the own structure; holes,
        // notches, parts, cantilever factors and loads for any.
        if (type == 3 || type == 4) {
            length = dice_.Number(2000.0, 12000.0, false);
            line(102, Text(length) + ";" + (type == 3 ? "90" : Text(dice_.Number(0.0, 30.0))) + ";" +
                          Text(dice_.Number(10.0, 2000.0)));
            if (type == 4) {
                line(103, "x");
                line(104, "0;1;" + Text(dice_.Number(50.0, 150.0)) + ";0");
                line(104, Text(length) + ";1;" + Text(dice_.Number(50.0, 150.0)) + ";" + std::to_string(dice_.Whole(0, 1)));
            }
        }
        if (length > 0.0) {
            for (int n = dice_.Whole(0, 2); n > 0; --n) {
                const int hole = dice_.Whole(1, 6);
                line(101, "H" + std::to_string(n) + ";" + std::to_string(hole) + ";" +
                              Text(dice_.Number(0.3, 0.7, false) * length) + ";" + Text(dice_.Number(10.0, 40.0)) + ";" +
                              Text(hole % 2 == 0 ? dice_.Number(10.0, 40.0) : 0.0) + ";" +
                              Text(dice_.Number(-20.0, 20.0)));
            }
            if (dice_.Chance(0.4)) {
                const int notch = dice_.Pick(std::vector<int>{1, 2, 3, 4, 11, 12, 13, 14});
                const bool start = dice_.Chance(0.5);
                const int shape = notch % 10;
                const double a = shape == 1 || shape == 3 ? dice_.Number(20.0, 150.0) : 0.0;
                const double b = shape == 3 ? 0.0 : dice_.Number(5.0, 30.0);
                line(105, "N;" + std::to_string(notch) + ";" + (start ? "0" : Text(length)) + ";" + Text(a) + ";" +
                              Text(b) + ";0");
            }
            if (dice_.Chance(0.3)) {
                const double x1 = dice_.Number(0.1, 0.4, false) * length, x2 = x1 + dice_.Number(50.0, 300.0);
                line(106, "t;" + dice_.Pick(std::vector<std::string>{"nail", "bolt", "screw", "clip"}) + ";part;" +
                              Text(x1) + ";" + Text(x2) + ";" + Text(dice_.Number(0.0, 100.0)) + ";" +
                              Text(dice_.Number(0.0, 100.0)) + ";" + Text(dice_.Number(0.0, 10.0)));
            }
            if (dice_.Chance(0.3))
                line(153 + dice_.Whole(0, 2), Text(dice_.Number(0.00001, 10000.0)));
            if (dice_.Chance(0.3))
                line(201, "P;-" + std::to_string(dice_.Whole(2, 3)) + ";" + Text(dice_.Number(0.2, 0.8, false) * length) +
                              ";" + Text(dice_.Number(-5.0, 5.0)));
            if (dice_.Chance(0.3))
                line(301, "q;-2;0;" + Text(dice_.Number(0.0, 0.3, false) * length) + ";" +
                              Text(dice_.Number(0.5, 1.0, false) * length) + ";" + Text(dice_.Number(-2.0, 2.0)) + ";" +
                              Text(dice_.Number(-2.0, 2.0)));
        }
        if (m.hangers) {
            key(70, "Sample hangers");
            key(71, "Sample hanger 46x250");
            key(72, "Sample hanger 46x250");
            key(441, Text(dice_.Number(0.0, 100000.0)));
        }
        m.vibrationMethod = 1 + round % 3;
        if (dice_.Chance(0.3))
            m.fireMinutes = dice_.Pick(std::vector<double>{15.0, 30.0, 60.0});
        return m;
    }

private:
    Dice dice_;
    const std::vector<std::string> materials_ = {"C16", "C24", "C30", "GL24h", "GL30c", "LVL-P generic"};
    std::map<std::string, std::vector<std::string>> sections_;
    std::map<int, std::vector<int>> families_;
};

// The vibration method as the settings window sets it: its number and the
// vibration sheet the model file names for it.
void UseVibrationMethod(QELPUU_data& p, int method)
{
    p.vibrationMethod = method;
    std::string sheet = p.modelFile.GetRow(62, method);
    if (p.DataFilePath(sheet, 1, 1) == 1 && p.vibrationSheet.LoadFromFile(sheet) == 0)
        p.vibrationSheet.LoadSheetVariables();
}

// Fire on all four sides for the given minutes, as the fire window sets it.
void UseFire(QELPUU_data& p, double minutes)
{
    p.fire.fireReals[1] = minutes;
    for (int side = 1; side <= 4; ++side)
        p.fire.fireInts[static_cast<std::size_t>(side)] = 1;
    p.fireSettings.situationActive = 1;
}

// Job 1 and a query of the items.
std::vector<std::string> DesignAndAnswer(Caller& c)
{
    std::vector<std::string> lines = {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 301 ==== ]"};
    for (const char* item : Items)
        lines.push_back(item);
    lines.push_back("[ ==== 999 ==== ]");
    CSVTiedosto query;
    query.LoadFromStrings(lines);
    c.jobs.Calculate();
    EXPECT_TRUE(c.jobs.QueryJob(query, 301, "", 1));
    std::vector<std::string> rows;
    for (int r = 1; r <= query.GetRowCount(301); ++r)
        rows.push_back(query.GetRow(301, r));
    return rows;
}

// The rows as one text. A member without a result that the call stood on
// keyed supports is told so by the call that made it, naming its lines: the
// opened member has no such lines, and the note is left out.
std::string Joined(const std::vector<std::string>& rows)
{
    const std::string keyed = "; the member stands on the supports of the keyed model lines";
    std::string text;
    for (const auto& row : rows) {
        const std::size_t note = row.find(keyed);
        text += (note == std::string::npos ? row : row.substr(0, note) + ".") + "\n";
    }
    return text;
}

// The first line where two texts differ, numbered from 1.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::size_t start = 0;
    for (int line = 1;; ++line) {
        const std::size_t endA = a.find('\n', start), endB = b.find('\n', start);
        const std::string x = a.substr(start, endA == std::string::npos ? std::string::npos : endA - start);
        const std::string y = b.substr(start, endB == std::string::npos ? std::string::npos : endB - start);
        if (x != y || endA != endB)
            return "line " + std::to_string(line) + ": \"" + x + "\" against \"" + y + "\"";
        if (endA == std::string::npos)
            return "";
        start = endA + 1;
    }
}

} // namespace

TEST(SavedMembers, EveryMemberACallMakesOpensAsItWasSavedAndDesignsAlike)
{
    MemberMaker maker(20240613u);
    // Whether a saved vibration limit beyond the numbers a table row holds
    // (1e36) was among them.
    bool hugeLimit = false;
    for (int n = 0; n < 120; ++n) {
        const Member m = maker.Make(1 + n % 6, n / 6);
        SCOPED_TRACE("member " + std::to_string(n) + ":\n" + m.Call());
        Caller made;
        if (m.startCode != 0) {
            made.project->SetStructureTypeCode(m.startCode);
            ResetModel(*made.project, made.generator, nullptr);
        }
        std::vector<std::string> call = {"VELTRANO DATA EXCHANGE", "1", "1", "[ ==== 101 ==== ]"};
        Caller::Append(call, m.first);
        call.push_back("[ ==== 201 ==== ]");
        Caller::Append(call, m.second);
        call.push_back("[ ==== 999 ==== ]");
        made.call.LoadFromStrings(call);
        ASSERT_TRUE(made.jobs.CalculationJob(made.call, 101, ""));
        ASSERT_TRUE(made.jobs.NothingToWrite(41).empty()) << testing::PrintToString(made.jobs.errors);
        if (m.hangers)
            made.jobs.ChooseHangers();
        UseVibrationMethod(*made.project, m.vibrationMethod);
        if (m.fireMinutes > 0.0)
            UseFire(*made.project, m.fireMinutes);
        const std::string designed = Joined(DesignAndAnswer(made));

        // Job 41, then job 43 in a program of its own.
        const std::string first = made.project.dir.file("first.s01");
        ASSERT_EQ(made.project->SaveInputFile(first, 1), 0);
        Caller opened;
        std::string message, explanation;
        ASSERT_GE(OpenModelFile(*opened.project, opened.generator, first, &message, &explanation), 0) << explanation;
        opened.jobs.MemberMade();
        const std::string reopened = Joined(DesignAndAnswer(opened));
        EXPECT_TRUE(designed == reopened) << FirstDifference(designed, reopened);

        const std::string second = opened.project.dir.file("second.s01");
        ASSERT_EQ(opened.project->SaveInputFile(second, 1), 0);
        const std::string a = testutil::readAll(first), b = testutil::readAll(second);
        EXPECT_TRUE(a == b) << FirstDifference(a, b);
        if (const std::size_t at = a.find("\nvlim;"); at != std::string::npos) {
            double limit = 0.0;
            hugeLimit = hugeLimit || (num::parseDouble(a.substr(at + 6, a.find('\n', at + 1) - at - 6), limit) &&
                                      limit > 1e36);
        }

        // A search's putting back reads the member as it was written.
        CSVTiedosto before;
        made.project->WriteInputFile(before, 0);
        EXPECT_TRUE(designsearch::PutBackMember(*made.project, before));
    }
    EXPECT_TRUE(hugeLimit);
}
