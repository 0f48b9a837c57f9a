#include "Qelkryptaus.h"

#include "heldfiles.h"
#include "numbers.h"
#include "textfile.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// Printable ASCII without ' ', '/', ';', '=' and '['.
std::string makeBase()
{
    std::string s;
    for (int c = 33; c <= 126; ++c) {
        if (c == '/' || c == ';' || c == '=' || c == '[')
            continue;
        s += static_cast<char>(c);
    }
    return s;
}

// A fixed permutation of the base alphabet: position i of the base goes to
// position (i * 37 + 11) mod n. 37 is prime to n = 90, so it is a bijection.
std::string makeTarget(const std::string& base)
{
    const std::size_t n = base.size();
    std::string t(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        t[(i * 37 + 11) % n] = base[i];
    return t;
}

} // namespace

Qelkryptaus::Qelkryptaus()
    : base_(makeBase())
{
    target_ = makeTarget(base_);
    BuildWorking();
}

void Qelkryptaus::BuildWorking()
{
    // The working alphabet is the base alphabet rotated left by the key.
    const std::size_t k = static_cast<std::size_t>(key_) % base_.size();
    working_ = base_.substr(k) + base_.substr(0, k);
}

void Qelkryptaus::SetKey(int key)
{
    if (key < 0 || key >= AlphabetLength() || key == key_)
        return;
    key_ = key;
    BuildWorking();
}

namespace {

// Maps each character found in `from` to the one at the same place in `to`;
// a character found only in `to` maps back the other way; any other passes.
void substitute(char* text, std::size_t size, const std::string& from, const std::string& to)
{
    for (char& c : std::span<char>(text, size)) {
        auto p = from.find(c);
        if (p != std::string::npos) {
            c = to[p];
            continue;
        }
        p = to.find(c);
        if (p != std::string::npos)
            c = from[p];
    }
}

} // namespace

void Qelkryptaus::EncipherLine(std::string& text) const
{
    substitute(text.data(), text.size(), working_, target_);
}

void Qelkryptaus::DecipherLine(std::string& text) const
{
    DecipherText(text.data(), text.size());
}

void Qelkryptaus::DecipherText(char* text, std::size_t size) const
{
    substitute(text, size, target_, working_);
}

std::string Qelkryptaus::HeaderLine() const
{
    if (key_ == 0)
        return HeaderKey0;
    return "QUARNEX-KRYPTING, version=" + std::to_string(version_) + ", key=" + std::to_string(key_);
}

bool Qelkryptaus::IsHeader(const std::string& line)
{
    return line.compare(0, 15, HeaderMark) == 0;
}

int Qelkryptaus::KeyOfHeader(const std::string& line)
{
    std::string head = line.substr(0, 255);
    auto eq = head.rfind('=');
    if (eq == std::string::npos)
        return 0;
    std::size_t used = 0;
    double v = num::parseLeadingDouble(std::string_view(head).substr(eq + 1), &used);
    if (used == 0 || v < -2147483647.0 || v > 2147483647.0)
        return -1;
    return static_cast<int>(v);
}

void Qelkryptaus::EncipherLines(const std::vector<std::string>& source, std::vector<std::string>& target) const
{
    std::vector<std::string> out;
    out.reserve(source.size() + 1);
    out.push_back(HeaderLine());
    for (const auto& line : source) {
        out.push_back(line);
        EncipherLine(out.back());
    }
    target = std::move(out);
}

bool Qelkryptaus::TakeHeader(const std::string& line)
{
    if (!IsHeader(line))
        return false;
    SetKey(KeyOfHeader(line));
    return true;
}

void Qelkryptaus::DecipherLines(std::vector<std::string>& target, const std::vector<std::string>& source)
{
    if (source.empty()) {
        target.clear();
        return;
    }
    if (!TakeHeader(source.front()))
        return;
    std::vector<std::string> out(source.begin() + 1, source.end());
    for (auto& line : out)
        DecipherLine(line);
    target = std::move(out);
}

bool Qelkryptaus::ToPlainLines(std::vector<std::string>& lines)
{
    if (lines.empty() || !IsHeader(lines.front()))
        return false;
    Qelkryptaus cipher;
    cipher.DecipherLines(lines, lines);
    return true;
}

std::shared_ptr<const std::vector<std::string>> PlainLines(std::shared_ptr<const std::vector<std::string>> lines)
{
    if (!lines || lines->empty() || !Qelkryptaus::IsHeader(lines->front()))
        return lines;
    auto plain = std::make_shared<std::vector<std::string>>(*lines);
    Qelkryptaus::ToPlainLines(*plain);
    return plain;
}

std::shared_ptr<const std::vector<std::string>> PlainLines(const std::string& path)
{
    return PlainLines(textfile::heldLines(path));
}

namespace {

// The first line of bytes, without its line end.
std::string FirstLine(const std::string& bytes)
{
    std::string line = bytes.substr(0, bytes.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

// The substitution leaves line ends and every byte outside the alphabets as
// they are, so the body is enciphered as one text: line ends (LF or CR LF),
// a missing last newline and any other bytes come back exactly.
int EncipherFile(Qelkryptaus& cipher, const std::string& path)
{
    std::string bytes;
    if (!textfile::readBytes(path, bytes))
        return textfile::lastReadFailure().missing() ? 0 : CipherFileNotRead;
    if (Qelkryptaus::IsHeader(FirstLine(bytes)))
        return 0;
    cipher.EncipherLine(bytes);
    return textfile::writeAtomic(path, cipher.HeaderLine() + "\n" + bytes);
}

int DecipherFile(Qelkryptaus& cipher, const std::string& path, int key)
{
    std::string bytes;
    if (!textfile::readBytes(path, bytes))
        return textfile::lastReadFailure().missing() ? 0 : CipherFileNotRead;
    const std::string header = FirstLine(bytes);
    if (bytes.empty() || !Qelkryptaus::IsHeader(header))
        return 0;
    int headerKey = Qelkryptaus::KeyOfHeader(header);
    cipher.SetKey(headerKey);
    if (key >= 0 && key != headerKey)
        return 0;
    const auto end = bytes.find('\n');
    std::string body = end == std::string::npos ? std::string() : bytes.substr(end + 1);
    cipher.DecipherLine(body);
    return textfile::writeAtomic(path, body);
}
