/*
 * Two gates stand in front of the version 4 bodies. Envelopes, combination forces and support
 * reactions need only the design-code version, so they still run for a section lost to fire, while
 * the bearing, support, deflection and member checks also need a section that is left. A call
 * stopped at its gate returns without a sign and without clearing anything, so a caller that
 * reuses a table must empty it first or it will read the rows of an earlier run.
 */
#include "CheckDispatch.h"

#include "CombinationResults.h"
#include "Deflections.h"
#include "Envelopes.h"
#include "FireFactors.h"
#include "QELPUU_data.h"

namespace {

bool HasBodies(const QELPUU_data& project)
{
    return project.designCodeVersion == DesignCodeVersion4;
}

// The checks run on a section that exists: a section the fire burns
// through has none (its design total says so).
bool Checkable(const QELPUU_data& project)
{
    // The version is tested first, so the fire state is not even asked for when no body could run.
    return HasBodies(project) && !SectionBurntThrough(project);
}

} // namespace

void CalcSupportReactionEnvelope(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum,
                                 Qelvektori* minimumPerClass, Qelvektori* maximumPerClass, int designType,
                                 int lateral, int axes)
{
    if (HasBodies(project))
        SupportReactionEnvelope4(project, minimum, maximum, minimumPerClass, maximumPerClass, designType, lateral,
                                 axes);
}

void CalcDeflectionEnvelope(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum, int column,
                            int allowedRow)
{
    if (HasBodies(project))
        DeflectionEnvelope4(project, minimum, maximum, column, allowedRow);
}

void CalcForceEnvelope(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum, int designType)
{
    if (HasBodies(project))
        ForceEnvelope4(project, minimum, maximum, designType);
}

void CalcCombinationForces(QELPUU_data& project, int a, int b, Qelvektori& forces)
{
    if (HasBodies(project))
        CombinationForces4(project, a, b, forces);
}

void CalcCombinationSupportReactions(QELPUU_data& project, int a, int b, Qelvektori& reactions, int lateral,
                                     int axes)
{
    if (HasBodies(project))
        CombinationSupportReactions4(project, a, b, reactions, lateral, axes);
}

void CalcBearingChecks(QELPUU_data& project, Qelvektori& bearings)
{
    if (Checkable(project))
        BearingChecks4(project, bearings);
}

void CalcSupportChecks(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild)
{
    if (Checkable(project))
        SupportChecks4(project, requiredLengths, rebuild);
}

void CalcSupportAndBearingChecks(QELPUU_data& project, Qelvektori& requiredLengths, int rebuild,
                                 Qelvektori& bearings)
{
    // The gate is passed once and the combined body called, not the two functions above in turn,
    // so that what both need is worked out a single time.
    if (Checkable(project))
        SupportAndBearingChecks4(project, requiredLengths, rebuild, bearings);
}

void CalcDeflectionChecks(QELPUU_data& project, int a, SiirtymaTulosVektori& results)
{
    if (Checkable(project))
        DeflectionChecks4(project, a, results);
}

void CalcMemberChecks(QELPUU_data& project, int a, JannitysTulosVektori& memberResults,
                      ReikaJanTulosVektori* locationResults)
{
    if (Checkable(project))
        MemberChecks4(project, a, memberResults, locationResults);
}

