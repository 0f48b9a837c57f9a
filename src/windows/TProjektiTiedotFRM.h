// The project information window: the author, contact, site and client
// texts that head the result file and the printout, the member's name and
// the free notes (group 500 of the notes sheet). OK writes them into the
// project; "save as defaults" writes author and contact into the owner file
// at once, whatever the window does afterwards. A field left as it was shown
// keeps the project's text byte for byte.
#pragma once

#include "Platform.h"

#include <array>
#include <string>
#include <vector>

class QELPUU_data;

class TProjektiTiedotFRM {
public:
    static constexpr int NotesGroup = 500;
    static constexpr std::size_t NameShown = 40;  // characters of the member name in Edit6

    TProjektiTiedotFRM(QELPUU_data& project, platform::Dialogs* dialogs = nullptr);

    void ApplyTexts();
    // Texts, then the fields from the project.
    void FormShow();
    // Stores the fields; true: the window closes (it always does).
    bool OKbuttonClick();
    int StoreProjectTexts();
    void HELPbuttonClick();
    // Writes Edit1 and Edit2 into the owner file (made where there is
    // none); the project's result of the write (0 written, -1 not written:
    // a box tells which file and why).
    int Button1Click();

    std::string caption, okText, cancelText, helpText, button1Text;
    std::array<std::string, 6> labels;  // Label1..Label6
    // Edit1 author, Edit2 contact, Edit3 site, Edit4 client, Edit5 other
    // information (not shown), Edit6 member name.
    std::array<std::string, 6> edits;
    std::vector<std::string> memo;  // the notes, one entry per line

private:
    // The text of field i to store: the project's own bytes while the
    // field holds what FormShow showed (blanks around it and a name cut
    // for showing kept, whatever bytes it holds), else the field as typed
    // (StoredTextField).
    std::string FieldText(std::size_t i) const;

    QELPUU_data& project_;
    platform::Dialogs& dialogs_;
    std::array<std::string, 6> shown_;  // what FormShow put into edits
};
