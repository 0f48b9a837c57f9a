#include "TKuormatFRM.h"

#include "ValueRanges.h"

#include "EditingDialogs.h"
#include "KuormaVektori.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr int Empty = 999;
const TKuormatFRM::Control kNoControl{};

std::string Fixed(double value, int decimals)
{
    return num::fixed(value, decimals);
}

// Direction index of a stored code: 0..2 global X, Y, Z; 3..5 local x, y, z.
int DirectionIndex(int code)
{
    const int m = std::abs(code);
    const int base = m > 3 ? m - 3 : m;
    return code > 0 ? base - 1 : base + 2;
}

} // namespace

TKuormatFRM::TKuormatFRM(QELPUU_data& project, int loadCase_, int row, int kind, platform::Dialogs* dialogs)
    : loadCase(loadCase_), loadRow(row), loadKind(kind == Moment ? 1 : kind), momentMode(kind == Moment ? 1 : 0),
      project_(project), dialogs_(editing::DialogsOr(dialogs))
{
    KuormaVektori& loads = project_.projectLoads;
    if (loadRow >= loads.rowCount)
        loadRow = -1;
    if (loadRow >= 0 && std::abs(loads.GetInt(loadRow, LoadDirectionCol)) > 3 && loadKind == 1)
        momentMode = 1;
    type_ = momentMode;

    allowedDirections.fill(Empty);
    std::size_t n = 0;
    auto offer = [&](int d) {
        if (n < allowedDirections.size())
            allowedDirections[n++] = d;
    };
    const double pitch = project_.geometry.pitchAngle;
    const int type = project_.structureType;
    const bool p71 = static_cast<int>(Setting(71, 1.0)) == 1;
    if (momentMode == 1) {
        if (type == 3 || (type == 4 && p71))
            offer(4);
        offer(5);
    } else if (type == 1) {
        offer(1);
    } else if (type == 2 && project_.roofVariant == 2) {
        offer(3), offer(4), offer(5);
    } else if (type == 2) {
        offer(0), offer(1);
        if (pitch > 0.0 || project_.StructureTypeCode() == 6)
            offer(4);
    } else if (type == 3) {
        offer(0), offer(1);
    } else {
        offer(0), offer(1);
        if (p71 && loadKind != Area)
            offer(2);
        if (pitch > 0.0)
            offer(3), offer(4);
        else if (loads.HasDirectionMinus2Loads(-1))
            offer(4);
    }
    // A stored direction that is no longer offered stays choosable, so that
    // OK without a change keeps it.
    if (loadRow >= 0) {
        const int d = DirectionIndex(loads.GetInt(loadRow, LoadDirectionCol));
        if (std::find(allowedDirections.begin(), allowedDirections.end(), d) == allowedDirections.end())
            offer(d);
    }
    enterMovesFocus = static_cast<int>(Setting(311, 1.0));
    // Near upright the projection divides by a cosine near zero: off.
    if (pitch > 85.0) {
        project_.loadWindowOption = 0;
        c("ComboBox91").enabled = false;
    }
}

const TKuormatFRM::Control& TKuormatFRM::c(const std::string& name) const
{
    const auto it = controls.find(name);
    return it == controls.end() ? kNoControl : it->second;
}

double TKuormatFRM::Setting(int number, double fallback) const
{
    double value = fallback;
    if (!project_.Setting(number, value) || !std::isfinite(value))
        return fallback;
    return value;
}

double TKuormatFRM::CosA() const
{
    return std::cos(project_.geometry.pitchAngle * Pi / 180.0);
}

double TKuormatFRM::Shown(double x) const
{
    return project_.loadWindowOption == 1 ? x * CosA() : x;
}

std::string TKuormatFRM::ShowPosition(const std::string& box, double x, double along)
{
    const double shown = Shown(along);
    if (shown == along)
        return held_.Show(box, x, along, num::boxText(along, 1));
    // Along the projection a typed position is taken to 0.01 mm along the
    // member (ReadPosition).
    return held_.Show(box, x, shown, Fixed(shown, 1));
}

