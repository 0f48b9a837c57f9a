// The start-up check of the program folder and its data subfolder: the
// subfolder file, the language files, the material database, the model file
// and the section libraries that the language file names. A file that is
// missing, empty, unreadable or broken (groups the program reads are not
// there, a formula does not evaluate, a library row does not parse) is one
// problem with the file's name and a plain-English sentence saying what is
// wrong, so that the program can stop with one clear message instead of
// showing "NO TEXT" captions and failing later in an analysis.
//
// The check looks at what the project object's own loaders read: the
// project passed in must have been built on the folder being checked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CSVTiedosto;
class QELPUU_data;
class WizardVektori;

struct DataFolderProblem {
    // The file, relative to the program folder ("EC5_EN/Material001.dat").
    std::string file;
    // What is wrong with it: one sentence, plain English.
    std::string problem;
};

// Every problem found, in the order subfolder file, language files, material
// database, model file, section libraries; empty when the folder is sound.
// When the subfolder file or the data subfolder itself cannot be used, the
// files inside it are not checked.
std::vector<DataFolderProblem> CheckDataFolder(const QELPUU_data& project);

// The lines are those the readers take from a file (Qelkryptaus.h: an
// enciphered file deciphered, its header line dropped); skipped is the
// number of the file's lines before them (1 for the cipher header), so that
// a line is named by its place in the file.

// The second header of a group that the lines hold twice, as a problem
// sentence without the file; "" when every group has one header. A group
// file is read by the last header of a group, so the rows of the first
// would be lost without a word.
std::string RepeatedGroupHeader(const std::vector<std::string>& lines, std::size_t skipped = 0);

// The first byte of the lines that no reader of the program takes as
// written, as a problem sentence without the file ("group 401 row 7 holds
// a NUL byte (character code 0) ..."); "" when every byte is text.
std::string UnreadableBytes(const std::vector<std::string>& lines, std::size_t skipped = 0);

// What the start-up check finds in the lines of a group file of the data
// folder as its readers take them: a byte no reader takes as written
// (UnreadableBytes), else a group header twice (RepeatedGroupHeader); ""
// when neither. A writer of such a file writes only lines it takes.
std::string DataFileTextProblem(const std::vector<std::string>& lines);

// A hanger library that the data folder's files name, which must hold a
// hanger: those of lang001.dat group 12 (a member's hanger setting chooses
// among them) and those the aliases of automation001.dat group 201 name (a
// call names them), in that order, but the user's own (IsUsersDataFile).
struct NamedHangerLibrary {
    std::string file;  // its file name as named
    std::string path;  // the file in the data folder; "" when it is not there
    // Which file names it: "lang001.dat names in group 12 row 2",
    // "automation001.dat names in group 201 row 1 (the alias "x")".
    std::string namedBy;
    bool alias = false;  // named by an alias
};
std::vector<NamedHangerLibrary> NamedHangerLibraries(const QELPUU_data& project);
// Whether the file at path is one of NamedHangerLibraries (by identity).
bool IsNamedHangerLibrary(const QELPUU_data& project, const std::string& path);

// Why a structure type's defaults file of the name that model file group
// t*100+3 gives, holding the groups of file, is not one the check takes:
// its load combinations (group 401), each with its factor rows, every load
// case of the structure type (group t*100+2 of the first type that names
// the file) in an ultimate and in a serviceability combination, and a fire
// combination (a switched-off combination, of a type below 0, is kept and
// counts for none); a sentence without the file, "" when it is sound. The
// check holds the data folder's defaults files to it, and the save of a
// type's combinations as its defaults writes only what it takes.
std::string DefaultsFileProblem(const WizardVektori& model, const std::string& name, const CSVTiedosto& file);

// Whether the file is one of the user's files of the data folder, which the
// program writes on the user's account and a start reads on its own terms:
// the project list, the owner file, the alias list, the user's own
// hanger library (QELPUU_data::UsersHangerLibraryName) and the template
// list (QELPUU_data::TemplateListFileName), directly in the
// data folder (their names in any case), and the files of the own
// templates' folder there (QELPUU_data::OwnTemplatesFolderName: the models
// and pictures the template window writes). The start-up check passes them
// by: a start tells such a file that it cannot read, by its name and why,
// and goes on without it (QELPUU_data::StartFilesNotRead); it is never a
// reason to refuse the start, and the installation does not restore it.
bool IsUsersDataFile(const std::string& path, const std::string& dataFolder);

// The problems as one text for a person: a first line saying that the
// program cannot start, then "- file: problem" per line, then what to do.
std::string DataFolderProblemText(const std::vector<DataFolderProblem>& problems);

// The terms-of-use file that the subfolder list names for the project's
// data subfolder, found as the check finds it; "" when the list names none
// or it is not there.
std::string TermsOfUseFile(const QELPUU_data& project);
