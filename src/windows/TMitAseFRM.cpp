#include "TMitAseFRM.h"
#include "ValueRanges.h"

#include "NumberRefusal.h"

#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "VarahtelyLaskenta.h"
#include "WindowText.h"
#include "numbers.h"

#include <cmath>
#include <cstdio>

using windows::Control;

using windows::Format;

namespace {

constexpr int CopyOfferGroup = 24;  // fire data file: copy box per section family
constexpr int ParameterNames = 1;
constexpr int ParameterCaptions = 41;
constexpr int PickListBase = 100;
constexpr int KindChoice = VarahtelyLaskenta::ChoiceKind;

} // namespace

TMitAseFRM::TMitAseFRM(QELPUU_data& project, int page, platform::Dialogs* dialogs)
    : project_(project), dialogs_(windows::DialogsOr(dialogs))
{
    if (page > 10) {
        settings_ = &project.fireSettings;
        situation_ = 2;
        page_ = page - 10;
    } else {
        settings_ = &project.coldSettings;
        situation_ = 1;
        page_ = page;
    }
    loadPositionInUse_ = true;
    deflectionTypeIds_.assign(1, 0);
    memberLength_ = project.geometry.spanLength;
    defaultLk1_ = memberLength_;
    defaultLk2_ = memberLength_;
    double value = 0.0;
    if (HasSetting(setting::LtbDistanceAbove, value) && value > 0.0)
        defaultLk1_ = value;
    if (HasSetting(setting::LtbDistanceBelow, value) && value > 0.0)
        defaultLk2_ = value;
}

std::string TMitAseFRM::Text(int group, int row) const
{
    return windows::Text(project_, group, row);
}

bool TMitAseFRM::HasSetting(int number, double& value) const
{
    return project_.settings.Get(number, value);
}

double TMitAseFRM::Setting(int number, double fallback) const
{
    double value = 0.0;
    return HasSetting(number, value) ? value : fallback;
}

std::string TMitAseFRM::DataFile(const std::string& name) const
{
    return windows::ExistingDataFile(project_, name);
}

