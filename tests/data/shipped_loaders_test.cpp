// Loads the shipped data folder through the program's own readers and holds
// it to what they rely on: every text the program asks for, formulas and rule
// lines that evaluate with sample values, a material script that runs clean
// for every material, libraries that read whole with their own classes, the
// section-numbering rules of the material table, and hand values of the
// design strengths. The readers work on a copy of the folder, never on the
// source tree.
#include "ConnectorVektori.h"
#include "Deflections.h"
#include "FunctionsSheetFactors.h"
#include "CSVTiedosto.h"
#include "FEM_messages.h"
#include "I_profVektori.h"
#include "ProjectServices.h"
#include "KieliSanasto.h"
#include "KuormaYhdVektori.h"
#include "LaattaPalkkiVektori.h"
#include "LiimaPalkkiVektori.h"
#include "MateriaaliTiedot.h"
#include "PartMaterialValues.h"
#include "ProfiiliVektori.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "Qelkaava.h"
#include "Qellukuvektori.h"
#include "Qeltulkki.h"
#include "SectionLibraries.h"
#include "VarahtelyLaskenta.h"
#include "WizardVektori.h"
#include "numbers.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int CodeVersion = 4;
constexpr int MediumTerm = 3;  // load-duration class rows: permanent .. instantaneous

// The shipped folder copied once into a temporary folder (removed at exit).
const std::string& copiedProgramFolder()
{
    static testutil::TempDir dir;
    static const std::string folder = [] {
        std::error_code ec;
        std::filesystem::copy(VELTRANO_SOURCE_DATA, dir.path(), std::filesystem::copy_options::recursive, ec);
        EXPECT_FALSE(ec) << ec.message();
        return dir.path();
    }();
    return folder;
}

std::string dataFolder()
{
    return copiedProgramFolder() + "/EC5_EN";
}

std::string dataFile(const std::string& name)
{
    return dataFolder() + "/" + name;
}

std::unique_ptr<CSVTiedosto> groupFile(const std::string& name, bool strip)
{
    auto file = std::make_unique<CSVTiedosto>();
    file->stripFlag = strip ? 1 : 0;
    EXPECT_EQ(file->LoadFromFile(dataFile(name)), 0) << name;
    return file;
}

std::vector<std::string> fields(const std::string& row)
{
    std::vector<std::string> out;
    SplitTexts(';', row, 1000, out, false);
    return out;
}

KieliSanasto& texts()
{
    static KieliSanasto vocabulary;
    static const bool loaded = [] {
        EXPECT_EQ(vocabulary.LoadTexts(dataFile("lang001.dat")), 0);
        EXPECT_EQ(vocabulary.LoadPrintTexts(dataFile("lang101.dat")), 0);
        return true;
    }();
    (void)loaded;
    return vocabulary;
}

WizardVektori& modelFile()
{
    static WizardVektori model;
    static const bool loaded = [] {
        model.stripFlag = 1;
        EXPECT_EQ(model.LoadModelFile(dataFile("model001.dat")), 0);
        model.ParseTables();
        return true;
    }();
    (void)loaded;
    return model;
}

MateriaaliTiedot& materials()
{
    static MateriaaliTiedot database;
    static const bool loaded = [] {
        database.Load(dataFile("Material001.dat"));
        EXPECT_GT(database.Table().GetRowCount(21), 0);
        return true;
    }();
    (void)loaded;
    return database;
}

// Evaluates a formula with the given variables: the value, or a failure
// message naming the formula.
struct Evaluation {
    bool ok = false;
    double value = 0.0;
};

// Names of a formula that are neither variables nor functions: the grammar
// keeps an unknown name as a name and may still reduce to a value, so a
// misspelt variable would otherwise pass unseen.
std::vector<std::string> unknownNames(const QEL_Kaava& evaluator, const std::string& formula)
{
    static const std::set<std::string> functions = {"sin",  "cos",   "tan", "asin", "acos", "atan", "sqrt",
                                                    "max",  "min",   "log", "log10", "if",  "floor", "ceil",
                                                    "exp",  "pow",   "sum", "mean", "abs"};
    auto single = [](char c) { return std::string("+-/*^(){}[];=<>&|").find(c) != std::string::npos; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::string f;
    bool inText = false;
    for (char c : formula) {
        if (c == '"')
            inText = !inText;
        else if (!inText && (c == ' ' || c == '\t'))
            continue;
        f += c;
    }
    std::vector<std::string> unknown;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        if (single(c)) {
            ++i;
        } else if (c == '"') {
            const std::size_t close = f.find('"', i + 1);
            i = close == std::string::npos ? f.size() : close + 1;
        } else if (digit(c)) {
            char last = c;
            for (++i; i < f.size(); ++i) {
                const char d = f[i];
                if (!(digit(d) || d == '.' || d == ',' || d == 'E' || d == 'e' ||
                      ((d == '+' || d == '-') && (last == 'E' || last == 'e'))))
                    break;
                last = d;
            }
        } else {
            const std::size_t start = i;
            while (i < f.size() && !single(f[i]))
                ++i;
            const std::string name = f.substr(start, i - start);
            std::string lower = name;
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            std::string upper = name;
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            const bool call = i < f.size() && (f[i] == '(' || f[i] == '{' || f[i] == '[');
            const bool function = call && functions.count(lower) && (name == lower || name == upper);
            if (!function && name != "PII" && name != "pii" && !evaluator.FindVariableText(name))
                unknown.push_back(name);
        }
    }
    return unknown;
}

// ok: the formula reduces to one finite value and every name it uses is known.
Evaluation evaluate(QEL_Kaava& evaluator, const std::string& formula)
{
    Evaluation e;
    const bool namesKnown = unknownNames(evaluator, formula).empty();
    int code = 0;
    e.value = evaluator.Calculate(formula, &code);
    e.ok = namesKnown && code == QEL_Kaava::Value && std::isfinite(e.value);
    return e;
}

void setAll(QEL_Kaava& evaluator, const std::map<std::string, double>& values)
{
    for (const auto& [name, value] : values)
        ASSERT_EQ(evaluator.SetVariable(name, num::general(value, 12)), 1) << name;
}

// ---------------------------------------------------------------------------
// Texts

struct TextRows { int list; int group; int first; int last; };  // list 1 UI, 2 printout

TEST(ShippedLoaders, EveryTextTheProgramAsksForExists)
{
    // Rows the program reads, with the placeholder rows between them (rows
    // are positional). Left out on purpose, the feature is then off: 10
    // (start folder), 14-18 (assistant programs), 104 row 4 (update check),
    // 121-123 and 131-133 (welcome page).
    const TextRows table[] = {
        {1, 11, 1, 1}, {1, 11, 13, 17}, {1, 12, 1, 1}, {1, 13, 1, 7}, {1, 21, 1, 1},
        {1, 101, 1, 10}, {1, 102, 1, 10}, {1, 103, 1, 4}, {1, 104, 1, 3}, {1, 111, 1, 2},
        {1, 141, 1, 1}, {1, 181, 1, 1}, {1, 183, 1, 1}, {1, 201, 1, 2}, {1, 202, 1, 7},
        {1, 203, 1, 1}, {1, 204, 1, 8}, {1, 205, 1, 7}, {1, 206, 1, 9}, {1, 211, 1, 14},
        {1, 212, 1, 3}, {1, 221, 1, 1}, {1, 301, 1, 2}, {1, 302, 1, 6}, {1, 311, 1, 3},
        {1, 321, 1, 9}, {1, 331, 1, 17}, {1, 332, 1, 13}, {1, 333, 1, 3}, {1, 334, 1, 2},
        {1, 335, 1, 1}, {1, 336, 1, 2}, {1, 337, 1, 5}, {1, 338, 1, 5}, {1, 341, 1, 5},
        {1, 350, 1, 3}, {1, 351, 1, 5}, {1, 352, 1, 2}, {1, 353, 1, 8}, {1, 354, 1, 7},
        {1, 357, 1, 8}, {1, 358, 1, 7}, {1, 359, 1, 8}, {1, 360, 1, 7}, {1, 361, 1, 9}, {1, 362, 1, 8}, {1, 363, 1, 21},
        {1, 365, 1, 10}, {1, 366, 1, 4}, {1, 367, 1, 3},
        {1, 381, 1, 6}, {1, 382, 1, 4}, {1, 400, 1, 11}, {1, 401, 1, 8}, {1, 402, 1, 8},
        {1, 403, 1, 1}, {1, 404, 1, 1}, {1, 405, 1, 3}, {1, 406, 1, 1}, {1, 407, 1, 7},
        {1, 408, 1, 13}, {1, 411, 1, 1}, {1, 412, 1, 1}, {1, 432, 1, 4}, {1, 441, 1, 2},
        {1, 523, 1, 6}, {1, 638, 1, 6}, {1, 639, 1, 6}, {1, 811, 1, 6}, {1, 821, 1, 3},
        {1, 991, 1, 2}, {1, 1041, 1, 1}, {1, 1061, 1, 1}, {1, 1071, 1, 1}, {1, 1081, 1, 1},
        {1, 1082, 1, 1}, {1, 1201, 1, 9}, {1, 1261, 1, 2}, {1, fem::MessageTextGroup, 1, fem::MessageTextRows},
        {2, 2, 1, 2}, {2, 3, 1, 1}, {2, 101, 1, 2}, {2, 150, 1, 9}, {2, 151, 1, 9}, {2, 181, 1, 1}, {2, 183, 1, 1},
        {2, 191, 1, 5}, {2, 221, 1, 1}, {2, 231, 1, 11}, {2, 361, 1, 2},
    };
    const KieliSanasto& v = texts();
    for (const auto& want : table)
        for (int row = want.first; row <= want.last; ++row)
            EXPECT_NE(v.GetTextFrom(want.list, want.group, row), KieliSanasto::NoText)
                << (want.list == 1 ? "lang001.dat" : "lang101.dat") << " group " << want.group << " row " << row;

    // Rows chosen by a setting or by the model file.
    Qellukuparivektori settings(50, 50);
    WizardVektori& model = modelFile();
    for (int type = 1; type <= model.TypeCount(); ++type) {
        model.LoadSettingsInto(settings, type);
        double setting382 = 0.0;
        const int hangerLibrary = ConnectorVektori::LibraryNumber(
            settings.Get(382, setting382) ? std::optional<double>(setting382) : std::nullopt, std::nullopt);
        EXPECT_NE(v.GetText(12, hangerLibrary), KieliSanasto::NoText) << "hanger library " << hangerLibrary;
        double printMode = 1.0;
        settings.Get(502, printMode);
        EXPECT_NE(v.GetText(350, static_cast<int>(printMode)), KieliSanasto::NoText) << "print mode " << printMode;
    }
    const auto types = model.StructureTypeList();
    ASSERT_GT(types[0], 0);
    for (int i = 1; i <= types[0] && i < 10; ++i)
        EXPECT_NE(v.GetText(302, types[static_cast<std::size_t>(i)]), KieliSanasto::NoText)
            << "structure type " << types[static_cast<std::size_t>(i)];
    // Every section family offered needs its name (family 0 row 10, 1 row 11, 2..6 rows 13..17).
    const int familyRow[] = {10, 11, 13, 14, 15, 16, 17};
    for (int g : {6, 51, 52, 53, 54, 55, 56})
        for (int r = 1; r <= model.GetRowCount(g); ++r) {
            const int family = model.GetLineInt(g, r);
            ASSERT_GE(family, 0) << "group " << g;
            ASSERT_LE(family, 6) << "group " << g;
            EXPECT_NE(v.GetText(331, familyRow[family]), KieliSanasto::NoText) << "family " << family;
        }
    // Each document has its parameter prefix and suffix.
    EXPECT_GE(v.GetRowCount(411), v.GetRowCount(406));
    EXPECT_GE(v.GetRowCount(412), v.GetRowCount(406));
    // Names and units of the vibration checks become fields of a ';' row.
    for (int g : {150, 151})
        for (int r = 1; r <= v.GetPrintRowCount(g); ++r)
            EXPECT_EQ(v.GetPrintText(g, r).find(';'), std::string::npos) << "lang101.dat group " << g << " row " << r;
    EXPECT_EQ(v.GetText(402, 4), "project.prj");
    // Texts go into printf patterns, some joined in front of one: a '%' in a
    // text would be read as a conversion.
    for (const auto* lines : {&v.TextLines(), &v.PrintTextLines()})
        for (const auto& line : *lines)
            EXPECT_EQ(line.find('%'), std::string::npos) << line;
    // Each design-basis rule has its message.
    EXPECT_EQ(v.GetRowCount(1061), v.GetRowCount(1071));
}

