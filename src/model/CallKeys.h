// What every key of a calculation job's two groups holds: one table, read
// by the checks that every value of a call passes before anything is
// designed, by the readers behind them (the model generator takes a listed
// value only when the table takes it) and by the tests and the automation
// guide that list it.
//
// A key holds a number with its unit and range (the ranges of
// ValueRanges.h, which the window's typed boxes use too), a whole number
// from a list (a row of a table of the data), a name from the data (a
// material, a section of the library in use, a hanger library), a text, or,
// in the second group, a model line whose fields are checked one by one. A
// value outside what its key holds is refused with a plain message naming
// the key, the value and what is allowed; nothing falls back to a default.
#pragma once

#include <string>
#include <vector>

class QELPUU_data;

namespace callkeys {

// Structure types that read a key: bit t for type t.
constexpr unsigned Floor = 1u << 1, Roof = 1u << 2, Column = 1u << 3, Own = 1u << 4;
constexpr unsigned AllTypes = Floor | Roof | Column | Own;

enum class Holds {
    Number,         // a number in low..high
    Whole,          // a whole number in low..high
    StructureType,  // 1 floor beam, 2 roof beam, 3 column, 4 own structure
    Text,           // a text without control characters (may be empty)
    Name,           // a text that must not be empty
    Material,       // a material of the material table
    Section,        // a section of the library in use
    HangerLibrary,  // an alias of the automation settings' group 201
    Unread,         // any value: only the key counts
    // Second group only.
    HoleLine,
    MemberLine,
    SupportLine,
    NotchLine,
    PartLine,
    DeflectionRow,
    LoadLine,
};

// A bound that comes from the data or the settings when the value is checked.
enum class Bound {
    Fixed,
    BeamLoad,          // 0 .. setting 104 (200 kN/m2 without it), the wizard's load rows
    SignedBeamLoad,    // -setting 104 .. setting 104
    SupportWidth,      // settings 102 .. 103 (0 .. 500 mm without them)
    MaterialRows,      // 1 .. the rows of the material table
    ReliabilityClasses, // 1 .. the reliability classes of the material table
    LoadTypes,         // 1 .. the predefined load types
    ImposedCategories, // 1 .. the rows of the floor beam's imposed-load categories
    SnowLoadTypes,     // 1 .. the rows of the roof beam's snow load types
    Family,            // a section family of the project's family order, plus 1
    SheetLine,         // names a variable of the vibration sheet (its line below)
    LtbDistance,       // -2, -1, 0 (codes) or setting 33 .. high
    SystemFactor,      // settings 42 .. 43 (1.0 .. 1.1 without them)
};

struct Key {
    int first, last;
    unsigned types;  // structure types that read it
    Holds holds;
    double low, high;
    bool lowOpen;      // the value must lie above low
    const char* unit;  // "mm", "kN/m2", ... or ""
    const char* what;  // plain words: "the length of span n"
    Bound bound;
    int sheetLine;  // SheetLine: the vibration-sheet line of the first key
};

// The keys of a calculation job's first data group and of its second group
// (the keyed model lines).
const std::vector<Key>& FirstGroupKeys();
const std::vector<Key>& SecondGroupKeys();

// The entry of a key for a structure type: the one whose types hold it,
// else any entry of the key (for the message that it is not read for the
// type), else null.
const Key* Find(const std::vector<Key>& table, int key, int type);

// Whether the model generator builds the member's supports, lateral
// supports or loads from a first-group key (the quick structure's spans,
// overhangs, support widths, spacing, pitch, section family, stiffeners,
// area loads and their types, the tapered type and ridge, and key 103,
// which reloads the quick structure's default values): a job that gives
// one builds the member again from the quick-structure values.
bool BuildsMember(int key);

// "a floor beam", "a roof beam", "a column", "an own structure".
std::string TypeName(int type);

// The value as a message quotes it: at most 40 characters, control
// characters (a NUL byte among them) shown as '?'.
std::string Quoted(const std::string& value);

// A range as the checks read it; high may be RealFieldLimit (none).
struct Range {
    double low, high;
    bool lowOpen;
};

// The range of a number or whole-number key, with the bound taken from the
// project: for a key that sets a variable of the vibration sheet, the range
// of that variable by the sheet's own rule (VarahtelyLaskenta::RuleOf), the
// one an input file's line of it is read by.
Range RangeOf(const QELPUU_data& project, const Key& entry, int key);

// "a number from 100 to 100000 mm", "a whole number from 1 to 5", "a
// number above 0 up to 10".
std::string RangeText(const Range& range, bool whole, const char* unit);

// Reads a number as a call writes it: the number alone, a decimal point or
// a decimal comma, no unit, no thousands separator, blanks before and after
// it but none inside it (num::parseDouble's rule), finite and
// within the numbers the program works with. Returns "" and sets value when
// it reads, else why not ("is not a number (...)", "is ambiguous (...)").
// The window's typed boxes that share a range with a key read their text so.
std::string ReadNumber(const std::string& text, double& value);

// Why a number does not lie in a range ("" when it does): "lies below 10",
// "is not a whole number", ...
std::string RangeProblem(double value, const Range& range, bool whole);

// Reads a number text and checks it against a range: "" and value set when
// it reads and lies in the range, else why not (ReadNumber's or
// RangeProblem's words).
std::string NumberProblem(const std::string& text, const Range& range, bool whole, double& value);

// Reads a whole number as a call writes it (NumberProblem) within a range:
// "" and value set when it reads, else why not.
// Every whole number of a call's jobs (their values, item lines and the
// lines of their groups) reads so.
std::string WholeNumberProblem(const std::string& text, const Range& range, int& value);

// Reads the ';' fields of a line of a call's group as numbers: as many
// fields as names, the first `whole` of them whole numbers, every one
// within the limits of a table's fields. "" and values set when they read,
// else why not: the count of fields ("it has 3 fields, where a row has 4",
// holder "a row") or the field that does not read, named.
std::string NumberFieldsProblem(const std::string& line, const std::vector<const char*>& names, std::size_t whole,
                                const char* holder, double* values);

// Why a number that has read does not suit a number or whole-number key
// ("" when it does): outside its range, a fraction where a whole number is
// wanted, a load case or a section family that does not exist, a sheet line
// that names no variable, a lateral-support distance between the codes and
// setting 33.
std::string ValueProblem(const QELPUU_data& project, const Key& entry, int key, double value);

// Whether the first group of a call takes value for key on a member of
// structure type type: the reader's side of the check, so that the model
// generator takes exactly the values the call check lets through.
bool Takes(const QELPUU_data& project, int type, int key, double value);

// Checks a value of a number or whole-number key against its range (with
// the bound taken from the project). Returns "" and sets value when the key
// takes it, else why not, starting "Key <k>: the value "<text>" ..." and
// ending with what the key takes (no final full stop).
std::string CheckNumber(const QELPUU_data& project, const Key& entry, int key, const std::string& text,
                        double& value);

// Checks a text, name or unread value: no control characters, at most 255
// characters, and not empty for a name. "" when taken.
std::string CheckText(const Key& entry, int key, const std::string& text);

// What a key takes, as the automation guide and the messages say it:
// "a number from 100 to 100000 mm", "a whole number from 1 to 5".
std::string AllowedText(const QELPUU_data& project, const Key& entry, int key);

// One field of a line refused: "field 3 (x) "-2700" lies below 0; it takes
// a number from 0 to 5400 mm".
std::string FieldRefusal(int field, const char* what, const std::string& value, const std::string& problem,
                         const std::string& takes);

// Checks a model line of the second group field by field (the member
// length L is the member's as the lines before it left it). Returns "" when
// every field is taken, else why not, naming the field. Load lines are
// checked by their reader (ImportLegacyLoadLine), which takes them.
std::string CheckModelLine(const QELPUU_data& project, const Key& entry, int key, const std::string& text,
                           double memberLength);

} // namespace callkeys
