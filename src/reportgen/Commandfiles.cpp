#include "Commandfiles.h"

#include "TextParsing.h"

#include <cmath>
#include <vector>

namespace folivex {

CalcCmdsCSV::CalcCmdsCSV()
    : settings(20, 20)
{
    stripFlag = 1;
}

void CalcCmdsCSV::ReadSettings()
{
    settings.Clear();
    settings.Set(0, std::to_string(SettingIncludeGroup), "100", KindReal);
    settings.Set(0, std::to_string(SettingDeclarationGroup), "101", KindReal);
    int rows = GetRowCount(1);
    std::vector<std::string> fields;
    for (int r = 1; r <= rows; ++r) {
        std::string line = Trim(GetRow(1, r));
        if (SplitTexts(';', line, 10, fields, false) != 2)
            continue;
        int kind = !fields[1].empty() && fields[1][0] == '"' ? KindText : KindReal;
        settings.Set(0, fields[0], fields[1], kind);
    }
}

int CalcCmdsCSV::Load(const std::string& path, const std::string& aliasText)
{
    stripFlag = 1;
    int result = LoadFromFile(path);
    if (result != 0)
        Clear();  // an unreadable file leaves the slot empty
    ReadSettings();
    alias = aliasText;
    const int keep = settings.Find(0, std::to_string(SettingKeepComments));
    if (result == 0 && keep >= 0 && settings.Kind(keep) == KindReal && GetSettingInt(SettingKeepComments) == 0) {
        // The file asks for its lines as written: read it again unstripped.
        // The settings stay those read above, so a comment in group 1 still
        // means nothing. Should the second read fail, the stripped lines stay.
        stripFlag = 0;
        if (LoadFromFile(path) != 0)
            stripFlag = 1;
    }
    return result;
}

int CalcCmdsCSV::GetSettingInt(int number) const
{
    int row = settings.Find(0, std::to_string(number));
    if (row < 0)
        return 0;
    double x = std::floor(settings.Number(row));
    if (!(x > -2147483648.0))
        return x != x ? 0 : -2147483647 - 1;
    if (x > 2147483647.0)
        return 2147483647;
    return static_cast<int>(x);
}

} // namespace folivex
