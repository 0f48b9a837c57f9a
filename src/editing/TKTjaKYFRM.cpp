/*
 * Edits the load cases and load combinations of project_.workingLoads through plain text, index
 * and grid fields. The add, change and delete handlers write straight into the project's tables
 * and then call ShowLoadCase or ShowCombination, which read the tables back into the fields. The
 * other handlers touch only the fields, so a picked type, a preset factor or a displacement
 * reaches the project when MuutaNappi_KYClick runs. Combinations are told apart by an index stored
 * in their rows, not by list position, and itemCombination_ translates between the two.
 * FormCloseQuery holds the dialog open until both an ultimate and a serviceability combination
 * exist.
 */
#include "TKTjaKYFRM.h"

#include "CombinationTerms.h"
#include "EditingDialogs.h"
#include "KuormaVektori.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "numbers.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

using editing::Text;

namespace {

// ReadCaseEntry cuts a name to this limit before it looks for duplicates, so two names that differ
// only beyond it count as the same.
constexpr std::size_t MaxCaseName = 80;

} // namespace

TKTjaKYFRM::TKTjaKYFRM(QELPUU_data& project, platform::Dialogs* dialogs)
    : project_(project), dialogs_(editing::DialogsOr(dialogs))
{
    // The presets follow the design code version. Since 0.0 is a real preset, -1.0 marks a button
    // without one: FormShow leaves its text empty and KerroinBTNClick ignores it.
    const int v = project.designCodeVersion;
    if (v == 1 || v == 2)
        presetFactors = {0.0, 0.5, 0.8, 0.9, 1.0, 1.2, 1.6};
    else if (v == 3 || v == 4)
        presetFactors = {0.0, 0.5, 0.75, 1.0, 1.05, 1.2, 1.5};
    else
        presetFactors.fill(-1.0);
}

// The number is 1-based while combination indexes start at 0, so callers pass index + 1. The name
// is always generated, never typed.
std::string TKTjaKYFRM::CombinationName(int number) const
{
    return Text(project_, 463, 1) + std::to_string(number);
}

void TKTjaKYFRM::FormShow()
{
    caption = Text(project_, 621, 1);
    okText = Text(project_, 621, 2);
    cancelText = Text(project_, 621, 3);
    helpText = Text(project_, 621, 4);
    for (int i = 0; i < 9; ++i)
        casePageTexts[static_cast<std::size_t>(i)] = Text(project_, 622, i + 1);
    for (int i = 0; i < 11; ++i)
        combinationPageTexts[static_cast<std::size_t>(i)] = Text(project_, 623, i + 1);
    // The order matters: an entry's position plus 1 is stored as the design type, so entry 1 goes
    // into the header as type 2.
    typeItems = {"Ultimate limit state checking", "Serviceability limit state checking", "No checking"};
    durationItems.clear();
    // Duration classes exist only for version 4. The material table's rows count from 1 and the
    // stored class from 0, hence the + 1 wherever a class is turned into its name.
    quasiPermanentVisible = project_.designCodeVersion == 4;
    if (quasiPermanentVisible)
        for (int r = 1; r <= project_.materials.Table().GetRowCount(1); ++r)
            durationItems.push_back(project_.materials.Table().GetRow(1, r));
    for (std::size_t n = 0; n < presetFactors.size(); ++n)
        presetTexts[n] = presetFactors[n] < 0.0 ? "" : "<- " + num::boxText(presetFactors[n], 2);
    ShowLoadCase(0, false);
}

// With keepList the names already listed stay and only the fields are refreshed. An index outside
// the table leaves the fields and caseIndex as they were.
void TKTjaKYFRM::ShowLoadCase(int k, bool keepList)
{
    const Qelvektori& cases = project_.workingLoads.loadCases;
    const bool v4 = project_.designCodeVersion == 4;
    if (!keepList) {
        caseList.clear();
        for (int i = 0; i < cases.rowCount; ++i) {
            const char* n = cases.GetText(i, LoadCaseText::Name);
            std::string item = n ? n : "?";
            if (v4)
                item += " (" + project_.materials.Table().GetRow(1, cases.GetInt(i, LoadCaseInt::DurationClass) + 1) + ")";
            caseList.push_back(item);
        }
    }
    if (k >= 0 && k < cases.rowCount) {
        nameText = editing::ShownName(cases.GetText(k, LoadCaseText::Name));
        durationIndex = cases.GetInt(k, LoadCaseInt::DurationClass);
        caseIndex = k;
        quasiPermanentText = num::boxText(cases.GetReal(k, LoadCaseReal::Psi2), 2);
    }
}

