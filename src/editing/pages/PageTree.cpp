/*
 * Fills the trees of the structure and model pages from the project's tables and turns the user's
 * choice in them back into table rows. A rebuild stamps nodes with kind, table and row; the add,
 * edit and delete functions read these from the selected node, open a dialog or remove the row,
 * and then rebuild, since a changed table makes the old nodes' row numbers stale. The tables'
 * currentRow fields carry the selection across a rebuild. Group positions depend on the settings
 * that show or hide groups, so the functions that read a position ask the same settings as the
 * rebuild. The paint and nearest-item functions serve the figure beside each tree.
 */
#include "PageTree.h"

#include "TextParsing.h"

#include "MemberFigure.h"
#include "QELPUU_data.h"
#include "StructureDialog.h"

#include <cmath>
#include <cstdio>
#include <numbers>

// Holes, notches and user points keep their position in the same column.
static_assert(NotchReal::X == HoleReal::X && UserPointReal::X == HoleReal::X);

namespace {

// Text beyond 511 bytes is cut by snprintf. The values go through C varargs, so strings must be
// passed as c_str().
std::string Format(const char* format, auto... values)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// The limit counts bytes of the string, and a shorter text comes back unchanged.
std::string Cut(std::string text, std::size_t n)
{
    if (text.size() > n)
        text.resize(n);
    return text;
}

const std::string& Word(QELPUU_data& p, int group, int row) { return p.vocabulary.GetText(group, row); }

// A numbered setting truncated to an integer, or the fallback when absent.
int SettingOn(QELPUU_data& p, int number, int fallback)
{
    // Settings are stored as doubles. The bound of 1.0e9 keeps the cast within a 32-bit int, where
    // an out-of-range or NaN value would be undefined; such values count as absent.
    double v = 0.0;
    if (!p.Setting(number, v) || !std::isfinite(v) || std::fabs(v) > 1.0e9)
        return fallback;
    return static_cast<int>(v);
}

std::string RowName(const Qelvektori& table, int row)
{
    // A std::string must not be built from a null pointer, so a row without a name gives an empty
    // one.
    const char* name = table.GetText(row, 0);
    return name ? name : "";
}

double Height(QELPUU_data& p)
{
    // H starts at 0 and a non-finite result also becomes 0, so the size lines of the tree get a
    // finite height to work with.
    double H = 0.0;
    p.CurrentSectionDimensions(nullptr, nullptr, &H, nullptr, 1, -1.0, 0);
    return std::isfinite(H) ? H : 0.0;
}

// The rebuild protocol: guard on, fill, guard off, select.
template <class Fill>
void Rebuild(TreeModel& tree, int& guard, Fill fill)
{
    // Both trees pass the structure table's treeRefresh as the guard, so it reads 1 for as long as
    // the nodes are being replaced. The fill returns an index into the new nodes, which is why the
    // selection is set only after the fill.
    guard = 1;
    tree.Clear();
    const int chosen = fill();
    for (auto& n : tree.nodes)
        if (n.level == 0)
            n.expanded = true;
    guard = 0;
    tree.selected = chosen;
}

} // namespace

// ---- The tree walks -------------------------------------------------------

int TreeModel::GroupPosition() const
{
    // Gives the 1-based position of the group that holds the selected node, by counting the
    // captions up to and including it. With levels 0,1,2,0,1 and node 4 selected the result is 2;
    // without a selection it is 0.
    if (!Selected())
        return 0;
    int count = 0;
    for (int i = 0; i <= selected; ++i)
        if (nodes[i].level == 0)
            ++count;
    return count;
}

int TreeModel::ItemInGroup() const
{
    // The result is the 0-based item within its own group, -1 on a group caption and -2 without a
    // selection. Level 2 lines leave k alone, so a detail line answers for its item: levels
    // 0,1,2,1,2 with node 4 selected give 1.
    if (!Selected())
        return -2;
    int k = -1;
    for (int i = 0; i <= selected; ++i) {
        if (nodes[i].level == 0)
            k = -1;
        else if (nodes[i].level == 1)
            ++k;
    }
    return k;
}