void TMitAseFRM::ApplyTexts()
{
    const auto& vocabulary = project_.vocabulary;
    caption = Text(631, 1);
    okText = Text(631, 2);
    cancelText = Text(631, 3);
    helpText = Text(631, 4);
    tabCaptions[Help] = Text(631, 5);
    CopyToFreCheck.text = Text(631, 6);

    tabCaptions[Buckling] = Text(632, 1);
    for (int axis = 0; axis < 2; ++axis) {
        const int base = axis == 0 ? 2 : 8;
        nurjCheck[axis].text = Text(632, base);
        epakLabel[axis].text = Text(632, base + 1);
        kerroinRB[axis].text = Text(632, base + 2);
        kerroinLabel[axis].text = Text(632, base + 3);
        pituusRB[axis].text = Text(632, base + 4);
        pituusLabel[axis].text = Text(632, base + 5);
    }

    tabCaptions[LateralTorsional] = Text(633, 1);
    Label7.text = Text(633, 2);
    tuentaRB[1].text = Text(633, 3);
    Label1.text = Text(633, 4);
    tuentaRB[2].text = Text(633, 5);
    Label9.text = Text(633, 6);
    tuentaRB[3].text = Text(633, 7);
    Label10.text = Text(633, 8);
    tuentaRB[4].text = Text(633, 9);
    if (vocabulary.GetRowCount(633) >= 10) {
        tuentaRB[5].text = Text(633, 10);
        tuentaRB[7].text = Text(633, 11);
        tuentaRB[6].text = Text(633, 12);
        tuentaRB[8].text = Text(633, 13);
    } else {
        for (int i : {5, 6, 7, 8})
            tuentaRB[static_cast<std::size_t>(i)].visible = false;
    }

    const int positions = vocabulary.GetRowCount(637);
    Label13.text = Text(637, 1);
    ComboBox1.ClearItems();
    if (positions >= 2)
        for (int r = 2; r <= positions; ++r)
            ComboBox1.items.push_back(Text(637, r));
    Label14.text = Text(1241, 1);
    ComboBox2.ClearItems();
    const int plyRows = vocabulary.GetRowCount(1241);
    for (int r = 2; r <= plyRows; ++r)
        ComboBox2.items.push_back(Text(1241, r));

    tabCaptions[Deflections] = Text(634, 1);
    Label31.text = Text(634, 2);
    Label33.text = Text(634, 3);
    Label34.text = Text(634, 4);
    Label11.text = Text(634, 6);
    Label37.text = Text(634, 5);
    Label37B.text = Text(634, 5);
    if (vocabulary.GetRowCount(636) > 0) {
        Label37.text = Text(636, 1);
        Label37B.text = Text(636, 2);
    }
    Label38.text = Text(636, 3);
    Label39.text = Text(636, 4);
    Label12.text = SheetRowText(project_.functionsSheet, 401, 1);

    tabCaptions[Stress] = Text(635, 1);
    OsaVarmuusLabel.text = Text(635, 2);

    // Load position: only where the section family's rule uses it.
    const int family = project_.sectionFamily;
    bool positionHidden = positions < 2;
    if (family == 1 && Setting(setting::LtbLoadAdjustRectangular, 1.0) == 0.0)
        positionHidden = true;
    if (family == 0 && Setting(setting::LtbLoadAdjustIJoist, 0.0) == 0.0)
        positionHidden = true;
    if (family == 4 && Setting(setting::LtbLoadAdjustGluedI, 0.0) == 0.0)
        positionHidden = true;
    if (family == 5 && Setting(setting::LtbLoadAdjustGluedBox, 1.0) == 0.0)
        positionHidden = true;
    if (positionHidden) {
        Label13.visible = false;
        ComboBox1.visible = false;
        loadPositionInUse_ = false;
    }
    const bool plyOffered =
        plyRows > 1 && family == 1 && Setting(setting::PlyBeamChoiceOffered, setting::PlyBeamChoiceOffered.fallback) == 1.0;
    Label14.visible = plyOffered;
    ComboBox2.visible = plyOffered;
    if (Setting(setting::LateralSupportTable, setting::LateralSupportTable.fallback) == 0.0) {
        tuentaRB[5].visible = false;
        tuentaRB[6].visible = false;
    }
}

void TMitAseFRM::FormShow()
{
    const int fireOffered = static_cast<int>(std::trunc(Setting(setting::FireDesign, setting::FireDesign.fallback)));
    ApplyTexts();
    project_.SetDesignVariables(1);

    // The copy box: offered by the fire data file per section family.
    int offer = 1;
    const int family = project_.sectionFamily;
    if (family >= 0 && windows::FireRowCount(project_, CopyOfferGroup) > family)
        offer = static_cast<int>(std::floor(windows::EvaluateFireRow(project_, CopyOfferGroup, family + 1)));
    if (situation_ == 2 || fireOffered == 0)
        offer = 0;
    Panel10.visible = offer != 0;
    CopyToFreCheck.visible = Panel10.visible;
    CopyToFreCheck.checked = false;

    tabShown.fill(false);
    help = windows::InfoFile{};
    if (project_.vocabulary.GetRowCount(11) > 3) {
        help = windows::LoadDataInfoFile(project_, Text(11, page_ + 3));
        tabShown[Help] = help.kind != windows::InfoKind::None;
    }
    switch (page_) {
    case 1: FillBuckling(); break;
    case 2: FillLateralTorsional(); break;
    case 3: FillDeflections(); break;
    case 4: FillStress(); break;
    default: break;
    }
    if (page_ >= 1 && page_ <= 4) {
        activeTab = page_ - 1;
        tabShown[static_cast<std::size_t>(activeTab)] = true;
    }
}