// ---------------------------------------------------------------------------
// Formulas

// Sample design variables of the design-basis rules (one floor beam of C24).
std::map<std::string, double> designVariables(int wizard, int serviceClass, int reliabilityClass, int family)
{
    std::map<std::string, double> v = {
        {"WizardNr", wizard}, {"SC", serviceClass}, {"CC", reliabilityClass}, {"Proftype", family},
        {"VibrationMethod", 1}, {"ShearRed", 0}, {"SupportPcs", 2}, {"Ksys", 1.0}, {"L", 4800},
        {"angle", 0}, {"precamber", 0}, {"basemat", 1}, {"mat", 4}, {"B", 45}, {"H", 220}, {"ply", 1},
        {"spacing", 600}, {"RectPlyGlued", 0}, {"Bweb", 45}, {"Hweb", 220}, {"TB_type", 0}, {"TB_B", 140},
        {"TB_H1", 400}, {"TB_H2", 600}, {"TB_H3", 600}, {"TB_x_for_H2", 4800}, {"TB_alfa1", 2.4},
        {"TB_alfa2", -2.4}, {"coldON", 1}, {"fireON", 0}, {"firemin", 0}, {"fireleft", 1}, {"firetop", 0},
        {"fireright", 1}, {"firebottom", 1}, {"protnr", 0}, {"protleft", 0}, {"prottop", 0},
        {"protright", 0}, {"protbottom", 0}, {"protgroup", 0}, {"cuttings", 0}, {"holes", 0},
    };
    for (int i = 1; i <= 25; ++i) {
        v["profdbl" + std::to_string(i)] = i <= 2 ? (i == 1 ? 45.0 : 220.0) : 0.0;
        v["fireprofdbl" + std::to_string(i)] = 0.0;
    }
    for (int i = 1; i <= 3; ++i)
        v["LCI" + std::to_string(i)] = i;
    return v;
}

TEST(ShippedLoaders, DesignBasisRulesEvaluate)
{
    const KieliSanasto& v = texts();
    for (int wizard = 1; wizard <= 6; ++wizard)
        for (int sc = 1; sc <= 3; ++sc)
            for (int family : {0, 1, 2, 4}) {
                QEL_Kaava evaluator;
                setAll(evaluator, designVariables(wizard, sc, 1 + sc % 3, family));
                for (int j = 1; j <= v.GetRowCount(1071); ++j) {
                    const Evaluation e = evaluate(evaluator, v.GetText(1071, j));
                    EXPECT_TRUE(e.ok) << "design rule " << j << ": " << v.GetText(1071, j);
                    // 0 no message, 1..998 a note, 999 an error.
                    EXPECT_GE(e.value, 0.0) << "design rule " << j;
                    EXPECT_LE(e.value, 999.0) << "design rule " << j;
                }
                const Evaluation info = evaluate(evaluator, v.GetText(1082, 1));
                ASSERT_TRUE(info.ok) << v.GetText(1082, 1);
                const std::string& name = v.GetText(1081, static_cast<int>(info.value));
                ASSERT_NE(name, KieliSanasto::NoText) << "information file " << info.value;
                EXPECT_TRUE(textfile::exists(dataFile(name))) << name;
            }
    // A rule that must fire: a floor beam on one support is an error.
    QEL_Kaava evaluator;
    auto vars = designVariables(1, 1, 2, 1);
    vars["SupportPcs"] = 1;
    setAll(evaluator, vars);
    bool error = false;
    for (int j = 1; j <= v.GetRowCount(1071); ++j)
        error = error || evaluate(evaluator, v.GetText(1071, j)).value == 999.0;
    EXPECT_TRUE(error);
}

// The design-basis lines of the result file's structure section: formula j
// (printout group 108) over the material row "mat21" and its class "mat"
// decides whether line j (group 109) is written; each material gets at
// least one line and exactly one of the material-kind lines 2 to 4.
TEST(ShippedLoaders, DesignBasisLinesEvaluateForEveryMaterialClass)
{
    const KieliSanasto& v = texts();
    ASSERT_EQ(v.GetPrintRowCount(108), v.GetPrintRowCount(109));
    for (int mat = 1; mat <= 3; ++mat) {
        QEL_Kaava evaluator;
        evaluator.SetVariable("mat21", "4");
        evaluator.SetVariable("mat", std::to_string(mat));
        int kindLines = 0;
        for (int j = 1; j <= v.GetPrintRowCount(108); ++j) {
            const Evaluation e = evaluate(evaluator, v.GetPrintText(108, j));
            EXPECT_TRUE(e.ok) << "formula " << j << ": " << v.GetPrintText(108, j);
            EXPECT_GT(v.GetPrintText(109, j).size(), 1u) << j;
            if (j >= 2 && j <= 4 && e.value > 0.0)
                ++kindLines;
        }
        EXPECT_EQ(kindLines, 1) << "material class " << mat;
    }
}

// The design basis of the result file: the formulas of the family
// sentences (printout groups 90 + family, over SC, angle, mat21, mat,
// spacing, Ksys, Bweb, Hweb) and of the further sentences (group 10, over
// WizardNr, Proftype, kmalfaON, cuttings, holes) evaluate for every family,
// structure type and service class, each sentence has text, and exactly one
// service-class sentence of each family applies.
TEST(ShippedLoaders, DesignBasisSentenceFormulasEvaluate)
{
    const KieliSanasto& v = texts();
    const int sentenceGroup[] = {113, 114, 115, 116, 104, 105, 106};
    for (int family = 0; family <= 6; ++family)
        for (int sc = 1; sc <= 3; ++sc)
            for (int mat = 1; mat <= 3; ++mat) {
                QEL_Kaava evaluator;
                setAll(evaluator, {{"SC", sc}, {"angle", 15.0}, {"mat21", 4}, {"mat", mat}, {"spacing", 600},
                                   {"Ksys", 1.1}, {"Bweb", 45}, {"Hweb", 220}});
                const int formulas = v.GetPrintRowCount(90 + family);
                ASSERT_GE(formulas, 3) << "family " << family;
                ASSERT_GE(v.GetPrintRowCount(sentenceGroup[family]), formulas) << "family " << family;
                int classSentences = 0;
                for (int i = 1; i <= formulas; ++i) {
                    const Evaluation e = evaluate(evaluator, v.GetPrintText(90 + family, i));
                    EXPECT_TRUE(e.ok) << "group " << 90 + family << " row " << i;
                    EXPECT_GT(v.GetPrintText(sentenceGroup[family], i).size(), 1u);
                    if (i <= 3 && e.value > 0.0)
                        ++classSentences;
                }
                EXPECT_EQ(classSentences, 1) << "family " << family << " service class " << sc;
            }
    ASSERT_EQ(v.GetPrintRowCount(10), v.GetPrintRowCount(11));
    for (int wizard = 1; wizard <= 6; ++wizard)
        for (int family = 0; family <= 6; ++family) {
            QEL_Kaava evaluator;
            setAll(evaluator, {{"WizardNr", wizard}, {"Proftype", family}, {"kmalfaON", 1}, {"cuttings", 1},
                               {"holes", 1}});
            for (int i = 1; i <= v.GetPrintRowCount(10); ++i) {
                EXPECT_TRUE(evaluate(evaluator, v.GetPrintText(10, i)).ok) << "group 10 row " << i;
                EXPECT_GT(v.GetPrintText(11, i).size(), 1u);
            }
        }
}

TEST(ShippedLoaders, MaterialTableFormulasEvaluate)
{
    MateriaaliTiedot& db = materials();
    const CSVTiedosto& m = db.Table();
    const int count = m.GetRowCount(21);
    const KieliSanasto& v = texts();

    // Rule and admission formulas of every material, every structure type
    // and service class; a refusal names an existing message.
    for (int g : {15, 16}) {
        ASSERT_EQ(m.GetRowCount(g), count) << "group " << g;
        for (int a = 1; a <= count; ++a)
            for (int wizard = 1; wizard <= 6; ++wizard)
                for (int sc = 1; sc <= m.GetRowCount(11); ++sc) {
                    QEL_Kaava evaluator;
                    setAll(evaluator, {{"WizardNr", wizard}, {"SC", sc}});
                    const Evaluation e = evaluate(evaluator, m.GetRow(g, a));
                    ASSERT_TRUE(e.ok) << "group " << g << " row " << a << ": " << m.GetRow(g, a);
                    const int k = static_cast<int>(e.value);
                    if (g == 16 && k < 0) {
                        EXPECT_NE(v.GetText(1041, -k), KieliSanasto::NoText) << "material " << a << " SC " << sc;
                    }
                }
    }

    // Size factors (one line per material class) and partial-factor formulas
    // (one line per material) with sample sections: a factor, never zero.
    const double widths[] = {45, 90, 215};
    const double depths[] = {45, 95, 225, 300, 450, 1200};
    const double lengths[] = {900, 3000, 12000};
    for (int g = 60; g <= 70; ++g)
        for (int line = 1; line <= m.GetRowCount(g); ++line)
            for (double b : widths)
                for (double h : depths)
                    for (double l : lengths) {
                        QEL_Kaava evaluator;
                        setAll(evaluator, {{"B", b}, {"H", h}, {"L", l}, {"ply", 1}, {"SC", 1}, {"LDC", 3},
                                           {"mat", line}});
                        const Evaluation e = evaluate(evaluator, m.GetRow(g, line));
                        ASSERT_TRUE(e.ok) << "group " << g << " line " << line << ": " << m.GetRow(g, line);
                        EXPECT_GT(e.value, 0.5) << "group " << g << " line " << line;
                        EXPECT_LE(e.value, 1.3) << "group " << g << " line " << line;
                    }
    for (int g = 101; g <= 110; ++g)
        for (int a = 1; a <= m.GetRowCount(g); ++a) {
            QEL_Kaava evaluator;
            const Evaluation e = evaluate(evaluator, m.GetRow(g, a));
            EXPECT_TRUE(e.ok && e.value > 0.0) << "group " << g << " row " << a;
        }
}

