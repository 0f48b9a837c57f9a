/*
 * Builds the project object, returns it to known states and routes callers to the tables,
 * libraries and services currently in use. The constructor settles the paths and table layouts,
 * loads the files through Reset and then records the member start that RestoreMemberStart gives
 * back and NewMemberMade updates. Results are emptied in widening steps by ClearResultTables and
 * ClearDesignResults, while DropAnalysis separately invalidates the frame models. The current
 * result tables, hanger library and document opener are plain pointers that own nothing.
 */
#include "QELPUU_data.h"
#include "DataReads.h"

#include "DocumentOpener.h"
#include "MemberStart.h"
#include "NumberedSettings.h"
#include "SheetInputs.h"
#include "textfile.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Keys of the buckling-factor table's first row (slenderness 0..250).
constexpr const char* BucklingKeyRow =
    "0;10;20;30;40;50;60;70;80;90;100;110;120;130;140;150;160;170;175;180;190;200;210;220;230;240;250";
// Groups of the notes and trace sheet, created empty in this order.
constexpr int NoteGroups[] = {101, 102, 103, 104, 105, 106, 500, 501, 511, 521, 531, 541, 551, 561, 997, 998};

// Formula variables of the current section and of the profile formulas, with
// their values at construction.
constexpr std::pair<const char*, const char*> SectionVariableDefaults[] = {
    {"B", "50.0"}, {"H", "200.0"}, {"L", "3000.0"}, {"ply", "1.0"}, {"SC", "1.0"},
    {"LDC", "1.0"}, {"mat", "1.0"}, {"WizardNr", "1"}, {"Proftype", "1"}, {"ShearRed", "1"},
    {"SupportPcs", "2"}, {"Ksys", "1.00"}, {"Bweb", "45"}, {"Hweb", "200"}, {"spacing", "600"},
};
constexpr std::pair<const char*, const char*> ProfileVariableDefaults[] = {
    {"B", "50.0"}, {"H", "200.0"}, {"L", "100.0"}, {"mat", "1"}, {"type", "1"}, {"SC", "1"},
    {"Ksys", "1.00"}, {"Bweb", "45"}, {"Hweb", "200"}, {"spacing", "600"},
};

} // namespace

QELPUU_data::QELPUU_data(const std::string& path, int presetSubfolder)
{
    programPath = path;
    dataPath = path;

    // Comes before the material load and Reset, because both depend on the data folder chosen
    // here.
    ChooseSubfolder(presetSubfolder);

    for (auto& library : connectorLibraries)
        library = std::make_unique<ConnectorVektori>(100, 500);
    // The strip flags are set ahead of Reset, so whatever its loading steps read into these
    // objects is read under them.
    modelFile.stripFlag = 1;
    // A call's values may be names holding "//": only a "//" after a blank
    // or tab starts a comment within a line.
    automationCalls.stripFlag = 2;
    automationNames.stripFlag = 1;
    functionsSheet.stripFlag = 1;
    vibrationSheet.stripFlag = 1;
    holesSheet.stripFlag = 1;
    bearingSheet.stripFlag = 1;
    sheetinputs::ProvideNames(*this);
    userPoints.SetColumns(1, 5, 10);
    for (const auto& [name, value] : SectionVariableDefaults)
        sectionVariables.AddVariable(name, value);
    for (const auto& [name, value] : ProfileVariableDefaults)
        profileVariables.AddVariable(name, value);
    for (int group : NoteGroups)
        notes.AddGroup(group);
    fireSettings.situationActive = 0;
    // The 27 reals match the 27 keys of BucklingKeyRow; a key added there needs a column here.
    bucklingFactors.SetColumns(0, 0, 27);
    loadFigureHits.SetColumns(0, 5, 5);
    effectiveLengthSegments.SetColumns(0, 5, 5);
    stressResults.mergeFlag = 1;
    smallResults1.SetColumns(0, 0, 10);
    smallResults2.SetColumns(0, 2, 10);
    frameModel2.solver.shearDeformation = 1;
    frameModel3.solver.shearDeformation = 1;
    currentStressResults_ = &stressResults;
    currentDisplacementResults_ = &displacementResults;
    currentVibrationResults_ = &vibrationResults;
    // Relies on the loop above having filled slot 0.
    currentConnectorLibrary_ = connectorLibraries[0].get();

    // Reset copies groups 91 and 191 out of the material table, so the table is loaded first.
    materials.Load(dataPath);

    Reset();
    // Taken last, so that the record holds the loaded state. Until then memberStart_ is null, and
    // RestoreMemberStart and NewMemberMade skip their use of it.
    memberStart_ = TakeMemberStart(*this);
}

