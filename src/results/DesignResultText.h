// The design section of the result text of one design situation: the design
// basis, the vibration design parameters, one line per governing check
// result with its combination, the placement-rule messages, the combination
// appendix and the internal forces, and the total utilisation near the top.
//
// The section reads the result tables that the last design run left and
// runs a check only while its table is empty.
#pragma once

#include <string>
#include <vector>

class CSVTiedosto;
class QELPUU_data;
class TextSection;

// Writes the section into section (cleared first). messages, when given,
// receives the placement-rule messages (group 1 holes, group 11 cuttings).
// Returns 1 when the total is at most 100.0 % and the situation passes,
// else 0.
int WriteDesignResultText4(TextSection& section, QELPUU_data& project, CSVTiedosto* messages);
// The entry point: the body above for design-code version 4; any other
// version writes nothing and answers 0.
int WriteDesignResultText(TextSection& section, QELPUU_data& project, CSVTiedosto* messages);

// The factor lines of a bearing result row as the result text prints them:
// the bearing sheet's further answers (row reals 4..7: their count and up to
// three values, with the sheet's labels, decimals and line endings; an
// ending "NO LINE FEED" runs on into the next answer), or, without them,
// the row's kc,90 factor (real 3). Empty when the row has neither.
std::vector<std::string> BearingAnswerLines(QELPUU_data& project, const std::vector<double>& rowReals);