struct SizeFactorCase { int group; int line; double b; double h; double l; double expected; };

TEST(ShippedLoaders, SizeFactorsMatchHandValues)
{
    // EN 1995-1-1 3.2(3) sawn timber min{(150/h)^0.2; 1.3}, 3.3(3) glulam
    // min{(600/h)^0.1; 1.1}, 3.4(3) and (4) LVL (300/h)^s and (3000/l)^(s/2)
    // with the less favourable of s = 0.12 and 0.15.
    const SizeFactorCase table[] = {
        {61, 1, 45, 95, 3000, std::pow(150.0 / 95.0, 0.2)},
        {61, 1, 45, 30, 3000, 1.3},
        {61, 1, 45, 220, 3000, 1.0},
        {61, 2, 140, 300, 3000, std::pow(2.0, 0.1)},
        {61, 2, 140, 900, 3000, 1.0},
        {61, 3, 45, 200, 3000, std::pow(1.5, 0.12)},
        {61, 3, 45, 600, 3000, std::pow(0.5, 0.15)},
        {64, 1, 45, 95, 3000, std::pow(150.0 / 95.0, 0.2)},
        {64, 1, 45, 220, 3000, 1.0},
        {64, 3, 45, 200, 1500, std::pow(2.0, 0.06)},
        {64, 3, 45, 200, 6000, std::pow(0.5, 0.075)},
        {68, 1, 45, 220, 3000, std::pow(150.0 / 45.0, 0.2)},
    };
    const CSVTiedosto& m = materials().Table();
    for (const auto& c : table) {
        QEL_Kaava evaluator;
        setAll(evaluator, {{"B", c.b}, {"H", c.h}, {"L", c.l}, {"ply", 1}, {"SC", 1}, {"LDC", 3}, {"mat", c.line}});
        const Evaluation e = evaluate(evaluator, m.GetRow(c.group, c.line));
        ASSERT_TRUE(e.ok) << m.GetRow(c.group, c.line);
        EXPECT_NEAR(e.value, c.expected, 1e-9) << "group " << c.group << " line " << c.line << " h " << c.h;
    }
}

TEST(ShippedLoaders, ModelFileLoadsWithItsDefaultsAndFormulas)
{
    WizardVektori& model = modelFile();
    EXPECT_EQ(model.TypeCount(), 6);
    EXPECT_EQ(model.LoadDefaultFiles(1), WizardVektori::DefaultFileCount);
    for (int t = 1; t <= WizardVektori::DefaultFileCount; ++t) {
        ASSERT_NE(model.DefaultFile(t), nullptr);
        EXPECT_GT(model.DefaultFile(t)->GetRowCount(401), 0) << "default file " << t;
    }
    EXPECT_EQ(model.flagTable.rowCount, 4);
    EXPECT_EQ(model.paramInts.rowCount, 3 * model.TypeCount());
    EXPECT_EQ(model.paramReals.rowCount, 3 * model.TypeCount());
    EXPECT_TRUE(textfile::exists(dataFile(model.VibrationSheetName(1))));

    // Support-zone formulas, row family + 1: for rectangles and plies
    // (family 1) the support face plus the depth, where the support has a
    // width; no zone for the other families (thin webs, rated capacities).
    const int rows = model.GetRowCount(8);
    ASSERT_GE(rows, 7);
    for (int r = 1; r <= rows; ++r)
        for (double h : {95.0, 450.0})
            for (double support : {0.0, 90.0}) {
                QEL_Kaava evaluator;
                setAll(evaluator, {{"B", 45}, {"H", h}, {"ply", 1}, {"mat21", 4}, {"mat", 1}, {"type", r - 1},
                                   {"L", support}});
                const Evaluation e = evaluate(evaluator, model.GetRow(8, r));
                ASSERT_TRUE(e.ok) << "group 8 row " << r << ": " << model.GetRow(8, r);
                const double expected = r == 2 && support > 0.0 ? support / 2 + h : 0.0;
                EXPECT_NEAR(e.value, expected, 1e-9) << "group 8 row " << r << ", L = " << support;
            }

    // Allowed deflections "id;L/x;mm" for cold and fire design.
    for (int t = 1; t <= model.TypeCount(); ++t) {
        std::vector<std::string> cold, fire;
        model.DeflectionRows(t, cold, fire);
        EXPECT_FALSE(cold.empty()) << "type " << t;
        for (const auto* list : {&cold, &fire})
            for (const auto& row : *list) {
                auto f = fields(row);
                ASSERT_EQ(f.size(), 3u) << row;
                long long id = 0;
                double ratio = 0.0, limit = 0.0;
                EXPECT_TRUE(num::parseInt(f[0], id)) << row;
                // The identifier names a combination group 1-4 and a compared quantity 1-8.
                const int d = static_cast<int>(id);
                EXPECT_GE(DeflectionGroup(d), 1) << row;
                EXPECT_GE(DeflectionSelector(d), 1) << row;
                EXPECT_LE(DeflectionSelector(d), 8) << row;
                EXPECT_TRUE(num::parseDouble(f[1], ratio) && ratio >= 0.0) << row;
                EXPECT_TRUE(num::parseDouble(f[2], limit) && limit >= 0.0) << row;
            }
    }
}

TEST(ShippedLoaders, DefaultCombinationsFollowTheCombinationRules)
{
    // EN 1990 Table A1.2(B), (6.10): gammaG 1.35 unfavourable, 1.0
    // favourable, gammaQ 1.5; characteristic (6.14b) and accidental (fire,
    // 6.11b) combinations with factor 1.0 and the case's psi chosen by the
    // selector (1 psi0, 2 psi1, 3 psi2).
    WizardVektori& model = modelFile();
    ASSERT_EQ(model.LoadDefaultFiles(1), WizardVektori::DefaultFileCount);
    for (int t = 1; t <= WizardVektori::DefaultFileCount; ++t) {
        const CSVTiedosto* file = model.DefaultFile(t);
        ASSERT_NE(file, nullptr);
        KuormaYhdVektori combinations(20, 20, 2);
        for (int r = 1; r <= file->GetRowCount(401); ++r)
            ASSERT_EQ(combinations.AddRowFromText(file->GetRow(401, r)), 1) << file->GetRow(401, r);
        EXPECT_FALSE(combinations.HasEmptyCombination()) << "default file " << t;
        EXPECT_GT(combinations.CountCombinations(DesignUltimate), 0) << "default file " << t;
        EXPECT_GT(combinations.CountCombinations(DesignServiceability), 0) << "default file " << t;
        // Load cases of the type (types 5 and 6 share the roof's list when
        // they have none, the extra default file the column's).
        int caseGroup = t <= 6 ? t * 100 + 2 : 302;
        if (model.GetRowCount(caseGroup) == 0)
            caseGroup = t == 7 ? 302 : 202;
        auto permanent = [&](int loadCase) {
            const auto f = fields(model.GetRow(caseGroup, loadCase + 1));
            long long loadType = 0;
            EXPECT_TRUE(f.size() == 2 && num::parseInt(Trim(f[1]), loadType)) << "load case " << loadCase;
            // Field 2 of the load type: its duration class, 0 = permanent.
            const auto typeFields = fields(model.GetRow(11, static_cast<int>(loadType)));
            return typeFields.size() > 1 && Trim(typeFields[1]) == "0";
        };
        int type = 0;
        for (int r = 0; r < combinations.rowCount; ++r) {
            if (combinations.IsHeader(r)) {
                type = combinations.GetInt(r, 1);
                EXPECT_TRUE(type == DesignUltimate || type == DesignServiceability || type == DesignFireUltimate)
                    << "default file " << t << " row " << r;
                continue;
            }
            const double factor = combinations.GetReal(r, 0);
            const double selector = combinations.GetReal(r, 1);
            EXPECT_TRUE(selector == 0.0 || selector == 1.0 || selector == 2.0 || selector == 3.0)
                << "default file " << t << " row " << r;
            if (type == DesignUltimate) {
                EXPECT_TRUE(factor == 1.35 || factor == 1.0 || factor == 1.5) << "default file " << t << " row " << r;
                // A variable action is never lowered below gammaQ, nor a permanent one raised above gammaG.
                ASSERT_LT(combinations.GetInt(r, 2), model.GetRowCount(caseGroup)) << "default file " << t;
                if (permanent(combinations.GetInt(r, 2))) {
                    EXPECT_TRUE(factor == 1.35 || factor == 1.0) << "default file " << t << " row " << r;
                } else {
                    EXPECT_DOUBLE_EQ(factor, 1.5) << "default file " << t << " row " << r;
                }
            } else {
                EXPECT_DOUBLE_EQ(factor, 1.0) << "default file " << t << " row " << r;
            }
        }
    }
}

TEST(ShippedLoaders, AutomationTablesHoldWhatTheirReadersExpect)
{
    auto automation = groupFile("automation001.dat", true);
    const int materialCount = materials().Table().GetRowCount(21);
    EXPECT_EQ(automation->GetRowCount(1001), automation->GetRowCount(1011));
    QEL_Kaava evaluator;
    for (int p = 1; p <= 999; ++p)
        evaluator.AddVariable("P" + std::to_string(p), "100");
    for (int k = 1; k <= automation->GetRowCount(1011); ++k)
        EXPECT_TRUE(evaluate(evaluator, automation->GetRow(1011, k)).ok) << automation->GetRow(1011, k);
    for (int g : {101, 111, 121})
        for (int r = 1; r <= automation->GetRowCount(g); ++r) {
            auto f = fields(automation->GetRow(g, r));
            ASSERT_GE(f.size(), 2u);
            long long row = 0;
            EXPECT_TRUE(num::parseInt(Trim(f[1]), row) && row >= 1 && row <= materialCount) << automation->GetRow(g, r);
        }
    for (int g : {201, 211, 221})
        for (int r = 1; r <= automation->GetRowCount(g); ++r) {
            auto f = fields(automation->GetRow(g, r));
            ASSERT_GE(f.size(), 2u);
            EXPECT_TRUE(textfile::exists(dataFile(Trim(f[1])))) << automation->GetRow(g, r);
        }
    // Group 3 is read only with more than two rows: up to four workers.
    if (automation->GetRowCount(3) > 2) {
        EXPECT_LE(WizardVektori::GetLineInt(*automation, 3, 1), 4);
    }
}

// ---------------------------------------------------------------------------
// Material script

struct ScriptRun {
    int material = 0;
    int situation = 1;
    double fireMinutes = 0.0;
    double width = 0.0;
    double depth = 0.0;
    int plies = 1;
    int family = 1;  // section family: 0 I-joist, 1 rectangle or ply, 2..6 slabs and glued profiles
};

std::string describe(const ScriptRun& run)
{
    return "material " + std::to_string(run.material) + " situation " + std::to_string(run.situation) +
           " fire " + num::fixed(run.fireMinutes, 0) + " min section " + num::fixed(run.width, 0) + "x" +
           num::fixed(run.depth, 0);
}

