// The slab-element library window: ribbed (mode 1), boxed (mode 2) or
// semi-boxed (mode 3) slab elements, each edited in a property grid whose
// rows follow the number of ribs and are checked against the geometric
// rules of slab elements (numbered settings 540 to 550).
#pragma once

#include "GridLibraryWindow.h"
#include "LaattaPalkkiVektori.h"

class TLaattaPalkkiFRM : public GridLibraryWindow {
public:
    TLaattaPalkkiFRM(QELPUU_data& project, int mode, platform::Dialogs* dialogs = nullptr);

    void FillPropertyRows() override;
    int ReadEditedSection(std::string& name, std::vector<int>& ints, std::vector<double>& reals) override;
    // Hides and shows the rows that depend on the number of ribs.
    void UpdateRowVisibility();
    // The grid's change event: a new number of ribs updates the rows.
    void ValueListEditor1StringsChange();
    void ShowSymbolPicture();
    // The sort list: order index + 1.
    void ComboBox1Change(int index);

    // Grid row k (1-based) of the slab grid.
    windows::ValueListRow& Row(int k) { return grid[static_cast<std::size_t>(k - 1)]; }

    std::vector<std::string> sortItems;
    std::string sortLabel, checkAllText;
    int sortIndex = 0;
    int ribCountShown = 1;
    double leastRibWidth = 27.0, leastInnerRibWidth = 27.0, leastFlange1 = 1.0, leastFlange2 = 1.0;

    LaattaPalkkiVektori slabs{20, 20};

protected:
    SectionLibrary& Copy() override { return slabs; }
    SectionLibrary* ProjectTable() override;
    int SortOrderOf(const SectionLibrary& t) const override { return static_cast<const LaattaPalkkiVektori&>(t).sortMode; }
    void SetSortOrder(SectionLibrary& t, int order) override { static_cast<LaattaPalkkiVektori&>(t).sortMode = order; }
    std::unique_ptr<SectionLibrary> NewTable() const override { return std::make_unique<LaattaPalkkiVektori>(20, 20); }
    bool AcceptsMergedRow(const SectionLibrary& from, int row) const override;

private:
    bool rowsLive_ = false;
};
