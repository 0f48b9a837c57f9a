// The section library window: the rectangle (ply) library of the current
// material (mode 1), its tapered-member library (mode 2) or the I-joist
// library (mode 0). Rectangles are added, changed and deleted within the
// limits the material file sets per library (groups 19, 20 and 24); I-joists
// are only ticked and sorted. A two-part library shows and edits half of
// each row's stored width.
#pragma once

#include "I_profVektori.h"
#include "LibraryWindow.h"
#include "ProfiiliVektori.h"

#include <functional>
#include <string>
#include <vector>

class TProfiilitFRM : public LibraryWindow {
public:
    TProfiilitFRM(QELPUU_data& project, int mode, platform::Dialogs* dialogs = nullptr);

    void ApplyTexts();
    void FormShow();
    bool FormCloseQuery() { return CloseQuery(); }
    // Refills the list and shows the selected row (the library button's
    // caption follows the file).
    void FillSectionList();
    void ShowSelectedSection();
    void UpdateParameterFields();
    void ApplyLibraryRules();
    // Reads the edit fields: 0 with the row's name, integers and ten reals,
    // or -1 (after a message, except for a missing shape).
    int ReadEditedSection(std::string& name, std::vector<int>& ints, std::vector<double>& reals);

    void ProfiiliListBoxClick(int position);
    void ComboBox1Change(int index);
    bool LisaaNappiClick();
    bool MuutaNappiClick();
    bool PoistaNappiClick() { const bool done = DeleteSection(); ShowSelectedSection(); return done; }
    void BitBtn1Click() { CheckAll(); }
    // The sort buttons: order 1 (width first) or 2 (height first).
    void RadioButton1Click(int order);
    // Chooses another library (database choice or file dialog).
    void Button1Click();
    void TuoToinenKantaClick();
    void PalautaOletusKantaClick();
    // Runs paint with the project showing the selected row of the copy (its
    // family, structure type and table put back afterwards).
    void PaintWithCopy(const std::function<void(QELPUU_data&)>& paint);
    // The help document's row of vocabulary group 406.
    int HelpDocument() const override { return mode_ == 0 ? 12 : 42; }

    // What the view shows.
    std::string caption, okText, cancelText, helpText, label5, sortWidthText, sortHeightText, checkAllText, tab1Text,
        tab2Text, label1, libraryButtonText, label2, groupBox1, label3, label4, addText, deleteText, changeText,
        label3b, mergeText, restoreText;
    // Why the section's fields and edit buttons are disabled ("" where they
    // are in use).
    std::string editNote;
    std::vector<std::string> paramLabels{5}, shapeItems, hintLines;
    std::string nameText, infoText;
    std::vector<std::string> paramTexts{5};
    std::vector<bool> paramVisible = std::vector<bool>(5, false), paramEnabled = std::vector<bool>(5, true);
    int shapeIndex = -1;
    bool shapeVisible = true, shapeEnabled = true, sortPanelVisible = true, sortByWidth = true;
    bool editEnabled = true, addEnabled = true, changeEnabled = true, deleteEnabled = true;
    bool mergeVisible = true, restoreVisible = true, libraryButtonEnabled = true;
    int pictureNumber = 0;
    std::string picturePath;  // "" when the shape picture is missing

    bool twoPart = false;
    double leastWidth = 1.0, leastHeight = 1.0, greatestWidth = 10000.0, greatestHeight = 10000.0;
    double shownWidth = 0.0, shownHeight = 0.0;
    std::string libraryCaption;

    ProfiiliVektori rectangles{20, 20};
    I_profVektori joists{20, 20};

protected:
    SectionLibrary& Copy() override;
    SectionLibrary* ProjectTable() override;
    int SortOrderOf(const SectionLibrary& table) const override;
    void SetSortOrder(SectionLibrary& table, int order) override;
    void FilterProjectTable(SectionLibrary& table) override;
    std::unique_ptr<SectionLibrary> NewTable() const override;
    bool AcceptsMergedRow(const SectionLibrary& from, int row) const override;
    std::string NewLibraryRow() const override;
    void LibraryReplaced() override;

private:
    void SetTwoPartFlag();
    // The list group of the library button (41 + family kind) and the file
    // field of its rows.
    int ListGroup() const { return mode_ == 0 ? 41 : 42; }
    int ListFileField() const { return mode_ == 2 ? 3 : 2; }
    bool shown_ = false;
};
