// The slab-element and glued-profile library windows: a library window whose
// selected profile is edited in a property grid. This class holds what the
// two share: loading the library of the mode, the texts of the window, the
// library button, merge and restore buttons, the information tab and the
// edit buttons; each window builds and reads its own grid.
#pragma once

#include "LibraryWindow.h"
#include "ValueList.h"

#include <string>
#include <vector>

class GridLibraryWindow : public LibraryWindow {
public:
    // What differs between the windows and their modes.
    struct Setup {
        int family = 0;             // the project's section family
        int defaultNameRow = 0;     // row of vocabulary group 13 naming the default library
        std::string defaultName;    // used when group 13 is shorter
        int hideEditSetting = 0;    // 2 hides add, delete and change
        int helpDocument = 0;       // row of vocabulary group 406
        int textGroup = 0;          // captions (951 slabs, 971 glued)
        int captionRow = 0;         // window caption in textGroup
        int hintGroup = 0;          // rows of the hint memo
        int infoGroup = 0, infoRow = 0;  // the information file name
        int dialogTextGroup = 0;    // filter text (row 3) and open title (row 4)
        std::string suffix;         // library file suffix, "r04"
        std::string seedRow;        // the single row of a new library
        Messages messages;
    };

    GridLibraryWindow(QELPUU_data& project, int mode, platform::Dialogs* dialogs, Setup setup);

    void ApplyTexts();
    void FormShow();
    bool FormCloseQuery() { return CloseQuery(); }
    void FillSectionList();
    // The grid for the selected profile (the defaults when none).
    virtual void FillPropertyRows() = 0;
    // Reads the grid: 0 with the row's name, integers and reals, or -1 after
    // a message.
    virtual int ReadEditedSection(std::string& name, std::vector<int>& ints, std::vector<double>& reals) = 0;

    void ProfiiliListBoxClick(int position);
    bool LisaaNappiClick();
    bool MuutaNappiClick();
    bool PoistaNappiClick();
    void Button1Click();
    void TuoToinenKantaClick();
    void PalautaOletusKantaClick();
    int HelpDocument() const override { return setup_.helpDocument; }
    int Family() const { return setup_.family; }
    // Runs paint with the project's table of the family showing the copy's
    // selected row (the table and family put back afterwards).
    void PaintWithCopy(const std::function<void(QELPUU_data&)>& paint);

    // What the view shows.
    std::string caption, okText, cancelText, helpText, addText, deleteText, changeText, label1, label2, tab1Text,
        libraryButtonText, infoTabText, tab3Text, tab4Text, mergeText, restoreText, infoPath;
    std::vector<std::string> hintLines;
    std::vector<windows::ValueListRow> grid;
    bool editButtonsVisible = true, libraryButtonEnabled = false, restoreVisible = true, infoTabVisible = false;
    std::string symbolPicture;  // full path, "" when none

protected:
    // Loads the project's library of the family, else the default library.
    void Load();
    std::string NewLibraryRow() const override { return setup_.seedRow; }
    void LibraryReplaced() override;
    std::string RenewalFile(SectionLibrary&) const override { return libraryPath_; }
    const Messages& Texts() const override { return setup_.messages; }
    int ListGroup() const { return 41 + setup_.family; }
    // Ascending distinct numbers of a material-file group; fallback alone
    // when the group is missing or empty.
    std::vector<double> NumberList(int group, double fallback) const;
    // The names of a material-file group; "LAMVO-S", "LAMVO-Q" when missing.
    std::vector<std::string> NameList(int group) const;
    int SelectedRow() const;
    // Position of the text in a row's pick list + 1 (1 when absent).
    static int PickNumber(const windows::ValueListRow& row);
    void Say(const std::string& text);

    Setup setup_;
};