void TMitAseFRM::FillBuckling()
{
    const auto& vocabulary = project_.vocabulary;
    std::vector<std::string> factors = {"2.5", "2.25", "1.5", "1.2", "1.0", "0.85", "0.7"};
    if (vocabulary.GetRowCount(482) > 0) {
        factors.clear();
        for (int r = 1; r <= vocabulary.GetRowCount(482); ++r)
            factors.push_back(Text(482, r));
    }
    const bool eccentricityHidden = project_.designCodeVersion == 3 || project_.designCodeVersion == 4;
    const MitoitusAsetukset& s = *settings_;
    const int on[2] = {s.yBucklingOn, s.zBucklingOn};
    const double eccentricity[2] = {s.yEccentricity, s.zEccentricity};
    const int mode[2] = {s.yBucklingLengthMode, s.zBucklingLengthMode};
    const double factor[2] = {s.yBucklingFactor, s.zBucklingFactor};
    const double length[2] = {s.yBucklingLength, s.zBucklingLength};
    for (int a = 0; a < 2; ++a) {
        nurjKerr[a].items = factors;
        epak[a].items = {"L/50", "L/100", "L/150", "L/200", "L/250", "L/300", "L/350", "L/400"};
        epak[a].visible = !eccentricityHidden;
        epakLabel[a].visible = !eccentricityHidden;
        nurjCheck[a].checked = on[a] == 1;
        epak[a].Select(static_cast<int>(std::trunc(eccentricity[a] * 0.02)) - 1);
        lengthMode[a] = mode[a] != 1;
        kerroinRB[a].checked = !lengthMode[a];
        pituusRB[a].checked = lengthMode[a];
        nurjKerr[a].selected = -1;
        nurjKerr[a].text = num::boxText(factor[a], 2);
        lc[a].text = num::boxText(length[a], 1);
        lc[a].enabled = pituusLabel[a].enabled = lengthMode[a];
        nurjKerr[a].enabled = kerroinLabel[a].enabled = !lengthMode[a];
    }
}

void TMitAseFRM::FillLateralTorsional()
{
    if (Panel10.visible)
        CopyToFreCheck.checked = true;
    Lk1CB.ClearItems();
    for (int i = 1; i <= 10; ++i)
        Lk1CB.items.push_back(Format("%.0f", i * 0.1 * memberLength_));
    Lk2CB.items = Lk1CB.items;
    const auto choose = [](double value, int spans, int spacing, int full, int user) {
        if (value == LtbDistanceSpans)
            return spans;
        if (value == LtbDistanceLateralSupports)
            return spacing;
        if (value == LtbDistanceFullySupported)
            return full;
        return user;
    };
    const MitoitusAsetukset& s = *settings_;
    ltbAbove = choose(s.ltbDistanceAbove, 2, 5, 7, 1);
    ltbBelow = choose(s.ltbDistanceBelow, 4, 6, 8, 3);
    Label1.visible = Lk1CB.visible = ltbAbove == 1;
    Lk1CB.text = num::boxText(ltbAbove == 1 ? s.ltbDistanceAbove : defaultLk1_, 0);
    Label10.visible = Lk2CB.visible = ltbBelow == 3;
    Lk2CB.text = num::boxText(ltbBelow == 3 ? s.ltbDistanceBelow : defaultLk2_, 0);
    if (!(project_.structureType == 4 || project_.StructureTypeCode() == 5)) {
        tuentaRB[5].visible = false;
        tuentaRB[6].visible = false;
    }
    if (s.loadPosition >= 0 && s.loadPosition < static_cast<int>(ComboBox1.items.size()))
        ComboBox1.Select(s.loadPosition);
    if (s.plyBeamMode >= 0 && s.plyBeamMode < static_cast<int>(ComboBox2.items.size()))
        ComboBox2.Select(s.plyBeamMode);
    ShowSupportPictures(0);
}