std::string TKuormatFRM::ShowValue(const std::string& box, int code, double stored, double unit)
{
    const double shown = project_.signFactors.Shown(code, stored) / unit;
    return held_.Show(box, stored, shown, shown == stored ? num::boxText(shown, 3) : num::boxTextWorkedOut(shown, 3));
}

std::string TKuormatFRM::Text(int group, int row) const
{
    return editing::Text(project_, group, row);
}

std::string TKuormatFRM::Name(const std::string& box) const
{
    // The name is a field of the input file's ';'-separated lines.
    return editing::RowName(c(box).text, MaxNameLength);
}

int TKuormatFRM::DirectionSlotIndex(int d) const
{
    for (std::size_t i = 0; i < allowedDirections.size(); ++i)
        if (allowedDirections[i] == d)
            return static_cast<int>(i);
    return 0;
}

int TKuormatFRM::SelectedDirection(const std::string& box) const
{
    const int i = c(box).index;
    if (i < 0 || i >= 6 || allowedDirections[static_cast<std::size_t>(i)] == Empty)
        return allowedDirections[0];
    return allowedDirections[static_cast<std::size_t>(i)];
}

int TKuormatFRM::Code(int d, int t) const
{
    return d <= 2 ? 3 * t + d + 1 : -(3 * t + d - 2);
}

bool TKuormatFRM::Transverse() const
{
    return momentMode == 0 && c("ComboBox1").index == 1;
}

// ---- Showing -------------------------------------------------------------

void TKuormatFRM::SetPositionLabels(int m)
{
    c("Label4").text = Text(612, m ? 10 : 5);
    c("Label15").text = Text(613, m ? 11 : 6);
    c("Label16").text = Text(613, m ? 12 : 7);
    c("Label25").text = Text(614, m ? 11 : 6);
    c("Label26").text = Text(614, m ? 12 : 7);
}

void TKuormatFRM::ApplyTexts()
{
    const int m = project_.loadWindowOption == 1 ? 1 : 0;
    caption = Text(611, 1);
    okText = Text(611, 2);
    cancelText = Text(611, 3);
    helpText = Text(611, 4);
    c("Label91").text = Text(615, 1);
    c("ComboBox91").items = {Text(615, 2), Text(615, 3)};
    c("ComboBox91").index = m;
    c("TabSheet1").text = Text(612, momentMode ? 11 : 1);
    c("Label1").text = Text(612, 2);
    c("Label2").text = Text(612, 3);
    c("Label3").text = Text(612, 4);
    c("Label5").text = Text(612, 6);
    c("Label6").text = Text(612, 3);  // the load form
    c("KopioiPisteKuormatCheck").text = Text(612, 7);
    c("ComboBox1").items = {Text(612, 12), Text(612, 13)};
    c("ComboBox2").items = {Text(612, 8), Text(612, 9)};
    for (int t = 0; t < 2; ++t) {
        const int g = 613 + t;
        const std::string b = std::to_string(11 + 10 * t);
        c("TabSheet" + std::to_string(2 + t)).text = Text(g, 1);
        for (int k = 0; k < 8; ++k)
            if (k != 4 && k != 5)
                c("Label" + std::to_string(11 + 10 * t + k)).text = Text(g, k == 6 ? 8 : k == 7 ? 9 : k + 2);
        c("ComboBox" + std::to_string(12 + 10 * t)).items = {Text(g, 10)};
        c("ComboBox" + std::to_string(12 + 10 * t)).index = 0;
    }
    SetPositionLabels(m);
    for (const char* box : {"ComboBox3", "ComboBox13", "ComboBox23"}) {
        Control& list = c(box);
        list.items.clear();
        for (int d : allowedDirections)
            if (d != Empty)
                list.items.push_back(Text(454, d + 1));
    }
    const bool many = c("ComboBox3").items.size() > 1;
    c("ComboBox3").visible = c("Label3").visible = many;
    c("ComboBox13").visible = c("Label13").visible = many;
    c("ComboBox23").visible = c("Label23").visible = many;
}

