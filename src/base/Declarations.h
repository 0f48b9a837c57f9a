// Declaration lines: named, typed values kept one per row of a group,
// written "int %s = %s", "double %s = %s" or "string %s = %s".
#pragma once

#include <string>

class CSVTiedosto;

enum DeclarationKind { DeclNone = 0, DeclString = 1, DeclDouble = 2, DeclInt = 3 };

// Parses a declaration line. Returns 3 int, 2 double, 1 string, 0 no
// declaration. Outputs may be null; integer is written for int lines only,
// real for int and double lines.
int ParseVariableDeclaration(const std::string& line, std::string* name, std::string* valueText,
                             int* integer, double* real);

// 1 when a row of the group declares name (the first one wins; its outputs
// are copied), else 0.
int FindVariable(const CSVTiedosto& file, int group, const std::string& name,
                 std::string* valueText, int* integer, double* real);
int HasVariable(const CSVTiedosto& file, int group, const std::string& name);
// Rewrites the first row that declares name with the new value text,
// keeping its kind. 1 when rewritten, else 0.
int UpdateVariable(CSVTiedosto& file, int group, const std::string& name, const std::string& valueText);
// Updates the declaration, or appends a new row of the given kind (1 string,
// 2 double, 3 int) to the group, creating the group when missing.
void WriteVariable(CSVTiedosto& file, int group, int kind, const std::string& name, const std::string& valueText);

// The line "int name = value" (kind 3), "double ..." (2) or "string ..." (1).
std::string DeclarationText(int kind, const std::string& name, const std::string& valueText);
