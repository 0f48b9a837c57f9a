/*
 * Fills one dialog with the values of a structural member or of an item on it, and writes the
 * accepted entries back into the project's tables. The mode picks the page: FormShow sets texts,
 * lists and boxes, and OKbuttonClick runs the matching routine, which reads and checks the boxes
 * before it changes a table. A row that does not name an item of the right kind becomes -1 while
 * showing, and OK then adds a new item. Stored values pass through held_, so that an untouched box
 * gives back what was stored. Positions are held along the member and may be shown along its
 * horizontal projection. FormShow has to run before OK, which relies on the row, the held values
 * and the list of notch types it leaves behind.
 */
#include "StructureDialog.h"

#include "NumberedSettings.h"
#include "ValueRanges.h"

#include "CSVTiedosto.h"
#include "EditingDialogs.h"
#include "KuormaVektori.h"
#include "LoviVektori.h"
#include "QELPUU_data.h"
#include "RakenneVektori.h"
#include "ReikaVektori.h"
#include "SivuTukiVektori.h"
#include "TextParsing.h"
#include "numbers.h"
#include "textcase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr double Pi = 3.141592653589793;
// The entry number of the type list is the index into this table, both when a support is shown and
// on OK, so the list texts in ShowSupport and these codes must stay in the same order.
constexpr auto& SupportCodes = SupportFixities;
// Indexed by the entry of ComboBox23 in the same way; four entries at most are looked up.
constexpr auto& LateralCodes = LateralRestraints;
// Same-position tests compare distances of whole tenths of a millimetre
// typed by hand; a rounding error must not move a distance across a limit.
constexpr double Slack = 1e-9;

// What the const lookup returns for a name that is not in the map: reading an unknown control
// gives default values and adds no entry.
const StructureDialog::Control kNoControl{};

std::string Fixed(double value, int decimals)
{
    return num::fixed(value, decimals);
}

// A type above 10 is the shape ten lower on the other side (OkNotch stores side 2 for it), so 5
// and 15 belong together, as do 6 and 16.
bool IsSloped(int type)
{
    return type == 5 || type == 6 || type == 15 || type == 16;
}

} // namespace

StructureDialog::StructureDialog(QELPUU_data& project, int row, int mode, platform::Dialogs* dialogs)
    : project_(project), row_(row), mode_(mode), dialogs_(editing::DialogsOr(dialogs))
{
    // ShowNotch leaves out a type whose flag is not 1, so the flags must be set before the page is
    // shown.
    for (std::size_t t = 0; t < notchTypeEnabled.size(); ++t)
        notchTypeEnabled[t] = project_.NotchTypeOffered(static_cast<int>(t)) ? 1 : 0;
    // Lengths along the horizontal projection are offered up to the
    // steepest roof.
    if (project_.geometry.pitchAngle > valuerange::RoofPitch.high) {
        // The option belongs to the project, not to this dialog, so the reset outlasts it. Towards
        // 90 degrees the cosine goes to 0, and dividing a typed projection by it would give no
        // usable length.
        project_.structureDialogOption = 0;
        c("ComboBox91").enabled = false;
    }
    enterMovesFocus = static_cast<int>(Setting(311, 1.0));
    // 2 fixes the shape of a hole to round and 3 to rectangular; with another value the shape can
    // be chosen.
    holeShapeOption = static_cast<int>(Setting(111, 1.0));
}

const StructureDialog::Control& StructureDialog::c(const std::string& name) const
{
    const auto it = controls.find(name);
    return it == controls.end() ? kNoControl : it->second;
}

double StructureDialog::Setting(int number, double fallback) const
{
    double value = fallback;
    // A NaN or an infinity counts as a missing setting: several callers cast the result to int,
    // which is undefined for such values.
    if (!project_.Setting(number, value) || !std::isfinite(value))
        return fallback;
    return value;
}

double StructureDialog::CosA() const
{
    return std::cos(project_.geometry.pitchAngle * Pi / 180.0);
}

bool StructureDialog::Projection() const
{
    return project_.structureDialogOption == 1;
}

// From a position along the member to the one the boxes show. At a pitch of 60 degrees, 4000 along
// the member shows as 2000 in projection; ReadPosition divides by the same cosine on the way back.
double StructureDialog::Shown(double x) const
{
    return Projection() ? x * CosA() : x;
}

std::string StructureDialog::ShowPosition(const std::string& box, double x, int decimals)
{
    // The exact comparison is meant: without projection, at pitch 0 or at position 0 nothing is
    // worked out, and the box can take the plain form that reads back as the value. A difference,
    // however small, goes through the second form, which holds both numbers.
    if (Shown(x) == x)
        return held_.Show(box, x, decimals);
    // Along the projection a typed position is taken to 0.01 mm along the
    // member (ReadPosition) and shown to the box's decimals.
    return held_.Show(box, x, Shown(x), Fixed(Shown(x), decimals));
}

std::string StructureDialog::Text(int group, int row) const
{
    return editing::Text(project_, group, row);
}

// ---- Showing -------------------------------------------------------------

void StructureDialog::FormShow()
{
    // This has to come first. The page routines build on its texts: they replace the caption and
    // some labels, hide controls it has shown, and ShowSupport puts noWidthText into its list.
    ApplyTexts();
    // Modes 1 to 7 match tabs 0 to 6, and just the tab of the mode is shown. Tab 7, the card
    // parameters, comes in addition when the trace mode is 1.
    if (mode_ >= 1 && mode_ <= 7) {
        tabShown.fill(false);
        tabShown[static_cast<std::size_t>(mode_ - 1)] = true;
        activePage = mode_ - 1;
    }
    if (project_.markers.traceMode == 1)
        tabShown[7] = true;
    switch (mode_) {
    case Member: ShowMember(); break;
    case Support: ShowSupport(); break;
    case LateralSupport: ShowLateralSupport(); break;
    case Hole: ShowHole(); break;
    case Notch: ShowNotch(); break;
    case Hinge: ShowHinge(); break;
    case UserPoint: ShowUserPoint(); break;
    default: break;
    }
    // The picture depends on the entries selected in the lists, so it is chosen after the page has
    // set them.
    ShowStructurePicture();
    // The name box of each page, in the order of the modes.
    static const char* const names[] = {"Edit1", "Edit11", "Edit21", "Edit31", "Edit41", "Edit51", "Edit61"};
    focusControl = mode_ >= 1 && mode_ <= 7 ? names[mode_ - 1] : "";
}

