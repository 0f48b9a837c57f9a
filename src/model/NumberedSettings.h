// Numbered settings by name. The settings store of the project
// (QELPUU_data::settings) holds (number, value) pairs from the data folder's
// model file; every reader asks for a number and, when the data folder does
// not define it, keeps a value of its own. This header names every number
// the program reads, with that reader's value where the reader has one;
// code reads settings only through these names.
//
// A NumberedSetting converts to its number, so it goes wherever a number
// does: project.Setting(setting::Gravity, g), settings.Get(...), a case
// label. Integer settings are read by rounding the value down or by
// truncation, as each reader says.
#pragma once

#include "Qellukuvektori.h"
#include "ValueRanges.h"

struct NumberedSetting {
    int number;
    double fallback;   // the reader's value when the number is absent
    bool hasFallback;  // false: an absent number leaves the reader's state as it is

    constexpr operator int() const { return number; }
    // The fallback of an integer setting.
    constexpr int FallbackInt() const { return static_cast<int>(fallback); }
};

constexpr NumberedSetting SettingWithDefault(int number, double fallback)
{
    return NumberedSetting{number, fallback, true};
}
constexpr NumberedSetting SettingWithoutDefault(int number)
{
    return NumberedSetting{number, 0.0, false};
}

// The value of a setting in the store, else its fallback (0.0 for a setting
// without one).
inline double SettingValue(const Qellukuparivektori& store, NumberedSetting s)
{
    double value = 0.0;
    return store.Get(s.number, value) ? value : s.fallback;
}