int TreeModel::ItemOverTree() const
{
    // Counts the items of all groups up to the selection. Subtracting 2 makes the first item of
    // the tree -1 and the second 0, which suits a tree that opens with the member. A selection
    // before the first item gives -999, as does no selection.
    if (!Selected())
        return -999;
    int count = 0;
    for (int i = 0; i <= selected; ++i)
        if (nodes[i].level == 1)
            ++count;
    return count == 0 ? -999 : count - 2;
}

std::string TreeModel::Dump() const
{
    // One line per node: two spaces of indent per level, the picture number in brackets where
    // there is one, and a star on the selected node.
    std::string out;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        out += std::string(2 * static_cast<std::size_t>(nodes[i].level), ' ') + nodes[i].text;
        if (nodes[i].picture >= 0)
            out += " [" + std::to_string(nodes[i].picture) + "]";
        if (static_cast<int>(i) == selected)
            out += " *";
        out += '\n';
    }
    return out;
}

// ---- Structure page ---------------------------------------------------------

namespace {

// One of the two pointers is set in each group, and the rebuild picks its table by testing holes
// first. User points use the holes pointer because their table has the same class.
struct GeometryGroup {
    int kind;
    PageTable table;
    ReikaVektori* holes;
    LoviVektori* notches;
};

std::vector<GeometryGroup> ShownGeometryGroups(QELPUU_data& p)
{
    // The order here is the order of the groups in the tree, and GeometryTreeNodeKind indexes this
    // list by group position. With setting 111 at 0 the notches move up to position 1, and both
    // sides still agree. An absent setting shows its group.
    std::vector<GeometryGroup> groups;
    if (SettingOn(p, 111, 1) != 0)
        groups.push_back({4, PageTable::Holes, &p.holes, nullptr});
    if (SettingOn(p, 113, 1) != 0)
        groups.push_back({5, PageTable::Notches, nullptr, &p.notches});
    if (SettingOn(p, 611, 1) != 0)
        groups.push_back({6, PageTable::UserPoints, &p.userPoints, nullptr});
    return groups;
}

int NotchPicture(int type)
{
    // Types without a picture of their own share one on each side of 10: type 2 gets 4 and type 12
    // gets 6.
    switch (type) {
    case 1: return 3;
    case 11: return 5;
    case 5: return 7;
    case 6: return 8;
    case 15: return 9;
    case 16: return 10;
    default: return type < 10 ? 4 : 6;
    }
}

// Returns a reference because the delete function assigns through it. Tables not named here fall
// back to the structure table, as they do in TableOf.
int& SelectedRowOf(QELPUU_data& p, PageTable table)
{
    switch (table) {
    case PageTable::Holes: return p.holes.currentRow;
    case PageTable::Notches: return p.notches.currentRow;
    case PageTable::UserPoints: return p.userPoints.currentRow;
    case PageTable::Lateral: return p.lateralSupports.currentRow;
    default: return p.geometry.currentRow;
    }
}

Qelvektori& TableOf(QELPUU_data& p, PageTable table)
{
    switch (table) {
    case PageTable::Holes: return p.holes;
    case PageTable::Notches: return p.notches;
    case PageTable::UserPoints: return p.userPoints;
    case PageTable::Lateral: return p.lateralSupports;
    default: return p.geometry;
    }
}

// Any kind other than 4 or 5 opens the user point mode, so callers check for the range 4 to 6
// first.
int GeometryMode(int kind) { return kind == 4 ? StructureDialog::Hole : kind == 5 ? StructureDialog::Notch : StructureDialog::UserPoint; }

} // namespace

