// What the command files and the document recording need of the report
// formula evaluator. KaavaBinding (ReportKaava.h) binds the report
// evaluator to them; tests may use fakes.
#pragma once

#include <string>

namespace folivex {

// The evaluator's variable list, as the command files fill it.
class EvaluatorVariables {
public:
    virtual ~EvaluatorVariables() = default;
    // Empties the evaluator's variables.
    virtual void ClearVariables() = 0;
    // Appends a variable; keeps the first of equal names (then 0 and
    // nothing changed). 1 when appended.
    virtual int AddVariable(const std::string& name, const std::string& valueText) = 0;
};

// Evaluation of one argument of a document command. Each returns the
// evaluator's result kind; only 1 is a value.
class ArgumentEvaluator {
public:
    virtual ~ArgumentEvaluator() = default;
    // The value as a real number.
    virtual int EvaluateReal(const std::string& text, double& value) = 0;
    // The value rounded to a whole number (floor(x + 0.5); 0 beyond the int
    // range).
    virtual int EvaluateInt(const std::string& text, int& value) = 0;
    // The first result text: a text value with its quotes, a number written
    // "%.12e".
    virtual int EvaluateText(const std::string& text, std::string& firstText) = 0;
};

} // namespace folivex
