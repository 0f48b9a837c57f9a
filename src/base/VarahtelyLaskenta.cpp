/*
 * Turns numbered groups of sheet rows into variables, formulas and results, for three calculators
 * that each read their sheet when constructed. A calculator declares the names of its rows with
 * starting values in a QEL_Kaava evaluator, runs chains of formulas that store their results as
 * further variables, and evaluates single rows against what the evaluator then holds. That order
 * matters, because a formula sees only the values stored so far. The first class also judges
 * "name;value" lines against the kinds and limits its sheet gives. Formulas with unknown names or
 * too many tokens are noted as bad rows while datareads is watching.
 */
#include "VarahtelyLaskenta.h"

#include "DataReads.h"
#include "TextParsing.h"
#include "SafePow.h"
#include "numbers.h"
#include "textfile.h"

#include <algorithm>
#include <cfloat>
#include <optional>
#include <cmath>
#include <climits>
#include <cstring>
#include <vector>

// Rows count from 1; row 0 (the header) and rows before it are no rows.
std::string SheetRowText(const CSVTiedosto& sheet, int group, int row)
{
    std::string text;
    if (row >= 1)
        sheet.GetRow(group, row, &text);  // left empty when the row is outside the file
    return text;
}

std::string UnknownNameProblem(const std::string& name, bool function)
{
    if (function)
        return "a formula calling \"" + name + "\", which is no function of the formulas";
    return "a formula naming \"" + name + "\", which is neither a name of the sheet nor one the design sets";
}

std::string TooLongProblem(std::size_t tokens)
{
    return "a formula of " + std::to_string(tokens) + " tokens, more than the " +
           std::to_string(QEL_Kaava::MaxTokens) + " a formula may have";
}

// Judges a formula from its text, so it can run before or without a calculation. The length is
// tested first: a formula that is too long and also names something unknown is reported only as
// too long. An empty result means no problem.
std::string FormulaProblem(QEL_Kaava& evaluator, std::string_view formula)
{
    if (const std::size_t tokens = evaluator.TokensOverLimitIn(formula))
        return TooLongProblem(tokens);
    bool function = false;
    const std::string name = evaluator.UnknownNameIn(formula, &function);
    return name.empty() ? std::string() : UnknownNameProblem(name, function);
}

// The same judgement as FormulaProblem, in the same order, but read from what the evaluator holds
// of its latest calculation. It has to be asked before that evaluator calculates another formula.
std::string LastFormulaProblem(const QEL_Kaava& evaluator)
{
    if (const std::size_t tokens = evaluator.TokensOverLimit())
        return TooLongProblem(tokens);
    bool function = false;
    const std::string* name = evaluator.UnknownName(&function);
    return name ? UnknownNameProblem(*name, function) : std::string();
}

void NoteFormulaProblem(const QEL_Kaava& evaluator, const CSVTiedosto& sheet, int group, int row)
{
    // The problem text is built only when somebody collects the notes.
    if (!datareads::Watching())
        return;
    const std::string problem = LastFormulaProblem(evaluator);
    if (!problem.empty())
        datareads::NoteBadRow(sheet.FileName(), group, row, problem.c_str());
}

namespace {

// The groups of a parameter's settings (row i for parameter i): its lowest
// and highest value, and the list of items of a choice (group 100 + i).
constexpr int LowerLimits = 32;
constexpr int UpperLimits = 33;
constexpr int ChoiceListBase = 100;

// The row without surrounding blanks, read in place (empty when
// SheetRowText gives an empty text).
std::string_view nameAt(const CSVTiedosto& sheet, int group, int row)
{
    // The view points into the sheet's own line, so it must not be kept across a change of the
    // sheet's rows. A caller that needs the name longer copies it, as addNames does.
    const std::string* line = row >= 1 ? sheet.FindRow(group, row) : nullptr;
    return line ? TrimView(*line) : std::string_view();
}

// The names of rows 1..rows of the group, without surrounding blanks, added
// to names.
void addNames(const CSVTiedosto& sheet, int group, int rows, std::vector<std::string>& names)
{
    for (int i = 1; i <= rows; ++i)
        names.emplace_back(nameAt(sheet, group, i));
}

// Shared path of the single-row evaluations and of evaluateChain. A row outside the file is
// calculated as an empty formula instead of being skipped, so v and code are then whatever the
// evaluator gives for an empty text.
double evaluateRow(QEL_Kaava& k, const CSVTiedosto& sheet, int group, int row, int* code)
{
    // The row as SheetRowText gives it, read in place.
    const std::string* line = row >= 1 ? sheet.FindRow(group, row) : nullptr;
    const double v = k.Calculate(line ? std::string_view(*line) : std::string_view(), code);
    // Asked straight after Calculate, while the evaluator still describes this row's formula and
    // the group and row to report are at hand.
    if (k.UnknownName() || k.TokensOverLimit())
        NoteFormulaProblem(k, sheet, group, row);
    return v;
}

// Evaluates the formulas of formulaGroup rows 1..rows in order and stores
// each into the variable named by the same row of nameGroup.
void evaluateChain(QEL_Kaava& k, const CSVTiedosto& sheet, int nameGroup, int formulaGroup, int rows,
                   int decimals)
{
    for (int i = 1; i <= rows; ++i) {
        // Each result is stored before the next row is evaluated, so a formula may use the names
        // of the rows above it. A name further down still has its earlier value, which makes the
        // row order of the sheet part of the calculation.
        double v = evaluateRow(k, sheet, formulaGroup, i, nullptr);
        k.SetNumber(nameAt(sheet, nameGroup, i), v, decimals);
    }
}

// The leading number of a row as a whole number, truncated toward zero.
int wholeNumber(const std::string& text)
{
    double v = num::parseLeadingDouble(text);
    // Written as a negated comparison so that NaN, which fails every comparison, also ends in 0.
    // Converting a double outside the range of int is undefined, hence the test before the cast.
    // "2.9" gives 2, "-2.9" gives -2 and "3000000000" gives 0.
    if (!(std::fabs(v) < 2147483648.0))
        return 0;
    return static_cast<int>(v);
}

} // namespace

