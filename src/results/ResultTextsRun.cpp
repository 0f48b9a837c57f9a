#include "HeadlessRun.h"
#include "QELPUU_data.h"
#include "ResultFile.h"

#include <array>

ResultTextsShown BuildResultTexts(QELPUU_data& project, ResultEditSet& cold, ResultEditSet& fire, bool fireOffered,
                                  CalculationTexts* lastAnalysis)
{
    ResultTextsShown shown;
    std::array<int, 10> ints{};
    std::array<double, 25> reals{};
    project.GetCurrentSectionRow(ints.data(), reals.data());
    const auto restore = [&] {
        project.SetCurrentSectionRow(ints.data(), reals.data());
        project.designVariablesActive = 1;
        project.designSituation = 1;
        project.materials.situation = 1;
    };
    if (project.markers.traceMode)
        for (int group : {997, 998})
            if (project.notes.HasGroup(group))
                project.notes.DeleteGroup(group, 0);

    // Each situation's model is analysed again for its text: the models may
    // hold the other situation, or the member before when the last design
    // did not run.
    CalculationTexts texts;
    if (project.fireSettings.situationActive == 1 && fireOffered) {
        PrepareDesignSituation(project, 2, texts);
        if (lastAnalysis)
            *lastAnalysis = texts;
        shown.analysed = true;
        project.resultTextSituation = 2;
        AssembleResultFile(fire, project);
        project.resultTextSituation = 1;
        restore();
        shown.fire = true;
    }
    if (project.coldSettings.situationActive == 1) {
        texts = CalculationTexts();
        PrepareDesignSituation(project, 1, texts);
        if (lastAnalysis)
            *lastAnalysis = texts;
        shown.analysed = true;
        project.resultTextSituation = 1;
        AssembleResultFile(cold, project);
        restore();
        shown.cold = true;
    }
    // A text not built now is empty, never the text of an earlier member or
    // of a situation switched off since.
    if (!shown.fire)
        fire = ResultEditSet{};
    if (!shown.cold)
        cold = ResultEditSet{};
    return shown;
}
