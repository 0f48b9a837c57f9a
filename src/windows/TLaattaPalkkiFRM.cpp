/*
 * Shows slab elements of three kinds in one property grid and turns the grid back into a checked
 * table row. FillPropertyRows builds the grid from the selected row of slabs, and its order of
 * rows is the numbering that UpdateRowVisibility and ReadEditedSection rely on. A new rib count
 * goes through ValueListEditor1StringsChange into ribCountShown, which decides the picture and the
 * hidden rows. ReadEditedSection skips hidden rows, so that event must have run before the grid is
 * read.
 */
#include "TLaattaPalkkiFRM.h"

#include "NumberRefusal.h"

#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "WindowText.h"
#include "numbers.h"

#include <algorithm>
#include <cstdio>

using windows::RowEdit;
using windows::ValueListRow;

using windows::Format;
using windows::Formatted;

namespace {

GridLibraryWindow::Setup SlabSetup(int mode)
{
    GridLibraryWindow::Setup s;
    s.family = mode == 1 ? 2 : mode == 2 ? 3 : 6;
    s.defaultNameRow = mode == 1 ? 3 : mode == 2 ? 4 : 7;
    s.defaultName = mode == 1 ? LaattaPalkkiVektori::RibbedFileName
                  : mode == 2 ? LaattaPalkkiVektori::BoxedFileName
                              : LaattaPalkkiVektori::SemiBoxedFileName;
    s.hideEditSetting = mode == 1 ? setting::MenuRibbedSlab : mode == 2 ? setting::MenuBoxedSlab : setting::MenuSemiBoxedSlab;
    s.helpDocument = mode == 1 ? 43 : mode == 2 ? 21 : 48;
    s.textGroup = 951;
    s.captionRow = mode == 1 ? 1 : mode == 2 ? 2 : 13;
    s.hintGroup = 952;
    s.infoGroup = 950;
    s.infoRow = mode + 1;
    s.dialogTextGroup = 954;
    s.suffix = mode == 1 ? "r04" : mode == 2 ? "b04" : "sb4";
    s.seedRow = mode == 1 ? "ribbed slab 1;1;1;1;1;1;1;1;1;1;1;200;240;220;20;0;45;0;0;77.5;77.5;0;0;0;0;0;0;0;0;0;0"
              : mode == 2 ? "boxed slab 1;2;1;1;1;1;1;1;1;1;1;200;240;200;20;20;45;0;0;77.5;77.5;0;0;0;77.5;77.5;0;0;0;0;0"
                          : "semi boxed slab 1;3;1;1;1;1;1;1;1;1;1;200;240;200;20;20;45;0;0;77.5;77.5;0;0;0;77.5;77.5;200;300;0;0;0";
    s.messages.emptyName = {954, 1};
    s.messages.lastRow = {954, 5};
    return s;
}

} // namespace

// A mode outside 1 to 3 becomes 1, in both arguments, so that the base window and its setup agree.
TLaattaPalkkiFRM::TLaattaPalkkiFRM(QELPUU_data& project, int mode, platform::Dialogs* dialogs)
    : GridLibraryWindow(project, mode < 1 || mode > 3 ? 1 : mode, dialogs, SlabSetup(mode < 1 || mode > 3 ? 1 : mode))
{
    if (SectionLibrary* table = ProjectTable())
        slabs.sortMode = static_cast<LaattaPalkkiVektori*>(table)->sortMode;
    // Load has to wait for this body: while the base class is being built, slabs does not exist
    // yet and virtual calls do not reach the overrides here.
    Load();
    for (int r = 3; r <= 7; ++r)
        sortItems.push_back(Text(955, r));
    checkAllText = Text(955, 1);
    sortLabel = Text(955, 2);
    // Sort orders count from 1 and list positions from 0, so order 3 selects position 2; the clamp
    // keeps a stored 0 or 9 within the five items.
    sortIndex = std::clamp(slabs.sortMode - 1, 0, 4);
}

SectionLibrary* TLaattaPalkkiFRM::ProjectTable()
{
    return mode_ == 1 ? &project_.ribbedSlabs : mode_ == 2 ? &project_.boxedSlabs : &project_.semiBoxedSlabs;
}