// ---------------------------------------------------------------------------
// VarahtelyLaskenta

VarahtelyLaskenta::VarahtelyLaskenta()
{
    ReadAsDataFile();
}

int VarahtelyLaskenta::ParameterCount() const
{
    // A parameter needs both a name (group 1) and a value (group 31), so the shorter group
    // decides: 12 names with 10 values make 10 parameters.
    return std::min(GetRowCount(1), GetRowCount(31));
}

int VarahtelyLaskenta::StructureVariableCount() const
{
    return std::min(GetRowCount(2), GetRowCount(13));
}

std::vector<std::string> VarahtelyLaskenta::KnownNames() const
{
    // Wider than the variables LoadSheetVariables declares: the names from outside and those of
    // groups 201 and 251 are included, so that a formula using one of them is not taken for a
    // damaged row.
    std::vector<std::string> names = provided_;
    addNames(*this, 1, ParameterCount(), names);
    addNames(*this, 2, StructureVariableCount(), names);
    addNames(*this, 201, GetRowCount(201), names);
    addNames(*this, 251, GetRowCount(251), names);
    return names;
}

// Starts the evaluator afresh from the sheet. Values set by SetVariableFromLine and results of
// SetDerivedVariables are dropped, so both have to be applied again afterwards, the derived ones
// last because their formulas read the others.
void VarahtelyLaskenta::LoadSheetVariables()
{
    evaluator_.SetKnownNames(KnownNames());
    evaluator_.ClearVariables();
    const int parameters = ParameterCount();
    // The value is handed over as the row's text, not evaluated here. Parameters are declared
    // before structure variables, and RuleOf looks names up in the same order.
    for (int i = 1; i <= parameters; ++i)
        evaluator_.AddVariable(nameAt(*this, 1, i), SheetRowText(*this, 31, i));
    const int structure = StructureVariableCount();
    for (int i = 1; i <= structure; ++i)
        evaluator_.AddVariable(nameAt(*this, 2, i), SheetRowText(*this, 13, i));
}

void VarahtelyLaskenta::VariableText(int i, std::string& text) const
{
    const std::string* name = evaluator_.GetVariableName(i);
    const std::string* value = evaluator_.GetVariableText(i);
    // Gives the "name;value" form that ReadVariableLine takes apart. When there is no variable i,
    // text keeps what it held.
    if (name && value)
        text = *name + ";" + *value;
}

int VarahtelyLaskenta::SetVariableFromLine(const std::string& line)
{
    std::string name, value;
    if (!CheckVariableLine(line, name, value).empty())
        return 1;
    // The two results run opposite ways: SetVariable answers 1 when it has set the value, while
    // this method answers 0 for success and 1 for a refused line or a variable that was not set.
    return evaluator_.SetVariable(name, value) == 1 ? 0 : 1;
}

std::string VarahtelyLaskenta::KeyedVariable(int line) const
{
    if (line < 1 || line > GetRowCount(KeyedVariableGroup))
        return {};
    const std::string name = Trim(SheetRowText(*this, KeyedVariableGroup, line));
    // A row of "?" stands for no variable. A name containing ';' could not be written as a
    // variable's line either, since ReadVariableLine accepts exactly one ';'.
    if (name == "?" || name.find(';') != std::string::npos)
        return {};
    return name;
}

// Checks only the form of a line and returns the problem as text, empty when there is none. The
// name and value are written only on success, so a refused line leaves the caller's strings as
// they were.
std::string VarahtelyLaskenta::ReadVariableLine(const std::string& line, std::string& name, std::string& value)
{
    const std::size_t separator = line.find(';');
    // Exactly one ';' is accepted, even inside quotes: L;"a;b" is refused although its value is a
    // quoted text.
    if (separator == std::string::npos || line.find(';', separator + 1) != std::string::npos)
        return EscapedText(line, 40) + " is not a variable's line (a name, ';' and its value)";
    const std::string named = Trim(line.substr(0, separator));
    if (named.empty())
        return EscapedText(line, 40) + " names no variable before its ';'";
    const std::string written = line.substr(separator + 1);
    std::string text = Trim(written);
    if (text.empty())
        return "the value of " + EscapedText(named, 40) + " is empty";
    const std::string what = "the value of " + EscapedText(named, 40) + " (" + EscapedText(written, 40) + ")";
    // A text, as the evaluator holds one: in double quotes.
    const bool quotedText = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    double v = 0.0;
    // The range given here is that of the finite doubles. The limits of the sheet are not looked
    // at until ValueProblem.
    if (!quotedText && ParseNumberInRange(text, v, -DBL_MAX, DBL_MAX) != 0)
        return what + " is neither a number nor a text in double quotes";
    name = named;
    value = text;
    return "";
}

