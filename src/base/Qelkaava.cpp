/*
 * Evaluates formula texts over a table of named variables that hold numbers or quoted texts. Lex
 * normalises, splits and classifies a formula once, and the outcome is kept by its text; an
 * evaluation then finds the names' positions, copies the tokens, and Reduce folds them from the
 * deepest bracket outwards until what is left tells the kind of result. layout_ numbers the
 * arrangement of the variables and lexedGeneration_ the kept formulas, so positions and hints can
 * be reused until these change. Numeric trouble is gathered in invalid_ and makes the evaluation
 * fail at its end. Lookups write to caches even in const methods, so one object must not be used
 * by two threads at once.
 */
#include "Qelkaava.h"

#include "SafePow.h"
#include "numbers.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double Pi = 3.141592653589793;

// These characters also end a name in Lex. The list must stay in step with singleCharKind, which
// gives each of them its kind.
bool isSingleCharToken(char c)
{
    switch (c) {
    case '+': case '-': case '/': case '*': case '^':
    case ')': case '(': case '}': case '{': case ']': case '[':
    case ';': case '=': case '<': case '>': case '&': case '|':
        return true;
    default:
        return false;
    }
}

// The three bracket shapes share one kind, so any closing shape closes any opening one. TokName as
// the default means the character is no operator.
int singleCharKind(char c)
{
    switch (c) {
    case '+': return TokPlus;
    case '-': return TokMinus;
    case '*': return TokTimes;
    case '/': return TokDivide;
    case '^': return TokPower;
    case '=': return TokEqual;
    case '<': return TokLess;
    case '>': return TokGreater;
    case '|': return TokOr;
    case '&': return TokAnd;
    case '(': case '{': case '[': return TokOpen;
    case ')': case '}': case ']': return TokClose;
    case ';': return TokSeparator;
    default: return TokName;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Several names may lead to one kind, as IF and JOS do.
struct FunctionName {
    const char* upper;
    const char* lower;
    int kind;
};

// Each name counts in all capitals or all small letters, nothing between.
constexpr FunctionName functionNames[] = {
    {"SIN", "sin", FnSin},         {"COS", "cos", FnCos},
    {"TAN", "tan", FnTan},         {"ASIN", "asin", FnAsin},
    {"ACOS", "acos", FnAcos},      {"ATAN", "atan", FnAtan},
    {"SQRT", "sqrt", FnSqrt},      {"MAX", "max", FnMax},
    {"MIN", "min", FnMin},         {"LOG", "log", FnLog},
    {"LOG10", "log10", FnLog10},   {"IF", "if", FnIf},
    {"JOS", "jos", FnIf},          {"FLOOR", "floor", FnFloor},
    {"ROUNDDOWN", "rounddown", FnFloor},
    {"CEIL", "ceil", FnCeil},      {"ROUNDUPP", "roundupp", FnCeil},
    {"EXP", "exp", FnExp},         {"POW", "pow", FnPow},
    {"SUM", "sum", FnSum},         {"MEAN", "mean", FnMean},
    {"ABS", "abs", FnAbs},         {"FABS", "fabs", FnAbs},
};

// Reads a number text the way the variables and literals are read: the
// longest leading decimal number, 0.0 when there is none. finite is false
// when the text holds a number that does not fit a double or spells an
// infinity or not-a-number.
double readValueText(std::string_view text, bool& finite)
{
    finite = true;
    std::size_t used = 0;
    double v = num::parseLeadingDouble(text, &used);
    if (used > 0)
        return v;
    // No finite decimal number at the start: find out whether there is an
    // overflowing one, or an "inf" / "nan" spelling that a C library reads.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // "1e999" ends here as not finite, while "abc" falls through to a plain 0.0.
    if (i < text.size() && (isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1])))) {
        finite = false;  // digits that parseLeadingDouble refused: out of range
        return 0.0;
    }
    auto startsWith = [&](const char* word) {
        std::size_t k = 0;
        for (; word[k]; ++k) {
            if (i + k >= text.size())
                return false;
            char c = text[i + k];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != word[k])
                return false;
        }
        return true;
    };
    // Only the beginning is compared, in either case of letters, after blanks and a sign: "-INF"
    // is found too.
    if (startsWith("inf") || startsWith("nan"))
        finite = false;
    return 0.0;
}

// The number that num::fixed(value, decimals) reads back as, worked out
// without the text: the text rounds the exact binary value half to even at
// the last decimal, and reading "q" with that many decimals gives the double
// nearest to q / 10^decimals, which is the quotient of the two exact
// doubles. ok is false where this does not hold (too many decimals or too
// large a value): the text must then be read.
double fixedTextValue(double value, int decimals, bool& ok)
{
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    ok = false;
    if (decimals < 0 || decimals > 15 || !std::isfinite(value))
        return 0.0;
    // The rounding works on the magnitude and the sign returns at the end, so a negative value
    // that rounds to zero gives -0.0.
    const double x = std::fabs(value);
    const double scale = powersOfTen[decimals];
    const double p = x * scale;
    // Below 2^52 every whole number and every half is a double, so the
    // rounded product lies on the same side of n + 0.5 as the exact one.
    if (!(p < 4503599627370496.0))
        return 0.0;
    const double n = std::floor(p);
    const double half = n + 0.5;
    double q = n;
    if (p > half) {
        q = n + 1.0;
    } else if (p == half) {
        // The product can land on a half only through its own rounding; the exact error tells the
        // true side. 2.675 with 2 decimals gives 267.5, but the binary value lies a little below,
        // so the error is negative and the result is 2.67. A true half goes to the even neighbour:
        // 0.125 gives 12.5 and then 0.12, 0.375 gives 37.5 and then 0.38.
        const double error = std::fma(x, scale, -p);  // exact: x * scale = p + error
        if (error > 0.0 || (error == 0.0 && std::fmod(n, 2.0) != 0.0))
            q = n + 1.0;
    }
    ok = true;
    return std::copysign(q / scale, value);
}

} // namespace

QEL_Kaava::QEL_Kaava(const char* formula, const KaavaDialect& dialect) : dialect_(dialect)
{
    SetFormula(formula);
}

// A null text changes nothing: a formula set before stays.
void QEL_Kaava::SetFormula(const char* text)
{
    if (text)
        SetFormula(std::string_view(text));
}

// An empty text counts as a formula too; it has no tokens, so evaluating it fails.
void QEL_Kaava::SetFormula(std::string_view text)
{
    formula_.assign(text.data(), text.size());
    hasFormula_ = true;
}

// A shortcut for callers that pass the same buffer again and again: the address and size of the
// text pick a hint that leads to its kept tokens without hashing the text. Without a fitting hint
// the formula takes the ordinary way through Evaluate, which then fills the hint. A failing
// formula returns 0.0, so the code is needed to tell it from a real zero; code may be null.
double QEL_Kaava::Calculate(std::string_view formula, int* code)
{
    // Must come first: it may empty the kept formulas, and the raised generation then keeps the
    // hints' pointers from being followed.
    CheckLexedFormulas();
    const std::uint64_t mixed =
        (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(formula.data())) + formula.size()) *
        0x9E3779B97F4A7C15ull;
    FormulaHints::Hint& hint = formulaHints_.at[static_cast<std::size_t>(mixed >> 58) % FormulaHints::Count];
    double value = 0.0;
    int c = Failed;
    // The order of the tests matters: the generation is compared before the kept text is read
    // through its pointer. The text itself is compared last because a caller may have put another
    // formula into the same buffer.
    if (hint.text && hint.data == formula.data() && hint.size == formula.size() &&
        hint.generation == lexedGeneration_ && *hint.text == formula) {
        // The text of a known entry: what LexedFormula would find for it.
        Lexed& lexed = *hint.lexed;
        formula_ = lexed.normalised;
        hasFormula_ = true;
        invalid_ = false;
        UpdatePositions(lexed);
        c = EvaluateLexed(lexed, value);
    } else {
        SetFormula(formula);
        c = Evaluate(value);
        if (formulaHints_.last)
            hint = {formula.data(), formula.size(), lexedGeneration_, formulaHints_.lastText, formulaHints_.last};
    }
    if (code)
        *code = c;
    return value;
}

