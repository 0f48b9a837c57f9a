#include "DataFolderCheck.h"

#include "ConnectorVektori.h"
#include "DataReads.h"
#include "FEM_messages.h"
#include "ProjektiVektori.h"
#include "Qelkryptaus.h"
#include "Qeltulkki.h"
#include "QELPUU_data.h"
#include "Qelkaava.h"
#include "RowCheck.h"
#include "SectionLibraries.h"
#include "SheetInputs.h"
#include "TextParsing.h"
#include "VarahtelyLaskenta.h"
#include "heldfiles.h"
#include "numbers.h"
#include "textcase.h"
#include "textfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Rows of the language files that the program reads, with the placeholder
// rows between them (rows are positional). list 1 is lang001.dat (the
// window's texts), list 2 lang101.dat (the printout's texts).
struct TextRows {
    int list;
    int group;
    int last;
};
const TextRows RequiredTexts[] = {
    {1, 11, 1}, {1, 12, 1}, {1, 13, 7}, {1, 21, 1}, {1, 101, 10}, {1, 102, 10}, {1, 103, 4}, {1, 104, 3},
    {1, 111, 2}, {1, 141, 1}, {1, 181, 1}, {1, 183, 1}, {1, 201, 2}, {1, 202, 7}, {1, 203, 1}, {1, 204, 8},
    {1, 205, 7}, {1, 206, 9}, {1, 211, 14}, {1, 212, 3}, {1, 221, 1}, {1, 301, 2}, {1, 302, 6}, {1, 311, 3},
    {1, 321, 9}, {1, 331, 17}, {1, 332, 13}, {1, 333, 3}, {1, 334, 2}, {1, 335, 1}, {1, 336, 2}, {1, 337, 5},
    {1, 338, 5}, {1, 341, 4}, {1, 350, 3}, {1, 351, 5}, {1, 352, 2}, {1, 353, 8}, {1, 354, 7}, {1, 357, 8},
    {1, 358, 7}, {1, 359, 8}, {1, 360, 7}, {1, 361, 9}, {1, 362, 8}, {1, 363, 18}, {1, 381, 6}, {1, 382, 4}, {1, 400, 5}, {1, 401, 8},
    {1, 402, 8}, {1, 403, 1}, {1, 404, 1}, {1, 405, 3}, {1, 406, 1}, {1, 407, 5}, {1, 408, 13}, {1, 411, 1},
    {1, 412, 1}, {1, 432, 4}, {1, 441, 2}, {1, 523, 6}, {1, 638, 6}, {1, 639, 6}, {1, 811, 6}, {1, 821, 3},
    {1, 991, 2}, {1, 1041, 1}, {1, 1061, 1}, {1, 1071, 1}, {1, 1081, 1}, {1, 1082, 1}, {1, 1201, 9},
    {1, 1261, 2}, {1, fem::MessageTextGroup, fem::MessageTextRows},
    {2, 101, 2}, {2, 150, 9}, {2, 151, 9}, {2, 181, 1}, {2, 183, 1}, {2, 191, 5}, {2, 221, 1}, {2, 231, 9},
    {2, 361, 2},
};

// Groups of the material table that every material question reads.
struct NeededGroup {
    int group;
    const char* holds;
};
const NeededGroup MaterialGroups[] = {
    {1, "the load-duration classes"},
    {11, "the service classes"},
    {21, "the material names"},
    {24, "the section library of each material"},
};
// Groups with one formula per material, evaluated for every structure type
// and service class.
const int MaterialFormulaGroups[] = {15, 16};

const NeededGroup ModelGroups[] = {
    {5, "the numbered settings"},
    {11, "the load types"},
    {31, "the structure types offered"},
};

// Rows of the language file's group 13 and the library each names.
const char* const LibraryKinds[] = {"the section library",          "the I-joist library",
                                    "the ribbed-slab library",      "the boxed-slab library",
                                    "the glued I-section library",  "the glued box-section library",
                                    "the semi-boxed-slab library"};

// The terms of use that the subfolder list names in its row for a data
// subfolder: false when the list has no such row; else found receives the
// path (also when the case of the name differs; "" when the file is not
// there) and named the name as the list writes it, with '/' separators.
bool FindTermsOfUse(const CSVTiedosto& list, int row, const std::string& program, std::string& named,
                    std::string& found)
{
    if (row < 1 || row > list.GetRowCount(31))
        return false;
    named = Trim(list.GetRow(31, row));
    std::replace(named.begin(), named.end(), '\\', '/');
    found = textfile::findInFolder(textfile::join(program, textfile::folderOf(named)), textfile::fileNameOf(named));
    return true;
}

class Checker {
public:
    explicit Checker(const QELPUU_data& project) : p_(project), program_(project.ProgramFolder()) {}

    std::vector<DataFolderProblem> Run()
    {
        if (!SubfolderFile())
            return problems_;
        data_ = p_.DataFolder();
        LanguageFile(1, "lang001.dat");
        LanguageFile(2, "lang101.dat");
        MaterialFile();
        ModelFile();
        DefaultFiles();
        Sheets();
        LoadModels();
        Libraries();
        HangerLibraries();
        return problems_;
    }

private:
    void Add(const std::string& path, const std::string& problem)
    {
        std::string shown = path;
        const std::string prefix = program_ + "/";
        if (!program_.empty() && shown.compare(0, prefix.size(), prefix) == 0)
            shown.erase(0, prefix.size());
        problems_.push_back({shown, problem});
    }

    // The file in the folder, found also when the case of its name differs;
    // "" when it is not there.
    static std::string Find(const std::string& folder, const std::string& name)
    {
        return textfile::findInFolder(folder, name);
    }

    // A file that is there and was not read, in the words of every reader:
    // "cannot be read: it is a folder, not a file, so nothing was read from
    // it." kind names what the file was to be ("data file", "library").
    static std::string NotRead(const textfile::ReadFailure& failure, const std::string& kind)
    {
        return "cannot be read: " + textfile::readFailureText(failure, kind);
    }

    // A file looked for that is not there as a file: "is missing" and what
    // it is for (about, a clause: "it holds the materials"; joined after
    // join), or where something else lies at its name (a folder, a named
    // pipe, a link to a device, a file that cannot be opened) what that is
    // and why nothing is read from it.
    void Unfound(const std::string& path, const std::string& about, const char* join = "; ")
    {
        const textfile::ReadFailure there = textfile::readProblemAt(path);
        if (there.missing()) {
            Add(path, "is missing" + (join + about) + ".");
            return;
        }
        Add(path, NotRead(there, "data file") + " " + textcase::sentenceStart(about) + ".");
    }

    // Whether the file can be read and holds text; adds the problem when not.
    // lines receives its lines.
    bool Readable(const std::string& path, std::vector<std::string>* lines = nullptr)
    {
        // The lines are shared with the held content of the file: the
        // program's own loaders read the same files.
        std::shared_ptr<const std::vector<std::string>> read;
        const bool readable = ::access(path.c_str(), R_OK) == 0;
        if (readable)
            read = textfile::heldLines(path);
        if (!read) {
            Add(path, NotRead(readable ? textfile::lastReadFailure() : textfile::readProblemAt(path), "data file"));
            return false;
        }
        // Blank as the readers take it: an enciphered file of no lines is
        // its cipher header alone.
        bool blank = true;
        const auto plain = PlainLines(read);
        for (const auto& line : *plain)
            if (!TrimView(line).empty()) {
                blank = false;
                break;
            }
        if (blank) {
            Add(path, "is empty.");
            return false;
        }
        if (lines)
            *lines = *read;
        return true;
    }

