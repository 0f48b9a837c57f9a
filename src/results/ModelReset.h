// Starting a clean model: the default model of the project's structure
// type, and the model templates a new model may start from.
#pragma once

#include <string>

class MallinLuonti;
class ProjektiVektori;
class QELPUU_data;

// Returns the project to the default model of its structure type, the one
// new member of every path (a call's key 1, New model, the structure-type
// buttons and box): first the member's choices of a fresh start
// (QELPUU_data::RestoreMemberStart: design situations, fire, material,
// section family, libraries and sections, result options, the sheet loads
// the start's member left, no results),
// then member name and the "other" text blank, an empty notes sheet with its
// groups, no loads, the calculation files and design settings again, the
// active project's site and client (when a project file is loaded),
// untitled with a plain input file, the type's parameters with the section library of the
// material, vibration sheet, default files, geometry and loads, and no
// holes, notches, user points, lateral supports or additional parts.
// Author and contact stay, and site and client without an active project:
// they belong to the user and the project, not to the member. The first
// member a project makes this way is the start's (NewMemberMade).
void ResetModel(QELPUU_data& project, MallinLuonti& generator, const ProjektiVektori* projectFile);

// The structure type a freshly started program designs: setting 551 of the
// model file's settings as a start reads them (those of the floor beam)
// when it names a type (1 to 4), else 1, the floor beam.
int StartStructureType(const QELPUU_data& project);

// Opens an input file as the member, the one open of every path (File >
// Open, job 43 of a call, an input file named at start, the model saved
// before an update, a template): the file is checked whole, also as a
// freshly started program reads it (its section libraries and settings),
// before anything changes; a file the reader refuses changes nothing and the
// open member stays whole (the result is its negative code, message
// receives its text and explanation, when given, the plain-English
// explanation). A file taken starts from the member of a fresh start (the
// model reset of ResetModel for StartStructureType) and then takes what the
// file holds, so that nothing the file does not carry (library size limits
// and filters, hanger libraries, the fire design, settings of the design
// run) stays from the member, file or call before: the member designs as
// the same file opened in a freshly started program. Returns the reader's
// code (0 or above: opened).
int OpenModelFile(QELPUU_data& project, MallinLuonti& generator, const std::string& path, std::string* message,
                  std::string* explanation = nullptr);

// The default template of the structure type (row StructureTypeCode() of
// group 4 of the model file) as a path in the data folder; "" when the type
// has none.
std::string DefaultTemplatePath(const QELPUU_data& project);

// Loads a template as a new, untitled model, opened as OpenModelFile opens
// a file: the member of a fresh start, then what the template holds. The
// user's author and contact stay. A template the reader refuses changes
// nothing. Returns the reader's code (0 or above: loaded).
int LoadTemplate(QELPUU_data& project, MallinLuonti& generator, const std::string& path, std::string* message,
                 std::string* explanation = nullptr);

// What a new model starts from, by the template mode (setting P501).
enum class NewModelStart {
    Reset,         // the plain default model
    Template,      // the template of templatePath
    DefaultOrKeep  // the type's default template; without one the model stays
};