int RebuildGeometryTree(TreeModel& tree, QELPUU_data& p)
{
    // Rows 1 to 3 are read only when the vocabulary group has more than three rows; otherwise
    // plain letters stand in for the size names.
    const int sizeRows = p.vocabulary.GetRowCount(435);
    const std::string d = sizeRows > 3 ? Cut(Word(p, 435, 1), 39) : "d";
    const std::string w = sizeRows > 3 ? Cut(Word(p, 435, 2), 39) : "w";
    const std::string h = sizeRows > 3 ? Cut(Word(p, 435, 3), 39) : "h";
    const double H = Height(p);
    const double A = p.geometry.pitchAngle;
    Rebuild(tree, p.geometry.treeRefresh, [&] {
        // Each table keeps its own currentRow, so several groups may offer a selected row; the
        // last one shown wins. Without any match the first caption is selected, and with all
        // groups hidden the result stays -1.
        int chosen = -1, firstGroup = -1;
        for (const GeometryGroup& g : ShownGeometryGroups(p)) {
            std::string caption;
            if (g.kind == 4)
                caption = Word(p, 433, 1);
            else if (g.kind == 5)
                caption = Word(p, 433, 2);
            else
                caption = p.vocabulary.GetRowCount(433) > 5 ? Word(p, 433, 6) : "USER POINTS:";
            const int at = tree.Add({0, Cut(caption, 39), 0, g.kind, g.table, -1});
            if (firstGroup < 0)
                firstGroup = at;
            const Qelvektori& table = g.holes ? static_cast<Qelvektori&>(*g.holes) : *g.notches;
            const int selectedRow = SelectedRowOf(p, g.table);
            for (int r = 0; r < table.rowCount; ++r) {
                // The item and its detail lines carry the same kind, table and row, so editing or
                // deleting works from any line of the item.
                TreeNode item{1, Format("%d: %s", r + 1, RowName(table, r).c_str()), -1, g.kind, g.table, r};
                TreeNode detail{2, "", -1, g.kind, g.table, r};
                const double x = table.GetReal(r, HoleReal::X);
                if (g.kind == 4 || g.kind == 6) {
                    const int shape = table.GetInt(r, HoleInt::Shape);
                    // User points skip this and keep picture -1, which means none.
                    if (g.kind == 4)
                        item.picture = shape == 0 ? 1 : 2;
                    const int node = tree.Add(item);
                    if (r == selectedRow)
                        chosen = node;
                    detail.text = Format("x = %.0f mm", x);
                    tree.Add(detail);
                    // A user point has only its position to show; the size lines below are for
                    // holes.
                    if (g.kind == 6)
                        continue;
                    // Shape 0 has a single size, kept in the Width column and labelled d. Other
                    // shapes show width and height on two lines.
                    if (shape == 0) {
                        detail.text = Format("%s, %s = %.0f mm", Word(p, 433, 3).c_str(), d.c_str(),
                                             table.GetReal(r, HoleReal::Width));
                        tree.Add(detail);
                    } else {
                        detail.text = Format("%s, %s = %.0f mm", Word(p, 433, 4).c_str(), w.c_str(),
                                             table.GetReal(r, HoleReal::Width));
                        tree.Add(detail);
                        detail.text = Format("%s, %s = %.0f mm", Word(p, 433, 4).c_str(), h.c_str(),
                                             table.GetReal(r, HoleReal::Height));
                        tree.Add(detail);
                    }
                    const double centre = g.holes->CentreHeight(r, H);
                    // A centre height of exactly 0 gets no line.
                    if (centre != 0.0) {
                        detail.text = Format("%s = %.0f mm", Word(p, 433, 5).c_str(), centre);
                        tree.Add(detail);
                    }
                } else {
                    const int type = table.GetInt(r, NotchInt::Type);
                    item.picture = NotchPicture(type);
                    const int node = tree.Add(item);
                    if (r == selectedRow)
                        chosen = node;
                    detail.text = Format("x = %.0f mm", x);
                    tree.Add(detail);
                    // Length and depth are asked from the notch table with the pitch and section
                    // height, so the tree must be rebuilt when either of them changes.
                    detail.text = Format("%s = %.0f mm", w.c_str(), g.notches->NotchLength(r, nullptr, A, H));
                    tree.Add(detail);
                    detail.text = Format("%s = %.0f mm", h.c_str(), g.notches->NotchDepth(r, nullptr, A, H));
                    tree.Add(detail);
                    // The angle is shown for these four types only.
                    if (type == 5 || type == 6 || type == 15 || type == 16) {
                        detail.text = Format("%s = %.1f", Cut(Word(p, 435, 5), 39).c_str(),
                                             table.GetReal(r, NotchReal::Angle));
                        tree.Add(detail);
                    }
                }
            }
        }
        return chosen >= 0 ? chosen : firstGroup;
    });
    return 0;
}

