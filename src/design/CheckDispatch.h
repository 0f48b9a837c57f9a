// The dispatch operations: the names by which the design run, the result
// pages and the supports page call into the design checks. Each forwards
// its arguments to the body of the project's design-code version; only
// version 4 has bodies, so for any other version each leaves every table
// it was given as it was.
#pragma once

class BearingTulosVektori;
class JannitysTulosVektori;
class QELPUU_data;
class Qelvektori;
class ReikaJanTulosVektori;
class SiirtymaTulosVektori;

// The design-code version whose checks this library holds.
constexpr int DesignCodeVersion4 = 4;

void CalcSupportReactionEnvelope(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum,
                                 Qelvektori* minimumPerClass, Qelvektori* maximumPerClass, int designType,
                                 int lateral, int axes);
void CalcDeflectionEnvelope(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum, int column,
                            int allowedRow);
void CalcForceEnvelope(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum, int designType);
void CalcCombinationForces(QELPUU_data& project, int a, int b, Qelvektori& forces);
void CalcCombinationSupportReactions(QELPUU_data& project, int a, int b, Qelvektori& reactions, int lateral,
                                     int axes);
void CalcBearingChecks(QELPUU_data& project, Qelvektori& bearings);
void CalcSupportChecks(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild);
// CalcSupportChecks and then CalcBearingChecks, sharing what both work out.
void CalcSupportAndBearingChecks(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild,
                                 Qelvektori& bearings);
void CalcDeflectionChecks(QELPUU_data& project, int a, SiirtymaTulosVektori& results);
void CalcMemberChecks(QELPUU_data& project, int a, JannitysTulosVektori& memberResults,
                      ReikaJanTulosVektori* locationResults);

// True when the member checks leave out or reduce the shear near a support
// of the analysed member: the zone setting asks for it and some support has
// a zone of its own (a bearing width, no load starting and no hole or notch
// within it). A support without bearing width has none.
bool ShearZoneApplied(QELPUU_data& project);

// Bodies of the bearing and support checks (SupportChecks.h) and of the
// member checks (MemberChecks.h).
void BearingChecks4(QELPUU_data& project, Qelvektori& bearings);
void SupportChecks4(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild);
void SupportAndBearingChecks4(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild, Qelvektori& bearings);
void MemberChecks4(QELPUU_data& project, int a, JannitysTulosVektori& memberResults,
                   ReikaJanTulosVektori* locationResults);