void TMitAseFRM::ShowSupportPictures(int which)
{
    const auto load = [this](const char* format, const char* fallback, int index, std::string& target) {
        char name[64];
        std::snprintf(name, sizeof name, format, index);
        std::string file = DataFile(name);
        if (file.empty())
            file = DataFile(fallback);
        if (!file.empty())
            target = file;
        return !file.empty();
    };
    if (which == 0 || which == 1) {
        const int index = ltbAbove == 1 ? 1 : ltbAbove == 2 ? 2 : ltbAbove == 7 ? 3 : 4;
        load("modules\\torsional1%d.bmp", "modules\\torsional1.bmp", index, picture1);
    }
    if (which == 0 || which == 2) {
        const int index = ltbBelow == 3 ? 1 : ltbBelow == 4 ? 2 : ltbBelow == 8 ? 3 : 4;
        Image2Shown = load("modules\\torsional2%d.bmp", "modules\\torsional2.bmp", index, picture2);
    }
}

void TMitAseFRM::UpdateLoadPositionBox()
{
    if (!loadPositionInUse_)
        return;
    const bool hidden = ltbAbove == 7 && ltbBelow == 8;
    Label13.visible = !hidden;
    ComboBox1.visible = !hidden;
}

void TMitAseFRM::KiepahdusTuentaVali1RBClick()
{
    Label1.visible = Lk1CB.visible = ltbAbove == 1;
    if (ltbAbove == 1)
        Lk1CB.text = num::boxText(defaultLk1_, 0);
    UpdateLoadPositionBox();
    ShowSupportPictures(1);
}

void TMitAseFRM::KiepahdusTuentaVali3RBClick()
{
    Label10.visible = Lk2CB.visible = ltbBelow == 3;
    if (ltbBelow == 3)
        Lk2CB.text = num::boxText(defaultLk2_, 0);
    UpdateLoadPositionBox();
    ShowSupportPictures(2);
}

void TMitAseFRM::FactorModeClick(int a, bool lengthChosen)
{
    lengthMode[a] = lengthChosen;
    kerroinRB[a].checked = !lengthChosen;
    pituusRB[a].checked = lengthChosen;
    nurjKerr[a].enabled = kerroinLabel[a].enabled = !lengthChosen;
    lc[a].enabled = pituusLabel[a].enabled = lengthChosen;
    if (lengthChosen)
        lc[a].text = num::boxText(memberLength_, 0);
    else
        nurjKerr[a].text = "1.00";
}

void TMitAseFRM::YnurjKerroinRBClick() { FactorModeClick(0, false); }
void TMitAseFRM::YnurjPituusRBClick() { FactorModeClick(0, true); }
void TMitAseFRM::ZnurjKerroinRBClick() { FactorModeClick(1, false); }
void TMitAseFRM::ZnurjPituusRBClick() { FactorModeClick(1, true); }

