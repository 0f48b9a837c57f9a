// Formula sheets: design rules kept in group files as names paired row by
// row with values or formulas, each sheet with its own formula evaluator(s)
// holding the sheet's variables.
//
//  - VarahtelyLaskenta: the vibration and functions sheets (parameters,
//    structure variables, derived variables, selectors, numbered checks).
//  - ReikaLaskenta: the holes sheet (two evaluators: groups below 500 use
//    the first, groups from 500 on the second; rule sets a / a + 10).
//  - KaavojenLaskenta: the bearing sheet (groups named by the caller).
//
// Row i of a names group pairs with row i of its partner group. A row
// number past the end of its group reads the lines that follow (the next
// group), so partner groups must be at least as long as their name groups;
// a row past the end of the file reads as an empty text (0.0 as a formula).
// Names are read without surrounding blanks; value texts and formulas as
// written. A formula that fails counts as 0.0 and a selector as off; the
// evaluations also hand out the evaluator's result code for callers that
// must tell a failure from a zero. The sheets only read their files.
//
// A formula may name the sheet's own names (the groups each class lists
// below) and the names its users set, which they hand to the sheet before
// it is loaded (SetProvidedNames): nothing else. A formula naming another
// name, or a function that does not exist, would read something no one
// provides (nothing, or a name left over from elsewhere) and quietly give
// another value: every evaluation of such a row notes it as a bad row of
// the file (DataReads.h), which refuses the design that reads it, and the
// start-up check finds every such row before a design runs
// (FormulaProblem gives the one sentence for both). A formula longer than
// the evaluator takes is damaged the same way.
#pragma once

#include "CSVTiedosto.h"
#include "Qelkaava.h"
#include "TextParsing.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Row text of a sheet; "" for a row below 1, a row outside the file or a
// missing group.
std::string SheetRowText(const CSVTiedosto& sheet, int group, int row);

// What is wrong with a formula row that names the unknown name (function:
// it stands before a bracket), as a bad row's problem: "a formula naming
// \"c_spam\", which is neither a name of the sheet nor one the design sets".
std::string UnknownNameProblem(const std::string& name, bool function);

// What is wrong with a formula of more tokens than the evaluator takes
// (QEL_Kaava::MaxTokens): it fails whatever the variables hold.
std::string TooLongProblem(std::size_t tokens);

// What is wrong with the formula whatever the variables hold, as a bad
// row's problem: more tokens than the evaluator takes, or a name the
// evaluator's known names lack. "" when nothing is. The start-up check and
// the evaluations of the design ask this one rule.
std::string FormulaProblem(QEL_Kaava& evaluator, std::string_view formula);
// The same for the formula the evaluator evaluated last.
std::string LastFormulaProblem(const QEL_Kaava& evaluator);

// Notes row of group as a bad row of the sheet's file when the formula the
// evaluator evaluated last is damaged (LastFormulaProblem).
void NoteFormulaProblem(const QEL_Kaava& evaluator, const CSVTiedosto& sheet, int group, int row);

class VarahtelyLaskenta : public CSVTiedosto {
public:
    VarahtelyLaskenta();

