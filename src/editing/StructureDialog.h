// The structure dialog without its widgets: the member, a support, a lateral
// support, a hole, a notch, a hinge or a user point, each on its own tab.
// Every control of the dialog is a named entry of `controls` (its text,
// pick list, selected entry, shown and enabled state); the view builds one
// widget per entry, copies the engineer's entries back before calling a
// handler and shows the state again afterwards. OK checks every field and
// the item's place in the model, and only then writes into the project; a
// changed member length is carried through the supports, items and loads.
#pragma once

#include "Drawing.h"
#include "EditingDialogs.h"
#include "Platform.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class QELPUU_data;

class StructureDialog {
public:
    enum Mode { Member = 1, Support = 2, LateralSupport = 3, Hole = 4, Notch = 5, Hinge = 6, UserPoint = 7 };

    struct Control {
        std::string text;                // the edit text, or a label's or check box's caption
        std::vector<std::string> items;  // pick list
        int index = -1;                  // selected entry of a drop-down list
        bool checked = false;            // check boxes
        bool visible = true;
        bool enabled = true;
    };

    // row: the row of the mode's table being edited, -1 for a new item.
    StructureDialog(QELPUU_data& project, int row, int mode, platform::Dialogs* dialogs = nullptr);

    void FormShow();
    // Checks the fields and writes the item; true when the dialog closes.
    bool OKbuttonClick();
    void HELPbuttonClick();
    // The coordinate chooser: written into the project at once.
    void ComboBox91Change();
    void CheckBox1Click();
    void ComboBox12Change();
    void ComboBox23Change();
    void ComboBox32Change();
    void ComboBox42Change();
    void ComboBox62Change();
    void KopioiCheckClick();
    void Button1Click();

    // The hole or notch as its fields stand now, for the picture: false
    // when the mode has none or a field does not read as a number.
    bool PreviewCut(CutPreview& cut) const;

    Control& c(const std::string& name) { return controls[name]; }
    const Control& c(const std::string& name) const;

    // Every control by its name ("ComboBox13", "Label13", "TabSheet2", ...).
    std::map<std::string, Control> controls;
    std::string caption, okText, cancelText, helpText;
    int activePage = 0;                           // 0-based tab of the mode
    std::array<bool, 8> tabShown{};               // the tab buttons shown
    std::string focusControl;                     // the name field of the mode
    std::vector<std::string> cardParameterLines;  // filled by Button1Click

    // The help picture: its number, suffix and the data-folder file to show;
    // an empty file means the built-in picture of that number (none for a
    // user point, whose picture stays as it was).
    int pictureNumber = 0;
    int pictureSuffix = 0;
    std::string pictureFile;
    bool pictureBuiltIn = false;

    int mode() const { return mode_; }
    int row() const { return row_; }
    int enterMovesFocus = 1;
    int holeShapeOption = 1;
    std::array<int, 21> notchTypeEnabled{};
    int notchTypeCount = 0;
    std::array<int, 20> notchTypeOfItem{};
    std::string noWidthText;

    static constexpr std::size_t MaxNameLength = 59;

private:
    void ApplyTexts();
    void ShowStructurePicture();
    void SetPositionLabels(int coordinateMode);
    void FillNotchPositions();
    void ShowMember();
    void ShowSupport();
    void ShowLateralSupport();
    void ShowHole();
    void ShowNotch();
    void ShowHinge();
    void ShowUserPoint();

    // Field reading: false (with the field's message shown) when it fails.
    // A box left as it was stands for the value it showed (held_).
    bool ReadField(const std::string& box, const std::string& label, double low, double high, double& value);
    bool ReadPosition(const std::string& box, const std::string& label, double low, double high, bool endSnap,
                      bool projectedBounds, double& x);
    void Placement(const std::string& text);
    std::string Name(const std::string& box) const;

    bool OkMember();
    bool OkSupport();
    bool OkLateralSupport();
    bool OkHole();
    bool OkNotch();
    bool OkHinge();
    bool OkUserPoint();

    double Setting(int number, double fallback) const;
    double CosA() const;
    bool Projection() const;
    double Shown(double x) const;  // a stored position as shown
    // The text of a position held, in its box (held_): along the member as
    // the input file keeps it, or along the projection.
    std::string ShowPosition(const std::string& box, double x, int decimals);
    std::string Text(int group, int row) const;

    QELPUU_data& project_;
    // What the boxes showed of the item edited.
    editing::HeldValues held_;
    int row_;
    int mode_;
    platform::Dialogs& dialogs_;
};