void TMitAseFRM::FillDeflections()
{
    const int p62 = static_cast<int>(std::trunc(Setting(setting::AdditionalCreepFactor, 0.0)));
    const int p472 = static_cast<int>(std::trunc(Setting(setting::PreCamberOffered, 0.0)));
    VarahtelyLaskenta& sheet = project_.functionsSheet;
    Panel8Shown = p62 != 0 && !(p62 > 0 && sheet.LineCount() < 10);

    const auto& vocabulary = project_.vocabulary;
    const WizardVektori& model = project_.modelFile;
    std::vector<std::string> relative{Text(481, 1)}, absolute{Text(481, 1)};
    if (model.HasGroup(22) && model.GetRowCount(22) > 0) {
        for (int r = 1; r <= model.GetRowCount(22); ++r)
            relative.push_back(Format("%.0f", model.GetLineReal(22, r)));
    } else {
        for (int i = 1; i <= 10; ++i)
            relative.push_back(std::to_string(50 * i));
    }
    if (model.HasGroup(23) && model.GetRowCount(23) > 0) {
        for (int r = 1; r <= model.GetRowCount(23); ++r)
            absolute.push_back(Format("%.1f", model.GetLineReal(23, r)));
    } else {
        for (int i = 1; i <= 10; ++i)
            absolute.push_back(Format("%.1f", i));
    }

    // The offered types: the limit kind is not "--" and the model file's
    // flag for (kind, limit) is set.
    std::vector<std::string> types{Text(481, 2)};
    deflectionTypeIds_.assign(1, 0);
    const bool fireTexts = situation_ == 2 && vocabulary.GetRowCount(472) > 4;
    const Qelvektori& flags = model.flagTable;
    for (int u = 1; u <= 4; ++u)
        for (int v = 1; v <= DeflectionKindSelectors; ++v) {
            if (Text(471, v) == "--")
                continue;
            if (u - 1 >= flags.rowCount || flags.GetInt(u - 1, v - 1) == 0)
                continue;
            deflectionTypeIds_.push_back(10 * (u - 1) + v);
            types.push_back(Text(471, v) + " " + Text(472, fireTexts ? u + 4 : u));
        }

    const Qelvektori& table = settings_->allowedDeflections;
    for (int i = 0; i < DeflectionRows; ++i) {
        Control& type = ylaji[static_cast<std::size_t>(i)];
        Control& rel = ylper[static_cast<std::size_t>(i)];
        Control& mm = ymm[static_cast<std::size_t>(i)];
        type.items = types;
        rel.items = relative;
        mm.items = absolute;
        type.Select(0);
        rel.Select(0);
        mm.Select(0);
        if (i >= table.rowCount)
            continue;
        const int id = table.GetInt(i, AllowedDeflectionInt::Kind);
        int entry = 0;
        for (std::size_t k = 1; k < deflectionTypeIds_.size(); ++k)
            if (deflectionTypeIds_[k] == id) {
                entry = static_cast<int>(k);
                break;
            }
        type.Select(entry);
        if (entry == 0)
            continue;
        const double lx = table.GetReal(i, AllowedDeflectionReal::Relative);
        const double limit = table.GetReal(i, AllowedDeflectionReal::Absolute);
        if (lx > 0.0) {
            rel.selected = -1;
            rel.text = num::boxText(lx, 0);
        }
        if (limit > 0.0) {
            mm.selected = -1;
            mm.text = num::boxText(limit, 2);
        }
    }

    UlokeKerroinCB.items = {"1.00", "2.00"};
    UlokeKerroinCB2.items = {"1.00", "2.00"};
    EsikorotusCB.items = {"0.00", "5.00", "10.00", "15.00", "20.00", "25.00", "30.00"};
    UlokeKerroinCB.text = num::boxText(settings_->cantileverFactor1, 2);
    UlokeKerroinCB2.text = num::boxText(settings_->cantileverFactor2, 2);
    EsikorotusCB.text = num::boxText(settings_->preCamber, 2);
    const bool camber = project_.geometry.IsSimpleSingleSpan() && p472 != 0;
    Label38.visible = Label39.visible = EsikorotusCB.visible = camber;

    creepRows.clear();
    creepParameters_.clear();
    if (Panel8Shown) {
        const int count = sheet.ParameterCount();
        for (int p = 1; p <= count; ++p) {
            CreepParameter parameter;
            parameter.kind = sheet.ParameterKind(p);
            parameter.name = windows::Trimmed(SheetRowText(sheet, ParameterNames, p));
            // The range an input file's line takes too.
            const VarahtelyLaskenta::ValueRule rule = sheet.RuleOf(parameter.name);
            parameter.low = rule.low;
            parameter.high = rule.high;
            windows::ValueListRow row;
            sheet.ParameterLine(ParameterCaptions, p, &row.key, nullptr);
            sheet.VariableValueText(parameter.name, row.value);
            const int pickGroup = PickListBase + p;
            const int items = sheet.HasGroup(pickGroup) ? sheet.GetRowCount(pickGroup) : 0;
            for (int k = 1; k <= items; ++k)
                row.pickList.push_back(SheetRowText(sheet, pickGroup, k));
            if (parameter.kind == KindChoice) {
                const int pick = std::atoi(row.value.c_str());
                if (pick >= 1 && pick <= items)
                    row.value = row.pickList[static_cast<std::size_t>(pick) - 1];
            }
            row.edit = items == 0 ? windows::RowEdit::Plain
                                  : parameter.kind == KindChoice ? windows::RowEdit::PickOnly : windows::RowEdit::PickList;
            creepRows.push_back(std::move(row));
            creepParameters_.push_back(std::move(parameter));
        }
    }
    deflectionsPicture = DataFile("modules\\deflections.bmp");
    Panel9Shown = !deflectionsPicture.empty();
}

