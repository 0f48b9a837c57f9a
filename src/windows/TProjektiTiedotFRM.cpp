#include "TProjektiTiedotFRM.h"

#include "QELPUU_data.h"
#include "TextFields.h"
#include "TextParsing.h"
#include "WindowText.h"

using windows::Text;

TProjektiTiedotFRM::TProjektiTiedotFRM(QELPUU_data& project, platform::Dialogs* dialogs)
    : project_(project), dialogs_(windows::DialogsOr(dialogs))
{
}

void TProjektiTiedotFRM::ApplyTexts()
{
    caption = Text(project_, 641, 1);
    okText = Text(project_, 641, 2);
    cancelText = Text(project_, 641, 3);
    helpText = Text(project_, 641, 4);
    for (int i = 0; i < 5; ++i)
        labels[static_cast<std::size_t>(i)] = Text(project_, 641, 5 + i);
    button1Text = Text(project_, 641, 10);
    labels[5] = Text(project_, 670, 1);
}

void TProjektiTiedotFRM::FormShow()
{
    ApplyTexts();
    for (std::size_t i = 0; i < 5; ++i)
        edits[i] = ShownTextField(project_.projectTexts[i]);
    shownName_ = windows::CutCharacters(ShownTextField(project_.geometry.memberName), NameShown);
    edits[5] = shownName_;

    memo.clear();
    const auto& notes = project_.notes;
    const int rows = notes.HasGroup(NotesGroup) ? notes.GetRowCount(NotesGroup) : 0;
    // The other information heads the notes unless they already begin with
    // it (it was stored there by an earlier OK).
    const std::string& other = project_.projectTexts[4];
    if (other.size() > 1 && !(rows > 0 && notes.GetRow(NotesGroup, 1) == other))
        memo.push_back(other);
    for (int r = 1; r <= rows; ++r)
        memo.push_back(notes.GetRow(NotesGroup, r));
}

int TProjektiTiedotFRM::StoreProjectTexts()
{
    for (std::size_t i = 0; i < 5; ++i)
        project_.projectTexts[i] = StoredTextField(edits[i]);
    // An untouched name field keeps the full name that was cut for showing.
    if (edits[5] != shownName_)
        project_.geometry.memberName = StoredTextField(edits[5]);
    if (project_.geometry.memberName.empty())
        project_.geometry.memberName.assign(1, ' ');

    auto& notes = project_.notes;
    if (notes.HasGroup(NotesGroup))
        notes.DeleteGroup(NotesGroup, 0);
    else
        notes.AddGroup(NotesGroup);
    for (const auto& line : memo)
        notes.AddRow(NotesGroup, windows::GroupFileRow(line));
    return 0;
}

bool TProjektiTiedotFRM::OKbuttonClick()
{
    return StoreProjectTexts() >= 0;
}

void TProjektiTiedotFRM::HELPbuttonClick()
{
    project_.OpenDocument(nullptr, 19);
}

int TProjektiTiedotFRM::Button1Click()
{
    std::string why;
    const int written = project_.WriteOwnerFile(edits[0], edits[1], &why);
    if (written < 0)
        dialogs_.Inform(caption, why, platform::Icon::Warning);
    return written;
}