namespace setting {

// ---- Design-page boxes and quick-structure values ----
inline constexpr NumberedSetting SectionFamilyBox = SettingWithoutDefault(1);    // > 0 the section-family box is enabled
inline constexpr NumberedSetting MaterialBox = SettingWithoutDefault(2);         // > 0 the material box is enabled
inline constexpr NumberedSetting ServiceClassBox = SettingWithoutDefault(3);     // > 0 the service-class box is enabled
inline constexpr NumberedSetting QuickMaterialRow = SettingWithoutDefault(4);    // material row of a new quick structure
inline constexpr NumberedSetting QuickServiceClass = SettingWithoutDefault(5);   // service class of a new quick structure
inline constexpr NumberedSetting ReliabilityClassBox = SettingWithoutDefault(6); // != 0 enabled, 2 hidden
inline constexpr NumberedSetting QuickReliabilityClass = SettingWithoutDefault(7);  // reliability class (1..3)
// > 0: after a family or library change whose design fails, the search for
// the next suitable profile starts at once.
inline constexpr NumberedSetting SearchAfterFailedChange = SettingWithoutDefault(8);

// ---- Design-settings values of a new quick structure (both records) ----
inline constexpr NumberedSetting UlsDesign = SettingWithoutDefault(11);
inline constexpr NumberedSetting BucklingCheck = SettingWithoutDefault(12);
inline constexpr NumberedSetting LateralBucklingCheck = SettingWithoutDefault(13);
inline constexpr NumberedSetting DeflectionCheck = SettingWithoutDefault(14);
// Vibration switch of the normal-design record (1 when > 0); >= 0 shows the
// vibration controls, < 0 hides them.
inline constexpr NumberedSetting VibrationCheck = SettingWithoutDefault(15);
inline constexpr NumberedSetting YBucklingOn = SettingWithoutDefault(21);
inline constexpr NumberedSetting YBucklingLengthMode = SettingWithoutDefault(22);  // 1 span x factor, 2 given length
inline constexpr NumberedSetting YBucklingFactor = SettingWithoutDefault(23);
inline constexpr NumberedSetting YBucklingLength = SettingWithoutDefault(24);      // [mm]
inline constexpr NumberedSetting ZBucklingOn = SettingWithoutDefault(25);
inline constexpr NumberedSetting ZBucklingLengthMode = SettingWithoutDefault(26);
inline constexpr NumberedSetting ZBucklingFactor = SettingWithoutDefault(27);
inline constexpr NumberedSetting ZBucklingLength = SettingWithoutDefault(28);      // [mm]
// Lateral-support distances of the upper and the lower edge: 0 the span, -1
// the lateral-support spacing, -2 the whole length (no lateral-torsional
// buckling), > 0 a distance [mm].
inline constexpr NumberedSetting LtbDistanceAbove = SettingWithoutDefault(31);
inline constexpr NumberedSetting LtbDistanceBelow = SettingWithoutDefault(32);
inline constexpr NumberedSetting LtbDistanceMinimum = SettingWithDefault(33, 100.0);  // lower limit of a given distance [mm]
inline constexpr NumberedSetting LtbLoadPosition = SettingWithoutDefault(34);         // 0..5
inline constexpr NumberedSetting SystemFactor = SettingWithoutDefault(41);  // both stress factors (normal and fire)
inline constexpr NumberedSetting MaterialRuleMode = SettingWithDefault(44, 0.0);  // 2: the material rule never applies
// The bounds of the system factor a person may choose in the design settings.
inline constexpr NumberedSetting SystemFactorLowest = SettingWithDefault(42, 1.0);
inline constexpr NumberedSetting SystemFactorHighest = SettingWithDefault(43, 1.1);
// The same number as the material-rule mode, read by the design settings: when
// present, the system-factor list is enabled only above 0.
inline constexpr NumberedSetting SystemFactorListSwitch = SettingWithoutDefault(44);
inline constexpr NumberedSetting ShearInDeflections = SettingWithoutDefault(51);
inline constexpr NumberedSetting ShearInForces = SettingWithoutDefault(52);

// ---- Creep and deflection ----
// Duration-factor and creep method: 3 the creep share of a load case is 1.0,
// 2 psi-based final deflection.
inline constexpr NumberedSetting CreepMethod = SettingWithDefault(61, 1.0);
inline constexpr NumberedSetting AdditionalCreepFactor = SettingWithDefault(62, 0.0);  // 0 none, 1 factor 1, 2 both
inline constexpr NumberedSetting MinimumInnerSpan = SettingWithDefault(81, 0.0);   // [mm] that counts in the deflection check
inline constexpr NumberedSetting MinimumCantilever = SettingWithDefault(82, 0.0);  // [mm]
inline constexpr NumberedSetting PositiveOnCantilevers = SettingWithDefault(83, 1.0);
inline constexpr NumberedSetting PositiveInInnerSpans = SettingWithDefault(84, 1.0);
inline constexpr NumberedSetting PositiveCantileverAllowance = SettingWithDefault(85, 0.0);
// Calculation points along the member, taken when 4..200 (the project's own
// value is 40).
inline constexpr NumberedSetting CalculationPoints = SettingWithoutDefault(91);
// Pitch limit [degrees]: the pitch-limit flag is 1 when the pitch is at or
// below it.
inline constexpr NumberedSetting PitchLimit = SettingWithoutDefault(101);
// The support widths [mm] of the quick structures, the structure dialog and
// a call.
inline constexpr NumberedSetting LeastSupportWidth = SettingWithDefault(102, valuerange::LeastSupportWidth);
inline constexpr NumberedSetting GreatestSupportWidth = SettingWithDefault(103, valuerange::GreatestSupportWidth);
// The largest area or beam load of the quick structures [kN/m2].
inline constexpr NumberedSetting LargestBeamLoad = SettingWithDefault(104, valuerange::BeamLoadLimit);
// The largest point force [kN], moment [kNm] or transverse line value of the
// load dialog and of a call's point load lines.
inline constexpr NumberedSetting LargestPointLoad = SettingWithDefault(105, valuerange::PointLoadLimit);
// Above 1: the unit the structure dialog shows a support's spring stiffness
// in, in N/mm (the stiffness is stored in N/mm).
inline constexpr NumberedSetting SpringStiffnessUnit = SettingWithDefault(592, 1.0);
// The least clear distance between the faces of two supports [mm].
inline constexpr NumberedSetting LeastSupportClearance = SettingWithDefault(107, 60.0);

// ---- Pages and menus ----
inline constexpr NumberedSetting StructureTab = SettingWithDefault(111, 1.0);
inline constexpr NumberedSetting AccessoriesTab = SettingWithoutDefault(112);  // > 0 shown, <= 0 hidden
inline constexpr NumberedSetting GeometryTreeGroups = SettingWithDefault(113, 1.0);
inline constexpr NumberedSetting LibraryHeightMode = SettingWithoutDefault(121);  // 0: no height limits
inline constexpr NumberedSetting LibraryWidthMode = SettingWithoutDefault(122);   // 0: no width limits
inline constexpr NumberedSetting LibraryWidthLimit = SettingWithoutDefault(123);  // [mm]
// Database menu items: 0 disabled, > 0 shown and enabled, < 0 hidden.
inline constexpr NumberedSetting MenuRectangularSections = SettingWithoutDefault(131);
inline constexpr NumberedSetting MenuIProfiles = SettingWithoutDefault(132);
inline constexpr NumberedSetting MenuHangers = SettingWithoutDefault(133);
inline constexpr NumberedSetting MenuRibbedSlab = SettingWithoutDefault(134);  // absent: hidden
inline constexpr NumberedSetting MenuBoxedSlab = SettingWithoutDefault(135);
inline constexpr NumberedSetting MenuGluedProfiles = SettingWithoutDefault(136);
inline constexpr NumberedSetting MenuGluedBoxProfiles = SettingWithoutDefault(137);
inline constexpr NumberedSetting MenuSemiBoxedSlab = SettingWithoutDefault(138);

// ---- Lateral-torsional buckling: load-position adjustment by family ----
inline constexpr NumberedSetting LtbLoadAdjustRectangular = SettingWithDefault(141, 1.0);
inline constexpr NumberedSetting LtbLoadAdjustIJoist = SettingWithDefault(142, 0.0);
inline constexpr NumberedSetting LtbLoadAdjustGluedI = SettingWithDefault(143, 0.0);
inline constexpr NumberedSetting LtbLoadAdjustGluedBox = SettingWithDefault(144, 1.0);

// ---- Self weight and printout ----
inline constexpr NumberedSetting SelfWeightAsDeadLoad = SettingWithoutDefault(151);
inline constexpr NumberedSetting SelfWeightLoadCase = SettingWithDefault(152, 1.0);  // 1-based load case
inline constexpr NumberedSetting SelfWeightFactor = SettingWithDefault(153, 1.0);
// Self-weight label of the member figure: 0 none, 1 captioned in the
// figure's corner, 2 the value at the member, 3 both.
inline constexpr NumberedSetting SelfWeightLabel = SettingWithDefault(154, 1.0);
inline constexpr NumberedSetting DurationClassMode = SettingWithoutDefault(161);  // display option 13, 1 or 2
// Results section of the result file: 2 prints the serviceability envelope
// beside the ultimate one; 1 gives the vertical reactions a bearing-stress
// column.
inline constexpr NumberedSetting ReactionServiceabilityColumns = SettingWithDefault(201, 2.0);
inline constexpr NumberedSetting ReactionBearingStress = SettingWithDefault(202, 1.0);
inline constexpr NumberedSetting QuickResultFileFormat = SettingWithoutDefault(207);  // 1 detailed, 2 maximum values
// > 0: the printout header is a ruled line with the site, the member name and
// the date.
inline constexpr NumberedSetting PrintoutHeaderRuled = SettingWithoutDefault(208);
inline constexpr NumberedSetting HangerSeatAsBearing = SettingWithDefault(209, 0.0);
inline constexpr NumberedSetting SaveResultButton = SettingWithoutDefault(210);  // exactly 0 hides it

// ---- Design checks ----
inline constexpr NumberedSetting SquaredBendingVariant = SettingWithDefault(299, 0.0);
inline constexpr NumberedSetting KcritInCompressionBending = SettingWithDefault(300, 1.0);
inline constexpr NumberedSetting SquaredCompressionTerm = SettingWithDefault(301, 1.0);
inline constexpr NumberedSetting KcritInTensionBending = SettingWithDefault(302, 1.0);
inline constexpr NumberedSetting ColumnBucklingMethod = SettingWithDefault(303, 1.0);
inline constexpr NumberedSetting LateralBucklingMethod = SettingWithDefault(304, 1.0);
inline constexpr NumberedSetting CriticalStressVariant = SettingWithDefault(305, 1.0);
inline constexpr NumberedSetting BoxedSlabVibrationFactor = SettingWithDefault(307, 0.0);
// Shear near supports: 1 no shear check in the zone, 2 linear reduction,
// other or negative none; the sign switches it, the magnitude stays.
inline constexpr NumberedSetting ShearReduction = SettingWithDefault(308, 1.0);
inline constexpr NumberedSetting NoZoneWhereLoadStarts = SettingWithDefault(309, 1.0);
// Settings window: not 0 offers the shear reduction of 308 (absent: not
// offered); 1 offers the sloped-beam reduction with notches; 1 offers the
// additional shear check on the tapered edge (absent: 1); > 0: Enter moves
// to the next row of the parameter lists.
inline constexpr NumberedSetting ShearReductionOffered = SettingWithDefault(310, 0.0);
inline constexpr NumberedSetting SlopedNotchOptionOffered = SettingWithDefault(631, 0.0);
inline constexpr NumberedSetting TaperedEdgeCheckOffered = SettingWithDefault(702, 1.0);
inline constexpr NumberedSetting EnterAdvances = SettingWithDefault(311, 0.0);
// > 0: after an automation calculation job, loads are trimmed at the end
// supports within this distance [mm].
inline constexpr NumberedSetting LoadTrimDistance = SettingWithoutDefault(321);
inline constexpr NumberedSetting SegmentFactor1 = SettingWithDefault(331, 1.0);  // slab-family segment positions
inline constexpr NumberedSetting SegmentFactor2 = SettingWithDefault(332, 1.0);
inline constexpr NumberedSetting HoleForceRecords = SettingWithDefault(341, 0.0);
inline constexpr NumberedSetting LateralSupportTable = SettingWithDefault(351, 0.0);  // 1: the table is in use
// Results section: non-zero lists the lateral supports as reaction rows;
// > 0 adds the blocks in member axes (pitched member), per load-duration
// class and per load case.
inline constexpr NumberedSetting LateralSupportReactions = SettingWithDefault(352, 0.0);
inline constexpr NumberedSetting ReactionsInMemberAxes = SettingWithDefault(355, 0.0);
inline constexpr NumberedSetting ReactionsPerDurationClass = SettingWithDefault(356, 0.0);
inline constexpr NumberedSetting ReactionsPerLoadCase = SettingWithDefault(357, 0.0);
inline constexpr NumberedSetting OfferLateralSupports = SettingWithDefault(354, 0.0);
inline constexpr NumberedSetting HangerOnEverySupport = SettingWithoutDefault(381);  // > 0; else first and last only
// Hanger library: a row of the vocabulary's group 12; the project list's
// personal "P382" replaces it.
// Loads and combinations window: 0 keeps the load-case buttons hidden for
// the own structure too; 0 in 371 turns off double clicks in the
// combination grid.
inline constexpr NumberedSetting LoadCaseButtons = SettingWithDefault(361, 1.0);
inline constexpr NumberedSetting CombinationDoubleClick = SettingWithDefault(371, 1.0);
inline constexpr NumberedSetting HangerLibrary = SettingWithDefault(382, 1.0);
inline constexpr NumberedSetting JoistValuesFromName = SettingWithDefault(405, 0.0);
inline constexpr NumberedSetting InputFileGroup2Line4 = SettingWithDefault(415, 22.0);
inline constexpr NumberedSetting StartWebPageMode = SettingWithDefault(417, 0.0);
inline constexpr NumberedSetting ExitWebPageMode = SettingWithDefault(418, 0.0);
// 2: a generated floor or roof beam has its pinned support at the last
// support instead of the first.
inline constexpr NumberedSetting FloorFixityMode = SettingWithDefault(422, 1.0);
inline constexpr NumberedSetting ReliabilityChangeRescales = SettingWithDefault(423, 0.0);
inline constexpr NumberedSetting RescaleThreshold = SettingWithDefault(424, 0.0);     // combination-factor threshold
inline constexpr NumberedSetting RescaleKeptFactor = SettingWithDefault(425, -1.0);   // factor left as it is
// An input file of another data subfolder: 0 refused, 2 refused unless the
// model file lists it, other values accepted.
inline constexpr NumberedSetting ForeignSubfolderMode = SettingWithDefault(431, 1.0);
inline constexpr NumberedSetting ForeignSubfolderWarning = SettingWithDefault(432, 0.0);
inline constexpr NumberedSetting LockedModelNoSave = SettingWithDefault(433, 0.0);
inline constexpr NumberedSetting AcceptFileWithoutSubfolder = SettingWithDefault(434, 1.0);
inline constexpr NumberedSetting LogoWidth = SettingWithDefault(441, 188.0);  // [pixels]
inline constexpr NumberedSetting SpacingButtons = SettingWithDefault(450, 1.0);
// Spacing list and search [mm]; the design page's list and the spacing
// search use different values when the data folder defines none (list 50,
// 1200, 50; search 25, 6000, 25): readers pass their own.
inline constexpr NumberedSetting SpacingStart = SettingWithoutDefault(451);
inline constexpr NumberedSetting SpacingEnd = SettingWithoutDefault(452);
inline constexpr NumberedSetting SpacingStep = SettingWithoutDefault(453);
inline constexpr NumberedSetting HangerKmodMaterial = SettingWithDefault(462, 2.0);
inline constexpr NumberedSetting HelpItem = SettingWithDefault(474, 1.0);  // 0 disabled, < 0 hidden
// 1.0: direction codes 3 and 6 are shown with their stored sign.
inline constexpr NumberedSetting ZShownWithStoredSign = SettingWithoutDefault(481);
inline constexpr NumberedSetting SpanSearchButtons = SettingWithDefault(490, 0.0);
inline constexpr NumberedSetting SpanSearchMinimum = SettingWithDefault(491, 500.0);    // [mm]
inline constexpr NumberedSetting SpanSearchMaximum = SettingWithDefault(492, 50000.0);  // [mm]
inline constexpr NumberedSetting SpanSearchStep = SettingWithDefault(493, 100.0);       // [mm]

// ---- Programs, printing and the main window ----
inline constexpr NumberedSetting TemplateMode = SettingWithDefault(501, 0.0);
// Print mode: 1 outside previewer, 2 report generator, 3 report generator
// with the PDF shown in the main window; the project list's personal "P502"
// replaces it.
inline constexpr NumberedSetting PrintMode = SettingWithDefault(502, 1.0);
inline constexpr NumberedSetting ResultFileSaveKind = SettingWithDefault(503, 1.0);  // 1 text, other PDF
// Design assistant and project manager: > 0 shows the menu items (absent:
// hidden); their start mode 1..5 (absent: 1).
inline constexpr NumberedSetting DesignAssistant = SettingWithDefault(504, 0.0);
inline constexpr NumberedSetting ProjectManager = SettingWithDefault(505, 0.0);
inline constexpr NumberedSetting WizardProgramStart = SettingWithDefault(506, 1.0);
inline constexpr NumberedSetting QuickLoadProgramStart = SettingWithDefault(507, 1.0);
// Automation clipboard: 1 plain text, other the registered format.
inline constexpr NumberedSetting AutomationClipboardFormat = SettingWithDefault(511, 1.0);
inline constexpr NumberedSetting ProfileSortMode = SettingWithoutDefault(521);
inline constexpr NumberedSetting JoistSortMode = SettingWithoutDefault(522);
inline constexpr NumberedSetting Gravity = SettingWithDefault(531, 9.81);  // of the self weight and the property tables
// Geometry rules of the slab-element library window [mm unless said].
inline constexpr NumberedSetting SlabRibSlenderness = SettingWithDefault(540, 15.4);   // rib width >= h / this
inline constexpr NumberedSetting SlabOverhangFactor = SettingWithDefault(541, 20.0);   // overhang <= this x flange thickness
inline constexpr NumberedSetting SlabGreatestSpacing = SettingWithDefault(542, 1000.0);
inline constexpr NumberedSetting SlabGreatestRibWidth = SettingWithDefault(543, 90.0);
inline constexpr NumberedSetting SlabStripOverhangFactor = SettingWithDefault(544, 10.0);  // semi-boxed bottom flange
inline constexpr NumberedSetting SlabLeastRibHeight = SettingWithDefault(545, 19.0);
inline constexpr NumberedSetting SlabGreatestRibHeight = SettingWithDefault(546, 900.0);
inline constexpr NumberedSetting SlabLeastWidth = SettingWithDefault(547, 27.0);
inline constexpr NumberedSetting SlabGreatestWidth = SettingWithDefault(548, 2520.0);
inline constexpr NumberedSetting SlabLeastFlangeThickness = SettingWithDefault(549, 1.0);
inline constexpr NumberedSetting SlabGreatestFlangeThickness = SettingWithDefault(550, 600.0);
inline constexpr NumberedSetting StartStructureType = SettingWithoutDefault(551);
inline constexpr NumberedSetting AddSavedFolderAsProject = SettingWithDefault(560, 0.0);
inline constexpr NumberedSetting ProjectSelector = SettingWithDefault(561, 1.0);
inline constexpr NumberedSetting TopBarHeight = SettingWithDefault(562, 68.0);     // [pixels]
inline constexpr NumberedSetting ButtonShortSide = SettingWithDefault(563, 55.0);  // [pixels]
inline constexpr NumberedSetting SkinImages = SettingWithDefault(564, 1.0);
inline constexpr NumberedSetting TopBarButtons = SettingWithDefault(565, 1.0);  // 1 top bar, other left column
inline constexpr NumberedSetting WelcomeLayout = SettingWithDefault(566, 1.0);
inline constexpr NumberedSetting SplitterRed = SettingWithDefault(571, 255.0);
inline constexpr NumberedSetting SplitterGreen = SettingWithDefault(572, 255.0);
inline constexpr NumberedSetting SplitterBlue = SettingWithDefault(573, 0.0);
// 1: the member figure of a roof beam on pinned ends draws a fork at every support.
inline constexpr NumberedSetting ForkAtSupports = SettingWithDefault(711, 0.0);
// The frame-panel colour; absent: the splitter colour.
inline constexpr NumberedSetting FramePanelRed = SettingWithoutDefault(574);
inline constexpr NumberedSetting FramePanelGreen = SettingWithoutDefault(575);
inline constexpr NumberedSetting FramePanelBlue = SettingWithoutDefault(576);
inline constexpr NumberedSetting FireDesign = SettingWithDefault(581, 0.0);  // 1 fire design is offered
// 1: the pre-camber of a simple single span is offered in the design settings.
inline constexpr NumberedSetting PreCamberOffered = SettingWithDefault(472, 0.0);
// 1: the ply-beam choice is offered for rectangular and ply sections.
inline constexpr NumberedSetting PlyBeamChoiceOffered = SettingWithDefault(701, 0.0);
// 1: during fire design the material formulas see the fire section as B, H.
inline constexpr NumberedSetting FireSectionFormulas = SettingWithDefault(582, 0.0);
inline constexpr NumberedSetting ResultFontSize = SettingWithoutDefault(591);
// A support is an end support within this distance of a member end,
// beyond half its width [mm].
inline constexpr NumberedSetting EndSupportDistance = SettingWithDefault(601, 10.0);
inline constexpr NumberedSetting UserPointGroup = SettingWithoutDefault(611);
inline constexpr NumberedSetting WizardButton = SettingWithDefault(621, 1.0);
inline constexpr NumberedSetting QuickLoadButtons = SettingWithDefault(622, 1.0);
inline constexpr NumberedSetting SlopedEdgeAngle = SettingWithDefault(632, 0.0);  // [whole degrees]
inline constexpr NumberedSetting SecondQuickLoadButton = SettingWithDefault(633, 2.0);
// The least angle of a sloped end cut [degrees].
inline constexpr NumberedSetting LeastNotchAngle = SettingWithDefault(634, 25.0);

// ---- Additional parts, holes and notches ----
inline constexpr NumberedSetting ClipMergeDistance = SettingWithDefault(641, 125.0);  // [mm]
inline constexpr NumberedSetting ClipValue = SettingWithDefault(642, 4010.0);
inline constexpr NumberedSetting DoubleClipFactor = SettingWithDefault(643, 1.5);
// Placement rules before the design run (absent: off). The design-rule
// messages run both the hole and the notch rules by 651, and the vibration
// check by 652; the pages take 652 for the notch rules.
inline constexpr NumberedSetting PlacementRules = SettingWithDefault(651, 0.0);
inline constexpr NumberedSetting NotchRulesOrVibrationCheck = SettingWithDefault(652, 0.0);
inline constexpr NumberedSetting StartPage = SettingWithDefault(661, 1.0);
inline constexpr NumberedSetting LargeHoleSize = SettingWithDefault(671, 50.0);  // [mm]
inline constexpr NumberedSetting LargeHoleRelativeSize = SettingWithDefault(672, 0.1);  // x h
inline constexpr NumberedSetting TorsionSeriesFormula = SettingWithDefault(681, 0.0);
inline constexpr NumberedSetting RectangularHoleEccentricity = SettingWithDefault(682, 1.0);
inline constexpr NumberedSetting CheckUpdatesItem = SettingWithDefault(691, 1.0);  // 0 disabled, < 0 hidden
// Steep notches: with option 1, a slope angle at or above the limit counts
// as steep (nodes at the notch ends, the full depth for the reduced height).
inline constexpr NumberedSetting SteepNotchOption = SettingWithDefault(721, 0.0);
inline constexpr NumberedSetting SteepNotchSlopeLimit = SettingWithDefault(722, 0.0);  // [degrees]

} // namespace setting