void TKuormatFRM::FormShow()
{
    ApplyTexts();
    for (int t = 1; t <= 3; ++t)
        c("TabSheet" + std::to_string(t)).visible = t == loadKind;
    activePage = loadKind - 1;
    if (loadKind == Point)
        ShowPoint();
    else
        ShowSpread(loadKind == Line ? 10 : 20);
    c("Label4").visible = true;
    caption = Text(451, loadRow < 0 ? 5 : 4);
    FillValueLists();
    const int type = project_.structureType;
    const bool level = project_.geometry.pitchAngle == 0.0;
    c("Panel91").visible = !(type == 1 || type == 3 || ((type == 2 || type == 4) && level));
    focusControl = loadKind == Point ? "Edit1" : loadKind == Line ? "Edit11" : "Edit21";
}

void TKuormatFRM::ShowPoint()
{
    const KuormaVektori& loads = project_.projectLoads;
    const double L = project_.geometry.spanLength;
    Control& positions = c("ComboBox4");
    positions.items.clear();
    for (int i = 0; i <= 10; ++i)
        positions.items.push_back(Fixed(Shown(i * 0.1 * L), 2));
    c("ComboBox6").items = {"150", "300", "450", "600", "900", "1200", "1500"};
    c("ComboBox6").text = "1200";
    c("Label2").visible = c("ComboBox2").visible = false;
    c("ComboBox2").index = type_;
    c("ComboBox1").index = 0;
    c("Label6").visible = c("ComboBox1").visible = momentMode == 0;
    if (loadRow < 0) {
        c("KopioiPisteKuormatCheck").checked = false;
        c("ComboBox6").enabled = false;
        c("Edit1").text = "";
        c("ComboBox3").index = DirectionSlotIndex(1);
        positions.text = "0.0";
        c("ComboBox5").text = Fixed(1.0, 1);
    } else {
        c("KopioiPisteKuormatCheck").visible = false;
        c("ComboBox6").visible = false;
        const char* name = loads.GetText(loadRow, LoadNameCol);
        c("Edit1").text = editing::ShownName(name);
        const int code = loads.GetInt(loadRow, LoadDirectionCol);
        c("ComboBox3").index = DirectionSlotIndex(DirectionIndex(code));
        if (momentMode == 0 && loads.GetInt(loadRow, LoadLocationCol) > 10)
            c("ComboBox1").index = 1;
        const double x1 = loads.GetReal(loadRow, LoadX1);
        positions.text = ShowPosition("ComboBox4", x1, std::max(x1, 0.0));
        const double unit = momentMode ? 1.0e6 : 1000.0;
        c("ComboBox5").text = ShowValue("ComboBox5", code, loads.GetReal(loadRow, LoadQ1), unit);
    }
    ComboBox1Change();
}

void TKuormatFRM::FillLocationList(int base, int index)
{
    Control& list = c("ComboBox" + std::to_string(base + 4));
    Control& label = c("Label" + std::to_string(base + 4));
    const int d = SelectedDirection("ComboBox" + std::to_string(base + 3));
    list.items = {Text(451, 1)};
    if (d == 0)
        list.items.push_back(Text(451, 2));
    else if (d == 1)
        list.items.push_back(Text(451, 3));
    const bool shown = (d == 0 || d == 1) && project_.structureType != 1 && project_.structureType != 3;
    list.visible = label.visible = shown;
    list.index = shown && index < static_cast<int>(list.items.size()) ? index : 0;
}