// Reads and checks the fields for both adding and changing a case, and writes nothing to the
// project. self is the row being changed, which may keep its own name; -1 compares against every
// row. A false return means the refusal has already been shown.
bool TKTjaKYFRM::ReadCaseEntry(int self, std::string& name, std::optional<double>& share)
{
    const Qelvektori& cases = project_.workingLoads.loadCases;
    name = editing::CutUtf8(TrimmedText(nameText), MaxCaseName);
    for (int i = 0; i < cases.rowCount; ++i) {
        const char* n = cases.GetText(i, LoadCaseText::Name);
        if (i != self && n && name == n) {
            editing::Refuse(dialogs_, project_, Text(project_, 461, 1), platform::Icon::None);
            return false;
        }
    }
    if (!editing::FitsInRow(name)) {
        editing::Refuse(dialogs_, project_, Text(project_, 861, 10));
        return false;
    }
    // Left empty unless the version is 4, so callers can tell a hidden field from an entered 0.0:
    // adding then uses 1.0, changing keeps the stored share.
    share.reset();
    if (project_.designCodeVersion == 4) {
        double value = 0.0;
        if (!editing::ReadNumberField(dialogs_, project_, "Quasi-permanent factor", quasiPermanentText, 0.0,
                                      10.0, value))
            return false;
        share = value;
    }
    return true;
}

void TKTjaKYFRM::LisaaNappi_KTClick()
{
    std::string name;
    std::optional<double> share;
    // An empty name ends the adding without a message.
    if (!ReadCaseEntry(-1, name, share) || name.empty())
        return;
    // The working set's combinations carry the final factors, so psi0 and
    // psi1 of a case are not read there; a case made here takes 1.0 for
    // them (its loads whole wherever a factor would name them) and 1.0 for
    // its quasi-permanent share when the field is hidden.
    Qelvektori& cases = project_.workingLoads.loadCases;
    const char* texts[] = {name.c_str()};
    const int ints[] = {durationIndex, 0, 0, 0, 0};
    // Sized by the last real column used, so the columns not set below go in as zero.
    double reals[LoadCaseReal::MovableServiceability + 1] = {};
    reals[LoadCaseReal::Psi0] = 1.0;
    reals[LoadCaseReal::Psi1] = 1.0;
    reals[LoadCaseReal::Psi2] = share.value_or(1.0);
    cases.AddRow(texts, reals, ints);
    ShowLoadCase(cases.rowCount - 1, false);
}

void TKTjaKYFRM::MuutaNappi_KTClick()
{
    Qelvektori& cases = project_.workingLoads.loadCases;
    const int k = caseIndex;
    if (k < 0 || k >= cases.rowCount)
        return;
    std::string name;
    std::optional<double> share;
    if (!ReadCaseEntry(k, name, share))
        return;
    // Only what the page shows changes: the name, the duration class and
    // the quasi-permanent share (psi2, the share the creep of a deflection
    // takes). psi0, psi1, the movable shares and the project case and part
    // the working case came from stay as they are.
    const Qelalkio* row = cases.Row(k);
    // Whole copies of the row are edited and written back, which is what carries the columns not
    // on the page through SetRow.
    std::vector<int> ints = row->ints;
    std::vector<double> reals = row->reals;
    ints[LoadCaseInt::DurationClass] = durationIndex;
    if (share)
        reals[LoadCaseReal::Psi2] = *share;
    const char* texts[] = {name.c_str()};
    cases.SetRow(k, texts, reals, ints);
    ShowLoadCase(k, false);
}