// Runs the rule script the way the design-variable service does: clear,
// declare group 201, set the inputs, run group 300.
void runScript(MateriaaliTiedot& db, const ScriptRun& run)
{
    Qeltulkki& q = db.Interpreter();
    QEL_Kaava& ev = q.Evaluator();
    db.materialRow = run.material;
    db.situation = run.situation;
    db.fireDuration = run.fireMinutes;
    q.ClearVariables();
    q.DeclareVariables(201);
    auto set = [&ev](const std::string& name, const std::string& value) {
        ASSERT_EQ(ev.SetVariable(name, value), 1) << name;
    };
    for (int i = 1; i <= 25; ++i)
        set("profdbl" + std::to_string(i), num::fixed(i == 1 ? run.width : i == 2 ? run.depth : 0.0, 2));
    for (int i = 1; i <= 10; ++i)
        set("profint" + std::to_string(i), std::to_string(i == 1 ? run.plies : i == 2 ? 1 : 0));
    set("WizardNr", "1");
    set("Proftype", std::to_string(run.family));
    set("B", num::fixed(run.width, 2));
    set("H", num::fixed(run.depth, 2));
    set("L", num::fixed(4800.0, 2));
    set("ply", std::to_string(run.plies));
    set("mat", std::to_string(run.material));
    set("matgroup", std::to_string(db.GetKmodClass(CodeVersion, run.material)));
    set("spacing", num::fixed(600.0, 1));
    set("angle", num::fixed(0.0, 2));
    set("SC", std::to_string(db.serviceClass));
    set("coldorfire", std::to_string(run.situation));
    set("firemin", num::fixed(run.fireMinutes, 0));
    // Three sides exposed: a beam under a floor deck.
    set("fireleft", "1");
    set("firetop", "0");
    set("fireright", "1");
    set("firebottom", "1");
    for (const char* name : {"protnr", "protleft", "prottop", "protright", "protbottom", "protgroup", "firetype"})
        set(name, "0");
    q.RunGroup(300);
}

// What is wrong with the trace of the last run of a group: it must end at
// the end of the group, within the cycle limit, with no unknown call and
// every assignment taking a value (a failing one leaves its variable as it
// was, silently).
std::vector<std::string> traceProblems(const Qeltulkki& q, int group)
{
    std::vector<std::string> problems;
    const CSVTiedosto& log = q.LogFile();
    const int lines = log.GetRowCount(Qeltulkki::LogGroup);
    bool ended = false;
    std::string previous;
    for (int r = 1; r <= lines; ++r) {
        const std::string& line = log.GetRow(Qeltulkki::LogGroup, r);
        if (line.find("MAXIMUM LINES") != std::string::npos || line.find("ERROR") != std::string::npos)
            problems.push_back(line);
        if (line.rfind("Ending the execution, group " + std::to_string(group) + " ", 0) == 0)
            ended = true;
        if (line.find("\tType=1\t") != std::string::npos && previous.rfind("Parameter changed: ", 0) != 0)
            problems.push_back("no value for " + line);
        previous = line;
    }
    if (!ended)
        problems.push_back("the run did not end at the end of group " + std::to_string(group));
    return problems;
}

void expectCleanTrace(const Qeltulkki& q, const std::string& what)
{
    for (const auto& problem : traceProblems(q, 300))
        ADD_FAILURE() << what << ": " << problem;
}

TEST(ShippedLoaders, TraceCheckSeesLoopsAndFailedAssignments)
{
    // The check reads the interpreter's own log lines; a script that loops
    // or assigns nothing must show up in it.
    struct Script { std::vector<std::string> lines; bool clean; };
    const Script table[] = {
        {{"[ ==== 300 ==== ]", "x = 1", "y = x*2"}, true},
        {{"[ ==== 300 ==== ]", "x = 1", "while(x>0)", "{", "x = x+1", "}"}, false},
        {{"[ ==== 300 ==== ]", "x = 1", "y = x/0"}, false},
        {{"[ ==== 300 ==== ]", "x = 1", "y = x+"}, false},
        {{"[ ==== 300 ==== ]", "x = 1", "Unknown(3)"}, false},
    };
    for (const auto& script : table) {
        Qeltulkki q;
        q.debug = 1;
        q.lineLimit = 100;
        ASSERT_EQ(q.CommandFile().LoadFromStrings(script.lines), 0);
        q.RunGroup(300);
        EXPECT_EQ(traceProblems(q, 300).empty(), script.clean) << script.lines.back();
    }
}

// Every statement of the script's groups evaluates with the variables of a
// finished run, the branches not taken included.
void expectEveryLineEvaluates(Qeltulkki& q)
{
    CSVTiedosto& script = q.CommandFile();
    for (int r = 1; r <= script.GetRowCount(201); ++r) {
        std::string name, value;
        int integer = 0;
        double real = 0.0;
        EXPECT_GT(Qeltulkki::ParseDeclaration(script.GetRow(201, r), name, value, integer, real), 0)
            << "group 201 row " << r << ": " << script.GetRow(201, r);
    }
    std::set<int> groups = {300};
    std::vector<int> pending = {300};
    while (!pending.empty()) {
        const int g = pending.back();
        pending.pop_back();
        ASSERT_TRUE(script.HasGroup(g)) << "group " << g;
        for (int r = 1; r <= script.GetRowCount(g); ++r) {
            const std::string line = Trim(script.GetRow(g, r));
            QEL_Kaava evaluator = q.Evaluator();
            std::string name, arguments;
            switch (Qeltulkki::ClassifyLine(line)) {
            case Qeltulkki::StAssign: {
                std::vector<std::string> parts;
                ASSERT_EQ(SplitTexts('=', line, 10, parts, false), 2) << line;
                EXPECT_TRUE(evaluate(evaluator, parts[1]).ok) << "group " << g << " row " << r << ": " << line;
                break;
            }
            case Qeltulkki::StIf:
                EXPECT_TRUE(evaluate(evaluator, line).ok) << "group " << g << " row " << r << ": " << line;
                break;
            case Qeltulkki::StElseIf:
            case Qeltulkki::StWhile:
                ASSERT_EQ(Qeltulkki::SplitCall(line, '(', ')', name, arguments), 0) << line;
                EXPECT_TRUE(evaluate(evaluator, "if(" + arguments + ")").ok)
                    << "group " << g << " row " << r << ": " << line;
                break;
            case Qeltulkki::StCall: {
                ASSERT_EQ(Qeltulkki::SplitCall(line, '(', ')', name, arguments), 0) << line;
                const std::string fn = Trim(name);
                if (fn == "Execute" || fn == "Call") {
                    const Evaluation target = evaluate(evaluator, arguments);
                    ASSERT_TRUE(target.ok) << line;
                    if (groups.insert(static_cast<int>(target.value)).second)
                        pending.push_back(static_cast<int>(target.value));
                }
                break;
            }
            case Qeltulkki::StNone:
                EXPECT_TRUE(line.empty() || line == "return") << "group " << g << " row " << r
                                                               << " is no statement: " << line;
                break;
            default:
                break;
            }
        }
    }
}

void expectFiniteVariables(QEL_Kaava& ev, const std::string& what)
{
    for (int i = 0; i < ev.GetVariableCount(); ++i) {
        const std::string* name = ev.GetVariableName(i);
        const std::string* text = ev.GetVariableText(i);
        ASSERT_TRUE(name && text);
        EXPECT_TRUE(QEL_Kaava::IsFiniteValueText(*text)) << what << ": " << *name << " = " << *text;
        EXPECT_TRUE(std::isfinite(ev.GetVariableValue(*name, 0.0))) << what << ": " << *name;
    }
}

// Sections of the material's own library: the first, a middle and the last row.
std::vector<std::pair<double, double>> sampleSections(MateriaaliTiedot& db, int material, std::vector<int>& plies)
{
    std::string library;
    EXPECT_EQ(db.GetMaterialText(library, CodeVersion, material, 1), 1);
    ProfiiliVektori rows(50, 50);
    EXPECT_EQ(rows.ReadFile(dataFile(library), 1), 0) << library;
    std::vector<std::pair<double, double>> out;
    plies.clear();
    for (int r : {0, rows.rowCount / 2, rows.rowCount - 1})
        if (r >= 0 && r < rows.rowCount) {
            out.emplace_back(rows.GetReal(r, 0), rows.GetReal(r, 1));
            plies.push_back(std::max(1, rows.GetInt(r, 0)));
        }
    return out;
}

TEST(ShippedLoaders, MaterialScriptRunsCleanForEveryMaterial)
{
    MateriaaliTiedot db;
    db.Load(dataFile("Material001.dat"));
    const int count = db.Table().GetRowCount(21);
    ASSERT_GT(count, 0);
    ASSERT_GT(db.Interpreter().CommandFile().GetRowCount(300), 0);
    bool linted = false;
    for (int material = 1; material <= count; ++material) {
        std::vector<int> plies;
        const auto sections = sampleSections(db, material, plies);
        ASSERT_FALSE(sections.empty()) << "material " << material;
        for (std::size_t s = 0; s < sections.size(); ++s)
            for (int serviceClass = 1; serviceClass <= db.Table().GetRowCount(11); ++serviceClass)
                for (const auto& [situation, minutes] :
                     std::vector<std::pair<int, double>>{{1, 0.0}, {2, 0.0}, {2, 30.0}, {2, 60.0}}) {
                    db.serviceClass = serviceClass;
                    ScriptRun run{material, situation, minutes, sections[s].first, sections[s].second, plies[s]};
                    runScript(db, run);
                    const std::string what = describe(run) + " SC " + std::to_string(serviceClass);
                    expectCleanTrace(db.Interpreter(), what);
                    expectFiniteVariables(db.Interpreter().Evaluator(), what);
                    if (!linted) {
                        expectEveryLineEvaluates(db.Interpreter());
                        linted = true;
                    }
                    // The characteristic values stay those of the table.
                    EXPECT_LE(db.Interpreter().Evaluator().GetVariableValue("valuesok", 0.0), 0.0) << what;
                    // Every property has a finite, positive design value afterwards.
                    for (int p = 1; p <= 11; ++p)
                        for (int duration = 1; duration <= db.Table().GetRowCount(1); ++duration) {
                            const double value = db.GetStrengthValue(p, CodeVersion, material, duration,
                                                                     serviceClass, 1);
                            EXPECT_EQ(db.LastStatus(), MateriaaliTiedot::StatusOk) << what;
                            EXPECT_TRUE(std::isfinite(value) && value > 0.0)
                                << what << " " << MateriaaliTiedot::ChannelName(p) << " = " << value;
                        }
                    // The residual section stays a section.
                    if (situation == 2 && minutes > 0.0) {
                        EXPECT_GE(db.Interpreter().Evaluator().GetVariableValue("profdbl1", 0.0), 1.0) << what;
                        EXPECT_GE(db.Interpreter().Evaluator().GetVariableValue("profdbl2", 0.0), 1.0) << what;
                    }
                }
    }
}