int GeometryTreeNodeKind(const TreeModel& tree, QELPUU_data& p)
{
    // Turns the 1-based group position into a kind through the list of shown groups. No selection
    // gives position 0 and so kind 0.
    const auto groups = ShownGeometryGroups(p);
    const int position = tree.GroupPosition();
    return position >= 1 && position <= static_cast<int>(groups.size()) ? groups[position - 1].kind : 0;
}

int GeometryTreeItemIndex(const TreeModel& tree)
{
    // A caption (-1) and a missing selection (-2) both become -999, so a caller has one value to
    // test for no item.
    const int k = tree.ItemInGroup();
    return k < 0 ? -999 : k;
}

int AddGeometryItem(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& p)
{
    // Works from a caption as well as from any line below it, since only the group matters. Row -1
    // asks the dialog for a new item. The tree is rebuilt and 101 returned whatever the dialog
    // did.
    if (!tree.Selected())
        return 0;
    const int kind = GeometryTreeNodeKind(tree, p);
    if (kind < 4 || kind > 6)
        return 0;
    opener.OpenStructureDialog(p, -1, GeometryMode(kind));
    RebuildGeometryTree(tree, p);
    return 101;
}

int EditGeometryItem(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& p)
{
    // Returns 0 on a caption, which is what lets a double click there go on to adding. The row is
    // checked against the table's present length before the dialog gets it.
    const TreeNode* node = tree.Selected();
    if (!node || node->level == 0 || node->row < 0)
        return 0;
    const int kind = node->kind;
    if (kind < 4 || kind > 6 || node->row >= TableOf(p, node->table).rowCount)
        return 0;
    opener.OpenStructureDialog(p, node->row, GeometryMode(kind));
    RebuildGeometryTree(tree, p);
    return 102;
}

int DeleteGeometryItem(TreeModel& tree, QELPUU_data& p)
{
    const TreeNode* node = tree.Selected();
    if (!node)
        return 0;
    if (node->table != PageTable::Holes && node->table != PageTable::Notches && node->table != PageTable::UserPoints)
        return 0;
    // Table and row are copied out first, because the rebuild at the end clears the nodes.
    const PageTable table = node->table;
    const int row = node->row;
    // On a caption nothing is removed: the table's selection is dropped and the tree is still
    // rebuilt, with 102 returned.
    if (node->level == 0 || row < 0) {
        SelectedRowOf(p, table) = -1;
    } else {
        Qelvektori& rows = TableOf(p, table);
        if (row < rows.rowCount)
            rows.DeleteRow(row);
        // The row before the deleted one becomes current. Deleting row 0 gives -1, so this table
        // then offers no selected row.
        SelectedRowOf(p, table) = row - 1;
    }
    RebuildGeometryTree(tree, p);
    return 102;
}

int GeometryTreeDoubleClick(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& p)
{
    // Editing is tried first and its 0 means there was no item to edit, so a double click on a
    // caption adds an item to that group.
    const int result = EditGeometryItem(opener, tree, p);
    return result != 0 ? result : AddGeometryItem(opener, tree, p);
}

int PaintGeometryPage(Canvas* canvas, int width, int height, QELPUU_data& p, double zoom, int centreX, int centreY)
{
    // The page marks the selected hole or notch but not supports. The centre matters to the figure
    // only at a zoom above 1.
    FigureView view;
    view.width = width;
    view.height = height;
    view.markSelection = 0;
    view.markGeometry = 1;
    view.zoom = zoom;
    view.centreX = centreX;
    view.centreY = centreY;
    DrawGeometryFigure(canvas, &p, view);
    return 0;
}

namespace {

// Distance from the axis point at x to (px, py).
double AxisDistance(double x, double c, double s, double px, double py)
{
    // The member's axis starts at the world origin and rises by the pitch, so the point x along it
    // lies at (x cos, x sin). At a pitch of 90 degrees, x = 1000 lies at about (0, 1000).
    return std::hypot(x * c - px, x * s - py);
}

} // namespace