void TKTjaKYFRM::PoistaNappi_KTClick()
{
    KuormaVektori& loads = project_.workingLoads;
    // The last load case can't be deleted.
    if (loads.loadCases.rowCount <= 1) {
        dialogs_.Inform(Text(project_, 400, 2), Text(project_, 462, 1), platform::Icon::None);
        return;
    }
    const int k = caseIndex;
    if (k < 0 || k >= loads.loadCases.rowCount)
        return;
    // Both calls take the index the case had before the deletion, so k must not be adjusted
    // between them.
    loads.loadCases.DeleteRow(k);
    loads.DeleteLoadCase(k);
    // Selects the case that moved into the freed place, or the new last one. Deleting index 2 of
    // three cases leaves two, so index 1 is shown.
    ShowLoadCase(k < loads.loadCases.rowCount ? k : loads.loadCases.rowCount - 1, false);
}

// Gives -1 for no selection or an item beyond the list.
int TKTjaKYFRM::CombinationOfItem(int item) const
{
    return (item >= 0 && item < static_cast<int>(itemCombination_.size())) ? itemCombination_[static_cast<std::size_t>(item)] : -1;
}

// c is a combination index, not a list item. If it has no header, the selection is cleared and the
// type, displacement and factors keep their earlier contents.
void TKTjaKYFRM::ShowCombination(int c, bool keepList)
{
    const KuormaVektori& loads = project_.workingLoads;
    const KuormaYhdVektori& table = loads.combinations;
    if (!keepList) {
        // Only active headers are listed; each item keeps its combination index.
        combinationItems.clear();
        itemCombination_.clear();
        for (int r = 0; r < table.rowCount; ++r)
            if (table.GetInt(r, CombinationInt::DesignType) > 0) {
                const char* n = table.GetText(r, CombinationText::Name);
                combinationItems.push_back(editing::CutUtf8(n ? n : "", 80));
                itemCombination_.push_back(table.GetInt(r, CombinationInt::Index));
            }
    }
    combinationItem = -1;
    for (std::size_t i = 0; i < itemCombination_.size(); ++i)
        if (itemCombination_[i] == c)
            combinationItem = static_cast<int>(i);
    const int h = table.HeaderRow(c);
    if (h < 0)
        return;
    const int type = table.GetInt(h, CombinationInt::DesignType);
    if (type >= 1 && type <= 3)
        typeIndex = type - 1;
    displacementPanelVisible = type == DesignServiceability;
    // The own displacement is stored negative and shown positive: an entered 12.5 is kept as
    // -12.5. Zero means the combination has none.
    const double own = std::fabs(table.GetReal(h, CombinationReal::OwnDisplacement));
    ownDisplacement = displacementPanelVisible && own != 0.0;
    displacementText = ownDisplacement ? num::boxText(own, 2) : " ";
    // Grid row i belongs to load case i; MuutaNappi_KYClick relies on this order when it writes
    // the factors back.
    factorGrid.clear();
    for (int i = 0; i < loads.loadCases.rowCount; ++i) {
        const char* n = loads.loadCases.GetText(i, LoadCaseText::Name);
        std::string label = n ? n : "?";
        if (project_.designCodeVersion == 4)
            label += " (" + project_.materials.Table().GetRow(1, loads.loadCases.GetInt(i, LoadCaseInt::DurationClass) + 1) + ")";
        factorGrid.push_back({label, num::boxText(table.GetFactor(c, i), 2)});
    }
}

void TKTjaKYFRM::KYnimiCBChange(int item)
{
    const int c = CombinationOfItem(item);
    if (c >= 0)
        ShowCombination(c, true);
}

// Picking a type discards any own displacement in the fields, even when the same type is picked
// again.
void TKTjaKYFRM::KYmitoitustapaCBChange(int entry)
{
    typeIndex = entry;
    displacementPanelVisible = entry == 1;
    ownDisplacement = false;
    displacementText = " ";
}

// The "?" holds the place of a value still to be typed. MuutaNappi_KYClick reads the text only for
// a serviceability combination with its own displacement.
void TKTjaKYFRM::RadioButton1Click(bool own)
{
    ownDisplacement = own;
    displacementText = own ? "?" : " ";
}

// Buttons count from 1: in version 1, button 3 takes presetFactors[2], 0.8. The range of n is
// tested first because it guards the array access after it.
void TKTjaKYFRM::KerroinBTNClick(int n)
{
    if (n < 1 || n > 7 || presetFactors[static_cast<std::size_t>(n - 1)] < 0.0)
        return;
    if (factorRow >= 0 && factorRow < static_cast<int>(factorGrid.size()))
        factorGrid[static_cast<std::size_t>(factorRow)][1] = num::boxText(presetFactors[static_cast<std::size_t>(n - 1)], 2);
}