// Makes the same distinction as AddVariable and SetVariable, so a caller can ask beforehand
// whether they would refuse the value.
bool QEL_Kaava::IsFiniteValueText(std::string_view valueText)
{
    if (!valueText.empty() && valueText.front() == '"')
        return true;
    bool finite = true;
    readValueText(valueText, finite);
    return finite;
}

// Takes off the first and last characters without looking at them; a text too short for two quotes
// gives an empty one.
std::string QEL_Kaava::StripQuotes(std::string_view text)
{
    if (text.size() < 2)
        return {};
    return std::string(text.substr(1, text.size() - 2));
}

// Joins inside the quotes: "ab" and "cd", each with its quotes, become "abcd" with one pair. The
// closing quote of the first is dropped, the tail follows without its end characters, and one
// closing quote ends the result. A first text too short to be quoted counts as empty.
void QEL_Kaava::JoinTexts(std::string& text, std::string_view tail)
{
    if (text.size() >= 2) {
        text.pop_back();
        text.front() = '"';
    } else {
        text.assign(1, '"');
    }
    if (tail.size() >= 2)
        text.append(tail.substr(1, tail.size() - 2));
    text.push_back('"');
}

// The length JoinTexts would produce, without joining: 4 and 4 characters give 2 + 2 + 2 = 6. The
// two must change together.
std::size_t QEL_Kaava::JoinedSize(std::size_t textSize, std::size_t tailSize)
{
    return 2 + (textSize >= 2 ? textSize - 2 : 0) + (tailSize >= 2 ? tailSize - 2 : 0);
}

// Appends to an existing text variable and refuses a number or an unknown name. The text can be
// used directly, without TextOf, because only numbers ever have their text pending.
int QEL_Kaava::JoinText(std::string_view name, std::string_view text)
{
    auto* v = const_cast<Variable*>(FindVariable(name));
    if (!v || !v->isText)
        return 0;
    contents_ = 0;
    NoteWrite(static_cast<std::size_t>(v - variables_.data()));
    JoinTexts(v->text, text);
    return 1;
}

const QEL_Kaava::Variable* QEL_Kaava::FindVariable(std::string_view name) const
{
    // Literals lie a few bytes apart: the address is mixed before it picks
    // one of the hints.
    const std::uint64_t mixed =
        (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name.data())) + name.size()) *
        0x9E3779B97F4A7C15ull;
    // A hint is only a guess: the slot must still exist and carry the name, so hints need no
    // clearing when variables go or move.
    NameHint& hint = hints_[static_cast<std::size_t>(mixed >> 58) % NameHints];
    // Names are unique, so the name found at the hinted position is the one.
    if (hint.data == name.data() && hint.size == name.size() && hint.slot < variables_.size() &&
        variables_[hint.slot].name == name)
        return &variables_[hint.slot];
    const Variable* v = nullptr;
    // A few variables are found faster by looking at each than by hashing.
    if (variables_.size() <= SmallVariableSet) {
        for (const auto& candidate : variables_) {
            if (candidate.name == name) {
                v = &candidate;
                break;
            }
        }
    } else {
        // The index may still hold names of variables cleared since.
        const auto found = variableIndex_.find(name);
        if (found != variableIndex_.end() && found->second < variables_.size() &&
            variables_[found->second].name == name)
            v = &variables_[found->second];
    }
    // Only a find is remembered; a failed lookup leaves the old hint in place.
    if (v)
        hint = {name.data(), name.size(), static_cast<std::size_t>(v - variables_.data())};
    return v;
}

// One counter serves the whole process, so a number once given out never comes back for another
// arrangement, not even in another object. Relaxed order is enough, as only the uniqueness
// matters.
std::uint64_t QEL_Kaava::NewLayout()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void QEL_Kaava::ClearVariables()
{
    // A clear of no variables keeps what the last clear left to take over.
    if (!variables_.empty()) {
        // The swap keeps the variables with their string storage for AppendVariable to take over;
        // the clear then drops what an earlier clear had left.
        cleared_.swap(variables_);
        variables_.clear();
        clearedLayout_ = layout_;
    }
    redeclaring_ = !cleared_.empty();
    // The index keeps its names (a lookup checks the position it gives)
    // unless it holds far more than the variables would need.
    if (variableIndex_.size() > 2 * cleared_.size() + 64)
        variableIndex_.clear();
    layout_ = NewLayout();
    contents_ = 0;
    // Noted reads name slots, and the slots no longer stand for the same variables.
    if (watch_.on)
        watch_.broken = true;
}

// The caller must know that the name is not there yet, since lookups rely on unique names. The
// reference returned holds only until another variable is added or all are cleared.
QEL_Kaava::Variable& QEL_Kaava::AppendVariable(std::string_view name)
{
    const std::size_t slot = variables_.size();
    // The name may still be indexed from before a clear; its entry is then pointed at the new
    // slot.
    const auto indexed = variableIndex_.find(name);
    if (indexed != variableIndex_.end())
        indexed->second = slot;
    else
        variableIndex_.emplace(std::string(name), slot);
    // Compared before the entry is moved out below. After a clear of a, b and c, declaring a, b, c
    // again brings the old layout number back at c, so positions kept for formulas hold without a
    // lookup; declaring a, c ends the match at c and gives a new number.
    redeclaring_ = redeclaring_ && slot < cleared_.size() && cleared_[slot].name == name;
    if (slot < cleared_.size()) {
        // Takes over the storage of the cleared variable in this position,
        // as a fresh variable.
        variables_.push_back(std::move(cleared_[slot]));
        Variable& v = variables_.back();
        // Clearing the string keeps its memory, and each remaining field is put back by hand; a
        // new field of the variable needs its reset here too.
        v.text.clear();
        v.value = 0.0;
        v.source = 0.0;
        v.decimals = 0;
        v.textPending = false;
        v.isText = false;
    } else {
        variables_.emplace_back();
    }
    // The names of the cleared variables all declared again in their
    // positions: the layout they had holds again.
    layout_ = redeclaring_ && variables_.size() == cleared_.size() ? clearedLayout_ : NewLayout();
    contents_ = 0;
    NoteWrite(slot);
    Variable& v = variables_.back();
    v.name.assign(name.data(), name.size());
    return v;
}

// Writes a number's text when it is first asked for; negative decimals mean the shortest text that
// reads back as the same number. The reference is to the variable's own text and changes with it.
const std::string& QEL_Kaava::TextOf(const Variable& v) const
{
    if (v.textPending) {
        v.text = v.decimals < 0 ? num::roundTrip(v.source) : num::fixed(v.source, v.decimals);
        v.textPending = false;
    }
    return v.text;
}

// Only for new names: an existing variable is left as it is and 0 is returned. A value starting
// with a quote is a text and counts as 1.0 in arithmetic.
int QEL_Kaava::AddVariable(std::string_view name, std::string_view valueText)
{
    if (FindVariable(name))
        return 0;
    bool finite = true;
    const bool isText = !valueText.empty() && valueText.front() == '"';
    const double value = isText ? 1.0 : readValueText(valueText, finite);
    if (!finite)
        return 0;
    Variable& v = AppendVariable(name);
    v.isText = isText;
    v.value = value;
    v.text.assign(valueText.data(), valueText.size());
    return 1;
}

