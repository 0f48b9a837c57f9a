// The formula evaluator: reduces one formula text to one number against a
// set of named number and text variables.
//
// The grammar is small, fixed and deliberately not the usual one: the data
// files are written to it, so its corners are part of the contract.
//  - Blanks and tabs outside quotes vanish ('a b' is the name 'ab'), ',' is a
//    decimal point and ':' is '/'; two '/' tokens in a row start a comment.
//  - Numbers, "texts", names, the operators + - * / ^ = < > | &, three
//    interchangeable bracket shapes, ';' between function arguments, the
//    functions of FunctionKind (all capitals or all small letters) and PII.
//  - There is no syntax tree. The token list is reduced in place, deepest
//    bracket level first; within a level the operator groups ^, * /, + -,
//    comparisons, | & and finally brackets and function calls each scan the
//    tokens from the left. So '2*-3' fails while '-2^2' is -4, and 'x = ...'
//    is an assignment form even when x is a variable. The tokens are linked
//    in a list and each level visits only its own operators, so one
//    evaluation costs time in proportion to the formula's length.
//  - A formula whose result or any intermediate value is not a finite number
//    fails: result code 0, value 0.0. Powers go through SafePow, so with the
//    design program's power-error policy on, an overflowing or undefined
//    power gives that policy's finite values instead. A division by zero counts as such an
//    intermediate wherever it stands, also inside a function's arguments.
//  - A formula of more than MaxTokens tokens (comment excluded) fails the
//    same way, without being reduced: no data file holds one, so such a
//    formula is damaged input.
//
// Reading an evaluator (its variables' texts, a name's position) may update
// caches inside it: one evaluator is for one thread at a time.
//
// The report generator speaks a dialect of the same grammar. The dialect
// switches in KaavaDialect and the two virtual function hooks let it add text
// comparisons, its extra functions and its own result handling on top of
// this one implementation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Token kinds of the evaluator.
enum KaavaTokenKind {
    TokName = -1,      // unresolved name
    TokNumber = 0,     // literal, numeric variable, PII or reduced sub-result
    TokPlus = 1,
    TokMinus = 2,
    TokTimes = 3,
    TokDivide = 4,
    TokPower = 5,
    TokEqual = 6,
    TokLess = 7,
    TokGreater = 8,
    TokOr = 9,
    TokAnd = 10,
    TokOpen = 11,      // ( { [
    TokClose = 12,     // ) } ]
    TokSeparator = 21, // ;
    TokText = 31,      // "quoted text", value 1.0
    TokFunction = 101  // first function kind; see FunctionKind
};

// Built-in functions, by token kind.
enum KaavaFunction {
    FnSin = 101, FnCos, FnTan, FnAsin, FnAcos, FnAtan, FnSqrt, FnMax, FnMin, FnLog, FnLog10,
    FnIf, FnFloor, FnCeil, FnExp, FnPow, FnSum, FnMean, FnAbs,
    FnFirstExtra = 120  // kinds from here on belong to a dialect's extra functions
};

struct KaavaToken {
    int kind = TokName;
    int depth = 0;
    double value = 0.0;
    std::string text;
};

// Switches between the design program's grammar (the defaults) and the
// report generator's dialect.
struct KaavaDialect {
    // A text variable as the very first token reads as the number 0.0 (so
    // 't = "x"' keeps its assignment form); off: it stays a text.
    bool textVariableFirstIsZero = true;
    // '=' between two texts, and '==', '<=', '>=' between two texts (the
    // latter two true when the texts differ).
    bool compareTexts = false;
    // Result code 2 also for a name followed by several numbers or texts
    // (value: the second token's when exactly two tokens remain, else 0.0).
    bool nameWithValues = false;
    // Most arguments one function call takes, further ones are dropped;
    // 0 takes every argument.
    std::size_t maxArguments = 0;
};

class QEL_Kaava {
public:
    // Result codes of Evaluate.
    enum Result { Failed = 0, Value = 1, NameValue = 2, AssignNumber = 3, AssignText = 4 };
    // Longest formula evaluated, in tokens; a longer one fails.
    static constexpr std::size_t MaxTokens = 10000;