    // Clears the variables, then declares the parameters (groups 1 / 31)
    // and the structure variables (groups 2 / 13); the first value of a
    // repeated name wins. The evaluator's known names become KnownNames().
    void LoadSheetVariables();
    // The names the sheet's users set besides the sheet's own.
    void SetProvidedNames(std::vector<std::string> names) { provided_ = std::move(names); }
    // The names its formulas may read: the parameters, the structure
    // variables, the derived variables (group 201), the carried variables
    // (group 251) and the provided names.
    std::vector<std::string> KnownNames() const;
    // The smaller row count of groups 1 and 31, and of groups 2 and 13.
    int ParameterCount() const;
    int StructureVariableCount() const;
    int VariableCount() const { return evaluator_.GetVariableCount(); }
    // "name;value text" of variable i (0-based); text untouched when i is
    // out of range.
    void VariableText(int i, std::string& text) const;
    // Sets the variable a line names to its value, where the sheet takes
    // the line (CheckVariableLine): 0 when set, 1 when it does not
    // (nothing changed).
    int SetVariableFromLine(const std::string& line);
    // The form of a variable's line ("name;value", as VariableText writes
    // it) wherever one comes in (an input file, a value the program sets):
    // a name, one ';' and a value, a finite number read as every number of
    // a file is (ParseNumberInRange) or a text in double quotes. "" with
    // name and value set (the name and the value without the blanks around
    // them, a decimal comma read as a point) when it is one; else what is
    // wrong with it, quoting the line or the variable and its value: "the
    // value of \"a_limit\" (\"abc\") is neither a number nor a text in
    // double quotes". What a sheet takes for the variable is ValueProblem's.
    static std::string ReadVariableLine(const std::string& line, std::string& name, std::string& value);
    // The one rule of a variable's value, by the sheet's own groups, for
    // every value that comes in (an input file's line, a key of a call, a
    // settings window, a value the program sets):
    //  - a variable the sheet computes (a derived variable, group 201, or
    //    a carried one, group 251) holds any finite number, the sheet's own
    //    results whatever their size, so that whatever the sheet computed is
    //    read back as it was written;
    //  - a parameter (groups 1/31) of a number kind (ParameterKind above 0)
    //    lies within the limits of its row of groups 32 (lowest) and 33
    //    (highest) where the sheet gives them; a choice (ChoiceKind) is the
    //    position of an item of its list (group 100 + i), 0 when none is
    //    picked, as the settings window writes it; a parameter for
    //    information only (a kind below 1) has no limits;
    //  - any other number lies within the numbers the program works with;
    //  - a text in double quotes is taken only where the sheet's own value
    //    of the variable (group 31 or 13) is one, the sheet using it as a
    //    text, or for a name the sheet does not hold; where the sheet
    //    computes with a number it is refused.
    struct ValueRule {
        double low = -RealFieldLimit, high = RealFieldLimit;
        bool lowGiven = false, highGiven = false;  // the sheet gives low / high
        bool whole = false;     // a whole number
        bool text = true;       // a text in double quotes is taken too
        bool computed = false;  // any finite number
    };
    ValueRule RuleOf(std::string_view name) const;
    // The limit of parameter i that row i of group 32 (lowest) or 33
    // (highest) gives, as the sheet computes it (the row's formula over the
    // variables as they stand): none where the group lacks the row, the row
    // is empty or its formula gives no value.
    std::optional<double> Limit(int group, int i) const;
    // How the evaluator reads a value text that is neither a number as a
    // file holds one nor a text in double quotes (a formula or a word a
    // user's sheet gives as a variable's own value, "2*0.75"): its leading
    // number ("2"); none for a number, a text in double quotes, a text
    // without a leading number or one that is not finite. Blanks around
    // the text are not read.
    static std::optional<double> LeadingValue(std::string_view text);
    // The sheet's own value of parameter i (row i of group 31) where it is
    // a number, or a text the evaluator reads as its leading number.
    std::optional<double> OwnNumber(int i) const;
    // What the start tells once of the sheet's own value of row i of group
    // 31 (a parameter) or 13 (a structure variable), naming the file, the
    // group, the row and the value: a value that is no number, which the
    // program reads as its leading number (LeadingValue), or a parameter's
    // number outside the limits the sheet gives it; "" for neither. The
    // rule of the variable takes such a value (RuleOf), and the start goes
    // on.
    std::string OwnValueNotice(int group, int i) const;
    // A number outside the rule of the variable whose rule the sheet's own
    // groups bound there (a parameter's limits, a choice's list), as a file
    // an earlier version saved may hold it: the bound nearest to it, which
    // the reader takes in its place and tells. None where the value is
    // within the rule, no number, a text, a fraction of a whole number or
    // outside the numbers the program works with.
    std::optional<double> NearestTaken(const std::string& name, const std::string& value) const;
    // The kind of parameter i (row i of group 21, evaluated over the
    // variables as they stand; 1, a number, where the group lacks the row).
    static constexpr int NumberKind = 1;
    static constexpr int ChoiceKind = 21;
    int ParameterKind(int i) const;
    // "" when the sheet takes the value (a value as ReadVariableLine gives
    // it) for the variable; else what is wrong with it, quoting the
    // variable and its value and naming the sheet's file: "the value of
    // \"f1_limit\" (\"0\") lies outside 8 to 40, the limits the sheet
    // vibration001.dat gives it".
    std::string ValueProblem(const std::string& name, const std::string& value) const;
    // The range of the rule of the variable as a message names it: "0.5 to
    // 2.5, the limits the sheet vibration001.dat gives it", "at least 8,
    // the least value the sheet ... gives it", "0 to 3, the positions of
    // the items of its list in the sheet ... (0: none)".
    std::string LimitsText(std::string_view name) const;
    // ReadVariableLine, then ValueProblem: the rule of a line the sheet is
    // set from.
    std::string CheckVariableLine(const std::string& line, std::string& name, std::string& value) const;
    // The group whose lines name the variables that automation keys and
    // the quick structure's codes set (line 9 key 104, lines 1..10 keys
    // 601..610, lines 11..20 keys 531..540, lines 11..19 the spacing).
    static constexpr int KeyedVariableGroup = 3;
    // The one rule of which variable line `line` of that group names: its
    // text without the blanks around it; "" when it names none (a line
    // past the group's end, an empty line, "?", or a line holding ';',
    // which could not be told apart from the value).
    std::string KeyedVariable(int line) const;
    // Row i of the group as text and/or number when 1 <= i <= the parameter
    // (structure-variable) count; otherwise the outputs stay.
    void ParameterLine(int group, int i, std::string* text, double* number) const;
    void StructureVariableLine(int group, int i, std::string* text, double* number) const;
    // Value text of the variable, or the name itself when there is none.
    void VariableValueText(const std::string& name, std::string& text) const;