int QEL_Kaava::SetVariable(std::string_view name, std::string_view valueText)
{
    bool finite = true;
    bool isText = !valueText.empty() && valueText.front() == '"';
    // The value is judged before the variable is looked up, so a refused one neither changes a
    // variable nor creates one.
    double value = isText ? 1.0 : readValueText(valueText, finite);
    if (!finite)
        return 0;
    auto* existing = const_cast<Variable*>(FindVariable(name));
    if (!existing)
        existing = &AppendVariable(name);
    contents_ = 0;
    NoteWrite(static_cast<std::size_t>(existing - variables_.data()));
    existing->text.assign(valueText.data(), valueText.size());
    existing->textPending = false;
    existing->value = value;
    existing->isText = isText;
    return 1;
}

int QEL_Kaava::SetNumber(std::string_view name, double value, int decimals)
{
    if (decimals == Exact)
        return SetNumber(name, value);
    if (!std::isfinite(value))
        return 0;  // its text would read as not finite: nothing changes
    std::size_t slot = VariableSlot(name);
    if (slot == NoSlot) {
        AppendVariable(name);
        slot = variables_.size() - 1;
    }
    return SetNumberAt(slot, value, decimals);
}

// Stores the number unrounded. A value that is not finite also goes through SetVariable, so its
// check of the text decides.
int QEL_Kaava::SetNumber(std::string_view name, double value)
{
    // The shortest round-trip text reads back as the value itself; very
    // small numbers take the text's way.
    if (!std::isfinite(value) || (value != 0.0 && std::fabs(value) < std::numeric_limits<double>::min()))
        return SetVariable(name, num::roundTrip(value));
    std::size_t slot = VariableSlot(name);
    if (slot == NoSlot) {
        AppendVariable(name);
        slot = variables_.size() - 1;
    }
    return SetNumberAt(slot, value, Exact);
}

// Stores a number in a known slot. The value kept is what the text with these decimals would read
// as, so that arithmetic and text agree; usually the text itself is left pending for TextOf.
int QEL_Kaava::SetNumberAt(std::size_t slot, double value, int decimals)
{
    if (slot >= variables_.size() || !std::isfinite(value))
        return 0;
    if (decimals == Exact && value != 0.0 && std::fabs(value) < std::numeric_limits<double>::min())
        return SetVariable(std::string(variables_[slot].name), num::roundTrip(value));
    Variable& v = variables_[slot];
    contents_ = 0;
    // Noted as a write even when the shortcut below finds the same number already there.
    NoteWrite(slot);
    // The variable waits to be written from the same number with the same
    // decimals (only the worked-out way below leaves it so): it already
    // holds what that way would give it again.
    if (v.textPending && !v.isText && v.decimals == decimals &&
        (decimals == Exact || (decimals >= 0 && decimals <= 15)) && std::memcmp(&v.source, &value, sizeof value) == 0)
        return 1;
    // The flag serves twice: it is true at once for an unrounded number, and otherwise
    // fixedTextValue sets it to tell whether its result may be used.
    bool exact = decimals == Exact;
    const double read = exact ? value : fixedTextValue(value, decimals, exact);
    // For more than 15 decimals, or a value too large for the quick way, the text is written now
    // and read back.
    if (!exact) {
        const std::string text = num::fixed(value, decimals);
        bool finite = true;
        const double parsed = readValueText(text, finite);
        if (!finite)
            return 0;
        v.text = text;
        v.textPending = false;
        v.value = parsed;
        v.isText = false;
        return 1;
    }
    // 2.675 with 2 decimals keeps 2.67 as its value and 2.675 as its source; the text must come
    // from the source, because it was that number that was rounded.
    v.value = read;
    v.source = value;
    v.decimals = decimals;
    v.textPending = true;
    v.isText = false;
    return 1;
}

std::size_t QEL_Kaava::VariableSlot(std::string_view name) const
{
    const Variable* v = FindVariable(name);
    return v ? static_cast<std::size_t>(v - variables_.data()) : NoSlot;
}

// Turns every variable, texts included, into the number zero. Names and slots stay, so the layout
// number and the positions kept for formulas stay as well.
void QEL_Kaava::ResetVariablesToZero()
{
    contents_ = 0;
    if (watch_.on)
        for (std::size_t slot = 0; slot < variables_.size(); ++slot)
            NoteWrite(slot);
    for (Variable& v : variables_) {
        // The text "0.0", written in place.
        v.text.resize(3);
        v.text[0] = '0';
        v.text[1] = '.';
        v.text[2] = '0';
        v.textPending = false;
        v.value = 0.0;
        v.isText = false;
    }
}

// Starts afresh and drops all notes of an earlier watch.
void QEL_Kaava::WatchReads()
{
    watch_ = Watch();
    watch_.on = true;
}

// Records what a result depends on. A name that was not found is noted as well, since declaring it
// later would change the answer.
void QEL_Kaava::NoteRead(std::size_t slot, std::string_view name) const
{
    if (slot == NoSlot) {
        watch_.missing.emplace_back(name);
        return;
    }
    // A slot written since the watch began no longer shows the state from before it, and one noted
    // already keeps its first value; neither is noted again.
    if ((slot < watch_.written.size() && watch_.written[slot]) || (slot < watch_.noted.size() && watch_.noted[slot]))
        return;
    if (watch_.noted.size() <= slot)
        watch_.noted.resize(slot + 1, 0);
    watch_.noted[slot] = 1;
    const Variable& v = variables_[slot];
    watch_.reads.push_back({slot, v.value, v.isText, v.isText ? TextOf(v) : std::string()});
}

// Tells whether a repeat of the watched work would read the same things: each noted value must be
// the same to the bit, each noted text equal, and each missing name still missing. FindVariable is
// used directly so that the check does not add to the notes.
bool QEL_Kaava::WatchedReadsHold() const
{
    if (watch_.broken)
        return false;
    for (const Watch::Read& r : watch_.reads) {
        if (r.slot >= variables_.size())
            return false;
        const Variable& v = variables_[r.slot];
        if (v.isText != r.isText)
            return false;
        if (r.isText ? TextOf(v) != r.text : std::memcmp(&v.value, &r.value, sizeof r.value) != 0)
            return false;
    }
    for (const std::string& name : watch_.missing)
        if (FindVariable(name))
            return false;
    return true;
}

// Gives the values in slot order. The first text variable ends it with false, and out is then
// filled only up to that slot.
bool QEL_Kaava::NumericValues(std::vector<double>& out) const
{
    out.resize(variables_.size());
    for (std::size_t slot = 0; slot < variables_.size(); ++slot) {
        const Variable& v = variables_[slot];
        if (v.isText)
            return false;
        if (watch_.on)
            NoteRead(slot, v.name);
        out[slot] = v.value;
    }
    return true;
}

// A text variable answers 1.0, its value in arithmetic; def is for a name that does not exist.
double QEL_Kaava::GetVariableValue(std::string_view name, double def) const
{
    const Variable* v = FindVariable(name);
    if (watch_.on)
        NoteRead(v ? static_cast<std::size_t>(v - variables_.data()) : NoSlot, name);
    return v ? v->value : def;
}

const std::string* QEL_Kaava::GetVariableName(int i) const
{
    if (i < 0 || i >= GetVariableCount())
        return nullptr;
    return &variables_[static_cast<std::size_t>(i)].name;
}

// The pointer leads into the variable itself, so it holds only while the variables are not added
// to, cleared or rewritten.
const std::string* QEL_Kaava::GetVariableText(int i) const
{
    if (i < 0 || i >= GetVariableCount())
        return nullptr;
    const Variable& v = variables_[static_cast<std::size_t>(i)];
    if (watch_.on)
        NoteRead(static_cast<std::size_t>(i), v.name);
    return &TextOf(v);
}