int FindNearestGeometryItem(QELPUU_data& p, int* kind, double x, double y)
{
    const double L = p.geometry.spanLength;
    const double a = p.geometry.pitchAngle * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Only items closer than a tenth of the span count: with a span of 5000 mm that is 500 mm. The
    // strict comparison below keeps the first of two equally near items, in the order holes,
    // notches, user points. With nothing in reach the row is -1 and the kind 0.
    double best = 0.1 * L;
    int found = -1, foundKind = 0;
    const std::pair<int, const Qelvektori*> tables[] = {{4, &p.holes}, {5, &p.notches}, {6, &p.userPoints}};
    for (const auto& [k, table] : tables)
        for (int r = 0; r < table->rowCount; ++r) {
            const double d = AxisDistance(table->GetReal(r, HoleReal::X), c, s, x, y);
            if (d < best) {
                best = d;
                found = r;
                foundKind = k;
            }
        }
    if (kind)
        *kind = foundKind;
    return found;
}

// ---- Model page -------------------------------------------------------------

namespace {

// An unlisted code gives -1, no picture. The codes are the same as in SupportTextRow, so a new one
// needs an entry in both.
int SupportPicture(int code)
{
    switch (code) {
    case 6111000: return 2;
    case 6011000: return 3;
    case 6101000: return 4;
    case 6111111: return 5;
    case 6021000: return 12;
    default: return -1;
    }
}

// Rows of vocabulary group 431. The 0 for an unlisted code makes the caller leave the line out.
int SupportTextRow(int code)
{
    switch (code) {
    case 6111000: return 9;
    case 6011000: return 10;
    case 6101000: return 11;
    case 6111111: return 12;
    case 6021000: return 14;
    default: return 0;
    }
}

int LateralPicture(int code)
{
    switch (code) {
    case 6001000: return 9;
    case 6002000: return 10;
    case 6003000: return 13;
    case 6004000: return 14;
    default: return -1;
    }
}

// Rows of vocabulary group 434, with 0 again meaning no line.
int LateralTextRow(int code)
{
    switch (code) {
    case 6001000: return 2;
    case 6002000: return 3;
    case 6003000: return 4;
    case 6004000: return 5;
    default: return 0;
    }
}

std::string CountCaption(QELPUU_data& p, const std::string& caption, int count)
{
    // Word row 8 is for a count of exactly 1; 0 and 2 alike take row 13.
    return Format("%s (%d %s)", caption.c_str(), count, Word(p, 431, count == 1 ? 8 : 13).c_str());
}

// Hidden unless the setting says otherwise. The rebuild and ModelTreeNodeKind must both ask this,
// or the hinges' group would be read as the wrong kind.
bool LateralShown(QELPUU_data& p) { return SettingOn(p, 351, 0) != 0; }

} // namespace

