// The model templates window. With a result buffer the user picks a ready
// template and OK returns the full path of its model file ("?" when none);
// without one the user saves the current model as an own template into the
// data folder's "templates" folder, recorded in "TemplateFiles.dat".
//
// Template list (group 101 of "TemplateFiles<type>.dat", else of
// "TemplateFiles.dat"): one row per tree node in tree order,
// "depth;name;description group;picture;model[;expanded]"; a model of more
// than three characters makes a template, else a folder. Own templates:
// group 100 of "TemplateFiles.dat" (row 1 the own folder), each row
// "depth;"name";description group;picture;model;structure type", group 99
// the last own number, group 1000 + n the description of own template n,
// group 90 the rows the window shows.
#pragma once

#include "CSVTiedosto.h"
#include "Platform.h"

#include <string>
#include <vector>

class QELPUU_data;

class TValmismallitFRM {
public:
    // buffer null: save the current model as an own template.
    TValmismallitFRM(QELPUU_data& project, std::string* buffer, int structureType,
                     platform::Dialogs* dialogs = nullptr);

    void ApplyTexts();
    void FormShow();
    void FillTemplateTree();
    void TreeView1Change(int node);  // 0-based node
    void ShowSelectedTemplate();
    // Closes with the choice (or saves the own templates); false when the
    // own-template file could not be written (the window stays open).
    bool OKbuttonClick();
    bool TreeView1DblClick(int node);
    // Saves the current model as own template named Edit1 with the memo as
    // its description; false when nothing was added.
    bool LisaaNappiClick();
    bool PoistaNappiClick();
    // Opens the help document of the window's use; the opener's result.
    int HELPbuttonClick();

    int StructureType() const { return type_; }
    std::string ListFile() const { return listPath_; }
    std::string OwnFilePath() const;

    struct Node {
        std::string name;
        int depth = 1;
        int parent = -1;  // node index, -1 top level
        bool folder = false;
        bool expanded = false;
        bool own = false;
        int row = 0;      // row of group 101 (list) or group 90 (own)
    };
    std::vector<Node> nodes;
    int selected = -1;  // node index

    std::string caption, okText, cancelText, helpText, descriptionLabel, pictureLabel, nameLabel, addText, deleteText;
    std::string headerFile;  // the rich-text header shown above the tree, "" none
    // The splitter's colour: settings P571, P572, P573 (red, green, blue;
    // the low byte of the rounded value), yellow when missing.
    int splitterRed = 255, splitterGreen = 255, splitterBlue = 0;
    std::string edit1;
    std::vector<std::string> memo;
    bool memoVisible = false, memoEditable = false, ownPanelVisible = false;
    std::string picturePath;  // "" none
    bool okEnabled = true, deleteEnabled = false;
    bool modified = false;
    // Why the user's template list was not read ("" when it was read or
    // is not there; QELPUU_data::ReadTemplateList): the window shows none
    // of its templates, says so, and neither adds to it nor writes it.
    std::string ownListNotRead;

    CSVTiedosto list, own;

private:
    std::string RowOf(const Node& n) const;
    const CSVTiedosto& FileOf(const Node& n) const { return n.own ? own : list; }
    void AddNode(const std::string& row, bool ownRow, int rowNumber);
    bool OwnListed(int ownType) const;
    // True after a box saying why, while the user's template list was not
    // read: nothing may change it.
    bool OwnListRefused();
    // True after a box saying why, where the user made the template list
    // read-only (or may not write it): no template is added or deleted
    // ("added", "deleted"), since the list would not keep the change.
    bool OwnListReadOnly(const char* refused);

    QELPUU_data& project_;
    platform::Dialogs& dialogs_;
    std::string* buffer_;
    int type_;
    std::string listPath_;
    std::string listNotRead_;  // the shipped list of the type was not read: why
    int latestFolder_[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int firstTop_ = -1;
};