void TMitAseFRM::FillStress()
{
    const double current =
        situation_ == 2 ? project_.materials.systemFactorFire : project_.materials.systemFactorNormal;
    OsaVarmuusCB.ClearItems();
    OsaVarmuusCB.items.push_back(num::boxText(current, 2));
    if (project_.designCodeVersion == 4) {
        OsaVarmuusLabel.text = Text(473, 9);
        double value = 0.0;
        if (HasSetting(setting::SystemFactorLowest, value))
            OsaVarmuusCB.items.push_back(num::boxText(value, 2));
        if (HasSetting(setting::SystemFactorHighest, value))
            OsaVarmuusCB.items.push_back(num::boxText(value, 2));
    }
    if (OsaVarmuusCB.items.empty())
        OsaVarmuusCB.items.push_back("1.00");
    OsaVarmuusCB.Select(0);
    double p44 = 0.0;
    if (HasSetting(setting::SystemFactorListSwitch, p44))
        OsaVarmuusCB.enabled = p44 > 0.0;
    std::string name = "ksys_info.rtf";
    if (project_.vocabulary.GetRowCount(11) > 1)
        name = Text(11, 2);
    ksysInfo = windows::LoadDataInfoFile(project_, name);
    KsysInfoREShown = ksysInfo.kind != windows::InfoKind::None;
}

int TMitAseFRM::Refuse(const std::string& message, int code)
{
    dialogs_.Message({Text(400, 1), message, platform::Icon::Warning, platform::Buttons::Ok});
    return code < 0 ? code : -1;
}

int TMitAseFRM::CheckBuckling(MitoitusAsetukset& s, int store)
{
    double factor[2] = {s.yBucklingFactor, s.zBucklingFactor};
    double length[2] = {s.yBucklingLength, s.zBucklingLength};
    for (int a = 0; a < 2; ++a) {
        if (!lengthMode[a]) {
            std::string text = nurjKerr[a].text;
            constexpr ValueRange Factor = valuerange::BucklingFactor;
            const int code = ParseNumberInRange(text, factor[a], Factor.low, Factor.high);
            if (code != 0)
                return Refuse(NumberRefusal(kerroinLabel[a].text, nurjKerr[a].text, Factor.low, Factor.high), code);
        } else {
            std::string text = lc[a].text;
            constexpr ValueRange Length = valuerange::BucklingLength;
            const int code = ParseNumberInRange(text, length[a], Length.low, Length.high);
            if (code != 0)
                return Refuse(NumberRefusal(pituusLabel[a].text, lc[a].text, Length.low, Length.high), code);
        }
    }
    if (store != 1)
        return 0;
    s.yBucklingOn = nurjCheck[0].checked ? 1 : 0;
    s.zBucklingOn = nurjCheck[1].checked ? 1 : 0;
    s.yEccentricity = (epak[0].selected + 1) * 50.0;
    s.zEccentricity = (epak[1].selected + 1) * 50.0;
    s.yBucklingFactor = factor[0];
    s.zBucklingFactor = factor[1];
    s.yBucklingLength = length[0];
    s.zBucklingLength = length[1];
    s.yBucklingLengthMode = lengthMode[0] ? 2 : 1;
    s.zBucklingLengthMode = lengthMode[1] ? 2 : 1;
    return 0;
}