const std::string* QEL_Kaava::FindVariableText(std::string_view name) const
{
    const Variable* v = FindVariable(name);
    if (watch_.on)
        NoteRead(v ? static_cast<std::size_t>(v - variables_.data()) : NoSlot, name);
    return v ? &TextOf(*v) : nullptr;
}

// Kinds above 100 are functions, so 0 says the name is none. Kinds from FnFirstExtra on also keep
// a formula's results from being reused.
int QEL_Kaava::ExtraFunctionKind(std::string_view) const
{
    return 0;
}

// Reached for the kinds that CallFunction's own list does not handle; the plain answer is the
// number 0.
void QEL_Kaava::CallExtraFunction(int, const std::vector<KaavaToken>&, KaavaToken& result)
{
    result.kind = TokNumber;
    result.value = 0.0;
}

// The table is searched first, so an extra function cannot take over a name listed there.
int QEL_Kaava::FunctionKindOf(std::string_view name) const
{
    for (const auto& f : functionNames)
        if (name == f.upper || name == f.lower)
            return f.kind;
    return ExtraFunctionKind(name);
}

// Only marks the formula as failed and lets the reduction run on; Reduce turns the mark into
// Failed at its end.
double QEL_Kaava::Checked(double v)
{
    if (!std::isfinite(v))
        invalid_ = true;
    return v;
}

// Takes a token out of the linked list but not out of the array, so the indices in operators_ and
// in the links stay right during the whole reduction. NoToken or a token removed before is passed
// over.
void QEL_Kaava::RemoveToken(std::size_t k)
{
    if (k == NoToken || removed_[k])
        return;
    const std::size_t before = prev_[k], after = next_[k];
    if (before == NoToken)
        head_ = after;
    else
        next_[before] = after;
    if (after != NoToken)
        prev_[after] = before;
    removed_[k] = 1;
    --live_;
}

// Folds count neighbouring tokens, the first included, into one number. In 2*3 the first is the 2
// and the count 3: the 2 becomes 6, and the two tokens after it go, each being the next one when
// its turn comes.
void QEL_Kaava::ReduceToNumber(std::size_t first, std::size_t count, double value, int depth)
{
    KaavaToken& t = tokens_[first];
    t.kind = TokNumber;
    t.depth = depth;
    t.value = Checked(value);
    t.text.clear();
    for (std::size_t i = 1; i < count; ++i)
        RemoveToken(next_[first]);
}

// Prepares the token list and the operators of each depth for EvaluateLevel. In 2*(3+4) the
// operators are token 1 at depth 0 and tokens 2, 4 and 6 at depth 1: operators_ becomes 1, 2, 4, 6
// and operatorStart_ 0, 1, 4, so depth d owns the entries from start d up to start d + 1. Within a
// depth they keep their order from left to right.
void QEL_Kaava::LinkTokens()
{
    const std::size_t n = tokens_.size();
    next_.resize(n);
    prev_.resize(n);
    removed_.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        prev_[k] = k == 0 ? NoToken : k - 1;
        next_[k] = k + 1 < n ? k + 1 : NoToken;
    }
    head_ = n > 0 ? 0 : NoToken;
    live_ = n;

    // Operators keep their kind and depth until they are reduced, so they
    // are sorted by depth once (a counting sort; negative depths, which no
    // level reaches, are left out).
    auto isOperator = [](int kind) { return (kind >= TokPlus && kind <= TokClose) || kind > 100; };
    operatorStart_.assign(1, 0);
    for (const auto& t : tokens_) {
        if (!isOperator(t.kind) || t.depth < 0)
            continue;
        const auto slot = static_cast<std::size_t>(t.depth) + 1;
        if (slot >= operatorStart_.size())
            operatorStart_.resize(slot + 1, 0);
        ++operatorStart_[slot];
    }
    for (std::size_t d = 1; d < operatorStart_.size(); ++d)
        operatorStart_[d] += operatorStart_[d - 1];
    operators_.resize(operatorStart_.back());
    // Filling moves each start up to the next one's; one shift restores them.
    for (std::size_t k = 0; k < n; ++k) {
        const KaavaToken& t = tokens_[k];
        if (isOperator(t.kind) && t.depth >= 0)
            operators_[operatorStart_[static_cast<std::size_t>(t.depth)]++] = k;
    }
    for (std::size_t d = operatorStart_.size() - 1; d > 0; --d)
        operatorStart_[d] = operatorStart_[d - 1];
    operatorStart_[0] = 0;
}

// Moves the surviving tokens to the front in their order. The target never passes the source, so
// nothing unread is overwritten. The links no longer fit afterwards, hence the empty list.
void QEL_Kaava::CompactTokens()
{
    std::size_t out = 0;
    for (std::size_t k = head_; k != NoToken; k = next_[k]) {
        if (out != k)
            tokens_[out] = std::move(tokens_[k]);
        ++out;
    }
    tokens_.resize(out);
    head_ = NoToken;
    live_ = 0;
}

