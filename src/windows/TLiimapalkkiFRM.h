// The glued-profile library window: glued I profiles (mode 1, one web with
// a flange piece on each side) or glued box profiles (mode 2, two webs with
// a flange piece between them), edited in an eight-row property grid.
#pragma once

#include "GridLibraryWindow.h"
#include "LiimaPalkkiVektori.h"

class TLiimapalkkiFRM : public GridLibraryWindow {
public:
    TLiimapalkkiFRM(QELPUU_data& project, int mode, platform::Dialogs* dialogs = nullptr);

    void FillPropertyRows() override;
    int ReadEditedSection(std::string& name, std::vector<int>& ints, std::vector<double>& reals) override;
    void ShowSymbolPicture();

    windows::ValueListRow& Row(int k) { return grid[static_cast<std::size_t>(k - 1)]; }

    LiimaPalkkiVektori profiles{20, 20};

protected:
    SectionLibrary& Copy() override { return profiles; }
    SectionLibrary* ProjectTable() override;
    // The glued libraries keep the order of their files.
    int SortOrderOf(const SectionLibrary&) const override { return 0; }
    void SetSortOrder(SectionLibrary&, int) override {}
    std::unique_ptr<SectionLibrary> NewTable() const override { return std::make_unique<LiimaPalkkiVektori>(20, 20); }
    bool AcceptsMergedRow(const SectionLibrary& from, int row) const override;
};