    // A data-folder file: found and readable, or one problem. Returns the
    // path, "" after a problem.
    std::string DataFile(const std::string& name, const char* what)
    {
        const std::string path = Find(data_, name);
        if (path.empty()) {
            Unfound(textfile::join(data_, name), std::string("it holds ") + what);
            return {};
        }
        return Readable(path) ? path : std::string();
    }

    bool SubfolderFile()
    {
        const std::string missing = textfile::join(program_, QELPUU_data::SubfolderFileName);
        const std::string path = Find(program_, QELPUU_data::SubfolderFileName);
        if (path.empty()) {
            Unfound(missing,
                    "It names the data subfolder (texts, materials, libraries) and the terms of use that must be "
                    "accepted before the program is used",
                    ". ");
            return false;
        }
        std::vector<std::string> lines;
        if (!Readable(path, &lines))
            return false;
        CSVTiedosto list;
        list.ReadAsDataFile();
        list.LoadFromStrings(lines);
        const int folders = list.GetRowCount(11);
        if (list.GetRowCount(1) != 1 || folders == 0) {
            Add(path, "is not a subfolder list: it needs the number of the folder to use in group 1 and the "
                      "data subfolders in group 11.");
            return false;
        }
        if (p_.subfolderName.empty()) {
            // The folder the list chooses, as the project object reads it.
            int row = static_cast<int>(num::parseLeadingDouble(list.GetRow(1, 1)));
            if (row < 1 || row > folders)
                row = 1;
            const std::string folder = Trim(list.GetRow(11, row));
            std::error_code error;
            const std::string language = textfile::join(textfile::join(program_, folder), "lang001.dat");
            const std::size_t before = problems_.size();
            const std::string named =
                "group 11 row " + std::to_string(row) + " names the data subfolder \"" + folder + "\", which ";
            if (!folder.empty() && !QELPUU_data::IsDataSubfolderName(folder))
                Add(path, named + "is not the name of a folder in the program folder: the data subfolder is named "
                                  "alone, without \"/\", \"\\\" or \"..\".");
            else if (!folder.empty() && fs::exists(language, error))
                Readable(language);  // there, but not a file that can be read
            else if (!folder.empty() && fs::is_directory(textfile::join(program_, folder), error))
                Unfound(language, "it holds the texts of the program's windows");
            else
                Add(path, named + "is not a folder of the program.");
            // The program found no data folder in the list: never a pass.
            if (problems_.size() == before)
                Add(path, named + "the program cannot use.");
            return false;
        }
        // The terms of use of the chosen folder, when the list names them.
        std::string agreement, found;
        if (FindTermsOfUse(list, p_.subfolderIndex, program_, agreement, found)) {
            if (found.empty())
                Unfound(textfile::join(program_, agreement),
                        "it holds the terms of use that subfolder.dat names for the data subfolder " +
                            p_.subfolderName);
            else if (!Readable(found))
                return false;
        }
        return true;
    }

    void LanguageFile(int list, const char* name)
    {
        const std::string path =
            DataFile(name, list == 1 ? "the texts of the program's windows" : "the texts of the printout");
        if (path.empty())
            return;
        const KieliSanasto& words = p_.vocabulary;
        int missing = 0, asked = 0;
        int firstGroup = 0, firstRow = 0;
        for (const auto& want : RequiredTexts) {
            if (want.list != list)
                continue;
            for (int row = 1; row <= want.last; ++row) {
                ++asked;
                if (words.GetTextFrom(list, want.group, row) == KieliSanasto::NoText) {
                    if (missing++ == 0) {
                        firstGroup = want.group;
                        firstRow = row;
                    }
                }
            }
        }
        if (missing == asked)
            Add(path, "holds none of the texts the program needs; it is not a language file of this program.");
        else if (missing > 0)
            Add(path, "lacks " + std::to_string(missing) + " of the texts the program needs, the first in group " +
                          std::to_string(firstGroup) + " row " + std::to_string(firstRow) + ".");
        // The design rules (group 1071) and the choice of the information
        // file (1082) are formulas the design evaluates over the names it
        // sets for them.
        QEL_Kaava evaluator;
        evaluator.SetKnownNames(sheetinputs::DesignRuleNames());
        for (int group : {1071, 1082})
            for (int row = 1; list == 1 && row <= words.GetRowCount(group); ++row) {
                const std::string problem = FormulaProblem(evaluator, words.GetText(group, row));
                if (!problem.empty()) {
                    Add(path, GroupRow(group, row) + " is " + problem + ".");
                    return;
                }
            }
    }

    // One formula: true when it reduces to one finite value.
    static bool Evaluates(const std::string& formula, const std::map<std::string, double>& values)
    {
        QEL_Kaava evaluator;
        for (const auto& [name, value] : values)
            evaluator.SetVariable(name, VariableText(value));
        int code = 0;
        const double v = evaluator.Calculate(formula, &code);
        return code == QEL_Kaava::Value && std::isfinite(v);
    }

    // A variable's value as the formulas get it: the small whole numbers
    // the check uses are formatted once.
    static const std::string& VariableText(double value)
    {
        static const std::vector<std::string> small = [] {
            std::vector<std::string> texts;
            for (int i = 0; i <= 16; ++i)
                texts.push_back(num::general(i, 12));
            return texts;
        }();
        if (value >= 0.0 && value < static_cast<double>(small.size()) && value == std::floor(value))
            return small[static_cast<std::size_t>(value)];
        thread_local std::string other;
        other = num::general(value, 12);
        return other;
    }