TEST(ShippedLoaders, MaterialScriptRunsCleanForEveryFamily)
{
    // The design-variable service runs the script for every section family;
    // only rectangles and ply sections get a residual section.
    MateriaaliTiedot db;
    db.Load(dataFile("Material001.dat"));
    for (int family = 0; family <= 6; ++family)
        for (const auto& [situation, minutes] : std::vector<std::pair<int, double>>{{1, 0.0}, {2, 30.0}}) {
            ScriptRun run{1, situation, minutes, 200.0, 400.0, 1, family};
            runScript(db, run);
            const std::string what = describe(run) + " family " + std::to_string(family);
            expectCleanTrace(db.Interpreter(), what);
            expectFiniteVariables(db.Interpreter().Evaluator(), what);
            QEL_Kaava& ev = db.Interpreter().Evaluator();
            if (family != 1) {
                EXPECT_DOUBLE_EQ(ev.GetVariableValue("profdbl1", -1.0), 200.0) << what;
                EXPECT_DOUBLE_EQ(ev.GetVariableValue("profdbl2", -1.0), 400.0) << what;
            }
        }
}

struct ProjectStrengthCase { const char* material; double fmk; double gammaM; int serviceClass; double kmod; };

TEST(ShippedLoaders, ProjectRunsTheScriptAndTheSizeFactorsForEveryMaterial)
{
    // The project object started on the copied program folder: the design
    // strength service runs the material script through the design-variable
    // service and applies the size-factor formulas of the material table.
    QELPUU_data p(copiedProgramFolder() + "/veltrano", 0);
    ASSERT_EQ(p.DataFolder(), dataFolder());
    const CSVTiedosto& m = p.materials.Table();
    ASSERT_TRUE(p.profiles.HasSection());
    p.sectionFamily = 1;
    int ints[10] = {};
    double reals[25] = {};
    p.GetCurrentSectionRow(ints, reals);
    const double b = reals[0], h = reals[1];
    ASSERT_GT(h, 0.0);
    for (int a = 1; a <= m.GetRowCount(21); ++a)
        for (int sc = 1; sc <= m.GetRowCount(11); ++sc) {
            const std::string what = Trim(m.GetRow(21, a)) + " SC " + std::to_string(sc);
            EXPECT_GT(MaterialServiceClassRule(p, a, sc), 0) << what << " is refused";
            p.materials.materialRow = a;
            p.materials.serviceClass = sc;
            EXPECT_EQ(EvaluateMaterialRule(p, a), 1) << what;
            for (int situation : {1, 2}) {
                p.designSituation = situation;
                p.materials.situation = situation;
                double values[11] = {};
                p.DesignStrength(MediumTerm, sc, values, 1);
                for (const auto& problem : traceProblems(p.materials.Interpreter(), 300))
                    ADD_FAILURE() << what << " situation " << situation << ": " << problem;
                for (int c = 0; c < 11; ++c)
                    EXPECT_TRUE(std::isfinite(values[c]) && values[c] > 0.0)
                        << what << " " << MateriaaliTiedot::ChannelName(c + 1) << " = " << values[c];
            }
            p.designSituation = 1;
            p.materials.situation = 1;
        }

    // Hand values for the section of the reset (the first row of its
    // library): fm,d = kh kmod fm,k / gammaM, EN 1995-1-1 2.4.1, 3.2(3),
    // 3.3(3), 3.4(3), Tables 2.3 and 3.1.
    const ProjectStrengthCase table[] = {
        {"C24", 24, 1.3, 1, 0.8},   {"C16", 16, 1.3, 3, 0.65},  {"GL30c", 30, 1.25, 1, 0.8},
        {"GL24h", 24, 1.25, 2, 0.8}, {"LVL-P generic", 44, 1.2, 1, 0.8},
    };
    for (const auto& c : table) {
        int a = 0;
        for (int r = 1; r <= m.GetRowCount(21); ++r)
            if (Trim(m.GetRow(21, r)) == c.material)
                a = r;
        ASSERT_GT(a, 0) << c.material;
        p.materials.materialRow = a;
        p.materials.serviceClass = c.serviceClass;
        const int cls = p.materials.GetKmodClass(CodeVersion, a);
        const double kh = cls == 1   ? std::min(std::max(std::pow(150.0 / h, 0.2), 1.0), 1.3)
                          : cls == 2 ? std::min(std::max(std::pow(600.0 / h, 0.1), 1.0), 1.1)
                                     : std::min(h > 300.0 ? std::pow(300.0 / h, 0.15) : std::pow(300.0 / h, 0.12), 1.1);
        double values[11] = {};
        p.DesignStrength(MediumTerm, c.serviceClass, values, 1);
        EXPECT_NEAR(values[ChFmyk - 1], kh * c.kmod * c.fmk / c.gammaM, 1e-9)
            << c.material << " section " << b << "x" << h;
    }
}

struct FireCase { const char* material; double minutes; double charDepth; double effectiveDepth; double kfi; };

TEST(ShippedLoaders, FireScriptGivesTheReducedCrossSection)
{
    // EN 1995-1-2 4.2.2: d_ef = beta_n t + k0 d0, d0 = 7 mm, k0 = min(t/20; 1);
    // beta_n 0.8 sawn softwood, 0.7 glulam and LVL (Table 3.1); kfi 1.25
    // sawn, 1.15 glulam, 1.1 LVL (Table 2.1). Section 200x400, three sides.
    const FireCase table[] = {
        {"C24", 30, 24.0, 31.0, 1.25},   {"C24", 60, 48.0, 55.0, 1.25},   {"C24", 10, 8.0, 11.5, 1.25},
        {"GL30c", 30, 21.0, 28.0, 1.15}, {"GL24h", 60, 42.0, 49.0, 1.15}, {"LVL-P generic", 30, 21.0, 28.0, 1.1},
    };
    MateriaaliTiedot db;
    db.Load(dataFile("Material001.dat"));
    for (const auto& c : table) {
        int material = 0;
        for (int r = 1; r <= db.Table().GetRowCount(21); ++r)
            if (Trim(db.Table().GetRow(21, r)) == c.material)
                material = r;
        ASSERT_GT(material, 0) << c.material;
        runScript(db, ScriptRun{material, 2, c.minutes, 200.0, 400.0, 1});
        QEL_Kaava& ev = db.Interpreter().Evaluator();
        const std::string what = std::string(c.material) + " " + num::fixed(c.minutes, 0) + " min";
        EXPECT_NEAR(ev.GetVariableValue("DcharFinalBare", -1.0), c.charDepth, 1e-9) << what;
        EXPECT_NEAR(ev.GetVariableValue("DcharFinal", -1.0), c.effectiveDepth, 1e-9) << what;
        EXPECT_NEAR(ev.GetVariableValue("profdbl1", -1.0), 200.0 - 2 * c.effectiveDepth, 1e-9) << what;
        EXPECT_NEAR(ev.GetVariableValue("profdbl2", -1.0), 400.0 - c.effectiveDepth, 1e-9) << what;
        for (const char* factor : {"Shear_Kmod", "Bearing_Kmod", "BendingPos_Kmod", "BendingNeg_Kmod", "Tension_Kmod",
                                   "Compression_Kmod", "Ezstab_Kmod", "Eystab_Kmod"})
            EXPECT_NEAR(ev.GetVariableValue(factor, -1.0), c.kfi, 1e-12) << what << " " << factor;
    }
    // Fire availability per section family (fire data file group 24, row
    // family + 1), evaluated with the script's variables: rectangular and
    // ply sections only.
    const CSVTiedosto& fire = db.Interpreter().DataFile();
    ASSERT_EQ(fire.GetRowCount(24), 7);
    for (int family = 0; family <= 6; ++family) {
        const Evaluation e = evaluate(db.Interpreter().Evaluator(), fire.GetRow(24, family + 1));
        ASSERT_TRUE(e.ok) << "fire001.dat group 24 row " << family + 1;
        EXPECT_EQ(static_cast<int>(std::floor(e.value)), family == 1 ? 1 : 0) << "family " << family;
    }
    for (int r = 1; r <= fire.GetRowCount(301); ++r)
        EXPECT_TRUE(evaluate(db.Interpreter().Evaluator(), fire.GetRow(301, r)).ok) << "fire001.dat group 301 row " << r;
    EXPECT_GE(fire.GetRowCount(301), fire.GetRowCount(300));

    // Normal design: nothing changes.
    runScript(db, ScriptRun{1, 1, 0.0, 90.0, 300.0, 1});
    QEL_Kaava& ev = db.Interpreter().Evaluator();
    EXPECT_DOUBLE_EQ(ev.GetVariableValue("profdbl1", -1.0), 90.0);
    EXPECT_DOUBLE_EQ(ev.GetVariableValue("profdbl2", -1.0), 300.0);
    EXPECT_DOUBLE_EQ(ev.GetVariableValue("DcharFinal", -1.0), 0.0);
    EXPECT_DOUBLE_EQ(ev.GetVariableValue("Shear_Kmod", -1.0), 1.0);
}

// ---------------------------------------------------------------------------
// Material table through the material database

TEST(ShippedLoaders, MaterialTableKeepsItsSectionRulesThroughTheDatabase)
{
    MateriaaliTiedot& db = materials();
    const CSVTiedosto& m = db.Table();
    const int count = m.GetRowCount(21);
    // The gamma column doubles as the reliability class.
    EXPECT_EQ(m.GetRowCount(2), m.GetRowCount(3));
    for (int a = 1; a <= count; ++a) {
        double k = 0.0;
        ASSERT_EQ(db.GetSectionValue(22, a, k), 1) << "material " << a;
        // Classes outside 1..9 collide with the value and formula sections.
        EXPECT_GE(k, 1.0) << m.GetRow(21, a);
        EXPECT_LE(k, 9.0) << m.GetRow(21, a);
        EXPECT_EQ(k, std::floor(k)) << m.GetRow(21, a);
        EXPECT_EQ(db.GetKmodClass(CodeVersion, a), static_cast<int>(k));
        // A partial-factor row per material: one value per gamma column, then the fire values.
        EXPECT_EQ(static_cast<int>(fields(m.GetRow(23, a)).size()), 2 * m.GetRowCount(2)) << m.GetRow(21, a);
        // Every property has a characteristic value.
        for (int p = 1; p <= 11; ++p)
            EXPECT_GT(db.GetStrengthValue(p, CodeVersion, a, MediumTerm, 1, 2), 0.0)
                << m.GetRow(21, a) << " " << MateriaaliTiedot::ChannelName(p);
    }
    for (int type : {0, 2, 3, 4, 5, 6, 101})
        for (int row = 1; row <= 3; ++row) {
            const double g = db.GetPartialFactor(type, row);
            EXPECT_GE(g, 1.0) << "type " << type << " row " << row;
            EXPECT_LE(g, 1.3) << "type " << type << " row " << row;
        }
}

struct StrengthCase { const char* name; double fmk; double gammaM; };

