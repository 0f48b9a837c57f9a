// The fire design and tapered-beam window. Mode 1 defines the shape of a
// sloped or tapered rectangular beam (width and heights); mode 2 the fire
// design: design type, fire resistance time, exposed sides, protection and
// protected sides. What the fire design offers comes from the fire data file
// and its formulas, worked out after the design variables are published.
//
// OK writes the mode's values when every field is good. Cancel puts the
// design type back; the resistance time set by choosing fire design and a
// protection number raised to 0 at showing stay.
#pragma once

#include "InfoFile.h"
#include "Platform.h"
#include "WindowControls.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class Canvas;
class QELPUU_data;

class TFireFRM {
public:
    enum Tab { Tapered = 0, Fire = 1, Information = 2 };
    enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };

    // mode 1 tapered beam, 2 fire design.
    TFireFRM(QELPUU_data& project, int mode, platform::Dialogs* dialogs = nullptr);

    int Mode() const { return mode_; }
    int ProtectionGroup() const { return protectionGroup_; }
    const std::vector<int>& ProtectionRows() const { return protectionRows_; }
    const std::vector<int>& DesignTypeRows() const { return designTypeRows_; }

    void FormShow();
    // 0 or more: the values are written and the window closes; negative: the
    // code of the first bad field, after its message (nothing written).
    int CheckAndStore();
    bool OKbuttonClick() { return CheckAndStore() >= 0; }
    void CANCELbuttonClick();
    void HELPbuttonClick();

    // Handlers: the view sets the control's selection or check first.
    void ComboBox1Change();
    void ComboBox7Change();
    void ComboBox12Change() { UpdateProtection(); }
    void ComboBox13Change();
    void FireCheckClick(int side);
    void ProtCheckClick(int side);
    // Paints the current cross-section into a paint box of the given size
    // in pixels (through paintSection).
    void PaintBox1Paint(Canvas& canvas, int width, int height);

    void UpdateSides();
    void UpdateProtection();
    void SelectDesignType(int row);

    // The width of the section area between the side panels that keeps the
    // section's proportions, for a view `viewWidth` wide whose section area
    // is `areaHeight` high; -1 when the panels keep their widths. The side
    // panels then get (viewWidth - w) / 2 each.
    int SectionAreaWidth(int viewWidth, int areaHeight) const;

    // Paints the cross-section of the project into a canvas of the given
    // width and height in pixels; the last argument is the margins switch
    // (0 here). Does nothing until it is set.
    std::function<void(Canvas&, int, int, QELPUU_data&, int)> paintSection = [](Canvas&, int, int, QELPUU_data&,
                                                                                 int) {};

    // ---- what the view shows
    std::string caption, okText, cancelText, helpText;
    std::array<std::string, 3> tabCaptions;
    std::array<bool, 3> tabShown{};
    int activeTab = -1;
    windows::InfoFile help;  // the information page

    // Mode 1.
    std::array<windows::Control, 7> label;  // Label1..Label6 at 1..6
    windows::Control ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6;
    std::string Image1;  // the shape picture, "" when there is none

    // Mode 2.
    windows::Control Label11, Label12, Label13, Label14;
    windows::Control ComboBox7, ComboBox11, ComboBox12, ComboBox13;
    std::string TabSheet4Caption, TabSheet5Caption;
    bool TabSheet4Shown = false, TabSheet5Shown = false;
    int activeFireTab = 0;  // 0 the fire design settings, 1 accidental design
    bool Panel3Shown = false;
    std::string Image2;  // protection picture
    std::vector<std::string> RichEdit1;  // protection information lines
    bool RichEdit1Shown = false;
    windows::InfoFile accidentalInfo;
    bool RichEdit2Shown = false;
    bool PaintBox1Shown = true;
    std::string Image7;  // section picture when it replaces the painted section
    bool Panel8Shown = true, Panel9Shown = true;  // left and right side panels
    std::array<windows::Control, 4> fireCheck, protCheck;
    // The sides whose exposure and protection checks are offered.
    std::array<bool, 4> fireImage{{true, true, true, true}}, protImage{{true, true, true, true}};
    // The flame mark of a side shows while the side is offered and ticked
    // as exposed; the board mark while it is offered and ticked as protected.
    bool ExposureMarkShown(int side) const;
    bool ProtectionMarkShown(int side) const;

private:
    void ApplyTextsAndLists();
    void ShowTapered();
    void ShowFire();
    void DeriveProtectionGroup();
    void FillProtections();
    int Refuse(const std::string& message, int code);
    std::string Text(int group, int row) const;
    std::string DataFile(const std::string& name) const;

    QELPUU_data& project_;
    platform::Dialogs& dialogs_;
    int mode_;
    int protectionGroup_ = 101;
    std::vector<int> protectionRows_;
    std::vector<int> designTypeRows_;
    int savedFireType_;
    double sectionB_ = 0.0, sectionH_ = 0.0;
};
