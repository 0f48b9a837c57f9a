#include "ModelReset.h"

#include "MallinLuonti.h"
#include "NumberedSettings.h"
#include "ProjektiVektori.h"
#include "QELPUU_data.h"
#include "textfile.h"

#include <utility>

namespace {

// Groups of an emptied notes sheet, in their order.
constexpr int NoteGroups[] = {101, 102, 103, 104, 105, 106, 500, 501, 511, 521, 531, 541, 551, 561, 997, 998};
constexpr int AuthorText = 0, ContactText = 1, SiteText = 2, ClientText = 3, OtherText = 4;
constexpr int VibrationSheetGroup = 62;
constexpr int TemplateGroup = 4;

} // namespace

void ResetModel(QELPUU_data& p, MallinLuonti& generator, const ProjektiVektori* projectFile)
{
    // Nothing of the member, file or call before stays: the new member
    // starts from the choices of a fresh start, and the type's settings and
    // parameters are applied to them below.
    p.RestoreMemberStart();
    p.geometry.memberName = " ";
    p.projectTexts[OtherText] = " ";
    p.lockedModel = 0;
    p.notes.Clear();
    for (int group : NoteGroups)
        p.notes.AddGroup(group);
    p.projectLoads.Clear();
    p.LoadCalculationFiles();
    p.LoadDesignSettings();
    if (projectFile && projectFile->FileName().size() > 3) {
        std::string site = p.projectTexts[SiteText], client = p.projectTexts[ClientText];
        projectFile->TextsForNewModel(site, client);
        p.projectTexts[SiteText] = site;
        p.projectTexts[ClientText] = client;
    }
    // Untitled, and written plain as a start writes it, whatever file
    // (an enciphered one) was opened before.
    p.inputFile.Clear();
    p.inputFile.cipherFlag = 0;
    p.inputFile.SetFileName("");
    generator.ApplyParameters(p.structureType);
    // The material (the type's own, or that of start) brings its section library.
    p.UseMaterialLibrary(p.materials.materialRow);
    // The section families the type offers.
    p.familyOrder = p.OfferedFamilies(p.StructureTypeCode());
    p.vibrationMethod = 1;
    if (p.modelFile.GetRowCount(VibrationSheetGroup) > 0) {
        std::string sheet = p.modelFile.GetRow(VibrationSheetGroup, 1);
        if (p.DataFilePath(sheet, 1, 1) == 1 && p.vibrationSheet.LoadFromFile(sheet) == 0)
            p.vibrationSheet.LoadSheetVariables();
    }
    p.modelFile.LoadDefaultFiles(1);
    generator.BuildGeometry(p.structureType);
    generator.GenerateLoads(p.structureType, 1, 1);
    p.holes.Clear();
    p.notches.Clear();
    p.userPoints.Clear();
    p.lateralSupports.Clear();
    p.additionalParts.Clear();
    p.NewMemberMade();
}

int StartStructureType(const QELPUU_data& p)
{
    // A project starts as a floor beam, and so reads the floor beam's settings.
    Qellukuparivektori start(20, 20);
    p.modelFile.LoadSettingsInto(start, 1);
    double type = 0.0;
    if (start.Get(setting::StartStructureType.number, type) && type >= 1.0 && type <= 4.0)
        return static_cast<int>(type);
    return 1;
}

int OpenModelFile(QELPUU_data& p, MallinLuonti& generator, const std::string& path, std::string* message,
                  std::string* explanation)
{
    // The open is whole or nothing. The file is taken onto the member of a
    // fresh start, and what it names of the section libraries and settings
    // is read again of that member; so it is first read as a freshly started
    // program reads it, into a project of its own: a file refused there is
    // refused before the open member is touched.
    // The file is read once, and its lines taken by the member in the end.
    CSVTiedosto file;
    const int read = QELPUU_data::ReadInputFileText(path, file, message, explanation);
    if (read != 0)
        return read;
    {
        QELPUU_data fresh(p.programPath, p.subfolderIndex);
        MallinLuonti freshGenerator(&fresh);
        fresh.SetStructureTypeCode(StartStructureType(fresh));
        ResetModel(fresh, freshGenerator, nullptr);
        const int code = fresh.ReadInputFrom(file, message, explanation);
        if (code < 0)
            return code;
    }
    return p.TakeInputFile(std::move(file), message, explanation, [&p, &generator] {
        p.SetStructureTypeCode(StartStructureType(p));
        ResetModel(p, generator, nullptr);
    });
}

std::string DefaultTemplatePath(const QELPUU_data& p)
{
    const int code = p.StructureTypeCode();
    if (code < 1 || p.modelFile.GetRowCount(TemplateGroup) < code)
        return "";
    std::string path = p.modelFile.GetRow(TemplateGroup, code);
    if (path.empty())
        return "";
    p.DataFilePath(path, 1, 0);
    return path;
}

int LoadTemplate(QELPUU_data& p, MallinLuonti& generator, const std::string& path, std::string* message,
                 std::string* explanation)
{
    const std::string author = p.projectTexts[AuthorText];
    const std::string contact = p.projectTexts[ContactText];
    const std::string fileName = p.inputFile.FileName();
    const int r = OpenModelFile(p, generator, path, message, explanation);
    if (r < 0) {
        // A refused template leaves the open model as it was, under its name.
        p.inputFile.SetFileName(fileName);
        return r;
    }
    p.projectTexts[AuthorText] = author;
    p.projectTexts[ContactText] = contact;
    p.inputFile.SetFileName("");
    return r;
}