    // j = 0: the master selector (group 200 row 1); otherwise the selector of
    // check j (group 301). Truncated toward zero; a check is on at 1.
    int EvaluateSelector(int j, int* code = nullptr);
    int CheckCount() const { return GetRowCount(300); }
    // Row j of group 300 / 305 as a whole number (0 when no number).
    int CheckId(int j) const;
    int CheckType(int j) const;
    // Evaluates the formulas of group 211 in order into the variables named
    // by group 201 ("%.6f"); a later formula sees the earlier results.
    void SetDerivedVariables();
    // Value of the formula in the row (0.0 when it fails).
    double EvaluateSheetLine(int group, int row, int* code = nullptr);
    double CheckValue(int j, int* code = nullptr) { return EvaluateSheetLine(302, j, code); }
    double CheckLimit(int j, int* code = nullptr) { return EvaluateSheetLine(303, j, code); }
    double CheckUtilisation(int j, int* code = nullptr) { return EvaluateSheetLine(304, j, code); }

    QEL_Kaava& Evaluator() { return evaluator_; }
    const QEL_Kaava& Evaluator() const { return evaluator_; }

    // Kept for the sheet's users; the vibration check keeps "DeadLoad",
    // "PartLoad", "LiveLoad" and "LivePsii" in the first four.
    std::array<double, 10> reals{};

private:
    QEL_Kaava evaluator_;
    std::vector<std::string> provided_;
};

class ReikaLaskenta : public CSVTiedosto {
public:
    ReikaLaskenta();

    // Clears both evaluators; the first gets groups 101 / 111 and the names
    // of groups 121 and 122 with "0.0", the second groups 501 / 511 and the
    // names of group 521 with "0.0". Their known names become KnownNames(1)
    // and KnownNames(2).
    void LoadHoleSheet();
    // The names the users set in the first (set 1) or the second (set 2)
    // evaluator besides the sheet's own.
    void SetProvidedNames(int set, std::vector<std::string> names);
    // The names the formulas of a set may read: set 1 the names of groups
    // 101, 121 and 122, set 2 those of 501 and 521, and the provided names.
    std::vector<std::string> KnownNames(int set) const;
    // Row i of the group when 1 <= i <= its row count; else outputs stay.
    void SectionLine(int group, int i, std::string* text, double* number) const;
    // The smaller row count of groups a and a + 10.
    int RuleCount(int a) const;
    // Evaluates the formulas of group a + 10 in order into the variables
    // named by group a ("%.9f").
    void RunRuleSet(int a);
    // Rule b of set a as a measure of violation v = |formula of a + 10|:
    // 0 when b is out of range, v <= 0.01 or no message output is given;
    // otherwise 1 (2 when v > 1.01) and the message (row b of group a).
    int EvaluateHoleCondition(int a, int b, std::string* message);
    // Value of the formula in row b of group a; 1.0 when b is out of the
    // group, 0.0 when the formula fails.
    double RuleResult(int a, int b, int* code = nullptr);
    double RuleResult2(int a, int b, int* code = nullptr) { return RuleResult(a, b, code); }