// Turns a formula text into classified tokens with their bracket depths, without looking at the
// variables, so that the outcome can be kept for the text. The positions of names that need a
// variable go to out.names in rising order. It can only turn reusable off, so out has to start as
// a new Lexed.
void QEL_Kaava::Lex(std::string_view formula, Lexed& out) const
{
    std::vector<KaavaToken>& tokens = out.tokens;
    tokens.clear();
    out.names.clear();
    out.invalid = false;
    out.overLimit = 0;

    // 1. Normalisation: outside quotes blanks and tabs vanish, the argument
    // separator becomes ';', ',' becomes '.' and ':' becomes '/'.
    std::string normalised;
    normalised.reserve(formula.size());
    bool inText = false;
    for (char c : formula) {
        if (c == '"') {
            inText = !inText;
        } else if (!inText) {
            if (c == ' ' || c == '\t')
                continue;
            // The separator is tested before the comma: when it is a comma, MAX(1,2) becomes
            // MAX(1;2); when it is another character, 1,5 becomes 1.5.
            if (c == separator)
                c = ';';
            else if (c == ',')
                c = '.';
            else if (c == ':')
                c = '/';
        }
        normalised += c;
    }
    out.normalised.swap(normalised);

    // 2. Splitting.
    const std::string& f = out.normalised;
    const std::size_t n = f.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = f[i];
        std::size_t start = i;
        if (isSingleCharToken(c)) {
            ++i;
        } else if (isDigit(c)) {
            // A sign belongs to the number only right after an E: 1e-5+2 gives 1e-5, + and 2,
            // because the last character before the plus is the 5.
            char last = c;
            ++i;
            while (i < n) {
                char d = f[i];
                if (isDigit(d) || d == '.' || d == 'E' || d == 'e' ||
                    ((d == '+' || d == '-') && (last == 'E' || last == 'e'))) {
                    last = d;
                    ++i;
                } else {
                    break;
                }
            }
        } else if (c == '"') {
            // A text without its closing quote runs to the end of the formula.
            std::size_t close = f.find('"', i + 1);
            i = close == std::string::npos ? n : close + 1;
        } else {
            // A name runs up to the next operator or bracket, so it may hold digits and dots.
            ++i;
            while (i < n && !isSingleCharToken(f[i]))
                ++i;
        }
        tokens.emplace_back();
        tokens.back().text.assign(f, start, i - start);
    }

    // 3. Classification.
    int depth = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        KaavaToken& t = tokens[k];
        const char c = t.text[0];
        t.kind = TokName;
        t.value = 0.0;
        if (t.text.size() == 1 && isSingleCharToken(c)) {
            t.kind = singleCharKind(c);
            if (t.kind == TokOpen) {
                ++depth;
                t.depth = depth;
                // The function's name takes the depth of its bracket, so that EvaluateLevel meets
                // the two at the same level. In 2*SIN(1) the 2 and the * have depth 0, and SIN,
                // both brackets and the 1 have depth 1.
                if (k > 0 && tokens[k - 1].kind > 100)
                    tokens[k - 1].depth = depth;
            } else if (t.kind == TokClose) {
                // Counted down only after the token has its depth, so a closing bracket has the
                // same depth as its opening one.
                t.depth = depth;
                --depth;
            } else {
                t.depth = depth;
            }
            continue;
        }
        t.depth = depth;
        if (isDigit(c)) {
            t.kind = TokNumber;
            std::size_t used = 0;
            t.value = num::parseLeadingDouble(t.text, &used);
            // The infinity is found again below and makes the formula invalid.
            if (used == 0)  // digits beyond the range of a double
                t.value = std::numeric_limits<double>::infinity();
            continue;
        }
        if (c == '"') {
            t.kind = TokText;
            t.value = 1.0;
            continue;
        }
        // The next token has no kind yet in this loop, so its text is looked at instead.
        if (k + 1 < tokens.size() && tokens[k + 1].text.size() == 1 && singleCharKind(tokens[k + 1].text[0]) == TokOpen) {
            // A name before an opening bracket is a function or nothing; it
            // is never read as a variable.
            int fk = FunctionKindOf(t.text);
            if (fk > 100)
                t.kind = fk;
            continue;
        }
        // Settled before the variables are considered: a variable of this name is not read by a
        // formula.
        if (t.text == "PII" || t.text == "pii") {
            t.kind = TokNumber;
            t.value = Pi;
            continue;
        }
        // A name is looked up among the variables at every evaluation.
        out.names.push_back(k);
    }

    // 4. A function name must be followed by its bracket; the first '//'
    // starts a comment that runs to the end.
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind > 100 && (k + 1 >= tokens.size() || tokens[k + 1].kind != TokOpen)) {
            tokens[k].kind = TokName;
            tokens[k].value = 0.0;
        }
    }
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].kind == TokDivide && tokens[k + 1].kind == TokDivide) {
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k), tokens.end());
            // Names behind the cut must go too, or they would point past the end of the tokens. In
            // a/b//c the cut is at token 3, and of the names 0, 2 and 5 the last is dropped. A
            // double slash within quotes is part of a text token and cuts nothing.
            while (!out.names.empty() && out.names.back() >= k)
                out.names.pop_back();
            break;
        }
    }
    // A name before a bracket that is no function: the formula calls
    // something that does not exist.
    out.unknownFunctions.clear();
    // Runs after the cut, so that a call inside a comment does not count.
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
        if (tokens[k].kind == TokName && tokens[k + 1].kind == TokOpen)
            out.unknownFunctions.push_back(k);
    for (const auto& t : tokens) {
        if (!std::isfinite(t.value))
            out.invalid = true;
        if (t.kind >= FnFirstExtra)
            out.reusable = false;  // a dialect's function may answer differently each time
    }
    // A formula far longer than any real one is damaged input: it fails.
    if (tokens.size() > MaxTokens) {
        // The count is kept for the caller's message while the tokens go; the empty lists keep the
        // later steps from touching anything.
        out.overLimit = tokens.size();
        tokens.clear();
        out.names.clear();
        out.unknownFunctions.clear();
        out.invalid = true;
    }
}

void QEL_Kaava::SetKnownNames(const std::vector<std::string>& names)
{
    decltype(knownNames_) known(names.begin(), names.end());
    // The same names again keep what was found in the formulas.
    if (knownActive_ && known == knownNames_)
        return;
    knownNames_.swap(known);
    knownActive_ = true;
    // The new number makes UnknownToken search each formula again when it is next asked about.
    knownGeneration_ = NewLayout();
}

void QEL_Kaava::ClearKnownNames()
{
    knownNames_.clear();
    knownActive_ = false;
    knownGeneration_ = NewLayout();
    hasUnknown_ = false;
}

// Finds the earliest token that is an unknown name or an unknown function. Both lists rise, so the
// first hit in each is enough, and NoToken must compare greater than every index for the second
// test to work. The answer is kept with the formula until the known names change.
std::size_t QEL_Kaava::UnknownToken(Lexed& lexed) const
{
    if (lexed.knownGeneration != knownGeneration_) {
        std::size_t first = NoToken;
        for (std::size_t k : lexed.names)
            if (knownNames_.find(std::string_view(lexed.tokens[k].text)) == knownNames_.end()) {
                first = k;
                break;
            }
        if (!lexed.unknownFunctions.empty() && lexed.unknownFunctions.front() < first)
            first = lexed.unknownFunctions.front();
        lexed.unknownToken = first;
        lexed.knownGeneration = knownGeneration_;
    }
    return lexed.unknownToken;
}

// Sets the report for this evaluation. The count over the limit is set even without known names;
// unknownName_ changes only on a find, so it means something only together with hasUnknown_.
void QEL_Kaava::NoteUnknown(Lexed& lexed)
{
    hasUnknown_ = false;
    tokensOverLimit_ = lexed.overLimit;
    if (!knownActive_)
        return;
    const std::size_t k = UnknownToken(lexed);
    if (k == NoToken)
        return;
    hasUnknown_ = true;
    unknownName_ = lexed.tokens[k].text;
    unknownIsFunction_ = BeforeBracket(lexed, k);
}

// Asks about a formula without evaluating it or making it the current one. The result is empty
// when no known names are set or all are known; function may be null.
std::string QEL_Kaava::UnknownNameIn(std::string_view formula, bool* function)
{
    if (function)
        *function = false;
    if (!knownActive_)
        return {};
    // Lexed as Calculate lexes it, and kept for it.
    Lexed& lexed = KeptLexed(formula)->second;
    const std::size_t k = UnknownToken(lexed);
    if (k == NoToken)
        return {};
    if (function)
        *function = BeforeBracket(lexed, k);
    return lexed.tokens[k].text;
}

// Gives 0 for a formula within the limit.
std::size_t QEL_Kaava::TokensOverLimitIn(std::string_view formula)
{
    return KeptLexed(formula)->second.overLimit;
}

bool QEL_Kaava::BeforeBracket(const Lexed& lexed, std::size_t k)
{
    return k + 1 < lexed.tokens.size() && lexed.tokens[k + 1].kind == TokOpen;
}

// Gives the kept tokens of a text and makes them on first use. The check for emptying comes before
// the search, because it would take away an entry already found; for the same reason the iterator
// must not be held across another call.
QEL_Kaava::LexedFormulas::iterator QEL_Kaava::KeptLexed(std::string_view formula)
{
    CheckLexedFormulas();
    auto found = lexed_.find(formula);
    if (found == lexed_.end()) {
        Lexed lexed;
        Lex(formula, lexed);
        found = lexed_.emplace(std::string(formula), std::move(lexed)).first;
    }
    return found;
}


QEL_Kaava::Lexed& QEL_Kaava::LexedFormula()
{
    // What a formula's text makes of its tokens does not depend on the
    // variables: it is worked out once per text and kept; only the names are
    // looked up again at every evaluation.
    const auto found = KeptLexed(formula_);
    // Left for Calculate, which stores them in its hint.
    formulaHints_.lastText = &found->first;
    formulaHints_.last = &found->second;
    Lexed& lexed = found->second;
    // Replaced only after the lookup, which went by the text as given. A second Evaluate looks the
    // normalised text up, which has an entry of its own when the two differ.
    formula_ = lexed.normalised;
    UpdatePositions(lexed);
    return lexed;
}