// Collects what the sheet says about a variable's value. Computed names are looked for first, then
// parameters, then structure variables, and the first match decides. A name found in none of them
// gets the default rule.
VarahtelyLaskenta::ValueRule VarahtelyLaskenta::RuleOf(std::string_view name) const
{
    ValueRule rule;
    // The row of the group that names the variable first (0: none).
    const auto row = [&](int group, int rows) {
        for (int i = 1; i <= rows; ++i)
            if (nameAt(*this, group, i) == name)
                return i;
        return 0;
    };
    // A name in group 201 or 251 counts as computed even if it is also a parameter. Its range is
    // opened to the finite doubles, so no sheet limit applies to it.
    if (row(201, GetRowCount(201)) || row(251, GetRowCount(251))) {
        rule.computed = true;
        rule.text = false;
        rule.low = -DBL_MAX;
        rule.high = DBL_MAX;
        return rule;
    }
    // The first character of the sheet's own value decides whether the variable holds a text or a
    // number.
    const auto quoted = [&](int group, int i) {
        const std::string* value = FindRow(group, i);
        return value && !value->empty() && value->front() == '"';
    };
    // A parameter is declared before a structure variable of its name.
    if (const int i = row(1, ParameterCount())) {
        rule.text = quoted(31, i);
        const int kind = ParameterKind(i);
        if (kind == ChoiceKind) {
            rule.whole = true;
            // A choice is stored as the position in its list, with 0 for none. If parameter 3 has
            // five rows in group 103, it takes 0 to 5.
            rule.low = 0.0;
            rule.high = GetRowCount(ChoiceListBase + i);
            rule.lowGiven = rule.highGiven = true;
        } else if (kind > 0) {
            // A side without a usable limit keeps its default and its Given flag stays false. The
            // messages depend on that flag to tell a limit of the sheet from the range of the
            // program. A given limit is cut at RealFieldLimit.
            if (const std::optional<double> low = Limit(LowerLimits, i)) {
                rule.low = std::max(-RealFieldLimit, *low);
                rule.lowGiven = true;
            }
            if (const std::optional<double> high = Limit(UpperLimits, i)) {
                rule.high = std::min(RealFieldLimit, *high);
                rule.highGiven = true;
            }
            // The sheet's own value of the parameter is one it takes, also
            // where it lies outside the limits the sheet gives (a user's
            // sheet that lowered the value and not the limit): members
            // design with it and save it, and their files open again. The
            // start tells such a value (OwnValueOutsideLimits).
            if (const std::optional<double> own = OwnNumber(i)) {
                // This can only widen the range: limits of 10 to 50 with an own value of 5 give 5
                // to 50. The Given flags stay as they are.
                rule.low = std::min(rule.low, *own);
                rule.high = std::max(rule.high, *own);
            }
        }
        return rule;
    }
    // Structure variables have no limits in the sheet, so only the choice between text and number
    // is set.
    if (const int i = row(2, StructureVariableCount()))
        rule.text = quoted(13, i);
    return rule;
}

