// The hanger library window: the hangers of one library file as a check
// list (a mark offers the hanger to the design), two filters, a property
// editor, a picture with zoom and pan and the maker's document. Library mode
// (index < 0) edits a library file and writes it back on a switch or on
// closing; one-hanger mode (index >= 0) edits one row of the project's
// hanger candidates and writes it back on closing.
#pragma once

#include "ConnectorVektori.h"
#include "Platform.h"
#include "ValueList.h"

#include <string>
#include <vector>

class QELPUU_data;

class THangerFRM {
public:
    THangerFRM(QELPUU_data& project, int index, platform::Dialogs* dialogs = nullptr,
               platform::Launcher* launcher = nullptr);

    void ApplyTexts();
    void FormShow();
    // Saves what changed; false (window stays open) when the library file
    // could not be written, after a message naming it.
    bool FormCloseQuery();
    void DatabaseBTNClick();
    // Opens the current hanger's document; true when it was handed on.
    bool InfoPdfBTNClick();
    // Opens the window's help document; the opener's result.
    int HELPbuttonClick();
    void HangerListBoxClick(int position);
    void HangerListBoxClickCheck(int position, bool checked);
    void Filtter1CBChange(int index);
    void Filtter2CBChange(int index);
    bool LisaaNappiClick();
    bool MuutaNappiClick();
    bool PoistaNappiClick();

    void BuildPropertyRows(int kind);
    void FillHangerList();
    void FillProperties();
    // Picks the current hanger's picture; "" when it has none on disk.
    void ShowPicture();
    // Fits a picture of natural size w x h into the panel.
    void PlacePicture(int panelWidth, int panelHeight, double w, double h);
    void ZoomPicture(double factor);
    void PanPicture(double dy, double dx);
    void MouseDown() { dragging = true; }
    void MouseUp() { dragging = false; }
    void MouseMove(double x, double y);
    void StoreCheckMarks();
    // Reads the editor into name, ints[15], reals[20]; 0, or -1 after a
    // message (nothing copied, no group row added): an empty name, a name
    // that another hanger than row exceptRow has (case aside, as a call
    // chooses a hanger by its name), a value out of range.
    int ReadEditedHanger(std::string& name, std::vector<int>& ints, std::vector<double>& reals, int exceptRow = -1);

    bool LibraryMode() const { return hangerIndex_ < 0; }
    bool MakerDatabase() const;

    // What the view shows.
    std::string caption, okText, infoText, helpText, label1, databaseText, pictureTab, propertiesTab, addText,
        deleteText, changeText;
    std::vector<std::string> hintLines, filter1Items, filter2Items;
    int filter1 = 0, filter2 = 0;
    struct ListItem { std::string name; bool checked = false; };
    std::vector<ListItem> items;
    int selectedPosition = -1;
    std::vector<windows::ValueListRow> properties;
    bool addEnabled = false, changeEnabled = false, deleteEnabled = false;
    bool pagesVisible = true, pictureTabVisible = false, pictureActive = false, infoVisible = false;
    bool libraryRowVisible = true;
    std::string pictureName;  // relative to the data folder
    std::string picturePath;  // full path, "" when none
    double aspectRatio = 1.0, lastMouseX = 0.0, lastMouseY = 0.0;
    double picLeft = 0, picTop = 0, picWidth = 0, picHeight = 0;
    bool dragging = false;

    ConnectorVektori hangers{100, 1000};
    std::vector<int> propertyRows;  // the row codes in display order
    std::vector<int> listToRow;
    bool modified = false;

private:
    std::string Label(int code) const;
    bool HasCurrent() const;
    void Refresh();
    // Writes the library file; -1 after a message naming it (none when quiet).
    int SaveLibraryOrSay(bool quiet = false);
    // Why the last write wrote nothing, as ": <reason>" to follow "could not
    // be written": the library's reason, else the writer's.
    std::string SaveErrorText() const;
    std::string GroupItem(int group, int index) const;

    QELPUU_data& project_;
    platform::Dialogs& dialogs_;
    platform::Launcher* launcher_;
    int hangerIndex_;
    bool ready_ = true;
    bool panning_ = false;
    // What the window's library reads did not take, told when it shows.
    std::vector<std::string> notTaken_;
    // The writer's reason of the last write that failed where the library
    // gives none (SaveError).
    std::string saveFailure_;
};