void StructureDialog::ApplyTexts()
{
    // 1 when positions are measured along the horizontal projection; the position labels then take
    // another row of their group.
    const int m = project_.structureDialogOption == 1 ? 1 : 0;
    caption = Text(601, 1);
    okText = Text(601, 2);
    cancelText = Text(601, 3);
    helpText = Text(601, 4);
    // OkSupport recognises the choice by comparing the box with this string, so the list entry,
    // the box and the comparison must use the same cut form.
    noWidthText = editing::CutUtf8(Text(662, 1), 79);
    c("Label91").text = Text(606, 1);
    c("ComboBox91").items = {Text(606, 2), Text(606, 3)};
    c("ComboBox91").index = m;
    c("TabSheet1").text = Text(602, 1);
    c("Label1").text = Text(602, 2);
    c("Label2").text = Text(602, m ? 6 : 3);
    c("Label3").text = Text(602, 4);
    c("Label5").text = Text(602, 5);
    c("Label4").text = Text(602, 7);
    c("TabSheet2").text = Text(603, 1);
    c("Label11").text = Text(603, 2);
    c("Label12").text = Text(603, 3);
    c("Label13").text = Text(603, m ? 6 : 4);
    c("Label14").text = Text(603, 5);
    // A vocabulary with fewer than seven rows in group 603 gets an English label instead of a
    // missing row.
    c("Label15").text = project_.vocabulary.GetRowCount(603) >= 7 ? Text(603, 7) : "Stiffener:";
    c("Label16").text = Text(603, 10);
    // Setting 471 decides whether the spring is offered at first; ShowSupport still hides it for a
    // support whose fixity takes none.
    const bool spring = static_cast<int>(Setting(471, 0.0)) != 0;
    c("Label16").visible = c("ComboBox16").visible = spring;
    // Without group 591 the lateral support page borrows the corresponding texts of the support
    // page, group 603.
    const bool lateralTexts = project_.vocabulary.GetRowCount(591) >= 1;
    c("TabSheet3").text = lateralTexts ? Text(591, 1) : Text(603, 1);
    c("Label21").text = lateralTexts ? Text(591, 2) : Text(603, 2);
    c("Label22").text = lateralTexts ? Text(591, m ? 5 : 4) : Text(603, m ? 6 : 4);
    c("Label23").text = lateralTexts ? Text(591, 3) : Text(603, 3);
    // The list has four entries with group 600 and two without it. ShowLateralSupport therefore
    // bounds its search by the length of the list as well as by the four codes.
    if (project_.vocabulary.GetRowCount(600) >= 1)
        c("ComboBox23").items = {Text(600, 1), Text(600, 2), Text(600, 3), Text(600, 4)};
    else
        c("ComboBox23").items = {Text(603, 8), Text(603, 9)};
    c("KopioiCheck").text = Text(603, 12);
    c("TabSheet4").text = Text(605, 1);
    c("Label31").text = Text(605, 2);
    c("Label32").text = Text(605, 3);
    c("Label33").text = Text(605, m ? 8 : 4);
    c("Label34").text = Text(605, 5);
    c("Label35").text = Text(605, 7);
    c("Label36").text = Text(605, 9);
    c("TabSheet5").text = Text(607, 1);
    c("Label41").text = Text(607, 2);
    c("Label42").text = Text(607, 3);
    c("Label43").text = Text(607, m ? 7 : 4);
    c("Label44").text = Text(607, 5);
    c("Label45").text = Text(607, 6);
    c("Label46").text = Text(607, 8);
    c("TabSheet6").text = Text(608, 1);
    c("Label51").text = Text(608, 2);
    c("Label52").text = Text(608, m ? 4 : 3);
    c("TabSheet7").text = Text(609, 1);
    c("Label61").text = Text(609, 2);
    c("Label62").text = Text(609, 5);
    c("Label63").text = Text(609, m ? 4 : 3);
    for (int k = 0; k < 6; ++k)
        c("Label" + std::to_string(64 + k)).text = Text(609, 6 + k);
    c("TabSheet8").text = "Card parameters";
    c("Button1").text = "Show card parameters";
}

// Switches the position label of each page when the chooser changes while the dialog is open. The
// row pairs are written in ApplyTexts too, so a row number changed here must be changed there.
void StructureDialog::SetPositionLabels(int m)
{
    c("Label2").text = Text(602, m ? 6 : 3);
    c("Label13").text = Text(603, m ? 6 : 4);
    c("Label22").text = Text(591, m ? 5 : 4);
    c("Label33").text = Text(605, m ? 8 : 4);
    c("Label43").text = Text(607, m ? 7 : 4);
    c("Label52").text = Text(608, m ? 4 : 3);
    c("Label63").text = Text(609, m ? 4 : 3);
}

// Offers the positions of the member's supports for a notch, in whole millimetres. The texts
// depend on the projection, which is why the list is rebuilt when the chooser changes.
void StructureDialog::FillNotchPositions()
{
    const RakenneVektori& g = project_.geometry;
    std::vector<std::string>& items = c("ComboBox43").items;
    items.clear();
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            items.push_back(Fixed(Shown(g.GetReal(r, GeometryReal::X)), 0));
}

void StructureDialog::ComboBox91Change()
{
    const int m = c("ComboBox91").index == 1 ? 1 : 0;
    // The option is stored before the list is filled, because Shown reads it back through
    // Projection. Texts already in the boxes stay as they are: an untouched position box still
    // stands for its held value, while an edited one is read under the new option.
    project_.structureDialogOption = m;
    SetPositionLabels(m);
    FillNotchPositions();
}

namespace {

// Eleven positions from one end to the other in tenths of L. The factor is the cosine of the pitch
// in projection: L = 6000 with factor 0.5 gives 0.00, 300.00 and so on up to 3000.00.
std::vector<std::string> Positions(double L, double factor)
{
    std::vector<std::string> items;
    for (int k = 0; k <= 10; ++k)
        items.push_back(num::fixed(0.1 * k * L * factor, 2));
    return items;
}

} // namespace

void StructureDialog::ShowMember()
{
    const RakenneVektori& g = project_.geometry;
    std::vector<std::string> lengths, pitches, widths;
    for (int k = 1; k <= 20; ++k)
        lengths.push_back(Fixed(500.0 * k, 0));
    for (int k = 0; k <= 18; ++k)
        pitches.push_back(Fixed(5.0 * k, 0));
    for (int k = 1; k <= 12; ++k)
        widths.push_back(Fixed(100.0 * k, 0));
    c("ComboBox2").items = lengths;
    c("ComboBox3").items = pitches;
    c("ComboBox5").items = widths;
    c("Edit1").text = editing::ShownName(g.memberName.c_str());
    // The member's values as its input file keeps them; a length shown
    // along the projection stands for the length held while it is not
    // edited.
    c("ComboBox2").text = ShowPosition("ComboBox2", g.spanLength, 2);
    c("ComboBox3").text = held_.Show("ComboBox3", g.pitchAngle, 2);
    // A negative ridgeX means that the member has no ridge; 0 is a ridge at its start. The check
    // box stays hidden but still carries this state to OkMember, which stores -1 when it is not
    // ticked.
    const bool ridge = g.ridgeX >= 0.0;
    c("CheckBox1").checked = ridge;
    c("CheckBox1").visible = false;
    c("ComboBox4").visible = c("Label4").visible = ridge;
    if (ridge)
        c("ComboBox4").text = held_.Show("ComboBox4", g.ridgeX, 2);
    // Without a stored spacing the box is hidden, and OkMember then leaves the stored value alone.
    const bool width = g.spacing > 0.0;
    c("ComboBox5").visible = c("Label5").visible = width;
    if (width)
        c("ComboBox5").text = held_.Show("ComboBox5", g.spacing, 2);
    caption = Text(421, 1);
}

void StructureDialog::CheckBox1Click()
{
    const bool ridge = c("CheckBox1").checked;
    c("ComboBox4").visible = c("Label4").visible = ridge;
    if (ridge)
        c("ComboBox4").text = "0.0";
}