void TLaattaPalkkiFRM::FillPropertyRows()
{
    const bool live = rowsLive_;
    rowsLive_ = false;
    const std::vector<double> thicknesses = NumberList(361, 27.0), ribWidths = NumberList(362, 27.0),
                              ribHeights = NumberList(363, 200.0);
    const std::vector<double> innerWidths =
        project_.materials.Table().GetRowCount(364) > 0 ? NumberList(364, 27.0) : ribWidths;
    const std::vector<double> flange2 = NumberList(365, 27.0);
    // The first entry of a list is taken as the least size, whether or not it is the smallest, so
    // the order of entries matters and no list may be empty. AcceptsMergedRow tests against these
    // limits, ReadEditedSection against the two for ribs.
    leastRibWidth = ribWidths.front();
    leastInnerRibWidth = innerWidths.front();
    leastFlange1 = thicknesses.front();
    leastFlange2 = mode_ == 3 ? flange2.front() : 27.0;

    const int row = SelectedRow();
    const bool has = row >= 0;
    auto real = [&](int column, int decimals, const char* none) {
        return has ? num::boxText(slabs.GetReal(row, column), decimals) : std::string(none);
    };
    // Stored material numbers count from 1: 3 shows names[2]. A 0, a number past the end or no
    // selected row shows the first name, so names must not be empty.
    auto material = [&](int column, const std::vector<std::string>& names) {
        const int at = has ? slabs.GetInt(row, column) - 1 : 0;
        return at >= 0 && at < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(at)] : names.front();
    };
    std::vector<std::string> counts;
    for (int n = 1; n <= 10; ++n)
        counts.push_back(std::to_string(n));
    const std::vector<std::string> m1 = NameList(321);
    const std::vector<std::string> m2 =
        mode_ == 2 && project_.materials.Table().GetRowCount(325) > 0 ? NameList(325) : NameList(322);
    const std::vector<std::string> m3 = mode_ == 3 ? NameList(324) : NameList(322);

    grid.clear();
    // The key text follows the row's position, so inserting or moving an add call shifts both the
    // texts of group 953 and the row numbers used by the other methods.
    auto add = [&](std::string value, RowEdit edit, std::vector<std::string> pick = {}) {
        ValueListRow r;
        r.key = Text(953, static_cast<int>(grid.size()) + 1);
        r.value = std::move(value);
        r.edit = edit;
        r.pickList = std::move(pick);
        grid.push_back(std::move(r));
    };
    const char* name = has ? slabs.GetText(row, 0) : nullptr;
    add(has ? (name ? name : "") : "?", RowEdit::Plain);
    add(material(SlabInt::RibMaterial, m1), RowEdit::PickOnly, m1);
    add(has ? std::to_string(slabs.GetInt(row, SlabInt::RibCount)) : "4", RowEdit::PickOnly, counts);
    add(has ? std::to_string(slabs.GetInt(row, SlabInt::DesignedRib)) : "2", RowEdit::PickOnly, counts);
    add(real(SlabReal::RibHeight, 0, "200"), RowEdit::PickList, Formatted(ribHeights, "%.0f"));
    add(real(SlabReal::FirstRibWidth, 0, "45"), RowEdit::PickList, Formatted(ribWidths, "%.0f"));
    add(real(SlabReal::LastRibWidth, 0, "45"), RowEdit::PickList, Formatted(ribWidths, "%.0f"));
    add(real(SlabReal::MiddleRibWidth, 0, "45"), RowEdit::PickList, Formatted(innerWidths, "%.0f"));
    add(material(SlabInt::TopMaterial, m2), RowEdit::PickOnly, m2);
    add(real(SlabReal::TopThickness, 1, "33.0"), RowEdit::PickList, Formatted(thicknesses, "%.1f"));
    add(real(SlabReal::Width, 1, "1800.0"), RowEdit::PickList, {"1800.0", "2500.0"});
    add(real(SlabReal::TopOverhangFirst, 1, "0.0"), RowEdit::Plain);
    add(real(SlabReal::TopOverhangLast, 1, "0.0"), RowEdit::Plain);
    add(real(SlabReal::SpacingFirst, 1, "600.0"), RowEdit::Plain);
    add(real(SlabReal::SpacingLast, 1, "600.0"), RowEdit::Plain);
    if (mode_ >= 2) {
        add(material(SlabInt::BottomMaterial, m3), RowEdit::PickOnly, m3);
        add(real(SlabReal::BottomThickness, 1, "33.0"), RowEdit::PickList,
            Formatted(mode_ == 2 ? thicknesses : flange2, "%.1f"));
        add(real(SlabReal::BottomOverhangFirst, 1, "0.0"), RowEdit::Plain);
        add(real(SlabReal::BottomOverhangLast, 1, "0.0"), RowEdit::Plain);
    }
    if (mode_ == 3) {
        add(real(SlabReal::EdgeStrip, 1, "0.0"), RowEdit::Plain);
        add(real(SlabReal::MiddleStrip, 1, "0.0"), RowEdit::Plain);
    }
    // Both calls below read this count, and UpdateRowVisibility returns at once unless rowsLive_
    // is true, so the two are set first. The 4 matches the default in row 3.
    ribCountShown = has ? slabs.GetInt(row, SlabInt::RibCount) : 4;
    rowsLive_ = true;  // the rows follow the count from the first build on
    (void)live;
    ShowSymbolPicture();
    UpdateRowVisibility();
}

