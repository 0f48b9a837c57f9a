#include "TLiimapalkkiFRM.h"

#include "NumberRefusal.h"

#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "WindowText.h"
#include "numbers.h"

#include <cstdio>

using windows::RowEdit;
using windows::ValueListRow;

using windows::Formatted;

namespace {

GridLibraryWindow::Setup GluedSetup(int mode)
{
    GridLibraryWindow::Setup s;
    s.family = mode == 1 ? 4 : 5;
    s.defaultNameRow = mode == 1 ? 5 : 6;
    s.defaultName = mode == 1 ? LiimaPalkkiVektori::GluedIFileName : LiimaPalkkiVektori::GluedBoxFileName;
    s.hideEditSetting = mode == 1 ? setting::MenuGluedProfiles : setting::MenuGluedBoxProfiles;
    s.helpDocument = mode == 1 ? 45 : 44;
    s.textGroup = 971;
    s.captionRow = mode;
    s.hintGroup = 972;
    s.infoGroup = 970;
    s.infoRow = mode + 1;
    s.dialogTextGroup = 974;
    s.suffix = mode == 1 ? "gi4" : "gb4";
    s.seedRow = mode == 1 ? "Glued I 135x400;1;1;1;1;1;0;0;0;0;0;135;400;100;100;45;45;0;0;0;0"
                          : "Glued Box 135x400;2;1;1;1;1;0;0;0;0;0;135;400;100;100;45;45;0;0;0;0";
    s.messages.emptyName = {974, 1};
    s.messages.lastRow = {974, 5};
    return s;
}

} // namespace

// A mode other than 2 becomes 1, in both arguments, so that the base window and its setup agree.
// Load runs in the body because the overrides here are not reached while the base class is being
// built.
TLiimapalkkiFRM::TLiimapalkkiFRM(QELPUU_data& project, int mode, platform::Dialogs* dialogs)
    : GridLibraryWindow(project, mode == 2 ? 2 : 1, dialogs, GluedSetup(mode == 2 ? 2 : 1))
{
    Load();
}

SectionLibrary* TLiimapalkkiFRM::ProjectTable()
{
    return mode_ == 1 ? &project_.gluedI : &project_.gluedBox;
}

bool TLiimapalkkiFRM::AcceptsMergedRow(const SectionLibrary& from, int row) const
{
    return from.GetInt(row, GluedInt::Kind) == mode_;
}

void TLiimapalkkiFRM::FillPropertyRows()
{
    // Web and flange widths have a list for each kind, groups 562 and 565 in mode 1, 563 and 566
    // in mode 2; both kinds share the heights.
    const std::vector<double> heights = NumberList(564, 200.0), webs = NumberList(561 + mode_, 27.0),
                              pieces = NumberList(564 + mode_, 27.0), flanges = NumberList(561, 100.0);
    const std::vector<std::string> webMaterials = NameList(521), pieceMaterials = NameList(522);
    const int row = SelectedRow();
    const bool has = row >= 0;
    auto real = [&](int column, int decimals, const char* none) {
        return has ? num::boxText(profiles.GetReal(row, column), decimals) : std::string(none);
    };
    // Stored numbers count from 1, so 2 shows names[1]. A 0, a number past the end or no selected
    // row shows the first name, so the list must not be empty.
    auto material = [&](int column, const std::vector<std::string>& names) {
        const int at = has ? profiles.GetInt(row, column) - 1 : 0;
        return at >= 0 && at < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(at)] : names.front();
    };
    grid.clear();
    auto add = [&](std::string value, RowEdit edit, std::vector<std::string> pick = {}) {
        ValueListRow r;
        r.key = Text(973, static_cast<int>(grid.size()) + 1);
        r.value = std::move(value);
        r.edit = edit;
        r.pickList = std::move(pick);
        grid.push_back(std::move(r));
    };
    const char* name = has ? profiles.GetText(row, 0) : nullptr;
    add(has ? (name ? name : "") : "?", RowEdit::Plain);
    add(material(GluedInt::WebMaterial, webMaterials), RowEdit::PickOnly, webMaterials);
    add(real(GluedReal::Height, 0, "200"), RowEdit::PickList, Formatted(heights, "%.0f"));
    add(real(GluedReal::WebWidth, 0, "45"), RowEdit::PickList, Formatted(webs, "%.0f"));
    // One row serves both flanges: it shows the top material, and ReadEditedSection stores the
    // pick for top and bottom alike.
    add(material(GluedInt::TopMaterial, pieceMaterials), RowEdit::PickOnly, pieceMaterials);
    add(real(GluedReal::FlangeWidth, 1, "45.0"), RowEdit::PickList, Formatted(pieces, "%.0f"));
    add(real(GluedReal::BottomFlangeHeight, 1, "100.0"), RowEdit::PickList, Formatted(flanges, "%.1f"));
    add(real(GluedReal::TopFlangeHeight, 1, "100.0"), RowEdit::PickList, Formatted(flanges, "%.1f"));
    ShowSymbolPicture();
}

void TLiimapalkkiFRM::ShowSymbolPicture()
{
    std::string path = mode_ == 1 ? "modules/glued_I.bmp" : "modules/glued_box.bmp";
    if (project_.DataFilePath(path, 1, 1) == 1)
        symbolPicture = path;
}

// Each number is read only while result is still 0, so the first refusal gives the one message and
// its code is returned. name is set only on success, but ints and reals may then be partly filled.
int TLiimapalkkiFRM::ReadEditedSection(std::string& name, std::vector<int>& ints, std::vector<double>& reals)
{
    ints.assign(10, 0);
    reals.assign(10, 0.0);
    const std::string typed = Row(1).value;
    if (typed.empty() || typed == " ") {
        Say(Text(974, 1));
        return -1;
    }
    auto number = [&](int k, double low, double high, double& out) {
        std::string text = Row(k).value;
        const int result = ParseNumberInRange(text, out, low, high);
        if (result != 0)
            Say(NumberRefusal(Row(k).key, Row(k).value, low, high));
        return result;
    };
    ints[GluedInt::WebMaterial] = PickNumber(Row(2));
    double& H = reals[GluedReal::Height];
    double& tw = reals[GluedReal::WebWidth];
    double& bf = reals[GluedReal::FlangeWidth];
    double& hf1 = reals[GluedReal::BottomFlangeHeight];
    double& hf2 = reals[GluedReal::TopFlangeHeight];
    int result = number(3, 0.1, 10000.0, H);
    if (result == 0)
        result = number(4, 0.1, 1000.0, tw);
    if (result == 0) {
        ints[GluedInt::TopMaterial] = PickNumber(Row(5));
        ints[GluedInt::BottomMaterial] = ints[GluedInt::TopMaterial];
        result = number(6, 0.1, 1000.0, bf);
    }
    // The order matters here: the bottom flange is limited by the height, and the top flange by
    // what the bottom one leaves. With H 400 and hf1 100, hf2 may be at most 300, so the two
    // cannot overlap.
    if (result == 0)
        result = number(7, 0.1, H, hf1);
    if (result == 0)
        result = number(8, 0.1, H - hf1, hf2);
    if (result != 0)
        return result;
    ints[GluedInt::Kind] = mode_;
    reals[GluedReal::Width] = mode_ == 1 ? tw + 2.0 * bf : 2.0 * tw + bf;
    name = windows::CutCharacters(typed, 79);
    return 0;
}