// Answers only for a formula already kept and able to reuse results; otherwise false. A name
// without a variable appears among the slots as NoSlot.
bool QEL_Kaava::FormulaReads(std::string_view formula, std::vector<std::size_t>& slots)
{
    CheckLexedFormulas();
    const auto found = lexed_.find(formula);
    if (found == lexed_.end() || !found->second.reusable || found->second.invalid)
        return false;
    UpdatePositions(found->second);
    slots.assign(found->second.positions.begin(), found->second.positions.end());
    return true;
}

// The separator changes what a text means, so no tokens made with another one may stay. At the
// limit all formulas go at once. The raised generation then makes every hint into them void
// without visiting any, and references to kept tokens end here.
void QEL_Kaava::CheckLexedFormulas()
{
    if (lexSeparator_ != separator || lexed_.size() >= MaxLexedFormulas) {
        lexed_.clear();
        ++lexedGeneration_;
        formulaHints_.lastText = nullptr;
        formulaHints_.last = nullptr;
        lexSeparator_ = separator;
    }
}

void QEL_Kaava::UpdatePositions(Lexed& lexed)
{
    // The positions of the names hold while no variable is added or removed.
    if (lexed.positionsLayout != layout_) {
        lexed.positions.resize(lexed.names.size());
        // A name without a variable gets NoSlot; declaring it later changes the layout number and
        // brings the search back.
        for (std::size_t i = 0; i < lexed.names.size(); ++i)
            lexed.positions[i] = VariableSlot(lexed.tokens[lexed.names[i]].text);
        lexed.positionsLayout = layout_;
    }
}

// Works on a copy, because the reduction destroys the tokens it folds. A name without a variable
// stays a name, which is what lets Reduce see the x in x = 5 as a target.
void QEL_Kaava::Tokenize(const Lexed& lexed)
{
    tokens_.assign(lexed.tokens.begin(), lexed.tokens.end());
    if (lexed.invalid)
        invalid_ = true;
    for (std::size_t i = 0; i < lexed.names.size(); ++i) {
        const std::size_t slot = lexed.positions[i];
        if (slot == NoSlot)
            continue;
        const std::size_t k = lexed.names[i];
        KaavaToken& t = tokens_[k];
        const Variable* v = &variables_[slot];
        if (!v->isText) {
            t.kind = TokNumber;
            t.value = v->value;
            if (!std::isfinite(t.value))
                invalid_ = true;
        } else if (k == 0 && dialect_.textVariableFirstIsZero) {
            t.kind = TokNumber;
            t.value = 0.0;
        } else {
            t.kind = TokText;
            t.value = 1.0;
            t.text = v->text;
        }
    }
}

int QEL_Kaava::Evaluate(double& value)
{
    value = 0.0;
    invalid_ = false;
    // Leaves no tokens or reports from an earlier formula behind.
    if (!hasFormula_) {
        tokens_.clear();
        hasUnknown_ = false;
        tokensOverLimit_ = 0;
        return Failed;
    }
    return EvaluateLexed(LexedFormula(), value);
}

// Notes the reads, then answers from a kept result or reduces the tokens anew and keeps the
// outcome. The positions in lexed must be up to date for the present variables, as both callers
// see to.
int QEL_Kaava::EvaluateLexed(Lexed& lexed, double& value)
{
    if (lexed.overLimit > 0)
        ++overTokenLimitCount_;
    NoteUnknown(lexed);
    // Comes before the search for a kept result, so that an answer handed out again still records
    // what it depends on.
    if (watch_.on)
        for (std::size_t i = 0; i < lexed.names.size(); ++i)
            NoteRead(lexed.positions[i], lexed.tokens[lexed.names[i]].text);

    // A formula reduces to the same tokens from the same values: a result
    // kept for exactly these values is handed out again.
    bool reusable = lexed.reusable;
    if (reusable) {
        inputs_.resize(lexed.names.size());
        for (std::size_t i = 0; i < lexed.names.size() && reusable; ++i) {
            const std::size_t slot = lexed.positions[i];
            // Variables refuse values that are not finite, so a NaN can stand for a missing name
            // without being mistaken for a value.
            if (slot == NoSlot)
                inputs_[i] = std::numeric_limits<double>::quiet_NaN();
            else if (variables_[slot].isText)
                reusable = false;
            else
                inputs_[i] = variables_[slot].value;
        }
    }
    // Everything besides the values that can change the outcome is part of the match; a new
    // setting that affects the reduction must be added here and where results are stored.
    const bool mathErrorRule = MathErrorRuleOn();
    auto sameDialect = [this](const KaavaDialect& d) {
        return d.textVariableFirstIsZero == dialect_.textVariableFirstIsZero &&
               d.compareTexts == dialect_.compareTexts && d.nameWithValues == dialect_.nameWithValues &&
               d.maxArguments == dialect_.maxArguments;
    };
    // The values compared to the bit, in place: a formula reads few names.
    auto sameInputs = [this](const std::vector<double>& kept) {
        // Comparing bits lets the NaN of a missing name match itself, which == would not, and
        // tells 0.0 from -0.0.
        for (std::size_t i = 0; i < inputs_.size(); ++i)
            if (std::bit_cast<std::uint64_t>(kept[i]) != std::bit_cast<std::uint64_t>(inputs_[i]))
                return false;
        return true;
    };
    if (reusable) {
        for (const Lexed::Result& r : lexed.results) {
            if (r.degreeMode != degreeMode || r.mathErrorRule != mathErrorRule || !sameDialect(r.dialect) ||
                r.inputs.size() != inputs_.size() || !sameInputs(r.inputs))
                continue;
            // The reduced tokens are restored along with the value, so they look as they would
            // after a real reduction.
            tokens_.assign(r.tokens.begin(), r.tokens.end());
            value = r.value;
            return r.code;
        }
    }

    Tokenize(lexed);
    const int code = Reduce(value);
    if (reusable) {
        // The list grows until it is full, with nextResult pointing at the entry just added; from
        // then on the oldest result is overwritten.
        if (lexed.results.size() < KeptResults)
            lexed.results.emplace_back();
        Lexed::Result& r = lexed.results[lexed.nextResult];
        lexed.nextResult = (lexed.nextResult + 1) % KeptResults;
        r.inputs.assign(inputs_.begin(), inputs_.end());
        r.degreeMode = degreeMode;
        r.mathErrorRule = mathErrorRule;
        r.dialect = dialect_;
        r.code = code;
        r.value = value;
        r.tokens.assign(tokens_.begin(), tokens_.end());
    }
    return code;
}

// Runs the levels from the deepest to 0 and reads the result's kind off the tokens left. 2*(3+4)
// first becomes 2*7 at level 1 and then 14 at level 0, a single token and so a Value.
int QEL_Kaava::Reduce(double& value)
{
    LinkTokens();

    // A level without operators leaves the tokens as they are.
    const int maxDepth = static_cast<int>(operatorStart_.size()) - 2;
    // The order is needed: a level hands its result to the one above by giving it a smaller depth.
    for (int d = maxDepth; d >= 1; --d)
        EvaluateLevel(d);

    // 'x = ...' is an assignment form even when x is a known number.
    if (live_ > 2 && tokens_[next_[head_]].kind == TokEqual && tokens_[head_].kind == TokNumber) {
        // Must happen before level 0, whose comparison would fold it: with x = 3 the formula x = 5
        // would give 0.0 instead of the assignment of 5. The check on live_ makes sure that the
        // token after the head exists.
        tokens_[head_].kind = TokName;
        tokens_[head_].value = 0.0;
    }
    EvaluateLevel(0);
    CompactTokens();

    // Tested before the shapes below, since the tokens may look like a good result even after a
    // division by zero.
    if (invalid_)
        return Failed;
    const std::size_t n = tokens_.size();
    // The kind of the single token is not asked: a text carries the value 1.0.
    if (n == 1) {
        value = tokens_[0].value;
        return Value;
    }
    if (n >= 2 && tokens_[0].kind == TokName) {
        // x+5 with an unknown x ends here: the plus finds no number on its left, acts as a sign,
        // and leaves the name and a 5.
        if (n == 2 && tokens_[1].kind == TokNumber) {
            value = tokens_[1].value;
            return NameValue;
        }
        if (n == 3 && tokens_[1].kind == TokEqual) {
            if (tokens_[2].kind == TokNumber) {
                value = tokens_[2].value;
                return AssignNumber;
            }
            if (tokens_[2].kind == TokText) {
                value = 1.0;
                return AssignText;
            }
        }
        if (dialect_.nameWithValues) {
            bool values = true;
            for (std::size_t k = 1; k < n; ++k)
                if (tokens_[k].kind != TokNumber && tokens_[k].kind != TokText)
                    values = false;
            if (values) {
                // With two tokens the second can only be a text here, as a number was dealt with
                // above.
                value = n == 2 ? tokens_[1].value : 0.0;
                return NameValue;
            }
        }
    }
    return Failed;
}

