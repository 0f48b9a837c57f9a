// The project object's numbered settings: filling the store from the model
// file, the user's personal settings of the project list, and the settings
// an input file may restore.
#include "NumberedSettings.h"
#include "QELPUU_data.h"

#include <algorithm>

void QELPUU_data::LoadSettings()
{
    modelFile.LoadSettingsInto(settings, StructureTypeCode());
    ApplyPersonalSettings();
}

void QELPUU_data::ResetLoadsAndSettings(int flag)
{
    projectLoads.ResetCopyGroups();
    if (flag != 1)
        return;
    modelFile.LoadSettingsInto(settings, 4);
    ApplyPersonalSettings();
}

void QELPUU_data::ApplyPersonalSettings()
{
    // A declaration only replaces a value the model file gives; it never
    // brings in a setting of its own.
    const struct {
        const char* name;
        int number;
    } personal[] = {{"P502", setting::PrintMode}, {"P382", setting::HangerLibrary}};
    for (const auto& p : personal) {
        const auto declared = PersonalSetting(p.name);
        if (declared && settings.Find(p.number) >= 0)
            settings.Set(p.number, static_cast<double>(*declared));
    }
}

bool QELPUU_data::RestoreSetting(int number, double value)
{
    const int count = std::min(restoredSettings[0], static_cast<int>(restoredSettings.size()) - 1);
    for (int i = 1; i <= count; ++i) {
        if (restoredSettings[static_cast<std::size_t>(i)] == number) {
            settings.SetOrAdd(number, value);
            return true;
        }
    }
    return false;
}
