#include "WindowText.h"

#include "CSVTiedosto.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "filewriter.h"

#include <cstdio>
#include <cstring>

namespace windows {

std::string Text(const QELPUU_data& project, int group, int row)
{
    return project.vocabulary.GetText(group, row);
}

platform::Dialogs& DialogsOr(platform::Dialogs* dialogs)
{
    return dialogs ? *dialogs : *platform::Current().dialogs;
}

std::string CutCharacters(const std::string& text, std::size_t n)
{
    return ::CutCharacters(text, n);
}

std::string GroupFileRow(const std::string& line)
{
    return CSVTiedosto::TextRow(CSVTiedosto::RowText(line));
}

std::string Trimmed(const std::string& text)
{
    return TrimmedText(text);
}

std::string WriteFailureReason(int error)
{
    return filewriter::failureReason(error) + '.';
}

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::vector<std::string> Formatted(const std::vector<double>& values, const char* format)
{
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (double v : values)
        texts.push_back(Format(format, v));
    return texts;
}

} // namespace windows
