/*
 * Loads one command file, takes its settings from group 1 and serves its rows with later changes
 * laid over the text. A row is looked up in two steps: LineIndex turns group and row into a line
 * index, and Line returns the changed text for that index if there is one, else the line in text_.
 * Because changes are kept by line index, a row set through one group is also seen through any
 * other address of the same line.
 */
#include "Commandfiles.h"

#include "TextParsing.h"

#include <cmath>
#include <vector>

namespace folivex {

CalcCmdsCSV::CalcCmdsCSV()
    : settings(20, 20)
{
}

void CalcCmdsCSV::ReadSettings()
{
    settings.Clear();
    settings.Set(0, std::to_string(SettingIncludeGroup), "100", KindReal);
    settings.Set(0, std::to_string(SettingDeclarationGroup), "101", KindReal);
    int rows = GetRowCount(1);
    std::vector<std::string> fields;
    for (int r = 1; r <= rows; ++r) {
        // A comment in group 1 means nothing, whatever setting 309 says.
        std::string line(TrimView(CommandText::WithoutComment(Row(1, r))));
        if (SplitTexts(';', line, 10, fields, false) != 2)
            continue;
        int kind = !fields[1].empty() && fields[1][0] == '"' ? KindText : KindReal;
        settings.Set(0, fields[0], fields[1], kind);
    }
}

int CalcCmdsCSV::Load(const std::string& path, const std::string& aliasText)
{
    // Cleared before the settings are read, since ReadSettings goes through Row and old changes
    // would hide the new file's lines.
    changed_.clear();
    const int result = text_.Read(path);  // an unreadable file leaves the slot empty
    if (result == 0)
        fileName_ = path;
    // The settings are read from the lines without comments; they say
    // whether the comments stay (309 = 0: the lines as written).
    text_.Split(true);
    ReadSettings();
    alias = aliasText;
    // GetSettingInt gives 0 for an absent setting and for a text too, so presence and kind are
    // tested first: only a real 309 keeps comments. The second Split works because nothing has
    // been cut from the text yet.
    const int keep = settings.Find(0, std::to_string(SettingKeepComments));
    if (result == 0 && keep >= 0 && settings.Kind(keep) == KindReal && GetSettingInt(SettingKeepComments) == 0)
        text_.Split(false);
    else
        text_.CutComments();
    return result;
}

int CalcCmdsCSV::LineIndex(int group, int row) const
{
    // Wide enough that a header line plus a huge row, or the smallest row less 1, cannot overflow
    // before the range test.
    long long index;
    if (group > 0) {
        const CommandText::Group* header = text_.FindGroup(group);
        if (!header)
            return -1;
        index = static_cast<long long>(header->line) + row;
    } else {
        index = static_cast<long long>(row) - 1;
    }
    if (index < 0 || index >= LineCount())
        return -1;
    return static_cast<int>(index);
}

std::string_view CalcCmdsCSV::Line(int index) const
{
    if (!changed_.empty()) {
        const auto it = changed_.find(index);
        if (it != changed_.end())
            return it->second;
    }
    return text_.Line(index);
}

std::string_view CalcCmdsCSV::Row(int group, int row) const
{
    const int index = LineIndex(group, row);
    return index < 0 ? std::string_view(NoText) : Line(index);
}

int CalcCmdsCSV::GetRowCount(int group) const
{
    const CommandText::Group* header = text_.FindGroup(group);
    return header ? header->rows : 0;
}

int CalcCmdsCSV::SetRow(int group, int row, const std::string& text)
{
    const int index = LineIndex(group, row);
    if (index >= 0)
        changed_[index] = text;
    return index;
}

int CalcCmdsCSV::GetSettingInt(int number) const
{
    int row = settings.Find(0, std::to_string(number));
    if (row < 0)
        return 0;
    double x = std::floor(settings.Number(row));
    // Written as a negation so that NaN enters this branch as well; x != x then singles it out and
    // gives 0. Converting a double outside the int range would be undefined, hence both limits.
    if (!(x > -2147483648.0))
        return x != x ? 0 : -2147483647 - 1;
    if (x > 2147483647.0)
        return 2147483647;
    return static_cast<int>(x);
}

} // namespace folivex
