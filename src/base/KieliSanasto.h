// The vocabulary: every caption, menu text, hint, message, result label and
// printout line of the programs, asked for by (group, row).
//
// The texts come from two language files of the data folder, the
// user-interface texts ("lang001.dat") and the printout and automation texts
// ("lang101.dat"). Both are group files: a line whose first 7 characters are
// "[ ==== " heads the group whose number follows them, and an enciphered file
// is deciphered on load. Unlike other group files a language file has no
// comments and no fields: a text is one whole line, "//" included.
//
// A lookup never fails loudly: a missing group, a row outside the group or a
// line outside the file gives "NO TEXT", and is noted, so that a check can
// ask which texts a data folder lacks.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class KieliSanasto {
public:
    static constexpr const char* NoText = "NO TEXT";

    KieliSanasto();
    ~KieliSanasto();
    // A copy holds the same texts and notes its own missing texts.
    KieliSanasto(const KieliSanasto& other);
    KieliSanasto& operator=(const KieliSanasto& other);

    // Replaces the user-interface texts with the lines of the file (deciphered
    // when the file is enciphered) and rebuilds their index. Returns 0, or -1
    // when the file cannot be read; the texts loaded before then stay.
    int LoadTexts(const std::string& path);
    // The same for the printout texts.
    int LoadPrintTexts(const std::string& path);
    // The same from lines held in memory (an enciphered text is deciphered).
    // Returns 0.
    int LoadTextsFromLines(const std::vector<std::string>& lines);
    int LoadPrintTextsFromLines(const std::vector<std::string>& lines);

    // The user-interface text at (group, row).
    // For group > 0: row r (1-based) of a group of that number that has at
    // least r rows; when several groups of the number have, the last in the
    // file wins. For group <= 0: line r of the file (1-based).
    // A found text is also copied into the buffer when one is given; a
    // missing one gives "NO TEXT" and leaves the buffer unchanged. The
    // returned reference stays valid until the texts are loaded again.
    const std::string& GetText(int group, int row, std::string* buffer = nullptr) const;
    // The same on the printout texts.
    const std::string& GetPrintText(int group, int row, std::string* buffer = nullptr) const;
    // list 1: GetText; any other value: GetPrintText.
    const std::string& GetTextFrom(int list, int group, int row, std::string* buffer = nullptr) const;

    // Rows of the last group of that number, 0 when there is none.
    int GetRowCount(int group) const;
    int GetPrintRowCount(int group) const;

    // The lines as held (plain, without a cipher header), for the commands
    // that write the language files back.
    const std::vector<std::string>& TextLines() const { return texts_.lines; }
    const std::vector<std::string>& PrintTextLines() const { return printTexts_.lines; }
    int GroupCount() const { return static_cast<int>(texts_.headerLine.size()); }
    int PrintGroupCount() const { return static_cast<int>(printTexts_.headerLine.size()); }

    // A text asked for and not found: its list (1 the user-interface texts,
    // 2 the printout texts), group and row.
    struct Missing {
        int list = 0, group = 0, row = 0;
        bool operator==(const Missing&) const = default;
    };
    // The texts asked for and not found since the last call, each once, in
    // the order first asked (at most the first 200); the note starts afresh.
    // Lookups may come from several threads.
    std::vector<Missing> TakeMissing() const;

private:
    struct TextList {
        std::vector<std::string> lines;
        // One entry per header line, in file order.
        std::vector<int> headerLine;
        std::vector<int> groupNumber;
        std::vector<int> rowCount;
        // Group number -> positions in the arrays above, in file order.
        std::unordered_map<int, std::vector<int>> headersOf;

        void Assign(std::vector<std::string> newLines);
        void RebuildIndex();
        int LineIndex(int group, int row) const;
        int RowCount(int group) const;
    };

    static int LoadFile(TextList& list, const std::string& path);
    const std::string& Lookup(int which, const TextList& list, int group, int row, std::string* buffer) const;

    struct MissingNote;

    TextList texts_;
    TextList printTexts_;
    std::string noText_ = NoText;
    std::unique_ptr<MissingNote> missing_;
};