void StructureDialog::ShowSupport()
{
    const RakenneVektori& g = project_.geometry;
    const double L = g.spanLength;
    const double P112 = Setting(112, 0.0);
    const double P592 = Setting(592, 1.0);
    Control& type = c("ComboBox12");
    type.items = {Text(421, 2), Text(421, 3), Text(421, 4), Text(421, 5)};
    // The fifth type is offered only with setting 475. It goes last, so that the first four keep
    // their index into SupportCodes.
    if (static_cast<int>(Setting(475, 0.0)) != 0)
        type.items.push_back(Text(421, 19));
    c("ComboBox13").items = Positions(L, Projection() ? CosA() : 1.0);
    Control& width = c("ComboBox14");
    width.items.clear();
    if (P112 > 0.0)
        width.items.push_back(noWidthText);
    // Rows of the model file count from 1.
    for (int r = 1; r <= project_.modelFile.GetRowCount(407); ++r)
        width.items.push_back(project_.modelFile.GetRow(407, r));
    Control& stiffener = c("ComboBox15");
    if (project_.vocabulary.GetRowCount(424) < 1)
        stiffener.items = {"NO", "YES"};
    else
        stiffener.items = {Text(424, 1), Text(424, 2)};
    Control& spring = c("ComboBox16");
    spring.items = {Text(603, 11)};
    // Springs are stored undivided and shown divided by setting 592 when that is above 1. With
    // 1000 the list runs from "0.01" to "100.00"; OkSupport multiplies an edited entry by the same
    // number.
    for (double k : {10.0, 100.0, 1000.0, 10000.0, 100000.0})
        spring.items.push_back(P592 > 1.0 ? Fixed(k / P592, 2) : Fixed(k, 0));

    // The geometry table is checked for the kind of the row too, so a row number that does not
    // name a support opens the dialog for a new one.
    const bool editing = row_ >= 0 && row_ < g.rowCount && g.GetInt(row_, GeometryInt::Type) == RakenneVektori::Support;
    if (!editing) {
        // OkSupport takes -1 as "add", so a stale row number must not survive to there.
        row_ = -1;
        c("Edit11").text = "";
        type.index = 0;
        // Proposes the first place that has no support within 10 mm, in the order start, end,
        // middle, quarter, and three quarters when those four are taken. With supports at 0 and
        // 6000 on a member of 6000, the proposal is 3000.
        double x = 0.75 * L;
        for (double candidate : {0.0, L, L / 2.0, L / 4.0})
            if (g.FindAt(RakenneVektori::Support, candidate, 10.0) < 0) {
                x = candidate;
                break;
            }
        c("ComboBox13").text = Fixed(Shown(x), 2);
        width.text = "100.0";
        stiffener.index = 0;
        spring.text = spring.items.front();
        caption = Text(421, 7);
    } else {
        const char* name = g.GetText(row_, GeometryText::Name);
        c("Edit11").text = editing::ShownName(name);
        const int code = g.GetInt(row_, GeometryInt::Fixity);
        // A fixity the list does not offer leaves nothing selected, and OkSupport then keeps the
        // stored code. This happens, for instance, when the fifth type is stored but setting 475
        // is off.
        type.index = -1;
        for (int k = 0; k < static_cast<int>(type.items.size()); ++k)
            if (SupportCodes[k] == code)
                type.index = k;
        // These fixities take no spring entry. Hiding the box also makes OkSupport keep the stored
        // spring instead of reading the text.
        if (code == FixityFreeInY || code == FixityClamped || code == FixityElasticY)
            c("Label16").visible = spring.visible = false;
        const double x = g.GetReal(row_, GeometryReal::X);
        c("ComboBox13").text = ShowPosition("ComboBox13", x, 2);
        const double w = g.GetReal(row_, GeometryReal::Width);
        // A width of 0 or less shows as the "no width" choice when setting 112 offers it;
        // otherwise the number itself is shown.
        width.text = (P112 > 0.0 && w <= 0.0) ? noWidthText : held_.Show("ComboBox14", w, 1);
        stiffener.index = g.GetReal(row_, GeometryReal::Stiffener) > 0.0 ? 1 : 0;
        const double k = g.GetReal(row_, GeometryReal::Spring);
        // The held value is the full spring and the shown one the divided, so an untouched box
        // gives the spring back without the rounding of its text. A spring of 0 or less shows as
        // the first list entry, which OkSupport stores as 0.
        if (k > 0.0)
            spring.text = P592 > 1.0 ? held_.Show("ComboBox16", k, k / P592, num::boxTextWorkedOut(k / P592, 2))
                                  : held_.Show("ComboBox16", k, 0);
        else
            spring.text = spring.items.front();
        caption = Text(421, 6);
    }
    // The stiffener is offered for section family 0 alone; OkSupport stores 0 for the other
    // families whatever the hidden box holds.
    if (project_.sectionFamily != 0)
        c("Label15").visible = stiffener.visible = false;
}

void StructureDialog::ComboBox12Change()
{
    ShowStructurePicture();
    const int entry = c("ComboBox12").index;
    c("Label16").visible = c("ComboBox16").visible = entry != 2 && entry != 3 && entry != 4;
}

void StructureDialog::ShowLateralSupport()
{
    const SivuTukiVektori& s = project_.lateralSupports;
    c("ComboBox22").items = Positions(project_.geometry.spanLength, Projection() ? CosA() : 1.0);
    c("ComboBox24").items = {"150", "300", "450", "600", "900", "1200", "1500"};
    c("ComboBox24").text = "1200";
    // Lateral supports (type 1) and hinges (type 2) share one table, so the type must be checked
    // along with the row number.
    const bool editing = row_ >= 0 && row_ < s.rowCount && s.GetInt(row_, LateralInt::Type) == 1;
    if (!editing) {
        row_ = -1;
        c("Edit21").text = "";
        c("ComboBox23").index = 0;
        c("ComboBox22").text = Fixed(Shown(0.0), 2);
        caption = Text(591, 7);
        c("KopioiCheck").checked = false;
        c("ComboBox24").enabled = false;
    } else {
        const char* name = s.GetText(row_, LateralText::Name);
        c("Edit21").text = editing::ShownName(name);
        const double x = s.GetReal(row_, LateralReal::X);
        c("ComboBox22").text = ShowPosition("ComboBox22", x, 1);
        caption = Text(591, 6);
        const int code = s.GetInt(row_, LateralInt::Restraint);
        // A code that is not in the list shows as the first entry.
        c("ComboBox23").index = 0;
        for (int k = 0; k < static_cast<int>(c("ComboBox23").items.size()) && k < 4; ++k)
            if (LateralCodes[k] == code)
                c("ComboBox23").index = k;
        // Copying along the member is for new supports; OkLateralSupport too copies only when no
        // row is edited.
        c("KopioiCheck").visible = c("ComboBox24").visible = false;
    }
}

void StructureDialog::KopioiCheckClick()
{
    c("ComboBox24").enabled = c("KopioiCheck").checked;
}

void StructureDialog::ComboBox23Change()
{
    ShowStructurePicture();
}

void StructureDialog::ShowHole()
{
    const ReikaVektori& h = project_.holes;
    const double L = project_.geometry.spanLength;
    c("ComboBox32").items = {Text(421, 10), Text(421, 11)};
    c("ComboBox33").items.clear();
    // Tenths of the length, as in Positions but in whole millimetres.
    for (int k = 0; k <= 10; ++k)
        c("ComboBox33").items.push_back(Fixed(Shown(0.1 * k * L), 0));
    const std::vector<std::string> sizes = {"38", "50", "75", "100", "125", "150", "175"};
    c("ComboBox34").items = c("ComboBox35").items = sizes;
    c("ComboBox36").items = {"0.0"};
    const bool editing = row_ >= 0 && row_ < h.rowCount;
    if (!editing) {
        row_ = -1;
        c("Edit31").text = "";
        c("ComboBox32").index = holeShapeOption == 3 ? 1 : 0;
        // The proposed hole is one OK takes: at most 0.3 h across, so that
        // at least 0.35 h of timber is left above and below it, and on the
        // member even when the member is shorter than the set position.
        double size = 75.0;
        const double height = project_.CurrentHeight();
        // The sizes ascend, so the last one that fits is the largest. For a height of 200 the
        // limit is 60, 75 is too large and 50 is proposed. When even 38 is over the limit, 38
        // stays; a height of 0 or less gives no limit and leaves 75.
        if (height > 0.0 && size > 0.3 * height) {
            size = 38.0;
            for (const std::string& s : sizes)
                if (std::stod(s) <= 0.3 * height)
                    size = std::stod(s);
        }
        const double P421 = Setting(421, 1000.0);
        // Setting 421 is a position when it is 0 or more and a division of the length when it is
        // negative: -4 on a member of 6000 proposes 1500. Zero takes the first branch, so there is
        // no division by 0.
        double x = P421 >= 0.0 ? P421 : L / std::fabs(P421);
        // The hole must lie within the member by half its size at both ends, the range OkHole
        // demands. On a member of 900 a hole of 75 at 1000 is past the limit of 862.5 and moves to
        // 300. A member no longer than the hole keeps the set position.
        if (L > size && (x < size / 2.0 || x > L - size / 2.0))
            x = L / 3.0;
        c("ComboBox33").text = Fixed(Shown(x), 2);
        c("ComboBox34").text = c("ComboBox35").text = Fixed(size, 1);
        c("ComboBox36").text = "0.0";
        caption = Text(421, 13);
    } else {
        const char* name = h.GetText(row_, HoleText::Name);
        c("Edit31").text = editing::ShownName(name);
        // A stored shape other than 1 is shown as round.
        const int stored = h.GetInt(row_, HoleInt::Shape) == 1 ? 1 : 0;
        c("ComboBox32").index = holeShapeOption == 2 ? 0 : holeShapeOption == 3 ? 1 : stored;
        const double x = h.GetReal(row_, HoleReal::X);
        c("ComboBox33").text = ShowPosition("ComboBox33", x, 2);
        c("ComboBox34").text = held_.Show("ComboBox34", h.GetReal(row_, HoleReal::Width), 1);
        c("ComboBox35").text = held_.Show("ComboBox35", h.GetReal(row_, HoleReal::Height), 1);
        // The box shows the height of the centre, worked out from the stored edge distance. OkHole
        // writes the stored reference and distance back when this box is untouched.
        c("ComboBox36").text = held_.Show("ComboBox36", h.CentreHeight(row_, project_.CurrentHeight()), 1);
        caption = Text(421, 12);
    }
    // One box serves as the diameter of a round hole and the width of a rectangular one; its label
    // changes, and the height box is shown for the rectangle alone.
    const bool rectangular = c("ComboBox32").index != 0;
    c("Label34").text = Text(605, rectangular ? 6 : 5);
    c("Label35").visible = c("ComboBox35").visible = rectangular;
    if (holeShapeOption == 2 || holeShapeOption == 3)
        c("ComboBox32").enabled = false;
}