    void MaterialFile()
    {
        const std::string path = DataFile("Material001.dat", "the materials and their strength values");
        if (path.empty())
            return;
        const CSVTiedosto& table = p_.materials.Table();
        for (const auto& g : MaterialGroups)
            if (table.GetRowCount(g.group) == 0) {
                Add(path, "lacks group " + std::to_string(g.group) + ", " + g.holds + ".");
                return;
            }
        const int materials = table.GetRowCount(21);
        if (table.GetRowCount(24) < materials) {
            Add(path, "group 24 has " + std::to_string(table.GetRowCount(24)) + " rows for " +
                          std::to_string(materials) + " materials; each material needs its section library.");
            return;
        }
        const int serviceClasses = table.GetRowCount(11);
        for (int group : MaterialFormulaGroups) {
            if (table.GetRowCount(group) < materials) {
                Add(path, "group " + std::to_string(group) + " has " + std::to_string(table.GetRowCount(group)) +
                              " formulas for " + std::to_string(materials) + " materials.");
                return;
            }
            // Most materials share their formula text: a text that evaluated
            // for every structure type and service class is not tried again.
            std::unordered_set<std::string> sound;
            for (int m = 1; m <= materials; ++m) {
                const std::string& formula = table.GetRow(group, m);
                if (sound.count(formula) != 0)
                    continue;
                for (int type = 1; type <= 6; ++type)
                    for (int sc = 1; sc <= serviceClasses; ++sc)
                        if (!Evaluates(formula, {{"WizardNr", type}, {"SC", sc}})) {
                            Add(path, "group " + std::to_string(group) + " row " + std::to_string(m) + " (" +
                                          Trim(table.GetRow(21, m)) + ") holds a formula that does not evaluate: " +
                                          Quoted(table.GetRow(group, m)) + ".");
                            return;
                        }
                sound.insert(formula);
            }
        }
        // Size factors (one line per material class) and partial factors,
        // and the member checks' factors of a material class: kcr (80), km
        // (82) and the radii of gyration (85, 86).
        for (int group : {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 80, 82, 85, 86})
            for (int line = 1; line <= table.GetRowCount(group); ++line)
                if (!Evaluates(table.GetRow(group, line), {{"B", 45}, {"H", 200}, {"L", 3000}, {"ply", 1},
                                                           {"SC", 1}, {"LDC", 3}, {"mat", line}})) {
                    Add(path, "group " + std::to_string(group) + " row " + std::to_string(line) +
                                  " holds a formula that does not evaluate: " + Quoted(table.GetRow(group, line)) +
                                  ".");
                    return;
                }
        for (int group = 101; group <= 110; ++group)
            for (int row = 1; row <= table.GetRowCount(group); ++row)
                if (!Evaluates(table.GetRow(group, row), {})) {
                    Add(path, "group " + std::to_string(group) + " row " + std::to_string(row) +
                                  " holds a formula that does not evaluate: " + Quoted(table.GetRow(group, row)) +
                                  ".");
                    return;
                }
        if (!PartMaterials(path, table))
            return;
        // Strength, stiffness, density and factor values are never negative.
        GroupNumbers(path, table, false);
    }

    // The part materials of the slab and glued families: row n of an index
    // group names the group of part material n's values (below 1000), which
    // the file must hold as "id=value" rows, as the design reads them.
    bool PartMaterials(const std::string& path, const CSVTiedosto& table)
    {
        for (int index : MateriaaliTiedot::PartMaterialIndexGroups)
            for (int r = 1; r <= table.GetRowCount(index); ++r) {
                const std::string at = GroupRow(index, r);
                double v = 0.0;
                if (!Literal(table.GetRow(index, r), v) || v != std::floor(v) || v < 1.0) {
                    Add(path, at + " holds " + Quoted(table.GetRow(index, r)) +
                                  ", which is not the number of the group of a part material's values.");
                    return false;
                }
                const int values = v < 1000.0 ? static_cast<int>(v) : 0;
                if (values == 0)
                    continue;
                if (table.GetRowCount(values) == 0) {
                    Add(path, at + " names group " + std::to_string(values) +
                                  " for the values of a part material, which the file lacks (or it is empty).");
                    return false;
                }
                for (int k = 1; k <= table.GetRowCount(values); ++k) {
                    const std::size_t eq = table.GetRow(values, k).find('=');
                    const std::string id = Trim(table.GetRow(values, k).substr(0, eq));
                    double number = 0.0;
                    if (eq == std::string::npos || !Literal(id, number) || number != std::floor(number) ||
                        number < 1.0 || number > 299.0) {
                        Add(path, GroupRow(values, k) + " is not a value of a part material (id=value, the id 1 to "
                                                        "299): " + Quoted(table.GetRow(values, k)) + ".");
                        return false;
                    }
                }
            }
        return true;
    }

    void ModelFile()
    {
        const std::string name = "model00" + std::to_string(p_.modelFileNumber) + ".dat";
        const std::string path = DataFile(name, "the structure types, load types and settings");
        if (path.empty())
            return;
        const WizardVektori& model = p_.modelFile;
        for (const auto& g : ModelGroups)
            if (model.GetRowCount(g.group) == 0) {
                Add(path, "lacks group " + std::to_string(g.group) + ", " + g.holds + ".");
                return;
            }
        const auto types = model.StructureTypeList();
        if (types[0] < 1) {
            Add(path, "offers no structure type: row 1 of group 31 must be their number, at least 1.");
            return;
        }
        for (int i = 1; i <= types[0] && i < static_cast<int>(types.size()); ++i)
            if (types[static_cast<std::size_t>(i)] < 1 || types[static_cast<std::size_t>(i)] > 6) {
                Add(path, "group 31 row " + std::to_string(i + 1) + " names structure type " +
                              std::to_string(types[static_cast<std::size_t>(i)]) + "; the types are 1 to 6.");
                return;
            }
        if (!LoadTypes(path, model))
            return;
        if (!GroupNumbers(path, model, true))
            return;
        // The shear-free zones at the supports (group 8, a formula per
        // section family) over the names the frame model sets for them.
        QEL_Kaava zones;
        zones.SetKnownNames(sheetinputs::Names(sheetinputs::SupportZone));
        for (int r = 1; r <= model.GetRowCount(8); ++r) {
            const std::string problem = FormulaProblem(zones, model.GetRow(8, r));
            if (!problem.empty()) {
                Add(path, GroupRow(8, r) + " is " + problem + ".");
                return;
            }
        }
        // Allowed deflections (groups t*100+4: id; L/x; mm) and the lengths
        // offered for spans, overhangs and supports (t*100+6, t*100+7) are
        // never negative.
        for (int t = 1; t <= 9; ++t)
            for (int g : {t * 100 + 4, t * 100 + 6, t * 100 + 7})
                for (int r = 1; r <= model.GetRowCount(g); ++r) {
                    const std::string& row = model.GetRow(g, r);
                    const std::string_view lower = TrimView(row);
                    if (lower == "cold" || lower == "fire" || lower == "COLD" || lower == "FIRE")
                        continue;
                    if (!RowNumbers(path, [g, r] { return GroupRow(g, r); }, row, false))
                        return;
                }
    }

    // Group 11 of the model file: "name; duration class; three spare
    // integers; 0; psi0; psi1; psi2; movable share ULS %; movable share SLS %".
    bool LoadTypes(const std::string& path, const CSVTiedosto& model, int group = 11)
    {
        for (int r = 1; r <= model.GetRowCount(group); ++r) {
            const auto fields = Fields(model.GetRow(group, r));
            const std::string at = "group " + std::to_string(group) + " row " + std::to_string(r) + " (load type " + Quoted(fields[0]) + ")";
            double v = 0.0;
            if (fields.size() < 11) {
                Add(path, at + " has " + std::to_string(fields.size()) +
                              " fields; a load type needs its name, duration class, four integers, three "
                              "combination factors and two movable shares.");
                return false;
            }
            if (!Literal(fields[1], v) || v != std::floor(v) || v < 0 || v > 4) {
                Add(path, at + " has the duration class " + Quoted(fields[1]) + "; the classes are 0 to 4.");
                return false;
            }
            for (int i = 6; i <= 8; ++i)
                if (!Literal(fields[i], v) || !(v >= 0.0 && v <= 1.0)) {
                    Add(path, at + " has the combination factor psi" + std::to_string(i - 6) + " " +
                                  Quoted(fields[i]) + "; a combination factor is a number from 0 to 1.");
                    return false;
                }
            for (int i = 9; i <= 10; ++i)
                if (!Literal(fields[i], v) || !(v >= 0.0 && v <= 100.0)) {
                    Add(path, at + " has the movable share " + Quoted(fields[i]) + "; a share is 0 to 100 %.");
                    return false;
                }
        }
        return true;
    }