TEST(ShippedLoaders, BendingStrengthsMatchHandValues)
{
    // fm,k: EN 338:2016 Table 1, EN 14080:2013 Tables 4 and 5. Design value
    // fm,d = kmod fm,k / gammaM for medium-term load in service class 1:
    // kmod 0.8 (EN 1995-1-1 Table 3.1); gammaM 1.3 sawn timber, 1.25 glulam,
    // 1.2 LVL (Table 2.3); gammaM,fi = 1.0 (EN 1995-1-2 2.3).
    const StrengthCase table[] = {
        {"C16", 16, 1.3},    {"C18", 18, 1.3},    {"C22", 22, 1.3},    {"C24", 24, 1.3},
        {"C27", 27, 1.3},    {"C30", 30, 1.3},    {"GL24h", 24, 1.25}, {"GL28h", 28, 1.25},
        {"GL30h", 30, 1.25}, {"GL32h", 32, 1.25}, {"GL24c", 24, 1.25}, {"GL28c", 28, 1.25},
        {"GL30c", 30, 1.25}, {"GL32c", 32, 1.25}, {"LVL-P generic", 44, 1.2},
    };
    MateriaaliTiedot db;
    db.Load(dataFile("Material001.dat"));
    const CSVTiedosto& m = db.Table();
    for (const auto& c : table) {
        int a = 0;
        for (int r = 1; r <= m.GetRowCount(21); ++r)
            if (Trim(m.GetRow(21, r)) == c.name)
                a = r;
        ASSERT_GT(a, 0) << c.name << " is not shipped";
        db.situation = 1;
        for (int column = 1; column <= m.GetRowCount(2); ++column) {
            db.gammaColumn = column;
            EXPECT_DOUBLE_EQ(db.GetPartialFactor(1, a), c.gammaM) << c.name << " reliability class " << column;
        }
        db.gammaColumn = 2;
        EXPECT_DOUBLE_EQ(db.GetStrengthValue(ChFmyk, CodeVersion, a, MediumTerm, 1, 2), c.fmk) << c.name;
        EXPECT_NEAR(db.GetStrengthValue(ChFmyk, CodeVersion, a, MediumTerm, 1, 1), c.fmk * 0.8 / c.gammaM, 1e-9)
            << c.name;
        EXPECT_DOUBLE_EQ(db.GetKmod(1, a, MediumTerm, 1), 0.8) << c.name;
        EXPECT_DOUBLE_EQ(db.GetKmod(1, a, 1, 3), 0.5) << c.name;          // permanent, SC3
        EXPECT_DOUBLE_EQ(db.GetKmod(1, a, 5, 1), 1.1) << c.name;          // instantaneous
        EXPECT_DOUBLE_EQ(db.GetKdef(1, a, 1, 1, 1), 0.6) << c.name;       // Table 3.2
        EXPECT_DOUBLE_EQ(db.GetKdef(1, a, 1, 1, 3), 2.0) << c.name;
        // Stiffness is never scaled.
        EXPECT_DOUBLE_EQ(db.GetStrengthValue(ChEmean, CodeVersion, a, MediumTerm, 1, 1),
                         db.GetStrengthValue(ChEmean, CodeVersion, a, MediumTerm, 1, 2))
            << c.name;
        // Fire situation: gammaM,fi = 1.0, kmod,fi = 1.0.
        db.situation = 2;
        EXPECT_DOUBLE_EQ(db.GetPartialFactor(1, a), 1.0) << c.name;
        EXPECT_NEAR(db.GetStrengthValue(ChFmyk, CodeVersion, a, MediumTerm, 1, 1), c.fmk, 1e-9) << c.name;
        db.situation = 1;
    }
    // The other families (Table 2.3): I-joist flanges of sawn timber 1.3 and
    // OSB/3 webs 1.2, hangers as connections 1.3; 1.0 in fire.
    const struct { int type; int row; double gammaM; } others[] = {{0, 1, 1.3}, {0, 2, 1.2}, {101, 1, 1.3}};
    for (const auto& o : others) {
        db.situation = 1;
        EXPECT_DOUBLE_EQ(db.GetPartialFactor(o.type, o.row), o.gammaM) << "type " << o.type << " row " << o.row;
        db.situation = 2;
        EXPECT_DOUBLE_EQ(db.GetPartialFactor(o.type, o.row), 1.0) << "type " << o.type << " row " << o.row;
    }
    db.situation = 1;
}

struct PartMaterialCase { int type; int selector; double fm; double e0mean; double gammaM; double betaC; };

TEST(ShippedLoaders, PartMaterialsOfSlabsAndGluedProfilesMatchHandValues)
{
    // Part materials n = 1..5 of the slab (type 2) and glued (type 4)
    // families: generic parallel-ply and cross-ply LVL (typical declared
    // values), C24 (EN 338:2016 Table 1), GL30c and GL24h (EN 14080:2013
    // Tables 4 and 5). gammaM by the part's class, EN 1995-1-1 Table 2.3:
    // sawn timber 1.3, glulam 1.25, LVL 1.2; kmod medium-term SC1 0.8
    // (Table 3.1), kdef SC3 2.0 (Table 3.2); beta_c 0.2 solid timber, 0.1
    // glulam and LVL (6.3.2(3), eq. 6.29), as group 81 gives it for the class.
    const PartMaterialCase table[] = {
        {2, 1, 44, 13800, 1.2, 0.1}, {2, 2, 32, 10500, 1.2, 0.1}, {2, 3, 24, 11000, 1.3, 0.2},
        {2, 4, 30, 13000, 1.25, 0.1}, {2, 5, 24, 11500, 1.25, 0.1}, {4, 1, 44, 13800, 1.2, 0.1},
        {4, 2, 32, 10500, 1.2, 0.1}, {4, 3, 24, 11000, 1.3, 0.2}, {4, 4, 30, 13000, 1.25, 0.1},
        {4, 5, 24, 11500, 1.25, 0.1},
    };
    const double gammaByClass[] = {0.0, 1.3, 1.25, 1.2};
    MateriaaliTiedot db;
    db.Load(dataFile("Material001.dat"));
    for (const auto& c : table)
        for (int level = 1; level <= 3; ++level) {
            const std::string what = "type " + std::to_string(c.type) + " part " + std::to_string(c.selector) +
                                     " level " + std::to_string(level);
            double fm = 0.0, e = 0.0;
            int materialClass = 0, factorRow = 0;
            ASSERT_EQ(db.GetVariable(level, c.selector, 1, nullptr, nullptr, &materialClass, c.type), 1) << what;
            ASSERT_EQ(db.GetVariable(level, 0, 2, nullptr, nullptr, &factorRow, c.type), 1) << what;
            ASSERT_EQ(db.GetVariable(level, 0, 102, nullptr, &fm, nullptr, c.type), 1) << what;
            ASSERT_EQ(db.GetVariable(level, 0, 108, nullptr, &e, nullptr, c.type), 1) << what;
            EXPECT_DOUBLE_EQ(fm, c.fm) << what;
            EXPECT_DOUBLE_EQ(e, c.e0mean) << what;
            ASSERT_GE(materialClass, 1) << what;
            ASSERT_LE(materialClass, 3) << what;
            EXPECT_DOUBLE_EQ(db.GetPartialFactor(c.type, factorRow), c.gammaM) << what;
            EXPECT_DOUBLE_EQ(gammaByClass[materialClass], c.gammaM) << what;
            double betaC = 0.0, classBetaC = 0.0;
            ASSERT_EQ(db.GetVariable(level, 0, 121, nullptr, &betaC, nullptr, c.type), 1) << what;
            EXPECT_DOUBLE_EQ(betaC, c.betaC) << what;
            ASSERT_EQ(db.GetSectionValue(81, materialClass, classBetaC), 1) << what;
            EXPECT_DOUBLE_EQ(classBetaC, c.betaC) << what;
            EXPECT_DOUBLE_EQ(db.GetKmod(c.type, level, MediumTerm, 1), 0.8) << what;
            EXPECT_DOUBLE_EQ(db.GetKdef(c.type, level, 1, 1, 3), 2.0) << what;
            // Every real of the part is a finite number, none negative.
            for (int id = 101; id <= 125; ++id) {
                double v = 0.0;
                std::string text;
                if (db.GetVariable(level, 0, id, &text, &v, nullptr, c.type) == 1) {
                    EXPECT_TRUE(std::isfinite(v) && v >= 0.0) << what << " id " << id << " = " << text;
                }
            }
        }
}

TEST(ShippedLoaders, EveryPartMaterialGivesEveryValueTheDesignReads)
{
    // A part material that leaves out a value the design reads of it
    // (partmaterial::Read) is designed with one that is not its own: kmod
    // 1.0 without its kmod table, no effective flange width, a density of
    // 510, the beta_c of its class instead of its own. Every part material
    // that an index group names gives each value, as a number above 0 where
    // 0 stands for nothing of its own.
    MateriaaliTiedot db;
    db.Load(dataFile("Material001.dat"));
    const CSVTiedosto& table = db.Table();
    // The group naming the part materials of an index group (fire variants
    // 5 higher share the names).
    const std::map<int, int> names = {{331, 321}, {332, 322}, {333, 324}, {335, 325}, {531, 521}, {532, 522}};
    std::set<int> walked;
    for (int index : MateriaaliTiedot::PartMaterialIndexGroups)
        for (int n = 1; n <= table.GetRowCount(index); ++n) {
            const double named = num::parseLeadingDouble(table.GetRow(index, n));
            const int section = named >= 1.0 && named < 1000.0 ? static_cast<int>(named) : 0;
            if (section == 0 || !walked.insert(section).second)
                continue;
            auto name = names.find(names.count(index) ? index : index - 5);
            const std::string what =
                "Material001.dat group " + std::to_string(section) + " (part material " + std::to_string(n) +
                " of group " + std::to_string(index) +
                (name != names.end() ? ", " + table.GetRow(name->second, n) : std::string()) + ")";
            MuuttujaVektori values(30, 30);
            db.ReadPartMaterial(section, values);
            for (const partmaterial::ReadVariable& v : partmaterial::Read) {
                if (values.Find(v.id) < 0) {
                    ADD_FAILURE() << what << " does not give value " << v.id << " (" << v.name
                                  << "), which the design reads";
                    continue;
                }
                const double value = v.id < 100 ? values.GetInt(v.id) : values.GetReal(v.id);
                if (v.zeroMeans) {
                    EXPECT_GE(value, 0.0) << what << " value " << v.id << " (" << v.name << ")";
                } else {
                    EXPECT_GT(value, 0.0) << what << " value " << v.id << " (" << v.name << ") is not above 0";
                }
            }
        }
    EXPECT_GE(walked.size(), 5u);
}

