#include "TAsetuksetFRM.h"
#include "textfile.h"

#include "NumberRefusal.h"

#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "VarahtelyLaskenta.h"
#include "WindowText.h"
#include "numbers.h"

#include <cmath>
#include <cstdio>

using windows::Text;

namespace {

constexpr int ParameterNames = 1;
constexpr int VisibilityFormulas = 40;
constexpr int RowCaptions = 41;
constexpr int PickListBase = 100;
constexpr int FamilyListBase = 401;
constexpr int HelpFileGroup = 500;
constexpr int InformationFileGroup = 501;
constexpr int KindNumber = VarahtelyLaskenta::NumberKind;
constexpr int KindChoice = VarahtelyLaskenta::ChoiceKind;

// A setting truncated toward zero, or the fallback when the project lacks it.
int Truncated(const QELPUU_data& project, int number, int fallback)
{
    double value = 0.0;
    return project.settings.Get(number, value) ? static_cast<int>(std::trunc(value)) : fallback;
}

} // namespace

TAsetuksetFRM::TAsetuksetFRM(QELPUU_data& project, int mode, platform::Dialogs* dialogs)
    : project_(project), dialogs_(windows::DialogsOr(dialogs)), mode_(mode)
{
}

std::string TAsetuksetFRM::DataFile(const std::string& name) const
{
    std::string path = windows::Trimmed(name);
    if (path.empty())
        return "";
    return project_.DataFilePath(path, 1, 1) == 1 ? path : std::string();
}

void TAsetuksetFRM::ApplyLanguageTexts()
{
    // Each mode has its own title, so that the windows can be told apart:
    // general settings 801/1, analysis options 801/5, floor vibration 801/6.
    caption = Text(project_, 801, mode_ == 0 ? 5 : mode_ == 1 ? 6 : 1);
    okText = Text(project_, 801, 2);
    cancelText = Text(project_, 801, 3);
    helpText = Text(project_, 801, 4);
    pageCaptions = {Text(project_, 802, 1), Text(project_, 803, 1), Text(project_, 803, 2),
                    Text(project_, 1231, 1), Text(project_, 803, 4)};
    shearDeflectionText = Text(project_, 802, 2);
    shearForcesText = Text(project_, 802, 3);
    selfWeightText = Text(project_, 802, 4);
    shearReductionText = Text(project_, 802, 5);
    shearReductionLabel = Text(project_, 802, 6);
    slopedText = Text(project_, 802, 7);
    slopedLabel = Text(project_, 802, 8);
    bearingLabel = Text(project_, 804, 1);
    methodLabel = Text(project_, 803, 3);
    printLabel = Text(project_, 1231, 2);
    hangerLabel = Text(project_, 1231, 5);

    const auto& vocabulary = project_.vocabulary;
    const int setting702 = Truncated(project_, setting::TaperedEdgeCheckOffered, setting::TaperedEdgeCheckOffered.FallbackInt());

    // Bearing method: the methods of the bearing sheet.
    bearingItems.clear();
    bearingShown = false;
    bearingSelected = -1;
    if (vocabulary.GetRowCount(804) > 0) {
        const int n = project_.bearingSheet.HasGroup(20) ? project_.bearingSheet.GetRowCount(20) : 0;
        for (int r = 1; r <= n; ++r)
            bearingItems.push_back(project_.bearingSheet.GetRow(20, r));
        bearingShown = n > 0;
        if (bearingShown)
            bearingSelected = project_.bearingMethod > n ? 0 : project_.bearingMethod - 1;
        if (bearingSelected < -1)
            bearingSelected = -1;
    }

    // Additional shear check on the tapered edge: rectangular and ply
    // sections only.
    taperedItems.clear();
    taperedSelected = -1;
    const int taperedRows = vocabulary.GetRowCount(1251);
    taperedShown = taperedRows >= 2 && project_.sectionFamily == 1 && setting702 == 1;
    taperedLabel = Text(project_, 1251, 1);
    if (taperedShown) {
        for (int r = 2; r <= taperedRows; ++r)
            taperedItems.push_back(vocabulary.GetText(1251, r));
        const int stored = project_.coldSettings.taperedEdgeShearCheck;
        if (stored >= 0 && stored < static_cast<int>(taperedItems.size()))
            taperedSelected = stored;
    }

    // Vibration methods of the model file.
    methods.clear();
    const int methodRows = project_.modelFile.HasGroup(61) ? project_.modelFile.GetRowCount(61) : 0;
    methodPanelShown = methodRows >= 2;
    if (methodPanelShown)
        for (int r = 1; r <= methodRows; ++r)
            methods.push_back(project_.modelFile.GetRow(61, r));

    printItems = {Text(project_, 1231, 3), Text(project_, 1231, 4)};

    hangerItems.clear();
    const int hangerRows = vocabulary.GetRowCount(12);
    hangerShown = hangerRows >= 2;
    if (hangerShown)
        for (int r = 1; r <= hangerRows; ++r)
            hangerItems.push_back(vocabulary.GetText(12, r));
}

