/*
 * Keeps a snapshot of a project's settings, options and section-library choices, and writes it
 * back so that a member starts from those values. TakeMemberStart makes the snapshot,
 * TakeStartMember may add the sheet loads once, and GiveMemberStart restores it all, reloads the
 * libraries and clears the run state and results. The plain values pass in both directions through
 * the single list in EachValue, so taking and giving cannot drift apart.
 */
#include "MemberStart.h"

#include "QELPUU_data.h"

#include <array>
#include <optional>
#include <string>
#include <type_traits>

namespace {

// Both design-settings records hold these numbered values (MitoitusAsetukset
// Int and Real); the allowed deflections come from the model file.
constexpr int SettingInts = 14;
// Values numbered above these two counts are neither taken nor given, so the counts must grow with
// the settings record.
constexpr int SettingReals = 12;

// The record numbers its values from 1 and the arrays count from 0: Int(1) is kept in ints[0] and
// Int(14) in ints[13].
struct Settings {
    std::array<int, SettingInts> ints{};
    std::array<double, SettingReals> reals{};

    void Take(const MitoitusAsetukset& s)
    {
        for (int n = 1; n <= SettingInts; ++n)
            ints[static_cast<std::size_t>(n - 1)] = s.Int(n);
        for (int n = 1; n <= SettingReals; ++n)
            reals[static_cast<std::size_t>(n - 1)] = s.Real(n);
    }
    void Give(MitoitusAsetukset& s) const
    {
        for (int n = 1; n <= SettingInts; ++n)
            s.SetInt(n, ints[static_cast<std::size_t>(n - 1)]);
        for (int n = 1; n <= SettingReals; ++n)
            s.SetReal(n, reals[static_cast<std::size_t>(n - 1)]);
    }
};

// Holds a library's file name and limits, not its rows; Give gets the rows by reading the file
// again.
struct Library {
    std::string file;
    int heightMode = 1, widthMode = 0;
    double heightLimit = 0.0, minimumHeight = 0.0, minimumWidth = 0.0, widthLimit = 0.0;

    void Take(const SectionLibrary& l)
    {
        file = l.FileName();
        heightMode = l.heightMode;
        widthMode = l.widthMode;
        heightLimit = l.heightLimit;
        minimumHeight = l.minimumHeight;
        minimumWidth = l.minimumWidth;
        widthLimit = l.widthLimit;
    }
    // The limits, the start file as they filter it (no row an input file
    // restored stays, nor a filter of the member before) and its first
    // section. reload reads it as the library's own Reload does (which
    // leaves a library that already holds that read as it is).
    template <typename Reload>
    void Give(SectionLibrary& l, Reload&& reload) const
    {
        // The order matters: session rows are dropped first, the limits are set before the file is
        // read because they filter it, and the active row is chosen last because it depends on how
        // many rows remain.
        l.ForgetSessionRows();
        l.heightMode = heightMode;
        l.widthMode = widthMode;
        l.heightLimit = heightLimit;
        l.minimumHeight = minimumHeight;
        l.minimumWidth = minimumWidth;
        l.widthLimit = widthLimit;
        // Without a file name nothing is read, and the library goes on with the rows it holds at
        // this point.
        if (!file.empty())
            reload(file);
        // Row 0 is the first section; -1 marks a library without rows.
        l.activeRow = l.rowCount > 0 ? 0 : -1;
    }
};

// The seven libraries in a fixed order.
template <typename Project>
auto Libraries(Project& p)
{
    using L = std::conditional_t<std::is_const_v<Project>, const SectionLibrary*, SectionLibrary*>;
    // The snapshot pairs its entries with the libraries by position alone, so taking and giving
    // must both use this order. A const project yields const pointers, which suits Take.
    return std::array<L, 7>{&p.profiles, &p.joists, &p.ribbedSlabs, &p.boxedSlabs, &p.semiBoxedSlabs, &p.gluedI,
                            &p.gluedBox};
}

} // namespace

