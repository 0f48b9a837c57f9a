#include "TLoadCombFRM.h"

#include "CombinationTerms.h"
#include "EditingDialogs.h"
#include "KuormaVektori.h"
#include "NumberedSettings.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using editing::Fixed2;
using editing::Text;

namespace {

// Group 41 of the model file is empty: the presets of EN 1990 6.10.
const char* const FallbackFactors[] = {"0.90", "1.00", "1.10", "1.35", "1.50"};

bool isDashes(const std::string& text)
{
    return text.size() == 2 && text[0] == '-' && text[1] == '-';
}

} // namespace

TLoadCombFRM::TLoadCombFRM(QELPUU_data& project, int insertPosition, int combination, platform::Dialogs* dialogs)
    : project_(project), combination_(combination), insertPosition_(insertPosition),
      dialogs_(editing::DialogsOr(dialogs)), k_(ReliabilityFactor::Of(project))
{
    const int cases = project.projectLoads.loadCases.rowCount;
    factors.assign(static_cast<std::size_t>(cases), 0.0);
    psiSelectors.assign(static_cast<std::size_t>(cases), 0.0);
    entryItem.fill(-1);
}

TLoadCombFRM::TypeEntry TLoadCombFRM::EntryOf(int entry)
{
    if (entry == 1)
        return {DesignUltimate, 1};
    if (entry >= 2 && entry <= 5)
        return {DesignServiceability, entry - 1};
    if (entry == 6)
        return {DesignFireUltimate, 1};
    if (entry >= 7 && entry <= 10)
        return {DesignFireServiceability, entry - 6};
    return {DesignOther, 1};
}

int TLoadCombFRM::PsiRows() const
{
    const int rows = project_.vocabulary.GetRowCount(884);
    return rows <= 0 ? 3 : std::min(rows, 3);
}

std::string TLoadCombFRM::PsiLabel(int s) const
{
    if (project_.vocabulary.GetRowCount(884) >= s)
        return Text(project_, 884, s);
    return " (=psi " + std::to_string(s - 1) + ")";
}

void TLoadCombFRM::FormShow()
{
    updating_ = true;
    const KuormaVektori& loads = project_.projectLoads;
    const KuormaYhdVektori& table = loads.combinations;
    okText = Text(project_, 881, 3);
    cancelText = Text(project_, 881, 4);
    helpText = Text(project_, 881, 5);
    headers = {Text(project_, 881, 6), Text(project_, 881, 7), Text(project_, 881, 8)};
    typeLabel = Text(project_, 881, 9);
    gridLabel = Text(project_, 881, 10);
    applyText = Text(project_, 881, 11);

    // The type list: a serviceability group is offered when its row of
    // the flag table holds a 1; the fire entries when fire design is
    // available.
    auto groupOffered = [&](int g) {
        const Qelvektori& flags = project_.modelFile.flagTable;
        if (g - 1 >= flags.rowCount)
            return false;
        for (int col = 0; col < flags.IntCount(); ++col)
            if (flags.GetInt(g - 1, col) == 1)
                return true;
        return false;
    };
    const bool fire = static_cast<int>(SettingValue(project_.settings, setting::FireDesign)) != 0;
    typeItems.clear();
    typeItemEntry.clear();
    entryItem.fill(-1);
    for (int entry = 1; entry <= EntryCount; ++entry) {
        const TypeEntry e = EntryOf(entry);
        bool offered = true;
        if (e.type == DesignServiceability || e.type == DesignFireServiceability)
            offered = groupOffered(e.group);
        if (e.type == DesignFireUltimate || e.type == DesignFireServiceability)
            offered = offered && fire;
        if (!offered)
            continue;
        entryItem[static_cast<std::size_t>(entry)] = static_cast<int>(typeItems.size());
        typeItems.push_back(Text(project_, 882, entry));
        typeItemEntry.push_back(entry);
    }

    factorItems = {"--"};
    const int presets = project_.modelFile.GetRowCount(41);
    for (int r = 1; r <= presets; ++r)
        factorItems.push_back(project_.modelFile.GetRow(41, r));
    if (presets == 0)
        factorItems.insert(factorItems.end(), std::begin(FallbackFactors), std::end(FallbackFactors));

    const int cases = loads.loadCases.rowCount;
    grid.assign(static_cast<std::size_t>(cases) + 1, {});
    grid[0] = headers;
    for (int i = 0; i < cases; ++i) {
        const char* n = loads.loadCases.GetText(i, LoadCaseText::Name);
        grid[static_cast<std::size_t>(i) + 1][0] = n ? n : "?";
    }

    const int header = combination_ >= 0 ? table.HeaderRow(combination_) : -1;
    if (header < 0) {
        caption = Text(project_, 881, 1);
        typeIndex = 0;
    } else {
        caption = Text(project_, 881, 2);
        storedType_ = std::abs(table.GetInt(header, CombinationInt::DesignType));
        storedGroup_ = table.GetInt(header, CombinationInt::Group);
        int entry = 0;
        const bool inGroup = storedGroup_ >= 1 && storedGroup_ <= 4;
        if (storedType_ == DesignUltimate)
            entry = 1;
        else if (storedType_ == DesignServiceability && inGroup)
            entry = 1 + storedGroup_;
        else if (storedType_ == DesignFireUltimate)
            entry = 6;
        else if (storedType_ == DesignFireServiceability && inGroup)
            entry = 6 + storedGroup_;
        else if (storedType_ == DesignOther)
            entry = 11;
        typeIndex = entry > 0 ? entryItem[static_cast<std::size_t>(entry)] : -1;
        for (int i = 0; i < cases; ++i) {
            const double f = table.GetFactor(combination_, i);
            factors[static_cast<std::size_t>(i)] = k_.Entered(storedType_, f);
            psiSelectors[static_cast<std::size_t>(i)] = f != 0.0 ? table.GetPsiSelector(combination_, i) : 0.0;
        }
    }
    FillFactorColumns();
    currentRow = 1;
    ShowCaseFactor();
    updating_ = false;
}