int TMitAseFRM::CheckLateralTorsional(MitoitusAsetukset& s, int store)
{
    const double lowest = Setting(setting::LtbDistanceMinimum, setting::LtbDistanceMinimum.fallback);
    const auto distance = [&](int chosen, int spans, int spacing, int full, const Control& box, const Control& label,
                              double& out) {
        if (chosen == spans) {
            out = LtbDistanceSpans;
            return 0;
        }
        if (chosen == spacing) {
            out = LtbDistanceLateralSupports;
            return 0;
        }
        if (chosen == full) {
            out = LtbDistanceFullySupported;
            return 0;
        }
        std::string text = box.text;
        constexpr double longest = valuerange::LongestLtbDistance;
        const int code = ParseNumberInRange(text, out, lowest, longest);
        return code == 0 ? 0 : Refuse(NumberRefusal(label.text, box.text, lowest, longest), code);
    };
    double above = 0.0, below = 0.0;
    if (const int code = distance(ltbAbove, 2, 5, 7, Lk1CB, Label1, above); code != 0)
        return code;
    if (const int code = distance(ltbBelow, 4, 6, 8, Lk2CB, Label10, below); code != 0)
        return code;
    if (store != 1)
        return 0;
    s.ltbDistanceAbove = above;
    s.ltbDistanceBelow = below;
    if (ComboBox1.visible && ComboBox1.selected >= 0)
        s.loadPosition = ComboBox1.selected;
    if (ComboBox2.visible && ComboBox2.selected >= 0)
        s.plyBeamMode = ComboBox2.selected;
    return 0;
}

int TMitAseFRM::CheckDeflections(MitoitusAsetukset& s, int store)
{
    double factor1 = 0.0, factor2 = 0.0, camber = 0.0;
    constexpr ValueRange Factor = valuerange::CantileverFactor;
    std::string text = UlokeKerroinCB.text;
    if (const int code = ParseNumberInRange(text, factor1, Factor.low, Factor.high); code != 0)
        return Refuse(NumberRefusal(Label37.text, UlokeKerroinCB.text, Factor.low, Factor.high), code);
    text = UlokeKerroinCB2.text;
    if (const int code = ParseNumberInRange(text, factor2, Factor.low, Factor.high); code != 0)
        return Refuse(NumberRefusal(Label37B.text, UlokeKerroinCB2.text, Factor.low, Factor.high), code);
    if (EsikorotusCB.visible) {
        text = EsikorotusCB.text;
        constexpr ValueRange Camber = valuerange::PreCamber;
        if (const int code = ParseNumberInRange(text, camber, Camber.low, Camber.high); code != 0)
            return Refuse(NumberRefusal(Label38.text, EsikorotusCB.text, Camber.low, Camber.high), code);
    }
    struct Row { int id; double lx, mm; };
    std::vector<Row> used;
    const int types = static_cast<int>(deflectionTypeIds_.size()) - 1;
    for (int i = 0; i < DeflectionRows; ++i) {
        const Control& type = ylaji[static_cast<std::size_t>(i)];
        const Control& rel = ylper[static_cast<std::size_t>(i)];
        const Control& mm = ymm[static_cast<std::size_t>(i)];
        if (type.selected < 1 || type.selected > types)
            continue;
        Row row{deflectionTypeIds_[static_cast<std::size_t>(type.selected)], 0.0, 0.0};
        const std::string typeText = type.SelectedText();
        if (rel.text != (rel.items.empty() ? std::string() : rel.items[0])) {
            text = rel.text;
            constexpr ValueRange Ratio = valuerange::DeflectionRatio;
            if (const int code = ParseNumberInRange(text, row.lx, Ratio.low, Ratio.high); code != 0)
                return Refuse(NumberRefusal(typeText + ", " + windows::Trimmed(Label33.text), rel.text, Ratio.low,
                                            Ratio.high),
                              code);
        }
        if (mm.text != (mm.items.empty() ? std::string() : mm.items[0])) {
            text = mm.text;
            constexpr ValueRange Limit = valuerange::DeflectionLimit;
            if (const int code = ParseNumberInRange(text, row.mm, Limit.low, Limit.high); code != 0)
                return Refuse(NumberRefusal(typeText + ", " + windows::Trimmed(Label34.text), mm.text, Limit.low,
                                            Limit.high),
                              code);
        }
        used.push_back(row);
    }
    std::vector<std::string> values(creepRows.size());
    for (std::size_t r = 0; r < creepRows.size() && r < creepParameters_.size(); ++r) {
        const CreepParameter& parameter = creepParameters_[r];
        if (parameter.kind == KindChoice) {
            values[r] = std::to_string(creepRows[r].PickPosition());
            continue;
        }
        text = creepRows[r].value;
        double value = 0.0;
        if (const int code = ParseNumberInRange(text, value, parameter.low, parameter.high); code != 0)
            return Refuse(NumberRefusal(creepRows[r].key, creepRows[r].value, parameter.low, parameter.high), code);
        values[r] = text;
    }
    // One message for one OK: the empty table is told only when every field
    // was good.
    if (used.empty())
        return Refuse(Text(634, 7), -1);
    if (store != 1)
        return 0;
    s.cantileverFactor1 = factor1;
    s.cantileverFactor2 = factor2;
    s.cantileverFactor = factor2 < factor1 ? factor2 : factor1;
    s.preCamber = EsikorotusCB.visible ? camber : 0.0;
    s.allowedDeflections.Clear();
    for (const Row& row : used) {
        char line[96];
        std::snprintf(line, sizeof line, "%d;%.10g;%.10g", row.id, row.lx, row.mm);
        s.AddAllowedDeflection(line);
    }
    if (Panel8Shown)
        for (std::size_t r = 0; r < values.size() && r < creepParameters_.size(); ++r)
            project_.functionsSheet.Evaluator().SetVariable(creepParameters_[r].name, values[r]);
    return 0;
}