// Counts above 4 share the fourth picture: a boxed slab with 7 ribs asks for
// modules/boxedslab4.bmp. When DataFilePath does not return 1, the former picture stays.
void TLaattaPalkkiFRM::ShowSymbolPicture()
{
    const int number = std::clamp(ribCountShown, 1, 4);
    const char* stem = mode_ == 1 ? "ribbedslab" : mode_ == 2 ? "boxedslab" : "semiboxedslab";
    std::string path = "modules/" + std::string(stem) + std::to_string(number) + ".bmp";
    if (project_.DataFilePath(path, 1, 1) == 1)
        symbolPicture = path;
}

void TLaattaPalkkiFRM::UpdateRowVisibility()
{
    if (!rowsLive_ || grid.size() < 15)
        return;
    const int n = ribCountShown;
    // A row appears at the rib count that first needs it: designed rib, last rib and width at 2,
    // middle rib and first spacing at 3, last spacing at 4. With 2 ribs, rows 8, 14 and 15 are
    // hidden.
    for (int k : {4, 7, 11})
        Row(k).hidden = n < 2;
    for (int k : {8, 14})
        Row(k).hidden = n < 3;
    Row(15).hidden = n < 4;
    if (mode_ == 3) {
        Row(20).hidden = n < 2;
        Row(21).hidden = n < 3;
    }
    // A rib width that comes into view as 0 would be below the limit in ReadEditedSection, so it
    // starts from the first rib's width.
    for (int k : {7, 8})
        if (!Row(k).hidden && Row(k).value == "0")
            Row(k).value = Row(6).value;
    for (int k : {14, 15})
        if (!Row(k).hidden && Row(k).value == "0")
            Row(k).value = "555";
}

void TLaattaPalkkiFRM::ValueListEditor1StringsChange()
{
    if (!rowsLive_ || grid.size() < 2)
        return;
    // Text that is not a number gives 0 and is ignored, which keeps the last valid count while the
    // row is being edited.
    const int n = std::atoi(Row(3).value.c_str());
    if (n >= 1 && n != ribCountShown) {
        ribCountShown = n;
        ShowSymbolPicture();
        UpdateRowVisibility();
    }
}

void TLaattaPalkkiFRM::ComboBox1Change(int index)
{
    if (items.size() < 2)
        return;
    sortIndex = index;
    ChangeSortOrder(index + 1);
    FillSectionList();
    FillPropertyRows();
}

// Sizes that the rib count does not need are not tested: with 2 ribs, a middle width of 0 passes.
// The bottom flange is tested in mode 3 alone.
bool TLaattaPalkkiFRM::AcceptsMergedRow(const SectionLibrary& from, int row) const
{
    const int n = from.GetInt(row, SlabInt::RibCount);
    return from.GetInt(row, SlabInt::Kind) == mode_ && from.GetReal(row, SlabReal::FirstRibWidth) >= leastRibWidth &&
           (from.GetReal(row, SlabReal::LastRibWidth) >= leastRibWidth || n <= 1) &&
           (from.GetReal(row, SlabReal::MiddleRibWidth) >= leastInnerRibWidth || n <= 2) &&
           from.GetReal(row, SlabReal::TopThickness) >= leastFlange1 &&
           (mode_ != 3 || from.GetReal(row, SlabReal::BottomThickness) >= leastFlange2);
}

