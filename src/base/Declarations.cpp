/*
 * Reads and writes typed, named values held as text rows of a group. ParseVariableDeclaration
 * takes a line apart and DeclarationText puts one together; findRow runs the parser over the
 * group's rows, and finding, testing and updating a variable all rest on it. WriteVariable tries
 * the update first and appends only when that finds no row. Keywords match in either case, but
 * names must match exactly.
 */
#include "Declarations.h"

#include "CSVTiedosto.h"
#include "TextParsing.h"
#include "numbers.h"
#include "textcase.h"

#include <cmath>

namespace {

using textcase::startsWithIgnoreCase;

// The part of text from pos to the next '=' (or the end); a part whose first
// character is '"' runs to the next '"' first. Returns the end position.
std::size_t partEnd(const std::string& text, std::size_t pos)
{
    std::size_t i = pos;
    // An '=' between the quotes does not count: in "a=b" = 3, quotes included, the closing quote
    // is at 4 and the part ends at the '=' at 6. Without a closing quote the part runs to the end
    // of the text.
    if (i < text.size() && text[i] == '"') {
        auto close = text.find('"', i + 1);
        i = close == std::string::npos ? text.size() : close + 1;
    }
    auto eq = text.find('=', i);
    return eq == std::string::npos ? text.size() : eq;
}

} // namespace

std::string DeclarationText(int kind, const std::string& name, const std::string& valueText)
{
    // Any kind other than int and double is written as a string.
    const char* keyword = kind == DeclInt ? "int " : kind == DeclDouble ? "double " : "string ";
    return keyword + name + " = " + valueText;
}

int ParseVariableDeclaration(const std::string& line, std::string* name, std::string* valueText,
                             int* integer, double* real)
{
    std::string t = Trim(line);
    int kind = DeclNone;
    std::size_t keywordLength = 0;
    if (startsWithIgnoreCase(t, "int ")) {
        kind = DeclInt;
        keywordLength = 4;
    } else if (startsWithIgnoreCase(t, "double ")) {
        kind = DeclDouble;
        keywordLength = 7;
    } else if (startsWithIgnoreCase(t, "string ")) {
        kind = DeclString;
        keywordLength = 7;
    } else {
        return DeclNone;
    }
    // The shortest declarations are "int a=1" with 7 characters and "double a=1" or "string a=1"
    // with 10.
    if (t.size() < (kind == DeclInt ? 7u : 10u))
        return DeclNone;
    std::string rest = t.substr(keywordLength);
    // The name: from the start (after blanks) to the first '='.
    std::size_t nameStart = 0;
    while (nameStart < rest.size() && rest[nameStart] == ' ')
        ++nameStart;
    std::size_t nameEnd = partEnd(rest, nameStart);
    if (nameEnd >= rest.size())
        return DeclNone;  // no '='
    std::string n = Trim(rest.substr(nameStart, nameEnd - nameStart));
    std::size_t valueStart = nameEnd + 1;
    // A further '=' ends the value, so "int a = 5 = 6" has the value text "5".
    std::size_t valueEnd = partEnd(rest, valueStart);
    std::string v = Trim(rest.substr(valueStart, valueEnd - valueStart));
    // The outputs are written only after this check, so a line that is no declaration leaves them
    // untouched.
    if (n.empty() || v.empty())
        return DeclNone;
    if (name)
        *name = n;
    if (valueText)
        *valueText = v;
    if (kind == DeclInt || kind == DeclDouble) {
        double x = num::parseLeadingDouble(v);
        if (real)
            *real = x;
        if (kind == DeclInt && integer) {
            // Rounds down, not towards zero: 2.7 becomes 2 and -2.5 becomes -3. The limits come
            // before the cast, because casting a double outside the range of int is undefined;
            // 3000000000 becomes 2147483647.
            double f = std::floor(x);
            *integer = f > 2147483647.0 ? 2147483647 : f < -2147483648.0 ? -2147483647 - 1 : static_cast<int>(f);
        }
    }
    return kind;
}

namespace {

// Row (1-based) of the first declaration of name in the group, 0 when none.
int findRow(const CSVTiedosto& file, int group, const std::string& name, int* kind,
            std::string* valueText, int* integer, double* real)
{
    int rows = file.GetRowCount(group);
    for (int r = 1; r <= rows; ++r) {
        std::string n;
        // The outputs are overwritten by each declaration passed on the way, also by those of
        // other names.
        int k = ParseVariableDeclaration(file.GetRow(group, r), &n, valueText, integer, real);
        if (k != DeclNone && n == name) {
            if (kind)
                *kind = k;
            return r;
        }
    }
    return 0;
}

} // namespace

int FindVariable(const CSVTiedosto& file, int group, const std::string& name,
                 std::string* valueText, int* integer, double* real)
{
    // Locals take what findRow writes while it searches, so the caller's variables stay unchanged
    // when the name is not found.
    std::string v;
    int i = 0;
    double d = 0.0;
    if (findRow(file, group, name, nullptr, &v, &i, &d) == 0)
        return 0;
    if (valueText)
        *valueText = v;
    if (integer)
        *integer = i;
    if (real)
        *real = d;
    return 1;
}

int HasVariable(const CSVTiedosto& file, int group, const std::string& name)
{
    return findRow(file, group, name, nullptr, nullptr, nullptr, nullptr) ? 1 : 0;
}

int UpdateVariable(CSVTiedosto& file, int group, const std::string& name, const std::string& valueText)
{
    int kind = DeclNone;
    // The kind comes from the row found, so an int declaration stays one whatever the new value
    // text is.
    int row = findRow(file, group, name, &kind, nullptr, nullptr, nullptr);
    if (row == 0)
        return 0;
    file.SetRow(group, row, DeclarationText(kind, name, valueText));
    return 1;
}

void WriteVariable(CSVTiedosto& file, int group, int kind, const std::string& name, const std::string& valueText)
{
    // For a name already declared, the kind passed in has no effect.
    if (UpdateVariable(file, group, name, valueText))
        return;
    // Only kinds 1 to 3 have a keyword; any other is appended as a string.
    if (kind < DeclString || kind > DeclInt)
        kind = DeclString;
    file.AddRow(group, DeclarationText(kind, name, valueText));
}
