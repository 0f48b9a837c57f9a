#include "TFireFRM.h"

#include "NumberRefusal.h"

#include "QELPUU_data.h"
#include "TextParsing.h"
#include "ValueRanges.h"
#include "WindowText.h"
#include "numbers.h"

#include <QString>

#include <cmath>
#include <cstdio>

using windows::Control;
using windows::EvaluateFireRow;
using windows::FireRow;
using windows::FireRowCount;

using windows::Format;

namespace {

constexpr int SectionPictureNumbers = 10;
constexpr int SectionPictures = 11;
constexpr int NoProtectionPicture = 12;
constexpr int ProtectionPictures = 13;
constexpr int SidePanels = 21;
constexpr int ExposureOffered = 22;
constexpr int ProtectionOffered = 23;
constexpr int ExposureEnabled = 25;
constexpr int ProtectionEnabled = 26;
constexpr int ResistanceTimes = 31;
constexpr int LowestTime = 32;
constexpr int HighestTime = 33;
constexpr int ProtectionGroups = 100;
constexpr int DesignTypeNames = 300;
constexpr int DesignTypeOffered = 301;

// Fire block entries of the project.
constexpr int FireMinutes = 1;                 // of the reals
constexpr int ExposedSide = 1;                 // ints 1..4: left, top, right, bottom
constexpr int ProtectionNumber = 5;
constexpr int ProtectedSide = 6;               // ints 6..9
constexpr int ProtectionGroupUsed = 10;
constexpr int FireType = 11;

// Tapered-beam block entries.
constexpr int TaperedType = 1, TaperedB = 2, TaperedH1 = 3, TaperedH2 = 4, TaperedH3 = 5, TaperedX = 6;

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// The ';'-separated fields of a row, blanks kept inside a field.
std::vector<std::string> Fields(const std::string& row)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = row.find(';', start);
        out.push_back(windows::Trimmed(row.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

int FieldNumber(const std::vector<std::string>& fields, std::size_t n)
{
    if (n < 1 || n > fields.size())
        return 0;
    std::string text = fields[n - 1];
    double value = 0.0;
    return ParseNumberInRange(text, value, -IntFieldLimit, IntFieldLimit) == 0 ? static_cast<int>(std::trunc(value))
                                                                               : 0;
}

} // namespace

TFireFRM::TFireFRM(QELPUU_data& project, int mode, platform::Dialogs* dialogs)
    : project_(project), dialogs_(windows::DialogsOr(dialogs)), mode_(mode),
      savedFireType_(project.fire.fireInts[FireType])
{
}

std::string TFireFRM::Text(int group, int row) const
{
    return windows::Text(project_, group, row);
}

std::string TFireFRM::DataFile(const std::string& name) const
{
    return windows::ExistingDataFile(project_, name);
}

void TFireFRM::DeriveProtectionGroup()
{
    const int family = project_.sectionFamily;
    if (FireRowCount(project_, ProtectionGroups) == 0) {
        protectionGroup_ = family + 101;
    } else {
        project_.SetDesignVariables(0);
        protectionGroup_ = static_cast<int>(std::trunc(EvaluateFireRow(project_, ProtectionGroups, family + 1)));
    }
}

void TFireFRM::FillProtections()
{
    auto& ints = project_.fire.fireInts;
    ComboBox12.ClearItems();
    ComboBox12.items.push_back(Text(1211, 4));
    protectionRows_.assign(1, 0);
    const int rows = FireRowCount(project_, protectionGroup_);
    for (int r = 1; r <= rows; ++r) {
        ComboBox12.items.push_back(Fields(FireRow(project_, protectionGroup_, r))[0]);
        protectionRows_.push_back(r);
    }
    int entry = 0;
    for (std::size_t i = 1; i < protectionRows_.size(); ++i)
        if (protectionRows_[i] == ints[ProtectionNumber])
            entry = static_cast<int>(i);
    ComboBox12.Select(entry);
}

void TFireFRM::ApplyTextsAndLists()
{
    okText = Text(845, 2);
    cancelText = Text(845, 3);
    helpText = Text(845, 4);
    tabCaptions[Information] = Text(803, 2);
    const double length = project_.geometry.spanLength;
    if (mode_ == 1) {
        caption = tabCaptions[Tapered] = Text(1201, 1);
        for (int i = 1; i <= 6; ++i)
            label[static_cast<std::size_t>(i)].text = Text(1201, i + 1);
        ComboBox1.items = {Text(1201, 8), Text(1201, 9)};
        ComboBox6.items = {Text(1202, 1), Format("%.0f", 0.25 * length), Format("%.0f", 0.5 * length),
                           Format("%.0f", 0.75 * length)};
        return;
    }
    if (mode_ != 2)
        return;
    auto& ints = project_.fire.fireInts;
    if (ints[FireType] < 1)
        ints[FireType] = 1;
    if (ints[ProtectionNumber] < 0)
        ints[ProtectionNumber] = 0;
    project_.SetDesignVariables(0);

    // Design types offered by their formulas.
    ComboBox13.ClearItems();
    designTypeRows_.clear();
    const int typeRows = FireRowCount(project_, DesignTypeOffered);
    for (int i = 1; i <= typeRows; ++i)
        if (EvaluateFireRow(project_, DesignTypeOffered, i) > 0.0) {
            ComboBox13.items.push_back(FireRow(project_, DesignTypeNames, i));
            designTypeRows_.push_back(i);
        }
    int entry = 0;
    for (std::size_t k = 0; k < designTypeRows_.size(); ++k)
        if (designTypeRows_[k] == ints[FireType])
            entry = static_cast<int>(k);
    ComboBox13.Select(entry);
    ints[FireType] = designTypeRows_.empty() ? 1 : designTypeRows_[static_cast<std::size_t>(entry)];

    ComboBox11.ClearItems();
    for (int r = 1; r <= FireRowCount(project_, ResistanceTimes); ++r)
        ComboBox11.items.push_back(FireRow(project_, ResistanceTimes, r));
    ComboBox11.text = num::boxText(project_.fire.fireReals[FireMinutes], 0);

    DeriveProtectionGroup();

    caption = tabCaptions[Fire] = Text(1211, 1);
    Label11.text = Text(1211, 2);
    Label12.text = Text(1211, 3);
    Label13.text = Text(1211, 5);
    Label14.text = Text(1211, 6);
    ComboBox7.items = {Text(1211, 7), Text(1211, 8)};
    TabSheet4Caption = Text(1211, 9);
    TabSheet5Caption = Text(1211, 10);
    const bool fire = project_.fire.fireReals[FireMinutes] > 0.0;
    ComboBox7.Select(fire ? 0 : 1);
    TabSheet4Shown = fire;
    TabSheet5Shown = !fire;
    activeFireTab = fire ? 0 : 1;

    FillProtections();
}

void TFireFRM::FormShow()
{
    ApplyTextsAndLists();
    tabShown.fill(false);
    if (mode_ == 1)
        ShowTapered();
    else if (mode_ == 2)
        ShowFire();
}

void TFireFRM::ShowTapered()
{
    activeTab = Tapered;
    tabShown[Tapered] = true;
    // A tapered member's width is that of the section chosen in the
    // library: the box shows it and offers the library's other widths.
    if (project_.TaperedWidthFromLibrary()) {
        int family = 0, plies = 0;
        double width = 0.0, height = 0.0;
        project_.CurrentSectionDimensions(&family, &width, &height, &plies, 1, -1.0, 0);
        ComboBox2.ClearItems();
        for (double w : project_.TaperedWidths())
            ComboBox2.items.push_back(Format("%.0f", w));
    }
    const auto& t = project_.taperedValues;
    ComboBox1.Select(static_cast<int>(std::trunc(t[TaperedType])));
    ComboBox2.text = num::boxText(t[TaperedB], 0);
    ComboBox3.text = num::boxText(t[TaperedH1], 0);
    ComboBox4.text = num::boxText(t[TaperedH2], 0);
    ComboBox5.text = num::boxText(t[TaperedH3], 0);
    ComboBox6.text = t[TaperedX] == -1.0 ? Text(1202, 1) : num::boxText(t[TaperedX], 0);
    ComboBox1Change();
    help = windows::LoadDataInfoFile(project_, "Taperedinfo.rtf");
    tabShown[Information] = help.kind != windows::InfoKind::None;
}

void TFireFRM::ShowFire()
{
    activeTab = Fire;
    tabShown[Fire] = true;
    const auto& ints = project_.fire.fireInts;
    for (int s = 0; s < 4; ++s) {
        fireCheck[static_cast<std::size_t>(s)].checked = ints[static_cast<std::size_t>(ExposedSide + s)] == 1;
        protCheck[static_cast<std::size_t>(s)].checked = ints[static_cast<std::size_t>(ProtectedSide + s)] == 1;
    }
    if (ComboBox12.items.size() <= 1) {
        Panel3Shown = false;
        RichEdit1Shown = false;
    }
    UpdateProtection();
    char name[64];
    std::snprintf(name, sizeof name, "Firedesigninfo%d.rtf", project_.sectionFamily);
    help = windows::LoadDataInfoFile(project_, name);
    tabShown[Information] = help.kind != windows::InfoKind::None;
    accidentalInfo = windows::LoadDataInfoFile(project_, "Accidentaldesigninfo.rtf");
    RichEdit2Shown = accidentalInfo.kind != windows::InfoKind::None;
}

void TFireFRM::UpdateSides()
{
    project_.SetDesignVariables(0);
    for (int s = 0; s < 4; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        const bool exposure = EvaluateFireRow(project_, ExposureOffered, s + 1) > 0.0;
        fireCheck[i].visible = fireImage[i] = exposure;
        const bool protection = EvaluateFireRow(project_, ProtectionOffered, s + 1) > 0.0;
        protCheck[i].visible = protImage[i] = protection;
    }
    if (FireRowCount(project_, ExposureEnabled) > 0)
        for (int s = 0; s < 4; ++s)
            fireCheck[static_cast<std::size_t>(s)].enabled = EvaluateFireRow(project_, ExposureEnabled, s + 1) > 0.0;
    if (FireRowCount(project_, ProtectionEnabled) > 0)
        for (int s = 0; s < 4; ++s)
            protCheck[static_cast<std::size_t>(s)].enabled = EvaluateFireRow(project_, ProtectionEnabled, s + 1) > 0.0;
}

void TFireFRM::UpdateProtection()
{
    const int entry = ComboBox12.selected;
    const int p = entry >= 0 && entry < static_cast<int>(protectionRows_.size())
                      ? protectionRows_[static_cast<std::size_t>(entry)]
                      : 0;
    int family = project_.sectionFamily;
    int plies = 0;
    project_.CurrentSectionDimensions(&family, &sectionB_, &sectionH_, &plies, 1, -1.0, 0);
    int k = 0;
    if (p != 0) {
        Panel3Shown = true;
        UpdateSides();
        const std::vector<std::string> fields = Fields(FireRow(project_, protectionGroup_, p));
        const int infoGroup = FieldNumber(fields, 9);
        k = FieldNumber(fields, 10);
        Image2.clear();
        if (k >= 1 && k <= FireRowCount(project_, ProtectionPictures))
            Image2 = DataFile(FireRow(project_, ProtectionPictures, k));
        if (Image2.empty())
            Panel3Shown = false;
        RichEdit1.clear();
        std::size_t length = 0;
        for (int r = 1; r <= FireRowCount(project_, infoGroup); ++r) {
            RichEdit1.push_back(FireRow(project_, infoGroup, r));
            length += RichEdit1.back().size() + 1;
        }
        RichEdit1Shown = length > 1;
    } else {
        UpdateSides();
        for (int s = 0; s < 4; ++s) {
            protCheck[static_cast<std::size_t>(s)].visible = false;
            protImage[static_cast<std::size_t>(s)] = false;
        }
        const std::string picture = FireRowCount(project_, NoProtectionPicture) > 0
                                        ? FireRow(project_, NoProtectionPicture, 1)
                                        : std::string("firedesignNOPROT.bmp");
        Image2 = DataFile(picture);
        Panel3Shown = !Image2.empty() && ComboBox12.items.size() >= 2;
        RichEdit1.clear();
        RichEdit1Shown = false;
    }

    if (family == 0 || family == 4 || family == 5)
        Panel8Shown = Panel9Shown = true;
    else if (family == 2 || family == 3 || family == 6)
        Panel8Shown = Panel9Shown = false;
    else if (family == 1)
        Panel8Shown = Panel9Shown = static_cast<int>(std::trunc(EvaluateFireRow(project_, SidePanels, 1))) != 0;

    // The section picture: without group 10 the section is painted.
    k = 0;
    if (FireRowCount(project_, SectionPictureNumbers) > 0)
        k = static_cast<int>(std::floor(EvaluateFireRow(project_, SectionPictureNumbers, project_.sectionFamily + 1)));
    Image7.clear();
    if (k > 0 && k <= FireRowCount(project_, SectionPictures))
        Image7 = DataFile(FireRow(project_, SectionPictures, k));
    PaintBox1Shown = Image7.empty();
}

int TFireFRM::SectionAreaWidth(int viewWidth, int areaHeight) const
{
    const int family = project_.sectionFamily;
    if (!(family == 1 || family == 4 || family == 5) || sectionH_ <= 0.0 || sectionB_ > sectionH_)
        return -1;
    const int w = static_cast<int>(std::trunc(sectionB_ * areaHeight / sectionH_));
    return w > viewWidth ? viewWidth : w;
}

void TFireFRM::SelectDesignType(int row)
{
    if (row <= 0)
        return;
    project_.fire.fireInts[FireType] = row;
    DeriveProtectionGroup();
    auto& ints = project_.fire.fireInts;
    const int stored = ints[ProtectionNumber];
    ints[ProtectionNumber] = 0;  // the list starts again at no protection
    FillProtections();
    ints[ProtectionNumber] = stored;
    ComboBox12.Select(0);
    RichEdit1.clear();
    UpdateProtection();
}

void TFireFRM::ComboBox1Change()
{
    const bool tapered = ComboBox1.selected != 0;
    ComboBox5.visible = ComboBox6.visible = tapered;
    label[5].visible = label[6].visible = tapered;
    const std::string picture = DataFile(tapered ? "modules\\tapered2.bmp" : "modules\\tapered1.bmp");
    if (!picture.empty())
        Image1 = picture;
}

void TFireFRM::ComboBox7Change()
{
    if (ComboBox7.selected == 0) {
        if (project_.fire.fireReals[FireMinutes] == 0.0) {
            project_.fire.fireReals[FireMinutes] = 30.0;
            ComboBox11.text = "30";
            ComboBox11.selected = -1;
        }
        TabSheet4Shown = true;
        TabSheet5Shown = false;
        activeFireTab = 0;
    } else {
        TabSheet5Shown = true;
        TabSheet4Shown = false;
        activeFireTab = 1;
    }
}

void TFireFRM::ComboBox13Change()
{
    const int entry = ComboBox13.selected;
    if (entry < 0 || entry >= static_cast<int>(designTypeRows_.size()))
        return;
    SelectDesignType(designTypeRows_[static_cast<std::size_t>(entry)]);
    for (std::size_t s = 0; s < 4; ++s)
        if (fireCheck[s].visible) {
            fireCheck[s].checked = true;
            protCheck[s].checked = true;
        }
}

void TFireFRM::FireCheckClick(int side)
{
    const std::size_t s = static_cast<std::size_t>(side);
    if (s < 4 && !fireCheck[s].checked)
        protCheck[s].checked = false;
}

void TFireFRM::ProtCheckClick(int side)
{
    const std::size_t s = static_cast<std::size_t>(side);
    if (s < 4 && protCheck[s].checked)
        fireCheck[s].checked = true;
}

bool TFireFRM::ExposureMarkShown(int side) const
{
    const std::size_t s = static_cast<std::size_t>(side);
    return s < 4 && fireImage[s] && fireCheck[s].checked;
}

bool TFireFRM::ProtectionMarkShown(int side) const
{
    const std::size_t s = static_cast<std::size_t>(side);
    return s < 4 && protImage[s] && protCheck[s].checked;
}

void TFireFRM::PaintBox1Paint(Canvas& canvas, int width, int height)
{
    if (paintSection)
        paintSection(canvas, width, height, project_, 0);
}

int TFireFRM::Refuse(const std::string& message, int code)
{
    dialogs_.Message({Text(400, 1), message, platform::Icon::Warning, platform::Buttons::Ok});
    return code < 0 ? code : -1;
}

int TFireFRM::CheckAndStore()
{
    if (mode_ == 1) {
        double b = 0.0, h1 = 0.0, h2 = 0.0;
        auto& t = project_.taperedValues;
        double h3 = t[TaperedH3], x = t[TaperedX];
        // The sizes and the ridge as the wizard and a call take them.
        constexpr ValueRange Size = valuerange::TaperedSize;
        const struct {
            const Control& box;
            double& out;
            int label;
        } fields[] = {{ComboBox2, b, 2}, {ComboBox3, h1, 3}, {ComboBox4, h2, 4}};
        for (const auto& f : fields) {
            std::string text = f.box.text;
            if (const int code = ParseNumberInRange(text, f.out, Size.low, Size.high); code != 0)
                return Refuse(NumberRefusal(label[static_cast<std::size_t>(f.label)].text, f.box.text, Size.low, Size.high),
                              code);
        }
        const bool tapered = ComboBox1.selected != 0;
        if (tapered) {
            std::string text = ComboBox5.text;
            if (const int code = ParseNumberInRange(text, h3, Size.low, Size.high); code != 0)
                return Refuse(NumberRefusal(label[5].text, ComboBox5.text, Size.low, Size.high), code);
            if (!ComboBox6.items.empty() && SameIgnoringCase(windows::Trimmed(ComboBox6.text), ComboBox6.items[0])) {
                x = -1.0;
            } else {
                const double low = valuerange::RidgeEndDistance;
                const double high = project_.geometry.spanLength - valuerange::RidgeEndDistance;
                text = ComboBox6.text;
                if (const int code = ParseNumberInRange(text, x, low, high); code != 0)
                    return Refuse(NumberRefusal(label[6].text, ComboBox6.text, low, high), code);
            }
        }
        // The width is given by the section of that width in the library;
        // a width the library does not hold is refused, naming those it
        // holds, so that no typed width gives way to another unsaid.
        if (const std::string problem = project_.TaperedWidthProblem(b); !problem.empty())
            return Refuse(label[2].text + ": " + ComboBox2.text + " " + problem + ".", -3);
        t[TaperedType] = ComboBox1.selected < 0 ? t[TaperedType] : ComboBox1.selected;
        project_.TakeTaperedWidth(b);
        t[TaperedH1] = h1;
        t[TaperedH2] = h2;
        t[TaperedH3] = h3;
        t[TaperedX] = x;
        return 0;
    }
    if (mode_ != 2)
        return 0;

    // Bounds of the resistance time.
    double low = 1.0, high = 1000.0;
    const int times = FireRowCount(project_, ResistanceTimes);
    if (times > 0) {
        std::string first = FireRow(project_, ResistanceTimes, 1), last = FireRow(project_, ResistanceTimes, times);
        double value = 0.0;
        if (ParseNumberInRange(first, value, -1e9, 1e9) == 0)
            low = value;
        if (ParseNumberInRange(last, value, -1e9, 1e9) == 0)
            high = value;
    }
    const int family = project_.sectionFamily;
    if (FireRowCount(project_, LowestTime) >= family + 1)
        low = EvaluateFireRow(project_, LowestTime, family + 1);
    if (FireRowCount(project_, HighestTime) >= family + 1)
        high = EvaluateFireRow(project_, HighestTime, family + 1);

    auto& fire = project_.fire;
    if (ComboBox7.selected == 1) {
        fire.fireReals[FireMinutes] = 0.0;
        return 0;
    }
    std::string text = ComboBox11.text;
    double minutes = 0.0;
    if (const int code = ParseNumberInRange(text, minutes, low, high); code != 0)
        return Refuse(NumberRefusal(Label11.text, ComboBox11.text, low, high), code);
    auto& ints = fire.fireInts;
    for (int s = 0; s < 4; ++s) {
        ints[static_cast<std::size_t>(ExposedSide + s)] = fireCheck[static_cast<std::size_t>(s)].checked ? 1 : 0;
        ints[static_cast<std::size_t>(ProtectedSide + s)] = protCheck[static_cast<std::size_t>(s)].checked ? 1 : 0;
    }
    const int entry = ComboBox12.selected;
    ints[ProtectionNumber] = entry >= 0 && entry < static_cast<int>(protectionRows_.size())
                                 ? protectionRows_[static_cast<std::size_t>(entry)]
                                 : 0;
    ints[ProtectionGroupUsed] = protectionGroup_;
    const int typeEntry = ComboBox13.selected;
    if (typeEntry >= 0 && typeEntry < static_cast<int>(designTypeRows_.size()))
        ints[FireType] = designTypeRows_[static_cast<std::size_t>(typeEntry)];
    fire.fireReals[FireMinutes] = minutes;
    fire.protectionName = ints[ProtectionNumber] == 0 || entry < 0 ? Text(1211, 4) : ComboBox12.SelectedText();
    return 0;
}

void TFireFRM::CANCELbuttonClick()
{
    project_.fire.fireInts[FireType] = savedFireType_;
}

void TFireFRM::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, mode_ == 1 ? 50 : 49);
}