void TAsetuksetFRM::LoadVibrationHelp(int group, int vocabularyRow, int minimumRows, windows::InfoFile& target)
{
    std::string name;
    const auto& sheet = project_.vibrationSheet;
    if (sheet.HasGroup(group) && sheet.GetRowCount(group) > 0)
        name = sheet.GetRow(group, 1);
    else if (project_.vocabulary.GetRowCount(11) > minimumRows)
        name = project_.vocabulary.GetText(11, vocabularyRow);
    target = windows::LoadDataInfoFile(project_, name);
}

void TAsetuksetFRM::FormShow()
{
    ApplyLanguageTexts();
    pageShown.fill(false);
    const int setting308 = Truncated(project_, setting::ShearReduction, setting::ShearReduction.FallbackInt());
    const int setting310 = Truncated(project_, setting::ShearReductionOffered, setting::ShearReductionOffered.FallbackInt());
    const int setting631 = Truncated(project_, setting::SlopedNotchOptionOffered, setting::SlopedNotchOptionOffered.FallbackInt());

    help = windows::InfoFile{};
    information = windows::InfoFile{};
    informationShown = false;
    pictureFile.clear();

    if (mode_ == 0) {
        pageShown[Analysis] = true;
        if (project_.vocabulary.GetRowCount(11) > 11)
            help = windows::LoadDataInfoFile(project_, project_.vocabulary.GetText(11, 12));
        pageShown[Help] = help.kind != windows::InfoKind::None;
        shearDeflection = project_.shearInDeflections == 1;
        shearForces = project_.shearInForces == 1;
        selfWeight = project_.selfWeightAsDeadLoad == 1;
        shearReductionShown = setting310 != 0;
        shearReduction = setting308 >= 1;
        slopedShown = setting631 == 1;
        sloped = project_.slopedNotchReduction == 1;
    } else if (mode_ == 1) {
        pageShown[Vibration] = true;
        if (project_.vibrationMethod > static_cast<int>(methods.size())) {
            project_.vibrationMethod = 1;
            methodSelected = -1;
        } else {
            methodSelected = project_.vibrationMethod >= 1 ? project_.vibrationMethod - 1 : -1;
        }
        LoadVibrationHelp(HelpFileGroup, 3, 2, help);
        pageShown[Help] = help.kind != windows::InfoKind::None;
        LoadVibrationHelp(InformationFileGroup, 11, 10, information);
        informationShown = information.PlainText().size() >= 2;
        FillVibrationParameters();
        pictureFile = DataFile("modules/vibration_info.bmp");
        pageShown[Picture] = !pictureFile.empty();
    } else if (mode_ == 2) {
        pageShown[General] = true;
        double value = 0.0;
        printSelected = project_.settings.Get(setting::PrintMode, value) ? (value == 3.0 ? 1 : 0) : -1;
        hangerSelected = -1;
        if (hangerShown && project_.settings.Get(setting::HangerLibrary, value)) {
            const int item = static_cast<int>(std::floor(value)) - 1;
            if (item >= 0 && item < static_cast<int>(hangerItems.size()))
                hangerSelected = item;
        }
    }
    shown_ = true;
}