    static std::vector<std::string> Rows(const CSVTiedosto& file, int group)
    {
        std::vector<std::string> rows;
        for (int r = 1; r <= file.GetRowCount(group); ++r)
            rows.push_back(file.GetRow(group, r));
        return rows;
    }

    static std::vector<std::string> Fields(const std::string& row)
    {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = row.find(';', start);
            fields.push_back(Trim(row.substr(start, end == std::string::npos ? std::string::npos : end - start)));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return fields;
    }

    // Whether the text is one number as written in the data files ("nan" and
    // "inf" included, so that they can be refused); v receives it.
    static bool Literal(std::string_view text, double& v)
    {
        return ReadNumberLiteral(text, v);
    }

    static constexpr double LargestValue = MaxDataValue;

    // Every field of the rows that is a number must be finite and of
    // sensible size, and not negative unless the file has signed values.
    // Adds the first bad field; false then. at() names the row (asked only
    // for a problem: most rows have none).
    template <class At>
    bool RowNumbers(const std::string& path, const At& at, const std::string& row, bool signedValues,
                    std::size_t firstField = 0)
    {
        const std::string_view text = row;
        std::size_t start = 0;
        for (std::size_t i = 0;; ++i) {
            const std::size_t end = text.find(';', start);
            if (i >= firstField) {
                const std::string_view field =
                    TrimView(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
                double v = 0.0;
                if (Literal(field, v)) {
                    const char* problem = nullptr;
                    if (!std::isfinite(v))
                        problem = "which is not a number";
                    else if (std::fabs(v) > LargestValue)
                        problem = "which is far beyond any value the program uses";
                    else if (v < 0.0 && !signedValues)
                        problem = "which is negative; no value of this file is below 0";
                    if (problem) {
                        Add(path, at() + " holds the value " + Quoted(std::string(field)) + ", " + problem + ".");
                        return false;
                    }
                }
            }
            if (end == std::string_view::npos)
                return true;
            start = end + 1;
        }
    }

    static std::string GroupRow(int group, int row)
    {
        return "group " + std::to_string(group) + " row " + std::to_string(row);
    }

    bool GroupNumbers(const std::string& path, const CSVTiedosto& table, bool signedValues)
    {
        int group = 0;
        int row = 0;
        for (const auto& line : table.Lines()) {
            if (CSVTiedosto::ParseHeader(line, group)) {
                row = 0;
                continue;
            }
            if (TrimView(line).substr(0, 2) == "//")
                continue;
            ++row;
            if (group > 0 && !RowNumbers(path, [group, row] { return GroupRow(group, row); }, line, signedValues))
                return false;
        }
        return true;
    }

    // The default files of the structure types (model file groups t*100+3):
    // their load combinations (group 401), by DefaultsFileProblem's rule.
    void DefaultFiles()
    {
        const WizardVektori& model = p_.modelFile;
        std::vector<std::string> done;
        for (int t = 1; t <= WizardVektori::DefaultFileCount; ++t) {
            const int group = t * 100 + 3;
            for (int r = 1; r <= model.GetRowCount(group); ++r) {
                const std::string name = DefaultsFileName(model.GetRow(group, r));
                if (name.empty() || std::find(done.begin(), done.end(), name) != done.end())
                    continue;
                done.push_back(name);
                const std::string path = Find(data_, name);
                if (path.empty()) {
                    Unfound(textfile::join(data_, name),
                            "it holds the load combinations of a structure type (the model file names it in group " +
                                std::to_string(group) + ")");
                    continue;
                }
                CSVTiedosto file;
                if (!ReadGroups(path, file))
                    continue;
                if (const std::string problem = DefaultsProblem(model, name, file); !problem.empty())
                    Add(path, problem);
            }
        }
    }

public:
    // A field or row as a problem shows it: its bytes that are no text
    // escaped, at most 60 characters.
    static std::string Quoted(const std::string& text)
    {
        const std::string t = EscapedBytes(Trim(text));
        return "\"" + (CutCharacters(t, 60) != t ? CutCharacters(t, 57) + "..." : t) + "\"";
    }

    // A defaults file's name as model file group t*100+3 gives it.
    static std::string DefaultsFileName(const std::string& row)
    {
        std::string name = Trim(row);
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    }

    // The combinations of a defaults file named name: every combination has
    // its factor rows; every load case of the structure type that names the
    // file first (group t*100+2 of the first t whose group t*100+3 names
    // it) takes part in an ultimate and in a serviceability combination,
    // and there is a fire combination: a file cut short or damaged would
    // otherwise design the member for only a part of its loads.
    static std::string DefaultsProblem(const WizardVektori& model, const std::string& name, const CSVTiedosto& file)
    {
        for (int t = 1; t <= WizardVektori::DefaultFileCount; ++t)
            for (int r = 1; r <= model.GetRowCount(t * 100 + 3); ++r)
                if (DefaultsFileName(model.GetRow(t * 100 + 3, r)) == name)
                    return CombinationsProblem(file, 401, Rows(model, t * 100 + 2), true);
        return CombinationsProblem(file, 401, {}, true);
    }

    // Why the load combinations of group g (header and factor rows) over
    // the load cases caseNames are not sound, as a sentence; "" when they
    // are.
    static std::string CombinationsProblem(const CSVTiedosto& file, int g, const std::vector<std::string>& caseNames,
                                           bool needFire)
    {
        const int loadCases = static_cast<int>(caseNames.size());
        const std::string groupName = "group " + std::to_string(g);
        const int rows = file.GetRowCount(g);
        if (rows == 0)
            return "lacks " + groupName + ", the load combinations.";
        std::vector<int> ultimate(static_cast<std::size_t>(std::max(loadCases, 0)), 0);
        std::vector<int> service = ultimate;
        int type = 0, factorRows = 0, fire = 0;
        std::string header;
        int headerRow = 0;
        auto unclosed = [&]() -> std::string {
            if (headerRow > 0 && factorRows == 0)
                return groupName + " row " + std::to_string(headerRow) + " starts the combination " + Quoted(header) +
                       ", which has no load factor rows.";
            return "";
        };
        for (int r = 1; r <= rows; ++r) {
            const std::string at = groupName + " row " + std::to_string(r);
            const auto fields = Fields(file.GetRow(g, r));
            double v[5] = {};
            bool numbers = fields.size() >= 6;
            for (int i = 0; numbers && i < 5; ++i)
                numbers = Literal(fields[static_cast<std::size_t>(i + 1)], v[i]) && std::isfinite(v[i]);
            if (!numbers)
                return at + " is not a combination row (name; index; design type; group or load case; "
                            "partial factor; combination factor): " +
                       Quoted(file.GetRow(g, r)) + ".";
            if (v[0] != std::floor(v[0]) || v[0] < 0.0 || v[0] > 9999.0)
                return at + " has the combination index " + Quoted(fields[1]) + "; an index is 0 or more.";
            if (v[1] != 0.0) {  // a header row
                if (std::string problem = unclosed(); !problem.empty())
                    return problem;
                // A switched-off combination has its type below 0: it is
                // kept, and counts for no load case.
                const int t = static_cast<int>(v[1]);
                const int kind = std::abs(t);
                if (v[1] != t || !(kind == 1 || kind == 2 || kind == 3 || kind == 11 || kind == 12 || kind == 13))
                    return at + " has the design type " + Quoted(fields[2]) +
                           "; the types are 1, 2, 3 and, in fire, 11, 12, 13 (below 0 when switched off).";
                type = t;
                fire += t > 10;
                header = fields[0];
                headerRow = r;
                factorRows = 0;
                continue;
            }
            if (headerRow == 0)
                return at + " is a load factor row before the first combination's header row.";
            ++factorRows;
            const int c = static_cast<int>(v[2]);
            if (v[2] != c || c < 0 || (loadCases > 0 && c >= loadCases))
                return at + " names the load case " + Quoted(fields[3]) + "; the structure type has the cases 0 to " +
                       std::to_string(loadCases - 1) + ".";
            if (!(v[3] >= 0.0 && v[3] <= 10.0))
                return at + " has the partial factor " + Quoted(fields[4]) + "; a partial factor is 0 to 10.";
            if (!(v[4] >= 0.0 && v[4] <= 3.0) || v[4] != std::floor(v[4]))
                return at + " has the combination-factor choice " + Quoted(fields[5]) +
                       "; it is 0 (none) or 1 to 3 (psi0, psi1, psi2).";
            if (c < loadCases && v[3] > 0.0) {
                if (type == DesignUltimateType)
                    ultimate[static_cast<std::size_t>(c)] = 1;
                else if (type == DesignServiceabilityType)
                    service[static_cast<std::size_t>(c)] = 1;
            }
        }
        if (std::string problem = unclosed(); !problem.empty())
            return problem;
        for (const auto* kind : {"ultimate", "serviceability"})
            for (int c = 0; c < loadCases; ++c) {
                const auto& in = std::string(kind) == "ultimate" ? ultimate : service;
                if (in[static_cast<std::size_t>(c)])
                    continue;
                std::string name;
                if (c < static_cast<int>(caseNames.size()))
                    name = " (" + Quoted(Fields(caseNames[static_cast<std::size_t>(c)])[0]) + ")";
                return groupName + ": load case " + std::to_string(c) + name + " is in no " + kind +
                       " combination; the file may have been cut short.";
            }
        if (fire == 0 && needFire)
            return "has no fire combination (design type 11); the file may have been cut short.";
        return "";
    }

private:
    static constexpr int DesignUltimateType = 1;
    static constexpr int DesignServiceabilityType = 2;

    // A group file of the data folder, read as the program reads it
    // (comments dropped); false after a problem.
    bool GroupFile(const std::string& name, const char* what, CSVTiedosto& file, std::string& path)
    {
        path = DataFile(name, what);
        return !path.empty() && ReadGroups(path, file);
    }

    // The group file at path, read as the program reads its data files
    // (CSVTiedosto::ReadAsDataFile); false after a problem.
    bool ReadGroups(const std::string& path, CSVTiedosto& file)
    {
        std::vector<std::string> lines;
        if (!Readable(path, &lines))
            return false;
        file.ReadAsDataFile();
        file.LoadFromStrings(lines);
        return true;
    }

    // How the rows of two groups of a sheet go together. Row by row (Same):
    // row i of the one is that of row i of the other (a name and its
    // formula or value, a check and its limit, a line of the report and its
    // condition), so both hold as many rows, and in a group of names,
    // formulas or values (blank set) no row is blank: a line added, dropped
    // or left blank would give every row after it to another. Otherwise the
    // second holds at most (AtMost: a row of it for some of the first's, as
    // the limits of the parameters) or at least (AtLeast) as many rows.
    enum class Pairing { Same, AtMost, AtLeast };
    struct RowPair {
        int first, second;
        Pairing rule = Pairing::Same;
        bool blank = true;  // a blank row is refused (in a Same pair)
    };

    // Groups the program reads must have rows, and the rows of paired
    // groups go together as their pairing says.
    bool SheetGroups(const std::string& path, const CSVTiedosto& file, std::initializer_list<int> needed,
                     const std::vector<RowPair>& pairs)
    {
        int missing = 0;
        for (int g : needed)
            if (file.GetRowCount(g) == 0)
                ++missing;
        if (missing == static_cast<int>(needed.size())) {
            Add(path, "holds none of the groups the program reads from it; it is not the file the program "
                      "needs, or it is damaged.");
            return false;
        }
        for (int g : needed)
            if (file.GetRowCount(g) == 0) {
                Add(path, "lacks group " + std::to_string(g) + " (or it is empty); the file may have been cut "
                          "short.");
                return false;
            }
        for (const RowPair& pair : pairs)
            if (const std::string problem = PairProblem(file, pair); !problem.empty()) {
                Add(path, problem);
                return false;
            }
        return true;
    }

    // Why the rows of a pair of groups do not go together, naming the
    // groups and the row; "" when they do.
    static std::string PairProblem(const CSVTiedosto& file, const RowPair& pair)
    {
        const int first = file.GetRowCount(pair.first), second = file.GetRowCount(pair.second);
        const std::string a = "group " + std::to_string(pair.first), b = "group " + std::to_string(pair.second);
        auto rows = [](int n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); };
        switch (pair.rule) {
        case Pairing::AtLeast:
            if (second >= first)
                return "";
            return b + " has " + rows(second) + " for the " + rows(first) + " of " + a + ": " + a + " row " +
                   std::to_string(second + 1) + " has none of its own.";
        case Pairing::AtMost:
            if (second <= first)
                return "";
            return b + " has " + rows(second) + ", one for each row of " + a + ", which has " + rows(first) +
                   ": " + b + " row " + std::to_string(first + 1) +
                   " goes with none (a line added there gives every row after it to another).";
        case Pairing::Same:
            break;
        }
        // A blank row that the other group holds a row for; a row beyond
        // the other's is told by the counts below.
        if (pair.blank)
            for (int g : {pair.first, pair.second})
                for (int r = 1; r <= std::min(first, second); ++r)
                    if (GivesNoValue(file.GetRow(g, r)))
                        return "group " + std::to_string(g) + " row " + std::to_string(r) + " is blank, where row " +
                               std::to_string(r) + " of " + (g == pair.first ? b : a) +
                               " goes with it row by row; a blank line gives every row after it to another.";
        if (first == second)
            return "";
        const bool more = second > first;
        const int row = std::min(first, second) + 1;
        return b + " has " + rows(second) + " and " + a + " " + rows(first) + ", which go together row by row: " +
               (more ? b : a) + " row " + std::to_string(row) + " goes with no row of " + (more ? a : b) +
               ", and a line added or dropped gives every row after it to another.";
    }
    // Every line of the rule script's groups is a statement of the script,
    // and a declared number is finite and of sensible size.
    bool ScriptLines(const std::string& path, const CSVTiedosto& file)
    {
        int group = 0, row = 0;
        for (const auto& line : file.Lines()) {
            if (CSVTiedosto::ParseHeader(line, group)) {
                row = 0;
                continue;
            }
            const std::string t = Trim(line);
            ++row;
            if (t.empty() || group <= 0)
                continue;
            const std::string at = "group " + std::to_string(group) + " row " + std::to_string(row);
            std::string name, valueText;
            int integer = 0;
            double real = 0.0;
            const int kind = Qeltulkki::ParseDeclaration(t, name, valueText, integer, real);
            if (kind == 2 || kind == 3) {
                double v = 0.0;
                if (Literal(valueText, v) && (!std::isfinite(v) || std::fabs(v) > LargestValue)) {
                    Add(path, at + " gives " + name + " the value " + Quoted(valueText) +
                                  ", which is not a usable number.");
                    return false;
                }
            } else if (kind == 0 && Qeltulkki::ClassifyLine(t) == Qeltulkki::StNone) {
                Add(path, at + " is not a statement of the rule script: " + Quoted(t) + ".");
                return false;
            }
        }
        return true;
    }