QELPUU_data::~QELPUU_data() = default;

// Type 2 with variant 3 gives 6, and type 2 with variant 1 stays 2. For other types the variant is
// ignored.
int QELPUU_data::StructureTypeCode() const
{
    if (structureType == 2 && roofVariant == 2)
        return 5;
    if (structureType == 2 && roofVariant == 3)
        return 6;
    return structureType;
}

// Inverse of StructureTypeCode: code 6 stores type 2 and variant 3, which read back as 6.
// Resetting the variant to 1 otherwise keeps a plain code 2 from reading back as 5 or 6.
void QELPUU_data::SetStructureTypeCode(int code)
{
    structureType = code == 5 || code == 6 ? 2 : code;
    roofVariant = code == 5 ? 2 : code == 6 ? 3 : 1;
}

void QELPUU_data::Reset()
{
    LoadLanguageFiles();
    LoadCalculationFiles();
    LoadDesignSettings();

    geometry.Reset();
    workingLoads.Clear();
    projectLoads.Clear();
    lateralSupports.Clear();
    additionalParts.Clear();
    inputFile.Clear();
    inputFile.SetFileName("");
    resetText.clear();

    // Settings 521 and 522 (the sort modes) are applied by the library loading.
    additionalParts.ApplySettings(settings);

    LoadSectionLibrariesFromDataFolder();

    // Emptied first, so that a repeated Reset does not append the rows twice. The key row must
    // stay first, with group 91 before group 191; a group without rows adds nothing.
    bucklingFactors.Clear();
    bucklingFactors.AddRowFromText(BucklingKeyRow);
    for (int group : {91, 191}) {
        const CSVTiedosto& table = materials.Table();
        for (int r = 1; r <= table.GetRowCount(group); ++r)
            datareads::AddFileRow(bucklingFactors, table, group, r, "a buckling factor row");
    }

    TestMarkerFiles();

    double value = 0.0;
    // An absent setting, or a value other than exactly 1, leaves the sign factors untouched.
    if (settings.Get(setting::ZShownWithStoredSign, value) && value == 1.0)
        signFactors.ShowZStoredSign();
}

void QELPUU_data::RestoreMemberStart()
{
    if (memberStart_)
        GiveMemberStart(*this, *memberStart_);
    // The hanger libraries that calls or files loaded beside the first go;
    // the first is the one the calculation files load.
    for (std::size_t slot = 1; slot < connectorLibraries.size(); ++slot)
        if (connectorLibraries[slot])
            connectorLibraries[slot]->Unload();
    // The active library may have been one of those just unloaded, so the pointer returns to slot
    // 0.
    currentConnectorLibrary_ = connectorLibraries[0].get();
}

void QELPUU_data::NewMemberMade()
{
    if (memberStart_)
        TakeStartMember(*memberStart_, *this);
}

void QELPUU_data::ClearResultTables()
{
    // The list type is spelled out because the tables have different classes, and a bare braced
    // list of their addresses would have no common type to deduce.
    for (Qelvektori* table : std::initializer_list<Qelvektori*>{
             &stressResults, &holeStressResults, &displacementResults, &stressResults2, &holeStressResults2,
             &displacementResults2, &vibrationResults, &smallResults1, &smallResults2, &bearingResults})
        table->Clear();
    additionalParts.ZeroValues(0);
}

void QELPUU_data::ClearDesignResults()
{
    ClearResultTables();
    supportResults.Clear();
    resultSummary.fill(0.0);
    partsUtilisation = 0.0;
}

