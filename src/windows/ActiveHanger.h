// Opening the hanger library window on the model's active hanger (the
// current row of the hanger candidates): when the candidate's library holds
// the same hanger, the window shows that library with the hanger current;
// otherwise it shows the candidate alone (one-hanger mode). Afterwards the
// loaded libraries are read again, so that library edits reach the design.
#pragma once

class ConnectorVektori;
class QELPUU_data;

namespace windows {

// The library that serves the candidate's support (the support's library
// index; an index outside 0..4 or an empty library gives library 0).
ConnectorVektori* CandidateLibrary(QELPUU_data& project, int candidate);
// Makes the candidate's library the active one with the matching row
// current (the first row of the same name whose integers other than the
// support number and the selection mark are equal), and returns the index
// the window opens with: -1 (library mode) when a row matched or there is no
// current candidate, else the candidate's row (one-hanger mode; the
// library's current row is then -1).
int PrepareActiveHanger(QELPUU_data& project);
// Reads every loaded library with a file name again; true when one was read.
bool ReloadHangerLibraries(QELPUU_data& project);

} // namespace windows