TEST(ShippedLoaders, BucklingTablesFollowTheColumnFormula)
{
    // EN 1995-1-1 6.3.2: lambda_rel = lambda/pi sqrt(fc,0,k / E0,05),
    // k = 0.5 (1 + beta_c (lambda_rel - 0.3) + lambda_rel^2),
    // 1/kc = k + sqrt(k^2 - lambda_rel^2), kc = 1 for lambda_rel <= 0.3.
    const double keys[] = {0,   10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120, 130,
                           140, 150, 160, 170, 175, 180, 190, 200, 210, 220, 230, 240, 250};
    MateriaaliTiedot& db = materials();
    const CSVTiedosto& m = db.Table();
    const double pi = std::acos(-1.0);
    auto expectRow = [&](const std::string& row, double fc, double e05, double betaC, const std::string& what) {
        auto values = fields(row);
        ASSERT_EQ(values.size(), 27u) << what;
        for (std::size_t i = 0; i < 27; ++i) {
            const double rel = keys[i] / pi * std::sqrt(fc / e05);
            const double k = 0.5 * (1.0 + betaC * (rel - 0.3) + rel * rel);
            const double expected = rel <= 0.3 ? 1.0 : k + std::sqrt(k * k - rel * rel);
            double shipped = 0.0;
            ASSERT_TRUE(num::parseDouble(values[i], shipped)) << values[i];
            EXPECT_NEAR(shipped, expected, 6e-5) << what << " at slenderness " << keys[i];
        }
    };
    for (int a = 1; a <= m.GetRowCount(21); ++a) {
        double fc = 0.0, e05 = 0.0, betaC = 0.0;
        ASSERT_EQ(db.GetTableValue(32, 1, a, fc), 1);
        ASSERT_EQ(db.GetTableValue(36, 1, a, e05), 1);
        ASSERT_EQ(db.GetSectionValue(81, db.GetKmodClass(CodeVersion, a), betaC), 1);
        expectRow(m.GetRow(91, a), fc, e05, betaC, m.GetRow(21, a));
    }
    // The I-joist rows: flange fc,0,k (group 131 line 3), E0,05 (line 9) and beta_c (group 132 line 1).
    double fc = 0.0, e05 = 0.0, betaC = 0.0;
    ASSERT_EQ(db.GetSectionValue(131, 3, fc), 1);
    ASSERT_EQ(db.GetSectionValue(131, 9, e05), 1);
    ASSERT_EQ(db.GetSectionValue(132, 1, betaC), 1);
    ASSERT_GT(m.GetRowCount(191), 0);
    for (int r = 1; r <= m.GetRowCount(191); ++r)
        expectRow(m.GetRow(191, r), fc, e05, betaC, "I-joist axis " + std::to_string(r));
}

// ---------------------------------------------------------------------------
// Libraries

template <class Library>
void expectWholeRead(const std::string& name)
{
    Library rows(50, 50);
    ASSERT_EQ(rows.ReadFile(dataFile(name), 1), 0) << name;
    EXPECT_FALSE(rows.ReadIncomplete()) << name;
    std::vector<std::string> lines;
    ASSERT_EQ(textfile::readLines(dataFile(name), lines), 0);
    int dataLines = 0;
    for (const auto& line : lines)
        if (line.compare(0, 2, "//") != 0)
            ++dataLines;
    EXPECT_EQ(rows.rowCount, dataLines) << name << ": every line is a row";
    EXPECT_GT(rows.rowCount, 0) << name;
    for (int r = 0; r < rows.rowCount; ++r) {
        EXPECT_FALSE(std::string(rows.GetText(r, 0)).empty()) << name << " row " << r;
        EXPECT_GT(rows.GetReal(r, 0), 0.0) << name << " row " << r;
        EXPECT_GT(rows.GetReal(r, 1), 0.0) << name << " row " << r;
    }
}

TEST(ShippedLoaders, LibrariesReadWholeThroughTheirClasses)
{
    std::set<std::string> profiles = {"sawn_timber.p04", "glulam.p04", "lvl.p04", "sawn_timber.bu4", "glulam.bu4",
                                      "lvl.bu4"};
    MateriaaliTiedot& db = materials();
    for (int a = 1; a <= db.Table().GetRowCount(21); ++a)
        for (int column : {1, 2}) {
            std::string name;
            ASSERT_EQ(db.GetMaterialText(name, CodeVersion, a, column), 1);
            profiles.insert(Trim(name));
        }
    const KieliSanasto& v = texts();
    profiles.insert(v.GetText(13, 1));
    for (const auto& name : profiles)
        expectWholeRead<ProfiiliVektori>(name);
    for (const std::string& name : {v.GetText(13, 2), std::string("I-joists.bu4")})
        expectWholeRead<I_profVektori>(name);
    for (const std::string& name : {v.GetText(13, 3), v.GetText(13, 4), v.GetText(13, 7), std::string("ribbedslabs.bu4"),
                                   std::string("boxedslabs.bu4"), std::string("semiboxedslabs.bu4")})
        expectWholeRead<LaattaPalkkiVektori>(name);
    for (const std::string& name : {v.GetText(13, 5), v.GetText(13, 6), std::string("glued_I_profiles.bu4"),
                                   std::string("glued_box_profiles.bu4")})
        expectWholeRead<LiimaPalkkiVektori>(name);

    // The reset's way: the names of the language file, every library from its file.
    ProfiiliVektori profile(50, 50);
    I_profVektori joists(50, 50);
    LaattaPalkkiVektori ribbed(50, 50), boxed(50, 50), semiBoxed(50, 50);
    LiimaPalkkiVektori gluedI(50, 50), gluedBox(50, 50);
    SectionLibraryLoad load;
    load.dataFolder = dataFolder();
    for (int r = 1; r <= v.GetRowCount(13); ++r)
        load.libraryNames.push_back(v.GetText(13, r));
    EXPECT_EQ(LoadSectionLibraries(load, {profile, joists, ribbed, boxed, semiBoxed, gluedI, gluedBox}), 0);
    for (const SectionLibrary* lib :
         std::vector<const SectionLibrary*>{&profile, &joists, &ribbed, &boxed, &semiBoxed, &gluedI, &gluedBox})
        EXPECT_GT(lib->rowCount, 0);
    for (const LaattaPalkkiVektori* slab : {&ribbed, &boxed, &semiBoxed})
        EXPECT_EQ(slab->fileFlag, 1);
    for (const LiimaPalkkiVektori* glued : {&gluedI, &gluedBox})
        EXPECT_EQ(glued->fileFlag, 1);

    // Part materials of slabs and glued profiles name variable sections of the material table.
    for (const LaattaPalkkiVektori* slab : {&ribbed, &boxed, &semiBoxed})
        for (int r = 0; r < slab->rowCount; ++r)
            for (int column : {5, 6, 7}) {
                const int part = slab->GetInt(r, column);
                double section = 0.0;
                const int selector = column == 5 ? 331 : 332;
                EXPECT_EQ(db.GetSectionValue(selector, part, section), 1) << slab->GetText(r, 0) << " part " << part;
                EXPECT_TRUE(db.Table().HasGroup(static_cast<int>(section))) << section;
            }
    for (const LiimaPalkkiVektori* glued : {&gluedI, &gluedBox})
        for (int r = 0; r < glued->rowCount; ++r)
            for (int column : {2, 3, 4}) {
                const int part = glued->GetInt(r, column);
                double section = 0.0;
                const int selector = column == 2 ? 531 : 532;
                EXPECT_EQ(db.GetSectionValue(selector, part, section), 1) << glued->GetText(r, 0) << " part " << part;
                EXPECT_TRUE(db.Table().HasGroup(static_cast<int>(section))) << section;
            }
}