void TKuormatFRM::ShowSpread(int base)
{
    const KuormaVektori& loads = project_.projectLoads;
    const double L = project_.geometry.spanLength;
    auto box = [&](int k) -> Control& { return c("ComboBox" + std::to_string(base + k)); };
    std::vector<std::string> positions;
    for (int i = 0; i <= 10; ++i)
        positions.push_back(Fixed(Shown(i * 0.1 * L), 2));
    box(5).items = positions;
    box(6).items = positions;
    c("Label" + std::to_string(base + 2)).visible = box(2).visible = false;
    int location = 0;
    if (loadRow < 0) {
        c("Edit" + std::to_string(base + 1)).text = "";
        box(3).index = DirectionSlotIndex(1);
        box(5).text = "0.0";
        box(6).text = Fixed(Shown(L), 1);
        box(7).text = box(8).text = Fixed(1.0, 1);
    } else {
        const char* name = loads.GetText(loadRow, LoadNameCol);
        c("Edit" + std::to_string(base + 1)).text = editing::ShownName(name);
        const int code = loads.GetInt(loadRow, LoadDirectionCol);
        box(3).index = DirectionSlotIndex(DirectionIndex(code));
        const double x1 = loads.GetReal(loadRow, LoadX1);
        const double x2 = loads.GetReal(loadRow, LoadX2);
        box(5).text = ShowPosition("ComboBox" + std::to_string(base + 5), x1, std::max(x1, 0.0));
        box(6).text = ShowPosition("ComboBox" + std::to_string(base + 6), x2, x2 < 0.0 ? L : x2);
        const double unit = loadKind == Line ? 1.0 : 0.001;
        box(7).text = ShowValue("ComboBox" + std::to_string(base + 7), code, loads.GetReal(loadRow, LoadQ1), unit);
        box(8).text = ShowValue("ComboBox" + std::to_string(base + 8), code, loads.GetReal(loadRow, LoadQ2), unit);
        if ((code == 1 || code == 2) && loads.GetInt(loadRow, LoadLocationCol) != 1)
            location = 1;
    }
    FillLocationList(base, location);
}

void TKuormatFRM::FillValueLists()
{
    const KuormaVektori& loads = project_.projectLoads;
    const double unit = loadKind == Line ? 1.0 : loadKind == Area ? 0.001 : momentMode ? 1.0e6 : 1000.0;
    std::set<double, std::greater<double>> values;
    for (int r = 0; r < loads.rowCount; ++r) {
        if (loads.GetInt(r, LoadKindCol) != loadKind)
            continue;
        const int code = loads.GetInt(r, LoadDirectionCol);
        if ((std::abs(code) > 3 ? 1 : 0) != type_)
            continue;
        values.insert(project_.signFactors.Shown(code, loads.GetReal(r, LoadQ1)) / unit);
        if (loadKind != Point)
            values.insert(project_.signFactors.Shown(code, loads.GetReal(r, LoadQ2)) / unit);
    }
    std::vector<std::string> items;
    for (double v : values)
        items.push_back(Fixed(v, 3));
    if (loadKind == Area) {
        for (double v : {0.5, 0.6, 0.9, 1.5, 2.0, -0.5, -0.6, -0.9, -1.5, -2.0, 1.0, 2.0, 3.0, 4.0})
            items.push_back(Fixed(v, 3));
    } else {
        for (int v = 1; v <= 9; ++v)
            items.push_back(Fixed(v, 3));
    }
    if (loadKind == Point) {
        c("ComboBox5").items = items;
        c("Label5").text = Transverse() ? Text(612, 14) : Text(453, momentMode ? 2 : 1);
    } else {
        const int base = loadKind == Line ? 10 : 20;
        c("ComboBox" + std::to_string(base + 7)).items = items;
        c("ComboBox" + std::to_string(base + 8)).items = items;
        c("Label" + std::to_string(base + 7)).text = Text(453, loadKind == Line ? 3 : 7);
        c("Label" + std::to_string(base + 8)).text = Text(453, loadKind == Line ? 4 : 8);
    }
    ShowLoadPicture();
}

