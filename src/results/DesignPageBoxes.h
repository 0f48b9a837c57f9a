// The design page's input boxes (material, service class, reliability class,
// profile) as plain item lists with a selection, and the entry points of the
// design and results pages, which run their bodies only for the design-code
// version this program holds.
#pragma once

#include <string>
#include <vector>

class Canvas;
class QELPUU_data;
struct DesignNode;
struct DesignTreeOptions;
struct ResultDiagram;
class TextSection;

// The items of a drop-down box and the selected item (-1: none).
struct BoxItems {
    std::vector<std::string> items;
    int selected = -1;
    void Clear()
    {
        items.clear();
        selected = -1;
    }
};

// Each clears the box, fills it and selects the project's current choice
// (correcting the choice where the box cannot show it: a material the box
// does not offer becomes its first, with its own section library).
// Return 0.
int FillMaterialCombo4(BoxItems& box, QELPUU_data& project);
int FillServiceClassCombo4(BoxItems& box, QELPUU_data& project);
int FillReliabilityClassCombo4(BoxItems& box, QELPUU_data& project);
int FillProfileCombo4(BoxItems& box, QELPUU_data& project);

// Entry points: the bodies above for design-code version 4; any other
// version leaves the box as it is and answers 0.
int FillMaterialCombo(BoxItems& box, QELPUU_data& project);
int FillServiceClassCombo(BoxItems& box, QELPUU_data& project);
int FillReliabilityClassCombo(BoxItems& box, QELPUU_data& project);
int FillProfileCombo(BoxItems& box, QELPUU_data& project);

// The design page's property list of the chosen section
// (FillSectionPropertyList4, ResultSections.h) for design-code version 4;
// any other version leaves the list as it is and answers 0.
int FillSectionPropertyList(std::vector<std::string>& list, int mode, QELPUU_data& project);

// The cross-section picture of the current section on a paint box of
// width x height pixels (PaintSectionPicture4, SectionPicture.h), for every
// version; margins 1 with the dimension chains, 0 the bare section.
int PaintSectionPicture(Canvas& canvas, int width, int height, QELPUU_data& project, int margins);


// The results page's displays (ResultsPage.h) for design-code version 4;
// any other version leaves diagram, table and canvas as they are and
// answers 0.
int DrawResultDiagram(ResultDiagram& diagram, TextSection* table, QELPUU_data& project);
int PaintResultPicture(Canvas* canvas, int width, int height, TextSection* table, QELPUU_data& project);
int DrawResultPicture(Canvas& canvas, QELPUU_data& project, int width, int height);