void StructureDialog::ComboBox32Change()
{
    const bool rectangular = c("ComboBox32").index != 0;
    c("Label35").visible = c("ComboBox35").visible = rectangular;
    // The height box was hidden for the round hole, so the rectangle starts as a square with the
    // former diameter as its side.
    if (rectangular)
        c("ComboBox35").text = c("ComboBox34").text;
    c("Label34").text = Text(605, rectangular ? 6 : 5);
    ShowStructurePicture();
}

void StructureDialog::ShowNotch()
{
    const LoviVektori& n = project_.notches;
    const int rows425 = project_.vocabulary.GetRowCount(425);
    // A notch type, the row of its text in vocabulary group 425, and the number of rows that group
    // must have for the type to be offered.
    struct Offer {
        int type, textRow, needRows;
    };
    static const Offer offers[] = {{1, 1, 0},  {2, 2, 0},  {3, 3, 0},  {4, 4, 0},  {5, 9, 9},   {6, 10, 9},
                                   {11, 5, 5}, {12, 6, 5}, {13, 7, 5}, {14, 8, 5}, {15, 11, 11}, {16, 12, 11}};
    Control& types = c("ComboBox42");
    types.items.clear();
    notchTypeCount = 0;
    notchTypeOfItem.fill(0);
    // Types left out shift the entries after them, so notchTypeOfItem keeps the type of each
    // entry. If type 2 is not offered, entry 1 stands for type 3. Later code must go through this
    // table, not through the entry number.
    for (const Offer& o : offers) {
        if (rows425 < o.needRows || notchTypeEnabled[static_cast<std::size_t>(o.type)] != 1)
            continue;
        types.items.push_back(Text(425, o.textRow));
        notchTypeOfItem[static_cast<std::size_t>(notchTypeCount++)] = o.type;
    }
    FillNotchPositions();
    const std::vector<std::string> sizes = {"38", "50", "75", "100", "125", "150", "175"};
    c("ComboBox44").items = c("ComboBox45").items = sizes;
    c("ComboBox46").items = {"10", "15", "20", "25", "30", "35", "40", "45", "50", "55"};
    const bool editing = row_ >= 0 && row_ < n.rowCount;
    // With no type on offer the index is -1, and OkNotch refuses the entry.
    types.index = notchTypeCount > 0 ? 0 : -1;
    if (!editing) {
        row_ = -1;
        c("Edit41").text = "";
        c("ComboBox43").text = Fixed(Shown(22.5), 2);
        c("ComboBox44").text = "120.0";
        c("ComboBox45").text = "45.0";
        c("ComboBox46").text = "25.0";
        caption = Text(421, 15);
    } else {
        const char* name = n.GetText(row_, NotchText::Name);
        c("Edit41").text = editing::ShownName(name);
        const int stored = n.GetInt(row_, NotchInt::Type);
        if (stored >= 1 && stored <= 19)
            for (int k = notchTypeCount - 1; k >= 0; --k)
                if (notchTypeOfItem[static_cast<std::size_t>(k)] == stored)
                    types.index = k;
        const double x = n.GetReal(row_, NotchReal::X);
        c("ComboBox43").text = ShowPosition("ComboBox43", x, 2);
        c("ComboBox44").text = held_.Show("ComboBox44", n.GetReal(row_, NotchReal::D1), 1);
        c("ComboBox45").text = held_.Show("ComboBox45", n.GetReal(row_, NotchReal::D2), 1);
        c("ComboBox46").text = held_.Show("ComboBox46", n.GetReal(row_, NotchReal::Angle), 1);
        caption = Text(421, 14);
    }
    // This comes last because it needs the selected type: it sets the labels, shows the boxes the
    // shape reads, and may replace the text of the angle box.
    ComboBox42Change();
}

void StructureDialog::ComboBox42Change()
{
    // The normal labels are put back first, since a sloped shape replaces two of them further down
    // and the selection may have moved away from one.
    c("Label44").text = Text(607, 5);
    c("Label45").text = Text(607, 6);
    c("Label46").text = Text(607, 8);
    const int entry = c("ComboBox42").index;
    // 0 stands for "no type selected" and leaves the visibility of the boxes as it was, apart from
    // the panel, which is hidden.
    const int t = entry >= 0 && entry < notchTypeCount ? notchTypeOfItem[static_cast<std::size_t>(entry)] : 0;
    auto show = [this](const char* n, bool shown) {
        c(std::string("Label") + n).visible = shown;
        c(std::string("ComboBox") + n).visible = shown;
    };
    // Folds the types of the other side onto 1 to 6: 13 becomes 3, 16 becomes 6.
    const int base = t > 10 ? t - 10 : t;
    // The fields the notch's shape reads, as a keyed notch line reads them.
    const NotchFields fields = project_.NotchFieldsOf(t);
    c("Panel5").visible = base >= 1 && base <= 4;
    if (base >= 1 && base <= 6) {
        show("43", fields.x);
        show("44", fields.d1);
        show("45", fields.d2);
        // An angle box that was hidden starts at 45 degrees when a shape needs it. The test must
        // come before show, which makes the box visible.
        if (fields.angle && !c("ComboBox46").visible)
            c("ComboBox46").text = "45.0";
        show("46", fields.angle);
        if (IsSloped(t)) {
            c("Label44").text = Text(607, 9);
            c("Label45").text = Text(607, 10);
        }
    }
    ShowStructurePicture();
}

void StructureDialog::ShowHinge()
{
    const SivuTukiVektori& s = project_.lateralSupports;
    const double L = project_.geometry.spanLength;
    c("ComboBox52").items = Positions(L, Projection() ? CosA() : 1.0);
    // Type 2 marks a hinge in the table shared with the lateral supports.
    const bool editing = row_ >= 0 && row_ < s.rowCount && s.GetInt(row_, LateralInt::Type) == 2;
    if (!editing) {
        row_ = -1;
        c("Edit51").text = "";
        // Proposes the middle, then the quarter point when a hinge is within 10 mm of the middle,
        // then three quarters when the quarter is taken as well. The last place is not tested
        // here; OkHinge checks the position on entry.
        double x = L / 2.0;
        if (s.FindAt(2, L / 2.0, 10.0) >= 0)
            x = s.FindAt(2, L / 4.0, 10.0) >= 0 ? 0.75 * L : L / 4.0;
        c("ComboBox52").text = Fixed(Shown(x), 2);
        caption = Text(421, 9);
    } else {
        const char* name = s.GetText(row_, LateralText::Name);
        c("Edit51").text = editing::ShownName(name);
        const double x = s.GetReal(row_, LateralReal::X);
        c("ComboBox52").text = ShowPosition("ComboBox52", x, 1);
        caption = Text(421, 8);
    }
}