    explicit QEL_Kaava(const char* formula = nullptr, const KaavaDialect& dialect = KaavaDialect());
    virtual ~QEL_Kaava() = default;
    QEL_Kaava(const QEL_Kaava&) = default;
    QEL_Kaava& operator=(const QEL_Kaava&) = default;

    // Replaces the formula by a copy of the text; null leaves the old one.
    void SetFormula(const char* text);
    void SetFormula(std::string_view text);
    bool HasFormula() const { return hasFormula_; }
    // The stored formula (normalised once it has been evaluated).
    const std::string& Formula() const { return formula_; }

    // Evaluates the formula. Returns 0 failure, 1 a value, 2 a name followed
    // by a value, 3 'name = number', 4 'name = text'. value receives the
    // single token's value (1), the second token's (2), the third's (3; 1.0
    // for a text in 4), 0.0 on failure. Nothing is assigned.
    int Evaluate(double& value);
    // SetFormula + Evaluate; returns the value (0.0 on failure), the code
    // through *code when given.
    double Calculate(std::string_view formula, int* code = nullptr);

    // 1 when added at the end; 0 when the exact name exists (its value stays)
    // or the value is not finite.
    int AddVariable(std::string_view name, std::string_view valueText);
    // 1 after replacing the value of the variable or appending it; 0, with
    // nothing changed, when the value is not finite.
    int SetVariable(std::string_view name, std::string_view valueText);
    // SetVariable(name, num::fixed(value, decimals)) without the text going
    // through the parser: the value is the number that text reads as, and
    // the text is written only when someone asks for it. decimals 0 to 15,
    // or Exact: the value itself, as SetNumber(name, value) sets it.
    int SetNumber(std::string_view name, double value, int decimals);
    static constexpr int Exact = -1;
    // SetVariable(name, num::roundTrip(value)): the value exactly.
    int SetNumber(std::string_view name, double value);
    // Joins a text onto a text variable where it stands, as '+' joins the
    // two (JoinTexts), without copying what the variable holds: a text
    // built by appending in a loop grows in linear time. 0, with nothing
    // changed, when the variable is missing or holds a number.
    int JoinText(std::string_view name, std::string_view text);
    // The same on variable slot (0-based position; see VariableSlot). 0 when
    // the slot does not exist or the value is not finite.
    int SetNumberAt(std::size_t slot, double value, int decimals);
    // Position of the variable of that exact name, NoSlot when missing. A
    // position stays valid while Layout() is unchanged.
    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
    std::size_t VariableSlot(std::string_view name) const;
    // Changes whenever a variable is added or the variables are cleared;
    // two evaluators with equal layouts hold the same names in the same
    // positions.
    std::uint64_t Layout() const { return layout_; }
    // Sets every variable to the number 0 with the text "0.0", as
    // AddVariable(name, "0.0") declared them; the names and positions stay.
    void ResetVariablesToZero();
    // Removes every variable. Declaring the same names again in the same
    // order brings back the layout they had.
    void ClearVariables();
    // A stamp of the variables' names and values: it changes whenever a
    // variable is added, set or cleared, so two evaluators (or one at two
    // moments) with equal stamps hold the same variables. The formula, the
    // angle unit and the separator are not part of it.
    std::uint64_t Contents() const
    {
        if (contents_ == 0)
            contents_ = NewLayout();
        return contents_;
    }
    // Watching the reads: from WatchReads() on, the evaluator notes every
    // variable an evaluation or a lookup reads before anything since has
    // written it (its value then, or that the name was missing), until
    // StopWatching(). WatchedReadsHold() tells whether each of them still
    // reads so: a run of evaluations that depends on the variables it found
    // only through those reads, repeated from the state it left, then does
    // what it did. Clearing the variables while watching makes it false.
    void WatchReads();
    void StopWatching() { watch_.on = false; }
    bool WatchedReadsHold() const;
    // The values of all variables, in order; false (out then unspecified)
    // when one of them is a text.
    bool NumericValues(std::vector<double>& out) const;
    int GetVariableCount() const { return static_cast<int>(variables_.size()); }
    // Numeric value of the variable (1.0 for a text), or def when missing.
    double GetVariableValue(std::string_view name, double def) const;
    // Name and value text of variable i (0-based); null when out of range.
    const std::string* GetVariableName(int i) const;
    const std::string* GetVariableText(int i) const;
    // Value text of the variable of that exact name; null when missing.
    const std::string* FindVariableText(std::string_view name) const;

