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
        shown_[i] = ShownTextField(project_.projectTexts[i]);
    shown_[5] = windows::CutCharacters(ShownTextField(project_.geometry.memberName), NameShown);
    edits = shown_;

    memo.clear();
    const auto& notes = project_.notes;
    const int rows = notes.HasGroup(NotesGroup) ? notes.GetRowCount(NotesGroup) : 0;
    // Each note is shown as its text (CSVTiedosto::RowText), and stored so
    // again on OK.
    auto note = [&notes](int r) { return std::string(CSVTiedosto::RowText(notes.GetRow(NotesGroup, r))); };
    // The other information heads the notes unless they already begin with
    // it (it was stored there by an earlier OK).
    const std::string& other = project_.projectTexts[4];
    if (other.size() > 1 && !(rows > 0 && note(1) == other))
        memo.push_back(other);
    for (int r = 1; r <= rows; ++r)
        memo.push_back(note(r));
}

std::string TProjektiTiedotFRM::FieldText(std::size_t i) const
{
    const std::string& stored = i < 5 ? project_.projectTexts[i] : project_.geometry.memberName;
    return edits[i] == shown_[i] ? stored : StoredTextField(edits[i]);
}

int TProjektiTiedotFRM::StoreProjectTexts()
{
    for (std::size_t i = 0; i < 5; ++i)
        project_.projectTexts[i] = FieldText(i);
    project_.geometry.memberName = FieldText(5);
    if (project_.geometry.memberName.empty())
        project_.geometry.memberName.assign(1, ' ');

    auto& notes = project_.notes;
    if (notes.HasGroup(NotesGroup))
        notes.DeleteGroup(NotesGroup, 0);
    else
        notes.AddGroup(NotesGroup);
    for (const auto& line : memo)
        notes.AddRow(NotesGroup, CSVTiedosto::TextRow(line));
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
    const int written = project_.WriteOwnerFile(FieldText(0), FieldText(1), &why);
    if (written < 0)
        dialogs_.Inform(caption, why, platform::Icon::Warning);
    return written;
}
