/*
 * Fills the design page's drop-down boxes from the project's material table, vocabulary and
 * section library, and moves the project's stored choice when a box cannot show it. The boxes
 * count items from 0 while the material row, service class and gamma column count from 1, so each
 * filler converts between the two. Filling the material box can switch the section library, and
 * the profile box reads a library of the project, so material comes before profile. The functions
 * without a 4 in their name pass the call on, most of them after testing the design-code version.
 */
#include "DesignPageBoxes.h"
#include "ResultSections.h"

#include "CheckDispatch.h"
#include "DesignTree.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "ResultsPage.h"
#include "SectionPicture.h"

#include <cstdlib>

namespace {

// Groups of the material table; their rows are counted from 1.
constexpr int MaterialNames = 21;
constexpr int MaterialOrder = 13;
constexpr int MaterialVisibility = 14;

bool HasBodies(const QELPUU_data& project)
{
    return project.designCodeVersion == DesignCodeVersion4;
}

int IntOf(const std::string& text)
{
    return std::atoi(text.c_str());
}

} // namespace

int FillMaterialCombo4(BoxItems& box, QELPUU_data& project)
{
    box.Clear();
    // Runs parallel to box.items: entry i holds the zero-based material row behind item i. It must
    // be rebuilt together with the box, or a picked item leads to another material.
    std::vector<int>& map = project.materialIndexMap;
    map.clear();
    const CSVTiedosto& table = project.materials.Table();
    const int count = table.GetRowCount(MaterialNames);
    const int visibilityRows = table.GetRowCount(MaterialVisibility);
    // A table without visibility rows hides nothing; otherwise a material needs the value 1 to be
    // offered.
    auto visible = [&](int b) { return visibilityRows == 0 || IntOf(table.GetRow(MaterialVisibility, b)) == 1; };
    auto offer = [&](int b) {
        // An order entry that is not a number reads as 0 and drops out here, as does one beyond
        // the last material.
        if (b < 1 || b > count || !visible(b))
            return;
        box.items.push_back(table.GetRow(MaterialNames, b));
        map.push_back(b - 1);
    };
    const int orderRows = table.GetRowCount(MaterialOrder);
    // Order rows replace the table's own order completely: a material they do not name is not
    // offered, even if it is visible.
    if (orderRows > 0)
        for (int r = 1; r <= orderRows; ++r)
            offer(IntOf(table.GetRow(MaterialOrder, r)));
    else
        for (int b = 1; b <= count; ++b)
            offer(b);
    // Leaving here keeps the stored material and guards map[0] below, which needs at least one
    // entry.
    if (box.items.empty())
        return 0;
    // With material row 5 stored, the entry looked for is 4.
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i] == project.materials.materialRow - 1) {
            box.selected = static_cast<int>(i);
            return 0;
        }
    // A material the box does not offer gives way to its first, with that
    // material's own section library.
    project.materials.materialRow = map[0] + 1;
    project.UseMaterialLibrary(project.materials.materialRow);
    box.selected = 0;
    return 0;
}

int FillServiceClassCombo4(BoxItems& box, QELPUU_data& project)
{
    box.Clear();
    const int group = sectionfamily::ServiceClassGroup(project.sectionFamily);
    const CSVTiedosto& table = project.materials.Table();
    // A group of 0 or less means the family has no service classes; the box then stays empty and
    // the stored class is left alone.
    const int rows = group > 0 ? table.GetRowCount(group) : 0;
    const KieliSanasto& v = project.vocabulary;
    const std::string prefix = v.GetRowCount(331) >= 2 ? v.GetText(331, 2) : std::string();
    for (int r = 1; r <= rows; ++r)
        box.items.push_back(Format("%s %s", prefix.c_str(), table.GetRow(group, r).c_str()));
    if (box.items.empty())
        return 0;
    // With three classes in the table a stored 4, or a 0, falls back to class 1, so the selection
    // below stays inside the box.
    if (static_cast<int>(box.items.size()) < project.materials.serviceClass || project.materials.serviceClass < 1)
        project.materials.serviceClass = 1;
    box.selected = project.materials.serviceClass - 1;
    return 0;
}

int FillReliabilityClassCombo4(BoxItems& box, QELPUU_data& project)
{
    box.Clear();
    const CSVTiedosto& table = project.materials.Table();
    const KieliSanasto& v = project.vocabulary;
    const std::string prefix = v.GetRowCount(331) >= 12 ? v.GetText(331, 12) : std::string();
    const int rows = project.materials.ReliabilityClassCount();
    for (int r = 1; r <= rows; ++r)
        box.items.push_back(
            Format("%s %s", prefix.c_str(), table.GetRow(MateriaaliTiedot::ReliabilityClassGroup, r).c_str()));
    // The stored column is not corrected; a column the box cannot show selects nothing.
    const int column = project.materials.gammaColumn;
    if (!box.items.empty() && column >= 1 && column <= static_cast<int>(box.items.size()))
        box.selected = column - 1;
    return 0;
}

int FillProfileCombo4(BoxItems& box, QELPUU_data& project)
{
    box.Clear();
    SectionLibrary* library = sectionfamily::Library(project, project.sectionFamily);
    if (!library)
        return 0;
    for (int r = 0; r < library->rowCount; ++r) {
        // A row without a name still gets an item, because the item index must equal the library
        // row.
        const char* name = library->GetText(r, 0);
        box.items.push_back(SectionLibrary::ShownName(name ? name : ""));
    }
    if (library->rowCount == 0)
        return 0;
    // The correction is written to the library itself, so code that reads activeRow afterwards
    // sees the row the box shows.
    if (library->activeRow < 0 || library->activeRow >= library->rowCount)
        library->activeRow = 0;
    box.selected = library->activeRow;
    return 0;
}

int FillMaterialCombo(BoxItems& box, QELPUU_data& project)
{
    return HasBodies(project) ? FillMaterialCombo4(box, project) : 0;
}

int FillServiceClassCombo(BoxItems& box, QELPUU_data& project)
{
    return HasBodies(project) ? FillServiceClassCombo4(box, project) : 0;
}

int FillReliabilityClassCombo(BoxItems& box, QELPUU_data& project)
{
    return HasBodies(project) ? FillReliabilityClassCombo4(box, project) : 0;
}

int FillProfileCombo(BoxItems& box, QELPUU_data& project)
{
    return HasBodies(project) ? FillProfileCombo4(box, project) : 0;
}

int FillSectionPropertyList(std::vector<std::string>& list, int mode, QELPUU_data& project)
{
    return HasBodies(project) ? FillSectionPropertyList4(list, mode, project) : 0;
}

int PaintSectionPicture(Canvas& canvas, int width, int height, QELPUU_data& project, int margins)
{
    return PaintSectionPicture4(canvas, width, height, &project, margins);
}

int DrawResultDiagram(ResultDiagram& diagram, TextSection* table, QELPUU_data& project)
{
    return HasBodies(project) ? DrawResultDiagram4(diagram, table, project) : 0;
}

int PaintResultPicture(Canvas* canvas, int width, int height, TextSection* table, QELPUU_data& project)
{
    return HasBodies(project) ? PaintResultPicture4(canvas, width, height, table, project) : 0;
}

int DrawResultPicture(Canvas& canvas, QELPUU_data& project, int width, int height)
{
    return HasBodies(project) ? DrawResultPicture4(&canvas, &project, width, height) : 0;
}