    // False when the value text is a number text that reads as infinite or
    // not-a-number ("1e999", "inf", "nan"); a text value ('"...') is finite.
    static bool IsFiniteValueText(std::string_view valueText);
    // Drops the first and the last character (fewer than two: empty).
    static std::string StripQuotes(std::string_view text);
    // The join of two texts by '+': both without their first and last
    // characters (StripQuotes), in one pair of double quotes. JoinTexts
    // makes it in place of the first text, JoinedSize tells its length.
    static void JoinTexts(std::string& text, std::string_view tail);
    static std::size_t JoinedSize(std::size_t textSize, std::size_t tailSize);

    // The variable positions of the names a formula reads, in the order of
    // its names, as its evaluation looks them up now (NoSlot for a missing
    // name). False when the formula has not been evaluated since the lexed
    // formulas were last emptied, or when it calls a function whose answer
    // its names do not settle: then it may read anything.
    bool FormulaReads(std::string_view formula, std::vector<std::size_t>& slots);

    // The names its formulas may read, when the owner of the evaluator
    // lists them (a formula sheet: the names it declares and those its
    // users set). A formula naming anything else, or calling a function
    // that does not exist, names something no one provides: it is damaged,
    // whether or not a variable of that name happens to be there. Without
    // a list (the default, and after ClearKnownNames) nothing is unknown.
    // The list does not change how a formula evaluates.
    void SetKnownNames(const std::vector<std::string>& names);
    void ClearKnownNames();
    bool HasKnownNames() const { return knownActive_; }
    // Whether a formula may read the name (always without a list).
    bool IsKnownName(std::string_view name) const
    {
        return !knownActive_ || knownNames_.find(name) != knownNames_.end();
    }
    // Changes with every new list of known names.
    std::uint64_t KnownGeneration() const { return knownGeneration_; }
    // The first unknown name of the formula evaluated last, in the order
    // of the formula; null when there is none. function tells whether it
    // stands before a bracket (a function that does not exist).
    const std::string* UnknownName(bool* function = nullptr) const
    {
        if (function)
            *function = unknownIsFunction_;
        return hasUnknown_ ? &unknownName_ : nullptr;
    }
    // The same for a formula without evaluating it: "" when it names
    // nothing unknown.
    std::string UnknownNameIn(std::string_view formula, bool* function = nullptr);
    // The number of tokens of the formula evaluated last when it had more
    // than MaxTokens (it then failed whatever the variables held), else 0.
    std::size_t TokensOverLimit() const { return tokensOverLimit_; }
    // The same for a formula without evaluating it.
    std::size_t TokensOverLimitIn(std::string_view formula);

    // How many evaluations failed for a formula of more than MaxTokens
    // tokens since the evaluator was made: a caller that tells such a
    // formula apart from other failures compares it before and after.
    std::uint64_t OverTokenLimitCount() const { return overTokenLimitCount_; }

    // The tokens left by the last evaluation (the reduced formula).
    const std::vector<KaavaToken>& Tokens() const { return tokens_; }

    int degreeMode = 1;  // 1: trigonometry in degrees, otherwise radians
    char separator = ';';

protected:
    // A dialect may add functions: the kind (FnFirstExtra or above) of an
    // extra function name, or 0 when the name is none.
    virtual int ExtraFunctionKind(std::string_view name) const;
    // Computes an extra function from its arguments (number and text tokens)
    // into result (kind TokNumber or TokText, value, text). The depth is set
    // by the caller.
    virtual void CallExtraFunction(int kind, const std::vector<KaavaToken>& args, KaavaToken& result);