int TAsetuksetFRM::ParameterKind(int i)
{
    return project_.vibrationSheet.ParameterKind(i);
}

bool TAsetuksetFRM::ParameterListed(int i)
{
    auto& sheet = project_.vibrationSheet;
    const int group = FamilyListBase + project_.sectionFamily;
    if (!sheet.HasGroup(group) || sheet.GetRowCount(group) < i)
        return true;
    return static_cast<int>(std::trunc(sheet.EvaluateSheetLine(group, i))) == 1;
}

void TAsetuksetFRM::FillVibrationParameters()
{
    rows.clear();
    listed_.clear();
    auto& sheet = project_.vibrationSheet;
    const int count = sheet.ParameterCount();
    for (int i = 1; i <= count; ++i) {
        if (!ParameterListed(i))
            continue;
        Parameter p;
        p.index = i;
        p.kind = ParameterKind(i);
        p.name = windows::Trimmed(SheetRowText(sheet, ParameterNames, i));
        // The range an input file's line and a call's key take too.
        const VarahtelyLaskenta::ValueRule rule = sheet.RuleOf(p.name);
        p.low = rule.low;
        p.high = rule.high;

        windows::ValueListRow row;
        const int pickGroup = PickListBase + i;
        const int items = sheet.HasGroup(pickGroup) ? sheet.GetRowCount(pickGroup) : 0;
        for (int k = 1; k <= items; ++k)
            row.pickList.push_back(sheet.GetRow(pickGroup, k));
        sheet.VariableValueText(p.name, row.value);
        if (p.kind == KindChoice) {
            const double b = num::parseLeadingDouble(row.value);
            if (b == std::trunc(b) && b >= 1 && b <= items)
                row.value = row.pickList[static_cast<std::size_t>(b) - 1];
        }
        row.key = SheetRowText(sheet, RowCaptions, i);
        // A row for information only is never edited, with or without items.
        if (p.kind < 0)
            row.edit = windows::RowEdit::ReadOnly;
        else if (items == 0)
            row.edit = windows::RowEdit::Plain;
        else
            row.edit = p.kind == KindChoice ? windows::RowEdit::PickOnly : windows::RowEdit::PickList;
        rows.push_back(std::move(row));
        listed_.push_back(std::move(p));
    }
}

std::string TAsetuksetFRM::RowValue(std::size_t r) const
{
    if (listed_[r].kind == KindChoice)
        return std::to_string(rows[r].PickPosition());
    return rows[r].value;
}

void TAsetuksetFRM::ComboBox1Change(int index)
{
    if (index + 1 == project_.vibrationMethod || index < 0)
        return;
    const std::string name = windows::Trimmed(
        project_.modelFile.HasGroup(62) && project_.modelFile.GetRowCount(62) > index ? project_.modelFile.GetRow(62, index + 1)
                                                                                       : std::string());
    const std::string file = name.empty() ? std::string() : project_.DataFileToRead(name);
    auto& sheet = project_.vibrationSheet;
    const bool read = !file.empty() && sheet.LoadFromFile(file) == 0;
    if (!file.empty() && !read) {
        // A method whose sheet is there but is not read is not taken: the
        // method and its sheet stay together as they were.
        if (const textfile::ReadFailure failure = textfile::lastReadFailure();
            !failure.missing() || !failure.link.empty()) {
            dialogs_.Message({Text(project_, 400, 1), textfile::notReadSentence(file, "vibration sheet", failure) +
                                                " The vibration method stays as it was.",
                              platform::Icon::Warning, platform::Buttons::Ok});
            methodSelected = project_.vibrationMethod >= 1 ? project_.vibrationMethod - 1 : -1;
            return;
        }
    }
    shown_ = false;
    project_.vibrationMethod = index + 1;
    methodSelected = index;
    if (read) {
        sheet.LoadSheetVariables();
        if (project_.DesignChecks().VibrationCheck)
            project_.DesignChecks().VibrationCheck(project_, &project_.vibrationResults);
        FillVibrationParameters();
    }
    if (sheet.HasGroup(HelpFileGroup) && sheet.GetRowCount(HelpFileGroup) > 0) {
        help = windows::LoadDataInfoFile(project_, sheet.GetRow(HelpFileGroup, 1));
        pageShown[Help] = true;
    } else {
        pageShown[Help] = false;
    }
    if (sheet.HasGroup(InformationFileGroup) && sheet.GetRowCount(InformationFileGroup) > 0) {
        information = windows::LoadDataInfoFile(project_, sheet.GetRow(InformationFileGroup, 1));
    }
    informationShown = information.PlainText().size() > 1;
    shown_ = true;
}

