// Text parsing helpers shared by every reader of the system's text formats:
// numbers with a range test, the typed field splitter behind every ';' row,
// a text splitter that respects quotes and brackets, field picking and
// counting, path shortening for captions and the decoding of fixity codes.
// Failures are small negative codes; nothing here throws or shows anything.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Field kinds of a field order [n, kind 1, ..., kind n].
enum FieldKind { FieldText = 1, FieldReal = 2, FieldInt = 3 };

// Number ranges of the row readers.
constexpr double RealFieldLimit = 1e36;
constexpr double IntFieldLimit = 2.14e9;

// Parses the whole text as one finite decimal number, blanks before and
// after it allowed (num::parseDouble's rule). The text is changed in place:
// its first ',' becomes '.', and its first newline ends it. Returns 0, -1
// when the text is empty or no number, -2 when the number lies outside
// low..high.
int ParseNumberInRange(std::string& text, double& value, double low, double high);

// Splits a line at the separator following the field order [n, kinds...].
// Texts, reals and integers are stored at consecutive indexes of their
// vectors, each kind counting from 0 (a vector grows when it is too short).
// quoteMode 0: no quote handling; 1: a field starting with '"' may hold
// separators up to its closing quote, and is then trimmed and unquoted;
// 2: the same quoting, every text field trimmed, quotes kept.
// An integer field holds a whole number: a fraction there is refused,
// never cut off, as is an empty line where the order has fields.
// Returns 0, or FieldMissing, FieldNotNumber or FieldNotWhole.
// Values stored before a failure stay stored.
int SplitFields(char separator, const std::string& line, const int* fieldOrder,
                std::vector<std::string>* texts, std::vector<double>* reals,
                std::vector<int>* ints, int quoteMode);
// SplitFields' codes of a line it refuses: an empty or missing field, a
// number field without a number in range, a fraction in an integer field.
constexpr int FieldMissing = -1;
constexpr int FieldNotNumber = -2;
constexpr int FieldNotWhole = -3;
// Why SplitFields refused a line, by its code: "a field is empty or
// missing", "a number field does not hold a number in range", "a
// whole-number field holds a fraction"; "" for any other code.
std::string FieldCodeText(int code);

// Splits a line into at most maxFields texts, respecting double quotes and
// round brackets; blanks outside quotes at depth 0 are dropped. With
// stripQuotes, one enclosing '"' is removed from each field. texts is
// replaced. Returns the number of texts.
int SplitTexts(char separator, const std::string& line, int maxFields,
               std::vector<std::string>& texts, bool stripQuotes);

// Field n (1-based) of the text, without quote handling; "" when missing.
// An empty field ends the search.
std::string GetNthField(char separator, const std::string& text, int n);

// Number of separators + 1.
int CountFields(char separator, const std::string& text);

// Every field of the text between separators, as it stands (no quote
// handling, empty fields kept): CountFields texts.
std::vector<std::string> SplitPlain(char separator, std::string_view text);

// Shortens a path for display: maximum -1 keeps the part after the last
// separator; a maximum between 1 and the length - 1 gives the first three
// characters, "..." and the part from the last separator on.
void ShortenPath(std::string& text, int maximumLength);

// Removes the character at the first and at the last position, each only
// when it is there.
void StripEnclosingChar(std::string& text, char c);

// A text field of a file that the report generator reads (a row or a ';'
// field of it). A field that begins and ends with '"' holds its text between
// these two quotes, as files have always written quoted texts; any other
// field is its text as it stands. QuoteField writes a text so that
// UnquoteField gives it back whole, quotes at either end included: only a
// text that would read as quoted gets quotes of its own.
std::string QuoteField(const std::string& text);
std::string UnquoteField(const std::string& field);

// A UTF-8 text cut to at most maxBytes bytes, never inside a character (a
// letter of several bytes goes whole or not at all).
std::string CutUtf8(const std::string& text, std::size_t maxBytes);
// The first n characters of a UTF-8 text (a letter of several bytes counts
// once and is never split); the whole text when it is no longer.
std::string CutCharacters(const std::string& text, std::size_t n);

// Whether the text, blanks around it and a leading '+' aside, is one number
// as a data file writes it ("nan", "inf" and 1e400 included: v is then NaN,
// infinite or HUGE_VAL), for the checks of a file's values.
bool ReadNumberLiteral(std::string_view text, double& v);