void StructureDialog::ShowUserPoint()
{
    const ReikaVektori& u = project_.userPoints;
    const double L = project_.geometry.spanLength;
    c("ComboBox62").items = {Text(427, 3), Text(427, 4)};
    Control& classes = c("ComboBox69");
    classes.items.clear();
    const CSVTiedosto& table = project_.materials.Table();
    // The entry number in this list is what is stored as the duration class, so the rows, which
    // count from 1, are taken in table order without gaps.
    for (int r = 1; r <= table.GetRowCount(1); ++r)
        classes.items.push_back(table.GetRow(1, r));
    c("ComboBox63").items.clear();
    for (int k = 0; k <= 10; ++k)
        c("ComboBox63").items.push_back(Fixed(Shown(0.1 * k * L), 0));
    const bool editing = row_ >= 0 && row_ < u.rowCount;
    if (!editing) {
        row_ = -1;
        c("Edit61").text = "";
        c("ComboBox62").index = 0;
        c("ComboBox63").text = Fixed(Shown(L / 2.0), 2);
        for (int k = 64; k <= 68; ++k)
            c("ComboBox" + std::to_string(k)).text = "0.0";
        classes.index = classes.items.empty() ? -1 : 0;
        caption = Text(427, 1);
    } else {
        const char* name = u.GetText(row_, HoleText::Name);
        c("Edit61").text = editing::ShownName(name);
        // A stored kind outside 0 and 1 is brought to the nearer of the two, so that an entry is
        // selected.
        c("ComboBox62").index = std::clamp(u.GetInt(row_, UserPointInt::Kind), 0, 1);
        const double x = u.GetReal(row_, UserPointReal::X);
        c("ComboBox63").text = ShowPosition("ComboBox63", x, 2);
        // Boxes 64 to 68 show the real columns 1 to 5, the ones after the position. OkUserPoint
        // writes them in the same order.
        for (int k = 0; k < 5; ++k) {
            const std::string box = "ComboBox" + std::to_string(64 + k);
            c(box).text = held_.Show(box, u.GetReal(row_, 1 + k), 1);
        }
        const int stored = u.GetInt(row_, UserPointInt::DurationClass);
        // A class beyond the list leaves nothing selected instead of an index past its end.
        classes.index = stored >= 0 && stored < static_cast<int>(classes.items.size()) ? stored : -1;
        caption = Text(427, 2);
    }
    ComboBox62Change();
    // Setting 612 at 0 hides the choice of kind, but the selected kind still decides whether the
    // forces are shown and is stored on OK.
    if (static_cast<int>(Setting(612, 1.0)) == 0)
        c("Label62").visible = c("ComboBox62").visible = false;
}

void StructureDialog::ComboBox62Change()
{
    // Entry 0 hides the five forces and the duration class. Hiding does not empty the boxes:
    // OkUserPoint reads the forces whether they are shown or not, so their texts must stay
    // readable numbers.
    const bool forces = c("ComboBox62").index != 0;
    for (int k = 64; k <= 69; ++k) {
        c("Label" + std::to_string(k)).visible = forces;
        c("ComboBox" + std::to_string(k)).visible = forces;
    }
    ShowStructurePicture();
}

void StructureDialog::ShowStructurePicture()
{
    int b = 0, s = 0;
    switch (mode_) {
    case Member: b = 0; break;
    case Support: {
        const int e = c("ComboBox12").index;
        // Entries 0 to 3 give pictures 1 to 4; the fifth type and an empty selection give 9.
        b = e >= 0 && e <= 3 ? e + 1 : 9;
        break;
    }
    // The restraint picks a variant of picture 5 through the suffix, which counts from 1; a suffix
    // of 0 adds nothing to the file name.
    case LateralSupport: b = 5; s = c("ComboBox23").index + 1; break;
    case Hole: {
        const int e = c("ComboBox32").index;
        b = e == 0 || e == 1 ? e + 6 : 0;
        break;
    }
    case Notch: {
        const int e = c("ComboBox42").index;
        const int t = e >= 0 && e < notchTypeCount ? notchTypeOfItem[static_cast<std::size_t>(e)] : 0;
        // Gives each offered type its own number: 1 to 4 become 11 to 14, 5 and 6 become 20 and
        // 21, 11 to 14 become 15 to 18, and 15 and 16 become 22 and 23. No type selected shows the
        // same picture as type 1.
        if (t >= 1 && t <= 4)
            b = t + 10;
        else if (t == 5 || t == 6)
            b = t + 15;
        else if (t >= 7 && t <= 14)
            b = t + 4;
        else if (t == 15 || t == 16)
            b = t + 7;
        else
            b = 11;
        break;
    }
    case Hinge: b = 8; break;
    case UserPoint: b = 19; break;
    default: break;
    }
    pictureNumber = b;
    pictureSuffix = s;
    // File numbers run one ahead below 10: picture 0 is structural_1 and 9 is structural_10, while
    // 11 stays 11. Picture 10 is not used above, so no two pictures share a file.
    std::string stem = "modules/structural_" + std::to_string(b < 10 ? b + 1 : b);
    if (s > 0)
        stem += "_" + std::to_string(s);
    const double pitch = project_.geometry.pitchAngle;
    // A level member and an upright one may have pictures of their own, with the letter a or b;
    // the plain name is tried when that file is not found.
    const std::string letter = pitch <= 0.0 ? "a" : pitch >= 90.0 ? "b" : "";
    std::string path = stem + letter + ".bmp";
    pictureFile.clear();
    if (project_.DataFilePath(path, 1, 1) == 1) {
        pictureFile = path;
    } else {
        path = stem + ".bmp";
        if (project_.DataFilePath(path, 1, 1) == 1)
            pictureFile = path;
    }
    // Asks for the built-in picture when no file was found, except for a user point.
    pictureBuiltIn = pictureFile.empty() && mode_ != UserPoint;
}

// Reads the hole or notch as it is typed at the moment, for drawing. It shows no message: false
// means that the mode has no cut, no notch type is selected or a needed number cannot be read, and
// cut may then be partly filled.
bool StructureDialog::PreviewCut(CutPreview& cut) const
{
    auto number = [this](const char* box, double& value) {
        std::string text = c(box).text;
        return ParseNumberInRange(text, value, -1e7, 1e7) == 0;
    };
    // A position as typed: along the member, or its projection when the
    // chooser says so.
    auto position = [this, &number](const char* box, double& x) {
        if (!number(box, x))
            return false;
        // This goes by the text alone, not by held_, so in projection an untouched box gives a
        // position as exact as its decimals, where ReadPosition gives the stored one.
        if (Projection())
            x /= CosA();
        return true;
    };
    cut = CutPreview{};
    if (mode_ == Hole) {
        cut.shape = c("ComboBox32").index == 1 ? 1 : 0;
        cut.name = c("Edit31").text;
        if (!position("ComboBox33", cut.x) || !number("ComboBox34", cut.width) ||
            !number("ComboBox36", cut.eccentricity))
            return false;
        // The height is read for a rectangular hole alone; for a round one it keeps the default of
        // the cleared preview.
        if (cut.shape == 1 && !number("ComboBox35", cut.height))
            return false;
        return true;
    }
    if (mode_ == Notch) {
        const int entry = c("ComboBox42").index;
        if (entry < 0 || entry >= notchTypeCount)
            return false;
        cut.notch = true;
        cut.shape = notchTypeOfItem[static_cast<std::size_t>(entry)];
        cut.name = c("Edit41").text;
        // A hidden box belongs to a field the shape does not read, so its leftover text is passed
        // over and the default stays.
        if (c("ComboBox43").visible && !position("ComboBox43", cut.x))
            return false;
        if (c("ComboBox44").visible && !number("ComboBox44", cut.d1))
            return false;
        if (c("ComboBox45").visible && !number("ComboBox45", cut.d2))
            return false;
        if (c("ComboBox46").visible && !number("ComboBox46", cut.angle))
            return false;
        // These shapes sit at an end of the member: 5 and 15 at its start, 6 and 16 at its end,
        // whatever the position box says.
        if (cut.shape == 5 || cut.shape == 15)
            cut.x = 0.0;
        else if (cut.shape == 6 || cut.shape == 16)
            cut.x = project_.geometry.spanLength;
        return true;
    }
    return false;
}

void StructureDialog::HELPbuttonClick()
{
    const int n = mode_ == Support ? 41 : mode_ == Hole ? 39 : mode_ == Notch ? 40 : 17;
    project_.OpenDocument(nullptr, n);
}

void StructureDialog::Button1Click()
{
    cardParameterLines.clear();
    const QEL_Kaava& evaluator = project_.holesSheet.First();
    for (int i = 0; i < evaluator.GetVariableCount(); ++i) {
        const std::string* name = evaluator.GetVariableName(i);
        const std::string* value = evaluator.GetVariableText(i);
        // A null name or text gives an empty part of the line.
        cardParameterLines.push_back((name ? *name : std::string()) + " =" + (value ? *value : std::string()));
    }
}

// ---- OK: fields ------------------------------------------------------------

bool StructureDialog::ReadField(const std::string& box, const std::string& label, double low, double high,
                                double& value)
{
    // Gives the number the box shows, even when it was worked out from the stored one. Callers
    // that need the stored value ask held_.Unedited as well.
    return held_.ReadField(dialogs_, project_, box, c(label).text, c(box).text, low, high, value);
}

