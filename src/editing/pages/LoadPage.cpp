#include "LoadPage.h"

#include "Drawing.h"

#include "EditingDialogs.h"
#include "KuormaVektori.h"
#include "MemberFigure.h"
#include "QELPUU_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string Format(const char* format, const std::string& text, double value)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, text.c_str(), value);
    return buffer;
}

std::string Direction(const QELPUU_data& p, int code)
{
    if (code == 0 || code < -6 || code > 6)
        return "?";
    const int row = code > 0 ? code + 3 : -code + 9;
    return editing::CutUtf8(editing::Text(p, 442, row), 39);
}

// The selected load's row; -1 for a case node or no selection.
int SelectedRow(const TreeModel& tree, const QELPUU_data& project)
{
    const KuormaVektori& loads = project.projectLoads;
    const int c = loads.currentLoadCase >= 0 ? loads.currentLoadCase : LoadTreeCaseIndex(tree);
    if (c < 0)
        return -1;
    const int item = LoadTreeItemIndex(tree);
    if (item < 0)
        return -1;
    const int first = loads.FirstLoad(c, -1);
    return first < 0 ? -1 : first + item;
}

std::string LoadNoteText(const QELPUU_data& project, int note)
{
    // The frame model gives a load of note 2 to the first ply alone and one
    // of note 3 to the last; every other number shares the load among the
    // plies as note 1 does, and so is told by note 1's text.
    const int rows = project.vocabulary.GetRowCount(444);
    return editing::Text(project, 444, note <= rows ? note : 1);
}

} // namespace

int FillLoadCaseCombo(std::vector<std::string>& items, int& index, QELPUU_data& project)
{
    KuormaVektori& loads = project.projectLoads;
    items.clear();
    items.push_back(editing::Text(project, 441, 1));
    for (int r = 0; r < loads.loadCases.rowCount; ++r) {
        const char* name = loads.loadCases.GetText(r, LoadCaseText::Name);
        items.push_back(name ? name : "");
    }
    if (loads.currentLoadCase >= loads.loadCases.rowCount)
        loads.currentLoadCase = -1;
    index = loads.currentLoadCase + 1;
    return 0;
}

int RebuildLoadTree(TreeModel& tree, QELPUU_data& project)
{
    KuormaVektori& loads = project.projectLoads;
    const LoadSignFactors& s = project.signFactors;
    loads.treeLock = 1;
    tree.Clear();
    int firstCase = -1;
    for (int c = 0; c < loads.loadCases.rowCount; ++c) {
        if (loads.currentLoadCase >= 0 && loads.currentLoadCase != c)
            continue;
        const char* caseName = loads.loadCases.GetText(c, LoadCaseText::Name);
        TreeNode group;
        group.level = 0;
        group.text = std::string(caseName ? caseName : "") + ":";
        group.picture = 0;
        group.kind = c;
        group.table = PageTable::Loads;
        group.expanded = true;
        const int g = tree.Add(group);
        if (firstCase < 0)
            firstCase = g;
        // The loads of a case are numbered through all kinds: a point
        // load and an area load of one case are 1 and 2, not 1 and 1.
        int number = 0;
        for (int kind = 1; kind <= 3; ++kind) {
            const int first = loads.FirstLoad(c, kind);
            const int count = loads.CountLoads(c, kind);
            for (int k = 0; first >= 0 && k < count; ++k) {
                const int r = first + k;
                const int code = loads.GetInt(r, LoadDirectionCol);
                const bool moment = std::abs(code) > 3;
                const double f = s.Factor(code);
                const char* name = loads.GetText(r, LoadNameCol);
                TreeNode item;
                item.level = 1;
                // A load without a name (one typed without, or a generated
                // load the switch to an own structure handed to the user)
                // is called by its kind, not left as a bare "1:".
                std::string shown = editing::ShownName(name);
                if (shown.empty())
                    shown = editing::Text(project, 611 + kind, moment ? 10 : 1);
                item.text = std::to_string(++number) + ": " + shown;
                item.picture = kind == 1 ? (moment ? 4 : 1) : kind;
                item.kind = c;
                item.table = PageTable::Loads;
                item.row = r;
                item.expanded = true;
                const int at = tree.Add(item);
                if (r == loads.currentLoadRow)
                    tree.selected = at;
                auto detail = [&](const std::string& text) {
                    TreeNode d;
                    d.level = 2;
                    d.text = text;
                    d.kind = c;
                    d.table = PageTable::Loads;
                    d.row = r;
                    tree.Add(d);
                };
                const double q1 = loads.GetReal(r, LoadQ1), q2 = loads.GetReal(r, LoadQ2);
                const double x1 = loads.GetReal(r, LoadX1), x2 = loads.GetReal(r, LoadX2);
                detail(editing::Text(project, 443, 2) + " " + Direction(project, code));
                if (kind == 1) {
                    if (moment)
                        detail(Format("%s %.3f kNm", editing::Text(project, 443, 4), q1 * f * 0.000001));
                    else if (loads.GetInt(r, LoadLocationCol) > 10)
                        detail(Format("%s %.1f kN/m", editing::Text(project, 443, 3), q1 * f * 0.001));
                    else
                        detail(Format("%s %.1f kN", editing::Text(project, 443, 3), q1 * f * 0.001));
                    detail(Format("%s %.1f mm", editing::Text(project, 443, 5), x1));
                } else {
                    const char* format = kind == 2 ? (moment ? "%s %.3f kNm/m" : "%s %.2f kN/m")
                                                   : (moment ? "%s %.3f kNm/m2" : "%s %.2f kN/m2");
                    const double scale = kind == 2 ? (moment ? 0.001 : 1.0) : (moment ? 1.0 : 1000.0);
                    detail(Format(format, editing::Text(project, 443, 6), q1 * f * scale));
                    detail(Format(format, editing::Text(project, 443, 7), q2 * f * scale));
                    detail(Format("%s %.1f mm", editing::Text(project, 443, 8), x1 < 0.0 ? 0.0 : x1));
                    detail(Format("%s %.1f mm", editing::Text(project, 443, 9),
                                  x2 < 0.0 ? project.geometry.spanLength : x2));
                }
                const int note = static_cast<int>(loads.GetReal(r, LoadSpare));
                if (note > 0)
                    detail(LoadNoteText(project, note));
            }
        }
    }
    if (tree.selected < 0) {
        tree.selected = firstCase;
        loads.currentLoadRow = -1;
    }
    loads.treeLock = 0;
    return 0;
}