    // The groups of each formula sheet that go together row by row, as the
    // sheet's readers take them (VarahtelyLaskenta.h, BearingSheet.cpp,
    // VibrationCheck.cpp).
    // The bearing sheet: the derived variables of each bearing method
    // (group 20 names the methods; method 1 in groups 21/31, method m in
    // m+20/m+30) and of the slab (221-223 / 231-233) and glued-profile
    // supports (321, 322 / 331, 332).
    static std::vector<RowPair> BearingPairs(const CSVTiedosto& file)
    {
        std::vector<RowPair> pairs = {{21, 31}};
        for (int m = 2; m <= std::min(file.GetRowCount(20), 9); ++m)
            pairs.push_back({m + 20, m + 30});
        for (int names : {221, 222, 223, 321, 322})
            pairs.push_back({names, names + 10});
        return pairs;
    }
    // The holes sheet: the variables of each rule set and their formulas,
    // the messages and their conditions; group 311 (the hole's forces) holds
    // at least the rows of group 301 (its factor).
    static std::vector<RowPair> HolePairs()
    {
        std::vector<RowPair> pairs;
        for (int names : {101, 121, 122, 201, 501, 521, 601})
            pairs.push_back({names, names + 10});
        pairs.push_back({301, 311, Pairing::AtLeast});
        return pairs;
    }
    // The vibration and functions sheets: the parameters (1/31), the
    // structure variables (2/13) and the derived variables (201/211) with
    // their values and formulas, and the rows each parameter has in the
    // settings window (21 kind, 32/33 limits, 40 shown, 41 caption, 402
    // listed), which may stop short of the parameters.
    static std::vector<RowPair> FunctionsPairs()
    {
        std::vector<RowPair> pairs = {{1, 31}, {2, 13}, {201, 211}};
        for (int g : {21, 32, 33, 40, 41, 402})
            pairs.push_back({1, g, Pairing::AtMost});
        return pairs;
    }
    // The vibration sheet besides: the checks (300 their ids; 301-305
    // selector, value, limit, utilisation, decimals), the notes and their
    // conditions (221/222), the carried variables (251-253 name, value,
    // decimals, 254 condition) and the report and note lines (231-233, 241-
    // 243, 261-263 text, value, decimals, with 234, 244, 264 their
    // conditions; 235-236, 245 and 265 may stop short).
    static std::vector<RowPair> VibrationPairs()
    {
        std::vector<RowPair> pairs = FunctionsPairs();
        for (int g = 301; g <= 305; ++g)
            pairs.push_back({300, g});
        pairs.push_back({222, 221, Pairing::Same, false});
        for (int condition : {234, 244, 254, 264})
            for (int g = condition - 3; g < condition; ++g)
                pairs.push_back({condition, g, Pairing::Same, false});
        for (int g : {235, 236})
            pairs.push_back({234, g, Pairing::AtMost});
        pairs.push_back({244, 245, Pairing::AtMost});
        pairs.push_back({264, 265, Pairing::AtMost});
        return pairs;
    }

