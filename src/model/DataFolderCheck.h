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

#include <string>
#include <vector>

class QELPUU_data;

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

// Whether the file is one of the user's files of the data folder, which the
// program writes on the user's account and a start reads on its own terms:
// the project list, the owner file, the alias list, the user's own
// hanger library (QELPUU_data::UsersHangerLibraryName) and the template
// list (QELPUU_data::TemplateListFileName), directly in the
// data folder (their names in any case). The start-up check passes them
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