// The length of the UTF-8 sequence at text[i] (1 for ASCII), 0 when the
// bytes there are no UTF-8 text (a stray continuation byte, a sequence cut
// short, an overlong or surrogate form).
std::size_t Utf8Length(std::string_view text, std::size_t i);

// The one rule of what the installation's text files hold as text (its
// data files and libraries, which are UTF-8): the first byte of the line
// that no reader takes as written, at or after from: NUL and the other
// control characters but tab, DEL, or a byte that is no UTF-8 text;
// std::string_view::npos when every byte is text. Plain ASCII is stepped
// over a word at a time.
std::size_t FirstUnreadableByte(std::string_view line, std::size_t from = 0);
// Whether the byte is a control character but tab (NUL, the line ends LF
// and CR, ...) or DEL.
constexpr bool IsControlByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t') || u == 0x7F;
}
// The first such byte of the line, npos when there is none: what no line
// of a file the program writes holds, whatever other bytes its texts hold
// (an input file's texts may hold bytes that are no UTF-8 text).
std::size_t FirstControlByte(std::string_view line);
// That byte in words: "a NUL byte (character code 0)", "the control
// character of code 7", "a byte of code 233 that is no UTF-8 text".
std::string UnreadableByteText(std::string_view line, std::size_t at);

// The one rule of a name or text the program writes as a line of a file
// that it reads again as the user's (the project list, the active
// project's file, the owner file, the alias list): every byte a Linux file
// name may hold is read back as written (UTF-8 or not, a Latin-1 folder
// name too) but the three that a line cannot keep: NUL, which no text or
// file name holds, and the line ends LF and CR. "" when the text is kept
// whole, else why not ("holds a line break (character code 10)", "holds a
// NUL byte (character code 0)").
std::string LineKeepProblem(std::string_view text);
// The reader's side: why lines read from such a file are no text the
// program wrote ("" when they are): the first line that holds a NUL byte,
// "line 3 holds a NUL byte (character code 0)". A file of random bytes or
// another program's binary file holds one in its first few hundred bytes.
std::string LinesNotText(const std::vector<std::string>& lines);

// A comment line of a data file: "//" at its very start. The readers leave
// it out, and a save writes the comment lines that the read of the file met
// at the head of the file, in their order (Qelvektori::WriteFile, and
// CSVTiedosto::SaveToFile with keepComments), so that every save keeps them.
bool IsCommentLine(std::string_view line);

// A line that gives no value to any name or row: empty, blanks only, or a
// comment ("//" after the blanks it may begin with, as a hand edit indents
// one). The readers of the data folder's group files and tables pass such
// lines over where they follow a group's (or a table's) last row, and the
// input file's reader those after a group's last needed line; in the middle
// of rows that go by their place such a line is no row, and is refused.
bool GivesNoValue(std::string_view line);

// The text as a message or an answer file may show it whole, not quoted:
// each byte that no reader takes as written (NUL and the other control
// characters but tab, DEL, a byte that is no UTF-8 text) becomes "\xNN" (its
// code in hex), everything else stands as it is.
std::string EscapedBytes(std::string_view text);

// A text of a file or call as a message shows it: in double quotes, its
// printable characters (UTF-8 letters too) as they are and every other byte
// (control characters, DEL, bytes that are not UTF-8) as \xNN, a backslash as
// \\ and a double quote as \"; at most `most` characters of it, then "..."
// and the text's length in bytes.
std::string EscapedText(std::string_view text, std::size_t most = 60);

// Removes leading and trailing blanks and control characters.
std::string Trim(const std::string& text);
// The same without a copy: the part of text that Trim keeps.
std::string_view TrimView(std::string_view text);

// Decoded fixity code: count in [0], the flag digits in [1..count].
using DigitCode = std::array<int, 10>;

// Decodes a text whose first character is the count n (at most 9) followed
// by n one-digit flags; digits missing at the end read as 0.
void DecodeDigitText(const std::string& text, DigitCode& digits);
// The text without the blanks, tabs and line ends around it.
std::string TrimmedText(const std::string& text);

// Decodes an integer code (6111000 gives count 6 and 1,1,1,0,0,0). A
// negative code decodes nothing (all zero).
void DecodeDigitCode(long long code, DigitCode& digits);