int LoadTreeCaseIndex(const TreeModel& tree)
{
    if (!tree.Selected())
        return -1;
    int position = -1;
    for (int i = 0; i <= tree.selected; ++i)
        if (tree.nodes[static_cast<std::size_t>(i)].level == 0)
            ++position;
    return position;
}

int LoadTreeItemIndex(const TreeModel& tree)
{
    const TreeNode* node = tree.Selected();
    if (!node || node->level == 0)
        return -1;
    int at = tree.selected;
    while (at >= 0 && tree.nodes[static_cast<std::size_t>(at)].level != 1)
        --at;
    int index = -1;
    for (int i = at; i >= 0 && tree.nodes[static_cast<std::size_t>(i)].level != 0; --i)
        if (tree.nodes[static_cast<std::size_t>(i)].level == 1)
            ++index;
    return index;
}

int AddLoad(LoadDialogOpener& opener, TreeModel& tree, QELPUU_data& project)
{
    if (!tree.Selected())
        return 0;
    const KuormaVektori& loads = project.projectLoads;
    int c = loads.currentLoadCase >= 0 ? loads.currentLoadCase : LoadTreeCaseIndex(tree);
    int kind = -1;
    opener.ChooseNewLoad(project, c, kind);
    if (kind < 1 || kind > 4 || c < 0 || c >= loads.loadCases.rowCount)
        return 0;
    opener.OpenLoadDialog(project, c, -1, kind);
    RebuildLoadTree(tree, project);
    return 101;
}

int EditLoad(LoadDialogOpener& opener, TreeModel& tree, QELPUU_data& project)
{
    KuormaVektori& loads = project.projectLoads;
    const int row = SelectedRow(tree, project);
    if (row < 0 || row >= loads.rowCount)
        return 0;
    const int group = loads.GetInt(row, LoadCopyGroupCol);
    if (group > 0)
        return 50 + group;
    const int kind = loads.GetInt(row, LoadKindCol);
    const bool moment = std::abs(loads.GetInt(row, LoadDirectionCol)) > 3;
    if (moment && kind != 1) {
        // A distributed moment has no place in the dialog; opening it as a
        // point moment would turn it into one on OK.
        opener.Refuse(project, editing::Text(project, 452, 5));
        return 0;
    }
    loads.currentLoadRow = row;
    opener.OpenLoadDialog(project, loads.GetInt(row, LoadCaseCol), row, moment ? 4 : kind);
    RebuildLoadTree(tree, project);
    return 102;
}

