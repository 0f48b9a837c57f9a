// The report scripts' formula evaluator: the common formula grammar in the
// report dialect.
//
// The dialect differs from the design program's in these points:
//  - a text variable stays a text also as the first token of a formula;
//  - texts compare with '=' (identical, case matters), and with '==' (the
//    same) or '<=' / '>=' (true when they differ);
//  - FTOS / DTOS (also ftos / dtos) turn a number into a quoted text:
//    FTOS(3.14159;2) is "3.14", a negative precision writes the exponent
//    form ("%.*e");
//  - a name followed by several numbers or texts is result kind 2;
//  - a function takes every argument it is given, as in the base grammar;
//  - a division by zero makes the whole formula fail, wherever it stands.
// As in the base grammar, a result that is not a finite number fails.
//
// Evaluate also hands back the texts of the tokens that remain: a number as
// "%.12e", an equals sign as "=", a text with its quotes, a name as
// written. A caller tells a text result by the double quote that begins
// texts[0]. Only result kind 1 is a value.
#pragma once

#include "Qelkaava.h"
#include "ReportEvaluator.h"

#include <array>
#include <string>
#include <string_view>

namespace folivex {

class QEL_Kaava : public ::QEL_Kaava {
public:
    static constexpr int TextSlots = 20;
    using Texts = std::array<std::string, TextSlots>;
    static constexpr int FnFtos = FnFirstExtra;  // FTOS, ftos, DTOS, dtos

    // The switches of the report dialect.
    static KaavaDialect ReportDialect();

    explicit QEL_Kaava(const char* text = nullptr);

    // Replaces the formula; a null text leaves the previous one.
    void SetText(const char* text) { SetFormula(text); }
    void SetText(std::string_view text) { SetFormula(text); }

    // Evaluates the formula: the result kind (0 failure, 1 value, 2 a name
    // followed by values, 3 'name = number', 4 'name = text'); value is
    // always written, 0.0 on failure. For a kind above 0, texts entry k
    // receives the text of remaining token k (at most 20 entries; the others
    // keep what they held).
    int Evaluate(double& value, Texts* texts = nullptr);

    // SetText + Evaluate; the result kind through *kind when given.
    double EvaluateReal(std::string_view text, int* kind = nullptr, Texts* texts = nullptr);
    // SetText + Evaluate; floor(value + 0.5) for kind 1 within the int range,
    // else 0.
    int EvaluateInt(std::string_view text, int* kind = nullptr, Texts* texts = nullptr);

    // floor(v + 0.5) when it fits an int, else 0.
    static int RoundToInt(double v);
    // "%.12e"
    static std::string NumberText(double v);

protected:
    int ExtraFunctionKind(std::string_view name) const override;
    void CallExtraFunction(int kind, const std::vector<KaavaToken>& args, KaavaToken& result) override;
};

// Binds a report evaluator to what the command files and the document
// recording need of it.
class KaavaBinding : public EvaluatorVariables, public ArgumentEvaluator {
public:
    explicit KaavaBinding(QEL_Kaava& evaluator) : kaava(evaluator) {}

    void ClearVariables() override { kaava.ClearVariables(); }
    int AddVariable(const std::string& name, const std::string& valueText) override
    {
        return kaava.AddVariable(name, valueText);
    }
    int EvaluateReal(const std::string& text, double& value) override;
    int EvaluateInt(const std::string& text, int& value) override;
    int EvaluateText(const std::string& text, std::string& firstText) override;

    QEL_Kaava& kaava;
};

} // namespace folivex
