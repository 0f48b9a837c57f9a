// One section of the result text as plain data: its lines in order (columns
// inside a line separated by single tab characters) and the tab stops that
// align the columns. Every section writer fills one; the rich-text control
// of the window and the printout copy it.
#pragma once

#include <string>
#include <vector>

class TextSection {
public:
    // Removes every line and the tab-stop changes between them (the tab
    // stops stay).
    void Clear()
    {
        lines_.clear();
        stopChanges_.clear();
    }
    // Appends a line and returns its index.
    int AddLine(std::string line);
    // Replaces line index; false (nothing changed) when there is no such line.
    bool ReplaceLine(int index, std::string line);
    // Deletes line index; false (nothing changed) when there is no such line.
    bool DeleteLine(int index);
    int LineCount() const { return static_cast<int>(lines_.size()); }
    const std::string& Line(int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& Lines() const { return lines_; }
    // The lines joined by newlines (each line ends with one).
    std::string Text() const;

    // Tab stops in points from the left edge, ascending.
    std::vector<double> tabStops;

    // Lines added from now on align by these stops (tabStops becomes them);
    // the lines before keep theirs. A text put together from several
    // sections so keeps each section's columns.
    void ChangeTabStops(std::vector<double> stops);
    // The stops that align line index.
    const std::vector<double>& TabStopsOfLine(int index) const;

private:
    struct StopChange {
        int firstLine;
        std::vector<double> stops;
    };
    std::vector<std::string> lines_;
    std::vector<StopChange> stopChanges_;
};