void TKuormatFRM::ShowLoadPicture()
{
    const std::string box = loadKind == Point ? "ComboBox3" : loadKind == Line ? "ComboBox13" : "ComboBox23";
    const int d = SelectedDirection(box);
    int a = d <= 2 ? 3 * type_ + d : 3 * type_ + d + 3;
    if (loadKind != Point) {
        const int location = c(loadKind == Line ? "ComboBox14" : "ComboBox24").index;
        if (d == 0 && location == 1)
            a = 12;
        else if (d == 1 && location == 1)
            a = 13;
    }
    const int n = loadKind == Point ? a + 1 : a + 21;
    pictureNumber = loadKind == Point ? a : a + 21;
    const double pitch = project_.geometry.pitchAngle;
    const int range = pitch <= 0.0 ? 0 : pitch >= 90.0 ? 2 : 1;
    const std::string stem = "modules/load_" + std::to_string(n);
    static const char* const plain[3] = {"a.bmp", ".bmp", "b.bmp"};
    static const char* const transverse[3] = {"c.bmp", "d.bmp", "e.bmp"};
    pictureFile.clear();
    std::vector<std::string> candidates;
    if (loadKind == Point && Transverse())
        candidates.push_back(stem + transverse[range]);
    candidates.push_back(stem + plain[range]);
    candidates.push_back(stem + ".bmp");
    for (std::string path : candidates) {
        if (project_.DataFilePath(path, 1, 1) == 1) {
            pictureFile = path;
            break;
        }
    }
}

std::string TKuormatFRM::BuiltInPictureName() const
{
    return "kuormaohje" + std::to_string(pictureNumber);
}

int TKuormatFRM::HelpRow() const
{
    const int base = momentMode ? 23 : loadKind == Line ? 24 : loadKind == Area ? 25 : 22;
    const int type = project_.structureType;
    const int rows = project_.vocabulary.GetRowCount(406);
    int r = base + (type >= 1 && type <= 3 ? 4 * type : 0);
    if (rows < r)
        r = base;
    if (rows < r)
        r = 18;
    return r;
}

void TKuormatFRM::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, HelpRow());
}

// ---- Change handlers ----------------------------------------------------------

void TKuormatFRM::ComboBox1Change()
{
    c("Label5").text = Transverse() ? Text(612, 14) : Text(453, momentMode ? 2 : 1);
    ShowLoadPicture();
}

void TKuormatFRM::ComboBox3Change()
{
    ShowLoadPicture();
}

void TKuormatFRM::ComboBox13Change()
{
    if (project_.structureType != 1)
        FillLocationList(10, 0);
    ShowLoadPicture();
}

void TKuormatFRM::ComboBox23Change()
{
    if (project_.structureType != 1)
        FillLocationList(20, 0);
    ShowLoadPicture();
}

void TKuormatFRM::ComboBox14Change()
{
    ShowLoadPicture();
}

void TKuormatFRM::ComboBox24Change()
{
    ShowLoadPicture();
}

void TKuormatFRM::ComboBox17Change()
{
    c("ComboBox18").text = c("ComboBox17").text;
}

void TKuormatFRM::ComboBox27Change()
{
    c("ComboBox28").text = c("ComboBox27").text;
}

void TKuormatFRM::ComboBox91Change()
{
    if (!c("ComboBox91").enabled)
        return;
    const int m = c("ComboBox91").index == 1 ? 1 : 0;
    project_.loadWindowOption = m;
    SetPositionLabels(m);
}

void TKuormatFRM::KopioiPisteKuormatCheckClick()
{
    c("ComboBox6").enabled = c("KopioiPisteKuormatCheck").checked;
}

// ---- OK ------------------------------------------------------------------------

bool TKuormatFRM::ReadField(const std::string& box, const std::string& label, double low, double high,
                            double& value)
{
    return held_.ReadField(dialogs_, project_, box, c(label).text, c(box).text, low, high, value);
}

double TKuormatFRM::Kept(const std::string& box, double read) const
{
    const auto kept = held_.Unedited(box, c(box).text);
    return kept ? kept->value : read;
}

bool TKuormatFRM::ReadPosition(const std::string& box, const std::string& label, double snap, double& x,
                               double unset)
{
    const double L = project_.geometry.spanLength;
    // A position left as it was is the one held, however the box showed it.
    if (const auto kept = held_.Unedited(box, c(box).text)) {
        x = kept->value < 0.0 ? unset : kept->value;
        if (x >= 0.0 && x <= L)
            return true;
        const double f = project_.loadWindowOption == 1 ? CosA() : 1.0;
        editing::Refuse(dialogs_, project_, editing::NumberRefusal(c(label).text, c(box).text, 0.0, L * f));
        return false;
    }
    if (project_.loadWindowOption != 1)
        return ReadField(box, label, 0.0, L, x);
    const double cosA = CosA();
    double X = 0.0;
    if (!ReadField(box, label, 0.0, L * cosA + 0.05, X))
        return false;
    // The chooser is off above 85 degrees, so cosA is well away from 0 here.
    x = X / cosA;
    if (std::fabs(x - L) < snap)
        x = L;
    std::string again = Fixed(x, 2);
    if (ParseNumberInRange(again, x, 0.0, L) != 0) {
        editing::Refuse(dialogs_, project_, editing::NumberRefusal(c(label).text, c(box).text, 0.0, L * cosA));
        return false;
    }
    return true;
}

