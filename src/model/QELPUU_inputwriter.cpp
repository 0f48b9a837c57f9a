// Writing the project as an input file ("*.s01"): a group file whose groups
// hold the header, the project's options, notes, member geometry, loads,
// design settings, numbered settings, material and section choice and the
// free groups, in a fixed order. The reader (QELPUU_inputreader.cpp) takes
// the same groups back.
#include "NumberedSettings.h"
#include "QELPUU_data.h"

#include "TextParsing.h"
#include "numbers.h"
#include "textfile.h"

namespace {

class GroupWriter {
public:
    explicit GroupWriter(CSVTiedosto& file) : file_(file) {}

    // A group whose header is written even when nothing follows.
    void Group(int group) { AddHeader(group); current_ = group; }
    // Every line (a number, a text, a table row that begins with its name)
    // by the rule of a text row: no text reads as a group header, and the
    // reader gives each back as it was (CSVTiedosto::TextRow). A line holds
    // no control character but tab, which the reader refuses (a line break
    // would end the line): a text that holds one (pasted into a name or a
    // note) has a blank in its place.
    void Line(const std::string& text) { file_.AddRow(current_, CSVTiedosto::TextRow(Kept(text))); }
    void Int(int value) { Line(std::to_string(value)); }
    // A real with its line's decimals, more where the value needs them to
    // read back as the same number: the file gives back what was designed.
    void Real(double value, int decimals) { Line(num::exactFixed(value, decimals)); }

    // A group written only when it has lines.
    void Lines(int group, const std::vector<std::string>& lines)
    {
        if (lines.empty())
            return;
        Group(group);
        for (const auto& line : lines)
            Line(line);
    }
    void Rows(int group, const Qelvektori& table)
    {
        std::vector<std::string> lines;
        for (int r = 0; r < table.rowCount; ++r) {
            std::string line;
            table.FormatRow(r, &line, Qelvektori::Digits::ReadBack);
            lines.push_back(BlankEmptyTexts(line));
        }
        Lines(group, lines);
    }
    // The rows of a group of another group file (the notes, the free
    // groups), written as they stand there: they are rows already, none
    // reads as a header, and the reader takes them back as rows.
    void CopyGroup(int group, const CSVTiedosto& source, int sourceGroup)
    {
        const int rows = source.GetRowCount(sourceGroup);
        if (rows == 0)
            return;
        Group(group);
        for (int r = 1; r <= rows; ++r)
            file_.AddRow(current_, Kept(source.GetRow(sourceGroup, r)));
    }

    // The text with a blank for each control character but tab.
    static std::string Kept(const std::string& text)
    {
        std::size_t at = FirstControlByte(text);
        if (at == std::string::npos)
            return text;
        std::string kept = text;
        for (; at < kept.size(); ++at)
            if (IsControlByte(kept[at]))
                kept[at] = ' ';
        return kept;
    }