// Folds everything at one depth, in order of priority: 2+3*4^2 becomes 2+3*16, 2+48 and 50. Passes
// 1 to 5 stop after the first that failed, leaving their tokens for Reduce to judge; pass 6 runs
// in any case. A level without operators counts as done.
int QEL_Kaava::EvaluateLevel(int d)
{
    const auto level = static_cast<std::size_t>(d);
    if (d < 0 || level + 1 >= operatorStart_.size())
        return 1;
    const std::size_t firstOperator = operatorStart_[level];
    const std::size_t endOperator = operatorStart_[level + 1];

    bool ok = true;
    auto isNumber = [this](std::size_t k) { return k != NoToken && tokens_[k].kind == TokNumber; };
    // One pass over the operators of one priority at depth d, left to right.
    // reduce(k, t) reduces the operator t (token k) with its neighbours in
    // the list and returns false when it cannot; the pass then fails but
    // still goes on with the operators after it. An operator without a
    // token after it is passed over.
    auto operatorPass = [&](auto isOperator, auto reduce) {
        bool failed = false;
        for (std::size_t i = firstOperator; i < endOperator; ++i) {
            const std::size_t k = operators_[i];
            // A token folded by an earlier operator is skipped by its mark; one that became a
            // number itself no longer passes the kind test below.
            if (removed_[k] || next_[k] == NoToken)
                continue;
            const KaavaToken& t = tokens_[k];
            if (!isOperator(t.kind) || t.depth != d)
                continue;
            if (!reduce(k, t))
                failed = true;
        }
        return !failed;
    };

    // Pass 1: '^'.
    ok = operatorPass([](int kind) { return kind == TokPower; },
                      [&](std::size_t k, const KaavaToken&) {
                          // Equal priority goes from left to right: 2^3^2 is 8^2 = 64. Signs are
                          // worked out in a later pass, so a negative right side needs brackets,
                          // as in 2^(-1).
                          const std::size_t left = prev_[k], right = next_[k];
                          if (!isNumber(left) || !isNumber(right))
                              return false;
                          ReduceToNumber(left, 3, SafePow(tokens_[left].value, tokens_[right].value), d);
                          return true;
                      });

    // Pass 2: '*' and '/'; a division by zero is not carried out.
    ok = ok && operatorPass([](int kind) { return kind == TokTimes || kind == TokDivide; },
                            [&](std::size_t k, const KaavaToken& t) {
                                const std::size_t left = prev_[k], right = next_[k];
                                if (!isNumber(left) || !isNumber(right))
                                    return false;
                                const double a = tokens_[left].value, b = tokens_[right].value;
                                if (t.kind == TokDivide && b == 0.0) {
                                    // Not carried out; and since its value would not be
                                    // finite, the whole formula fails even when a function
                                    // call would otherwise swallow the leftover tokens.
                                    invalid_ = true;
                                    return false;
                                }
                                // An overflowing result is stored all the same, and ReduceToNumber
                                // marks the formula as failed.
                                ReduceToNumber(left, 3, t.kind == TokTimes ? a * b : a / b, d);
                                return true;
                            });

    // Pass 3: '+' and '-', as operators, signs, 'x++' / 'x--' and the
    // joining of two texts.
    auto reduceSum = [&](std::size_t k, const KaavaToken& t) {
        const double sign = t.kind == TokPlus ? 1.0 : -1.0;
        const std::size_t l = prev_[k], r = next_[k];
        // A leading sign: -5 becomes one number in the place of the sign.
        if (l == NoToken) {
            if (!isNumber(r))
                return false;
            ReduceToNumber(k, 2, sign * tokens_[r].value, d);
            return true;
        }
        // References into the tokens stay good during the folding, as the array does not change
        // its size.
        KaavaToken& left = tokens_[l];
        const KaavaToken& right = tokens_[r];
        if (t.kind == TokPlus && left.kind == TokText && right.kind == TokText) {
            JoinTexts(left.text, right.text);
            left.kind = TokText;
            left.depth = d;
            left.value = 1.0;
            RemoveToken(r);
            RemoveToken(k);
        } else if (left.kind == TokNumber && right.kind == t.kind) {
            // The second operator is the right neighbour here: 3++ folds three tokens into 4.
            ReduceToNumber(l, 3, left.value + sign, d);
        } else if (left.kind == TokNumber && right.kind == TokNumber) {
            ReduceToNumber(l, 3, left.value + sign * right.value, d);
        } else if (right.kind == TokNumber) {
            // The neighbour on the left is no number, so this is a sign: in MAX(1;-2) the minus
            // follows the separator and only the 2 is folded.
            ReduceToNumber(k, 2, sign * right.value, d);
        } else {
            return false;
        }
        return true;
    };
    ok = ok && operatorPass([](int kind) { return kind == TokPlus || kind == TokMinus; },
                            reduceSum);

    // Pass 4: comparisons '=', '<', '>' and the doubled forms '==', '<=', '>='.
    auto compare = [](int kind, double a, double b, bool orEqual) {
        // Equality is exact, without a tolerance. With '==' the orEqual flag changes nothing.
        bool r = kind == TokEqual ? a == b : kind == TokLess ? a < b : a > b;
        if (orEqual && kind != TokEqual)
            r = r || a == b;
        return r ? 1.0 : 0.0;
    };
    auto reduceComparison = [&](std::size_t k, const KaavaToken& t) {
        const int kind = t.kind;
        const std::size_t l = prev_[k], r = next_[k];
        if (l == NoToken) {
            // '=x', '<x', '>x' compare 0 with x.
            double v = isNumber(r) ? compare(kind, 0.0, tokens_[r].value, false) : 0.0;
            ReduceToNumber(k, 2, v, d);
            return true;
        }
        const KaavaToken& left = tokens_[l];
        const KaavaToken& right = tokens_[r];
        // In the doubled forms the neighbour on the right is the second sign, and the value to
        // compare comes after it: 2<=2 is four tokens and folds to 1.0.
        const std::size_t after = next_[r];
        if (dialect_.compareTexts && kind == TokEqual && left.kind == TokText && right.kind == TokText) {
            double v = StripQuotes(left.text) == StripQuotes(right.text) ? 1.0 : 0.0;
            ReduceToNumber(l, 3, v, d);
        } else if (left.kind == TokNumber && right.kind == TokNumber) {
            ReduceToNumber(l, 3, compare(kind, left.value, right.value, false), d);
        } else if (dialect_.compareTexts && left.kind == TokText && right.kind == TokEqual && after != NoToken) {
            if (tokens_[after].kind == TokText) {
                bool same = StripQuotes(left.text) == StripQuotes(tokens_[after].text);
                // Texts have no order here: '==' gives 1.0 for equal texts, while '<=' and '>='
                // give 1.0 for different ones.
                double v = (kind == TokEqual) == same ? 1.0 : 0.0;
                ReduceToNumber(l, 4, v, d);
            }
        } else if (left.kind == TokNumber && right.kind == TokEqual && after != NoToken) {
            if (tokens_[after].kind == TokNumber)
                ReduceToNumber(l, 4, compare(kind, left.value, tokens_[after].value, true), d);
            // Anything else after '==' is passed over without failing.
        } else {
            return false;
        }
        return true;
    };
    ok = ok && operatorPass([](int kind) { return kind == TokEqual || kind == TokLess || kind == TokGreater; },
                            reduceComparison);

    // Pass 5: '|' and '&' and their doubled forms; true is exactly 1.0.
    auto reduceLogic = [&](std::size_t k, const KaavaToken& t) {
        // Any number other than 1.0 counts as false, so 2&1 is 0. The two operators share one
        // priority and go from left to right: 1|0&0 is 1&0 and so 0.
        const bool isOr = t.kind == TokOr;
        auto combine = [isOr](double a, double b) {
            bool r = isOr ? (a == 1.0 || b == 1.0) : (a == 1.0 && b == 1.0);
            return r ? 1.0 : 0.0;
        };
        const std::size_t l = prev_[k], r = next_[k];
        if (l == NoToken) {
            // With nothing on its left, '|' keeps a true right side and '&' is false.
            double v = isOr && isNumber(r) && tokens_[r].value == 1.0 ? 1.0 : 0.0;
            ReduceToNumber(k, 2, v, d);
            return true;
        }
        const std::size_t after = next_[r];
        if (isNumber(l) && isNumber(r)) {
            ReduceToNumber(l, 3, combine(tokens_[l].value, tokens_[r].value), d);
        } else if (tokens_[r].kind == t.kind && after != NoToken) {
            ReduceToNumber(l, 4, combine(tokens_[l].value, tokens_[after].value), d);
        } else {
            return false;
        }
        return true;
    };
    ok = ok && operatorPass([](int kind) { return kind == TokOr || kind == TokAnd; },
                            reduceLogic);

    // Pass 6, always: brackets around one number, and function calls.
    for (std::size_t i = firstOperator; i < endOperator; ++i) {
        const std::size_t k = operators_[i];
        if (removed_[k] || next_[k] == NoToken)
            continue;
        KaavaToken& t = tokens_[k];
        if (t.depth != d)
            continue;
        if (t.kind == TokOpen) {
            const std::size_t inner = next_[k];
            const std::size_t close = next_[inner];
            if (close != NoToken && tokens_[inner].kind == TokNumber && tokens_[inner].depth == d &&
                tokens_[close].kind == TokClose) {
                // The number moves out to the surrounding level, where the operators beside the
                // brackets become its neighbours.
                tokens_[inner].depth = d - 1;
                RemoveToken(close);
                RemoveToken(k);
            }
        } else if (t.kind > 100) {
            CallFunction(k);
        }
    }
    return ok ? 1 : 0;
}