void TAsetuksetFRM::ValueListEditor1StringsChange()
{
    auto& sheet = project_.vibrationSheet;
    if (mode_ != 1 || !shown_ || !sheet.HasGroup(VisibilityFormulas) ||
        sheet.GetRowCount(VisibilityFormulas) < sheet.ParameterCount() || rows.size() != listed_.size())
        return;
    // The visibility formulas see only the values entered here.
    VarahtelyLaskenta entered;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (listed_[r].kind > 0)
            entered.Evaluator().SetVariable(listed_[r].name, RowValue(r));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int code = 0;
        const double v = entered.Evaluator().Calculate(SheetRowText(sheet, VisibilityFormulas, listed_[r].index), &code);
        rows[r].hidden = code == 0 || std::floor(v) != 1.0;
    }
}

bool TAsetuksetFRM::OKbuttonClick()
{
    const std::string messageCaption = Text(project_, 400, 1);
    if (mode_ == 0) {
        int tapered = project_.coldSettings.taperedEdgeShearCheck;
        project_.shearInDeflections = shearDeflection ? 1 : 0;
        project_.shearInForces = shearForces ? 1 : 0;
        project_.selfWeightAsDeadLoad = selfWeight ? 1 : 0;
        double value = 0.0;
        if (shearReductionShown && project_.settings.Get(setting::ShearReduction, value) && value != 0.0)
            project_.settings.Set(setting::ShearReduction, shearReduction ? std::fabs(value) : -std::fabs(value));
        if (bearingShown)
            project_.bearingMethod = bearingSelected + 1;
        project_.slopedNotchReduction = sloped ? 1 : 0;
        // With nothing chosen the stored value stays: no code outside the
        // items is made up here.
        if (taperedShown && taperedSelected >= 0)
            tapered = taperedSelected;
        project_.coldSettings.taperedEdgeShearCheck = tapered;
        project_.fireSettings.taperedEdgeShearCheck = tapered;
    } else if (mode_ == 1) {
        // Every value is checked before anything is written.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Parameter& p = listed_[r];
            if (p.kind == KindChoice || p.kind < 0)
                continue;
            std::string text = rows[r].value;
            double value = 0.0;
            if (ParseNumberInRange(text, value, p.low, p.high) != 0) {
                dialogs_.Message({messageCaption, NumberRefusal(rows[r].key, rows[r].value, p.low, p.high),
                                  platform::Icon::Warning, platform::Buttons::Ok});
                return false;
            }
            if (p.kind == KindNumber)
                rows[r].value = text;
        }
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (listed_[r].kind > 0)
                project_.vibrationSheet.Evaluator().SetVariable(listed_[r].name, RowValue(r));
    } else if (mode_ == 2) {
        // Set changes only a setting the project holds.
        project_.settings.Set(setting::PrintMode, printSelected == 1 ? 3.0 : 2.0);
        if (hangerShown)
            project_.settings.Set(setting::HangerLibrary, hangerSelected + 1);
    }
    return true;
}

void TAsetuksetFRM::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, mode_ == 0 ? 38 : mode_ == 1 ? 13 : 1);
}
