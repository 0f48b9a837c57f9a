#include "WindowControls.h"

#include "QELPUU_data.h"
#include "WindowText.h"

namespace windows {

int FireRowCount(QELPUU_data& project, int group)
{
    const CSVTiedosto& file = project.materials.Interpreter().DataFile();
    return file.HasGroup(group) ? file.GetRowCount(group) : 0;
}

std::string FireRow(QELPUU_data& project, int group, int row)
{
    if (row < 1 || row > FireRowCount(project, group))
        return "";
    return Trimmed(project.materials.Interpreter().DataFile().GetRow(group, row));
}

double EvaluateFireRow(QELPUU_data& project, int group, int row)
{
    const std::string formula = FireRow(project, group, row);
    if (formula.empty())
        return 0.0;
    int code = 0;
    const double value = project.materials.Interpreter().Evaluator().Calculate(formula, &code);
    return code == 0 ? 0.0 : value;
}

std::string ExistingDataFile(const QELPUU_data& project, const std::string& name)
{
    std::string path = Trimmed(name);
    if (path.empty())
        return "";
    return project.DataFilePath(path, 1, 1) == 1 ? path : std::string();
}

} // namespace windows
