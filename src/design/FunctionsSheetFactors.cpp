#include "FunctionsSheetFactors.h"

#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "VarahtelyLaskenta.h"
#include "numbers.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int MasterSelector = 0;
constexpr int Factor1Group = 301;
constexpr int Factor2Group = 302;

} // namespace

void EvaluateFunctionsSheet(VarahtelyLaskenta& sheet, int mode, int structureType, int serviceClass, double angle,
                            double& factor1, double& factor2)
{
    factor1 = factor2 = 0.0;
    if (mode < 1 || sheet.LineCount() <= FunctionsSheetMinimumLines)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "type;%d", structureType);
    sheet.SetVariableFromLine(text);
    std::snprintf(text, sizeof text, "SC;%d", serviceClass);
    sheet.SetVariableFromLine(text);
    // The pitch as the member holds it, never rounded for display.
    sheet.SetVariableFromLine("angle;" + num::roundTrip(std::isfinite(angle) ? angle : 0.0));
    if (sheet.EvaluateSelector(MasterSelector) != 1)
        return;
    sheet.SetDerivedVariables();
    factor1 = sheet.EvaluateSheetLine(Factor1Group, 1);
    if (mode == 2)
        factor2 = sheet.EvaluateSheetLine(Factor2Group, 1);
}

void FunctionsSheetFactors(QELPUU_data& project)
{
    const int mode = static_cast<int>(std::trunc(SettingValue(project.settings, setting::AdditionalCreepFactor)));
    double f1 = 0.0, f2 = 0.0;
    EvaluateFunctionsSheet(project.functionsSheet, mode, project.structureType, project.materials.serviceClass,
                           project.geometry.pitchAngle, f1, f2);
    project.functionsSheetFactor1 = f1;
    project.functionsSheetFactor2 = f2;
}