    // The formula sheets and rule scripts the design evaluates.
    void Sheets()
    {
        const std::string n = std::to_string(p_.modelFileNumber);
        CSVTiedosto file;
        std::string path;
        if (GroupFile("Material002.dat", "the material rules the design runs", file, path) &&
            SheetGroups(path, file, {201, 300}, {}) && ScriptLines(path, file))
            Names(path, sheetinputs::ScriptNameProblems(p_.materials.Interpreter()));
        file = CSVTiedosto();
        if (GroupFile("fire001.dat", "the fire design data", file, path) &&
            SheetGroups(path, file, {10, 21, 22, 23, 24, 25, 26, 31, 32, 33, 100}, {}) &&
            GroupNumbers(path, file, true))
            Names(path, sheetinputs::FireNameProblems(p_.materials.Interpreter()));
        file = CSVTiedosto();
        if (GroupFile("bearing00" + n + ".dat", "the bearing design rules", file, path) &&
            SheetGroups(path, file, {11, 20, 21, 31, 101, 102, 103, 104}, BearingPairs(file)) &&
            GroupNumbers(path, file, true))
            Names(path, sheetinputs::BearingNameProblems(p_.bearingSheet));
        file = CSVTiedosto();
        if (GroupFile("holes00" + n + ".dat", "the rules of holes and notches", file, path) &&
            SheetGroups(path, file, {101, 111, 121, 131, 201, 211, 330, 500, 501, 511, 521, 531}, HolePairs()) &&
            GroupNumbers(path, file, true))
            Names(path, sheetinputs::HoleNameProblems(p_.holesSheet));
        // The vibration sheet of every vibration method (model file group
        // 62 row n for method n; the sheet of the model file's number when
        // the group is missing): a member of any method reads its own.
        for (const auto& name : sheetinputs::VibrationSheetNames(p_)) {
            file = CSVTiedosto();
            if (!GroupFile(name, "the vibration check of a vibration method that model file group 62 names", file,
                           path) ||
                !SheetGroups(path, file, {2, 13, 200, 201, 211, 300, 301, 302, 303, 304, 305}, VibrationPairs()) ||
                !GroupNumbers(path, file, true))
                continue;
            // Read as the design reads a method's sheet.
            VarahtelyLaskenta sheet;
            sheet.stripFlag = 1;
            if (sheet.LoadFromFile(path) == 0) {
                sheet.LoadSheetVariables();
                Names(path, sheetinputs::VibrationNameProblems(sheet));
            }
        }
        file = CSVTiedosto();
        if (GroupFile("functions001.dat", "the additional factors of the design checks", file, path) &&
            SheetGroups(path, file, {2, 13, 200, 201, 211, 301, 302}, FunctionsPairs()) &&
            GroupNumbers(path, file, true))
            Names(path, sheetinputs::FunctionsNameProblems(p_.functionsSheet));
    }

    // The first formula row of a sheet that names something the design
    // does not provide, as the design run names it when it meets the row.
    void Names(const std::string& path, const std::vector<sheetinputs::NameProblem>& problems)
    {
        if (!problems.empty())
            Add(path, datareads::Sentence({path, problems[0].group, problems[0].row, problems[0].problem, true}) + ".");
    }