int RebuildModelTree(TreeModel& tree, QELPUU_data& p)
{
    RakenneVektori& st = p.geometry;
    SivuTukiVektori& lat = p.lateralSupports;
    Rebuild(tree, st.treeRefresh, [&] {
        int chosen = -1;
        const int memberGroup = tree.Add({0, Word(p, 431, 3), 0, 1, PageTable::Member, -1});
        // The member has to stay the first level 1 node: ItemOverTree relies on it to give the
        // member -1 and the first support 0.
        const int memberItem = tree.Add({1, CutCharacters(st.memberName, 59), 1, 1, PageTable::Member, -1});
        tree.Add({2, Format("%s: %.0f mm", Word(p, 431, 4).c_str(), st.spanLength), -1, 1, PageTable::Member, -1});
        if (st.pitchAngle > 0.0)
            tree.Add({2, Format("%s: %.1f %s", Word(p, 431, 5).c_str(), st.pitchAngle, Word(p, 431, 6).c_str()), -1,
                      1, PageTable::Member, -1});
        if (st.spacing > 0.0)
            tree.Add({2, Format("%s: %.1f mm", Word(p, 431, 7).c_str(), st.spacing), -1, 1, PageTable::Member, -1});
        // A current row in the lateral table takes precedence over the structure table, so the
        // member and the supports are chosen only while the lateral one is negative.
        if (lat.currentRow < 0 && st.currentRow == -1)
            chosen = memberItem;

        // Supports: the rows of type 1 of the structure table.
        const int supports = st.CountType(RakenneVektori::Support);
        tree.Add({0, CountCaption(p, Cut(Word(p, 431, 1), 39), supports), 0, 2, PageTable::Structure, -1});
        // The number shown counts supports only, while the node keeps the table row r. Supports in
        // rows 0 and 2 are shown as 1 and 2.
        int number = 0;
        for (int r = 0; r < st.rowCount; ++r) {
            if (st.GetInt(r, GeometryInt::Type) != RakenneVektori::Support)
                continue;
            const int code = st.GetInt(r, GeometryInt::Fixity);
            const int node = tree.Add({1, Format("%d: %s", ++number, RowName(st, r).c_str()), SupportPicture(code), 2,
                                       PageTable::Structure, r});
            if (lat.currentRow < 0 && st.currentRow == r)
                chosen = node;
            tree.Add({2, Format("x = %.0f mm", st.GetReal(r, GeometryReal::X)), -1, 2, PageTable::Structure, r});
            if (const int row = SupportTextRow(code))
                tree.Add({2, Word(p, 431, row), -1, 2, PageTable::Structure, r});
        }

        // Without vocabulary group 434 the caption falls back to a fixed English text and the
        // restraint lines are left out.
        const bool lateralTexts = p.vocabulary.GetRowCount(434) > 0;
        if (LateralShown(p)) {
            const int count = lat.CountType(1);
            const std::string caption = lateralTexts ? Word(p, 434, 1) : "SIDE SUPPORTS:";
            tree.Add({0, CountCaption(p, caption, count), 0, 3, PageTable::Lateral, -1});
            // Lateral supports continue the numbering of the supports: after three supports the
            // first one is number 4.
            int n = supports;
            for (int r = 0; r < lat.rowCount; ++r) {
                if (lat.GetInt(r, LateralInt::Type) != 1)
                    continue;
                const int code = lat.GetInt(r, LateralInt::Restraint);
                const int node = tree.Add({1, Format("%d: %s", ++n, RowName(lat, r).c_str()), LateralPicture(code), 3,
                                           PageTable::Lateral, r});
                if (lat.currentRow == r)
                    chosen = node;
                tree.Add({2, Format("x = %.0f mm", lat.GetReal(r, LateralReal::X)), -1, 3, PageTable::Lateral, r});
                if (lateralTexts)
                    if (const int row = LateralTextRow(code))
                        tree.Add({2, Word(p, 434, row), -1, 3, PageTable::Lateral, r});
            }
        }
        if (SettingOn(p, 473, 1) != 0) {
            // Hinges are the rows of type 2 in the same table as the lateral supports, so the two
            // groups share one currentRow. Their own numbering starts at 1.
            tree.Add({0, CountCaption(p, Word(p, 431, 2), lat.CountType(2)), 0, 4, PageTable::Lateral, -1});
            int n = 0;
            for (int r = 0; r < lat.rowCount; ++r) {
                if (lat.GetInt(r, LateralInt::Type) != 2)
                    continue;
                const int node =
                    tree.Add({1, Format("%d: %s", ++n, RowName(lat, r).c_str()), 11, 4, PageTable::Lateral, r});
                if (lat.currentRow == r)
                    chosen = node;
                tree.Add({2, Format("x = %.0f mm", lat.GetReal(r, LateralReal::X)), -1, 4, PageTable::Lateral, r});
            }
        }
        // Nothing is chosen when the current row has no node, as with a lateral support whose
        // group is hidden; the member's caption is selected then.
        return chosen >= 0 ? chosen : memberGroup;
    });
    return 0;
}

int ModelTreeNodeKind(const TreeModel& tree, QELPUU_data& p)
{
    // Positions match the kinds 1 to 4 while the lateral group is shown. When it is hidden the
    // hinges stand third, so position 3 is read as 4.
    const int position = tree.GroupPosition();
    if (!LateralShown(p) && position == 3)
        return 4;
    return position;
}

// The index runs on across groups: with two supports, the first lateral support gives 2.
int ModelTreeItemIndex(const TreeModel& tree) { return tree.ItemOverTree(); }

int AddModelItem(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& p)
{
    if (!tree.Selected())
        return 0;
    // The member's group yields mode 0, so no second member can be added from the tree.
    const int kind = ModelTreeNodeKind(tree, p);
    const int mode = kind == 2 ? StructureDialog::Support
                   : kind == 3 ? StructureDialog::LateralSupport
                   : kind == 4 ? StructureDialog::Hinge
                               : 0;
    if (mode == 0)
        return 0;
    opener.OpenStructureDialog(p, -1, mode);
    RebuildModelTree(tree, p);
    return 101;
}