bool TKuormatFRM::OKbuttonClick()
{
    return loadKind == Point ? OkPoint() : OkSpread();
}

bool TKuormatFRM::OkPoint()
{
    const double L = project_.geometry.spanLength;
    const std::string name = Name("Edit1");
    const int code = Code(SelectedDirection("ComboBox3"), type_);
    const bool transverse = Transverse();
    const double unit = momentMode ? 1.0e6 : 1000.0;
    const int location = transverse ? LocationTransversePoint : LocationAlongMember;
    double x1 = 0.0;
    if (!ReadPosition("ComboBox4", "Label4", 0.5, x1))
        return false;
    const double P = Setting(setting::LargestPointLoad, setting::LargestPointLoad.fallback);
    double value = 0.0;
    if (!ReadField("ComboBox5", "Label5", -P, P, value))
        return false;
    KuormaVektori& loads = project_.projectLoads;
    // A load left as it was keeps its value while its direction stays.
    const bool sameCode = loadRow >= 0 && code == loads.GetInt(loadRow, LoadDirectionCol);
    const double q1 = sameCode ? Kept("ComboBox5", project_.signFactors.Stored(code, value) * unit)
                               : project_.signFactors.Stored(code, value) * unit;
    if (q1 == 0.0) {
        editing::Refuse(dialogs_, project_, Text(452, 1));
        return false;
    }
    double s = 0.0;
    if (loadRow < 0 && c("KopioiPisteKuormatCheck").checked) {
        std::string text = c("ComboBox6").text;
        bool ok;
        if (project_.loadWindowOption == 1) {
            const double cosA = CosA();
            ok = ParseNumberInRange(text, s, 100.0, (L - x1) * cosA) == 0;
            if (ok) {
                std::string again = Fixed(s / cosA, 2);
                ok = ParseNumberInRange(again, s, 100.0, L - x1) == 0;
            }
        } else {
            ok = ParseNumberInRange(text, s, 100.0, L - x1) == 0;
        }
        if (!ok) {
            editing::Refuse(dialogs_, project_, Text(452, 2));
            return false;
        }
    }
    if (loadRow >= 0) {
        const double spare = loads.GetReal(loadRow, LoadSpare);
        const char* texts[] = {name.c_str()};
        const int ints[] = {loadCase, LoadPoint, code, location, 0};
        const double reals[] = {q1, 0.0, Kept("ComboBox4", x1), 0.0, spare};
        loads.SetRow(loadRow, texts, reals, ints);
        return true;
    }
    int last = loads.AddLoad(name, loadCase, LoadPoint, code, location, 0, q1, 0.0, x1, 0.0);
    if (s >= 100.0) {
        const int n = static_cast<int>(std::floor((L - x1) / s + 1e-9));
        for (int k = 1; k <= n; ++k) {
            const int r = loads.AddLoad(name, loadCase, LoadPoint, code, location, 0, q1, 0.0, x1 + k * s, 0.0);
            if (r >= 0)
                last = r;
        }
    }
    loads.currentLoadRow = last >= 0 ? last : -1;
    loadRow = -1;
    return true;
}

