/*
 * Loads a main command file with the files it includes, gathers their declared variables and
 * answers lookups across them. LoadMain fills slot 0, then walks the includes level by level, and
 * only then builds the variable table, since that needs the full set of files. Slots, identities_
 * and loadedCount_ advance together, so one index means the same file in each. CopyVariablesTo and
 * FindFile read the parent index of a slot plus links_, which stands in for files reached a second
 * time.
 */
#include "ReportInterpreter.h"

#include "textfile.h"

#include "Declarations.h"
#include "TextParsing.h"
#include "ReportPaths.h"

namespace folivex {

Qeltulkki::Qeltulkki(const std::string& programPathText)
    : programPath(programPathText), variables_(50, 50)
{
    for (int i = 0; i < SlotGrowth; ++i)
        slots_.push_back(std::make_unique<CalcCmdsCSV>());
}

Qeltulkki::~Qeltulkki() = default;

CalcCmdsCSV* Qeltulkki::File(int index)
{
    return index >= 0 && index < SlotCount() ? slots_[index].get() : nullptr;
}

const CalcCmdsCSV* Qeltulkki::File(int index) const
{
    return index >= 0 && index < SlotCount() ? slots_[index].get() : nullptr;
}

int Qeltulkki::SetFile(int index, int parentIndex, const std::string& path, const std::string& alias)
{
    if (index < 0)
        return -1;
    // Growth goes in steps of ten, so index 10 gives 20 slots. The slots are held by pointer, so
    // references to a loaded file stay valid when the array grows.
    while (index >= SlotCount())
        for (int i = 0; i < SlotGrowth; ++i)
            slots_.push_back(std::make_unique<CalcCmdsCSV>());
    CalcCmdsCSV& slot = *slots_[index];
    // A file that is there but cannot be read (too large, no file, ...)
    // would make a report without what it holds: the first such file is
    // told, and the generator makes no report over it.
    if (slot.Load(path, alias) != 0)
        TellNotRead(path, textfile::lastReadFailure());
    // The indices are set even when loading failed, so an unread file still holds its slot and its
    // place in the include tree.
    slot.fileIndex = index;
    slot.parentIndex = parentIndex;
    return 0;
}

void Qeltulkki::TellNotRead(const std::string& path, const textfile::ReadFailure& failure)
{
    if (loadError.empty())
        loadError = NotReadText(path, "report file", failure);
}

std::string Qeltulkki::NotReadText(const std::string& path, const std::string& kind,
                                   const textfile::ReadFailure& failure)
{
    return textfile::notReadSentence(path, kind, failure) + " No report was made.";
}

void Qeltulkki::TellUnreadInclude(const std::string& name)
{
    // Mode 0 yields the joined name even when no file is found there, which is what the check
    // below needs. The first place where something lies ends the search.
    std::string inMainFolder = name;
    ResolvePath(inMainFolder, PathMain, 0);
    for (const std::string& path : {inMainFolder, NativePath(name)}) {
        const textfile::ReadFailure there = textfile::readProblemAt(path);
        if (!there.missing()) {
            TellNotRead(path, there);
            return;
        }
    }
}

int Qeltulkki::LoadMain(const std::string& path)
{
    loadError.clear();
    // A second load starts from a fresh file set.
    if (loadedCount_ > 0) {
        slots_.clear();
        for (int i = 0; i < SlotGrowth; ++i)
            slots_.push_back(std::make_unique<CalcCmdsCSV>());
        identities_.clear();
        links_.clear();
        loadedCount_ = 0;
    }
    SetFile(0, 0, path, MainAlias);
    loadedCount_ = 1;
    // Recording the main file's identity lets an include that leads back to it become a link to
    // slot 0.
    identities_.assign(1, FileIdentity(path));
    mainPath = path;

    debugFlag = slots_[0]->GetSettingInt(CalcCmdsCSV::SettingDebug);
    stepLimit = slots_[0]->GetSettingInt(CalcCmdsCSV::SettingStepLimit);
    if (stepLimit < 1)
        stepLimit = DefaultStepLimit;
    if (stepLimit > MaxStepLimit) {
        Log("The step limit " + std::to_string(stepLimit) + " is above the largest allowed, " +
            std::to_string(MaxStepLimit) + "; " + std::to_string(MaxStepLimit) + " is used.");
        stepLimit = MaxStepLimit;
    }

    LoadIncludes();
    LoadVariables();
    return 0;
}

void Qeltulkki::LoadIncludes()
{
    std::vector<std::string> fields;
    // A level is the slot range loaded by the level before. The main file is 0 to 1; if it loads
    // three files, the next level is 1 to 4. The walk ends when a level adds no file.
    int levelBegin = 0;
    int levelEnd = loadedCount_;
    while (levelBegin < levelEnd) {
        for (int s = levelBegin; s < levelEnd; ++s) {
            // Copy what is needed: loading may grow the slot array.
            const CalcCmdsCSV& includer = *slots_[s];
            const int includerIndex = includer.fileIndex;
            const int group = includer.IncludeGroup();
            const int rows = includer.GetRowCount(group);
            for (int r = 1; r <= rows; ++r) {
                std::string line = Trim(slots_[s]->GetRow(group, r));
                // An include row must split into exactly two fields, file name and alias; other
                // rows are passed over.
                if (SplitTexts(';', line, 10, fields, false) != 2)
                    continue;
                std::string name = fields[0];
                const std::string alias = fields[1];
                // Mode 1 leaves the name as written when the main file's folder does not have it,
                // so the next lookup can still find it there.
                if (!IsAbsoluteName(name))
                    ResolvePath(name, PathMain, 1);
                std::string found = FindExistingFile(name);
                if (found.empty()) {
                    TellUnreadInclude(fields[0]);
                    continue;
                }
                std::string identity = FileIdentity(found);
                int loaded = -1;
                for (int k = 0; k < loadedCount_; ++k)
                    if (identities_[k] == identity) {
                        loaded = k;
                        break;
                    }
                // A file already loaded gets only a link, not a new slot. Its rows are therefore
                // not walked again, which is what ends an include cycle.
                if (loaded >= 0) {
                    links_.push_back({includerIndex, alias, loaded});
                    continue;
                }
                // The new slot number is the current count, so the identity and the count must
                // follow at once to keep identities_[k] in step with slot k.
                SetFile(loadedCount_, includerIndex, found, alias);
                identities_.push_back(identity);
                ++loadedCount_;
            }
        }
        levelBegin = levelEnd;
        levelEnd = loadedCount_;
    }
}

void Qeltulkki::LoadVariables()
{
    variables_.Clear();
    std::string name, value;
    for (int s = 0; s < loadedCount_; ++s) {
        const CalcCmdsCSV& file = *slots_[s];
        const int group = file.DeclarationGroup();
        const int rows = file.GetRowCount(group);
        for (int r = 1; r <= rows; ++r) {
            int kind = ParseVariableDeclaration(file.GetRow(group, r), &name, &value, nullptr, nullptr);
            // Rows whose kind lies outside this range are not variable declarations and add
            // nothing.
            if (kind >= KindText && kind <= KindInteger)
                variables_.Set(file.fileIndex, name, value, kind);
        }
    }
}

void Qeltulkki::CopyVariablesTo(int fileIndex, EvaluatorVariables& evaluator) const
{
    evaluator.ClearVariables();
    if (fileIndex < 0)
        return;
    std::string value;
    for (int r = 0; r < variables_.rowCount; ++r) {
        const int file = variables_.FileIndex(r);
        const CalcCmdsCSV* slot = file < loadedCount_ ? File(file) : nullptr;
        bool ownRow = file == fileIndex;
        // Slot 0 is its own parent. Without the own-row test the main file's variables would also
        // be offered to it as "MAIN.name".
        bool includedRow = !ownRow && slot && slot->parentIndex == fileIndex;
        bool linkedRow = false;
        for (const auto& link : links_)
            if (link.parentIndex == fileIndex && link.fileIndex == file)
                linkedRow = true;
        if (!ownRow && !includedRow && !linkedRow)
            continue;
        if (!variables_.Format(r, -9, value))
            continue;
        const std::string name = variables_.Name(r);
        if (ownRow)
            evaluator.AddVariable(name, value);
        if (includedRow)
            evaluator.AddVariable(slot->alias + "." + name, value);
        // A file linked under several aliases offers its variable once under each, in addition to
        // the alias of its own slot.
        for (const auto& link : links_)
            if (link.parentIndex == fileIndex && link.fileIndex == file)
                evaluator.AddVariable(link.alias + "." + name, value);
    }
}

int Qeltulkki::FindFile(int parentIndex, const std::string& alias) const
{
    // Slots are searched before links, and the first match wins when an alias is used twice. Slot
    // 0 has parent 0, so parent 0 with "MAIN" finds the main file itself.
    for (int s = 0; s < loadedCount_; ++s)
        if (slots_[s]->parentIndex == parentIndex && slots_[s]->alias == alias)
            return s;
    for (const auto& link : links_)
        if (link.parentIndex == parentIndex && link.alias == alias)
            return link.fileIndex;
    return -1;
}

int Qeltulkki::ResolvePath(std::string& name, int pathKind, int mode) const
{
    std::string candidate;
    if (IsAbsoluteName(name)) {
        candidate = NativePath(name);
    } else {
        // Kinds other than PathMain start from the program's path.
        const std::string& base = pathKind == PathMain ? mainPath : programPath;
        std::string folder = FolderWithSeparator(base);
        if (folder.empty() || name.size() <= 3)
            return 0;
        candidate = NativePath(folder);
        if (pathKind == PathPreviewer)
            candidate += previewerFolder + "/";
        candidate += NativePath(name);
    }
    std::string found = FindExistingFile(candidate);
    if (!found.empty()) {
        // The found spelling is taken in both modes; the mode matters only when nothing was found.
        // With mode 0 the name then changes although 0 is returned, so callers cannot read 0 as
        // "unchanged".
        name = found;
        return 1;
    }
    if (mode == 0)
        name = candidate;
    return 0;
}

} // namespace folivex