// Folds a function's name, brackets and arguments into one result in the name's place. All
// following tokens of the same depth belong to the call; numbers and texts among them become
// arguments, and separators and leftovers are dropped.
void QEL_Kaava::CallFunction(std::size_t k)
{
    const int d = tokens_[k].depth;
    args_.clear();
    std::size_t a = next_[k];
    while (a != NoToken && tokens_[a].depth == d) {
        KaavaToken& arg = tokens_[a];
        // A limit of 0 means no limit; arguments beyond a limit are removed without being used.
        if ((arg.kind == TokNumber || arg.kind == TokText) &&
            (dialect_.maxArguments == 0 || args_.size() < dialect_.maxArguments))
            args_.push_back(std::move(arg));
        const std::size_t following = next_[a];
        RemoveToken(a);
        a = following;
    }
    KaavaToken& r = tokens_[k];
    // Kept aside because the token is turned into a plain number before the function is worked
    // out.
    const int kind = r.kind;
    const std::size_t n = args_.size();
    const double a0 = n > 0 ? args_[0].value : 0.0;
    // In degree mode SIN(30) is the sine of 30 * Pi / 180, so 0.5; the inverse functions turn
    // their result back into degrees.
    const double toRad = degreeMode == 1 ? Pi / 180.0 : 1.0;
    const double toDeg = degreeMode == 1 ? 180.0 / Pi : 1.0;
    r.kind = TokNumber;
    r.text.clear();
    double v = 0.0;
    // A function without the arguments it needs gives 0.0. One outside its range differs by
    // function: ASIN(2) is not a number and fails the formula, while LOG(0) gives 0.0.
    switch (kind) {
    case FnSin: if (n > 0) v = std::sin(a0 * toRad); break;
    case FnCos: if (n > 0) v = std::cos(a0 * toRad); break;
    case FnTan: if (n > 0) v = std::tan(a0 * toRad); break;
    case FnAsin: if (n > 0) v = std::asin(a0) * toDeg; break;
    case FnAcos: if (n > 0) v = std::acos(a0) * toDeg; break;
    case FnAtan: if (n > 0) v = std::atan(a0) * toDeg; break;
    case FnSqrt: if (n > 0) v = std::sqrt(a0); break;
    case FnMax:
        if (n > 0) {
            v = a0;
            for (std::size_t k = 1; k < n; ++k)
                if (args_[k].value > v)
                    v = args_[k].value;
        }
        break;
    case FnMin:
        if (n > 0) {
            v = a0;
            for (std::size_t k = 1; k < n; ++k)
                if (!(args_[k].value >= v))
                    v = args_[k].value;
        }
        break;
    case FnLog: if (n > 0 && a0 > 0.0) v = std::log(a0); break;
    case FnLog10: if (n > 0 && a0 > 0.0) v = std::log10(a0); break;
    case FnIf:
        // One argument passes through, three make a choice, and other counts give 0.0. The
        // condition is true only at exactly 1.0, so IF(2;5;7) is 7. Both branches have been worked
        // out by now, so a division by zero in the one not chosen fails the formula too.
        if (n == 1) {
            v = a0;
        } else if (n == 3) {
            const KaavaToken& chosen = a0 == 1.0 ? args_[1] : args_[2];
            v = chosen.value;
            // A text anywhere among the arguments, even in the branch not chosen, makes the result
            // a text.
            bool anyText = false;
            for (const auto& a : args_)
                anyText = anyText || a.kind == TokText;
            if (anyText) {
                // The result is a text: the chosen text, or "?" carrying the
                // chosen number's value.
                r.kind = TokText;
                r.text = chosen.kind == TokText ? chosen.text : std::string("?");
            }
        }
        break;
    case FnFloor: if (n > 0) v = std::floor(a0); break;
    case FnCeil: if (n > 0) v = std::ceil(a0); break;
    case FnExp: if (n > 0) v = std::exp(a0); break;
    case FnPow: if (n > 1) v = SafePow(a0, args_[1].value); break;
    case FnSum:
    case FnMean:
        for (const auto& a : args_)
            v += a.value;
        // The count is tested so that a mean of nothing stays 0.0.
        if (kind == FnMean && n > 0)
            v /= static_cast<double>(n);
        break;
    case FnAbs: if (n > 0) v = std::fabs(a0); break;
    default:
        // The extra function fills the token itself, which may become a text. Its depth is set
        // afterwards, so the function need not know about it, and its value is checked like any
        // other.
        CallExtraFunction(kind, args_, r);
        r.depth = d - 1;
        Checked(r.value);
        return;
    }
    r.value = Checked(v);
    // One level out, so that the operators around the call can use the result.
    r.depth = d - 1;
}