void TKTjaKYFRM::LisaaNappi_KYClick()
{
    KuormaYhdVektori& table = project_.workingLoads.combinations;
    // The count serves as the next free index, which holds while indexes run from 0 without gaps.
    // With three combinations the new one gets index 3 and number 4.
    const int x = table.CountCombinations(-1);
    const std::string name = CombinationName(x + 1);
    const char* texts[] = {name.c_str()};
    // The new header takes the type now selected, group 0 and no factor rows; ShowCombination then
    // reloads the grid from the table.
    const int ints[] = {x, typeIndex + 1, 0};
    const double reals[] = {0.0};
    table.AddRow(texts, reals, ints);
    ShowCombination(x, false);
}

void TKTjaKYFRM::MuutaNappi_KYClick()
{
    KuormaYhdVektori& table = project_.workingLoads.combinations;
    const int c = CombinationOfItem(combinationItem);
    const int h = table.HeaderRow(c);
    if (h < 0)
        return;
    // Every factor and the displacement are read before anything is written, so a refused entry
    // leaves the combination untouched.
    std::vector<double> values;
    for (const auto& row : factorGrid) {
        std::string text = row[1];
        double f = 0.0;
        if (ParseNumberInRange(text, f, -1000.0, 1000.0) != 0) {
            editing::Refuse(dialogs_, project_, editing::NumberRefusal(row[0], row[1], -1000.0, 1000.0));
            return;
        }
        values.push_back(f);
    }
    double own = 0.0;
    if (typeIndex == 1 && ownDisplacement) {
        std::string text = displacementText;
        if (ParseNumberInRange(text, own, 0.001, 1000.0) != 0) {
            editing::Refuse(dialogs_, project_,
                            editing::NumberRefusal(Text(project_, 465, 1), displacementText, 0.001, 1000.0));
            return;
        }
    }
    const std::string name = CombinationName(c + 1);
    const char* texts[] = {name.c_str()};
    // The header keeps its group: in the working set the project
    // combination it came from, whose psi selectors and deflection limits
    // the serviceability checks read.
    const int ints[] = {c, typeIndex + 1, table.GetInt(h, CombinationInt::Group)};
    const double reals[] = {-own};
    // The header is written before the old factor rows are removed, while h is still a valid row
    // number.
    table.SetRow(h, texts, reals, ints);
    table.DeleteCombination(c, 1);
    // Only nonzero factors get a row, holding the combination index, type 0 and the load case
    // index. Factors 1.2, 0 and 1.6 give two rows, for cases 0 and 2. Type 0 keeps these rows out
    // of the combination list.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0.0) {
            const int factorInts[] = {c, 0, static_cast<int>(i)};
            const double factorReals[] = {values[i]};
            table.AddRow(texts, factorReals, factorInts);
        }
    ShowCombination(c, false);
}

void TKTjaKYFRM::PoistaNappi_KYClick()
{
    KuormaYhdVektori& table = project_.workingLoads.combinations;
    if (table.CountCombinations(-1) <= 1) {
        dialogs_.Inform(Text(project_, 400, 2), Text(project_, 464, 1), platform::Icon::None);
        return;
    }
    const int c = CombinationOfItem(combinationItem);
    if (c < 0)
        return;
    // The 0 takes the header away too, unlike the 1 in MuutaNappi_KYClick, where the header just
    // written has to stay.
    table.DeleteCombination(c, 0);
    const int count = table.CountCombinations(-1);
    // Shows the combination now at the same index, or the last one: deleting index 3 of four leads
    // to index 2.
    ShowCombination(c < count ? c : count - 1, false);
}

// A combination of the third type, without checking, counts for neither requirement. Refusing to
// close undoes nothing, as earlier changes are already in the project.
bool TKTjaKYFRM::FormCloseQuery()
{
    const KuormaYhdVektori& table = project_.workingLoads.combinations;
    if (table.FindNthOfType(DesignUltimate, 0) >= 0 && table.FindNthOfType(DesignServiceability, 0) >= 0)
        return true;
    editing::Refuse(dialogs_, project_, Text(project_, 466, 1), platform::Icon::None);
    return false;
}