int DeleteLoad(TreeModel& tree, QELPUU_data& project)
{
    KuormaVektori& loads = project.projectLoads;
    const int row = SelectedRow(tree, project);
    if (row < 0 || row >= loads.rowCount)
        return 0;
    const int group = loads.GetInt(row, LoadCopyGroupCol);
    if (group > 0)
        return 50 + group;
    loads.DeleteRow(row);
    loads.currentLoadRow = row - 1;
    RebuildLoadTree(tree, project);
    return 102;
}

int LoadTreeDoubleClick(LoadDialogOpener& opener, TreeModel& tree, QELPUU_data& project)
{
    const TreeNode* node = tree.Selected();
    if (!node || node->level == 0)
        return 0;
    return EditLoad(opener, tree, project);
}

void GetLoadDrawingExtents(QELPUU_data* project, int withMargins, double* box, double* width, double* height,
                           double labelRoom)
{
    double b[4] = {0.0, 0.0, 100.0, 100.0};
    if (project)
        project->PitchedGeometry(b);
    if (withMargins == 1 && project) {
        const KuormaVektori& loads = project->projectLoads;
        const double W = b[2] - b[0], H = b[3] - b[1];
        const double m = std::max(W, H);
        const double A = project->geometry.pitchAngle;
        // The load figure's units (DrawLoadFigure): the label unit g is 0.02 m,
        // the symbol unit half of it. The stack of the load cases, in parts
        // of m, with 0.05 m to spare above it.
        const LoadStack stack = LoadStacking(*project, 0.01 * m, 0.02 * m, labelRoom * m);
        const double n = m > 0.0 ? stack.Top() / m + 0.05 : 0.0;
        int c = 0;
        if (loads.currentLoadCase >= 0)
            c = 1;
        else
            for (int k = 0; k < loads.loadCases.rowCount; ++k)
                c += loads.CountLoads(k, -1) > 0 ? 1 : 0;
        const double rad = A * 3.141592653589793 / 180.0;
        double left, right, bottom, top;
        if (A <= 0.01) {
            left = 0.1, right = 0.1, bottom = 0.3, top = n + 0.05;
        } else if (A >= 89.9) {
            left = n + 0.1, right = 0.4, bottom = 0.15, top = n + 0.15;
        } else {
            if (loads.HasProjectedLoads(2))
                left = n + 0.1, top = n + 0.15;
            else
                left = n * std::sin(rad) + 0.1, top = n * std::cos(rad) + 0.15;
            right = 0.4, bottom = 0.3;
            if (A >= 50.0 && top < 0.75 && c > 1)
                top = 0.75;
        }
        b[0] -= left * m;
        b[1] -= bottom * m;
        b[2] += right * m;
        b[3] += top * m;
    }
    if (box)
        std::copy(b, b + 4, box);
    if (width)
        *width = b[2] - b[0];
    if (height)
        *height = b[3] - b[1];
}

int FindNearestLoad(QELPUU_data& project, int, double x, double y)
{
    const Qelvektori& hits = project.loadFigureHits;
    const double L = project.geometry.spanLength;
    double best = L;
    int answer = -1;
    for (int r = 0; r < hits.rowCount; ++r) {
        if (hits.GetInt(r, LoadFigureHitInt::Kind) != LoadFigureHitInt::LoadSymbol)
            continue;
        const double d =
            std::hypot(hits.GetReal(r, LoadFigureHitReal::X) - x, hits.GetReal(r, LoadFigureHitReal::Y) - y);
        if (d >= 0.2 * L)
            continue;
        if (d < best || (d == best && hits.GetInt(r, LoadFigureHitInt::LoadKind) == LoadPoint)) {
            best = d;
            answer = hits.GetInt(r, LoadFigureHitInt::LoadRow);
        }
    }
    return answer;
}

int PaintLoadPage(Canvas* canvas, int width, int height, QELPUU_data& project)
{
    FigureView view;
    view.width = width;
    view.height = height;
    view.markSelection = 1;
    project.loadFigureHits.Clear();
    return DrawLoadFigure(canvas, &project, view);
}