// Reads a position and returns it along the member, whichever way it was typed. After a refusal x
// may already hold a converted number, so callers must not use it when this returns false.
bool StructureDialog::ReadPosition(const std::string& box, const std::string& label, double low, double high,
                                   bool endSnap, bool projectedBounds, double& x)
{
    // A position left as it was is the one held, however the box showed it.
    if (const auto kept = held_.Unedited(box, c(box).text)) {
        if (kept->value >= low && kept->value <= high) {
            x = kept->value;
            return true;
        }
        // The check is on the member's own length, but the refusal names the limits as the box
        // shows them, hence the factor.
        const double f = Projection() ? CosA() : 1.0;
        editing::Refuse(dialogs_, project_, editing::NumberRefusal(c(label).text, c(box).text, low * f, high * f));
        return false;
    }
    if (!Projection())
        return ReadField(box, label, low, high, x);
    const double L = project_.geometry.spanLength;
    const double cosA = CosA();
    // X is the position in projection, x the one along the member. Where projectedBounds is false,
    // this first read is loose: with L = 6000 at 60 degrees a typed 4000 passes, becomes 8000 and
    // is refused by the second check. Where it is true, the 0.05 lets a rounded end position
    // through.
    double X = 0.0;
    if (!ReadField(box, label, low, projectedBounds ? L * cosA + 0.05 : high, X))
        return false;
    // The chooser is off above 85 degrees, so cosA is well away from 0 here.
    x = X / cosA;
    // Rounding the shown end must not leave an item just short of it. With L = 6000 at 30 degrees
    // the end shows as 5196.15, which converts back to about 5999.997 and is set to 6000.
    if (endSnap && std::fabs(x - L) < 0.5)
        x = L;
    // Writing the result out and reading it again rounds it to 0.01 mm and checks it against the
    // limits along the member in one step.
    std::string again = Fixed(x, 2);
    if (ParseNumberInRange(again, x, low, high) != 0) {
        editing::Refuse(dialogs_, project_, editing::NumberRefusal(c(label).text, c(box).text, low * cosA, high * cosA));
        return false;
    }
    return true;
}

// For entries that read well but do not fit where they are placed; the icon sets them apart from a
// refused number.
void StructureDialog::Placement(const std::string& text)
{
    editing::Refuse(dialogs_, project_, text, platform::Icon::Information);
}

std::string StructureDialog::Name(const std::string& box) const
{
    // The name is a field of the input file's ';'-separated lines.
    return editing::RowName(c(box).text, MaxNameLength);
}

// False means that the entry was refused; the routines return it before they change a table. A
// mode outside the seven has nothing to store and gives true.
bool StructureDialog::OKbuttonClick()
{
    switch (mode_) {
    case Member: return OkMember();
    case Support: return OkSupport();
    case LateralSupport: return OkLateralSupport();
    case Hole: return OkHole();
    case Notch: return OkNotch();
    case Hinge: return OkHinge();
    case UserPoint: return OkUserPoint();
    default: return true;
    }
}

namespace {

// Whether cutting the loads at L (the member being L0 long) deletes or
// shortens any of them.
bool LoadsReachBeyond(const KuormaVektori& loads, double L, double L0)
{
    for (int r = 0; r < loads.rowCount; ++r) {
        const int kind = loads.GetInt(r, LoadKindCol);
        const double x1 = loads.GetReal(r, LoadX1);
        double x2 = loads.GetReal(r, LoadX2);
        // A point load exactly at the new end stays, so the comparison is strict.
        if (kind == LoadPoint) {
            if (x1 > L)
                return true;
            continue;
        }
        // A negative end stands for "to the end of the member". It must be replaced before the
        // comparison, or a full-length load would look as if it ended before L. With L0 = 6000 and
        // L = 5000 such a load ends at 6000 and is cut.
        if (x2 < 0.0)
            x2 = L0;
        // A distributed load that starts at the new end has no length left, so here equality
        // counts as well.
        if (x1 >= L || x2 > L)
            return true;
    }
    return false;
}

// Works on any table with rowCount and GetReal. The row in skip is passed over; -1 matches no row,
// so then they are all checked.
template <class Table>
bool AnyBeyond(const Table& t, int column, double L, int skip = -1)
{
    for (int r = 0; r < t.rowCount; ++r)
        if (r != skip && t.GetReal(r, column) > L)
            return true;
    return false;
}

} // namespace

bool StructureDialog::OkMember()
{
    RakenneVektori& g = project_.geometry;
    // The width starts as the stored spacing and the ridge as "none", so a box that is not read
    // leaves a value fit to be written.
    double L = 0.0, pitch = 0.0, ridge = -1.0, width = g.spacing;
    constexpr ValueRange Length = valuerange::MemberLength;
    const auto keptLength = held_.Unedited("ComboBox2", c("ComboBox2").text);
    if (!ReadField("ComboBox2", "Label2", Length.low, Length.high, L))
        return false;
    // Under projection the length is divided by the cosine of this pitch, so the pitch has a range
    // of its own there.
    const ValueRange Pitch = Projection() ? valuerange::ProjectedPitch : valuerange::Pitch;
    if (!ReadField("ComboBox3", "Label3", Pitch.low, Pitch.high, pitch))
        return false;
    // A length left as it was keeps the member's length while the pitch
    // stays; under a new pitch it keeps the horizontal length it showed.
    if (keptLength && (pitch == g.pitchAngle || !Projection())) {
        L = keptLength->value;
    } else if (Projection()) {
        // Here the number read is a horizontal length. A member of 6000 at 60 degrees shows
        // 3000.00; with the pitch changed to 0 and the length untouched it becomes 3000 long. The
        // range is checked again along the member, and the refusal gives its limits in projection.
        std::string again = Fixed(L / std::cos(pitch * Pi / 180.0), 2);
        if (ParseNumberInRange(again, L, Length.low, Length.high) != 0) {
            editing::Refuse(dialogs_, project_, editing::NumberRefusal(c("Label2").text, c("ComboBox2").text, Length.low * std::cos(pitch * Pi / 180.0),
                                                                    Length.high * std::cos(pitch * Pi / 180.0)));
            return false;
        }
    }
    // The ridge is limited by the new length, so it is read after L has been settled.
    if (c("CheckBox1").checked && !ReadField("ComboBox4", "Label4", 0.0, L, ridge))
        return false;
    // A hidden load width is not the engineer's entry: the stored one stays.
    if (c("ComboBox5").visible &&
        !ReadField("ComboBox5", "Label5", valuerange::Spacing.low, valuerange::Spacing.high, width))
        return false;

    const double L0 = g.spanLength;
    // The support at the old end is the one that may follow the end. It is not asked about when a
    // support already stands within 10 mm of the new end, which also covers an unchanged length.
    const int endRow = g.FindAt(RakenneVektori::Support, L0, 1.0);
    const bool moveQuestion = endRow >= 0 && g.FindAt(RakenneVektori::Support, L, 10.0) < 0;
    // Shortening loses what lies beyond the new end: asked once, before
    // anything is written (an end support that may move has its own question).
    if (L < L0) {
        const bool loses = AnyBeyond(g, GeometryReal::X, L, moveQuestion ? endRow : -1) ||
                           AnyBeyond(project_.lateralSupports, LateralReal::X, L) ||
                           AnyBeyond(project_.holes, HoleReal::X, L) || AnyBeyond(project_.notches, NotchReal::X, L) ||
                           AnyBeyond(project_.userPoints, UserPointReal::X, L) ||
                           LoadsReachBeyond(project_.projectLoads, L, L0);
        if (loses && !dialogs_.Ask(Text(400, 2), Text(422, 11), false))
            return false;
    }

    // Found out before anything is written, while the loads still match the old length.
    const bool fullLength = project_.projectLoads.HasFullLengthLoads(L0);
    g.memberName = Name("Edit1");
    g.spanLength = L;
    g.pitchAngle = pitch;
    g.ridgeX = c("CheckBox1").checked ? ridge : -1.0;
    g.spacing = width;
    // The rows may be moved or deleted below, so the selected rows are dropped.
    g.currentRow = -1;
    project_.lateralSupports.currentRow = -1;
    // Above a spacing of 600 the system factors are brought down to 1.0. A smaller spacing does
    // not raise them again.
    if (width > 600.0) {
        if (project_.materials.systemFactorNormal > 1.0)
            project_.materials.systemFactorNormal = 1.0;
        if (project_.materials.systemFactorFire > 1.0)
            project_.materials.systemFactorFire = 1.0;
    }
    // When the support is not to move, a clamped one is deleted, since on a longer member it would
    // stand inside the span, which OkSupport refuses. One of another fixity stays where it is.
    if (moveQuestion) {
        if (dialogs_.Ask(Text(400, 2), Text(422, 6), true)) {
            g.SetReal(endRow, GeometryReal::X, L);
        } else if (g.GetInt(endRow, GeometryInt::Fixity) == FixityClamped) {
            g.DeleteRow(endRow);
        }
    }
    // Applies to a longer member only; a shorter one has its loads cut below.
    if (fullLength && L0 < L && dialogs_.Ask(Text(400, 2), Text(422, 7), true))
        project_.projectLoads.ExtendFullLengthLoads(L0, L);
    // This must follow the move of the end support: on a shortened member it would otherwise still
    // lie beyond L and be deleted. The old length goes to CutAtEnd because spanLength already
    // holds the new one.
    g.DeleteBeyond(L);
    project_.holes.DeleteBeyond(L);
    project_.userPoints.DeleteBeyond(L);
    project_.notches.DeleteBeyond(L);
    project_.lateralSupports.DeleteBeyond(L);
    project_.projectLoads.CutAtEnd(L, 0, L0);
    double limit = 0.0;
    // Without setting 101 the flag keeps its value.
    if (project_.Setting(101, limit))
        project_.pitchLimitFlag = pitch <= limit ? 1 : 0;
    return true;
}