bool TKuormatFRM::OkSpread()
{
    const int base = loadKind == Line ? 10 : 20;
    auto box = [&](int k) { return "ComboBox" + std::to_string(base + k); };
    auto label = [&](int k) { return "Label" + std::to_string(base + k); };
    const std::string name = Name("Edit" + std::to_string(base + 1));
    const int code = Code(SelectedDirection(box(3)), 0);
    const double unit = loadKind == Line ? 1.0 : 0.001;
    const int locationIndex = c(box(4)).visible ? c(box(4)).index : 0;
    const int location = code == 1 && locationIndex > 0 ? 3 : code == 2 && locationIndex > 0 ? 2 : 1;
    const double snap = loadKind == Line ? 0.5 : 0.05;
    const double L = project_.geometry.spanLength;
    double x1 = 0.0, x2 = 0.0;
    if (!ReadPosition(box(5), label(5), snap, x1) || !ReadPosition(box(6), label(6), snap, x2, L))
        return false;
    // What each end stores: a position held as the member's start or end
    // stays so while its box is left as it was.
    double stored1 = Kept(box(5), x1), stored2 = Kept(box(6), x2);
    double v1 = 0.0, v2 = 0.0;
    // Values are read before the positions are ordered, so that each value
    // stays with its own end when the ends are given the other way round.
    const bool swapped = x2 < x1;
    if (swapped) {
        std::swap(x1, x2);
        std::swap(stored1, stored2);
    }
    if (x2 - x1 < valuerange::ShortestSpreadLoad) {
        editing::Refuse(dialogs_, project_, Text(452, 3));
        return false;
    }
    constexpr double Q = valuerange::SpreadLoadLimit;
    if (!ReadField(box(7), label(7), -Q, Q, v1) || !ReadField(box(8), label(8), -Q, Q, v2))
        return false;
    KuormaVektori& loads = project_.projectLoads;
    // A value left as it was keeps the load's own while its direction stays.
    const bool sameCode = loadRow >= 0 && code == loads.GetInt(loadRow, LoadDirectionCol);
    v1 = sameCode ? Kept(box(7), project_.signFactors.Stored(code, v1) * unit)
                  : project_.signFactors.Stored(code, v1) * unit;
    v2 = sameCode ? Kept(box(8), project_.signFactors.Stored(code, v2) * unit)
                  : project_.signFactors.Stored(code, v2) * unit;
    if (swapped)
        std::swap(v1, v2);
    const double q1 = v1;
    const double q2 = v2;
    if (q1 == 0.0 && q2 == 0.0) {
        editing::Refuse(dialogs_, project_, Text(452, 4));
        return false;
    }
    if (loadRow >= 0) {
        const double spare = loads.GetReal(loadRow, LoadSpare);
        const char* texts[] = {name.c_str()};
        const int ints[] = {loadCase, loadKind, code, location, 0};
        const double reals[] = {q1, q2, stored1, stored2, spare};
        loads.SetRow(loadRow, texts, reals, ints);
        return true;
    }
    const int r = loads.AddLoad(name, loadCase, loadKind, code, location, 0, q1, q2, x1, x2);
    loads.currentLoadRow = r >= 0 ? r : -1;
    loadRow = -1;
    return true;
}

// ---- Add-load chooser -------------------------------------------------------

TKuormaLisaaFRM::TKuormaLisaaFRM(QELPUU_data& project, int& chosenLoadCase, int& chosenKind)
    : project_(project), chosenLoadCase_(chosenLoadCase), chosenKind_(chosenKind)
{
}

void TKuormaLisaaFRM::FormShow()
{
    caseNames.clear();
    const Qelvektori& cases = project_.projectLoads.loadCases;
    for (int r = 0; r < cases.rowCount; ++r) {
        const char* name = cases.GetText(r, LoadCaseText::Name);
        caseNames.push_back(name ? name : "");
    }
    caseIndex = chosenLoadCase_ >= 0 && chosenLoadCase_ < static_cast<int>(caseNames.size()) ? chosenLoadCase_ : 0;
    ApplyTexts();
}

void TKuormaLisaaFRM::ApplyTexts()
{
    if (project_.vocabulary.GetRowCount(981) > 0)
        caption = editing::Text(project_, 981, 1);
}

void TKuormaLisaaFRM::Choose(int kind)
{
    chosenKind_ = kind;
    chosenLoadCase_ = caseIndex;
    closed = true;
}
