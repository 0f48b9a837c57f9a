#include "TLoadCaseFRM.h"

#include "EditingDialogs.h"
#include "KuormaVektori.h"
#include "QELPUU_data.h"
#include "TextParsing.h"
#include "numbers.h"

#include <string>
#include <vector>

using editing::Text;

TLoadCaseFRM::TLoadCaseFRM(QELPUU_data& project, int loadCase, platform::Dialogs* dialogs)
    : project_(project), loadCase_(loadCase), dialogs_(editing::DialogsOr(dialogs))
{
}

void TLoadCaseFRM::FormShow()
{
    const KuormaVektori& loads = project_.projectLoads;
    okText = Text(project_, 861, 3);
    cancelText = Text(project_, 861, 4);
    helpText = Text(project_, 861, 5);
    nameLabel = Text(project_, 861, 6);
    loadTypeLabel = Text(project_, 861, 7);
    movability1Label = Text(project_, 861, 8);
    movability2Label = Text(project_, 861, 9);
    loadTypeItems.clear();
    for (int t = 0; t < loads.loadTypes.rowCount; ++t) {
        const char* n = loads.loadTypes.GetText(t, LoadCaseText::Name);
        loadTypeItems.push_back(n ? n : "?");
    }
    movabilityItems = {"0.0", "30.0", "50.0", "70.0", "100.0"};
    if (loadCase_ >= 0 && loadCase_ < loads.loadCases.rowCount) {
        caption = Text(project_, 861, 2);
        name = editing::ShownName(loads.loadCases.GetText(loadCase_, LoadCaseText::Name));
        const int type = loads.loadCases.GetInt(loadCase_, LoadCaseInt::Source);
        loadTypeIndex = (type >= 0 && type < loads.loadTypes.rowCount) ? type : -1;
        movability1 = num::boxText(loads.loadCases.GetReal(loadCase_, LoadCaseReal::MovableUltimate), 1);
        movability2 = num::boxText(loads.loadCases.GetReal(loadCase_, LoadCaseReal::MovableServiceability), 1);
    } else {
        caption = Text(project_, 861, 1);
        // A new case is offered "Load case N", the first N that no case
        // is called yet, so OK alone adds a case with a name of its own.
        for (int n = loads.loadCases.rowCount + 1;; ++n) {
            name = Text(project_, 861, 2) + " " + std::to_string(n);
            bool taken = false;
            for (int k = 0; k < loads.loadCases.rowCount && !taken; ++k) {
                const char* other = loads.loadCases.GetText(k, LoadCaseText::Name);
                taken = other && name == other;
            }
            if (!taken)
                break;
        }
        loadTypeIndex = loads.loadTypes.rowCount > 0 ? 0 : -1;
        movability1 = movability2 = "100.0";
    }
}

bool TLoadCaseFRM::OKbuttonClick()
{
    KuormaVektori& loads = project_.projectLoads;
    const std::string newName = editing::CutUtf8(TrimmedText(name), MaxNameLength);
    for (int k = 0; k < loads.loadCases.rowCount; ++k) {
        const char* other = loads.loadCases.GetText(k, LoadCaseText::Name);
        if (k != loadCase_ && other && newName == other) {
            // The message names the field and the name typed.
            editing::Refuse(dialogs_, project_, Text(project_, 461, 1) + "\n" + nameLabel + ": " + newName,
                            platform::Icon::None);
            return false;
        }
    }
    if (newName.empty() || newName == " ") {
        editing::Refuse(dialogs_, project_, nameLabel);
        return false;
    }
    // The name is a field of the input file's ';'-separated lines.
    if (!editing::FitsInRow(newName)) {
        editing::Refuse(dialogs_, project_, Text(project_, 861, 10));
        return false;
    }
    double m1 = 0.0, m2 = 0.0;
    std::string t1 = movability1, t2 = movability2;
    if (ParseNumberInRange(t1, m1, 0.0, 100.0) != 0) {
        editing::Refuse(dialogs_, project_, editing::NumberRefusal(movability1Label, movability1, 0.0, 100.0));
        return false;
    }
    if (ParseNumberInRange(t2, m2, 0.0, 100.0) != 0) {
        editing::Refuse(dialogs_, project_, editing::NumberRefusal(movability2Label, movability2, 0.0, 100.0));
        return false;
    }
    if (loadTypeIndex < 0 || loadTypeIndex >= loads.loadTypes.rowCount) {
        editing::Refuse(dialogs_, project_, loadTypeLabel);
        return false;
    }
    std::vector<int> ints = loads.loadTypes.Row(loadTypeIndex)->ints;
    std::vector<double> reals = loads.loadTypes.Row(loadTypeIndex)->reals;
    ints[LoadCaseInt::Source] = loadTypeIndex;
    reals[LoadCaseReal::MovableUltimate] = m1;
    reals[LoadCaseReal::MovableServiceability] = m2;
    const char* texts[] = {newName.c_str()};
    if (loadCase_ >= 0 && loadCase_ < loads.loadCases.rowCount)
        loads.loadCases.SetRow(loadCase_, texts, reals, ints);
    else
        loads.loadCases.AddRow(texts, reals, ints);
    return true;
}

void TLoadCaseFRM::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, 15);
}
