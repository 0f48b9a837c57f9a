#include "SupportTree.h"

#include "CheckDispatch.h"
#include "DesignTree.h"
#include "QELPUU_data.h"
#include "SectionRules.h"
#include "TextParsing.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The connector library a support uses: the one its hangers come from
// (ConnectorVektori::ServingLibrary).
int LibraryIndex(const QELPUU_data& p, int row)
{
    return ConnectorVektori::ServingLibrary(p.geometry.GetReal(row, GeometryReal::Connector), p.connectorLibraries);
}

const CSVTiedosto* LibraryFile(const QELPUU_data& p, int k)
{
    const auto& library = p.connectorLibraries[static_cast<std::size_t>(k)];
    return library ? &library->LibraryFile() : nullptr;
}

// The bare file name of library k (library 0's when k's name is shorter
// than 3 characters).
std::string LibraryName(const QELPUU_data& p, int k)
{
    const CSVTiedosto* file = LibraryFile(p, k);
    std::string name = file ? file->FileName() : std::string();
    if (name.size() < 3) {
        const CSVTiedosto* first = LibraryFile(p, 0);
        name = first ? first->FileName() : std::string();
    }
    ShortenPath(name, -1);
    return name;
}

} // namespace

int SupportPictureOf(int fixity)
{
    switch (fixity) {
    case FixityPinned: return SupportPicturePinned;
    case FixityFreeAlongAxis: return SupportPictureFreeAlong;
    case FixityFreeInY: return SupportPictureFreeInY;
    case FixityClamped: return SupportPictureClamped;
    case FixityElasticY: return SupportPictureElastic;
    default: return SupportPictureNone;
    }
}

std::string SupportTree::Dump() const
{
    std::string out;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const SupportTreeNode& node = nodes[i];
        out += std::string(static_cast<std::size_t>(node.level > 0 ? node.level : 0) * 2, ' ') + node.text +
               Format(" [%d]", node.image);
        if (node.expanded)
            out += " +";
        if (static_cast<int>(i) == selected)
            out += " *";
        out += "\n";
    }
    return out;
}

int FillSupportTree(SupportTree& tree, QELPUU_data* project)
{
    tree.Clear();
    if (!project) {
        tree.nodes.push_back({"", 0, SupportPictureRoot, 0, true});
        tree.selected = 0;
        return 0;
    }
    QELPUU_data& p = *project;
    ConnectorVektori& candidates = p.connectors;
    candidates.busyFlag = 1;
    // Rebuilding the candidates empties the table, which forgets its
    // current row; the selection lives on through that row, so it is kept.
    const int current = candidates.currentRow;
    p.smallResults1.Clear();
    CalcSupportChecks(p, p.smallResults1, 1);
    candidates.currentRow = current;

    const KieliSanasto& v = p.vocabulary;
    tree.nodes.push_back({v.GetText(541, 1), 0, SupportPictureRoot, 0, false});
    int remembered = -1;
    const RakenneVektori& g = p.geometry;
    int i = 0;
    for (int row = 0; row < g.rowCount; ++row) {
        if (g.GetInt(row, GeometryInt::Type) != RakenneVektori::Support)
            continue;
        ++i;
        const int k = LibraryIndex(p, row);
        const double width = g.GetReal(row, GeometryReal::Width);
        const int count = candidates.CountForSupport(i);
        // What the support is: a bearing of its width, or a joist hanger
        // of the library named, saying so when none of it fits.
        std::string label = Format("%s %d:", v.GetText(381, 2).c_str(), i);
        if (width > 0.0) {
            label += " " + v.GetText(381, 7) + Format(" %.0f mm", width);
        } else {
            label += " " + v.GetText(381, 8) + " (" + LibraryName(p, k) + ")";
            if (count <= 0)
                label += ", " + v.GetText(381, 9);
        }
        const std::size_t supportNode = tree.nodes.size();
        tree.nodes.push_back({label, 1, SupportPictureOf(g.GetInt(row, GeometryInt::Fixity)), i, false});

        const CSVTiedosto* library = LibraryFile(p, k);
        const int first = candidates.FirstForSupport(i);
        for (int c = first; count > 0 && c < first + count && c < candidates.rowCount; ++c) {
            const char* name = candidates.GetText(c, ConnectorText::Name);
            std::string text = CutUtf8(name ? name : "", 60) +
                               Format(" (%.1f %%)", candidates.GetReal(c, ConnectorReal::Utilisation));
            const int m = candidates.GetInt(c, ConnectorInt::TypeText);
            if (m > 0 && library && library->GetRowCount(14) >= m)
                text += ", " + library->GetRow(14, m);
            const int chosen = candidates.GetInt(c, ConnectorInt::Selected) == 1;
            if (c == candidates.currentRow)
                remembered = static_cast<int>(tree.nodes.size());
            tree.nodes.push_back(
                {text, 2, chosen ? SupportPictureChosen : SupportPictureCandidate, c, false});
        }
        tree.nodes[supportNode].expanded = count > 0;
    }
    tree.nodes[0].expanded = true;
    if (remembered < 0) {
        candidates.currentRow = 0;
        remembered = 0;
    }
    candidates.busyFlag = 0;
    tree.selected = remembered;
    return 0;
}

int SelectedSupportNumber(const SupportTree& tree)
{
    if (tree.selected < 0 || tree.selected >= static_cast<int>(tree.nodes.size()))
        return 0;
    int count = 0;
    for (int i = 0; i <= tree.selected; ++i)
        if (tree.nodes[static_cast<std::size_t>(i)].level == 1)
            ++count;
    return count;
}

int SelectedConnectorIndex(const SupportTree& tree)
{
    if (tree.selected < 0 || tree.selected >= static_cast<int>(tree.nodes.size()))
        return NoConnectorIndex;
    // The candidate nodes carry their table row; counting them would give
    // the same row while the table lists only candidates of the member's
    // supports, and the wrong one when it holds others.
    for (int i = tree.selected; i >= 0; --i)
        if (tree.nodes[static_cast<std::size_t>(i)].level == 2)
            return tree.nodes[static_cast<std::size_t>(i)].payload;
    return NoConnectorIndex;
}

int ChooseHangerOfNewHangerSupport(QELPUU_data& project, int support)
{
    ConnectorVektori& candidates = project.connectors;
    const int chosen = candidates.SelectedForSupport(support);
    if (chosen >= 0)
        return chosen;
    const int count = candidates.CountForSupport(support);
    // The first under 100 %, else the last of the support's candidates.
    const int row = count > 0 ? candidates.SelectCandidate(support, "?", -1, -1, 0) : -1;
    if (row >= 0 && count > 1 && !(candidates.GetReal(row, ConnectorReal::Utilisation) < 100.0)) {
        std::vector<int> ints = candidates.Row(row)->ints;
        ints[ConnectorInt::Selected] = 0;
        candidates.SetRow(row, nullptr, nullptr, ints);
        return -1;
    }
    return row;
}
