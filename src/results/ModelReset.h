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
// section family, libraries and sections, result options, no results),
// then member name and the "other" text blank, an empty notes sheet with its
// groups, no loads, the calculation files and design settings again, the
// active project's site and client (when a project file is loaded),
// untitled, the type's parameters with the section library of the
// material, vibration sheet, default files, geometry and loads, and no
// holes, notches, user points, lateral supports or additional parts.
// Author and contact stay, and site and client without an active project:
// they belong to the user and the project, not to the member.
void ResetModel(QELPUU_data& project, MallinLuonti& generator, const ProjektiVektori* projectFile);

// The default template of the structure type (row StructureTypeCode() of
// group 4 of the model file) as a path in the data folder; "" when the type
// has none.
std::string DefaultTemplatePath(const QELPUU_data& project);

// Loads a template as a new, untitled model. The user's author and contact
// stay. A template the reader refuses changes nothing: the result is the
// reader's negative code, message receives its text and explanation (when
// given) the plain-English explanation. Returns the reader's code (0 or
// above: loaded).
int LoadTemplate(QELPUU_data& project, const std::string& path, std::string* message,
                 std::string* explanation = nullptr);

// What a new model starts from, by the template mode (setting P501).
enum class NewModelStart {
    Reset,         // the plain default model
    Template,      // the template of templatePath
    DefaultOrKeep  // the type's default template; without one the model stays
};
