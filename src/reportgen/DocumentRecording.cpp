// Recording of document commands into the interpreter's three tables.
#include "ReportInterpreter.h"

#include "TextParsing.h"
#include "ReportPaths.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

namespace folivex {

namespace {

// The argument as written, read as a whole number the way atoi reads it:
// leading blanks, a sign and digits; 0 when there are none. Held to the
// int range.
int readRawInt(const std::string& text)
{
    // Text after the digits is ignored, so "12abc" gives 12 and "abc" gives 0.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    // Digits stop being added once v has passed 2147483648, so v stays far inside long long
    // however long the digit run is. "99999999999" stops at 9999999999 and is then cut to
    // 2147483647. The limit is one above the largest int so that "-2147483648" still comes through
    // exactly.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (v <= 2147483648LL)
            v = v * 10 + (text[i] - '0');
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return 2147483647;
    if (v < -2147483648LL)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// True when a relative name has a ".." part, so that it could leave the
// folder it is put in.
bool climbsOut(const std::string& name)
{
    // Both slash kinds split the name on every platform. "a/../b" has the parts "a", ".." and "b"
    // and is caught, while "..a" and "a..b" pass because a part must be exactly two dots. The loop
    // also runs with start equal to the size, which covers an empty name and the empty part after
    // a closing slash.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

void Qeltulkki::ClearCommands()
{
    rtfCommands.Clear();
    drawCommands.Clear();
    pdfCommands.Clear();
}

RecordResult Qeltulkki::RecordDocumentCommand(CommandFamily family, const std::string& name,
                                              const std::string& argumentText, ArgumentEvaluator& evaluator)
{
    RecordResult result;
    Qelvektori* table = family == CommandFamily::Rtf    ? static_cast<Qelvektori*>(&rtfCommands)
                        : family == CommandFamily::Draw ? static_cast<Qelvektori*>(&drawCommands)
                        : family == CommandFamily::Pdf  ? static_cast<Qelvektori*>(&pdfCommands)
                                                        : nullptr;
    // A family without a table returns with the status RecordResult starts with, UnknownCommand.
    if (!table)
        return result;

    std::vector<std::string> args;
    // Without arguments the split is skipped and the count stays 0, which is the count the lookup
    // below then asks for.
    if (!argumentText.empty())
        SplitTexts(';', argumentText, 10, args, false);
    const int count = static_cast<int>(args.size());
    result.argumentCount = count;

    // The form is chosen by name and argument count together. When none fits, the name is looked
    // up alone to tell a wrong count from an unknown name.
    const DocumentCommand* command = FindDocumentCommand(family, name, count);
    if (!command) {
        result.status = IsDocumentCommandName(family, name) ? RecordStatus::WrongCount : RecordStatus::UnknownCommand;
        return result;
    }
    result.command = command;
    // Code 0 marks the command that empties its family's table. It stands before the full-table
    // test, so a script can still empty a table that has reached its limit.
    if (command->code == 0) {
        table->Clear();
        result.status = RecordStatus::Emptied;
        return result;
    }
    if (table->rowCount >= MaxCommandsPerTable) {
        result.status = RecordStatus::TableFull;
        return result;
    }

    std::string kinds = command->kinds;
    // One argument more than the form's kinds is taken as a path kind. It is appended as an
    // integer to a local copy of the kinds, so it is evaluated last and ends up at the back of
    // ints.
    const bool withPathKind = command->pathKind && count == static_cast<int>(kinds.size()) + 1;
    if (withPathKind)
        kinds += ArgInt;

    const bool recordAnyway = family == CommandFamily::Rtf;
    std::vector<std::string> texts;
    std::vector<double> reals;
    std::vector<int> ints;
    // Values are gathered in three lists by type, each in argument order, so an argument's place
    // in its list can differ from its place in the command. args is indexed without a check: the
    // form found for this count must not have more kinds than there are arguments.
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const std::string& arg = args[k];
        bool ok = true;
        switch (kinds[k]) {
        case ArgReal: {
            double v = 0.0;
            ok = evaluator.EvaluateReal(arg, v) == 1 && std::isfinite(v);
            // The size bound spares rich-text reals, which only have to be finite.
            if (ok && family != CommandFamily::Rtf && std::fabs(v) > MaxCoordinate) {
                result.status = RecordStatus::OutOfRange;
                result.failedArgument = static_cast<int>(k);
                return result;
            }
            if (ok)
                reals.push_back(v);
            break;
        }
        case ArgInt: {
            int v = 0;
            ok = evaluator.EvaluateInt(arg, v) == 1;
            if (ok)
                ints.push_back(v);
            break;
        }
        case ArgText: {
            std::string t;
            ok = evaluator.EvaluateText(arg, t) == 1;
            if (ok) {
                StripEnclosingChar(t, '"');
                texts.push_back(t);
            }
            break;
        }
        case ArgRawInt:
            ints.push_back(readRawInt(arg));
            break;
        default:
            break;
        }
        // A failed rich-text argument ends the evaluation but not the recording. If the third
        // argument fails, the first two are kept, later ones are not evaluated, and failedArgument
        // is 2 even though the status can still become Recorded.
        if (!ok) {
            result.failedArgument = static_cast<int>(k);
            if (!recordAnyway) {
                result.status = RecordStatus::ArgumentFailed;
                return result;
            }
            break;
        }
    }

    // The conditions hold for rich text as well. A size that did not evaluate leaves ints empty
    // and counts as not above zero.
    if (command->condition == CommandCondition::SizeAboveZero && !(ints.size() >= 1 && ints[0] > 0)) {
        result.status = RecordStatus::ConditionFailed;
        return result;
    }
    if (command->condition == CommandCondition::NoNegativeColour) {
        for (int v : ints)
            if (v < 0) {
                result.status = RecordStatus::ConditionFailed;
                return result;
            }
    }

    // This must come before the path step: ResolvePath puts a folder in front of the name, and the
    // test applies only to names that are still relative.
    if (family == CommandFamily::Pdf && command->code == PdfBeginDoc && !texts.empty() &&
        !IsAbsoluteName(texts[0]) && climbsOut(texts[0])) {
        result.status = RecordStatus::NameRefused;
        result.refusedName = texts[0];
        return result;
    }
    // The path kind is the integer appended above, hence the last one. A value outside 1 to 3
    // leaves the name as written. Mode 0 takes the joined name even if no such file exists yet.
    if (withPathKind && !texts.empty()) {
        int pathKind = ints.back();
        if (!IsAbsoluteName(texts[0]) && pathKind >= PathProgram && pathKind <= PathPreviewer)
            ResolvePath(texts[0], pathKind, 0);
    }

    // Cells are preset to "?" and values beyond the table's columns are dropped, so a row has the
    // full width whatever the command supplied.
    const int textColumns = table->TextCount();
    std::vector<std::string> rowTexts(textColumns, "?");
    for (std::size_t t = 0; t < texts.size() && static_cast<int>(t) < textColumns; ++t)
        rowTexts[t] = texts[t];
    // Column 2 of a PDF row belongs to the command name and replaces whatever stood there.
    if (family == CommandFamily::Pdf && textColumns >= 3)
        rowTexts[2] = name;
    // The pointers refer to the strings in rowTexts, which must stay unchanged until AddRow has
    // returned.
    std::vector<const char*> textPointers;
    for (const auto& t : rowTexts)
        textPointers.push_back(t.c_str());
    std::vector<int> rowInts(table->IntCount(), 0);
    // The code takes integer 0, so arguments shift by one: ints[0] goes to column 1, and a table
    // of 5 integer columns has room for four of them.
    rowInts[0] = command->code;
    for (std::size_t i = 0; i < ints.size() && static_cast<int>(i) + 1 < table->IntCount(); ++i)
        rowInts[i + 1] = ints[i];
    std::vector<double> rowReals(table->RealCount(), 0.0);
    for (std::size_t i = 0; i < reals.size() && static_cast<int>(i) < table->RealCount(); ++i)
        rowReals[i] = reals[i];
    table->AddRow(textPointers, rowReals, rowInts);
    result.status = RecordStatus::Recorded;
    return result;
}

} // namespace folivex