// The initial values last only until TakeMemberStart copies the project's over them. A new plain
// member also needs its line in EachValue, or it is neither taken nor given.
struct MemberStart {
    Settings cold, fire;
    FireInput fireInput;
    // Material.
    int serviceClass = 1, materialRow = 1, gammaColumn = 2;
    double factor1 = 1.0, factor2 = 1.0, partialFactor = 1.0, systemFactorNormal = 1.0, systemFactorFire = 1.0;
    // Section.
    int sectionFamily = 1, previousSectionFamily = 1;
    std::array<int, 2> familyInts{};
    std::array<Library, 7> libraries;
    int profileTypeFilter = 0, joistTypeFilter = 0;
    double joistThirdDimension = 0.0, joistAngle = 0.0;
    std::array<double, 20> taperedValues{};
    std::array<int, 20> fireCheckSwitches{};
    std::array<double, 20> checkFactors{};
    std::array<int, 20> structureInts{};
    // Result file.
    int resultFileFormat = 2;
    std::array<int, 20> sectionSwitches{};
    std::array<int, 2> resultTextInts{};
    int diagramMode = 0, requestedResultPoints = 40, resultPoints = 40;
    // The diagrams page's kind and combination.
    ResultPageState resultPage;
    // General options of the member.
    int designCodeVersion = 4, modelFileNumber = 1, pitchLimitFlag = 1, languageLine = 2;
    int structureDialogOption = 0, loadWindowOption = 0;
    int shearInDeflections = 1, shearInForces = 0, selfWeightAsDeadLoad = 0, slopedNotchReduction = 1;
    double flangeWidthLimit = 10000.0;
    int vibrationMethod = 1, bearingMethod = 1, spanSearchValue = 0, classVariablesSwitch = 1;
    // The loads the sheets keep, as the start's member left them.
    struct SheetLoads {
        std::array<double, 10> vibration{}, functions{};
    };
    // Stays empty until TakeStartMember is called; while it is empty, GiveMemberStart leaves the
    // loads of both sheets alone.
    std::optional<SheetLoads> startMemberLoads;
};

namespace {

// The one list of the plain values a start holds: visit(kept, project's)
// for each. Taking copies the project's into the start, giving the other way.
template <typename Start, typename Project, typename Visit>
void EachValue(Start& s, Project& p, Visit&& visit)
{
    // Either the start or the project is const, depending on the direction, so a visitor that
    // assigned the wrong way would not compile. The order of each pair is fixed: the kept value
    // first, then the project's.
    visit(s.fireInput, p.fire);
    visit(s.serviceClass, p.materials.serviceClass);
    visit(s.materialRow, p.materials.materialRow);
    visit(s.gammaColumn, p.materials.gammaColumn);
    visit(s.factor1, p.materials.factor1);
    visit(s.factor2, p.materials.factor2);
    visit(s.partialFactor, p.materials.currentPartialFactor);
    visit(s.systemFactorNormal, p.materials.systemFactorNormal);
    visit(s.systemFactorFire, p.materials.systemFactorFire);
    visit(s.sectionFamily, p.sectionFamily);
    visit(s.previousSectionFamily, p.previousSectionFamily);
    visit(s.familyInts, p.familyInts);
    visit(s.profileTypeFilter, p.profiles.typeFilter);
    visit(s.joistTypeFilter, p.joists.typeFilter);
    visit(s.joistThirdDimension, p.joists.thirdDimensionLimit);
    visit(s.joistAngle, p.joists.memberAngle);
    visit(s.taperedValues, p.taperedValues);
    visit(s.fireCheckSwitches, p.fireCheckSwitches);
    visit(s.checkFactors, p.checkFactors);
    visit(s.structureInts, p.structureInts);
    visit(s.resultFileFormat, p.resultFileFormat);
    visit(s.sectionSwitches, p.sectionSwitches);
    visit(s.resultTextInts, p.resultTextInts);
    visit(s.diagramMode, p.diagramMode);
    visit(s.resultPage, p.resultPage);
    visit(s.requestedResultPoints, p.requestedResultPoints);
    visit(s.resultPoints, p.resultPoints);
    visit(s.designCodeVersion, p.designCodeVersion);
    visit(s.modelFileNumber, p.modelFileNumber);
    visit(s.pitchLimitFlag, p.pitchLimitFlag);
    visit(s.languageLine, p.languageLine);
    visit(s.structureDialogOption, p.structureDialogOption);
    visit(s.loadWindowOption, p.loadWindowOption);
    visit(s.shearInDeflections, p.shearInDeflections);
    visit(s.shearInForces, p.shearInForces);
    visit(s.selfWeightAsDeadLoad, p.selfWeightAsDeadLoad);
    visit(s.slopedNotchReduction, p.slopedNotchReduction);
    visit(s.flangeWidthLimit, p.flangeWidthLimit);
    visit(s.vibrationMethod, p.vibrationMethod);
    visit(s.bearingMethod, p.bearingMethod);
    visit(s.spanSearchValue, p.spanSearchValue);
    visit(s.classVariablesSwitch, p.classVariablesSwitch);
}

} // namespace