    KaavaDialect dialect_;

private:
    // Lets the name index be searched with a string_view.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    struct Variable {
        std::string name;
        // The value text; while textPending it is still to be written from
        // source with decimals (-1: shortest round-trip form).
        mutable std::string text;
        double value = 0.0;
        double source = 0.0;
        int decimals = 0;
        mutable bool textPending = false;
        bool isText = false;
    };
    const std::string& TextOf(const Variable& v) const;
    Variable& AppendVariable(std::string_view name);
    static std::uint64_t NewLayout();

    static constexpr std::size_t NoToken = static_cast<std::size_t>(-1);
    // Up to this many variables, a name is looked up without the index.
    static constexpr std::size_t SmallVariableSet = 24;

    // A formula's tokens before its names are looked up: the normalised
    // text, the tokens, which of them are names, and whether a number in it
    // is out of range.
    struct Lexed {
        std::string normalised;
        std::vector<KaavaToken> tokens;
        std::vector<std::size_t> names;
        // The names before a bracket that are no function.
        std::vector<std::size_t> unknownFunctions;
        bool invalid = false;
        // The token count of a formula longer than MaxTokens, else 0.
        std::size_t overLimit = 0;
        // The first token naming something outside the known names (NoToken
        // when none), as found for the known names of knownGeneration.
        std::uint64_t knownGeneration = 0;
        std::size_t unknownToken = static_cast<std::size_t>(-1);
        // Variable positions of the names, valid for layout positionsLayout.
        std::vector<std::size_t> positions;
        std::uint64_t positionsLayout = 0;
        // The last few results, each with everything it was reduced from
        // besides the tokens above: the values of the names (a quiet NaN
        // for a name without variable), the angle unit, the power rule and
        // the dialect. Kept only for formulas whose names are numbers or
        // missing and that call no dialect function.
        struct Result {
            std::vector<double> inputs;
            int degreeMode = 1;
            bool mathErrorRule = false;
            KaavaDialect dialect;
            int code = 0;
            double value = 0.0;
            std::vector<KaavaToken> tokens;
        };
        bool reusable = true;
        std::vector<Result> results;
        std::size_t nextResult = 0;
    };
    static constexpr std::size_t KeptResults = 4;
    static constexpr std::size_t MaxLexedFormulas = 4096;
    using LexedFormulas = std::unordered_map<std::string, Lexed, NameHash, std::equal_to<>>;

    // The lexed form of formula_ (lexed now when new); formula_ becomes its
    // normalised text and the names' positions are brought up to date.
    Lexed& LexedFormula();
    // The kept entry of a formula's text, lexed and kept now when new.
    LexedFormulas::iterator KeptLexed(std::string_view formula);
    // Whether token k of the lexed formula stands before a bracket.
    static bool BeforeBracket(const Lexed& lexed, std::size_t k);
    // Empties the lexed formulas when they no longer hold (another argument
    // separator, too many of them).
    void CheckLexedFormulas();
    // Brings the positions of the lexed formula's names up to date.
    void UpdatePositions(Lexed& lexed);
    // Evaluate on the lexed form of formula_.
    int EvaluateLexed(Lexed& lexed, double& value);
    // The first token of the lexed formula naming something outside the
    // known names; NoToken when none.
    std::size_t UnknownToken(Lexed& lexed) const;
    // Notes what the formula about to be evaluated names unknown.
    void NoteUnknown(Lexed& lexed);
    // Fills tokens_ from the lexed form with the current variables.
    void Tokenize(const Lexed& lexed);
    // Reduces tokens_; the result code and value as Evaluate hands them out.
    int Reduce(double& value);
    // The tokens of the formula's text.
    void Lex(std::string_view formula, Lexed& out) const;
    // Links the tokens into a list and sorts the operator tokens by depth.
    void LinkTokens();
    // Moves the tokens still in the list to the front of tokens_, in order.
    void CompactTokens();
    int EvaluateLevel(int depth);
    // Unlinks token k from the list.
    void RemoveToken(std::size_t k);
    const Variable* FindVariable(std::string_view name) const;
    int FunctionKindOf(std::string_view name) const;
    // Calls the function token k: every following token of its depth is
    // consumed; its numbers and texts are the arguments.
    void CallFunction(std::size_t k);
    // Makes token first a number token and removes the count - 1 tokens
    // that follow it in the list.
    void ReduceToNumber(std::size_t first, std::size_t count, double value, int depth);
    double Checked(double v);

    std::string formula_;
    bool hasFormula_ = false;
    // While a formula is reduced, tokens_ holds every token it began with;
    // the list (head_, next_, prev_) holds the ones still standing.
    std::vector<KaavaToken> tokens_;
    std::vector<std::size_t> next_;
    std::vector<std::size_t> prev_;
    std::vector<unsigned char> removed_;
    std::size_t head_ = NoToken;
    std::size_t live_ = 0;
    // Operator, bracket and function tokens by depth: those of depth d are
    // operators_[operatorStart_[d] .. operatorStart_[d + 1]), in order.
    std::vector<std::size_t> operators_;
    std::vector<std::size_t> operatorStart_;
    std::vector<Variable> variables_;
    std::uint64_t layout_ = NewLayout();
    // The variables of the last ClearVariables: new variables take over
    // their storage, and while the names declared since are theirs, in
    // their order, their layout comes back once all of them are declared.
    std::vector<Variable> cleared_;
    std::uint64_t clearedLayout_ = 0;
    bool redeclaring_ = false;
    // The stamp Contents() hands out; 0 after a change, until it is asked for.
    mutable std::uint64_t contents_ = 0;
    // The reads WatchReads() notes.
    struct Watch {
        bool on = false;
        bool broken = false;
        std::vector<unsigned char> written;  // by slot: written since WatchReads()
        std::vector<unsigned char> noted;    // by slot: its first read is noted
        struct Read {
            std::size_t slot;
            double value;
            bool isText;
            std::string text;
        };
        std::vector<Read> reads;
        std::vector<std::string> missing;  // names read while they did not exist
    };
    mutable Watch watch_;
    // Notes a read of the slot (NoSlot: of the missing name) while watching.
    void NoteRead(std::size_t slot, std::string_view name) const;
    void NoteWrite(std::size_t slot)
    {
        if (watch_.on) {
            if (watch_.written.size() <= slot)
                watch_.written.resize(slot + 1, 0);
            watch_.written[slot] = 1;
        }
    }
    // Where a name was last found, by the address of the caller's text:
    // callers mostly name their variables with the same literals, so a
    // name is then matched by one comparison instead of a lookup. A hint
    // counts only when the variable at its position has that name.
    struct NameHint {
        const char* data = nullptr;
        std::size_t size = 0;
        std::size_t slot = 0;
    };
    static constexpr std::size_t NameHints = 64;
    mutable std::array<NameHint, NameHints> hints_{};
    // Position in variables_ of each name.
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> variableIndex_;
    std::vector<KaavaToken> args_;
    // Formulas already lexed, by their text; emptied when the argument
    // separator changes or the list grows past MaxLexedFormulas.
    LexedFormulas lexed_;
    // Counts the emptyings of lexed_: a pointer into it holds while this
    // is unchanged.
    std::uint64_t lexedGeneration_ = 0;
    // Where Calculate last found a formula text, by the address of the
    // caller's text: callers mostly evaluate the same lines of their sheets,
    // so a formula is then found by one comparison of its text instead of a
    // lookup. A hint counts only when its text equals the formula. They
    // point into this evaluator's lexed_, so a copy starts without them.
    struct FormulaHints {
        struct Hint {
            const char* data = nullptr;
            std::size_t size = 0;
            std::uint64_t generation = 0;
            const std::string* text = nullptr;  // the key of the entry in lexed_
            Lexed* lexed = nullptr;
        };
        static constexpr std::size_t Count = 64;
        std::array<Hint, Count> at{};
        // The entry LexedFormula found last.
        const std::string* lastText = nullptr;
        Lexed* last = nullptr;

        FormulaHints() = default;
        FormulaHints(const FormulaHints&) {}
        FormulaHints& operator=(const FormulaHints&)
        {
            at = {};
            lastText = nullptr;
            last = nullptr;
            return *this;
        }
    };
    FormulaHints formulaHints_;
    char lexSeparator_ = ';';
    std::vector<double> inputs_;  // the names' values of the current evaluation
    // The names formulas may read (see SetKnownNames); the generation
    // changes with every new list.
    std::unordered_set<std::string, NameHash, std::equal_to<>> knownNames_;
    bool knownActive_ = false;
    std::uint64_t knownGeneration_ = 0;
    // What the last evaluation named unknown.
    bool hasUnknown_ = false;
    bool unknownIsFunction_ = false;
    std::size_t tokensOverLimit_ = 0;
    std::string unknownName_;
    bool invalid_ = false;  // a non-finite value or a division by zero was met
    std::uint64_t overTokenLimitCount_ = 0;
};
