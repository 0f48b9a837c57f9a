// Holds the shipped data folder to what its readers rely on: positional
// language rows, library rows that parse with their family's columns, the
// section-numbering rules of the material table, partner groups of the rule
// sheets, settings rows and default combinations of the model file, read as
// plain group files. The checks through the program's own readers are in
// shipped_loaders_test.cpp.
#include "CSVTiedosto.h"
#include "Qelvektori.h"
#include "numbers.h"
#include "textfile.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kProgram = std::string(VELTRANO_SOURCE_DATA) + "/";
const std::string kData = kProgram + "EC5_EN/";

std::unique_ptr<CSVTiedosto> groups(const std::string& path, bool strip)
{
    auto file = std::make_unique<CSVTiedosto>();
    file->stripFlag = strip ? 1 : 0;
    EXPECT_EQ(file->LoadFromFile(path), 0) << path;
    return file;
}

std::vector<std::string> fields(const std::string& row)
{
    std::vector<std::string> out;
    std::string::size_type start = 0;
    for (;;) {
        auto end = row.find(';', start);
        out.push_back(row.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

double number(const std::string& text)
{
    double value = 0.0;
    EXPECT_TRUE(num::parseDouble(text, value)) << "'" << text << "'";
    return value;
}

long long whole(const std::string& text)
{
    long long value = 0;
    EXPECT_TRUE(num::parseInt(text, value)) << "'" << text << "'";
    return value;
}

TEST(ShippedData, SubfolderFileChoosesAFolderWithTexts)
{
    auto sub = groups(kProgram + "subfolder.dat", false);
    ASSERT_EQ(sub->GetRowCount(1), 1);
    long long index = whole(sub->GetRow(1, 1));
    ASSERT_GE(index, 1);
    ASSERT_LE(index, sub->GetRowCount(11));
    EXPECT_TRUE(textfile::exists(kProgram + sub->GetRow(11, static_cast<int>(index)) + "/lang001.dat"));
    EXPECT_GE(sub->GetRowCount(31), index);
    for (const auto& line : sub->Lines())
        EXPECT_EQ(line.find("//"), std::string::npos) << "subfolder.dat is read unstripped: " << line;
}

struct Rows { const char* file; int group; int rows; };

TEST(ShippedData, LanguageFilesHoldEveryRowTheProgramAsksFor)
{
    // (file, group, rows that must exist): the rows the program reads,
    // with the placeholder rows below them (rows are positional).
    const Rows table[] = {
        {"lang001.dat", 11, 17}, {"lang001.dat", 12, 1}, {"lang001.dat", 13, 7}, {"lang001.dat", 21, 1},
        {"lang001.dat", 101, 10}, {"lang001.dat", 102, 10}, {"lang001.dat", 103, 4}, {"lang001.dat", 104, 3},
        {"lang001.dat", 111, 2}, {"lang001.dat", 141, 1}, {"lang001.dat", 181, 1}, {"lang001.dat", 183, 1},
        {"lang001.dat", 201, 2}, {"lang001.dat", 202, 7}, {"lang001.dat", 203, 1}, {"lang001.dat", 204, 8},
        {"lang001.dat", 205, 7}, {"lang001.dat", 206, 9}, {"lang001.dat", 211, 14}, {"lang001.dat", 212, 3},
        {"lang001.dat", 221, 1}, {"lang001.dat", 301, 2}, {"lang001.dat", 302, 6}, {"lang001.dat", 311, 3},
        {"lang001.dat", 321, 9}, {"lang001.dat", 331, 17}, {"lang001.dat", 332, 13}, {"lang001.dat", 333, 3},
        {"lang001.dat", 334, 2}, {"lang001.dat", 335, 1}, {"lang001.dat", 336, 2}, {"lang001.dat", 337, 5},
        {"lang001.dat", 338, 5}, {"lang001.dat", 341, 5}, {"lang001.dat", 350, 3}, {"lang001.dat", 351, 5},
        {"lang001.dat", 352, 2}, {"lang001.dat", 353, 8}, {"lang001.dat", 354, 7}, {"lang001.dat", 357, 8},
        {"lang001.dat", 358, 7}, {"lang001.dat", 359, 8}, {"lang001.dat", 360, 7}, {"lang001.dat", 363, 21},
        {"lang001.dat", 381, 6}, {"lang001.dat", 382, 4}, {"lang001.dat", 400, 11}, {"lang001.dat", 401, 9},
        {"lang001.dat", 402, 8}, {"lang001.dat", 403, 1}, {"lang001.dat", 404, 1}, {"lang001.dat", 405, 3},
        {"lang001.dat", 406, 1}, {"lang001.dat", 407, 12}, {"lang001.dat", 408, 13}, {"lang001.dat", 411, 1},
        {"lang001.dat", 412, 1}, {"lang001.dat", 431, 14}, {"lang001.dat", 432, 4}, {"lang001.dat", 433, 6},
        {"lang001.dat", 434, 5}, {"lang001.dat", 435, 5}, {"lang001.dat", 441, 5}, {"lang001.dat", 523, 6},
        {"lang001.dat", 638, 6}, {"lang001.dat", 639, 6}, {"lang001.dat", 811, 6}, {"lang001.dat", 821, 3},
        {"lang001.dat", 991, 2}, {"lang001.dat", 1041, 1}, {"lang001.dat", 1061, 1}, {"lang001.dat", 1071, 1},
        {"lang001.dat", 1081, 1}, {"lang001.dat", 1082, 1}, {"lang001.dat", 1201, 9}, {"lang001.dat", 1261, 2},
        {"lang001.dat", 662, 2}, {"lang001.dat", 1221, 1}, {"lang001.dat", 124, 1}, {"lang001.dat", 444, 3},
        // The results page: diagram and reaction titles.
        {"lang001.dat", 364, 10}, {"lang001.dat", 365, 10}, {"lang001.dat", 366, 4}, {"lang001.dat", 371, 6},
        {"lang101.dat", 1013, 6},
        {"lang101.dat", 101, 2}, {"lang101.dat", 150, 9}, {"lang101.dat", 151, 9}, {"lang101.dat", 181, 1},
        {"lang101.dat", 183, 1}, {"lang101.dat", 191, 5}, {"lang101.dat", 221, 1}, {"lang101.dat", 231, 11},
        {"lang101.dat", 361, 2}, {"lang101.dat", 362, 1},
        // The design result tree: rows whose count switches lines on.
        {"lang001.dat", 522, 30}, {"lang001.dat", 530, 17}, {"lang001.dat", 538, 2}, {"lang001.dat", 539, 7},
        {"lang001.dat", 963, 4}, {"lang101.dat", 1012, 6}, {"lang101.dat", 131, 15}, {"lang101.dat", 154, 22},
        // The required support lengths, with the support that no length carries.
        {"lang001.dat", 524, 8},
        // A section the fire burns through, in the tree and in the printouts.
        {"lang001.dat", 543, 3}, {"lang101.dat", 363, 3},
        // The design section of the result file; 141 above 18, 154 above 14
        // and 242 switch lines on.
        {"lang101.dat", 140, 3}, {"lang101.dat", 141, 22}, {"lang101.dat", 142, 2}, {"lang101.dat", 146, 10},
        {"lang101.dat", 147, 4}, {"lang101.dat", 148, 20}, {"lang101.dat", 149, 4}, {"lang101.dat", 152, 1},
        {"lang101.dat", 153, 6}, {"lang101.dat", 154, 27}, {"lang101.dat", 155, 10}, {"lang101.dat", 156, 6},
        {"lang101.dat", 157, 1}, {"lang101.dat", 158, 6}, {"lang101.dat", 181, 12}, {"lang101.dat", 211, 4},
        {"lang101.dat", 242, 4}, {"lang101.dat", 250, 1}, {"lang101.dat", 251, 18}, {"lang101.dat", 252, 12},
        {"lang101.dat", 253, 3}, {"lang101.dat", 254, 6}, {"lang101.dat", 1021, 1},
        // The structure, loads and combinations sections and the design
        // page's property list; 125 above 14, 127 and 135 from 15, 128
        // above 4 and 261 above 10 switch lines on.
        {"lang101.dat", 108, 5},  {"lang101.dat", 109, 5},  {"lang101.dat", 121, 14}, {"lang101.dat", 122, 9}, {"lang101.dat", 123, 1}, {"lang101.dat", 124, 17},
        {"lang101.dat", 125, 15}, {"lang101.dat", 126, 6}, {"lang101.dat", 127, 15}, {"lang101.dat", 128, 6},
        {"lang101.dat", 129, 7}, {"lang101.dat", 130, 11}, {"lang101.dat", 131, 27}, {"lang101.dat", 132, 10},
        {"lang101.dat", 133, 4}, {"lang101.dat", 134, 6}, {"lang101.dat", 135, 15}, {"lang101.dat", 201, 1},
        {"lang101.dat", 202, 10}, {"lang101.dat", 203, 11}, {"lang101.dat", 241, 5}, {"lang101.dat", 261, 13},
        {"lang101.dat", 262, 7}, {"lang101.dat", 263, 11}, {"lang101.dat", 271, 11}, {"lang101.dat", 272, 12},
        {"lang101.dat", 273, 2}, {"lang101.dat", 281, 4}, {"lang101.dat", 282, 7}, {"lang101.dat", 291, 2},
        {"lang101.dat", 301, 3}, {"lang101.dat", 311, 4}, {"lang101.dat", 331, 12}, {"lang101.dat", 530, 14},
        {"lang001.dat", 521, 22}, {"lang001.dat", 528, 4},
        // The project information, design basis, support reactions and
        // connectors sections and the supports page.
        {"lang101.dat", 2, 2},    {"lang101.dat", 10, 5},   {"lang101.dat", 11, 5},   {"lang101.dat", 104, 5},
        {"lang101.dat", 105, 5},  {"lang101.dat", 106, 5},  {"lang101.dat", 110, 1},  {"lang101.dat", 111, 6},
        {"lang101.dat", 112, 20}, {"lang101.dat", 113, 5},  {"lang101.dat", 114, 7},  {"lang101.dat", 115, 5},
        {"lang101.dat", 116, 5},  {"lang101.dat", 117, 1},  {"lang101.dat", 118, 1},  {"lang101.dat", 119, 2},
        {"lang101.dat", 120, 4},  {"lang101.dat", 160, 6},  {"lang101.dat", 161, 6},  {"lang101.dat", 162, 4},
        {"lang101.dat", 163, 6},  {"lang101.dat", 164, 8},  {"lang101.dat", 165, 4},  {"lang101.dat", 166, 4},
        {"lang101.dat", 171, 4},  {"lang101.dat", 172, 4},  {"lang101.dat", 173, 2},  {"lang101.dat", 321, 3},
        {"lang101.dat", 341, 4},  {"lang101.dat", 1013, 6}, {"lang101.dat", 1014, 6}, {"lang001.dat", 541, 1},
        {"lang001.dat", 381, 2},
    };
    // Numbered design-basis blocks 2..20 are groups 51..69, one each.
    for (int g = 51; g <= 69; ++g)
        EXPECT_GE(groups(kData + "lang101.dat", false)->GetRowCount(g), 1) << "lang101.dat group " << g;
    for (const auto& want : table) {
        auto file = groups(kData + want.file, false);
        EXPECT_GE(file->GetRowCount(want.group), want.rows) << want.file << " group " << want.group;
    }
    // The separator of the result-file sections is one printout row of dashes.
    auto print = groups(kData + "lang101.dat", false);
    const std::string& separator = print->GetRow(101, 2);
    EXPECT_FALSE(separator.empty());
    EXPECT_LE(separator.size(), 100u);
    EXPECT_EQ(separator.find_first_not_of('-'), std::string::npos) << separator;
    auto ui = groups(kData + "lang001.dat", false);
    EXPECT_EQ(ui->GetRow(402, 4), "project.prj");
    EXPECT_EQ(ui->GetRowCount(1061), ui->GetRowCount(1071));
    for (int g : {359, 360, 357, 358})
        for (int r = 1; r <= ui->GetRowCount(g); ++r)
            whole(ui->GetRow(g, r));
    // The result-file section lists: eight entries in the detailed format,
    // the same seven without the combinations in the maximum-values format,
    // shown in their own order (357, 358) and all included by default.
    EXPECT_EQ(ui->GetRowCount(353), 8);
    EXPECT_EQ(ui->GetRowCount(354), 7);
    for (int r = 1; r <= 8; ++r) {
        const int m = r < 4 ? r : r - 1;  // the row of the same section in format 2
        EXPECT_EQ(ui->GetRow(357, r), std::to_string(r));
        EXPECT_EQ(ui->GetRow(359, r), "1");
        if (r != 4) {
            EXPECT_EQ(ui->GetRow(354, m), ui->GetRow(353, r));
            EXPECT_EQ(ui->GetRow(358, m), std::to_string(m));
            EXPECT_EQ(ui->GetRow(360, m), "1");
        }
    }
    for (int g : {638, 639})
        for (int r = 1; r <= ui->GetRowCount(g); ++r) {
            auto uv = fields(ui->GetRow(g, r));
            ASSERT_EQ(uv.size(), 2u);
            number(uv[0]);
            number(uv[1]);
        }
    // Every file the texts name is shipped.
    std::vector<std::string> named = {ui->GetRow(11, 1), ui->GetRow(12, 1), ui->GetRow(406, 1), ui->GetRow(1081, 1)};
    for (int r = 13; r <= 17; ++r)
        named.push_back(ui->GetRow(11, r));
    for (int r = 1; r <= 7; ++r)
        named.push_back(ui->GetRow(13, r));
    for (const auto& name : named)
        EXPECT_TRUE(textfile::exists(kData + name)) << name;
}

struct Library { const char* file; int texts; int ints; int reals; };

TEST(ShippedData, LibrariesParseWithTheirFamilyColumns)
{
    const Library table[] = {
        {"sawn_timber.p04", 1, 2, 10}, {"glulam.p04", 1, 2, 10}, {"lvl.p04", 1, 2, 10},
        {"sawn_timber.bu4", 1, 2, 10}, {"glulam.bu4", 1, 2, 10}, {"lvl.bu4", 1, 2, 10},
        {"I-joists.i04", 1, 2, 25}, {"I-joists.bu4", 1, 2, 25},
        {"ribbedslabs.r04", 1, 10, 20}, {"boxedslabs.b04", 1, 10, 20}, {"semiboxedslabs.sb4", 1, 10, 20},
        {"ribbedslabs.bu4", 1, 10, 20}, {"boxedslabs.bu4", 1, 10, 20}, {"semiboxedslabs.bu4", 1, 10, 20},
        {"glued_I_profiles.gi4", 1, 10, 10}, {"glued_box_profiles.gb4", 1, 10, 10},
        {"glued_I_profiles.bu4", 1, 10, 10}, {"glued_box_profiles.bu4", 1, 10, 10},
    };
    for (const auto& lib : table) {
        Qelvektori rows(20, 20);
        rows.SetColumns(lib.texts, lib.ints, lib.reals);
        EXPECT_EQ(rows.ReadFile(kData + lib.file, 1), 0) << lib.file;
        EXPECT_FALSE(rows.ReadIncomplete()) << lib.file;
        EXPECT_GT(rows.rowCount, 0) << lib.file;
        for (int r = 0; r < rows.rowCount; ++r) {
            EXPECT_GT(rows.GetReal(r, 0), 0.0) << lib.file << " row " << r;
            EXPECT_GT(rows.GetReal(r, 1), 0.0) << lib.file << " row " << r;
            EXPECT_NE(rows.GetInt(r, 1), 0) << lib.file << " row " << r << " is hidden";
        }
    }
    // Hanger rows: name, 15 integers, 20 reals, each under 256 characters.
    auto hangers = groups(kData + "sample_hangers.h04", true);
    Qelvektori rows(20, 20);
    rows.SetColumns(1, 15, 20);
    ASSERT_GT(hangers->GetRowCount(21), 0);
    for (int r = 1; r <= hangers->GetRowCount(21); ++r) {
        const auto& line = hangers->GetRow(21, r);
        EXPECT_LT(line.size(), 256u);
        EXPECT_EQ(fields(line).size(), 36u) << line;
        EXPECT_EQ(rows.AddRowFromText(line), 1) << line;
    }
}

TEST(ShippedData, MaterialTableKeepsItsSectionRules)
{
    auto m = groups(kData + "Material001.dat", true);
    const int materials = m->GetRowCount(21);
    const int durations = m->GetRowCount(1);
    const int serviceClasses = m->GetRowCount(11);
    ASSERT_GT(materials, 0);
    // The gamma column doubles as the reliability class.
    EXPECT_EQ(m->GetRowCount(2), m->GetRowCount(3));
    for (int g : {15, 16, 17, 22, 23, 24, 25, 87, 88, 89, 91})
        EXPECT_EQ(m->GetRowCount(g), materials) << "group " << g;
    // Per material class: kcr, beta_c, km, the two G factors of lateral-
    // torsional buckling and the radius-of-gyration formulas.
    long long classes = 0;
    for (int r = 1; r <= materials; ++r)
        classes = std::max(classes, whole(m->GetRow(22, r)));
    for (int g = 80; g <= 86; ++g)
        EXPECT_EQ(m->GetRowCount(g), classes) << "group " << g;
    for (int r = 1; r <= materials; ++r)
        EXPECT_DOUBLE_EQ(number(m->GetRow(88, r)), 0.78) << "EN 1995-1-1 eq. 6.32, material " << r;
    EXPECT_TRUE(m->HasGroup(90));
    EXPECT_EQ(m->GetRowCount(90), 0) << "no replacement values";
    // The cross-section picture hatches each material with one of six patterns.
    for (int r = 1; r <= materials; ++r) {
        EXPECT_GE(whole(m->GetRow(17, r)), 1) << "hatch code of material " << r;
        EXPECT_LE(whole(m->GetRow(17, r)), 6) << "hatch code of material " << r;
    }
    for (int g = 30; g <= 40; ++g) {
        auto values = fields(m->GetRow(g, 1));
        ASSERT_EQ(static_cast<int>(values.size()), materials) << "group " << g;
        for (const auto& v : values)
            EXPECT_GT(number(v), 0.0) << "group " << g;
    }
    for (int r = 1; r <= materials; ++r) {
        // Classes outside 1..9 collide with the value and formula sections.
        long long k = whole(m->GetRow(22, r));
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 9);
        for (int table : {40 + static_cast<int>(k), 50 + static_cast<int>(k)}) {
            ASSERT_EQ(m->GetRowCount(table), durations) << "table " << table;
            for (int d = 1; d <= durations; ++d)
                EXPECT_EQ(static_cast<int>(fields(m->GetRow(table, d)).size()), 2 * serviceClasses);
        }
        EXPECT_EQ(static_cast<int>(fields(m->GetRow(23, r)).size()), 2 * m->GetRowCount(2));
        EXPECT_EQ(fields(m->GetRow(91, r)).size(), 27u);
    }
    for (int table : {141, 142, 151, 152}) {
        ASSERT_EQ(m->GetRowCount(table), durations);
        EXPECT_EQ(static_cast<int>(fields(m->GetRow(table, 1)).size()), 2 * m->GetRowCount(111));
    }
    // Hand check: C24, medium-term, service class 1, RC2:
    // fm,d = 24 x 0.8 / 1.3 (EN 338:2016, EN 1995-1-1 Tables 2.3 and 3.1).
    int c24 = 0;
    for (int r = 1; r <= materials; ++r)
        if (m->GetRow(21, r) == "C24")
            c24 = r;
    ASSERT_GT(c24, 0);
    double fmk = number(fields(m->GetRow(31, 1))[c24 - 1]);
    int k = static_cast<int>(whole(m->GetRow(22, c24)));
    double kmod = number(fields(m->GetRow(40 + k, 3))[0]);
    double gammaM = number(fields(m->GetRow(23, c24))[1]);
    EXPECT_NEAR(fmk * kmod / gammaM, 24.0 * 0.8 / 1.3, 1e-12);
    EXPECT_NEAR(number(fields(m->GetRow(50 + k, 1))[2]), 2.0, 1e-12);  // kdef SC3
    // Part-material selectors name sections that define their ids.
    for (int selector : {331, 332, 333, 531, 532})
        for (int r = 1; r <= m->GetRowCount(selector); ++r) {
            int section = static_cast<int>(whole(m->GetRow(selector, r)));
            ASSERT_TRUE(m->HasGroup(section)) << section;
            EXPECT_GE(m->GetRowCount(section), 9) << section;
        }
}

struct Pair { const char* file; int names; int partner; };

TEST(ShippedData, SheetPartnerGroupsAreAsLongAsTheirNames)
{
    const Pair table[] = {
        {"vibration001.dat", 1, 31}, {"vibration001.dat", 2, 13}, {"vibration001.dat", 201, 211},
        {"vibration001.dat", 300, 301}, {"vibration001.dat", 300, 302}, {"vibration001.dat", 300, 303},
        {"vibration001.dat", 300, 304}, {"vibration001.dat", 300, 305}, {"vibration001.dat", 531, 532}, {"vibration001.dat", 1, 41},
        {"functions001.dat", 1, 31}, {"functions001.dat", 2, 13}, {"functions001.dat", 201, 211},
        {"holes001.dat", 101, 111}, {"holes001.dat", 501, 511}, {"holes001.dat", 201, 211},
        {"bearing001.dat", 21, 31}, {"fire001.dat", 300, 301},
    };
    for (const auto& pair : table) {
        auto sheet = groups(kData + pair.file, true);
        EXPECT_GE(sheet->GetRowCount(pair.partner), sheet->GetRowCount(pair.names))
            << pair.file << " " << pair.names << "/" << pair.partner;
    }
    auto vibration = groups(kData + "vibration001.dat", true);
    EXPECT_EQ(vibration->GetRowCount(3), 20);
    auto fire = groups(kData + "fire001.dat", true);
    EXPECT_EQ(fire->GetRowCount(24), 7);  // one row per section family
}

TEST(ShippedData, ModelFileSettingsAndDefaultCombinations)
{
    auto model = groups(kData + "model001.dat", true);
    const int loadTypes = model->GetRowCount(11);
    ASSERT_GT(loadTypes, 0);
    for (int r = 1; r <= loadTypes; ++r) {
        auto f = fields(model->GetRow(11, r));
        ASSERT_EQ(f.size(), 16u);
        long long duration = whole(f[1]);
        EXPECT_GE(duration, 0);
        EXPECT_LT(duration, 5);
    }
    EXPECT_EQ(model->GetRowCount(21), 4);
    // (setting, value) rows the figures read: the self-weight label in the
    // figure's corner, no fork symbols at roof-beam supports.
    // The result file's structure section: g of the weight-density line,
    // the spans table, one kmod/kdef table, every I-joist value, no lateral
    // supports in the support table, limit-state labels, springs in N/mm.
    const std::pair<int, double> figureSettings[] = {{154, 1.0}, {711, 0.0}, {531, 9.81}, {203, 1.0}, {205, 1.0},
                                                     {211, 0.0}, {212, 0.0}, {353, 0.0}, {461, 0.0}, {592, 1.0}};
    for (const auto& [id, value] : figureSettings) {
        bool found = false;
        for (int r = 1; r <= model->GetRowCount(5); ++r) {
            auto f = fields(model->GetRow(5, r));
            if (f.size() == 2u && whole(f[0]) == id) {
                found = true;
                EXPECT_EQ(number(f[1]), value) << "P" << id;
            }
        }
        EXPECT_TRUE(found) << "P" << id;
    }
    EXPECT_EQ(whole(model->GetRow(31, 1)), model->GetRowCount(31) - 1);
    for (int t = 0; t <= 6; ++t) {
        int g = t * 100 + 5;
        for (int r = 1; r <= model->GetRowCount(g); ++r) {
            auto f = fields(model->GetRow(g, r));
            ASSERT_EQ(f.size(), 2u) << model->GetRow(g, r);
            whole(f[0]);
            number(f[1]);
        }
    }
    for (int t = 1; t <= 6; ++t) {
        const int cases = model->GetRowCount(t * 100 + 2);
        ASSERT_GT(cases, 0) << "type " << t;
        for (int r = 1; r <= cases; ++r) {
            long long type = whole(fields(model->GetRow(t * 100 + 2, r))[1]);
            EXPECT_GE(type, 1);
            EXPECT_LE(type, loadTypes);
        }
        for (int g : {t * 100 + 11, t * 100 + 21})
            for (int r = 1; r <= model->GetRowCount(g); ++r)
                EXPECT_EQ(fields(model->GetRow(g, r)).size(), 20u) << "group " << g;
        if (t > 4)
            continue;
        // Default combinations refer to the load cases of the type's list.
        auto defaults = groups(kData + model->GetRow(t * 100 + 3, 1), false);
        ASSERT_GT(defaults->GetRowCount(401), 0);
        Qelvektori combinations(20, 20);
        combinations.SetColumns(1, 3, 2);
        for (int r = 1; r <= defaults->GetRowCount(401); ++r)
            ASSERT_EQ(combinations.AddRowFromText(defaults->GetRow(401, r)), 1);
        int headers = 0;
        for (int r = 0; r < combinations.rowCount; ++r) {
            if (combinations.GetInt(r, 1) != 0) {
                EXPECT_EQ(combinations.GetInt(r, 0), headers++);
                continue;
            }
            EXPECT_GE(combinations.GetInt(r, 2), 0);
            EXPECT_LT(combinations.GetInt(r, 2), cases);
            EXPECT_GT(combinations.GetReal(r, 0), 0.0);
            EXPECT_LE(combinations.GetReal(r, 1), 3.0);
        }
    }
}

TEST(ShippedData, PrintoutTemplateHoldsEveryRowTheHandOffReplaces)
{
    // The design program reads the template with comment stripping and
    // replaces rows in place; Folivex reads the filled copy with its lines
    // as written (setting 309 = 0). Both readings give the same groups.
    for (bool strip : {true, false}) {
        auto t = groups(kData + "pdf_template.dat", strip);
        ASSERT_EQ(t->GetRowCount(1), 1);
        EXPECT_EQ(t->GetRow(1, 1), "309;0");
        const Rows table[] = {{"", 8, 3}, {"", 9, 1}, {"", 10, 7}, {"", 11, 16}, {"", 12, 9}, {"", 13, 1}};
        for (const Rows& r : table)
            EXPECT_EQ(t->GetRowCount(r.group), r.rows) << "group " << r.group << (strip ? " stripped" : "");
        EXPECT_EQ(t->GetRow(9, 1), "Printout.pdf");
        EXPECT_EQ(t->GetRow(13, 1), "Page");
        for (int r = 1; r <= 16; ++r)
            EXPECT_EQ(t->GetRow(11, r), "0");
        for (int r = 1; r <= 9; ++r)
            EXPECT_EQ(t->GetRow(12, r), " ");
        // Section groups exist and are empty; the command-file groups that
        // would turn rows into includes, declarations or a script do not.
        for (int g = 221; g <= 328; g += (g == 228 ? 93 : 1)) {
            EXPECT_TRUE(t->HasGroup(g)) << g;
            EXPECT_EQ(t->GetRowCount(g), 0) << g;
        }
        for (int g : {100, 101, 201})
            EXPECT_FALSE(t->HasGroup(g)) << g;
    }
}

TEST(ShippedData, SettingsAndSmallWindowsFindTheirRows)
{
    auto ui = groups(kData + "lang001.dat", false);
    const Rows texts[] = {{"", 406, 38}, {"", 641, 10}, {"", 650, 8},  {"", 670, 1},  {"", 801, 4},
                          {"", 802, 8},  {"", 803, 4},  {"", 804, 1},  {"", 901, 5},  {"", 902, 2},
                          {"", 1231, 5}, {"", 1251, 5}, {"", 401, 1},  {"", 11, 12}};
    for (const Rows& r : texts) {
        ASSERT_GE(ui->GetRowCount(r.group), r.rows) << "group " << r.group;
        for (int row = 1; row <= r.rows; ++row)
            EXPECT_FALSE(ui->GetRow(r.group, row).empty()) << r.group << "/" << row;
    }
    EXPECT_EQ(ui->GetRow(406, 1), "help.html");
    // Help and information pages are a shipped file or "-".
    for (int row : {3, 11, 12})
        EXPECT_TRUE(ui->GetRow(11, row) == "-" || textfile::exists(kData + ui->GetRow(11, row))) << "11/" << row;
    // The print methods of 1231 rows 3 and 4 are setting 502 = 2 and 3.
    EXPECT_NE(ui->GetRow(1231, 3).find("PDF"), std::string::npos);
    EXPECT_NE(ui->GetRow(1231, 4).find("program window"), std::string::npos);

    // The settings the windows write exist (the store never creates one).
    auto model = groups(kData + "model001.dat", true);
    std::vector<std::pair<long long, double>> settings;
    for (int r = 1; r <= model->GetRowCount(5); ++r) {
        auto f = fields(model->GetRow(5, r));
        if (f.size() == 2)
            settings.emplace_back(whole(f[0]), number(f[1]));
    }
    const std::pair<long long, double> shipped[] = {{502, 2.0}, {382, 1.0}, {308, 1.0}};
    for (const auto& want : shipped)
        EXPECT_NE(std::find(settings.begin(), settings.end(), want), settings.end()) << "P" << want.first;
    EXPECT_TRUE(textfile::exists(kData + "owner.dat"));

    // Each vibration method names its sheet, and the sheet describes every
    // parameter row of the settings window.
    ASSERT_GE(model->GetRowCount(61), 1);
    ASSERT_GE(model->GetRowCount(62), model->GetRowCount(61));
    for (int m = 1; m <= model->GetRowCount(61); ++m) {
        auto sheet = groups(kData + model->GetRow(62, m), true);
        const int parameters = std::min(sheet->GetRowCount(1), sheet->GetRowCount(31));
        for (int g : {21, 32, 33, 40, 41, 402})
            EXPECT_GE(sheet->GetRowCount(g), parameters) << model->GetRow(62, m) << " group " << g;
        for (int i = 1; i <= parameters; ++i)
            EXPECT_LT(number(sheet->GetRow(32, i)), number(sheet->GetRow(33, i))) << "parameter " << i;
        ASSERT_GE(sheet->GetRowCount(500), 1);
        EXPECT_TRUE(textfile::exists(kData + sheet->GetRow(500, 1)));
    }
}

TEST(ShippedData, WelcomePageAboutAndCloseTextsAndNoWorkers)
{
    auto ui = groups(kData + "lang001.dat", false);
    // The welcome page is a local page (no link images, no web address);
    // it links the program help.
    ASSERT_EQ(ui->GetRowCount(123), 1);
    EXPECT_EQ(ui->GetRow(123, 1), "welcome.html");
    EXPECT_EQ(ui->GetRowCount(121), 0);
    EXPECT_EQ(ui->GetRowCount(131), 0);
    std::vector<std::string> page;
    ASSERT_EQ(textfile::readLines(kData + "welcome.html", page), 0);
    std::string html;
    for (const auto& line : page)
        html += line + "\n";
    EXPECT_NE(html.find("href=\"help.html\""), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("http"), std::string::npos);
    // The pages and buttons its steps send the user to carry the names the
    // window shows: the tabs, Quick structure, Quick loads, the model tree's
    // Add and Change.
    for (const auto& [group, row] : std::vector<std::pair<int, int>>{
             {211, 1}, {211, 2}, {211, 3}, {211, 4}, {211, 7}, {301, 2}, {321, 6}, {311, 1}, {311, 3}})
        EXPECT_NE(html.find("<b>" + ui->GetRow(group, row) + "</b>"), std::string::npos) << group << "/" << row;
    // About (821), computer line (1261), close questions and the recovery
    // copy's offer (407): every row
    // the windows read.
    for (const auto& [group, rows] : std::vector<std::pair<int, int>>{{821, 3}, {1261, 2}, {407, 12}})
        for (int row = 1; row <= rows; ++row)
            EXPECT_FALSE(ui->GetRow(group, row).empty()) << group << "/" << row;
    EXPECT_TRUE(textfile::exists(kData + ui->GetRow(11, 1)));  // the about text

    // No worker copies: group 3 of the automation settings stays empty.
    auto automation = groups(kData + "automation001.dat", true);
    EXPECT_EQ(automation->GetRowCount(3), 0);
}

TEST(ShippedData, QuickStructureWizardFindsItsRows)
{
    auto ui = groups(kData + "lang001.dat", false);
    const Rows texts[] = {{"", 661, 6}, {"", 662, 1}, {"", 670, 3}, {"", 671, 3}, {"", 672, 4}, {"", 673, 6},
                          {"", 681, 8}, {"", 682, 14}, {"", 683, 10}, {"", 691, 3}, {"", 692, 5}, {"", 693, 9},
                          {"", 406, 8}};
    for (const Rows& r : texts) {
        ASSERT_GE(ui->GetRowCount(r.group), r.rows) << "group " << r.group;
        for (int row = 1; row <= r.rows; ++row) {
            EXPECT_FALSE(ui->GetRow(r.group, row).empty()) << r.group << "/" << row;
            EXPECT_NE(ui->GetRow(r.group, row), "-") << r.group << "/" << row;
        }
    }
    for (const auto& [g, r] : {std::pair{400, 4}, std::pair{408, 9}, std::pair{422, 8}})
        EXPECT_GT(ui->GetRow(g, r).size(), 1u) << g << "/" << r;
    for (int mode = 1; mode <= 2; ++mode)
        for (int code = 1; code <= 6; ++code)
            EXPECT_GE(ui->GetRowCount(490 + 10 * mode + code), 1) << "help " << 490 + 10 * mode + code;

    auto model = groups(kData + "model001.dat", true);
    const int loadTypes = model->GetRowCount(11);
    for (int code = 1; code <= 6; ++code) {
        for (int g : {code * 100 + 30, code * 100 + 50}) {
            ASSERT_EQ(model->GetRowCount(g), 1) << g;
            const auto flags = fields(model->GetRow(g, 1));
            ASSERT_EQ(flags.size(), 20u) << g;
            for (std::size_t k = 0; k < flags.size(); ++k) {
                const long long f = whole(flags[k]);
                EXPECT_TRUE(f == 0 || f == 1) << g;
                // The roof rows of one variant are off in the others.
                const bool roof = g % 100 == 30 && (code == 2 || code == 5 || code == 6);
                if (roof && code != 5 && (k == 5 || k == 6)) {
                    EXPECT_EQ(f, 0) << g << " F" << k;
                }
                if (roof && code != 6 && k >= 7 && k <= 12) {
                    EXPECT_EQ(f, 0) << g << " F" << k;
                }
            }
        }
    }
    for (int g : {106, 107, 206, 207, 306}) {
        ASSERT_GE(model->GetRowCount(g), 1) << g;
        for (int r = 1; r <= model->GetRowCount(g); ++r)
            EXPECT_GE(number(model->GetRow(g, r)), 0.0) << g;
    }
    // Family maps: ten section families, one per position of the profile list.
    for (int g : {128, 228, 328, 528, 628}) {
        ASSERT_EQ(model->GetRowCount(g), 1) << g;
        const auto map = fields(model->GetRow(g, 1));
        ASSERT_EQ(map.size(), 10u) << g;
        for (const auto& f : map) {
            EXPECT_GE(whole(f), 0) << g;
            EXPECT_LE(whole(f), 6) << g;
        }
        EXPECT_LE(model->GetRowCount(g + 6), 10) << g + 6;
    }
    std::vector<int> lists = {131, 132, 133, 134, 151, 152, 153, 154, 156, 165, 331, 332, 333, 334, 335};
    for (int g = 351; g <= 359; ++g)
        lists.push_back(g);
    for (int t : {2, 5, 6})
        for (int k : {31, 32, 33, 34, 35, 36, 37, 38, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60})
            lists.push_back(t * 100 + k);
    for (int g : lists) {
        ASSERT_GE(model->GetRowCount(g), 1) << g;
        // No solver ships: every load row is an ordinary pick list.
        EXPECT_NE(model->GetRow(g, 1), "ZVX_SOLVER") << g;
    }
    EXPECT_EQ(model->GetRowCount(165), model->GetRowCount(155));
    for (int g : {155, 254, 554, 654, 353, 355})
        for (int r = 1; r <= model->GetRowCount(g); ++r) {
            EXPECT_GE(whole(model->GetRow(g, r)), 1) << g;
            EXPECT_LE(whole(model->GetRow(g, r)), loadTypes) << g;
        }
}

// The column's quick loads: each point-load row names the load case the
// model generator puts the load in (the case list's name, group 302, of the
// slot its parameter row gives), and a load-type row follows exactly the
// loads whose case offers a choice of load types.
TEST(ShippedData, ColumnQuickLoadRowsNameTheirLoadCases)
{
    auto ui = groups(kData + "lang001.dat", false);
    auto model = groups(kData + "model001.dat", true);
    ASSERT_EQ(model->GetRowCount(311), 3);
    const auto slots = fields(model->GetRow(311, 3));
    ASSERT_GE(slots.size(), 6u);
    const struct {
        int keyRow;         // row of group 693
        std::size_t slot;   // its load case in the third parameter row
        int typeRow;        // the load-type row after it, 0 none
        const char* named;  // the word the row shows
    } loads[] = {{1, 0, 0, "permanent"}, {2, 1, 3, "imposed"}, {4, 3, 5, "snow"}, {6, 5, 0, "wind"}};
    for (const auto& l : loads) {
        const long long slot = whole(slots[l.slot]);
        ASSERT_GE(slot, 1) << l.keyRow;
        ASSERT_LE(slot, model->GetRowCount(302)) << l.keyRow;
        std::string caseName = model->GetRow(302, static_cast<int>(slot));
        std::transform(caseName.begin(), caseName.end(), caseName.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_EQ(caseName.rfind(l.named, 0), 0u) << l.keyRow << ": " << caseName;
        EXPECT_NE(ui->GetRow(693, l.keyRow).find(std::string(", ") + l.named + " [kN]"), std::string::npos)
            << ui->GetRow(693, l.keyRow);
        if (l.typeRow > 0) {
            EXPECT_EQ(ui->GetRow(693, l.typeRow).rfind("Load type of point load", 0), 0u) << l.typeRow;
        }
    }
    // The help counts the four point loads.
    EXPECT_NE(ui->GetRow(513, 1).find("four point loads"), std::string::npos) << ui->GetRow(513, 1);
}

} // namespace