    // The evaluator of a group: the second from group 500 on.
    QEL_Kaava& EvaluatorFor(int group) { return group >= 500 ? second_ : first_; }
    QEL_Kaava& First() { return first_; }
    QEL_Kaava& Second() { return second_; }

private:
    QEL_Kaava first_;
    QEL_Kaava second_;
    std::vector<std::string> provided_[2];
};

class KaavojenLaskenta : public CSVTiedosto {
public:
    KaavojenLaskenta();

    // Clears the variables; declares every name of group a, then the names
    // of rows 1 to min(rows of b, rows of c) of group b, all with "0.0".
    // The evaluator's known names become KnownNames(a, b, c).
    void LoadBearingVariables(int a, int b, int c);
    // The names the users set besides the sheet's own when they declare
    // the names of group a (11 a member on its support, 211 plates, 311
    // a two-part support).
    void SetProvidedNames(int a, std::vector<std::string> names);
    // The names the formulas may read after LoadBearingVariables(a, b, c):
    // the names it declares and those provided for group a.
    std::vector<std::string> KnownNames(int a, int b, int c) const;
    // For rows 1 to min(rows of a, rows of b) in order: the formula of group
    // b into the variable named by group a ("%.6f").
    void SetBearingDerived(int a, int b);
    // Value of the formula in row b of group a (0.0 when it fails).
    double EvaluateLine(int a, int b, int* code = nullptr);

    QEL_Kaava& Evaluator() { return evaluator_; }

private:
    QEL_Kaava evaluator_;
    // The provided names by the names group they go with.
    std::vector<std::pair<int, std::vector<std::string>>> provided_;
    // What the last LoadBearingVariables declared: the groups, the lines'
    // revision and the evaluator's layout right after.
    struct Loaded {
        std::uint64_t revision = 0;
        std::uint64_t layout = 0;
        int a = 0, b = 0, c = 0;
    } loaded_;
    // The names and formulas of the last derived chain, read from the
    // lines of that revision, and the names' variable positions for the
    // evaluator layout they were looked up in.
    struct Chain {
        std::uint64_t revision = 0;
        int a = 0, b = 0;
        std::vector<std::string> names;
        std::vector<std::string> formulas;
        // The rows whose formula is damaged (FormulaProblem), with what is
        // wrong, for the known names of that generation.
        struct Unknown {
            int row;
            std::string problem;
        };
        std::vector<Unknown> unknown;
        std::uint64_t knownGeneration = 0;
        std::uint64_t layout = 0;
        std::vector<std::size_t> positions;
        // The variables the chain reads before it writes them, by position,
        // for the evaluator layout and separator they were found with
        // (every variable while the formulas' names are not known); the
        // number changes with every new list.
        std::vector<std::size_t> inputs;
        bool inputsExact = false;
        std::uint64_t inputsLayout = 0;
        char inputsSeparator = ';';
        std::uint64_t inputsNumber = 0;
        // The formulas' values of the last few runs of the chain, each with
        // everything its evaluations read: the evaluator's layout and rules
        // and the values of the inputs at the start (all numbers).
        struct Run {
            std::uint64_t layout = 0;
            int degreeMode = 1;
            char separator = ';';
            bool mathErrorRule = false;
            std::uint64_t inputsNumber = 0;
            std::vector<double> start;
            std::vector<double> results;
        };
        std::vector<Run> runs;
        std::size_t nextRun = 0;
    } chain_;
    // Brings the chain's inputs up to date with the evaluator.
    void FindChainInputs();
    std::vector<double> values_;  // the variables' values at the start of a chain
    std::vector<double> start_;   // those of the chain's inputs
};