bool StructureDialog::OkSupport()
{
    RakenneVektori& g = project_.geometry;
    const double L = g.spanLength;
    const double P102 = Setting(setting::LeastSupportWidth, setting::LeastSupportWidth.fallback);
    const double P103 = Setting(setting::GreatestSupportWidth, setting::GreatestSupportWidth.fallback);
    const double P107 = Setting(setting::LeastSupportClearance, setting::LeastSupportClearance.fallback);
    const double P592 = Setting(592, 1.0);
    // A spring whose box the dialog hides is not the engineer's entry: a
    // support edited keeps its own.
    const bool held = row_ >= 0 && row_ < g.rowCount;
    double x = 0.0, w = 0.0, spring = held ? g.GetReal(row_, GeometryReal::Spring) : -1.0;
    if (!ReadPosition("ComboBox13", "Label13", 0.0, L, true, true, x))
        return false;
    // An empty noWidthText must not count as a match, or an empty box would be stored as a support
    // without width instead of being refused.
    if (textcase::equalsIgnoreCase(c("ComboBox14").text, noWidthText) && !noWidthText.empty()) {
        w = 0.0;
    } else {
        if (!ReadField("ComboBox14", "Label14", P102, P103, w))
            return false;
    }
    const double stiffener = project_.sectionFamily == 0 && c("ComboBox15").index == 1 ? 1.0 : 0.0;
    if (c("ComboBox16").visible) {
        const std::vector<std::string>& items = c("ComboBox16").items;
        // The first list entry is a text, not a number, and means no spring, so it is caught
        // before the field is read.
        if (!items.empty() && c("ComboBox16").text == items.front()) {
            spring = 0.0;
        } else {
            const auto kept = held_.Unedited("ComboBox16", c("ComboBox16").text);
            if (!ReadField("ComboBox16", "Label16", valuerange::SupportSpring.low, valuerange::SupportSpring.high,
                           spring))
                return false;
            // ReadField has checked and returned the number as shown. An untouched box takes the
            // stored spring directly; an edited one is multiplied, so that with setting 592 at
            // 1000 a typed 2.5 is stored as 2500.
            if (kept)
                spring = kept->value;
            else if (P592 > 1.0)
                spring *= P592;
        }
    }
    const bool editing = row_ >= 0 && row_ < g.rowCount;
    const int entry = c("ComboBox12").index;
    // A stored support of a kind the list does not offer keeps its kind.
    const int code = entry >= 0 && entry < 5 ? SupportCodes[entry]
                     : editing               ? g.GetInt(row_, GeometryInt::Fixity)
                                             : FixityPinned;

    const RakenneVektori::SupportPlace place = g.SupportPlaceAt(x, w, code, P107, row_);
    // Both messages are given when both apply, and only then is the entry refused.
    if (place.taken)
        Placement(Text(422, 1));
    if (place.tooClose)
        Placement(Text(422, 8));
    if (place.taken || place.tooClose)
        return false;
    if (place.clampedInside) {
        Placement(Text(422, 3));
        return false;
    }

    // The connector has no box here. It is carried over for a support without width and set to 0
    // for one with a width; it must be read before the row is deleted.
    double connector = 0.0;
    if (editing) {
        if (w <= 0.0)
            connector = g.GetReal(row_, GeometryReal::Connector);
        g.DeleteRow(row_);
    }
    const std::string name = Name("Edit11");
    const char* texts[] = {name.c_str()};
    const int ints[] = {RakenneVektori::Support, code};
    const double reals[] = {x, w, stiffener, connector, spring};
    // An edited support is deleted and added again, so its row number may change. The selection
    // takes the number AddRow returns.
    g.currentRow = g.AddRow(texts, reals, ints);
    project_.lateralSupports.currentRow = -1;
    return true;
}

bool StructureDialog::OkLateralSupport()
{
    SivuTukiVektori& s = project_.lateralSupports;
    const double L = project_.geometry.spanLength;
    const double P478 = Setting(478, 50.0);
    double x = 0.0, spacing = 0.0;
    if (!ReadPosition("ComboBox22", "Label22", 0.0, L, true, true, x))
        return false;
    const int entry = c("ComboBox23").index;
    const int code = LateralCodes[entry >= 0 && entry < 4 ? entry : 0];
    const bool copy = row_ < 0 && c("KopioiCheck").checked;
    if (copy && !ReadField("ComboBox24", "KopioiCheck", 25.0, 10000.0, spacing))
        return false;
    // Whether another lateral support with the given restraint lies too close; the edited row
    // itself does not count. The limit is included: at 50, a support at 1000 rules out 1050 but
    // not 1050.1.
    auto near = [&](int wanted) {
        for (int r = 0; r < s.rowCount; ++r)
            if (r != row_ && s.GetInt(r, LateralInt::Type) == 1 && s.GetInt(r, LateralInt::Restraint) == wanted &&
                std::fabs(s.GetReal(r, LateralReal::X) - x) <= P478 + Slack)
                return true;
        return false;
    };
    // An existing support of both edges also blocks one for the upper or the lower edge. The
    // reverse is not tested: a new one for both edges is compared with its own kind.
    if (near(code) || ((code == LateralUpperEdge || code == LateralLowerEdge) && near(LateralBothEdges))) {
        Placement(Text(422, 1));
        return false;
    }
    if (row_ >= 0 && row_ < s.rowCount)
        s.DeleteRow(row_);
    const std::string name = Name("Edit21");
    const char* texts[] = {name.c_str()};
    const int ints[] = {1, code};
    double reals[] = {x, 0.0, 0.0, 0.0, -1.0};
    int last = s.AddRow(texts, reals, ints);
    if (copy) {
        // Number of further supports up to the end of the member: from 0 on 6000 at a spacing of
        // 1200 there are 5, the last at the end itself. Slack keeps a quotient just under 5 from
        // being rounded down to 4.
        const int n = static_cast<int>(std::floor((L - x) / spacing + Slack));
        for (int k = 1; k <= n; ++k) {
            // The same rounding could put the last copy a trace beyond the end, hence the limit to
            // L.
            reals[0] = std::min(x + k * spacing, L);
            // A place with a support of the same restraint within 25 mm is left as it is, and the
            // copying goes on to the next.
            if (s.FindAt(1, reals[0], 25.0, code) >= 0)
                continue;
            last = s.AddRow(texts, reals, ints);
        }
    }
    s.currentRow = last;
    return true;
}

