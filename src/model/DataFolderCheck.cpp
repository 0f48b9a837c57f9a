#include "DataFolderCheck.h"

#include "FEM_messages.h"
#include "QELPUU_data.h"
#include "Qelkaava.h"
#include "SectionLibraries.h"
#include "TextParsing.h"
#include "numbers.h"
#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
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
    {2, 101, 2}, {2, 150, 9}, {2, 151, 9}, {2, 181, 1}, {2, 183, 1}, {2, 191, 5}, {2, 221, 1}, {2, 231, 8},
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
        Libraries();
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

    // Whether the file can be read and holds text; adds the problem when not.
    // lines receives its lines.
    bool Readable(const std::string& path, std::vector<std::string>* lines = nullptr)
    {
        std::error_code error;
        if (fs::is_directory(path, error)) {
            Add(path, "is a folder, not a file.");
            return false;
        }
        std::vector<std::string> read;
        errno = 0;
        if (::access(path.c_str(), R_OK) != 0 || textfile::readLines(path, read) != 0) {
            const int e = errno;
            Add(path, std::string("cannot be read") + (e ? " (" + std::string(std::strerror(e)) + ")." : "."));
            return false;
        }
        bool blank = true;
        for (const auto& line : read)
            if (!Trim(line).empty()) {
                blank = false;
                break;
            }
        if (blank) {
            Add(path, "is empty.");
            return false;
        }
        if (lines)
            *lines = std::move(read);
        return true;
    }

    // A data-folder file: found and readable, or one problem. Returns the
    // path, "" after a problem.
    std::string DataFile(const std::string& name, const char* what)
    {
        const std::string path = Find(data_, name);
        if (path.empty()) {
            Add(textfile::join(data_, name), std::string("is missing; it holds ") + what + ".");
            return {};
        }
        return Readable(path) ? path : std::string();
    }

    bool SubfolderFile()
    {
        const std::string missing = textfile::join(program_, QELPUU_data::SubfolderFileName);
        const std::string path = Find(program_, QELPUU_data::SubfolderFileName);
        if (path.empty()) {
            Add(missing, "is missing. It names the data subfolder (texts, materials, libraries) and the terms "
                         "of use that must be accepted before the program is used.");
            return false;
        }
        std::vector<std::string> lines;
        if (!Readable(path, &lines))
            return false;
        CSVTiedosto list;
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
            if (!folder.empty() && fs::exists(language, error))
                Readable(language);  // there, but not a file that can be read
            else if (!folder.empty() && fs::is_directory(textfile::join(program_, folder), error))
                Add(language, "is missing; it holds the texts of the program's windows.");
            else
                Add(path, "names the data subfolder \"" + folder + "\", which is not a folder of the program.");
            return false;
        }
        // The terms of use of the chosen folder, when the list names them.
        const int row = p_.subfolderIndex;
        if (row >= 1 && row <= list.GetRowCount(31)) {
            std::string agreement = Trim(list.GetRow(31, row));
            std::replace(agreement.begin(), agreement.end(), '\\', '/');
            const std::string found = Find(textfile::join(program_, textfile::folderOf(agreement)),
                                           textfile::fileNameOf(agreement));
            if (found.empty())
                Add(textfile::join(program_, agreement), "is missing; it holds the terms of use that "
                                                         "subfolder.dat names for the data subfolder " +
                                                             p_.subfolderName + ".");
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
    }

    // One formula: true when it reduces to one finite value.
    static bool Evaluates(const std::string& formula, const std::map<std::string, double>& values)
    {
        QEL_Kaava evaluator;
        for (const auto& [name, value] : values)
            evaluator.SetVariable(name, num::general(value, 12));
        int code = 0;
        const double v = evaluator.Calculate(formula, &code);
        return code == QEL_Kaava::Value && std::isfinite(v);
    }

    static std::string Quoted(const std::string& text)
    {
        const std::string t = Trim(text);
        return "\"" + (t.size() > 60 ? t.substr(0, 57) + "..." : t) + "\"";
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
            for (int m = 1; m <= materials; ++m)
                for (int type = 1; type <= 6; ++type)
                    for (int sc = 1; sc <= serviceClasses; ++sc)
                        if (!Evaluates(table.GetRow(group, m), {{"WizardNr", type}, {"SC", sc}})) {
                            Add(path, "group " + std::to_string(group) + " row " + std::to_string(m) + " (" +
                                          Trim(table.GetRow(21, m)) + ") holds a formula that does not evaluate: " +
                                          Quoted(table.GetRow(group, m)) + ".");
                            return;
                        }
        }
        // Size factors (one line per material class) and partial factors.
        for (int group = 60; group <= 70; ++group)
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
    }

    void Libraries()
    {
        const KieliSanasto& words = p_.vocabulary;
        const SectionLibrary* libraries[] = {&p_.profiles, &p_.joists, &p_.ribbedSlabs, &p_.boxedSlabs,
                                             &p_.gluedI,    &p_.gluedBox, &p_.semiBoxedSlabs};
        const int named = std::min(words.GetRowCount(13), 7);
        for (int k = 1; k <= named; ++k) {
            if (k == 2 && p_.designCodeVersion != 4)
                continue;  // the I-joist library is read only for that version
            const std::string name = Trim(words.GetText(13, k));
            if (name.empty())
                continue;
            const std::string kind = LibraryKinds[k - 1];
            const std::string path = DataFolderLibraryPath(data_, name);
            if (path.empty()) {
                Add(textfile::join(data_, textfile::fileNameOf(name)),
                    "is missing; it is " + kind + " that lang001.dat names in group 13 row " + std::to_string(k) +
                        ".");
                continue;
            }
            if (!Readable(path))
                continue;
            const SectionLibrary& library = *libraries[k - 1];
            if (library.ReadIncomplete())
                Add(path, "holds a line that is not a section row of " + kind +
                              "; the lines after it were not read.");
            else if (library.rowCount == 0 && k != 2)
                Add(path, "holds no section.");
        }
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

std::string DataFolderProblemText(const std::vector<DataFolderProblem>& problems)
{
    std::string text = "The program cannot start: its data folder is damaged.\n\n";
    for (const auto& p : problems)
        text += "- " + p.file + ": " + p.problem + "\n";
    text += "\nRestore these files from the installation (or install the program again) and start it again.";
    return text;
}
