#include "TValmismallitFRM.h"
#include "textfile.h"
#include "filewriter.h"

#include "QELPUU_data.h"
#include "TextParsing.h"
#include "WindowText.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

using windows::Text;

namespace {

constexpr int ListGroup = 101;
constexpr int ShownGroup = 90;
constexpr int OwnGroup = 100;
constexpr int CounterGroup = 99;
constexpr int EndGroup = 9999;
constexpr const char* OwnFileName = "TemplateFiles.dat";
constexpr const char* OwnFolder = QELPUU_data::OwnTemplatesFolderName;

std::vector<std::string> Fields(const std::string& row)
{
    std::vector<std::string> f;
    SplitTexts(';', row, 10, f, true);
    return f;
}

int ToInt(const std::string& text, int fallback)
{
    try {
        return std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// A template name fit for a quoted ';' field.
std::string TemplateName(std::string name)
{
    std::replace(name.begin(), name.end(), ';', ' ');
    std::replace(name.begin(), name.end(), '"', '\'');
    return windows::Trimmed(name);
}

// A description line as a group row: the file is read with comments
// stripped, so "//" is kept apart; the row is that of the rule of a text
// row (CSVTiedosto::TextRow), which the window shows as its text again.
std::string DescriptionRow(std::string line)
{
    for (std::size_t at = line.find("//"); at != std::string::npos; at = line.find("//", at))
        line.insert(at + 1, " ");
    return CSVTiedosto::TextRow(line);
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

TValmismallitFRM::TValmismallitFRM(QELPUU_data& project, std::string* buffer, int structureType,
                                   platform::Dialogs* dialogs)
    : project_(project), dialogs_(windows::DialogsOr(dialogs)), buffer_(buffer), type_(structureType)
{
    list.stripFlag = 1;
    own.stripFlag = 1;
    // A save of the user's template list keeps its comment lines.
    own.keepComments = true;
    if (type_ == 2 && (project_.roofVariant == 2 || project_.roofVariant == 3)) {
        type_ = project_.roofVariant == 2 ? 5 : 6;
        std::string path = "TemplateFiles" + std::to_string(type_) + ".dat";
        if (project_.DataFilePath(path, 1, 1) != 1)
            type_ = 2;
    }
}

std::string TValmismallitFRM::OwnFilePath() const
{
    // Read and written at the one name the list is found by.
    return project_.DataFileToRead(QELPUU_data::TemplateListFileName);
}

void TValmismallitFRM::ApplyTexts()
{
    caption = Text(project_, 1021, buffer_ ? 1 : 8);
    okText = Text(project_, 1021, 2);
    cancelText = Text(project_, 1021, 3);
    helpText = Text(project_, 1021, 4);
    descriptionLabel = Text(project_, 1021, 5);
    pictureLabel = Text(project_, 1021, 6);
    nameLabel = Text(project_, 1021, 7);
    addText = Text(project_, 1021, 9);
    deleteText = Text(project_, 1021, 10);
}

void TValmismallitFRM::FormShow()
{
    ApplyTexts();
    // The header page by its name in the data folder; one that is there
    // but no file to read is shown as such (windows::LoadInfoFile).
    headerFile = Text(project_, 11, buffer_ ? 9 : 10);
    headerFile = headerFile.size() < 2 ? std::string() : project_.DataFileToRead(headerFile);
    if (!headerFile.empty() && textfile::readProblemAt(headerFile).missing())
        headerFile.clear();
    auto channel = [this](int number, int fallback) {
        double value = 0.0;
        if (!project_.Setting(number, value) || !std::isfinite(value) || std::fabs(value) > 1e9)
            return fallback;
        return static_cast<int>(static_cast<long long>(std::llround(value)) & 0xFF);
    };
    splitterRed = channel(571, 255);
    splitterGreen = channel(572, 255);
    splitterBlue = channel(573, 0);
    FillTemplateTree();
    // A list that is there but not read is told once, as the window shows.
    for (const std::string* sentence : {&ownListNotRead, &listNotRead_})
        if (!sentence->empty())
            dialogs_.Inform(Text(project_, 400, 1), *sentence, platform::Icon::Warning);
    ownPanelVisible = buffer_ == nullptr;
    if (!buffer_) {
        // The member's name is offered as the template's; the description
        // starts empty.
        edit1 = TemplateName(project_.geometry.memberName);
        memo.clear();
        memoVisible = memoEditable = true;
    }
}

int TValmismallitFRM::HELPbuttonClick()
{
    return project_.OpenDocument(nullptr, buffer_ ? 46 : 47);
}

bool TValmismallitFRM::OwnListed(int ownType) const
{
    if (ownType == type_ || ownType == 0 || type_ == 0)
        return true;
    // Own templates of a roof carry type 2; the roof variants list them too.
    return ownType == 2 && (type_ == 5 || type_ == 6);
}

void TValmismallitFRM::AddNode(const std::string& row, bool ownRow, int rowNumber)
{
    const std::vector<std::string> f = Fields(row);
    Node n;
    n.depth = ToInt(f[0], 1);
    n.name = f[1];
    n.folder = f[4].size() <= 3;
    n.own = ownRow;
    n.row = rowNumber;
    if (n.depth >= 2 && n.depth <= 10)
        n.parent = latestFolder_[n.depth - 1] >= 0 ? latestFolder_[n.depth - 1] : firstTop_;
    else
        n.parent = n.folder && n.depth == 1 ? -1 : firstTop_;
    if (n.folder && n.depth == 1)
        n.parent = -1;
    const int index = static_cast<int>(nodes.size());
    if (firstTop_ < 0 && n.parent < 0)
        firstTop_ = index;
    if (n.folder && n.depth >= 1 && n.depth <= 10)
        latestFolder_[n.depth] = index;
    nodes.push_back(n);
}

void TValmismallitFRM::FillTemplateTree()
{
    ApplyTexts();
    nodes.clear();
    std::fill(std::begin(latestFolder_), std::end(latestFolder_), -1);
    firstTop_ = -1;
    const std::string ownPath = OwnFilePath();
    // A list that is not read shows none of its templates and is never
    // written over: what it holds is not known.
    ownListNotRead.clear();
    listNotRead_.clear();
    project_.ReadTemplateList(own, &ownListNotRead);
    listPath_ = "TemplateFiles" + std::to_string(type_) + ".dat";
    if (project_.DataFilePath(listPath_, 1, 1) != 1) {
        listPath_ = OwnFileName;
        if (project_.DataFilePath(listPath_, 1, 1) != 1)
            listPath_.clear();
    }
    if (!listPath_.empty() && buffer_) {
        if (listPath_ == ownPath)
            list = own;
        else if (list.LoadFromFile(listPath_) != 0)
            listNotRead_ = textfile::notReadSentence(listPath_, "template list", textfile::lastReadFailure()) +
                           " The template window shows none of its templates.";
        for (int r = 1; r <= list.GetRowCount(ListGroup); ++r) {
            const std::string row = list.GetRow(ListGroup, r);
            if (Fields(row).size() >= 5)
                AddNode(row, false, r);
        }
        // Folders open when they have children and their sixth field is not 0.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!nodes[i].folder)
                continue;
            const std::vector<std::string> f = Fields(list.GetRow(ListGroup, nodes[i].row));
            const bool children = std::any_of(nodes.begin(), nodes.end(),
                                              [&](const Node& c) { return c.parent == static_cast<int>(i); });
            nodes[i].expanded = children && (f.size() < 6 || ToInt(f[5], 1) != 0);
        }
    }
    const std::size_t listNodes = nodes.size();
    own.DeleteGroup(ShownGroup, 0);
    int shown = 0;
    for (int r = 1; r <= own.GetRowCount(OwnGroup); ++r) {
        const std::string row = own.GetRow(OwnGroup, r);
        const std::vector<std::string> f = Fields(row);
        if (f.size() < 6 || !OwnListed(ToInt(f[5], -1)))
            continue;
        own.AddRow(ShownGroup, row);
        AddNode(row, true, ++shown);
    }
    // The last folder opens; own folders open when they hold templates.
    for (std::size_t i = listNodes; i < nodes.size(); ++i)
        if (nodes[i].folder)
            nodes[i].expanded = std::any_of(nodes.begin(), nodes.end(),
                                            [&](const Node& c) { return c.parent == static_cast<int>(i); });
    for (std::size_t i = nodes.size(); i-- > 0;)
        if (nodes[i].folder) {
            nodes[i].expanded = true;
            break;
        }
    selected = nodes.empty() ? -1 : 0;
    ShowSelectedTemplate();
}

std::string TValmismallitFRM::RowOf(const Node& n) const
{
    return FileOf(n).GetRow(n.own ? ShownGroup : ListGroup, n.row);
}

void TValmismallitFRM::TreeView1Change(int node)
{
    if (node < 0 || node >= static_cast<int>(nodes.size()))
        return;
    selected = node;
    ShowSelectedTemplate();
}

void TValmismallitFRM::ShowSelectedTemplate()
{
    if (selected < 0 || selected >= static_cast<int>(nodes.size()))
        return;
    const Node& n = nodes[static_cast<std::size_t>(selected)];
    if (buffer_) {
        memoVisible = false;
        memo.clear();
    }
    picturePath.clear();
    const std::vector<std::string> f = Fields(RowOf(n));
    if (f.size() < 5)
        return;
    edit1 = f[1];
    const int group = ToInt(f[2], 0);
    const CSVTiedosto& file = FileOf(n);
    if (group > 0 && file.GetRowCount(group) > 0) {
        memo.clear();
        for (int r = 1; r <= file.GetRowCount(group); ++r)
            memo.push_back(std::string(CSVTiedosto::RowText(file.GetRow(group, r))));
        memoVisible = true;
    }
    std::string picture = f[3];
    if (picture.size() > 1 && project_.DataFilePath(picture, 1, 1) == 1)
        picturePath = picture;
    const bool model = f[4].size() > 3;
    if (buffer_)
        okEnabled = model;
    deleteEnabled = n.own && model;
}

bool TValmismallitFRM::OKbuttonClick()
{
    if (buffer_) {
        *buffer_ = "?";
        if (selected >= 0 && selected < static_cast<int>(nodes.size())) {
            const std::vector<std::string> f = Fields(RowOf(nodes[static_cast<std::size_t>(selected)]));
            std::string model = f.size() >= 5 ? f[4] : "";
            if (model.size() > 1 && project_.DataFilePath(model, 1, 1) == 1)
                *buffer_ = model;
        }
        return true;
    }
    if (modified && !OwnListRefused()) {
        const std::string path = OwnFilePath();
        errno = 0;
        if (own.SaveToFile(path.c_str()) != 0) {
            const int error = errno;
            dialogs_.Inform(Text(project_, 400, 1),
                            "The template list " + EscapedText(path, 240) + " could not be written: " +
                                windows::WriteFailureReason(error) + " It is as it was.",
                            platform::Icon::Warning);
            return false;
        }
        modified = false;
    }
    return true;
}

bool TValmismallitFRM::TreeView1DblClick(int node)
{
    TreeView1Change(node);
    if (buffer_ && okEnabled)
        return OKbuttonClick();
    return false;
}

bool TValmismallitFRM::LisaaNappiClick()
{
    if (buffer_ || OwnListRefused())
        return false;
    if (OwnListReadOnly("added"))
        return false;
    const std::string name = TemplateName(edit1);
    if (name.empty()) {
        dialogs_.Inform(Text(project_, 400, 1), "Give the new template a name.", platform::Icon::Warning);
        return false;
    }
    for (int r = 1; r <= own.GetRowCount(OwnGroup); ++r) {
        const std::vector<std::string> f = Fields(own.GetRow(OwnGroup, r));
        if (f.size() >= 2 && SameIgnoringCase(f[1], name)) {
            dialogs_.Inform(Text(project_, 400, 1),
                            "An own template named \"" + f[1] + "\" exists already. Give the new template another name.",
                            platform::Icon::Warning);
            return false;
        }
    }
    // A list that does not exist yet is begun with the own folder.
    const CSVTiedosto before = own;
    if (!own.HasGroup(OwnGroup))
        own.AddRow(OwnGroup, "1;\"Own templates\";0;-;-;0");
    // The next number whose model file and description group are both free.
    int n = own.GetRowCount(CounterGroup) > 0 ? ToInt(own.GetRow(CounterGroup, 1), 0) + 1 : 1;
    std::string model, picture;
    for (n = std::max(n, 1);; ++n) {
        model = std::string(OwnFolder) + "\\ownmodel" + std::to_string(n) + ".dat";
        std::string full = model;
        project_.DataFilePath(full, 1, 0);
        if (!Exists(full) && !own.HasGroup(1000 + n))
            break;
    }
    picture = std::string(OwnFolder) + "\\ownpict" + std::to_string(n) + ".bmp";
    std::string fullModel = model;
    project_.DataFilePath(fullModel, 1, 0);
    errno = 0;
    if (project_.SaveInputFile(fullModel, 0) != 0) {
        const int error = errno;
        dialogs_.Inform(Text(project_, 400, 1),
                        "The template model " + EscapedText(fullModel, 240) + " could not be written: " +
                            windows::WriteFailureReason(error),
                        platform::Icon::Warning);
        own = before;
        return false;
    }
    if (own.GetRowCount(CounterGroup) > 0)
        own.SetRow(CounterGroup, 1, std::to_string(n));
    else
        own.AddRow(CounterGroup, std::to_string(n));
    const std::string row = "2;\"" + name + "\";" + std::to_string(1000 + n) + ";" + picture + ";" + model + ";" +
                            std::to_string(project_.structureType);
    own.AddRow(OwnGroup, row);
    own.AddRow(ShownGroup, row);
    own.DeleteGroup(999, 1);
    own.DeleteGroup(EndGroup, 1);
    own.AddGroup(1000 + n);
    for (const std::string& line : memo)
        own.AddRow(1000 + n, DescriptionRow(line));
    own.AddGroup(EndGroup);

    Node node;
    node.name = name;
    node.depth = 2;
    node.parent = firstTop_;
    node.own = true;
    node.row = own.GetRowCount(ShownGroup);
    nodes.push_back(node);
    if (firstTop_ < 0)
        firstTop_ = static_cast<int>(nodes.size()) - 1;
    selected = static_cast<int>(nodes.size()) - 1;
    ShowSelectedTemplate();
    modified = true;
    return true;
}

bool TValmismallitFRM::OwnListReadOnly(const char* refused)
{
    // Nothing is made or removed for a change that the list would not keep.
    const std::string list = OwnFilePath();
    filewriter::Failure failure;
    if (filewriter::check(list, filewriter::Guard::Own, failure) || failure.outcome != filewriter::Outcome::ReadOnly)
        return false;
    std::string why = failure.why;
    if (!why.empty() && why.back() == '.')
        why.pop_back();
    dialogs_.Inform(Text(project_, 400, 1),
                    std::string("The template is not ") + refused + ": the template list " + EscapedText(list, 240) +
                        " cannot be written (" + why + ").",
                    platform::Icon::Warning);
    return true;
}

bool TValmismallitFRM::OwnListRefused()
{
    if (ownListNotRead.empty())
        return false;
    dialogs_.Inform(Text(project_, 400, 1), ownListNotRead, platform::Icon::Warning);
    return true;
}

bool TValmismallitFRM::PoistaNappiClick()
{
    if (selected < 0 || selected >= static_cast<int>(nodes.size()))
        return false;
    const Node n = nodes[static_cast<std::size_t>(selected)];
    if (!n.own || n.row <= 1 || OwnListReadOnly("deleted"))
        return false;
    const std::string row = own.GetRow(ShownGroup, n.row);
    const std::vector<std::string> f = Fields(row);
    own.DeleteRow(ShownGroup, n.row);
    for (int r = 1; r <= own.GetRowCount(OwnGroup); ++r)
        if (own.GetRow(OwnGroup, r) == row) {
            own.DeleteRow(OwnGroup, r);
            break;
        }
    if (f.size() >= 3 && ToInt(f[2], 0) > 0)
        own.DeleteGroup(ToInt(f[2], 0), 1);
    // Only a picture inside the templates folder is removed; the model stays.
    if (f.size() >= 4 && f[3].size() > 1) {
        std::string picture = f[3];
        std::string folder = std::string(OwnFolder) + "\\x";
        project_.DataFilePath(folder, 1, 0);
        std::error_code ec;
        const auto base = std::filesystem::weakly_canonical(std::filesystem::path(folder).parent_path(), ec);
        if (project_.DataFilePath(picture, 1, 1) == 1) {
            const auto file = std::filesystem::canonical(picture, ec);
            const auto rel = file.lexically_relative(base);
            if (!ec && !rel.empty() && *rel.begin() != ".." && std::filesystem::is_regular_file(file, ec))
                filewriter::remove(file.string(), filewriter::Guard::Own);
        }
    }
    for (Node& other : nodes)
        if (other.own && other.row > n.row)
            --other.row;
    nodes.erase(nodes.begin() + selected);
    for (Node& other : nodes)
        if (other.parent > selected)
            --other.parent;
    selected = std::max(0, selected - 1);
    ShowSelectedTemplate();
    modified = true;
    return true;
}