int EditModelItem(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& p)
{
    const TreeNode* node = tree.Selected();
    if (!node || node->level == 0)
        return 0;
    int kind = ModelTreeNodeKind(tree, p);
    if (kind < 1 || kind > 4)
        kind = 1;
    // The node's own table and row: the member is row -1.
    const int row = node->table == PageTable::Member ? -1 : node->row;
    // Row -1 passes here for the member; the check on kind below turns it away for the others.
    if (row < -1 || (row >= 0 && row >= TableOf(p, node->table).rowCount))
        return 0;
    const int mode = kind == 1 ? StructureDialog::Member
                   : kind == 2 ? StructureDialog::Support
                   : kind == 3 ? StructureDialog::LateralSupport
                               : StructureDialog::Hinge;
    if (kind != 1 && row < 0)
        return 0;
    opener.OpenStructureDialog(p, kind == 1 ? -1 : row, mode);
    RebuildModelTree(tree, p);
    return 102;
}

int DeleteModelItem(TreeModel& tree, QELPUU_data& p)
{
    const TreeNode* node = tree.Selected();
    if (!node)
        return 0;
    const int kind = ModelTreeNodeKind(tree, p);
    // The member cannot be deleted, and -1 tells this apart from the 0 for nothing to delete.
    if (kind == 1 || node->table == PageTable::Member)
        return -1;
    if (node->level == 0 || node->row < 0)
        return 0;
    const int row = node->row;
    if (node->table == PageTable::Structure) {
        if (row >= p.geometry.rowCount)
            return 0;
        p.geometry.DeleteRow(row);
        // The lateral selection is cleared as well, since the rebuild ignores the structure
        // table's current row while the lateral one is set. After deleting row 0 both are -1 and
        // the member is selected.
        p.geometry.currentRow = row - 1;
        p.lateralSupports.currentRow = -1;
    } else if (node->table == PageTable::Lateral) {
        if (row >= p.lateralSupports.rowCount)
            return 0;
        p.lateralSupports.DeleteRow(row);
        // If this gives -1, the rebuild goes by the structure table's current row instead.
        p.lateralSupports.currentRow = row - 1;
    } else {
        return 0;
    }
    RebuildModelTree(tree, p);
    return 102;
}

int ModelTreeDoubleClick(PageDialogOpener& opener, TreeModel& tree, QELPUU_data& p)
{
    // On a caption the edit returns 0 and an item is added; on the member's caption both return 0
    // and nothing happens.
    const int result = EditModelItem(opener, tree, p);
    return result != 0 ? result : AddModelItem(opener, tree, p);
}

int PaintModelPage(Canvas* canvas, int width, int height, QELPUU_data& p)
{
    // Zoom and centre keep their defaults, as this figure is drawn whole with its chains.
    FigureView view;
    view.width = width;
    view.height = height;
    view.markSelection = 1;
    view.markGeometry = 0;
    DrawSupportPageFigure(canvas, &p, view);
    return 0;
}

int FindNearestModelItem(QELPUU_data& p, double x, double y)
{
    const double L = p.geometry.spanLength;
    const double a = p.geometry.pitchAngle * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // The reach is a twentieth of the span, half that of FindNearestGeometryItem.
    double best = 0.05 * L;
    int found = -1;
    for (int r = 0; r < p.geometry.rowCount; ++r) {
        const double d = AxisDistance(p.geometry.GetReal(r, GeometryReal::X), c, s, x, y);
        if (d < best) {
            best = d;
            found = r;
        }
    }
    for (int r = 0; r < p.lateralSupports.rowCount; ++r) {
        const double d = AxisDistance(p.lateralSupports.GetReal(r, LateralReal::X), c, s, x, y);
        if (d < best) {
            best = d;
            // One number covers both tables: lateral rows follow the structure rows. With three
            // structure rows, lateral row 1 is returned as 4, and the caller has to subtract the
            // row count to get it back.
            found = p.geometry.rowCount + r;
        }
    }
    return found;
}