    // The ready loading models: group 11 names them; model m has its load
    // types in group 300 + m and its combinations in group 400 + m.
    void LoadModels()
    {
        CSVTiedosto file;
        std::string path;
        if (!GroupFile("loadmodels.dat", "the ready loading models", file, path) ||
            !SheetGroups(path, file, {11}, {}))
            return;
        for (int m = 1; m <= file.GetRowCount(11); ++m) {
            for (int g : {300 + m, 400 + m})
                if (file.GetRowCount(g) == 0) {
                    Add(path, "lacks group " + std::to_string(g) + " of the loading model " +
                                  Quoted(file.GetRow(11, m)) + " (group 11 row " + std::to_string(m) + ").");
                    return;
                }
            if (!LoadTypes(path, file, 300 + m))
                return;
            if (const std::string problem = CombinationsProblem(file, 400 + m, Rows(file, 300 + m), false);
                !problem.empty()) {
                Add(path, problem);
                return;
            }
        }
        GroupNumbers(path, file, true);
    }

    // One rule for every library the program reads, section and hanger
    // libraries alike, wherever a data file names it: the file is in the
    // data folder, it can be read, every line (or row) is a row by its
    // library's own rule, and it holds at least one section or hanger. The
    // restore copy beside a section library ("<name>.bu4"), when there is
    // one, is held to the same rule.
    void Libraries()
    {
        const KieliSanasto& words = p_.vocabulary;
        const int named = std::min(words.GetRowCount(13), 7);
        std::vector<std::string> done;
        for (int k = 1; k <= named; ++k) {
            if (k == 2 && p_.designCodeVersion != 4)
                continue;  // the I-joist library is read only for that version
            const std::string name = Trim(words.GetText(13, k));
            if (name.empty())
                continue;
            const std::string path = SectionLibraryFile(
                name, k, LibraryKinds[k - 1], "that lang001.dat names in group 13 row " + std::to_string(k));
            done.push_back(path.empty() ? textfile::fileNameOf(name) : path);
        }
        // The libraries of the materials (material file group 24), read when
        // a member of that material is designed.
        const CSVTiedosto& table = p_.materials.Table();
        for (int m = 1; m <= table.GetRowCount(24); ++m)
            for (const auto& field : Fields(table.GetRow(24, m))) {
                if (field.empty())
                    continue;
                // A file is judged once, a missing one told once.
                const std::string found = DataFolderLibraryPath(data_, field);
                const std::string key = found.empty() ? textfile::fileNameOf(field) : found;
                if (std::find(done.begin(), done.end(), key) != done.end())
                    continue;
                done.push_back(key);
                const std::string kind = "the section library of the material " + Quoted(table.GetRow(21, m)) +
                                         " (Material001.dat group 24 row " + std::to_string(m) + ")";
                SectionLibraryFile(field, 1, kind, "");
            }
    }

    // The section library named name (lang001.dat group 13 row k gives its
    // kind), by the rule of Libraries; namedBy, when given, says which row
    // names it. Returns its path, "" when it is missing.
    std::string SectionLibraryFile(const std::string& name, int k, const std::string& kind, const std::string& namedBy)
    {
        const std::string path = DataFolderLibraryPath(data_, name);
        if (path.empty()) {
            Unfound(textfile::join(data_, textfile::fileNameOf(name)),
                    "it is " + kind + (namedBy.empty() ? "" : " " + namedBy));
            return {};
        }
        const bool sound = SectionRows(path, k, kind);
        const std::string copy = DefaultCopyPath(path);
        if (!copy.empty() && textfile::exists(copy) && !(sound && SameLines(path, copy)))
            SectionRows(copy, k, "the restore copy of " + kind);
        return path;
    }

    // The rows of a section library file: each line a row by the library's
    // own rule, and one section at least. False when it is told.
    bool SectionRows(const std::string& path, int k, const std::string& kind)
    {
        const auto library = NewLibrary(k);
        if (!LibraryRows(path, *library, kind))
            return false;
        if (const std::string problem = library->ContentProblem(); !problem.empty()) {
            Add(path, problem + "; it is " + kind + ".");
            return false;
        }
        return true;
    }

    // Whether the two files hold the very same lines (a restore copy with
    // the lines of a library that passed passes as well, and is not read a
    // second time).
    static bool SameLines(const std::string& a, const std::string& b)
    {
        const auto ours = textfile::heldLines(a);
        const auto theirs = textfile::heldLines(b);
        return ours && theirs && (ours == theirs || *ours == *theirs);
    }

    // An empty library of the kind that lang001.dat group 13 row k names.
    static std::unique_ptr<SectionLibrary> NewLibrary(int k)
    {
        std::unique_ptr<SectionLibrary> library = NewSectionLibrary(k);
        return library ? std::move(library) : NewSectionLibrary(1);
    }

    // Reads the library file as the program reads it: every line a section
    // row by the library's own rule (SectionLibrary::LineProblem), within
    // the line limit. The first line that is not is told with its number and
    // its text; false then.
    bool LibraryRows(const std::string& path, SectionLibrary& library, const std::string& kind)
    {
        if (library.ReadFile(path, 1) == -1 && !library.ReadIncomplete()) {
            Add(path, NotRead(textfile::lastReadFailure(), "library") + " It is " + kind + ".");
            return false;
        }
        if (!library.ReadIncomplete())
            return true;
        const Qelvektori::ReadStop& stop = library.ReadStopped();
        if (stop.line > library.maxLinesToRead)
            Add(path, "has more than " + std::to_string(library.maxLinesToRead) + " lines, the most " + kind +
                          " reads; the sections after line " + std::to_string(library.maxLinesToRead) +
                          " would be left out.");
        else
            Add(path, "line " + std::to_string(stop.line) + " (" + EscapedText(stop.text) +
                          ") is not a section row of " + kind + ": " + stop.reason + ".");
        return false;
    }

    // The hanger libraries, by the rule of Libraries: those lang001.dat
    // names in group 12, and those the aliases of automation001.dat group
    // 201 name (the hanger libraries a call names by key 70 and 81-89).
    // Then every other hanger library file ("*.h04") of the data folder,
    // which a project file or the hanger window opens from there: its rows
    // by the same rule, though it may hold no hanger.
    // The user's own hanger library is passed by wherever it is named: a
    // start tells it on its own terms (IsUsersDataFile).
    void HangerLibraries()
    {
        std::vector<std::string> done;
        for (const NamedHangerLibrary& library : NamedHangerLibraries(p_)) {
            if (library.path.empty()) {
                Unfound(textfile::join(data_, library.file), "it is the hanger library that " + library.namedBy);
                continue;
            }
            if (library.alias && std::find(done.begin(), done.end(), library.path) != done.end())
                continue;
            done.push_back(library.path);
            HangerRows(library.path, true);
        }
        for (const auto& path : FolderHangerLibraries())
            if (std::find(done.begin(), done.end(), path) == done.end() && !IsUsersDataFile(path, data_))
                HangerRows(path, false);
    }