// Reads the rows in an order where each limit can use the values before it, and stops at the first
// refusal with one message and -1. By then ints and reals are cleared and perhaps partly filled,
// while name is set only on success.
int TLaattaPalkkiFRM::ReadEditedSection(std::string& name, std::vector<int>& ints, std::vector<double>& reals)
{
    ints.assign(10, 0);
    reals.assign(20, 0.0);
    auto setting = [this](const NumberedSetting& s) {
        double v = 0.0;
        return project_.Setting(s, v) ? v : s.fallback;
    };
    const double ribSlenderness = setting(setting::SlabRibSlenderness), overhang = setting(setting::SlabOverhangFactor),
                 spacing = setting(setting::SlabGreatestSpacing), maxRib = setting(setting::SlabGreatestRibWidth),
                 stripOverhang = setting(setting::SlabStripOverhangFactor);
    auto shown = [this](int k) { return k <= static_cast<int>(grid.size()) && !Row(k).hidden; };
    // A number of row k within low..high, or its refusal.
    auto number = [&](int k, double low, double high, double& out) {
        // A hidden or absent row is accepted and leaves its value at the 0 assigned above, so it
        // adds nothing to the sums further down.
        if (!shown(k))
            return true;
        std::string text = Row(k).value;
        if (ParseNumberInRange(text, out, low, high) == 0)
            return true;
        Say(NumberRefusal(Row(k).key, Row(k).value, low, high));
        return false;
    };

    const std::string typed = Row(1).value;
    if (typed.empty() || typed == " ") {
        Say(Text(954, 1));
        return -1;
    }
    ints[SlabInt::RibMaterial] = PickNumber(Row(2));
    const int n = std::max(1, std::atoi(Row(3).value.c_str()));
    ints[SlabInt::RibCount] = n;
    // With one rib, row 4 is hidden and may hold an old number, so the designed rib is forced to
    // 1. With 2 ribs, a 3 is refused.
    int second = std::atoi(Row(4).value.c_str());
    if (n == 1)
        second = 1;
    if (second < 1 || second > n) {
        Say(Row(4).key);
        return -1;
    }
    ints[SlabInt::DesignedRib] = second;
    double& h = reals[SlabReal::RibHeight];
    if (!number(5, setting(setting::SlabLeastRibHeight), setting(setting::SlabGreatestRibHeight), h))
        return -1;
    double& b1 = reals[SlabReal::FirstRibWidth];
    double& b2 = reals[SlabReal::LastRibWidth];
    double& b3 = reals[SlabReal::MiddleRibWidth];
    // The height sets a least rib width too: if the slenderness setting were 8, a height of 400
    // would need a width of 50.
    if (!number(6, std::max(leastRibWidth, h / ribSlenderness), maxRib, b1) ||
        !number(7, std::max(leastRibWidth, h / ribSlenderness), maxRib, b2) ||
        !number(8, std::max(leastInnerRibWidth, h / ribSlenderness), maxRib, b3))
        return -1;
    ints[SlabInt::TopMaterial] = PickNumber(Row(9));
    const double leastT = setting(setting::SlabLeastFlangeThickness), greatestT = setting(setting::SlabGreatestFlangeThickness);
    double& t1 = reals[SlabReal::TopThickness];
    if (!number(10, leastT, greatestT, t1))
        return -1;
    // From a thickness of 20 up, the limit falls to a multiple of the thickness where that is less
    // than the greatest spacing: with a factor of 10, 27 allows 270.
    double b1max = spacing;
    if (t1 >= 20.0 && overhang * t1 < b1max)
        b1max = overhang * t1;
    double& W = reals[SlabReal::Width];
    double& a1 = reals[SlabReal::TopOverhangFirst];
    double& a2 = reals[SlabReal::TopOverhangLast];
    double& c1 = reals[SlabReal::SpacingFirst];
    double& c2 = reals[SlabReal::SpacingLast];
    // A negative overhang lets the top flange end within the outer rib, at most at its inner face,
    // hence the lower limits -b1 and -b2.
    if (!number(11, setting(setting::SlabLeastWidth), setting(setting::SlabGreatestWidth), W) ||
        !number(12, -b1, b1max, a1) || !number(13, -b2, b1max, a2) || !number(14, 0.0, spacing, c1) ||
        !number(15, 0.0, spacing, c2))
        return -1;
    double& t2 = reals[SlabReal::BottomThickness];
    double& e1 = reals[SlabReal::BottomOverhangFirst];
    double& e2 = reals[SlabReal::BottomOverhangLast];
    double b2max = spacing;
    if (mode_ >= 2) {
        ints[SlabInt::BottomMaterial] = PickNumber(Row(16));
        if (!number(17, leastT, greatestT, t2))
            return -1;
        if (t2 > 1.0) {
            const double factor = mode_ == 2 ? overhang : stripOverhang;
            if (factor * t2 < b2max)
                b2max = factor * t2;
        }
        const bool boxed = mode_ == 2;
        if (!number(18, boxed ? -b1 : 0.0, b2max, e1) || !number(19, boxed ? -b2 : 0.0, b2max, e2))
            return -1;
    }
    if (mode_ == 3) {
        // Clear width between the outer ribs. With one rib W is still 0 and this turns negative,
        // but rows 20 and 21 are hidden then, so the limits go unused.
        const double free = W - b1 - b2 - a1 - a2;
        double low = std::max({std::min(b1, b2), b1 + e1, b2 + e2});
        double high;
        if (n == 2)
            high = free / 2.0 + std::min(b1 + e1, b2 + e2);
        else if (n == 3)
            high = std::min((free - c1 - b3) / 2.0 + b2 + e2, c1 / 2.0 + b1 + e1);
        else
            high = std::min(c2 / 2.0 + b2 + e2, c1 / 2.0 + b1 + e1);
        high = std::min({high, b1 + e1 + b2max, b2 + e2 + b2max});
        if (!number(20, low, high, reals[SlabReal::EdgeStrip]))
            return -1;
        low = b3;
        // A middle strip may grow on each side by half the narrowest gap. From 4 ribs on, the n -
        // 3 inner gaps share the rest: n 4, free 1600, c1 and c2 500 and b3 50 leave 500, so high
        // is 550.
        if (n == 3)
            high = std::min(free - c1, c1 + b3);
        else if (n >= 4)
            high = b3 + std::min({(free - c1 - c2 - (n - 2) * b3) / (n - 3), c1, c2});
        high = std::min(high, 2.0 * b2max + b3);
        if (!number(21, low, high, reals[SlabReal::MiddleStrip]))
            return -1;
    }
    ints[SlabInt::Kind] = mode_;
    ints[SlabInt::Group] = 2;
    reals[SlabReal::Height] = h + t1 + t2;
    if (mode_ >= 2)
        reals[SlabReal::BottomWidth] = W - a1 - a2 + e1 + e2;
    // The width row is hidden with one rib and W was read as 0, so the widths are built from the
    // rib and its overhangs, replacing the bottom width set above.
    if (n == 1) {
        W = b1 + a1 + a2;
        if (mode_ >= 2)
            reals[SlabReal::BottomWidth] = b1 + e1 + e2;
        if (mode_ == 3)
            reals[SlabReal::EdgeStrip] = b1 + e1 + e2;
    }
    // Least width: ribs, overhangs and entered spacings, with the remaining gaps taken as zero.
    // Three ribs of 45, no overhangs and c1 600 give 735.
    double wmin = b1 + b2 + a1 + a2;
    if (n > 2)
        wmin += (n - 2) * b3 + c1;
    if (n > 3)
        wmin += c2;
    if (n > 1 && W < wmin) {
        Say(Text(954, 2) + Format(" %.0f mm", wmin));
        return -1;
    }
    // Greatest width: each gap that is not entered gets the greatest spacing. If that is 600, 4
    // ribs of 45 with c1 and c2 500 reach 1780, and a fifth adds 600 + 45, giving 2425.
    double wmax = spacing + a1 + a2;
    if (n == 2)
        wmax += b1 + b2;
    else if (n == 3)
        wmax += b1 + b2 + b3 + c1;
    else if (n >= 4)
        wmax += b1 + b2 + 2.0 * b3 + c1 + c2;
    if (n > 4)
        wmax += (n - 4) * (spacing + b3);
    if (n > 1 && W > wmax) {
        Say(Text(954, 6) + Format(" %.0f mm", wmax));
        return -1;
    }
    name = windows::CutCharacters(typed, 79);
    return 0;
}
