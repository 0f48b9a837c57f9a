#include "Qelvektori.h"

#include "TextParsing.h"
#include "Qelkryptaus.h"
#include "numbers.h"
#include "textfile.h"

#include <fstream>

Qelalkio::Qelalkio(int textCount, int realCount, int intCount,
                   const char* const* t, const double* r, const int* i)
    : texts(static_cast<std::size_t>(textCount > 0 ? textCount : 0))
    , reals(static_cast<std::size_t>(realCount > 0 ? realCount : 0), 0.0)
    , ints(static_cast<std::size_t>(intCount > 0 ? intCount : 0), 0)
{
    SetCells(t, r, i);
}

int Qelalkio::SetCells(const char* const* t, const double* r, const int* i)
{
    if (t)
        for (std::size_t k = 0; k < texts.size(); ++k)
            texts[k] = t[k] ? std::optional<std::string>(t[k]) : std::nullopt;
    if (r)
        for (std::size_t k = 0; k < reals.size(); ++k)
            reals[k] = r[k];
    if (i)
        for (std::size_t k = 0; k < ints.size(); ++k)
            ints[k] = i[k];
    return 0;
}

Qelvektori::Qelvektori(int capacity, int growthStep)
    : rows_(static_cast<std::size_t>(capacity > 0 ? capacity : 0), nullptr)
    , capacity_(capacity)
    , growthStep_(growthStep)
{
}

Qelvektori::~Qelvektori()
{
    Clear();
}

int Qelvektori::InsertPosition(const Qelalkio&) const
{
    return rowCount;
}

int Qelvektori::SetColumns(int textCount, int intCount, int realCount)
{
    textCount_ = textCount;
    intCount_ = intCount;
    realCount_ = realCount;
    realDecimals.assign(static_cast<std::size_t>(realCount > 0 ? realCount : 0), 3);
    SetFieldOrder(nullptr);
    return 0;
}

void Qelvektori::SetFieldOrder(const int* order)
{
    fieldOrder_.clear();
    if (!order) {
        fieldOrder_.push_back(textCount_ + intCount_ + realCount_);
        for (int k = 0; k < textCount_; ++k)
            fieldOrder_.push_back(FieldText);
        for (int k = 0; k < intCount_; ++k)
            fieldOrder_.push_back(FieldInt);
        for (int k = 0; k < realCount_; ++k)
            fieldOrder_.push_back(FieldReal);
        fieldOrder_.push_back(0);
        return;
    }
    if (order[0] <= 0)
        return;
    fieldOrder_.assign(order, order + order[0] + 1);
}

const Qelalkio* Qelvektori::Row(int row) const
{
    if (row < 0 || row >= rowCount)
        return nullptr;
    return rows_[static_cast<std::size_t>(row)];
}

const char* Qelvektori::GetText(int row, int column) const
{
    const Qelalkio* r = Row(row);
    if (!r || column < 0 || column >= static_cast<int>(r->texts.size()))
        return nullptr;
    const auto& t = r->texts[static_cast<std::size_t>(column)];
    return t ? t->c_str() : nullptr;
}

double Qelvektori::GetReal(int row, int column) const
{
    const Qelalkio* r = Row(row);
    if (!r || column < 0 || column >= static_cast<int>(r->reals.size()))
        return 0.0;
    return r->reals[static_cast<std::size_t>(column)];
}

int Qelvektori::GetInt(int row, int column) const
{
    const Qelalkio* r = Row(row);
    if (!r || column < 0 || column >= static_cast<int>(r->ints.size()))
        return 0;
    return r->ints[static_cast<std::size_t>(column)];
}

void Qelvektori::Grow()
{
    capacity_ += growthStep_ > 0 ? growthStep_ : 1;
    rows_.resize(static_cast<std::size_t>(capacity_), nullptr);
}

int Qelvektori::AddRow(const char* const* texts, const double* reals, const int* ints)
{
    if (capacity_ <= 0)
        return -1;
    if (rowCount > capacity_ - 2)
        Grow();
    auto* row = new Qelalkio(textCount_, realCount_, intCount_, texts, reals, ints);
    int pos = InsertPosition(*row);
    if (pos < 0 || pos > rowCount)
        pos = rowCount;
    for (int k = rowCount; k > pos; --k)
        rows_[static_cast<std::size_t>(k)] = rows_[static_cast<std::size_t>(k - 1)];
    rows_[static_cast<std::size_t>(pos)] = row;
    ++rowCount;
    return pos;
}

void Qelvektori::SetRow(int row, const char* const* texts, const double* reals, const int* ints)
{
    if (row < 0 || row >= rowCount)
        return;
    rows_[static_cast<std::size_t>(row)]->SetCells(texts, reals, ints);
}

int Qelvektori::DeleteRow(int row)
{
    if (row < 0 || row >= rowCount)
        return -1;
    delete rows_[static_cast<std::size_t>(row)];
    for (int k = row; k < rowCount - 1; ++k)
        rows_[static_cast<std::size_t>(k)] = rows_[static_cast<std::size_t>(k + 1)];
    rows_[static_cast<std::size_t>(rowCount - 1)] = nullptr;
    --rowCount;
    return 0;
}