std::optional<double> VarahtelyLaskenta::Limit(int group, int i) const
{
    // A missing row and a blank row both mean that this side has no limit, which differs from a
    // limit of 0.
    if (GetRowCount(group) < i || Trim(SheetRowText(*this, group, i)).empty())
        return std::nullopt;
    // A copy of the evaluator: reading a limit changes nothing of the
    // sheet's own.
    QEL_Kaava k = evaluator_;
    int code = 0;
    const double v = evaluateRow(k, *this, group, i, &code);
    // A formula that does not end in a finite number counts as no limit. As the formula may name
    // variables, the same limit can change with the values the evaluator holds at the time of the
    // call.
    if ((code != QEL_Kaava::Value && code != QEL_Kaava::NameValue) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Answers only for a text that is not itself a complete number but begins with one: "12 mm" gives
// 12, while "12", a quoted text and "abc" give nothing. OwnValueNotice relies on this to tell
// values that are read differently from how they are written.
std::optional<double> VarahtelyLaskenta::LeadingValue(std::string_view text)
{
    const std::string trimmed = Trim(std::string(text));
    double plain = 0.0;
    if (trimmed.empty() || trimmed.front() == '"' || num::parseDouble(trimmed, plain))
        return std::nullopt;
    std::size_t used = 0;
    const double v = num::parseLeadingDouble(trimmed, &used);
    // The count of characters used separates a text without a leading number from one that really
    // begins with 0.
    if (used == 0 || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> VarahtelyLaskenta::OwnNumber(int i) const
{
    const std::string text = Trim(SheetRowText(*this, 31, i));
    double v = 0.0;
    // A complete number is taken as it is; otherwise the leading number counts and no formula is
    // evaluated, so "25+5" gives 25, not 30.
    if (num::parseDouble(text, v) && std::isfinite(v))
        return v;
    return LeadingValue(text);
}

// Explains a sheet value that the program takes in a way its author may not expect. An empty text
// means there is nothing to tell. Group 31 stands for the parameters, and another group is treated
// as the structure variables' values.
std::string VarahtelyLaskenta::OwnValueNotice(int group, int i) const
{
    const int names = group == 31 ? 1 : 2;
    const int rows = group == 31 ? ParameterCount() : StructureVariableCount();
    if (i < 1 || i > rows)
        return "";
    const std::string name(nameAt(*this, names, i));
    const std::string file = textfile::fileNameOf(FileName());
    const std::string text = Trim(SheetRowText(*this, group, i));
    // A value that is no number as a file holds one (a formula, a word):
    // the sheet reads its leading number, as members have designed with it.
    if (const std::optional<double> leading = LeadingValue(text))
        return "the sheet " + file + " gives its " + (group == 31 ? "parameter " : "variable ") +
                   EscapedText(name, 40) + " the value " + EscapedText(text, 40) + " (group " +
                   std::to_string(group) + " row " + std::to_string(i) + "), which is no number: the program reads "
                   "it as its leading number, " + num::general(*leading, 10) + ", as the sheet's own value, and "
                   "saves that number";
    // Only parameters of a positive kind other than a choice have limits that RuleOf reads from
    // groups 32 and 33, so the rest have nothing to be outside of.
    if (group != 31 || ParameterKind(i) <= 0 || ParameterKind(i) == ChoiceKind)
        return "";
    const std::optional<double> own = OwnNumber(i);
    if (!own)
        return "";
    // The limits are read directly and not through RuleOf, whose range has already been widened to
    // include the own value and could never show it as lying outside.
    const std::optional<double> low = Limit(LowerLimits, i), high = Limit(UpperLimits, i);
    if ((!low || *own >= *low) && (!high || *own <= *high))
        return "";
    // At least one limit exists here, since without both the test above has returned. That is why
    // the last branch may read high without asking.
    const std::string limits = low && high ? num::general(*low, 10) + " to " + num::general(*high, 10)
                               : low       ? "at least " + num::general(*low, 10)
                                           : "at most " + num::general(*high, 10);
    // Now the widened range is wanted. With limits of 10 to 50 and an own value of 5, the notice
    // names 10 to 50 as the limits and 5 to 50 as the values taken.
    const ValueRule rule = RuleOf(name);
    return "the sheet " + file + " gives its parameter " + EscapedText(name, 40) +
           " the value " + num::general(*own, 10) + " (group 31 row " + std::to_string(i) + "), outside the limits " +
           limits + " it gives it (groups 32 and 33 row " + std::to_string(i) + "): the program takes " +
           num::general(*own, 10) + " as the parameter's own value, and a value from " + num::general(rule.low, 10) +
           " to " + num::general(rule.high, 10) + " for it";
}

// Offers a replacement only for a number beyond a limit the sheet gives: with limits of 10 to 50,
// a value of 60 gives 50, while 30 gives nothing because it is already taken.
std::optional<double> VarahtelyLaskenta::NearestTaken(const std::string& name, const std::string& value) const
{
    const ValueRule rule = RuleOf(name);
    double v = 0.0;
    if (rule.computed || (!value.empty() && value.front() == '"') || !num::parseDouble(value, v))
        return std::nullopt;
    // A fraction is not rounded to a list position, as that would pick an item nobody named.
    if (rule.whole && v != std::floor(v))
        return std::nullopt;
    // A bound that comes only from the program's own range is not offered as a replacement.
    if (v < rule.low && rule.lowGiven)
        return rule.low;
    if (v > rule.high && rule.highGiven)
        return rule.high;
    return std::nullopt;
}

int VarahtelyLaskenta::ParameterKind(int i) const
{
    // A sheet whose group 21 ends before row i leaves the parameter an ordinary number.
    if (i < 1 || GetRowCount(21) < i)
        return NumberKind;
    // A copy of the evaluator: reading the kind changes nothing of the
    // sheet's own.
    QEL_Kaava k = evaluator_;
    const double v = std::trunc(evaluateRow(k, *this, 21, i, nullptr));
    // NaN and values too large for int become 0, which RuleOf treats as a kind without limits.
    return std::fabs(v) < 2147483648.0 ? static_cast<int>(v) : 0;
}

std::string VarahtelyLaskenta::LimitsText(std::string_view name) const
{
    const ValueRule rule = RuleOf(name);
    const std::string file = textfile::fileNameOf(FileName());
    const std::string sheet = file.empty() ? std::string("the sheet") : "the sheet " + file;
    const std::string low = num::general(rule.low, 10), high = num::general(rule.high, 10);
    // Asked first because a choice has both Given flags set as well and would otherwise be
    // described as having plain limits.
    if (rule.whole)
        return low + " to " + high + ", the positions of the items of its list in " + sheet + " (0: none)";
    if (rule.lowGiven && rule.highGiven)
        return low + " to " + high + ", the limits " + sheet + " gives it";
    if (rule.lowGiven)
        return "at least " + low + ", the least value " + sheet + " gives it";
    if (rule.highGiven)
        return "at most " + high + ", the greatest value " + sheet + " gives it";
    return low + " to " + high + ", the numbers the program works with";
}

// Tests in order the text form, the number form, whole positions and last the range, and returns
// the first problem found, or an empty text. The value is expected trimmed, as ReadVariableLine
// leaves it.
std::string VarahtelyLaskenta::ValueProblem(const std::string& name, const std::string& value) const
{
    const ValueRule rule = RuleOf(name);
    const std::string what = "the value of " + EscapedText(name, 40) + " (" + EscapedText(value, 40) + ")";
    const std::string file = textfile::fileNameOf(FileName());
    const std::string sheet = file.empty() ? std::string("the sheet") : "the sheet " + file;
    if (!value.empty() && value.front() == '"')
        return rule.text ? "" : what + " is a text, where " + sheet + " computes with a number";
    double v = 0.0;
    if (!num::parseDouble(value, v))
        return what + " is neither a number nor a text in double quotes";
    if (rule.whole && v != std::floor(v))
        return what + " is not a whole number, one of the positions of the items of its list in " + sheet +
               " (0: none)";
    if (v >= rule.low && v <= rule.high)
        return "";
    const bool below = v < rule.low;
    // Only the side that was crossed matters. Where the sheet gives no limit on that side, the
    // message must not blame the sheet.
    if (below ? !rule.lowGiven : !rule.highGiven)
        return what + " lies outside the numbers the program works with";
    if (rule.whole || (rule.lowGiven && rule.highGiven))
        return what + " lies outside " + LimitsText(name);
    return what + (below ? " lies below " + num::general(rule.low, 10) + ", the least value "
                         : " lies above " + num::general(rule.high, 10) + ", the greatest value ") +
           sheet + " gives it";
}

std::string VarahtelyLaskenta::CheckVariableLine(const std::string& line, std::string& name, std::string& value) const
{
    // Both checks work on local strings, so name and value change only once the line has passed
    // the form check and the sheet's rule.
    std::string named, text;
    std::string problem = ReadVariableLine(line, named, text);
    if (problem.empty())
        problem = ValueProblem(named, text);
    if (!problem.empty())
        return problem;
    name = std::move(named);
    value = std::move(text);
    return "";
}

// Either pointer may be null when the caller wants only the other form. For a row outside the
// parameters both targets keep their old contents, so a caller should initialise them.
void VarahtelyLaskenta::ParameterLine(int group, int i, std::string* text, double* number) const
{
    if (i < 1 || i > ParameterCount())
        return;
    std::string row = SheetRowText(*this, group, i);
    // The number has to be read before the text is moved out of row below.
    if (number)
        *number = num::parseLeadingDouble(row);
    if (text)
        *text = std::move(row);
}

// Works like ParameterLine, but bounded by the count of structure variables.
void VarahtelyLaskenta::StructureVariableLine(int group, int i, std::string* text, double* number) const
{
    if (i < 1 || i > StructureVariableCount())
        return;
    std::string row = SheetRowText(*this, group, i);
    if (number)
        *number = num::parseLeadingDouble(row);
    if (text)
        *text = std::move(row);
}

void VarahtelyLaskenta::VariableValueText(const std::string& name, std::string& text) const
{
    const std::string* value = evaluator_.FindVariableText(name);
    // A name without a variable is returned as its own value, so the caller cannot tell the two
    // cases apart from the text.
    text = value ? *value : name;
}

int VarahtelyLaskenta::EvaluateSelector(int j, int* code)
{
    // Selector 0 lies apart from the others, in group 200 row 1; selector j lies in group 301 row
    // j. The formulas read the evaluator's current variables.
    double v = j == 0 ? EvaluateSheetLine(200, 1, code) : EvaluateSheetLine(301, j, code);
    // A selector switches a check on (1) or off (0); any other value is a
    // damaged row, which must not quietly switch the check off.
    if (v != 0.0 && v != 1.0)
        datareads::NoteBadRow(FileName(), j == 0 ? 200 : 301, j == 0 ? 1 : j,
                              "a selector that is neither 0 (off) nor 1 (on)");
    // A value other than 0 or 1 is noted but still returned: 2 stays 2, and 0.5 becomes 0. Large
    // values stop at the ends of int, because casting them would be undefined.
    v = std::trunc(v);
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

int VarahtelyLaskenta::CheckId(int j) const
{
    // The row is read as a number and not evaluated, so a formula here would count only by its
    // leading number.
    return wholeNumber(SheetRowText(*this, 300, j));
}

int VarahtelyLaskenta::CheckType(int j) const
{
    return wholeNumber(SheetRowText(*this, 305, j));
}

void VarahtelyLaskenta::SetDerivedVariables()
{
    // Needs LoadSheetVariables first, since the formulas read the sheet's variables. Group 211
    // holds the formula for the name in the same row of group 201, and the names set the count: a
    // name without a formula row gets the result of an empty formula.
    evaluateChain(evaluator_, *this, 201, 211, GetRowCount(201), 6);
}

double VarahtelyLaskenta::EvaluateSheetLine(int group, int row, int* code)
{
    return evaluateRow(evaluator_, *this, group, row, code);
}

// ---------------------------------------------------------------------------
// ReikaLaskenta

ReikaLaskenta::ReikaLaskenta()
{
    ReadAsDataFile();
}

void ReikaLaskenta::SetProvidedNames(int set, std::vector<std::string> names)
{
    // A set other than 1 or 2 is ignored. The names reach the evaluators at the next
    // LoadHoleSheet, which hands over the lists KnownNames builds.
    if (set == 1 || set == 2)
        provided_[set - 1] = std::move(names);
}

std::vector<std::string> ReikaLaskenta::KnownNames(int set) const
{
    std::vector<std::string> names;
    if (set != 1 && set != 2)
        return names;
    names = provided_[set - 1];
    // The two sets belong to separate evaluators, so a name known to one is not thereby known to
    // the other. Groups 101 and 501 are cut to the rows that also have a value, just as
    // LoadHoleSheet declares them.
    if (set == 1) {
        addNames(*this, 101, std::min(GetRowCount(101), GetRowCount(111)), names);
        addNames(*this, 121, GetRowCount(121), names);
        addNames(*this, 122, GetRowCount(122), names);
    } else {
        addNames(*this, 501, std::min(GetRowCount(501), GetRowCount(511)), names);
        addNames(*this, 521, GetRowCount(521), names);
    }
    return names;
}

// Resets both evaluators together, so results that RunRuleSet stored earlier are lost and the rule
// sets have to be run again.
void ReikaLaskenta::LoadHoleSheet()
{
    first_.SetKnownNames(KnownNames(1));
    second_.SetKnownNames(KnownNames(2));
    first_.ClearVariables();
    second_.ClearVariables();
    const int pairs1 = std::min(GetRowCount(101), GetRowCount(111));
    for (int i = 1; i <= pairs1; ++i)
        first_.AddVariable(nameAt(*this, 101, i), SheetRowText(*this, 111, i));
    // These names have no value in the sheet. Declaring them at 0 lets a formula read them before
    // a result has been stored.
    for (int group : {121, 122}) {
        const int rows = GetRowCount(group);
        for (int i = 1; i <= rows; ++i)
            first_.AddVariable(nameAt(*this, group, i), "0.0");
    }
    const int pairs2 = std::min(GetRowCount(501), GetRowCount(511));
    for (int i = 1; i <= pairs2; ++i)
        second_.AddVariable(nameAt(*this, 501, i), SheetRowText(*this, 511, i));
    const int rows = GetRowCount(521);
    for (int i = 1; i <= rows; ++i)
        second_.AddVariable(nameAt(*this, 521, i), "0.0");
}

void ReikaLaskenta::SectionLine(int group, int i, std::string* text, double* number) const
{
    if (i < 1 || i > GetRowCount(group))
        return;
    std::string row = SheetRowText(*this, group, i);
    if (number)
        *number = num::parseLeadingDouble(row);
    if (text)
        *text = std::move(row);
}

int ReikaLaskenta::RuleCount(int a) const
{
    // Group a holds the names or messages of the rules and group a + 10 their formulas, so a rule
    // counts only if it has both: for 121 the formulas are in group 131.
    return std::min(GetRowCount(a), GetRowCount(a + 10));
}

void ReikaLaskenta::RunRuleSet(int a)
{
    // Stores with 9 decimals, where the other two classes store their derived values with 6.
    evaluateChain(EvaluatorFor(a), *this, a, a + 10, GetRowCount(a), 9);
}

int ReikaLaskenta::EvaluateHoleCondition(int a, int b, std::string* message)
{
    if (b < 1 || b > RuleCount(a))
        return 0;
    // The sign does not matter: a result of -1 meets the condition just as 1 does.
    const double v = std::fabs(evaluateRow(EvaluatorFor(a), *this, a + 10, b, nullptr));
    // The negated test also treats NaN as not met. The thresholds leave room for rounding: 0.005
    // gives 0, 1 gives 1 and 2 gives 2. Without a message target the answer is 0 whatever the
    // formula gave, and message is written only when the condition is met.
    if (!(v > 0.01) || !message)
        return 0;
    *message = SheetRowText(*this, a, b);
    return v > 1.01 ? 2 : 1;
}

double ReikaLaskenta::RuleResult(int a, int b, int* code)
{
    // A row that does not exist answers 1.0 with the code of an ordinary value, so to the caller
    // it looks like a row whose formula gives 1.
    if (b < 1 || b > GetRowCount(a)) {
        if (code)
            *code = QEL_Kaava::Value;
        return 1.0;
    }
    return evaluateRow(EvaluatorFor(a), *this, a, b, code);
}

// ---------------------------------------------------------------------------
// KaavojenLaskenta

KaavojenLaskenta::KaavojenLaskenta()
{
    ReadAsDataFile();
}

void KaavojenLaskenta::SetProvidedNames(int a, std::vector<std::string> names)
{
    // Each group a has one list: a second call for the same group replaces it, and a new group is
    // appended.
    for (auto& [group, list] : provided_)
        if (group == a) {
            list = std::move(names);
            return;
        }
    provided_.emplace_back(a, std::move(names));
}

std::vector<std::string> KaavojenLaskenta::KnownNames(int a, int b, int c) const
{
    std::vector<std::string> names;
    for (const auto& [group, list] : provided_)
        if (group == a)
            names = list;
    addNames(*this, a, GetRowCount(a), names);
    addNames(*this, b, std::min(GetRowCount(b), GetRowCount(c)), names);
    return names;
}

// Prepares the evaluator for one bearing: the names of groups a and b are declared with the value
// 0 for the caller to fill. Group c only limits how many rows of b count; its texts are not used
// as values here.
void KaavojenLaskenta::LoadBearingVariables(int a, int b, int c)
{
    // The same groups of the same lines declared into an evaluator that
    // has gained or lost no variable since: the names stand where the last
    // load put them, only their values go back to 0.
    if (loaded_.revision == Revision() && loaded_.layout == evaluator_.Layout() && loaded_.a == a &&
        loaded_.b == b && loaded_.c == c) {
        evaluator_.ResetVariablesToZero();
        return;
    }
    evaluator_.SetKnownNames(KnownNames(a, b, c));
    evaluator_.ClearVariables();
    const int names = GetRowCount(a);
    for (int i = 1; i <= names; ++i)
        evaluator_.AddVariable(nameAt(*this, a, i), "0.0");
    const int pairs = std::min(GetRowCount(b), GetRowCount(c));
    for (int i = 1; i <= pairs; ++i)
        evaluator_.AddVariable(nameAt(*this, b, i), "0.0");
    // Recorded after the declarations, because they change the layout. A layout taken earlier
    // would not match at the next call, and the short way above would never be used.
    loaded_ = {Revision(), evaluator_.Layout(), a, b, c};
}

void KaavojenLaskenta::FindChainInputs()
{
    const std::uint64_t layout = evaluator_.Layout();
    // Once the inputs are exactly known they hold until variables come or go or the separator
    // changes. An inexact list is worked out again at each call.
    if (chain_.inputsExact && chain_.inputsLayout == layout && chain_.inputsSeparator == evaluator_.separator)
        return;
    // A formula reads the variables of its names; those of the chain's own
    // rows above it hold what the chain wrote. Until every formula's names
    // are known (each has been evaluated once) the chain reads every
    // variable.
    const std::size_t rows = chain_.formulas.size();
    const std::size_t count = static_cast<std::size_t>(evaluator_.GetVariableCount());
    std::vector<unsigned char> written(count, 0), read(count, 0);
    std::vector<std::size_t> names;
    // The positions must belong to the current layout; otherwise the slots of the chain's own
    // names are not known and the inputs cannot be narrowed.
    bool exact = chain_.layout == layout && chain_.positions.size() == rows;
    for (std::size_t i = 0; i < rows && exact; ++i) {
        exact = evaluator_.FormulaReads(chain_.formulas[i], names) && chain_.positions[i] < count;
        // Reads are marked before the row's own name counts as written, so a formula that uses its
        // own variable makes it an input. With A = x + 1 followed by B = A * y, the inputs are x
        // and y, but not A.
        for (std::size_t k = 0; k < names.size() && exact; ++k)
            if (names[k] != QEL_Kaava::NoSlot && names[k] < count && !written[names[k]])
                read[names[k]] = 1;
        if (exact)
            written[chain_.positions[i]] = 1;
    }
    chain_.inputs.clear();
    for (std::size_t slot = 0; slot < count; ++slot)
        if (!exact || read[slot])
            chain_.inputs.push_back(slot);
    chain_.inputsExact = exact;
    chain_.inputsLayout = layout;
    chain_.inputsSeparator = evaluator_.separator;
    // Kept runs hold their start values in the order of this list, so a new list must get a new
    // number to keep older runs from matching. Runs made with an inexact list are therefore not
    // reused.
    ++chain_.inputsNumber;
}

// Runs the chain of formulas in group b and stores each result under the name in the same row of
// group a. The outcome equals a plain evaluation row by row; the rest of the work is to avoid
// calculating again from a start already seen.
void KaavojenLaskenta::SetBearingDerived(int a, int b)
{
    // The names and formulas of the chain are read from the lines once;
    // the names' variable positions are looked up again only when the
    // evaluator gained or lost variables.
    if (chain_.revision != Revision() || chain_.a != a || chain_.b != b) {
        const int rows = std::min(GetRowCount(a), GetRowCount(b));
        chain_.names.clear();
        chain_.formulas.clear();
        for (int i = 1; i <= rows; ++i) {
            chain_.names.emplace_back(nameAt(*this, a, i));
            chain_.formulas.push_back(SheetRowText(*this, b, i));
        }
        chain_.revision = Revision();
        chain_.a = a;
        chain_.b = b;
        // Whatever was derived from the old lines goes with them. Above all, the kept runs hold
        // results of the former formulas and must not survive a change of rows or groups.
        chain_.unknown.clear();
        chain_.knownGeneration = 0;
        chain_.layout = 0;
        chain_.inputsExact = false;
        chain_.runs.clear();
        chain_.nextRun = 0;
    }
    // The damaged rows (a name that is not known, more tokens than a
    // formula may have) are found once for the known names, and noted at
    // every run: a run taken from the kept ones below evaluates nothing.
    if (chain_.knownGeneration != evaluator_.KnownGeneration()) {
        chain_.unknown.clear();
        for (std::size_t i = 0; i < chain_.formulas.size(); ++i) {
            std::string problem = FormulaProblem(evaluator_, chain_.formulas[i]);
            if (!problem.empty())
                chain_.unknown.push_back({static_cast<int>(i) + 1, std::move(problem)});
        }
        chain_.knownGeneration = evaluator_.KnownGeneration();
    }
    if (!chain_.unknown.empty() && datareads::Watching())
        for (const Chain::Unknown& u : chain_.unknown)
            datareads::NoteBadRow(FileName(), b, u.row, u.problem.c_str());
    // The formulas read nothing but the variables (all numbers here) and
    // the evaluator's rules: from the same start they give the values of
    // that run again, and only these are stored.
    const std::size_t rows = chain_.names.size();
    // A single variable holding a text turns the reuse off for this run, since only numbers can be
    // compared as a start; the formulas are then calculated as usual.
    const bool numbers = evaluator_.NumericValues(values_);
    const bool mathErrorRule = MathErrorRuleOn();
    const std::vector<double>* kept = nullptr;
    if (numbers) {
        FindChainInputs();
        start_.resize(chain_.inputs.size());
        for (std::size_t k = 0; k < chain_.inputs.size(); ++k)
            start_[k] = values_[chain_.inputs[k]];
    }
    // A kept run matches only if everything that can change a result agrees: layout, degree mode,
    // separator, math error rule, input list and input values. The values are compared bit by bit,
    // so 0.0 and -0.0 count as different, which costs no more than a new calculation.
    if (numbers)
        for (const Chain::Run& run : chain_.runs)
            if (run.layout == evaluator_.Layout() && run.degreeMode == evaluator_.degreeMode &&
                run.separator == evaluator_.separator && run.mathErrorRule == mathErrorRule &&
                run.inputsNumber == chain_.inputsNumber && run.start.size() == start_.size() &&
                std::memcmp(run.start.data(), start_.data(), start_.size() * sizeof(double)) == 0) {
                kept = &run.results;
                break;
            }
    Chain::Run fresh;
    if (numbers && !kept) {
        // The key is taken before the loop below, which writes to the same variables and may
        // declare new ones.
        fresh.layout = evaluator_.Layout();
        fresh.degreeMode = evaluator_.degreeMode;
        fresh.separator = evaluator_.separator;
        fresh.mathErrorRule = mathErrorRule;
        fresh.inputsNumber = chain_.inputsNumber;
        fresh.start = start_;
        fresh.results.reserve(rows);
    }
    for (std::size_t i = 0; i < rows; ++i) {
        // Results are kept as calculated and stored with 6 decimals on both paths, so a reused run
        // leaves the same variables behind as a calculated one.
        const double v = kept ? (*kept)[i] : evaluator_.Calculate(chain_.formulas[i]);
        if (numbers && !kept)
            fresh.results.push_back(v);
        // Tested within the loop because storing a name that had no variable changes the layout
        // and makes the looked-up positions stale for the rows that follow.
        if (chain_.layout != evaluator_.Layout()) {
            chain_.positions.resize(rows);
            for (std::size_t j = 0; j < rows; ++j)
                chain_.positions[j] = evaluator_.VariableSlot(chain_.names[j]);
            chain_.layout = evaluator_.Layout();
        }
        if (chain_.positions[i] == QEL_Kaava::NoSlot)
            evaluator_.SetNumber(chain_.names[i], v, 6);  // declares it: the next row looks the positions up again
        else
            evaluator_.SetNumberAt(chain_.positions[i], v, 6);
    }
    if (numbers && !kept) {
        constexpr std::size_t KeptRuns = 8;
        if (chain_.runs.size() < KeptRuns) {
            chain_.runs.push_back(std::move(fresh));
        } else {
            // Once eight runs are kept, the oldest is overwritten in turn: the ninth run goes to
            // place 0, the tenth to place 1.
            chain_.runs[chain_.nextRun] = std::move(fresh);
            chain_.nextRun = (chain_.nextRun + 1) % KeptRuns;
        }
    }
}

double KaavojenLaskenta::EvaluateLine(int a, int b, int* code)
{
    // Reads the variables as they stand, so the bearing's values and SetBearingDerived must come
    // first if the row uses them.
    return evaluateRow(evaluator_, *this, a, b, code);
}
