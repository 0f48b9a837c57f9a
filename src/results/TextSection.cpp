#include "TextSection.h"

int TextSection::AddLine(std::string line)
{
    lines_.push_back(std::move(line));
    return static_cast<int>(lines_.size()) - 1;
}

bool TextSection::ReplaceLine(int index, std::string line)
{
    if (index < 0 || index >= LineCount())
        return false;
    lines_[static_cast<std::size_t>(index)] = std::move(line);
    return true;
}

bool TextSection::DeleteLine(int index)
{
    if (index < 0 || index >= LineCount())
        return false;
    lines_.erase(lines_.begin() + index);
    for (StopChange& change : stopChanges_)
        if (change.firstLine > index)
            --change.firstLine;
    return true;
}

void TextSection::ChangeTabStops(std::vector<double> stops)
{
    const int first = LineCount();
    while (!stopChanges_.empty() && stopChanges_.back().firstLine >= first)
        stopChanges_.pop_back();
    if (stopChanges_.empty() && first > 0)
        stopChanges_.push_back({0, tabStops});
    stopChanges_.push_back({first, stops});
    tabStops = std::move(stops);
}

const std::vector<double>& TextSection::TabStopsOfLine(int index) const
{
    for (auto it = stopChanges_.rbegin(); it != stopChanges_.rend(); ++it)
        if (it->firstLine <= index)
            return it->stops;
    return tabStops;
}

std::string TextSection::Text() const
{
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}
