// The load dialog without its widgets: one point force, point moment, line
// load or area load of the project, entered in kN, kNm, kN/m or kN/m2 along
// the member or its horizontal projection. Every control is a named entry
// of `controls` (as in the structure dialog); the view copies the
// engineer's entries back before calling a handler. OK checks every field
// and only then writes the load row (and, for a new point load, its copies
// at a spacing) into the project's load table.
#pragma once

#include "StructureDialog.h"

#include <array>
#include <map>
#include <string>

class QELPUU_data;

class TKuormatFRM {
public:
    using Control = StructureDialog::Control;
    enum Kind { Point = 1, Line = 2, Area = 3, Moment = 4 };

    // kind 1 point force, 2 line, 3 area, 4 point moment; row -1 a new load.
    TKuormatFRM(QELPUU_data& project, int loadCase, int row, int kind, platform::Dialogs* dialogs = nullptr);

    void FormShow();
    // Checks the shown tab and writes the load; true when the dialog closes.
    bool OKbuttonClick();
    void HELPbuttonClick();
    // The help document row the help button opens.
    int HelpRow() const;
    void ComboBox1Change();
    void ComboBox3Change();
    void ComboBox13Change();
    void ComboBox23Change();
    void ComboBox14Change();
    void ComboBox24Change();
    void ComboBox17Change();
    void ComboBox27Change();
    // The coordinate chooser: written into the project at once.
    void ComboBox91Change();
    void KopioiPisteKuormatCheckClick();

    // First slot of allowedDirections holding direction index d; 0 when none.
    int DirectionSlotIndex(int d) const;

    Control& c(const std::string& name) { return controls[name]; }
    const Control& c(const std::string& name) const;

    std::map<std::string, Control> controls;
    std::string caption, okText, cancelText, helpText;
    int activePage = 0;  // 0 point, 1 line, 2 area
    std::string focusControl;

    int loadCase;
    int loadRow;
    int loadKind;    // 1 point, 2 line, 3 area
    int momentMode;  // 1: the point tab takes a point moment
    // Direction indices offered (0..2 global X, Y, Z; 3..5 local x, y, z);
    // 999 an empty slot.
    std::array<int, 6> allowedDirections{};
    int enterMovesFocus = 1;

    // The help picture: its built-in number, and the data-folder file when
    // one is there (empty: the built-in picture "kuormaohje<number>").
    int pictureNumber = 0;
    std::string pictureFile;
    std::string BuiltInPictureName() const;

    static constexpr std::size_t MaxNameLength = 59;

private:
    void ApplyTexts();
    void FillValueLists();
    void ShowLoadPicture();
    void ShowPoint();
    void ShowSpread(int base);
    void FillLocationList(int base, int index);
    void SetPositionLabels(int mode);
    bool OkPoint();
    bool OkSpread();
    // Field reading: false (with the field's message shown) when it fails.
    // A box left as it was stands for the value it showed (held_); a
    // position held as the member's start or end (negative) reads as
    // `unset`, and Kept gives the value to store.
    bool ReadField(const std::string& box, const std::string& label, double low, double high, double& value);
    bool ReadPosition(const std::string& box, const std::string& label, double snap, double& x, double unset = 0.0);
    double Kept(const std::string& box, double read) const;
    int SelectedDirection(const std::string& box) const;
    int Code(int direction, int type) const;
    double Setting(int number, double fallback) const;
    double CosA() const;
    double Shown(double x) const;
    // The texts of the load's held values in their boxes (held_): a
    // position x (negative: the member's start or end) that lies at
    // `along` on the member, as the file keeps it or along the projection;
    // a value stored in N or N/mm shown with its sign in `unit`.
    std::string ShowPosition(const std::string& box, double x, double along);
    std::string ShowValue(const std::string& box, int code, double stored, double unit);
    std::string Text(int group, int row) const;
    std::string Name(const std::string& box) const;
    bool Transverse() const;

    QELPUU_data& project_;
    platform::Dialogs& dialogs_;
    int type_ = 0;  // 0 force, 1 moment
    // What the boxes showed of the load edited.
    editing::HeldValues held_;
};

// The add-load chooser without its widgets: the load case and the kind of a
// new load. The four kind buttons write both choices; closing any other way
// leaves them as they were.
class TKuormaLisaaFRM {
public:
    TKuormaLisaaFRM(QELPUU_data& project, int& chosenLoadCase, int& chosenKind);
    void FormShow();
    // The kind buttons: 1 point force, 4 moment, 2 line load, 3 area load.
    void SBpistekuormatONOFFClick() { Choose(1); }
    void SBmomenttikuormatONOFFClick() { Choose(4); }
    void SBviivakuormatONOFFClick() { Choose(2); }
    void SBpintakuormatONOFFClick() { Choose(3); }

    std::string caption = " ";
    std::vector<std::string> caseNames;  // the case list
    int caseIndex = 0;                   // its selection
    bool closed = false;

private:
    void ApplyTexts();
    void Choose(int kind);
    QELPUU_data& project_;
    int& chosenLoadCase_;
    int& chosenKind_;
};