void TLoadCombFRM::StringGrid1Click(int row)
{
    currentRow = row;
    ShowCaseFactor();
}

void TLoadCombFRM::ShowCaseFactor()
{
    const int a = currentRow - 1;
    if (a < 0 || a >= static_cast<int>(factors.size()))
        return;
    const bool wasUpdating = updating_;
    updating_ = true;
    const KuormaVektori& loads = project_.projectLoads;
    const int n = PsiRows();
    const double f = factors[static_cast<std::size_t>(a)];
    factorText = f == 0.0 ? "--" : num::boxText(f, 2);
    psiItems = {"--"};
    for (int i = 0; i < n; ++i)
        psiItems.push_back(Fixed2(loads.loadCases.GetReal(a, LoadCaseReal::Psi0 + i)) + PsiLabel(i + 1));
    const double s = psiSelectors[static_cast<std::size_t>(a)];
    psiIndex = (s < 0.0 || s > n) ? 0 : static_cast<int>(s);
    psiVisible = f != 0.0;
    updating_ = wasUpdating;
}

void TLoadCombFRM::FillFactorColumns()
{
    const KuormaVektori& loads = project_.projectLoads;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        auto& row = grid[i + 1];
        const double f = factors[i];
        row[1] = f == 0.0 ? "--" : num::boxText(f, 2);
        int s = static_cast<int>(psiSelectors[i]);
        if (s < 1 || s > 3 || f == 0.0)
            s = 0;
        row[2] = s == 0 ? "--"
                        : Fixed2(loads.loadCases.GetReal(static_cast<int>(i), LoadCaseReal::Psi0 + s - 1)) + PsiLabel(s);
    }
}

bool TLoadCombFRM::StoreCaseFactor(bool refresh)
{
    const int a = currentRow - 1;
    if (a < 0 || a >= static_cast<int>(factors.size()))
        return false;
    double f = 0.0;
    if (!isDashes(factorText)) {
        std::string text = factorText;
        if (ParseNumberInRange(text, f, 0.0, 100.0) != 0) {
            editing::Refuse(dialogs_, project_, editing::NumberRefusal(headers[1], factorText, 0.0, 100.0));
            return false;
        }
    }
    factors[static_cast<std::size_t>(a)] = f;
    psiSelectors[static_cast<std::size_t>(a)] = f == 0.0 ? 0.0 : psiIndex;
    FillFactorColumns();
    if (refresh)
        ShowCaseFactor();
    return true;
}

void TLoadCombFRM::ComboBox2Change(const std::string& text)
{
    if (updating_)
        return;
    factorText = text;
    double f = 0.0;
    std::string t = text;
    if (!isDashes(text) && ParseNumberInRange(t, f, 0.0, 100.0) != 0)
        return;
    StoreCaseFactor(false);
    psiVisible = f != 0.0;
    if (!psiVisible)
        psiIndex = 0;
}

void TLoadCombFRM::ComboBox2Exit()
{
    if (!updating_)
        StoreCaseFactor(true);
}

void TLoadCombFRM::ComboBox3Change(int item)
{
    psiIndex = item;
    StoreCaseFactor(true);
}

void TLoadCombFRM::Button1Click()
{
    StoreCaseFactor(true);
}

bool TLoadCombFRM::OKbuttonClick()
{
    KuormaYhdVektori& table = project_.projectLoads.combinations;
    int type = DesignOther;
    int group = 1;
    const bool existing = combination_ >= 0 && table.HeaderRow(combination_) >= 0;
    if (typeIndex >= 0 && typeIndex < static_cast<int>(typeItemEntry.size())) {
        const int entry = typeItemEntry[static_cast<std::size_t>(typeIndex)];
        const TypeEntry e = EntryOf(entry);
        type = e.type;
        group = e.group;
        if (entry == EntryCount && existing && storedType_ == DesignOther)
            group = storedGroup_;
    } else if (existing) {
        // No entry offered for the stored type: it stays as it was.
        type = storedType_;
        group = storedGroup_;
    }
    if (std::none_of(factors.begin(), factors.end(), [](double f) { return f != 0.0; })) {
        editing::Refuse(dialogs_, project_, Text(project_, 883, 1));
        return false;
    }

    auto addFactors = [&](int x) {
        for (std::size_t i = 0; i < factors.size(); ++i)
            if (factors[i] != 0.0)
                table.AddFactor(x, static_cast<int>(i), k_.Stored(type, factors[i]), static_cast<int>(psiSelectors[i]));
    };
    if (existing) {
        table.DeleteCombination(combination_, 1);
        const int ints[] = {combination_, type, group};
        table.SetRow(table.HeaderRow(combination_), nullptr, nullptr, ints);
        addFactors(combination_);
        return true;
    }
    const int count = table.CountCombinations(-1);
    int x = count;
    if (insertPosition_ >= 0 && insertPosition_ < count) {
        x = insertPosition_;
        table.RenumberLeavingGap(x);
    }
    table.AddCombination(x, type, group);
    addFactors(x);
    if (insertPosition_ >= 0)
        table.RenumberLeavingGap(-1);
    return true;
}

void TLoadCombFRM::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, 16);
}
