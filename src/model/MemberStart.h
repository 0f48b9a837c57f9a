// What every new member starts from. The project object takes the member's
// choices once it has read its data folder, before anything is opened,
// designed or set, and a model reset gives them back: a new member then
// designs as the same member would in a freshly started program, whatever
// the member before it was, whichever input file was opened and whatever a
// call, a dialog or a box of the window set.
//
// The choices are those a member carries beyond its geometry and loads
// (which the model generator builds anew): the design situations and every
// setting of both design-settings records, the fire exposure and
// protection, the material and its classes and factors, the section family,
// every section library's file, size limits and chosen section, the tapered
// shape, the result-file format and sections, the diagrams page's kind and
// combination, and the general options of the member. The results of an
// earlier design go with them.
#pragma once

#include <memory>

class QELPUU_data;
struct MemberStart;

// The member's choices of the project as it stands now.
std::shared_ptr<MemberStart> TakeMemberStart(const QELPUU_data& project);

// What the first member the project makes leaves that a new member of
// another structure type does not make again: the loads the vibration and
// functions sheets keep (a floor beam hands the vibration sheet its area
// loads; a roof beam, a column and an own structure design with the loads
// they find). A start makes that member, of the start's structure type,
// before any call, file or window works on the project: every later new
// member starts from the loads it left, as the same member made in a
// freshly started program does. Taken once; later calls change nothing.
void TakeStartMember(MemberStart& start, const QELPUU_data& project);

// Gives the project the choices of start: every section library takes its
// start limits and its first section, and reads its start file again when
// it holds another file or rows changed in memory (nothing restored or
// imported into it stays); the sheets take the loads the start's member
// left, once it is made (TakeStartMember). The results of the last design
// are emptied.
void GiveMemberStart(QELPUU_data& project, const MemberStart& start);