    // The hanger library files lying in the data folder, in name order.
    std::vector<std::string> FolderHangerLibraries() const
    {
        std::vector<std::string> files;
        std::error_code error;
        for (fs::directory_iterator it(data_, error), end; !error && it != end; it.increment(error)) {
            std::error_code e;
            if (textcase::equalsIgnoreCase(it->path().extension().string(), ".h04") && it->is_regular_file(e))
                files.push_back(textfile::join(data_, it->path().filename().string()));
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // The rows of a hanger library, read by the reader itself: a file it
    // does not take (ConnectorVektori::LibraryFileProblem) is told with why,
    // and a row it would leave out (ConnectorVektori::LibraryRowProblem:
    // cut short, a number cut short or no number, a value no hanger has)
    // with its line, its place in group 21, its hanger's name and why. A
    // library that a data file names must hold a hanger.
    void HangerRows(const std::string& path, bool named)
    {
        if (!Readable(path))
            return;
        ConnectorVektori reader(100, 500);
        if (reader.LoadLibrary(path) == ConnectorVektori::FileMissing) {
            Add(path, NotRead(textfile::lastReadFailure(), ConnectorVektori::LibraryKind));
            return;
        }
        const CSVTiedosto& file = reader.LibraryFile();
        if (!reader.SkippedRows().empty()) {
            Add(path,
                reader.SkippedRowText(reader.SkippedRows().front()) + "; the program would leave this hanger out.");
            return;
        }
        if (!named)
            return;
        if (file.GetRowCount(ConnectorVektori::RowGroup) == 0)
            Add(path, "lacks group 21, the hanger rows.");
        else if (const std::string problem = reader.NamedLibraryProblem(); !problem.empty())
            Add(path, problem + ".");
    }

    const QELPUU_data& p_;
    std::string program_;
    std::string data_;
    std::vector<DataFolderProblem> problems_;
};

} // namespace

std::vector<DataFolderProblem> CheckDataFolder(const QELPUU_data& project)
{
    return Checker(project).Run();
}

std::vector<NamedHangerLibrary> NamedHangerLibraries(const QELPUU_data& project)
{
    std::vector<NamedHangerLibrary> libraries;
    const std::string data = project.DataFolder();
    const auto usersOwn = [&data](const std::string& name) {
        return IsUsersDataFile(textfile::join(data, textfile::fileNameOf(name)), data);
    };
    const KieliSanasto& words = project.vocabulary;
    for (int m = 1; m <= words.GetRowCount(12); ++m) {
        // A row that gives no value (a blank or a comment line a hand edit
        // leaves in the list) names no library.
        const std::string name = Trim(words.GetText(12, m));
        if (GivesNoValue(name) || usersOwn(name))
            continue;
        libraries.push_back({textfile::fileNameOf(name), DataFolderLibraryPath(data, name),
                             "lang001.dat names in group 12 row " + std::to_string(m), false});
    }
    for (const auto& alias : project.FileAliases(0)) {
        if (usersOwn(alias.file))
            continue;
        libraries.push_back({alias.file, alias.path,
                             "automation001.dat names in group 201 row " + std::to_string(alias.row) +
                                 " (the alias " + Checker::Quoted(alias.alias) + ")",
                             true});
    }
    return libraries;
}

bool IsNamedHangerLibrary(const QELPUU_data& project, const std::string& path)
{
    std::error_code error;
    for (const NamedHangerLibrary& library : NamedHangerLibraries(project))
        if (!library.path.empty() && (library.path == path || std::filesystem::equivalent(library.path, path, error)))
            return true;
    return false;
}

std::string DefaultsFileProblem(const WizardVektori& model, const std::string& name, const CSVTiedosto& file)
{
    CSVTiedosto read = file;
    read.ReadAsDataFile();
    read.StripComments();
    read.RebuildIndex();
    return Checker::DefaultsProblem(model, Checker::DefaultsFileName(name), read);
}

std::string RepeatedGroupHeader(const std::vector<std::string>& lines, std::size_t skipped)
{
    CSVTiedosto::RepeatedHeader repeat;
    if (!CSVTiedosto::FindRepeatedHeader(lines, repeat))
        return {};
    return "line " + std::to_string(skipped + repeat.second + 1) + " repeats the header of group " +
           std::to_string(repeat.group) + " (first on line " + std::to_string(skipped + repeat.first + 1) +
           "); the program would read only the rows after the last header, so the file is damaged.";
}

std::string UnreadableBytes(const std::vector<std::string>& lines, std::size_t skipped)
{
    int group = 0, row = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        int header = 0;
        if (CSVTiedosto::ParseHeader(line, header)) {
            group = header;
            row = 0;
        } else if (!IsCommentLine(line)) {
            ++row;
        }
        const std::size_t i = FirstUnreadableByte(line);
        if (i == std::string::npos)
            continue;
        std::string place = "line " + std::to_string(skipped + n + 1);
        if (group > 0 && row > 0)
            place += " (group " + std::to_string(group) + " row " + std::to_string(row) + ")";
        return place + " holds " + UnreadableByteText(line, i) + " at character " + std::to_string(i + 1) +
               ", which the program cannot read as written; the file is damaged.";
    }
    return {};
}

std::string DataFileTextProblem(const std::vector<std::string>& lines)
{
    const std::string problem = UnreadableBytes(lines);
    return problem.empty() ? RepeatedGroupHeader(lines) : problem;
}

bool IsUsersDataFile(const std::string& path, const std::string& dataFolder)
{
    if (dataFolder.empty())
        return false;
    // The own templates: the template window writes the member as it is
    // (its texts in whatever bytes an input file gave them).
    const std::string folder = textfile::folderOf(path);
    if (textfile::folderOf(folder) == dataFolder &&
        textcase::equalsIgnoreCase(textfile::fileNameOf(folder), QELPUU_data::OwnTemplatesFolderName))
        return true;
    if (folder != dataFolder)
        return false;
    const std::string name = textfile::fileNameOf(path);
    for (const char* own : {LuodutProjektitVektori::ListFileName, QELPUU_data::OwnerFileName,
                            QELPUU_data::AliasListFileName, QELPUU_data::UsersHangerLibraryName,
                            QELPUU_data::TemplateListFileName})
        if (textcase::equalsIgnoreCase(name, own))
            return true;
    return false;
}

std::string DataFolderProblemText(const std::vector<DataFolderProblem>& problems)
{
    std::string text = "The program cannot start: its data folder is damaged.\n\n";
    for (const auto& p : problems)
        text += "- " + p.file + ": " + p.problem + "\n";
    // The files may be the user's own work (a sheet with changed rules):
    // the advice never has them replaced unasked.
    text += "\nPut right what is named in these files and start the program again; a file you have not changed "
            "yourself can also be restored from the installation (or by installing the program again).";
    return text;
}

std::string TermsOfUseFile(const QELPUU_data& project)
{
    const std::string program = project.ProgramFolder();
    const std::string path = textfile::findInFolder(program, QELPUU_data::SubfolderFileName);
    const auto lines = path.empty() ? nullptr : textfile::heldLines(path);
    if (!lines)
        return {};
    CSVTiedosto list;
    list.ReadAsDataFile();
    list.LoadFromStrings(*lines);
    std::string named, found;
    FindTermsOfUse(list, project.subfolderIndex, program, named, found);
    return found;
}
