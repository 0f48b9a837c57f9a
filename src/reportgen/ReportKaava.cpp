/*
 * Sets the shared formula evaluator up for the report scripts and adds a function that turns a
 * number into quoted text. EvaluateInt goes through EvaluateReal, which sets the formula and calls
 * Evaluate; that lets the base class reduce the formula, then copies the remaining tokens out as
 * texts. The binding only refers to its evaluator, so each call through it replaces the formula of
 * that same object.
 */
#include "ReportKaava.h"

#include "numbers.h"

#include <cmath>

namespace folivex {

namespace {

// Most decimals FTOS / DTOS write; a larger precision is held to it.
constexpr int MaxPrecision = 60;

} // namespace

KaavaDialect QEL_Kaava::ReportDialect()
{
    KaavaDialect d;
    d.textVariableFirstIsZero = false;
    d.compareTexts = true;
    d.nameWithValues = true;
    d.maxArguments = 0;  // every argument counts, as in the base grammar
    return d;
}

QEL_Kaava::QEL_Kaava(const char* text) : ::QEL_Kaava(text, ReportDialect())
{
}

int QEL_Kaava::RoundToInt(double v)
{
    // Written as a negated "less than" so that NaN, which fails every comparison, also gives 0
    // instead of reaching the cast.
    if (!(std::fabs(v) < 2147483648.0))
        return 0;
    const double r = std::floor(v + 0.5);
    // 2147483647.5 passes the first test but rounds up to 2147483648, which no int holds.
    if (r > 2147483647.0)
        return 0;
    return static_cast<int>(r);
}

std::string QEL_Kaava::NumberText(double v)
{
    return num::scientificLower(v, 12);
}

int QEL_Kaava::Evaluate(double& value, Texts* texts)
{
    const int kind = ::QEL_Kaava::Evaluate(value);
    if (kind > 0 && texts) {
        const auto& tokens = Tokens();
        for (std::size_t k = 0; k < tokens.size() && k < static_cast<std::size_t>(TextSlots); ++k) {
            const KaavaToken& t = tokens[k];
            if (t.kind == TokNumber)
                (*texts)[k] = NumberText(t.value);
            else if (t.kind == TokEqual)
                (*texts)[k].assign(1, '=');
            else
                (*texts)[k] = t.text;
        }
    }
    return kind;
}

double QEL_Kaava::EvaluateReal(std::string_view text, int* kind, Texts* texts)
{
    SetText(text);
    double value = 0.0;
    const int k = Evaluate(value, texts);
    if (kind)
        *kind = k;
    return value;
}

int QEL_Kaava::EvaluateInt(std::string_view text, int* kind, Texts* texts)
{
    int k = Failed;
    const double value = EvaluateReal(text, &k, texts);
    if (kind)
        *kind = k;
    return k == Value ? RoundToInt(value) : 0;
}

int QEL_Kaava::ExtraFunctionKind(std::string_view name) const
{
    if (name == "FTOS" || name == "ftos" || name == "DTOS" || name == "dtos")
        return FnFtos;
    return 0;
}

void QEL_Kaava::CallExtraFunction(int kind, const std::vector<KaavaToken>& args, KaavaToken& result)
{
    // With fewer than two arguments the result stays this number 0, not a text.
    result.kind = TokNumber;
    result.value = 0.0;
    result.text.clear();
    if (kind != FnFtos || args.size() < 2)
        return;
    const double p = args[1].value;
    // The size is tested before the cast, so a huge or NaN precision becomes 60; 2.9 is cut to 2.
    const int precision = std::fabs(p) < MaxPrecision ? static_cast<int>(std::fabs(p)) : MaxPrecision;
    // The sign is read from the uncut precision: -0.5 gives the exponent form with no decimals.
    const std::string written =
        p >= 0.0 ? num::fixed(args[0].value, precision) : num::scientificLower(args[0].value, precision);
    result.kind = TokText;
    result.value = 1.0;
    result.text = "\"" + written + "\"";
}

int KaavaBinding::EvaluateReal(const std::string& text, double& value)
{
    int kind = 0;
    value = kaava.EvaluateReal(text, &kind);
    return kind;
}

int KaavaBinding::EvaluateInt(const std::string& text, int& value)
{
    int kind = 0;
    value = kaava.EvaluateInt(text, &kind);
    return kind;
}

int KaavaBinding::EvaluateText(const std::string& text, std::string& firstText)
{
    QEL_Kaava::Texts texts;
    int kind = 0;
    kaava.EvaluateReal(text, &kind, &texts);
    // Any other result kind leaves firstText as the caller had it.
    if (kind == QEL_Kaava::Value)
        firstText = texts[0];
    return kind;
}

} // namespace folivex