// Only reads the project. The snapshot holds copies, so later changes to the project do not reach
// it.
std::shared_ptr<MemberStart> TakeMemberStart(const QELPUU_data& p)
{
    auto s = std::make_shared<MemberStart>();
    s->cold.Take(p.coldSettings);
    s->fire.Take(p.fireSettings);
    const auto libraries = Libraries(p);
    for (std::size_t i = 0; i < libraries.size(); ++i)
        s->libraries[i].Take(*libraries[i]);
    EachValue(*s, p, [](auto& kept, const auto& value) { kept = value; });
    return s;
}

void TakeStartMember(MemberStart& s, const QELPUU_data& p)
{
    // The first call wins: later calls keep the loads already held, even if the sheets have
    // changed since.
    if (!s.startMemberLoads)
        s.startMemberLoads = MemberStart::SheetLoads{p.vibrationSheet.reals, p.functionsSheet.reals};
}

void GiveMemberStart(QELPUU_data& p, const MemberStart& s)
{
    s.cold.Give(p.coldSettings);
    s.fire.Give(p.fireSettings);
    // Must come before the libraries are reloaded below, so that the type filters and joist limits
    // in the project are those of the start and not of the member before.
    EachValue(s, p, [](const auto& kept, auto& value) { value = kept; });
    if (s.startMemberLoads) {
        p.vibrationSheet.reals = s.startMemberLoads->vibration;
        p.functionsSheet.reals = s.startMemberLoads->functions;
    }
    const auto libraries = Libraries(p);
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        // Entry i of the snapshot belongs to library i, as both sides were listed by Libraries.
        SectionLibrary* library = libraries[i];
        // Give calls this only when a file name is kept. The joists are recognised by their
        // address, because their reload also takes the member angle.
        s.libraries[i].Give(*library, [&](const std::string& file) {
            if (library == &p.joists)
                p.joists.Reload(file, s.joistAngle);
            else
                library->Reload(file);
        });
    }
    // The run state at rest, and no result of the member before.
    p.materials.situation = 1;
    // The situation fields are not part of the snapshot, so they are set here to 1, the normal
    // situation, even if the last run ended in fire.
    p.designSituation = 1;
    p.resultTextSituation = 1;
    p.designVariablesActive = 1;
    p.writeBack = 0;
    p.taperedFireSection = false;
    p.fireSectionBurnt = false;
    p.DropAnalysis();
    // Connectors and extra input groups are not kept in a start either; they are emptied so that
    // none passes from one member to the next.
    p.connectors.Clear();
    p.extraInputGroups.Clear();
    p.sectionNotices.clear();
    p.dataFolderNotices.clear();
    p.inputFileNotices.clear();
    // The results belong to the values just replaced, so they go along with the analysis dropped
    // above.
    p.ClearDesignResults();
}