bool StructureDialog::OkHole()
{
    ReikaVektori& h = project_.holes;
    const double L = project_.geometry.spanLength;
    const int shape = c("ComboBox32").index == 1 ? 1 : 0;
    double w = 0.0, dy = 0.0, height = 0.0, x = 0.0;
    constexpr ValueRange Size = valuerange::HoleSize, Edge = valuerange::HoleEdgeDistance;
    // The width is read before the position because it sets the position's range: a hole of 100 on
    // a member of 6000 may have its centre from 50 to 5950.
    if (!ReadField("ComboBox34", "Label34", Size.low, Size.high, w))
        return false;
    if (!ReadField("ComboBox36", "Label36", Edge.low, Edge.high, dy))
        return false;
    if (shape == 1 && !ReadField("ComboBox35", "Label35", Size.low, Size.high, height))
        return false;
    // A round hole's height has no box: a hole edited keeps its own.
    if (shape == 0 && row_ >= 0 && row_ < h.rowCount)
        height = h.GetReal(row_, HoleReal::Height);
    if (!ReadPosition("ComboBox33", "Label33", w / 2.0, L - w / 2.0, false, false, x))
        return false;
    // The hole row's own rule (its width and height above 0), which an input
    // file's reader applies: the hole the dialog makes opens again.
    const double rowReals[] = {x, w, height, dy};
    const int rowInts[] = {shape, 0};
    const RowCheck usable = ReikaVektori::CheckRow(Qelalkio(0, 4, 2, nullptr, rowReals, rowInts), h.rowCount + 1, L);
    if (!usable.Usable()) {
        Placement(usable.message);
        return false;
    }
    const bool editing = row_ >= 0 && row_ < h.rowCount;
    // The proposed hole in the form the design check takes; the last number is the row being
    // edited, or -1 for a new hole.
    const double candidate[] = {static_cast<double>(shape), x, w, height, dy, editing ? double(row_) : -1.0};
    const Qelalkio record(0, 6, 0, nullptr, candidate, nullptr);
    CSVTiedosto messages;
    const auto& rules = project_.DesignChecks().HolePlacementRules;
    // With no rules installed the hole is accepted without this check. A result other than 0
    // refuses it, with the first message of group 1 or, when there is none, a general text.
    if (rules && rules(project_, &messages, 1, &record) != 0) {
        Placement(messages.GetRowCount(1) > 0 ? messages.GetRow(1, 1) : Text(422, 1));
        return false;
    }
    // A centre left as it was keeps the edge it is measured from.
    int reference = 0;
    // This has to follow the checks, which work with the height of the centre. From here on dy is
    // the stored distance from the stored edge; an edited box is stored with reference 0.
    if (editing && held_.Unedited("ComboBox36", c("ComboBox36").text)) {
        reference = h.GetInt(row_, HoleInt::EdgeReference);
        dy = h.GetReal(row_, HoleReal::EdgeDistance);
    }
    if (editing)
        h.DeleteRow(row_);
    const std::string name = Name("Edit31");
    const char* texts[] = {name.c_str()};
    const int ints[] = {shape, reference, 0, 0, 0};
    const double reals[] = {x, w, height, dy, 0.0};
    h.currentRow = h.AddRow(texts, reals, ints);
    return true;
}

bool StructureDialog::OkNotch()
{
    LoviVektori& n = project_.notches;
    const double L = project_.geometry.spanLength;
    const int entry = c("ComboBox42").index;
    if (entry < 0 || entry >= notchTypeCount) {
        Placement(Text(422, 12));
        return false;
    }
    // The list entry is translated to the notch type here; everything below uses the type.
    const int t = notchTypeOfItem[static_cast<std::size_t>(entry)];
    // The fields of the shape and their ranges, one rule with a keyed notch
    // line; a field the shape does not read stays 0.
    const NotchFields f = project_.NotchFieldsOf(t);
    double H = 0.0, W = 0.0, angle = 0.0, x = 0.0;
    if (f.d1 && !ReadField("ComboBox44", "Label44", f.d1Range.low, f.d1Range.high, H))
        return false;
    if (f.d2 && !ReadField("ComboBox45", "Label45", f.d2Range.low, f.d2Range.high, W))
        return false;
    if (f.angle && !ReadField("ComboBox46", "Label46", f.angleRange.low, f.angleRange.high, angle))
        return false;
    if (f.x && !ReadPosition("ComboBox43", "Label43", 0.0, L, false, false, x))
        return false;
    // A shape with a set position gives it as 0 or more, and it replaces the one read above; a
    // negative value means there is none.
    if (f.fixedX >= 0.0)
        x = f.fixedX;
    const bool editing = row_ >= 0 && row_ < n.rowCount;
    // The same kind of record as for a hole: type, position, the two sizes, the angle, and the
    // edited row or -1.
    const double candidate[] = {static_cast<double>(t), x, H, W, angle, editing ? double(row_) : -1.0};
    const Qelalkio record(0, 6, 0, nullptr, candidate, nullptr);
    CSVTiedosto messages;
    const auto& rules = project_.DesignChecks().CuttingPlacementRules;
    if (rules && rules(project_, &messages, 1, &record) != 0) {
        // The cutting rules put their messages in group 11, not in group 1 as the hole rules do.
        Placement(messages.GetRowCount(11) > 0 ? messages.GetRow(11, 1) : Text(422, 1));
        return false;
    }
    if (editing)
        n.DeleteRow(row_);
    const std::string name = Name("Edit41");
    const char* texts[] = {name.c_str()};
    // The notch table numbers the sides 1 and 2.
    const int ints[] = {t, t > 10 ? 2 : 1, 0, 0, 0};
    const double reals[] = {x, H, W, angle, 0.0};
    n.currentRow = n.AddRow(texts, reals, ints);
    return true;
}

bool StructureDialog::OkHinge()
{
    SivuTukiVektori& s = project_.lateralSupports;
    const double L = project_.geometry.spanLength;
    const double P477 = Setting(477, 0.0);
    const int P476 = static_cast<int>(Setting(476, 100.0));
    double x = 0.0;
    if (!ReadPosition("ComboBox52", "Label52", 0.0, L, true, true, x))
        return false;
    // With setting 477 at its default of 0, two hinges are refused only at the same position;
    // Slack lets a rounding error still count as the same.
    for (int r = 0; r < s.rowCount; ++r)
        if (r != row_ && s.GetInt(r, LateralInt::Type) == 2 && std::fabs(s.GetReal(r, LateralReal::X) - x) <= P477 + Slack) {
            Placement(Text(422, 4));
            return false;
        }
    const bool editing = row_ >= 0 && row_ < s.rowCount;
    // The greatest number of hinges concerns new ones alone, since an edited hinge replaces its
    // own row.
    if (!editing && s.CountType(2) >= P476) {
        Placement(Text(422, 9) + std::to_string(P476));
        return false;
    }
    if (editing)
        s.DeleteRow(row_);
    const std::string name = Name("Edit51");
    const char* texts[] = {name.c_str()};
    // Type 2 makes the row a hinge; a hinge has no restraint code, so that column is 0.
    const int ints[] = {2, 0};
    const double reals[] = {x, 0.0, 0.0, 0.0, -1.0};
    s.currentRow = s.AddRow(texts, reals, ints);
    return true;
}

bool StructureDialog::OkUserPoint()
{
    ReikaVektori& u = project_.userPoints;
    const double L = project_.geometry.spanLength;
    double x = 0.0;
    if (!ReadPosition("ComboBox63", "Label63", 0.0, L, false, false, x))
        return false;
    double forces[5] = {};
    for (int k = 0; k < 5; ++k)
        if (!ReadField("ComboBox" + std::to_string(64 + k), "Label" + std::to_string(64 + k),
                       valuerange::UserPointForce.low, valuerange::UserPointForce.high, forces[k]))
            return false;
    // User points must lie more than 10 mm apart; the edited one is not compared with itself.
    for (int r = 0; r < u.rowCount; ++r)
        if (r != row_ && std::fabs(u.GetReal(r, UserPointReal::X) - x) <= 10.0 + Slack) {
            Placement(Text(422, 10));
            return false;
        }
    // An empty selection (-1) is stored as the first kind.
    const int type = std::max(c("ComboBox62").index, 0);
    // An empty list of duration classes stores the first class.
    const int duration = std::max(c("ComboBox69").index, 0);
    if (row_ >= 0 && row_ < u.rowCount)
        u.DeleteRow(row_);
    const std::string name = Name("Edit61");
    const char* texts[] = {name.c_str()};
    const int ints[] = {type, duration, 0, 0, 0};
    // The position, the five forces in the order of their boxes, and zeros for the remaining
    // columns.
    const double reals[] = {x, forces[0], forces[1], forces[2], forces[3], forces[4], 0.0, 0.0, 0.0, 0.0};
    u.currentRow = u.AddRow(texts, reals, ints);
    return true;
}