void QELPUU_data::DropAnalysis()
{
    for (FEM_kaikki* model : {&frameModel1, &frameModel2, &frameModel3})
        model->Unsolve();
    // Dropped with the solutions, so that model 2 is no longer marked as waiting for a deferred
    // solve.
    frameModel2Deferred = false;
    calculated = 0;
    // The segments belong to the analysis: a member not analysed reads no
    // segment of an earlier member (nor a placeholder of the start).
    effectiveLengthSegments.Clear();
}

// The line that meets a full group is itself dropped. With the limit of 20000, call 20001 leaves
// the three restart lines, after which 19997 more fit before the next restart.
void QELPUU_data::AddTraceLine(int group, const std::string& line)
{
    if (notes.GetRowCount(group) >= TraceLineLimit) {
        const std::string rule(40, '-');
        notes.DeleteGroup(group, 0);
        notes.AddRow(group, rule);
        notes.AddRow(group, TraceRestartText);
        notes.AddRow(group, rule);
        return;
    }
    notes.AddRow(group, line);
}

// Fills each empty routine from the neutral set, so a caller may supply just some of them. Even a
// wholly empty set counts as installed afterwards.
void QELPUU_data::SetDesignCheckServices(DesignCheckServices services)
{
    const DesignCheckServices neutral = DesignCheckServices::Neutral();
    if (!services.HangerCapacity)
        services.HangerCapacity = neutral.HangerCapacity;
    if (!services.HolePlacementRules)
        services.HolePlacementRules = neutral.HolePlacementRules;
    if (!services.CuttingPlacementRules)
        services.CuttingPlacementRules = neutral.CuttingPlacementRules;
    if (!services.VibrationCheck)
        services.VibrationCheck = neutral.VibrationCheck;
    designChecks_ = std::move(services);
    designChecksInstalled_ = true;
}

DocumentOpener& QELPUU_data::NoOpener()
{
    // One shared instance, made on first use, so opener_ can point to it from its initialiser
    // onwards.
    static NoDocumentOpener none;
    return none;
}

void QELPUU_data::SetDocumentOpener(DocumentOpener* opener)
{
    // The pointer is kept, so the given opener must outlive its use here.
    opener_ = opener ? opener : &NoOpener();
}

int QELPUU_data::SupportLibraryIndex(int support) const
{
    // The count rises only on support rows, since the type test comes first. With rows of another
    // type, support, support, asking for support 2 picks the third row; 0 or a negative number
    // matches none.
    for (int r = 0, n = 0; r < geometry.rowCount; ++r)
        if (geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support && ++n == support)
            return ConnectorVektori::ServingLibrary(geometry.GetReal(r, GeometryReal::Connector), connectorLibraries);
    return 0;
}

ConnectorVektori* QELPUU_data::SupportLibrary(int support)
{
    return connectorLibraries[static_cast<std::size_t>(SupportLibraryIndex(support))].get();
}

void QELPUU_data::SetCurrentResults(JannitysTulosVektori* stress, SiirtymaTulosVektori* displacement,
                                    VarahtelyTulosVektori* vibration)
{
    // Stored as given, null included; the tables must outlive their use through these pointers.
    currentStressResults_ = stress;
    currentDisplacementResults_ = displacement;
    currentVibrationResults_ = vibration;
}

namespace {

// Folder part of a path; false when the path has no separator.
bool folderPart(const std::string& path, std::string& folder)
{
    const auto pos = path.find_last_of("/\\");
    if (pos == std::string::npos)
        return false;
    // A separator at position 0 is kept, since cutting it would leave the root looking like no
    // folder: "/a.dat" gives "/", while "/data/a.dat" gives "/data".
    folder = pos == 0 ? path.substr(0, 1) : path.substr(0, pos);
    return true;
}

} // namespace

std::string QELPUU_data::DataFolder() const
{
    std::string folder;
    // A bare file name gives an empty string, which callers must tell apart from a real folder.
    return folderPart(dataPath, folder) ? folder : std::string();
}

std::string QELPUU_data::ProgramFolder() const
{
    std::string folder;
    return folderPart(programPath, folder) ? folder : std::string();
}