    // The row reader refuses an empty field, so an empty text is written as
    // one blank, as the project texts are (numbers are never empty).
    static std::string BlankEmptyTexts(const std::string& line)
    {
        std::string out;
        out.reserve(line.size() + 4);
        bool fieldStart = true;
        for (char c : line) {
            if (c == ';' && fieldStart)
                out += ' ';
            out += c;
            fieldStart = c == ';';
        }
        if (fieldStart)
            out += ' ';
        return out;
    }

private:
    void AddHeader(int group)
    {
        // CSVTiedosto::AddGroup refuses a number that exists; an input file
        // holds each group once, so the header always goes in.
        file_.InsertLine(file_.LineCount(), CSVTiedosto::HeaderText(group));
    }
    CSVTiedosto& file_;
    int current_ = 0;
};

// The name of a file without its folder: the file does not carry the
// user's folders (home directories, user names) to whoever receives it, and
// the reader looks libraries up in the data folder by name only.
std::string withoutFolder(const std::string& path)
{
    return textfile::fileNameOf(path);
}

// "name;value" of every variable of a formula sheet. A value text that is
// no number (a formula or a word a user's sheet gives as a variable's own
// value) is written as the number the sheet reads it as, with which the
// member is designed.
std::vector<std::string> sheetVariables(const VarahtelyLaskenta& sheet)
{
    std::vector<std::string> lines;
    for (int i = 0; i < sheet.VariableCount(); ++i) {
        std::string text;
        sheet.VariableText(i, text);
        const std::size_t separator = text.find(';');
        if (separator != std::string::npos) {
            if (const std::optional<double> leading = VarahtelyLaskenta::LeadingValue(text.substr(separator + 1)))
                text = text.substr(0, separator + 1) + num::roundTrip(*leading);
        }
        lines.push_back(text);
    }
    return lines;
}

void writeDesignSettings(GroupWriter& w, const MitoitusAsetukset& s, int base)
{
    // base 600 for the normal, 620 for the fire design settings.
    w.Group(base + 1);
    w.Real(s.Real(1), 2);
    w.Rows(base + 2, s.allowedDeflections);
}

void writeDesignSettingsTail(GroupWriter& w, const MitoitusAsetukset& s, int base)
{
    w.Group(base + 5);
    for (int n : {2, 3, 4})
        w.Real(s.Real(n), 2);
    w.Group(base + 6);
    for (int n : {2, 3, 4, 5, 7, 1, 12, 13})
        w.Int(s.Int(n));
    w.Group(base + 7);
    for (int n : {8, 9, 10, 11})
        w.Int(s.Int(n));
    w.Group(base + 8);
    for (int n = 5; n <= 10; ++n)
        w.Real(s.Real(n), 2);
    w.Group(base + 9);
    w.Real(s.Real(11), 2);
    w.Real(s.Real(12), 3);
    w.Int(s.Int(14));
}

void writeLibraryRow(GroupWriter& w, int group, const SectionLibrary& library)
{
    if (!library.HasSection())
        return;
    const int row = library.activeRow;
    std::string rowText;
    library.FormatRow(row, &rowText, Qelvektori::Digits::ReadBack);
    const char* name = library.GetText(row, SectionText::Name);
    w.Group(group);
    // A row whose name or texts are empty is written as the reader takes
    // it back, so that save, open, save gives the same file.
    w.Line(withoutFolder(library.FileName()));
    w.Int(row);
    w.Line(!name ? std::string("?") : *name ? std::string(name) : std::string(" "));
    w.Line(GroupWriter::BlankEmptyTexts(rowText));
}

} // namespace

int QELPUU_data::SaveInputFile(const std::string& path, int forAutomationCaller)
{
    inputFile.Clear();
    WriteInputFile(forAutomationCaller);
    if (path.size() <= 1)
        return 0;
    return inputFile.SaveToFile(path.c_str());
}

int QELPUU_data::WriteInputFile(int forAutomationCaller)
{
    return WriteInputFile(inputFile, forAutomationCaller);
}

