#include "KieliSanasto.h"

#include "CSVTiedosto.h"
#include "Qelkryptaus.h"
#include "textfile.h"

#include <algorithm>
#include <mutex>

struct KieliSanasto::MissingNote {
    static constexpr std::size_t Limit = 200;
    std::mutex lock;
    std::vector<Missing> texts;
};

KieliSanasto::KieliSanasto() : missing_(std::make_unique<MissingNote>()) {}

KieliSanasto::~KieliSanasto() = default;

KieliSanasto::KieliSanasto(const KieliSanasto& other)
    : texts_(other.texts_), printTexts_(other.printTexts_), missing_(std::make_unique<MissingNote>())
{
}

KieliSanasto& KieliSanasto::operator=(const KieliSanasto& other)
{
    texts_ = other.texts_;
    printTexts_ = other.printTexts_;
    return *this;
}

std::vector<KieliSanasto::Missing> KieliSanasto::TakeMissing() const
{
    std::lock_guard<std::mutex> hold(missing_->lock);
    std::vector<Missing> taken;
    taken.swap(missing_->texts);
    return taken;
}

void KieliSanasto::TextList::Assign(std::vector<std::string> newLines)
{
    // A cipher header alone is a plain line of a language file.
    if (newLines.size() > 1)
        Qelkryptaus::ToPlainLines(newLines);
    lines = std::move(newLines);
    RebuildIndex();
}

void KieliSanasto::TextList::RebuildIndex()
{
    headerLine.clear();
    groupNumber.clear();
    rowCount.clear();
    headersOf.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int group = 0;
        if (CSVTiedosto::ParseHeader(lines[i], group)) {
            headersOf[group].push_back(static_cast<int>(headerLine.size()));
            headerLine.push_back(static_cast<int>(i));
            groupNumber.push_back(group);
            rowCount.push_back(0);
        } else if (!rowCount.empty()) {
            // Every line after the first header belongs to the header before
            // it, whatever that header's number.
            ++rowCount.back();
        }
    }
}

int KieliSanasto::TextList::LineIndex(int group, int row) const
{
    if (group <= 0) {
        if (row < 1 || static_cast<std::size_t>(row) > lines.size())
            return -1;
        return row - 1;
    }
    if (row < 1)
        return -1;
    auto it = headersOf.find(group);
    if (it == headersOf.end())
        return -1;
    const auto& headers = it->second;
    for (std::size_t k = headers.size(); k-- > 0;) {
        auto h = static_cast<std::size_t>(headers[k]);
        if (rowCount[h] >= row)
            return headerLine[h] + row;
    }
    return -1;
}

int KieliSanasto::TextList::RowCount(int group) const
{
    auto it = headersOf.find(group);
    if (it == headersOf.end())
        return 0;
    return rowCount[static_cast<std::size_t>(it->second.back())];
}

int KieliSanasto::LoadFile(TextList& list, const std::string& path)
{
    std::vector<std::string> lines;
    if (textfile::readLines(path, lines) != 0)
        return -1;
    list.Assign(std::move(lines));
    return 0;
}

int KieliSanasto::LoadTexts(const std::string& path)
{
    return LoadFile(texts_, path);
}

int KieliSanasto::LoadPrintTexts(const std::string& path)
{
    return LoadFile(printTexts_, path);
}

int KieliSanasto::LoadTextsFromLines(const std::vector<std::string>& lines)
{
    texts_.Assign(lines);
    return 0;
}

int KieliSanasto::LoadPrintTextsFromLines(const std::vector<std::string>& lines)
{
    printTexts_.Assign(lines);
    return 0;
}

const std::string& KieliSanasto::Lookup(int which, const TextList& list, int group, int row,
                                       std::string* buffer) const
{
    int index = list.LineIndex(group, row);
    if (index < 0) {
        const Missing miss{which, group, row};
        std::lock_guard<std::mutex> hold(missing_->lock);
        std::vector<Missing>& texts = missing_->texts;
        if (texts.size() < MissingNote::Limit && std::find(texts.begin(), texts.end(), miss) == texts.end())
            texts.push_back(miss);
        return noText_;
    }
    const std::string& text = list.lines[static_cast<std::size_t>(index)];
    if (buffer)
        *buffer = text;
    return text;
}

const std::string& KieliSanasto::GetText(int group, int row, std::string* buffer) const
{
    return Lookup(1, texts_, group, row, buffer);
}

const std::string& KieliSanasto::GetPrintText(int group, int row, std::string* buffer) const
{
    return Lookup(2, printTexts_, group, row, buffer);
}

const std::string& KieliSanasto::GetTextFrom(int list, int group, int row, std::string* buffer) const
{
    return list == 1 ? GetText(group, row, buffer) : GetPrintText(group, row, buffer);
}

int KieliSanasto::GetRowCount(int group) const
{
    return texts_.RowCount(group);
}

int KieliSanasto::GetPrintRowCount(int group) const
{
    return printTexts_.RowCount(group);
}