int TMitAseFRM::CheckStress(int store)
{
    const double low = Setting(setting::SystemFactorLowest, setting::SystemFactorLowest.fallback);
    const double high = Setting(setting::SystemFactorHighest, setting::SystemFactorHighest.fallback);
    std::string text = OsaVarmuusCB.selected >= 0 ? OsaVarmuusCB.SelectedText() : OsaVarmuusCB.text;
    double value = 0.0;
    if (const int code = ParseNumberInRange(text, value, low, high); code != 0) {
        const std::string typed = OsaVarmuusCB.selected >= 0 ? OsaVarmuusCB.SelectedText() : OsaVarmuusCB.text;
        return Refuse(NumberRefusal(OsaVarmuusLabel.text, typed, low, high), code);
    }
    if (store != 1)
        return 0;
    if (situation_ == 1)
        project_.materials.systemFactorNormal = value;
    if (situation_ == 2 || CopyToFreCheck.checked)
        project_.materials.systemFactorFire = value;
    return 0;
}

int TMitAseFRM::CheckAndStorePage(int page, int store)
{
    MitoitusAsetukset& s = *settings_;
    switch (page) {
    case 1: return CheckBuckling(s, store);
    case 2: return CheckLateralTorsional(s, store);
    case 3: return CheckDeflections(s, store);
    case 4: return CheckStress(store);
    default: return 0;
    }
}

bool TMitAseFRM::OKbuttonClick()
{
    if (CheckAndStorePage(page_, 0) < 0)
        return false;
    CheckAndStorePage(page_, 1);
    if (CopyToFreCheck.checked && Panel10.visible) {
        MitoitusAsetukset* own = settings_;
        settings_ = &project_.fireSettings;
        CheckAndStorePage(page_, 1);
        settings_ = own;
    }
    return true;
}

void TMitAseFRM::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, 7 + page_);
}