int Qelvektori::Clear()
{
    for (int k = 0; k < rowCount; ++k) {
        delete rows_[static_cast<std::size_t>(k)];
        rows_[static_cast<std::size_t>(k)] = nullptr;
    }
    rowCount = 0;
    readIncomplete_ = false;
    incompleteFile_.clear();
    return 0;
}

int Qelvektori::FormatRow(int row, std::string* out) const
{
    const Qelalkio* r = Row(row);
    if (!r || fieldOrder_.empty() || fieldOrder_[0] <= 0)
        return 0;
    std::string line;
    std::size_t nt = 0, nr = 0, ni = 0;
    const int n = fieldOrder_[0];
    for (int k = 1; k <= n; ++k) {
        const int kind = fieldOrder_[static_cast<std::size_t>(k)];
        if (k > 1)
            line += separator;
        if (kind == FieldText) {
            const auto* t = nt < r->texts.size() ? &r->texts[nt] : nullptr;
            ++nt;
            line += (t && *t) ? **t : std::string("?");
        } else if (kind == FieldReal) {
            double v = nr < r->reals.size() ? r->reals[nr] : 0.0;
            int decimals = nr < realDecimals.size() ? realDecimals[nr] : 3;
            ++nr;
            line += decimals < 0 ? num::scientific(v) : num::fixed(v, decimals);
        } else if (kind == FieldInt) {
            line += std::to_string(ni < r->ints.size() ? r->ints[ni] : 0);
            ++ni;
        }
    }
    if (out)
        *out = line;
    return static_cast<int>(line.size());
}

int Qelvektori::AddRowFromText(const std::string& line)
{
    if (line.find('\0') != std::string::npos)
        return NulInLine;
    std::vector<std::string> texts(static_cast<std::size_t>(textCount_));
    std::vector<double> reals(static_cast<std::size_t>(realCount_), 0.0);
    std::vector<int> ints(static_cast<std::size_t>(intCount_), 0);
    if (!line.empty() && !fieldOrder_.empty()) {
        int rc = SplitFields(separator, line, fieldOrder_.data(), &texts, &reals, &ints, 0);
        if (rc != 0)
            return rc;
    }
    std::vector<const char*> tp;
    tp.reserve(static_cast<std::size_t>(textCount_));
    for (int k = 0; k < textCount_; ++k)
        tp.push_back(texts[static_cast<std::size_t>(k)].c_str());
    if (AddRow(tp.data(), reals.data(), ints.data()) < 0)
        return 0;
    return 1;
}

int Qelvektori::ReadFile(const std::string& path, int clearFirst)
{
    if (clearFirst == 1)
        Clear();
    std::vector<std::string> lines;
    if (textfile::readLines(path, lines) != 0) {
        cipherFlag = 0;
        return -1;
    }
    fileName_ = path;
    fileDate_ = textfile::lastWriteDate(path);
    readIncomplete_ = false;
    readError_.clear();
    bool enciphered = false;
    Qelkryptaus cipher;  // row tables are always deciphered with key 0
    int result = 0;
    std::size_t k = 0;
    for (; k < lines.size(); ++k) {
        if (static_cast<int>(k) >= maxLinesToRead) {
            readIncomplete_ = true;
            break;
        }
        std::string& line = lines[k];
        if (k == 0 && Qelkryptaus::IsHeader(line)) {
            enciphered = true;
            continue;
        }
        if (line.compare(0, 2, "//") == 0)
            continue;
        if (enciphered)
            cipher.DecipherLine(line);
        int rc = AddRowFromText(line.empty() ? std::string("\n") : line);
        if (rc <= 0) {
            result = rc;
            readIncomplete_ = true;
            readError_ = path + ", line " + std::to_string(k + 1) + ": " +
                         (rc == NulInLine ? "a field holds a NUL byte (character code 0)"
                          : rc == -1      ? "a field is empty or missing"
                          : rc == -2      ? "a number field does not hold a number in range"
                                          : "the row cannot be added") +
                         "; the table is read up to the line before.";
            break;
        }
    }
    if (readIncomplete_)
        incompleteFile_ = path;
    cipherFlag = enciphered ? 1 : 0;
    return result;
}

int Qelvektori::WriteFile(const char* path)
{
    if (path)
        fileName_ = path;
    if (fileName_.empty() || fileName_ == "?")
        return -1;
    // A table that was not read whole must not replace the file it came from.
    if (readIncomplete_ && fileName_ == incompleteFile_)
        return -3;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(rowCount) + 1);
    Qelkryptaus cipher;
    if (cipherFlag == 1)
        lines.push_back(Qelkryptaus::HeaderKey0);
    for (int r = 0; r < rowCount; ++r) {
        std::string line;
        FormatRow(r, &line);
        if (cipherFlag == 1)
            cipher.EncipherLine(line);
        lines.push_back(std::move(line));
    }
    return textfile::writeLinesAtomic(fileName_, lines) == 0 ? 0 : -1;
}