int QELPUU_data::WriteInputFile(CSVTiedosto& file, int forAutomationCaller)
{
    GroupWriter w(file);

    w.Group(1);
    w.Line("VELTRANO");
    w.Line("INPUTFILE");
    w.Line("1.0");
    w.Line(version);

    w.Group(2);
    w.Line(subfolderName);
    w.Line(withoutFolder(dataPath));
    w.Line(withoutFolder(programPath));
    w.Int(static_cast<int>(SettingValue(settings, setting::InputFileGroup2Line4)));

    if (forAutomationCaller == 1) {
        w.Group(3);
        w.Line(automation.callingProgram);
    }

    w.Group(101);
    for (int value : {designCodeVersion, modelFileNumber, resultPage.resultsPageCombination, resultPage.resultsPageInteger,
                      resultPage.resultsPageFlag, pitchLimitFlag, resultTextInts[0], resultTextInts[1], diagramMode,
                      languageLine, resultFileFormat, structureDialogOption, loadWindowOption, shearInDeflections,
                      shearInForces, requestedResultPoints, sectionFamily, familyInts[0], familyInts[1],
                      structureType, roofVariant, vibrationMethod})
        w.Int(value);

    w.Group(102);
    for (const auto& text : projectTexts)
        w.Line(text.empty() ? " " : text);

    w.Group(103);
    w.Int(selfWeightAsDeadLoad);
    w.Real(flangeWidthLimit, 2);
    w.Int(slopedNotchReduction);

    w.Group(104);
    // The switches count from 1; the reader takes as many lines as the
    // arrays hold, in groups 104 to 108.
    for (std::size_t i = 1; i < sectionSwitches.size(); ++i)
        w.Int(sectionSwitches[i]);
    w.Group(105);
    for (double value : taperedValues)
        w.Real(value, 3);
    w.Group(106);
    for (double value : fire.fireReals)
        w.Real(value, 3);
    w.Group(107);
    for (int value : fire.fireInts)
        w.Int(value);
    w.Group(108);
    for (int value : structureInts)
        w.Int(value);

    w.CopyGroup(110, notes, 500);
    const int noteGroups[] = {501, 511, 521, 531, 541, 551, 561};
    for (int i = 0; i < 7; ++i)
        w.CopyGroup(111 + i, notes, noteGroups[i]);

    w.Group(201);
    w.Real(geometry.spacing, 2);
    w.Real(geometry.pitchAngle, 2);
    w.Real(geometry.spanLength, 2);
    w.Line(geometry.memberName);

    w.Rows(211, geometry);
    w.Rows(212, lateralSupports);
    w.Rows(213, additionalParts);
    w.Rows(221, holes);
    w.Rows(222, userPoints);
    w.Rows(231, notches);
    w.Rows(301, projectLoads.loadCases);
    w.Rows(401, projectLoads.combinations);
    w.Rows(501, projectLoads);

    writeDesignSettings(w, coldSettings, 600);
    std::vector<std::string> settingLines;
    for (int i = 0; i < settings.count; ++i) {
        std::string line;
        settings.FormatEntry(i, line);
        settingLines.push_back(line);
    }
    w.Lines(603, settingLines);
    w.Lines(604, sheetVariables(vibrationSheet));
    writeDesignSettingsTail(w, coldSettings, 600);
    w.Group(610);
    for (double value : {materials.factor1, materials.factor2, materials.currentPartialFactor,
                         materials.systemFactorNormal, materials.systemFactorFire})
        w.Real(value, 3);
    w.Group(611);
    w.Int(coldSettings.Int(6));
    w.Lines(612, sheetVariables(functionsSheet));

    writeDesignSettings(w, fireSettings, 620);
    writeDesignSettingsTail(w, fireSettings, 620);

    w.Rows(651, modelFile.paramInts);
    w.Rows(652, modelFile.paramReals);

    w.Group(700);
    w.Line(materials.Table().GetRow(21, materials.materialRow));
    w.Group(701);
    for (int i = 0; i < 4; ++i)
        w.Int(materials.serviceClass);
    for (int i = 0; i < 4; ++i)
        w.Int(materials.materialRow);
    w.Group(702);
    w.Int(materials.gammaColumn);

    w.Group(801);
    w.Int(sectionFamily);
    w.Int(familyInts[0]);
    w.Int(familyInts[1]);
    writeLibraryRow(w, 802, profiles);
    w.Group(803);
    w.Int(joists.activeRow);
    // The reader loads this file into the first library: it is that
    // library's file, whichever library the hanger window showed last.
    const std::string connectorPath =
        connectorLibraries[0] ? connectorLibraries[0]->LibraryFile().FileName() : std::string();
    if (connectorPath.size() > 3) {
        w.Group(804);
        w.Line(withoutFolder(connectorPath));
    }
    w.Rows(807, connectors);
    w.Group(808);
    w.Int(joists.activeRow);
    const char* joistName = joists.GetText(joists.activeRow, SectionText::Name);
    w.Line(joistName ? joistName : "?");
    // The joist's row as the library gave it: an open tells where the
    // library now gives the joist of that name otherwise.
    if (joists.HasSection()) {
        std::string joistRow;
        joists.FormatRow(joists.activeRow, &joistRow, Qelvektori::Digits::ReadBack);
        w.Line(GroupWriter::BlankEmptyTexts(joistRow));
    }
    w.Group(809);
    for (const auto& library : connectorLibraries)
        w.Line(library ? withoutFolder(library->LibraryFile().FileName()) : std::string());
    writeLibraryRow(w, 811, ribbedSlabs);
    writeLibraryRow(w, 812, boxedSlabs);
    writeLibraryRow(w, 813, gluedI);
    writeLibraryRow(w, 814, gluedBox);
    writeLibraryRow(w, 815, semiBoxedSlabs);

    for (int n = 1; n <= 10; ++n)
        w.CopyGroup(900 + n, extraInputGroups, n);

    w.Group(999);
    return 0;
}