TEST(ShippedLoaders, HangerLibrariesLoadThroughTheirClass)
{
    const KieliSanasto& v = texts();
    ASSERT_GT(v.GetRowCount(12), 0);
    for (int r = 1; r <= v.GetRowCount(12); ++r) {
        const std::string name = v.GetText(12, r);
        ConnectorVektori hangers(50, 50);
        EXPECT_EQ(hangers.LoadFromDataFolder(dataFolder(), name), 1) << name;
        const CSVTiedosto& file = hangers.LibraryFile();
        const int rows = file.GetRowCount(ConnectorVektori::RowGroup);
        ASSERT_GT(rows, 0) << name;
        EXPECT_EQ(hangers.rowCount, rows) << name << ": every row parses";
        // Document, picture and type-text indexes name rows of their groups.
        for (int h = 0; h < hangers.rowCount; ++h) {
            for (const auto& [column, group] : std::vector<std::pair<int, int>>{{6, 11}, {7, 12}, {9, 14}}) {
                const int index = hangers.GetInt(h, column);
                if (index > 0) {
                    EXPECT_LE(index, file.GetRowCount(group)) << hangers.GetText(h, 0) << " integer " << column;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Rule sheets through their own classes

// Every formula of a group evaluates in the sheet's evaluator, with no name
// the sheet does not know. With a names group the formulas are a chain of
// derived variables, as the sheets evaluate them: each result is stored
// under the name of its row before the next row is evaluated.
void expectGroupEvaluates(QEL_Kaava& evaluator, const CSVTiedosto& sheet, const std::string& file, int group,
                          int rows = -1, int namesGroup = 0)
{
    if (rows < 0)
        rows = sheet.GetRowCount(group);
    QEL_Kaava chain = evaluator;
    for (int r = 1; r <= rows; ++r) {
        const std::string formula = SheetRowText(sheet, group, r);
        QEL_Kaava copy = chain;
        const auto unknown = unknownNames(copy, formula);
        EXPECT_TRUE(unknown.empty()) << file << " group " << group << " row " << r << ": unknown name "
                                     << (unknown.empty() ? std::string() : unknown.front()) << " in " << formula;
        int code = 0;
        const double value = copy.Calculate(formula, &code);
        EXPECT_EQ(code, QEL_Kaava::Value) << file << " group " << group << " row " << r << ": " << formula;
        EXPECT_TRUE(std::isfinite(value)) << file << " group " << group << " row " << r;
        if (namesGroup > 0)
            chain.SetVariable(Trim(SheetRowText(sheet, namesGroup, r)), num::fixed(value, 6));
    }
}

struct SheetPair { int names; int partner; };

TEST(ShippedLoaders, VibrationAndFunctionSheetsLoadAndEvaluate)
{
    for (const char* file : {"vibration001.dat", "functions001.dat"}) {
        VarahtelyLaskenta sheet;
        sheet.stripFlag = 1;
        ASSERT_EQ(sheet.LoadFromFile(dataFile(file)), 0) << file;
        // Partner groups at least as long as their names: otherwise a name
        // reads the lines of the next group.
        const SheetPair pairs[] = {{1, 31}, {2, 13}, {201, 211}, {300, 301}, {300, 302}, {300, 303},
                                   {300, 304}, {300, 305}, {221, 222}, {531, 532}};
        for (const auto& pair : pairs)
            EXPECT_GE(sheet.GetRowCount(pair.partner), sheet.GetRowCount(pair.names))
                << file << " " << pair.names << "/" << pair.partner;
        sheet.LoadSheetVariables();
        EXPECT_EQ(sheet.ParameterCount(), sheet.GetRowCount(1)) << file;
        EXPECT_EQ(sheet.StructureVariableCount(), sheet.GetRowCount(2)) << file;
        // Values of parameters and structure variables are numbers.
        for (int g : {31, 13})
            for (int r = 1; r <= sheet.GetRowCount(g); ++r) {
                double v = 0.0;
                EXPECT_TRUE(num::parseDouble(Trim(SheetRowText(sheet, g, r)), v))
                    << file << " group " << g << " row " << r << ": " << SheetRowText(sheet, g, r);
            }
        // The variables the vibration check sets before the derived ones.
        for (const char* name : {"DeadLoad", "PartLoad", "LiveLoad", "LivePsii", "s"})
            sheet.Evaluator().SetVariable(name, "0.5");
        expectGroupEvaluates(sheet.Evaluator(), sheet, file, 211, sheet.GetRowCount(201), 201);
        sheet.SetDerivedVariables();
        if (sheet.HasGroup(200)) {
            int code = 0;
            sheet.EvaluateSelector(0, &code);
            EXPECT_EQ(code, QEL_Kaava::Value) << file << " master selector";
        }
        for (int g : {301, 302, 303, 304, 222, 232, 233, 234, 242, 243, 244, 252, 253, 254, 262, 263, 264})
            expectGroupEvaluates(sheet.Evaluator(), sheet, file, g);
        // Automation targets of group 3 are "?" or a sheet variable.
        for (int r = 1; r <= sheet.GetRowCount(3); ++r) {
            const std::string name = Trim(SheetRowText(sheet, 3, r));
            EXPECT_TRUE(name == "?" || sheet.Evaluator().FindVariableText(name))
                << file << " group 3 row " << r << ": " << name;
        }
    }
}

// The shipped functions sheet is evaluated (more than 10 lines, master
// selector 1) and gives no additional factor: EN 1995-1-1 has none beyond
// kdef. Its group 501 holds the two texts of the result file.
TEST(ShippedLoaders, FunctionsSheetIsEvaluatedAndGivesNoFactor)
{
    VarahtelyLaskenta sheet;
    sheet.stripFlag = 1;
    ASSERT_EQ(sheet.LoadFromFile(dataFile("functions001.dat")), 0);
    sheet.LoadSheetVariables();
    EXPECT_GT(sheet.LineCount(), FunctionsSheetMinimumLines);
    EXPECT_EQ(sheet.GetRowCount(501), 2);
    for (int mode : {1, 2}) {
        double f1 = -1.0, f2 = -1.0;
        EvaluateFunctionsSheet(sheet, mode, 1, 2, 0.0, f1, f2);
        EXPECT_EQ(f1, 0.0);
        EXPECT_EQ(f2, 0.0);
        int code = 0;
        EXPECT_EQ(sheet.EvaluateSelector(0, &code), 1);
        EXPECT_EQ(code, QEL_Kaava::Value);
        EXPECT_EQ(sheet.EvaluateSheetLine(301, 1, &code), 0.0);
        EXPECT_EQ(code, QEL_Kaava::Value);
    }
}

TEST(ShippedLoaders, HoleSheetLoadsAndEvaluates)
{
    ReikaLaskenta sheet;
    sheet.stripFlag = 1;
    ASSERT_EQ(sheet.LoadFromFile(dataFile("holes001.dat")), 0);
    for (const auto& pair : {SheetPair{101, 111}, SheetPair{501, 511}, SheetPair{121, 131}, SheetPair{201, 211},
                             SheetPair{521, 531}, SheetPair{601, 611}})
        EXPECT_GE(sheet.GetRowCount(pair.partner), sheet.GetRowCount(pair.names)) << pair.names << "/" << pair.partner;
    sheet.LoadHoleSheet();
    // The project and hole variables the placement rules and shear factors set.
    const char* const holeNames[] = {
        "WizardNr", "profType", "profB", "profH", "Vkzelvorant", "mat21", "matgroup", "angle", "Ltot", "SC",
        "holes", "holeType1", "hole1W", "hole1H", "hole1D", "hole1X", "hole1DY", "holeType2", "hole2W", "hole2H",
        "hole2D", "hole2X", "hole2DY", "supportX", "supportL", "supportHanger", "loadON", "loadX", "endX", "cutX",
        "cutType", "cutH", "cutW", "cantilever", "iclipX", "iclipW", "SpanX1", "SpanX2", "xlok", "VdkN", "MdkNm",
        "ft90d", "VyMax"};
    const char* const cutNames[] = {
        "WizardNr", "profType", "profB", "profH", "mat21", "matgroup", "angle", "Ltot", "SC", "cuttings",
        "Cut1Type", "cut1X", "cut1x3", "cut1x1", "cut1x2", "cut1H", "cut1W", "cut1alfa", "Cut2Type", "cut2X",
        "cut2x3", "cut2x1", "cut2x2", "cut2H", "cut2W", "cut2alfa", "Cut3Type", "cut3X", "cut3x3", "cut3x1",
        "cut3x2", "cut3H", "cut3W", "cut3alfa", "cut1xi", "cut1i", "supportX", "supportL", "supportHanger", "endX", "holeX",
        "holeType", "holeW", "holeH", "holeD", "SpanX1", "SpanX2", "iclipX", "iclipW", "xlok", "VdkN", "MdkNm",
        "profHuncutted", "ifactorTOP", "ifactorBOTTOM", "CuttingTOP", "CuttingBOTTOM"};
    for (const char* name : holeNames)
        sheet.First().SetVariable(name, "100");
    for (const char* name : cutNames)
        sheet.Second().SetVariable(name, "100");
    for (int set : {121, 122, 521}) {
        expectGroupEvaluates(sheet.EvaluatorFor(set), sheet, "holes001.dat", set + 10, sheet.RuleCount(set));
        sheet.RunRuleSet(set);
    }
    for (int set : {201, 601})
        expectGroupEvaluates(sheet.EvaluatorFor(set), sheet, "holes001.dat", set + 10, sheet.RuleCount(set));
    // The constants of the shear factors: kn of EN 1995-1-1 6.5.2, eq. 6.62.
    EXPECT_DOUBLE_EQ(sheet.First().GetVariableValue("kn_sawn", 0.0), 5.0);
    EXPECT_DOUBLE_EQ(sheet.First().GetVariableValue("kn_glulam", 0.0), 6.5);
    EXPECT_DOUBLE_EQ(sheet.First().GetVariableValue("kn_lvl", 0.0), 4.5);
}

TEST(ShippedLoaders, HoleSheetAnswersASampleHoleAndNotch)
{
    ReikaLaskenta sheet;
    sheet.stripFlag = 1;
    ASSERT_EQ(sheet.LoadFromFile(dataFile("holes001.dat")), 0);
    sheet.LoadHoleSheet();
    // A round 60 mm hole in a 45 x 300 section, 200 mm from a support at 0
    // without width, alone on the member: only the support distance fails
    // (lv = 200 - 30 = 170 < h = 300).
    const std::map<std::string, double> hole = {
        {"profB", 45}, {"profH", 300}, {"holeType1", 1}, {"hole1W", 60}, {"hole1H", 60}, {"hole1D", 60},
        {"hole1X", 200}, {"hole1DY", 0}, {"holeType2", 2}, {"hole2W", 0}, {"hole2X", -9999}, {"supportX", 0},
        {"supportL", 0}, {"endX", 0}, {"VdkN", 10}, {"MdkNm", 0}, {"ft90d", 0.25}};
    for (const auto& [name, value] : hole)
        sheet.First().SetVariable(name, num::fixed(value, 3));
    sheet.RunRuleSet(121);
    std::vector<int> broken;
    for (int r = 1; r <= sheet.RuleCount(201); ++r) {
        std::string message;
        if (sheet.EvaluateHoleCondition(201, r, &message) != 0)
            broken.push_back(r);
    }
    EXPECT_EQ(broken, std::vector<int>{2});
    EXPECT_DOUBLE_EQ(sheet.RuleResult(301, 1), 1.0);
    EXPECT_DOUBLE_EQ(sheet.RuleResult(320, 1), 1.0);
    // Ft,90 = 10000 x 42 / 1200 x (3 - 42^2/300^2) = 1043.1 N; R = 0.5 x 171 x 45 x 0.25 = 961.9 N.
    EXPECT_NEAR(sheet.RuleResult(321, 1), 1043.14, 0.01);
    EXPECT_NEAR(sheet.RuleResult(322, 1), 961.875, 1e-6);

    // A notch at the support of a C24 45 x 220 beam: hef = 160, inner corner at
    // x = 50, vertical edge (i = 0): kv = 0.550 (bottom edge), 1.0 (top edge).
    // The edge slope at the check point (ifactorBOTTOM, 9999 inside a level cut)
    // and the notch's centre (cut1x3 of a rectangular notch) do not count.
    const std::map<std::string, double> notch = {
        {"profH", 220}, {"matgroup", 1}, {"profHuncutted", 160}, {"ifactorBOTTOM", 9999}, {"CuttingBOTTOM", 60},
        {"CuttingTOP", 0}, {"cut1x3", 25}, {"cut1xi", 50}, {"cut1i", 0}, {"supportX", 0}};
    for (const auto& [name, value] : notch)
        sheet.Second().SetVariable(name, num::fixed(value, 3));
    sheet.RunRuleSet(521);
    EXPECT_NEAR(sheet.RuleResult(701, 1), 0.550, 5e-4);
    sheet.Second().SetVariable("CuttingBOTTOM", "0");
    sheet.Second().SetVariable("CuttingTOP", "60");
    sheet.RunRuleSet(521);
    EXPECT_DOUBLE_EQ(sheet.RuleResult(701, 1), 1.0);
    // Notch types offered: 1 to 6 and 11 to 16.
    ASSERT_EQ(sheet.GetRowCount(500), 20);
    for (int type = 1; type <= 20; ++type)
        EXPECT_EQ(sheet.GetRow(500, type), (type <= 6 || (type >= 11 && type <= 16)) ? "1" : "0") << type;
    // Check 23 is named.
    ASSERT_GE(sheet.GetRowCount(330), 4);
    EXPECT_FALSE(sheet.GetRow(330, 3).empty());
}

TEST(ShippedLoaders, BearingSheetLoadsAndEvaluates)
{
    KaavojenLaskenta sheet;
    sheet.stripFlag = 1;
    ASSERT_EQ(sheet.LoadFromFile(dataFile("bearing001.dat")), 0);
    EXPECT_GE(sheet.GetRowCount(31), sheet.GetRowCount(21));
    sheet.LoadBearingVariables(11, 21, 31);
    expectGroupEvaluates(sheet.Evaluator(), sheet, "bearing001.dat", 31, sheet.GetRowCount(21), 21);
    sheet.SetBearingDerived(21, 31);
    EXPECT_DOUBLE_EQ(sheet.Evaluator().GetVariableValue("kc90", 0.0), 1.0);
}


} // namespace

// Every default model template of the model file (group 4, row = structure-
// type code) lies in the data folder and opens as a model of its code.
TEST(ShippedLoaders, EveryDefaultTemplateOpensAsItsStructureType)
{
    QELPUU_data p(copiedProgramFolder() + "/veltrano", 0);
    const int rows = p.modelFile.GetRowCount(4);
    ASSERT_EQ(rows, 6);
    for (int code = 1; code <= rows; ++code) {
        std::string path = p.modelFile.GetRow(4, code);
        ASSERT_EQ(p.DataFilePath(path, 1, 1), 1) << "template of code " << code << " is missing: " << path;
        std::string message;
        EXPECT_GE(p.LoadInputFile(path, &message), 0) << path << ": " << message;
        EXPECT_EQ(p.StructureTypeCode(), code) << path;
        EXPECT_GT(p.geometry.spanLength, 0.0) << path;
    }
}
