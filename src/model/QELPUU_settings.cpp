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

namespace {

// The settings the user's own declarations of the project list replace.
const struct {
    const char* name;
    int number;
} PersonalSettings[] = {{"P502", setting::PrintMode}, {"P382", setting::HangerLibrary}};

} // namespace

const char* QELPUU_data::PersonalSettingName(int number)
{
    for (const auto& p : PersonalSettings)
        if (p.number == number)
            return p.name;
    return nullptr;
}

void QELPUU_data::ApplyPersonalSettings()
{
    // A declaration only replaces a value the model file gives; it never
    // brings in a setting of its own.
    for (const auto& p : PersonalSettings) {
        const auto declared = PersonalSetting(p.name);
        if (declared && settings.Find(p.number) >= 0)
            settings.Set(p.number, static_cast<double>(*declared));
    }
}

bool QELPUU_data::RestoresSetting(int number) const
{
    const int count = std::min(restoredSettings[0], static_cast<int>(restoredSettings.size()) - 1);
    for (int i = 1; i <= count; ++i)
        if (restoredSettings[static_cast<std::size_t>(i)] == number)
            return true;
    return false;
}

bool QELPUU_data::RestoreSetting(int number, double value)
{
    if (!RestoresSetting(number))
        return false;
    settings.SetOrAdd(number, value);
    return true;
}
